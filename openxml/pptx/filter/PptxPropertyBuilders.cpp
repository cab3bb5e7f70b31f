/*
 * Fills the presentation model from DrawingML elements as a parser reports them: attributes arrive
 * through setters, and child elements through Get...Builder calls that create a model object and
 * return a builder writing into it. Schema enumerations become the model's codes, through the
 * mapping tables at the top or through switches, and numbers are range checked before they are
 * stored. For a line, attributes go into the model at once, while the dash, join and line ends
 * wait in members of the line builder until FinishChildren stores them with the fill. Elements
 * with required attributes mark a field in each setter, and FinishAttributes tests the marks, so
 * it has to run after the setters.
 */
#include "openxml/pptx/filter/PptxPropertyBuilders.h"

#include "foundation/base/CsException.h"

namespace ORX {
namespace PZX_Filter {

using namespace PZX_Engine;
namespace DM = DML::DrawMain;

namespace {

typedef PZX_PresetLineDashProperties Dash;
// Each row holds the model's code first and the schema value second, while the lookups in this
// code go the other way, from schema to model. A preset that the setter should accept needs a row
// here.
const Mapping<Dash::PresetLineDashVal, DM::ST_PresetLineDashVal::Values>::Pair kPresetDashRows[] = {
    {Dash::dashDot, DM::ST_PresetLineDashVal::dashDot},
    {Dash::solid, DM::ST_PresetLineDashVal::solid},
    {Dash::sysDashDotDot, DM::ST_PresetLineDashVal::sysDashDotDot},
    {Dash::lgDash, DM::ST_PresetLineDashVal::lgDash},
    {Dash::sysDashDot, DM::ST_PresetLineDashVal::sysDashDot},
    {Dash::lgDashDotDot, DM::ST_PresetLineDashVal::lgDashDotDot},
    {Dash::dash, DM::ST_PresetLineDashVal::dash},
    {Dash::sysDot, DM::ST_PresetLineDashVal::sysDot},
    {Dash::sysDash, DM::ST_PresetLineDashVal::sysDash},
    {Dash::lgDashDot, DM::ST_PresetLineDashVal::lgDashDot},
    {Dash::dot, DM::ST_PresetLineDashVal::dot}};
const Mapping<Dash::PresetLineDashVal, DM::ST_PresetLineDashVal::Values> kPresetDashMapping(kPresetDashRows);

typedef PZX_LineEndProps End;
const Mapping<End::LineEndTypeVal, DM::ST_LineEndType::Values>::Pair kLineEndTypeRows[] = {
    {End::none, DM::ST_LineEndType::none},       {End::diamond, DM::ST_LineEndType::diamond},
    {End::triangle, DM::ST_LineEndType::triangle}, {End::stealth, DM::ST_LineEndType::stealth},
    {End::arrow, DM::ST_LineEndType::arrow},     {End::oval, DM::ST_LineEndType::oval}};
const Mapping<End::LineEndTypeVal, DM::ST_LineEndType::Values> kLineEndTypeMapping(kLineEndTypeRows);
// The schema uses the same three names for width and length, but the model has a separate
// enumeration for each (wMed and lenMed), so the two need separate tables although the rows look
// alike.
const Mapping<End::LineEndWidthVal, DM::ST_LineEndWidth::Values>::Pair kLineEndWidthRows[] = {
    {End::wMed, DM::ST_LineEndWidth::med}, {End::wSm, DM::ST_LineEndWidth::sm}, {End::wLg, DM::ST_LineEndWidth::lg}};
const Mapping<End::LineEndWidthVal, DM::ST_LineEndWidth::Values> kLineEndWidthMapping(kLineEndWidthRows);
const Mapping<End::LineEndLengthVal, DM::ST_LineEndLength::Values>::Pair kLineEndLengthRows[] = {
    {End::lenMed, DM::ST_LineEndLength::med},
    {End::lenSm, DM::ST_LineEndLength::sm},
    {End::lenLg, DM::ST_LineEndLength::lg}};
const Mapping<End::LineEndLengthVal, DM::ST_LineEndLength::Values> kLineEndLengthMapping(kLineEndLengthRows);

// Numbering schemes: 41 rows, the model's code of every schema value.
typedef PZX_TextAutonumberBullet Auto;
const Mapping<Auto::TextAutonumberScheme, DM::ST_TextAutonumberScheme::Values>::Pair kSchemeRows[] = {
    {Auto::alphaUcParenBoth, DM::ST_TextAutonumberScheme::alphaUcParenBoth},
    {Auto::thaiNumParenBoth, DM::ST_TextAutonumberScheme::thaiNumParenBoth},
    {Auto::hindiNumPeriod, DM::ST_TextAutonumberScheme::hindiNumPeriod},
    {Auto::alphaUcPeriod, DM::ST_TextAutonumberScheme::alphaUcPeriod},
    {Auto::thaiNumPeriod, DM::ST_TextAutonumberScheme::thaiNumPeriod},
    {Auto::ea1ChsPeriod, DM::ST_TextAutonumberScheme::ea1ChsPeriod},
    {Auto::arabicDbPeriod, DM::ST_TextAutonumberScheme::arabicDbPeriod},
    {Auto::thaiAlphaPeriod, DM::ST_TextAutonumberScheme::thaiAlphaPeriod},
    {Auto::ea1JpnKorPlain, DM::ST_TextAutonumberScheme::ea1JpnKorPlain},
    {Auto::ea1ChtPlain, DM::ST_TextAutonumberScheme::ea1ChtPlain},
    {Auto::romanUcParenBoth, DM::ST_TextAutonumberScheme::romanUcParenBoth},
    {Auto::ea1ChtPeriod, DM::ST_TextAutonumberScheme::ea1ChtPeriod},
    {Auto::circleNumDbPlain, DM::ST_TextAutonumberScheme::circleNumDbPlain},
    {Auto::romanLcParenBoth, DM::ST_TextAutonumberScheme::romanLcParenBoth},
    {Auto::circleNumWdWhitePlain, DM::ST_TextAutonumberScheme::circleNumWdWhitePlain},
    {Auto::alphaLcParenR, DM::ST_TextAutonumberScheme::alphaLcParenR},
    {Auto::arabicDbPlain, DM::ST_TextAutonumberScheme::arabicDbPlain},
    {Auto::ea1ChsPlain, DM::ST_TextAutonumberScheme::ea1ChsPlain},
    {Auto::thaiNumParenR, DM::ST_TextAutonumberScheme::thaiNumParenR},
    {Auto::ea1JpnChsDbPeriod, DM::ST_TextAutonumberScheme::ea1JpnChsDbPeriod},
    {Auto::hebrew2Minus, DM::ST_TextAutonumberScheme::hebrew2Minus},
    {Auto::arabicPeriod, DM::ST_TextAutonumberScheme::arabicPeriod},
    {Auto::thaiAlphaParenBoth, DM::ST_TextAutonumberScheme::thaiAlphaParenBoth},
    {Auto::arabicParenBoth, DM::ST_TextAutonumberScheme::arabicParenBoth},
    {Auto::arabic1Minus, DM::ST_TextAutonumberScheme::arabic1Minus},
    {Auto::alphaLcParenBoth, DM::ST_TextAutonumberScheme::alphaLcParenBoth},
    {Auto::romanLcPeriod, DM::ST_TextAutonumberScheme::romanLcPeriod},
    {Auto::hindiAlphaPeriod, DM::ST_TextAutonumberScheme::hindiAlphaPeriod},
    {Auto::arabicPlain, DM::ST_TextAutonumberScheme::arabicPlain},
    {Auto::hindiAlpha1Period, DM::ST_TextAutonumberScheme::hindiAlpha1Period},
    {Auto::romanUcPeriod, DM::ST_TextAutonumberScheme::romanUcPeriod},
    {Auto::arabicParenR, DM::ST_TextAutonumberScheme::arabicParenR},
    {Auto::ea1JpnKorPeriod, DM::ST_TextAutonumberScheme::ea1JpnKorPeriod},
    {Auto::romanLcParenR, DM::ST_TextAutonumberScheme::romanLcParenR},
    {Auto::alphaLcPeriod, DM::ST_TextAutonumberScheme::alphaLcPeriod},
    {Auto::romanUcParenR, DM::ST_TextAutonumberScheme::romanUcParenR},
    {Auto::alphaUcParenR, DM::ST_TextAutonumberScheme::alphaUcParenR},
    {Auto::thaiAlphaParenR, DM::ST_TextAutonumberScheme::thaiAlphaParenR},
    {Auto::hindiNumParenR, DM::ST_TextAutonumberScheme::hindiNumParenR},
    {Auto::arabic2Minus, DM::ST_TextAutonumberScheme::arabic2Minus},
    {Auto::circleNumWdBlackPlain, DM::ST_TextAutonumberScheme::circleNumWdBlackPlain}};
const Mapping<Auto::TextAutonumberScheme, DM::ST_TextAutonumberScheme::Values> kSchemeMapping(kSchemeRows);

} // namespace

// Looks the schema value up in kSchemeMapping. It is static and touches no bullet, so the code can
// be had without a builder; set_type_Attribute uses it too.
PZX_TextAutonumberBullet::TextAutonumberScheme CT_TextAutonumberBullet_Builder::Scheme(
    DM::ST_TextAutonumberScheme::Values value)
{
    return PptxTypesRangeChecker::Mapped(kSchemeMapping, value);
}

void CT_TextAutonumberBullet_Builder::set_type_Attribute(DM::ST_TextAutonumberScheme::Values value)
{
    m_bullet.type = Scheme(value);
    // Marks the one required field. The mark comes after the store, so a lookup that throws leaves
    // the field unmarked. Without it FinishAttributes would reject a bullet whose type was given.
    SetValidField(0);
}

void CT_TextAutonumberBullet_Builder::set_startAt_Attribute(int value)
{
    // The check works on the signed value and must stay inside the cast: after a cast, -1 would be
    // 4294967295. Both limits are accepted, so 1 and 32767 pass while 0 does not. No field is
    // marked, as the start number is optional.
    m_bullet.startAt = PZ_Utils::TextBulletStartAt(static_cast<unsigned int>(PptxTypesRangeChecker::Check(value, 1, 32767)));
}

uint16_t CT_TextFont_Builder::Charset(int value)
{
    // Keeping only the low byte lets signed and unsigned spellings of a charset meet: -52 and 204
    // both give 204 and so the code 17, and -128 gives 128 and the code 6.
    const unsigned int b = static_cast<unsigned int>(value) & 0xFF;
    switch (b)
    {
    case 0:
    case 1:
    case 2: return static_cast<uint16_t>(b);
    case 77: return 3;
    case 128: return 6;
    case 129: return 7;
    case 130: return 8;
    case 134: return 9;
    case 136: return 10;
    case 161: return 11;
    case 162: return 12;
    case 163: return 13;
    case 177: return 14;
    case 178: return 15;
    case 186: return 16;
    case 204: return 17;
    case 222: return 18;
    case 238: return 19;
    case 255: return 21;
    // A byte without a code of its own moves to the high byte, which keeps it apart from the codes
    // above. The smallest one to get here is 3, giving 768, and the largest is 254, giving 65024,
    // which still fits 16 bits.
    default: return static_cast<uint16_t>(b << 8);
    }
}

void CT_LineProperties_Builder::set_w_Attribute(int value)
{
    // Tested before the cast, which would turn a negative width into a huge positive one. Zero
    // passes this test.
    if (value < 0)
        throw CsException(1004);
    // The slot numbers are a contract with the readers of the line: PptxLineModelText takes the
    // width from slot 5, cap from 6, compound type from 7 and alignment from 8.
    m_line.members.Put<5>(PZ_Utils::LineWidth(static_cast<unsigned int>(value)));
}

void CT_LineProperties_Builder::set_cap_Attribute(DM::ST_LineCap::Values value)
{
    switch (value)
    {
    case DM::ST_LineCap::rnd: m_line.members.Put<6>(PZX_LineProps::rnd); break;
    case DM::ST_LineCap::sq: m_line.members.Put<6>(PZX_LineProps::sq); break;
    case DM::ST_LineCap::flat: m_line.members.Put<6>(PZX_LineProps::flat); break;
    // A value outside the three caps goes to the range checker's error and puts nothing in slot 6,
    // so the slot stays unset instead of holding a wrong code.
    default: PptxTypesRangeChecker::Error();
    }
}

void CT_LineProperties_Builder::set_cmpd_Attribute(DM::ST_CompoundLine::Values value)
{
    // Each case names its model code instead of casting the schema value, so the two enumerations
    // may be numbered differently. A new compound type needs a case here.
    switch (value)
    {
    case DM::ST_CompoundLine::sng: m_line.members.Put<7>(PZX_LineProps::sng); break;
    case DM::ST_CompoundLine::dbl: m_line.members.Put<7>(PZX_LineProps::dbl); break;
    case DM::ST_CompoundLine::thickThin: m_line.members.Put<7>(PZX_LineProps::thickThin); break;
    case DM::ST_CompoundLine::thinThick: m_line.members.Put<7>(PZX_LineProps::thinThick); break;
    case DM::ST_CompoundLine::tri: m_line.members.Put<7>(PZX_LineProps::tri); break;
    default: PptxTypesRangeChecker::Error();
    }
}

void CT_LineProperties_Builder::set_algn_Attribute(DM::ST_PenAlignment::Values value)
{
    switch (value)
    {
    case DM::ST_PenAlignment::ctr: m_line.members.Put<8>(PZX_LineProps::ctr); break;
    case DM::ST_PenAlignment::in: m_line.members.Put<8>(PZX_LineProps::in); break;
    default: PptxTypesRangeChecker::Error();
    }
}

void CT_LineProperties_Builder::Set_prstDash_Leaf(DM::ST_PresetLineDashVal::Values value)
{
    // Preset and custom dashes share m_dash, so the dash element read last wins: a prstDash after
    // a custDash drops the custom list.
    m_dash.reset(new PZX_PresetLineDashProperties(PptxTypesRangeChecker::Mapped(kPresetDashMapping, value)));
}

DM::iCT_DashStopList_Builder* CT_LineProperties_Builder::GetcustDashBuilder()
{
    // m_dash owns the list and the returned builder only refers to it. The stops must therefore be
    // read before another dash element resets m_dash, which would free the list.
    PZX_CustomLineDashPropertiesList* list = new PZX_CustomLineDashPropertiesList;
    m_dash.reset(list);
    return new CT_DashStopList_Builder(*list);
}

DM::iCT_LineJoinRound_Builder* CT_LineProperties_Builder::GetroundBuilder()
{
    // Round, bevel and miter share m_join, so a later join replaces an earlier one. A round join
    // has nothing more to read, hence the null builder.
    m_join.reset(new PZX_RoundLineJoin);
    return nullptr;
}

DM::iCT_LineJoinBevel_Builder* CT_LineProperties_Builder::GetbevelBuilder()
{
    m_join.reset(new PZX_BevelLineJoin);
    return nullptr;
}

DM::iCT_LineJoinMiterProperties_Builder* CT_LineProperties_Builder::GetmiterBuilder()
{
    PZX_MiterLineJoin* join = new PZX_MiterLineJoin;
    // The join is owned by m_join before the builder is created, so it is not leaked if that
    // second allocation throws. The builder then writes the limit into the same object.
    m_join.reset(join);
    return new CT_LineJoinMiterProperties_Builder(*join);
}

DM::iCT_LineEndProperties_Builder* CT_LineProperties_Builder::GetheadEndBuilder()
{
    // Each headEnd starts from a new object, so when the element comes twice nothing of the first
    // remains, not even attributes that the second leaves out. tailEnd works in the same way.
    m_head.reset(new PZX_LineEndProps);
    return new CT_LineEndProperties_Builder(*m_head);
}

DM::iCT_LineEndProperties_Builder* CT_LineProperties_Builder::GettailEndBuilder()
{
    m_tail.reset(new PZX_LineEndProps);
    return new CT_LineEndProperties_Builder(*m_tail);
}

void CT_LineProperties_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    // The fill follows another rule than the rest: GetFillProperty gives the first fill read,
    // while the other members hold the last. With solidFill then noFill the line is solid; with
    // bevel then round it is round.
    m_line.members.Put<0>(GetFillProperty());
    // Slots 1 to 4 are put even when the pointer is empty. A reader must test both that the slot
    // is set and that its pointer holds an object.
    m_line.members.Put<1>(m_dash);
    m_line.members.Put<2>(m_join);
    m_line.members.Put<3>(m_head);
    m_line.members.Put<4>(m_tail);
}

void CT_LineEndProperties_Builder::set_type_Attribute(DM::ST_LineEndType::Values value)
{
    // None of the three line end attributes is marked as required, so one that is absent leaves
    // its member as the new PZX_LineEndProps had it.
    m_end.type = PptxTypesRangeChecker::Mapped(kLineEndTypeMapping, value);
}

void CT_LineEndProperties_Builder::set_w_Attribute(DM::ST_LineEndWidth::Values value)
{
    m_end.w = PptxTypesRangeChecker::Mapped(kLineEndWidthMapping, value);
}

void CT_LineEndProperties_Builder::set_len_Attribute(DM::ST_LineEndLength::Values value)
{
    m_end.len = PptxTypesRangeChecker::Mapped(kLineEndLengthMapping, value);
}

void CT_LineJoinMiterProperties_Builder::set_lim_Attribute(int value)
{
    // The sign is tested before the cast to unsigned, as a negative limit would otherwise turn
    // into a very large percentage. Zero passes.
    if (value < 0)
        throw CsException(1004);
    m_join.lim = PZ_Utils::PositivePercentage(static_cast<unsigned int>(value));
}

// The stop builder gets the whole list and not a stop in it, because a stop is appended only once
// its attributes have been checked.
DM::iCT_DashStop_Builder* CT_DashStopList_Builder::GetdsBuilder() { return new CT_DashStop_Builder(m_list); }

// Two required fields are announced to the validator, one for each attribute. The stop belongs to
// this builder until it joins the list, so a failure before then frees it and leaves the list as
// it was.
CT_DashStop_Builder::CT_DashStop_Builder(PZX_CustomLineDashPropertiesList& list)
    : PptxValidateObject(2), m_list(list), m_stop(new PZX_CustomLineDashProperties)
{
}

void CT_DashStop_Builder::set_d_Attribute(int value)
{
    if (value < 0)
        throw CsException(1004);
    m_stop->d = value;
    // Reached only when the value was accepted. d marks field 1 and sp field 0; the attributes may
    // come in either order, since each has its own mark.
    SetValidField(1);
}

void CT_DashStop_Builder::set_sp_Attribute(int value)
{
    if (value < 0)
        throw CsException(1004);
    m_stop->sp = value;
    SetValidField(0);
}

void CT_DashStop_Builder::FinishAttributes()
{
    // Validation must come before the append: it throws when d or sp was not given, and a
    // half-filled stop then never reaches the list.
    ValidateRequiredFields();
    m_list.stops.Append(m_stop);
}

} // namespace PZX_Filter
} // namespace ORX
