/*
 * Turns the attributes and child elements of character and paragraph properties into the numbered
 * members of two model objects. Attribute setters check or map their value and put it into its
 * member at once. Most child elements are gathered in fields of the builder first, and
 * FinishChildren puts them in one go, so a repeated element simply replaces the earlier one.
 * Spacings, bullet sizes and the click hyperlink skip that step and go straight to the model.
 * Several child builders hold references or pointers into their parent builder or its model
 * object, so the parent has to outlive them.
 */
#include "openxml/pptx/filter/TextPropertyBuilders.h"

#include "foundation/engine/Utf8.h"
#include "openxml/pptx/filter/EffectBuilders.h"
#include "openxml/pptx/model/PZX_Shape.h"

#include "foundation/base/CsException.h"
#include "foundation/package/MsoxRelationship.h"
#include "foundation/package/MsoxRelationshipList.h"
#include "openxml/pptx/filter/PptXArchive.h"
#include "openxml/pptx/filter/PictureBuilders.h"
#include "openxml/pptx/filter/PptxColorBuilders.h"

namespace ORX {
namespace PZX_Filter {

using namespace PZX_Engine;
namespace DM = DML::DrawMain;

namespace {

typedef PZX_TextCharProps Char;

// In this and the following tables the model's value stands first and the schema's second; the
// attribute setters look up the schema value and store the model's.
const Mapping<Char::TextStrikeType, DM::ST_TextStrikeType::Values>::Pair kStrikePairs[] = {
    {Char::dblStrike, DM::ST_TextStrikeType::dblStrike},
    {Char::sngStrike, DM::ST_TextStrikeType::sngStrike},
    {Char::noStrike, DM::ST_TextStrikeType::noStrike}};
// Built from the array above, which has to be defined first because objects at namespace scope are
// initialised in their order within the file.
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

typedef PZX_TextParaProps Para;
const Mapping<Para::TextAlignType, DM::ST_TextAlignType::Values>::Pair kAlignPairs[] = {
    {Para::l, DM::ST_TextAlignType::l},           {Para::ctr, DM::ST_TextAlignType::ctr},
    {Para::r, DM::ST_TextAlignType::r},           {Para::just, DM::ST_TextAlignType::just},
    {Para::justLow, DM::ST_TextAlignType::justLow}, {Para::dist, DM::ST_TextAlignType::dist},
    {Para::thaiDist, DM::ST_TextAlignType::thaiDist}};
const Mapping<Para::TextAlignType, DM::ST_TextAlignType::Values> kAlignMapping(kAlignPairs);

const Mapping<Para::TextFontAlignType, DM::ST_TextFontAlignType::Values>::Pair kFontAlignPairs[] = {
    {Para::fontAuto, DM::ST_TextFontAlignType::auto_}, {Para::fontT, DM::ST_TextFontAlignType::t},
    {Para::fontCtr, DM::ST_TextFontAlignType::ctr},    {Para::fontBase, DM::ST_TextFontAlignType::base},
    {Para::fontB, DM::ST_TextFontAlignType::b}};
const Mapping<Para::TextFontAlignType, DM::ST_TextFontAlignType::Values> kFontAlignMapping(kFontAlignPairs);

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
    // Runs when uFill closes, before the owner's own FinishChildren, which then puts the pointer
    // into member 25. The assignment replaces whatever an earlier uFill left there.
    void FinishChildren(const OfficeOpenXML::XmlName&) override { m_target = GetFillProperty(); }

private:
    boost::shared_ptr<PZX_FillProperty>& m_target;
};

// hlinkClick of a run: the target of the relationship its r:id names (a
// web address or mail link, external; a slide or file of the package,
// internal). Without a target, a jump to the show's first or last slide
// keeps its action as the target; any other action without an id (next
// slide, end of show) names no target and is not a link.
class CT_RunHyperlink_Builder : public DM::iCT_Hyperlink_Builder
{
public:
    CT_RunHyperlink_Builder(zvstring& target, const TopLevelParameter* parameter)
        : m_target(target), m_parameter(parameter)
    {
    }
    // Looks the id up in the relationships one after the other; the first match ends the search,
    // even if it has no target. An id that matches nothing leaves the target empty.
    void set_r_id_Attribute(const zvstring& value) override
    {
        // Cleared ahead of the early return, so that an empty id or a missing relationship list
        // also ends with no link.
        m_target.clear();
        if (value.empty() || !m_parameter || !m_parameter->relationships)
            return;
        for (const OfficeOpenXML::MsoxRelationshipPtr& r : *m_parameter->relationships)
            if (r->getId() && *r->getId() == value)
            {
                if (r->getTarget())
                    m_target = *r->getTarget();
                return;
            }
    }
    void set_invalidUrl_Attribute(const zvstring&) override {}
    // Works on what the id has left: a target already found stays, and the action counts only
    // while m_target is empty. An action with jump=nextslide equals neither string, so the target
    // stays empty.
    void set_action_Attribute(const zvstring& value) override
    {
        // Static, so the two strings are converted once, at the first call, and not for each link.
        static const zvstring first = FromUtf8("ppaction://hlinkshowjump?jump=firstslide");
        static const zvstring last = FromUtf8("ppaction://hlinkshowjump?jump=lastslide");
        if (m_target.empty() && (value == first || value == last))
            m_target = value;
    }
    void set_tgtFrame_Attribute(const zvstring&) override {}
    void set_tooltip_Attribute(const zvstring&) override {}
    void set_history_Attribute(bool) override {}
    void set_highlightClick_Attribute(bool) override {}
    void set_endSnd_Attribute(bool) override {}
    DM::iCT_EmbeddedWAVAudioFile_Builder* GetsndBuilder() override { return nullptr; }
    DM::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }

private:
    zvstring& m_target;
    const TopLevelParameter* m_parameter;
};

} // namespace

