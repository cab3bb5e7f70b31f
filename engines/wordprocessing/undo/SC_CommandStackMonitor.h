#pragma once
#include <cstdint>
#include <memory>

#include "engines/wordprocessing/undo/SC_Momento.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {

class SC_CommandPackage;
class SC_CommandStack;
class Scribent_DOM;

// The document's access to its undo history: a command stack of the given
// depth, made on first use, and the application's observer, told of every
// pushed step and of every time the history is emptied.
class SC_CommandStackMonitor
{
public:
    SC_CommandStackMonitor(Scribent_DOM& document, uint32_t depth);
    ~SC_CommandStackMonitor();
    SC_CommandStackMonitor(const SC_CommandStackMonitor&) = delete;
    SC_CommandStackMonitor& operator=(const SC_CommandStackMonitor&) = delete;

    // The stack, made by start() when it does not exist yet.
    SC_CommandStack* command_stack();
    void start();

    void Push(const ORX::Smart_ptr<SC_CommandPackage>& package);
    ORX::Smart_ptr<SC_CommandPackage> Undo();
    ORX::Smart_ptr<SC_CommandPackage> Redo();
    ORX::Smart_ptr<SC_CommandPackage> Top();
    bool CanUndo() const;
    bool CanRedo() const;
    // Every step held, undone ones included.
    uint32_t Size() const;
    uint32_t Depth() const { return m_depth; }
    // Empties the history and tells the observer, even when already empty.
    void Reset();
    // An empty pointer removes the observer.
    void SetObserver(const ORX::Smart_ptr<SC_CommandMonitorStackObserver>& observer);

private:
    uint32_t m_depth;
    std::unique_ptr<SC_CommandStack> m_stack;
    [[maybe_unused]] Scribent_DOM& m_document;
    ORX::Smart_ptr<SC_CommandMonitorStackObserver> m_observer;
};

} // namespace SCEngine
} // namespace ORX
