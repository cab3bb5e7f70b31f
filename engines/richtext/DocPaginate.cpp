/*
 * Lays out a document's main text and records the outcome as plain values: pages, their lines and,
 * on request, table cells. In print layout the paginator runs once with sinks attached; they note
 * lines and tables as they are placed and drop notes again when the layout goes back, and
 * afterwards the lines are dealt out to the pages in order. In continuous layout the paragraphs
 * and tables are laid out one below the other in a loop and listed on a single page. The listing
 * function turns either result into text.
 */
#include "engines/richtext/DocPaginate.h"

#include <algorithm>
#include <cstdio>

#include "engines/richtext/SC_DomAdapter.h"
#include "engines/richtext/ZV_RichTextDocWorkingSet.h"
#include "engines/richtext/ZV_RichTextLayout.h"
#include "engines/richtext/ZV_RichTextLine.h"
#include "engines/richtext/ZV_RichTextPage.h"
#include "engines/richtext/ZV_RichTextPaginator.h"
#include "engines/richtext/ZV_RichTextParagraph.h"
#include "engines/richtext/ZV_RichTextTable.h"
#include "engines/richtext/ZV_SectionProperties.h"
#include "engines/richtext/ZV_SegmentCast.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"

namespace ORX {
namespace RTEngine {

namespace {

// Copies what is needed out of the line, so the result stays valid when the segment is laid out
// again or released. Without text only the position, length and top are filled in.
DocPaginateLine describeLine(const ZV_RichTextLayoutSegment& line, ZV_iRichTextProvider& provider,
                             bool withText = true)
{
    DocPaginateLine out;
    out.first = line.GetAbsBegCharPos();
    out.length = line.length();
    out.top = line.TopLeftAbsY();
    if (!withText)
        return out;
    // A negative length counts as zero; cast to size_t it would ask for an enormous vector.
    std::vector<unsigned short> units(static_cast<size_t>(std::max(0, out.length)), 0);
    // Positions past the text read as 0, as GetCharAtPos gives them.
    if (out.first >= 0)
        provider.CopyText(out.first, units.data(), out.length);
    else
        for (int i = 0; i < out.length; ++i)
            units[static_cast<size_t>(i)] = provider.GetCharAtPos(out.first + i);
    // Paragraph marks and line breaks as line ends.
    for (unsigned short& u : units)
        if (u == 0x2029 || u == 0x2028)
            u = '\n';
    out.text = ORX::ToUtf8Shown(units.data(), units.size());
    return out;
}

// Lines of a laid-out top-level segment, in order, at any depth.
void collectLines(const ZV_RichTextLayoutSegment& segment, ZV_iRichTextProvider& provider,
                  std::vector<DocPaginateLine>& out)
{
    for (const ZV_RichTextLayoutSegment::Ptr& child : segment.children())
    {
        // The search stops at a line and goes down through anything else, so rows, cells and
        // nested tables come out in document order. Hidden segments are not passed over here, as
        // they are in firstLine.
        if (ZV_RichTextLayoutSegmentTypeCast(child.get()).line)
            out.push_back(describeLine(*child, provider));
        else
            collectLines(*child, provider, out);
    }
}

// Here p is the first character not yet laid out and y the bottom of what has been stacked so far;
// each round moves both on by one paragraph or table.
void continuousLayout(ZV_RichTextLayout& layout, SC_DomAdapter& adapter, std::vector<DocPaginateLine>& out)
{
    ZV_RichTextDocWorkingSet& set = layout.workingSet();
    const int length = adapter.GetDocumentLength();
    int p = 0;
    int y = 0;
    ZV_SectionProperties section;
    adapter.GetSectionProperties(0, section);
    const Rectangle<kPageSpace> main = section.pageProperties.GetMainTextDrawAreaRectangle();
    // The text area of the section at position 0 sets the width for the whole document; later
    // sections do not change it. Margins wider than the page would give a negative size, which
    // must not reach the unsigned parameters.
    set.setLayoutSize(static_cast<unsigned>(std::max(0, main.Width())), static_cast<unsigned>(std::max(0, main.Height())));
    while (p < length)
    {
        ZV_RichTextLayoutSegment::Ptr segment = set.LayoutParaOrTable(p, y);
        if (!segment || segment->length() <= 0)
        {
            // A table without table layout: its paragraphs at the full width.
            const int begin = adapter.GetParagraphStartPos(p);
            // The paragraph starts at begin, which may lie before p, so the step to the next
            // position below counts from the segment's own begin and not from p.
            ORX::Smart_ptr<ZV_RichTextParagraph> paragraph(new ZV_RichTextParagraph(begin, &set, 0, y));
            paragraph->Layout(set.layoutWidth(), false);
            segment = paragraph;
        }
        collectLines(*segment, adapter, out);
        y = segment->y() + static_cast<int>(segment->height());
        // A segment at 40 of length 12 leads to 52. One that ends at or before p still moves on by
        // one character, without which the loop would never end.
        p = std::max(p + 1, segment->GetAbsBegCharPos() + segment->length());
        // This comes last because the lines, the bottom and the length have to be read first.
        segment->reset();
    }
}

// Searches depth first and leaves out hidden branches whole. Null means that no visible line
// exists, and the caller then falls back on the cell's own corner.
const ZV_RichTextLayoutSegment* firstLine(const ZV_RichTextLayoutSegment& segment)
{
    for (const ZV_RichTextLayoutSegment::Ptr& child : segment.children())
    {
        if (child->IsHidden())
            continue;
        if (ZV_RichTextLayoutSegmentTypeCast(child.get()).line)
            return child.get();
        if (const ZV_RichTextLayoutSegment* line = firstLine(*child))
            return line;
    }
    return nullptr;
}

// The visible cells of a placed table (nested ones too) and the copies of
// its header row, in page-space twips.
class CellCollector
{
public:
    CellCollector(const ZV_RichTextPaginator& paginator, ZV_iRichTextProvider& provider,
                  std::vector<DocPaginateCell>& out)
        : m_paginator(paginator), m_provider(provider), m_out(out)
    {
    }

