#pragma once
// FORMAT records and the number format table: the formats a workbook
// stores by id, and the built-in format texts of ids 0-22 and 37-49.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "formats/storage/OcText.h"

class XlString;

// FORMAT (0x041E).
class XlFormat : public XlRecord
{
public:
    XlFormat() : XlRecord(0x041E, 4, 9), string(nullptr), id(0) {}
    explicit XlFormat(XlHeader& h) : XlRecord(h), string(nullptr), id(0) {}
    ~XlFormat() override { setString(nullptr); }
    bool accept(XlDataModelVisitor& visitor) override;
    void setString(XlString* s);
    // 4 without a text, else the text's stream size + 2.
    unsigned short getPersistLength() const;

    XlString* string;
    int16_t id;
};

class XlContentFormatTable : public XlCollection
{
public:
    XlContentFormatTable();
    ~XlContentFormatTable() override;

    // The FORMAT records of a new workbook: 5, 6, 7, 8, 42, 41, 44, 43.
    void setDefault();
    // Position of the first record of the id, -1 when none.
    long getIndex(long id) const;
    // The id of the record at a position; 1005 past the end.
    int16_t getFormatId(unsigned long position) const;
    // The text of an id: its record's, else the built-in one. A record
    // without text throws 1003; an id with neither throws 8003.
    const OcText* getFormat(long id) const;
    // The built-in text of an id, or null.
    static const char* builtInText(long id);

    // Whether the writer adds a FORMAT with the built-in text for each id
    // 0-49 that holds no record (a new workbook's list); false writes only the
    // records held, as a workbook saved again lists what it was read with.
    bool addBuiltIns = true;

private:
    OcText m_builtIn[36];
};
