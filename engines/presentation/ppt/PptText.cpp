/*
 * Turns the text of a presentation into a line-based listing. Both file entries load a model, one
 * through the reader directly and one through a filter with the post-construction pass, and then
 * share the same walk: slides in order, each child of a slide, and the members of groups and
 * tables by recursion. A shape with styled text gets its line first, then its runs and its formats
 * if the options ask for them; the masters' styles come last. Everything is appended to the
 * caller's string, so what was written before an exception stays there.
 */
#include "engines/presentation/ppt/PptText.h"

#include <memory>
#include <vector>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/ContainingObject.h"
#include "engines/presentation/objects/PlainRichTextSink.h"
#include "engines/presentation/objects/TextCapabilities.h"
#include "engines/presentation/ppt/PZ_PptFileReader.h"
#include "engines/presentation/ppt/PptNoProgress.h"
#include "engines/presentation/ppt/PptRender.h"
#include "engines/presentation/model/Prezmo_DOM.h"
#include "engines/presentation/renderer/PptTextStyleResolver.h"
#include "engines/presentation/text/SelectionFormat.h"
#include "engines/presentation/text/ZV_PPT_RichText.h"
#include "formats/powerpoint/PptCharProperty.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptParaProperty.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/ProgressDivisor.h"
#include "foundation/engine/Utf8.h"

