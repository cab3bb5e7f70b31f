// The section selector: segment widths and shortened titles, taps
// selecting entries of its filter, the filter's changes mirrored without
// echo; and a screen composed here of a selector above a table over an
// exclusive-section list over a grouped list over a search, driven by
// taps and by repositories' batches, with its picture against a reference.
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/browser/SectionSelectorView.h"
#include "apps/shell/models/ExclusiveSectionFileList.h"
#include "apps/shell/models/FileListSections.h"
#include "apps/shell/models/GroupedByRepositoryFileList.h"
#include "apps/shell/models/SearchResultsDirectoryViewItem.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "foundation/base/CsException.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfScrollView.h"
#include "platform/controls/PfTableView.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"
#include "platform/ui/tests/PfTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace section_selector_test {

// A filter whose entries the test sets; it records every selection it is
// given.
class ScriptedFilter : public FileManagerItemsFilter, public ZVKeyValueSubject
{
public:
    std::vector<std::u16string> entries;
    size_t selected = kNotFound;
    std::vector<size_t> given;
    std::function<void()> onItemAsked;

    size_t itemsCount() const override { return entries.size(); }
    std::u16string itemAtIndex(size_t i) const override
    {
        if (onItemAsked)
            onItemAsked();
        return entries.at(i);
    }
    void addObserver(FileManagerItemsFilterObserver* o) override { observers.push_back(o); }
    void removeObserver(FileManagerItemsFilterObserver* o) override
    {
        observers.erase(std::remove(observers.begin(), observers.end(), o), observers.end());
    }
    size_t indexOfSelectedItem() const override { return selected; }
    void setIndexOfSelectedItem(size_t i) override
    {
        given.push_back(i);
        select(i);
    }
    void select(size_t i)
    {
        willChangeValueForKey(FileManagerItemsFilterIndexOfSelectedItemKeyPath);
        selected = i;
        didChangeValueForKey(FileManagerItemsFilterIndexOfSelectedItemKeyPath);
    }
    void send(const FileManagerItemsFilterChange& change)
    {
        for (auto* o : std::vector<FileManagerItemsFilterObserver*>(observers))
            o->filterChanged(*this, change);
    }
    std::vector<FileManagerItemsFilterObserver*> observers;
};

std::string segmentTitles(const SectionSelectorView& view)
{
    std::string out;
    for (int i = 0; i < view.segments().numberOfSegments(); ++i)
    {
        const std::u16string t = view.segments().titleForSegmentAtIndex(i);
        std::string a;
        for (char16_t c : t)
            a += c == u'\u2026' ? std::string("...") : std::string(1, char(c));
        out += (i ? "," : "") + a;
    }
    return out;
}

class SelectorTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        gStowboxResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/shell/resources/StowboxRes.bundle");
        clock.install();
        pf::Application::shared().reset();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->setBackgroundColor(pf::Color::white(1));
        window->makeKeyAndVisible();
        view = SectionSelectorView::create(pg::Rect{0, 20, 320, 44});
        view->setTitle(u"Show:");
        window->addSubview(view);
    }
    void TearDown() override
    {
        view->setFilter(nullptr);
        view.reset();
        pf::Application::shared().reset();
        for (pf::Window* w : pf::Window::windows())
            w->setHidden(true);
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
        gStowboxResBundle.reset();
    }
    // A tap in the middle of segment k, as the user makes it.
    void tapSegment(int k)
    {
        pf::Driver::runUntilIdle();
        const pg::Rect r = view->segments().segmentFrames().at(size_t(k));
        const pg::Point inWindow =
            view->segments().convertPointToView(pg::Point{r.x + r.w / 2, r.y + r.h / 2}, nullptr);
        pf::Driver::tap(inWindow, 1);
        clock.advance(0.5);
        pf::Driver::runUntilIdle();
    }
    pf::VirtualClock clock;
    ShellHome home;
    pf::Ref<pf::Window> window;
    pf::Ref<SectionSelectorView> view;
};

} // namespace section_selector_test

