// The selected shape's menu: in state 5 (a second short tap on the shape)
// the shared edit menu points at the shape and offers its delete item; the
// item asks for confirmation and the screen then queues the deletion. The
// menu is placed only while the work lock can be taken without waiting,
// retried after 0.3 s otherwise.
#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/core/PrezmoShapeController.h"
#include "apps/presentation/core/PrezmoViewerRes.h"
#include "apps/presentation/gui/screen/PrezmoViewController.h"
#include "apps/presentation/gui/slide/ShapeSelection.h"
#include "apps/presentation/gui/slide/SlideView.h"
#include "platform/controls/PfAlertView.h"
#include "platform/controls/PfMenuController.h"
#include "platform/controls/PfScrollView.h"
#include "platform/foundation/Utf.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfGeometry.h"

#include <cmath>

using ORX::PZ_App::PrezmoDocumentController;
using ORX::PZ_App::PrezmoShapeController;
using ORX::PZ_App::PzPoint;
using ORX::PZ_App::PzSize;

namespace {

// Edges that only touch do not count: {0,0,10,10} and {10,0,5,5} do not meet, because 10 < 10
// fails. A rectangle of zero size meets another only when it lies strictly inside it, so
// showClipboardUI tests a bare point separately.
bool rectsMeet(const pg::Rect& a, const pg::Rect& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Hears the confirmation's answer for the shape it was asked for.
class ShapeDeletionAlertDelegate : public pf::AlertViewDelegate
{
public:
    // The view owns this delegate through m_deleteShapeAlertDelegate, so the reference back is
    // weak; a strong one would form a cycle. The indices are those of the moment the question was
    // asked, not of the answer.
    ShapeDeletionAlertDelegate(pf::Weak<SlideView> view, int slide, int shape)
        : m_view(std::move(view)), m_slide(slide), m_shape(shape)
    {
    }
    // Index 1 is taken as OK and every other index as a refusal, which ties this test to the order
    // of the button titles in confirmShapeDeletion.
    void alertViewClickedButtonAtIndex(pf::AlertView&, int index) override
    {
        if (pf::Ref<SlideView> view = m_view.lock())
            view->shapeDeletionConfirmed(index == 1, m_slide, m_shape);
    }
    bool responds(const char* selector) const override
    {
        return std::string(selector) == "alertView:clickedButtonAtIndex:";
    }

private:
    pf::Weak<SlideView> m_view;
    int m_slide, m_shape;
};


} // namespace

// The rectangle is turned about the origin, boxed there and moved back, so the centre stays put
// while the size changes. With r = {10,20,40,20} and a quarter turn, the centred box becomes
// {-10,-20,20,40} and the result {20,10,20,40}, up to rounding; both are centred at (30,30).
pg::Rect SlideView::getBoundingForRect(const pg::Rect& r, double theta)
{
    const double c = std::cos(theta), s = std::sin(theta);
    const pg::Rect box = pf::applyToRect(pg::Affine{c, s, -s, c, 0, 0}, pg::Rect{-r.w / 2, -r.h / 2, r.w, r.h});
    return pg::Rect{box.x + r.x + r.w / 2, box.y + r.y + r.h / 2, box.w, box.h};
}

bool SlideView::canPerformAction(const std::string& action, pf::Object*) const
{
    // Text editing's own menu is the edit view's.
    return action == "delete" && m_controller && m_controller->GetState() == PrezmoDocumentController::ShapeMenuShown;
}

// The state is tested again here, so a delete that arrives after the controller has left the menu
// state is refused. True means the action was taken on; the shape still exists until the question
// is answered.
bool SlideView::performAction(const std::string& action, pf::Object* sender)
{
    if (!canPerformAction(action, sender))
        return false;
    deleteShape();
    return true;
}

void SlideView::showClipboardUIIfNeeded()
{
    // While text is edited the menu is the edit view's.
    if (textEditing())
    {
        m_editView->showClipboardUIIfNeeded();
        return;
    }
    if (!m_controller || m_controller->GetState() != PrezmoDocumentController::ShapeMenuShown)
        return;
    becomeFirstResponder();
    showClipboardUI();
}

void SlideView::hideClipboardUI()
{
    pf::MenuController::shared().setMenuVisible(false, false);
}

// Does not require the menu state itself, since a retry may run after the state has changed; the
// target is then worked out differently below. While a retry is pending further calls return at
// once, so there is at most one timer.
void SlideView::showClipboardUI()
{
    if (m_showClipboardUITimer || !m_controller)
        return;
    pf::RecursiveLock* lock = m_viewController ? &m_viewController->workThreadLock() : nullptr;
    if (lock && !lock->tryLock())
    {
        pf::Weak<SlideView> weak = std::static_pointer_cast<SlideView>(shared_from_this());
        m_showClipboardUITimer = pf::Timer::scheduled(kShowClipboardUIRetry, false, [weak](pf::Timer&) {
            if (pf::Ref<SlideView> self = weak.lock())
            {
                // Cleared before the call, otherwise the check at the top would see a pending
                // retry and return without placing the menu.
                self->m_showClipboardUITimer.reset();
                self->showClipboardUI();
            }
        });
        return;
    }
    // Releases the lock on each way out from here on, including the early return without a shape.
    // With no screen the pointer is null and nothing is unlocked.
    struct Unlock
    {
        pf::RecursiveLock* lock;
        ~Unlock()
        {
            if (lock)
                lock->unlock();
        }
    } unlock{lock};
    PrezmoShapeController* shape = m_controller->IsShapeSelected() ? m_controller->GetSelectedShapeController() : nullptr;
    if (!shape)
        return;
    // The visible part of the scroll view, in this view.
    pg::Rect visible = bounds();
    if (m_mainScrollView)
        visible = m_mainScrollView->convertRectToView(m_mainScrollView->bounds(), this);
    const PzPoint c = shape->GetCenter();
    const PzSize s = shape->GetSize();
    const double theta = shape->GetRotation();
    pg::Rect target;
    if (m_controller->GetState() == PrezmoDocumentController::ShapeMenuShown)
    {
        // The unturned box's top left corner, in slide units before mapping; the rotation, in
        // radians, is applied afterwards on screen.
        const PzPoint origin = m_controller->MapSlideToScreen(PzPoint{c.x - s.width / 2, c.y - s.height / 2});
        const PzSize size = m_controller->MapSlideSizeToScreen(s);
        target = getBoundingForRect(pg::Rect{origin.x, origin.y, size.width, size.height}, theta);
        if (!rectsMeet(target, visible) && m_topShapesView && m_topShapesView->selection())
            target = getBoundingForRect(m_topShapesView->selection()->getBoundingRectForSelectionPins(), theta);
    }
    else
    {
        // The middle of the shape's top edge, turned with the shape.
        const PzPoint top = m_controller->MapSlideToScreen(
            PzPoint{float(c.x + (s.height / 2) * std::sin(theta)), float(c.y - (s.height / 2) * std::cos(theta))});
        // A target without size, the point itself. For a centre of (100,100) and a height of 40 it
        // comes from (100,80) unturned and from (120,100) after a quarter turn, before mapping to
        // the screen.
        target = pg::Rect{top.x, top.y, 0, 0};
    }
    pf::MenuController& menu = pf::MenuController::shared();
    // The second test also admits a point lying exactly on the border of the visible part, which
    // rectsMeet rejects.
    if (rectsMeet(target, visible) || (target.w == 0 && target.h == 0 && target.x >= visible.x &&
                                       target.x <= visible.x + visible.w && target.y >= visible.y &&
                                       target.y <= visible.y + visible.h))
    {
        menu.setTargetRectInView(target, std::static_pointer_cast<pf::View>(shared_from_this()));
        menu.setMenuVisible(true, true);
    }
    else
        hideClipboardUI();
}

// A repeated call restarts the delay instead of adding a second timer, so one question follows the
// last call.
void SlideView::deleteShape()
{
    if (m_deleteTimer)
        m_deleteTimer->invalidate();
    pf::Weak<SlideView> weak = std::static_pointer_cast<SlideView>(shared_from_this());
    m_deleteTimer = pf::Timer::scheduled(kDeleteDelay, false, [weak](pf::Timer&) {
        if (pf::Ref<SlideView> self = weak.lock())
        {
            self->m_deleteTimer.reset();
            self->confirmShapeDeletion();
        }
    });
}

void SlideView::confirmShapeDeletion()
{
    if (!m_controller || !m_controller->IsShapeSelected() || m_deleteShapeAlert)
        return;
    const int slide = m_controller->GetSelectedSlideIndex();
    const int shape = m_controller->GetSelectedShapeIndex();
    // The alert is given only a weak reference, so this member is what keeps the delegate alive
    // until the answer.
    m_deleteShapeAlertDelegate = std::make_shared<ShapeDeletionAlertDelegate>(
        std::static_pointer_cast<SlideView>(shared_from_this()), slide, shape);
    const std::u16string message = PrezmoLocalizedString(u"Are you sure you want to remove the shape?");
    auto alert = pf::make<ZVAlertView>(std::u16string(), message,
                                       pf::Weak<pf::AlertViewDelegate>(m_deleteShapeAlertDelegate),
                                       PrezmoLocalizedString(u"Cancel"),
                                       std::vector<std::u16string>{PrezmoLocalizedString(u"OK")});
    // While this is set confirmShapeDeletion asks no second question; shapeDeletionConfirmed
    // clears it.
    m_deleteShapeAlert = alert;
    PrezmoViewController::tellEdit("alert \"\" \"" + zvplatform::utf::Utf16ToUtf8(message) + "\"");
    alert->show();
}

void SlideView::shapeDeletionConfirmed(bool ok, int slideIndex, int shapeIndex)
{
    // Cleared before any of the returns below, so that a refused or outdated answer still lets the
    // next question be asked.
    m_deleteShapeAlert.reset();
    // Released after this call returns: the alert is still calling it.
    pf::RunLoop::main().perform([keep = std::move(m_deleteShapeAlertDelegate)] {});
    if (!ok || !m_controller || !m_viewController)
        return;
    // The selection may have moved while the question was up: then nothing
    // is deleted.
    if (!m_controller->IsShapeSelected() || m_controller->GetSelectedSlideIndex() != slideIndex ||
        m_controller->GetSelectedShapeIndex() != shapeIndex)
        return;
    m_viewController->deleteSelectedShape(slideIndex, shapeIndex);
}
