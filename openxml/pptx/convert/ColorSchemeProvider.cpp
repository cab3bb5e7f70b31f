/*
 * Works out a page's .ppt scheme colours by naming a DrawingML scheme colour for each index and
 * resolving it against the map and scheme the provider points to. FillColorSchemeAtom drives it:
 * it asks GetColor for one index after another, GetColor picks the named getter, and that getter
 * calls Resolve with the same index.
 */
#include "openxml/pptx/convert/ColorSchemeProvider.h"

#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "openxml/pptx/convert/ColorConverterUtils.h"
#include "openxml/pptx/model/PZX_ColorMap.h"
#include "openxml/pptx/model/PZX_ColorSpec.h"

namespace ORX {
namespace PZX_Engine_Conv {

using PZX_Engine::PZX_SchemeColor;

namespace {

// The position in this table is the .ppt colour number, so the entries must keep their order.
const PZX_SchemeColor::SchemeColorVal PptSchemeSources[ColorSchemeConverterUtils::PptColorCount] = {
    PZX_SchemeColor::bg1,     PZX_SchemeColor::tx1,     PZX_SchemeColor::bg2,   PZX_SchemeColor::tx2,
    PZX_SchemeColor::accent1, PZX_SchemeColor::accent2, PZX_SchemeColor::hlink, PZX_SchemeColor::folHlink};

} // namespace

int ColorSchemeConverterUtils::PptToPptx(uint32_t pptColor)
{
    return pptColor < PptColorCount ? static_cast<int>(PptSchemeSources[pptColor]) : -1;
}

CsColour PptColorSchemeInfoProviderImpl::Resolve(uint32_t pptColor) const
{
    const int source = ColorSchemeConverterUtils::PptToPptx(pptColor);
    if (source < 0)
        return ColorConverterUtils::Black();
    PZX_SchemeColor color;
    color.val = static_cast<PZX_SchemeColor::SchemeColorVal>(source);
    return ColorConverterUtils::AnyToRGB(*m_scheme, *m_map, color);
}

CsColour PptColorSchemeInfoProviderImpl::GetColor(uint32_t pptColor) const
{
    // Goes through the virtual getters instead of straight to Resolve, so a derived class that
    // overrides one getter changes the indexed answer too.
    switch (pptColor)
    {
    case 0: return GetBackground();
    case 1: return GetTextAndLines();
    case 2: return GetShadows();
    case 3: return GetTitleText();
    case 4: return GetFills();
    case 5: return GetAccent();
    case 6: return GetAccentAndHyperlink();
    case 7: return GetAccentAndFollowedHyperlink();
    default: return ColorConverterUtils::Black();
    }
}

void FillColorSchemeAtom(const PptColorSchemeInfoProvider& provider, PptColorSchemeAtom& atom)
{
    for (uint32_t i = 0; i < PptColorSchemeAtom::ColourCount; ++i)
    {
        atom.m_colours[i] = provider.GetColor(i);
        // Must come after the assignment, which copies the alpha as well; a theme colour with an
        // alpha transform would otherwise stay translucent.
        atom.m_colours[i].alpha = 255;
    }
}

} // namespace PZX_Engine_Conv
} // namespace ORX
