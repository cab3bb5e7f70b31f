#pragma once
#include "engines/wordprocessing/model/SC_Runs.h"

namespace ORX {
namespace SCEngine {

// The run that anchors an inline picture in a story's picture list. Text
// typed at its edge never joins it, and it is never copied through Clone
// (callers that copy runs build a new picture run).
class SC_PictureProperties : public SC_BaseRun
{
public:
    SC_PictureProperties() {}
    SC_PictureProperties(uint32_t anchor, uint32_t numChars) : SC_BaseRun(anchor, numChars) {}

    SC_PictureProperties* Clone() const override { return nullptr; }
    bool IsExpandable() const override { return false; }
};

} // namespace SCEngine
} // namespace ORX
