#pragma once

namespace ORX {
namespace PZEngine {

// An object that needs one last construction step once the whole model is
// loaded (the presentation runs it for every object its slides queued).
class Postconstructable
{
public:
    virtual ~Postconstructable() {}
    virtual void Postconstruct() = 0;
};

} // namespace PZEngine
} // namespace ORX
