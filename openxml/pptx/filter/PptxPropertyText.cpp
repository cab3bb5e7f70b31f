/*
 * Writes the presentation model as plain text: fills, lines, geometry, text bodies, list styles
 * and tables. Polymorphic model parts are written by small visitors, each of which leaves its
 * result in a text member that the caller reads after accept. Optional values follow two habits:
 * fixed positions show "-" for an absent value, while name=value parts are left out. Functions
 * whose names end in Lines put the indent before each line and a newline after it; the others
 * return a fragment for use inside a line. Enumerations appear as the model's numbers, so
 * renumbering one changes the text. The model is only read.
 */
#include "openxml/pptx/filter/PptxPropertyText.h"

#include "foundation/engine/Utf8.h"
#include "openxml/pptx/filter/PptxColorReader.h"
#include "openxml/pptx/model/PZX_Blip.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_LineProps.h"
#include "openxml/pptx/model/PZX_Shape.h"
#include "openxml/pptx/model/PZX_Table.h"
#include "openxml/pptx/model/PZX_TableStyle.h"
#include "openxml/pptx/model/PZX_TextBody.h"

namespace ORX {
namespace PZX_Filter {

using namespace PZX_Engine;

namespace {

// Keeps an absent value apart from a zero: unset gives "-", a set zero gives "0".
std::string OptionalText(const PZ_Utils::OptionalImpl<int32_t>& value)
{
    return value.IsSet() ? std::to_string(value.Get()) : std::string("-");
}

// The four sides keep fixed places, left, top, right, bottom, so each can be told by position.
// With only left 10 and right 0 set the text is "10/-/0/-".
std::string RectText(const PZX_RelativeRect& rect)
{
    return OptionalText(rect.l) + "/" + OptionalText(rect.t) + "/" + OptionalText(rect.r) + "/" +
           OptionalText(rect.b);
}

// The texts begin with a space because FillModelText appends them straight after what it has
// written.
struct ShadeText : PZX_ShadePropertiesConstVisitor
{
    std::string text;
    void visit(const PZX_LineShadeProperties& s) override
    {
        // The first Get opens the optional and the second takes the number out of the angle type.
        text = " lin " + (s.ang.IsSet() ? std::to_string(s.ang.Get().Get()) : std::string("-"));
        // Only a true value is written, so "scaled" missing from the text means either false or
        // not given.
        if (s.scaled.IsSet() && s.scaled.Get())
            text += " scaled";
    }
    void visit(const PZX_PathShadeProperties& s) override
    {
        text = " path " + (s.path.IsSet() ? std::to_string(int(s.path.Get())) : std::string("-"));
        if (s.fillToRect)
            text += " to " + RectText(*s.fillToRect);
    }
};

// Unlike a rectangle, tiling names its parts and leaves out those not set, so a tile with nothing
// set is just " tile". As in ShadeText, the leading space lets the caller append the text
// directly.
struct FillModeText : PZX_FillModePropertyConstVisitor
{
    std::string text;
    void visit(const PZX_TileFillModeProperty& t) override
    {
        text = " tile";
        if (t.algn.IsSet())
            text += " algn=" + std::to_string(int(t.algn.Get()));
        if (t.flip.IsSet())
            text += " flip=" + std::to_string(int(t.flip.Get()));
        if (t.sx.IsSet())
            text += " sx=" + std::to_string(t.sx.Get());
        if (t.sy.IsSet())
            text += " sy=" + std::to_string(t.sy.Get());
        // The offset sits in its own type inside the optional, hence two Gets. The cast gives
        // to_string one definite integer type to choose its overload by.
        if (t.tx.IsSet())
            text += " tx=" + std::to_string(static_cast<long long>(t.tx.Get().Get()));
        if (t.ty.IsSet())
            text += " ty=" + std::to_string(static_cast<long long>(t.ty.Get().Get()));
    }
    void visit(const PZX_StretchFillModeProperty& s) override
    {
        text = " stretch";
        if (s.fillRect)
            text += " fill " + RectText(*s.fillRect);
    }
};

// The effects present, in member order: the flags by name, the others as
// name=VALUE (a blur as rad/grow, a colour change as {FROM}>{TO} with
// useA after a slash, "-" for what is not given).
std::string EffectsText(const PZX_BaseEffectContainer& c)
{
    std::string out;
    const auto add = [&out](const std::string& part) { out += " " + part; };
    // PrvGet answers a pointer to the slot, null when the slot is not set. The flag effects need
    // no more than that test, as they have no values to print.
    const auto& e = c.effects;
    // The slot holds a pointer itself, so the value is two steps away. Slots 0 and 4 to 8 are read
    // without testing that inner pointer, so code that sets one of them must put an object in it.
    if (const auto* v = e.PrvGet<0>())
        add("alphaBiLevel=" + std::to_string((*v)->thresh));
    if (e.PrvGet<1>())
        add("alphaCeiling");
    if (e.PrvGet<2>())
        add("alphaFloor");
    if (const auto* v = e.PrvGet<4>())
        add("alphaModFix=" + ((*v)->amt.IsSet() ? std::to_string((*v)->amt.Get()) : std::string("-")));
    if (const auto* v = e.PrvGet<5>())
        add("alphaRepl=" + std::to_string((*v)->a));
    if (const auto* v = e.PrvGet<6>())
        add("biLevel=" + std::to_string((*v)->thresh));
    if (const auto* v = e.PrvGet<7>())
        add("blur=" + ((*v)->rad.IsSet() ? std::to_string((*v)->rad.Get()) : std::string("-")) + "/" +
            ((*v)->grow.IsSet() ? std::string((*v)->grow.Get() ? "1" : "0") : std::string("-")));
    // Each of the three parts can be absent on its own. With a source colour, no target and useA
    // true the part reads "clrChange={COLOUR}>{-}/1".
    if (const auto* v = e.PrvGet<8>())
        add("clrChange={" + ((*v)->clrFrom ? PptxColorModelText(*(*v)->clrFrom) : std::string("-")) + "}>{" +
            ((*v)->clrTo ? PptxColorModelText(*(*v)->clrTo) : std::string("-")) + "}/" +
            ((*v)->useA.IsSet() ? std::string((*v)->useA.Get() ? "1" : "0") : std::string("-")));
    // Here the slot holds the colour pointer directly; when it is set but empty the effect is
    // still listed, as "clrRepl={-}".
    if (const auto* v = e.PrvGet<9>())
        add("clrRepl={" + (*v ? PptxColorModelText(**v) : std::string("-")) + "}");
    if (e.PrvGet<10>())
        add("grayscl");
    if (const auto* v = e.PrvGet<12>(); v && *v)
        add("lum=" + std::to_string((*v)->bright) + "/" + std::to_string((*v)->contrast));
    // The heading is added only when something was listed, so callers can append the result
    // without a test and get no stray word for a blip without listed effects.
    return out.empty() ? out : " effects" + out;
}

std::string BlipFillText(const PZX_BlipFillProperty& f)
{
    // Three states are told apart: "-" when there is no blip object, "none" when there is one
    // without a picture index, and otherwise the index. An index of 0 is a real value and is
    // written as "0".
    std::string text = "blip ";
    if (!f.blip)
        text += "-";
    else if (f.blip->pictureIndex.IsSet())
        text += std::to_string(f.blip->pictureIndex.Get());
    else
        text += "none";
    if (f.dpi.IsSet())
        text += " dpi=" + std::to_string(f.dpi.Get());
    // True is written as 2 and false as 1, not as the 1 and 0 used for most flags here. The
    // gradient in FillModelText does the same, so change both together.
    if (f.rotWithShape.IsSet())
        text += std::string(" rot=") + (f.rotWithShape.Get() ? "2" : "1");
    if (f.srcRect)
        text += " src " + RectText(*f.srcRect);
    if (f.fillMode) {
        FillModeText mode;
        f.fillMode->accept(mode);
        text += mode.text;
    }
    // Effects belong to the blip and not to the fill, so they need the same null test as the index
    // above. They come last, after the fill mode.
    if (f.blip)
        text += EffectsText(*f.blip);
    return text;
}

// One visit runs for each accept and assigns the whole text, so a new visitor is made for each
// fill and nothing from an earlier one is left over.
struct FillModelText : PZX_FillPropertyConstVisitor
{
    std::string text;
    void visit(const PZX_NoFillProperty&) override { text = "none"; }
    // The colour is dereferenced without a test, so a solid fill must have one by the time it is
    // written. The same holds for each gradient stop below.
    void visit(const PZX_SolidFillProperty& f) override { text = "solid " + PptxColorModelText(*f.GetColorSpec()); }
    void visit(const PZX_GradientFillProperty& f) override
    {
        text = "grad";
        if (f.flip.IsSet())
            text += " flip=" + std::to_string(int(f.flip.Get()));
        if (f.rotWithShape.IsSet())
            text += std::string(" rot=") + (f.rotWithShape.Get() ? "2" : "1");
        if (f.shade) {
            ShadeText shade;
            f.shade->accept(shade);
            text += shade.text;
        }
        if (f.tileRect)
            text += " tile " + RectText(*f.tileRect);
        text += " stops";
        // Stops are written in list order and not sorted by position, so the text shows the order
        // the model holds. Each gives its position and then its colour.
        for (unsigned i = 0; i < f.gsLst.GetCount(); ++i) {
            const PZX_GradientStop& stop = f.gsLst.Get(i);
            text += " " + std::to_string(stop.pos) + " " + PptxColorModelText(*stop.GetColorSpec());
        }
    }
    // A pattern is shown by its kind alone; preset and colours do not appear, so equal texts do
    // not prove equal patterns.
    void visit(const PZX_PatternFillProperty&) override { text = "pattern"; }
    void visit(const PZX_BlipFillProperty& f) override { text = BlipFillText(f); }
    void visit(const PZX_GroupFillProperty&) override { text = "group"; }
};

// A preset dash gives its code, as in "prst 3", or "prst -" when no value is set. A custom one
// lists d/sp for each stop, as in "custom 300000/100000", and an empty list leaves just "custom".
struct DashText : PZX_LineDashPropertiesConstVisitor
{
    std::string text;
    void visit(const PZX_PresetLineDashProperties& d) override
    {
        text = "prst " + (d.val.IsSet() ? std::to_string(int(d.val.Get())) : std::string("-"));
    }
    void visit(const PZX_CustomLineDashPropertiesList& d) override
    {
        text = "custom";
        for (unsigned i = 0; i < d.stops.GetCount(); ++i)
            text += " " + std::to_string(d.stops.Get(i).d) + "/" + std::to_string(d.stops.Get(i).sp);
    }
};

struct JoinText : PZX_LineJoinPropertiesConstVisitor
{
    std::string text;
    void visit(const PZX_BevelLineJoin&) override { text = "bevel"; }
    void visit(const PZX_RoundLineJoin&) override { text = "round"; }
    void visit(const PZX_MiterLineJoin& j) override
    {
        text = "miter";
        // The limit is added only when set, so "miter" and "miter=0" are different states.
        if (j.lim.IsSet())
            text += "=" + std::to_string(j.lim.Get().Get());
    }
};

// Takes an optional of whichever enumeration is asked for, so the type, width and length of a line
// end can share it. The cast to int is needed because the number is printed, not a name.
template <class E>
std::string CodeText(const PZ_Utils::OptionalImpl<E>& value)
{
    return value.IsSet() ? std::to_string(int(value.Get())) : std::string("-");
}

// Type, width and length in fixed places: a type of code 2 without width and with length code 1
// gives "2/-/1".
std::string EndText(const PZX_LineEndProps& end)
{
    return CodeText(end.type) + "/" + CodeText(end.w) + "/" + CodeText(end.len);
}

// A formula argument is either the name of a guide or a number, and kind decides which member
// counts. The name is written without quotes, as an operand.
std::string ArgumentText(const PZ_Types::PZ_VarArgument<int>& argument)
{
    return argument.kind == PZ_Types::PZ_VarArgument<int>::kName ? ToUtf8(argument.name)
                                                                  : std::to_string(argument.value);
}

struct GeometryText : PZX_GeometryConstVisitor
{
    std::string text;
    void visit(const PZX_CustomGeometry&) override { text = "custom"; }
    void visit(const PZX_PresetGeometry& g) override
    {
        text = "prst " + std::to_string(g.prst);
        // Without an adjust list the preset number stands alone. A list that exists but has no
        // guides gives the same text.
        if (!g.avLst)
            return;
        for (unsigned i = 0; i < g.avLst->guides.GetCount(); ++i) {
            const PZX_GeometryGuide& guide = g.avLst->guides.Get(i);
            // The name can be null for an operator, and "?" then takes its place, since adding a
            // null pointer to a string is undefined.
            const char* op = PZ_Types::PZ_Formula::OperatorName(guide.fmla.op);
            text += " " + ToUtf8(guide.name) + "=" + (op ? op : "?");
            // The operator decides how many arguments are meaningful. Only those are printed, so
            // what the other places of args hold does not show up in the text.
            for (int a = 0; a < PZ_Types::PZ_Formula::ArgumentCount(guide.fmla.op); ++a)
                text += " " + ArgumentText(guide.fmla.args[a]);
        }
    }
};

std::string QuotedModelText(const zvstring& text)
{
    std::string out = "\"";
    // The loop variable must be unsigned. With a signed char the UTF-8 bytes from 0x80 up would be
    // negative, pass the test for control characters and index kHex out of range; as it is they
    // are copied unchanged.
    for (unsigned char c : ToUtf8(text)) {
        if (c == '"' || c == '\\')
            out += std::string("\\") + char(c);
        else if (c < 0x20) {
            static const char kHex[] = "0123456789abcdef";
            out += std::string("\\u00") + kHex[c >> 4] + kHex[c & 15];
        } else
            out += char(c);
    }
    return out + "\"";
}

// Only the normal autofit carries values: font scale, then line spacing reduction, as in
// "norm/90000/-" when just the scale is set.
struct AutofitText : PZX_TextAutofitChoiceConstVisitor
{
    std::string text;
    void visit(const PZX_NoAutofit&) override { text = "none"; }
    void visit(const PZX_NormAutofit& a) override
    {
        text = "norm/" + (a.fontScale.IsSet() ? std::to_string(a.fontScale.Get().Get()) : std::string("-")) + "/" +
               (a.lnSpcReduction.IsSet() ? std::to_string(a.lnSpcReduction.Get().Get()) : std::string("-"));
    }
    void visit(const PZX_SpAutofit&) override { text = "shape"; }
};

// Takes the address of a shared pointer because that is what PrvGet returns. Both the address and
// the pointer are dereferenced untested, so each caller must check them first.
std::string FontModelText(const boost::shared_ptr<PZX_TextFont>* font)
{
    return QuotedModelText((*font)->typeface) + "/" + std::to_string((*font)->charset) + "/" +
           std::to_string((*font)->pitchFamily);
}

// The members present, in member order, within braces.
std::string CharPropsText(const PZX_TextCharProps& c)
{
    std::string out;
    // The separator depends on whether anything was written before, so the first member present
    // gets no leading space, whichever one it is.
    const auto add = [&out](const char* name, const std::string& value) {
        out += std::string(out.empty() ? "" : " ") + name + "=" + value;
    };
    // A null pointer means the member is not set and writes nothing, while a set false writes "0".
    // This keeps "switched off" apart from "not given".
    const auto flag = [&](const char* name, const bool* v) {
        if (v)
            add(name, *v ? "1" : "0");
    };
    const auto& m = c.members;
    flag("b", m.PrvGet<0>());
    flag("err", m.PrvGet<1>());
    flag("i", m.PrvGet<2>());
    flag("kumimoji", m.PrvGet<3>());
    flag("smtClean", m.PrvGet<4>());
    flag("dirty", m.PrvGet<5>());
    flag("normalizeH", m.PrvGet<6>());
    flag("noProof", m.PrvGet<7>());
    if (const zvstring* v = m.PrvGet<8>())
        add("lang", QuotedModelText(*v));
    if (const auto* v = m.PrvGet<9>())
        add("sz", std::to_string(v->Get()));
    if (const int* v = m.PrvGet<10>())
        add("baseline", std::to_string(*v));
    if (const auto* v = m.PrvGet<11>())
        add("cap", std::to_string(int(*v)));
    if (const auto* v = m.PrvGet<12>())
        add("kern", std::to_string(v->Get()));
    if (const unsigned* v = m.PrvGet<13>())
        add("smtId", std::to_string(*v));
    if (const auto* v = m.PrvGet<14>())
        add("u", std::to_string(int(*v)));
    if (const zvstring* v = m.PrvGet<15>())
        add("altLang", QuotedModelText(*v));
    if (const zvstring* v = m.PrvGet<16>())
        add("bmk", QuotedModelText(*v));
    if (const auto* v = m.PrvGet<17>())
        add("strike", std::to_string(int(*v)));
    if (const auto* v = m.PrvGet<18>())
        add("spc", std::to_string(v->Get()));
    // From here to slot 25 the members are pointers, so a slot can be set and still be empty. Such
    // a slot is skipped and looks the same as one that was never set.
    if (const auto* v = m.PrvGet<19>(); v && *v)
        add("cs", FontModelText(v));
    if (const auto* v = m.PrvGet<20>(); v && *v)
        add("ea", FontModelText(v));
    if (const auto* v = m.PrvGet<21>(); v && *v)
        add("latin", FontModelText(v));
    if (const auto* v = m.PrvGet<22>(); v && *v)
        add("sym", FontModelText(v));
    if (const auto* v = m.PrvGet<23>(); v && *v)
        add("highlight", "{" + PptxColorModelText(**v) + "}");
    // PptxFillModelText, defined further down, writes nested fills. The braces mark where the
    // nested text ends, as it contains spaces itself.
    if (const auto* v = m.PrvGet<24>(); v && *v)
        add("fill", "{" + PptxFillModelText(v->get()) + "}");
    if (const auto* v = m.PrvGet<25>(); v && *v)
        add("uFill", "{" + PptxFillModelText(v->get()) + "}");
    if (const bool* v = m.PrvGet<26>())
        add("shadow", *v ? "1" : "0");
    // The braces are written even with nothing between them, so properties without members give
    // "{}" and callers can tell them from absent properties.
    return "{" + out + "}";
}

// Each kind has its own prefix up to a colon, apart from "none". An automatic number without a
// start value reads like "auto:5/-".
struct BulletText : PZX_TextBulletChoiceVisitor
{
    std::string text;
    void visit(const PZX_TextNoBullet&) override { text = "none"; }
    void visit(const PZX_TextAutonumberBullet& a) override
    {
        text = "auto:" + std::to_string(int(a.type)) + "/" +
               (a.startAt.IsSet() ? std::to_string(a.startAt.Get().Get()) : std::string("-"));
    }
    void visit(const PZX_TextCharBullet& c) override { text = "char:" + QuotedModelText(c.character); }
    void visit(const PZX_TextBlipBullet& b) override
    {
        // The blip is a direct member here and not a pointer, so there is no "-" case as in
        // BlipFillText: either an index or "none", followed by the effects.
        text = "blip:" + (b.blip.pictureIndex.IsSet() ? std::to_string(b.blip.pictureIndex.Get()) : std::string("none")) +
               EffectsText(b.blip);
    }
};

// Percentages and points share the member val, so the prefix is what tells the units apart. A kind
// other than Percent is written as points.
std::string SpacingText(const PZX_TextSpacingChoice& s)
{
    return std::string(s.GetKind() == PZX_TextSpacingChoice::Percent ? "pct:" : "pts:") + std::to_string(s.val);
}

// The members present, in member order, within braces.
std::string ParaPropsText(const PZX_TextParaProps& p)
{
    std::string out;
    const auto add = [&out](const char* name, const std::string& value) {
        out += std::string(out.empty() ? "" : " ") + name + "=" + value;
    };
    const auto flag = [&](const char* name, const bool* v) {
        if (v)
            add(name, *v ? "1" : "0");
    };
    const auto& m = p.members;
    if (const auto* v = m.PrvGet<0>())
        add("indent", std::to_string(v->Get()));
    if (const int* v = m.PrvGet<1>())
        add("defTabSz", std::to_string(*v));
    if (const auto* v = m.PrvGet<2>())
        add("marL", std::to_string(v->Get()));
    if (const auto* v = m.PrvGet<3>())
        add("fontAlgn", std::to_string(int(*v)));
    if (const auto* v = m.PrvGet<4>())
        add("algn", std::to_string(int(*v)));
    if (const auto* v = m.PrvGet<5>())
        add("marR", std::to_string(v->Get()));
    if (const auto* v = m.PrvGet<6>())
        add("lvl", std::to_string(v->Get()));
    flag("rtl", m.PrvGet<7>());
    flag("hangingPunct", m.PrvGet<8>());
    flag("latinLnBrk", m.PrvGet<9>());
    flag("eaLnBrk", m.PrvGet<10>());
    if (const auto* v = m.PrvGet<11>(); v && *v) {
        BulletText bullet;
        (*v)->accept(bullet);
        add("bu", bullet.text);
    }
    if (const auto* v = m.PrvGet<12>(); v && *v) {
        // The value is kept in a local variable because FontModelText wants the address of a
        // shared pointer. An empty one is written as "tx".
        const boost::shared_ptr<PZX_TextFont> font = (*v)->GetValue();
        add("buFont", font ? FontModelText(&font) : std::string("tx"));
    }
    if (const auto* v = m.PrvGet<13>(); v && *v) {
        const boost::shared_ptr<PZX_ColorSpec> colour = (*v)->GetValue();
        // The type is asked before the colour: the choice that follows the text gives "tx", while
        // another choice whose colour is empty gives "{}". The font above decides by the empty
        // pointer instead.
        if (dynamic_cast<const PZX_TextBulletPropFollowText<PZX_ColorSpec>*>(v->get()))
            add("buClr", "tx");
        else
            add("buClr", "{" + (colour ? PptxColorModelText(*colour) : std::string()) + "}");
    }
    if (const auto* v = m.PrvGet<14>(); v && *v) {
        // GetKind must agree with the real type of the object, as the static casts below rely on
        // it without a check of their own. The prefix keeps a percentage apart from a point size
        // with the same number.
        switch ((*v)->GetKind()) {
        case PZX_TextBulletSizeChoice::FollowText: add("buSz", "tx"); break;
        case PZX_TextBulletSizeChoice::Percentage:
            add("buSz", "pct:" + std::to_string(static_cast<const PZX_TextBulletSizePercentage&>(**v).val));
            break;
        case PZX_TextBulletSizeChoice::Points:
            add("buSz", "pts:" + std::to_string(static_cast<const PZX_TextBulletSizePoints&>(**v).val));
            break;
        }
    }
    if (const auto* v = m.PrvGet<15>(); v && *v)
        add("defRPr", CharPropsText(**v));
    if (const auto* v = m.PrvGet<16>(); v && *v)
        add("lnSpc", SpacingText(**v));
    if (const auto* v = m.PrvGet<17>(); v && *v)
        add("spcAft", SpacingText(**v));
    if (const auto* v = m.PrvGet<18>(); v && *v)
        add("spcBef", SpacingText(**v));
    // The slot holds the tab list itself, not a pointer. A list that is set but empty writes
    // "tabs=", and an unset slot writes nothing. Two tabs read like "tabs=914400/0,1828800/1",
    // position and then alignment.
    if (const auto* v = m.PrvGet<19>()) {
        std::string stops;
        for (const PZX_TextTab& tab : *v)
            stops += (stops.empty() ? "" : ",") + std::to_string(tab.pos) + "/" + std::to_string(tab.algn);
        add("tabs", stops);
    }
    return "{" + out + "}";
}

// The first word tells the kind of element: r for a run, br for a line break, fld for a field.
// Runs and breaks show their properties even when empty, as "{}".
struct ElementText : PZX_TextElemConstVisitor
{
    std::string text;
    void visit(const PZX_TextRun& r) override { text = "r " + QuotedModelText(r.text) + " " + CharPropsText(r.rPr); }
    void visit(const PZX_TextLineBreak& b) override { text = "br " + CharPropsText(b.rPr); }
    void visit(const PZX_TextField& f) override
    {
        // Type and text hold fixed places, "-" when absent. The text is quoted, so a field whose
        // text is a single hyphen still differs from one without text.
        text = "fld " + ToUtf8(f.id) + " " + (f.GetType().IsSet() ? ToUtf8(f.GetType().Get()) : std::string("-")) +
               " " + (f.GetText().IsSet() ? QuotedModelText(f.GetText().Get()) : std::string("-"));
        // A field may lack either set of properties, so these carry a label; without it the two
        // brace groups could not be told apart when only one is there.
        if (f.rPr)
            text += " rPr" + CharPropsText(*f.rPr);
        if (f.pPr)
            text += " pPr" + ParaPropsText(*f.pPr);
    }
};

std::string BodyPropsText(const PZX_TextBodyProps& b)
{
    std::string out = "body";
    const auto flag = [&out](const char* name, const PZ_Utils::OptionalImpl<bool>& v) {
        if (v.IsSet())
            out += std::string(" ") + name + "=" + (v.Get() ? "1" : "0");
    };
    const auto number = [&out](const char* name, const PZ_Utils::OptionalImpl<int32_t>& v) {
        if (v.IsSet())
            out += std::string(" ") + name + "=" + std::to_string(v.Get());
    };
    // The enumerations have different types, so each caller turns its optional into a set mark and
    // a plain int, and one lambda serves them all.
    const auto code = [&out](const char* name, int set, int value) {
        if (set)
            out += std::string(" ") + name + "=" + std::to_string(value);
    };
    // Arguments are evaluated before the lambda runs, so its own test comes too late to protect
    // Get. The condition in the call does that, and the 0 it supplies for an unset value is never
    // printed.
    code("anchor", b.anchor.IsSet(), b.anchor.IsSet() ? int(b.anchor.Get()) : 0);
    flag("anchorCtr", b.anchorCtr);
    number("bIns", b.bIns);
    flag("compatLnSpc", b.compatLnSpc);
    flag("forceAA", b.forceAA);
    flag("fromWordArt", b.fromWordArt);
    code("horzOverflow", b.horzOverflow.IsSet(), b.horzOverflow.IsSet() ? int(b.horzOverflow.Get()) : 0);
    number("lIns", b.lIns);
    number("numCol", b.numCol);
    number("rIns", b.rIns);
    number("rot", b.rot);
    flag("rtlCol", b.rtlCol);
    flag("spcFirstLastPara", b.spcFirstLastPara);
    number("tIns", b.tIns);
    flag("upright", b.upright);
    code("vert", b.vert.IsSet(), b.vert.IsSet() ? int(b.vert.Get()) : 0);
    code("vertOverflow", b.vertOverflow.IsSet(), b.vertOverflow.IsSet() ? int(b.vertOverflow.Get()) : 0);
    code("wrap", b.wrap.IsSet(), b.wrap.IsSet() ? int(b.wrap.Get()) : 0);
    // A body without an autofit choice writes nothing here, while an explicit choice of no autofit
    // writes "autofit=none".
    if (b.autofit) {
        AutofitText autofit;
        b.autofit->accept(autofit);
        out += " autofit=" + autofit.text;
    }
    return out;
}

} // namespace

// Writes one line for each level that exists. Slot 0 is labelled "def" and the others by their
// index, so with slots 0 and 2 filled there are two lines, "list def" and "list 2", each with its
// properties.
std::string PptxListStyleModelLines(const PZX_TextListStyle& style, const std::string& indent)
{
    std::string out;
    for (int level = 0; level < PZX_TextListStyle::LevelCount; ++level)
        if (style.levels[level])
            out += indent + "list " + (level ? std::to_string(level) : std::string("def")) + " " +
                   ParaPropsText(*style.levels[level]) + "\n";
    // A style without levels still gets a bare "list" line. In a text body this separates an empty
    // list style from none at all, which writes no line.
    return out.empty() ? indent + "list\n" : out;
}

// Writes the body properties first, then the list style, then each paragraph as a "p" line, its
// elements two spaces deeper, and an "end" line. Paragraphs and elements keep the order of the
// model.
std::string PptxTextBodyModelLines(const PZX_TextBody& body, const std::string& indent)
{
    std::string out = indent + BodyPropsText(body.bodyPr) + "\n";
    if (body.lstStyle)
        out += PptxListStyleModelLines(*body.lstStyle, indent);
    for (unsigned i = 0; i < body.paragraphs.GetCount(); ++i) {
        const PZX_TextPara& para = body.paragraphs.Get(i);
        // A paragraph without properties gives a bare "p", and one whose properties are all unset
        // gives "p {}".
        out += indent + "p" + (para.pPr ? " " + ParaPropsText(*para.pPr) : std::string()) + "\n";
        for (unsigned e = 0; e < para.elements.GetCount(); ++e) {
            ElementText element;
            para.elements.Get(e).accept(element);
            out += indent + "  " + element.text + "\n";
        }
        // Written for each paragraph, with or without end properties, so an empty paragraph still
        // has two lines and its end can be found.
        out += indent + "  end" + (para.endParaRPr ? " " + CharPropsText(*para.endParaRPr) : std::string()) + "\n";
    }
    return out;
}

namespace {

// A table carries its style inline or refers to one by id. A reference that leads to no style
// gives "id -", so text stays empty only when no style was visited, and PptxTableModelLines relies
// on that.
struct TableStyleText : PZX_TableStyleConstVisitor
{
    std::string text;
    void visit(const PZX_TableStyle& s) override { text = "inline " + QuotedModelText(s.name); }
    void visit(const PZX_TableStyleId& s) override { text = "id " + (s.style ? ToUtf8(s.style->id) : "-"); }
};

std::string CellPropsText(const PZX_TableCellProps& p)
{
    std::string out;
    const auto add = [&out](const std::string& part) { out += (out.empty() ? "" : " ") + part; };
    const auto& m = p.members;
    if (const auto* v = m.PrvGet<0>())
        add("marB=" + std::to_string(*v));
    if (const auto* v = m.PrvGet<1>())
        add("marL=" + std::to_string(*v));
    if (const auto* v = m.PrvGet<2>())
        add("marT=" + std::to_string(*v));
    if (const auto* v = m.PrvGet<3>())
        add("marR=" + std::to_string(*v));
    if (const auto* v = m.PrvGet<4>())
        add("vert=" + std::to_string(int(*v)));
    if (const auto* v = m.PrvGet<5>())
        add("horzOverflow=" + std::to_string(int(*v)));
    if (const auto* v = m.PrvGet<6>())
        add("anchor=" + std::to_string(int(*v)));
    if (const auto* v = m.PrvGet<7>())
        add(std::string("anchorCtr=") + (*v ? "1" : "0"));
    // The names must stay in the order of slots 8 to 13 fetched below, because the loop pairs the
    // two arrays by index. A border added to one array has to be added to the other, and to the
    // loop's limit of 6.
    static const char* const kBorders[] = {"lnB", "lnL", "lnT", "lnR", "lnBlToTr", "lnTlToBr"};
    const boost::shared_ptr<PZX_LineProps>* borders[] = {m.PrvGet<8>(),  m.PrvGet<9>(),  m.PrvGet<10>(),
                                                         m.PrvGet<11>(), m.PrvGet<12>(), m.PrvGet<13>()};
    // A border slot that is set but holds no line is kept as "lnB={-}", and an unset one is left
    // out. This differs from CharPropsText, where both are skipped.
    for (int i = 0; i < 6; ++i)
        if (borders[i])
            add(std::string(kBorders[i]) + "={" + (*borders[i] ? PptxLineModelText(**borders[i]) : "-") + "}");
    // The pointer is passed on without a test because PptxFillModelText accepts null and answers
    // "-".
    if (const auto* v = m.PrvGet<14>())
        add("fill={" + PptxFillModelText(v->get()) + "}");
    return "{" + out + "}";
}

} // namespace

std::string PptxTableModelLines(const PZX_Table& table, const std::string& indent)
{
    // Rows come before columns: three rows over four grid columns give "table 3x4".
    std::string out = indent + "table " + std::to_string(table.tr.GetCount()) + "x" +
                      std::to_string(table.gridCol.GetCount());
    if (const PZX_TableProps* p = table.tblPr.get()) {
        TableStyleText style;
        if (p->tableStyle)
            p->tableStyle->accept(style);
        // No visitor ran when the table has no style, so the text is still empty and "none" takes
        // its place.
        out += " style " + (style.text.empty() ? std::string("none") : style.text);
        // Only flags that are true are named. Their order is fixed by this array and does not
        // depend on the model.
        const std::pair<const char*, bool> flags[] = {{"firstRow", p->firstRow}, {"firstCol", p->firstCol},
                                                      {"lastRow", p->lastRow},   {"lastCol", p->lastCol},
                                                      {"bandRow", p->bandRow},   {"bandCol", p->bandCol},
                                                      {"rtl", p->rtl}};
        for (const auto& flag : flags)
            if (flag.second)
                out += std::string(" ") + flag.first;
        if (p->fill)
            out += " fill={" + PptxFillModelText(p->fill.get()) + "}";
    } else
        out += " noPr";
    out += "\n";
    for (unsigned c = 0; c < table.gridCol.GetCount(); ++c)
        out += indent + "  col " + std::to_string(static_cast<long long>(table.gridCol.Get(c).w)) + "\n";
    for (unsigned r = 0; r < table.tr.GetCount(); ++r) {
        const PZX_TableRow& row = table.tr.Get(r);
        out += indent + "  row " + std::to_string(static_cast<long long>(row.h)) + "\n";
        // Counts the cells of this row and not the grid columns, so a row that is shorter or
        // longer than the grid is written as it is.
        for (unsigned c = 0; c < row.tc.GetCount(); ++c) {
            const PZX_TableCell& cell = row.tc.Get(c);
            out += indent + "    cell " + std::to_string(r) + " " + std::to_string(c);
            // One span is enough to write the pair, the other then showing "-": a column span of 2
            // alone gives "span 2/-". Neither writes nothing.
            if (cell.gridSpan.IsSet() || cell.rowSpan.IsSet())
                out += " span " + (cell.gridSpan.IsSet() ? std::to_string(cell.gridSpan.Get()) : std::string("-")) +
                       "/" + (cell.rowSpan.IsSet() ? std::to_string(cell.rowSpan.Get()) : std::string("-"));
            if (cell.hMerge)
                out += " hMerge=" + std::to_string(int(cell.hMerge));
            if (cell.vMerge)
                out += " vMerge=" + std::to_string(int(cell.vMerge));
            if (cell.tcPr)
                out += " " + CellPropsText(*cell.tcPr);
            out += "\n";
            // The text body starts on its own lines, two spaces deeper than the cell, so the cell
            // line must be closed before it.
            if (cell.txBody)
                out += PptxTextBodyModelLines(*cell.txBody, indent + "      ");
        }
    }
    return out;
}

// The entry point for fills, also used above for characters, cells, tables and lines. It takes a
// pointer so that callers can hand over an absent fill, which gives "-".
std::string PptxFillModelText(const PZX_FillProperty* fill)
{
    if (!fill)
        return "-";
    FillModelText text;
    fill->accept(text);
    return text.text;
}

// Attributes come first, then the children, although the children have the lower slots 0 to 4. The
// slot numbers must match those that CT_LineProperties_Builder puts.
std::string PptxLineModelText(const PZX_LineProps& line)
{
    std::string out;
    const auto add = [&out](const std::string& part) { out += (out.empty() ? "" : " ") + part; };
    if (const auto* w = line.members.PrvGet<5>())
        add("w=" + std::to_string(w->Get()));
    if (const auto* cap = line.members.PrvGet<6>())
        add("cap=" + std::to_string(int(*cap)));
    if (const auto* cmpd = line.members.PrvGet<7>())
        add("cmpd=" + std::to_string(int(*cmpd)));
    if (const auto* algn = line.members.PrvGet<8>())
        add("algn=" + std::to_string(int(*algn)));
    // Two tests are needed: the builder sets slots 0 to 4 even for children that were absent,
    // leaving an empty pointer in the slot. Such a child is left out of the text.
    if (const auto* fill = line.members.PrvGet<0>())
        if (*fill)
            add("fill " + PptxFillModelText(fill->get()));
    if (const auto* dash = line.members.PrvGet<1>())
        if (*dash) {
            DashText text;
            (*dash)->accept(text);
            add("dash " + text.text);
        }
    if (const auto* join = line.members.PrvGet<2>())
        if (*join) {
            JoinText text;
            (*join)->accept(text);
            add("join " + text.text);
        }
    if (const auto* head = line.members.PrvGet<3>())
        if (*head)
            add("head " + EndText(**head));
    if (const auto* tail = line.members.PrvGet<4>())
        if (*tail)
            add("tail " + EndText(**tail));
    // A line object with nothing to show says "empty", which keeps it apart from the "-" that
    // CellPropsText writes where there is no line object.
    return out.empty() ? "empty" : out;
}

std::string PptxGeometryModelText(const PZX_GeometryBase* geometry)
{
    // Null is a normal input for a shape without geometry and gives "-", as with fills. Otherwise
    // the visitor writes the preset and its guides, or just "custom".
    if (!geometry)
        return "-";
    GeometryText text;
    geometry->accept(text);
    return text.text;
}

} // namespace PZX_Filter
} // namespace ORX
