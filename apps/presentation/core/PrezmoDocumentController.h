#pragma once
// The presentation screen's one point of contact with the open
// presentation: the selected slide and shape (with the controller of that
// shape), the interaction state the slide views share, the mapping between
// screen points and slide units, drawing from the model under one lock,
// the model's counts and sizes, the dirty flag, and the undoable edits of
// slides, pictures and shapes with undo and redo.
//
// Screen values are 32-bit float points in the space of the slide view
// area; slide units are the presentation's master units (1/576 inch).
// Notifications go to the default notification centre on the main thread:
// posted there directly, or performed there with the poster waiting when an
// edit running on another thread causes them.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/engine/Smart_ptr.h"
#include "platform/ui/PfColor.h"

class CsColour;
class MfGdiIDeviceDriver;

namespace pf {
class Image;
class Lock;
}

namespace ORX {
template <class Visitor>
class Command;
namespace PZEngine {
class CommandVisitor;
class PZ_Object;
class PZ_Slide;
class Prezmo_DOM;
class UiState;
}
namespace PZ_App {

class CommonShapeInfo;
class PrezmoDocument;
class PrezmoShapeController;
class PrezmoUndoReceiver;
class ViewedUiState;

struct PzPoint
{
    float x = 0, y = 0;
};

struct PzSize
{
    float width = 0, height = 0;
};

struct PzRect
{
    float x = 0, y = 0, width = 0, height = 0;
};

class PrezmoDocumentController
{
public:
    enum State
    {
        SlideSelected = 1,
        ShapeSelectionChanged = 2,
        ShapeTouchedAgain = 3,
        ShapeTouchEnded = 4,
        ShapeMenuShown = 5,
        TextEditing = 6,
        ViewOnly = 8,
        Editable = 9
    };
    typedef Smart_ptr<Command<PZEngine::CommandVisitor>> CommandPtr;

    // View-only until the point view tells the document's editability.
    PrezmoDocumentController();
    ~PrezmoDocumentController();
    PrezmoDocumentController(const PrezmoDocumentController&) = delete;
    PrezmoDocumentController& operator=(const PrezmoDocumentController&) = delete;

    // Wiring. The container (the screen) is told of undo steps; set it
    // before the document. A document with a model gets an undo observer
    // for the container on its undo manager.
    void SetContainer(PrezmoUndoReceiver* container) { m_container = container; }
    PrezmoUndoReceiver* GetContainer() const { return m_container; }
    void SetDocument(PrezmoDocument* document);
    PrezmoDocument* GetDocument() const { return m_document; }
    void SetSlideViewArea(const PzRect& area) { m_area = area; }
    const PzRect& GetSlideViewArea() const { return m_area; }

    // While the state is ViewOnly only Editable replaces it.
    State GetState() const { return m_state; }
    void SetState(State state);
    bool IsDirty() const { return m_dirty; }
    // A change posts "DocumentIsDirtyNotification", its key telling whether
    // anything can be undone or redone.
    void SetDirty(bool dirty);

    int GetSelectedSlideIndex() const { return m_selectedSlideIndex; }
    int GetSelectedShapeIndex() const { return m_selectedShapeIndex; }
    PrezmoShapeController* GetSelectedShapeController() const { return m_shapeController.get(); }
    PZEngine::PZ_Object* GetSelectedShape() const { return m_selectedShape; }
    bool IsShapeSelected() const;
    // Forgets the selected shape without telling anyone; its controller
    // stays until the next selection.
    void ResetShapeSelection();

    // Model queries: 0, -1 or empty without a model or for an index outside
    // it.
    int GetSlidesCount() const;
    int GetShapesCount() const;
    int GetSlideIdBySlideIndex(int index) const;
    int GetSlideIndexBySlideId(int id) const;
    // Whether the slide show passes the slide by (false outside the model).
    bool IsSlideHidden(int index) const;
    // The first slide from index on, going by step (1 or -1), that the slide
    // show shows; -1 when none does.
    int GetShownSlideIndex(int index, int step) const;
    PzSize GetSlideSize() const;
    // The largest size of the slide's shape that fits into size; neither
    // centred nor snapped.
    PzSize GetActualSize(const PzSize& size) const;
    // The fills colour of the selected slide's colour scheme; black without
    // a selected slide.
    pf::Color GetDefaultFillColor() const;
    // A new shape id on the selected slide; 0 without one.
    uint32_t reserveShapeId();
    void EmptyCaches();

    // The fill colour last chosen for new shapes (the phone screen's).
    void SetRememberedFillColor(const pf::Color& colour);
    const pf::Color& GetRememberedFillColor() const { return m_rememberedFillColor; }
    bool IsFillColorChosen() const { return m_fillColorChosen; }

