#include "openxml/pptx/convert/FillConverter.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "formats/officeart/EshColor.h"
#include "formats/officeart/EshPropVal.h"
#include "openxml/pptx/convert/FillSetters.h"
#include "openxml/pptx/model/PZX_Blip.h"
#include "openxml/pptx/model/PZX_ColorSpec.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZ_UtilsVisitorCast.h"

namespace ORX {
namespace PZX_Engine_Conv {

using namespace PZX_Engine;

namespace {

typedef PptFillInfoProviderImpl::GradientStop GradientStop;
typedef PptFillInfoProviderImpl::GradientStops GradientStops;

boost::shared_ptr<PptColorWrapper> copyOf(const boost::shared_ptr<PptColorWrapper>& color)
{
    return color ? boost::shared_ptr<PptColorWrapper>(new PptColorWrapper(*color))
                 : boost::shared_ptr<PptColorWrapper>();
}

boost::shared_ptr<GradientStops> copyOf(const boost::shared_ptr<GradientStops>& stops)
{
    if (!stops)
        return boost::shared_ptr<GradientStops>();
    boost::shared_ptr<GradientStops> copy(new GradientStops);
    copy->reserve(stops->size());
    for (const boost::shared_ptr<GradientStop>& stop : *stops)
        copy->push_back(boost::shared_ptr<GradientStop>(new GradientStop(*stop)));
    return copy;
}

// A wrapper of the colour, black when the model left it empty.
boost::shared_ptr<PptColorWrapper> wrap(const boost::shared_ptr<PZX_ColorSpec>& color)
{
    if (color)
        return boost::shared_ptr<PptColorWrapper>(new PptColorWrapper(*color));
    PZX_RgbColorHex black;
    return boost::shared_ptr<PptColorWrapper>(new PptColorWrapper(black));
}

// The opacity of a colour as a 16.16 fraction of its alpha.
int32_t opacityOf(const CsColour& colour)
{
    return static_cast<int32_t>((static_cast<uint32_t>(colour.alpha) * 65536u) / 255u);
}

// value / 100000 x 65536 in double, truncated.
int32_t cropOf(int32_t value)
{
    return static_cast<int32_t>(value / 100000.0 * 65536.0);
}

// The focus rectangle's insets, each within the box (0 to 100 %); a
// missing rectangle or inset is 0.
PptFillInfoProviderImpl::PathFocus focusOf(const PZX_RelativeRect* rect)
{
    PptFillInfoProviderImpl::PathFocus focus;
    if (!rect)
        return focus;
    auto inset = [](const PZ_Utils::OptionalImpl<int32_t>& v) {
        return v.IsSet() ? std::min<int32_t>(100000, std::max<int32_t>(0, v.Get())) : 0;
    };
    focus.l = inset(rect->l);
    focus.t = inset(rect->t);
    focus.r = inset(rect->r);
    focus.b = inset(rect->b);
    return focus;
}

// A tile of the picture: its pixels at the picture's own pixels per inch
// (96, 9525 EMU a pixel, when it states none or an unlikely number) scaled
// by sx and sy (thousandths of a percent, 100 % by default; a mirrored
// tile's size is its magnitude), within 32 bits; the alignment's point of
// the tile (top left by default). The offsets tx and ty are not kept.
PptFillInfoProviderImpl::Tile tileOf(const PZX_TileFillModeProperty& mode, const PZX_Blip& blip)
{
    typedef PZX_TileFillModeProperty M;
    PptFillInfoProviderImpl::Tile tile;
    auto side = [](int32_t pixels, double perInch, const PZ_Utils::OptionalImpl<int32_t>& scale) {
        const double s = scale.IsSet() ? std::fabs(double(scale.Get())) : 100000.0;
        const double pixel = perInch >= 1 && perInch <= 100000 ? 914400.0 / perInch : 9525.0;
        const double emu = std::round(pixels * pixel * s / 100000.0);
        return pixels > 0 ? static_cast<int32_t>(std::min(emu, 2147483647.0)) : 0;
    };
    tile.width = side(blip.pixelWidth, blip.perInchX, mode.sx);
    tile.height = side(blip.pixelHeight, blip.perInchY, mode.sy);
    if (mode.algn.IsSet())
    {
        const M::RectAlignmentVal a = mode.algn.Get();
        if (a == M::t || a == M::ctr || a == M::b)
            tile.alignX = 32768;
        else if (a == M::tr || a == M::r || a == M::br)
            tile.alignX = 65536;
        if (a == M::l || a == M::ctr || a == M::r)
            tile.alignY = 32768;
        else if (a == M::bl || a == M::b || a == M::br)
            tile.alignY = 65536;
    }
    return tile;
}

// A fraction of 100000 as 16.16.
int32_t fixedOf(int32_t value)
{
    return static_cast<int32_t>(int64_t(value) * 65536 / 100000);
}

EshColor rgbOf(const CsColour& colour)
{
    EshColor rgb;
    EshColor::rgb(static_cast<unsigned char>(colour.red), static_cast<unsigned char>(colour.green),
                  static_cast<unsigned char>(colour.blue), rgb);
    return rgb;
}

template <class T>
void mergeOptional(PZ_Utils::OptionalImpl<T>& dest, const PZ_Utils::OptionalImpl<T>& src, bool override)
{
    if (override ? src.IsSet() : !dest.IsSet())
        dest = src;
}

class FillKindConverter : public PZX_FillPropertyConstVisitor
{
public:
    explicit FillKindConverter(PptFillInfoProviderImpl& provider) : m_provider(provider) {}

