#pragma once
// The phone's panel of a show on an external screen: a 320 x 140 strip at
// the bottom in portrait (title, counter and hint), an 80 x 300 column at
// the right in landscape (the counter alone between the buttons).
#include "apps/presentation/gui/slideshow/SlideShowControlsView.h"

class rOza_SlideShowControlsView : public SlideShowControlsView
{
public:
    static constexpr float kLandscapeWidth = 80;
    static constexpr float kLandscapeHeight = 300;

    const char* className() const override { return "rOza_SlideShowControlsView"; }
    static pf::Ref<rOza_SlideShowControlsView> create();
    pg::Rect getFrameForOrientation(bool landscape) const override;
    void layoutSubviews() override;
    bool drawsTitleAndHint() const override;
    // The panel's own picture for the orientation, stretched over it; the
    // picture carries its edge, so no outline is stroked.
    void drawPanelBackground(pg::Context& c, const pg::Rect& b) override;
    bool strokesPanelOutline() const override { return false; }
    // The phone's counter is in the plain system font.
    pf::Font counterFont() const override;

private:
    bool landscape() const;
    pf::ImageRef m_portraitBackground;
    pf::ImageRef m_landscapeBackground;
};
