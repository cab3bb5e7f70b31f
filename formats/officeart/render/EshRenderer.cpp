/*
 * Walks a tree of drawing objects depth first, with a stack of contexts beside it that tells where
 * the current object lies and how its text is set. renderRoot and renderBackground both begin with
 * spawnShapeRenderer, which pushes the bottom context, and end with trashShapeRenderer, which pops
 * it. In between, renderChildren pushes a context where one is needed, sends the object through
 * the visitor to a render overload, descends when that answers true, and pops again. The
 * current... getters read the top of the stack, so they speak for the object being drawn. When an
 * exception cuts the walk short, RenderScope does the popping and restoring that the skipped code
 * would have done.
 */
#include "formats/officeart/render/EshRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "formats/metafile/MfGdiObject.h"
#include "formats/officeart/EshBackground.h"
#include "formats/officeart/EshColorScheme.h"
#include "formats/officeart/EshContentData.h"
#include "formats/officeart/EshFill.h"
#include "formats/officeart/EshGroup.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/render/EshGdiObjectFactory.h"
#include "formats/officeart/render/EshRenderVisitor.h"
#include "formats/officeart/render/EshShapeRenderer.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/CsException.h"
#include "foundation/geometry/CsOrientedBounds.h"

namespace {

enum : uint16_t
{
    kGroupContainer = 0xF003,
};

// Whether a group container holds a group object among its children.
bool holdsGroup(const EshChildrenIteratorCreator& container)
{
    // The creator may give no iterator at all; that counts as holding no group.
    std::unique_ptr<EshIterator<EshGroup>> groups(container.getTypedChildrenIterator<EshGroup>(0, EshGroup::Type, 0));
    return groups && !groups->isAtEnd();
}

void warn(const char* message)
{
    ChLog(message, ChLogAreaDrawing, ChLogLevelWarning);
}

} // namespace

// What one render must give back when it ends early: the stack heights and
// the device context's transform, pen and brush as they were at its start.
class EshRenderer::RenderScope
{
public:
    // Pen and brush are cloned, not just pointed to, because drawing may replace the ones in the
    // device context before unwind needs them.
    RenderScope(EshRenderer& renderer, MfGdiDeviceContext& dc)
        : m_renderer(renderer), m_dc(dc), m_contexts(renderer.m_contexts.count),
          m_objects(renderer.m_objects.count), m_nesting(renderer.m_groupNesting), m_transform(dc.m_transform),
          m_pen(dc.m_pen ? dc.m_pen->clone() : nullptr), m_brush(dc.m_brush ? dc.m_brush->clone() : nullptr)
    {
    }
    ~RenderScope()
    {
        // After a normal end the clones are still here and are freed; after unwind the pointers it
        // handed over are null, and deleting null does nothing.
        delete m_pen;
        delete m_brush;
    }
    RenderScope(const RenderScope&) = delete;
    RenderScope& operator=(const RenderScope&) = delete;

    // Called from a catch block: nothing here may throw.
    void unwind()
    {
        // Pops down to the height at the start and not to zero, so contexts that were there before
        // this render stay.
        while (m_renderer.m_contexts.count > m_contexts)
            m_renderer.popContext();
        // The object stack doesn't own its entries, so lowering the count is enough; an exception
        // skips the pop at the end of renderChildren.
        if (m_renderer.m_objects.count > m_objects)
            m_renderer.m_objects.count = m_objects;
        m_renderer.m_groupNesting = m_nesting;
        m_dc.m_transform = m_transform;
        if (m_pen)
        {
            m_dc.TakePen(m_pen);
            m_pen = nullptr;
        }
        if (m_brush)
        {
            m_dc.TakeBrush(m_brush);
            m_brush = nullptr;
        }
        if (m_dc.m_path && m_dc.m_path->IsOpen())
            m_dc.m_path->Abort(m_dc);
        // trashShapeRenderer was skipped by the exception, so the shape renderer of this render is
        // freed here.
        delete m_renderer.m_shapeRenderer;
        m_renderer.m_shapeRenderer = nullptr;
    }

private:
    EshRenderer& m_renderer;
    MfGdiDeviceContext& m_dc;
    uint32_t m_contexts;
    uint32_t m_objects;
    uint32_t m_nesting;
    MfGdiTransform m_transform;
    MfGdiPen* m_pen;
    MfGdiBrush* m_brush;
};

