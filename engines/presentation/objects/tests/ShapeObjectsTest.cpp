/*
 * Checks the slide objects built round OfficeArt records: their ids, rotation, size, center and
 * the record they answer for. Each test makes its records by hand, mostly with the helpers of
 * ObjectTestSupport, wraps them in an object and compares what the object reports. Groups and
 * tables are measured by the anchor under child 0, cells by the bounds of their own shape, and a
 * FileProxy by the place its iterator has reached. Failures are compared as numbers through
 * codeOf, where 0 stands for a call that threw nothing.
 */
#include "engines/presentation/objects/AutoShape.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engines/presentation/objects/Cell.h"
#include "engines/presentation/objects/ContainingObject.h"
#include "engines/presentation/objects/FileProxy.h"
#include "engines/presentation/objects/VoiceNote.h"
#include "engines/presentation/objects/tests/ObjectTestSupport.h"
#include "formats/officeart/EshIterator.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptEshClientRecords.h"
#include "formats/powerpoint/PptEshShape.h"
#include "formats/powerpoint/PptExternalAtoms.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace shape_objects_test {

using namespace ORX::PZEngine;
using namespace ObjectTestSupport;

namespace {

typedef CsRect<int32_t> Rect;

GenericObject* exObjRef(int32_t id)
{
    PptExObjRefAtom* atom = new PptExObjRefAtom;
    atom->m_objectId = id;
    return new GenericObject(*atom);
}

// A walk over records it does not own.
class ListIterator : public EshIterator<EshObject>
{
public:
    // The vector holds plain pointers that are never deleted here, so a test can pass the
    // addresses of records on its stack, which must outlive the iterator.
    explicit ListIterator(std::vector<EshObject*> records) : m_records(std::move(records)) {}
    EshIterator<EshObject>* getChildrenIterator() const override { return nullptr; }
    // Past the last record this gives null instead of indexing beyond the vector.
    EshObject* getObject() const override { return isAtEnd() ? nullptr : m_records[m_at]; }
    void advance() override { ++m_at; }
    bool isAtEnd() const override { return m_at >= m_records.size(); }

private:
    std::vector<EshObject*> m_records;
    size_t m_at = 0;
};

// A group container object: child 0 the group shape with its anchor.
template <class Container>
std::unique_ptr<Container> groupObject(double rotation)
{
    PptContainer* record = new PptContainer(0xF003);
    record->setId(17);
    std::unique_ptr<Container> object(new Container(*record));
    PptEshGroup* group = new PptEshGroup;
    group->init();
    CsOrientedBounds<int32_t, double> bounds;
    bounds.m_rotation = rotation;
    group->getContentPropertiesReference().setBounds(bounds);
    GenericObject* shape = new GenericObject(*group);
    // The anchor of 100 by 50 has its center at (50, 25), the figures the group and table test
    // starts from.
    shape->AppendChild(*anchorObject(0, 0, 100, 50));
    object->AppendChild(*shape);
    return object;
}

} // namespace

TEST(ShapeObjectsTest, IdsAndMasterIds)
{
    Picture picture(*shapeWith(0, false, false, 3074));
    EXPECT_EQ(3074u, picture.GetID());
    EXPECT_FALSE(picture.GetMasterID().hasValue());
    EXPECT_FALSE(picture.getShape()->getShapeProperties().isMasterIdSet()); // reading adds nothing
    // The id is set on the shape's own properties, not through the picture, so the next check
    // shows that the picture looks it up at each call.
    picture.getShape()->getShapeProperties().setMasterId(2049);
    ASSERT_TRUE(picture.GetMasterID().hasValue());
    EXPECT_EQ(2049u, *picture.GetMasterID().get());
    EXPECT_EQ(picture.getShape(), picture.getEshObject());
    EXPECT_EQ(EshShape::Type, picture.GetShapeType());
}

TEST(ShapeObjectsTest, ExternalObjectIdDirectOrInClientData)
{
    struct Row
    {
        const char* what;
        int place; // 0 none, 1 direct, 2 in the client data, 3 both
        bool found;
        uint32_t id;
    };
    const Row rows[] = {{"none", 0, false, 0}, {"direct", 1, true, 7}, {"client data", 2, true, 9},
                        {"direct wins", 3, true, 7}};
    for (const Row& row : rows)
    {
        VoiceNote note(*new EshShape);
        note.AppendChild(*anchorObject(0, 0, 10, 10));
        GenericObject* data = new GenericObject(*new PptEshClientData);
        note.AppendChild(*data);
        // The place is used as two bits, so 3 fills both spots. The reference in the client data
        // is appended before the direct one, which shows that the direct one wins by where it
        // hangs and not by coming first.
        if (row.place & 2)
            data->AppendChild(*exObjRef(9));
        if (row.place & 1)
            note.AppendChild(*exObjRef(7));
        ORX::ObjectOrNothing<uint32_t> id = VoiceNote::getExObjID(note);
        EXPECT_EQ(row.found, id.hasValue()) << row.what;
        // An empty result has already failed the check above and is not dereferenced here.
        if (row.found && id.hasValue())
        {
            EXPECT_EQ(row.id, *id.get()) << row.what;
        }
    }
    // Any object can be asked.
    ClosedAutoShape shape(*new EshShape);
    shape.AppendChild(*exObjRef(5));
    EXPECT_EQ(5u, *VoiceNote::getExObjID(shape).get());
}

