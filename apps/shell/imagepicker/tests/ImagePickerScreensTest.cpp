// The picker's screens over a source the test drives: the grid's sections
// and rows, the empty folder's text, the row cell's icons, choosing rows,
// folders and pictures (one fetch at a time, none without a delegate, the
// alert for a picture without thumbnail), and the separate source list
// following its repositories.
#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/imagepicker/ImagePicker.h"
#include "apps/shell/imagepicker/ImagePickerItem.h"
#include "apps/shell/imagepicker/ImagePickerRootViewController.h"
#include "apps/shell/imagepicker/ImagePickerRowCell.h"
#include "apps/shell/models/DocumentSource.h"
#include "apps/shell/models/FileListItem.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "apps/shell/preview/tests/PreviewTestSupport.h"
#include "foundation/base/CsException.h"
#include "platform/controllers/PfNavigationController.h"
#include "platform/controls/PfLabel.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <set>

namespace picker_screens_test {

// A level whose content and fetches the test decides.
class FakeSource : public pf::Object, public ImagePickerSourceProtocol
{
public:
    explicit FakeSource(pf::Ref<ImagePickerItem> r) : root(std::move(r)) {}
    const pf::Ref<ImagePickerItem>& rootItem() const override { return root; }
    void registerObserver(const pf::Weak<ImagePickerDataSourceDelegate>& d) override { delegate = d; }
    void unregisterObserver() override { delegate.reset(); }
    // Answers before it returns, so content is in place as soon as the caller continues. With no
    // delegate left nothing is delivered, yet the result is still true.
    bool requestContent() override
    {
        // A null pointer means that there is no content at all, which the picker treats
        // differently from a pointer to an empty list.
        if (auto d = delegate.lock())
            d->contentUpdated(nil ? nullptr : &content);
        return true;
    }
    // Each call makes a new child with no content and keeps it, so a test can count the levels
    // opened and look at their roots.
    pf::Ref<ImagePickerSourceProtocol> dataSourceForItem(const pf::Ref<ImagePickerItem>& item) override
    {
        auto child = pf::make<FakeSource>(item);
        children.push_back(child);
        return child;
    }
    // Nothing is answered here: the fetch stays open until the test calls answer(). The action
    // kept is the latest one, while requested grows with each call.
    void requestImageForItem(const pf::Ref<ImagePickerItem>& item, const ImagePickerImageAction& a) override
    {
        requested.push_back(item);
        action = a;
    }
    // Plays the end of a fetch; a null image stands for failure. The target is held weakly, so a
    // picker that has gone is simply not called, and the lock keeps a living one alive through the
    // call.
    void answer(const pf::ImageRef& image)
    {
        if (auto t = action.target.lock())
            action.action(*t, image);
    }
    pf::Ref<ImagePickerItem> root;
    pf::Weak<ImagePickerDataSourceDelegate> delegate;
    std::vector<pf::Ref<ImagePickerItem>> content;
    bool nil = false;
    std::vector<pf::Ref<ImagePickerItem>> requested;
    ImagePickerImageAction action;
    std::vector<pf::Ref<FakeSource>> children;
};

class Editor : public pf::Object, public ZVImagePickerDelegate
{
public:
    void imagePickerDidFinishPickingImage(ZVImagePickerProtocol&, const pf::ImageRef& image) override
    {
        picked.push_back(image);
    }
    std::vector<pf::ImageRef> picked;
};

pf::Ref<ImagePickerItem> entry(int32_t type, const std::u16string& title)
{
    // The null file item means there is no file behind the entry; the thumbnail test builds its
    // items with real ones instead.
    auto i = pf::make<ImagePickerItem>(type, ImagePickerItem::kViewModeGrid, nullptr);
    i->setTitle(title);
    return i;
}

pf::Ref<ImagePickerItem> gridRoot()
{
    // A folder in grid mode makes the picker show icons; the root from initAsRoot() makes it a
    // plain list.
    return entry(ImagePickerItem::kTypeFolder, u"Folder");
}

class PickerScreensTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // Fontconfig reads this variable when it initialises, so it is set before any text is laid
        // out. The final 1 replaces a value already in the environment, so that text measures the
        // same on each machine.
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        gStowboxResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/shell/resources/StowboxRes.bundle");
        // Time stands still from here until a test advances the clock, which is why pushes and
        // scrolls below are followed by clock.advance().
        clock.install();
        pf::Application::shared().reset();
        // The row heights, icon positions and fetch counts expected below follow from this 320 by
        // 480 screen.
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        pf::Application::shared().reset();
        // Goes through all windows and not just the fixture's own, since a test may have opened
        // others.
        for (pf::Window* w : pf::Window::windows())
            w->setHidden(true);
        window.reset();
        // Work still queued runs while the virtual clock is installed. The clock is a member of
        // the fixture and dies after this method, so it must be taken out before then.
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
        gStowboxResBundle.reset();
    }
    // The picker shown on a navigation stack in the window.
    pf::Ref<pf::NavigationController> show(const pf::Ref<ImagePicker>& picker)
    {
        auto nav = pf::make<pf::NavigationController>(picker);
        pf::ViewController::setRootViewController(*window, nav);
        // Lets the first layout and the content settle, so that callers can read rows and cells at
        // once.
        pf::Driver::runUntilIdle();
        return nav;
    }
    ShellHome home;
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
};

