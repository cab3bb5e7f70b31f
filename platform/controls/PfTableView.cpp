/*
 * Shows a scrolling table that keeps cells for the rows in view and recycles the others by reuse
 * identifier. Counts from the data source go into m_counts, measure() turns them into positions in
 * m_sections, and placeCells() fits the cells in m_visible to the bounds; each step reads what the
 * one before wrote, so the order matters. Touches become highlights, selections, swipes or
 * reorders, while controls inside a cell climb their superviews to the table and report to
 * cellControlTapped(). Batched edits gather in m_updates, are checked as a whole against the data
 * source, then applied and animated.
 */
#include "platform/controls/PfTableView.h"

#include <algorithm>
#include <cmath>

#include "foundation/base/CsException.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfControlDrawing.h"
#include "platform/controls/PfImageView.h"
#include "platform/controls/PfLabel.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfEvent.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfImage.h"

namespace pf {

namespace {

constexpr double kHighlightDelay = 0.1;
// Serves both as the side inset of grouped rows and as the gap above each section and below the
// last; measure(), the hit test and drawRect() must agree on it.
constexpr double kGroupedMargin = 10;
// Width of the insert or delete control, and equally how far the content view moves right to make
// room for it.
constexpr double kEditingIndent = 32;
constexpr double kAccessoryWidth = 20;
// Sideways travel, in either direction, from which a touch on a row counts as a delete swipe.
constexpr double kSwipe = 30;

const Color kBlue{0.02, 0.45, 0.93, 1};

// A part of a cell that takes its own touches (the editing control, the
// reorder control) and hands them to the table.
class CellPart : public View
{
public:
    // Selects both the drawing and the behaviour: "delete" and "insert" report a tap, "reorder"
    // passes its whole touch to the table, and the accessory kinds are drawn here too. The same
    // strings are compared in cellControlTapped(), so a new kind needs a branch in each place.
    std::string what;
    const char* className() const override { return "CellPart"; }
    TableViewCell* cell() const
    {
        for (View* v = superview(); v; v = v->superview())
            if (auto* c = dynamic_cast<TableViewCell*>(v))
                return c;
        return nullptr;
    }
    TableView* table() const
    {
        for (View* v = superview(); v; v = v->superview())
            if (auto* t = dynamic_cast<TableView*>(v))
                return t;
        return nullptr;
    }
    void touchesBegan(const TouchSet& touches, Event* event) override
    {
        // The part receives the touch instead of the table, so a reorder has to be handed on from
        // its first event; otherwise the table would never record where the drag started. The
        // other kinds act when the touch ends and ignore this stage.
        if (what == "reorder")
            if (TableView* t = table())
                t->touchesBegan(touches, event);
    }
    void touchesMoved(const TouchSet& touches, Event* event) override
    {
        if (what == "reorder")
            if (TableView* t = table())
                t->touchesMoved(touches, event);
    }
    void touchesEnded(const TouchSet& touches, Event* event) override
    {
        TableView* t = table();
        TableViewCell* c = cell();
        // A part that has been taken out of its cell, or whose cell has left the table, finds no
        // owner above it and drops the touch.
        if (!t || !c)
            return;
        if (what == "reorder")
            t->touchesEnded(touches, event);
        else
            t->cellControlTapped(*c, what);
    }
    void drawRect(const pg::Rect&) override
    {
        pg::Context* c = pg::currentContext();
        const pg::Rect b = bounds();
        const double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
        if (what == "delete" || what == "insert")
        {
            c->beginPath();
            c->addEllipseInRect(pg::Rect{cx - 10, cy - 10, 20, 20});
            c->setFillColor(what == "delete" ? pg::Rgba{0.86, 0.15, 0.15, 1} : pg::Rgba{0.2, 0.7, 0.25, 1});
            c->fillPath();
            c->setFillColor(pg::Rgba{1, 1, 1, 1});
            c->fillRect(pg::Rect{cx - 6, cy - 1.5, 12, 3});
            // The plus sign is the minus bar with a second bar across it, so both editing controls
            // share the code above.
            if (what == "insert")
                c->fillRect(pg::Rect{cx - 1.5, cy - 6, 3, 12});
        }
        else if (what == "reorder")
        {
            c->setFillColor(pg::Rgba{0.6, 0.6, 0.6, 1});
            // Three bars 5 apart, centred on the part: i = -1, 0, 1 puts their tops at cy - 6, cy
            // - 1 and cy + 4, each 2 high.
            for (int i = -1; i <= 1; ++i)
                c->fillRect(pg::Rect{cx - 9, cy + i * 5 - 1, 18, 2});
        }
        else if (what == "disclosure" || what == "checkmark")
        {
            c->beginPath();
            if (what == "disclosure")
            {
                c->moveTo(cx - 3, cy - 5);
                c->lineTo(cx + 2, cy);
                c->lineTo(cx - 3, cy + 5);
                c->setStrokeColor(pg::Rgba{0.5, 0.5, 0.5, 1});
            }
            else
            {
                c->moveTo(cx - 6, cy);
                c->lineTo(cx - 2, cy + 5);
                c->lineTo(cx + 6, cy - 6);
                c->setStrokeColor(pg::Rgba{kBlue.r, kBlue.g, kBlue.b, 1});
            }
            c->setLineWidth(2.5);
            c->strokePath();
        }
        else if (what == "detail")
        {
            c->beginPath();
            c->addEllipseInRect(pg::Rect{cx - 11, cy - 11, 22, 22});
            c->setFillColor(pg::Rgba{kBlue.r, kBlue.g, kBlue.b, 1});
            c->fillPath();
            c->beginPath();
            c->moveTo(cx - 2, cy - 5);
            c->lineTo(cx + 3, cy);
            c->lineTo(cx - 2, cy + 5);
            c->setStrokeColor(pg::Rgba{1, 1, 1, 1});
            c->setLineWidth(2.5);
            c->strokePath();
        }
    }
};

// The frame starts empty because layoutSubviews() of the cell sets it. With touches false the part
// is pure decoration and a tap there goes to the row; with true it takes the tap itself.
Ref<CellPart> part(const std::string& what, bool touches)
{
    auto p = View::create<CellPart>(pg::Rect{});
    p->what = what;
    p->setUserInteractionEnabled(touches);
    p->setBackgroundColor(Color{0, 0, 0, 0});
    return p;
}

// The clear background lets the row's colour or selection fill show through, and the white
// highlighted colour keeps the text readable on that fill.
Ref<Label> label(double size, const Color& colour, bool bold = false)
{
    auto l = make<Label>();
    l->setFont(bold ? Font::boldSystemFontOfSize(size) : Font::systemFontOfSize(size));
    l->setTextColor(colour);
    l->setBackgroundColor(Color{0, 0, 0, 0});
    l->setHighlightedTextColor(Color{1, 1, 1, 1});
    return l;
}

} // namespace

// Cells

TableViewCell::TableViewCell(Style style, const std::string& reuseIdentifier)
    : m_style(style), m_reuseIdentifier(reuseIdentifier)
{
    setBackgroundColor(Color{1, 1, 1, 1});
    m_contentView = View::create(pg::Rect{});
    m_contentView->setBackgroundColor(Color{0, 0, 0, 0});
    m_imageView = make<ImageView>();
    m_textLabel = label(style == Style::Value2 ? 12 : 18, style == Style::Value2 ? kBlue : Color{0, 0, 0, 1},
                        style != Style::Value2);
    // Default style has no detail label, so m_detailLabel stays null there. The other three styles
    // must have one, because layoutSubviews() uses it for them without a check.
    if (style != Style::Default)
        m_detailLabel = label(style == Style::Subtitle ? 14 : 16,
                              style == Style::Value1 ? Color{0.22, 0.33, 0.53, 1}
                                                     : style == Style::Subtitle ? Color{0.5, 0.5, 0.5, 1}
                                                                                 : Color{0, 0, 0, 1},
                              style == Style::Value2);
    if (style == Style::Value1)
        m_detailLabel->setTextAlignment(TextAlignment::Right);
    if (style == Style::Value2)
        m_textLabel->setTextAlignment(TextAlignment::Right);
}

Ref<TableViewCell> TableViewCell::create(Style style, const std::string& reuseIdentifier)
{
    auto c = make<TableViewCell>(style, reuseIdentifier);
    c->addParts();
    return c;
}

void TableViewCell::addParts()
{
    // A content view that already has a superview means the parts are in place, so a second call
    // changes nothing.
    if (m_contentView->superview())
        return;
    // Below what a subclass put into the cell or its content view already.
    insertSubviewAtIndex(m_contentView, 0);
    m_contentView->insertSubviewAtIndex(m_imageView, 0);
    m_contentView->insertSubviewAtIndex(m_textLabel, 1);
    if (m_detailLabel)
        m_contentView->insertSubviewAtIndex(m_detailLabel, 2);
}

// Adds to the state text only what differs from a plain cell: the detail when it is not empty, and
// each flag when it is set. The word "confirming" follows from the delete button being there, not
// from a flag of its own.
std::string TableViewCell::describeState() const
{
    std::string s = " text " + quotedForDump(m_textLabel->text());
    if (m_detailLabel && !m_detailLabel->text().empty())
        s += " detail " + quotedForDump(m_detailLabel->text());
    if (m_selected)
        s += " selected";
    if (m_highlighted)
        s += " highlighted";
    if (m_editing)
        s += " editing";
    if (m_deleteButton)
        s += " confirming";
    return s;
}

void TableViewCell::setAccessoryType(AccessoryType a)
{
    m_accessory = a;
    setNeedsLayout();
}

// A view set here wins over the accessory type and keeps the size of its own frame;
// layoutSubviews() moves it to the right edge. Null brings the type back into effect.
void TableViewCell::setAccessoryView(const Ref<View>& v)
{
    m_accessoryView = v;
    setNeedsLayout();
}

void TableViewCell::setBackgroundView(const Ref<View>& v)
{
    // The old view leaves at once, since after the assignment nothing here refers to it any more.
    // The new one is inserted by the next layout, which also fits it to the bounds.
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = v;
    setNeedsLayout();
}

void TableViewCell::setSelectedBackgroundView(const Ref<View>& v)
{
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->removeFromSuperview();
    m_selectedBackgroundView = v;
    setNeedsLayout();
}

void TableViewCell::setSelected(bool s, bool)
{
    // An unchanged value costs nothing, which matters because the table sets these flags freely. A
    // change needs both calls: layout updates the label colours and the selected background,
    // display repaints the fill or separator.
    if (s == m_selected)
        return;
    m_selected = s;
    setNeedsLayout();
    setNeedsDisplay();
}

void TableViewCell::setHighlighted(bool h, bool)
{
    if (h == m_highlighted)
        return;
    m_highlighted = h;
    setNeedsLayout();
    setNeedsDisplay();
}

void TableViewCell::setEditing(bool e, bool)
{
    if (e == m_editing)
        return;
    m_editing = e;
    // Leaving editing drops the insert or delete control and any open confirmation together.
    // Entering it adds nothing yet, because the style of control has to come from the table, which
    // calls setEditingControl() afterwards.
    if (!e)
        setEditingControl(TableViewCellEditingStyle::None, false, std::u16string());
    setNeedsLayout();
}

void TableViewCell::setShowsReorderControl(bool s)
{
    m_showsReorder = s;
    setNeedsLayout();
}

void TableViewCell::prepareForReuse()
{
    setSelected(false);
    setHighlighted(false);
    setEditing(false);
    // Needed although setEditing(false) makes the same call: that one returns early when the cell
    // was not editing, and a swipe opens the delete button on exactly such a cell. Without this
    // line a recycled cell could show the button on another row.
    setEditingControl(TableViewCellEditingStyle::None, false, std::u16string());
}

// Brings the editing control and the delete button in line with the wanted state, creating or
// removing just what differs, so it can be called on every placement. The two are independent:
// after a swipe the style is None while confirming is true, giving a button without a control.
void TableViewCell::setEditingControl(TableViewCellEditingStyle style, bool confirming, const std::u16string& title)
{
    m_editingStyle = style;
    const std::string what = style == TableViewCellEditingStyle::Delete   ? "delete"
                             : style == TableViewCellEditingStyle::Insert ? "insert"
                                                                          : "";
    // The cast relies on m_editingControl being filled from part() alone. A control of the other
    // kind is removed here so that the next step can build the right one.
    if (m_editingControl && (what.empty() || static_cast<CellPart&>(*m_editingControl).what != what))
    {
        m_editingControl->removeFromSuperview();
        m_editingControl.reset();
    }
    // The cell must already be editing, so the table calls setEditing() before this method; in the
    // other order no control would appear.
    if (!what.empty() && m_editing && !m_editingControl)
    {
        m_editingControl = part(what, true);
        addSubview(m_editingControl);
    }
    if (m_deleteButton && !confirming)
    {
        m_deleteButton->removeFromSuperview();
        m_deleteButton.reset();
    }
    // The title is taken when the button is made; a later call with another title leaves a button
    // that is already showing as it is.
    if (confirming && !m_deleteButton)
    {
        m_deleteButton = Button::buttonWithType(Button::Type::Custom);
        m_deleteButton->setIdentifier("delete");
        m_deleteButton->setTitle(title, ControlStateNormal);
        m_deleteButton->setTitleColor(Color{1, 1, 1, 1}, ControlStateNormal);
        m_deleteButton->setBackgroundColor(Color{0.86, 0.15, 0.15, 1});
        // The button belongs to the cell and holds this handler, so a strong reference would form
        // a cycle and the cell would never be freed.
        Weak<TableViewCell> self = std::static_pointer_cast<TableViewCell>(shared_from_this());
        m_deleteButton->addTarget(m_deleteButton, "confirm",
                                  [self](Object&, Control&, Event*) {
                                      // The lock also keeps the cell alive through the tap, in
                                      // which the data source may delete the row.
                                      Ref<TableViewCell> c = self.lock();
                                      if (!c)
                                          return;
                                      for (View* v = c->superview(); v; v = v->superview())
                                          if (auto* t = dynamic_cast<TableView*>(v))
                                              return t->cellControlTapped(*c, "confirm");
                                  },
                                  ControlEventTouchUpInside);
        addSubview(m_deleteButton);
    }
    setNeedsLayout();
}

// Works inwards from both edges: left and right start at the cell's sides, each control takes its
// share, and the content view gets what remains. For a cell 300 wide with an editing control and a
// delete button, left becomes 32 and right 222, so the content is 190 wide.
void TableViewCell::layoutSubviews()
{
    const pg::Rect b = bounds();
    double left = 0, right = b.w;
    if (m_editing && m_editingControl)
    {
        m_editingControl->setFrame(pg::Rect{0, 0, kEditingIndent, b.h});
        left = kEditingIndent;
    }
    if (m_deleteButton)
    {
        // The button covers b.w - 72 to b.w - 8. Putting right at b.w - 78 leaves a gap of 6
        // between it and whatever lies to its left.
        m_deleteButton->setFrame(pg::Rect{b.w - 72, (b.h - 30) / 2, 64, 30});
        right = b.w - 78;
    }
    // The reorder control while editing, else the accessory.
    if (m_reorderControl && !(m_editing && m_showsReorder))
    {
        m_reorderControl->removeFromSuperview();
        m_reorderControl.reset();
    }
    if (m_editing && m_showsReorder && !m_reorderControl)
    {
        m_reorderControl = part("reorder", true);
        addSubview(m_reorderControl);
    }
    if (m_accessoryShown && m_accessoryShown != m_accessoryView)
        m_accessoryShown->removeFromSuperview();
    else if (m_accessoryShown)
        m_accessoryShown->removeFromSuperview();
    m_accessoryShown.reset();
    // With a confirmation open as well, the reorder control sits left of the button: at width 320,
    // right is 242 and the control covers 206 to 242.
    if (m_reorderControl)
    {
        m_reorderControl->setFrame(pg::Rect{right - 36, 0, 36, b.h});
        right -= 36;
    }
    else if (!m_deleteButton && !m_editing)
    {
        if (m_accessoryView)
            m_accessoryShown = m_accessoryView;
        else if (m_accessory == AccessoryType::DisclosureIndicator)
            m_accessoryShown = part("disclosure", false);
        else if (m_accessory == AccessoryType::Checkmark)
            m_accessoryShown = part("checkmark", false);
        else if (m_accessory == AccessoryType::DetailDisclosureButton)
            m_accessoryShown = part("detail", true);
        if (m_accessoryShown)
        {
            // The built-in kinds are 30 wide and as high as the cell; a custom view keeps its size
            // and is centred vertically. Either way 6 is left free at the right edge.
            const double w = m_accessoryView ? m_accessoryView->frame().w : kAccessoryWidth + 10;
            const double h = m_accessoryView ? m_accessoryView->frame().h : b.h;
            m_accessoryShown->setFrame(pg::Rect{right - w - 6, (b.h - h) / 2, w, h});
            addSubview(m_accessoryShown);
            right -= w + 6;
        }
    }
    if (m_backgroundView)
    {
        m_backgroundView->setFrame(b);
        if (m_backgroundView->superview() != this)
            insertSubviewAtIndex(m_backgroundView, 0);
    }
    const bool showSelected = (m_selected || m_highlighted) && m_selectionStyle != SelectionStyle::None;
    if (m_selectedBackgroundView)
    {
        m_selectedBackgroundView->setFrame(b);
        // Index 1 puts the selected background above the normal one, index 0 at the bottom when
        // there is none; in both cases it stays below the content view, so the labels are not
        // covered.
        if (showSelected && m_selectedBackgroundView->superview() != this)
            insertSubviewAtIndex(m_selectedBackgroundView, m_backgroundView ? 1 : 0);
        else if (!showSelected)
            m_selectedBackgroundView->removeFromSuperview();
    }
    m_contentView->setFrame(pg::Rect{left, 0, std::max(0.0, right - left), b.h});
    // The parts as the style places them.
    const double w = std::max(0.0, right - left);
    double x = 10;
    if (m_imageView->image())
    {
        const Size s = m_imageView->image()->size();
        m_imageView->setFrame(pg::Rect{x, (b.h - s.h) / 2, s.w, s.h});
        x += s.w + 10;
    }
    else
        m_imageView->setFrame(pg::Rect{});
    // The text keeps 10 free on both sides. In a content view 300 wide with an image 40 wide, x is
    // 60 and textW 230; without an image they are 10 and 280.
    const double textW = std::max(0.0, w - x - 10);
    switch (m_style)
    {
    case Style::Default: m_textLabel->setFrame(pg::Rect{x, 0, textW, b.h}); break;
    case Style::Value1:
        // Both labels get 60 percent of the width and share the middle fifth, so either may be the
        // longer one. With textW 300 the text spans 0 to 180 and the right-aligned detail 120 to
        // 300, counted from x.
        m_textLabel->setFrame(pg::Rect{x, 0, textW * 0.6, b.h});
        m_detailLabel->setFrame(pg::Rect{x + textW * 0.4, 0, textW * 0.6, b.h});
        break;
    case Style::Value2:
        // A fixed column of 70 for the right-aligned caption, then a gap of 6, so that captions
        // and values line up from row to row.
        m_textLabel->setFrame(pg::Rect{x, 0, 70, b.h});
        m_detailLabel->setFrame(pg::Rect{x + 76, 0, std::max(0.0, textW - 76), b.h});
        break;
    case Style::Subtitle:
        m_textLabel->setFrame(pg::Rect{x, 2, textW, b.h * 0.55});
        m_detailLabel->setFrame(pg::Rect{x, b.h * 0.55, textW, b.h * 0.4});
        break;
    }
    m_textLabel->setHighlighted(showSelected);
    if (m_detailLabel)
        m_detailLabel->setHighlighted(showSelected);
}

// Paints either the selection fill or the separator, never both. With a selected background view
// the fill is left to that view and the separator is still drawn.
void TableViewCell::drawRect(const pg::Rect&)
{
    const bool showSelected = (m_selected || m_highlighted) && m_selectionStyle != SelectionStyle::None;
    pg::Context* c = pg::currentContext();
    if (!showSelected || m_selectedBackgroundView)
    {
        // The separator under the row.
        const pg::Rect b = bounds();
        c->setFillColor(pg::Rgba{m_separator.r, m_separator.g, m_separator.b, m_separator.a});
        c->fillRect(pg::Rect{b.x, b.y + b.h - 1, b.w, 1});
        return;
    }
    c->setFillColor(m_selectionStyle == SelectionStyle::Gray ? pg::Rgba{0.55, 0.55, 0.55, 1}
                                                             : pg::Rgba{kBlue.r, kBlue.g, kBlue.b, 1});
    c->fillRect(bounds());
}

// The table

TableView::TableView(Style style) : m_style(style)
{
    // Rows take their touch at once (a highlight follows 0.1 s later unless
    // scrolling takes it first).
    setDelaysContentTouches(false);
    setAlwaysBounceVertical(true);
    setBackgroundColor(style == Style::Grouped ? Color{0.85, 0.87, 0.9, 1} : Color{1, 1, 1, 1});
}

TableView::~TableView()
{
    // The timer may outlive the table; its handler holds the table weakly, and stopping it here
    // spares a pointless firing.
    if (m_highlightTimer)
        m_highlightTimer->invalidate();
}

// False tells the scroll view that it may not take the touch over for scrolling. Without this,
// dragging a row up or down would scroll the table and cancel the reorder.
bool TableView::touchesShouldCancelInContentView(View* view)
{
    // A row being reordered keeps its touch.
    if (auto* p = dynamic_cast<CellPart*>(view))
        if (p->what == "reorder")
            return false;
    return ScrollView::touchesShouldCancelInContentView(view);
}

void TableView::setDataSource(const Weak<TableViewDataSource>& d)
{
    m_dataSource = d;
    // Marks the rows as not loaded, so the next layout pass reloads everything from the new
    // source. Until then the old counts and cells stay.
    m_loaded = false;
    setNeedsLayout();
}

void TableView::setTableDelegate(const Weak<TableViewDelegate>& d)
{
    m_tableDelegate = d;
    // The table's delegate also serves as the scroll view's, so scroll events and row events reach
    // the same object.
    setDelegate(d);
    setNeedsLayout();
}

void TableView::setRowHeight(double h)
{
    // Negative, infinite and NaN heights are ignored and the previous height stays, since a bad
    // value would spoil every position summed up in measure().
    if (h >= 0 && std::isfinite(h))
        m_rowHeight = h;
    setNeedsLayout();
}

void TableView::setTableHeaderView(const Ref<View>& v)
{
    if (m_tableHeader)
        m_tableHeader->removeFromSuperview();
    m_tableHeader = v;
    if (v)
        addSubview(v);
    setNeedsLayout();
}

void TableView::setTableFooterView(const Ref<View>& v)
{
    if (m_tableFooter)
        m_tableFooter->removeFromSuperview();
    m_tableFooter = v;
    if (v)
        addSubview(v);
    setNeedsLayout();
}

// Hands over the cell queued last under this identifier and removes it from the queue, so the
// caller becomes its owner. Null means none is waiting and the data source has to make one. The
// cell was reset when it was queued, but still carries its old text and images.
Ref<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier)
{
    auto it = m_queues.find(identifier);
    if (it == m_queues.end() || it->second.empty())
        return nullptr;
    Ref<TableViewCell> c = it->second.back();
    it->second.pop_back();
    return c;
}

