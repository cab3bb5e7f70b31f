#include "apps/kit/drawing/FontCreator.h"

namespace {

bool startsWith(const std::string& s, const char* prefix)
{
    return s.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

} // namespace

std::string FontCreator::fontName(const std::string& name, bool bold, bool italic)
{
    std::string base = "Arial";
    int kind = 0;
    if (startsWith(name, "Courier"))
        base = "CourierNewPS", kind = 1;
    else if (startsWith(name, "Georgia"))
        base = "Georgia", kind = 2;
    else if (startsWith(name, "Helvetica"))
        base = "Helvetica", kind = 3;
    else if (startsWith(name, "Times New Roman"))
        base = "TimesNewRomanPS", kind = 4;
    else if (startsWith(name, "Trebuchet"))
        base = bold && italic ? "Trebuchet" : "TrebuchetMS", kind = 5;
    else if (startsWith(name, "Verdana"))
        base = "Verdana", kind = 6;
    if (bold)
        base += "-Bold";
    if (italic)
    {
        if (!bold)
            base += "-";
        base += kind == 3 ? "Oblique" : "Italic";
    }
    if (kind == 0 || kind == 1 || kind == 4)
        base += "MT";
    return base;
}

pf::Font FontCreator::Create(const std::string& name, float size, bool bold, bool italic)
{
    return pf::Font::fontWithName(fontName(name, bold, italic), size);
}
