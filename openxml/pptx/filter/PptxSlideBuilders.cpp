/*
 * Turns the colour map, text style, transition and master or layout elements of a presentation
 * into model objects, one builder per XML element. A parent's Get method creates or resets the
 * model object, then returns a child builder that writes the element's attributes and children
 * into it. Transitions go straight into their slide, layout or master, while header/footer, colour
 * map and text styles of layouts and masters wait in builder members until FinishChildren hands
 * them over. Required parts are tracked by number through SetValidField, and
 * ValidateRequiredFields runs before that handover.
 */
#include "openxml/pptx/filter/PptxSlideBuilders.h"

#include "foundation/xml/Mapping.h"
#include "openxml/pptx/filter/ListStyleBuilders.h"
#include "openxml/pptx/filter/TimingBuilders.h"

namespace ORX {
namespace PZX_Filter {

using namespace PZX_Engine;
using DML::DrawMain::ST_ColorSchemeIndex;

namespace {

// Each schema index names the theme slot of the same name.
typedef Mapping<PZX_ColorScheme::ColorSchemeIndex, ST_ColorSchemeIndex::Values> SchemeIndexMapping;
// The model's value comes first in each pair and the schema's second; Store looks up by the second
// to get the first. A schema index that is to be accepted needs a row here.
const SchemeIndexMapping::Pair kSchemeIndices[] = {
    {PZX_ColorScheme::dk1, ST_ColorSchemeIndex::dk1},         {PZX_ColorScheme::lt1, ST_ColorSchemeIndex::lt1},
    {PZX_ColorScheme::dk2, ST_ColorSchemeIndex::dk2},         {PZX_ColorScheme::lt2, ST_ColorSchemeIndex::lt2},
    {PZX_ColorScheme::accent1, ST_ColorSchemeIndex::accent1}, {PZX_ColorScheme::accent2, ST_ColorSchemeIndex::accent2},
    {PZX_ColorScheme::accent3, ST_ColorSchemeIndex::accent3}, {PZX_ColorScheme::accent4, ST_ColorSchemeIndex::accent4},
    {PZX_ColorScheme::accent5, ST_ColorSchemeIndex::accent5}, {PZX_ColorScheme::accent6, ST_ColorSchemeIndex::accent6},
    {PZX_ColorScheme::hlink, ST_ColorSchemeIndex::hlink},     {PZX_ColorScheme::folHlink, ST_ColorSchemeIndex::folHlink},
};

} // namespace

// Shared by the twelve attribute setters below. The field number is marked last, so an attribute
// whose mapping or range check leaves by an exception does not count as given.
void CT_ColorMapping_Builder::Store(unsigned int field, PZX_ColorMap::ColorMapIndex slot, ST_ColorSchemeIndex::Values v)
{
    // The bounds lt1 and folHlink belong to the model's enumeration, not to the order of the table
    // above, so renumbering PZX_ColorScheme means revisiting them.
    m_map.Set(slot, PptxTypesRangeChecker::Check(SchemeIndexMapping(kSchemeIndices).map(v), PZX_ColorScheme::lt1,
                                                 PZX_ColorScheme::folHlink));
    SetValidField(field);
}

// Field numbers run from 0 to 11, one per attribute, and must stay distinct, or one attribute
// would stand in for another that is absent. For example bg1="lt1" becomes Store(0, bg1, lt1),
// which puts the model's lt1 into slot bg1.
void CT_ColorMapping_Builder::set_bg1_Attribute(ST_ColorSchemeIndex::Values v) { Store(0, PZX_ColorMap::bg1, v); }
void CT_ColorMapping_Builder::set_tx1_Attribute(ST_ColorSchemeIndex::Values v) { Store(1, PZX_ColorMap::tx1, v); }
void CT_ColorMapping_Builder::set_bg2_Attribute(ST_ColorSchemeIndex::Values v) { Store(2, PZX_ColorMap::bg2, v); }
void CT_ColorMapping_Builder::set_tx2_Attribute(ST_ColorSchemeIndex::Values v) { Store(3, PZX_ColorMap::tx2, v); }
void CT_ColorMapping_Builder::set_accent1_Attribute(ST_ColorSchemeIndex::Values v)
{
    Store(4, PZX_ColorMap::accent1, v);
}
void CT_ColorMapping_Builder::set_accent2_Attribute(ST_ColorSchemeIndex::Values v)
{
    Store(5, PZX_ColorMap::accent2, v);
}
void CT_ColorMapping_Builder::set_accent3_Attribute(ST_ColorSchemeIndex::Values v)
{
    Store(6, PZX_ColorMap::accent3, v);
}
void CT_ColorMapping_Builder::set_accent4_Attribute(ST_ColorSchemeIndex::Values v)
{
    Store(7, PZX_ColorMap::accent4, v);
}
void CT_ColorMapping_Builder::set_accent5_Attribute(ST_ColorSchemeIndex::Values v)
{
    Store(8, PZX_ColorMap::accent5, v);
}
void CT_ColorMapping_Builder::set_accent6_Attribute(ST_ColorSchemeIndex::Values v)
{
    Store(9, PZX_ColorMap::accent6, v);
}
void CT_ColorMapping_Builder::set_hlink_Attribute(ST_ColorSchemeIndex::Values v) { Store(10, PZX_ColorMap::hlink, v); }
void CT_ColorMapping_Builder::set_folHlink_Attribute(ST_ColorSchemeIndex::Values v)
{
    Store(11, PZX_ColorMap::folHlink, v);
}

// An empty pointer in place of a map says that the master's mapping applies. The element has no
// content to read, hence no child builder. Field 0 is shared with the override case below, so
// either of the two choices meets the requirement.
DML::DrawMain::iCT_EmptyElement_Builder* CT_ColorMappingOverride_Builder::GetmasterClrMappingBuilder()
{
    m_setter.Set(boost::shared_ptr<PZX_ColorMap>());
    SetValidField(0);
    return nullptr;
}

// The setter receives the map before its attributes are read; the returned builder fills the same
// object afterwards. The local pointer ends with this call, so the map lives on only through the
// share the setter's receiver holds.
DML::DrawMain::iCT_ColorMapping_Builder* CT_ColorMappingOverride_Builder::GetoverrideClrMappingBuilder()
{
    boost::shared_ptr<PZX_ColorMap> map(new PZX_ColorMap);
    m_setter.Set(map);
    SetValidField(0);
    return new CT_ColorMapping_Builder(*map);
}

// The style is installed before its content is read, so an element without levels still yields a
// style object, while an absent element leaves titleStyle as it was. The body and other styles
// work the same way.
DML::DrawMain::iCT_TextListStyle_Builder* CT_SlideMasterTextStyles_Builder::GettitleStyleBuilder()
{
    m_target.titleStyle.reset(new PZX_TextListStyle);
    return new CT_TextListStyle_Builder(*m_target.titleStyle, m_parameter);
}

DML::DrawMain::iCT_TextListStyle_Builder* CT_SlideMasterTextStyles_Builder::GetbodyStyleBuilder()
{
    m_target.bodyStyle.reset(new PZX_TextListStyle);
    return new CT_TextListStyle_Builder(*m_target.bodyStyle, m_parameter);
}

DML::DrawMain::iCT_TextListStyle_Builder* CT_SlideMasterTextStyles_Builder::GetotherStyleBuilder()
{
    m_target.otherStyle.reset(new PZX_TextListStyle);
    return new CT_TextListStyle_Builder(*m_target.otherStyle, m_parameter);
}

namespace {

// The direction of a transition kind: the schema's value, moved into the
// kind's range of codes.
template <class I, class V>
class TransitionDirection_Builder : public I
{
public:
    // Only a reference to the direction byte is kept, so the transition must outlive this builder.
    TransitionDirection_Builder(uint8_t& dir, uint8_t first) : m_dir(dir), m_first(first) {}
    // With first 4, a schema value of 1 is stored as 5, the code that "ru" has in the
    // eight-direction list below; with first 0 the schema's value is stored unchanged.
    void set_dir_Attribute(V v) override { m_dir = static_cast<uint8_t>(m_first + v); }

private:
    uint8_t& m_dir;
    uint8_t m_first;
};
// The value type must be the one the interface's set_dir_Attribute takes, or the override in the
// template does not compile.
typedef TransitionDirection_Builder<PptX::PML::iCT_OrientationTransition_Builder, PptX::PML::ST_Direction::Values>
    OrientationTransition_Builder;
typedef TransitionDirection_Builder<PptX::PML::iCT_SideDirectionTransition_Builder,
                                    PptX::PML::ST_TransitionSideDirectionType::Values>
    SideDirectionTransition_Builder;
typedef TransitionDirection_Builder<PptX::PML::iCT_CornerDirectionTransition_Builder,
                                    PptX::PML::ST_TransitionCornerDirectionType::Values>
    CornerDirectionTransition_Builder;
typedef TransitionDirection_Builder<PptX::PML::iCT_InOutTransition_Builder,
                                    PptX::PML::ST_TransitionInOutDirectionType::Values>
    InOutTransition_Builder;

// cover and pull: a side or a corner, as written; another text keeps the
// default.
class EightDirectionTransition_Builder : public PptX::PML::iCT_EightDirectionTransition_Builder
{
public:
    explicit EightDirectionTransition_Builder(uint8_t& dir) : m_dir(dir) {}
    // The position in the list is the stored code: sides are 0 to 3 and corners 4 to 7, so "rd"
    // gives 7. Reordering the names would change the codes and break the match with strips, whose
    // corners also start at 4. An unknown text leaves the 0 set by Begin, which is "l".
    void set_dir_Attribute(zvstring v) override
    {
        static const char* const names[] = {"l", "u", "r", "d", "lu", "ru", "ld", "rd"};
        for (uint8_t i = 0; i < 8; ++i)
            if (v == zvstring(names[i], names[i] + std::char_traits<char>::length(names[i])))
                m_dir = i;
    }

private:
    uint8_t& m_dir;
};

// Serves cut and fade. Without the attribute, the false set by Begin stays.
class OptionalBlackTransition_Builder : public PptX::PML::iCT_OptionalBlackTransition_Builder
{
public:
    explicit OptionalBlackTransition_Builder(bool& thruBlk) : m_thruBlk(thruBlk) {}
    void set_thruBlk_Attribute(bool v) override { m_thruBlk = v; }

private:
    bool& m_thruBlk;
};

// Holds the whole transition because split fills two of its members: the orientation goes to
// vertical and in/out to dir.
class SplitTransition_Builder : public PptX::PML::iCT_SplitTransition_Builder
{
public:
    explicit SplitTransition_Builder(PZX_Transition& target) : m_target(target) {}
    void set_orient_Attribute(PptX::PML::ST_Direction::Values v) override
    {
        m_target.vertical = v == PptX::PML::ST_Direction::vert;
    }
    void set_dir_Attribute(PptX::PML::ST_TransitionInOutDirectionType::Values v) override
    {
        m_target.dir = static_cast<uint8_t>(v);
    }

private:
    PZX_Transition& m_target;
};

// Without the attribute, the 4 spokes set by Begin stay.
class WheelTransition_Builder : public PptX::PML::iCT_WheelTransition_Builder
{
public:
    explicit WheelTransition_Builder(uint32_t& spokes) : m_spokes(spokes) {}
    void set_spokes_Attribute(unsigned int v) override { m_spokes = v; }

private:
    uint32_t& m_spokes;
};

} // namespace

void CT_SlideTransition_Builder::set_spd_Attribute(PptX::PML::ST_TransitionSpeed::Values v)
{
    switch (v)
    {
    case PptX::PML::ST_TransitionSpeed::slow: m_target.speed = PZX_Transition::Slow; break;
    case PptX::PML::ST_TransitionSpeed::med: m_target.speed = PZX_Transition::Medium; break;
    // Any value other than slow and med ends up as Fast. Without the attribute this setter does
    // not run and the speed the transition was constructed with remains.
    default: m_target.speed = PZX_Transition::Fast; break;
    }
}

// Sets the kind and puts the kind-specific members back to defaults, so nothing of an earlier kind
// element shows through. Speed is left alone: it comes from an attribute of the parent element,
// which is read before the kind element starts.
void CT_SlideTransition_Builder::Begin(PZX_Transition::Kind kind)
{
    m_target.kind = kind;
    // Corner codes start at 4, so strips without a direction means 4, the code of "lu"; 0 would be
    // the side "l".
    m_target.dir = kind == PZX_Transition::Strips ? 4 : 0;
    m_target.vertical = false;
    m_target.thruBlk = false;
    m_target.spokes = 4;
}

// As in the other kind methods, Begin has to run before the child builder is used, since the
// attributes overwrite its defaults. Blinds without a direction therefore keeps 0.
PptX::PML::iCT_OrientationTransition_Builder* CT_SlideTransition_Builder::GetblindsBuilder()
{
    Begin(PZX_Transition::Blinds);
    return new OrientationTransition_Builder(m_target.dir, 0);
}

PptX::PML::iCT_OrientationTransition_Builder* CT_SlideTransition_Builder::GetcheckerBuilder()
{
    Begin(PZX_Transition::Checker);
    return new OrientationTransition_Builder(m_target.dir, 0);
}

PptX::PML::iCT_OrientationTransition_Builder* CT_SlideTransition_Builder::GetcombBuilder()
{
    Begin(PZX_Transition::Comb);
    return new OrientationTransition_Builder(m_target.dir, 0);
}

PptX::PML::iCT_OrientationTransition_Builder* CT_SlideTransition_Builder::GetrandomBarBuilder()
{
    Begin(PZX_Transition::RandomBar);
    return new OrientationTransition_Builder(m_target.dir, 0);
}

PptX::PML::iCT_EightDirectionTransition_Builder* CT_SlideTransition_Builder::GetcoverBuilder()
{
    Begin(PZX_Transition::Cover);
    return new EightDirectionTransition_Builder(m_target.dir);
}

PptX::PML::iCT_EightDirectionTransition_Builder* CT_SlideTransition_Builder::GetpullBuilder()
{
    Begin(PZX_Transition::Pull);
    return new EightDirectionTransition_Builder(m_target.dir);
}

PptX::PML::iCT_OptionalBlackTransition_Builder* CT_SlideTransition_Builder::GetcutBuilder()
{
    Begin(PZX_Transition::Cut);
    return new OptionalBlackTransition_Builder(m_target.thruBlk);
}

PptX::PML::iCT_OptionalBlackTransition_Builder* CT_SlideTransition_Builder::GetfadeBuilder()
{
    Begin(PZX_Transition::Fade);
    return new OptionalBlackTransition_Builder(m_target.thruBlk);
}

PptX::PML::iCT_SideDirectionTransition_Builder* CT_SlideTransition_Builder::GetpushBuilder()
{
    Begin(PZX_Transition::Push);
    return new SideDirectionTransition_Builder(m_target.dir, 0);
}

PptX::PML::iCT_SideDirectionTransition_Builder* CT_SlideTransition_Builder::GetwipeBuilder()
{
    Begin(PZX_Transition::Wipe);
    return new SideDirectionTransition_Builder(m_target.dir, 0);
}

PptX::PML::iCT_SplitTransition_Builder* CT_SlideTransition_Builder::GetsplitBuilder()
{
    Begin(PZX_Transition::Split);
    return new SplitTransition_Builder(m_target);
}

// The offset 4 must agree with the default in Begin and with the corner positions in the
// eight-direction list: a schema value of 3 is stored as 7.
PptX::PML::iCT_CornerDirectionTransition_Builder* CT_SlideTransition_Builder::GetstripsBuilder()
{
    Begin(PZX_Transition::Strips);
    return new CornerDirectionTransition_Builder(m_target.dir, 4);
}

PptX::PML::iCT_WheelTransition_Builder* CT_SlideTransition_Builder::GetwheelBuilder()
{
    Begin(PZX_Transition::Wheel);
    return new WheelTransition_Builder(m_target.spokes);
}

PptX::PML::iCT_InOutTransition_Builder* CT_SlideTransition_Builder::GetzoomBuilder()
{
    Begin(PZX_Transition::Zoom);
    return new InOutTransition_Builder(m_target.dir, 0);
}

// A new transition replaces any earlier one, so no speed or kind carries over. An element without
// a kind child keeps the kind given by the PZX_Transition constructor.
PptX::PML::iCT_SlideTransition_Builder* CT_Slide_Builder::GettransitionBuilder()
{
    m_slide.transition.reset(new PZX_Transition);
    return new CT_SlideTransition_Builder(*m_slide.transition);
}

// The list is emptied first, so the animations of an earlier timing element do not mix with those
// read now.
PptX::PML::iCT_SlideTiming_Builder* CT_Slide_Builder::GettimingBuilder()
{
    m_slide.animations.clear();
    return new CT_SlideTiming_Builder(m_slide);
}

PptX::PML::iCT_SlideTransition_Builder* CT_SlideLayout_Builder::GettransitionBuilder()
{
    m_layout.transition.reset(new PZX_Transition);
    return new CT_SlideTransition_Builder(*m_layout.transition);
}

PptX::PML::iCT_SlideTransition_Builder* CT_SlideMaster_Builder::GettransitionBuilder()
{
    m_master.transition.reset(new PZX_Transition);
    return new CT_SlideTransition_Builder(*m_master.transition);
}

PptX::PML::iCT_HeaderFooter_Builder* CT_SlideLayout_Builder::GethfBuilder()
{
    m_hf.reset(new PZX_HeaderFooter);
    return new CT_HeaderFooter_Builder(*m_hf);
}

// The header/footer reaches the layout only here, after validation; the transition was already
// attached when its element began.
void CT_SlideLayout_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    ValidateRequiredFields();
    m_layout.headerFooter = m_hf;
}

// Field 0 is the common slide data and field 1 the colour map. The other Get methods of this class
// mark no field, so their elements may be absent. Shapes and other common data go to m_master
// directly, not through a member that waits.
PptX::PML::iCT_CommonSlideData_Builder* CT_SlideMaster_Builder::GetcSldBuilder()
{
    SetValidField(0);
    return new CT_CommonSlideData_Builder(m_master, m_parameter);
}

DML::DrawMain::iCT_ColorMapping_Builder* CT_SlideMaster_Builder::GetclrMapBuilder()
{
    m_colorMap.reset(new PZX_ColorMap);
    SetValidField(1);
    return new CT_ColorMapping_Builder(*m_colorMap);
}

PptX::PML::iCT_SlideLayoutIdList_Builder* CT_SlideMaster_Builder::GetsldLayoutIdLstBuilder()
{
    return new CT_SlideLayoutIdList_Builder(m_layouts);
}

PptX::PML::iCT_HeaderFooter_Builder* CT_SlideMaster_Builder::GethfBuilder()
{
    m_hf.reset(new PZX_HeaderFooter);
    return new CT_HeaderFooter_Builder(*m_hf);
}

PptX::PML::iCT_SlideMasterTextStyles_Builder* CT_SlideMaster_Builder::GettxStylesBuilder()
{
    m_textStyles.reset(new PZX_TextStyles);
    return new CT_SlideMasterTextStyles_Builder(*m_textStyles, m_parameter);
}

// By now the child builders have filled the colour map and styles, so the master receives them
// complete. If validation leaves by an exception, none of the three is assigned.
void CT_SlideMaster_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    ValidateRequiredFields();
    m_master.SetColorMap(m_colorMap);
    m_master.textStyles = m_textStyles;
    m_master.headerFooter = m_hf;
}

