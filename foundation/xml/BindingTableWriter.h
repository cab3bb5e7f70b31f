#pragma once
// The element writers of generated schema bindings. A generated writer class
// (CT_X_Writer) only names its type: what it writes is a constant descriptor
// made by openxml/codegen/bindgen.py (attribute rows with their names, child
// and choice rows with the writer of the child) and one generated function
// that asks the generator for the value of a slot. BindingTableWriter
// interprets the descriptor for every writer of every binding family.
#include "foundation/xml/DescriptorConverter.h"
#include "foundation/xml/WritingState.h"

#include <cstdint>

namespace ORX { namespace OfficeOpenXML {

class BindingTableWriter;

// The base of every choice item: the ChoiceBase part, and a virtual
// destructor, since the writer deletes items through their group's base.
class BindingChoice : public ChoiceBase
{
public:
    virtual ~BindingChoice() {}
};

// Writes a leaf item: the element with its "val" text, in the prefix and
// namespace of `like`, under the parent the item remembers.
void WriteLeafChoice(const ChoiceBase& item, const WritingState& like, ExtendedSyOutputHandler& handler,
                     const ORX::zvstring& name, bool declare, const ORX::zvstring& text, bool qualified);

// What a generator gave for one slot: an attribute's text, a child's
// generator or a choice item. The generated slot function fills it through
// the helpers and returns whether anything is there.
class BindingSlot
{
public:
    ORX::zvstring text;
    GeneratorBase* generator = nullptr;
    BindingChoice* choice = nullptr;
    const NamedNode* node = nullptr;

    bool Value(const ORX::ObjectOrNothing<ORX::zvstring>& v);
    // A text the generator gave as a temporary is taken, not copied.
    bool Value(ORX::ObjectOrNothing<ORX::zvstring>&& v);
    bool Value(const ORX::ObjectOrNothing<int>& v);
    bool Value(const ORX::ObjectOrNothing<unsigned int>& v);
    bool Value(const ORX::ObjectOrNothing<bool>& v);
    bool Value(const ORX::ObjectOrNothing<double>& v);
    bool Hex(const ORX::ObjectOrNothing<unsigned int>& v);
    // Zero-filled to width digits (ARGB colours: always eight).
    bool Hex(const ORX::ObjectOrNothing<unsigned int>& v, unsigned int width);
    template <class E>
    bool Enum(const ORX::ObjectOrNothing<E>& v, const wchar_t* const* texts)
    {
        if (!v.hasValue())
            return false;
        text = EnumTextFromValue(texts, static_cast<int32_t>(*v.get()));
        return true;
    }
    bool Child(GeneratorBase* g)
    {
        generator = g;
        return g != nullptr;
    }
    bool Choice(BindingChoice* c)
    {
        choice = c;
        return c != nullptr;
    }
    bool Node(const NamedNode* n)
    {
        node = n;
        return n != nullptr;
    }
};

// A member of any choice group (Base, with its Visitor) that is an element
// kept whole: a generator hands it out among the group's items, in document
// order, for an element no member of the group writes. The generator keeps
// the element alive until the item has been written.
template <class Base, class Visitor>
class RecordedChoice final : public Base
{
public:
    explicit RecordedChoice(const NamedNode& element) : m_element(element) {}
    void accept(Visitor& v) override { this->WriteRecorded(v.Handler(), m_element); }

private:
    const NamedNode& m_element;
};

typedef bool (*BindingSlotCall)(GeneratorBase* generator, unsigned int slot, BindingSlot& out);

// Writing one child: the child's writer is built on the stack of a generated
// function, which hands it to Run. For a repeated child Run fetches the next
// generator before the writer (and its generator) is destroyed.
class BindingWriteStep
{
public:
    BindingWriteStep(ExtendedSyOutputHandler& handler, BindingTableWriter& parent, const ORX::zvstring& parentName,
                     bool parentDeclare, const ORX::zvstring& childName, bool childDeclare, bool repeat,
                     unsigned int slot, bool force = false);
    GeneratorBase* Run(WritingState& child);

private:
    ExtendedSyOutputHandler& m_handler;
    BindingTableWriter& m_parent;
    const ORX::zvstring& m_parentName;
    bool m_parentDeclare;
    const ORX::zvstring& m_childName;
    bool m_childDeclare;
    bool m_repeat;
    unsigned int m_slot;
    bool m_force;
};

// Builds a child's writer on the generator (which it takes) and runs the step.
typedef GeneratorBase* (*BindingChildWrite)(BindingWriteStep& step, GeneratorBase* generator);
// Lets the group's visitor write a choice item.
typedef void (*BindingChoiceAccept)(BindingChoice& item, ExtendedSyOutputHandler& handler);

struct BindingWriterAttribute
{
    uint16_t slot;
    const char* prefix;     // the written prefix ("r"), or null
    const char* prefixUri;  // its namespace, declared when the output does not know the prefix
    const char* name;
};

enum BindingWriterChildKind : uint8_t
{
    kWriteSingle,
    kWriteRepeated,
    kWriteChoice,
    kWriteChoices,  // a choice group that may repeat
    kWriteLeaf,     // a value leaf: the slot's text as its "val"
    kWriteTextLeaf, // a text element: the slot's text, space-preserving
    kWriteCharData, // the element's own text, after its attributes
    kWritePlainTextLeaf,   // a text element written as it is, never with xml:space
    kWritePlainTextLeaves, // the same, asked again after each answer, at most kMaxTextLeaves times
    kWriteQualifiedLeaf,   // a value leaf whose "val" takes the element's prefix (w:val)
    kWriteSpacePreservedData, // the element's own text, with xml:space="preserve" when it needs it
                              // and the generator gave no xml:space
};

// The most elements a repeated text leaf writes (three formulas of a
// conditional-format rule), so that a generator that always answers ends.
const unsigned int kMaxTextLeaves = 3;

struct BindingWriterChild
{
    uint16_t slot;
    BindingWriterChildKind kind;
    const char* name;  // the element's local name; null for choice groups
    bool declare;
    bool force;        // each element of the row is started, even with nothing to write
    BindingChildWrite write;
    BindingChoiceAccept accept;
};

// The first slot of a type's recorded unknown elements: kBindingUnknownSlots
// + i are the ones before child row i, + childCount those after the last row.
const unsigned int kBindingUnknownSlots = 0x8000;

// The most bases a writer descriptor has (deeper ones are not written).
const int kMaxBindingBases = 3;

struct BindingWriterType
{
    BindingSlotCall call;
    const BindingWriterAttribute* attributes;
    uint16_t attributeCount;
    const BindingWriterChild* children;
    uint16_t childCount;
    bool unknown;  // recorded elements are asked for around each child row, until none is given
    // A derived type's base, whose attributes and children come before the
    // type's own (the same slots in both slot functions), or null.
    const BindingWriterType* base;
};

// The base of generated writers: owns its generator (null allowed) and writes
// the element its descriptor describes.
class BindingTableWriter : public WritingState
{
public:
    void DoWrite(ExtendedSyOutputHandler& handler, const ORX::zvstring& name, bool declareNamespaces) override;
    ORX::ObjectOrNothing<NamespaceDecl> getNamespaceDecl() override;
    bool ForceStart() override;
    const XmlNode* GetOpaqueOverride() override;

