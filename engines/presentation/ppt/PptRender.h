#pragma once
// The one entry to drawing the slides of a .ppt: the file loaded through
// the .ppt filter into a presentation document and finished by its
// post-construction pass; the slides are then drawn through the document.
// The host verb, the tests and the fuzz target all go through it.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class MfGdiIDeviceDriver;

namespace ORX {
namespace PZEngine {
class Prezmo_DOM;
class iPZMFilter;
}
namespace PptFilter {

class PptRenderDocument
{
public:
    // Loads the file (which stays the caller's and open while this object
    // lives: pictures are read from it on demand) and runs the
    // post-construction pass on the driver. Failures throw their
    // CsException.
    PptRenderDocument(FILE* file, MfGdiIDeviceDriver& driver);
    // The same through a presentation filter (a .pptx through the .pptx
    // filter), which must outlive the document.
    PptRenderDocument(FILE* file, MfGdiIDeviceDriver& driver, PZEngine::iPZMFilter& filter);
    ~PptRenderDocument();
    PptRenderDocument(const PptRenderDocument&) = delete;
    PptRenderDocument& operator=(const PptRenderDocument&) = delete;

    PZEngine::Prezmo_DOM& document() { return *m_document; }
    // What the load warned of (a repaired file), one line each.
    const std::vector<std::string>& warnings() const { return m_warnings; }

    // The drawing size of a slide size: width pixels wide, the height from
    // the slide's proportions. 0 for a slide size of 0 or less, or a height
    // past maxHeight.
    static int32_t heightFor(int32_t slideWidth, int32_t slideHeight, int32_t width, int32_t maxHeight);

private:
    void load(FILE* file, MfGdiIDeviceDriver& driver, PZEngine::iPZMFilter& filter);

    std::vector<std::string> m_warnings;
    std::unique_ptr<PZEngine::Prezmo_DOM> m_document;
};

} // namespace PptFilter
} // namespace ORX
