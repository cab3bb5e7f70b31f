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
// Values are written as the writers write them: decimal numbers, hexadecimal
// in upper case ("%04X" below 0x10000, else "%08X"; eight digits always for
// ARGB colours), "1"/"0", enumeration
// texts, and texts quoted as the XML event dump quotes them.
#include "foundation/xml/XmlNode.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ORX { namespace OfficeOpenXML {

// One value given to a setter: its slot, its kind (BindingValueKind), the
// number (int, unsigned, hex, bool, enum), the real (double) and the text
// (for texts the text itself, else the value written as text).
struct EchoValue
{
    uint16_t slot;
    uint8_t kind;
    int64_t number;
    double real;
    ORX::zvstring text;
};

// One element read through a recording builder.
struct EchoTree
{
    const char* type = nullptr;   // the schema type ("CT_Blip"), null for a leaf
    uint16_t slot = 0;            // the getter or leaf setter that made it
    // Beside the slot, where it takes no room of its own: a large part holds
    // one node per element.
    bool captured = false;        // the element was recorded into node
    XmlName name;                 // from InitializeElement
    std::vector<EchoValue> values;  // attributes in call order; a leaf: its value
    std::vector<std::unique_ptr<EchoTree>> children;  // child elements and leaves
    ORX::zvstring contents;       // every piece given to Contents, joined
    // The recorded element, made when the builder captures it (most nodes
    // never are).
    std::unique_ptr<XmlNode> node;
    // A child the type does not know, recorded whole with its name through
    // the builder's unknown-child hook (slot kEchoUnknownSlot).
    std::unique_ptr<XmlNode::Child> unknown;
};

const uint16_t kEchoUnknownSlot = 0xFFFF;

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
    // Types whose builders ask for their element to be recorded (GetOpaqueOverride).
    std::set<std::string> captureTypes;
    // Getters ("GetlumBuilder") that give null, so that their element is skipped.
    std::set<std::string> refusedGetters;

    void Line(const char* operation);
    void Line(const char* operation, const std::string& value);
    void Flush();
};

// The part of a recording builder that does the work; every generated builder
// holds one and forwards each call to it with the call's slot. names[0] is the
// type's name, names[1 + slot] the operation of each slot.
class EchoLink
{
public:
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
    void Bool(unsigned int slot, bool value);
    void Double(unsigned int slot, double value);
    void Enum(unsigned int slot, int value, const wchar_t* const* texts);

    // Journals the offer of an unknown child and records it into a new
    // child node.
    XmlNode* Unknown(const XmlName& name);

    // Journals the getter; null when the context refuses it, else the new
    // child node made by the factory's builder.
    typedef Builder* (*Factory)(EchoContext& context, EchoTree& node);
    Builder* Child(unsigned int slot, Factory factory);

    EchoContext& Context() { return m_context; }

private:
    EchoLink(const EchoLink&) = delete;
    EchoLink& operator=(const EchoLink&) = delete;
    void Record(unsigned int slot, uint8_t kind, int64_t number, double real, const ORX::zvstring& text,
                const std::string& shown);
    // A value's text as the journal shows it; empty when not journaling.
    std::string Shown(const ORX::zvstring& text) const;

    EchoContext& m_context;
    EchoTree& m_node;
    const char* const* m_names;
};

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

// The members every generated recording builder has: its link and the six
// operations of Builder.
#define ZV_ECHO_BUILDER(Class, names)                                                                   \
public:                                                                                                 \
    Class(::ORX::OfficeOpenXML::EchoContext& c, ::ORX::OfficeOpenXML::EchoTree& n) : m_echo(c, n, names) {} \
    ::ORX::OfficeOpenXML::XmlNode* GetOpaqueOverride() override { return m_echo.Opaque(); }            \
    void FinishAttributes() override { m_echo.Finish("FinishAttributes"); }                            \
    void InitializeElement(const ::ORX::OfficeOpenXML::XmlName& n) override { m_echo.Initialize(n); }  \
    void FinishChildren(const ::ORX::OfficeOpenXML::XmlName&) override { m_echo.Finish("FinishChildren"); } \
    void Contents(const ::ORX::zvstring& t) override { m_echo.Contents(t); }                           \
    ::ORX::OfficeOpenXML::EchoLink m_echo;

} } // namespace ORX::OfficeOpenXML
