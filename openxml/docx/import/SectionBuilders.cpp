/*
 * Turns a w:sectPr element into the engine's section properties and adds the section that carries
 * them to the document. AddSection is the entry for a whole section: it works out the text range
 * from the section before it, has ReadSectionProperties fill a property set, and stores that set
 * in the document's table under an index. Values given as words go through small tables that pair
 * each word with the engine's number, and a word found in no table changes nothing. A tracked
 * change of the formatting makes a second property set, read by the same function, so the section
 * then holds both the former and the present formatting.
 */
#include "openxml/docx/import/SectionBuilders.h"

#include "engines/wordprocessing/model/SC_SectionProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "formats/word/WrdSectionProperties.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/import/ParagraphBuilders.h"
#include "openxml/docx/import/RunBuilders.h"
#include "formats/word/WrdDateTime.h"

#include <list>
#include <memory>

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::XmlNode;
using namespace ORX::SCEngine;

namespace {

// One word an attribute may hold and the number the engine stores for it. The numbers are written
// out because they don't always follow the row's place: orientations and footnote places begin at
// 1.
struct SectionValue
{
    const char* text;
    int value;
};

// Looks text up in a table and gives its number. Null text (an absent attribute) and an unknown
// word both give false and leave value as it was, so a caller may use value only after true. N is
// deduced from the array, so these tables need no closing row.
template <size_t N>
bool SectionRowOf(const ORX::zvstring* text, const SectionValue (&rows)[N], int& value)
{
    if (!text)
        return false;
    for (const SectionValue& row : rows)
        if (TextIs(*text, row.text))
        {
            value = row.value;
            return true;
        }
    return false;
}

// The number found is cast straight to SectionBreakEnums, so these values must stay equal to that
// enumeration's.
const SectionValue kSectionBreaks[] = {
    {"continuous", 0}, {"nextColumn", 1}, {"nextPage", 2}, {"evenPage", 3}, {"oddPage", 4}};
// Cast to GridDescriptorEnums by the reader, so the same tie to an enumeration holds here.
const SectionValue kSectionGrids[] = {{"default", 0}, {"linesAndChars", 1}, {"lines", 2}, {"snapToChars", 3}};
const SectionValue kSectionOrientations[] = {{"portrait", 1}, {"landscape", 2}};
// Serves footnotes and endnotes alike. It can't be shared with the line number table: "continuous"
// is 0 here and 2 there.
const SectionValue kNoteRestarts[] = {{"continuous", 0}, {"eachSect", 1}, {"eachPage", 2}};
// Where a section's footnotes stand, as a .doc counts it.
const SectionValue kFootnotePlaces[] = {{"pageBottom", 1}, {"beneathText", 2}};
// Where line numbers start again, as a .doc counts it.
const SectionValue kLineRestarts[] = {{"newPage", 0}, {"newSection", 1}, {"continuous", 2}};
// The text's place on the page between the margins, as a .doc counts it.
const SectionValue kVerticalPlaces[] = {{"top", 0}, {"center", 1}, {"both", 2}, {"bottom", 3}};
// Which pages have the page's border, as a .doc counts them.
const SectionValue kBorderPages[] = {{"allPages", 0}, {"firstPage", 1}, {"notFirstPage", 2}};
const SectionValue kBorderDepths[] = {{"front", 0}, {"back", 1}};
const SectionValue kBorderOrigins[] = {{"text", 0}, {"page", 1}};

// Reads a decimal attribute of e by its local name. It gives false and leaves value alone when the
// attribute is absent or isn't a decimal number, which lets a caller tell "not given" from a given
// 0.
bool SectionInteger(const XmlNode& e, const char* local, int32_t& value)
{
    int64_t v = 0;
    const ORX::zvstring* text = WmlAttribute(e, LocalNameCode(local));
    if (!text || !DecimalValue(*text, v))
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

// An on/off attribute: "true", "on", "1" or "false", "off", "0".
bool SectionOnOff(const XmlNode& e, const char* local, bool& value)
{
    // The result says whether the attribute was read and value says what it held, so "off" returns
    // true with value false. Any other word, like an absent attribute, returns false and leaves
    // value unchanged.
    const ORX::zvstring* text = WmlAttribute(e, LocalNameCode(local));
    if (!text)
        return false;
    for (const char* on : {"true", "on", "1"})
        if (TextIs(*text, on))
            return (value = true);
    for (const char* off : {"false", "off", "0"})
        if (TextIs(*text, off))
        {
            value = false;
            return true;
        }
    return false;
}

} // namespace

// Shared by page, footnote and endnote numbering. The loops over it stop at the row with the null
// name, which must stay last. The number comes from the row and not from its position:
// "decimalZero" stands at index 10 but gives 22.
const PageNumberFormat kPageNumberFormats[] = {
    {"decimal", 0},     {"upperRoman", 1}, {"lowerRoman", 2},    {"upperLetter", 3},
    {"lowerLetter", 4}, {"ordinal", 5},    {"cardinalText", 6},  {"ordinalText", 7},
    {"hex", 8},         {"chicago", 9},    {"decimalZero", 22},  {"numberInDash", 57},
    {nullptr, 0}};

// Sets only what the element states: a missing child, a missing attribute or an unknown word
// leaves the property as the caller passed it in. Children are taken in document order, so a later
// child of the same name overwrites the values an earlier one set. A w:sectPrChange matches no
// branch and is passed over here; AddSection deals with it.
void ReadSectionProperties(const XmlNode& sectPr, SC_SectionProperties& properties)
{
    static const unsigned int type = LocalNameCode("type"), pgSz = LocalNameCode("pgSz"),
                              pgMar = LocalNameCode("pgMar"), cols = LocalNameCode("cols"),
                              docGrid = LocalNameCode("docGrid"), val = LocalNameCode("val"),
                              pgNumType = LocalNameCode("pgNumType"), titlePg = LocalNameCode("titlePg"),
                              footnotePr = LocalNameCode("footnotePr"), endnotePr = LocalNameCode("endnotePr"),
                              numFmt = LocalNameCode("numFmt"), numStart = LocalNameCode("numStart"),
                              numRestart = LocalNameCode("numRestart"), lnNumType = LocalNameCode("lnNumType"),
                              pos = LocalNameCode("pos"),
                              vAlign = LocalNameCode("vAlign"), pgBorders = LocalNameCode("pgBorders");
    WrdSectionProperties& w = *properties.getVeltrixObject();
    for (const XmlNode::Child& c : sectPr.Children())
    {
        // An element of another namespace can have the same local name, so the namespace is tested
        // before the name decides the branch.
        if (!IsWml(c.first))
            continue;
        const unsigned int local = c.first.GetLocalName();
        const XmlNode& e = c.second;
        // Scratch values, fresh for each child. Within one child they are reused from attribute to
        // attribute, so each may be used only behind a helper that returned true; otherwise it may
        // still hold the attribute read before.
        int32_t v = 0;
        int row = 0;
        bool on = false;
        if (local == type)
        {
            if (SectionRowOf(WmlAttribute(e, val), kSectionBreaks, row))
                w.setBreak(static_cast<SectionBreakEnums>(row));
        }
        else if (local == pgSz)
        {
            // Width, height and orientation are read independently: a landscape word does not swap
            // the two sizes here.
            if (SectionInteger(e, "w", v))
                w.setPageWidth(v);
            if (SectionInteger(e, "h", v))
                w.setPageHeight(v);
            if (SectionRowOf(WmlAttribute(e, LocalNameCode("orient")), kSectionOrientations, row))
                w.setPageOrientation(row);
        }
        else if (local == pgMar)
        {
            // Each distance stands by itself, so one absent attribute leaves just that one at its
            // earlier value.
            if (SectionInteger(e, "top", v))
                w.setTopMargin(v);
            if (SectionInteger(e, "bottom", v))
                w.setBottomMargin(v);
            if (SectionInteger(e, "left", v))
                w.setLeftMargin(v);
            if (SectionInteger(e, "right", v))
                w.setRightMargin(v);
            if (SectionInteger(e, "header", v))
                w.setTopPositionOfHeader(v);
            if (SectionInteger(e, "footer", v))
                w.setBottomPositionOfFooter(v);
            if (SectionInteger(e, "gutter", v))
                w.setGutterWidth(v);
        }
        else if (local == cols)
        {
            // The engine counts columns less one, as the .doc format does.
            if (SectionInteger(e, "num", v))
                w.setNumberOfColumnsMinusOne(static_cast<int16_t>(v - 1));
            if (SectionInteger(e, "space", v))
                w.setDistanceBetweenColumns(v);
            if (SectionOnOff(e, "equalWidth", on))
                w.setEvenlySpaced(on ? 1 : 0);
            if (SectionOnOff(e, "sep", on))
                w.setLineBetweenColumns(on ? 1 : 0);
            // Columns of their own widths: each one's width and the space
            // after it.
            static const unsigned int col = LocalNameCode("col");
            // Index of the next w:col among those accepted; other children don't advance it.
            unsigned int at = 0;
            for (const XmlNode::Child& c : e.Children())
            {
                if (!IsWml(c.first) || c.first.GetLocalName() != col || at > WrdSectionProperties::kLastColumn)
                    continue;
                // The index advances even when the width or gap below can't be used, so the
                // columns after it keep their places. With three w:col elements whose second has
                // no width, the third is still stored as column 2.
                const unsigned char column = static_cast<unsigned char>(at++);
                // The sign is tested before the cast, since -1 would become 4294967295 as an
                // unsigned width. The gap below is guarded in the same way.
                if (SectionInteger(c.second, "w", v) && v >= 0)
                    w.setColumnWidthSpacing(column, static_cast<uint32_t>(v));
                if (SectionInteger(c.second, "space", v) && v >= 0)
                    w.setColumnGap(column, static_cast<uint32_t>(v));
            }
        }
        else if (local == pgNumType)
        {
            // A first number starts the section's numbering again there.
            if (SectionInteger(e, "start", v))
            {
                w.setPageNumberStart(v);
                w.setPageNumberRestart(1);
            }
            // Read whether or not a start was given, so a section can change its number format and
            // still go on counting. "lowerRoman" stores 2.
            if (const ORX::zvstring* format = WmlAttribute(e, LocalNameCode("fmt")))
                for (const PageNumberFormat* f = kPageNumberFormats; f->name; ++f)
                    if (TextIs(*format, f->name))
                    {
                        w.setNumberFormat(f->number);
                        break;
                    }
        }
        else if (local == footnotePr || local == endnotePr)
        {
            // How the section numbers its notes: their format, first number
            // and where the numbering starts again.
            const bool endnotes = local == endnotePr;
            // Both note kinds have the same children, so one loop reads them and the endnotes flag
            // picks the setter.
            for (const XmlNode::Child& n : e.Children())
            {
                if (!IsWml(n.first))
                    continue;
                const unsigned int what = n.first.GetLocalName();
                if (what == numFmt)
                {
                    if (const ORX::zvstring* format = WmlAttribute(n.second, val))
                        for (const PageNumberFormat* f = kPageNumberFormats; f->name; ++f)
                            if (TextIs(*format, f->name))
                            {
                                if (endnotes)
                                    w.setEndnoteNumberFormat(f->number);
                                else
                                    w.setFootnoteNumberFormat(f->number);
                                break;
                            }
                }
                else if (what == numStart)
                {
                    // The number is stored in 16 bits, so only 1 to 65535 is taken; 65536 would be
                    // cut to 0. A value outside the range leaves the start number unchanged.
                    if (SectionInteger(n.second, "val", v) && v >= 1 && v <= 0xFFFF)
                    {
                        if (endnotes)
                            w.setEndnoteStartNumber(static_cast<uint16_t>(v));
                        else
                            w.setFootnoteStartNumber(static_cast<uint16_t>(v));
                    }
                }
                else if (what == pos)
                {
                    // A section's endnotes stand where the document's do.
                    if (!endnotes && SectionRowOf(WmlAttribute(n.second, val), kFootnotePlaces, row))
                        w.setFootnotePosition(row);
                }
                else if (what == numRestart)
                {
                    if (SectionRowOf(WmlAttribute(n.second, val), kNoteRestarts, row))
                    {
                        if (endnotes)
                            w.setEndnoteNumberingRestart(row);
                        else
                            w.setFootnoteNumberingRestart(row);
                    }
                }
            }
        }
        else if (local == lnNumType)
        {
            // Line numbers: every how many lines, from what number, how far
            // from the text, and where they start again; none without a
            // count.
            if (SectionInteger(e, "countBy", v) && v > 0 && v <= 0xFFFF)
            {
                w.setLineNumberingCountBy(static_cast<uint16_t>(v));
                // Start and distance count only once a usable countBy has been found. Unlike a
                // note's first number, 0 is accepted here.
                if (SectionInteger(e, "start", v) && v >= 0 && v <= 0xFFFF)
                    w.setLineNumberStart(static_cast<uint16_t>(v));
                if (SectionInteger(e, "distance", v) && v >= 0)
                    w.setLineNumberDistance(v);
                // Set even without the attribute: an absent or unknown word gives 0, the same as
                // "newPage". So countBy 5 alone stores a count of 5 and restart 0, while restart
                // "continuous" stores 2.
                w.setLineNumberingRestart(
                    SectionRowOf(WmlAttribute(e, LocalNameCode("restart")), kLineRestarts, row) ? row : 0);
            }
        }
        else if (local == pgBorders)
        {
            // The lines around the page: on which pages, in front of or
            // behind the text, their distance taken from the page's edge
            // or from the text; each side read as a paragraph's.
            if (SectionRowOf(WmlAttribute(e, LocalNameCode("display")), kBorderPages, row))
                w.setPageBorderApplyTo(row);
            if (SectionRowOf(WmlAttribute(e, LocalNameCode("zOrder")), kBorderDepths, row))
                w.setPageBorderDepth(row);
            if (SectionRowOf(WmlAttribute(e, LocalNameCode("offsetFrom")), kBorderOrigins, row))
                w.setPageBorderOffsetFrom(row);
            static const unsigned int top = LocalNameCode("top"), left = LocalNameCode("left"),
                                      bottom = LocalNameCode("bottom"), right = LocalNameCode("right");
            // Each side is written straight into the border the section properties hold, and a
            // side that isn't listed keeps the border it had.
            for (const XmlNode::Child& side : e.Children())
            {
                if (!IsWml(side.first))
                    continue;
                const unsigned int which = side.first.GetLocalName();
                if (which == top)
                    ReadWmlBorder(side.second, w.getTopBorderReference());
                else if (which == left)
                    ReadWmlBorder(side.second, w.getLeftBorderReference());
                else if (which == bottom)
                    ReadWmlBorder(side.second, w.getBottomBorderReference());
                else if (which == right)
                    ReadWmlBorder(side.second, w.getRightBorderReference());
            }
        }
        else if (local == vAlign)
        {
            if (SectionRowOf(WmlAttribute(e, val), kVerticalPlaces, row))
                w.setVerticalJustification(row);
        }
        else if (local == titlePg)
        {
            // The first page has a header and footer of its own.
            if (OnOffValue(e, on))
                w.setTitlePage(on ? 1 : 0);
        }
        else if (local == LocalNameCode("bidi"))
        {
            // The section is laid out right to left: its first column at
            // the right.
            if (OnOffValue(e, on))
                w.setBiDi(on ? 1 : 0);
        }
        else if (local == docGrid)
        {
            // The grid's kind, line pitch and character spacing are separate settings, so a pitch
            // is stored even when no type is given.
            if (SectionRowOf(WmlAttribute(e, LocalNameCode("type")), kSectionGrids, row))
                w.setGridDescriptor(static_cast<GridDescriptorEnums>(row));
            if (SectionInteger(e, "linePitch", v))
                w.setLinePitch(v);
            if (SectionInteger(e, "charSpace", v))
                w.setCharacterGridUnit(v);
        }
    }
}

// Adds the section that ends at end and begins where the last one in the list ends, so sections
// must be added in text order. With a last section ending at 50 and end at 80, the new one starts
// at 50 and is 30 long; the first section starts at 0.
SC_Section& AddSection(Scribent_DOM& document, uint32_t end, const XmlNode& sectPr)
{
    SC_SectionList& sections = document.SectionList();
    uint32_t start = 0;
    if (sections.size())
        start = (*sections.rbegin())->EndPos();
    // Keeps the unsigned length below from wrapping: a start of 120 with an end of 100 would give
    // 4294967276, where now the section is empty and stands at 100.
    if (start > end)
        start = end;
    SC_SectionProperties read;
    ReadSectionProperties(sectPr, read);
    // A tracked change of the section's formatting: its author and date go
    // on the formatting shown, as a binary file marks one, and the
    // formatting before it (w:sectPrChange's w:sectPr) is the untracked set.
    static const unsigned int sectPrChange = LocalNameCode("sectPrChange"), sectPrName = LocalNameCode("sectPr");
    // Stays null unless a tracked change was found and given a number; below, that alone decides
    // whether the section is stored as tracked.
    std::unique_ptr<SC_SectionProperties> former;
    for (const XmlNode::Child& c : sectPr.Children())
    {
        if (c.first.GetLocalName() != sectPrChange || !IsWml(c.first) || !read.getVeltrixObject())
            continue;
        WrdDateTime when;
        bool dated = false;
        const uint16_t number = RecordRevision(document, c.second, when, dated);
        // Without a number there is no record to point to, so the section is stored as untracked,
        // with the present formatting.
        if (!number)
            break;
        WrdSectionProperties& w = *read.getVeltrixObject();
        // The marks go on the properties just read before kept is built from them, so the set
        // stored in the table carries the change's author and date.
        w.setRevisionMark(1);
        w.setIndexToAuthorIDOfRevision(static_cast<int16_t>(number));
        if (dated)
            w.getRevisionDateTimeReference() = when;
        // Made before the old w:sectPr is looked for: a change that holds none still counts as
        // tracked, with default properties as its former formatting.
        former.reset(new SC_SectionProperties);
        for (const XmlNode::Child& f : c.second.Children())
            if (f.first.GetLocalName() == sectPrName && IsWml(f.first))
            {
                ReadSectionProperties(f.second, *former);
                break;
            }
        // Only the first change that gets this far is used; a section has room for one former set.
        break;
    }
    // The element stays with the properties it gave, for the save.
    const SC_SectionProperties kept(read.getVeltrixObject(), false, std::list<XmlNode>(1, sectPr));
    ORX::Smart_ptr<SC_Section> section(new SC_Section());
    section->SetTextOffsets2(start, end - start);
    if (former)
    {
        // The former formatting becomes the original set and the present one the tracked set, and
        // the flag makes the section use the latter.
        section->SetOriginalPropertiesIndex(document.SectionPropertyTable().Attach(*former));
        section->SetTrackedPropertiesIndex(document.SectionPropertyTable().Attach(kept));
        section->SetUseTrackedProps(true);
    }
    else
    {
        // With no change the present formatting is itself the original set. An empty set is
        // attached as the tracked one, so both indexes point to an entry in either case.
        section->SetOriginalPropertiesIndex(document.SectionPropertyTable().Attach(kept));
        const SC_SectionProperties tracked;
        section->SetTrackedPropertiesIndex(document.SectionPropertyTable().Attach(tracked));
        section->SetUseTrackedProps(false);
    }
    // Joins the list only after its range and both indexes are set. The next call takes its start
    // from this section's end.
    sections.AddSection(section);
    return *section;
}

} } // namespace ORX::ZavOFilter