int TableView::numberOfRowsInSection(int section) const
{
    return section >= 0 && section < int(m_counts.size()) ? m_counts[size_t(section)] : 0;
}

// Tests against m_counts, the rows the table currently knows, and not against the data source,
// which may already be ahead during an update.
bool TableView::validPath(const IndexPath& p) const
{
    return p.section >= 0 && p.section < int(m_counts.size()) && p.row >= 0 && p.row < m_counts[size_t(p.section)];
}

// The order is leave the table, reset, then store. A cell without an identifier could never be
// asked for again, so it is let go and taken off the count of made cells.
void TableView::queue(const Ref<TableViewCell>& cell)
{
    cell->removeFromSuperview();
    cell->prepareForReuse();
    if (!cell->reuseIdentifier().empty())
        m_queues[cell->reuseIdentifier()].push_back(cell);
    else
        --m_madeCells;
}

void TableView::recount()
{
    m_counts.clear();
    Ref<TableViewDataSource> d = source();
    if (!d)
        return;
    // Negative counts from the source are read as zero here. Without a source the table ends up
    // with no sections at all.
    const int sections = std::max(0, d->numberOfSectionsInTableView(*this));
    for (int s = 0; s < sections; ++s)
        m_counts.push_back(std::max(0, d->tableViewNumberOfRowsInSection(*this, s)));
}

