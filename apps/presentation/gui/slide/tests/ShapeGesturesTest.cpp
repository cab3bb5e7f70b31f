// Shapes by touch on the tablet's presentation screen: the selection's
// markers where the shape lies, hit tests of the pins and the centre box,
// a drag moved by transforms alone until the finger lifts, a pin resize
// keeping the proportions, the 25-point floor and the hand-over at the
// opposite side, the rotation angle's snapping, and one undo step per
// gesture.
#include "apps/presentation/core/PrezmoShapeController.h"
#include "apps/presentation/gui/slide/ShapeSelection.h"
#include "apps/presentation/gui/tests/PrezmoScreenFixture.h"
#include "platform/controls/PfAlertView.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfMenuController.h"

namespace prezmo_screen_test {

using ORX::PZ_App::PrezmoShapeController;
using ORX::PZ_App::PzPoint;
using ORX::PZ_App::PzSize;

class ShapeGestures : public PrezmoScreen
{
protected:
    void openShapes()
    {
        open(kShapes);
        ASSERT_TRUE(screen->documentLoaded());
        slide = screen->pointViewOutlet()->slideView();
        ASSERT_TRUE(slide);
        c = screen->controller();
    }
    // The point of the slide view in the window.
    pg::Point win(pg::Point p) const { return slide->convertPointToView(p, nullptr); }
    // The centre of shape i (stacking index) in the slide view.
    pg::Point shapeCentre(int i)
    {
        EXPECT_TRUE(c->SelectObjectByShapeInd(i, true));
        const PzPoint p = c->MapSlideToScreen(c->GetSelectedShapeController()->GetCenter());
        c->SelectObjectByShapeInd(-1, true);
        settle();
        return pg::Point{p.x, p.y};
    }
    // A finger put down and resting long enough for the scroll view to hand
    // the touch to the slide (it holds new touches 0.15 s).
    void press(pg::Point p)
    {
        pf::Driver::touchDown(0, win(p));
        clock.advance(0.2);
        settle();
    }
    void tap(pg::Point p)
    {
        pf::Driver::touchDown(0, win(p));
        pf::Driver::touchUp(0, win(p));
        settle();
        // Past the double-tap interval.
        clock.advance(1);
        settle();
    }
    size_t undoCount() const
    {
        return screen->screenUndoManager() ? screen->screenUndoManager()->undoCount() : 0;
    }
    PrezmoShapeController& shape() { return *c->GetSelectedShapeController(); }
    ShapeSelection* selection() { return slide->topShapesView()->selection(); }

