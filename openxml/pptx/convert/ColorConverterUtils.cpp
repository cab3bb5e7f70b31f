/*
 * Turns a model colour into a plain RGB value in two stages: the colour and its transform list are
 * first put into one common form, then the transforms are applied to the base colour. A scheme
 * colour goes by way of the page's map and a theme slot before its own transforms run. The wrapper
 * puts this work off by holding a clone of the model colour, and its RGB value changes only in
 * Postprocess or by assignment. Postprocess therefore has to follow the last Merge.
 */
#include "openxml/pptx/convert/ColorConverterUtils.h"

#include "openxml/pptx/model/PZX_ColorConverter.h"
#include "openxml/pptx/model/PZX_ColorMap.h"
#include "openxml/pptx/model/PZX_ColorSpec.h"
#include "openxml/pptx/model/PZX_EngineUtils.h"
#include "openxml/pptx/model/PZ_ColorConverter.h"
#include "openxml/pptx/model/PZ_UtilsVisitorCast.h"

namespace ORX {
namespace PZX_Engine_Conv {

using namespace PZX_Engine;
using PZ_Utils::PZ_ColorConverter;
using PZ_Utils::PZ_ColorSchemable;

namespace {

CsColour toColour(const ZV_Color& c)
{
    CsColour out;
    out.alpha = c.alpha;
    out.red = c.red;
    out.green = c.green;
    out.blue = c.blue;
    return out;
}

} // namespace

CsColour ColorConverterUtils::Black()
{
    return CsColour(0x000000u);
}

// Reads the base colour without asking for its kind, so the caller must have ruled out a scheme
// colour first, as PresToRGB does.
CsColour ColorConverterUtils::AnyNonSchemeToRGB(const PZX_ColorSpec& given)
{
    const PZ_ColorSchemable engine = PZX_ColorConverter::Convert(given);
    return toColour(PZ_ColorConverter::Transform(engine.GetColor(), engine.GetTransforms()));
}

CsColour ColorConverterUtils::PresToRGB(const PZX_ColorSpec& given)
{
    if (PZ_Utils::VisitorCast<PZX_SchemeColor>(given))
        return Black();
    return AnyNonSchemeToRGB(given);
}

CsColour ColorConverterUtils::AnyToRGB(const PZX_ColorScheme& scheme, const PZX_ColorMap& map,
                                       const PZX_ColorSpec& given)
{
    const PZ_ColorSchemable own = PZX_ColorConverter::Convert(given);
    if (own.GetKind() == PZ_ColorSchemable::RgbColor)
        return toColour(PZ_ColorConverter::Transform(own.GetColor(), own.GetTransforms()));
    // The placeholder has no entry in a colour map, so it must be answered before the lookup
    // below.
    if (own.GetSchemeColor() == PZ_ColorSchemable::phClr)
        return Black();
    const PZX_SchemeColor::SchemeColorVal val = PZX_ColorConverter::ConvertSchemeColorIndex(own.GetSchemeColor());
    const unsigned slot = static_cast<unsigned>(PZX_EngineUtils::ResolveColor(val, map));
    // The cast to unsigned turns a negative slot into a huge number, so this one comparison covers
    // both ends of the array.
    if (slot >= scheme.colors.size() || !scheme.colors[slot])
        return Black();
    const PZ_ColorSchemable theme = PZX_ColorConverter::Convert(*scheme.colors[slot]);
    // A theme colour that names a scheme colour itself (which DrawingML does
    // not allow) has no RGB of its own: it is taken as opaque black.
    const ZV_Color base = theme.GetKind() == PZ_ColorSchemable::RgbColor ? theme.GetColor() : ZV_Color{255, 0, 0, 0};
    const ZV_Color themed = PZ_ColorConverter::Transform(base, theme.GetTransforms());
    // The order matters because transforms do not commute: a luminance of 80 % that the slot
    // halves and the reference raises by 20 points gives 60 %, the other way round 50 %.
    return toColour(PZ_ColorConverter::Transform(themed, own.GetTransforms()));
}

PptColorWrapper::PptColorWrapper() : m_color(ColorConverterUtils::Black()) {}

PptColorWrapper::PptColorWrapper(const PZX_ColorSpec& given)
    : m_spec(given.CloneSp()), m_color(ColorConverterUtils::Black())
{
}

PptColorWrapper::PptColorWrapper(const PptColorWrapper& other)
    : PZX_Base(other), m_spec(other.m_spec ? other.m_spec->CloneSp() : boost::shared_ptr<PZX_ColorSpec>()),
      m_color(other.m_color), m_resolved(other.m_resolved)
{
}

PptColorWrapper& PptColorWrapper::operator=(const PptColorWrapper& other)
{
    if (this != &other)
    {
        m_spec = other.m_spec ? other.m_spec->CloneSp() : boost::shared_ptr<PZX_ColorSpec>();
        m_color = other.m_color;
        m_resolved = other.m_resolved;
    }
    return *this;
}

PptColorWrapper::~PptColorWrapper() {}

void PptColorWrapper::Postprocess(PZ_Utils::OptionalConst<const PZX_ColorMapSchemeRefPair> pair)
{
    if (!m_spec)
        return;
    // Each call starts again from the model colour, not from the last RGB value, so resolving
    // twice does not apply the transforms twice.
    m_color = pair ? ColorConverterUtils::AnyToRGB(pair->scheme, pair->map, *m_spec)
                   : ColorConverterUtils::PresToRGB(*m_spec);
    m_resolved = true;
}

void PptColorWrapper::Merge(const PZX_ColorSpec& given, bool override)
{
    if (override || !m_spec)
        m_spec = given.CloneSp();
}

} // namespace PZX_Engine_Conv
} // namespace ORX
