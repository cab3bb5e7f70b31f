#pragma once
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace PZEngine {

// What the screen showed (slide, selected shape) at some point of an edit;
// the screen implements it and shows that state again on request.
class UiState : public RefCount
{
public:
    virtual ~UiState() {}
    virtual void setAsCurrent() const = 0;
};

} // namespace PZEngine
} // namespace ORX
