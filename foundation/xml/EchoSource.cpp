/*
 * Reads one recorded tree node on behalf of a writer, giving out its values, children, unknown
 * elements and the namespace declarations these need, and runs writers into a string. Each key has
 * its own cursor over the same child list, so reads under one key do not disturb those under
 * another. The child lookups pass over items marked as replayed. Declarations are gathered once,
 * on the first request, and then handed out pair by pair; the tree-wide and the unknown-only
 * gathering share one list and one flag, so whichever runs first decides the content.
 */
#include "foundation/xml/EchoSource.h"
#include "foundation/xml/AlternateContent.h"
#include "foundation/xml/BindingTableState.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/ExtendedSyOutputHandler.h"
#include "foundation/xml/Literals.h"
#include "foundation/xml/ParallelRun.h"
#include "foundation/xml/WritingState.h"

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <string>

namespace ORX { namespace OfficeOpenXML {

// Finds the cursor of a key or makes one. Keys go to the fixed array until it is full and only
// then to m_far, so a key lives in exactly one of the two.
EchoSource::Cursor& EchoSource::CursorOf(unsigned int key)
{
    for (unsigned int i = 0; i < m_nearCount; ++i)
        if (m_near[i].key == key)
            return m_near[i];
    for (Cursor& c : m_far)
        if (c.key == key)
            return c;
    // A new cursor is not started and holds a null position. ReadingCursor turns that into the
    // first child, while Unknown takes it as index 0.
    const Cursor fresh = {key, false, nullptr};
    if (m_nearCount < sizeof m_near / sizeof m_near[0])
        return m_near[m_nearCount++] = fresh;
    m_far.push_back(fresh);
    return m_far.back();
}

// Takes the first value with the slot; null means that none was recorded, which the Echo functions
// below turn into an absent value.
const EchoValue* EchoSource::Value(unsigned int slot) const
{
    for (const EchoValue* v = m_node.values; v; v = static_cast<const EchoValue*>(v->next))
        if (v->slot == slot)
            return v;
    return nullptr;
}

EchoSource::Cursor& EchoSource::ReadingCursor(unsigned int key)
{
    Cursor& c = CursorOf(key);
    // A null position alone is ambiguous, since a cursor that has reached the end holds one too.
    // Without the flag a finished cursor would start again at the first child.
    if (!c.started)
    {
        c.started = true;
        c.at = m_node.first;
    }
    return c;
}

// Gives the next child node whose slot is in the list, going forward only. With children in slots
// 3, 5, 3 and the list {3}, successive calls give the first, the third and then null; the 5 is
// passed for good under this key.
const EchoTree* EchoSource::Next(unsigned int cursor, std::initializer_list<unsigned int> slots)
{
    Cursor& c = ReadingCursor(cursor);
    while (c.at)
    {
        const EchoItem& child = *c.at;
        // The cursor moves on before the child is tested, so the next call resumes behind the
        // child returned here.
        c.at = child.next;
        if (!child.IsNode() || child.replayed)
            continue;
        for (unsigned int s : slots)
            if (child.slot == s)
                return &child.Node();
    }
    return nullptr;
}

// Uses no cursor, so it can be called at any time and repeatedly without affecting Next. When a
// slot was recorded more than once, the last node wins.
const EchoTree* EchoSource::Last(unsigned int slot) const
{
    const EchoTree* found = nullptr;
    for (const EchoItem* c = m_node.first; c; c = c->next)
        if (c->slot == slot && c->IsNode() && !c->replayed)
            found = &c->Node();
    return found;
}

// The counterpart of Last for children that hold a plain value; nodes in the same slot are
// ignored.
const EchoValue* EchoSource::LastLeaf(unsigned int slot) const
{
    const EchoValue* found = nullptr;
    for (const EchoItem* c = m_node.first; c; c = c->next)
        if (c->slot == slot && !c->IsNode() && !c->replayed)
            found = &c->Value();
    return found;
}

// Like Next, but leaves count as well, so the caller has to ask IsNode before using the item. This
// keeps the recorded order where nodes and leaves are mixed.
const EchoItem* EchoSource::NextItem(unsigned int cursor, std::initializer_list<unsigned int> slots)
{
    Cursor& c = ReadingCursor(cursor);
    while (c.at)
    {
        const EchoItem& child = *c.at;
        c.at = child.next;
        if (child.replayed)
            continue;
        for (unsigned int s : slots)
            if (child.slot == s)
                return &child;
    }
    return nullptr;
}

const EchoValue* EchoSource::Leaf(unsigned int cursor, unsigned int slot)
{
    Cursor& c = ReadingCursor(cursor);
    while (c.at)
    {
        const EchoItem& child = *c.at;
        c.at = child.next;
        // A node in this slot also gives null, just as the end of the list does, but the cursor
        // then stands behind that node and a further call goes on from there.
        if (child.slot == slot && !child.replayed)
            return child.IsNode() ? nullptr : &child.Value();
    }
    return nullptr;
}

// Gives, one per call, the unknown children that follow the known child numbered `after`, counted
// from firstChildSlot; -1 asks for those before any known child. With firstChildSlot 10 and the
// children 10, unknown, 12, unknown, the places are 0, 0, 2, 2, so Unknown(0) gives the first
// unknown child and Unknown(2) the second.
const NamedNode* EchoSource::Unknown(int after, unsigned int firstChildSlot)
{
    // The places are worked out on the first call and then reused, so later calls on this object
    // have to pass the same firstChildSlot.
    if (m_children.empty() && m_node.first)
    {
        int place = -1;
        for (const EchoItem& child : m_node.Children())
        {
            // What a block's fallback gave is written as the block, once.
            if (child.replayed)
                continue;
            // An unknown child leaves the place as it was, so several in a row all belong to the
            // known child before them.
            if (child.slot != kEchoUnknownSlot)
                place = static_cast<int>(child.slot) - static_cast<int>(firstChildSlot);
            m_children.push_back(&child);
            m_places.push_back(place);
        }
    }
    // Cursors of unknown children stay clear of the reading slots (< 0xFFFF);
    // they count children, held in the cursor's pointer as an index.
    Cursor& c = CursorOf(0x10000u + static_cast<unsigned int>(after + 1));
    // A new cursor's null pointer reads as index 0, the start of m_children.
    std::size_t at = reinterpret_cast<std::uintptr_t>(c.at);
    const NamedNode* found = nullptr;
    while (at < m_children.size() && !found)
    {
        const std::size_t i = at++;
        const EchoItem& child = *m_children[i];
        if (child.slot == kEchoUnknownSlot && child.IsNode() && child.Node().Unknown() && m_places[i] == after)
            found = child.Node().Unknown();
    }
    c.started = true;
    // Stores an index and not an address, so this cursor must never be followed as a pointer. It
    // already lies one past the child found, which keeps that child from being given twice.
    c.at = reinterpret_cast<const EchoItem*>(static_cast<std::uintptr_t>(at));
    return found;
}

namespace {

// Keeps one entry per prefix with the namespace it was first met with. The value ~0u marks a
// prefix used for two namespaces, and no later name can take the mark away. Names without a prefix
// are skipped.
void AddPrefix(std::vector<std::pair<unsigned int, unsigned int>>& out, const XmlName& name)
{
    if (!name.GetPrefix())
        return;
    for (auto& p : out)
        if (p.first == name.GetPrefix())
        {
            // Met with another namespace: declared by no document element.
            if (p.second != name.GetNamespace())
                p.second = ~0u;
            return;
        }
    out.emplace_back(name.GetPrefix(), name.GetNamespace());
}

bool IsBlank(unsigned short c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Calls f with each blank-separated token of the text.
template <class F>
void ForEachToken(const ORX::zvstring& text, F f)
{
    std::size_t at = 0;
    while (at < text.size())
    {
        while (at < text.size() && IsBlank(text[at]))
            ++at;
        std::size_t end = at;
        while (end < text.size() && !IsBlank(text[end]))
            ++end;
        // Only trailing blanks were left; stopping here keeps an empty token from reaching f.
        if (end == at)
            break;
        f(text.substr(at, end - at));
        at = end;
    }
}

// The prefixes of the element's names at every depth into out, and, with
// required, the prefixes markup-compatibility attributes below name in
// their values (a choice's Requires, mc:Ignorable, mc:MustUnderstand,
// mc:ProcessContent).
void CollectPrefixes(std::vector<std::pair<unsigned int, unsigned int>>& out, const XmlNode::Child& element,
                     std::vector<ORX::zvstring>* required = nullptr)
{
    // Walked with an explicit stack: recorded elements may nest as deep as
    // the parser lets them.
    std::vector<const XmlNode::Child*> pending(1, &element);
    while (!pending.empty())
    {
        const XmlNode::Child* e = pending.back();
        pending.pop_back();
        AddPrefix(out, e->first);
        for (const Attribute& a : e->second.Attributes())
        {
            AddPrefix(out, a.first);
            if (required)
                AppendPrefixesNamedInValue(e->first, a, *required);
        }
        for (const XmlNode::Child& c : e->second.Children())
            pending.push_back(&c);
    }
}

} // namespace

// Gathers the declarations for everything kept below this node, at any depth, so that they can
// stand on the document element.
void EchoSource::CollectTree(const EchoValue* ignorable)
{
    if (m_collected)
        return;
    // Set before the work begins, so a later call cannot append the same pairs again, even if this
    // one throws.
    m_collected = true;
    std::vector<std::pair<unsigned int, unsigned int>> prefixes;
    std::vector<ORX::zvstring> named;
    std::vector<const EchoTree*> pending(1, &m_node);
    while (!pending.empty())
    {
        const EchoTree* node = pending.back();
        pending.pop_back();
        for (const EchoItem& child : node->Children())
        {
            if (!child.IsNode())
                continue;
            const EchoTree& c = child.Node();
            // Unknown and captured elements end the descent here, because CollectPrefixes walks
            // their inside itself. A captured element is stored apart from its name, so the two
            // are joined first. Any other node is searched further.
            if (c.Unknown())
                CollectPrefixes(prefixes, *c.Unknown(), &named);
            else if (c.Captured())
                CollectPrefixes(prefixes, XmlNode::Child(c.name, *c.Captured()), &named);
            else
                pending.push_back(&c);
        }
    }
    static const ORX::zvstring kXml(L"xml");
    for (const auto& p : prefixes)
    {
        if (p.second == ~0u)
            continue;
        // A code whose text cannot be looked up costs only its own declaration. Both texts are
        // fetched before either is stored, so a failed lookup leaves no half pair behind.
        try
        {
            ORX::zvstring prefix(Literals::CrcToString(p.first));
            ORX::zvstring uri(Literals::CrcToString(p.second));
            // The prefix xml is bound by the XML namespaces standard and needs no declaration, and
            // a prefix cannot be bound to an empty URI.
            if (prefix == kXml || uri.empty())
                continue;
            // Even positions hold prefixes and the position after each holds its URI; the other
            // users of the list step through it by two.
            m_declarations.push_back(prefix);
            m_declarations.push_back(uri);
        }
        catch (const CsException&)
        {
        }
    }
    // A prefix named only in a value (a choice's Requires, the element's
    // mc:Ignorable) and used by no name kept here is declared as the document
    // element read declared it, so that the value keeps its meaning.
    if (ignorable && ignorable->kind == kValueText)
        ForEachToken(ORX::zvstring(ignorable->units, ignorable->units + ignorable->length),
                     [&](const ORX::zvstring& token) { named.push_back(token); });
    // Runs last, since it checks both the prefixes met in names and the pairs already stored.
    DeclareNamed(prefixes, named);
}

// Adds recorded declarations for prefixes that occur in `named` but in no name in `prefixes`. A
// recorded declaration is two neighbouring values, the prefix and then its URI, which is why the
// loop needs a following value.
void EchoSource::DeclareNamed(const std::vector<std::pair<unsigned int, unsigned int>>& prefixes,
                              const std::vector<ORX::zvstring>& named)
{
    for (const EchoValue* v = m_node.values; v && v->next; v = static_cast<const EchoValue*>(v->next))
    {
        if (v->slot != kEchoNamespaceSlot)
            continue;
        const EchoValue* u = static_cast<const EchoValue*>(v->next);
        const ORX::zvstring prefix(v->units, v->units + v->length);
        const ORX::zvstring uri(u->units, u->units + u->length);
        // Moves onto the URI, so that the loop's own step leaves the whole pair behind and does
        // not take the URI for the next prefix.
        v = u;
        bool wanted = !prefix.empty() && !uri.empty();
        wanted = wanted && std::find(named.begin(), named.end(), prefix) != named.end();
        const unsigned int code = NameCode(prefix.data(), prefix.size());
        // A prefix met in a name is refused here even when it was marked ~0u, so a prefix with two
        // meanings does not come back through this path.
        for (const auto& p : prefixes)
            wanted = wanted && p.first != code;
        // The first declaration of a prefix wins; a repeated one is not stored a second time.
        for (std::size_t i = 0; i < m_declarations.size() && wanted; i += 2)
            wanted = m_declarations[i] != prefix;
        if (wanted)
        {
            m_declarations.push_back(prefix);
            m_declarations.push_back(uri);
        }
    }
}

// Hands out one pair per call and nothing once all are given. The argument matters only for the
// call that does the gathering.
ORX::ObjectOrNothing<NamespaceDecl> EchoSource::NextTreeDeclaration(const EchoValue* ignorable)
{
    CollectTree(ignorable);
    if (m_declared >= m_declarations.size())
        return ORX::ObjectOrNothing<NamespaceDecl>();
    // The references stay good because the list no longer changes once it has been gathered.
    const ORX::zvstring& prefix = m_declarations[m_declared];
    const ORX::zvstring& uri = m_declarations[m_declared + 1];
    m_declared += 2;
    return NamespaceDecl(prefix.c_str(), uri.c_str());
}

// Reduces a list of prefixes to those in `fixed` or declared by this object. If "a b" is given and
// only a is declared, the result is "a".
ORX::ObjectOrNothing<ORX::zvstring> EchoSource::DeclaredOnly(const EchoValue* list,
                                                             std::initializer_list<const wchar_t*> fixed)
{
    ORX::ObjectOrNothing<ORX::zvstring> given = EchoText(list);
    if (!given.hasValue())
        return given;
    // Has to come before the filter, which looks into m_declarations. Passing the list itself lets
    // its own tokens be declared where the recorded element declared them, so they survive the
    // filter.
    CollectTree(list);
    ORX::zvstring kept;
    ForEachToken(*given.get(), [&](const ORX::zvstring& token) {
        bool declared = false;
        for (const wchar_t* f : fixed)
            declared = declared || token == ORX::zvstring(f);
        for (std::size_t i = 0; i < m_declarations.size() && !declared; i += 2)
            declared = m_declarations[i] == token;
        if (declared)
        {
            if (!kept.empty())
                kept += ' ';
            kept += token;
        }
    });
    // When no token is left the result is absent, the same as for a missing list, and not an empty
    // text.
    if (kept.empty())
        return ORX::ObjectOrNothing<ORX::zvstring>();
    return kept;
}

// The narrower counterpart of NextTreeDeclaration: names count only when they lie in unknown
// elements directly below this node, while prefixes named in values are taken from every depth.
ORX::ObjectOrNothing<NamespaceDecl> EchoSource::NextUnknownDeclaration()
{
    if (!m_collected)
    {
        m_collected = true;
        std::vector<std::pair<unsigned int, unsigned int>> prefixes;
        std::vector<ORX::zvstring> named;
        for (const EchoItem& child : m_node.Children())
            if (child.IsNode() && child.Node().Unknown())
                CollectPrefixes(prefixes, *child.Node().Unknown(), &named);
        // Elements kept whole further down declare the prefixes of their
        // names themselves, but not those their values name: those too are
        // declared here.
        std::vector<std::pair<unsigned int, unsigned int>> deeper;
        std::vector<const EchoTree*> pending;
        for (const EchoItem& child : m_node.Children())
        {
            // Unknown children were already covered by the loop above, names and values alike.
            if (!child.IsNode() || child.Node().Unknown())
                continue;
            if (child.Node().Captured())
                CollectPrefixes(deeper, XmlNode::Child(child.Node().name, *child.Node().Captured()), &named);
            else
                pending.push_back(&child.Node());
        }
        while (!pending.empty())
        {
            const EchoTree* node = pending.back();
            pending.pop_back();
            for (const EchoItem& child : node->Children())
            {
                if (!child.IsNode())
                    continue;
                const EchoTree& c = child.Node();
                if (c.Unknown())
                    CollectPrefixes(deeper, *c.Unknown(), &named);
                else if (c.Captured())
                    CollectPrefixes(deeper, XmlNode::Child(c.name, *c.Captured()), &named);
                else
                    pending.push_back(&c);
            }
        }
        static const ORX::zvstring kXml(L"xml");
        for (const auto& p : prefixes)
        {
            try
            {
                if (p.second == ~0u)
                    continue;
                ORX::zvstring prefix(Literals::CrcToString(p.first));
                ORX::zvstring uri(Literals::CrcToString(p.second));
                if (prefix == kXml || uri.empty())
                    continue;
                m_declarations.push_back(prefix);
                m_declarations.push_back(uri);
            }
            catch (const CsException&)
            {
                // A name whose text is known nowhere is declared where it is written, if at all.
            }
        }
        // Passes `prefixes` and not `deeper`: a prefix that only deeper names use, but that some
        // value mentions, must still be declared here. The entries in `deeper` are not read again.
        DeclareNamed(prefixes, named);
    }
    if (m_declared >= m_declarations.size())
        return ORX::ObjectOrNothing<NamespaceDecl>();
    const ORX::zvstring& prefix = m_declarations[m_declared];
    const ORX::zvstring& uri = m_declarations[m_declared + 1];
    m_declared += 2;
    return NamespaceDecl(prefix.c_str(), uri.c_str());
}

namespace {

// Writes a recorded element: always started, the node in place of content.
class RecordedWriter : public WritingState
{
public:
    RecordedWriter(const XmlName& name, const XmlNode* node)
        : WritingState(name.GetPrefix() != 0, name.GetPrefix(), name.GetNamespace()), m_node(node) {}
    // Writes nothing, because the content comes from the node that GetOpaqueOverride returns.
    void DoWrite(ExtendedSyOutputHandler&, const ORX::zvstring&, bool) override {}
    bool ForceStart() override { return true; }
    const XmlNode* GetOpaqueOverride() override { return m_node; }

private:
    const XmlNode* m_node;
};

} // namespace

// Writes one recorded member of a choice. Unknown elements go out by their own path, and all
// others through a RecordedWriter under their recorded name.
void WriteRecordedChoice(const ChoiceBase& choice, ExtendedSyOutputHandler& handler, const EchoTree& node)
{
    if (const XmlNode::Child* unknown = node.Unknown())
    {
        // A child the type does not know, or a markup-compatibility block.
        choice.WriteRecorded(handler, *unknown);
        return;
    }
    // Stands in for a node without captured content, which is then written as an element with no
    // attributes or children. Being static, it outlives the writer that points to it.
    static const XmlNode kNothing;
    const XmlNode* recorded = node.Captured();
    RecordedWriter writer(node.name, recorded ? recorded : &kNothing);
    // An unprefixed member stays in its parent's default namespace; a
    // prefixed one has its prefix declared where it is not yet known.
    choice.WriteChild(handler, writer, ORX::zvstring(Literals::CrcToString(node.name.GetLocalName())),
                      node.name.GetPrefix() != 0);
}

namespace {

// The document's top: writes the one element with no parent and the flag true.
class DocumentTop : public WritingState
{
public:
    DocumentTop(WritingState& element, const ORX::zvstring& name)
        : WritingState(false, 0, 0), m_element(element), m_name(name) {}
    void DoWrite(ExtendedSyOutputHandler& handler, const ORX::zvstring&, bool) override
    {
        WriteChild(handler, nullptr, ORX::zvstring(), false, m_element, m_name, true);
    }

private:
    WritingState& m_element;
    // Refers to the caller's string, which therefore has to live until the writing is done.
    const ORX::zvstring& m_name;
};

// Runs the writer into a growing memory stream and returns the bytes. A stream that cannot be
// opened throws CsException 1, and an exception from the writer is passed on after the stream and
// its buffer are released.
std::string WriteToMemory(WritingState& top, const ParallelRunSettings* parallel = nullptr)
{
    char* data = nullptr;
    std::size_t size = 0;
    FILE* f = open_memstream(&data, &size);
    if (!f)
        throw CsException(1);
    // The handler lives inside this block, so it is destroyed before the stream it writes to is
    // closed, on both the normal and the failing path.
    try
    {
        ExtendedSyOutputHandler handler(*f);
        ParallelRunSettings settings;
        if (parallel)
        {
            // Works on a copy, so that clearing the sink does not change the caller's settings.
            settings = *parallel;
            settings.sink = nullptr;
            handler.SetParallelRuns(&settings);
        }
        top.Write(handler);
    }
    catch (...)
    {
        std::fclose(f);
        std::free(data);
        throw;
    }
    // The stream sets data and size when it is flushed or closed, so they may be read only after
    // this call. The buffer then belongs to this function and has to be freed.
    std::fclose(f);
    std::string result(data, size);
    std::free(data);
    return result;
}

} // namespace

// For a writer that does not know its own element name: DocumentTop supplies the name and starts
// the element. The other overload takes a writer that is already the top.
std::string WriteEchoDocument(WritingState& writer, const ORX::zvstring& name)
{
    DocumentTop top(writer, name);
    return WriteToMemory(top);
}

std::string WriteEchoDocument(WritingState& rootWriter, const ParallelRunSettings* parallel)
{
    return WriteToMemory(rootWriter, parallel);
}

// A null value gives an absent text, whereas a recorded empty text gives a present, empty one; a
// writer can thus tell a missing attribute from an empty one.
ORX::ObjectOrNothing<ORX::zvstring> EchoText(const EchoValue* v)
{
    if (!v)
        return ORX::ObjectOrNothing<ORX::zvstring>();
    // Made in place: a text value's units are copied once.
    ORX::ObjectOrNothing<ORX::zvstring> text{ORX::zvstring()};
    // Only this kind keeps its units directly in the value; the other kinds get their text from
    // Text().
    if (v->kind == kValueText)
    {
        ORX::zvstring& units = *text.get();
        units.reserve(v->length);
        units.append(v->units, v->length);
    }
    else
        *text.get() = v->Text();
    return text;
}

// A recorded 0 is a present value and differs from the absent result for null; the same holds for
// the three functions below.
ORX::ObjectOrNothing<int> EchoInt(const EchoValue* v)
{
    return v ? ORX::ObjectOrNothing<int>(static_cast<int>(v->number)) : ORX::ObjectOrNothing<int>();
}

ORX::ObjectOrNothing<unsigned int> EchoUnsigned(const EchoValue* v)
{
    return v ? ORX::ObjectOrNothing<unsigned int>(static_cast<unsigned int>(v->number))
             : ORX::ObjectOrNothing<unsigned int>();
}

ORX::ObjectOrNothing<bool> EchoBool(const EchoValue* v)
{
    return v ? ORX::ObjectOrNothing<bool>(v->number != 0) : ORX::ObjectOrNothing<bool>();
}

// Reads the separate field for reals and does not convert `number`, so it suits only values
// recorded as doubles.
ORX::ObjectOrNothing<double> EchoDouble(const EchoValue* v)
{
    return v ? ORX::ObjectOrNothing<double>(v->real) : ORX::ObjectOrNothing<double>();
}

} } // namespace ORX::OfficeOpenXML
