/*
 * Draws and lays out a segmented control, a toolbar and a navigation bar, and turns taps on them
 * into events, item actions or pops of the item stack. Both bars get their buttons from
 * viewForBarItem, which ties each button to its BarButtonItem, so a tap runs through the item's
 * send() to a weakly held target. Each bar's rebuild() drops the old views, makes new ones and
 * requests layout; layoutSubviews() then only positions them. Because buttons take their title,
 * image and width when made, later changes to an item show after another rebuild, except enabling,
 * which the item passes on to its live buttons.
 */
#include "platform/controls/PfBars.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/PfButton.h"
#include "platform/controls/PfControlDrawing.h"
#include "platform/controls/PfLabel.h"
#include "platform/graphics/PgContext.h"
#include "platform/ui/PfEvent.h"
#include "platform/ui/PfTextDrawing.h"

namespace pf {

namespace {

// Left free at both ends of a bar, while kItemGap separates neighbours; the layout sums in both
// bars depend on the two.
const double kEdge = 6;
const double kItemGap = 8;

// Scales the colour and leaves alpha alone. A factor above 1 lightens, so each channel is capped:
// 0.9 at 1.25 gives 1.125, which becomes 1.
pg::Rgba shade(const Color& c, double k)
{
    return pg::Rgba{std::min(1.0, c.r * k), std::min(1.0, c.g * k), std::min(1.0, c.b * k), c.a};
}

// The bar's gradient body and its bottom line.
void drawBar(pg::Context& c, const pg::Rect& b, BarStyle style, const Color& tint)
{
    // The black style ignores the tint altogether.
    const Color base = style == BarStyle::Black ? Color{0.12, 0.12, 0.12, 1} : tint;
    c.save();
    c.setFillColor(shade(base, 1.25));
    c.fillRect(pg::Rect{b.x, b.y, b.w, b.h / 2});
    c.setFillColor(shade(base, 1.0));
    c.fillRect(pg::Rect{b.x, b.y + b.h / 2, b.w, b.h / 2});
    // Painted last, because this 1-high line lies over the lower half's fill.
    c.setFillColor(shade(base, 0.6));
    c.fillRect(pg::Rect{b.x, b.y + b.h - 1, b.w, 1});
    c.restore();
}

// A bar's button: a white title on a darker rounded body (bluer for
// done), none for a plain item.
class BarButton : public Button
{
public:
    bool bordered = true;
    bool done = false;
    void drawRect(const pg::Rect& r) override
    {
        // The body goes down first and Button::drawRect then paints the button's content over it.
        // Without a context or a border only the base drawing runs.
        pg::Context* c = pg::currentContext();
        if (c && bordered)
        {
            const pg::Rect b = bounds();
            c->save();
            c->beginPath();
            // The half-unit inset keeps the 1-wide outline, which is centred on its path, inside
            // the bounds.
            controldrawing::addRoundedRect(*c, pg::Rect{b.x + 0.5, b.y + 0.5, b.w - 1, b.h - 1}, 5);
            // A done button stays blue while pressed; only the other bordered buttons darken on
            // highlight, by going from 0.22 to 0.45 alpha.
            c->setFillColor(done ? pg::Rgba{0.15, 0.35, 0.8, 1}
                                 : (isHighlighted() ? pg::Rgba{0, 0, 0, 0.45} : pg::Rgba{0, 0, 0, 0.22}));
            c->setStrokeColor(pg::Rgba{0, 0, 0, 0.45});
            c->setLineWidth(1);
            c->drawPath(pg::DrawMode::FillStroke);
            c->restore();
        }
        Button::drawRect(r);
    }
};

// Shared by item buttons and the navigation bar's back button. The identifier set at the end tells
// the two kinds apart, and the caller adds the target and the frame.
Ref<Button> makeBarButton(const std::u16string& title, const ImageRef& image, bool done, bool back, bool bordered = true)
{
    Ref<BarButton> b = make<BarButton>();
    b->done = done;
    b->bordered = bordered;
    b->setTitle(title, ControlStateNormal);
    if (image)
        b->setImage(image, ControlStateNormal);
    b->titleLabel().setFont(Font::boldSystemFontOfSize(12));
    b->setIdentifier(back ? "back" : "item");
    return b;
}

} // namespace

// SegmentedControl

SegmentedControl::SegmentedControl(const std::vector<std::u16string>& titles)
{
    for (const auto& t : titles)
        m_segments.push_back(Segment{t, nullptr, true});
    // The rounded outline leaves the corners of the bounds unpainted, so what lies behind has to
    // show through.
    setOpaque(false);
    setBackgroundColor(Color::clear());
}

// The index is clamped, so a negative one inserts at the front and a large one appends. The
// selection follows its segment: with 2 selected, an insert at 1 makes it 3. With nothing selected
// m_selected is -1, below any clamped index, and stays as it is.
void SegmentedControl::insertSegmentWithTitle(const std::u16string& title, int index)
{
    index = std::max(0, std::min(index, numberOfSegments()));
    m_segments.insert(m_segments.begin() + index, Segment{title, nullptr, true});
    if (m_selected >= index)
        ++m_selected;
    setNeedsDisplay();
}

// Clamps the index and moves the selection as the title variant does. The title stays empty; a
// segment with an image draws and measures the image instead.
void SegmentedControl::insertSegmentWithImage(const ImageRef& image, int index)
{
    index = std::max(0, std::min(index, numberOfSegments()));
    m_segments.insert(m_segments.begin() + index, Segment{u"", image, true});
    if (m_selected >= index)
        ++m_selected;
    setNeedsDisplay();
}

// Removing the selected segment leaves nothing selected instead of passing the selection to a
// neighbour. Removing an earlier one shifts it down: with 3 selected, removing 1 gives 2. No value
// changed event is sent.
void SegmentedControl::removeSegmentAtIndex(int index)
{
    if (index < 0 || index >= numberOfSegments())
        return;
    m_segments.erase(m_segments.begin() + index);
    if (m_selected == index)
        m_selected = kNoSegment;
    else if (m_selected > index)
        --m_selected;
    setNeedsDisplay();
}

void SegmentedControl::removeAllSegments()
{
    m_segments.clear();
    m_selected = kNoSegment;
    setNeedsDisplay();
}

void SegmentedControl::setTitleForSegmentAtIndex(const std::u16string& title, int index)
{
    if (index >= 0 && index < numberOfSegments())
        m_segments[size_t(index)].title = title;
    setNeedsDisplay();
}

std::u16string SegmentedControl::titleForSegmentAtIndex(int index) const
{
    return index >= 0 && index < numberOfSegments() ? m_segments[size_t(index)].title : std::u16string();
}

void SegmentedControl::setImageForSegmentAtIndex(const ImageRef& image, int index)
{
    if (index >= 0 && index < numberOfSegments())
        m_segments[size_t(index)].image = image;
    setNeedsDisplay();
}

ImageRef SegmentedControl::imageForSegmentAtIndex(int index) const
{
    return index >= 0 && index < numberOfSegments() ? m_segments[size_t(index)].image : nullptr;
}

void SegmentedControl::setEnabledForSegmentAtIndex(bool enabled, int index)
{
    if (index >= 0 && index < numberOfSegments())
        m_segments[size_t(index)].enabled = enabled;
    setNeedsDisplay();
}

// An index out of range counts as disabled, so callers need no range check of their own.
bool SegmentedControl::isEnabledForSegmentAtIndex(int index) const
{
    return index >= 0 && index < numberOfSegments() && m_segments[size_t(index)].enabled;
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    // Any index out of range, kNoSegment included, clears the selection.
    m_selected = index >= 0 && index < numberOfSegments() ? index : kNoSegment;
    setNeedsDisplay();
}

void SegmentedControl::setSegmentedControlStyle(Style s)
{
    // The style has to be stored first, since controlHeight() reads it for the new bounds: 30 for
    // Bar, 44 for the others.
    m_style = s;
    const pg::Rect b = bounds();
    setBounds(pg::Rect{b.x, b.y, b.w, controlHeight()});
    setNeedsDisplay();
}

void SegmentedControl::setTintColor(const Color& c)
{
    m_tint = c;
    setNeedsDisplay();
}

void SegmentedControl::setWidthForSegmentAtIndex(double width, int index)
{
    // A negative width is ignored and keeps the old one; 0 puts the segment back among those that
    // share the remaining room.
    if (index >= 0 && index < numberOfSegments() && width >= 0)
    {
        m_segments[size_t(index)].width = width;
        setNeedsDisplay();
    }
}

double SegmentedControl::widthForSegmentAtIndex(int index) const
{
    return index >= 0 && index < numberOfSegments() ? m_segments[size_t(index)].width : 0;
}

// Drawing and hit testing both use these frames, so they agree on where a segment lies. In bounds
// 300 wide, widths of 100, 0 and 0 leave 200 for two sharers, giving three frames of 100. If the
// fixed widths exceed the bounds, the sharers get 0 and the frames run past the right edge.
std::vector<pg::Rect> SegmentedControl::segmentFrames() const
{
    const pg::Rect b = bounds();
    double fixed = 0;
    int shared = 0;
    for (const Segment& s : m_segments)
        if (s.width > 0)
            fixed += s.width;
        else
            ++shared;
    const double share = shared > 0 ? std::max(0.0, b.w - fixed) / shared : 0;
    std::vector<pg::Rect> frames;
    double x = b.x;
    for (const Segment& s : m_segments)
    {
        const double w = s.width > 0 ? s.width : share;
        frames.push_back(pg::Rect{x, b.y, w, b.h});
        x += w;
    }
    return frames;
}

int SegmentedControl::segmentAtPoint(pg::Point p) const
{
    const pg::Rect b = bounds();
    const int n = numberOfSegments();
    // The right and bottom edges are outside, so a point on the border between two adjacent
    // controls belongs to one of them.
    if (n == 0 || p.x < b.x || p.x >= b.x + b.w || p.y < b.y || p.y >= b.y + b.h)
        return kNoSegment;
    const std::vector<pg::Rect> frames = segmentFrames();
    // Checking right edges is enough, because the frames are in order and the point is known to be
    // at or beyond the left bound. A segment of zero width is passed over here.
    for (int i = 0; i < n; ++i)
        if (p.x < frames[size_t(i)].x + frames[size_t(i)].w)
            return i;
    // Reached when fixed widths fall short of the bounds: three segments of 50 in a control 300
    // wide leave a tap at 200 beyond them all, and it counts for the last one.
    return n - 1;
}

void SegmentedControl::touchesEnded(const TouchSet& touches, Event* event)
{
    const int index = touches.empty() ? kNoSegment : segmentAtPoint(touches.front()->locationInView(this));
    // An action may drop the last outside reference to this control; the strong reference keeps it
    // alive for the code after sendEvents, up to the base call.
    Ref<Object> keep = weak_from_this().lock();
    // Tapping the segment already selected sends nothing, unless the control is momentary, where
    // each tap counts.
    if (index != kNoSegment && isEnabledForSegmentAtIndex(index) && (index != m_selected || m_momentary))
    {
        // Set before the event goes out, so that actions read the new index from
        // selectedSegmentIndex().
        m_selected = index;
        setNeedsDisplay();
        sendEvents(ControlEventValueChanged, event);
        if (m_momentary)
        {
            // Cleared only after the actions have run, which also discards any selection they made
            // themselves.
            m_selected = kNoSegment;
            setNeedsDisplay();
        }
    }
    Control::touchesEnded(touches, event);
}

void SegmentedControl::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    const int n = numberOfSegments();
    if (!c || n == 0)
        return;
    const pg::Rect b = bounds();
    const std::vector<pg::Rect> frames = segmentFrames();
    const bool bar = m_style == Style::Bar;
    const Font font = Font::boldSystemFontOfSize(bar ? 12 : 13);
    c->save();
    c->beginPath();
    controldrawing::addRoundedRect(*c, pg::Rect{b.x + 0.5, b.y + 0.5, b.w - 1, b.h - 1}, bar ? 5 : 8);
    // The segments are filled as plain rectangles; the clip gives the outer ones their rounded
    // corners.
    c->clip();
    for (int i = 0; i < n; ++i)
    {
        const pg::Rect r = frames[size_t(i)];
        const double w = r.w;
        const bool selected = i == m_selected;
        c->setFillColor(bar ? (selected ? shade(m_tint, 0.75) : shade(m_tint, 1.1))
                            : (selected ? pg::Rgba{0.2, 0.45, 0.85, 1} : pg::Rgba{1, 1, 1, 1}));
        c->fillRect(r);
        // Each segment but the first draws the divider on its own left edge, over its fill, so
        // neither outer edge gets one.
        if (i > 0)
        {
            c->setFillColor(pg::Rgba{0.5, 0.5, 0.5, 1});
            c->fillRect(pg::Rect{r.x, r.y, 1, r.h});
        }
        const Segment& s = m_segments[size_t(i)];
        if (s.image)
        {
            const Size is = s.image->size();
            s.image->drawInRect(*c, pg::Rect{std::round(r.x + (w - is.w) / 2), std::round(r.y + (r.h - is.h) / 2),
                                             is.w, is.h});
        }
        else
        {
            // White text suits the tinted bar style and the blue selection; an unselected segment
            // outside the bar style has a white fill and needs dark text. Disabling either the
            // segment or the whole control fades it.
            Color color = bar || selected ? Color{1, 1, 1, 1} : Color::white(0.3);
            if (!s.enabled || !isEnabled())
                color = color.withAlpha(0.4);
            TextDrawing::draw(*c, s.title, pg::Rect{r.x + 2, r.y + (r.h - font.lineHeight()) / 2, w - 4,
                                                     font.lineHeight()},
                              font, color, LineBreakMode::TruncateTail, TextAlignment::Center, 1);
        }
    }
    c->restore();
    // The outline is stroked after the clip is gone, as the clip follows the same path and would
    // cut off the outer half of the line.
    c->save();
    c->beginPath();
    controldrawing::addRoundedRect(*c, pg::Rect{b.x + 0.5, b.y + 0.5, b.w - 1, b.h - 1}, bar ? 5 : 8);
    c->setStrokeColor(bar ? shade(m_tint, 0.6) : pg::Rgba{0.5, 0.5, 0.5, 1});
    c->setLineWidth(1);
    c->strokePath();
    c->restore();
}

