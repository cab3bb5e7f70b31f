/*
 * Supplies a small binding for documents, lists and items, together with helpers that turn names,
 * texts and event dumps into strings the tests can compare. NewDocState makes the root state and
 * keeps the journal in a file-wide pointer; during the parse a state picks the next state and
 * builder by the local name of the element, and the builders note their calls in the journal. A
 * state owns its builder and deletes itself at its end tag, so the journal's live counts reveal
 * leaks. Parses with different journals must not overlap, because they share that pointer.
 */
#include "TestBinding.h"
#include "foundation/xml/XmlName.h"
#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace zvtest {

unsigned int CodeOf(const char* ascii)
{
    std::vector<unsigned short> u;
    // Goes through unsigned char so that a byte above 0x7F is not sign-extended: 0xE9 becomes
    // 0x00E9, not 0xFFE9.
    for (; *ascii; ++ascii)
        u.push_back(static_cast<unsigned char>(*ascii));
    return NameCode(u.data(), u.size());
}

// Keeps units below 0x80 and writes others as hex in angle brackets: 0x20AC becomes <20ac>.
// Surrogates are written one by one, so a pair gives two groups.
std::string Narrow(const ORX::zvstring& s)
{
    std::string out;
    for (unsigned short u : s)
    {
        if (u < 0x80)
            out += static_cast<char>(u);
        else
        {
            char hex[12];
            std::snprintf(hex, sizeof hex, "<%04x>", u);
            out += hex;
        }
    }
    return out;
}

// Joins consecutive text lines of a dump: the parser may split a run of text
// anywhere, the comparison is over the joined text.
std::string JoinText(const std::string& dump)
{
    std::string out;
    std::size_t pos = 0;
    bool lastWasText = false;
    while (pos < dump.size())
    {
        std::size_t end = dump.find('\n', pos);
        // A last line without a line feed is still taken, and gets one in the result.
        if (end == std::string::npos)
            end = dump.size();
        std::string line = dump.substr(pos, end - pos);
        pos = end + 1;
        bool isText = line.compare(0, 3, "T \"") == 0;
        if (isText && lastWasText)
        {
            // For T "ab" followed by T "cd", the erase leaves T "ab and the rest of the new line,
            // cd", completes it to T "abcd".
            out.erase(out.size() - 2); // closing quote and line feed
            out += line.substr(3) + "\n";
        }
        else
            out += line + "\n";
        lastWasText = isText;
    }
    return out;
}

static std::string RunCommand(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    std::size_t n;
    // Reads to the end before pclose, so the command cannot block on a full pipe. Reading by count
    // also keeps zero bytes.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    EXPECT_EQ(0, pclose(pipe)) << command;
    return out;
}

std::string DataPath(const std::string& name)
{
    return std::string(ZV_SOURCE_DIR) + "/foundation/xml/tests/data/" + name;
}

// The path and member are put in single quotes for the shell, so neither may contain one. An empty
// member is left out entirely instead of being passed as an empty argument.
std::string PythonExpatDump(const std::string& path, const std::string& member)
{
    return RunCommand(std::string(ZV_PYTHON) + " " + ZV_SOURCE_DIR + "/foundation/xml/tests/expat_dump.py '" +
                      path + "'" + (member.empty() ? std::string() : " '" + member + "'"));
}

// Puts a semicolon after each call, so one comparison covers content, order and number: "list init
// list;list attrs-done;".
std::string Journal::Joined() const
{
    std::string out;
    for (const std::string& c : calls)
        out += c + ";";
    return out;
}

