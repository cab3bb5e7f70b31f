#pragma once
// The pivot tables of a sheet: one collection of records per table, opened
// by SXVIEW, with the view's fields, items, line items, data fields,
// extended options, and the rule, format and calculated-item records. They
// are kept to be written back; nothing here computes or draws them.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "foundation/containers/ChVector.h"

class XlRef;
class XlString;

// One pivot table: its records in stream order (owned).
class XlPivotTable : public XlCollection
{
public:
    XlPivotTable() {}
    ~XlPivotTable() override {}
};

// SXVIEW (0x00B0): the head of a pivot table.
class XlSxView : public XlRecord
{
public:
    explicit XlSxView(XlHeader& h);
    ~XlSxView() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void setPivotTableArea(XlRef* r);
    void setPivotTableName(XlString* s);
    void setDataFieldName(XlString* s);

    XlRef* area;
    int16_t firstHeaderRow;
    int16_t firstDataRow;
    int16_t firstDataColumn;
    int16_t cacheIndex;
    int16_t dataAxis;
    int16_t dataPosition;
    int16_t fieldCount;
    int16_t rowFieldCount;
    int16_t columnFieldCount;
    int16_t pageFieldCount;
    int16_t dataFieldCount;
    int16_t dataRowCount;
    int16_t dataColumnCount;
    // Bits 0, 1 and 3-9 of the options word; bit 2 and 10-15 are not kept.
    uint16_t options;
    int16_t autoFormatIndex;
    int16_t tableNameLength;
    int16_t dataFieldNameLength;
    XlString* tableName;
    XlString* dataFieldName;

    static const uint16_t kKeptOptions = 0x03FB;

private:
    XlSxView(const XlSxView&) = delete;
    XlSxView& operator=(const XlSxView&) = delete;
};

// SXVD (0x00B1): one view field.
class XlSxVd : public XlRecord
{
public:
    explicit XlSxVd(XlHeader& h)
        : XlRecord(h), axis(0), subtotalCount(0), subtotals(0), itemCount(0), nameLength(0), name(nullptr)
    {
    }
    ~XlSxVd() override;
    bool accept(XlDataModelVisitor& visitor) override;
    void setName(XlString* s);

    int32_t axis;
    uint16_t subtotalCount;
    uint16_t subtotals; // bits 0-11
    uint16_t itemCount;
    int16_t nameLength;
    XlString* name;

private:
    XlSxVd(const XlSxVd&) = delete;
    XlSxVd& operator=(const XlSxVd&) = delete;
};

// SXVI (0x00B2): one item of a view field.
class XlSxVi : public XlRecord
{
public:
    explicit XlSxVi(XlHeader& h)
        : XlRecord(h), itemType(0), hidden(0), hideDetail(0), flag2(0), formula(0), cacheIndex(0), nameLength(0),
          name(nullptr)
    {
    }
    ~XlSxVi() override;
    bool accept(XlDataModelVisitor& visitor) override;
    void setNameString(XlString* s);

    int32_t itemType;
    uint8_t hidden;
    uint8_t hideDetail;
    uint8_t flag2;
    uint8_t formula;
    int16_t cacheIndex;
    int16_t nameLength; // -1 (0xFFFF): no name
    XlString* name;

private:
    XlSxVi(const XlSxVi&) = delete;
    XlSxVi& operator=(const XlSxVi&) = delete;
};

// SXIVD (0x00B4): the field ids of the row or column area.
class XlSxIVd : public XlRecord
{
public:
    explicit XlSxIVd(XlHeader& h) : XlRecord(h), fieldIds(nullptr), count(0) {}
    ~XlSxIVd() override { setFieldIDTable(nullptr, 0); }
    bool accept(XlDataModelVisitor& visitor) override;
    // Takes the array (array new); frees the previous one.
    void setFieldIDTable(short* p, unsigned short n);

    short* fieldIds;
    uint16_t count;

private:
    XlSxIVd(const XlSxIVd&) = delete;
    XlSxIVd& operator=(const XlSxIVd&) = delete;
};