TEST(ShapeObjectsTest, GroupsAndTablesUseTheGroupShape)
{
    std::unique_ptr<Group> group = groupObject<Group>(90);
    EXPECT_EQ(17u, group->GetID());
    EXPECT_EQ(CsPoint<int32_t>(50, 25), group->GetCenter());
    EXPECT_EQ(CsPoint<uint32_t>(50, 100), group->GetSize()); // turned a quarter
    group->SetRotation(0);
    // Setting the rotation keeps center (50, 25) and size 50 by 100, so the anchor itself has to
    // change: left 50 - 25 = 25, top 25 - 50 = -25, right 75, bottom 75.
    EXPECT_EQ(CsPoint<uint32_t>(50, 100), group->GetSize());
    EXPECT_EQ(Rect(25, -25, 75, 75), anchorOf(*group->GetChild(0u)));
    // A vertical flip of the unturned group shows up as a rotation of 180 degrees.
    group->FlipVertical();
    EXPECT_DOUBLE_EQ(180, group->GetRotation());

    std::unique_ptr<Table> table = groupObject<Table>(0);
    // The center moves from (50, 25) to the origin, so each edge of the 100 by 50 anchor shifts by
    // -50 across and -25 down.
    table->SetCenter(CsPoint<int32_t>(0, 0));
    EXPECT_EQ(Rect(-50, -25, 50, 25), anchorOf(*table->GetChild(0u)));

    // Child 0 must be a group shape with a client anchor.
    Group empty(*new PptContainer(0xF003));
    EXPECT_EQ(23553, codeOf([&] { empty.GetCenter(); }));
    Group wrong(*new PptContainer(0xF003));
    wrong.AppendChild(*new GenericObject(*new EshShape));
    EXPECT_EQ(23553, codeOf([&] { wrong.GetCenter(); }));
    EXPECT_EQ(23553, codeOf([&] { wrong.GetRotation(); }));
    Group noAnchor(*new PptContainer(0xF003));
    PptEshGroup* bare = new PptEshGroup;
    bare->init();
    noAnchor.AppendChild(*new GenericObject(*bare));
    // The rotation comes from the group shape alone, so it can be read without an anchor, while
    // the center cannot.
    EXPECT_EQ(0, codeOf([&] { noAnchor.GetRotation(); }));
    EXPECT_EQ(23553, codeOf([&] { noAnchor.GetCenter(); }));
}

TEST(ShapeObjectsTest, CellsArePlacedByTheirShapeBounds)
{
    EshShape* shape = shapeWith(90, false, false, 42);
    CsOrientedBounds<int32_t, double> bounds = boundsOf(*shape);
    // Width is 300 - 100 = 200 and height 260 - 200 = 60, with the center at (200, 230). The cell
    // reports no rotation and leaves the two sizes unswapped, although the shape was made with 90.
    bounds.m_rect = CsRect<int32_t>(100, 200, 300, 260);
    shape->getContentPropertiesReference().setBounds(bounds);
    Cell cell(*shape);
    cell.AppendChild(*anchorObject(0, 0, 10, 10)); // not what places a cell
    EXPECT_EQ(42u, cell.GetID());
    EXPECT_EQ(0, cell.GetRotation());
    EXPECT_EQ(CsPoint<uint32_t>(200, 60), cell.GetSize());
    EXPECT_EQ(CsPoint<int32_t>(200, 230), cell.GetCenter());
}

TEST(ShapeObjectsTest, FileProxyAnswersTheIteratorsCurrentRecord)
{
    PptEshClientData first;
    PptEshClientAnchor second;
    FileProxy proxy(new ListIterator({&first, &second}));
    EXPECT_EQ(&first, proxy.getEshObject());
    // The proxy is not told about the step. It has to ask the iterator each time, and so gives
    // null once the iterator is at its end.
    proxy.getObjIterator()->advance();
    EXPECT_EQ(&second, proxy.getEshObject());
    EXPECT_EQ(PptEshClientAnchor::RecordType, proxy.GetShapeType());
    proxy.getObjIterator()->advance();
    EXPECT_EQ(nullptr, proxy.getEshObject());
}

}  // namespace shape_objects_test