// All segments get the room of the widest content plus 20, whatever widths were set on them. With
// a widest title of 41.3 and three segments that is 62 * 3 = 186. An empty control still asks for
// the width of one segment, 20.
Size SegmentedControl::sizeThatFits(Size) const
{
    // Must match the font drawRect picks, or titles would be measured at a size other than the one
    // drawn.
    const Font font = Font::boldSystemFontOfSize(m_style == Style::Bar ? 12 : 13);
    double widest = 0;
    for (const Segment& s : m_segments)
        widest = std::max(widest, s.image ? s.image->size().w : TextDrawing::width(s.title, font));
    return Size{std::ceil(widest + 20) * std::max(1, numberOfSegments()), controlHeight()};
}

// BarButtonItem

BarButtonItem::BarButtonItem(const std::u16string& title, Style style, const Ref<Object>& target, ActionCall action)
    : m_title(title), m_style(style), m_target(target), m_action(std::move(action))
{
}

BarButtonItem::BarButtonItem(const ImageRef& image, Style style, const Ref<Object>& target, ActionCall action)
    : m_image(image), m_style(style), m_target(target), m_action(std::move(action))
{
}

BarButtonItem::BarButtonItem(SystemItem item, const Ref<Object>& target, ActionCall action)
    : m_style(Style::Bordered), m_system(item), m_target(target), m_action(std::move(action))
{
    // These two get the done look in place of the bordered default; setStyle can still change it
    // later.
    if (item == SystemItem::Done || item == SystemItem::Save)
        m_style = Style::Done;
}

