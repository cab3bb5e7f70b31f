#pragma once
// The phone's slide of a show: its panel lies on the show's background
// at the bottom (portrait) or the right (landscape) and stays while the
// laser pointer shows.
#include "apps/presentation/gui/slideshow/SlideShowView.h"

class rOza_SlideShowView : public SlideShowView
{
public:
    const char* className() const override { return "rOza_SlideShowView"; }
    static pf::Ref<rOza_SlideShowView> create(PrezmoViewController* screen);
    pf::Ref<SlideShowControlsView> createControlsPanel() override;
    bool hidesControlsPanelOnTouch() const override { return false; }
    void layoutSubviews() override;
};
