/*
 * Lists one repository folder in a table and runs what can be done with its rows: opening, adding,
 * deleting, copying and mailing. Repository requests go out with a tag as their info, and the
 * report methods read the tag back to choose what to finish. The rows are m_directoryContents,
 * shifted down by one while the add placeholder holds row 0. The start methods set
 * m_multiSelectMode before enterMultiselectMode, and the delete, copy and send flows then build
 * their queue from the items' selected marks. Adding, picking, deleting, copying and sending
 * register on OperationsStack, so each must reach finishOperation when it ends.
 */
#include "apps/shell/browser/FileListViewController.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/dialogs/AlignmentDragComponent.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/kit/operations/OperationsStack.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/browser/EditableTableCell.h"
#include "apps/shell/browser/MultiSelectToolbarItemsCtlr.h"
#include "apps/shell/browser/ToolbarController.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/shell/models/FileList.h"
#include "apps/shell/navigation/NavigationText.h"
#include "apps/shell/navigation/ProgressAlertController.h"
#include "apps/storage-client/model/RVLocalRepository.h"
#include "apps/storage-client/model/RVRemoteRepository.h"
#include "apps/storage-client/model/RVStorageService.h"
#include "apps/wifi-server/front/HTTPWebDavServerReceptionist.h"
#include "apps/shell/navigation/RootNavigationController.h"
#include "apps/shell/neighbours/StorageServices.h"
#include "apps/shell/screens/ObviousActivityPanel.h"
#include "apps/shell/screens/ScreensText.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/shell/utils/ZVFileNameValidation.h"
#include "apps/shell/utils/ZVTableViewAdditions.h"
#include "platform/controllers/PfSystemSound.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfControl.h"
#include "platform/controls/PfImageView.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfLayer.h"
#include "platform/ui/PfView.h"

#include <unicode/stringoptions.h>
#include <unicode/ustring.h>

#include <sys/stat.h>

#include <algorithm>

// The first three are request tags: each travels out with a request and comes back in its report,
// where hasTag picks the branch. kDeleteFilesContext also marks the delete confirmation sheet, so
// that its click handler can recognise it.
const char* const FileListViewController::kRefreshContentContext = "RefreshContent";
const char* const FileListViewController::kRefreshItemContext = "RefreshItem";
const char* const FileListViewController::kDeleteFilesContext = "kDeleteFilesContext";
const char16_t* const FileListViewController::kAddItemOperation = u"AddItemOperation";

namespace {

// The tag a request of the screen carries as its info.
class FileListRequestTag : public pf::Object
{
public:
    // Just the pointer is kept, so the text has to outlive the request. The callers pass the
    // class's string constants, which last as long as the program.
    explicit FileListRequestTag(const char* t) : tag(t) {}
    const char* tag;
};

// A null info, or one of another class, makes the cast null and the answer false, so a report that
// carries something else falls through the branches untouched. The texts are compared, not the
// pointers.
bool hasTag(const pf::Ref<pf::Object>& info, const char* tag)
{
    auto* t = dynamic_cast<FileListRequestTag*>(info.get());
    return t && std::string(t->tag) == tag;
}

// Case-insensitive (full case folding, code point order), ties by the
// exact name, so that the order never depends on the listing's.
bool fileNameLess(const pf::Ref<FileListItem>& a, const pf::Ref<FileListItem>& b)
{
    // Three comparisons, each used when the one before ties: "a.txt" and "B.txt" are settled by
    // the folded one, "readme" and "README" by the cased one, and names that differ in nothing but
    // their Unicode form by the last.
    const std::u16string x = a->fileName(), y = b->fileName();
    // Case-insensitive, then by case; a name in the other Unicode form
    // stands where the same name does.
    if (const int folded = fileListNameCompare(x, y, true))
        return folded < 0;
    if (const int cased = fileListNameCompare(x, y, false))
        return cased < 0;
    // u_strCompare answers 0 for identical strings alone, so two different names have a definite
    // order. The final argument asks for code point order: characters beyond U+FFFF then sort
    // after those at U+E000 to U+FFFF, where plain UTF-16 order would put their surrogates first.
    return u_strCompare(x.data(), int32_t(x.size()), y.data(), int32_t(y.size()), true) < 0;
}

pf::ImageRef stowboxImage(const std::string& name)
{
    return UIImageExtensions::imageNamed(name, gStowboxResBundle);
}

std::string folderLogName(const RVRepositoryItem& folder)
{
    return (folder.repository() ? RepositoriesManager::shortNameOf(*folder.repository()) + " " : std::string()) +
           folder.itemURI();
}

void playVibration()
{
    pf::SystemSound::play(pf::SystemSound::kVibrate);
}

} // namespace

// The notification observers are not added here: their handlers need a weak reference, which can
// be taken once a shared owner exists, so initForDirectory adds them after construction. A null
// folder is accepted: there is then no watch and no title, and refreshContent does nothing.
FileListViewController::FileListViewController(const pf::Ref<RVRepositoryItem>& folder,
                                               NavigationDelegate* navigationDelegate)
    : pf::ViewController("FileListView"), m_directoryItem(folder), m_navigationDelegate(navigationDelegate)
{
    // The folder on disk is watched for local folders only.
    if (folder && folder->isLocalItem() && dynamic_cast<RVLocalRepository*>(folder->repository()))
        m_zvKqueue = ZVKqueue::kqueueWithPath(viewDirectory(), this);
    // Asked once, at construction. The list stays empty when the delegate does not offer this
    // operation, and fileListItemIsSelectable takes an empty list as no limit by type.
    if (navigationDelegate && navigationDelegate->responds(NavigationDelegate::kSelectableItemUTIs))
        m_selectableItemUTIs = navigationDelegate->selectableItemUTIs();
    if (folder)
        setTitle(folder->displayName());
    navigationItem().setBackBarButtonItem(
        pf::make<pf::BarButtonItem>(navText(u"Back"), pf::BarButtonItem::Style::Plain, nullptr, nullptr));
}

// The notification center keeps its handlers until they are removed by token. The tokens are
// tested first because a list that was not made through initForDirectory has none.
FileListViewController::~FileListViewController()
{
    pf::NotificationCenter& nc = pf::NotificationCenter::defaultCenter();
    if (m_nameChangedToken)
        nc.removeObserver(m_nameChangedToken);
    if (m_willShowToken)
        nc.removeObserver(m_willShowToken);
    if (m_editingTextField)
        m_editingTextField->setDelegate(pf::Weak<pf::TextFieldDelegate>());
}

// Makes a list together with its observers. The handlers capture a weak reference: a strong one,
// held by the center, would keep the list alive, and the destructor that removes the handlers
// would not run.
pf::Ref<FileListViewController> FileListViewController::initForDirectory(const pf::Ref<RVRepositoryItem>& folder,
                                                                         NavigationDelegate* navigationDelegate)
{
    auto list = pf::make<FileListViewController>(folder, navigationDelegate);
    pf::Weak<FileListViewController> weak = list;
    pf::NotificationCenter& nc = pf::NotificationCenter::defaultCenter();
    list->m_nameChangedToken = nc.addObserver(kFileListItemNameWasChangedNotification, nullptr,
                                              [weak](const pf::Notification& n) {
                                                  if (auto self = weak.lock())
                                                      self->handleFileListItemNameChanged(n);
                                              });
    list->m_willShowToken = nc.addObserver(RootNavigationController::kWillShowNotification, nullptr,
                                           [weak](const pf::Notification& n) {
                                               if (auto self = weak.lock())
                                                   self->handleViewWillAppear(n);
                                           });
    return list;
}

bool FileListViewController::isLocalFolder() const
{
    return m_directoryItem && m_directoryItem->isLocalItem();
}

// -- View ---------------------------------------------------------------------

void FileListViewController::loadView()
{
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, 320, 416});
    view->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    view->setBackgroundColor(pf::Color::white(1));
    m_tableView = pf::View::create<pf::TableView>(view->bounds());
    m_tableView->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    // The list owns the table through m_tableView, so the table's links back to it are weak.
    // Strong ones would form a cycle that keeps both alive.
    auto self = std::static_pointer_cast<FileListViewController>(shared_from_this());
    m_tableView->setDataSource(pf::Weak<pf::TableViewDataSource>(std::shared_ptr<pf::TableViewDataSource>(self)));
    m_tableView->setTableDelegate(pf::Weak<pf::TableViewDelegate>(std::shared_ptr<pf::TableViewDelegate>(self)));
    view->addSubview(m_tableView);
    setView(view);
}

void FileListViewController::viewDidLoad()
{
    m_tableView->setRowHeight(kRowHeight);
    resetRightButtonItem();
}

// Asking for the view loads it, and loadView creates the table, so this can be called before the
// screen has been shown. Code that must not force the load tests m_tableView directly, as
// handleFileListItemNameChanged does.
pf::TableView& FileListViewController::tableView()
{
    if (!m_tableView)
        view();
    return *m_tableView;
}

void FileListViewController::viewDidAppear(bool animated)
{
    pf::ViewController::viewDidAppear(animated);
    // The watcher sets this flag when the folder is deleted while its list is not showing. The
    // list then closes itself as soon as it appears, and the early return keeps m_viewAppeared
    // false and skips the toolbar and button work below.
    if (m_mustCloseSelf)
    {
        m_mustCloseSelf = false;
        if (RootNavigationController* nav = ZelvaneAppDelegate::rootNavController())
        {
            ShellLog::line("close-list " + (m_directoryItem ? m_directoryItem->itemURI() : std::string("-")));
            nav->popViewControllerAnimated(true);
        }
        return;
    }
    m_viewAppeared = true;
    if (m_movedItemIndexPath)
    {
        // The row was worked out when the item was renamed, and a refresh may have changed the
        // list since. It is checked against the table as it is now: row 7 of a table that has 5
        // rows left is dropped without a flash. The reset makes the flash happen once per rename.
        const pf::IndexPath p = *m_movedItemIndexPath;
        if (p.section < tableView().numberOfSections() && p.row >= 0 &&
            p.row < tableView().numberOfRowsInSection(p.section))
            flashRow(p.row, 3);
        m_movedItemIndexPath.reset();
    }
    // The shared toolbar is the shell's: a list in a folder chooser leaves it.
    if (navigationController() && navigationController() == ZelvaneAppDelegate::rootNavController())
        if (ZelvaneAppDelegate* app = ZelvaneAppDelegate::appDelegate())
            if (ZelvaneAppWindowController* wc = app->windowController())
                wc->showToolbarAnimated(true);
    resetRightButtonItem();
}

void FileListViewController::viewDidDisappear(bool animated)
{
    pf::ViewController::viewDidDisappear(animated);
    m_viewAppeared = false;
}

void FileListViewController::flashRow(int row, int count)
{
    ShellLog::line("flash " + std::to_string(row) + " x" + std::to_string(count));
    ZVTableViewAdditions::flashRowAtIndexPath(tableView(), pf::IndexPath{0, row}, count,
                                              pf::TableViewScrollPosition::None);
}

void FileListViewController::setShouldHideActivity(bool hide)
{
    m_shouldHideActivity = hide;
    if (hide && ObviousActivityController::sharedActivityController().activityShowCounter() > 0)
        ObviousActivityController::sharedActivityController().dismiss();
}

// -- Table ----------------------------------------------------------------------

int FileListViewController::tableViewNumberOfRowsInSection(pf::TableView&, int section)
{
    return section == 0 ? int(m_directoryContents.size() + placeholderRows()) : 0;
}

// Turns a table row into an item, allowing for the placeholder. With the placeholder shown above
// three items, row 0 gives null, row 1 gives item 0, row 3 gives item 2 and row 4 gives null.
// Callers cast an int row to size_t, so a negative row becomes a huge index and gives null too.
pf::Ref<FileListItem> FileListViewController::fileListItemAtIndex(size_t index) const
{
    const size_t shift = placeholderRows();
    if (index < shift || index - shift >= m_directoryContents.size())
        return nullptr;
    return m_directoryContents[index - shift];
}

