#pragma once

#include "engines/presentation/model/PZ_Slide.h"

namespace ORX {
namespace PZEngine {

// A master slide: a slide whose shapes the slides built on it inherit from.
class PZ_MasterSlide : public PZ_Slide
{
public:
    PZ_MasterSlide() {}
    ~PZ_MasterSlide() override;

    // A new, empty master for the caller's Smart_ptr.
    static PZ_MasterSlide* NewL();

    // The master's shape that a slide's auto shape inherits from (by the
    // shape's master id); null for any other object or without a master id.
    const PZ_Object* GetMasterShape(const PZ_Object& object) const;
};

} // namespace PZEngine
} // namespace ORX