// The builder writes directly into the hyperlink of the model object; this value takes no part in
// FinishChildren.
DM::iCT_Hyperlink_Builder* CT_TextCharacterProperties_Builder::GethlinkClickBuilder()
{
    return new CT_RunHyperlink_Builder(m_props.hyperlink, m_shapeParameter);
}

void CT_TextCharacterProperties_Builder::set_sz_Attribute(int value)
{
    // Check compares as signed and runs before the cast, so a negative size cannot turn into a
    // large unsigned one. Sizes are hundredths of a point: 1800 is 18 points.
    m_props.members.Put<9>(PZ_Utils::TextFontSize(static_cast<unsigned int>(PptxTypesRangeChecker::Check(value, 100, 400000))));
}

void CT_TextCharacterProperties_Builder::set_kern_Attribute(int value)
{
    // The cast lets one comparison cover both ends of the range: -1 becomes 4294967295, which is
    // above 400000 and goes to Error just as 400001 does. The margins, the level and the spacings
    // below use the same test.
    if (static_cast<unsigned int>(value) > 400000u)
        PptxTypesRangeChecker::Error();
    m_props.members.Put<12>(PZ_Utils::TextNonNegativePoint(static_cast<unsigned int>(value)));
}

void CT_TextCharacterProperties_Builder::set_spc_Attribute(int value)
{
    // Spacing between characters may be negative to draw them closer together, so both bounds are
    // checked as signed numbers and no unsigned cast is made.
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
    // The setter is bound to m_highlight in the constructor, so the colour arrives there and
    // reaches member 23 only in FinishChildren. The colour builder keeps a pointer to a field of
    // this object.
    return new CT_Color_Builder(&m_highlightSetter);
}

DM::iCT_TextUnderlineFillFollowText_Builder* CT_TextCharacterProperties_Builder::GetuFillTxBuilder()
{
    // Drops the fill of an earlier uFill, so the later element wins. Following the text therefore
    // ends as the same empty pointer in member 25 as giving no underline fill at all.
    m_underlineFill.reset();
    return nullptr;
}

DM::iCT_TextUnderlineFillGroupWrapper_Builder* CT_TextCharacterProperties_Builder::GetuFillBuilder()
{
    return new CT_TextUnderlineFillGroupWrapper_Builder(m_shapeParameter, m_underlineFill);
}

DM::iCT_TextFont_Builder* CT_TextCharacterProperties_Builder::NewFont(boost::shared_ptr<PZX_TextFont>& slot)
{
    // A fresh font for each element, so a second latin does not inherit attributes of the first.
    // The slot owns the font while the returned builder fills it through a reference.
    slot.reset(new PZX_TextFont);
    return new CT_TextFont_Builder(*slot);
}

