/*
 * Keeps text styles as a list of levels, each a pair of character and paragraph properties, and
 * layers them from presentation defaults down to a single shape. A style is filled from a list
 * style, merged with others, and finished by Postprocess, which first fills gaps from the defaults
 * and then settles each level against the default of the same level. A master slide holds three
 * such styles, for title, body and other text, looked up by index. Copies are deep throughout, so
 * merging into one style never changes the one it was copied from.
 */
#include "openxml/pptx/convert/MasterTextStyles.h"

#include "openxml/pptx/convert/ColorConverterUtils.h"
#include "openxml/pptx/model/PZX_TextProps.h"

namespace ORX {
namespace PZX_Engine_Conv {

void PptMasterTextStylePairImpl::Merge(const PptMasterTextStylePairImpl& other, bool override)
{
    m_chars.Merge(other.m_chars, override);
    m_para.Merge(other.m_para, override);
}

void PptMasterTextStylePairImpl::Merge(const PptFontStyleRef& ref, bool override)
{
    // A font reference touches only the character half; the paragraph half has nothing to take
    // from it.
    m_chars.Merge(ref, override);
}

void PptMasterTextStylePairImpl::Postprocess(const PptMasterTextStylePairImpl& base,
                                             PZ_Utils::OptionalConst<const PZX_ColorMapSchemeRefPair> colors)
{
    // The characters must be finished first, because the paragraph step below reads m_chars; in
    // the other order it would be handed values not yet settled.
    CharPropsConverterUtils::Postprocess(m_chars, base.m_chars, colors, nullptr);
    // A bullet that follows the text takes this level's own colour and font.
    ParaPropsConverterUtils::Postprocess(m_para, base.m_para, m_chars, colors);
}

PptMasterTextStyleInfoProviderImpl::PptMasterTextStyleInfoProviderImpl()
{
    // Each level needs an object of its own: levels are merged in place, so a shared pair would
    // carry a change at one level to all of them.
    for (unsigned i = 0; i < LevelCount; ++i)
        m_levels.push_back(boost::shared_ptr<PptMasterTextStylePairImpl>(new PptMasterTextStylePairImpl));
}

PptMasterTextStyleInfoProviderImpl::PptMasterTextStyleInfoProviderImpl(
    PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextListStyle> style, PptFontInfoProviderBuilder& fontBuilder)
{
    Init(style, fontBuilder);
}

PptMasterTextStyleInfoProviderImpl::PptMasterTextStyleInfoProviderImpl(const PptMasterTextStylePairImpl& pair)
{
    for (unsigned i = 0; i < LevelCount; ++i)
        m_levels.push_back(boost::shared_ptr<PptMasterTextStylePairImpl>(new PptMasterTextStylePairImpl(pair)));
}

PptMasterTextStyleInfoProviderImpl::PptMasterTextStyleInfoProviderImpl(const PptMasterTextStyleInfoProviderImpl& other)
    : PptMasterTextStyleInfoProvider()
{
    *this = other;
}

PptMasterTextStyleInfoProviderImpl& PptMasterTextStyleInfoProviderImpl::operator=(
    const PptMasterTextStyleInfoProviderImpl& other)
{
    // Without this test, assigning a style to itself would clear the very list it is about to
    // copy.
    if (this == &other)
        return *this;
    m_levels.clear();
    for (const boost::shared_ptr<PptMasterTextStylePairImpl>& level : other.m_levels)
        m_levels.push_back(boost::shared_ptr<PptMasterTextStylePairImpl>(new PptMasterTextStylePairImpl(*level)));
    return *this;
}

void PptMasterTextStyleInfoProviderImpl::Init(PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextListStyle> style,
                                              PptFontInfoProviderBuilder& fontBuilder)
{
    m_levels.clear();
    for (unsigned k = 0; k < LevelCount; ++k) {
        boost::shared_ptr<PptMasterTextStylePairImpl> pair(new PptMasterTextStylePairImpl);
        // A missing style or level still adds an empty pair, so a level's index stays its depth.
        // The list is read from entry 1: level 0 here comes from levels[1], level 1 from
        // levels[2].
        if (style && style->levels[k + 1])
            ApplyTextStyle(*style->levels[k + 1], fontBuilder, *pair);
        m_levels.push_back(pair);
    }
}

void PptMasterTextStyleInfoProviderImpl::ApplyTextStyle(const PZX_Engine::PZX_TextParaProps& props,
                                                        PptFontInfoProviderBuilder& fontBuilder,
                                                        PptMasterTextStylePairImpl& pair)
{
    // One set of paragraph properties fills both halves of the pair, the characters as well as the
    // paragraph.
    ParaPropsConverterUtils::Convert(props, pair.GetParaPropsImpl(), pair.GetCharPropsImpl(), fontBuilder, nullptr);
}

void PptMasterTextStyleInfoProviderImpl::Merge(const PptMasterTextStyleInfoProviderImpl& other, bool override)
{
    // Levels that only other has are copied whole, whatever override says, and levels that only
    // this style has stay as they are. With two levels here and three in other, the first two are
    // merged and the third is copied.
    for (size_t i = 0; i < other.m_levels.size(); ++i) {
        if (i >= m_levels.size())
            m_levels.push_back(boost::shared_ptr<PptMasterTextStylePairImpl>(
                new PptMasterTextStylePairImpl(*other.m_levels[i])));
        else
            m_levels[i]->Merge(*other.m_levels[i], override);
    }
}

void PptMasterTextStyleInfoProviderImpl::Merge(const PptFontStyleRef& ref, bool override)
{
    for (const boost::shared_ptr<PptMasterTextStylePairImpl>& level : m_levels)
        level->Merge(ref, override);
}

void PptMasterTextStyleInfoProviderImpl::Postprocess(const PptMasterTextStyleInfoProviderImpl& defaults,
                                                     PZ_Utils::OptionalConst<const PZX_ColorMapSchemeRefPair> colors)
{
    // Override is false so that the style's own values win and the defaults only fill gaps. This
    // also brings the style to at least as many levels as the defaults; any level beyond theirs
    // has no base and is not postprocessed.
    Merge(defaults, false);
    for (size_t i = 0; i < m_levels.size() && i < defaults.m_levels.size(); ++i)
        m_levels[i]->Postprocess(*defaults.m_levels[i], colors);
}

const PptMasterTextStylePairImpl& PptMasterTextStyleInfoProviderImpl::GetLevelImpl(unsigned level) const
{
    // A level past the end takes the deepest one: with five levels, asking for 7 reads index 4.
    // The list must hold at least one level, since size() - 1 would wrap round on an empty one.
    return *m_levels[level < m_levels.size() ? level : m_levels.size() - 1];
}

PptMasterTextStylePairImpl& PptMasterTextStyleInfoProviderImpl::GetLevelImpl(unsigned level)
{
    return *m_levels[level < m_levels.size() ? level : m_levels.size() - 1];
}

PptMasterSlideTextStyleInfoProviderImpl::PptMasterSlideTextStyleInfoProviderImpl(
    const PptMasterSlideTextStyleInfoProviderImpl& other)
    : PptMasterSlideTextStyleInfoProvider()
{
    *this = other;
}

PptMasterSlideTextStyleInfoProviderImpl& PptMasterSlideTextStyleInfoProviderImpl::operator=(
    const PptMasterSlideTextStyleInfoProviderImpl& other)
{
    if (this == &other)
        return *this;
    // A slot that is null in other becomes null here too, replacing whatever it held.
    for (int i = 0; i < 3; ++i)
        m_styles[i] = other.m_styles[i] ? boost::shared_ptr<PptMasterTextStyleInfoProviderImpl>(
                                              new PptMasterTextStyleInfoProviderImpl(*other.m_styles[i]))
                                        : boost::shared_ptr<PptMasterTextStyleInfoProviderImpl>();
    return *this;
}

void PptMasterSlideTextStyleInfoProviderImpl::Init(PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextStyles> styles,
                                                   PptFontInfoProviderBuilder& fontBuilder)
{
    // The order is the one GetMasterTextStyleImpl indexes by: title, body, other.
    const PZX_Engine::PZX_TextListStyle* lists[3] = {nullptr, nullptr, nullptr};
    if (styles) {
        lists[0] = styles->titleStyle.get();
        lists[1] = styles->bodyStyle.get();
        lists[2] = styles->otherStyle.get();
    }
    // Each slot gets a style even when its list is null; that style then has only empty levels,
    // ready to be filled by a merge.
    for (int i = 0; i < 3; ++i)
        m_styles[i].reset(new PptMasterTextStyleInfoProviderImpl(lists[i], fontBuilder));
}

void PptMasterSlideTextStyleInfoProviderImpl::Merge(const PptMasterTextStyleInfoProviderImpl& defaults, bool override)
{
    for (boost::shared_ptr<PptMasterTextStyleInfoProviderImpl>& style : m_styles) {
        // An empty slot takes a full copy of the defaults, even when override is false.
        if (!style)
            style.reset(new PptMasterTextStyleInfoProviderImpl(defaults));
        else
            style->Merge(defaults, override);
    }
}

void PptMasterSlideTextStyleInfoProviderImpl::Postprocess(const PptMasterTextStyleInfoProviderImpl& defaults,
                                                          const PZX_ColorMapSchemeRefPair& colors)
{
    Postprocess(defaults, PZ_Utils::OptionalConst<const PZX_ColorMapSchemeRefPair>(&colors));
}

void PptMasterSlideTextStyleInfoProviderImpl::Postprocess(
    const PptMasterTextStyleInfoProviderImpl& defaults, PZ_Utils::OptionalConst<const PZX_ColorMapSchemeRefPair> colors)
{
    // Slots never filled by Init, Merge or assignment are skipped and stay null.
    for (boost::shared_ptr<PptMasterTextStyleInfoProviderImpl>& style : m_styles)
        if (style)
            style->Postprocess(defaults, colors);
}

PZ_Utils::OptionalConst<const PptMasterTextStyleInfoProvider> PptMasterSlideTextStyleInfoProviderImpl::GetMasterTextStyle(
    TextTypeIndex index) const
{
    return GetMasterTextStyleImpl(index).get();
}

PZ_Utils::OptionalConst<const PptMasterTextStyleInfoProviderImpl>
PptMasterSlideTextStyleInfoProviderImpl::GetMasterTextStyleImpl(TextTypeIndex index) const
{
    // Null comes back both for an index outside 0 to 2 and for a slot not yet filled, so callers
    // have to test the result.
    if (index < 0 || index > 2)
        return nullptr;
    return m_styles[index].get();
}

int PptMasterSlideTextStyleInfoProviderImpl::GetPptTextType(TextTypeIndex index) const
{
    // The result is not the slot index: Other and NoMasterStyle share 4, and a value not listed
    // here gives 3.
    switch (index) {
    case Title: return 0;
    case Body: return 1;
    case Other:
    case NoMasterStyle: return 4;
    }
    return 3;
}

boost::shared_ptr<PptMasterTextStyleInfoProviderImpl> TextStyleChain::PresentationDefaults(
    PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextListStyle> defaultTextStyle,
    PptFontInfoProviderBuilder& fontBuilder)
{
    // Base repeats the built-in pair at every level. It is kept apart from the copy merged into
    // below, because Postprocess needs it unchanged to compare against.
    const PptMasterTextStyleInfoProviderImpl base(*ParaPropsConverterUtils::CreateDefStylePair(fontBuilder));
    boost::shared_ptr<PptMasterTextStyleInfoProviderImpl> defaults(new PptMasterTextStyleInfoProviderImpl(base));
    defaults->Merge(PptMasterTextStyleInfoProviderImpl(defaultTextStyle, fontBuilder), true);
    // No colour map is passed at this stage; the pages' colours come in with later Postprocess
    // calls on the styles built from these defaults.
    defaults->Postprocess(base, nullptr);
    return defaults;
}

PptMasterTextStyleInfoProviderImpl TextStyleChain::ShapeLevels(const PptMasterTextStyleInfoProviderImpl& inherited,
                                                               const PptFontStyleRef* masterFontRef,
                                                               const PptFontStyleRef* ownFontRef,
                                                               const PptMasterTextStyleInfoProviderImpl* masterList,
                                                               const PptMasterTextStyleInfoProviderImpl* ownList)
{
    // Layers go on from weakest to strongest, each overriding the last, so the order of these
    // merges decides the result. A size set in the master's list, for example, beats one from the
    // shape's own font reference, and the shape's own list beats both. The inherited levels are
    // copied first and stay unchanged, and the result is returned without being postprocessed.
    PptMasterTextStyleInfoProviderImpl levels(inherited);
    if (masterFontRef)
        levels.Merge(*masterFontRef, true);
    if (ownFontRef)
        levels.Merge(*ownFontRef, true);
    if (masterList)
        levels.Merge(*masterList, true);
    if (ownList)
        levels.Merge(*ownList, true);
    return levels;
}

const PptMasterTextStyleInfoProviderImpl& PptDefShapeTextStyleProviderImpl::GetTextStyle(int textTypeIndex) const
{
    // The defaults serve when there is no master, when the index is outside 0 to 2, or when the
    // master's slot is empty. The result is a reference, not a copy, so it must not outlive the
    // style it refers to.
    if (m_master && textTypeIndex >= 0 && textTypeIndex <= 2) {
        const PZ_Utils::OptionalConst<const PptMasterTextStyleInfoProviderImpl> style =
            m_master->GetMasterTextStyleImpl(PptMasterSlideTextStyleInfoProvider::TextTypeIndex(textTypeIndex));
        if (style)
            return *style;
    }
    return m_defaults;
}

} // namespace PZX_Engine_Conv
} // namespace ORX