// Starts afresh: selection and open confirmation are dropped, and the cells are queued before the
// source is asked, so that it can reuse them. The offset is corrected before placeCells(), or
// cells would be placed for a stretch beyond the new end.
void TableView::reloadData()
{
    for (auto& v : m_visible)
        queue(v.second);
    m_visible.clear();
    m_selected.reset();
    m_confirming.reset();
    recount();
    m_loaded = true;
    measure();
    keepOffsetWithinContent();
    placeCells();
}

void TableView::keepOffsetWithinContent()
{
    // The offset comes back within the shorter content (not while a finger
    // or a fling moves it, which end within it themselves).
    const pg::Point offset = contentOffset();
    // The lowest offset that still fills the view. With no insets and a view 460 high, content of
    // 600 gives 140, so an offset of 200 comes back to 140; content of 300 gives 0, as the top
    // inset bounds it from below.
    const double bottom = std::max(-contentInset().top, contentSize().h + contentInset().bottom - bounds().h);
    if (offset.y > bottom && !isDragging() && !isDecelerating())
        setContentOffset(pg::Point{offset.x, bottom}, false);
}

// Lays out the whole table from top to bottom in one running y, asking the delegate for each row's
// height, visible or not. Must run after every change of m_counts or of the width. Grouped, with
// two sections of two rows 44 high and no headers: tops are 10 and 108, rows of the first at 10
// and 54, and the content is 206 high.
void TableView::measure()
{
    Ref<TableViewDelegate> del = tableDelegate();
    Ref<TableViewDataSource> src = source();
    // The old header and footer views have to leave the table before the list is overwritten, or
    // they would stay on screen with nothing left to remove them.
    for (Section& s : m_sections)
    {
        if (s.header)
            s.header->removeFromSuperview();
        if (s.footer)
            s.footer->removeFromSuperview();
    }
    m_sections.assign(m_counts.size(), Section{});
    const double width = bounds().w;
    double y = 0;
    if (m_tableHeader)
    {
        const pg::Rect f = m_tableHeader->frame();
        m_tableHeader->setFrame(pg::Rect{0, 0, width, f.h});
        y += f.h;
    }
    const bool grouped = m_style == Style::Grouped;
    for (size_t i = 0; i < m_counts.size(); ++i)
    {
        Section& s = m_sections[i];
        const int si = int(i);
        if (grouped)
            y += kGroupedMargin;
        // Taken after the margin, so the gap between grouped sections belongs to neither and a
        // touch there finds no row.
        s.top = y;
        const std::u16string headerTitle = src ? src->tableViewTitleForHeaderInSection(*this, si) : u"";
        const std::u16string footerTitle = src ? src->tableViewTitleForFooterInSection(*this, si) : u"";
        if (del)
        {
            s.header = del->tableViewViewForHeaderInSection(*this, si);
            s.footer = del->tableViewViewForFooterInSection(*this, si);
        }
        // A view from the delegate wins; the source's title is used just when there is none.
        if (!s.header && !headerTitle.empty())
        {
            auto l = label(grouped ? 17 : 18, grouped ? Color{0.3, 0.34, 0.42, 1} : Color{1, 1, 1, 1}, true);
            l->setText(headerTitle);
            if (!grouped)
                l->setBackgroundColor(Color{0.57, 0.63, 0.7, 0.95});
            s.header = l;
        }
        if (!s.footer && !footerTitle.empty())
        {
            auto l = label(15, Color{0.3, 0.34, 0.42, 1});
            l->setText(footerTitle);
            l->setTextAlignment(TextAlignment::Center);
            s.footer = l;
        }
        // The default height applies if there is something to show. A finite height of zero or
        // more from the delegate overrides it even without a view, which reserves empty space; a
        // negative one means the default.
        double hh = s.header ? m_headerHeight : 0, fh = s.footer ? m_footerHeight : 0;
        if (del)
        {
            const double dh = del->tableViewHeightForHeaderInSection(*this, si);
            const double df = del->tableViewHeightForFooterInSection(*this, si);
            if (dh >= 0 && std::isfinite(dh))
                hh = dh;
            if (df >= 0 && std::isfinite(df))
                fh = df;
        }
        s.headerHeight = hh;
        s.footerHeight = fh;
        y += hh;
        for (int r = 0; r < m_counts[i]; ++r)
        {
            double h = m_rowHeight;
            if (del)
            {
                const double d = del->tableViewHeightForRowAtIndexPath(*this, IndexPath{si, r});
                if (d >= 0 && std::isfinite(d))
                    h = d;
            }
            // rowTops and rowHeights grow in step and tops never decrease, because heights are
            // never negative. The binary search in indexPathForRowAtPoint() depends on that.
            s.rowTops.push_back(y);
            s.rowHeights.push_back(h);
            y += h;
        }
        y += fh;
        s.height = y - s.top;
        const double inset = grouped ? kGroupedMargin : 0;
        if (s.header)
        {
            s.header->setFrame(pg::Rect{inset, s.top, width - 2 * inset, hh});
            addSubview(s.header);
        }
        if (s.footer)
        {
            s.footer->setFrame(pg::Rect{inset, y - fh, width - 2 * inset, fh});
            addSubview(s.footer);
        }
    }
    if (grouped && !m_counts.empty())
        y += kGroupedMargin;
    if (m_tableFooter)
    {
        const pg::Rect f = m_tableFooter->frame();
        m_tableFooter->setFrame(pg::Rect{0, y, width, f.h});
        y += f.h;
    }
    setContentSize(Size{width, y});
    setNeedsDisplay();
}

