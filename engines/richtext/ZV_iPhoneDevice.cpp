#include "engines/richtext/ZV_iPhoneDevice.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engines/richtext/RenderPicture.h"
#include "engines/richtext/ZV_BorderSet.h"
#include "engines/richtext/ZV_Bullet.h"
#include "engines/richtext/ZV_Formats.h"
#include "engines/richtext/ZV_RichTextLeafRectangle.h"
#include "engines/richtext/ZV_iPhoneBitmap.h"
#include "engines/richtext/ZV_iPhoneFont.h"
#include "engines/richtext/ZV_iPhoneFontFactory.h"
#include "engines/richtext/ZV_iTwipsPixelsMapper.h"
#include "engines/richtext/iPhoneCursor.h"
#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgFont.h"
#include "platform/graphics/PgImage.h"

namespace ORX {
namespace RTEngine {

namespace {

pg::Rgba rgba(const ZV_Color& c)
{
    pg::Rgba out;
    out.r = c.red / 255.0;
    out.g = c.green / 255.0;
    out.b = c.blue / 255.0;
    out.a = c.alpha / 255.0;
    return out;
}

ZV_Color tinted(const ZV_Color& c, bool selected)
{
    if (!selected)
        return c;
    return ZV_Color(ZV_iPhoneDevice::tint(c.red, 0), ZV_iPhoneDevice::tint(c.green, 1),
                    ZV_iPhoneDevice::tint(c.blue, 2), c.alpha);
}

pg::Rect rectOf(const Rectangle<kViewSpace>& r)
{
    pg::Rect out;
    out.x = r.left;
    out.y = r.top;
    out.w = r.Width();
    out.h = r.Height();
    return out;
}

} // namespace

const ZV_Color ZV_iPhoneDevice::kSelectionShade(15, 87, 255, 64);

uint8_t ZV_iPhoneDevice::tint(uint8_t channel, int index)
{
    static const double k[3] = {15.0 * 64.0 / (255.0 * 255.0), 87.0 * 64.0 / (255.0 * 255.0), 64.0 / 255.0};
    const double v = (k[index] + channel / 255.0 * 191.0 / 255.0) * 255.0;
    return static_cast<uint8_t>(std::max(0.0, std::min(255.0, std::trunc(v))));
}

int ZV_iPhoneDevice::UnderlineThickness(uint32_t twips, bool bold)
{
    const uint32_t points = twips / 20;
    return static_cast<int>(points > 27 ? (points - 11) / 17 + 1 : 1) + (bold ? 1 : 0);
}

ZV_iPhoneDevice::ZV_iPhoneDevice(pg::Context* context, iPhoneCursor* cursor,
                                 const ORX::Smart_ptr<ZV_iPhoneFontFactory>& fonts)
    : m_context(context), m_cursor(cursor), m_fonts(fonts)
{
}

ZV_iPhoneDevice::~ZV_iPhoneDevice() {}

void ZV_iPhoneDevice::begin()
{
    m_context->save();
    m_context->translateCTM(0, m_context->height());
    m_context->scaleCTM(1, -1);
}

void ZV_iPhoneDevice::end()
{
    m_context->restore();
}

void ZV_iPhoneDevice::fill(const Rectangle<kViewSpace>& rect, const ZV_Color& color, bool selected)
{
    if (!m_context)
        return;
    begin();
    m_context->setFillColor(rgba(tinted(color, selected)));
    m_context->fillRect(rectOf(rect));
    end();
}

int ZV_iPhoneDevice::DrawText(const unsigned short* text, unsigned length, bool rightToLeft, const ZV_CharFormat& format,
                              int left, int right, int baseline, int bottom, int, bool, bool selected, bool)
{
    if (!m_context || !m_fonts || !text || length == 0)
        return 0;
    ORX::Smart_ptr<ZV_iPhoneFont> font = m_fonts->getiPhoneFont(format.fontSpec);
    if (!font || !font->platformFont())
        return 0;
    const pg::Font& platform = *font->platformFont();
    // Letters drawn as capitals: the text as the font measured it.
    std::vector<unsigned short> capitals;
    if (format.fontSpec.style.Capitals())
    {
        capitals.assign(text, text + length);
        for (unsigned short& c : capitals)
            c = FontStyle::Capital(c);
        text = capitals.data();
    }
    if (format.checkBox != 0)
    {
        drawCheckBox(format, left, right, baseline, selected);
        return right - left;
    }
    // An inserted symbol: the character drawn for its one character.
    unsigned short symbol[ZV_CharFormat::kMarkUnits];
    if (const int n = ZV_RichTextLeafRectangle::symbolUnits(format, symbol))
    {
        text = symbol;
        length = static_cast<unsigned>(n);
    }
    const int top = baseline - font->Ascent();
    const double width = platform.measure(text, length);
    // A right-to-left piece is given by its right end, where its first
    // character stands (its leaf is laid out from the right): it is drawn,
    // highlighted and underlined to the left of that end.
    if (rightToLeft)
    {
        right = left;
        left -= static_cast<int>(std::lround(width));
    }
    const ZV_FontIndependentSpec& look = format.appearance;
    pg::pushContext(m_context);
    begin();
    if (selected || look.highlighted == 1)
    {
        m_context->setFillColor(rgba(tinted(look.highlighted == 1 ? look.highlightColor : ZV_Color(255, 255, 255),
                                            selected)));
        pg::Rect box;
        box.x = left;
        box.y = top;
        box.w = width;
        box.h = font->LineHeight();
        m_context->fillRect(box);
    }
    // The layout keeps ascents to the twip, so the baseline it gives is
    // where the glyphs sit (not the line top plus the unrounded ascender).
    m_context->drawText(platform, text, length, left, baseline, rgba(tinted(look.textColor, selected)));
    if (look.underline == ZV_FontIndependentSpec::kLineSingle)
    {
        const int thickness = UnderlineThickness(format.fontSpec.size, format.fontSpec.style.StrokeWeight() == 1);
        const int f = baseline;
        const int y = f + (bottom - f) / 2;
        m_context->setStrokeColor(rgba(look.textColor));
        m_context->setLineWidth(thickness);
        m_context->setLineCap(pg::LineCap::Square);
        m_context->setShouldAntialias(false);
        m_context->beginPath();
        m_context->moveTo(left, y);
        m_context->lineTo(right, y);
        m_context->strokePath();
    }
    end();
    pg::popContext();
    return static_cast<int>(width);
}

void ZV_iPhoneDevice::drawCheckBox(const ZV_CharFormat& format, int left, int right, int baseline, bool selected)
{
    // A square 1.15 times the font's size, reaching a tenth of its side
    // below the baseline, centred across the room; a cross inside when
    // checked (LibreOffice's box glyph).
    const int room = std::max(1, right - left);
    const int em = m_fonts && m_fonts->mapper()
                       ? m_fonts->mapper()->VerticalTwipsToPixels(static_cast<int>(format.fontSpec.size), false)
                       : room;
    const int side = std::max(3, std::min(room, static_cast<int>(std::lround(em * 1.15))));
    const double x = std::floor(left + (room - side) / 2.0) + 0.5;
    const double y = std::floor(baseline + side / 10.0 - side) + 0.5;
    pg::pushContext(m_context);
    begin();
    m_context->setStrokeColor(rgba(tinted(format.appearance.textColor, selected)));
    m_context->setLineWidth(1);
    m_context->setShouldAntialias(false);
    pg::Rect box;
    box.x = x;
    box.y = y;
    box.w = side - 1;
    box.h = side - 1;
    m_context->strokeRect(box);
    if (format.checkBox == 2)
    {
        m_context->beginPath();
        m_context->moveTo(x, y);
        m_context->lineTo(x + side - 1, y + side - 1);
        m_context->moveTo(x + side - 1, y);
        m_context->lineTo(x, y + side - 1);
        m_context->strokePath();
    }
    end();
    pg::popContext();
}

void ZV_iPhoneDevice::DrawTab(bool rightToLeft, const ZV_CharFormat& format, int left, int width, int baseline,
                              int bottom, int height, bool selected)
{
    static const unsigned short spaces[4] = {0x20, 0x20, 0x20, 0x20};
    DrawText(spaces, 4, rightToLeft, format, left, left + width, baseline, bottom, height, false, selected, false);
}

void ZV_iPhoneDevice::DrawTabLeader(int leader, const ZV_CharFormat& format, int left, int width, int baseline,
                                    int bottom)
{
    if (!m_context || width <= 0 || leader <= 0 || leader > 5)
        return;
    if (leader == 3 || leader == 4)
    {
        // A line where an underline of the tab's text would lie; the heavy
        // one twice as thick.
        const int thickness = UnderlineThickness(format.fontSpec.size, format.fontSpec.style.StrokeWeight() == 1) *
                              (leader == 4 ? 2 : 1);
        const int y = baseline + (bottom - baseline) / 2;
        pg::pushContext(m_context);
        begin();
        m_context->setStrokeColor(rgba(format.appearance.textColor));
        m_context->setLineWidth(thickness);
        m_context->setLineCap(pg::LineCap::Butt);
        m_context->setShouldAntialias(false);
        m_context->beginPath();
        m_context->moveTo(left, y);
        m_context->lineTo(left + width, y);
        m_context->strokePath();
        end();
        pg::popContext();
        return;
    }
    // Dots, hyphens or middle dots: as many as fit, ending at the stop.
    if (!m_fonts)
        return;
    ORX::Smart_ptr<ZV_iPhoneFont> font = m_fonts->getiPhoneFont(format.fontSpec);
    if (!font || !font->platformFont())
        return;
    const unsigned short mark = leader == 1 ? 0x2E : leader == 2 ? 0x2D : 0xB7;
    const double each = font->platformFont()->measure(&mark, 1);
    if (each < 1)
        return;
    const unsigned count = static_cast<unsigned>(std::min(4096.0, std::floor(width / each)));
    if (count == 0)
        return;
    const std::vector<unsigned short> marks(count, mark);
    pg::pushContext(m_context);
    begin();
    m_context->drawText(*font->platformFont(), marks.data(), count,
                        static_cast<int>(left + width - each * count), baseline, rgba(format.appearance.textColor));
    end();
    pg::popContext();
}

void ZV_iPhoneDevice::DisplayCursor(int x, int y, unsigned height)
{
    if (m_cursor)
        m_cursor->Show(x, y, height);
}

void ZV_iPhoneDevice::CancelCursor()
{
    if (m_cursor)
        m_cursor->Hide();
}

void ZV_iPhoneDevice::DrawBullet(const ZV_Bullet& bullet, const Point<kViewSpace>& point)
{
    if (!m_context || !m_fonts || bullet.text.m_ulCount == 0)
        return;
    ORX::Smart_ptr<ZV_iPhoneFont> font = m_fonts->getiPhoneFont(bullet.fontSpec);
    if (!font || !font->platformFont())
        return;
    pg::pushContext(m_context);
    begin();
    m_context->drawText(*font->platformFont(), bullet.text.m_pBuffer, bullet.text.m_ulCount, point.x, point.y,
                        rgba(bullet.color));
    end();
    pg::popContext();
}

namespace {

// The dashes of a border's Word line style, in twips (on, off, ...; none:
// solid). The dashes keep their
// length whatever the line's width, as LibreOffice draws them; a style not
// listed is drawn as one solid line.
std::vector<double> borderDashes(int32_t style)
{
    switch (style)
    {
    case 6: // dotted
        return {10, 20};
    case 7: // dashed
        return {160, 50};
    case 8: // dot dash
        return {160, 50, 50, 50};
    case 9: // dot dot dash
        return {160, 50, 50, 50, 50, 50};
    case 22: // dash, small gap
        return {60, 20};
    default: // solid: single, thick, double, triple and the rest
        return {};
    }
}

// The colour with its lightness (of hue, saturation and lightness) moved
// by delta (of 255), hue and saturation kept; false when that falls below
// black: LibreOffice draws no such shade.
bool shifted(const ZV_Color& c, int delta, ZV_Color& out)
{
    const double r = c.red / 255.0, g = c.green / 255.0, b = c.blue / 255.0;
    const double high = std::max(r, std::max(g, b)), low = std::min(r, std::min(g, b));
    const double lightness = (high + low) / 2, target = lightness + delta / 255.0;
    if (target < 0)
        return false;
    const double l = std::min(1.0, target);
    const double chroma = high - low;
    const double saturation = chroma <= 0 ? 0 : chroma / (1 - std::fabs(2 * lightness - 1));
    // The hue as a fraction of the colour circle's six sectors.
    double hue = 0;
    if (chroma > 0)
        hue = high == r ? std::fmod((g - b) / chroma + 6, 6.0) : high == g ? (b - r) / chroma + 2 : (r - g) / chroma + 4;
    const double c2 = (1 - std::fabs(2 * l - 1)) * saturation;
    const double x = c2 * (1 - std::fabs(std::fmod(hue, 2.0) - 1));
    const double m = l - c2 / 2;
    double rgb[3] = {0, 0, 0};
    const int sector = std::min(5, static_cast<int>(hue));
    const int order[6][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}, {1, 2, 0}, {0, 2, 1}};
    const double values[3] = {c2, x, 0};
    for (int k = 0; k < 3; ++k)
        rgb[k] = values[order[sector][k]];
    auto unit = [m](double v) { return static_cast<uint8_t>(std::lround(std::min(1.0, std::max(0.0, v + m)) * 255)); };
    out = ZV_Color(unit(rgb[0]), unit(rgb[1]), unit(rgb[2]), c.alpha);
    return true;
}

} // namespace

void ZV_iPhoneDevice::DrawBorderParts(const Point<kViewSpace>& from, const Point<kViewSpace>& to,
                                      const ZV_Border& border, BorderSide side, double pixelsPerTwip, double scale)
{
    ZV_Border::Part parts[ZV_Border::kMaxParts];
    const int count = border.parts(parts);
    // Each band takes whole pixels of the target, at least one; the bands
    // lie across the edge centred on it, outermost away from what the
    // border encloses. Each line runs on past its ends by its distance out
    // from the edge (inner ones stop short by theirs), so that the sides'
    // lines meet at the corners.
    const double pixel = 1.0 / scale;
    int widths[ZV_Border::kMaxParts] = {0, 0, 0, 0, 0};
    int band = 0;
    const int lines = border.lines();
    if (lines > 1)
    {
        // Two or three lines share the band's whole pixels: each line at
        // least one, the gaps what is left (a band of 4 pixels: lines of 1,
        // a gap of 2, as LibreOffice's pages have it).
        band = std::max(count, static_cast<int>(border.thickness() * pixelsPerTwip * scale));
        const int line = std::max(1, band / count);
        const int gap = std::max(1, (band - lines * line) / (lines - 1));
        for (int k = 0; k < count; ++k)
            widths[k] = k % 2 ? gap : line;
        band = lines * line + (lines - 1) * gap;
    }
    else
        for (int k = 0; k < count; ++k)
        {
            widths[k] = std::max(1, static_cast<int>(std::lround(parts[k].width * pixelsPerTwip * scale)));
            band += widths[k];
        }
    // A black 3-D line is drawn dark grey, its lit side lighter and its
    // shaded side left out; outset and inset lines are silver: LibreOffice's
    // pages show them so.
    ZV_Color base = border.color;
    if (border.style == 24 || border.style == 25)
    {
        if (base.red == 0 && base.green == 0 && base.blue == 0)
            base = ZV_Color(42, 42, 42, base.alpha);
    }
    else if (border.style == 26 || border.style == 27)
        base = ZV_Color(192, 192, 192, base.alpha);
    const bool across = side == kBorderTop || side == kBorderBottom;
    const double outward = side == kBorderTop || side == kBorderLeft ? -1.0 : 1.0;
    Point<kViewSpace> start = from, finish = to;
    if (start.x > finish.x || start.y > finish.y)
        std::swap(start, finish);
    m_context->setLineCap(pg::LineCap::Butt);
    // From the outer edge of the band inwards.
    double out = std::floor(band / 2.0);
    for (int k = 0; k < count; ++k)
    {
        const double w = widths[k];
        const double centre = (out - w / 2) * pixel; // distance out from the edge
        out -= w;
        ZV_Color colour = base;
        if (parts[k].kind == ZV_Border::Part::kGap ||
            (parts[k].kind == ZV_Border::Part::kLighter && !shifted(base, 40, colour)) ||
            (parts[k].kind == ZV_Border::Part::kDarker && !shifted(base, -43, colour)))
            continue;
        m_context->setStrokeColor(rgba(colour));
        m_context->setLineWidth(w * pixel);
        // Past each end by the line's outer edge's distance out.
        const double reach = centre + w * pixel / 2;
        const double dx = across ? 0.0 : outward * centre;
        const double dy = across ? outward * centre : 0.0;
        const double ex = across ? reach : 0.0;
        const double ey = across ? 0.0 : reach;
        m_context->beginPath();
        m_context->moveTo(start.x + dx - ex, start.y + dy - ey);
        m_context->lineTo(finish.x + dx + ex, finish.y + dy + ey);
        m_context->strokePath();
    }
}

void ZV_iPhoneDevice::DrawBorder(const Point<kViewSpace>& from, const Point<kViewSpace>& to, const ZV_Border& border,
                                 BorderSide side)
{
    if (!m_context || border.style == 0)
        return;
    const ZV_iTwipsPixelsMapper* mapper = m_fonts ? m_fonts->mapper().get() : nullptr;
    // A thick line is twice its width.
    const int32_t lineTwips = border.style == 2 ? border.thickness() : border.width;
    const int width = mapper ? mapper->HorizontalTwipsToPixels(lineTwips, false) : 0;
    const double pixelsPerTwip = mapper ? mapper->HorizontalTwipsToPixels(1000, false) / 1000.0 : 0.05;
    // A line thinner than a pixel (a hairline) takes one pixel: the one at
    // its edge, below a top or bottom edge and right of a side, where
    // LibreOffice's pages have it; wider lines are centred on the edge.
    const bool hairline = !mapper || static_cast<double>(lineTwips) * pixelsPerTwip < 1.0;
    const double centre = hairline ? 0.5 : 0.0;
    const int lineWidth = hairline || width <= 0 ? 1 : width;
    const std::vector<double> dashes = borderDashes(border.style);
    // Dashes run left to right and top to bottom on every side, each side
    // starting with a dash at its corner, as LibreOffice's do.
    Point<kViewSpace> start = from, finish = to;
    if (!dashes.empty() && (start.x > finish.x || start.y > finish.y))
        std::swap(start, finish);
    begin();
    // The view's pixels per pixel of the target: the print preview draws
    // the page shrunk, where every line keeps at least a pixel of the
    // target, each line of a style of more than one, dashes and their gaps
    // too.
    const pg::Affine ctm = m_context->getCTM();
    const double det = std::fabs(ctm.a * ctm.d - ctm.b * ctm.c);
    const double scale = std::isfinite(det) && det > 1e-6 ? std::sqrt(det) : 1.0;
    const double pixel = 1.0 / scale;
    m_context->setShouldAntialias(false);
    ZV_Border::Part parts[ZV_Border::kMaxParts];
    if (border.parts(parts) > 0)
    {
        DrawBorderParts(from, to, border, side, pixelsPerTwip, scale);
        end();
        return;
    }
    // At least a pixel of the target: a thinner line, undrawn between two
    // rows of pixels, fell out of the shrunk page.
    m_context->setLineWidth(std::max<double>(lineWidth, pixel));
    m_context->setStrokeColor(rgba(border.color));
    if (dashes.empty())
        m_context->setLineCap(pg::LineCap::Square);
    else
    {
        // A dash takes at least a pixel (a dot of a dotted line is shorter
        // at 72 dpi), its gap what is left of the pair's length, at least
        // half a pixel: LibreOffice's pages show the dots so.
        std::vector<double> lengths;
        for (size_t k = 0; k + 1 < dashes.size(); k += 2)
        {
            const double on = dashes[k] * pixelsPerTwip;
            const double off = dashes[k + 1] * pixelsPerTwip;
            const double drawn = std::max(on, pixel);
            lengths.push_back(drawn);
            lengths.push_back(std::max(on + off - drawn, pixel / 2));
        }
        m_context->setLineCap(pg::LineCap::Butt);
        m_context->setLineDash(0, lengths);
    }
    m_context->beginPath();
    m_context->moveTo(start.x + centre, start.y + centre);
    m_context->lineTo(finish.x + centre, finish.y + centre);
    m_context->strokePath();
    if (!dashes.empty())
        m_context->setLineDash(0, {});
    end();
}

void ZV_iPhoneDevice::EraseBox(const Rectangle<kViewSpace>& rect)
{
    DrawShade(rect, ZV_Color(255, 255, 255, 255));
}

ZV_FontFactory* ZV_iPhoneDevice::getFontFactory()
{
    return m_fonts.get();
}

void ZV_iPhoneDevice::DrawShade(const Rectangle<kViewSpace>& rect, const ZV_Color& color)
{
    fill(rect, color, false);
}

void ZV_iPhoneDevice::DrawPageSheet(const Rectangle<kViewSpace>& rect, const ZV_Color& color)
{
    if (!m_context)
        return;
    // The shadow: grey at offset (5, 5), blurred over 7 pixels (layers of a
    // faint grey, each a pixel wider).
    begin();
    for (int k = 7; k >= 0; --k)
    {
        pg::Rgba grey;
        grey.r = grey.g = grey.b = 0.5;
        grey.a = 0.14;
        m_context->setFillColor(grey);
        pg::Rect r = rectOf(rect.shift(5, 5));
        r.x -= k / 2.0;
        r.y -= k / 2.0;
        r.w += k;
        r.h += k;
        m_context->fillRect(r);
    }
    m_context->setFillColor(rgba(color));
    m_context->fillRect(rectOf(rect));
    end();
}

ZV_iDeviceBitmap* ZV_iPhoneDevice::makeDeviceBitmap(const Rectangle<kViewSpace>& target,
                                                    const Rectangle<kViewSpace>& crop, ZV_PictureBase& picture)
{
    if (target.Width() <= 0 || target.Height() <= 0 || crop.Width() <= 0 || crop.Height() <= 0)
        return nullptr;
    std::unique_ptr<MfiPhoneGdiDeviceDriver> driver(
        MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(target.Width(), target.Height())));
    if (!driver || !driver->GetContext())
        return nullptr;
    {
        MfGdiDeviceContext dc;
        dc.Init(*driver);
        // The driver's y axis points up: the view turns it down.
        dc.m_transform.SetViewTransform(CsMatrix2D<double>(1, 0, 0, -1, 0, target.Height()));
        RenderPicture(&picture, *driver, dc, target, crop);
        driver->Done(dc);
    }
    pg::ImageRef image = driver->GetContext()->snapshot();
    if (!image)
        return nullptr;
    // The driver's bitmap may be a pixel larger than asked: the bitmap keeps
    // the target's size, cut from the top-left.
    const int w = target.Width();
    const int h = target.Height();
    if (image->width() != w || image->height() != h)
    {
        std::unique_ptr<pg::Context> exact = pg::Context::createBitmap(w, h);
        if (!exact)
            return nullptr;
        pg::Rect r;
        r.x = 0;
        r.y = h - image->height();
        r.w = image->width();
        r.h = image->height();
        exact->drawImage(r, image.get());
        image = exact->snapshot();
        if (!image)
            return nullptr;
    }
    return new ZV_iPhoneBitmap(image);
}

