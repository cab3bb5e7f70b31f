#pragma once
#include "platform/controls/PfSwitch.h"
#include "platform/ui/PfView.h"

class OverlayView;

// Hears about an overlay's dismissal; each call only where responds()
// names its selector ("overlayViewShouldDismiss:", "overlayViewWillDismiss:",
// "overlayViewDidDismiss:finished:").
class OverlayViewDelegate
{
public:
    virtual ~OverlayViewDelegate() = default;
    virtual bool responds(const char* selector) const
    {
        (void)selector;
        return false;
    }
    virtual bool overlayViewShouldDismiss(OverlayView& overlay)
    {
        (void)overlay;
        return true;
    }
    virtual void overlayViewWillDismiss(OverlayView& overlay) { (void)overlay; }
    virtual void overlayViewDidDismissFinished(OverlayView& overlay, bool finished)
    {
        (void)overlay;
        (void)finished;
    }
};

// A busy overlay over a screen's content: it tints what lies below with a
// shadow colour and spins an activity indicator in its middle, fading in
// after a short delay and out when dismissed (or touched, when asked).
class OverlayView : public pf::View
{
public:
    // The parent is not retained: its owner keeps it alive.
    static pf::Ref<OverlayView> create(const pg::Rect& frame, const pf::Color& shadowColor, pf::View* parentView);
    const char* className() const override { return "OverlayView"; }

    void setDelegate(const pf::Weak<OverlayViewDelegate>& d) { m_delegate = d; }
    const pf::Color& shadowColor() const { return m_shadowColor; }
    void setShadowColor(const pf::Color& c) { m_shadowColor = c; }
    pf::ActivityIndicatorView* activityIndicator() const { return m_indicator.get(); }
    // A new indicator starts transparent.
    void setActivityIndicator(const pf::Ref<pf::ActivityIndicatorView>& indicator);
    bool shouldBeShown() const { return m_shouldBeShown; }
    double presentAnimationDelay() const { return m_presentDelay; }
    void setPresentAnimationDelay(double d) { m_presentDelay = d; }
    double dismissAnimationDelay() const { return m_dismissDelay; }
    void setDismissAnimationDelay(double d) { m_dismissDelay = d; }
    bool dismissOnTouch() const { return m_dismissOnTouch; }
    void setDismissOnTouch(bool d) { m_dismissOnTouch = d; }

    void present(bool animated);
    void dismiss(bool animated);
    void dismissAnimationStopped(bool finished);
    void touchesEnded(const pf::TouchSet& touches, pf::Event* event) override;
    void layoutSubviews() override;

private:
    pf::Weak<OverlayViewDelegate> m_delegate;
    pf::Color m_shadowColor;
    pf::Ref<pf::ActivityIndicatorView> m_indicator;
    pf::View* m_parentView = nullptr;
    bool m_shouldBeShown = false;
    double m_presentDelay = double(0.1f);
    double m_dismissDelay = 0;
    bool m_dismissOnTouch = false;
};
