#pragma once
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {

class SC_CommandPackage;

// One snapshot of the application's user-interface state (its selection),
// taken around every edit and restored around undo and redo.
class SC_iUiMomento : public ORX::RefCount
{
public:
    virtual ~SC_iUiMomento() {}
    virtual void Restore() = 0;
};

// The application's source of snapshots; never deleted through this interface.
class SC_iUiMomentoFactory
{
public:
    virtual ORX::Smart_ptr<SC_iUiMomento> TakeSnapshot() = 0;

protected:
    ~SC_iUiMomentoFactory() {}
};

// The application's observer of the undo history: told of each new undo
// step and of each time the history is emptied.
class SC_CommandMonitorStackObserver : public ORX::RefCount
{
public:
    virtual ~SC_CommandMonitorStackObserver() {}
    virtual void Push(ORX::Smart_ptr<SC_CommandPackage> package) = 0;
    virtual void Reset() = 0;
};

} // namespace SCEngine
} // namespace ORX