pf::Ref<pf::TableViewCell> FileListViewController::tableViewCellForRowAtIndexPath(pf::TableView& t,
                                                                                 const pf::IndexPath& p)
{
    // The placeholder row has its own cell class and reuse identifier, so an editable cell is not
    // handed out later for an ordinary row, nor the other way round.
    if (m_addItemPlaceholder && p.row == 0)
    {
        pf::Ref<EditableTableCell> cell =
            std::dynamic_pointer_cast<EditableTableCell>(t.dequeueReusableCellWithIdentifier("EditableTableCell"));
        if (!cell)
            cell = EditableTableCell::create("EditableTableCell");
        cell->setCellImage(stowboxImage(FileListItem::iconFileNameForUTI(m_addItemPlaceholder->fileUTI())));
        cell->setText(m_addItemPlaceholder->fileName());
        return cell;
    }
    pf::Ref<FileListItem> item = fileListItemAtIndex(size_t(p.row));
    pf::Ref<FileListViewTableCell> cell =
        std::dynamic_pointer_cast<FileListViewTableCell>(t.dequeueReusableCellWithIdentifier("FileManagerCell"));
    if (!cell)
        cell = FileListViewTableCell::create("FileManagerCell");
    if (!item)
        return cell;
    // A dequeued cell still carries the state of the row it showed before, so everything below is
    // set on each pass. That includes the None accessory, without which a row that cannot be
    // selected could keep an old arrow.
    cell->setDelegate(this);
    cell->imageView().setImage(stowboxImage(FileListItem::iconFileNameForUTI(item->fileUTI())));
    cell->setFileListItem(item);
    // A cell made while picking shows its mark at once.
    if (cell->isEditing() != t.isEditing())
        cell->setEditing(t.isEditing(), false);
    cell->setIsSelected(item->isSelected());
    const bool selectable = fileListItemIsSelectable(item);
    cell->setIsSelectable(selectable);
    if (!selectable)
        cell->setAccessoryType(pf::TableViewCell::AccessoryType::None);
    else if (item->isDirectory())
        cell->setAccessoryType(pf::TableViewCell::AccessoryType::DisclosureIndicator);
    else
        cell->setAccessoryType(pf::TableViewCell::AccessoryType::DetailDisclosureButton);
    return cell;
}

bool FileListViewController::tableViewCanEditRowAtIndexPath(pf::TableView&, const pf::IndexPath& p)
{
    // The placeholder row has no item and so cannot be edited. Folders can be edited where the
    // repository allows deletion; files can be either way.
    pf::Ref<FileListItem> item = fileListItemAtIndex(size_t(p.row));
    if (!item)
        return false;
    if (canDeleteDirectories())
        return true;
    return !item->isDirectory();
}

// Two tests in turn: the type list, when there is one, and then the delegate's own answer, when it
// offers one. A folder is held to the type list just as a file is, so a list without the folder's
// type makes the folder unselectable.
bool FileListViewController::fileListItemIsSelectable(const pf::Ref<FileListItem>& item)
{
    if (!item)
        return false;
    if (!m_selectableItemUTIs.empty() &&
        std::find(m_selectableItemUTIs.begin(), m_selectableItemUTIs.end(), item->fileUTI()) ==
            m_selectableItemUTIs.end())
        return false;
    if (m_navigationDelegate && m_navigationDelegate->responds(NavigationDelegate::kIsItemSelectable))
        return m_navigationDelegate->isItemSelectable(item);
    return true;
}

bool FileListViewController::canDeleteDirectories() const
{
    return m_directoryItem && m_directoryItem->repository() && m_directoryItem->repository()->canDeleteItems();
}

bool FileListViewController::canDeleteFiles() const
{
    return canDeleteDirectories();
}

void FileListViewController::sortDirectoryContents()
{
    std::stable_sort(m_directoryContents.begin(), m_directoryContents.end(), fileNameLess);
}

bool FileListViewController::fileListViewTableCellCanBeSelected(FileListViewTableCell& cell)
{
    const pf::Ref<FileListItem>& item = cell.fileListItem();
    if (!item)
        return false;
    // While picking, the mode decides: mode 2 also takes folders if the repository can delete
    // items, and modes 1 and 3 take files alone. Outside these modes the ordinary selection rule
    // applies.
    switch (m_multiSelectMode)
    {
    case 2: return !item->isDirectory() || canDeleteDirectories();
    case 1:
    case 3: return !item->isDirectory();
    default: return fileListItemIsSelectable(item);
    }
}

// -- Toolbar ----------------------------------------------------------------------

namespace {

struct FileListButtonInfo
{
    const char* image;
    void (FileListViewController::*action)(pf::Object*);
};

// barButtonWithID uses the button identifier as the index into this table, so the order here has
// to match the values of the button constants. A new button needs its row at the same position as
// its number.
const FileListButtonInfo kFileListButtons[] = {
    {"AddFolder.png", &FileListViewController::addFolder},
    {"NewDocument.png", &FileListViewController::createNewDocument},
    {"Copy.png", &FileListViewController::startCopyFilesOperation},
    {"SendMail.png", &FileListViewController::startSendFilesOperation},
    {"Trash.png", &FileListViewController::startDeleteFilesOperation},
};

} // namespace

// Builds one toolbar item whose tag is its identifier, which updateToolbarButtons later switches
// on. Without its image, the add-folder button falls back to the system's Add item, while another
// button comes back null, and sharedToolbarItems asserts on that.
pf::Ref<pf::BarButtonItem> FileListViewController::barButtonWithID(int identifier)
{
    if (identifier == kFlexibleSpaceButton)
        return pf::make<pf::BarButtonItem>(pf::BarButtonItem::SystemItem::FlexibleSpace, nullptr, nullptr);
    ZV_ASSERT(identifier >= kAddFolderButton && identifier <= kTrashButton,
              "Invalid button ID passed to -[FileListViewController barButtonWithID:]");
    const FileListButtonInfo& button = kFileListButtons[identifier];
    const auto action = button.action;
    // The target comes back as a plain pf::Object, and the static cast relies on it being this
    // list. That holds because the items below are made with shared_from_this() as their target.
    auto call = [action](pf::Object& target, pf::BarButtonItem& sender) {
        (static_cast<FileListViewController&>(target).*action)(&sender);
    };
    pf::Ref<pf::BarButtonItem> item;
    if (const pf::ImageRef image = stowboxImage(button.image))
        item = pf::make<pf::BarButtonItem>(image, pf::BarButtonItem::Style::Plain, shared_from_this(), call);
    else if (identifier == kAddFolderButton)
        item = pf::make<pf::BarButtonItem>(pf::BarButtonItem::SystemItem::Add, shared_from_this(), call);
    if (item)
        item->setTag(identifier);
    return item;
}

std::vector<pf::Ref<pf::BarButtonItem>> FileListViewController::sharedToolbarItems()
{
    // A flexible space goes before the first button and after each one, which spreads the buttons
    // evenly: five buttons give 1 + 5 * 2 = 11 items.
    std::vector<pf::Ref<pf::BarButtonItem>> items{barButtonWithID(kFlexibleSpaceButton)};
    for (int id : {kNewDocumentButton, kAddFolderButton, kSendMailButton, kCopyButton, kTrashButton})
    {
        pf::Ref<pf::BarButtonItem> button = barButtonWithID(id);
        ZV_ASSERT(button != nullptr, "-sharedToolbarItems  --  Error creating UIBarButtonItem.");
        items.push_back(button);
        items.push_back(barButtonWithID(kFlexibleSpaceButton));
    }
    return items;
}

void FileListViewController::setSharedToolbar(pf::Toolbar& toolbar)
{
    // The toolbar is not owned: this is a plain pointer, so the toolbar has to stay alive for as
    // long as the list may use it.
    m_sharedToolbar = &toolbar;
    resetSharedToolbar();
}

void FileListViewController::willStartToolbarAnimation()
{
    m_lastToolbarAnimation = pf::Clock::current().now();
}

void FileListViewController::resetSharedToolbar()
{
    if (!m_sharedToolbar)
        return;
    // The start time is noted before the animated change so that isAnimationInProgress answers
    // true at once. m_toolbarItems has to be filled before updateToolbarButtons runs, because that
    // method acts on the items it finds there.
    willStartToolbarAnimation();
    m_toolbarItems = sharedToolbarItems();
    m_sharedToolbar->setItems(m_toolbarItems, true);
    updateToolbarButtons();
    AlignmentDragComponent::setExclusiveTouchToViewAndAllSubviews(*m_sharedToolbar);
}

void FileListViewController::updateToolbarButtons()
{
    if (!m_sharedToolbar)
        return;
    RVRepository* repository = m_directoryItem ? m_directoryItem->repository() : nullptr;
    const bool refreshed = contentWasRefreshed();
    const bool hasRows = !m_directoryContents.empty();
    for (const pf::Ref<pf::BarButtonItem>& item : m_sharedToolbar->items())
    {
        // Items that this list did not make for its normal toolbar are passed over. While picking,
        // the bar shows the items of m_multiSelectToolbarItems, and their tags must not be read as
        // the button identifiers below.
        if (item->isSpace() ||
            std::find(m_toolbarItems.begin(), m_toolbarItems.end(), item) == m_toolbarItems.end())
            continue;
        switch (item->tag())
        {
        case kAddFolderButton:
            // The folder pointer is used without a check of its own because a non-null repository
            // can only have come from a non-null folder. The order of the conditions therefore
            // matters.
            item->setEnabled(refreshed && repository && repository->canAddNewFolders() &&
                             m_directoryItem->canAddNewFolders());
            break;
        case kNewDocumentButton: item->setEnabled(refreshed); break;
        case kCopyButton:
        case kSendMailButton: item->setEnabled(refreshed && hasRows); break;
        case kTrashButton: item->setEnabled(refreshed && hasRows && repository && repository->canDeleteItems()); break;
        default: break;
        }
        // The bar's button shows (and takes taps by) the state it was
        // made with: it follows the item here.
        if (auto* shown = dynamic_cast<pf::Control*>(m_sharedToolbar->viewForItem(item.get())))
            shown->setEnabled(item->isEnabled());
    }
    m_sharedToolbar->setNeedsLayout();
    m_sharedToolbar->setNeedsDisplay();
}

bool FileListViewController::isAnimationInProgress() const
{
    // A change counts as running for half a second after willStartToolbarAnimation, whether or not
    // a layer has an animation yet. With a start at 10.0 s, 10.3 s answers true at once, while at
    // 10.6 s the answer depends on the toolbar's layer and its direct sublayers.
    if (pf::Clock::current().now() - m_lastToolbarAnimation < 0.5)
        return true;
    if (!m_sharedToolbar)
        return false;
    pf::Layer& layer = m_sharedToolbar->layer();
    if (!layer.animationKeys().empty())
        return true;
    for (const pf::Ref<pf::Layer>& sub : layer.sublayers())
        if (!sub->animationKeys().empty())
            return true;
    return false;
}

pf::BarButtonItem& FileListViewController::fileTransferButton()
{
    // Made on first use and kept, so resetRightButtonItem puts the same item back each time.
    if (!m_fileTransferButton)
        m_fileTransferButton = pf::make<pf::BarButtonItem>(
            stowboxImage("FileTransfers.png"), pf::BarButtonItem::Style::Bordered, shared_from_this(),
            [](pf::Object& target, pf::BarButtonItem& sender) {
                static_cast<FileListViewController&>(target).showFileTransfers(&sender);
            });
    return *m_fileTransferButton;
}

// While picking, the right side of the bar is cleared. Otherwise the file-transfer button is put
// there, but only for lists that show it. The other lists return early with the present item
// untouched, which is why resetAfterAddFolder removes its Cancel item itself.
void FileListViewController::resetRightButtonItem()
{
    if (m_multiSelectMode != 0)
    {
        navigationItem().setRightBarButtonItem(nullptr);
        navigationItemsChanged();
        return;
    }
    if (!m_shouldShowFileTransferSettingsButton)
        return;
    fileTransferButton();
    navigationItem().setRightBarButtonItem(m_fileTransferButton);
    navigationItemsChanged();
    if (pf::NavigationController* nav = navigationController())
        AlignmentDragComponent::setExclusiveTouchToViewAndAllSubviews(nav->navigationBar());
}

