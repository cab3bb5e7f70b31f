// Drag and drop on the virtual clock: recognizers per finger, drags of two
// fingers at once, targets under the finger, holds, drops refused, the
// target search, cancelling; the floating image's flights and its framed
// picture.
#include "apps/kit/dragdrop/DragAndDropSystem.h"
#include "apps/kit/dragdrop/DragAndDropViewItem.h"
#include "apps/kit/dragdrop/DragGestureRecognizer.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfAnimation.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfEvent.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace drag_and_drop_test {

// One log shared by the helper classes below, so a test can compare the order of calls across
// targets, pictures, observer and delegate in a single string. SetUp empties it.
std::string& log()
{
    static std::string s;
    return s;
}

void add(const std::string& what)
{
    std::ostringstream o;
    // The time is the virtual clock's, which moves just when a test advances it; an entry reads
    // like "1.69 left held;".
    o << pf::Clock::current().now() << " " << what << ";";
    log() += o.str();
}

class Target : public pf::Object, public DropTarget
{
public:
    explicit Target(std::string name, bool accepts = true) : m_name(std::move(name)), m_accepts(accepts) {}
    bool canDropObject(DragObject&) override { return m_accepts; }
    void dragObjectEntered(DragObject&) override { add(m_name + " entered"); }
    // Counted instead of logged, so the expected logs do not depend on how many moves a test
    // sends.
    void dragObjectMoved(DragObject&) override { ++moves; }
    void dragObjectLeaved(DragObject&) override { add(m_name + " left"); }
    void dragObjectHolded(DragObject&) override { add(m_name + " held"); }
    void dragObjectDropped(DragObject&) override { add(m_name + " dropped"); }
    void dragObjectCanceled(DragObject&) override { add(m_name + " canceled"); }
    int moves = 0;

private:
    std::string m_name;
    bool m_accepts;
};

class Picture : public pf::Object, public DragView
{
public:
    void startDraggingOnView(pf::View&) override { add("view start"); }
    void setPositionInWindow(pg::Point p) override { last = p; }
    void setDropEnabled(bool e) override { dropEnabled = e; }
    void finishDragging(bool dropped) override { add(dropped ? "view dropped" : "view not dropped"); }
    pg::Point last;
    bool dropEnabled = false;
};

class Observer : public DragAndDropManagerObserver
{
public:
    void dragStarted() override { add("started"); }
    void dragFinished() override { add("finished"); }
};

class Finisher : public DragObjectDelegate
{
public:
    // Names the one optional delegate message that this class implements.
    bool responds(const char* s) const override { return std::string(s) == "dragObjectFinished:objectDidDrop:"; }
    void dragObjectFinishedObjectDidDrop(DragObject&, bool dropped) override
    {
        add(dropped ? "delegate dropped" : "delegate not dropped");
    }
};

// A view that starts dragging itself on touch-down.
class Draggable : public pf::View
{
public:
    pf::Weak<DragAndDropSystem> system;
    pf::Ref<Picture> picture = pf::make<Picture>();
    // Weak: the fixture owns the finisher and keeps it alive through the test.
    pf::Weak<DragObjectDelegate> finisher;
    pf::Weak<DragObject> drag; // the system owns its drags
    bool startsTwice = false;
    // A strong reference, unlike drag, so the test that sets it has to let it go for the drag to
    // be freed.
    pf::Ref<DragObject> second;
    void touchesBegan(const pf::TouchSet& touches, pf::Event*) override
    {
        pf::Ref<DragAndDropSystem> s = system.lock();
        // The drag starts inside the delivery of the touch, so its first log entries are there as
        // soon as touchDown returns.
        for (const pf::Ref<pf::Touch>& t : touches)
            if (s && s->objectCanBeDraggedWithTouch(this, *t))
            {
                drag = s->startDraggingObject(shared_from_this(), *t, picture, finisher);
                if (startsTwice)
                    second = s->startDraggingObject(shared_from_this(), *t, pf::make<Picture>(), finisher);
            }
    }
    void touchesCancelled(const pf::TouchSet&, pf::Event*) override { add(identifier() + " touches cancelled"); }
};

class DragAndDropTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // Installed before anything else is built, so that times read during the set-up already
        // come from the virtual clock.
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        // One spare recognizer per view; the recognizer counts expected in the tests follow from
        // this number.
        pool = DragGestureRecognizerPool::create({0, 0, 320, 480}, 1);
        system = DragAndDropSystem::create({0, 0, 320, 480}, pool);
        // outerView gives a plain pointer, while addSubview takes a reference; shared_from_this
        // makes one that shares the existing ownership.
        window->addSubview(std::static_pointer_cast<pf::View>(system->outerView()->shared_from_this()));
        pf::View* inner = system->defaultInnerView();
        for (int i = 0; i < 2; ++i)
        {
            // A covers x 10 to 60 and B x 70 to 120, both y 10 to 60. The tests press their
            // centres, (35, 35) and (95, 35).
            items[i] = pf::View::create<Draggable>({10.0 + 60 * i, 10, 50, 50});
            items[i]->setIdentifier(i == 0 ? "A" : "B");
            items[i]->system = system;
            items[i]->finisher = finisher;
            inner->addSubview(items[i]);
        }
        // Two targets side by side below the draggables: left covers x 0 to 160, right x 160 to
        // 320, both y 200 to 400. The nested view lies at (170, 210) to (220, 260) in the window
        // and gets no target of its own.
        left = pf::View::create({0, 200, 160, 200});
        right = pf::View::create({160, 200, 160, 200});
        nested = pf::View::create({10, 10, 50, 50});
        right->addSubview(nested);
        inner->addSubview(left);
        inner->addSubview(right);
        system->registerDropTargetForView(leftTarget, left.get());
        system->registerDropTargetForView(rightTarget, right.get());
        // Registered by address, so TearDown removes it again before the fixture is destroyed.
        system->addObserver(&observer);
        log().clear();
    }
    void TearDown() override
    {
        system->removeObserver(&observer);
        items[0].reset();
        items[1].reset();
        system.reset();
        pool.reset();
        pf::Application::shared().reset();
        window.reset();
        // Work still queued runs while the virtual clock is in place; after that the clock is
        // uninstalled, since it is a member and dies with the fixture.
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    // Declared first and therefore destroyed last, after the members that may still use the time.
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    pf::Ref<DragGestureRecognizerPool> pool;
    pf::Ref<DragAndDropSystem> system;
    pf::Ref<Draggable> items[2];
    pf::Ref<pf::View> left, right, nested;
    pf::Ref<Target> leftTarget = pf::make<Target>("left");
    // Refuses drops, which lets the tests compare an accepting and a refusing target in one run.
    pf::Ref<Target> rightTarget = pf::make<Target>("right", false);
    pf::Ref<Finisher> finisher = pf::make<Finisher>();
    Observer observer;
};

