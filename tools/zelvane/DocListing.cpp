#include "tools/zelvane/DocListing.h"

#include <cstdio>
#include <vector>

#include "engines/wordprocessing/filters/WordFieldData.h"
#include "engines/wordprocessing/filters/WordFootnoteData.h"
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/SC_Font.h"
#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_RunResolver.h"
#include "engines/wordprocessing/model/SC_SectionProperties.h"
#include "engines/wordprocessing/model/SC_Style.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"
#include "foundation/base/CsException.h"
#include "formats/word/WrdStyle.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_Numbering.h"
#include "engines/wordprocessing/operations/SC_TableUtils.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"
#include "tools/zelvane/JsonText.h"
#include "tools/zelvane/WordPropertyText.h"

using namespace ORX::SCEngine;

namespace zelvane {

namespace {

// The paragraph's text without its mark, with a line break shown as \u2028.
std::string paragraphText(const SC_DocumentText& text, uint32_t start, uint32_t length)
{
    std::u16string units;
    for (uint32_t i = start; i < start + length; ++i)
    {
        const unsigned short c = text.GetChar(i);
        if (c != 0x2029)
            units += static_cast<char16_t>(c);
    }
    std::string quoted = jsonQuoted(units);
    const std::string lineBreak = "\xE2\x80\xA8";
    for (size_t at = quoted.find(lineBreak); at != std::string::npos; at = quoted.find(lineBreak, at))
        quoted.replace(at, lineBreak.size(), "\\u2028");
    return quoted;
}

std::string fontName(const Scribent_DOM& document, uint32_t index)
{
    const SC_FontTable* fonts = document.GetFontTable();
    ORX::Smart_ptr<SC_Font> font = fonts ? fonts->GetFontAt(index) : ORX::Smart_ptr<SC_Font>();
    if (!font)
        return std::string();
    const CsString& name = font->GetFontFamilyName();
    if (!name.m_pBuffer)
        return jsonQuoted(std::u16string());
    return jsonQuoted(std::u16string(reinterpret_cast<const char16_t*>(name.m_pBuffer), name.m_ulCount));
}

void listRuns(Scribent_DOM& document, Story_t storyKind, uint32_t start, uint32_t end, std::string& out)
{
    char line[256];
    for (uint32_t at = start; at < end;)
    {
        ORX::Smart_ptr<SC_CharacterProperties> resolved;
        uint32_t length = 0;
        bool inserted = false, deleted = false;
        SC_RunResolver::ResolveChars(document, storyKind, at, resolved, length, inserted, deleted);
        // A position that resolves to nothing (a damaged model) is passed one
        // character at a time.
        const uint32_t step = length ? length : 1;
        if (resolved)
        {
            ORX::Smart_ptr<SC_CharacterProperties> p(resolved->Clone());
            SC_RunResolver::setCharDefaults(document, *p);
            std::snprintf(line, sizeof line,
                          "  R %u %u font=%s size=%u b=%u i=%u u=%u s=%u pos=%u color=%06X hl=%u ins=%u del=%u\n", at,
                          length, fontName(document, p->GetFontTableIndex()).c_str(), p->GetFontHeight() / 10,
                          p->GetBold() == kPropsOn ? 1u : 0u, p->GetItalic() == kPropsOn ? 1u : 0u,
                          p->GetUnderlined() ? 1u : 0u, p->GetStrikethrough() == kPropsOn ? 1u : 0u,
                          p->GetSuperSubscript(), p->GetFontColor().HexValue(),
                          p->GetHighlighted() ? static_cast<uint32_t>(p->GetHighlight()) : 0u, inserted ? 1u : 0u,
                          deleted ? 1u : 0u);
            out += line;
        }
        at += step;
    }
}

// A line per field, note or comment run anchored in [start, end): its kind
// (1 field, 3 comment range, 4 note or comment reference, 5 custom XML
// element, 19 protection range, 20 subdocument) and offsets.
void listOpaque(Scribent_DOM& document, Story_t storyKind, uint32_t start, uint32_t end, std::string& out)
{
    SC_OpaqueRunList& list = document.GetStory(storyKind).OpaqueList();
    char line[96];
    for (SC_BaseRunList::iterator it = list.begin(); it != list.end(); ++it)
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(**it);
        if (run.Anchor() >= end)
            break;
        const int type = run.DataTypeId();
        if (run.Anchor() < start || (type != eOpaqueDocField && type != eOpaqueDocAnnotationBookmark &&
                                     type != eOpaqueDocNote && type != eOpaqueDocXmlElement &&
                                     type != eOpaqueDocProtectionRange && type != eOpaqueDocSubdocument))
            continue;
        std::snprintf(line, sizeof line, "  O %d %u %u\n", type, run.Anchor(), run.NumChars());
        out += line;
    }
}

// The properties of a row as the story holds them: its Word set's
// overridden properties and boundaries, each cell's as cN.Name=value, then
// the grid (GridCols=W,...), the grid columns skipped before and after and
// the row's conditional-format text where there are.
std::string rowPropertiesText(const SC_TableProperties& t)
{
    std::string text = tablePropertiesText(*t.getVeltrixObject());
    const auto add = [&text](const std::string& item) {
        if (!text.empty())
            text += ' ';
        text += item;
    };
    if (const SC_TableProperties::Grid* grid = t.getGrid().get())
    {
        std::string widths;
        for (uint32_t w : grid->widths)
            widths += (widths.empty() ? "" : ",") + std::to_string(w);
        add("GridCols=" + widths);
    }
    if (t.getGridBefore())
        add("GridBefore=" + std::to_string(t.getGridBefore()));
    if (t.getGridAfter())
        add("GridAfter=" + std::to_string(t.getGridAfter()));
    if (!t.getCnfStyle().empty())
        add("CnfStyle=" + ORX::ToUtf8(t.getCnfStyle()));
    return text;
}

// A line per table row starting at the offset, outermost first: its
// nesting level, its offsets and the number of its own cells (not those of
// tables nested in them); with properties an indented "tap" line after it.
// cellCursor: the first cell of the story's list not ending before the last
// offset asked (offsets are asked in increasing order, so the listing walks
// the cell list once, not once a row).
void listRows(Scribent_DOM& document, Story_t storyKind, uint32_t start, std::string& out, bool properties,
              SC_BaseRunList::iterator& cellCursor)
{
    SC_Story& story = document.GetStory(storyKind);
    std::vector<ORX::Smart_ptr<SC_TableRow>> rows;
    story.TableRowList().GetAllRowsFromTextOffset(start, rows);
    char line[128];
    for (size_t level = 1; level <= rows.size(); ++level)
    {
        const SC_TableRow& row = *rows[level - 1];
        if (row.Anchor() != start)
            continue;
        uint32_t cells = 0;
        SC_TableCellList& list = story.TableCellList();
        // The first cell ending after the row's start, as a search from the
        // list's start would find it.
        while (cellCursor != list.end() && (*cellCursor)->EndPos() <= row.Anchor())
            ++cellCursor;
        for (SC_BaseRunList::iterator it = cellCursor; it != list.end() && (*it)->Anchor() < row.EndPos(); ++it)
        {
            if ((*it)->Anchor() < row.Anchor())
                continue;
            std::vector<ORX::Smart_ptr<SC_TableCell>> holding;
            list.GetAllCellsFromTextOffset((*it)->Anchor(), holding);
            if (holding.size() >= level && holding[level - 1].get() == it->get())
                ++cells;
        }
        std::snprintf(line, sizeof line, "T %u %u %u cells=%u\n", static_cast<unsigned>(level), row.Anchor(),
                      row.NumChars(), cells);
        out += line;
        if (!properties)
            continue;
        const SC_TableProperties* t = SC_TablePropsRetriever::GetProperties(document, storyKind, row);
        if (t)
            out += "  tap " + rowPropertiesText(*t) + "\n";
    }
}

} // namespace

