/*
 * Draws a title beside a scrolling segmented control that mirrors a FileManagerItemsFilter.
 * Segment 0 is "All", meaning no item is selected, and filter item i sits at segment i + 1.
 * setFilter fills the segments and registers the view as an observer; after that a user's choice
 * goes through selectionChanged to the filter, and the filter's changes come back through the
 * observer methods. m_ignoreSegmentedControlChanges is raised while segments are rebuilt, so that
 * the control's own events are not written to the filter. The filter is not owned: it must outlive
 * the view or be detached with setFilter(nullptr).
 */
#include "apps/shell/browser/SectionSelectorView.h"

#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/shell/models/FileListSections.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfScrollView.h"
#include "platform/graphics/PgContext.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfTextDrawing.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

const char16_t kSectionSelectorEllipsis = u'\u2026';

pf::Font sectionSegmentFont()
{
    return pf::Font::systemFontOfSize(SectionSelectorView::kSystemFontSize);
}

bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

pf::Ref<SectionSelectorView> SectionSelectorView::create(const pg::Rect& frame)
{
    pf::Ref<SectionSelectorView> view = pf::View::create<SectionSelectorView>(frame);
    // The subviews are built after construction because initSubViews calls shared_from_this, which
    // needs an owning reference to exist.
    view->initSubViews();
    return view;
}

void SectionSelectorView::awakeFromNib()
{
    // A view that already has its subviews is left alone, or it would get a second scroll view and
    // control.
    if (!m_segments)
        initSubViews();
}

// Detaching here keeps the filter from notifying a destroyed view. If the subviews were never
// built, setFilter returns at once.
SectionSelectorView::~SectionSelectorView() { setFilter(nullptr); }

void SectionSelectorView::initSubViews()
{
    m_titleColor = pf::Color{0, 0, 0, 1};
    m_titleFont = pf::Font::systemFontOfSize(kLabelFontSize);
    setBackgroundColor(pf::Color{0.9, 0.9, 0.9, 1});
    m_scrollView = pf::View::create<pf::ScrollView>(pg::Rect{0, 0, 0, 0});
    m_segments = pf::make<pf::SegmentedControl>();
    m_segments->setSegmentedControlStyle(pf::SegmentedControl::Style::Bar);
    const std::u16string all = gStowboxResBundle ? gStowboxResBundle->localizedString(u"All", u"") : u"All";
    // "All" is there for the life of the view: setFilter removes segments from index 1 on, and
    // filterChanged adds 1 to each row.
    insertSegmentAtIndex(all.empty() ? u"All" : all, 0);
    m_segments->addTarget(shared_from_this(), "selectionChanged:",
                          [](pf::Object& target, pf::Control& sender, pf::Event*) {
                              static_cast<SectionSelectorView&>(target).selectionChanged(sender);
                          },
                          pf::ControlEventValueChanged);
    m_scrollView->addSubview(m_segments);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    addSubview(m_scrollView);
    m_ignoreSegmentedControlChanges = false;
}

// ---------------------------------------------------------------------------
// Properties

void SectionSelectorView::setTitle(const std::u16string& title)
{
    if (title == m_title)
        return;
    m_title = title;
    // The title's width decides where the scroll view starts, so a new title or font needs layout
    // as well as drawing. A new colour needs drawing only.
    setNeedsLayout();
    setNeedsDisplay();
}

void SectionSelectorView::setTitleFont(const pf::Font& font)
{
    // Fonts count as equal when name and size match, and no other attribute is compared.
    if (font.fontName() == m_titleFont.fontName() && font.pointSize() == m_titleFont.pointSize())
        return;
    m_titleFont = font;
    setNeedsLayout();
    setNeedsDisplay();
}

void SectionSelectorView::setTitleColor(const pf::Color& color)
{
    if (color == m_titleColor)
        return;
    m_titleColor = color;
    setNeedsDisplay();
}

// ---------------------------------------------------------------------------
// Segments

