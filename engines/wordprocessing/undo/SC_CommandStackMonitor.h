#pragma once
#include <cstdint>

#include "engines/wordprocessing/undo/SC_Momento.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {

class Scribent_DOM;

// The document's access to its undo history, bounded to a depth of steps.
// The history itself arrives with the command stack; until then the monitor
// holds no step and only tells its observer when it is reset.
class SC_CommandStackMonitor
{
public:
    SC_CommandStackMonitor(Scribent_DOM& document, uint32_t depth) : m_depth(depth), m_document(document) {}
    SC_CommandStackMonitor(const SC_CommandStackMonitor&) = delete;
    SC_CommandStackMonitor& operator=(const SC_CommandStackMonitor&) = delete;

    bool CanUndo() const { return false; }
    bool CanRedo() const { return false; }
    uint32_t Size() const { return 0; }
    uint32_t Depth() const { return m_depth; }
    // Empties the history and tells the observer.
    void Reset()
    {
        if (m_observer)
            m_observer->Reset();
    }
    // An empty pointer removes the observer.
    void SetObserver(const ORX::Smart_ptr<SC_CommandMonitorStackObserver>& observer) { m_observer = observer; }

private:
    uint32_t m_depth;
    Scribent_DOM& m_document;
    ORX::Smart_ptr<SC_CommandMonitorStackObserver> m_observer;
};

} // namespace SCEngine
} // namespace ORX
