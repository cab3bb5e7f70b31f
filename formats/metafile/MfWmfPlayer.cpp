/*
 * Plays a Windows metafile one record at a time: Play hands the first record, or the first two
 * when a placeable header leads, to the header step and each later one to a switch on its function
 * number. The cases read 16-bit parameters from byte 6 on and call the graphics device, which
 * holds the drawing state and the object table. Records refer to objects by slot number, so a
 * creation that fails must still use up a slot. The header and window extent steps also share
 * flags that decide who sets the viewport.
 */
#include "formats/metafile/MfWmfPlayer.h"
#include "formats/metafile/MfRecordBytes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "formats/metafile/MfGdiGraphicsDevice.h"
#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "foundation/base/CsException.h"

using namespace mfbytes;

namespace {

// Objects of a Windows metafile take the first free entry.
constexpr uint32_t kAnyIndex = MfGdiObjectTable::kFirstFree;

// The colour starts as 0, so a reference for which the device fills nothing in comes out as that
// value and the record still plays.
CsColour wmfColour(const MfGdiGraphicsDevice& device, uint32_t ref)
{
    CsColour c(0u);
    device.GetColour(ref, c);
    return c;
}

// n points of two 16-bit values each from p.
ChVector<CsPoint<double> > points(const unsigned char* p, uint32_t n)
{
    ChVector<CsPoint<double> > v;
    v.reserve(n);
    // Each point takes four bytes, x before y, both signed. The length is not tested here, so
    // callers check that 4 * n bytes are present first.
    for (uint32_t i = 0; i < n; ++i)
        v.push_back(CsPoint<double>(s16(p + 4 * i), s16(p + 4 * i + 2)));
    return v;
}

} // namespace

// A record count of -1 means unknown until the standard header gives one. The device units start
// at 1, which leaves viewport origins unscaled unless a placeable box changes them.
MfWmfPlayer::MfWmfPlayer(MfGdiGraphicsDevice& device)
    : m_fit(false), m_targetWidth(0), m_targetHeight(0), m_device(device), m_headerDone(false), m_records(-1),
      m_placeable(false), m_deviceUnitX(1), m_deviceUnitY(1), m_windowSet(false), m_viewportScaled(false)
{
}

void MfWmfPlayer::Done()
{
    m_device.Done();
}

void MfWmfPlayer::Play(unsigned long size, const unsigned char* r, bool& end)
{
    end = false;
    if (!r)
        throw CsException(9001);
    // The header step decides whether the next record is a header too: after a placeable header it
    // leaves m_headerDone false, so the standard header also comes through here.
    if (!m_headerDone)
    {
        playHeader(size, r);
        return;
    }
    // The function number sits in bytes 4 and 5, after the 32-bit record size, so a shorter record
    // has none to read and is passed over.
    if (size < 6)
        return;
    const uint32_t function = u16(r + 4);
    try
    {
        playFunction(function, size, r, end);
    }
    catch (const CsException&)
    {
        // Objects take the first free slot: one that cannot be made still
        // takes its slot, so later records select the objects they mean.
        static const uint32_t kCreates[] = {247, 322, 505, 762, 763, 764, 1791};
        // The list holds the functions that make an object, each once, so at most one placeholder
        // is put. That has to happen before the rethrow: the reader skips a record refused with
        // 9007 and plays on, and later selections count on the slot.
        for (uint32_t f : kCreates)
            if (f == function)
                m_device.PutPlaceholder();
        throw;
    }
}

