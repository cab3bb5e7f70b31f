#pragma once
#include <cstdint>
#include <vector>

#include "engines/richtext/ZV_BorderSet.h"
#include "engines/richtext/ZV_Geometry.h"
#include "engines/richtext/ZV_PageLayout.h"

namespace ORX {
namespace RTEngine {

// One page: size, margins, numbering and the header and footer layout.
// Rectangles are in page space (twips from the page's top-left corner).
class ZV_PageProperties
{
public:
    enum NumberFormatEnums : int32_t
    {
        kDecimal = 0,
        kUpperRoman = 1,
        kLowerRoman = 2,
        kUpperLetter = 3,
        kLowerLetter = 4,
        kOther = 100
    };
    enum PageOrientationEnum : int32_t
    {
        kPortrait = 0
    };

    static const uint32_t kLetterWidth = 12240;
    static const uint32_t kLetterHeight = 15840;

    // US Letter with margins 1440 top and bottom, 1800 left and right.
    ZV_PageProperties();
    // A width or height negative as a signed value becomes the left (top)
    // coordinate with right (bottom) 0.
    ZV_PageProperties(uint32_t width, uint32_t height);

    // A top or bottom margin not smaller than the page height becomes 1440; a
    // left or right one not smaller than the page width 1800.
    void InitializePageSetup(uint32_t top, uint32_t bottom, uint32_t left, uint32_t right,
                             PageOrientationEnum orientation);
    void InitializePageNumberingSetup(uint32_t start, bool restart, NumberFormatEnums format);
    // Scales margins that leave less than 500 twips of height, or that are
    // wider together than the page.
    void AdjustMarginsForMainText();

    Rectangle<kPageSpace> GetPageRectangle() const { return m_page; }
    Rectangle<kPageSpace> GetMainTextDrawAreaRectangle() const;
    Rectangle<kPageSpace> GetHeaderTextDrawAreaRectangle() const;
    Rectangle<kPageSpace> GetFooterTextDrawAreaRectangle() const;
    // The main text moved clear of the header and footer. At least 500 twips
    // of it remain: a header and footer that would leave less are drawn over
    // a band of 500 twips kept at the bottom of what they leave.
    Rectangle<kPageSpace> GetFinalMainTextDrawAreaRect() const;

    uint32_t PageWidth() const { return static_cast<uint32_t>(m_page.right - m_page.left); }
    uint32_t PageHeight() const { return static_cast<uint32_t>(m_page.bottom - m_page.top); }

    uint32_t topMargin;
    uint32_t bottomMargin;
    // A margin given as exact (a document's negative margin) stays as it
    // is: the header or footer is drawn over the text rather than pushing it.
    bool topMarginExact = false;
    bool bottomMarginExact = false;
    uint32_t leftMargin;
    uint32_t rightMargin;
    bool restartNumbering;
    uint32_t startingPageNumber;
    NumberFormatEnums numberFormat;
    PageOrientationEnum orientation;
    ZV_PageLayout pageLayout;

    // The page border: four lines, each at its distance (ZV_Border::space,
    // twips) inside the page's edge or outside the text, on every page, on
    // the section's first page or on its others; drawn behind or over the
    // text.
    enum PageBorderPagesEnum : int32_t
    {
        kBorderAllPages = 0,
        kBorderFirstPage = 1,
        kBorderOtherPages = 2
    };
    // The page's background colour (0xRRGGBB), -1 where the page is plain.
    int32_t background = -1;
    ZV_BorderSet pageBorders;
    bool pageBorderFromEdge = false;
    bool pageBorderBehind = false;
    PageBorderPagesEnum pageBorderPages = kBorderAllPages;
    // The rectangle the page border's lines are centred on, in page space:
    // the margins or the page's edge, moved by each line's distance and half
    // its width.
    Rectangle<kPageSpace> GetPageBorderRectangle() const;

    // Line numbers in the left margin, lineNumbersDistance twips left of
    // the text (0: a quarter inch), on every lineNumbersEvery-th line (0:
    // none) of the main text outside tables, from lineNumbersStart + 1,
    // again on each page (restart 0), at each section (1) or on through the
    // document (2).
    uint32_t lineNumbersEvery = 0;
    uint32_t lineNumbersStart = 0;
    int32_t lineNumbersDistance = 0;
    int32_t lineNumbersRestart = 0;

    // The main text's columns: columnCount of equal width, columnGap apart,
    // or of the widths given with the gap after each (as many as columns,
    // within the main text's width). A count below 1, or columns that would
    // leave no width, give one.
    int32_t columnCount = 1;
    int32_t columnGap = 0;
    std::vector<int32_t> columnWidths;
    std::vector<int32_t> columnGaps;
    // A line drawn down the middle of each gap between columns.
    bool columnLines = false;
    // The first column at the right, the others leftwards (a section laid
    // out right to left).
    bool columnsRightToLeft = false;
    int ColumnCount() const;
    // Whether the columns have the widths given.
    bool HasColumnWidths() const;
    // The width of each column (the narrowest, of given widths); the main
    // text's width for one.
    int ColumnWidth() const;
    // The width of column k.
    int ColumnWidth(int k) const;
    // The left edge of column k from the main text's left (of columns
    // right to left: column k's mirror from the right).
    int ColumnLeft(int k) const;

private:
    Rectangle<kPageSpace> m_page;
};

} // namespace RTEngine
} // namespace ORX
