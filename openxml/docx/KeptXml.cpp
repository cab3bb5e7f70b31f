/*
 * Stores package elements as opaque runs of a story, so that they stay tied to a place in its
 * text, and can tell later whether text that stands for such an element is unchanged. The adding
 * functions wrap an element in a KeptElement and hang it on a run; for an inline element whose
 * text is appended afterwards, CoverKeptInline then stretches the run and records a signature that
 * CoverHolds compares. Beside these stand the helpers that compare names by code and parse
 * attribute values, and those that turn name codes back into text to write qualified names and
 * namespace declarations.
 */
#include "openxml/docx/KeptXml.h"

#include <algorithm>

#include "engines/wordprocessing/model/SC_Story.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/xml/Literals.h"
#include "foundation/xml/XmlName.h"


namespace ORX { namespace ZavOFilter {

// U+2011 is the non-breaking hyphen of Unicode; 0 says that the element is not drawn as a single
// known character.
uint32_t KeptElement::DrawnCharacter() const
{
    static const unsigned int noBreakHyphen = LocalNameCode("noBreakHyphen");
    return IsWml(element.first) && element.first.GetLocalName() == noBreakHyphen ? 0x2011 : 0;
}

// Both outputs are left untouched on false. On true an empty font means that the symbol names
// none.
bool KeptElement::DrawnSymbol(uint32_t& code, std::basic_string<unsigned short>& font) const
{
    const zvstring* name = nullptr;
    const uint16_t value = SymbolOf(*this, name);
    if (!value)
        return false;
    code = value;
    font.clear();
    if (name)
        font = *name;
    return true;
}

// Returns 0 for anything that is not a usable w:sym, and font is null then. Otherwise font points
// into the kept element's attributes, or is null when the name is missing or empty.
uint16_t SymbolOf(const KeptElement& kept, const zvstring*& font)
{
    static const unsigned int sym = LocalNameCode("sym"), charCode = LocalNameCode("char"),
                              fontCode = LocalNameCode("font");
    font = nullptr;
    if (!IsWml(kept.element.first) || kept.element.first.GetLocalName() != sym)
        return 0;
    const zvstring* hex = WmlAttribute(kept.element.second, charCode);
    uint32_t value = 0;
    // The text's own size is passed as the digit count, so one to eight digits are accepted and
    // the range decides: "F0B7" gives 0xF0B7, while "1F" lies below 0x20 and "1F600" above 0xFFFF.
    // The emptiness test is needed because HexValue accepts zero digits as 0.
    if (!hex || hex->empty() || !HexValue(*hex, hex->size(), value) || value > 0xFFFF || value < 0x20)
        return 0;
    font = WmlAttribute(kept.element.second, fontCode);
    if (font && font->empty())
        font = nullptr;
    return static_cast<uint16_t>(value);
}

using OfficeOpenXML::NamedNode;
using OfficeOpenXML::XmlName;
using OfficeOpenXML::XmlNode;
using namespace ORX::SCEngine;

// The run has no length and goes to the end of the list without a search for its place, so calls
// must come with offsets that do not go backwards if the list is to stay in order. The reference
// returned is to the element handed to the run.
KeptElement& AddKeptBlock(SC_Story& story, uint32_t offset, const XmlName& name, XmlNode&& node,
                          Smart_ptr<SC_OpaqueRun>* made)
{
    Smart_ptr<SC_OpaqueRun> run(new SC_OpaqueRun(eOpaqueDocxKept));
    KeptElement* kept = new KeptElement(name, std::move(node));
    run->SetData(kept);
    run->SetTextOffsets2(offset, 0);
    run->SetExpandable(false);
    story.OpaqueList().AppendRun(run);
    if (made)
        *made = run;
    return *kept;
}

// The mark is set at the present end of the text, before the text that may stand for the element.
// Once that text is appended, CoverKeptInline can find the run again through the element returned
// here.
KeptElement& AddKeptInline(SC_Story& story, const XmlName& name, XmlNode&& node)
{
    Smart_ptr<SC_OpaqueRun> run(new SC_OpaqueRun(eOpaqueDocxKept));
    KeptElement* kept = new KeptElement(name, std::move(node));
    // Makes CoverHolds build its signature the way CoverKeptInline does, without paragraphs and
    // with run lengths cut at the end of the stretch.
    kept->inParagraph = true;
    run->SetData(kept);
    run->SetTextOffsets2(story.GetDocText().GetNumChars(), 0);
    run->SetExpandable(false);
    AddOpaqueRunInOrder(story.OpaqueList(), run);
    return *kept;
}

uint32_t AddRecordedPlaceholder(SC_Story& story, const XmlName& name, XmlNode&& node, KeptElement** kept)
{
    static const unsigned short kPlaceholder = 0x8709;
    // The length must be read before the placeholder is appended, as it becomes the placeholder's
    // offset: with 10 characters in the story the run gets offset 10 and length 1, and the text
    // grows to 11.
    const uint32_t at = story.GetDocText().GetNumChars();
    story.GetDocText().AppendText(&kPlaceholder, 1);
    Smart_ptr<SC_OpaqueRun> run(new SC_OpaqueRun(eOpaqueDocxRecorded));
    KeptElement* element = new KeptElement(name, std::move(node));
    run->SetData(element);
    run->SetTextOffsets2(at, 1);
    run->SetExpandable(false);
    AddOpaqueRunInOrder(story.OpaqueList(), run);
    if (kept)
        *kept = element;
    return at;
}

// Keeps the list ordered by anchor and, at the same anchor, by falling length, so that an
// enclosing run precedes what it holds. Runs equal in both stay in the order they were added.
void AddOpaqueRunInOrder(SC_OpaqueRunList& list, const Smart_ptr<SC_OpaqueRun>& run)
{
    if (list.size() == 0)
    {
        list.AppendRun(run);
        return;
    }
    // From the end, past the runs the new one precedes: a few at most.
    SC_BaseRunList::iterator at = list.end();
    while (at != list.begin())
    {
        SC_BaseRunList::iterator before = at;
        --before;
        const SC_BaseRun& r = **before;
        // Stops at the first run from the end that may stay in front. With runs (offset 4, length
        // 1) and (9, 0), a new (9, 1) passes (9, 0), stops at (4, 1) and is inserted between them.
        if (r.Anchor() < run->Anchor() || (r.Anchor() == run->Anchor() && r.NumChars() >= run->NumChars()))
            break;
        at = before;
    }
    if (at == list.end())
        list.AppendRun(run);
    else
        list.insert(at, run);
}

unsigned int LocalNameCode(const char* local)
{
    std::vector<unsigned short> units;
    // The cast to unsigned char keeps a byte above 0x7F from being widened with its sign.
    for (; *local; ++local)
        units.push_back(static_cast<unsigned char>(*local));
    return OfficeOpenXML::NameCode(units.data(), units.size());
}

// Accepts the transitional and the strict namespace alike. The namespace code is compared and not
// the prefix, so a document may bind any prefix to it.
bool IsWml(const XmlName& name)
{
    static const unsigned int transitional =
        LocalNameCode("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
    static const unsigned int strict = LocalNameCode("http://purl.oclc.org/ooxml/wordprocessingml/main");
    return name.GetNamespace() == transitional || name.GetNamespace() == strict;
}

// The attribute itself must be in the namespace: in XML one without a prefix belongs to none and
// is not found. The pointer returned is into the element.
const ORX::zvstring* WmlAttribute(const XmlNode& element, unsigned int local)
{
    for (const OfficeOpenXML::Attribute& a : element.Attributes())
        if (a.first.GetLocalName() == local && IsWml(a.first))
            return &a.second;
    return nullptr;
}

// Accepts an optional sign and decimal digits alone, from -2147483648 to 4294967295, which covers
// signed and unsigned 32-bit values. A sign without digits fails. The output may already be
// written when the lower bound fails, so it may be read only after true.
bool DecimalValue(const ORX::zvstring& text, int64_t& value)
{
    size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    if (at >= text.size())
        return false;
    int64_t v = 0;
    for (; at < text.size(); ++at)
    {
        if (text[at] < '0' || text[at] > '9')
            return false;
        v = v * 10 + (text[at] - '0');
        // Checked after every digit, so v stays far below the limit of 64 bits however long the
        // text is.
        if (v > 0xFFFFFFFFll)
            return false;
    }
    value = negative ? -v : v;
    return value >= -0x80000000ll;
}

bool HexValue(const ORX::zvstring& text, size_t digits, uint32_t& value)
{
    // The length must match exactly, and eight digits are the most that 32 bits hold. On failure
    // value keeps what it had.
    if (text.size() != digits || digits > 8)
        return false;
    uint32_t v = 0;
    for (unsigned short c : text)
    {
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0)
            return false;
        v = v << 4 | static_cast<uint32_t>(d);
    }
    value = v;
    return true;
}

// Compares the whole text, with case: against "text", both "tex" and "texts" fail, the first
// inside the loop and the second at the final length test.
bool TextIs(const ORX::zvstring& text, const char* ascii)
{
    size_t i = 0;
    for (; ascii[i]; ++i)
        if (i >= text.size() || text[i] != static_cast<unsigned char>(ascii[i]))
            return false;
    return i == text.size();
}

// Horizontal and vertical words share their results, left with top and right with bottom, so one
// function serves both axes. An empty or unknown word gives kShapeByOffset.
int32_t ShapeAlignOf(const ORX::zvstring& text)
{
    size_t from = 0, to = text.size();
    while (from < to && (text[from] == ' ' || text[from] == '\t' || text[from] == '\n' || text[from] == '\r'))
        ++from;
    while (to > from && (text[to - 1] == ' ' || text[to - 1] == '\t' || text[to - 1] == '\n' || text[to - 1] == '\r'))
        --to;
    const ORX::zvstring word = text.substr(from, to - from);
    static const struct
    {
        const char* text;
        int32_t align;
    } kAligns[] = {{"left", SCEngine::kShapeAlignStart},   {"top", SCEngine::kShapeAlignStart},
                   {"center", SCEngine::kShapeAlignCenter}, {"right", SCEngine::kShapeAlignEnd},
                   {"bottom", SCEngine::kShapeAlignEnd},    {"inside", SCEngine::kShapeAlignInside},
                   {"outside", SCEngine::kShapeAlignOutside}};
    for (const auto& a : kAligns)
        if (TextIs(word, a.text))
            return a.align;
    return SCEngine::kShapeByOffset;
}

// The result says whether the text was understood, and value holds the answer. On false value is
// untouched, so a caller must set its own default first, as FfOn does.
bool OnOffValue(const XmlNode& leaf, bool& value)
{
    static const unsigned int val = LocalNameCode("val");
    const ORX::zvstring* v = WmlAttribute(leaf, val);
    if (!v)
    {
        value = true;
        return true;
    }
    for (const char* on : {"true", "on", "1"})
        if (TextIs(*v, on))
        {
            value = true;
            return true;
        }
    for (const char* off : {"false", "off", "0"})
        if (TextIs(*v, off))
        {
            value = false;
            return true;
        }
    return false;
}

// The type is tested before the cast, so runs with other kinds of data give null; the pointer
// returned still belongs with the run.
const KeptElement* KeptElementOf(const SC_OpaqueRun& run)
{
    if (run.DataTypeId() != eOpaqueDocxKept && run.DataTypeId() != eOpaqueDocxRecorded)
        return nullptr;
    return dynamic_cast<const KeptElement*>(run.Data());
}

// Flattens the characters, then the paragraphs and the attribute runs of a stretch into one list
// of numbers, so that two states compare with a plain ==. An empty result means that the stretch
// does not fit in the text; a stretch of no length still yields the closing values.
std::vector<uint32_t> CoverSignature(SC_Story& story, uint32_t start, uint32_t length, bool inParagraph)
{
    std::vector<uint32_t> out;
    const SC_DocumentText& text = story.GetDocText();
    const uint32_t total = text.GetNumChars();
    // Compared by subtraction, because start + length could wrap around in 32 bits.
    if (start > total || length > total - start)
        return out;
    const uint32_t end = start + length;
    out.reserve(length + 16);
    for (uint32_t i = start; i < end; ++i)
        out.push_back(text.GetChar(i));
    // The runs of both lists that start in the stretch, each list ended by a
    // value no offset reaches.
    const auto runs = [&](SC_BaseRunList& list, bool paragraphs) {
        for (SC_BaseRunList::iterator it = list.GetRunIterAtTextOffset(start); it != list.end(); ++it)
        {
            const SC_BaseRun& run = **it;
            if (run.Anchor() >= end)
                break;
            // The run found at start may begin before it; such a run is not part of the signature.
            if (run.Anchor() < start)
                continue;
            // Offsets are relative to the stretch, so text inserted ahead of it changes nothing: a
            // run at 105 in a stretch from 100 gives 5, and at 115 in a stretch from 110 gives 5
            // again.
            out.push_back(run.Anchor() - start);
            // In a paragraph the last run goes on past the stretch as the
            // paragraph is read: its part in the stretch counts.
            out.push_back(inParagraph ? std::min(run.EndPos(), end) - run.Anchor() : run.NumChars());
            if (paragraphs)
            {
                // The cast holds because the flag is true just for the call that passes the
                // paragraph list.
                const SC_Paragraph& p = static_cast<const SC_Paragraph&>(run);
                out.push_back(p.PropertiesIndex());
                out.push_back(p.TablePropertiesIndex());
            }
            else
                out.push_back(static_cast<const SC_AttributeRun&>(run).PropertiesIndex());
        }
        out.push_back(0xFFFFFFFFu);
    };
    // The paragraph a stretch in a paragraph lies in is made after it is
    // read: its text stands for it.
    if (!inParagraph)
        runs(story.ParagraphList(), true);
    runs(story.RunList(), false);
    return out;
}

bool CoverHolds(SC_Story& story, const KeptElement& kept, uint32_t offset)
{
    // An element without a recorded cover does not hold. Without the emptiness test, a stretch
    // that no longer fits in the text would give an empty signature equal to an empty recorded
    // one.
    return kept.covered != 0 && !kept.signature.empty() &&
           CoverSignature(story, offset, kept.covered, kept.inParagraph) == kept.signature;
}

// True for a w:sdt whose first w:sdtContent has at least one child and holds nothing but runs of
// properties, text, tabs and breaks. One other element in it, such as a nested control, makes it
// false.
bool IsContentControlOfText(const XmlName& name, const XmlNode& sdt)
{
    static const unsigned int sdtName = LocalNameCode("sdt"), content = LocalNameCode("sdtContent"),
                              r = LocalNameCode("r"), rPr = LocalNameCode("rPr"), t = LocalNameCode("t"),
                              tab = LocalNameCode("tab"), br = LocalNameCode("br");
    if (name.GetLocalName() != sdtName || !IsWml(name))
        return false;
    const XmlNode* runs = nullptr;
    for (const XmlNode::Child& c : sdt.Children())
        if (c.first.GetLocalName() == content && IsWml(c.first))
        {
            runs = &c.second;
            break;
        }
    if (!runs || runs->Children().empty())
        return false;
    for (const XmlNode::Child& run : runs->Children())
    {
        if (run.first.GetLocalName() != r || !IsWml(run.first))
            return false;
        for (const XmlNode::Child& c : run.second.Children())
        {
            const unsigned int local = c.first.GetLocalName();
            if (!IsWml(c.first) || (local != rPr && local != t && local != tab && local != br))
                return false;
        }
    }
    return true;
}

// To be called after the element's text has been appended, with the offset where that text began.
// If none was appended, covered is left as it was. With start 20 and the text now ending at 26,
// the run covers 6 characters.
void CoverKeptInline(SC_Story& story, KeptElement& kept, uint32_t start)
{
    const uint32_t end = story.GetDocText().GetNumChars();
    if (end <= start)
        return;
    SC_OpaqueRunList& list = story.OpaqueList();
    for (SC_BaseRunList::reverse_iterator it = list.rbegin(); it != list.rend(); ++it)
    {
        SC_OpaqueRun& run = static_cast<SC_OpaqueRun&>(**it);
        // The run is recognized by the address of its data, since several runs may share an
        // offset.
        if (run.Data() != &kept)
            continue;
        kept.covered = end - start;
        kept.signature = CoverSignature(story, start, kept.covered, true);
        // The run spans the text from now on and follows its edits.
        run.SetTextOffsets2(start, kept.covered);
        run.SetExpandable(true);
        return;
    }
}

namespace {

// The text of a name piece the reader recorded; empty when unknown.
ORX::zvstring PieceText(unsigned int code)
{
    // CrcToString throws for a code it does not know; turned into an empty text here, so that one
    // unknown name does not end the whole walk in CollectDeclarations.
    try
    {
        return ORX::zvstring(OfficeOpenXML::Literals::CrcToString(code));
    }
    catch (const CsException&)
    {
        return ORX::zvstring();
    }
}

} // namespace

size_t CountSlots(const XmlNode& element)
{
    // Without recursion: recorded XML may nest deeply.
    size_t n = 0;
    std::vector<const XmlNode*> pending(1, &element);
    while (!pending.empty())
    {
        const XmlNode* e = pending.back();
        pending.pop_back();
        for (const XmlNode::Child& c : e->Children())
        {
            // A slot is counted but not entered, so whatever is nested in it adds nothing. The
            // element passed in is not tested itself.
            if (IsSlot(c.first))
                ++n;
            else
                pending.push_back(&c.second);
        }
    }
    return n;
}

std::string QualifiedName(const XmlName& name)
{
    std::string out;
    // A prefix code of 0 means no prefix, and then no colon is written either.
    if (name.GetPrefix())
        out = ORX::ToUtf8(PieceText(name.GetPrefix())) + ":";
    return out + ORX::ToUtf8(PieceText(name.GetLocalName()));
}

// Adds to out the declarations that the prefixes used in the element and its descendants need.
// Names without a prefix are not covered, and declarations already in out stay as they are.
void CollectDeclarations(const NamedNode& element, std::vector<std::pair<ORX::zvstring, ORX::zvstring>>& out)
{
    static const ORX::zvstring kXml(L"xml");
    // Prefix codes met, with the namespace code they had (~0u: two).
    std::vector<std::pair<unsigned int, unsigned int>> codes;
    const auto add = [&](const XmlName& n) {
        if (!n.GetPrefix())
            return;
        for (auto& c : codes)
            if (c.first == n.GetPrefix())
            {
                // One declaration cannot serve a prefix bound to two namespaces at different
                // depths, so it is marked here and skipped below.
                if (c.second != n.GetNamespace())
                    c.second = ~0u;
                return;
            }
        codes.emplace_back(n.GetPrefix(), n.GetNamespace());
    };
    // An explicit stack: kept elements nest as deep as the parser lets them.
    std::vector<const NamedNode*> pending(1, &element);
    while (!pending.empty())
    {
        const NamedNode* e = pending.back();
        pending.pop_back();
        add(e->first);
        for (const OfficeOpenXML::Attribute& a : e->second.Attributes())
            add(a.first);
        for (const NamedNode& c : e->second.Children())
            pending.push_back(&c);
    }
    // Runs after the whole tree is walked, because a conflict may show up at the last element met.
    for (const auto& c : codes)
    {
        if (c.second == ~0u || !c.second)
            continue;
        const ORX::zvstring prefix = PieceText(c.first), uri = PieceText(c.second);
        // The xml prefix is bound by the XML standard itself and needs no declaration; a pair with
        // an unknown text cannot be written.
        if (prefix.empty() || uri.empty() || prefix == kXml)
            continue;
        bool known = false;
        for (const auto& o : out)
            known = known || o.first == prefix;
        if (!known)
            out.emplace_back(prefix, uri);
    }
}

} } // namespace ORX::ZavOFilter
