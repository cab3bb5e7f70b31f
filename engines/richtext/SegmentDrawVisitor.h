#pragma once
#include "engines/richtext/ZV_Geometry.h"
#include "engines/richtext/ZV_iRichTextLayoutSegmentVisitor.h"

namespace ORX {
namespace RTEngine {

class DocSubComponentView;
class ZV_BorderSet;
class ZV_RichTextLayoutSegment;
class ZV_iDevice;
struct ZV_Color;
struct ZV_TableCellProps;

// Draws a layout tree on a device through a view. Every segment whose view
// rectangle does not meet the visible rectangle is skipped with all it holds;
// the leaves are drawn by the view; paragraph and picture borders, cell
// shading and borders and repeated header rows are drawn here.
class SegmentDrawVisitor : public ZV_iRichTextLayoutSegmentVisitor
{
public:
    SegmentDrawVisitor(ZV_iDevice& device, DocSubComponentView& view, bool pages,
                       const Rectangle<kViewSpace>& visible, bool inTable);

    void visitDocWorkingSet(ZV_RichTextDocWorkingSet& segment) override;
    void visitParagraph(ZV_RichTextParagraph& segment) override;
    void visitLine(ZV_RichTextLine& segment) override;
    void visitLineRectangle(ZV_RichTextLineRectangle& segment) override;
    void visitPictureRectangle(ZV_RichTextPictureRectangle& segment) override;
    void visitTabRectangle(ZV_RichTextTabRectangle& segment) override;
    void visitBulletRectangle(ZV_RichTextBulletRectangle& segment) override;
    void visitTable(ZV_RichTextTable& segment) override;
    void visitTableCell(ZV_RichTextTableCell& segment) override;
    void visitTableRow(ZV_RichTextTableRow& segment) override;
    // The part of the segment on screen; empty for hidden segments.
    virtual Rectangle<kViewSpace> visible_rect(const ZV_RichTextLayoutSegment& segment) const;

    bool isVisible(const ZV_RichTextLayoutSegment& segment) const;
    static bool GetCurrentShadingColor(const ZV_TableCellProps& cell, ZV_Color& color);
    // Sides the cell leaves unset take the row's; in continuous layout the
    // sides still without a line get the view's grey gridline.
    void updateCellBorder(ZV_BorderSet& borders, const ZV_RichTextTableCell& cell) const;

private:
    void visitContainer(ZV_RichTextLayoutSegment& segment);

    ZV_iDevice& m_device;
    DocSubComponentView& m_view;
    Rectangle<kViewSpace> m_visible;
    bool m_inTable;
    bool m_pages;
};

} // namespace RTEngine
} // namespace ORX