DML::DrawMain::iCT_EffectList_Builder* CT_TextCharacterProperties_Builder::GeteffectLstBuilder()
{
    // This list is only a working copy: FinishChildren reduces it to one flag, and the effects
    // themselves do not enter the character properties.
    m_effects.reset(new PZX_EffectProps);
    return new CT_EffectList_Builder(*m_effects);
}

void CT_TextCharacterProperties_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    // Member 26 is put only if an effect list was given. An empty effectLst thus stores false, a
    // stated absence of shadow, while no effectLst leaves the member untouched. The members below
    // are put in either case, with empty pointers for absent elements.
    if (m_effects)
        m_props.members.Put<26>(m_effects->outerShdw != nullptr);
    m_props.members.Put<24>(GetFillProperty());
    m_props.members.Put<23>(m_highlight);
    m_props.members.Put<21>(m_latin);
    m_props.members.Put<22>(m_sym);
    m_props.members.Put<20>(m_ea);
    m_props.members.Put<19>(m_cs);
    m_props.members.Put<25>(m_underlineFill);
}

void CT_TextSpacing_Builder::Set_spcPct_Leaf(int value)
{
    boost::shared_ptr<PZX_TextSpacingChoice> spacing(new PZX_TextSpacingPercent);
    // Thousandths of a percent, so 90000 is 90%. The test comes before the value is handed to the
    // setter.
    if (static_cast<unsigned int>(value) > 13200000u)
        PptxTypesRangeChecker::Error();
    spacing->val = value;
    m_setter.Set(spacing);
    // Both leaves mark the same field 0, so either one satisfies the check at the end of the
    // element, and a spacing with neither fails it.
    SetValidField(0);
}

void CT_TextSpacing_Builder::Set_spcPts_Leaf(int value)
{
    boost::shared_ptr<PZX_TextSpacingChoice> spacing(new PZX_TextSpacingPoints);
    // Hundredths of a point: 1200 is 12 points and the upper limit is 1584 points.
    if (static_cast<unsigned int>(value) > 158400u)
        PptxTypesRangeChecker::Error();
    spacing->val = value;
    m_setter.Set(spacing);
    SetValidField(0);
}

CT_TextParagraphProperties_Builder::CT_TextParagraphProperties_Builder(PZX_TextParaProps& props,
                                                                       const TopLevelParameter& parameter)
    : m_props(props), m_parameter(parameter)
{
}

void CT_TextParagraphProperties_Builder::set_marL_Attribute(int value)
{
    // The limit is in EMU, 914400 to the inch, which makes 56 inches. A negative margin fails as
    // well, since the cast makes it a huge number.
    if (static_cast<unsigned int>(value) > 51206400u)
        PptxTypesRangeChecker::Error();
    m_props.members.Put<2>(PZ_Utils::TextMargin(static_cast<unsigned int>(value)));
}

void CT_TextParagraphProperties_Builder::set_marR_Attribute(int value)
{
    if (static_cast<unsigned int>(value) > 51206400u)
        PptxTypesRangeChecker::Error();
    m_props.members.Put<5>(PZ_Utils::TextMargin(static_cast<unsigned int>(value)));
}

void CT_TextParagraphProperties_Builder::set_lvl_Attribute(int value)
{
    // Levels count from 0, so the nine values 0 to 8 correspond to lvl1pPr to lvl9pPr.
    if (static_cast<unsigned int>(value) > 8u)
        PptxTypesRangeChecker::Error();
    m_props.members.Put<6>(PZ_Utils::TextIndentLevel(static_cast<unsigned int>(value)));
}

void CT_TextParagraphProperties_Builder::set_indent_Attribute(int value)
{
    // A hanging first line has a negative indent, so the range is signed and symmetrical, unlike
    // that of the margins.
    m_props.members.Put<0>(PZ_Utils::TextIndent(PptxTypesRangeChecker::Check(value, -51206400, 51206400)));
}

void CT_TextParagraphProperties_Builder::set_algn_Attribute(DM::ST_TextAlignType::Values value)
{
    m_props.members.Put<4>(PptxTypesRangeChecker::Mapped(kAlignMapping, value));
}

void CT_TextParagraphProperties_Builder::set_fontAlgn_Attribute(DM::ST_TextFontAlignType::Values value)
{
    m_props.members.Put<3>(PptxTypesRangeChecker::Mapped(kFontAlignMapping, value));
}

