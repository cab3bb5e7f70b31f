/*
 * Turns the engine's style table into the text of a w:styles part. MakeStyleIds gives a vector
 * with one id for each slot of the table, and StylesPartText uses that vector both to name the
 * styles and to write the references between them, so the two must work on the same, unchanged
 * table. An empty id marks a slot that is neither written nor referred to. The frame of each style
 * is joined as plain text, while its property elements come from the paragraph, run and table
 * generators and are turned into text by StylePropertiesText. Toggles stated relative to a base
 * style are worked out to on or off on the way.
 */
#include "openxml/docx/export/StyleGenerators.h"

#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_Style.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdStyle.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"
#include "foundation/xml/CSyGenerator.h"
#include "foundation/xml/ExtendedSyOutputHandler.h"
#include "foundation/xml/Opaque.h"
#include "foundation/xml/WritingState.h"
#include "openxml/docx/export/ExportContext.h"
#include "openxml/docx/export/ParagraphGenerators.h"
#include "openxml/docx/export/RunGenerators.h"
#include "openxml/docx/export/TablePropertyGenerators.h"
#include "openxml/wordprocessingml/WmlGenerators.h"
#include "openxml/wordprocessingml/WmlWriters.h"

#include <memory>
#include <set>

namespace ORX { namespace ZavOFilter {

using namespace ORX::SCEngine;

namespace {

// The style's properties element (w:pPr, w:rPr) as text, without the
// declaration the handler writes; empty when it has nothing set.
template <class Writer, class Generator>
std::string StylePropertiesText(Generator* generator, const wchar_t* name)
{
    // No generator means the style has no such properties, and the empty text adds nothing to the
    // style.
    if (!generator)
        return std::string();
    Writer writer(generator);
    std::string text;
    {
        // The handler lives in a block of its own, so it is gone, with all it had to write, before
        // the text is looked at.
        OfficeOpenXML::ExtendedSyOutputHandler handler(text);
        OfficeOpenXML::WritingState::WriteChild(handler, nullptr, ORX::zvstring(), false, writer, ORX::zvstring(name),
                                                true);
    }
    // The element is set into the middle of a larger part, where a second XML declaration would
    // make the part ill-formed. Only a declaration at the very start is cut, together with the
    // line breaks and spaces after it.
    const size_t declaration = text.find("?>");
    if (text.compare(0, 5, "<?xml") == 0 && declaration != std::string::npos)
        text.erase(0, declaration + 2);
    while (!text.empty() && (text[0] == '\n' || text[0] == '\r' || text[0] == ' '))
        text.erase(0, 1);
    return text;
}

// Text for an attribute value, escaped as the XML writers escape it.
std::string StyleAttributeText(const ORX::zvstring& text)
{
    ORX::zvstring escaped;
    ORX::AppendEscapedXmlText(escaped, text, true);
    return ORX::ToUtf8(escaped);
}

std::string StyleAttributeText(const unsigned short* units, size_t count)
{
    return StyleAttributeText(ORX::zvstring(units, units + count));
}

// The value a toggle has in the style of the index: its chain of based-on
// styles walked from the top (off there), each setting it on or off, the
// same as or the opposite of its base. get gives -1 where a style leaves
// the toggle alone.
template <class Get>
bool StyleToggleOf(SC_StyleTable& styles, uint32_t index, Get get)
{
    // The values are gathered from the style itself up to its topmost base, so the chain has to be
    // read backwards below.
    std::vector<int> chain;
    // The walk ends at a based-on index outside the table, which is how a style without a base
    // stops it, or at an empty slot. The limit of 64 entries also ends a chain that leads back
    // into itself.
    for (uint32_t at = index; at < styles.GetStyleCount() && chain.size() < 64;)
    {
        const ORX::Smart_ptr<SC_Style> s = styles.GetStyleFromIndex(at);
        if (!s)
            break;
        chain.push_back(get(s->getVeltrixObject()->getPrimaryCharProps()));
        at = s->getVeltrixObject()->basedOn;
    }
    bool on = false;
    // From the top down, on or off sets the value, the opposite flips it, and the same or -1
    // leaves it alone. With a base that says on, a style that says nothing and a third that says
    // the opposite, the value goes on, on, off.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (*it == WrdCharacterProperties::eOn || *it == WrdCharacterProperties::eOff)
            on = *it == WrdCharacterProperties::eOn;
        else if (*it == WrdCharacterProperties::eOppositeOfBase)
            on = !on;
    return on;
}

// A .doc style's toggle may say "the opposite of the style it is based
// on" (or the same) rather than on or off; a .docx style states the value.
void ResolveStyleToggles(SC_StyleTable& styles, uint32_t index, WrdCharacterProperties& own)
{
// The block is the same for each toggle but for the names of its getter, setter and overridden
// flag, hence a macro. Only the two relative values are replaced: a plain on or off stays, and a
// toggle the style does not set stays unset, so it is still inherited and not written as off.
#define ZV_STYLE_TOGGLE(name)                                                                                          \
    {                                                                                                                  \
        const auto get = [](const WrdCharacterProperties& p) {                                                         \
            return p.getOverridden().name ? static_cast<int>(p.get##name()) : -1;                                      \
        };                                                                                                             \
        const int v = get(own);                                                                                        \
        if (v == WrdCharacterProperties::eSameAsBase || v == WrdCharacterProperties::eOppositeOfBase)                  \
            own.set##name(StyleToggleOf(styles, index, get) ? WrdCharacterProperties::eOn                              \
                                                             : WrdCharacterProperties::eOff);                          \
    }
    ZV_STYLE_TOGGLE(Bold) ZV_STYLE_TOGGLE(Italic) ZV_STYLE_TOGGLE(Outline) ZV_STYLE_TOGGLE(Strikethrough)
    ZV_STYLE_TOGGLE(SmallCaps) ZV_STYLE_TOGGLE(Caps) ZV_STYLE_TOGGLE(Hidden) ZV_STYLE_TOGGLE(Shadow)
    ZV_STYLE_TOGGLE(Embossed) ZV_STYLE_TOGGLE(Engraved) ZV_STYLE_TOGGLE(BoldBi) ZV_STYLE_TOGGLE(ItalicBi)
#undef ZV_STYLE_TOGGLE
}

} // namespace

bool StylesReadFromDoc(Scribent_DOM& document)
{
    SC_StyleTable* styles = document.GetStyleTable();
    // A missing style table is caught by the loop's condition and gives false.
    for (uint32_t i = 0; styles && i < styles->GetStyleCount(); ++i)
    {
        const ORX::Smart_ptr<SC_Style> s = styles->GetStyleFromIndex(i);
        // One style that still holds its description is enough to decide for the whole sheet.
        if (s && !s->getVeltrixObject()->fixedPartAsRead.empty())
            return true;
    }
    return false;
}

std::vector<ORX::zvstring> MakeStyleIds(Scribent_DOM& document)
{
    std::vector<ORX::zvstring> ids;
    SC_StyleTable* styles = document.GetStyleTable();
    if (!styles)
        return ids;
    // The vector has the table's size from the start, so a slot skipped below keeps its empty id
    // and the indexes stay in step.
    ids.resize(styles->GetStyleCount());
    std::set<ORX::zvstring> used;
    for (uint32_t i = 0; i < ids.size(); ++i)
    {
        const ORX::Smart_ptr<SC_Style> s = styles->GetStyleFromIndex(i);
        if (!s || !s->getVeltrixObject()->defined || !s->getVeltrixObject()->name.m_ulCount)
            continue;
        const CsString& name = s->getVeltrixObject()->name;
        ORX::zvstring id;
        for (uint32_t k = 0; k < name.m_ulCount; ++k)
        {
            const unsigned short u = name.m_pBuffer[k];
            // Only ASCII letters and digits are kept, whatever the language of the name:
            // "Überschrift 1" gives "berschrift1".
            if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
                id.push_back(u);
        }
        // A name of other letters only, or one already taken, gets a
        // numbered id.
        if (id.empty() || used.count(id))
        {
            const std::string base = id.empty() ? "Style" : ORX::ToUtf8(id);
            // The number starts at the style's own index and rises until the id is free. A second
            // style at index 7 whose name also comes down to "Heading1" gets "Heading17"; a name
            // with nothing left at index 20 gets "Style20".
            for (uint32_t n = i;; ++n)
            {
                const std::string made = base + std::to_string(n);
                // The text holds ASCII characters only, so copying it character by character into
                // the wide string is exact.
                id = ORX::zvstring(made.begin(), made.end());
                if (!used.count(id))
                    break;
            }
        }
        used.insert(id);
        ids[i] = id;
    }
    return ids;
}

std::string StylesPartText(const ExportContext& context, const std::vector<ORX::zvstring>& ids)
{
    static const char* const kTypes[] = {"paragraph", "character", "table", "numbering"};
    // The index of each type's built-in default style in a .doc's sheet
    // (Normal, Default Paragraph Font, Normal Table, No List).
    static const uint32_t kDefaults[] = {0, 10, 11, 12};
    // w:sz and w:szCs count half-points, so 20 stands for 10 points. The defaults sit before the
    // first w:style, as the schema asks.
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<w:styles xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                      "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                      "<w:docDefaults><w:rPrDefault><w:rPr>"
                      "<w:rFonts w:ascii=\"Times New Roman\" w:eastAsia=\"Times New Roman\" "
                      "w:hAnsi=\"Times New Roman\" w:cs=\"Times New Roman\"/>"
                      "<w:sz w:val=\"20\"/><w:szCs w:val=\"20\"/>"
                      "<w:lang w:val=\"en-US\" w:eastAsia=\"en-US\" w:bidi=\"ar-SA\"/>"
                      "</w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:widowControl/></w:pPr></w:pPrDefault>"
                      "</w:docDefaults>";
    SC_StyleTable* styles = context.document->GetStyleTable();
    // The properties are written without style references of their own.
    ExportContext plain = context;
    // Only the copy loses the ids; the caller's context is left as it was.
    plain.styleIds = nullptr;
    bool defaultSeen[4] = {false, false, false, false};
    // The loop is bounded by the ids and indexes them and the table alike. Without a style table
    // it does not run, and the part holds the defaults alone.
    for (uint32_t i = 0; styles && i < ids.size(); ++i)
    {
        if (ids[i].empty())
            continue;
        const ORX::Smart_ptr<SC_Style> s = styles->GetStyleFromIndex(i);
        if (!s)
            continue;
        const WrdStyle& w = *s->getVeltrixObject();
        // A type outside 1 to 4 is written as a paragraph style, which also keeps the index into
        // kTypes and kDefaults in range.
        const uint32_t type = w.styleType >= 1 && w.styleType <= 4 ? w.styleType : 1;
        out += "<w:style w:type=\"";
        out += kTypes[type - 1];
        out += "\"";
        // The slot has to match the default of the style's own type: a character style in slot 10
        // is marked, a paragraph style in slot 10 is not, as the paragraph default is slot 0.
        if (i == kDefaults[type - 1] && !defaultSeen[type - 1])
        {
            out += " w:default=\"1\"";
            defaultSeen[type - 1] = true;
        }
        out += " w:styleId=\"" + StyleAttributeText(ids[i]) + "\">";
        // A style name is free text and may hold characters such as an ampersand or a quote, which
        // would break the attribute if they were not escaped.
        out += "<w:name w:val=\"" + StyleAttributeText(w.name.m_pBuffer, w.name.m_ulCount) + "\"/>";
        // An index outside the table means there is no base. A base without an id is left out too,
        // since the reference would lead to a style that is not in the part, and so is a style
        // based on itself.
        if (w.basedOn < ids.size() && w.basedOn != i && !ids[w.basedOn].empty())
            out += "<w:basedOn w:val=\"" + StyleAttributeText(ids[w.basedOn]) + "\"/>";
        // Unlike the base, the next style may be the style itself, so that case is written.
        if (w.nextStyle < ids.size() && !ids[w.nextStyle].empty())
            out += "<w:next w:val=\"" + StyleAttributeText(ids[w.nextStyle]) + "\"/>";
        // The children from w:name to w:tblPr follow the order of the schema's sequence; a new one
        // has to be added at its place in it.
        if (w.autoRedefine)
            out += "<w:autoRedefine/>";
        if (w.hidden)
            out += "<w:hidden/>";
        // The properties the style sets itself; the rest it takes from the
        // style it is based on.
        if (type == 1 || type == 2)
        {
            WrdStyle& own = *s->getVeltrixObject();
            if (type == 1)
            {
                SC_ParagraphProperties paragraph(&own.getPrimaryParaPropsReference(), false);
                out += StylePropertiesText<ZavO::WML::CT_PPr_Writer>(
                    NewParagraphPropertiesGenerator(plain, paragraph), L"pPr");
            }
            const SC_CharacterProperties primary(&own.getPrimaryCharPropsReference(), false);
            // The toggles are resolved on a copy, so the export does not change the style in the
            // document. The copy lives to the end of this block, past the call that writes it.
            const std::unique_ptr<SC_CharacterProperties> character(primary.Clone());
            ResolveStyleToggles(*styles, i, *character->getVeltrixObject());
            out += StylePropertiesText<ZavO::WML::CT_RPr_Writer>(NewRunPropertiesGenerator(plain, *character), L"rPr");
        }
        else if (type == 3)
        {
            // A table style's own paragraph and character properties and
            // its table's: indent, borders, shading and cell margins.
            WrdStyle& own = *s->getVeltrixObject();
            SC_ParagraphProperties paragraph(&own.getPrimaryParaPropsReference(), false);
            out += StylePropertiesText<ZavO::WML::CT_PPr_Writer>(NewParagraphPropertiesGenerator(plain, paragraph),
                                                                 L"pPr");
            const SC_CharacterProperties character(&own.getPrimaryCharPropsReference(), false);
            out += StylePropertiesText<ZavO::WML::CT_RPr_Writer>(NewRunPropertiesGenerator(plain, character), L"rPr");
            const SC_TableProperties table(&own.getTablePropsReference(), false);
            // The table properties are first built as a node, so that a style without any gets no
            // empty w:tblPr; otherwise the node is written as it was built.
            const OfficeOpenXML::XmlNode element = TablePropertiesElement(plain, table);
            if (!element.Children().empty())
                out += StylePropertiesText<ZavO::WML::CT_TblPrBase_Writer>(
                    new OfficeOpenXML::OpaqueGenerator<ZavO::WML::iCT_TblPrBase_Generator>(element), L"tblPr");
        }
        // A numbering style, type 4, comes here with no property elements, only its names and
        // references.
        out += "</w:style>";
    }
    out += "</w:styles>";
    return out;
}

} } // namespace ORX::ZavOFilter
