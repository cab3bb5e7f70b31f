#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engines/richtext/ZV_RichTextLayoutSegment.h"

namespace ORX {
namespace RTEngine {

class ZV_RichTextPage;
class ZV_RichTextPaginator;
class ZV_iRichTextProvider;

// The root of a story's layout: a window of consecutive top-level paragraphs
// and tables around what is on screen, grown by one screen above and below,
// laid out again when the text changes.
class ZV_RichTextDocWorkingSet : public ZV_RichTextLayoutSegment
{
public:
    // Lays out the top-level paragraph (or table, when inTable) that begins
    // at begin, with its parent the working set and its top at y; the result
    // knows its length and height. Without one, paragraphs are laid out as
    // ZV_RichTextParagraph and tables as ZV_RichTextTable.
    typedef std::function<Ptr(ZV_RichTextDocWorkingSet& workingSet, int begin, int y, bool inTable)> Layouter;

    explicit ZV_RichTextDocWorkingSet(const ORX::Smart_ptr<ZV_RichTextLayoutContext>& context);

    void visit(ZV_iRichTextLayoutSegmentVisitor& visitor) override;
    unsigned DrawAreaWidth() const override { return m_layoutWidth; }

    void setLayouter(const Layouter& layouter) { m_layouter = layouter; }

    // Also the context's draw-area width.
    void setLayoutSize(unsigned width, unsigned height);
    // From the stored pixel size.
    void resetLayoutSize();
    unsigned layoutWidth() const { return m_layoutWidth; }
    // The width the paragraph at position is laid out at.
    unsigned paragraphWidth(int position) const;
    unsigned layoutHeight() const { return m_layoutHeight; }

    bool isInTable(int position) const;
    // Where the top-level paragraph or table holding position begins.
    int findLayoutStartingPos(int position) const;
    // The top-level paragraph or table holding position, laid out at y; not
    // yet a child. Null when nothing can be laid out there.
    Ptr LayoutParaOrTable(int position, int y);
    // How many top-level paragraphs and tables LayoutParaOrTable has laid
    // out since the window was made (what scrolling costs, for checks).
    unsigned long laidOutCount() const { return m_laidOutCount; }

    // Each returns how much the window grew (0: nothing added).
    int Init(int position, int y);
    int ScrollDown(int position, int y);
    int ScrollDown();
    int ScrollUp();
    // Drops the first (or last) child; false with fewer than two children.
    bool Trim(bool fromTop);
    void ScrollToDocPos(int position);
    // The window of about one screen above and one below position.
    void LayoutScreen(int position, unsigned widthInPixels, unsigned heightInPixels);
    // The window laid out again where it is, after an edit inside it.
    void LayoutScreen();
    // The main text of one page in page layout, laid out against the
    // pagination state that page had (from the page where its first
    // paragraph or table began). The page after the last page handled.
    ORX::Smart_ptr<ZV_RichTextPage> LayoutPageMainText(const ZV_RichTextPage& page, bool initialise);
    // A header or footer story part laid out whole at the wrap width (only
    // for a header/footer layout with text; else the window stays empty).
    void LayoutPageHeaderFooter(unsigned width);
    // The height limit of a header or footer layout, twips.
    static const unsigned kHeaderFooterHeightLimit = 0x8FFFFFFFu;
    // Every child visits, in order.
    void visit_all(ZV_iRichTextLayoutSegmentVisitor& visitor);

    int start_pos() const;
    int end_pos() const;
    bool contains_pos(int position) const;
    int top() const;
    int bottom() const;
    int top_height() const;
    int bottom_height() const;
    Ptr findByCharPos(int position) const;
    int VerticalOffsetByDocPos(unsigned position) const;

    int getMaxTableWidthToLeft();
    int getMaxTableWidthToRight();

    void pushTableOffset(int position, int y);
    // (y, index); y −1 when the position has no offset.
    std::pair<int, int> findTableOffset(int position) const;
    void refreshTableOffset(int position, int y);
    void clearTableOffsets() { m_tableOffsets.clear(); }
    const std::vector<std::pair<int, int>>& tableOffsets() const { return m_tableOffsets; }
    void setTableOffsets(const std::vector<std::pair<int, int>>& offsets) { m_tableOffsets = offsets; }

private:
    void updateMaxTableWidth();
    // Appends or prepends a laid-out segment, growing the height.
    int grow(const Ptr& segment, int y, bool front);

    ZV_RichTextPaginator* m_paginator;
    ZV_iRichTextProvider* m_provider;
    unsigned m_widthInPixels;
    unsigned m_heightInPixels;
    unsigned m_layoutWidth;
    unsigned m_layoutHeight;
    int m_maxTableWidthToRight;
    int m_maxTableWidthToLeft;
    std::vector<std::pair<int, int>> m_tableOffsets;
    Layouter m_layouter;
    unsigned long m_laidOutCount = 0;
};

} // namespace RTEngine
} // namespace ORX
