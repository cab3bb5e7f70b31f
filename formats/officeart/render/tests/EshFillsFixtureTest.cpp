// The brushes, pens and arrowheads made for the shapes of a presentation
// written by LibreOffice (data/fills.ppt, converted from data/fills.fodp by
// make_fills.py), compared with what an independent script reads from the
// source's fill, stroke and marker attributes.
#include "formats/officeart/EshColorScheme.h"
#include "formats/officeart/EshFill.h"
#include "formats/officeart/EshStroke.h"
#include "formats/officeart/render/EshGdiLinecap.h"
#include "formats/officeart/render/EshGdiObjectFactory.h"
#include "formats/officeart/render/EshRendererContext.h"
#include "formats/officeart/render/tests/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace esh_fills_fixture_test {

using namespace rendertest;

namespace {

// Keeps the arguments of the last gradient or texture brush made.
class CaptureDriver : public ::RecordingDriver
{
public:
    MfGdiBrush* CreateLinearGradientBrush(MfGdiDeviceContext& dc, const CsRect<double>& e, const CsColour& s,
                                          const CsColour& en, MfGdiBrush::WRAPMODE w, const CsMatrix2D<double>& m,
                                          bool flag, const ChVector<CsColour>& stops, const ChVector<double>& pos,
                                          const ChVector<double>& l1, const ChVector<double>& l2) override
    {
        rect = e;
        first = s;
        last = en;
        wrap = w;
        matrix = m;
        return RecordingDriver::CreateLinearGradientBrush(dc, e, s, en, w, m, flag, stops, pos, l1, l2);
    }
    MfGdiBrush* CreatePathGradientBrush(MfGdiDeviceContext& dc, const ChVector<CsPoint<double> >& boundary,
                                        const CsColour& cc, const CsPoint<double>& c,
                                        const ChVector<CsColour>& surround, MfGdiBrush::WRAPMODE w,
                                        const CsMatrix2D<double>& m, bool flag, const ChVector<CsColour>& stops,
                                        const ChVector<double>& pos, const ChVector<double>& l1,
                                        const ChVector<double>& l2, double d1, double d2) override
    {
        first = cc;
        centre = c;
        colours.clear();
        for (uint32_t i = 0; i < stops.m_count; ++i)
            colours.push_back(stops.m_vector[i]);
        return RecordingDriver::CreatePathGradientBrush(dc, boundary, cc, c, surround, w, m, flag, stops, pos, l1, l2,
                                                        d1, d2);
    }
    MfGdiBrush* CreateTextureBrush(MfGdiDeviceContext& dc, const MfGdiRasterBitmap& b, bool flag,
                                   CsMatrix2D<double>& m, int32_t cl, int32_t ct, int32_t cr, int32_t cb) override
    {
        matrix = m;
        return RecordingDriver::CreateTextureBrush(dc, b, flag, m, cl, ct, cr, cb);
    }

    CsRect<double> rect;
    CsColour first, last;
    MfGdiBrush::WRAPMODE wrap = MfGdiBrush::WRAP_CLAMP;
    CsMatrix2D<double> matrix;
    CsPoint<double> centre;
    std::vector<CsColour> colours;
};

// Stands in for every picture of the file: an 8 × 6 bitmap.
class AnyPicture : public EshObjectProvider
{
public:
    AnyPicture()
    {
        bitmap.m_width = 8;
        bitmap.m_height = 6;
    }
    MfGdiRasterBitmap* retrieveBitmapFromBlip(MfGdiIDeviceDriver&, uint32_t index, MfGdiRasterBitmap::Orientation,
                                              EshBlipTypeEnums& type) override
    {
        asked = index;
        type = EshBlipType_png;
        return index > 0 ? &bitmap : nullptr;
    }
    MfGdiRasterBitmap bitmap;
    uint32_t asked = 0;
};

std::string rgb(const CsColour& c)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02X%02X%02X", unsigned(c.red & 0xFF), unsigned(c.green & 0xFF),
                  unsigned(c.blue & 0xFF));
    return text;
}

// The direction from the first colour to the last as the source measures
// gradient angles: degrees counter-clockwise from "first colour on top".
double angleOf(const CsMatrix2D<double>& m, const CsRect<double>& r)
{
    const double y = 0.5 * (r[1] + r[3]);
    const CsPoint<double> a = m * CsPoint<double>(r[0], y);
    const CsPoint<double> b = m * CsPoint<double>(r[2], y);
    double degrees = std::atan2(b[0] - a[0], b[1] - a[1]) * 180 / M_PI;
    return std::fmod(degrees + 360, 360);
}

double angleDifference(double a, double b, double period)
{
    const double d = std::fmod(std::fabs(a - b), period);
    return std::min(d, period - d);
}

