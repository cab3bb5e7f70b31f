/*
 * Builds the numbering element of a .docx from the model's list formats and overrides, laid over
 * what reading a .docx kept in the document's record. NumberingElement goes through the
 * definitions, then the lists, and hands each to MergeChildren, which puts the model's children in
 * place of kept ones of the same name and copies the others. LevelElement and
 * LevelOverrideElements treat the nested levels in the same way. Kept definitions and lists are
 * paired with the model's by position, so the tables have to keep the order of reading.
 * NumberingIds gives the list ids used here.
 */
#include "openxml/docx/export/NumberingGenerators.h"

#include "engines/wordprocessing/model/SC_Font.h"
#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/SC_ListData.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdListFormat.h"
#include "formats/word/WrdParagraphProperties.h"
#include "foundation/base/CsException.h"
#include "openxml/docx/DocxRecords.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/LevelText.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "openxml/docx/import/NumberingBuilders.h"
#include "openxml/docx/import/ParagraphBuilders.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::NamedNode;
using OfficeOpenXML::XmlName;
using OfficeOpenXML::XmlNode;
using namespace ORX::SCEngine;

namespace {

// Joins the namespace, the local name and the prefix with line breaks, the form FromParser takes.
// Each char is widened on its own, so local has to be plain ASCII.
XmlName NumberingName(const char* local)
{
    std::u16string text = u"http://schemas.openxmlformats.org/wordprocessingml/2006/main\n";
    for (const char* c = local; *c; ++c)
        text += static_cast<char16_t>(*c);
    text += u"\nw";
    return XmlName::FromParser(reinterpret_cast<const unsigned short*>(text.c_str()));
}

// Widens byte by byte, so it serves only numbers and ASCII names; text from the file has to be a
// zvstring already.
ORX::zvstring NumberingText(const std::string& ascii)
{
    return ORX::zvstring(ascii.begin(), ascii.end());
}

// Sets the attribute w:LOCAL, replacing one of that local name.
void NumberingSet(XmlNode& e, const char* local, const ORX::zvstring& value)
{
    // The value is changed in place, so an attribute read from the file keeps its position and
    // prefix, while a new one goes to the end.
    const XmlName name = NumberingName(local);
    for (OfficeOpenXML::Attribute& a : e.Attributes())
        if (a.first.GetLocalName() == name.GetLocalName() && IsWml(a.first))
        {
            a.second = value;
            return;
        }
    e.Attributes().emplace_back(name, value);
}

NamedNode NumberingLeaf(const char* local, const ORX::zvstring& value)
{
    NamedNode leaf(NumberingName(local), XmlNode());
    NumberingSet(leaf.second, "val", value);
    return leaf;
}

// The children of an element: the kept ones in the order read, the model's
// own elements (made by make for the rows it names) in place of the kept
// element of their row, or where the schema puts them among the kept ones
// when none was read.
template <class Make>
void MergeChildren(XmlNode& out, const XmlNode* kept, const char* const* rows, Make make)
{
    int count = 0;
    while (rows[count])
        ++count;
    // Gives the child's row in schema order, or -1 for a foreign namespace or an unlisted name.
    // Children with -1 are copied where they stood.
    const auto rowOf = [&](const XmlNode::Child& c) {
        if (IsWml(c.first))
            for (int r = 0; r < count; ++r)
                if (c.first.GetLocalName() == LocalNameCode(rows[r]))
                    return r;
        return -1;
    };
    // make is called once for each row, before anything is written. It returns true when the model
    // answers for the row, and may then add no element, in which case the kept one is dropped.
    // False leaves kept elements of that row as read.
    std::vector<std::vector<NamedNode>> made(static_cast<size_t>(count));
    std::vector<bool> modelled(static_cast<size_t>(count), false), placed(static_cast<size_t>(count), false);
    for (int r = 0; r < count; ++r)
        modelled[static_cast<size_t>(r)] = make(rows[r], made[static_cast<size_t>(r)]);
    // Writes all elements made for a row together, and only once. With nine w:lvl read, the first
    // one brings out every level of the model and the other eight add nothing.
    const auto place = [&](int r) {
        if (placed[static_cast<size_t>(r)])
            return;
        placed[static_cast<size_t>(r)] = true;
        for (NamedNode& m : made[static_cast<size_t>(r)])
            out.Children().push_back(std::move(m));
    };
    if (kept)
        for (const XmlNode::Child& c : kept->Children())
        {
            // With w:start and w:lvlText read and a w:numFmt made, w:start is replaced first. At
            // w:lvlText, row 6, the unread w:numFmt, row 1, goes out ahead of it.
            const int r = rowOf(c);
            // The model's rows before this one that were not read.
            for (int before = 0; r >= 0 && before < r; ++before)
                if (modelled[static_cast<size_t>(before)] && !placed[static_cast<size_t>(before)])
                {
                    bool read = false;
                    for (const XmlNode::Child& k : kept->Children())
                        read = read || rowOf(k) == before;
                    if (!read)
                        place(before);
                }
            if (r >= 0 && modelled[static_cast<size_t>(r)])
                place(r);
            else
                out.Children().push_back(c);
        }
    // The rows left here are those missing from the file that no later kept child has brought out,
    // or every modelled row when nothing was kept.
    for (int r = 0; r < count; ++r)
        if (modelled[static_cast<size_t>(r)])
            place(r);
}

// NumberingElement answers for multiLevelType, tmpl and lvl. The other names are listed so that
// made elements find their place among the kept ones.
const char* const kDefinitionRows[] = {"nsid", "multiLevelType", "tmpl", "name", "styleLink", "numStyleLink", "lvl",
                                       nullptr};
// LevelElement answers for start, numFmt, suff, lvlText, lvlJc, pPr and rPr; the other rows come
// through as read.
const char* const kLevelRows[] = {"start",   "numFmt", "lvlRestart", "pStyle", "isLgl", "suff", "lvlText",
                                  "lvlPicBulletId", "legacy", "lvlJc", "pPr", "rPr", nullptr};
const char* const kListRows[] = {"abstractNumId", "lvlOverride", nullptr};

// Gives the first child of that name in the main namespace, or null. A null e also gives null, so
// a caller can ask without checking whether the element was read. The pointer goes into e and
// holds only while its children do not change.
const XmlNode* NumberingChildOf(const XmlNode* e, const char* local)
{
    if (!e)
        return nullptr;
    for (const XmlNode::Child& c : e->Children())
        if (c.first.GetLocalName() == LocalNameCode(local) && IsWml(c.first))
            return &c.second;
    return nullptr;
}

// The w:ind of a level's indents over the kept one.
NamedNode LevelIndents(const WrdParagraphProperties& p, const XmlNode* kept)
{
    NamedNode ind(NumberingName("ind"), kept ? *kept : XmlNode());
    // The level's hanging indent is its first line's negative offset; a
    // .doc of older Word states both indents only in their older form.
    const int32_t first = p.isFirstLineLeadingIndentOverridden() || !p.isFirstLineLeftIndentOverridden()
                              ? p.getFirstLineLeadingIndent()
                              : p.getFirstLineLeftIndent();
    // The older form counts only where it alone is set. With both or neither set the leading
    // indent is used, as for first above.
    const int32_t left = p.isLeadingIndentOverridden() || !p.isLeftIndentOverridden() ? p.getLeadingIndent()
                                                                                       : p.getLeftIndent();
    std::vector<OfficeOpenXML::Attribute>& a = ind.second.Attributes();
    // All four go before the new ones are set: w:start would state the left indent a second time,
    // and an old w:hanging must not stay beside a new w:firstLine.
    a.erase(std::remove_if(a.begin(), a.end(),
                           [](const OfficeOpenXML::Attribute& x) {
                               return IsWml(x.first) && (x.first.GetLocalName() == LocalNameCode("left") ||
                                                         x.first.GetLocalName() == LocalNameCode("start") ||
                                                         x.first.GetLocalName() == LocalNameCode("hanging") ||
                                                         x.first.GetLocalName() == LocalNameCode("firstLine"));
                           }),
            a.end());
    // w:left goes out even when it is 0, while a first line offset of 0 writes neither attribute.
    // An offset of -360 becomes hanging 360. The 64-bit step lets the lowest int32 value be
    // negated without overflow.
    NumberingSet(ind.second, "left", NumberingText(std::to_string(left)));
    if (first < 0)
        NumberingSet(ind.second, "hanging", NumberingText(std::to_string(-static_cast<int64_t>(first))));
    else if (first > 0)
        NumberingSet(ind.second, "firstLine", NumberingText(std::to_string(first)));
    return ind;
}

// One w:lvl from a level, over the element read for it (null: none).
NamedNode LevelElement(Scribent_DOM& document, const WrdListLevelFormat& level, uint32_t index,
                       const NamedNode* kept)
{
    NamedNode out(kept ? kept->first : NumberingName("lvl"), XmlNode());
    if (kept)
        out.second.Attributes() = kept->second.Attributes();
    // The number comes from the caller and replaces the one read, while the element's other
    // attributes stay.
    NumberingSet(out.second, "ilvl", NumberingText(std::to_string(index)));
    const XmlNode* read = kept ? &kept->second : nullptr;
    // A leaf of a value the engine models: the element read while the engine
    // holds what reading gave (an unknown value reads as 0, and so does a
    // missing element, which stays missing); else the engine's value by
    // name, none when it has no name.
    const auto keptOrModelled = [&](const char* local, int value, const char* name, int (*of)(const ORX::zvstring&),
                                    std::vector<NamedNode>& made) {
        const XmlNode* was = NumberingChildOf(read, local);
        const ORX::zvstring* v = was ? WmlAttribute(*was, LocalNameCode("val")) : nullptr;
        const int given = v && of(*v) >= 0 ? of(*v) : 0;
        // A w:suff with an unknown value goes back unchanged while the model holds 0. Once the
        // model holds another value, the element gives way to one with that value's name. If
        // w:suff was missing from a level that was read, a held 0 adds nothing.
        if (was && value == given)
            made.emplace_back(NumberingName(local), *was);
        else if (!(kept && !was && value == 0) && name)
            made.push_back(NumberingLeaf(local, NumberingText(name)));
    };
    MergeChildren(out.second, read, kLevelRows, [&](const std::string& row, std::vector<NamedNode>& made) {
        if (row == "start")
            made.push_back(NumberingLeaf("start", NumberingText(std::to_string(level.startAt))));
        else if (row == "numFmt")
            keptOrModelled("numFmt", level.numberFormat, NumberFormatName(level.numberFormat), NumberFormatOf, made);
        else if (row == "lvlText")
        {
            const ORX::zvstring text = LevelTextToFile(level.getNumberText(), level.getNumberTextLength());
            const XmlNode* was = NumberingChildOf(read, "lvlText");
            NamedNode leaf(NumberingName("lvlText"), was ? *was : XmlNode());
            // The text read comes back as it was while the engine holds what
            // it gave (a separator the file left out stays out).
            const ORX::zvstring* v = was ? WmlAttribute(*was, LocalNameCode("val")) : nullptr;
            uint8_t positions[9] = {};
            // A level without number text holds no pointer to it.
            const ORX::zvstring held = level.getNumberTextLength()
                                           ? ORX::zvstring(level.getNumberText(),
                                                           level.getNumberText() + level.getNumberTextLength())
                                           : ORX::zvstring();
            // Without a w:val read, or once the text differs, the model's text is set on the copy,
            // whose other attributes stay.
            if (!v || LevelTextFromFile(*v, positions) != held)
                NumberingSet(leaf.second, "val", text);
            made.push_back(std::move(leaf));
        }
        else if (row == "suff")
            // A tab, the default, is written only where the file had it.
            keptOrModelled("suff", level.followCharacter,
                           level.followCharacter ? LevelSuffixName(level.followCharacter) : nullptr, LevelSuffixOf,
                           made);
        else if (row == "lvlJc")
            keptOrModelled("lvlJc", level.alignment, LevelJustificationName(level.alignment), LevelJustificationOf,
                           made);
        else if (row == "pPr")
        {
            // The properties read while the engine holds the indents they
            // gave; else the kept ones with the engine's indents.
            const XmlNode* was = NumberingChildOf(read, "pPr");
            const WrdParagraphProperties& p = level.getParagraphProperties();
            const bool indents = p.isLeadingIndentOverridden() || p.isFirstLineLeadingIndentOverridden() ||
                                 p.isLeftIndentOverridden() || p.isFirstLineLeftIndentOverridden();
            if (was)
            {
                // The kept properties are read again to learn what they gave. If the flags and
                // values of both leading indents still match the level's, the element goes out
                // whole, with everything the model does not hold.
                SC_ParagraphProperties given;
                ReadParagraphProperties(was->Children(), given);
                const WrdParagraphProperties& g = *given.getVeltrixObject();
                if (g.isLeadingIndentOverridden() == p.isLeadingIndentOverridden() &&
                    g.getLeadingIndent() == p.getLeadingIndent() &&
                    g.isFirstLineLeadingIndentOverridden() == p.isFirstLineLeadingIndentOverridden() &&
                    g.getFirstLineLeadingIndent() == p.getFirstLineLeadingIndent())
                {
                    made.emplace_back(NumberingName("pPr"), *was);
                    return true;
                }
            }
            NamedNode pPr(NumberingName("pPr"), XmlNode());
            if (was)
                pPr.second.Attributes() = was->Attributes();
            bool placed = false;
            // The children the schema puts before w:ind. The first child of the main namespace
            // that is not listed shows where a new w:ind belongs.
            static const char* const kBeforeInd[] = {
                "pStyle", "keepNext", "keepLines", "pageBreakBefore", "framePr", "widowControl", "numPr",
                "suppressLineNumbers", "pBdr", "shd", "tabs", "suppressAutoHyphens", "kinsoku", "wordWrap",
                "overflowPunct", "topLinePunct", "autoSpaceDE", "autoSpaceDN", "bidi", "adjustRightInd",
                "snapToGrid", "spacing"};
            if (was)
                for (const XmlNode::Child& c : was->Children())
                {
                    const bool isInd = IsWml(c.first) && c.first.GetLocalName() == LocalNameCode("ind");
                    if (isInd)
                    {
                        if (indents)
                            pPr.second.Children().push_back(LevelIndents(p, &c.second));
                        placed = true;
                        continue;
                    }
                    // Children of other namespaces count as standing before, so they do not
                    // trigger the insertion.
                    bool before = !IsWml(c.first);
                    for (const char* b : kBeforeInd)
                        before = before || c.first.GetLocalName() == LocalNameCode(b);
                    // With w:spacing and w:jc read but no w:ind, w:spacing is copied first, and
                    // w:jc then brings the new w:ind out ahead of itself.
                    if (!before && !placed && indents)
                    {
                        pPr.second.Children().push_back(LevelIndents(p, nullptr));
                        placed = true;
                    }
                    pPr.second.Children().push_back(c);
                }
            if (!placed && indents)
                pPr.second.Children().push_back(LevelIndents(p, nullptr));
            // A new level without indents gets no w:pPr, but one that was read stays, even when it
            // ends up empty.
            if (was || !pPr.second.Children().empty())
                made.push_back(std::move(pPr));
        }
        else if (row == "rPr")
        {
            // The kept properties; a new level's number font.
            if (const XmlNode* was = NumberingChildOf(read, "rPr"))
                made.emplace_back(NumberingName("rPr"), *was);
            else if (level.getCharacterProperties().getOverridden().FontIndexForASCIIText)
            {
                // Reached for a level whose ASCII font is set and for which no w:rPr was read. If
                // the font table or the font is missing, no w:rPr is written.
                const SC_FontTable* fonts = document.GetFontTable();
                const ORX::Smart_ptr<SC_Font> font =
                    fonts ? fonts->GetFontAt(level.getCharacterProperties().getFontIndexForASCIIText())
                          : ORX::Smart_ptr<SC_Font>();
                if (font)
                {
                    const CsString& n = font->GetFontFamilyName();
                    NamedNode rFonts(NumberingName("rFonts"), XmlNode());
                    const ORX::zvstring name(n.m_pBuffer, n.m_pBuffer + n.m_ulCount);
                    NumberingSet(rFonts.second, "ascii", name);
                    NumberingSet(rFonts.second, "hAnsi", name);
                    NamedNode rPr(NumberingName("rPr"), XmlNode());
                    rPr.second.Children().push_back(std::move(rFonts));
                    made.push_back(std::move(rPr));
                }
            }
        }
        else
            return false;
        return true;
    });
    return out;
}

// Both rows are answered by the model, so a kept child of either name goes out only through the
// code that makes it.
const char* const kLevelOverrideRows[] = {"startOverride", "lvl", nullptr};

// The level of a w:lvlOverride that reading took into the model: 0 to 8, the
// first element for its level; else -1 (the element is kept as read).
int ModelledOverrideLevel(const XmlNode& list, const XmlNode& element)
{
    // A missing, non-decimal or out-of-range w:ilvl gives -1, so such an element matches no level
    // of the model.
    const auto levelOf = [](const XmlNode& e) {
        int64_t v = -1;
        const ORX::zvstring* text = WmlAttribute(e, LocalNameCode("ilvl"));
        return text && DecimalValue(*text, v) && v >= 0 && v < WrdListFormat::s_bMaxNumberOfLevels
                   ? static_cast<int>(v)
                   : -1;
    };
    const int level = levelOf(element);
    if (level < 0)
        return -1;
    for (const XmlNode::Child& c : list.Children())
    {
        if (!IsWml(c.first) || c.first.GetLocalName() != LocalNameCode("lvlOverride"))
            continue;
        // Compares addresses, so element has to be the child inside list and not a copy of it. Of
        // two elements for level 2 the first gets 2; for the second the loop meets the first one
        // before it and returns -1.
        if (&c.second == &element)
            return level;
        if (levelOf(c.second) == level)
            return -1;
    }
    return -1;
}

// The w:lvlOverride elements of an override's level overrides, each over the
// one read for its level: a restart as w:startOverride, a whole level as
// w:lvl. Those reading did not take in stay as they were.
void LevelOverrideElements(Scribent_DOM& document, const WrdListFormatOverride& o, const XmlNode* read,
                           std::vector<NamedNode>& made)
{
    std::vector<const NamedNode*> kept;
    if (read)
        for (const NamedNode& c : read->Children())
            if (IsWml(c.first) && c.first.GetLocalName() == LocalNameCode("lvlOverride"))
                kept.push_back(&c);
    // Keeps a kept element from serving two overrides, and tells the last loop which ones are
    // still unwritten.
    std::vector<bool> used(kept.size(), false);
    for (uint32_t k = 0; k < o.getLevelOverrideCount(); ++k)
    {
        const WrdListLevelFormatOverride& level = o.getListLevelFormatOverride(static_cast<uint8_t>(k));
        const NamedNode* was = nullptr;
        for (size_t i = 0; i < kept.size() && !was; ++i)
            if (!used[i] && ModelledOverrideLevel(*read, kept[i]->second) == level.level)
            {
                used[i] = true;
                was = kept[i];
            }
        NamedNode out(was ? was->first : NumberingName("lvlOverride"), XmlNode());
        if (was)
            out.second.Attributes() = was->second.Attributes();
        NumberingSet(out.second, "ilvl", NumberingText(std::to_string(level.level)));
        const XmlNode* wasNode = was ? &was->second : nullptr;
        MergeChildren(out.second, wasNode, kLevelOverrideRows, [&](const std::string& row, std::vector<NamedNode>& m) {
            if (row == "startOverride")
            {
                // With the flag off no element is made, but the row still counts as the model's,
                // so a kept w:startOverride goes away.
                if (level.startAtFlag)
                {
                    const XmlNode* given = NumberingChildOf(wasNode, "startOverride");
                    NamedNode leaf(NumberingName("startOverride"), given ? *given : XmlNode());
                    NumberingSet(leaf.second, "val", NumberingText(std::to_string(level.startAt)));
                    m.push_back(std::move(leaf));
                }
                return true;
            }
            // The whole level goes out only when the override has formatting and holds a level;
            // otherwise a kept w:lvl is dropped too.
            if (level.getFormatting() && level.getListLevelFormat())
            {
                const NamedNode* lvl = nullptr;
                if (wasNode)
                    for (const NamedNode& c : wasNode->Children())
                        if (!lvl && IsWml(c.first) && c.first.GetLocalName() == LocalNameCode("lvl"))
                            lvl = &c;
                m.push_back(LevelElement(document, *level.getListLevelFormat(), level.level, lvl));
            }
            return true;
        });
        made.push_back(std::move(out));
    }
    // Elements that reading never took in follow the model's. One that it did take in, but that
    // has no override in the model now, is left out.
    for (size_t i = 0; i < kept.size(); ++i)
        if (!used[i] && ModelledOverrideLevel(*read, kept[i]->second) < 0)
            made.push_back(*kept[i]);
}

} // namespace

