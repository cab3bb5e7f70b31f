#pragma once
// The parsing states of generated schema bindings. A generated state class
// (CT_X_State) only names its type: what the type reads is a constant
// descriptor made by openxml/codegen/bindgen.py (its attributes and children
// with their name codes and value kinds) and one generated function that calls
// the builder operation of a slot. BindingTableState interprets the
// descriptor for every type of every binding family.
#include "foundation/xml/ParsingState.h"

#include <cstdint>

namespace ORX { namespace OfficeOpenXML {

struct EnumTable;
struct BindingType;
class BindingTableState;

// How the text of an attribute or of a value leaf becomes a setter's value.
enum BindingValueKind : uint8_t
{
    kValueText,      // the text itself
    kValueInt,       // DescriptorConverter<int>
    kValueUnsigned,  // DescriptorConverter<unsigned int>
    kValueHex,       // HexDescriptorConverter<unsigned int>
    kValueBool,      // DescriptorConverter<bool>
    kValueDouble,    // DescriptorConverter<double>
    kValueEnum,      // the type's enumeration table
    kValuePercent,   // PercentDescriptorConverter: an int, or "12.5%" as 12500
    kValueCoordinate,  // CoordinateDescriptorConverter: an int, or a measure as EMU
    kValueHexLeading,  // as kValueHex; a longer run of hexadecimal digits gives its first eight
    kValueVmlFraction,  // a double: "Nf" is N/65536, "N%" N/100, a plain number itself, anything else 0
    kValueTwipsPct,  // an int: "N%" as N x 50, a measure with a unit as twips, a plain integer itself, else 0
    kValueTime,      // as kValueUnsigned; "indefinite" (a time without end) is 4294967295
};

// A converted value as the call function of a type receives it: the text for
// text kinds, the number for int, unsigned, hex, bool (0 or 1) and enum
// values, the real for doubles.
struct BindingValue
{
    const ORX::zvstring* text;
    int64_t number;
    double real;
};

// Calls the builder operation of one slot of a type: a setter with the value,
// or a child getter, whose builder it returns (null for setters).
typedef Builder* (*BindingCall)(Builder* builder, unsigned int slot, const BindingValue& value);
// NewL of a state class, taking no builder yet.
typedef BindingTableState* (*BindingFactory)(ParsingHandler* handler, ParsingState* parent);

// One attribute of a type, in the order of the type's setters (a row that is
// another name of a row follows it). With a prefix
// code, an attribute matches only under that prefix (r:id), or, where
// namespace codes are given, under any prefix bound to one of them (the
// relationships namespace, transitional or strict); the first match in
// document order wins.
// The prefix code of a row read only from an attribute written without a
// prefix (an id beside an r:id).
const unsigned int kBindingNoPrefix = 0xFFFFFFFFu;

struct BindingAttribute
{
    unsigned int local;
    unsigned int prefix;
    uint16_t slot;
    BindingValueKind kind;
    const EnumTable* values;
    unsigned int namespaces[2];
    // Another name of the row with this local-name code (the same slot):
    // read only when no attribute of that name is there. 0 for a row of its own.
    unsigned int unless;
};

enum BindingChildKind : uint8_t
{
    kChildState,      // an element of a complex type: getter, then its state
    kChildValueLeaf,  // a value from the attribute "val"
    kChildTextLeaf,   // a value from the element's text
};

// One child element of a type (a row that is another name of a child row
// follows it, with its slot). A state child names its state's type; a leaf
// names the value kind of its setter. A value leaf without "val" delivers
// leafDefault (a bool or enumeration value) at its end tag, or nothing when
// leafDefault is negative.
// An on/off attribute of a value leaf that stands for one bit of its value
// when the leaf has no "val".
struct BindingBit
{
    unsigned int local;
    uint32_t bit;
};

struct BindingChild
{
    unsigned int local;
    uint16_t slot;
    BindingChildKind kind;
    BindingValueKind valueKind;
    const BindingType* type;
    const EnumTable* values;
    int16_t leafDefault;
    // A value leaf without "val" whose on/off attributes compose its value
    // (bits, bitCount of them): the value is delivered at the end tag.
    const BindingBit* bits;
    uint8_t bitCount;
};

enum BindingTypeFlag : uint8_t
{
    // An mc:AlternateContent child is read by its fallback (AlternateContent.h).
    kBindingAlternate = 1,
    // A child the type does not know is offered to the builder
    // (Builder::GetUnknownChildNode): the node it gives records the element,
    // null has it skipped. Without the flag such children are skipped.
    kBindingUnknown = 2,
};

struct BindingType
{
    BindingFactory factory;
    BindingCall call;
    const BindingAttribute* attributes;
    uint16_t attributeCount;
    const BindingChild* children;
    uint16_t childCount;
    uint8_t flags;               // BindingTypeFlag bits
};

// The last attribute or leaf value that a state of this thread refused
// (CsException 1 out of Convert): its kind, the enumeration's table and the
// text. A reader clears it before a parse, so that after a failure it tells
// a refused value from malformed XML.
struct RefusedBindingValue
{
    bool set = false;
    BindingValueKind kind = kValueText;
    const EnumTable* values = nullptr;
    ORX::zvstring text;
};
RefusedBindingValue& LastRefusedBindingValue();

// The state of one element of a generated type. It owns its builder.
class BindingTableState : public ParsingState
{
public:
    BindingTableState(ParsingHandler* handler, ParsingState* parent, const BindingType& type)
        : ParsingState(handler, parent), m_type(type), m_builder(nullptr) {}
    ~BindingTableState() override;

