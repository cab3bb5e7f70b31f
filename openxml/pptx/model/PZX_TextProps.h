#pragma once
#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "foundation/engine/zvstring.h"
#include "openxml/pptx/model/PZX_Base.h"
#include "openxml/pptx/model/PZX_Blip.h"
#include "openxml/pptx/model/PZX_ColorSpec.h"
#include "openxml/pptx/model/PZ_PrimitiveType.h"
#include "openxml/pptx/model/PZ_UtilsAnyMap.h"
#include "openxml/pptx/model/PZ_UtilsClonable.h"
#include "openxml/pptx/model/PZ_UtilsCollection.h"
#include "openxml/pptx/model/PZ_UtilsOptional.h"

namespace ORX {
namespace PZX_Engine {

class PZX_FillProperty;

// DrawingML text formatting as the model keeps it: character and paragraph
// property sets whose members are all optional (an absent member is
// inherited from the next style level), fonts, bullets, spacing and the
// elements of a paragraph. The GetDefault operations give the built-in
// values at the bottom of the style chain, each a fresh object.

// A font as written: typefaces such as "+mn-lt" are kept as they are.
class PZX_TextFont : public PZX_Base
{
public:
    uint16_t charset = 0;
    zvstring typeface;
    int32_t pitchFamily = 0;
    PZ_Utils::OptionalImpl<unsigned int> panose;
};

class PZX_TextCharProps : public PZX_Base
{
public:
    enum class OptionalMembers {
        b, err, i, kumimoji, smtClean, dirty, normalizeH, noProof, lang, sz, baseline, cap, kern, smtId, u, altLang,
        bmk, strike, spc, cs, ea, latin, sym, highlight, fill, uFill,
        // Whether the run's effect list (effectLst) casts an outer shadow;
        // absent when the run gives no effect list.
        shadow
    };
    // The model's numbering, not the schema's.
    enum TextCapsType { capsSmall, capsNone, capsAll };
    enum TextUnderlineType {
        heavy, sng, uNone, dotDotDashHeavy, dbl, dotted, dashHeavy, dottedHeavy, dash, wavyDbl, wavy, dashLongHeavy,
        words, wavyHeavy, dotDashHeavy, dashLong, dotDotDash, dotDash
    };
    enum TextStrikeType { dblStrike, sngStrike, noStrike };

    typedef PZ_Utils::AnyMapBase<OptionalMembers, PZ_Utils::Any, PZ_Utils::AnyImpl> Map;
    Map members;
    // The target of the run's click hyperlink (hlinkClick), resolved through
    // the part's relationships; empty for none. A run's own: never inherited
    // from a style level.
    zvstring hyperlink;

