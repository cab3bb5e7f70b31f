#pragma once
#include <map>
#include <vector>

#include "engines/richtext/DocSubComponentView.h"
#include "engines/richtext/ZV_CursorSelection.h"
#include "engines/richtext/ZV_EditHelper.h"

namespace ORX {
namespace RTEngine {

class ZV_RichTextPage;
struct FootnoteLines;
struct ZV_Footnote;

// The view of the main text. In continuous layout it keeps the paragraphs
// around the visible band laid out and grows or trims them as the view
// scrolls; in print layout it draws the main text of one page at a time for
// the document view. It holds the caret and selection, answers hit tests and
// applies the notifications sent after the document changed.
class MainTextView : public DocSubComponentView
{
public:
    MainTextView(DocumentView& owner, ZV_DomAdapter& adapter, ZV_iRichTextProvider& provider,
                 ZV_RichTextPaginator& paginator, const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper,
                 const ORX::Smart_ptr<ZV_FontFactory>& fonts);
    ~MainTextView() override;

    // Slots of the base.
    void LayoutPageHeaderFooter() override {}
    void DrawNormal(ZV_iDevice& device) override;
    bool DrawPage(ZV_iDevice&, unsigned) override { return true; }
    Point<kViewSpace> convertToView(const Point<kLayoutSpace>& p) const override;
    Rectangle<kViewSpace> convertToView(const Rectangle<kLayoutSpace>& r) const override;
    using DocSubComponentView::Draw;
    using DocSubComponentView::SetHScroll;
    void Draw(ZV_iDevice& device, ZV_RichTextLineRectangle& leaf, bool inTable) override;
    void Draw(ZV_iDevice& device, ZV_RichTextTabRectangle& leaf, bool inTable) override;
    int FormattedDocumentHeight() const override { return m_docRect.Height(); }
    bool IsEditMode() const override { return m_editMode != 0; }
    void Draw(ZV_iDevice& device, ZV_RichTextPictureRectangle& leaf, bool inTable) override;
    bool isSelected(int pos) const override;

    // Layout and notifications.
    void Layout(unsigned pos, unsigned length = 0, unsigned count = 0);
    void Update_ReformatAll();
    void Update_ScaleFactorChanged(unsigned pos);
    void Update_DrawAreaChanged();
    void Update_FormatChanged(unsigned begin, unsigned end);
    void Update_RangeRemoved(unsigned pos, unsigned length);
    void Update_CharRemoved(bool forward);
    void Update_RangeInserted(unsigned pos, unsigned length, unsigned advance);
    void Update_CharInserted(unsigned pos, unsigned count) { Update_RangeInserted(pos, count, 1); }
    void Update_ParagraphInserted(unsigned pos, unsigned count) { Update_CharInserted(pos, count); }
    void Update_RangeCollnInserted(const std::vector<ZV_CursorSelection>& inserted,
                                   const std::vector<ZV_CursorSelection>& second);

    // Cursor and selection.
    void MoveCursorToCharPos(unsigned pos, bool extend, bool scroll);
    void SetSelection(unsigned anchor, unsigned cursor);
    void SetCursorVisible(ZV_iDevice& device, bool visible);
    const ZV_CursorSelection& selection() const { return m_selection.selection(); }
    CursorSelectionMgr& selectionManager() { return m_selection; }
    ZV_EditHelper& editHelper() { return m_editHelper; }
    bool IsCursorInTable();
    bool IsCharPosInTable(unsigned pos) const;
    bool IsCursorInCurrentLayout();
    bool IsCursorInView() { return IsCharPosInView(selection().cursor); }
    bool IsCharPosInView(unsigned pos);

    // Hit testing and geometry.
    Point<kViewSpace> convertToView(const Point<kPaginatedSpace>& p) const;
    Point<kPaginatedSpace> convertToPaginated(const Point<kViewSpace>& p) const;
    int convertYToView(int y) const;
    int convertViewToY(int y) const;
    int XyPosToDocPos_MainText(const Point<kViewSpace>& p);
    bool DocPosToXyPos_MainText(unsigned pos, Point<kViewSpace>& out);
    void GetTextMetricsAtChar(unsigned pos, unsigned& lineHeight, unsigned& ascent);
    bool DoesAnyTableIntersectRect(const Rectangle<kViewSpace>& r) const;
    Rectangle<kViewSpace> PageSequenceBoundingBox(int index) const;
    int GetXOfCharAtCursor(bool after);
    unsigned GetCursorPosUponRangeIns(unsigned pos, unsigned n) const;

    // Scrolling (pixels; a larger vertical offset moves the text down).
    Point<kViewSpace> ScrollView(int dx, int dy);
    int SafeVertScroll(int dy);
    // x: minus the sideways scroll position, in the span of
    // DocumentView::GetHScrollSpanAndFocus. On pages it moves the pages;
    // without pages the tables, whose span begins as far left as a
    // right-to-left table reaches (so that its left part can be brought in)
    // and ends as far right as a table wider than the view reaches.
    void SetHScroll(bool printLayout, int x);
    void ScrollToDocPos(unsigned pos);
    void ScrollToCursor();
    void layoutScreenAt(unsigned pos);
    void Scroll(int y);
    int isScrollingNeeded(int y);
    void trim_top(int y);
    void trim_bottom(int y);
    int canScrollVert(int dy);
    int validScrollFactor(int target);
    void UpdateScaleOfTableHorizontalOffset(int oldScale, int newScale);

