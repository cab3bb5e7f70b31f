// Fuzz target: a .doc loaded through the one load entry, its main text
// paginated with the platform fonts (print layout, then continuous layout at
// half scale), every page and line walked. A line outside the text, a
// character on no line or on two, a page without lines (but for the pages of
// notes after the text) or lines after those is a finding.
// Seeds: fixtures of formats/word/tests/data, and LibreOffice's .doc of
// make_page_fixtures.py's pages of columns (a column break, a section over
// pages, a balanced section with a line between its columns).
#include "engines/richtext/DocPaginate.h"
#include "engines/richtext/ZV_iPhoneFontFactory.h"
#include "engines/richtext/ZV_iPhoneTwipsPixelsMapper.h"
#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

using namespace ORX::RTEngine;

namespace {

void check(const DocPaginateResult& result, int length)
{
    // Every character lies on exactly one line. Lines follow the layout, not
    // always the text: a cell merged down the rows of a table is laid out
    // after the rows it spans.
    std::vector<std::pair<int, int>> lines;
    // Pages of notes alone come after the text, and only they hold no lines.
    bool notesBegun = false;
    for (const DocPaginatePage& page : result.pages)
    {
        const bool notes = page.notes || page.endnotes;
        if (page.lines.empty() != notes || (notesBegun && !notes))
        {
            std::fprintf(stderr, page.lines.empty() ? "a page without lines\n" : "lines after the pages of notes\n");
            std::abort();
        }
        notesBegun = notesBegun || notes;
        for (const DocPaginateLine& line : page.lines)
            lines.emplace_back(line.first, line.length);
    }
    std::sort(lines.begin(), lines.end());
    int next = 0;
    for (const std::pair<int, int>& line : lines)
    {
        if (line.first != next || line.second <= 0 || line.first + line.second > length)
        {
            std::fprintf(stderr, "line %d+%d after %d of %d\n", line.first, line.second, next, length);
            std::abort();
        }
        next = line.first + line.second;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool fonts = setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 0);
    (void)fonts;
    if (size > (1u << 20))
        return 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f)
        return 0;
    try
    {
        int status = 0;
        std::unique_ptr<ORX::SCEngine::Scribent_DOM> document = ORX::WrdFilter::DocLoad(f, ORX::zvstring(), status);
        if (document)
        {
            const int length = static_cast<int>(document->MainTextStory().GetDocText().GetNumChars());
            ORX::Smart_ptr<ZV_iTwipsPixelsMapper> mapper(new ZV_iPhoneTwipsPixelsMapper(1.0f));
            ORX::Smart_ptr<ZV_FontFactory> factory(new ZV_iPhoneFontFactory(mapper));
            const DocPaginateResult paged = DocPaginate(*document, mapper, factory, false, true);
            check(paged, length);
            // Every listed cell lies on a page of the layout.
            for (const DocPaginateCell& cell : paged.cells)
                if (cell.page < 1 || cell.page > static_cast<int>(paged.pages.size()))
                    std::abort();
            mapper->SetScaleFactor(0.5f);
            check(DocPaginate(*document, mapper, factory, true), length);
        }
    }
    catch (const CsException&)
    {
    }
    std::fclose(f);
    return 0;
}
