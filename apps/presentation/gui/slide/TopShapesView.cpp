/*
 * Keeps at most one ShapeSelection in step with the controller's selected shape. Notifications and
 * layout passes both lead to invalidateSelection, which creates, refreshes or drops it.
 * Transforms, marker resets and hit tests are forwarded while it exists; otherwise they do nothing
 * or return -1.
 */
#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/gui/slide/ShapeSelection.h"
#include "apps/presentation/gui/slide/SlideView.h"
#include "platform/runtime/PfNotificationCenter.h"

using ORX::PZ_App::PrezmoDocumentController;

TopShapesView::~TopShapesView()
{
    pf::NotificationCenter::defaultCenter().removeObserver(&m_observer);
    m_selection.reset();
}

void TopShapesView::doInit()
{
    m_controller = nullptr;
    m_selection.reset();
    setBackgroundColor(pf::Color::clear());
    setUserInteractionEnabled(false);
    // shared_from_this needs an existing shared owner, so doInit cannot run from the constructor.
    // Capturing the weak reference keeps the callback from extending the view's life.
    pf::Weak<TopShapesView> weak = std::static_pointer_cast<TopShapesView>(shared_from_this());
    auto changed = [weak](const pf::Notification&) {
        if (pf::Ref<TopShapesView> self = weak.lock())
        {
            self->invalidateSelection();
            self->setNeedsDisplay();
        }
    };
    pf::NotificationCenter& nc = pf::NotificationCenter::defaultCenter();
    nc.addObserver(ChangeSelectedShapeNotification, nullptr, changed, &m_observer);
    nc.addObserver(ChangeShapeContentNotification, nullptr, changed, &m_observer);
}

// A non-null controller builds no selection here; that waits for the next notification or layout
// pass.
void TopShapesView::setController(PrezmoDocumentController* c)
{
    m_controller = c;
    if (m_selection)
        m_selection->setController(c);
    if (!c)
        m_selection.reset();
}

void TopShapesView::invalidateSelection()
{
    if (!m_controller || !m_controller->IsShapeSelected())
    {
        m_selection.reset();
        return;
    }
    // An existing selection is reused when another shape is selected; only its contents are
    // refreshed.
    if (!m_selection)
    {
        m_selection = pf::make<ShapeSelection>();
        m_selection->initWithView(this);
        m_selection->setController(m_controller);
    }
    m_selection->invalidate();
}

void TopShapesView::layoutSubviews()
{
    pf::View::layoutSubviews();
    invalidateSelection();
}

void TopShapesView::applySelectionTransform(const pg::Affine& t)
{
    if (m_selection)
        m_selection->setTransform(t);
}

void TopShapesView::resetMarkers()
{
    if (m_selection)
        m_selection->resetMarkers();
}

void TopShapesView::showSelection(bool show, bool animated)
{
    if (m_selection)
        m_selection->showSelection(show, animated);
}

// Markers count from 0, so -1 means no hit, with or without a selection.
int TopShapesView::markerAtPoint(pg::Point p) const
{
    return m_selection ? m_selection->markerAtPoint(p) : -1;
}

int TopShapesView::selectMarkerAtPoint(pg::Point p)
{
    return m_selection ? m_selection->selectMarkerAtPoint(p) : -1;
}
