#pragma once
// The phone's filmstrip and its scroll view: the same strip with items
// whose delete button is phone-sized and masks the thumbnail under it.
#include "apps/presentation/gui/filmstrip/FilmstripScrollView.h"
#include "apps/presentation/gui/filmstrip/FilmstripView.h"

class rOza_FilmstripView : public FilmstripView
{
public:
    const char* className() const override { return "rOza_FilmstripView"; }

protected:
    pf::Ref<FilmstripScrollView> createFilmstripScrollView() override;
};

class rOza_FilmstripScrollView : public FilmstripScrollView
{
public:
    const char* className() const override { return "rOza_FilmstripScrollView"; }

protected:
    pf::Ref<FilmstripItemView> createFilmstripItemViewWithFrame(const pg::Rect& frame, int index,
                                                               const pf::Weak<FilmstripProtocol>& delegate) override;
};
