/*
 * Builds the alignment panel's controls, routes their actions to the delegate and archives the
 * panel's values. The current alignment lives in the drag component and the wrap state in the
 * switch, so the getters and setters only forward to them. A user change ends in
 * changeAlignment(), which passes no values: the delegate reads them back through the getters.
 * Creation goes through create(), because the accessors and the layout dereference controls that
 * exist only after setUp().
 */
#include "apps/spreadsheet/panels/AlignmentComponent.h"

#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfSwitch.h"
#include "platform/store/PfBundle.h"
#include "platform/store/PfCoder.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfImage.h"

const char* const AlignmentComponent::kIsWrapKey = "IsWrapKey";
const char* const AlignmentComponent::kHorAlignKey = "HorAlignKey";
const char* const AlignmentComponent::kVerAlignKey = "VerAlignKey";

namespace {

const pf::Color kShadow = pf::Color::white(0.25);

// Returns null when the bundle is not set or has no path for the name, so callers must check the
// result before using it.
pf::ImageRef bundleImage(const char* name)
{
    if (!gTabulorViewerBundle)
        return nullptr;
    const std::string path = gTabulorViewerBundle->pathForResource(name, "");
    return path.empty() ? nullptr : pf::Image::fromFile(path);
}

} // namespace

pf::Ref<AlignmentComponent> AlignmentComponent::create(const pg::Rect& frame)
{
    pf::Ref<AlignmentComponent> panel = pf::make<AlignmentComponent>();
    // Kept out of the constructor because setUp() calls shared_from_this(), which needs an object
    // already owned by a shared reference.
    panel->setUp(frame);
    return panel;
}

AlignmentComponent::~AlignmentComponent()
{
    m_delegate = nullptr;
    // The controls are still null if setUp() never ran, hence the checks.
    if (m_dragComponent)
        m_dragComponent->removeFromSuperview();
    if (m_wrapSwitch)
        m_wrapSwitch->removeFromSuperview();
}

void AlignmentComponent::setUp(const pg::Rect& frame)
{
    setUpPanel(frame);
    pf::Ref<pf::Object> self = shared_from_this();
    // The cast holds because the target registered with this action is the panel itself.
    auto change = [](pf::Object& t, pf::Control&, pf::Event*) { static_cast<AlignmentComponent&>(t).changeAlignment(); };

    m_wrapSwitch = pf::make<pf::Switch>();
    m_wrapSwitch->addTarget(self, "changeAlignment", change, pf::ControlEventTouchUpInside);
    const double switchWidth = m_wrapSwitch->frame().w;

    m_wrapLabel = pf::make<pf::Label>();
    m_wrapLabel->setFrame(pg::Rect{0, 0, switchWidth, 30});
    m_wrapLabel->setFont(pf::Font::boldSystemFontOfSize(16));
    m_wrapLabel->setAdjustsFontSizeToFitWidth(true);
    m_wrapLabel->setMinimumFontSize(9);
    m_wrapLabel->setTextAlignment(pf::TextAlignment::Left);
    m_wrapLabel->setTextColor(pf::Color::white(1));
    m_wrapLabel->setShadowColor(kShadow);
    m_wrapLabel->setBackgroundColor(pf::Color::clear());
    m_wrapLabel->setText(TabulorLocalizedString(u"WrapText"));

    // The 18 points are three 6-point gaps: left edge, between the columns, right edge. With a 320
    // x 200 frame and a switch 94 wide this gives 208 x 180. A frame too small for the gaps and
    // switch yields zero, not a negative size.
    m_dragComponent = AlignmentDragComponent::create(
        pg::Rect{0, 0, std::max(0.0, frame.w - 18 - switchWidth), std::max(0.0, frame.h - 20)},
        TabulorLocalizedString(u"DragToAlign"));
    m_dragComponent->setDrawGridlines(true);
    m_dragComponent->setChangeAlignmentAction(
        pf::Action(self, [](pf::Object& t, pf::Object*) { static_cast<AlignmentComponent&>(t).changeAlignment(); }));

    m_defaultButton = pf::Button::buttonWithType(pf::Button::Type::Custom);
    const pf::ImageRef blue = bundleImage("BlueButton.png");
    if (blue)
        m_defaultButton->setBackgroundImage(blue->stretchableImage(6, 0), pf::ControlStateNormal);
    // Without the image the button still works, at a height of 37.
    m_defaultButton->setFrame(pg::Rect{0, 0, switchWidth, blue ? blue->size().h : 37});
    m_defaultButton->setTitle(TabulorLocalizedString(u"Default"), pf::ControlStateNormal);
    m_defaultButton->setTitleColor(pf::Color::white(1), pf::ControlStateNormal);
    m_defaultButton->setTitleShadowColor(kShadow, pf::ControlStateNormal);
    m_defaultButton->titleLabel().setFont(pf::Font::boldSystemFontOfSize(16));
    m_defaultButton->titleLabel().setShadowOffset(pf::Size{0, -1});
    m_defaultButton->titleLabel().setAdjustsFontSizeToFitWidth(true);
    m_defaultButton->addTarget(
        self, "defaultOn", [](pf::Object& t, pf::Control&, pf::Event*) { static_cast<AlignmentComponent&>(t).defaultOn(); },
        pf::ControlEventTouchUpInside);

    addSubview(m_dragComponent);
    addSubview(m_wrapLabel);
    addSubview(m_wrapSwitch);
    addSubview(m_defaultButton);
}

