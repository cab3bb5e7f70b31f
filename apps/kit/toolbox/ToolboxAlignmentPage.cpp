/*
 * Connects the alignment well, the wrap switch and the Default button to an owner that holds the
 * real values. A change in the well or the switch ends in changeAlignment, which reads both
 * controls and sends the owner one dictionary. The other direction is documentSelectionChanged,
 * which reads the owner and sets the controls. The owner is held weakly, so the page has to work
 * after it is gone.
 */
#include "apps/kit/toolbox/ToolboxAlignmentPage.h"

#include <algorithm>

#include "apps/kit/dialogs/AlignmentDragComponent.h"
#include "apps/kit/toolbox/ToolboxPageResources.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfSwitch.h"

pf::Ref<ToolboxAlignmentPage> ToolboxAlignmentPage::create(const pf::Weak<ToolboxAlignmentProtocol>& owner)
{
    pf::Ref<ToolboxAlignmentPage> page = pf::make<ToolboxAlignmentPage>();
    page->m_owner = owner;

    // The empty frame is a placeholder; layoutSubviews gives each control its place.
    auto drag = AlignmentDragComponent::create(pg::Rect{0, 0, 0, 0}, toolboxres::text(u"Drag to\nalign"));
    drag->setDrawGridlines(true);
    drag->setGridlinesOffset(10);
    drag->setDrawingTextFontSizeAndMinimalFontSize(14, 10);
    // The callback casts its target back to the page, which holds because the page is what is
    // registered here; the button and the switch below rely on the same.
    drag->setChangeAlignmentAction(
        pf::Action(page, [](pf::Object& t, pf::Object*) { static_cast<ToolboxAlignmentPage&>(t).changeAlignment(); }));
    page->m_dragComponent = drag;
    page->addSubview(drag);

    const pf::Color grey = pf::Color::white(0.2), white = pf::Color::white(1);
    pf::Ref<pf::Button> b = pf::Button::buttonWithType(pf::Button::Type::Custom);
    b->setTitle(defaultButtonName(), pf::ControlStateNormal);
    b->titleLabel().setFont(pf::Font::boldSystemFontOfSize(16));
    b->titleLabel().setAdjustsFontSizeToFitWidth(true);
    b->titleLabel().setShadowOffset(pf::Size{0, 1});
    // The two states swap colours: grey text on a white shadow normally, white text on a grey
    // shadow while pressed.
    b->setTitleColor(grey, pf::ControlStateNormal);
    b->setTitleColor(white, pf::ControlStateHighlighted);
    b->setTitleShadowColor(white, pf::ControlStateNormal);
    b->setTitleShadowColor(grey, pf::ControlStateHighlighted);
    b->setBackgroundImage(toolboxres::stretchable("Gray_Rounded_Rectangle_Btn.png", 22, 0), pf::ControlStateNormal);
    b->setBackgroundImage(toolboxres::stretchable("Gray_Rounded_Rectangle_Btn_Pressed.png", 22, 0),
                          pf::ControlStateHighlighted);
    b->addTarget(
        page, "buttonDefaultPressed:",
        [](pf::Object& t, pf::Control&, pf::Event*) { static_cast<ToolboxAlignmentPage&>(t).buttonDefaultPressed(); },
        pf::ControlEventTouchUpInside);
    page->m_resetButton = b;
    page->addSubview(b);

    pf::Ref<pf::Label> label = pf::make<pf::Label>();
    label->setText(wrapTextLabelTitle());
    label->setTextAlignment(pf::TextAlignment::Center);
    label->setFont(pf::Font::boldSystemFontOfSize(14));
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumFontSize(12);
    label->setNumberOfLines(2);
    label->setTextColor(grey);
    label->setShadowColor(white);
    label->setShadowOffset(pf::Size{0, 1});
    label->setBackgroundColor(pf::Color::clear());
    label->setOpaque(false);
    page->m_wrapLabel = label;
    page->addSubview(label);

    page->m_wrapControl = pf::make<pf::Switch>();
    page->m_wrapControl->addTarget(
        page, "changeAlignment:",
        [](pf::Object& t, pf::Control&, pf::Event*) { static_cast<ToolboxAlignmentPage&>(t).changeAlignment(); },
        pf::ControlEventValueChanged);
    page->addSubview(page->m_wrapControl);
    return page;
}

std::u16string ToolboxAlignmentPage::title()
{
    return toolboxres::text(u"Alignment");
}

std::u16string ToolboxAlignmentPage::defaultButtonName()
{
    return toolboxres::text(u"Default");
}