    // A cell is listed first and the tables directly inside it right after, before the next cell
    // of the row, so nested cells follow the cell that holds them.
    void table(const ZV_RichTextTable& table)
    {
        const ZV_RichTextTableRow* header = table.GetHeaderRow();
        for (const ZV_RichTextLayoutSegment::Ptr& r : table.children())
        {
            const ZV_RichTextTableRow* row = ZV_RichTextLayoutSegmentTypeCast(r.get()).get<ZV_RichTextTableRow>();
            if (!row || row->IsHidden())
                continue;
            for (const ZV_RichTextLayoutSegment::Ptr& c : row->children())
            {
                if (c->IsHidden())
                    continue;
                cell(*c, table.nestingLevel(), false, 0);
                for (const ZV_RichTextLayoutSegment::Ptr& inner : c->children())
                    if (const ZV_RichTextTable* nested =
                            ZV_RichTextLayoutSegmentTypeCast(inner.get()).get<ZV_RichTextTable>())
                        this->table(*nested);
            }
            // Copies are kept with the rows they are drawn for, so the header row itself has none
            // to look up here.
            if (!header || header == row)
                continue;
            // One offset serves all cells of a copy: a header at 1000 repeated at 15400 gives dy
            // 14400. Tables nested in header cells are listed with the original row but not again
            // for its copies.
            for (const Rectangle<kLayoutSpace>& place : row->repeatPlaces())
                for (const ZV_RichTextLayoutSegment::Ptr& c : header->children())
                    if (!c->IsHidden())
                        cell(*c, table.nestingLevel(), true, place.top - header->TopLeftAbsY());
        }
    }

private:
    // dy moves a header cell to its copy.
    void cell(const ZV_RichTextLayoutSegment& cell, int level, bool repeat, int dy)
    {
        const ZV_RichTextLayoutSegment* line = firstLine(cell);
        // The first line decides the page, since the cell's box may begin on an earlier page than
        // its text. A cell without a visible line goes by its own top left corner.
        const int textY = (line ? line->TopLeftAbsY() : cell.TopLeftAbsY()) + dy;
        const int textX = line ? line->TopLeftAbsX() : cell.TopLeftAbsX();
        ZV_RichTextPaginator::PagePtr page = m_paginator.FindPage(Point<kLayoutSpace>(textX, textY), false);
        // A point that falls on no page is counted to the last one; while no page exists at all
        // the cell is left out of the list.
        if (!page)
            page = m_paginator.getLastPage();
        if (!page)
            return;
        const Rectangle<kPageSpace> main = page->pageProperties().GetMainTextDrawAreaRectangle();
        DocPaginateCell out;
        out.repeat = repeat;
        out.page = page->pageIndex() + 1;
        out.level = level;
        out.left = cell.TopLeftAbsX() + main.left;
        // From layout space to page space: take off the layout position where the page starts,
        // then add the top margin. A cell at 15000 on a page starting at 14400 with its text area
        // at 1440 gives 2040. The left side needs only the margin added.
        out.top = cell.TopLeftAbsY() + dy - page->layoutTop() + main.top;
        out.width = static_cast<int>(cell.width());
        out.height = static_cast<int>(cell.height());
        out.textX = textX + main.left;
        out.textY = textY - page->layoutTop() + main.top;
        // The text is fetched whether or not the caller asked for line texts; that choice governs
        // the lines of the pages alone.
        if (line)
            out.text = describeLine(*line, m_provider).text;
        m_out.push_back(out);
    }

