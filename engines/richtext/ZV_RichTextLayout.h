#pragma once
#include "engines/richtext/ZV_Geometry.h"
#include "engines/richtext/ZV_RichTextLayoutContext.h"
#include "engines/richtext/ZV_RichTextDocWorkingSet.h"
#include "engines/richtext/ZV_RichTextPage.h"
#include "foundation/engine/Smart_ptr.h"

#include <functional>
#include <utility>
#include <vector>

namespace ORX {
namespace RTEngine {

class ZV_DomAdapter;
class ZV_FontFactory;
class ZV_RichTextDocWorkingSet;
class ZV_RichTextLayoutSegment;
class ZV_RichTextPage;
class ZV_RichTextPaginator;
class ZV_iRichTextLayoutSegmentVisitor;
class ZV_iRichTextProvider;
class ZV_iTwipsPixelsMapper;

// The layout of one story: its working set and layout context, and the
// answers about positions and points the views ask. The main text (story
// kind 1) is the only story that is paginated.
class ZV_RichTextLayout
{
public:
    typedef ZV_RichTextLayoutContext::TextStoryEnum TextStoryEnum;

    ZV_RichTextLayout(ZV_DomAdapter& adapter, ZV_iRichTextProvider& provider, ZV_RichTextPaginator& paginator,
                      const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper, const ORX::Smart_ptr<ZV_FontFactory>& fonts,
                      TextStoryEnum story);
    ~ZV_RichTextLayout();
    ZV_RichTextLayout(const ZV_RichTextLayout&) = delete;
    ZV_RichTextLayout& operator=(const ZV_RichTextLayout&) = delete;

    // The window around position; the pixel offset of position within it.
    int LayoutScreen(unsigned position, unsigned widthInPixels, unsigned heightInPixels);
    ORX::Smart_ptr<ZV_RichTextPage> LayoutPageMainText(const ZV_RichTextPage& page, bool initialise);
    // Every page of the main text, once after each invalidate_cache. Each
    // paragraph is laid out once and dropped. After invalidateText only the
    // changed part is laid out again.
    void PaginateFast();
    // Called by PaginateFast with each top-level paragraph or table, laid
    // out and placed, before it is dropped (a page laid out again tells the
    // paginator's rewind sink first).
    typedef std::function<void(const ZV_RichTextLayoutSegment&)> SegmentSink;
    void setSegmentSink(const SegmentSink& sink) { m_segmentSink = sink; }
    void invalidate();
    void invalidate_cache();
    // The main text changed somewhere between start and end (offsets after
    // the change; the document's length tells how much it grew or shrank).
    // The next PaginateFast lays out again from the paragraph or table
    // before the one holding start, and stops at the first paragraph or
    // table at or after end that begins on the same page at the same place
    // as in the last layout: the pages after it are the last layout's, their
    // offsets moved by the change (and their tops by what the layout above
    // grew or shrank). A second change before that, or a layout not yet
    // complete, lays out everything.
    void invalidateText(unsigned start, unsigned end);
    bool isPaginated() const { return m_paginated != 0; }
    // How many top-level paragraphs and tables the last PaginateFast laid out.
    int segmentsLaidOut() const { return m_segmentsLaidOut; }
    bool isEntireDoc() const;
    void DrawFast(ZV_iRichTextLayoutSegmentVisitor& visitor);
    int getMaxTableWidthToLeft();
    int getMaxTableWidthToRight();

    // The leaf at the position, the window grown to it first; null when the
    // window cannot hold it.
    ZV_RichTextLayoutSegment* findRectangleAtCharPos(unsigned position);
    ZV_RichTextLayoutSegment* findRectanglePriorToCharPos(unsigned position);
    ZV_RichTextLayoutSegment* findPreviousLine(const ZV_RichTextLayoutSegment& line);
    ZV_RichTextLayoutSegment* findNextLine(const ZV_RichTextLayoutSegment& line);
    Point<kPaginatedSpace> getPointAtCharPos(const ZV_RichTextLayoutSegment& leaf, unsigned position, bool after,
                                             bool top) const;
    Point<kPaginatedSpace> getPointAtCharPos(unsigned position, bool after, bool top);
    ZV_RichTextLayoutSegment* findRectangleByPaginatedPoint(const Point<kPaginatedSpace>& p) const;
    unsigned getCharPos(const Point<kPaginatedSpace>& p) const;

