#include "formats/metafile/driver/iPhoneFont.h"

#include <cmath>
#include <cwctype>

#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgFont.h"
#include "platform/graphics/PgSymbolFont.h"

namespace {

// Texts of pictures and slides are set and drawn as LibreOffice does them:
// without pair kerning, glyphs at whole pixel sizes fitted to the grid.
const pg::FontSetting kTextSetting{false, false};

bool named(const CsString& s, const char* name)
{
    uint32_t i = 0;
    for (; name[i]; ++i)
        if (i >= s.m_ulCount || s.m_pBuffer[i] != static_cast<unsigned char>(name[i]))
            return false;
    return i == s.m_ulCount;
}

bool isSpace(unsigned short c)
{
    return std::iswspace(static_cast<wint_t>(c)) != 0;
}

// A space that stays at the end of the line a break ends, a no-break space
// too where a word too long for the line is broken at it (tabs, line and
// paragraph breaks do not: they have rules of their own).
bool hangsAtBreak(unsigned short c)
{
    return c == 0xA0 || (isSpace(c) && c != 0x09 && c != 0x0A && c != 0x0B && c != 0x0C && c != 0x0D && c != 0x85 &&
                         c != 0x2028 && c != 0x2029);
}

// A line may end after a hyphen inside a word ("agri-food" as "agri-" and
// "food"), not after one starting a word or before a digit ("-5", "1-2").
bool breaksAfterHyphen(const unsigned short* text, uint32_t count, uint32_t p)
{
    if (p < 2 || p >= count || text[p - 1] != '-')
        return false;
    const unsigned short before = text[p - 2], after = text[p];
    return !isSpace(before) && before != '-' && !isSpace(after) && !(after >= '0' && after <= '9');
}

// A line may end after a slash followed by a letter or the like
// ("zentral/" and "Formulare"), not before a digit, a space or another
// slash ("1/2", "http://").
bool breaksAfterSlash(const unsigned short* text, uint32_t count, uint32_t p)
{
    if (p < 1 || p >= count || text[p - 1] != '/')
        return false;
    const unsigned short after = text[p];
    return !isSpace(after) && after != '/' && !(after >= '0' && after <= '9');
}

} // namespace

bool iPhoneFont::BreaksAfter(const unsigned short* text, uint32_t count, uint32_t p)
{
    return text && p >= 1 && p <= count &&
           (isSpace(text[p - 1]) || breaksAfterHyphen(text, count, p) || breaksAfterSlash(text, count, p));
}

iPhoneFont::iPhoneFont() : m_symbol(pg::SymbolFont::None), m_resolved(false), m_count(0), m_widthSum(0) {}

iPhoneFont::iPhoneFont(const iPhoneFont& other)
    : MfGdiFont(other), m_font(other.m_font), m_symbolFaces(other.m_symbolFaces), m_symbol(other.m_symbol),
      m_resolved(other.m_resolved), m_platformName(other.m_platformName), m_count(0), m_widthSum(0),
      m_referenceScale(other.m_referenceScale), m_referenceSize(other.m_referenceSize)
{
}

const pg::FontRef& iPhoneFont::getUIFont() const
{
    if (!m_resolved)
    {
        // The magnitude: stock fonts and metafiles give negative heights.
        m_font = pg::Font::byName(m_platformName, static_cast<float>(std::fabs(double(m_height))), kTextSetting);
        m_resolved = true;
    }
    return m_font;
}