std::string listDocument(Scribent_DOM& document, Story_t storyKind, bool styleNames, bool tableProperties)
{
    std::string out;
    SC_Story& story = document.GetStory(storyKind);
    SC_ParagraphList& paragraphs = story.ParagraphList();
    SC_BaseRunList::iterator cellCursor = story.TableCellList().begin();
    uint32_t index = 0;
    char line[256];
    for (SC_ParagraphList::iterator it = paragraphs.begin(); it != paragraphs.end(); ++it, ++index)
    {
        const uint32_t start = (*it)->Anchor();
        const uint32_t length = (*it)->NumChars();
        ORX::Smart_ptr<SC_ParagraphProperties> p;
        SC_RunResolver::ResolvePara(document, storyKind, SC_CursorRange(start, start), p);
        if (!p)
            continue;
        listRows(document, storyKind, start, out, tableProperties, cellCursor);
        std::snprintf(line, sizeof line,
                      "P %u %u %u style=%u just=%u ind=%d,%d,%d sp=%u,%u line=%u:%u list=%u:%u table=%u ", index,
                      start, length, p->GetBaseStyleIndex(), p->GetJustification(), p->GetLeadingIndent(),
                      p->GetTrailingIndent(), p->GetFirstLineLeadingIndent(), p->GetSpaceBefore(), p->GetSpaceAfter(),
                      p->LineSpacingMethod(), p->GetLineSpacing(), p->GetListFormatOverrideIndex(),
                      p->IsInList() ? p->GetListLevel() : 0u, p->GetTableNestingLevel());
        if (styleNames)
        {
            // "style=N " becomes "style=N:"NAME" ".
            const std::string key = "style=" + std::to_string(p->GetBaseStyleIndex()) + " ";
            std::string l(line);
            const size_t k = l.find(key);
            if (k != std::string::npos)
            {
                const SC_StyleTable* styles = document.GetStyleTable();
                const ORX::Smart_ptr<SC_Style> style =
                    styles ? styles->GetStyleFromIndex(p->GetBaseStyleIndex()) : ORX::Smart_ptr<SC_Style>();
                std::u16string name;
                if (style && style->getVeltrixObject()->name.m_pBuffer)
                    name.assign(reinterpret_cast<const char16_t*>(style->getVeltrixObject()->name.m_pBuffer),
                                style->getVeltrixObject()->name.m_ulCount);
                l.replace(k, key.size(), key.substr(0, key.size() - 1) + ":" + jsonQuoted(name) + " ");
            }
            out += l;
        }
        else
            out += line;
        CsString number;
        SC_Numbering::GetNumbering(document, storyKind, start, number);
        if (number.m_ulCount > 0)
            out += "num=" +
                   jsonQuoted(std::u16string(reinterpret_cast<const char16_t*>(number.m_pBuffer), number.m_ulCount)) +
                   " ";
        out += paragraphText(story.GetDocText(), start, length);
        out += '\n';
        listRuns(document, storyKind, start, start + length, out);
        listOpaque(document, storyKind, start, start + length, out);
    }
    return out;
}

