#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/PgTypes.h"
#include "platform/runtime/PfObject.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfGeometry.h"
#include "platform/ui/PfLayer.h"
#include "platform/ui/PfResponder.h"

namespace pf {

class GestureRecognizer;
class Window;

// Autoresizing bits: which margins and sizes of a subview absorb a change of
// its superview's size.
enum AutoresizingMask : unsigned
{
    AutoresizingNone = 0,
    FlexibleLeftMargin = 1,
    FlexibleWidth = 2,
    FlexibleRightMargin = 4,
    FlexibleTopMargin = 8,
    FlexibleHeight = 16,
    FlexibleBottomMargin = 32,
};

// A rectangle of the screen's tree, backed by a layer (made by layerClass
// on first use) whose delegate it is: the frame, bounds, centre, transform,
// alpha, hidden and clipping are the layer's. Subviews are drawn in order,
// the last on top, shifted by the bounds' origin. Main thread only: every
// entry throws CsException 1004 elsewhere.
class View : public Responder, public LayerDelegate
{
public:
    View();
    explicit View(const pg::Rect& frame);
    ~View() override;
    template <class T = View> static Ref<T> create(const pg::Rect& frame = pg::Rect{})
    {
        Ref<T> v = make<T>();
        v->setFrame(frame);
        return v;
    }
    // The class name shown by the tree dump.
    virtual const char* className() const { return "View"; }
    // What the tree dump adds after the frame for this kind of view (a
    // label's text, a control's value), starting with a space; empty for
    // none.
    virtual std::string describeState() const { return std::string(); }

    Layer& layer();
    const Ref<Layer>& layerRef();

    pg::Rect frame() const;
    // With a frame filter set, the filter takes the frame instead.
    void setFrame(const pg::Rect& f);
    // A function that takes every frame given to this view in place of
    // setFrame (for a view that others may place but not size); null, the
    // default: frames are set.
    using FrameFilter = void (*)(View& view, const pg::Rect& frame);
    void setFrameFilter(FrameFilter filter) { m_frameFilter = filter; }
    FrameFilter frameFilter() const { return m_frameFilter; }
    pg::Rect bounds() const;
    void setBounds(const pg::Rect& b);
    pg::Point center() const;
    void setCenter(pg::Point c);
    pg::Affine transform() const;
    void setTransform(const pg::Affine& t);
    double alpha() const;
    void setAlpha(double a);
    bool isHidden() const;
    void setHidden(bool h);
    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool o) { m_opaque = o; }
    Color backgroundColor() const;
    void setBackgroundColor(const Color& c);
    bool clipsToBounds() const;
    void setClipsToBounds(bool c);
    int tag() const { return m_tag; }
    void setTag(int t) { m_tag = t; }
    unsigned autoresizingMask() const { return m_autoresizingMask; }
    void setAutoresizingMask(unsigned m) { m_autoresizingMask = m & 63u; }
    bool autoresizesSubviews() const { return m_autoresizesSubviews; }
    void setAutoresizesSubviews(bool a) { m_autoresizesSubviews = a; }
    // A name for the tree dump and tests.
    const std::string& identifier() const { return m_identifier; }
    void setIdentifier(const std::string& id) { m_identifier = id; }

    View* superview() const { return m_superview; }
    const std::vector<Ref<View>>& subviews() const { return m_subviews; }
    // The window at the root of the tree; null when there is none.
    Window* window() const;
    void addSubview(const Ref<View>& view);
    void insertSubviewAtIndex(const Ref<View>& view, size_t index);
    void insertSubviewAbove(const Ref<View>& view, const View* sibling);
    void insertSubviewBelow(const Ref<View>& view, const View* sibling);
    void exchangeSubviewAtIndexWithSubviewAtIndex(size_t a, size_t b);
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void removeFromSuperview();
    bool isDescendantOfView(const View* view) const;
    // This view or the first descendant (depth first) with the tag.
    View* viewWithTag(int tag);