// Every number of a drawing call's log line, in order.
std::vector<double> numbersOf(const std::string& line)
{
    std::vector<double> out;
    std::string digits;
    for (char ch : line + " ")
    {
        if ((ch >= '0' && ch <= '9') || ch == '-' || ch == '.')
            digits += ch;
        else if (!digits.empty())
        {
            out.push_back(std::stod(digits));
            digits.clear();
        }
    }
    return out;
}

void checkFill(const std::vector<std::string>& expected, EshShape& shape, const CsRect<int32_t>& anchor)
{
    const std::string& kind = expected[1];
    CaptureDriver driver;
    MfGdiDeviceContext dc;
    dc.Init(driver);
    EshColorScheme scheme;
    AnyPicture pictures;
    EshRendererContext ctx(true);
    ctx.m_dc = &dc;
    ctx.m_anchor = anchor;
    CsOrientedBounds<int32_t, double> bounds;
    bounds.m_rect = anchor;
    CsRect<int32_t> view(0, 0, 5760, 4320);
    driver.log.clear();
    std::unique_ptr<MfGdiBrush> brush(
        EshGdiObjectFactory::makeBrush(driver, shape.getFill(), nullptr, shape, scheme, pictures, ctx, bounds, view));
    ASSERT_NE(brush, nullptr);
    const std::string log = driver.joined();
    const int alpha = std::stoi(expected[4]);
    if (kind == "solid")
    {
        ASSERT_EQ(log.rfind("CreateSolidBrush", 0), 0u) << log;
        const CsColour c = static_cast<rec::RecBrush*>(brush.get())->m_colour;
        EXPECT_EQ(rgb(c), expected[2]);
        EXPECT_EQ(c.alpha, alpha);
    }
    else if (kind == "linear" || kind == "axial")
    {
        ASSERT_NE(log.find("CreateLinearGradientBrush"), std::string::npos) << log;
        EXPECT_EQ(driver.first.alpha, alpha);
        EXPECT_EQ(driver.last.alpha, alpha);
        const double source = std::stod(expected[5]);
        double drawn = angleOf(driver.matrix, driver.rect);
        if (rgb(driver.first) == expected[3] && rgb(driver.last) == expected[2])
            drawn += 180; // the brush runs from the end colour to the start colour
        else
        {
            EXPECT_EQ(rgb(driver.first), expected[2]);
            EXPECT_EQ(rgb(driver.last), expected[3]);
        }
        if (kind == "linear")
        {
            EXPECT_EQ(driver.wrap, MfGdiBrush::WRAP_TILE);
            EXPECT_LT(angleDifference(drawn, source, 360), 1.0) << "drawn at " << drawn;
        }
        else
        {
            // Mirrored about the middle: only the axis counts.
            EXPECT_EQ(driver.wrap, MfGdiBrush::WRAP_TILE_FLIP_X);
            EXPECT_LT(angleDifference(drawn, source, 180), 1.0) << "drawn at " << drawn;
        }
    }
    else if (kind == "radial")
    {
        ASSERT_NE(log.find("CreatePathGradientBrush"), std::string::npos) << log;
        // The end colour in the centre, the start colour at the rim (the
        // list runs from the rim inward).
        EXPECT_EQ(rgb(driver.first), expected[3]);
        EXPECT_EQ(driver.centre[0], 0.5);
        EXPECT_EQ(driver.centre[1], 0.5);
        ASSERT_EQ(driver.colours.size(), 2u);
        EXPECT_EQ(rgb(driver.colours[0]), expected[2]);
        EXPECT_EQ(rgb(driver.colours[1]), expected[3]);
    }
    else
    {
        ASSERT_NE(log.find("CreateTextureBrush bitmap(8x6)"), std::string::npos) << log;
        EXPECT_GT(pictures.asked, 0u);
        const CsMatrix2D<double>& m = driver.matrix;
        if (kind == "tile")
        {
            // The picture's pixels at 96 per inch: 6 master units each.
            EXPECT_EQ(m.m00, 6);
            EXPECT_EQ(m.m11, 6);
        }
        else
        {
            EXPECT_NEAR(m.m00, (anchor[2] - anchor[0]) / 8.0, 1e-9);
            EXPECT_NEAR(m.m11, (anchor[3] - anchor[1]) / 6.0, 1e-9);
        }
    }
    // The rectangles have no outline.
    std::unique_ptr<MfGdiPen> pen(EshGdiObjectFactory::makePen(driver, shape.getStroke(), shape, scheme, 1.0));
    EXPECT_TRUE(pen->isNull());
}

