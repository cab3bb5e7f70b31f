#pragma once
#include <cstdint>

#include "formats/officeart/EshIterator.h"
#include "formats/officeart/render/EshRendererContext.h"
#include "foundation/containers/ChStack.h"
#include "foundation/geometry/CsRect.h"

class EshBackground;
class EshColorScheme;
class EshContentData;
class EshFill;
class EshGdiLinecap;
class EshGroup;
class EshHostColorScheme;
class EshObject;
class EshObjectProvider;
class EshPatriarch;
class EshShape;
class EshShapeDefaults;
class EshShapeRenderer;
class EshSkew;
class MfGdiBrush;
class MfGdiDeviceContext;
class MfGdiIDeviceDriver;
class MfGdiPen;
class MfGdiTransform;

// Unit kinds of OfficeArt lengths: 0 and 1 are EMU.
typedef int32_t EshUnitEnums;

// Draws a tree of OfficeArt drawing objects through a drawing device. The
// host sets the colour scheme, frame and view bounds, then draws the
// background (when there is one) and the root. Each shape and each group
// container gets a renderer context on a stack while it and its children are
// drawn; the render visitor turns each object into the matching render call.
//
// A CsException raised while drawing reaches the host after the renderer has
// popped the contexts of that render and given the device context back its
// world transform, pen and brush, with no path left open.
class EshRenderer
{
public:
    explicit EshRenderer(EshObjectProvider& provider);
    virtual ~EshRenderer();
    EshRenderer(const EshRenderer&) = delete;
    EshRenderer& operator=(const EshRenderer&) = delete;

    // Draws the children of the iterator's current object.
    virtual void renderRoot(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, const EshIterator<EshObject>& root);
    // Paints the frame white, then the background object's fill over it, then
    // the background's children. The iterator stands on the background.
    virtual void renderBackground(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc,
                                  const EshIterator<EshObject>& background);
    // Each answers whether the walk goes on into the object's children; for a
    // shape, whether it was drawn.
    virtual bool render(EshGroup& group, const EshChildrenIteratorCreator& children);
    virtual bool render(EshShape& shape, const EshChildrenIteratorCreator& children);
    virtual bool render(EshShapeDefaults& defaults, const EshChildrenIteratorCreator& children);
    virtual bool render(EshPatriarch& patriarch, const EshChildrenIteratorCreator& children);

    // The top context's fields; CsException 1000 outside a render.
    virtual MfGdiDeviceContext& currentDC();
    virtual MfGdiDeviceContext& currentDCReference();
    virtual CsRect<int32_t> currentAnchor();
    virtual CsRect<int32_t>& currentAnchorReference();
    // The text's insets from the anchor's edges: the text box's own within
    // the shape's text frame.
    virtual int32_t currentTopInset();
    virtual int32_t currentBottomInset();
    virtual int32_t currentLeftInset();
    virtual int32_t currentRightInset();
    virtual EshTextAnchorEnums currentTextAnchor();
    virtual EshTextFlowEnums currentTextFlow();
    virtual bool currentFitShapeToText();
    // False while a shape whose text box asks for no wrapping is drawn.
    bool currentWrapText();
    bool currentTableText();
    // The world transform the shape's text is drawn under (its rotation,
    // and its ancestors'), into out; false when the text needs none.
    bool currentTextTransform(CsMatrix2D<double>& out);

    // Walks the children of the iterator's current object.
    virtual void renderChildren(const EshIterator<EshObject>& parent);
    // Hands the object to the render visitor.
    virtual bool delegateRendering(EshObject& object, const EshChildrenIteratorCreator& children);
    // The host's object-creation hook; never called by the renderer.
    virtual EshObject* createObject(uint16_t type, uint8_t version) const = 0;

    void setFrame(const CsRect<int32_t>& frame) { m_frame = frame; }
    void setViewBounds(const CsRect<int32_t>& bounds) { m_viewBounds = bounds; }
    // Keeps a copy of the host scheme; the first call also installs the
    // system colours.
    void setHostColorScheme(const EshHostColorScheme& scheme);
    EshColorScheme* getColorScheme() const { return m_colorScheme; }

    // Modifies the context's device-context world transform by the skew.
    void transform(EshRendererContext& ctx, const EshSkew& skew);
    // The scheme colours resolve against: the host's, or without one a
    // scheme whose host colours are all opaque black (warned once per render).
    const EshColorScheme& schemeForDrawing();

    // EMU (kinds 0 and 1) to device units of 1/576 inch, truncated toward
    // zero; any other kind gives 5.
    static int32_t convertUnits(EshUnitEnums kind, int32_t value);

    // Render start and end.
    void spawnShapeRenderer(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc);
    void trashShapeRenderer();
    // Pushes a context for a shape or a group container that holds a group;
    // answers whether one was pushed.
    bool setupCoordContext(EshObject& child, const EshIterator<EshObject>& iterator);
    void teardownCoordContext();

    const CsRect<int32_t>& getFrame() const { return m_frame; }
    const CsRect<int32_t>& getViewBounds() const { return m_viewBounds; }
    EshObjectProvider& getObjectProvider() const { return m_provider; }
    MfGdiIDeviceDriver* getDriver() const { return m_driver; }
    const EshFill* getBackgroundFill() const { return m_backgroundFill; }
    EshShapeRenderer* getShapeRenderer() const { return m_shapeRenderer; }
    EshGdiLinecap* getDefaultLinecap() const { return m_defaultLinecap; }
    uint32_t getContextDepth() const { return m_contexts.count; }
    EshRendererContext& topContext() { return *m_contexts.top(); }

    // Group containers nested deeper than this are not drawn.
    enum : uint32_t { MaxGroupNesting = 64 };

protected:
    // The guard of one render: on an exception it unwinds what the render
    // pushed and restores the device context.
    class RenderScope;

    EshObjectProvider& m_provider;
    MfGdiIDeviceDriver* m_driver;
    EshColorScheme* m_colorScheme;
    EshShapeRenderer* m_shapeRenderer;
    ChStack<EshObject*> m_objects;
    ChStack<EshRendererContext*> m_contexts;
    CsRect<int32_t> m_frame;
    CsRect<int32_t> m_viewBounds;
    EshGdiLinecap* m_defaultLinecap;
    MfGdiBrush* m_nullBrush;
    MfGdiPen* m_nullPen;
    EshFill* m_backgroundFill;
    EshContentData* m_backgroundData;
    uint32_t m_groupNesting;
    EshColorScheme* m_fallbackScheme;
    bool m_warnedScheme;

    // Skips an object whose spaces cannot be mapped, with a warning.
    bool drawable(const EshRendererContext& ctx, bool mapsFromParent) const;

private:
    void popContext();
    bool drawShape(EshShape& shape, EshRendererContext& ctx);
};
