#pragma once
#include "apps/kit/toolbox/ToolboxProtocols.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfView.h"

namespace pf {
class Button;
class Label;
class Slider;
}

// The stacking positions of the selected shape: how many there are (the
// shapes on the slide), which one it holds (0 the back, -1 none selected),
// and a request to move it to position n.
class ToolboxArrangementProtocol
{
public:
    virtual ~ToolboxArrangementProtocol() = default;
    virtual int countZOrderValues() = 0;
    virtual int zOrder() = 0;
    virtual void setZOrder(int zOrder) = 0;
};

// The dots of the ruler under the slider, one per position (thinned to 4
// points apart when they do not fit), the chosen one raised.
class MarksView : public pf::View
{
public:
    const char* className() const override { return "MarksView"; }
    std::string describeState() const override;
    unsigned marksCount() const { return m_marksCount; }
    void setMarksCount(unsigned n) { m_marksCount = n; }
    // 1-based.
    unsigned selectedMark() const { return m_selectedMark; }
    void setSelectedMark(unsigned m) { m_selectedMark = m; }
    unsigned rulerWidth() const { return m_rulerWidth; }
    void setRulerWidth(unsigned w) { m_rulerWidth = w; }

    struct Dot
    {
        double x;
        bool raised;
    };
    // Where the dots go: x of each (y 10, or 5 raised); none for fewer than
    // two marks or a ruler too narrow for one 4-point step.
    std::vector<Dot> dots() const;
    void drawRect(const pg::Rect& r) override;

private:
    unsigned m_marksCount = 0;
    unsigned m_selectedMark = 0;
    unsigned m_rulerWidth = 0;
};

// The slider's area between the arrow buttons: a grey line along its top
// and its bottom.
class SliderControlView : public pf::View
{
public:
    const char* className() const override { return "SliderControlView"; }
    void drawRect(const pg::Rect& r) override;
};

// A captioned ruler with a slider over it and an arrow button on each side
// (one step back, one forward). The slider snaps to whole positions while
// dragged and the position is asked for only when it is let go; the arrows
// act on touch-down, except while the slider is held.
class ToolboxArrangementPickerView : public pf::View
{
public:
    static pf::Ref<ToolboxArrangementPickerView> create(const pg::Rect& frame);
    const char* className() const override { return "ToolboxArrangementPickerView"; }

    ToolboxArrangementProtocol* delegate() const { return m_delegate; }
    void setDelegate(ToolboxArrangementProtocol* d) { m_delegate = d; }
    pf::Slider& sliderControl() const { return *m_slider; }
    pf::Button& buttonLayerDown() const { return *m_buttonDown; }
    pf::Button& buttonLayerUp() const { return *m_buttonUp; }
    pf::Label& labelArrangement() const { return *m_label; }
    pf::View& rangeControlView() const { return *m_rangeView; }
    SliderControlView& sliderControlView() const { return *m_sliderView; }
    MarksView& layerMarksView() const { return *m_marks; }
    bool sliderInUse() const { return m_sliderInUse; }
    bool isGradientDrawn() const { return m_gradientDrawn; }
    void setIsGradientDrawn(bool d) { m_gradientDrawn = d; }

    void documentSelectionChanged();
    void setCountValues(int n);
    int getCountValues() const;
    // 1-based.
    void setValue(int v);
    int value() const;
    void setEnabled(bool e);
    // 1-based: the delegate is asked for position v - 1.
    void setZOrder(int v);
    void enableSliderButtonsIfNeeded();

    void decreaseValue();
    void increaseValue();
    void valueChanged();
    void sliderDown();
    void sliderUp();
    void sliderCancelled();

    void layoutSubviews() override;
    void drawRect(const pg::Rect& r) override;

    ToolboxArrangementPickerView() = default;

private:
    ToolboxArrangementProtocol* m_delegate = nullptr;
    pf::Ref<pf::Slider> m_slider;
    pf::Ref<pf::Button> m_buttonDown, m_buttonUp;
    pf::Ref<pf::Label> m_label;
    pf::Ref<pf::View> m_rangeView;
    pf::Ref<SliderControlView> m_sliderView;
    pf::Ref<MarksView> m_marks;
    pf::ImageRef m_stripe, m_stripeHighlight;
    pf::Size m_buttonSize{0, 0};
    bool m_sliderInUse = false;
    bool m_valueChangeInProgress = false;
    bool m_gradientDrawn = true;
};

// The presentation toolbox's page for the selected shape's stacking
// position ("Properties").
class ToolboxArrangementPage : public pf::View, public ToolboxItemProtocol, public ToolboxArrangementProtocol
{
public:
    static pf::Ref<ToolboxArrangementPage> create(const pf::Weak<ToolboxArrangementProtocol>& model);
    const char* className() const override { return "ToolboxArrangementPage"; }

    ToolboxArrangementPickerView& pickerView() const { return *m_picker; }
    void setDelegate(ToolboxProtocol* toolbox) override { m_toolbox = toolbox; }
    std::u16string title() override;
    double contentHeightForOrientation(bool) override { return 75; }
    bool responds(const char* selector) const override;
    bool fullSize() override { return false; }
    void documentSelectionChanged() override;

    // The model's answers (-1 without a model); a position reaches the model
    // only when it differs from the one the shape holds.
    int countZOrderValues() override;
    int zOrder() override;
    void setZOrder(int zOrder) override;

    void layoutSubviews() override;

    ToolboxArrangementPage() = default;

private:
    pf::Ref<ToolboxArrangementPickerView> m_picker;
    pf::Weak<ToolboxArrangementProtocol> m_model;
    ToolboxProtocol* m_toolbox = nullptr;
};