namespace {

// The journal of the parse in progress: NewL takes only handler and parent.
Journal* g_journal = nullptr;

// Spells out the two names the binding dispatches on beneath a list; other names, the document
// element's included, appear as eight hex digits of their code.
std::string NameText(const XmlName& n)
{
    if (n.GetLocalName() == CodeOf("list"))
        return "list";
    if (n.GetLocalName() == CodeOf("item"))
        return "item";
    char hex[12];
    std::snprintf(hex, sizeof hex, "%08x", n.GetLocalName());
    return hex;
}

// The builder calls every test builder journals.
template <class Interface>
class Journaled : public Interface
{
public:
    // Counted up here and down in the destructor, so a builder that is not freed leaves the count
    // above its starting value.
    Journaled(Journal& j, const char* what) : m_journal(j), m_what(what) { ++m_journal.liveBuilders; }
    ~Journaled() override { --m_journal.liveBuilders; }
    void InitializeElement(const XmlName& n) override { Note("init " + NameText(n)); }
    void FinishAttributes() override { Note("attrs-done"); }
    void FinishChildren(const XmlName& n) override { Note("end " + NameText(n)); }
    void Contents(const ORX::zvstring& t) override { Note("text " + Narrow(t)); }

protected:
    void Note(const std::string& s) { m_journal.calls.push_back(m_what + (" " + s)); }
    Journal& m_journal;
    std::string m_what;
};

class ItemBuilder : public Journaled<iItem_Builder>
{
public:
    explicit ItemBuilder(Journal& j) : Journaled(j, "item") {}
    XmlNode* GetOpaqueOverride() override { return m_journal.recordItemsInto; }
    void set_name_Attribute(const ORX::zvstring& v) override
    {
        // Thrown before the note, so the failing name leaves no entry, and the attrs-done call
        // that would follow is not reached. An empty failOnName switches this off.
        if (!m_journal.failOnName.empty() && Narrow(v) == m_journal.failOnName)
            throw CsException(4321);
        Note("name=" + Narrow(v));
    }
    void set_id_Attribute(const ORX::zvstring& v) override { Note("r:id=" + Narrow(v)); }
};

class ListBuilder : public Journaled<iList_Builder>
{
public:
    explicit ListBuilder(Journal& j) : Journaled(j, "list") {}
    iItem_Builder* GetItemBuilder() override
    {
        // The caller takes ownership of the new builder. Null stands for a refusal, and the states
        // below check for a missing builder before they use it.
        return m_journal.refuseItems ? nullptr : new ItemBuilder(m_journal);
    }
    iList_Builder* GetListBuilder() override { return new ListBuilder(m_journal); }
};

class DocBuilder : public Journaled<iDoc_Builder>
{
public:
    explicit DocBuilder(Journal& j) : Journaled(j, "doc") {}
    iList_Builder* GetListBuilder() override { return new ListBuilder(m_journal); }
};

// What every generated state has: an owned builder, attribute setters in
// schema order at Initialize, FinishChildren and self-deletion at the end tag.
template <class iBuilder>
class StateBase : public ParsingState
{
public:
    StateBase(ParsingHandler* h, ParsingState* p, Journal& j) : ParsingState(h, p), m_journal(j)
    {
        ++m_journal.liveStates;
    }
    ~StateBase() override
    {
        delete m_builder;
        --m_journal.liveStates;
    }
    // Takes ownership, and the destructor deletes the builder. An earlier builder is not freed, so
    // this is to be called once per state.
    void SetBuilder(iBuilder* b) { m_builder = b; }
    void Initialize(const XmlName& name, const AttributeList& attributes) override
    {
        if (!m_builder)
            return;
        // Fixes the order seen in the journal: init, then the attributes, then attrs-done.
        m_builder->InitializeElement(name);
        SetAttributes(attributes);
        m_builder->FinishAttributes();
    }
    void EndElement(const XmlName& name) override
    {
        if (m_builder)
            m_builder->FinishChildren(name);
        // Must stay the last statement, since no member may be touched afterwards. It also means
        // that states have to be created with new.
        delete this;
    }
    void CharacterData(const ORX::zvstring& text) override
    {
        if (m_builder)
            m_builder->Contents(text);
    }

protected:
    virtual void SetAttributes(const AttributeList&) {}
    iBuilder* m_builder = nullptr;
    Journal& m_journal;
};

class ItemState : public StateBase<iItem_Builder>
{
public:
    ItemState(ParsingHandler* h, ParsingState* p, Journal& j) : StateBase(h, p, j) {}
    // The signature has no room for a journal, so it is taken from g_journal, which must be set
    // before the parse starts.
    static ItemState* NewL(ParsingHandler* h, ParsingState* p)
    {
        return new ItemState(h, p, *g_journal);
    }
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        // An item has no child elements in this binding, so whatever is nested in it is skipped.
        changeToSkipState(name, attributes);
    }
protected:
    void SetAttributes(const AttributeList& a) override
    {
        // Attributes are looked up in a fixed order, not in document order: r:id="5" name="x" is
        // still journaled as name=x, then r:id=5. An absent attribute makes no call.
        AttributeList::const_iterator it = GetAttributeIter(a, CodeOf("name"));
        if (it != a.end())
            m_builder->set_name_Attribute(it->second);
        it = GetAttributeIter(a, CodeOf("r"), CodeOf("id"));
        if (it != a.end())
            m_builder->set_id_Attribute(it->second);
    }
};

class ListState : public StateBase<iList_Builder>
{
public:
    ListState(ParsingHandler* h, ParsingState* p, Journal& j) : StateBase(h, p, j) {}
    static ListState* NewL(ParsingHandler* h, ParsingState* p) { return new ListState(h, p, *g_journal); }
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        // Matches on the local name alone, without looking at the namespace. Lists may nest to any
        // depth, since a list can open a further ListState with itself as parent.
        if (m_builder && name.GetLocalName() == CodeOf("item"))
            changeState<iItem_Builder, ItemState>(m_builder->GetItemBuilder(), *this, name, attributes);
        else if (m_builder && name.GetLocalName() == CodeOf("list"))
            changeState<iList_Builder, ListState>(m_builder->GetListBuilder(), *this, name, attributes);
        else
            changeToSkipState(name, attributes);
    }
};

class DocState : public StateBase<iDoc_Builder>
{
public:
    DocState(Journal& j) : StateBase(nullptr, nullptr, j) {}
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        // An item directly under the document element is skipped here, because items are taken
        // inside lists alone.
        if (m_builder && name.GetLocalName() == CodeOf("list"))
            changeState<iList_Builder, ListState>(m_builder->GetListBuilder(), *this, name, attributes);
        else
            changeToSkipState(name, attributes);
    }
};

} // namespace

ParsingState* NewDocState(Journal& journal)
{
    // Set before parsing, because the NewL functions of the nested states read it. The journal
    // must outlive the states and builders, whose destructors still count in it.
    g_journal = &journal;
    DocState* state = new DocState(journal);
    state->SetBuilder(new DocBuilder(journal));
    return state;
}

} // namespace zvtest