int AlignmentComponent::horizontalAlignment() const
{
    return m_dragComponent->horizontalAlignment();
}

int AlignmentComponent::verticalAlignment() const
{
    return m_dragComponent->verticalAlignment();
}

int AlignmentComponent::generalType() const
{
    return m_dragComponent->generalType();
}

void AlignmentComponent::setGeneralType(int type)
{
    m_dragComponent->setGeneralType(type);
}

void AlignmentComponent::setHorizontalAlignmentVerticalAlignment(int h, int v)
{
    m_dragComponent->setHorizontalAlignmentVerticalAlignment(h, v);
}

bool AlignmentComponent::wrapping() const
{
    return m_wrapSwitch->isOn();
}

void AlignmentComponent::setWrapping(bool wrap)
{
    m_wrapSwitch->setOn(wrap, true);
}

void AlignmentComponent::changeAlignment()
{
    if (tells("applyAlignment"))
        m_delegate->applyAlignment();
}

void AlignmentComponent::defaultOn()
{
    // If the delegate does not answer, the general type set earlier stays in place.
    if (tells("alignmentComponentRequestGeneralType"))
        m_dragComponent->setGeneralType(m_delegate->alignmentComponentRequestGeneralType());
    m_dragComponent->setHorizontalAlignmentVerticalAlignment(3, 2);
    // Needed because setting the alignment in code does not notify the delegate.
    changeAlignment();
}

void AlignmentComponent::componentWasShown()
{
    BaseControlsComponent::componentWasShown();
    if (tells("alignmentComponentWasShown"))
        m_delegate->alignmentComponentWasShown();
}

void AlignmentComponent::componentWasHidden()
{
    // Holds the panel until this method returns, as the base call or the delegate may drop the
    // last other reference to it.
    pf::Ref<pf::Object> keep = shared_from_this();
    BaseControlsComponent::componentWasHidden();
    if (tells("alignmentComponentWasHidden"))
        m_delegate->alignmentComponentWasHidden();
}

// Moves the controls but keeps the widths and heights from setUp(), apart from the label's fixed
// height of 30. Order matters: the label is placed from the drag area, and the switch and button
// from the label. With a 208 x 180 drag area, the right column starts at x = 220, the switch at y
// = 55, and a button 37 high at y = 153, level with the drag area's bottom.
void AlignmentComponent::layoutSubviews()
{
    BaseControlsComponent::layoutSubviews();
    const pg::Rect d = m_dragComponent->frame();
    m_dragComponent->setFrame(pg::Rect{6, 10, d.w, d.h});
    const pg::Rect drag = m_dragComponent->frame();
    const pg::Rect l = m_wrapLabel->frame();
    m_wrapLabel->setFrame(pg::Rect{drag.x + drag.w + 6, 20, l.w, 30});
    const pg::Rect label = m_wrapLabel->frame();
    const pg::Rect s = m_wrapSwitch->frame();
    m_wrapSwitch->setFrame(pg::Rect{label.x, label.y + label.h + 5, s.w, s.h});
    const pg::Rect b = m_defaultButton->frame();
    m_defaultButton->setFrame(pg::Rect{label.x, drag.y + drag.h - b.h, s.w, b.h});
}

// The general type is not written, so it has to be supplied again after a restore.
void AlignmentComponent::saveStateWithCoder(pf::Coder& coder)
{
    coder.encodeBool(kIsWrapKey, wrapping());
    coder.encodeInt32(kHorAlignKey, horizontalAlignment());
    coder.encodeInt32(kVerAlignKey, verticalAlignment());
}

void AlignmentComponent::loadStateWithCoder(pf::Coder& coder)
{
    if (coder.containsValueForKey(kIsWrapKey))
        m_wrapSwitch->setOn(coder.decodeBool(kIsWrapKey), false);
    // Both keys must be present, otherwise the current position stays. Each value is checked
    // separately: a stored 5 and 1 become 3 (general) and 1 (centre).
    if (coder.containsValueForKey(kHorAlignKey) && coder.containsValueForKey(kVerAlignKey))
    {
        // Values of another run: kept to the panel's positions.
        const int h = coder.decodeInt32(kHorAlignKey), v = coder.decodeInt32(kVerAlignKey);
        m_dragComponent->setHorizontalAlignmentVerticalAlignment(h >= 0 && h <= 3 ? h : 3, v >= 0 && v <= 2 ? v : 2);
    }
}
