/*
 * Shows columns of rows that scroll past a fixed band in the middle; the row resting on the band
 * is the selected one. build() asks the data source and delegate for counts and sizes and makes
 * one Wheel per component, and each Wheel creates row views only for the part in sight. After a
 * drag or fling, WheelSettler has the wheel scroll to the nearest row, and finish() reports a
 * changed row to the picker's delegate. Changing the data source or delegate marks the wheels
 * stale, and the next layout builds them again.
 */
#include "platform/controls/PfPickerView.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/controls/PfControl.h"
#include "platform/controls/PfLabel.h"
#include "platform/graphics/PgContext.h"
#include "platform/ui/PfEvent.h"
#include "platform/ui/PfFont.h"

namespace pf {

namespace {
constexpr double kDefaultRowHeight = 44;
constexpr double kWheelGap = 4; // between wheels
} // namespace

// One component: a vertical scroll view whose rows pass the band; its own
// delegate settles it on a row.
class PickerView::Wheel : public ScrollView
{
public:
    const char* className() const override { return "PickerWheel"; }
    // Weak, because the picker owns its wheels and a strong reference back would keep both alive.
    Weak<PickerView> picker;
    int component = 0;
    int rows = 0;
    double rowHeight = kDefaultRowHeight;
    int selected = -1;
    std::map<int, Ref<View>> shown; // row -> view
    std::vector<Ref<View>> spare;   // views that left, offered back
    Ref<Object> settler;            // its scroll delegate (held weakly by the scroll view)

