/*
 * Pins down the child list of PZ_Object: lookup by type and index, moving, deleting, and above all
 * who deletes a child and when. The tests build small trees of objects that write their name into
 * a shared log from the destructor, so the log shows which objects died and in which order. A
 * child lives as long as its list or an outside Smart_ptr holds it. The log has to be declared
 * before the objects that write to it, because locals are destroyed in reverse order.
 */
#include "engines/presentation/objects/PZ_Object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engines/presentation/objects/ObjectVisitor.h"
#include "formats/officeart/EshObject.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace pz_object_test {

using ORX::Smart_ptr;
using ORX::PZEngine::ConstObjectVisitor;
using ORX::PZEngine::ObjectVisitor;
using ORX::PZEngine::PZ_Object;

namespace {

typedef std::vector<std::string> Log;

// A plain object over a record of a given type that notes its deletion.
class Named : public PZ_Object
{
public:
    // With a null log the deletion goes unnoted. The record is a member, so it lives as long as
    // the object and needs no owner of its own.
    Named(uint16_t type, std::string name, Log* log) : m_record(type), m_name(std::move(name)), m_log(log) {}
    ~Named() override
    {
        if (m_log)
            m_log->push_back(m_name);
    }

    using PZ_Object::getEshObject;
    // The using-declaration above keeps the base's other overloads visible, which this override
    // would otherwise hide.
    EshObject* getEshObject() override { return &m_record; }
    void accept(ObjectVisitor& visitor) override { visitor.visit(static_cast<PZ_Object&>(*this)); }
    void accept(ConstObjectVisitor& visitor) const override { visitor.visit(static_cast<const PZ_Object&>(*this)); }

    EshObject m_record;
    std::string m_name;
    Log* m_log;
};

class Retriever : public PZ_Object::BinaryDataRetriever
{
public:
    Retriever(std::string name, Log* log) : m_name(std::move(name)), m_log(log) {}
    // Needs a log, unlike Named: the pointer is used without a null check.
    ~Retriever() override { m_log->push_back(m_name); }
    unsigned char* getBuffer(uint32_t& size) const override
    {
        size = 1;
        // The caller owns the array and has to free it with delete[].
        return new unsigned char[1]{7};
    }

    std::string m_name;
    Log* m_log;
};

const uint16_t A = 0xF010;
const uint16_t B = 4026;

// A parent with children of the given types, named c0, c1, ...
Named* parentWith(const std::vector<uint16_t>& types, Log* log)
{
    // The caller owns the returned parent, and the parent owns its children. An empty list of
    // types gives a parent without children.
    Named* parent = new Named(0xF004, "parent", log);
    for (size_t i = 0; i < types.size(); ++i)
        parent->AppendChild(*new Named(types[i], "c" + std::to_string(i), log));
    return parent;
}

std::string nameOf(const PZ_Object* object)
{
    // The static_cast holds because these trees consist of Named objects only. A failed lookup
    // becomes a word that the expected values can name.
    return object ? static_cast<const Named*>(object)->m_name : "null";
}

} // namespace

TEST(PZ_ObjectTest, LookupsByTypeCountFromOne)
{
    Log log;
    Smart_ptr<PZ_Object> parent(parentWith({A, B, A}, &log));
    const PZ_Object& constParent = *parent;

    struct Row
    {
        uint16_t type;
        uint32_t n;
        const char* child;
        uint32_t index;
    };
    // The list is A, B, A. The second A is c2 at index 2, since counting by type passes over B
    // while the index does not. A search without a hit gives the number of children, 3.
    const Row rows[] = {
        {A, 0, "null", 3}, // 0 never names a child, and its index is the count
        {A, 1, "c0", 0},  {A, 2, "c2", 2}, {A, 3, "null", 3},
        {B, 1, "c1", 1},  {0x1234, 1, "null", 3},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.type) + " #" + std::to_string(row.n));
        EXPECT_EQ(row.child, nameOf(parent->GetChild(row.type, row.n)));
        EXPECT_EQ(row.child, nameOf(constParent.GetChild(row.type, row.n)));
        EXPECT_EQ(row.index, parent->GetIndexOfChild(row.type, row.n));
    }
    EXPECT_EQ("c0", nameOf(parent->GetChildByType(A)));
    EXPECT_EQ("c1", nameOf(constParent.GetChildByType(B)));
    EXPECT_EQ(A, parent->GetChild(0u)->GetShapeType());

    parent->DeleteChild(A, 2);
    EXPECT_EQ((Log{"c2"}), log);
    parent->DeleteChild(A, 2); // none left: nothing happens
    parent->DeleteChild(A, 0);
    EXPECT_EQ(2u, parent->NumChildren());
}