void FileListViewController::navigationItemsChanged()
{
    if (pf::NavigationController* nav = navigationController())
        nav->itemsChanged();
}

void FileListViewController::createNewDocument(pf::Object*)
{
    if (RootNavigationController* nav = ZelvaneAppDelegate::rootNavController())
        nav->createNewDocumentInDirectory(m_directoryItem);
}

void FileListViewController::showFileTransfers(pf::Object*)
{
    if (RootNavigationController* nav = ZelvaneAppDelegate::rootNavController())
        nav->showFileTransferSettings();
}

// There is one slot for a request that can be aborted. Deletes run one after another, and
// handleFinishedRequest empties the slot at the start of each report, before the next delete fills
// it.
void FileListViewController::startCancelableRequest(const pf::Ref<RVRequest>& request)
{
    ZV_ASSERT(request != nullptr, "Requestshould not be nil");
    ZV_ASSERT(m_currentCancelableRequest == nullptr, "Only one cancelable request can exist");
    m_currentCancelableRequest = request;
}

void FileListViewController::handleFinishedRequest(RVRequest& request)
{
    // Compared by identity, so the report of a refresh, which is not put in the slot, leaves a
    // delete under way in place.
    if (m_currentCancelableRequest.get() == &request)
        m_currentCancelableRequest.reset();
}

void FileListViewController::showAlert(const std::u16string& title, const std::u16string& message)
{
    auto alert = pf::make<ZVAlertView>(title, message, pf::Weak<pf::AlertViewDelegate>(), navText(u"OK"),
                                       std::vector<std::u16string>{});
    screens::logPanel(*alert, title, message, false);
    alert->show();
}

// -- Refreshing -------------------------------------------------------------------

void FileListViewController::setRefreshState(int state)
{
    m_refreshState = state;
    updateToolbarButtons();
    if (m_changeObserver)
        m_changeObserver();
}

// Gives a string that identifies the folder: an absolute path for a local folder, a "remote:" text
// with repository and URI for others, and an empty string without a folder. The watcher's rename
// handling compares these strings, and the prefix keeps a remote folder from matching a path on
// the device.
std::string FileListViewController::viewDirectory() const
{
    if (!m_directoryItem)
        return std::string();
    if (auto* local = dynamic_cast<RVLocalRepository*>(m_directoryItem->repository()))
        if (m_directoryItem->isLocalItem())
            return local->absolutePathOfItem(m_directoryItem->itemURI());
    // Never a path: remote folders have none on this device.
    return "remote:" + m_directoryItem->repositoryID() + ":" + m_directoryItem->itemURI();
}

// A remote folder can be asked for at any time. A local one has to exist on disk still, so a
// folder that was just deleted is not listed and raises no error alert. Without a folder there is
// nothing to read.
bool FileListViewController::shouldRefreshContent() const
{
    if (!m_directoryItem)
        return false;
    if (!m_directoryItem->isLocalItem() || !dynamic_cast<RVLocalRepository*>(m_directoryItem->repository()))
        return true;
    struct stat st;
    return ::stat(viewDirectory().c_str(), &st) == 0;
}

void FileListViewController::handleViewWillAppear(const pf::Notification& notification)
{
    RootNavigationController* nav = ZelvaneAppDelegate::rootNavController();
    // The notification reaches each list that is observing, including those lower in the
    // navigation stack. The checks let through just the list that this navigation controller is
    // about to show, so the others do not read their folders again.
    if (!nav || notification.object != nav || nav->viewControllerBeingShown() != this)
        return;
    if (shouldRefreshContent())
        refreshContent(nullptr);
}

// Starts reading the folder unless a read is already running. The state goes to not refreshed
// first, which disables the toolbar buttons, and becomes in progress when requestBegan reports.
// The background task is begun before the request goes out, so that the endRefreshContentTask call
// in its report has a begin to match.
void FileListViewController::refreshContent(pf::Object*)
{
    if (m_refreshState == kRefreshInProgress)
        return;
    if (!m_directoryItem || !m_directoryItem->repository())
        return;
    setRefreshState(kNotRefreshed);
    beginRefreshContentTask();
    auto self = std::static_pointer_cast<FileListViewController>(shared_from_this());
    m_directoryItem->repository()->requestContentsOfDirectory(
        m_directoryItem, pf::Ref<RVRequestDelegate>(std::shared_ptr<RVRequestDelegate>(self)),
        pf::make<FileListRequestTag>(kRefreshContentContext));
    ObviousActivityController::sharedActivityController().showAfterDelay(0.1);
    updateToolbarButtons();
}

// Builds the new items aside, swaps them in and sorts them before the table reloads, so the table
// does not see a half-filled list. An entry for which no FileListItem can be made is left out, so
// there may be fewer rows than entries in the answer.
void FileListViewController::setContentFromRefresh(const std::vector<pf::Ref<RVRepositoryItem>>& items)
{
    m_tempContents.clear();
    m_tempContents.reserve(items.size());
    for (const pf::Ref<RVRepositoryItem>& item : items)
        if (pf::Ref<FileListItem> entry = FileListItem::fileListItemForRepositoryItem(item))
            m_tempContents.push_back(entry);
    m_directoryContents.swap(m_tempContents);
    m_tempContents.clear();
    sortDirectoryContents();
    tableView().reloadData();
    setRefreshState(kRefreshed);
    std::string line = "list: " + folderLogName(*m_directoryItem) + ", " + std::to_string(m_directoryContents.size()) +
                       " items";
    ShellLog::line(line);
    int n = 0;
    for (const pf::Ref<FileListItem>& item : m_directoryContents)
        ShellLog::line("  " + std::to_string(n++) + " " + shell_text::utf8(item->fileName()) +
                       (item->isDirectory() ? "/" : " " + item->fileUTI()));
    if (RootNavigationController* nav = ZelvaneAppDelegate::rootNavController())
        nav->folderListingChanged(*this);
}

void FileListViewController::beginRefreshContentTask()
{
    // The counter lets overlapping refreshes share one background task: the first begin opens it
    // and the last end closes it. With two begins the counter goes 1, 2, then 1, 0, and the task
    // ends at 0.
    if (m_refreshContentBackgroundTaskCounter == 0)
        // Running out of background time changes nothing: the request goes
        // on when the application returns.
        m_refreshContentIdentifier = pf::Application::shared().beginBackgroundTaskWithExpirationHandler([] {});
    ++m_refreshContentBackgroundTaskCounter;
}

void FileListViewController::endRefreshContentTask()
{
    --m_refreshContentBackgroundTaskCounter;
    ZV_ASSERT(m_refreshContentBackgroundTaskCounter >= 0,
              "Calling endRefreshContentTask more time than beginRefreshContentTask");
    if (m_refreshContentBackgroundTaskCounter == 0 &&
        m_refreshContentIdentifier != pf::Application::kInvalidBackgroundTask)
    {
        pf::Application::shared().endBackgroundTask(m_refreshContentIdentifier);
        m_refreshContentIdentifier = pf::Application::kInvalidBackgroundTask;
    }
}

void FileListViewController::blockTouches(bool blocked)
{
    // The navigation bar is blocked along with the table and toolbar, so that the user cannot go
    // back or start something else while a single item is being read.
    tableView().setUserInteractionEnabled(!blocked);
    if (m_sharedToolbar)
        m_sharedToolbar->setUserInteractionEnabled(!blocked);
    if (pf::NavigationController* nav = navigationController())
        nav->navigationBar().setUserInteractionEnabled(!blocked);
}

// Reads one remote file again before it is opened. The row is remembered in m_refreshingItemID,
// which holds a single value, and blocking touches keeps a second tap from replacing it before the
// report comes. The report lifts the block and opens the item.
void FileListViewController::refreshItemAtIndex(int row)
{
    if (m_refreshState == kRefreshInProgress)
        return;
    pf::Ref<FileListItem> item = fileListItemAtIndex(size_t(row));
    if (!item || !m_directoryItem || !m_directoryItem->repository())
        return;
    if (m_refreshFileIdentifier == pf::Application::kInvalidBackgroundTask)
        m_refreshFileIdentifier = pf::Application::shared().beginBackgroundTaskWithExpirationHandler(nullptr);
    m_refreshingItemID = row;
    ObviousActivityController::sharedActivityController().showAfterDelay(0.1);
    blockTouches(true);
    auto self = std::static_pointer_cast<FileListViewController>(shared_from_this());
    m_directoryItem->repository()->requestItemAtURI(
        item->itemURI(), pf::Ref<RVRequestDelegate>(std::shared_ptr<RVRequestDelegate>(self)),
        pf::make<FileListRequestTag>(kRefreshItemContext));
}

// -- Opening ------------------------------------------------------------------------

std::optional<pf::IndexPath> FileListViewController::tableViewWillSelectRowAtIndexPath(pf::TableView&,
                                                                                     const pf::IndexPath& p)
{
    // An empty answer refuses the selection, so no row opens while a name is being typed.
    if (m_isAddingItem)
        return std::nullopt;
    pf::Ref<FileListItem> item = fileListItemAtIndex(size_t(p.row));
    if (m_multiSelectMode != kMultiSelectNone)
    {
        // Picking: a tap toggles the item's mark where the mode allows it.
        if (!item)
            return p;
        // Folders can be marked in delete mode alone, and only where the repository can delete.
        // Files can be marked in every picking mode.
        const bool pickable = item->isDirectory() ? m_multiSelectMode == kMultiSelectDelete && canDeleteDirectories()
                                                  : true;
        if (pickable)
        {
            item->setIsSelected(!item->isSelected());
            if (auto* cell = dynamic_cast<FileListViewTableCell*>(tableView().cellForRowAtIndexPath(p)))
                cell->setIsSelected(item->isSelected());
        }
        // The row is returned even when its mark did not change, so that
        // tableViewDidSelectRowAtIndexPath still runs. There the toolbar is brought in line with
        // the marks and the table's own selection is taken off again.
        return p;
    }
    if (!item)
        return std::nullopt;
    // Every file opens somewhere: a kind without a viewer of its own goes to
    // the web-based preview, which shows what it can.
    if (fileListItemIsSelectable(item))
        return p;
    return std::nullopt;
}

void FileListViewController::tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    if (m_multiSelectMode != kMultiSelectNone)
    {
        if (m_multiSelectToolbarItems)
            m_multiSelectToolbarItems->updateToolbarButtonStates();
        if (m_sharedToolbar)
            refreshToolbarItems(*m_sharedToolbar);
        t.deselectRowAtIndexPath(p, true);
        return;
    }
    if (m_refreshState != kRefreshInProgress)
    {
        if (pf::Ref<FileListItem> item = fileListItemAtIndex(size_t(p.row)))
        {
            // Folders and local files open straight away. A remote file is read again first by
            // refreshItemAtIndex, and requestCompleted then does the navigating with the fresh
            // item.
            if (item->isDirectory() || item->isLocal())
            {
                // A copy is handed over because navigating can run code that changes
                // m_directoryContents, and the delegate's index has to keep pointing at the tapped
                // item.
                const std::vector<pf::Ref<FileListItem>> contents = m_directoryContents;
                if (m_navigationDelegate)
                    m_navigationDelegate->navigateToFileListItemNumber(p.row, &contents, true);
            }
            else
                refreshItemAtIndex(p.row);
        }
    }
    t.deselectRowAtIndexPath(p, true);
}

