#pragma once
// Reading one DrawingML colour element from text: the entry shared by
// `zelvane pptx-color`, the tests and the pptx_color fuzz target.
#include <cstddef>
#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

#include "foundation/base/CsException.h"

namespace ORX {
namespace PZX_Engine {
class PZX_ColorSpec;
}
namespace PZX_Filter {

// Notes "what value" as the last range error of this thread and answers
// CsException 1004 for the caller to throw.
CsException ColorRangeError(const char* what, long long value);

// Reads the text as one colour element (srgbClr, schemeClr, ...) with its
// transforms, through the DrawingML states and the colour builders; the a:
// prefix is declared around it. Throws CsException: 1 for text that is no
// XML or a refused value, 1004 for a value out of range, 23558 without a
// colour, 23559 for a second one; *errorLine is then the line (0 unknown).
boost::shared_ptr<PZX_Engine::PZX_ColorSpec> ReadPptxColor(const char* data, std::size_t size,
                                                           int32_t* errorLine = nullptr);

// "srgbClr 4F81BD lumMod 75000": the kind, its value, the transforms in order.
std::string DescribePptxColor(const PZX_Engine::PZX_ColorSpec& color);

// What `zelvane pptx-color` prints for the text: the description, then the
// #AARRGGBB after the transforms (a scheme colour: its slot and "needs a
// theme"). Throws as ReadPptxColor does, and 1004 for a transform whose
// value is out of range.
std::string PptxColorText(const char* data, std::size_t size, int32_t* errorLine = nullptr);

// The one-line reason of a failure of PptxColorText.
std::string DescribePptxColorFailure(const CsException& e, int32_t errorLine);

} // namespace PZX_Filter
} // namespace ORX