// One line of the row or column area of a pivot table.
class XlSXLineItem : public ChAutoPointable
{
public:
    explicit XlSXLineItem(short indexCount);
    ~XlSXLineItem() override { setViewItemIndexTable(nullptr, -1); }
    bool accept(XlDataModelVisitor& visitor);
    // Takes the array (array new); frees the previous one.
    void setViewItemIndexTable(short* p, short n);

    int16_t repeatCount;
    int32_t itemType;
    int16_t maxIndex;
    uint8_t multipleDataNames; // bit 0
    uint16_t dataIndex;        // bits 1-8
    uint8_t subtotal;          // bit 9
    uint8_t blockTotal;        // bit 10
    uint8_t grandTotal;        // bit 11
    uint8_t multipleDataOnAxis; // bit 12
    int16_t indexCount;
    short* indices;

    // The options word as stored.
    uint16_t getOptions() const;
    void setOptions(uint16_t w);

private:
    XlSXLineItem(const XlSXLineItem&) = delete;
    XlSXLineItem& operator=(const XlSXLineItem&) = delete;
};

// SXLI (0x00B5): line items; continues in CONTINUE records.
class XlSxLi : public XlRecord
{
public:
    explicit XlSxLi(XlHeader& h) : XlRecord(h), fieldsPerLine(-1), items(10) {}
    ~XlSxLi() override { clearTable(); }
    bool accept(XlDataModelVisitor& visitor) override;

    // Null throws 1003.
    void addLineItem(XlSXLineItem* item);
    // Past the count throws 1005.
    XlSXLineItem* getLineItem(unsigned long i);
    void clearTable();

    // View item indexes of each line; set by the pivot reader from the
    // SXVIEW before reading (-1: not set, the record is skipped).
    int16_t fieldsPerLine;
    ChVector<XlSXLineItem*> items;

private:
    XlSxLi(const XlSxLi&) = delete;
    XlSxLi& operator=(const XlSxLi&) = delete;
};

// SXDI (0x00C5): one data field.
class XlSxDI : public XlRecord
{
public:
    explicit XlSxDI(XlHeader& h)
        : XlRecord(h), sourceField(0), function(0), displayFormat(0), baseField(0), baseItem(0), numberFormat(0),
          nameLength(0), name(nullptr)
    {
    }
    ~XlSxDI() override;
    bool accept(XlDataModelVisitor& visitor) override;
    void setNameString(XlString* s);

    int16_t sourceField;
    uint32_t function;
    uint32_t displayFormat;
    uint16_t baseField;
    uint16_t baseItem;
    uint16_t numberFormat;
    int16_t nameLength;
    XlString* name;

private:
    XlSxDI(const XlSxDI&) = delete;
    XlSxDI& operator=(const XlSxDI&) = delete;
};

// SXVDEX (0x0100): extended options of a view field.
class XlSxVdEx : public XlRecord
{
public:
    explicit XlSxVdEx(XlHeader& h)
        : XlRecord(h), options(0), itemsToShow(0), autoSortField(0), autoShowField(0), numberFormat(0)
    {
    }
    bool accept(XlDataModelVisitor& visitor) override;

    // Bits 0-4, 7, 9-13 and 21-23 (outline form, a blank line after each
    // item, subtotals at the top) of the 32-bit options; the others are not
    // kept.
    uint32_t options;
    uint8_t itemsToShow; // only in bodies longer than 10 bytes
    int16_t autoSortField;
    int16_t autoShowField;
    uint16_t numberFormat;

    static const uint32_t kKeptOptions = 0x00E03E9F;
};

// SXEX (0x00F1): extended options of a view.
class XlSxEx : public XlRecord
{
public:
    enum Text
    {
        kError,
        kNull,
        kTag,
        kFieldStyle,
        kTableStyle,
        kVacateStyle,
        kTextCount
    };

