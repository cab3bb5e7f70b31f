#pragma once
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {

class SC_DocEvent;
class SC_EditContextVisitor;

// What one editing operation did, kept with its undo step: it makes the
// document event of the commit, of every undo and of every redo, and decides
// (through a visitor) whether a following edit continues the same step.
class SC_EditContext : public ORX::RefCount
{
public:
    virtual ~SC_EditContext() {}
    virtual ORX::Smart_ptr<SC_DocEvent> ApplyContext() = 0;
    virtual ORX::Smart_ptr<SC_DocEvent> UndoContext() = 0;
    virtual ORX::Smart_ptr<SC_DocEvent> RedoContext() = 0;
    virtual bool Accept(SC_EditContextVisitor& visitor) = 0;
};

} // namespace SCEngine
} // namespace ORX