TEST_F(PickerScreensTest, TheGridHasAFoldersSectionAboveRowsOfFourPictures)
{
    auto source = pf::make<FakeSource>(gridRoot());
    for (int i = 0; i < 3; ++i)
        source->content.push_back(entry(ImagePickerItem::kTypeFolder, u"f" + std::u16string(1, char16_t('0' + i))));
    // Rows hold four icons, so six pictures make one row of four and one of two, and the three
    // folders fit in a single row.
    for (int i = 0; i < 6; ++i)
        source->content.push_back(entry(ImagePickerItem::kTypePicture, u"p" + std::u16string(1, char16_t('0' + i))));
    auto picker = ImagePicker::initWithDataSource(source);
    auto nav = show(picker);
    EXPECT_TRUE(picker->isIconMode());
    EXPECT_EQ(picker->title(), u"Folder");
    pf::TableView& t = picker->tableView();
    EXPECT_EQ(t.rowHeight(), 79);
    ASSERT_EQ(t.numberOfSections(), 2);
    EXPECT_EQ(t.numberOfRowsInSection(0), 1);
    EXPECT_EQ(t.numberOfRowsInSection(1), 2);
    EXPECT_EQ(picker->itemsInRow(0, 0).size(), 3u);
    EXPECT_EQ(picker->itemsInRow(1, 0).size(), 4u);
    ASSERT_EQ(picker->itemsInRow(1, 1).size(), 2u);
    // Row 1 begins at picture 4, so its second icon is p5.
    EXPECT_EQ(picker->itemsInRow(1, 1)[1]->title(), u"p5");
    // Rows are not selectable in the grid.
    EXPECT_FALSE(picker->tableViewWillSelectRowAtIndexPath(t, pf::IndexPath{1, 0}));

    // An empty list shows the empty folder's text; nothing (nil) does not.
    source->content.clear();
    // The picker is told directly, in place of a new request to the source. An empty list must
    // bring up the text, and the null that follows must take it away again.
    picker->contentUpdated(&source->content);
    EXPECT_TRUE(picker->showsEmptyFolderLabel());
    EXPECT_EQ(t.numberOfRowsInSection(0) + t.numberOfRowsInSection(1), 0);
    picker->contentUpdated(nullptr);
    EXPECT_FALSE(picker->showsEmptyFolderLabel());
}

