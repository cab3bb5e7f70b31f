// Shapes, lines and their pen and fill attributes of the PICT reader.
#include "formats/metafile/pict/PictReader.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "formats/metafile/MfGdiPalette.h"
#include "foundation/base/CsException.h"
#include "foundation/geometry/CsMatrix2D.h"

namespace {

// QuickDraw's pen is a rectangle: the corners it draws are square (a
// mitred join).
const uint32_t kSquarePen = 0x2000;

// Modes 0 to 15 are looked up, 32 to 39 share the value 11, and anything else, negative numbers
// included, falls back to 13. Mode 2 gives 7, mode 35 gives 11 and mode 50 gives 13.
int32_t ropOfPenMode(int32_t mode)
{
    static const int32_t kModes[16] = {13, 15, 7, 12, 4, 3, 10, 15, 13, 13, 7, 11, 4, 2, 10, 13};
    if (mode >= 0 && mode < 16)
        return kModes[mode];
    return mode >= 32 && mode <= 39 ? 11 : 13;
}

// Counts the set bits of the 8 pattern bytes, so the result lies between 0 and 64. b &= b - 1
// clears the lowest set bit, which makes the inner loop run once per set bit: 4 times for 0xAA.
int32_t bitsSet(const unsigned char* pattern)
{
    int32_t n = 0;
    for (int i = 0; i < 8; ++i)
        for (unsigned b = pattern[i]; b; b &= b - 1)
            ++n;
    return n;
}

// Weighted mean with n parts of 64 from a and the rest from b. At n = 32, components of 200 and
// 100 give 150; n = 64 gives exactly a and n = 0 exactly b. n must stay within 0 to 64, as the
// result of bitsSet does.
CsColour mix(int32_t n, const CsColour& a, const CsColour& b)
{
    CsColour c(0u);
    c.red = static_cast<uint16_t>((n * a.red + (64 - n) * b.red) / 64);
    c.green = static_cast<uint16_t>((n * a.green + (64 - n) * b.green) / 64);
    c.blue = static_cast<uint16_t>((n * a.blue + (64 - n) * b.blue) / 64);
    return c;
}

} // namespace

// An unknown constant becomes a mid grey instead of an error, so the picture goes on.
uint32_t PictReader::QuickDrawColour(int32_t constant)
{
    switch (constant)
    {
    case 30: return 0xFFFFFF;
    case 33: return 0x000000;
    case 69: return 0xFFFF00;
    case 137: return 0xFF00FF;
    case 205: return 0xFF0000;
    case 273: return 0x00FFFF;
    case 341: return 0x00FF00;
    case 409: return 0x0000FF;
    default: return 0x777777;
    }
}

// All bits clear or all bits set means one flat colour, for which SetBrush needs no bitmap.
bool PictReader::IsPatternSolid(const unsigned char* pattern)
{
    bool zero = true, full = true;
    for (int i = 0; i < 8; ++i)
    {
        zero = zero && pattern[i] == 0x00;
        full = full && pattern[i] == 0xFF;
    }
    return zero || full;
}

// Stands in for a pattern with one average colour: set bits count as foreground, clear bits as
// background. A half-filled pattern gives the colour midway between the two.
void PictReader::GetPatternColour(const unsigned char* pattern, CsColour& colour) const
{
    colour = mix(bitsSet(pattern), m_foreColour, m_backColour);
}

// The same average with the colours in swapped roles, so the initial back pattern, all bits set,
// yields the plain background colour.
void PictReader::GetBkPatternColour(const unsigned char* pattern, CsColour& colour) const
{
    colour = mix(bitsSet(pattern), m_backColour, m_foreColour);
}

// Lines and frames are stroked in one flat colour. A colour that came with the pen pattern wins;
// otherwise the pattern is averaged, since the pen is created from a colour and not from a bitmap.
CsColour PictReader::penColour() const
{
    if (m_patternColourSet[1])
        return m_patternColour[1];
    CsColour c;
    GetPatternColour(m_patterns[1], c);
    return c;
}

// Replaces the translation of the world matrix and keeps its other terms. The offset is set, not
// added, so repeated calls do not pile up and 0, 0 removes an earlier shift.
void PictReader::setWorldTranslation(double x, double y)
{
    CsMatrix2D<double> m = m_dc.m_transform.m_world;
    m.m02 = x;
    m.m12 = y;
    m_dc.m_transform.SetWorldTransform(m);
}

