// Font and text-alignment records of both players.
#include "formats/metafile/MfEmfPlayer.h"
#include "formats/metafile/MfRecordBytes.h"
#include "formats/metafile/MfWmfPlayer.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iconv.h>
#include <memory>
#include <vector>

#include "formats/metafile/MfGdiGraphicsDevice.h"
#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "formats/metafile/MfGdiObject.h"
#include "formats/metafile/MfGdiTextRun.h"
#include "foundation/base/ChCharSet.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsMath.h"

using namespace mfbytes;

namespace {

void setTextAlign(MfGdiGraphicsDevice& device, uint32_t f)
{
    const int32_t horizontal = (f & 6) == 6 ? 6 : int32_t(f & 2);
    const int32_t vertical = (f & 24) == 24 ? 24 : int32_t(f & 8);
    device.SetTextAlign((f & 1) != 0, static_cast<MfGdiDeviceContext::TEXT_HORIZONTAL_ALIGN>(horizontal),
                        static_cast<MfGdiDeviceContext::TEXT_VERTICAL_ALIGN>(vertical),
                        static_cast<MfGdiDeviceContext::TEXT_DIRECTION>(f & 0x100));
}

// The fields of a logical font, values GDI does not know (newer qualities,
// unknown character sets and precisions, family bits) taken as the defaults,
// as writers rely on.
struct FontFields
{
    CharSetEnums charSet;
    MfGdiFont::OUT_PRECISION outPrecision;
    MfGdiFont::QUALITY quality;
    MfGdiFont::PITCH pitch;
    MfGdiFont::FAMILY family;
};

FontFields checkFont(uint32_t charSet, uint32_t outPrecision, uint32_t quality, uint32_t pitchAndFamily)
{
    static const uint32_t kCharSets[] = {0,   1,   2,   77,  128, 129, 130, 134, 136, 161,
                                         162, 163, 177, 178, 186, 204, 222, 238, 255};
    bool known = false;
    for (uint32_t c : kCharSets)
        known = known || c == charSet;
    if (!known)
        charSet = 1;
    if (outPrecision > 10)
        outPrecision = 0;
    if (quality > 4)
        quality = 0;
    uint32_t pitch = pitchAndFamily & 3, family = pitchAndFamily & 0xF0;
    if (pitchAndFamily == 8)
        pitch = 1, family = 0;
    else if (family > 0x50)
        family = 0;
    return {static_cast<CharSetEnums>(charSet), static_cast<MfGdiFont::OUT_PRECISION>(outPrecision),
            static_cast<MfGdiFont::QUALITY>(quality), static_cast<MfGdiFont::PITCH>(pitch),
            static_cast<MfGdiFont::FAMILY>(family)};
}

// Up to max units from p (16-bit or bytes), ending at the first NUL; with
// dropAt, a leading '@' (a vertical-writing face) is dropped.
CsString name(const unsigned char* p, uint32_t max, bool wide, bool dropAt)
{
    CsString s;
    s.reserve(max);
    for (uint32_t i = 0; i < max; ++i)
    {
        const unsigned short u = static_cast<unsigned short>(wide ? u16(p + 2 * i) : p[i]);
        if (u == 0)
            break;
        if (dropAt && i == 0 && u == 0x40)
            continue;
        s.append(u);
    }
    return s;
}

// The code page that iconv knows for a character set whose bytes are not
// those of Windows-1252, or null where the bytes are kept (symbol, OEM) or
// get the foundation's Windows-1252 mapping.
const char* codePageOf(CharSetEnums charSet)
{
    switch (static_cast<int>(charSet))
    {
    case 77: return "MACINTOSH";
    case 128: return "CP932";
    case 129: return "CP949";
    case 130: return "JOHAB";
    case 134: return "CP936";
    case 136: return "CP950";
    case 161: return "CP1253";
    case 162: return "CP1254";
    case 163: return "CP1258";
    case 177: return "CP1255";
    case 178: return "CP1256";
    case 186: return "CP1257";
    case 204: return "CP1251";
    case 222: return "CP874";
    case 238: return "CP1250";
    default: return nullptr;
    }
}

// n bytes decoded from the code page into s; a byte the code page does not
// define becomes U+FFFD. False when the converter is not available.
bool decodeCodePage(const char* codePage, const unsigned char* p, uint32_t n, CsString& s)
{
    iconv_t cd = iconv_open("UTF-16LE", codePage);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    char out[512];
    auto take = [&](size_t bytes) {
        for (size_t i = 0; i + 1 < bytes; i += 2)
            s.append(static_cast<unsigned short>(static_cast<unsigned char>(out[i]) |
                                                 static_cast<unsigned char>(out[i + 1]) << 8));
    };
    char* in = const_cast<char*>(reinterpret_cast<const char*>(p));
    size_t left = n;
    while (left > 0)
    {
        char* o = out;
        size_t room = sizeof out;
        const size_t r = iconv(cd, &in, &left, &o, &room);
        take(sizeof out - room);
        if (r == size_t(-1) && errno != E2BIG)
        {
            // An undefined byte, or a lead byte without its trail at the end.
            s.append(0xFFFD);
            ++in;
            --left;
        }
    }
    // A character held back for a following combining mark.
    char* o = out;
    size_t room = sizeof out;
    iconv(cd, nullptr, nullptr, &o, &room);
    take(sizeof out - room);
    iconv_close(cd);
    return true;
}

// n bytes through the code page of the character set.
CsString mapped(CharSetEnums charSet, const unsigned char* p, uint32_t n)
{
    if (const char* codePage = codePageOf(charSet))
    {
        CsString s;
        s.reserve(n);
        if (decodeCodePage(codePage, p, n, s))
            return s;
    }
    std::vector<unsigned short> units(n + 1, 0);
    ChMapTextByCharset(charSet, p, units.data(), n);
    CsString s;
    s.reserve(n);
    for (uint32_t i = 0; i < n; ++i)
        s.append(units[i]);
    return s;
}

// The box of one line of text at the reference point (x, y), placed as GDI
// places text: the horizontal alignment puts x at the left end, the right end
// or the middle of the line (the paragraph is aligned the same way, so the
// string ends exactly there), the vertical alignment puts y at the top of the
// line, its baseline or its bottom. The box is far wider than the string can
// be, so that the flow never breaks the line.
CsRect<int32_t> lineBox(const MfGdiDeviceContext& dc, uint32_t count, int64_t x, int64_t y,
                        MfGdiParagraphRun::enVerticalAlignment& vertical)
{
    const MfGdiFont* font = dc.m_font;
    const int64_t em = font ? std::max<int64_t>(std::llabs(int64_t(font->m_height)), 1) : 1;
    const int64_t room = std::min<int64_t>(2 * (int64_t(count) + 1) * em, int64_t(1) << 28);
    int64_t left = x, right = x + room;
    if (dc.m_textHorizontalAlign == MfGdiDeviceContext::TA_RIGHT)
        left = x - room, right = x;
    else if (dc.m_textHorizontalAlign == MfGdiDeviceContext::TA_CENTER)
        left = x - room / 2, right = x + room / 2;
    int64_t top = y, bottom = y + room;
    vertical = MfGdiParagraphRun::VA_TOP;
    if (dc.m_textVerticalAlign == MfGdiDeviceContext::TA_BASELINE)
    {
        top = y - (font ? font->GetAscent() : 0);
        bottom = top + room;
    }
    else if (dc.m_textVerticalAlign == MfGdiDeviceContext::TA_BOTTOM)
    {
        top = y - room, bottom = y;
        vertical = MfGdiParagraphRun::VA_BOTTOM;
    }
    return CsRect<int32_t>(clamp32(left), clamp32(top), clamp32(right), clamp32(bottom));
}

// Turned text is not clipped: the clip region would turn with the line.
void unclipTurned(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc)
{
    if (!dc.m_font || dc.m_font->Escapement() == 0)
        return;
    if (std::unique_ptr<MfGdiRegion> everywhere{driver.CreateRegion()})
        dc.SetClipRegion(*everywhere);
}

// The font's escapement turns the line counter-clockwise about the reference
// point.
void rotate(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, double x, double y)
{
    const double escapement = dc.m_font ? dc.m_font->Escapement() : 0.0;
    if (escapement == 0)
        return;
    unclipTurned(driver, dc);
    const CsMatrix2D<double> rotation =
        CsMatrix2D<double>::rotationMatrix(CsPoint<double>(x, y), CsMath::degToRad(-escapement));
    dc.m_transform.SetWorldTransform(dc.m_transform.m_world * rotation);
}

// The spacing array of a text record: the distance from each character's
// origin to the next one's and, with option 0x2000, the vertical distance
// too (a positive one moves the next character up).
struct Spacing
{
    ChVector<int32_t> dx;
    ChVector<int32_t> dy;
    bool present() const { return dx.m_count > 0; }
};

// Places each character of the line by the spacing array. Without vertical
// distances the line is one call; with them each character is drawn at its
// own origin, the line being aligned by the sum of its distances.
void placeGlyphs(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, double x, double y, const CsString& text,
                 const Spacing& spacing)
{
    if (spacing.dy.m_count == 0)
    {
        driver.ExtTextOut(dc, x, y, text, 0, 0, 0, 0, 0, spacing.dx);
        return;
    }
    const uint32_t n = std::min(text.m_ulCount, spacing.dx.m_count);
    double width = 0;
    for (uint32_t i = 0; i < n; ++i)
        width += spacing.dx.m_vector[i];
    double start = 0;
    if (dc.m_textHorizontalAlign == MfGdiDeviceContext::TA_RIGHT)
        start = -width;
    else if (dc.m_textHorizontalAlign == MfGdiDeviceContext::TA_CENTER)
        start = -width / 2;
    // The offsets along the line turn with it.
    const double turn = dc.m_font ? CsMath::degToRad(-dc.m_font->Escapement()) : 0.0;
    const double c = std::cos(turn), s = std::sin(turn);
    std::unique_ptr<MfGdiDeviceContext> one(dc.clone());
    one->m_textHorizontalAlign = MfGdiDeviceContext::TA_LEFT;
    double ox = start, oy = 0;
    for (uint32_t i = 0; i < n; ++i)
    {
        CsString glyph;
        glyph.append(text.m_pBuffer[i]);
        ChVector<int32_t> advance;
        advance.push_back(spacing.dx.m_vector[i]);
        driver.ExtTextOut(*one, x + ox * c - oy * s, y + ox * s + oy * c, glyph, 0, 0, 0, 0, 0, advance);
        ox += spacing.dx.m_vector[i];
        oy -= spacing.dy.m_vector[i];
    }
}

// The opaque and clipping rectangle of a text record (options 2 and 4).
struct TextRectangle
{
    bool opaque = false;
    bool clipped = false;
    CsRect<int32_t> r;
};

TextRectangle textRectangle(uint32_t options, int32_t l, int32_t t, int32_t r, int32_t b)
{
    TextRectangle o;
    o.opaque = (options & 2) != 0;
    o.clipped = (options & 4) != 0;
    o.r = CsRect<int32_t>(std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b));
    return o;
}