void FileListViewController::tableViewAccessoryButtonTappedForRowWithIndexPath(pf::TableView&, const pf::IndexPath& p)
{
    pf::Ref<FileListItem> item = fileListItemAtIndex(size_t(p.row));
    // A folder has no details screen here, and the details are not opened during a refresh or an
    // add. viewFileDetails is an optional operation, so it is sent only if the delegate responds
    // to its selector.
    if (!item || item->isDirectory() || m_refreshState == kRefreshInProgress || m_isAddingItem ||
        !m_navigationDelegate || !m_navigationDelegate->responds(NavigationDelegate::kViewFileDetails))
        return;
    m_navigationDelegate->viewFileDetails(item);
}

// -- Reports ---------------------------------------------------------------------------

void FileListViewController::requestBegan(RVRequest&, const pf::Ref<pf::Object>& info)
{
    // The state changes when the request actually begins, not when it is asked for. From here
    // until the report, refreshContent and refreshItemAtIndex do nothing.
    if (hasTag(info, kRefreshContentContext))
        setRefreshState(kRefreshInProgress);
}

void FileListViewController::requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info)
{
    // Holds the list alive until the method returns. What runs below can navigate or call finish
    // blocks, and either may drop the last other reference to the list. The other methods that
    // begin this way do it for the same reason.
    pf::Ref<pf::Object> keep = shared_from_this();
    handleFinishedRequest(request);
    if (hasTag(info, kDeleteFilesContext))
        deleteRequestEnded(0);
    else if (hasTag(info, kRefreshContentContext))
    {
        ObviousActivityController::sharedActivityController().dismiss();
        // An answer that comes while a name is typed is dropped; the folder
        // is read again when the add ends.
        if (!m_isAddingItem)
            setContentFromRefresh(request.repositoryItemListResponse());
        else
            m_contentsDroppedWhileAdding = true;
        // setContentFromRefresh has already set this state, but the dropped answer has not. Left
        // in progress, it would stop each later refreshContent, including the one that makes up
        // for the drop.
        setRefreshState(kRefreshed);
        endRefreshContentTask();
    }
    else if (hasTag(info, kRefreshItemContext))
    {
        pf::Ref<FileListItem> fresh = FileListItem::fileListItemForRepositoryItem(request.repositoryItemResponse());
        const size_t at = size_t(m_refreshingItemID);
        if (fresh && at < m_directoryContents.size())
        {
            // The fresh item takes the old one's place without a new sort, so m_refreshingItemID
            // is still the right index for the navigation below. The copy of the contents is made
            // after the replacement and so carries the fresh item.
            m_directoryContents[at] = fresh;
            tableView().reloadData();
        }
        blockTouches(false);
        ObviousActivityController::sharedActivityController().dismiss();
        const std::vector<pf::Ref<FileListItem>> contents = m_directoryContents;
        if (m_navigationDelegate)
            m_navigationDelegate->navigateToFileListItemNumber(m_refreshingItemID, &contents, true);
        if (m_refreshFileIdentifier != pf::Application::kInvalidBackgroundTask)
            pf::Application::shared().endBackgroundTask(m_refreshFileIdentifier);
        m_refreshFileIdentifier = pf::Application::kInvalidBackgroundTask;
    }
}

void FileListViewController::requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>& info)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    handleFinishedRequest(request);
    if (hasTag(info, kDeleteFilesContext))
    {
        ShellLog::line("list: delete failed, " + error.domain + " " + std::to_string(error.code));
        deleteRequestEnded(1);
    }
    else if (hasTag(info, kRefreshContentContext))
    {
        // The rows of the last good listing stay in the table, since m_directoryContents is not
        // touched. The state goes back to not refreshed, so the toolbar actions stay disabled
        // until a later refresh succeeds.
        ObviousActivityController::sharedActivityController().dismiss();
        endRefreshContentTask();
        setRefreshState(kNotRefreshed);
        ShellLog::line("list: " + folderLogName(*m_directoryItem) + " failed, " + error.domain + " " +
                       std::to_string(error.code));
        showAlert(navText(u"Contents Unavailable"),
                  navText(u"The contents of the directory could not be retrieved. Please check the network "
                          u"connection and account settings."));
    }
    else if (hasTag(info, kRefreshItemContext))
    {
        blockTouches(false);
        ObviousActivityController::sharedActivityController().dismiss();
        if (m_refreshFileIdentifier != pf::Application::kInvalidBackgroundTask)
            pf::Application::shared().endBackgroundTask(m_refreshFileIdentifier);
        m_refreshFileIdentifier = pf::Application::kInvalidBackgroundTask;
        showAlert(navErrorText(error, ZVError::kLocalizedDescriptionKey),
                  navErrorText(error, ZVError::kLocalizedFailureReasonKey));
    }
}

void FileListViewController::requestCancelled(RVRequest& request, const pf::Ref<pf::Object>& info)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    handleFinishedRequest(request);
    if (hasTag(info, kDeleteFilesContext))
        deleteRequestEnded(2);
    else if (hasTag(info, kRefreshContentContext))
    {
        ObviousActivityController::sharedActivityController().dismiss();
        setContentFromRefresh(request.repositoryItemListResponse());
        setRefreshState(kRefreshed);
        endRefreshContentTask();
    }
}

// -- Adding ----------------------------------------------------------------------------

void FileListViewController::setIsAddingItem(bool adding)
{
    // Notes that the add is ending before the flag changes. The flag has to be false before the
    // refresh below starts, because an answer that arrives while it is true is dropped again.
    const bool ended = m_isAddingItem && !adding;
    m_isAddingItem = adding;
    if (m_navigationDelegate)
        m_navigationDelegate->setCanNavGoBack(!adding);
    if (m_changeObserver)
        m_changeObserver();
    // What changed in the folder during the add shows now, added or not.
    if (ended && m_contentsDroppedWhileAdding)
    {
        m_contentsDroppedWhileAdding = false;
        refreshContent(nullptr);
    }
}

void FileListViewController::addFolder(pf::Object*)
{
    ZV_ASSERT(m_fileListDelegate != nullptr,
              "Must have a delegate that implements fileListController:didAddItem: in order to add items.");
    // A new folder is an added item with an empty starting name and the folder type, so folders
    // and documents share the same row, checks and cancel path.
    addItemWithNameOfTypeSaveAsMode(std::u16string(), kUTTypeFolder, false);
}

// Opens the add: a placeholder row goes in at the top, its text field gets the keys, and a Cancel
// item goes on the bar. Nothing is created yet. The add goes on through the text field methods and
// ends in finishAddOperation or finishCancelAddOperation.
void FileListViewController::addItemWithNameOfTypeSaveAsMode(const std::u16string& name, const std::string& type,
                                                             bool)
{
    ZV_ASSERT(m_fileListDelegate != nullptr,
              "Must have a delegate that implements fileListController:didAddItem: in order to add items.");
    // One name at a time: a second add while one is typed does nothing.
    if (m_isAddingItem || m_addItemPlaceholder)
        return;
    if (m_addButton)
        m_addButton->setEnabled(false);
    // The flag has to be set before the field takes the keys below, because
    // textFieldShouldBeginEditing answers with it and would otherwise refuse the edit.
    setIsAddingItem(true);
    m_cancelAddItem = pf::make<pf::BarButtonItem>(navText(u"Cancel"), pf::BarButtonItem::Style::Done,
                                                  shared_from_this(), [](pf::Object& target, pf::BarButtonItem& s) {
                                                      static_cast<FileListViewController&>(target).cancelAddFolder(&s);
                                                  });
    navigationItem().setRightBarButtonItem(m_cancelAddItem);
    navigationItemsChanged();
    if (pf::NavigationController* nav = navigationController())
        AlignmentDragComponent::setExclusiveTouchToViewAndAllSubviews(nav->navigationBar());
    if (m_navigationDelegate)
        m_navigationDelegate->setCanNavGoBack(false);
    const bool hadRows = !m_directoryContents.empty();
    // Row 0 exists to scroll to only if the list has rows. The scroll brings the top into view
    // without animation, so that the new row's cell is on screen and can be found below.
    if (hadRows)
        tableView().scrollToRowAtIndexPath(pf::IndexPath{0, 0}, pf::TableViewScrollPosition::None, false);
    // The placeholder has to exist before the rows are inserted: the table's row count comes from
    // placeholderRows and must rise by one together with the insertion, for example from 3 to 4.
    m_addItemPlaceholder = pf::make<DummyFileListItem>(name, type);
    tableView().beginUpdates();
    tableView().insertRowsAtIndexPaths({pf::IndexPath{0, 0}}, pf::TableViewRowAnimation::Fade);
    tableView().endUpdates();
    // Forces the layout now, so that the inserted row has a cell when cellForRowAtIndexPath asks
    // for it in the next step. Without a cell there would be no field to type in.
    tableView().layoutIfNeeded();
    if (auto* cell = dynamic_cast<EditableTableCellProtocol*>(tableView().cellForRowAtIndexPath(pf::IndexPath{0, 0})))
    {
        m_editingTextField = std::static_pointer_cast<pf::TextField>(cell->textField().shared_from_this());
        auto self = std::static_pointer_cast<FileListViewController>(shared_from_this());
        m_editingTextField->setDelegate(pf::Weak<pf::TextFieldDelegate>(std::shared_ptr<pf::TextFieldDelegate>(self)));
        m_editingTextField->setEnabled(true);
        m_editingTextField->setEnablesReturnKeyAutomatically(true);
        m_editingTextField->setReturnKeyType(pf::TextField::ReturnKeyType::Done);
        m_editingTextField->setAutocapitalizationType(pf::TextField::AutocapitalizationType::None);
        m_editingTextField->setAutocorrectionType(pf::TextField::AutocorrectionType::No);
        m_editingTextField->becomeFirstResponder();
    }
    // Registered so that whoever empties the stack can cancel the add and be told through the
    // finish block when it is over. finishAddOperation and finishCancelAddOperation take it off
    // again.
    OperationsStack::defaultStack().startOperationWithData(pf::make<CancelOperationData>(
        shared_from_this(),
        [](pf::Object& owner, CancelOperationData::Completion finish) {
            static_cast<FileListViewController&>(owner).cancelAddOperationWithFinishBlock(std::move(finish));
        },
        kAddItemOperation));
}

bool FileListViewController::textFieldShouldBeginEditing(pf::TextField&)
{
    return m_isAddingItem;
}

bool FileListViewController::textFieldShouldChangeCharactersInRangeReplacementString(pf::TextField&, size_t, size_t,
                                                                                    const std::u16string& replacement)
{
    // The whole replacement is refused, not just the slash: pasting "a/b" inserts nothing.
    if (replacement.find(u'/') != std::u16string::npos)
    {
        playVibration();
        return false;
    }
    return true;
}

// Return leads to the add indirectly: giving up the keys asks textFieldShouldEndEditing, which
// checks the name, and if it agrees textFieldDidEndEditing starts the creation. The answer is
// false because the ending has been dealt with here.
bool FileListViewController::textFieldShouldReturn(pf::TextField& field)
{
    // The return key is disabled while the field is empty.
    if (!field.text().empty())
        field.resignFirstResponder();
    return false;
}

bool FileListViewController::textFieldShouldEndEditing(pf::TextField& field)
{
    // The name alert coming up takes the keys (the keyboard would cover
    // it): the field lets go without adding and takes them back when the
    // alert has gone.
    if (m_showingNameAlert)
    {
        // Answering true lets the keys go, and the flag makes textFieldDidEndEditing return before
        // it treats the text as a finished name. alertViewDidDismissWithButtonIndex clears the
        // flag and gives the keys back.
        m_suspendedForNameAlert = true;
        return true;
    }
    // Starts as the typed text because the delegate may leave this output argument alone, in which
    // case the typed name goes on to the checks unchanged.
    std::u16string name = field.text();
    if (m_fileListDelegate && m_fileListDelegate->responds(FileListDelegate::kShouldAddItem))
    {
        const std::string type = m_addItemPlaceholder ? m_addItemPlaceholder->fileUTI() : std::string();
        // The delegate's refusal may come with an alert of its own, which
        // takes the keys as the list's name alert does.
        m_showingNameAlert = true;
        const bool accepted = m_fileListDelegate->fileListControllerShouldAddItemWithNameOfTypeAcceptableName(
            *this, field.text(), type, name);
        m_showingNameAlert = false;
        if (!accepted)
        {
            playVibration();
            return false;
        }
    }
    // An empty name is allowed to end the edit. No alert is shown; textFieldDidEndEditing sees the
    // empty text and cancels the add.
    if (name.empty())
        return true;
    // The delegate may have replaced the name. It has to go back into the field because
    // textFieldDidEndEditing reads the field and not this variable.
    if (name != field.text())
        field.setText(name);
    if (!nameIsValidForNewItem(name))
    {
        playVibration();
        return false;
    }
    return true;
}