void ZV_iPhoneDevice::DrawDeviceBitmap(ZV_iDeviceBitmap& bitmap, const Point<kViewSpace>& point, bool selected)
{
    const ZV_iPhoneBitmap* own = dynamic_cast<const ZV_iPhoneBitmap*>(&bitmap);
    if (!m_context || !own)
        return;
    const Rectangle<kViewSpace> r(point, bitmap.getWidthInPixels(), bitmap.getHeightInPixels());
    begin();
    // Upright with y pointing down: the image's first row at the top.
    m_context->save();
    m_context->translateCTM(0, r.top + r.bottom);
    m_context->scaleCTM(1, -1);
    m_context->drawImage(rectOf(r), own->image());
    m_context->restore();
    end();
    if (selected)
        fill(r, kSelectionShade, false);
}

void ZV_iPhoneDevice::BeginClip(const Rectangle<kViewSpace>& rect)
{
    if (!m_context)
        return;
    // The clip stays until EndClip's restore; the flip is undone at once,
    // so the drawing between sees the transform it saw before.
    begin();
    m_context->clipToRect(rectOf(rect));
    m_context->scaleCTM(1, -1);
    m_context->translateCTM(0, -m_context->height());
    ++m_clips;
}

void ZV_iPhoneDevice::EndClip()
{
    if (!m_context || m_clips == 0)
        return;
    --m_clips;
    end();
}

void ZV_iPhoneDevice::BeginTurn(const Point<kViewSpace>& centre, int quarters)
{
    if (!m_context || !m_context->cairo())
        return;
    // Turned in the view's space (y downwards, so a positive angle turns
    // clockwise); the flip is undone at once, as for a clip.
    begin();
    cairo_t* cr = m_context->cairo();
    cairo_translate(cr, centre.x, centre.y);
    cairo_rotate(cr, ((quarters % 4 + 4) % 4) * 3.14159265358979323846 / 2);
    cairo_translate(cr, -centre.x, -centre.y);
    m_context->scaleCTM(1, -1);
    m_context->translateCTM(0, -m_context->height());
    ++m_turns;
}

void ZV_iPhoneDevice::EndTurn()
{
    if (!m_context || m_turns == 0)
        return;
    --m_turns;
    end();
}

Rectangle<kViewSpace> ZV_iPhoneDevice::getClipRect()
{
    if (!m_context || !m_context->cairo())
        return Rectangle<kViewSpace>();
    begin();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(m_context->cairo(), &x1, &y1, &x2, &y2);
    end();
    return Rectangle<kViewSpace>(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
                                 static_cast<int>(y2));
}

} // namespace RTEngine
} // namespace ORX
