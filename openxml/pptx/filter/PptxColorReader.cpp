/*
 * Parses one colour element from text into a colour object, describes that object in two notations
 * and computes the colour that results from its transforms. ReadPptxColor runs the parser, whose
 * root state hands over to the colour builder, which fills a shared pointer through a setter.
 * Visitors then write the kind and value, while PZX_ColorConverter and Transformed produce the
 * final ARGB, going through the page's colour map and theme for a scheme colour. Failures travel
 * as CsException codes, and their details stay in per-thread notes that ReadPptxColor clears.
 * DescribePptxColorFailure therefore has to run on the same thread, before another read.
 */
#include "openxml/pptx/filter/PptxColorReader.h"

#include <cstdio>
#include <memory>

#include "foundation/base/ChAutoPtr.h"
#include "foundation/engine/Utf8.h"
#include "foundation/xml/BindingTableState.h"
#include "foundation/xml/XmlBaseParser.h"
#include "openxml/drawingml/DmlStates.h"
#include "openxml/pptx/filter/PptxColorBuilders.h"
#include "openxml/pptx/model/PZX_ColorConverter.h"
#include "openxml/pptx/model/PZX_EngineUtils.h"
#include "openxml/pptx/model/PZX_Slide.h"
#include "openxml/pptx/model/PZ_ColorConverter.h"

