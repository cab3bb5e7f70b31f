/*
 * Ties a shape on a slide to the document controller and tells by capability queries which kinds
 * of editing it supports. Its lifetime bounds a text edit: destroying it finishes the edit that is
 * open.
 */
#include "apps/presentation/core/PrezmoShapeController.h"

#include "apps/presentation/core/PrezmoDocument.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/model/Prezmo_DOM.h"
#include "engines/presentation/objects/AppearanceCapabilities.h"
#include "engines/presentation/objects/GeometryCapabilities.h"
#include "engines/presentation/objects/TextCapabilities.h"
#include "engines/presentation/text/ZV_PPT_RichText.h"

namespace ORX {
namespace PZ_App {

// The controller must already have a document with a model, as both are dereferenced unchecked.
// The shape is kept by reference and has to outlive this object.
PrezmoShapeController::PrezmoShapeController(PrezmoDocumentController& controller, PZEngine::PZ_Slide& slide,
                                             PZEngine::PZ_Object& object)
    : m_presentation(controller.GetDocument()->GetDom()->GetPresentation()), m_controller(controller),
      m_slide(&slide), m_shape(object), m_editing(false), m_textDirty(false), m_startSize(), m_startCenter(),
      m_startRotation(0), m_selectedRange()
{
}

PrezmoShapeController::~PrezmoShapeController()
{
    // Text still being edited is stored as its undo step; a failure there
    // must not leave the destructor.
    try
    {
        FinishTextEditing();
    }
    catch (...)
    {
    }
}

bool PrezmoShapeController::IsStyledTextable() const
{
    // The capability found on the shape decides, not its type.
    return PZEngine::StyledTextable::queryForCapability(m_shape) != nullptr;
}

bool PrezmoShapeController::IsStyledRotatable() const
{
    return PZEngine::Rotatable::queryForCapability(m_shape) != nullptr;
}

bool PrezmoShapeController::IsStyledFillable() const
{
    return PZEngine::Fillable::queryForCapability(m_shape) != nullptr;
}

} // namespace PZ_App
} // namespace ORX
