#include "openxml/docx/import/ParagraphBuilders.h"

#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "foundation/base/CsException.h"
#include "engines/wordprocessing/model/SC_Color.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdShading.h"
#include "formats/word/WrdTabDescriptor.h"
#include "foundation/xml/XmlNode.h"
#include "openxml/docx/BorderLine.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/import/HyperlinkBuilders.h"
#include "openxml/docx/import/NumberingBuilders.h"
#include "openxml/docx/import/RunBuilders.h"
#include "openxml/docx/import/SectionBuilders.h"
#include "engines/wordprocessing/model/SC_SectionProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"

#include <vector>

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::XmlName;
using OfficeOpenXML::XmlNode;
using namespace ORX::SCEngine;

namespace {

struct NamedValue
{
    const char* text;
    int value;
};

// The value of the row whose text the attribute has; false without a row.
bool RowOf(const ORX::zvstring* text, const NamedValue* rows, size_t count, int& value)
{
    if (!text)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (TextIs(*text, rows[i].text))
        {
            value = rows[i].value;
            return true;
        }
    return false;
}

template <size_t N>
bool RowOf(const ORX::zvstring* text, const NamedValue (&rows)[N], int& value)
{
    return RowOf(text, rows, N, value);
}

// "start" and "end" are the later names of left and right, which
// LibreOffice reads as those (in a left-to-right paragraph).
const NamedValue kJustifications[] = {{"left", 0},          {"center", 1},     {"right", 2},      {"both", 3},
                                      {"distribute", 4},    {"mediumKashida", 5}, {"highKashida", 7}, {"lowKashida", 8},
                                      {"start", 0},         {"end", 2}};
// w:textAlignment in the order of a .doc paragraph's font alignment codes.
const NamedValue kFontAlignments[] = {{"top", 0}, {"center", 1}, {"baseline", 2}, {"bottom", 3}, {"auto", 4}};
const NamedValue kLineRules[] = {{"auto", 3}, {"exact", 1}, {"atLeast", 2}};
const NamedValue kTabAlignments[] = {{"left", 0},    {"center", 1}, {"right", 2}, {"decimal", 3},
                                     {"bar", 4},     {"num", 6},    {"start", 0}, {"end", 2}};
const NamedValue kTabLeaders[] = {{"none", 0},      {"dot", 1},   {"hyphen", 2},
                                  {"underscore", 3}, {"heavy", 4}, {"middleDot", 5}};

// The attribute w:NAME as a decimal integer; false when absent or not one.
bool IntegerAttribute(const XmlNode& e, unsigned int local, int64_t& value)
{
    const ORX::zvstring* text = WmlAttribute(e, local);
    return text && DecimalValue(*text, value);
}

void ReadIndents(const XmlNode& ind, SC_ParagraphProperties& p)
{
    static const unsigned int left = LocalNameCode("left"), right = LocalNameCode("right"),
                              hanging = LocalNameCode("hanging"), firstLine = LocalNameCode("firstLine");
    int64_t v = 0, hangingTotal = 0, firstLineTotal = 0;
    if (IntegerAttribute(ind, left, v))
        p.SetLeadingIndent(static_cast<int32_t>(v));
    if (IntegerAttribute(ind, right, v))
        p.getVeltrixObject()->setTrailingIndent(static_cast<int32_t>(v));
    if (IntegerAttribute(ind, hanging, v))
        hangingTotal -= v;
    if (IntegerAttribute(ind, firstLine, v))
        firstLineTotal += v;
    p.SetFirstLineLeadingIndent(static_cast<int32_t>(firstLineTotal + hangingTotal));
}

void ReadSpacing(const XmlNode& spacing, SC_ParagraphProperties& p)
{
    static const unsigned int before = LocalNameCode("before"), after = LocalNameCode("after"),
                              line = LocalNameCode("line"), lineRule = LocalNameCode("lineRule");
    int64_t v = 0;
    if (IntegerAttribute(spacing, before, v) && v >= 0)
        p.SetSpaceBefore(static_cast<uint32_t>(v));
    if (IntegerAttribute(spacing, after, v) && v >= 0)
        p.SetSpaceAfter(static_cast<uint32_t>(v));
    // Without a rule a height is a minimum (the engine's choice for an
    // amount set with no rule yet).
    if (IntegerAttribute(spacing, line, v))
        p.SetLineSpacing(static_cast<int16_t>(v));
    int rule = 0;
    if (RowOf(WmlAttribute(spacing, lineRule), kLineRules, rule))
        p.SetLineSpacingMethod(static_cast<LineSpacingMethod_t>(rule));
}

// A w:framePr into the frame a .doc paragraph stands in: its size (a height
// "at least" with the height's high bit), distances from the text,
// wrapping, anchors and position (an alignment as the negative position
// Word codes it).
void ReadFrame(const XmlNode& frame, WrdParagraphProperties& word)
{
    static const unsigned int w = LocalNameCode("w"), h = LocalNameCode("h"), hRule = LocalNameCode("hRule"),
                              vSpace = LocalNameCode("vSpace"), hSpace = LocalNameCode("hSpace"),
                              wrap = LocalNameCode("wrap"), vAnchor = LocalNameCode("vAnchor"),
                              hAnchor = LocalNameCode("hAnchor"), x = LocalNameCode("x"), y = LocalNameCode("y"),
                              xAlign = LocalNameCode("xAlign"), yAlign = LocalNameCode("yAlign");
    static const NamedValue kWraps[] = {{"auto", 0}, {"notBeside", 1}, {"around", 2},
                                        {"none", 3}, {"tight", 4},     {"through", 5}};
    static const NamedValue kVertical[] = {{"margin", 0}, {"page", 1}, {"text", 2}};
    static const NamedValue kHorizontal[] = {{"text", 0}, {"margin", 1}, {"page", 2}};
    static const NamedValue kXAligns[] = {{"left", 0}, {"center", -4}, {"right", -8}, {"inside", -12}, {"outside", -16}};
    static const NamedValue kYAligns[] = {{"inline", 0}, {"top", -4},     {"center", -8},
                                          {"bottom", -12}, {"inside", -16}, {"outside", -20}};
    // Twips that a 16-bit field holds.
    const auto twips = [&frame](unsigned int name, int64_t low, int64_t& value) {
        return IntegerAttribute(frame, name, value) && value >= low && value <= 0x7FFF;
    };
    int64_t value = 0;
    int kind = 0;
    if (twips(w, 0, value))
        word.setWidth(static_cast<int32_t>(value));
    if (twips(h, 0, value) && value > 0)
    {
        const ORX::zvstring* rule = WmlAttribute(frame, hRule);
        const bool exact = rule && TextIs(*rule, "exact");
        word.setAbsoluteHeight(static_cast<uint16_t>(value | (exact ? 0 : 0x8000)));
    }
    if (twips(vSpace, 0, value))
        word.setVerticalDistanceFromText(static_cast<int32_t>(value));
    if (twips(hSpace, 0, value))
        word.setHorizontalDistanceFromText(static_cast<int32_t>(value));
    if (RowOf(WmlAttribute(frame, wrap), kWraps, kind))
        word.setWrapCode(static_cast<uint8_t>(kind));
    word.setVerticalPosition(
        static_cast<VerticalPositionEnums>(RowOf(WmlAttribute(frame, vAnchor), kVertical, kind) ? kind : 1));
    word.setHorizontalPosition(
        static_cast<HorizontalPositionEnums>(RowOf(WmlAttribute(frame, hAnchor), kHorizontal, kind) ? kind : 2));
    if (RowOf(WmlAttribute(frame, xAlign), kXAligns, kind))
        word.setHorizontalPlacement(kind);
    else if (twips(x, -0x7FFF, value))
        word.setHorizontalPlacement(static_cast<int32_t>(value));
    else
        word.setHorizontalPlacement(0);
    if (RowOf(WmlAttribute(frame, yAlign), kYAligns, kind))
        word.setVerticalPlacement(kind);
    else if (twips(y, -0x7FFF, value))
        word.setVerticalPlacement(static_cast<int32_t>(value));
    else
        word.setVerticalPlacement(0);
}

void ReadTabs(const XmlNode& tabs, SC_ParagraphProperties& p)
{
    static const unsigned int tab = LocalNameCode("tab"), val = LocalNameCode("val"),
                              leader = LocalNameCode("leader"), pos = LocalNameCode("pos");
    WrdParagraphProperties& word = *p.getVeltrixObject();
    for (const XmlNode::Child& c : tabs.Children())
    {
        if (c.first.GetLocalName() != tab || !IsWml(c.first))
            continue;
        // A clearing stop deletes the stop its style sets there, kept in
        // order of position; one of no known alignment adds nothing. In
        // document order, at most the 64 of each list the Word set keeps.
        int alignment = 0, leaderValue = 0;
        const ORX::zvstring* kind = WmlAttribute(c.second, val);
        if (kind && TextIs(*kind, "clear"))
        {
            int64_t position = 0;
            if (!IntegerAttribute(c.second, pos, position))
                continue;
            const int16_t at = word.findInsertionIndexForTabsToBeDeleted(static_cast<int16_t>(position));
            if (at != -1)
                word.insertTabStopInTabsToBeDeleted(at, static_cast<int16_t>(position), 0);
            continue;
        }
        if (!RowOf(kind, kTabAlignments, alignment))
            continue;
        if (!RowOf(WmlAttribute(c.second, leader), kTabLeaders, leaderValue))
            leaderValue = 0;
        int64_t position = 0;
        IntegerAttribute(c.second, pos, position);
        if (word.getNumberOfTabStopsAdded() >= 64)
            break;
        WrdTabDescriptor descriptor;
        descriptor.alignment = static_cast<decltype(descriptor.alignment)>(alignment);
        descriptor.leader = static_cast<decltype(descriptor.leader)>(leaderValue);
        word.insertTabStopInTabsToBeAdded(word.getNumberOfTabStopsAdded(), static_cast<int16_t>(position), descriptor);
    }
}

// A colour attribute (six hexadecimal digits, or "auto": transparent) into
// colour and its nearest colour index; false (nothing set) for anything else.
bool ReadColour(const ORX::zvstring* text, CsColour& colour)
{
    SC_Color read;
    if (!text || !(TextIs(*text, "auto") || ReadHexColour(*text, read)))
        return false;
    if (TextIs(*text, "auto"))
        colour = CsColour();
    else
    {
        colour.red = read.Red();
        colour.green = read.Green();
        colour.blue = read.Blue();
        colour.alpha = 255;
    }
    return true;
}

// One side of w:pBdr into the paragraph's border record: its kind (a kind
// of line the record has no code for is a single line), its width in
// eighths of a point, its distance from the text in points and its colour.
void ReadParagraphBorder(const XmlNode& e, WrdBorder& border)
{
    static const unsigned int val = LocalNameCode("val"), sz = LocalNameCode("sz"), space = LocalNameCode("space"),
                              color = LocalNameCode("color");
    int kind = 1;
    if (const ORX::zvstring* v = WmlAttribute(e, val))
        if (!LineKind(v, kind))
            kind = 1;
    border.borderType = kind;
    int64_t v = 0;
    if (IntegerAttribute(e, sz, v) && v >= 0)
        border.lineWidth = static_cast<uint8_t>(v > 255 ? 255 : v);
    if (IntegerAttribute(e, space, v) && v >= 0)
        border.space = static_cast<uint8_t>(v > 31 ? 31 : v);
    if (ReadColour(WmlAttribute(e, color), border.colour))
        border.colourIndex = border.colour.alpha ? WrdProperty::nearestWord97Color(border.colour) : eWord97Auto;
}

void ReadParagraphBorders(const XmlNode& pBdr, WrdParagraphProperties& word)
{
    static const unsigned int top = LocalNameCode("top"), left = LocalNameCode("left"),
                              start = LocalNameCode("start"), bottom = LocalNameCode("bottom"),
                              right = LocalNameCode("right"), end = LocalNameCode("end"),
                              between = LocalNameCode("between"), bar = LocalNameCode("bar");
    for (const XmlNode::Child& c : pBdr.Children())
    {
        if (!IsWml(c.first))
            continue;
        const unsigned int side = c.first.GetLocalName();
        if (side == top)
            ReadParagraphBorder(c.second, word.getBorderTopReference());
        else if (side == left || side == start)
            ReadParagraphBorder(c.second, word.getBorderLeftReference());
        else if (side == bottom)
            ReadParagraphBorder(c.second, word.getBorderBottomReference());
        else if (side == right || side == end)
            ReadParagraphBorder(c.second, word.getBorderRightReference());
        else if (side == between)
            ReadParagraphBorder(c.second, word.getBorderBetweenReference());
        else if (side == bar)
            ReadParagraphBorder(c.second, word.getBorderBarReference());
    }
}

} // namespace