pg::Rect TableView::rectForRowAtIndexPath(const IndexPath& p) const
{
    // m_counts can be refreshed before measure() has rebuilt m_sections, so both are checked. An
    // unknown path gives an empty rectangle.
    if (!validPath(p) || size_t(p.section) >= m_sections.size())
        return pg::Rect{};
    const Section& s = m_sections[size_t(p.section)];
    const double inset = m_style == Style::Grouped ? kGroupedMargin : 0;
    return pg::Rect{inset, s.rowTops[size_t(p.row)], bounds().w - 2 * inset, s.rowHeights[size_t(p.row)]};
}

pg::Rect TableView::rectForSection(int section) const
{
    if (section < 0 || size_t(section) >= m_sections.size())
        return pg::Rect{};
    const Section& s = m_sections[size_t(section)];
    return pg::Rect{0, s.top, bounds().w, s.height};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(pg::Point p) const
{
    const double inset = m_style == Style::Grouped ? kGroupedMargin : 0;
    // The margins beside grouped rows belong to no row; the left edge is included and the right
    // edge is not.
    if (p.x < inset || p.x >= bounds().w - inset)
        return std::nullopt;
    for (size_t i = 0; i < m_sections.size(); ++i)
    {
        const Section& s = m_sections[i];
        if (p.y < s.top || p.y >= s.top + s.height)
            continue;
        // The rows are in order: the last that starts at or above p.
        auto it = std::upper_bound(s.rowTops.begin(), s.rowTops.end(), p.y);
        if (it == s.rowTops.begin())
            return std::nullopt;
        const size_t r = size_t(it - s.rowTops.begin()) - 1;
        // Below the last row lies the footer, which the search also assigns to that row; this test
        // against its height rejects it. A point in the header has no row before it and was
        // rejected above.
        if (p.y < s.rowTops[r] + s.rowHeights[r])
            return IndexPath{int(i), int(r)};
        return std::nullopt;
    }
    return std::nullopt;
}

// Searches by identity, so a cell that has been queued or is leaving in an animation has no path,
// and taps on its controls go nowhere.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const
{
    for (const auto& v : m_visible)
        if (v.second.get() == &cell)
            return v.first;
    return std::nullopt;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const
{
    std::vector<IndexPath> out;
    for (const auto& v : m_visible)
        out.push_back(v.first);
    return out;
}

std::vector<Ref<TableViewCell>> TableView::visibleCells() const
{
    std::vector<Ref<TableViewCell>> out;
    for (const auto& v : m_visible)
        out.push_back(v.second);
    return out;
}

// Gives null for a row that is out of view as well as for one that does not exist; callers use
// this to skip updates that have no cell to act on.
TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& p) const
{
    auto it = m_visible.find(p);
    return it == m_visible.end() ? nullptr : it->second.get();
}

// Makes m_visible match the rows that overlap the bounds, whose y is the scroll offset, and
// refreshes the editing state of all of them. It can be run again at any time, since cells already
// in place are kept.
void TableView::placeCells()
{
    Ref<TableViewDataSource> src = source();
    const pg::Rect b = bounds();
    // Rows that left the view go to their queues first, so that the rows
    // coming in can take them.
    for (auto it = m_visible.begin(); it != m_visible.end();)
    {
        const pg::Rect r = rectForRowAtIndexPath(it->first);
        // A row that merely touches an edge does not count: one ending at 88 leaves when the view
        // starts at 88. The loop further down applies the same limits, otherwise a cell could be
        // queued and fetched again on each pass.
        const bool seen = validPath(it->first) && r.y + r.h > b.y && r.y < b.y + b.h;
        if (!seen)
        {
            queue(it->second);
            it = m_visible.erase(it);
        }
        else
            ++it;
    }
    if (!src)
        return;
    Ref<TableViewDelegate> del = tableDelegate();
    for (size_t i = 0; i < m_sections.size(); ++i)
    {
        const Section& s = m_sections[i];
        // Skips whole sections outside the view, so a long table does not have all its rows tested
        // on every scroll step.
        if (s.top > b.y + b.h || s.top + s.height < b.y)
            continue;
        for (size_t r = 0; r < s.rowTops.size(); ++r)
        {
            if (s.rowTops[r] + s.rowHeights[r] <= b.y || s.rowTops[r] >= b.y + b.h)
                continue;
            const IndexPath p{int(i), int(r)};
            Ref<TableViewCell> cell;
            auto it = m_visible.find(p);
            if (it != m_visible.end())
                cell = it->second;
            else
            {
                // The table does not see whether the source dequeues or creates, so it compares
                // the total of queued cells before and after the call: one fewer means reuse, the
                // same total means a new cell.
                const size_t queued = [&] {
                    size_t n = 0;
                    for (const auto& q : m_queues)
                        n += q.second.size();
                    return n;
                }();
                cell = src->tableViewCellForRowAtIndexPath(*this, p);
                if (!cell)
                    throw CsException(1004); // the data source must give a cell
                size_t after = 0;
                for (const auto& q : m_queues)
                    after += q.second.size();
                // A cell that came from no queue is a new one.
                if (after == queued)
                    ++m_madeCells;
                // A recycled cell was reset, so the selection has to be put back from m_selected
                // when its row scrolls into view again.
                cell->setSelected(m_selected && *m_selected == p);
                // Grouped rows lie on the section's rounded body.
                if (m_style == Style::Grouped)
                    cell->setBackgroundColor(Color{0, 0, 0, 0});
                cell->setEditing(m_editing);
                // Entered before the delegate is told, so that lookups such as indexPathForCell()
                // already work inside its callback. The frame is set after it.
                m_visible[p] = cell;
                if (del)
                    del->tableViewWillDisplayCellForRowAtIndexPath(*this, *cell, p);
            }
            cell->setFrame(rectForRowAtIndexPath(p));
            // A grouped section's border closes its last row: no separator
            // there to draw over the rounded corners.
            const Color separator =
                m_style == Style::Grouped && r + 1 == s.rowTops.size() ? Color{0, 0, 0, 0} : m_separatorColor;
            // Compared on every pass because a cell that stays can become the last of its section,
            // or stop being it, when rows around it change. Repainting is asked for just on a
            // change.
            if (!(cell->m_separator == separator))
            {
                cell->m_separator = separator;
                cell->setNeedsDisplay();
            }
            if (m_editing)
            {
                const bool canEdit = src->tableViewCanEditRowAtIndexPath(*this, p);
                const TableViewCellEditingStyle style =
                    !canEdit ? TableViewCellEditingStyle::None
                    : del    ? del->tableViewEditingStyleForRowAtIndexPath(*this, p)
                             : TableViewCellEditingStyle::Delete;
                cell->setShowsReorderControl(src->tableViewCanMoveRowAtIndexPath(*this, p));
                const bool confirming = m_confirming && *m_confirming == p;
                cell->setEditingControl(style, confirming,
                                        del ? del->tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(*this, p)
                                            : u"Delete");
            }
            else
                cell->setEditingControl(TableViewCellEditingStyle::None, m_confirming && *m_confirming == p,
                                        del ? del->tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(*this, p)
                                            : u"Delete");
            // Index 0 puts cells beneath the headers, footers and whatever else the table holds.
            if (cell->superview() != this)
                insertSubviewAtIndex(cell, 0);
        }
    }
}

void TableView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    if (!m_loaded && source())
    {
        reloadData();
        return;
    }
    // Row and header widths follow the bounds, so a changed width calls for new positions. A mere
    // scroll leaves the width alone and goes straight to placing cells.
    if (m_sections.empty() || (!m_sections.empty() && std::fabs(contentSize().w - bounds().w) > 1e-9))
        measure();
    placeCells();
}

