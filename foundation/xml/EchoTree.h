#pragma once
// Recording builders of the generated bindings (made by bindgen.py for each
// family, for tests, fuzz targets and the command-line host): every builder
// call is written as one journal line, and what is read is kept as a tree of
// EchoTree nodes, from which the writing side can put the markup back.
//
// Journal lines, one per call, in call order:
//   InitializeElement, FinishAttributes, FinishChildren
//   Contents "<text>"
//   GetOpaqueOverride                      only when the builder captures
//   set_<name>_Attribute <value>           also Set_<name>_Leaf <value>
//   Get<name>Builder                       also when the getter gives null
//   BeginFallback <prefix:name>, EndFallback  around the calls a replayed
//                                          markup-compatibility fallback makes
// Values are written as the writers write them: decimal numbers, hexadecimal
// in upper case ("%04X" below 0x10000, else "%08X"; eight digits always for
// ARGB colours), "1"/"0", enumeration
// texts, and texts quoted as the XML event dump quotes them.
#include "foundation/xml/XmlNode.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ORX { namespace OfficeOpenXML {

class EchoArena;
struct EchoTree;

// What a node's child list and attribute list hold: child elements (EchoTree)
// and values (EchoValue), linked in call order.
struct EchoItem
{
    EchoItem() : captured(false), replayed(false) {}

    EchoItem* next = nullptr;
    uint16_t slot = 0;         // the getter or setter that made it
    uint8_t kind = 0;          // a value's BindingValueKind, or kEchoNode
    bool captured : 1;         // a node: the element was recorded into node
    // Read from the fallback of a markup-compatibility block recorded before
    // it in the same list: the block stands for it when written back.
    bool replayed : 1;
    uint32_t length = 0;       // a text value: its length in code units

    bool IsNode() const { return kind == kEchoNode; }
    const EchoTree& Node() const;
    const struct EchoValue& Value() const;

    static const uint8_t kEchoNode = 0xFF;
};

// One value given to a setter: an attribute of its element, or a leaf
// element (an element with only a value) standing in its parent's child list
// instead of a node of its own. The number of int, unsigned, hex, bool and
// enum values, the real of doubles; the units of texts (kept in the tree's
// arena, length in the header), the table of enumerations.
struct EchoValue : EchoItem
{
    union
    {
        int64_t number;
        double real;
    };
    union
    {
        const unsigned short* units;
        const wchar_t* const* texts;
    };

    // The value as text, as a writer writes it (hexadecimal as "%04X" below
    // 0x10000, else "%08X").
    ORX::zvstring Text() const;
};

// The items of a list, walked in order: for (const EchoItem& item : list).
class EchoItems
{
public:
    class iterator
    {
    public:
        explicit iterator(const EchoItem* at) : m_at(at) {}
        const EchoItem& operator*() const { return *m_at; }
        const EchoItem* operator->() const { return m_at; }
        iterator& operator++()
        {
            m_at = m_at->next;
            return *this;
        }
        bool operator!=(const iterator& o) const { return m_at != o.m_at; }
        bool operator==(const iterator& o) const { return m_at == o.m_at; }

    private:
        const EchoItem* m_at;
    };

    explicit EchoItems(const EchoItem* first) : m_first(first) {}
    iterator begin() const { return iterator(m_first); }
    iterator end() const { return iterator(nullptr); }
    bool empty() const { return !m_first; }
    std::size_t size() const;
    // The item at the position; CsException 1 past the end.
    const EchoItem& at(std::size_t index) const;

private:
    const EchoItem* m_first;
};

// One element read through a recording builder. Every node below a tree's
// root lives in the root's arena, with the texts and values: a large part
// holds one node per element, so a node is small and costs no allocation of
// its own.
struct EchoTree : EchoItem
{
    EchoTree() { kind = kEchoNode; }
    ~EchoTree();
    EchoTree(const EchoTree&) = delete;
    EchoTree& operator=(const EchoTree&) = delete;

