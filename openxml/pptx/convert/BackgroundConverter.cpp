/*
 * Turns a page's background into one fill with resolved colours. GetPageBackground converts the
 * page's own background, lets each parent in turn supply a fill that is still missing, falls back
 * to white, and only then sets the page's colour map and resolves the colours. A provider with a
 * null fill stands for "no background" throughout, and that is what drives both the merging and
 * the fallback. Fills are copied between providers, while colour maps are only pointed to.
 */
#include "openxml/pptx/convert/BackgroundConverter.h"

#include "openxml/pptx/model/PZX_ColorMap.h"
#include "openxml/pptx/model/PZX_EngineUtils.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_Slide.h"
#include "openxml/pptx/model/PZX_TableStyle.h"
#include "openxml/pptx/model/PZX_Theme.h"

namespace ORX {
namespace PZX_Engine_Conv {

using namespace PZX_Engine;

namespace {

// A deep copy, because Postprocess changes a fill in place and two providers must not share one.
// Null stays null.
boost::shared_ptr<PptFillInfoProviderImpl> copyOf(const boost::shared_ptr<PptFillInfoProviderImpl>& fill)
{
    return fill ? boost::shared_ptr<PptFillInfoProviderImpl>(new PptFillInfoProviderImpl(*fill))
                : boost::shared_ptr<PptFillInfoProviderImpl>();
}

} // namespace

// Direct properties win: the style reference is looked at only when bgPr is absent, and only a
// reference brings a colour to merge. Any path that finds no fill leaves m_fill null.
PptBackgroundInfoProviderImpl::PptBackgroundInfoProviderImpl(
    PZ_Utils::OptionalConst<const PZX_SlideBackground> background, const PZX_FormatScheme* formatScheme)
{
    if (!background)
        return;
    const PZX_FillProperty* fill = nullptr;
    const PZX_ColorSpec* color = nullptr;
    if (background->bgPr)
        fill = background->bgPr->fill.get();
    else if (background->bgRef)
    {
        if (formatScheme)
            fill = background->bgRef->GetFillProperty(*formatScheme).get();
        color = background->bgRef->color.get();
    }
    if (!fill)
        return;
    const boost::shared_ptr<PZX_FillProperty> clone = fill->CloneSp();
    if (color)
        PZX_EngineUtils::MergeStyleRefColor(*clone, *color);
    m_fill = PptFillInfoConverter::Convert(*clone);
}

// The map is copied as a bare pointer, so it must outlive every provider that holds it.
PptBackgroundInfoProviderImpl::PptBackgroundInfoProviderImpl(const PptBackgroundInfoProviderImpl& other)
    : PptBackgroundInfoProvider(other), m_fill(copyOf(other.m_fill)), m_map(other.m_map)
{
}

PptBackgroundInfoProviderImpl& PptBackgroundInfoProviderImpl::operator=(const PptBackgroundInfoProviderImpl& other)
{
    if (this != &other)
    {
        m_fill = copyOf(other.m_fill);
        m_map = other.m_map;
    }
    return *this;
}

// The result points into m_fill and is valid only until an assignment or a Merge replaces that
// fill.
PZ_Utils::OptionalConst<const PptFillInfoProvider> PptBackgroundInfoProviderImpl::GetFillInfoProvider() const
{
    return PZ_Utils::OptionalConst<const PptFillInfoProvider>(m_fill.get());
}

void PptBackgroundInfoProviderImpl::Merge(const PptBackgroundInfoProviderImpl& other, bool override)
{
    // With override false, a slide without a fill, a layout with blue and a master with red give
    // blue: the layout fills the gap, and the master then finds it taken.
    if (override ? bool(other.m_fill) : !m_fill)
        m_fill = copyOf(other.m_fill);
    if (override ? other.m_map != nullptr : m_map == nullptr)
        m_map = other.m_map;
}

void PptBackgroundInfoProviderImpl::Postprocess(const PZX_ColorScheme& scheme)
{
    if (!m_fill)
        return;
    static const PZX_ColorMap standard;
    // Both branches are const objects of the same type, so the conditional yields a reference to
    // one of them and no temporary map is made.
    const PZX_ColorMapSchemeRefPair pair{m_map ? *m_map : standard, scheme};
    PptFillInfoConverter::Postprocess(*m_fill, pair);
}

namespace BackgroundConverterUtils {

namespace {

const PZX_FormatScheme* formatSchemeOf(const PZX_CommonSlide& page)
{
    return page.GetTheme().fmtScheme.get();
}

// Uses the page's own theme and sets no colour map; the caller does that after merging.
PptBackgroundInfoProviderImpl ownBackground(const PZX_CommonSlide& page)
{
    return PptBackgroundInfoProviderImpl(PZ_Utils::OptionalConst<const PZX_SlideBackground>(page.bg.get()),
                                         formatSchemeOf(page));
}

} // namespace

bool HasOwnBackground(const PZX_CommonSlide& page)
{
    // Tests the converted result, so a style reference that finds no fill in the theme counts as
    // no background.
    return bool(ownBackground(page).GetFillInfoProviderImpl());
}

boost::shared_ptr<PptBackgroundInfoProviderImpl> GetPageBackground(const PZX_CommonSlide& page)
{
    const std::pair<const PZX_ColorMap*, const PZX_ColorScheme*> colours = PZX_EngineUtils::GetSlideColorData(page);
    if (!colours.second)
        return boost::shared_ptr<PptBackgroundInfoProviderImpl>();
    boost::shared_ptr<PptBackgroundInfoProviderImpl> background(new PptBackgroundInfoProviderImpl(ownBackground(page)));
    // Each level up gives what the levels below leave unset; a level's
    // fill comes whole (never member by member).
    for (PZ_Utils::OptionalConst<const PZX_ParentSlide> parent = page.GetParent(); parent;
         parent = parent->GetParent())
        background->Merge(ownBackground(*parent), false);
    if (!background->GetFillInfoProviderImpl())
    {
        // No page sets a background: the page is plain white, whatever the
        // theme's light colours and whatever mapping the page applies, as
        // LibreOffice shows such a file (a slide whose mapping turns bg1
        // dark draws its text light on white then); a page that sets a bg1
        // background of its own still takes the theme through the mapping.
        const boost::shared_ptr<PZX_SlideBackground> fallback = PZX_CommonSlide::GetDefBg();
        PZX_RgbColorHex* white = new PZX_RgbColorHex;
        white->val = 0xFFFFFF;
        // The cast relies on the default background being a solid fill. White replaces its colour
        // before conversion, so the mapping has nothing left to change.
        static_cast<PZX_SolidFillProperty&>(*fallback->bgPr->fill).SetColorSpec(boost::shared_ptr<PZX_ColorSpec>(white));
        background->Merge(PptBackgroundInfoProviderImpl(fallback.get(), formatSchemeOf(page)), false);
    }
    // The parents' providers carry no map, so a fill inherited from the master is still resolved
    // through this page's map. This must come before Postprocess, which would otherwise use the
    // standard one.
    background->SetColorMap(colours.first);
    background->Postprocess(*colours.second);
    return background;
}

} // namespace BackgroundConverterUtils

} // namespace PZX_Engine_Conv
} // namespace ORX
