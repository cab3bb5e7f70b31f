/*
 * Shows a shape's stacking position as a slider over a row of dots and sends back the position the
 * user picks. The picker counts from 1 and the model from 0; the picker converts on the way in and
 * on the way out. documentSelectionChanged brings the count and position from the model through
 * the page to the picker, and setZOrder takes the choice back the same way. While the slider is
 * dragged just the picker's own display changes. The slider holds the current value and range, and
 * the dots and arrows are brought into line with it after each change.
 */
#include "apps/kit/toolbox/ToolboxArrangementPage.h"

#include <cmath>

#include "apps/kit/toolbox/ToolboxPageResources.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfSwitch.h"
#include "platform/graphics/PgContext.h"

// --- the dots ---

std::string MarksView::describeState() const
{
    return " marks " + std::to_string(m_marksCount) + " selected " + std::to_string(m_selectedMark);
}

std::vector<MarksView::Dot> MarksView::dots() const
{
    std::vector<Dot> out;
    if (m_marksCount < 2)
        return out;
    // The number of gaps between positions; the early return above keeps it at 1 or more, so the
    // divisions by it are sound.
    const double k = double(m_marksCount) - 1;
    // The margins of 10 on each side and the dot's own 2 points.
    const double usable = double(m_rulerWidth) - 2 * 10 - 2;
    if (usable < 4)
        return out; // not even one 4-point step: no ruler
    // Five positions on a ruler of 222 leave 200 usable points and a step of 50, so the dots stand
    // at 10, 60, 110, 160 and 210.
    double step = usable / k;
    double drawn = k;
    if (step < 4)
    {
        // With 101 positions on the same ruler the step would be 2, so 50 steps of 4 are drawn
        // instead. Position 51 then raises the dot at index 25 (50 * 50 / 100) and position 101
        // the last one, at index 50. Neighbouring positions can share a dot.
        drawn = std::floor(usable / 4);
        step = 4;
    }
    // Positions 1 to n spread over the dots drawn: the first position on the
    // first dot, the last on the last.
    // (in whole numbers, as a quotient of fractions could land a hair
    // below the last dot).
    const double raised =
        m_selectedMark >= 1 ? double(uint64_t(m_selectedMark - 1) * uint64_t(drawn) / uint64_t(k)) : -1;
    // Both sides of the comparison are whole numbers, so exact equality works. With no mark
    // selected, raised is -1 and no dot matches. The loop includes drawn itself, as there is one
    // dot more than there are steps.
    for (double i = 0; i <= drawn; ++i)
        out.push_back(Dot{10 + i * step, i == raised});
    return out;
}

void MarksView::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    c->setFillColor(pg::Rgba{0.75, 0.75, 0.75, 1});
    for (const Dot& d : dots())
        c->fillRect(pg::Rect{d.x, d.raised ? 5.0 : 10.0, 2, 2});
}

void SliderControlView::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    const pg::Rect b = bounds();
    c->setLineWidth(1);
    c->setStrokeColor(pg::Rgba{0.73, 0.73, 0.73, 1});
    c->beginPath();
    // A line one point wide centred on a half point covers exactly one row of points; on a whole
    // coordinate it would straddle two.
    c->moveTo(0, 0.5);
    c->lineTo(b.w, 0.5);
    c->moveTo(0, b.h - 0.5);
    c->lineTo(b.w, b.h - 0.5);
    c->strokePath();
}

// --- the picker ---