// Sets brush, pen, raster operation and translation for one verb, and has to run before the driver
// call that draws the shape. The translation is written for each verb because the half-pen shift
// of a frame or line would otherwise carry over to the next filled shape.
void PictReader::SetFillAtributes(int32_t verb)
{
    m_dc.m_polyFillMode = MfGdiDeviceContext::WINDING;
    // QuickDraw's pen hangs below and to the right of its path, while the stroke here is centred
    // on it, so the path moves by half a pen. With a pen of 4 by 4, a frame from 0 to 100 is first
    // shortened to 96 by its handler, then shifted by 2; the stroke around 2 and 98 covers 0 to
    // 100 exactly.
    if (verb == 0)
        setWorldTranslation(m_penWidth / 2.0, m_penHeight / 2.0);
    else
        setWorldTranslation(0, 0);
    switch (verb)
    {
    case 0:
        // A frame leaves its inside untouched, hence the null brush.
        m_dc.TakeBrush(m_driver.CreateNullBrush());
        m_dc.TakePen(m_driver.CreatePen(kSquarePen, (m_penWidth + m_penHeight) / 2, penColour(), ChVector<double>()));
        m_dc.m_rop2 = 13;
        break;
    case 1:
        SetBrush(m_patternColourSet[1], m_patternColour[1], m_patterns[1]);
        break;
    case 2:
        // Erasing uses the back pattern. A solid one is resolved with the swapped colours of
        // GetBkPatternColour, so all bits set erases to the background colour; going through
        // SetBrush would give the foreground colour instead.
        if (m_patternColourSet[0])
            m_dc.TakeBrush(m_driver.CreateSolidBrush(m_patternColour[0]));
        else if (IsPatternSolid(m_patterns[0]))
        {
            CsColour c;
            GetBkPatternColour(m_patterns[0], c);
            m_dc.TakeBrush(m_driver.CreateSolidBrush(c));
        }
        else
            SetBrush(m_patternColourSet[0], m_patternColour[0], m_patterns[0]);
        if (m_penWidth == 0 && m_penHeight == 0)
            m_dc.TakePen(m_driver.CreatePen(5, 0, CsColour(0u), ChVector<double>()));
        break;
    case 3:
        // Inverting depends on what is already on the device, so neither the patterns nor the
        // picture's colours play a part.
        m_dc.TakeBrush(m_driver.CreateSolidBrush(CsColour(0xFFFFFFu)));
        m_dc.TakePen(m_driver.CreatePen(5, 0, CsColour(0u), ChVector<double>()));
        m_dc.m_rop2 = 7;
        break;
    default:
        SetBrush(m_patternColourSet[2], m_patternColour[2], m_patterns[2]);
        break;
    }
}

