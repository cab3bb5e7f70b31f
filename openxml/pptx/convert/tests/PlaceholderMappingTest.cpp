// Placeholders per kind of page (the four tables over every model type, a
// slide's type taken from its layout, vertical kinds, text types) and the
// unit and bounds conversions.
#include <gtest/gtest.h>

#include <string>

#include "foundation/base/CsException.h"
#include "openxml/pptx/convert/GeneralConverter.h"
#include "openxml/pptx/convert/PlaceholderMapping.h"
#include "openxml/pptx/model/PZX_Shape.h"
#include "openxml/pptx/model/PZX_Slide.h"

namespace placeholder_mapping_test {

using namespace ORX;
using namespace ORX::PZX_Engine;
using namespace ORX::PZX_Engine_Conv;

boost::shared_ptr<PZX_Shape> PhShape(int type, uint32_t idx, bool vertical = false)
{
    boost::shared_ptr<PZX_Shape> shape(new PZX_Shape);
    shape->nvProps.nvPr.ph.reset(new PZX_Placeholder);
    shape->nvProps.nvPr.ph->type = static_cast<PZX_Placeholder::Type>(type);
    shape->nvProps.nvPr.ph->idx = idx;
    shape->nvProps.nvPr.ph->orient = vertical ? PZX_Placeholder::vert : PZX_Placeholder::horz;
    return shape;
}

// "PPT/HANDLING/TEXT" with "+" when the result keeps a model placeholder;
// "-" alone for no row (dropped, no placeholder, presentation defaults).
std::string Describe(const PlaceholderConverterUtils::Result& r)
{
    if (!r.info.placeholder && r.handling == PlaceholderConverterUtils::drop && r.info.type == 0 &&
        r.info.textType == TextTypeIndex_presentationDefaults)
        return "-";
    return std::to_string(r.info.type) + "/" + std::to_string(r.handling) + "/" + std::to_string(r.info.textType) +
           (r.info.placeholder ? "+" : "");
}

struct Pages
{
    PZX_SlideMaster master;
    PZX_SlideLayout layout{&master};
    PZX_Slide slide{&layout};
    PZX_NotesMaster notesMaster;
    PZX_SlideNotes notes{&notesMaster, &slide};

