/*
 * Manages the memory of the pivot table records and packs the options of a line item. Strings,
 * areas and arrays are replaced through setters that the destructors call with null, so both share
 * one path. Line items belong to their SXLI, which deletes them together. The records are filled
 * and written by visitors, which they reach through accept.
 */
#include "formats/excel/XlPivotTable.h"

#include "formats/excel/XlOwnedSlots.h"
#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlSimpleRecords.h"
#include "formats/excel/XlString.h"
#include "foundation/base/CsException.h"

// The pointers must start as null, since the setters look at the old value when they replace it.
XlSxView::XlSxView(XlHeader& h)
    : XlRecord(h), area(nullptr), firstHeaderRow(0), firstDataRow(0), firstDataColumn(0), cacheIndex(0),
      dataAxis(0), dataPosition(0), fieldCount(0), rowFieldCount(0), columnFieldCount(0), pageFieldCount(0),
      dataFieldCount(0), dataRowCount(0), dataColumnCount(0), options(0), autoFormatIndex(0), tableNameLength(0),
      dataFieldNameLength(0), tableName(nullptr), dataFieldName(nullptr)
{
}

XlSxView::~XlSxView()
{
    setPivotTableArea(nullptr);
    setPivotTableName(nullptr);
    setDataFieldName(nullptr);
}

void XlSxView::setPivotTableArea(XlRef* r)
{
    replaceOwned(area, r);
}

// tableNameLength is not updated here; it is stored apart from the string.
void XlSxView::setPivotTableName(XlString* s)
{
    replaceOwned(tableName, s);
}

void XlSxView::setDataFieldName(XlString* s)
{
    replaceOwned(dataFieldName, s);
}

XlSxVd::~XlSxVd()
{
    setName(nullptr);
}

void XlSxVd::setName(XlString* s)
{
    replaceOwned(name, s);
}

XlSxVi::~XlSxVi()
{
    setNameString(nullptr);
}

void XlSxVi::setNameString(XlString* s)
{
    replaceOwned(name, s);
}

void XlSxIVd::setFieldIDTable(short* p, unsigned short n)
{
    if (fieldIds != p)
        delete[] fieldIds;
    fieldIds = p;
    count = p ? n : 0;
}

// The index count is known before the indexes are: n is recorded while the array is still null.
XlSXLineItem::XlSXLineItem(short n)
    : repeatCount(0), itemType(0), maxIndex(0), multipleDataNames(0), dataIndex(0), subtotal(0), blockTotal(0),
      grandTotal(0), multipleDataOnAxis(0), indexCount(n), indices(nullptr)
{
}

bool XlSXLineItem::accept(XlDataModelVisitor& visitor)
{
    return visitor.visit(*this);
}

void XlSXLineItem::setViewItemIndexTable(short* p, short n)
{
    if (indices != p)
        delete[] indices;
    indices = p;
    // Unlike setFieldIDTable, this keeps n even for a null array, so a count alone does not prove
    // that indices is set.
    indexCount = n;
}

// Each field is masked to its width so that it cannot spill into its neighbour. A dataIndex of 3
// with grandTotal 1 gives 0x0006 | 0x0800 = 0x0806.
uint16_t XlSXLineItem::getOptions() const
{
    return static_cast<uint16_t>((multipleDataNames & 1u) | ((dataIndex & 0xFFu) << 1) | (subtotal & 1u) << 9 |
                                 (blockTotal & 1u) << 10 | (grandTotal & 1u) << 11 |
                                 (multipleDataOnAxis & 1u) << 12);
}

// The inverse of getOptions for bits 0-12. Bits 13-15 are dropped, so 0xE806 comes back as 0x0806.
void XlSXLineItem::setOptions(uint16_t w)
{
    multipleDataNames = w & 1u;
    dataIndex = (w >> 1) & 0xFFu;
    subtotal = (w >> 9) & 1u;
    blockTotal = (w >> 10) & 1u;
    grandTotal = (w >> 11) & 1u;
    multipleDataOnAxis = (w >> 12) & 1u;
}

void XlSxLi::addLineItem(XlSXLineItem* item)
{
    if (!item)
        throw CsException(1003);
    items.push_back(item);
}

XlSXLineItem* XlSxLi::getLineItem(unsigned long i)
{
    if (i >= items.m_count)
        throw CsException(1005);
    return items[static_cast<uint32_t>(i)];
}

// fieldsPerLine is kept, so only the lines go.
void XlSxLi::clearTable()
{
    for (uint32_t i = 0; i < items.m_count; ++i)
        delete items[i];
    items.m_count = 0;
}

XlSxDI::~XlSxDI()
{
    setNameString(nullptr);
}

void XlSxDI::setNameString(XlString* s)
{
    replaceOwned(name, s);
}

XlSxEx::XlSxEx(XlHeader& h)
    : XlRecord(h), formatCount(0), selectionCount(0), pageRows(0), pageColumns(0), acrossPage(0), wrapCount(0),
      flags(0)
{
    // Every slot needs a null before setText can replace it. The lengths start at -1 and setText
    // never changes them.
    for (int i = 0; i < kTextCount; ++i)
    {
        lengths[i] = -1;
        texts[i] = nullptr;
    }
}

XlSxEx::~XlSxEx()
{
    for (int i = 0; i < kTextCount; ++i)
        setText(static_cast<Text>(i), nullptr);
}

void XlSxEx::setText(Text t, XlString* s)
{
    // kTextCount is the number of texts, not a slot: 5 is the last index accepted and 6 throws.
    if (t < 0 || t >= kTextCount)
        throw CsException(1005);
    replaceOwned(texts[t], s);
}

ZV_XL_ACCEPT(XlSxView)
ZV_XL_ACCEPT(XlSxVd)
ZV_XL_ACCEPT(XlSxVi)
ZV_XL_ACCEPT(XlSxIVd)
ZV_XL_ACCEPT(XlSxLi)
ZV_XL_ACCEPT(XlSxDI)
ZV_XL_ACCEPT(XlSxVdEx)
ZV_XL_ACCEPT(XlSxEx)
ZV_XL_ACCEPT(XlSxRule)
ZV_XL_ACCEPT(XlSxFilt)
ZV_XL_ACCEPT(XlSxFormat)
ZV_XL_ACCEPT(XlSxSelect)
ZV_XL_ACCEPT(XlSxFormula)
ZV_XL_ACCEPT(XlSxName)
ZV_XL_ACCEPT(XlSxPair)
