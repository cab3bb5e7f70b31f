/*
 * Checks two ways of finding out what a slide object is: asking it for a capability or type, and
 * sending a visitor to it. Both tests walk the table returned by kinds(), which makes a fresh
 * object for a row on request and says what that object should answer. The first test compares
 * query results with the row's bit mask, the second compares the visit that was reached with a
 * list of its own. That list is matched to the table by index, so a new class has to be entered in
 * both at the same place.
 */
#include "engines/presentation/objects/CapabilityQueries.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engines/presentation/objects/AppearanceCapabilities.h"
#include "engines/presentation/objects/AutoShape.h"
#include "engines/presentation/objects/Cell.h"
#include "engines/presentation/objects/Comment.h"
#include "engines/presentation/objects/ContainingObject.h"
#include "engines/presentation/objects/FileProxy.h"
#include "engines/presentation/objects/GenericObject.h"
#include "engines/presentation/objects/GeometryCapabilities.h"
#include "engines/presentation/objects/TextCapabilities.h"
#include "engines/presentation/objects/TypeQueries.h"
#include "engines/presentation/objects/VoiceNote.h"
#include "formats/officeart/EshIterator.h"
#include "formats/officeart/EshShape.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptContainer.h"

namespace capability_queries_test {

using namespace ORX::PZEngine;

namespace {

// Each value is a separate bit, because a row joins them with | and the test picks one out with &.
// The Comment row, V | M | T, is 1 + 2 + 32 = 35.
enum Cap
{
    V = 1 << 0,   // Visible
    M = 1 << 1,   // Movable
    R = 1 << 2,   // Resizable
    Rot = 1 << 3, // Rotatable
    F = 1 << 4,   // Fillable
    T = 1 << 5,   // Textable
    S = 1 << 6,   // StyledTextable
    Ref = 1 << 7, // Referencable
};

struct Kind
{
    // Also serves as a key: the type queries look for "Table", "Cell" and "Comment", and the
    // visitor test matches on it, so renaming a row changes what is expected of it.
    const char* name;
    // Hands out a new object on each call, and the caller must delete it.
    std::function<PZ_Object*()> make;
    unsigned caps;
    // Set for AutoShape itself and for the rows that a query for AutoShape must also accept, such
    // as Picture.
    bool isAutoShape;
};

// Every class of slide object with its capabilities.
const std::vector<Kind>& kinds()
{
    // Built on the first call and kept, so the returned reference stays valid. Cell and VoiceNote
    // are made from an EshShape just like the auto shapes but are marked false, so a type query
    // that judged by the record alone would fail. Likewise Group shares its record type with
    // ContainingObject and Table, yet of these only Group can rotate.
    static const std::vector<Kind> table = {
        {"GenericObject", [] { return new GenericObject(*new PptCString); }, 0, false},
        {"AutoShape", [] { return new AutoShape(*new EshShape); }, V | M | R | Rot | Ref, true},
        {"ClosedAutoShape", [] { return new ClosedAutoShape(*new EshShape); }, V | M | R | Rot | F | T | S | Ref, true},
        {"OpenAutoShape", [] { return new OpenAutoShape(*new EshShape); }, V | M | R | Rot | Ref, true},
        {"Picture", [] { return new Picture(*new EshShape); }, V | M | R | Rot | Ref, true},
        {"Textbox", [] { return new Textbox(*new EshShape); }, V | M | R | Rot | F | T | S | Ref, true},
        {"ContainingObject", [] { return new ContainingObject(*new PptContainer(0xF003)); }, V | M | R | Ref, false},
        {"Group", [] { return new Group(*new PptContainer(0xF003)); }, V | M | R | Rot | Ref, false},
        {"Table", [] { return new Table(*new PptContainer(0xF003)); }, V | M | R | Ref, false},
        {"Cell", [] { return new Cell(*new EshShape); }, V | F | T | S | Ref, false},
        {"Comment", [] { return new Comment(*new PptCommentContainer); }, V | M | T, false},
        {"VoiceNote", [] { return new VoiceNote(*new EshShape); }, V | M | R | F | Ref, false},
        {"FileProxy", [] { return new FileProxy(new NullEshIterator<EshObject>); }, 0, false},
    };
    return table;
}

// The object behind a capability pointer, or null.
template <class C>
const PZ_Object* objectOf(C* capability)
{
    // The cast goes through the class relation, so the compiler adjusts the address if the
    // PZ_Object part lies elsewhere in the object. Without that, a correct answer could differ
    // from the address it is compared with.
    return capability ? static_cast<const PZ_Object*>(capability) : nullptr;
}

// Records which visit an object reached.
class NamingVisitor : public ObjectVisitor
{
public:
    using ObjectVisitor::visit;
    // Only three visits are overridden, and the using-declaration keeps the other overloads from
    // being hidden by them. Objects of other classes get here through the inherited visits: a
    // Textbox ends at AutoShape, a Cell at PZ_Object.
    void visit(PZ_Object&) override { m_seen = "PZ_Object"; }
    void visit(AutoShape&) override { m_seen = "AutoShape"; }
    void visit(ContainingObject&) override { m_seen = "ContainingObject"; }
    // Stays empty if no overridden visit is reached, so a forwarding chain that stops early shows
    // up as a mismatch.
    std::string m_seen;
};

// Const objects are visited through a separate base class with its own forwarding, which therefore
// needs its own check.
class ConstNamingVisitor : public ConstObjectVisitor
{
public:
    using ConstObjectVisitor::visit;
    void visit(const PZ_Object&) override { m_seen = "PZ_Object"; }
    void visit(const AutoShape&) override { m_seen = "AutoShape"; }
    void visit(const ContainingObject&) override { m_seen = "ContainingObject"; }
    std::string m_seen;
};

} // namespace

// Each capability is asked for in three forms, the template, the named free function and the
// static member, and all three must give the same answer.
TEST(CapabilityQueriesTest, EveryQueryFunctionFollowsTheCapabilityTable)
{
    for (const Kind& kind : kinds())
    {
        // Adds the class name to failure messages, since the expectations below read the same for
        // every row.
        SCOPED_TRACE(kind.name);
        std::unique_ptr<PZ_Object> holder(kind.make());
        PZ_Object& o = *holder;
        const PZ_Object& c = o;
        // Yields the object's own address, not just a yes or no, so a query that returned some
        // other object would fail too. For Comment, expect(T) is 35 & 32, not zero, and gives &o;
        // expect(R) is 35 & 4 = 0 and gives null.
        auto expect = [&](unsigned cap) { return (kind.caps & cap) ? &o : nullptr; };

        EXPECT_EQ(expect(V), objectOf(queryForCapability<Visible>(o)));
        EXPECT_EQ(expect(V), objectOf(queryForVisibleCapability(o)));
        EXPECT_EQ(expect(V), objectOf(Visible::queryForCapability(o)));
        EXPECT_EQ(expect(M), objectOf(queryForCapability<Movable>(o)));
        EXPECT_EQ(expect(M), objectOf(queryForMovableCapability(o)));
        EXPECT_EQ(expect(M), objectOf(Movable::queryForCapability(o)));
        EXPECT_EQ(expect(R), objectOf(queryForCapability<Resizable>(o)));
        EXPECT_EQ(expect(R), objectOf(queryForResizableCapability(o)));
        EXPECT_EQ(expect(R), objectOf(Resizable::queryForCapability(o)));
        EXPECT_EQ(expect(Rot), objectOf(queryForCapability<Rotatable>(o)));
        EXPECT_EQ(expect(Rot), objectOf(queryForRotatableCapability(o)));
        EXPECT_EQ(expect(Rot), objectOf(Rotatable::queryForCapability(o)));
        EXPECT_EQ(expect(F), objectOf(queryForCapability<Fillable>(o)));
        EXPECT_EQ(expect(F), objectOf(queryForFillableCapability(o)));
        EXPECT_EQ(expect(F), objectOf(Fillable::queryForCapability(o)));
        EXPECT_EQ(expect(T), objectOf(queryForCapability<Textable>(o)));
        EXPECT_EQ(expect(T), objectOf(queryForTextableCapability(o)));
        EXPECT_EQ(expect(T), objectOf(Textable::queryForCapability(o)));
        EXPECT_EQ(expect(S), objectOf(queryForCapability<StyledTextable>(o)));
        EXPECT_EQ(expect(S), objectOf(queryForStyledTextableCapability(o)));
        EXPECT_EQ(expect(S), objectOf(StyledTextable::queryForCapability(o)));
        // StyledTextable is asked through the const reference as well, and must answer as it did
        // for the mutable one.
        EXPECT_EQ(expect(S), objectOf(queryForCapability<StyledTextable>(c)));
        EXPECT_EQ(expect(S), objectOf(queryForStyledTextableCapability(c)));
        EXPECT_EQ(expect(S), objectOf(StyledTextable::queryForCapability(c)));
        EXPECT_EQ(expect(Ref), objectOf(queryForCapability<Referencable>(c)));
        EXPECT_EQ(expect(Ref), objectOf(queryForReferencableCapability(c)));
        EXPECT_EQ(expect(Ref), objectOf(Referencable::queryForCapability(c)));

        // Type queries: the auto shape family answers as AutoShape; the
        // others only for their own class.
        const std::string name = kind.name;
        EXPECT_EQ(kind.isAutoShape ? &o : nullptr, objectOf(queryForAutoShapeType(o)));
        EXPECT_EQ(kind.isAutoShape ? &o : nullptr, objectOf(AutoShape::queryForType(c)));
        // Comparing with name, a std::string, compares characters; kind.name == "Table" would
        // compare two pointers.
        EXPECT_EQ(name == "Table" ? &o : nullptr, objectOf(queryForTableType(c)));
        EXPECT_EQ(name == "Table" ? &o : nullptr, objectOf(Table::queryForType(c)));
        EXPECT_EQ(name == "Cell" ? &o : nullptr, objectOf(queryForCellType(o)));
        EXPECT_EQ(name == "Cell" ? &o : nullptr, objectOf(Cell::queryForType(o)));
        EXPECT_EQ(name == "Comment" ? &o : nullptr, objectOf(queryForCommentType(c)));
        EXPECT_EQ(name == "Comment" ? &o : nullptr, objectOf(Comment::queryForType(c)));
    }
}

TEST(CapabilityQueriesTest, DefaultVisitsForwardToTheParentClass)
{
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"GenericObject", "PZ_Object"},      {"AutoShape", "AutoShape"},
        {"ClosedAutoShape", "AutoShape"},    {"OpenAutoShape", "AutoShape"},
        {"Picture", "AutoShape"},            {"Textbox", "AutoShape"},
        {"ContainingObject", "ContainingObject"}, {"Group", "ContainingObject"},
        {"Table", "ContainingObject"},       {"Cell", "PZ_Object"},
        {"Comment", "PZ_Object"},            {"VoiceNote", "PZ_Object"},
        {"FileProxy", "PZ_Object"},
    };
    // Must come before the loop, which indexes kinds() without a bounds check. It also stops the
    // test when a class was added to only one of the lists.
    ASSERT_EQ(expected.size(), kinds().size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        // Ends the test at the first name out of order, as the rows after it would be compared
        // with the wrong class.
        ASSERT_EQ(expected[i].first, kinds()[i].name);
        std::unique_ptr<PZ_Object> o(kinds()[i].make());
        // A new visitor for each object, so that a name left by the previous one cannot pass for a
        // visit.
        NamingVisitor visitor;
        o->accept(visitor);
        EXPECT_EQ(expected[i].second, visitor.m_seen) << expected[i].first;
        ConstNamingVisitor constVisitor;
        static_cast<const PZ_Object&>(*o).accept(constVisitor);
        EXPECT_EQ(expected[i].second, constVisitor.m_seen) << expected[i].first;
    }
}

}  // namespace capability_queries_test
