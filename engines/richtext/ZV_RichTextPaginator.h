#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "engines/richtext/ZV_Color.h"
#include "engines/richtext/ZV_Geometry.h"
#include "engines/richtext/ZV_PageProperties.h"
#include "engines/richtext/ZV_RichTextPage.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace RTEngine {

class ZV_DomAdapter;
class ZV_RichTextLayoutContext;
class ZV_RichTextLayoutSegment;
class ZV_RichTextLayoutContext;
struct ZV_Footnote;
class ZV_RichTextLine;
class ZV_RichTextPage;
class ZV_Transformation;

// Cuts the continuous layout of the main text into pages. Each line the
// paragraphs lay out while the print-layout flag is on is placed on the
// current page or pushed down to the next one. Space 1 (layout) maps to
// space 2 (pages stacked without gaps) page by page, and space 2 to the view
// with 8-pixel gaps between pages. With the flag off there are no pages and
// every conversion is the identity.
class ZV_RichTextPaginator
{
public:
    typedef ORX::Smart_ptr<ZV_RichTextPage> PagePtr;

    // The header and footer text heights of a section's page of a type (the
    // document view's, once it has header and footer views).
    class HeaderFooterHeights
    {
    public:
        virtual int GetHeaderHeight(unsigned section, int pageType) const = 0;
        virtual int GetFooterHeight(unsigned section, int pageType) const = 0;
        // The areas (page space, fixed) of the shapes of the page's header
        // and footer that its main text flows round, its margins and header
        // and footer rooms made.
        virtual void GetHeaderFooterWrapAreas(const ZV_RichTextPage&, std::vector<ZV_WrapArea>&) const {}
        // Whether any header or footer has such shapes.
        virtual bool HasHeaderFooterWrapAreas() const { return false; }

    protected:
        ~HeaderFooterHeights() {}
    };

    // The colours pages are drawn with.
    struct ZV_PageGraphics
    {
        ZV_Color pageColor{255, 255, 255, 255};
        ZV_Color pageShadowColor{128, 128, 128, 255};
        ZV_Color deskColor{192, 192, 192, 255};
        ZV_Color fourthColor{208, 208, 208, 255};
        float pageViewFactor = 0.5f;
        int32_t borderWidth = 1;
        int32_t borderStyle = 1;
        ZV_Color borderColor{208, 208, 208, 255};
    };

    // The gap between two pages in the view, pixels.
    static const int kPageGap = 8;
    // A line or row is pushed to a later page at most this often.
    static const int kMaxPushes = 2;
    // Whether the pages made from now on keep their notes across the page
    // rather than under their own columns (ZV_RichTextPage::notesInColumns).
    void setNotesAcrossColumns(bool across) { m_notesAcross = across; }
    // Pages of notes alone after the text, at most (each shows a line of
    // them at least).
    static const int kMaxNotePages = 10000;

    ZV_RichTextPaginator(const ZV_DomAdapter& adapter, const HeaderFooterHeights* view = nullptr);
    virtual ~ZV_RichTextPaginator();
    ZV_RichTextPaginator(const ZV_RichTextPaginator&) = delete;
    ZV_RichTextPaginator& operator=(const ZV_RichTextPaginator&) = delete;

    bool isOn() const { return m_printLayout != 0; }
    void setOn(bool on) { m_printLayout = on ? 1 : 0; }
    void setHeaderFooterHeights(const HeaderFooterHeights* view) { m_view = view; }
    void setUseDefaultProperties(bool use) { m_useDefault = use ? 1 : 0; }
    const ZV_PageProperties& defaultPageProperties() const { return m_defaultProperties; }

    int page_count() const { return static_cast<int>(m_pages.size()); }
    int countGaps(int n) const { return n < page_count() ? n : page_count(); }
    PagePtr getPage(int index) const;
    PagePtr getLastPage() const;
    virtual bool hasLastPage() const { return isOn() && !m_pages.empty(); }
    PagePtr FindPageByDocPos(unsigned position) const;
    PagePtr FindPage(const Point<kLayoutSpace>& p, bool inclusive) const;
    int FindPageOfAbsPoint(int low, int high, const Point<kLayoutSpace>& p, int y, bool inclusive) const;
    PagePtr FindPage(const Point<kPaginatedSpace>& p) const;
    PagePtr FindPage(const Point<kViewSpace>& p, const ZV_Transformation& t) const;
    ZV_PageProperties getPageProperties(int position) const;