EshRenderer::EshRenderer(EshObjectProvider& provider)
    : m_provider(provider), m_driver(nullptr), m_colorScheme(nullptr), m_shapeRenderer(nullptr), m_objects(10), m_contexts(10),
      m_frame(0, 0, 0, 0), m_viewBounds(0, 0, 0, 0), m_defaultLinecap(nullptr), m_nullBrush(nullptr), m_nullPen(nullptr),
      m_backgroundFill(nullptr), m_backgroundData(nullptr), m_groupNesting(0), m_fallbackScheme(nullptr),
      m_warnedScheme(false)
{
}

EshRenderer::~EshRenderer()
{
    // The stack holds plain pointers, so contexts still on it have to be deleted one by one.
    while (m_contexts.count)
        popContext();
    delete m_shapeRenderer;
    delete m_nullBrush;
    delete m_nullPen;
    delete m_defaultLinecap;
    delete m_colorScheme;
    delete m_backgroundFill;
    delete m_backgroundData;
    delete m_fallbackScheme;
}

// Needs a stack that isn't empty. The slot is cleared and the count lowered before the delete, so
// the stack doesn't show a context that is being destroyed.
void EshRenderer::popContext()
{
    EshRendererContext* top = m_contexts.items[m_contexts.count - 1];
    m_contexts.items[m_contexts.count - 1] = nullptr;
    --m_contexts.count;
    delete top;
}

void EshRenderer::setHostColorScheme(const EshHostColorScheme& scheme)
{
    // The system colours are installed once; later calls replace only the host part.
    if (!m_colorScheme)
    {
        m_colorScheme = new EshColorScheme();
        m_colorScheme->takeSystemScheme(new EshSystemColorScheme());
    }
    m_colorScheme->setHostScheme(scheme);
}

int32_t EshRenderer::convertUnits(EshUnitEnums kind, int32_t value)
{
    // One inch is 914400 EMU and gives 576; -2000 EMU is -1.26 units and gives -1.
    if (kind == 0 || kind == 1)
        return static_cast<int32_t>(std::trunc(value / 1587.5));
    return 5;
}

// Must be paired with trashShapeRenderer, or with RenderScope's unwind when something throws. Line
// cap, null pen and null brush are made on first use and kept until the destructor; the context
// and the shape renderer last for one render.
void EshRenderer::spawnShapeRenderer(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc)
{
    if (!m_defaultLinecap)
        m_defaultLinecap = EshGdiObjectFactory::makeLinecap(0, 1, 1, 10);
    if (!m_nullPen)
        m_nullPen = EshGdiObjectFactory::makeNullPen(driver);
    if (!m_nullBrush)
        m_nullBrush = EshGdiObjectFactory::makeNullBrush(driver);
    // The unique_ptr owns the context until the push has succeeded, so a push that throws doesn't
    // leak it. From release on, the stack owns it and popContext deletes it.
    std::unique_ptr<EshRendererContext> bottom(new EshRendererContext(true));
    m_contexts.push(bottom.get());
    EshRendererContext* ctx = bottom.release();
    // The frame becomes both coordinate space and anchor of the bottom context, so top-level
    // objects map one to one.
    ctx->setParent(m_frame, dc);
    m_driver = &driver;
    m_warnedScheme = false;
    delete m_shapeRenderer;
    // Cleared before the new, because a constructor that throws would otherwise leave a dangling
    // pointer for unwind to delete again.
    m_shapeRenderer = nullptr;
    m_shapeRenderer = new EshShapeRenderer(driver, m_provider);
}

// Expects the walk to have popped its own contexts, so that the one popped here is the bottom
// context from spawnShapeRenderer.
void EshRenderer::trashShapeRenderer()
{
    delete m_shapeRenderer;
    m_shapeRenderer = nullptr;
    teardownCoordContext();
}