using namespace section_selector_test;

TEST_F(SelectorTest, SegmentWidthsAndShortenedTitles)
{
    double width = 0;
    EXPECT_EQ(u"Doc", SectionSelectorView::cropStringSegmentWidth(u"Doc", &width));
    EXPECT_EQ(56, width);
    const std::u16string middle = u"Storage account";
    EXPECT_EQ(middle, SectionSelectorView::cropStringSegmentWidth(middle, &width));
    const double w = SectionSelectorView::segmentTextWidth(middle);
    ASSERT_GE(w, 56);
    ASSERT_LE(w, 150);
    EXPECT_DOUBLE_EQ(w + 10, width);
    const std::u16string longer = u"A storage account with a very long name indeed";
    const std::u16string shown = SectionSelectorView::cropStringSegmentWidth(longer, &width);
    EXPECT_EQ(150, width);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(u'\u2026', shown.back());
    EXPECT_LE(SectionSelectorView::segmentTextWidth(shown.substr(0, shown.size() - 1)), 135);
    EXPECT_EQ(0u, longer.find(shown.substr(0, shown.size() - 1)));
    // No out-address: only the text.
    EXPECT_EQ(u"Doc", SectionSelectorView::cropStringSegmentWidth(u"Doc", nullptr));
    // A character of two units is never cut in half.
    std::u16string faces;
    for (int i = 0; i < 40; ++i)
        faces += u"\U0001F600";
    const std::u16string cut = SectionSelectorView::cropStringToFitWidth(faces, 150);
    ASSERT_GE(cut.size(), 1u);
    EXPECT_EQ(1u, cut.size() % 2); // pairs, then the ellipsis

    EXPECT_EQ(0u, SectionSelectorView::selectionIndexToSegmentIndex(SectionSelectorView::kNotFound));
    EXPECT_EQ(3u, SectionSelectorView::selectionIndexToSegmentIndex(2));
    EXPECT_EQ(SectionSelectorView::kNotFound, SectionSelectorView::segmentIndexToSelectionIndex(0));
    EXPECT_EQ(1u, SectionSelectorView::segmentIndexToSelectionIndex(2));
    EXPECT_THROW(SectionSelectorView::segmentIndexToSelectionIndex(-1), CsException);
}

// The bar: lighter at its top than at its bottom, a darker line along the
// bottom edge, the title on the left.
TEST_F(SelectorTest, GradientSeparatorAndTitle)
{
    pf::Driver::runUntilIdle();
    pg::ImageRef shot = pf::Driver::snapshot(1);
    ASSERT_TRUE(shot);
    auto grey = [&](int x, int y) { return int((shot->pixel(x, y) >> 8) & 0xFF); }; // the green channel
    EXPECT_NEAR(245, grey(4, 21), 3);  // 0.961
    EXPECT_NEAR(225, grey(4, 62), 3);  // towards 0.878
    EXPECT_GT(grey(4, 21), grey(4, 42));
    EXPECT_GT(grey(4, 42), grey(4, 62));
    EXPECT_LT(grey(4, 63), 215);       // the 0.608 line's half inside the bar
    EXPECT_NEAR(10, view->titleRect().x, 0.001);
    EXPECT_GT(view->titleRect().w, 20);
    // The segments start 10 points after the title.
    EXPECT_NEAR(view->titleRect().x + view->titleRect().w + 10, static_cast<pf::View&>(view->scrollView()).frame().x, 0.001);
    int darkest = 255;
    for (int x = 10; x < 10 + int(view->titleRect().w); ++x)
        darkest = std::min(darkest, grey(x, 42));
    EXPECT_LT(darkest, 80); // black text
}

