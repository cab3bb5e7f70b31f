// The document controller's edits: every edit undone and redone with the
// selection it restores, the layouts new slides take, deleting and
// reordering slides, pictures and picker shapes with their sizes, fills and
// texts, the 15-step limit, two moves merged into one step, the undo
// observer and notifications delivered on the main thread while an edit
// runs on another, and the edits saved and read back (moved and resized
// shapes, new ones too, where they were left).
#include "apps/presentation/core/tests/ControllerFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>
#include <sstream>

#include "apps/presentation/core/CommonShapeInfo.h"
#include "apps/presentation/core/ViewedUiState.h"
#include "engines/presentation/commands/PropertySetCommand.h"
#include "engines/presentation/commands/StructureCommands.h"
#include "engines/presentation/model/PZ_ImageList.h"
#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/objects/AppearanceCapabilities.h"
#include "engines/presentation/objects/AutoShape.h"
#include "engines/presentation/objects/GeometryCapabilities.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshColor.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshRecord.h"
#include "formats/powerpoint/PptCharProperty.h"
#include "formats/powerpoint/PptHeadersFootersAtom.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfThread.h"
#include "platform/ui/PfImage.h"

namespace prezmo_edits_test {

using namespace prezmo_controller_fixture;
typedef PrezmoDocumentController Ctl;

int32_t layoutOf(PZEngine::PZ_Slide& slide)
{
    const PptSlideAtom* atom = slide.GetPptSlideAtom();
    return atom ? atom->m_geometry : -1;
}

std::shared_ptr<const pf::Image> blankImage(int width, int height)
{
    return pf::Image::withBitmap(pg::Image::blank(width, height));
}

// A slide of the layout put at index through the engine.
void putSlide(Loaded& loaded, PptSlideLayoutType layout, uint32_t index)
{
    PZEngine::PZ_Presentation& p = loaded.presentation();
    Smart_ptr<PZEngine::PZ_Slide> slide =
        PZEngine::PZ_Slide::createSlide(p, layout, int32_t(p.MasterSlide(0)->GetSlideId()));
    PZEngine::createInsertSlideCommand(slide, p, index)->execute();
}

TEST(PrezmoEdits, InsertSlideTakesTheSelectedSlidesLayout)
{
    const struct
    {
        PptSlideLayoutType layout;
        std::string texts;
    } rows[] = {{PptSlideLayout_titleSlide, "Default Title|Default Body"},
                {PptSlideLayout_titleBody, "Default Title|Default Body"},
                {PptSlideLayout_titleOnly, "Default Title"},
                {PptSlideLayout_twoColumns, "Default Title|Default Body|Default Body"},
                {PptSlideLayout_blank, ""}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.layout);
        Loaded loaded;
        Ctl& c = *loaded.controller;
        putSlide(loaded, row.layout, 1);
        c.SetSelectedSlideIndex(1, false);
        ASSERT_TRUE(c.InsertSlide());
        c.UpdateUiState();
        ASSERT_EQ(5, c.GetSlidesCount());
        EXPECT_EQ(2, c.GetSelectedSlideIndex());
        EXPECT_EQ(row.layout, layoutOf(loaded.slide(2)));
        EXPECT_EQ(row.texts, loaded.texts(2));
        EXPECT_TRUE(c.IsDirty());
        EXPECT_EQ(1, loaded.receiver.stored);
        // Undo: the slide gone and slide 2 selected again; redo brings both.
        ASSERT_TRUE(c.Undo());
        c.UpdateUiState();
        EXPECT_EQ(4, c.GetSlidesCount());
        EXPECT_EQ(1, c.GetSelectedSlideIndex());
        ASSERT_TRUE(c.Redo());
        c.UpdateUiState();
        EXPECT_EQ(5, c.GetSlidesCount());
        EXPECT_EQ(2, c.GetSelectedSlideIndex());
        EXPECT_EQ(row.texts, loaded.texts(2));
    }

    // The slides LibreOffice made are title-and-body slides; without a
    // selection the new slide goes after the first slide's layout at index 0.
    Loaded loaded;
    Ctl& c = *loaded.controller;
    EXPECT_EQ(PptSlideLayout_titleBody, layoutOf(loaded.slide(0)));
    c.SetSelectedSlideIndex(-1, false);
    ASSERT_TRUE(c.InsertSlide());
    c.UpdateUiState();
    EXPECT_EQ(0, c.GetSelectedSlideIndex());
    EXPECT_EQ("Default Title,One,Two,Three", loaded.titles());
}