std::u16string ToolboxAlignmentPage::wrapTextLabelTitle()
{
    return toolboxres::text(u"WrapText");
}

// Compares the text and not the pointer, so a name from any string matches. The selector must not
// be null, as std::string cannot be built from a null pointer.
bool ToolboxAlignmentPage::responds(const char* selector) const
{
    const std::string s = selector;
    return s == "fullSize" || s == "documentSelectionChanged" || s == "fullSizeItemHidden";
}

void ToolboxAlignmentPage::layoutSubviews()
{
    // The fixed sizes fill the content height of 110: the well takes all of it, and in the right
    // column the switch starts at 84 and is 26 high.
    m_dragComponent->setFrame(pg::Rect{0, 0, 185, 110});
    // The right column ends at the page's edge (198 + 95 passed a page of
    // 292 by a point).
    const double right = std::min(198.0, bounds().w - 95);
    m_resetButton->setFrame(pg::Rect{right, 0, 95, 44});
    m_wrapControl->setFrame(pg::Rect{right, 84, 95, 26});
    // Read back from the frame so that the caption follows the width the switch really has; at 95
    // the caption gets 89.
    const double s = m_wrapControl->frame().w;
    // The caption in the switch's width less 6, on at most two lines of
    // 32 points; a caption that does not fit there takes bold 12, to the
    // left, on 30 points.
    m_wrapLabel->setFont(pf::Font::boldSystemFontOfSize(14));
    // The font and the alignment are set afresh on each pass, because an earlier pass may have
    // left bold 12 and left alignment, and the measurement below has to start from bold 14.
    m_wrapLabel->setTextAlignment(pf::TextAlignment::Center);
    const pf::Size fit = m_wrapLabel->sizeThatFits(pf::Size{s - 6, 32});
    double h = fit.h;
    if (fit.w > s - 6 || fit.h > 32)
    {
        m_wrapLabel->setFont(pf::Font::boldSystemFontOfSize(12));
        m_wrapLabel->setTextAlignment(pf::TextAlignment::Left);
        h = 30;
    }
    // The caption's bottom stays at 80, 4 points above the switch, whatever its height: 32 puts
    // its top at 48 and 30 puts it at 50, both below the button's end at 44.
    m_wrapLabel->setFrame(pg::Rect{right + 3, 84 - h - 4, s - 6, h});
}

void ToolboxAlignmentPage::resetAlignmentToDefault()
{
    pf::sendTo(m_owner, [](ToolboxAlignmentProtocol& o) { o.resetAlignmentToDefault(); });
}

void ToolboxAlignmentPage::setAlignmentsAndWrap(const pf::Value& values)
{
    pf::sendTo(m_owner, [&values](ToolboxAlignmentProtocol& o) { o.setAlignmentsAndWrap(values); });
}

int ToolboxAlignmentPage::horizontalAlignment()
{
    // The locked reference keeps the owner alive until its answer is back.
    pf::Ref<ToolboxAlignmentProtocol> o = m_owner.lock();
    return o ? o->horizontalAlignment() : 1;
}

int ToolboxAlignmentPage::verticalAlignment()
{
    pf::Ref<ToolboxAlignmentProtocol> o = m_owner.lock();
    return o ? o->verticalAlignment() : 1;
}

void ToolboxAlignmentPage::changeAlignment()
{
    if (m_owner.expired())
        return;
    // The owner gets the complete state even if one control moved, so it need not know which one
    // it was.
    setAlignmentsAndWrap(pf::Value(pf::Value::Dictionary{
        {ToolboxVerAlignmentKey, pf::Value(int64_t(m_dragComponent->verticalAlignment()))},
        {ToolboxHorAlignmentKey, pf::Value(int64_t(m_dragComponent->horizontalAlignment()))},
        {ToolboxWrapKey, pf::Value(m_wrapControl->isOn())},
    }));
}

// Leaves the well and the switch as they are; they take the owner's new values when
// documentSelectionChanged runs.
void ToolboxAlignmentPage::buttonDefaultPressed()
{
    resetAlignmentToDefault();
}

void ToolboxAlignmentPage::documentSelectionChanged()
{
    pf::Ref<ToolboxAlignmentProtocol> o = m_owner.lock();
    // Without an owner the controls keep what they last showed.
    if (!o)
        return;
    m_dragComponent->setHorizontalAlignmentVerticalAlignment(o->horizontalAlignment(), o->verticalAlignment());
    m_wrapControl->setOn(o->textWrapped(), false);
}