std::string listSections(Scribent_DOM& document)
{
    std::string out;
    char line[320];
    uint32_t index = 0;
    SC_SectionList& sections = document.SectionList();
    for (SC_BaseRunList::iterator it = sections.begin(); it != sections.end(); ++it, ++index)
    {
        const SC_Section& section = static_cast<const SC_Section&>(**it);
        const SC_SectionProperties* p = nullptr;
        try
        {
            p = SC_SectionPropsRetriever::GetProperties(document, section);
        }
        catch (const CsException&)
        {
        }
        const SC_SectionProperties defaults;
        if (!p)
            p = &defaults;
        std::snprintf(line, sizeof line,
                      "S %u %u %u page=%dx%d orient=%d margins=%d,%d,%d,%d header=%d footer=%d gutter=%d break=%d "
                      "columns=%d space=%d even=%d grid=%d:%d:%d\n",
                      index, section.Anchor(), section.NumChars(), p->getPageWidth(), p->getPageHeight(),
                      p->getPageOrientation(), p->getTopMargin(), p->getRightMargin(), p->getBottomMargin(),
                      p->getLeftMargin(), p->getTopPositionOfHeader(), p->getBottomPositionOfFooter(),
                      p->getGutterWidth(), p->getBreak(), p->getNumberOfColumnsMinusOne() + 1,
                      p->getDistanceBetweenColumns(), p->getEvenlySpaced() ? 1 : 0, p->getGridDescriptor(),
                      p->getLinePitch(), p->getCharacterGridUnit());
        out += line;
    }
    return out;
}

std::string storyText(const ORX::SCEngine::SC_Story& story)
{
    const ORX::SCEngine::SC_DocumentText& text = story.GetDocText();
    std::vector<unsigned short> units;
    units.reserve(text.GetNumChars());
    // The placeholders of fields without a result are no text.
    const std::vector<uint32_t> fields = ORX::SCEngine::FieldPlaceholders(story);
    size_t nextField = 0;
    uint32_t at = 0;
    for (auto it = text.CharBegin(); it != text.CharEnd(); ++it, ++at)
    {
        unsigned short u = **it;
        if (nextField < fields.size() && fields[nextField] == at)
        {
            ++nextField;
            continue;
        }
        switch (u)
        {
        case 0x2029:
        case 0x2028:
            u = '\n';
            break;
        case 7:
            u = '\t';
            break;
        case 1: case 2: case 5: case 8:
            continue;
        default:
            break;
        }
        units.push_back(u);
    }
    std::string out = ORX::ToUtf8(units.data(), units.size());
    if (out.empty() || out.back() != '\n')
        out += '\n';
    return out;
}

} // namespace zelvane
