#pragma once
// Writes an element of one binding under the prefix of another: the element
// is the writer's own (attributes, children, order), only its start tag is
// written by this wrapper, with the wrapper's prefix, and the wrapped
// writer's prefix is declared on it when the output does not know it yet, so
// that the wrapped writer's children are in scope.
#include "foundation/xml/Literals.h"
#include "foundation/xml/WritingState.h"

namespace ORX { namespace OfficeOpenXML {

template <class NS_WritingState, class Writer, class Generator>
class ReplaceNamespace : public NS_WritingState
{
public:
    // Takes the generator, as the wrapped writer does.
    explicit ReplaceNamespace(Generator* generator) : m_writer(generator) { m_writer.SetOverride(this); }

    void DoWrite(ExtendedSyOutputHandler& handler, const ORX::zvstring& name, bool declareNamespaces) override
    {
        m_writer.DoWrite(handler, name, declareNamespaces);
    }
    // Only the forced start is the wrapped generator's: the element is always
    // written from its values, so a recorded node or extra declarations it
    // offers are not used (the writing state's defaults answer).
    bool ForceStart() override { return m_writer.ForceStart(); }

    void StartElement(ExtendedSyOutputHandler& handler, const ORX::zvstring& name, bool declareNamespaces) override
    {
        if (this->IsStarted())
            return;
        NS_WritingState::StartElement(handler, name, declareNamespaces);
        this->DeclarePrefix(handler, ORX::zvstring(Literals::CrcToString(m_writer.GetPrefixCode())),
                            ORX::zvstring(Literals::CrcToString(m_writer.GetNamespaceCode())));
    }

private:
    Writer m_writer;
};

} } // namespace ORX::OfficeOpenXML