std::string iPhoneFont::MapFaceName(const CsString& face, int32_t weight, bool italic)
{
    const bool bold = weight > 500;
    std::string name;
    int group = 3;
    // The families the platform names its own way, by exact name; any other
    // family is asked for by its own name (fontconfig's choice decides the
    // face, as LibreOffice's does), an unnamed one as Helvetica.
    if (named(face, "Arial"))
        name = "Arial", group = 0;
    else if (named(face, "Courier New") || named(face, "Courier"))
        name = "CourierNewPS", group = 1;
    else if (named(face, "Georgia"))
        name = "Georgia", group = 2;
    else if (named(face, "Times New Roman"))
        name = "TimesNewRomanPS", group = 4;
    else if (named(face, "Trebuchet MS"))
        name = italic && bold ? "Trebuchet" : "TrebuchetMS", group = 5;
    else if (named(face, "Verdana"))
        name = "Verdana", group = 6;
    else
    {
        // A name that is not valid UTF-16 (a file's font entry may hold an
        // unpaired surrogate) is not a family either.
        std::string family;
        try
        {
            ORX::AppendUtf8(family, face.m_pBuffer, face.m_ulCount);
        }
        catch (const CsException&)
        {
            family.clear();
        }
        if (!family.empty() && family != "Helvetica")
            return pg::styledFamilyName(family, bold, italic);
        name = "Helvetica", group = 3;
    }
    if (bold)
        name += "-Bold";
    if (italic)
    {
        if (!bold)
            name += "-";
        name += group == 3 ? "Oblique" : "Italic";
    }
    if (group == 0 || group == 1 || group == 4)
        name += "MT";
    return name;
}

void iPhoneFont::choose()
{
    m_font.reset();
    m_symbolFaces.clear();
    m_resolved = false;
    m_symbol = pg::symbolFontOf(m_faceName.m_pBuffer, m_faceName.m_ulCount);
    // A symbol font's lines take the metrics of the face that draws most of
    // its characters.
    m_platformName =
        m_symbol != pg::SymbolFont::None ? pg::symbolMetricsFace() : MapFaceName(m_faceName, m_weight, m_italic);
}

void iPhoneFont::init(int32_t height, int32_t width, int32_t escapement, int32_t orientation, int32_t weight,
                      bool italic, bool underline, bool strikeOut, CharSetEnums charSet, OUT_PRECISION outPrecision,
                      unsigned char clipPrecision, QUALITY quality, PITCH pitch, FAMILY family,
                      const CsString& faceName, const CsString& fullName, const CsString& style, uint32_t version,
                      uint32_t styleSize, uint32_t match, uint32_t reserved, uint32_t vendorId, uint32_t culture)
{
    MfGdiFont::init(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                    outPrecision, clipPrecision, quality, pitch, family, faceName, fullName, style, version,
                    styleSize, match, reserved, vendorId, culture);
    choose();
}

void iPhoneFont::init(STOCK_FONT stock)
{
    MfGdiFont::init(stock);
    choose();
}

void iPhoneFont::init(int32_t height, bool bold, bool italic, bool underline, bool strikeOut,
                      const CsString& faceName)
{
    init(height, 0, 0, 0, bold ? 501 : 0, italic, underline, strikeOut, CharSet_ansi, OUT_DEFAULT_PRECIS, 0,
         DEFAULT_QUALITY, DEFAULT_PITCH, FF_DONTCARE, faceName, CsString(), CsString(), 0, 0, 0, 0, 0, 0);
}

int32_t iPhoneFont::GetAscent() const
{
    const pg::FontRef& f = getUIFont();
    return f ? static_cast<int32_t>(f->ascender()) : 0;
}

int32_t iPhoneFont::GetHeight() const
{
    const pg::FontRef& f = getUIFont();
    return f ? static_cast<int32_t>(f->ascender() + std::fabs(f->descender())) : 0;
}

