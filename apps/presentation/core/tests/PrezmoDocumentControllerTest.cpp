// The document controller: mapping between screen points and slide units,
// the aspect fit, the interaction states, selection by index and by point
// (rotated and stacked shapes of a slide made by LibreOffice), the UI
// states, the dirty flag and its notification, the model queries, and
// drawing that survives a failure of the renderer.
#include "apps/presentation/core/tests/ControllerFixture.h"

#include <gtest/gtest.h>

#include <cmath>

#include "apps/presentation/core/PrezmoShapeController.h"
#include "apps/presentation/core/ViewedUiState.h"
#include "engines/presentation/objects/GeometryCapabilities.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"

namespace prezmo_document_controller_test {

using namespace prezmo_controller_fixture;
typedef PrezmoDocumentController Ctl;

TEST(PrezmoDocumentController, MappingAndAspectFit)
{
    Loaded loaded;
    Ctl& c = *loaded.controller;
    ASSERT_EQ(5760.0f, c.GetSlideSize().width);
    ASSERT_EQ(4320.0f, c.GetSlideSize().height);
    c.SetSlideViewArea(PzRect{10, 20, 300, 225});
    const PzPoint slide = c.MapScreenToSlide(PzPoint{160, 132.5f});
    EXPECT_EQ(2880.0f, slide.x);
    EXPECT_EQ(2160.0f, slide.y);
    const PzPoint screen = c.MapSlideToScreen(PzPoint{2880, 2160});
    EXPECT_EQ(160.0f, screen.x);
    EXPECT_EQ(132.5f, screen.y);
    // Into another rectangle; sizes without the origin.
    const PzPoint other = c.MapSlideToScreen(PzRect{0, 0, 576, 432}, PzPoint{5760, 4320});
    EXPECT_EQ(576.0f, other.x);
    EXPECT_EQ(432.0f, other.y);
    EXPECT_EQ(30.0f, c.MapSlideSizeToScreen(PzSize{576, 432}).width);
    EXPECT_EQ(22.5f, c.MapSlideSizeToScreen(PzSize{576, 432}).height);
    EXPECT_EQ(576.0f, c.MapScreenSizeToSlide(PzSize{30, 22.5f}).width);
    EXPECT_EQ(432.0f, c.MapScreenSizeToSlide(PzSize{30, 22.5f}).height);

    const struct
    {
        int slideW, slideH;
        PzSize in, out;
    } fits[] = {{5760, 4320, {1024, 1024}, {1024, 768}},
                {5760, 4320, {400, 300}, {400, 300}},
                {5760, 4320, {1000, 300}, {400, 300}},
                {7680, 4320, {500, 100}, {177.77778f, 100}},
                {7680, 4320, {320, 1000}, {320, 180}}};
    for (const auto& fit : fits)
    {
        loaded.presentation().setSlideSize(fit.slideW, fit.slideH);
        const PzSize got = c.GetActualSize(fit.in);
        EXPECT_FLOAT_EQ(fit.out.width, got.width) << fit.in.width << "x" << fit.in.height;
        EXPECT_FLOAT_EQ(fit.out.height, got.height) << fit.in.width << "x" << fit.in.height;
    }
    Ctl empty;
    EXPECT_EQ(0.0f, empty.GetActualSize(PzSize{100, 100}).width);
    EXPECT_EQ(0, empty.GetSlidesCount());
    EXPECT_EQ(0, empty.GetShapesCount());
    EXPECT_FALSE(empty.CanUndo());
    EXPECT_FALSE(empty.Undo());
}

TEST(PrezmoDocumentController, ViewOnlyIsLeftOnlyForEditable)
{
    Loaded loaded;
    Ctl c;
    c.SetDocument(loaded.document.get());
    c.SetSlideViewArea(PzRect{0, 0, 5760, 4320});
    EXPECT_EQ(Ctl::ViewOnly, c.GetState());
    for (Ctl::State s : {Ctl::SlideSelected, Ctl::ShapeSelectionChanged, Ctl::TextEditing})
    {
        c.SetState(s);
        EXPECT_EQ(Ctl::ViewOnly, c.GetState());
    }
    // Slides still select, shapes do not.
    c.SetSelectedSlideIndex(1, false);
    EXPECT_EQ(1, c.GetSelectedSlideIndex());
    EXPECT_EQ(Ctl::ViewOnly, c.GetState());
    EXPECT_FALSE(c.SelectObjectByShapeInd(0, true));
    EXPECT_FALSE(c.SelectShapeInPoint(PzPoint{cm(5), cm(1.5)}));
    EXPECT_FALSE(c.CanSelectAndEditShapeInPoint(PzPoint{cm(5), cm(1.5)}));
    EXPECT_EQ(-1, c.GetSelectedShapeIndex());
    c.SetState(Ctl::Editable);
    EXPECT_EQ(Ctl::Editable, c.GetState());
    c.SetState(Ctl::ViewOnly);
    c.SetState(Ctl::SlideSelected);
    EXPECT_EQ(Ctl::ViewOnly, c.GetState());
}

TEST(PrezmoDocumentController, SlideSelectionKeepsToTheSlides)
{
    Loaded loaded;
    Ctl& c = *loaded.controller;
    NotificationLog log;
    ASSERT_EQ(3, c.GetSlidesCount());
    // Out of range: kept; -1 taken.
    for (int index : {3, 7, -2})
    {
        c.SetSelectedSlideIndex(index, false);
        EXPECT_EQ(0, c.GetSelectedSlideIndex()) << index;
    }
    c.SetSelectedSlideIndex(-1, false);
    EXPECT_EQ(-1, c.GetSelectedSlideIndex());
    EXPECT_EQ(0, c.GetShapesCount());
    EXPECT_FALSE(c.SelectObjectByShapeInd(0, true));
    EXPECT_FALSE(c.SelectShapeInPoint(PzPoint{cm(5), cm(1.5)}));
    EXPECT_EQ(0u, c.reserveShapeId());
    c.SetSelectedSlideIndex(2, true);
    EXPECT_EQ(Ctl::SlideSelected, c.GetState());
    ASSERT_NE(nullptr, c.GetUiState());
    EXPECT_EQ(2, c.GetUiState()->slideIndex());
    EXPECT_FALSE(c.GetUiState()->slideForced());
    EXPECT_EQ(1, c.GetShapesCount());
    EXPECT_EQ(5, log.count(ChangeSelectedSlideNotification));
    EXPECT_EQ(0, log.count(ChangeSelectedShapeNotification));

    // Ids and indices.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(i, c.GetSlideIndexBySlideId(c.GetSlideIdBySlideIndex(i)));
    EXPECT_EQ(-1, c.GetSlideIdBySlideIndex(3));
    EXPECT_EQ(-1, c.GetSlideIdBySlideIndex(-1));
    EXPECT_EQ(-1, c.GetSlideIndexBySlideId(123456));
    EXPECT_EQ(-1, c.GetSlideIndexBySlideId(-1));
}

// The top-most visible shape whose turned-back rectangle holds the point,
// edges included.
TEST(PrezmoDocumentController, HitTestsOnTurnedAndStackedShapes)
{
    Loaded loaded;
    Ctl& c = *loaded.controller;
    ASSERT_EQ(3, c.GetShapesCount());
    PZEngine::Visible* turned = PZEngine::Visible::queryForCapability(*loaded.slide(0).GetChild(2));
    ASSERT_NE(nullptr, turned);
    EXPECT_NEAR(45.0, turned->GetRotation(), 0.5);
    PZEngine::Visible* box = PZEngine::Visible::queryForCapability(*loaded.slide(0).GetChild(1));
    ASSERT_NE(nullptr, box);
    const CsPoint<int32_t> centre = box->GetCenter();
    const int32_t left = centre[0] - int32_t(box->GetSize()[0] / 2);

    const struct
    {
        float x, y;
        int shape;
    } rows[] = {
        {cm(12.7), cm(9.5), 2},      // the centre of both: the one on top
        {cm(15.17), cm(11.97), 2},   // along the turned rectangle, below the box
        {cm(10), cm(10.5), 1},       // in the turned one's bounding box, off the shape itself
        {cm(5), cm(1.5), 0},         // the title
        {cm(2), cm(17), -1},         // nothing
        {float(left), float(centre[1]), 1},     // the box's left edge
        {float(left - 1), float(centre[1]), -1}, // just outside it
    };
    for (const auto& row : rows)
    {
        c.SetSelectedSlideIndex(0, false);
        const bool hit = c.SelectShapeInPoint(PzPoint{row.x, row.y});
        EXPECT_EQ(row.shape >= 0, hit) << row.x << "," << row.y;
        EXPECT_EQ(row.shape, c.GetSelectedShapeIndex()) << row.x << "," << row.y;
        EXPECT_EQ(row.shape >= 0, c.IsShapeSelected());
        EXPECT_EQ(row.shape >= 0, c.GetSelectedShapeController() != nullptr);
    }
    // The mapping is applied first: the same centre through a small area.
    c.SetSlideViewArea(PzRect{100, 50, 576, 432});
    c.SetSelectedSlideIndex(0, false);
    EXPECT_TRUE(c.SelectShapeInPoint(c.MapSlideToScreen(PzPoint{cm(10), cm(10.5)})));
    EXPECT_EQ(1, c.GetSelectedShapeIndex());
}

TEST(PrezmoDocumentController, TapsStatesAndNotifications)
{
    Loaded loaded;
    Ctl& c = *loaded.controller;
    NotificationLog log;
    const PzPoint onTurned{cm(12.7), cm(9.5)}, onBox{cm(10), cm(10.5)}, offShapes{cm(2), cm(17)};
    EXPECT_TRUE(c.SelectShapeInPoint(onTurned));
    EXPECT_EQ(Ctl::ShapeSelectionChanged, c.GetState());
    EXPECT_EQ(1, log.count(ChangeSelectedShapeNotification));
    PrezmoShapeController* first = c.GetSelectedShapeController();
    // Tapped again: 2 -> 3 -> 2, the same shape controller, no notification.
    EXPECT_TRUE(c.SelectShapeInPoint(onTurned));
    EXPECT_EQ(Ctl::ShapeTouchedAgain, c.GetState());
    EXPECT_TRUE(c.SelectShapeInPoint(onTurned));
    EXPECT_EQ(Ctl::ShapeSelectionChanged, c.GetState());
    EXPECT_EQ(first, c.GetSelectedShapeController());
    EXPECT_EQ(1, log.count(ChangeSelectedShapeNotification));
    // Another shape: a new shape controller.
    EXPECT_TRUE(c.SelectShapeInPoint(onBox));
    EXPECT_EQ(1, c.GetSelectedShapeIndex());
    EXPECT_EQ(2, log.count(ChangeSelectedShapeNotification));
    EXPECT_EQ(&c.GetSelectedShapeController()->GetShape(), loaded.slide(0).GetChild(1));
    // A miss clears the selection.
    EXPECT_FALSE(c.SelectShapeInPoint(offShapes));
    EXPECT_EQ(nullptr, c.GetSelectedShapeController());
    EXPECT_EQ(3, log.count(ChangeSelectedShapeNotification));
    EXPECT_FALSE(c.SelectShapeInPoint(offShapes));
    EXPECT_EQ(Ctl::ShapeSelectionChanged, c.GetState());
    EXPECT_EQ(3, log.count(ChangeSelectedShapeNotification));

    // By index: -1 with always-notify posts and sets 2 with nothing selected.
    c.SetState(Ctl::ShapeMenuShown);
    EXPECT_FALSE(c.SelectObjectByShapeInd(-1, true));
    EXPECT_EQ(Ctl::ShapeSelectionChanged, c.GetState());
    EXPECT_EQ(4, log.count(ChangeSelectedShapeNotification));
    c.SetState(Ctl::ShapeMenuShown);
    EXPECT_FALSE(c.SelectObjectByShapeInd(-1, false));
    EXPECT_EQ(Ctl::ShapeMenuShown, c.GetState());
    EXPECT_EQ(4, log.count(ChangeSelectedShapeNotification));
    for (int index : {3, 100, -5})
        EXPECT_FALSE(c.SelectObjectByShapeInd(index, false)) << index;
    EXPECT_TRUE(c.SelectObjectByShapeInd(2, false));
    EXPECT_EQ(5, log.count(ChangeSelectedShapeNotification));
    EXPECT_TRUE(c.SelectObjectByShapeInd(2, false));
    EXPECT_EQ(5, log.count(ChangeSelectedShapeNotification));
    // A slide selected: the shape is let go (one notification), its
    // controller kept until the next selection.
    c.SetSelectedSlideIndex(1, false);
    EXPECT_EQ(6, log.count(ChangeSelectedShapeNotification));
    EXPECT_FALSE(c.IsShapeSelected());
    EXPECT_NE(nullptr, c.GetSelectedShapeController());
    c.ResetShapeSelection();
    EXPECT_EQ(6, log.count(ChangeSelectedShapeNotification));
}

TEST(PrezmoDocumentController, EditableShapeUnderAPoint)
{
    Loaded loaded;
    Ctl& c = *loaded.controller;
    const PzPoint onBoth{cm(12.7), cm(9.5)}, onBoxAlone{cm(10), cm(10.5)}, offShapes{cm(2), cm(17)};
    // Nothing selected: the top-most shape decides (the turned rectangle
    // holds text too).
    EXPECT_TRUE(c.CanSelectAndEditShapeInPoint(onBoth));
    EXPECT_FALSE(c.CanSelectAndEditShapeInPoint(offShapes));
    // The selected text box alone under the point: no.
    ASSERT_TRUE(c.SelectObjectByShapeInd(1, false));
    EXPECT_FALSE(c.CanSelectAndEditShapeInPoint(onBoxAlone));
    // The selected rectangle is passed over for the text box below it.
    ASSERT_TRUE(c.SelectObjectByShapeInd(2, false));
    EXPECT_TRUE(c.CanSelectAndEditShapeInPoint(onBoth));
    EXPECT_EQ(2, c.GetSelectedShapeIndex());
}

TEST(PrezmoDocumentController, UiStatesSelectSlideAndShape)
{
    Loaded loaded;
    Ctl& c = *loaded.controller;
    ASSERT_TRUE(c.SelectObjectByShapeInd(1, false));
    const ViewedUiState plain(c), slide(c, 2), both(c, 0, 2), copy(both);
    const struct
    {
        const ViewedUiState& state;
        int shape, slide;
        bool forced;
    } rows[] = {{plain, 1, 0, false}, {slide, 1, 2, true}, {both, 2, 0, true}, {copy, 2, 0, true}};
    for (const auto& row : rows)
    {
        EXPECT_EQ(row.shape, row.state.shapeIndex());
        EXPECT_EQ(row.slide, row.state.slideIndex());
        EXPECT_EQ(row.forced, row.state.slideForced());
        EXPECT_EQ(0, row.state.refCount());
    }

    NotificationLog log;
    c.UpdateUiState(); // none set yet
    EXPECT_TRUE(log.names.empty());
    both.setAsCurrent();
    ASSERT_NE(nullptr, c.GetUiState());
    EXPECT_NE(&both, c.GetUiState());
    c.UpdateUiState();
    EXPECT_EQ(0, c.GetSelectedSlideIndex());
    EXPECT_EQ(2, c.GetSelectedShapeIndex());
    EXPECT_EQ(1, log.count(ChangeShapeContentNotification));
    // Applied again: the same selection.
    c.UpdateUiState();
    EXPECT_EQ(2, c.GetSelectedShapeIndex());
    // Slide 2 (index 1) with its body; a slide past the count is not taken.
    c.SetUiState(ViewedUiState(c, 1, 1));
    c.UpdateUiState();
    EXPECT_EQ(1, c.GetSelectedSlideIndex());
    EXPECT_EQ(1, c.GetSelectedShapeIndex());
    c.SetUiState(ViewedUiState(c, 5, 0));
    c.UpdateUiState();
    EXPECT_EQ(1, c.GetSelectedSlideIndex());
    EXPECT_EQ(0, c.GetSelectedShapeIndex());
    // No slide: nothing is selected and the content is not announced.
    const int contents = log.count(ChangeShapeContentNotification);
    c.SetUiState(ViewedUiState(c, -1, 0));
    c.UpdateUiState();
    EXPECT_EQ(-1, c.GetSelectedSlideIndex());
    EXPECT_EQ(-1, c.GetSelectedShapeIndex());
    EXPECT_EQ(contents, log.count(ChangeShapeContentNotification));
}

TEST(PrezmoDocumentController, DirtyFlagPostsOnChangeWithTheUndoState)
{
    Loaded loaded;
    Ctl& c = *loaded.controller;
    NotificationLog log;
    c.SetDirty(true);
    c.SetDirty(true);
    c.SetDirty(false);
    // The key tells whether anything can be undone or redone.
    EXPECT_EQ((std::vector<std::string>{"DocumentIsDirtyNotification:0", "DocumentIsDirtyNotification:0"}),
              log.names);
    log.names.clear();
    ASSERT_TRUE(c.InsertSlide());
    c.SetDirty(false);
    EXPECT_EQ((std::vector<std::string>{"DocumentIsDirtyNotification:1", "DocumentIsDirtyNotification:1"}),
              log.names);
    EXPECT_FALSE(c.IsDirty());
}

TEST(PrezmoDocumentController, QueriesOfTheSelectedSlide)
{
    Loaded loaded;
    Ctl& c = *loaded.controller;
    // LibreOffice's default scheme: fills (entry 4) #BBE0E3.
    const CsColour* fills = loaded.presentation().GetColorScheme(loaded.slide(0))->getSchemeColor(4);
    ASSERT_NE(nullptr, fills);
    const pf::Color colour = c.GetDefaultFillColor();
    EXPECT_DOUBLE_EQ(fills->red / 255.0, colour.r);
    EXPECT_DOUBLE_EQ(fills->green / 255.0, colour.g);
    EXPECT_DOUBLE_EQ(fills->blue / 255.0, colour.b);
    EXPECT_EQ(1.0, colour.a);
    const uint32_t id = c.reserveShapeId();
    EXPECT_LT(0u, id);
    EXPECT_EQ(id + 1, c.reserveShapeId());
    c.SetSelectedSlideIndex(-1, false);
    EXPECT_TRUE(c.GetDefaultFillColor() == pf::Color());
    EXPECT_FALSE(c.IsFillColorChosen());
    c.SetRememberedFillColor(pf::Color{1, 0, 0, 1});
    EXPECT_TRUE(c.IsFillColorChosen());
    EXPECT_EQ(1.0, c.GetRememberedFillColor().r);
}

// A drawing that throws is swallowed, the lock left free and the renderer
// made again by the next drawing.
TEST(PrezmoDocumentController, DrawingSurvivesAFailure)
{
    Loaded loaded;
    Ctl& c = *loaded.controller;
    std::unique_ptr<MfiPhoneGdiDeviceDriver> driver(
        MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(95, 71)));
    ASSERT_TRUE(driver);
    c.GetDocSlide(0, *driver, true);
    EXPECT_NE(nullptr, loaded.dom().GetRenderer());
    c.GetDocSlide(7, *driver, true);
    EXPECT_EQ(nullptr, loaded.dom().GetRenderer());
    c.GetDocSlidePart(0, *driver, true, 2, true);
    EXPECT_NE(nullptr, loaded.dom().GetRenderer());
    c.GetDocSlidePart(-1, *driver, true, 0, false);
    EXPECT_EQ(nullptr, loaded.dom().GetRenderer());
    c.GetObjectOnSlide(*driver, 0, *loaded.slide(0).GetChild(2), false);
    EXPECT_NE(nullptr, loaded.dom().GetRenderer());
    c.GetObjectOnSlide(*driver, 9, *loaded.slide(0).GetChild(2), false);
    EXPECT_EQ(nullptr, loaded.dom().GetRenderer());
    c.GetDocSlide(2, *driver, false);
    EXPECT_NE(nullptr, loaded.dom().GetRenderer());
}

} // namespace prezmo_document_controller_test
