// Values straight from a file reach the driver unchecked: extreme and
// degenerate arguments must draw something or nothing, never crash, hang or
// trip the sanitizers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "formats/metafile/driver/iPhoneBitmap.h"
#include "formats/metafile/driver/tests/DriverTestSupport.h"
#include "platform/graphics/PgImage.h"
#include "platform/graphics/tests/PgTestSupport.h"

namespace extreme_values_test {

using drivertest::Canvas;

// The comma operator calls useTestFonts() while this file's statics are initialised, before a test
// body runs; true is just a value to store.
static const bool g_fontsPinnedExtreme = (pgtest::useTestFonts(), true);

// No expectations: the test passes when every call returns. One canvas serves throughout, so
// brush, pen and view box stay in force for later calls and the order matters.
TEST(MfiPhoneGdiDeviceDriver, ExtremeArgumentsDrawSafely)
{
    const int32_t lo = INT32_MIN, hi = INT32_MAX;
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    Canvas c(32, 32);
    c.brush(0xFF0000);
    c.pen(MfGdiPen::PS_DASH, hi, 0x000000);
    MfGdiDeviceContext& dc = c.dc;
    MfiPhoneGdiDeviceDriver& d = *c.driver;
    // hi - lo is 4294967295, more than int32_t holds, so a width computed in 32 bits would
    // overflow.
    d.Rectangle(dc, lo, lo, hi, hi);
    d.ellipse(dc, lo, 0, hi, 1);
    d.RoundRect(dc, 0, 0, 10, 10, 1e-300, 1e300);
    d.RoundRect(dc, lo, lo, hi, hi, nan, inf);
    d.Arc(dc, lo, lo, hi, hi, 0, 0, 0, 0);
    d.Arc(dc, 5, 5, 5, 5, 1, 1, 2, 2);
    d.Pie(dc, lo, lo, hi, hi, hi, 0, lo, 0);
    d.Chord(dc, 0, 0, 0, 0, 0, 0, 0, 0);
    CsPoint<double> cp(nan, inf);
    d.AngleArc(dc, 0, 0, UINT32_MAX, 1e300, -1e300, cp);
    // With an ordinary radius, a sweep of 1e9 is millions of turns in degrees or radians, so going
    // round turn by turn would look like a hang.
    d.AngleArc(dc, 0, 0, 10, 0, 1e9, cp);
    d.Bezier(dc, lo, hi, hi, lo, 0, 0, hi, hi);
    ChVector<CsPoint<double> > pts;
    // Comparisons with NaN are false, so a check such as x < min || x > max lets it through.
    pts.push_back(CsPoint<double>(nan, nan));
    pts.push_back(CsPoint<double>(inf, -inf));
    pts.push_back(CsPoint<double>(1e300, -1e300));
    d.Polyline(dc, pts);
    d.Polygon(dc, pts);
    d.MoveTo(dc, nan, inf);
    d.LineTo(dc, -inf, 1e308);
    d.PatBlt(dc, lo, lo, hi, hi, 0x00F00021);
    d.SetViewBox(dc, 0, 0, 0, 0);
    d.SetViewBox(dc, nan, 0, inf, 1);
    std::unique_ptr<MfGdiRasterBitmap> img(new iPhoneBitmap(MfGdiRasterBitmap::BI_PNG, MfGdiRasterBitmap::Orientation(),
                                                            pg::Image::blank(4, 4)));
    d.StretchBlt(dc, lo, lo, hi, hi, *img, lo, lo, hi, hi, 0xCC0020, CsMatrix2D<double>(), 0);
    // The source starts inside the 4 x 4 image, but 3 + INT32_MAX overflows.
    d.StretchBlt(dc, 0, 0, 10, 10, *img, 3, 3, hi, hi, 0xCC0020, CsMatrix2D<double>(), 0);
    d.BitBlt(dc, 0, 0, 0, 0, *img, -5, -5, 0xCC0020, CsMatrix2D<double>(), 0);
    CsMatrix2D<double> huge(1e300, 0, 0, 1e300, nan, 0);
    MfGdiBrush* texture = d.CreateTextureBrush(dc, *img, true, huge, 0, 0, 0, 0);
    dc.TakeBrush(texture);
    // The fill puts the texture and its huge matrix to use.
    d.Rectangle(dc, 0, 0, 10, 10);
    dc.TakeBrush(d.CreateLinearGradientBrush(dc, CsRect<double>(nan, inf, -inf, 1e300), CsColour(0u), CsColour(0u),
                                             MfGdiBrush::WRAP_TILE, huge, false, ChVector<CsColour>(),
                                             ChVector<double>(), ChVector<double>(), ChVector<double>()));
    d.Rectangle(dc, 0, 0, 10, 10);
    d.Polygon(dc, pts);
    // A transform that cannot be drawn with draws nothing.
    dc.m_transform.SetViewTransform(CsMatrix2D<double>(0, 0, 0, 0, 0, 0));
    d.Rectangle(dc, 0, 0, 10, 10);
    // Negating INT32_MIN gives 2147483648, one too many for int32_t, which matters wherever a
    // size's sign is dropped.
    MfGdiFont* font = d.CreateFont(lo, lo, lo, lo, lo, true, true, true, CharSet_ansi, MfGdiFont::OUT_DEFAULT_PRECIS, 0,
                                   MfGdiFont::DEFAULT_QUALITY, MfGdiFont::DEFAULT_PITCH, MfGdiFont::FF_DONTCARE,
                                   CsString(), CsString(), CsString(), 0, 0, 0, 0, 0, 0);
    // The font was not handed to dc, unlike the brushes, so the test deletes it.
    delete font;
}

}  // namespace extreme_values_test
