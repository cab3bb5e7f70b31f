#pragma once
// The one entry to loading a whole .ppt into the presentation model: opens
// it, reads it, visits every object of every page and fetches every
// picture and sound. The host verb, the tests and the fuzz target all go
// through it.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class MfGdiIDeviceDriver;

namespace ORX {
namespace PZEngine { class PZ_Presentation; class iPZMFilter; }
namespace PptFilter {

struct PptOpenListing
{
    struct Object
    {
        uint32_t depth;
        std::string kind; // the engine class
        uint32_t id;      // shape id, 0 without one
        int32_t placeholder; // -1 without one
        std::u16string text;
        // The shape record: none for objects without one (hasShape false).
        bool hasShape = false;
        bool group = false;
        int32_t shapeType = 0;
        // The anchor's rectangle (the client anchor, else the record's own).
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        double rotation = 0;
        bool flipH = false, flipV = false;
        // Adjust values 0 up to the last one given; unset ones before it
        // are marked unset.
        std::vector<int32_t> adjust;
        std::vector<bool> adjustSet;
        // The placeholder record's position, -1 without one.
        int32_t slot = -1;
        // Of a shape record: its fill (on, type, colour as "RRGGBB", "sN"
        // for scheme colour N or "-", blip and crops, 16.16) and its line
        // (on, weight in EMU, colour, dash, join, start and end arrows),
        // each as the record gives it or its default.
        bool fillOn = false;
        int32_t fillType = 0;
        std::string fillColour;
        uint32_t fillBlip = 0;
        int32_t crop[4] = {0, 0, 0, 0};
        bool lineOn = false;
        int32_t lineWeight = 0;
        std::string lineColour;
        int32_t lineDash = 0, lineJoin = 0, startArrow = 0, endArrow = 0;
    };
    struct Page
    {
        std::string kind; // master, slide or notes
        int32_t index;    // -1 for the notes master
        uint32_t slideId;
        uint32_t persistRef;
        int32_t layout; // -1 without a slide record
        std::vector<Object> objects;
    };
    struct Picture
    {
        uint32_t id;
        uint32_t type;
        uint32_t size;
    };
    struct Sound
    {
        uint32_t id;
        std::u16string name;
        uint32_t size;
    };
    struct Link
    {
        int32_t id;
        std::u16string first, second;
    };
    struct Dropped
    {
        uint16_t type;
        uint32_t offset;
    };

    int32_t slideWidth = 0, slideHeight = 0;
    std::vector<Page> pages;
    std::vector<std::u16string> fonts;
    std::vector<Picture> pictures;
    std::vector<Sound> sounds;
    std::vector<Link> links;
    std::vector<Dropped> dropped;
    // What the load warned of (a repaired file), one line each.
    std::vector<std::string> warnings;
};

// Failures throw their CsException (8006 encrypted, 8003 not a PowerPoint
// file, 23554 a required record missing, ...); the presentation and the
// reader are destroyed on every way out.
void PptOpenFile(FILE* file, PptOpenListing& out);

// The same through a presentation filter (a .pptx through the .pptx
// filter): the file loaded by the filter into a presentation document and
// finished by its post-construction pass on the driver, as ppt-render loads
// it (a slide's tables grow their rows to their text then); the load's
// warnings go to the listing's; no record is listed as dropped. Failures
// throw the filter's CsException.
void PptOpenFile(FILE* file, PZEngine::iPZMFilter& filter, MfGdiIDeviceDriver& driver, PptOpenListing& out);

// Lists a loaded presentation: size, pages with their objects, fonts,
// pictures (each fetched), sounds and hyperlinks.
void PptListPresentation(PZEngine::PZ_Presentation& presentation, PptOpenListing& out);

} // namespace PptFilter
} // namespace ORX
