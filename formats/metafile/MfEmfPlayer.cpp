/*
 * Plays enhanced metafile records one at a time: Play takes the type from the first four bytes,
 * then either calls the device itself or hands the record to a play method that unpacks it.
 * Offsets count from the start of the record, so its own fields begin at 8, and declared counts
 * are checked against the record size before the arrays they describe are read. The header must
 * come first, because it sets the resolution and the frame that the later mapping records build
 * on. It can also announce a description, which changes how the next call to Play reads its bytes.
 */
#include "formats/metafile/MfEmfPlayer.h"
#include "formats/metafile/MfRecordBytes.h"

#include <cstring>

#include "formats/metafile/MfGdiGraphicsDevice.h"
#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "foundation/base/CsException.h"

using namespace mfbytes;

namespace {

// The record must hold n points from offset 28.
uint32_t pointCount(unsigned long size, const unsigned char* r, bool shortForm)
{
    // The first check covers the count, the second the points. The product is taken in 64 bits:
    // 0x40000000 points of 4 bytes would wrap to 0 in 32 bits, and a record of 28 bytes would then
    // pass.
    need(size, 28);
    const uint32_t n = u32(r + 24);
    need(size, 28 + uint64_t(n) * (shortForm ? 4 : 8));
    return n;
}

// Here r is the first point, not the start of the record, so callers pass r + 28 or a place
// further into the point array. The count must already be checked against the record, since both
// the reservation and the reads rely on it.
ChVector<CsPoint<double> > points(const unsigned char* r, uint32_t n, bool shortForm)
{
    ChVector<CsPoint<double> > v;
    v.reserve(n);
    for (uint32_t i = 0; i < n; ++i)
    {
        CsPoint<double> p;
        MfEmfPlayer::ParsePoint(r, i, p, shortForm);
        v.push_back(p);
    }
    return v;
}

CsColour colour(const MfGdiGraphicsDevice& device, uint32_t ref)
{
    CsColour c(0u);
    device.GetColour(ref, c);
    return c;
}

CsRect<double> rectAt(const unsigned char* p)
{
    return CsRect<double>(s32(p), s32(p + 4), s32(p + 8), s32(p + 12));
}

// Region data of size bytes: no rectangles when its header does not fit.
ChVector<CsRect<double> > regionRects(const unsigned char* data, uint64_t size)
{
    // The data starts with its header size at 0 and has the rectangle count at 8; the rectangles,
    // 16 bytes each, follow the header. With a header of 32 and 2 rectangles it takes 64 bytes, so
    // 63 give an empty list, while 1 to 15 bytes are a short record. The sum is taken in 64 bits
    // and tested before the count is used to reserve memory.
    ChVector<CsRect<double> > rects;
    if (!data)
        throw CsException(9001);
    if (size == 0)
        return rects;
    if (size < 16)
        throw MfShortRecord();
    const uint64_t h = u32(data);
    const uint64_t k = u32(data + 8);
    if (h + 16 * k > size)
        return rects;
    rects.reserve(static_cast<uint32_t>(k));
    for (uint64_t i = 0; i < k; ++i)
        rects.push_back(rectAt(data + h + 16 * i));
    return rects;
}

} // namespace

// With m_fit false, playSetWindowExt passes on the window extent alone and the target size is not
// used.
MfEmfPlayer::MfEmfPlayer(MfGdiGraphicsDevice& device)
    : m_fit(false), m_targetWidth(0), m_targetHeight(0), m_device(device), m_descriptionPending(false),
      m_frameSet(false), m_records(0)
{
}

void MfEmfPlayer::Done()
{
    m_device.Done();
}

// The index counts points from the start of the point array: index 3 is at byte 12 in the short
// form and at byte 24 in the long one. The caller has to check the length, as no size is passed
// in. Short coordinates are signed, so 0xFFFF becomes -1 and not 65535.
void MfEmfPlayer::ParsePoint(const unsigned char* record, long index, long& x, long& y, bool shortForm)
{
    if (!record)
        throw CsException(9001);
    if (shortForm)
    {
        const unsigned char* p = record + 4 * index;
        x = static_cast<int16_t>(u16(p));
        y = static_cast<int16_t>(u16(p + 2));
    }
    else
    {
        const unsigned char* p = record + 8 * index;
        x = s32(p);
        y = s32(p + 4);
    }
}

