#include <gtest/gtest.h>

#include "openxml/pptx/model/PZX_EngineUtils.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_Presentation.h"
#include "openxml/pptx/model/PZX_Slide.h"
#include "openxml/pptx/model/PZX_Theme.h"
#include "openxml/pptx/model/PZ_UtilsVisitorCast.h"

using namespace ORX;
using namespace ORX::PZ_Utils;
using namespace ORX::PZX_Engine;

namespace {

typedef PZX_Placeholder P;

// A shape on the slide, a placeholder of the type and idx when type >= 0,
// with a transform of width `cx` when cx is not 0.
const PZX_Shape& AddShape(PZX_CommonSlide& slide, int type, uint32_t idx = 0, uint64_t cx = 0)
{
    boost::shared_ptr<PZX_Shape> shape(new PZX_Shape);
    if (type >= 0) {
        shape->nvProps.nvPr.ph.reset(new PZX_Placeholder);
        shape->nvProps.nvPr.ph->type = P::Type(type);
        shape->nvProps.nvPr.ph->idx = idx;
    }
    if (cx) {
        shape->spPr.xfrm.reset(new PZX_Transform2D);
        shape->spPr.xfrm->ext.cx = cx;
    }
    slide.spTree->children.Append(shape);
    return *shape;
}

P Ph(P::Type type, uint32_t idx = 0)
{
    P p;
    p.type = type;
    p.idx = idx;
    return p;
}

} // namespace

