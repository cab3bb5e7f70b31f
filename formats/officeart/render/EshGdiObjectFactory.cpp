#include "formats/officeart/render/EshGdiObjectFactory.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "formats/metafile/MfGdiObject.h"
#include "formats/metafile/MfGdiRasterBitmap.h"
#include "formats/officeart/EshFill.h"
#include "formats/officeart/EshOpt.h"
#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshShapeLib.h"
#include "formats/officeart/EshStroke.h"
#include "formats/officeart/render/EshObjectProvider.h"
#include "formats/officeart/render/EshRenderer.h"
#include "formats/officeart/render/EshRendererContext.h"
#include "foundation/base/CsMath.h"

namespace {

// The stored value of a property as read from the table, without the
// limits a group's getter applies.
int32_t rawLong(const EshPropertyGroup& group, EshPropertyGroup::PID id)
{
    return group.getTable()->getProperty(id, EshOpt::Long)->getLong();
}

CsColour resolveFillColour(const EshFill& fill, const EshShape& shape, const EshColorScheme& scheme, bool second)
{
    CsColour c(0u);
    EshColor colour;
    if (second ? fill.isColor2Set() : fill.isColorSet())
        colour = second ? fill.getColor2() : fill.getColor();
    else
        EshFill::getDefaultColor(colour);
    shape.resolveColor(c, colour, scheme, &fill);
    const EshPropertyGroup::PID opacity = second ? EshFill::Opacity2Id : EshFill::OpacityId;
    if (fill.getTable()->isPropertySet(opacity))
        c.alpha = EshGdiObjectFactory::alphaOf(rawLong(fill, opacity));
    return c;
}

// The gradient stops into two lists; false when the fill has none.
bool copyStops(const EshFill& fill, ChVector<CsColour>& colours, ChVector<double>& positions)
{
    if (!fill.isColorsSet())
        return false;
    const EshTablePropVal<EshGradientStop>* stops = fill.getColors();
    if (!stops)
        return false;
    const bool opacity = fill.isOpacitySet();
    const int32_t raw = opacity ? rawLong(fill, EshFill::OpacityId) : 0;
    for (uint32_t i = 0; i < stops->size(); ++i)
    {
        CsColour c = (*stops)[i].m_colour;
        if (opacity && raw != 255)
            c.alpha = EshGdiObjectFactory::alphaOf(raw);
        colours.push_back(c);
        positions.push_back(static_cast<double>((*stops)[i].m_position));
    }
    return true;
}

int32_t ceilOfFixed(int32_t value)
{
    return static_cast<int32_t>(std::ceil(static_cast<float>(value) * (1.0f / 65536.0f)));
}

template <class T>
void reverse(ChVector<T>& v)
{
    for (uint32_t i = 0, j = v.m_count; i + 1 < j; ++i, --j)
    {
        T t = v.m_vector[i];
        v.m_vector[i] = v.m_vector[j - 1];
        v.m_vector[j - 1] = t;
    }
}

// The fill angle (whole degrees) of a shape turned by a quarter or three
// quarters, shifted by that turn; other shapes keep it.
int32_t quarterTurnedAngle(int32_t raw, const EshShape& shape)
{
    CsOrientedBounds<int32_t, double> own;
    shape.getShapeProperties().getBounds(own);
    double a = own.m_rotation;
    if (own.m_flipHorizontal != own.m_flipVertical)
        a = -a;
    const double q = std::round(a);
    if (std::fabs(a - q) > 1e-6 || std::fmod(std::fabs(q), 180.0) != 90.0)
        return raw;
    return static_cast<int32_t>((raw + static_cast<int64_t>(q)) % 360);
}

MfGdiBrush* linearGradient(MfGdiIDeviceDriver& driver, const EshFill& fill, const EshShape& shape,
                           const EshColorScheme& scheme, EshRendererContext& ctx, const CsRect<int32_t>& bounds,
                           const CsColour& a)
{
    CsRect<double> r(bounds[0], bounds[1], bounds[2], bounds[3]);
    CsMatrix2D<double> m;
    CsColour c1(0u), c2(0u);
    ChVector<CsColour> colours(10);
    ChVector<double> positions(10), list1(10), list2(10);
    // The direction as LibreOffice reads it: a negative angle turns the
    // first colour's side that far counter-clockwise from the top; a
    // positive (or zero) one runs half a turn the other way, so that 90 and
    // -90 both put the first colour on the left, and 0 and 180 are opposite.
    int32_t raw = ceilOfFixed(fill.isAngleSet() ? fill.getAngle() : EshFill::getDefaultAngle()) % 360;
    // A shape turned a quarter (either way, flips counted as the drawing
    // counts them) keeps its shade where its box lies on the page, as
    // LibreOffice shows it: the angle turns back by the shape's own turn.
    raw = quarterTurnedAngle(raw, shape);
    const int32_t turn = raw >= 0 ? (540 - raw) % 360 : -raw;
    // The directions below cover angles from -180 (excluded) to 0 (the first
    // colour at the top); the opposite half turn runs them the other way.
    int32_t angle = 0;
    bool reversed = false;
    if (turn > 0 && turn < 180)
        angle = -turn;
    else if (turn > 180)
    {
        angle = 180 - turn;
        reversed = true;
    }
    else
        reversed = turn == 0;
    const int32_t focus = fill.isFocusSet() ? fill.getFocus() : EshFill::getDefaultFocus();
    if (copyStops(fill, colours, positions) && colours.m_count)
    {
        c1 = colours.m_vector[0];
        c2 = colours.m_vector[colours.m_count - 1];
    }
    else
    {
        c1 = a;
        c2 = resolveFillColour(fill, shape, scheme, true);
    }
    const bool axial = (focus > 40 && focus < 60) || (focus < -40 && focus > -60);
    // An axial gradient has its first colour in the middle unless the angle
    // is positive or zero and the focus not negative, or the other way
    // round: then the first colour lies at both ends.
    if (axial && (raw >= 0) != (focus < 0))
    {
        std::swap(c1, c2);
        reverse(colours);
        reverse(positions);
        for (uint32_t i = 0; i < positions.m_count; ++i)
            positions.m_vector[i] = 1.0 - positions.m_vector[i];
    }
    const CsPoint<double> k = ctx.getCenter();
    if (angle == 0)
    {
        // Turned a quarter about the centre, the span runs over the height.
        const double w = r[2] - r[0], h = r[3] - r[1];
        r = CsRect<double>(k[0] - 0.5 * h, k[1] - 0.5 * w, k[0] + 0.5 * h, k[1] + 0.5 * w);
        m = CsMatrix2D<double>::rotationMatrix(k, CsMath::degToRad(90));
    }
    else if (angle != -90)
    {
        // Any other direction turns the left-to-right run by -angle - 90
        // degrees (an eighth for -135 and -45, the first colour then in a
        // corner); the colours run from one corner of the box to the opposite
        // one: the span is the box's extent along the direction,
        // w |cos| + h |sin|, centred on the box.
        const double turnBy = -double(angle) - 90.0;
        m = CsMatrix2D<double>::rotationMatrix(k, CsMath::degToRad(turnBy));
        const double c = std::fabs(std::cos(CsMath::degToRad(turnBy)));
        const double s = std::fabs(std::sin(CsMath::degToRad(turnBy)));
        const double w = r[2] - r[0], h = r[3] - r[1];
        const double along = 0.5 * (w * c + h * s), across = 0.5 * (w * s + h * c);
        const double cx = 0.5 * (r[0] + r[2]), cy = 0.5 * (r[1] + r[3]);
        r = CsRect<double>(cx - along, cy - across, cx + along, cy + across);
    }
    // A focus of 0 or below swaps the colours; one near 50 either way
    // mirrors the gradient about the middle (axial).
    if ((focus <= 0) != reversed)
        m = m * CsMatrix2D<double>::horizontalFlipMatrix(k);
    if (ctx.m_dc)
        ctx.m_dc->m_brushOrigin = CsPoint<double>(r[0], r[1]);
    const MfGdiBrush::WRAPMODE wrap = axial ? MfGdiBrush::WRAP_TILE_FLIP_X : MfGdiBrush::WRAP_TILE;
    return driver.CreateLinearGradientBrush(*ctx.m_dc, r, c1, c2, wrap, m, false, colours, positions, list1, list2);
}

// A 16.16 fraction as a double from 0 to 1.
double fractionOf(int32_t value)
{
    return std::min(1.0, std::max(0.0, value / 65536.0));
}

// The shaded fills drawn as LibreOffice draws them: rectangular gradients
// from the shape's box inward. The shade from a point (corner) runs to the
// point the fill-to fractions give, in concentric boxes, the primary colour
// at the point; the shade of the shape runs to the box inset equally on
// every side, the colours ordered by the focus and the angle's sign.
MfGdiBrush* pathGradient(MfGdiIDeviceDriver& driver, const EshFill& fill, const EshShape& shape,
                         const EshColorScheme& scheme, EshRendererContext& ctx, const CsRect<int32_t>& bounds,
                         const CsColour& a, bool corner)
{
    CsMatrix2D<double> m;
    ChVector<CsPoint<double> > points(10);
    ChVector<CsColour> surround(10), colours(10);
    ChVector<double> positions(10), list1(10), list2(10);
    CsColour centreColour(0u);
    const int32_t focus = fill.isFocusSet() ? fill.getFocus() : EshFill::getDefaultFocus();
    const double l = bounds[0], t = bounds[1], r = bounds[2], b = bounds[3];
    // A round shade has no boundary: the device draws it radial, out to the
    // box's farthest corner.
    if (!fill.isRoundShade())
    {
        points.push_back(CsPoint<double>(l, t));
        points.push_back(CsPoint<double>(r, t));
        points.push_back(CsPoint<double>(r, b));
        points.push_back(CsPoint<double>(l, b));
    }
    CsPoint<double> centre(0.5, 0.5);
    double scaleX = 0, scaleY = 0;
    if (corner)
        centre = CsPoint<double>(
            fractionOf(fill.isFocusRightSet() ? fill.getFocusRight() : EshFill::getDefaultFocusRight()),
            fractionOf(fill.isFocusBottomSet() ? fill.getFocusBottom() : EshFill::getDefaultFocusBottom()));
    else
    {
        double w = std::fabs(r - l), h = std::fabs(b - t);
        // At an angle that is no multiple of a quarter turn the rectangles
        // turn by it (counter-clockwise on the page) about the box's centre,
        // as LibreOffice draws them, each as large as the box's bounds in
        // the turned frame.
        const int32_t angle = ceilOfFixed(fill.isAngleSet() ? fill.getAngle() : EshFill::getDefaultAngle()) % 360;
        if (angle % 90 != 0)
        {
            const double a = CsMath::degToRad(-double(angle));
            const double co = std::fabs(std::cos(a)), si = std::fabs(std::sin(a));
            const double tw = w * co + h * si, th = w * si + h * co;
            w = tw;
            h = th;
            m = CsMatrix2D<double>::rotationMatrix(CsPoint<double>(0.5 * (l + r), 0.5 * (t + b)), a);
        }
        if (w > h)
            scaleX = (w - h) / w;
        else if (h > w)
            scaleY = (h - w) / h;
    }
    if (copyStops(fill, colours, positions) && colours.m_count)
    {
        if (focus == 0 || focus == -50)
        {
            reverse(colours);
            reverse(positions);
        }
        centreColour = colours.m_vector[0];
    }
    else
    {
        colours.resize(0);
        positions.resize(0);
        const CsColour second = resolveFillColour(fill, shape, scheme, true);
        bool swapped = false;
        if (!corner)
        {
            const int32_t angle = fill.isAngleSet() ? fill.getAngle() : EshFill::getDefaultAngle();
            const int64_t size = std::llabs(int64_t(focus));
            // Each of these turns the order over: the second colour lies
            // at the centre after an odd number of them.
            const int turns = int(angle < 0) + int(focus == 0) + int(focus < 0) + int(size > 40 && size < 60);
            swapped = turns % 2 == 1;
        }
        centreColour = swapped ? second : a;
        colours.push_back(swapped ? a : second);
        positions.push_back(0.0);
        colours.push_back(centreColour);
        positions.push_back(1.0);
    }
    ctx.m_dc->m_brushOrigin = CsPoint<double>(bounds[0], bounds[1]);
    return driver.CreatePathGradientBrush(*ctx.m_dc, points, centreColour, centre, surround, MfGdiBrush::WRAP_TILE, m,
                                          false, colours, positions, list1, list2, scaleX, scaleY);
}

// A 16.16 fraction as a double, 0 when absent.
double fixedOf(const EshFill& fill, EshPropertyGroup::PID id)
{
    return fill.getTable()->isPropertySet(id) ? rawLong(fill, id) / 65536.0 : 0.0;
}

// The start of a tile of length tile centred between a and b (a below b)
// along one axis whose device pixel is scale * v + shift, as LibreOffice
// lays it: the box's start and size rounded to device pixels, the tile's
// start rounded half up, all counted in the axis' own direction (the
// device's y may run the other way); fallback when the axis has no scale.
double centredOnPixels(double a, double b, double tile, double scale, double shift, double fallback)
{
    const double k = std::fabs(scale), sign = scale < 0 ? -1.0 : 1.0;
    const auto nearest = [](double v) { return std::floor(v + 0.5); };
    const double start = nearest(nearest(k * a + sign * shift) + 0.5 * (nearest(k * (b - a)) - k * tile));
    if (!(k > 0) || !std::isfinite(start))
        return fallback;
    return (start - sign * shift) / k;
}

// A texture: the picture tiled over the box at its own size, a pixel at 96
// per inch being 6 master units (576 per inch, the unit line widths are
// converted to); a fill giving the size of its tile in EMU (fillDztype 1)
// draws each tile that size. A tile covers whole device pixels, as
// LibreOffice draws them (else a fraction of a pixel per tile adds up over
// the page). The tiles lay the point of a tile the origins name on the
// point of the box; without origins a tile is centred on the box.
MfGdiBrush* textureBrush(MfGdiIDeviceDriver& driver, const EshFill& fill, const MfGdiRasterBitmap& bitmap,
                         EshRendererContext& ctx, const CsRect<int32_t>& r, const CsColour& a, bool pattern)
{
    const double bw = bitmap.GetWidth(), bh = bitmap.GetHeight();
    if (!(bw > 0) || !(bh > 0))
        return driver.CreateSolidBrush(a);
    double cw = bw * 6, ch = bh * 6;
    const bool sized = fill.isUnitSet() && fill.getUnit() == 1 && fill.isWidthSet() && fill.isHeightSet() &&
                       rawLong(fill, EshFill::WidthId) > 0 && rawLong(fill, EshFill::HeightId) > 0;
    if (sized)
    {
        cw = rawLong(fill, EshFill::WidthId) / 1587.5;
        ch = rawLong(fill, EshFill::HeightId) / 1587.5;
    }
    const CsMatrix2D<double>& view = ctx.m_dc->m_transform.GetTransformMatrix();
    const double px = std::fabs(view.m00), py = std::fabs(view.m11);
    if (px > 0 && std::isfinite(px) && std::isfinite(cw * px))
        cw = std::max(1.0, std::round(cw * px)) / px;
    if (py > 0 && std::isfinite(py) && std::isfinite(ch * py))
        ch = std::max(1.0, std::round(ch * py)) / py;
    const double w = double(r[2]) - r[0], h = double(r[3]) - r[1];
    double x = r[0] + fixedOf(fill, EshFill::ShapeOriginXId) * w - fixedOf(fill, EshFill::OriginXId) * cw;
    double y = r[1] + fixedOf(fill, EshFill::ShapeOriginYId) * h - fixedOf(fill, EshFill::OriginYId) * ch;
    const auto* table = fill.getTable();
    if (!table->isPropertySet(EshFill::ShapeOriginXId) && !table->isPropertySet(EshFill::ShapeOriginYId) &&
        !table->isPropertySet(EshFill::OriginXId) && !table->isPropertySet(EshFill::OriginYId))
    {
        // A fill naming no origin has a tile centred on the box, as
        // LibreOffice lays out a .ppt's tiled pictures.
        x = r[0] + 0.5 * (w - cw);
        y = r[1] + 0.5 * (h - ch);
        // A pattern's pixels are device pixels, so its phase shows: its tile
        // is centred on the box laid on whole device pixels, on a whole
        // pixel, as LibreOffice places it.
        if (pattern)
        {
            x = centredOnPixels(r[0], r[2], cw, view.m00, view.m02, x);
            y = centredOnPixels(r[1], r[3], ch, view.m11, view.m12, y);
        }
    }
    CsMatrix2D<double> m(cw / bw, 0, 0, ch / bh, x, y);
    if (ctx.m_transformed)
        m = CsMatrix2D<double>::rotationMatrix(ctx.getCenter(), CsMath::degToRad(ctx.m_rotation)) * m;
    ctx.m_dc->m_brushOrigin = CsPoint<double>(x, y);
    return driver.CreateTextureBrush(*ctx.m_dc, bitmap, false, m, 0, 0, 0, 0);
}

} // namespace