BarButtonItem::BarButtonItem(const Ref<View>& customView) : m_customView(customView) {}

void BarButtonItem::setEnabled(bool e)
{
    m_enabled = e;
    // The references are weak, so buttons that a bar has since dropped and that have died are
    // skipped.
    for (const Weak<Button>& shown : m_shownButtons)
        if (Ref<Button> b = shown.lock())
            b->setEnabled(e);
}

// One item can have several live buttons, for instance when it appears twice in a toolbar, hence a
// list. Each rebuild of a bar adds a new button, so expired entries are removed first to stop the
// list from growing.
void BarButtonItem::addShownButton(const Ref<Button>& button)
{
    m_shownButtons.erase(std::remove_if(m_shownButtons.begin(), m_shownButtons.end(),
                                        [](const Weak<Button>& w) { return w.expired(); }),
                         m_shownButtons.end());
    m_shownButtons.push_back(button);
}

void BarButtonItem::setTargetAction(const Ref<Object>& target, ActionCall action)
{
    m_target = target;
    m_action = std::move(action);
}

bool BarButtonItem::send()
{
    Ref<Object> t = m_target.lock();
    // The target is held weakly, so an item outliving its target reports false instead of calling
    // into a dead object. A disabled item sends nothing either, even when send() is called from
    // code.
    if (!t || !m_action || !m_enabled)
        return false;
    // The action may replace the bar's items and so release this one while it is still passed as
    // the sender.
    Ref<Object> keep = weak_from_this().lock();
    m_action(*t, *this);
    return true;
}

