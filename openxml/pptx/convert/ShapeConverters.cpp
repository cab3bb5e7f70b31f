#include "openxml/pptx/convert/ShapeConverters.h"

#include <cmath>

#include "openxml/pptx/convert/CharPropsConverter.h"
#include "openxml/pptx/convert/CustomGeometryConverter.h"
#include "openxml/pptx/convert/GeneralConverter.h"
#include "openxml/pptx/convert/PresetOutlines.h"
#include "openxml/pptx/convert/ShapeInfoProviders.h"
#include "openxml/pptx/convert/ShapePropsConverter.h"
#include "openxml/pptx/convert/TableConverter.h"
#include "openxml/pptx/convert/TextConverter.h"
#include "openxml/pptx/model/PZX_EngineUtils.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_LineProps.h"
#include "openxml/pptx/model/PZX_Shape.h"
#include "openxml/pptx/model/PZX_Slide.h"
#include "openxml/pptx/model/PZX_TableStyle.h"
#include "openxml/pptx/model/PZX_TextBody.h"
#include "openxml/pptx/model/PZX_Theme.h"
#include "openxml/pptx/model/PZ_UtilsVisitorCast.h"

namespace ORX {
namespace PZX_Engine_Conv {

namespace {

// The low 32 bits, as a signed number: the converters keep 32-bit
// coordinates whatever the model holds.
int32_t LowBitsOf(int64_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// value x scale, truncated toward zero and kept to 32 bits; a value out of
// range (a huge scale) gives its low bits rather than undefined behaviour.
int32_t ScaledEdge(int32_t value, double scale)
{
    const double scaled = std::trunc(value * scale);
    if (!(scaled > -9.2e18 && scaled < 9.2e18))
        return 0;
    return LowBitsOf(static_cast<int64_t>(scaled));
}

using namespace PZX_Engine;

const int32_t TrapezoidType = 8;
const int32_t RectangleType = 1;

// The fill a shape draws with: the theme's fill its style names (the
// reference's colour in place of the style's placeholder colour; a name
// the theme lacks gives no fill), with the shape's own fill merged into it
// when both are of one kind, or replacing it.
boost::shared_ptr<PZX_FillProperty> ResolveFill(const PZX_FillProperty* own, const PZX_ShapeStyle* style,
                                                const PZX_FormatScheme* scheme)
{
    boost::shared_ptr<PZX_FillProperty> fill;
    if (style && style->fillRef)
    {
        PZ_Utils::OptionalConst<const PZX_FillProperty> found;
        if (scheme)
            found = style->fillRef->GetFillProperty(*scheme);
        if (found)
        {
            fill = found->CloneSp();
            if (style->fillRef->color)
                PZX_EngineUtils::MergeStyleRefColor(*fill, *style->fillRef->color);
        }
        else
            fill.reset(new PZX_NoFillProperty);
    }
    if (own)
    {
        if (!fill || !fill->TryMerge(*own))
            fill = own->CloneSp();
    }
    return fill;
}

// The line a shape draws with, likewise: the theme's line with the
// reference's colour merged into its fill, the shape's own members over it.
boost::shared_ptr<PZX_LineProps> ResolveLine(const PZX_LineProps* own, const PZX_ShapeStyle* style,
                                             const PZX_FormatScheme* scheme)
{
    boost::shared_ptr<PZX_LineProps> line;
    if (style && style->lnRef)
    {
        PZ_Utils::OptionalConst<const PZX_LineProps> found;
        if (scheme)
            found = style->lnRef->GetLineProps(*scheme);
        if (found)
        {
            line.reset(new PZX_LineProps(*found));
            boost::shared_ptr<PZX_LineFillProperty>* fill = line->members.PrvGet<0>();
            if (style->lnRef->color && fill && *fill)
                PZX_EngineUtils::MergeStyleRefColor(**fill, *style->lnRef->color);
        }
        else
        {
            line.reset(new PZX_LineProps);
            line->members.Put<0>(boost::shared_ptr<PZX_LineFillProperty>(new PZX_NoFillProperty));
        }
    }
    if (own)
    {
        if (line)
            line->Merge(*own);
        else
            line.reset(new PZX_LineProps(*own));
    }
    return line;
}

// The effects a shape draws with: its own list when it gives one (an empty
// list is no shadow), else the theme's effect style its style names, the
// reference's colour in place of the style's placeholder colour; a name the
// theme lacks gives no effects. Null when neither is given.
boost::shared_ptr<const PZX_EffectProps> ResolveEffects(const PZX_EffectProps* own, const PZX_ShapeStyle* style,
                                                        const PZX_FormatScheme* scheme)
{
    if (own)
        return boost::shared_ptr<const PZX_EffectProps>(new PZX_EffectProps(*own));
    if (!style || !style->effectRef)
        return boost::shared_ptr<const PZX_EffectProps>();
    boost::shared_ptr<PZX_EffectProps> effects(new PZX_EffectProps);
    PZ_Utils::OptionalConst<const PZX_EffectProps> found;
    if (scheme)
        found = style->effectRef->GetEffectProps(*scheme);
    if (found && found->outerShdw)
    {
        boost::shared_ptr<PZX_OuterShadowEffect> shadow(new PZX_OuterShadowEffect(*found->outerShdw));
        if (shadow->color && style->effectRef->color)
        {
            PZ_Utils::OptionalConst<const PZX_SchemeColor> placeholder = PZ_Utils::VisitorCast<PZX_SchemeColor>(
                static_cast<const PZX_ColorSpec&>(*shadow->color));
            if (placeholder && placeholder->val == PZX_SchemeColor::phClr)
                shadow->color = PZX_EngineUtils::MergeStyleRefColor(*placeholder, *style->effectRef->color);
        }
        effects->outerShdw = shadow;
    }
    return effects;
}

// What a graphic frame's data holds, by its uri: a chart (also the
// extended charts), a diagram, else an object.
std::string UnshownKind(const zvstring& uri)
{
    if (uri.find(zvstring(L"chart")) != zvstring::npos)
        return "chart";
    if (uri.find(zvstring(L"diagram")) != zvstring::npos)
        return "diagram";
    return "object";
}

// What a shape style's font reference lends the text: the typefaces of
// the theme's major or minor fonts and the reference's colour.
boost::shared_ptr<PptFontStyleRef> ConvertFontRef(const PZX_FontStyleRef& ref, const PZX_CommonSlide& slide,
                                                  PptFontInfoProviderBuilder& fontBuilder)
{
    boost::shared_ptr<PptFontStyleRef> out(new PptFontStyleRef);
    const PZX_Theme& theme = slide.GetTheme();
    if (theme.fontScheme)
        if (PZ_Utils::OptionalConst<const PZX_FontCollection> fonts = ref.GetFontCollection(*theme.fontScheme))
        {
            PptFonts converted;
            CharPropsConverterUtils::ConvertFontCollection(converted, *fonts, fontBuilder);
            out->fonts.Set(converted);
        }
    if (ref.color)
        out->color = ref.color.get();
    return out;
}

// The shape's own identity block (its cNvPr), whatever its kind.
const PZX_NvDrawingProps& OwnDrawingProps(const PZX_ShapeBase& shape)
{
    struct Reader : PZX_ShapeConstVisitor
    {
        const PZX_NvDrawingProps* props = nullptr;
        void visit(const PZX_Shape& s) override { props = &s.nvProps.cNvPr; }
        void visit(const PZX_Connector& s) override { props = &s.nvProps.cNvPr; }
        void visit(const PZX_Picture& s) override { props = &s.nvProps.cNvPr; }
        void visit(const PZX_GroupShape& s) override { props = &s.nvGrpSpPr.cNvPr; }
        void visit(const PZX_GraphicalObjectFrame& s) override { props = &s.nvProps.cNvPr; }
    } reader;
    shape.accept(reader);
    static const PZX_NvDrawingProps none;
    return reader.props ? *reader.props : none;
}

// Marks a shape hidden by the file; a group's members with it (the group
// record has no hidden flag of its own that readers take).
void MarkHiddenInFile(PptShapeInfoProviderBaseImpl& shape)
{
    shape.SetHiddenInFile(true);
    if (PptGroupInfoProviderImpl* group = dynamic_cast<PptGroupInfoProviderImpl*>(&shape))
        for (const PptShapeInfoProviderPtr& child : group->Shapes())
            MarkHiddenInFile(*child);
}

class Converter : public PZX_ShapeConstVisitor
{
public:
    Converter(const PptGroupInfoProviderImpl* parent, const PZX_CommonSlide& slide, const PptPhInfo& ph,
              PptFontInfoProviderBuilder* fontBuilder)
        : m_parent(parent), m_slide(slide), m_ph(ph), m_fontBuilder(fontBuilder)
    {
    }

    void visit(const PZX_Shape& shape) override
    {
        PptShapeInfoProviderImpl& provider = InitShape(shape, shape.spPr, shape.spPr.fill.get(), shape.style.get());
        provider.SetFileId(shape.nvProps.cNvPr.id);
        provider.SetClickAction(shape.nvProps.cNvPr.clickTarget, shape.nvProps.cNvPr.clickJump);
        if (shape.txBody)
        {
            InitShapeTextProps(provider, shape.txBody->bodyPr);
            provider.SetTextBox(shape.nvProps.cNvSpPr.txBox);
            if (m_fontBuilder)
                provider.SetText(PptTextInfoConverter(*m_fontBuilder).Convert(*shape.txBody));
        }
        if (m_fontBuilder && shape.style && shape.style->fontRef)
            provider.SetFontStyleRef(ConvertFontRef(*shape.style->fontRef, m_slide, *m_fontBuilder));
    }
    void visit(const PZX_Connector& shape) override
    {
        PptShapeInfoProviderImpl& provider = InitShape(shape, shape.spPr, shape.spPr.fill.get(), shape.style.get());
        provider.SetFileId(shape.nvProps.cNvPr.id);
        provider.SetClickAction(shape.nvProps.cNvPr.clickTarget, shape.nvProps.cNvPr.clickJump);
    }
    void visit(const PZX_Picture& shape) override
    {
        // A picture draws its own picture fill, whatever its shape
        // properties say.
        PptShapeInfoProviderImpl& provider = InitShape(shape, shape.spPr, shape.blipFill.get(), shape.style.get());
        provider.SetFileId(shape.nvProps.cNvPr.id);
        provider.SetClickAction(shape.nvProps.cNvPr.clickTarget, shape.nvProps.cNvPr.clickJump);
        provider.SetPicture(true);
    }
    void visit(const PZX_GroupShape& group) override;
    void visit(const PZX_GraphicalObjectFrame& frame) override
    {
        // A table becomes a table provider (inside a group in the group's
        // child coordinates).
        if (PptTableConverter::CanHandleShape(frame))
        {
            m_result = PptTableConverter::Convert(frame, m_slide, m_parent != nullptr, m_fontBuilder);
            return;
        }
        // Any other frame (a chart, a diagram, an embedded object) is an
        // empty rectangle at its place, which the load notes as not shown.
        boost::shared_ptr<PptShapeInfoProviderImpl> provider(new PptShapeInfoProviderImpl);
        provider->SetShapeType(RectangleType);
        provider->SetFileId(frame.nvProps.cNvPr.id);
        provider->SetUnshown(UnshownKind(frame.graphicData.uri));
        SetBounds(*provider, frame);
        m_result = provider;
    }

    boost::shared_ptr<PptShapeInfoProviderBaseImpl> m_result;

private:
    PptShapeInfoProviderImpl& InitShape(const PZX_ShapeBase& shape, const PZX_ShapeProps& props,
                                        const PZX_FillProperty* fill, const PZX_ShapeStyle* style)
    {
        boost::shared_ptr<PptShapeInfoProviderImpl> provider(new PptShapeInfoProviderImpl);
        m_result = provider;
        provider->SetPhInfo(m_ph);

        const PZX_Transform2D* inherited = props.xfrm ? nullptr : PZX_EngineUtils::GetShapeBounds(shape, m_slide);
        EshShapeTypeEnums type = static_cast<EshShapeTypeEnums>(0);
        const PZX_CustomGeometry* custom = dynamic_cast<const PZX_CustomGeometry*>(props.geometry.get());
        // A preset whose OfficeArt type draws another outline is drawn as
        // a custom geometry of its own definition.
        PZX_CustomGeometry outline;
        const PZX_PresetGeometry* preset = dynamic_cast<const PZX_PresetGeometry*>(props.geometry.get());
        if (preset && PresetOutlines::Build(preset->prst, preset->avLst.get(), outline))
            custom = &outline;
        else if (ShapePropsConverterUtils::ConvertShapeProps(props, inherited, type, provider->Adjustments()))
            provider->SetShapeType(type);
        // Geometries are evaluated for the shape's own size or the one it
        // inherits.
        int32_t w = 0, h = 0;
        if (const PZX_Transform2D* xfrm = props.xfrm ? props.xfrm.get() : inherited)
        {
            w = static_cast<int32_t>(static_cast<uint32_t>(xfrm->ext.cx));
            h = static_cast<int32_t>(static_cast<uint32_t>(xfrm->ext.cy));
        }
        if (custom)
        {
            // A custom geometry draws as a free-form (type 0) of its paths.
            boost::shared_ptr<PptFreeformGeometry> freeform(new PptFreeformGeometry);
            if (CustomGeometryConverter::Convert(*custom, w, h, *freeform))
            {
                provider->SetShapeType(0);
                provider->SetFreeform(freeform);
            }
        }
        // The text keeps to the rectangle the geometry gives it, worked out
        // in the shape's own width and height.
        boost::shared_ptr<PptTextRect> textRect(new PptTextRect);
        if (preset ? PresetOutlines::TextRect(preset->prst, preset->avLst.get(), w, h, *textRect)
                   : custom && CustomGeometryConverter::TextRect(*custom, w, h, *textRect))
            provider->SetTextRect(textRect);

        const PZX_FormatScheme* scheme = m_slide.GetTheme().fmtScheme.get();
        if (fill || style)
            provider->SetFill(ResolveFill(fill, style, scheme));
        if (props.ln || style)
            provider->SetLine(ResolveLine(props.ln.get(), style, scheme));
        provider->SetEffects(ResolveEffects(props.effectLst.get(), style, scheme));
        SetBounds(*provider, shape);
        return *provider;
    }

    static void InitShapeTextProps(PptShapeInfoProviderImpl& provider, const PZX_TextBodyProps& body)
    {
        if (body.anchorCtr.IsSet())
            provider.SetAnchor(ShapePropsConverterUtils::ConvertAnchor(
                body.anchor.IsSet() ? body.anchor.Get() : PZX_TextBodyProps::AnchorTop, body.anchorCtr.Get()));
        else if (body.anchor.IsSet())
            provider.SetAnchor(ShapePropsConverterUtils::ConvertAnchor(body.anchor.Get(), false));
        if (body.tIns.IsSet())
            provider.SetTopInset(body.tIns.Get());
        if (body.bIns.IsSet())
            provider.SetBottomInset(body.bIns.Get());
        if (body.lIns.IsSet())
            provider.SetLeftInset(body.lIns.Get());
        if (body.rIns.IsSet())
            provider.SetRightInset(body.rIns.Get());
        if (body.vert.IsSet())
            provider.SetTextDirection(ShapePropsConverterUtils::ConvertTextDirection(body.vert.Get()));
        // wrap="none": the lines run on past the box (OfficeArt's wrap
        // style 2), as LibreOffice draws them.
        if (body.wrap.IsSet())
            provider.SetWrapStyle(body.wrap.Get() == PZX_TextBodyProps::WrapNone ? 2 : 0);
    }

    // The bounds of the transform that places the shape (its own or the
    // one it inherits through its placeholder).
    void SetBounds(PptShapeInfoProviderBaseImpl& provider, const PZX_ShapeBase& shape) const
    {
        const PZX_Transform2D* xfrm = PZX_EngineUtils::GetShapeBounds(shape, m_slide);
        const PptShapeInfoProviderImpl* asShape = dynamic_cast<const PptShapeInfoProviderImpl*>(&provider);
        const bool trapezoid =
            asShape && asShape->GetShapeType().IsSet() && asShape->GetShapeType().Get() == TrapezoidType;
        provider.SetOrientedBounds(PptShapeConverterBase::OrientedBounds(xfrm, m_parent != nullptr, trapezoid));
    }

    const PptGroupInfoProviderImpl* m_parent;
    const PZX_CommonSlide& m_slide;
    const PptPhInfo& m_ph;
    PptFontInfoProviderBuilder* m_fontBuilder;
};

void Converter::visit(const PZX_GroupShape& group)
{
    boost::shared_ptr<PptGroupInfoProviderImpl> provider(new PptGroupInfoProviderImpl);
    m_result = provider;
    SetBounds(*provider, group);
    const PZX_GroupTransform2D* xfrm = group.grpSpPr.xfrm.get();
    provider->SetExtent(PptShapeConverterBase::GroupExtent(
        xfrm, *provider->GetOrientedBounds(), m_parent ? &m_parent->GetExtent() : nullptr,
        m_parent ? &m_parent->GetChildrenBounds() : nullptr));
    if (xfrm)
        provider->SetChildrenBounds(PptShapeConverterBase::ChildrenBounds(*xfrm));
    boost::shared_ptr<PZX_FillProperty> fill;
    if (group.grpSpPr.fill)
        fill = group.grpSpPr.fill->CloneSp();
    // Children of groups are never placeholders.
    const PptPhInfo none;
    for (uint32_t i = 0; i < group.children.GetCount(); ++i)
    {
        boost::shared_ptr<PptShapeInfoProviderBaseImpl> child =
            PptShapeConverterBase::Convert(group.children.Get(i), provider.get(), m_slide, none, m_fontBuilder);
        if (fill)
            child->SetGroupFill(fill);
        provider->AppendChild(child);
    }
}

} // namespace

boost::shared_ptr<PptShapeInfoProviderBaseImpl> PptShapeConverterBase::Convert(const PZX_ShapeBase& shape,
                                                                               const PptGroupInfoProviderImpl* parent,
                                                                               const PZX_CommonSlide& slide,
                                                                               const PptPhInfo& ph,
                                                                               PptFontInfoProviderBuilder* fontBuilder)
{
    Converter converter(parent, slide, ph, fontBuilder);
    shape.accept(converter);
    const PZX_NvDrawingProps& own = OwnDrawingProps(shape);
    if (own.hidden)
        MarkHiddenInFile(*converter.m_result);
    converter.m_result->SetNames(own.name, own.descr);
    converter.m_result->SetColorMap(slide.colorMap.get());
    converter.m_result->UpdateChildrenColorMap();
    return converter.m_result;
}

double PptShapeConverterBase::ModulateNonNegative(double x, double m)
{
    return x - m * std::trunc(x / m);
}

PptOrientedBounds PptShapeConverterBase::OrientedBounds(const PZX_Engine::PZX_Transform2D* xfrm, bool inGroup,
                                                        bool trapezoid)
{
    PptOrientedBounds bounds;
    bounds.m_rect = CsRect<int32_t>(0, 0, 0, 0);
    if (xfrm)
    {
        GeneralConverterUtils::SetBounds(*xfrm, bounds.m_rect);
        if (!inGroup)
            GeneralConverterUtils::ConvertBounds(bounds.m_rect, bounds.m_rect);
        bounds.m_flipHorizontal = xfrm->flipH;
        bounds.m_flipVertical = xfrm->flipV;
        bounds.m_rotation = xfrm->rot / 60000.0;
    }
    if (trapezoid)
        bounds.m_flipVertical = !bounds.m_flipVertical;

    double a = bounds.m_rotation;
    if (bounds.m_flipHorizontal)
        a = -a;
    if (bounds.m_flipVertical)
        a = 180.0 - a;
    const double b = a < 0 ? 360.0 - ModulateNonNegative(-a, 360.0) : ModulateNonNegative(a, 360.0);
    if ((b >= 45.0 && b < 135.0) || (b >= 225.0 && b < 315.0))
    {
        // In 64 bits: the edges of a 32-bit rectangle may lie 2^32 apart.
        CsRect<int32_t>& r = bounds.m_rect;
        const int64_t w = int64_t(r[2]) - r[0];
        const int64_t h = int64_t(r[3]) - r[1];
        const int64_t cx = (int64_t(r[0]) + r[2]) / 2;
        const int64_t cy = (int64_t(r[1]) + r[3]) / 2;
        r = CsRect<int32_t>(LowBitsOf(cx - h / 2), LowBitsOf(cy - w / 2), LowBitsOf(cx + (h + 1) / 2),
                            LowBitsOf(cy + (w + 1) / 2));
    }
    // DrawingML mirrors the shape and then turns it clockwise; an OfficeArt
    // shape mirrored once turns the other way (as PowerPoint and LibreOffice
    // store and read it), so one flip takes the angle negated. The flips
    // stay as given: exchanging them matched only at quarter turns.
    if (bounds.m_flipHorizontal != bounds.m_flipVertical && bounds.m_rotation != 0)
        bounds.m_rotation = -bounds.m_rotation;
    return bounds;
}

CsRect<int32_t> PptShapeConverterBase::GroupExtent(const PZX_Engine::PZX_GroupTransform2D* xfrm,
                                                   const PptOrientedBounds& bounds,
                                                   const CsRect<int32_t>* parentExtent,
                                                   const CsRect<int32_t>* parentChildren)
{
    CsRect<int32_t> extent(0, 0, 0, 0);
    if (!xfrm)
        return extent;
    if (!parentExtent || !parentChildren)
    {
        GeneralConverterUtils::SetBounds(*xfrm, extent);
        return extent;
    }
    const double childWidth = double(int64_t((*parentChildren)[2]) - (*parentChildren)[0]);
    const double childHeight = double(int64_t((*parentChildren)[3]) - (*parentChildren)[1]);
    const double sx = childWidth != 0 ? double(int64_t((*parentExtent)[2]) - (*parentExtent)[0]) / childWidth : 1.0;
    const double sy = childHeight != 0 ? double(int64_t((*parentExtent)[3]) - (*parentExtent)[1]) / childHeight : 1.0;
    const CsRect<int32_t>& r = bounds.m_rect;
    return CsRect<int32_t>(ScaledEdge(r[0], sx), ScaledEdge(r[1], sy), ScaledEdge(r[2], sx), ScaledEdge(r[3], sy));
}

CsRect<int32_t> PptShapeConverterBase::ChildrenBounds(const PZX_Engine::PZX_GroupTransform2D& xfrm)
{
    const int32_t x = LowBitsOf(xfrm.chOff.x);
    const int32_t y = LowBitsOf(xfrm.chOff.y);
    const int64_t cx = LowBitsOf(int64_t(xfrm.chExt.cx ? xfrm.chExt.cx : xfrm.ext.cx));
    const int64_t cy = LowBitsOf(int64_t(xfrm.chExt.cy ? xfrm.chExt.cy : xfrm.ext.cy));
    return CsRect<int32_t>(x, y, LowBitsOf(x + cx), LowBitsOf(y + cy));
}

} // namespace PZX_Engine_Conv
} // namespace ORX