MfGdiPictureAdjust EshGdiObjectFactory::pictureAdjustOf(const EshShapeDefaultsImageData& image)
{
    MfGdiPictureAdjust adjust;
    if (image.isContrastSet() && image.getContrast() >= 0)
        adjust.contrast = image.getContrast() / 65536.0;
    if (image.isBrightnessSet())
        adjust.brightness = std::max(-1.0, std::min(1.0, image.getBrightness() / 32768.0));
    adjust.grey = image.getGray();
    adjust.biLevel = image.getBiLevel();
    return adjust;
}

MfGdiBrush* EshGdiObjectFactory::makeSolidBrush(MfGdiIDeviceDriver& driver, const CsColour& colour)
{
    return driver.CreateSolidBrush(colour);
}

MfGdiBrush* EshGdiObjectFactory::makeNullBrush(MfGdiIDeviceDriver& driver)
{
    return driver.CreateNullBrush();
}

MfGdiBrush* EshGdiObjectFactory::makeSolidBrushWithAdjustment(MfGdiIDeviceDriver& driver, const CsColour& colour,
                                                              EshColorAdjustTypeEnums type, unsigned char param)
{
    CsColour c(colour);
    EshContentBase::adjustColour(c, type, param);
    return driver.CreateSolidBrush(c);
}