std::u16string BarButtonItem::displayTitle() const
{
    // A title of its own wins over the system item's. Spaces and None have no text and yield an
    // empty string.
    if (!m_title.empty())
        return m_title;
    switch (m_system)
    {
    case SystemItem::Done: return u"Done";
    case SystemItem::Cancel: return u"Cancel";
    case SystemItem::Edit: return u"Edit";
    case SystemItem::Save: return u"Save";
    case SystemItem::Add: return u"+";
    case SystemItem::Undo: return u"Undo";
    case SystemItem::Redo: return u"Redo";
    case SystemItem::Trash: return u"Delete";
    case SystemItem::Search: return u"Search";
    case SystemItem::Refresh: return u"Refresh";
    case SystemItem::Stop: return u"Stop";
    case SystemItem::Reply: return u"Reply";
    case SystemItem::Compose: return u"New";
    case SystemItem::Action: return u"Share";
    case SystemItem::Organize: return u"Organize";
    case SystemItem::Bookmarks: return u"Bookmarks";
    case SystemItem::Camera: return u"Camera";
    case SystemItem::Play: return u"\u25B6";
    case SystemItem::Pause: return u"\u2016";
    case SystemItem::Rewind: return u"\u25C0\u25C0";
    case SystemItem::FastForward: return u"\u25B6\u25B6";
    default: return std::u16string();
    }
}

