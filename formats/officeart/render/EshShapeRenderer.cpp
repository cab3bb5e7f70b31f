/*
 * Turns a shape's type into driver calls: simple shapes go straight to the driver, word art
 * becomes a text flow, pictures a bitmap copy, and the rest a geometry drawn by EshPathRenderer.
 * The caller selects pen, brush and world transform in the device context before render;
 * pictureFrame replaces pen or brush in some cases. Line and arc store their end points in the
 * caps, which the caller draws afterwards. The shape and path methods fill m_geometry, and
 * drawGeometry uses it up, so it holds a geometry for a single draw.
 */
#include "formats/officeart/render/EshShapeRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "formats/metafile/MfGdiObject.h"
#include "formats/metafile/MfGdiRasterBitmap.h"
#include "formats/metafile/MfUtil.h"
#include "formats/officeart/EshColorScheme.h"
#include "formats/officeart/EshFill.h"
#include "formats/officeart/EshGeometryProperties.h"
#include "formats/officeart/EshOpt.h"
#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshShapeImageData.h"
#include "formats/officeart/EshShapeLib.h"
#include "formats/officeart/render/EshGdiLinecap.h"
#include "formats/officeart/render/EshGdiObjectFactory.h"
#include "formats/officeart/render/EshObjectProvider.h"
#include "formats/officeart/render/EshPathArithmetic.h"
#include "formats/officeart/render/EshPathRenderer.h"
#include "formats/officeart/render/EshRendererContext.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/CsMath.h"

namespace {

const double kShapePi = 3.14159265358979323846;

// Never returns null: an absent table becomes an empty one, so the geometry is always offered a
// table of the right type.
template <class T>
T* cloneShapeTable(const T* table)
{
    return table ? static_cast<T*>(table->clone()) : new T();
}

// The geometry owns the table from then on; a refused one is deleted.
void installShapeTable(EshGeometryProperties& g, uint16_t id, EshPropVal* table)
{
    if (!g.setComplexProperty(id, table))
        delete table;
}

// Fills a new geometry with the shape's own path: its segments, guides,
// vertices, text rectangle marker, limo point and adjust values.
void loadOwnPath(const EshShape& s, EshGeometryProperties& geometry)
{
    const EshPath& own = s.getPath();
    installShapeTable(geometry, EshGeometryProperties::SegmentInfo,
            cloneShapeTable(own.isCommandsSet() ? own.getCommands() : nullptr));
    installShapeTable(geometry, EshGeometryProperties::Guides, cloneShapeTable(own.isFormulasSet() ? own.getFormulas() : nullptr));
    installShapeTable(geometry, EshGeometryProperties::Vertices, cloneShapeTable(own.isParamsSet() ? own.getParams() : nullptr));
    // Records just that the path has text rectangles: the installed table is empty and the
    // rectangles are not copied.
    if (own.isTextBoxRectsSet() && own.getTextBoxRects())
        installShapeTable(geometry, EshGeometryProperties::Inscribe, new EshTablePropVal<EshComputedRect>());
    // The property store takes unsigned values; the cast keeps the bits of a negative coordinate,
    // so −1 is stored as 0xFFFFFFFF.
    if (own.isLimoXSet())
        geometry.setSimpleProperty(EshGeometryProperties::LimoX, uint32_t(own.getLimoX()));
    if (own.isLimoYSet())
        geometry.setSimpleProperty(EshGeometryProperties::LimoY, uint32_t(own.getLimoY()));
    const EshShapeProperties& props = s.getShapeProperties();
    // The adjust values have consecutive ids from AdjustValue on. An unset one is left out of the
    // geometry, not stored as zero.
    for (uint16_t i = 0; i < 10; ++i)
        if (props.isAdjSet(i))
            geometry.setSimpleProperty(uint16_t(EshGeometryProperties::AdjustValue + i), uint32_t(props.getAdj(i)));
}

} // namespace

