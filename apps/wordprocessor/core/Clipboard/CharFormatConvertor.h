#pragma once
// Between the engine's character properties and the clipboard's character
// format records.
#include <cstdint>

#include "platform/runtime/PfObject.h"

class ClipCharFormat;

namespace ORX {
namespace SCEngine {
class SC_CharacterProperties;
class SC_CharUpdateProps;
class Scribent_DOM;
} // namespace SCEngine
namespace SC_App {

class CharFormatConvertor
{
public:
    // A record of the properties over [start, start + length) of the
    // clipboard text; the font by its family name in the document's table.
    static pf::Ref<ClipCharFormat> createWithCharProps(const SCEngine::SC_CharacterProperties& props,
                                                       const SCEngine::Scribent_DOM& dom, uint32_t start,
                                                       uint32_t length);
    // Fills an update record from a record (nothing when it carries no valid
    // properties); a font name the document lacks is added to its table. A
    // height of 0 (none) sets no height.
    static void UpdateProps(SCEngine::SC_CharUpdateProps& props, SCEngine::Scribent_DOM& dom,
                            const ClipCharFormat& format);
};

} // namespace SC_App
} // namespace ORX
