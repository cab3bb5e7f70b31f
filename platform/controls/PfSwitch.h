#pragma once
#include "platform/controls/PfControl.h"
#include "platform/ui/PfImage.h"

namespace pf {

// An on/off switch, always 94 x 27. A tap toggles it; a drag sets it by the
// side the touch ends on. Each change by touch sends value changed.
class Timer;

class Switch : public Control
{
public:
    static constexpr double kWidth = 94;
    static constexpr double kHeight = 27;
    Switch();
    const char* className() const override { return "Switch"; }
    std::string describeState() const override;
    bool isOn() const { return m_on; }
    // Sends nothing: a change by code is no user action.
    void setOn(bool on, bool animated = false);

    bool beginTrackingWithTouch(Touch& touch, Event* event) override;
    bool continueTrackingWithTouch(Touch& touch, Event* event) override;
    void endTrackingWithTouch(Touch* touch, Event* event) override;
    void drawRect(const pg::Rect& r) override;
    Size sizeThatFits(Size) const override { return Size{kWidth, kHeight}; }

private:
    bool m_on = false;
    bool m_dragged = false;
    double m_startX = 0;
};

// A value between a minimum and a maximum set by dragging the thumb; sends
// value changed while dragging when continuous, else once at the end.
class Slider : public Control
{
public:
    Slider();
    const char* className() const override { return "Slider"; }
    std::string describeState() const override;
    double value() const { return m_value; }
    void setValue(double v, bool animated = false);
    double minimumValue() const { return m_min; }
    void setMinimumValue(double v);
    double maximumValue() const { return m_max; }
    void setMaximumValue(double v);
    bool isContinuous() const { return m_continuous; }
    void setContinuous(bool c) { m_continuous = c; }
    void setThumbImage(const ImageRef& image, unsigned state);
    void setMinimumTrackImage(const ImageRef& image, unsigned state);
    void setMaximumTrackImage(const ImageRef& image, unsigned state);
    ImageRef thumbImageForState(unsigned state) const;
    ImageRef minimumTrackImageForState(unsigned state) const;
    ImageRef maximumTrackImageForState(unsigned state) const;
    ImageRef currentThumbImage() const { return thumbImageForState(state()); }
    // Where the thumb is drawn for a value, in the bounds.
    pg::Rect thumbRectForValue(double value) const;

    bool beginTrackingWithTouch(Touch& touch, Event* event) override;
    bool continueTrackingWithTouch(Touch& touch, Event* event) override;
    void endTrackingWithTouch(Touch* touch, Event* event) override;
    void drawRect(const pg::Rect& r) override;
    Size sizeThatFits(Size size) const override;

private:
    double valueAt(double x) const;
    Size thumbSize() const;
    double m_value = 0;
    double m_min = 0;
    double m_max = 1;
    bool m_continuous = true;
    bool m_changedWhileTracking = false;
    double m_grab = 0; // the touch's distance from the thumb's centre
    StateValues<ImageRef> m_thumbs;
    StateValues<ImageRef> m_minTracks;
    StateValues<ImageRef> m_maxTracks;
};

// A bar filled to its progress, 0 to 1.
class ProgressView : public View
{
public:
    enum class Style
    {
        Default,
        Bar,
    };
    explicit ProgressView(Style style = Style::Default);
    const char* className() const override { return "ProgressView"; }
    std::string describeState() const override;
    Style progressViewStyle() const { return m_style; }
    void setProgressViewStyle(Style s);
    double progress() const { return m_progress; }
    void setProgress(double p);
    void drawRect(const pg::Rect& r) override;
    Size sizeThatFits(Size size) const override;

private:
    Style m_style;
    double m_progress = 0;
};

// A spinner of twelve spokes that turns once a second while animating;
// hidden while stopped when asked. The large white style is 37 x 37, the
// others 20 x 20.
class ActivityIndicatorView : public View
{
public:
    enum class Style
    {
        WhiteLarge,
        White,
        Gray,
    };
    explicit ActivityIndicatorView(Style style = Style::White);
    ~ActivityIndicatorView() override;
    static Ref<ActivityIndicatorView> createWithStyle(Style style);
    const char* className() const override { return "ActivityIndicatorView"; }
    std::string describeState() const override;
    Style activityIndicatorViewStyle() const { return m_style; }
    void setActivityIndicatorViewStyle(Style s);
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool h);
    bool isAnimating() const { return m_timer != nullptr; }
    void startAnimating();
    void stopAnimating();
    // The spoke drawn brightest, 0 to 11.
    int phase() const { return m_phase; }
    void drawRect(const pg::Rect& r) override;
    Size sizeThatFits(Size size) const override;

private:
    Style m_style;
    bool m_hidesWhenStopped = true;
    int m_phase = 0;
    Ref<Timer> m_timer;
};

} // namespace pf