TEST_F(SelectorTest, TapsSelectAndTheFiltersChangesAreMirroredWithoutEcho)
{
    EXPECT_EQ("All", segmentTitles(*view));
    ScriptedFilter filter;
    filter.entries = {u"Alpha", u"Beta", u"Gamma"};
    filter.selected = 1;
    view->setFilter(&filter);
    EXPECT_EQ("All,Alpha,Beta,Gamma", segmentTitles(*view));
    EXPECT_EQ(2, view->segments().selectedSegmentIndex());
    EXPECT_TRUE(filter.given.empty()); // filling sends nothing back

    tapSegment(3);
    EXPECT_EQ(std::vector<size_t>{2}, filter.given);
    tapSegment(0);
    EXPECT_EQ((std::vector<size_t>{2, SectionSelectorView::kNotFound}), filter.given);
    tapSegment(2);
    EXPECT_EQ((std::vector<size_t>{2, SectionSelectorView::kNotFound, 1}), filter.given);
    filter.given.clear();

    // A selection made elsewhere is shown.
    filter.select(0);
    EXPECT_EQ(1, view->segments().selectedSegmentIndex());
    filter.select(SectionSelectorView::kNotFound);
    EXPECT_EQ(0, view->segments().selectedSegmentIndex());

    // Entries 0 and 2 go (segments 3 then 1), one comes at 1.
    filter.entries = {u"Beta", u"Delta"};
    filter.select(0);
    FileManagerItemsFilterChange change;
    change.removeObject(u"Alpha", fileListEntryPath(0));
    change.removeObject(u"Gamma", fileListEntryPath(2));
    change.insertObject(u"Delta", fileListEntryPath(1));
    filter.send(change);
    EXPECT_EQ("All,Beta,Delta", segmentTitles(*view));
    EXPECT_EQ(1, view->segments().selectedSegmentIndex());
    EXPECT_TRUE(filter.given.empty());
    // A changed entry's text.
    filter.entries[1] = u"Delta renamed";
    view->filterChangedItemAtIndex(filter, 1);
    EXPECT_EQ("All,Beta,Delta renamed", segmentTitles(*view));

    // Another filter: only "All" is left before its entries come.
    ScriptedFilter other;
    other.entries = {u"One"};
    bool onlyAll = false;
    other.onItemAsked = [&] { onlyAll = view->segments().numberOfSegments() == 1; };
    view->setFilter(&other);
    EXPECT_TRUE(onlyAll);
    EXPECT_EQ("All,One", segmentTitles(*view));
    EXPECT_EQ(0, view->segments().selectedSegmentIndex());
    EXPECT_TRUE(filter.observers.empty());
    // The old filter's messages are refused.
    EXPECT_THROW(view->filterChanged(filter, change), CsException);
    FileManagerItemsFilterChange bad;
    bad.insertObject(u"x", pf::IndexPath{1, 0});
    EXPECT_THROW(view->filterChanged(other, bad), CsException);
    EXPECT_THROW(view->selectionChanged(*view), CsException);
    view->setFilter(nullptr); // before the filters go
}