bool FileListViewController::nameIsValidForNewItem(const std::u16string& name)
{
    // A name the list refuses says why, in an alert that takes the keys
    // while it is shown.
    const auto refuse = [this](const std::u16string& title) {
        // Showing the alert can make the field give up its keys while this call is still running.
        // That enters textFieldShouldEndEditing a second time, where this flag suspends the edit
        // instead of checking the same name again and raising a second alert.
        m_showingNameAlert = true;
        struct Reset
        {
            bool& flag;
            // Clears the flag on each way out, an exception included. A flag left set would
            // suspend the next normal end of editing, and the typed name would not be added.
            ~Reset() { flag = false; }
        } reset{m_showingNameAlert};
        auto self = std::static_pointer_cast<FileListViewController>(shared_from_this());
        auto alert = pf::make<ZVAlertView>(
            title, std::u16string(), pf::Weak<pf::AlertViewDelegate>(std::shared_ptr<pf::AlertViewDelegate>(self)),
            navText(u"OK"), std::vector<std::u16string>{});
        screens::logPanel(*alert, title, std::u16string(), false);
        alert->show();
        return false;
    };
    const ZVFileNameValidation::NameProblem problem = ZVFileNameValidation::problemWithNameForFileSystemItem(name);
    if (problem != ZVFileNameValidation::NameProblem::None)
        return refuse(navNameProblemText(problem, name));
    // The same name in another Unicode form (decomposed, as Mac-made files
    // have it) names the same file to the folder: it is taken as well.
    const std::u16string composed = RVPrecomposedForm(name);
    // The exact comparison is tried first and the composed form second: "é" stored as U+00E9 and
    // as "e" with U+0301 differ as strings but are equal once composed. Letter case counts, so
    // "Notes" does not collide with "notes" here.
    for (const pf::Ref<FileListItem>& item : m_directoryContents)
        if (item->fileName() == name || RVPrecomposedForm(item->fileName()) == composed)
            return refuse(
                screens::fill(navText(u"The name \"%@\" is already taken. Please choose a different name."), {name}));
    return true;
}

void FileListViewController::textFieldDidEndEditing(pf::TextField& field)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    // The edit is merely suspended while an alert holds the keys. The field stays enabled and the
    // placeholder stays in place, ready for the typing to go on.
    if (m_suspendedForNameAlert)
        return;
    field.setEnabled(false);
    if (m_addButton)
        m_addButton->setEnabled(true);
    const std::u16string text = field.text();
    std::string type;
    if (m_addItemPlaceholder)
    {
        // The placeholder takes over the typed name, so a cell that is made again for its row
        // while the item is being created shows that name and not the starting one.
        m_addItemPlaceholder->setFileName(text);
        type = m_addItemPlaceholder->fileUTI();
    }
    // Editing that ends with no name (the row scrolled away, the field let
    // go) makes nothing: the add is cancelled, on the next turn, as the
    // table may be placing its rows now.
    if (text.empty())
    {
        pf::Weak<FileListViewController> weak = std::static_pointer_cast<FileListViewController>(shared_from_this());
        pf::RunLoop::main().perform([weak] {
            // Both checks are needed a turn later: the list may be gone, or the add may have ended
            // some other way in the meantime.
            if (auto self = weak.lock())
                if (self->m_isAddingItem)
                    self->cancelAddOperation();
        });
        return;
    }
    // The delegate creates the item and is expected to answer through finishAddOperation, with
    // null if it could not. Until that happens m_isAddingItem stays true, the placeholder row
    // stays, and the folder's refresh answers are dropped.
    if (m_fileListDelegate)
        m_fileListDelegate->fileListControllerDidAddItemWithName(*this, text, type);
    else
        finishAddOperation(nullptr);
}

void FileListViewController::finishAddOperation(const pf::Ref<FileListItem>& item)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    ShellLog::line("list: added " + (item ? shell_text::utf8(item->fileName()) : std::string("-")));
    if (m_addItemPlaceholder)
    {
        const int i = 0;
        // Cleared before the table is updated, so that placeholderRows no longer shifts the rows
        // and `at` below is the final row as it stands.
        m_addItemPlaceholder.reset();
        OperationsStack::defaultStack().finishOperation(this);
        if (item)
        {
            m_directoryContents.push_back(item);
            sortDirectoryContents();
            // The batch update reads deletions in the old numbering and insertions in the new one.
            // Adding "b" between "a" and "c" removes old row 0, the placeholder, and inserts new
            // row 1. The count stays at three before and after, as the table requires.
            const int at = int(std::find(m_directoryContents.begin(), m_directoryContents.end(), item) -
                               m_directoryContents.begin());
            tableView().beginUpdates();
            tableView().deleteRowsAtIndexPaths({pf::IndexPath{0, i}}, pf::TableViewRowAnimation::Fade);
            tableView().insertRowsAtIndexPaths({pf::IndexPath{0, at}}, pf::TableViewRowAnimation::Fade);
            tableView().endUpdates();
            flashRow(at, 2);
        }
        else
        {
            tableView().beginUpdates();
            tableView().deleteRowsAtIndexPaths({pf::IndexPath{0, i}}, pf::TableViewRowAnimation::Fade);
            tableView().endUpdates();
            showAlert(navText(u"Error adding folder"), navText(u"An error occurred while trying to add the folder."));
        }
        updateToolbarButtons();
    }
    resetAfterAddFolder();
    // Comes last: it lets the user go back again and may start a refresh straight away if an
    // answer was dropped during the add. By now the placeholder and its row must be gone.
    setIsAddingItem(false);
}

void FileListViewController::resetAfterAddFolder()
{
    // Without the file-transfer button the Cancel item still goes.
    if (!m_shouldShowFileTransferSettingsButton && navigationItem().rightBarButtonItem() == m_cancelAddItem)
    {
        navigationItem().setRightBarButtonItem(nullptr);
        navigationItemsChanged();
    }
    m_cancelAddItem.reset();
    resetRightButtonItem();
}

void FileListViewController::cancelAddFolder(pf::Object*)
{
    if (!m_isAddingItem)
        return;
    resetAfterAddFolder();
    cancelAddOperation();
}

// With an add open, the finish block is stored and run at the end of finishCancelAddOperation,
// which may be half a second later. With none open, it runs at once and the stack entry is closed
// here.
void FileListViewController::cancelAddOperationWithFinishBlock(std::function<void()> finish)
{
    if (m_isAddingItem)
    {
        m_cancelAddFolderFinishBlock = std::move(finish);
        resetAfterAddFolder();
        cancelAddOperation();
        return;
    }
    if (finish)
        finish();
    OperationsStack::defaultStack().finishOperation(this);
}

void FileListViewController::willResignTopOfNavController(pf::ViewController&)
{
    ShellLog::line("list: resigns top " + (m_directoryItem ? m_directoryItem->itemURI() : std::string("-")));
    if (!m_isAddingItem)
        return;
    std::u16string typed = m_editingTextField ? m_editingTextField->text() : std::u16string();
    // All blanks are removed just for the test, so a field that holds only spaces counts as empty
    // and its add is cancelled. With real text in the field the add is left open.
    typed.erase(std::remove_if(typed.begin(), typed.end(),
                               [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }),
                typed.end());
    if (!typed.empty())
        return;
    resetAfterAddFolder();
    cancelAddOperation();
}

void FileListViewController::cancelAddOperation()
{
    pf::Ref<pf::Object> keep = shared_from_this();
    // Done before the checks, so the Cancel item goes away as soon as a cancel is asked for, even
    // if one is already running.
    resetAfterAddFolder();
    // A cancel under way ends by itself (its finish block kept).
    if (m_cancellingAdd)
        return;
    // Without a placeholder there is no row to remove, and ending the flag is enough.
    if (!m_addItemPlaceholder)
    {
        setIsAddingItem(false);
        return;
    }
    m_cancellingAdd = true;
    const pf::IndexPath p{0, 0};
    // Read before the field lets go of the keys, because that can move or lay out the table and
    // change which rows are visible.
    const std::vector<pf::IndexPath> visible = tableView().indexPathsForVisibleRows();
    if (m_fileListDelegate && m_fileListDelegate->responds(FileListDelegate::kWillCancelAdding))
        m_fileListDelegate->fileListControllerWillCancelledAddingItem(*this);
    // The field is cut off before its row is removed. Otherwise its end of editing would go
    // through the name checks and could add the item that is being cancelled.
    beginCancelAddOperation();
    if (std::find(visible.begin(), visible.end(), p) != visible.end())
    {
        finishCancelAddOperation();
        return;
    }
    // An off-screen placeholder is scrolled to first so that its removal can be seen, and the
    // removal follows after half a second. m_cancellingAdd stays true meanwhile and keeps a second
    // cancel from starting.
    tableView().scrollToRowAtIndexPath(p, pf::TableViewScrollPosition::None, true);
    pf::Weak<FileListViewController> weak = std::static_pointer_cast<FileListViewController>(shared_from_this());
    pf::Timer::scheduled(0.5, false, [weak](pf::Timer&) {
        if (auto self = weak.lock())
            self->finishCancelAddOperation();
    });
}

void FileListViewController::beginCancelAddOperation()
{
    if (!m_editingTextField)
        return;
    // No end-of-editing checks: the field hears nothing more.
    pf::Ref<pf::TextField> field = m_editingTextField;
    m_editingTextField.reset();
    // The delegate has to be cleared before the field resigns, since resigning is what triggers
    // the end-of-editing calls.
    field->setDelegate(pf::Weak<pf::TextFieldDelegate>());
    field->resignFirstResponder();
    field->setEnabled(false);
}

void FileListViewController::finishCancelAddOperation()
{
    pf::Ref<pf::Object> keep = shared_from_this();
    // Runs directly or from the timer. The flag makes sure that one cancel removes one row and
    // closes one stack entry, even if the method is reached again.
    if (!m_cancellingAdd)
        return;
    m_cancellingAdd = false;
    if (m_addItemPlaceholder)
    {
        // The placeholder goes before the row, so that the table's count drops by one together
        // with the deletion.
        m_addItemPlaceholder.reset();
        tableView().beginUpdates();
        tableView().deleteRowsAtIndexPaths({pf::IndexPath{0, 0}}, pf::TableViewRowAnimation::Fade);
        tableView().endUpdates();
    }
    setIsAddingItem(false);
    if (m_addButton)
        m_addButton->setEnabled(true);
    OperationsStack::defaultStack().finishOperation(this);
    ShellLog::line("list: add cancelled");
    // The block is moved out and the member cleared before the call, so it runs once and may
    // itself begin another add or cancel.
    std::function<void()> finish = std::move(m_cancelAddFolderFinishBlock);
    m_cancelAddFolderFinishBlock = nullptr;
    if (finish)
        finish();
}

// -- The folder on disk and notifications ------------------------------------------------