// Parameters mostly lie in the reverse of the call's order, the last argument at r + 6, which is
// why the offsets run downwards in the calls below. Each case checks the record's length before it
// reads; need(size, 8) covers one 16-bit parameter and need(size, 10) two.
void MfWmfPlayer::playFunction(uint32_t function, unsigned long size, const unsigned char* r, bool& end)
{
    MfGdiGraphicsDevice& d = m_device;
    switch (function)
    {
    case 0:
        end = true;
        break;
    case 30:
        d.SaveDC();
        break;
    case 53:
        d.RealizePalette();
        break;
    case 55:
    case 247:
    case 313:
        playPalette(function, size, r);
        break;
    case 258:
    {
        need(size, 8);
        const uint32_t mode = u16(r + 6);
        // An unknown background mode is ignored and the current one stays. The mapping mode below
        // is treated alike, while a bad stretch mode is refused with 9007.
        if (mode == 1 || mode == 2)
            d.SetBkMode(static_cast<MfGdiDeviceContext::BACKGROUND_MODE>(mode));
        break;
    }
    case 259:
    {
        need(size, 8);
        const uint32_t mode = u16(r + 6);
        if (mode >= 1 && mode <= 8)
            d.SetMapMode(static_cast<MfGdiTransform::MAP_MODE>(mode));
        break;
    }
    case 260:
        need(size, 8);
        d.SetRop2(u16(r + 6));
        break;
    case 262:
        need(size, 8);
        // Only 1 selects ALTERNATE; every other value, 0 included, is taken as WINDING.
        d.SetPolyFillMode(u16(r + 6) == 1 ? MfGdiDeviceContext::ALTERNATE : MfGdiDeviceContext::WINDING);
        break;
    case 263:
    {
        need(size, 8);
        const uint32_t mode = u16(r + 6);
        if (mode < 1 || mode > 4)
            throw CsException(9007);
        d.SetStretchBltMode(static_cast<MfGdiDeviceContext::STRETCH_MODE>(mode));
        break;
    }
    case 264:
        need(size, 8);
        d.SetTextCharExtra(int32_t(u16(r + 6)));
        break;
    case 295:
        need(size, 8);
        // Read as signed because GDI counts saved states back from the latest with negative
        // numbers: -1 is the one saved last.
        d.RestoreDC(s16(r + 6));
        break;
    case 298:
        need(size, 8);
        d.InvertRgn(u16(r + 6));
        break;
    case 299:
        need(size, 8);
        d.PaintRgn(u16(r + 6));
        break;
    case 300:
        need(size, 8);
        d.SelectClipRegion(u16(r + 6), MfGdiRegion::RGN_COPY);
        break;
    case 301:
    case 564:
        need(size, 8);
        d.SelectObject(u16(r + 6));
        break;
    case 302:
        playSetTextAlign(size, r);
        break;
    case 763:
        playCreateFontIndirect(size, r);
        break;
    case 1313:
        playTextOut(size, r);
        break;
    case 2610:
        playExtTextOut(size, r);
        break;
    case 496:
        need(size, 8);
        d.DeleteObject(u16(r + 6));
        break;
    case 513:
    case 521:
    {
        need(size, 10);
        const CsColour c = wmfColour(d, u32(r + 6));
        if (function == 513)
            d.SetBkColour(c);
        else
            d.SetTextColour(c);
        break;
    }
    case 522:
        need(size, 10);
        d.SetTextJustification(int32_t(u16(r + 8)), int32_t(u16(r + 6)));
        break;
    case 523:
        need(size, 10);
        d.SetWindowOrg(s16(r + 8), s16(r + 6));
        break;
    case 524:
        playSetWindowExt(size, r);
        break;
    case 525:
        need(size, 10);
        // The record gives device units of the picture, so they are brought to our viewport units
        // first. In a placeable picture with 1440 units per inch the factor is 96 / 1440, and an
        // origin of 720 becomes 48.
        d.SetViewportOrg(s16(r + 8) * m_deviceUnitX, s16(r + 6) * m_deviceUnitY);
        break;
    case 526:
        // The viewport extent comes from the picture's mapping only.
        need(size, 10);
        break;
    case 527:
        need(size, 10);
        d.OffsetWindowOrg(s16(r + 8), s16(r + 6));
        break;
    case 529:
        need(size, 10);
        d.OffsetViewportOrg(s16(r + 8) * m_deviceUnitX, s16(r + 6) * m_deviceUnitY);
        break;
    case 531:
        need(size, 10);
        d.LineTo(s16(r + 8), s16(r + 6));
        break;
    case 532:
        need(size, 10);
        d.MoveTo(s16(r + 8), s16(r + 6));
        break;
    case 552:
        need(size, 10);
        d.FillRgn(u16(r + 8), u16(r + 6));
        break;
    case 762:
        need(size, 16);
        // The pen width is a point in the record, and just its x at r + 8 is used; the y at r + 10
        // is passed over, which puts the colour at r + 12.
        d.CreatePen(u16(r + 6), int32_t(u16(r + 8)), wmfColour(d, u32(r + 12)), ChVector<double>(), kAnyIndex);
        break;
    case 764:
        playCreateBrushIndirect(size, r);
        break;
    case 804:
        playPolygon(size, r);
        break;
    case 805:
        playPolyline(size, r);
        break;
    case 1040:
    case 1042:
        need(size, 14);
        // Scaling the viewport counts as the picture's own mapping only when the device accepts it
        // and a window extent has been played. Scaling before that does not set the flag, so the
        // first window extent can still set the viewport up.
        if (function == 1040)
            d.ScaleWindowExt(s16(r + 12), s16(r + 10), s16(r + 8), s16(r + 6));
        else if (d.ScaleViewportExt(s16(r + 12), s16(r + 10), s16(r + 8), s16(r + 6)) && m_windowSet)
            m_viewportScaled = true;
        break;
    case 1045:
    case 1046:
    {
        need(size, 14);
        const CsRect<double> rect(s16(r + 12), s16(r + 10), s16(r + 8), s16(r + 6));
        if (function == 1045)
            d.ExcludeClipRect(rect);
        else
            d.IntersectClipRect(rect);
        break;
    }
    case 1048:
        need(size, 14);
        d.ellipse(s16(r + 12), s16(r + 10), s16(r + 8), s16(r + 6));
        break;
    case 1051:
        need(size, 14);
        d.Rectangle(s16(r + 12), s16(r + 10), s16(r + 8), s16(r + 6));
        break;
    case 1065:
        need(size, 14);
        d.FrameRegion(u16(r + 12), u16(r + 10), s16(r + 8), s16(r + 6));
        break;
    case 1336:
        playPolyPolygon(size, r);
        break;
    case 1564:
        need(size, 18);
        // The last two values are halved in floating point, so an odd size keeps its half: 5
        // becomes 2.5.
        d.RoundRect(s16(r + 16), s16(r + 14), s16(r + 12), s16(r + 10), s16(r + 8) / 2.0, s16(r + 6) / 2.0);
        break;
    case 1565:
        need(size, 18);
        d.PatBlt(s16(r + 16), s16(r + 14), s16(r + 12), s16(r + 10), u32(r + 6));
        break;
    case 1791:
        playCreateRegion(size, r);
        break;
    case 2071:
    case 2074:
    case 2096:
    {
        need(size, 22);
        const int32_t l = s16(r + 20), t = s16(r + 18), rt = s16(r + 16), b = s16(r + 14);
        // After the bounding box come two points, the start and the end of the curve. The three
        // shapes share this layout and differ only in the device call.
        const int32_t xs = s16(r + 12), ys = s16(r + 10), xe = s16(r + 8), ye = s16(r + 6);
        if (function == 2071)
            d.Arc(l, t, rt, b, xs, ys, xe, ye);
        else if (function == 2074)
            d.Pie(l, t, rt, b, xs, ys, xe, ye);
        else
            d.Chord(l, t, rt, b, xs, ys, xe, ye);
        break;
    }
    case 2338:
        playBitBlt(size, r);
        break;
    case 2368:
        playDibBitBlt(size, r);
        break;
    case 2851:
        playStretchBlt(size, r);
        break;
    case 2881:
        playDibStretchBlt(size, r);
        break;
    case 3907:
        playStretchDib(size, r);
        break;
    case 505:
        playCreatePatternBrush(size, r);
        break;
    case 322:
        playCreateDIBPatternBrush(size, r);
        break;
    default:
        // Other functions change nothing.
        break;
    }
}

