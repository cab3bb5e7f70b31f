#include "openxml/pptx/filter/TextPropertyBuilders.h"

#include "foundation/base/CsException.h"

namespace ORX {
namespace PZX_Filter {

using namespace PZX_Engine;
namespace DM = DML::DrawMain;

namespace {

typedef PZX_TextCharProps Char;

const Mapping<Char::TextStrikeType, DM::ST_TextStrikeType::Values>::Pair kStrikePairs[] = {
    {Char::dblStrike, DM::ST_TextStrikeType::dblStrike},
    {Char::sngStrike, DM::ST_TextStrikeType::sngStrike},
    {Char::noStrike, DM::ST_TextStrikeType::noStrike}};
const Mapping<Char::TextStrikeType, DM::ST_TextStrikeType::Values> kStrikeMapping(kStrikePairs);

const Mapping<Char::TextUnderlineType, DM::ST_TextUnderlineType::Values>::Pair kUnderlinePairs[] = {
    {Char::heavy, DM::ST_TextUnderlineType::heavy},
    {Char::sng, DM::ST_TextUnderlineType::sng},
    {Char::uNone, DM::ST_TextUnderlineType::none},
    {Char::dotDotDashHeavy, DM::ST_TextUnderlineType::dotDotDashHeavy},
    {Char::dbl, DM::ST_TextUnderlineType::dbl},
    {Char::dotted, DM::ST_TextUnderlineType::dotted},
    {Char::dashHeavy, DM::ST_TextUnderlineType::dashHeavy},
    {Char::dottedHeavy, DM::ST_TextUnderlineType::dottedHeavy},
    {Char::dash, DM::ST_TextUnderlineType::dash},
    {Char::wavyDbl, DM::ST_TextUnderlineType::wavyDbl},
    {Char::wavy, DM::ST_TextUnderlineType::wavy},
    {Char::dashLongHeavy, DM::ST_TextUnderlineType::dashLongHeavy},
    {Char::words, DM::ST_TextUnderlineType::words},
    {Char::wavyHeavy, DM::ST_TextUnderlineType::wavyHeavy},
    {Char::dotDashHeavy, DM::ST_TextUnderlineType::dotDashHeavy},
    {Char::dashLong, DM::ST_TextUnderlineType::dashLong},
    {Char::dotDotDash, DM::ST_TextUnderlineType::dotDotDash},
    {Char::dotDash, DM::ST_TextUnderlineType::dotDash}};
const Mapping<Char::TextUnderlineType, DM::ST_TextUnderlineType::Values> kUnderlineMapping(kUnderlinePairs);

const Mapping<Char::TextCapsType, DM::ST_TextCapsType::Values>::Pair kCapsPairs[] = {
    {Char::capsSmall, DM::ST_TextCapsType::small},
    {Char::capsNone, DM::ST_TextCapsType::none},
    {Char::capsAll, DM::ST_TextCapsType::all}};
const Mapping<Char::TextCapsType, DM::ST_TextCapsType::Values> kCapsMapping(kCapsPairs);

// uFill: its first fill becomes the owner's underline fill at its end
// (empty without one).
class CT_TextUnderlineFillGroupWrapper_Builder
    : public ShapeFillProperties_Builder<DM::iCT_TextUnderlineFillGroupWrapper_Builder>
{
public:
    CT_TextUnderlineFillGroupWrapper_Builder(const TopLevelParameter* parameter,
                                             boost::shared_ptr<PZX_FillProperty>& target)
        : ShapeFillProperties_Builder(parameter), m_target(target)
    {
    }
    void FinishChildren(const OfficeOpenXML::XmlName&) override { m_target = GetFillProperty(); }

private:
    boost::shared_ptr<PZX_FillProperty>& m_target;
};

} // namespace

void CT_TextCharacterProperties_Builder::set_sz_Attribute(int value)
{
    m_props.members.Put<9>(PZ_Utils::TextFontSize(static_cast<unsigned int>(PptxTypesRangeChecker::Check(value, 100, 400000))));
}

void CT_TextCharacterProperties_Builder::set_kern_Attribute(int value)
{
    if (static_cast<unsigned int>(value) > 400000u)
        PptxTypesRangeChecker::Error();
    m_props.members.Put<12>(PZ_Utils::TextNonNegativePoint(static_cast<unsigned int>(value)));
}

void CT_TextCharacterProperties_Builder::set_spc_Attribute(int value)
{
    m_props.members.Put<18>(PZ_Utils::TextPoint(PptxTypesRangeChecker::Check(value, -400000, 400000)));
}

void CT_TextCharacterProperties_Builder::set_u_Attribute(DM::ST_TextUnderlineType::Values value)
{
    m_props.members.Put<14>(PptxTypesRangeChecker::Mapped(kUnderlineMapping, value));
}

void CT_TextCharacterProperties_Builder::set_strike_Attribute(DM::ST_TextStrikeType::Values value)
{
    m_props.members.Put<17>(PptxTypesRangeChecker::Mapped(kStrikeMapping, value));
}

void CT_TextCharacterProperties_Builder::set_cap_Attribute(DM::ST_TextCapsType::Values value)
{
    m_props.members.Put<11>(PptxTypesRangeChecker::Mapped(kCapsMapping, value));
}

DM::iCT_Color_Builder* CT_TextCharacterProperties_Builder::GethighlightBuilder()
{
    return new CT_Color_Builder(&m_highlightSetter);
}

DM::iCT_TextUnderlineFillFollowText_Builder* CT_TextCharacterProperties_Builder::GetuFillTxBuilder()
{
    m_underlineFill.reset();
    return nullptr;
}

DM::iCT_TextUnderlineFillGroupWrapper_Builder* CT_TextCharacterProperties_Builder::GetuFillBuilder()
{
    return new CT_TextUnderlineFillGroupWrapper_Builder(m_shapeParameter, m_underlineFill);
}

DM::iCT_TextFont_Builder* CT_TextCharacterProperties_Builder::NewFont(boost::shared_ptr<PZX_TextFont>& slot)
{
    slot.reset(new PZX_TextFont);
    return new CT_TextFont_Builder(*slot);
}

void CT_TextCharacterProperties_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    m_props.members.Put<24>(GetFillProperty());
    m_props.members.Put<23>(m_highlight);
    m_props.members.Put<21>(m_latin);
    m_props.members.Put<22>(m_sym);
    m_props.members.Put<20>(m_ea);
    m_props.members.Put<19>(m_cs);
    m_props.members.Put<25>(m_underlineFill);
}

} // namespace PZX_Filter
} // namespace ORX