// Picks the simplest brush that fits: a given colour first, then one colour for a solid pattern,
// and a texture brush as the last resort.
void PictReader::SetBrush(bool colourSet, const CsColour& colour, const unsigned char* pattern)
{
    bool texture = false;
    if (colourSet)
        m_dc.TakeBrush(m_driver.CreateSolidBrush(colour));
    else if (IsPatternSolid(pattern))
    {
        CsColour c;
        GetPatternColour(pattern, c);
        m_dc.TakeBrush(m_driver.CreateSolidBrush(c));
    }
    else
    {
        // An 8 x 8 bitmap of the pattern bytes (rows padded to two bytes),
        // or of the pixel pattern when one came with a colour table.
        const bool pixels = !m_patternTable.empty() && !m_patternPixels.empty();
        const int32_t bpp = pixels ? std::max<int32_t>(m_patternPixelSize, 1) : 1;
        // A row of 8 pixels takes bpp bytes, rounded up to an even number, and there are 8 rows:
        // 16 bytes at 1 bit per pixel, 64 at 8 bits. Pixel data shorter than this leaves zeros at
        // the end, and longer data is cut.
        const uint32_t length = static_cast<uint32_t>(((bpp + 1) & ~1) * 8);
        std::vector<unsigned char> bytes(length, 0);
        if (pixels)
            std::copy(m_patternPixels.begin(), m_patternPixels.begin() + std::min<size_t>(length, m_patternPixels.size()),
                      bytes.begin());
        else
            for (int i = 0; i < 8 && 2 * i < int(length); ++i)
                bytes[2 * i] = pattern[i];
        MfGdiPalette palette;
        if (pixels)
        {
            ChVector<CsColour> colours;
            for (uint32_t c : m_patternTable)
                colours.push_back(CsColour(c));
            palette.SetPaletteEntries(0, colours);
        }
        std::unique_ptr<MfGdiRasterBitmap> bitmap(
            m_driver.CreateDDBitmap(8, 8, 1, bpp, bytes.data(), length, palette, MfGdiRasterBitmap::Orientation()));
        // In GDI the clear bits of a monochrome bitmap take the text colour and the set bits the
        // background colour. Crossing the two colours here makes set pattern bits come out in the
        // foreground colour. Both go into the context before the texture brush is created from it.
        m_dc.m_textColour = m_backColour;
        m_dc.m_bkColour = m_foreColour;
        // Without a bitmap no new brush is taken, and texture stays false for the choice of the
        // raster operation below.
        if (bitmap)
        {
            m_dc.TakeBrush(m_driver.CreateTextureBrush(m_dc, *bitmap, true));
            texture = true;
        }
    }
    m_dc.TakePen(m_driver.CreatePen(5, 0, CsColour(0u), ChVector<double>()));
    // Pen mode 9 matters for a textured brush alone; solid brushes get 13 whatever the mode.
    m_dc.m_rop2 = texture && m_penMode == 9 ? 10 : 13;
}

// Strokes lines like frames, with the half-pen shift and the mean of pen width and height, but
// lets the pen mode choose the raster operation. A pen of 3 by 2 becomes a stroke of 2, as the
// division drops the fraction.
void PictReader::SetLineAttributes()
{
    setWorldTranslation(m_penWidth / 2.0, m_penHeight / 2.0);
    m_dc.TakePen(m_driver.CreatePen(kSquarePen, (m_penWidth + m_penHeight) / 2, penColour(), ChVector<double>()));
    m_dc.m_rop2 = ropOfPenMode(m_penMode);
}

CsRect<int16_t> PictReader::readRect()
{
    // The data runs top, left, bottom, right, while CsRect wants left first. Reading into separate
    // declarators fixes the order of the four calls.
    const int16_t top = GetShort(), left = GetShort(), bottom = GetShort(), right = GetShort();
    return CsRect<int16_t>(left, top, right, bottom);
}

bool PictReader::clipSet() const
{
    // HandlePctClipMain stores four zeros for no clip. A clip counts when each axis has at least
    // one edge that is not 0, so (0, 0, 200, 100) is a clip.
    return (m_clip[0] != 0 || m_clip[2] != 0) && (m_clip[1] != 0 || m_clip[3] != 0);
}

bool PictReader::outsideClip(const CsRect<double>& r) const
{
    // The comparisons are strict, so a shape that just touches the clip's edge is still drawn.
    // Without a clip nothing is outside.
    return clipSet() && (r[0] > m_clip[2] || r[2] < m_clip[0] || r[1] > m_clip[3] || r[3] < m_clip[1]);
}

