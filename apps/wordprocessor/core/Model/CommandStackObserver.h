#pragma once
// The engine's observer of the undo history: tells the screen, on the main
// thread and waiting, when a step was stored and when the history was
// emptied. Shared with the engine model, which keeps it.
#include "engines/wordprocessing/undo/SC_Momento.h"

namespace ORX {
namespace SC_App {

class ScribentControllerContainer;

class CommandStackObserver : public SCEngine::SC_CommandMonitorStackObserver
{
public:
    // Not owned; null tells nothing.
    explicit CommandStackObserver(ScribentControllerContainer* container) : m_container(container) {}
    void Push(ORX::Smart_ptr<SCEngine::SC_CommandPackage> package) override;
    void Reset() override;

private:
    ScribentControllerContainer* m_container;
};

} // namespace SC_App
} // namespace ORX