// w:shd into a shading record: its pattern ("nil" none), the pattern's
// colour (w:color) and the fill under it (w:fill).
void ReadWmlShading(const XmlNode& shd, WrdShading& shading)
{
    static const unsigned int val = LocalNameCode("val"), color = LocalNameCode("color"), fill = LocalNameCode("fill");
    int pattern = 0;
    shading.pattern = ShadingPattern(WmlAttribute(shd, val), pattern) ? pattern : WrdShading::kNilPattern;
    if (ReadColour(WmlAttribute(shd, color), shading.foregroundColour))
        shading.foregroundColourIndex = shading.foregroundColour.alpha
                                            ? WrdProperty::nearestWord97Color(shading.foregroundColour)
                                            : eWord97Auto;
    if (ReadColour(WmlAttribute(shd, fill), shading.backgroundColour))
        shading.backgroundColourIndex = shading.backgroundColour.alpha
                                            ? WrdProperty::nearestWord97Color(shading.backgroundColour)
                                            : eWord97Auto;
}

namespace {

void ReadParagraphShading(const XmlNode& shd, WrdParagraphProperties& word)
{
    ReadWmlShading(shd, word.getShadingReference());
}

} // namespace

bool HoldsText(const XmlNode& node)
{
    static const unsigned int t = LocalNameCode("t");
    std::vector<const XmlNode*> pending(1, &node);
    while (!pending.empty())
    {
        const XmlNode* e = pending.back();
        pending.pop_back();
        for (const XmlNode::Child& c : e->Children())
        {
            if (c.first.GetLocalName() == t && !c.second.Text().empty())
                return true;
            pending.push_back(&c.second);
        }
    }
    return false;
}

