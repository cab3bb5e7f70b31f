#pragma once
#include <string>

#include "platform/ui/PfFont.h"

// Maps a document's font name to a face of the device: a base by the name's
// prefix (Courier, Georgia, Helvetica, Times New Roman, Trebuchet, Verdana,
// else Arial), "-Bold", "Italic" or "Oblique", and "MT" for the Arial,
// Courier New and Times New Roman kinds.
class FontCreator
{
public:
    // The built PostScript name ("Arial-BoldItalicMT", "CourierNewPSMT").
    static std::string fontName(const std::string& name, bool bold, bool italic);
    // The face the built name resolves to (a metric-compatible one when the
    // named face is absent); a null font only when no font can be loaded.
    static pf::Font Create(const std::string& name, float size, bool bold, bool italic);
};