size_t SectionSelectorView::selectionIndexToSegmentIndex(size_t selection)
{
    // kNotFound gives 0, item 0 gives 1 and item 2 gives 3.
    return selection == kNotFound ? 0 : selection + 1;
}

size_t SectionSelectorView::segmentIndexToSelectionIndex(int segment)
{
    // The inverse of selectionIndexToSegmentIndex: 0 gives kNotFound and 3 gives 2. Callers must
    // sort out a negative index, meaning no segment, beforehand, as selectionChanged does.
    ZV_ASSERT(segment >= 0, "Valid index is expected");
    return segment == 0 ? kNotFound : size_t(segment) - 1;
}

double SectionSelectorView::segmentTextWidth(const std::u16string& text)
{
    return pf::TextDrawing::width(text, sectionSegmentFont());
}

std::u16string SectionSelectorView::cropStringToFitWidth(const std::u16string& text, double width)
{
    const double w = segmentTextWidth(text);
    if (w < width)
        return text;
    const size_t n = text.size();
    // The first cut assumes characters of equal width. For 20 units measuring 200 against a width
    // of 150, k is floor(20 * 0.25) = 5 and keep is 20 - 1 - 5 = 14, the extra unit making way for
    // the ellipsis.
    const double k = std::floor(double(n) * (1.0 - width / w));
    const double keep = double(n) - 1.0 - k;
    std::u16string kept = text.substr(0, keep > 0 ? size_t(keep) : 0);
    // Never half of a character made of two units.
    if (!kept.empty() && kept.size() < n && isLowSurrogate(text[kept.size()]))
        kept.pop_back();
    // Real characters differ in width, so the estimate is measured and trimmed until 15 points are
    // left for the ellipsis. If nothing fits, the loop ends with an empty string and the ellipsis
    // stands alone.
    while (!kept.empty() && segmentTextWidth(kept) > width - 15)
    {
        kept.pop_back();
        // text[kept.size()] is the unit just dropped. If it was the low half of a pair, the high
        // half now ends kept and has to go too.
        if (!kept.empty() && isLowSurrogate(text[kept.size()]))
            kept.pop_back();
    }
    return kept + kSectionSelectorEllipsis;
}

std::u16string SectionSelectorView::cropStringSegmentWidth(const std::u16string& text, double* segmentWidth)
{
    const double w = segmentTextWidth(text);
    double width = 0;
    std::u16string shown = text;
    if (w < kMinimumSegmentWidth)
        width = kMinimumSegmentWidth;
    else if (w <= kMaximumSegmentWidth)
        width = w + 10;
    else
    {
        width = kMaximumSegmentWidth;
        shown = cropStringToFitWidth(text, kMaximumSegmentWidth);
    }
    // The width is optional: a null pointer asks for the shown text alone.
    if (segmentWidth)
        *segmentWidth = width;
    return shown;
}

void SectionSelectorView::sizeSegmentsToFit()
{
    // Each segment has an explicit width, so the control is as wide as their sum: 50, 80 and 60
    // give 190. layoutSubviews turns this frame into the scroll view's content size, which is why
    // the callers request layout afterwards.
    double total = 0;
    for (int i = 0; i < m_segments->numberOfSegments(); ++i)
        total += m_segments->widthForSegmentAtIndex(i);
    // At the scroll view's content origin.
    m_segments->setFrame(pg::Rect{0, 0, total, m_segments->controlHeight()});
}

void SectionSelectorView::insertSegmentAtIndex(const std::u16string& title, size_t index)
{
    double width = 0;
    const std::u16string shown = cropStringSegmentWidth(title, &width);
    m_segments->insertSegmentWithTitle(shown, int(index));
    // The segment has to exist before its width can be set by index.
    m_segments->setWidthForSegmentAtIndex(width, int(index));
    sizeSegmentsToFit();
    setNeedsLayout();
}

void SectionSelectorView::setSegmentTitleAtIndex(const std::u16string& title, size_t index)
{
    double width = 0;
    const std::u16string shown = cropStringSegmentWidth(title, &width);
    m_segments->setTitleForSegmentAtIndex(shown, int(index));
    m_segments->setWidthForSegmentAtIndex(width, int(index));
    sizeSegmentsToFit();
    setNeedsLayout();
}