// Put takes the member number as a template argument, which must be a constant, so the number held
// at run time is turned into one by branches. Anything other than 16 or 17 lands in member 18; the
// callers pass only 16, 17 and 18.
void CT_TextParagraphProperties_Builder::SpacingSetter::Set(const boost::shared_ptr<PZX_TextSpacingChoice>& value) const
{
    if (m_member == 16)
        m_props.members.Put<16>(value);
    else if (m_member == 17)
        m_props.members.Put<17>(value);
    else
        m_props.members.Put<18>(value);
}

DM::iCT_TextSpacing_Builder* CT_TextParagraphProperties_Builder::NewSpacing(std::optional<SpacingSetter>& setter,
                                                                           int member)
{
    // The spacing builder keeps a reference to the setter, so the setter lives in a field of this
    // object and not in a local variable. It is made at the first use and reused for a repeated
    // element, which then overwrites the same member.
    if (!setter)
        setter.emplace(m_props, member);
    return new CT_TextSpacing_Builder(*setter);
}

namespace {

// One tab stop: both attributes optional (at 0, left aligned when absent),
// added to the list once they are read.
class CT_TextTabStop_Builder : public DM::iCT_TextTabStop_Builder
{
public:
    explicit CT_TextTabStop_Builder(std::vector<PZX_TextTab>& tabs) : m_tabs(tabs) {}
    void set_pos_Attribute(int value) override { m_tab.pos = value; }
    // Kept as the schema's own number, without a mapping table, unlike the paragraph's algn.
    void set_algn_Attribute(DM::ST_TextTabAlignType::Values value) override { m_tab.algn = int(value); }
    // Adding the stop here and not in a setter means that a tab without attributes still counts
    // and that each element adds exactly one entry.
    void FinishAttributes() override { m_tabs.push_back(m_tab); }

private:
    std::vector<PZX_TextTab>& m_tabs;
    PZX_TextTab m_tab;
};

} // namespace

DM::iCT_TextTabStop_Builder* CT_TextTabStopList_Builder::GettabBuilder()
{
    // The builder refers to the vector and not to an element in it, so the vector may grow without
    // harming it.
    return new CT_TextTabStop_Builder(m_tabs);
}

DM::iCT_TextSpacing_Builder* CT_TextParagraphProperties_Builder::GetlnSpcBuilder()
{
    // The numbers must agree with the branches in SpacingSetter::Set: 16 is the line spacing, 17
    // the space after and 18 the space before.
    return NewSpacing(m_lineSpacing, 16);
}

DM::iCT_TextSpacing_Builder* CT_TextParagraphProperties_Builder::GetspcAftBuilder()
{
    return NewSpacing(m_spaceAfter, 17);
}

DM::iCT_TextSpacing_Builder* CT_TextParagraphProperties_Builder::GetspcBefBuilder()
{
    return NewSpacing(m_spaceBefore, 18);
}

DM::iCT_TextBulletColorFollowText_Builder* CT_TextParagraphProperties_Builder::GetbuClrTxBuilder()
{
    // An object of its own, so that following the text's colour stays distinct from the empty
    // pointer that means no bullet colour was given.
    m_bulletColor.reset(new PZX_TextBulletPropFollowText<PZX_ColorSpec>);
    return nullptr;
}

DM::iCT_Color_Builder* CT_TextParagraphProperties_Builder::GetbuClrBuilder()
{
    // Starts with an empty colour, which the colour builder fills in later through the setter. The
    // typed pointer is kept because the field below knows only the base type.
    PZX_TextBulletProp<PZX_ColorSpec>* colour = new PZX_TextBulletProp<PZX_ColorSpec>(
        boost::shared_ptr<PZX_ColorSpec>());
    m_bulletColor.reset(colour);
    // Bound anew for every buClr: the reset above has released the previous object, and the old
    // setter would still refer to the value inside it.
    m_bulletColorSetter.emplace(colour->value);
    return new CT_Color_Builder(&*m_bulletColorSetter);
}

DM::iCT_TextBulletSizeFollowText_Builder* CT_TextParagraphProperties_Builder::GetbuSzTxBuilder()
{
    // The three size forms all write member 14 at once, so the last one read replaces the others
    // without any field in the builder.
    m_props.members.Put<14>(boost::shared_ptr<PZX_TextBulletSizeChoice>(new PZX_TextBulletSizeFollowText));
    return nullptr;
}