void TableView::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    const pg::Rect b = bounds();
    const bool grouped = m_style == Style::Grouped;
    for (const Section& s : m_sections)
    {
        if (s.rowTops.empty())
            continue;
        // The body spans the rows alone, so header and footer lie outside it on the table's
        // background. Cells in grouped tables are clear, which is why this shows through.
        const double top = s.rowTops.front(), bottom = s.rowTops.back() + s.rowHeights.back();
        if (bottom < b.y || top > b.y + b.h)
            continue;
        if (grouped)
        {
            // A rounded white body under the section's rows.
            c->beginPath();
            controldrawing::addRoundedRect(*c, pg::Rect{kGroupedMargin, top, b.w - 2 * kGroupedMargin, bottom - top},
                                           8);
            c->setFillColor(pg::Rgba{1, 1, 1, 1});
            c->fillPath();
            c->beginPath();
            controldrawing::addRoundedRect(
                *c, pg::Rect{kGroupedMargin + 0.5, top + 0.5, b.w - 2 * kGroupedMargin - 1, bottom - top - 1}, 8);
            c->setStrokeColor(pg::Rgba{0.7, 0.7, 0.72, 1});
            c->setLineWidth(1);
            c->strokePath();
        }

    }
}

// Selection

void TableView::selectRowAtIndexPath(const std::optional<IndexPath>& p, bool animated, TableViewScrollPosition pos)
{
    if (m_selected && (!p || *p != *m_selected))
        if (TableViewCell* c = cellForRowAtIndexPath(*m_selected))
            c->setSelected(false, animated);
    m_selected.reset();
    if (!p || !validPath(*p))
        return;
    // Set before scrolling, so that a cell created on the way to the row picks its selection up in
    // placeCells(). A cell that is already there is handled below.
    m_selected = *p;
    if (pos != TableViewScrollPosition::None)
        scrollToRowAtIndexPath(*p, pos, animated);
    if (TableViewCell* c = cellForRowAtIndexPath(*p))
        c->setSelected(true, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& p, bool animated)
{
    if (!m_selected || *m_selected != p)
        return;
    m_selected.reset();
    if (TableViewCell* c = cellForRowAtIndexPath(p))
        c->setSelected(false, animated);
}

void TableView::scrollToRowAtIndexPath(const IndexPath& p, TableViewScrollPosition pos, bool animated)
{
    if (!validPath(p))
        return;
    const pg::Rect r = rectForRowAtIndexPath(p);
    const pg::Rect b = bounds();
    const pg::Rect range = offsetRange();
    double y = b.y;
    switch (pos)
    {
    case TableViewScrollPosition::Top: y = r.y; break;
    case TableViewScrollPosition::Middle: y = r.y + r.h / 2 - b.h / 2; break;
    case TableViewScrollPosition::Bottom: y = r.y + r.h - b.h; break;
    // Scrolls the least distance that shows the row, and not at all when it is fully in view.
    case TableViewScrollPosition::None:
        if (r.y < b.y)
            y = r.y;
        else if (r.y + r.h > b.y + b.h)
            y = r.y + r.h - b.h;
        break;
    }
    // Rows near the ends cannot reach every position. With a view 460 high, a row at 880 that is
    // 44 high asks for 672 in the middle; if the range ends at 500, the table stops there.
    y = std::max(range.y, std::min(range.y + range.h, y));
    setContentOffset(pg::Point{b.x, y}, animated);
}

void TableView::highlightLater(const IndexPath& p)
{
    if (m_highlightTimer)
        m_highlightTimer->invalidate();
    Weak<TableView> self = std::static_pointer_cast<TableView>(shared_from_this());
    // By the time the timer fires the touch may have ended, become a swipe or started on another
    // row, so the row is compared once more. The weak reference keeps a pending timer from holding
    // the table.
    m_highlightTimer = Timer::scheduled(kHighlightDelay, false, [self, p](Timer&) {
        Ref<TableView> t = self.lock();
        if (!t || !t->m_touchRow || *t->m_touchRow != p)
            return;
        if (TableViewCell* c = t->cellForRowAtIndexPath(p))
            c->setHighlighted(true);
    });
}

void TableView::finishSelection(const IndexPath& touched)
{
    Ref<TableViewDelegate> del = tableDelegate();
    std::optional<IndexPath> p = touched;
    // The delegate may answer with another row or with none, which refuses the selection. The
    // highlight was on the touched row, so that one is cleared whatever the answer.
    if (del)
        p = del->tableViewWillSelectRowAtIndexPath(*this, touched);
    if (TableViewCell* c = cellForRowAtIndexPath(touched))
        c->setHighlighted(false);
    if (!p || !validPath(*p))
        return;
    if (m_selected && *m_selected != *p)
    {
        // Copied first, because deselectRowAtIndexPath() resets m_selected and the delegate must
        // still be told which row it was. Tapping the row that is already selected skips this and
        // just reports the selection again.
        const IndexPath old = *m_selected;
        deselectRowAtIndexPath(old, false);
        if (del)
            del->tableViewDidDeselectRowAtIndexPath(*this, old);
    }
    m_selected = *p;
    if (TableViewCell* c = cellForRowAtIndexPath(*p))
        c->setSelected(true);
    // Told last, when table and cell already agree, so the delegate can deselect the row again
    // from within the callback.
    if (del)
        del->tableViewDidSelectRowAtIndexPath(*this, *p);
}

void TableView::endSwipe()
{
    if (!m_confirming)
        return;
    m_confirming.reset();
    placeCells();
}

// Records where the touch began and which row it hit; the later touch methods work from
// m_touchRow, and clearing that is how a touch is taken out of play.
void TableView::touchesBegan(const TouchSet& touches, Event*)
{
    if (touches.empty())
        return;
    const pg::Point p = touches.front()->locationInView(this);
    m_touchStart = p;
    m_touchMoved = false;
    m_touchRow = indexPathForRowAtPoint(p);
    m_reorderFrom.reset();
    // A touch on a row with its reorder control starts a reorder.
    if (m_touchRow && m_editing)
        if (TableViewCell* c = cellForRowAtIndexPath(*m_touchRow))
            if (c->m_reorderControl && c->m_reorderControl->hitTest(c->m_reorderControl->convertPointFromView(p, this)))
                m_reorderFrom = m_touchRow;
    // A touch elsewhere hides a delete confirmation.
    if (m_confirming && (!m_touchRow || *m_touchRow != *m_confirming))
    {
        endSwipe();
        // Such a touch is used up by closing the confirmation; without this reset its end would
        // also select the row beneath it.
        m_touchRow.reset();
        return;
    }
    const bool selectable = m_editing ? m_allowsSelectionEditing : m_allowsSelection;
    if (m_touchRow && selectable && !m_reorderFrom)
        highlightLater(*m_touchRow);
}

void TableView::touchesMoved(const TouchSet& touches, Event*)
{
    if (touches.empty() || !m_touchRow)
        return;
    const pg::Point p = touches.front()->locationInView(this);
    const double dx = p.x - m_touchStart.x, dy = p.y - m_touchStart.y;
    // More than 10 in either direction makes it a drag for good: m_touchMoved is not cleared on
    // the way back, so the end of the touch selects nothing.
    if (std::fabs(dx) > 10 || std::fabs(dy) > 10)
        m_touchMoved = true;
    if (m_touchMoved)
        if (TableViewCell* c = cellForRowAtIndexPath(*m_touchRow))
            c->setHighlighted(false);
    // A swipe across a row (not while editing) offers to delete it.
    Ref<TableViewDataSource> src = source();
    Ref<TableViewDelegate> del = tableDelegate();
    // The path must be long and flat: dx -34 with dy 6 opens the confirmation, dx -34 with dy 25
    // does not. The row must also be editable and, if there is a delegate, have the delete style.
    if (!m_editing && !m_confirming && std::fabs(dx) >= kSwipe && std::fabs(dy) < 20 && src &&
        src->tableViewCanEditRowAtIndexPath(*this, *m_touchRow) &&
        (!del || del->tableViewEditingStyleForRowAtIndexPath(*this, *m_touchRow) == TableViewCellEditingStyle::Delete))
    {
        m_confirming = m_touchRow;
        // Ends the row's part in this touch, so lifting the finger does not select the row just
        // swiped.
        m_touchRow.reset();
        placeCells();
    }
}

void TableView::touchesEnded(const TouchSet& touches, Event*)
{
    // A quick tap ends before the highlight is due; stopping the timer keeps it from coming on
    // afterwards, and the selection below does not need it.
    if (m_highlightTimer)
        m_highlightTimer->invalidate();
    const std::optional<IndexPath> row = m_touchRow;
    m_touchRow.reset();
    if (!row || touches.empty())
        return;
    const pg::Point p = touches.front()->locationInView(this);
    if (m_reorderFrom)
    {
        // The row goes where the touch ended (within its section's rows or
        // another's), as the data source is told.
        const IndexPath from = *m_reorderFrom;
        m_reorderFrom.reset();
        std::optional<IndexPath> to = indexPathForRowAtPoint(p);
        // The delegate may redirect the drop. The result must differ from the start and name an
        // existing row, otherwise nothing moves and the data source is not asked.
        if (to)
            if (Ref<TableViewDelegate> d = tableDelegate())
                to = d->tableViewTargetIndexPathForMoveFromRowAtIndexPathToProposedIndexPath(*this, from, *to);
        if (!to || *to == from || !validPath(*to))
            return;
        if (Ref<TableViewDataSource> src = source())
        {
            src->tableViewMoveRowAtIndexPathToIndexPath(*this, from, *to);
            // The table's own rows follow, whatever the source did.
            m_counts[size_t(from.section)] -= 1;
            m_counts[size_t(to->section)] += 1;
            std::map<IndexPath, Ref<TableViewCell>> moved;
            for (auto& v : m_visible)
            {
                IndexPath q = v.first;
                if (q == from)
                    q = *to;
                else
                {
                    // First closes the gap at the old place, then opens one at the new. Moving row
                    // 0 to 2 among four rows: 1 becomes 0, 2 becomes 1, and 3 becomes 2 and then 3
                    // again, which leaves 2 free for the moved row.
                    if (q.section == from.section && q.row > from.row)
                        --q.row;
                    if (q.section == to->section && q.row >= to->row)
                        ++q.row;
                }
                moved[q] = v.second;
            }
            m_visible.swap(moved);
            m_selected.reset();
            measure();
            placeCells();
        }
        return;
    }
    const bool selectable = m_editing ? m_allowsSelectionEditing : m_allowsSelection;
    if (m_touchMoved || !selectable)
    {
        if (TableViewCell* c = cellForRowAtIndexPath(*row))
            c->setHighlighted(false);
        return;
    }
    if (indexPathForRowAtPoint(p) != row)
        return;
    finishSelection(*row);
}

// Undoes what the touch started, without selecting or moving anything, for instance when scrolling
// takes the touch over.
void TableView::touchesCancelled(const TouchSet&, Event*)
{
    if (m_highlightTimer)
        m_highlightTimer->invalidate();
    if (m_touchRow)
        if (TableViewCell* c = cellForRowAtIndexPath(*m_touchRow))
            c->setHighlighted(false);
    m_touchRow.reset();
    m_reorderFrom.reset();
}

void TableView::cellControlTapped(TableViewCell& cell, const std::string& what)
{
    const std::optional<IndexPath> p = indexPathForCell(cell);
    if (!p)
        return;
    Ref<TableViewDataSource> src = source();
    Ref<TableViewDelegate> del = tableDelegate();
    // The callbacks below may release the last reference to the table from outside; this one keeps
    // it alive until the method returns.
    Ref<Object> keep = shared_from_this();
    if (what == "delete")
    {
        // The delete control shows (or hides) the confirmation.
        m_confirming = m_confirming && *m_confirming == *p ? std::nullopt : p;
        placeCells();
    }
    else if (what == "insert")
    {
        if (src)
            src->tableViewCommitEditingStyleForRowAtIndexPath(*this, TableViewCellEditingStyle::Insert, *p);
    }
    else if (what == "confirm")
    {
        // The confirmation is closed before the source deletes the row. Otherwise m_confirming
        // would still hold this path during the source's own updates, when it may come to mean
        // another row.
        m_confirming.reset();
        placeCells();
        if (src)
            src->tableViewCommitEditingStyleForRowAtIndexPath(*this, TableViewCellEditingStyle::Delete, *p);
    }
    else if (what == "detail")
    {
        if (del)
            del->tableViewAccessoryButtonTappedForRowWithIndexPath(*this, *p);
    }
}

void TableView::setEditing(bool e, bool animated)
{
    if (e == m_editing)
        return;
    // Both the table's flag and each cell's must be set before placeCells(), which reads the first
    // and whose editing controls depend on the second.
    m_editing = e;
    m_confirming.reset();
    for (auto& v : m_visible)
        v.second->setEditing(e, animated);
    placeCells();
}

// Updates

void TableView::beginUpdates()
{
    ++m_updateLevel;
}

void TableView::endUpdates()
{
    // An end without a beginning is ignored, and in nested batches just the outermost one applies
    // the updates.
    if (m_updateLevel <= 0)
        return;
    if (--m_updateLevel > 0)
        return;
    std::vector<Update> updates;
    updates.swap(m_updates);
    m_updates = updates;
    try
    {
        applyUpdates();
    }
    catch (...)
    {
        // A refused batch is dropped whole, so its entries do not mix into the next one; the
        // exception then goes on to the caller.
        m_updates.clear();
        throw;
    }
    m_updates.clear();
}

namespace {
// Outside a batch the single change gets its own begin and end and is applied at once, and throws
// at once if the source disagrees. Inside one it is just recorded. The level is passed in by
// value, because beginUpdates() changes the member.
template <class F> void batch(TableView& t, int level, F f)
{
    if (level == 0)
        t.beginUpdates();
    f();
    if (level == 0)
        t.endUpdates();
}
} // namespace

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation a)
{
    batch(*this, m_updateLevel, [&] {
        for (const IndexPath& p : paths)
            m_updates.push_back(Update{Update::InsertRow, p, p, a});
    });
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation a)
{
    batch(*this, m_updateLevel, [&] {
        for (const IndexPath& p : paths)
            m_updates.push_back(Update{Update::DeleteRow, p, p, a});
    });
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation a)
{
    batch(*this, m_updateLevel, [&] {
        for (const IndexPath& p : paths)
            m_updates.push_back(Update{Update::ReloadRow, p, p, a});
    });
}

