/*
 * Manages the memory behind conditional formats: a table owns its groups, a group owns its range
 * record, and that record and each rule own the areas, format and formula bytes handed to them.
 * The setters take over raw pointers, so a caller must not delete what it has passed in.
 */
#include "formats/excel/XlConditionalFormatTable.h"

#include "formats/excel/XlDXf.h"
#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlSimpleRecords.h"
#include "foundation/base/CsException.h"

XlCondFmt::~XlCondFmt()
{
    delete bounds;
    clearCellRanges();
}

// Setting the same pointer again must not free it, hence the comparison; null just drops the old
// bounds.
void XlCondFmt::setAreaBounds(XlRef* r)
{
    if (bounds != r)
        delete bounds;
    bounds = r;
}

void XlCondFmt::appendCellRange(XlRef* r)
{
    if (!r)
        throw CsException(1003);
    ranges.push_back(r);
}

XlRef* XlCondFmt::getCellRange(unsigned long i)
{
    // Checked at full width before the narrowing cast: where unsigned long has 64 bits, 4294967296
    // throws instead of wrapping to 0.
    if (i >= ranges.m_count)
        throw CsException(1005);
    return ranges.at(static_cast<uint32_t>(i));
}

// The vector holds plain pointers, so the areas are deleted before the count drops to 0.
void XlCondFmt::clearCellRanges()
{
    for (uint32_t i = 0; i < ranges.m_count; ++i)
        delete ranges.at(i);
    ranges.resize(0);
}

XlCf::~XlCf()
{
    delete format;
    delete[] firstFormula;
    delete[] secondFormula;
}

void XlCf::setDifferentialFormat(XlDXf* f)
{
    if (format != f)
        delete format;
    format = f;
}

void XlCf::setFirstFmla(unsigned char* p)
{
    if (firstFormula != p)
        delete[] firstFormula;
    firstFormula = p;
}

void XlCf::setSecondFmla(unsigned char* p)
{
    if (secondFormula != p)
        delete[] secondFormula;
    secondFormula = p;
}

void XlConditionalFormat::takeRangeInfo(XlCondFmt* r)
{
    if (rangeInfo != r)
        delete rangeInfo;
    rangeInfo = r;
}

// Also run by the destructor, so it must work on a group that never got a range record.
void XlConditionalFormat::reset()
{
    takeRangeInfo(nullptr);
    records.clear();
}

void XlConditionalFormatTable::append(XlConditionalFormat* g)
{
    if (!g)
        throw CsException(1003);
    groups.push_back(g);
}

XlConditionalFormat* XlConditionalFormatTable::at(unsigned long i) const
{
    if (i >= groups.m_count)
        throw CsException(1005);
    return const_cast<ChVector<XlConditionalFormat*>&>(groups).at(static_cast<uint32_t>(i));
}

// Deleting a group runs its own reset, which frees its range record too.
void XlConditionalFormatTable::clear()
{
    for (uint32_t i = 0; i < groups.m_count; ++i)
        delete groups.at(i);
    groups.resize(0);
}

ZV_XL_ACCEPT(XlCondFmt)
ZV_XL_ACCEPT(XlCf)
