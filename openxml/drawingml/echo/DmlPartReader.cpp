/*
 * Finds the DrawingML elements in an XML part and reads each into an EchoTree. ScanState objects
 * follow the nesting of the other elements, and at an entry they hand over to the recording
 * builder for its type. They share one ScanContext, which holds the current path, the journal and,
 * when wanted, the list of kept trees. On top of this scan, one function counts elements, one
 * writes the entries back as XML and one returns the journal.
 */
#include "openxml/drawingml/echo/DmlPartReader.h"
#include "openxml/drawingml/echo/DmlEcho.h"
#include "openxml/drawingml/DmlStates.h"

#include "foundation/xml/BindingTableState.h"
#include "foundation/xml/EchoTree.h"
#include "foundation/xml/Literals.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlName.h"

#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace ORX::OfficeOpenXML;

namespace DML { namespace DrawMain {

namespace {

unsigned int Code(const char* ascii)
{
    unsigned short units[128];
    std::size_t n = 0;
    for (; ascii[n] && n < 128; ++n)
        units[n] = static_cast<unsigned char>(ascii[n]);
    return NameCode(units, n);
}

// Hashed on first use and then compared as a number, since the check is made for each element the
// scan meets.
unsigned int MainNamespace()
{
    static const unsigned int code = Code("http://schemas.openxmlformats.org/drawingml/2006/main");
    return code;
}

// Elements of other namespaces that are DrawingML types wherever they stand;
// a null namespace takes the local name in any namespace.
struct ForeignEntry
{
    const char* ns;
    const char* local;
    const BindingType* type;
};

// DrawingMLEntry consults this table only for names outside the main namespace. A txBody in the
// main namespace is therefore looked up in EchoEntries and does not reach the last row.
const ForeignEntry kForeign[] = {
    {"http://schemas.openxmlformats.org/presentationml/2006/main", "xfrm", &CT_Transform2D_State::Type},
    {"http://schemas.openxmlformats.org/presentationml/2006/main", "spPr", &CT_ShapeProperties_State::Type},
    {"http://schemas.openxmlformats.org/presentationml/2006/main", "style", &CT_ShapeStyle_State::Type},
    {"http://schemas.openxmlformats.org/presentationml/2006/main", "clrMap", &CT_ColorMapping_State::Type},
    {"http://schemas.openxmlformats.org/presentationml/2006/main", "clrMapOvr", &CT_ColorMappingOverride_State::Type},
    {"http://schemas.openxmlformats.org/presentationml/2006/main", "grpSpPr", &CT_GroupShapeProperties_State::Type},
    {"http://schemas.openxmlformats.org/presentationml/2006/main", "cNvPr", &CT_NonVisualDrawingProps_State::Type},
    {"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing", "docPr",
     &CT_NonVisualDrawingProps_State::Type},
    {nullptr, "txBody", &CT_TextBody_State::Type},
};

const BindingType* FindForeign(const XmlName& name)
{
    // The lambda runs once and hashes the table into a static array of the same order, so index i
    // serves both. A null namespace gets code 0, but anyNs decides the match, so 0 is never taken
    // as a namespace to compare with.
    static const struct Coded { unsigned int ns, local; bool anyNs; } * coded = [] {
        static Coded codes[sizeof kForeign / sizeof kForeign[0]];
        for (std::size_t i = 0; i < sizeof kForeign / sizeof kForeign[0]; ++i)
            codes[i] = {kForeign[i].ns ? Code(kForeign[i].ns) : 0u, Code(kForeign[i].local), !kForeign[i].ns};
        return codes;
    }();
    for (std::size_t i = 0; i < sizeof kForeign / sizeof kForeign[0]; ++i)
        if ((coded[i].anyNs || coded[i].ns == name.GetNamespace()) && coded[i].local == name.GetLocalName())
            return kForeign[i].type;
    return nullptr;
}

// An entry read whole, kept for writing back.
struct KeptEntry
{
    std::string path;
    std::string name;
    std::unique_ptr<EchoTree> tree;
};

// A code without a recorded text gives an empty string, and each character outside ASCII becomes a
// question mark.
std::string NameText(unsigned int code)
{
    const wchar_t* text = nullptr;
    try
    {
        text = Literals::CrcToString(code);
    }
    catch (CsException&)
    {
        // Past the bound of recorded names.
    }
    std::string out;
    for (const wchar_t* p = text; p && *p; ++p)
        out += *p < 0x80 ? static_cast<char>(*p) : '?';
    return out;
}

struct ScanContext
{
    EchoContext echo;
    std::vector<unsigned int> path;  // local names from the document element down
    std::vector<KeptEntry>* kept = nullptr;  // every entry's tree, when writing back

