#pragma once
// The selection an undoable edit records before and after itself, so that
// undo and redo show the slide and shape the change was made on.
#include "engines/presentation/model/UiState.h"

namespace ORX {
namespace PZ_App {

class PrezmoDocumentController;

class ViewedUiState : public PZEngine::UiState
{
public:
    // The controller's selected slide and shape, the slide not forced.
    explicit ViewedUiState(PrezmoDocumentController& controller);
    // The given slide (forced) with the controller's selected shape index.
    ViewedUiState(PrezmoDocumentController& controller, int slide);
    // The given slide (forced) and shape (-1: none).
    ViewedUiState(PrezmoDocumentController& controller, int slide, int shape);
    ViewedUiState(const ViewedUiState& other);
    ViewedUiState& operator=(const ViewedUiState&) = delete;

    // Makes a copy of this state the controller's current one.
    void setAsCurrent() const override;

    PrezmoDocumentController& controller() const { return *m_controller; }
    int shapeIndex() const { return m_shapeIndex; }
    int slideIndex() const { return m_slideIndex; }
    bool slideForced() const { return m_slideForced; }

private:
    PrezmoDocumentController* m_controller;
    int m_shapeIndex;
    int m_slideIndex;
    bool m_slideForced;
};

} // namespace PZ_App
} // namespace ORX