MfGdiBrush* EshGdiObjectFactory::makeSolidBrushWithFilter(MfGdiIDeviceDriver& driver, const CsColour& colour,
                                                          EshBrushFilterTypeEnums filter)
{
    switch (filter)
    {
    case 0: return driver.CreateSolidBrush(colour);
    case 1: return makeSolidBrushWithAdjustment(driver, colour, static_cast<EshColorAdjustTypeEnums>(2), 204);
    case 2: return makeSolidBrushWithAdjustment(driver, colour, static_cast<EshColorAdjustTypeEnums>(2), 153);
    case 3: return makeSolidBrushWithAdjustment(driver, colour, static_cast<EshColorAdjustTypeEnums>(1), 204);
    case 4: return makeSolidBrushWithAdjustment(driver, colour, static_cast<EshColorAdjustTypeEnums>(1), 153);
    default: return nullptr;
    }
}

MfGdiPen* EshGdiObjectFactory::makeNullPen(MfGdiIDeviceDriver& driver)
{
    ChVector<double> dashes(10);
    return driver.CreatePen(MfGdiPen::PS_NULL, 0, CsColour(0u), dashes);
}

MfGdiPen* EshGdiObjectFactory::makePen(MfGdiIDeviceDriver& driver, const EshStroke& stroke, const EshShape& shape,
                                       const CsColour& colour, const EshColorScheme&, double scale)
{
    ChVector<double> dashes(10);
    if (!shape.hasStrokeOn())
        return driver.CreatePen(MfGdiPen::PS_NULL, 0, colour, dashes);
    const int32_t dash = stroke.isPredefDashStyleSet() ? stroke.getPredefDashStyle()
                                                       : EshStroke::getDefaultPredefDashStyle();
    const int32_t unit = stroke.isUnitSet() ? stroke.getUnit() : EshStroke::getDefaultUnit();
    const int32_t cap = stroke.isCapStyleSet() ? stroke.getCapStyle() : EshStroke::getDefaultCapStyle();
    const int32_t join =
        stroke.isJoinStyleSet()
            ? stroke.getJoinStyle()
            : static_cast<int32_t>(EshShapeLib::joinStyle(
                  static_cast<uint16_t>(shape.getShapeProperties().getShapeType()),
                  static_cast<EshJoinStyleEnums>(EshStroke::getDefaultJoinStyle())));
    const int32_t weight = stroke.isWeightSet() ? stroke.getWeight() : EshStroke::getDefaultWeight();

    uint32_t style = 0;
    switch (dash)
    {
    case 1: style = 1; break;
    case 2: style = stroke.isCapStyleSet() ? 2 : 9; break;
    case 3: style = 3; break;
    case 4: style = 4; break;
    case 5: style = 2; break;
    case 6: style = 10; break;
    case 7: style = 11; break;
    case 8: style = 12; break;
    case 9: style = 13; break;
    case 10: style = 14; break;
    default: style = 0; break;
    }
    if (cap == 1)
        style |= 0x100;
    else if (cap == 2)
        style |= 0x200;
    if (join == 0)
        style |= 0x1000;
    else if (join == 1)
        style |= 0x2000;
    double width = static_cast<double>(EshRenderer::convertUnits(unit, weight)) * scale;
    // A width near the 32-bit limit times a scale must still convert.
    if (!(width >= 0))
        width = 0;
    if (width > MaxPenWidth)
        width = MaxPenWidth;
    // A dash pattern of its own replaces the preset one: pairs of dash and
    // space, each a 16.16 multiple of the line's width, given to the pen as
    // lengths in logical units.
    const EshTablePropVal<int32_t>* custom = stroke.isDashStyleSet() ? stroke.getDashStyle() : nullptr;
    if (custom && custom->m_table.m_count >= 2 && width > 0)
    {
        // The line's width before the pen rounds it, so that the pattern
        // keeps its length.
        for (uint32_t i = 0; i + 1 < custom->m_table.m_count; i += 2)
        {
            dashes.push_back(std::max(0, custom->m_table[i]) / 65536.0 * width);
            dashes.push_back(std::max(0, custom->m_table[i + 1]) / 65536.0 * width);
        }
        style = MfGdiPen::PS_USERSTYLE | (style & ~uint32_t(MfGdiPen::PS_STYLE_MASK));
    }
    else if (dash >= 1 && dash <= 10 && width > 0)
    {
        // A preset dash is a pattern in multiples of the line's width, so a
        // thick line's dashes grow with it (as other readers draw them).
        static const struct
        {
            uint32_t count;
            double lengths[6];
        } kPresets[] = {
            {2, {3, 1}},          {2, {1, 1}},       {4, {3, 1, 1, 1}},    {6, {3, 1, 1, 1, 1, 1}},
            {2, {1, 3}},          {2, {4, 3}},       {2, {8, 3}},          {4, {4, 3, 1, 3}},
            {4, {8, 3, 1, 3}},    {6, {8, 3, 1, 3, 1, 3}},
        };
        const auto& preset = kPresets[dash - 1];
        for (uint32_t i = 0; i < preset.count; ++i)
            dashes.push_back(preset.lengths[i] * width);
        style = MfGdiPen::PS_USERSTYLE | (style & ~uint32_t(MfGdiPen::PS_STYLE_MASK));
    }
    return driver.CreatePen(style, static_cast<int32_t>(width), colour, dashes);
}

