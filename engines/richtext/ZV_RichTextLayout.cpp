#include "engines/richtext/ZV_RichTextLayout.h"

#include <algorithm>

#include "engines/richtext/ZV_DomAdapter.h"
#include "engines/richtext/ZV_LayoutUtilsTree.h"
#include "engines/richtext/ZV_RichTextDocWorkingSet.h"
#include "engines/richtext/ZV_RichTextLeafRectangle.h"
#include "engines/richtext/ZV_RichTextLine.h"
#include "engines/richtext/ZV_RichTextPage.h"
#include "engines/richtext/ZV_RichTextPaginator.h"
#include "engines/richtext/ZV_RichTextParagraph.h"
#include "engines/richtext/ZV_SectionProperties.h"

namespace ORX {
namespace RTEngine {

namespace {

ZV_RichTextLeafRectangle* asLeaf(ZV_RichTextLayoutSegment* segment)
{
    return segment && segment->isLeaf() ? static_cast<ZV_RichTextLeafRectangle*>(segment) : nullptr;
}

} // namespace

ZV_RichTextLayout::ZV_RichTextLayout(ZV_DomAdapter& adapter, ZV_iRichTextProvider& provider,
                                     ZV_RichTextPaginator& paginator,
                                     const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper,
                                     const ORX::Smart_ptr<ZV_FontFactory>& fonts, TextStoryEnum story)
    : m_paginator(&paginator), m_paginated(0), m_provider(&provider),
      m_context(ZV_RichTextLayoutContext::create(adapter, provider, mapper, fonts, paginator, story)),
      m_workingSet(new ZV_RichTextDocWorkingSet(m_context))
{
}

ZV_RichTextLayout::~ZV_RichTextLayout()
{
    m_workingSet->reset();
}

int ZV_RichTextLayout::LayoutScreen(unsigned position, unsigned widthInPixels, unsigned heightInPixels)
{
    m_workingSet->LayoutScreen(static_cast<int>(position), widthInPixels, heightInPixels);
    return m_context->VerticalTwipsToPixels(m_workingSet->VerticalOffsetByDocPos(position), true);
}

ORX::Smart_ptr<ZV_RichTextPage> ZV_RichTextLayout::LayoutPageMainText(const ZV_RichTextPage& page, bool initialise)
{
    return m_workingSet->LayoutPageMainText(page, initialise);
}

int ZV_RichTextLayout::paginateTableParagraphs(int& position, int end, int y)
{
    while (position < end && m_workingSet->isInTable(position))
    {
        const int begin = m_provider->GetParagraphStartPos(position);
        ORX::Smart_ptr<ZV_RichTextParagraph> paragraph(new ZV_RichTextParagraph(begin, m_workingSet.get(), 0, y));
        paragraph->Layout(m_workingSet->layoutWidth(), false);
        y = paragraph->y() + static_cast<int>(paragraph->height());
        position = std::max(position + 1, begin + paragraph->length());
    }
    return y;
}

void ZV_RichTextLayout::PaginateFast()
{
    if (m_paginated)
        return;
    m_paginator->reset();
    m_workingSet->clearTableOffsets();
    const int length = m_provider->GetDocumentLength();
    int p = 0;
    int y = 0;
    ZV_DomAdapter& adapter = m_context->adapter();
    while (p < length)
    {
        const int sectionLength = adapter.GetSectionLength(p);
        const int sectionEnd = sectionLength > 0 ? std::min(length, p + sectionLength) : length;
        ZV_SectionProperties section;
        adapter.GetSectionProperties(p, section);
        // A section that does not run on (continuous) begins on a page of its
        // own: its page size and margins may differ from the last page's.
        if (p > 0 && section.sectionBreak != ZV_SectionProperties::kContinuous)
            m_paginator->CloseLastPage();
        const Rectangle<kPageSpace> main = section.pageProperties.GetMainTextDrawAreaRectangle();
        m_workingSet->setLayoutSize(static_cast<unsigned>(std::max(0, main.Width())),
                                    static_cast<unsigned>(std::max(0, main.Height())));
        while (p < sectionEnd)
        {
            const bool inTable = m_workingSet->isInTable(p);
            if (inTable)
            {
                ORX::Smart_ptr<ZV_RichTextPage> last = m_paginator->getLastPage();
                m_workingSet->pushTableOffset(p, last ? last->layoutTop() + last->contentHeight() : y);
            }
            ZV_RichTextLayoutSegment::Ptr segment = m_workingSet->LayoutParaOrTable(p, y);
            if (segment && segment->length() > 0)
            {
                y = segment->y() + static_cast<int>(segment->height());
                p = segment->GetAbsBegCharPos() + segment->length();
                if (m_segmentSink)
                    m_segmentSink(*segment);
                segment->reset();
                continue;
            }
            if (inTable)
                y = paginateTableParagraphs(p, sectionEnd, y);
            else
                ++p;
        }
    }
    m_paginated = 1;
}

void ZV_RichTextLayout::invalidate()
{
    m_workingSet->reset();
}

void ZV_RichTextLayout::invalidate_cache()
{
    m_paginated = 0;
    m_paginator->reset();
    m_context->invalidate_cache();
}

bool ZV_RichTextLayout::isEntireDoc() const
{
    return m_workingSet->start_pos() == 0 && m_workingSet->end_pos() == m_provider->GetDocumentLength();
}

void ZV_RichTextLayout::DrawFast(ZV_iRichTextLayoutSegmentVisitor& visitor)
{
    m_workingSet->visit_all(visitor);
}

int ZV_RichTextLayout::getMaxTableWidthToLeft()
{
    return m_workingSet->getMaxTableWidthToLeft();
}

int ZV_RichTextLayout::getMaxTableWidthToRight()
{
    return m_workingSet->getMaxTableWidthToRight();
}

ZV_RichTextLayoutSegment* ZV_RichTextLayout::findRectangleAtCharPos(unsigned position)
{
    m_workingSet->ScrollToDocPos(static_cast<int>(position));
    return m_workingSet->findByCharPos(static_cast<int>(position)).get();
}

ZV_RichTextLayoutSegment* ZV_RichTextLayout::findRectanglePriorToCharPos(unsigned position)
{
    ZV_RichTextLayoutSegment* leaf = findRectangleAtCharPos(position);
    if (!leaf || position == 0 || leaf->GetAbsBegCharPos() != static_cast<int>(position))
        return leaf;
    ZV_RichTextLayoutSegment* before = findRectangleAtCharPos(position - 1);
    return before && before->parent() == leaf->parent() ? before : leaf;
}

ZV_RichTextLayoutSegment* ZV_RichTextLayout::findPreviousLine(const ZV_RichTextLayoutSegment& line)
{
    const int p = line.GetAbsBegCharPos() - 1;
    if (p <= 0)
        return nullptr;
    ZV_RichTextLayoutSegment* leaf = findRectangleAtCharPos(static_cast<unsigned>(p));
    return leaf ? leaf->parent() : nullptr;
}

ZV_RichTextLayoutSegment* ZV_RichTextLayout::findNextLine(const ZV_RichTextLayoutSegment& line)
{
    const int p = line.GetAbsBegCharPos() + line.length();
    if (p <= 0)
        return nullptr;
    ZV_RichTextLayoutSegment* leaf = findRectangleAtCharPos(static_cast<unsigned>(p));
    return leaf ? leaf->parent() : nullptr;
}

Point<kPaginatedSpace> ZV_RichTextLayout::getPointAtCharPos(const ZV_RichTextLayoutSegment& segment,
                                                           unsigned position, bool after, bool top) const
{
    Point<kPaginatedSpace> p =
        m_paginator->convertToPaginated(Point<kLayoutSpace>(segment.TopLeftAbsX(), segment.BottomRightAbsY()));
    const ZV_RichTextLeafRectangle* leaf = segment.isLeaf() ? static_cast<const ZV_RichTextLeafRectangle*>(&segment)
                                                            : nullptr;
    // The next offset after the leaf's last character does not exist: the
    // full width then.
    unsigned x = segment.width();
    const int offset = static_cast<int>(position) - segment.GetAbsBegCharPos() + (after ? 1 : 0);
    unsigned screen = 0;
    if (leaf && offset >= 0 && !(after && offset >= segment.length()) &&
        leaf->GetScreenPosition(static_cast<unsigned>(offset), screen))
        x = screen;
    p.x += static_cast<int>(x);
    if (top)
        p.y -= static_cast<int>(segment.height());
    return p;
}

Point<kPaginatedSpace> ZV_RichTextLayout::getPointAtCharPos(unsigned position, bool after, bool top)
{
    ZV_RichTextLayoutSegment* leaf = findRectangleAtCharPos(position);
    return leaf ? getPointAtCharPos(*leaf, position, after, top) : Point<kPaginatedSpace>();
}

ZV_RichTextLayoutSegment* ZV_RichTextLayout::findRectangleByPaginatedPoint(const Point<kPaginatedSpace>& p) const
{
    const Point<kLayoutSpace> abs = m_paginator->convertToAbs(p);
    return ZV_LayoutUtils::findLeafByAbsPoint(m_workingSet->children(), abs.x, abs.y);
}

unsigned ZV_RichTextLayout::getCharPos(const Point<kPaginatedSpace>& p) const
{
    ZV_RichTextLeafRectangle* leaf = asLeaf(findRectangleByPaginatedPoint(p));
    if (!leaf)
        return 0;
    const int begin = leaf->GetAbsBegCharPos();
    const Point<kLayoutSpace> abs = m_paginator->convertToAbs(p);
    const int dx = abs.x - leaf->TopLeftAbsX();
    if (dx < 0)
        return static_cast<unsigned>(begin);
    unsigned offset = 0;
    if (leaf->GetCharPosition(offset, static_cast<unsigned>(dx)))
        return static_cast<unsigned>(begin + static_cast<int>(offset));
    return static_cast<unsigned>(begin + std::max(0, leaf->length() - 1));
}

} // namespace RTEngine
} // namespace ORX
