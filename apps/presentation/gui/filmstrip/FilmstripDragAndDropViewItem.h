#pragma once
// The first icon of a filmstrip drag: the kit's flying icon that also tells
// the filmstrip when its incoming and outgoing flights begin and end.
#include "apps/kit/dragdrop/DragAndDropViewItem.h"

#include <string>

// Told of an icon's flights (the filmstrip's scroll view).
class FilmstripDragAndDropViewItemObserver
{
public:
    virtual ~FilmstripDragAndDropViewItemObserver() = default;
    virtual void incomingBegan() {}
    virtual void incomingEnded() {}
    virtual void outgoingBegan() {}
    virtual void outgoingEnded() {}
};

// Tells an observer of an icon's flights (one with incomingBegan,
// incomingEnded, outgoingBegan and outgoingEnded) which flight under key
// began or ended.
template <class Observer> void reportItemFlight(Observer& observer, const std::string& key, bool began)
{
    if (key == DragAndDropViewItem::kIncomingKey)
        began ? observer.incomingBegan() : observer.incomingEnded();
    else if (key == DragAndDropViewItem::kOutgoingKey)
        began ? observer.outgoingBegan() : observer.outgoingEnded();
}

class FilmstripDragAndDropViewItem : public DragAndDropViewItem
{
public:
    // sourceFrame in window coordinates; the observer is not retained.
    static pf::Ref<FilmstripDragAndDropViewItem> create(const pf::ImageRef& image, const pg::Rect& sourceFrame,
                                                        pf::View* parentView,
                                                        const pf::Weak<FilmstripDragAndDropViewItemObserver>& observer);
    const char* className() const override { return "FilmstripDragAndDropViewItem"; }
    void animationStarted(const std::string& key) override;
    void animationStopped(const std::string& key, bool finished) override;

private:
    pf::Weak<FilmstripDragAndDropViewItemObserver> m_observer;
};
