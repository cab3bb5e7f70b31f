#pragma once
#include <string>

#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfSwitch.h"
#include "platform/controls/PfTextField.h"
#include "platform/ui/PfView.h"

// A translucent grey veil (159/255 at alpha 0.5) with a large white spinner
// turning in its centre, laid over a view while something loads.
class ZVSpinnerView : public pf::View
{
public:
    ZVSpinnerView();
    // Over the view: its frame, autoresizing mask and autoresizesSubviews.
    static pf::Ref<ZVSpinnerView> createWithView(pf::View& view);
    static pf::Ref<ZVSpinnerView> createWithFrame(const pg::Rect& frame);
    const char* className() const override { return "ZVSpinnerView"; }
    pf::ActivityIndicatorView& spinner() const { return *m_spinner; }
    // The spinner centred in the view's own size.
    pg::Rect calcSpinnerFrame() const;
    void layoutSubviews() override;
    void drawRect(const pg::Rect&) override {}

private:
    pf::Ref<pf::ActivityIndicatorView> m_spinner;
};

class ZVScrollIndicator;

// Where the visible part of a self-scrolling view lies, as fractions of the
// whole content.
class ZVScrollIndicatorSource
{
public:
    virtual ~ZVScrollIndicatorSource() = default;
    virtual float getScrollOffset(ZVScrollIndicator& indicator) = 0;
    virtual float getScrollSize(ZVScrollIndicator& indicator) = 0;
};

// A thin black capsule drawn in a layer of its parent view, at opacity 0.5
// while shown; hiding fades it out over 0.3 s.
class ZVScrollIndicator : public pf::Object, public pf::LayerDelegate
{
public:
    explicit ZVScrollIndicator(pf::View& parent);
    ~ZVScrollIndicator() override;
    bool isHidden() const { return m_hidden; }
    pf::Layer& indicatorLayer() const { return *m_layer; }
    void setDelegate(ZVScrollIndicatorSource* d) { m_delegate = d; }
    ZVScrollIndicatorSource* delegate() const { return m_delegate; }
    void show();
    void hide();
    virtual void update() {}
    bool drawLayer(pf::Layer& layer, pg::Context& context) override;
    // Frame changes are not animated.
    bool actionForLayer(pf::Layer& layer, const std::string& key, pf::Ref<pf::Animation>& action) override;

protected:
    // The parent's frame size and the source's fractions (0 without one).
    pf::Size parentSize() const;
    float offset();
    float size();
    virtual void drawCapsule(pg::Context&) {}

    pf::View* m_parentView; // not retained: the parent outlives its indicators
    pf::Ref<pf::Layer> m_layer;
    ZVScrollIndicatorSource* m_delegate = nullptr;
    bool m_hidden = true;
};

class ZVHorsScrollIndicator : public ZVScrollIndicator
{
public:
    explicit ZVHorsScrollIndicator(pf::View& parent) : ZVScrollIndicator(parent) { update(); }
    void update() override;

protected:
    void drawCapsule(pg::Context& c) override;
};

class ZVVertScrollIndicator : public ZVScrollIndicator
{
public:
    explicit ZVVertScrollIndicator(pf::View& parent) : ZVScrollIndicator(parent) { update(); }
    void update() override;

protected:
    void drawCapsule(pg::Context& c) override;
};

class ProgressViewDelegate
{
public:
    virtual ~ProgressViewDelegate() = default;
    virtual void progressViewCancel() = 0;
};

// A white capsule progress bar.
class ProgressBar : public pf::ProgressView
{
public:
    ProgressBar() : pf::ProgressView(pf::ProgressView::Style::Default) { setOpaque(false); }
    const char* className() const override { return "ProgressBar"; }
    void SetProgess(double value) { setProgress(float(value)); }
    void drawRect(const pg::Rect& r) override;
};

// A progress panel: title, optional info line, a progress bar and a cancel
// button that tells the delegate.
class ProgressView : public pf::View
{
public:
    ProgressView();
    static pf::Ref<ProgressView> createWithFrame(const pg::Rect& frame);
    const char* className() const override { return "ProgressView"; }
    void setDelegate(const pf::Ref<ProgressViewDelegate>& d) { m_delegate = d; }
    const pf::Ref<ProgressViewDelegate>& delegate() const { return m_delegate; }
    ProgressBar& progressBar() const { return *m_bar; }
    pf::Button& cancelButton() const { return *m_cancel; }
    pf::Label& title() const { return *m_title; }
    // Null until SetInfo first made it.
    pf::Label* info() const { return m_info.get(); }
    void SetTitle(const std::u16string& text);
    void SetProgess(double value);
    void SetInfo(const std::u16string& text);
    void CancelButtonPressed();

private:
    void build();
    pf::Ref<ProgressViewDelegate> m_delegate;
    pf::Ref<ProgressBar> m_bar;
    pf::Ref<pf::Button> m_cancel;
    pf::Ref<pf::Label> m_title;
    pf::Ref<pf::Label> m_info;
};

// A text field that swallows shakes: a shake while typing in it does not
// reach the responder chain (where editors take it as undo).
class ZVMotionDisabledTextView : public pf::TextField
{
public:
    const char* className() const override { return "ZVMotionDisabledTextView"; }
    void motionBegan(pf::MotionType, pf::Event*) override {}
    void motionEnded(pf::MotionType, pf::Event*) override {}
    void motionCancelled(pf::MotionType, pf::Event*) override {}
};