void FileListViewController::zvKqueueReceivedEventWithFlagsForPath(ZVKqueue&, uint32_t flags, const std::string& path)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    RootNavigationController* nav = ZelvaneAppDelegate::rootNavController();
    // On a rename the list closes by going back to the list that shows the parent directory, if
    // one is in the navigation stack. For a reported path "/a/b/c" the parent is "/a/b", which is
    // compared with each list's viewDirectory. If none matches, nothing is closed.
    if (flags == ZVKqueue::kNoteRename)
    {
        const size_t slash = path.rfind('/');
        const std::string parent = slash == std::string::npos ? std::string() : path.substr(0, slash);
        if (!nav)
            return;
        for (const pf::Ref<pf::ViewController>& c : std::vector<pf::Ref<pf::ViewController>>(nav->viewControllers()))
            if (auto* list = dynamic_cast<FileListViewController*>(c.get()))
                if (list->viewDirectory() == parent)
                {
                    ShellLog::line("close-list " + m_directoryItem->itemURI() + " (renamed)");
                    nav->popToViewController(*list, true);
                    return;
                }
        return;
    }
    if (flags & ZVKqueue::kNoteDelete)
    {
        // A list that is showing can be popped now. One that is covered by another screen is not
        // on top, and popping would remove the wrong screen, so it is marked and closes itself in
        // viewDidAppear.
        if (m_viewAppeared && nav)
        {
            ShellLog::line("close-list " + m_directoryItem->itemURI());
            nav->popViewControllerAnimated(true);
        }
        else
            m_mustCloseSelf = true;
        return;
    }
    // A folder that is already gone is not listed again: its deletion is
    // reported next.
    if (shouldRefreshContent())
        refreshContent(this);
}

void FileListViewController::handleFileListItemNameChanged(const pf::Notification& notification)
{
    const auto* changed = static_cast<const FileListItem*>(notification.object);
    // Sorted before the search, because the remembered row must be the item's place under its new
    // name. viewDidAppear flashes that row when the user comes back from the details screen.
    sortDirectoryContents();
    m_movedItemIndexPath.reset();
    if (changed)
        for (size_t i = 0; i < m_directoryContents.size(); ++i)
            if (m_directoryContents[i].get() == changed || m_directoryContents[i]->isEqualToFileListItem(*changed))
            {
                // Looked up by identity first and by equality second: a refresh may have replaced
                // the item objects, so the renamed object itself need not be in the list any more.
                m_movedItemIndexPath = pf::IndexPath{0, int(i + placeholderRows())};
                break;
            }
    // Tests the member and does not call tableView(), which would load the view of a list that has
    // not been shown.
    if (m_tableView)
        m_tableView->reloadData();
}

void FileListViewController::alertViewDidDismissWithButtonIndex(pf::AlertView&, int)
{
    // Alerts that did not interrupt the typing of a name are ignored here. When one did, the field
    // takes the keys back so that the user can correct the text that was refused.
    if (!m_suspendedForNameAlert)
        return;
    m_suspendedForNameAlert = false;
    // The name is typed on where it was.
    if (m_isAddingItem && m_editingTextField)
        m_editingTextField->becomeFirstResponder();
}

// -- Multi-select -------------------------------------------------------------------------

const char16_t* const FileListViewController::kEnterMultiselectModeOperation = u"EnterMultiselectModeOperation";
const char16_t* const FileListViewController::kDeleteFilesOperation = u"DeleteFilesOperation";
const char16_t* const FileListViewController::kCopyingFilesOperation = u"CopyingFilesOperation";
const char16_t* const FileListViewController::kSendFilesOperation = u"SendFilesOperation";

namespace {

const char* multiSelectModeName(int mode)
{
    switch (mode)
    {
    case FileListViewController::kMultiSelectCopy: return "copy";
    case FileListViewController::kMultiSelectDelete: return "delete";
    case FileListViewController::kMultiSelectSend: return "send";
    default: return "none";
    }
}

// The localized one-or-many text of a count.
std::u16string countedText(const char16_t* one, const char16_t* many, size_t count)
{
    // The singular form is used for 0 as well as 1: a count of 1 picks "Delete %d item" and a
    // count of 3 picks "Delete %d items". The text is localized before the number is filled in, so
    // both forms are needed as keys.
    return screens::fill(navText(count <= 1 ? one : many), {shell_text::utf16(std::to_string(count))});
}

} // namespace

void FileListViewController::startCopyFilesOperation(pf::Object* sender)
{
    // A tap that comes while the toolbar is still changing is dropped, since entering the mode
    // would replace the items in the middle of their animation. The mode is set after this test
    // and before enterMultiselectMode, which asserts that it is set.
    if (isAnimationInProgress())
        return;
    m_multiSelectMode = kMultiSelectCopy;
    enterMultiselectMode(sender);
}

void FileListViewController::startDeleteFilesOperation(pf::Object* sender)
{
    if (isAnimationInProgress())
        return;
    m_multiSelectMode = kMultiSelectDelete;
    enterMultiselectMode(sender);
}

void FileListViewController::startSendFilesOperation(pf::Object* sender)
{
    if (isAnimationInProgress())
        return;
    m_multiSelectMode = kMultiSelectSend;
    enterMultiselectMode(sender);
}

void FileListViewController::enterMultiselectMode(pf::Object*)
{
    ZV_ASSERT(m_multiSelectMode != kMultiSelectNone,
              "-enterMultiselectMode: called with multiSelectMode set to disabled.");
    // The marks live on the items and can outlast an earlier round of picking, so each round
    // starts by clearing them.
    deselectAllItems();
    if (!m_multiSelectToolbarItems)
        m_multiSelectToolbarItems = MultiSelectToolbarItemsCtlr::initWithFileListViewController(*this);
    if (m_sharedToolbar)
    {
        willStartToolbarAnimation();
        m_sharedToolbar->setItems(m_multiSelectToolbarItems->toolbarItems(), true);
        m_multiSelectToolbarItems->updateToolbarButtonStates();
        refreshToolbarItems(*m_sharedToolbar);
        AlignmentDragComponent::setExclusiveTouchToViewAndAllSubviews(*m_sharedToolbar);
    }
    else
        m_multiSelectToolbarItems->updateToolbarButtonStates();
    // The table does not pass on taps on rows in editing mode unless this is set, and the marks
    // are toggled by exactly those taps.
    tableView().setAllowsSelectionDuringEditing(true);
    tableView().setEditing(true, true);
    if (m_navigationDelegate)
        m_navigationDelegate->setCanNavGoBack(false);
    // The mode is already set at this point, so this call clears the right side of the navigation
    // bar.
    resetRightButtonItem();
    ShellLog::line(std::string("list: multi ") + multiSelectModeName(m_multiSelectMode));
    OperationsStack::defaultStack().startOperationWithData(pf::make<CancelOperationData>(
        shared_from_this(),
        [](pf::Object& owner, CancelOperationData::Completion finish) {
            static_cast<FileListViewController&>(owner).exitMultiselectMode(std::move(finish));
        },
        kEnterMultiselectModeOperation));
}

void FileListViewController::deselectAllItems()
{
    m_selectedItems.clear();
    for (const pf::Ref<FileListItem>& item : m_directoryContents)
        item->setIsSelected(false);
}

// Takes a snapshot of the marked items in the order in which the rows are shown, and the flows
// work through it in that order. Marks changed later do not alter the queue.
void FileListViewController::initSelectedFilesQueue()
{
    m_selectedItems.clear();
    for (const pf::Ref<FileListItem>& item : m_directoryContents)
        if (item->isSelected())
            m_selectedItems.push_back(item);
}

uint16_t FileListViewController::selectedItemsCount() const
{
    size_t n = 0;
    for (const pf::Ref<FileListItem>& item : m_directoryContents)
        n += item->isSelected() ? 1 : 0;
    // The count is capped before it is narrowed: 70000 marked items give 65535, where a bare cast
    // would wrap to 4464.
    return uint16_t(std::min<size_t>(n, 0xFFFF));
}

bool FileListViewController::isDirectorySelected() const
{
    for (const pf::Ref<FileListItem>& item : m_directoryContents)
        if (item->isSelected() && item->isDirectory())
            return true;
    return false;
}

void FileListViewController::leaveMultiselectMode()
{
    if (m_navigationDelegate && m_navigationDelegate->responds(NavigationDelegate::kDisplayPromptMessage))
        m_navigationDelegate->displayPromptMessage(std::u16string(), 0);
    // The method is reached from more than one ending, and this return keeps the mode's stack
    // entry from being finished twice. The prompt above is cleared in either case.
    if (m_multiSelectMode == kMultiSelectNone)
        return;
    // The mode has to be none before the next two calls: resetRightButtonItem reads it to decide
    // whether the bar may show its button again.
    m_multiSelectMode = kMultiSelectNone;
    resetRightButtonItem();
    resetSharedToolbar();
    ShellLog::line("list: multi off");
    OperationsStack::defaultStack().finishOperation(this);
}

void FileListViewController::cancelMultiselectMode(pf::Object* sender)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    if (isAnimationInProgress())
    {
        pf::Weak<FileListViewController> weak = std::static_pointer_cast<FileListViewController>(shared_from_this());
        // The toolbar cannot be replaced in the middle of a change, so the cancel is tried again
        // half a second later. A finish block that exitMultiselectMode stored stays in its member
        // until the attempt that gets through.
        pf::RunLoop::main().performAfter(0.5, [weak, sender] {
            if (auto self = weak.lock())
                self->cancelMultiselectMode(sender);
        });
        return;
    }
    if (m_navigationDelegate)
        m_navigationDelegate->setCanNavGoBack(true);
    deselectAllItems();
    leaveMultiselectMode();
    tableView().setEditing(false, true);
    tableView().reloadData();
    // Run last, with the list already out of editing mode, and cleared first so that the block
    // cannot run a second time.
    std::function<void()> finish = std::move(m_leaveMultiselectModeFinishBlock);
    m_leaveMultiselectModeFinishBlock = nullptr;
    if (finish)
        finish();
}

void FileListViewController::exitMultiselectMode(std::function<void()> finish)
{
    if (modalViewController())
        dismissModalViewController(false);
    // An open delete confirmation goes as if cancelled.
    if (m_multiSelectToolbarItems && m_multiSelectToolbarItems->deleteSheet())
    {
        pf::Ref<ZVActionSheet> sheet = m_multiSelectToolbarItems->deleteSheet();
        // Index 1 is the sheet's Cancel and index 0 its Delete, as actionSheetClickedButtonAtIndex
        // reads them, so closing it this way deletes nothing.
        sheet->dismissWithClickedButtonIndex(1, false);
        m_multiSelectToolbarItems->setDeleteSheet(nullptr);
    }
    m_leaveMultiselectModeFinishBlock = std::move(finish);
    cancelMultiselectMode(this);
}

// The common ending of delete, copy and send. It takes the table out of editing, lets the user go
// back, closes the progress dialog and leaves the mode, which closes the stack entry made by
// enterMultiselectMode. The entry of the operation itself has to be finished by the caller.
void FileListViewController::completeMultiFileAction()
{
    pf::Ref<pf::Object> keep = shared_from_this();
    tableView().setEditing(false, true);
    if (m_navigationDelegate)
        m_navigationDelegate->setCanNavGoBack(true);
    tableView().reloadData();
    navigationItem().setLeftBarButtonItem(nullptr);
    navigationItemsChanged();
    if (ProgressAlertController::hasSharedProgressController())
    {
        ProgressAlertController& progress = ProgressAlertController::sharedProgressController();
        // The cancel delegate is cleared only if it is this list, since the shared dialog may by
        // now belong to someone else's work.
        if (progress.cancelDelegate().get() == this)
            progress.setCancelDelegate(nullptr);
        progress.dismiss();
    }
    leaveMultiselectMode();
}

// -- Delete -----------------------------------------------------------------------------

void FileListViewController::deleteFiles(pf::Object*)
{
    if (!m_multiSelectToolbarItems)
        return;
    const size_t n = selectedItemsCount();
    const std::u16string title = countedText(u"Delete %d item", u"Delete %d items", n);
    auto self = std::static_pointer_cast<FileListViewController>(shared_from_this());
    auto sheet = pf::make<ZVActionSheet>(
        title, pf::Weak<pf::ActionSheetDelegate>(std::shared_ptr<pf::ActionSheetDelegate>(self)), navText(u"Cancel"),
        navText(u"Delete"), std::vector<std::u16string>{});
    sheet->setContext(shell_text::utf16(kDeleteFilesContext));
    m_multiSelectToolbarItems->setDeleteSheet(sheet);
    screens::logPanel(*sheet, title, std::u16string(), true);
    sheet->showInView(m_sharedToolbar ? static_cast<pf::View*>(m_sharedToolbar) : &view());
}