void ReadParagraphProperties(const XmlNode::ChildList& pPr, SC_ParagraphProperties& p, const Scribent_DOM* document)
{
    static const unsigned int jc = LocalNameCode("jc"), ind = LocalNameCode("ind"), spacing = LocalNameCode("spacing"),
                              tabs = LocalNameCode("tabs"), cnfStyle = LocalNameCode("cnfStyle"),
                              val = LocalNameCode("val"), pStyle = LocalNameCode("pStyle"),
                              numPr = LocalNameCode("numPr"), numId = LocalNameCode("numId"),
                              ilvl = LocalNameCode("ilvl"), widowControl = LocalNameCode("widowControl"),
                              keepNext = LocalNameCode("keepNext"), keepLines = LocalNameCode("keepLines"),
                              pageBreakBefore = LocalNameCode("pageBreakBefore"),
                              outlineLvl = LocalNameCode("outlineLvl"),
                              contextualSpacing = LocalNameCode("contextualSpacing"),
                              pBdr = LocalNameCode("pBdr"), shd = LocalNameCode("shd"), bidi = LocalNameCode("bidi"),
                              suppressAutoHyphens = LocalNameCode("suppressAutoHyphens"),
                              suppressLineNumbers = LocalNameCode("suppressLineNumbers"),
                              textAlignment = LocalNameCode("textAlignment"), framePr = LocalNameCode("framePr");
    for (const XmlNode::Child& c : pPr)
    {
        if (!IsWml(c.first))
            continue;
        const unsigned int local = c.first.GetLocalName();
        if (local == jc)
        {
            int value = 0;
            if (RowOf(WmlAttribute(c.second, val), kJustifications, value))
                p.SetJustification(static_cast<Justification_t>(value));
        }
        else if (local == ind)
            ReadIndents(c.second, p);
        else if (local == widowControl || local == keepNext || local == keepLines || local == contextualSpacing ||
                 local == pageBreakBefore || local == bidi || local == suppressAutoHyphens ||
                 local == suppressLineNumbers)
        {
            // Pagination, spacing, direction and hyphenation flags: the
            // layout keeps to the first; a save carries the element itself.
            bool on = false;
            if (!OnOffValue(c.second, on))
                continue;
            WrdParagraphProperties& word = *p.getVeltrixObject();
            if (local == widowControl)
                word.setWidowed(on ? 1 : 0);
            else if (local == keepNext)
                word.setKeepFollowingParagraph(on);
            else if (local == keepLines)
                word.setKeepOnOnePage(on ? 1 : 0);
            else if (local == pageBreakBefore)
                word.setPageBreakBefore(on ? 1 : 0);
            else if (local == bidi)
                word.setBiDi(on ? 1 : 0);
            else if (local == suppressAutoHyphens)
                word.setNoAutoHyphenate(on ? 1 : 0);
            else if (local == suppressLineNumbers)
                word.setNoLineNumbering(on ? 1 : 0);
            else
                word.setContextualSpacing(on ? 1 : 0);
        }
        else if (local == spacing)
            ReadSpacing(c.second, p);
        else if (local == pBdr)
        {
            // The layout draws them and a .doc save carries them; a
            // package's save writes the element itself.
            ReadParagraphBorders(c.second, *p.getVeltrixObject());
        }
        else if (local == shd)
            ReadParagraphShading(c.second, *p.getVeltrixObject());
        else if (local == tabs)
            ReadTabs(c.second, p);
        else if (local == cnfStyle)
        {
            if (const ORX::zvstring* v = WmlAttribute(c.second, val))
                p.SetCnfStyle(*v);
        }
        else if (local == framePr)
            ReadFrame(c.second, *p.getVeltrixObject());
        else if (local == textAlignment)
        {
            int value = 0;
            if (RowOf(WmlAttribute(c.second, val), kFontAlignments, value))
                p.getVeltrixObject()->setFontAlignment(static_cast<FontAlignmentEnums>(value));
        }
        else if (local == outlineLvl)
        {
            // 0-8 the heading levels, 9 body text; a save carries the
            // element itself, a .doc the level.
            const ORX::zvstring* v = WmlAttribute(c.second, val);
            int64_t level = 0;
            if (v && DecimalValue(*v, level) && level >= 0 && level <= 9)
                p.getVeltrixObject()->setOutlineLevel(static_cast<uint8_t>(level));
        }
        else if (local == numPr && document)
        {
            // A w:numId no list has leaves the paragraph's list unset; 0
            // takes it out of the list its style gives.
            int64_t v = 0;
            for (const XmlNode::Child& n : c.second.Children())
            {
                if (!IsWml(n.first))
                    continue;
                const ORX::zvstring* text = WmlAttribute(n.second, val);
                if (!text || !DecimalValue(*text, v))
                    continue;
                if (n.first.GetLocalName() == numId)
                {
                    const int32_t list = ListOfNumberingId(*document, v);
                    if (list >= 0)
                        p.SetListFormatOverrideIndex(static_cast<uint16_t>(list));
                }
                else if (n.first.GetLocalName() == ilvl)
                    p.SetListLevel(static_cast<uint8_t>(v));
            }
        }
        else if (local == pStyle && document)
        {
            // An id the styles part did not define leaves the style unset.
            const ORX::zvstring* v = WmlAttribute(c.second, val);
            const SC_StyleTable* styles = document->GetStyleTable();
            const int32_t index = v && styles ? styles->GetStyleIdIndex(*v) : -1;
            if (index >= 0)
                p.SetBaseStyleIndex(static_cast<uint16_t>(index));
        }
    }
}

