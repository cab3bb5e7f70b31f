// The table-style model: style references resolved against a theme's
// schemes by their index rules, table parts by their numbers, border sides,
// and copies of themeable styles that share nothing with their source.
#include <gtest/gtest.h>

#include "openxml/pptx/model/PZX_ColorSpec.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_LineProps.h"
#include "openxml/pptx/model/PZX_TableStyle.h"
#include "openxml/pptx/model/PZX_Theme.h"

namespace {

using namespace ORX;
using namespace ORX::PZX_Engine;

// Entries are told apart by address: each list gets three objects of one kind, and a reference
// must hand back the very object its index names.
TEST(PzxTableStyle, ReferenceIndexRules)
{
    PZX_FormatScheme scheme;
    std::vector<const PZX_FillProperty*> fills, backgrounds;
    std::vector<const PZX_LineProps*> lines;
    for (int i = 0; i < 3; ++i)
    {
        boost::shared_ptr<PZX_FillProperty> fill(new PZX_NoFillProperty), bg(new PZX_NoFillProperty);
        boost::shared_ptr<PZX_LineProps> line(new PZX_LineProps);
        scheme.fillStyleLst.Append(fill);
        scheme.bgFillStyleLst.Append(bg);
        scheme.lnStyleLst.Append(line);
        // Plain pointers are enough for comparing, since the scheme's lists keep the objects alive
        // after the shared pointers of this pass are gone.
        fills.push_back(fill.get());
        backgrounds.push_back(bg.get());
        lines.push_back(line.get());
    }
    const struct
    {
        // Indices count from one. 1 to 3 pick from fillStyleLst, so 3 gives fills[2]; from 1001 on
        // they pick from the background list, so 1003 gives backgrounds[2]. 0, 1000 and a number
        // past the end of a list give null, up to the largest unsigned value, which must not wrap
        // round to an entry.
        unsigned idx;
        const PZX_FillProperty* fill;
    } fillCases[] = {{0, nullptr},           {1, fills[0]},      {3, fills[2]},  {4, nullptr},
                     {999, nullptr},         {1000, nullptr},    {1001, backgrounds[0]},
                     {1003, backgrounds[2]}, {1004, nullptr},    {0xFFFFFFFFu, nullptr}};
    for (const auto& c : fillCases)
    {
        PZX_FillPropsStyleRef ref;
        ref.idx = c.idx;
        EXPECT_EQ(c.fill, ref.GetFillProperty(scheme).get()) << c.idx;
    }
    const struct
    {
        // Lines have a single list, with the same count from one and null outside it.
        unsigned idx;
        const PZX_LineProps* line;
    } lineCases[] = {{0, nullptr}, {1, lines[0]}, {3, lines[2]}, {4, nullptr}};
    for (const auto& c : lineCases)
    {
        PZX_LinePropsStyleRef ref;
        ref.idx = c.idx;
        EXPECT_EQ(c.line, ref.GetLineProps(scheme).get()) << c.idx;
    }
    PZX_FontScheme fonts;
    PZX_FontStyleRef font;
    font.idx = ST_FontCollectionIndexVal::major;
    // The result points at the scheme's own member and is no copy, so it can be used only while
    // fonts exists.
    EXPECT_EQ(&fonts.majorFont, font.GetFontCollection(fonts).get());
    font.idx = ST_FontCollectionIndexVal::minor;
    EXPECT_EQ(&fonts.minorFont, font.GetFontCollection(fonts).get());
    font.idx = ST_FontCollectionIndexVal::none;
    EXPECT_FALSE(font.GetFontCollection(fonts));
}

TEST(PzxTableStyle, PartsAndBorders)
{
    PZX_TableStyle style;
    // Parts are known by their place number. Only 12 is set; its neighbours 11 and 13 and the
    // first place stay null, which catches a number that is off by one.
    style.members.Put<12>(boost::shared_ptr<PZX_TablePartStyle>(new PZX_TablePartStyle));
    EXPECT_NE(nullptr, style.members.PrvGet<12>());
    EXPECT_EQ(nullptr, style.members.PrvGet<0>());
    EXPECT_EQ(nullptr, style.members.PrvGet<11>());
    EXPECT_EQ(nullptr, style.members.PrvGet<13>());

    PZX_TableCellBorderStyle border;
    const boost::shared_ptr<PZX_ThemeableLineStyle> first(new PZX_ThemeableLineProperty),
        second(new PZX_ThemeableLinePropsStyleRef);
    border.SetLeft(first);
    // The second call replaces the value in place 3. PrvGet gives a pointer to the shared pointer
    // kept there, hence the extra dereference below.
    border.SetLeft(second);
    ASSERT_NE(nullptr, border.members.PrvGet<3>());
    EXPECT_EQ(second, *border.members.PrvGet<3>());
    EXPECT_EQ(nullptr, border.members.PrvGet<0>());
    // A copy of the border holds its own line styles.
    PZX_TableCellBorderStyle copy(border);
    ASSERT_NE(nullptr, copy.members.PrvGet<3>());
    EXPECT_NE(second, *copy.members.PrvGet<3>());
    // A reference is copied as a reference: the copy has the object's real type and is not cut
    // down to the base.
    EXPECT_NE(nullptr, dynamic_cast<PZX_ThemeableLinePropsStyleRef*>(copy.members.PrvGet<3>()->get()));

    // A reference to a style never registered visits as a reference.
    struct Kind : PZX_TableStyleDefConstVisitor
    {
        // 0 means that no visit arrived; 2 is set only by the overload for an id.
        int seen = 0;
        void visit(const PZX_TableStyleId&) override { seen = 2; }
    } kind;
    const PZX_TableStyleId id;
    static_cast<const PZX_TableStyleBase&>(id).accept(kind);
    EXPECT_EQ(2, kind.seen);
    EXPECT_FALSE(id.style);
}

TEST(PzxTableStyle, CopiesShareNothing)
{
    PZX_ThemeableLineProperty line;
    line.line->members.Put<5>(PZ_Utils::LineWidth(100u));
    std::unique_ptr<PZX_ThemeableLineStyle> clone;
    line.Clone(clone);
    auto& copy = dynamic_cast<PZX_ThemeableLineProperty&>(*clone);
    ASSERT_NE(line.line, copy.line);
    // With a shared inner object this would change the source as well, and the next check would
    // read 200.
    copy.line->members.Put<5>(PZ_Utils::LineWidth(200u));
    EXPECT_EQ(100u, line.line->members.PrvGet<5>()->Get());

    PZX_ThemeableLinePropsStyleRef ref;
    ref.ref->idx = 2;
    ref.ref->color.reset(new PZX_RgbColorHex);
    PZX_ThemeableLinePropsStyleRef refCopy(ref);
    EXPECT_EQ(2u, refCopy.ref->idx);
    ASSERT_TRUE(refCopy.ref->color);
    EXPECT_NE(ref.ref, refCopy.ref);
    EXPECT_NE(ref.ref->color, refCopy.ref->color);
    EXPECT_NE(nullptr, dynamic_cast<PZX_RgbColorHex*>(refCopy.ref->color.get()));
    // A reference without a colour must copy to one without a colour, so the copying cannot count
    // on one being there.
    ref.ref->color.reset();
    EXPECT_FALSE(PZX_ThemeableLinePropsStyleRef(ref).ref->color);

    PZX_ThemeableFillProperty fill;
    fill.SetFillProperty(boost::shared_ptr<PZX_FillProperty>(new PZX_SolidFillProperty));
    PZX_ThemeableFillProperty fillCopy(fill);
    EXPECT_NE(fill.fill, fillCopy.fill);
    EXPECT_NE(nullptr, dynamic_cast<PZX_SolidFillProperty*>(fillCopy.fill.get()));
    PZX_ThemeableFontRef font;
    font.ref->idx = ST_FontCollectionIndexVal::minor;
    std::unique_ptr<PZX_ThemeableFontStyle> fontClone;
    font.Clone(fontClone);
    // The cast to a reference throws when the clone is of another kind, so the index is compared
    // only on a real font reference.
    EXPECT_EQ(ST_FontCollectionIndexVal::minor, dynamic_cast<PZX_ThemeableFontRef&>(*fontClone).ref->idx);
}

} // namespace
