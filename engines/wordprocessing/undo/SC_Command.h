#pragma once
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {

class Scribent_DOM;

// One undoable change of the document model. Apply makes it the first time;
// Undo reverses it and is called only after Apply or Redo; Redo makes it again
// and is called only after Undo. A command keeps whatever it needs to do so.
class SC_Command : public ORX::RefCount
{
public:
    virtual ~SC_Command() {}
    virtual void Apply(Scribent_DOM& document) = 0;
    virtual void Undo(Scribent_DOM& document) = 0;
    virtual void Redo(Scribent_DOM& document) = 0;
};

} // namespace SCEngine
} // namespace ORX
