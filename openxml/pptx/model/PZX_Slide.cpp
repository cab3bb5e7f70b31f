#include "openxml/pptx/model/PZX_Slide.h"

#include "openxml/pptx/model/PZX_ColorSpec.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_Theme.h"

namespace ORX {
namespace PZX_Engine {

namespace {

// The first present placeholder from start on that the test accepts; the
// count when none.
template <class Match>
unsigned int Search(const PZX_PhCollection& phs, unsigned int start, Match match)
{
    const unsigned int count = phs.GetCount();
    for (unsigned int i = start; i < count; ++i)
    {
        const PZ_Utils::OptionalConst<PZX_Placeholder>& candidate = phs.Get(i);
        if (candidate && match(*candidate))
            return i;
    }
    return count;
}

// Which placeholder types a master placeholder of the type stands in for.
bool MasterServes(PZX_Placeholder::Type master, PZX_Placeholder::Type wanted)
{
    switch (master)
    {
    case PZX_Placeholder::body:
        switch (wanted)
        {
        case PZX_Placeholder::body:
        case PZX_Placeholder::subTitle:
        case PZX_Placeholder::clipArt:
        case PZX_Placeholder::media:
        case PZX_Placeholder::pic:
        case PZX_Placeholder::chart:
        case PZX_Placeholder::dgm:
        case PZX_Placeholder::tbl:
        case PZX_Placeholder::obj: return true;
        default: return false;
        }
    case PZX_Placeholder::title: return wanted == PZX_Placeholder::title || wanted == PZX_Placeholder::ctrTitle;
    case PZX_Placeholder::ftr:
    case PZX_Placeholder::sldNum:
    case PZX_Placeholder::dt: return wanted == master;
    default: return false;
    }
}

bool IsTitle(PZX_Placeholder::Type type)
{
    return type == PZX_Placeholder::title || type == PZX_Placeholder::ctrTitle;
}

// Whether a layout's placeholder stands in for a slide's. By idx; a slide
// placeholder of a type of its own (not obj, which takes its layout's type)
// and a title match only as both titles or neither: files that leave idx
// out (0) on every placeholder would otherwise give a slide's title the
// subtitle or body that comes first in its layout, as neither PowerPoint
// nor LibreOffice reads them. An obj without idx (0) is the slide's content
// (LibreOffice writes its outline so): it takes only the content of its
// layout, an obj or a body, never the title or subtitle that also stand at
// idx 0 there, which would make the outline a second title.
bool LayoutStandsIn(const PZX_Placeholder& layout, const PZX_Placeholder& slide)
{
    if (layout.idx != slide.idx)
        return false;
    if (slide.type != PZX_Placeholder::obj)
        return IsTitle(layout.type) == IsTitle(slide.type);
    return slide.idx != 0 || layout.type == PZX_Placeholder::obj || layout.type == PZX_Placeholder::body;
}

} // namespace

PZX_CommonSlide::PZX_CommonSlide() : spTree(new PZX_ShapeTree) {}

PZ_Utils::OptionalConst<const PZX_ShapeBase> PZX_CommonSlide::ShapeIdxToOptional(unsigned int index) const
{
    if (!spTree || index >= spTree->children.GetCount())
        return {};
    return &spTree->children.Get(index);
}

boost::shared_ptr<PZX_SlideBackground> PZX_CommonSlide::GetDefBg()
{
    boost::shared_ptr<PZX_SlideBackground> bg(new PZX_SlideBackground);
    bg->bgPr.reset(new PZX_BackgroundProps);
    PZX_SchemeColor* bg1 = new PZX_SchemeColor;
    boost::shared_ptr<PZX_ColorSpec> color(bg1);
    bg1->val = PZX_SchemeColor::bg1;
    PZX_SolidFillProperty* solid = new PZX_SolidFillProperty;
    bg->bgPr->fill.reset(solid);
    solid->SetColorSpec(color);
    return bg;
}

PZX_MasterBase::PZX_MasterBase() : theme(new PZX_Theme) { SetColorMap(boost::shared_ptr<PZX_ColorMap>(new PZX_ColorMap)); }

PZ_Utils::OptionalConst<const PZX_ShapeBase> PZX_SlideMaster::SearchShape(const PZX_Placeholder& ph,
                                                                          unsigned int start) const
{
    return ShapeIdxToOptional(SearchPh(PhCollectionAdapter(spTree->children), ph, start));
}

unsigned int PZX_SlideMaster::SearchPh(const PZX_PhCollection& phs, const PZX_Placeholder& ph, unsigned int start)
{
    return Search(phs, start, [&](const PZX_Placeholder& p) { return MasterServes(p.type, ph.type); });
}

PZ_Utils::OptionalConst<const PZX_ShapeBase> PZX_NotesMaster::SearchShape(const PZX_Placeholder& ph,
                                                                          unsigned int start) const
{
    return ShapeIdxToOptional(SearchPh(PhCollectionAdapter(spTree->children), ph, start));
}

unsigned int PZX_NotesMaster::SearchPh(const PZX_PhCollection& phs, const PZX_Placeholder& ph, unsigned int start)
{
    return Search(phs, start, [&](const PZX_Placeholder& p) { return p.type == ph.type; });
}

PZ_Utils::OptionalConst<const PZX_ShapeBase> PZX_SlideLayout::SearchShape(const PZX_Placeholder& ph,
                                                                          unsigned int start) const
{
    return ShapeIdxToOptional(SearchPhOnLayout(PhCollectionAdapter(spTree->children), ph, start));
}

unsigned int PZX_SlideLayout::SearchPhOnLayout(const PZX_PhCollection& phs, const PZX_Placeholder& ph,
                                               unsigned int start)
{
    return Search(phs, start, [&](const PZX_Placeholder& p) { return LayoutStandsIn(p, ph); });
}

unsigned int PZX_SlideLayout::SearchPhOnSlide(const PZX_PhCollection& phs, const PZX_Placeholder& ph,
                                              unsigned int start)
{
    // The layout's placeholder among the slide's: the pairs the search on
    // the layout makes.
    return Search(phs, start, [&](const PZX_Placeholder& p) { return LayoutStandsIn(ph, p); });
}

} // namespace PZX_Engine
} // namespace ORX

