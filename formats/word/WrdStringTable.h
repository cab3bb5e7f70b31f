#pragma once
// Lists of names kept in the table stream. A plain table holds strings that
// end with their terminating zero unit (length = characters + 1); a typed
// table pairs a table with the type that says which table of the document it
// is.
#include "formats/word/WrdObject.h"
#include "foundation/containers/ChVector.h"

#include <cstdint>

class CsString;

// The plain tables; the value is the FIB entry of the table.
enum StringTableTypeEnums : int32_t
{
    eAnnotationOwners = 36,
};

class WrdStringTable : public WrdObject
{
public:
    WrdStringTable() : m_strings(10) {}
    ~WrdStringTable() override;
    WrdStringTable& operator=(const WrdStringTable& other);
    virtual WrdStringTable* clone() const;

    // 1005 at or past the count; the table keeps the string.
    const CsString* getString(uint16_t i) const;
    // A string of n units copied from p, the terminating unit included in n.
    void appendString(const unsigned short* p, uint32_t n);
    void cleanup();
    uint32_t getNumberOfStrings() const { return m_strings.m_count; }

private:
    WrdStringTable(const WrdStringTable&) = delete;
    ChVector<CsString*> m_strings;
};

class WrdStringTypedTable : public WrdObject
{
public:
    // Takes the table.
    WrdStringTypedTable(StringTableTypeEnums type, WrdStringTable* table);
    ~WrdStringTypedTable() override;
    // Copies the type and the other's strings into this table's own table.
    WrdStringTypedTable& operator=(const WrdStringTypedTable& other);
    virtual WrdStringTypedTable* clone() const;

    StringTableTypeEnums type;
    WrdStringTable* table;

private:
    WrdStringTypedTable(const WrdStringTypedTable&) = delete;
};