    // Appends one line to the journal: local names sld and cSld give "# /sld/cSld". A name with no
    // recorded text is shown by its code in eight hex digits, so 0x1a2b becomes "#00001a2b"; with
    // the terminator that fills 10 of the 12 bytes.
    void PathLine()
    {
        std::string& out = echo.journal;
        out += "#";
        if (path.empty())
            out += " /";
        for (std::size_t i = 0; i < path.size(); ++i)
        {
            out += i == 0 ? " /" : "/";
            const wchar_t* text = nullptr;
            try
            {
                text = Literals::CrcToString(path[i]);
            }
            catch (CsException&)
            {
                // Past the bound of recorded names: the code stands for the name.
            }
            if (!text)
            {
                char code[12];
                std::snprintf(code, sizeof code, "#%08x", path[i]);
                out += code;
                continue;
            }
            for (const wchar_t* p = text; *p; ++p)
                out += *p < 0x80 ? static_cast<char>(*p) : '?';
        }
        out += '\n';
    }
};

// Walks the elements that are no entry: each entry child is read with its
// recording builder into a tree kept only until the next entry child.
class ScanState : public ParsingState
{
public:
    ScanState(ParsingHandler* handler, ParsingState* parent, ScanContext& context)
        : ParsingState(handler, parent), m_context(context) {}