// The slides' headers-and-footers settings of the document (the record of
// instance 3 under the document), or null.
const PptHeadersFootersAtom* documentHeadersFooters(PZEngine::PZ_Presentation& p)
{
    PZEngine::PZ_Object* doc = p.GetDocument();
    for (uint32_t i = 0; doc && i < doc->NumChildren(); ++i)
    {
        PZEngine::PZ_Object* container = doc->GetChild(i);
        const EshRecord* record = container ? dynamic_cast<const EshRecord*>(container->getEshObject()) : nullptr;
        if (!record || record->getRecordType() != 0x0FD9 || record->getInstance() != 3)
            continue;
        for (uint32_t j = 0; j < container->NumChildren(); ++j)
            if (auto* atom = dynamic_cast<const PptHeadersFootersAtom*>(container->GetChild(j)->getEshObject()))
                return atom;
    }
    return nullptr;
}

// A .pptx's slides stand on masters made of its own master and layouts,
// after the blank presentation's 4:3 master: a new slide takes the master of
// the slide it follows (the blank's put its date and footer placeholders
// below a 16:9 slide's bottom edge, and its styles in place of the deck's),
// and shows no date or footer, as none of the converted slides does (the
// document's settings were the blank's, date and footer on: the master's
// placeholder texts showed on the new slide).
TEST(PrezmoEdits, InsertSlideTakesTheSelectedSlidesMaster)
{
    Loaded loaded(std::string(ZV_SOURCE_DIR) + "/apps/presentation/gui/tests/data/footers.pptx");
    Ctl& c = *loaded.controller;
    PZEngine::PZ_Presentation& p = loaded.presentation();
    ASSERT_GT(p.MasterSlideCount(), 1u);
    const int32_t own = loaded.slide(0).GetPptSlideAtom()->m_masterId;
    ASSERT_NE(int32_t(p.MasterSlide(0)->GetSlideId()), own);
    c.SetSelectedSlideIndex(0, false);
    ASSERT_TRUE(c.InsertSlide());
    EXPECT_EQ(own, loaded.slide(1).GetPptSlideAtom()->m_masterId);
    EXPECT_EQ("Default Title|Default Body", loaded.texts(1));
    EXPECT_EQ(nullptr, loaded.slide(1).GetHeadersFooters());
    const PptHeadersFootersAtom* settings = documentHeadersFooters(p);
    ASSERT_NE(nullptr, settings);
    EXPECT_FALSE(settings->m_hasDate || settings->m_hasSlideNumber || settings->m_hasHeader || settings->m_hasFooter);
}

TEST(PrezmoEdits, InsertIntoAPresentationWithoutSlides)
{
    Loaded loaded;
    Ctl& c = *loaded.controller;
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(c.DeleteSlide(c.GetSlideIdBySlideIndex(0)));
        c.UpdateUiState();
    }
    ASSERT_EQ(0, c.GetSlidesCount());
    EXPECT_EQ(-1, c.GetSelectedSlideIndex());
    ASSERT_TRUE(c.InsertSlide());
    c.UpdateUiState();
    EXPECT_EQ(1, c.GetSlidesCount());
    EXPECT_EQ(0, c.GetSelectedSlideIndex());
    EXPECT_EQ(PptSlideLayout_titleBody, layoutOf(loaded.slide(0)));
    EXPECT_EQ("Default Title|Default Body", loaded.texts(0));
}

TEST(PrezmoEdits, DeleteSlideSelections)
{
    const struct
    {
        int selected, deleted;
        int selectedAfter;
        std::string titles;
    } rows[] = {
        {2, 2, 1, "One,Two"},  // the selected last slide: the one before it
        {1, 1, 1, "One,Three"}, // the selected slide, not the last: the same index
        {1, 0, 1, "Two,Three"}, // another slide (before it): the index kept
        {2, 0, 1, "Two,Three"}, // ... unless it is past the end then
        {0, 2, 0, "One,Two"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.deleted);
        Loaded loaded;
        Ctl& c = *loaded.controller;
        c.SetSelectedSlideIndex(row.selected, false);
        ASSERT_TRUE(c.DeleteSlide(c.GetSlideIdBySlideIndex(row.deleted)));
        EXPECT_EQ(row.selectedAfter, c.GetSelectedSlideIndex());
        c.UpdateUiState();
        EXPECT_EQ(row.titles, loaded.titles());
        EXPECT_EQ(row.selectedAfter, c.GetSelectedSlideIndex());
        ASSERT_TRUE(c.Undo());
        c.UpdateUiState();
        EXPECT_EQ("One,Two,Three", loaded.titles());
        EXPECT_EQ(row.selected, c.GetSelectedSlideIndex());
        ASSERT_TRUE(c.Redo());
        c.UpdateUiState();
        EXPECT_EQ(row.titles, loaded.titles());
        EXPECT_EQ(row.selectedAfter, c.GetSelectedSlideIndex());
    }

    // The only slide: nothing selected after it.
    Loaded loaded;
    Ctl& c = *loaded.controller;
    c.DeleteSlide(c.GetSlideIdBySlideIndex(2));
    c.DeleteSlide(c.GetSlideIdBySlideIndex(1));
    c.SetSelectedSlideIndex(0, false);
    ASSERT_TRUE(c.DeleteSlide(c.GetSlideIdBySlideIndex(0)));
    EXPECT_EQ(-1, c.GetSelectedSlideIndex());
    c.UpdateUiState();
    EXPECT_EQ(-1, c.GetSelectedSlideIndex());

    // An id no slide has: no step, still clean.
    Loaded other;
    EXPECT_FALSE(other.controller->DeleteSlide(424242));
    EXPECT_FALSE(other.controller->IsDirty());
    EXPECT_FALSE(other.controller->CanUndo());
}