void MfEmfPlayer::ParsePoint(const unsigned char* record, long index, CsPoint<double>& point, bool shortForm)
{
    long x, y;
    ParsePoint(record, index, x, y, shortForm);
    point = CsPoint<double>(double(x), double(y));
}

void MfEmfPlayer::Play(unsigned long size, const unsigned char* r, bool& end)
{
    end = false;
    if (!r)
        throw CsException(9001);
    // After a header that announces a description, the next bytes are plain text with no record
    // type. This test therefore has to come before the type is read, or the first characters would
    // be taken for a type.
    if (m_descriptionPending)
    {
        playHeader(size, r);
        return;
    }
    if (size < 4)
        return;
    const uint32_t type = u32(r);
    MfGdiGraphicsDevice& d = m_device;
    switch (type)
    {
    case 1:
        playHeader(size, r);
        break;
    // Where two types share a method, the higher one is the same record with 16-bit points, and
    // the flag passed along says which form it is.
    case 2:
    case 85:
        playPolyBezier(size, r, type == 85);
        break;
    case 3:
    case 86:
        playPolygon(size, r, type == 86);
        break;
    case 4:
    case 87:
        playPolyline(size, r, type == 87);
        break;
    case 5:
    case 88:
        playPolyBezierTo(size, r, type == 88);
        break;
    case 6:
    case 89:
        playPolylineTo(size, r, type == 89);
        break;
    case 7:
    case 90:
        playPolyPoly(size, r, type == 90, false);
        break;
    case 8:
    case 91:
        playPolyPoly(size, r, type == 91, true);
        break;
    case 9:
        playSetWindowExt(size, r);
        break;
    case 10:
        need(size, 16);
        d.SetWindowOrg(s32(r + 8), s32(r + 12));
        break;
    case 11:
        need(size, 16);
        d.SetViewportExt(s32(r + 8), s32(r + 12));
        break;
    case 12:
        need(size, 16);
        d.SetViewportOrg(s32(r + 8), s32(r + 12));
        break;
    case 13:
        need(size, 16);
        d.SetBrushOrg(s32(r + 8), s32(r + 12));
        break;
    // The end record is the one type that sets end; the caller learns from it that the picture is
    // complete.
    case 14:
        end = true;
        break;
    case 17:
    {
        need(size, 12);
        const uint32_t mode = u32(r + 8);
        // A map mode outside 1 to 8 leaves the current one in force, and the background mode below
        // is treated alike. A stretch mode out of range is an error instead.
        if (mode >= 1 && mode <= 8)
            d.SetMapMode(static_cast<MfGdiTransform::MAP_MODE>(mode));
        break;
    }
    case 18:
    {
        need(size, 12);
        const uint32_t mode = u32(r + 8);
        if (mode == 1 || mode == 2)
            d.SetBkMode(static_cast<MfGdiDeviceContext::BACKGROUND_MODE>(mode));
        break;
    }
    case 19:
        need(size, 12);
        d.SetPolyFillMode(u32(r + 8) == 1 ? MfGdiDeviceContext::ALTERNATE : MfGdiDeviceContext::WINDING);
        break;
    case 20:
        need(size, 12);
        d.SetRop2(s32(r + 8));
        break;
    case 21:
    {
        need(size, 12);
        const uint32_t mode = u32(r + 8);
        if (mode < 1 || mode > 4)
            throw CsException(9007);
        d.SetStretchBltMode(static_cast<MfGdiDeviceContext::STRETCH_MODE>(mode));
        break;
    }
    case 22:
        playSetTextAlign(size, r);
        break;
    case 82:
        playExtCreateFontIndirectW(size, r);
        break;
    case 83:
    case 84:
        playExtTextOut(size, r, type == 84);
        break;
    case 24:
        need(size, 12);
        d.SetTextColour(colour(d, u32(r + 8)));
        break;
    case 25:
        need(size, 12);
        d.SetBkColour(colour(d, u32(r + 8)));
        break;
    case 27:
        need(size, 16);
        d.MoveTo(s32(r + 8), s32(r + 12));
        break;
    case 28:
        d.SetMetaRgn();
        break;
    case 29:
        need(size, 24);
        d.ExcludeClipRect(rectAt(r + 8));
        break;
    case 30:
        need(size, 24);
        d.IntersectClipRect(rectAt(r + 8));
        break;
    case 31:
        need(size, 24);
        d.ScaleViewportExt(s32(r + 8), s32(r + 12), s32(r + 16), s32(r + 20));
        break;
    case 32:
        need(size, 24);
        d.ScaleWindowExt(s32(r + 8), s32(r + 12), s32(r + 16), s32(r + 20));
        break;
    case 33:
        need(size, 8);
        d.SaveDC();
        break;
    case 34:
        need(size, 12);
        d.RestoreDC(s32(r + 8));
        break;
    case 35:
        need(size, 32);
        d.SetWorldTransform(matrixAt(r + 8));
        break;
    case 36:
        need(size, 36);
        d.ModifyWorldTransform(matrixAt(r + 8),
                               static_cast<MfGdiTransform::MODIFY_WORLD_TRANSFORM_COMMAND>(s32(r + 32)));
        break;
    case 37:
    case 48:
        playSelectObject(size, r);
        break;
    case 38:
    {
        need(size, 28);
        // The width is stored as a point; its x at 16 is used and its y at 20 is not read. The
        // empty list means that no dash lengths of its own come with the pen.
        d.CreatePen(u32(r + 12), s32(r + 16), colour(d, u32(r + 24)), ChVector<double>(), u32(r + 8));
        break;
    }
    case 39:
        playCreateBrushIndirect(size, r);
        break;
    case 40:
        need(size, 12);
        d.DeleteObject(u32(r + 8));
        break;
    case 41:
        need(size, 28);
        d.AngleArc(s32(r + 8), s32(r + 12), u32(r + 16), f32(r + 20), f32(r + 24));
        break;
    case 42:
        need(size, 24);
        d.ellipse(s32(r + 8), s32(r + 12), s32(r + 16), s32(r + 20));
        break;
    case 43:
        need(size, 24);
        d.Rectangle(s32(r + 8), s32(r + 12), s32(r + 16), s32(r + 20));
        break;
    case 44:
        need(size, 32);
        // The record holds the full width and height of the corner ellipse, and the device is
        // given half of each: a width of 9 is passed as 4.5.
        d.RoundRect(s32(r + 8), s32(r + 12), s32(r + 16), s32(r + 20), s32(r + 24) / 2.0, s32(r + 28) / 2.0);
        break;
    case 45:
    case 46:
    case 47:
    case 55:
    {
        // The four arc records share one layout: the bounding box, then the start point and the
        // end point. They differ only in the device call.
        need(size, 40);
        const int32_t l = s32(r + 8), t = s32(r + 12), rt = s32(r + 16), b = s32(r + 20);
        const int32_t xs = s32(r + 24), ys = s32(r + 28), xe = s32(r + 32), ye = s32(r + 36);
        if (type == 45)
            d.Arc(l, t, rt, b, xs, ys, xe, ye);
        else if (type == 46)
            d.Chord(l, t, rt, b, xs, ys, xe, ye);
        else if (type == 47)
            d.Pie(l, t, rt, b, xs, ys, xe, ye);
        else
            d.ArcTo(l, t, rt, b, xs, ys, xe, ye);
        break;
    }
    case 49:
        playCreatePalette(size, r);
        break;
    case 50:
        playSetPaletteEntries(size, r);
        break;
    case 51:
        need(size, 16);
        // The record has the palette handle at 8 and the new entry count at 12, but the device
        // takes the count first.
        d.ResizePalette(u32(r + 12), u32(r + 8));
        break;
    case 52:
        need(size, 8);
        d.RealizePalette();
        break;
    case 54:
        need(size, 16);
        d.LineTo(s32(r + 8), s32(r + 12));
        break;
    case 56:
    case 92:
        playPolyDraw(size, r, type == 92);
        break;
    case 57:
        need(size, 12);
        d.SetArcDirection(static_cast<MfGdiDeviceContext::CURVE_DIRECTION>(s32(r + 8)));
        break;
    case 58:
        need(size, 12);
        d.setMiterLimit(f32(r + 8));
        break;
    case 59:
        d.BeginPath();
        break;
    case 60:
        d.EndPath();
        break;
    case 61:
        d.CloseCurrentPath(false);
        break;
    case 62:
        // The first flag strokes the path and the second fills it, so 62 only fills, 63 does both
        // and 64 only strokes.
        d.StrokeAndFillPath(false, true);
        break;
    case 63:
        d.StrokeAndFillPath(true, true);
        break;
    case 64:
        d.StrokeAndFillPath(true, false);
        break;
    case 66:
        d.WidenPath();
        break;
    case 67:
        need(size, 12);
        d.SelectClipPath(static_cast<MfGdiRegion::CombineMode>(s32(r + 8)));
        break;
    case 68:
        d.AbortPath();
        break;
    case 71:
    case 73:
    case 74:
    case 75:
        playRegion(type, size, r);
        break;
    case 95:
        playExtCreatePen(size, r);
        break;
    case 120:
        need(size, 16);
        d.SetTextJustification(s32(r + 8), s32(r + 12));
        break;
    case 76:
    case 77:
        playBitBlt(size, r, type == 77);
        break;
    case 78:
        playMaskBlt(size, r);
        break;
    case 79:
        playPlgBlt(size, r);
        break;
    case 80:
        playSetDIBitsToDevice(size, r);
        break;
    case 81:
        playStretchDIBits(size, r);
        break;
    case 93:
    case 94:
        playBitmapBrush(size, r, type == 93);
        break;
    case 114:
        playAlphaBlend(size, r);
        break;
    default:
        // Everything else (comments and EMF+ among them) changes nothing.
        break;
    }
}

