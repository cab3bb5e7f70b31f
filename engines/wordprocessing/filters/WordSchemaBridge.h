#pragma once
// Attribute runs made from Word character runs, for the .doc import and for
// text the .doc export puts back.
#include <cstdint>

#include "engines/wordprocessing/model/Scribent_DOM.h"

class WrdCharacterTextRun;

namespace ORX {
namespace SCEngine {

class WordSchemaBridge
{
public:
    WordSchemaBridge() = delete;

    // Appends an attribute run over the Word run's (CP, length), its
    // properties and revision-tracked properties attached to the story's
    // character property table.
    static void AddSchemaRun(Scribent_DOM& document, Story_t story, const WrdCharacterTextRun& run, bool expandable);
    // An expandable attribute run of the Word run's properties at (anchor,
    // length), inserted among the runs already there.
    static void InsertSchemaRun(Scribent_DOM& document, Story_t story, const WrdCharacterTextRun& run,
                                uint32_t anchor, uint32_t length);
};

} // namespace SCEngine
} // namespace ORX
