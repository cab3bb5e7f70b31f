// The file list screen on its own: its toolbar items in their order and
// disabled until a listing is in, the half second after the items change,
// the screen's table counts and editing rule, the placeholder row's
// contract and the contract failures with their fixed texts; the calls it
// makes of the kit exist as it uses them.
#include "apps/kit/dialogs/AlignmentDragComponent.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/kit/operations/OperationsStack.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/browser/FileListViewController.h"
#include "apps/shell/browser/MultiSelectToolbarItemsCtlr.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/CsException.h"
#include "platform/controls/PfBars.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

namespace {

class ListNavigation : public NavigationDelegate
{
public:
    bool navigateToFileListItemNumber(int index, const std::vector<pf::Ref<FileListItem>>*, bool) override
    {
        opened.push_back(index);
        return true;
    }
    void setCanNavGoBack(bool can) override { canGoBack = can; }
    std::vector<int> opened;
    bool canGoBack = true;
};

// A chooser of folders: only the folder type, and what it says of each item.
class FolderChooserNavigation : public ListNavigation
{
public:
    bool responds(const char* selector) const override
    {
        const std::string s = selector;
        return s == kSelectableItemUTIs || (decides && s == kIsItemSelectable);
    }
    std::vector<std::string> selectableItemUTIs() override { return uti; }
    bool isItemSelectable(const pf::Ref<FileListItem>&) override { return false; }
    std::vector<std::string> uti;
    bool decides = false;
};

class FileListScreenTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        clock.install();
        gStowboxResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/shell/resources/StowboxRes.bundle");
        ShellHome::write(home.root + "/docs/a.txt", "a");
        ShellHome::write(home.root + "/docs/Sub/b.txt", "b");
        repository = std::make_unique<RVLocalRepository>("local", home.root + "/docs");
        ZVError error;
        root = repository->itemAtRelativePath("/", &error);
        ASSERT_TRUE(root);
    }
    void TearDown() override
    {
        gStowboxResBundle.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    // Runs the body and answers the code of the CsException it threw.
    template <class F> static int thrownCode(F f)
    {
        try
        {
            f();
        }
        catch (const CsException& e)
        {
            return int(e.m_code);
        }
        return 0;
    }
    pf::VirtualClock clock;
    ShellHome home;
    std::unique_ptr<RVLocalRepository> repository;
    pf::Ref<RVRepositoryItem> root;
    ListNavigation navigation;
};

TEST_F(FileListScreenTest, FreshScreenToolbarAndAnimationWindow)
{
    auto list = FileListViewController::initForDirectory(root, &navigation);
    EXPECT_EQ(list->tableViewNumberOfRowsInSection(list->tableView(), 0), 0);
    EXPECT_FALSE(list->contentWasRefreshed());
    EXPECT_TRUE(list->wantsSharedToolbar());
    EXPECT_TRUE(list->canAddFolder());
    EXPECT_TRUE(list->isLocalFolder());
    EXPECT_EQ(list->viewDirectory(), home.root + "/docs");

    auto toolbar = pf::View::create<pf::Toolbar>(pg::Rect{0, 0, 320, 44});
    list->setSharedToolbar(*toolbar);
    // Eleven items: spaces around 1, 0, 3, 2, 4, every button disabled.
    ASSERT_EQ(toolbar->items().size(), 11u);
    std::string order;
    for (const auto& item : toolbar->items())
        if (!item->isSpace())
        {
            order += std::to_string(item->tag());
            EXPECT_FALSE(item->isEnabled()) << item->tag();
        }
    EXPECT_EQ(order, "10324");
    // Half a second after the items changed an animation is in progress,
    // even with nothing animating.
    EXPECT_TRUE(list->isAnimationInProgress());
    clock.advance(0.4);
    EXPECT_TRUE(list->isAnimationInProgress());
    clock.advance(0.2);
    EXPECT_FALSE(list->isAnimationInProgress());

    // The listing comes in: folders and files enabled but Delete only where
    // the repository deletes (the local one does).
    list->refreshContent(nullptr);
    pf::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(list->contentWasRefreshed());
    ASSERT_EQ(list->items().size(), 2u);
    EXPECT_EQ(list->items()[0]->fileName(), u"a.txt");
    for (const auto& item : toolbar->items())
        if (!item->isSpace())
        {
            EXPECT_TRUE(item->isEnabled()) << item->tag();
        }
    // With deletion every row is editable; an index out of range is no item.
    EXPECT_TRUE(list->tableViewCanEditRowAtIndexPath(list->tableView(), pf::IndexPath{0, 1}));
    EXPECT_FALSE(list->tableViewCanEditRowAtIndexPath(list->tableView(), pf::IndexPath{0, 7}));
    EXPECT_FALSE(list->fileListItemAtIndex(7));
}