namespace {

// A button that sends an item's action when tapped.
Ref<View> viewForBarItem(const Ref<BarButtonItem>& item)
{
    // A custom view is handed over as it is: the item's width, style and enabled state are not
    // applied to it, and no action is attached.
    if (item->customView())
        return item->customView();
    if (item->isSpace())
        return nullptr;
    Ref<Button> b = makeBarButton(item->displayTitle(), item->image(), item->style() == BarButtonItem::Style::Done,
                                  false, item->style() != BarButtonItem::Style::Plain);
    b->setEnabled(item->isEnabled());
    // Registered so that a later setEnabled on the item reaches this button; the line before
    // covers only the state at this moment.
    item->addShownButton(b);
    // The button targets the item, not the item's own target, so a later setTargetAction takes
    // effect without a rebuild.
    b->addTarget(item, "send", [](Object& t, Control&, Event*) { static_cast<BarButtonItem&>(t).send(); },
                 ControlEventTouchUpInside);
    const Size s = b->sizeThatFits(Size{});
    // An explicit width wins. Otherwise the content gets 20 extra, but at least 30 in all: content
    // 25 wide gives 45, content 4 wide gives 30.
    const double w = item->width() > 0 ? item->width() : std::max(30.0, s.w + 20);
    b->setFrame(pg::Rect{0, 0, w, 30});
    return b;
}

} // namespace

// Toolbar

Toolbar::Toolbar()
{
    setOpaque(false);
}

// The items are shown at once; the unnamed flag has no effect.
void Toolbar::setItems(const std::vector<Ref<BarButtonItem>>& items, bool)
{
    m_items = items;
    rebuild();
}