void MfWmfPlayer::playHeader(unsigned long size, const unsigned char* r)
{
    // Set before anything is read, so a standard header too short to use still counts as played
    // and the next record goes to the switch.
    m_headerDone = true;
    if (size == 22)
    {
        // The placeable header: the standard header is still to come.
        m_headerDone = false;
        int32_t l = s16(r + 6), t = s16(r + 8), rt = s16(r + 10), b = s16(r + 12);
        // The box may be given with its corners swapped. Sorting them makes w and h non-negative,
        // and l and t the window origin.
        if (l > rt)
            std::swap(l, rt);
        if (t > b)
            std::swap(t, b);
        const int32_t w = rt - l, h = b - t;
        uint32_t inch = u16(r + 14);
        if (inch == 0)
            inch = 1440;
        // An empty box sets no mapping and would divide by zero below. m_placeable stays false, so
        // the window extent sizes the picture as if there were no box.
        if (w == 0 || h == 0)
            return;
        // The box is converted to 96 units per inch: a width of 2880 at 1440 per inch is two
        // inches and gives 192.
        const double vw = 96.0 * w / inch, vh = 96.0 * h / inch;
        m_device.SetMapMode(MfGdiTransform::MM_ANISOTROPIC);
        m_device.SetWindowOrg(l, t);
        m_device.SetWindowExt(w, h);
        m_device.SetViewportOrg(0, 0);
        m_device.SetViewportExt(vw, vh);
        m_device.SetViewBox(0, 0, vw, vh);
        m_placeable = true;
        // Kept for the viewport origin records, which count in the units of the box: 192 / 2880 is
        // one fifteenth of a viewport unit for each.
        m_deviceUnitX = vw / w;
        m_deviceUnitY = vh / h;
        return;
    }
    if (size >= 18)
    {
        const uint32_t words = u32(r + 6);
        // Sizes are in 16-bit words: 9 for the header and at least 3 for a record. The result is
        // thus an upper bound on the records, not a count: 309 words give 100. Fewer than 9 words
        // leave it unknown.
        m_records = words < 9 ? -1 : long((words - 9) / 3);
        // The objects take the lowest free slot of as many as the header
        // declares (a creation past them is refused, so later selections
        // name the slots the picture's writer counted); a header declaring
        // none holds the objects its records make, up to the table's bound.
        if (const uint16_t objects = u16(r + 10))
            m_device.Objects().SetLimit(objects);
    }
}

