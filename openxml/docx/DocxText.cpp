/*
 * Makes the text listing of a document by two roads that have to give the same result. One walks
 * the story of a loaded document (DocxTextListing through StoryText); the other collects the
 * characters straight from the main part's XML (MainPartTextState into MainPartText, then
 * TextListing). Both share ListingHead, ListedUnit and ListedText, so a change to the format
 * belongs there. The XML road reads a narrow set of elements and stops with a flag at anything
 * else, leaving such a package to the full load.
 */
#include "openxml/docx/DocxText.h"

#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/xml/ParsingState.h"
#include "foundation/xml/XmlName.h"
#include "openxml/docx/DocxRecords.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/TextSpace.h"
#include "openxml/docx/export/ExportContext.h"

#include <map>

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::AttributeList;
using OfficeOpenXML::XmlName;

namespace {

// A unit of the story's text as the listing gives it: paragraph marks and
// breaks as line feeds, other control characters but the tab left out
// (false).
inline bool ListedUnit(unsigned short& u)
{
    // Changes the unit in place: 0x2029 becomes a line feed and passes, a tab passes as it is,
    // 0x07 is refused.
    if (u == 0x2029 || u == 0x2028 || u == 0x0B || u == 0x0C || u == 0x0E)
        u = '\n';
    else if (u < 0x20 && u != '\t')
        return false;
    return true;
}

// Ends the text with a line feed, adding one only where it is missing: text closed by a paragraph
// mark gets no second one, and no units at all give a single line feed.
std::string ListedText(const unsigned short* units, size_t count)
{
    std::string out = ORX::ToUtf8(units, count);
    if (out.empty() || out.back() != '\n')
        out += '\n';
    return out;
}

std::string Statistic(const ORX::ObjectOrNothing<ORX::zvstring>& value)
{
    return value.hasValue() ? ORX::ToUtf8(*value.get()) : std::string("none");
}

// A null record still gives all three lines, with an empty part name and "statistics none". One
// count alone is enough for the statistics line; the other then reads "none".
std::string ListingHead(const DocxProtection& protection, const DocxDocumentRecord* record)
{
    std::string out = "protection write=" + std::string(protection.writeProtected ? "1" : "0") +
                      " recommended=" + (protection.readOnlyRecommended ? "1" : "0") + "\n";
    out += "main " + (record ? ORX::ToUtf8(record->mainPart) : std::string()) + "\n";
    if (record && (record->characters.hasValue() || record->charactersWithSpaces.hasValue()))
        out += "statistics Characters=" + Statistic(record->characters) +
               " CharactersWithSpaces=" + Statistic(record->charactersWithSpaces) + "\n";
    else
        out += "statistics none\n";
    return out;
}


unsigned int TextCode(const char* local)
{
    return LocalNameCode(local);
}

// True when the value is what Word writes for a revision id: eight
// hexadecimal digits (the binding reads more, but these surely).
bool EightHexDigits(const ORX::zvstring& v)
{
    if (v.size() != 8)
        return false;
    for (unsigned short c : v)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

// Reads the main part as the document's builders would append its
// characters (see NewMainPartText). Elements are matched in the
// WordprocessingML namespace; the binding matches local names alone, so
// anything it would read otherwise stops the road.
class MainPartTextState : public OfficeOpenXML::ParsingState
{
public:
    // The result is written through the reference while the parse runs, so out must outlive this
    // state.
    explicit MainPartTextState(MainPartText& out) : ParsingState(nullptr, nullptr), m_out(out) {}

    void Initialize(const XmlName&, const AttributeList&) override {}

    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        // Codes of the local names, looked up once and compared with GetLocalName() from then on.
        static const unsigned int document = TextCode("document"), body = TextCode("body"), p = TextCode("p"),
                                  pPr = TextCode("pPr"), r = TextCode("r"), rPr = TextCode("rPr"), t = TextCode("t"),
                                  tab = TextCode("tab"), br = TextCode("br"), sectPr = TextCode("sectPr"),
                                  lastRendered = TextCode("lastRenderedPageBreak");
        const unsigned int local = name.GetLocalName();
        // m_skip is the depth inside a skipped element. For w:rPr holding w:b it goes 1, 2, 1, 0,
        // and the stack stays as it was. This test stands before the namespace check, so foreign
        // elements inside a skipped one do not stop the parse.
        if (m_skip)
        {
            // A section inside a paragraph's properties gives its mark
            // the section's break.
            if (m_skip == 1 && m_skippingParagraphProperties && local == sectPr)
                outOfReach();
            ++m_skip;
            return;
        }
        if (!IsWml(name))
            outOfReach();
        const Kind top = m_stack.empty() ? Kind::None : m_stack.back();
        // The stack's top says which children may follow: document, body, paragraph, run, text,
        // each directly inside the one before. A table, a hyperlink or a field among them ends the
        // road here.
        switch (top)
        {
        case Kind::None:
            if (local != document || m_documentSeen)
                outOfReach();
            m_documentSeen = true;
            m_stack.push_back(Kind::Document);
            return;
        case Kind::Document:
            // A w:background before the body ends the road as well, and so does a second body.
            if (local != body || m_bodySeen)
                outOfReach();
            m_bodySeen = true;
            m_stack.push_back(Kind::Body);
            return;
        case Kind::Body:
            if (local == p)
            {
                checkRevisionIds(attributes);
                m_stack.push_back(Kind::Paragraph);
            }
            else if (local == sectPr)
                skip(false);
            else
                outOfReach();
            return;
        case Kind::Paragraph:
            if (local == pPr)
                skip(true);
            else if (local == r)
            {
                checkRevisionIds(attributes);
                m_stack.push_back(Kind::Run);
            }
            else
                outOfReach();
            return;
        case Kind::Run:
            if (local == rPr || local == lastRendered)
                skip(false);
            else if (local == t)
            {
                m_stack.push_back(Kind::Text);
                // Decided at the start tag, where the attributes are, but used at the end tag.
                m_preserve = preservesSpace(attributes);
                m_text.clear();
            }
            else if (local == tab)
            {
                // The character is appended at the start tag and the element then skipped, so its
                // end tag lowers m_skip and does not pop the run.
                append(9);
                skip(false);
            }
            else if (local == br)
            {
                append(breakCharacter(attributes));
                skip(false);
            }
            else
                outOfReach();
            return;
        case Kind::Text:
            // w:t holds characters alone; an element inside it would split the text in a way not
            // followed here.
            outOfReach();
        }
    }

    void EndElement(const XmlName&) override
    {
        // Skipped elements were never pushed, so their end tags must not reach the pop below.
        if (m_skip)
        {
            --m_skip;
            return;
        }
        if (m_stack.empty())
            return;
        // The mark comes at the end tag, after the text of all the paragraph's runs. An empty w:p
        // thus gives one mark, and the count lets DocxLoadText tell a body without paragraphs.
        if (m_stack.back() == Kind::Paragraph)
        {
            append(0x2029);
            ++m_out.paragraphs;
        }
        else if (m_stack.back() == Kind::Text)
        {
            // The whole text is known: its white space as the load reads it.
            if (!m_preserve)
                DropOuterSpace(m_text);
            // Through append, so that characters inside w:t are counted and filtered like tabs and
            // breaks.
            for (unsigned short u : m_text)
                append(u);
        }
        m_stack.pop_back();
    }

    void CharacterData(const ORX::zvstring& text) override
    {
        // White space between the elements of the markup arrives here too and is no text.
        if (m_skip || m_stack.empty() || m_stack.back() != Kind::Text)
            return;
        // The parser may deliver one text in pieces. They are joined before any white space is
        // dropped: " a" and " b " must give "a b", and trimming each piece would lose the space
        // between them.
        m_text += text;
    }

private:
    enum class Kind : uint8_t
    {
        None,
        Document,
        Body,
        Paragraph,
        Run,
        Text,
    };

    // Stops the parse at what the road does not read (the entry sees the
    // flag).
    [[noreturn]] void outOfReach()
    {
        // The flag is set before the throw, because DocxLoadText reads it in its catch to tell
        // this stop from a real error.
        m_out.outOfReach = true;
        throw CsException(1);
    }

    static bool preservesSpace(const AttributeList& attributes)
    {
        static const unsigned int space = TextCode("space");
        // Matched by local name alone; the first such attribute decides, and without one the outer
        // white space goes.
        for (const OfficeOpenXML::Attribute& a : attributes)
            if (a.first.GetLocalName() == space)
                return PreservesSpace(a.second);
        return false;
    }

    // Starts at 1 for the element itself. The flag is set anew each time, so one left from an
    // earlier w:pPr cannot make a w:sectPr elsewhere stop the parse.
    void skip(bool paragraphProperties)
    {
        m_skip = 1;
        m_skippingParagraphProperties = paragraphProperties;
    }

    void append(unsigned short u)
    {
        // Counted before the filter: length is the number of characters in the story, units what
        // the listing shows of them. A character 0x07 adds 1 to length and nothing to units, which
        // keeps the "== main" number equal to GetNumChars() on the other road.
        ++m_out.length;
        if (ListedUnit(u))
            m_out.units.push_back(u);
    }

    // The binding converts the revision ids of paragraphs and runs.
    void checkRevisionIds(const AttributeList& attributes)
    {
        static const unsigned int ids[] = {TextCode("rsidR"), TextCode("rsidRPr"), TextCode("rsidDel"),
                                           TextCode("rsidP"), TextCode("rsidRDefault")};
        // A missing id is fine. One such as "00A1B2C3" passes, while "A1B2" stops the road and
        // leaves the verdict to the binding.
        for (const OfficeOpenXML::Attribute& a : attributes)
            for (unsigned int id : ids)
                if (a.first.GetLocalName() == id && !EightHexDigits(a.second))
                    outOfReach();
    }

    // A break's character (as the run's builder gives it): page 0x0C,
    // column 0x0E, else a line break. Only the values the binding surely
    // reads pass.
    unsigned short breakCharacter(const AttributeList& attributes)
    {
        static const unsigned int type = TextCode("type"), clear = TextCode("clear");
        static const char* const clears[] = {"none", "left", "right", "all"};
        unsigned short c = 0x2028;
        bool typed = false;
        for (const OfficeOpenXML::Attribute& a : attributes)
        {
            const unsigned int local = a.first.GetLocalName();
            if (local != type && local != clear)
                continue;
            const std::string value = ORX::ToUtf8(a.second);
            // The clear value never changes the character; it is checked because an unknown one
            // might be read otherwise by the binding.
            if (local == clear)
            {
                bool known = false;
                for (const char* v : clears)
                    known = known || value == v;
                if (!known)
                    outOfReach();
                continue;
            }
            // Two attributes can share the local name "type" in different namespaces; which of
            // them the binding would take is not decided here.
            if (typed)
                outOfReach();
            typed = true;
            if (value == "page")
                c = 0x0C;
            else if (value == "column")
                c = 0x0E;
            else if (value != "textWrapping")
                outOfReach();
        }
        return c;
    }

    // Not owned: the caller's result.
    MainPartText& m_out;
    // The open elements that were not skipped, outermost first; empty before w:document and after
    // its end.
    std::vector<Kind> m_stack;
    uint32_t m_skip = 0;
    bool m_skippingParagraphProperties = false;
    bool m_documentSeen = false;
    bool m_bodySeen = false;
    // The w:t being read: its text so far and whether it keeps its white space.
    ORX::zvstring m_text;
    bool m_preserve = false;
};

} // namespace

