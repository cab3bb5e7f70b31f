/*
 * Models one DrawingML colour as an object whose class tells the colour kind and whose base holds
 * the list of transforms applied to it. Code that has only a PZX_ColorSpec calls accept, and the
 * CRTP layer PZX_ColorSpecImpl casts to the concrete class so that the matching visit overload
 * runs. The same layer supplies Clone through the concrete copy constructor, which takes the
 * transforms along. Values are kept as given; the one resolution done here is the choice between a
 * system colour's recorded and fixed value.
 */
#pragma once
#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "openxml/pptx/model/PZX_Base.h"
#include "openxml/pptx/model/PZX_ColorTransform.h"
#include "openxml/pptx/model/PZ_UtilsClonable.h"

namespace ORX {
namespace PZX_Engine {

// The visitor interfaces name all six kinds in their signatures, while the kinds' accept bodies
// need the visitors complete, so the kinds are only declared at this point.
class PZX_SystemColor;
class PZX_SchemeColor;
class PZX_RgbColorHex;
class PZX_PresetColor;
class PZX_RgbColorPercentage;
class PZX_HslColor;

// Second half of the double dispatch started by accept. Each overload is pure, so adding a colour
// kind makes every direct implementer fail to compile until it handles the new kind; classes built
// on the default visitor need the new overload added there instead.
class PZX_ColorSpecVisitor
{
public:
    virtual void visit(PZX_SystemColor&) = 0;
    virtual void visit(PZX_SchemeColor&) = 0;
    virtual void visit(PZX_RgbColorHex&) = 0;
    virtual void visit(PZX_PresetColor&) = 0;
    virtual void visit(PZX_RgbColorPercentage&) = 0;
    virtual void visit(PZX_HslColor&) = 0;

protected:
    // Protected and not virtual: a visitor can't be deleted through this interface, so its owner
    // must destroy it by its concrete type, usually as a local object.
    ~PZX_ColorSpecVisitor() {}
};

// The read-only counterpart. Its accept overload is const, so it also works on a colour reached
// through a const reference.
class PZX_ColorSpecConstVisitor
{
public:
    virtual void visit(const PZX_SystemColor&) = 0;
    virtual void visit(const PZX_SchemeColor&) = 0;
    virtual void visit(const PZX_RgbColorHex&) = 0;
    virtual void visit(const PZX_PresetColor&) = 0;
    virtual void visit(const PZX_RgbColorPercentage&) = 0;
    virtual void visit(const PZX_HslColor&) = 0;

protected:
    ~PZX_ColorSpecConstVisitor() {}
};

// Visitors that do nothing, for a visitor interested in one kind.
class PZX_ColorSpecDefVisitor : public PZX_ColorSpecVisitor
{
public:
    void visit(PZX_SystemColor&) override {}
    void visit(PZX_SchemeColor&) override {}
    void visit(PZX_RgbColorHex&) override {}
    void visit(PZX_PresetColor&) override {}
    void visit(PZX_RgbColorPercentage&) override {}
    void visit(PZX_HslColor&) override {}
};

// A subclass that overrides one visit hides the other overloads by name in its own scope. Dispatch
// is unaffected, because accept calls through the interface reference, where all six are visible.
class PZX_ColorSpecDefConstVisitor : public PZX_ColorSpecConstVisitor
{
public:
    void visit(const PZX_SystemColor&) override {}
    void visit(const PZX_SchemeColor&) override {}
    void visit(const PZX_RgbColorHex&) override {}
    void visit(const PZX_PresetColor&) override {}
    void visit(const PZX_RgbColorPercentage&) override {}
    void visit(const PZX_HslColor&) override {}
};

// One DrawingML colour with its transforms, in document order. Copies clone
// the transforms.
class PZX_ColorSpec : public PZX_Base, public PZ_Utils::Clonable<PZX_ColorSpec, PZ_Utils::Void>
{
public:
    typedef PZX_ColorSpec ClonableBase;
    typedef PZX_ColorSpecVisitor Visitor;
    typedef PZX_ColorSpecConstVisitor ConstVisitor;
    // PZX_FillProperty and the other visited hierarchies use these same typedef names, so a
    // template can ask any of them for its do-nothing visitor.
    typedef PZX_ColorSpecDefVisitor DefVisitor;
    typedef PZX_ColorSpecDefConstVisitor DefConstVisitor;

