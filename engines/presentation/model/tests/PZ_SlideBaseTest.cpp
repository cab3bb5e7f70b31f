/*
 * Checks what slides, masters and notes pages share: reserving shape ids, writing child headers,
 * finding objects by id, and the lists of children and records with their index checks. Ownership
 * runs through most of it, since a page takes over raw pointers and deletes them, except for
 * objects also held from outside. Objects that log their own deletion make that visible, including
 * the order in which a page takes itself apart.
 */
#include "engines/presentation/model/PZ_SlideBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Notes.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/AutoShape.h"
#include "engines/presentation/objects/Comment.h"
#include "engines/presentation/objects/ContainingObject.h"
#include "engines/presentation/objects/FileProxy.h"
#include "engines/presentation/objects/GenericObject.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshDg.h"
#include "formats/officeart/EshIterator.h"
#include "formats/officeart/EshPatriarch.h"
#include "formats/officeart/EshShape.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptTxStyleAtoms.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace pz_slide_base_test {

using namespace ORX::PZEngine;
using ORX::Smart_ptr;

namespace {

// Returns a shape record that the object built on it takes over.
EshShape* shapeWithId(uint32_t spid)
{
    EshShape* shape = new EshShape;
    shape->getContentPropertiesReference().setShapeID(spid);
    return shape;
}

// A record object that notes its deletion.
class Noted : public GenericObject
{
public:
    // The log is written from the destructor, so it must outlive each object that points to it.
    Noted(std::string name, std::vector<std::string>* log) : GenericObject(*new PptCString), m_name(name), m_log(log) {}
    ~Noted() override { m_log->push_back(m_name); }
    std::string m_name;
    std::vector<std::string>* m_log;
};

} // namespace

TEST(PZ_SlideBaseTest, ShapeIdsAndChildHeaders)
{
    Smart_ptr<PZ_SlideBase> slide(PZ_Slide::NewL());
    // Both calls need the drawing record, which a new slide does not have yet.
    EXPECT_EQ(23553, codeOf([&] { slide->reserveShapeId(); }));
    EXPECT_EQ(23553, codeOf([&] { slide->SetChildrenHeaders(); }));

    EshDg* dg = new EshDg;
    dg->setLastShapeId(3074);
    slide->SetEshDg(dg);
    // The reserved id is one above the last and is written back to the record, so the next call
    // cannot give it again.
    EXPECT_EQ(3075u, slide->reserveShapeId());
    EXPECT_EQ(3075u, dg->getLastShapeId());
    dg->setLastShapeId(0xFFFFFFFFu);
    // At the highest value one more would wrap to 0; the call fails and leaves the record as it
    // was.
    EXPECT_EQ(1004, codeOf([&] { slide->reserveShapeId(); }));
    EXPECT_EQ(0xFFFFFFFFu, dg->getLastShapeId());

    slide->SetGroupContainer(new EshContainer(0xF003));
    slide->SetTopGroup(new EshPatriarch);
    slide->AppendChild(*new ClosedAutoShape(*shapeWithId(3073)));
    // A comment has no shape record, so it must not show up among the headers.
    slide->AppendChild(*new Comment(*new PptCommentContainer));
    slide->AppendChild(*new Picture(*shapeWithId(3074)));
    slide->GetGroupContainer()->addChild(EshHeader()); // stale headers go
    slide->SetChildrenHeaders();
    const EshContainer& group = *slide->GetGroupContainer();
    // The top group comes first and then the two shapes, in drawing order. The shape count of 3
    // includes the top group.
    ASSERT_EQ(3u, group.getNumChildren());
    EXPECT_EQ(EshPatriarch().getType(), group.getChildType(0));
    EXPECT_EQ(EshShape::Type, group.getChildType(1));
    EXPECT_EQ(EshShape::Type, group.getChildType(2));
    EXPECT_EQ(3u, dg->getShapeCount());
}

TEST(PZ_SlideBaseTest, ObjectsByIdAndMasterShapes)
{
    Smart_ptr<PZ_MasterSlide> master(PZ_MasterSlide::NewL());
    PptContainer* groupRecord = new PptContainer(0xF003);
    groupRecord->setId(9);
    // Objects without an id come first, whatever id is asked for.
    master->AppendChild(*new Comment(*new PptCommentContainer));
    master->AppendChild(*new GenericObject(*new PptCString));
    master->AppendChild(*new FileProxy(new NullEshIterator<EshObject>));
    // Shares its id 2049 with the text box appended last, so the search has two candidates.
    PZ_Object* shape = new ClosedAutoShape(*shapeWithId(2049));
    master->AppendChild(*shape);
    PZ_Object* group = new Group(*groupRecord);
    master->AppendChild(*group);
    PZ_Object* twin = new Textbox(*shapeWithId(2049));
    master->AppendChild(*twin);

    EXPECT_EQ(shape, master->GetObjectById(2049)); // the first in drawing order
    EXPECT_EQ(group, master->GetObjectById(9));
    // Objects without an id must not match, neither for 0 nor for any other number that no object
    // has.
    for (uint32_t id : {0u, 1u, 0xFFFFFFFFu, 12000u})
        EXPECT_EQ(nullptr, master->GetObjectById(id)) << id;

    Picture picture(*shapeWithId(5));
    // The picture names no master shape yet. Later 2049 leads to the shape, and 77 to nothing
    // because no object has it; the comment has no shape in which to name one.
    EXPECT_EQ(nullptr, master->GetMasterShape(picture));
    picture.getShape()->getShapeProperties().setMasterId(2049);
    EXPECT_EQ(shape, master->GetMasterShape(picture));
    picture.getShape()->getShapeProperties().setMasterId(77);
    EXPECT_EQ(nullptr, master->GetMasterShape(picture));
    Comment comment(*new PptCommentContainer);
    EXPECT_EQ(nullptr, master->GetMasterShape(comment));
    // A master is a slide of its own class.
    Smart_ptr<PZ_Slide> asSlide(master);
    EXPECT_NE(nullptr, dynamic_cast<PZ_MasterSlide*>(asSlide.get()));
}

