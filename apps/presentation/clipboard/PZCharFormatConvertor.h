#pragma once
// Character formats between the presentation's text and the suite's
// rich-text clipboard (shared with the word processor): sizes in twips,
// colours as 0xRRGGBB, font names instead of indexes.
#include <cstdint>

#include "platform/runtime/PfObject.h"

class ClipCharFormat;
class PptCharProperty;
class PptCharRun;

namespace ORX {
namespace PZEngine {
class Prezmo_DOM;
class ZV_PPT_RichText;
}
namespace PZ_App {

class PZCharFormatConvertor
{
public:
    // The clipboard's format of a complete property of text (whose scheme
    // colours and font names it resolves) over (start, length).
    static pf::Ref<ClipCharFormat> createWithCharProps(const PptCharProperty* property, PZEngine::ZV_PPT_RichText* text,
                                                       uint32_t start, uint32_t length);
    // Fills the run from the clipboard's format (nothing when the format
    // has no valid properties); a font the presentation does not know is
    // added through the text that will receive the run.
    static void UpdateChars(PptCharRun* run, const PZEngine::Prezmo_DOM* dom, PZEngine::ZV_PPT_RichText* destination,
                            const ClipCharFormat* format);

private:
    PZCharFormatConvertor() = delete;
};

} // namespace PZ_App
} // namespace ORX