void EshRenderer::teardownCoordContext()
{
    if (m_contexts.count)
        popContext();
}

// A container without a group gets no context: its children are walked in the enclosing one. A new
// context starts with the parent's state but with its anchor not yet set, so the object's render
// call still has to place it.
bool EshRenderer::setupCoordContext(EshObject& child, const EshIterator<EshObject>& iterator)
{
    const uint16_t type = child.getType();
    if (type != EshShape::Type && !(type == kGroupContainer && holdsGroup(iterator)))
        return false;
    EshRendererContext& parent = *m_contexts.top();
    std::unique_ptr<EshRendererContext> ctx(new EshRendererContext(true));
    m_contexts.push(ctx.get());
    ctx.release()->setParent(parent);
    return true;
}

void EshRenderer::renderRoot(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, const EshIterator<EshObject>& root)
{
    RenderScope scope(*this, dc);
    try
    {
        spawnShapeRenderer(driver, dc);
        renderChildren(root);
        trashShapeRenderer();
    }
    catch (...)
    {
        // The device context is put back before the exception travels on, so the host can go on
        // using it.
        scope.unwind();
        throw;
    }
}

void EshRenderer::renderBackground(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc,
                                   const EshIterator<EshObject>& background)
{
    RenderScope scope(*this, dc);
    try
    {
        spawnShapeRenderer(driver, dc);
        EshRendererContext& bottom = *m_contexts.top();
        // The background shape is drawn straight into the bottom context. Its bounds are the
        // frame, and with parent space and parent anchor both equal to the frame they map onto
        // themselves: in a frame of 5760 by 4320, the right edge 5760 gives 5760 * 5760 / 5760 =
        // 5760. The shape's own space is 21600 by 21600, so its point 10800 falls on 2880.
        bottom.setParent(CsRect<int32_t>(0, 0, 21600, 21600), dc);
        bottom.m_parentCoord = m_frame;
        bottom.m_parentAnchor = m_frame;

        {
            // Painted before the fill, so the page is white where the fill leaves it uncovered or
            // where there is no background object.
            CsColour white(0xFFFFFFu);
            std::unique_ptr<MfGdiBrush> brush(driver.CreateSolidBrush(white));
            if (brush)
                dc.SetBrush(*brush);
            driver.Rectangle(dc, m_frame[0], m_frame[1], m_frame[2], m_frame[3]);
        }

        EshBackground* object = dynamic_cast<EshBackground*>(background.getObject());
        if (object)
        {
            const EshFill& fill = object->getFill();
            std::unique_ptr<EshShape> shape(new EshShape());
            // A fill of type 3 reaches the shape as image data, with shape type 75 and the duotone
            // colours if it has them. Any other type, or none set, is copied whole onto a shape of
            // type 1.
            if (fill.isFillTypeSet() && fill.getFillType() == 3)
            {
                shape->getImageData().setBlip(fill.getBlip());
                shape->getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(75));
                if (fill.hasDuotone())
                    shape->getFill().setDuotone(fill.getDuotoneDark(), fill.getDuotoneLight());
            }
            else
            {
                shape->getFill().copy(fill);
                shape->getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(1));
            }
            // A page's background is filled, never outlined: the shape drawn
            // for it takes no line from the defaults of its shape type.
            shape->getStroke().setOn(false);
            CsOrientedBounds<int32_t, double> bounds;
            bounds.m_rect = m_frame;
            shape->getShapeProperties().setBounds(bounds);

            // The fill is built on the content data, so it is deleted first and created last. Each
            // pointer is cleared in between, so that a throwing new leaves nothing to be deleted
            // twice. The copy outlives this render, so getBackgroundFill still answers with it
            // while the root is drawn.
            delete m_backgroundFill;
            m_backgroundFill = nullptr;
            delete m_backgroundData;
            m_backgroundData = nullptr;
            m_backgroundData = new EshContentData();
            m_backgroundFill = new EshFill(EshFill::Kind, m_backgroundData);
            m_backgroundFill->copy(fill);

            // The shape is made up here and has no place in the tree, hence no children.
            NullEshChildrenIteratorCreator none;
            render(*shape, none);
        }
        renderChildren(background);
        trashShapeRenderer();
    }
    catch (...)
    {
        scope.unwind();
        throw;
    }
}

