#pragma once
#include <cstdint>

#include "foundation/base/ChAutoPointable.h"
#include "foundation/geometry/CsColour.h"
#include "foundation/geometry/CsMatrix2D.h"
#include "foundation/geometry/CsOrientedBounds.h"
#include "foundation/geometry/CsPoint.h"
#include "foundation/geometry/CsRect.h"

class MfGdiDeviceContext;

// Text-box anchoring and flow as the drawing model numbers them.
typedef int32_t EshTextAnchorEnums;
typedef int32_t EshTextFlowEnums;

// Where a shape's text is laid out within its box, as shares of its width
// and height from its left and top edges (the whole box by default).
struct EshTextFrame
{
    double left = 0;
    double top = 0;
    double right = 1;
    double bottom = 1;
};

// The state of one object being drawn: where it lies on the device (its
// anchor rectangle, in device units), the coordinate space that maps onto
// that rectangle, the parent's anchor and space in which the object's own
// bounds are given, and the accumulated rotation and flips of the object and
// its ancestors.
class EshRendererContext : public ChAutoPointable
{
public:
    explicit EshRendererContext(bool sharesDeviceContext);
    ~EshRendererContext() override {}

    // Inherits device context (when shared), transform, anchor, fill colour,
    // text-box fields and visibility; the parent's anchor and space become
    // this context's parent anchor and parent space.
    void setParent(EshRendererContext& parent);
    // The bottom context: coordinate space and anchor are both r.
    void setParent(const CsRect<int32_t>& r, MfGdiDeviceContext& dc);
    void setCoord(const CsRect<int32_t>& r) { m_coord = r; }
    void useParentCoord() { m_coord = m_parentCoord; }
    void useParentAnchor() { m_anchorSet = true; }
    // Places the anchor from bounds in the parent coordinate space.
    void setAnchor(const CsRect<int32_t>& r);
    // Places the anchor unless already placed, then applies the rotation and
    // flips of the bounds.
    void setAnchor(const CsOrientedBounds<int32_t, double>& b);

    CsPoint<double> getCenter() const;
    // The coordinate space's corners resolved to device units.
    void getBoundingBox(CsOrientedBounds<int32_t, double>& out) const;

    CsPoint<int32_t> resolvePoint(const CsPoint<int32_t>& p) const;
    // Truncates each coordinate of the result to a whole number.
    CsPoint<double> resolvePoint(const CsPoint<double>& p) const;
    int32_t resolveXDist(int32_t d) const;
    int32_t resolveYDist(int32_t d) const;

    // Whether the coordinate space, or the parent's, spans a non-zero width
    // and height: mappings through a degenerate space are not drawn.
    bool hasDrawableCoord() const;
    bool hasDrawableParentCoord() const;

    MfGdiDeviceContext* m_dc;
    bool m_transformed;
    CsRect<int32_t> m_anchor;
    bool m_anchorSet;
    CsRect<int32_t> m_parentAnchor;
    CsRect<int32_t> m_coord;
    CsRect<int32_t> m_parentCoord;
    int32_t m_margin;
    CsMatrix2D<double> m_matrix;
    // What the shape's text is drawn under: the ancestors' matrix and the
    // shape's own rotation; a vertical flip turns the text upside down and a
    // horizontal one leaves it as it is (text is never mirrored).
    CsMatrix2D<double> m_textMatrix;
    bool m_textTransformed = false;
    double m_rotation;
    CsColour m_currentFillColour;
    int32_t m_topInset;
    int32_t m_bottomInset;
    int32_t m_leftInset;
    int32_t m_rightInset;
    // The shape's text rectangle within its box; the insets apply inside it.
    EshTextFrame m_textFrame;
    EshTextAnchorEnums m_textAnchor;
    EshTextFlowEnums m_textFlow;
    bool m_fitShapeToText;
    // False when the text box asks for no wrapping: lines break only where
    // the text breaks them.
    bool m_wrapText = true;
    // True inside a table's cells: their text is drawn line by line at the
    // height of its face (see EshRenderer::currentTableText).
    bool m_tableText = false;
    bool m_sharesDC;
    bool m_visible;

private:
    double resolveX(double x) const;
    double resolveY(double y) const;
};
