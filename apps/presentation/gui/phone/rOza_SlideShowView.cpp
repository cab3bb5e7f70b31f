/*
 * Creates the phone's show view, hangs its controls panel on the show's background and keeps the
 * panel placed. With no background the view itself holds the panel. Each layout pass works out the
 * panel's frame from the show's full rect and orientation.
 */
#include "apps/presentation/gui/phone/rOza_SlideShowView.h"

#include "apps/presentation/gui/phone/rOza_SlideShowControlsView.h"
#include "apps/presentation/gui/slideshow/SlideShowBackgroundView.h"
#include "apps/presentation/gui/slideshow/SlideShowViewController.h"

pf::Ref<rOza_SlideShowView> rOza_SlideShowView::create(PrezmoViewController* screen)
{
    pf::Ref<rOza_SlideShowView> view = pf::View::create<rOza_SlideShowView>(pg::Rect{});
    view->initWithViewController(screen);
    return view;
}

pf::Ref<SlideShowControlsView> rOza_SlideShowView::createControlsPanel()
{
    pf::Ref<rOza_SlideShowControlsView> panel = rOza_SlideShowControlsView::create();
    SlideShowViewController* show = slideShowController();
    // The show is set first, so the refresh on the next line runs with it in place.
    panel->setSlideShowViewController(show);
    panel->selectedSlideDidChange();
    // On the background, beside the slide rather than over it.
    if (SlideShowBackgroundView* background = show ? show->backgroundView() : nullptr)
        background->addSubview(panel);
    else
        addSubview(panel);
    return panel;
}

void rOza_SlideShowView::layoutSubviews()
{
    // This calls pf::View directly and so passes over any layout in SlideShowView.
    pf::View::layoutSubviews();
    SlideShowControlsView* panel = controlsView();
    SlideShowViewController* show = slideShowController();
    if (!panel || !show)
        return;
    const pg::Rect f = show->fullRect();
    const bool landscape = show->isLandscapeOrientation();
    const pg::Rect p = panel->getFrameForOrientation(landscape);
    // With a full rect of 0, 20, 480 x 300, the landscape panel gets x = 480 - 80 = 400 and y =
    // 320 - 300 = 20.
    const double x = landscape ? f.x + f.w - p.w : f.x + (f.w - p.w) / 2;
    const pg::Rect inParent{x, f.y + f.h - p.h, p.w, p.h};
    pf::View* holder = panel->superview();
    panel->setFrame(holder ? show->convertParentRectToView(inParent, *holder) : inParent);
    panel->setNeedsLayout();
    panel->setNeedsDisplay();
}
