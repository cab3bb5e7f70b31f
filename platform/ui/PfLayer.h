#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/PgTypes.h"
#include "platform/runtime/PfObject.h"
#include "platform/runtime/PfValue.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfGeometry.h"

namespace pf {

class Animation;
class Layer;
struct AnimationValue;

// Draws a layer's content. drawLayer answers whether it drew anything: a
// delegate without drawing of its own answers false, and its layer then
// keeps no backing store.
class LayerDelegate
{
public:
    virtual ~LayerDelegate() = default;
    virtual bool drawLayer(Layer& layer, pg::Context& context)
    {
        (void)layer;
        (void)context;
        return false;
    }
    // The animation a change of the layer's property makes: true with the
    // action (null: none), or false to leave it to the layer (a 0.25 s
    // animation from the shown value for a layer in a tree, unless the
    // transaction disables actions).
    virtual bool actionForLayer(Layer& layer, const std::string& key, Ref<Animation>& action)
    {
        (void)layer;
        (void)key;
        (void)action;
        return false;
    }
};

// A rectangle of content in a tree: bounds in its own coordinates, placed
// in its superlayer's at position, where its anchor point (a fraction of
// the bounds) lands, through its transform about that point. Content is
// drawn once into a cached bitmap of the layer's pixel size (bounds x
// scale) and drawn again only after setNeedsDisplay (or, with
// needsDisplayOnBoundsChange, a change of the bounds' size). Main thread
// only: every entry throws CsException 1004 elsewhere.
class Layer : public Object
{
public:
    Layer();
    ~Layer() override;
    static Ref<Layer> create() { return make<Layer>(); }

    pg::Rect bounds() const { return m_bounds; }
    void setBounds(const pg::Rect& b);
    pg::Point position() const { return m_position; }
    void setPosition(pg::Point p);
    pg::Point anchorPoint() const { return m_anchor; }
    void setAnchorPoint(pg::Point p);
    const pg::Affine& transform() const { return m_transform; }
    void setTransform(const pg::Affine& t);
    // The bounding box of the transformed bounds in the superlayer; setting
    // it sets the size of the bounds and the position.
    pg::Rect frame() const;
    void setFrame(const pg::Rect& f);

    double opacity() const { return m_opacity; }
    void setOpacity(double o);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool h);
    bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool m);
    const Ref<Layer>& mask() const { return m_mask; }
    // The mask's alpha keeps the layer's pixels (its coordinates are the
    // layer's).
    void setMask(const Ref<Layer>& mask);
    const Color& backgroundColor() const { return m_background; }
    void setBackgroundColor(const Color& c);
    // A shadow under the layer, cast by its whole content as composited
    // (background, drawing, sublayers, clipped by masksToBounds and the
    // mask), which falls past the bounds and is not cut by them: in the
    // colour (default opaque black) at the opacity (0 to 1; 0, the
    // default, casts none), moved by the offset (default (0, -3)) and
    // blurred by a Gaussian of standard deviation radius / 2 (default 3).
    // Offset and radius are in the coordinates of the screen (points, y
    // down) whatever the transforms of the layer and its superlayers; the
    // layer's opacity fades the shadow with the content. The compositor
    // draws it; a layer without one costs nothing more.
    const Color& shadowColor() const { return m_shadowColor; }
    void setShadowColor(const Color& c);
    double shadowOpacity() const { return m_shadowOpacity; }
    void setShadowOpacity(double o);
    Size shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(Size offset);
    double shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(double r);
    const pg::ImageRef& contents() const { return m_contents; }
    // A picture drawn to fill the bounds instead of drawn content.
    void setContents(const pg::ImageRef& image);
    double contentsScale() const { return m_contentsScale; }
    void setContentsScale(double s);
    LayerDelegate* delegate() const { return m_delegate; }
    void setDelegate(LayerDelegate* d) { m_delegate = d; }
    bool needsDisplayOnBoundsChange() const { return m_needsDisplayOnBoundsChange; }
    void setNeedsDisplayOnBoundsChange(bool b) { m_needsDisplayOnBoundsChange = b; }

    const std::vector<Ref<Layer>>& sublayers() const { return m_sublayers; }
    Layer* superlayer() const { return m_superlayer; }
    void addSublayer(const Ref<Layer>& layer);
    void insertSublayerAtIndex(const Ref<Layer>& layer, size_t index);
    void insertSublayerAbove(const Ref<Layer>& layer, const Layer* sibling);
    void insertSublayerBelow(const Ref<Layer>& layer, const Layer* sibling);
    void removeFromSuperlayer();

    // Key-value storage for values of the layer's users.
    void setValueForKey(const std::string& key, const Value& v) { m_values[key] = v; }
    Value valueForKey(const std::string& key) const;

    // Animations of the properties position, bounds, opacity, transform and
    // backgroundColor: the layer keeps a copy of the animation under the
    // key (an empty key: one of its own), stopping the one it replaces.
    // Animations end on the clock, as timers do.
    void addAnimation(const Ref<Animation>& animation, const std::string& key);
    Ref<Animation> animationForKey(const std::string& key) const;
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();
    std::vector<std::string> animationKeys() const;
    // A property's value as set (model) and as shown now, animations
    // applied at the clock's time (presentation); an unknown key has no
    // numbers.
    AnimationValue modelValue(const std::string& key) const;
    AnimationValue presentationValue(const std::string& key) const;
    // The action for a change of the key (see LayerDelegate).
    Ref<Animation> actionForKey(const std::string& key);
    // Animations added to any layer that have not stopped yet: while there
    // are some, a screen needs frames.
    static size_t runningAnimations();

    void setNeedsDisplay();
    void setNeedsDisplayInRect(const pg::Rect& r);
    bool needsDisplay() const { return !rectIsEmpty(m_dirty); }
    // Redraws the cached content when needed, at the given scale (0: the
    // layer's contentsScale).
    void displayIfNeeded(double scale = 0);
    // Draws the content (y down, in bounds coordinates, clipped to the dirty
    // rectangle): the delegate's drawing by default.
    virtual void drawInContext(pg::Context& context);

    // Draws the layer and its sublayers into the context's current space
    // taken as the layer's coordinates.
    void renderInContext(pg::Context& context);
    // Draws the layer into the context's current space taken as the
    // superlayer's coordinates, with its content at the given pixel scale.
    void render(pg::Context& context, double scale);

    // From this layer's coordinates to the other's (null: the space of the
    // root's superlayer, the screen for a window's layer).
    pg::Point convertPointTo(pg::Point p, const Layer* to) const;
    pg::Point convertPointFrom(pg::Point p, const Layer* from) const;
    pg::Rect convertRectTo(const pg::Rect& r, const Layer* to) const;
    // The transform from this layer's coordinates to its superlayer's.
    pg::Affine affineToSuperlayer() const;
    // From this layer's coordinates to the root's superlayer space.
    pg::Affine affineToRootSpace() const;
    pg::Affine affineTo(const Layer* to) const;

