#include "apps/kit/drawing/FontCreator.h"

#include "platform/graphics/PgFont.h"

std::string FontCreator::fontName(const std::string& name, bool bold, bool italic)
{
    // The families the platform names its own way, by exact name; any other
    // family by its own name, so that the one font choice finds its face as
    // LibreOffice does (an unnamed one is Arial).
    std::string base = "Arial";
    int kind = 0;
    if (name == "Courier New" || name == "Courier")
        base = "CourierNewPS", kind = 1;
    else if (name == "Georgia")
        base = "Georgia", kind = 2;
    else if (name == "Helvetica")
        base = "Helvetica", kind = 3;
    else if (name == "Times New Roman")
        base = "TimesNewRomanPS", kind = 4;
    else if (name == "Trebuchet MS")
        base = bold && italic ? "Trebuchet" : "TrebuchetMS", kind = 5;
    else if (name == "Verdana")
        base = "Verdana", kind = 6;
    else if (!name.empty() && name != "Arial")
        return pg::styledFamilyName(name, bold, italic);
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