    const char* type = nullptr;        // the schema type ("CT_Blip")
    XmlName name;                      // from InitializeElement
    uint32_t contentsLength = 0;
    EchoItem* first = nullptr;         // child elements and leaf values
    EchoValue* values = nullptr;       // attributes in call order
    const unsigned short* contents = nullptr;  // every piece given to Contents, joined
    // The recorded element when the builder captured it (node), or the child
    // the type does not know, recorded whole with its name through the
    // builder's unknown-child hook, or a markup-compatibility block (both
    // slot kEchoUnknownSlot); owned by the arena.
    void* record = nullptr;
    // Where the nodes below live: set on a root made by a caller only.
    std::unique_ptr<EchoArena> arena;

    EchoItems Children() const { return EchoItems(first); }
    EchoItems Values() const { return EchoItems(values); }
    // An element without text holds no contents pointer: an empty string
    // then, never a copy from a null pointer.
    ORX::zvstring Contents() const
    {
        return contentsLength ? ORX::zvstring(contents, contents + contentsLength) : ORX::zvstring();
    }
    const XmlNode* Captured() const { return captured ? static_cast<const XmlNode*>(record) : nullptr; }
    const XmlNode::Child* Unknown() const
    {
        return slot == 0xFFFF ? static_cast<const XmlNode::Child*>(record) : nullptr;
    }
};

inline const EchoTree& EchoItem::Node() const { return static_cast<const EchoTree&>(*this); }
inline const EchoValue& EchoItem::Value() const { return static_cast<const EchoValue&>(*this); }

const uint16_t kEchoUnknownSlot = 0xFFFF;
// Texts of a document element's namespace declarations (prefix, namespace,
// ...), kept among its values by AddEchoNamespaces.
const uint16_t kEchoNamespaceSlot = 0xFFFE;

// What the builders of one parse share.
class EchoContext
{
public:
    std::string journal;
    // False keeps only the tree: writing back needs no listing, and a listing
    // of a large part costs more than reading it.
    bool journaling = true;
    // When set, the journal is moved to this file each time it passes a few
    // pages, so that a long listing is never held whole; Flush() moves the
    // rest. Write errors stay in the file's error flag for the caller.
    FILE* sink = nullptr;
    int32_t liveBuilders = 0;
    // The node being given to a new builder and the arena it lives in.
    EchoTree* madeNode = nullptr;
    EchoArena* madeIn = nullptr;
    // Types whose builders ask for their element to be recorded (GetOpaqueOverride).
    // Both are looked up by a builder's own name texts, without a copy.
    std::set<std::string, std::less<>> captureTypes;
    // Getters ("GetlumBuilder") that give null, so that their element is skipped.
    std::set<std::string, std::less<>> refusedGetters;

    void Line(const char* operation);
    void Line(const char* operation, const std::string& value);
    // A line whose value is the text quoted as the XML event dump quotes it.
    void QuotedLine(const char* operation, const ORX::zvstring& text);
    void Flush();
};

// The part of a recording builder that does the work; every generated builder
// holds one and forwards each call to it with the call's slot. names[0] is the
// type's name, names[1 + slot] the operation of each slot.
class EchoLink
{
public:
    // A node made by the caller is the root of its own arena; a node that
    // Child() or EchoRootState made lives in the arena that made it.
    EchoLink(EchoContext& context, EchoTree& node, const char* const* names);
    ~EchoLink();

    XmlNode* Opaque();
    void Initialize(const XmlName& name);
    void Finish(const char* operation) { m_context.Line(operation); }
    void Contents(const ORX::zvstring& text);

    void Text(unsigned int slot, const ORX::zvstring& value);
    void Int(unsigned int slot, int value);
    void Unsigned(unsigned int slot, unsigned int value);
    void Hex(unsigned int slot, unsigned int value);
    void Hex8(unsigned int slot, unsigned int value);  // eight digits, as ARGB colours are written
    void Hex2(unsigned int slot, unsigned int value);  // two digits up to 0xFF, else as Hex
    void Bool(unsigned int slot, bool value);
    void Double(unsigned int slot, double value);
    void Enum(unsigned int slot, int value, const wchar_t* const* texts);

    // Journals the offer of an unknown child and records it into a new
    // child node.
    XmlNode* Unknown(const XmlName& name);
    // Journals a markup-compatibility block and keeps a copy of it as an
    // unknown child; what the builder reads until EndFallback is marked
    // replayed.
    void BeginFallback(const XmlName& name, const XmlNode& block);
    void EndFallback();

