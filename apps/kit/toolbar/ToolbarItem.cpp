/*
 * Measures and draws one toolbar entry, be it an icon, a caption, both or a separator line, and
 * turns a touch on it into its command firing. The item observes its controller to repaint on a
 * state change and reports its pressed flag to one observer, which paints the highlight. An owner
 * that drops an item calls detach to end the observation. A small layer delegate at the end draws
 * a rounded dark plate.
 */
#include "apps/kit/toolbar/ToolbarItem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graphics/PgContext.h"
#include "platform/ui/PfEvent.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfTextDrawing.h"

namespace {

const double kCaptionFontSize = 14;
// Used for both the preferred width and the caption's position in drawRect, which have to agree or
// the text would not fit.
const double kIconCaptionGap = 10;

} // namespace

// Registration happens here and not in the constructor, because registerObserver is given the
// owning reference, which exists only once pf::make has returned.
pf::Ref<ToolbarItem> ToolbarItem::create(const pf::Ref<CommandController>& controller, int style)
{
    pf::Ref<ToolbarItem> item = pf::make<ToolbarItem>(controller, style);
    if (controller)
    {
        controller->registerObserver(item);
        item->m_observing = true;
        // Toolbar::singleButtonPressed reads the tag back as the command id.
        item->setTag(int(controller->commandControllerId()));
    }
    const pf::Size s = item->getPreferredSize();
    item->setFrame(pg::Rect{0, 0, s.w, s.h});
    return item;
}

ToolbarItem::ToolbarItem(const pf::Ref<CommandController>& controller, int style)
    : m_controller(controller), m_drawStyle(style)
{
    setOpaque(false);
    setBackgroundColor(pf::Color::clear());
    if (style == kStyleHorizontalSeparator)
        m_paddingLeft = m_paddingRight = 10;
}

ToolbarItem::~ToolbarItem() = default;

void ToolbarItem::detach()
{
    // The flag makes a second call harmless. The controller itself is kept, so the item can still
    // be drawn and measured.
    if (m_observing && m_controller)
        m_controller->unregisterObserver(this);
    m_observing = false;
}

std::string ToolbarItem::describeState() const
{
    std::string s = " style " + std::to_string(m_drawStyle);
    if (m_itemSelected)
        s += " pressed";
    return s;
}

// Stores the values only. The frame keeps its size until the caller sets a new one from
// getPreferredSize.
void ToolbarItem::setItemPadding(float top, float right, float bottom, float left)
{
    m_paddingTop = top;
    m_paddingRight = right;
    m_paddingBottom = bottom;
    m_paddingLeft = left;
}

bool ToolbarItem::disabled() const
{
    // An item without a controller counts as enabled.
    return m_controller && m_controller->state() == CommandController::kStateDisabled;
}

pf::Size ToolbarItem::calcTextSize() const
{
    if (!m_controller || !m_controller->caption())
        return pf::Size{0, 0};
    const pf::Font font = pf::Font::boldSystemFontOfSize(kCaptionFontSize);
    // The huge width keeps the caption from wrapping, so this is its natural size.
    return pf::TextDrawing::measure(*m_controller->caption(), font, 1e9, pf::LineBreakMode::WordWrap);
}