TEST_F(FileListScreenTest, ContractFailuresCarryTheirTexts)
{
    auto list = FileListViewController::initForDirectory(root, &navigation);
    // The failures' texts go to the diagnostic log.
    FILE* logFile = std::tmpfile();
    ASSERT_TRUE(logFile);
    g_pFile = logFile;
    EXPECT_EQ(thrownCode([&] { list->barButtonWithID(6); }), 1004);
    EXPECT_EQ(thrownCode([&] { list->barButtonWithID(-1); }), 1004);
    EXPECT_EQ(thrownCode([&] { list->startCancelableRequest(nullptr); }), 1004);
    list->startCancelableRequest(pf::make<RVRequest>());
    EXPECT_EQ(thrownCode([&] { list->startCancelableRequest(pf::make<RVRequest>()); }), 1004);
    // Adding without a file-list delegate is refused.
    EXPECT_EQ(thrownCode([&] { list->addFolder(nullptr); }), 1004);
    EXPECT_FALSE(list->isAddingItem());
    EXPECT_EQ(thrownCode([&] { list->endRefreshContentTask(); }), 1004);
    g_pFile = nullptr;
    std::rewind(logFile);
    std::string logged;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, logFile)) > 0;)
        logged.append(buffer, n);
    std::fclose(logFile);
    for (const char* text : {"Invalid button ID passed to -[FileListViewController barButtonWithID:]",
                             "Requestshould not be nil", "Only one cancelable request can exist",
                             "Must have a delegate that implements fileListController:didAddItem: in order to add items.",
                             "Calling endRefreshContentTask more time than beginRefreshContentTask"})
        EXPECT_NE(logged.find(text), std::string::npos) << text << "\n" << logged;
    // The flexible space has no target.
    pf::Ref<pf::BarButtonItem> space = list->barButtonWithID(FileListViewController::kFlexibleSpaceButton);
    EXPECT_TRUE(space->isSpace());
}

// With only the folder type selectable, files are grey and have no
// accessory; with no type list every item is, unless the navigation
// delegate says otherwise.
TEST_F(FileListScreenTest, SelectableTypesAndTheDelegatesWord)
{
    auto rowsOf = [&](NavigationDelegate& nav) {
        auto list = FileListViewController::initForDirectory(root, &nav);
        list->refreshContent(nullptr);
        pf::RunLoop::main().runUntilIdle();
        std::string rows;
        for (int r = 0; r < list->tableViewNumberOfRowsInSection(list->tableView(), 0); ++r)
        {
            auto cell = std::dynamic_pointer_cast<FileListViewTableCell>(
                list->tableViewCellForRowAtIndexPath(list->tableView(), pf::IndexPath{0, r}));
            if (!cell)
                return std::string("?");
            rows += std::to_string(int(cell->accessoryType())) + (cell->isSelectable() ? "s" : "-") +
                    (cell->textLabel().textColor().r > 0.1 ? "g" : "b") + ";";
        }
        return rows;
    };
    FolderChooserNavigation folders;
    folders.uti = {"public.folder"};
    // a.txt: no accessory, grey; Sub: disclosure, black.
    EXPECT_EQ(rowsOf(folders), "0-g;1sb;");
    FolderChooserNavigation anything;
    EXPECT_EQ(rowsOf(anything), "2sb;1sb;");
    anything.decides = true;
    EXPECT_EQ(rowsOf(anything), "0-g;0-g;");
}

// The kit's calls the screen makes, as it makes them.
TEST_F(FileListScreenTest, KitServicesTheScreenUses)
{
    OperationsStack& stack = OperationsStack::defaultStack();
    const size_t depth = stack.depth();
    auto owner = pf::make<pf::Object>();
    bool cancelled = false;
    stack.startOperationWithData(pf::make<CancelOperationData>(
        owner, [&](pf::Object&, CancelOperationData::Completion done) {
            cancelled = true;
            done();
        },
        FileListViewController::kAddItemOperation));
    EXPECT_TRUE(stack.tagMatchesToLastOperation(u"AddItemOperation"));
    bool finished = false;
    stack.cancelCurrentOperation([&] { finished = true; });
    EXPECT_TRUE(cancelled && finished);
    stack.finishOperation(owner.get());
    EXPECT_EQ(stack.depth(), depth);

    // The pictures the screen and its rows load by name from the bundle.
    for (const char* name : {"AddFolder.png", "NewDocument.png", "Copy.png", "SendMail.png", "Trash.png",
                             "FileTransfers.png", "Selected.png", "Unselected.png", "Unselectable.png",
                             "FolderIcon.png"})
        EXPECT_TRUE(UIImageExtensions::imageNamed(name, gStowboxResBundle)) << name;
    EXPECT_FALSE(UIImageExtensions::imageNamed("Missing.png", gStowboxResBundle));

    // Exclusive touch on a bar and everything in it.
    auto bar = pf::View::create(pg::Rect{0, 0, 320, 44});
    auto inner = pf::View::create(pg::Rect{0, 0, 10, 10});
    auto deeper = pf::View::create(pg::Rect{0, 0, 5, 5});
    inner->addSubview(deeper);
    bar->addSubview(inner);
    AlignmentDragComponent::setExclusiveTouchToViewAndAllSubviews(*bar);
    EXPECT_TRUE(bar->isExclusiveTouch() && inner->isExclusiveTouch() && deeper->isExclusiveTouch());
}

} // namespace

