#pragma once
// The selection of the word view kept with each undoable step: taken when
// the step opens and when it is committed, given back by undo and redo.
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/undo/SC_Momento.h"

namespace ORX {
namespace SC_App {

class ScribentController;

class Memento : public SCEngine::SC_iUiMomento
{
public:
    // The controller's selection now.
    explicit Memento(ScribentController& controller);
    // Stores the selection in the word view (applied when the screen next
    // brings its state up to date).
    void Restore() override;
    const SCEngine::SC_CursorRange& Selection() const { return m_selection; }

private:
    ScribentController& m_controller;
    SCEngine::SC_CursorRange m_selection;
};

class MementoFactory : public SCEngine::SC_iUiMomentoFactory
{
public:
    explicit MementoFactory(ScribentController& controller) : m_controller(controller) {}
    virtual ~MementoFactory() {}
    ORX::Smart_ptr<SCEngine::SC_iUiMomento> TakeSnapshot() override;

private:
    ScribentController& m_controller;
};

} // namespace SC_App
} // namespace ORX