    // Caret.
    void updateOnScreenCursorPosition();
    void updateCursorPositionIfInLayout();
    void updateCursorPositionNoRedraw(ZV_iDevice& device);
    const Point<kPaginatedSpace>& caretTop() const { return m_caretTop; }
    const Point<kPaginatedSpace>& caretBottom() const { return m_caretBottom; }

    // Print layout: the main text of one page.
    // Print layout: the main text of one page, with the pictures anchored
    // in it behind or over the text as each anchor says.
    void DrawPageMainText(ZV_iDevice& device, const ZV_RichTextPage& page, bool layoutIt);
    // The continuous view's anchored shapes behind (or over) the text: each
    // one laid out by its anchor, measured from its section's margin.
    void DrawShapesWithoutPages(ZV_iDevice& device, bool behindText);
    // The footnotes referenced on the page (its characters up to end) in the
    // room the page keeps for them at the foot of its main-text area main;
    // outer: the transformation of the page (page space).
    void DrawPageFootnotes(ZV_iDevice& device, const ZV_RichTextPage& page, const ZV_Transformation& outer,
                           const Rectangle<kPaginatedSpace>& main, int end);
    // Line numbers: the number the page's first numbered line takes (0
    // where its section numbers no lines), counting the lines of the pages
    // before it that the numbering runs on through (each laid out once and
    // its count kept until the next change: laidOut tells whether any
    // was); and the numbers drawn in the margin beside the lines of the
    // page as laid out.
    int FirstLineNumber(const ZV_RichTextPage& page, bool& laidOut);
    void DrawLineNumbers(ZV_iDevice& device, const ZV_RichTextPage& page, const Rectangle<kPaginatedSpace>& main,
                         int first);
    // Notes in footnoteRoom twips at the foot (bottom) of the band left to
    // right, below their separator, the first shown from continuedFrom on.
    void DrawFootnoteRoom(ZV_iDevice& device, const ZV_RichTextPage& page, const ZV_Transformation& outer,
                          const std::vector<ZV_Footnote>& notes, int footnoteRoom, int continuedFrom, int left,
                          int right, int bottom);
    // The endnotes an endnotes page holds, from the top of its main-text
    // area main down; outer: the transformation of the page (page space).
    void DrawPageEndnotes(ZV_iDevice& device, const ZV_RichTextPage& page, const ZV_Transformation& outer,
                          const Rectangle<kPaginatedSpace>& main);
    // One note (a footnote or an endnote) from skip twips into its layout
    // to upTo, its top at y between left and right, down to bottom (lines
    // that do not fit above it are left out); its own paragraphs laid out as
    // the main text's where it has them, else its text's lines; gives the y
    // below what was drawn.
    int DrawNote(ZV_iDevice& device, const ZV_RichTextPage& page, const ZV_Transformation& outer,
                 const ZV_Footnote& note, int skip, int upTo, int left, int right, int y, int bottom);
    // The lines between the columns of the page's sets that ask for them,
    // down the middle of each gap, as high as the set (the main text's
    // height, or a balanced set's), as LibreOffice draws them; main is the
    // page's main-text area.
    void DrawColumnLines(ZV_iDevice& device, const ZV_RichTextPage& page, const Rectangle<kPaginatedSpace>& main);

    int pendingScrollTarget() const { return m_pendingTarget; }
    void setPendingScrollTarget(int pos) { m_pendingTarget = pos; }
    void setDocumentRect(const Rectangle<kViewSpace>& r) { m_docRect = r; }
    const Rectangle<kViewSpace>& documentRect() const { return m_docRect; }
    int drawnPageIndex() const { return m_pageIndex; }
    bool isPrintLayout() const;

private:
    struct InputSelection
    {
        ZV_CursorSelection range;
        bool on = false;
    };

    void updateDocSize();
    void storeCursorPosition(unsigned pos, bool after);
    void drawCaret(ZV_iDevice& device, bool printGaps);
    Rectangle<kViewSpace> leafViewRect(const ZV_RichTextLayoutSegment& leaf, bool inTable) const;
    bool tableInBand(int y) const;
    // The lines of the page as laid out that take line numbers, in order.
    std::vector<const ZV_RichTextLine*> numberedLines(const ZV_RichTextPage& page) const;
    // Forgets the counts of the pages from the one before pos's on.
    void forgetLineCountsFrom(unsigned pos);

    Rectangle<kViewSpace> m_docRect;
    CursorSelectionMgr m_selection;
    InputSelection m_marked;
    InputSelection m_converted;
    ZV_EditHelper m_editHelper;
    Point<kPaginatedSpace> m_caretTop;
    Point<kPaginatedSpace> m_caretBottom;
    int m_pendingTarget;
    int m_pageIndex;
    uint8_t m_editMode;
    // The count of numbered lines of each page laid out for it, by page
    // index; forgotten at each change of the text or its layout.
    std::map<int, int> m_lineCounts;
};

} // namespace RTEngine
} // namespace ORX
