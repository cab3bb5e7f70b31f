#pragma once
#include "foundation/engine/zvstring.h"
#include "foundation/xml/XmlName.h"

#include <cstddef>
#include <cstdint>
#include "foundation/base/ChAutoPtr.h"
#include <utility>
#include <vector>

namespace ORX { namespace OfficeOpenXML {

class XmlNode;
class ParsingState;
class ParsingHandler;
struct FallbackReplay;

// The attributes of one element, in the order the XML parser reports them.
// Namespace declarations are consumed by the parser and never appear here.
typedef std::pair<XmlName, ORX::zvstring> Attribute;
typedef std::vector<Attribute> AttributeList;

// Memory for the objects made and freed once per element (states, builders):
// blocks of a few sizes kept on per-thread free lists, so that a part of a
// million elements does not go to the allocator two or three times for each.
// Blocks come from and return to the global operator new/delete, so an object
// may be freed by any thread. Every build keeps the lists; under
// AddressSanitizer the blocks they hold are poisoned.
struct ElementMemory
{
    static void* Allocate(std::size_t size);
    static void Release(void* block, std::size_t size) noexcept;
};

#define ZV_ELEMENT_MEMORY                                                                              \
    static void* operator new(std::size_t size) { return ::ORX::OfficeOpenXML::ElementMemory::Allocate(size); } \
    static void operator delete(void* block, std::size_t size) noexcept                              \
    {                                                                                                   \
        ::ORX::OfficeOpenXML::ElementMemory::Release(block, size);                                      \
    }

// Base of every builder: the object that receives what the parsing states
// read. Generated builder interfaces add attribute setters and child-builder
// factories after these operations.
class Builder
{
public:
    ZV_ELEMENT_MEMORY
    virtual ~Builder() {}
    // A node to record the element into instead of parsing it; null: parse.
    virtual XmlNode* GetOpaqueOverride() { return nullptr; }
    // A state of the builder's own that reads the element in place of the
    // one the caller would make: constructed with handler and parent (so
    // current at once), it owns the builder from then on. Null: the caller's
    // state. Asked only when GetOpaqueOverride gives no node.
    virtual ParsingState* NewOwnState(ParsingHandler* /*handler*/, ParsingState* /*parent*/) { return nullptr; }
    virtual void FinishAttributes() {}
    virtual void InitializeElement(const XmlName& /*name*/) {}
    virtual void FinishChildren(const XmlName& /*name*/) {}
    virtual void Contents(const ORX::zvstring& /*text*/) {}
    // A child the builder's type does not know, offered where the type's
    // table asks for it: a node to record the element into, or null to skip it.
    virtual XmlNode* GetUnknownChildNode(const XmlName& /*name*/) { return nullptr; }
    // A markup-compatibility block (mc:AlternateContent) met among the
    // element's children, recorded whole under its name: the children of its
    // mc:Fallback follow as if they stood in its place, then EndFallback.
    // The block lives until EndFallback; a builder that keeps it copies it.
    virtual void BeginFallback(const XmlName& /*name*/, const XmlNode& /*block*/) {}
    virtual void EndFallback() {}
};

// Keeps the stack of parsing states and hands every event to its top.
class ParsingHandler
{
public:
    explicit ParsingHandler(ParsingState* current) : m_current(current) {}
    // Deletes every state still on the stack, root included; each state's
    // destructor makes its parent current.
    ~ParsingHandler();

    void StartElement(const XmlName& name, const AttributeList& attributes);
    void EndElement(const XmlName& name);
    void CharacterData(const ORX::zvstring& text);

    ParsingState* GetState() const { return m_current; }
    void SetState(ParsingState* state) { m_current = state; }

    // The markup-compatibility blocks being replayed into the states, while
    // there are any (AlternateContent.cpp).
    FallbackReplay* GetReplay() const { return m_replay; }
    void SetReplay(FallbackReplay* replay) { m_replay = replay; }

private:
    ParsingHandler(const ParsingHandler&) = delete;
    ParsingHandler& operator=(const ParsingHandler&) = delete;