// The parent's space matters only while the anchor still has to be mapped out of it. Mapping from
// an empty space would put all points on one edge.
bool EshRenderer::drawable(const EshRendererContext& ctx, bool mapsFromParent) const
{
    if (ctx.hasDrawableCoord() && (!mapsFromParent || ctx.hasDrawableParentCoord()))
        return true;
    warn("Skipped an object with an empty coordinate space\n");
    return false;
}

// Sets up the context that the container's later members take as their parent: their bounds are
// read in coord and land inside the anchor set here. The group object therefore has to come before
// the members it places.
bool EshRenderer::render(EshGroup& group, const EshChildrenIteratorCreator&)
{
    EshRendererContext& ctx = *m_contexts.top();
    CsOrientedBounds<int32_t, double> bounds;
    group.getGroupProperties().getBounds(bounds);
    CsRect<int32_t> coord = group.getGroupProperties().getCoordBounds();
    // A space empty in one direction takes its extent from the other.
    if (coord[1] == coord[3])
        coord[3] = static_cast<int32_t>(int64_t(coord[1]) + (int64_t(coord[2]) - coord[0]));
    if (coord[0] == coord[2])
        coord[2] = static_cast<int32_t>(int64_t(coord[0]) + (int64_t(coord[3]) - coord[1]));
    ctx.setCoord(coord);
    if (!drawable(ctx, !ctx.m_anchorSet))
    {
        // The group's members share its context: none of them is drawn.
        ctx.m_visible = false;
        return false;
    }
    ctx.setAnchor(bounds);
    return true;
}

bool EshRenderer::render(EshShapeDefaults&, const EshChildrenIteratorCreator&)
{
    return true;
}

bool EshRenderer::render(EshPatriarch&, const EshChildrenIteratorCreator&)
{
    return true;
}

// Handles a child in one of three ways: skipped, when it is null or nested too deep; drawn in the
// enclosing context; or drawn in a context of its own, which is popped before the next sibling.
void EshRenderer::renderChildren(const EshIterator<EshObject>& parent)
{
    std::unique_ptr<EshIterator<EshObject>> children(parent.getChildrenIterator());
    if (!children || children->isAtEnd())
        return;
    m_objects.push(parent.getObject());
    for (; !children->isAtEnd(); children->advance())
    {
        EshObject* child = children->getObject();
        if (!child)
            continue;
        const bool groupContainer = child->getType() == kGroupContainer && holdsGroup(*children);
        // Starting from 0, 64 nested containers are entered and the 65th is skipped with all it
        // holds; its siblings are still drawn.
        if (groupContainer && m_groupNesting >= MaxGroupNesting)
        {
            warn("Skipped groups nested too deep\n");
            continue;
        }
        const bool pushed = setupCoordContext(*child, *children);
        if (!pushed)
        {
            if (delegateRendering(*child, *children))
                renderChildren(*children);
            continue;
        }
        MfGdiDeviceContext& dc = currentDC();
        // Drawing the child may change the world transform of the device context, which siblings
        // share. Saving it by value lets the next sibling start from the same one.
        const MfGdiTransform saved = dc.m_transform;
        if (groupContainer)
            ++m_groupNesting;
        if (delegateRendering(*child, *children))
            renderChildren(*children);
        if (groupContainer)
            --m_groupNesting;
        // Drops what the child left in the path, which would otherwise run into the next shape.
        if (dc.m_path)
            dc.m_path->Reset();
        dc.m_transform = saved;
        teardownCoordContext();
    }
    m_objects.pop();
}