// Driver and provider are kept as references and must outlive the renderer. Until a colour scheme
// is set, word art leaves its text colour at the format's default.
EshShapeRenderer::EshShapeRenderer(MfGdiIDeviceDriver& driver, EshObjectProvider& provider)
    : m_driver(driver), m_provider(provider), m_geometry(nullptr), m_colorScheme(nullptr)
{
}

EshShapeRenderer::~EshShapeRenderer()
{
    delete m_geometry;
}

// The switch goes by type alone, so a rectangle or ellipse is drawn as such even if the shape
// carries a path. Types 0 and 100 use their own path without a test, and 4095 draws nothing.
void EshShapeRenderer::render(const EshShape& s, EshRendererContext& ctx, EshGdiLinecap& startCap,
                              EshGdiLinecap& endCap, bool callout)
{
    const int32_t type = s.getShapeProperties().getShapeType();
    switch (type)
    {
    case 0:
    case 100: path(s, ctx, startCap, endCap); return;
    case 1: rectangle(ctx); return;
    case 2: roundRectangle(s, ctx); return;
    case 3: ellipse(ctx); return;
    case 19: arc(s, ctx, startCap, endCap); return;
    case 20: line(ctx, startCap, endCap); return;
    case 75:
    case 201: pictureFrame(s, ctx); return;
    case 4095: return;
    default: break;
    }
    // The order decides for the remaining types: a path with both commands and vertices comes
    // before word art, and word art before the shape library.
    const EshPath& own = s.getPath();
    if (own.isCommandsSet() && own.isParamsSet())
        path(s, ctx, startCap, endCap);
    else if (s.isWordArt())
        wordArt(s, ctx);
    else
        shape(s, ctx, startCap, endCap, callout);
}

// The simple shapes fill their whole coordinate space, whatever its units:
// a rectangle with a space of its own still fills its box.
void EshShapeRenderer::rectangle(EshRendererContext& ctx)
{
    // Opposite corners of the coordinate space land on opposite corners of the anchor, whatever
    // numbers the space uses. The driver then fills and outlines with what the caller selected.
    const CsPoint<int32_t> p1 = ctx.resolvePoint(CsPoint<int32_t>(ctx.m_coord[0], ctx.m_coord[1]));
    const CsPoint<int32_t> p2 = ctx.resolvePoint(CsPoint<int32_t>(ctx.m_coord[2], ctx.m_coord[3]));
    m_driver.Rectangle(*ctx.m_dc, p1[0], p1[1], p2[0], p2[1]);
}

void EshShapeRenderer::ellipse(EshRendererContext& ctx)
{
    const CsPoint<int32_t> p1 = ctx.resolvePoint(CsPoint<int32_t>(ctx.m_coord[0], ctx.m_coord[1]));
    const CsPoint<int32_t> p2 = ctx.resolvePoint(CsPoint<int32_t>(ctx.m_coord[2], ctx.m_coord[3]));
    m_driver.ellipse(*ctx.m_dc, p1[0], p1[1], p2[0], p2[1]);
}

void EshShapeRenderer::roundRectangle(const EshShape& s, EshRendererContext& ctx)
{
    const CsPoint<int32_t> p1 = ctx.resolvePoint(CsPoint<int32_t>(ctx.m_coord[0], ctx.m_coord[1]));
    const CsPoint<int32_t> p2 = ctx.resolvePoint(CsPoint<int32_t>(ctx.m_coord[2], ctx.m_coord[3]));
    const EshShapeProperties& props = s.getShapeProperties();
    // The corner size is in coordinate units, 3601 if unset: in a space 21600 tall that is about a
    // sixth of the height.
    const int32_t a = props.isAdjSet(0) ? props.getAdj(0) : 3601;
    const CsRect<int32_t>& anchor = ctx.m_anchor;
    // Measured along the shorter side, so an anchor 200 wide and 100 tall scales it by its height.
    // The 64-bit subtraction keeps far-apart edges from overflowing.
    const int32_t r = int64_t(anchor[2]) - anchor[0] > int64_t(anchor[3]) - anchor[1] ? ctx.resolveYDist(a)
                                                                                     : ctx.resolveXDist(a);
    // A size that comes out as zero, from the adjust value or from a very small shape, gives
    // square corners.
    if (r == 0)
        m_driver.Rectangle(*ctx.m_dc, p1[0], p1[1], p2[0], p2[1]);
    else
        m_driver.RoundRect(*ctx.m_dc, p1[0], p1[1], p2[0], p2[1], double(r), double(r));
}