TEST(PrezmoEdits, ReorderSlides)
{
    const struct
    {
        std::vector<int> moved; // slide indices in their new order
        int target;             // index of the target slide, -1 the end
        std::string titles;
        int selected;
    } rows[] = {
        {{0, 1}, -1, "Three,One,Two", 1},
        {{1, 0}, -1, "Three,Two,One", 1},
        {{2}, 0, "Three,One,Two", 0},
        {{2, 0}, 1, "Three,One,Two", 0}, // in front of Two, counted after the removals
        {{0}, 2, "Two,One,Three", 1},
        {{1}, 1, "One,Two,Three", 1},     // in front of itself
        {{0, 0, 2}, -1, "Two,One,Three", 1}, // an id twice moves once
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.titles);
        Loaded loaded;
        Ctl& c = *loaded.controller;
        std::vector<int> ids;
        for (int index : row.moved)
            ids.push_back(c.GetSlideIdBySlideIndex(index));
        const int target = row.target < 0 ? -1 : c.GetSlideIdBySlideIndex(row.target);
        ASSERT_TRUE(c.ReorderSlides(ids, target));
        c.UpdateUiState();
        EXPECT_EQ(row.titles, loaded.titles());
        EXPECT_EQ(row.selected, c.GetSelectedSlideIndex());
        ASSERT_TRUE(c.Undo());
        c.UpdateUiState();
        EXPECT_EQ("One,Two,Three", loaded.titles());
        EXPECT_EQ(0, c.GetSelectedSlideIndex());
        ASSERT_TRUE(c.Redo());
        EXPECT_EQ(row.titles, loaded.titles());
        EXPECT_EQ(1u, loaded.dom().GetUndoManager().undoCount());
    }
    Loaded loaded;
    Ctl& c = *loaded.controller;
    EXPECT_FALSE(c.ReorderSlides({}, -1));
    EXPECT_FALSE(c.ReorderSlides({99999}, -1));
    EXPECT_FALSE(c.ReorderSlides({c.GetSlideIdBySlideIndex(0)}, 99999));
    EXPECT_FALSE(c.IsDirty());
    EXPECT_FALSE(c.CanUndo());
}

TEST(PrezmoEdits, RemoveShapeSelectsNoneAndUndoes)
{
    Loaded loaded;
    Ctl& c = *loaded.controller;
    ASSERT_TRUE(c.SelectObjectByShapeInd(2, false));
    NotificationLog log;
    ASSERT_TRUE(c.RemoveShape(0, 1));
    EXPECT_FALSE(loaded.dom().GetUndoManager().mergeAllowed());
    EXPECT_EQ(-1, c.GetSelectedShapeIndex());
    EXPECT_EQ(Ctl::ShapeSelectionChanged, c.GetState());
    EXPECT_EQ(1, log.count(ChangeSelectedShapeNotification));
    EXPECT_EQ("One|", loaded.texts(0));
    ASSERT_TRUE(c.Undo());
    c.UpdateUiState();
    EXPECT_EQ("One|Box text|", loaded.texts(0));
    EXPECT_EQ(2, c.GetSelectedShapeIndex());
    ASSERT_TRUE(c.Redo());
    c.UpdateUiState();
    EXPECT_EQ("One|", loaded.texts(0));
    EXPECT_EQ(-1, c.GetSelectedShapeIndex());
    // Out of the model: nothing.
    for (const auto& at : {std::make_pair(0, 2), std::make_pair(3, 0), std::make_pair(-1, 0), std::make_pair(0, -1)})
        EXPECT_FALSE(c.RemoveShape(at.first, at.second));
    EXPECT_EQ(1u, loaded.dom().GetUndoManager().undoCount());
}