void PictReader::HandlePctRect(int16_t op)
{
    const uint16_t u = static_cast<uint16_t>(op);
    // The "same" forms lie 8 above the plain ones, so 0x31 and 0x39 both give verb 1.
    const int32_t verb = (u & 0x0F) % 8;
    SetFillAtributes(verb);
    CsRect<double> r;
    if (u < 0x38)
    {
        const CsRect<int16_t> read = readRect();
        r = CsRect<double>(read[0], read[1], read[2], read[3]);
        // Stored ahead of the early returns, so that a later "same" opcode finds this rectangle
        // even if nothing was drawn for it.
        m_lastRect = r;
        if (m_penMode == 23 || (verb == 0 && m_penWidth == 0 && m_penHeight == 0))
            return;
        if (verb == 0)
        {
            // The frame is drawn inside the rectangle, so the pen's size comes off right and
            // bottom. Rectangles no larger than two pens keep their size: with a pen of 3, a width
            // of 10 becomes 7 and a width of 5 stays 5.
            if (r[2] - r[0] > 2.0 * m_penWidth)
                r[2] -= m_penWidth;
            if (r[3] - r[1] > 2.0 * m_penHeight)
                r[3] -= m_penHeight;
        }
        // Edges crossing the clip (or the view box) are moved onto it.
        CsRect<double> bound(m_viewBox[0], m_viewBox[1], m_viewBox[2], m_viewBox[3]);
        if (clipSet())
        {
            if (outsideClip(r))
                return;
            bound = CsRect<double>(m_clip[0], m_clip[1], m_clip[2], m_clip[3]);
        }
        // With a clip of (0, 0, 200, 100), a rectangle (-50, 10, 300, 90) becomes (0, 10, 200,
        // 90).
        r[0] = std::max(r[0], bound[0]);
        r[1] = std::max(r[1], bound[1]);
        r[2] = std::min(r[2], bound[2]);
        r[3] = std::min(r[3], bound[3]);
        m_lastRect = r;
    }
    else
    {
        r = m_lastRect;
        if (r[2] - r[0] > 2.0 * m_penWidth)
            r[2] -= m_penWidth;
        if (r[3] - r[1] > 2.0 * m_penHeight)
            r[3] -= m_penHeight;
        if (outsideClip(r))
            return;
    }
    m_driver.Rectangle(m_dc, int32_t(r[0]), int32_t(r[1]), int32_t(r[2]), int32_t(r[3]));
}

void PictReader::HandlePctRRect(int16_t op)
{
    const uint16_t u = static_cast<uint16_t>(op);
    const int32_t verb = (u & 0x0F) % 8;
    SetFillAtributes(verb);
    CsRect<double> r = m_lastRect;
    if (u < 0x48)
    {
        const CsRect<int16_t> read = readRect();
        r = CsRect<double>(read[0], read[1], read[2], read[3]);
        // Kept at full size, before the pen is taken off below.
        m_lastRect = r;
        if (verb == 0)
        {
            if (r[2] - r[0] > 2.0 * m_penWidth)
                r[2] -= m_penWidth;
            if (r[3] - r[1] > 2.0 * m_penHeight)
                r[3] -= m_penHeight;
        }
    }
    // The picture gives the full width and height of the corner ovals, and the driver gets half of
    // each: 16 by 12 is passed on as 8 and 6.
    m_driver.RoundRect(m_dc, int32_t(r[0]), int32_t(r[1]), int32_t(r[2]), int32_t(r[3]), m_ovalWidth / 2,
                       m_ovalHeight / 2);
}

void PictReader::HandlePctOval(int16_t op)
{
    const uint16_t u = static_cast<uint16_t>(op);
    const int32_t verb = (u & 0x0F) % 8;
    if (u >= 0x58)
    {
        if (m_empty)
            return;
        SetFillAtributes(verb);
        const CsRect<double>& r = m_lastRect;
        m_driver.ellipse(m_dc, int32_t(r[0]), int32_t(r[1]), int32_t(r[2]), int32_t(r[3]));
        return;
    }
    SetFillAtributes(verb);
    // Read before the test of m_empty, because the next opcode follows these 8 bytes whether or
    // not the oval is drawn.
    const CsRect<int16_t> read = readRect();
    CsRect<double> r(read[0], read[1], read[2], read[3]);
    m_lastRect = r;
    if (m_empty || outsideClip(r))
        return;
    if (verb == 0)
    {
        if (r[2] - r[0] > 2.0 * m_penWidth)
            r[2] -= m_penWidth;
        if (r[3] - r[1] > 2.0 * m_penHeight)
            r[3] -= m_penHeight;
    }
    m_driver.ellipse(m_dc, int32_t(r[0]), int32_t(r[1]), int32_t(r[2]), int32_t(r[3]));
}

