/*
 * Moves the pictures of dragged things: they slide in from their source, follow the finger and
 * slide out again, and a view can be rendered into such a picture. Each movement sets the layer's
 * final value with implicit actions off and then runs an explicit animation towards it, so the
 * layer stays in place once the animation is removed. When the outgoing animation stops, the item
 * leaves its superview, which lowers a count shared by all items. The last one to leave posts a
 * notification.
 */
#include "apps/kit/dragdrop/DragAndDropViewItem.h"

#include "apps/kit/images/UIImageExtensions.h"
#include "apps/kit/images/ZVBitmapContext.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/ui/PfAnimation.h"

#include <cmath>

const char* const DragAndDropViewItemAllAnimationsEndedNotification =
    "DragAndDropViewItemAllAnimationsEndedNotification";

namespace {

constexpr double kItemPi = 3.14159265358979323846;

// Starts from a fixed value, so the random sequence repeats from run to run unless seed() is
// called.
uint64_t g_state = 0x853C49E6748FEA9BULL;
// Items now inside a superview. Its address also serves as the sender of the notification.
int g_items = 0;

// Hears an item's animations stop, without keeping the item alive.
class ItemAnimationDelegate : public pf::AnimationDelegate
{
public:
    // The key tells the item which of its animations started or stopped.
    explicit ItemAnimationDelegate(const pf::Weak<DragAndDropViewItem>& item, std::string key)
        : m_item(item), m_key(std::move(key))
    {
    }
    void animationDidStart(pf::Animation&) override
    {
        if (pf::Ref<DragAndDropViewItem> item = m_item.lock())
            item->animationStarted(m_key);
    }
    void animationDidStopFinished(pf::Animation&, bool finished) override
    {
        if (pf::Ref<DragAndDropViewItem> item = m_item.lock())
            item->animationStopped(m_key, finished);
    }

private:
    pf::Weak<DragAndDropViewItem> m_item;
    std::string m_key;
};

pf::Ref<pf::BasicAnimation> basic(const std::string& key, double duration, pf::TimingFunction::Name curve)
{
    pf::Ref<pf::BasicAnimation> a = pf::BasicAnimation::withKeyPath(key);
    a->setDuration(duration);
    a->setTimingFunction(pf::TimingFunction::named(curve));
    // Once removed, the animation no longer covers the layer's own value, so callers must set that
    // to the end value beforehand.
    a->setRemovedOnCompletion(true);
    a->setFillMode(pf::Animation::FillMode::Both);
    return a;
}

} // namespace

void KitRandom::seed(uint64_t seed)
{
    // Unsigned overflow wraps modulo 2^64, which the generator relies on. Seed 0 is valid too,
    // since the added constant makes the state nonzero.
    g_state = seed * 6364136223846793005ULL + 1442695040888963407ULL;
}

uint32_t KitRandom::next()
{
    // A 64-bit linear congruential step, its high bits taken.
    g_state = g_state * 6364136223846793005ULL + 1442695040888963407ULL;
    // Shifting by 33 leaves 31 bits, so results run from 0 to 2147483647.
    return uint32_t(g_state >> 33);
}

double KitRandom::between(double a, double b)
{
    // Divided by 2^31 the number lies in [0, 1), so a can come up and b is the open end. For
    // between(-5, 5), a draw of 1073741824 gives 0.
    return a + (b - a) * double(next()) / 2147483648.0;
}

pf::Ref<DragAndDropViewItem> DragAndDropViewItem::create(const pf::ImageRef& image, const pg::Rect& sourceFrame,
                                                         pf::View* parentView)
{
    pf::Ref<DragAndDropViewItem> item = pf::make<DragAndDropViewItem>();
    item->initWithSourceImage(image, sourceFrame, parentView);
    return item;
}

void DragAndDropViewItem::initWithSourceImage(const pf::ImageRef& image, const pg::Rect& sourceFrame,
                                              pf::View* parentView)
{
    // Without an image the item gets an empty frame but still works.
    const pf::Size s = image ? image->size() : pf::Size{};
    setFrame(pg::Rect{0, 0, s.w, s.h});
    setImage(image);
    setOpaque(false);
    setAlpha(1.0);
    // A source frame of {100, 40, 60, 20} gives the centre (130, 50), which is then converted to
    // the parent's coordinates. Incoming animations start there, and outgoing ones without a
    // destination return there.
    const pg::Point centre{sourceFrame.x + sourceFrame.w / 2, sourceFrame.y + sourceFrame.h / 2};
    m_initialCenter = parentView ? parentView->convertPointFromView(centre, nullptr) : centre;
}