    void Initialize(const XmlName&, const AttributeList&) override {}
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        // The name is pushed before the lookup so that an entry's path line includes the entry
        // itself.
        m_context.path.push_back(name.GetLocalName());
        const BindingType* type = DrawingMLEntry(name);
        if (!type)
        {
            // The new state is not stored here: it receives the handler and its parent through the
            // constructor and deletes itself at its end tag.
            new ScanState(m_handler, this, m_context);
            return;
        }
        // The journal doubles as scratch space for the path line. When entries are kept, the line
        // is cut out from this offset and its line break dropped; with journaling off the journal
        // then shrinks back to its old length. Otherwise the line stays as the entry's heading.
        const std::size_t lineStart = m_context.echo.journal.size();
        m_context.PathLine();
        // The builder takes over the entry, so no ScanState will see its end tag and pop the name;
        // it is popped here to keep the path in step.
        m_context.path.pop_back();
        EchoTree* tree = new EchoTree;
        if (m_context.kept)
        {
            std::string line = m_context.echo.journal.substr(lineStart);
            line.pop_back();
            if (!m_context.echo.journaling)
                m_context.echo.journal.resize(lineStart);
            // The list owns the tree from here. The raw pointer stays good for the builder below
            // even when the vector grows, because only the owning pointers move.
            m_context.kept->push_back({line, NameText(name.GetLocalName()), std::unique_ptr<EchoTree>(tree)});
        }
        else
            m_entry.reset(tree);
        BindingTableState::changeState(NewEchoBuilder(*type, m_context.echo, *tree), *this, name, attributes,
                                       *type);
    }
    void EndElement(const XmlName&) override
    {
        // Removes the name that the parent's StartElement pushed for this element. The deletion
        // must come last, as the state's members are gone after it.
        m_context.path.pop_back();
        delete this;
    }
    void CharacterData(const ORX::zvstring&) override {}

private:
    ScanContext& m_context;
    std::unique_ptr<EchoTree> m_entry;
};

} // namespace

const BindingType* DrawingMLEntry(const XmlName& name)
{
    if (name.GetNamespace() != MainNamespace())
        return FindForeign(name);
    const EchoEntry* end = EchoEntries + EchoEntryCount;
    // The binary search needs EchoEntries in ascending order of local code. With codes 10, 20 and
    // 30, a search for 25 stops at 30, so equality is tested as well; a search for 40 stops at the
    // end, which is tested before it is read.
    const EchoEntry* e = std::lower_bound(EchoEntries, end, name.GetLocalName(),
                                          [](const EchoEntry& a, unsigned int b) { return a.local < b; });
    return e != end && e->local == name.GetLocalName() ? e->type : nullptr;
}

namespace {

void Scan(XmlByteSource* source, ScanContext& context, int32_t* errorLine)
{
    // Holds the source until openSource takes it over, so that it is not lost if building the
    // state or the parser throws.
    ChAutoPtr<XmlByteSource> held(source);
    if (errorLine)
        *errorLine = 0;
    XmlBaseParser parser(new ScanState(nullptr, nullptr, context));
    parser.SetParallel(true);
    parser.openSource(held.releaseValue());
    try
    {
        parser.Parse();
    }
    catch (...)
    {
        // The line has to be read while the parser still exists, so it is caught here and the
        // exception passed on unchanged.
        if (errorLine)
            *errorLine = parser.ErrorLine();
        throw;
    }
}

// Every entry of the part read into its tree, without a journal.
void ReadEntries(XmlByteSource* source, std::vector<KeptEntry>& kept, int32_t* errorLine)
{
    ScanContext context;
    context.kept = &kept;
    context.echo.journaling = false;
    Scan(source, context, errorLine);
}

std::size_t CountElements(const EchoTree& tree)
{
    // The root counts as one: a root with two children, one of which has a child of its own, gives
    // 1 + 1 + 2 = 4. Items that are not nodes add nothing.
    std::size_t n = 1;
    for (const EchoItem& item : tree.Children())
        if (item.IsNode())
            n += CountElements(item.Node());
    return n;
}

} // namespace

// Counts the elements inside the entries, each entry's root included; the elements around them are
// not counted.
std::size_t ReadDrawingMLEntries(XmlByteSource* source, int32_t* errorLine)
{
    std::vector<KeptEntry> kept;
    ReadEntries(source, kept, errorLine);
    std::size_t n = 0;
    for (const KeptEntry& e : kept)
        n += CountElements(*e.tree);
    return n;
}

void EchoDrawingMLPart(XmlByteSource* source, std::string& written, int32_t* errorLine)
{
    std::vector<KeptEntry> kept;
    // The whole part is read before anything is appended, so a parse error leaves the output
    // string as it was.
    ReadEntries(source, kept, errorLine);
    static const std::string kDeclaration = "<?xml version=\"1.0\" standalone=\"yes\" ?>";
    for (KeptEntry& e : kept)
    {
        std::string text = EchoWriteDocument(*e.tree, e.name.c_str());
        // The tree is not needed any more: freed before the text is copied
        // out, so that a large element's tree and both texts are never held
        // at once.
        e.tree.reset();
        if (text.compare(0, kDeclaration.size(), kDeclaration) == 0)
            text.erase(0, kDeclaration.size());
        // An entry that wrote no element at all is left out together with its path line.
        if (text.find('<') == std::string::npos)
            continue;
        written.reserve(written.size() + e.path.size() + text.size() + 2);
        // One element per line group: the line breaks the output puts before
        // each start tag are dropped.
        written += e.path;
        written += '\n';
        // Each piece ends before a line break that stands in front of "<", and the next starts at
        // that "<". So "\n<a>\n<b/>\n</a>" becomes "<a><b/></a>", while a line break followed by
        // anything else is kept.
        std::size_t from = 0;
        for (std::size_t at; (at = text.find("\n<", from)) != std::string::npos; from = at + 1)
            written.append(text, from, at - from);
        written.append(text, from, std::string::npos);
        written += '\n';
    }
}

void ReadDrawingMLPart(XmlByteSource* source, std::string& journal, int32_t* errorLine)
{
    ChAutoPtr<XmlByteSource> held(source);
    ScanContext context;
    // The caller's journal is swapped in, so new lines are added after its existing text without
    // copying it. Back swaps it out again on return and on an exception, so the caller also gets
    // what was journaled before an error. It must be declared after the context it refers to, so
    // that it is destroyed first.
    context.echo.journal.swap(journal);
    struct Back
    {
        ScanContext& c;
        std::string& j;
        ~Back() { c.echo.journal.swap(j); }
    } back{context, journal};
    if (errorLine)
        *errorLine = 0;
    XmlBaseParser parser(new ScanState(nullptr, nullptr, context));
    parser.SetParallel(true);
    parser.openSource(held.releaseValue());
    try
    {
        parser.Parse();
    }
    catch (...)
    {
        if (errorLine)
            *errorLine = parser.ErrorLine();
        throw;
    }
}

} } // namespace DML::DrawMain