    // The next generator of a repeated child of this writer's element.
    GeneratorBase* NextChild(unsigned int slot);

protected:
    BindingTableWriter(bool hasPrefix, unsigned int prefixCode, unsigned int namespaceCode)
        : WritingState(hasPrefix, prefixCode, namespaceCode), m_type(nullptr), m_generator(nullptr) {}
    ~BindingTableWriter();
    // Takes the generator (deleted with the writer).
    void SetTable(const BindingWriterType& type, GeneratorBase* generator);

private:
    BindingTableWriter(const BindingTableWriter&) = delete;
    BindingTableWriter& operator=(const BindingTableWriter&) = delete;
    // Writes the recorded unknown elements the generator gives for the slot.
    void WriteUnknown(ExtendedSyOutputHandler& handler, const ORX::zvstring& name, bool declareNamespaces,
                      unsigned int slot);

    const BindingWriterType* m_type;
    GeneratorBase* m_generator;
};

// The base of a generated choice group's visitor G_Visitor: the output its
// items are written to.
class BindingVisitorBase
{
public:
    explicit BindingVisitorBase(ExtendedSyOutputHandler& handler) : m_handler(handler) {}
    // The output, for items that write their element themselves.
    ExtendedSyOutputHandler& Handler() { return m_handler; }

protected:
    ExtendedSyOutputHandler& m_handler;
};

} } // namespace ORX::OfficeOpenXML

// The writer class of a generated type CT_X, declared in the generated
// <Family>Writers.h: constructed on an owning iCT_X_Generator* (null
// allowed), on the family's writer base; Step writes a child element with a
// writer of this type built on the stack.
#define ZV_BINDING_WRITER(T, Base)                                                                          \
    class T##_Writer : public Base                                                                          \
    {                                                                                                       \
    public:                                                                                                 \
        explicit T##_Writer(i##T##_Generator* generator);                                                  \
        static ::ORX::OfficeOpenXML::GeneratorBase* Step(::ORX::OfficeOpenXML::BindingWriteStep& step,     \
                                                         ::ORX::OfficeOpenXML::GeneratorBase* generator);  \
    }

