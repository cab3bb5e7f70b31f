#pragma once
// The application's handle on the selected shape of a slide: its geometry
// in slide units, moves, resizes and turns (live while a gesture lasts, one
// undo step when it ends), its fill and its place in the slide's stacking
// order. Each operation asks for the capability it needs and does nothing
// (or answers a neutral value) when the shape lacks it. The setters never
// throw: a change that fails leaves the shape as it was before the call,
// records no undo step, is logged and answers false.
//
// The controller keeps the slide alive while it lives, so that the shape it
// was made for stays valid after its slide left the presentation.
#include <cstdint>

#include "apps/presentation/core/PrezmoDocumentController.h"
#include "foundation/engine/Smart_ptr.h"

class CsColour;

namespace ORX {
namespace PZEngine {
class PZ_Object;
class PZ_Presentation;
class PZ_Slide;
}
namespace PZ_App {

class PrezmoShapeController
{
public:
    PrezmoShapeController(PrezmoDocumentController& controller, PZEngine::PZ_Slide& slide,
                          PZEngine::PZ_Object& object);
    // Finishes any text editing first.
    ~PrezmoShapeController();
    PrezmoShapeController(const PrezmoShapeController&) = delete;
    PrezmoShapeController& operator=(const PrezmoShapeController&) = delete;

    PZEngine::PZ_Object& GetShape() const { return m_shape; }
    PrezmoDocumentController& GetDocumentController() const { return m_controller; }
    PZEngine::PZ_Slide& GetSlide() const { return *m_slide; }
    PZEngine::PZ_Presentation& GetPresentation() const { return m_presentation; }

    bool IsStyledTextable() const;
    bool IsStyledRotatable() const;
    bool IsStyledFillable() const;

    // Geometry in slide units; (0, 0) and 0 for a shape that is not
    // visible. The rotation is answered in radians.
    PzPoint GetCenter() const;
    PzSize GetSize() const;
    float GetRotation() const;

    // Turning, in degrees: live steps with undoable false, the end of the
    // gesture with undoable true (one step back to the start rotation).
    void StartRotation();
    bool SetRotation(float degrees, bool undoable);
    void CancelRotation();
    // A move: undoable records one step from where the shape is now.
    bool SetCenter(const PzPoint& centre, bool undoable);
    // Never undoable.
    bool SetSize(const PzSize& size);
    // Resizing: live steps of centre and size, then one step back to the
    // start centre and size (ApplyResizing) or the start put back.
    void StartResizing();
    void RuntimeResize(const PzPoint& centre, const PzSize& size);
    void CancelResizing();
    bool ApplyResizing();
    // One step holding the move and the size change.
    bool SetCenterAndSize(const PzPoint& centre, const PzSize& size);

    // The primary fill colour (a scheme colour as the slide's scheme gives
    // it, alpha included; an RGB colour keeps the caller's alpha); false
    // when there is none.
    bool GetShapeFillColor(CsColour& colour) const;
    // Alpha 0: no fill; any other alpha an opaque fill of the colour.
    bool SetShapeFillColor(const CsColour& colour);
    // The selected shape's index in the slide's stacking order, and a move
    // to another index as one undo step selecting the shape at its place.
    int GetShapeZOrder() const;
    bool SetShapeZOrder(int index);

    // Ends text editing of the shape, recording it as one undo step; nothing
    // when the shape's text is not being edited.
    void FinishTextEditing();
    bool IsTextEditing() const { return m_editing; }

private:
    typedef PrezmoDocumentController::CommandPtr CommandPtr;

    // Records the command as one undo step between two snapshots of the
    // current selection, shows it and marks the document changed.
    void record(const CommandPtr& command);

    PZEngine::PZ_Presentation& m_presentation;
    PrezmoDocumentController& m_controller;
    Smart_ptr<PZEngine::PZ_Slide> m_slide;
    PZEngine::PZ_Object& m_shape;
    bool m_editing;
    PzSize m_startSize;
    PzPoint m_startCenter;
    float m_startRotation;
};

} // namespace PZ_App
} // namespace ORX
