/*
 * Crops a picture by working each axis on its own: the shares cut off or added become a smaller
 * source, or a target drawn in by its empty margins. ApplyCrop limits the crops, runs the same
 * axis step for x and then y on 64-bit locals, keeps the source inside the rectangle it came with
 * and writes both rectangles back. An axis that is refused leaves the caller's rectangles as they
 * were.
 */
#include "formats/metafile/MfUtil.h"
#include "formats/metafile/MfRecordBytes.h"

#include <cmath>

using mfbytes::clamp32;

namespace {

int32_t clampCrop(int32_t v)
{
    const int32_t low = -16 * 65536;
    return v < low ? low : v > 65536 ? 65536 : v;
}

int64_t toInt(double v)
{
    // NaN is unequal to itself. It and values beyond int64_t are dealt with before the cast, which
    // would be undefined for them.
    if (!(v == v))
        return 0;
    if (v > 4e18)
        return int64_t(4e18);
    if (v < -4e18)
        return int64_t(-4e18);
    return static_cast<int64_t>(v);
}

// One axis: origin and extent of source and target, the two crops.
bool cropAxis(int64_t& srcStart, int64_t& srcSize, int64_t& dstStart, int64_t& dstSize, double lead, double trail)
{
    const double divisor = 1.0 - lead - trail;
    if (!(divisor > 0))
        return false;
    // The length the uncropped picture would have in the target: 100 units with 0.25 cut from each
    // end give 200. With a lead of -0.5 and no trail, 150 units give 100, so the target starts 50
    // later and is 100 long.
    const int64_t full = toInt(std::ceil(double(dstSize) / divisor));
    const int64_t dLead = toInt(lead * double(full));
    const int64_t dTrail = toInt(trail * double(full));
    // The trailing share is taken of the whole source, not of what the leading cut leaves: 80 with
    // 0.25 at each end goes to 60 and then to 40.
    const int64_t srcBefore = srcSize;
    if (dLead < 0)
    {
        dstStart += -dLead;
        dstSize -= -dLead;
    }
    else if (dLead > 0)
    {
        const int64_t k = toInt(std::ceil(lead * double(srcSize)));
        srcStart = k;
        if (srcSize > k)
            srcSize -= k;
    }
    if (dTrail < 0)
        dstSize -= -dTrail;
    else if (dTrail > 0)
        srcSize = toInt(double(srcSize) - std::ceil(trail * double(srcBefore)));
    return true;
}

} // namespace

bool MfUtil::ApplyCrop(CsRect<int32_t>& src, CsRect<int32_t>& dst, int32_t left, int32_t top, int32_t right,
                       int32_t bottom)
{
    const double fl = clampCrop(left) / 65536.0, ft = clampCrop(top) / 65536.0;
    const double fr = clampCrop(right) / 65536.0, fb = clampCrop(bottom) / 65536.0;
    const int64_t bitmapW = int64_t(src[2]) - src[0], bitmapH = int64_t(src[3]) - src[1];
    int64_t sx = src[0], sw = bitmapW, sy = src[1], sh = bitmapH;
    int64_t dx = dst[0], dw = int64_t(dst[2]) - dst[0], dy = dst[1], dh = int64_t(dst[3]) - dst[1];
    if (!cropAxis(sx, sw, dx, dw, fl, fr) || !cropAxis(sy, sh, dy, dh, ft, fb))
        return false;
    // The source stays inside the bitmap.
    const int64_t x0 = src[0], y0 = src[1];
    if (sx < x0)
    {
        sw -= x0 - sx;
        sx = x0;
    }
    if (sy < y0)
    {
        sh -= y0 - sy;
        sy = y0;
    }
    if (sx + sw > x0 + bitmapW)
        sw = x0 + bitmapW - sx;
    if (sy + sh > y0 + bitmapH)
        sh = y0 + bitmapH - sy;
    src = CsRect<int32_t>(clamp32(sx), clamp32(sy), clamp32(sx + sw), clamp32(sy + sh));
    dst = CsRect<int32_t>(clamp32(dx), clamp32(dy), clamp32(dx + dw), clamp32(dy + dh));
    return sw > 0 && sh > 0 && dw > 0 && dh > 0;
}