void TableView::moveRowAtIndexPathToIndexPath(const IndexPath& from, const IndexPath& to)
{
    batch(*this, m_updateLevel, [&] { m_updates.push_back(Update{Update::MoveRow, from, to}); });
}

void TableView::insertSections(const std::set<int>& sections, TableViewRowAnimation a)
{
    batch(*this, m_updateLevel, [&] {
        for (int s : sections)
            m_updates.push_back(Update{Update::InsertSection, IndexPath{s, 0}, IndexPath{s, 0}, a});
    });
}

void TableView::deleteSections(const std::set<int>& sections, TableViewRowAnimation a)
{
    batch(*this, m_updateLevel, [&] {
        for (int s : sections)
            m_updates.push_back(Update{Update::DeleteSection, IndexPath{s, 0}, IndexPath{s, 0}, a});
    });
}

void TableView::reloadSections(const std::set<int>& sections, TableViewRowAnimation a)
{
    batch(*this, m_updateLevel, [&] {
        for (int s : sections)
            m_updates.push_back(Update{Update::ReloadSection, IndexPath{s, 0}, IndexPath{s, 0}, a});
    });
}

void TableView::moveSectionToSection(int from, int to)
{
    batch(*this, m_updateLevel, [&] {
        m_updates.push_back(Update{Update::MoveSection, IndexPath{from, 0}, IndexPath{to, 0}});
    });
}