TEST(PzxSlide, PlaceholderSearchesByLevel)
{
    // The master's type classes.
    PZX_SlideMaster master;
    AddShape(master, -1);
    AddShape(master, P::title);
    AddShape(master, P::body);
    AddShape(master, P::obj);
    AddShape(master, P::dt);
    const struct
    {
        P::Type wanted;
        int found;   // -1: none
    } cases[] = {{P::body, 2},    {P::subTitle, 2}, {P::clipArt, 2}, {P::media, 2}, {P::pic, 2},     {P::chart, 2},
                 {P::dgm, 2},     {P::tbl, 2},      {P::obj, 2},     {P::title, 1}, {P::ctrTitle, 1}, {P::dt, 4},
                 {P::ftr, -1},    {P::sldNum, -1},  {P::hdr, -1},    {P::sldImg, -1}};
    PZX_CommonSlide::PhCollectionAdapter phs(master.spTree->children);
    for (const auto& c : cases) {
        const unsigned found = PZX_SlideMaster::SearchPh(phs, Ph(c.wanted), 0);
        EXPECT_EQ(c.found < 0 ? 5u : unsigned(c.found), found) << c.wanted;
        EXPECT_EQ(c.found < 0, !master.SearchShape(Ph(c.wanted), 0)) << c.wanted;
    }
    EXPECT_EQ(5u, PZX_SlideMaster::SearchPh(phs, Ph(P::body), 3));   // started past it
    EXPECT_FALSE(master.SearchShape(Ph(P::body), 9));
    EXPECT_FALSE(master.ShapeIdxToOptional(5));
    EXPECT_TRUE(master.ShapeIdxToOptional(4));

    // A layout by idx, a title only with a title unless the slide's type is
    // obj, which takes the layout's (placeholders written without idx, as
    // LibreOffice writes them, all have idx 0), but an obj without idx only
    // an obj or a body; a notes master by exact type. The same shapes serve
    // as the layout's (a slide's placeholder wanted) and as the slide's (a
    // layout's placeholder wanted).
    PZX_SlideLayout layout(&master);
    AddShape(layout, P::subTitle, 1);
    AddShape(layout, P::body, 7);
    AddShape(layout, P::subTitle);
    AddShape(layout, P::title);
    AddShape(layout, P::body, 3);
    const struct
    {
        P::Type wanted;
        uint32_t idx;
        unsigned start, onLayout, onSlide;   // 5: none
    } searches[] = {{P::body, 7, 0, 1, 1},     {P::obj, 1, 0, 0, 0},      {P::subTitle, 0, 0, 2, 2},
                    {P::body, 0, 0, 2, 2},     {P::title, 0, 0, 3, 3},    {P::ctrTitle, 0, 0, 3, 3},
                    {P::title, 7, 0, 5, 5},    {P::title, 3, 0, 5, 5},    {P::subTitle, 0, 3, 5, 5},
                    {P::body, 3, 0, 4, 4},     {P::obj, 0, 0, 5, 2},      {P::obj, 0, 3, 5, 5}};
    for (const auto& c : searches) {
        PZX_CommonSlide::PhCollectionAdapter phs(layout.spTree->children);
        const P wanted = Ph(c.wanted, c.idx);
        EXPECT_EQ(c.onLayout, PZX_SlideLayout::SearchPhOnLayout(phs, wanted, c.start)) << c.wanted << " " << c.idx;
        EXPECT_EQ(c.onSlide, PZX_SlideLayout::SearchPhOnSlide(phs, wanted, c.start)) << c.wanted << " " << c.idx;
    }
    // LibreOffice's pages, every placeholder without idx: a slide's title
    // and content (obj) on its layouts "Title, Content", "Title Slide" and
    // one with a body. The content never takes the layout's title or
    // subtitle (it would become a second title); the layout's content
    // reaches the slide's content only.
    const struct
    {
        P::Type second;        // the layout's: title, then this
        P::Type wanted;        // the slide's
        unsigned onLayout;     // 2: none
        unsigned onSlide;      // the layout's `second` among the slide's title and obj; 2: none
    } pages[] = {{P::obj, P::obj, 1, 1},        {P::subTitle, P::obj, 2, 2}, {P::body, P::obj, 1, 1},
                 {P::subTitle, P::title, 0, 2}, {P::obj, P::title, 0, 1}};
    for (const auto& c : pages) {
        PZX_SlideLayout page(&master);
        AddShape(page, P::title);
        AddShape(page, c.second);
        PZX_Slide slide(&page);
        AddShape(slide, P::title);
        AddShape(slide, P::obj);
        EXPECT_EQ(c.onLayout, PZX_SlideLayout::SearchPhOnLayout(PZX_CommonSlide::PhCollectionAdapter(page.spTree->children),
                                                                Ph(c.wanted), 0))
            << c.second << " " << c.wanted;
        EXPECT_EQ(c.onSlide, PZX_SlideLayout::SearchPhOnSlide(PZX_CommonSlide::PhCollectionAdapter(slide.spTree->children),
                                                               Ph(c.second), 0))
            << c.second;
    }
    PZX_NotesMaster notesMaster;
    AddShape(notesMaster, P::sldImg);
    AddShape(notesMaster, P::body);
    EXPECT_EQ(1u, PZX_NotesMaster::SearchPh(PZX_CommonSlide::PhCollectionAdapter(notesMaster.spTree->children),
                                            Ph(P::body), 0));
    EXPECT_EQ(2u, PZX_NotesMaster::SearchPh(PZX_CommonSlide::PhCollectionAdapter(notesMaster.spTree->children),
                                            Ph(P::subTitle), 0));
}