// accept calls the visit overload for the object's real type, which calls back into render. The
// visitor only holds references and lives for this one call.
bool EshRenderer::delegateRendering(EshObject& object, const EshChildrenIteratorCreator& children)
{
    EshRenderVisitor visitor(*this, children);
    return object.accept(visitor);
}

MfGdiDeviceContext& EshRenderer::currentDC()
{
    EshRendererContext* top = m_contexts.top();
    // A context that doesn't share its parent's device context has none of its own.
    if (!top->m_dc)
        throw CsException(1003);
    return *top->m_dc;
}

MfGdiDeviceContext& EshRenderer::currentDCReference()
{
    return currentDC();
}

CsRect<int32_t> EshRenderer::currentAnchor()
{
    return m_contexts.top()->m_anchor;
}

// The reference points into the top context and is valid only until that context is popped.
CsRect<int32_t>& EshRenderer::currentAnchorReference()
{
    return m_contexts.top()->m_anchor;
}

namespace {

// How far the text frame's edge lies inside the anchor: a share of a side
// of the given length, to the nearest unit.
int32_t frameInset(double share, int64_t side)
{
    // The side may be negative when the anchor is mirrored; its length counts, so a share of 0.25
    // of -200 gives 50.
    return static_cast<int32_t>(std::lround(share * double(side < 0 ? -side : side)));
}

int32_t addInsets(int32_t a, int32_t b)
{
    // Sums beyond the 32-bit range are held at its ends instead of wrapping.
    const int64_t sum = int64_t(a) + b;
    return static_cast<int32_t>(std::min<int64_t>(INT32_MAX, std::max<int64_t>(INT32_MIN, sum)));
}

} // namespace

// With an inset of 10, a text frame starting at 0.25 and an anchor from 100 to 300, the answer is
// 10 + 0.25 * 200 = 60.
int32_t EshRenderer::currentTopInset()
{
    const EshRendererContext& c = *m_contexts.top();
    return addInsets(c.m_topInset, frameInset(c.m_textFrame.top, int64_t(c.m_anchor[3]) - c.m_anchor[1]));
}

int32_t EshRenderer::currentBottomInset()
{
    const EshRendererContext& c = *m_contexts.top();
    // The frame's bottom is a share measured from the top, so the part below it is one minus that:
    // 0.75 leaves 0.25 of the height.
    return addInsets(c.m_bottomInset, frameInset(1 - c.m_textFrame.bottom, int64_t(c.m_anchor[3]) - c.m_anchor[1]));
}

int32_t EshRenderer::currentLeftInset()
{
    const EshRendererContext& c = *m_contexts.top();
    return addInsets(c.m_leftInset, frameInset(c.m_textFrame.left, int64_t(c.m_anchor[2]) - c.m_anchor[0]));
}

int32_t EshRenderer::currentRightInset()
{
    const EshRendererContext& c = *m_contexts.top();
    // As at the bottom, the share is what remains beyond the frame's right edge.
    return addInsets(c.m_rightInset, frameInset(1 - c.m_textFrame.right, int64_t(c.m_anchor[2]) - c.m_anchor[0]));
}

EshTextAnchorEnums EshRenderer::currentTextAnchor()
{
    return m_contexts.top()->m_textAnchor;
}

EshTextFlowEnums EshRenderer::currentTextFlow()
{
    return m_contexts.top()->m_textFlow;
}

bool EshRenderer::currentFitShapeToText()
{
    return m_contexts.top()->m_fitShapeToText;
}

bool EshRenderer::currentTextTransform(CsMatrix2D<double>& out)
{
    const EshRendererContext& ctx = *m_contexts.top();
    // On false, out is left as the caller had it.
    if (!ctx.m_textTransformed)
        return false;
    out = ctx.m_textMatrix;
    return true;
}

bool EshRenderer::currentTableText()
{
    // The count is tested first, so that asking outside a render answers false and raises nothing.
    return m_contexts.count > 0 && m_contexts.top()->m_tableText;
}

bool EshRenderer::currentWrapText()
{
    // Text laid out outside any shape wraps.
    return m_contexts.count == 0 || m_contexts.top()->m_wrapText;
}