void checkHead(const std::string& what, int32_t kind, int32_t width, int32_t length, int32_t lineWidth)
{
    std::unique_ptr<EshGdiLinecap> cap(EshGdiObjectFactory::makeLinecap(kind, width, length, lineWidth));
    EXPECT_EQ(cap->getType(), kind) << what;
    cap->setPlacement(CsPoint<double>(1000, 500), 0);
    Device device;
    cap->renderSelf(device.driver, device.dc);
    std::vector<double> numbers;
    for (const std::string& l : device.driver.log)
        if (l.rfind("Polygon", 0) == 0 || l.rfind("ellipse", 0) == 0)
            numbers = numbersOf(l);
    if (kind == 0)
    {
        EXPECT_TRUE(numbers.empty()) << what;
        return;
    }
    ASSERT_GE(numbers.size(), 4u) << what;
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    if (numbers.size() == 4)
    {
        x0 = numbers[0];
        y0 = numbers[1];
        x1 = numbers[2];
        y1 = numbers[3];
    }
    else
        for (size_t i = 0; i + 1 < numbers.size(); i += 2)
        {
            x0 = std::min(x0, numbers[i]);
            x1 = std::max(x1, numbers[i]);
            y0 = std::min(y0, numbers[i + 1]);
            y1 = std::max(y1, numbers[i + 1]);
        }
    // An open arrow's chevron is 1.4 line widths larger each way, its arms'
    // back ends (0.65 line widths thick) reaching a little further back.
    const double w = std::max(lineWidth, 16), grown = kind == 5 ? 1.4 * w : 0.0;
    const double l = w * EshGdiLinecap::s_fLength[length] + grown, h = w * EshGdiLinecap::s_fWidth[width] + grown;
    const double back = kind == 5 ? 0.65 * w * 0.5 * h / std::sqrt(l * l + 0.25 * h * h) : 0.0;
    EXPECT_NEAR(x1 - x0, l + back, 1.0) << what;
    EXPECT_NEAR(y1 - y0, h, 1.0) << what;
}

void checkLine(const std::vector<std::string>& expected, EshShape& shape)
{
    Device device;
    EshColorScheme scheme;
    const EshStroke& stroke = shape.getStroke();
    std::unique_ptr<MfGdiPen> pen(EshGdiObjectFactory::makePen(device.driver, stroke, shape, scheme, 1.0));
    const rec::RecPen& p = *static_cast<rec::RecPen*>(pen.get());
    EXPECT_FALSE(p.isNull());
    EXPECT_EQ(rgb(p.m_colour), expected[1]);
    EXPECT_EQ(p.m_colour.alpha, std::stoi(expected[2]));
    EXPECT_EQ(p.m_width, std::stoi(expected[3]));

    const int32_t end[3] = {stroke.isEndArrowSet() ? stroke.getEndArrow() : EshStroke::getDefaultEndArrow(),
                            stroke.isEndArrowWidthSet() ? stroke.getEndArrowWidth()
                                                        : EshStroke::getDefaultEndArrowWidth(),
                            stroke.isEndArrowLengthSet() ? stroke.getEndArrowLength()
                                                         : EshStroke::getDefaultEndArrowLength()};
    const int32_t start[3] = {
        stroke.isStartArrowSet() ? stroke.getStartArrow() : EshStroke::getDefaultStartArrow(),
        stroke.isStartArrowWidthSet() ? stroke.getStartArrowWidth() : EshStroke::getDefaultStartArrowWidth(),
        stroke.isStartArrowLengthSet() ? stroke.getStartArrowLength() : EshStroke::getDefaultStartArrowLength()};
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(end[k], std::stoi(expected[4 + k])) << "end " << k;
        EXPECT_EQ(start[k], std::stoi(expected[7 + k])) << "start " << k;
    }
    checkHead("end", end[0], end[1], end[2], p.m_width);
    checkHead("start", start[0], start[1], start[2], p.m_width);
}

// Makes the brush of a two-colour linear gradient at the angle (degrees)
// over the box of a rectangle; the driver records what it was asked for.
void makeLinearGradient(CaptureDriver& driver, int32_t angle, const CsRect<int32_t>& box, CsRect<int32_t> view)
{
    EshShape shape;
    shape.getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(1));
    EshFill& fill = shape.getFill();
    fill.setOn(true);
    fill.setFillType(7);
    EshColor a, b;
    EshColor::rgb(0x11, 0x22, 0x33, a);
    EshColor::rgb(0x44, 0x55, 0x66, b);
    fill.setColor(a);
    fill.setColor2(b);
    fill.setAngle(angle * 65536);
    fill.setFocus(100);
    MfGdiDeviceContext dc;
    dc.Init(driver);
    EshColorScheme scheme;
    NoPictures pictures;
    EshRendererContext ctx(true);
    ctx.m_dc = &dc;
    ctx.m_anchor = box;
    CsOrientedBounds<int32_t, double> bounds;
    bounds.m_rect = box;
    std::unique_ptr<MfGdiBrush> brush(
        EshGdiObjectFactory::makeBrush(driver, fill, nullptr, shape, scheme, pictures, ctx, bounds, view));
}

} // namespace