namespace section_selector_test {

// A repository whose searches the test feeds.
class FedRepository : public RVRepository
{
public:
    FedRepository(std::string id, std::u16string name) : RVRepository(std::move(id)), m_name(std::move(name)) {}
    std::u16string displayName() const override { return m_name; }
    pf::Ref<RVRequest> requestSearchForKeywordsInName(const std::u16string&, const Delegate& d, const Info& info) override
    {
        request = pf::make<RVRequest>(d, info);
        return request;
    }
    void feed(const std::vector<std::string>& names)
    {
        std::vector<pf::Ref<RVRepositoryItem>> items;
        for (const auto& n : names)
            items.push_back(pf::make<RVLocalRepositoryItem>(this, "/" + n, RVUtf16(n), RVLocalRepositoryItem::FileAttributes{},
                                                            "public.plain-text", std::string(), false));
        request->notifyDelegateThatRequestFoundNewItems(items);
    }
    pf::Ref<RVRequest> request;

private:
    std::u16string m_name;
};

// The screen: a selector above a table; the table shows an exclusive-
// section list over a grouped list over a search, each list batch applied
// to the table as one update (the table checks its counts against the
// list's).
class ComposedScreen : public pf::Object, public pf::TableViewDataSource, public FileListObserver
{
public:
    explicit ComposedScreen(RepositoriesArray* array)
        : search(SearchResultsDirectoryViewItem::initWithRepositoriesArray(array)),
          grouped(array, FileListSortDescriptor(FileListItemFileNameKeyPath))
    {
    }
    void build(pf::Window& window)
    {
        grouped.setDirectoryViewItem(search);
        exclusive.setBackendFileList(&grouped);
        exclusive.addFileListObserver(this);
        selector = SectionSelectorView::create(pg::Rect{0, 20, 320, 44});
        selector->setTitle(u"Found in:");
        selector->setFilter(&exclusive);
        table = pf::make<pf::TableView>();
        table->setFrame(pg::Rect{0, 64, 320, 416});
        table->setDataSource(std::static_pointer_cast<ComposedScreen>(shared_from_this()));
        window.addSubview(selector);
        window.addSubview(table);
        table->reloadData();
    }
    ~ComposedScreen() override
    {
        if (selector)
            selector->setFilter(nullptr);
        exclusive.removeFileListObserver(this);
        exclusive.setBackendFileList(nullptr);
        grouped.setDirectoryViewItem(nullptr);
    }
    int numberOfSectionsInTableView(pf::TableView&) override { return int(exclusive.sectionCount()); }
    int tableViewNumberOfRowsInSection(pf::TableView&, int section) override
    {
        return int(exclusive.numberOfItemsInSection(size_t(section)));
    }
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView&, const pf::IndexPath& p) override
    {
        auto cell = pf::TableViewCell::create(pf::TableViewCell::Style::Default, "row");
        cell->textLabel().setText(exclusive.itemAtIndexPath(p)->fileName());
        return cell;
    }
    std::u16string tableViewTitleForHeaderInSection(pf::TableView&, int section) override
    {
        return exclusive.titleForSection(size_t(section)).value_or(u"");
    }
    void fileListChanged(FileList&, const FileListChange& change) override
    {
        std::set<int> goneSections, newSections;
        table->beginUpdates();
        for (const auto& e : change.removedItems())
        {
            const pf::IndexPath& old = *e->oldIndexPath();
            if (fileListIsSectionPath(old))
            {
                if (e->newIndexPath())
                    table->moveSectionToSection(old.section, e->newIndexPath()->section);
                else
                    goneSections.insert(old.section);
            }
            else if (!goneSections.count(old.section))
            {
                if (e->newIndexPath())
                    table->moveRowAtIndexPathToIndexPath(old, *e->newIndexPath());
                else
                    table->deleteRowsAtIndexPaths({old}, pf::TableViewRowAnimation::None);
            }
        }
        table->deleteSections(goneSections, pf::TableViewRowAnimation::None);
        for (const auto& e : change.insertedItems())
        {
            if (e->oldIndexPath())
                continue;
            const pf::IndexPath& now = *e->newIndexPath();
            if (fileListIsSectionPath(now))
                newSections.insert(now.section);
            else if (!newSections.count(now.section))
                table->insertRowsAtIndexPaths({now}, pf::TableViewRowAnimation::None);
        }
        table->insertSections(newSections, pf::TableViewRowAnimation::None);
        table->endUpdates();
        ++batches;
    }
    void fileListChangedTitleForSection(FileList&, size_t section) override
    {
        table->reloadSections({int(section)}, pf::TableViewRowAnimation::None);
    }
    // "Repo A: a1 a2 | Repo B: b1", as the table shows it.
    std::string shown() const
    {
        std::string out;
        for (int s = 0; s < table->numberOfSections(); ++s)
        {
            out += s ? " | " : "";
            std::u16string title = exclusive.titleForSection(size_t(s)).value_or(u"(untitled)");
            for (char16_t c : title)
                out += char(c);
            out += ":";
            for (int r = 0; r < table->numberOfRowsInSection(s); ++r)
                for (char16_t c : u" " + exclusive.itemAtIndexInSection(size_t(r), size_t(s))->fileName())
                    out += char(c);
        }
        return out;
    }
    pf::Ref<SearchResultsDirectoryViewItem> search;
    GroupedByRepositoryFileList grouped;
    ExclusiveSectionFileList exclusive;
    pf::Ref<SectionSelectorView> selector;
    pf::Ref<pf::TableView> table;
    int batches = 0;
};

} // namespace section_selector_test