TEST_F(DragAndDropTest, RecognizersKeptFreePerFinger)
{
    EXPECT_EQ(pool->allRecognizers().size(), 1u) << "one free on the pool's view";
    // The press uses up the only spare: with one recognizer and one finger held, 1 - (1 - 1) = 1
    // more is made, two in all. The second finger makes it three the same way.
    pf::Driver::touchDown(0, {300, 100}); // on no draggable: held, not hooked
    EXPECT_EQ(pool->allRecognizers().size(), 2u) << "a finger held: another kept free";
    pf::Driver::touchDown(1, {300, 150});
    EXPECT_EQ(pool->allRecognizers().size(), 3u);
    EXPECT_EQ(pool->neededCountForView(system->defaultInnerView()), 2u);
    pf::Driver::touchUp(0, {300, 100});
    pf::Driver::touchUp(1, {300, 150});
    // Lifting the fingers frees their recognizers, and the needed count falls to zero because it
    // counts map entries, not recognizers.
    EXPECT_EQ(pool->neededCountForView(system->defaultInnerView()), 0u);
    EXPECT_EQ(system->dragCount(), 0u);
    EXPECT_EQ(log(), "") << "touches nobody dragged tell nobody";

    // Capturing a view inside a captured one adds nothing; another adds its
    // own free recognizer, and stopping takes it away.
    pf::Ref<pf::View> outside = pf::View::create({0, 0, 10, 10});
    window->addSubview(outside);
    system->addViewToDragAndDrop(left);
    EXPECT_EQ(pool->innerViews().size(), 1u);
    system->addViewToDragAndDrop(outside);
    EXPECT_EQ(pool->innerViews().size(), 2u);
    // Nothing is attached to this view and no finger is on it, so 1 - (0 - 0) = 1 recognizer is
    // added.
    EXPECT_EQ(outside->gestureRecognizers().size(), 1u);
    system->removeViewFromDragAndDrop(outside.get());
    EXPECT_EQ(pool->innerViews().size(), 1u);
    EXPECT_TRUE(outside->gestureRecognizers().empty());
}

TEST_F(DragAndDropTest, TwoFingersTwoDrags)
{
    pf::Driver::touchDown(0, {35, 35});
    // No target under the finger yet; hooking the finger cancels the
    // view's own handling of it.
    EXPECT_EQ(log(), "0 view start;0 A touches cancelled;0 started;");
    // The second drag logs no second "started": the observer hears about the first drag to begin
    // and the last to finish, not about those in between.
    pf::Driver::touchDown(1, {95, 35});
    EXPECT_EQ(system->dragCount(), 2u);
    EXPECT_EQ(log(), "0 view start;0 A touches cancelled;0 started;0 view start;0 B touches cancelled;")
        << "started once";
    log().clear();
    pf::Driver::touchMove(0, {50, 250});
    // (200, 250) falls on the nested view, which has no target, so the right target is found
    // through its superview.
    pf::Driver::touchMove(1, {200, 250});
    // Entering does not depend on acceptance: the refusing target is told as well, and the refusal
    // shows in dropEnabled.
    EXPECT_EQ(log(), "0 left entered;0 right entered;");
    EXPECT_TRUE(items[0]->picture->dropEnabled);
    EXPECT_FALSE(items[1]->picture->dropEnabled) << "the right target refuses";
    EXPECT_EQ(items[1]->picture->last.x, 200);
    pf::Driver::touchMove(0, {52, 252});
    // The move that entered the target is reported as an entry alone; this second one inside it is
    // the first to count as a move.
    EXPECT_EQ(leftTarget->moves, 1);
    log().clear();
    pf::Driver::touchUp(0, {52, 252});
    // The order is target, picture, delegate. "finished" is absent because the other finger is
    // still dragging.
    EXPECT_EQ(log(), "0 left dropped;0 view dropped;0 delegate dropped;");
    log().clear();
    pf::Driver::touchUp(1, {200, 250});
    EXPECT_EQ(log(), "0 right canceled;0 view not dropped;0 delegate not dropped;0 finished;")
        << "a refusing target: canceled; finished once, with the last drag";
    EXPECT_EQ(system->dragCount(), 0u);
    EXPECT_EQ(pool->neededCountForView(system->defaultInnerView()), 0u);
}

// A second start with the touch of a drag keeps the first drag (it replaced
// it, leaving the first one's picture and hook behind).
TEST_F(DragAndDropTest, OneTouchOneDrag)
{
    items[0]->startsTwice = true;
    pf::Driver::touchDown(0, {35, 35});
    EXPECT_EQ(system->dragCount(), 1u);
    ASSERT_TRUE(items[0]->second);
    // The second call returns the drag that is already running, so the picture passed with it is
    // never started and logs nothing.
    EXPECT_EQ(items[0]->second, items[0]->drag.lock());
    log().clear();
    pf::Driver::touchMove(0, {50, 250});
    pf::Driver::touchUp(0, {50, 250});
    EXPECT_EQ(log(), "0 left entered;0 left dropped;0 view dropped;0 delegate dropped;0 finished;");
    EXPECT_EQ(system->dragCount(), 0u);
    // Let go before TearDown, so that the drag does not outlive the system that made it.
    items[0]->second.reset();
}