    static PZ_Utils::TextPoint GetDefaultSpacing();
    static PZ_Utils::TextNonNegativePoint GetDefaultKerning();
    static PZ_Utils::TextFontSize GetDefaultFontSize();
    static zvstring GetDefaultLang();
    static zvstring GetDefaultAltLang();
    static boost::shared_ptr<PZX_ColorSpec> GetDefaultHighlightColor();
    static boost::shared_ptr<PZX_TextFont> GetDefaultLatinFont();
    static boost::shared_ptr<PZX_TextFont> GetDefaultEastAsianFont();
    static boost::shared_ptr<PZX_TextFont> GetDefaultComplexScriptFont();
    static boost::shared_ptr<PZX_FillProperty> GetDefaultFillProps();
    static boost::shared_ptr<PZX_TextCharProps> GetDefaultTextCharProps();
};

// Bullets: none, auto-numbered, a character or a picture.
class PZX_TextNoBullet;
class PZX_TextAutonumberBullet;
class PZX_TextCharBullet;
class PZX_TextBlipBullet;
class PZX_TextBulletChoiceVisitor
{
public:
    virtual void visit(const PZX_TextNoBullet&) = 0;
    virtual void visit(const PZX_TextAutonumberBullet&) = 0;
    virtual void visit(const PZX_TextCharBullet&) = 0;
    virtual void visit(const PZX_TextBlipBullet&) = 0;

protected:
    ~PZX_TextBulletChoiceVisitor() {}
};

class PZX_TextBulletChoice : public PZX_Base, public PZ_Utils::Clonable<PZX_TextBulletChoice, PZ_Utils::Void>
{
public:
    virtual void accept(PZX_TextBulletChoiceVisitor& v) const = 0;
};
template <class D>
class PZX_TextBulletKind : public PZX_TextBulletChoice
{
public:
    void accept(PZX_TextBulletChoiceVisitor& v) const override { v.visit(static_cast<const D&>(*this)); }
    void Clone(std::unique_ptr<PZX_TextBulletChoice>& out) const override
    {
        out.reset(new D(static_cast<const D&>(*this)));
    }
};
class PZX_TextNoBullet final : public PZX_TextBulletKind<PZX_TextNoBullet>
{
};
class PZX_TextAutonumberBullet final : public PZX_TextBulletKind<PZX_TextAutonumberBullet>
{
public:
    // The numbering schemes in the model's numbering (not the schema's).
    enum TextAutonumberScheme {
        alphaUcParenBoth, thaiNumParenBoth, hindiNumPeriod, alphaUcPeriod, thaiNumPeriod, ea1ChsPeriod,
        arabicDbPeriod, thaiAlphaPeriod, ea1JpnKorPlain, ea1ChtPlain, romanUcParenBoth, ea1ChtPeriod,
        circleNumDbPlain, romanLcParenBoth, circleNumWdWhitePlain, alphaLcParenR, arabicDbPlain, ea1ChsPlain,
        thaiNumParenR, ea1JpnChsDbPeriod, hebrew2Minus, arabicPeriod, thaiAlphaParenBoth, arabicParenBoth,
        arabic1Minus, alphaLcParenBoth, romanLcPeriod, hindiAlphaPeriod, arabicPlain, hindiAlpha1Period,
        romanUcPeriod, arabicParenR, ea1JpnKorPeriod, romanLcParenR, alphaLcPeriod, romanUcParenR, alphaUcParenR,
        thaiAlphaParenR, hindiNumParenR, arabic2Minus, circleNumWdBlackPlain
    };
    TextAutonumberScheme type = alphaUcParenBoth;
    PZ_Utils::OptionalImpl<PZ_Utils::TextBulletStartAt> startAt;
};
class PZX_TextCharBullet final : public PZX_TextBulletKind<PZX_TextCharBullet>
{
public:
    zvstring character;
};
// A picture bullet: its blip (picture number and effects) held by value.
class PZX_TextBlipBullet final : public PZX_TextBulletKind<PZX_TextBlipBullet>
{
public:
    PZX_Blip blip;
};

// A bullet's font or colour: following the text's, or its own.
template <class T>
class PZX_TextBulletPropChoice : public PZX_Base, public PZ_Utils::Clonable<PZX_TextBulletPropChoice<T>, PZ_Utils::Void>
{
public:
    // The bullet's own value; empty when it follows the text.
    virtual boost::shared_ptr<T> GetValue() const = 0;
};
template <class T>
class PZX_TextBulletPropFollowText final : public PZX_TextBulletPropChoice<T>
{
public:
    boost::shared_ptr<T> GetValue() const override { return boost::shared_ptr<T>(); }
    void Clone(std::unique_ptr<PZX_TextBulletPropChoice<T>>& out) const override
    {
        out.reset(new PZX_TextBulletPropFollowText(*this));
    }
};
template <class T>
class PZX_TextBulletProp final : public PZX_TextBulletPropChoice<T>
{
public:
    explicit PZX_TextBulletProp(const boost::shared_ptr<T>& v) : value(v) {}
    PZX_TextBulletProp(const PZX_TextBulletProp& other)
        : PZX_TextBulletPropChoice<T>(other), value(PZ_Utils::CopyHelper::DeepVal(other.value))
    {
    }
    boost::shared_ptr<T> GetValue() const override { return value; }
    void Clone(std::unique_ptr<PZX_TextBulletPropChoice<T>>& out) const override
    {
        out.reset(new PZX_TextBulletProp(*this));
    }
    boost::shared_ptr<T> value;
};

// A bullet's size: following the text, a percentage or points.
class PZX_TextBulletSizeChoice : public PZX_Base, public PZ_Utils::Clonable<PZX_TextBulletSizeChoice, PZ_Utils::Void>
{
public:
    enum Kind { FollowText, Percentage, Points };
    virtual Kind GetKind() const = 0;
};
template <class D, PZX_TextBulletSizeChoice::Kind K>
class PZX_TextBulletSizeKind : public PZX_TextBulletSizeChoice
{
public:
    Kind GetKind() const override { return K; }
    void Clone(std::unique_ptr<PZX_TextBulletSizeChoice>& out) const override
    {
        out.reset(new D(static_cast<const D&>(*this)));
    }
};
class PZX_TextBulletSizeFollowText final
    : public PZX_TextBulletSizeKind<PZX_TextBulletSizeFollowText, PZX_TextBulletSizeChoice::FollowText>
{
};
class PZX_TextBulletSizePercentage final
    : public PZX_TextBulletSizeKind<PZX_TextBulletSizePercentage, PZX_TextBulletSizeChoice::Percentage>
{
public:
    int32_t val = 0;
};
class PZX_TextBulletSizePoints final
    : public PZX_TextBulletSizeKind<PZX_TextBulletSizePoints, PZX_TextBulletSizeChoice::Points>
{
public:
    int32_t val = 0;
};

// Line or paragraph spacing: a percentage or points (hundredths).
class PZX_TextSpacingChoice : public PZX_Base
{
public:
    enum Kind { Percent, Points };
    virtual Kind GetKind() const = 0;
    int32_t val = 0;
};
class PZX_TextSpacingPercent final : public PZX_TextSpacingChoice
{
public:
    explicit PZX_TextSpacingPercent(int32_t v = 0) { val = v; }
    Kind GetKind() const override { return Percent; }
};
class PZX_TextSpacingPoints final : public PZX_TextSpacingChoice
{
public:
    explicit PZX_TextSpacingPoints(int32_t v = 0) { val = v; }
    Kind GetKind() const override { return Points; }
};

// A tab stop of a paragraph: its place from the text's left edge (EMU) and
// its alignment in the schema's order (left, centre, right, decimal).
struct PZX_TextTab
{
    int32_t pos = 0;
    int algn = 0;
};

class PZX_TextParaProps : public PZX_Base
{
public:
    enum class OptionalMembers {
        indent, defTabSz, marL, fontAlgn, algn, marR, lvl, rtl, hangingPunct, latinLnBrk, eaLnBrk, bullet,
        bulletFont, bulletColor, bulletSize, defRPr, lnSpc, spcAft, spcBef, tabLst
    };
    // The model's numbering, not the schema's.
    enum TextFontAlignType { fontAuto, fontBase, fontB, fontT, fontCtr };
    enum TextAlignType { thaiDist, justLow, dist, ctr, just, l, r };

