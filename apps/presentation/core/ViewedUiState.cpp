/*
 * Takes a snapshot of slide and shape indices when built and hands it back to the controller on
 * request. The indices are not checked here, and the controller is held by bare pointer, so it
 * must outlive the states that use it.
 */
#include "apps/presentation/core/ViewedUiState.h"

#include "apps/presentation/core/PrezmoDocumentController.h"

namespace ORX {
namespace PZ_App {

ViewedUiState::ViewedUiState(PrezmoDocumentController& controller)
    : m_controller(&controller), m_shapeIndex(controller.GetSelectedShapeIndex()),
      m_slideIndex(controller.GetSelectedSlideIndex()), m_slideForced(false)
{
}

// With shape 1 selected on slide 0, passing slide 2 gives slide 2, shape 1: the index is not
// matched to the new slide.
ViewedUiState::ViewedUiState(PrezmoDocumentController& controller, int slide)
    : m_controller(&controller), m_shapeIndex(controller.GetSelectedShapeIndex()), m_slideIndex(slide),
      m_slideForced(true)
{
}

ViewedUiState::ViewedUiState(PrezmoDocumentController& controller, int slide, int shape)
    : m_controller(&controller), m_shapeIndex(shape), m_slideIndex(slide), m_slideForced(true)
{
}

// A copy starts unshared: the reference count is the new object's own.
ViewedUiState::ViewedUiState(const ViewedUiState& other)
    : PZEngine::UiState(), m_controller(other.m_controller), m_shapeIndex(other.m_shapeIndex),
      m_slideIndex(other.m_slideIndex), m_slideForced(other.m_slideForced)
{
}

void ViewedUiState::setAsCurrent() const
{
    // The controller's UpdateUiState then applies the selection.
    m_controller->SetUiState(*this);
}

} // namespace PZ_App
} // namespace ORX
