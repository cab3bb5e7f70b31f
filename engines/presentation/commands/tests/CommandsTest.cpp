// Editing commands run through the undo manager over factory.ppt and
// text.ppt: inverses, the same object back after undoing a removal, merges
// of drags and chained reorders, an insertion absorbing the following move,
// picture-store and text commands, slide moves, commands over a group and
// its members, and the shared value of a property over an object tree.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engines/presentation/commands/AmbiguityCollection.h"
#include "engines/presentation/commands/ObjectAndDescendant.h"
#include "engines/presentation/commands/PropertySetCommand.h"
#include "engines/presentation/commands/SetStyledTextCommand.h"
#include "engines/presentation/commands/StructureCommands.h"
#include "engines/presentation/model/PZ_ImageList.h"
#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/AppearanceCapabilities.h"
#include "engines/presentation/objects/AutoShape.h"
#include "engines/presentation/objects/GenericObject.h"
#include "engines/presentation/objects/GeometryCapabilities.h"
#include "engines/presentation/objects/TextCapabilities.h"
#include "engines/presentation/ppt/PptRoundTrip.h"
#include "engines/presentation/text/ZV_PPT_RichText.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/officeart/EshShape.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "foundation/base/CsException.h"

namespace commands_test {

using namespace ORX;
using namespace ORX::PZEngine;

typedef Smart_ptr<Command<CommandVisitor>> Ptr;

const std::string kData = ZV_SOURCE_DIR "/formats/powerpoint/tests/data/";

// A .ppt in the model, with an undo manager over it.
class Edited
{
public:
    explicit Edited(const std::string& name) : m_file(std::fopen((kData + name).c_str(), "rb"))
    {
        if (!m_file)
            throw std::runtime_error("cannot open " + name);
        m_trip.reset(new PptFilter::PptRoundTrip(m_file));
    }
    ~Edited()
    {
        m_trip.reset();
        std::fclose(m_file);
    }
    PZ_Presentation& presentation() { return m_trip->presentation(); }
    PZ_Slide& slide(uint32_t n) { return *presentation().Slide(n); }
    void run(const Ptr& command) { undo.doCommand(*command); }