// Takes either the header or the description text that follows it. The flag set at the end of the
// header decides how the next call is read.
void MfEmfPlayer::playHeader(unsigned long size, const unsigned char* r)
{
    // The header fields used below reach up to byte 88, so anything shorter goes this way too. The
    // text is read as 16-bit units, and an odd last byte is dropped: 7 bytes give 3 units.
    // Clearing the flag lets the record after the text be read by its type again.
    if (m_descriptionPending || size < 88)
    {
        CsString text;
        const uint32_t n = static_cast<uint32_t>(size / 2);
        text.reserve(n);
        for (uint32_t i = 0; i < n; ++i)
            text.append(static_cast<unsigned short>(u16(r + 2 * i)));
        m_device.Description(text);
        m_descriptionPending = false;
        return;
    }
    m_records = static_cast<long>(u32(r + 52));
    // The handle count is not used: writers declare 0 or too few, and the
    // records' objects are drawn all the same. The object table's own bound
    // (the largest count a header can declare) keeps indices in check.
    // Reference-device pixels per 0.01 mm; a missing size means 96 per inch.
    const int32_t devX = s32(r + 72), devY = s32(r + 76), mmX = s32(r + 80), mmY = s32(r + 84);
    // A device 1920 pixels and 508 mm wide gives 1920 / 50800, about 0.0378 pixels per 0.01 mm;
    // times 2540 that is 96 pixels per inch. Each axis falls back by itself when its pixels or
    // millimetres are not positive, which also keeps the division away from zero.
    const double sx = devX > 0 && mmX > 0 ? devX / (mmX * 100.0) : 96.0 / 2540.0;
    const double sy = devY > 0 && mmY > 0 ? devY / (mmY * 100.0) : 96.0 / 2540.0;
    // The metric and English map modes count their units on that device.
    m_device.Context().m_transform.SetSurfaceResolution(sx * 2540.0, sy * 2540.0);
    const int32_t l = s32(r + 24), t = s32(r + 28), rt = s32(r + 32), b = s32(r + 36);
    // The frame is in 0.01 mm, so at 96 pixels per inch an edge at 2540 lands on 96. A frame
    // without width or height sets no view box and leaves m_frameSet as it is, so that
    // playSetWindowExt can still fit the picture by its window extent.
    if (l != rt && t != b)
    {
        m_device.SetViewBox(l * sx, t * sy, rt * sx, b * sy);
        m_frameSet = true;
    }
    // Both the length and the offset of the description must be given before the next record is
    // taken as text.
    m_descriptionPending = u32(r + 60) != 0 && u32(r + 64) != 0;
}

