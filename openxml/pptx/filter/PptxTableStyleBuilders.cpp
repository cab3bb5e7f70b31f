#include "openxml/pptx/filter/PptxTableStyleBuilders.h"

#include <memory>

#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/CsException.h"
#include "foundation/xml/BindingTableState.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlPartReader.h"
#include "foundation/zip/ZipReader.h"
#include "openxml/drawingml/DmlStates.h"
#include "openxml/pptx/filter/PptxPredefinedTableStyles.h"
#include "openxml/pptx/filter/PptxPropertyBuilders.h"
#include "openxml/pptx/filter/PptxThemeBuilders.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_LineProps.h"
#include "openxml/pptx/model/PZX_Theme.h"

namespace ORX {
namespace PZX_Filter {

using namespace PZX_Engine;
using namespace OfficeOpenXML;
namespace DM = DML::DrawMain;

// The registry.

boost::shared_ptr<PZX_TableStyle> PptXTableStyleHelper::GetTableStyleByGuid(const zvstring& guid) const
{
    const auto found = m_styles.find(guid);
    return found == m_styles.end() ? boost::shared_ptr<PZX_TableStyle>() : found->second;
}

void PptXTableStyleHelper::AppendTableStyle(const boost::shared_ptr<PZX_TableStyle>& style)
{
    if (style)
        m_styles.insert(std::make_pair(style->id, style));
}

// Reading.

void ReadPptxTableStyles(XmlByteSource* source, PZX_TableStyleList& list, const TopLevelParameter& parameter)
{
    ChAutoPtr<XmlByteSource> heldSource(source);
    std::unique_ptr<DM::itblStyleLst_Builder> builder(new tblStyleLst_Builder(&list, &parameter));
    std::unique_ptr<DM::tblStyleLst_State> state(new DM::tblStyleLst_State(nullptr, nullptr));
    state->SetBuilder(builder.release());
    XmlBaseParser parser(state.release());
    parser.openSource(heldSource.releaseValue());
    parser.Parse();
}

boost::shared_ptr<PZX_TableStyleList> PptXTableStyleArchive::Read(ProgressDivisor& divisor)
{
    // The part is read from the program's memory: no package, no file.
    std::size_t size = 0;
    const unsigned char* bytes = PredefinedTableStyles(size);
    boost::shared_ptr<PZX_TableStyleList> list(new PZX_TableStyleList);
    const MsoxRelationshipList relationships;
    const TopLevelParameter parameter = {this, &relationships, &divisor};
    ReadPptxTableStyles(new XmlMemorySource(bytes, size), *list, parameter);
    return list;
}

PptXTableStyleListBuilder::PptXTableStyleListBuilder(PptXArchive& archive,
                                                     const boost::shared_ptr<PptXTableStyleHelper>& registry,
                                                     bool predefined, ProgressDivisor& divisor)
    : m_archive(archive), m_predefinedArchive(new PptXTableStyleArchive(registry))
{
    if (predefined)
        m_predefined = m_predefinedArchive->Read(divisor);
}

boost::shared_ptr<PZX_TableStyleList> PptXTableStyleListBuilder::Build(const zvstring& part,
                                                                      const MsoxRelationshipList& relationships,
                                                                      ProgressDivisor& divisor)
{
    boost::shared_ptr<PZX_TableStyleList> list(new PZX_TableStyleList);
    minizip::ZipInputStream* stream = m_archive.getReaderStream(part, false);
    if (!stream)
        return list;
    const TopLevelParameter parameter = {&m_archive, &relationships, &divisor, &part};
    ReadPptxTableStyles(new XmlZipMemberSource(stream), *list, parameter);
    return list;
}

// tblStyleLst.

DM::iCT_TableStyleList_Builder* tblStyleLst_Builder::GettblStyleLstBuilder()
{
    return new CT_TableStyleList_Builder(*m_list, m_parameter);
}

void CT_TableStyleList_Builder::set_def_Attribute(const zvstring& value)
{
    m_def = value;
    SetValidField(0);
}

DM::iCT_TableStyle_Builder* CT_TableStyleList_Builder::GettblStyleBuilder()
{
    // In the list from its start tag, registered (when whole) at its end.
    m_style.reset(new PZX_TableStyle);
    m_list.styles.Append(m_style);
    return new CT_TableStyle_Builder(m_style, m_parameter);
}

void CT_TableStyleList_Builder::FinishChildren(const XmlName&)
{
    ValidateRequiredFields();
    boost::shared_ptr<PZX_TableStyleId> def(new PZX_TableStyleId);
    if (m_parameter && m_parameter->archive)
        if (boost::shared_ptr<PptXTableStyleHelper> registry = m_parameter->archive->GetTableStyleHelper())
            def->style = registry->GetTableStyleByGuid(m_def);
    m_list.def = def;
}

// tblStyle.

void CT_TableStyle_Builder::set_styleId_Attribute(const zvstring& value)
{
    m_style->id = value;
    SetValidField(1);
}

void CT_TableStyle_Builder::set_styleName_Attribute(const zvstring& value)
{
    m_style->name = value;
    SetValidField(0);
}

DM::iCT_TableBackgroundStyle_Builder* CT_TableStyle_Builder::GettblBgBuilder()
{
    boost::shared_ptr<PZX_TableBackgroundStyle> background(new PZX_TableBackgroundStyle);
    m_style->members.Put<13>(background);
    return new CT_TableBackgroundStyle_Builder(*background, m_parameter);
}

template <int N>
DM::iCT_TablePartStyle_Builder* CT_TableStyle_Builder::Part()
{
    boost::shared_ptr<PZX_TablePartStyle> part(new PZX_TablePartStyle);
    m_style->members.Put<N>(part);
    return new CT_TablePartStyle_Builder(*part, m_parameter);
}

template DM::iCT_TablePartStyle_Builder* CT_TableStyle_Builder::Part<0>();
template DM::iCT_TablePartStyle_Builder* CT_TableStyle_Builder::Part<1>();
template DM::iCT_TablePartStyle_Builder* CT_TableStyle_Builder::Part<2>();
template DM::iCT_TablePartStyle_Builder* CT_TableStyle_Builder::Part<3>();
template DM::iCT_TablePartStyle_Builder* CT_TableStyle_Builder::Part<4>();
template DM::iCT_TablePartStyle_Builder* CT_TableStyle_Builder::Part<5>();
template DM::iCT_TablePartStyle_Builder* CT_TableStyle_Builder::Part<6>();
template DM::iCT_TablePartStyle_Builder* CT_TableStyle_Builder::Part<7>();
template DM::iCT_TablePartStyle_Builder* CT_TableStyle_Builder::Part<8>();
template DM::iCT_TablePartStyle_Builder* CT_TableStyle_Builder::Part<9>();
template DM::iCT_TablePartStyle_Builder* CT_TableStyle_Builder::Part<10>();
template DM::iCT_TablePartStyle_Builder* CT_TableStyle_Builder::Part<11>();
template DM::iCT_TablePartStyle_Builder* CT_TableStyle_Builder::Part<12>();

void CT_TableStyle_Builder::FinishChildren(const XmlName&)
{
    ValidateRequiredFields();
    if (m_parameter && m_parameter->archive)
        if (boost::shared_ptr<PptXTableStyleHelper> registry = m_parameter->archive->GetTableStyleHelper())
            registry->AppendTableStyle(m_style);
}

// Part styles.

DM::iCT_TableStyleTextStyle_Builder* CT_TablePartStyle_Builder::GettcTxStyleBuilder()
{
    m_part.text.reset(new PZX_TableStyleTextStyle);
    return new CT_TableStyleTextStyle_Builder(*m_part.text, m_parameter);
}

DM::iCT_TableStyleCellStyle_Builder* CT_TablePartStyle_Builder::GettcStyleBuilder()
{
    m_part.cell.reset(new PZX_TableStyleCellStyle);
    return new CT_TableStyleCellStyle_Builder(*m_part.cell, m_parameter);
}

namespace {

struct FillSetter final : PZ_Utils::SetterImpl<PZX_ThemeableFillProperty, PZX_FillProperty>
{
    using SetterImpl::SetterImpl;
};

// The first fill of an element: a themeable fill in its place, filled when
// the fill ends; a later fill is skipped.
DM::iCT_FillProperties_Builder* FirstFill(boost::shared_ptr<PZX_ThemeableFillStyle>& target,
                                          boost::shared_ptr<PZ_Utils::Setter<PZX_FillProperty>>& setter,
                                          const TopLevelParameter* parameter)
{
    if (setter)
        return nullptr;
    boost::shared_ptr<PZX_ThemeableFillProperty> fill(new PZX_ThemeableFillProperty);
    target = fill;
    setter.reset(new FillSetter(fill.get(), &PZX_ThemeableFillProperty::SetFillProperty));
    return new CT_FillProperties_Builder(*setter, *parameter);
}

// A fillRef always replaces what the element held.
DM::iCT_StyleMatrixReference_Builder* FillReference(boost::shared_ptr<PZX_ThemeableFillStyle>& target)
{
    boost::shared_ptr<PZX_ThemeableFillPropsStyleRef> reference(new PZX_ThemeableFillPropsStyleRef);
    target = reference;
    return new CT_StyleMatrixReference_Builder(*reference->ref);
}

} // namespace

DM::iCT_FillProperties_Builder* CT_TableBackgroundStyle_Builder::GetfillBuilder()
{
    return FirstFill(m_background.fill, m_fillSetter, m_parameter);
}

DM::iCT_StyleMatrixReference_Builder* CT_TableBackgroundStyle_Builder::GetfillRefBuilder()
{
    return FillReference(m_background.fill);
}

DM::iCT_TableCellBorderStyle_Builder* CT_TableStyleCellStyle_Builder::GettcBdrBuilder()
{
    m_cell.border.reset(new PZX_TableCellBorderStyle);
    return new CT_TableCellBorderStyle_Builder(*m_cell.border, m_parameter);
}

DM::iCT_FillProperties_Builder* CT_TableStyleCellStyle_Builder::GetfillBuilder()
{
    return FirstFill(m_cell.fill, m_fillSetter, m_parameter);
}

DM::iCT_StyleMatrixReference_Builder* CT_TableStyleCellStyle_Builder::GetfillRefBuilder()
{
    return FillReference(m_cell.fill);
}

// Borders.

DM::iCT_ThemeableLineStyle_Builder* CT_TableCellBorderStyle_Builder::SideBuilder(Side side, SideSetter::Member member)
{
    if (m_setters[side])
        return nullptr;
    m_setters[side].reset(new SideSetter(&m_border, member));
    return new CT_ThemeableLineStyle_Builder(*m_setters[side], m_parameter);
}

DM::iCT_ThemeableLineStyle_Builder* CT_TableCellBorderStyle_Builder::GetleftBuilder()
{
    return SideBuilder(left, &PZX_TableCellBorderStyle::SetLeft);
}
DM::iCT_ThemeableLineStyle_Builder* CT_TableCellBorderStyle_Builder::GetrightBuilder()
{
    return SideBuilder(right, &PZX_TableCellBorderStyle::SetRight);
}
DM::iCT_ThemeableLineStyle_Builder* CT_TableCellBorderStyle_Builder::GettopBuilder()
{
    return SideBuilder(top, &PZX_TableCellBorderStyle::SetTop);
}
DM::iCT_ThemeableLineStyle_Builder* CT_TableCellBorderStyle_Builder::GetbottomBuilder()
{
    return SideBuilder(bottom, &PZX_TableCellBorderStyle::SetBottom);
}
DM::iCT_ThemeableLineStyle_Builder* CT_TableCellBorderStyle_Builder::GetinsideHBuilder()
{
    return SideBuilder(insideH, &PZX_TableCellBorderStyle::SetInsideH);
}
DM::iCT_ThemeableLineStyle_Builder* CT_TableCellBorderStyle_Builder::GetinsideVBuilder()
{
    return SideBuilder(insideV, &PZX_TableCellBorderStyle::SetInsideV);
}
DM::iCT_ThemeableLineStyle_Builder* CT_TableCellBorderStyle_Builder::Gettl2brBuilder()
{
    return SideBuilder(tl2br, &PZX_TableCellBorderStyle::SetTl2br);
}
DM::iCT_ThemeableLineStyle_Builder* CT_TableCellBorderStyle_Builder::Gettr2blBuilder()
{
    return SideBuilder(tr2bl, &PZX_TableCellBorderStyle::SetTr2bl);
}

DM::iCT_LineProperties_Builder* CT_ThemeableLineStyle_Builder::GetlnBuilder()
{
    boost::shared_ptr<PZX_ThemeableLineProperty> line(new PZX_ThemeableLineProperty);
    m_setter.Set(line);
    return new CT_LineProperties_Builder(*line->line, *m_parameter);
}

DM::iCT_StyleMatrixReference_Builder* CT_ThemeableLineStyle_Builder::GetlnRefBuilder()
{
    boost::shared_ptr<PZX_ThemeableLinePropsStyleRef> reference(new PZX_ThemeableLinePropsStyleRef);
    m_setter.Set(reference);
    return new CT_StyleMatrixReference_Builder(*reference->ref);
}

// Text styles.

PZX_TableStyleTextStyle::OnOffStyleTypeVal CT_TableStyleTextStyle_Builder::OnOff(DM::ST_OnOffStyleType::Values value)
{
    switch (value)
    {
    case DM::ST_OnOffStyleType::on: return PZX_TableStyleTextStyle::on;
    case DM::ST_OnOffStyleType::off: return PZX_TableStyleTextStyle::off;
    case DM::ST_OnOffStyleType::def: return PZX_TableStyleTextStyle::def;
    default: PptxTypesRangeChecker::Error();
    }
}

void CT_TableStyleTextStyle_Builder::set_b_Attribute(DM::ST_OnOffStyleType::Values value)
{
    m_text.b.Set(OnOff(value));
}

void CT_TableStyleTextStyle_Builder::set_i_Attribute(DM::ST_OnOffStyleType::Values value)
{
    m_text.i.Set(OnOff(value));
}

DM::iCT_FontCollection_Builder* CT_TableStyleTextStyle_Builder::GetfontBuilder()
{
    boost::shared_ptr<PZX_ThemeableFontCollection> font(new PZX_ThemeableFontCollection);
    m_text.font = font;
    return new CT_FontCollection_Builder(*font->font);
}

DM::iCT_FontReference_Builder* CT_TableStyleTextStyle_Builder::GetfontRefBuilder()
{
    boost::shared_ptr<PZX_ThemeableFontRef> font(new PZX_ThemeableFontRef);
    m_text.font = font;
    return new CT_FontReference_Builder(*font->ref);
}

// Style references.

void CT_StyleMatrixReference_Builder::FinishChildren(const XmlName&)
{
    ValidateRequiredFields();
    m_reference.color = TakeColor();
}

void CT_FontReference_Builder::set_idx_Attribute(DM::ST_FontCollectionIndex::Values value)
{
    switch (value)
    {
    case DM::ST_FontCollectionIndex::major: m_reference.idx = ST_FontCollectionIndexVal::major; break;
    case DM::ST_FontCollectionIndex::minor: m_reference.idx = ST_FontCollectionIndexVal::minor; break;
    case DM::ST_FontCollectionIndex::none: m_reference.idx = ST_FontCollectionIndexVal::none; break;
    default: PptxTypesRangeChecker::Error();
    }
    SetValidField(0);
}

void CT_FontReference_Builder::FinishChildren(const XmlName&)
{
    ValidateRequiredFields();
    m_reference.color = TakeColor();
}

} // namespace PZX_Filter
} // namespace ORX
