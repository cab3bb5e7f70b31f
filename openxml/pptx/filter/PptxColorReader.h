#pragma once
// Reading one DrawingML colour element from text: the entry shared by
// `zelvane pptx-color`, the tests and the pptx_color fuzz target.
#include <cstddef>
#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

#include "foundation/base/CsException.h"

namespace ORX {
struct ZV_Color;
namespace PZX_Engine {
class PZX_ColorSpec;
class PZX_CommonSlide;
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
// The colour as the model listings show it: "srgb 4472C4", "scheme accent1",
// "sys windowText 000000", "prst white", "hsl H S L", "scrgb R G B", then
// its transforms in order ("lumMod=75000 lumOff=25000", "gray").
std::string PptxColorModelText(const PZX_Engine::PZX_ColorSpec& color);

// What `zelvane pptx-color` prints for the text: the description, then the
// #AARRGGBB after the transforms (a scheme colour: its slot and "needs a
// theme"). Throws as ReadPptxColor does, and 1004 for a transform whose
// value is out of range.
std::string PptxColorText(const char* data, std::size_t size, int32_t* errorLine = nullptr);

// The same on a page of a presentation: a scheme colour is resolved
// through the page's colour map into a slot of its master's theme; a line
// "slot SLOT theme COLOUR #AARRGGBB" names the slot, the theme's colour and
// that colour after its own transforms, then the last line is the colour
// after the scheme colour's transforms as well. CsException 1003 when the
// page has no colour map or its theme no colour in the slot.
std::string PptxColorTextOnPage(const char* data, std::size_t size, const PZX_Engine::PZX_CommonSlide& page,
                                int32_t* errorLine = nullptr);

// The colour as a page shows it: a scheme colour through the page's colour
// map into its master's theme, then the transforms. CsException 1003 when
// the page has no colour map or the theme no colour in the slot, 1004 for a
// transform out of range.
ZV_Color PptxColorOnPage(const PZX_Engine::PZX_ColorSpec& color, const PZX_Engine::PZX_CommonSlide& page);

// The one-line reason of a failure of PptxColorText.
std::string DescribePptxColorFailure(const CsException& e, int32_t errorLine);

} // namespace PZX_Filter
} // namespace ORX