void MfEmfPlayer::playSetWindowExt(unsigned long size, const unsigned char* r)
{
    need(size, 16);
    // A frame already maps the picture onto the target; the window extent
    // need not be the picture's size (many writers set a scale with it).
    if (m_fit && !m_frameSet && !m_device.Driver().EmittedGraphics())
    {
        m_device.SetMapMode(MfGdiTransform::MM_ANISOTROPIC);
        m_device.SetViewportExt(m_targetWidth, m_targetHeight);
        m_device.SetViewBox(0, 0, m_targetWidth, m_targetHeight);
    }
    m_device.SetWindowExt(s32(r + 8), s32(r + 12));
}

void MfEmfPlayer::playPolyBezier(unsigned long size, const unsigned char* r, bool shortForm)
{
    const uint32_t n = pointCount(size, r, shortForm);
    // A start point and three more for each curve: 7 points are two curves, 5 are an error, and a
    // single point draws nothing. Zero must be tested on its own, because n - 1 would wrap to
    // 0xFFFFFFFF, which is divisible by 3 and would pass.
    if (n < 1 || (n - 1) % 3 != 0)
        throw CsException(9007);
    long x0, y0;
    ParsePoint(r + 28, 0, x0, y0, shortForm);
    for (uint32_t i = 1; i + 2 < n; i += 3)
    {
        long x1, y1, x2, y2, x3, y3;
        ParsePoint(r + 28, i, x1, y1, shortForm);
        ParsePoint(r + 28, i + 1, x2, y2, shortForm);
        ParsePoint(r + 28, i + 2, x3, y3, shortForm);
        m_device.Bezier(int32_t(x0), int32_t(y0), int32_t(x1), int32_t(y1), int32_t(x2), int32_t(y2), int32_t(x3),
                        int32_t(y3));
        // The end of one curve is the start of the next, so only the first start point is stored
        // in the record.
        x0 = x3;
        y0 = y3;
    }
}

