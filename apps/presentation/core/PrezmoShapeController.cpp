#include "apps/presentation/core/PrezmoShapeController.h"

#include "engines/presentation/model/PZ_Slide.h"

namespace ORX {
namespace PZ_App {

PrezmoShapeController::PrezmoShapeController(PrezmoDocumentController& controller, PZEngine::PZ_Slide& slide,
                                             PZEngine::PZ_Object& object)
    : m_controller(controller), m_slide(&slide), m_object(object), m_textEditing(false)
{
}

PrezmoShapeController::~PrezmoShapeController()
{
    FinishTextEditing();
}

void PrezmoShapeController::FinishTextEditing()
{
    m_textEditing = false;
}

} // namespace PZ_App
} // namespace ORX
