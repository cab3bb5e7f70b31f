#pragma once
// The black full-screen view behind the slide of a show: a tap on the
// filmstrip's area shows the filmstrip 0.4 s later (when the finger has
// been lifted by then), a double tap stops the show.
#include "platform/ui/PfView.h"

namespace pf {
class Timer;
}

class PrezmoViewController;
class SlideShowViewController;

class SlideShowBackgroundView : public pf::View
{
public:
    ~SlideShowBackgroundView() override;
    const char* className() const override { return "SlideShowBackgroundView"; }
    static pf::Ref<SlideShowBackgroundView> initWithFrameAndViewController(const pg::Rect& frame,
                                                                         PrezmoViewController* screen);
    PrezmoViewController* viewController() const { return m_viewController; }
    SlideShowViewController* slideShowController() const { return m_slideShowController; }
    void setSlideShowController(SlideShowViewController* c) { m_slideShowController = c; }
    void touchesBegan(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesEnded(const pf::TouchSet& touches, pf::Event* event) override;
    void resetTapCountTimer();
    void showFilmstripByTap();
    bool touchEnded() const { return m_touchEnded; }
    bool tapPending() const { return m_tapCountTimer != nullptr; }

private:
    bool refused() const;
    PrezmoViewController* m_viewController = nullptr;
    SlideShowViewController* m_slideShowController = nullptr;
    bool m_touchEnded = true;
    pf::Ref<pf::Timer> m_tapCountTimer;
};