// Their definitions in the generated <Family>Writers_<n>.cpp, over the
// attribute rows A (NA of them), child rows C (NC), slot function WCall<T>,
// whether unknown elements are written back around the child rows (U) and
// the base type's descriptor, whose rows come first (B, or nullptr).
#define ZV_BINDING_WRITER_DEFINE(T, A, NA, C, NC, U, B)                                                     \
    namespace {                                                                                             \
    const ::ORX::OfficeOpenXML::BindingWriterType kWriter##T = {WCall##T, A, NA, C, NC, U, B};             \
    }                                                                                                       \
    T##_Writer::T##_Writer(i##T##_Generator* generator) { SetTable(kWriter##T, generator); }              \
    ::ORX::OfficeOpenXML::GeneratorBase* T##_Writer::Step(::ORX::OfficeOpenXML::BindingWriteStep& step,    \
                                                          ::ORX::OfficeOpenXML::GeneratorBase* generator)  \
    {                                                                                                       \
        T##_Writer writer(static_cast<i##T##_Generator*>(generator));                                      \
        return step.Run(writer);                                                                            \
    }

// One item of a generated choice group G (G_Choice, visited by G_Visitor):
// the member M written by its writer on an owned generator, declared in the
// generated <Family>Choice.h ...
#define ZV_BINDING_CHOICE_ITEM(G, M, Generator)                                                             \
    class G##_Choice_##M : public G##_Choice                                                                \
    {                                                                                                       \
    public:                                                                                                 \
        explicit G##_Choice_##M(Generator* generator) : m_generator(generator) {}                           \
        ~G##_Choice_##M() override;                                                                         \
        void accept(G##_Visitor& v) override;                                                               \
        void Write(::ORX::OfficeOpenXML::ExtendedSyOutputHandler& handler, const ::ORX::zvstring& name,     \
                   bool declare);                                                                           \
                                                                                                            \
    private:                                                                                                \
        Generator* m_generator;                                                                             \
    }

// A leaf item of a choice group G: the member M constructed on its value of
// type T (a text copied) and written as a value leaf, declared in the
// generated <Family>Choice.h ...
#define ZV_BINDING_CHOICE_LEAF(G, M, T)                                                                     \
    class G##_Choice_##M : public G##_Choice                                                                \
    {                                                                                                       \
    public:                                                                                                 \
        explicit G##_Choice_##M(T value) : m_value(value) {}                                                \
        void accept(G##_Visitor& v) override;                                                               \
        void Write(::ORX::OfficeOpenXML::ExtendedSyOutputHandler& handler, const ::ORX::zvstring& name,     \
                   bool declare);                                                                           \
                                                                                                            \
    private:                                                                                                \
        T m_value;                                                                                          \
    }

// ... and defined in <Family>Choice.cpp: written as NAME (a wide literal)
// in the prefix of the writing state W, its val qualified when QUALIFIED.
#define ZV_BINDING_CHOICE_LEAF_DEFINE(G, M, T, W, NAME, QUALIFIED)                                          \
    void G##_Choice_##M::accept(G##_Visitor& v) { Write(v.Handler(), ::ORX::zvstring(NAME), false); }      \
    void G##_Choice_##M::Write(::ORX::OfficeOpenXML::ExtendedSyOutputHandler& handler,                      \
                               const ::ORX::zvstring& name, bool declare)                                   \
    {                                                                                                       \
        struct Like : W                                                                                     \
        {                                                                                                   \
        } like;                                                                                             \
        WriteLeafChoice(*this, like, handler, name, declare,                                                \
                        ::ORX::OfficeOpenXML::DescriptorConverter<T>::convertToDescriptor(m_value), QUALIFIED); \
    }

// ... and defined in <Family>Choice.cpp: written as NAME (a wide literal) by
// Writer, with its namespace declared when DECLARE, started even when empty
// when START.
#define ZV_BINDING_CHOICE_ITEM_DEFINE(G, M, Writer, NAME, DECLARE, START)                                   \
    G##_Choice_##M::~G##_Choice_##M() { delete m_generator; }                                               \
    void G##_Choice_##M::accept(G##_Visitor& v) { Write(v.Handler(), ::ORX::zvstring(NAME), DECLARE); }    \
    void G##_Choice_##M::Write(::ORX::OfficeOpenXML::ExtendedSyOutputHandler& handler,                      \
                               const ::ORX::zvstring& name, bool declare)                                   \
    {                                                                                                       \
        Writer writer(m_generator);                                                                         \
        m_generator = nullptr;                                                                              \
        WriteChild(handler, writer, name, declare, START);                                                  \
    }
