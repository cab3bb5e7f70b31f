/*
 * Turns a DrawingML line into a set of optional OfficeArt stroke values and writes those onto an
 * EshStroke. Convert fills a provider from the members the line really has, using small visitors
 * for dash and join. Merge then combines providers from different levels, Postprocess passes the
 * colour mapping to the fill, and Apply writes the result. A value that was never given stays
 * unset throughout, which is what lets Merge fill it from another provider and Apply leave the
 * stroke's own value alone.
 */
#include "openxml/pptx/convert/StrokeConverter.h"

#include <memory>

#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshStroke.h"
#include "openxml/pptx/convert/FillSetters.h"
#include "openxml/pptx/convert/GeneralConverter.h"
#include "openxml/pptx/convert/ShapePropsConverter.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_LineProps.h"
#include "openxml/pptx/model/PZ_UtilsVisitorCast.h"

namespace ORX {
namespace PZX_Engine_Conv {

using namespace PZX_Engine;

namespace {

typedef EshTablePropVal<int32_t> DashTable;

// Copies the table value by value, so that two providers never share one; null gives null.
boost::shared_ptr<DashTable> copyOf(const boost::shared_ptr<DashTable>& table)
{
    if (!table)
        return boost::shared_ptr<DashTable>();
    boost::shared_ptr<DashTable> copy(new DashTable);
    copy->m_table.reserve(table->size());
    for (uint32_t i = 0; i < table->size(); ++i)
        copy->m_table.push_back((*table)[i]);
    return copy;
}

// With override a set source value replaces the destination, and an unset one never erases it.
// Without override the source is taken where the destination is still unset. So a weight of 12700
// merged with 25400 becomes 25400 with override and stays 12700 without.
template <class T>
void mergeStrokeOptional(PZ_Utils::OptionalImpl<T>& dest, const PZ_Utils::OptionalImpl<T>& src, bool override)
{
    if (override ? src.IsSet() : !dest.IsSet())
        dest = src;
}

// Stores a dash as either a preset code or a table of stops, and records in m_presetDash which of
// the two Apply has to use. A preset dash without a value changes nothing in the provider.
class DashConverter : public PZX_LineDashPropertiesConstVisitor
{
public:
    explicit DashConverter(PptStrokeInfoProviderImpl& provider) : m_provider(provider) {}
    void visit(const PZX_PresetLineDashProperties& dash) override
    {
        if (!dash.val.IsSet())
            return;
        m_provider.m_dashStyle.Set(ShapePropsConverterUtils::ConvertPresetDashStyle(dash.val.Get()));
        m_provider.m_presetDash = true;
    }
    void visit(const PZX_CustomLineDashPropertiesList& dash) override
    {
        // The converter returns a std::unique_ptr while the provider holds a boost::shared_ptr, so
        // ownership is handed over through release.
        m_provider.m_customDash.reset(ShapePropsConverterUtils::ConvertCustomDashStyle(dash).release());
        m_provider.m_presetDash = false;
    }

private:
    PptStrokeInfoProviderImpl& m_provider;
};

// Join codes are 0 for bevel, 1 for miter and 2 for round; Apply tests for the 1 again before it
// writes a miter limit.
class JoinConverter : public PZX_LineJoinPropertiesConstVisitor
{
public:
    explicit JoinConverter(PptStrokeInfoProviderImpl& provider) : m_provider(provider) {}
    void visit(const PZX_BevelLineJoin&) override { m_provider.m_join.Set(0); }
    void visit(const PZX_RoundLineJoin&) override { m_provider.m_join.Set(2); }
    void visit(const PZX_MiterLineJoin& join) override
    {
        m_provider.m_join.Set(1);
        // Without a limit in the line the optional stays unset, so a merge can still supply one.
        if (join.lim.IsSet())
            m_provider.m_miterLimit.Set(GeneralConverterUtils::PercentageToFixedPoint(join.lim.Get()));
    }

private:
    PptStrokeInfoProviderImpl& m_provider;
};

// Serves both ends of the line: the caller passes the three optionals of the start or of the end
// arrow. Each attribute is handled alone, so an end that gives just its type leaves width and
// length open for a merge. A code the tables don't know still counts as set, with the value 0.
void convertEnd(const PZX_LineEndProps& end, PZ_Utils::OptionalImpl<int32_t>& type,
                PZ_Utils::OptionalImpl<int32_t>& width, PZ_Utils::OptionalImpl<int32_t>& length)
{
    if (end.type.IsSet())
        type.Set(ShapePropsConverterUtils::ConvertLineEndType(end.type.Get()));
    if (end.w.IsSet())
        width.Set(ShapePropsConverterUtils::ConvertLineEndWidth(end.w.Get()));
    if (end.len.IsSet())
        length.Set(ShapePropsConverterUtils::ConvertLineEndLength(end.len.Get()));
}

} // namespace

// Fill and custom dash are held by shared pointers and are therefore cloned here. Copying the
// pointers alone would let a later Merge or Postprocess on one provider change the fill of the
// other.
PptStrokeInfoProviderImpl::PptStrokeInfoProviderImpl(const PptStrokeInfoProviderImpl& other)
    : PptStrokeInfoProvider(other),
      m_fill(other.m_fill ? boost::shared_ptr<PptFillInfoProviderImpl>(new PptFillInfoProviderImpl(*other.m_fill))
                          : boost::shared_ptr<PptFillInfoProviderImpl>()),
      m_presetDash(other.m_presetDash), m_dashStyle(other.m_dashStyle), m_customDash(copyOf(other.m_customDash)),
      m_join(other.m_join), m_miterLimit(other.m_miterLimit), m_startArrow(other.m_startArrow),
      m_startArrowWidth(other.m_startArrowWidth), m_startArrowLength(other.m_startArrowLength),
      m_endArrow(other.m_endArrow), m_endArrowWidth(other.m_endArrowWidth), m_endArrowLength(other.m_endArrowLength),
      m_weight(other.m_weight), m_cap(other.m_cap), m_lineStyle(other.m_lineStyle),
      m_postprocessed(other.m_postprocessed)
{
}

PptStrokeInfoProviderImpl& PptStrokeInfoProviderImpl::operator=(const PptStrokeInfoProviderImpl& other)
{
    if (this != &other)
    {
        // The deep copy is made first and its pointers are then taken over, so the clones outlive
        // the temporary and nothing is shared with the other provider.
        PptStrokeInfoProviderImpl copy(other);
        m_fill = copy.m_fill;
        m_presetDash = copy.m_presetDash;
        m_dashStyle = copy.m_dashStyle;
        m_customDash = copy.m_customDash;
        m_join = copy.m_join;
        m_miterLimit = copy.m_miterLimit;
        m_startArrow = copy.m_startArrow;
        m_startArrowWidth = copy.m_startArrowWidth;
        m_startArrowLength = copy.m_startArrowLength;
        m_endArrow = copy.m_endArrow;
        m_endArrowWidth = copy.m_endArrowWidth;
        m_endArrowLength = copy.m_endArrowLength;
        m_weight = copy.m_weight;
        m_cap = copy.m_cap;
        m_lineStyle = copy.m_lineStyle;
        m_postprocessed = copy.m_postprocessed;
    }
    return *this;
}

PptStrokeInfoProviderImpl::~PptStrokeInfoProviderImpl() {}

bool PptStrokeInfoProviderImpl::IsFillSet() const
{
    // A fill that is present but of kind NoFill counts as not set, although Apply still passes it
    // to the stroke.
    return m_fill && m_fill->m_kind != PptFillInfoProviderImpl::NoFill;
}

// Writes the values that are set and skips the rest. The provider itself isn't changed, so it can
// be applied to several strokes.
void PptStrokeInfoProviderImpl::Apply(EshStroke& stroke) const
{
    if (m_fill)
    {
        DefPptFillSetter<EshStroke> setter(stroke);
        m_fill->Fill(setter);
    }
    // The flag decides before the table is looked at: a custom table left beside a preset dash is
    // ignored. With neither a preset code nor a table the stroke's dash isn't touched.
    if (m_presetDash)
    {
        if (m_dashStyle.IsSet())
            stroke.setPredefDashStyle(m_dashStyle.Get());
    }
    else if (m_customDash)
    {
        // The stroke gets a table of its own through release, while m_customDash remains with the
        // provider for further calls.
        std::unique_ptr<DashTable> table(new DashTable);
        table->m_table.reserve(m_customDash->size());
        for (uint32_t i = 0; i < m_customDash->size(); ++i)
            table->m_table.push_back((*m_customDash)[i]);
        stroke.takeDashStyle(table.release());
    }
    if (m_join.IsSet())
    {
        stroke.setJoinStyle(m_join.Get());
        // A limit may be set while the join is another one, for instance when a merge brought the
        // two from different providers; it is written for a miter join alone.
        if (m_join.Get() == 1 && m_miterLimit.IsSet())
            stroke.setMiterLimit(m_miterLimit.Get());
    }
    if (m_startArrow.IsSet())
        stroke.setStartArrow(m_startArrow.Get());
    if (m_startArrowWidth.IsSet())
        stroke.setStartArrowWidth(m_startArrowWidth.Get());
    if (m_startArrowLength.IsSet())
        stroke.setStartArrowLength(m_startArrowLength.Get());
    if (m_endArrow.IsSet())
        stroke.setEndArrow(m_endArrow.Get());
    if (m_endArrowWidth.IsSet())
        stroke.setEndArrowWidth(m_endArrowWidth.Get());
    if (m_endArrowLength.IsSet())
        stroke.setEndArrowLength(m_endArrowLength.Get());
    if (m_weight.IsSet())
        stroke.setWeight(m_weight.Get());
    if (m_cap.IsSet())
        stroke.setCapStyle(m_cap.Get());
    if (m_lineStyle.IsSet())
        stroke.setLineStyle(m_lineStyle.Get());
}

// Combines value by value: with override the other provider's set values win, without it they just
// fill the gaps here. The other provider is left unchanged.
void PptStrokeInfoProviderImpl::Merge(const PptStrokeInfoProviderImpl& other, bool override)
{
    if (other.m_fill)
    {
        // Cloned rather than shared, because a later merge works on this fill in place.
        if (!m_fill)
            m_fill.reset(new PptFillInfoProviderImpl(*other.m_fill));
        else
            m_fill->Merge(*other.m_fill, override);
    }
    if (override)
        m_presetDash = other.m_presetDash;
    mergeStrokeOptional(m_dashStyle, other.m_dashStyle, override);
    // The dash table is replaced as a whole, since its entries are dash and space pairs that make
    // sense together; stops of two tables are never mixed.
    if (override ? bool(other.m_customDash) : !m_customDash)
        m_customDash = copyOf(other.m_customDash);
    mergeStrokeOptional(m_join, other.m_join, override);
    mergeStrokeOptional(m_miterLimit, other.m_miterLimit, override);
    mergeStrokeOptional(m_startArrow, other.m_startArrow, override);
    mergeStrokeOptional(m_startArrowWidth, other.m_startArrowWidth, override);
    mergeStrokeOptional(m_startArrowLength, other.m_startArrowLength, override);
    mergeStrokeOptional(m_endArrow, other.m_endArrow, override);
    mergeStrokeOptional(m_endArrowWidth, other.m_endArrowWidth, override);
    mergeStrokeOptional(m_endArrowLength, other.m_endArrowLength, override);
    mergeStrokeOptional(m_weight, other.m_weight, override);
    mergeStrokeOptional(m_cap, other.m_cap, override);
    mergeStrokeOptional(m_lineStyle, other.m_lineStyle, override);
}

// Reads the line's members by their index in the map. PrvGet gives null for an absent member, and
// the members held by pointer may also be present but empty, hence the two checks before each of
// them is used. The result still needs Postprocess for its colours.
boost::shared_ptr<PptStrokeInfoProviderImpl> PptStrokeInfoConverter::Convert(const PZX_LineProps& line)
{
    boost::shared_ptr<PptStrokeInfoProviderImpl> provider(new PptStrokeInfoProviderImpl);
    const PZ_Utils::CopyableAnyMap<PZX_LineProps::OptionalMembers>& members = line.members;
    if (const boost::shared_ptr<PZX_LineFillProperty>* fill = members.PrvGet<0>())
        if (*fill)
            provider->m_fill = PptFillInfoConverter::Convert(**fill);
    if (const boost::shared_ptr<PZX_LineDashPropertiesBase>* dash = members.PrvGet<1>())
        if (*dash)
        {
            DashConverter converter(*provider);
            (*dash)->accept(converter);
        }
    if (const boost::shared_ptr<PZX_LineJoinPropertiesBase>* join = members.PrvGet<2>())
        if (*join)
        {
            JoinConverter converter(*provider);
            (*join)->accept(converter);
        }
    if (const boost::shared_ptr<PZX_LineEndProps>* head = members.PrvGet<3>())
        if (*head)
            convertEnd(**head, provider->m_startArrow, provider->m_startArrowWidth, provider->m_startArrowLength);
    if (const boost::shared_ptr<PZX_LineEndProps>* tail = members.PrvGet<4>())
        if (*tail)
            convertEnd(**tail, provider->m_endArrow, provider->m_endArrowWidth, provider->m_endArrowLength);
    // The width is taken over as a number without scaling, just narrowed to 32 bits.
    if (const PZ_Utils::LineWidth* width = members.PrvGet<5>())
        provider->m_weight.Set(static_cast<int32_t>(width->Get()));
    if (const PZX_LineProps::LineCapVal* cap = members.PrvGet<6>())
        provider->SetCapStyle(ShapePropsConverterUtils::ConvertLineCap(*cap));
    if (const PZX_LineProps::CompoundLineVal* compound = members.PrvGet<7>())
        provider->m_lineStyle.Set(ShapePropsConverterUtils::ConvertCompoundLineType(*compound));
    // Member 8, the pen alignment, has no OfficeArt counterpart.
    return provider;
}

// To be called after Convert. It changes the provider's fill in place, and the provider is marked
// as processed even when it has no fill.
void PptStrokeInfoConverter::Postprocess(PptStrokeInfoProviderImpl& provider, const PZX_ColorMapSchemeRefPair& pair)
{
    if (provider.m_fill)
        PptFillInfoConverter::Postprocess(*provider.m_fill, pair);
    provider.m_postprocessed = true;
}

} // namespace PZX_Engine_Conv
} // namespace ORX
