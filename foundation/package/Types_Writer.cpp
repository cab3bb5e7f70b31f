/*
 * Writes the content-types XML by pulling from data sources and pushing into an output handler.
 * The outer writer asks its source for the Types data, then a loop fetches one child at a time and
 * sends it through a visitor, which picks the element name and leads to the Default or Override
 * writer. Elements are started late, by the first child or attribute that has something to write.
 * Each data source has one owner at a time, which deletes it, so handing it on means giving it up.
 */
#include "foundation/package/Types_Writer.h"

#include "foundation/base/ChAutoPtr.h"
#include "foundation/xml/CSyGenerator.h"
#include "foundation/xml/ExtendedSyOutputHandler.h"

using ORX::OfficeOpenXML::ExtendedSyOutputHandler;

namespace OOXml { namespace ContentType {

namespace {

const unsigned int kNamespace = 0x2DC0825Eu;

// Each name is a function-local static, built on the first call, so it can be used regardless of
// the order in which source files initialise their globals.
const ORX::zv_init_string& TypesName()
{
    static const ORX::zv_init_string s(L"Types");
    return s;
}
const ORX::zv_init_string& DefaultName()
{
    static const ORX::zv_init_string s(L"Default");
    return s;
}
const ORX::zv_init_string& OverrideName()
{
    static const ORX::zv_init_string s(L"Override");
    return s;
}
const ORX::zv_init_string& ExtensionName()
{
    static const ORX::zv_init_string s(L"Extension");
    return s;
}
const ORX::zv_init_string& ContentTypeName()
{
    static const ORX::zv_init_string s(L"ContentType");
    return s;
}
const ORX::zv_init_string& PartNameName()
{
    static const ORX::zv_init_string s(L"PartName");
    return s;
}

} // namespace

CTP_WritingState::CTP_WritingState() : WritingState(false, 0, kNamespace) {}

// Choices -------------------------------------------------------------------

CT_Types_Choice_Default::~CT_Types_Choice_Default() { delete m_generator; }

// The type of *this here selects the matching visit overload; a call through the base class could
// not.
void CT_Types_Choice_Default::accept(CT_Types_Visitor& visitor) { visitor.visit(*this); }

void CT_Types_Choice_Default::Write(ExtendedSyOutputHandler& handler, const ORX::zvstring& name, bool declareNamespaces)
{
    CT_Default_Writer writer(m_generator);
    // The local writer now owns the source and deletes it on return. Without this reset the
    // choice's destructor would delete it again. A second Write would pass on null, and the
    // writer's DoWrite would return at once.
    m_generator = nullptr;
    WriteChild(handler, writer, name, declareNamespaces);
}

CT_Types_Choice_Override::~CT_Types_Choice_Override() { delete m_generator; }

void CT_Types_Choice_Override::accept(CT_Types_Visitor& visitor) { visitor.visit(*this); }

void CT_Types_Choice_Override::Write(ExtendedSyOutputHandler& handler, const ORX::zvstring& name, bool declareNamespaces)
{
    CT_Override_Writer writer(m_generator);
    m_generator = nullptr;
    WriteChild(handler, writer, name, declareNamespaces);
}

// Children pass false for declareNamespaces; Types itself is written with true.
void CT_Types_Visitor::visit(CT_Types_Choice_Default& choice) { choice.Write(m_handler, DefaultName(), false); }

void CT_Types_Visitor::visit(CT_Types_Choice_Override& choice) { choice.Write(m_handler, OverrideName(), false); }

// Writers -------------------------------------------------------------------

Types_Writer::~Types_Writer() { delete m_generator; }

void Types_Writer::DoWrite(ExtendedSyOutputHandler& handler, const ORX::zvstring&, bool)
{
    // The result belongs to this method until the writer below takes it over. A null source at
    // either level writes nothing.
    iCT_Types_Generator* generator = m_generator ? m_generator->Get_Types_Generator() : nullptr;
    if (!generator)
        return;
    CT_Types_Writer writer(generator);
    WriteChild(handler, nullptr, ORX::zvstring(), false, writer, TypesName(), true);
}

CT_Types_Writer::~CT_Types_Writer() { delete m_generator; }

void CT_Types_Writer::DoWrite(ExtendedSyOutputHandler& handler, const ORX::zvstring& name, bool declareNamespaces)
{
    if (!m_generator)
        return;
    // Children come out in the order the source yields them, and the first null ends the loop.
    // With no children, this loop never starts Types.
    for (;;)
    {
        ChAutoPtr<CT_Types_Choice> choice(m_generator->Get_CT_Types_Choice_Generator());
        if (!choice.getValue())
            break;
        // Until Types has started, the first child written starts it.
        if (!IsStarted())
            choice->SetParent(this, &name, declareNamespaces);
        CT_Types_Visitor visitor(handler);
        choice->accept(visitor);
    }
}

CT_Default_Writer::~CT_Default_Writer() { delete m_generator; }

void CT_Default_Writer::DoWrite(ExtendedSyOutputHandler& handler, const ORX::zvstring& name, bool declareNamespaces)
{
    if (!m_generator)
        return;
    ORX::CSyGenerator& out = handler.Generator();
    ORX::ObjectOrNothing<ORX::zvstring> value = m_generator->Get_Extension_Attribute();
    if (value.hasValue())
    {
        // Either attribute may be absent, so each one starts the element before setting itself.
        // With both present this runs twice; with neither, no start is requested here.
        StartElement(handler, name, declareNamespaces);
        out.SetAttributeL(ExtensionName(), *value.get());
    }
    value = m_generator->Get_ContentType_Attribute();
    if (value.hasValue())
    {
        StartElement(handler, name, declareNamespaces);
        out.SetAttributeL(ContentTypeName(), *value.get());
    }
}

CT_Override_Writer::~CT_Override_Writer() { delete m_generator; }

void CT_Override_Writer::DoWrite(ExtendedSyOutputHandler& handler, const ORX::zvstring& name, bool declareNamespaces)
{
    if (!m_generator)
        return;
    ORX::CSyGenerator& out = handler.Generator();
    // ContentType is written before PartName, whereas a Default puts its ContentType last.
    ORX::ObjectOrNothing<ORX::zvstring> value = m_generator->Get_ContentType_Attribute();
    if (value.hasValue())
    {
        StartElement(handler, name, declareNamespaces);
        out.SetAttributeL(ContentTypeName(), *value.get());
    }
    value = m_generator->Get_PartName_Attribute();
    if (value.hasValue())
    {
        StartElement(handler, name, declareNamespaces);
        out.SetAttributeL(PartNameName(), *value.get());
    }
}

} } // namespace OOXml::ContentType