protected:
    virtual void renderSublayers(pg::Context& context, double scale);
    // Adds to box the bounding box, through toDevice, of what the layer
    // and its sublayers draw as shown now; false when it cannot tell.
    virtual bool addShownBox(const pg::Affine& toDevice, pg::Rect& box) const;

private:
    // What render draws in the layer's coordinates: clip, background,
    // content, sublayers and mask; with a shadow, through a bitmap of its
    // own painted over the shadow.
    void drawContent(pg::Context& context, double scale, const pg::Rect& bounds, const Color& background);
    void renderShadowed(pg::Context& context, double scale, const pg::Rect& bounds, const Color& background);
    void detach(Layer* child);
    void checkThread() const;
    void changed(const std::string& key, const Ref<Animation>& action);
    void finishAnimation(Animation* animation);
    static void stopAnimation(Animation& animation, bool finished);

    pg::Rect m_bounds;
    pg::Point m_position;
    pg::Point m_anchor{0.5, 0.5};
    pg::Affine m_transform;
    double m_opacity = 1;
    bool m_hidden = false;
    bool m_masksToBounds = false;
    Ref<Layer> m_mask;
    Color m_background = Color::clear();
    Color m_shadowColor{0, 0, 0, 1};
    double m_shadowOpacity = 0;
    Size m_shadowOffset{0, -3};
    double m_shadowRadius = 3;
    pg::ImageRef m_contents;
    double m_contentsScale = 1;
    LayerDelegate* m_delegate = nullptr;
    bool m_needsDisplayOnBoundsChange = false;
    std::vector<Ref<Layer>> m_sublayers;
    Layer* m_superlayer = nullptr;
    std::map<std::string, Value> m_values;
    std::vector<std::pair<std::string, Ref<Animation>>> m_animations;

    // Drawn content: the backing bitmap, its picture, the scale it was drawn
    // at and what needs drawing again.
    std::unique_ptr<pg::Context> m_backing;
    pg::ImageRef m_drawn;
    double m_drawnScale = 0;
    pg::Rect m_dirty;
    bool m_drawsNothing = false;   // the delegate has no drawing of its own
    bool m_defaultDrawHit = false; // set by the default drawInContext
};

// Draws its sublayers instanceCount times, each copy through the previous
// copy's transform concatenated with instanceTransform.
class ReplicatorLayer : public Layer
{
public:
    static Ref<ReplicatorLayer> create() { return make<ReplicatorLayer>(); }
    int instanceCount() const { return m_count; }
    void setInstanceCount(int n) { m_count = n < 0 ? 0 : n; }
    const pg::Affine& instanceTransform() const { return m_instanceTransform; }
    void setInstanceTransform(const pg::Affine& t) { m_instanceTransform = t; }

protected:
    void renderSublayers(pg::Context& context, double scale) override;
    // The copies' places are not followed: unknown.
    bool addShownBox(const pg::Affine&, pg::Rect&) const override { return false; }

private:
    int m_count = 1;
    pg::Affine m_instanceTransform;
};

} // namespace pf