TEST(PzxSlide, BoundsThroughThePlaceholderChainThemesAndColours)
{
    PZX_SlideMaster master;
    AddShape(master, P::title, 0, 500);
    AddShape(master, P::body, 0, 900);
    PZX_SlideLayout layout(&master);
    AddShape(layout, P::subTitle, 1);   // no transform: the master's body
    AddShape(layout, P::subTitle, 0, 800);
    AddShape(layout, P::title, 0, 700);
    PZX_Slide slide(&layout);
    const PZX_Shape& own = AddShape(slide, P::title, 0, 300);
    const PZX_Shape& fromLayout = AddShape(slide, P::ctrTitle, 0);
    const PZX_Shape& fromMaster = AddShape(slide, P::subTitle, 1);
    const PZX_Shape& subtitle = AddShape(slide, P::subTitle, 0);
    const PZX_Shape& unmatched = AddShape(slide, P::subTitle, 5);
    const PZX_Shape& plain = AddShape(slide, -1);
    const struct
    {
        const PZX_Shape* shape;
        uint64_t cx;   // 0: none
    } cases[] = {{&own, 300},      {&fromLayout, 700}, {&fromMaster, 900},
                 {&subtitle, 800}, {&unmatched, 0},    {&plain, 0}};
    for (const auto& c : cases) {
        const PZX_Transform2D* xfrm = PZX_EngineUtils::GetShapeBounds(*c.shape, slide);
        EXPECT_EQ(c.cx, xfrm ? xfrm->ext.cx : 0u);
    }

    // One theme along the chain; notes take their notes master's.
    EXPECT_EQ(&master.GetTheme(), &layout.GetTheme());
    EXPECT_EQ(&master.GetTheme(), &slide.GetTheme());
    EXPECT_EQ(&master, slide.GetSlideMaster());
    PZX_NotesMaster notesMaster;
    PZX_SlideNotes notes(&notesMaster, &slide);
    EXPECT_EQ(&notesMaster.GetTheme(), &notes.GetTheme());
    EXPECT_EQ(&notesMaster, notes.GetParent().get());
    EXPECT_FALSE(master.GetParent());

    // The colour map of the nearest level that has one; the master's scheme.
    auto data = PZX_EngineUtils::GetSlideColorData(slide);
    EXPECT_EQ(master.colorMap.get(), data.first);
    EXPECT_EQ(master.theme->clrScheme.get(), data.second);
    layout.SetColorMap(boost::shared_ptr<PZX_ColorMap>(new PZX_ColorMap));
    EXPECT_EQ(layout.colorMap.get(), PZX_EngineUtils::GetSlideColorData(slide).first);
    slide.SetColorMap(boost::shared_ptr<PZX_ColorMap>(new PZX_ColorMap));
    EXPECT_EQ(slide.colorMap.get(), PZX_EngineUtils::GetSlideColorData(slide).first);
    EXPECT_EQ(notesMaster.colorMap.get(), PZX_EngineUtils::GetSlideColorData(notes).first);
    EXPECT_EQ(notesMaster.theme->clrScheme.get(), PZX_EngineUtils::GetSlideColorData(notes).second);

    // The default background: a solid bg1 fill.
    boost::shared_ptr<PZX_SlideBackground> bg = PZX_CommonSlide::GetDefBg();
    ASSERT_TRUE(bg->bgPr && bg->bgPr->fill);
    boost::shared_ptr<PZX_ColorSpec> color = PZX_FillProperty::GetColor(*bg->bgPr->fill);
    ASSERT_TRUE(color);
    OptionalConst<const PZX_SchemeColor> scheme = VisitorCast<PZX_SchemeColor>(static_cast<const PZX_ColorSpec&>(*color));
    ASSERT_TRUE(scheme);
    EXPECT_EQ(PZX_SchemeColor::bg1, scheme->val);
    EXPECT_NE(bg.get(), PZX_CommonSlide::GetDefBg().get());
}

TEST(PzxPresentation, Defaults)
{
    PZX_Presentation p;
    EXPECT_EQ(914400u, p.sldSz.cx.Get());
    EXPECT_EQ(914400u, p.sldSz.cy.Get());
    EXPECT_EQ(ST_SlideSize::custom, p.sldSz.type);
    EXPECT_EQ(6, int(ST_SlideSize::custom));
    EXPECT_EQ(13, int(ST_SlideSize::screen16x9));
    EXPECT_EQ(0u, p.notesSz.cx);
    EXPECT_EQ(50000, p.serverZoom);
    EXPECT_EQ(1, p.firstSlideNum);
    EXPECT_TRUE(p.showSpecialPlsOnTitleSld);
    EXPECT_TRUE(p.autoCompressPictures);
    EXPECT_TRUE(p.strictFirstAndLastChars);
    EXPECT_EQ(1u, p.bookmarkIdSeed);
    ASSERT_TRUE(p.theme);
    EXPECT_FALSE(p.theme->fmtScheme);
    EXPECT_FALSE(p.defaultTextStyle);
    EXPECT_FALSE(p.props.showPr);
    PZX_PresentationShowProps show;
    EXPECT_FALSE(show.loop);
    EXPECT_TRUE(show.showAnimation);
    EXPECT_TRUE(show.useTimings);
}