    Pages()
    {
        // The layout holds one placeholder of each model type, idx 100 +
        // type, for the slide to match.
        layout.spTree.reset(new PZX_ShapeTree);
        for (int type = 0; type < 16; ++type)
            layout.spTree->children.Append(PhShape(type, 100 + type));
    }
};

TEST(PlaceholderMapping, TablesPerKindOfPage)
{
    Pages pages;
    // Model types 0 body .. 15 hdr, then 16: a shape without placeholder.
    const struct
    {
        const char* page;
        const PZX_CommonSlide* slide;
        const char* expected[17];
    } rows[] = {
        {"slide", &pages.slide,
         {"14/1/1+", "9/1/3+", "16/1/1+", "15/1/0+", "22/1/1+", "13/1/0+", "24/1/1+", "20/1/1+", "23/1/1+", "-",
          "0/0/1+", "8/1/3+", "21/1/1+", "19/1/1+", "7/1/3+", "-", "0/1/3"}},
        {"layout", &pages.layout,
         {"14/3/1+", "9/2/3+", "16/3/1+", "1/2/0+", "22/3/1+", "1/2/0+", "24/3/1+", "20/3/1+", "23/3/1+", "-",
          "0/0/1+", "8/2/3+", "21/3/1+", "19/3/1+", "7/2/3+", "-", "0/2/3"}},
        {"master", &pages.master,
         {"2/1/1+", "9/1/3+", "-", "-", "-", "1/1/0+", "-", "-", "-", "-", "-", "8/1/3+", "-", "-", "7/1/3+", "-",
          "0/1/3"}},
        {"notes", &pages.notes,
         {"14/1/1+", "9/1/3+", "-", "-", "-", "-", "-", "-", "-", "0/0/1+", "-", "8/1/3+", "-", "-", "7/1/3+",
          "10/1/1+", "0/1/3"}},
        // A notes master has no table: every shape is dropped.
        {"notes master", &pages.notesMaster,
         {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}},
    };
    for (const auto& row : rows)
        for (int type = 0; type <= 16; ++type)
        {
            SCOPED_TRACE(std::string(row.page) + " type " + std::to_string(type));
            if (type == 16)
            {
                EXPECT_EQ(row.expected[type], Describe(PlaceholderConverterUtils::Map(*row.slide, {})));
                continue;
            }
            // On a slide the shape's own type is obj: the layout's decides.
            boost::shared_ptr<PZX_Shape> shape =
                PhShape(row.slide == &pages.slide ? PZX_Placeholder::obj : type, 100 + type);
            const PlaceholderConverterUtils::Result r = PlaceholderConverterUtils::Map(*row.slide, shape->GetPh());
            EXPECT_EQ(row.expected[type], Describe(r));
            if (r.info.placeholder)
            {
                // A copy: the shape's placeholder is not shared.
                EXPECT_NE(shape->nvProps.nvPr.ph.get(), r.info.placeholder.get());
                EXPECT_EQ(type, r.info.placeholder->type);
                EXPECT_EQ(100u + type, r.info.placeholder->idx);
            }
        }
}

TEST(PlaceholderMapping, SlidesVerticalKindsAndTextTypes)
{
    Pages pages;
    pages.layout.spTree->children.Append(PhShape(PZX_Placeholder::title, 7, true));
    pages.layout.spTree->children.Append(PhShape(PZX_Placeholder::body, 8, true));
    const struct
    {
        const PZX_CommonSlide* page;
        int type;
        uint32_t idx;
        bool vertical;
        const char* expected;
    } rows[] = {
        // A slide placeholder without a layout match is an ordinary shape
        // whose text still follows its own type.
        {&pages.slide, PZX_Placeholder::title, 999, false, "0/1/0"},
        {&pages.slide, PZX_Placeholder::dt, 999, false, "0/1/3"},
        // The slide's orientation counts, the layout's type.
        {&pages.slide, PZX_Placeholder::obj, 105, true, "17/1/0+"},
        {&pages.slide, PZX_Placeholder::obj, 100, true, "18/1/1+"},
        {&pages.slide, PZX_Placeholder::obj, 107, true, "20/1/1+"},
        {&pages.slide, PZX_Placeholder::obj, 7, false, "13/1/0+"},
        // Masters and layouts: the vertical kinds only for 13 and 14.
        {&pages.layout, PZX_Placeholder::body, 1, true, "18/3/1+"},
        {&pages.layout, PZX_Placeholder::title, 1, true, "1/2/0+"},
        {&pages.master, PZX_Placeholder::body, 1, true, "2/1/1+"},
        {&pages.notes, PZX_Placeholder::body, 1, true, "18/1/1+"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.type) + " idx " + std::to_string(row.idx));
        boost::shared_ptr<PZX_Shape> shape = PhShape(row.type, row.idx, row.vertical);
        EXPECT_EQ(row.expected, Describe(PlaceholderConverterUtils::Map(*row.page, shape->GetPh())));
    }
    // A slide without a layout, or on a layout without a tree: no match.
    PZX_Slide orphan(nullptr);
    EXPECT_EQ("0/1/1", Describe(PlaceholderConverterUtils::Map(orphan, PhShape(0, 100)->GetPh())));
    PZX_SlideLayout bare(&pages.master);
    PZX_Slide onBare(&bare);
    EXPECT_EQ("0/1/1", Describe(PlaceholderConverterUtils::Map(onBare, PhShape(0, 100)->GetPh())));
    // A placeholder its layout lacks takes its master's that serves it (a
    // centred title the master's title, an object its body); one the master
    // lacks too stays an ordinary shape.
    Pages withMaster;
    withMaster.master.spTree.reset(new PZX_ShapeTree);
    withMaster.master.spTree->children.Append(PhShape(PZX_Placeholder::title, 0));
    withMaster.master.spTree->children.Append(PhShape(PZX_Placeholder::body, 1));
    const struct
    {
        int type;
        uint32_t idx;
        const char* expected;
    } inherited[] = {{PZX_Placeholder::title, 999, "13/1/0+"},
                     {PZX_Placeholder::ctrTitle, 999, "13/1/0+"},
                     {PZX_Placeholder::body, 999, "14/1/1+"},
                     {PZX_Placeholder::dt, 999, "0/1/3"},
                     {PZX_Placeholder::obj, 105, "13/1/0+"}};
    for (const auto& row : inherited)
    {
        SCOPED_TRACE("from the master: " + std::to_string(row.type) + " idx " + std::to_string(row.idx));
        EXPECT_EQ(row.expected, Describe(PlaceholderConverterUtils::Map(withMaster.slide, PhShape(row.type, row.idx)->GetPh())));
    }
    PZX_SlideLayout bareOfMaster(&withMaster.master);
    PZX_Slide onBareOfMaster(&bareOfMaster);
    EXPECT_EQ("14/1/1+", Describe(PlaceholderConverterUtils::Map(onBareOfMaster, PhShape(0, 100)->GetPh())));
    // LibreOffice's "Title Slide" and "Title, Content" layouts, their
    // placeholders without idx: a slide's content (obj) is a body, from the
    // master's body or the layout's content, never a second title; its
    // title a title.
    const struct
    {
        int second;   // the layout's, after its title
        int type;     // the slide's
        const char* expected;
    } libreOffice[] = {{PZX_Placeholder::subTitle, PZX_Placeholder::obj, "14/1/1+"},
                       {PZX_Placeholder::subTitle, PZX_Placeholder::title, "13/1/0+"},
                       {PZX_Placeholder::subTitle, PZX_Placeholder::subTitle, "16/1/1+"},
                       {PZX_Placeholder::obj, PZX_Placeholder::obj, "19/1/1+"},
                       {PZX_Placeholder::body, PZX_Placeholder::obj, "14/1/1+"}};
    for (const auto& row : libreOffice)
    {
        SCOPED_TRACE("without idx: " + std::to_string(row.second) + " " + std::to_string(row.type));
        PZX_SlideLayout titled(&withMaster.master);
        titled.spTree.reset(new PZX_ShapeTree);
        titled.spTree->children.Append(PhShape(PZX_Placeholder::title, 0));
        titled.spTree->children.Append(PhShape(row.second, 0));
        PZX_Slide onTitled(&titled);
        EXPECT_EQ(row.expected, Describe(PlaceholderConverterUtils::Map(onTitled, PhShape(row.type, 0)->GetPh())));
    }