void ReadWmlBorder(const XmlNode& side, WrdBorder& border)
{
    ReadParagraphBorder(side, border);
}

} } // namespace ORX::ZavOFilter

namespace ZavO { namespace WML {

using ::ORX::OfficeOpenXML::XmlName;
using ::ORX::OfficeOpenXML::XmlNode;
using namespace ::ORX::SCEngine;

namespace {

// w:pPr, read whole: its values go to the paragraph's properties and the
// element stays with them. A w:sectPr in it ends a section: the section is
// added to the document (it ends where the text does now; the paragraph
// stretches it over itself) and goes with it, not with the properties. Its
// w:rPr, the paragraph mark's formatting, is read into mark as well.
class ParagraphPropertiesCapture : public iCT_PPr_Builder_Default
{
public:
    ParagraphPropertiesCapture(const ::ORX::ZavOFilter::TopLevelParameter& parameter,
                               SC_ParagraphProperties& properties, bool& section,
                               ::ORX::Smart_ptr<SC_CharacterProperties>& mark,
                               ::ORX::Smart_ptr<SC_ParagraphProperties>& former)
        : m_parameter(parameter), m_properties(properties), m_section(section), m_mark(mark), m_former(former) {}
    XmlNode* GetOpaqueOverride() override { return &m_node; }
    void FinishChildren(const XmlName&) override
    {
        static const unsigned int sectPr = ::ORX::ZavOFilter::LocalNameCode("sectPr"),
                                  rPr = ::ORX::ZavOFilter::LocalNameCode("rPr"),
                                  pPrChange = ::ORX::ZavOFilter::LocalNameCode("pPrChange");
        ::ORX::ZavOFilter::ReadParagraphProperties(m_node.Children(), m_properties, m_parameter.document);
        // A tracked change of the paragraph's formatting: its author and
        // date go on the formatting shown, as a binary file marks one (the
        // element itself stays with the kept properties).
        for (const XmlNode::Child& c : m_node.Children())
            if (c.first.GetLocalName() == pPrChange && ::ORX::ZavOFilter::IsWml(c.first) &&
                m_properties.getVeltrixObject())
            {
                WrdDateTime when;
                bool dated = false;
                const uint16_t number = ::ORX::ZavOFilter::RecordRevision(*m_parameter.document, c.second, when, dated);
                if (!number)
                    break;
                WrdParagraphProperties& word = *m_properties.getVeltrixObject();
                word.setRevisionMark(1);
                word.setAuthorIDForRevision(number);
                if (dated)
                    word.getDttmRevisionMarkReference() = when;
                readFormer(c.second);
                break;
            }
        for (const XmlNode::Child& c : m_node.Children())
            if (c.first.GetLocalName() == rPr && ::ORX::ZavOFilter::IsWml(c.first))
            {
                m_mark = ::ORX::Smart_ptr<SC_CharacterProperties>(new SC_CharacterProperties);
                ::ORX::ZavOFilter::ReadRunProperties(*m_parameter.document, c.second.Children(), *m_mark, nullptr);
                // Text typed at the mark takes this formatting, and a .docx
                // save writes it from what was read.
                SC_KeptXml kept;
                kept.SetPresent();
                for (const auto& a : c.second.Attributes())
                    kept.AddAttribute(a);
                for (const XmlNode::Child& k : c.second.Children())
                    kept.AddChild(k.first, XmlNode(k.second));
                m_mark->SetKeptXml(kept);
                break;
            }
        SC_KeptXml kept;
        kept.SetPresent();
        for (const auto& a : m_node.Attributes())
            kept.AddAttribute(a);
        for (XmlNode::Child& c : m_node.Children())
        {
            if (c.first.GetLocalName() == sectPr && ::ORX::ZavOFilter::IsWml(c.first) && !m_section &&
                m_parameter.story == &m_parameter.document->MainTextStory())
            {
                ::ORX::ZavOFilter::AddSection(*m_parameter.document, m_parameter.story->GetDocText().GetNumChars(),
                                              c.second);
                m_section = true;
                continue;
            }
            kept.AddChild(c.first, std::move(c.second));
        }
        m_properties.SetKeptXml(kept);
    }

private:
    // The formatting before the change (w:pPrChange's w:pPr): the
    // paragraph's untracked properties. The mark's formatting, a section
    // and a nested change have no place there.
    void readFormer(const XmlNode& change)
    {
        static const unsigned int pPr = ::ORX::ZavOFilter::LocalNameCode("pPr"),
                                  rPr = ::ORX::ZavOFilter::LocalNameCode("rPr"),
                                  sectPr = ::ORX::ZavOFilter::LocalNameCode("sectPr"),
                                  pPrChange = ::ORX::ZavOFilter::LocalNameCode("pPrChange");
        // A change without its former properties: they were the defaults.
        XmlNode::ChildList settings;
        ::ORX::ZavOFilter::FormerSettings(change, pPr, {rPr, sectPr, pPrChange}, settings);
        m_former = ::ORX::Smart_ptr<SC_ParagraphProperties>(new SC_ParagraphProperties);
        ::ORX::ZavOFilter::ReadParagraphProperties(settings, *m_former, m_parameter.document);
    }