    // The offset that puts a row on the band.
    double offsetFor(int row) const { return row * rowHeight - band(); }
    // Distance from the wheel's top to the band. A wheel 200 high with rows of 44 has it at 78, so
    // row 3 needs the offset 3 * 44 - 78 = 54.
    double band() const { return (bounds().h - rowHeight) / 2; }
    int rowAt(double offsetY) const
    {
        if (rows <= 0)
            return -1;
        // The inverse of offsetFor(), rounded to the nearest row: offset 54 gives (54 + 78) / 44 =
        // 3. Clamping keeps an offset past either end on a real row.
        return std::max(0, std::min(rows - 1, int(std::lround((offsetY + band()) / rowHeight))));
    }
    void configure()
    {
        // The insets let the end rows reach the band. With 10 rows of 44 in a height of 200,
        // offsets run from -78 for row 0 to 440 + 78 - 200 = 318 for row 9. Call this again
        // whenever the bounds, row height or row count change.
        const double b = band();
        EdgeInsets inset;
        inset.top = b;
        inset.bottom = b;
        setContentInset(inset);
        setContentSize(Size{bounds().w, rows * rowHeight});
    }
    void settle()
    {
        const int row = rowAt(contentOffset().y);
        if (row < 0)
            return;
        const double y = offsetFor(row);
        // Already in place, so there is no scroll whose end would call finish().
        if (std::fabs(contentOffset().y - y) < 1e-9)
            finish();
        else
            setContentOffsetOverSeconds(pg::Point{0, y}, PickerView::kSettle);
    }
    void finish()
    {
        const int row = rowAt(contentOffset().y);
        if (Ref<PickerView> p = picker.lock())
            if (row != selected)
            {
                selected = row;
                p->settled(component);
            }
    }
    void placeRows()
    {
        Ref<PickerView> p = picker.lock();
        Ref<PickerViewDelegate> d = p ? p->m_delegate.lock() : nullptr;
        const pg::Rect b = bounds();
        // The bounds' y is the scroll offset. At 54 with a height of 200 and rows of 44, rows 1 to
        // 6 are kept. Without rows, last is -1 and every view leaves.
        const int first = std::max(0, int(std::floor(b.y / rowHeight)));
        const int last = std::min(rows - 1, int(std::ceil((b.y + b.h) / rowHeight)));
        // Views that left go to spare before the loop below, so the rows coming in can use them in
        // the same pass.
        for (auto it = shown.begin(); it != shown.end();)
            if (it->first < first || it->first > last)
            {
                it->second->removeFromSuperview();
                spare.push_back(it->second);
                it = shown.erase(it);
            }
            else
                ++it;
        for (int r = first; r <= last && p; ++r)
        {
            if (shown.count(r))
                continue;
            Ref<View> reuse;
            if (!spare.empty())
            {
                reuse = spare.back();
                spare.pop_back();
            }
            // The delegate may return the old view refilled, a new one, or null to get a plain
            // label with the title.
            Ref<View> v = d ? d->pickerViewViewForRowForComponentReusingView(*p, r, component, reuse) : nullptr;
            if (!v)
            {
                // The spare view may be one of the delegate's own; only a Label can be refilled
                // here.
                auto label = std::dynamic_pointer_cast<Label>(reuse);
                if (!label)
                {
                    label = make<Label>();
                    label->setFont(Font::boldSystemFontOfSize(20));
                    label->setBackgroundColor(Color{0, 0, 0, 0});
                    label->setLineBreakMode(LineBreakMode::TruncateTail);
                }
                label->setText(d ? d->pickerViewTitleForRowForComponent(*p, r, component) : std::u16string());
                v = label;
            }
            // Touches must reach the wheel, which handles both drags and taps on rows.
            v->setUserInteractionEnabled(false);
            v->setFrame(pg::Rect{10, r * rowHeight, std::max(0.0, b.w - 20), rowHeight});
            addSubview(v);
            shown[r] = v;
        }
    }
    void layoutSubviews() override
    {
        ScrollView::layoutSubviews();
        placeRows();
    }
    void touchesEnded(const TouchSet& touches, Event* event) override
    {
        // A tap on a row (not a drag) brings it to the band.
        if (!touches.empty() && !isDragging() && rows > 0)
        {
            const pg::Point at = touches.front()->locationInView(this);
            // Rounded down, not to the nearest, since a row covers its whole height: a tap at 130
            // with rows of 44 is in row 2. Taps below the last row choose the last.
            const int row = std::max(0, std::min(rows - 1, int(std::floor(at.y / rowHeight))));
            setContentOffsetOverSeconds(pg::Point{0, offsetFor(row)}, PickerView::kSettle);
            return;
        }
        ScrollView::touchesEnded(touches, event);
    }
};

namespace {
// The wheel's delegate: settles after a drag or a fling.
class WheelSettler : public Object, public ScrollViewDelegate
{
public:
    // The wheel owns this object through settler, so the way back is weak.
    Weak<PickerView::Wheel> wheel;
    void scrollViewDidEndDraggingWillDecelerate(ScrollView&, bool decelerate) override
    {
        // With a fling still to come, settling waits for scrollViewDidEndDecelerating().
        if (!decelerate)
            if (auto w = wheel.lock())
                w->settle();
    }
    void scrollViewDidEndDecelerating(ScrollView&) override
    {
        if (auto w = wheel.lock())
            w->settle();
    }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override
    {
        // The wheel has arrived, so the row under the band can be reported.
        if (auto w = wheel.lock())
            w->finish();
    }
};
} // namespace

PickerView::PickerView()
{
    setFrame(pg::Rect{0, 0, kWidth, kHeight});
    setBackgroundColor(Color{0.16, 0.17, 0.2, 1});
    setClipsToBounds(true);
}

PickerView::~PickerView() = default;

std::string PickerView::describeState() const
{
    // One number per wheel from the left, -1 for a wheel without rows.
    std::string s = " selected";
    for (const auto& w : m_wheels)
        s += " " + std::to_string(w->selected);
    return s;
}

void PickerView::setDataSource(const Weak<PickerViewDataSource>& d)
{
    m_dataSource = d;
    // The old wheels stay and answer queries until the next layout or selection builds new ones.
    m_built = false;
    setNeedsLayout();
}

void PickerView::setDelegate(const Weak<PickerViewDelegate>& d)
{
    m_delegate = d;
    m_built = false;
    setNeedsLayout();
}

void PickerView::setShowsSelectionIndicator(bool s)
{
    m_showsIndicator = s;
    setNeedsLayout();
}

int PickerView::numberOfRowsInComponent(int c) const
{
    // The count read when the wheel was built or last reloaded; the data source is not asked here.
    return c >= 0 && size_t(c) < m_wheels.size() ? m_wheels[size_t(c)]->rows : 0;
}

Size PickerView::rowSizeForComponent(int c) const
{
    if (c < 0 || size_t(c) >= m_wheels.size())
        return Size{};
    return Size{m_wheels[size_t(c)]->bounds().w, m_wheels[size_t(c)]->rowHeight};
}

int PickerView::selectedRowInComponent(int c) const
{
    return c >= 0 && size_t(c) < m_wheels.size() ? m_wheels[size_t(c)]->selected : -1;
}

void PickerView::selectRowInComponent(int row, int c, bool animated)
{
    // Lets a row be chosen before the first layout, when there are no wheels yet.
    if (!m_built)
        build();
    if (c < 0 || size_t(c) >= m_wheels.size())
        return;
    Wheel& w = *m_wheels[size_t(c)];
    if (row < 0 || row >= w.rows)
        return;
    // By code: the wheel turns, nobody is told.
    w.selected = row;
    // selected is already the new row, so when the turn ends finish() finds no change.
    if (animated)
        w.setContentOffsetOverSeconds(pg::Point{0, w.offsetFor(row)}, kSettle);
    else
        w.setContentOffset(pg::Point{0, w.offsetFor(row)});
}

void PickerView::reloadAllComponents()
{
    build();
}

void PickerView::reloadComponent(int c)
{
    if (c < 0 || size_t(c) >= m_wheels.size())
        return;
    Ref<PickerViewDataSource> src = m_dataSource.lock();
    Wheel& w = *m_wheels[size_t(c)];
    // Only the row count is asked again; the row height stays as build() read it.
    w.rows = src ? std::max(0, src->pickerViewNumberOfRowsInComponent(*this, c)) : 0;
    // Emptying shown makes placeRows() ask for the content of every visible row again, with the
    // old views offered for reuse.
    for (auto& s : w.shown)
    {
        s.second->removeFromSuperview();
        w.spare.push_back(s.second);
    }
    w.shown.clear();
    w.configure();
    // Going from 10 rows to 3 moves a selection of 7 to 2. With no rows it becomes -1, and the
    // next reload that finds rows turns that into 0.
    if (w.selected >= w.rows)
        w.selected = w.rows - 1;
    if (w.selected < 0 && w.rows > 0)
        w.selected = 0;
    w.setContentOffset(pg::Point{0, w.offsetFor(std::max(0, w.selected))});
    w.setNeedsLayout();
}

View* PickerView::viewForRowForComponent(int row, int c) const
{
    if (c < 0 || size_t(c) >= m_wheels.size())
        return nullptr;
    auto it = m_wheels[size_t(c)]->shown.find(row);
    // Null for a row out of sight, as only placed rows have a view. The picker keeps ownership.
    return it == m_wheels[size_t(c)]->shown.end() ? nullptr : it->second.get();
}

void PickerView::build()
{
    // Set before the data source and delegate are called, so a callback that selects a row does
    // not start another build.
    m_built = true;
    std::vector<int> selected;
    for (auto& w : m_wheels)
    {
        // Remembered by position, so a rebuild keeps the selection of each component that still
        // exists.
        selected.push_back(w->selected);
        w->removeFromSuperview();
    }
    m_wheels.clear();
    Ref<PickerViewDataSource> src = m_dataSource.lock();
    Ref<PickerViewDelegate> del = m_delegate.lock();
    // At most 64 wheels. Without a data source n is 0, so the loop below never uses a null src.
    const int n = src ? std::max(0, std::min(64, src->numberOfComponentsInPickerView(*this))) : 0;
    const std::vector<pg::Rect> frames = wheelFrames(n);
    // Needs the picker to be held by a shared pointer already, so build() cannot run from the
    // constructor.
    Ref<PickerView> self = std::static_pointer_cast<PickerView>(shared_from_this());
    for (int c = 0; c < n; ++c)
    {
        auto wheel = make<Wheel>();
        wheel->picker = self;
        wheel->component = c;
        wheel->rows = std::max(0, src->pickerViewNumberOfRowsInComponent(*this, c));
        const double h = del ? del->pickerViewRowHeightForComponent(*this, c) : -1;
        // Zero, negative and non-finite heights fall back to the default; rowAt() divides by this
        // value.
        wheel->rowHeight = h > 0 && std::isfinite(h) ? h : kDefaultRowHeight;
        // Frame and row height come before configure() and offsetFor(), which both compute the
        // band from them.
        wheel->setFrame(frames[size_t(c)]);
        wheel->setBackgroundColor(Color{1, 1, 1, 1});
        wheel->setShowsVerticalScrollIndicator(false);
        wheel->setShowsHorizontalScrollIndicator(false);
        wheel->configure();
        auto settler = make<WheelSettler>();
        settler->wheel = wheel;
        // This is the strong reference that keeps the settler alive, as the scroll view holds its
        // delegate weakly.
        wheel->settler = settler;
        wheel->setDelegate(std::static_pointer_cast<ScrollViewDelegate>(settler));
        const int keep = size_t(c) < selected.size() ? selected[size_t(c)] : 0;
        // The old selection is clamped to the new row count; a wheel that had none (-1) starts at
        // row 0.
        wheel->selected = wheel->rows > 0 ? std::max(0, std::min(wheel->rows - 1, keep)) : -1;
        addSubview(wheel);
        wheel->setContentOffset(pg::Point{0, wheel->offsetFor(std::max(0, wheel->selected))});
        m_wheels.push_back(wheel);
    }
    setNeedsLayout();
}

// The wheels side by side inside the picker's bounds: the delegate's widths,
// the rest of the room shared equally among the wheels without one. When
// every wheel has its width, the room they leave is split on both sides: the
// group stands in the middle of the picker (a wide panel's wheels sit
// across it, not at its left).
std::vector<pg::Rect> PickerView::wheelFrames(int n)
{
    Ref<PickerViewDelegate> del = m_delegate.lock();
    const pg::Rect b = bounds();
    std::vector<double> widths(size_t(n), -1);
    double fixed = 0;
    int free = 0;
    for (int c = 0; c < n; ++c)
    {
        const double w = del ? del->pickerViewWidthForComponent(*this, c) : -1;
        // A width of 0 counts as given. A negative or non-finite one means the wheel takes a
        // share.
        if (w >= 0 && std::isfinite(w))
            widths[size_t(c)] = w, fixed += w;
        else
            ++free;
    }
    // Two gaps at either edge and one between neighbours. A picker 320 wide with two wheels has
    // 320 - 16 - 4 = 300; if one asks for 100, the other gets 200.
    const double room = b.w - 4 * kWheelGap - kWheelGap * std::max(0, n - 1);
    const double share = free ? std::max(0.0, (room - fixed) / free) : 0;
    std::vector<pg::Rect> frames;
    double x = kWheelGap * 2;
    // Two wheels of 100 in that room of 300 leave 100, so the first starts at 8 + 50 = 58 and the
    // second ends 58 before the right edge.
    if (free == 0 && room > fixed)
        x += std::floor((room - fixed) / 2);
    for (int c = 0; c < n; ++c)
    {
        const double w = widths[size_t(c)] >= 0 ? widths[size_t(c)] : share;
        frames.push_back(pg::Rect{x, kWheelGap * 2, w, std::max(0.0, b.h - kWheelGap * 4)});
        x += w + kWheelGap;
    }
    return frames;
}

void PickerView::settled(int component)
{
    // Reached only from a wheel's finish(), so selections made by code do not come through here.
    if (Ref<PickerViewDelegate> d = m_delegate.lock())
        d->pickerViewDidSelectRowInComponent(*this, m_wheels[size_t(component)]->selected, component);
}

void PickerView::layoutSubviews()
{
    if (!m_built)
        build();
    // A picker resized after its wheels were made (one built at an empty
    // frame and sized by its container) lays them out again, each keeping
    // its selected row on the band.
    const std::vector<pg::Rect> frames = wheelFrames(int(m_wheels.size()));
    for (size_t c = 0; c < m_wheels.size(); ++c)
    {
        Wheel& w = *m_wheels[c];
        const pg::Rect was = static_cast<View&>(w).frame();
        const pg::Rect& now = frames[c];
        // An unchanged wheel must be left alone: setting its offset on every layout would stop it
        // from turning.
        if (was.x == now.x && was.y == now.y && was.w == now.w && was.h == now.h)
            continue;
        w.setFrame(now);
        w.configure();
        // Taken from the selected row, not the old offset, because the band moves when the height
        // changes.
        w.setContentOffset(pg::Point{0, w.offsetFor(std::max(0, w.selected))});
        w.setNeedsLayout();
    }
    // The band across the middle, over the wheels.
    const pg::Rect b = bounds();
    // The first wheel gives the band its height. Wheels with other row heights still line up,
    // since each centres its row on the same middle line.
    const double h = m_wheels.empty() ? kDefaultRowHeight : m_wheels.front()->rowHeight;
    if (m_showsIndicator && !m_band)
    {
        m_band = View::create(pg::Rect{});
        m_band->setBackgroundColor(Color{0.45, 0.55, 0.8, 0.35});
        // Lies over the wheels, so it must let touches through to them.
        m_band->setUserInteractionEnabled(false);
    }
    if (m_band)
    {
        if (m_showsIndicator)
        {
            m_band->setFrame(pg::Rect{0, (b.h - h) / 2, b.w, h});
            // Done after build() has added its wheels, so the band comes later than they do.
            addSubview(m_band);
        }
        else
            m_band->removeFromSuperview();
    }
}

// The wheels and the band are subviews, so nothing is left to paint here.
void PickerView::drawRect(const pg::Rect&) {}

} // namespace pf
