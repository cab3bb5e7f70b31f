#pragma once
#include <cstdint>

#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {

class SC_PictureData;
class Scribent_DOM;
typedef int32_t Story_t;

// Adds the picture run of a placeholder character already in the text; the
// picture reaches its data through an external key, shown at the scale
// given (thousandths of its natural size).
class SC_PictureRunInserter
{
public:
    void operator()(Scribent_DOM& document, Story_t story, uint32_t offset, const ORX::Smart_ptr<SC_PictureData>& data,
                    int32_t scaleX = 1000, int32_t scaleY = 1000) const;
};

} // namespace SCEngine
} // namespace ORX