// Runs from the anchor's top left to its bottom right corner, taken directly in device units; the
// coordinate space plays no part. Other directions come from the flips and rotation in the world
// transform.
void EshShapeRenderer::line(EshRendererContext& ctx, EshGdiLinecap& startCap, EshGdiLinecap& endCap)
{
    CsPoint<double> p1(ctx.m_anchor[0], ctx.m_anchor[1]);
    CsPoint<double> p2(ctx.m_anchor[2], ctx.m_anchor[3]);
    // A vertical line would divide by zero, so its angle is given directly as a quarter turn.
    const double theta =
        std::fabs(p1[0] - p2[0]) < 1e-9 ? kShapePi / 2 : std::atan((p2[1] - p1[1]) / (p2[0] - p1[0]));
    // Moves both ends sideways by the margin, at right angles to the line, which sets the parts of
    // a compound line beside each other. For a horizontal line theta is 0, so a margin of 3 adds 3
    // to both y values and leaves x alone.
    if (ctx.m_margin != 0)
    {
        const double m = ctx.m_margin;
        p1 = CsPoint<double>(p1[0] - m * std::sin(theta), p1[1] + m * std::cos(theta));
        p2 = CsPoint<double>(p2[0] - m * std::sin(theta), p2[1] + m * std::cos(theta));
    }
    // The start cap is turned by half a circle so that it points away from the line, as the end
    // cap does. Both get the full end points, before any set-back, so the arrowheads reach the
    // true ends.
    startCap.setPlacement(p1, theta + kShapePi);
    endCap.setPlacement(p2, theta);
    // The line stops short to leave room for the arrowheads: from x = 0 to 100 with set-backs of
    // 10 it is drawn from 10 to 90.
    const int32_t s = startCap.getSetBack();
    if (s == 0)
        m_driver.MoveTo(*ctx.m_dc, p1);
    else
        m_driver.MoveTo(*ctx.m_dc, p1[0] + s * std::cos(theta), p1[1] + s * std::sin(theta));
    const int32_t e = endCap.getSetBack();
    if (e == 0)
        m_driver.LineTo(*ctx.m_dc, p2);
    else
        m_driver.LineTo(*ctx.m_dc, p2[0] - e * std::cos(theta), p2[1] - e * std::sin(theta));
}

