// The point view's filmstrip: made once a document is open, placed beside
// the slide (a column on the left in landscape, a band at the bottom in
// portrait), rebuilt for a new orientation, and told when the selected
// slide's content changed so that its thumbnail follows.
#include "apps/presentation/gui/point/PointView.h"

#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/gui/filmstrip/FilmstripItemDataCache.h"
#include "apps/presentation/gui/filmstrip/FilmstripScrollView.h"
#include "apps/presentation/gui/filmstrip/FilmstripView.h"
#include "apps/presentation/gui/screen/PrezmoViewController.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/runtime/PfTimer.h"

pf::Ref<FilmstripView> PointView::createFilmstripViewWithDelegate(const pf::Weak<FilmstripProtocol>& delegate)
{
    pf::Ref<FilmstripView> view = pf::make<FilmstripView>();
    view->initWithFrame(pg::Rect{}, delegate);
    return view;
}

void PointView::createFilmstrip()
{
    if (m_filmstripView || !m_viewControllerOutlet || !m_viewControllerOutlet->screenHasFilmstrip())
        return;
    pf::Ref<PrezmoViewController> screen =
        std::static_pointer_cast<PrezmoViewController>(m_viewControllerOutlet->shared_from_this());
    m_filmstripView = createFilmstripViewWithDelegate(pf::Weak<FilmstripProtocol>(screen));
    if (!m_filmstripView)
        return;
    m_filmstripView->setAutoresizingMask(pf::AutoresizingNone);
    addSubview(m_filmstripView);
    m_filmstripView->setReadOnlyMode(!m_viewControllerOutlet->fileCanBeEdited());
    // Edits of the selected slide's shapes (a gesture's end, a formatting,
    // the end of text editing) make its thumbnail again.
    pf::Weak<PointView> weak = std::static_pointer_cast<PointView>(shared_from_this());
    auto changed = [weak](const pf::Notification&) {
        auto onMain = [weak] {
            if (pf::Ref<PointView> self = weak.lock())
                self->contentShapeDidChange();
        };
        if (pf::Thread::isMainThread())
            onMain();
        else
            pf::RunLoop::main().perform(onMain);
    };
    pf::NotificationCenter& nc = pf::NotificationCenter::defaultCenter();
    nc.addObserver("ChangeShapeContentNotification", nullptr, changed, this);
    nc.addObserver("TextEditModeChangedNotification", nullptr, changed, this);
    // The slide's room is what the strip leaves, before the slide area is
    // first computed.
    showFilmstripAnimated(false);
    if (m_slideScrollView)
        m_slideScrollView->setFrame(calcScrollViewRect(frame()));
    setNeedsLayout();
}

double PointView::filmstripSize() const
{
    return m_filmstripView ? m_filmstripView->calcFilmstripViewSize() : 0;
}

void PointView::showFilmstripAnimated(bool animated)
{
    if (!m_filmstripView)
        return;
    if (m_filmstripHideTimer)
        m_filmstripHideTimer->invalidate();
    m_filmstripHideTimer.reset();
    if (animated)
    {
        pf::View::beginAnimations("", nullptr);
        pf::View::setAnimationDuration(0.3);
        pf::View::setAnimationCurve(pf::View::AnimationCurve::EaseOut);
    }
    m_filmstripView->setFrame(calcFilmstripRect());
    if (animated)
        pf::View::commitAnimations();
    m_filmstripView->setHidden(false);
    m_filmstripView->setFilmstripHidden(false);
}

void PointView::filmstripScrollToSelection(bool animated)
{
    if (m_filmstripView && m_controller)
        m_filmstripView->scrollToItem(m_controller->GetSelectedSlideIndex(), animated);
}

void PointView::contentShapeDidChange()
{
    if (m_filmstripView && m_controller && m_controller->GetSelectedSlideIndex() >= 0)
        m_filmstripView->setItemHasChanged(m_controller->GetSelectedSlideIndex());
}

void PointView::filmstripReloadDocument()
{
    if (!m_filmstripView)
        return;
    // Slide ids belong to one document: another one's thumbnails go.
    if (FilmstripScrollView* strip = m_filmstripView->filmstripScrollView())
        if (FilmstripItemDataCache* cache = strip->itemDataCache())
            cache->clearCache();
    m_filmstripView->reloadDocument();
    m_filmstripView->setNeedsLayout();
}

void PointView::filmstripOrientationChanged()
{
    if (!m_filmstripView)
        return;
    // Every rectangle anew for the new direction, the visible items made
    // again.
    m_filmstripView->deviceOrientationChanged();
    if (!m_filmstripHidden)
        showFilmstripAnimated(false);
    m_filmstripView->setNeedsLayout();
    filmstripScrollToSelection(false);
}
