#include "apps/shell/helpers/ZVAssert.h"

#include "foundation/base/CsException.h"
#include "foundation/base/ChLog.h"

#include <string>

void ZVAssert(const char* function, const char* unit, const char* message)
{
    const std::string text = std::string(function ? function : "?") + ": " + (message ? message : "");
    // The assertion level is written whatever the area.
    ChLogFunction(text.c_str(), 0, ChLogLevelAssert, unit, 0);
    throw CsException(1004);
}
