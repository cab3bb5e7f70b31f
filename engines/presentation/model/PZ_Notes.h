#pragma once

#include "engines/presentation/model/PZ_SlideBase.h"

namespace ORX {
namespace PZEngine {

// A notes page. It owns its persist record.
class PZ_Notes : public PZ_SlideBase
{
public:
    PZ_Notes() {}
    ~PZ_Notes() override;
};

} // namespace PZEngine
} // namespace ORX
