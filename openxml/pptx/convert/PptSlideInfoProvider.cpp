#include "openxml/pptx/convert/PptSlideInfoProvider.h"

#include "foundation/base/CsException.h"
#include "openxml/pptx/convert/AnimationConverter.h"
#include "openxml/pptx/convert/BackgroundConverter.h"
#include "openxml/pptx/convert/ColorSchemeProvider.h"
#include "openxml/pptx/convert/PptPresInfoProvider.h"
#include "openxml/pptx/convert/ColorConverterUtils.h"
#include "openxml/pptx/convert/ShapeInfoProviders.h"
#include "openxml/pptx/model/PZX_ColorMap.h"
#include "openxml/pptx/model/PZX_EngineUtils.h"
#include "openxml/pptx/model/PZX_Slide.h"

namespace ORX {
namespace PZX_Engine_Conv {

namespace {

const uint32_t ShapeIdsPerDrawing = 1024;

} // namespace

// Numbers the shapes of one page from its drawing's block.
class PptSlideCommonInfoProviderImpl::ShapeIdGenerator : public PptShapeIdGenerator
{
public:
    explicit ShapeIdGenerator(PptSlideCommonInfoProviderImpl& page) : m_page(page) {}
    uint32_t Generate() override { return m_page.ReserveShapeId(); }

private:
    PptSlideCommonInfoProviderImpl& m_page;
};

PptSlideCommonInfoProviderImpl::PptSlideCommonInfoProviderImpl(const PptSlideIdGenerator& generator,
                                                               const PZX_Engine::PZX_CommonSlide& slide)
    : m_generator(generator), m_slide(slide), m_name(slide.name)
{
    generator.GeneratePptSlideId(m_id, m_refId);
    SetColorPage(slide);
}

PptSlideCommonInfoProviderImpl::PptSlideCommonInfoProviderImpl(const PptSlideCommonInfoProviderImpl& other,
                                                               const PptSlideIdGenerator& generator,
                                                               bool hideMasterShapes)
    : m_generator(generator), m_slide(other.m_slide), m_placeholders(other.m_placeholders),
      m_lastShapeId(other.m_lastShapeId), m_patriarchShapeId(other.m_patriarchShapeId),
      m_blockEnd(other.m_blockEnd), m_layoutType(other.m_layoutType), m_name(other.m_name),
      m_background(other.m_background), m_colorScheme(other.m_colorScheme), m_ownBackground(other.m_ownBackground),
      m_colorPage(other.m_colorPage)
{
    generator.GeneratePptSlideId(m_id, m_refId);
    for (const PptShapeInfoProviderPtr& shape : other.m_shapes)
    {
        PptShapeInfoProviderPtr copy = shape->Clone(true);
        if (hideMasterShapes)
        {
            // Groups are never placeholders: they hide with the other
            // shapes of their own.
            const PptPhShapeInfoProviderImpl* ph = dynamic_cast<const PptPhShapeInfoProviderImpl*>(copy.get());
            copy->SetHidden(!ph || ph->GetPlaceholder() == PptPlaceholder_none);
        }
        m_shapes.push_back(copy);
    }
}

void PptSlideCommonInfoProviderImpl::InitShapes(PptShapeInfoProviderBuilder& builder)
{
    if (!m_slide.spTree)
        return;
    const PZX_Engine::PZX_ShapeCollection& shapes = m_slide.spTree->children;
    for (uint32_t i = 0; i < shapes.GetCount(); ++i)
        if (PptShapeInfoProviderPtr shape = builder.Build(shapes.Get(i)))
            AppendShapeInfoProvider(shape);
}

void PptSlideCommonInfoProviderImpl::AppendShapeInfoProvider(const PptShapeInfoProviderPtr& shape)
{
    if (PptPhShapeInfoProviderImpl* ph = dynamic_cast<PptPhShapeInfoProviderImpl*>(shape.get()))
        ph->SetPlaceholderIndex(AppendPlaceholder(ph->GetPlaceholder()));
    ShapeIdGenerator ids(*this);
    shape->SetId(ids);
    m_shapes.push_back(shape);
}

void PptSlideCommonInfoProviderImpl::SetColorPage(const PZX_Engine::PZX_CommonSlide& page)
{
    m_colorPage = &page;
    m_background = BackgroundConverterUtils::GetPageBackground(page);
    m_ownBackground = BackgroundConverterUtils::HasOwnBackground(page);
    const std::pair<const PZX_Engine::PZX_ColorMap*, const PZX_Engine::PZX_ColorScheme*> colours =
        PZX_Engine::PZX_EngineUtils::GetSlideColorData(page);
    static const PZX_Engine::PZX_ColorMap standard;
    m_colorScheme.reset();
    if (colours.second)
        m_colorScheme.reset(
            new PptColorSchemeInfoProviderImpl(*colours.second, colours.first ? *colours.first : standard));
}

const PptBackgroundInfoProvider* PptSlideCommonInfoProviderImpl::GetBackgroundInfoProvider() const
{
    return m_background.get();
}

const PptColorSchemeInfoProvider* PptSlideCommonInfoProviderImpl::GetColorSchemeInfoProvider() const
{
    return m_colorScheme.get();
}

void PptSlideCommonInfoProviderImpl::GetPlaceholdersArray(PptPlaceholder (&slots)[8]) const
{
    // The slide record has eight slots: the first eight typed placeholders
    // take them, later ones none.
    for (uint32_t i = 0; i < 8; ++i)
        slots[i] = i < m_placeholders.size() ? m_placeholders[i] : PptPlaceholder_none;
}

void PptSlideCommonInfoProviderImpl::SetIds(uint32_t id, uint32_t reference)
{
    m_id = id;
    m_refId = reference;
    GenerateIds();
}

void PptSlideCommonInfoProviderImpl::GenerateIds()
{
    const uint64_t first = uint64_t(m_refId) * ShapeIdsPerDrawing;
    m_blockEnd = first + ShapeIdsPerDrawing;
    if (m_blockEnd > 0xFFFFFFFFu)
        throw CsException(1004);
    m_lastShapeId = static_cast<uint32_t>(first);
    m_patriarchShapeId = ReserveShapeId();
    ShapeIdGenerator ids(*this);
    for (const PptShapeInfoProviderPtr& shape : m_shapes)
        shape->SetId(ids);
}

uint32_t PptSlideCommonInfoProviderImpl::ReserveShapeId()
{
    if (uint64_t(m_lastShapeId) + 1 >= m_blockEnd)
    {
        // The block is used up: continue at the start of a block no other
        // page numbers in.
        uint32_t id = 0, reference = 0;
        m_generator.GeneratePptSlideId(id, reference);
        const uint64_t first = uint64_t(reference) * ShapeIdsPerDrawing;
        m_blockEnd = first + ShapeIdsPerDrawing;
        if (m_blockEnd > 0xFFFFFFFFu)
            throw CsException(1004);
        m_lastShapeId = static_cast<uint32_t>(first);
    }
    return ++m_lastShapeId;
}

uint8_t PptSlideCommonInfoProviderImpl::AppendPlaceholder(PptPlaceholder type)
{
    if (type == PptPlaceholder_none)
        return 0;
    m_placeholders.push_back(type);
    return static_cast<uint8_t>(m_placeholders.size() - 1);
}

PptLayoutInfoProvider::PptLayoutInfoProvider(const PptSlideIdGenerator& generator,
                                             const PZX_Engine::PZX_SlideLayout& layout)
    : PptSlideCommonInfoProviderImpl(generator, layout), m_layout(layout)
{
    GenerateIds();
}

PptMasterInfoProviderImpl::PptMasterInfoProviderImpl(const PptSlideIdGenerator& generator,
                                                     const PZX_Engine::PZX_SlideMaster& master,
                                                     PptFontInfoProviderBuilder* fontBuilder)
    : PptSlideCommonInfoProviderImpl(generator, master), m_master(master), m_transition(master.transition.get())
{
    m_layoutType = 1;
    if (fontBuilder)
        m_textStyles.Init(master.textStyles.get(), *fontBuilder);
    GenerateIds();
}

void PptMasterInfoProviderImpl::Postprocess(const PptMasterTextStyleInfoProviderImpl& defaults)
{
    PptMasterSlideTextStyleInfoProviderImpl inherited(m_textStyles);
    inherited.Merge(defaults, false);
    PostprocessShapes(PptDefShapeTextStyleProviderImpl(defaults, inherited), true);
    const std::pair<const PZX_Engine::PZX_ColorMap*, const PZX_Engine::PZX_ColorScheme*> colours =
        PZX_Engine::PZX_EngineUtils::GetSlideColorData(GetColorPage());
    static const PZX_Engine::PZX_ColorMap standard;
    if (colours.second)
        m_textStyles.Postprocess(defaults,
                                 PZX_ColorMapSchemeRefPair{colours.first ? *colours.first : standard, *colours.second});
    else
        m_textStyles.Postprocess(defaults, nullptr);
}

void PptSlideCommonInfoProviderImpl::PostprocessShapes(const PptDefShapeTextStyleProviderImpl& textStyles,
                                                       bool isMaster)
{
    ShapePostprocessParam param;
    param.isMaster = isMaster;
    param.colorScheme = PZX_Engine::PZX_EngineUtils::GetSlideColorData(m_slide).second;
    param.textStyles = &textStyles;
    for (const PptShapeInfoProviderPtr& shape : m_shapes)
    {
        if (!shape->GetColorMap())
        {
            shape->SetColorMap(PZX_Engine::PZX_EngineUtils::GetSlideColorData(m_slide).first);
            shape->UpdateChildrenColorMap();
        }
        shape->Postprocess(param);
    }
}

PptMasterInfoProviderImpl::PptMasterInfoProviderImpl(const PptMasterInfoProviderImpl& other,
                                                     const PptSlideIdGenerator& generator, bool hideMasterShapes)
    : PptSlideCommonInfoProvider(), PptMasterInfoProvider(),
      PptSlideCommonInfoProviderImpl(other, generator, hideMasterShapes), m_master(other.m_master),
      m_textStyles(other.m_textStyles), m_transition(other.m_transition)
{
}

PptNotesInfoProviderImpl::PptNotesInfoProviderImpl(const PptSlideIdGenerator& generator,
                                                   const PZX_Engine::PZX_SlideNotes& notes, uint32_t slideRefId)
    : PptSlideCommonInfoProviderImpl(generator, notes), m_slideRefId(slideRefId)
{
    GenerateIds();
}

PptSlideInfoProviderImpl::PptSlideInfoProviderImpl(const PptSlideIdGenerator& generator,
                                                   const PZX_Engine::PZX_Slide& slide)
    : PptSlideCommonInfoProviderImpl(generator, slide), m_model(slide), m_showMasterShapes(slide.showMasterSp)
{
    GenerateIds();
}

void PptSlideInfoProviderImpl::InitShapes(PptShapeInfoProviderBuilder& builder,
                                          const PptShapeInfoProviders& layoutShapes)
{
    PptSlideCommonInfoProviderImpl::InitShapes(builder);
    PptShapesMerger::MergeLayoutShapesToSlide(*this, layoutShapes);
    m_animationNotes = AssignShapeBuilds(m_model.animations, m_shapes);
}

const PZX_Engine::PZX_Transition* PptSlideInfoProviderImpl::GetTransition() const
{
    if (m_model.transition)
        return m_model.transition.get();
    const PZX_Engine::PZX_SlideLayout* layout = m_model.GetLayout();
    if (!layout)
        return nullptr;
    if (layout->transition)
        return layout->transition.get();
    const PZX_Engine::PZX_SlideMaster* master = layout->GetMaster();
    return master ? master->transition.get() : nullptr;
}

void PptSlideInfoProviderImpl::OnMasterInitialized(const PptMasterInfoProviderImpl* master)
{
    m_master = master;
    if (master)
        PptShapesMerger::SetShapesMasters(m_shapes, *master);
}

void PptMasterInfoProvidersBuilder::AppendMaster(const PZX_Engine::PZX_SlideMaster& master,
                                                 const PptMasterInfoProviderImpl& provider)
{
    m_masters[&master] = &provider;
}

void PptMasterInfoProvidersBuilder::MergeLayout(const PptLayoutInfoProvider& layout)
{
    const auto found = m_masters.find(layout.GetLayout().GetMaster());
    if (found == m_masters.end())
        return;
    boost::shared_ptr<PptMasterInfoProviderImpl> master(new PptMasterInfoProviderImpl(
        *found->second, m_presentation.GetSlideIdGen(), !layout.GetLayout().showMasterSp));
    // The master stands for the layout: it takes the layout's pair,
    // numbers its drawing in the layout's block and takes its shapes.
    PptShapesMerger::MergeLayoutToMaster(*master, layout);
    // It shows the layout's background and colours.
    master->SetColorPage(layout.GetLayout());
    if (layout.GetLayout().transition)
        master->SetTransition(layout.GetLayout().transition.get());
    m_layouts[&layout.GetLayout()] = master.get();
    m_presentation.AppendMasterInfoProviderImpl(master);
}

void PptMasterInfoProvidersBuilder::MergeSlideShapes(const PZX_Engine::PZX_Slide& slide,
                                                     const PptShapeInfoProviders& masterShapes)
{
    if (masterShapes.empty() || !slide.GetLayout())
        return;
    const PptMasterInfoProviderImpl* base = GetMasterInfoProvImplByPptxLayout(*slide.GetLayout());
    if (!base)
        return;
    boost::shared_ptr<PptMasterInfoProviderImpl> master(
        new PptMasterInfoProviderImpl(*base, m_presentation.GetSlideIdGen(), !slide.showMasterSp));
    master->GenerateIds();
    PptShapesMerger::MergeSlideShapesToMaster(*master, masterShapes);
    m_slides[&slide] = master.get();
    m_presentation.AppendMasterInfoProviderImpl(master);
}

const PptMasterInfoProviderImpl* PptMasterInfoProvidersBuilder::GetMasterInfoProvImplByPptxLayout(
    const PZX_Engine::PZX_SlideLayout& layout) const
{
    const auto found = m_layouts.find(&layout);
    return found == m_layouts.end() ? nullptr : found->second;
}

const PptMasterInfoProviderImpl* PptMasterInfoProvidersBuilder::GetMasterInfoProvImpl(
    const PZX_Engine::PZX_Slide& slide) const
{
    const auto own = m_slides.find(&slide);
    if (own != m_slides.end())
        return own->second;
    if (slide.GetLayout())
        if (const PptMasterInfoProviderImpl* master = GetMasterInfoProvImplByPptxLayout(*slide.GetLayout()))
            return master;
    if (m_presentation.GetMasterInfoProvidersCount() == 0)
        return nullptr;
    return &m_presentation.GetMasterInfoProviderImpl(0);
}

} // namespace PZX_Engine_Conv
} // namespace ORX