// Before the text: the opaque rectangle is filled with the background colour
// whatever the background mode; the text is kept inside the clipping one.
void applyRectangle(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, const TextRectangle& t)
{
    const CsRect<int32_t>& r = t.r;
    if (t.opaque && r[2] > r[0] && r[3] > r[1])
    {
        std::unique_ptr<MfGdiDeviceContext> fill(dc.clone());
        fill->TakeBrush(driver.CreateSolidBrush(dc.m_bkColour));
        if (fill->m_brush)
            driver.PatBlt(*fill, r[0], r[1], clamp32(int64_t(r[2]) - r[0]), clamp32(int64_t(r[3]) - r[1]),
                          0x00F00021);
    }
    if (t.clipped && dc.m_clipRegion)
    {
        std::unique_ptr<MfGdiRegion> region(dc.m_clipRegion->clone());
        region->Intersect(dc, CsRect<double>(r[0], r[1], r[2], r[3]));
        dc.SetClipRegion(*region);
    }
}

// Lays the string out as one paragraph in the box through the driver's text
// flow; the runs are released however the flow ends.
void flow(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, const CsString& text, const CsRect<int32_t>& box,
          MfGdiParagraphRun::enVerticalAlignment vertical)
{
    MfGdiCharacterRun::CHARACTER_FORMAT cf;
    if (const MfGdiFont* font = dc.m_font)
    {
        // A negative height asks for the character height: its size is the magnitude.
        cf.m_size = static_cast<uint32_t>(std::abs(int64_t(font->m_height)));
        if (font->m_weight > 699)
            cf.m_styleFlags |= 2;
        if (font->m_italic)
            cf.m_styleFlags |= 8;
        if (font->m_strikeOut)
            cf.m_styleFlags |= 0x20;
        if (font->m_underline)
            cf.m_styleFlags |= 0x40;
        // The face too, or every text would take the flow's default face.
        cf.m_faceName = font->m_faceName;
    }
    cf.m_textColour = dc.m_textColour;
    MfGdiParagraphRun::PARAGRAPH_FORMAT pf;
    pf.m_firstLineOffset = 0;
    const int32_t h = dc.m_textHorizontalAlign;
    pf.m_alignment = h == MfGdiDeviceContext::TA_RIGHT ? 1 : h == 6 ? 4 : 0;
    std::unique_ptr<MfGdiCharacterRun> characters(driver.CreateCharacterRun(text.m_ulCount, cf));
    std::unique_ptr<MfGdiParagraphRun> paragraph(driver.CreateParagraphRun(text.m_ulCount, pf));
    ChVector<CsRect<int32_t> > boxes;
    boxes.push_back(box);
    ChVector<MfGdiParagraphRun::enVerticalAlignment> alignments;
    alignments.push_back(vertical);
    ChVector<MfGdiCharacterRun*> characterRuns;
    characterRuns.push_back(characters.get());
    ChVector<MfGdiParagraphRun*> paragraphRuns;
    paragraphRuns.push_back(paragraph.get());
    driver.StartFlow(dc, boxes, alignments, characterRuns, paragraphRuns);
    driver.Flow(text);
    driver.EndFlow();
}

