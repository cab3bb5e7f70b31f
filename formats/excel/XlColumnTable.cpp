/*
 * Builds column info records and answers questions about them by list index, applying the type
 * check in one shared lookup that the getters go through. It also manages the byte buffer of the
 * GCW record and supplies the visitor hooks of the size records.
 */
#include "formats/excel/XlColumnTable.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "foundation/base/CsException.h"

XlColInfo::XlColInfo()
    : XlRecord(0x007D, 12, 9), firstColumn(0), lastColumn(0), width(0), xf(0), hidden(0), customWidth(0),
      bestFit(0), collapsed(0), outlineLevel(0)
{
}

XlColInfo::XlColInfo(XlHeader& header)
    : XlRecord(header), firstColumn(0), lastColumn(0), width(0), xf(0), hidden(0), customWidth(0), bestFit(0),
      collapsed(0), outlineLevel(0)
{
}

// The list holds base record pointers, so the cast verifies the type at run time; a record of
// another type, or a null one, throws 1004.
const XlColInfo& XlColumnTable::entry(unsigned long i) const
{
    const XlRecord* r = records.at(static_cast<uint32_t>(i));
    const XlColInfo* c = dynamic_cast<const XlColInfo*>(r);
    if (!c)
        throw CsException(1004);
    return *c;
}

int XlColumnTable::getColumnFirst(unsigned long i) const
{
    const int c = entry(i).firstColumn;
    return c >= 255 ? 255 : c;
}

int XlColumnTable::getColumnLast(unsigned long i) const
{
    const int c = entry(i).lastColumn;
    return c >= 255 ? 255 : c;
}

unsigned short XlColumnTable::getWidth(unsigned long i) const
{
    return entry(i).width;
}

short XlColumnTable::getCellFormat(unsigned long i) const
{
    return entry(i).xf;
}

bool XlColumnTable::isHidden(unsigned long i) const
{
    return entry(i).hidden != 0;
}

// Passing the pointer already held keeps the buffer and only updates the length. A null pointer
// forces the length to 0, whatever n says.
void XlGcw::setTable(unsigned char* p, unsigned short n)
{
    if (table != p)
        delete[] table;
    table = p;
    tableLength = p ? n : 0;
}

ZV_XL_ACCEPT(XlColInfo)
ZV_XL_ACCEPT(XlDefColWidth)
ZV_XL_ACCEPT(XlStandardWidth)
ZV_XL_ACCEPT(XlGcw)
ZV_XL_ACCEPT(XlDefaultRowHeight)