    typedef PZ_Utils::AnyMapBase<OptionalMembers, PZ_Utils::Any, PZ_Utils::AnyImpl> Map;
    Map members;

    static bool GetDefaultIsRightToLeft();
    static bool GetDefaultIsHangingPunctuation();
    static bool GetDefaultIsLatinLineBreak();
    static bool GetDefaultIsEastAsianLineBreak();
    static PZ_Utils::TextIndentLevel GetDefaultLevel();
    static PZ_Utils::TextIndent GetDefaultIndent();
    static PZ_Utils::TextMargin GetDefaultLeftMargin();
    static PZ_Utils::TextMargin GetDefaultRightMargin();
    static boost::shared_ptr<PZX_TextBulletChoice> GetDefaultBullet();
    static boost::shared_ptr<PZX_TextBulletPropChoice<PZX_TextFont>> GetDefaultBulletFont();
    static boost::shared_ptr<PZX_TextBulletPropChoice<PZX_ColorSpec>> GetDefaultBulletColor();
    static boost::shared_ptr<PZX_TextBulletSizeChoice> GetDefaultBulletSize();
    static boost::shared_ptr<PZX_TextSpacingChoice> GetDefaultSpaceBefore();
    static boost::shared_ptr<PZX_TextSpacingChoice> GetDefaultSpaceAfter();
    static boost::shared_ptr<PZX_TextCharProps> GetDefaultDefRunProps();
    static boost::shared_ptr<PZX_TextParaProps> GetDefaultTextParaProps();
};

// The elements of a paragraph: runs, line breaks and fields.
class PZX_TextRun;
class PZX_TextLineBreak;
class PZX_TextField;
class PZX_TextElemVisitor
{
public:
    virtual void visit(PZX_TextRun&) = 0;
    virtual void visit(PZX_TextLineBreak&) = 0;
    virtual void visit(PZX_TextField&) = 0;

protected:
    ~PZX_TextElemVisitor() {}
};
class PZX_TextElemConstVisitor
{
public:
    virtual void visit(const PZX_TextRun&) = 0;
    virtual void visit(const PZX_TextLineBreak&) = 0;
    virtual void visit(const PZX_TextField&) = 0;

protected:
    ~PZX_TextElemConstVisitor() {}
};
class PZX_TextElem : public PZX_Base
{
public:
    virtual void accept(PZX_TextElemVisitor& v) = 0;
    virtual void accept(PZX_TextElemConstVisitor& v) const = 0;
};
template <class D>
class PZX_TextElemKind : public PZX_TextElem
{
public:
    void accept(PZX_TextElemVisitor& v) override { v.visit(static_cast<D&>(*this)); }
    void accept(PZX_TextElemConstVisitor& v) const override { v.visit(static_cast<const D&>(*this)); }
};
// A run without rPr holds an empty property set, not the defaults.
class PZX_TextRun final : public PZX_TextElemKind<PZX_TextRun>
{
public:
    PZX_TextCharProps rPr;
    zvstring text;
};
class PZX_TextLineBreak final : public PZX_TextElemKind<PZX_TextLineBreak>
{
public:
    PZX_TextCharProps rPr;
};
// A field: its id as written, its type kept as text ("slidenum",
// "datetime1", ...), its optional text and its own optional properties.
class PZX_TextField final : public PZX_TextElemKind<PZX_TextField>
{
public:
    void SetType(const zvstring& type) { m_type = type; }
    void SetText(const zvstring& text) { m_text = text; }
    const PZ_Utils::OptionalImpl<zvstring>& GetType() const { return m_type; }
    const PZ_Utils::OptionalImpl<zvstring>& GetText() const { return m_text; }

