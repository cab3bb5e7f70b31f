#include "formats/metafile/driver/MfRender.h"
#include "formats/metafile/MfRecordBytes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "formats/metafile/MfEmfPlayer.h"
#include "formats/metafile/MfEmfReader.h"
#include "formats/metafile/MfGdiGraphicsDevice.h"
#include "formats/metafile/MfSniffer.h"
#include "formats/metafile/MfWmfPlayer.h"
#include "formats/metafile/MfWmfReader.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "formats/metafile/pict/PictHeader.h"
#include "formats/metafile/pict/PictReader.h"
#include "foundation/base/ChIStrStream.h"
#include "foundation/base/CsException.h"
#include "platform/graphics/PgContext.h"

using namespace mfbytes;

namespace {

unsigned long kindOf(const unsigned char* bytes, size_t size)
{
    return MfSniffer::FileType(static_cast<unsigned long>(size < 256 ? size : 256), bytes);
}

// The header of a QuickDraw picture, false when the bytes hold none.
bool pictHeader(const unsigned char* bytes, size_t size, PictHeader& header)
{
    return PictHeader::Read(bytes, size < PictHeader::kPeek ? size : PictHeader::kPeek, header);
}

// Whole pixels for a size in pixels, at least 1, the pair capped to the
// driver's largest bitmap with its aspect kept.
void clampSize(double w, double h, uint32_t& width, uint32_t& height)
{
    if (!(w >= 1) || !std::isfinite(w))
        w = 1;
    if (!(h >= 1) || !std::isfinite(h))
        h = 1;
    const double cap = double(MfiPhoneGdiDeviceDriver::kMaxBitmapPixels);
    if (w * h > cap)
    {
        const double s = std::sqrt(cap / (w * h));
        w *= s;
        h *= s;
    }
    if (w > 32767)
    {
        h = h * 32767 / w;
        w = 32767;
    }
    if (h > 32767)
    {
        w = w * 32767 / h;
        h = 32767;
    }
    width = static_cast<uint32_t>(std::max(1.0, std::floor(w + 0.5)));
    height = static_cast<uint32_t>(std::max(1.0, std::floor(h + 0.5)));
}

// The extent of the frame that the players fit into the driver's units: an
// EMF header's frame in reference-device pixels, a placeable WMF's box at 96
// pixels per inch; 0 where the picture gives none. The shape of the frame on
// paper goes to pw x ph: an EMF's reference pixels need not be square, and
// its frame in 0.01 mm is the picture's true shape.
void frameExtent(unsigned long kind, const unsigned char* bytes, size_t size, double& fw, double& fh, double& pw,
                 double& ph)
{
    fw = fh = pw = ph = 0;
    if ((kind == MfSniffer::EMF || kind == MfSniffer::EMF_PLUS) && size >= 88)
    {
        const int32_t devX = int32_t(u32(bytes + 72)), devY = int32_t(u32(bytes + 76));
        const int32_t mmX = int32_t(u32(bytes + 80)), mmY = int32_t(u32(bytes + 84));
        const double sx = devX > 0 && mmX > 0 ? devX / (mmX * 100.0) : 96.0 / 2540.0;
        const double sy = devY > 0 && mmY > 0 ? devY / (mmY * 100.0) : 96.0 / 2540.0;
        pw = std::fabs(double(int32_t(u32(bytes + 32))) - int32_t(u32(bytes + 24)));
        ph = std::fabs(double(int32_t(u32(bytes + 36))) - int32_t(u32(bytes + 28)));
        fw = pw * sx;
        fh = ph * sy;
    }
    else if (kind == MfSniffer::WMF && size >= 22 && u32(bytes) == 0x9AC6CDD7u)
    {
        const double inch = u16(bytes + 14) ? u16(bytes + 14) : 1440;
        fw = pw = std::fabs(96.0 * (s16(bytes + 10) - s16(bytes + 6)) / inch);
        fh = ph = std::fabs(96.0 * (s16(bytes + 12) - s16(bytes + 8)) / inch);
    }
}

// The box around the points that the drawing records of a WMF without a
// placeable header name, when it sets no window extent before drawing: such
// a picture gives its size nowhere else, and it is fitted to the bitmap by
// this box as LibreOffice does. False when a window extent comes first or
// no record names a point.
bool wmfDrawingBounds(const unsigned char* bytes, size_t size, int32_t& left, int32_t& top, int32_t& right,
                      int32_t& bottom)
{
    if (size < 18 || u32(bytes) == 0x9AC6CDD7u)
        return false;
    bool any = false;
    const auto add = [&](int32_t x, int32_t y) {
        if (!any)
        {
            left = right = x;
            top = bottom = y;
            any = true;
            return;
        }
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    };
    size_t at = 18;
    for (int steps = 0; steps < 1000000 && at + 6 <= size; ++steps)
    {
        const uint64_t words = u32(bytes + at);
        const uint32_t function = u16(bytes + at + 4);
        if (words < 3 || words > (size - at) / 2 || function == 0)
            break;
        const unsigned char* r = bytes + at;
        const size_t end = 2 * size_t(words);
        switch (function)
        {
        case 0x20C: // SetWindowExt
            if (!any)
                return false;
            break;
        case 0x213: // LineTo
        case 0x214: // MoveTo
        case 0xA32: // ExtTextOut
            if (end >= 10)
                add(s16(r + 8), s16(r + 6));
            break;
        case 0x418: // Ellipse
        case 0x41B: // Rectangle
        case 0x61C: // RoundRect
        case 0x817: // Arc
        case 0x81A: // Pie
        case 0x830: // Chord
            // The box is the last four parameters: bottom, right, top, left.
            if (end >= 14)
            {
                add(s16(r + end - 2), s16(r + end - 4));
                add(s16(r + end - 6), s16(r + end - 8));
            }
            break;
        case 0x324: // Polygon
        case 0x325: // Polyline
        {
            const size_t n = end >= 8 ? u16(r + 6) : 0;
            for (size_t i = 0; i < n && 8 + 4 * i + 4 <= end; ++i)
                add(s16(r + 8 + 4 * i), s16(r + 10 + 4 * i));
            break;
        }
        case 0x538: // PolyPolygon
        {
            const size_t polygons = end >= 8 ? u16(r + 6) : 0;
            size_t points = 0;
            for (size_t i = 0; i < polygons && 8 + 2 * i + 2 <= end; ++i)
                points += u16(r + 8 + 2 * i);
            const size_t first = 8 + 2 * polygons;
            for (size_t i = 0; i < points && first + 4 * i + 4 <= end; ++i)
                add(s16(r + first + 4 * i), s16(r + first + 2 + 4 * i));
            break;
        }
        default:
            break;
        }
        at += end;
    }
    return any && right > left && bottom > top;
}

} // namespace