void Toolbar::rebuild()
{
    // Old views leave the bar before new ones are made, as a custom view can be in both sets and
    // must end up added.
    for (const Ref<View>& v : m_views)
        if (v)
            v->removeFromSuperview();
    m_views.clear();
    for (const Ref<BarButtonItem>& item : m_items)
    {
        Ref<View> v = item ? viewForBarItem(item) : nullptr;
        if (v)
            addSubview(v);
        // Pushed even when null, for spaces and null items. Layout and viewForItem index m_items
        // and m_views together, so the two must stay equally long and in the same order.
        m_views.push_back(v);
    }
    setNeedsLayout();
    setNeedsDisplay();
}

void Toolbar::setBarStyle(BarStyle s)
{
    m_barStyle = s;
    setNeedsDisplay();
}

void Toolbar::setTintColor(const Color& c)
{
    m_tint = c;
    setNeedsDisplay();
}

View* Toolbar::viewForItem(const BarButtonItem* item) const
{
    // If an item appears more than once, the view of its first place is returned.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == item)
            return m_views[i].get();
    return nullptr;
}

// Works in two passes: the first adds up the widths that are set, the second places views from the
// left. On a bar 320 wide with a 60 button, a flexible space and a 50 button, room is 320 - 12 -
// 110 - 16 = 182, all for the space. The buttons land at 6 and 264, the second ending at 314, the
// edge margin short of the bar's end.
void Toolbar::layoutSubviews()
{
    const pg::Rect b = bounds();
    double fixed = 0;
    int flexible = 0;
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        if (!m_items[i])
            continue;
        if (m_items[i]->systemItem() == BarButtonItem::SystemItem::FlexibleSpace)
            ++flexible;
        else if (m_items[i]->systemItem() == BarButtonItem::SystemItem::FixedSpace)
            fixed += m_items[i]->width();
        else if (m_views[i])
            fixed += m_views[i]->frame().w;
    }
    // The size is unsigned, so subtracting 1 for an empty bar would wrap to a huge number of gaps.
    const size_t gaps = m_items.empty() ? 0 : m_items.size() - 1;
    const double room = b.w - 2 * kEdge - fixed - double(gaps) * kItemGap;
    // Several flexible spaces share the room equally. When the items are too wide the spaces
    // shrink to 0 and the items run on past the right edge.
    const double flex = flexible > 0 ? std::max(0.0, room / flexible) : 0;
    double x = b.x + kEdge;
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        if (!m_items[i])
            continue;
        const auto sys = m_items[i]->systemItem();
        if (sys == BarButtonItem::SystemItem::FlexibleSpace)
            x += flex;
        else if (sys == BarButtonItem::SystemItem::FixedSpace)
            x += m_items[i]->width();
        else if (View* v = m_views[i].get())
        {
            // Only the position changes; the width set when the view was made is kept, and it is
            // the one counted in the first pass.
            const pg::Rect f = v->frame();
            v->setFrame(pg::Rect{std::round(x), std::round(b.y + (b.h - f.h) / 2), f.w, f.h});
            x += f.w;
        }
        x += kItemGap;
    }
}

void Toolbar::drawRect(const pg::Rect&)
{
    if (pg::Context* c = pg::currentContext())
        drawBar(*c, bounds(), m_barStyle, m_tint);
}

// NavigationBar

NavigationBar::NavigationBar() : m_titleLabel(make<Label>()), m_promptLabel(make<Label>())
{
    setOpaque(false);
    m_titleLabel->setFont(Font::boldSystemFontOfSize(20));
    m_titleLabel->setTextColor(Color{1, 1, 1, 1});
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setShadowColor(Color{0, 0, 0, 0.5});
    m_titleLabel->setAdjustsFontSizeToFitWidth(true);
    m_titleLabel->setMinimumFontSize(14);
    // The two labels live as long as the bar and are reused by each rebuild. Only the title is
    // added here; rebuild() adds the prompt when the top item has one.
    addSubview(m_titleLabel);
    m_promptLabel->setFont(Font::systemFontOfSize(13));
    m_promptLabel->setTextColor(Color{1, 1, 1, 1});
    m_promptLabel->setTextAlignment(TextAlignment::Center);
    m_promptLabel->setShadowColor(Color{0, 0, 0, 0.5});
    m_promptLabel->setLineBreakMode(LineBreakMode::TruncateTail);
}