void FileListViewController::actionSheetClickedButtonAtIndex(pf::ActionSheet& sheet, int index)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    auto* zv = dynamic_cast<ZVActionSheet*>(&sheet);
    // Sheets without the delete context are ignored, so another sheet that reports here cannot
    // start a deletion.
    if (!zv || zv->context() != shell_text::utf16(kDeleteFilesContext))
        return;
    if (m_multiSelectToolbarItems)
        m_multiSelectToolbarItems->setDeleteSheet(nullptr);
    if (index == 0)
        handleDeleteFiles();
}

void FileListViewController::handleDeleteFiles()
{
    pf::Weak<FileListViewController> weak = std::static_pointer_cast<FileListViewController>(shared_from_this());
    // If background time runs out, the deletion is stopped rather than left half reported. The
    // handler holds a weak reference because it can be called after the list has gone.
    m_deleteFilesIdentifier = pf::Application::shared().beginBackgroundTaskWithExpirationHandler([weak] {
        if (auto self = weak.lock())
            self->abortDeleteOperation(nullptr);
    });
    OperationsStack::defaultStack().startOperationWithData(pf::make<CancelOperationData>(
        shared_from_this(),
        [](pf::Object& owner, CancelOperationData::Completion finish) {
            static_cast<FileListViewController&>(owner).abortDeleteOperation(std::move(finish));
        },
        kDeleteFilesOperation));
    // The queue is fixed here, after the confirmation. deleteNextFile needs at least one item in
    // it, and the cancel flag has to be reset before the first file, or a cancel from an earlier
    // round would stop this one after one item.
    initSelectedFilesQueue();
    m_itemsToRemoveFromList.clear();
    m_operationCanceled = false;
    ProgressAlertController& progress = ProgressAlertController::sharedProgressController();
    progress.setStatusMessage(countedText(u"Deleting %d item", u"Deleting %d items", m_selectedItems.size()));
    progress.setIsIndeterminate(true);
    progress.setCancelDelegate(shared_from_this());
    progress.setCancelSelector(
        [](pf::Object& d) { static_cast<FileListViewController&>(d).progressDialogWantsCancelDelete(); });
    progress.showAfterDelay(0.1);
    deleteNextFile();
}

// Deletes are sent one at a time: each successful report calls this again through
// deleteRequestEnded until the queue is empty or the user cancels. The queue must not be empty on
// entry, since the first item is taken without a further check.
void FileListViewController::deleteNextFile()
{
    pf::Ref<pf::Object> keep = shared_from_this();
    ZV_ASSERT(!m_selectedItems.empty(), "-deleteNextFile called, but no next file.");
    pf::Ref<FileListItem> item = m_selectedItems.front();
    m_selectedItems.erase(m_selectedItems.begin());
    // The item goes on the removal list before its fate is known, so the last entry is always the
    // one in progress. Each path that does not delete it pops it again. With A, B and C picked and
    // B locked, A leaves the table while B and C stay.
    m_itemsToRemoveFromList.push_back(item);
    const pf::Ref<RVRepositoryItem>& repositoryItem = item->repositoryItem();
    // A local file that the Wi-Fi server reports as locked ends the whole run, not just this item.
    // The files deleted before it are still taken out of the table by finishDeleteFiles.
    if (item->isLocal() &&
        HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist().isItemLockedAtAbsolutePath(
            repositoryItem->absolutePath(), std::string()))
    {
        m_itemsToRemoveFromList.pop_back();
        ShellLog::line("delete stopped locked " + shell_text::utf8(item->fileName()));
        finishDeleteFiles();
        showAlert(navText(u"File Is Locked"),
                  navText(u"This file is currently locked.  Please make sure that it is not open on another device "
                          u"or computer."));
        return;
    }
    RVRepository* repository = item->repository();
    if (!repository)
    {
        m_itemsToRemoveFromList.pop_back();
        finishDeleteFiles();
        return;
    }
    auto self = std::static_pointer_cast<FileListViewController>(shared_from_this());
    pf::Ref<RVRequest> request = repository->requestDeleteItem(
        repositoryItem, pf::Ref<RVRequestDelegate>(std::shared_ptr<RVRequestDelegate>(self)),
        pf::make<FileListRequestTag>(kDeleteFilesContext));
    if (request)
        startCancelableRequest(request);
}

// The outcome is 0 for deleted, 1 for failed and 2 for cancelled. Either of the last two ends the
// run and puts the current item back, but only a failure raises an alert.
void FileListViewController::deleteRequestEnded(int outcome)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    if (outcome == 0)
    {
        if (!m_itemsToRemoveFromList.empty())
            ShellLog::line("deleted " + shell_text::utf8(m_itemsToRemoveFromList.back()->fileName()));
        // A cancel takes effect between files: the one that has just been deleted counts as
        // deleted, and the rest of the queue is not sent.
        if (m_selectedItems.empty() || m_operationCanceled)
            finishDeleteFiles();
        else
            deleteNextFile();
        return;
    }
    if (!m_itemsToRemoveFromList.empty())
        m_itemsToRemoveFromList.pop_back();
    finishDeleteFiles();
    if (outcome == 1)
        showAlert(navText(u"Error Deleting Files"), navText(u"An error occurred while deleting files."));
}

void FileListViewController::finishDeleteFiles()
{
    pf::Ref<pf::Object> keep = shared_from_this();
    std::vector<pf::IndexPath> rows;
    // The rows are collected in a first pass, while the contents still match the table. Deleting
    // items 1 and 3 of five must report rows 1 and 3; erasing item 1 first would turn the second
    // row into 2.
    for (const pf::Ref<FileListItem>& gone : m_itemsToRemoveFromList)
    {
        const auto at = std::find(m_directoryContents.begin(), m_directoryContents.end(), gone);
        if (at != m_directoryContents.end())
            rows.push_back(pf::IndexPath{0, int(at - m_directoryContents.begin() + placeholderRows())});
    }
    for (const pf::Ref<FileListItem>& gone : m_itemsToRemoveFromList)
        m_directoryContents.erase(std::remove(m_directoryContents.begin(), m_directoryContents.end(), gone),
                                  m_directoryContents.end());
    if (!rows.empty())
    {
        tableView().beginUpdates();
        tableView().deleteRowsAtIndexPaths(rows, pf::TableViewRowAnimation::Fade);
        tableView().endUpdates();
    }
    m_itemsToRemoveFromList.clear();
    m_selectedItems.clear();
    // Closes the stack entry of the deletion. completeMultiFileAction then closes the one for the
    // picking mode that was opened before it, so the two calls answer two starts.
    OperationsStack::defaultStack().finishOperation(this);
    completeMultiFileAction();
    if (m_deleteFilesIdentifier != pf::Application::kInvalidBackgroundTask)
    {
        pf::Application::shared().endBackgroundTask(m_deleteFilesIdentifier);
        m_deleteFilesIdentifier = pf::Application::kInvalidBackgroundTask;
    }
    updateToolbarButtons();
    std::function<void()> finish = std::move(m_abortDeleteFinishBlock);
    m_abortDeleteFinishBlock = nullptr;
    if (finish)
        finish();
}

void FileListViewController::progressDialogWantsCancelDelete()
{
    // Sets a flag and nothing more: the request under way is allowed to finish, and
    // deleteRequestEnded looks at the flag before it sends the next one.
    m_operationCanceled = true;
}

void FileListViewController::abortDeleteOperation(std::function<void()> finish)
{
    progressDialogWantsCancelDelete();
    if (m_currentCancelableRequest)
        m_currentCancelableRequest->abort();
    m_abortDeleteFinishBlock = std::move(finish);
}

// -- Copy or move and send ----------------------------------------------------------------

void FileListViewController::copyFiles(pf::Object*)
{
    // The queue built here has to last until the user has chosen a folder, because
    // selectFolderViewDidSelectFolderItem makes the copy list from it.
    initSelectedFilesQueue();
    if (m_selectedItems.empty())
        return;
    auto chooser = pf::make<SelectFolderViewController>(this);
    chooser->setNonSelectableFolder(m_directoryItem);
    // A remote target is offered only when the files come from a local folder and none of them is
    // a document bundle. One bundle among the picks is enough to rule it out.
    bool remote = isLocalFolder();
    for (const pf::Ref<FileListItem>& item : m_selectedItems)
        if (item->isDocumentBundle())
            remote = false;
    chooser->setCanSelectRemoteFolder(remote);
    m_folderChooser = chooser;
    if (ZelvaneAppDelegate* app = ZelvaneAppDelegate::appDelegate())
        if (ZelvaneAppWindowController* wc = app->windowController())
            wc->hideToolbarAnimated(false);
    ShellLog::line("list: choose a folder for " + std::to_string(m_selectedItems.size()) + " items");
    // Presented from the navigation controller when there is one, which is also where
    // abortCopyOperation looks for the chooser when it has to close it.
    pf::ViewController* presenter = this;
    if (pf::NavigationController* nav = navigationController())
        presenter = nav;
    presenter->presentModalViewController(chooser, true);
}

void FileListViewController::selectFolderViewDidSelectFolderItem(SelectFolderViewController&,
                                                                 const pf::Ref<RVRepositoryItem>& folder)
{
    // The custodian works on its own list of repository items, so later changes to m_selectedItems
    // do not affect the copy.
    CopyFilesCustodian::Items items;
    for (const pf::Ref<FileListItem>& item : m_selectedItems)
        items.push_back(item->repositoryItem());
    m_copyFilesCustodian = pf::make<CopyFilesCustodian>(std::move(items));
    auto self = std::static_pointer_cast<FileListViewController>(shared_from_this());
    m_copyFilesCustodian->setDelegate(
        pf::Weak<CopyFilesCustodianDelegate>(std::shared_ptr<CopyFilesCustodianDelegate>(self)));
    m_copyFilesCustodian->setDestination(folder);
    startCopyingFiles();
}

void FileListViewController::selectFolderViewDidCancel(SelectFolderViewController&)
{
    pf::Weak<FileListViewController> weak = std::static_pointer_cast<FileListViewController>(shared_from_this());
    pf::RunLoop::main().performAfter(0.5, [weak] {
        if (auto self = weak.lock())
            self->showToolbarAgain();
    });
}

void FileListViewController::selectFolderViewDidDisappear(SelectFolderViewController&)
{
    // Released once the chooser has left the screen and not when a folder is chosen, so it stays
    // alive through its own dismissal.
    m_folderChooser.reset();
}

void FileListViewController::showToolbarAgain()
{
    if (ZelvaneAppDelegate* app = ZelvaneAppDelegate::appDelegate())
        if (ZelvaneAppWindowController* wc = app->windowController())
            wc->showToolbarAnimated(true);
}

void FileListViewController::startCopyingFiles()
{
    const std::vector<pf::IndexPath> visible = tableView().indexPathsForVisibleRows();
    // The first visible row is remembered because copying scrolls the table to each item in turn.
    // An empty table has none, and the optional then stays empty.
    m_copyStartIndexPath.reset();
    if (!visible.empty())
        m_copyStartIndexPath = visible.front();
    if (m_navigationDelegate)
        m_navigationDelegate->setCanNavGoBack(false);
    navigationItem().setRightBarButtonItem(nullptr);
    navigationItemsChanged();
    OperationsStack::defaultStack().startOperationWithData(pf::make<CancelOperationData>(
        shared_from_this(),
        [](pf::Object& owner, CancelOperationData::Completion finish) {
            static_cast<FileListViewController&>(owner).abortCopyOperation(std::move(finish));
        },
        kCopyingFilesOperation));
    // This local reference keeps the custodian alive through the call: a copy that ends at once
    // would reset m_copyFilesCustodian in its finished report while beginCopyOperation is still
    // running.
    pf::Ref<CopyFilesCustodian> custodian = m_copyFilesCustodian;
    custodian->beginCopyOperation();
}