    void visit(const PZX_NoFillProperty&) override { m_provider.m_kind = PptFillInfoProviderImpl::NoFill; }
    void visit(const PZX_GroupFillProperty&) override { m_provider.m_kind = PptFillInfoProviderImpl::GroupFill; }
    // A pattern's colours default to black on white; without a preset it
    // is half and half.
    void visit(const PZX_PatternFillProperty& fill) override
    {
        m_provider.m_kind = PptFillInfoProviderImpl::PatternFill;
        m_provider.m_color = wrap(fill.fgClr);
        if (fill.bgClr)
            m_provider.m_backColor = wrap(fill.bgClr);
        else
        {
            PZX_RgbColorHex white;
            white.val = 0xFFFFFF;
            m_provider.m_backColor.reset(new PptColorWrapper(white));
        }
        m_provider.m_pattern.Set(fill.prst.IsSet() ? int32_t(fill.prst.Get())
                                                   : int32_t(PZX_PatternFillProperty::pct50));
    }
    void visit(const PZX_SolidFillProperty& fill) override
    {
        m_provider.m_color = wrap(fill.GetColorSpec());
        m_provider.m_kind = PptFillInfoProviderImpl::SolidFill;
    }
    void visit(const PZX_GradientFillProperty& fill) override
    {
        // A path gradient (circle, rectangle, shape) keeps where its shade
        // ends; any other gradient is linear, by default at 0 degrees.
        boost::shared_ptr<PZX_ShadeProperties> fallback;
        const PZX_ShadeProperties* shade = fill.shade.get();
        PZ_Utils::OptionalConst<const PZX_LineShadeProperties> linear;
        PZ_Utils::OptionalConst<const PZX_PathShadeProperties> path;
        if (shade)
        {
            linear = PZ_Utils::VisitorCast<PZX_LineShadeProperties>(*shade);
            path = PZ_Utils::VisitorCast<PZX_PathShadeProperties>(*shade);
        }
        if (!linear && !path)
        {
            fallback = PZX_GradientFillProperty::GetDefaultShadeProperties();
            linear = PZ_Utils::VisitorCast<PZX_LineShadeProperties>(*fallback);
        }
        m_provider.m_kind = PptFillInfoProviderImpl::GradientFill;
        if (path)
        {
            PptFillInfoProviderImpl::PathFocus focus = focusOf(path->fillToRect.get());
            focus.round = path->path.IsSet() && path->path.Get() == PZX_PathShadeProperties::circle;
            m_provider.m_path.Set(focus);
        }
        else if (linear && linear->ang.IsSet())
            m_provider.m_angle.Set(static_cast<int32_t>(static_cast<unsigned int>(linear->ang.Get()) / 60000.0));
        m_provider.ClearGradientStops();
        const PZX_GradientStopCollection& stops = fill.gsLst;
        for (unsigned int i = 0; i < stops.GetCount(); ++i)
        {
            const PZX_GradientStop& stop = stops.Get(i);
            const float position = static_cast<float>(stop.pos) / 100000.0f;
            m_provider.AddGradientStop(
                boost::shared_ptr<GradientStop>(new GradientStop(position, wrap(stop.GetColorSpec()))));
        }
    }
    void visit(const PZX_BlipFillProperty& fill) override
    {
        // A picture fill whose picture could not be found draws no fill.
        if (!fill.blip || !fill.blip->pictureIndex.IsSet())
            return;
        m_provider.m_blip.Set(fill.blip->pictureIndex.Get() + 1);
        if (const boost::shared_ptr<PZX_DuotoneEffect>* duotone = fill.blip->effects.PrvGet<11>())
            if (*duotone && (*duotone)->clr1 && (*duotone)->clr2)
            {
                m_provider.m_duotoneDark = wrap((*duotone)->clr1);
                m_provider.m_duotoneLight = wrap((*duotone)->clr2);
            }
        if (const bool* grey = fill.blip->effects.PrvGet<10>())
            m_provider.m_grey = *grey;
        if (const boost::shared_ptr<PZX_BiLevelEffect>* biLevel = fill.blip->effects.PrvGet<6>())
            m_provider.m_biLevel = bool(*biLevel);
        // lum's contrast as the slope about mid-grey the OfficeArt picture
        // stores (1 - c below none, 1 / (1 - c) above: all of it is a
        // threshold), its brightness as a share of 0x8000.
        if (const boost::shared_ptr<PZX_LuminanceEffect>* lum = fill.blip->effects.PrvGet<12>())
            if (*lum)
            {
                const double c = (*lum)->contrast / 100000.0;
                if ((*lum)->contrast != 0)
                    m_provider.m_contrast.Set(c >= 1.0 ? 0x7FFFFFFF
                                                       : static_cast<int32_t>(std::lround(
                                                             std::min(32767.0, c < 0 ? 1.0 + c : 1.0 / (1.0 - c)) *
                                                             65536.0)));
                if ((*lum)->bright != 0)
                    m_provider.m_brightness.Set(static_cast<int32_t>((*lum)->bright * 32768LL / 100000));
            }
        // alphaModFix scales the picture's opacity (100 % when no amount).
        if (const boost::shared_ptr<PZX_AlphaModulateFixedEffect>* alpha = fill.blip->effects.PrvGet<4>())
            if (*alpha && (*alpha)->amt.IsSet() && (*alpha)->amt.Get() < 100000u)
                m_provider.m_pictureOpacity.Set(fixedOf(static_cast<int32_t>((*alpha)->amt.Get())));
        if (const PZX_RelativeRect* rect = fill.srcRect.get())
        {
            if (rect->l.IsSet())
                m_provider.m_cropLeft.Set(cropOf(rect->l.Get()));
            if (rect->t.IsSet())
                m_provider.m_cropTop.Set(cropOf(rect->t.Get()));
            if (rect->r.IsSet())
                m_provider.m_cropRight.Set(cropOf(rect->r.Get()));
            if (rect->b.IsSet())
                m_provider.m_cropBottom.Set(cropOf(rect->b.Get()));
        }
        PZ_Utils::OptionalConst<const PZX_TileFillModeProperty> tile;
        if (fill.fillMode)
            tile = PZ_Utils::VisitorCast<PZX_TileFillModeProperty>(*fill.fillMode);
        m_provider.m_kind = tile ? PptFillInfoProviderImpl::PictureTiled : PptFillInfoProviderImpl::PictureStretched;
        if (tile)
            m_provider.m_tile.Set(tileOf(*tile, *fill.blip));
    }

private:
    PptFillInfoProviderImpl& m_provider;
};

} // namespace

PptFillInfoProviderImpl::GradientStop::GradientStop(const GradientStop& other)
    : position(other.position), color(copyOf(other.color))
{
}

PptFillInfoProviderImpl::GradientStop& PptFillInfoProviderImpl::GradientStop::operator=(const GradientStop& other)
{
    if (this != &other)
    {
        position = other.position;
        color = copyOf(other.color);
    }
    return *this;
}

PptFillInfoProviderImpl::PptFillInfoProviderImpl(const PptFillInfoProviderImpl& other)
    : PptFillInfoProvider(other), m_kind(other.m_kind), m_color(copyOf(other.m_color)), m_blip(other.m_blip),
      m_cropLeft(other.m_cropLeft), m_cropRight(other.m_cropRight), m_cropTop(other.m_cropTop),
      m_cropBottom(other.m_cropBottom), m_angle(other.m_angle), m_path(other.m_path), m_tile(other.m_tile),
      m_pattern(other.m_pattern), m_backColor(copyOf(other.m_backColor)),
      m_duotoneDark(copyOf(other.m_duotoneDark)), m_duotoneLight(copyOf(other.m_duotoneLight)),
      m_pictureOpacity(other.m_pictureOpacity), m_grey(other.m_grey), m_biLevel(other.m_biLevel),
      m_contrast(other.m_contrast), m_brightness(other.m_brightness),
      m_postprocessed(other.m_postprocessed), m_stops(copyOf(other.m_stops))
{
}

PptFillInfoProviderImpl& PptFillInfoProviderImpl::operator=(const PptFillInfoProviderImpl& other)
{
    if (this != &other)
    {
        m_kind = other.m_kind;
        m_color = copyOf(other.m_color);
        m_blip = other.m_blip;
        m_cropLeft = other.m_cropLeft;
        m_cropRight = other.m_cropRight;
        m_cropTop = other.m_cropTop;
        m_cropBottom = other.m_cropBottom;
        m_angle = other.m_angle;
        m_path = other.m_path;
        m_tile = other.m_tile;
        m_pattern = other.m_pattern;
        m_backColor = copyOf(other.m_backColor);
        m_duotoneDark = copyOf(other.m_duotoneDark);
        m_duotoneLight = copyOf(other.m_duotoneLight);
        m_pictureOpacity = other.m_pictureOpacity;
        m_grey = other.m_grey;
        m_biLevel = other.m_biLevel;
        m_contrast = other.m_contrast;
        m_brightness = other.m_brightness;
        m_postprocessed = other.m_postprocessed;
        m_stops = copyOf(other.m_stops);
    }
    return *this;
}

void PptFillInfoProviderImpl::AddGradientStop(const boost::shared_ptr<GradientStop>& stop)
{
    if (!m_stops)
        m_stops.reset(new GradientStops);
    m_stops->push_back(stop);
}

void PptFillInfoProviderImpl::Fill(PptFillSetter& setter) const
{
    switch (m_kind)
    {
    case NoFill: setter.TurnOff(); break;
    // A group's fill left to a shape outside any group, or in a group of no
    // fill of its own, fills nothing (a group's member takes the group's
    // fill before it comes here).
    case GroupFill: setter.TurnOff(); break;
    case SolidFill:
    {
        const CsColour colour = m_color ? m_color->GetColor() : ColorConverterUtils::Black();
        setter.SetFillType(0);
        setter.SetColor(rgbOf(colour));
        // A colour with alpha draws what lies beneath through it.
        if (colour.alpha < 255)
            setter.SetOpacity(opacityOf(colour));
        break;
    }
    case GradientFill:
    {
        auto colourOf = [](const GradientStop& stop) {
            return stop.color ? stop.color->GetColor() : ColorConverterUtils::Black();
        };
        const bool stops = m_stops && !m_stops->empty();
        if (m_path.IsSet())
        {
            // Shaded from the box (type 6 toward a centred focus, type 5
            // from the corners toward any other) as LibreOffice saves a
            // radial or rectangular gradient into a .ppt: the edge colour
            // first, the centre colour second, the focus as fractions of the
            // box; a target without such shades takes the linear gradient.
            const PathFocus& f = m_path.Get();
            const bool centred = f.l == f.r && f.t == f.b;
            if (setter.SetPathFocus(fixedOf(f.l), fixedOf(f.t), fixedOf(100000 - f.r), fixedOf(100000 - f.b)))
            {
                setter.SetFillType(centred ? 6 : 5);
                setter.SetRoundShade(f.round);
                if (stops)
                {
                    setter.SetColor(rgbOf(colourOf(*m_stops->back())));
                    setter.SetBackColor(rgbOf(colourOf(*m_stops->front())));
                    // A path gradient's stops run from the focus (0) to the
                    // edge (1); the shade's from the edge (0) to the focus.
                    std::unique_ptr<EshTablePropVal<EshGradientStop>> table(new EshTablePropVal<EshGradientStop>);
                    for (auto it = m_stops->rbegin(); it != m_stops->rend(); ++it)
                    {
                        EshGradientStop entry;
                        entry.m_colour = colourOf(**it);
                        entry.m_position = 1.0f - (*it)->position;
                        table->m_table.push_back(entry);
                    }
                    setter.SetColors(table.release());
                }
                break;
            }
        }
        setter.SetFillType(7);
        // A gradient that names no direction runs left to right.
        setter.SetAngle(m_angle.IsSet() ? m_angle.Get() : 0);
        if (stops)
        {
            // The two colours as well as the stops: a reader that takes no
            // stops (LibreOffice) shades from the colour to the back colour
            // and would shade white to white without them.
            const GradientStop* first = m_stops->front().get();
            const GradientStop* last = first;
            for (const boost::shared_ptr<GradientStop>& stop : *m_stops)
            {
                if (stop->position < first->position)
                    first = stop.get();
                if (stop->position >= last->position)
                    last = stop.get();
            }
            setter.SetColor(rgbOf(colourOf(*first)));
            setter.SetBackColor(rgbOf(colourOf(*last)));
            std::unique_ptr<EshTablePropVal<EshGradientStop>> table(new EshTablePropVal<EshGradientStop>);
            for (const boost::shared_ptr<GradientStop>& stop : *m_stops)
            {
                EshGradientStop entry;
                entry.m_colour = colourOf(*stop);
                entry.m_position = stop->position;
                table->m_table.push_back(entry);
            }
            setter.SetColors(table.release());
        }
        break;
    }
    case PatternFill:
    {
        // Without its picture (no picture list to enter it in) a pattern
        // draws nothing.
        if (!m_blip.IsSet())
        {
            setter.TurnOff();
            break;
        }
        const CsColour white(0xFFFFFFu);
        setter.SetFillType(1);
        setter.SetColor(rgbOf(m_color ? m_color->GetColor() : ColorConverterUtils::Black()));
        setter.SetBackColor(rgbOf(m_backColor ? m_backColor->GetColor() : white));
        setter.SetPatternBlip(m_blip.Get());
        break;
    }
    case PictureStretched:
    case PictureTiled:
        setter.SetFillType(m_kind == PictureStretched ? 3 : 2);
        if (m_blip.IsSet())
            setter.SetBlip(m_blip.Get());
        if (m_cropLeft.IsSet())
            setter.SetCropLeft(m_cropLeft.Get());
        if (m_cropRight.IsSet())
            setter.SetCropRight(m_cropRight.Get());
        if (m_cropTop.IsSet())
            setter.SetCropTop(m_cropTop.Get());
        if (m_cropBottom.IsSet())
            setter.SetCropBottom(m_cropBottom.Get());
        if (m_kind == PictureTiled && m_tile.IsSet())
        {
            const Tile& t = m_tile.Get();
            setter.SetTile(t.width, t.height, t.alignX, t.alignY);
        }
        if (m_duotoneDark && m_duotoneLight)
        {
            auto rgb = [](const CsColour& c) {
                return (uint32_t(c.red & 0xFF) << 16) | (uint32_t(c.green & 0xFF) << 8) | uint32_t(c.blue & 0xFF);
            };
            setter.SetDuotone(rgb(m_duotoneDark->GetColor()), rgb(m_duotoneLight->GetColor()));
        }
        if (m_pictureOpacity.IsSet())
            setter.SetOpacity(m_pictureOpacity.Get());
        if (m_grey || m_biLevel || m_contrast.IsSet() || m_brightness.IsSet())
            setter.SetPictureColours(m_grey, m_biLevel, m_contrast, m_brightness);
        break;
    }
}

void PptFillInfoProviderImpl::Merge(const PptFillInfoProviderImpl& other, bool override)
{
    if (override)
        m_kind = other.m_kind;
    if (override ? bool(other.m_color) : !m_color)
        m_color = copyOf(other.m_color);
    // The duotone and the opacity belong to the picture they change.
    if (override ? other.m_blip.IsSet() : !m_blip.IsSet())
    {
        m_duotoneDark = copyOf(other.m_duotoneDark);
        m_duotoneLight = copyOf(other.m_duotoneLight);
        m_pictureOpacity = other.m_pictureOpacity;
        m_grey = other.m_grey;
        m_biLevel = other.m_biLevel;
        m_contrast = other.m_contrast;
        m_brightness = other.m_brightness;
    }
    mergeOptional(m_blip, other.m_blip, override);
    mergeOptional(m_cropLeft, other.m_cropLeft, override);
    mergeOptional(m_cropRight, other.m_cropRight, override);
    mergeOptional(m_cropTop, other.m_cropTop, override);
    mergeOptional(m_cropBottom, other.m_cropBottom, override);
    // The direction and the path focus are the gradient's one shade.
    const bool shade = m_angle.IsSet() || m_path.IsSet(), otherShade = other.m_angle.IsSet() || other.m_path.IsSet();
    if (override ? otherShade : !shade)
    {
        m_angle = other.m_angle;
        m_path = other.m_path;
    }
    mergeOptional(m_tile, other.m_tile, override);
    // The preset and its back colour are the pattern's one picture.
    if (override ? other.m_pattern.IsSet() : !m_pattern.IsSet())
    {
        m_pattern = other.m_pattern;
        m_backColor = copyOf(other.m_backColor);
    }
    if (override ? bool(other.m_stops) : !m_stops)
        m_stops = copyOf(other.m_stops);
}

boost::shared_ptr<PptFillInfoProviderImpl> PptFillInfoConverter::Convert(const PZX_FillProperty& fill)
{
    boost::shared_ptr<PptFillInfoProviderImpl> provider(new PptFillInfoProviderImpl);
    FillKindConverter converter(*provider);
    fill.accept(converter);
    return provider;
}

bool PptFillInfoConverter::IsPattern(const PZX_FillProperty& fill)
{
    return bool(PZ_Utils::VisitorCast<PZX_PatternFillProperty>(fill));
}

void PptFillInfoConverter::Postprocess(PptFillInfoProviderImpl& provider, const PZX_ColorMapSchemeRefPair& pair)
{
    const PZ_Utils::OptionalConst<const PZX_ColorMapSchemeRefPair> present(&pair);
    if (provider.m_color)
        provider.m_color->Postprocess(present);
    if (const PptFillInfoProviderImpl::GradientStops* stops = provider.GetGradientStops())
        for (const boost::shared_ptr<GradientStop>& stop : *stops)
            if (stop->color)
                stop->color->Postprocess(present);
    if (provider.m_backColor)
        provider.m_backColor->Postprocess(present);
    if (provider.m_duotoneDark)
        provider.m_duotoneDark->Postprocess(present);
    if (provider.m_duotoneLight)
        provider.m_duotoneLight->Postprocess(present);
    provider.m_postprocessed = true;
}

} // namespace PZX_Engine_Conv
} // namespace ORX