void SectionSelectorView::removeSegmentAtIndex(size_t index)
{
    m_segments->removeSegmentAtIndex(int(index));
    sizeSegmentsToFit();
    setNeedsLayout();
}

// ---------------------------------------------------------------------------
// The filter

void SectionSelectorView::selectSegmentOfFilter()
{
    const int segment = int(selectionIndexToSegmentIndex(m_filter ? m_filter->indexOfSelectedItem() : kNotFound));
    // The comparison skips a needless update. After a tap the filter reports its new index back
    // here, and the control already shows that segment.
    if (m_segments->selectedSegmentIndex() != segment)
        m_segments->setSelectedSegmentIndex(segment);
}

void SectionSelectorView::setFilter(FileManagerItemsFilter* filter)
{
    // A filter given before initSubViews has run is dropped, not remembered, so the subviews must
    // come first.
    if (!m_segments)
        return;
    m_ignoreSegmentedControlChanges = true;
    if (m_filter)
    {
        // Key-value observing is optional for a filter. This cast has to mirror the one made when
        // registering below, so that each registration is undone.
        if (auto* subject = dynamic_cast<ZVKeyValueSubject*>(m_filter))
            subject->removeKeyValueObserver(this);
        m_filter->removeObserver(this);
        // Index 1 is removed repeatedly, as the later segments move down each time, until only
        // "All" is left.
        while (m_segments->numberOfSegments() > 1)
            removeSegmentAtIndex(1);
        m_filter = nullptr;
    }
    m_filter = filter;
    if (m_filter)
    {
        for (size_t i = 0; i < m_filter->itemsCount(); ++i)
            insertSegmentAtIndex(m_filter->itemAtIndex(i), i + 1);
        // The selection is set after the inserts, since its segment does not exist before them.
        m_segments->setSelectedSegmentIndex(int(selectionIndexToSegmentIndex(m_filter->indexOfSelectedItem())));
        // Observing starts once the segments match the filter, because the rows in later change
        // notices are applied to them directly.
        m_filter->addObserver(this);
        if (auto* subject = dynamic_cast<ZVKeyValueSubject*>(m_filter))
            subject->addKeyValueObserver(this);
    }
    else
        m_segments->setSelectedSegmentIndex(0);
    m_ignoreSegmentedControlChanges = false;
}

void SectionSelectorView::selectionChanged(pf::Object& sender)
{
    ZV_ASSERT(&sender == m_segments.get(), "Concrete control is expected");
    if (m_ignoreSegmentedControlChanges || !m_filter)
        return;
    const int segment = m_segments->selectedSegmentIndex();
    if (segment < 0)
        return;
    // The filter holds the selection; a filter that supports key-value observing reports this
    // change back through observeValueForKeyPath.
    m_filter->setIndexOfSelectedItem(segmentIndexToSelectionIndex(segment));
}

void SectionSelectorView::observeValueForKeyPath(const char* keyPath, const void* object, bool prior)
{
    // Notices sent before the change are skipped, as the index is still the old one. The object is
    // compared with the filter's ZVKeyValueSubject address, which can differ from the
    // FileManagerItemsFilter address when a class inherits from both.
    if (prior || !m_filter || !keyPath || std::strcmp(keyPath, FileManagerItemsFilterIndexOfSelectedItemKeyPath) != 0 ||
        object != dynamic_cast<ZVKeyValueSubject*>(m_filter))
        return;
    selectSegmentOfFilter();
}

