#pragma once
// The phone's slide show: the status bar's strip stays free at the top,
// and the slide leaves room for the panel of an external show (80 points
// of width in landscape, 140 of height in portrait).
#include "apps/presentation/gui/slideshow/SlideShowViewController.h"

class rOza_SlideShowViewController : public SlideShowViewController
{
public:
    const char* className() const override { return "rOza_SlideShowViewController"; }
    pf::Ref<SlideShowView> createMainSlideShowView() override;
    pg::Rect fullRect() const override;
    pg::Rect calcViewRect(const pg::Rect& r) const override;
    // The slide opens where the running show lays it out: below the strip
    // of the status bar that a show on an external screen brings back.
    pg::Rect openingRect(const pg::Rect& f) const override;
    void willRotateToInterfaceOrientationDuration(pf::InterfaceOrientation o, double seconds) override;
    void didRotateFromInterfaceOrientation(pf::InterfaceOrientation from) override;
    // A show on an external screen brings the device's status bar back
    // (black, opaque) for as long as it runs; stopping hides it again.
    void startSlideShowOnScreen(uint32_t index) override;
    void stopSlideShow() override;
    // The filmstrip goes with the background and the panel, a little after.
    void stopSlideShowAnimation() override;

private:
    // Whether the show being started brings the status bar back.
    bool m_statusBarComes = false;
};
