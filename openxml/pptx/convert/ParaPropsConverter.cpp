/*
 * Turns open-XML paragraph properties into .ppt paragraph values and writes them into paragraph
 * records. The values pass through a provider whose fields can be unset: Convert sets what the
 * file states, Merge lays one provider over or under another, Postprocess completes it from
 * defaults and settles what follows the text, and FillPptParaProps writes the set fields with
 * their mask bits. Postprocess has to run before the record is filled if the indent is to include
 * the left margin. Bullet colours and tab stops are held by pointer and copied in depth, so that
 * completing one level leaves the others alone.
 */
#include "openxml/pptx/convert/ParaPropsConverter.h"

#include "formats/powerpoint/PptParaProperty.h"
#include "openxml/pptx/convert/CharPropsConverter.h"
#include "openxml/pptx/convert/ColorConverterUtils.h"
#include "openxml/pptx/convert/GeneralConverter.h"
#include "openxml/pptx/convert/MasterTextStyles.h"
#include "openxml/pptx/model/PZX_ColorSpec.h"
#include "openxml/pptx/model/PZX_TextBody.h"
#include "openxml/pptx/model/PZX_TextProps.h"

#include <algorithm>

namespace ORX {
namespace PZX_Engine_Conv {

using PZX_Engine::PZX_TextParaProps;

namespace {

// An unset source changes nothing, whatever the override. With target 100 and source 90, override
// gives 90 and no override keeps 100; an unset target takes 90 either way.
template <class T>
void mergeParaValue(PZ_Utils::OptionalImpl<T>& target, const PZ_Utils::OptionalImpl<T>& source, bool override)
{
    if (source.IsSet() && (override || !target.IsSet()))
        target = source;
}

// Copies the object, not the pointer: Postprocess replaces and resolves the colour in place, and a
// shared object would carry one level's result into another. Null stays null.
boost::shared_ptr<BulletColor> copyBulletColor(const boost::shared_ptr<BulletColor>& color)
{
    return color ? boost::shared_ptr<BulletColor>(new BulletColor(*color)) : boost::shared_ptr<BulletColor>();
}

// Gives the new list its own stops. The entries are dereferenced, so a list must not hold null
// pointers.
std::vector<boost::shared_ptr<PptTab>> copyParaTabs(const std::vector<boost::shared_ptr<PptTab>>& tabs)
{
    std::vector<boost::shared_ptr<PptTab>> out;
    for (const boost::shared_ptr<PptTab>& tab : tabs)
        out.push_back(boost::shared_ptr<PptTab>(new PptTab(*tab)));
    return out;
}

// These bits go into m_bulletFlags and say whether a bullet property is on; m_mask separately says
// whether the record states it. "No bullet" is therefore a cleared flag with its mask bit set,
// which differs from not mentioning bullets.
const uint16_t ParaBulletFlagHas = 0x1;
const uint16_t ParaBulletFlagFont = 0x2;
const uint16_t ParaBulletFlagColor = 0x4;
const uint16_t ParaBulletFlagSize = 0x8;
const uint32_t ParaMaskFurtherThird = 0x400000;
// Stands in wherever a bullet is shown without a character of its own: numbered and picture
// bullets, an empty character string, and the fixed defaults.
const uint32_t ParaDefaultBullet = 0x2022;

void setBulletFlag(PptParaProperty& props, uint16_t flag, bool on)
{
    props.m_bulletFlags = static_cast<uint16_t>(on ? (props.m_bulletFlags | flag) : (props.m_bulletFlags & ~flag));
}

// The .ppt numbering scheme drawing the automatic numbering: the sixteen
// Latin schemes it has; any other (double-byte, Thai, Hindi, circled, ...)
// numbers in Arabic digits with the same punctuation where it has one.
int32_t PptNumberingScheme(PZX_Engine::PZX_TextAutonumberBullet::TextAutonumberScheme type)
{
    typedef PZX_Engine::PZX_TextAutonumberBullet B;
    switch (type)
    {
    case B::alphaLcPeriod: return 0;
    case B::alphaUcPeriod: return 1;
    case B::arabicParenR: return 2;
    case B::arabicPeriod: return 3;
    case B::romanLcParenBoth: return 4;
    case B::romanLcParenR: return 5;
    case B::romanLcPeriod: return 6;
    case B::romanUcPeriod: return 7;
    case B::alphaLcParenBoth: return 8;
    case B::alphaLcParenR: return 9;
    case B::alphaUcParenBoth: return 10;
    case B::alphaUcParenR: return 11;
    case B::arabicParenBoth: return 12;
    case B::arabicPlain: return 13;
    case B::romanUcParenBoth: return 14;
    case B::romanUcParenR: return 15;
    // Schemes without a .ppt counterpart share the number of the Arabic one with the same
    // brackets: 12 for both parentheses, 2 for the right one.
    case B::thaiNumParenBoth:
    case B::thaiAlphaParenBoth: return 12;
    case B::thaiNumParenR:
    case B::thaiAlphaParenR:
    case B::hindiNumParenR: return 2;
    case B::arabicDbPlain:
    case B::circleNumDbPlain:
    case B::circleNumWdWhitePlain:
    case B::circleNumWdBlackPlain:
    case B::ea1JpnKorPlain:
    case B::ea1ChtPlain:
    case B::ea1ChsPlain:
    case B::hebrew2Minus:
    case B::arabic1Minus:
    case B::arabic2Minus:
    case B::hindiAlpha1Period: return 13;
    // Whatever is not listed above numbers like arabicPeriod.
    default: return 3;
    }
}

// Writes the file's bullet choice into the provider. The kinds that show a bullet go through
// show(), which first puts character and numbering into a known state. "No bullet" sets hasBullet
// alone, so an inherited character or scheme remains in the provider but is switched off.
class BulletCharVisitor : public PZX_Engine::PZX_TextBulletChoiceVisitor
{
public:
    explicit BulletCharVisitor(PptParaPropsProviderImpl& p) : provider(p) {}
    void visit(const PZX_Engine::PZX_TextNoBullet&) override { provider.hasBullet.Set(false); }
    void visit(const PZX_Engine::PZX_TextAutonumberBullet& bullet) override
    {
        // This has to come first: show() resets the scheme to -1 and the start to 1, and would
        // wipe out the two values set below.
        show(ParaDefaultBullet);
        provider.autoNumberScheme.Set(PptNumberingScheme(bullet.type));
        // Numbering without a stated start begins at 1.
        provider.autoNumberStart = bullet.startAt.IsSet() ? int32_t(bullet.startAt.Get()) : 1;
    }
    void visit(const PZX_Engine::PZX_TextCharBullet& bullet) override
    {
        // A character bullet keeps its own character (its first code unit),
        // so that a symbol font draws the glyph the file asks for.
        show(bullet.character.empty() ? ParaDefaultBullet : uint32_t(bullet.character[0]));
    }
    // The picture itself is not carried over; the default character takes its place.
    void visit(const PZX_Engine::PZX_TextBlipBullet&) override { show(ParaDefaultBullet); }

private:
    // The scheme is set to -1 rather than left unset, so that a character bullet merged with
    // override over a numbered level ends the numbering. An unset scheme would let the inherited
    // one through.
    void show(uint32_t ch)
    {
        provider.hasBullet.Set(true);
        provider.bulletChar.Set(ch);
        provider.autoNumberScheme.Set(-1);
        provider.autoNumberStart = 1;
    }
    PptParaPropsProviderImpl& provider;
};

} // namespace

// Gives the copy its own colour wrapper, so that resolving one does not touch the other. A bullet
// colour that has no colour yet stays without one and keeps its followsText mark.
BulletColor::BulletColor(const BulletColor& other)
    : PZX_Base(), color(other.color ? boost::shared_ptr<PptColorWrapper>(new PptColorWrapper(*other.color))
                                    : boost::shared_ptr<PptColorWrapper>()),
      followsText(other.followsText)
{
}

BulletColor::~BulletColor() = default;

PptParaPropsProviderImpl::PptParaPropsProviderImpl() = default;
PptParaPropsProviderImpl::~PptParaPropsProviderImpl() = default;

// Goes through the assignment, so the list of fields to copy exists once. A new field has to be
// added there and in Merge, and in FillPptParaProps if the record is to carry it.
PptParaPropsProviderImpl::PptParaPropsProviderImpl(const PptParaPropsProviderImpl& other) : PptParaPropsProvider()
{
    *this = other;
}

PptParaPropsProviderImpl& PptParaPropsProviderImpl::operator=(const PptParaPropsProviderImpl& other)
{
    if (this == &other)
        return *this;
    hasBullet = other.hasBullet;
    bulletChar = other.bulletChar;
    autoNumberScheme = other.autoNumberScheme;
    autoNumberStart = other.autoNumberStart;
    bulletFont = other.bulletFont;
    bulletSize = other.bulletSize;
    bulletColor = copyBulletColor(other.bulletColor);
    alignment = other.alignment;
    lineSpacing = other.lineSpacing;
    spaceBefore = other.spaceBefore;
    spaceAfter = other.spaceAfter;
    leftMargin = other.leftMargin;
    indent = other.indent;
    fontAlignment = other.fontAlignment;
    defaultTabSize = other.defaultTabSize;
    wrapFlags = other.wrapFlags;
    textDirection = other.textDirection;
    for (int i = 0; i < 5; ++i)
        further[i] = other.further[i];
    // Assignment must also clear: a source without tabs leaves none here. Merge, by contrast,
    // keeps the target's tabs in that case.
    if (other.tabs.IsSet())
        tabs.Set(copyParaTabs(other.tabs.Get()));
    else
        tabs.Reset();
    // The mark travels with the values, because it decides how FillPptParaProps reads the indent.
    // Merge leaves it as it is.
    postprocessed = other.postprocessed;
    return *this;
}

// Writes the set values into the record and marks them in its mask; for unset ones the record
// keeps what it had, so that they can still be inherited. The automatic numbering is not part of
// what is written here.
void PptParaPropsProviderImpl::FillPptParaProps(PptParaProperty& props) const
{
    if (hasBullet.IsSet()) {
        setBulletFlag(props, ParaBulletFlagHas, hasBullet.Get());
        props.m_mask |= PptParaProperty::HasBullet;
    }
    if (bulletChar.IsSet()) {
        props.m_bulletChar = static_cast<uint16_t>(bulletChar.Get());
        // Character 0 counts as none: the field takes it, but the mask bit is cleared, even if the
        // record came with it set.
        if (bulletChar.Get() != 0)
            props.m_mask |= PptParaProperty::BulletCharDefined;
        else
            props.m_mask &= ~uint32_t(PptParaProperty::BulletCharDefined);
    }
    // Two questions are asked: does the level state a bullet font at all, and is its index known?
    // A font that follows the text has no index until Postprocess supplies the text's typeface; if
    // it is still missing, nothing is written.
    if (bulletFont.IsSet() && bulletFont.Get().IsSet()) {
        props.m_bulletFont = static_cast<uint16_t>(bulletFont.Get().Get());
        setBulletFlag(props, ParaBulletFlagFont, true);
        props.m_mask |= PptParaProperty::BulletHasFont | PptParaProperty::BulletFontDefined;
    }
    if (bulletSize.IsSet()) {
        // The cast keeps the bits of a negative size, which stands for points: -12 is stored as
        // 65524.
        props.m_bulletSize = static_cast<uint16_t>(bulletSize.Get());
        setBulletFlag(props, ParaBulletFlagSize, true);
        props.m_mask |= PptParaProperty::BulletHasSize | PptParaProperty::BulletSizeDefined;
    }
    // A bullet colour that follows the text may still be empty when the text colour was unknown;
    // the record then says nothing about it.
    if (bulletColor && bulletColor->color) {
        props.m_bulletColour.m_colour = bulletColor->color->GetColor();
        props.m_bulletColour.m_index = PptColor::Explicit;
        setBulletFlag(props, ParaBulletFlagColor, true);
        props.m_mask |= PptParaProperty::BulletHasColour | PptParaProperty::BulletColourDefined;
    }
    if (alignment.IsSet()) {
        props.m_alignment = alignment.Get();
        props.m_mask |= PptParaProperty::AlignmentDefined;
    }
    // The common case for 16-bit fields: an unset value touches neither the field nor the mask.
    const auto put = [&props](const PZ_Utils::OptionalImpl<short>& value, int16_t& field, uint32_t bit) {
        if (!value.IsSet())
            return;
        field = value.Get();
        props.m_mask |= bit;
    };
    put(lineSpacing, props.m_lineSpacing, PptParaProperty::LineSpacingDefined);
    put(spaceBefore, props.m_spaceBefore, PptParaProperty::SpaceBeforeDefined);
    put(spaceAfter, props.m_spaceAfter, PptParaProperty::SpaceAfterDefined);
    put(leftMargin, props.m_leftMargin, PptParaProperty::LeftMarginDefined);
    if (indent.IsSet()) {
        // The provider keeps the indent relative to the left margin, as the
        // file gives it, so that merging a postprocessed level never adds
        // the margin twice; the record takes the first line's position.
        const int first = int(indent.Get()) + (postprocessed && leftMargin.IsSet() ? int(leftMargin.Get()) : 0);
        // With left margin 216 and indent -216 a postprocessed level gives 0, while one not
        // postprocessed gives -216. The sum of two 16-bit values can leave the field's range, so
        // it is limited: 30000 + 10000 becomes 32767 instead of wrapping to a negative position.
        props.m_indent = static_cast<int16_t>(first < -32768 ? -32768 : first > 32767 ? 32767 : first);
        props.m_mask |= PptParaProperty::IndentDefined;
    }
    if (fontAlignment.IsSet()) {
        props.m_fontAlignment = fontAlignment.Get();
        props.m_mask |= PptParaProperty::FontAlignmentDefined;
    }
    put(defaultTabSize, props.m_defaultTab, PptParaProperty::DefaultTabDefined);
    if (wrapFlags.IsSet()) {
        props.m_wrapFlags = static_cast<uint16_t>(wrapFlags.Get());
        props.m_mask |= PptParaProperty::CharWrapDefined;
    }
    put(textDirection, props.m_textDirection, PptParaProperty::TextDirectionDefined);
    // The record keeps no fields of their own for the five values after the
    // text direction; only the third names a mask bit.
    if (further[2].IsSet())
        props.m_mask |= ParaMaskFurtherThird;
    // The mask bit is set along with the stops, so a list that is set but empty adds nothing to
    // the record.
    if (tabs.IsSet()) {
        for (const boost::shared_ptr<PptTab>& tab : tabs.Get()) {
            props.addTab(*tab);
            props.m_mask |= PptParaProperty::TabStopsDefined;
        }
    }
    props.m_mask &= ~uint32_t(PptParaProperty::MemoryValueDefined);
}

// Fills a fresh record, which the caller owns.
std::unique_ptr<PptParaProperty> PptParaPropsProviderImpl::CreatePptParaProps() const
{
    std::unique_ptr<PptParaProperty> props(new PptParaProperty);
    FillPptParaProps(*props);
    return props;
}

// Lays another provider's values over this one (override) or fills only the gaps (no override).
// The parts of a bullet merge separately, so a level can take its character from one source and
// its size from another. The other provider is not changed and shares no colour or tab objects
// with this one afterwards.
void PptParaPropsProviderImpl::Merge(const PptParaPropsProviderImpl& other, bool override)
{
    mergeParaValue(hasBullet, other.hasBullet, override);
    mergeParaValue(bulletChar, other.bulletChar, override);
    // The start number has no unset state of its own, so the scheme decides for both. Merged
    // separately, a start of 5 could end up with a scheme it was not given for.
    if (other.autoNumberScheme.IsSet() && (override || !autoNumberScheme.IsSet()))
    {
        autoNumberScheme = other.autoNumberScheme;
        autoNumberStart = other.autoNumberStart;
    }
    mergeParaValue(bulletFont, other.bulletFont, override);
    mergeParaValue(bulletSize, other.bulletSize, override);
    // Colour and followsText mark are taken over together, since Postprocess needs both to decide
    // where the colour comes from.
    if (other.bulletColor && (override || !bulletColor))
        bulletColor = copyBulletColor(other.bulletColor);
    mergeParaValue(alignment, other.alignment, override);
    mergeParaValue(lineSpacing, other.lineSpacing, override);
    mergeParaValue(spaceBefore, other.spaceBefore, override);
    mergeParaValue(spaceAfter, other.spaceAfter, override);
    mergeParaValue(leftMargin, other.leftMargin, override);
    mergeParaValue(indent, other.indent, override);
    mergeParaValue(fontAlignment, other.fontAlignment, override);
    mergeParaValue(defaultTabSize, other.defaultTabSize, override);
    mergeParaValue(wrapFlags, other.wrapFlags, override);
    mergeParaValue(textDirection, other.textDirection, override);
    for (int i = 0; i < 5; ++i)
        mergeParaValue(further[i], other.further[i], override);
    // The list is replaced as a whole, not stop by stop: an empty but set list merged with
    // override removes the inherited tabs.
    if (other.tabs.IsSet() && (override || !tabs.IsSet()))
        tabs.Set(copyParaTabs(other.tabs.Get()));
}

// An empty list is a statement, "no tabs", and not the same as an unset one: a merge without
// override will not fill it.
void PptParaPropsProviderImpl::SetNoTabs()
{
    tabs.Set(std::vector<boost::shared_ptr<PptTab>>());
}

// Gives the reduction in the unit of percentage spacing, thousandths of a percent. Only the normal
// autofit can carry one; the other kinds, a missing autofit and a missing value give 0.
unsigned int SpacingConverterUtils::GetLineSpcReduction(
    PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextAutofitChoice> autofit)
{
    class Visitor : public PZX_Engine::PZX_TextAutofitChoiceConstVisitor
    {
    public:
        void visit(const PZX_Engine::PZX_NoAutofit&) override {}
        void visit(const PZX_Engine::PZX_NormAutofit& fit) override
        {
            if (fit.lnSpcReduction.IsSet())
                reduction = fit.lnSpcReduction.Get().Get();
        }
        void visit(const PZX_Engine::PZX_SpAutofit&) override {}
        unsigned int reduction = 0;
    } visitor;
    if (autofit)
        autofit->accept(visitor);
    return visitor.reduction;
}

// The sign of the result tells the kind: zero or more is a percentage of the line, negative is a
// distance in master units, eight to the point.
short SpacingConverterUtils::Convert(const PZX_Engine::PZX_TextSpacingChoice& spacing,
                                     PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextAutofitChoice> autofit)
{
    const int64_t v = spacing.val;
    int64_t result;
    if (spacing.GetKind() == PZX_Engine::PZX_TextSpacingChoice::Points) {
        // The value is in hundredths of a point: 1200 (12 points) gives -96. The autofit reduction
        // does not apply to this kind.
        result = -(8 * v) / 100;
    } else {
        // 90000 with a reduction of 20000 gives 70 percent. A reduction as large as the spacing
        // gives 0; a negative result would be read as a distance.
        const int64_t reduced = v - int64_t(GetLineSpcReduction(autofit));
        result = reduced > 0 ? reduced / 1000 : 0;
    }
    // The reader limits both kinds (13200 % and 1584 points fit the field);
    // a value built otherwise still stays inside it.
    if (result > 32767)
        result = 32767;
    if (result < -32768)
        result = -32768;
    return static_cast<short>(result);
}

// The four steps write separate fields, so a level that states just a bullet colour leaves
// character, font and size to be inherited.
void BulletConverterUtils::Convert(const PZX_TextParaProps& props, PptParaPropsProviderImpl& provider,
                                   PptFontInfoProviderBuilder& fontBuilder)
{
    ConvertChar(props, provider);
    ConvertColor(props, provider);
    ConvertFont(props, provider, fontBuilder);
    ConvertSize(props, provider);
}

void BulletConverterUtils::ConvertChar(const PZX_TextParaProps& props, PptParaPropsProviderImpl& provider)
{
    // The member may be absent or hold an empty pointer; both mean that the file states nothing,
    // and the provider keeps what it has. The other bullet steps test in the same way.
    const auto* bullet = props.members.PrvGet<11>();
    if (!bullet || !*bullet)
        return;
    BulletCharVisitor visitor(provider);
    (*bullet)->accept(visitor);
}

void BulletConverterUtils::ConvertColor(const PZX_TextParaProps& props, PptParaPropsProviderImpl& provider)
{
    const auto* color = props.members.PrvGet<13>();
    if (!color || !*color)
        return;
    // A choice without a colour value means "as the text". The object is stored all the same, with
    // followsText set, so that it replaces an inherited colour and Postprocess can fill it in.
    boost::shared_ptr<BulletColor> out(new BulletColor);
    if (const boost::shared_ptr<PZX_Engine::PZX_ColorSpec> spec = (*color)->GetValue())
        out->color.reset(new PptColorWrapper(*spec));
    else
        out->followsText = true;
    provider.bulletColor = out;
}

void BulletConverterUtils::ConvertFont(const PZX_TextParaProps& props, PptParaPropsProviderImpl& provider,
                                       PptFontInfoProviderBuilder& fontBuilder)
{
    const auto* font = props.members.PrvGet<12>();
    if (!font || !*font)
        return;
    // The index stays unset if the bullet uses the text's font, yet it is stored below: a set
    // field with an unset index overrides an inherited bullet font and asks Postprocess for the
    // typeface.
    BulletFontIndex index;
    if (const boost::shared_ptr<PZX_Engine::PZX_TextFont> value = (*font)->GetValue())
        index.Set(static_cast<short>(fontBuilder.Build(*value)));
    provider.bulletFont.Set(index);
}

void BulletConverterUtils::ConvertSize(const PZX_TextParaProps& props, PptParaPropsProviderImpl& provider)
{
    const auto* size = props.members.PrvGet<14>();
    if (!size || !*size)
        return;
    // Percentages are kept positive and points negative: 75000 (75 percent) gives 75, 1200 (12
    // points) gives -12. Following the text is the same as 100 percent.
    switch ((*size)->GetKind()) {
    case PZX_Engine::PZX_TextBulletSizeChoice::FollowText:
        provider.bulletSize.Set(100);
        break;
    case PZX_Engine::PZX_TextBulletSizeChoice::Percentage:
        provider.bulletSize.Set(static_cast<short>(
            unsigned(static_cast<const PZX_Engine::PZX_TextBulletSizePercentage&>(**size).val) / 1000u));
        break;
    case PZX_Engine::PZX_TextBulletSizeChoice::Points:
        provider.bulletSize.Set(
            static_cast<short>(-(static_cast<const PZX_Engine::PZX_TextBulletSizePoints&>(**size).val / 100)));
        break;
    }
}

// Sets just the values the file states, directly and over what the provider holds. The autofit
// bears on the line spacing alone; the spaces before and after are converted without it.
void ParaPropsConverterUtils::Convert(const PZX_TextParaProps& props, PptParaPropsProviderImpl& provider,
                                      PptFontInfoProviderBuilder& fontBuilder,
                                      PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextAutofitChoice> autofit)
{
    if (const PZX_TextParaProps::TextAlignType* algn = props.members.PrvGet<4>()) {
        switch (*algn) {
        case PZX_TextParaProps::l: provider.alignment.Set(0); break;
        case PZX_TextParaProps::ctr: provider.alignment.Set(1); break;
        case PZX_TextParaProps::r: provider.alignment.Set(2); break;
        case PZX_TextParaProps::just: provider.alignment.Set(3); break;
        case PZX_TextParaProps::dist: provider.alignment.Set(4); break;
        default: break; // justLow and thaiDist keep what is inherited
        }
    }
    // PrvGet needs its index at compile time, so this picks among the three spacings by a runtime
    // number. It returns null for a missing member and for an empty pointer.
    const auto spacing = [&props](int which) -> const PZX_Engine::PZX_TextSpacingChoice* {
        const boost::shared_ptr<PZX_Engine::PZX_TextSpacingChoice>* s =
            which == 16 ? props.members.PrvGet<16>() : which == 17 ? props.members.PrvGet<17>()
                                                                   : props.members.PrvGet<18>();
        return s && *s ? s->get() : nullptr;
    };
    if (const auto* s = spacing(16))
        provider.lineSpacing.Set(SpacingConverterUtils::Convert(*s, autofit));
    if (const auto* s = spacing(17))
        provider.spaceAfter.Set(SpacingConverterUtils::Convert(*s, nullptr));
    if (const auto* s = spacing(18))
        provider.spaceBefore.Set(SpacingConverterUtils::Convert(*s, nullptr));
    // Lengths go from EMU to master units, 576 to the inch: 342900 becomes 216.
    if (const PZ_Utils::TextMargin* marL = props.members.PrvGet<2>())
        provider.leftMargin.Set(static_cast<short>(GeneralConverterUtils::EmuToMasterUnit(*marL).Get()));
    // Kept relative to the left margin, as read; a hanging first line is negative. The margin is
    // added when the record is filled.
    if (const PZ_Utils::TextIndent* indent = props.members.PrvGet<0>())
        provider.indent.Set(static_cast<short>(GeneralConverterUtils::EmuToMasterUnit(*indent).Get()));
    if (const int* tab = props.members.PrvGet<1>())
        provider.defaultTabSize.Set(static_cast<short>(GeneralConverterUtils::EmuToMasterUnit(int32_t(*tab))));
    if (const std::vector<PZX_Engine::PZX_TextTab>* tabs = props.members.PrvGet<19>()) {
        // A .ppt tab stop: its kind (left, centre, right, decimal, as the
        // schema orders them) and its place in master units.
        std::vector<boost::shared_ptr<PptTab>> stops;
        for (const PZX_Engine::PZX_TextTab& tab : *tabs) {
            // A position before the margin becomes 0, and one past the unsigned 16-bit field is
            // cut to 65535 below, so neither wraps to a different place.
            const int32_t place = GeneralConverterUtils::EmuToMasterUnit(tab.pos < 0 ? 0 : tab.pos);
            stops.push_back(boost::shared_ptr<PptTab>(
                new PptTab(static_cast<int16_t>(tab.algn & 3), static_cast<uint16_t>(std::min<int32_t>(place, 0xFFFF)))));
        }
        // Set even if the file's list is empty, which then stands for "no tabs" when merged over
        // inherited ones.
        provider.tabs.Set(stops);
    }
    BulletConverterUtils::Convert(props, provider, fontBuilder);
}

// Also converts the paragraph's default run properties, if given, into the character half of the
// level. Both halves use the same font builder, so their font indexes come from one source.
void ParaPropsConverterUtils::Convert(const PZX_TextParaProps& props, PptParaPropsProviderImpl& provider,
                                      PptCharPropsProviderImpl& chars, PptFontInfoProviderBuilder& fontBuilder,
                                      PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextAutofitChoice> autofit)
{
    const boost::shared_ptr<PZX_Engine::PZX_TextCharProps>* defRPr = props.members.PrvGet<15>();
    if (defRPr && *defRPr)
        CharPropsConverterUtils::Convert(**defRPr, fontBuilder, chars);
    Convert(props, provider, fontBuilder, autofit);
}

// The bottom of the inheritance: it leaves unset just the bullet's font and colour and the
// numbering scheme. Merged without override, it closes the other gaps. Lengths are in master
// units, so the default tab of 576 is one inch and the indent of 288 half an inch.
boost::shared_ptr<PptParaPropsProviderImpl> ParaPropsConverterUtils::CreateDefPptParaProps()
{
    boost::shared_ptr<PptParaPropsProviderImpl> p(new PptParaPropsProviderImpl);
    p->hasBullet.Set(false);
    p->bulletChar.Set(ParaDefaultBullet);
    p->bulletSize.Set(100);
    p->alignment.Set(0);
    p->lineSpacing.Set(100);
    p->spaceBefore.Set(0);
    p->spaceAfter.Set(0);
    p->leftMargin.Set(0);
    p->indent.Set(288);
    p->fontAlignment.Set(0);
    p->defaultTabSize.Set(576);
    p->wrapFlags.Set(0);
    p->textDirection.Set(0);
    for (PZ_Utils::OptionalImpl<short>& value : p->further)
        value.Set(0);
    p->SetNoTabs();
    return p;
}

void ParaPropsConverterUtils::Postprocess(PptParaPropsProviderImpl& provider, const PptParaPropsProviderImpl& defaults,
                                          const PptCharPropsProviderImpl& chars,
                                          PZ_Utils::OptionalConst<const PZX_ColorMapSchemeRefPair> colors)
{
    // Has to come first: a bullet colour or font that arrives from the defaults may follow the
    // text too, and must then take this level's text values.
    provider.Merge(defaults, false);
    // The followsText mark counts even if a colour is present, because a level merged from a
    // completed one brings along that level's text colour. It is replaced by a copy, so resolving
    // it leaves the character properties untouched.
    if (provider.bulletColor && (!provider.bulletColor->color || provider.bulletColor->followsText) && chars.color)
        provider.bulletColor->color.reset(new PptColorWrapper(*chars.color));
    if (provider.bulletColor && provider.bulletColor->color)
        provider.bulletColor->color->Postprocess(colors);
    // A stated bullet font without an index takes the text's typeface. If the text has none
    // either, it stays open and the record gets no bullet font.
    if (provider.bulletFont.IsSet() && !provider.bulletFont.Get().IsSet() && chars.fonts.typeface.IsSet())
        provider.bulletFont.Set(chars.fonts.typeface);
    // From here on FillPptParaProps adds the left margin to the indent. The merge above has
    // already supplied a margin if the defaults have one.
    provider.postprocessed = true;
}

// Starts from the fixed paragraph and character defaults, then writes the model's default text
// properties over them. Values that those properties do not state keep the fixed default.
boost::shared_ptr<PptMasterTextStylePairImpl> ParaPropsConverterUtils::CreateDefStylePair(
    PptFontInfoProviderBuilder& fontBuilder)
{
    boost::shared_ptr<PptMasterTextStylePairImpl> pair(new PptMasterTextStylePairImpl(
        *CreateDefPptParaProps(), *CharPropsConverterUtils::CreateDefPptCharProps()));
    Convert(*PZX_TextParaProps::GetDefaultTextParaProps(), pair->GetParaPropsImpl(), pair->GetCharPropsImpl(),
            fontBuilder, nullptr);
    return pair;
}

} // namespace PZX_Engine_Conv
} // namespace ORX