    UndoManager<CommandVisitor> undo;

private:
    FILE* m_file;
    std::unique_ptr<PptFilter::PptRoundTrip> m_trip;
};

CsPoint<int32_t> point(int32_t x, int32_t y)
{
    CsPoint<int32_t> p;
    p[0] = x;
    p[1] = y;
    return p;
}

std::string textOf(PZ_Object& shape, PZ_Slide& slide, PZ_Presentation& presentation)
{
    CsString text;
    StyledTextable::queryForCapability(shape)->GetText(text, slide, presentation, static_cast<TTextMode>(0));
    std::string out;
    for (uint32_t i = 0; i < text.m_ulCount; ++i)
        out += static_cast<char>(text.m_pBuffer[i] < 0x80 ? text.m_pBuffer[i] : '?');
    return out;
}

TEST(Commands, ReorderIsItsOwnInverseAndChainedReordersMerge)
{
    Edited e("factory.ppt");
    PZ_Slide& slide = e.slide(0);
    ASSERT_LE(2u, slide.NumChildren());
    PZ_Object* first = slide.GetChild(0);
    PZ_Object* second = slide.GetChild(1);
    Ptr move = createReorderChildCommand(slide, 0, 1);
    Ptr inverse = move->execute();
    EXPECT_EQ(move.get(), inverse.get());
    EXPECT_EQ(second, slide.GetChild(0));
    inverse->execute();
    EXPECT_EQ(first, slide.GetChild(0));
    const ReorderChildCommand* back = commandOfKind<ReorderChildCommand, CommandVisitor>(*move);
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(0u, back->from());
    EXPECT_EQ(1u, back->to());

    // Through the undo manager: 0->1 then 1->0 chain (one step), 1->0
    // again does not (it starts where the last did not end); a move of
    // another container (the table's cells) does not merge either.
    e.run(createReorderChildCommand(slide, 0, 1));
    e.run(createReorderChildCommand(slide, 1, 0));
    EXPECT_EQ(1u, e.undo.undoCount());
    e.run(createReorderChildCommand(slide, 1, 0));
    EXPECT_EQ(2u, e.undo.undoCount());
    PZ_Object& table = *slide.GetChild(1);
    ASSERT_LE(3u, table.NumChildren());
    e.run(createReorderChildCommand(table, 1, 2));
    EXPECT_EQ(3u, e.undo.undoCount());
    while (e.undo.undo())
    {
    }
    EXPECT_EQ(first, slide.GetChild(0));
}

TEST(Commands, UndoingARemovalBringsBackTheSameObject)
{
    Edited e("factory.ppt");
    PZ_Slide& slide = e.slide(0);
    const uint32_t count = slide.NumChildren();
    PZ_Object* box = slide.GetChild(1);
    const CsPoint<int32_t> centre = Visible::queryForCapability(*box)->GetCenter();
    e.run(createRemoveChildCommand(slide, 1));
    EXPECT_EQ(count - 1, slide.NumChildren());
    e.undo.undo();
    ASSERT_EQ(count, slide.NumChildren());
    EXPECT_EQ(box, slide.GetChild(1));
    EXPECT_EQ(centre, Visible::queryForCapability(*slide.GetChild(1))->GetCenter());
    e.undo.redo();
    EXPECT_EQ(count - 1, slide.NumChildren());
}

// Drags of one shape undo in one step, back to where it started; drags of
// two shapes and fill changes are steps of their own; an insertion absorbs
// the move that follows it.
TEST(Commands, PropertyChangesMergeAsTheirKindsAllow)
{
    Edited e("factory.ppt");
    PZ_Slide& slide = e.slide(0);
    PZ_Object& box = *slide.GetChild(1);
    Movable& movable = *Movable::queryForCapability(box);
    const CsPoint<int32_t> start = movable.GetCenter();
    for (int i = 1; i <= 3; ++i)
        e.run(createMoveCommand(movable, point(start[0] + 100 * i, start[1])));
    EXPECT_EQ(1u, e.undo.undoCount());
    EXPECT_EQ(point(start[0] + 300, start[1]), movable.GetCenter());
    e.undo.undo();
    EXPECT_EQ(start, movable.GetCenter());
    e.undo.redo();
    EXPECT_EQ(point(start[0] + 300, start[1]), movable.GetCenter());

    e.run(createSizeCommand(*Resizable::queryForCapability(box), CsPoint<uint32_t>(2000, 1000)));
    e.run(createSizeCommand(*Resizable::queryForCapability(box), CsPoint<uint32_t>(2400, 1000)));
    EXPECT_EQ(2u, e.undo.undoCount());
    e.run(createRotateCommand(*Rotatable::queryForCapability(box), 30));
    e.run(createRotateCommand(*Rotatable::queryForCapability(box), 45));
    EXPECT_EQ(3u, e.undo.undoCount());
    EXPECT_DOUBLE_EQ(45, Visible::queryForCapability(box)->GetRotation());

    // Centres of two shapes are two steps.
    Movable& table = *Movable::queryForCapability(*slide.GetChild(0));
    e.run(createMoveCommand(table, table.GetCenter() + point(50, 0)));
    EXPECT_EQ(4u, e.undo.undoCount());
    e.undo.undo();
    EXPECT_EQ(3u, e.undo.undoCount());

    EshColor red;
    EshColor::rgb(255, 0, 0, red);
    e.run(createSetPrimaryFillColorCommand(box, ObjectOrNothing<EshColor>(red)));
    e.run(createSetPrimaryFillColorCommand(box, ObjectOrNothing<EshColor>(red)));
    EXPECT_EQ(5u, e.undo.undoCount());

    // The inserted copy of nothing: a removed shape put back as a new step,
    // then moved: one step; undoing it takes the shape out, redoing brings
    // it back at its new centre.
    Edited f("factory.ppt");
    PZ_Slide& other = f.slide(0);
    PZ_Object* taken = other.GiveUpChildOwnership(1);
    const uint32_t count = other.NumChildren();
    f.run(createInsertChildCommand(taken, other, 1));
    Movable& inserted = *Movable::queryForCapability(*other.GetChild(1));
    const CsPoint<int32_t> at = inserted.GetCenter();
    f.run(createMoveCommand(inserted, point(at[0] + 500, at[1] + 500)));
    EXPECT_EQ(1u, f.undo.undoCount());
    f.undo.undo();
    EXPECT_EQ(count, other.NumChildren());
    f.undo.redo();
    ASSERT_EQ(count + 1, other.NumChildren());
    EXPECT_EQ(point(at[0] + 500, at[1] + 500), Visible::queryForCapability(*other.GetChild(1))->GetCenter());
}

TEST(Commands, PictureStoreCommandsSwapTheirPicture)
{
    Edited e("factory.ppt");
    PZ_ImageList& store = e.presentation().GetImageList();
    const uint32_t unused = store.GetLastID() + 10;
    Ptr none = createSetImageCommand(e.presentation(), Smart_ptr<PZ_ImageBase>(), unused);
    Ptr inverse = none->execute();
    EXPECT_EQ(none.get(), inverse.get());
    EXPECT_FALSE(store.GetImage(unused));
    inverse->execute();
    EXPECT_FALSE(store.GetImage(unused));
}

// A text command executed twice leaves the shape's text as it was; through
// the undo manager the new text is undone and redone.
TEST(Commands, TextCommandsSwapTheText)
{
    Edited e("text.ppt");
    PZ_Slide& slide = e.slide(0);
    PZ_Object& shape = *slide.GetChild(0);
    const std::string before = textOf(shape, slide, e.presentation());
    std::unique_ptr<ZV_PPT_RichText> text(ZV_PPT_RichText::GetRichText(e.presentation(), slide, shape));
    CsString units;
    units.append("Replaced\rtext");
    text->ConvertFromString(units);
    text->CreateDefaultParaAndCharRuns();
    StyledTextable& target = *StyledTextable::queryForCapability(shape);
    Ptr command = createSetTextCommand(target, slide, e.presentation(), *text);
    EXPECT_NE(nullptr, (commandOfKind<SetStyledTextCommand, CommandVisitor>(*command)));
    Ptr inverse = command->execute();
    EXPECT_EQ("Replaced\rtext", textOf(shape, slide, e.presentation()));
    inverse->execute();
    EXPECT_EQ(before, textOf(shape, slide, e.presentation()));

    e.run(createSetTextCommand(target, slide, e.presentation(), *text));
    EXPECT_EQ("Replaced\rtext", textOf(shape, slide, e.presentation()));
    e.undo.undo();
    EXPECT_EQ(before, textOf(shape, slide, e.presentation()));
    e.undo.redo();
    EXPECT_EQ("Replaced\rtext", textOf(shape, slide, e.presentation()));
}

// A slide move: removal by ref id, then insertion, as one step; a ref id of
// no slide changes nothing.
TEST(Commands, SlidesMoveByRefIdAndBack)
{
    Edited e("text.ppt");
    PZ_Presentation& p = e.presentation();
    const uint32_t count = p.SlideCount();
    Smart_ptr<PZ_Slide> first = p.Slide(0);
    Smart_ptr<AggregateCommand<CommandVisitor>> move(new AggregateCommand<CommandVisitor>);
    move->add(createRemoveSlideCommandByRefId(p, first->GetPersistRef()));
    move->add(createInsertSlideCommand(first, p, 2));
    e.run(Ptr(move.get()));
    EXPECT_EQ(1u, e.undo.undoCount());
    EXPECT_EQ(first.get(), p.Slide(2).get());
    EXPECT_EQ(count, p.SlideCount());
    e.undo.undo();
    EXPECT_EQ(first.get(), p.Slide(0).get());

    Ptr missing = createRemoveSlideCommandByRefId(p, 0xFFFFFF);
    try
    {
        e.run(missing);
        FAIL() << "a ref id of no slide was accepted";
    }
    catch (const CsException& error)
    {
        EXPECT_EQ(1005, error.m_code);
    }
    EXPECT_EQ(count, p.SlideCount());
    EXPECT_EQ(1u, e.undo.redoCount() + e.undo.undoCount());
}

// Fill over factory.ppt's table: the cells first, the group (when it has
// the capability) last; the anchors of the cells as one shared value.
TEST(Commands, ObjectAndDescendantCommandsAndValues)
{
    Edited e("factory.ppt");
    PZ_Object& table = *e.slide(0).GetChild(0);
    ASSERT_LT(0u, table.NumChildren());
    EshColor blue;
    EshColor::rgb(0, 0, 255, blue);
    Ptr fill = createSetPrimaryFillColorCommand(table, ObjectOrNothing<EshColor>(blue));
    ASSERT_TRUE(fill);
    e.run(fill);
    std::vector<PZ_Object*> filled;
    for (uint32_t i = 0; i < table.NumChildren(); ++i)
        for (uint32_t j = 0; j <= table.GetChild(i)->NumChildren(); ++j)
        {
            PZ_Object& o = j == 0 ? *table.GetChild(i) : *table.GetChild(i)->GetChild(j - 1);
            if (Fillable* f = Fillable::queryForCapability(o))
            {
                ASSERT_TRUE(f->GetPrimaryFillColor().hasValue());
                EXPECT_TRUE(*f->GetPrimaryFillColor().get() == blue);
                filled.push_back(&o);
            }
        }
    EXPECT_LE(4u, filled.size());
    e.undo.undo();
    for (PZ_Object* o : filled)
    {
        const ObjectOrNothing<EshColor> colour = Fillable::queryForCapability(*o)->GetPrimaryFillColor();
        EXPECT_FALSE(colour.hasValue() && *colour.get() == blue);
    }

    // Anchors: set on everything, then one cell differs.
    Ptr anchor = createTextAnchorCommand(table, ObjectOrNothing<EshTextAnchorEnums>(1));
    ASSERT_TRUE(anchor);
    e.run(anchor);
    AmbiguityCollection<ObjectOrNothing<EshTextAnchorEnums>> all = getObjectAndDescendantTextAnchor(table);
    ASSERT_TRUE(all.isUnambiguous());
    EXPECT_EQ(1, *all.value().get());
    EXPECT_TRUE(getFlattenedTextAnchor(table, e.slide(0), e.presentation()).isUnambiguous());
    e.run(createTextAnchorCommand(*filled.back(), ObjectOrNothing<EshTextAnchorEnums>(2)));
    EXPECT_TRUE(getObjectAndDescendantTextAnchor(table).isAmbiguous());
}

// Objects without the property anywhere below them give no command; a
// text's shape alone gives its own command, not an aggregate.
TEST(Commands, NoCommandWithoutTheProperty)
{
    Edited e("text.ppt");
    PZ_Slide& slide = e.slide(0);
    int without = 0;
    for (uint32_t i = 0; i < slide.NumChildren(); ++i)
    {
        PZ_Object& object = *slide.GetChild(i);
        const Ptr fill = createSetFillOnCommand(object, ObjectOrNothing<bool>(true));
        bool any = Fillable::queryForCapability(object) != nullptr;
        for (uint32_t c = 0; c < object.NumChildren(); ++c)
            any = any || Fillable::queryForCapability(*object.GetChild(c)) != nullptr;
        EXPECT_EQ(any, static_cast<bool>(fill)) << i;
        if (!any)
        {
            ++without;
            continue;
        }
        if (object.NumChildren() == 0)
        {
            EXPECT_EQ(nullptr, dynamic_cast<AggregateCommand<CommandVisitor>*>(fill.get())) << i;
        }
    }
    EXPECT_LE(1, without); // the comment
}

// A record object that reports its own destruction.
class WatchedObject : public GenericObject
{
public:
    explicit WatchedObject(bool& gone) : GenericObject(*new EshRectAtom(EshRectAtom::ClientAnchorType, 0)), m_gone(gone)
    {
    }
    ~WatchedObject() override { m_gone = true; }

private:
    bool& m_gone;
};

// A removal's inverse holds the removed child until it runs: dropped
// unexecuted it deletes the child; executed, the container keeps it.
TEST(Commands, AnUnexecutedInsertionDeletesItsChild)
{
    // Declared before the document: the kept child is destroyed with it and
    // sets its flag then.
    bool gone = false;
    bool kept = false;
    Edited e("factory.ppt");
    PZ_Slide& slide = e.slide(0);
    const uint32_t count = slide.NumChildren();
    slide.InsertChild(*new WatchedObject(gone), count);
    Ptr removal = createRemoveChildCommand(slide, count);
    Ptr insertion = removal->execute();
    EXPECT_EQ(count, slide.NumChildren());
    EXPECT_FALSE(gone);
    insertion = Ptr();
    removal = Ptr();
    EXPECT_TRUE(gone);

    slide.InsertChild(*new WatchedObject(kept), count);
    Ptr again = createRemoveChildCommand(slide, count)->execute();
    again->execute();
    again = Ptr();
    EXPECT_FALSE(kept);
    ASSERT_EQ(count + 1, slide.NumChildren());
    EXPECT_NE(nullptr, dynamic_cast<WatchedObject*>(slide.GetChild(count)));
}

// A text command that records the slide number each rich text it sets
// carries, over a target whose text holds one slide-number field.
class NumberedTextCommand : public RichTextSetCommand
{
public:
    NumberedTextCommand(PZ_Slide& slide, const PZ_Presentation& presentation, const PZ_RichText& text,
                        std::vector<int>& numbers)
        : RichTextSetCommand(slide, presentation, text), m_numbers(numbers)
    {
    }
    void Get(PZ_RichText& text) const override
    {
        text.Insert("Page *");
        text.InsertSlideNumberFields(std::vector<int>(1, 5), 0, 0);
    }
    void Set(const PZ_RichText& text) override
    {
        std::vector<int> positions;
        std::vector<UrlInfoT> links;
        text.GetFields(positions, links);
        EXPECT_EQ(1u, positions.size());
        m_numbers.push_back(dynamic_cast<const ZV_PPT_RichText&>(text).GetSlideNumber());
    }
    void accept(CommandVisitor& visitor) const override { visitor.visit(*this); }

private:
    std::vector<int>& m_numbers;
};

// Each execution rebuilds its text with the number the slide has then.
TEST(Commands, SlideNumberFieldsShowTheSlidesNumberAtEachRun)
{
    Edited e("text.ppt");
    PZ_Presentation& p = e.presentation();
    ASSERT_LE(3u, p.SlideCount());
    Smart_ptr<PZ_Slide> slide = p.Slide(0);
    ZV_PPT_RichText text;
    text.Insert("No *");
    text.InsertSlideNumberFields(std::vector<int>(1, 3), 7, 0);
    std::vector<int> numbers;
    Ptr command(new NumberedTextCommand(*slide, p, text, numbers));
    command->execute();
    p.DeleteSlide(0);
    p.InsertSlide(slide, 2);
    command->execute();
    command->execute();
    EXPECT_EQ((std::vector<int>{1, 3, 3}), numbers);
}

// A shape whose own anchor is unset takes the anchor of the master shape it
// comes from (by its master id) in the flattened query, and keeps "nothing"
// in the plain one. LibreOffice writes no master ids: the test links the
// slide's title to the master's first text shape.
TEST(Commands, FlattenedAnchorComesFromTheMasterShape)
{
    Edited e("text.ppt");
    PZ_Presentation& p = e.presentation();
    PZ_Slide& slide = e.slide(0);
    const PptSlideAtom* atom = dynamic_cast<const PptSlideAtom*>(slide.GetSlideAtom());
    ASSERT_NE(nullptr, atom);
    Smart_ptr<PZ_MasterSlide> master = p.FindMasterSlide(static_cast<uint32_t>(atom->m_masterId));
    ASSERT_TRUE(master);
    StyledTextable* from = nullptr;
    uint32_t id = 0;
    for (uint32_t m = 0; m < master->NumChildren() && !from; ++m)
    {
        PZ_Object& candidate = *master->GetChild(m);
        const AutoShape* shape = AutoShape::queryForType(candidate);
        from = shape ? StyledTextable::queryForCapability(candidate) : nullptr;
        id = shape ? shape->GetID() : 0;
    }
    ASSERT_NE(nullptr, from);
    PZ_Object& title = *slide.GetChild(0);
    StyledTextable* text = StyledTextable::queryForCapability(title);
    EshShape* record = dynamic_cast<EshShape*>(title.getEshObject());
    ASSERT_TRUE(text && record);
    record->getShapeProperties().setMasterId(static_cast<int32_t>(id));
    ASSERT_NE(nullptr, master->GetMasterShape(title));

    from->SetTextAnchor(ObjectOrNothing<EshTextAnchorEnums>(2));
    text->SetTextAnchor(ObjectOrNothing<EshTextAnchorEnums>());
    const AmbiguityCollection<ObjectOrNothing<EshTextAnchorEnums>> plain = getObjectAndDescendantTextAnchor(title);
    ASSERT_TRUE(plain.isUnambiguous());
    EXPECT_FALSE(plain.value().hasValue());
    const AmbiguityCollection<ObjectOrNothing<EshTextAnchorEnums>> flat = getFlattenedTextAnchor(title, slide, p);
    ASSERT_TRUE(flat.isUnambiguous() && flat.value().hasValue());
    EXPECT_EQ(2, *flat.value().get());
    // The shape's own anchor wins over the master's.
    text->SetTextAnchor(ObjectOrNothing<EshTextAnchorEnums>(1));
    EXPECT_EQ(1, *getFlattenedTextAnchor(title, slide, p).value().get());
}

TEST(Commands, AmbiguityCollectionStates)
{
    typedef AmbiguityCollection<ObjectOrNothing<int>> Values;
    Values v;
    EXPECT_TRUE(v.isEmpty());
    v.collect(ObjectOrNothing<int>());
    ASSERT_TRUE(v.isUnambiguous()); // "nothing" is a value
    EXPECT_FALSE(v.value().hasValue());
    v.collect(ObjectOrNothing<int>());
    EXPECT_TRUE(v.isUnambiguous());
    v.collect(ObjectOrNothing<int>(3));
    EXPECT_TRUE(v.isAmbiguous());
    v.collect(ObjectOrNothing<int>());
    EXPECT_TRUE(v.isAmbiguous());

    Values three, other;
    three.collect(ObjectOrNothing<int>(3));
    other.collectInternal(three);
    ASSERT_TRUE(other.isUnambiguous());
    EXPECT_EQ(3, *other.value().get());
    other.collectInternal(Values());
    EXPECT_TRUE(other.isUnambiguous());
    other.collectInternal(v);
    EXPECT_TRUE(other.isAmbiguous());
}

} // namespace commands_test