// The spacing array of EMR_EXTTEXTOUTA/W: 32-bit values at offDx, one per
// character or, with option 0x2000, a pair per character. offDx is read at
// 72 whatever option 0x100 says of the rectangle before it, as writers keep
// the rectangle and LibreOffice reads it there; an array that the record
// does not hold is not used.
Spacing emfSpacing(unsigned long size, const unsigned char* r, uint64_t n, uint32_t options)
{
    Spacing spacing;
    if (n == 0 || size < 76)
        return spacing;
    const uint64_t offset = u32(r + 72), pairs = (options & 0x2000) != 0 ? 2 : 1;
    if (offset < 76 || offset + n * 4 * pairs > size)
        return spacing;
    spacing.dx.reserve(static_cast<uint32_t>(n));
    for (uint64_t i = 0; i < n; ++i)
    {
        const unsigned char* v = r + offset + 4 * pairs * i;
        spacing.dx.push_back(s32(v));
        if (pairs == 2)
            spacing.dy.push_back(s32(v + 4));
    }
    return spacing;
}

} // namespace

void MfEmfPlayer::playExtTextOut(unsigned long size, const unsigned char* r, bool wide)
{
    need(size, 56);
    const uint64_t n = u32(r + 44), s = u32(r + 48);
    const uint64_t unit = wide ? 2 : 1;
    if (s + n * unit > size)
        throw MfShortRecord();
    CsString text;
    text.reserve(static_cast<uint32_t>(n));
    for (uint64_t i = 0; i < n; ++i)
        text.append(static_cast<unsigned short>(wide ? u16(r + s + 2 * i) : r[s + i]));
    // The reference point places the text; the bounds only report where it
    // went (in device units).
    const int32_t x = s32(r + 36), y = s32(r + 40);
    // The rectangle at 56 is there unless option 0x100 says it is not.
    const uint32_t options = u32(r + 52);
    TextRectangle rectangle;
    if ((options & 0x100) == 0 && size >= 72)
        rectangle = textRectangle(options, s32(r + 56), s32(r + 60), s32(r + 64), s32(r + 68));
    const Spacing spacing = emfSpacing(size, r, n, options);
    m_device.commitClipping();
    std::unique_ptr<MfGdiDeviceContext> dc(m_device.Context().clone());
    applyRectangle(m_device.Driver(), *dc, rectangle);
    if (spacing.present())
    {
        unclipTurned(m_device.Driver(), *dc);
        placeGlyphs(m_device.Driver(), *dc, x, y, text, spacing);
        return;
    }
    MfGdiParagraphRun::enVerticalAlignment vertical;
    const CsRect<int32_t> box = lineBox(*dc, text.m_ulCount, x, y, vertical);
    rotate(m_device.Driver(), *dc, x, y);
    flow(m_device.Driver(), *dc, text, box, vertical);
}