// The adjust values hold the start and end angle, the centre and the radius. The defaults give
// −5898240 / 65536 = −90 degrees to 0 about (0, 21600) with radius 21600: a quarter circle from
// (0, 0) to (21600, 21600).
void EshShapeRenderer::arc(const EshShape& s, EshRendererContext& ctx, EshGdiLinecap& startCap,
                           EshGdiLinecap& endCap)
{
    const EshShapeProperties& props = s.getShapeProperties();
    auto adj = [&](uint16_t i, int32_t d) { return props.isAdjSet(i) ? props.getAdj(i) : d; };
    const double a0 = CsMath::degToRad(EshFixedPointUtil::toFloat(adj(0, -5898240)));
    const double a1 = CsMath::degToRad(EshFixedPointUtil::toFloat(adj(1, 0)));
    const double cx = adj(2, 0), cy = adj(3, 21600), r = adj(4, 21600);
    const CsPoint<double> centre = ctx.resolvePoint(CsPoint<double>(cx, cy));
    CsPoint<double> start = ctx.resolvePoint(CsPoint<double>(cx + r * std::cos(a0), cy + r * std::sin(a0)));
    CsPoint<double> end = ctx.resolvePoint(CsPoint<double>(cx + r * std::cos(a1), cy + r * std::sin(a1)));
    // Changes the position only; the cap keeps the angle it had.
    startCap.setPlacement(start, startCap.getPlacement().second);
    endCap.setPlacement(end, endCap.getPlacement().second);
    // Half the margin is added to both radii, so the parts of a compound line become arcs about
    // one centre.
    const int32_t rx = ctx.resolveXDist(truncate32(r)) + ctx.m_margin / 2;
    const int32_t ry = ctx.resolveYDist(truncate32(r)) + ctx.m_margin / 2;
    // The box of the whole ellipse. The driver cuts the arc out of it by the start and end points.
    const CsRect<int32_t> box(truncate32(centre[0] - rx), truncate32(centre[1] - ry), truncate32(centre[0] + rx),
                              truncate32(centre[1] + ry));
    MfGdiDeviceContext& dc = *ctx.m_dc;
    // From start to end the angle grows, which with y pointing down is clockwise. It has to be set
    // before the driver draws the arc.
    dc.m_arcDirection = MfGdiDeviceContext::AD_CLOCKWISE;
    if (startCap.getSetBack() != 0)
    {
        // The set-back writes its result into start, so the original point is passed as a separate
        // copy.
        const CsPoint<double> from = start;
        EshPathRenderer::setBackEllipticalArc(box, from, true, startCap, start);
    }
    if (endCap.getSetBack() != 0)
    {
        const CsPoint<double> to = end;
        EshPathRenderer::setBackEllipticalArc(box, to, false, endCap, end);
    }
    // The pie is filled first and the arc's line drawn over it, whole (as
    // LibreOffice draws an arc: filled after, the pie hid its inner half).
    if (s.hasFillOn())
    {
        m_driver.MoveTo(dc, centre);
        // The path bracket is used only if the context has a path object. It opens after the move
        // to the centre, so the pie's outline runs from there to the start point and along the
        // arc.
        if (dc.m_path)
            dc.m_path->Begin(dc);
        m_driver.LineTo(dc, start);
        // The current position is set by hand so that the arc continues from the start point.
        dc.m_currentPosition = start;
        CsPoint<double> current = start;
        m_driver.ArcTo(dc, box[0], box[1], box[2], box[3], truncate32(start[0]), truncate32(start[1]),
                       truncate32(end[0]), truncate32(end[1]), &current);
        if (dc.m_path)
            dc.m_path->End(dc);
        m_driver.StrokeAndFillPath(dc, false, true);
    }
    if (s.hasStrokeOn())
        m_driver.Arc(dc, box[0], box[1], box[2], box[3], truncate32(start[0]), truncate32(start[1]),
                     truncate32(end[0]), truncate32(end[1]));
}

