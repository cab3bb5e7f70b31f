#include "apps/shell/screens/NavBarVisibilityController.h"

void NavBarVisibilityController::showNavBarAnimated(bool animated)
{
    if (!parentView || !navBar || !contentView)
        return;
    navBar->setHidden(false);
    const pg::Rect p = parentView->frame();
    const pg::Rect bar = navBar->frame();
    pf::Ref<pf::View> b = navBar, c = contentView;
    auto place = [p, bar, b, c] {
        b->setFrame(pg::Rect{p.x, p.y, bar.w, bar.h});
        c->setFrame(pg::Rect{p.x, p.y + bar.h, p.w, p.h - bar.h});
    };
    if (animated)
        pf::View::animate(kDuration, place);
    else
        place();
}

void NavBarVisibilityController::hideNavBarAnimated(bool animated)
{
    if (!parentView || !navBar || !contentView)
        return;
    const pg::Rect p = parentView->frame();
    const pg::Rect bar = navBar->frame();
    pf::Ref<pf::View> b = navBar, c = contentView;
    auto place = [p, bar, b, c] {
        b->setFrame(pg::Rect{p.x, p.y - bar.h, bar.w, bar.h});
        c->setFrame(p);
    };
    if (!animated)
    {
        place();
        navBar->setHidden(true);
        return;
    }
    pf::View::animate(kDuration, place, [b](bool) { b->setHidden(true); });
}