DragAndDropViewItem::~DragAndDropViewItem() = default;

void DragAndDropViewItem::willMoveToSuperview(pf::View* newSuperview)
{
    // Runs before the change, so superview() is still the old one. Moving from one superview
    // straight to another leaves the count alone.
    if (newSuperview && !superview())
        increaseInstanceCount();
    else if (!newSuperview && superview())
        decreaseInstanceCount();
}

int DragAndDropViewItem::instanceCount()
{
    return g_items;
}

void DragAndDropViewItem::increaseInstanceCount()
{
    ++g_items;
}

void DragAndDropViewItem::decreaseInstanceCount()
{
    if (g_items == 0)
        return;
    // If three items fly out, only the third removal posts. An item added later begins a new
    // round.
    if (--g_items == 0)
        pf::NotificationCenter::defaultCenter().post(DragAndDropViewItemAllAnimationsEndedNotification,
                                                      &g_items /* the class */);
}

void DragAndDropViewItem::launchAnimation(const pf::Ref<pf::Animation>& animation, const std::string& key)
{
    // Widens the key char by char, which is right for ASCII keys only.
    animation->setValueForKey("animationKeyKey", pf::Value(std::u16string(key.begin(), key.end())));
    animation->setDelegate(pf::make<ItemAnimationDelegate>(
        std::static_pointer_cast<DragAndDropViewItem>(weak_from_this().lock()), key));
    layer().addAnimation(animation, key);
}

void DragAndDropViewItem::animationStopped(const std::string& key, bool finished)
{
    (void)finished;
    // Whether the animation finished or was cut short makes no difference, so an interrupted item
    // does not stay on screen. The removal leads to willMoveToSuperview(), which lowers the count.
    if (key == kOutgoingKey)
        removeFromSuperview();
}

void DragAndDropViewItem::startIncomingAnimation()
{
    // Up to 5 degrees either way, or about 0.087 radians. Together with the random shift it keeps
    // items of one drag from lying exactly on each other.
    const double angle = KitRandom::between(-5, 5) * kItemPi / 180;
    const double dx = KitRandom::between(-20, 20), dy = KitRandom::between(-5, 5);
    const double c = std::cos(angle), s = std::sin(angle);
    // Rotated about the centre, then moved.
    const pg::Affine tilt = pg::Affine{c, s, -s, c, 0, 0}.then(pg::Affine::translation(dx, dy));
    const pg::Point here = center();
    // Same tilt, moved back to the source: with the centre at (200, 300) and the source at (50,
    // 80), the slide starts (-150, -220) away.
    const pg::Affine from = tilt.then(
        pg::Affine::translation(m_initialCenter.x - here.x, m_initialCenter.y - here.y));
    pf::Transaction::begin();
    pf::Transaction::setDisableActions(true);
    layer().setTransform(tilt);
    pf::Transaction::commit();
    pf::Ref<pf::BasicAnimation> a = basic("transform", 0.5, pf::TimingFunction::Name::EaseOut);
    a->setFromValue(pf::AnimationValue::of(from));
    a->setToValue(pf::AnimationValue::of(tilt));
    launchAnimation(a, kIncomingKey);
}

void DragAndDropViewItem::setViewPosition(pg::Point point, double time)
{
    // The master sticks to the finger without animation, while the other items glide after it for
    // m_delay.
    if (m_master)
    {
        pf::Transaction::begin();
        pf::Transaction::setDisableActions(true);
        layer().setPosition(point);
        pf::Transaction::commit();
    }
    else
        startMovementAnimationTo(point, m_delay);
    m_oldTime = time;
}