void FileListViewController::cancelCopyFilesOperation()
{
    if (m_copyFilesCustodian)
        m_copyFilesCustodian->cancelCopyOperation();
}

void FileListViewController::abortCopyOperation(std::function<void()> finish)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    // The chooser may still be open if the abort comes before a folder was picked, and in that
    // case there may be no custodian yet, which is why it is tested below. Leaving the picking
    // mode follows in either case.
    if (pf::NavigationController* nav = navigationController())
        if (nav->modalViewController())
            nav->dismissModalViewController(false);
    if (m_copyFilesCustodian)
        m_copyFilesCustodian->cancelCopyOperation();
    cancelMultiselectMode(nullptr);
    if (finish)
        finish();
}

void FileListViewController::copyFilesCustodianDidBeginCopyOperation(CopyFilesCustodian& c)
{
    ProgressAlertController& progress = ProgressAlertController::sharedProgressController();
    progress.setIsIndeterminate(false);
    progress.setPercentComplete(0);
    progress.setCancelDelegate(shared_from_this());
    progress.setCancelSelector(
        [](pf::Object& d) { static_cast<FileListViewController&>(d).cancelCopyFilesOperation(); });
    progress.setStatusMessage(c.description().empty() ? navText(u"Preparing Copy Operation...") : c.description());
    progress.show();
}

void FileListViewController::copyFilesCustodianWillCopyItem(CopyFilesCustodian& c,
                                                            const pf::Ref<RVRepositoryItem>& item,
                                                            const pf::Ref<RVRepositoryItem>& destination)
{
    // The dialog follows the custodian's description.
    if (ProgressAlertController::hasSharedProgressController() && !c.description().empty())
        ProgressAlertController::sharedProgressController().setStatusMessage(c.description());
    for (size_t i = 0; i < m_directoryContents.size(); ++i)
        if (m_directoryContents[i]->repositoryItem() == item)
        {
            // A copy between two local folders scrolls only as far as it must to show the row,
            // while one that involves a remote side brings the row to the top.
            const bool bothLocal = item->isLocalItem() && destination && destination->isLocalItem();
            tableView().scrollToRowAtIndexPath(pf::IndexPath{0, int(i + placeholderRows())},
                                               bothLocal ? pf::TableViewScrollPosition::None
                                                         : pf::TableViewScrollPosition::Top,
                                               true);
            break;
        }
}

void FileListViewController::copyFilesCustodianCopyOperationProgressed(CopyFilesCustodian& c, float fraction)
{
    if (!ProgressAlertController::hasSharedProgressController())
        return;
    ProgressAlertController& progress = ProgressAlertController::sharedProgressController();
    // The fraction is passed on as it is, on the scale where beginning set 0, while the mailer's
    // progress comes in percent and is divided first.
    progress.setPercentComplete(fraction);
    if (!c.description().empty())
        progress.setStatusMessage(c.description());
}

void FileListViewController::copyFilesCustodianDidCopyItem(CopyFilesCustodian&, const pf::Ref<RVRepositoryItem>& item,
                                                           const pf::Ref<RVRepositoryItem>&, bool,
                                                           const pf::Ref<RVRepositoryItem>&)
{
    for (size_t i = 0; i < m_directoryContents.size(); ++i)
        if (m_directoryContents[i]->repositoryItem() == item)
        {
            // The table has cells just for the rows on screen, so a copied item that is scrolled
            // away gives null here and there is no mark to take off.
            if (auto* cell = dynamic_cast<FileListViewTableCell*>(
                    tableView().cellForRowAtIndexPath(pf::IndexPath{0, int(i + placeholderRows())})))
                cell->setIsSelected(false);
            ShellLog::line("copied " + shell_text::utf8(m_directoryContents[i]->fileName()));
            m_selectedItems.erase(std::remove(m_selectedItems.begin(), m_selectedItems.end(), m_directoryContents[i]),
                                  m_selectedItems.end());
            break;
        }
}

void FileListViewController::copyFilesCustodianFailedToCopyItem(CopyFilesCustodian&, const pf::Ref<RVRepositoryItem>&,
                                                                const ZVError& error)
{
    showAlert(navErrorText(error, ZVError::kLocalizedDescriptionKey),
              navErrorText(error, ZVError::kLocalizedFailureReasonKey));
}

void FileListViewController::copyFilesCustodianFinishedCopyOperation(CopyFilesCustodian&)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    if (ProgressAlertController::hasSharedProgressController())
        ProgressAlertController::sharedProgressController().dismiss();
    // Closes the stack entry of the copy; completeMultiFileAction below closes the one for the
    // picking mode.
    OperationsStack::defaultStack().finishOperation(this);
    if (m_copyStartIndexPath)
    {
        const std::vector<pf::IndexPath> visible = tableView().indexPathsForVisibleRows();
        if (std::find(visible.begin(), visible.end(), *m_copyStartIndexPath) != visible.end())
            tableView().scrollToRowAtIndexPath(*m_copyStartIndexPath, pf::TableViewScrollPosition::Top, true);
        m_copyStartIndexPath.reset();
    }
    completeMultiFileAction();
    showToolbarAgain();
    m_copyFilesCustodian.reset();
    ShellLog::line("list: copy finished");
    if (shouldRefreshContent())
        refreshContent(nullptr);
}

void FileListViewController::copyFilesCustodianCancelledCopyOperation(CopyFilesCustodian&)
{
    if (ProgressAlertController::hasSharedProgressController())
        ProgressAlertController::sharedProgressController().dismiss();
    // Closes the copy's own stack entry but leaves the picking mode on, so after a cancel from the
    // dialog the user is still picking. abortCopyOperation leaves the mode itself afterwards.
    OperationsStack::defaultStack().finishOperation(this);
    ShellLog::line("list: copy cancelled");
    showToolbarAgain();
    if (m_navigationDelegate && m_navigationDelegate->responds(NavigationDelegate::kDisplayPromptMessage))
        m_navigationDelegate->displayPromptMessage(navText(u"Action was cancelled."), 5);
}

void FileListViewController::sendSelectedFiles()
{
    pf::Ref<pf::Object> keep = shared_from_this();
    initSelectedFilesQueue();
    m_mailer = pf::make<Mailer>();
    m_mailer->setIncludePocketryFriendlyAttachment(false);
    std::vector<MailerItem> attachments;
    for (const pf::Ref<FileListItem>& item : m_selectedItems)
    {
        MailerItem a;
        a.fileName = item->fileName();
        a.itemURI = item->itemURI();
        a.isLocal = item->isLocal();
        a.isDocumentBundle = item->isDocumentBundle();
        // Only a local file has a path on this device. A remote one is described by its name and
        // URI, with both paths left empty.
        if (a.isLocal)
            a.absolutePath = a.contentPath = item->repositoryItem()->absolutePath();
        attachments.push_back(a);
    }
    ShellLog::line("list: send " + std::to_string(attachments.size()) + " items");
    if (isLocalFolder())
    {
        // If the mailer does not take the attachments, the method stops before it registers an
        // operation or hides the toolbar, so there is nothing to undo.
        if (!m_mailer->sendAttachments(attachments, this, this))
            return;
    }
    else if (!m_selectedItems.empty())
    {
        // A service's files go by reference with the account's sign-in.
        auto* remote = dynamic_cast<RVRemoteRepository*>(m_selectedItems.front()->repository());
        const auto* keys = remote && remote->storageService() && remote->storageService()->requiredCredentials()
                               ? &*remote->storageService()->requiredCredentials()
                               : nullptr;
        if (keys && keys->size() == 2)
        {
            const RVCredentials& credentials = remote->credentials();
            // The service's list of required credentials fixes the meaning by position: the first
            // key names the user and the second the password. A value that the account lacks is
            // sent as an empty text.
            const auto user = credentials.find((*keys)[0]);
            const auto password = credentials.find((*keys)[1]);
            m_mailer->sendRemoteAttachments(attachments, std::u16string(), std::u16string(), this, this,
                                            user != credentials.end() ? user->second : std::u16string(),
                                            password != credentials.end() ? password->second : std::u16string());
        }
    }
    OperationsStack::defaultStack().startOperationWithData(pf::make<CancelOperationData>(
        shared_from_this(),
        [](pf::Object& owner, CancelOperationData::Completion finish) {
            static_cast<FileListViewController&>(owner).abortSendingMailOperation(std::move(finish));
        },
        kSendFilesOperation));
    m_sendFilesFinished = false;
    if (ZelvaneAppDelegate* app = ZelvaneAppDelegate::appDelegate())
        if (ZelvaneAppWindowController* wc = app->windowController())
            wc->hideToolbarAnimated(false);
}

void FileListViewController::abortSendingMailOperation(std::function<void()> finish)
{
    // A local reference is taken because the calls below can lead to mailerCloseDialog, which
    // empties m_mailer while the mailer is still in use.
    if (pf::Ref<Mailer> mailer = m_mailer)
    {
        mailer->cancel();
        mailer->mailCancelled();
    }
    if (finish)
        finish();
}

void FileListViewController::mailerStartedSending(Mailer& mailer)
{
    ProgressAlertController& progress = ProgressAlertController::sharedProgressController();
    progress.setStatusMessage(navText(u"Mailing files..."));
    progress.setIsIndeterminate(false);
    progress.setPercentComplete(0);
    // The dialog's Cancel goes straight to the mailer and not to this list, unlike in the delete
    // and copy flows. The list hears of it through the mailer's own reports.
    progress.setCancelDelegate(mailer.shared_from_this());
    progress.setCancelSelector([](pf::Object& d) { static_cast<Mailer&>(d).cancel(); });
    progress.show();
}

void FileListViewController::mailerSendingProgress(Mailer&, int percent)
{
    // The mailer counts from 0 to 100 and the dialog takes a fraction: 45 becomes 0.45. Dividing
    // by 100.0 matters, since integer division would give 0 until the end.
    if (ProgressAlertController::hasSharedProgressController())
        ProgressAlertController::sharedProgressController().setPercentComplete(percent / 100.0);
}

void FileListViewController::mailerFinishedSendingWithStatus(Mailer&, const MailError* error)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    if (ProgressAlertController::hasSharedProgressController())
        ProgressAlertController::sharedProgressController().dismiss();
    if (!error)
    {
        // Sending can be reported as finished and its dialog as closed, in two separate calls. The
        // flag lets whichever comes first close the stack entry, so that the entry is not finished
        // twice.
        if (!m_sendFilesFinished)
        {
            m_sendFilesFinished = true;
            OperationsStack::defaultStack().finishOperation(this);
        }
        completeMultiFileAction();
        showToolbarAgain();
        // The platform records the bundle's "MailSentSound" (a system sound
        // made once) as the shell's navigation does.
        ShellLog::line("sound MailSentSound");
        pf::SystemSound::play(1001);
        return;
    }
    // After an error the operation and the picking mode stay open. The stack entry is closed when
    // mailerCloseDialog comes.
    showAlert(navText(u"Error while mailing attachment"), error->localizedDescription());
}

void FileListViewController::mailerUserCancelled(Mailer&)
{
    if (ProgressAlertController::hasSharedProgressController())
        ProgressAlertController::sharedProgressController().dismiss();
}

void FileListViewController::mailerCloseDialog(Mailer& sender)
{
    // A report from a mailer that has since been replaced is ignored, so it cannot close the
    // operation of the newer one.
    if (m_mailer.get() != &sender)
        return;
    // Let go on the next turn: the mailer is still reporting.
    pf::Ref<Mailer> done = std::move(m_mailer);
    // The empty block does nothing but own the reference. The mailer is let go when the run loop
    // has finished with the block, after the present call has returned.
    pf::RunLoop::main().perform([done] {});
    if (!m_sendFilesFinished)
    {
        m_sendFilesFinished = true;
        OperationsStack::defaultStack().finishOperation(this);
    }
    showToolbarAgain();
}
