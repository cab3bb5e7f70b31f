/*
 * Turns the numbering part of a .docx into the document's list tables. ReadNumbering walks the
 * children of the numbering element once, in order: each definition becomes a list format with its
 * levels, and each list that names a definition already met becomes an override entry. Alongside
 * them it fills a record holding the XML of each child, and ListOfNumberingId later searches that
 * record to turn a numbering id into a position. The name and value tables at the top serve both
 * directions, text to number and number to text.
 */
#include "openxml/docx/import/NumberingBuilders.h"

#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_ListData.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "formats/word/WrdListFormat.h"
#include "formats/word/WrdObjectFactory.h"
#include "foundation/base/CsException.h"
#include "openxml/docx/DocxRecords.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/LevelText.h"
#include "openxml/docx/import/ParagraphBuilders.h"
#include "openxml/docx/import/RunBuilders.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>
#include <memory>

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::NamedNode;
using OfficeOpenXML::XmlNode;
using namespace ORX::SCEngine;

namespace {

// Pairs a word of the file with the number stored for it. The tables are searched from either side
// and the first match wins, so a new row must repeat neither a text nor a value already in its
// table, or it can't be converted back to itself.
struct NumberingRow
{
    const char* text;
    int value;
};

// The values are not in sequence and have gaps. A value without a row, such as 8, has no name, and
// a word without a row has no value.
const NumberingRow kNumberFormats[] = {
    {"decimal", 0},           {"lowerLetter", 4},        {"upperLetter", 3},
    {"lowerRoman", 2},        {"upperRoman", 1},         {"bullet", 23},
    {"ordinal", 5},           {"ordinalText", 7},        {"cardinalText", 6},
    {"aiueo", 12},            {"iroha", 13},             {"aiueoFullWidth", 20},
    {"irohaFullWidth", 21},   {"decimalFullWidth", 14},  {"decimalHalfWidth", 15},
    {"decimalEnclosedCircle", 18}, {"decimalFullWidth2", 19}, {"decimalZero", 22},
    {"koreanDigital2", 24},   {"koreanDigital", 25},     {"koreanLegal", 41},
    {"koreanCounting", 42},   {"chosung", 43},           {"ganada", 44},
    {"chineseCounting", 26},  {"chineseCountingThousand", 27}, {"chineseLegalSimplified", 28},
    {"decimalEnclosedCircleChinese", 29}, {"taiwaneseCounting", 33}, {"taiwaneseCountingThousand", 34},
    {"taiwaneseDigital", 35}, {"hebrew1", 45},           {"hebrew2", 47},
    {"arabicAlpha", 46},      {"arabicAbjad", 48},       {"numberInDash", 57},
    {"none", 255},
};

// What follows a level's number: the values a Word level stores.
const NumberingRow kLevelSuffixes[] = {{"tab", 0}, {"space", 1}, {"nothing", 2}};

// The value 5 has no row here, so its name lookup gives null.
const NumberingRow kLevelJustifications[] = {{"left", 0},       {"center", 1}, {"right", 2},
                                      {"both", 3},       {"distribute", 4}, {"numTab", 6}};

// The row count is deduced from the array, so a table can grow without any change here. The result
// -1 means the word is not listed; no row may use it as a value, since callers test for a negative
// result.
template <size_t N>
int NumberingValueOf(const ORX::zvstring& text, const NumberingRow (&rows)[N])
{
    for (const NumberingRow& r : rows)
        if (TextIs(text, r.text))
            return r.value;
    return -1;
}

// The pointer returned is to a string literal and stays valid for the whole run. Callers must be
// ready for null.
template <size_t N>
const char* NumberingNameOf(int value, const NumberingRow (&rows)[N])
{
    for (const NumberingRow& r : rows)
        if (r.value == value)
            return r.text;
    return nullptr;
}

// Looks at direct children only and returns the first match in document order. The pointer leads
// into e, so it must not outlive that node.
const XmlNode* NumberingChild(const XmlNode& e, unsigned int local)
{
    for (const XmlNode::Child& c : e.Children())
        if (c.first.GetLocalName() == local && IsWml(c.first))
            return &c.second;
    return nullptr;
}

// Null stands for both a missing child and a child without a w:val, so callers treat the two
// alike.
const ORX::zvstring* NumberingChildValue(const XmlNode& e, unsigned int local)
{
    static const unsigned int val = LocalNameCode("val");
    const XmlNode* child = NumberingChild(e, local);
    return child ? WmlAttribute(*child, val) : nullptr;
}

// Takes a null text as a failed read, which lets callers pass a lookup's result straight in. They
// set value to their own default beforehand and mostly ignore or test the result.
bool NumberingNumber(const ORX::zvstring* text, int64_t& value)
{
    return text && DecimalValue(*text, value);
}

// The cast is unchecked, so kind must be the one that creates a T. The caller owns the object; a
// null from the factory becomes an exception, so the result needs no test.
template <class T> T* MadeWordObject(WordObjectEnum kind)
{
    WrdObjectFactory factory;
    WrdObject* made = factory.createObject(kind);
    if (!made)
        throw CsException(1004);
    return static_cast<T*>(made);
}

// One level from its w:lvl.
WrdListLevelFormat* ReadLevel(Scribent_DOM& document, const XmlNode& lvl)
{
    static const unsigned int start = LocalNameCode("start"), numFmt = LocalNameCode("numFmt"),
                              lvlText = LocalNameCode("lvlText"), lvlJc = LocalNameCode("lvlJc"),
                              suff = LocalNameCode("suff"),
                              pPr = LocalNameCode("pPr"), rPr = LocalNameCode("rPr");
    // Held here until the release at the end, so an exception while the properties are read does
    // not leak the level. Anything the element leaves out, or names with an unlisted word, keeps
    // the value the new object came with.
    std::unique_ptr<WrdListLevelFormat> level(MadeWordObject<WrdListLevelFormat>(eWrdListLevelFormat));
    int64_t v = 0;
    if (NumberingNumber(NumberingChildValue(lvl, start), v))
        level->startAt = static_cast<int32_t>(v);
    if (const ORX::zvstring* f = NumberingChildValue(lvl, numFmt))
    {
        const int format = NumberFormatOf(*f);
        if (format >= 0)
            level->numberFormat = static_cast<NumberFormatEnums>(format);
    }
    if (const ORX::zvstring* f = NumberingChildValue(lvl, suff))
    {
        const int follow = LevelSuffixOf(*f);
        if (follow >= 0)
            level->followCharacter = follow;
    }
    if (const ORX::zvstring* j = NumberingChildValue(lvl, lvlJc))
    {
        const int justification = LevelJustificationOf(*j);
        if (justification >= 0)
            level->alignment = justification;
    }
    if (const ORX::zvstring* t = NumberingChildValue(lvl, lvlText))
    {
        // Cleared first because the conversion is given this array along with the text, and
        // positions of an earlier text must not remain.
        std::memset(level->levelNumberPositions, 0, sizeof level->levelNumberPositions);
        ORX::zvstring text = LevelTextFromFile(*t, level->levelNumberPositions);
        // The length is stored in 16 bits. Without the cut a text of 0x10000 units would be
        // recorded with length 0.
        if (text.size() > 0xFFFF)
            text.resize(0xFFFF);
        // The length is set before the buffer is asked for, and the copy below relies on the two
        // agreeing. The copy counts bytes: three units take 6 bytes where an unsigned short has
        // two.
        level->setNumberTextLength(static_cast<uint16_t>(text.size()));
        if (!text.empty() && level->getNumberText())
            std::memcpy(level->getNumberText(), text.data(), text.size() * sizeof(unsigned short));
    }
    if (const XmlNode* p = NumberingChild(lvl, pPr))
    {
        // The wrapper stands on the level's own properties, so what is read lands in the level
        // directly.
        SC_ParagraphProperties properties(&level->getParagraphPropertiesReference(), false);
        ReadParagraphProperties(p->Children(), properties);
    }
    if (const XmlNode* r = NumberingChild(lvl, rPr))
    {
        SC_CharacterProperties properties(&level->getCharacterPropertiesReference(), false);
        ReadRunProperties(document, r->Children(), properties, nullptr);
    }
    return level.release();
}

// The level overrides of a w:num: per w:lvlOverride of a level 0 to 8 (the
// first for each level), a restart (w:startOverride) and a whole level
// (w:lvl) standing for the definition's.
void ReadLevelOverrides(Scribent_DOM& document, const XmlNode& num, WrdListFormatOverride& entry)
{
    static const unsigned int lvlOverride = LocalNameCode("lvlOverride"), ilvl = LocalNameCode("ilvl"),
                              startOverride = LocalNameCode("startOverride"), lvl = LocalNameCode("lvl");
    // Collected before anything is written because the entry needs the final count first. The
    // pointers lead into num, which stays unchanged throughout.
    std::vector<std::pair<uint8_t, const XmlNode*>> found;
    for (const XmlNode::Child& c : num.Children())
    {
        if (c.first.GetLocalName() != lvlOverride || !IsWml(c.first))
            continue;
        // Starts at -1, though a missing or unreadable w:ilvl already skips the override by the
        // failed read.
        int64_t level = -1;
        if (!NumberingNumber(WmlAttribute(c.second, ilvl), level) || level < 0 ||
            level >= WrdListFormat::s_bMaxNumberOfLevels)
            continue;
        bool seen = false;
        for (const auto& f : found)
            seen = seen || f.first == level;
        if (!seen)
            found.emplace_back(static_cast<uint8_t>(level), &c.second);
    }
    // Entries are packed and addressed by k, not by level: overrides of levels 2 and 5 become
    // entries 0 and 1, with the level stored in each.
    entry.setNumberOfLevelsOverridden(static_cast<uint8_t>(found.size()));
    for (size_t k = 0; k < found.size(); ++k)
    {
        WrdListLevelFormatOverride& o = entry.getListLevelFormatOverrideReference(static_cast<uint8_t>(k));
        o.level = found[k].first;
        int64_t start = 0;
        // A start outside the 32-bit range counts as no restart, so the flag stays unset instead
        // of a truncated number being stored.
        if (NumberingNumber(NumberingChildValue(*found[k].second, startOverride), start) && start >= INT32_MIN &&
            start <= INT32_MAX)
        {
            o.startAtFlag = true;
            o.startAt = static_cast<int32_t>(start);
        }
        const XmlNode* whole = NumberingChild(*found[k].second, lvl);
        if (whole && o.getListLevelFormatReference())
        {
            o.setFormatting(1);
            // ReadLevel makes a new object; its contents are assigned over the level the entry
            // already has, and the temporary is freed at the end of the block.
            std::unique_ptr<WrdListLevelFormat> read(ReadLevel(document, *whole));
            *o.getListLevelFormatReference() = *read;
        }
    }
}

} // namespace