TEST(PrezmoEdits, ShapeRectanglesFollowThePickersProportions)
{
    Loaded loaded;
    Ctl& c = *loaded.controller;
    // Screen points are master units here: the margin is 596 units.
    const PzRect drawn{1000, 1000, 2596, 2000};
    const struct
    {
        int type;
        float width, height;
    } rows[] = {
        {1, 2000, 2000 / 1.36f},       {2, 2000, 2000 / 1.3076923f}, {5, 2000, 2000 / 1.1564626f},
        {7, 2000, 2000 / 1.328125f},   {9, 2000, 2000 / 1.1643835f}, {19, 2000, 2000 / 1.2518518f},
        {56, 2000, 2000 / 1.0496894f}, {61, 2000, 2000 / 1.5315316f}, {63, 2000, 2000 / 1.3739837f},
        {66, 2000, 2000 / 2.1666667f}, {69, 2000, 2000 / 2.1125f},   {74, 2000, 2000 / 1.0179641f},
        {76, 2000, 2000 / 1.0903226f}, {94, 2000, 2000 / 1.5858586f}, {8, 1404 * 0.7470588f, 1404},
        {12, 1404 * 0.9941176f, 1404}, {202, 2596, 2000},            {3, 1404, 1404},
        {4, 1404, 1404},               {23, 1404, 1404},
    };
    for (const auto& row : rows)
    {
        const PzRect r = c.calcShapeAspectRect(row.type, drawn);
        EXPECT_NEAR(row.width, r.width, 0.01) << row.type;
        EXPECT_NEAR(row.height, r.height, 0.01) << row.type;
        // Centred on the drawn rectangle.
        EXPECT_NEAR(2298.0, r.x + r.width / 2, 0.01) << row.type;
        EXPECT_NEAR(2000.0, r.y + r.height / 2, 0.01) << row.type;
    }
    // Through a screen area half the slide's size: the margin is 298 points
    // and the result is in slide units.
    c.SetSlideViewArea(PzRect{0, 0, 2880, 2160});
    const PzRect half = c.calcShapeAspectRect(3, PzRect{100, 100, 1000, 1000});
    EXPECT_NEAR(2 * 702.0, half.width, 0.01);
    EXPECT_NEAR(2 * (600 - 351.0), half.x, 0.01);
}

