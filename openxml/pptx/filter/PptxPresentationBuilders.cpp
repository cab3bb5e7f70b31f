/*
 * Parses the presentation, presentation-properties and view-properties parts of a package into one
 * presentation object. Each Build method gives ParseMember a root builder, from which the child
 * builders are reached as elements are met; they write through references, so what they refer to
 * must live until ParseMember returns. Relationship ids and custom shows go straight to their
 * lists, while the two sizes and the default text style wait in CT_Presentation_Builder until its
 * FinishChildren. The built-in text style assembled here serves when the part brings none.
 */
#include "openxml/pptx/filter/PptxPresentationBuilders.h"

#include <memory>

#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/CsException.h"
#include "foundation/package/MsXmlArchive.h"
#include "foundation/xml/BindingTableState.h"
#include "foundation/xml/Mapping.h"
#include "foundation/xml/XmlBaseParser.h"
#include "openxml/presentationml/PmlStates.h"
#include "openxml/pptx/filter/ListStyleBuilders.h"
#include "openxml/pptx/filter/PptxPointBuilders.h"
#include "openxml/pptx/filter/PptxViewBuilders.h"
#include "openxml/pptx/model/PZX_TextProps.h"

namespace ORX {
namespace PZX_Filter {

using namespace OfficeOpenXML;
using namespace PZX_Engine;
using PptX::PML::ST_SlideSizeType;

namespace {

// The zip reader's code for a member the package lacks.
const int32_t kMissingMember = 27649;

// Parses a part of the package from a root state of the kind holding the
// root builder, which it takes.
template <class State, class RootBuilder>
void ParseMember(MsXmlArchive& archive, const zvstring& part, RootBuilder* builder)
{
    // Owns the builder before the member is looked up, so that the throw for a missing member
    // frees it.
    std::unique_ptr<RootBuilder> heldBuilder(builder);
    minizip::ZipInputStream* stream = archive.getReaderStream(part, false);
    if (!stream)
        throw CsException(kMissingMember);
    ChAutoPtr<XmlByteSource> source(new XmlZipMemberSource(stream));
    std::unique_ptr<State> state(new State(nullptr, nullptr));
    // Ownership is passed on step by step: the builder to the state here, the state to the parser,
    // then the byte source to the parser. After each release this function no longer frees the
    // object.
    state->SetBuilder(heldBuilder.release());
    XmlBaseParser parser(state.release());
    parser.openSource(source.releaseValue());
    parser.Parse();
}

typedef Mapping<ST_SlideSize::SlideSizeType, ST_SlideSizeType::Values> SlideSizeMapping;
// Each pair has the model's value first and the parser's second. set_type_Attribute looks a pair
// up by the second and takes the first, so _35mm comes out as mm35.
const SlideSizeMapping::Pair kSlideSizeTypes[] = {
    {ST_SlideSize::B4ISO, ST_SlideSizeType::B4ISO},
    {ST_SlideSize::B4JIS, ST_SlideSizeType::B4JIS},
    {ST_SlideSize::screen4x3, ST_SlideSizeType::screen4x3},
    {ST_SlideSize::B5ISO, ST_SlideSizeType::B5ISO},
    {ST_SlideSize::B5JIS, ST_SlideSizeType::B5JIS},
    {ST_SlideSize::ledger, ST_SlideSizeType::ledger},
    {ST_SlideSize::custom, ST_SlideSizeType::custom},
    {ST_SlideSize::mm35, ST_SlideSizeType::_35mm},
    {ST_SlideSize::screen16x10, ST_SlideSizeType::screen16x10},
    {ST_SlideSize::overhead, ST_SlideSizeType::overhead},
    {ST_SlideSize::A4, ST_SlideSizeType::A4},
    {ST_SlideSize::letter, ST_SlideSizeType::letter},
    {ST_SlideSize::hagakiCard, ST_SlideSizeType::hagakiCard},
    {ST_SlideSize::screen16x9, ST_SlideSizeType::screen16x9},
    {ST_SlideSize::banner, ST_SlideSizeType::banner},
    {ST_SlideSize::A3, ST_SlideSizeType::A3},
};

} // namespace

void PptXPresentationBuilder::BuildPresentation(const zvstring& part, const TopLevelParameter& parameter)
{
    // The builders keep a reference to this factory and may call it as late as the end of the
    // presentation element, so it has to outlive the parse.
    PresDefTextStyleFactoryImpl factory;
    // The three lists share one type, so the compiler can't catch a swap. This constructor takes
    // masters, slides, notes masters, whereas CT_Presentation_Builder takes masters, notes
    // masters, slides.
    ParseMember<PptX::PML::presentation_State, PptX::PML::ipresentation_Builder>(
        m_archive, part,
        new presentation_Builder(m_presentation, m_masters, m_slides, m_notesMasters, factory, parameter));
}

void PptXPresentationBuilder::BuildPresentationProps(const zvstring& part)
{
    ParseMember<PptX::PML::presentationPr_State, PptX::PML::ipresentationPr_Builder>(
        m_archive, part, new presentationPr_Builder(m_presentation));
}

void PptXPresentationBuilder::BuildPresentationView(const zvstring& part)
{
    ParseMember<PptX::PML::viewPr_State, PptX::PML::iviewPr_Builder>(m_archive, part,
                                                                    new viewPr_Builder(m_presentation));
}

boost::shared_ptr<PZX_TextListStyle> PptXPresentationBuilder::BuildDefaultTextListStyle()
{
    boost::shared_ptr<PZX_TextListStyle> style(new PZX_TextListStyle);
    style->defPPr() = BuildDefaultTextParaprops();
    // Level 1 gets margin 0, level 2 gets 457200 and level 9 gets 8 * 457200 = 3657600, far below
    // the limit at which the margin check throws.
    for (int level = 1; level <= 9; ++level)
        style->lvlpPr(level) = BuildDefaultLevelTextParaprops(457200u * unsigned(level - 1));
    return style;
}

boost::shared_ptr<PZX_TextParaProps> PptXPresentationBuilder::BuildDefaultTextParaprops()
{
    boost::shared_ptr<PZX_TextParaProps> props(new PZX_TextParaProps);
    boost::shared_ptr<PZX_TextCharProps> run(new PZX_TextCharProps);
    run->members.Put<8>(PZX_TextCharProps::GetDefaultLang());
    // Key 15 of the paragraph properties holds the run properties. Here they carry just the
    // language; margin, alignment and font come from the nine levels.
    props->members.Put<15>(run);
    return props;
}

boost::shared_ptr<PZX_TextParaProps> PptXPresentationBuilder::BuildDefaultLevelTextParaprops(unsigned int marL)
{
    boost::shared_ptr<PZX_TextParaProps> props(new PZX_TextParaProps);
    PZX_TextParaProps::Map& p = props->members;
    p.Put<2>(PZ_Utils::TextMargin(marL));   // 1004 above 51206400
    p.Put<4>(PZX_TextParaProps::l);
    // 914400 units make one inch, so this is the one-inch tab distance, twice the margin step
    // between levels.
    p.Put<1>(914400);
    p.Put<7>(PZX_TextParaProps::GetDefaultIsRightToLeft());
    p.Put<10>(PZX_TextParaProps::GetDefaultIsEastAsianLineBreak());
    p.Put<9>(PZX_TextParaProps::GetDefaultIsLatinLineBreak());
    p.Put<8>(PZX_TextParaProps::GetDefaultIsHangingPunctuation());
    // The text defaults go into a run object of their own, which joins the paragraph under key 15
    // below. The language is not set here, since the default level holds it.
    boost::shared_ptr<PZX_TextCharProps> run(new PZX_TextCharProps);
    PZX_TextCharProps::Map& c = run->members;
    c.Put<9>(PZX_TextCharProps::GetDefaultFontSize());
    c.Put<12>(PZX_TextCharProps::GetDefaultKerning());
    c.Put<24>(PZX_TextCharProps::GetDefaultFillProps());
    c.Put<21>(PZX_TextCharProps::GetDefaultLatinFont());
    c.Put<20>(PZX_TextCharProps::GetDefaultEastAsianFont());
    c.Put<19>(PZX_TextCharProps::GetDefaultComplexScriptFont());
    p.Put<15>(run);
    return props;
}

PptX::PML::iCT_Presentation_Builder* presentation_Builder::GetpresentationBuilder()
{
    return new CT_Presentation_Builder(m_presentation, m_masters, m_notesMasters, m_slides, m_factory, m_parameter);
}

void CT_Presentation_Builder::set_bookmarkIdSeed_Attribute(unsigned int value)
{
    // A seed of 0 is refused, and so is anything above the largest signed 32-bit value, although
    // the attribute arrives unsigned.
    m_presentation.bookmarkIdSeed = PptxTypesRangeChecker::Check(value, 1u, 2147483647u);
}

PptX::PML::iCT_SlideMasterIdList_Builder* CT_Presentation_Builder::GetsldMasterIdLstBuilder()
{
    return new CT_SlideMasterIdList_Builder(m_masters);
}

PptX::PML::iCT_NotesMasterIdList_Builder* CT_Presentation_Builder::GetnotesMasterIdLstBuilder()
{
    return new CT_NotesMasterIdList_Builder(m_notesMasters);
}

namespace {

// Adds one slide's relationship id to the list of the custom show being read. The list belongs to
// the show, and the ids stay in document order.
class CT_SlideRelationshipListEntry_Builder : public PptX::PML::iCT_SlideRelationshipListEntry_Builder
{
public:
    explicit CT_SlideRelationshipListEntry_Builder(std::vector<zvstring>& slides) : m_slides(slides) {}
    void set_r_id_Attribute(const zvstring& value) override { m_slides.push_back(value); }

private:
    std::vector<zvstring>& m_slides;
};

class CT_SlideRelationshipList_Builder : public PptX::PML::iCT_SlideRelationshipList_Builder
{
public:
    explicit CT_SlideRelationshipList_Builder(std::vector<zvstring>& slides) : m_slides(slides) {}
    PptX::PML::iCT_SlideRelationshipListEntry_Builder* GetsldBuilder() override
    {
        return new CT_SlideRelationshipListEntry_Builder(m_slides);
    }

private:
    std::vector<zvstring>& m_slides;
};

class CT_CustomShow_Builder : public PptX::PML::iCT_CustomShow_Builder
{
public:
    explicit CT_CustomShow_Builder(PZX_CustomShow& show) : m_show(show) {}
    void set_name_Attribute(zvstring value) override { m_show.name = value; }
    // The show's id is dropped; the model is given its name and its slides.
    void set_id_Attribute(unsigned int) override {}
    PptX::PML::iCT_SlideRelationshipList_Builder* GetsldLstBuilder() override
    {
        return new CT_SlideRelationshipList_Builder(m_show.slides);
    }
    PptX::PML::iCT_ExtensionList_Builder* GetextLstBuilder() override { return nullptr; }

private:
    PZX_CustomShow& m_show;
};

} // namespace

PptX::PML::iCT_CustomShow_Builder* CT_CustomShowList_Builder::GetcustShowBuilder()
{
    // The show is added before its content is read, and the builder fills it in place. Growing the
    // vector may move the shows, so a builder's reference holds only until the next custShow
    // begins.
    m_shows.emplace_back();
    return new CT_CustomShow_Builder(m_shows.back());
}

PptX::PML::iCT_CustomShowList_Builder* CT_Presentation_Builder::GetcustShowLstBuilder()
{
    return new CT_CustomShowList_Builder(m_presentation.customShows);
}

PptX::PML::iCT_SlideIdList_Builder* CT_Presentation_Builder::GetsldIdLstBuilder()
{
    return new CT_SlideIdList_Builder(m_slides);
}

PptX::PML::iCT_SlideSize_Builder* CT_Presentation_Builder::GetsldSzBuilder()
{
    return new CT_SlideSize_Builder(m_sldSz);
}

DML::DrawMain::iCT_PositiveSize2D_Builder* CT_Presentation_Builder::GetnotesSzBuilder()
{
    // The builder writes to the member m_notesSz; the presentation receives the size in
    // FinishChildren.
    return new CT_PositiveSize2D_Builder(m_notesSz);
}

DML::DrawMain::iCT_TextListStyle_Builder* CT_Presentation_Builder::GetdefaultTextStyleBuilder()
{
    // A new style is made as the element begins, so even an empty defaultTextStyle leaves a
    // non-null pointer and keeps the built-in style out.
    m_defaultTextStyle.reset(new PZX_TextListStyle);
    return new CT_TextListStyle_Builder(*m_defaultTextStyle, m_parameter);
}

// Runs once the children are read, since the sizes and the style are complete only then. Sizes
// whose elements were absent are copied too, with the values their members were constructed with.
void CT_Presentation_Builder::FinishChildren(const XmlName&)
{
    m_presentation.notesSz = m_notesSz;
    m_presentation.sldSz = m_sldSz;
    // Still null means that GetdefaultTextStyleBuilder was never called, so the factory supplies
    // the style.
    if (!m_defaultTextStyle)
        m_defaultTextStyle = m_factory.Create();
    m_presentation.defaultTextStyle = m_defaultTextStyle;
}

void CT_SlideSize_Builder::set_cx_Attribute(unsigned int value)
{
    // The field numbers here run against the order of the names: cx marks field 1 and cy field 0.
    // Both must be marked before FinishAttributes.
    m_value.cx = PZ_Utils::SlideSizeCoordinate(value);
    SetValidField(1);
}

void CT_SlideSize_Builder::set_cy_Attribute(unsigned int value)
{
    m_value.cy = PZ_Utils::SlideSizeCoordinate(value);
    SetValidField(0);
}

void CT_SlideSize_Builder::set_type_Attribute(ST_SlideSizeType::Values value)
{
    // The value is mapped first and checked afterwards, so the bounds are those of the model's
    // enum. They assume that B4ISO is its lowest member and A3 its highest; a type added outside
    // them would be refused.
    m_value.type = PptxTypesRangeChecker::Check(SlideSizeMapping(kSlideSizeTypes).map(value), ST_SlideSize::B4ISO,
                                                ST_SlideSize::A3);
}

void CT_SlideSize_Builder::FinishAttributes()
{
    // Throws when cx or cy is missing, before the copy, so an incomplete size never replaces the
    // one in m_target.
    ValidateRequiredFields();
    m_target = m_value;
}

PptX::PML::iCT_PresentationProperties_Builder* presentationPr_Builder::GetpresentationPrBuilder()
{
    return new CT_PresentationProperties_Builder(m_presentation.props);
}

PptX::PML::iCT_ShowProperties_Builder* CT_PresentationProperties_Builder::GetshowPrBuilder()
{
    // Each showPr element starts from fresh settings, so a second one replaces the first instead
    // of merging with it. FinishChildren then hands the object to the presentation's properties.
    m_showPr.reset(new PZX_PresentationShowProps);
    return new CT_ShowProperties_Builder(*m_showPr);
}

} // namespace PZX_Filter
} // namespace ORX