void PictReader::HandlePctArc(int16_t op)
{
    const uint16_t u = static_cast<uint16_t>(op);
    const int32_t verb = (u & 0x0F) % 8;
    SetFillAtributes(verb);
    CsRect<double> r = m_lastRect;
    if (u < 0x68)
    {
        const CsRect<int16_t> read = readRect();
        r = CsRect<double>(read[0], read[1], read[2], read[3]);
        m_lastRect = r;
    }
    // QuickDraw angles: degrees clockwise from 12 o'clock; an empty arc draws nothing.
    const int32_t start = GetShort() % 360, extent = GetShort() % 360;
    // The angles have been read by now, so the stream is in step for the next opcode.
    if (extent == 0)
        return;
    const double s = start * M_PI / 180, a = extent * M_PI / 180;
    // Subtracting a quarter turn moves the zero angle from 3 o'clock, where cos and sin have it,
    // to 12 o'clock; as y grows downwards, rising angles run clockwise. A negative extent swaps
    // the ends, so from to to is clockwise either way. In a rectangle from 0 to 100, start 0 and
    // extent 90 run from the top (50, 0) to the right edge (100, 50).
    const double from = (a > 0 ? s : s + a) - M_PI / 2, to = (a > 0 ? s + a : s) - M_PI / 2;
    SetFillAtributes(verb);
    const double cx = (r[0] + r[2]) / 2, cy = (r[1] + r[3]) / 2;
    const double rx = std::trunc((r[2] - r[0]) / 2), ry = std::trunc((r[3] - r[1]) / 2);
    const int32_t tx = int32_t(cx + rx * std::cos(to)), ty = int32_t(cy + ry * std::sin(to));
    const int32_t fx = int32_t(cx + rx * std::cos(from)), fy = int32_t(cy + ry * std::sin(from));
    // The clockwise end goes in before the start, since GDI arcs run counterclockwise by default.
    // Verb 0 strokes the curve alone; the other verbs fill the wedge up to the centre.
    if (verb == 0)
        m_driver.Arc(m_dc, int32_t(r[0]), int32_t(r[1]), int32_t(r[2]), int32_t(r[3]), tx, ty, fx, fy);
    else
        m_driver.Pie(m_dc, int32_t(r[0]), int32_t(r[1]), int32_t(r[2]), int32_t(r[3]), tx, ty, fx, fy);
}

// Clips against top and bottom first, then against left and right with the points already moved.
// With a clip of (0, 0, 100, 100), a line from (-100, 0) to (100, 50) now starts at (0, 25) and
// the result is 2. A line of no length returns 1 without a test.
int32_t PictReader::CheckWithClipRect()
{
    if (!clipSet() || (m_lineStart[0] == m_lineEnd[0] && m_lineStart[1] == m_lineEnd[1]))
        return 1;
    double x0 = m_lineStart[0], y0 = m_lineStart[1], x1 = m_lineEnd[0], y1 = m_lineEnd[1];
    const double l = m_clip[0], t = m_clip[1], r = m_clip[2], b = m_clip[3];
    auto inside = [&](double x, double y) { return x >= l && x <= r && y >= t && y <= b; };
    if (inside(x0, y0) && inside(x1, y1))
        return 1;
    int32_t moved = 1;
    // A point beyond an edge moves along the segment onto it.
    auto clipTo = [&](double& xa, double& ya, double xb, double yb, bool vertical, double edge) {
        // The coordinate along the edge is worked out before the other is set to the edge, because
        // the formula needs the old value. The unequal test guards the division.
        if (vertical)
        {
            if (ya != yb)
                xa = std::trunc(xa + (xb - xa) * (edge - ya) / (yb - ya));
            ya = edge;
        }
        else
        {
            if (xa != xb)
                ya = std::trunc(ya + (yb - ya) * (edge - xa) / (xb - xa));
            xa = edge;
        }
        ++moved;
    };
    // Pass 0 treats the start and pass 1 the end. The references change x0 to y1 directly, so pass
    // 1 already sees the moved start. A point moves if the other end lies on the near side of the
    // edge.
    for (int pass = 0; pass < 2; ++pass)
    {
        double& xa = pass ? x1 : x0;
        double& ya = pass ? y1 : y0;
        const double xb = pass ? x0 : x1, yb = pass ? y0 : y1;
        if (ya < t && yb >= t)
            clipTo(xa, ya, xb, yb, true, t);
        else if (ya > b && yb <= b)
            clipTo(xa, ya, xb, yb, true, b);
    }
    for (int pass = 0; pass < 2; ++pass)
    {
        double& xa = pass ? x1 : x0;
        double& ya = pass ? y1 : y0;
        const double xb = pass ? x0 : x1, yb = pass ? y0 : y1;
        if (xa < l && xb >= l)
            clipTo(xa, ya, xb, yb, false, l);
        else if (xa > r && xb <= r)
            clipTo(xa, ya, xb, yb, false, r);
    }
    // Covers lines wholly beyond one edge, which were never moved, and lines that pass a corner
    // outside the clip.
    if (!inside(x0, y0) || !inside(x1, y1))
        return 0;
    m_lineStart = CsPoint<int32_t>(int32_t(x0), int32_t(y0));
    if (m_lineEnd[0] != int32_t(x1) || m_lineEnd[1] != int32_t(y1))
        m_penLocation = CsPoint<int32_t>(int32_t(x1), int32_t(y1));
    m_lineEnd = CsPoint<int32_t>(int32_t(x1), int32_t(y1));
    return moved;
}