    // Places the line; true when it was pushed (shift set: move it down by
    // shift and call again).
    virtual bool Paginate(ZV_RichTextLine& line, int& shift);
    // Moves a line that fits at the foot of the last page, below other
    // content, to the next page: pads the page and gives the shift, as
    // Paginate pushes a line (true); false when the line is not there.
    bool PushToNextPage(const ZV_RichTextLine& line, int& shift);
    // Room left on the last page below bottom (layout space); -1 when no
    // page is open.
    int RoomBelow(int bottom) const;
    // Laying out ahead to see where content would go: what the pagination
    // was before, put back by endLookahead (pages made since are dropped;
    // no line reaches the sink meanwhile).
    typedef std::function<void(const ZV_RichTextLine& line, const ZV_RichTextPage& page)> LineSink;
    struct Lookahead
    {
        size_t pages = 0;
        // The last page's state (as ZV_RichTextPage::State holds it).
        int layoutTop = 0, contentHeight = 0, firstCharPos = 0, lastParagraphTop = -1, lastParagraphPos = -1;
        std::vector<ZV_RichTextPage::ColumnArea> areas;
        std::vector<ZV_WrapArea> wraps;
        int ownHeight = -1;
        uint8_t closed = 0;
        int footnoteRoom = 0, footnotesUpTo = 0;
        const ZV_RichTextLayoutSegment* pushedLine = nullptr;
        int pushedPos = 0;
        int pushes = 0;
        LineSink sink;
    };
    Lookahead beginLookahead();
    void endLookahead(Lookahead& saved);
    size_t pageCount() const { return m_pages.size(); }
    PagePtr CreateNewPage(const ZV_RichTextLayoutSegment& line);
    virtual int GetMainTextDrawAreaHeight(const ZV_RichTextLine& line) const;
    bool IsNewPageNeeded(const ZV_RichTextLayoutSegment& segment) const;
    // How far down a segment at layout y top that leaves its column moves
    // to begin the next column of the last page; 0 when the column is the
    // page's last or the segment stands at its top already.
    int ShiftToNextColumn(int top) const;
    bool UpdatePageForSegHt(const ZV_RichTextLayoutSegment& segment);
    // Whether a line at its layout y begins a page, or a column after the
    // page's first, within height of its top (no page yet: true).
    bool WillBeFirstInPage(const ZV_RichTextLayoutSegment& line, int height) const;
    void start_paragraph(int position);
    virtual void CloseLastPage();
    // After the main text's last page: the pages of the endnotes the
    // context's provider shows on pages of their own (as many as their lines
    // fill), in place of those made before; none without such notes.
    void PlaceEndnotePages(const ZV_RichTextLayoutContext& context);
    void save_pages();
    void restore_pages(int count, int contentHeight);
    void restore_pages();
    void reset();

    // Text flowing round shapes fixed on a page (ZV_WrapArea::fixed) that
    // a paragraph anchors below lines laid out on that page before it: the
    // page is laid out again (once a pass) with their areas on it from its
    // start. askRelay asks it for the page of index page (nothing while
    // laying out ahead or again, or for a page laid out again already);
    // the layout takes the page asked for with takeRelay (-1: none). The
    // areas asked for stay with their page's index until newPass.
    void askRelay(int page, const std::vector<ZV_WrapArea>& areas);
    bool hasHeaderFooterWraps() const { return m_view && m_view->HasHeaderFooterWrapAreas(); }
    int takeRelay();
    void newPass();

    Point<kPaginatedSpace> convertToPaginated(const Point<kLayoutSpace>& p) const;
    Rectangle<kPaginatedSpace> convertToPaginated(const Rectangle<kLayoutSpace>& r) const;
    Point<kLayoutSpace> convertToAbs(const Point<kPaginatedSpace>& p) const;
    Rectangle<kPaginatedSpace> PageSequenceBoundingBoxNoGaps(int n) const;
    int getGapsBetweenPages(const Point<kPaginatedSpace>& p) const;
    Point<kViewSpace> convertToView(const Point<kPaginatedSpace>& p, const ZV_Transformation& t) const;
    Point<kPaginatedSpace> convertToPaginated(const Point<kViewSpace>& p, const ZV_Transformation& t) const;

