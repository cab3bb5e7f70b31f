// The shape controller's geometry, fill and stacking order: capabilities
// missing, conversions of points and sizes, live steps that leave no trace,
// a turn and a resize each undone in one step back to their start, fills
// on and off, stacking moves that select the shape at its place, and
// numbers that are not numbers refused without a change.
#include "apps/presentation/core/tests/ControllerFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "apps/presentation/core/PrezmoShapeController.h"
#include "engines/presentation/objects/AppearanceCapabilities.h"
#include "engines/presentation/objects/GenericObject.h"
#include "engines/presentation/objects/GeometryCapabilities.h"
#include "engines/presentation/objects/PZ_ObjectFactory.h"
#include "formats/officeart/EshColor.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "foundation/base/CsMath.h"
#include "foundation/geometry/CsColour.h"

namespace prezmo_shape_controller_test {

using namespace prezmo_controller_fixture;
typedef PrezmoDocumentController Ctl;

size_t steps(Loaded& loaded)
{
    return loaded.dom().GetUndoManager().undoCount();
}

// The turned rectangle of slide 1 selected.
PrezmoShapeController& selectTurned(Loaded& loaded)
{
    EXPECT_TRUE(loaded.controller->SelectObjectByShapeInd(2, false));
    return *loaded.controller->GetSelectedShapeController();
}

TEST(PrezmoShapeController, ObjectWithoutCapabilities)
{
    Loaded loaded;
    std::unique_ptr<PZEngine::PZ_Object> bare(new PZEngine::GenericObject(*new PptTextHeaderAtom));
    PrezmoShapeController shape(*loaded.controller, loaded.slide(0), *bare);
    EXPECT_FALSE(shape.IsStyledTextable());
    EXPECT_FALSE(shape.IsStyledRotatable());
    EXPECT_FALSE(shape.IsStyledFillable());
    EXPECT_EQ(0.0f, shape.GetCenter().x);
    EXPECT_EQ(0.0f, shape.GetSize().width);
    EXPECT_EQ(0.0f, shape.GetRotation());
    shape.StartRotation();
    EXPECT_FALSE(shape.SetRotation(30, true));
    shape.CancelRotation();
    EXPECT_FALSE(shape.SetCenter(PzPoint{10, 10}, true));
    EXPECT_FALSE(shape.SetSize(PzSize{10, 10}));
    shape.StartResizing();
    shape.RuntimeResize(PzPoint{1, 1}, PzSize{2, 2});
    shape.CancelResizing();
    CsColour colour(0x123456);
    EXPECT_FALSE(shape.GetShapeFillColor(colour));
    EXPECT_EQ(0x12, colour.red);
    EXPECT_FALSE(shape.SetShapeFillColor(CsColour(0xFF0000)));
    EXPECT_EQ(0u, steps(loaded));
    EXPECT_FALSE(loaded.controller->IsDirty());
}

// A shape whose place cannot be read (no client anchor): every change
// fails, answers false, records nothing and leaves the document clean.
TEST(PrezmoShapeController, FailedChangesAreNotHalfDone)
{
    Loaded loaded;
    CsOrientedBounds<int32_t, double> bounds;
    bounds.m_rect = CsRect<int32_t>(0, 0, 100, 100);
    std::unique_ptr<PZEngine::PZ_Object> unanchored(PZEngine::newShapeObject(
        *PZEngine::createEshShape(static_cast<EshShapeTypeEnums>(1), bounds, 4000, false), 1, false, false));
    PrezmoShapeController shape(*loaded.controller, loaded.slide(0), *unanchored);
    ASSERT_TRUE(PZEngine::Movable::queryForCapability(*unanchored));
    EXPECT_FALSE(shape.SetCenter(PzPoint{10, 10}, true));
    EXPECT_FALSE(shape.SetCenter(PzPoint{10, 10}, false));
    EXPECT_FALSE(shape.SetSize(PzSize{10, 10}));
    EXPECT_FALSE(shape.SetCenterAndSize(PzPoint{10, 10}, PzSize{10, 10}));
    EXPECT_FALSE(shape.SetRotation(30, true));
    EXPECT_EQ(0u, steps(loaded));
    EXPECT_FALSE(loaded.controller->IsDirty());
}

TEST(PrezmoShapeController, GeometryConversionsAndLiveSteps)
{
    Loaded loaded;
    PrezmoShapeController& shape = selectTurned(loaded);
    EXPECT_TRUE(shape.IsStyledRotatable());
    EXPECT_TRUE(shape.IsStyledFillable());
    EXPECT_NEAR(CsMath::degToRad(45), shape.GetRotation(), 0.01);
    const struct
    {
        PzPoint in;
        float x, y;
    } centres[] = {{{100.7f, -3.9f}, 100, -3}, {{-12.9f, 12.9f}, -12, 12}};
    for (const auto& row : centres)
    {
        PZEngine::Movable& movable = *PZEngine::Movable::queryForCapability(shape.GetShape());
        ASSERT_TRUE(shape.SetCenter(row.in, false));
        EXPECT_EQ(int64_t(row.x), movable.GetCenter()[0]);
        EXPECT_EQ(int64_t(row.y), movable.GetCenter()[1]);
        ASSERT_TRUE(shape.SetCenter(PzPoint{2880, 2154}, false));
    }
    ASSERT_TRUE(shape.SetSize(PzSize{1000.9f, 500.2f}));
    EXPECT_EQ(1000.0f, shape.GetSize().width);
    EXPECT_EQ(500.0f, shape.GetSize().height);
    shape.RuntimeResize(PzPoint{2000, 2000}, PzSize{-50, 300});
    EXPECT_EQ(0.0f, shape.GetSize().width);
    EXPECT_EQ(300.0f, shape.GetSize().height);
    EXPECT_EQ(2000.0f, shape.GetCenter().x);
    // Not numbers: refused, nothing changed.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(shape.SetCenter(PzPoint{nan, 0}, true));
    EXPECT_FALSE(shape.SetSize(PzSize{inf, 1}));
    EXPECT_FALSE(shape.SetRotation(nan, false));
    EXPECT_FALSE(shape.SetCenterAndSize(PzPoint{0, 0}, PzSize{1, nan}));
    EXPECT_EQ(2000.0f, shape.GetCenter().x);
    EXPECT_EQ(300.0f, shape.GetSize().height);
    // Far outside the 32-bit range: clamped before it reaches the engine.
    EXPECT_TRUE(shape.SetCenter(PzPoint{3e10f, -3e10f}, false));
    EXPECT_TRUE(shape.SetSize(PzSize{3e10f, 3e10f}));
    // None of it is in the undo history or marks the document.
    EXPECT_EQ(0u, steps(loaded));
    EXPECT_FALSE(loaded.controller->IsDirty());
}

TEST(PrezmoShapeController, TurnUndoneToItsStart)
{
    Loaded loaded;
    PrezmoShapeController& shape = selectTurned(loaded);
    ASSERT_TRUE(shape.SetRotation(30, false));
    shape.StartRotation();
    for (float live : {40.0f, 55.0f, 70.0f})
        ASSERT_TRUE(shape.SetRotation(live, false));
    ASSERT_TRUE(shape.SetRotation(75, true));
    EXPECT_NEAR(CsMath::degToRad(75), shape.GetRotation(), 1e-4);
    EXPECT_EQ(1u, steps(loaded));
    EXPECT_TRUE(loaded.controller->IsDirty());
    ASSERT_TRUE(loaded.controller->Undo());
    EXPECT_NEAR(CsMath::degToRad(30), shape.GetRotation(), 1e-4);
    ASSERT_TRUE(loaded.controller->Redo());
    EXPECT_NEAR(CsMath::degToRad(75), shape.GetRotation(), 1e-4);
    // A cancelled turn goes back to its start without a step.
    shape.StartRotation();
    shape.SetRotation(100, false);
    shape.CancelRotation();
    EXPECT_NEAR(CsMath::degToRad(75), shape.GetRotation(), 1e-4);
    EXPECT_EQ(1u, steps(loaded));
}

TEST(PrezmoShapeController, ResizeAndMoveSteps)
{
    Loaded loaded;
    PrezmoShapeController& shape = selectTurned(loaded);
    const PzPoint centre = shape.GetCenter();
    const PzSize size = shape.GetSize();
    // A cancelled drag: as at its start, no step.
    shape.StartResizing();
    shape.RuntimeResize(PzPoint{100, 100}, PzSize{50, 50});
    shape.CancelResizing();
    EXPECT_EQ(centre.x, shape.GetCenter().x);
    EXPECT_EQ(size.width, shape.GetSize().width);
    EXPECT_EQ(0u, steps(loaded));
    // An applied one: one step back to both the old centre and size.
    shape.StartResizing();
    shape.RuntimeResize(PzPoint{2000, 1800}, PzSize{900, 300});
    shape.RuntimeResize(PzPoint{2100, 1900}, PzSize{1200, 400});
    ASSERT_TRUE(shape.ApplyResizing());
    EXPECT_EQ(2100.0f, shape.GetCenter().x);
    EXPECT_EQ(1200.0f, shape.GetSize().width);
    EXPECT_EQ(1u, steps(loaded));
    ASSERT_TRUE(loaded.controller->Undo());
    EXPECT_EQ(centre.x, shape.GetCenter().x);
    EXPECT_EQ(centre.y, shape.GetCenter().y);
    EXPECT_EQ(size.width, shape.GetSize().width);
    EXPECT_EQ(size.height, shape.GetSize().height);
    ASSERT_TRUE(loaded.controller->Redo());
    EXPECT_EQ(1900.0f, shape.GetCenter().y);
    EXPECT_EQ(400.0f, shape.GetSize().height);
    // A move records from where the shape is; two in a row merge.
    ASSERT_TRUE(shape.SetCenter(PzPoint{1000, 1000}, false));
    ASSERT_TRUE(shape.SetCenter(PzPoint{1500, 1200}, true));
    ASSERT_TRUE(shape.SetCenter(PzPoint{1600, 1300}, true));
    EXPECT_EQ(2u, steps(loaded));
    ASSERT_TRUE(loaded.controller->Undo());
    EXPECT_EQ(1000.0f, shape.GetCenter().x);
    EXPECT_EQ(1000.0f, shape.GetCenter().y);
}

TEST(PrezmoShapeController, FillsOnAndOff)
{
    Loaded loaded;
    PrezmoShapeController& shape = selectTurned(loaded);
    CsColour read;
    read.alpha = 77;
    ASSERT_TRUE(shape.GetShapeFillColor(read));
    EXPECT_EQ(0x33, read.red); // LibreOffice's #3366ff
    EXPECT_EQ(0x66, read.green);
    EXPECT_EQ(0xFF, read.blue);
    EXPECT_EQ(77, read.alpha); // an RGB colour keeps the caller's alpha
    PZEngine::Fillable& fill = *PZEngine::Fillable::queryForCapability(shape.GetShape());

    CsColour clear(0x00FF00);
    clear.alpha = 0;
    ASSERT_TRUE(shape.SetShapeFillColor(clear));
    EXPECT_FALSE(*fill.GetFillOn().get());
    EXPECT_FALSE(shape.GetShapeFillColor(read));
    CsColour red(0xFF0000);
    red.alpha = 12;
    ASSERT_TRUE(shape.SetShapeFillColor(red));
    EXPECT_TRUE(*fill.GetFillOn().get());
    CsColour got;
    ASSERT_TRUE(shape.GetShapeFillColor(got));
    EXPECT_EQ(255, got.red);
    EXPECT_EQ(0, got.blue);
    EXPECT_EQ(2u, steps(loaded));
    ASSERT_TRUE(loaded.controller->Undo());
    EXPECT_FALSE(*fill.GetFillOn().get());
    ASSERT_TRUE(loaded.controller->Undo());
    ASSERT_TRUE(shape.GetShapeFillColor(got));
    EXPECT_EQ(0x66, got.green);

    // A scheme colour reads as the slide's scheme gives it, alpha included.
    EshColor scheme;
    EshColor::schemeIndex(4, scheme);
    fill.SetPrimaryFillColor(ObjectOrNothing<EshColor>(scheme));
    const CsColour* fills = loaded.presentation().GetColorScheme(loaded.slide(0))->getSchemeColor(4);
    CsColour schemeRead;
    ASSERT_TRUE(shape.GetShapeFillColor(schemeRead));
    EXPECT_TRUE(schemeRead == *fills);
}

TEST(PrezmoShapeController, StackingOrderSelectsTheShapeAtItsPlace)
{
    Loaded loaded;
    Ctl& c = *loaded.controller;
    PrezmoShapeController& shape = selectTurned(loaded);
    EXPECT_EQ(2, shape.GetShapeZOrder());
    EXPECT_FALSE(shape.SetShapeZOrder(2));
    EXPECT_FALSE(shape.SetShapeZOrder(3));
    EXPECT_FALSE(shape.SetShapeZOrder(-1));
    EXPECT_FALSE(c.IsDirty());
    EXPECT_EQ(0u, steps(loaded));
    ASSERT_TRUE(shape.SetShapeZOrder(0));
    EXPECT_TRUE(c.IsDirty());
    c.UpdateUiState(); // the screen shows the new place
    EXPECT_EQ("|One|Box text", loaded.texts(0));
    EXPECT_EQ(0, c.GetSelectedShapeIndex());
    ASSERT_TRUE(c.Undo());
    c.UpdateUiState();
    EXPECT_EQ("One|Box text|", loaded.texts(0));
    EXPECT_EQ(2, c.GetSelectedShapeIndex());
    ASSERT_TRUE(c.Redo());
    c.UpdateUiState();
    EXPECT_EQ(0, c.GetSelectedShapeIndex());
}

} // namespace prezmo_shape_controller_test