    ParsingState* m_current;
    FallbackReplay* m_replay = nullptr;
};

// Base of every parsing state. A state is pushed when it is constructed with a
// handler (it becomes current) and popped when it is destroyed (its parent
// becomes current). States of elements delete themselves at their end tag.
class ParsingState
{
public:
    ZV_ELEMENT_MEMORY
    ParsingState(ParsingHandler* handler, ParsingState* parent);
    virtual ~ParsingState();

    virtual void Initialize(const XmlName& name, const AttributeList& attributes) = 0;
    virtual void StartElement(const XmlName& name, const AttributeList& attributes) = 0;
    virtual void EndElement(const XmlName& name) = 0;
    virtual void CharacterData(const ORX::zvstring& text) = 0;
    // Installs the handler; with one, this state becomes current.
    virtual void SetParser(ParsingHandler* handler);

    ParsingHandler* GetHandler() const { return m_handler; }
    ParsingState* GetParent() const { return m_parent; }

    // Pushes a state that swallows the element and everything inside it.
    ParsingState* createSkipState();
    void changeToSkipState(const XmlName& name, const AttributeList& attributes);
    // Pushes a state that records the element into the node; it owns the
    // builder (which may be null).
    ParsingState* changeToOpaqueState(XmlNode& node, Builder* builder);

    // Makes the state of a child element, current at once, and gives it the
    // builder (which it owns from then on). data is what the caller passed.
    typedef ParsingState* (*ChildMaker)(ParsingHandler* handler, ParsingState* parent, Builder* builder,
                                        const void* data);

    // Pushes the state of a child element: a skip state when there is no
    // builder, a recording state when the builder asks for one, the builder's
    // own state when it has one, else the state that make builds with the
    // builder; then initialises the pushed state. The
    // builder is deleted if no state could take it.
    static void changeState(Builder* builder, ParsingState& parent, const XmlName& name,
                            const AttributeList& attributes, ChildMaker make, const void* data);

    // The same for a hand-written state class State with builder interface
    // iBuilder (State::NewL, State::SetBuilder).
    template <class iBuilder, class State>
    static void changeState(iBuilder* builder, ParsingState& parent,
                            const XmlName& name, const AttributeList& attributes)
    {
        changeState(static_cast<Builder*>(builder), parent, name, attributes, &MakeChild<iBuilder, State>, nullptr);
    }

    template <class iBuilder, class State>
    static ParsingState* MakeChild(ParsingHandler* handler, ParsingState* parent, Builder* builder, const void*)
    {
        State* state = State::NewL(handler, parent);
        state->SetBuilder(static_cast<iBuilder*>(builder));
        return state;
    }

    // The first attribute with this local-name code (prefix and namespace are
    // not compared), or the end of the list.
    static AttributeList::const_iterator GetAttributeIter(const AttributeList& attributes,
                                                          unsigned int local);
    // The first attribute whose prefix and local-name codes both match.
    static AttributeList::const_iterator GetAttributeIter(const AttributeList& attributes,
                                                          unsigned int prefix, unsigned int local);

protected:
    ParsingHandler* m_handler;
    ParsingState* m_parent;

private:
    ParsingState(const ParsingState&) = delete;
    ParsingState& operator=(const ParsingState&) = delete;
};

// Swallows an element: counts the elements opened inside it and deletes
// itself at the end tag of the element it was pushed for.
class SkipState : public ParsingState
{
public:
    SkipState(ParsingHandler* handler, ParsingState* parent) : ParsingState(handler, parent), m_depth(0) {}

    void Initialize(const XmlName& name, const AttributeList& attributes) override;
    void StartElement(const XmlName& name, const AttributeList& attributes) override;
    void EndElement(const XmlName& name) override;
    void CharacterData(const ORX::zvstring& text) override;

private:
    int32_t m_depth;
};

} } // namespace ORX::OfficeOpenXML