// Draws the text as a single flow in the box that the square from 0 to 21600 maps to. One
// character format and one paragraph format cover the whole string.
void EshShapeRenderer::wordArt(const EshShape& s, EshRendererContext& ctx)
{
    const CsPoint<int32_t> p1 = ctx.resolvePoint(CsPoint<int32_t>(0, 0));
    const CsPoint<int32_t> p2 = ctx.resolvePoint(CsPoint<int32_t>(21600, 21600));
    const bool fillOn = s.hasFillOn(), lineOn = s.hasStrokeOn();
    if (!fillOn && !lineOn)
        return;
    const EshTextPath& text = s.getTextPath();
    MfGdiCharacterRun::CHARACTER_FORMAT format;
    if (m_colorScheme)
    {
        CsColour c(0u);
        EshColor colour;
        // The fill's colour is the text colour, and the stroke's is used only when the fill is
        // off. A colour that is not set counts as black.
        if (fillOn)
        {
            if (s.getFill().isColorSet())
                colour = s.getFill().getColor();
            else
                EshColor::black(colour);
        }
        else if (s.getStroke().isColorSet())
            colour = s.getStroke().getColor();
        else
            EshColor::black(colour);
        s.resolveColor(c, colour, *m_colorScheme, nullptr);
        // A set opacity replaces the alpha that came with the resolved colour; with none set, the
        // text is opaque.
        if (s.getFill().isOpacitySet())
            c.alpha = EshGdiObjectFactory::alphaOf(s.getFill().getTable()->getProperty(EshFill::OpacityId, EshOpt::Long)->getLong());
        else if (s.getStroke().isOpacitySet())
            c.alpha = EshGdiObjectFactory::alphaOf(
                s.getStroke().getTable()->getProperty(EshStroke::OpacityId, EshOpt::Long)->getLong());
        else
            c.alpha = 255;
        format.m_textColour = c;
    }
    const CsString* font = text.isFontSet() ? text.getFont() : EshTextPath::getDefaultFont();
    if (font)
        format.m_faceName = *font;
    // The size is stored in 65536ths of a point and rounded up to whole points: 36.5 becomes 37,
    // and m_size, in eighths, 296. The limits must come before the cast, since a negative double
    // cannot be converted to an unsigned integer.
    double points = std::ceil((text.isSizeSet() ? text.getSize() : EshTextPath::getDefaultSize()) / 65536.0);
    if (points > MaxWordArtPoints)
        points = MaxWordArtPoints;
    if (points < 0)
        points = 0;
    format.m_size = static_cast<uint32_t>(points * 8);
    uint16_t flags = 0;
    if (text.isBoldSet() ? text.getBold() : EshTextPath::getDefaultBold())
        flags |= MfGdiCharacterRun::STYLE_BOLD;
    if (text.isItalicSet() ? text.getItalic() : EshTextPath::getDefaultItalic())
        flags |= MfGdiCharacterRun::STYLE_ITALIC;
    if (text.isUnderlineSet() ? text.getUnderline() : EshTextPath::getDefaultUnderline())
        flags |= MfGdiCharacterRun::STYLE_UNDERLINE;
    format.m_styleFlags = flags;

    // A missing string is drawn as an empty one, so the runs below are made with a length of zero.
    const CsString* string = text.getString();
    CsString empty;
    const CsString& words = string ? *string : empty;
    std::unique_ptr<MfGdiCharacterRun> characters(m_driver.CreateCharacterRun(words.m_ulCount, format));
    MfGdiParagraphRun::PARAGRAPH_FORMAT paragraph;
    const int32_t align = text.isAlignSet() ? text.getAlign() : EshTextPath::getDefaultAlign();
    paragraph.m_alignment = align == 1 ? 4 : align == 2 ? 0 : align == 3 ? 1 : 5;
    std::unique_ptr<MfGdiParagraphRun> paragraphs(m_driver.CreateParagraphRun(words.m_ulCount, paragraph));
    ChVector<CsRect<int32_t> > rects(10);
    rects.push_back(CsRect<int32_t>(p1[0], p1[1], p2[0], p2[1]));
    ChVector<MfGdiParagraphRun::enVerticalAlignment> alignments(10);
    alignments.push_back(MfGdiParagraphRun::VA_TOP);
    // The vectors hold bare pointers while the unique_ptrs own the runs, which therefore have to
    // live until EndFlow has returned.
    ChVector<MfGdiCharacterRun*> characterRuns(10);
    characterRuns.push_back(characters.get());
    ChVector<MfGdiParagraphRun*> paragraphRuns(10);
    paragraphRuns.push_back(paragraphs.get());
    m_driver.StartFlow(*ctx.m_dc, rects, alignments, characterRuns, paragraphRuns);
    m_driver.Flow(words);
    m_driver.EndFlow();
}

