#pragma once

namespace ORX {
namespace PZX_Engine {

// The common base of the open-XML presentation model's objects.
class PZX_Base
{
public:
    virtual ~PZX_Base() {}
};

} // namespace PZX_Engine
} // namespace ORX