TEST_F(PickerScreensTest, TheRowCellPlacesFourIconsAndShowsTitlesWhereNeeded)
{
    // Icons are 75 wide with 4 between them, so they start at 2, 81 and 160, a step of 79. The row
    // height is the same 79, which makes the vertical gaps match.
    EXPECT_EQ(ImagePickerRowCell::itemSizeForWidthAndMaxItemsCount(320, 4), 75);
    EXPECT_EQ(ImagePickerRowCell::rowHeightForWidthAndMaxItemsCount(320, 4), 79);
    auto cell = ImagePickerRowCell::initWithStyle(pf::TableViewCell::Style::Default, "ImagePickerIconCellId", 4);
    cell->setFrame(pg::Rect{0, 0, 320, 79});
    cell->layoutIfNeeded();
    auto failed = entry(ImagePickerItem::kTypePicture, u"bad.png");
    // A failed thumbnail leaves no picture to recognise the file by, so this entry is expected to
    // show its title while a.png shows none.
    failed->setThumbnailFailed(true);
    cell->setItems({entry(ImagePickerItem::kTypeFolder, u"Pics"), entry(ImagePickerItem::kTypePicture, u"a.png"), failed});
    const auto& b = cell->buttons();
    // The number of buttons follows the maximum of 4 given to the cell, not the three items set;
    // the spare one is hidden.
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0]->frame().x, 2);
    EXPECT_EQ(b[1]->frame().x, 81);
    EXPECT_EQ(b[2]->frame().x, 160);
    EXPECT_EQ(b[1]->frame().w, 75);
    EXPECT_EQ(b[0]->customButtonType(), ImagePickerItemButton::kTypeImageAndTitle);
    EXPECT_EQ(b[0]->currentTitle(), u"Pics");
    EXPECT_EQ(b[1]->customButtonType(), ImagePickerItemButton::kTypeImageOnly);
    EXPECT_EQ(b[1]->currentTitle(), u"");
    EXPECT_EQ(b[2]->currentTitle(), u"bad.png");
    EXPECT_FALSE(b[2]->isHidden());
    EXPECT_TRUE(b[3]->isHidden());
    // A picture with its title: the picture above a band of two lines.
    const pg::Rect content{0, 0, 75, 75};
    // The title band ends at the bottom edge, and the picture's width shrinks by the band's
    // height: a band of 20 would leave a picture 55 wide. Without a title the picture keeps the
    // full 75.
    const pg::Rect title = b[2]->titleRectForContentRect(content);
    EXPECT_EQ(title.y + title.h, 75);
    EXPECT_EQ(b[2]->imageRectForContentRect(content).w, 75 - title.h);
    EXPECT_EQ(b[1]->imageRectForContentRect(content).w, 75);
    // A reused cell must not show the icons of its former row before it gets new items.
    cell->prepareForReuse();
    EXPECT_TRUE(b[0]->isHidden());
    // Five items exceed the four places and must throw, not be cut to fit.
    EXPECT_THROW(cell->setItems(std::vector<pf::Ref<ImagePickerItem>>(5, failed)), CsException);
}