std::vector<int32_t> NumberingIds(Scribent_DOM& document)
{
    const DocxDocumentRecord* record = DocxRecordOf(document);
    const DocxNumberingRecord* kept = record ? record->numbering.get() : nullptr;
    const uint32_t count = document.ListData().Overrides().Count();
    std::vector<int32_t> ids;
    // With nothing kept the first new id is 1, as a w:numId of 0 means no list.
    int64_t largest = 0;
    if (kept)
    {
        for (const auto& l : kept->lists)
            largest = std::max<int64_t>(largest, l.first);
        // These lists are written back with their own ids, so the new ids have to start above them
        // as well.
        for (const NamedNode& u : kept->unusable)
        {
            int64_t v = 0;
            if (const ORX::zvstring* text = WmlAttribute(u.second, LocalNameCode("numId")))
                if (DecimalValue(*text, v))
                    largest = std::max(largest, v);
        }
    }
    // The kept lists stand first in the overrides, in the same order. With kept ids 1 and 4, an
    // unusable list with id 7 and four overrides, the result is 1, 4, 8, 9.
    for (uint32_t i = 0; i < count; ++i)
    {
        if (kept && i < kept->lists.size())
            ids.push_back(kept->lists[i].first);
        else
            ids.push_back(static_cast<int32_t>(std::min<int64_t>(++largest, 0x7FFFFFFF)));
    }
    return ids;
}