// Builds the new table as lists of old paths, checks it against the data source, and then carries
// cells and selection over. Deleting row 0 of three and inserting at 2 leaves old rows 1 and 2,
// then a new one, so the source must report three rows.
void TableView::applyUpdates()
{
    if (!m_loaded)
    {
        // Nothing shown yet: the data source's counts are the rows.
        reloadData();
        return;
    }
    // Each refusal below comes before m_counts, m_visible or m_selected is touched, so a rejected
    // batch leaves the table as it was.
    const auto refuse = [] { throw CsException(1004); };
    const int oldSections = int(m_counts.size());
    // Old sections: deleted, reloaded, moved (old index to new index).
    std::set<int> deletedSections, reloadedSections, insertedSections;
    std::map<int, int> sectionMoves; // new index -> old index
    std::set<int> movedFrom;
    for (const Update& u : m_updates)
    {
        const int s = u.a.section;
        switch (u.kind)
        {
        case Update::DeleteSection:
        case Update::ReloadSection:
            if (s < 0 || s >= oldSections)
                refuse();
            (u.kind == Update::DeleteSection ? deletedSections : reloadedSections).insert(s);
            break;
        case Update::InsertSection:
            if (s < 0)
                refuse();
            insertedSections.insert(s);
            break;
        case Update::MoveSection:
            // A section may be moved once, and no two may go to the same index; a second entry for
            // either is refused.
            if (s < 0 || s >= oldSections || u.b.section < 0 || !movedFrom.insert(s).second ||
                sectionMoves.count(u.b.section))
                refuse();
            sectionMoves[u.b.section] = s;
            break;
        default: break;
        }
    }
    // The new sections: survivors in order, then insertions and move
    // targets at their new indexes, ascending.
    std::vector<int> sections; // old index, or -1 for a new section
    for (int s = 0; s < oldSections; ++s)
        if (!deletedSections.count(s) && !movedFrom.count(s))
            sections.push_back(s);
    std::map<int, int> placed; // new index -> old index or -1
    for (int s : insertedSections)
        placed[s] = -1;
    for (const auto& m : sectionMoves)
    {
        if (placed.count(m.first))
            refuse();
        placed[m.first] = m.second;
    }
    // The map runs in ascending order, so each index is final when it is used: later insertions
    // land behind it. Moving section 0 to 2 among three leaves 1 and 2, and then gives 1, 2, 0.
    for (const auto& p : placed)
    {
        // An index equal to the size appends; a larger one would leave a hole. With two sections
        // so far, 2 is accepted and 3 refused.
        if (p.first > int(sections.size()))
            refuse();
        sections.insert(sections.begin() + p.first, p.second);
    }
    // Rows of each old section that survive, by old path; new rows.
    std::set<IndexPath> deletedRows, reloadedRows, movedFromRows;
    std::map<IndexPath, IndexPath> rowMoves; // new path -> old path
    std::set<IndexPath> insertedRows;
    for (const Update& u : m_updates)
    {
        switch (u.kind)
        {
        case Update::DeleteRow:
        case Update::ReloadRow:
            // These paths refer to the old table, where m_counts still holds the old counts. A row
            // in a section deleted by the same batch cannot be named as well.
            if (!validPath(u.a) || deletedSections.count(u.a.section))
                refuse();
            (u.kind == Update::DeleteRow ? deletedRows : reloadedRows).insert(u.a);
            break;
        case Update::InsertRow:
            if (u.a.section < 0 || u.a.row < 0)
                refuse();
            insertedRows.insert(u.a);
            break;
        case Update::MoveRow:
            if (!validPath(u.a) || deletedSections.count(u.a.section) || !movedFromRows.insert(u.a).second ||
                rowMoves.count(u.b) || u.b.section < 0 || u.b.row < 0)
                refuse();
            rowMoves[u.b] = u.a;
            break;
        default: break;
        }
    }
    // Each new section's rows as old paths (section -1: a new row).
    std::vector<std::vector<IndexPath>> rows(sections.size());
    for (size_t n = 0; n < sections.size(); ++n)
    {
        const int old = sections[n];
        if (old < 0 || reloadedSections.count(old))
            continue; // filled from the data source below
        for (int r = 0; r < m_counts[size_t(old)]; ++r)
        {
            const IndexPath p{old, r};
            if (!deletedRows.count(p) && !movedFromRows.count(p))
                rows[n].push_back(p);
        }
    }
    std::map<IndexPath, IndexPath> placedRows; // new path -> old path or none
    for (const IndexPath& p : insertedRows)
        placedRows[p] = IndexPath{-1, -1};
    for (const auto& m : rowMoves)
    {
        if (placedRows.count(m.first))
            refuse();
        placedRows[m.first] = m.second;
    }
    const auto wholeSection = [&](size_t n) { return sections[n] < 0 || reloadedSections.count(sections[n]) > 0; };
    // Same scheme as for the sections: deleting row 1 of four leaves 0, 2, 3, and inserting at 1
    // and 2 gives 0, new, new, 2, 3.
    for (const auto& p : placedRows)
    {
        if (size_t(p.first.section) >= rows.size())
            refuse();
        // The rows of a new or reloaded section come from the source, so there is nothing yet to
        // check the index against.
        if (wholeSection(size_t(p.first.section)))
            continue; // placed below, once its count is known
        auto& list = rows[size_t(p.first.section)];
        if (p.first.row > int(list.size()))
            refuse();
        list.insert(list.begin() + p.first.row, p.second);
    }
    // The data source must agree.
    Ref<TableViewDataSource> src = source();
    if (!src)
        refuse();
    if (src->numberOfSectionsInTableView(*this) != int(sections.size()))
        refuse();
    std::vector<int> counts(sections.size());
    for (size_t n = 0; n < sections.size(); ++n)
    {
        const int want = src->tableViewNumberOfRowsInSection(*this, int(n));
        if (want < 0)
            refuse();
        if (wholeSection(n))
        {
            // A new or reloaded section's rows are the source's, with the
            // rows moved into it where they were put.
            rows[n].assign(size_t(want), IndexPath{-1, -1});
            for (const auto& p : placedRows)
                if (size_t(p.first.section) == n)
                {
                    if (p.first.row >= want)
                        refuse();
                    rows[n][size_t(p.first.row)] = p.second;
                }
        }
        // For a section that was neither new nor reloaded, the edits must add up to exactly what
        // the source reports. This catches a source changed without the matching call, or the
        // reverse.
        if (int(rows[n].size()) != want)
            refuse();
        counts[n] = want;
    }
    // Agreed. The animations of the rows that go and come: a row's own,
    // else its section's.
    std::map<IndexPath, TableViewRowAnimation> rowOut, rowIn; // old paths; new paths
    std::map<int, TableViewRowAnimation> sectionOut, sectionIn; // old sections; new sections
    bool animates = false;
    for (const Update& u : m_updates)
    {
        animates = animates || u.animation != TableViewRowAnimation::None;
        switch (u.kind)
        {
        case Update::DeleteRow: rowOut[u.a] = u.animation; break;
        case Update::ReloadRow: rowOut[u.a] = u.animation; break;
        case Update::InsertRow: rowIn[u.a] = u.animation; break;
        case Update::DeleteSection: sectionOut[u.a.section] = u.animation; break;
        case Update::ReloadSection: sectionOut[u.a.section] = u.animation; break;
        case Update::InsertSection: sectionIn[u.a.section] = u.animation; break;
        default: break;
        }
    }
    // A reloaded section leaves under its old index and arrives under its new one, so its
    // animation is copied across for the rows coming in.
    for (size_t n = 0; n < sections.size(); ++n)
        if (sections[n] >= 0 && reloadedSections.count(sections[n]))
            sectionIn[int(n)] = sectionOut[sections[n]];
    std::map<IndexPath, pg::Rect> cameFrom; // new path of a staying row -> its old rectangle
    std::map<IndexPath, TableViewRowAnimation> arriving;
    if (animates && window())
        for (size_t n = 0; n < rows.size(); ++n)
            for (size_t r = 0; r < rows[n].size(); ++r)
            {
                const IndexPath old = rows[n][r], now{int(n), int(r)};
                if (old.section >= 0 && !reloadedRows.count(old))
                    cameFrom[now] = rectForRowAtIndexPath(old);
                else
                {
                    auto in = rowIn.find(now);
                    auto sec = sectionIn.find(int(n));
                    auto rel = old.section >= 0 ? rowOut.find(old) : rowOut.end();
                    // The row's own insertion comes first, then the animation of its reload, then
                    // that of its section, and a fade when none was given.
                    arriving[now] = in != rowIn.end()     ? in->second
                                    : rel != rowOut.end() ? rel->second
                                    : sec != sectionIn.end() ? sec->second
                                                             : TableViewRowAnimation::Fade;
                }
            }
    std::map<TableViewCell*, pg::Rect> oldFrames;
    for (const auto& v : m_visible)
        oldFrames[v.second.get()] = v.second->frame();
    // The cells of surviving rows move to their new paths.
    std::map<IndexPath, Ref<TableViewCell>> visible;
    std::optional<IndexPath> selected;
    for (size_t n = 0; n < rows.size(); ++n)
        for (size_t r = 0; r < rows[n].size(); ++r)
        {
            const IndexPath old = rows[n][r];
            if (old.section < 0)
                continue;
            const IndexPath now{int(n), int(r)};
            auto it = m_visible.find(old);
            // A reloaded row keeps its place in the list but not its cell, which stays behind in
            // m_visible and is treated as leaving; placeCells() then asks the source for another.
            // The selection is dropped for such a row too.
            if (it != m_visible.end() && !reloadedRows.count(old))
            {
                visible[now] = it->second;
                m_visible.erase(it);
            }
            if (m_selected && *m_selected == old && !reloadedRows.count(old))
                selected = now;
        }
    std::vector<std::pair<Ref<TableViewCell>, TableViewRowAnimation>> leaving;
    // What remains here belongs to rows that are deleted or reloaded, singly or with their
    // section. Animated cells are held back from the queues, since otherwise placeCells() could
    // hand one out while it still has to be seen leaving.
    for (auto& v : m_visible)
    {
        auto row = rowOut.find(v.first);
        auto sec = sectionOut.find(v.first.section);
        const TableViewRowAnimation a = row != rowOut.end()   ? row->second
                                        : sec != sectionOut.end() ? sec->second
                                                                  : TableViewRowAnimation::Fade;
        if (animates && window() && a != TableViewRowAnimation::None)
            leaving.emplace_back(v.second, a);
        else
            queue(v.second);
    }
    m_visible.swap(visible);
    m_selected = selected;
    m_confirming.reset();
    m_counts = counts;
    // The order is the same as in reloadData(): positions, then offset, then cells. The animation
    // comes last because it starts from the final frames.
    measure();
    keepOffsetWithinContent();
    placeCells();
    if (animates && window())
        animateRows(oldFrames, leaving, arriving, cameFrom);
}

