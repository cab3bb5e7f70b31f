#pragma once
// The blank presentation a .pptx load starts from, held in the program (made
// at build time from openxml/pptx/filter/data/blank.ppt): one master, no
// slides, a 4:3 on-screen show.
#include <cstddef>

namespace ORX { namespace PZX_Filter {

// The .ppt file's bytes and their count; static, never freed.
const unsigned char* BlankPresentation(std::size_t& size);

} } // namespace ORX::PZX_Filter