    SlideView* slide = nullptr;
    PrezmoDocumentController* c = nullptr;
};

struct Geometry
{
    PzPoint centre;
    PzSize size;
    float rotation;
};

Geometry geometryOf(PrezmoShapeController& s)
{
    return Geometry{s.GetCenter(), s.GetSize(), s.GetRotation()};
}

void expectSame(const Geometry& a, const Geometry& b)
{
    EXPECT_FLOAT_EQ(a.centre.x, b.centre.x);
    EXPECT_FLOAT_EQ(a.centre.y, b.centre.y);
    EXPECT_FLOAT_EQ(a.size.width, b.size.width);
    EXPECT_FLOAT_EQ(a.size.height, b.size.height);
    EXPECT_FLOAT_EQ(a.rotation, b.rotation);
}

TEST_F(ShapeGestures, ATapSelectsAndTheMarkersLieAroundTheShape)
{
    openShapes();
    const pg::Point centre = shapeCentre(3); // the blue square
    EXPECT_EQ(slide->topShapesView()->selection(), nullptr);
    tap(centre);
    ASSERT_TRUE(c->IsShapeSelected());
    ShapeSelection* sel = selection();
    ASSERT_TRUE(sel);
    const pg::Rect r = sel->getSelectedShapeRectScrNormalized();
    ASSERT_GT(r.w, 30);
    ASSERT_GT(r.h, 30);
    // Pin i is centred at (x - 2 + (w + 2) fx, y - 2 + (h + 2) fy).
    const double fx[8] = {0, 0.5, 1, 1, 1, 0.5, 0, 0};
    const double fy[8] = {0, 0, 0, 0.5, 1, 1, 1, 0.5};
    for (int i = 0; i < 8; ++i)
    {
        const pg::Point p = sel->markerCentreInView(i);
        EXPECT_NEAR(p.x, r.x - 2 + (r.w + 2) * fx[i], 1e-6) << i;
        EXPECT_NEAR(p.y, r.y - 2 + (r.h + 2) * fy[i], 1e-6) << i;
        EXPECT_EQ(sel->markerAtPoint(p), i) << i;
        EXPECT_FALSE(sel->pinLayer(i)->isHidden());
    }
    // The centre box belongs to dragging; the rotation marker is above.
    EXPECT_EQ(sel->markerAtPoint(pg::Point{r.x + r.w / 2 + 12, r.y + r.h / 2 + 12}), -1);
    EXPECT_EQ(sel->markerAtPoint(pg::Point{r.x + r.w / 2, r.y + r.h / 2}), -1);
    if (shape().IsStyledRotatable())
    {
        const pg::Point m = sel->markerCentreInView(ShapeSelection::kRotationMarker);
        EXPECT_NEAR(m.y, r.y - 26 - 30 + 12.5, 1e-6);
        EXPECT_EQ(sel->markerAtPoint(m), ShapeSelection::kRotationMarker);
    }
    // Far away: nothing; a tap beside the shapes drops the selection.
    EXPECT_EQ(sel->markerAtPoint(pg::Point{r.x - 60, r.y - 60}), -1);
    // While text is edited the markers are neither hit nor drawn.
    sel->setMarkersVisible(false);
    EXPECT_EQ(sel->markerAtPoint(sel->markerCentreInView(4)), -1);
    sel->setMarkersVisible(true);
    // A captured pin shows alone.
    sel->setCapturedMarker(2);
    sel->invalidate();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(sel->pinLayer(i)->isHidden(), i != 2) << i;
    sel->resetMarkers();
    // A tap beside every shape ends the selection, and its layers go.
    ASSERT_TRUE(sel->mainLayer()->superlayer());
    tap(pg::Point{slide->slideArea().x + 3, slide->slideArea().y + slide->slideArea().h - 3});
    EXPECT_FALSE(c->IsShapeSelected());
    EXPECT_EQ(selection(), nullptr);
}

TEST_F(ShapeGestures, ADragMovesByTransformsAndLiftingRecordsOneUndoStep)
{
    openShapes();
    const pg::Point centre = shapeCentre(3);
    tap(centre);
    ASSERT_TRUE(c->IsShapeSelected());
    const Geometry start = geometryOf(shape());
    // Touching the selected shape again, then dragging by (40, 30).
    press(centre);
    EXPECT_EQ(c->GetState(), PrezmoDocumentController::ShapeTouchedAgain);
    pf::Driver::touchMove(0, win(pg::Point{centre.x + 5, centre.y + 5})); // arms the drag
    settle();
    EXPECT_TRUE(slide->shapeMoveMode());
    pf::Driver::touchMove(0, win(pg::Point{centre.x + 25, centre.y + 20}));
    pf::Driver::touchMove(0, win(pg::Point{centre.x + 45, centre.y + 35}));
    settle();
    // Shown moved, the model unchanged.
    expectSame(geometryOf(shape()), start);
    EXPECT_DOUBLE_EQ(slide->editView()->transform().tx, 40);
    EXPECT_DOUBLE_EQ(slide->editView()->transform().ty, 30);
    EXPECT_DOUBLE_EQ(selection()->transform().tx, 40);
    const size_t undoBefore = undoCount();
    pf::Driver::touchUp(0, win(pg::Point{centre.x + 45, centre.y + 35}));
    settle();
    EXPECT_FALSE(slide->shapeMoveMode());
    const PzSize d = c->MapScreenSizeToSlide(PzSize{40, 30});
    const Geometry end = geometryOf(shape());
    // The model keeps whole master units.
    EXPECT_NEAR(end.centre.x, start.centre.x + d.width, 1);
    EXPECT_NEAR(end.centre.y, start.centre.y + d.height, 1);
    EXPECT_TRUE(pf::isIdentity(slide->editView()->transform()));
    EXPECT_EQ(undoCount(), undoBefore + 1);

    screen->undo();
    settle();
    ASSERT_TRUE(c->GetSelectedShapeController());
    expectSame(geometryOf(shape()), start);
    screen->redo();
    settle();
    ASSERT_TRUE(c->GetSelectedShapeController());
    expectSame(geometryOf(shape()), end);
}

TEST_F(ShapeGestures, ADragLeavingNoPinInsideTheViewIsRefused)
{
    openShapes();
    const pg::Point centre = shapeCentre(3);
    tap(centre);
    ASSERT_TRUE(selection());
    const pg::Rect b = slide->bounds();
    EXPECT_TRUE(selection()->isMoveAllowed(10, 10));
    EXPECT_FALSE(selection()->isMoveAllowed(b.w + 100, 0));
    EXPECT_FALSE(selection()->isMoveAllowed(0, -(b.h + 100)));
}

TEST_F(ShapeGestures, APinResizeKeepsProportionsAndIsOneUndoStep)
{
    openShapes();
    const pg::Point centre = shapeCentre(3);
    tap(centre);
    ASSERT_TRUE(selection());
    const Geometry start = geometryOf(shape());
    const pg::Point pin = selection()->markerCentreInView(4);
    press(pin);
    // Moving sooner than 0.5 s starts the resize at once; the finger goes
    // 30 right and 10 down: the smaller proportional size wins.
    pf::Driver::touchMove(0, win(pg::Point{pin.x + 30, pin.y + 10}));
    settle();
    EXPECT_TRUE(slide->shapeResizeMode());
    EXPECT_EQ(selection()->capturedMarker(), 4);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(selection()->pinLayer(i)->isHidden(), i != 4) << i;
    pf::Driver::touchUp(0, win(pg::Point{pin.x + 30, pin.y + 10}));
    settle();
    EXPECT_FALSE(slide->shapeResizeMode());
    const Geometry end = geometryOf(shape());
    EXPECT_GT(end.size.width, start.size.width);
    EXPECT_NEAR(end.size.width / end.size.height, start.size.width / start.size.height, 1e-3);
    // The top-left corner stays put, within the half point by which the
    // markers' rectangle is aligned to whole points.
    const PzSize point = c->MapScreenSizeToSlide(PzSize{1, 1});
    EXPECT_NEAR(end.centre.x - end.size.width / 2, start.centre.x - start.size.width / 2, point.width / 2);
    EXPECT_NEAR(end.centre.y - end.size.height / 2, start.centre.y - start.size.height / 2, point.height / 2);
    screen->undo();
    settle();
    ASSERT_TRUE(c->GetSelectedShapeController());
    expectSame(geometryOf(shape()), start);
}

TEST_F(ShapeGestures, ResizeStepsUnderTheFloorAreIgnoredAndCrossingHandsOver)
{
    openShapes();
    tap(shapeCentre(3));
    ShapeSelection* sel = selection();
    ASSERT_TRUE(sel);
    shape().StartResizing();
    const PzSize s0 = c->MapSlideSizeToScreen(shape().GetSize());
    // Edge pin 3 (right): only the width changes.
    sel->setCapturedMarker(3);
    pg::Point p = sel->markerCentreInView(3);
    sel->moveMarker(pg::Point{p.x + 20, p.y + 15});
    PzSize s1 = c->MapSlideSizeToScreen(shape().GetSize());
    EXPECT_NEAR(s1.width, s0.width + 20 - 0, 1.5);
    EXPECT_NEAR(s1.height, s0.height, 0.01);
    sel->invalidate();
    // A step that would leave the width under 25 points is ignored whole.
    p = sel->markerCentreInView(3);
    sel->moveMarker(pg::Point{p.x - (s1.width - 20), p.y});
    PzSize s2 = c->MapSlideSizeToScreen(shape().GetSize());
    EXPECT_NEAR(s2.width, s1.width, 0.01);
    // Crossing the opposite side resizes nothing and hands over to pin 7.
    sel->moveMarker(pg::Point{p.x - s1.width - 40, p.y});
    EXPECT_EQ(sel->capturedMarker(), 7);
    EXPECT_NEAR(c->MapSlideSizeToScreen(shape().GetSize()).width, s1.width, 0.01);
    shape().CancelResizing();
    sel->resetMarkers();
}

TEST_F(ShapeGestures, DragResizeAndRotationAreThreeUndoStepsEachRestoringItsStart)
{
    openShapes();
    const pg::Point centre = shapeCentre(1); // the red rectangle
    tap(centre);
    ASSERT_TRUE(c->IsShapeSelected());
    ASSERT_TRUE(shape().IsStyledRotatable());
    const Geometry g0 = geometryOf(shape());
    // Drag by (30, 20).
    press(centre);
    pf::Driver::touchMove(0, win(pg::Point{centre.x + 3, centre.y + 3}));
    pf::Driver::touchMove(0, win(pg::Point{centre.x + 33, centre.y + 23}));
    pf::Driver::touchUp(0, win(pg::Point{centre.x + 33, centre.y + 23}));
    settle();
    clock.advance(1);
    settle();
    const Geometry g1 = geometryOf(shape());
    EXPECT_GT(g1.centre.x, g0.centre.x);
    // Resize by the right edge pin, resting 0.5 s on it first.
    const pg::Point pin = selection()->markerCentreInView(3);
    pf::Driver::touchDown(0, win(pin));
    clock.advance(0.8);
    settle();
    EXPECT_TRUE(slide->shapeResizeMode());
    pf::Driver::touchMove(0, win(pg::Point{pin.x + 20, pin.y}));
    pf::Driver::touchUp(0, win(pg::Point{pin.x + 20, pin.y}));
    settle();
    clock.advance(1);
    settle();
    const Geometry g2 = geometryOf(shape());
    EXPECT_GT(g2.size.width, g1.size.width);
    EXPECT_FLOAT_EQ(g2.size.height, g1.size.height);
    // Rotation: the finger goes from the marker to the right of the centre,
    // 2 degrees below the horizontal: snapped to 90.
    const pg::Point marker = selection()->markerCentreInView(ShapeSelection::kRotationMarker);
    const PzPoint sc = c->MapSlideToScreen(shape().GetCenter());
    press(marker);
    pf::Driver::touchMove(0, win(pg::Point{marker.x + 2, marker.y}));
    settle();
    EXPECT_TRUE(slide->shapeRotateMode());
    const pg::Point right{sc.x + 100, sc.y + 100 * std::tan(2 * M_PI / 180)};
    pf::Driver::touchMove(0, win(right));
    settle();
    // Frame and markers stay visible while turning.
    EXPECT_EQ(selection()->capturedMarker(), -1);
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(selection()->pinLayer(i)->isHidden()) << i;
    pf::Driver::touchUp(0, win(right));
    settle();
    const Geometry g3 = geometryOf(shape());
    EXPECT_NEAR(g3.rotation, M_PI / 2, 1e-4);

    const Geometry steps[] = {g2, g1, g0};
    for (const Geometry& g : steps)
    {
        screen->undo();
        settle();
        ASSERT_TRUE(c->GetSelectedShapeController());
        expectSame(geometryOf(shape()), g);
    }
    const Geometry again[] = {g1, g2, g3};
    for (const Geometry& g : again)
    {
        screen->redo();
        settle();
        ASSERT_TRUE(c->GetSelectedShapeController());
        expectSame(geometryOf(shape()), g);
    }
}

TEST_F(ShapeGestures, ASecondShortTapOnTheSelectedShapeLeadsToTheMenuState)
{
    openShapes();
    const pg::Point centre = shapeCentre(3);
    tap(centre);
    ASSERT_EQ(c->GetState(), PrezmoDocumentController::ShapeSelectionChanged);
    // Held longer than 0.4 s: state 4 stays.
    press(centre);
    EXPECT_EQ(c->GetState(), PrezmoDocumentController::ShapeTouchedAgain);
    clock.advance(0.5);
    settle();
    pf::Driver::touchUp(0, win(centre));
    settle();
    EXPECT_EQ(c->GetState(), PrezmoDocumentController::ShapeTouchEnded);
    clock.advance(1);
    settle();
    EXPECT_EQ(c->GetState(), PrezmoDocumentController::ShapeTouchEnded);
    // The next tap returns to 2, the one after reaches 5 0.4 s after its touch.
    tap(centre);
    EXPECT_EQ(c->GetState(), PrezmoDocumentController::ShapeSelectionChanged);
    pf::Driver::touchDown(0, win(centre));
    pf::Driver::touchUp(0, win(centre));
    settle();
    EXPECT_EQ(c->GetState(), PrezmoDocumentController::ShapeTouchEnded);
    clock.advance(0.5);
    settle();
    EXPECT_EQ(c->GetState(), PrezmoDocumentController::ShapeMenuShown);
}

TEST_F(ShapeGestures, AShapeOverTheEdgeIsMovedInTheModelUntilInsideAndTheWholeDragIsOneStep)
{
    openShapes();
    const pg::Point centre = shapeCentre(3);
    tap(centre);
    ASSERT_TRUE(selection());
    const pg::Rect b = slide->bounds();
    const pg::Rect r = selection()->getSelectedShapeRectScrNormalized();
    // First drag: half the square past the right edge.
    const double push = b.x + b.w - (r.x + r.w) + r.w / 2;
    auto drag = [&](pg::Point from, const std::vector<double>& xs) {
        press(from);
        pf::Driver::touchMove(0, win(pg::Point{from.x + 2, from.y}));
        for (double x : xs)
            pf::Driver::touchMove(0, win(pg::Point{x, from.y}));
        settle();
    };
    drag(centre, {centre.x + push / 2, centre.x + push + 2});
    pf::Driver::touchUp(0, win(pg::Point{centre.x + push + 2, centre.y}));
    settle();
    clock.advance(1);
    settle();
    ASSERT_FALSE(selection()->isSelectedShapeFullyVisible());
    const size_t undoAfterFirst = undoCount();
    const Geometry over = geometryOf(shape());
    // Second drag back to the left: the steps while the shape hangs over
    // the edge go into the model without undo records.
    const PzPoint now = c->MapSlideToScreen(shape().GetCenter());
    const pg::Point from{now.x, now.y};
    drag(from, {from.x - 20, from.x - r.w, from.x - r.w - 30});
    const float inside = shape().GetCenter().x;
    EXPECT_LT(inside, over.centre.x);
    EXPECT_EQ(undoCount(), undoAfterFirst);
    EXPECT_TRUE(selection()->isSelectedShapeFullyVisible());
    // Inside now: the rest of the drag moves by transforms alone.
    pf::Driver::touchMove(0, win(pg::Point{from.x - r.w - 70, from.y}));
    settle();
    EXPECT_FLOAT_EQ(shape().GetCenter().x, inside);
    pf::Driver::touchUp(0, win(pg::Point{from.x - r.w - 70, from.y}));
    settle();
    EXPECT_EQ(undoCount(), undoAfterFirst + 1);
    // The whole way from where the drag was armed (2 points right of the
    // touch), within a master unit per written step.
    const PzSize d = c->MapScreenSizeToSlide(PzSize{float(r.w + 70 + 2), 0});
    EXPECT_NEAR(shape().GetCenter().x, over.centre.x - d.width, 3);
    // Undo takes the shape back to where the drag started, the steps
    // written on the way included (it stopped where the shape came inside).
    screen->undo();
    settle();
    ASSERT_TRUE(c->GetSelectedShapeController());
    EXPECT_FLOAT_EQ(shape().GetCenter().x, over.centre.x);
    EXPECT_FLOAT_EQ(shape().GetCenter().y, over.centre.y);

    // A cancelled drag of the shape over the edge leaves it where it was,
    // with no undo step: its written steps stayed, unrecorded.
    const size_t undoBeforeCancel = undoCount();
    drag(from, {from.x - 20, from.x - r.w});
    EXPECT_LT(shape().GetCenter().x, over.centre.x);
    pf::Driver::touchCancel(0, win(pg::Point{from.x - r.w, from.y}));
    settle();
    EXPECT_FALSE(slide->shapeMoveMode());
    EXPECT_FLOAT_EQ(shape().GetCenter().x, over.centre.x);
    EXPECT_EQ(undoCount(), undoBeforeCancel);
}

TEST_F(ShapeGestures, ADragEndingWhileTheWorkLockIsBusyIsQueuedNotDropped)
{
    openShapes();
    const pg::Point centre = shapeCentre(3);
    tap(centre);
    ASSERT_TRUE(selection());
    const Geometry start = geometryOf(shape());
    press(centre);
    pf::Driver::touchMove(0, win(pg::Point{centre.x + 2, centre.y}));
    pf::Driver::touchMove(0, win(pg::Point{centre.x + 42, centre.y}));
    settle();
    // A queued edit holds the lock when the finger lifts: the move waits on
    // the queue behind it.
    PrezmoViewController::setOperationHold(true);
    queueInsert();
    settle();
    ASSERT_EQ(PrezmoViewController::heldOperations(), 1);
    pf::Driver::touchUp(0, win(pg::Point{centre.x + 42, centre.y}));
    settle();
    EXPECT_FALSE(slide->shapeMoveMode());
    EXPECT_GE(screen->queuedOperations(), 1u);
    release();
    // The new slide went in after slide 1 and left it selected; back on
    // slide 1 the square has moved by the drag.
    screen->selectSlide(0);
    settle();
    ASSERT_TRUE(c->SelectObjectByShapeInd(3, true));
    const PzSize d = c->MapScreenSizeToSlide(PzSize{40, 0});
    EXPECT_NEAR(shape().GetCenter().x, start.centre.x + d.width, 1);
    EXPECT_FLOAT_EQ(shape().GetCenter().y, start.centre.y);
}

TEST(SlideViewRotation, AnglesFromTheCentreSnapWithinThreeDegrees)
{
    const pg::Point c{100, 100};
    struct Case
    {
        pg::Point t;
        float angle;
    } cases[] = {
        {{100, 50}, 0},     // straight above
        {{150, 100}, 90},   // right
        {{100, 150}, 180},  // straight below
        {{50, 100}, 270},   // left
        {{150, 50}, 45},    // above right
        {{150, 52}, 45},    // within 3 degrees of 45: snapped
        {{150, 60}, 0},     // 51.34 degrees, kept (checked below)
    };
    for (const Case& k : cases)
    {
        const float a = SlideView::rotationAngleForTouch(k.t, c, 7);
        if (k.t.y == 60)
            EXPECT_NEAR(a, 90 - std::atan(40.0 / 50.0) * 180 / M_PI, 1e-3);
        else
            EXPECT_NEAR(a, k.angle, 1e-4) << k.t.x << "," << k.t.y;
    }
    // At the centre the angle is undefined: the current one stays.
    EXPECT_FLOAT_EQ(SlideView::rotationAngleForTouch(c, c, 7), 7);
}

TEST_F(ShapeGestures, AResizeAndARotationEndingWhileTheWorkLockIsBusyRecordTheirOwnShape)
{
    openShapes();
    const pg::Point centre = shapeCentre(1); // the red rectangle
    tap(centre);
    ASSERT_TRUE(shape().IsStyledRotatable());
    const Geometry start = geometryOf(shape());
    const size_t before = undoCount();
    // Lifts the finger at p while a queued new slide holds the lock and
    // selects a slide of its own; back on slide 1 with shape 1 selected.
    auto liftBehindABusyEdit = [&](pg::Point p) {
        PrezmoViewController::setOperationHold(true);
        queueInsert();
        settle();
        ASSERT_EQ(PrezmoViewController::heldOperations(), 1);
        pf::Driver::touchUp(0, win(p));
        settle();
        EXPECT_FALSE(slide->shapeEditing());
        release();
        ASSERT_NE(c->GetSelectedSlideIndex(), 0);
        screen->selectSlide(0);
        settle();
        ASSERT_TRUE(c->SelectObjectByShapeInd(1, true));
        settle();
    };

    // Resize by the right edge pin; the live steps reach the model before
    // the edit is queued.
    const pg::Point pin = selection()->markerCentreInView(3);
    pf::Driver::touchDown(0, win(pin));
    clock.advance(0.8);
    settle();
    pf::Driver::touchMove(0, win(pg::Point{pin.x + 20, pin.y}));
    settle();
    const Geometry resized = geometryOf(shape());
    ASSERT_GT(resized.size.width, start.size.width);
    liftBehindABusyEdit(pg::Point{pin.x + 20, pin.y});
    expectSame(geometryOf(shape()), resized);
    // The insert and the resize: two steps, the resize undone first.
    EXPECT_EQ(undoCount(), before + 2);

    // A rotation snapped to 90.
    clock.advance(1);
    settle();
    const pg::Point marker = selection()->markerCentreInView(ShapeSelection::kRotationMarker);
    const PzPoint sc = c->MapSlideToScreen(shape().GetCenter());
    press(marker);
    pf::Driver::touchMove(0, win(pg::Point{marker.x + 2, marker.y}));
    const pg::Point right{sc.x + 100, sc.y};
    pf::Driver::touchMove(0, win(right));
    settle();
    ASSERT_TRUE(slide->shapeRotateMode());
    liftBehindABusyEdit(right);
    const Geometry turned = geometryOf(shape());
    EXPECT_NEAR(turned.rotation, M_PI / 2, 1e-4);
    EXPECT_EQ(undoCount(), before + 4);

    // Undo: the rotation back to 0, the second insert, then the resize back
    // to the start.
    screen->undo();
    settle();
    ASSERT_TRUE(c->GetSelectedShapeController());
    expectSame(geometryOf(shape()), resized);
    screen->undo();
    settle();
    screen->undo();
    settle();
    ASSERT_TRUE(c->GetSelectedShapeController());
    EXPECT_EQ(c->GetSelectedShapeIndex(), 1);
    expectSame(geometryOf(shape()), start);
}

// Taps the shown alert's button of that title.
void pressAlertButton(pf::AlertView& alert, const std::u16string& title)
{
    for (int i = 0; i < alert.numberOfButtons() && i < int(alert.buttons().size()); ++i)
        if (alert.buttonTitleAtIndex(i) == title)
        {
            pf::Button& b = *alert.buttons()[size_t(i)];
            const pg::Rect r = b.bounds();
            pg::Point p = b.convertPointToView(pg::Point{r.x + r.w / 2, r.y + r.h / 2}, nullptr);
            if (pf::Window* w = b.window())
                p = pg::Point{p.x + w->frame().x, p.y + w->frame().y};
            pf::Driver::tap(p, 1);
            return;
        }
    ADD_FAILURE() << "no button";
}

TEST_F(ShapeGestures, TheShapeMenuDeletesAfterConfirmationAndARestingPinOpensNoMenu)
{
    openShapes();
    const pg::Point centre = shapeCentre(3);
    tap(centre);
    pf::MenuController& menu = pf::MenuController::shared();
    // A second short tap: 0.4 s later the menu is up; a tap on the shape
    // takes it away (state 2).
    pf::Driver::touchDown(0, win(centre));
    pf::Driver::touchUp(0, win(centre));
    settle();
    ASSERT_EQ(c->GetState(), PrezmoDocumentController::ShapeTouchEnded);
    const pg::Point pin = selection()->markerCentreInView(4);
    clock.advance(1);
    settle();
    EXPECT_TRUE(menu.isMenuVisible());
    tap(centre);
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_EQ(c->GetState(), PrezmoDocumentController::ShapeSelectionChanged);
    // A second tap held too long leaves state 4; a finger then resting on a
    // pin opens no menu over the markers.
    pf::Driver::touchDown(0, win(centre));
    clock.advance(0.7);
    settle();
    pf::Driver::touchUp(0, win(centre));
    settle();
    ASSERT_EQ(c->GetState(), PrezmoDocumentController::ShapeTouchEnded);
    pf::Driver::touchDown(0, win(pin));
    clock.advance(0.8);
    settle();
    EXPECT_TRUE(slide->shapeResizeMode());
    EXPECT_FALSE(menu.isMenuVisible());
    pf::Driver::touchUp(0, win(pin));
    settle();
    EXPECT_NE(c->GetState(), PrezmoDocumentController::ShapeMenuShown);

    // The way to the menu: 2, a short second tap, 5 with Delete alone.
    tap(centre);
    pf::Driver::touchDown(0, win(centre));
    pf::Driver::touchUp(0, win(centre));
    settle();
    clock.advance(0.5);
    settle();
    ASSERT_EQ(c->GetState(), PrezmoDocumentController::ShapeMenuShown);
    ASSERT_TRUE(menu.isMenuVisible());
    EXPECT_EQ(menu.visibleTitles(), (std::vector<std::u16string>{u"Delete"}));
    const size_t before = undoCount();
    // Cancel keeps the shape.
    menu.performItem(0);
    clock.advance(0.3);
    settle();
    ASSERT_TRUE(slide->deleteShapeAlert());
    pressAlertButton(*slide->deleteShapeAlert(), u"Cancel");
    settle();
    EXPECT_FALSE(slide->deleteShapeAlert());
    EXPECT_EQ(c->GetSelectedShapeIndex(), 3);
    EXPECT_EQ(undoCount(), before);
    // OK after the selection moved deletes nothing.
    slide->performAction("delete", nullptr);
    clock.advance(0.3);
    settle();
    ASSERT_TRUE(slide->deleteShapeAlert());
    c->SelectObjectByShapeInd(1, true);
    settle();
    pressAlertButton(*slide->deleteShapeAlert(), u"OK");
    settle();
    EXPECT_EQ(undoCount(), before);
    // OK deletes the shape asked about, as one queued undo step.
    ASSERT_TRUE(c->SelectObjectByShapeInd(3, true));
    c->SetState(PrezmoDocumentController::ShapeMenuShown);
    ASSERT_TRUE(slide->performAction("delete", nullptr));
    clock.advance(0.3);
    settle();
    ASSERT_TRUE(slide->deleteShapeAlert());
    pressAlertButton(*slide->deleteShapeAlert(), u"OK");
    settle();
    EXPECT_EQ(undoCount(), before + 1);
    EXPECT_FALSE(c->IsShapeSelected());
    EXPECT_FALSE(c->SelectObjectByShapeInd(3, true));
    // The delete item is offered only in state 5.
    EXPECT_FALSE(slide->canPerformAction("delete", nullptr));
    // The confirmation's dismissal runs to its end before the screen goes.
    clock.advance(1);
    settle();
}

} // namespace prezmo_screen_test
