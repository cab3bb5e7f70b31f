/*
 * Fills logical fonts from full descriptions or from a table of stock fonts, and estimates text
 * measures without any real glyph data. The measures use the absolute height and width, because a
 * GDI height may be negative. Selecting a font hands it to the device context, which keeps a
 * clone, so the original can be deleted while its copy is still in use.
 */
#include "formats/metafile/MfGdiFont.h"

#include <cmath>

#include "formats/metafile/MfGdiDeviceContext.h"

namespace {

// One row of stock font data, with the enum fields held as plain integers that init casts back.
struct StockFontEntry
{
    int32_t number;
    int32_t height;
    int32_t width;
    int32_t weight;
    int32_t charSet;
    int32_t outPrecision;
    unsigned char clipPrecision;
    int32_t quality;
    int32_t pitch;
    int32_t family;
    const char* face;
};

const StockFontEntry kStockFonts[] = {
    {10, 12, 8, 400, 255, 1, 2, 2, 1, 0x30, "Terminal"},
    {11, 12, 9, 400, 0, 0, 2, 2, 0, 0, "Courier"},
    {12, 12, 9, 400, 0, 0, 2, 2, 2, 0, "MS Sans Serif"},
    {13, 16, 7, 700, 0, 1, 2, 2, 2, 0x20, "System"},
    {14, 16, 7, 700, 0, 0, 0, 2, 2, 0, "System"},
    {16, 15, 8, 400, 0, 1, 2, 2, 1, 0x30, "Fixedsys"},
};
// Used for numbers without a row in kStockFonts. DEFAULT_GUI_FONT (17) has no row there and
// arrives here the same way as an unknown number.
const StockFontEntry kDefaultStockFont = {17, -11, 0, 400, 0, 0, 0, 0, 0, 0, "MS Sans Serif"};

// Character sets whose characters are as wide as they are high.
bool isWideCharSet(int32_t cs)
{
    return cs == 2 || cs == 128 || cs == 129 || cs == 134 || cs == 136 || cs == 163 || cs == 222;
}

} // namespace

MfGdiFont::MfGdiFont()
    : MfGdiObject(KIND_FONT), m_height(0), m_width(0), m_escapement(0), m_orientation(0), m_weight(0),
      m_italic(false), m_underline(false), m_strikeOut(false), m_charSet(CharSet_ansi),
      m_outPrecision(OUT_DEFAULT_PRECIS), m_clipPrecision(0), m_quality(DEFAULT_QUALITY), m_pitch(DEFAULT_PITCH),
      m_family(FF_DONTCARE), m_version(0), m_styleSize(0), m_match(0), m_reserved(0), m_vendorId(0), m_culture(0)
{
}

// Stores the values as given, without range checks or clamping.
void MfGdiFont::init(int32_t height, int32_t width, int32_t escapement, int32_t orientation, int32_t weight,
                     bool italic, bool underline, bool strikeOut, CharSetEnums charSet, OUT_PRECISION outPrecision,
                     unsigned char clipPrecision, QUALITY quality, PITCH pitch, FAMILY family,
                     const CsString& faceName, const CsString& fullName, const CsString& style, uint32_t version,
                     uint32_t styleSize, uint32_t match, uint32_t reserved, uint32_t vendorId, uint32_t culture)
{
    m_height = height;
    m_width = width;
    m_escapement = escapement;
    m_orientation = orientation;
    m_weight = weight;
    m_italic = italic;
    m_underline = underline;
    m_strikeOut = strikeOut;
    m_charSet = charSet;
    m_outPrecision = outPrecision;
    m_clipPrecision = clipPrecision;
    m_quality = quality;
    m_pitch = pitch;
    m_family = family;
    m_faceName = faceName;
    m_fullName = fullName;
    m_style = style;
    m_version = version;
    m_styleSize = styleSize;
    m_match = match;
    m_reserved = reserved;
    m_vendorId = vendorId;
    m_culture = culture;
}