namespace {

// Where a row's cell is when it has gone (or before it comes) by an
// animation, and its opacity there.
pg::Rect rowAnimationEnd(const pg::Rect& r, TableViewRowAnimation a, double& alpha)
{
    alpha = a == TableViewRowAnimation::Left || a == TableViewRowAnimation::Right ? 1 : 0;
    switch (a)
    {
    case TableViewRowAnimation::Right: return pg::Rect{r.x + r.w, r.y, r.w, r.h};
    case TableViewRowAnimation::Left: return pg::Rect{r.x - r.w, r.y, r.w, r.h};
    case TableViewRowAnimation::Top: return pg::Rect{r.x, r.y - r.h, r.w, r.h};
    case TableViewRowAnimation::Bottom: return pg::Rect{r.x, r.y + r.h, r.w, r.h};
    case TableViewRowAnimation::Middle: return pg::Rect{r.x, r.y + r.h / 2, r.w, 0};
    default: return r;
    }
}

} // namespace

void TableView::animateRows(const std::map<TableViewCell*, pg::Rect>& oldFrames,
                            const std::vector<std::pair<Ref<TableViewCell>, TableViewRowAnimation>>& leaving,
                            const std::map<IndexPath, TableViewRowAnimation>& arriving,
                            const std::map<IndexPath, pg::Rect>& cameFrom)
{
    // Start states, set at once.
    std::vector<std::pair<TableViewCell*, pg::Rect>> moves;
    std::vector<TableViewCell*> fadesIn;
    for (const auto& v : m_visible)
    {
        TableViewCell* cell = v.second.get();
        const pg::Rect to = cell->frame();
        auto had = oldFrames.find(cell);
        auto came = cameFrom.find(v.first);
        auto comes = arriving.find(v.first);
        pg::Rect from = to;
        // A cell that was on screen starts from its own old frame. A cell made now for a row that
        // existed before starts where that row was: when a row 44 high above it goes, it slides in
        // from 44 further down. Arriving rows start from their animation's end point.
        if (had != oldFrames.end())
            from = had->second;
        else if (came != cameFrom.end())
            from = came->second;
        else if (comes != arriving.end() && comes->second != TableViewRowAnimation::None)
        {
            double alpha = 1;
            from = rowAnimationEnd(to, comes->second, alpha);
            cell->setAlpha(alpha);
            if (alpha < 1)
                fadesIn.push_back(cell);
        }
        // Cells that stand still are left out, so they are not part of the animation.
        if (from.x != to.x || from.y != to.y || from.w != to.w || from.h != to.h)
        {
            cell->setFrame(from);
            moves.emplace_back(cell, to);
        }
    }
    for (const auto& l : leaving)
        insertSubviewAtIndex(l.first, 0); // under the rows that stay
    // Held weakly: the animation that runs the completion lives in their
    // layers.
    std::vector<Weak<TableViewCell>> gone;
    for (const auto& l : leaving)
        gone.push_back(l.first);
    Weak<TableView> self = std::static_pointer_cast<TableView>(shared_from_this());
    View::animate(
        kRowAnimationDuration, 0, AnimationOptionCurveEaseInOut,
        [&] {
            for (const auto& m : moves)
                m.first->setFrame(m.second);
            for (TableViewCell* c : fadesIn)
                c->setAlpha(1);
            for (const auto& l : leaving)
            {
                double alpha = 1;
                l.first->setFrame(rowAnimationEnd(l.first->frame(), l.second, alpha));
                l.first->setAlpha(alpha);
            }
        },
        [self, gone](bool) {
            Ref<TableView> t = self.lock();
            for (const Weak<TableViewCell>& w : gone)
            {
                Ref<TableViewCell> c = w.lock();
                if (!c)
                    continue;
                // A cell that faded out would come back invisible from the queue, so its opacity
                // is restored first.
                c->setAlpha(1);
                if (!t || c->superview() != t.get())
                    continue;
                // The data source may have kept the cell itself and given it out again during the
                // animation. One that is showing a row must not be queued, as that would pull it
                // out of the table.
                bool shown = false;
                for (const auto& v : t->m_visible)
                    shown = shown || v.second == c;
                if (!shown)
                    t->queue(c);
            }
        });
}

} // namespace pf
