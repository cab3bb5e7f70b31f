#pragma once
// Slides a navigation bar in above a content view and out of it again, all
// frames taken from the parent view's frame and the bar's own size.
#include "platform/ui/PfView.h"

class NavBarVisibilityController : public pf::Object
{
public:
    static constexpr double kDuration = 0.3;
    pf::Ref<pf::View> parentView, navBar, contentView;

    // Hides the bar at once (as when the screen is first set up).
    void awakeFromNib() { hideNavBarAnimated(false); }
    // The bar at the parent's origin, the content below it.
    void showNavBarAnimated(bool animated);
    // The bar just above the parent, the content over all of it; the bar is
    // hidden at the end.
    void hideNavBarAnimated(bool animated);
};
