#pragma once
#include <cstdint>

#include "foundation/base/ChAutoPointable.h"
#include "foundation/geometry/CsColour.h"

class EshColorScheme;
class EshGdiLinecap;
class EshRendererContext;
class EshShadow;
class EshShape;
class EshShapeRenderer;
class MfGdiBrush;
class MfGdiIDeviceDriver;
class MfGdiPen;

// Draws the shadow of one shape in one or two passes: offset, double,
// rich (scaled and skewed about a corner) and emboss shadows. Each pass
// sets the pass colour and the device context's world transform, then has
// the shape renderer draw the shape in that colour.
class EshShadowHandler : public ChAutoPointable
{
public:
    EshShadowHandler(const EshShape& shape, MfGdiIDeviceDriver& driver, const EshColorScheme& scheme);
    ~EshShadowHandler() override;
    EshShadowHandler(const EshShadowHandler&) = delete;
    EshShadowHandler& operator=(const EshShadowHandler&) = delete;

    void init();
    void setStrokeAndFill(bool stroke, bool fill)
    {
        m_stroke = stroke;
        m_fill = fill;
    }
    void setArrowheads(bool arrowheads) { m_arrowheads = arrowheads; }
    void setLineStyle(int32_t style) { m_lineStyle = style; }
    // Types 3, 4 and above 5 have no passes; no shadow takes more than two.
    bool hasMore() const;
    void render(EshShapeRenderer& renderer, EshRendererContext& ctx, EshGdiLinecap* startCap,
                EshGdiLinecap* endCap);

    CsColour setUp(EshRendererContext& ctx);
    CsColour setUpFirstOffset(EshRendererContext& ctx);
    CsColour setUpSecondOffset(EshRendererContext& ctx);
    CsColour setUpRichTransform(EshRendererContext& ctx);
    void renderShape(EshShapeRenderer& renderer, EshRendererContext& ctx, EshGdiLinecap* startCap,
                     EshGdiLinecap* endCap);

    // The most passes any shadow takes.
    enum : int { MaxPasses = 2 };

private:
    CsColour resolve(bool second, bool alphaFirst) const;

    bool m_done;
    bool m_secondOffsetDone;
    const EshShape& m_shape;
    const EshShadow& m_shadow;
    int32_t m_type;
    MfGdiIDeviceDriver& m_driver;
    const EshColorScheme& m_scheme;
    bool m_fill;
    bool m_stroke;
    bool m_arrowheads;
    int32_t m_lineStyle;
    MfGdiPen* m_nullPen;
    MfGdiBrush* m_nullBrush;
    EshGdiLinecap* m_defaultLinecap;
    int m_passes;
    bool m_skipPass; // the pass's transform would be singular
};