// A finger dragged up the grid scrolls it wherever it starts: on an icon
// (which then picks nothing) as between two of them; a tap on an icon
// still picks it.
TEST_F(PickerScreensTest, ADragScrollsTheGridFromAnIconOrAGap)
{
    auto source = pf::make<FakeSource>(gridRoot());
    // Eighty pictures make 20 rows of 79, or 1580 in height, so the table has ample room to scroll
    // past the 150 dragged.
    for (int i = 0; i < 80; ++i)
        source->content.push_back(entry(ImagePickerItem::kTypePicture, u"p" + std::u16string(1, char16_t('0' + i % 10))));
    auto picker = ImagePicker::initWithDataSource(source);
    auto editor = pf::make<Editor>();
    // Without a delegate the picker fetches nothing, and the check that a drag picks nothing would
    // then pass for the wrong reason.
    picker->setDelegate(pf::Weak<ZVImagePickerDelegate>(editor));
    auto nav = show(picker);
    pf::TableView& t = picker->tableView();
    auto* row = dynamic_cast<ImagePickerRowCell*>(t.cellForRowAtIndexPath(pf::IndexPath{1, 2}));
    ASSERT_TRUE(row);
    // A null view converts to window coordinates, which the simulated touches are given in.
    const pg::Rect icon = row->buttons()[1]->convertRectToView(row->buttons()[1]->bounds(), nullptr);
    const pg::Point onIcon{icon.x + icon.w / 2, icon.y + icon.h / 2};
    // The gap between two icons is 4 wide, so 2 to the left of an icon is its middle.
    const pg::Point inGap{icon.x - 2, onIcon.y};
    for (const pg::Point start : {onIcon, inGap})
    {
        // Each drag starts from the top, so that the second one is measured by its own distance
        // and not by what the first left behind.
        t.setContentOffset(pg::Point{0, 0});
        // Slow enough that the icon has the touch before the finger moves on.
        pf::Driver::drag(start, pg::Point{start.x, start.y - 150}, 15, 0.6);
        // Lets any scrolling that goes on after the finger lifts come to rest before the offset is
        // read.
        clock.advance(2);
        pf::Driver::runUntilIdle();
        // The bound is below the 150 travelled, so the table need not follow the finger point for
        // point.
        EXPECT_GT(t.contentOffset().y, 100) << "from " << start.x << "," << start.y;
        EXPECT_TRUE(source->requested.empty()) << "a drag picks nothing";
    }
    // The tap point was measured with the table at the top; at any other offset another picture
    // could lie under it.
    t.setContentOffset(pg::Point{0, 0});
    pf::Driver::runUntilIdle();
    pf::Driver::tap(onIcon);
    clock.advance(1);
    pf::Driver::runUntilIdle();
    ASSERT_EQ(source->requested.size(), 1u);
    EXPECT_EQ(source->requested[0], row->items()[1]);
}