Size NavigationBar::sizeThatFits(Size size) const
{
    const NavigationItem* top = topItem();
    // Gives 44, or 74 when the top item has a prompt; the proposed height is ignored.
    return Size{size.w, kHeight + (top && !top->prompt().empty() ? kPromptHeight : 0)};
}

// Replaces the whole stack without asking or telling the delegate; the last element becomes the
// top item.
void NavigationBar::setItems(const std::vector<Ref<NavigationItem>>& items, bool)
{
    m_items = items;
    rebuild();
}

void NavigationBar::pushNavigationItem(const Ref<NavigationItem>& item, bool)
{
    if (!item)
        return;
    // The delegate's callbacks may release the bar or the delegate, so both are held until the
    // last call. The local reference also means that the delegate asked is the one told
    // afterwards.
    Ref<Object> keep = weak_from_this().lock();
    Ref<NavigationBarDelegate> d = m_delegate.lock();
    // Asked before anything changes, so a refusal leaves stack and views as they were.
    if (d && !d->navigationBarShouldPushItem(*this, *item))
        return;
    m_items.push_back(item);
    rebuild();
    if (d)
        d->navigationBarDidPushItem(*this, *item);
}

Ref<NavigationItem> NavigationBar::popNavigationItemAnimated(bool)
{
    // The bottom item can't be popped; a single item or an empty stack returns null without asking
    // the delegate.
    if (m_items.size() < 2)
        return nullptr;
    Ref<Object> keep = weak_from_this().lock();
    // Holds the item after it leaves the stack, for the delegate's callback and the return value.
    Ref<NavigationItem> top = m_items.back();
    Ref<NavigationBarDelegate> d = m_delegate.lock();
    if (d && !d->navigationBarShouldPopItem(*this, *top))
        return nullptr;
    m_items.pop_back();
    rebuild();
    if (d)
        d->navigationBarDidPopItem(*this, *top);
    return top;
}

void NavigationBar::setBarStyle(BarStyle s)
{
    m_barStyle = s;
    setNeedsDisplay();
}

void NavigationBar::setTintColor(const Color& c)
{
    m_tint = c;
    setNeedsDisplay();
}

void NavigationBar::rebuild()
{
    // Going through pointers lets the loop clear the members themselves. The back button has
    // another Ref type and is handled separately below.
    for (Ref<View>* v : {&m_leftView, &m_rightView, &m_titleView})
    {
        if (*v)
            (*v)->removeFromSuperview();
        v->reset();
    }
    if (m_backButton)
        m_backButton->removeFromSuperview();
    m_backButton.reset();
    NavigationItem* top = topItem();
    // The prompt's label is in the bar only while the top item has a prompt.
    m_promptLabel->setText(top ? top->prompt() : std::u16string());
    if (m_promptLabel->text().empty())
        m_promptLabel->removeFromSuperview();
    else if (!m_promptLabel->superview())
        addSubview(m_promptLabel);
    if (!top)
    {
        // The old views are already gone by now, so emptying the title leaves the bar blank.
        m_titleLabel->setText(u"");
        setNeedsLayout();
        return;
    }
    // A left item takes the place of the back button. That button is made only when there is an
    // item below and the top item doesn't hide it.
    if (top->leftBarButtonItem())
        m_leftView = viewForBarItem(top->leftBarButtonItem());
    else if (NavigationItem* back = backItem(); back && !top->hidesBackButton())
    {
        // The title comes from the item below, not the one on top. A back item with no text of its
        // own gives an empty title, which the next lines replace.
        std::u16string title = back->backBarButtonItem() ? back->backBarButtonItem()->displayTitle() : back->title();
        if (title.empty())
            title = u"Back";
        m_backButton = makeBarButton(title, nullptr, false, true);
        if (Ref<Object> self = weak_from_this().lock())
            m_backButton->addTarget(self, "back", [](Object& bar, Control&, Event*) {
                // Takes the same path as a pop from code, so the delegate can refuse a tap on the
                // back button too.
                static_cast<NavigationBar&>(bar).popNavigationItemAnimated(true);
            }, ControlEventTouchUpInside);
        const Size s = m_backButton->sizeThatFits(Size{});
        // Capped so that a long title below can't crowd out the middle: content 50 wide gives 74,
        // content 110 wide gives 120.
        m_backButton->setFrame(pg::Rect{0, 0, std::min(120.0, s.w + 24), 30});
        addSubview(m_backButton);
    }
    if (top->rightBarButtonItem())
        m_rightView = viewForBarItem(top->rightBarButtonItem());
    if (m_leftView)
        addSubview(m_leftView);
    if (m_rightView)
        addSubview(m_rightView);
    if (top->titleView())
    {
        m_titleView = top->titleView();
        addSubview(m_titleView);
    }
    m_titleLabel->setText(top->title());
    // A title view replaces the label, which stays in the bar hidden and with its text kept up to
    // date.
    m_titleLabel->setHidden(bool(m_titleView));
    setNeedsLayout();
    setNeedsDisplay();
}