void MfEmfPlayer::playPolyBezierTo(unsigned long size, const unsigned char* r, bool shortForm)
{
    const uint32_t n = pointCount(size, r, shortForm);
    // The first curve starts at the current position, so the points come in plain threes: 6 are
    // two curves, and 7, valid in playPolyBezier, is an error here.
    if (n < 1 || n % 3 != 0)
        throw CsException(9007);
    for (uint32_t i = 0; i + 2 < n; i += 3)
    {
        long x1, y1, x2, y2, x3, y3;
        ParsePoint(r + 28, i, x1, y1, shortForm);
        ParsePoint(r + 28, i + 1, x2, y2, shortForm);
        ParsePoint(r + 28, i + 2, x3, y3, shortForm);
        m_device.BezierTo(int32_t(x1), int32_t(y1), int32_t(x2), int32_t(y2), int32_t(x3), int32_t(y3));
    }
}

void MfEmfPlayer::playPolygon(unsigned long size, const unsigned char* r, bool shortForm)
{
    const uint32_t n = pointCount(size, r, shortForm);
    // Fewer than two points are passed over quietly here, while playPolyline treats them as an
    // error.
    if (n < 2)
        return;
    m_device.Polygon(points(r + 28, n, shortForm));
}

void MfEmfPlayer::playPolyline(unsigned long size, const unsigned char* r, bool shortForm)
{
    const uint32_t n = pointCount(size, r, shortForm);
    if (n < 2)
        throw CsException(9007);
    m_device.Polyline(points(r + 28, n, shortForm));
}

void MfEmfPlayer::playPolylineTo(unsigned long size, const unsigned char* r, bool shortForm)
{
    const uint32_t n = pointCount(size, r, shortForm);
    for (uint32_t i = 0; i < n; ++i)
    {
        CsPoint<double> p;
        ParsePoint(r + 28, i, p, shortForm);
        m_device.LineTo(p[0], p[1]);
    }
}