namespace ORX {
namespace PptFilter {

using namespace PZEngine;

namespace {

const TTextMode kEditorMode = static_cast<TTextMode>(0);

// One code unit or surrogate pair of the text at i, escaped where the
// listing asks; i moves past what was written.
void appendUnit(std::string& out, const unsigned short* units, uint32_t count, uint32_t& i)
{
    const unsigned short c = units[i];
    switch (c)
    {
    case '\r': out += "\\r"; ++i; return;
    case 0x0B: out += "\\v"; ++i; return;
    case '\t': out += "\\t"; ++i; return;
    case '\\': out += "\\\\"; ++i; return;
    default: break;
    }
    // Both halves must be present within the count before they are written as one character: D83D
    // DE00 becomes a single four-byte UTF-8 sequence and i moves by 2.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
    {
        AppendUtf8(out, units + i, 2);
        i += 2;
        return;
    }
    // A lone surrogate has no valid UTF-8 form, so its number is written instead. The escape is
    // six characters and a terminator, which fits the buffer of 8.
    if (c >= 0xD800 && c <= 0xDFFF)
    {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04X", c);
        out += escape;
    }
    else
        AppendUtf8(out, units + i, 1);
    ++i;
}

// Writes the text, then its links. Breaks, tabs and backslashes are escaped in both, so they
// cannot split the shape's line or be taken for a column separator.
void appendText(std::string& out, const PlainRichTextSink& text)
{
    const CsString& s = text.text();
    const std::vector<int>& fields = text.slideNumberFields();
    for (uint32_t i = 0; i < s.m_ulCount;)
    {
        bool field = false;
        // The field positions are not assumed to be sorted, so each is compared with i; a negative
        // one matches nothing.
        for (int position : fields)
            field = field || (position >= 0 && static_cast<uint32_t>(position) == i);
        if (field)
        {
            // The marker stands for exactly one code unit, so the positions of the links still
            // count units of the original text, not characters of the listing.
            out += "{#}";
            ++i;
            continue;
        }
        appendUnit(out, s.m_pBuffer, s.m_ulCount, i);
    }
    for (const UrlInfoT& link : text.links())
    {
        out += " {link " + std::to_string(link.m_id) + " " + std::to_string(link.m_begin) + "-" +
               std::to_string(link.m_end) + " ";
        // Goes through the same escaping as the text, with its own index, since a link's address
        // is also stored as UTF-16 units.
        for (uint32_t i = 0; i < link.m_text.m_ulCount;)
            appendUnit(out, link.m_text.m_pBuffer, link.m_text.m_ulCount, i);
        out += "}";
    }
}

// An index within the scheme's range wins over the stored RGB value; with any other index,
// negative ones included, the RGB value is printed.
std::string colourOf(const PptColor& colour)
{
    if (colour.m_index >= 0 && colour.m_index < PptColor::SchemeCount)
        return "scheme " + std::to_string(colour.m_index);
    char rgb[8];
    // The masks keep each part to two hex digits, so the result is 7 characters and a terminator
    // and always fits the buffer.
    std::snprintf(rgb, sizeof rgb, "#%02X%02X%02X", colour.m_colour.red & 0xFF, colour.m_colour.green & 0xFF,
                  colour.m_colour.blue & 0xFF);
    return rgb;
}

// Prints the values that the runs themselves define, with nothing inherited filled in. The masks
// decide whether a value appears, not the value itself: an alignment defined as 0 prints
// "align=0", an undefined one prints nothing.
void listRuns(const ZV_PPT_RichText& text, std::string& out)
{
    for (uint32_t i = 0; i < text.GetParaRunCount(); ++i)
    {
        const PptParaRun& run = *text.GetParaRunByInd(i);
        const PptParaProperty& p = run.m_properties;
        out += "\tp " + std::to_string(run.m_length) + " " + std::to_string(run.m_level);
        // With several bits given, one set bit is enough to print the value.
        const auto value = [&](uint32_t bits, const char* name, int v) {
            if (p.m_mask & bits)
                out += std::string(" ") + name + "=" + std::to_string(v);
        };
        // The four bullet bits share one flags field, so it is printed once, as a whole, if at
        // least one of them is defined.
        value(PptParaProperty::HasBullet | PptParaProperty::BulletHasFont | PptParaProperty::BulletHasColour |
                  PptParaProperty::BulletHasSize,
              "bullet", p.m_bulletFlags);
        value(PptParaProperty::BulletCharDefined, "bulletchar", p.m_bulletChar);
        value(PptParaProperty::BulletFontDefined, "bulletfont", p.m_bulletFont);
        value(PptParaProperty::BulletSizeDefined, "bulletsize", p.m_bulletSize);
        if (p.m_mask & PptParaProperty::BulletColourDefined)
            out += " bulletcolour=" + colourOf(p.m_bulletColour);
        value(PptParaProperty::LeftMarginDefined, "margin", p.m_leftMargin);
        value(PptParaProperty::IndentDefined, "indent", p.m_indent);
        value(PptParaProperty::AlignmentDefined, "align", p.m_alignment);
        value(PptParaProperty::LineSpacingDefined, "spacing", p.m_lineSpacing);
        value(PptParaProperty::SpaceBeforeDefined, "before", p.m_spaceBefore);
        value(PptParaProperty::SpaceAfterDefined, "after", p.m_spaceAfter);
        value(PptParaProperty::DefaultTabDefined, "tab", p.m_defaultTab);
        value(PptParaProperty::FontAlignmentDefined, "fontalign", p.m_fontAlignment);
        // Three mask bits share the combined wrap flags in the same way.
        value(PptParaProperty::CharWrapDefined | PptParaProperty::WordWrapDefined | PptParaProperty::OverflowDefined,
              "wrap", p.getWrapFlags());
        // Only the number of tab stops is listed, not their positions.
        value(PptParaProperty::TabStopsDefined, "tabs", static_cast<int>(p.getTabCount()));
        value(PptParaProperty::TextDirectionDefined, "direction", p.m_textDirection);
        out += "\n";
    }
    for (uint32_t i = 0; i < text.GetCharRunCount(); ++i)
    {
        const PptCharRun& run = *text.GetCharRunByInd(i);
        const PptCharProperty& c = run.m_properties;
        out += "\tc " + std::to_string(run.m_length);
        const char* names[] = {"bold", "italic", "underline"};
        const uint16_t bits[] = {PptCharProperty::Bold, PptCharProperty::Italic, PptCharProperty::Underline};
        // The style mask tells whether the run sets the style, the style bits tell to what: mask
        // set and bit clear prints "bold=0", mask clear prints nothing. The names and bits arrays
        // must stay in the same order.
        for (int b = 0; b < 3; ++b)
            if (c.m_styleMask & bits[b])
                out += std::string(" ") + names[b] + "=" + ((c.m_style & bits[b]) ? "1" : "0");
        if (c.m_attributeMask & PptCharProperty::SizeDefined)
            out += " size=" + std::to_string(c.m_size);
        if (c.m_attributeMask & PptCharProperty::FontDefined)
            out += " font=" + std::to_string(c.m_font);
        if (c.m_attributeMask & PptCharProperty::ColourDefined)
            out += " colour=" + colourOf(c.m_colour);
        if (c.m_attributeMask & PptCharProperty::PositionDefined)
            out += " position=" + std::to_string(c.m_position);
        out += "\n";
    }
}

// One value of a collection: "-" for nothing, "*" for mixed.
template <class T, class Show>
std::string shown(const Core::FormatValues<T>& values, Show show)
{
    // The mixed case is tested first, and the value is fetched only after both the collection and
    // the value inside it are known to hold something. The show function therefore never meets a
    // missing value.
    if (values.isAmbiguous())
        return "*";
    if (values.isEmpty() || !values.value().hasValue())
        return "-";
    return show(*values.value().get());
}

// A colour as "#RRGGBB", or "sN#RRGGBB" for scheme colour N and what the
// text's scheme gives for it.
std::string colourText(const EshColor& colour, const ZV_PPT_RichText& text)
{
    char rgb[8];
    // A scheme colour is looked up through this text, so the same index can print different RGB
    // values for texts with different schemes. Index 2 resolving to red prints "s2#FF0000".
    if (colour.getKind() == EshColorType_schemeIndex)
    {
        const CsColour c = text.GetSchemableColor(colour.getSchemeIndex());
        std::snprintf(rgb, sizeof rgb, "#%02X%02X%02X", c.red & 0xFF, c.green & 0xFF, c.blue & 0xFF);
        return "s" + std::to_string(colour.getSchemeIndex()) + rgb;
    }
    // Kinds other than scheme and RGB have no fixed value to show here.
    if (colour.getKind() != EshColorType_rgb)
        return "?";
    std::snprintf(rgb, sizeof rgb, "#%02X%02X%02X", colour.getRed(), colour.getGreen(), colour.getBlue());
    return rgb;
}

// The twelve values formatting controls get at each position of the text,
// flattened against the master's level-0 style of its text type.
void listFormats(ZV_PPT_RichText& text, PZ_Slide& slide, PZ_Presentation& presentation, std::string& out)
{
    const std::vector<CsColour> colours;
    // The text type is asked for only when the text has a slide; otherwise an empty value is
    // passed on.
    const ObjectOrNothing<PptTextType> type =
        text.GetSlide() ? ObjectOrNothing<PptTextType>(text.GetTextType()) : ObjectOrNothing<PptTextType>();
    const auto number = [](auto v) { return std::to_string(static_cast<int64_t>(v)); };
    // Some values come as unsigned though they can be negative; the cast brings the sign back, so
    // 0xFFFFFFFF prints as -1 and not as 4294967295.
    const auto signedNumber = [](unsigned int v) { return std::to_string(static_cast<int32_t>(v)); };
    const auto flag = [](bool v) { return std::string(v ? "1" : "0"); };
    const auto colour = [&](const EshColor& c) { return colourText(c, text); };
    for (uint32_t pos = 0; pos < text.GetLength(); ++pos)
    {
        // A new collection for each position. Reusing one would mix the values of neighbouring
        // positions, and each query covers a length of 1 for the same reason.
        Core::RetrievedFontFormat f;
        text.getFontFormat(f, pos, 1, colours, false, type, slide, presentation);
        out += "\tf " + std::to_string(pos) + " b=" + shown(f.bold, flag) + " i=" + shown(f.italic, flag) +
               " u=" + shown(f.underline, flag) + " base=" + shown(f.baselineOffset, signedNumber) +
               " font=" + shown(f.fontIndex, signedNumber) + " size=" + shown(f.fontSize, signedNumber) +
               " colour=" + shown(f.colour, colour) + " align=" + shown(f.alignment, number) +
               " spacing=" + shown(f.lineSpacing, number) + " before=" + shown(f.spaceBefore, signedNumber) +
               " after=" + shown(f.spaceAfter, signedNumber) + " bullet=" + shown(f.bulletColour, colour) + "\n";
    }
}

// Lists one object, then descends into it if it is a container. The slide and its number stay the
// same throughout the recursion, while the path grows by one index per step: member 2 of the group
// at index 3 is listed as "3/2". An object without styled text writes no line itself, but its
// members are still visited.
void listShape(PZ_Object& object, const std::string& path, PZ_Slide& slide, uint32_t number,
               PZ_Presentation& presentation, const PptTextOptions& options, std::string& out)
{
    if (const StyledTextable* text = StyledTextable::queryForCapability(static_cast<const PZ_Object&>(object)))
    {
        PlainRichTextSink rich;
        text->GetText(rich, slide, presentation, kEditorMode);
        // The plain reading and the probe run too, so that every way of
        // reading a text meets the file's records.
        CsString plain;
        text->GetText(plain, slide, presentation, kEditorMode);
        text->IsTextEmpty(slide, presentation, kEditorMode);
        // The type is printed as a number, and the tab after it ends the fixed columns; all that
        // follows on this line is text and links.
        out += std::to_string(number) + "\t" + path + "\t" +
               std::to_string(static_cast<int>(text->GetTextType(slide, presentation))) + "\t";
        appendText(out, rich);
        out += "\n";
        if (options.runs || options.format)
        {
            // The editable text is built only when an option needs it, and is freed before the
            // members are visited. Runs come before formats when both are asked for.
            std::unique_ptr<ZV_PPT_RichText> editable(ZV_PPT_RichText::GetRichText(presentation, slide, object));
            if (options.runs)
                listRuns(*editable, out);
            if (options.format)
                listFormats(*editable, slide, presentation, out);
        }
    }
    // Members of groups and tables; their first child is the group's own
    // shape record.
    if (dynamic_cast<ContainingObject*>(&object))
        for (uint32_t i = 1; i < object.NumChildren(); ++i)
            listShape(*object.GetChild(i), path + "/" + std::to_string(i), slide, number, presentation, options, out);
}

// Keeps an undefined value apart from a defined 0, which prints as "0".
std::string defined(bool present, int value)
{
    return present ? std::to_string(value) : std::string("-");
}

void listStyles(const PZ_Presentation& presentation, std::string& out)
{
    // The factory is initialised before the resolver gets it, and is declared first so that it
    // outlives the resolver.
    PptObjectFactory factory;
    factory.init();
    Renderer::PptTextStyleResolver resolver(presentation, factory);
    resolver.reset();
    for (uint32_t m = 0; m < presentation.MasterSlideCount(); ++m)
    {
        // The resolver is given the master's slide id, while the listing shows the master's index.
        const uint32_t id = presentation.MasterSlide(m)->GetSlideId();
        for (int type = 0; type < 9; ++type)
        {
            for (uint16_t level = 0; level < 5; ++level)
            {
                // Both property sets start afresh for each level; otherwise values and mask bits
                // from the level before would show up as defined in this one.
                PptCharProperty chars;
                PptParaProperty para;
                try
                {
                    resolver.applyDefaults(chars, static_cast<PptTextType>(type), level, id);
                    resolver.applyDefaults(para, static_cast<PptTextType>(type), level, id);
                }
                catch (const CsException&)
                {
                    // Nothing has been appended for this level yet, so skipping it leaves no
                    // partial line; the next level is tried as usual.
                    continue; // a style without this level
                }
                const bool size = chars.m_attributeMask & PptCharProperty::SizeDefined;
                const bool font = chars.m_attributeMask & PptCharProperty::FontDefined;
                std::string line = "style " + std::to_string(m) + " " + std::to_string(type) + " " +
                                   std::to_string(level) + " size " + defined(size, chars.m_size);
                const char* names[] = {" bold ", " italic ", " underline "};
                const uint16_t bits[] = {PptCharProperty::Bold, PptCharProperty::Italic, PptCharProperty::Underline};
                // The second argument is the style bit reduced to 0 or 1, so a style defined as
                // off prints "0" and an undefined one "-".
                for (int b = 0; b < 3; ++b)
                    line += names[b] + defined(chars.m_styleMask & bits[b], (chars.m_style & bits[b]) != 0);
                line += " font ";
                // The index comes from the file's style, so it is checked against the font table
                // before the lookup; an index past its end prints "-", like an undefined font.
                if (font && chars.m_font < presentation.FontTable().FontCount())
                {
                    const CsString name = presentation.FontTable().GetFontName(chars.m_font);
                    line += "\"";
                    for (uint32_t i = 0; i < name.m_ulCount;)
                        appendUnit(line, name.m_pBuffer, name.m_ulCount, i);
                    line += "\"";
                }
                else
                    line += "-";
                line += " colour ";
                if (!(chars.m_attributeMask & PptCharProperty::ColourDefined))
                    line += "-";
                else
                    line += colourOf(chars.m_colour);
                line += " align " + defined(para.m_mask & PptParaProperty::AlignmentDefined, para.m_alignment);
                line += " spacing " + defined(para.m_mask & PptParaProperty::LineSpacingDefined, para.m_lineSpacing) +
                        " " + defined(para.m_mask & PptParaProperty::SpaceBeforeDefined, para.m_spaceBefore) + " " +
                        defined(para.m_mask & PptParaProperty::SpaceAfterDefined, para.m_spaceAfter);
                out += line + "\n";
            }
        }
    }
}

// Walks the slides' direct children, with the slide number counted from 1 and the child index from
// 0. Shapes on the masters are not listed; the masters contribute only their styles, and only on
// request.
void listPresentation(PZ_Presentation& presentation, const PptTextOptions& options, std::string& out)
{
    for (uint32_t s = 0; s < presentation.SlideCount(); ++s)
    {
        Smart_ptr<PZ_Slide> slide = presentation.Slide(s);
        for (uint32_t i = 0; i < slide->NumChildren(); ++i)
            listShape(*slide->GetChild(i), std::to_string(i), *slide, s + 1, presentation, options, out);
    }
    if (options.styles)
        listStyles(presentation, out);
}

} // namespace

void PptTextRuns(const ZV_PPT_RichText& text, std::string& out)
{
    listRuns(text, out);
}

void PptTextFile(FILE* file, const PptTextOptions& options, std::string& out)
{
    Smart_ptr<PZ_PptFileReader> reader(new PZ_PptFileReader(file));
    std::unique_ptr<PZ_Presentation> presentation(new PZ_Presentation());
    // Declared after the reader and the presentation, so it is destroyed before them: the reader
    // lets go of the presentation while both still exist, whether the function returns or throws.
    struct Unbind
    {
        PZ_PptFileReader& reader;
        ~Unbind() { reader.bindPresentation(nullptr); }
    } unbind{*reader};
    NoProgress progress;
    reader->Read(*presentation, progress);
    listPresentation(*presentation, options, out);
}

void PptTextFile(FILE* file, PZEngine::iPZMFilter& filter, MfGdiIDeviceDriver& driver, const PptTextOptions& options,
                 std::string& out, std::vector<std::string>& warnings)
{
    // The loaded document owns the presentation that is listed, so it has to live until the
    // listing is done.
    PptRenderDocument loaded(file, driver, filter);
    // Added behind what the list already holds, and before the listing starts, so the load's
    // warnings reach the caller even if the listing throws.
    warnings.insert(warnings.end(), loaded.warnings().begin(), loaded.warnings().end());
    listPresentation(loaded.document().GetPresentation(), options, out);
}

} // namespace PptFilter
} // namespace ORX