    // Journals the getter; null when the context refuses it, else the new
    // child node made by the factory's builder.
    typedef Builder* (*Factory)(EchoContext& context, EchoTree& node);
    Builder* Child(unsigned int slot, Factory factory);

    EchoContext& Context() { return m_context; }

private:
    EchoLink(const EchoLink&) = delete;
    EchoLink& operator=(const EchoLink&) = delete;
    EchoValue& Record(unsigned int slot, uint8_t kind);
    void Append(EchoItem& item);
    // A value's text as the journal shows it.
    std::string Shown(const ORX::zvstring& text) const;

    EchoContext& m_context;
    EchoTree& m_node;
    const char* const* m_names;
    EchoArena& m_arena;
    EchoItem* m_last = nullptr;         // the last child this link added
    EchoValue* m_lastValue = nullptr;   // the last attribute this link added
    std::size_t m_contentsRoom = 0;     // code units the node's contents can grow into
    int32_t m_fallbacks = 0;            // blocks whose fallback is being read
};

// The allocator of a tree: nodes, values and texts are cut from blocks that
// grow with the tree and are freed together with it.
class EchoArena
{
public:
    EchoArena() {}
    ~EchoArena();
    EchoArena(const EchoArena&) = delete;
    EchoArena& operator=(const EchoArena&) = delete;

    void* Allocate(std::size_t size, std::size_t align);
    EchoTree* NewNode();
    EchoValue* NewValue();
    // A copy of the units; null for none.
    const unsigned short* Copy(const unsigned short* units, std::size_t count);
    // Grows the last allocation in place when it ends at the top of the
    // current block and the block has room; false otherwise.
    bool Extend(const void* at, std::size_t oldSize, std::size_t newSize);
    XmlNode* NewRecord();
    XmlNode::Child* NewUnknown(const XmlName& name);

private:
    struct Block
    {
        Block* previous;
        std::size_t mapped;  // the length of a block mapped on its own; 0 for one from the heap
    };
    Block* m_blocks = nullptr;
    char* m_at = nullptr;
    char* m_end = nullptr;
    std::size_t m_nextSize = 1024;
    std::vector<std::unique_ptr<XmlNode>> m_records;
    std::vector<std::unique_ptr<XmlNode::Child>> m_unknowns;
};

// Unmaps the large block that was made ahead for the next block of a tree
// (a part just read needs no more): kept, it would stay in memory beside the
// tree while the tree is written. A later tree makes its blocks as needed.
void ReleaseLargeBlockAhead();

// The arena of a tree whose root the caller made (made on first use).
EchoArena& ArenaOf(EchoTree& root);
// A new node at the end of the root's child list, in its arena.
EchoTree& AddEchoRootChild(EchoTree& root);
// Keeps the namespace declarations the parser met on the document element
// (XmlBaseParser::DocumentNamespaces: prefix, namespace, ...) with the root's
// first child, the element read, as text values of slot kEchoNamespaceSlot;
// nothing without a child.
void AddEchoNamespaces(EchoTree& root, const std::vector<ORX::zvstring>& declarations);

struct BindingType;

// An element name that a binding reads as one of its types wherever it
// stands: its local-name code, its text and the type.
struct EchoEntry
{
    unsigned int local;
    const char* name;
    const BindingType* type;
};

// A root state that reads each top-level element as one type of a binding,
// with the recording builder that the binding's factory makes for that type,
// into a new child of the root node.
class EchoRootState : public ParsingState
{
public:
    typedef Builder* (*Factory)(const BindingType& type, EchoContext& context, EchoTree& node);
    EchoRootState(EchoContext& context, EchoTree& root, const BindingType& type, Factory factory)
        : ParsingState(nullptr, nullptr), m_context(context), m_root(root), m_type(type), m_factory(factory) {}

    void Initialize(const XmlName&, const AttributeList&) override {}
    void StartElement(const XmlName& name, const AttributeList& attributes) override;
    void EndElement(const XmlName&) override {}
    void CharacterData(const ORX::zvstring&) override {}

private:
    EchoContext& m_context;
    EchoTree& m_root;
    const BindingType& m_type;
    Factory m_factory;
};