void NavigationBar::layoutSubviews()
{
    // A copy that is cut down once the prompt has its line, so everything after it centres in what
    // remains. With a height of 74 the prompt takes y 6 to 28 and the items centre in 30 to 74.
    pg::Rect b = bounds();
    // The prompt's line above the items, where the bar has room for it.
    const bool prompt = !m_promptLabel->text().empty() && b.h >= kHeight + kPromptHeight;
    m_promptLabel->setHidden(!prompt);
    if (prompt)
    {
        m_promptLabel->setFrame(pg::Rect{b.x + kEdge, b.y + 6, std::max(0.0, b.w - 2 * kEdge), kPromptHeight - 8});
        b.y += kPromptHeight;
        b.h -= kPromptHeight;
    }
    // These two close in from the ends as side views are placed and then bound the title. On a bar
    // 320 wide with a left view of 60 and a right one of 50, left ends at 74 and right at 256, so
    // room is 182.
    double left = b.x + kEdge, right = b.x + b.w - kEdge;
    View* l = m_leftView ? m_leftView.get() : m_backButton.get();
    if (l)
    {
        const pg::Rect f = l->frame();
        l->setFrame(pg::Rect{left, std::round(b.y + (b.h - f.h) / 2), f.w, f.h});
        left += f.w + kItemGap;
    }
    if (m_rightView)
    {
        const pg::Rect f = m_rightView->frame();
        m_rightView->setFrame(pg::Rect{right - f.w, std::round(b.y + (b.h - f.h) / 2), f.w, f.h});
        right -= f.w + kItemGap;
    }
    // The title centred on the bar where it fits, else between the items.
    const double room = std::max(0.0, right - left);
    if (m_titleView)
    {
        const pg::Rect f = m_titleView->frame();
        // A title view wider than the room is narrowed to it, while its height is kept.
        const double w = std::min(f.w, room);
        const double x = std::max(left, std::min(right - w, b.x + (b.w - w) / 2));
        m_titleView->setFrame(pg::Rect{std::round(x), std::round(b.y + (b.h - f.h) / 2), w, f.h});
    }
    // Rounded up so a fractional text width isn't cut short, and capped at the room, where the
    // label's font shrinking set in the constructor takes over.
    const double tw = std::min(room, std::ceil(TextDrawing::width(m_titleLabel->text(), m_titleLabel->font())));
    // Centred on the bar first, then pushed back between the side views. With 74 and 256 as limits
    // on a 320 bar, a title 100 wide sits at 110, the true centre, while one 182 wide would start
    // at 69 and is moved to 74.
    const double tx = std::max(left, std::min(right - tw, b.x + (b.w - tw) / 2));
    m_titleLabel->setFrame(pg::Rect{tx, b.y, tw, b.h});
}

void NavigationBar::drawRect(const pg::Rect&)
{
    if (pg::Context* c = pg::currentContext())
        drawBar(*c, bounds(), m_barStyle, m_tint);
}

std::string SegmentedControl::describeState() const
{
    // Reads "segment -1" when nothing is selected.
    return Control::describeState() + " segment " + std::to_string(m_selected);
}

} // namespace pf