// Only the rows in view keep their thumbnails' work: the rows a fast scroll
// passes ask for theirs and stop asking a turn later; where it stops, the
// rows in view are asked for first, and what no row shows holds no picture.
TEST_F(PickerScreensTest, OnlyTheRowsInViewKeepTheirThumbnailsWork)
{
    auto queue = std::make_shared<pf::OperationQueue>(1);
    // The provider and the repository are declared before the source, whose items point to them,
    // so they outlive those items.
    preview_test::StandInProvider provider(queue);
    preview_test::StubRepository repository;
    auto source = pf::make<FakeSource>(gridRoot());
    // Four hundred pictures make 100 rows, far more than the six that fit, so most of what the
    // fling passes has to be given up again.
    for (int i = 0; i < 400; ++i)
    {
        auto file = pf::make<FileListItem>(
            pf::make<preview_test::StubItem>(&repository, "/" + std::to_string(i) + ".png", 100.0));
        file->setPreviewProvider(&provider);
        source->content.push_back(
            pf::make<ImagePickerItem>(ImagePickerItem::kTypePicture, ImagePickerItem::kViewModeGrid, file));
    }
    auto picker = ImagePicker::initWithDataSource(source);
    auto nav = show(picker);
    pf::TableView& t = picker->tableView();
    // The items of the cells now in view. The cast relies on this grid having no other kind of
    // cell.
    auto shown = [&] {
        std::set<const ImagePickerItem*> s;
        for (const pf::Ref<pf::TableViewCell>& c : t.visibleCells())
            for (const pf::Ref<ImagePickerItem>& i : static_cast<ImagePickerRowCell&>(*c).items())
                s.insert(i.get());
        return s;
    };
    // Counts the requests somebody still waits for. The provider keeps abandoned ones in its list
    // too, so fetches.size() tells how many were ever started and this tells how many are alive.
    auto asking = [&] {
        size_t n = 0;
        for (const pf::Ref<RVRequest>& f : provider.fetches)
            n += f->delegate() && !f->isCanceled() ? 1 : 0;
        return n;
    };
    // Six rows of four are in view, the last of them possibly in part.
    EXPECT_EQ(provider.fetches.size(), 24u);
    // A fling's frames: each shows the rows it passes for one turn.
    const double end = t.contentSize().h - t.bounds().h;
    // A step of 400 passes about five rows of 79, so nearly every frame shows new ones. Layout
    // puts them in place, and draining the loop gives them the turn in which to ask and the former
    // rows the turn in which to stop.
    for (double y = 0; y < end; y += 400)
    {
        t.setContentOffset(pg::Point{0, y});
        t.layoutIfNeeded();
        pf::RunLoop::main().runUntilIdle();
    }
    // The loop's last step can stop short of the end, so the final offset is set exactly.
    t.setContentOffset(pg::Point{0, end});
    pf::Driver::runUntilIdle();
    const std::set<const ImagePickerItem*> atEnd = shown();
    // Shows that the passed rows really did ask. Without this, the next check would also hold for
    // a grid that fetched nothing on the way.
    EXPECT_GT(provider.fetches.size(), 200u);
    EXPECT_EQ(asking(), atEnd.size());
    for (const pf::Ref<ImagePickerItem>& e : source->content)
    {
        const bool inView = atEnd.count(e.get()) > 0;
        EXPECT_EQ(e->presentation() != nullptr, inView);
        // The counter must balance: a row that left without releasing its item would leave 1
        // behind, and one that enabled it twice would show 2.
        EXPECT_EQ(e->fileItem()->enablePreviewUpdateCounter(), inView ? 1u : 0u);
    }
    // Walks a copy, because an answer may lead to new requests, and a list growing under the loop
    // would invalidate its iterators.
    for (const pf::Ref<RVRequest>& f : std::vector<pf::Ref<RVRequest>>(provider.fetches))
        if (f->delegate() && !f->isCanceled())
            preview_test::answerFetch(*f, preview_test::solidImage(150, 150), false);
    // The pictures are worked on in the queue and their results come back through the main loop,
    // so both have to run dry before the images can be checked.
    preview_test::runMainLoopUntil([&] { return queue->operationCount() == 0; });
    pf::Driver::runUntilIdle();
    for (const pf::Ref<ImagePickerItem>& e : source->content)
        if (atEnd.count(e.get()))
            EXPECT_TRUE(e->presentation()->image());
    // Back at the top: the end's rows let their pictures go.
    t.setContentOffset(pg::Point{0, 0});
    pf::Driver::runUntilIdle();
    for (const pf::Ref<ImagePickerItem>& e : source->content)
        if (atEnd.count(e.get()))
            EXPECT_FALSE(e->fileItem()->previewImage());
    // The requests made for the top rows at the start were given up during the fling, so those 24
    // items have to ask again.
    EXPECT_EQ(asking(), 24u);
    // The order matters: the screens and items go first, then the queue finishes, then the main
    // loop runs whatever the operations posted, all while the provider and the repository still
    // exist.
    nav.reset();
    picker.reset();
    source.reset();
    queue->waitUntilAllOperationsAreFinished();
    pf::RunLoop::main().runUntilIdle();
}

