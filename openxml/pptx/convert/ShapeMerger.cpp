#include "openxml/pptx/convert/ShapeMerger.h"

#include <set>

#include "openxml/pptx/convert/PptSlideInfoProvider.h"
#include "openxml/pptx/convert/ShapeConverters.h"
#include "openxml/pptx/convert/ShapeInfoProviders.h"
#include "openxml/pptx/model/PZX_TextBody.h"

namespace ORX {
namespace PZX_Engine_Conv {

using namespace PZX_Engine;

namespace {

const PptPhShapeInfoProviderImpl* AsPh(const PptShapeInfoProviderBaseImpl& shape)
{
    return dynamic_cast<const PptPhShapeInfoProviderImpl*>(&shape);
}

bool StartsWith(const zvstring& text, const char* prefix)
{
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= text.size() || text[i] != static_cast<unsigned char>(prefix[i]))
            return false;
    return true;
}

// Which kinds of field a shape's text holds: a date and time ("datetime",
// "datetime1" ...) and the slide number.
struct FieldKinds : PZX_TextElemConstVisitor
{
    bool dateTime = false;
    bool slideNumber = false;
    void visit(const PZX_TextRun&) override {}
    void visit(const PZX_TextLineBreak&) override {}
    void visit(const PZX_TextField& field) override
    {
        if (!field.GetType().IsSet())
            return;
        const zvstring& type = field.GetType().Get();
        if (StartsWith(type, "datetime"))
            dateTime = true;
        else if (type.size() == 8 && StartsWith(type, "slidenum"))
            slideNumber = true;
    }
};

FieldKinds FieldsOf(const PZX_ShapeBase& shape)
{
    FieldKinds kinds;
    const PZX_Shape* sp = dynamic_cast<const PZX_Shape*>(&shape);
    if (!sp || !sp->txBody)
        return kinds;
    const auto& paragraphs = sp->txBody->paragraphs;
    for (uint32_t p = 0; p < paragraphs.GetCount(); ++p)
    {
        const PZX_TextElemCollection& elements = paragraphs.Get(p).elements;
        for (uint32_t e = 0; e < elements.GetCount(); ++e)
            elements.Get(e).accept(kinds);
    }
    return kinds;
}

} // namespace

const PZ_Utils::OptionalConst<PZX_Placeholder>& PptPhCollectionAdapter::Get(unsigned int index) const
{
    const PptShapeInfoProviderBaseImpl& shape = *m_shapes.at(index);
    const PptPhShapeInfoProviderImpl* ph = AsPh(shape);
    m_current = ph ? const_cast<PZX_Placeholder*>(ph->GetModelPlaceholder()) : nullptr;
    return m_current;
}

PptShapeInfoProviderPtr PptShapeInfoProviderBuilder::Build(const PZX_ShapeBase& shape)
{
    PZ_Utils::OptionalConst<PZX_Placeholder> ph = shape.GetPh();
    const PlaceholderConverterUtils::Result result =
        PlaceholderConverterUtils::Map(m_slide, PZ_Utils::OptionalConst<const PZX_Placeholder>(ph.get()));
    if (result.handling == PlaceholderConverterUtils::drop)
        return PptShapeInfoProviderPtr();
    return HandleResult(shape, result);
}

PptShapeInfoProviderPtr PptShapeInfoProviderBuilder::Convert(const PZX_ShapeBase& shape,
                                                             const PlaceholderConverterUtils::Result& result) const
{
    return PptShapeConverterBase::Convert(shape, nullptr, m_slide, result.info, m_fontBuilder);
}

PptShapeInfoProviderPtr PptDefShapeInfoProviderBuilder::HandleResult(const PZX_ShapeBase& shape,
                                                                     const PlaceholderConverterUtils::Result& result)
{
    if (result.handling != PlaceholderConverterUtils::keep)
        return PptShapeInfoProviderPtr();
    return Convert(shape, result);
}

PptShapeInfoProviderPtr PptSlideLayoutShapeInfoProviderBuilder::HandleResult(
    const PZX_ShapeBase& shape, const PlaceholderConverterUtils::Result& result)
{
    PptShapeInfoProviderPtr provider = Convert(shape, result);
    if (result.handling == PlaceholderConverterUtils::toMaster)
        return provider;
    if (result.handling == PlaceholderConverterUtils::layoutTemplate)
        m_slideShapes.push_back(provider);
    return PptShapeInfoProviderPtr();
}

PptShapeInfoProviderPtr PptSlideShapeInfoProviderBuilder::HandleResult(const PZX_ShapeBase& shape,
                                                                       const PlaceholderConverterUtils::Result& result)
{
    PptShapeInfoProviderPtr provider = Convert(shape, result);
    bool demote = false;
    if (result.info.placeholder)
    {
        const PZX_Placeholder::Type type = result.info.placeholder->type;
        const FieldKinds fields = FieldsOf(shape);
        if ((fields.dateTime && type != PZX_Placeholder::dt) || (fields.slideNumber && type != PZX_Placeholder::sldNum))
            demote = true;
        else if (type == PZX_Placeholder::ftr || type == PZX_Placeholder::dt || type == PZX_Placeholder::sldNum)
        {
            bool& seen = type == PZX_Placeholder::ftr ? m_footer : type == PZX_Placeholder::dt ? m_date : m_slideNumber;
            demote = seen;
            seen = true;
        }
    }
    if (demote)
    {
        if (PptPhShapeInfoProviderImpl* ph = dynamic_cast<PptPhShapeInfoProviderImpl*>(provider.get()))
        {
            ph->SetPlaceholder(PptPlaceholder_none);
            return provider;
        }
    }
    if (result.handling == PlaceholderConverterUtils::keep)
        return provider;
    if (result.handling == PlaceholderConverterUtils::toMaster)
        m_masterShapes.push_back(provider);
    return PptShapeInfoProviderPtr();
}

void PptShapesMerger::MergeLayoutToMaster(PptMasterInfoProviderImpl& master, const PptLayoutInfoProvider& layout)
{
    master.SetIds(layout.GetId(), layout.GetRefId());
    PrvMergeShapes(master, layout.GetShapeInfoProviders(), &PZX_SlideMaster::SearchPh, true, false, true, true);
}

void PptShapesMerger::MergeSlideShapesToMaster(PptMasterInfoProviderImpl& master, const PptShapeInfoProviders& shapes)
{
    PrvMergeShapes(master, shapes, &PZX_SlideMaster::SearchPh, true, false, true, true);
}

void PptShapesMerger::MergeLayoutShapesToSlide(PptSlideInfoProviderImpl& slide, const PptShapeInfoProviders& shapes)
{
    PrvMergeShapes(slide, shapes, &PZX_SlideLayout::SearchPhOnSlide, false, true, false, false);
}

void PptShapesMerger::SetShapesMasters(const PptShapeInfoProviders& slideShapes, const PptMasterInfoProviderImpl& master)
{
    const PptPhCollectionAdapter masterPhs = master.GetPhCollectionAdapter();
    const uint32_t count = master.GetShapesCount();
    for (const PptShapeInfoProviderPtr& shape : slideShapes)
    {
        PptPhShapeInfoProviderImpl* ph = dynamic_cast<PptPhShapeInfoProviderImpl*>(shape.get());
        if (!ph || !ph->GetModelPlaceholder())
            continue;
        const unsigned int j = PZX_SlideMaster::SearchPh(masterPhs, *ph->GetModelPlaceholder(), 0);
        if (j >= count)
            continue;
        const PptShapeInfoProviderBaseImpl& target = master.GetShapeInfoProvider(j);
        if (ph->GetPlaceholder() != PptPlaceholder_none)
            ph->SetMaster(AsPh(target));
        else
            MergePhShape(*ph, target, false, false);
    }
}

void PptShapesMerger::MergePhShape(PptShapeInfoProviderBaseImpl& target, const PptShapeInfoProviderBaseImpl& source,
                                   bool override, bool text)
{
    // Only shapes merge: groups (and tables) keep what they have.
    PptShapeInfoProviderImpl* to = dynamic_cast<PptShapeInfoProviderImpl*>(&target);
    const PptShapeInfoProviderImpl* from = dynamic_cast<const PptShapeInfoProviderImpl*>(&source);
    if (to && from)
        to->Merge(*from, override, text);
}

void PptShapesMerger::PrvMergeShapes(PptSlideCommonInfoProviderImpl& target, const PptShapeInfoProviders& source,
                                     Search search, bool appendUnmatched, bool allMatches, bool override, bool text)
{
    std::set<unsigned int> merged;
    for (const PptShapeInfoProviderPtr& shape : source)
    {
        const PptPhShapeInfoProviderImpl* ph = AsPh(*shape);
        if (!ph || !ph->GetModelPlaceholder())
        {
            target.AppendShapeInfoProvider(shape->Clone(text));
            continue;
        }
        const unsigned int count = target.GetShapesCount();
        // A page without shapes matches nothing: the shape is appended
        // where unmatched shapes are.
        if (count == 0 && appendUnmatched)
        {
            target.AppendShapeInfoProvider(shape->Clone(text));
            continue;
        }
        const PptPhCollectionAdapter phs = target.GetPhCollectionAdapter();
        unsigned int i = 0;
        while (i < count)
        {
            const unsigned int j = search(phs, *ph->GetModelPlaceholder(), i);
            if (j < count)
            {
                if (merged.insert(j).second)
                    MergePhShape(*target.GetShapeInfoProviders()[j], *shape, override, text);
            }
            else if (i == 0 && appendUnmatched)
                target.AppendShapeInfoProvider(shape->Clone(text));
            if (!allMatches)
                break;
            i = j + 1;
        }
    }
}

} // namespace PZX_Engine_Conv
} // namespace ORX
