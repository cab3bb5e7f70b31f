#pragma once
// The loupe of shape text editing: a long press in the edited text shows
// the kit's loupe around the finger and moves the caret with it; dragging a
// selection marker shows a selection loupe over the moving end. The point
// view paints the slide under the lens.
#include "platform/runtime/PfObject.h"
#include "platform/graphics/PgTypes.h"

namespace pf {
class LongPressGestureRecognizer;
}
namespace ORX {
namespace PZ_App {
class PrezmoDocumentController;
}
} // namespace ORX

class Magnifier;
class PrezmoViewController;
class ShapeEditView;

class PrezmoMagnifier
{
public:
    PrezmoMagnifier(ShapeEditView* editView, PrezmoViewController* viewController,
                    ORX::PZ_App::PrezmoDocumentController* controller);
    ~PrezmoMagnifier();
    PrezmoMagnifier(const PrezmoMagnifier&) = delete;
    PrezmoMagnifier& operator=(const PrezmoMagnifier&) = delete;

    void longPressGestureCaptured(pf::LongPressGestureRecognizer& recognizer);
    // q in the edit view.
    void showMagnifierInPoint(pg::Point q);
    void hideAndRemoveMagnifier();
    void cancelMagnifier();
    void turnOffSelectionMode();
    bool isMagnifierOn() const { return m_magnifier != nullptr; }
    bool isSelectionLoupe() const;
    bool magnifierShowingIsStarting() const { return m_magnifierShowingIsStarting; }
    Magnifier* magnifier() const { return m_magnifier.get(); }

private:
    void removeLoupe();

    PrezmoViewController* m_viewController;
    ORX::PZ_App::PrezmoDocumentController* m_controller;
    ShapeEditView* m_editView;
    pf::Ref<Magnifier> m_magnifier;
    bool m_magnifierShowingIsStarting = false;
};
