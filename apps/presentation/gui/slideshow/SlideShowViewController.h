#pragma once
// Runs a slide show of the open presentation: the slide grows from its
// place in the edit screen to full screen over a black background (and
// shrinks back at the end), the device stays awake, the slide steps on
// through the presentation screen, rotation is followed, and, when the show
// runs on an external screen, the slide is shown there in a window of the
// screen's best mode while the device shows the controls panel and mirrors
// its laser pointer there.
#include "platform/controllers/PfViewController.h"

#include <cstdint>

namespace pf {
class Window;
}

class PrezmoViewController;
class SlideShowBackgroundView;
class SlideShowView;

class SlideShowViewController : public pf::ViewController
{
public:
    // The phone variant's show and hide time.
    static constexpr float ShowHideAnimationDuration = 1.0f;
    // Each phase of the opening and closing animations.
    static constexpr double kPhaseDuration = 0.5;

    SlideShowViewController();
    ~SlideShowViewController() override;
    const char* className() const override { return "SlideShowViewController"; }
    // Once the object is whole: the screen and the view the show lies on
    // (neither held).
    void initWithViewControllerAndView(PrezmoViewController* screen, pf::View* parentView);
    void loadView() override;
    // The device's view of the slide (the phone's has its own panel).
    virtual pf::Ref<SlideShowView> createMainSlideShowView();

    virtual void startSlideShowOnScreen(uint32_t index);
    virtual void stopSlideShow();
    // While the show runs it takes the keys: Escape stops it.
    bool canBecomeFirstResponder() const override { return m_showAnimationDidFinished && !m_stopping; }
    bool performKeyCommand(const std::string& key, unsigned modifiers) override;
    void selectNextSlide();
    void selectPrevSlide();
    void showFilmstripAnimated(bool show, bool animated) { showFilmstripAnimatedWithHideDelay(show, animated, 0); }
    void showFilmstripAnimatedWithHideDelay(bool show, bool animated, float delay);
    double filmstripSize() const;
    void showExternalLaserPointerInLocation(bool show, pg::Point p);
    void moveExternalLaserPointer(pg::Point p);
    // A point of the device view mapped onto the external view: the same
    // place on the slide.
    pg::Point externalPoint(pg::Point p) const;
    bool isLandscapeOrientation() const;
    virtual pg::Rect fullRect() const;
    pg::Rect convertParentRectToView(const pg::Rect& r, pf::View& view) const;
    // The largest centred rect of the slide's proportions in r, its
    // margins cut to whole points.
    virtual pg::Rect calcViewRect(const pg::Rect& r) const;
    // Where the device's slide goes as the show opens, f being the screen's
    // full-screen rectangle: the slide's rectangle in f.
    virtual pg::Rect openingRect(const pg::Rect& f) const { return calcViewRect(f); }
    void willRotateToInterfaceOrientationDuration(pf::InterfaceOrientation o, double seconds) override;
    void didRotateFromInterfaceOrientation(pf::InterfaceOrientation from) override;

    void showPhase1AnimationFinished();
    void showPhase2AnimationFinished();
    void hidePhase1AnimationFinished();
    void hidePhase2AnimationFinished();
    virtual void stopSlideShowAnimation();
    void slideShowStartFinished();
    void slideShowStopFinished();
    // The external screen went: its window and view are let go and the
    // show stops as the close button stops it.
    void externalScreenDidDisconnect();

    PrezmoViewController* viewController() const { return m_viewController; }
    uint32_t screenIndex() const { return m_screenIndex; }
    SlideShowView* mainSlideShowView() const { return m_mainSlideShowView.get(); }
    SlideShowView* extSlideShowView() const { return m_extSlideShowView.get(); }
    pf::Window* extSlideShowWindow() const { return m_extSlideShowWindow.get(); }
    SlideShowBackgroundView* backgroundView() const { return m_backgroundView.get(); }
    bool filmstripVisible() const { return m_filmstripVisible; }
    bool showAnimationDidFinished() const { return m_showAnimationDidFinished; }
    pg::Rect slideViewFrame() const { return m_slideViewFrame; }
    bool idleTimeoutPrevState() const { return m_idleTimeoutPrevState; }
    bool stopping() const { return m_stopping; }
    int selectedSlide() const;
    int slidesCount() const;
    // Whether a slide the show shows lies after (step 1) or before (step -1)
    // the selected one.
    bool hasShownSlide(int step) const;

private:
    void releaseExternal();
    PrezmoViewController* m_viewController = nullptr;
    pf::View* m_parentView = nullptr;
    uint32_t m_screenIndex = 0;
    pf::Ref<SlideShowView> m_mainSlideShowView;
    pf::Ref<SlideShowView> m_extSlideShowView;
    pf::Ref<pf::Window> m_extSlideShowWindow;
    bool m_filmstripVisible = false;
    pg::Rect m_slideViewFrame;
    pf::Ref<SlideShowBackgroundView> m_backgroundView;
    bool m_idleTimeoutPrevState = false;
    bool m_showAnimationDidFinished = false;
    bool m_stopping = false;
    bool m_stopWhenStarted = false;
    bool m_ignoringInteraction = false;
};