void PictReader::HandlePctLine(int16_t op)
{
    const uint16_t u = static_cast<uint16_t>(op);
    // 0x20 and 0x22 bring their own start; 0x21 and 0x23 go on from the pen location the previous
    // line left.
    if (u == 0x20 || u == 0x22)
    {
        const int16_t v = GetShort(), h = GetShort();
        m_penLocation = CsPoint<int32_t>(h, v);
    }
    m_lineStart = m_penLocation;
    if (u == 0x20 || u == 0x21)
    {
        SetLineAttributes();
        const int16_t v = GetShort(), h = GetShort();
        // The pen moves even if nothing is drawn, as a following 0x21 or 0x23 starts from here.
        m_penLocation = CsPoint<int32_t>(h, v);
        if (m_empty || m_penMode == 23)
            return;
        m_lineEnd = m_penLocation;
        if (CheckWithClipRect() == 0)
            return;
        m_driver.MoveTo(m_dc, m_lineStart[0], m_lineStart[1]);
        m_driver.LineTo(m_dc, m_lineEnd[0], m_lineEnd[1]);
        return;
    }
    m_driver.MoveTo(m_dc, m_penLocation[0], m_penLocation[1]);
    // The offsets are signed bytes, so FF means one to the left or one up. Short lines reach from
    // -128 to 127.
    const int8_t dh = static_cast<int8_t>(GetByte()), dv = static_cast<int8_t>(GetByte());
    if (m_empty || (dh == 0 && dv == 0))
        return;
    m_penLocation = CsPoint<int32_t>(m_penLocation[0] + dh, m_penLocation[1] + dv);
    m_lineEnd = m_penLocation;
    SetLineAttributes();
    const int32_t c = CheckWithClipRect();
    if (c == 0)
        return;
    // The driver was sent to the unclipped start above, so it must be moved again once clipping
    // has changed a point.
    if (c > 1)
        m_driver.MoveTo(m_dc, m_lineStart[0], m_lineStart[1]);
    m_driver.LineTo(m_dc, m_lineEnd[0], m_lineEnd[1]);
}

namespace {

typedef std::vector<CsPoint<double> > Points;

void drawPolygon(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, const Points& p, size_t from, size_t to)
{
    // Takes the half-open range from up to, but not including, to.
    ChVector<CsPoint<double> > v(uint32_t(to - from + 1));
    for (size_t i = from; i < to; ++i)
        v.push_back(p[i]);
    driver.Polygon(dc, v);
}

} // namespace

void PictReader::HandlePctfillPoly(int16_t op)
{
    const uint16_t u = static_cast<uint16_t>(op);
    const uint16_t size = static_cast<uint16_t>(GetShort());
    // The points must fit the size field and the bytes that are left.
    if (size < 10 || uint64_t(size) - 2 > uint64_t(m_size - m_offset))
        throw CsException(6002);
    const CsRect<int16_t> box = readRect();
    // Each point takes 4 bytes: a size of 26 gives 4 points. A size of 28 also gives 4, and the 2
    // spare bytes are skipped after the loop.
    const uint32_t count = (size - 10u) / 4u;
    ChVector<CsPoint<double> > points(count ? count : 1);
    for (uint32_t i = 0; i < count; ++i)
    {
        const int16_t v = GetShort(), h = GetShort();
        points.push_back(CsPoint<double>(h, v));
    }
    SeekCur((size - 10u) % 4u);
    // The test for no points protects the access to count - 1 below.
    if (m_empty || outsideClip(CsRect<double>(box[0], box[1], box[2], box[3])) || count == 0)
        return;
    const int32_t verb = (u & 0x0F) % 8;
    SetFillAtributes(verb);
    if (verb == 0)
    {
        // A frame is closed only if the picture closes it by repeating the first point; otherwise
        // it stays an open line.
        if (points.m_vector[0] == points.m_vector[count - 1])
            m_driver.Polygon(m_dc, points);
        else
            m_driver.Polyline(m_dc, points);
        return;
    }
    OutputPolygon(points);
}