pf::Size ToolbarItem::getPreferredSize() const
{
    pf::ImageRef icon = m_controller ? m_controller->getIcon() : nullptr;
    const pf::Size iconSize = icon ? icon->size() : pf::Size{0, 0};
    const double horizontal = double(m_paddingLeft) + m_paddingRight;
    const double vertical = double(m_paddingTop) + m_paddingBottom;
    switch (m_drawStyle)
    {
    case kStyleIcon:
        return pf::Size{std::max(horizontal + iconSize.w, m_minimumSize.w),
                        std::max(vertical + iconSize.h, m_minimumSize.h)};
    case kStyleCaption:
    {
        pf::Size text = calcTextSize();
        // The minimum is applied to the text before the padding is added: a minimum height of 44
        // with 2 above and below gives 48, not 44.
        if (m_controller)
            text.h = std::max(text.h, m_minimumSize.h);
        return pf::Size{std::max(horizontal + text.w, m_minimumSize.w), std::max(vertical + text.h, m_minimumSize.h)};
    }
    case kStyleIconAndCaption:
    {
        const pf::Size text = calcTextSize();
        double w = iconSize.w;
        // The gap counts only when there is text. An icon 24 wide with a caption of 50 needs 24 +
        // 10 + 50 = 84 before padding, and without a caption just 24.
        if (text.w > 0)
            w += text.w + kIconCaptionGap;
        const double h = std::max(std::max(text.h, m_minimumSize.h), iconSize.h);
        return pf::Size{std::max(horizontal + w, m_minimumSize.w), std::max(h + vertical, m_minimumSize.h)};
    }
    case kStyleHorizontalSeparator:
        // The 1 is only nominal: drawRect runs the line across whatever frame width the item is
        // given, less its padding.
        return pf::Size{1, double(m_separatorSize)};
    case kStyleVerticalSeparator:
        return pf::Size{double(m_separatorSize), 1};
    default:
        return m_minimumSize;
    }
}

bool ToolbarItem::responds(const char* selector) const
{
    // Items ask only for state changes; the toolbar is the one that listens for commands firing.
    return std::strcmp(selector, "stateChanged:to:") == 0;
}

void ToolbarItem::stateChangedTo(int, int)
{
    setNeedsDisplay();
}

void ToolbarItem::touchesBegan(const pf::TouchSet&, pf::Event*)
{
    if (disabled())
        return;
    m_itemSelected = true;
    if (m_observer)
        m_observer->itemChanged(*this);
}

void ToolbarItem::touchesEnded(const pf::TouchSet& touches, pf::Event*)
{
    if (disabled())
        return;
    m_itemSelected = false;
    // Kept alive while its observers hear and its command fires: either
    // may take the item away.
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    if (m_observer)
        m_observer->itemChanged(*this);
    // The press has been cleared and reported by now, so a release without touches or a controller
    // ends it without firing.
    if (touches.empty() || !m_controller)
        return;
    // A finger that slid off the item cancels the command: on an item 44 wide, a release at x 43
    // fires and one at 44 does not.
    const pg::Point p = touches.front()->locationInView(this);
    const pg::Rect b = bounds();
    if (p.x >= 0 && p.x < b.w && p.y >= 0 && p.y < b.h)
        m_controller->fireWithSender(this);
}

void ToolbarItem::touchesCancelled(const pf::TouchSet&, pf::Event*)
{
    // The observer hears of a cancel only if the item was pressed, and the command does not fire.
    if (!m_itemSelected)
        return;
    m_itemSelected = false;
    if (m_observer)
        m_observer->itemChanged(*this);
}