TEST(PrezmoEdits, AddCommonShapeFillsAndTexts)
{
    Loaded loaded;
    Ctl& c = *loaded.controller;
    const CsColour orange(0xFF8000), none;
    const struct
    {
        int type;
        const CsColour* colour;
        ObjectOrNothing<bool> fillOn;
        uint32_t rgb; // of the primary fill colour when it is RGB
        int32_t anchor;
        std::string text;
    } rows[] = {
        {1, &orange, ObjectOrNothing<bool>(true), 0xFF8000, 1, ""},
        {5, &none, ObjectOrNothing<bool>(false), 0, 1, ""},
        {3, nullptr, ObjectOrNothing<bool>(), 0, 1, ""},
        {202, &orange, ObjectOrNothing<bool>(false), 0, 0, "Text"}, // the text box keeps its fill off
    };
    int steps = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.type);
        const CommonShapeInfo info(row.type, row.type == CommonShapeInfo::kTextBoxType);
        const uint32_t before = loaded.slide(0).NumChildren();
        ASSERT_TRUE(c.addCommonShape(info, PzRect{1000, 1000, 2596, 2000}, row.colour));
        ++steps;
        EXPECT_FALSE(loaded.dom().GetUndoManager().mergeAllowed());
        c.UpdateUiState();
        ASSERT_EQ(before + 1, loaded.slide(0).NumChildren());
        EXPECT_EQ(int(before), c.GetSelectedShapeIndex());
        PZEngine::PZ_Object& shape = *loaded.slide(0).GetChild(before);
        const EshShape& record = *PZEngine::AutoShape::queryForType(shape)->getShape();
        EXPECT_EQ(row.type, record.getShapeProperties().getShapeType());
        const PzRect expected = c.calcShapeAspectRect(row.type, PzRect{1000, 1000, 2596, 2000});
        PZEngine::Visible& visible = *PZEngine::Visible::queryForCapability(shape);
        EXPECT_NEAR(expected.width, visible.GetSize()[0], 1.0);
        EXPECT_NEAR(expected.height, visible.GetSize()[1], 1.0);
        EXPECT_NEAR(expected.x + expected.width / 2, visible.GetCenter()[0], 1.0);

        PZEngine::Fillable& fill = *PZEngine::Fillable::queryForCapability(shape);
        const ObjectOrNothing<bool> on = fill.GetFillOn();
        EXPECT_EQ(row.fillOn.hasValue(), on.hasValue());
        if (row.fillOn.hasValue() && on.hasValue())
        {
            EXPECT_EQ(*row.fillOn.get(), *on.get());
        }
        if (row.rgb)
        {
            const ObjectOrNothing<EshColor> primary = fill.GetPrimaryFillColor();
            ASSERT_TRUE(primary.hasValue());
            const EshColor& colour = *primary.get();
            EXPECT_EQ(0xFF8000u, (uint32_t(colour.getRed()) << 16) | (uint32_t(colour.getGreen()) << 8) |
                                     colour.getBlue());
        }
        PZEngine::StyledTextable& text = *PZEngine::StyledTextable::queryForCapability(shape);
        const ObjectOrNothing<EshTextAnchorEnums> anchor = text.GetTextAnchor();
        ASSERT_TRUE(anchor.hasValue());
        EXPECT_EQ(row.anchor, *anchor.get());
        const std::string all = loaded.texts(0);
        EXPECT_EQ(row.text, all.substr(all.rfind('|') + 1));
        std::unique_ptr<PZEngine::ZV_PPT_RichText> rich(
            PZEngine::ZV_PPT_RichText::GetRichText(loaded.presentation(), loaded.slide(0), shape));
        PptCharProperty characters;
        ASSERT_TRUE(rich->GetCharProps(characters, 0));
        EXPECT_TRUE(characters.m_attributeMask & PptCharProperty::SizeDefined);
        EXPECT_EQ(24, characters.m_size);
        EXPECT_FALSE(characters.m_style & (PptCharProperty::Bold | PptCharProperty::Italic));
    }
    EXPECT_EQ(size_t(steps), loaded.dom().GetUndoManager().undoCount());
    // Each undo selects the shape selected before its step, redo the new one.
    ASSERT_TRUE(c.Undo());
    c.UpdateUiState();
    EXPECT_EQ(5, c.GetSelectedShapeIndex());
    ASSERT_TRUE(c.Redo());
    c.UpdateUiState();
    EXPECT_EQ(6, c.GetSelectedShapeIndex());
    // Undone one by one, the slide is as LibreOffice saved it.
    for (int i = 0; i < steps; ++i)
        ASSERT_TRUE(c.Undo());
    c.UpdateUiState();
    EXPECT_EQ("One|Box text|", loaded.texts(0));
    EXPECT_EQ(-1, c.GetSelectedShapeIndex());
    // No slide selected: nothing.
    c.SetSelectedSlideIndex(-1, false);
    EXPECT_FALSE(c.addCommonShape(CommonShapeInfo(1, false), PzRect{0, 0, 1000, 1000}, nullptr));
}

TEST(PrezmoEdits, PicturesFitFortyPercentOfTheSlide)
{
    Loaded loaded;
    Ctl& c = *loaded.controller;
    const struct
    {
        int width, height;
        float boxW, boxH;
        int storedW, storedH; // the picture kept smaller when larger than its box
    } rows[] = {
        {100, 100, 1728, 1728, 100, 100},
        {200, 50, 2304, 576, 200, 50},
        {50, 200, 432, 1728, 50, 200},
        {2400, 1800, 2304, 1728, 2304, 1728},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.width);
        const std::shared_ptr<const pf::Image> image = blankImage(row.width, row.height);
        const PzSize box = c.getBoxSizeForImage(*image);
        EXPECT_FLOAT_EQ(row.boxW, box.width);
        EXPECT_FLOAT_EQ(row.boxH, box.height);
        const uint32_t index = loaded.slide(0).NumChildren();
        ASSERT_TRUE(c.addImageInPoint(image, PzPoint{3000, 2000}));
        c.UpdateUiState();
        EXPECT_EQ(int(index), c.GetSelectedShapeIndex());
        PZEngine::PZ_Object& picture = *loaded.slide(0).GetChild(index);
        const PZEngine::Visible& visible = *PZEngine::Visible::queryForCapability(picture);
        EXPECT_NEAR(row.boxW, visible.GetSize()[0], 1.0);
        EXPECT_NEAR(row.boxH, visible.GetSize()[1], 1.0);
        EXPECT_NEAR(3000, visible.GetCenter()[0], 1.0);
        EXPECT_NEAR(2000, visible.GetCenter()[1], 1.0);
        // The picture the shape shows: PNG bytes of the stored size.
        const uint32_t id = PZEngine::AutoShape::queryForType(picture)->getShape()->getImageData().getBlip();
        Smart_ptr<PZEngine::PZ_ImageBase> stored = loaded.presentation().GetImageList().GetImage(id);
        ASSERT_TRUE(stored);
        EXPECT_EQ(EshBlipType_png, stored->getBlipType());
        Smart_ptr<PZEngine::PZ_Image> bytes = stored->getImage();
        int w = 0, h = 0;
        ASSERT_TRUE(pg::Image::peekSize(bytes->getBuffer(), bytes->getSize(), w, h));
        EXPECT_EQ(row.storedW, w);
        EXPECT_EQ(row.storedH, h);
    }
    // Undo takes the picture and its stored bytes away and selects the
    // picture before it; redo brings both back.
    const uint32_t last = loaded.presentation().GetImageList().GetLastID();
    ASSERT_TRUE(c.Undo());
    c.UpdateUiState();
    EXPECT_FALSE(loaded.presentation().GetImageList().GetImage(last));
    EXPECT_EQ(5, c.GetSelectedShapeIndex());
    ASSERT_TRUE(c.Redo());
    c.UpdateUiState();
    EXPECT_EQ(6, c.GetSelectedShapeIndex());
    EXPECT_TRUE(loaded.presentation().GetImageList().GetImage(last));
    EXPECT_FALSE(c.addImage(nullptr, PzRect{0, 0, 10, 10}));
}

