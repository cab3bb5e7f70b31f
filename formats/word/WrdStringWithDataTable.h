#pragma once
// A list of strings, each with an optional block of extra bytes of one common
// size (the STTB of the .doc format); strings carry no terminating unit. A
// typed table pairs it with the table of the document it is.
#include "formats/word/WrdObject.h"
#include "foundation/base/CsString.h"

#include <cstdint>

// The tables with data; the value is the FIB entry of the table, except
// for the protection users, stored at entry 144.
enum StringWithDataTableTypeEnums : int32_t
{
    eRevisionAuthors = 51,
    eFileNames = 72,
    eListNames = 91,
    eProtectionUsers = 123,
};

class WrdStringWithDataTable : public WrdObject
{
public:
    class StringData
    {
    public:
        StringData() : data(nullptr), dataSize(0) {}
        virtual ~StringData();
        StringData& operator=(const StringData& other);
        // Replaces the data by n zero bytes (none for 0).
        void setDataSize(uint16_t n);

        CsString string;
        unsigned char* data;
        uint16_t dataSize;

    private:
        StringData(const StringData&) = delete;
    };

    WrdStringWithDataTable() : numberOfStrings(0), extraDataSize(0), m_pEntries(nullptr) {}
    ~WrdStringWithDataTable() override;
    WrdStringWithDataTable& operator=(const WrdStringWithDataTable& other);
    virtual WrdStringWithDataTable* clone() const;

    // n empty entries in place of the old ones; the extra size stays.
    void setNumberOfStrings(uint32_t n);
    // n empty entries after the existing ones.
    void appendEmptyStrings(uint32_t n);
    // No bounds check: the index must be below the count.
    const StringData& getStringData(uint32_t i) const { return m_pEntries[i]; }
    StringData& getStringDataReference(uint32_t i) { return m_pEntries[i]; }
    void cleanup();

    // Read directly; changed only through the operations above.
    uint32_t numberOfStrings;
    uint16_t extraDataSize;

private:
    WrdStringWithDataTable(const WrdStringWithDataTable&) = delete;
    StringData* m_pEntries;
};

class WrdStringWithDataTypedTable : public WrdObject
{
public:
    // Takes the table.
    WrdStringWithDataTypedTable(StringWithDataTableTypeEnums type, WrdStringWithDataTable* table);
    ~WrdStringWithDataTypedTable() override;
    WrdStringWithDataTypedTable& operator=(const WrdStringWithDataTypedTable& other);
    virtual WrdStringWithDataTypedTable* clone() const;

    StringWithDataTableTypeEnums type;
    WrdStringWithDataTable* table;

private:
    WrdStringWithDataTypedTable(const WrdStringWithDataTypedTable&) = delete;
};