void ToolbarItem::drawRect(const pg::Rect&)
{
    // The whole item is drawn whatever part is dirty.
    const pg::Rect r = bounds();
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    const pg::Rect frameRect = frame();
    const double grey = m_itemSelected ? 0.7 : 0.24;
    const double alpha = disabled() ? 0.5 : 1.0;
    c->save();
    c->setShadow(pg::Point{0, -1}, 0.1, pg::Rgba{grey, grey, grey, 1});
    pf::ImageRef icon = m_controller ? m_controller->getIcon() : nullptr;
    const pf::Size iconSize = icon ? icon->size() : pf::Size{0, 0};
    const double top = m_paddingTop, bottom = m_paddingBottom, left = m_paddingLeft, right = m_paddingRight;
    // Icon and caption are tested as bits, so a style carrying both draws both; the separators
    // below are compared as whole values.
    if (m_drawStyle & kStyleCaption)
    {
        const pf::Size text = calcTextSize();
        if (m_controller && m_controller->caption() && text.w > 0)
        {
            // Centred between the paddings: in a height of 44 without padding, text 17 high starts
            // at 13.5.
            pg::Rect t{left, top + (r.h - text.h - top - bottom) * 0.5, r.w, text.h};
            if (m_drawStyle & kStyleIcon)
            {
                t.x = iconSize.w + kIconCaptionGap + left;
                t.w = r.w - iconSize.w - kIconCaptionGap;
            }
            c->save();
            c->setAlpha(alpha);
            // The layer lets the alpha act on the finished drawing as a whole, so a disabled item
            // fades evenly.
            c->beginTransparencyLayer();
            pf::TextDrawing::draw(*c, *m_controller->caption(), t, pf::Font::boldSystemFontOfSize(kCaptionFontSize),
                                  pf::Color{1, 1, 1, 1}, pf::LineBreakMode::WordWrap, pf::TextAlignment::Left);
            c->endTransparencyLayer();
            c->restore();
        }
    }
    // The icon is offset by the bottom padding where the caption uses the top one. With top 6,
    // bottom 2, height 44 and an icon of 24, y is 2 + 12 / 2 = 8.
    if ((m_drawStyle & kStyleIcon) && icon)
    {
        // Drawn upright: the icon's bottom edge lies where a flipped
        // drawing at the padded middle puts it.
        const double y = bottom + (r.h - iconSize.h - top - bottom) * 0.5;
        c->save();
        c->setAlpha(alpha);
        c->beginTransparencyLayer();
        icon->drawInRect(*c, pg::Rect{left, y, iconSize.w, iconSize.h});
        c->endTransparencyLayer();
        c->restore();
    }
    if (m_drawStyle == kStyleHorizontalSeparator)
    {
        c->setFillColor(pg::Rgba{1, 1, 1, 1});
        c->fillRect(pg::Rect{left, (frameRect.h - 1) * 0.5, frameRect.w - left - right, 1});
    }
    else if (m_drawStyle == kStyleVerticalSeparator)
    {
        c->setFillColor(pg::Rgba{1, 1, 1, 1});
        c->fillRect(pg::Rect{(frameRect.w - 1) * 0.5, top, 1, frameRect.h - top - bottom});
    }
    c->restore();
}

// ToolbarItemSelection

ToolbarItemSelection::ToolbarItemSelection() : m_layer(pf::Layer::create())
{
    m_layer->removeAllAnimations();
    m_layer->setDelegate(this);
    m_layer->setHidden(true);
}

ToolbarItemSelection::~ToolbarItemSelection()
{
    // The layer is reference counted and may outlive this object, so it must not keep a pointer to
    // it.
    m_layer->setDelegate(nullptr);
}

// Traces the corners clockwise from the top left, the arcs being joined by straight edges. For 44
// by 30 the arc centres are (39, 5), (39, 25), (5, 25) and (5, 5), so both sides should be at
// least 10.
bool ToolbarItemSelection::drawLayer(pf::Layer& layer, pg::Context& c)
{
    const pg::Rect f = layer.frame();
    const double radius = 5;
    const double w = f.w, h = f.h;
    c.save();
    c.beginPath();
    c.moveTo(radius, 0);
    c.addArc(w - radius, radius, radius, -M_PI / 2, 0, false);
    c.addArc(w - radius, h - radius, radius, 0, M_PI / 2, false);
    c.addArc(radius, h - radius, radius, M_PI / 2, M_PI, false);
    c.addArc(radius, radius, radius, M_PI, 3 * M_PI / 2, false);
    c.closePath();
    c.setFillColor(pg::Rgba{0.13725, 0.13725, 0.13725, 1});
    c.fillPath();
    c.restore();
    return true;
}

// Reports the request as handled with an empty action, so changes to the layer take effect without
// an implicit animation.
bool ToolbarItemSelection::actionForLayer(pf::Layer&, const std::string&, pf::Ref<pf::Animation>& action)
{
    action = nullptr;
    return true;
}