TEST(PrezmoEdits, UndoKeepsFifteenSteps)
{
    Loaded loaded;
    Ctl& c = *loaded.controller;
    EXPECT_FALSE(c.Undo());
    EXPECT_FALSE(c.Redo());
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(c.InsertSlide());
    EXPECT_EQ(19, c.GetSlidesCount());
    EXPECT_EQ(16, loaded.receiver.stored);
    int undone = 0;
    while (c.Undo())
        ++undone;
    EXPECT_EQ(15, undone);
    EXPECT_EQ(4, c.GetSlidesCount());
    EXPECT_FALSE(c.CanUndo());
    EXPECT_TRUE(c.CanRedo());
    int redone = 0;
    while (c.Redo())
        ++redone;
    EXPECT_EQ(15, redone);
    EXPECT_EQ(19, c.GetSlidesCount());
    // The observer's end: the receiver's stack is reset with the model.
    loaded.controller.reset();
    loaded.document.reset();
    EXPECT_EQ(1, loaded.receiver.resets);
}

// Two moves of one shape merge into one step: undone at once, back to the
// selection from before the first.
TEST(PrezmoEdits, TwoMovesMergeIntoOneStep)
{
    Loaded loaded;
    Ctl& c = *loaded.controller;
    ASSERT_TRUE(c.SelectObjectByShapeInd(2, false));
    PZEngine::Movable& box = *PZEngine::Movable::queryForCapability(*loaded.slide(0).GetChild(1));
    const CsPoint<int32_t> start = box.GetCenter();
    const ViewedUiState first(c);
    c.doCommand(PZEngine::createMoveCommand(box, CsPoint<int32_t>(1000, 1000)), first, ViewedUiState(c, 0, 1));
    c.UpdateUiState();
    EXPECT_EQ(1, c.GetSelectedShapeIndex());
    EXPECT_TRUE(loaded.dom().GetUndoManager().mergeAllowed());
    c.doCommand(PZEngine::createMoveCommand(box, CsPoint<int32_t>(2000, 1500)), ViewedUiState(c),
                ViewedUiState(c, 0, 1));
    EXPECT_EQ(1u, loaded.dom().GetUndoManager().undoCount());
    EXPECT_EQ(1, loaded.receiver.stored);
    ASSERT_TRUE(c.Undo());
    c.UpdateUiState();
    EXPECT_EQ(start[0], box.GetCenter()[0]);
    EXPECT_EQ(start[1], box.GetCenter()[1]);
    EXPECT_EQ(2, c.GetSelectedShapeIndex());
    EXPECT_FALSE(c.CanUndo());
    ASSERT_TRUE(c.Redo());
    c.UpdateUiState();
    EXPECT_EQ(2000, box.GetCenter()[0]);
    EXPECT_EQ(1, c.GetSelectedShapeIndex());
    // After a redo nothing merges into the redone step.
    c.doCommand(PZEngine::createMoveCommand(box, CsPoint<int32_t>(2500, 1500)), ViewedUiState(c),
                ViewedUiState(c, 0, 1));
    EXPECT_EQ(2u, loaded.dom().GetUndoManager().undoCount());
}