namespace ORX {
namespace PZX_Filter {

using namespace PZX_Engine;
using namespace OfficeOpenXML;

namespace {

// The name and number behind the latest 1004, kept here because the exception is built from the
// code alone. It is thread-local so that reads on different threads do not mix their texts.
thread_local std::string lastRangeError;

const char* const kMainNamespace = "http://schemas.openxmlformats.org/drawingml/2006/main";

// Reads the document element as a colour choice (CT_Color).
class ColorRootState : public ParsingState
{
public:
    // The setter is kept as a bare pointer and must outlive the parse. ReadPptxColor declares it
    // before the parser, so it is destroyed after it.
    explicit ColorRootState(PZ_Utils::Setter<PZX_ColorSpec>* setter) : ParsingState(nullptr, nullptr), m_setter(setter) {}
    void Initialize(const XmlName&, const AttributeList&) override {}
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        // The document element is the wrapper that ReadPptxColor adds, so the colour choice is
        // read from its children and the wrapper's own name is not checked here.
        BindingTableState::changeState(new CT_Color_Builder(m_setter), *this, name, attributes,
                                       DML::DrawMain::CT_Color_State::Type);
    }
    void EndElement(const XmlName&) override {}
    void CharacterData(const ORX::zvstring&) override {}

private:
    PZ_Utils::Setter<PZX_ColorSpec>* m_setter;
};

// Pads with zeros to six digits, so 255 becomes "0000FF". A value above FFFFFF would show up to
// eight digits, which the buffer still holds.
std::string Hex6(uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06X", v);
    return text;
}

// Each visit replaces the text, so one visitor serves one colour. The transforms are not visited:
// the caller appends them afterwards.
class DescribeVisitor : public PZX_ColorSpecConstVisitor
{
public:
    std::string text;
    void visit(const PZX_SystemColor& c) override
    {
        text = std::string("sysClr ") + PZX_SystemColor::Name(c.val) + " lastClr " + Hex6(c.lastClr);
    }
    void visit(const PZX_SchemeColor& c) override { text = std::string("schemeClr ") + PZX_SchemeColor::Name(c.val); }
    void visit(const PZX_RgbColorHex& c) override { text = "srgbClr " + Hex6(c.val); }
    void visit(const PZX_PresetColor& c) override { text = std::string("prstClr ") + PZX_PresetColor::Name(c.val); }
    void visit(const PZX_RgbColorPercentage& c) override
    {
        text = "scrgbClr " + std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
    }
    void visit(const PZX_HslColor& c) override
    {
        text = "hslClr " + std::to_string(c.hue) + " " + std::to_string(c.sat) + " " + std::to_string(c.lum);
    }
};

// Indexed by the transform's type code, so the order has to follow that enumeration: 0 is alpha,
// 19 is lumMod, 27 is invGamma.
const char* const kTransformNames[28] = {"alpha", "alphaMod", "alphaOff", "red",    "redMod", "redOff",   "green",
                                         "greenMod", "greenOff", "blue", "blueMod", "blueOff", "hue",    "hueMod",
                                         "hueOff", "sat",     "satMod", "satOff", "lum",    "lumMod", "lumOff",
                                         "shade",  "tint",    "gray",   "comp",   "gamma",  "inv",    "invGamma"};

// Relies on the enumeration's order: the types before GrayCode carry a number, those from it
// onwards are printed as a bare name.
bool HasValue(int32_t type) { return type < PZ_Utils::PZ_ColorTransform::GrayCode; }

// Indexed by the engine's scheme colour, whose order differs from the theme slots in
// PptxColorTextOnPage: index 10 is phClr here but hlink there. The two tables cannot replace each
// other.
const char* const kSchemeSlotNames[17] = {"lt1",     "lt2",     "dk1",   "dk2",      "accent1", "accent2",
                                          "accent3", "accent4", "accent5", "accent6", "phClr",   "bg1",
                                          "bg2",     "folHlink", "hlink", "tx1",      "tx2"};

} // namespace

// Returns the exception instead of throwing it, so the call site shows the throw. For "lumMod" and
// -5 the note is "lumMod -5", which DescribePptxColorFailure later shows as "lumMod -5 out of
// range (1004)".
CsException ColorRangeError(const char* what, long long value)
{
    lastRangeError = std::string(what) + " " + std::to_string(value);
    return CsException(1004);
}

boost::shared_ptr<PZX_ColorSpec> ReadPptxColor(const char* data, std::size_t size, int32_t* errorLine)
{
    // Set at the start so that a failure outside the parse, such as text without a colour, reports
    // 0 for an unknown line.
    if (errorLine)
        *errorLine = 0;
    // Both notes are cleared before anything can throw. Otherwise a failure of this read could be
    // described with the value of an earlier one.
    lastRangeError.clear();
    LastRefusedBindingValue().set = false;
    std::string text(data, size);
    // An XML declaration can only stand at the very start: it is dropped
    // before the text goes inside the element that declares the prefix.
    if (text.compare(0, 5, "<?xml") == 0) {
        // The erase goes two characters past the start of the closing mark, to take the mark
        // itself away. A declaration that never closes removes the whole text, and just the empty
        // wrapper is parsed.
        std::size_t end = text.find("?>");
        text.erase(0, end == std::string::npos ? text.size() : end + 2);
    }
    // The wrapper adds no line break, so line numbers reported by the parser still match the
    // caller's text when the declaration fits on one line.
    text = std::string("<a:clr xmlns:a=\"") + kMainNamespace + "\">" + text + "</a:clr>";

    boost::shared_ptr<PZX_ColorSpec> color;
    PZ_Utils::SimpleSetterImpl<PZX_ColorSpec> setter(color);
    // Held by the auto pointer until openSource takes it, so that a throw while the parser is
    // being built does not leak it.
    ChAutoPtr<XmlByteSource> source(new XmlMemorySource(text.data(), text.size()));
    XmlBaseParser parser(new ColorRootState(&setter));
    parser.openSource(source.releaseValue());
    try {
        parser.Parse();
    } catch (...) {
        // The line has to be fetched here, while the parser still exists. The bare rethrow keeps
        // the original exception and its code.
        if (errorLine)
            *errorLine = parser.ErrorLine();
        throw;
    }
    // A parse can end well without the setter ever being called, for instance when the wrapper is
    // empty, so success alone does not prove that there is a colour.
    if (!color)
        throw CsException(23558);
    return color;
}

std::string DescribePptxColor(const PZX_ColorSpec& color)
{
    DescribeVisitor visitor;
    // accept picks the visit of the concrete colour class, which sets the text that the loop below
    // extends. The transforms follow in stored order, because that is the order in which they are
    // read.
    color.accept(visitor);
    const PZX_ColorTransformCollection& list = color.GetTransforms().GetList();
    for (unsigned i = 0; i < list.GetCount(); ++i) {
        PZ_Utils::PZ_ColorTransform t = list.Get(i).GetTransform();
        visitor.text += std::string(" ") + kTransformNames[t.type];
        if (HasValue(t.type))
            visitor.text += " " + std::to_string(t.value);
    }
    return visitor.text;
}

namespace {

// Works like DescribeVisitor but with the shorter kind words of the model listings and no
// "lastClr" label. A change to one format does not reach the other.
class ModelTextVisitor : public PZX_ColorSpecConstVisitor
{
public:
    std::string text;
    void visit(const PZX_SystemColor& c) override
    {
        text = std::string("sys ") + PZX_SystemColor::Name(c.val) + " " + Hex6(c.lastClr);
    }
    void visit(const PZX_SchemeColor& c) override { text = std::string("scheme ") + PZX_SchemeColor::Name(c.val); }
    void visit(const PZX_RgbColorHex& c) override { text = "srgb " + Hex6(c.val); }
    void visit(const PZX_PresetColor& c) override { text = std::string("prst ") + PZX_PresetColor::Name(c.val); }
    void visit(const PZX_RgbColorPercentage& c) override
    {
        text = "scrgb " + std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
    }
    void visit(const PZX_HslColor& c) override
    {
        text = "hsl " + std::to_string(c.hue) + " " + std::to_string(c.sat) + " " + std::to_string(c.lum);
    }
};

} // namespace

std::string PptxColorModelText(const PZX_ColorSpec& color)
{
    ModelTextVisitor visitor;
    color.accept(visitor);
    const PZX_ColorTransformCollection& list = color.GetTransforms().GetList();
    for (unsigned i = 0; i < list.GetCount(); ++i) {
        PZ_Utils::PZ_ColorTransform t = list.Get(i).GetTransform();
        // The unsigned cast turns a negative type into a large number, so one comparison covers
        // both ends of the table and an unknown type prints "?".
        visitor.text += std::string(" ") + (unsigned(t.type) < 28 ? kTransformNames[t.type] : "?");
        if (HasValue(t.type))
            visitor.text += "=" + std::to_string(t.value);
    }
    return visitor.text;
}

namespace {

// The colour after the transforms; a transform out of range names itself.
ZV_Color Transformed(const ZV_Color& color, const PZ_Utils::PZ_ColorTransformList& list)
{
    // Receives from Transform the position of the entry it failed on, which is what lets the
    // handler name that transform.
    uint32_t failed = 0;
    try {
        return PZ_Utils::PZ_ColorConverter::Transform(color, list, &failed);
    } catch (const CsException& e) {
        // The error is renamed just when the position lies in the list and the type in the name
        // table. If entry 1 holds shade with -1 and fails, the note reads "shade -1". Anything
        // else is passed on unchanged.
        if (e.m_code == 1004 && failed < list.GetCount() && unsigned(list[failed].type) < 28)
            throw ColorRangeError(kTransformNames[list[failed].type], list[failed].value);
        throw;
    }
}

// Alpha comes first: alpha 255, red 79, green 129 and blue 189 give "#FF4F81BD".
std::string Hex(const ZV_Color& c)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X%02X", c.alpha, c.red, c.green, c.blue);
    return hex;
}

} // namespace

