#pragma once
#include <cstddef>
#include <string>

#include "apps/shell/models/FileList.h"
#include "apps/shell/models/ZVKeyValueObserving.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfView.h"

namespace pf {
class SegmentedControl;
class ScrollView;
}

// A bar with a title on its left and, to its right, a horizontally
// scrolling row of segments: "All" first, then the entries of a filter
// (the section titles of an exclusive-section list). A tap selects the
// matching entry in the filter ("All": none); the filter's changes of
// entries and selection made elsewhere are mirrored, never sent back.
// Long titles are shortened with "…"; each segment is as wide as its
// title rule says. Drawn as a light grey gradient with a separator line
// along the bottom edge. Main thread.
class SectionSelectorView : public pf::View, public FileManagerItemsFilterObserver, public ZVKeyValueObserver
{
public:
    // The platform's label and standard system font sizes.
    static constexpr double kLabelFontSize = 17;
    static constexpr double kSystemFontSize = 14;
    static constexpr double kMinimumSegmentWidth = 56;
    static constexpr double kMaximumSegmentWidth = 150;
    static constexpr size_t kNotFound = FileManagerItemsFilter::kNotFound;

    static pf::Ref<SectionSelectorView> create(const pg::Rect& frame);
    SectionSelectorView() = default;
    ~SectionSelectorView() override;
    const char* className() const override { return "SectionSelectorView"; }
    // After loading from a layout.
    void awakeFromNib();

    const std::u16string& title() const { return m_title; }
    void setTitle(const std::u16string& title);
    const pf::Font& titleFont() const { return m_titleFont; }
    void setTitleFont(const pf::Font& font);
    const pf::Color& titleColor() const { return m_titleColor; }
    void setTitleColor(const pf::Color& color);

    // Not owned: it must outlive the view or be replaced first.
    FileManagerItemsFilter* filter() const { return m_filter; }
    void setFilter(FileManagerItemsFilter* filter);

    pf::SegmentedControl& segments() const { return *m_segments; }
    pf::ScrollView& scrollView() const { return *m_scrollView; }
    const pg::Rect& titleRect() const { return m_titleRect; }

    // Segment 0 is "All" (no selection); segment i + 1 is entry i.
    static size_t selectionIndexToSegmentIndex(size_t selection);
    // The control's "no segment" is no valid argument.
    static size_t segmentIndexToSelectionIndex(int segment);

    // The text shown for a title and the segment's width.
    static std::u16string cropStringSegmentWidth(const std::u16string& text, double* segmentWidth);
    static std::u16string cropStringToFitWidth(const std::u16string& text, double width);
    // The width of a text in the segments' font.
    static double segmentTextWidth(const std::u16string& text);

    void insertSegmentAtIndex(const std::u16string& title, size_t index);
    void setSegmentTitleAtIndex(const std::u16string& title, size_t index);
    void removeSegmentAtIndex(size_t index);

    // The control's value changed (a tap).
    void selectionChanged(pf::Object& sender);

    void filterChanged(FileManagerItemsFilter& filter, const FileManagerItemsFilterChange& change) override;
    void filterChangedItemAtIndex(FileManagerItemsFilter& filter, size_t index) override;
    void observeValueForKeyPath(const char* keyPath, const void* object, bool prior) override;

    void layoutSubviews() override;
    void drawRect(const pg::Rect& r) override;

private:
    void initSubViews();
    void selectSegmentOfFilter();
    // The control's frame follows its segments' widths.
    void sizeSegmentsToFit();

    std::u16string m_title;
    pf::Font m_titleFont = pf::Font::systemFontOfSize(kLabelFontSize);
    pf::Color m_titleColor{0, 0, 0, 1};
    pf::Ref<pf::SegmentedControl> m_segments;
    pf::Ref<pf::ScrollView> m_scrollView;
    pg::Rect m_titleRect{0, 0, 0, 0};
    bool m_ignoreSegmentedControlChanges = false;
    FileManagerItemsFilter* m_filter = nullptr;
};
