#pragma once

#include "engines/presentation/model/PZ_SlideBase.h"

namespace ORX {
namespace PZEngine {

// A slide. Its persist record lives in the presentation's slide list and is
// not deleted with the slide. The slide's text and notes come with the
// presentation's text model.
class PZ_Slide : public PZ_SlideBase
{
public:
    PZ_Slide() {}
    ~PZ_Slide() override;

    // A new, empty slide for the caller's Smart_ptr.
    static PZ_Slide* NewL();
};

} // namespace PZEngine
} // namespace ORX
