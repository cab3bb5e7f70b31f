/*
 * Keeps what the presentation editor has selected and how the user is working with it, maps
 * between slide and screen coordinates, and draws slides through the document's model. The model
 * is looked up through the document on each call, so the methods have fallback answers for when
 * there is none. A selection is a shape pointer together with its child index and the slide it was
 * chosen on; the selecting methods end text editing first, then change these fields and post
 * notifications on the main thread. A state that starts as view-only gates shape selection. The
 * three drawing methods share one lock, and the recorded view state lets a slide and shape be
 * selected again later.
 */
#include "apps/presentation/core/PrezmoDocumentController.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "apps/presentation/core/PrezmoDocument.h"
#include "apps/presentation/core/PrezmoShapeController.h"
#include "apps/presentation/core/UndoObserver.h"
#include "apps/presentation/core/ViewedUiState.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/model/Prezmo_DOM.h"
#include "engines/presentation/objects/GeometryCapabilities.h"
#include "engines/presentation/objects/TextCapabilities.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsMath.h"
#include "foundation/geometry/CsRect.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"

const char* const ChangeSelectedSlideNotification = "ChangeSelectedSlideNotification";
const char* const ChangeSelectedShapeNotification = "ChangeSelectedShapeNotification";
const char* const ChangeShapeContentNotification = "ChangeShapeContentNotification";
const char* const DocumentIsDirtyNotification = "DocumentIsDirtyNotification";
const char* const DocumentIsDirtyKey = "DocumentIsDirtyKey";