void DragAndDropViewItem::startMovementAnimationTo(pg::Point point, double duration)
{
    // Read before the position is set, so a new move starts where the item is seen. If it is at x
    // = 40 on its way to 100 when 200 arrives, it goes on from 40.
    const pg::Point now = layer().presentationValue("position").point();
    pf::Transaction::begin();
    pf::Transaction::setDisableActions(true);
    layer().setPosition(point);
    pf::Transaction::commit();
    pf::Ref<pf::BasicAnimation> a = basic("position", duration, pf::TimingFunction::Name::Linear);
    a->setFromValue(pf::AnimationValue::of(now));
    a->setToValue(pf::AnimationValue::of(point));
    launchAnimation(a, kMoveKey);
}

void DragAndDropViewItem::setMasterView(bool master)
{
    m_master = master;
    if (!master)
        return;
    // The master is shown straight, so the tilt from the incoming animation is taken off at once.
    // Giving up the role does not bring it back.
    pf::Transaction::begin();
    pf::Transaction::setDisableActions(true);
    layer().setTransform(pg::Affine());
    pf::Transaction::commit();
}

void DragAndDropViewItem::startOutgoingAnimationFromPointToPoint(pg::Point from, pg::Point to)
{
    // Starts from the transform now on screen, so a tilt straightens during the flight.
    const pg::Affine before = layer().presentationValue("transform").affine();
    // Only the transform changes, not the position, so the item lands on the destination if `from`
    // is its layer's position. From (300, 200) to (50, 80) the shift is (-250, -120).
    const pg::Affine target = pg::Affine::translation(to.x - from.x, to.y - from.y);
    pf::Transaction::begin();
    pf::Transaction::setDisableActions(true);
    layer().setTransform(target);
    pf::Transaction::commit();
    pf::Ref<pf::BasicAnimation> a = basic("transform", 0.5, pf::TimingFunction::Name::EaseOut);
    a->setFromValue(pf::AnimationValue::of(before));
    a->setToValue(pf::AnimationValue::of(target));
    launchAnimation(a, kOutgoingKey);
}

void DragAndDropViewItem::startOutgoingAnimationFromPointToFrame(pg::Point from, const pg::Rect& frame)
{
    pg::Point to = m_initialCenter;
    // An all-zero frame means no destination, and the item flies back to its source. A frame of
    // zero size at another origin still counts as one.
    if (!(frame.x == 0 && frame.y == 0 && frame.w == 0 && frame.h == 0))
    {
        const pg::Point centre{frame.x + frame.w / 2, frame.y + frame.h / 2};
        to = superview() ? superview()->convertPointFromView(centre, nullptr) : centre;
    }
    startOutgoingAnimationFromPointToPoint(from, to);
}

pf::ImageRef DragAndDropViewItem::imageForDragAndDrop(pf::View& view)
{
    pf::ImageRef image = UIViewExtensions::captureToImage(view);
    if (!image || !image->bitmap())
        return nullptr;
    const int w = image->bitmap()->width(), h = image->bitmap()->height();
    ZVBitmapContext r;
    // Leaves room for the border: a 100 by 50 bitmap gets a canvas of 104 by 54. A nonzero result
    // is a failure.
    if (ZVBitmapContextConstruct(&r, uint32_t(w + 4), uint32_t(h + 4), false) != 0)
        return nullptr;
    pg::Context& c = *r.context;
    c.setFillColor(pg::Rgba{1, 1, 1, 0.8});
    // The half pixel makes the one-pixel border fill whole pixels: at 100 wide, its left edge
    // covers 2 to 3 and its right edge 102 to 103.
    c.fillRect(pg::Rect{2.5, 2.5, double(w), double(h)});
    c.setStrokeColor(pg::Rgba{0.431, 0.654, 0.851, 0.8});
    c.setLineWidth(1);
    c.strokeRect(pg::Rect{2.5, 2.5, double(w), double(h)});
    // Saved and restored so that the faint alpha applies to the picture alone.
    c.save();
    c.setAlpha(0.3);
    c.drawImage(pg::Rect{2, 2, double(w), double(h)}, image->bitmap().get());
    c.restore();
    // The canvas was measured in bitmap pixels, so the image takes its scale from the captured
    // one. It must be made before the context is destructed.
    pf::ImageRef out = ZVBitmapContextCreateUIImageWithScale(&r, UIImageExtensions::compatibleScale(image));
    ZVBitmapContextDestruct(&r);
    return out;
}
