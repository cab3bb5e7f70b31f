#pragma once
// The blank workbook package held in the program (made at build time from
// the files under openxml/xlsx/template/).
#include <cstddef>

namespace ORX { namespace XlsXFilter {

// The package's bytes and their count; static, never freed.
const unsigned char* TemplatePackage(std::size_t& size);

} } // namespace ORX::XlsXFilter