    explicit XlSxEx(XlHeader& h);
    ~XlSxEx() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void setErrorString(XlString* s) { setText(kError, s); }
    void setNullString(XlString* s) { setText(kNull, s); }
    void setTagString(XlString* s) { setText(kTag, s); }
    void setFieldStyleString(XlString* s) { setText(kFieldStyle, s); }
    void setTableStyleString(XlString* s) { setText(kTableStyle, s); }
    void setVacateStyleString(XlString* s) { setText(kVacateStyle, s); }
    // Raw bytes, in the order of the lengths; owned.
    void setText(Text t, XlString* s);

    uint16_t formatCount;
    uint16_t selectionCount;
    uint16_t pageRows;
    uint16_t pageColumns;
    uint8_t acrossPage; // bit 0 of the first options word
    uint8_t wrapCount;  // bits 1-4
    uint8_t flags;      // bits 0-7 of the second options word
    // Stored lengths in the order of the texts.
    int16_t lengths[kTextCount];
    XlString* texts[kTextCount];

private:
    XlSxEx(const XlSxEx&) = delete;
    XlSxEx& operator=(const XlSxEx&) = delete;
};

// SXRULE (0x00F0): a selection of a pivot area.
class XlSxRule : public XlRecord
{
public:
    explicit XlSxRule(XlHeader& h) : XlRecord(h), dimension(0), fieldIndex(0), options(0), filterCount(0) {}
    bool accept(XlDataModelVisitor& visitor) override;
    uint8_t dimension;
    uint8_t fieldIndex;
    // Axis flags (bits 0-3), rule type (4-7) and seven flags (9-15).
    uint16_t options;
    int16_t filterCount;

    static const uint16_t kKeptOptions = 0xFEFF;
};

// SXFILT (0x00F2): one filter of a rule.
class XlSxFilt : public XlRecord
{
public:
    explicit XlSxFilt(XlHeader& h) : XlRecord(h), axes(0), fieldIndex(0), value(0), flags(0), itemCount(0) {}
    bool accept(XlDataModelVisitor& visitor) override;
    uint8_t axes;        // bits 0-3 of the first word
    uint16_t fieldIndex; // bits 6-15 of the first word
    uint16_t value;      // bits 0-9 of the second word
    uint16_t flags;      // bits 0-12 of the third word
    int16_t itemCount;
};

// SXFORMAT (0x00FB): a format applied to a pivot area.
class XlSxFormat : public XlRecord
{
public:
    explicit XlSxFormat(XlHeader& h) : XlRecord(h), ruleType(0), dataSize(0) {}
    bool accept(XlDataModelVisitor& visitor) override;
    uint16_t ruleType; // bit 0
    uint16_t dataSize;
};

// SXSELECT (0x00F7): the selection in a pivot table; the rest of the body
// is not kept and goes out as zeros.
class XlSxSelect : public XlRecord
{
public:
    explicit XlSxSelect(XlHeader& h) : XlRecord(h), activeAxis(0), fieldIndex(0) {}
    bool accept(XlDataModelVisitor& visitor) override;
    int16_t activeAxis;
    int16_t fieldIndex;
};

// SXFORMULA (0x0103): a calculated field.
class XlSxFormula : public XlRecord
{
public:
    explicit XlSxFormula(XlHeader& h) : XlRecord(h), cacheField(0) {}
    bool accept(XlDataModelVisitor& visitor) override;
    int16_t cacheField;
};

// SXNAME (0x00F6): a name in a calculated item's formula.
class XlSxName : public XlRecord
{
public:
    explicit XlSxName(XlHeader& h) : XlRecord(h), errorName(0), cacheField(0), function(1), pairCount(0) {}
    bool accept(XlDataModelVisitor& visitor) override;
    uint8_t errorName; // bit 1
    int16_t cacheField;
    uint32_t function;
    int16_t pairCount;
};

// SXPAIR (0x00F8): one field-item pair of a name.
class XlSxPair : public XlRecord
{
public:
    explicit XlSxPair(XlHeader& h) : XlRecord(h), viewField(0), cacheItem(0), formula(0), physical(0), relative(0)
    {
    }
    bool accept(XlDataModelVisitor& visitor) override;
    int16_t viewField;
    uint16_t cacheItem;
    uint8_t formula;  // bit 0
    uint8_t physical; // bit 3
    uint8_t relative; // bit 4
};