void MfWmfPlayer::playSetWindowExt(unsigned long size, const unsigned char* r)
{
    need(size, 10);
    const int32_t x = s16(r + 8), y = s16(r + 6);
    // Until the picture draws, its last window extent sets the viewport up
    // (the target, or 600 units along the longer side); a viewport the
    // picture has scaled since (an embedded picture placed in part of its
    // frame) stays as scaled.
    if (!m_placeable && !m_viewportScaled && !m_device.Driver().EmittedGraphics())
    {
        // A target size given from outside wins over the picture's own proportions and is used
        // even when the extent is zero.
        if (m_fit)
        {
            m_device.SetMapMode(MfGdiTransform::MM_ANISOTROPIC);
            m_device.SetViewportExt(m_targetWidth, m_targetHeight);
            m_device.SetViewBox(0, 0, m_targetWidth, m_targetHeight);
        }
        else if (x != 0 && y != 0)
        {
            // 600 units along the longer side.
            m_device.SetMapMode(MfGdiTransform::MM_ANISOTROPIC);
            // The smaller factor fits both sides: a window of 1200 by 300 gives 0.5 and 2, so 0.5
            // is used and the viewport is 600 by 150. A zero extent never gets here, as it would
            // divide by zero.
            const double s = std::fabs(std::min(600.0 / x, 600.0 / y));
            const double vx = std::fabs(x * s), vy = std::fabs(y * s);
            m_device.SetViewportExt(vx, vy);
            m_device.SetViewBox(0, 0, vx, vy);
        }
    }
    // The window extent is passed on in every case, after the mapping mode has been chosen. Only
    // the viewport set-up above is conditional.
    m_device.SetWindowExt(x, y);
    // From now on a scaling of the viewport is taken as the picture's own and keeps later window
    // extents from replacing it.
    m_windowSet = true;
}

void MfWmfPlayer::playPalette(uint32_t function, unsigned long size, const unsigned char* r)
{
    if (function == 313)
    {
        need(size, 8);
        m_device.ResizePalette(u16(r + 6));
        return;
    }
    // The length is checked twice, first for the count and then for the entries it announces: 16
    // colours need 74 bytes. The reserve and the loop rely on the second check.
    need(size, 10);
    const uint32_t n = u16(r + 8);
    need(size, 10 + 4ull * n);
    ChVector<CsColour> colours;
    colours.reserve(n);
    for (uint32_t i = 0; i < n; ++i)
        colours.push_back(colour(m_device, u32(r + 10 + 4 * i)));
    // Both functions share one layout, but the word at r + 6 is the first entry to change only
    // when an existing palette is updated. Creation does not use it.
    if (function == 55)
        m_device.SetPaletteEntries(u16(r + 6), colours);
    else
        m_device.CreatePalette(colours, kAnyIndex);
}

void MfWmfPlayer::playCreateBrushIndirect(unsigned long size, const unsigned char* r)
{
    need(size, 14);
    uint32_t style = u16(r + 6);
    // Styles 3 to 9 are played as style 1 rather than refused, so the record still makes a brush.
    // Styles above 9 raise 9007, and Play then fills the slot with a placeholder.
    if (style >= 3 && style <= 9)
        style = 1;
    else if (style > 2)
        throw CsException(9007);
    const CsColour c = colour(m_device, u32(r + 8));
    uint32_t hatch = u16(r + 12);
    // A hatch number outside 0 to 5 is replaced, not refused, so that it cannot cost the picture
    // its brush.
    if (hatch >= 6)
        hatch = 0xFFFFFF;
    m_device.CreateBrush(static_cast<MfGdiBrush::BRUSHSTYLE>(style), c,
                         static_cast<MfGdiBrush::HATCHSTYLE>(hatch), kAnyIndex);
}