// An edit on another thread: every notification and undo step reaches the
// main thread, the edit waiting for it.
TEST(PrezmoEdits, EditsOffTheMainThreadNotifyOnIt)
{
    Loaded loaded;
    Ctl& c = *loaded.controller;
    NotificationLog log;
    pf::Ref<pf::Thread> thread = pf::Thread::create([&c](pf::Thread&) {
        c.InsertSlide();
        c.UpdateUiState();
        c.Undo();
        c.UpdateUiState();
    });
    thread->start();
    while (!thread->isFinished())
        pf::RunLoop::main().runOnce(0.05);
    thread->join();
    pf::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(log.offMain);
    EXPECT_FALSE(loaded.receiver.offMain);
    EXPECT_EQ(1, loaded.receiver.stored);
    EXPECT_EQ(1, log.count("DocumentIsDirtyNotification:1"));
    EXPECT_EQ(2, log.count(ChangeShapeContentNotification));
    EXPECT_EQ(0, c.GetSelectedSlideIndex());
}

TEST(PrezmoEdits, EditsAreSavedAndReadBack)
{
    const std::string dir = zvtest::makeTempDir("prezmoedits");
    const std::string saved = dir + "/edited.ppt";
    {
        Loaded loaded;
        Ctl& c = *loaded.controller;
        ASSERT_TRUE(c.InsertSlide()); // after One
        c.UpdateUiState();
        ASSERT_TRUE(c.addCommonShape(CommonShapeInfo(1, false), PzRect{1000, 1000, 2596, 2000}, nullptr));
        ASSERT_TRUE(c.addImageInPoint(blankImage(100, 100), PzPoint{3000, 3000}));
        ASSERT_TRUE(c.ReorderSlides({c.GetSlideIdBySlideIndex(3)}, c.GetSlideIdBySlideIndex(0)));
        c.UpdateUiState();
        ASSERT_TRUE(c.DeleteSlide(c.GetSlideIdBySlideIndex(3)));
        std::vector<std::string> warnings;
        PptFilter::WarningList progress(warnings);
        std::u16string message;
        ASSERT_TRUE(loaded.document->SaveFile(saved, kControllerPpt, progress, &message,
                                              loaded.document->documentType()))
            << std::string(message.begin(), message.end());
    }
    Loaded back(saved);
    EXPECT_EQ("Three,One,Default Title", back.titles());
    EXPECT_EQ("One|Box text|", back.texts(1));
    EXPECT_EQ("Default Title|Default Body||-", back.texts(2));
    // The untouched slide as LibreOffice wrote it.
    Loaded source;
    EXPECT_EQ(source.texts(2), back.texts(0));
}

// Moves and resizes through the shape controller, as the screen and the
// prez-edit verb make them, on shapes of the file and on shapes inserted in
// the session: the saved file has each shape where it was left, with one
// client anchor.
TEST(PrezmoEdits, MovedAndResizedShapesAreSavedWhereTheyAre)
{
    enum Edit
    {
        Move,
        Resize,
        DragMove
    };
    enum Made
    {
        FromFile,
        Rectangle,
        TextBox,
        Picture
    };
    const struct
    {
        Made made;
        Edit edit;
    } rows[] = {{FromFile, Move},   {FromFile, Resize},   {FromFile, DragMove},  {Rectangle, Move},
                {Rectangle, Resize}, {Rectangle, DragMove}, {TextBox, Move},     {TextBox, Resize},
                {TextBox, DragMove}, {Picture, Move},     {Picture, Resize},    {Picture, DragMove}};
    const std::string dir = zvtest::makeTempDir("prezmomoved");
    int n = 0;
    for (const auto& row : rows)
    {
        static const char* const made[] = {"from the file", "rectangle", "text box", "picture"};
        static const char* const edits[] = {"move", "resize", "drag-move"};
        SCOPED_TRACE(std::string(made[row.made]) + ", " + edits[row.edit]);
        const std::string saved = dir + "/moved" + std::to_string(n++) + ".ppt";
        int index = 1; // the text box of the file
        PzPoint centre;
        PzSize size;
        {
            Loaded loaded;
            Ctl& c = *loaded.controller;
            if (row.made == Rectangle || row.made == TextBox)
                ASSERT_TRUE(c.addCommonShape(CommonShapeInfo(row.made == Rectangle ? 1 : 202, row.made == TextBox),
                                             PzRect{500, 500, 1500, 1000}, nullptr));
            else if (row.made == Picture)
                ASSERT_TRUE(c.addImageInPoint(blankImage(100, 100), PzPoint{1200, 1000}));
            if (row.made != FromFile)
                index = int(loaded.slide(0).NumChildren()) - 1;
            ASSERT_TRUE(c.SelectObjectByShapeInd(index, false));
            PrezmoShapeController& s = *c.GetSelectedShapeController();
            const PzPoint to{3000, 2000};
            switch (row.edit)
            {
            case Move: ASSERT_TRUE(s.SetCenter(to, true)); break;
            case DragMove:
            {
                const PzPoint from = s.GetCenter();
                for (float k : {1.0f / 3, 2.0f / 3})
                    ASSERT_TRUE(s.SetCenter(PzPoint{from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k}, false));
                ASSERT_TRUE(s.SetCenter(to, true));
                break;
            }
            case Resize:
            {
                const PzPoint at = s.GetCenter();
                s.StartResizing();
                s.RuntimeResize(at, PzSize{1200, 700});
                s.RuntimeResize(at, PzSize{1800, 900});
                ASSERT_TRUE(s.ApplyResizing());
                break;
            }
            }
            centre = s.GetCenter();
            size = s.GetSize();
            std::vector<std::string> warnings;
            PptFilter::WarningList progress(warnings);
            std::u16string message;
            ASSERT_TRUE(
                loaded.document->SaveFile(saved, kControllerPpt, progress, &message, loaded.document->documentType()));
        }
        Loaded back(saved);
        ASSERT_LT(uint32_t(index), back.slide(0).NumChildren());
        PZEngine::PZ_Object& shape = *back.slide(0).GetChild(uint32_t(index));
        uint32_t anchors = 0;
        for (uint32_t i = 0; i < shape.NumChildren(); ++i)
            anchors += shape.GetChild(i)->GetShapeType() == 0xF010;
        EXPECT_EQ(1u, anchors);
        ASSERT_TRUE(back.controller->SelectObjectByShapeInd(index, false));
        PrezmoShapeController& s = *back.controller->GetSelectedShapeController();
        EXPECT_EQ(centre.x, s.GetCenter().x);
        EXPECT_EQ(centre.y, s.GetCenter().y);
        EXPECT_EQ(size.width, s.GetSize().width);
        EXPECT_EQ(size.height, s.GetSize().height);
    }
}