// The record holds the number of figures at 24, the total of points at 28, one count for each
// figure from 32, and then all points in a row. With 2 figures and 5 short points it takes 32 + 8
// + 20 = 60 bytes; counts of 3 and 2 put the second figure 12 bytes into the points.
void MfEmfPlayer::playPolyPoly(unsigned long size, const unsigned char* r, bool shortForm, bool polygon)
{
    need(size, 32);
    const uint64_t m = u32(r + 24);
    const uint64_t t = u32(r + 28);
    const uint64_t pointSize = shortForm ? 4 : 8;
    need(size, 32 + 4 * m + t * pointSize);
    ChVector<ChVector<CsPoint<double> > > polys;
    polys.reserve(static_cast<uint32_t>(m));
    const unsigned char* pts = r + 32 + 4 * m;
    uint64_t used = 0;
    for (uint64_t i = 0; i < m; ++i)
    {
        const uint32_t count = u32(r + 32 + 4 * i);
        if (count < 2)
            throw CsException(9007);
        // The counts are not compared with the declared total, so each figure is checked against
        // the record itself. In a record of 60 bytes with 2 figures of short points, counts of 3
        // and 3 would end at 64 and are refused.
        if (32 + 4 * m + (used + count) * pointSize > size)
            throw MfShortRecord();
        polys.push_back(points(pts + used * pointSize, count, shortForm));
        used += count;
    }
    // The device is called once all figures are read, so a bad count throws before any of them is
    // drawn.
    if (polygon)
        m_device.PolyPolygon(polys);
    else
        m_device.PolyPolyline(polys);
}

// The points are followed by one type byte each. Segments go to the device as they are read, so
// those before a bad type have already been passed on when the error is thrown.
void MfEmfPlayer::playPolyDraw(unsigned long size, const unsigned char* r, bool shortForm)
{
    need(size, 28);
    const uint64_t n = u32(r + 24);
    const uint64_t pointSize = shortForm ? 4 : 8;
    need(size, 28 + n * pointSize + n);
    const unsigned char* pts = r + 28;
    const unsigned char* types = pts + n * pointSize;
    for (uint64_t i = 0; i < n; ++i)
    {
        // Bit 0 closes the figure and the other bits give the kind: 6 moves, 2 draws a line, 4
        // belongs to a curve. A type of 3 is thus a line that closes its figure.
        const unsigned t = types[i] & ~1u;
        bool close = (types[i] & 1u) != 0;
        long x, y;
        ParsePoint(pts, long(i), x, y, shortForm);
        if (t == 6)
            m_device.MoveTo(x, y);
        else if (t == 2)
            m_device.LineTo(x, y);
        else if (t == 4)
        {
            // A curve takes three points in a row, all of kind 4. The bound on i is tested first,
            // so that the types read after it exist.
            if (i + 2 >= n || (types[i + 1] & ~1u) != 4 || (types[i + 2] & ~1u) != 4)
                throw CsException(9007);
            long x2, y2, x3, y3;
            ParsePoint(pts, long(i + 1), x2, y2, shortForm);
            ParsePoint(pts, long(i + 2), x3, y3, shortForm);
            m_device.BezierTo(int32_t(x), int32_t(y), int32_t(x2), int32_t(y2), int32_t(x3), int32_t(y3));
            // Steps to the curve's last point, and the loop then goes on to the one after it. The
            // close bit is taken from this last point, which replaces the value read from the
            // first.
            i += 2;
            close = (types[i] & 1u) != 0;
        }
        else
            throw CsException(9007);
        if (close)
            m_device.CloseCurrentPath(true);
    }
}

void MfEmfPlayer::playSelectObject(unsigned long size, const unsigned char* r)
{
    need(size, 12);
    const uint32_t index = u32(r + 8);
    // The high bit marks a stock object: 0x80000005 asks for stock object 5. Stock numbers above
    // 19 are ignored and the selection stays as it was; without the bit the number is an index
    // into the object table.
    if (index & 0x80000000u)
    {
        const uint32_t stock = index & 0x7FFFFFFFu;
        if (stock <= 19)
            m_device.GetStockObject(stock);
    }
    else
        m_device.SelectObject(index);
}