    // InitializeElement, the setters of the attributes present in the type's
    // order, FinishAttributes; nothing without a builder.
    void Initialize(const XmlName& name, const AttributeList& attributes) override;
    // Dispatches a child by its local-name code; an mc:AlternateContent
    // block of a type that reads blocks is replayed by its fallback; every
    // other child is offered to the builder where the type has the hook, else
    // skipped with its subtree, as is every child of a state without builder.
    void StartElement(const XmlName& name, const AttributeList& attributes) override;
    // FinishChildren, then the state deletes itself and its builder.
    void EndElement(const XmlName& name) override;
    // Each piece of text to the builder's Contents.
    void CharacterData(const ORX::zvstring& text) override;

    // Makes the state of a child current and initialises it: a skip state
    // when there is no builder, a recording state when the builder gives a
    // node through GetOpaqueOverride, else a new state of the given type that
    // takes the builder. The builder is deleted when neither could take it.
    static void changeState(Builder* builder, ParsingState& parent, const XmlName& name,
                            const AttributeList& attributes, const BindingType& type);

    // What Initialize and StartElement do for a builder of the type, for a
    // state that reads some elements of its own and leaves the others to the
    // type: InitializeElement, the setters of the attributes, FinishAttributes;
    // the child dispatched (pushed on parent) as the type's state would.
    static void InitializeBuilder(const BindingType& type, Builder* builder, const XmlName& name,
                                  const AttributeList& attributes);
    static void StartChild(const BindingType& type, Builder* builder, ParsingState& parent, const XmlName& name,
                           const AttributeList& attributes);

    // The value of a text as a setter of that kind takes it; the text must
    // outlive the value. Throws CsException 1 as the converters do.
    static BindingValue Convert(BindingValueKind kind, const EnumTable* values, const ORX::zvstring& text);

protected:
    // Takes the builder (a previous one is deleted).
    void SetTableBuilder(Builder* builder);

private:
    // Convert without noting what it refuses.
    static BindingValue ConvertValue(BindingValueKind kind, const EnumTable* values, const ORX::zvstring& text);
    static ParsingState* MakeState(ParsingHandler* handler, ParsingState* parent, Builder* builder,
                                   const void* type);

