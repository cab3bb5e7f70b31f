/*
 * Converts merged ranges, page settings and page breaks between the engine's layout and the BIFF8
 * tables, one function for each direction. Both directions skip merged ranges they cannot use
 * instead of failing. The tables keep rows and columns in signed 16-bit fields, so the writer
 * casts down to int16_t and the reader widens merged ranges through uint16_t: row 40000 is stored
 * as -25536 and comes back as 40000.
 */
#include "engines/spreadsheet/xls/XlsPageLayout.h"

#include "engines/spreadsheet/workbook/SheetPageLayout.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "engines/spreadsheet/xls/TblFilter.h"
#include "formats/excel/XlMergeTable.h"
#include "formats/excel/XlPageProperties.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlWorksheetProperties.h"
#include "formats/storage/OcText.h"

#include <algorithm>
#include <memory>

namespace ORX {
namespace XlsFilter {

using TB_Engine::SheetPageLayout;

namespace {

// The break positions of a list, in order, without repeats.
void readBreakList(const ChVector<XlBrk*>& breaks, std::vector<int>& out)
{
    out.clear();
    for (uint32_t i = 0; i < breaks.m_count; ++i)
        if (breaks[i] && breaks[i]->position > 0)
            out.push_back(static_cast<uint16_t>(breaks[i]->position));
    // unique removes only neighbouring repeats, so the sort has to come first: 20, 5, 20 becomes
    // 5, 20.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// A null text and an empty one give the same result: has is false and out is empty.
void layoutText(const OcText* text, bool& has, CsString& out)
{
    has = text && text->m_length > 0;
    out = CsString();
    if (has)
        CreateCsStringFromOcText(*text, out);
}

} // namespace

void XlsPageLayout::Read(const XlMergeTable& merges, const XlPageProperties& page,
                         const XlWorksheetProperties& properties, SheetPageLayout& layout)
{
    // Starting from a fresh layout drops whatever the caller's object held, and gives every
    // setting skipped below its default.
    layout = SheetPageLayout();
    for (uint32_t i = 0; i < merges.regions.m_count; ++i)
    {
        const XlRef* r = merges.regions[i];
        if (!r)
            continue;
        TB_Engine::TMergedRange range;
        range.firstRow = static_cast<uint16_t>(r->firstRow);
        range.lastRow = static_cast<uint16_t>(r->lastRow);
        range.firstColumn = static_cast<uint16_t>(r->firstColumn);
        range.lastColumn = static_cast<uint16_t>(r->lastColumn);
        // An inverted range is skipped, and so is one that reaches past the engine's last column.
        if (range.lastRow < range.firstRow || range.lastColumn < range.firstColumn ||
            range.lastColumn > TB_Engine::kMaxCol)
            continue;
        layout.merges.push_back(range);
    }
    // Set for every sheet read, so a layout that came from here gets its page settings written by
    // Write.
    layout.hasPage = true;
    layout.leftMargin = page.leftMargin;
    layout.rightMargin = page.rightMargin;
    layout.topMargin = page.topMargin;
    layout.bottomMargin = page.bottomMargin;
    layout.headerMargin = page.setup.headerMargin;
    layout.footerMargin = page.setup.footerMargin;
    // Without printer data the paper, scale and orientation are not given.
    if (!page.setup.noPrinterData)
    {
        // With noOrientation set, the portrait flag means nothing and the fresh layout's
        // orientation stays.
        if (!page.setup.noOrientation)
            layout.orientation = page.setup.portrait ? SheetPageLayout::EPortrait : SheetPageLayout::ELandscape;
        layout.paperSize = page.setup.paperSize > 0 ? page.setup.paperSize : 0;
        // A scale outside 10 to 400 percent is ignored and the default stays. Write clamps
        // instead: 500 becomes 400 there.
        if (page.setup.scale >= 10 && page.setup.scale <= 400)
            layout.scale = page.setup.scale;
    }
    layout.fitToPage = properties.fitToPage != 0;
    // Negative page counts become 0.
    layout.fitWidth = std::max<int>(0, page.setup.fitWidth);
    layout.fitHeight = std::max<int>(0, page.setup.fitHeight);
    layout.useFirstPageNumber = page.setup.useFirstPageNumber != 0;
    layout.firstPageNumber = page.setup.firstPageNumber;
    layout.centreHorizontally = page.centreHorizontally != 0;
    layout.centreVertically = page.centreVertically != 0;
    layout.printGridlines = properties.printGridlines != 0;
    layout.printHeadings = properties.printHeadings != 0;
    layoutText(page.headerText, layout.hasHeader, layout.header);
    layoutText(page.footerText, layout.hasFooter, layout.footer);
    readBreakList(properties.horizontalBreaks, layout.rowBreaks);
    readBreakList(properties.verticalBreaks, layout.columnBreaks);
}

void XlsPageLayout::Write(const SheetPageLayout& layout, XlMergeTable& merges, XlPageProperties& page,
                          XlWorksheetProperties& properties)
{
    // Merges and breaks are emptied first, so the tables end up with those of the layout alone.
    merges.clear();
    for (const TB_Engine::TMergedRange& range : layout.merges)
    {
        if (range.firstRow < 0 || range.lastRow > TB_Engine::kMaxRow || range.firstColumn < 0 ||
            range.lastColumn > TB_Engine::kMaxCol || range.lastRow < range.firstRow ||
            range.lastColumn < range.firstColumn)
            continue;
        // The new range is handed to the merge table and not freed here.
        XlRef* r = new XlRef;
        r->firstRow = static_cast<int16_t>(range.firstRow);
        r->lastRow = static_cast<int16_t>(range.lastRow);
        r->firstColumn = static_cast<int16_t>(range.firstColumn);
        r->lastColumn = static_cast<int16_t>(range.lastColumn);
        merges.appendMergeRegion(r);
    }
    properties.clearHorizPageBreaks();
    properties.clearVertPageBreaks();
    const auto addBreaks = [&properties](const std::vector<int>& breaks, bool rows) {
        for (int at : breaks)
        {
            // A break at 0 would stand before the first row or column. The upper limit depends on
            // the direction, so a position that is fine for a row may be skipped for a column.
            if (at <= 0 || at > (rows ? TB_Engine::kMaxRow : TB_Engine::kMaxCol))
                continue;
            XlBrk* b = new XlBrk;
            b->position = static_cast<int16_t>(at);
            // A row break spans every column, a column break every row.
            b->first = 0;
            b->last = static_cast<int16_t>(rows ? TB_Engine::kMaxCol : TB_Engine::kMaxRow);
            if (rows)
                properties.appendHorizPageBreak(b);
            else
                properties.appendVertPageBreak(b);
        }
    };
    addBreaks(layout.rowBreaks, true);
    addBreaks(layout.columnBreaks, false);
    // Merges and breaks are written by now. Without a page the page table and the three flags
    // below stay as the caller passed them.
    if (!layout.hasPage)
        return;
    properties.fitToPage = layout.fitToPage ? 1 : 0;
    properties.printGridlines = layout.printGridlines ? 1 : 0;
    properties.printHeadings = layout.printHeadings ? 1 : 0;
    // Has to come before the assignments below, which it would otherwise undo. Page fields not
    // assigned here keep these defaults.
    page.setDefault();
    page.leftMargin = layout.leftMargin;
    page.rightMargin = layout.rightMargin;
    page.topMargin = layout.topMargin;
    page.bottomMargin = layout.bottomMargin;
    page.setup.headerMargin = layout.headerMargin;
    page.setup.footerMargin = layout.footerMargin;
    page.centreHorizontally = layout.centreHorizontally ? 1 : 0;
    page.centreVertically = layout.centreVertically ? 1 : 0;
    // Must be 0, or Read would skip the paper size, scale and orientation written below.
    page.setup.noPrinterData = 0;
    // A default orientation is written as noOrientation 1 with portrait 1. Read looks at portrait
    // only when noOrientation is 0, so the value does no harm.
    page.setup.noOrientation = layout.orientation == SheetPageLayout::EDefaultOrientation ? 1 : 0;
    page.setup.portrait = layout.orientation != SheetPageLayout::ELandscape ? 1 : 0;
    page.setup.paperSize = static_cast<int16_t>(std::min(std::max(layout.paperSize, 0), 0x7FFF));
    // Clamped to the range Read accepts, so a scale written here is not ignored on the way back.
    page.setup.scale = static_cast<int16_t>(std::min(std::max(layout.scale, 10), 400));
    page.setup.fitWidth = static_cast<int16_t>(std::min(std::max(layout.fitWidth, 0), 0x7FFF));
    page.setup.fitHeight = static_cast<int16_t>(std::min(std::max(layout.fitHeight, 0), 0x7FFF));
    page.setup.useFirstPageNumber = layout.useFirstPageNumber ? 1 : 0;
    // Negative page numbers are kept, so both ends are clamped before the cast: 40000 becomes
    // 32767 and -40000 becomes -32768.
    page.setup.firstPageNumber = static_cast<int16_t>(std::min(std::max(layout.firstPageNumber, -0x8000), 0x7FFF));
    // Header and footer share this code, the getter being passed as a member pointer. With no
    // text, nothing is assigned to the target.
    const auto setText = [](const CsString& text, bool has, OcText* (XlPageProperties::*get)(), XlPageProperties& p) {
        OcText* target = (p.*get)();
        if (!has || !text.m_pBuffer || text.m_ulCount == 0)
            return;
        // A header or footer holds at most 255 characters.
        CsString kept;
        kept.append(text.m_pBuffer, std::min<uint32_t>(text.m_ulCount, 255));
        // The converted string is a temporary: its text is assigned to the page's own string, then
        // the unique_ptr frees it.
        std::unique_ptr<XlString> s(CreateNonReferenceXlStringFromCsString(kept));
        *target = s->text;
    };
    setText(layout.header, layout.hasHeader, &XlPageProperties::getHeaderString, page);
    setText(layout.footer, layout.hasFooter, &XlPageProperties::getFooterString, page);
}

} // namespace XlsFilter
} // namespace ORX
