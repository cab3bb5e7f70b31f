#pragma once
// Value leaves: the states of child elements that carry one value and have no
// builder of their own (a colour's <tint val="50000"/>, a run's <t>text</t>).
// The value goes straight to an operation of the parent's builder through a
// functor; the parent's builder hears nothing else of the element.
#include "foundation/xml/ParsingState.h"

namespace ORX { namespace OfficeOpenXML {

// Receives the value of a leaf.
template <class T>
class ST_FunctorBase
{
public:
    // Leaves own their functor and delete it through this base.
    virtual ~ST_FunctorBase() {}
    virtual void operator()(T value) = 0;
};

// Calls one operation of a builder with the value. The builder belongs to the
// parent state, which outlives the leaf; the functor does not own it.
template <class IB, class Base, class T>
class PS_FunctorHelper : public Base
{
public:
    typedef void (IB::*Operation)(T);
    PS_FunctorHelper(Operation operation, IB* builder) : m_operation(operation), m_builder(builder) {}
    void operator()(T value) override { (m_builder->*m_operation)(value); }

private:
    Operation m_operation;
    IB* m_builder;
};

// The code of the local name "val", which holds the value of a SimpleLeaf.
unsigned int ValAttributeCode();

// What a value leaf without "val" delivers at its end tag: nothing, or the
// value of its schema type's default (a bool leaf true, an underline leaf
// "single"). The default is a property of the leaf's instance, since other
// leaves of the same value type (DrawingML int leaves) deliver nothing.
struct NoLeafDefault
{
    template <class Functor>
    static void Deliver(Functor&) {}
};

template <class T, T Value>
struct LeafDefault
{
    template <class Functor>
    static void Deliver(Functor& functor) { functor(Value); }
};

// A leaf whose value is its attribute "val" (matched by local name alone),
// converted by Converter and delivered during the start tag; without "val"
// the Default policy decides at the end tag. Text is ignored.
template <class Converter, class Functor, class Default = NoLeafDefault>
class SimpleLeaf : public ParsingState
{
public:
    // Owns the functor from now on.
    SimpleLeaf(ParsingHandler* handler, ParsingState* parent, Functor* functor)
        : ParsingState(handler, parent), m_functor(functor), m_seen(false) {}
    ~SimpleLeaf() override { delete m_functor; }

    void Initialize(const XmlName&, const AttributeList& attributes) override
    {
        AttributeList::const_iterator it = GetAttributeIter(attributes, ValAttributeCode());
        if (it == attributes.end())
            return;
        m_seen = true;
        (*m_functor)(Converter::convertFromDescriptor(it->second));
    }
    // An element inside a leaf is skipped with everything in it.
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        changeToSkipState(name, attributes);
    }
    void EndElement(const XmlName&) override
    {
        if (!m_seen)
            Default::Deliver(*m_functor);
        delete this;
    }
    void CharacterData(const ORX::zvstring&) override {}

private:
    Functor* m_functor;
    bool m_seen;
};

// A leaf whose value is its text: every piece is collected, and the whole
// text (empty when there was none) is delivered once, at the end tag.
template <class Converter, class Functor>
class SimpleTypeLeaf : public ParsingState
{
public:
    SimpleTypeLeaf(ParsingHandler* handler, ParsingState* parent, Functor* functor)
        : ParsingState(handler, parent), m_functor(functor) {}
    ~SimpleTypeLeaf() override { delete m_functor; }

    void Initialize(const XmlName&, const AttributeList&) override {}
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        changeToSkipState(name, attributes);
    }
    void EndElement(const XmlName&) override
    {
        (*m_functor)(Converter::convertFromDescriptor(m_text));
        delete this;
    }
    void CharacterData(const ORX::zvstring& text) override { m_text += text; }

private:
    ORX::zvstring m_text;
    Functor* m_functor;
};

} } // namespace ORX::OfficeOpenXML