    ::ORX::ZavOFilter::TopLevelParameter m_parameter;
    SC_ParagraphProperties& m_properties;
    bool& m_section;
    ::ORX::Smart_ptr<SC_CharacterProperties>& m_mark;
    ::ORX::Smart_ptr<SC_ParagraphProperties>& m_former;
    XmlNode m_node;
};

class ParagraphBuilder : public PContentBuilder<iCT_P_Builder_Default>
{
public:
    ParagraphBuilder(const ::ORX::ZavOFilter::TopLevelParameter& parameter,
                     ::ORX::ZavOFilter::ParagraphReading& reading)
        : PContentBuilder<iCT_P_Builder_Default>(parameter, reading), m_properties(new SC_ParagraphProperties)
    {
    }

    iCT_PPr_Builder* GetpPrBuilder() override
    {
        return m_fallbacks ? nullptr : new ParagraphPropertiesCapture(m_parameter, *m_properties, m_section, m_mark, m_former);
    }

    void FinishChildren(const XmlName&) override
    {
        SC_Story& story = *m_parameter.story;
        SC_DocumentText& text = story.GetDocText();
        // The mark of a paragraph ending a section that starts a new page or
        // column is a page break.
        unsigned short mark = 0x2029;
        SC_Section* section = nullptr;
        if (m_section && m_parameter.document->SectionList().size())
        {
            section = static_cast<SC_Section*>(&**m_parameter.document->SectionList().rbegin());
            try
            {
                if (SC_SectionPropsRetriever::GetProperties(*m_parameter.document, *section)->getBreak() != 0)
                    mark = 0x000C;
            }
            catch (const CsException&)
            {
            }
        }
        text.AppendText(&mark, 1);
        const uint32_t end = text.GetNumChars();
        if (section && end > section->Anchor())
            section->SetTextOffsets2(section->Anchor(), end - section->Anchor());
        uint32_t start = 0;
        if (story.ParagraphList().size())
            start = (*story.ParagraphList().rbegin())->EndPos();
        coverMark(story, start, end, m_mark.get());
        ::ORX::Smart_ptr<SC_Paragraph> paragraph(new SC_Paragraph(start, end - start));
        // A tracked change of the formatting shows the formatting after it;
        // the formatting before it is the untracked set.
        if (m_former)
        {
            paragraph->SetOrigPropertiesIndex(story.ParagraphPropertyTable().Attach(*m_former));
            paragraph->UseTrackedProperties(true);
        }
        paragraph->SetPropertiesIndex(story.ParagraphPropertyTable().Attach(*m_properties));
        story.ParagraphList().AddParagraph(paragraph);
    }

private:
    // The attribute runs cover the paragraph's mark. The mark's own
    // formatting (own, when not null) covers it in a paragraph without text
    // and when it sets anything: typed text takes it there, as a .doc's
    // mark holds it. Else the last run grows over it; after a run that does
    // not grow (a placeholder's) the mark takes the formatting of the text
    // before in the paragraph, default formatting when the paragraph starts
    // with that run or has no text.
    static void coverMark(SC_Story& story, uint32_t start, uint32_t end, const SC_CharacterProperties* own)
    {
        SC_RunList& runs = story.RunList();
        SC_AttributeRun* last =
            runs.size() ? static_cast<SC_AttributeRun*>(&**runs.rbegin()) : nullptr;
        const bool text = last && last->EndPos() > start;
        if (own && (!text || !own->GetKeptXml().Children().empty()))
        {
            const uint32_t tail = text ? last->EndPos() : start;
            ::ORX::Smart_ptr<SC_AttributeRun> mark(new SC_AttributeRun(tail, end - tail));
            mark->SetPropertiesIndex(story.CharacterPropertiesTable().Attach(*own));
            mark->SetExpandable(true);
            runs.AddAttributeRun(mark);
            return;
        }
        if (last && last->EndPos() > start && last->EndPos() == end - 1 && last->IsExpandable())
        {
            // A tracked change of the text's formatting is the text's alone:
            // the mark takes the formatting shown, without the change.
            if (last->IsTrackedPropertiesUsed())
            {
                ::ORX::Smart_ptr<SC_AttributeRun> mark = markShowing(story, *last, end - 1, 1);
                mark->SetExpandable(true);
                runs.AddAttributeRun(mark);
                return;
            }
            last->SetTextOffsets2(last->Anchor(), last->NumChars() + 1);
            return;
        }
        const uint32_t tail = last && last->EndPos() > start ? last->EndPos() : start;
        ::ORX::Smart_ptr<SC_AttributeRun> mark;
        if (last && last->EndPos() > start && last->Anchor() > start)
        {
            // The run before the one that does not grow, in this paragraph:
            // the mark never takes the formatting of the paragraph before.
            ::ORX::Smart_ptr<SC_AttributeRun> before = runs.GetAttributeRunFromTextOffset(last->Anchor() - 1);
            if (before && before->IsExpandable())
                mark = before->IsTrackedPropertiesUsed() ? markShowing(story, *before, tail, end - tail)
                                                         : ::ORX::Smart_ptr<SC_AttributeRun>(before->Clone());
        }
        if (!mark)
        {
            SC_CharacterProperties defaults;
            mark = ::ORX::Smart_ptr<SC_AttributeRun>(new SC_AttributeRun(tail, end - tail));
            mark->SetPropertiesIndex(story.CharacterPropertiesTable().Attach(defaults));
        }
        mark->SetTextOffsets2(tail, end - tail);
        mark->SetExpandable(true);
        runs.AddAttributeRun(mark);
    }

