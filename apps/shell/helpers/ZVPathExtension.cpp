/*
 * Cuts the text after the last dot, provided that dot lies in the file name.
 */
#include "apps/shell/helpers/ZVPathExtension.h"

std::string ZVLowerPathExtension(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // In "a.b/c" the dot at 1 precedes the slash at 3: no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ext;
}
