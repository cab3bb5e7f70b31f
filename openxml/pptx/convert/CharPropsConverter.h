#pragma once
// Character formatting of converted .pptx text in .ppt terms: a provider
// whose every value is optional, so that the presentation defaults, master
// styles, list styles and runs can be merged before anything is written,
// and the conversions that fill and finish it.
#include <cstdint>
#include <memory>

#include <boost/shared_ptr.hpp>

#include "openxml/pptx/convert/PptFontInfoProvider.h"
#include "openxml/pptx/model/PZX_Base.h"
#include "openxml/pptx/model/PZ_PrimitiveType.h"
#include "openxml/pptx/model/PZ_UtilsOptional.h"

class PptCharProperty;

namespace ORX {
namespace PZX_Engine {
class PZX_TextCharProps;
class PZX_TextAutofitChoice;
class PZX_FontCollection;
}
namespace PZX_Engine_Conv {

class PptColorWrapper;
struct PZX_ColorMapSchemeRefPair;

class PptCharPropsProvider : public PZX_Base
{
public:
    virtual std::unique_ptr<PptCharProperty> CreatePptCharProps() const = 0;
};

class PptCharPropsProviderImpl : public PptCharPropsProvider
{
public:
    PptCharPropsProviderImpl();
    PptCharPropsProviderImpl(const PptCharPropsProviderImpl& other);
    PptCharPropsProviderImpl& operator=(const PptCharPropsProviderImpl& other);
    ~PptCharPropsProviderImpl() override;

    // Writes every set value into the record; unset ones leave it alone.
    void FillPptCharProps(PptCharProperty& props) const;
    std::unique_ptr<PptCharProperty> CreatePptCharProps() const override;
    // With override the other's set values win; without, they only fill
    // the values this one lacks. The colour is taken whole, as a copy.
    void Merge(const PptCharPropsProviderImpl& other, bool override);
    // A shape style's font reference: its fonts and colour.
    void Merge(const PptFontStyleRef& ref, bool override);

    PZ_Utils::OptionalImpl<bool> bold, italic, underline, shadow, strike, condensed, emboss, resetNumbering,
        enablingNumbering1, enablingNumbering2;
    // cap="all" (true) or another capitalisation (false).
    PZ_Utils::OptionalImpl<bool> allCaps;
    // A heavy kind of underline (true) or another kind (false).
    PZ_Utils::OptionalImpl<bool> heavyUnderline;
    PZ_Utils::OptionalImpl<short> symbolTypeface;
    // Whole points.
    PZ_Utils::OptionalImpl<short> size;
    // Per cent of the font size, raised when positive.
    PZ_Utils::OptionalImpl<short> position;
    PptFonts fonts;
    // Empty: no colour of its own.
    boost::shared_ptr<PptColorWrapper> color;
    // The underline's own colour (uFill); empty: the text's.
    boost::shared_ptr<PptColorWrapper> underlineColor;
    // The autofit font scale has been applied to the size.
    bool scaled = false;
};

class CharPropsConverterUtils
{
public:
    typedef PZ_Utils::PZ_PrimitiveType<unsigned int, 1000, 100000> TextScale;

    // Fills the provider from the model's properties. Absent values keep the
    // provider's earlier ones, except the three font indices, which are
    // always replaced.
    static void Convert(const PZX_Engine::PZX_TextCharProps& props, PptFontInfoProviderBuilder& fontBuilder,
                        PptCharPropsProviderImpl& provider);
    // latin gives the typeface and ANSI indices, ea (else cs) the East Asian
    // one; the symbol font is not used.
    static void ConvertFonts(PptFonts& fonts, PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextFont> latin,
                             PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextFont> ea,
                             PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextFont> cs,
                             PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextFont> sym,
                             PptFontInfoProviderBuilder& fontBuilder);
    static void ConvertFontCollection(PptFonts& fonts, const PZX_Engine::PZX_FontCollection& collection,
                                      PptFontInfoProviderBuilder& fontBuilder);
    // size (hundredths of a point) x scale (thousandths of a per cent) /
    // 10,000,000: whole points.
    static unsigned int ConvertFontSize(PZ_Utils::TextFontSize size, TextScale scale);
    // The font scale of a normal autofit that gives one, else 100 %.
    static TextScale GetTextScale(PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextAutofitChoice> autofit);
    // Completes the target from what it inherits, resolves its colour and
    // applies the autofit font scale once (a size scaled below one point
    // becomes one point). A size outside 1..4000 points throws 1004.
    static void Postprocess(PptCharPropsProviderImpl& target, const PptCharPropsProviderImpl& inherited,
                            PZ_Utils::OptionalConst<const PZX_ColorMapSchemeRefPair> colors,
                            PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextAutofitChoice> autofit);
    // The ten flags false, size 12, position 0, symbol typeface 0.
    static boost::shared_ptr<PptCharPropsProviderImpl> CreateDefPptCharProps();
};

} // namespace PZX_Engine_Conv
} // namespace ORX