    const ZV_RichTextPaginator& m_paginator;
    ZV_iRichTextProvider& m_provider;
    std::vector<DocPaginateCell>& m_out;
};

// Works on UTF-8 bytes. They are read as unsigned so that bytes from 0x80 up are not taken for
// negative values below 0x20; they pass through unchanged and multibyte characters stay whole.
void escapeInto(const std::string& text, std::string& out)
{
    for (unsigned char c : text)
    {
        switch (c)
        {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            if (c < 0x20 || c == 0x7F)
            {
                // Four characters and the end mark fit in the buffer; byte 0x0B is written as
                // \x0B.
                char hex[8];
                std::snprintf(hex, sizeof(hex), "\\x%02X", c);
                out += hex;
            }
            else
                out += static_cast<char>(c);
        }
    }
}

} // namespace

int DocPaginateResult::lineCount() const
{
    int n = 0;
    for (const DocPaginatePage& page : pages)
        n += static_cast<int>(page.lines.size());
    return n;
}

DocPaginateResult DocPaginate(SCEngine::Scribent_DOM& document, const Smart_ptr<ZV_iTwipsPixelsMapper>& mapper,
                              const Smart_ptr<ZV_FontFactory>& fonts, bool continuous, bool cells, bool lineTexts)
{
    DocPaginateResult result;
    SC_DomAdapter adapter(document);
    ZV_RichTextPaginator paginator(adapter);
    ZV_RichTextLayout layout(adapter, adapter, paginator, mapper, fonts, ZV_RichTextLayoutContext::kMainTextStory);
    if (continuous)
    {
        result.pages.emplace_back();
        DocPaginatePage& page = result.pages.back();
        page.first = 0;
        page.type = 2;
        page.section = 0;
        continuousLayout(layout, adapter, page.lines);
        return result;
    }
    // The paginator is switched on for print layout alone; the continuous branch has returned
    // before this and stacks its segments without pages.
    paginator.setOn(true);
    // The page pointer serves as a key to compare with the paginator's pages later and is not
    // followed.
    std::vector<std::pair<const ZV_RichTextPage*, DocPaginateLine>> placed;
    paginator.setLineSink([&](const ZV_RichTextLine& line, const ZV_RichTextPage& page) {
        // A line laid out again where it was placed replaces it.
        if (!placed.empty() && placed.back().second.first == line.GetAbsBegCharPos())
            placed.pop_back();
        placed.emplace_back(&page, describeLine(line, adapter, lineTexts));
    });
    // The collector writes straight into result.cells, the same vector the rewind sink cuts back,
    // so there is one list to keep in step.
    CellCollector collector(paginator, adapter, result.cells);
    // Where each table told began and how many cells were listed before it:
    // a page laid out again drops the lines and cells of the text from
    // where it goes back to (each segment's lines and cells come after those
    // of the segments before it).
    std::vector<std::pair<int, size_t>> tables;
    paginator.setRewindSink([&](int position) {
        // With lines at 0, 40 and 90, going back to 40 leaves the one at 0. Popping from the end
        // is enough because positions rise through the list.
        while (!placed.empty() && placed.back().second.first >= position)
            placed.pop_back();
        while (!tables.empty() && tables.back().first >= position)
        {
            // The count was taken before the table's cells were added, so it is the size to return
            // to: if 6 cells stood before a table at 60, going back to 60 or earlier cuts the list
            // to 6 or fewer.
            result.cells.resize(tables.back().second);
            tables.pop_back();
        }
    });
    if (cells)
        layout.setSegmentSink([&](const ZV_RichTextLayoutSegment& segment) {
            // Noted for paragraphs as well as tables, and before the collector runs; taken
            // afterwards, the count would include the cells it is meant to drop.
            tables.emplace_back(segment.GetAbsBegCharPos(), result.cells.size());
            if (const ZV_RichTextTable* table =
                    ZV_RichTextLayoutSegmentTypeCast(const_cast<ZV_RichTextLayoutSegment*>(&segment))
                        .get<ZV_RichTextTable>())
                collector.table(*table);
        });
    layout.PaginateFast();
    // The sinks hold references to placed, tables and the collector, which are destroyed before
    // layout and paginator, so they are taken off as soon as the run is over.
    layout.setSegmentSink(ZV_RichTextLayout::SegmentSink());
    paginator.setLineSink(ZV_RichTextPaginator::LineSink());
    paginator.setRewindSink(ZV_RichTextPaginator::RewindSink());
    // One index runs through all pages, so the lines are dealt out in a single pass. This needs
    // placed to be in page order: a page without lines takes none and leaves the index where it is
    // for the next.
    size_t next = 0;
    for (const ZV_RichTextPaginator::PagePtr& page : paginator.pages())
    {
        result.pages.emplace_back();
        DocPaginatePage& out = result.pages.back();
        out.first = page->firstCharPos();
        CsString number;
        page->GetPageNumberString(number);
        out.number = ORX::ToUtf8Shown(number.m_pBuffer, number.m_ulCount);
        out.type = page->headerFooterPageType();
        out.section = page->section();
        out.endnotes = page->isEndnotesPage();
        out.notes = page->notesOnly();
        for (; next < placed.size() && placed[next].first == page.get(); ++next)
            out.lines.push_back(placed[next].second);
    }
    return result;
}

std::string DocPaginateListing(const DocPaginateResult& result, bool continuous)
{
    std::string out;
    // The place in the list counted from 1, as opposed to page.number, the string the page itself
    // gives.
    int index = 1;
    for (const DocPaginatePage& page : result.pages)
    {
        if (!continuous)
            out += "page " + std::to_string(index++) + " first=" + std::to_string(page.first) +
                   " number=" + page.number + " type=" + std::to_string(page.type) +
                   " section=" + std::to_string(page.section) + (page.endnotes ? " endnotes" : "") +
                   (page.notes ? " notes" : "") + "\n";
        for (const DocPaginateLine& line : page.lines)
        {
            out += "  " + std::to_string(line.first) + " " + std::to_string(line.length) + " \"";
            escapeInto(line.text, out);
            out += "\"\n";
        }
    }
    // Cells come after all pages in one block and carry their own page number. Continuous layout
    // collects none, so nothing is added there.
    for (const DocPaginateCell& cell : result.cells)
    {
        out += std::string(cell.repeat ? "repeat " : "cell ") + std::to_string(cell.page) + " " +
               std::to_string(cell.level) + " " + std::to_string(cell.left) + " " + std::to_string(cell.top) + " " +
               std::to_string(cell.width) + " " + std::to_string(cell.height) + " " + std::to_string(cell.textX) +
               " " + std::to_string(cell.textY) + " \"";
        escapeInto(cell.text, out);
        out += "\"\n";
    }
    return out;
}

} // namespace RTEngine
} // namespace ORX