std::string PptxColorText(const char* data, std::size_t size, int32_t* errorLine)
{
    boost::shared_ptr<PZX_ColorSpec> color = ReadPptxColor(data, size, errorLine);
    std::string out = DescribePptxColor(*color) + "\n";
    PZ_Utils::PZ_ColorSchemable engine = PZX_ColorConverter::Convert(*color);
    // A colour that is still a scheme colour after conversion has no RGB value without a theme, so
    // its slot is printed and the transforms are not applied. Slot 4 gives "scheme accent1 4 needs
    // a theme".
    if (engine.GetKind() == PZ_Utils::PZ_ColorSchemable::SchemeColor)
        return out + "scheme " + kSchemeSlotNames[engine.GetSchemeColor()] + " " +
               std::to_string(int(engine.GetSchemeColor())) + " needs a theme\n";
    return out + Hex(Transformed(engine.GetColor(), engine.GetTransforms())) + "\n";
}

std::string PptxColorTextOnPage(const char* data, std::size_t size, const PZX_CommonSlide& page, int32_t* errorLine)
{
    boost::shared_ptr<PZX_ColorSpec> color = ReadPptxColor(data, size, errorLine);
    const PZX_SchemeColor* scheme = dynamic_cast<const PZX_SchemeColor*>(color.get());
    // Other kinds do not depend on the page. The text is read a second time by PptxColorText, so
    // the output equals that of the call without a page.
    if (!scheme)
        return PptxColorText(data, size, errorLine);
    const std::pair<const PZX_ColorMap*, const PZX_ColorScheme*> found = PZX_EngineUtils::GetSlideColorData(page);
    if (!found.first || !found.second)
        throw CsException(1003);
    // The colour map turns a name used on the page, such as tx1, into one of the theme's own
    // slots.
    const PZX_ColorScheme::ColorSchemeIndex slot = PZX_EngineUtils::ResolveColor(scheme->val, *found.first);
    const boost::shared_ptr<PZX_ColorSpec>& themeColor = found.second->colors.at(slot);
    // Resolution takes a single step: a theme slot that is empty or itself holds a scheme colour
    // ends here, so the conversion below gets a colour with a value of its own.
    if (!themeColor || dynamic_cast<const PZX_SchemeColor*>(themeColor.get()))
        throw CsException(1003);
    const PZ_Utils::PZ_ColorSchemable base = PZX_ColorConverter::Convert(*themeColor);
    const ZV_Color inTheme = Transformed(base.GetColor(), base.GetTransforms());
    // The theme colour's own transforms have already been applied in inTheme; those of the
    // reference come second. Just the transforms are taken from the converted reference, since its
    // colour is the one from the theme.
    const ZV_Color shown = Transformed(inTheme, PZX_ColorConverter::Convert(*color).GetTransforms());
    // In the order of ColorSchemeIndex, which indexes it below.
    static const char* const kSlots[PZX_ColorScheme::Count] = {"lt1",     "lt2",     "dk1",     "dk2",
                                                               "accent1", "accent2", "accent3", "accent4",
                                                               "accent5", "accent6", "hlink",   "folHlink"};
    return DescribePptxColor(*color) + "\nslot " + kSlots[slot] + " theme " +
           DescribePptxColor(*themeColor) + " " + Hex(inTheme) + "\n" + Hex(shown) + "\n";
}