TEST(PZ_SlideBaseTest, ListsCheckTheirIndexesAndKeepHeldObjects)
{
    Smart_ptr<PZ_SlideBase> slide(new PZ_Notes);
    std::vector<std::string> log;
    // A reference from outside the page, which must keep the object alive when the page goes.
    Smart_ptr<PZ_Object> held(new Noted("held", &log));
    slide->AppendChild(*new Noted("a", &log));
    slide->AppendChild(*held);
    slide->AppendChild(*new Noted("c", &log));

    // Moving a child keeps it.
    PZ_Object* moved = slide->GiveUpChildOwnership(0);
    slide->InsertChild(*moved, 2);
    EXPECT_EQ(moved, slide->GetChild(2u));
    EXPECT_TRUE(log.empty());

    EXPECT_EQ(1005, codeOf([&] { slide->GetChild(3u); }));
    EXPECT_EQ(1005, codeOf([&] { slide->DeleteChild(3u); }));
    EXPECT_EQ(1005, codeOf([&] { slide->GiveUpChildOwnership(3u); }));
    // The failing insertion must not take it over, because a local object would then be deleted
    // twice.
    Noted loose("loose", &log);
    // There are three children, so 3 would still append and 4 is the first position out of range.
    EXPECT_EQ(1005, codeOf([&] { slide->InsertChild(loose, 4u); }));
    // The index is valid here, so the code is 1004 and not 1005: an object in the list twice would
    // be deleted twice.
    EXPECT_EQ(1004, codeOf([&] { slide->InsertChild(*held, 0u); })); // already a child
    EXPECT_EQ(1005, codeOf([&] { slide->GetSlideObject(0u); }));
    EXPECT_EQ(1005, codeOf([&] { slide->GetColorScheme(0u); }));
    EXPECT_EQ(1005, codeOf([&] { slide->GetTxStyle(0u); }));

    slide->AppendColorScheme(new PptColorSchemeAtom);
    slide->AppendTxStyle(new PptTxMasterStyleAtom);
    slide->AppendSlideObject(new Noted("object", &log));
    EXPECT_EQ(1u, slide->GetColorSchemeCount());
    EXPECT_EQ(1u, slide->GetTxStyleCount());
    EXPECT_EQ("object", static_cast<const Noted*>(slide->GetSlideObject(0u))->m_name);
    slide->SetBackground(new Noted("background", &log));
    slide->SetBackground(new Noted("background2", &log)); // the former one goes
    EXPECT_EQ((std::vector<std::string>{"background"}), log);
    slide->SetSlideAtom(new PptSlideAtom);
    slide->SetSlideAtom(new PptSlideAtom); // the former one is deleted (leak check)
    slide->SetPersistAtom(new PptSlidePersistAtom); // the notes page owns it

    // Records first, then the children in drawing order, then the other
    // objects; the object held outside lives on.
    log.clear();
    // This is the only reference to the page, so the page is deleted here and not at the end of
    // the test.
    slide.release();
    EXPECT_EQ((std::vector<std::string>{"background2", "c", "a", "object"}), log);
    EXPECT_EQ("held", static_cast<Noted*>(held.get())->m_name);
    // The page also has to give up its claim, or the object would still count as owned by a page
    // that is gone.
    EXPECT_FALSE(held->hasOwner());
}

TEST(PZ_SlideBaseTest, SlidesLeaveTheirPersistRecordToTheList)
{
    // A local record, so the slide must not delete it; unlike a notes page, a slide only points to
    // its persist record.
    PptSlidePersistAtom inList;
    {
        Smart_ptr<PZ_Slide> slide(PZ_Slide::NewL());
        slide->SetPersistAtom(&inList);
        slide->SetSlideId(256);
        slide->SetPersistRef(3);
    }
    // Written after the slide is gone, so a memory checker would report a record that had been
    // deleted with it.
    inList.m_slideId = 257; // still there
    EXPECT_EQ(257u, inList.m_slideId);
}

}  // namespace pz_slide_base_test
