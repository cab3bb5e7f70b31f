#pragma once
// The lists (table regions) of a sheet: one 0x0872 record per list with its
// columns, their data formats, filters and XML maps. A list read is written
// back as it was read.
#include <cstdint>
#include <vector>

#include "formats/excel/XlAutoFilterTable.h"
#include "formats/excel/XlRecord.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlString.h"
#include "foundation/base/ChAutoPtr.h"
#include "foundation/containers/CsComparableHeapVector.h"

class XlParserVisitor;

// The data type of a list column and the properties that apply to it.
class XlListDataFormat
{
public:
    // Numbered as stored.
    enum Type : uint32_t
    {
        kNone = 0
    };

    XlListDataFormat()
        : type(kNone), decimalPlaceCount(0), defaultNumber(0), showAsPercentage(false), isRequired(false),
          hasMinimumBound(false), hasMaximumBound(false), hasDefault(false), hasFormula(false),
          defaultCheckbox(false)
    {
    }
    virtual ~XlListDataFormat() {}

    void setType(Type t) { type = t; }

    bool isDecimalPlaceCountValid() const;
    bool isShowAsPercentageValid() const;
    bool isIsRequiredValid() const;
    bool isHasMinimumBoundValid() const;
    bool isHasMaximumBoundValid() const;
    bool isHasDefaultValid() const;
    bool isHasFormulaValid() const;
    bool isFormulaValid() const;
    bool isDefaultCheckboxValid() const;
    bool isDefaultNumberValid() const;
    bool isDefaultStringValid() const;

    // A property that does not apply throws 1010; 31 or more decimal
    // places throw 1004.
    void setDecimalPlaceCount(unsigned long n);
    void setShowAsPercentage(bool v);
    void setIsRequired(bool v);
    void setHasMinimumBound(bool v);
    void setHasMaximumBound(bool v);
    void setHasDefault(bool v);
    void setHasFormula(bool v);
    void setDefaultCheckbox(bool v);
    void setDefaultNumber(double v);
    bool getHasFormula() const;
    bool getHasDefault() const;
    XlString& getFormulaReference();
    XlString& getDefaultStringReference();

    Type type;
    uint32_t decimalPlaceCount;
    double defaultNumber;
    bool showAsPercentage;
    bool isRequired;
    bool hasMinimumBound;
    bool hasMaximumBound;
    bool hasDefault;
    bool hasFormula;
    XlString formula;
    XlString defaultString;
    bool defaultCheckbox;

private:
    XlListDataFormat(const XlListDataFormat&) = delete;
    XlListDataFormat& operator=(const XlListDataFormat&) = delete;
};

// The XML map of a list column: its text.
class XlListXmlMap
{
public:
    XlListXmlMap() {}
    virtual ~XlListXmlMap() {}
    XlString text;
};

class XlListColumn : public ChAutoPointable
{
public:
    enum TotalsCalculation : uint32_t
    {
        kTotalsNone = 0
    };

    XlListColumn() : totalsCalculation(kTotalsNone), hasFilter(false), hasXmlMap(false) {}
    ~XlListColumn() override {}

    void setTotalsCalculation(TotalsCalculation t) { totalsCalculation = t; }
    // The column without a filter or a map throws 1010.
    XlAutoFilterData& getFilterReference();
    XlListXmlMap& getXmlMapReference();

    TotalsCalculation totalsCalculation;
    XlString columnName;
    XlString caption;
    bool hasFilter;
    XlAutoFilterData filter;
    bool hasXmlMap;
    XlListXmlMap xmlMap;
    XlListDataFormat dataFormat;

private:
    XlListColumn(const XlListColumn&) = delete;
    XlListColumn& operator=(const XlListColumn&) = delete;
};

// FEATURE11 (0x0872): one list.
class XlList : public XlRecord
{
public:
    explicit XlList(XlHeader& h) : XlRecord(h), headerRow(false), totalsRow(false), columns(10) {}
    ~XlList() override {}
    bool accept(XlDataModelVisitor& visitor) override;
    // An empty holder throws 1004.
    void append(ChAutoPtr<XlListColumn> column);

    XlRef range;
    uint32_t id = 0; // the list's id, which its LIST12 records name
    bool headerRow; // the first list flag
    bool totalsRow; // the second list flag
    XlString name;
    XlString secondName;
    CsComparableHeapVector<XlListColumn> columns;
    // The record as it was read, header and CONTINUE records included:
    // what the writer gives back (many fields are passed over when read). A
    // list made in memory has none and is not written.
    std::vector<unsigned char> readBytes;
};

// The lists of a sheet in order.
class XlListTable : public CsSimpleHeapVector<XlList>
{
public:
    XlListTable() : CsSimpleHeapVector<XlList>(10) {}
    ~XlListTable() override {}
    // An empty holder throws 1004.
    void append(ChAutoPtr<XlList> list) { pushBack(list); }
    // The bodies of the sheet's LIST12 records (0x0877: a list's style, its
    // display name), wherever they stand in the sheet, in order.
    std::vector<std::vector<unsigned char>> list12;
};

// With the stream at a 0x0872 header: clears the table and reads every list
// record up to the first record of another id, before which the stream is
// left.
void XlReadListTable(XlParserVisitor& parser, XlListTable& table);