void MfWmfPlayer::playTextOut(unsigned long size, const unsigned char* r)
{
    need(size, 8);
    const uint32_t n = u16(r + 6);
    const uint64_t p = n + (n & 1);
    need(size, 12 + p);
    const CsString text = mapped(m_device.GetCurrentCharset(), r + 8, n);
    m_device.TextOut(s16(r + 10 + p), s16(r + 8 + p), text);
}

namespace {

// Whether the byte starts a two-byte character in the code page of the
// character set (the East Asian sets); false for single-byte sets.
bool leadByte(CharSetEnums charSet, unsigned char b)
{
    switch (static_cast<int>(charSet))
    {
    case 128: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 129:
    case 134:
    case 136: return b >= 0x81 && b <= 0xFE;
    case 130: return (b >= 0x84 && b <= 0xD3) || (b >= 0xD8 && b <= 0xDE) || (b >= 0xE0 && b <= 0xF9);
    default: return false;
    }
}

// The spacing array of META_EXTTEXTOUT: the 16-bit values after the padded
// string, one per byte of the string; a two-byte character takes the sum of
// its bytes' distances. As LibreOffice does, an array whose length is not a
// multiple of the string's is not used, nor one that does not match the
// decoded characters; of a longer one the first values are read.
Spacing wmfSpacing(unsigned long size, const unsigned char* r, uint64_t at, const unsigned char* bytes, uint32_t n,
                   CharSetEnums charSet, const CsString& text)
{
    Spacing spacing;
    const uint64_t values = size > at ? (size - at) / 2 : 0;
    if (n == 0 || values < n || values % n != 0)
        return spacing;
    spacing.dx.reserve(text.m_ulCount);
    for (uint32_t i = 0; i < n;)
    {
        const uint32_t width = leadByte(charSet, bytes[i]) && i + 1 < n ? 2 : 1;
        int32_t dx = 0;
        for (uint32_t k = i; k < i + width; ++k)
            dx += s16(r + at + 2 * uint64_t(k));
        spacing.dx.push_back(dx);
        i += width;
    }
    if (spacing.dx.m_count != text.m_ulCount)
        return Spacing();
    return spacing;
}

} // namespace