    virtual void accept(PZX_ColorSpecVisitor& v) = 0;
    virtual void accept(PZX_ColorSpecConstVisitor& v) const = 0;

    // Hands out the colour's own list, not a copy: what a caller adds here changes this colour for
    // every holder of the same object.
    PZX_ColorTransformList& GetTransforms() { return m_transforms; }
    const PZX_ColorTransformList& GetTransforms() const { return m_transforms; }

private:
    PZX_ColorTransformList m_transforms;
};

// D must be the class that derives from PZX_ColorSpecImpl<D>, since the static_casts are unchecked
// and a wrong D would be undefined behaviour. The six kinds are final, so Clone's new D can't
// slice a further derived object.
template <class D>
class PZX_ColorSpecImpl : public PZX_ColorSpec
{
public:
    void accept(PZX_ColorSpecVisitor& v) override { v.visit(static_cast<D&>(*this)); }
    void accept(PZX_ColorSpecConstVisitor& v) const override { v.visit(static_cast<const D&>(*this)); }
    // D's copy constructor runs PZX_ColorSpec's, which copies m_transforms by cloning, so the new
    // colour can be edited apart from this one. Whatever out held before is deleted.
    void Clone(std::unique_ptr<PZX_ColorSpec>& out) const override { out.reset(new D(static_cast<const D&>(*this))); }
};

class PZX_SystemColor final : public PZX_ColorSpecImpl<PZX_SystemColor>
{
public:
    // The numbers are positions in this list, starting at activeCaption = 0. Names such as
    // _3dDkShadow carry an underscore because a C++ identifier can't begin with a digit.
    enum SystemColorVal {
        activeCaption, _3dDkShadow, appWorkspace, windowText, gradientActiveCaption, highlightText, inactiveCaption, _3dLight,
        infoBk, menu, window, grayText, btnText, inactiveCaptionText, captionText, btnHighlight,
        background, inactiveBorder, windowFrame, btnFace, activeBorder, infoText, scrollBar, hotLight,
        menuText, highlight, menuHighlight, gradientInactiveCaption, btnShadow, menuBar
    };
    // Must equal the number of enumerators: the values run from 0 to Count - 1, here 0 to 29.
    static const int Count = 30;
    // The value named by a schema name, -1 when there is none.
    static int FromName(const char* name);
    // The reverse of FromName. FromName returns int so that it can answer -1; test for that before
    // casting the result to the enum.
    static const char* Name(SystemColorVal val);
    // The fixed 0xRRGGBB of the value, shown when the file gives no lastClr.
    static uint32_t Rgb(SystemColorVal val);
    // What the colour shows: the lastClr the file gives (the colour the
    // system had when the file was saved, as other suites show it), else
    // the fixed colour of the value.
    uint32_t Shown() const { return hasLastClr ? lastClr : Rgb(val); }

    SystemColorVal val = activeCaption;
    // Read only while hasLastClr is true, so set both together. With lastClr = 0xFF0000 and
    // hasLastClr false, Shown still returns Rgb(val). The separate flag lets a recorded black, 0,
    // be told from no record.
    uint32_t lastClr = 0;
    bool hasLastClr = false;
};

// A reference to a theme colour rather than a colour: it has no Rgb of its own, and needs
// PZX_EngineUtils::ResolveColor with a colour map to find its slot. phClr names no slot and stands
// for the colour of a style reference.
class PZX_SchemeColor final : public PZX_ColorSpecImpl<PZX_SchemeColor>
{
public:
    enum SchemeColorVal {
        lt1, lt2, dk1, dk2, accent1, accent2, accent3, accent4, accent5, accent6, phClr, bg1, bg2, folHlink,
        hlink, tx1, tx2
    };
    // Tied to the enum above: 17 enumerators, lt1 = 0 to tx2 = 16.
    static const int Count = 17;
    static int FromName(const char* name);
    static const char* Name(SchemeColorVal val);

