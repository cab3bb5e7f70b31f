#include "tools/zelvane/PresentationFailure.h"

namespace zelvane {

std::string presentationFailure(int32_t code, const char* action)
{
    switch (code)
    {
    case 8006: return "encrypted presentation (8006)";
    case 8003: return "not a PowerPoint file (8003)";
    case 23554: return "missing required record (23554)";
    case 4001: return "not a PowerPoint document (4001)";
    default: return std::string("cannot ") + action + " the presentation (" + std::to_string(code) + ")";
    }
}

} // namespace zelvane
