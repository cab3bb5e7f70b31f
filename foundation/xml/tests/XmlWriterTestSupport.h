#pragma once
// Hand-written element writers and helpers shared by the writing tests.
#include "foundation/xml/WritingState.h"
#include "foundation/xml/XmlName.h"
#include "foundation/xml/XmlNode.h"

#include <functional>
#include <string>
#include <vector>

namespace xwtest {

using namespace ORX::OfficeOpenXML;

ORX::zvstring Z(const char* utf8);
std::string U8(const ORX::zvstring& text); // strict UTF-8

// The name code of the text, recorded with it so that CrcToString finds it
// even when the literal table does not hold it.
unsigned int KnownCode(const char* utf8);

// A writer following the contract of generated writers, with its content
// given as data: attributes and text start the element, children are written
// with WriteChild under this writer.
class TestWriter : public WritingState
{
public:
    // No prefix when `prefix` is null; no namespace when `ns` is null.
    TestWriter(const char* prefix, const char* ns)
        : WritingState(prefix != nullptr, prefix ? KnownCode(prefix) : 0, ns ? KnownCode(ns) : 0) {}

    struct Child
    {
        WritingState* writer;
        ORX::zvstring name;
        bool declare;
    };

    std::vector<std::pair<ORX::zvstring, ORX::zvstring>> attributes;
    ORX::zvstring text;
    std::vector<Child> children;
    bool force = false;
    const XmlNode* node = nullptr;
    std::vector<std::pair<ORX::zvstring, ORX::zvstring>> decls; // handed out in turn, then nothing
    std::function<void(ExtendedSyOutputHandler&)> after;        // runs at the end of DoWrite
    GeneratorBase* generator = nullptr; // asked for its markup first, as generated writers ask theirs

    void DoWrite(ExtendedSyOutputHandler& handler, const ORX::zvstring& name, bool declare) override;
    ORX::ObjectOrNothing<NamespaceDecl> getNamespaceDecl() override;
    bool ForceStart() override { return force; }
    const XmlNode* GetOpaqueOverride() override { return node; }

private:
    std::size_t m_nextDecl = 0;
};

// A top-level writer: writes its root child (declare flag true), then runs
// `body`, which may drive the generator directly.
class DocumentWriter : public WritingState
{
public:
    DocumentWriter() : WritingState(false, 0, 0) {}
    WritingState* root = nullptr;
    ORX::zvstring rootName;
    std::function<void(ExtendedSyOutputHandler&)> body;

    void DoWrite(ExtendedSyOutputHandler& handler, const ORX::zvstring& name, bool declare) override;
};

// The bytes of the document written by the top-level writer through an
// ExtendedSyOutputHandler on a memory stream.
std::string WriteDocument(WritingState& top);

// Parses the XML with the reading runtime, recording its document element
// into `node`; the element's name goes to `rootName`.
void RecordXml(const std::string& xml, XmlNode& node, XmlName& rootName);

} // namespace xwtest
