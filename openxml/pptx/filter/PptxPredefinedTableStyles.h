#pragma once
// The predefined table styles every .pptx load registers, held in the program
// as the text of a table-styles part (made at build time from
// openxml/pptx/filter/data/predefined-table-styles.txt).
#include <cstddef>

namespace ORX { namespace PZX_Filter {

// The part's bytes and their count; static, never freed.
const unsigned char* PredefinedTableStyles(std::size_t& size);

} } // namespace ORX::PZX_Filter