    const std::vector<PagePtr>& pages() const { return m_pages; }
    // The page list of a layout that resumed after an edit.
    void setPages(const std::vector<PagePtr>& pages);
    // Told of every line as it is placed on its page (for listings). A line
    // that text flowing round a shape lays out again where it was placed is
    // told again, with the same first position: it stands in place of the
    // line told before.
    void setLineSink(const LineSink& sink) { m_lineSink = sink; }
    // Told when the layout goes back to a position to lay a page out again
    // (askRelay): the lines (and segments) told since of the text from there
    // on no longer stand; they are told again.
    typedef std::function<void(int position)> RewindSink;
    void setRewindSink(const RewindSink& sink) { m_rewindSink = sink; }
    void rewound(int position) const
    {
        if (m_rewindSink)
            m_rewindSink(position);
    }
    bool hasLineSink() const { return static_cast<bool>(m_lineSink); }
    // The room the footnotes referenced at main-text positions begin to end
    // would take at the foot of the open last page besides those it holds
    // (0 without an open page): what lines laid out ahead need below them.
    // y: the layout y of the line they follow (its column's notes).
    int FootnoteRoomAhead(const ZV_RichTextLayoutContext& context, int begin, int end, int y) const;
    // The notes at page's foot, in order: the one it continues from an
    // earlier page (see ZV_RichTextPage::continuedNote) and those after it,
    // then those its text references before end; on a page whose notes
    // stand under their columns, those under column (the continued ones
    // under the first).
    static std::vector<ZV_Footnote> PageFootnotes(const ZV_RichTextPage& page, int end,
                                                  const ZV_RichTextLayoutContext& context, int column = 0);
    // The column of the page's own set whose foot holds the notes of a line
    // at layout y (0 where the notes stand across the page), and the width
    // the notes there are laid out in.
    static int NoteColumn(const ZV_RichTextPage& page, int y);
    static int NoteWidth(const ZV_RichTextPage& page, int column);

private:
    // Whether the line's text comes straight after a column break (outside
    // tables).
    bool followsColumnBreak(const ZV_RichTextLine& line) const;
    // The room the footnotes referenced in the line and not yet counted on
    // the page need at its foot (the separator's too for the page's first).
    // firstLine (when given) gets what the first of them needs for its
    // first line (the separator's room included).
    int FootnoteRoom(const ZV_RichTextLine& line, const ZV_RichTextPage& page, int* firstLine = nullptr) const;
    // The same for positions first to end, laid out from context.
    int FootnoteRoomFor(const ZV_RichTextLayoutContext& context, int first, int end, const ZV_RichTextPage& page,
                        int column, int* firstLine = nullptr) const;
    // A new page after previous: the notes previous could not show whole
    // continue at its foot.
    void continueFootnotes(const ZV_RichTextPage& previous, ZV_RichTextPage& page,
                           const ZV_RichTextLayoutContext& context) const;
    // A room of notes at its limit on page (under column) narrowed to the
    // whole lines it shows.
    static void fitFullFootnoteRoom(ZV_RichTextPage& page, int column, const ZV_RichTextLayoutContext& context);
    // The text reaching column of page's own set: each column it reaches
    // anew takes the notes the one before could not show.
    static void openColumnsTo(ZV_RichTextPage& page, int column, const ZV_RichTextLayoutContext& context);
    // Header and footer room made on a page of its section and type.
    void fitHeaderAndFooter(ZV_RichTextPage& page) const;
    PagePtr makePage(const ZV_RichTextLayoutSegment& line, int paginatedTop, int layoutTop) const;
    int viewToPaginatedY(int y, int gaps, const ZV_Transformation& t) const;

    std::vector<PagePtr> m_pages;
    std::vector<PagePtr> m_savedPages;
    // While pages are laid out again from the saved ones (save_pages to
    // restore_pages()).
    bool m_replaying = false;
    bool m_notesAcross = false;
    const ZV_DomAdapter& m_adapter;
    uint8_t m_printLayout;
    const HeaderFooterHeights* m_view;
    ZV_PageProperties m_defaultProperties;
    uint8_t m_useDefault;
    // The line being pushed and how often it was; a line is pushed at most
    // kMaxPushes times.
    const ZV_RichTextLayoutSegment* m_pushedLine;
    int m_pushedPos;
    int m_pushes;
    LineSink m_lineSink;
    RewindSink m_rewindSink;
    // Lookaheads begun and not yet ended.
    int m_lookaheads = 0;
    // The fixed areas each page index takes when it is made (askRelay),
    // the pages laid out again, and the one asked for.
    std::map<int, std::vector<ZV_WrapArea>> m_presetWraps;
    std::set<int> m_relaid;
    int m_relay = -1;
};

} // namespace RTEngine
} // namespace ORX