    // A mark run over [at, at + length) with the formatting the text's run
    // shows, without its tracked change.
    static ::ORX::Smart_ptr<SC_AttributeRun> markShowing(SC_Story& story, const SC_AttributeRun& text, uint32_t at,
                                                         uint32_t length)
    {
        SC_CharacterPropertiesTable& table = story.CharacterPropertiesTable();
        ::ORX::Smart_ptr<SC_CharacterProperties> shown(table.Retrieve(text.PropertiesIndex())->Clone());
        if (shown->getVeltrixObject())
            shown->getVeltrixObject()->clearAllRevisionAttributes();
        ::ORX::Smart_ptr<SC_AttributeRun> mark(new SC_AttributeRun(at, length));
        mark->SetPropertiesIndex(table.Attach(*shown));
        return mark;
    }

    ::ORX::Smart_ptr<SC_ParagraphProperties> m_properties;
    // The formatting before a tracked change of the paragraph's, when read.
    ::ORX::Smart_ptr<SC_ParagraphProperties> m_former;
    bool m_section = false;
    // The mark's formatting (w:rPr in w:pPr); null when not given.
    ::ORX::Smart_ptr<SC_CharacterProperties> m_mark;
};

} // namespace

iCT_P_Builder* NewParagraphBuilder(const ::ORX::ZavOFilter::TopLevelParameter& parameter,
                                   ::ORX::ZavOFilter::ParagraphReading& reading)
{
    return new ParagraphBuilder(parameter, reading);
}

} } // namespace ZavO::WML
