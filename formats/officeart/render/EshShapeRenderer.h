#pragma once
#include <cstdint>

#include "foundation/geometry/CsRect.h"

class EshColorScheme;
class EshGdiLinecap;
class EshGeometryProperties;
class EshObjectProvider;
class EshRendererContext;
class EshShape;
class MfGdiIDeviceDriver;

// Draws the geometry of one shape into a context's device context with the
// brush and pen the caller put there: simple shapes directly, preset shapes
// and shapes with their own path through the path renderer, WordArt as one
// line of text, picture frames as their picture.
class EshShapeRenderer
{
public:
    EshShapeRenderer(MfGdiIDeviceDriver& driver, EshObjectProvider& provider);
    ~EshShapeRenderer();
    EshShapeRenderer(const EshShapeRenderer&) = delete;
    EshShapeRenderer& operator=(const EshShapeRenderer&) = delete;

    // callout: true for shadow passes (callout leaders are left out).
    void render(const EshShape& shape, EshRendererContext& ctx, EshGdiLinecap& startCap, EshGdiLinecap& endCap,
                bool callout);

    void shape(const EshShape& shape, EshRendererContext& ctx, EshGdiLinecap& startCap, EshGdiLinecap& endCap,
               bool callout);
    void path(const EshShape& shape, EshRendererContext& ctx, EshGdiLinecap& startCap, EshGdiLinecap& endCap);
    void rectangle(EshRendererContext& ctx);
    void roundRectangle(const EshShape& shape, EshRendererContext& ctx);
    void ellipse(EshRendererContext& ctx);
    void line(EshRendererContext& ctx, EshGdiLinecap& startCap, EshGdiLinecap& endCap);
    void arc(const EshShape& shape, EshRendererContext& ctx, EshGdiLinecap& startCap, EshGdiLinecap& endCap);
    void wordArt(const EshShape& shape, EshRendererContext& ctx);
    void pictureFrame(const EshShape& shape, EshRendererContext& ctx);

    // The bounds of the shape's own path (its vertices, guides solved with
    // its adjust values) in its geometry coordinates; false for a shape
    // without vertices or whose guides cannot be solved.
    static bool ownPathBounds(const EshShape& shape, EshRendererContext& ctx, CsRect<int32_t>& out);

    void setColorScheme(const EshColorScheme* scheme) { m_colorScheme = scheme; }

    // WordArt sizes above this many points are drawn at it.
    enum : int32_t { MaxWordArtPoints = 4000 };

private:
    void drawGeometry(const EshShape& shape, EshRendererContext& ctx, EshGdiLinecap& startCap,
                      EshGdiLinecap& endCap, bool callout);

    MfGdiIDeviceDriver& m_driver;
    EshObjectProvider& m_provider;
    EshGeometryProperties* m_geometry;
    const EshColorScheme* m_colorScheme;
};
