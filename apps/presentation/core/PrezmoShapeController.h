#pragma once
// The controller of the selected shape: made by the document controller
// when a shape is selected and deleted when the selection moves on. It
// keeps the slide alive while it lives, so that the shape it was made for
// stays valid after its slide left the presentation.
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace PZEngine {
class PZ_Object;
class PZ_Slide;
}
namespace PZ_App {

class PrezmoDocumentController;

class PrezmoShapeController
{
public:
    PrezmoShapeController(PrezmoDocumentController& controller, PZEngine::PZ_Slide& slide,
                          PZEngine::PZ_Object& object);
    // Finishes any text editing first.
    ~PrezmoShapeController();
    PrezmoShapeController(const PrezmoShapeController&) = delete;
    PrezmoShapeController& operator=(const PrezmoShapeController&) = delete;

    // Ends text editing of the shape, recording it as one undo step; nothing
    // when the shape's text is not being edited.
    void FinishTextEditing();
    bool IsTextEditing() const { return m_textEditing; }

    PrezmoDocumentController& GetDocumentController() const { return m_controller; }
    PZEngine::PZ_Slide& GetSlide() const { return *m_slide; }
    PZEngine::PZ_Object& GetObject() const { return m_object; }

private:
    PrezmoDocumentController& m_controller;
    Smart_ptr<PZEngine::PZ_Slide> m_slide;
    PZEngine::PZ_Object& m_object;
    bool m_textEditing;
};

} // namespace PZ_App
} // namespace ORX