TEST_F(PickerScreensTest, PicturesAreFetchedOneAtATimeAndOnlyForADelegate)
{
    auto source = pf::make<FakeSource>(gridRoot());
    auto folder = entry(ImagePickerItem::kTypeFolder, u"Sub");
    auto a = entry(ImagePickerItem::kTypePicture, u"a.png"), b = entry(ImagePickerItem::kTypePicture, u"b.png");
    auto bad = entry(ImagePickerItem::kTypePicture, u"bad.png");
    bad->setThumbnailFailed(true);
    source->content = {folder, a, b, bad};
    auto picker = ImagePicker::initWithDataSource(source);
    auto nav = show(picker);

    // Without a delegate nothing is fetched.
    picker->itemSelected(a);
    EXPECT_TRUE(source->requested.empty());

    auto editor = pf::make<Editor>();
    picker->setDelegate(pf::Weak<ZVImagePickerDelegate>(editor));
    picker->itemSelected(a);
    // This tap is dropped, not queued: after the first fetch has ended, b is requested when it is
    // tapped once more.
    picker->itemSelected(b);
    ASSERT_EQ(source->requested.size(), 1u) << "a second tap during a fetch is ignored";
    EXPECT_TRUE(picker->imageRequestInProgress());
    // A failed fetch ends silently; the next tap is taken.
    source->answer(nullptr);
    EXPECT_FALSE(picker->imageRequestInProgress());
    EXPECT_TRUE(editor->picked.empty());
    picker->itemSelected(b);
    ASSERT_EQ(source->requested.size(), 2u);
    // An uneven size makes the picture recognisable when the delegate receives it.
    source->answer(pf::Image::withBitmap(pg::Image::blank(7, 5)));
    ASSERT_EQ(editor->picked.size(), 1u);
    EXPECT_EQ(editor->picked[0]->bitmap()->width(), 7);

    // A picture without thumbnail: the alert, no fetch.
    picker->itemSelected(bad);
    EXPECT_EQ(source->requested.size(), 2u);
    ASSERT_TRUE(picker->alert());
    EXPECT_EQ(picker->alert()->title(), u"Preview Generation Error");
    EXPECT_EQ(picker->alert()->message(), u"Cannot open this image. The file may be corrupt.");
    // Closes the alert without animation, so that it is gone before the folder is opened.
    picker->alert()->dismissWithClickedButtonIndex(0, false);

    // A folder pushes its own picker with the same delegate.
    picker->itemSelected(folder);
    // The push takes time on the virtual clock; advancing it by a second brings the transition to
    // its end.
    clock.advance(1);
    pf::Driver::runUntilIdle();
    auto* pushed = dynamic_cast<ImagePicker*>(nav->topViewController());
    ASSERT_TRUE(pushed && pushed != picker.get());
    EXPECT_EQ(pushed->title(), u"Sub");
    // The delegate has to be handed down, since a subfolder's picker without one would ignore taps
    // on its pictures. The cast gives both sides the same pointer type.
    EXPECT_EQ(pushed->delegate().lock(), std::static_pointer_cast<ZVImagePickerDelegate>(editor));
}