TEST_F(SelectorTest, AComposedScreenOverASearch)
{
    view->removeFromSuperview();
    FedRepository a("A", u"Documents"), b("B", u"Storage account"), c("C", u"A storage account with a long name");
    MutableRepositoriesArray array;
    array.insertRepository(&a);
    array.insertRepository(&b);
    auto screen = pf::make<ComposedScreen>(&array);
    screen->build(*window);
    screen->search->startSearch(u"re");
    b.feed({"report b.txt", "recipe.txt"});
    a.feed({"readme.txt"});
    EXPECT_EQ("Documents: readme.txt | Storage account: recipe.txt report b.txt", screen->shown());
    EXPECT_EQ("All,Documents,Storage account", segmentTitles(*screen->selector));

    // Added during the search, its results come as a new segment.
    array.insertRepository(&c);
    c.feed({"red.txt"});
    EXPECT_EQ("All,Documents,Storage account,A storage account wit...", segmentTitles(*screen->selector));
    auto tap = [&](int k) {
        pf::Driver::runUntilIdle();
        const pg::Rect r = screen->selector->segments().segmentFrames().at(size_t(k));
        pf::Driver::tap(screen->selector->segments().convertPointToView(pg::Point{r.x + r.w / 2, r.y + r.h / 2}, nullptr), 1);
        clock.advance(0.5);
        pf::Driver::runUntilIdle();
    };
    tap(2);
    EXPECT_EQ(1u, screen->exclusive.indexOfSelectedItem());
    EXPECT_EQ("(untitled): recipe.txt report b.txt", screen->shown());
    b.feed({"rest.txt"});
    EXPECT_EQ("(untitled): recipe.txt report b.txt rest.txt", screen->shown());
    a.feed({"readme 2.txt"});
    EXPECT_EQ("(untitled): recipe.txt report b.txt rest.txt", screen->shown());

    // The picture of the screen with one section chosen.
    const std::string reference = ZV_SOURCE_DIR "/apps/shell/browser/tests/data/snapshots/section-selector.png";
    pf::Driver::runUntilIdle();
    const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
    if (update && std::string(update) == "1")
    {
        ASSERT_TRUE(pf::Driver::savePng(reference, 1));
    }
    pg::ImageRef got = pf::Driver::snapshot(1);
    pg::ImageRef want = pf::test::readPng(reference);
    ASSERT_TRUE(got);
    ASSERT_TRUE(want) << reference;
    const pg::Rect region{0, 20, 320, 44};
    const pf::test::ImageDifference d = pf::test::compareImages(*got->subImage(region), *want->subImage(region), 24);
    EXPECT_TRUE(pf::test::withinLimits(d, pf::test::CompareLimits{1, 24, 0.995}))
        << "mad " << d.mad[0] << "/" << d.mad[1] << "/" << d.mad[2] << ", within " << d.within;

    // The chosen repository goes: every section shows again, "All" is
    // selected.
    array.removeRepository(&b);
    EXPECT_EQ(SectionSelectorView::kNotFound, screen->exclusive.indexOfSelectedItem());
    EXPECT_EQ(0, screen->selector->segments().selectedSegmentIndex());
    EXPECT_EQ("Documents: readme 2.txt readme.txt | A storage account with a long name: red.txt", screen->shown());
    EXPECT_EQ(3, screen->selector->segments().numberOfSegments());
    tap(0);
    EXPECT_EQ(SectionSelectorView::kNotFound, screen->exclusive.indexOfSelectedItem());
    // A new search empties everything.
    screen->search->startSearch(u"");
    EXPECT_EQ("", screen->shown());
    EXPECT_EQ("All", segmentTitles(*screen->selector));
    screen.reset();
}
