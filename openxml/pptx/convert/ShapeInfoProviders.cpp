#include "openxml/pptx/convert/ShapeInfoProviders.h"

#include "openxml/pptx/convert/ColorConverterUtils.h"
#include "openxml/pptx/convert/MasterTextStyles.h"
#include "openxml/pptx/convert/TextConverter.h"
#include "openxml/pptx/model/PZX_ColorMap.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_LineProps.h"

namespace ORX {
namespace PZX_Engine_Conv {

using PZX_Engine::PZX_FillProperty;
using PZX_Engine::PZX_LineProps;

namespace {

// The kind of a fill: no fill, the group's fill, or anything else.
struct FillKindOf : PZX_FillProperty::DefConstVisitor
{
    bool none = false;
    bool group = false;
    void visit(const PZX_Engine::PZX_NoFillProperty&) override { none = true; }
    void visit(const PZX_Engine::PZX_GroupFillProperty&) override { group = true; }
};

boost::shared_ptr<PZX_FillProperty> CloneFill(const PZX_FillProperty& fill)
{
    std::unique_ptr<PZX_FillProperty> copy;
    fill.Clone(copy);
    return boost::shared_ptr<PZX_FillProperty>(copy.release());
}

template <class T>
void MergeOptional(PZ_Utils::OptionalImpl<T>& own, const PZ_Utils::OptionalImpl<T>& other, bool override)
{
    if (other.IsSet() && (override || !own.IsSet()))
        own.Set(other.Get());
}

} // namespace

PptShapeInfoProviderBaseImpl::~PptShapeInfoProviderBaseImpl() = default;

void PptShapeInfoProviderBaseImpl::SetOrientedBounds(const PptOrientedBounds& bounds)
{
    m_bounds = bounds;
    m_hasBounds = true;
}

void PptShapeInfoProviderBaseImpl::Merge(const PptShapeInfoProviderBaseImpl& other, bool override)
{
    if (other.m_hasBounds && (override || !m_hasBounds))
        SetOrientedBounds(other.m_bounds);
    const PZX_Engine::PZX_ColorMap* before = m_colorMap;
    if (other.m_colorMap && (override || !m_colorMap))
        m_colorMap = other.m_colorMap;
    if (m_colorMap != before)
        UpdateChildrenColorMap();
}

boost::shared_ptr<PptShapeInfoProviderBaseImpl> PptGroupInfoProviderImpl::Clone(bool copyText) const
{
    boost::shared_ptr<PptGroupInfoProviderImpl> copy(new PptGroupInfoProviderImpl(*this));
    copy->m_extent = CsRect<int32_t>(0, 0, 0, 0);
    for (PptShapeInfoProviderPtr& child : copy->m_children)
        child = child->Clone(copyText);
    return copy;
}

void PptGroupInfoProviderImpl::SetId(PptShapeIdGenerator& generator)
{
    PptShapeInfoProviderBaseImpl::SetId(generator);
    for (const PptShapeInfoProviderPtr& child : m_children)
        child->SetId(generator);
}

void PptGroupInfoProviderImpl::Postprocess(const ShapePostprocessParam& param)
{
    ShapePostprocessParam children = param;
    children.isMaster = false;
    for (const PptShapeInfoProviderPtr& child : m_children)
        child->Postprocess(children);
}

void PptGroupInfoProviderImpl::UpdateChildrenColorMap()
{
    for (const PptShapeInfoProviderPtr& child : m_children)
    {
        child->SetColorMap(m_colorMap);
        child->UpdateChildrenColorMap();
    }
}

void PptPhShapeInfoProviderImpl::SetGroupFill(const boost::shared_ptr<PZX_FillProperty>& fill)
{
    if (!m_fill || !fill)
        return;
    FillKindOf kind;
    m_fill->accept(kind);
    if (kind.group)
        m_fill = CloneFill(*fill);
}

bool PptPhShapeInfoProviderImpl::HasVisibleFill() const
{
    if (!m_fill)
        return false;
    FillKindOf kind;
    m_fill->accept(kind);
    return !kind.none;
}

bool PptPhShapeInfoProviderImpl::HasVisibleLine() const
{
    if (!m_line)
        return false;
    const boost::shared_ptr<PZX_Engine::PZX_LineFillProperty>* fill = m_line->members.PrvGet<0>();
    if (!fill || !*fill)
        return false;
    FillKindOf kind;
    (*fill)->accept(kind);
    return !kind.none;
}

void PptPhShapeInfoProviderImpl::Merge(const PptPhShapeInfoProviderImpl& other, bool override)
{
    PptShapeInfoProviderBaseImpl::Merge(other, override);
    if (other.m_fill)
    {
        if (!m_fill)
            m_fill = CloneFill(*other.m_fill);
        else if (override)
        {
            // Never changed in place: the fill may be shared with the
            // provider this one was cloned from.
            boost::shared_ptr<PZX_FillProperty> merged = CloneFill(*m_fill);
            m_fill = merged->TryMerge(*other.m_fill) ? merged : CloneFill(*other.m_fill);
        }
    }
    if (other.m_line)
    {
        boost::shared_ptr<PZX_LineProps> merged;
        if (!m_line)
            merged.reset(new PZX_LineProps(*other.m_line));
        else if (override)
        {
            merged.reset(new PZX_LineProps(*m_line));
            merged->Merge(*other.m_line);
        }
        else
        {
            merged.reset(new PZX_LineProps(*other.m_line));
            merged->Merge(*m_line);
        }
        m_line = merged;
    }
    if (other.m_effects && (!m_effects || override))
        m_effects = other.m_effects;
}

boost::shared_ptr<PptShapeInfoProviderBaseImpl> PptShapeInfoProviderImpl::Clone(bool copyText) const
{
    boost::shared_ptr<PptShapeInfoProviderImpl> copy(new PptShapeInfoProviderImpl(*this));
    // The copy owns its text: postprocessing completes texts in place.
    if (m_text)
        copy->m_text.reset(new PptTextInfoProviderImpl(*m_text, {copyText}));
    if (m_fontRef)
        copy->m_fontRef.reset(new PptFontStyleRef(*m_fontRef));
    return copy;
}

bool PptShapeInfoProviderImpl::HasText() const
{
    return m_text && !m_text->GetPlainText().empty();
}

void PptShapeInfoProviderImpl::Merge(const PptShapeInfoProviderImpl& other, bool override, bool text)
{
    PptPhShapeInfoProviderImpl::Merge(other, override);
    // The free-form geometry and the text rectangle come with the type they
    // belong to.
    if (other.m_shapeType.IsSet() && (override || !m_shapeType.IsSet()))
    {
        m_freeform = other.m_freeform;
        m_textRect = other.m_textRect;
    }
    MergeOptional(m_shapeType, other.m_shapeType, override);
    MergeOptional(m_anchor, other.m_anchor, override);
    MergeOptional(m_topInset, other.m_topInset, override);
    MergeOptional(m_bottomInset, other.m_bottomInset, override);
    MergeOptional(m_leftInset, other.m_leftInset, override);
    MergeOptional(m_rightInset, other.m_rightInset, override);
    MergeOptional(m_textDirection, other.m_textDirection, override);
    MergeOptional(m_wrapStyle, other.m_wrapStyle, override);
    if (override)
        m_textBox = other.m_textBox;
    // A layout's placeholder merged over its master's copy is the shape of
    // the layout's own part: the warnings name it by its id there.
    if (override && other.m_fileId)
        m_fileId = other.m_fileId;
    if (other.m_fontRef)
    {
        if (!m_fontRef)
            m_fontRef.reset(new PptFontStyleRef(*other.m_fontRef));
        else
            m_fontRef->Merge(*other.m_fontRef, override);
    }
    const PptTextInfoProviderImpl::PptTextInfoProviderMergeParam param{text};
    if (other.m_text)
    {
        if (!m_text)
            m_text.reset(new PptTextInfoProviderImpl(*other.m_text, param));
        else
            m_text->Merge(*other.m_text, override, param);
    }
}

void PptShapeInfoProviderImpl::Postprocess(const ShapePostprocessParam& param)
{
    m_colorScheme = param.colorScheme;
    bool masterLine = false, masterFill = false;
    if (m_master)
    {
        masterLine = m_master->HasVisibleLine();
        masterFill = m_master->HasVisibleFill();
        const PptShapeInfoProviderImpl* master = dynamic_cast<const PptShapeInfoProviderImpl*>(m_master);
        if (master && !m_shapeType.IsSet() && master->m_shapeType.IsSet() && masterLine)
        {
            m_shapeType.Set(master->m_shapeType.Get());
            m_freeform = master->m_freeform;
            m_textRect = master->m_textRect;
        }
    }
    if (HasVisibleLine() || masterLine || HasVisibleFill() || masterFill)
    {
        if (!m_shapeType.IsSet())
            m_shapeType.Set(1);
    }
    else if (m_shapeType.IsSet() && m_textRect && HasText())
    {
        // Only its text shows, but inside the rectangle its geometry gives
        // (an ellipse's, a callout's): as a text box it would run from the
        // box's edges, where LibreOffice sets it inside the geometry. The
        // type stays, drawn without fill and line.
    }
    else
    {
        m_shapeType.Reset();
        m_freeform.reset();
        m_textRect.reset();
    }
    // Fills and lines keep the model's colours here: their converters
    // resolve them against the colour map and scheme when they write them.
    if (m_text && param.textStyles)
        PostprocessText(*param.textStyles);
}

void PptShapeInfoProviderImpl::PostprocessText(const PptDefShapeTextStyleProviderImpl& textStyles)
{
    // The inherited style, then with override the master placeholder's and
    // the own font reference and list style.
    const PptShapeInfoProviderImpl* master = dynamic_cast<const PptShapeInfoProviderImpl*>(m_master);
    const PptTextInfoProviderImpl* masterText = master ? master->m_text.get() : nullptr;
    const PptMasterTextStyleInfoProviderImpl levels = TextStyleChain::ShapeLevels(
        textStyles.GetTextStyle(GetTextTypeIndex()), master ? master->m_fontRef.get() : nullptr, m_fontRef.get(),
        masterText ? masterText->listStyle.get() : nullptr, m_text->listStyle.get());
    // Scheme colours resolve with the shape's colour map (the standard one
    // without); without a scheme they stay unresolved.
    static const PZX_Engine::PZX_ColorMap standard;
    std::unique_ptr<PZX_ColorMapSchemeRefPair> colours;
    if (m_colorScheme)
        colours.reset(new PZX_ColorMapSchemeRefPair{m_colorMap ? *m_colorMap : standard, *m_colorScheme});
    m_text->Postprocess(levels, colours.get());
}

} // namespace PZX_Engine_Conv
} // namespace ORX