TEST(PZ_ObjectTest, ReorderMovesWithinTheListWithoutTheChild)
{
    struct Row
    {
        uint32_t from;
        uint32_t to;
        std::vector<std::string> order;
    };
    // The target is a position in the list after the child has been taken out: for 0 to 2,
    // removing c0 leaves c1 and c2, and index 2 is then the end.
    const Row rows[] = {
        {0, 2, {"c1", "c2", "c0"}}, // first to the end
        {2, 0, {"c2", "c0", "c1"}},
        {1, 1, {"c0", "c1", "c2"}},
        {0, 1, {"c1", "c0", "c2"}},
    };
    for (const Row& row : rows)
    {
        Log log;
        Smart_ptr<PZ_Object> parent(parentWith({A, A, A}, &log));
        parent->ReorderChild(row.from, row.to);
        std::vector<std::string> order;
        for (uint32_t i = 0; i < parent->NumChildren(); ++i)
            order.push_back(nameOf(parent->GetChild(i)));
        EXPECT_EQ(row.order, order) << row.from << " -> " << row.to;
        // The moved child must not be deleted between its removal and its return.
        EXPECT_TRUE(log.empty());
    }
}

TEST(PZ_ObjectTest, ClearDeletesLastFirstAndDestructionGoesInListOrder)
{
    Log log;
    Named* parent = parentWith({A, B, A}, &log);
    parent->takeBinaryDataRetriever(new Retriever("retriever", &log));
    parent->ClearChildren();
    // The retriever is not in the log: clearing the children leaves it in place until the parent
    // itself is deleted.
    EXPECT_EQ((Log{"c2", "c1", "c0"}), log);
    EXPECT_EQ(0u, parent->NumChildren());

    log.clear();
    parent->AppendChild(*new Named(A, "d0", &log));
    parent->AppendChild(*new Named(A, "d1", &log));
    delete parent;
    // The test class notes itself before the base deletes what it owns.
    EXPECT_EQ((Log{"parent", "retriever", "d0", "d1"}), log);
}

TEST(PZ_ObjectTest, RetrieverReplacementDeletesThePreviousOne)
{
    Log log;
    Named object(A, "o", nullptr);
    EXPECT_EQ(nullptr, object.getBinaryDataRetriever());
    Retriever* first = new Retriever("first", &log);
    object.takeBinaryDataRetriever(first);
    // Deleting the old retriever without comparing the pointers would leave the object holding a
    // freed one.
    object.takeBinaryDataRetriever(first); // the same one again stays
    EXPECT_TRUE(log.empty());
    object.takeBinaryDataRetriever(new Retriever("second", &log));
    EXPECT_EQ((Log{"first"}), log);
    uint32_t size = 0;
    unsigned char* bytes = object.getBinaryDataRetriever()->getBuffer(size);
    EXPECT_EQ(1u, size);
    delete[] bytes;
    // Null is a valid argument that removes the retriever and deletes it.
    object.takeBinaryDataRetriever(nullptr);
    EXPECT_EQ((Log{"first", "second"}), log);
    EXPECT_EQ(nullptr, object.getBinaryDataRetriever());
}