#include "openxml/pptx/model/PZX_EngineUtils.h"

namespace ORX {
namespace PZX_Engine {

namespace {

// The colour map a slide of the chain overrides with; the governing master.
struct ColorDataFinder : PZX_SlideConstVisitor
{
    const PZX_ColorMap* map = nullptr;
    const PZX_MasterBase* master = nullptr;
    static const PZX_ColorMap* Own(const PZX_CommonSlide& s) { return s.colorMap.get(); }
    void visit(const PZX_Slide& s) override
    {
        map = Own(s);
        if (!map)
            map = Own(*s.GetLayout());
        visit(*s.GetSlideMaster());
        map = map ? map : Own(*master);
    }
    void visit(const PZX_SlideLayout& s) override
    {
        master = s.GetMaster();
        map = Own(s) ? Own(s) : Own(*master);
    }
    void visit(const PZX_SlideNotes& s) override
    {
        master = s.GetNotesMaster();
        map = Own(s) ? Own(s) : Own(*master);
    }
    void visit(const PZX_SlideMaster& s) override
    {
        master = &s;
        map = map ? map : Own(s);
    }
    void visit(const PZX_NotesMaster& s) override
    {
        master = &s;
        map = map ? map : Own(s);
    }
};

// Takes the transform of whatever shape it visits.
class ShapeBoundsRetriever : public PZX_ShapePropRetriever
{
public:
    void visit(const PZX_GroupShape& s) override { m_xfrm = s.grpSpPr.xfrm.get(); }
    void visit(const PZX_Shape& s) override { m_xfrm = s.GetXfrm(); }
    void visit(const PZX_GraphicalObjectFrame& s) override { m_xfrm = s.GetXfrm(); }
    void visit(const PZX_Connector& s) override { m_xfrm = s.GetXfrm(); }
    void visit(const PZX_Picture& s) override { m_xfrm = s.GetXfrm(); }
    bool IsPropFound() const override { return m_xfrm != nullptr; }
    void Reset() override { m_xfrm = nullptr; }
    const PZX_Transform2D* Get() const { return m_xfrm; }

private:
    const PZX_Transform2D* m_xfrm = nullptr;
};

} // namespace

std::pair<const PZX_ColorMap*, const PZX_ColorScheme*> PZX_EngineUtils::GetSlideColorData(const PZX_CommonSlide& slide)
{
    ColorDataFinder finder;
    slide.accept(finder);
    const PZX_ColorScheme* scheme = finder.master ? finder.master->GetTheme().clrScheme.get() : nullptr;
    return std::make_pair(finder.map, scheme);
}

bool PZX_EngineUtils::GetShapeProp(const PZX_ShapeBase& shape, const PZX_CommonSlide& slide,
                                   PZX_ShapePropRetriever& retriever)
{
    retriever.Reset();
    shape.accept(retriever);
    if (retriever.IsPropFound())
        return true;
    const PZX_ShapeBase* current = &shape;
    const PZX_CommonSlide* level = &slide;
    // Each step climbs one level (slide, layout, master), so the walk ends.
    for (;;)
    {
        PZ_Utils::OptionalConst<PZX_Placeholder> ph = current->GetPh();
        if (!ph)
            return false;
        PZ_Utils::OptionalConst<const PZX_ParentSlide> parent = level->GetParent();
        if (!parent)
            return false;
        PZ_Utils::OptionalConst<const PZX_ShapeBase> found = parent->SearchShape(*ph, 0);
        if (!found)
            return false;
        current = found.get();
        level = parent.get();
        retriever.Reset();
        current->accept(retriever);
        if (retriever.IsPropFound())
            return true;
    }
}

const PZX_Transform2D* PZX_EngineUtils::GetShapeBounds(const PZX_ShapeBase& shape, const PZX_CommonSlide& slide)
{
    ShapeBoundsRetriever retriever;
    return GetShapeProp(shape, slide, retriever) ? retriever.Get() : nullptr;
}

} // namespace PZX_Engine
} // namespace ORX
