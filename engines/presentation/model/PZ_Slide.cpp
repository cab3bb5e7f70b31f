#include "engines/presentation/model/PZ_Slide.h"

namespace ORX {
namespace PZEngine {

// The persist record belongs to the presentation's slide list.
PZ_Slide::~PZ_Slide() {}

PZ_Slide* PZ_Slide::NewL()
{
    return new PZ_Slide;
}

} // namespace PZEngine
} // namespace ORX