    ZV_RichTextDocWorkingSet& workingSet() const { return *m_workingSet; }
    const ORX::Smart_ptr<ZV_RichTextLayoutContext>& context() const { return m_context; }
    ZV_RichTextPaginator& paginator() const { return *m_paginator; }

private:
    // The state of PaginateFast where a top-level paragraph or table begins:
    // enough to take the layout up again there.
    struct Checkpoint
    {
        int pos = 0;
        int y = 0;
        int sectionStart = 0;
        int pages = 0;
        int tableOffsets = 0;
        ZV_RichTextPage::State last;
        ZV_RichTextPage::State previous;
    };
    // A change not yet laid out, and the last layout it is laid over.
    struct Resume
    {
        int delta = 0;
        // Offsets at and after oldEnd (before the change) moved by delta.
        int end = 0;
        int oldEnd = 0;
        std::vector<Checkpoint> checkpoints;
    };

    // Where each section begins.
    std::vector<int> sectionStarts(int length) const;
    // Restores the state of the last layout before the change; false when
    // everything must be laid out.
    bool startResume(int length, Resume& resume, int& p, int& y, int& sectionStart);
    void recordCheckpoint(int p, int y, int sectionStart);
    // At p (at or after the change), the state of the last layout again:
    // its pages and offsets from there, moved. False when they differ.
    bool joinLastLayout(const Resume& resume, int p, int y, int sectionStart);

    // A table when no table layout is installed: its paragraphs one below
    // the other at the full width. The y below it.
    int paginateTableParagraphs(int& position, int end, int y);
    // Lays out the section's segments from p at y to its end, or until there
    // are more pages than pageLimit; true when the layout joined the last
    // one (resume, after an edit).
    bool layOutSection(int& p, int& y, int sectionStart, int sectionEnd, const Resume* resume,
                       size_t pageLimit = static_cast<size_t>(-1));
    // After a segment: when the paginator asks for a page to be laid out
    // again, the pages and p and y (the section's from sectionStart) go
    // back to where the segment that first reached it began (true).
    bool relayPage(int& p, int& y, int sectionStart);
    // Makes the last page's last set of columns as high as holds the
    // section from p on that page, when one does (true then).
    bool balanceColumns(int p, int y, int sectionStart, int sectionEnd);
    // Lays out the section from p at y, balancing its columns on the page
    // where it ends: the pages before fill column by column.
    void layOutBalancedSection(int& p, int& y, int sectionStart, int sectionEnd);

    ZV_RichTextPaginator* m_paginator;
    uint8_t m_paginated;
    ZV_iRichTextProvider* m_provider;
    ORX::Smart_ptr<ZV_RichTextLayoutContext> m_context;
    ORX::Smart_ptr<ZV_RichTextDocWorkingSet> m_workingSet;
    SegmentSink m_segmentSink;
    std::vector<Checkpoint> m_checkpoints;
    std::vector<int> m_sectionStarts;
    // The document's length at the last complete layout; -1 when none.
    int m_laidOutLength;
    int m_segmentsLaidOut;
    // The space after the last paragraph layOutSection laid out (0 after a
    // table).
    int m_lastSpaceBelow = 0;
    // The room a set of columns balanced on the open page keeps below its
    // tallest column for the next section: its section's last paragraph's
    // space after.
    int m_balancedBelow = 0;
    bool m_editPending;
    int m_editStart;
    int m_editEnd;
    // The pages and table offsets of the last layout, while a change waits.
    std::vector<ORX::Smart_ptr<ZV_RichTextPage>> m_oldPages;
    std::vector<std::pair<int, int>> m_oldTableOffsets;
};

} // namespace RTEngine
} // namespace ORX
