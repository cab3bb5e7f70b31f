/*
 * Tests the property table on its own, without a stream: which kind of value an id takes, how
 * values are set and read back, and what copy, assignment and merge do with them. Much of it is
 * about ownership, because the take functions hand a pointer to the table, which then has to free
 * it exactly once. Tracked makes this visible through a shared count of live instances, and the
 * tests that use it reset that count first. Strings and generic values are not counted, so their
 * frees show only under a leak checker.
 */
#include "formats/officeart/EshOpt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

#include "formats/officeart/EshObjectFactory.h"
#include "formats/officeart/EshPropValVisitor.h"
#include "foundation/base/CsString.h"

namespace esh_opt_test {

namespace {

// A complex value that counts the live instances, so that frees show.
class Tracked : public EshPropVal
{
public:
    explicit Tracked(int tag) : m_tag(tag) { ++s_live; }
    ~Tracked() override { --s_live; }
    // A clone raises the live count and keeps the tag, so a test can see both that a copy was made
    // and of which value.
    EshPropVal* clone() const override { return new Tracked(m_tag); }
    bool accept(EshPropValDataModelVisitor*) override { return true; }

    // Tells which of several values is the one left in the table.
    int m_tag;
    // Shared by all tests in the program, so a test sets it to 0 before its first Tracked;
    // otherwise a leak in one test would show up in the next.
    static int s_live;
};
int Tracked::s_live = 0;

// The caller owns the result; the tests pass it straight to takeStringProperty, which takes it
// over.
CsString* text(const char* s)
{
    CsString* str = new CsString;
    str->append(s);
    return str;
}

const uint32_t kVertices = 0x145; // complex
const uint32_t kGtext = 0x0C0;    // string
const uint32_t kUntyped = 0x68F;  // no type

TEST(EshOpt, PropertyTypesByBlockAndSlot)
{
    struct Case
    {
        uint32_t id;
        EshOpt::PType type;
    } cases[] = {
        {0x1FF, EshOpt::Bool},        {0x68F, EshOpt::Generic},     {0x0C1, EshOpt::Complex},
        {0x000, EshOpt::Long},        {0x004, EshOpt::FixedPoint},  {0x005, EshOpt::Generic},
        {0x040, EshOpt::Generic},     {0x07F, EshOpt::Bool},        {0x6BF, EshOpt::Bool},
        {0x0C0, EshOpt::String},      {0x104, EshOpt::Blip},        {0x106, EshOpt::BlipFlags},
        {0x107, EshOpt::Color},       {0x112, EshOpt::Generic},     {0x11A, EshOpt::Color},
        {0x11B, EshOpt::Generic},     {0x181, EshOpt::Color},       {0x19C, EshOpt::FillMethod},
        {0x39F, EshOpt::TableProperties}, {0x3A0, EshOpt::Complex}, {0x3C0, EshOpt::Generic},
        {0x402, EshOpt::String},      {0x40E, EshOpt::String},      {0x40F, EshOpt::Generic},
        {0x504, EshOpt::Complex},     {0x1C0, EshOpt::Color},       {0x1CF, EshOpt::Complex},
        {0x1D7, EshOpt::Long},        {0x1D8, EshOpt::Generic},
        // The five blocks from 0x540 type their slots as the line block does.
        {0x540, EshOpt::Color},       {0x58F, EshOpt::Complex},     {0x645, EshOpt::Blip},
        {0x657, EshOpt::Long},        {0x658, EshOpt::Generic},     {0xFFFFFFFFu, EshOpt::Bool},
    };
    // The kind depends on the block of 64 ids and the slot in it. 0x657 is slot 0x17 of the block
    // at 0x640 and so a Long, just as 0x1D7 is in the line block at 0x1C0. The last slot is Bool
    // in every row that has one, even for 0xFFFFFFFF.
    for (const Case& c : cases)
        EXPECT_EQ(EshOpt::getPropertyType(c.id), c.type) << std::hex << c.id;
    // Every id that has a value class of its own is a complex property.
    for (uint32_t id : {325u, 326u, 337u, 338u, 341u, 342u, 343u, 407u, 463u, 899u, 928u, 193u})
        EXPECT_EQ(EshOpt::getPropertyType(id), EshOpt::Complex) << id;
}

TEST(EshOpt, AbsentPropertiesReadAsZeroWithoutAnEntry)
{
    EshOpt opt;
    opt.setLongProperty(0x80, 5);
    // An absent id still gives a value that can be dereferenced, with zero bytes that read as 0 or
    // a null pointer. Only isPropertySet tells it from a stored zero, and asking must not add an
    // entry.
    const EshOpt::Value* v = opt.getProperty(0x81, EshOpt::Long);
    EXPECT_EQ(v->getLong(), 0);
    EXPECT_EQ(v->getString(), nullptr);
    EXPECT_FALSE(opt.isPropertySet(0x81));
    EXPECT_EQ(opt.getPropertyCount(), 1u);
    EXPECT_EQ(opt.getColorProperty(0x181).getKind(), 0u); // zero bytes: RGB black
}

TEST(EshOpt, TypedValuesRoundTrip)
{
    EshOpt opt(0xF122);
    EXPECT_EQ(opt.getRecordType(), 0xF122);
    EXPECT_EQ(opt.getVersion(), 3);

    EshColor red, scheme;
    EshColor::rgb(255, 0, 0, red);
    EshColor::schemeIndex(6, scheme);
    EshBlipFlags flags;
    flags.m_type = 2;
    flags.m_linkToFile = true;
    EshFillMethod method;
    method.m_param = 0x1234;
    method.m_flag3 = true;
    EshTableProperties table;
    table.m_flag1 = true;

    // Each setter is given an id of its own kind, as a value of another kind would be ignored. The
    // ids are deliberately not in ascending order, for the enumeration check at the end.
    opt.setBoolProperty(0x1BF, true);
    opt.setLongProperty(0x80, -7);
    opt.setFixedPointProperty(0x04, 0x10000);
    opt.setColorProperty(0x181, red);
    opt.setColorProperty(0x1C0, scheme);
    opt.setBlipFlagsProperty(0x106, flags);
    opt.setFillMethodProperty(0x19C, method);
    opt.setTablePropertiesProperty(0x39F, table);
    opt.setBlipProperty(0x104, 3);

    EXPECT_TRUE(opt.getProperty(0x1BF, EshOpt::Bool)->getBool());
    EXPECT_EQ(opt.getProperty(0x80, EshOpt::Long)->getLong(), -7);
    EXPECT_EQ(opt.getProperty(0x04, EshOpt::FixedPoint)->getLong(), 0x10000);
    EXPECT_EQ(opt.getProperty(0x104, EshOpt::Blip)->getBlip(), 3u);
    // The scratch colour is refilled by each call.
    const EshColor& c = opt.getColorProperty(0x181);
    EXPECT_TRUE(c == red);
    // The result is not used: the call alone changes what c refers to. A caller that needs two
    // colours at once has to copy the first.
    opt.getColorProperty(0x1C0);
    EXPECT_TRUE(c == scheme);
    // Type 2 plus bit 8 for m_linkToFile gives 10.
    EXPECT_EQ(opt.getProperty(0x106, EshOpt::BlipFlags)->getBlipFlags().encode(), 2u | 8u);
    // The parameter goes to the upper 16 bits and m_flag3 is bit 8 of the lower ones.
    EXPECT_EQ(opt.getProperty(0x19C, EshOpt::FillMethod)->getFillMethod().encode(), 0x12340008u);
    EXPECT_EQ(opt.getProperty(0x39F, EshOpt::TableProperties)->getTableProperties().encode(), 2u);

    std::vector<uint32_t> ids;
    // The ids come in ascending order, not in the order they were set: 0x104 was set last and is
    // third here.
    for (EshOpt::PIDEnumerator e = opt.getPIDEnumerator(); e.hasNext();)
        ids.push_back(e.getNext());
    EXPECT_EQ(ids, (std::vector<uint32_t>{0x04, 0x80, 0x104, 0x106, 0x181, 0x19C, 0x1BF, 0x1C0, 0x39F}));
}

TEST(EshOpt, OwnedValuesAreFreedWhenReplacedOrRemoved)
{
    Tracked::s_live = 0;
    {
        EshOpt opt;
        opt.takeComplexProperty(kVertices, new Tracked(1));
        // Two values were made and one is live, so replacing the entry freed the first.
        opt.takeComplexProperty(kVertices, new Tracked(2));
        EXPECT_EQ(Tracked::s_live, 1);
        // The same pointer given again stays.
        EshPropVal* held = opt.getProperty(kVertices, EshOpt::Complex)->getComplex();
        // Freeing the old value before storing the new one would leave the entry with a dangling
        // pointer here, since both are the same object.
        opt.takeComplexProperty(kVertices, held);
        EXPECT_EQ(Tracked::s_live, 1);
        EXPECT_EQ(static_cast<Tracked*>(held)->m_tag, 2);

        // Frees the value but leaves the entry with a null pointer, whereas deleteProperty further
        // down removes the entry as well.
        opt.deleteComplexPropertyValue(kVertices);
        EXPECT_EQ(Tracked::s_live, 0);
        EXPECT_TRUE(opt.isPropertySet(kVertices));
        EXPECT_EQ(opt.getProperty(kVertices, EshOpt::Complex)->getComplex(), nullptr);

        // An id without an entry gets one with a null value; a long id is
        // left alone.
        opt.deleteComplexPropertyValue(kGtext);
        EXPECT_TRUE(opt.isPropertySet(kGtext));
        opt.deleteComplexPropertyValue(0x80);
        EXPECT_FALSE(opt.isPropertySet(0x80));

        opt.takeComplexProperty(0x146, new Tracked(3));
        opt.deleteProperty(0x146);
        EXPECT_EQ(Tracked::s_live, 0);
        EXPECT_FALSE(opt.isPropertySet(0x146));

        opt.takeStringProperty(kGtext, text("ab"));
        opt.takeStringProperty(kGtext, text("cd"));
        opt.takeGenericProperty(kUntyped, new EshOpt::GenericValue(false, true, 9));
        opt.takeGenericProperty(kUntyped, new EshOpt::GenericValue(true, false, 1));
        opt.takeComplexProperty(0x157, new Tracked(4));
        EXPECT_EQ(Tracked::s_live, 1);
    } // the destructor frees the rest (the leak checker sees the strings)
    EXPECT_EQ(Tracked::s_live, 0);
}

TEST(EshOpt, CopyDuplicatesOwnedValuesAndDropsGenericOnes)
{
    Tracked::s_live = 0;
    EshOpt source;
    source.setLongProperty(0x80, 11);
    source.takeStringProperty(kGtext, text("hi"));
    source.takeComplexProperty(kVertices, new Tracked(5));
    source.takeGenericProperty(kUntyped, new EshOpt::GenericValue(false, false, 3));
    // A null string is a value like any other: the id gets an entry, which counts in the totals
    // below.
    source.takeStringProperty(0x105, nullptr);

    EshOpt target;
    target.takeComplexProperty(kVertices, new Tracked(6)); // replaced by the copy, and freed
    target.setLongProperty(0x81, 1);
    target.copy(source);
    // One in the source and its clone in the target; the target's own value with tag 6 has been
    // freed.
    EXPECT_EQ(Tracked::s_live, 2);
    // The five ids of the source and 0x81, which only the target had: copy adds and replaces but
    // does not clear.
    EXPECT_EQ(target.getPropertyCount(), 6u);
    EXPECT_EQ(target.getProperty(0x80, EshOpt::Long)->getLong(), 11);
    EXPECT_EQ(target.getProperty(0x81, EshOpt::Long)->getLong(), 1);
    CsString* s = target.getProperty(kGtext, EshOpt::String)->getString();
    ASSERT_NE(s, nullptr);
    // Both tables free their strings, so a shared pointer would be freed twice.
    EXPECT_NE(s, source.getProperty(kGtext, EshOpt::String)->getString());
    EXPECT_TRUE(*s == "hi");
    EshPropVal* v = target.getProperty(kVertices, EshOpt::Complex)->getComplex();
    ASSERT_NE(v, nullptr);
    EXPECT_NE(v, source.getProperty(kVertices, EshOpt::Complex)->getComplex());
    EXPECT_EQ(static_cast<Tracked*>(v)->m_tag, 5);
    // The entry of a generic value is copied but its pointer becomes null, so being set does not
    // mean that getGeneric() can be dereferenced.
    EXPECT_TRUE(target.isPropertySet(kUntyped));
    EXPECT_EQ(target.getProperty(kUntyped, EshOpt::Generic)->getGeneric(), nullptr);
    EXPECT_EQ(target.getProperty(0x105, EshOpt::String)->getString(), nullptr);

    // Assignment replaces everything; assigning a table to itself keeps it.
    EshOpt assigned;
    assigned.setLongProperty(0x82, 2);
    assigned = source;
    EXPECT_FALSE(assigned.isPropertySet(0x82));
    EXPECT_EQ(assigned.getPropertyCount(), 5u);
    // An assignment that cleared the target before copying would empty the table here.
    assigned = *&assigned;
    EXPECT_EQ(assigned.getPropertyCount(), 5u);
    // The source, target and assigned tables hold one each; assigning to itself left no extra
    // clone behind.
    EXPECT_EQ(Tracked::s_live, 3);

    EshOpt constructed(source);
    EXPECT_EQ(constructed.getPropertyCount(), 5u);
    EXPECT_EQ(Tracked::s_live, 4);
}

TEST(EshOpt, MergeKeepsTheTargetsEntries)
{
    EshOpt source, target;
    source.setLongProperty(0x01, 5);
    source.setLongProperty(0x02, 6);
    source.takeStringProperty(kGtext, text("new"));
    target.setLongProperty(0x02, 60);
    target.takeStringProperty(kGtext, text("old"));
    // The opposite of copy for ids in both tables: the target's 60 and "old" stay, and only 0x01
    // is added, which makes three entries.
    target.merge(source);
    EXPECT_EQ(target.getPropertyCount(), 3u);
    EXPECT_EQ(target.getProperty(0x01, EshOpt::Long)->getLong(), 5);
    EXPECT_EQ(target.getProperty(0x02, EshOpt::Long)->getLong(), 60);
    EXPECT_TRUE(*target.getProperty(kGtext, EshOpt::String)->getString() == "old");
}

TEST(EshOpt, TheFactoryMakesBothPropertyTables)
{
    EshObjectFactory factory;
    for (uint16_t type : {uint16_t(0xF00B), uint16_t(0xF122)})
    {
        std::unique_ptr<EshObject> object(factory.createObject(type, 0));
        ASSERT_NE(object, nullptr);
        EshOpt* opt = dynamic_cast<EshOpt*>(object.get());
        ASSERT_NE(opt, nullptr);
        EXPECT_EQ(opt->getRecordType(), type);
        EXPECT_EQ(opt->getType(), type);
        // The object was asked for with version 0, yet a property table reports its own version 3.
        EXPECT_EQ(opt->getVersion(), 3);
        EXPECT_EQ(opt->getPropertyCount(), 0u);
    }
}

} // namespace

namespace {

TEST(EshOpt, ValuesOfAnotherKindThanTheIdsAreNotKept)
{
    Tracked::s_live = 0;
    {
        EshOpt opt;
        // A number given to ids whose entries own a pointer is ignored, so it
        // is never freed as one when the table dies.
        opt.setLongProperty(0x005, 7);
        opt.setColorProperty(kGtext, EshColor());
        opt.setBoolProperty(kVertices, true);
        // 0x005 is a generic id, so its entry would own a pointer; a stored 7 would be taken for
        // an address.
        EXPECT_FALSE(opt.isPropertySet(0x005));
        EXPECT_FALSE(opt.isPropertySet(kGtext));
        EXPECT_FALSE(opt.isPropertySet(kVertices));
        EshOpt::Value number = EshOpt::Value::of(int32_t(3));
        // The general setter must refuse the mismatch too: the value is a Long and kUntyped a
        // generic id.
        opt.setProperty(kUntyped, EshOpt::Long, number);
        EXPECT_FALSE(opt.isPropertySet(kUntyped));

        // Owned values given for an id of another kind are freed at once.
        opt.takeComplexProperty(kGtext, new Tracked(1));
        opt.takeStringProperty(kVertices, text("x"));
        opt.takeGenericProperty(kVertices, new EshOpt::GenericValue(false, false, 1));
        // The table took ownership with the call, so it must free what it refuses. The count shows
        // this for the Tracked value only.
        EXPECT_EQ(Tracked::s_live, 0);
        EXPECT_FALSE(opt.isPropertySet(kGtext));
        EXPECT_FALSE(opt.isPropertySet(kVertices));

        // The matching kinds still go in.
        opt.setLongProperty(0x000, 5);
        opt.takeComplexProperty(kVertices, new Tracked(2));
        EXPECT_EQ(opt.getProperty(0x000, EshOpt::Long)->getLong(), 5);
        EXPECT_EQ(Tracked::s_live, 1);
    }
    // Checked outside the inner scope, after the table's destructor has freed the value that was
    // accepted.
    EXPECT_EQ(Tracked::s_live, 0);
}

} // namespace

}  // namespace esh_opt_test
