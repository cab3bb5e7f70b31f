#pragma once
// The blank document package held in the program (made at build time from
// the files under openxml/docx/template/).
#include <cstddef>

namespace ORX { namespace ZavOFilter {

// The package's bytes and their count; static, never freed.
const unsigned char* TemplatePackage(std::size_t& size);

} } // namespace ORX::ZavOFilter
