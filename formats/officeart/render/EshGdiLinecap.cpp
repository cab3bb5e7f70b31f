/*
 * Draws the heads at line ends as filled polygons or ellipses and computes how far the line is
 * shortened under each. Every shape is laid out as if the line ran along +x into the tip, sized by
 * line width times a class factor. A rotation about the tip, set in a copied device context, then
 * turns it onto the real line. Colour and placement must be set before drawing, as a new head is
 * black-valued zero colour at the origin with direction 0.
 */
#include "formats/officeart/render/EshGdiLinecap.h"

#include <cmath>
#include <memory>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "formats/officeart/render/EshGdiObjectFactory.h"
#include "formats/officeart/render/EshPathArithmetic.h"
#include "foundation/geometry/CsMatrix2D.h"

const float EshGdiLinecap::s_fWidth[3] = {2.0f, 3.0f, 5.0f};
const float EshGdiLinecap::s_fLength[3] = {2.0f, 3.0f, 5.0f};

namespace {

// Keeps the index inside the three-entry tables: -1 becomes 0 and 7 becomes 2.
int32_t sizeClass(int32_t c)
{
    return c < 0 ? 0 : c > 2 ? 2 : c;
}

} // namespace

// The minimum line width also keeps the head's width above zero, which the open head divides by.
EshGdiLinecap::EshGdiLinecap(EshArrowTypeEnums type, EshArrowWidthEnums width, EshArrowLengthEnums length,
                             int32_t lineWidth)
    : m_type(type), m_width(sizeClass(width)), m_length(sizeClass(length)), m_lineWidth(lineWidth < 16 ? 16 : lineWidth),
      m_colour(0u), m_placement(CsPoint<double>(0, 0), 0.0)
{
}

// Works on a copy so that the caller's brush, pen and transform stay as they were. The caller owns
// the result; until release the smart pointer frees it if a step throws.
MfGdiDeviceContext* EshGdiLinecap::prepare(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc) const
{
    std::unique_ptr<MfGdiDeviceContext> copy(new MfGdiDeviceContext());
    *copy = dc;
    std::unique_ptr<MfGdiBrush> brush(EshGdiObjectFactory::makeSolidBrush(driver, m_colour));
    std::unique_ptr<MfGdiPen> pen(EshGdiObjectFactory::makeNullPen(driver));
    if (brush)
        copy->SetBrush(*brush);
    if (pen)
        copy->SetPen(*pen);
    // Turning about the tip leaves the tip in place and swings the rest of the head onto the line.
    copy->m_transform.ModifyWorldTransform(
        CsMatrix2D<double>::rotationMatrix(m_placement.first, m_placement.second), MfGdiTransform::MWT_LEFTMULTIPLY);
    return copy.release();
}

void EshGdiLinecap::fillPolygon(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, const CsPoint<double>* points,
                                int count) const
{
    std::unique_ptr<MfGdiDeviceContext> copy(prepare(driver, dc));
    ChVector<CsPoint<double> > outline(10);
    for (int i = 0; i < count; ++i)
        outline.push_back(points[i]);
    driver.Polygon(*copy, outline);
}

// The box is upright in the head's own frame; the copy's transform turns the ellipse.
void EshGdiLinecap::fillEllipse(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, int32_t l, int32_t t, int32_t r,
                                int32_t b) const
{
    std::unique_ptr<MfGdiDeviceContext> copy(prepare(driver, dc));
    driver.ellipse(*copy, l, t, r, b);
}

// A triangle: line width 20 with both classes 1 and the tip at (100, 50) gives back corners (40,
// 20) and (40, 80).
void EshGdiBlockLinecap::renderSelf(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc) const
{
    const double x = m_placement.first[0], y = m_placement.first[1];
    const double l = headLength(), w = headWidth();
    const CsPoint<double> points[3] = {{x, y}, {x - l, y - 0.5 * w}, {x - l, y + 0.5 * w}};
    fillPolygon(driver, dc, points, 3);
}