bool NumberingElement(Scribent_DOM& document, NamedNode& out)
{
    const DocxDocumentRecord* record = DocxRecordOf(document);
    const DocxNumberingRecord* kept = record ? record->numbering.get() : nullptr;
    WrdListFormatTable& formats = *document.ListData().FormatTable().getVeltrixObject();
    WrdListFormatOverrideTable& overrides = *document.ListData().Overrides().getVeltrixObject();
    // With neither formats nor overrides, out is left untouched and false tells the caller that
    // there is no element to write.
    if (formats.count() == 0 && overrides.count() == 0)
        return false;
    out.first = kept && kept->name.GetLocalName() ? kept->name : NumberingName("numbering");
    out.second = XmlNode();
    XmlNode& root = out.second;
    if (kept)
        root.Attributes() = kept->attributes;
    // Writes back the kept children that are neither definitions nor lists. They go in one of
    // three places: 0 before the definitions, 1 between definitions and lists, 2 at the end.
    const auto other = [&](int row) {
        if (kept)
            for (const auto& o : kept->other)
                if (o.first == row)
                    root.Children().push_back(o.second);
    };

    // The definitions' ids: as read, else above the largest.
    std::vector<int32_t> definitionIds;
    // Starts at -1 so that the first new definition gets id 0. With ids 0 and 3 read and one
    // definition added, the new one gets 4.
    int64_t largest = -1;
    if (kept)
        for (const auto& d : kept->definitions)
            largest = std::max<int64_t>(largest, d.first);
    for (uint32_t j = 0; j < formats.count(); ++j)
    {
        const WrdListFormat* f = formats.getList(j);
        // A definition keeps its id only if the one read at the same position has its listID; any
        // other counts as new.
        if (kept && j < kept->definitions.size() && kept->definitions[j].first == f->listID)
            definitionIds.push_back(f->listID);
        else
            definitionIds.push_back(static_cast<int32_t>(std::min<int64_t>(++largest, 0x7FFFFFFF)));
    }

    other(0);
    for (uint32_t j = 0; j < formats.count(); ++j)
    {
        const WrdListFormat& f = *formats.getList(j);
        // The same test as for the ids, so a definition written over a kept element also carries
        // that element's id.
        const NamedNode* read = kept && j < kept->definitions.size() && kept->definitions[j].first == f.listID
                                    ? &kept->definitions[j].second
                                    : nullptr;
        NamedNode definition(read ? read->first : NumberingName("abstractNum"), XmlNode());
        if (read)
            definition.second.Attributes() = read->second.Attributes();
        NumberingSet(definition.second, "abstractNumId", NumberingText(std::to_string(definitionIds[j])));
        // The levels read beyond the nine the engine holds stay after them.
        std::vector<const NamedNode*> readLevels;
        if (read)
            for (const NamedNode& c : read->second.Children())
                if (IsWml(c.first) && c.first.GetLocalName() == LocalNameCode("lvl"))
                    readLevels.push_back(&c);
        MergeChildren(definition.second, read ? &read->second : nullptr, kDefinitionRows,
              [&](const std::string& row, std::vector<NamedNode>& made) {
                  // A simple list is singleLevel whatever its flags say; bit 0x08 decides between
                  // hybridMultilevel and multilevel only for the others.
                  if (row == "multiLevelType")
                      made.push_back(NumberingLeaf("multiLevelType",
                                          NumberingText(f.simpleList ? "singleLevel"
                                                            : (f.listFlags & 0x08u) ? "hybridMultilevel" : "multilevel")));
                  else if (row == "tmpl")
                  {
                      // Eight hex digits with leading zeros: a code of 0x1A2B goes out as
                      // 00001A2B.
                      char hex[16];
                      std::snprintf(hex, sizeof hex, "%08X", static_cast<uint32_t>(f.templateCode));
                      made.push_back(NumberingLeaf("tmpl", NumberingText(hex)));
                  }
                  else if (row == "lvl")
                  {
                      // Capped by the levels actually held, so getListLevel is not asked for one
                      // that is missing.
                      const uint32_t levels = std::min<uint32_t>(f.levelCount, f.getNumberOfLevelsHeld());
                      for (uint32_t i = 0; i < levels; ++i)
                          made.push_back(LevelElement(document, *f.getListLevel(static_cast<uint8_t>(i)), i,
                                                      i < readLevels.size() ? readLevels[i] : nullptr));
                      for (size_t i = levels; i < readLevels.size(); ++i)
                          made.push_back(*readLevels[i]);
                  }
                  else
                      return false;
                  return true;
              });
        root.Children().push_back(std::move(definition));
    }
    other(1);
    // Whatever refers to a list by w:numId has to take the id from this same function, or it could
    // name a different list.
    const std::vector<int32_t> ids = NumberingIds(document);
    for (uint32_t i = 0; i < overrides.count(); ++i)
    {
        const WrdListFormatOverride& o = overrides.getFormatOverride(i);
        const NamedNode* read = kept && i < kept->lists.size() ? &kept->lists[i].second : nullptr;
        NamedNode list(read ? read->first : NumberingName("num"), XmlNode());
        if (read)
            list.second.Attributes() = read->second.Attributes();
        NumberingSet(list.second, "numId", NumberingText(std::to_string(ids[i])));
        int32_t definition = -1;
        // The list names its definition by listID, but the file needs the id given out above,
        // which can differ for a new definition.
        for (uint32_t j = 0; j < formats.count() && definition < 0; ++j)
            if (formats.getList(j)->listID == o.listID)
                definition = definitionIds[j];
        MergeChildren(list.second, read ? &read->second : nullptr, kListRows,
              [&](const std::string& row, std::vector<NamedNode>& made) {
                  if (row == "lvlOverride")
                  {
                      LevelOverrideElements(document, o, read ? &read->second : nullptr, made);
                      return true;
                  }
                  if (row != "abstractNumId")
                      return false;
                  // Without a matching definition no w:abstractNumId goes out, not even the kept
                  // one, since the row is answered all the same.
                  if (definition >= 0)
                      made.push_back(NumberingLeaf("abstractNumId", NumberingText(std::to_string(definition))));
                  return true;
              });
        root.Children().push_back(std::move(list));
    }
    // Lists that reading kept aside go back as they were, after the model's lists and before the
    // children of place 2.
    if (kept)
        for (const NamedNode& u : kept->unusable)
            root.Children().push_back(u);
    other(2);
    return true;
}

} } // namespace ORX::ZavOFilter
