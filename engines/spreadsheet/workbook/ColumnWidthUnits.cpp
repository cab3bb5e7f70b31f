#include "engines/spreadsheet/workbook/ColumnWidthUnits.h"

#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace ORX {
namespace TB_Engine {

namespace {

// The advance of the widest digit in 1/2048 em, read from the faces
// installed here; a face that another is metric-compatible with shares its
// entry. Calibri's is one unit less than the face's 1038, as LibreOffice
// measures it at 10, 11 and 12 points (111 twips at 11, not 112).
struct DigitAdvance
{
    const char* family;
    int advance;
};

const DigitAdvance kDigitAdvances[] = {
    {"arial", 1139},           {"liberation sans", 1139},  {"arimo", 1139},
    {"helvetica", 1139},       {"nimbus sans", 1139},      {"nimbus sans l", 1139},
    {"times new roman", 1024}, {"liberation serif", 1024}, {"tinos", 1024},
    {"times", 1024},           {"nimbus roman", 1024},     {"courier new", 1229},
    {"liberation mono", 1229}, {"cousine", 1229},          {"courier", 1229},
    {"nimbus mono ps", 1229},  {"calibri", 1037},          {"carlito", 1037},
    {"cambria", 1059},         {"caladea", 1059},          {"arial narrow", 934},
    {"liberation sans narrow", 934}, {"nimbus sans narrow", 934}, {"dejavu sans", 1303},
    {"dejavu serif", 1303},    {"dejavu sans mono", 1233},
};

// What fontconfig draws a family it does not know with.
const int kOtherAdvance = 1303;

// Padding in twips that a sheet's base width gets in .xlsx: two pixels on
// each side and the gridline, at 96 pixels an inch.
const int kXlsxBasePadding = 75;

std::string lower(const std::string& s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

int clampTwips(int64_t t)
{
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(t, 0), 0x7FFFFFFF));
}

} // namespace

int ColumnWidthUnits::DigitWidthOf(const std::string& family, int heightTwips)
{
    const int height = heightTwips > 0 ? heightTwips : 200;
    const std::string name = lower(family);
    int advance = kOtherAdvance;
    for (const DigitAdvance& d : kDigitAdvances)
    {
        if (name == d.family)
        {
            advance = d.advance;
            break;
        }
    }
    const int64_t digit = (static_cast<int64_t>(advance) * height + 1024) / 2048;
    return static_cast<int>(std::max<int64_t>(1, std::min<int64_t>(digit, 0xFFFF)));
}

ColumnWidthUnits::ColumnWidthUnits(const std::string& family, int heightTwips)
    : m_digit(DigitWidthOf(family, heightTwips)), m_height(heightTwips > 0 ? heightTwips : 200)
{
}

ColumnWidthUnits::ColumnWidthUnits(const CWorkbook& workbook, int fontIndex) : m_digit(0), m_height(200)
{
    std::string family = "Arial";
    if (fontIndex >= 0 && fontIndex < workbook.FontTable().Count())
    {
        TCellFont font;
        font.Clear();
        family.clear();
        try
        {
            workbook.FontTable().GetL(fontIndex, font);
            const CsString* name = workbook.FontNameTable().GetL(font.nameIndex);
            if (name && name->m_pBuffer)
                family = ToUtf8(name->m_pBuffer, name->m_ulCount);
        }
        catch (const CsException&)
        {
            // A name index past its table: the face drawn for unknown names.
        }
        if (font.height > 0)
            m_height = font.height;
    }
    m_digit = DigitWidthOf(family, m_height);
}

int ColumnWidthUnits::XlsWidthToTwips(uint32_t width) const
{
    // Half a twip less, truncated, as LibreOffice reads COLINFO.
    const int64_t scaled = static_cast<int64_t>(width) * m_digit - 128;
    return scaled > 0 ? clampTwips(scaled / 256) : 0;
}

uint16_t ColumnWidthUnits::XlsWidthForTwips(int twips) const
{
    if (twips <= 0)
        return 0;
    const int64_t width = (static_cast<int64_t>(twips) * 256 + 128 + m_digit - 1) / m_digit;
    return static_cast<uint16_t>(std::min<int64_t>(width, 0xFFFF));
}

int ColumnWidthUnits::XlsDefaultWidthToTwips(uint32_t characters) const
{
    // DEFCOLWIDTH leaves out the padding of a cell; LibreOffice adds it in
    // 1/256 of a character as 40960 / (font height - 15) + 50, the height
    // taken as at least 75 twips.
    const int64_t padding = 40960 / std::max(m_height - 15, 60) + 50;
    return XlsWidthToTwips(static_cast<uint32_t>(std::min<int64_t>(characters * 256LL + padding, 0xFFFFFFFFLL)));
}

uint16_t ColumnWidthUnits::XlsDefaultWidthForTwips(int twips) const
{
    // The whole number of characters that reads back nearest to twips.
    int best = 0;
    int64_t bestDistance = -1;
    const int64_t guess = static_cast<int64_t>(std::max(twips, 0)) / m_digit;
    for (int64_t n = std::max<int64_t>(guess - 2, 0); n <= std::min<int64_t>(guess + 2, 255); ++n)
    {
        const int64_t distance = std::llabs(static_cast<int64_t>(XlsDefaultWidthToTwips(static_cast<uint32_t>(n))) - twips);
        if (bestDistance < 0 || distance < bestDistance)
        {
            bestDistance = distance;
            best = static_cast<int>(n);
        }
    }
    return static_cast<uint16_t>(best);
}

int ColumnWidthUnits::XlsxWidthToTwips(double characters) const
{
    if (!(characters > 0))
        return 0;
    const double twips = characters * m_digit + 0.5;
    return twips < 2147483647.0 ? static_cast<int>(twips) : 0x7FFFFFFF;
}

double ColumnWidthUnits::XlsxWidthForTwips(int twips) const
{
    // In 1/256 of a character, as the format stores widths: the smallest
    // that reads back to twips, from the half twip that rounds up (so that
    // a width read, such as 12.5, is written as it was).
    if (twips <= 0)
        return 0;
    int64_t k = (static_cast<int64_t>(twips) * 256 - 128 + m_digit - 1) / m_digit;
    while (XlsxWidthToTwips(k / 256.0) < twips)
        ++k;
    return k / 256.0;
}

int ColumnWidthUnits::XlsxBaseWidthToTwips(uint32_t characters) const
{
    return clampTwips(static_cast<int64_t>(characters) * m_digit + kXlsxBasePadding);
}

} // namespace TB_Engine
} // namespace ORX