void SectionSelectorView::filterChanged(FileManagerItemsFilter& filter, const FileManagerItemsFilterChange& change)
{
    ZV_ASSERT(&filter == m_filter, "Should not recieve notifications from different filter object");
    m_ignoreSegmentedControlChanges = true;
    // The selection is cleared while segments shift, so none of them carries a stale highlight.
    // selectSegmentOfFilter sets it again from the filter at the end.
    m_segments->setSelectedSegmentIndex(pf::SegmentedControl::kNoSegment);
    const auto& removed = change.removedItems();
    // Old rows refer to the list before the change, so removal runs from the back and before any
    // insert. With old rows 1 and 3, segment 4 goes first and segment 2 is still the right one.
    // This relies on the removed items being in ascending row order.
    for (size_t i = removed.size(); i-- > 0;)
    {
        const pf::IndexPath& old = *removed[i]->oldIndexPath();
        ZV_ASSERT(fileListIsEntryPath(old), "Index path of length 1 expected");
        removeSegmentAtIndex(size_t(old.row) + 1);
    }
    for (const auto& entry : change.insertedItems())
    {
        // New rows are positions in the finished list, so each insert counts on the earlier ones
        // being in place. If a, b, c, d lost rows 1 and 3, a and c remain, and a new row 1 goes to
        // segment 2, between them.
        const pf::IndexPath& now = *entry->newIndexPath();
        ZV_ASSERT(fileListIsEntryPath(now), "Index path of length 1 expected");
        insertSegmentAtIndex(entry->object(), size_t(now.row) + 1);
    }
    selectSegmentOfFilter();
    m_ignoreSegmentedControlChanges = false;
}

void SectionSelectorView::filterChangedItemAtIndex(FileManagerItemsFilter& filter, size_t index)
{
    ZV_ASSERT(&filter == m_filter, "Should not recieve notifications from different filter object");
    // The new title can change the segment's width, so this resizes the control as well; the
    // selection stays as it was.
    setSegmentTitleAtIndex(filter.itemAtIndex(index), index + 1);
}

// ---------------------------------------------------------------------------
// Layout and drawing

void SectionSelectorView::layoutSubviews()
{
    const pg::Rect f = frame();
    const double H = f.h, W = f.w;
    const pf::Size t = pf::TextDrawing::measure(m_title, m_titleFont, std::numeric_limits<double>::infinity(),
                                                pf::LineBreakMode::Clip, 1);
    const double tw = m_title.empty() ? 0 : t.w;
    const double th = m_titleFont.lineHeight();
    m_titleRect = pg::Rect{10, (H - th) * 0.5, tw, th};
    const double sh = m_segments->frame().h;
    // The title has 10 points on either side. A title 60 wide puts the scroll view at x 80, and a
    // view 320 wide leaves it 240. For a title wider than the view, the width below is held at 0
    // instead of turning negative.
    const double x = 10 + tw + 10;
    m_scrollView->setFrame(pg::Rect{x, (H - sh) * 0.5, std::max(0.0, W - x), sh});
    const pg::Rect s = m_segments->frame();
    m_scrollView->setContentSize(pf::Size{s.w, s.h});
    // drawRect places the title with the m_titleRect computed here, so each layout must be
    // followed by a redraw.
    setNeedsDisplay();
}

void SectionSelectorView::drawRect(const pg::Rect& r)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    c->save();
    c->clipToRect(r);
    // The gradient starts at the bottom edge, so the darker grey lies at the bottom and the
    // lighter at the top.
    c->drawLinearGradient(pg::Gradient(pg::Rgba{0.878, 0.878, 0.878, 1}, pg::Rgba{0.961, 0.961, 0.961, 1}),
                          pg::Point{r.x, r.y + r.h}, pg::Point{r.x, r.y}, false, false);
    c->restore();
    if (!m_title.empty())
        pf::TextDrawing::draw(*c, m_title, m_titleRect, m_titleFont, m_titleColor, pf::LineBreakMode::Clip,
                              pf::TextAlignment::Left, 1);
    c->save();
    c->beginPath();
    // The stroke is centred on the bottom edge, so half of its 1 point width falls inside r.
    c->moveTo(r.x, r.y + r.h);
    c->lineTo(r.x + r.w, r.y + r.h);
    c->setStrokeColor(pg::Rgba{0.608, 0.608, 0.608, 1});
    c->setLineWidth(1);
    c->strokePath();
    c->restore();
}