CsSize<float> iPhoneFont::MeasureText(const unsigned short* text, uint32_t count) const
{
    const pg::FontRef& f = getUIFont();
    if (!f || !text || count == 0)
        return CsSize<float>(0, 0);
    // Paragraph and line breaks end a measured piece of a text flow; they
    // take no width (the fonts have no glyph for them) but keep the height.
    uint32_t n = count;
    while (n > 0 && (text[n - 1] == 0x0D || text[n - 1] == 0x0A || text[n - 1] == 0x0B || text[n - 1] == 0))
        --n;
    const double measured = n == 0                            ? 0
                            : m_symbol != pg::SymbolFont::None ? SymbolText(nullptr, text, n, 0, 0, nullptr)
                            : UsesReference(*f)                ? ReferenceWidth(*f, text, n)
                                                               : f->measure(text, n);
    return CsSize<float>(static_cast<float>(measured), static_cast<float>(f->ascender() - f->descender()));
}

void iPhoneFont::DrawText(pg::Context& c, const unsigned short* text, uint32_t count, double x, double baseline,
                          const pg::Rgba& colour) const
{
    const pg::FontRef& f = getUIFont();
    if (!f || !text || count == 0)
        return;
    if (m_symbol != pg::SymbolFont::None)
        SymbolText(&c, text, count, x, baseline, &colour);
    else if (UsesReference(*f))
    {
        // Each character where the reference device's whole-pixel advances
        // place it: the glyphs fall on the pixels LibreOffice draws them on.
        static thread_local std::vector<double> offsets;
        ReferenceWidth(*f, text, count, &offsets);
        c.drawText(*f, text, count, x, baseline, colour, offsets.data());
    }
    else
        c.drawText(*f, text, count, x, baseline, colour);
}

void iPhoneFont::DrawPlacedText(pg::Context& c, const unsigned short* text, uint32_t count, double x,
                                double baseline, const double* offsets, const pg::Rgba& colour) const
{
    const pg::FontRef& f = getUIFont();
    if (!f || !text || count == 0 || !offsets)
        return;
    // Each character is shaped on its own (a spaced line has no ligatures).
    // On an upright page its place is the line's start on its nearest pixel
    // and its offset rounded to whole pixels from there.
    const pg::Affine m = c.getCTM();
    const bool upright = std::fabs(m.b) < 1e-9 && std::fabs(m.c) < 1e-9 && m.a != 0;
    const double start = std::floor(m.a * x + m.tx + 0.5);
    for (uint32_t i = 0; i < count; ++i)
    {
        const double at = upright ? (start + std::floor(m.a * offsets[i] + 0.5) - m.tx) / m.a : x + offsets[i];
        if (m_symbol != pg::SymbolFont::None)
            SymbolText(&c, text + i, 1, at, baseline, &colour);
        else
            c.drawText(*f, text + i, 1, at, baseline, colour);
    }
}

bool iPhoneFont::UsesReference(const pg::Font& f) const
{
    return m_referenceScale > 0 && f.size() > 0 && m_symbol == pg::SymbolFont::None;
}

double iPhoneFont::ReferenceWidth(const pg::Font& f, const unsigned short* text, uint32_t count,
                                  std::vector<double>* offsets) const
{
    static thread_local std::vector<double> advances;
    f.measure(text, count, &advances);
    const double ppem = std::round((m_referenceSize > 0 ? m_referenceSize : f.size()) * m_referenceScale);
    const double toPixels = ppem / f.size();
    if (offsets)
        offsets->assign(advances.size(), 0.0);
    double pixels = 0;
    for (size_t i = 0; i < advances.size(); ++i)
    {
        if (offsets)
            (*offsets)[i] = pixels / m_referenceScale;
        pixels += std::round(advances[i] * toPixels);
    }
    return pixels / m_referenceScale;
}