// The operations of Builder that every generated recording builder answers
// through its link, over the builder interface I it implements.
template <class I>
class EchoBuilderBase : public I
{
public:
    XmlNode* GetOpaqueOverride() override { return m_echo.Opaque(); }
    void FinishAttributes() override { m_echo.Finish("FinishAttributes"); }
    void InitializeElement(const XmlName& n) override { m_echo.Initialize(n); }
    void FinishChildren(const XmlName&) override { m_echo.Finish("FinishChildren"); }
    void Contents(const ORX::zvstring& t) override { m_echo.Contents(t); }
    void BeginFallback(const XmlName& n, const XmlNode& b) override { m_echo.BeginFallback(n, b); }
    void EndFallback() override { m_echo.EndFallback(); }
    XmlNode* GetUnknownChildNode(const XmlName& n) override { return m_echo.Unknown(n); }

protected:
    EchoBuilderBase(EchoContext& c, EchoTree& n, const char* const* names) : m_echo(c, n, names) {}
    EchoLink m_echo;
};

// The head of the generated recording builder Echo<T> of the interface
// i<T>_Builder on the class BASE (an EchoBuilderBase, or the operations of
// the type T extends), over the operation names that follow (kN<T>, the
// type's name first); its own operations and ZV_ECHO_BUILDER_END(T) follow.
#define ZV_ECHO_BUILDER_FROM(T, BASE, ...)                                                              \
    const char* const kN##T[] = {#T, __VA_ARGS__};                                                      \
    class Echo##T final : public BASE                                                                   \
    {                                                                                                   \
    public:                                                                                             \
        Echo##T(::ORX::OfficeOpenXML::EchoContext& c, ::ORX::OfficeOpenXML::EchoTree& n) : BASE(c, n, kN##T) {}
#define ZV_ECHO_BUILDER_CLASS(T, ...) \
    ZV_ECHO_BUILDER_FROM(T, ::ORX::OfficeOpenXML::EchoBuilderBase<i##T##_Builder>, __VA_ARGS__)

// The head of EchoOps<T>, the operations of the rows T adds to BASE, for any
// interface I that extends i<T>_Builder: the recording builders of T and of
// the types extending it share them. They use this->m_echo; "};" follows.
#define ZV_ECHO_OPS_CLASS(T, BASE)                                                                      \
    template <class I>                                                                                  \
    class EchoOps##T : public BASE                                                                      \
    {                                                                                                   \
    protected:                                                                                          \
        EchoOps##T(::ORX::OfficeOpenXML::EchoContext& c, ::ORX::OfficeOpenXML::EchoTree& n,             \
                   const char* const* names)                                                            \
            : BASE(c, n, names) {}                                                                      \
                                                                                                        \
    public:

// Ends the class Echo<T>, written in the generated file's unnamed namespace,
// and defines the binding's EchoNew<T> beside it: the unnamed namespace is
// left for the definition and entered again.
#define ZV_ECHO_BUILDER_END(T)                                                                          \
    };                                                                                                  \
    }                                                                                                   \
    ::ORX::OfficeOpenXML::Builder* EchoNew##T(::ORX::OfficeOpenXML::EchoContext& c,                     \
                                              ::ORX::OfficeOpenXML::EchoTree& n)                        \
    {                                                                                                   \
        return static_cast<i##T##_Builder*>(new Echo##T(c, n));                                         \
    }                                                                                                   \
    namespace {

// The declarations of a type's recording builder EchoNew<T>, and of a written
// type's tree generator EchoGenerator<T> too, in the binding's namespace.
#define ZV_ECHO_DECLARE(T)                                                                              \
    ::ORX::OfficeOpenXML::Builder* EchoNew##T(::ORX::OfficeOpenXML::EchoContext& c,                     \
                                              ::ORX::OfficeOpenXML::EchoTree& n)
#define ZV_ECHO_DECLARE_WRITTEN(T)                                                                      \
    ZV_ECHO_DECLARE(T);                                                                                 \
    i##T##_Generator* EchoGenerator##T(const ::ORX::OfficeOpenXML::EchoTree& n)

} } // namespace ORX::OfficeOpenXML