    // Screen points and slide units, through the slide view area.
    PzSize MapSlideSizeToScreen(const PzSize& size) const;
    PzSize MapScreenSizeToSlide(const PzSize& size) const;
    PzPoint MapScreenToSlide(const PzPoint& point) const;
    PzPoint MapSlideToScreen(const PzPoint& point) const;
    PzPoint MapSlideToScreen(const PzRect& rect, const PzPoint& point) const;

    // Selection. A slide index from -1 to the count less one is taken
    // (record: the new selection becomes the UI state); a shape by index or
    // under a screen point on the selected slide. The shape selections
    // answer whether a shape is selected (hit) afterwards.
    void SetSelectedSlideIndex(int index, bool recordUiState);
    bool SelectObjectByShapeInd(int index, bool alwaysNotify);
    bool SelectShapeInPoint(const PzPoint& point);
    // Whether a shape with text other than the selected one is under the
    // point; changes nothing.
    bool CanSelectAndEditShapeInPoint(const PzPoint& point) const;

    // A copy of state becomes the current UI state; UpdateUiState selects
    // its slide and shape.
    void SetUiState(const ViewedUiState& state);
    void UpdateUiState();
    const ViewedUiState* GetUiState() const { return m_uiState.get(); }

    // Drawing from the model, one call at a time. A failure is swallowed and
    // the model's renderer deleted, so the next call makes a new one.
    void GetDocSlide(int slide, MfGdiIDeviceDriver& driver, bool drawComments);
    void GetDocSlidePart(int slide, MfGdiIDeviceDriver& driver, bool drawComments, unsigned long object, bool below);
    void GetObjectOnSlide(MfGdiIDeviceDriver& driver, int slide, PZEngine::PZ_Object& object, bool flag);

    // Undo and redo of the model's steps; false, doing nothing, when there
    // is no step.
    bool CanUndo() const;
    bool CanRedo() const;
    bool Undo();
    bool Redo();

    // The edits. Each is one undo step restoring the selection; each answers
    // false, recording nothing, when it has nothing to act on. An engine
    // failure throws its CsException with both undo lists as they were.
    // A new slide after the selected one (first without one), its layout
    // taken from the selected slide.
    bool InsertSlide();
    bool DeleteSlide(int slideId);
    // Moves the slides (by id, in their new order) in front of the target
    // slide, or to the end for -1.
    bool ReorderSlides(const std::vector<int>& slideIds, int targetSlideId);
    bool RemoveShape(int slideIndex, int shapeIndex);
    // A picture on the selected slide: rect in slide units, or a box of 40 %
    // of the slide centred on a screen point.
    bool addImage(const std::shared_ptr<const pf::Image>& image, const PzRect& rect);
    bool addImageInPoint(const std::shared_ptr<const pf::Image>& image, const PzPoint& point);
    PzSize getBoxSizeForImage(const pf::Image& image) const;
    // The rectangle (slide units) a new shape of the type gets when drawn
    // into rect (screen points).
    PzRect calcShapeAspectRect(int shapeType, const PzRect& rect) const;
    // A shape of the picker's type on the selected slide, filled with the
    // colour (alpha 0: no fill) unless it is the text box.
    bool addCommonShape(const CommonShapeInfo& info, const PzRect& rect, const CsColour* colour);

    // Runs an engine command as one undo step between the two selections
    // (before, after), then marks the document dirty (unless the caller
    // does it later): how every edit of the presentation is recorded.
    void doCommand(const CommandPtr& command, const ViewedUiState& before, const ViewedUiState& after,
                   bool markDirty = true);
    // The merge-allowed flag of the model's undo manager (the next step may
    // merge into the last one).
    void setMergeAllowed(bool allowed);

private:
    PZEngine::Prezmo_DOM* dom() const;
    PZEngine::PZ_Slide* selectedSlide() const;
    // The top-most visible object under the screen point on the selected
    // slide (the selected shape passed over with skipSelected); -1 for none.
    int hitTest(const PzPoint& point, bool skipSelected) const;
    void selectObject(int index, PZEngine::PZ_Slide& slide, PZEngine::PZ_Object& object);
    void clearShapeSelection();

    std::unique_ptr<ViewedUiState> m_uiState;
    PZEngine::PZ_Object* m_selectedShape;
    int m_selectedShapeIndex;
    int m_shapeSlideIndex;
    PrezmoDocument* m_document;
    PrezmoUndoReceiver* m_container;
    int m_selectedSlideIndex;
    PzRect m_area;
    bool m_dirty;
    std::unique_ptr<PrezmoShapeController> m_shapeController;
    pf::Color m_rememberedFillColor;
    bool m_fillColorChosen;
    State m_state;
    std::unique_ptr<pf::Lock> m_renderLock;
};

} // namespace PZ_App
} // namespace ORX

// The controller's notification names (their values are the names).
extern const char* const ChangeSelectedSlideNotification;
extern const char* const ChangeSelectedShapeNotification;
extern const char* const ChangeShapeContentNotification;
extern const char* const DocumentIsDirtyNotification;
extern const char* const DocumentIsDirtyKey;