pf::Ref<ToolboxArrangementPickerView> ToolboxArrangementPickerView::create(const pg::Rect& frame)
{
    pf::Ref<ToolboxArrangementPickerView> p = pf::make<ToolboxArrangementPickerView>();
    p->setFrame(frame);
    const pf::ImageRef left = toolboxres::image("ArrangementLeftButton.png");
    const pf::ImageRef right = toolboxres::image("ArrangementRightButton.png");
    p->m_stripe = toolboxres::stretchable("SliderStripe.png", 10, 0);
    p->m_stripeHighlight = toolboxres::stretchable("SliderHighlight.png", 10, 0);
    const pf::ImageRef thumb = toolboxres::image("SliderThumb.png");
    // The left image sets the size of both arrows. If it is missing the size is zero and the
    // layout gives the slider the whole width.
    p->m_buttonSize = left ? left->size() : pf::Size{0, 0};

    p->m_rangeView = pf::make<pf::View>();
    p->m_rangeView->setBackgroundColor(pf::Color::clear());
    p->m_sliderView = pf::make<SliderControlView>();
    p->m_sliderView->setBackgroundColor(pf::Color::white(1));
    p->m_marks = pf::make<MarksView>();
    // One position is the resting state: no dots are drawn for it, and the slider below gets the
    // range 1 to 1 until a selection is read.
    p->m_marks->setMarksCount(1);
    p->m_marks->setBackgroundColor(pf::Color{0.9, 0.9, 0.9, 0});
    p->m_marks->setOpaque(false);

    // The helper takes p by reference because it is used just within create, while the stored
    // handler copies the action pointer, which it needs long after create has returned.
    auto arrow = [&p](const pf::ImageRef& image, const char* name, void (ToolboxArrangementPickerView::*action)()) {
        pf::Ref<pf::Button> b = pf::Button::buttonWithType(pf::Button::Type::Custom);
        b->setImage(image, pf::ControlStateNormal);
        b->addTarget(
            p, name,
            [action](pf::Object& t, pf::Control&, pf::Event*) {
                (static_cast<ToolboxArrangementPickerView&>(t).*action)();
            },
            pf::ControlEventTouchDown);
        return b;
    };
    p->m_buttonDown = arrow(left, "decreaseValue:", &ToolboxArrangementPickerView::decreaseValue);
    p->m_buttonUp = arrow(right, "increaseValue:", &ToolboxArrangementPickerView::increaseValue);

    p->m_slider = pf::make<pf::Slider>();
    p->m_slider->setMinimumValue(1);
    p->m_slider->setMaximumValue(p->m_marks->marksCount());
    p->m_slider->setContinuous(true);
    p->m_slider->setMinimumTrackImage(p->m_stripe, pf::ControlStateNormal);
    p->m_slider->setMaximumTrackImage(p->m_stripe, pf::ControlStateNormal);
    p->m_slider->setThumbImage(thumb, pf::ControlStateNormal);
    auto on = [&p](const char* name, void (ToolboxArrangementPickerView::*action)(), unsigned events) {
        p->m_slider->addTarget(
            p, name,
            [action](pf::Object& t, pf::Control&, pf::Event*) {
                (static_cast<ToolboxArrangementPickerView&>(t).*action)();
            },
            events);
    };
    on("valueChanged:", &ToolboxArrangementPickerView::valueChanged, pf::ControlEventValueChanged);
    // Dragging back in counts as a new press, since dragging out has ended the hold through
    // sliderUp.
    on("sliderDown:", &ToolboxArrangementPickerView::sliderDown,
       pf::ControlEventTouchDown | pf::ControlEventTouchDragEnter);
    // Each of these events ends the hold and sends the position, a cancelled touch included.
    on("sliderUp:", &ToolboxArrangementPickerView::sliderUp,
       pf::ControlEventTouchDragExit | pf::ControlEventTouchUpInside | pf::ControlEventTouchUpOutside |
           pf::ControlEventTouchCancel);

    p->m_label = pf::make<pf::Label>();
    p->m_label->setTextColor(pf::Color{0, 0, 0, 1});
    p->m_label->setFont(pf::Font::systemFontOfSize(18));
    p->m_label->setText(toolboxres::text(u"Arrangement"));
    p->m_label->setBackgroundColor(pf::Color::clear());
    p->setBackgroundColor(pf::Color::clear());
    p->setOpaque(false);

    p->addSubview(p->m_label);
    p->addSubview(p->m_rangeView);
    p->m_rangeView->addSubview(p->m_buttonDown);
    p->m_rangeView->addSubview(p->m_sliderView);
    p->m_rangeView->addSubview(p->m_buttonUp);
    // The dots go in before the slider so that the slider lies on top of them.
    p->m_sliderView->addSubview(p->m_marks);
    p->m_sliderView->addSubview(p->m_slider);
    // Has to come after all the views are made, because layoutSubviews uses each of them without a
    // null check.
    p->layoutSubviews();
    return p;
}

