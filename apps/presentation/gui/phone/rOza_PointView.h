#pragma once
// The phone's slide area: the command toolbar lives inside it, below the
// slide, and counts in every layout; the filmstrip is shown only where the
// slide still fits beside it and the toolbar, and never while the toolbox
// is open or text is being edited.
#include "apps/presentation/gui/point/PointView.h"

class Toolbar;
class rOza_PrezmoViewController;

class rOza_PointView : public PointView
{
public:
    const char* className() const override { return "rOza_PointView"; }

    // Not owned: the screen's command toolbar, placed and hidden here.
    Toolbar* toolbar() const { return m_toolbar; }
    void setToolbar(Toolbar* toolbar);
    rOza_PrezmoViewController* rOzaViewController() const;
    SlideView* rOzaSlideView() const { return slideView(); }

    void viewDidLoad() override;
    void leaveSlideShowAnimationFinished() override;
    void layoutSubviews() override;
    void didRotateFromInterfaceOrientation() override;
    void prepareSlideShowMode() override;
    bool shouldAutoscrollSlideContent() const override;

    // The toolbar's share of the height: 0 in landscape, while the toolbox
    // slides and while the keyboard comes; a full-size toolbox page counts
    // whole.
    double calcToolbarHeight() const;
    // Portrait: the toolbar along the bottom of r (unless rotating or in a
    // show, without force).
    void showToolbar(bool force, const pg::Rect& pointViewRect);
    void showToolbar(bool show) override;
    void hideToolbar();
    void removeToolbarFromVisibleArea();
    // Landscape: the toolbar beside the filmstrip.
    void resizeToolbar();

    pg::Rect calcFilmstripRect() const override;
    pg::Rect calcScrollViewRect(const pg::Rect& r, bool forceFilmstripVisible = false) const override;
    pg::Rect calcSlideAreaFrame(const pg::Rect& f, double keyboardHeight) const override;
    void layoutScrollView() override;
    // Whether a slide of that size (screen points) leaves the filmstrip its
    // room.
    bool canShowFilmstripForSlideSize(pf::Size slide) const;
    bool canShowFilmstrip() const override;
    bool canShowFilmstripAtZoom(float zoom) const;
    void hideOrShowFilmstripIfNeeded(float zoom) override;
    void loadStateWithCoder(pf::Coder& coder) override;
    void hideFilmstripAnimated(bool animated, bool withDeviceRotation, float hideDelay = 0) override;
    void showFilmstripAnimated(bool animated) override;
    void hideFilmstripInSlideShow(bool withDeviceRotation, float hideDelay);
    void showFilmstripInSlideShow();

protected:
    pf::Ref<SlideView> createSlideViewWithRect(const pg::Rect& r) override;
    pf::Ref<FilmstripView> createFilmstripViewWithDelegate(const pf::Weak<FilmstripProtocol>& delegate) override;

private:
    bool screenLandscape() const;
    bool statusBarLandscape() const;
    Toolbar* m_toolbar = nullptr;
};