void EshShapeRenderer::pictureFrame(const EshShape& s, EshRendererContext& ctx)
{
    MfGdiDeviceContext& dc = *ctx.m_dc;
    const CsPoint<int32_t> p1 = ctx.resolvePoint(CsPoint<int32_t>(0, 0));
    const CsPoint<int32_t> p2 = ctx.resolvePoint(CsPoint<int32_t>(21600, 21600));
    const EshShapeImageData& image = s.getImageData();
    MfGdiRasterBitmap* bitmap = nullptr;
    if (image.isBlipSet())
    {
        // Finds how the picture lies on the device by mapping the origin and one point on each
        // axis, then subtracting the origin so that translation drops out. Under an identity
        // transform ux is (21600, 0) and vy is (0, 21600), which gives code 3 with mirrored true.
        const CsMatrix2D<double>& t = dc.m_transform.GetTransformMatrix();
        const CsPoint<double> o = t * CsPoint<double>(0, 0);
        const CsPoint<double> ux = t * CsPoint<double>(21600, 0);
        const CsPoint<double> vy = t * CsPoint<double>(0, 21600);
        const double ux0 = ux[0] - o[0], uy0 = ux[1] - o[1], vx0 = vy[0] - o[0], vy0 = vy[1] - o[1];
        const bool mirrored = ux0 * vy0 - uy0 * vx0 > 0;
        unsigned char code;
        // Goes by the larger component of the mapped x axis, so angles between quarter turns fall
        // to the nearest one; a tie counts as vertical.
        if (std::fabs(ux0) <= std::fabs(uy0))
            code = uy0 > 0 ? 0 : 2;
        else
            code = ux0 > 0 ? 3 : 1;
        EshBlipTypeEnums type = EshBlipType_error;
        bitmap = m_provider.retrieveBitmapFromBlip(m_driver, image.getBlip(),
                                                   MfGdiRasterBitmap::Orientation(code, mirrored), type);
    }
    if (!bitmap)
    {
        // A frame that names no picture shows its own fill and outline, if
        // any (a logo's empty frame under its drawn letters); one whose
        // picture cannot be drawn shows a grey box in its place.
        if (image.isBlipSet())
        {
            dc.TakePen(EshGdiObjectFactory::makeNullPen(m_driver));
            dc.TakeBrush(EshGdiObjectFactory::makeSolidBrush(m_driver, CsColour(0x808080u)));
        }
        rectangle(ctx);
        return;
    }
    // Starts from the whole bitmap and the whole box; crop edges that are not set count as 0.
    CsRect<int32_t> src(0, 0, bitmap->GetWidth(), bitmap->GetHeight());
    CsRect<int32_t> dst(p1[0], p1[1], p2[0], p2[1]);
    const bool visible =
        MfUtil::ApplyCrop(src, dst, image.isCropLeftSet() ? image.getCropLeft() : 0,
                          image.isCropTopSet() ? image.getCropTop() : 0, image.isCropRightSet() ? image.getCropRight() : 0,
                          image.isCropBottomSet() ? image.getCropBottom() : 0);
    // Type 75 first fills its box with the selected brush, without an outline, so the fill lies
    // beneath the picture. The helper shape is of type 1, so this inner call of render ends in
    // rectangle and cannot recurse further.
    if (s.getShapeProperties().getShapeType() == 75)
    {
        dc.TakePen(EshGdiObjectFactory::makeNullPen(m_driver));
        EshShape frame;
        frame.getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(1));
        std::unique_ptr<EshGdiLinecap> none(EshGdiObjectFactory::makeLinecap(0, 1, 1, 10));
        render(frame, ctx, *none, *none, false);
    }
    // Tested after the frame's fill, so a picture cropped away entirely still shows its
    // background.
    if (!visible)
        return;
    const CsMatrix2D<double> identity;
    // A picture whose fill carries a duotone is drawn in its two colours.
    const EshFill& fill = s.getFill();
    // Stays in force until the method returns, so it must be created before the copy to the
    // device.
    const MfGdiBitmapDuotoneScope duotone(*bitmap, fill.hasDuotone(), CsColour(fill.getDuotoneDark()),
                                          CsColour(fill.getDuotoneLight()), 1.0,
                                          EshGdiObjectFactory::pictureAdjustOf(image));
    m_driver.StretchBlt(dc, dst[0], dst[1], dst[2] - dst[0], dst[3] - dst[1], *bitmap, src[0], src[1],
                        src[2] - src[0], src[3] - src[1], 13369376u, identity, 0);
}

