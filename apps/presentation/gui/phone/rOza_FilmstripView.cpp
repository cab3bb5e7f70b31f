/*
 * Overrides two factory methods so that the shared strip code builds the phone's classes: the
 * filmstrip view creates the phone scroll view, and that scroll view creates the phone items.
 */
#include "apps/presentation/gui/phone/rOza_FilmstripView.h"

#include "apps/presentation/gui/phone/rOza_FilmstripItemView.h"

pf::Ref<FilmstripScrollView> rOza_FilmstripView::createFilmstripScrollView()
{
    pf::Ref<rOza_FilmstripScrollView> strip = pf::make<rOza_FilmstripScrollView>();
    strip->initWithFrame(pg::Rect{});
    return strip;
}

pf::Ref<FilmstripItemView> rOza_FilmstripScrollView::createFilmstripItemViewWithFrame(
    const pg::Rect& frame, int index, const pf::Weak<FilmstripProtocol>& delegate)
{
    pf::Ref<rOza_FilmstripItemView> item = pf::make<rOza_FilmstripItemView>();
    item->initWithFrame(frame, index, delegate);
    return item;
}