    SchemeColorVal val = lt1;
};

class PZX_RgbColorHex final : public PZX_ColorSpecImpl<PZX_RgbColorHex>
{
public:
    // The initial 0 is black, and the default colour of solid fills and gradient stops is a
    // PZX_RgbColorHex left as constructed, so changing this initial value changes those defaults.
    uint32_t val = 0;
};

class PZX_PresetColor final : public PZX_ColorSpecImpl<PZX_PresetColor>
{
public:
    // In the numbering the colour tables are kept in (not alphabetical).
    enum PresetColorVal {
        paleGreen, indigo, gold, dkGoldenrod, firebrick, yellow, midnightBlue, dkOliveGreen,
        ltGreen, dodgerBlue, medVioletRed, transparent, chartreuse, forestGreen, black, oldLace,
        crimson, dkSlateBlue, antiqueWhite, brown, turquoise, cornflowerBlue, cadetBlue, dimGray,
        limeGreen, dkViolet, cyan, silver, gray, goldenrod, greenYellow, orange,
        lemonChiffon, sandyBrown, aliceBlue, medOrchid, dkSeaGreen, dkGray, slateGray, burlyWood,
        saddleBrown, lavender, papayaWhip, thistle, blueViolet, dkCyan, medAquamarine, orchid,
        blue, honeydew, purple, mistyRose, ltSalmon, cornsilk, red, bisque,
        whiteSmoke, ghostWhite, khaki, wheat, teal, floralWhite, salmon, dkSalmon,
        deepPink, ltSeaGreen, gainsboro, medTurquoise, coral, indianRed, aqua, medPurple,
        azure, navajoWhite, deepSkyBlue, sienna, ltBlue, lime, dkMagenta, ltGoldenrodYellow,
        dkTurquoise, dkOrchid, fuchsia, ltSlateGray, slateBlue, dkRed, dkGreen, peru,
        medSeaGreen, ltCoral, orangeRed, mintCream, ivory, dkKhaki, hotPink, powderBlue,
        ltCyan, chocolate, aquamarine, springGreen, olive, white, ltSkyBlue, paleVioletRed,
        moccasin, ltSteelBlue, oliveDrab, lawnGreen, steelBlue, yellowGreen, ltGray, plum,
        rosyBrown, dkBlue, violet, maroon, ltYellow, navy, magenta, peachPuff,
        tan, paleTurquoise, paleGoldenrod, pink, dkSlateGray, snow, medSlateBlue, seaShell,
        medSpringGreen, beige, skyBlue, lavenderBlush, seaGreen, royalBlue, blanchedAlmond, ltPink,
        medBlue, tomato, dkOrange, linen, green
    };
    // Seventeen rows of eight and one of five: 17 * 8 + 5 = 141. Inserting or moving an enumerator
    // shifts the numbers after it and breaks the match with tables kept in this order.
    static const int Count = 141;
    static int FromName(const char* name);
    static const char* Name(PresetColorVal val);
    // 0xRRGGBB of the value (transparent is 0, its alpha 0).
    static uint32_t Rgb(PresetColorVal val);

    PresetColorVal val = white;
};

// Channels in thousandths of a percent of linear light.
class PZX_RgbColorPercentage final : public PZX_ColorSpecImpl<PZX_RgbColorPercentage>
{
public:
    int32_t r = 0, g = 0, b = 0;
};

// A default object isn't all zeros: hue starts at 21600000, while sat and lum start at 0.
class PZX_HslColor final : public PZX_ColorSpecImpl<PZX_HslColor>
{
public:
    int32_t hue = 21600000, sat = 0, lum = 0;
};

} // namespace PZX_Engine
} // namespace ORX
