#pragma once
#include <cstdio>

#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace PZEngine {

// The presentation engine's file filter interface.
class iPZMFilter
{
public:
    virtual ~iPZMFilter() {}

    // Rebinds a saved model's lazily read data (pictures, sounds, fonts,
    // record payloads) to the newly written file once it has taken the
    // old file's place.
    class Reconnector : public RefCount
    {
    public:
        virtual ~Reconnector() {}
        virtual void ReconnectFile(FILE*) {}
    };
};

} // namespace PZEngine
} // namespace ORX
