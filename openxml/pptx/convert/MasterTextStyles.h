#pragma once
// Text styles in .ppt shape: five indent levels of paragraph and character
// properties per style, title, body and other styles per master, and the
// inheritance that completes them (fixed defaults, the presentation's
// default text style, master styles, placeholders' and shapes' own list
// styles, then the runs).
#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "openxml/pptx/convert/CharPropsConverter.h"
#include "openxml/pptx/convert/ParaPropsConverter.h"
#include "openxml/pptx/model/PZX_Base.h"
#include "openxml/pptx/model/PZ_UtilsOptional.h"

namespace ORX {
namespace PZX_Engine {
class PZX_TextListStyle;
class PZX_TextStyles;
}
namespace PZX_Engine_Conv {

class PptMasterTextStylePair : public PZX_Base
{
public:
    virtual const PptParaPropsProvider& GetParaProps() const = 0;
    virtual const PptCharPropsProvider& GetCharProps() const = 0;
};

class PptMasterTextStylePairImpl : public PptMasterTextStylePair
{
public:
    PptMasterTextStylePairImpl() = default;
    PptMasterTextStylePairImpl(const PptMasterTextStylePairImpl& other) = default;
    PptMasterTextStylePairImpl(const PptParaPropsProviderImpl& para, const PptCharPropsProviderImpl& chars)
        : m_para(para), m_chars(chars)
    {
    }
    PptMasterTextStylePairImpl& operator=(const PptMasterTextStylePairImpl& other) = default;

    const PptParaPropsProvider& GetParaProps() const override { return m_para; }
    const PptCharPropsProvider& GetCharProps() const override { return m_chars; }
    const PptParaPropsProviderImpl& GetParaPropsImpl() const { return m_para; }
    const PptCharPropsProviderImpl& GetCharPropsImpl() const { return m_chars; }
    PptParaPropsProviderImpl& GetParaPropsImpl() { return m_para; }
    PptCharPropsProviderImpl& GetCharPropsImpl() { return m_chars; }

    // Characters first, then paragraphs, with the same override.
    void Merge(const PptMasterTextStylePairImpl& other, bool override);
    void Merge(const PptFontStyleRef& ref, bool override);
    // Completes the pair from its base level and resolves its colours.
    void Postprocess(const PptMasterTextStylePairImpl& base,
                     PZ_Utils::OptionalConst<const PZX_ColorMapSchemeRefPair> colors);

private:
    PptParaPropsProviderImpl m_para;
    PptCharPropsProviderImpl m_chars;
};

class PptMasterTextStyleInfoProvider : public PZX_Base
{
public:
    virtual uint8_t GetLevelsCount() const = 0;
    virtual const PptMasterTextStylePair& GetLevel(unsigned char level) const = 0;
};

// One text style: always five levels (the .ppt levels 0-4).
class PptMasterTextStyleInfoProviderImpl : public PptMasterTextStyleInfoProvider
{
public:
    static const unsigned LevelCount = 5;

    // Five empty levels.
    PptMasterTextStyleInfoProviderImpl();
    PptMasterTextStyleInfoProviderImpl(PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextListStyle> style,
                                       PptFontInfoProviderBuilder& fontBuilder);
    // Five copies of one pair.
    explicit PptMasterTextStyleInfoProviderImpl(const PptMasterTextStylePairImpl& pair);
    PptMasterTextStyleInfoProviderImpl(const PptMasterTextStyleInfoProviderImpl& other);
    PptMasterTextStyleInfoProviderImpl& operator=(const PptMasterTextStyleInfoProviderImpl& other);

    // Levels 0-4 from lvl1pPr-lvl5pPr only: the default level and levels
    // 6-9 are not used, and levels do not inherit from each other here.
    void Init(PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextListStyle> style,
              PptFontInfoProviderBuilder& fontBuilder);
    static void ApplyTextStyle(const PZX_Engine::PZX_TextParaProps& props, PptFontInfoProviderBuilder& fontBuilder,
                               PptMasterTextStylePairImpl& pair);
    void Merge(const PptMasterTextStyleInfoProviderImpl& other, bool override);
    void Merge(const PptFontStyleRef& ref, bool override);
    // Completes every level from the defaults (without override), then
    // postprocesses each level against the defaults' level.
    void Postprocess(const PptMasterTextStyleInfoProviderImpl& defaults,
                     PZ_Utils::OptionalConst<const PZX_ColorMapSchemeRefPair> colors);