void MfWmfPlayer::playExtTextOut(unsigned long size, const unsigned char* r)
{
    need(size, 14);
    const int32_t y = s16(r + 6), x = s16(r + 8);
    const uint32_t n = u16(r + 10), options = u16(r + 12);
    // The clipping or opaque rectangle comes before the string; it does not
    // place the text.
    const uint64_t start = (options & 6) != 0 ? 22 : 14;
    const uint64_t padded = n + (n & 1);
    need(size, start + padded);
    const CsString text = mapped(m_device.GetCurrentCharset(), r + start, n);
    const Spacing spacing =
        wmfSpacing(size, r, start + padded, r + start, n, m_device.GetCurrentCharset(), text);
    TextRectangle rectangle;
    if ((options & 6) != 0)
        rectangle = textRectangle(options, s16(r + 14), s16(r + 16), s16(r + 18), s16(r + 20));
    m_device.commitClipping();
    MfGdiDeviceContext& current = m_device.Context();
    std::unique_ptr<MfGdiDeviceContext> own;
    if ((current.m_font && current.m_font->Escapement() != 0) || rectangle.clipped)
    {
        own.reset(current.clone());
        applyRectangle(m_device.Driver(), *own, rectangle);
        if (spacing.present())
            unclipTurned(m_device.Driver(), *own);
        else
            rotate(m_device.Driver(), *own, x, y);
    }
    else
        applyRectangle(m_device.Driver(), current, rectangle);
    MfGdiDeviceContext& dc = own ? *own : current;
    if (spacing.present())
    {
        placeGlyphs(m_device.Driver(), dc, x, y, text, spacing);
        return;
    }
    MfGdiParagraphRun::enVerticalAlignment vertical;
    const CsRect<int32_t> box = lineBox(dc, text.m_ulCount, x, y, vertical);
    flow(m_device.Driver(), dc, text, box, vertical);
}