    boost::shared_ptr<PZX_TextParaProps> pPr;
    boost::shared_ptr<PZX_TextCharProps> rPr;
    zvstring id;

private:
    PZ_Utils::OptionalImpl<zvstring> m_type;
    PZ_Utils::OptionalImpl<zvstring> m_text;
};
typedef PZ_Utils::StlCollectionWrapper<std::vector, PZX_TextElem> PZX_TextElemCollection;

// A list style: the default level and the nine levels, each empty when the
// style does not give it.
class PZX_TextListStyle : public PZX_Base
{
public:
    static const int LevelCount = 10;
    boost::shared_ptr<PZX_TextParaProps> levels[LevelCount];
    boost::shared_ptr<PZX_TextParaProps>& defPPr() { return levels[0]; }
    // Level 1..9.
    boost::shared_ptr<PZX_TextParaProps>& lvlpPr(int level) { return levels[level]; }
};

// A master's title, body and other text styles.
class PZX_TextStyles : public PZX_Base
{
public:
    boost::shared_ptr<PZX_TextListStyle> titleStyle;
    boost::shared_ptr<PZX_TextListStyle> bodyStyle;
    boost::shared_ptr<PZX_TextListStyle> otherStyle;
};

} // namespace PZX_Engine

namespace PZ_Utils {
#define ZV_CHAR_MEMBER(N, T)                                                                                           \
    template <>                                                                                                        \
    struct AnyMapHelper<PZX_Engine::PZX_TextCharProps::OptionalMembers, N>                                             \
    {                                                                                                                  \
        typedef T ElementType;                                                                                         \
    };
ZV_CHAR_MEMBER(0, bool)
ZV_CHAR_MEMBER(1, bool)
ZV_CHAR_MEMBER(2, bool)
ZV_CHAR_MEMBER(3, bool)
ZV_CHAR_MEMBER(4, bool)
ZV_CHAR_MEMBER(5, bool)
ZV_CHAR_MEMBER(6, bool)
ZV_CHAR_MEMBER(7, bool)
ZV_CHAR_MEMBER(8, zvstring)
ZV_CHAR_MEMBER(9, TextFontSize)
ZV_CHAR_MEMBER(10, int)
ZV_CHAR_MEMBER(11, PZX_Engine::PZX_TextCharProps::TextCapsType)
ZV_CHAR_MEMBER(12, TextNonNegativePoint)
ZV_CHAR_MEMBER(13, unsigned int)
ZV_CHAR_MEMBER(14, PZX_Engine::PZX_TextCharProps::TextUnderlineType)
ZV_CHAR_MEMBER(15, zvstring)
ZV_CHAR_MEMBER(16, zvstring)
ZV_CHAR_MEMBER(17, PZX_Engine::PZX_TextCharProps::TextStrikeType)
ZV_CHAR_MEMBER(18, TextPoint)
ZV_CHAR_MEMBER(19, boost::shared_ptr<PZX_Engine::PZX_TextFont>)
ZV_CHAR_MEMBER(20, boost::shared_ptr<PZX_Engine::PZX_TextFont>)
ZV_CHAR_MEMBER(21, boost::shared_ptr<PZX_Engine::PZX_TextFont>)
ZV_CHAR_MEMBER(22, boost::shared_ptr<PZX_Engine::PZX_TextFont>)
ZV_CHAR_MEMBER(23, boost::shared_ptr<PZX_Engine::PZX_ColorSpec>)
ZV_CHAR_MEMBER(24, boost::shared_ptr<PZX_Engine::PZX_FillProperty>)
ZV_CHAR_MEMBER(25, boost::shared_ptr<PZX_Engine::PZX_FillProperty>)
ZV_CHAR_MEMBER(26, bool)
#undef ZV_CHAR_MEMBER
#define ZV_PARA_MEMBER(N, T)                                                                                           \
    template <>                                                                                                        \
    struct AnyMapHelper<PZX_Engine::PZX_TextParaProps::OptionalMembers, N>                                             \
    {                                                                                                                  \
        typedef T ElementType;                                                                                         \
    };
ZV_PARA_MEMBER(0, TextIndent)
ZV_PARA_MEMBER(1, int)
ZV_PARA_MEMBER(2, TextMargin)
ZV_PARA_MEMBER(3, PZX_Engine::PZX_TextParaProps::TextFontAlignType)
ZV_PARA_MEMBER(4, PZX_Engine::PZX_TextParaProps::TextAlignType)
ZV_PARA_MEMBER(5, TextMargin)
ZV_PARA_MEMBER(6, TextIndentLevel)
ZV_PARA_MEMBER(7, bool)
ZV_PARA_MEMBER(8, bool)
ZV_PARA_MEMBER(9, bool)
ZV_PARA_MEMBER(10, bool)
ZV_PARA_MEMBER(11, boost::shared_ptr<PZX_Engine::PZX_TextBulletChoice>)
ZV_PARA_MEMBER(12, boost::shared_ptr<PZX_Engine::PZX_TextBulletPropChoice<PZX_Engine::PZX_TextFont>>)
ZV_PARA_MEMBER(13, boost::shared_ptr<PZX_Engine::PZX_TextBulletPropChoice<PZX_Engine::PZX_ColorSpec>>)
ZV_PARA_MEMBER(14, boost::shared_ptr<PZX_Engine::PZX_TextBulletSizeChoice>)
ZV_PARA_MEMBER(15, boost::shared_ptr<PZX_Engine::PZX_TextCharProps>)
ZV_PARA_MEMBER(16, boost::shared_ptr<PZX_Engine::PZX_TextSpacingChoice>)
ZV_PARA_MEMBER(17, boost::shared_ptr<PZX_Engine::PZX_TextSpacingChoice>)
ZV_PARA_MEMBER(18, boost::shared_ptr<PZX_Engine::PZX_TextSpacingChoice>)
ZV_PARA_MEMBER(19, std::vector<PZX_Engine::PZX_TextTab>)
#undef ZV_PARA_MEMBER
} // namespace PZ_Utils
} // namespace ORX