MfRender::Result::Result() = default;
MfRender::Result::Result(Result&&) = default;
MfRender::Result::~Result() = default;

bool MfRender::pictureSize(const unsigned char* bytes, size_t size, uint32_t& width, uint32_t& height)
{
    const unsigned long kind = kindOf(bytes, size);
    if (kind == MfSniffer::NONE)
    {
        PictHeader header;
        if (!pictHeader(bytes, size, header))
            return false;
        // The frame in points; 600 pixels square without one.
        const double w = header.m_width, h = header.m_height;
        if (w >= 1 && h >= 1)
            clampSize(w * 96.0 / 72.0, h * 96.0 / 72.0, width, height);
        else
            clampSize(600, 600, width, height);
        return true;
    }
    if (kind == MfSniffer::EMF || kind == MfSniffer::EMF_PLUS)
    {
        if (size < 40)
            return false;
        // The frame, in 0.01 mm, else the bounds in device pixels.
        double w = (double(int32_t(u32(bytes + 32))) - int32_t(u32(bytes + 24))) * 96.0 / 2540.0;
        double h = (double(int32_t(u32(bytes + 36))) - int32_t(u32(bytes + 28))) * 96.0 / 2540.0;
        if (!(std::fabs(w) >= 1) || !(std::fabs(h) >= 1))
        {
            w = double(int32_t(u32(bytes + 16))) - int32_t(u32(bytes + 8)) + 1;
            h = double(int32_t(u32(bytes + 20))) - int32_t(u32(bytes + 12)) + 1;
        }
        clampSize(std::fabs(w), std::fabs(h), width, height);
        return true;
    }
    if (kind != MfSniffer::WMF)
        return false;
    size_t at = 0;
    if (size >= 22 && u32(bytes) == 0x9AC6CDD7u)
    {
        // The placeable box at 96 pixels per inch.
        const int32_t w = std::abs(s16(bytes + 10) - s16(bytes + 6));
        const int32_t h = std::abs(s16(bytes + 12) - s16(bytes + 8));
        const double inch = u16(bytes + 14) ? u16(bytes + 14) : 1440;
        if (w > 0 && h > 0)
        {
            clampSize(96.0 * w / inch, 96.0 * h / inch, width, height);
            return true;
        }
        at = 22;
    }
    // Without a box: the first window extent before any drawing, 600 pixels
    // along its longer side.
    double w = 600, h = 600;
    at += 18;
    for (int steps = 0; steps < 100000 && at + 6 <= size; ++steps)
    {
        const uint64_t words = u32(bytes + at);
        const uint32_t function = u16(bytes + at + 4);
        if (words < 3 || at + 2 * words > size || function == 0)
            break;
        if (function == 524 && words >= 5)
        {
            const int32_t x = s16(bytes + at + 8), y = s16(bytes + at + 6);
            if (x != 0 && y != 0)
            {
                const double s = std::fabs(std::min(600.0 / x, 600.0 / y));
                w = std::fabs(x * s);
                h = std::fabs(y * s);
            }
            break;
        }
        // Records that draw end the search.
        static const uint32_t kDrawing[] = {298,  299,  531,  552,  804,  805,  1048, 1051, 1313, 1336,
                                            1564, 1565, 2071, 2074, 2096, 2338, 2368, 2610, 2881, 3907};
        if (std::find(std::begin(kDrawing), std::end(kDrawing), function) != std::end(kDrawing))
            break;
        at += 2 * words;
    }
    clampSize(w, h, width, height);
    return true;
}