TEST_F(DragAndDropTest, HoldTimer)
{
    pf::Driver::touchDown(0, {35, 35});
    pf::Driver::touchMove(0, {50, 250}); // 15+ from (0, 0): the wait starts
    log().clear();
    clock.advance(1.0);
    pf::Driver::touchMove(0, {60, 260}); // 10 points each way: it goes on
    // 1.0 + 0.68 = 1.68 s, just short of the hold. The move at 1.0 s did not restart the wait, or
    // the hold would come at 2.69 s.
    clock.advance(0.68);
    EXPECT_EQ(log(), "");
    clock.advance(0.01);
    EXPECT_EQ(log(), "1.69 left held;") << "at exactly 1.69 s, once";
    // The hold point is back at (0, 0): the update at 1.7 restarts the wait
    // where the finger is (60, 260); a 16-point move at 2.5 restarts it.
    log().clear();
    // 1.69 + 0.81 = 2.5 s, the time of the next move.
    clock.advance(0.81);
    pf::Driver::touchMove(0, {76, 260});
    // 2.5 + 1.68 = 4.18 s, again one step short; the hold follows at 2.5 + 1.69 = 4.19 s.
    clock.advance(1.68);
    EXPECT_EQ(log(), "");
    clock.advance(0.01);
    EXPECT_EQ(log(), "4.19 left held;");
    pf::Driver::touchUp(0, {76, 260});
    log().clear();
    // Far longer than one wait, so a timer left running would show in the log.
    clock.advance(5);
    EXPECT_EQ(log(), "") << "an ended drag holds nothing";
}

TEST_F(DragAndDropTest, TargetsReplacedRemovedAndSearch)
{
    // A second target for a view replaces the first; unregistering with
    // any target removes the entry.
    auto other = pf::make<Target>("other");
    system->registerDropTargetForView(other, left.get());
    EXPECT_EQ(system->dropTargetForPoint({50, 250}), other);
    system->unregisterDropTargetForView(leftTarget.get(), left.get());
    EXPECT_EQ(system->dropTargetForPoint({50, 250}), nullptr);
    // A subview without a target: the walk up finds its superview's.
    EXPECT_EQ(system->dropTargetForPoint({175, 215}), rightTarget);
    // The walk reaches the system's own view without a target: none, even
    // though a later inner view would have one.
    pf::Ref<pf::View> later = pf::View::create({0, 0, 320, 480});
    window->addSubview(later);
    system->addViewToDragAndDrop(later);
    auto late = pf::make<Target>("late");
    system->registerDropTargetForView(late, later.get());
    EXPECT_EQ(system->dropTargetForPoint({300, 100}), nullptr);
    // A point outside the system's view tries the next inner view.
    EXPECT_EQ(system->dropTargetForPoint({-5, -5}), nullptr);
    // There is neither a view nor a touch that a recognizer has captured.
    EXPECT_TRUE(system->objectCanBeDraggedWithTouch(nullptr, *pf::make<pf::Touch>()) == false);
}

TEST_F(DragAndDropTest, CancellingDrags)
{
    pf::Driver::touchDown(0, {35, 35});
    pf::Driver::touchMove(0, {50, 250});
    log().clear();
    system->cancelAllDrags();
    EXPECT_EQ(log(), "0 left canceled;0 view not dropped;0 delegate not dropped;0 finished;");
    EXPECT_EQ(system->dragCount(), 0u);
    pf::Driver::touchMove(0, {60, 260});
    pf::Driver::touchUp(0, {60, 260});
    // The log is deliberately not cleared after the cancel: an unchanged string proves that the
    // later move and lift added nothing.
    EXPECT_EQ(log(), "0 left canceled;0 view not dropped;0 delegate not dropped;0 finished;")
        << "the finger no longer drags";
    // A drag object that goes: its timers go with it.
    EXPECT_TRUE(items[0]->drag.expired()) << "the system let it go";
    // Nothing is compared afterwards; the time just has to pass without a timer calling into the
    // drag that is gone.
    clock.advance(5);
}