    // Hooks around moves in the tree.
    virtual void willMoveToSuperview(View* newSuperview) { (void)newSuperview; }
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(Window* newWindow) { (void)newWindow; }
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View* subview) { (void)subview; }
    // Last of an insertion, after the subview and its subtree were told of
    // their new superview and window: from here a view may move the subview
    // on (didAddSubview runs while the insertion is still half done).
    virtual void didCompleteAddingSubview(View* subview) { (void)subview; }
    virtual void willRemoveSubview(View* subview) { (void)subview; }

    // From this view's coordinates to another's (null: its window's).
    pg::Point convertPointToView(pg::Point p, const View* view) const;
    pg::Point convertPointFromView(pg::Point p, const View* view) const;
    pg::Rect convertRectToView(const pg::Rect& r, const View* view) const;
    pg::Rect convertRectFromView(const pg::Rect& r, const View* view) const;

    void setNeedsLayout() { m_needsLayout = true; }
    bool needsLayout() const { return m_needsLayout; }
    // Lays this view and its subtree out where needed.
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    void setNeedsDisplay();
    void setNeedsDisplayInRect(const pg::Rect& r);
    // Draws the view's content into the current context (y down, bounds
    // coordinates), clipped to the dirty rectangle r. A view that does not
    // override it keeps no backing store.
    virtual void drawRect(const pg::Rect& r);
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();

    bool drawLayer(Layer& layer, pg::Context& context) override;

    // Touches. hitTest answers the deepest visible, interactive view under
    // the point (in this view's coordinates), the last subview first; views
    // hidden, with user interaction off or alpha below 0.01 take none.
    virtual View* hitTest(pg::Point p);
    virtual bool pointInside(pg::Point p) const;
    // A desktop's scrolling: a wheel's steps in lines (x to the right, y
    // down through the content) and a page key (+1 a page on, -1 a page
    // back). A view that moves its content answers true; the default moves
    // nothing, and the driver asks the next view (Driver::scrollWheel and
    // the page keys).
    virtual bool scrollWheel(double dxLines, double dyLines)
    {
        (void)dxLines, (void)dyLines;
        return false;
    }
    virtual bool scrollPage(int direction)
    {
        (void)direction;
        return false;
    }
    bool isUserInteractionEnabled() const { return m_userInteraction; }
    void setUserInteractionEnabled(bool e) { m_userInteraction = e; }
    bool isExclusiveTouch() const { return m_exclusiveTouch; }
    void setExclusiveTouch(bool e) { m_exclusiveTouch = e; }
    bool isMultipleTouchEnabled() const { return m_multipleTouch; }
    void setMultipleTouchEnabled(bool e) { m_multipleTouch = e; }
    // A view that holds the keys while it shows (a popover, a menu, a
    // modal view over the screen): key commands and typed text reach the
    // first responder only when it lies inside the view; otherwise they
    // come to the view itself. Neither it nor a responder inside it
    // passes a key, a text or an edit shortcut on to the screen behind.
    // An alert's modal window still goes first.
    void setHoldsKeys(bool holds);
    bool holdsKeys() const { return m_holdsKeys; }
    // The view that holds the keys now: of those shown (in a shown window,
    // neither they nor a superview hidden), the one in the highest window
    // that began holding them last; null when none shows.
    static View* keyHolder();
    bool performKeyCommand(const std::string& key, unsigned modifiers) override;
    bool insertTypedText(const std::u16string& text) override;
    void addGestureRecognizer(const Ref<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<Ref<GestureRecognizer>>& gestureRecognizers() const { return m_recognizers; }
    // The controller whose root view this is, else the superview.
    Responder* nextResponder() const override;
    // Set by a view controller on its root view (held weakly).
    void setViewController(const Weak<Responder>& controller) { m_controller = controller; }
    Responder* viewController() const { return m_controller.lock().get(); }
    bool becomeFirstResponder() override;

    // Animation blocks: property changes made between beginAnimations and
    // commitAnimations (or inside animate's function) animate from their
    // old value to the new one, on the clock; outside them, a view's
    // changes are immediate. Blocks nest; the settings apply to the
    // innermost one.
    enum class AnimationCurve
    {
        EaseInOut = 0,
        EaseIn = 1,
        EaseOut = 2,
        Linear = 3,
    };
    static void beginAnimations(const std::string& animationId, void* context);
    static void commitAnimations();
    static void setAnimationDuration(double seconds);
    static void setAnimationDelay(double seconds);
    static void setAnimationCurve(AnimationCurve curve);
    static void setAnimationRepeatCount(double count);
    static void setAnimationRepeatAutoreverses(bool autoreverses);
    static void setAnimationBeginsFromCurrentState(bool fromCurrent);
    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();
    // The delegate's will-start and did-stop selectors get the block's id
    // and context (and whether it finished).
    using WillStart = std::function<void(Object& delegate, const std::string& animationId, void* context)>;
    using DidStop = std::function<void(Object& delegate, const std::string& animationId, bool finished, void* context)>;
    static void setAnimationDelegate(const Ref<Object>& delegate);
    static void setAnimationWillStartSelector(WillStart selector);
    static void setAnimationDidStopSelector(DidStop selector);
    // Options of the function form.
    enum AnimationOptions : unsigned
    {
        AnimationOptionBeginFromCurrentState = 1 << 2,
        AnimationOptionRepeat = 1 << 3,
        AnimationOptionAutoreverse = 1 << 4,
        AnimationOptionCurveEaseInOut = 0 << 16,
        AnimationOptionCurveEaseIn = 1 << 16,
        AnimationOptionCurveEaseOut = 2 << 16,
        AnimationOptionCurveLinear = 3 << 16,
    };
    // The completion runs once: finished at the end, not finished when an
    // animation of the block was replaced or removed first.
    static void animate(double duration, double delay, unsigned options, const std::function<void()>& animations,
                        std::function<void(bool finished)> completion = nullptr);
    static void animate(double duration, const std::function<void()>& animations,
                        std::function<void(bool finished)> completion = nullptr)
    {
        animate(duration, 0, 0, animations, std::move(completion));
    }
    // A view's layer animates a change only inside a block.
    bool actionForLayer(Layer& layer, const std::string& key, Ref<Animation>& action) override;

protected:
    // The layer that backs a view of this class (made once, on first use).
    virtual Ref<Layer> layerClass() const { return Layer::create(); }
    // Applies the autoresizing masks of the subviews after a size change.
    void resizeSubviewsWithOldSize(Size old);

private:
    void checkThread() const;
    void moveToWindow(Window* from, Window* to, bool after);
    const Layer& constLayer() const;

    mutable Ref<Layer> m_layer;
    View* m_superview = nullptr;
    std::vector<Ref<View>> m_subviews;
    int m_tag = 0;
    FrameFilter m_frameFilter = nullptr;
    unsigned m_autoresizingMask = 0;
    bool m_autoresizesSubviews = true;
    bool m_opaque = true;
    bool m_needsLayout = true;
    bool m_defaultDrawRect = false;
    bool m_userInteraction = true;
    bool m_exclusiveTouch = false;
    bool m_multipleTouch = false;
    bool m_holdsKeys = false;
    std::string m_identifier;
    std::vector<Ref<GestureRecognizer>> m_recognizers;
    Weak<Responder> m_controller;
};

} // namespace pf