void ToolboxArrangementPickerView::layoutSubviews()
{
    const double W = bounds().w, bw = m_buttonSize.w, bh = m_buttonSize.h;
    m_label->setFrame(pg::Rect{6, 0, W - 10, 20});
    m_rangeView->setFrame(pg::Rect{4, 30, W - 8, 45});
    // The width left between the arrows, in whole points. A page of 300 with arrows of 40 gives a
    // range view of 292 and C = 212; the right arrow starts at 252, and the slider and the dots
    // are both 192 wide.
    const double C = std::trunc(m_rangeView->bounds().w - 2 * bw);
    m_buttonDown->setFrame(pg::Rect{0, 0, bw, bh});
    m_sliderView->setFrame(pg::Rect{bw, 0, C, 45});
    m_buttonUp->setFrame(pg::Rect{std::trunc(bw + C), 0, bw, bh});
    m_slider->setFrame(pg::Rect{10, 0, C - 20, 45});
    // A page too narrow for the ruler leaves it no width (no dots) rather
    // than a negative one.
    m_marks->setRulerWidth(C > 20 ? unsigned(C - 20) : 0u);
    m_marks->setFrame(pg::Rect{10, 0, C - 20, 20});
    // setRulerWidth just stores the number, so the redraw has to be asked for here.
    m_marks->setNeedsDisplay();
}

void ToolboxArrangementPickerView::drawRect(const pg::Rect&)
{
    if (!m_gradientDrawn)
        return;
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    const pg::Rect b = bounds();
    c->setLineWidth(1);
    c->setStrokeColor(pg::Rgba{0.745, 0.753, 0.776, 1});
    c->beginPath();
    c->moveTo(0, 0.5);
    c->lineTo(b.w, 0.5);
    c->strokePath();
    c->save();
    // Keeps the gradient off the line just drawn along the top; restore then lifts the clip.
    c->clipToRect(pg::Rect{0, 1, b.w, b.h - 1});
    c->drawLinearGradient(pg::Gradient(pg::Rgba{0.58, 0.59, 0.61, 1}, pg::Rgba{0.05, 0.07, 0.14, 1}),
                          pg::Point{0, 1}, pg::Point{0, b.h}, false, false);
    c->restore();
}

void ToolboxArrangementPickerView::documentSelectionChanged()
{
    if (!m_delegate)
        return;
    // The count is settled before the value, because the value and the arrows are judged against
    // the slider's range.
    const int n = m_delegate->countZOrderValues();
    if (n != getCountValues())
        setCountValues(n);
    const int z = m_delegate->zOrder();
    if (n == 0)
    {
        // Nothing to arrange: a range of one position, with the controls switched off.
        setCountValues(1);
        setEnabled(false);
    }
    else if (z == -1 || n == 1)
    {
        // Also where a page without its model ends up, as it answers -1 to both questions: one
        // position, value 1, all disabled.
        setCountValues(1);
        setValue(1);
        setEnabled(false);
    }
    else
    {
        // The order matters: enableSliderButtonsIfNeeded reads the slider's enabled state and
        // value, so both must be set first. For z = 0 of 5 the value is 1 and the left arrow goes
        // off; for z = 4 it is 5 and the right one does.
        setEnabled(true);
        setValue(z + 1);
        enableSliderButtonsIfNeeded();
    }
}

void ToolboxArrangementPickerView::setCountValues(int n)
{
    m_marks->setMarksCount(unsigned(n));
    m_slider->setMinimumValue(1);
    m_slider->setMaximumValue(n);
    m_marks->setNeedsDisplay();
}

int ToolboxArrangementPickerView::getCountValues() const
{
    // The slider's maximum serves as the stored count, so there is no second copy to keep in step.
    return int(m_slider->maximumValue());
}

void ToolboxArrangementPickerView::setValue(int v)
{
    m_marks->setSelectedMark(unsigned(v));
    m_marks->setNeedsDisplay();
    if (int(m_slider->value()) != v)
        m_slider->setValue(v);
}

int ToolboxArrangementPickerView::value() const
{
    return int(m_slider->value());
}

// Treats both arrows alike, even at an end of the range; enableSliderButtonsIfNeeded has to follow
// to switch off the one that leads nowhere.
void ToolboxArrangementPickerView::setEnabled(bool e)
{
    m_slider->setEnabled(e);
    m_buttonDown->setEnabled(e);
    m_buttonUp->setEnabled(e);
}

void ToolboxArrangementPickerView::setZOrder(int v)
{
    if (m_delegate)
        m_delegate->setZOrder(v - 1);
}

void ToolboxArrangementPickerView::enableSliderButtonsIfNeeded()
{
    const bool enabled = m_slider->isEnabled();
    m_buttonDown->setEnabled(enabled && m_slider->value() != m_slider->minimumValue());
    m_buttonUp->setEnabled(enabled && m_slider->value() != m_slider->maximumValue());
}