TEST(PZ_ObjectTest, IndexErrorsAndSecondOwnersAreRefused)
{
    Log log;
    Smart_ptr<PZ_Object> parent(parentWith({A, B}, &log));
    Smart_ptr<PZ_Object> other(parentWith({}, &log));
    PZ_Object* child = parent->GetChild(0u);
    const PZ_Object& constParent = *parent;

    // With two children, 2 is the first invalid index for access. Insertion also accepts the count
    // itself, so it is tried with 3.
    EXPECT_EQ(1005, codeOf([&] { parent->GetChild(2u); }));
    EXPECT_EQ(1005, codeOf([&] { constParent.GetChild(2u); }));
    EXPECT_EQ(1005, codeOf([&] { parent->DeleteChild(2u); }));
    EXPECT_EQ(1005, codeOf([&] { parent->GiveUpChildOwnership(2u); }));
    EXPECT_EQ(1005, codeOf([&] { parent->ReorderChild(2u, 0u); }));
    Named loose(A, "loose", nullptr);
    EXPECT_EQ(1005, codeOf([&] { parent->InsertChild(loose, 3u); }));
    // A reorder whose target is past the shortened list keeps the child.
    EXPECT_EQ(1005, codeOf([&] { parent->ReorderChild(0u, 2u); }));
    EXPECT_EQ(1u, parent->NumChildren());
    EXPECT_TRUE(log == Log{"c0"});

    // The failed reorder took c0 out of the list and it was deleted, so the pointer fetched
    // earlier no longer holds and the first child is now c1.
    child = parent->GetChild(0u);
    // Code 1004 marks a child that cannot be taken in, 1005 a bad index. Taking in itself or an
    // ancestor would close a loop in the tree.
    EXPECT_EQ(1004, codeOf([&] { other->AppendChild(*child); }));      // already owned
    EXPECT_EQ(1004, codeOf([&] { parent->AppendChild(*parent); }));    // itself
    EXPECT_EQ(1004, codeOf([&] { child->AppendChild(*parent); }));     // an ancestor
    EXPECT_EQ(1u, parent->NumChildren());
    EXPECT_EQ(0u, other->NumChildren());
    EXPECT_EQ(parent.get(), child->getParent());

    // Appending at the count is allowed; the loose object is given back.
    parent->InsertChild(loose, 1u);
    // The loose object is a local, so the parent must let go of it; otherwise the parent would try
    // to delete something that is not on the heap.
    EXPECT_EQ(&loose, parent->GiveUpChildOwnership(1u));
    EXPECT_FALSE(loose.hasOwner());
}

TEST(PZ_ObjectTest, ObjectsHeldOutsideOutliveTheirList)
{
    Log log;
    Smart_ptr<PZ_Object> parent(parentWith({A, B, A}, &log));
    // Made from a raw pointer to a child, this must share one count with the list's own hold; two
    // separate counts would delete the object twice.
    Smart_ptr<PZ_Object> kept(parent->GetChild(1u));
    Smart_ptr<PZ_Object> moved(parent->GetChild(0u));

    parent->ReorderChild(0, 2);
    EXPECT_EQ(moved.get(), parent->GetChild(2u));
    EXPECT_TRUE(log.empty());

    parent->ClearChildren();
    EXPECT_EQ((Log{"c2"}), log); // the two held outside live on
    EXPECT_EQ("c1", nameOf(kept.get()));
    EXPECT_FALSE(kept->hasOwner());
    EXPECT_EQ(nullptr, kept->getParent());

    // A held object joins another list and dies with its last holder.
    Smart_ptr<PZ_Object> other(parentWith({}, &log));
    other->AppendChild(*kept);
    // Here release drops the hold, and the object lives on because the other list still has it.
    kept.release();
    EXPECT_EQ((Log{"c2"}), log);
    // The last hold on this parent ends, so it notes itself first and then its list lets c1 go.
    other.release();
    EXPECT_EQ((Log{"c2", "parent", "c1"}), log);

    // Given up, an object belongs to the caller, who may hold it.
    parent->AppendChild(*moved);
    // Both pointers now hold c0, so dropping the first changes nothing and c0 dies with the
    // second.
    Smart_ptr<PZ_Object> taken(parent->GiveUpChildOwnership(0u));
    moved.release();
    EXPECT_EQ((Log{"c2", "parent", "c1"}), log);
    taken.release();
    EXPECT_EQ((Log{"c2", "parent", "c1", "c0"}), log);
}

}  // namespace pz_object_test