double iPhoneFont::SymbolText(pg::Context* c, const unsigned short* text, uint32_t count, double x, double baseline,
                              const pg::Rgba* colour) const
{
    const double size = std::fabs(double(m_height));
    double at = x;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t code = text[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        const pg::SymbolGlyph glyph = pg::symbolGlyph(m_symbol, code);
        if (!glyph.drawn())
            continue;
        const pg::FontRef* face = nullptr;
        for (const auto& known : m_symbolFaces)
            if (known.first == glyph.face)
                face = &known.second;
        if (!face)
        {
            m_symbolFaces.emplace_back(glyph.face, pg::Font::byName(glyph.face, size, kTextSetting));
            face = &m_symbolFaces.back().second;
        }
        if (!*face)
            continue;
        uint16_t units[2];
        uint32_t n = 1;
        if (glyph.character >= 0x10000)
        {
            units[0] = static_cast<uint16_t>(0xD800 + ((glyph.character - 0x10000) >> 10));
            units[1] = static_cast<uint16_t>(0xDC00 + ((glyph.character - 0x10000) & 0x3FF));
            n = 2;
        }
        else
            units[0] = static_cast<uint16_t>(glyph.character);
        if (c)
            c->drawText(**face, units, n, at, baseline, *colour);
        at += (*face)->measure(units, n);
    }
    return at - x;
}

uint32_t iPhoneFont::TextCount(const unsigned short* text, uint32_t count, float width, float& remaining,
                               bool breakAnywhere)
{
    // Whether a piece fits is decided by its width on the reference device
    // when there is one; drawn pieces keep their exact widths.
    const pg::FontRef& f = getUIFont();
    const bool reference = f && UsesReference(*f);
    auto measure = [&](uint32_t n) {
        if (n == 0)
            return 0.0f;
        if (!reference)
            return MeasureText(text, n)[0];
        uint32_t k = n;
        while (k > 0 && (text[k - 1] == 0x0D || text[k - 1] == 0x0A || text[k - 1] == 0x0B || text[k - 1] == 0))
            --k;
        return static_cast<float>(k ? ReferenceWidth(*f, text, k) : 0.0);
    };
    if (m_count == 0)
    {
        const unsigned short t = 't', w = 'w', e = 'e';
        float sum = 0;
        sum = static_cast<float>(sum + 0.22 * MeasureText(&t, 1)[0]);
        sum = static_cast<float>(sum + 0.05 * MeasureText(&w, 1)[0]);
        sum = static_cast<float>(sum + 0.73 * MeasureText(&e, 1)[0]);
        m_widthSum = sum == 0 ? 1.0f : sum;
        m_count = 1;
    }
    const double guess = static_cast<double>(m_count) / m_widthSum * width;
    int64_t n = std::isfinite(guess) && guess > 0 ? static_cast<int64_t>(std::min(guess, 4294967295.0)) : 0;
    if (n > static_cast<int64_t>(count))
        n = count;
    float wide = measure(uint32_t(n));
    while (wide < width && n < static_cast<int64_t>(count))
        wide = measure(uint32_t(++n));
    bool removedSpace = false;
    bool removedAny = false;
    while (wide > width && n > 0)
    {
        removedSpace = isSpace(text[n - 1]);
        removedAny = true;
        wide = measure(uint32_t(--n));
    }
    if (removedAny && removedSpace)
        ++n;
    if (n != static_cast<int64_t>(count))
    {
        int64_t p = n;
        for (; p >= 1; --p)
            if ((p < static_cast<int64_t>(count) && isSpace(text[p])) || isSpace(text[p - 1]) ||
                breaksAfterHyphen(text, count, static_cast<uint32_t>(p)) ||
                breaksAfterSlash(text, count, static_cast<uint32_t>(p)))
                break;
        if (p >= 1)
            n = p;
        else if (!breakAnywhere)
            n = 0;
        // The spaces at the break stay on this line, past its end where
        // they take no room: the next line starts with its word.
        while (n < static_cast<int64_t>(count) && hangsAtBreak(text[n]))
            ++n;
    }
    m_count += static_cast<uint32_t>(n);
    m_widthSum += wide;
    if (static_cast<int32_t>(m_count) < 0 || m_widthSum > 2147483648.0f)
    {
        m_count >>= 1;
        m_widthSum /= 2;
    }
    remaining = width - wide;
    return static_cast<uint32_t>(n);
}