void MfEmfPlayer::playSetTextAlign(unsigned long size, const unsigned char* r)
{
    need(size, 12);
    setTextAlign(m_device, u32(r + 8) & 0xFFFF);
}

void MfEmfPlayer::playExtCreateFontIndirectW(unsigned long size, const unsigned char* r)
{
    // The logical font alone (104 bytes) is a whole record too; the full
    // name, style and the fields after them are read where present.
    need(size, 104);
    const FontFields f = checkFont(r[35], r[36], r[38], r[39]);
    auto text = [&](uint32_t at, uint32_t max) {
        return size >= at + 2 * uint64_t(max) ? name(r + at, max, true, false) : CsString();
    };
    auto value = [&](uint32_t at) { return size >= at + 4 ? u32(r + at) : 0u; };
    m_device.CreateFontIndirectW(s32(r + 12), s32(r + 16), s32(r + 20), s32(r + 24), s32(r + 28), r[32] != 0,
                                 r[33] != 0, r[34] != 0, f.charSet, f.outPrecision, r[37], f.quality, f.pitch,
                                 f.family, name(r + 40, 31, true, true), text(104, 63), text(232, 31), value(296),
                                 value(300), value(304), value(308), value(312), value(316), u32(r + 8));
}

void MfWmfPlayer::playSetTextAlign(unsigned long size, const unsigned char* r)
{
    need(size, 8);
    setTextAlign(m_device, u16(r + 6));
}

void MfWmfPlayer::playCreateFontIndirect(unsigned long size, const unsigned char* r)
{
    need(size, 24);
    const FontFields f = checkFont(r[19], r[20], r[22], r[23]);
    const uint32_t nameBytes = size - 24 < 32 ? uint32_t(size - 24) : 32;
    m_device.CreateFontIndirect(s16(r + 6), s16(r + 8), s16(r + 10), s16(r + 12), int32_t(u16(r + 14)), r[16] != 0,
                                r[17] != 0, r[18] != 0, f.charSet, f.outPrecision, r[21], f.quality, f.pitch,
                                f.family, name(r + 24, nameBytes, false, true));
}
