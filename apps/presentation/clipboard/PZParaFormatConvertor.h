#pragma once
// Paragraph formats between the presentation's text and the suite's
// rich-text clipboard: lengths in twips, alignments in the word
// processor's numbering, tab stops as text ("720-0 1440-1").
#include <cstdint>

#include "platform/runtime/PfObject.h"

class ClipParaFormat;
class PptParaProperty;
class PptParaRun;

namespace ORX {
namespace PZEngine {
class Prezmo_DOM;
class ZV_PPT_RichText;
}
namespace PZ_App {

class PZParaFormatConvertor
{
public:
    // The clipboard's format of a complete property at an indent level over
    // (start, length).
    static pf::Ref<ClipParaFormat> createWithParaProps(const PptParaProperty* property, uint32_t level,
                                                       const PZEngine::Prezmo_DOM* dom, uint32_t start, uint32_t length);
    // Fills the run from the clipboard's format; a bullet font the
    // presentation does not know is added through destination (left
    // unspecified without one).
    static void UpdateProps(PptParaRun* run, const PZEngine::Prezmo_DOM* dom, const ClipParaFormat* format,
                            PZEngine::ZV_PPT_RichText* destination = nullptr);

    // Master units (576 an inch) and twips (1440 an inch): to twips
    // truncated, back to the nearest unit, so that every unit value comes
    // back from its twips unchanged.
    static int32_t convertPptPointsToTwips(int32_t value);
    static int32_t convertTwipsToPptPoints(int32_t value);

private:
    PZParaFormatConvertor() = delete;
};

} // namespace PZ_App
} // namespace ORX