MfRender::Result MfRender::renderMetafile(const unsigned char* bytes, size_t size, uint32_t width, uint32_t height)
{
    return renderMetafile(bytes, size, width, height, 0, 0);
}

MfRender::Result MfRender::renderMetafile(const unsigned char* bytes, size_t size, uint32_t width, uint32_t height,
                                          uint32_t pixelWidth, uint32_t pixelHeight)
{
    const unsigned long kind = kindOf(bytes, size);
    PictHeader header;
    const bool pict = kind == MfSniffer::NONE && pictHeader(bytes, size, header);
    if (kind == MfSniffer::NONE && !pict)
        throw CsException(9005);
    if (width < 1 || height < 1 || size > 0x7FFFFFFFu)
        throw CsException(1);
    Result result;
    // A driver of (w - 1) x (h - 1) units has w x h pixels.
    const double w = double(width) - 1, h = double(height) - 1;
    if (pixelWidth == 0 || pixelHeight == 0)
        result.driver.reset(MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(w, h)));
    else if (pixelWidth <= 32767 && pixelHeight <= 32767)
        result.driver.reset(MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(w, h), int32_t(pixelWidth),
                                                                        int32_t(pixelHeight)));
    if (!result.driver || !result.driver->GetContext())
        throw CsException(1);
    // Picture units run y down from the top-left corner, the driver's
    // (w - 1) x (h - 1) units spread over all w x h pixels.
    pg::Context& context = *result.driver->GetContext();
    double kx = w > 0 ? context.width() / w : 1, ky = h > 0 ? context.height() / h : 1;
    if (w > 0 && h > 0)
    {
        // The reader fits its frame into the driver's units with one scale
        // for both axes, which leaves a strip of a bitmap whose units do not
        // keep the frame's aspect: a picture's frame is spread over every
        // pixel, as LibreOffice stretches a picture over its shape. A
        // metafile is spread only over the strip that rounding to whole
        // pixels leaves; one fitted into another aspect keeps its own.
        double fw = 0, fh = 0, pw = 0, ph = 0;
        if (pict)
        {
            fw = pw = double(header.m_frame[2]) - header.m_frame[0];
            fh = ph = double(header.m_frame[3]) - header.m_frame[1];
        }
        else
            frameExtent(kind, bytes, size, fw, fh, pw, ph);
        if (fw >= 1 && fh >= 1 && pw > 0 && ph > 0)
        {
            // Whether the bitmap has the frame's shape on paper, but for
            // rounding (of the bitmap, or of a small picture's own size in
            // whole pixels, by which a width asked for sets the height); the
            // players fit the frame's pixels with one scale.
            const double s = std::min(w / fw, h / fh), p = std::min(w / pw, h / ph);
            const bool shaped = (w - pw * p < 1 && h - ph * p < 1) || std::fabs(w * ph / (h * pw) - 1) < 0.01;
            if (pict || shaped)
            {
                kx = context.width() / (fw * s);
                ky = context.height() / (fh * s);
            }
        }
    }
    // Played smaller than the size asked, the picture keeps its lines'
    // weights: a cosmetic pen covers one pixel of that size, as the picture
    // scaled down would show it.
    if (pixelWidth != 0 && pixelHeight != 0 && !pict)
        result.driver->SetThinnestLine(
            std::min(1.0, std::sqrt(double(pixelWidth) / width * (double(pixelHeight) / height))));
    context.translateCTM(0, context.height());
    context.scaleCTM(kx, -ky);
    // QuickDraw's pens cover whole pixels: its thin ones are drawn one
    // pixel wide on the pixels, as LibreOffice draws them, not blurred over
    // two.
    context.setSnapsThinStrokes(pict);
    // Played at the size shown, lines thinner than a pixel lie on the
    // pixels at their own shade, as LibreOffice draws a metafile's thin pens.
    if (pixelWidth != 0 && pixelHeight != 0)
        context.setCentresThinStrokes(true);

    MfGdiGraphicsDevice device(*result.driver);
    device.Init();
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    if (kind == MfSniffer::WMF && wmfDrawingBounds(bytes, size, left, top, right, bottom))
    {
        device.SetMapMode(MfGdiTransform::MM_ANISOTROPIC);
        device.SetWindowOrg(left, top);
        device.SetWindowExt(right - left, bottom - top);
        device.SetViewportOrg(0, 0);
        device.SetViewportExt(w, h);
        device.SetViewBox(0, 0, w, h);
    }
    ChIStrStream stream(bytes, static_cast<uint32_t>(size));
    try
    {
        if (pict)
        {
            PictReader reader(stream, *result.driver, device.Context(), static_cast<uint32_t>(size));
            reader.Process(nullptr);
        }
        else if (kind == MfSniffer::WMF)
        {
            MfWmfPlayer player(device);
            MfWmfReader reader(player);
            reader.Play(stream, true, w, h);
        }
        else
        {
            MfEmfPlayer player(device);
            MfEmfReader reader(player);
            reader.Play(stream, true, w, h);
        }
    }
    catch (const CsException& e)
    {
        if (e.m_code != 9007)
            throw;
        result.malformed = true;
    }
    return result;
}