// These six are the tables' only way out of this unit. An unknown word gives -1 and an unknown
// value gives null.
int NumberFormatOf(const ORX::zvstring& name) { return NumberingValueOf(name, kNumberFormats); }
const char* NumberFormatName(int value) { return NumberingNameOf(value, kNumberFormats); }
int LevelJustificationOf(const ORX::zvstring& name) { return NumberingValueOf(name, kLevelJustifications); }
const char* LevelJustificationName(int value) { return NumberingNameOf(value, kLevelJustifications); }
int LevelSuffixOf(const ORX::zvstring& name) { return NumberingValueOf(name, kLevelSuffixes); }
const char* LevelSuffixName(int value) { return NumberingNameOf(value, kLevelSuffixes); }

void ReadNumbering(Scribent_DOM& document, DocxDocumentRecord& record, const OfficeOpenXML::XmlName& name,
                   const XmlNode& numbering)
{
    static const unsigned int abstractNum = LocalNameCode("abstractNum"), num = LocalNameCode("num"),
                              abstractNumId = LocalNameCode("abstractNumId"), numId = LocalNameCode("numId"),
                              multiLevelType = LocalNameCode("multiLevelType"), tmpl = LocalNameCode("tmpl"),
                              lvl = LocalNameCode("lvl");
    // Built aside and attached to the record as the last step, so an exception on the way leaves
    // record.numbering as it was.
    std::unique_ptr<DocxNumberingRecord> kept(new DocxNumberingRecord);
    kept->name = name;
    kept->attributes = numbering.Attributes();
    SC_ListData& lists = document.ListData();
    // Tells which kind came last before a child of another sort: 0 for neither, 1 for a
    // definition, 2 for a list. It is stored with that child as its place.
    int row = 0;
    // The definitions' ids, to tell a list naming none.
    std::vector<int32_t> ids;
    for (const XmlNode::Child& c : numbering.Children())
    {
        const unsigned int local = c.first.GetLocalName();
        const XmlNode& e = c.second;
        if (IsWml(c.first) && local == abstractNum)
        {
            row = 1;
            // A definition without a readable id goes in as 0.
            int64_t id = 0;
            NumberingNumber(WmlAttribute(e, abstractNumId), id);
            std::unique_ptr<WrdListFormat> format(MadeWordObject<WrdListFormat>(eWrdListFormat));
            format->listID = static_cast<int32_t>(id);
            if (const ORX::zvstring* type = NumberingChildValue(e, multiLevelType))
            {
                if (TextIs(*type, "singleLevel"))
                    format->simpleList = true;
                else if (TextIs(*type, "multilevel"))
                {
                    format->simpleList = false;
                    // Only bit 0x08 tells the two multi-level kinds apart; the other flags are
                    // left alone.
                    format->listFlags &= static_cast<uint8_t>(~0x08u);
                }
                else if (TextIs(*type, "hybridMultilevel"))
                {
                    format->simpleList = false;
                    format->listFlags |= 0x08u;
                }
            }
            if (const ORX::zvstring* code = NumberingChildValue(e, tmpl))
            {
                uint32_t value = 0;
                size_t digits = 0;
                // Reads up to eight hexadecimal digits, as in 1F: 1, then 1 * 16 + 15 = 31. A
                // foreign character or a ninth digit resets digits to 0, which drops the whole
                // code, as an empty text does. Eight digits fill 32 bits exactly, so value can't
                // overflow.
                for (unsigned short u : *code)
                {
                    const int d = u >= '0' && u <= '9' ? u - '0' : u >= 'A' && u <= 'F' ? u - 'A' + 10
                                                               : u >= 'a' && u <= 'f' ? u - 'a' + 10 : -1;
                    if (d < 0 || ++digits > 8)
                    {
                        digits = 0;
                        break;
                    }
                    value = value * 16 + static_cast<uint32_t>(d);
                }
                if (digits)
                    format->templateCode = static_cast<int32_t>(value);
            }
            // Levels in document order, the first nine.
            format->levelCount = 0;
            for (const XmlNode::Child& l : e.Children())
            {
                if (l.first.GetLocalName() != lvl || !IsWml(l.first))
                    continue;
                if (format->levelCount >= WrdListFormat::s_bMaxNumberOfLevels)
                    break;
                format->append(ReadLevel(document, l.second));
                ++format->levelCount;
            }
            // Must come before the next line, where release leaves format null.
            ids.push_back(format->listID);
            lists.FormatTable().Append(new SC_ListFormat(format.release()));
            kept->definitions.emplace_back(static_cast<int32_t>(id), NamedNode(c.first, e));
            continue;
        }
        if (IsWml(c.first) && local == num)
        {
            row = 2;
            int64_t listId = 0, id = 0;
            NumberingNumber(WmlAttribute(e, numId), id);
            bool known = NumberingNumber(NumberingChildValue(e, abstractNumId), listId);
            // Only definitions met earlier in the walk count, so a list standing before its
            // definition is treated as naming none.
            known = known && std::find(ids.begin(), ids.end(), static_cast<int32_t>(listId)) != ids.end();
            if (!known)
            {
                // Kept apart so that it takes no position among the lists.
                kept->unusable.emplace_back(c.first, e);
                continue;
            }
            std::unique_ptr<WrdListFormatOverride> entry(
                MadeWordObject<WrdListFormatOverride>(eWrdListFormatOverride));
            entry->listID = static_cast<int32_t>(listId);
            ReadLevelOverrides(document, e, *entry);
            // The override and its record are appended as a pair. This keeps both in the same
            // order, which the positions given by ListOfNumberingId depend on.
            lists.Overrides().Append(new SC_ListFormatOverride(entry.release()));
            kept->lists.emplace_back(static_cast<int32_t>(id), NamedNode(c.first, e));
            continue;
        }
        kept->other.emplace_back(row, NamedNode(c.first, e));
    }
    record.numbering = std::move(kept);
}

// Gives a position counted from 1, with 0 for numId 0 and -1 for an id not among the usable lists.
// With ids 3, 5 and 8 where 5 names no definition, 3 gives 1, 8 gives 2 and 5 gives -1. If an id
// occurs twice, the first one is found.
int32_t ListOfNumberingId(const Scribent_DOM& document, int64_t numId)
{
    if (numId == 0)
        return 0;
    const DocxDocumentRecord* record = DocxRecordOf(document);
    if (!record || !record->numbering)
        return -1;
    const auto& lists = record->numbering->lists;
    for (size_t i = 0; i < lists.size(); ++i)
        if (lists[i].first == numId)
            return static_cast<int32_t>(i + 1);
    return -1;
}

} } // namespace ORX::ZavOFilter