PptX::PML::iCT_CommonSlideData_Builder* CT_NotesMaster_Builder::GetcSldBuilder()
{
    SetValidField(0);
    return new CT_CommonSlideData_Builder(m_master, m_parameter);
}

DML::DrawMain::iCT_ColorMapping_Builder* CT_NotesMaster_Builder::GetclrMapBuilder()
{
    m_colorMap.reset(new PZX_ColorMap);
    SetValidField(1);
    return new CT_ColorMapping_Builder(*m_colorMap);
}

PptX::PML::iCT_HeaderFooter_Builder* CT_NotesMaster_Builder::GethfBuilder()
{
    m_hf.reset(new PZX_HeaderFooter);
    return new CT_HeaderFooter_Builder(*m_hf);
}

DML::DrawMain::iCT_TextListStyle_Builder* CT_NotesMaster_Builder::GetnotesStyleBuilder()
{
    m_notesStyle.reset(new PZX_TextListStyle);
    return new CT_TextListStyle_Builder(*m_notesStyle, m_parameter);
}

// Same order as for the slide master: validate first, then hand over the finished parts, here with
// a single notes style in place of the set of text styles.
void CT_NotesMaster_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    ValidateRequiredFields();
    m_master.SetColorMap(m_colorMap);
    m_master.notesStyle = m_notesStyle;
    m_master.headerFooter = m_hf;
}

} // namespace PZX_Filter
} // namespace ORX
