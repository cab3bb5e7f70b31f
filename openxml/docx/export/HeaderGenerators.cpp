/*
 * Adapts a walk over a stretch of the story's blocks to the generator interfaces that header and
 * footer parts are written from. The two factory functions store the context and the range in a
 * root generator. No walk exists until that generator is asked for its root element, which then
 * hands out the walk's blocks one after another.
 */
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

class HeaderElementGenerator : public PartDeclarations<iCT_HdrFtr_Generator>
{
public:
    HeaderElementGenerator(const ExportContext& context, uint32_t start, uint32_t end)
        : m_walk(BlockWalk::Range(context, start, end)) {}
    // Each call moves the walk on, so one element generator serves a single pass over the range.
    EG_BlockLevelElts_Choice* Get_EG_BlockLevelElts_Choice_Generator() override { return m_walk->Next(); }

private:
    std::unique_ptr<BlockWalk> m_walk;
};

// What a header's or a footer's root writer takes: the stretch to walk.
class HeaderStretch
{
public:
    HeaderStretch(const ExportContext& context, uint32_t start, uint32_t end)
        : m_context(context), m_start(start), m_end(end) {}
    // Each call allocates a fresh element with its own walk from m_start, and the caller receives
    // the raw pointer.
    iCT_HdrFtr_Generator* Element() { return new HeaderElementGenerator(m_context, m_start, m_end); }

private:
    // The context is held by value, so the caller's own object need not outlive this one.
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