void PictReader::OutputPolygon(ChVector<CsPoint<double> >& list)
{
    // A QuickDraw polygon joins its loops through repeated points: each loop
    // is drawn on its own, bridges and edges running back along themselves
    // are dropped. Works on a copy bounded by the list's count.
    Points p(list.m_vector, list.m_vector + list.m_count);
    const size_t n = p.size();
    if (n == 0)
        return;
    // Looks for an early return to the first point, at index 3 to 6 with at least two points
    // behind it.
    size_t e = 0;
    if (n > 5)
        for (size_t i = 3; i <= 6 && i + 2 < n; ++i)
            if (p[i] == p[0])
            {
                e = i;
                break;
            }
    if (e != 0)
    {
        size_t s = 0;
        for (;;)
        {
            // The path leaves p[s] and comes back over the same neighbour, so the loop in between
            // hangs on a bridge. In A B C D B A E F the points B C D B are drawn and removed
            // together with the second A, which leaves A E F.
            if (p[e - 1] == p[s + 1])
            {
                drawPolygon(m_driver, m_dc, p, s + 1, e);
                p.erase(p.begin() + long(s + 1), p.begin() + long(e + 1));
            }
            else
            {
                // No bridge here, so the search moves on to the repeated point and past any copies
                // of it. Each round either removes points or advances s, which ends the loop.
                s = e;
                while (s + 1 < p.size() && p[s + 1] == p[s])
                    ++s;
            }
            size_t next = 0;
            for (size_t i = s + 3; i < p.size(); ++i)
                if (p[i] == p[s])
                {
                    next = i;
                    break;
                }
            if (next == 0)
                break;
            e = next;
        }
        // If the second point is also the last, the first one merely hangs on it by an edge that
        // runs out and back. A E F G E becomes E F G E.
        if (p.size() < n && p.size() > 2 && p[1] == p.back())
            p.erase(p.begin());
        if (!p.empty())
            drawPolygon(m_driver, m_dc, p, 0, p.size());
        return;
    }
    const CsPoint<double> q = p[0];
    size_t j = 0;
    // The other way of joining: the first point comes back twice in a row, which marks the end of
    // the first loop. If that is not found the list is drawn as it stands.
    for (size_t i = 3; i <= 15 && i + 1 < n; ++i)
        if (p[i] == q && p[i + 1] == q)
        {
            j = i;
            break;
        }
    if (j == 0)
    {
        drawPolygon(m_driver, m_dc, p, 0, n);
        return;
    }
    drawPolygon(m_driver, m_dc, p, 0, j + 1);
    // Removes the first loop and both copies of q behind it, keeping p[0] as the start of the
    // rest.
    p.erase(p.begin() + 1, p.begin() + long(j + 2));
    for (size_t o = 0; o + 1 < p.size(); ++o)
        for (size_t m = o + 5; m + 1 < p.size(); ++m)
            if (p[o] == p[m + 1] && p[o + 1] == p[m])
            {
                // The edge from o to o + 1 is run back from m to m + 1, so one end of each run
                // goes. The higher index is erased first, because erasing at o would shift it.
                p.erase(p.begin() + long(m + 1));
                p.erase(p.begin() + long(o));
                if (o + 1 >= p.size())
                    break;
            }
    // q served to join the loops, so its remaining copies go before the rest is drawn as one
    // polygon.
    p.erase(std::remove(p.begin(), p.end(), q), p.end());
    if (p.size() > 1)
        drawPolygon(m_driver, m_dc, p, 0, p.size());
}
