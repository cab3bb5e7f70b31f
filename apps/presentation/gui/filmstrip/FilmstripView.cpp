/*
 * Holds the scrolling strip and the toolbar, and divides its bounds between them. Most calls are
 * passed straight to the strip, which keeps the read-only mode and the background alpha; this view
 * stores neither. When the strip is missing, setters do nothing and getters return null, 0 or
 * false. initWithFrame has to run before the first layout, because layoutSubviews uses the toolbar
 * without a check.
 */
#include "apps/presentation/gui/filmstrip/FilmstripView.h"

#include "apps/presentation/gui/filmstrip/FilmstripProtocol.h"
#include "apps/presentation/gui/filmstrip/FilmstripScrollView.h"
#include "apps/presentation/gui/filmstrip/FilmstripToolbar.h"

FilmstripView::~FilmstripView()
{
    // Either child may still be referenced from elsewhere, so both are taken out of this view
    // before it goes. They are null if initWithFrame never ran.
    if (m_filmstripScrollView)
        m_filmstripScrollView->removeFromSuperview();
    if (m_toolbar)
        m_toolbar->removeFromSuperview();
}

void FilmstripView::initWithFrame(const pg::Rect& frame, const pf::Weak<FilmstripProtocol>& delegate)
{
    setFrame(frame);
    m_filmstripDelegate = delegate;
    m_filmstripHidden = false;
    setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    setAutoresizesSubviews(true);
    m_filmstripScrollView = createFilmstripScrollView();
    if (m_filmstripScrollView)
    {
        // The delegate goes in before doInit, which counts on it. Both children start with empty
        // frames and get their real ones in layoutSubviews.
        m_filmstripScrollView->setFilmstripDelegate(delegate);
        m_filmstripScrollView->doInit();
    }
    m_toolbar = pf::make<FilmstripToolbar>();
    m_toolbar->initWithFrame(pg::Rect{});
    if (m_filmstripScrollView)
        addSubview(m_filmstripScrollView);
    addSubview(m_toolbar);
}

// A subclass can supply its own strip here; a null result is accepted, and the view then shows no
// strip and hides the toolbar.
pf::Ref<FilmstripScrollView> FilmstripView::createFilmstripScrollView()
{
    pf::Ref<FilmstripScrollView> strip = pf::make<FilmstripScrollView>();
    strip->initWithFrame(pg::Rect{});
    return strip;
}

pf::Ref<FilmstripProtocol> FilmstripView::filmstripDelegate() const
{
    // The answer comes from the strip's copy, so it is null without a strip even if a delegate was
    // set here.
    return m_filmstripScrollView ? m_filmstripScrollView->filmstripDelegate() : nullptr;
}

void FilmstripView::setFilmstripDelegate(const pf::Weak<FilmstripProtocol>& delegate)
{
    m_filmstripDelegate = delegate;
    if (m_filmstripScrollView)
        m_filmstripScrollView->setFilmstripDelegate(delegate);
}

float FilmstripView::backgroundAlpha() const
{
    return m_filmstripScrollView ? m_filmstripScrollView->backgroundAlpha() : 0;
}

void FilmstripView::setBackgroundAlpha(float alpha)
{
    if (m_filmstripScrollView)
        m_filmstripScrollView->setBackgroundAlpha(alpha);
}

void FilmstripView::cancelDragging()
{
    if (m_filmstripScrollView)
        m_filmstripScrollView->cancelDragging();
}

void FilmstripView::updateFilmstrip(bool needsLayout)
{
    if (m_filmstripScrollView)
        m_filmstripScrollView->updateFilmstrip(needsLayout);
}

void FilmstripView::reloadDocument()
{
    if (m_filmstripScrollView)
        m_filmstripScrollView->reloadDocument();
}

void FilmstripView::deviceOrientationChanged()
{
    if (m_filmstripScrollView)
        m_filmstripScrollView->deviceOrientationChanged();
}

void FilmstripView::scrollToItem(int index, bool animated)
{
    if (m_filmstripScrollView)
        m_filmstripScrollView->scrollToItem(index, animated);
}

void FilmstripView::setItemHasChanged(int index)
{
    if (!m_filmstripScrollView)
        return;
    m_filmstripScrollView->setItemHasChanged(index);
    // Marking the item is followed by a layout request to the strip itself; this view's own
    // division stays as it is.
    m_filmstripScrollView->setNeedsLayout();
}

void FilmstripView::setReadOnlyMode(bool readOnly)
{
    if (m_filmstripScrollView)
        m_filmstripScrollView->setReadOnlyMode(readOnly);
    // The mode decides whether the toolbar takes up room, so the bounds have to be divided again.
    setNeedsLayout();
}

bool FilmstripView::readOnlyMode() const
{
    return m_filmstripScrollView && m_filmstripScrollView->readOnlyMode();
}

float FilmstripView::calcFilmstripViewSize() const
{
    return m_filmstripScrollView ? m_filmstripScrollView->filmstripScrollSize() : 0;
}

void FilmstripView::layoutSubviews()
{
    pf::View::layoutSubviews();
    const pg::Rect b = bounds();
    // Without a toolbar the strip keeps the full bounds.
    pg::Rect strip = b;
    if (!m_filmstripScrollView || m_filmstripScrollView->readOnlyMode())
        m_toolbar->setHidden(true);
    else
    {
        // Taller than wide puts the toolbar at the bottom, otherwise, square included, at the
        // right. With bounds of 100 by 700 and a toolbar size of, say, 50, the strip gets 100 by
        // 650 and the toolbar starts at y = 650.
        if (b.w < b.h)
        {
            m_toolbar->setFrame(pg::Rect{b.x, b.h - FilmstripVerToolbarSize, b.w, FilmstripVerToolbarSize});
            strip = pg::Rect{b.x, b.y, b.w, b.h - FilmstripVerToolbarSize};
        }
        else
        {
            m_toolbar->setFrame(pg::Rect{b.w - FilmstripHorToolbarSize, b.y, FilmstripHorToolbarSize, b.h});
            strip = pg::Rect{b.x, b.y, b.w - FilmstripHorToolbarSize, b.h};
        }
        m_toolbar->setHidden(false);
        m_toolbar->setNeedsDisplay();
        m_toolbar->setNeedsLayout();
    }
    if (!m_filmstripScrollView)
        return;
    const pg::Rect now = static_cast<const pf::View&>(*m_filmstripScrollView).frame();
    // An unchanged frame ends the layout here. Otherwise each pass would scroll back to the
    // selected slide and undo the user's own scrolling.
    if (now.x == strip.x && now.y == strip.y && now.w == strip.w && now.h == strip.h)
        return;
    m_filmstripScrollView->setFrame(strip);
    // Comes after setFrame, so that the scrolling works with the strip's new size; it is not
    // animated, and is left out when the delegate is gone.
    if (pf::Ref<FilmstripProtocol> d = filmstripDelegate())
        m_filmstripScrollView->scrollToItem(d->selectedSlideIndex(), false);
}