    const int32_t indices[] = {0, 1, 2, 3, 4, -1};
    const PptTextType types[] = {PptTextType_title, PptTextType_body, PptTextType_other,
                                 PptTextType_other, static_cast<PptTextType>(3), static_cast<PptTextType>(3)};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(types[i], PlaceholderConverterUtils::GetTextType(indices[i])) << indices[i];
}

TEST(UnitConversion, EmuToMasterUnitsAndBounds)
{
    typedef GeneralConverterUtils G;
    const struct
    {
        int32_t emu, master;
    } rows[] = {{914400, 576}, {12700, 8}, {1587, 0}, {-1588, -1}, {-1587, 0}, {0, 0},
                {2147483647, 1352745}, {-2147483647 - 1, -1352745}};
    for (const auto& r : rows)
    {
        EXPECT_EQ(r.master, G::EmuToMasterUnit(r.emu)) << r.emu;
        if (r.emu >= 0)
        {
            EXPECT_EQ(uint32_t(r.master), G::EmuToMasterUnit(uint32_t(r.emu))) << r.emu;
        }
        EXPECT_EQ(int64_t(r.master), G::EmuToMasterUnit(int64_t(r.emu))) << r.emu;
    }
    EXPECT_EQ(2705491u, G::EmuToMasterUnit(4294967295u));
    EXPECT_EQ(-17179869176LL, G::EmuToMasterUnit(int64_t(-27273042316900LL)));
    // The ranged kinds keep their range.
    EXPECT_EQ(32256, G::EmuToMasterUnit(PZ_Utils::TextIndent(51206400)).Get());
    EXPECT_EQ(-32256, G::EmuToMasterUnit(PZ_Utils::TextIndent(-51206400)).Get());
    EXPECT_EQ(32256u, G::EmuToMasterUnit(PZ_Utils::TextMargin(51206400)).Get());
    EXPECT_EQ(12672u, G::EmuToMasterUnit(PZ_Utils::LineWidth(20116800)).Get());
    EXPECT_EQ(17179869176LL, G::EmuToMasterUnit(PZ_Utils::Coordinate(27273042316900LL)).Get());

    // Each edge on its own: x 1587, cx 1588 gives edges 1587 and 3175.
    const struct
    {
        int64_t x, y;
        uint64_t cx, cy;
        CsRect<int32_t> emu, master;
    } xfrms[] = {
        {1587, 0, 1588, 914400, {1587, 0, 3175, 914400}, {0, 0, 2, 576}},
        {-1588, -914400, 3176, 1828800, {-1588, -914400, 1588, 914400}, {-1, -576, 1, 576}},
        // Only the low 32 bits of each edge count.
        {4294967296LL + 914400, 0, 4294967296ULL, 1, {914400, 0, 914400, 1}, {576, 0, 576, 0}},
        {2147483647, 0, 1, 0, {2147483647, 0, -2147483647 - 1, 0}, {1352745, 0, -1352745, 0}},
    };
    for (const auto& t : xfrms)
    {
        SCOPED_TRACE(t.x);
        PZX_Transform2D xfrm;
        xfrm.off.x = t.x;
        xfrm.off.y = t.y;
        xfrm.ext.cx = t.cx;
        xfrm.ext.cy = t.cy;
        CsRect<int32_t> bounds;
        G::SetBounds(xfrm, bounds);
        EXPECT_EQ(t.emu, bounds);
        CsRect<int32_t> separate;
        G::ConvertBounds(bounds, separate);
        EXPECT_EQ(t.master, separate);
        G::ConvertBounds(bounds, bounds);
        EXPECT_EQ(t.master, bounds);
        CsRect<int32_t> direct(9, 9, 9, 9);
        G::ConvertBounds(xfrm, direct);
        EXPECT_EQ(t.master, direct);
    }

    EXPECT_EQ(65536, G::PercentageToFixedPoint(100000));
    EXPECT_EQ(524288, G::PercentageToFixedPoint(800000));
    EXPECT_EQ(32768, G::PercentageToFixedPoint(50000));
    EXPECT_EQ(0, G::PercentageToFixedPoint(0));
    EXPECT_EQ(1407374882, G::PercentageToFixedPoint(2147483647u));
}

} // namespace placeholder_mapping_test
