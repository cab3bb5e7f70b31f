/*
 * Words the failure of a presentation verb in two layers: one function maps a code to a reason,
 * the other puts the path in front. The path version first reopens the file to ask for its format
 * version, and a recognised older version replaces the reason for the code.
 */
#include "tools/zelvane/PresentationFailure.h"

#include "formats/powerpoint/PptFileVersion.h"

#include <cstdio>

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

std::string presentationFailure(const std::string& path, int32_t code, const char* action)
{
    // Whatever stopped the reader in a file of an older version, the
    // version is the news.
    if (FILE* f = std::fopen(path.c_str(), "rb"))
    {
        const char* name = PptFileVersionName(PptIdentifyFileVersion(f));
        std::fclose(f);
        if (name)
            return path + ": " + name + ": only PowerPoint 97 and later presentations are read";
    }
    // Reached when the file cannot be opened or no version name was found.
    return path + ": " + presentationFailure(code, action);
}

} // namespace zelvane
