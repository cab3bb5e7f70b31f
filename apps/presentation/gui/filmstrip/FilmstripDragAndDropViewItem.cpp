#include "apps/presentation/gui/filmstrip/FilmstripDragAndDropViewItem.h"

pf::Ref<FilmstripDragAndDropViewItem>
FilmstripDragAndDropViewItem::create(const pf::ImageRef& image, const pg::Rect& sourceFrame, pf::View* parentView,
                                     const pf::Weak<FilmstripDragAndDropViewItemObserver>& observer)
{
    pf::Ref<FilmstripDragAndDropViewItem> item = pf::make<FilmstripDragAndDropViewItem>();
    item->initWithSourceImage(image, sourceFrame, parentView);
    item->m_observer = observer;
    return item;
}

void FilmstripDragAndDropViewItem::animationStarted(const std::string& key)
{
    DragAndDropViewItem::animationStarted(key);
    pf::Ref<FilmstripDragAndDropViewItemObserver> o = m_observer.lock();
    if (o)
        reportItemFlight(*o, key, true);
}

void FilmstripDragAndDropViewItem::animationStopped(const std::string& key, bool finished)
{
    // The base first: an ended outgoing flight takes the icon off the
    // screen.
    pf::Ref<FilmstripDragAndDropViewItem> keep = std::static_pointer_cast<FilmstripDragAndDropViewItem>(
        shared_from_this());
    DragAndDropViewItem::animationStopped(key, finished);
    pf::Ref<FilmstripDragAndDropViewItemObserver> o = m_observer.lock();
    if (o)
        reportItemFlight(*o, key, false);
}
