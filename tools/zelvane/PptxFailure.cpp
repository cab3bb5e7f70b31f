/*
 * Turns a numeric failure code into one readable phrase through a single switch. Each listed text
 * except the one for -20 ends with its number, and the default branch puts the number in as well,
 * so two unlisted failures can still be told apart.
 */
#include "tools/zelvane/PptxFailure.h"

namespace zelvane {

std::string pptxFailure(int32_t code)
{
    switch (code)
    {
    case -20: return "not a zip package";
    case 1: return "malformed XML or a bad value (1)";
    case 1003: return "a required attribute or child is missing (1003)";
    case 1004: return "a value out of range (1004)";
    case 23553: return "no presentation part (23553)";
    case 23554: return "a slide without a layout relationship (23554)";
    case 23555: return "a slide whose layout no listed master has (23555)";
    case 23556: return "notes without a notes master relationship (23556)";
    case 23557: return "notes whose notes master cannot be read (23557)";
    case 23558: return "a colour element without a colour (23558)";
    case 23559: return "a colour element with more than one colour (23559)";
    case 27648: return "a damaged member or one too large to read (27648)";
    case 27649: return "a part is missing (27649)";
    case 23560: return "a .pptx presentation is read-only: it is viewed and presented, never saved (23560)";
    case 1006: return "neither a .pptx nor a .ppt presentation (1006)";
    // Any code not listed lands here with its number kept: 7 gives "cannot read the presentation
    // (7)".
    default: return "cannot read the presentation (" + std::to_string(code) + ")";
    }
}

} // namespace zelvane