void MfEmfPlayer::playCreateBrushIndirect(unsigned long size, const unsigned char* r)
{
    need(size, 24);
    const CsColour c = colour(m_device, u32(r + 16));
    uint32_t style = u32(r + 12);
    // Styles 3 to 9 carry no pattern in this record, so they become style 1, the hollow brush of
    // GDI. Anything above 9 is an error.
    if (style >= 3 && style <= 9)
        style = 1;
    else if (style > 2)
        throw CsException(9007);
    uint32_t hatch = u32(r + 20);
    // Hatches 0 to 5 pass unchanged; all others are folded into one value before the cast.
    if (hatch >= 6)
        hatch = 0xFFFFFF;
    m_device.CreateBrush(static_cast<MfGdiBrush::BRUSHSTYLE>(style), c,
                         static_cast<MfGdiBrush::HATCHSTYLE>(hatch), u32(r + 8));
}

void MfEmfPlayer::playCreatePalette(unsigned long size, const unsigned char* r)
{
    need(size, 16);
    const uint32_t n = u16(r + 14);
    need(size, 16 + 4ull * n);
    ChVector<CsColour> colours;
    colours.reserve(n);
    // A palette entry has its bytes in the order red, green, blue, flags. Read as one number it
    // has red lowest, as a colour reference does, so colour() serves for both.
    for (uint32_t i = 0; i < n; ++i)
        colours.push_back(colour(m_device, u32(r + 16 + 4 * i)));
    m_device.CreatePalette(colours, u32(r + 8));
}

void MfEmfPlayer::playSetPaletteEntries(unsigned long size, const unsigned char* r)
{
    need(size, 20);
    const uint64_t n = u32(r + 16);
    // The count is a full 32-bit number here, unlike in playCreatePalette, so the sum is taken in
    // 64 bits before anything is reserved. Three entries need 32 bytes.
    need(size, 20 + 4 * n);
    ChVector<CsColour> colours;
    colours.reserve(static_cast<uint32_t>(n));
    for (uint64_t i = 0; i < n; ++i)
        colours.push_back(colour(m_device, u32(r + 20 + 4 * i)));
    m_device.SetPaletteEntries(u32(r + 12), colours, u32(r + 8));
}

void MfEmfPlayer::playExtCreatePen(unsigned long size, const unsigned char* r)
{
    need(size, 52);
    const uint64_t n = u32(r + 48);
    // The dash lengths follow the fixed part, 4 bytes each, so a pen with 2 of them needs 60
    // bytes. A count of 0 gives an empty list, as for the simple pen.
    need(size, 52 + 4 * n);
    ChVector<double> dashes;
    dashes.reserve(static_cast<uint32_t>(n));
    for (uint64_t i = 0; i < n; ++i)
        dashes.push_back(u32(r + 52 + 4 * i));
    m_device.CreatePen(u32(r + 28), s32(r + 32), colour(m_device, u32(r + 40)), dashes, u32(r + 8));
}

// The region data starts at a different place in each layout: at 32 for a fill, which has its
// brush index at 28, at 16 for a clip selection, and at 28 for invert and paint. Its length is
// checked against the record first, so regionRects only has to keep within that length.
void MfEmfPlayer::playRegion(uint32_t type, unsigned long size, const unsigned char* r)
{
    if (type == 71)
    {
        need(size, 32);
        const uint64_t n = u32(r + 24);
        need(size, 32 + n);
        m_device.FillRgn(regionRects(r + 32, n), u32(r + 28));
    }
    else if (type == 75)
    {
        need(size, 16);
        const uint64_t n = u32(r + 8);
        need(size, 16 + n);
        const int32_t mode = s32(r + 12);
        // No region data selects no region: with RGN_COPY the clipping ends,
        // as writers use it after clipped drawing; with another mode it does
        // nothing.
        if (n == 0)
        {
            if (mode == MfGdiRegion::RGN_COPY)
                m_device.ResetClipRegion();
            return;
        }
        m_device.SelectClipRegion(regionRects(r + 16, n), static_cast<MfGdiRegion::CombineMode>(mode));
    }
    else
    {
        need(size, 28);
        const uint64_t n = u32(r + 24);
        need(size, 28 + n);
        if (type == 73)
            m_device.InvertRgn(regionRects(r + 28, n));
        else
            m_device.PaintRgn(regionRects(r + 28, n));
    }
}