namespace {

// Picking on the screen on its own: entering a mode clears earlier picks;
// copy never picks a folder, delete picks one where the repository
// deletes; the last pick going while the delete confirmation is open
// closes it as a cancel, and nothing is deleted; Cancel during the
// toolbar's half second acts 0.5 s later.
TEST_F(FileListScreenTest, PickingModesAndTheConfirmation)
{
    auto list = FileListViewController::initForDirectory(root, &navigation);
    auto toolbar = pf::View::create<pf::Toolbar>(pg::Rect{0, 0, 320, 44});
    list->setSharedToolbar(*toolbar);
    list->refreshContent(nullptr);
    pf::RunLoop::main().runUntilIdle();
    ASSERT_EQ(list->items().size(), 2u); // a.txt, Sub
    clock.advance(1);
    pf::TableView& table = list->tableView();
    auto tap = [&](int row) {
        list->tableViewWillSelectRowAtIndexPath(table, pf::IndexPath{0, row});
        list->tableViewDidSelectRowAtIndexPath(table, pf::IndexPath{0, row});
    };

    list->startCopyFilesOperation(nullptr);
    EXPECT_EQ(list->multiSelectMode(), FileListViewController::kMultiSelectCopy);
    EXPECT_FALSE(navigation.canGoBack);
    tap(0);
    tap(1);
    EXPECT_EQ(list->selectedItemsCount(), 1u);
    EXPECT_FALSE(list->isDirectorySelected());
    EXPECT_EQ(list->multiSelectToolbarItems()->shownTitle(), u"Move (1)");
    // Cancel while the toolbar still changes: half a second later.
    list->cancelMultiselectMode(nullptr);
    EXPECT_EQ(list->multiSelectMode(), FileListViewController::kMultiSelectCopy);
    clock.advance(0.6);
    EXPECT_EQ(list->multiSelectMode(), FileListViewController::kMultiSelectNone);
    EXPECT_TRUE(navigation.canGoBack);
    EXPECT_EQ(list->selectedItemsCount(), 0u);

    clock.advance(1);
    list->startDeleteFilesOperation(nullptr);
    tap(1);
    EXPECT_TRUE(list->isDirectorySelected());
    tap(0);
    EXPECT_EQ(list->multiSelectToolbarItems()->shownTitle(), u"Delete (2)");
    list->deleteFiles(nullptr);
    ASSERT_TRUE(list->multiSelectToolbarItems()->deleteSheet());
    tap(0);
    tap(1);
    EXPECT_FALSE(list->multiSelectToolbarItems()->deleteSheet());
    EXPECT_FALSE(list->multiSelectToolbarItems()->isOperationEnabled());
    EXPECT_EQ(list->multiSelectToolbarItems()->shownTitle(), u"Delete");
    pf::RunLoop::main().runUntilIdle();
    EXPECT_EQ(list->items().size(), 2u);
    EXPECT_EQ(list->multiSelectMode(), FileListViewController::kMultiSelectDelete);
    EXPECT_EQ(OperationsStack::defaultStack().depth(), 1u);
    // The stack's cancel while the toolbar still changes: the finish block
    // runs once the mode has been left, half a second later.
    bool finished = false;
    OperationsStack::defaultStack().cancelCurrentOperation([&] { finished = true; });
    EXPECT_FALSE(finished);
    EXPECT_EQ(list->multiSelectMode(), FileListViewController::kMultiSelectDelete);
    clock.advance(0.6);
    EXPECT_TRUE(finished);
    EXPECT_EQ(list->multiSelectMode(), FileListViewController::kMultiSelectNone);
    EXPECT_EQ(OperationsStack::defaultStack().depth(), 0u);
}

} // namespace