    uint8_t GetLevelsCount() const override { return static_cast<uint8_t>(m_levels.size()); }
    // A level past the last gives the last one.
    const PptMasterTextStylePair& GetLevel(unsigned char level) const override { return GetLevelImpl(level); }
    const PptMasterTextStylePairImpl& GetLevelImpl(unsigned level) const;
    PptMasterTextStylePairImpl& GetLevelImpl(unsigned level);

private:
    std::vector<boost::shared_ptr<PptMasterTextStylePairImpl>> m_levels;
};

class PptMasterSlideTextStyleInfoProvider : public PZX_Base
{
public:
    enum TextTypeIndex { Title = 0, Body = 1, Other = 2, NoMasterStyle = 3 };
    virtual PZ_Utils::OptionalConst<const PptMasterTextStyleInfoProvider> GetMasterTextStyle(TextTypeIndex index) const = 0;
    virtual int GetPptTextType(TextTypeIndex index) const = 0;
};

// A master's title, body and other styles; each slot may be empty.
class PptMasterSlideTextStyleInfoProviderImpl : public PptMasterSlideTextStyleInfoProvider
{
public:
    PptMasterSlideTextStyleInfoProviderImpl() = default;
    PptMasterSlideTextStyleInfoProviderImpl(const PptMasterSlideTextStyleInfoProviderImpl& other);
    PptMasterSlideTextStyleInfoProviderImpl& operator=(const PptMasterSlideTextStyleInfoProviderImpl& other);

    // A master without text styles gets three styles of five empty levels.
    void Init(PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextStyles> styles,
              PptFontInfoProviderBuilder& fontBuilder);
    void Merge(const PptMasterTextStyleInfoProviderImpl& defaults, bool override);
    void Postprocess(const PptMasterTextStyleInfoProviderImpl& defaults, const PZX_ColorMapSchemeRefPair& colors);
    // Null colours: scheme colours stay unresolved (a page without a scheme).
    void Postprocess(const PptMasterTextStyleInfoProviderImpl& defaults,
                     PZ_Utils::OptionalConst<const PZX_ColorMapSchemeRefPair> colors);

    PZ_Utils::OptionalConst<const PptMasterTextStyleInfoProvider> GetMasterTextStyle(TextTypeIndex index) const override;
    PZ_Utils::OptionalConst<const PptMasterTextStyleInfoProviderImpl> GetMasterTextStyleImpl(TextTypeIndex index) const;
    // Title 0, body 1, other (and no master style) 4; anything else 3.
    int GetPptTextType(TextTypeIndex index) const override;

private:
    boost::shared_ptr<PptMasterTextStyleInfoProviderImpl> m_styles[3];
};

// The steps of the inheritance chain that the presentation and shape
// providers run.
class TextStyleChain
{
public:
    // The presentation defaults: five copies of the fixed default pair with
    // the presentation's default text style merged over them (override),
    // then postprocessed against the base without colours.
    static boost::shared_ptr<PptMasterTextStyleInfoProviderImpl> PresentationDefaults(
        PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextListStyle> defaultTextStyle,
        PptFontInfoProviderBuilder& fontBuilder);
    // A shape's levels: a copy of the style it inherits, then with override
    // the master placeholder's font reference, its own font reference, the
    // master placeholder's list style and its own list style (each may be
    // null).
    static PptMasterTextStyleInfoProviderImpl ShapeLevels(const PptMasterTextStyleInfoProviderImpl& inherited,
                                                          const PptFontStyleRef* masterFontRef,
                                                          const PptFontStyleRef* ownFontRef,
                                                          const PptMasterTextStyleInfoProviderImpl* masterList,
                                                          const PptMasterTextStyleInfoProviderImpl* ownList);
};

// Which style a shape's text inherits: the presentation defaults for a
// shape of text type index 3, else the master's style of its index.
class PptDefShapeTextStyleProviderImpl
{
public:
    PptDefShapeTextStyleProviderImpl(const PptMasterTextStyleInfoProviderImpl& defaults,
                                     const PptMasterSlideTextStyleInfoProviderImpl& master)
        : m_defaults(defaults), m_master(&master)
    {
    }
    explicit PptDefShapeTextStyleProviderImpl(const PptMasterTextStyleInfoProviderImpl& defaults)
        : m_defaults(defaults), m_master(nullptr)
    {
    }
    const PptMasterTextStyleInfoProviderImpl& GetTextStyle(int textTypeIndex) const;

private:
    const PptMasterTextStyleInfoProviderImpl& m_defaults;
    const PptMasterSlideTextStyleInfoProviderImpl* m_master;
};

} // namespace PZX_Engine_Conv
} // namespace ORX