TEST_F(DragAndDropTest, FloatingImage)
{
    KitRandom::seed(7);
    KitRandom::seed(7);
    const double a = KitRandom::between(-5, 5);
    KitRandom::seed(7);
    EXPECT_EQ(KitRandom::between(-5, 5), a) << "seeded: the same tilt again";
    EXPECT_GE(a, -5);
    // Strictly below 5, because next() stops at 2^31 - 1 and the fraction never reaches 1.
    EXPECT_LT(a, 5);

    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(20, 10);
    c->setFillColor(pg::Rgba{1, 0, 0, 1});
    c->fillRect({0, 0, 20, 10});
    pf::ImageRef picture = pf::Image::withBitmap(c->snapshot());
    pf::View* parent = window.get();
    int ended = 0;
    // The lambda refers to the local counter, so the observer is removed at the end of the test,
    // before the counter goes.
    auto token = pf::NotificationCenter::defaultCenter().addObserver(
        DragAndDropViewItemAllAnimationsEndedNotification, nullptr, [&ended](const pf::Notification&) { ++ended; });
    pf::Ref<DragAndDropViewItem> item = DragAndDropViewItem::create(picture, {100, 300, 40, 20}, parent);
    // The centre of the source frame: 100 + 40 / 2 = 120 and 300 + 20 / 2 = 310.
    EXPECT_EQ(item->initialCenter().x, 120);
    EXPECT_EQ(item->initialCenter().y, 310);
    // The item's place is set apart from the source, so the flight has a distance to cover: -80
    // across and 210 down, the offsets checked below.
    item->setCenter({200, 100});
    parent->addSubview(item);
    EXPECT_EQ(DragAndDropViewItem::instanceCount(), 1);
    // A fixed seed makes the tilt and the offsets the same in each run; the checks still allow
    // their full range plus one point.
    KitRandom::seed(3);
    item->startIncomingAnimation();
    // At the start the picture sits over the source (tilted and offset by
    // at most 20 and 5 points); after 0.5 s at its place.
    const pg::Affine start = item->layer().presentationValue("transform").affine();
    EXPECT_NEAR(start.tx, 120 - 200, 21);
    EXPECT_NEAR(start.ty, 310 - 100, 6);
    clock.advance(0.5);
    const pg::Affine end = item->layer().presentationValue("transform").affine();
    EXPECT_NEAR(end.tx, 0, 21);
    EXPECT_NEAR(end.ty, 0, 6);
    // For a pure rotation a is the cosine and b the sine of one angle, so this shows that the
    // picture is tilted without being scaled.
    EXPECT_NEAR(end.a, std::cos(std::asin(end.b)), 1e-9);
    // The tilt is at most 5 degrees, converted to radians here.
    EXPECT_LE(std::fabs(std::asin(end.b)), 5 * 3.14159265358979 / 180 + 1e-9);

    // Following the finger: a master jumps, another trails by its delay.
    pf::Ref<DragAndDropViewItem> trailing = DragAndDropViewItem::create(picture, {0, 0, 20, 10}, parent);
    trailing->setCenter({200, 100});
    parent->addSubview(trailing);
    trailing->setDelay(0.2);
    item->setMasterView(true);
    // Becoming the master takes away the tilt left by the incoming flight.
    EXPECT_TRUE(pf::isIdentity(item->layer().transform()));
    item->setViewPosition({250, 150}, 1.0);
    trailing->setViewPosition({250, 150}, 1.0);
    EXPECT_EQ(item->layer().presentationValue("position").point().x, 250);
    clock.advance(0.1);
    // 0.1 s of the 0.2 s delay has passed, so x is half way from 200 to 250.
    EXPECT_NEAR(trailing->layer().presentationValue("position").point().x, 225, 1e-6) << "linear, half way";
    // The time passed to setViewPosition is remembered, not the clock's own, which stands at 0.6 s
    // by now.
    EXPECT_EQ(trailing->oldTime(), 1.0);

    // Out: back to the source's centre for the zero rectangle; removed when
    // it stops; the last one out posts the notification once.
    item->startOutgoingAnimationFromPointToFrame({250, 150}, pg::Rect{});
    trailing->startOutgoingAnimationFromPointToFrame({250, 150}, pg::Rect{0, 0, 100, 100});
    clock.advance(0.25);
    // Still flying at 0.25 s; by 0.55 s both items have landed and left the parent.
    EXPECT_EQ(item->superview(), parent);
    clock.advance(0.3);
    EXPECT_EQ(item->superview(), nullptr);
    EXPECT_EQ(trailing->superview(), nullptr);
    // The position stays where the finger left it and the transform carries the way back: 120 -
    // 250 = -130.
    EXPECT_NEAR(item->layer().transform().tx, 120 - 250, 1e-9);
    // The centre of the given frame is (50, 50), so the vertical shift is 50 - 150 = -100.
    EXPECT_NEAR(trailing->layer().transform().ty, 50 - 150, 1e-9);
    // Two items flew out but one notification came, as it waits for the count of items on screen
    // to reach zero.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(DragAndDropViewItem::instanceCount(), 0);
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(DragAndDropTest, FramedPicture)
{
    pf::Ref<pf::View> v = pf::View::create({0, 0, 20, 10});
    v->setBackgroundColor(pf::Color{0, 0, 0, 1});
    window->addSubview(v);
    // Lets pending work run first, so that the view is ready to give its picture.
    pf::RunLoop::main().runUntilIdle();
    pf::ImageRef framed = DragAndDropViewItem::imageForDragAndDrop(*v);
    ASSERT_TRUE(framed);
    const pg::ImageRef& b = framed->bitmap();
    // 20 + 4 = 24 and 10 + 4 = 14: two pixels of margin on each side.
    EXPECT_EQ(b->width(), 24);
    EXPECT_EQ(b->height(), 14);
    // The frame's stroke straddles pixel edges at 2 and 22; inside, white
    // at 0.8 under black at 0.3; outside, nothing.
    EXPECT_EQ(b->pixel(0, 0), 0u);
    const uint32_t inside = b->pixel(12, 7);
    // Alpha sits in the top byte, red in the next and blue in the lowest.
    const int alpha = int(inside >> 24), red = int((inside >> 16) & 0xFF);
    // 0.3 + 0.8 x 0.7 = 0.86, about 219 of 255; the tolerance of 2 covers rounding in the
    // blending.
    EXPECT_NEAR(alpha, int(std::lround((0.3 + 0.8 * 0.7) * 255)), 2);
    // The black adds no red, so the white's share is left: 0.56 x 255, about 143. The value is
    // premultiplied, not divided by alpha.
    EXPECT_NEAR(red, int(std::lround(0.8 * 0.7 * 255)), 2) << "white fill at 0.8 under black at 0.3";
    const uint32_t edge = b->pixel(2, 7);
    EXPECT_GT(edge >> 24, 0u);
    EXPECT_LT(((edge >> 16) & 0xFF), (edge & 0xFF)) << "the light blue frame";
    pf::Ref<pf::View> empty = pf::View::create({0, 0, 0, 0});
    // A view without area gives no picture, and the result is null instead of an empty frame.
    EXPECT_FALSE(DragAndDropViewItem::imageForDragAndDrop(*empty));
}

} // namespace drag_and_drop_test