// Expects m_geometry to be filled and leaves it null. The path renderer works on that object, so
// it is destroyed before the geometry is deleted. If drawing throws, the geometry stays behind for
// the next shape or path call, or the destructor, to free.
void EshShapeRenderer::drawGeometry(const EshShape& s, EshRendererContext& ctx, EshGdiLinecap& startCap,
                                    EshGdiLinecap& endCap, bool callout)
{
    std::unique_ptr<EshPathRenderer> renderer(new EshPathRenderer(*m_geometry, ctx, m_driver));
    renderer->init();
    renderer->render(s, startCap, endCap, callout);
    renderer.reset();
    delete m_geometry;
    m_geometry = nullptr;
}

void EshShapeRenderer::shape(const EshShape& s, EshRendererContext& ctx, EshGdiLinecap& startCap,
                             EshGdiLinecap& endCap, bool callout)
{
    // Frees what an interrupted draw may have left. The pointer is cleared before the new
    // allocation, so if that throws the destructor does not delete the old object again.
    delete m_geometry;
    m_geometry = nullptr;
    m_geometry = new EshGeometryProperties();
    const int16_t type = s.getShapeProperties().getShapeType();
    // The geometry is a copy of the library's definition, so the changes below stay with this
    // draw. A type the library does not supply is logged and not drawn.
    if (!EshShapeLib::cloneShapeProperties(static_cast<uint16_t>(type), *m_geometry))
    {
        ChLog("Encountered unimplemented Shape\n", ChLogAreaDrawing, ChLogLevelWarning);
        delete m_geometry;
        m_geometry = nullptr;
        return;
    }
    const EshShapeProperties& props = s.getShapeProperties();
    // The shape's own adjust values replace those of the library's definition; where the shape
    // sets none, the definition's value stands.
    for (uint16_t i = 0; i < 10; ++i)
        if (props.isAdjSet(i))
            m_geometry->setSimpleProperty(uint16_t(EshGeometryProperties::AdjustValue + i), uint32_t(props.getAdj(i)));
    drawGeometry(s, ctx, startCap, endCap, callout);
}

// Starts from an empty geometry with no library definition beneath it, so everything drawn comes
// from the shape's own path.
void EshShapeRenderer::path(const EshShape& s, EshRendererContext& ctx, EshGdiLinecap& startCap,
                            EshGdiLinecap& endCap)
{
    delete m_geometry;
    m_geometry = nullptr;
    m_geometry = new EshGeometryProperties();
    loadOwnPath(s, *m_geometry);
    drawGeometry(s, ctx, startCap, endCap, false);
}

// Used before drawing to find a coordinate space for a shape that has none. It works on a local
// geometry, so m_geometry is untouched. Use the rectangle only if the result is true.
bool EshShapeRenderer::ownPathBounds(const EshShape& s, EshRendererContext& ctx, CsRect<int32_t>& out)
{
    const EshPath& own = s.getPath();
    if (!own.isParamsSet() || !own.getParams())
        return false;
    EshGeometryProperties geometry;
    loadOwnPath(s, geometry);
    // A path that cannot be evaluated counts as having no bounds. The caller then finds its
    // coordinate space still empty and leaves out this one shape instead of failing with an
    // exception.
    try
    {
        EshPathRendererData data(geometry, ctx);
        data.init();
        return data.getVertexBounds(out);
    }
    catch (const CsException&)
    {
        return false;
    }
}
