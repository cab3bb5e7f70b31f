#pragma once
#include "engines/richtext/ZV_Geometry.h"
#include "engines/richtext/ZV_RichTextLayoutContext.h"
#include "engines/richtext/ZV_RichTextDocWorkingSet.h"
#include "foundation/engine/Smart_ptr.h"

#include <functional>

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
    // paragraph is laid out once and dropped.
    void PaginateFast();
    // Called by PaginateFast with each top-level paragraph or table, laid
    // out and placed, before it is dropped.
    typedef std::function<void(const ZV_RichTextLayoutSegment&)> SegmentSink;
    void setSegmentSink(const SegmentSink& sink) { m_segmentSink = sink; }
    void invalidate();
    void invalidate_cache();
    bool isPaginated() const { return m_paginated != 0; }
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
    // A table when no table layout is installed: its paragraphs one below
    // the other at the full width. The y below it.
    int paginateTableParagraphs(int& position, int end, int y);

    ZV_RichTextPaginator* m_paginator;
    uint8_t m_paginated;
    ZV_iRichTextProvider* m_provider;
    ORX::Smart_ptr<ZV_RichTextLayoutContext> m_context;
    ORX::Smart_ptr<ZV_RichTextDocWorkingSet> m_workingSet;
    SegmentSink m_segmentSink;
};

} // namespace RTEngine
} // namespace ORX
