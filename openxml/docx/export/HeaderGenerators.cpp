#include "openxml/docx/export/HeaderGenerators.h"

#include "openxml/docx/export/TableGenerators.h"
#include "openxml/wordprocessingml/WmlChoice.h"
#include "openxml/wordprocessingml/WmlGenerators.h"

#include <memory>
#include <utility>
#include <vector>

namespace ORX { namespace ZavOFilter {

using namespace ZavO::WML;

namespace {

// The declarations a header or footer part carries: the relationships'
// prefix and the drawing prefixes its runs may use.
const wchar_t* const kHeaderDeclarations[][2] = {
    {L"r", L"http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
    {L"wp", L"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"},
    {L"a", L"http://schemas.openxmlformats.org/drawingml/2006/main"},
    {L"pic", L"http://schemas.openxmlformats.org/drawingml/2006/picture"},
};

class HeaderElementGenerator : public iCT_HdrFtr_Generator
{
public:
    HeaderElementGenerator(const ExportContext& context, uint32_t start, uint32_t end)
        : m_walk(BlockWalk::Range(context, start, end))
    {
        for (const auto& d : kHeaderDeclarations)
            m_declarations.emplace_back(ORX::zvstring(d[0]), ORX::zvstring(d[1]));
    }
    EG_BlockLevelElts_Choice* Get_EG_BlockLevelElts_Choice_Generator() override { return m_walk->Next(); }
    ORX::ObjectOrNothing<OfficeOpenXML::NamespaceDecl> getNamespaceDecl() override
    {
        if (m_declared >= m_declarations.size())
            return ORX::ObjectOrNothing<OfficeOpenXML::NamespaceDecl>();
        const auto& d = m_declarations[m_declared++];
        return OfficeOpenXML::NamespaceDecl(d.first.c_str(), d.second.c_str());
    }
    bool ForceStart() override { return true; }

private:
    std::unique_ptr<BlockWalk> m_walk;
    std::vector<std::pair<ORX::zvstring, ORX::zvstring>> m_declarations;
    size_t m_declared = 0;
};

// What a header's or a footer's root writer takes: the stretch to walk.
class HeaderStretch
{
public:
    HeaderStretch(const ExportContext& context, uint32_t start, uint32_t end)
        : m_context(context), m_start(start), m_end(end) {}
    iCT_HdrFtr_Generator* Element() { return new HeaderElementGenerator(m_context, m_start, m_end); }

private:
    ExportContext m_context;
    uint32_t m_start, m_end;
};

class HeaderGenerator : public ihdr_Generator, private HeaderStretch
{
public:
    using HeaderStretch::HeaderStretch;
    iCT_HdrFtr_Generator* Get_hdr_Generator() override { return Element(); }
};

class FooterGenerator : public iftr_Generator, private HeaderStretch
{
public:
    using HeaderStretch::HeaderStretch;
    iCT_HdrFtr_Generator* Get_ftr_Generator() override { return Element(); }
};

} // namespace

ihdr_Generator* NewHeaderGenerator(const ExportContext& context, uint32_t start, uint32_t end)
{
    return new HeaderGenerator(context, start, end);
}

iftr_Generator* NewFooterGenerator(const ExportContext& context, uint32_t start, uint32_t end)
{
    return new FooterGenerator(context, start, end);
}

} } // namespace ORX::ZavOFilter
