#pragma once
// The panel the device shows while the slide runs on an external screen:
// previous, next, filmstrip and close buttons, the title "Video Out", the
// slide counter and the laser pointer's hint.
#include "platform/ui/PfFont.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfView.h"

namespace pf {
class Button;
}

class SlideShowViewController;

class SlideShowControlsView : public pf::View
{
public:
    static constexpr float ControlsPanelWidth = 320;
    static constexpr float ControlsPanelHeight = 140;
    static constexpr float FilmstripButtonLeft = 25;
    static constexpr float FilmstripButtonTop = 25;
    static constexpr float CloseButtonRight = 25;
    static constexpr float CloseButtonTop = 25;
    static constexpr float PrevButtonLeft = 90;
    static constexpr float NextButtonRight = 90;
    static constexpr float CornerRadius = 0;
    static constexpr float TitleTextTop = 20;
    static constexpr float TitleTextHeight = 30;
    static constexpr float TitleFontSize = 18;
    static constexpr float SlideNumFontSize = 15;
    static constexpr float LaserLabelFontSize = 13;
    static constexpr float LaserLabelBottom = 25;
    static constexpr float LaserImageMinLeft = 10;

    ~SlideShowControlsView() override;
    const char* className() const override { return "SlideShowControlsView"; }
    // Only the frame's origin is used: the panel has its own size.
    static pf::Ref<SlideShowControlsView> initWithFrame(const pg::Rect& frame);
    void layoutSubviews() override;
    void drawRect(const pg::Rect& r) override;
    void selectedSlideDidChange();
    // False in the previous button's frame grown by half its size on each
    // side: a tap there does not also advance the slide.
    bool isTapAllowed(pg::Point p) const;
    // The point moved onto a half point of the window.
    pg::Point intPoint(pg::Point p) const;
    virtual pg::Rect getFrameForOrientation(bool landscape) const;
    // Whether the panel draws the title and the laser pointer's hint.
    virtual bool drawsTitleAndHint() const { return true; }
    // Fills the panel's bounds b under the title, counter and hint (the
    // context clipped to the panel); a grey gradient here.
    virtual void drawPanelBackground(pg::Context& c, const pg::Rect& b);
    // The font of the slide counter "N of M".
    virtual pf::Font counterFont() const;
    // Whether a thin dark outline goes round the panel over everything.
    virtual bool strokesPanelOutline() const { return true; }
    void prevButtonPressed();
    void nextButtonPressed();
    void filmButtonPressed();
    void closeButtonPressed();

    SlideShowViewController* slideShowViewController() const { return m_slideShowViewController; }
    void setSlideShowViewController(SlideShowViewController* c) { m_slideShowViewController = c; }
    pf::Button* prevButton() const { return m_prevButton.get(); }
    pf::Button* nextButton() const { return m_nextButton.get(); }
    pf::Button* filmButton() const { return m_filmButton.get(); }
    pf::Button* closeButton() const { return m_closeButton.get(); }
    // Where the hint was last drawn (its text's box), in the panel.
    pg::Rect laserHintRect() const { return m_hintRect; }
    static std::u16string laserHintText();

protected:
    // The buttons and pictures, once the object is whole.
    void setUpPanel();

private:
    pf::Ref<pf::Button> makeButton(const char* normal, const char* pressed, void (SlideShowControlsView::*action)());
    pf::Ref<pf::Button> m_prevButton;
    pf::Ref<pf::Button> m_nextButton;
    pf::Ref<pf::Button> m_filmButton;
    pf::Ref<pf::Button> m_closeButton;
    pf::ImageRef m_smallLaserImage;
    SlideShowViewController* m_slideShowViewController = nullptr;
    pg::Rect m_hintRect;
};