MfGdiPen* EshGdiObjectFactory::makePen(MfGdiIDeviceDriver& driver, const EshStroke& stroke, const EshShape& shape,
                                       const EshColorScheme& scheme, double scale)
{
    CsColour c(0u);
    EshColor colour;
    if (stroke.isColorSet())
        colour = stroke.getColor();
    else
        EshStroke::getDefaultColor(colour);
    shape.resolveColor(c, colour, scheme, nullptr);
    if (stroke.isOpacitySet())
        c.alpha = alphaOf(rawLong(stroke, EshStroke::OpacityId));
    return makePen(driver, stroke, shape, c, scheme, scale);
}

EshGdiLinecap* EshGdiObjectFactory::makeLinecap(EshArrowTypeEnums type, EshArrowWidthEnums width,
                                                EshArrowLengthEnums length, int32_t lineWidth)
{
    switch (type)
    {
    case 0: return new EshGdiNullLinecap();
    case 2: return new EshGdiClassicLinecap(width, length, lineWidth);
    case 3: return new EshGdiDiamondLinecap(width, length, lineWidth);
    case 4: return new EshGdiOvalLinecap(width, length, lineWidth);
    case 5: return new EshGdiOpenLinecap(width, length, lineWidth);
    default: return new EshGdiBlockLinecap(width, length, lineWidth);
    }
}