// A new presentation (the screen's template) and a file of LibreOffice's,
// edited and saved: olefile reads the times the new one is created and
// saved with (the template states none), and it stays small, its thumbnail
// a few hundred bytes; the file keeps the summary it had (LibreOffice's, of
// zero times), as every save of a file does.
TEST(PrezmoEdits, SavedPresentationsAreDatedAndNewOnesSmall)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("prezmodated");
    const struct
    {
        const char* name;
        std::string path;
        bool created;   // a new presentation: dated now, else as the file was
        uintmax_t most; // bytes of the saved file
        int thumbnail;  // bytes of its thumbnail at most
    } rows[] = {{"new presentation", ZV_SOURCE_DIR "/apps/presentation/resources/PrezmoViewerRes/NewPresentation.ppt",
                 true, 32768, 1024},
                {"LibreOffice's file", kControllerPpt, false, 1 << 20, 1 << 20}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::string saved = dir + "/" + std::to_string(&row - rows) + ".ppt";
        {
            Loaded loaded(row.path);
            loaded.document->SetNewDocument(row.created);
            ASSERT_TRUE(loaded.controller->addCommonShape(CommonShapeInfo(1, false), PzRect{500, 500, 1500, 1000}, nullptr));
            std::vector<std::string> warnings;
            PptFilter::WarningList progress(warnings);
            std::u16string message;
            ASSERT_TRUE(loaded.document->SaveFile(saved, row.path, progress, &message, loaded.document->documentType()));
        }
        const std::string facts = saved + ".facts";
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                         "import calendar, sys, olefile\n"
                                         "o = olefile.OleFileIO(sys.argv[1])\n"
                                         "m = o.get_metadata()\n"
                                         "t = lambda d: calendar.timegm(d.utctimetuple()) if d and d.year > 1601 else 0\n"
                                         "p = o.getproperties('\\x05SummaryInformation')\n"
                                         "print(t(m.create_time), t(m.last_saved_time), len(p.get(17, b'')))\n",
                                         saved},
                                        facts))
            << zvtest::readFile(facts);
        long long created = 0, last = 0;
        int thumbnail = -1;
        std::istringstream(zvtest::readFile(facts)) >> created >> last >> thumbnail;
        const long long now = static_cast<long long>(std::time(nullptr));
        EXPECT_NEAR(double(row.created ? now : 0), double(created), 60.0) << zvtest::readFile(facts);
        EXPECT_NEAR(double(row.created ? now : 0), double(last), 60.0) << zvtest::readFile(facts);
        EXPECT_LE(thumbnail, row.thumbnail);
        EXPECT_LE(std::filesystem::file_size(saved), row.most);
    }
}

} // namespace prezmo_edits_test