    const BindingType& m_type;
    Builder* m_builder;
};

// The entry state of a part: it takes the document element when its local
// name is the expected one (whatever its namespace) and enters it as the type
// with the builder that the root builder's one getter gives; any other
// element, and every element without a root builder, is skipped. It owns the
// root builder.
class BindingRootState : public ParsingState
{
public:
    typedef Builder* (*RootGetter)(Builder* root);
    BindingRootState(ParsingHandler* handler, ParsingState* parent, unsigned int local, const BindingType& type,
                     RootGetter getter)
        : ParsingState(handler, parent), m_local(local), m_type(type), m_getter(getter), m_builder(nullptr) {}
    ~BindingRootState() override;

    void Initialize(const XmlName& name, const AttributeList& attributes) override;
    void StartElement(const XmlName& name, const AttributeList& attributes) override;
    void EndElement(const XmlName& name) override;
    void CharacterData(const ORX::zvstring& text) override;

protected:
    // Takes the root builder (a previous one is deleted).
    void SetRootBuilder(Builder* builder);

private:
    unsigned int m_local;
    const BindingType& m_type;
    RootGetter m_getter;
    Builder* m_builder;
};

} } // namespace ORX::OfficeOpenXML

// The entry state of a part whose document level is R (generated <Family>States.h):
// constructed with handler and parent, given its builder by SetBuilder.
#define ZV_BINDING_ROOT_STATE(R)                                                                            \
    class R##_State : public ::ORX::OfficeOpenXML::BindingRootState                                        \
    {                                                                                                       \
    public:                                                                                                 \
        R##_State(::ORX::OfficeOpenXML::ParsingHandler* handler, ::ORX::OfficeOpenXML::ParsingState* parent); \
        void SetBuilder(i##R##_Builder* builder);                                                          \
    }

// The state class of a generated type CT_X, declared in the generated
// <Family>States.h: its constructor, NewL (allocates a state, current at
// once, without builder), SetBuilder (the state owns the builder) and its
// descriptor Type.
#define ZV_BINDING_STATE(T)                                                                                 \
    class T##_State : public ::ORX::OfficeOpenXML::BindingTableState                                      \
    {                                                                                                       \
    public:                                                                                                 \
        T##_State(::ORX::OfficeOpenXML::ParsingHandler* handler, ::ORX::OfficeOpenXML::ParsingState* parent); \
        static T##_State* NewL(::ORX::OfficeOpenXML::ParsingHandler* handler,                             \
                               ::ORX::OfficeOpenXML::ParsingState* parent);                               \
        void SetBuilder(i##T##_Builder* builder);                                                          \
        static const ::ORX::OfficeOpenXML::BindingType Type;                                               \
    }

// Their definitions in the generated <Family>States_<n>.cpp, over the type's
// attribute rows A (NA of them), child rows C (NC), slot function Call<T>,
// and BindingTypeFlag bits F.
#define ZV_BINDING_STATE_DEFINE(T, A, NA, C, NC, F)                                                        \
    namespace {                                                                                             \
    ::ORX::OfficeOpenXML::BindingTableState* New##T(::ORX::OfficeOpenXML::ParsingHandler* h,               \
                                                    ::ORX::OfficeOpenXML::ParsingState* p)                 \
    {                                                                                                       \
        return T##_State::NewL(h, p);                                                                       \
    }                                                                                                       \
    }                                                                                                       \
    const ::ORX::OfficeOpenXML::BindingType T##_State::Type = {New##T, Call##T, A, NA, C, NC, F};         \
    T##_State::T##_State(::ORX::OfficeOpenXML::ParsingHandler* h, ::ORX::OfficeOpenXML::ParsingState* p)   \
        : BindingTableState(h, p, Type) {}                                                                  \
    T##_State* T##_State::NewL(::ORX::OfficeOpenXML::ParsingHandler* h, ::ORX::OfficeOpenXML::ParsingState* p) \
    {                                                                                                       \
        return new T##_State(h, p);                                                                         \
    }                                                                                                       \
    void T##_State::SetBuilder(i##T##_Builder* b) { SetTableBuilder(b); }