void CT_TextParagraphProperties_Builder::Set_buSzPct_Leaf(int value)
{
    // Called for the range check alone; its result is not needed. In thousandths of a percent the
    // range runs from 25% to 400%.
    PptxTypesRangeChecker::Check(value, 25000, 400000);
    PZX_TextBulletSizePercentage* size = new PZX_TextBulletSizePercentage;
    size->val = value;
    m_props.members.Put<14>(boost::shared_ptr<PZX_TextBulletSizeChoice>(size));
}

void CT_TextParagraphProperties_Builder::Set_buSzPts_Leaf(int value)
{
    // Hundredths of a point here, so the range is 1 to 4000 points; the separate class tells the
    // model which unit val has.
    PptxTypesRangeChecker::Check(value, 100, 400000);
    PZX_TextBulletSizePoints* size = new PZX_TextBulletSizePoints;
    size->val = value;
    m_props.members.Put<14>(boost::shared_ptr<PZX_TextBulletSizeChoice>(size));
}

DM::iCT_TextBulletTypefaceFollowText_Builder* CT_TextParagraphProperties_Builder::GetbuFontTxBuilder()
{
    m_bulletFont.reset(new PZX_TextBulletPropFollowText<PZX_TextFont>);
    return nullptr;
}

DM::iCT_TextFont_Builder* CT_TextParagraphProperties_Builder::GetbuFontBuilder()
{
    // The bullet property shares ownership of the font, which keeps it alive for the returned
    // builder after this local pointer is gone.
    boost::shared_ptr<PZX_TextFont> font(new PZX_TextFont);
    m_bulletFont.reset(new PZX_TextBulletProp<PZX_TextFont>(font));
    return new CT_TextFont_Builder(*font);
}

DM::iCT_TextNoBullet_Builder* CT_TextParagraphProperties_Builder::GetbuNoneBuilder()
{
    // An explicit "no bullet" object; an empty m_bullet would say only that the paragraph names no
    // bullet kind.
    m_bullet.reset(new PZX_TextNoBullet);
    return nullptr;
}

DM::iCT_TextAutonumberBullet_Builder* CT_TextParagraphProperties_Builder::GetbuAutoNumBuilder()
{
    // The derived pointer is kept for the child builder, since m_bullet has the base type. The
    // reset drops any bullet kind read before, so the kinds exclude each other.
    PZX_TextAutonumberBullet* bullet = new PZX_TextAutonumberBullet;
    m_bullet.reset(bullet);
    return new CT_TextAutonumberBullet_Builder(*bullet);
}

DM::iCT_TextCharBullet_Builder* CT_TextParagraphProperties_Builder::GetbuCharBuilder()
{
    PZX_TextCharBullet* bullet = new PZX_TextCharBullet;
    m_bullet.reset(bullet);
    return new CT_TextCharBullet_Builder(*bullet);
}

DM::iCT_TextBlipBullet_Builder* CT_TextParagraphProperties_Builder::GetbuBlipBuilder()
{
    PZX_TextBlipBullet* bullet = new PZX_TextBlipBullet;
    m_bullet.reset(bullet);
    // The parameter is passed along because the blip builder needs it to read the picture.
    return new CT_TextBlipBullet_Builder(*bullet, m_parameter);
}

DM::iCT_Blip_Builder* CT_TextBlipBullet_Builder::GetblipBuilder()
{
    // Marked as soon as the element opens, so the required check asks whether a blip is present
    // and not what it contains.
    SetValidField(0);
    return new CT_Blip_Builder(m_bullet.blip, m_parameter);
}

DM::iCT_TextCharacterProperties_Builder* CT_TextParagraphProperties_Builder::GetdefRPrBuilder()
{
    // New properties for each defRPr. The nested builder finishes them, its own FinishChildren
    // included, before the pointer goes into member 15 below.
    m_defRPr.reset(new PZX_TextCharProps);
    return new CT_TextCharacterProperties_Builder(*m_defRPr, m_parameter);
}

// Puts the four fields that wait for the end, empty pointers included. Spacings, bullet size and
// tab stops are already in the model by now, so they must not be expected here.
void CT_TextParagraphProperties_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    m_props.members.Put<11>(m_bullet);
    m_props.members.Put<13>(m_bulletColor);
    m_props.members.Put<12>(m_bulletFont);
    m_props.members.Put<15>(m_defRPr);
}

} // namespace PZX_Filter
} // namespace ORX