// Kept elements stand in the text as placeholder characters, with their runs found by offset. Of
// these only a w:cr shows in the listing, as a line feed.
std::string StoryText(SCEngine::SC_Story& story)
{
    const std::map<uint32_t, const SCEngine::SC_OpaqueRun*> stored = FindPlaceholders(story);
    const SCEngine::SC_DocumentText& text = story.GetDocText();
    std::vector<unsigned short> units;
    units.reserve(text.GetNumChars());
    // Counts every character, also those left out of units, since the placeholders are keyed by
    // their offset in the story.
    uint32_t at = 0;
    for (auto it = text.CharBegin(); it != text.CharEnd(); ++it, ++at)
    {
        unsigned short u = **it;
        // The code alone does not make a placeholder: without a stored run at this offset it is an
        // ordinary character of the text and is listed below.
        if (u == 0x8709)
        {
            const auto found = stored.find(at);
            if (found != stored.end())
            {
                const KeptElement* element = KeptElementOf(*found->second);
                // The run may carry something other than a kept element, hence the null test
                // before the name is read.
                if (element && QualifiedName(element->element.first) == "w:cr")
                    units.push_back('\n');
                continue;
            }
        }
        if (ListedUnit(u))
            units.push_back(u);
    }
    return ListedText(units.data(), units.size());
}

std::string DocxListingHead(const SCEngine::Scribent_DOM& document, const DocxProtection& protection)
{
    return ListingHead(protection, DocxRecordOf(document));
}

std::string DocxTextListing(SCEngine::Scribent_DOM& document, const DocxProtection& protection)
{
    SCEngine::SC_Story& story = document.MainTextStory();
    // The number is the story's full length, placeholders and unlisted characters included, so it
    // can exceed the characters shown.
    return ListingHead(protection, DocxRecordOf(document)) + "== main " +
           std::to_string(story.GetDocText().GetNumChars()) + "\n" + StoryText(story);
}

// The record comes from the document whose load filled text; the layout has to match
// DocxTextListing to the byte.
std::string TextListing(const DocxProtection& protection, const DocxDocumentRecord* record,
                        const MainPartText& text)
{
    return ListingHead(protection, record) + "== main " + std::to_string(text.length) + "\n" +
           ListedText(text.units.data(), text.units.size());
}

// The caller owns the returned state; LoadPackage takes it at once. out has to live until the
// parse is over.
OfficeOpenXML::ParsingState* NewMainPartText(MainPartText& out)
{
    return new MainPartTextState(out);
}

} } // namespace ORX::ZavOFilter