TEST(EshFillsFixture, LinearGradientsTurnAllTheWayRound)
{
    // As LibreOffice reads them: a negative angle turns the first colour's
    // side counter-clockwise from the top, and a positive one (or zero) is
    // drawn as the negative angle half a turn less (90 as -90, 0 as -180),
    // so 0 and 180 run opposite ways. Measured as the source measures them
    // (first colour on top is 0).
    struct Case
    {
        int32_t angle;
        double drawn;
    } cases[] = {
        {0, 0}, {-45, 135}, {-90, 90}, {-135, 45}, {90, 90}, {180, 180}, {270, 270}, {-180, 0}, {-270, 270},
        {-315, 225}, {45, 45}, {135, 135}, {360, 0}, {-360, 0}, {720, 0},
    };
    for (const Case& c : cases)
    {
        CaptureDriver driver;
        makeLinearGradient(driver, c.angle, CsRect<int32_t>(100, 100, 300, 200), CsRect<int32_t>(0, 0, 1000, 500));
        EXPECT_EQ(rgb(driver.first), "112233") << c.angle;
        const double drawn = angleOf(driver.matrix, driver.rect);
        EXPECT_LT(angleDifference(drawn, c.drawn, 360), 0.01) << c.angle << " drawn at " << drawn;
    }
}

// A diagonal gradient runs from one corner of its box to the opposite one,
// whatever the box's sides: across a wide box the first colour lies at one
// corner, the last at the other (the span once grew with the difference of
// the sides, so a wide title showed only the middle of its colours).
TEST(EshFillsFixture, DiagonalGradientsSpanTheBoxCornerToCorner)
{
    const CsRect<int32_t> boxes[] = {{100, 100, 1540, 300}, {100, 100, 300, 300}, {100, 100, 300, 1100}};
    for (const CsRect<int32_t>& box : boxes)
        for (int32_t angle : {-45, -135, 45, 135})
        {
            CaptureDriver driver;
            makeLinearGradient(driver, angle, box, CsRect<int32_t>(0, 0, 2000, 2000));
            // Where each corner falls along the gradient, 0 at its first
            // colour's end and 1 at its last one's.
            const CsMatrix2D<double>& m = driver.matrix;
            const CsRect<double>& g = driver.rect;
            const CsPoint<double> p0 = m * CsPoint<double>(g[0], 0), p1 = m * CsPoint<double>(g[2], 0);
            const double dx = p1[0] - p0[0], dy = p1[1] - p0[1], len2 = dx * dx + dy * dy;
            ASSERT_GT(len2, 0);
            double low = 1e9, high = -1e9;
            for (const CsPoint<double>& c : {CsPoint<double>(box[0], box[1]), CsPoint<double>(box[2], box[1]),
                                             CsPoint<double>(box[0], box[3]), CsPoint<double>(box[2], box[3])})
            {
                const double t = ((c[0] - p0[0]) * dx + (c[1] - p0[1]) * dy) / len2;
                low = std::min(low, t);
                high = std::max(high, t);
            }
            EXPECT_NEAR(low, 0, 1e-6) << angle << " box " << box[2] << "," << box[3];
            EXPECT_NEAR(high, 1, 1e-6) << angle << " box " << box[2] << "," << box[3];
        }
}

TEST(EshFillsFixture, BrushesPensAndHeadsMatchTheSource)
{
    const std::vector<std::vector<std::string>> expected =
        listSource("formats/officeart/render/tests/fodp_fills.py",
                   "formats/officeart/render/tests/data/fills.fodp");
    ASSERT_EQ(expected.size(), 22u);

    NoPictures none;
    TestRenderer renderer(none);
    renderer.setFrame(CsRect<int32_t>(0, 0, 5760, 4320));
    std::vector<std::unique_ptr<EshDrawingTree>> trees;
    const std::vector<Placed> placed =
        renderSlides("formats/officeart/render/tests/data/fills.ppt", renderer, trees);
    ASSERT_EQ(placed.size(), expected.size());
    for (size_t i = 0; i < placed.size(); ++i)
    {
        SCOPED_TRACE("shape " + std::to_string(i));
        EshShape& shape = const_cast<EshShape&>(*placed[i].shape);
        if (expected[i][0] == "fill")
        {
            ASSERT_EQ(expected[i].size(), 6u);
            checkFill(expected[i], shape, placed[i].anchor);
        }
        else
        {
            ASSERT_EQ(expected[i].size(), 10u);
            checkLine(expected[i], shape);
        }
    }
}

}  // namespace esh_fills_fixture_test
