/*
 * Exercises the templates that copy, merge and store model properties, using small types defined
 * here: a property map with three members, a fill hierarchy of two kinds and an object that counts
 * its copies. Most tests make the same two checks, that a copied pointer differs from its source
 * and that the value behind it is equal. The override flag runs through the merges: false only
 * fills in what the destination lacks, true lets a set source win. The template specialisations
 * stand before the tests that use them, because a specialisation must be declared before its first
 * use.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engines/presentation/model/PZ_UtilsBuf.h"
#include "openxml/pptx/model/PZX_ColorSpec.h"
#include "openxml/pptx/model/PZ_PrimitiveType.h"
#include "openxml/pptx/model/PZ_UtilsAnyMap.h"
#include "openxml/pptx/model/PZ_UtilsMergeHelper.h"

using namespace ORX;
using namespace ORX::PZ_Utils;
using namespace ORX::PZX_Engine;

namespace {

// A test owner of a copyable property map: a width, a colour and a flag.
enum class TestMembers { Width, Color, Flag };

// The value belongs to the concrete class, so it is set before the object is handed over as a base
// pointer, which then owns it.
boost::shared_ptr<PZX_ColorSpec> RgbSp(uint32_t val)
{
    PZX_RgbColorHex* c = new PZX_RgbColorHex;
    c->val = val;
    return boost::shared_ptr<PZX_ColorSpec>(c);
}

// The pointer must not be empty, as it is dereferenced at once. A colour of another kind gives
// 0xFFFFFFFF, which lies above any 0xRRGGBB value and so cannot match an expected colour.
uint32_t RgbOf(const boost::shared_ptr<PZX_ColorSpec>& c)
{
    // The cast to const picks the const overload of VisitorCast, whose result type is the one
    // declared here.
    OptionalConst<const PZX_RgbColorHex> rgb = VisitorCast<PZX_RgbColorHex>(static_cast<const PZX_ColorSpec&>(*c));
    return rgb ? rgb->val : 0xFFFFFFFFu;
}

} // namespace

namespace ORX {
namespace PZ_Utils {
// Ties an index to the type stored under it. The index is the number given to Put and PrvGet and
// follows the order of TestMembers, so reordering the enum means renumbering these.
template <>
struct AnyMapHelper<TestMembers, 0>
{
    typedef LineWidth ElementType;
};
// The element is itself a shared pointer, so a member can be present and yet hold nothing.
template <>
struct AnyMapHelper<TestMembers, 1>
{
    typedef boost::shared_ptr<PZX_ColorSpec> ElementType;
};
template <>
struct AnyMapHelper<TestMembers, 2>
{
    typedef bool ElementType;
};
} // namespace PZ_Utils
} // namespace ORX

// The eight rows cover every combination. Without override the answer is simply whether the
// destination is unset; with override it is whether the source is set.
TEST(PzMerge, NeedMergeTruthTable)
{
    struct Row
    {
        // Both unset without override still answers true, which is harmless: copying unset over
        // unset changes nothing.
        bool destUnset, srcUnset, override, result;
    } rows[] = {
        {false, false, false, false}, {false, true, false, false}, {true, false, false, true},
        {true, true, false, true},    {false, false, true, true},  {true, false, true, true},
        {false, true, true, false},   {true, true, true, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.result, Private::ValMerger<int>::NeedMerge(r.destUnset, r.srcUnset, r.override))
            << r.destUnset << r.srcUnset << r.override;
}

TEST(PzMerge, MergeValOfOptionalsPointersAndCollections)
{
    OptionalImpl<int> set(5), unset, other(7);
    OptionalImpl<int> d = set;
    MergeHelper::MergeVal(d, other, false);   // set stays
    EXPECT_EQ(5, d.Get());
    d = unset;
    MergeHelper::MergeVal(d, other, false);   // unset is filled in
    EXPECT_EQ(7, d.Get());
    // Even with override an unset source does not clear the destination, so a merge cannot be used
    // to remove a value.
    MergeHelper::MergeVal(d, unset, true);    // unset source leaves it
    EXPECT_EQ(7, d.Get());
    MergeHelper::MergeVal(d, set, true);
    EXPECT_EQ(5, d.Get());

    // A shared pointer is replaced by a deep copy, never shared.
    boost::shared_ptr<PZX_ColorSpec> dest = RgbSp(0x111111), src = RgbSp(0x222222);
    MergeHelper::MergeVal(dest, src, true);
    // The address shows that a copy was made, the value below that it is the right one.
    EXPECT_NE(dest.get(), src.get());
    EXPECT_EQ(0x222222u, RgbOf(dest));

    // A collection counts as set even when empty.
    PZX_ColorTransformCollection full, empty;
    full.Append(boost::shared_ptr<PZX_ColorTransformBase>(new PZX_ColorTransformAlpha(1)));
    full.Append(boost::shared_ptr<PZX_ColorTransformBase>());
    PZX_ColorTransformCollection copy;
    MergeHelper::MergeVal(copy, full, true);
    // The container is read directly because it gives the pointers themselves, which lets the
    // empty element be examined.
    ASSERT_EQ(2u, copy.GetContainer().size());
    EXPECT_NE(copy.GetContainer()[0].get(), full.GetContainer()[0].get());
    EXPECT_FALSE(copy.GetContainer()[1]);   // an empty element stays empty in place
    MergeHelper::MergeVal(copy, empty, false);
    EXPECT_EQ(2u, copy.GetCount());
    // Unlike an unset optional, an empty collection is a value, so with override it replaces the
    // two entries and leaves none.
    MergeHelper::MergeVal(copy, empty, true);
    EXPECT_EQ(0u, copy.GetCount());
}

namespace {

// A small fill-like hierarchy of two kinds for the kind-wise merge.
struct TestSolid;
struct TestGrad;
struct TestFillVisitor
{
    virtual void visit(TestSolid&) = 0;
    virtual void visit(TestGrad&) = 0;
};
struct TestFillConstVisitor
{
    virtual void visit(const TestSolid&) = 0;
    virtual void visit(const TestGrad&) = 0;
};
// VisitorCaster derives its finder from this class and overrides the visit of one kind only. The
// rest must have bodies here, otherwise the finder would stay abstract and could not be created.
struct TestFillDefVisitor : TestFillVisitor
{
    void visit(TestSolid&) override {}
    void visit(TestGrad&) override {}
};
// The counterpart used when the cast starts from a const object.
struct TestFillDefConstVisitor : TestFillConstVisitor
{
    void visit(const TestSolid&) override {}
    void visit(const TestGrad&) override {}
};
// The two typedefs are the names that VisitorCaster looks up in a base. Clone hands objects out in
// a unique_ptr to this type, which deletes through the base, so the destructor has to be virtual.
struct TestFill : Clonable<TestFill, Void>
{
    typedef TestFillDefVisitor DefVisitor;
    typedef TestFillDefConstVisitor DefConstVisitor;
    virtual ~TestFill() {}
    virtual void accept(TestFillVisitor& v) = 0;
    virtual void accept(TestFillConstVisitor& v) const = 0;
    // Defined below both kinds, because it needs their complete types.
    bool TryMerge(const TestFill& src);
};
struct TestSolid final : TestFill
{
    // Has to be written out, since declaring a copy constructor removes the implicit default one.
    TestSolid() {}
    // Copies own their colour, as the model's solid fill does.
    TestSolid(const TestSolid& other) : TestFill(other), colour(CopyHelper::DeepVal(other.colour)) {}
    boost::shared_ptr<PZX_ColorSpec> colour;
    void accept(TestFillVisitor& v) override { v.visit(*this); }
    void accept(TestFillConstVisitor& v) const override { v.visit(*this); }
    void Clone(std::unique_ptr<TestFill>& out) const override { out.reset(new TestSolid(*this)); }
    // The source's colour wins and arrives as a deep copy, so the two fills do not end up sharing
    // one colour object.
    void Merge(const TestSolid& src) { MergeHelper::MergeVal(colour, src.colour, true); }
};
// Holds only a number, so the implicit copy constructor is enough for Clone.
struct TestGrad final : TestFill
{
    int stops = 0;
    void accept(TestFillVisitor& v) override { v.visit(*this); }
    void accept(TestFillConstVisitor& v) const override { v.visit(*this); }
    void Clone(std::unique_ptr<TestFill>& out) const override { out.reset(new TestGrad(*this)); }
    // A plain int has no unset state, so the source's count is taken over unconditionally.
    void Merge(const TestGrad& src) { stops = src.stops; }
};
// Tries the kinds in turn and stops at the first that both objects share. Two different kinds give
// false, leaving the caller to replace the object. A further kind would need its own term here.
bool TestFill::TryMerge(const TestFill& src)
{
    return MergeHelper::TryMerge<TestSolid>(*this, src) || MergeHelper::TryMerge<TestGrad>(*this, src);
}

} // namespace

TEST(PzMerge, KindWiseMergeReplacesAnotherKindAndMergesTheSameKind)
{
    // The raw pointer is kept so that the source's colour can be changed later; src owns the
    // object.
    TestSolid* solidSrc = new TestSolid;
    solidSrc->colour = RgbSp(0x00AA00);
    boost::shared_ptr<TestFill> src(solidSrc);

    // No destination: a deep copy of the source's kind, with its own colour.
    boost::shared_ptr<TestFill> dest;
    // False here does not mean failure: it says that nothing was merged member by member, while
    // dest has in fact received a copy.
    EXPECT_FALSE(MergeHelper::MergeBase(dest, src));
    ASSERT_TRUE(dest);
    OptionalConst<TestSolid> copied = VisitorCast<TestSolid>(*dest);
    ASSERT_TRUE(copied);
    EXPECT_NE(solidSrc->colour.get(), copied->colour.get());
    EXPECT_EQ(0x00AA00u, RgbOf(copied->colour));

    // Same kind: merged member by member.
    solidSrc->colour = RgbSp(0x0000BB);
    EXPECT_TRUE(MergeHelper::MergeBase(dest, src));
    EXPECT_EQ(0x0000BBu, RgbOf(VisitorCast<TestSolid>(*dest)->colour));

    // Another kind: replaced by a copy of the source.
    boost::shared_ptr<TestFill> grad(new TestGrad);
    static_cast<TestGrad&>(*grad).stops = 3;
    // Replacement also answers false, as does the missing source further down, so the return value
    // does not tell whether dest changed.
    EXPECT_FALSE(MergeHelper::MergeBase(dest, grad));
    ASSERT_TRUE(VisitorCast<TestGrad>(*dest));
    EXPECT_NE(grad.get(), dest.get());
    EXPECT_EQ(3, VisitorCast<TestGrad>(*dest)->stops);

    // No source: nothing changes.
    boost::shared_ptr<TestFill> none;
    EXPECT_FALSE(MergeHelper::MergeBase(dest, none));
    EXPECT_EQ(3, VisitorCast<TestGrad>(*dest)->stops);
    // By now dest is a TestGrad and src a TestSolid, so the attempt for one kind is refused.
    EXPECT_FALSE(MergeHelper::TryMerge<TestSolid>(*dest, *src));
}

TEST(PzAnyMap, PutGetCopyAndMergeMembers)
{
    CopyableAnyMap<TestMembers> map;
    EXPECT_EQ(nullptr, map.PrvGet<0>());
    map.Put<0>(LineWidth(100));
    // A second Put on the same index replaces the value, so the entry count stays at 1.
    map.Put<0>(LineWidth(200));
    EXPECT_EQ(200u, map.PrvGet<0>()->Get());
    EXPECT_EQ(1u, map.GetEntryCount());
    map.Put<1>(boost::shared_ptr<PZX_ColorSpec>());   // present, holding an empty pointer
    ASSERT_NE(nullptr, map.PrvGet<1>());
    EXPECT_FALSE(*map.PrvGet<1>());
    boost::shared_ptr<PZX_ColorSpec> colour = RgbSp(0x123456);
    map.Put<1>(colour);
    EXPECT_EQ(colour.get(), map.PrvGet<1>()->get());   // storing shares

    CopyableAnyMap<TestMembers> copy(map);
    ASSERT_NE(nullptr, copy.PrvGet<1>());
    EXPECT_NE(colour.get(), copy.PrvGet<1>()->get());   // copying clones deeply
    EXPECT_EQ(0x123456u, RgbOf(*copy.PrvGet<1>()));
    // PrvGet returns a pointer to the stored shared pointer, hence the two dereferences. Changing
    // the copy's colour must leave the original at 0x123456.
    static_cast<PZX_RgbColorHex&>(**copy.PrvGet<1>()).val = 0x654321;
    EXPECT_EQ(0x123456u, RgbOf(colour));
    EXPECT_EQ(200u, copy.PrvGet<0>()->Get());

    // Member merges: a missing destination member is filled in with a copy;
    // override true overlays the source's value.
    CopyableAnyMap<TestMembers> dest;
    // A stored false is a present value, not a missing one; the merge without override further
    // down therefore keeps it.
    dest.Put<2>(false);
    CopyableAnyMap<TestMembers> src;
    src.Put<0>(LineWidth(300));
    src.Put<2>(true);
    Private::AnyMapElemMerger<TestMembers, 0>::MergeVal(dest, src, true);
    // Absent on both sides: no empty entry is created, even with override.
    Private::AnyMapElemMerger<TestMembers, 1>::MergeVal(dest, src, true);
    EXPECT_EQ(300u, dest.PrvGet<0>()->Get());
    EXPECT_EQ(nullptr, dest.PrvGet<1>());
    Private::AnyMapElemMerger<TestMembers, 2>::MergeVal(dest, src, false);
    EXPECT_FALSE(*dest.PrvGet<2>());
    Private::AnyMapElemMerger<TestMembers, 2>::MergeVal(dest, src, true);
    EXPECT_TRUE(*dest.PrvGet<2>());
    Private::AnyMapElemMerger<TestMembers, 1>::MergeVal(dest, copy, true);
    ASSERT_NE(nullptr, dest.PrvGet<1>());
    EXPECT_EQ(0x654321u, RgbOf(*dest.PrvGet<1>()));
    EXPECT_NE(copy.PrvGet<1>()->get(), dest.PrvGet<1>()->get());

    // SimpleSetterImpl and SetterImpl deliver to their targets.
    boost::shared_ptr<PZX_ColorSpec> target;
    // The setter holds a reference, so target has to outlive it. Set can be const and still write,
    // because the reference itself does not change.
    SimpleSetterImpl<PZX_ColorSpec> simple(target);
    const Setter<PZX_ColorSpec>& asSetter = simple;
    asSetter.Set(colour);
    // Delivery shares the object instead of cloning it, as Put does.
    EXPECT_EQ(colour.get(), target.get());
}

TEST(PzBuf, SizeConstructorAndCopy)
{
    PZ_Utils::Buf empty(0u);
    EXPECT_EQ(nullptr, empty.GetData());
    EXPECT_EQ(0u, empty.GetSize());
    PZ_Utils::Buf zeros(4u);
    ASSERT_EQ(4u, zeros.GetSize());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0, zeros.GetData()[i]);
    const unsigned char bytes[3] = {1, 2, 3};
    // Copy replaces both content and size, so the four zero bytes become three bytes.
    zeros.Copy(bytes, 3);
    ASSERT_EQ(3u, zeros.GetSize());
    EXPECT_EQ(0, std::memcmp(bytes, zeros.GetData(), 3));
    // The length is ignored too: the size stays 3 and does not drop to 1.
    zeros.Copy(zeros.GetData(), 1);   // its own data: kept
    EXPECT_EQ(3u, zeros.GetSize());
    // A null source empties the buffer whatever length is given.
    zeros.Copy(nullptr, 5);
    EXPECT_EQ(0u, zeros.GetSize());
    EXPECT_EQ(nullptr, zeros.GetData());
    zeros.Copy(bytes, 0);
    EXPECT_EQ(0u, zeros.GetSize());
}

namespace {

// A type that chooses its own way of copying through SharedPtrCopier, and a
// member-wise merge that takes the caller's override flag.
struct CountedCopy
{
    int value = 0;
    // A plain copy carries this number over unchanged and only the copier below adds 1, so the
    // number shows how often an object's line of descent went through the copier.
    int copies = 0;
    void Merge(const CountedCopy& src, bool override)
    {
        // A value of 0 counts as unset, so it is filled in even without override.
        if (override || !value)
            value = src.value;
    }
};

} // namespace

namespace ORX {
namespace PZ_Utils {
// Replaces the general way of copying for this one type, with Void as the unused parameter.
template <>
struct SharedPtrCopier<CountedCopy, Void>
{
    static boost::shared_ptr<CountedCopy> Copy(const CountedCopy& object, const Void&)
    {
        boost::shared_ptr<CountedCopy> copy(new CountedCopy(object));
        copy->copies = object.copies + 1;
        return copy;
    }
};
} // namespace PZ_Utils
} // namespace ORX

TEST(PzCopy, SharedPtrCopierMaybeCopyAndPrepareDest)
{
    // Every deep copy of a shared pointer goes through the type's copier.
    boost::shared_ptr<CountedCopy> src(new CountedCopy), dest;
    src->value = 4;
    CopyHelper::DeepValCopy(dest, src);
    ASSERT_TRUE(dest);
    EXPECT_EQ(1, dest->copies);
    // Filling the list only shares pointers. The deep copy then gives counts of 0 + 1 = 1 for src
    // and 1 + 1 = 2 for dest, with the empty entry kept between them.
    std::vector<boost::shared_ptr<CountedCopy>> list{src, boost::shared_ptr<CountedCopy>(), dest}, copy;
    CopyHelper::DeepCopy(copy, list);
    ASSERT_EQ(3u, copy.size());
    EXPECT_EQ(1, copy[0]->copies);
    EXPECT_FALSE(copy[1]);
    EXPECT_EQ(2, copy[2]->copies);
    // Putting a shared pointer into an optional already copies it, hence a count of 1.
    OptionalImpl<boost::shared_ptr<CountedCopy>> held(src);
    EXPECT_EQ(1, held.Get()->copies);

    // Absent object: an empty pointer; a present one: a copy of its kind.
    EXPECT_FALSE((CopyHelper::MaybeCopySharedPtr<CountedCopy, Void>(OptionalConst<const CountedCopy>(), Void())));
    boost::shared_ptr<PZX_ColorSpec> colour = RgbSp(0xABCDEF);
    boost::shared_ptr<PZX_ColorSpec> copied =
        CopyHelper::MaybeCopySharedPtr<PZX_ColorSpec, Void>(OptionalConst<const PZX_ColorSpec>(colour.get()), Void());
    EXPECT_NE(colour.get(), copied.get());
    EXPECT_EQ(0xABCDEFu, RgbOf(copied));

    std::vector<int> v{1, 2, 3};
    CopyHelper::PrepareDest(v, 0);
    EXPECT_TRUE(v.empty());
    // Old elements are dropped and room is reserved, but no elements are created: the size is 0
    // and the capacity may exceed the 40 asked for.
    CopyHelper::PrepareDest(v, 40);
    EXPECT_TRUE(v.empty());
    EXPECT_GE(v.capacity(), 40u);
}

TEST(PzMerge, FlagCarryingMergeHandsTheOverrideToTheObject)
{
    boost::shared_ptr<CountedCopy> dest(new CountedCopy), src(new CountedCopy);
    dest->value = 1;
    src->value = 2;
    MergeHelper::Merge(dest, src, false);
    EXPECT_EQ(1, dest->value);
    MergeHelper::Merge(dest, src, true);
    EXPECT_EQ(2, dest->value);
    EXPECT_EQ(0, dest->copies);   // merged in place, not copied
    // An empty destination becomes a copy through the type's copier.
    boost::shared_ptr<CountedCopy> none;
    // With nothing to merge into, the override flag plays no part: the source is copied although
    // the flag is false.
    MergeHelper::MergeWithParam(none, src, false, Void());
    ASSERT_TRUE(none);
    EXPECT_EQ(1, none->copies);
    EXPECT_EQ(2, none->value);
}