namespace ORX {
namespace PZ_App {

namespace {

// Views are only touched on the main thread: a notification caused by an
// edit on another thread is delivered there, the edit waiting for it.
void postOnMain(const char* name, const pf::Value& userInfo = pf::Value())
{
    // The name and the user info are captured by value. Off the main thread the caller blocks
    // until the observers have run, so it must not hold a lock they need, such as the render lock,
    // or the two threads wait for each other.
    const std::string text(name);
    if (pf::RunLoop::isMainThread())
        pf::NotificationCenter::defaultCenter().post(text, nullptr, userInfo);
    else
        pf::RunLoop::main().performAndWait(
            [text, userInfo] { pf::NotificationCenter::defaultCenter().post(text, nullptr, userInfo); });
}

} // namespace

// An index of -1 means nothing is selected. The state starts as ViewOnly, so shape selection is
// refused until SetState(Editable) is called.
PrezmoDocumentController::PrezmoDocumentController()
    : m_selectedShape(nullptr), m_selectedShapeIndex(-1), m_shapeSlideIndex(-1), m_document(nullptr),
      m_container(nullptr), m_selectedSlideIndex(-1), m_dirty(false), m_rememberedFillColor(),
      m_fillColorChosen(false), m_state(ViewOnly), m_renderLock(new pf::Lock)
{
}

PrezmoDocumentController::~PrezmoDocumentController()
{
    // The drawing methods dereference this lock without testing it, so drawing on other threads
    // must have ended before the controller is destroyed.
    m_renderLock.reset();
    m_shapeController.reset();
    m_uiState.reset();
}

// The undo observer is attached here, to the model the document holds now. A document given before
// its model exists gets no observer from this call, and a model created later needs another one.
// The observer receives m_container as it is at this moment.
void PrezmoDocumentController::SetDocument(PrezmoDocument* document)
{
    m_document = document;
    if (PZEngine::Prezmo_DOM* model = dom())
        model->GetUndoManager().setObserver(new UndoObserver(m_container));
}

PZEngine::Prezmo_DOM* PrezmoDocumentController::dom() const
{
    // Looked up anew each time because the document deletes and replaces its model when it loads
    // or resets; a pointer kept across that would dangle.
    return m_document ? m_document->GetDom() : nullptr;
}

PZEngine::PZ_Slide* PrezmoDocumentController::selectedSlide() const
{
    PZEngine::Prezmo_DOM* model = dom();
    // The index is checked on each use since the slide count can change after the selection was
    // made. The caller gets a borrowed pointer and must not delete it.
    if (!model || m_selectedSlideIndex < 0 || m_selectedSlideIndex >= model->GetDocSlideCount())
        return nullptr;
    return model->GetPresentation().Slide(uint32_t(m_selectedSlideIndex)).get();
}

void PrezmoDocumentController::SetState(State state)
{
    // Editable is the one way out of ViewOnly. A request such as SlideSelected on a view-only
    // document is ignored without an error, which lets the selection code call this
    // unconditionally.
    if (m_state == ViewOnly && state != Editable)
        return;
    m_state = state;
}

void PrezmoDocumentController::SetDirty(bool dirty)
{
    if (dirty == m_dirty)
        return;
    // Stored before posting, so that an observer asking the controller sees the new value.
    m_dirty = dirty;
    pf::Value::Dictionary info;
    // The value sent tells whether there is a step to undo or redo, which can differ from the flag
    // just set. The key repeats the text of DocumentIsDirtyKey, and the two must stay equal.
    info[u"DocumentIsDirtyKey"] = pf::Value(CanUndo() || CanRedo());
    postOnMain(DocumentIsDirtyNotification, pf::Value(info));
}

bool PrezmoDocumentController::IsShapeSelected() const
{
    // The slide must match as well: a shape chosen on slide 2 does not count as selected while
    // slide 3 is shown.
    return m_selectedShape && m_selectedShapeIndex != -1 && m_shapeSlideIndex != -1 &&
           m_shapeSlideIndex == m_selectedSlideIndex;
}

// Forgets the shape without finishing its text editing, posting a notification or deleting its
// controller; clearShapeSelection does the first and the last of these.
void PrezmoDocumentController::ResetShapeSelection()
{
    m_selectedShape = nullptr;
    m_selectedShapeIndex = -1;
    m_shapeSlideIndex = -1;
}

int PrezmoDocumentController::GetSlidesCount() const
{
    PZEngine::Prezmo_DOM* model = dom();
    return model ? model->GetDocSlideCount() : 0;
}

int PrezmoDocumentController::GetShapesCount() const
{
    PZEngine::PZ_Slide* slide = selectedSlide();
    return slide ? int(slide->NumChildren()) : 0;
}

int PrezmoDocumentController::GetSlideIdBySlideIndex(int index) const
{
    PZEngine::Prezmo_DOM* model = dom();
    if (!model || index < 0 || index >= model->GetDocSlideCount())
        return -1;
    Smart_ptr<PZEngine::PZ_Slide> slide = model->GetPresentation().Slide(uint32_t(index));
    return slide ? int(slide->GetPersistRef()) : -1;
}

bool PrezmoDocumentController::IsSlideHidden(int index) const
{
    PZEngine::Prezmo_DOM* model = dom();
    if (!model || index < 0 || index >= model->GetDocSlideCount())
        return false;
    Smart_ptr<PZEngine::PZ_Slide> slide = model->GetPresentation().Slide(uint32_t(index));
    return slide && slide->IsHidden();
}

int PrezmoDocumentController::GetShownSlideIndex(int index, int step) const
{
    const int count = GetSlidesCount();
    // The slide at index itself is tried first, and just the sign of step matters, with 0 going
    // forward. With slides 1 and 2 of 0 to 3 hidden, starting at 1 gives 3 for step 1 and 0 for
    // step -1. Running off either end gives -1.
    for (; index >= 0 && index < count; index += step < 0 ? -1 : 1)
        if (!IsSlideHidden(index))
            return index;
    return -1;
}

int PrezmoDocumentController::GetSlideIndexBySlideId(int id) const
{
    PZEngine::Prezmo_DOM* model = dom();
    if (!model || id < 0)
        return -1;
    // The model numbers slides from 1: number 3 becomes index 2, and a number of 0 becomes -1, the
    // answer for no slide.
    return int(model->GetPresentation().FindSlideNumberByRefId(uint32_t(id))) - 1;
}

PzSize PrezmoDocumentController::GetSlideSize() const
{
    PzSize size;
    if (PZEngine::Prezmo_DOM* model = dom())
    {
        int width = 0, height = 0;
        model->GetDocNativeSlideSize(width, height);
        size.width = float(width);
        size.height = float(height);
    }
    return size;
}

PzSize PrezmoDocumentController::GetActualSize(const PzSize& size) const
{
    const PzSize slide = GetSlideSize();
    PzSize out;
    // Written as a negation so that a NaN size is refused too, before the division by the height.
    if (!(slide.width > 0 && slide.height > 0))
        return out;
    const float R = slide.width / slide.height;
    const float r = size.width / size.height;
    // The side that limits the fit is taken whole and the other follows from the slide's ratio. A
    // 720 by 540 slide fits a 400 by 600 area as 400 by 300, and a 1000 by 600 area as 800 by 600.
    if (R > r)
    {
        out.width = size.width;
        out.height = size.width / R;
    }
    else
    {
        out.width = size.height * R;
        out.height = size.height;
    }
    return out;
}

pf::Color PrezmoDocumentController::GetDefaultFillColor() const
{
    pf::Color black;
    PZEngine::PZ_Slide* slide = selectedSlide();
    if (!slide)
        return black;
    // A selected slide implies a model, so dom() needs no test here.
    const PptColorSchemeAtom* scheme = dom()->GetPresentation().GetColorScheme(*slide);
    const CsColour* fills = scheme ? scheme->getSchemeColor(4) : nullptr;
    if (!fills)
        return black;
    return pf::Color{fills->red / 255.0, fills->green / 255.0, fills->blue / 255.0, 1.0};
}

uint32_t PrezmoDocumentController::reserveShapeId()
{
    PZEngine::PZ_Slide* slide = selectedSlide();
    return slide ? slide->reserveShapeId() : 0;
}

void PrezmoDocumentController::EmptyCaches()
{
    if (PZEngine::Prezmo_DOM* model = dom())
        model->EmptyCaches();
}

void PrezmoDocumentController::SetRememberedFillColor(const pf::Color& colour)
{
    m_rememberedFillColor = colour;
    // A separate flag, because the colour alone cannot tell a choice from the initial value when
    // the two are equal.
    m_fillColorChosen = true;
}

// Products before divisions, all in 32-bit float, as the views compute.
PzSize PrezmoDocumentController::MapSlideSizeToScreen(const PzSize& size) const
{
    const PzSize slide = GetSlideSize();
    return PzSize{size.width * m_area.width / slide.width, size.height * m_area.height / slide.height};
}

PzSize PrezmoDocumentController::MapScreenSizeToSlide(const PzSize& size) const
{
    const PzSize slide = GetSlideSize();
    return PzSize{slide.width * size.width / m_area.width, slide.height * size.height / m_area.height};
}

PzPoint PrezmoDocumentController::MapScreenToSlide(const PzPoint& point) const
{
    const PzSize slide = GetSlideSize();
    // The area's origin is taken off before scaling. With a slide 720 wide shown 360 wide from x
    // 10, screen x 190 becomes 720 * 180 / 360 = 360; MapSlideToScreen takes 360 back to 190.
    // Without a slide size or area the results may not be finite, which hitTest checks for.
    return PzPoint{slide.width * (point.x - m_area.x) / m_area.width,
                   slide.height * (point.y - m_area.y) / m_area.height};
}

PzPoint PrezmoDocumentController::MapSlideToScreen(const PzPoint& point) const
{
    return MapSlideToScreen(m_area, point);
}

PzPoint PrezmoDocumentController::MapSlideToScreen(const PzRect& rect, const PzPoint& point) const
{
    const PzSize slide = GetSlideSize();
    return PzPoint{point.x * rect.width / slide.width + rect.x, point.y * rect.height / slide.height + rect.y};
}

void PrezmoDocumentController::SetSelectedSlideIndex(int index, bool recordUiState)
{
    // Text still being edited becomes its step while its slide is selected,
    // as a new shape's selection does.
    if (m_shapeController && m_shapeController->IsTextEditing())
        m_shapeController->FinishTextEditing();
    // Cleared before the notification, so that observers already find IsShapeSelected false, while
    // the slide index is still the old one.
    m_selectedShapeIndex = -1;
    if (m_selectedShape)
        postOnMain(ChangeSelectedShapeNotification);
    m_selectedShape = nullptr;
    // -1 selects no slide. Any other index outside the presentation leaves the selected slide as
    // it was, though the state change and the notification below still follow.
    if (index >= -1 && index < GetSlidesCount())
        m_selectedSlideIndex = index;
    // Recorded once the new index is in place, since the view state is built from this controller.
    // UpdateUiState passes false, so applying a state does not record another.
    if (recordUiState)
        SetUiState(ViewedUiState(*this));
    SetState(SlideSelected);
    postOnMain(ChangeSelectedSlideNotification);
}

void PrezmoDocumentController::selectObject(int index, PZEngine::PZ_Slide& slide, PZEngine::PZ_Object& object)
{
    // The same object may have moved to another place among the slide's children, so its indices
    // are refreshed while its controller, and any text editing in it, carries on.
    if (&object == m_selectedShape)
    {
        m_selectedShapeIndex = index;
        m_shapeSlideIndex = m_selectedSlideIndex;
        return;
    }
    // The old shape's editing must end while that shape is still the selected one, hence before
    // the fields change.
    if (m_shapeController)
        m_shapeController->FinishTextEditing();
    m_selectedShape = &object;
    m_selectedShapeIndex = index;
    m_shapeSlideIndex = m_selectedSlideIndex;
    m_shapeController.reset(new PrezmoShapeController(*this, slide, object));
}

void PrezmoDocumentController::clearShapeSelection()
{
    // Text editing is finished here just when the shape belongs to the slide now selected. Nothing
    // is posted: the callers compare the selection before and after, and notify.
    if (m_shapeController && IsShapeSelected())
        m_shapeController->FinishTextEditing();
    m_selectedShape = nullptr;
    m_selectedShapeIndex = -1;
    m_shapeSlideIndex = -1;
    m_shapeController.reset();
}

bool PrezmoDocumentController::SelectObjectByShapeInd(int index, bool alwaysNotify)
{
    if (m_state == ViewOnly)
        return false;
    PZEngine::PZ_Slide* slide = selectedSlide();
    if (!slide)
        return false;
    PZEngine::PZ_Object* const remembered = m_selectedShape;
    PZEngine::PZ_Object* found = nullptr;
    if (index >= 0 && uint32_t(index) < slide->NumChildren())
    {
        PZEngine::PZ_Object* object = slide->GetChild(uint32_t(index));
        // An object that cannot be visible is treated like an index out of range: the selection is
        // cleared and false returned.
        if (object && PZEngine::Visible::queryForCapability(*object))
            found = object;
    }
    if (found)
        selectObject(index, *slide, *found);
    else
        clearShapeSelection();
    // alwaysNotify announces the selection even when it is unchanged. The remembered pointer is
    // compared by address and not dereferenced.
    if (m_selectedShape != remembered || alwaysNotify)
    {
        SetState(ShapeSelectionChanged);
        postOnMain(ChangeSelectedShapeNotification);
    }
    return found != nullptr;
}

int PrezmoDocumentController::hitTest(const PzPoint& point, bool skipSelected) const
{
    PZEngine::PZ_Slide* slide = selectedSlide();
    if (!slide)
        return -1;
    const PzPoint p = MapScreenToSlide(point);
    // Goes from the last child to the first, so the later child wins where shapes overlap. The
    // decrement inside the condition keeps the unsigned counter from wrapping on a slide without
    // children.
    for (uint32_t i = slide->NumChildren(); i-- > 0;)
    {
        PZEngine::PZ_Object* object = slide->GetChild(i);
        if (!object || (skipSelected && object == m_selectedShape))
            continue;
        PZEngine::Visible* visible = PZEngine::Visible::queryForCapability(*object);
        if (!visible)
            continue;
        try
        {
            const CsPoint<int32_t> c = visible->GetCenter();
            const CsPoint<uint32_t> size = visible->GetSize();
            // The point turned back by the shape's rotation about its centre.
            const double a = CsMath::degToRad(-visible->GetRotation());
            // Turning the point back lets the test use the unrotated box. For a 200 by 40 shape
            // centred at (100, 100) and rotated by 90 degrees, the point (100, 150) becomes (150,
            // 100), which lies inside the box from (0, 80) to (200, 120).
            const float dx = p.x - float(c[0]), dy = p.y - float(c[1]);
            const double tx = double(c[0]) + dx * std::cos(a) - dy * std::sin(a);
            const double ty = double(c[1]) + dx * std::sin(a) + dy * std::cos(a);
            // The casts below are undefined for values outside the 32-bit range; 2e9 stays under
            // its limit of 2147483647.
            if (!std::isfinite(tx) || !std::isfinite(ty) || std::fabs(tx) > 2e9 || std::fabs(ty) > 2e9)
                continue;
            const int32_t halfW = int32_t(size[0] / 2), halfH = int32_t(size[1] / 2);
            const CsRect<int32_t> bounds(c[0] - halfW, c[1] - halfH, c[0] + halfW, c[1] + halfH);
            if (bounds.contains(CsPoint<int32_t>(int32_t(tx), int32_t(ty))))
                return int(i);
        }
        catch (const CsException&)
        {
            // An object without a readable place is not under any point.
        }
    }
    return -1;
}

bool PrezmoDocumentController::SelectShapeInPoint(const PzPoint& point)
{
    PZEngine::PZ_Slide* slide = selectedSlide();
    if (!slide || m_state == ViewOnly)
        return false;
    PZEngine::PZ_Object* const remembered = m_selectedShape;
    const int hit = hitTest(point, false);
    if (hit >= 0)
        selectObject(hit, *slide, *slide->GetChild(uint32_t(hit)));
    else
        clearShapeSelection();
    // Repeated touches on one shape alternate the state without a notification: the first gives
    // ShapeSelectionChanged, the second ShapeTouchedAgain, the third ShapeSelectionChanged again.
    // A touch that hits nothing with nothing selected also ends in ShapeSelectionChanged.
    if (m_selectedShape != remembered)
    {
        SetState(ShapeSelectionChanged);
        postOnMain(ChangeSelectedShapeNotification);
    }
    else if (m_selectedShape && m_state == ShapeSelectionChanged)
        SetState(ShapeTouchedAgain);
    else
        SetState(ShapeSelectionChanged);
    return hit >= 0;
}

bool PrezmoDocumentController::CanSelectAndEditShapeInPoint(const PzPoint& point) const
{
    PZEngine::PZ_Slide* slide = selectedSlide();
    if (!slide || m_state == ViewOnly)
        return false;
    // The selected shape is skipped, so this finds a shape lying beneath it; the answer is true if
    // that shape can hold styled text. The selection does not change.
    const int hit = hitTest(point, true);
    if (hit < 0)
        return false;
    const PZEngine::PZ_Object& object = *slide->GetChild(uint32_t(hit));
    return PZEngine::StyledTextable::queryForCapability(object) != nullptr;
}

void PrezmoDocumentController::SetUiState(const ViewedUiState& state)
{
    // The copy is made before the old state is deleted, so passing the stored state itself works.
    m_uiState.reset(new ViewedUiState(state));
}

void PrezmoDocumentController::UpdateUiState()
{
    if (!m_uiState)
        return;
    // The state may be replaced while it is applied.
    const ViewedUiState state(*m_uiState);
    // A forced state selects its slide again even if the index is the same, which ends text
    // editing and notifies the observers.
    if (state.slideIndex() != m_selectedSlideIndex || state.slideForced())
    {
        // A state naming a slide past the end keeps the present slide, and its shape index is then
        // applied to that one.
        if (state.slideIndex() < GetSlidesCount())
            SetSelectedSlideIndex(state.slideIndex(), false);
    }
    if (m_selectedSlideIndex < 0)
        return;
    SelectObjectByShapeInd(state.shapeIndex(), false);
    // Posted even when the same shape stays selected, because its content may have changed while
    // the selection did not.
    postOnMain(ChangeShapeContentNotification);
}

void PrezmoDocumentController::GetDocSlide(int slide, MfGdiIDeviceDriver& driver, bool drawComments)
{
    // Taken before the model is looked up and held until drawing ends, so the three drawing
    // methods run one at a time.
    std::lock_guard<pf::Lock> hold(*m_renderLock);
    PZEngine::Prezmo_DOM* model = dom();
    if (!model)
        return;
    try
    {
        model->GetDocSlide(slide, driver, drawComments);
    }
    catch (...)
    {
        // A failed drawing is not reported to the caller. The renderer is deleted so that the next
        // drawing does not go on with one interrupted midway.
        model->DeleteRenderer();
    }
}

void PrezmoDocumentController::GetDocSlidePart(int slide, MfGdiIDeviceDriver& driver, bool drawComments,
                                               unsigned long object, bool below)
{
    std::lock_guard<pf::Lock> hold(*m_renderLock);
    PZEngine::Prezmo_DOM* model = dom();
    if (!model)
        return;
    try
    {
        // unsigned long can be 64 bits wide, where a plain cast would turn 0x100000005 into 5 and
        // name another object. Larger values are held at 0xFFFFFFFF instead.
        model->GetDocSlidePart(slide, driver, drawComments, uint32_t(std::min<unsigned long>(object, 0xFFFFFFFFu)),
                               below);
    }
    catch (...)
    {
        model->DeleteRenderer();
    }
}

// The object must belong to the document's present model and stay alive until the call returns,
// waiting for the lock included.
void PrezmoDocumentController::GetObjectOnSlide(MfGdiIDeviceDriver& driver, int slide, PZEngine::PZ_Object& object,
                                                bool flag)
{
    std::lock_guard<pf::Lock> hold(*m_renderLock);
    PZEngine::Prezmo_DOM* model = dom();
    if (!model)
        return;
    try
    {
        model->GetObjectOnSlide(driver, slide, object, flag);
    }
    catch (...)
    {
        model->DeleteRenderer();
    }
}

} // namespace PZ_App
} // namespace ORX