void MfGdiFont::init(STOCK_FONT stock)
{
    // Starting from the default entry means that a search without a match needs no extra branch.
    const StockFontEntry* e = &kDefaultStockFont;
    for (const StockFontEntry& s : kStockFonts)
        if (s.number == stock)
            e = &s;
    m_height = e->height;
    m_width = e->width;
    m_escapement = 0;
    m_orientation = 0;
    m_weight = e->weight;
    m_italic = m_underline = m_strikeOut = false;
    m_charSet = static_cast<CharSetEnums>(e->charSet);
    m_outPrecision = static_cast<OUT_PRECISION>(e->outPrecision);
    m_clipPrecision = e->clipPrecision;
    m_quality = static_cast<QUALITY>(e->quality);
    m_pitch = static_cast<PITCH>(e->pitch);
    m_family = static_cast<FAMILY>(e->family);
    m_faceName.clear();
    m_faceName.append(e->face);
    m_version = m_styleSize = m_match = m_reserved = m_vendorId = m_culture = 0;
}

void MfGdiFont::SelectInto(MfGdiDeviceContext& dc) const
{
    dc.SetFont(*this);
}

// The object kind is compared too, and nothing is normalised: heights of 12 and -12 count as
// different, though TextExtent measures them alike.
bool MfGdiFont::operator==(const MfGdiFont& o) const
{
    return m_kind == o.m_kind && m_height == o.m_height && m_width == o.m_width && m_escapement == o.m_escapement &&
           m_orientation == o.m_orientation && m_weight == o.m_weight && m_italic == o.m_italic &&
           m_underline == o.m_underline && m_strikeOut == o.m_strikeOut && m_charSet == o.m_charSet &&
           m_outPrecision == o.m_outPrecision && m_clipPrecision == o.m_clipPrecision && m_quality == o.m_quality &&
           m_pitch == o.m_pitch && m_family == o.m_family && m_faceName == o.m_faceName &&
           m_fullName == o.m_fullName && m_style == o.m_style && m_version == o.m_version &&
           m_styleSize == o.m_styleSize && m_match == o.m_match && m_reserved == o.m_reserved &&
           m_vendorId == o.m_vendorId && m_culture == o.m_culture;
}

// Walks a pen position from (0, 0) and widens the box after each step, so the box always includes
// the origin and empty text gives a box of zero size. For height -12, width 0 and a character set
// that is not wide, h is 12 and w is trunc(7.2) = 7. Three characters with the single advance 9
// then end at x = 9, 16 and 23, and the box is (0, 0, 23, 12).
CsRect<double> MfGdiFont::TextExtent(const CsString& text, int32_t options, const ChVector<int32_t>& advances) const
{
    // In 64 bits: the absolute value of INT32_MIN does not fit 32.
    const double h = std::fabs(static_cast<double>(m_height));
    double w = std::fabs(static_cast<double>(m_width));
    if (w == 0)
        w = isWideCharSet(m_charSet) ? h : std::trunc(h * 0.6);

    CsRect<double> r(0, 0, 0, 0);
    double x = 0, y = 0;
    const bool pairs = (options & ETO_PDY) != 0;
    const uint64_t n = advances.m_count;
    for (uint32_t i = 0; i < text.m_ulCount; ++i)
    {
        double dx = 0;
        if (pairs)
        {
            // Pair i sits at 2i and 2i + 1 and counts only if both values exist, so an odd value
            // at the end is ignored. The index is computed in 64 bits to keep the doubling from
            // wrapping.
            if (2ull * i + 1 < n)
            {
                dx = advances.m_vector[2ull * i];
                y += advances.m_vector[2ull * i + 1];
            }
        }
        else if (i < n)
        {
            dx = advances.m_vector[i];
        }
        // A pair with dx 0 still applies its dy but moves on by the estimated width. A negative dx
        // moves left and can push the left edge below 0.
        x += dx == 0 ? w : dx;
        if (x < r[0])
            r[0] = x;
        if (y < r[1])
            r[1] = y;
        if (x > r[2])
            r[2] = x;
        // The position is the top of the character, so its full height is added to reach the
        // bottom edge.
        if (y + h > r[3])
            r[3] = y + h;
    }
    return r;
}

// Three quarters of the height, cut to a whole number before the sign is dropped: height -11 gives
// -8.25, then 8.
int32_t MfGdiFont::GetAscent() const
{
    return static_cast<int32_t>(std::fabs(std::trunc(static_cast<double>(m_height) * 0.75)));
}

// Height -11 gives 2 here, so ascent and descent together may fall short of the height, 10 against
// 11 in this case.
int32_t MfGdiFont::GetDescent() const
{
    return static_cast<int32_t>(std::fabs(std::trunc(static_cast<double>(m_height) * 0.25)));
}