void ToolboxArrangementPickerView::decreaseValue()
{
    if (m_sliderInUse)
        return;
    const int v = value() - 1;
    if (v < m_slider->minimumValue())
        return;
    setValue(v);
    // setValue moves the dot and the slider but not the arrows' state; valueChanged refreshes that
    // before the position goes to the delegate.
    valueChanged();
    setZOrder(value());
}

void ToolboxArrangementPickerView::increaseValue()
{
    if (m_sliderInUse)
        return;
    const int v = value() + 1;
    if (v > m_slider->maximumValue())
        return;
    setValue(v);
    valueChanged();
    setZOrder(value());
}

void ToolboxArrangementPickerView::valueChanged()
{
    if (m_valueChangeInProgress)
        return;
    // Rounds to the nearest position: 2.4 becomes 2 and 2.6 becomes 3.
    const double x = std::trunc(m_slider->value() + 0.5);
    if (x < m_slider->minimumValue() || x > m_slider->maximumValue())
        return;
    m_marks->setSelectedMark(unsigned(x));
    m_marks->setNeedsDisplay();
    // If setting the slider raises its value-changed event, the flag makes that nested call return
    // at once instead of recursing.
    m_valueChangeInProgress = true;
    m_slider->setValue(x);
    m_valueChangeInProgress = false;
    enableSliderButtonsIfNeeded();
}

void ToolboxArrangementPickerView::sliderDown()
{
    m_sliderInUse = true;
    m_slider->setMinimumTrackImage(m_stripeHighlight, pf::ControlStateNormal);
    m_slider->setMaximumTrackImage(m_stripeHighlight, pf::ControlStateNormal);
    enableSliderButtonsIfNeeded();
}

void ToolboxArrangementPickerView::sliderUp()
{
    // Sent while the hold is still on, so a step by an arrow is ignored until the delegate
    // returns. sliderCancelled then sets the arrows from whatever value the slider has by that
    // time. A release at 2.6 asks the delegate for position 2, the third from the back.
    setZOrder(int(std::trunc(m_slider->value() + 0.5)));
    sliderCancelled();
}

// Ends the hold without sending a position; sliderUp uses it for the clean-up.
void ToolboxArrangementPickerView::sliderCancelled()
{
    m_slider->setMinimumTrackImage(m_stripe, pf::ControlStateNormal);
    m_slider->setMaximumTrackImage(m_stripe, pf::ControlStateNormal);
    m_sliderInUse = false;
    enableSliderButtonsIfNeeded();
}

// --- the page ---

pf::Ref<ToolboxArrangementPage> ToolboxArrangementPage::create(const pf::Weak<ToolboxArrangementProtocol>& model)
{
    pf::Ref<ToolboxArrangementPage> page = pf::make<ToolboxArrangementPage>();
    page->m_model = model;
    page->m_picker = ToolboxArrangementPickerView::create(pg::Rect{0, 0, 0, 0});
    // The page owns the picker, so the picker refers back by plain pointer, while the model beyond
    // the page is held weakly.
    page->m_picker->setDelegate(page.get());
    page->m_picker->setIsGradientDrawn(false);
    page->addSubview(page->m_picker);
    return page;
}

std::u16string ToolboxArrangementPage::title()
{
    return toolboxres::text(u"Properties");
}

bool ToolboxArrangementPage::responds(const char* selector) const
{
    const std::string s = selector;
    return s == "fullSize" || s == "documentSelectionChanged";
}

void ToolboxArrangementPage::documentSelectionChanged()
{
    m_picker->documentSelectionChanged();
}

int ToolboxArrangementPage::countZOrderValues()
{
    pf::Ref<ToolboxArrangementProtocol> m = m_model.lock();
    return m ? m->countZOrderValues() : -1;
}

int ToolboxArrangementPage::zOrder()
{
    pf::Ref<ToolboxArrangementProtocol> m = m_model.lock();
    return m ? m->zOrder() : -1;
}

void ToolboxArrangementPage::setZOrder(int z)
{
    pf::Ref<ToolboxArrangementProtocol> m = m_model.lock();
    // Letting the slider go where it was picked up therefore sends the model nothing.
    if (m && z != m->zOrder())
        m->setZOrder(z);
}

// The picker's rows end at 75 (the range view starts at 30 and is 45 high), which matches the
// content height the page reports.
void ToolboxArrangementPage::layoutSubviews()
{
    m_picker->setFrame(bounds());
}
