/*
 * Reads a text body: its properties, list style and paragraphs, and inside a paragraph the runs,
 * line breaks and fields. Schema enumerations become the model's through fixed tables, and numbers
 * are checked against limits before they are stored. Child builders get references into the model,
 * either to a plain member or to an object made when the element starts. Runs and fields check
 * their required part when they end and only then join the paragraph's elements. The mappings for
 * vert, anchor and horzOverflow also serve table cells.
 */
#include "openxml/pptx/filter/TextBodyBuilders.h"

#include "foundation/base/CsException.h"
#include "openxml/pptx/filter/ListStyleBuilders.h"
#include "openxml/pptx/filter/TextPropertyBuilders.h"

namespace ORX {
namespace PZX_Filter {

using namespace PZX_Engine;
namespace DM = DML::DrawMain;

namespace {

typedef PZX_TextBodyProps Body;

// Each pair names the model's value first and the schema's second, while the look-ups below go the
// other way: ctr gives AnchorCenter.
const Mapping<Body::TextAnchoringType, DM::ST_TextAnchoringType::Values>::Pair kAnchorPairs[] = {
    {Body::AnchorJustified, DM::ST_TextAnchoringType::just},
    {Body::AnchorBottom, DM::ST_TextAnchoringType::b},
    {Body::AnchorDistributed, DM::ST_TextAnchoringType::dist},
    {Body::AnchorTop, DM::ST_TextAnchoringType::t},
    {Body::AnchorCenter, DM::ST_TextAnchoringType::ctr}};
const Mapping<Body::TextAnchoringType, DM::ST_TextAnchoringType::Values> kAnchorMapping(kAnchorPairs);

const Mapping<Body::TextHorzOverflowType, DM::ST_TextHorzOverflowType::Values>::Pair kHorzOverflowPairs[] = {
    {Body::HorzOverflow, DM::ST_TextHorzOverflowType::overflow}, {Body::HorzClip, DM::ST_TextHorzOverflowType::clip}};
const Mapping<Body::TextHorzOverflowType, DM::ST_TextHorzOverflowType::Values> kHorzOverflowMapping(
    kHorzOverflowPairs);

const Mapping<Body::TextVerticalType, DM::ST_TextVerticalType::Values>::Pair kVerticalPairs[] = {
    {Body::VertRotated270, DM::ST_TextVerticalType::vert270},
    {Body::VertVertical, DM::ST_TextVerticalType::vert},
    {Body::VertMongolian, DM::ST_TextVerticalType::mongolianVert},
    {Body::VertWordArtRtl, DM::ST_TextVerticalType::wordArtVertRtl},
    {Body::VertEastAsian, DM::ST_TextVerticalType::eaVert},
    {Body::VertHorizontal, DM::ST_TextVerticalType::horz},
    {Body::VertWordArt, DM::ST_TextVerticalType::wordArtVert}};
const Mapping<Body::TextVerticalType, DM::ST_TextVerticalType::Values> kVerticalMapping(kVerticalPairs);

const Mapping<Body::TextVertOverflowType, DM::ST_TextVertOverflowType::Values>::Pair kVertOverflowPairs[] = {
    {Body::VertOverflowEllipsis, DM::ST_TextVertOverflowType::ellipsis},
    {Body::VertOverflowOverflow, DM::ST_TextVertOverflowType::overflow},
    {Body::VertOverflowClip, DM::ST_TextVertOverflowType::clip}};
const Mapping<Body::TextVertOverflowType, DM::ST_TextVertOverflowType::Values> kVertOverflowMapping(
    kVertOverflowPairs);

const Mapping<Body::TextWrappingType, DM::ST_TextWrappingType::Values>::Pair kWrapPairs[] = {
    {Body::WrapNone, DM::ST_TextWrappingType::none}, {Body::WrapSquare, DM::ST_TextWrappingType::square}};
const Mapping<Body::TextWrappingType, DM::ST_TextWrappingType::Values> kWrapMapping(kWrapPairs);

} // namespace

// The tcPr builder calls this without a text body at hand; set_vert_Attribute looks up the same
// table, so a changed pair affects both.
Body::TextVerticalType CT_TextBodyProperties_Builder::MapVertical(DM::ST_TextVerticalType::Values value)
{
    return PptxTypesRangeChecker::Mapped(kVerticalMapping, value);
}

Body::TextAnchoringType CT_TextBodyProperties_Builder::MapAnchor(DM::ST_TextAnchoringType::Values value)
{
    return PptxTypesRangeChecker::Mapped(kAnchorMapping, value);
}

Body::TextHorzOverflowType CT_TextBodyProperties_Builder::MapHorzOverflow(DM::ST_TextHorzOverflowType::Values value)
{
    return PptxTypesRangeChecker::Mapped(kHorzOverflowMapping, value);
}

void CT_TextBodyProperties_Builder::set_vertOverflow_Attribute(DM::ST_TextVertOverflowType::Values value)
{
    m_props.vertOverflow = PptxTypesRangeChecker::Mapped(kVertOverflowMapping, value);
}

void CT_TextBodyProperties_Builder::set_horzOverflow_Attribute(DM::ST_TextHorzOverflowType::Values value)
{
    m_props.horzOverflow = PptxTypesRangeChecker::Mapped(kHorzOverflowMapping, value);
}

void CT_TextBodyProperties_Builder::set_vert_Attribute(DM::ST_TextVerticalType::Values value)
{
    m_props.vert = PptxTypesRangeChecker::Mapped(kVerticalMapping, value);
}

void CT_TextBodyProperties_Builder::set_wrap_Attribute(DM::ST_TextWrappingType::Values value)
{
    m_props.wrap = PptxTypesRangeChecker::Mapped(kWrapMapping, value);
}

void CT_TextBodyProperties_Builder::set_anchor_Attribute(DM::ST_TextAnchoringType::Values value)
{
    m_props.anchor = PptxTypesRangeChecker::Mapped(kAnchorMapping, value);
}

void CT_TextBodyProperties_Builder::set_numCol_Attribute(int value)
{
    // Column counts from 1 to 16 are in range; 0 and 17 are not.
    m_props.numCol = PptxTypesRangeChecker::Check(value, 1, 16);
}

DM::iCT_TextNoAutofit_Builder* CT_TextBodyProperties_Builder::GetnoAutofitBuilder()
{
    // The element's presence is all that is recorded, so no builder is returned for its inside.
    // The three autofit kinds share one pointer, and the last one read stays.
    m_props.autofit.reset(new PZX_NoAutofit);
    return nullptr;
}

DM::iCT_TextNormalAutofit_Builder* CT_TextBodyProperties_Builder::GetnormAutofitBuilder()
{
    // The pointer of the exact type is kept for the builder, since autofit holds whichever of the
    // three kinds came. Ownership passes to autofit on the next line; the builder only borrows.
    PZX_NormAutofit* autofit = new PZX_NormAutofit;
    m_props.autofit.reset(autofit);
    return new CT_TextNormalAutofit_Builder(*autofit);
}

DM::iCT_TextShapeAutofit_Builder* CT_TextBodyProperties_Builder::GetspAutoFitBuilder()
{
    m_props.autofit.reset(new PZX_SpAutofit);
    return nullptr;
}

void CT_TextNormalAutofit_Builder::set_fontScale_Attribute(int value)
{
    // Tested while still signed, so a negative value falls below 1000 and is caught before the
    // cast: 1000 and 100000 pass, 999 and 100001 do not.
    if (value < 1000 || value > 100000)
        PptxTypesRangeChecker::Error();
    // The limits in the type repeat those of the test above and must change with them.
    m_autofit.fontScale = PZ_Utils::PZ_PrimitiveType<unsigned int, 1000, 100000>(static_cast<unsigned int>(value));
}

void CT_TextNormalAutofit_Builder::set_lnSpcReduction_Attribute(int value)
{
    // One unsigned comparison covers both ends: -1 becomes 4294967295 and fails like 13200001,
    // while 0 and 13200000 pass.
    if (static_cast<unsigned int>(value) > 13200000u)
        PptxTypesRangeChecker::Error();
    m_autofit.lnSpcReduction =
        PZ_Utils::PZ_PrimitiveType<unsigned int, 0, 13200000>(static_cast<unsigned int>(value));
}

DM::iCT_TextBodyProperties_Builder* CT_TextBody_Builder::GetbodyPrBuilder()
{
    // bodyPr is a plain member of the body, so a second one writes into the same properties,
    // whereas a second lstStyle starts afresh.
    SetValidField(0);
    return new CT_TextBodyProperties_Builder(m_body.bodyPr);
}

DM::iCT_TextListStyle_Builder* CT_TextBody_Builder::GetlstStyleBuilder()
{
    m_body.lstStyle.reset(new PZX_TextListStyle);
    return new CT_TextListStyle_Builder(*m_body.lstStyle, m_parameter);
}

DM::iCT_TextParagraph_Builder* CT_TextBody_Builder::GetpBuilder()
{
    return new CT_TextParagraph_Builder(m_body, m_parameter);
}

DM::iCT_TextParagraphProperties_Builder* CT_TextParagraph_Builder::GetpPrBuilder()
{
    m_para->pPr.reset(new PZX_TextParaProps);
    return new CT_TextParagraphProperties_Builder(*m_para->pPr, m_parameter);
}

DM::iCT_RegularTextRun_Builder* CT_TextParagraph_Builder::GetrBuilder()
{
    // The run builder gets the paragraph because it adds the run to elements itself when r ends,
    // so runs and fields follow the order of their end tags.
    return new CT_RegularTextRun_Builder(*m_para, m_parameter);
}

DM::iCT_TextLineBreak_Builder* CT_TextParagraph_Builder::GetbrBuilder()
{
    return new CT_TextLineBreak_Builder(*m_para, m_parameter);
}

DM::iCT_TextField_Builder* CT_TextParagraph_Builder::GetfldBuilder()
{
    return new CT_TextField_Builder(*m_para, m_parameter);
}

DM::iCT_TextCharacterProperties_Builder* CT_TextParagraph_Builder::GetendParaRPrBuilder()
{
    m_para->endParaRPr.reset(new PZX_TextCharProps);
    return new CT_TextCharacterProperties_Builder(*m_para->endParaRPr, m_parameter);
}

DM::iCT_TextCharacterProperties_Builder* CT_RegularTextRun_Builder::GetrPrBuilder()
{
    // A run's rPr is a member, so it exists even when the element is missing; a field's is
    // allocated when rPr starts.
    return new CT_TextCharacterProperties_Builder(m_run->rPr, m_parameter);
}

DM::iCT_TextCharacterProperties_Builder* CT_TextLineBreak_Builder::GetrPrBuilder()
{
    return new CT_TextCharacterProperties_Builder(m_break->rPr, m_parameter);
}

void CT_RegularTextRun_Builder::Set_t_Leaf(const zvstring& value)
{
    m_run->text = value;
    // Marked whatever the text is, so an empty value still satisfies the check; a second t
    // replaces the first.
    SetValidField(0);
}

void CT_RegularTextRun_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    ValidateRequiredFields();
    m_para.elements.Append(m_run);
}

void CT_TextField_Builder::set_id_Attribute(const zvstring& value)
{
    m_field->id = value;
    SetValidField(0);
}

DM::iCT_TextCharacterProperties_Builder* CT_TextField_Builder::GetrPrBuilder()
{
    m_field->rPr.reset(new PZX_TextCharProps);
    return new CT_TextCharacterProperties_Builder(*m_field->rPr, m_parameter);
}

DM::iCT_TextParagraphProperties_Builder* CT_TextField_Builder::GetpPrBuilder()
{
    // These are the field's own paragraph properties, kept apart from those of the paragraph
    // around it.
    m_field->pPr.reset(new PZX_TextParaProps);
    return new CT_TextParagraphProperties_Builder(*m_field->pPr, m_parameter);
}

void CT_TextField_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    ValidateRequiredFields();
    // This is the list the runs go into as well, so fields and runs stay interleaved as in the
    // document.
    m_para.elements.Append(m_field);
}

} // namespace PZX_Filter
} // namespace ORX
