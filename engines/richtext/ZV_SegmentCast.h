/*
 * Finds out the concrete kind of a layout segment by the visitor pattern instead of dynamic_cast.
 * The segment given to setSegment calls back the visit method of its kind, which stores the typed
 * pointer. Callers then read that field directly or ask through get<T>().
 */
#pragma once
#include "engines/richtext/ZV_iRichTextLayoutSegmentVisitor.h"

namespace ORX {
namespace RTEngine {

class ZV_RichTextLayoutSegment;

// The type-safe downcast of the layout tree: after setSegment exactly the
// pointer of the segment's kind is set.
class ZV_RichTextLayoutSegmentTypeCast : public ZV_iRichTextLayoutSegmentVisitor
{
public:
    // The pointer fields have no initialisers, so without reset() they would hold indeterminate
    // values.
    ZV_RichTextLayoutSegmentTypeCast() { reset(); }
    // Doesn't call reset() itself, and so relies on setSegment to leave the fields of the other
    // kinds null.
    explicit ZV_RichTextLayoutSegmentTypeCast(ZV_RichTextLayoutSegment* segment) { setSegment(segment); }

    void reset();
    void setSegment(ZV_RichTextLayoutSegment* segment);

    // The segment as T, null when it is of another kind.
    template <class T>
    T* get() const;

    // Each visit method writes its own field and leaves the rest alone; reusing the object without
    // clearing it first would leave two kinds set.
    void visitDocWorkingSet(ZV_RichTextDocWorkingSet& s) override { workingSet = &s; }
    void visitParagraph(ZV_RichTextParagraph& s) override { paragraph = &s; }
    void visitLine(ZV_RichTextLine& s) override { line = &s; }
    void visitLineRectangle(ZV_RichTextLineRectangle& s) override { lineRectangle = &s; }
    void visitPictureRectangle(ZV_RichTextPictureRectangle& s) override { pictureRectangle = &s; }
    void visitTabRectangle(ZV_RichTextTabRectangle& s) override { tabRectangle = &s; }
    void visitBulletRectangle(ZV_RichTextBulletRectangle& s) override { bulletRectangle = &s; }
    void visitTable(ZV_RichTextTable& s) override { table = &s; }
    void visitTableCell(ZV_RichTextTableCell& s) override { tableCell = &s; }
    void visitTableRow(ZV_RichTextTableRow& s) override { tableRow = &s; }

    // Plain addresses, not owned: they are valid only as long as the segment itself lives.
    ZV_RichTextDocWorkingSet* workingSet;
    ZV_RichTextParagraph* paragraph;
    ZV_RichTextLine* line;
    ZV_RichTextLineRectangle* lineRectangle;
    ZV_RichTextPictureRectangle* pictureRectangle;
    ZV_RichTextTabRectangle* tabRectangle;
    ZV_RichTextBulletRectangle* bulletRectangle;
    ZV_RichTextTable* table;
    ZV_RichTextTableCell* tableCell;
    ZV_RichTextTableRow* tableRow;
};

// get<T>() has no general definition, just these specialisations, so the rectangle kinds are read
// from their fields. As full specialisations are ordinary functions, inline is needed for the
// header to be included in several sources.
template <>
inline ZV_RichTextDocWorkingSet* ZV_RichTextLayoutSegmentTypeCast::get<ZV_RichTextDocWorkingSet>() const
{
    return workingSet;
}
template <>
inline ZV_RichTextParagraph* ZV_RichTextLayoutSegmentTypeCast::get<ZV_RichTextParagraph>() const
{
    return paragraph;
}
template <>
inline ZV_RichTextLine* ZV_RichTextLayoutSegmentTypeCast::get<ZV_RichTextLine>() const
{
    return line;
}
template <>
inline ZV_RichTextTable* ZV_RichTextLayoutSegmentTypeCast::get<ZV_RichTextTable>() const
{
    return table;
}
template <>
inline ZV_RichTextTableRow* ZV_RichTextLayoutSegmentTypeCast::get<ZV_RichTextTableRow>() const
{
    return tableRow;
}
template <>
inline ZV_RichTextTableCell* ZV_RichTextLayoutSegmentTypeCast::get<ZV_RichTextTableCell>() const
{
    return tableCell;
}

} // namespace RTEngine
} // namespace ORX