// The line stops at the triangle's base, so its blunt end cannot show beside the narrow tip.
int32_t EshGdiBlockLinecap::getSetBack() const
{
    return truncate32(headLength());
}

// The third point is a notch in the back edge, placed at the set-back so that the line ends
// exactly in it.
void EshGdiClassicLinecap::renderSelf(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc) const
{
    const double x = m_placement.first[0], y = m_placement.first[1];
    const double l = headLength(), w = headWidth();
    const CsPoint<double> points[4] = {
        {x, y}, {x - l, y - 0.5 * w}, {x - double(getSetBack()), y}, {x - l, y + 0.5 * w}};
    fillPolygon(driver, dc, points, 4);
}

// The factors 1, 2 and 3 stay below the head's 2, 3 and 5, which keeps the notch ahead of the back
// corners: width 20 and class 1 give 40 of a length of 60.
int32_t EshGdiClassicLinecap::getSetBack() const
{
    return static_cast<int32_t>(int64_t(m_lineWidth) * (m_length + 1));
}

// Centred on the tip, so half of the head reaches past the line's end.
void EshGdiDiamondLinecap::renderSelf(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc) const
{
    const double x = m_placement.first[0], y = m_placement.first[1];
    const double l = headLength(), w = headWidth();
    const CsPoint<double> points[4] = {{x + 0.5 * l, y}, {x, y - 0.5 * w}, {x - 0.5 * l, y}, {x, y + 0.5 * w}};
    fillPolygon(driver, dc, points, 4);
}

// A head 60 long has its back corner 30 behind the centre and the line stops 15 behind it. There
// the diamond is half its full width, at least the line's width, and covers the line's end.
int32_t EshGdiDiamondLinecap::getSetBack() const
{
    return truncate32(headLength() * 0.25);
}

void EshGdiOvalLinecap::renderSelf(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc) const
{
    const double x = m_placement.first[0], y = m_placement.first[1];
    const double l = headLength(), w = headWidth();
    fillEllipse(driver, dc, truncate32(x - 0.5 * l), truncate32(y - 0.5 * w), truncate32(x + 0.5 * l),
                truncate32(y + 0.5 * w));
}

// Less than the half length the oval extends backwards, so line and head overlap without a gap.
int32_t EshGdiOvalLinecap::getSetBack() const
{
    return truncate32(headLength() / 3);
}

// LibreOffice draws an open head larger than a filled one of the same
// classes (its outline grows by about 1.4 line widths each way) with arms
// about two thirds as thick as the line.
const double kOpenGrowth = 1.4;
const double kOpenArm = 0.65;

void EshGdiOpenLinecap::renderSelf(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc) const
{
    const double x = m_placement.first[0], y = m_placement.first[1];
    const double l = headLength() + kOpenGrowth * m_lineWidth, w = headWidth() + kOpenGrowth * m_lineWidth;
    const double t = kOpenArm * m_lineWidth;
    const double arm = std::sqrt(l * l + 0.25 * w * w);
    // Each arm's inner edge lies the arm's thickness inside its outer one;
    // the two inner edges meet on the axis behind the tip.
    const double nx = -0.5 * w / arm * t, ny = l / arm * t;
    // The inner edges' distance from the tip along the axis is the thickness divided by the sine
    // of the half angle. Line width 100 with classes 1 gives l and w of 440, t of 65, arm of about
    // 492 and back of about 145.
    const double back = t * arm / (0.5 * w);
    // The outline runs from the tip along one arm and back to the inner corner, then mirrors that
    // for the other arm.
    const CsPoint<double> points[6] = {{x, y},
                                       {x - l, y - 0.5 * w},
                                       {x - l + nx, y - 0.5 * w + ny},
                                       {x - back, y},
                                       {x - l + nx, y + 0.5 * w - ny},
                                       {x - l, y + 0.5 * w}};
    fillPolygon(driver, dc, points, 6);
}

// Includes the growth, so it matches the length drawn: about 440 in the case of width 100 and
// class 1, not 300.
int32_t EshGdiOpenLinecap::getSetBack() const
{
    return truncate32(headLength() + kOpenGrowth * m_lineWidth);
}