void MfWmfPlayer::playPolygon(unsigned long size, const unsigned char* r)
{
    need(size, 8);
    const uint32_t n = u16(r + 6);
    need(size, 8 + 4ull * n);
    // Fewer than two points enclose nothing, so the record is dropped without an error.
    if (n < 2)
        return;
    m_device.Polygon(points(r + 8, n));
}

void MfWmfPlayer::playPolyline(unsigned long size, const unsigned char* r)
{
    // A record without room for even one point, 8 + 4 bytes, is passed over silently; a count that
    // promises more points than are present is an error.
    if (size < 12)
        return;
    const uint32_t n = u16(r + 6);
    need(size, 8 + 4ull * n);
    m_device.Polyline(points(r + 8, n));
}

void MfWmfPlayer::playPolyPolygon(unsigned long size, const unsigned char* r)
{
    need(size, 8);
    const uint32_t n = u16(r + 6);
    need(size, 8 + 2ull * n);
    ChVector<ChVector<CsPoint<double> > > polys;
    polys.reserve(n);
    // All the counts come first and the points of all polygons follow. With two polygons of 3 and
    // 4 points the first starts at byte 12 and the second at 24, and the record ends at 40.
    uint64_t at = 8 + 2ull * n;
    for (uint32_t i = 0; i < n; ++i)
    {
        const uint32_t count = u16(r + 8 + 2 * i);
        // One bad count refuses the whole record. Nothing has been drawn by then, because the
        // device is called only after every polygon has been read.
        if (count < 2)
            throw CsException(9007);
        if (at + 4ull * count > size)
            throw MfShortRecord();
        polys.push_back(points(r + at, count));
        at += 4ull * count;
    }
    m_device.PolyPolygon(polys);
}

void MfWmfPlayer::playCreateRegion(unsigned long size, const unsigned char* r)
{
    need(size, 6);
    const unsigned char* o = r + 6;
    const uint64_t length = size - 6;
    // A record without region data makes an empty region.
    if (length == 0)
    {
        m_device.CreateRegion(ChVector<CsRect<double> >());
        return;
    }
    // Region data too short for its header still takes an object slot, as
    // an empty region: the objects made after it keep their indices.
    if (length < 22)
    {
        m_device.CreateRegion(ChVector<CsRect<double> >());
        return;
    }
    const uint32_t scans = u16(o + 10);
    const uint32_t maxCount = u16(o + 12);
    std::vector<CsRect<double> > found;
    uint64_t at = 22;
    for (uint32_t k = 0; k < scans; ++k)
    {
        if (at + 6 > length)
            throw MfShortRecord();
        // The values of a scan are left and right edges in pairs, so an odd count cannot be used.
        // The error leaves before any region is made, and Play puts the placeholder.
        const uint32_t c = std::min(u16(o + at), maxCount);
        if (c % 2)
            throw CsException(9007);
        const int32_t top = s16(o + at + 2), bottom = s16(o + at + 4);
        if (at + 6 + 2ull * c > length)
            throw MfShortRecord();
        for (uint32_t i = 0; i < c; i += 2)
        {
            const int32_t left = s16(o + at + 6 + 2 * i), right = s16(o + at + 8 + 2 * i);
            // Edges may come in either order and are sorted, so every rectangle has its left and
            // top no greater than its right and bottom.
            found.push_back(CsRect<double>(std::min(left, right), std::min(top, bottom), std::max(left, right),
                                           std::max(top, bottom)));
        }
        // A scan is three words, its c values and one closing word: with c = 4 it takes 6 + 10 =
        // 16 bytes. The check above leaves out the closing word, so the last scan may end without
        // it.
        at += 6 + 2ull * (c + 1);
    }
    ChVector<CsRect<double> > rects;
    rects.reserve(static_cast<uint32_t>(found.size()));
    for (const CsRect<double>& rect : found)
        rects.push_back(rect);
    // The region is made once, after all scans have been read, so a record that breaks off midway
    // never makes a partial one. No scans at all give an empty region.
    m_device.CreateRegion(rects);
}
