/*
 * Tests the small building blocks under the presentation model: range-checked numbers, optionals,
 * a shared list that copies on write, a collection of shared pointers and casts made through
 * visitors. Failures are told apart by the code in CsException, such as 1004 for a value out of
 * range and 1005 for a bad collection index. Several tests compare addresses or reference counts
 * as well as values, because who shares and who owns an object is part of what these templates
 * promise.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "openxml/pptx/model/PZX_ColorSpec.h"
#include "openxml/pptx/model/PZ_ColorSchemable.h"
#include "openxml/pptx/model/PZ_PrimitiveType.h"
#include "openxml/pptx/model/PZ_UtilsCollection.h"
#include "openxml/pptx/model/PZ_UtilsOptional.h"
#include "openxml/pptx/model/PZ_UtilsVisitorCast.h"

using namespace ORX;
using namespace ORX::PZ_Utils;
using namespace ORX::PZX_Engine;

namespace {

// Returns the code of a CsException, or 0 if the call succeeds. It takes a plain function pointer,
// so only lambdas without captures can be passed. Exceptions of other types are not caught.
int CodeOf(void (*f)())
{
    try {
        f();
    } catch (const CsException& e) {
        return e.m_code;
    }
    return 0;
}

} // namespace

TEST(PzPrimitiveType, BoundsAreInclusiveAndOutsideThrows1004)
{
    // The slide size range is the schema's 914400..51206400 (1 to 56 inches).
    EXPECT_EQ(0, CodeOf([] { SlideSizeCoordinate(914400); }));
    EXPECT_EQ(0, CodeOf([] { SlideSizeCoordinate(51206400); }));
    EXPECT_EQ(1004, CodeOf([] { SlideSizeCoordinate(914399); }));
    EXPECT_EQ(1004, CodeOf([] { SlideSizeCoordinate(51206401); }));
    EXPECT_EQ(0, CodeOf([] { FixedPercentage(-100000); }));
    EXPECT_EQ(1004, CodeOf([] { FixedPercentage(-100001); }));
    EXPECT_EQ(1004, CodeOf([] { TextFontSize(99); }));
    // The LL suffix is there because these limits are far beyond 32 bits.
    EXPECT_EQ(0, CodeOf([] { Coordinate(-27273042316900LL); }));
    EXPECT_EQ(1004, CodeOf([] { Coordinate(27273042316901LL); }));
    // A transform stores its raw value unchecked; the range is tested only when the value is read
    // as a particular type. A bad entry can therefore sit in a list until it is used.
    EXPECT_EQ(1004, CodeOf([] { PZ_ColorTransform{PZ_ColorTransform::LumModCode, -1}.GetVal<PositivePercentage>(); }));
    EXPECT_EQ(1004, CodeOf([] { PZ_ColorTransform{PZ_ColorTransform::HueCode, 21600001}.GetHue(); }));
}

TEST(PzOptional, AssignCopySetAndDeepCopyOfSharedPointers)
{
    OptionalImpl<std::string> a, b;
    a.Set("first");
    a.Set("second");
    ASSERT_TRUE(a.IsSet());
    EXPECT_EQ("second", a.Get());
    b = a;
    EXPECT_EQ("second", b.Get());
    // Assigning an unset optional clears the destination instead of leaving it alone, unlike a
    // merge.
    a = OptionalImpl<std::string>();
    EXPECT_FALSE(a.IsSet());
    std::string other = "third";
    // The optional passed in only points at other; Copy stores a value of its own.
    b.Copy(OptionalConst<std::string>(&other));
    EXPECT_EQ("third", b.Get());
    b.Copy(OptionalConst<std::string>());
    EXPECT_FALSE(b.IsSet());

    // A held shared pointer is deep-copied: the copy owns its own colour.
    boost::shared_ptr<PZX_ColorSpec> color(new PZX_RgbColorHex);
    static_cast<PZX_RgbColorHex&>(*color).val = 0x123456;
    color->GetTransforms().GetList().Append(boost::shared_ptr<PZX_ColorTransformBase>(new PZX_ColorTransformTint(40000)));
    // The constructor already clones, so color, oc and copy hold three separate colours.
    OptionalImpl<boost::shared_ptr<PZX_ColorSpec>> oc(color);
    OptionalImpl<boost::shared_ptr<PZX_ColorSpec>> copy(oc);
    ASSERT_TRUE(copy.IsSet());
    EXPECT_NE(color.get(), copy.Get().get());
    EXPECT_NE(color.get(), oc.Get().get());
    EXPECT_EQ(0x123456u, static_cast<PZX_RgbColorHex&>(*copy.Get()).val);
    ASSERT_EQ(1u, copy.Get()->GetTransforms().GetList().GetCount());
    // Comparing the transforms' addresses shows that the copy goes down into the list and does not
    // stop at the colour.
    EXPECT_NE(&color->GetTransforms().GetList().Get(0), &copy.Get()->GetTransforms().GetList().Get(0));
    EXPECT_EQ(40000, copy.Get()->GetTransforms().GetList().Get(0).GetTransform().value);
    // An empty pointer stays empty and set.
    OptionalImpl<boost::shared_ptr<PZX_ColorSpec>> empty{boost::shared_ptr<PZX_ColorSpec>()};
    // Being set and holding an object are separate facts, and a copy has to keep both.
    OptionalImpl<boost::shared_ptr<PZX_ColorSpec>> emptyCopy(empty);
    EXPECT_TRUE(emptyCopy.IsSet());
    EXPECT_FALSE(emptyCopy.Get());
}

TEST(PzRefCountedList, GrowsInStepsOfFiveAndCopiesOnWrite)
{
    // Capacity is rounded up to a multiple of five: 1 gives 5, 6 gives 10, and 10 is already a
    // multiple.
    EXPECT_EQ(0u, PZ_ColorTransformList::RoundSize(0));
    EXPECT_EQ(5u, PZ_ColorTransformList::RoundSize(1));
    EXPECT_EQ(10u, PZ_ColorTransformList::RoundSize(6));
    EXPECT_EQ(10u, PZ_ColorTransformList::RoundSize(10));

    PZ_ColorSchemable first(ZV_PackedRgb{0x4F81BD});
    // Five entries fill the first block exactly, so the next one added to either list needs a
    // larger block.
    for (int i = 0; i < 5; ++i)
        first.GetTransforms().Append(PZ_ColorTransform{PZ_ColorTransform::AlphaCode, i});
    EXPECT_EQ(5u, first.GetTransforms().GetCapacity());
    // Copying the colour only adds a reference to the same block, seen as equal data pointers and
    // a count of 2.
    PZ_ColorSchemable second(first);
    EXPECT_EQ(first.GetTransforms().GetData(), second.GetTransforms().GetData());
    EXPECT_EQ(2u, first.GetTransforms().GetData()->refs);
    // Writing to a shared list first gives the writer its own block. The first list keeps its five
    // entries and its count falls back to 1, while the second needs room for six and gets ten.
    second.GetTransforms().Insert(0, PZ_ColorTransform{PZ_ColorTransform::TintCode, 7});
    EXPECT_NE(first.GetTransforms().GetData(), second.GetTransforms().GetData());
    EXPECT_EQ(1u, first.GetTransforms().GetData()->refs);
    ASSERT_EQ(5u, first.GetTransforms().GetCount());
    EXPECT_EQ(0, first.GetTransforms()[0].value);
    EXPECT_EQ(4, first.GetTransforms()[4].value);
    ASSERT_EQ(6u, second.GetTransforms().GetCount());
    EXPECT_EQ(10u, second.GetTransforms().GetCapacity());
    EXPECT_EQ(PZ_ColorTransform::TintCode, second.GetTransforms()[0].type);
    EXPECT_EQ(4, second.GetTransforms()[5].value);
    // Not shared: the sixth entry reallocates in place to 10.
    first.GetTransforms().Append(PZ_ColorTransform{PZ_ColorTransform::AlphaCode, 5});
    EXPECT_EQ(10u, first.GetTransforms().GetCapacity());
    EXPECT_EQ(5, first.GetTransforms()[5].value);
    // Assignment releases the old list and shares the new one.
    second = first;
    EXPECT_EQ(first.GetTransforms().GetData(), second.GetTransforms().GetData());
    EXPECT_EQ(2u, first.GetTransforms().GetData()->refs);
}

TEST(PzRefCountedList, CountStopsAt65535AndBadPositionThrows)
{
    PZ_ColorTransformList list;
    // Reserves everything up front so that the appends below need no growth. 65535 is 5 x 13107,
    // so rounding leaves it unchanged.
    list.PrepareForModification(65535);
    EXPECT_EQ(65535u, list.GetCapacity());
    for (uint32_t i = 0; i < 65535; ++i)
        list.Append(PZ_ColorTransform{0, 0});
    EXPECT_EQ(65535u, list.GetCount());
    try {
        list.Append(PZ_ColorTransform{0, 0});
        // Reached only if the append did not throw.
        FAIL();
    } catch (const CsException& e) {
        EXPECT_EQ(-4, e.m_code);
    }
    // The refused append leaves the list as it was.
    EXPECT_EQ(65535u, list.GetCount());
    PZ_ColorTransformList big;
    EXPECT_THROW(big.PrepareForModification(65536), CsException);
    PZ_ColorTransformList small;
    // Valid positions run from 0 to the count, so an empty list accepts only 0.
    EXPECT_THROW(small.Insert(1, PZ_ColorTransform{0, 0}), CsException);
}

namespace {
struct Item
{
    explicit Item(int v) : value(v) {}
    int value;
};
// The wrapped vector holds shared pointers to Item, so entries share ownership with the test's own
// variables.
typedef StlCollectionWrapper<std::vector, Item> ItemList;
typedef boost::shared_ptr<Item> ItemPtr;

// Reads through the base interface. Each number is followed by a space, which is why the expected
// strings end in one.
std::string Values(const ConstCollection<Item>& list)
{
    std::string out;
    for (unsigned i = 0; i < list.GetCount(); ++i)
        out += std::to_string(list.Get(i).value) + " ";
    return out;
}
} // namespace

TEST(PzCollection, AppendInsertRemoveAndIndexErrors)
{
    ItemList list;
    EXPECT_EQ(0u, list.GetCount());
    ItemPtr a(new Item(1)), b(new Item(2)), c(new Item(3));
    Collection<Item>& asCollection = list;
    asCollection.Append(a);
    list.Append(b);
    list.Append(c);
    EXPECT_EQ("1 2 3 ", Values(list));
    // The item comes first and the position second, the reverse of Insert on the reference-counted
    // list.
    list.Insert(ItemPtr(new Item(0)), 0);
    // A position equal to the count is allowed and appends.
    list.Insert(ItemPtr(new Item(4)), list.GetCount());
    EXPECT_EQ("0 1 2 3 4 ", Values(list));
    ItemPtr removed = list.Remove(2);
    EXPECT_EQ(2, removed->value);
    EXPECT_EQ(2, b.use_count());   // b and removed; the list dropped its own
    EXPECT_EQ("0 1 3 4 ", Values(list));
    // The arguments are a first index and a count: from 0 1 3 4 this takes out 1 and 3.
    list.RemoveRange(1, 2);
    EXPECT_EQ("0 4 ", Values(list));
    list.RemoveRange(1, 0);
    EXPECT_EQ("0 4 ", Values(list));
    list.Append(a);
    list.Append(a);
    // The same object may stand in the list twice. Its earlier entry went with RemoveRange, so the
    // three owners are a and the two new entries.
    EXPECT_EQ(3, a.use_count());
    list.Get(0).value = 9;
    EXPECT_EQ("9 4 1 1 ", Values(list));

    struct Case
    {
        const char* what;
        // Run later, against the list of four entries. Insert at 5 is one past the allowed end;
        // RemoveRange(3, 2) starts at a valid index but would reach 5; RemoveRange(5, 0) is
        // refused for its start even though it removes nothing.
        std::function<void()> call;
    } cases[] = {
        {"Get", [&] { list.Get(4); }},
        {"Get const", [&] { static_cast<const ItemList&>(list).Get(100); }},
        {"Insert", [&] { list.Insert(a, 5); }},
        {"Remove", [&] { list.Remove(4); }},
        {"RemoveRange", [&] { list.RemoveRange(3, 2); }},
        {"RemoveRange first", [&] { list.RemoveRange(5, 0); }},
    };
    for (const Case& k : cases) {
        try {
            k.call();
            ADD_FAILURE() << k.what;
        } catch (const CsException& e) {
            EXPECT_EQ(1005, e.m_code) << k.what;
        }
    }
    // The failed calls changed nothing, including the range whose first index was valid.
    EXPECT_EQ("9 4 1 1 ", Values(list));
}

TEST(PzVisitorCast, FindsOnlyTheRequestedKind)
{
    PZX_SchemeColor scheme;
    scheme.val = PZX_SchemeColor::accent2;
    PZX_RgbColorHex rgb;
    // Both objects are seen through the base type, so the kind can be found only by visiting them.
    PZX_ColorSpec& asScheme = scheme;
    const PZX_ColorSpec& asRgb = rgb;
    OptionalConst<PZX_SchemeColor> found = VisitorCast<PZX_SchemeColor>(asScheme);
    ASSERT_TRUE(found.IsSet());
    // The result points at the original object; casting makes no copy.
    EXPECT_EQ(&scheme, found.get());
    EXPECT_FALSE(VisitorCast<PZX_SchemeColor>(asRgb).IsSet());
    EXPECT_TRUE(VisitorCast<PZX_RgbColorHex>(asRgb).IsSet());
    // This cast is a plain upcast with no search, so the result is set for any object. The extra
    // parentheses keep the comma in the template arguments from splitting the macro's argument.
    EXPECT_TRUE((ClonableCast<PZX_ColorSpec, Void>(asRgb).IsSet()));
    // Clones are deep and of the same kind.
    boost::shared_ptr<PZX_ColorSpec> clone = asScheme.CloneSp();
    ASSERT_TRUE(VisitorCast<PZX_SchemeColor>(*clone).IsSet());
    EXPECT_EQ(PZX_SchemeColor::accent2, VisitorCast<PZX_SchemeColor>(*clone)->val);
}
