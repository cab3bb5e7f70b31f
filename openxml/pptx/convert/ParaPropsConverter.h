#pragma once
// Paragraph formatting of converted .pptx text in .ppt terms: alignment,
// spacing, margins, bullets and tabs, every value optional so that the
// levels of the text-style chain merge before the record is written.
#include <cstdint>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "openxml/pptx/convert/PptFontInfoProvider.h"
#include "openxml/pptx/model/PZX_Base.h"
#include "openxml/pptx/model/PZ_UtilsOptional.h"

class PptParaProperty;
class PptTab;

namespace ORX {
namespace PZX_Engine {
class PZX_TextParaProps;
class PZX_TextSpacingChoice;
class PZX_TextAutofitChoice;
}
namespace PZX_Engine_Conv {

class PptCharPropsProviderImpl;
class PptColorWrapper;
class PptMasterTextStylePairImpl;
struct PZX_ColorMapSchemeRefPair;

// A bullet's colour: an empty wrapper follows the text's colour. One that
// follows the text keeps saying so once a style level has filled it in, so
// that a paragraph inheriting it takes its own first run's colour.
class BulletColor : public PZX_Base
{
public:
    BulletColor() = default;
    BulletColor(const BulletColor& other);
    ~BulletColor() override;
    boost::shared_ptr<PptColorWrapper> color;
    bool followsText = false;
};

// A bullet's font: an unset index follows the text's font.
typedef PZ_Utils::OptionalImpl<short> BulletFontIndex;

class PptParaPropsProvider : public PZX_Base
{
public:
    virtual std::unique_ptr<PptParaProperty> CreatePptParaProps() const = 0;
};

class PptParaPropsProviderImpl : public PptParaPropsProvider
{
public:
    PptParaPropsProviderImpl();
    PptParaPropsProviderImpl(const PptParaPropsProviderImpl& other);
    PptParaPropsProviderImpl& operator=(const PptParaPropsProviderImpl& other);
    ~PptParaPropsProviderImpl() override;

    // Writes every set value with its mask bits; the memory-value bit
    // (0x200) is always cleared.
    void FillPptParaProps(PptParaProperty& props) const;
    std::unique_ptr<PptParaProperty> CreatePptParaProps() const override;
    void Merge(const PptParaPropsProviderImpl& other, bool override);
    void SetNoTabs();

    PZ_Utils::OptionalImpl<bool> hasBullet;
    PZ_Utils::OptionalImpl<uint32_t> bulletChar;
    // Automatic numbering: the .ppt numbering scheme (0 to 15), -1 for a
    // bullet of another kind, and the first number; set with bulletChar.
    PZ_Utils::OptionalImpl<int32_t> autoNumberScheme;
    int32_t autoNumberStart = 1;
    PZ_Utils::OptionalImpl<BulletFontIndex> bulletFont;
    PZ_Utils::OptionalImpl<short> bulletSize;
    boost::shared_ptr<BulletColor> bulletColor;
    PZ_Utils::OptionalImpl<int32_t> alignment;
    PZ_Utils::OptionalImpl<short> lineSpacing, spaceBefore, spaceAfter, leftMargin, indent;
    PZ_Utils::OptionalImpl<int32_t> fontAlignment;
    PZ_Utils::OptionalImpl<short> defaultTabSize, wrapFlags, textDirection;
    PZ_Utils::OptionalImpl<short> further[5];
    // Unset: none of its own; set and empty: no tabs.
    PZ_Utils::OptionalImpl<std::vector<boost::shared_ptr<PptTab>>> tabs;
    bool postprocessed = false;
};

class SpacingConverterUtils
{
public:
    // Points (hundredths) give -(8 v) / 100 master units; a percentage
    // (thousandths) gives (v - autofit reduction) / 1000 per cent, 0 when
    // the reduction is larger (a negative value would read as points).
    static short Convert(const PZX_Engine::PZX_TextSpacingChoice& spacing,
                         PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextAutofitChoice> autofit);
    static unsigned int GetLineSpcReduction(PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextAutofitChoice> autofit);
};

class BulletConverterUtils
{
public:
    static void Convert(const PZX_Engine::PZX_TextParaProps& props, PptParaPropsProviderImpl& provider,
                        PptFontInfoProviderBuilder& fontBuilder);
    static void ConvertChar(const PZX_Engine::PZX_TextParaProps& props, PptParaPropsProviderImpl& provider);
    static void ConvertColor(const PZX_Engine::PZX_TextParaProps& props, PptParaPropsProviderImpl& provider);
    static void ConvertFont(const PZX_Engine::PZX_TextParaProps& props, PptParaPropsProviderImpl& provider,
                            PptFontInfoProviderBuilder& fontBuilder);
    static void ConvertSize(const PZX_Engine::PZX_TextParaProps& props, PptParaPropsProviderImpl& provider);
};

class ParaPropsConverterUtils
{
public:
    static void Convert(const PZX_Engine::PZX_TextParaProps& props, PptParaPropsProviderImpl& provider,
                        PptFontInfoProviderBuilder& fontBuilder,
                        PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextAutofitChoice> autofit);
    // The paragraph's default run properties into chars first, then the rest.
    static void Convert(const PZX_Engine::PZX_TextParaProps& props, PptParaPropsProviderImpl& provider,
                        PptCharPropsProviderImpl& chars, PptFontInfoProviderBuilder& fontBuilder,
                        PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextAutofitChoice> autofit);
    static boost::shared_ptr<PptParaPropsProviderImpl> CreateDefPptParaProps();
    // Completes P from the defaults; a bullet that follows the text takes
    // the text's colour and font. Once postprocessed, the provider writes
    // the first line's position (left margin plus indent) as its indent.
    static void Postprocess(PptParaPropsProviderImpl& provider, const PptParaPropsProviderImpl& defaults,
                            const PptCharPropsProviderImpl& chars,
                            PZ_Utils::OptionalConst<const PZX_ColorMapSchemeRefPair> colors);
    // The model's default paragraph properties converted over the fixed
    // .ppt defaults: a complete pair.
    static boost::shared_ptr<PptMasterTextStylePairImpl> CreateDefStylePair(PptFontInfoProviderBuilder& fontBuilder);
};

} // namespace PZX_Engine_Conv
} // namespace ORX