// Follows the same steps as PptxColorTextOnPage, but starts from a colour already read and returns
// the value instead of text. The two must stay in step, or the printed colour would differ from
// the one shown.
ZV_Color PptxColorOnPage(const PZX_ColorSpec& color, const PZX_CommonSlide& page)
{
    // Converted before the kind is known because both paths need its transforms.
    const PZ_Utils::PZ_ColorSchemable engine = PZX_ColorConverter::Convert(color);
    const PZX_SchemeColor* scheme = dynamic_cast<const PZX_SchemeColor*>(&color);
    if (!scheme)
        return Transformed(engine.GetColor(), engine.GetTransforms());
    const std::pair<const PZX_ColorMap*, const PZX_ColorScheme*> found = PZX_EngineUtils::GetSlideColorData(page);
    if (!found.first || !found.second)
        throw CsException(1003);
    const PZX_ColorScheme::ColorSchemeIndex slot = PZX_EngineUtils::ResolveColor(scheme->val, *found.first);
    const boost::shared_ptr<PZX_ColorSpec>& themeColor = found.second->colors.at(slot);
    if (!themeColor || dynamic_cast<const PZX_SchemeColor*>(themeColor.get()))
        throw CsException(1003);
    const PZ_Utils::PZ_ColorSchemable base = PZX_ColorConverter::Convert(*themeColor);
    // The inner call applies the theme colour's transforms, the outer one those of the reference;
    // swapping them can change the result.
    return Transformed(Transformed(base.GetColor(), base.GetTransforms()), engine.GetTransforms());
}

std::string DescribePptxColorFailure(const CsException& e, int32_t errorLine)
{
    switch (e.m_code) {
    // The fallback word serves a 1004 that was thrown without going through ColorRangeError and so
    // left no note.
    case 1004:
        return (lastRangeError.empty() ? std::string("value") : lastRangeError) + " out of range (1004)";
    case 23558: return "no colour (23558)";
    case 23559: return "more than one colour (23559)";
    case -1: return "a name the model does not know (-1)";
    case -4: return "too many colour transforms (-4)";
    // Code 1 stands for both a refused value and malformed XML, so it leaves the switch to be told
    // apart below. Codes without a case, such as 1003 for a page without a colour map, end as
    // "cannot be read (1003)".
    case 1: break;
    default: return "cannot be read (" + std::to_string(e.m_code) + ")";
    }
    const RefusedBindingValue& refused = LastRefusedBindingValue();
    // Tested before the line number because it names the exact value, even when a line is known
    // too.
    if (refused.set)
        return "bad value '" + ORX::ToUtf8(refused.text) + "'";
    if (errorLine > 0)
        return "malformed XML at line " + std::to_string(errorLine);
    return "malformed XML";
}

} // namespace PZX_Filter
} // namespace ORX