TEST_F(PickerScreensTest, TheRootIsAListWhoseRowsPushTheirLevels)
{
    auto source = pf::make<FakeSource>(ImagePickerItem::initAsRoot());
    source->content = {ImagePickerItem::initAsAssetsRoot(), entry(ImagePickerItem::kTypeFolder, u"On Device")};
    auto picker = ImagePicker::initWithDataSource(source);
    auto nav = show(picker);
    EXPECT_FALSE(picker->isIconMode());
    EXPECT_EQ(picker->title(), u"Images");
    pf::TableView& t = picker->tableView();
    EXPECT_EQ(t.rowHeight(), 56);
    ASSERT_EQ(t.numberOfRowsInSection(0), 2);
    // Asks the picker as the table would, so the cell can be checked whether or not the table has
    // it on screen.
    pf::Ref<pf::TableViewCell> cell = picker->tableViewCellForRowAtIndexPath(t, pf::IndexPath{0, 0});
    EXPECT_EQ(cell->textLabel().text(), u"Photo Albums");
    EXPECT_EQ(cell->accessoryType(), pf::TableViewCell::AccessoryType::DisclosureIndicator);
    // Row 1 is "On Device", the second entry; the child source it creates must carry that entry as
    // its root.
    picker->tableViewDidSelectRowAtIndexPath(t, pf::IndexPath{0, 1});
    clock.advance(1);
    pf::Driver::runUntilIdle();
    ASSERT_EQ(source->children.size(), 1u);
    EXPECT_EQ(source->children[0]->root->title(), u"On Device");
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

// A repositories array the test changes.
class TestArray : public RepositoriesArray
{
public:
    size_t repositoryCount() const override { return repos.size(); }
    RVRepository& repositoryAtIndex(size_t i) const override { return *repos[i]; }
    // Matches by address, so two repositories with the same ID would still be told apart.
    size_t indexOfRepository(const RVRepository* r) const override
    {
        for (size_t i = 0; i < repos.size(); ++i)
            if (repos[i] == r)
                return i;
        return kNotFound;
    }
    std::vector<RVRepository*> allRepositories() const override { return repos; }
    void addRepositoryObserver(RepositoriesArrayObserver* o) override { observers.push_back(o); }
    void removeRepositoryObserver(RepositoriesArrayObserver* o) override
    {
        observers.erase(std::remove(observers.begin(), observers.end(), o), observers.end());
    }
    void insert(RVRepository* r, size_t at)
    {
        // The array is changed before the observers hear of it, so one that looks up the count or
        // the index during the call finds the new repository. The loop walks the live vector, so
        // no observer may register or leave while being told.
        repos.insert(repos.begin() + std::ptrdiff_t(at), r);
        for (auto* o : observers)
            o->repositoriesArrayAddedRepository(*this, *r, at);
    }
    std::vector<RVRepository*> repos;
    std::vector<RepositoriesArrayObserver*> observers;
};

class Chooser : public ImagePickerRootViewControllerDelegate
{
public:
    void imagePickerRootViewControllerSelectedSystemImages() override { log += "system;"; }
    void imagePickerRootViewControllerSelectedRepository(RVRepository& r) override
    {
        log += r.repositoryID() + ";";
    }
    std::string log;
};

TEST_F(PickerScreensTest, TheSourceListFollowsItsRepositories)
{
    // The array and its observers hold plain pointers, so the repositories are declared first and
    // outlive both.
    RVRepository one("one"), two("two");
    TestArray array;
    array.repos = {&one};
    {
        // The list lives in an inner block so that it ends before the check that no observer is
        // left in the array.
        auto list = ImagePickerRootViewController::initWithRepositoriesArray(array, true);
        pf::ViewController::setRootViewController(*window, list);
        pf::Driver::runUntilIdle();
        auto chooser = std::make_shared<Chooser>();
        list->setDelegate(chooser);
        // One repository and the system entry make two rows; the system entry comes first, so a
        // repository's row is its array index plus one.
        ASSERT_EQ(list->documentSources().size(), 2u);
        EXPECT_EQ(list->documentSources()[0], list->systemSource());
        // Added at the array's index 0: the second row, after the system entry.
        array.insert(&two, 0);
        pf::Driver::runUntilIdle();
        ASSERT_EQ(list->documentSources().size(), 3u);
        EXPECT_EQ(static_cast<RepositoryDocumentSource&>(*list->documentSources()[1]).repository(), &two);
        pf::TableView& t = list->tableView();
        list->tableViewDidSelectRowAtIndexPath(t, pf::IndexPath{0, 0});
        // After the insertion the rows are system, two, one, so row 2 is the repository that was
        // there from the start.
        list->tableViewDidSelectRowAtIndexPath(t, pf::IndexPath{0, 2});
        EXPECT_EQ(chooser->log, "system;one;");
        // Selecting the repository of the selected row changes nothing.
        list->selectDocumentSourceWithRepository(&two);
        EXPECT_EQ(t.indexPathForSelectedRow(), (pf::IndexPath{0, 1}));
        list->selectDocumentSourceWithRepository(&two);
        EXPECT_EQ(t.indexPathForSelectedRow(), (pf::IndexPath{0, 1}));
        list->resetSelection(false);
        EXPECT_FALSE(t.indexPathForSelectedRow());
        for (pf::Window* w : pf::Window::windows())
            w->setHidden(true);
        // The window holds the list as its root controller; letting go here allows the block's end
        // to destroy it, which must take it out of the array's observers.
        pf::ViewController::setRootViewController(*window, nullptr);
    }
    EXPECT_TRUE(array.observers.empty());
}

} // namespace picker_screens_test
