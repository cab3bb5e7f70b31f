/*
 * Computes where things go on a page, in twips: the main text, its columns, the header, the footer
 * and the page border. The page rectangle is set once by the constructor, and the area methods
 * derive their rectangles from it and the current margins at each call, so a changed field takes
 * effect without a refresh. The column methods build on each other: ColumnCount decides how many
 * columns are usable, HasColumnWidths whether the given widths apply, and ColumnWidth and
 * ColumnLeft follow those two answers.
 */
#include "engines/richtext/ZV_PageProperties.h"

#include <algorithm>

namespace ORX {
namespace RTEngine {

namespace {

// One side's share of a length that two margins must leave 500 twips of:
// length × margin ÷ (margin + other) − 250, in single precision; never below 0.
uint32_t scaledMargin(uint32_t length, uint32_t margin, uint32_t other)
{
    // For a length of 15840 and margins of 10000 and 6000 the shares are 9900 and 5940, less 250
    // each: 9650 and 5690, which leave 500. The callers come here only when the margins add up to
    // more than some unsigned length, so the divisor is not 0.
    const float share = static_cast<float>(length) * static_cast<float>(margin) /
                            (static_cast<float>(margin) + static_cast<float>(other)) -
                        250.0f;
    return share <= 0.0f ? 0u : static_cast<uint32_t>(share);
}

} // namespace

ZV_PageProperties::ZV_PageProperties() : ZV_PageProperties(kLetterWidth, kLetterHeight) {}

ZV_PageProperties::ZV_PageProperties(uint32_t width, uint32_t height)
    : topMargin(0), bottomMargin(0), leftMargin(0), rightMargin(0), restartNumbering(false), startingPageNumber(1),
      numberFormat(kDecimal), orientation(kPortrait)
{
    const int32_t w = static_cast<int32_t>(width);
    const int32_t h = static_cast<int32_t>(height);
    // The page rectangle must be in place before InitializePageSetup, which checks the margins
    // against its width and height. A width of -100 gives left -100 and right 0, so PageWidth is
    // still 100.
    m_page = Rectangle<kPageSpace>(w < 0 ? w : 0, h < 0 ? h : 0, w < 0 ? 0 : w, h < 0 ? 0 : h);
    InitializePageSetup(1440, 1440, 1800, 1800, kPortrait);
    InitializePageNumberingSetup(1, false, kDecimal);
}

void ZV_PageProperties::InitializePageSetup(uint32_t top, uint32_t bottom, uint32_t left, uint32_t right,
                                            PageOrientationEnum pageOrientation)
{
    const uint32_t height = PageHeight();
    const uint32_t width = PageWidth();
    // Each margin is checked alone here, so two that pass can still overlap together;
    // AdjustMarginsForMainText deals with the pair.
    topMargin = top >= height ? 1440 : top;
    bottomMargin = bottom >= height ? 1440 : bottom;
    leftMargin = left >= width ? 1800 : left;
    rightMargin = right >= width ? 1800 : right;
    orientation = pageOrientation;
}

void ZV_PageProperties::InitializePageNumberingSetup(uint32_t start, bool restart, NumberFormatEnums format)
{
    startingPageNumber = start;
    restartNumbering = restart;
    numberFormat = format;
}

void ZV_PageProperties::AdjustMarginsForMainText()
{
    const uint32_t height = PageHeight();
    const uint32_t width = PageWidth();
    // Summed in 64 bits, since two large 32-bit margins could wrap round to a small total and pass
    // the test.
    const uint64_t vertical = static_cast<uint64_t>(topMargin) + bottomMargin;
    if (height - 500u < vertical)
    {
        // The old top margin is kept because the bottom one's share is worked out from the
        // original pair, not from the top already scaled.
        const uint32_t top = topMargin;
        topMargin = scaledMargin(height, top, bottomMargin);
        bottomMargin = scaledMargin(height, bottomMargin, top);
    }
    const uint64_t horizontal = static_cast<uint64_t>(leftMargin) + rightMargin;
    if (width < horizontal)
    {
        const uint32_t left = leftMargin;
        leftMargin = scaledMargin(width, left, rightMargin);
        rightMargin = scaledMargin(width, rightMargin, left);
    }
}

Rectangle<kPageSpace> ZV_PageProperties::GetMainTextDrawAreaRectangle() const
{
    return Rectangle<kPageSpace>(m_page.left + static_cast<int32_t>(leftMargin),
                                 m_page.top + static_cast<int32_t>(topMargin),
                                 m_page.right - static_cast<int32_t>(rightMargin),
                                 m_page.bottom - static_cast<int32_t>(bottomMargin));
}

int ZV_PageProperties::ColumnCount() const
{
    // Word keeps at most 45 columns.
    if (columnCount <= 1 || columnCount > 45 || columnGap < 0)
        return 1;
    // Each column must get at least one twip after the gaps. With 8640 twips of text, 3 columns
    // and a gap of 720, 7200 remain, so the count stands. Code that places text should ask this
    // method and not the raw columnCount field.
    const int64_t width = GetMainTextDrawAreaRectangle().Width();
    return width - int64_t(columnGap) * (columnCount - 1) >= columnCount ? columnCount : 1;
}

bool ZV_PageProperties::HasColumnWidths() const
{
    // ColumnCount comes first, so the equal gap has to pass its test even where separate widths
    // are given.
    const int n = ColumnCount();
    if (n == 1 || columnWidths.size() != size_t(n) || columnGaps.size() + 1 < size_t(n))
        return false;
    int64_t total = 0;
    for (int k = 0; k < n; ++k)
    {
        if (columnWidths[size_t(k)] <= 0 || (k + 1 < n && columnGaps[size_t(k)] < 0))
            return false;
        // The gap after the last column is neither required nor counted. One bad width or gap, or
        // a total wider than the text, rejects the whole set, and the columns fall back to equal
        // widths.
        total += columnWidths[size_t(k)] + (k + 1 < n ? columnGaps[size_t(k)] : 0);
    }
    return total <= GetMainTextDrawAreaRectangle().Width();
}

int ZV_PageProperties::ColumnWidth() const
{
    const int n = ColumnCount();
    const int width = GetMainTextDrawAreaRectangle().Width();
    // The narrowest width is the one at which a paragraph fits whichever column it lands in. Equal
    // widths are rounded down, so a few twips may stay unused.
    if (HasColumnWidths())
        return *std::min_element(columnWidths.begin(), columnWidths.end());
    return n == 1 ? width : static_cast<int>((int64_t(width) - int64_t(columnGap) * (n - 1)) / n);
}

int ZV_PageProperties::ColumnWidth(int k) const
{
    // An index outside the columns gets the common width rather than reading past the vector.
    if (HasColumnWidths() && k >= 0 && k < ColumnCount())
        return columnWidths[size_t(k)];
    return ColumnWidth();
}

int ZV_PageProperties::ColumnLeft(int k) const
{
    const int n = ColumnCount();
    if (n == 1)
        return 0;
    // The index is clamped before it is used to read the widths and gaps, so an index too large
    // gives the last column's edge.
    k = std::max(0, std::min(k, n - 1));
    int64_t left = 0;
    if (!HasColumnWidths())
        left = int64_t(k) * (int64_t(ColumnWidth()) + columnGap);
    else
        for (int i = 0; i < k; ++i)
            left += columnWidths[size_t(i)] + columnGaps[size_t(i)];
    // Right to left: as far from the main text's right edge.
    if (columnsRightToLeft)
        left = int64_t(GetMainTextDrawAreaRectangle().Width()) - left - ColumnWidth(k);
    // With 8640 twips of text and three columns of 2400 with gaps of 720, the left edges are 0,
    // 3120 and 6240, and right to left they are 6240, 3120 and 0.
    return static_cast<int>(std::max<int64_t>(0, left));
}

Rectangle<kPageSpace> ZV_PageProperties::GetHeaderTextDrawAreaRectangle() const
{
    // The header hangs down from its distance below the page's top, and the footer stands up from
    // its distance above the page's bottom, so each grows towards the text.
    const int32_t top = m_page.top + static_cast<int32_t>(pageLayout.headerDistance);
    return Rectangle<kPageSpace>(m_page.left + static_cast<int32_t>(leftMargin), top,
                                 m_page.right - static_cast<int32_t>(rightMargin),
                                 top + static_cast<int32_t>(pageLayout.headerHeight));
}

Rectangle<kPageSpace> ZV_PageProperties::GetFooterTextDrawAreaRectangle() const
{
    const int32_t bottom = m_page.bottom - static_cast<int32_t>(pageLayout.footerDistance);
    return Rectangle<kPageSpace>(m_page.left + static_cast<int32_t>(leftMargin),
                                 bottom - static_cast<int32_t>(pageLayout.footerHeight),
                                 m_page.right - static_cast<int32_t>(rightMargin), bottom);
}

Rectangle<kPageSpace> ZV_PageProperties::GetFinalMainTextDrawAreaRect() const
{
    // A header at 720 that is 1000 high reaches 1720 and pushes a top margin of 1440 down to
    // there, unless the margin is exact. The sums are in 64 bits because the distances and heights
    // are unsigned 32-bit values.
    const int64_t top = topMarginExact ? int64_t(topMargin)
                                       : std::max<int64_t>(topMargin, int64_t(pageLayout.headerDistance) +
                                                                          pageLayout.headerHeight);
    const int64_t bottom = bottomMarginExact ? int64_t(bottomMargin)
                                             : std::max<int64_t>(bottomMargin, int64_t(pageLayout.footerDistance) +
                                                                                   pageLayout.footerHeight);
    int64_t bottomEdge = int64_t(m_page.bottom) - bottom;
    int64_t topEdge = int64_t(m_page.top) + top;
    if (bottomEdge - topEdge < 500)
    {
        // With edges at 10000 and 10240 only 240 twips remain, so the top edge moves up to 9740.
        // The bottom edge is held at least 500 below the page's top, which keeps the top edge from
        // rising above the page.
        bottomEdge = std::max<int64_t>(bottomEdge, int64_t(m_page.top) + 500);
        topEdge = bottomEdge - 500;
    }
    return Rectangle<kPageSpace>(m_page.left + static_cast<int32_t>(leftMargin), static_cast<int32_t>(topEdge),
                                 m_page.right - static_cast<int32_t>(rightMargin), static_cast<int32_t>(bottomEdge));
}

Rectangle<kPageSpace> ZV_PageProperties::GetPageBorderRectangle() const
{
    const ZV_BorderSet& b = pageBorders;
    // Half the thickness is added because the rectangle runs along the middle of the line: a space
    // of 100 and a thickness of 30 give 115. A side that is not drawn stays on the edge it is
    // measured from.
    auto inset = [](const ZV_Border& border) { return border.drawn() ? border.space + border.thickness() / 2 : 0; };
    if (pageBorderFromEdge)
        return Rectangle<kPageSpace>(m_page.left + inset(b.left), m_page.top + inset(b.top),
                                     m_page.right - inset(b.right), m_page.bottom - inset(b.bottom));
    // Measured from the margins as set, not from the final text area, so a tall header or footer
    // does not move the border.
    const Rectangle<kPageSpace> text = GetMainTextDrawAreaRectangle();
    return Rectangle<kPageSpace>(text.left - inset(b.left), text.top - inset(b.top), text.right + inset(b.right),
                                 text.bottom + inset(b.bottom));
}

} // namespace RTEngine
} // namespace ORX
