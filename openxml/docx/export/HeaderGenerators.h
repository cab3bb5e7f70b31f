#pragma once
// Header and footer parts of the .docx export: one header or footer of the
// story that holds them all (a .doc's), a stretch of its paragraphs, written
// as a w:hdr or w:ftr part holding the blocks as the body writes them.
#include "openxml/docx/export/ExportContext.h"

namespace ZavO { namespace WML { class ihdr_Generator; class iftr_Generator; } }

namespace ORX { namespace ZavOFilter {

// The paragraphs of the context's story that start in [start, end). Owned by
// the root writer that takes it.
ZavO::WML::ihdr_Generator* NewHeaderGenerator(const ExportContext& context, uint32_t start, uint32_t end);
ZavO::WML::iftr_Generator* NewFooterGenerator(const ExportContext& context, uint32_t start, uint32_t end);

} } // namespace ORX::ZavOFilter
