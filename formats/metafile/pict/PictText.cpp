// Text, fonts and the symbol font of the PICT reader.
#include "formats/metafile/pict/PictReader.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/MfGdiFont.h"
#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "formats/metafile/pict/PictSymbols.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/geometry/CsMatrix2D.h"

namespace {

// The index is the font number: 20 is times, 23 symbol. FillFonts numbers entries by position and
// OutText tests for 23, so each name must keep its place.
const char* const kStandardFonts[] = {
    "systemFont", "applFont",   "newYork",    "geneva",     "monaco",     "venice",     "london",
    "athens",     "sanFran",    "toronto",    "systemFont", "cairo",      "losAngeles", "systemFont",
    "systemFont", "systemFont", "systemFont", "systemFont", "systemFont", "systemFont", "times",
    "helvetica",  "courier",    "symbol",     "taliesin",
};

// Mac Roman 0x80 to 0xFF as Unicode.
const uint16_t kMacRoman[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// The length n stands in for a terminator in b. The casts keep tolower defined for bytes from
// 0x80, which are negative where char is signed.
bool sameName(const std::string& a, const char* b, size_t n)
{
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

void PictReader::FillFonts()
{
    // A second call adds no duplicates and keeps the numbers HandlePctFontName has changed.
    if (m_fonts.m_count != 0)
        return;
    for (size_t i = 0; i < sizeof kStandardFonts / sizeof *kStandardFonts; ++i)
        m_fonts.push_back(new PctFontStruct(static_cast<int16_t>(i), kStandardFonts[i]));
}

// Ties a font number to a name for SetPictFont to look up. A name already in the table, in any
// case, takes the new number in place: "Times" with 1000 turns the times entry from 20 into 1000.
void PictReader::HandlePctFontName()
{
    GetShort(); // the data length, which the name's own length repeats
    const int16_t number = GetShort();
    const uint8_t n = GetByte();
    char name[256];
    if (n == 0)
        return;
    GetString(name, n);
    for (uint32_t i = 0; i < m_fonts.m_count; ++i)
        if (sameName(m_fonts.m_vector[i]->m_name, name, n))
        {
            m_fonts.m_vector[i]->m_number = number;
            return;
        }
    m_fonts.push_back(new PctFontStruct(number, std::string(name, n)));
}

void PictReader::HandlePctLongText()
{
    // The vertical coordinate comes first in the stream, but CsPoint takes the horizontal one
    // first. Separate declarators fix the order of the reads; as arguments of one call they could
    // run in either order.
    const int16_t v = GetShort(), h = GetShort();
    m_textLocation = CsPoint<int32_t>(h, v);
    OutText();
}

// Offsets count from the start of the last text, not from the pen OutText left at its end. With
// both, the horizontal byte comes first: from (10, 50), op 0x2B with bytes 5 and 12 gives (15,
// 62).
void PictReader::HandlePctDHDVText(int16_t op)
{
    const uint16_t u = static_cast<uint16_t>(op);
    if (u == 0x29 || u == 0x2B)
        m_textLocation = CsPoint<int32_t>(m_textLocation[0] + GetByte(), m_textLocation[1]);
    if (u == 0x2A || u == 0x2B)
        m_textLocation = CsPoint<int32_t>(m_textLocation[0], m_textLocation[1] + GetByte());
    OutText();
}

void PictReader::SetPictFont()
{
    // Only the font number is compared, so a new height, advance, face or rotation reaches the
    // device font only if m_deviceFont differs from m_textFont or the context has no font.
    if (m_deviceFont == m_textFont && m_dc.m_font)
        return;
    // A number missing from the table falls back to the first entry.
    const PctFontStruct* entry = m_fonts.m_count ? m_fonts.m_vector[0] : nullptr;
    for (uint32_t i = 0; i < m_fonts.m_count; ++i)
        if (m_fonts.m_vector[i]->m_number == m_textFont)
        {
            entry = m_fonts.m_vector[i];
            break;
        }
    CsString face;
    if (entry)
        face.append(entry->m_name.c_str(), uint32_t(entry->m_name.size()));
    std::unique_ptr<MfGdiFont> font(m_driver.CreateFont(
        m_textHeight, m_textAdvance, m_textRotation, 0, (m_textFace & 1) ? 700 : 400, (m_textFace & 2) != 0,
        (m_textFace & 4) != 0, (m_textFace & 8) != 0, CharSet_default, MfGdiFont::OUT_PRECISION(0), 0,
        MfGdiFont::QUALITY(0), MfGdiFont::PITCH(0), MfGdiFont::FAMILY(0), face, CsString(), CsString(), 0, 0, 0, 0,
        0, 0));
    // m_deviceFont stays as it was, so the next text tries again; OutText goes on with the font
    // the context has.
    if (!font)
        return;
    m_dc.SetFont(*font);
    m_deviceFont = m_textFont;
}

// Replaces bytes in place, one for one, up to the first zero, so the length holds. The
// replacements are ASCII, which MacRomanToUnicode passes through: 130 becomes "C", and the quotes
// 212 and 213 become an apostrophe.
void PictReader::CheckSpecialSymbols(unsigned char* text)
{
    for (unsigned char* c = text; *c; ++c)
        switch (*c)
        {
        case 129: case 203: *c = 'A'; break;
        case 130: *c = 'C'; break;
        case 131: case 230: case 233: *c = 'E'; break;
        case 132: *c = 'N'; break;
        case 133: case 205: *c = 'O'; break;
        case 134: *c = 'U'; break;
        case 135: case 136: case 137: case 140: case 190: *c = 'a'; break;
        case 141: *c = 'c'; break;
        case 142: case 143: case 144: *c = 'e'; break;
        case 156: *c = 'u'; break;
        case 164: *c = '{'; break;
        case 165: *c = '*'; break;
        case 171: case 212: case 213: *c = '\''; break;
        case 195: case 235: *c = '|'; break;
        case 199: *c = '<'; break;
        case 200: *c = '>'; break;
        case 201: *c = '.'; break;
        case 202: *c = ' '; break;
        case 208: *c = '-'; break;
        case 238: *c = 'o'; break;
        default: break;
        }
}

// Gives one UTF-16 unit per byte. Codes below 0x80 are the same in both sets; 0xA5 reads entry
// 0x25 of the table, the bullet 0x2022.
CsString PictReader::MacRomanToUnicode(const unsigned char* text, uint32_t n)
{
    CsString s;
    for (uint32_t i = 0; i < n; ++i)
        s.append(static_cast<unsigned short>(text[i] < 0x80 ? text[i] : kMacRoman[text[i] - 0x80]));
    return s;
}

void PictReader::OutText()
{
    m_penLocation = m_textLocation;
    const uint8_t n = GetByte();
    if (n == 0)
        return;
    unsigned char text[257];
    GetString(reinterpret_cast<char*>(text), n);
    if (m_empty && m_haveFirstClip)
    {
        m_clip = m_firstClip;
        m_empty = false;
    }
    // Tested only after the bytes are read: returning earlier would leave them in the stream to be
    // taken for the next opcode.
    if (m_textHeight == 0)
        return;
    // Inside a text block only m_empty decides. Otherwise text is skipped when it starts right of
    // the clip, has its baseline above it or its top below it: with height 12 and a clip bottom of
    // 200, a baseline at 212 is drawn and one at 213 is not. A start left of the clip is no reason
    // to skip, as the text may run into it.
    if (m_textBlock ? m_empty
                    : clipSet() && (m_penLocation[0] > m_clip[2] || m_penLocation[1] < m_clip[1] ||
                                    m_penLocation[1] - m_textHeight > m_clip[3]))
        return;
    SetPictFont();
    if (m_textFont == 2515 && text[0] == 'r')
    {
        // "r" followed by a space becomes a single underscore. Only count shrinks to 1; n stays 2,
        // so the pen still advances for both bytes.
        if (text[1] != ' ')
            CheckSpecialSymbols(text);
        else
        {
            text[0] = '_';
            text[1] = 0;
        }
    }
    else if (m_textFont == 23)
    {
        // Text without any glyph of the symbol font is drawn where it stood.
        const CsPoint<int32_t> pen = m_penLocation;
        // One glyph found is enough to end here, with the pen left after the text. Codes without a
        // glyph then leave a gap.
        if (CheckSymbols(text) > 0)
            return;
        m_penLocation = pen;
    }
    // Any other font's bytes are Mac Roman: its bullets, accents and quotes
    // are drawn as the characters they stand for.
    const uint32_t count = uint32_t(std::strlen(reinterpret_cast<char*>(text)));
    m_dc.m_polyFillMode = MfGdiDeviceContext::ALTERNATE;
    m_dc.m_textColour = m_foreColour;
    m_dc.m_bkColour = m_backColour;
    // QuickDraw draws the glyphs only (its text mode is srcOr by default).
    m_dc.m_bkMode = MfGdiDeviceContext::TRANSPARENT;
    const CsString s = MacRomanToUnicode(text, count);
    if (m_textRotation != 0)
    {
        const double w = double(m_textAdvance) * n;
        // The rotation is in tenths of a degree, so 900 is a quarter turn. The pen's y falls as
        // the sine grows, since y runs down the page: 5 bytes with advance 6 at 900 move it 30 up.
        const double theta = m_textRotation * M_PI / 1800;
        const double x = m_rotationX + m_penLocation[0] + (w * std::cos(theta)) * 40 / -100 - m_textHeight / 2;
        const double y = m_rotationY + m_penLocation[1] + (w * std::sin(theta)) * 10 / 100;
        m_driver.ExtTextOut(m_dc, x, y, s, 0, 0, 0, 0, 0, ChVector<int32_t>());
        m_penLocation = CsPoint<int32_t>(m_penLocation[0] + int32_t(std::trunc(w * std::cos(theta))),
                                         m_penLocation[1] - int32_t(std::trunc(w * std::sin(theta))));
        return;
    }
    // QuickDraw's pen stands on the baseline; a line squeezed into a clip
    // lower than its text is centred in it instead, by its top.
    int32_t y = m_penLocation[1];
    m_dc.m_textVerticalAlign = MfGdiDeviceContext::TA_BASELINE;
    // Height 12 gives a limit of 18. A clip from 100 to 114 is lower than that, so the top goes to
    // (114 + 100 - 12) / 2 + 1 = 102; a clip of 18 or more keeps the baseline.
    if (clipSet() && m_clip[3] - m_clip[1] < (3 * m_textHeight) / 2)
    {
        y = (m_clip[3] + m_clip[1] - m_textHeight) / 2 + 1;
        m_dc.m_textVerticalAlign = MfGdiDeviceContext::TA_TOP;
    }
    m_driver.TextOut(m_dc, m_penLocation[0], y, s);
    m_penLocation = CsPoint<int32_t>(m_penLocation[0] + int32_t(n) * m_textAdvance, m_penLocation[1]);
}

// Returns the number of glyphs found; zero tells OutText to draw the text with the font instead.
// Both variants move the pen even then, which is why OutText saves it.
int32_t PictReader::CheckSymbols(const unsigned char* text)
{
    return m_textRotation != 0 ? CheckSymbolsTextRotated(text) : CheckSymbolsTextNotRotated(text);
}

int32_t PictReader::CheckSymbolsTextNotRotated(const unsigned char* text)
{
    m_dc.TakePen(m_driver.CreatePen(5, 0, CsColour(0u), ChVector<double>()));
    m_dc.m_rop2 = 10;
    m_dc.m_polyFillMode = MfGdiDeviceContext::WINDING;
    m_dc.m_bkColour = m_patternColour[0];
    m_dc.m_textColour = m_foreColour;
    m_dc.TakeBrush(m_driver.CreateSolidBrush(m_foreColour));
    // The glyphs are drawn in picture coordinates.
    setWorldTranslation(0, 0);
    int32_t drawn = 0;
    const double scale = double(m_textHeight) / 120;
    for (const unsigned char* c = text; *c; ++c)
    {
        const unsigned char* o = PictSymbolOutline(*c);
        if (o)
        {
            // The baseline lies 85% down the square, at outline y 102. With height 24 and the pen
            // at (50, 100), top is 79.6 and scale 0.2, so the point (60, 102) lands on (62, 100).
            const double left = m_penLocation[0], top = m_penLocation[1] - double(m_textHeight) * 85 / 100;
            // The contours of one glyph are filled together, so that its
            // counters (the holes of "a", "b", "o") stay open.
            ChVector<ChVector<CsPoint<double> > > contours;
            ChVector<CsPoint<double> > contour;
            for (;; o += 2)
            {
                const bool end = o[0] == 255 && o[1] == 255, close = o[0] == 254 && o[1] == 254;
                if (end || close)
                {
                    // The end marker also closes the last contour. Fewer than three points enclose
                    // no area and are dropped.
                    if (contour.m_count > 2)
                        contours.push_back(contour);
                    contour = ChVector<CsPoint<double> >();
                    if (end)
                        break;
                    continue;
                }
                contour.push_back(CsPoint<double>(left + o[0] * scale, top + o[1] * scale));
            }
            if (contours.m_count)
                m_driver.PolyPolygon(m_dc, contours);
            // Counts a code that has an outline, even one with no contour to fill.
            ++drawn;
        }
        m_penLocation = CsPoint<int32_t>(m_penLocation[0] + m_textAdvance, m_penLocation[1]);
    }
    SetFillAtributes(1);
    return drawn;
}

int32_t PictReader::CheckSymbolsTextRotated(const unsigned char* text)
{
    // Each glyph stands at the pen location, turned about it by the text
    // rotation (counter-clockwise on the page); the pen moves along the
    // turned baseline.
    m_dc.TakePen(m_driver.CreatePen(0, 1, m_foreColour, ChVector<double>()));
    m_dc.m_rop2 = 13;
    setWorldTranslation(0, 0);
    const double theta = m_textRotation * M_PI / 1800, c = std::cos(theta), s = std::sin(theta);
    const double scale = double(m_textHeight) / 12;
    int32_t drawn = 0;
    for (const unsigned char* ch = text; *ch; ++ch)
    {
        const unsigned char* o = PictSymbolStrokes(*ch);
        const double px = m_penLocation[0], py = m_penLocation[1];
        if (o)
        {
            // Relative to the pen, unlike in the upright variant, because the turn below is about
            // the pen.
            const double top = -double(m_textHeight) * 85 / 100;
            bool start = true;
            for (;; o += 2)
            {
                if (o[0] == 255 && o[1] == 255)
                    break;
                if (o[0] == 254 && o[1] == 254)
                {
                    start = true;
                    continue;
                }
                const double x = o[0] * scale, y = top + o[1] * scale;
                // With y running down, a quarter turn sends a point 10 right of the pen to 10
                // above it, and one 10 above the pen to 10 left of it.
                const double rx = px + x * c + y * s, ry = py - x * s + y * c;
                if (start)
                    m_driver.MoveTo(m_dc, rx, ry);
                else
                    m_driver.LineTo(m_dc, rx, ry);
                start = false;
            }
            ++drawn;
        }
        // Each step is cut toward zero to keep the pen on whole units: advance 7 at 450 moves it 4
        // right and 4 up.
        m_penLocation = CsPoint<int32_t>(int32_t(px + std::trunc(m_textAdvance * c)),
                                         int32_t(py - std::trunc(m_textAdvance * s)));
    }
    SetFillAtributes(1);
    return drawn;
}
