/*
 * Answers questions about the sections of the main text, which is story 0 of the document. Queries
 * by position go through sectionAt, which checks the position and finds the section; queries by
 * number ask the section list directly. Both kinds of property query end in fill, which turns the
 * stored section properties into page geometry, numbering, columns, borders and line numbering.
 * Where no section or no properties are found, the caller's properties stay as they were, so they
 * should hold usable defaults beforehand.
 */
#include "engines/richtext/SC_RichTextMainTextProvider.h"

#include <algorithm>

#include "engines/richtext/ZV_SectionProperties.h"
#include "engines/wordprocessing/model/SC_DocProperties.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_SectionProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdSectionProperties.h"
#include "foundation/base/CsException.h"

using namespace ORX::SCEngine;

namespace ORX {
namespace RTEngine {

namespace {

// The largest page side a file may give (22 inches); anything outside
// 1..this is taken as the Letter size, so that every page keeps a text band.
const int32_t kLargestPageSide = 31680;

// The test is made on the signed value, so a negative side is caught before the cast could turn it
// into a huge one: -1 and 40000 both give the Letter side.
uint32_t pageSide(int32_t value, uint32_t letter)
{
    return value >= 1 && value <= kLargestPageSide ? static_cast<uint32_t>(value) : letter;
}

} // namespace

SC_RichTextMainTextProvider::SC_RichTextMainTextProvider(Scribent_DOM& document) : SC_RichTextProvider(document, 0)
{
}

// Null for a position outside the text or in no section; the position queries rely on this instead
// of checking again.
ORX::Smart_ptr<SC_Section> SC_RichTextMainTextProvider::sectionAt(int pos) const
{
    // The negative test has to precede the casts below, where -1 would become 4294967295.
    if (pos < 0 || pos >= GetDocumentLength())
        return ORX::Smart_ptr<SC_Section>();
    ORX::Smart_ptr<SC_Section> section =
        Document().SectionList().GetSectionFromTextOffset(static_cast<uint32_t>(pos));
    // The section found is used only if it really contains the position.
    return section && section->Contains(static_cast<uint32_t>(pos)) ? section : ORX::Smart_ptr<SC_Section>();
}

// The length of the whole section, not of what remains of it after pos.
int SC_RichTextMainTextProvider::GetSectionLength(int pos) const
{
    ORX::Smart_ptr<SC_Section> section = sectionAt(pos);
    return section ? static_cast<int>(section->NumChars()) : 0;
}

void SC_RichTextMainTextProvider::GetSectionProperties(int pos, ZV_SectionProperties& properties) const
{
    if (ORX::Smart_ptr<SC_Section> section = sectionAt(pos))
        fill(*section, properties);
}

void SC_RichTextMainTextProvider::GetSectionPropertiesFromNum(unsigned number, ZV_SectionProperties& properties) const
{
    if (ORX::Smart_ptr<SC_Section> section = Document().SectionList().GetSectionForSectionNum(number))
        fill(*section, properties);
}

// The section's index in the section list; 0 is also the answer where there is no section.
int SC_RichTextMainTextProvider::GetSectionNumber(int pos) const
{
    ORX::Smart_ptr<SC_Section> section = sectionAt(pos);
    return section ? static_cast<int>(Document().SectionList().GetRunIndex(section.get())) : 0;
}

// The page is built in a local and assigned whole at the end, so leaving early changes nothing in
// properties, and a completed call replaces all the earlier page settings.
void SC_RichTextMainTextProvider::fill(const SC_Section& section, ZV_SectionProperties& properties) const
{
    const SC_SectionProperties* p = nullptr;
    // Properties that cannot be retrieved are treated like absent ones.
    try
    {
        p = SC_SectionPropsRetriever::GetProperties(Document(), section);
    }
    catch (const CsException&)
    {
        return;
    }
    if (!p)
        return;
    ZV_PageProperties page(pageSide(p->getPageWidth(), ZV_PageProperties::kLetterWidth),
                           pageSide(p->getPageHeight(), ZV_PageProperties::kLetterHeight));
    // A negative top or bottom margin is that margin exactly: its size is
    // the margin, and the header or footer does not push the text.
    const int64_t top = p->getTopMargin();
    const int64_t bottom = p->getBottomMargin();
    // The margins were widened to 64 bits so that negating the lowest 32-bit value cannot
    // overflow. A top margin of -720 is passed as 720, and topMarginExact below keeps what the
    // sign said.
    page.InitializePageSetup(static_cast<uint32_t>(std::min<int64_t>(top < 0 ? -top : top, 0xFFFFFFFF)),
                             static_cast<uint32_t>(std::min<int64_t>(bottom < 0 ? -bottom : bottom, 0xFFFFFFFF)),
                             static_cast<uint32_t>(p->getLeftMargin()), static_cast<uint32_t>(p->getRightMargin()),
                             ZV_PageProperties::kPortrait);
    page.topMarginExact = top < 0;
    page.bottomMarginExact = bottom < 0;
    // Formats 0 to 4 are cast straight to the enumeration, so its values must keep matching the
    // stored ones.
    const int32_t format = p->getNumberFormat();
    page.InitializePageNumberingSetup(static_cast<uint32_t>(p->getPageNumberStart()), p->getPageNumberRestart(),
                                      format >= 0 && format <= 4
                                          ? static_cast<ZV_PageProperties::NumberFormatEnums>(format)
                                          : ZV_PageProperties::kOther);
    page.pageLayout = ZV_PageLayout(static_cast<uint32_t>(p->getTopPositionOfHeader()),
                                    static_cast<uint32_t>(p->getBottomPositionOfFooter()), ZV_PageLayout::kAlignTop);
    // The count is stored less one: a stored 0 is one column, a stored 2 is three.
    page.columnCount = int32_t(p->getNumberOfColumnsMinusOne()) + 1;
    page.columnGap = p->getDistanceBetweenColumns();
    if (const WrdSectionProperties* word = p->getVeltrixObject())
    {
        // Columns not evenly spaced: each one's width and the gap after it.
        if (!p->getEvenlySpaced() && page.columnCount > 1 && page.columnCount <= 45)
            for (int k = 0; k < page.columnCount; ++k)
            {
                // Widths and gaps are held as signed 32-bit numbers, so larger unsigned values are
                // cut to the largest of those instead of turning negative.
                page.columnWidths.push_back(static_cast<int32_t>(
                    std::min<uint32_t>(word->getColumnWidthSpacing(static_cast<unsigned char>(k)), 0x7FFFFFFF)));
                // The last column has no gap after it: three columns give three widths and two
                // gaps.
                if (k + 1 < page.columnCount)
                    page.columnGaps.push_back(static_cast<int32_t>(
                        std::min<uint32_t>(word->getColumnGap(static_cast<unsigned char>(k)), 0x7FFFFFFF)));
            }
        page.columnLines = word->getLineBetweenColumns() != 0;
        page.columnsRightToLeft = word->getBiDi() != 0;
        // Border types that mean no border come back from the converter as a default border.
        page.pageBorders.top = createZV_Border(word->getTopBorder());
        page.pageBorders.left = createZV_Border(word->getLeftBorder());
        page.pageBorders.bottom = createZV_Border(word->getBottomBorder());
        page.pageBorders.right = createZV_Border(word->getRightBorder());
        // Which pages: all, the first, the others (the rest of the stored
        // values name no pages and are taken as all).
        const int32_t pages = word->getPageBorderApplyTo();
        page.pageBorderPages = pages == 1 || pages == 2 ? static_cast<ZV_PageProperties::PageBorderPagesEnum>(pages)
                                                        : ZV_PageProperties::kBorderAllPages;
        page.pageBorderBehind = word->getPageBorderDepth() == 1;
        page.pageBorderFromEdge = word->getPageBorderOffsetFrom() == 1;
        page.lineNumbersEvery = word->getLineNumberingCountBy();
        page.lineNumbersStart = word->getLineNumberStart();
        // A negative distance counts as 0.
        page.lineNumbersDistance = std::max<int32_t>(0, word->getLineNumberDistance());
        page.lineNumbersRestart = word->getLineNumberingRestart();
    }
    // The background belongs to the document, so every section's page gets the same one.
    if (ORX::Smart_ptr<SC_DocProperties> document = Document().GetDocumentProperties())
        page.background = document->getShownPageBackground();
    properties.pageProperties = page;
    properties.sectionBreak = p->getBreak();
}

} // namespace RTEngine
} // namespace ORX
