/*
 * Manages lists of cell ranges for merges and labels, and the bounds of the used range. Three
 * helpers do the work for the range lists: they refuse null, check indexes and delete the ranges
 * on clearing if the list owns them.
 */
#include "formats/excel/XlMergeTable.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlSimpleRecords.h"
#include "foundation/base/CsException.h"

namespace {

void appendRef(ChVector<XlRef*>& list, XlRef* r)
{
    if (!r)
        throw CsException(1003);
    list.push_back(r);
}

XlRef* refAt(ChVector<XlRef*>& list, unsigned long i)
{
    if (i >= list.m_count)
        throw CsException(1005);
    return list.at(static_cast<uint32_t>(i));
}

void clearRefs(ChVector<XlRef*>& list, bool owned)
{
    // Borrowed ranges are left alive for their owner; the list is emptied either way.
    if (owned)
        for (uint32_t i = 0; i < list.m_count; ++i)
            delete list.at(i);
    list.resize(0);
}

} // namespace

XlMerge::~XlMerge()
{
    clearMergedRegions();
}

void XlMerge::appendMergeRegion(XlRef* r)
{
    appendRef(regions, r);
}

XlRef* XlMerge::getMergeRegion(unsigned long i)
{
    return refAt(regions, i);
}

void XlMerge::clearMergedRegions()
{
    // ownsRegions is read only now, so it must be settled before the clear and applies to all
    // regions alike.
    clearRefs(regions, ownsRegions != 0);
}

void XlMergeTable::appendMergeRegion(XlRef* r)
{
    appendRef(regions, r);
}

XlRef* XlMergeTable::getMergeRegion(unsigned long i)
{
    return refAt(regions, i);
}

void XlMergeTable::clear()
{
    // There is no ownership flag here: every appended range is deleted, so none may also sit in an
    // XlMerge that owns it.
    clearRefs(regions, true);
}

XlLabelRanges::~XlLabelRanges()
{
    clearRowLabelRanges();
    clearColLabelRanges();
}

void XlLabelRanges::appendRowLabelRange(XlRef* r)
{
    appendRef(rowRanges, r);
}

void XlLabelRanges::appendColLabelRange(XlRef* r)
{
    appendRef(columnRanges, r);
}

XlRef* XlLabelRanges::getRowLabelRange(unsigned long i)
{
    return refAt(rowRanges, i);
}

XlRef* XlLabelRanges::getColLabelRange(unsigned long i)
{
    return refAt(columnRanges, i);
}

void XlLabelRanges::clearRowLabelRanges()
{
    clearRefs(rowRanges, ownsRowRanges != 0);
}

void XlLabelRanges::clearColLabelRanges()
{
    clearRefs(columnRanges, ownsColumnRanges != 0);
}

void XlCellTableInfo::setDimensions(unsigned long firstRow_, unsigned long rowLimit_, unsigned long firstColumn_,
                                    unsigned long columnLimit_)
{
    // Used rows 0 to 9 and columns 0 to 3 are given as (0, 10, 0, 4); four zeros stand for an
    // empty range.
    firstRow = static_cast<uint32_t>(firstRow_);
    rowLimit = static_cast<uint32_t>(rowLimit_);
    firstColumn = static_cast<uint32_t>(firstColumn_);
    columnLimit = static_cast<uint32_t>(columnLimit_);
}

XlCellTableInfo& XlCellTableInfo::operator=(const XlCellTableInfo& o)
{
    if (this != &o)
        setDimensions(o.firstRow, o.rowLimit, o.firstColumn, o.columnLimit);
    return *this;
}

ZV_XL_ACCEPT(XlMerge)
ZV_XL_ACCEPT(XlLabelRanges)