MfGdiBrush* EshGdiObjectFactory::makeBrush(MfGdiIDeviceDriver& driver, const EshFill& fill, const EshFill* background,
                                           const EshShape& shape, const EshColorScheme& scheme,
                                           EshObjectProvider& provider, EshRendererContext& ctx,
                                           CsOrientedBounds<int32_t, double>& bounds, CsRect<int32_t>& viewBounds)
{
    if (!shape.hasFillOn())
        return driver.CreateNullBrush();
    const int32_t type = fill.isFillTypeSet() ? fill.getFillType() : EshFill::getDefaultType();
    const CsColour a = resolveFillColour(fill, shape, scheme, false);
    ctx.m_currentFillColour = a;
    const CsRect<int32_t>& r = bounds.m_rect;

    if (type >= 1 && type <= 3)
    {
        MfGdiRasterBitmap* bitmap = nullptr;
        EshBlipTypeEnums blipType = EshBlipType_error;
        if (fill.isBlipSet())
            bitmap = provider.retrieveBitmapFromBlip(driver, fill.getBlip(), MfGdiRasterBitmap::Orientation(0, false),
                                                     blipType);
        if (!bitmap)
            return driver.CreateSolidBrush(a);
        // A duotone fill recolours the picture, and a picture fill's opacity
        // fades it, for this brush only: the provider hands the same bitmap
        // to every user of the picture.
        const double opacity = type != 1 && fill.isOpacitySet() ? fill.getOpacity() / 65536.0 : 1.0;
        const MfGdiBitmapDuotoneScope duotone(*bitmap, fill.hasDuotone(), CsColour(fill.getDuotoneDark()),
                                              CsColour(fill.getDuotoneLight()), opacity,
                                              type == 1 ? MfGdiPictureAdjust() : pictureAdjustOf(shape.getImageData()));
        // A pattern is its one-bit picture in the fill's two colours, laid
        // in tiles as a tiled picture is (a pixel a 96th of an inch; at one
        // device unit a pixel its tiles would be too small to see).
        if (type == 1)
            bitmap->SetMonoColours(a, resolveFillColour(fill, shape, scheme, true));
        if (type == 1 || type == 2)
            return textureBrush(driver, fill, *bitmap, ctx, r, a, type == 1);
        const double w = double(r[2]) - r[0], h = double(r[3]) - r[1];
        const double bw = bitmap->GetWidth(), bh = bitmap->GetHeight();
        if (w == 0 || h == 0 || bw == 0 || bh == 0)
            return driver.CreateSolidBrush(a);
        // The picture stretched over the shape's rectangle, its corner on the
        // rectangle's (not rounded to a whole picture pixel, which moved it by
        // up to one stretched pixel).
        CsMatrix2D<double> m(w / bw, 0, 0, h / bh, r[0], r[1]);
        ctx.m_dc->m_brushOrigin = CsPoint<double>(r[0], r[1]);
        const EshShapeImageData& image = shape.getImageData();
        const int32_t cl = image.isCropLeftSet() ? image.getCropLeft() : 0;
        const int32_t ct = image.isCropTopSet() ? image.getCropTop() : 0;
        const int32_t cr = image.isCropRightSet() ? image.getCropRight() : 0;
        const int32_t cb = image.isCropBottomSet() ? image.getCropBottom() : 0;
        // The picture turns and mirrors with the shape: it is laid through
        // the transform the shape's outline is drawn with.
        if (!ctx.m_transformed)
            return driver.CreateTextureBrush(*ctx.m_dc, *bitmap, false, m, cl, ct, cr, cb);
        const MfGdiTransform kept = ctx.m_dc->m_transform;
        ctx.m_dc->m_transform.SetWorldTransform(ctx.m_matrix);
        MfGdiBrush* brush = driver.CreateTextureBrush(*ctx.m_dc, *bitmap, false, m, cl, ct, cr, cb);
        ctx.m_dc->m_transform = kept;
        return brush;
    }
    switch (type)
    {
    case 4:
    case 7: return linearGradient(driver, fill, shape, scheme, ctx, r, a);
    case 5: return pathGradient(driver, fill, shape, scheme, ctx, r, a, true);
    case 6: return pathGradient(driver, fill, shape, scheme, ctx, r, a, false);
    case 9:
    {
        if (!background)
            return driver.CreateNullBrush();
        CsOrientedBounds<int32_t, double> view;
        view.m_rect = viewBounds;
        return makeBrush(driver, *background, nullptr, shape, scheme, provider, ctx, view, viewBounds);
    }
    default: return driver.CreateSolidBrush(a);
    }
}
