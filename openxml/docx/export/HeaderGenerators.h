#pragma once
// Header and footer parts of the .docx export: one header or footer of the
// story that holds them all (a .doc's), a stretch of its paragraphs, written
// as a w:hdr or w:ftr part holding the blocks as the body writes them.
#include "openxml/docx/export/ExportContext.h"

#include <utility>
#include <vector>

namespace ZavO { namespace WML { class ihdr_Generator; class iftr_Generator; } }

namespace ORX { namespace ZavOFilter {

// The declarations a part of the story's blocks (a header, footer, notes or
// comments part) carries on its root, over the root element's generator:
// the relationships' prefix and the drawing prefixes its runs may use.
template <class Base> class PartDeclarations : public Base
{
public:
    PartDeclarations()
    {
        static const wchar_t* const kDeclarations[][2] = {
            {L"r", L"http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
            {L"wp", L"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"},
            {L"a", L"http://schemas.openxmlformats.org/drawingml/2006/main"},
            {L"pic", L"http://schemas.openxmlformats.org/drawingml/2006/picture"},
        };
        for (const auto& d : kDeclarations)
            m_declarations.emplace_back(ORX::zvstring(d[0]), ORX::zvstring(d[1]));
    }
    ORX::ObjectOrNothing<OfficeOpenXML::NamespaceDecl> getNamespaceDecl() override
    {
        if (m_declared >= m_declarations.size())
            return ORX::ObjectOrNothing<OfficeOpenXML::NamespaceDecl>();
        const auto& d = m_declarations[m_declared++];
        return OfficeOpenXML::NamespaceDecl(d.first.c_str(), d.second.c_str());
    }
    bool ForceStart() override { return true; }

private:
    std::vector<std::pair<ORX::zvstring, ORX::zvstring>> m_declarations;
    size_t m_declared = 0;
};

// The paragraphs of the context's story that start in [start, end). Owned by
// the root writer that takes it.
ZavO::WML::ihdr_Generator* NewHeaderGenerator(const ExportContext& context, uint32_t start, uint32_t end);
ZavO::WML::iftr_Generator* NewFooterGenerator(const ExportContext& context, uint32_t start, uint32_t end);

} } // namespace ORX::ZavOFilter
