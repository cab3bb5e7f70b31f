/*
 * Runs the attachments screen: it lists the mailbox, downloads attachments into a local folder,
 * and mails, copies, moves or deletes the picked ones. Record inserts and deletes in the store
 * reach the table through the fetched results' change calls. An operation on several rows is a
 * chain of asynchronous steps: m_mode tells which operation it is, m_selected holds the rows in
 * tap order and m_processing the current one. Answers from the mailbox or a transfer request start
 * the next step, and a question about a taken name pauses the chain until it is answered.
 * disableMultiSelectMode clears the mode and the selection at the end.
 */
#include "apps/shell/attachments/AttachmentsListViewController.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/shell/attachments/AttachmentsAlerts.h"
#include "apps/shell/app/InterestingDirectories.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/attachments/AttachmentsAccountPrefs.h"
#include "apps/shell/browser/ToolbarController.h"
#include "apps/shell/custody/TransferRequests.h"
#include "apps/shell/browser/DocumentSourcesBaseController.h"
#include "apps/shell/helpers/NetworkAvailability.h"
#include "apps/shell/helpers/TempFileName.h"
#include "apps/shell/models/FileListItem.h"
#include "apps/shell/models/RepositoriesManager.h"
#include "apps/shell/navigation/ProgressAlertController.h"
#include "apps/shell/screens/ObviousActivityPanel.h"
#include "apps/shell/screens/ScreensText.h"
#include "apps/storage-client/model/RVLocalRepository.h"
#include "apps/storage-client/model/RVSyncRepositoryItemAccess.h"
#include "apps/storage-client/server/RVServer.h"
#include "platform/controllers/PfSystemSound.h"
#include "platform/controls/PfBars.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const char* const AttachmentsListViewController::kCellReuseIdentifier = "AttachmentsListViewTableCellReuseIdentifier";
const char16_t* const AttachmentsListViewController::kReplaceContext = u"kReplaceAttachmentsContext";
const char16_t* const AttachmentsListViewController::kDeleteContext = u"kDeleteAttachmentsContext";

namespace {

std::u16string listText(const char16_t* key)
{
    return documentSourcesText(key);
}

pf::ImageRef attachmentsToolbarImage(const std::string& name)
{
    return UIImageExtensions::imageNamed(name, gStowboxResBundle);
}

ZelvaneAppWindowController* attachmentsWindowController()
{
    ZelvaneAppDelegate* app = ZelvaneAppDelegate::appDelegate();
    return app ? app->windowController() : nullptr;
}

std::string attachmentsFolderLogName(const RVRepositoryItem& folder)
{
    return (folder.repository() ? RepositoriesManager::shortNameOf(*folder.repository()) + " " : std::string()) +
           folder.itemURI();
}

// The sent sound is made once, at the first mailing that succeeds, and
// kept for the life of the process.
bool gMailSentSoundRegistered = false;
constexpr pf::SystemSound::SoundID kAttachmentsMailSentSound = 1001;

// lstat does not follow a symbolic link, so a link whose target is gone still counts as a taken
// name. finishDownloadIntoFolder needs that, because rename would replace the link itself.
bool attachmentsFileExists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

AttachmentsListViewController::AttachmentsListViewController(NavigationDelegate* navigationDelegate,
                                                             bool deferredRefresh)
    : m_navigationDelegate(navigationDelegate), m_deferredRefresh(deferredRefresh)
{
    m_context = AttachmentsAccountPrefs::attachmentsManagedObjects();
    m_prefs = &AttachmentsAccountPrefs::loadFromUserDefaults();
    // The mailbox gets a bare pointer to this screen, so the destructor has to take it back before
    // the object goes.
    m_mailbox = pf::make<RVMailboxRepository>(&RVServer::defaultRVServer(), this);
    m_rootToolbarController = pf::make<RootToolbarController>(nullptr);
    m_attachmentsRepository = &RepositoriesManager::sharedRepositoriesManager().attachmentsRepository();
    ZVError error;
    // If the folder cannot be validated, the root item stays null. itemToReplace then finds no
    // conflict for a download, and the target name is settled by getUniquePath alone.
    if (m_attachmentsRepository->validateReturningError(&error))
        m_attachmentsRootDirectoryItem = m_attachmentsRepository->requestRootItemSyncReturningError(&error);
    setTitle(listText(u"Attachments"));
    navigationItem().setBackBarButtonItem(pf::make<pf::BarButtonItem>(
        listText(u"Back"), pf::BarButtonItem::Style::Plain, nullptr, pf::BarButtonItem::ActionCall()));
}

AttachmentsListViewController::~AttachmentsListViewController()
{
    if (m_uploadRequest)
    {
        m_uploadRequest->abort();
        m_uploadRequest.reset();
    }
    if (m_moveRequest)
    {
        m_moveRequest->abort();
        m_moveRequest.reset();
    }
    if (m_mailer)
        m_mailer->setDelegate(nullptr);
    if (m_mailbox)
    {
        // The delegate is cleared before the cancel, so that the cancel cannot call back into a
        // screen that is being destroyed.
        m_mailbox->setDelegate(nullptr);
        m_mailbox->cancel();
    }
    // A download cut off by closing the screen must not leave its partial file in the attachments
    // folder.
    closeTemporaryFile(true);
    if (m_alert && m_alert->isVisible())
        m_alert->dismissWithClickedButtonIndex(0, false);
}

// Made at the first call, which viewDidLoad makes; null without a store context. The other methods
// read m_fetched directly and treat null as a list without rows.
AttachmentsFetchedResults* AttachmentsListViewController::fetchedResultsController()
{
    if (!m_fetched && m_context)
    {
        m_fetched = std::make_unique<AttachmentsFetchedResults>(*m_context, "Root");
        m_fetched->setDelegate(this);
    }
    return m_fetched.get();
}

pf::TableView& AttachmentsListViewController::tableView()
{
    // Asking for the view comes first because m_tableView is made in loadView.
    view();
    return *m_tableView;
}

// The title and button are text keys looked up here, while the message must already be in its
// final wording. The alert gets an empty delegate and no context, so its answer does not reach
// alertViewClickedButtonAtIndex.
void AttachmentsListViewController::showAlert(const char16_t* title, const std::u16string& message,
                                              const char16_t* button)
{
    m_alert = pf::make<ZVAlertView>(listText(title), message, pf::Weak<pf::AlertViewDelegate>(), listText(button),
                                    std::vector<std::u16string>());
    showAttachmentsAlert(*m_alert);
}

void AttachmentsListViewController::saveContext()
{
    // Saving is skipped when nothing has changed. A failed save is only logged, so callers go on
    // with their next step either way.
    if (m_context && m_context->hasChanges())
    {
        ZVError error;
        if (!m_context->save(&error))
            ShellLog::line("attachments: the cache could not be saved");
    }
}

// -- The view -------------------------------------------------------------------------

void AttachmentsListViewController::loadView()
{
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, 320, 416});
    view->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    m_tableView = pf::make<pf::TableView>(pf::TableView::Style::Plain);
    m_tableView->setFrame(view->bounds());
    m_tableView->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    view->addSubview(m_tableView);
    setView(view);
}

void AttachmentsListViewController::viewDidLoad()
{
    // The table is owned by this screen, so it gets weak references back to it; strong ones would
    // form a cycle that keeps both alive.
    auto me = std::static_pointer_cast<AttachmentsListViewController>(shared_from_this());
    m_tableView->setRowHeight(kRowHeight);
    m_tableView->setAllowsSelectionDuringEditing(true);
    m_tableView->setDataSource(pf::Weak<pf::TableViewDataSource>(std::shared_ptr<pf::TableViewDataSource>(me)));
    m_tableView->setTableDelegate(pf::Weak<pf::TableViewDelegate>(std::shared_ptr<pf::TableViewDelegate>(me)));

    const pf::Ref<pf::Object> self = shared_from_this();
    auto space = [] {
        return pf::make<pf::BarButtonItem>(pf::BarButtonItem::SystemItem::FlexibleSpace, nullptr,
                                           pf::BarButtonItem::ActionCall());
    };
    using Start = void (AttachmentsListViewController::*)(pf::Object*);
    // Builds a button whose action calls the given member function on the target. The cast back is
    // unchecked, so the target must be an object of this class.
    auto button = [&self](const char* image, Start start) {
        return pf::make<pf::BarButtonItem>(attachmentsToolbarImage(image), pf::BarButtonItem::Style::Plain, self,
                                           [start](pf::Object& t, pf::BarButtonItem& sender) {
                                               (static_cast<AttachmentsListViewController&>(t).*start)(&sender);
                                           });
    };
    m_refreshButton = button("Refresh.png", &AttachmentsListViewController::startRefreshListOfAttachments);
    m_baseButtons = {m_refreshButton,
                     button("SendMail.png", &AttachmentsListViewController::startSendFilesOperation),
                     button("Copy.png", &AttachmentsListViewController::startCopyFilesOperation),
                     button("Download.png", &AttachmentsListViewController::startDownloadFilesOperation),
                     button("Trash.png", &AttachmentsListViewController::startDeleteFilesOperation)};
    // A flexible space stands before, between and after the buttons, which spreads them evenly:
    // five buttons make 11 items.
    m_toolbarItems = {space()};
    for (const pf::Ref<pf::BarButtonItem>& item : m_baseButtons)
    {
        m_toolbarItems.push_back(item);
        m_toolbarItems.push_back(space());
    }
    // The base set lies at the bottom of the stack. The operations push their own set above it,
    // and disableMultiSelectMode pops only while the depth is above 1, so this one stays.
    m_rootToolbarController->pushToolbarController(pf::make<ToolbarController>(m_toolbarItems));
    m_selected.clear();

    ZVError error;
    AttachmentsFetchedResults* results = fetchedResultsController();
    // When the stored records cannot be read, the screen shows the error and stops here, without
    // asking the mailbox for a listing.
    if (!results || !results->performFetch(&error))
    {
        showAlert(u"Error", listText(u"An error occurred while retrieving attachment information."), u"Dismiss");
        return;
    }
    // The table must know the fetched rows before refreshList deletes some of them. Those deletes
    // arrive as row updates, which a table view checks against the row counts it had before.
    m_tableView->reloadData();
    refreshList();
}

void AttachmentsListViewController::viewWillAppear(bool)
{
    // With a deferred refresh, the pass from viewDidLoad clears the old remote records but sends
    // no request. The flag has to be cleared before the call here, or refreshList would hold the
    // request back again.
    if (m_deferredRefresh)
    {
        m_deferredRefresh = false;
        refreshList();
    }
}

void AttachmentsListViewController::setSharedToolbar(pf::Toolbar& toolbar)
{
    // The view is asked for first so that viewDidLoad has made the base buttons and pushed their
    // set before the bar is attached and the buttons are updated.
    view();
    m_sharedToolbar = &toolbar;
    m_rootToolbarController->setToolbar(&toolbar);
    updateToolbarButtons();
}

void AttachmentsListViewController::updateToolbarButtons()
{
    // While rows are being picked, the pushed set only needs the new count. The base buttons are
    // left as they are until disableMultiSelectMode sets the mode to none and calls this method
    // again.
    if (m_mode != kModeNone)
    {
        if (ToolbarController* top = m_rootToolbarController->topController())
        {
            top->setCountItemsForMultiSelectMode(unsigned(m_selected.size()));
            // Comparing the items tells whether the shared bar shows this very set at the moment;
            // if it shows another one, it is left alone.
            if (m_sharedToolbar && m_sharedToolbar->items() == top->items())
                refreshToolbarItems(*m_sharedToolbar);
        }
        return;
    }
    // The base set's own buttons: the shared bar may be another screen's
    // while this one is not on top.
    const bool hasRows = m_fetched && m_fetched->numberOfObjectsInSection(0) > 0;
    // Refresh is disabled while a listing runs. The other four need at least one row to work on.
    for (const pf::Ref<pf::BarButtonItem>& item : m_baseButtons)
        item->setEnabled(item == m_refreshButton ? !m_isRefreshing : hasRows);
    // The bar shows its buttons as they were made: made again.
    if (m_sharedToolbar && m_sharedToolbar->items() == m_toolbarItems)
        refreshToolbarItems(*m_sharedToolbar);
}

// Leaving the screen stops the mailbox's work and ends the selection mode, so that no half-made
// selection is waiting when the user comes back.
void AttachmentsListViewController::willResignTopOfNavController(pf::ViewController&)
{
    m_mailbox->cancel();
    setAttachmentsMultiSelectMode(kModeNone);
}

// -- Refreshing -----------------------------------------------------------------------

void AttachmentsListViewController::refreshList()
{
    // One listing at a time: the answer inserts a new record for each attachment without looking
    // for an existing one, so two overlapping listings would show their rows twice.
    if (m_isRefreshing)
        return;
    // The records of the last listing go; the downloaded ones stay.
    if (m_context)
    {
        // The remote records are gathered in a separate list first and then deleted from the
        // context one by one.
        std::vector<pf::Ref<AttachmentsListItem>> remote;
        if (m_context->fetch(remote, false))
            for (const auto& item : remote)
                m_context->deleteObject(*item);
        saveContext();
    }
    // The old remote records are already gone at this point, so without a connection the list
    // shows just the downloaded attachments under the alert.
    if (NetworkAvailability::status() == NetworkAvailability::NotReachable)
        showAlert(u"No Connection",
                  listText(u"Internet connection is unavailable. To work with remote attachments, please connect your "
                           u"device to Wi-Fi or carrier data network."),
                  u"OK");
    else if (!m_deferredRefresh)
    {
        // The flag and the activity panel are set before the request, so that an answer arriving
        // during the call finds them in place and can undo both.
        m_isRefreshing = true;
        ObviousActivityController::sharedActivityController().show();
        ShellLog::line("attachments: list requested");
        m_mailbox->getListOfAttachments();
    }
    updateToolbarButtons();
}

void AttachmentsListViewController::mailboxListOfAttachmentsReceived(
    RVMailboxRepository&, const std::vector<pf::Ref<RVMailboxAttachment>>& attachments)
{
    // m_isRefreshing pairs the panel's show with one dismiss. An answer that finds it false leaves
    // the shared panel alone, since somebody else may be using it.
    if (m_isRefreshing)
    {
        ObviousActivityController::sharedActivityController().dismiss();
        m_isRefreshing = false;
    }
    ShellLog::line("attachments: " + std::to_string(attachments.size()) + " listed");
    // The new records need no check for duplicates, because refreshList removed the remote records
    // of the last listing before it asked for this one.
    if (m_context)
        for (const auto& attachment : attachments)
            m_context->insertNewObject()->setRvMailboxAttachment(attachment);
    saveContext();
    updateToolbarButtons();
}

void AttachmentsListViewController::mailboxCanceled(RVMailboxRepository&)
{
    // A cancel can also end a download or a deletion, which did not show the activity panel; the
    // panel is dismissed only when a listing was running.
    if (m_isRefreshing)
    {
        ObviousActivityController::sharedActivityController().dismiss();
        m_isRefreshing = false;
    }
    updateToolbarButtons();
}

void AttachmentsListViewController::mailboxErrorOccured(RVMailboxRepository&, const ZVError& error)
{
    if (m_isRefreshing)
    {
        ObviousActivityController::sharedActivityController().dismiss();
        m_isRefreshing = false;
    }
    // The error may belong to a listing, a download or a deletion, so the current record, its
    // temporary file and the progress dialog are all dropped. m_isRefreshing is already false, so
    // a cancel reported from inside this call does not dismiss the activity panel a second time.
    cancelDownloading();
    updateToolbarButtons();
    std::u16string message = listText(u"Network error has occurred. Please try again later.");
    if (error.userInfo)
    {
        // The service's own description replaces the general message when it is text and not
        // empty.
        auto found = error.userInfo->find(u"description");
        if (found != error.userInfo->end() && found->second.kind() == pf::Value::Kind::String &&
            !found->second.string().empty())
            message = found->second.string();
    }
    showAlert(u"Error", message, u"OK");
}

// -- The table ------------------------------------------------------------------------

int AttachmentsListViewController::numberOfSectionsInTableView(pf::TableView&)
{
    // The table gets at least one section, even before the first fetch or when the store has none,
    // and that section then simply has no rows.
    return std::max(1, m_fetched ? m_fetched->numberOfSections() : 0);
}

int AttachmentsListViewController::tableViewNumberOfRowsInSection(pf::TableView&, int section)
{
    return m_fetched ? m_fetched->numberOfObjectsInSection(section) : 0;
}

pf::Ref<pf::TableViewCell> AttachmentsListViewController::tableViewCellForRowAtIndexPath(pf::TableView& t,
                                                                                       const pf::IndexPath& p)
{
    auto cell = std::dynamic_pointer_cast<AttachmentsListViewTableCell>(
        t.dequeueReusableCellWithIdentifier(kCellReuseIdentifier));
    if (!cell)
        cell = AttachmentsListViewTableCell::create(kCellReuseIdentifier);
    // Delegate and record are set on reused cells too, because a dequeued cell still carries those
    // of the row it showed before.
    cell->setDelegate(this);
    cell->setAttachmentsListItem(m_fetched ? m_fetched->objectAtIndexPath(p) : nullptr);
    return cell;
}

bool AttachmentsListViewController::tableViewCanEditRowAtIndexPath(pf::TableView&, const pf::IndexPath&)
{
    return true;
}

// Rows can be edited, yet their editing style is none. Editing mode here means picking rows, so
// the table shows no delete control of its own.
pf::TableViewCellEditingStyle AttachmentsListViewController::tableViewEditingStyleForRowAtIndexPath(pf::TableView&,
                                                                                                   const pf::IndexPath&)
{
    return pf::TableViewCellEditingStyle::None;
}

double AttachmentsListViewController::tableViewHeightForRowAtIndexPath(pf::TableView&, const pf::IndexPath&)
{
    return kRowHeight;
}

std::optional<pf::IndexPath> AttachmentsListViewController::tableViewWillSelectRowAtIndexPath(pf::TableView&,
                                                                                            const pf::IndexPath& p)
{
    // While rows are being picked, the tap is handled here and the selection refused, so
    // tableViewDidSelectRowAtIndexPath does not follow and toggle the row a second time. Outside
    // editing the row is let through and tapped there.
    if (m_tableView->isEditing())
    {
        tapRow(p.row);
        return std::nullopt;
    }
    return p;
}

void AttachmentsListViewController::tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p)
{
    t.deselectRowAtIndexPath(p, false);
    tapRow(p.row);
}

void AttachmentsListViewController::tableViewAccessoryButtonTappedForRowWithIndexPath(pf::TableView&,
                                                                                     const pf::IndexPath& p)
{
    tapDetailButton(p.row);
}

void AttachmentsListViewController::tapDetailButton(int row)
{
    pf::Ref<AttachmentsListItem> item = m_fetched ? m_fetched->objectAtIndexPath(pf::IndexPath{0, row}) : nullptr;
    if (item && m_navigationDelegate && m_navigationDelegate->responds(NavigationDelegate::kViewAttachmentDetails))
        m_navigationDelegate->viewAttachmentDetails(item);
}

// Copying and mailing need the file on the device, and downloading makes sense only for an
// attachment still on the server. The default covers deletion, which takes both kinds, and the
// plain list.
bool AttachmentsListViewController::canSelect(const AttachmentsListItem& item) const
{
    switch (m_mode)
    {
    case kModeCopy:
    case kModeSend: return item.isLocal();
    case kModeDownload: return !item.isLocal();
    default: return true;
    }
}

bool AttachmentsListViewController::attachmentsListViewTableCellCanBeSelected(AttachmentsListViewTableCell& cell)
{
    return !cell.attachmentsListItem() || canSelect(*cell.attachmentsListItem());
}

// A tap does one of three things: in a selection mode it toggles the row, on a downloaded
// attachment it opens the file, and on a remote one it starts a single download that opens the
// file when it is done.
void AttachmentsListViewController::tapRow(int row)
{
    pf::Ref<AttachmentsListItem> item = m_fetched ? m_fetched->objectAtIndexPath(pf::IndexPath{0, row}) : nullptr;
    if (!item)
        return;
    if (m_mode != kModeNone)
    {
        if (!canSelect(*item))
            return;
        // New picks go to the end, so m_selected keeps the order of the taps, which is also the
        // order in which the operations work through them. The record's flag and its place in the
        // list must change together.
        item->setIsSelected(!item->isSelected());
        if (item->isSelected())
            m_selected.push_back(item);
        else
            m_selected.erase(std::remove(m_selected.begin(), m_selected.end(), item), m_selected.end());
        updateToolbarButtons();
        return;
    }
    if (item->isLocal())
    {
        navigateToAttachmentsListItem(*item);
        return;
    }
    ProgressAlertController& progress = ProgressAlertController::sharedProgressController();
    progress.setStatusMessage(listText(u"Requesting..."));
    progress.setIsIndeterminate(true);
    // Nothing can be cancelled yet. The dialog gets its cancel action in
    // mailboxWillReceiveAttachment, and clearing it here removes one left from an earlier use of
    // the shared dialog.
    progress.setCancelDelegate(nullptr);
    progress.setCancelSelector(nullptr);
    progress.show();
    // The record and the destination are set before the name check, since itemToReplace looks in
    // m_destinationDirectory and both the question and the download read m_processing.
    m_processing = item;
    m_destinationDirectory = m_attachmentsRootDirectoryItem;
    if (pf::Ref<RVRepositoryItem> existing = itemToReplace(*item))
        showReplaceAlertView(existing);
    else
        downloadProcessingRecord();
}

// Asks the mailbox for the current record's attachment. The rest runs through the mailbox's calls:
// will receive, data, received and, once the server copy is removed, deleted.
void AttachmentsListViewController::downloadProcessingRecord()
{
    if (!m_processing)
        return;
    if (!m_processing->rvMailboxAttachment())
    {
        // A record of an earlier listing without its attachment: nothing to
        // ask the mailbox for.
        ProgressAlertController::sharedProgressController().dismiss();
        m_processing.reset();
        return;
    }
    ShellLog::line("attachments: download " + shell_text::utf8(m_processing->fileName.value_or(u"")));
    m_mailbox->downloadAttachment(m_processing->rvMailboxAttachment());
}

void AttachmentsListViewController::navigateToAttachmentsListItem(AttachmentsListItem& item)
{
    ZVError error;
    const std::string name = shell_text::utf8(item.fileName.value_or(u""));
    // An empty name is not looked up, because "/" alone stands for the attachments folder itself.
    pf::Ref<RVRepositoryItem> found = name.empty() ? nullptr : m_attachmentsRepository->itemAtRelativePath("/" + name, &error);
    pf::Ref<FileListItem> listItem = found ? FileListItem::fileListItemForRepositoryItem(found) : nullptr;
    if (!listItem)
    {
        ShellLog::line("attachments: Can't make FileListItem for attachments!!!");
        showAlert(u"Error", listText(u"The attachment could not be opened."), u"OK");
        return;
    }
    if (m_navigationDelegate)
        m_navigationDelegate->navigateToFileListItem(listItem, true);
}

// -- Downloading ----------------------------------------------------------------------

void AttachmentsListViewController::closeTemporaryFile(bool remove)
{
    // Some write errors are reported only by close, so a failing close marks the download as
    // failed.
    if (m_currFile >= 0)
    {
        if (::close(m_currFile) != 0)
            m_writeFailed = true;
        m_currFile = -1;
    }
    // Without remove, the path is kept after the descriptor is closed. finishDownloadIntoFolder
    // needs it for the rename, and after a failed write it tells mailboxAttachmentReceived that a
    // download did take place and has to be reported.
    if (remove && !m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
    if (remove)
        m_tempPath.clear();
}

void AttachmentsListViewController::mailboxWillReceiveAttachment(RVMailboxRepository&, RVMailboxAttachment&)
{
    // Whatever an earlier download left behind is closed and deleted before the counters start
    // again.
    closeTemporaryFile(true);
    m_written = 0;
    m_writeFailed = false;
    // A private file beside the attachments, so that the finished download
    // moves into place with one rename.
    const std::string folder = m_attachmentsRepository->absolutePathOfItem("/");
    // O_EXCL refuses a name that came into use after it was chosen. In that case another name is
    // tried, up to eight times in all; any other error would only repeat itself and ends the loop.
    for (int attempt = 0; attempt < 8 && m_currFile < 0; ++attempt)
    {
        const std::string path = createTempFilePathFromName(".zv-attachment.tmp", folder);
        if (path.empty())
            break;
        // Mode 0600 lets just the owner read the partial file, and O_NOFOLLOW keeps a symbolic
        // link of that name from sending the data elsewhere.
        m_currFile = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_currFile >= 0)
            m_tempPath = path;
        else if (errno != EEXIST)
            break;
    }
    if (m_currFile < 0)
        ShellLog::line("attachments: the download cannot be written");
    ProgressAlertController& progress = ProgressAlertController::sharedProgressController();
    // From here on there is something to stop, so the dialog's cancel goes to cancelDownloading.
    progress.setCancelDelegate(shared_from_this());
    progress.setCancelSelector([](pf::Object& d) { static_cast<AttachmentsListViewController&>(d).cancelDownloading(); });
    progress.setIsIndeterminate(false);
    progress.setPercentComplete(0);
    if (m_mode == kModeNone)
        progress.setStatusMessage(listText(u"Downloading..."));
    else if (m_mode == kModeDownload)
    {
        if (m_selected.size() == 1)
            progress.setStatusMessage(listText(u"Downloading file..."));
        else
        {
            // The number shown is the record's place in the selection plus one: with three files
            // picked and the second one loading, it reads 2 of 3.
            const auto at = std::find(m_selected.begin(), m_selected.end(), m_processing);
            progress.setStatusMessage(
                screens::fill(listText(u"Downloading %d of %d files"),
                              {shell_text::utf16(std::to_string(at - m_selected.begin() + 1)),
                               shell_text::utf16(std::to_string(m_selected.size()))}));
        }
    }
    progress.show();
}

void AttachmentsListViewController::mailboxAttachmentDataReceived(RVMailboxRepository&, RVMailboxAttachment&,
                                                                  const uint8_t* data, size_t size)
{
    // No open file means that it could not be created, that an earlier piece failed, or that the
    // download was cancelled; the data is then dropped.
    if (m_currFile < 0)
        return;
    size_t done = 0;
    while (done < size)
    {
        // write may take fewer bytes than it was given, so the loop goes on from where it stopped.
        // A call interrupted by a signal is simply repeated.
        const ssize_t n = ::write(m_currFile, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            // The file is closed but its path is kept. Later pieces are dropped at the first
            // check, and finishDownloadIntoFolder sees the failure and deletes the file.
            m_writeFailed = true;
            closeTemporaryFile(false);
            return;
        }
        done += size_t(n);
    }
    m_written += size;
    // The size comes from the listing and may be missing or wrong. With 400 bytes listed, 300
    // received show as 0.75 and 500 are held at 1.0; with 0 listed, the bar is not moved.
    const int64_t listed = m_processing ? m_processing->size.value_or(0) : 0;
    if (listed > 0)
        ProgressAlertController::sharedProgressController().setPercentComplete(
            std::min(1.0, double(m_written) / double(listed)));
}

// Turns the temporary file into the attachment's file and gives the record the name it ended up
// with. m_processing must be set, which the caller checks. On failure the temporary file is
// deleted and the record keeps its name.
bool AttachmentsListViewController::finishDownloadIntoFolder()
{
    // The data is forced to the disk before the rename, so that the final name does not come to
    // stand for a file whose contents were never written.
    const bool written = m_currFile >= 0 && !m_writeFailed && ::fsync(m_currFile) == 0;
    closeTemporaryFile(false);
    const std::string folder = m_attachmentsRepository->absolutePathOfItem("/");
    // The name is made plain once more, because it becomes part of a path here.
    const std::u16string name = AttachmentsListItem::plainFileName(
        pf::Value(m_processing->fileName.value_or(u"")), pf::Value(m_processing->mimeTypeString.value_or(u"")));
    // Never over another file: a name that is taken gets a number.
    const std::string target = getUniquePath(folder + "/" + shell_text::utf8(name));
    // m_writeFailed is tested again because closing the file just above may have set it. The
    // target is tested for existence because rename would replace a file there without a word.
    if (!written || m_writeFailed || target.empty() || attachmentsFileExists(target) ||
        ::rename(m_tempPath.c_str(), target.c_str()) != 0)
    {
        closeTemporaryFile(true);
        ShellLog::line("attachments: Can't move file from tmp folder!!!");
        return false;
    }
    // The temporary name no longer exists, so it is forgotten; a later closeTemporaryFile then has
    // nothing to delete.
    m_tempPath.clear();
    const size_t slash = target.rfind('/');
    // The unique name may differ from the listed one. The record must hold the real one, since
    // opening, mailing, moving and deleting all find the file by it.
    m_processing->fileName = shell_text::utf16(target.substr(slash + 1));
    return true;
}

void AttachmentsListViewController::mailboxAttachmentReceived(RVMailboxRepository&, RVMailboxAttachment&)
{
    // A single download is finished with the dialog here. In a batch it stays up for the next
    // file, and continueDownloadFilesOperation dismisses it after the last.
    if (m_mode == kModeNone)
        ProgressAlertController::sharedProgressController().dismiss();
    // Neither a descriptor nor a path means that there is no download to finish, for instance
    // after cancelDownloading.
    if (m_currFile < 0 && m_tempPath.empty())
        return;
    pf::Ref<AttachmentsListItem> item = m_processing;
    if (!item || !finishDownloadIntoFolder())
    {
        ProgressAlertController::sharedProgressController().dismiss();
        showAlert(u"Error", listText(u"The attachment could not be saved."), u"OK");
        m_processing.reset();
        return;
    }
    // The attachment is taken out first, because the record drops its own reference below while
    // the mailbox still needs the attachment for the deletion.
    pf::Ref<RVMailboxAttachment> attachment = item->rvMailboxAttachment();
    item->setIsLocal(true);
    item->setIsSelected(false);
    item->setRvMailboxAttachment(nullptr);
    item->markChanged();
    // The record is saved as downloaded before the server is asked to delete its copy, so that the
    // store already lists the file when the other copy goes.
    saveContext();
    ShellLog::line("attachments: downloaded " + shell_text::utf8(item->fileName.value_or(u"")));
    // The chain goes on in mailboxAttachmentDeleted, so m_processing stays set until the answer
    // comes.
    if (attachment)
        m_mailbox->deleteAttachment(attachment);
}

void AttachmentsListViewController::mailboxAttachmentDeleted(RVMailboxRepository&, RVMailboxAttachment&)
{
    // No current record means that the operation was cancelled while the deletion was under way,
    // so there is nothing to go on with.
    if (!m_processing)
        return;
    if (m_mode == kModeNone)
    {
        m_destinationDirectory.reset();
        pf::Ref<AttachmentsListItem> item = m_processing;
        // The current record is cleared before navigating, so that the screen holds no operation
        // open while the file is shown.
        m_processing.reset();
        navigateToAttachmentsListItem(*item);
    }
    else if (m_mode == kModeDownload)
        continueDownloadFilesOperation();
    else if (m_mode == kModeDelete)
    {
        // In a deletion, the record goes only now that the mailbox has confirmed it. m_processing
        // still names it, which lets the next call find its place in m_selected.
        if (m_context)
            m_context->deleteObject(*m_processing);
        continueDeleteFilesOperation();
    }
}

// -- The operations on picked rows ----------------------------------------------------

void AttachmentsListViewController::startOperation(int mode, const pf::Ref<ToolbarController>& toolbar)
{
    // The toolbar stack is left alone while a set is sliding; a tap in that time is ignored and
    // the mode does not change.
    if (m_rootToolbarController->isAnimationInProgress())
        return;
    setAttachmentsMultiSelectMode(mode);
    toolbar->setCountItemsForMultiSelectMode(unsigned(m_selected.size()));
    m_rootToolbarController->pushToolbarController(toolbar);
}

namespace {

// Builds the toolbar of one operation with its two actions: commit, which differs for each
// operation, and cancel, which is shared.
template <class Set>
pf::Ref<ToolbarController> attachmentsOperationSet(AttachmentsListViewController& list,
                                                   void (AttachmentsListViewController::*commit)(pf::Object*))
{
    return pf::make<Set>(
        list.shared_from_this(),
        [commit](pf::Object& t, pf::BarButtonItem& sender) {
            (static_cast<AttachmentsListViewController&>(t).*commit)(&sender);
        },
        [](pf::Object& t, pf::BarButtonItem& sender) {
            // The sender is passed on because disableMultiSelectMode ignores a real tap during the
            // slide, while a null sender always goes through.
            static_cast<AttachmentsListViewController&>(t).disableMultiSelectMode(&sender);
        });
}

} // namespace

// Like the other three start methods, this only opens the picking of rows with the matching
// toolbar. Nothing is sent until its commit action runs.
void AttachmentsListViewController::startSendFilesOperation(pf::Object*)
{
    startOperation(kModeSend, attachmentsOperationSet<EmailToolbarController>(
                                  *this, &AttachmentsListViewController::commitSendFilesOperation));
}

void AttachmentsListViewController::startCopyFilesOperation(pf::Object*)
{
    startOperation(kModeCopy, attachmentsOperationSet<CopyToolbarController>(
                                  *this, &AttachmentsListViewController::commitCopyFilesOperation));
}

void AttachmentsListViewController::startDownloadFilesOperation(pf::Object*)
{
    startOperation(kModeDownload, attachmentsOperationSet<DownloadToolbarController>(
                                      *this, &AttachmentsListViewController::commitDownloadFilesOperation));
}

void AttachmentsListViewController::startDeleteFilesOperation(pf::Object*)
{
    startOperation(kModeDelete, attachmentsOperationSet<DeleteToolbarController>(
                                    *this, &AttachmentsListViewController::commitDeleteFilesOperation));
}

void AttachmentsListViewController::scrollToProcessingRow()
{
    // The record may have no row, in which case the table stays where it is.
    if (m_processing && m_fetched && m_tableView)
        if (auto path = m_fetched->indexPathForObject(*m_processing))
            m_tableView->scrollToRowAtIndexPath(*path, pf::TableViewScrollPosition::Top, true);
}

void AttachmentsListViewController::commitDownloadFilesOperation(pf::Object*)
{
    if (m_mode != kModeDownload || m_selected.empty())
        return;
    ProgressAlertController& progress = ProgressAlertController::sharedProgressController();
    progress.setStatusMessage(listText(u"Requesting..."));
    progress.setIsIndeterminate(true);
    progress.setCancelDelegate(nullptr);
    progress.setCancelSelector(nullptr);
    progress.show();
    // The files are fetched strictly one after another, starting with the first one picked; the
    // mailbox's answers lead to continueDownloadFilesOperation for the rest.
    m_processing = m_selected.front();
    scrollToProcessingRow();
    m_destinationDirectory = m_attachmentsRootDirectoryItem;
    if (pf::Ref<RVRepositoryItem> existing = itemToReplace(*m_processing))
        showReplaceAlertView(existing);
    else
        downloadProcessingRecord();
}

void AttachmentsListViewController::continueDownloadFilesOperation()
{
    // The place is searched anew at each step instead of being kept as a number, because replacing
    // a file can take rows out of m_selected. With A, B and C picked and B current, the place is 1
    // and the next is 2, so C follows; after C the next is 3, the size, and the operation ends. A
    // record no longer in the list also ends it.
    const auto at = m_processing ? std::find(m_selected.begin(), m_selected.end(), m_processing) : m_selected.end();
    const size_t next = at == m_selected.end() ? m_selected.size() : size_t(at - m_selected.begin()) + 1;
    if (m_processing && next < m_selected.size())
    {
        m_processing = m_selected[next];
        scrollToProcessingRow();
        if (pf::Ref<RVRepositoryItem> existing = itemToReplace(*m_processing))
            showReplaceAlertView(existing);
        else
            downloadProcessingRecord();
        return;
    }
    m_processing.reset();
    m_destinationDirectory.reset();
    ProgressAlertController::sharedProgressController().dismiss();
    disableMultiSelectMode(nullptr);
}

void AttachmentsListViewController::commitDeleteFilesOperation(pf::Object*)
{
    if (m_mode != kModeDelete || m_selected.empty())
        return;
    const int count = int(m_selected.size());
    std::u16string title = listText(count > 1 ? u"Delete %d items" : u"Delete %d item");
    const size_t at = title.find(u"%d");
    // A translated title without the placeholder is shown as it is.
    if (at != std::u16string::npos)
        title.replace(at, 2, shell_text::utf16(std::to_string(count)));
    auto me = std::static_pointer_cast<AttachmentsListViewController>(shared_from_this());
    m_sheet = pf::make<ZVActionSheet>(title, pf::Weak<pf::ActionSheetDelegate>(std::shared_ptr<pf::ActionSheetDelegate>(me)),
                                      listText(u"Cancel"), listText(u"Delete"), std::vector<std::u16string>{});
    // The context marks the sheet as the deletion's, which actionSheetClickedButtonAtIndex checks
    // before it acts.
    m_sheet->setContext(kDeleteContext);
    std::string line = "sheet \"" + shell_text::utf8(title) + "\"";
    for (int i = 0; i < m_sheet->numberOfButtons(); ++i)
        line += " \"" + shell_text::utf8(m_sheet->buttonTitleAtIndex(i)) + "\"";
    ShellLog::line(line);
    m_sheet->showInView(&view());
}

void AttachmentsListViewController::actionSheetClickedButtonAtIndex(pf::ActionSheet& sheet, int index)
{
    auto* zv = dynamic_cast<ZVActionSheet*>(&sheet);
    // Button 0 goes ahead with the deletion. With any other button the rows stay picked and the
    // mode stays on.
    if (zv && zv->context() == kDeleteContext && index == 0)
        handleDeleteFilesOperation();
}

// Deletion runs in two parts. The downloaded files and their records go at once in the loop, while
// attachments on the server go one by one, each waiting for the mailbox's answer.
void AttachmentsListViewController::handleDeleteFilesOperation()
{
    ProgressAlertController& progress = ProgressAlertController::sharedProgressController();
    progress.setStatusMessage(listText(u"Deleting..."));
    progress.setIsIndeterminate(true);
    progress.setCancelDelegate(nullptr);
    progress.setCancelSelector(nullptr);
    progress.show();
    // The loop below uses an empty m_processing as the sign that no server attachment has been met
    // yet.
    m_processing.reset();
    const std::string folder = m_attachmentsRepository->absolutePathOfItem("/");
    for (const auto& item : m_selected)
    {
        if (item->isLocal())
        {
            // plainFileName returns a plain name unchanged and gives "Attachment" for the others.
            // An empty name or one such as "../x" therefore differs from its result, and no file
            // is removed for it.
            const std::u16string name = item->fileName.value_or(u"");
            // Only a plain name inside the folder is ever removed.
            if (AttachmentsListItem::plainFileName(pf::Value(name), pf::Value()) == name)
                ::unlink((folder + "/" + shell_text::utf8(name)).c_str());
            if (m_context)
                m_context->deleteObject(*item);
        }
        else if (!m_processing)
            m_processing = item;
    }
    if (m_processing && m_processing->rvMailboxAttachment())
        m_mailbox->deleteAttachment(m_processing->rvMailboxAttachment());
    else if (m_processing)
        continueDeleteFilesOperation();
    else
        finishDeleteFilesOperation();
}

// Looks for the next attachment on the server after the current one. With a local L and remote R1
// and R2 picked, L was handled in the first loop; once R1 is confirmed the search starts at R2,
// and after R2 it runs off the end and finishes.
void AttachmentsListViewController::continueDeleteFilesOperation()
{
    const auto at = m_processing ? std::find(m_selected.begin(), m_selected.end(), m_processing) : m_selected.end();
    // The end position is not advanced, since stepping past it would be undefined.
    for (auto it = at == m_selected.end() ? at : at + 1; it != m_selected.end(); ++it)
        if (!(*it)->isLocal())
        {
            m_processing = *it;
            if (m_processing->rvMailboxAttachment())
            {
                m_mailbox->deleteAttachment(m_processing->rvMailboxAttachment());
                return;
            }
            // Without a mailbox attachment there is nothing to ask the server for, so just the
            // record goes and the search continues.
            if (m_context)
                m_context->deleteObject(*m_processing);
        }
    finishDeleteFilesOperation();
}

void AttachmentsListViewController::finishDeleteFilesOperation()
{
    // The record deletions of the whole operation are written here together.
    saveContext();
    m_processing.reset();
    ProgressAlertController::sharedProgressController().dismiss();
    m_selected.clear();
    disableMultiSelectMode(nullptr);
}

void AttachmentsListViewController::cancelDownloading()
{
    m_mailbox->cancel();
    // Finished files stand at the front because the rows are worked through in order. Dropping
    // them leaves the rest picked for another try: with A and B downloaded and C not, just C
    // remains. The mode itself stays on.
    while (!m_selected.empty() && m_selected.front()->isLocal())
        m_selected.erase(m_selected.begin());
    m_processing.reset();
    // This also empties the path, so a late mailboxAttachmentReceived finds nothing to finish.
    closeTemporaryFile(true);
    ProgressAlertController::sharedProgressController().dismiss();
}

// -- Same names -----------------------------------------------------------------------

pf::Ref<RVRepositoryItem> AttachmentsListViewController::itemToReplace(const AttachmentsListItem& item) const
{
    // Without a folder or a name there is nothing to compare, and null tells the caller to go on
    // without a question.
    if (!m_destinationDirectory || !m_destinationDirectory->repository() || !item.fileName)
        return nullptr;
    // A local folder is asked in decomposed form; the local repository
    // finds a name whatever its Unicode form and letter case, and so the
    // found name is compared the same way (a plain comparison would miss a
    // name kept precomposed).
    const bool local = m_destinationDirectory->isLocalItem();
    const std::u16string name = local ? RVDecomposedForm(*item.fileName) : *item.fileName;
    RVSyncRepositoryItemAccess access(*m_destinationDirectory->repository());
    access.requestItemNamed(name, m_destinationDirectory);
    // The call runs until the folder has answered, so callers get the result directly, even for a
    // folder on a storage service.
    access.runUntilComplete();
    // A failed lookup counts as no conflict, and the operation goes on as if the name were free.
    if (access.errorOccured() || !access.lastRequest())
        return nullptr;
    pf::Ref<RVRepositoryItem> found = access.lastRequest()->repositoryItemResponse();
    if (found && RVNameMatchKey(found->displayName()) == RVNameMatchKey(name))
        return found;
    return nullptr;
}

void AttachmentsListViewController::showReplaceAlertView(const pf::Ref<RVRepositoryItem>& existing)
{
    // The progress dialog makes way for the question. alertViewClickedButtonAtIndex shows it again
    // where the operation goes on with one.
    ProgressAlertController::sharedProgressController().dismiss();
    const std::u16string folder = m_destinationDirectory ? m_destinationDirectory->displayName() : std::u16string();
    std::u16string message = listText(u"The file %@ already exists in the %@ folder. Do you want to replace this file?");
    for (const std::u16string& fill : {existing->displayName(), folder})
    {
        // The first placeholder takes the file's name and the second the folder's, so a
        // translation has to keep that order.
        const size_t at = message.find(u"%@");
        if (at != std::u16string::npos)
            message.replace(at, 2, fill);
    }
    // With one file, refusing ends the operation, so the button reads Cancel. With several it
    // leaves this file out and goes on to the next, so it reads Skip.
    const bool single = m_mode == kModeNone || m_selected.size() == 1;
    auto me = std::static_pointer_cast<AttachmentsListViewController>(shared_from_this());
    m_alert = pf::make<ZVAlertView>(listText(u"Duplicate File Name"), message,
                                    pf::Weak<pf::AlertViewDelegate>(std::shared_ptr<pf::AlertViewDelegate>(me)),
                                    listText(single ? u"Cancel" : u"Skip"),
                                    std::vector<std::u16string>{listText(u"Replace")});
    m_alert->setContext(kReplaceContext);
    // The existing item goes with the question (alerts carry values only).
    m_itemToReplace = existing;
    showAttachmentsAlert(*m_alert);
}

// Clears the way for a replacing download: the downloaded records of that name go first, then the
// file itself. The name is then free, so the new file need not take a numbered one.
void AttachmentsListViewController::deleteLocalAttachmentsListItemWithName(const std::u16string& name)
{
    // The loop runs over a copy, since deleting a record changes the fetched list. Records still
    // on the server are passed over, because the one about to be downloaded can bear the same
    // name.
    if (m_fetched)
        for (const auto& item : std::vector<pf::Ref<AttachmentsListItem>>(m_fetched->fetchedObjects()))
            if (item->fileName == name && item->isLocal() && m_context)
            {
                m_context->deleteObject(*item);
                // A replaced record must leave the selection too, or the running operation could
                // come to it later.
                m_selected.erase(std::remove(m_selected.begin(), m_selected.end(), item), m_selected.end());
            }
    ZVError error;
    // A file that is already gone is no obstacle; the deletion is just skipped.
    if (pf::Ref<RVRepositoryItem> file = m_attachmentsRepository->itemAtRelativePath("/" + shell_text::utf8(name), &error))
    {
        RVSyncRepositoryItemAccess access(*m_attachmentsRepository);
        access.requestDeleteItem(file);
        access.runUntilComplete();
    }
    saveContext();
}

void AttachmentsListViewController::alertViewClickedButtonAtIndex(pf::AlertView& alert, int index)
{
    // Other alerts carry no such context, so their buttons do nothing here.
    auto* zv = dynamic_cast<ZVAlertView*>(&alert);
    if (!zv || zv->context() != kReplaceContext)
        return;
    if (m_mode == kModeNone || m_mode == kModeDownload)
    {
        // The found item is taken out of the member, so that it cannot be mixed up with a later
        // question.
        pf::Ref<RVRepositoryItem> existing = std::move(m_itemToReplace);
        if (index == 1 && m_processing)
        {
            ProgressAlertController::sharedProgressController().show();
            const std::u16string name = m_processing->fileName.value_or(u"");
            deleteLocalAttachmentsListItemWithName(name);
            // The question named the file the check found, whose name may
            // differ from the attachment's in letter case or Unicode form
            // (two files on a case-sensitive disk): that file is the one
            // the user chose to replace.
            if (existing && existing->displayName() != name)
                deleteLocalAttachmentsListItemWithName(existing->displayName());
            scrollToProcessingRow();
            downloadProcessingRecord();
        }
        else if (m_mode == kModeDownload)
        {
            // Skipping one file of a batch goes straight on to the next, which needs the dialog
            // that the question had put away.
            ProgressAlertController::sharedProgressController().show();
            continueDownloadFilesOperation();
        }
        else
            m_processing.reset();
    }
    else if (m_mode == kModeCopy && m_processing)
    {
        // The destination decides which chain goes on, uploads or moves. It is read before any
        // step runs, since the last step clears it. Uploads alone show a progress dialog.
        const bool remote = destinationIsRemote();
        pf::Ref<RVRepositoryItem> existing = std::move(m_itemToReplace);
        if (remote)
            ProgressAlertController::sharedProgressController().show();
        // Button 1 replaces the found item. With any other answer this file stays where it is and
        // the next one has its turn, found through m_processing.
        if (index == 1 && existing)
        {
            if (remote)
                copyFileToRemoteRepositoryReplacing(existing);
            else
                moveFileToLocalRepositoryReplacing(existing);
        }
        else if (remote)
            continueCopyFilesToRemoteRepository();
        else
            continueMoveFilesToLocalRepository();
    }
}

// -- Sending by mail -----------------------------------------------------------------

pf::Ref<RVRepositoryItem> AttachmentsListViewController::attachmentItem(const AttachmentsListItem& item) const
{
    const std::u16string name = item.fileName.value_or(u"");
    // Only a plain name inside the folder is ever used.
    if (name.empty() || AttachmentsListItem::plainFileName(pf::Value(name), pf::Value()) != name)
        return nullptr;
    // A failed lookup gives null, as a name that is not plain does, and callers take both as a
    // file that cannot be opened.
    ZVError error;
    return m_attachmentsRepository->itemAtRelativePath("/" + shell_text::utf8(name), &error);
}

void AttachmentsListViewController::commitSendFilesOperation(pf::Object*)
{
    // A second commit while mails are going out would replace the mailer at work, so it is
    // ignored.
    if (m_mode != kModeSend || m_selected.empty() || (m_mailer && m_mailer->isSending()))
        return;
    // Holds the screen until the method returns, whatever the calls below set off.
    pf::Ref<pf::Object> keep = shared_from_this();
    std::vector<MailerItem> attachments;
    // A record whose file cannot be opened is logged and left out. With three picked and one file
    // missing, two are mailed; the error is shown only when none is left.
    for (const pf::Ref<AttachmentsListItem>& record : m_selected)
    {
        pf::Ref<RVRepositoryItem> file = attachmentItem(*record);
        pf::Ref<FileListItem> listItem = file ? FileListItem::fileListItemForRepositoryItem(file) : nullptr;
        if (!listItem)
        {
            ShellLog::line("attachments: Can't make FileListItem for attachments!!!");
            continue;
        }
        MailerItem a;
        a.fileName = listItem->fileName();
        a.itemURI = listItem->itemURI();
        a.isLocal = true;
        a.absolutePath = a.contentPath = file->absolutePath();
        attachments.push_back(a);
    }
    if (attachments.empty())
    {
        showAlert(u"Error", listText(u"The attachment could not be opened."), u"OK");
        return;
    }
    // The shared toolbar is hidden while the mailer is up. The mailer's later reports of success,
    // cancel or closing bring it back.
    if (ZelvaneAppWindowController* wc = attachmentsWindowController())
        wc->hideToolbarAnimated(false);
    m_mailer = pf::make<Mailer>();
    m_mailer->setIncludePocketryFriendlyAttachment(false);
    ShellLog::line("attachments: send " + std::to_string(attachments.size()) + " items");
    // A locked file: the mailer shows its alert and tells of the cancel;
    // nothing is mailed, and the next commit makes a new mailer.
    m_mailer->sendAttachments(attachments, this, this);
}

void AttachmentsListViewController::mailerStartedSending(Mailer& mailer)
{
    ProgressAlertController& progress = ProgressAlertController::sharedProgressController();
    progress.setStatusMessage(listText(u"Mailing files..."));
    progress.setIsIndeterminate(false);
    progress.setPercentComplete(0);
    // The cancel button goes to the mailer itself, which then reports back through
    // mailerUserCancelled.
    progress.setCancelDelegate(mailer.shared_from_this());
    progress.setCancelSelector([](pf::Object& d) { static_cast<Mailer&>(d).cancel(); });
    progress.show();
}

void AttachmentsListViewController::mailerSendingProgress(Mailer&, int percent)
{
    // The percentage is a whole number, so it is divided by 100.0: 45 becomes 0.45, where an
    // integer division would give 0.
    if (ProgressAlertController::hasSharedProgressController())
        ProgressAlertController::sharedProgressController().setPercentComplete(percent / 100.0);
}

void AttachmentsListViewController::mailerFinishedSendingWithStatus(Mailer&, const MailError* error)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    if (ProgressAlertController::hasSharedProgressController())
        ProgressAlertController::sharedProgressController().dismiss();
    // After an error the selection mode and the picked rows stay, so the user can try again. After
    // a success the mode is left.
    if (error)
    {
        showAlert(u"Error while mailing attachment", error->localizedDescription(), u"OK");
        return;
    }
    disableMultiSelectMode(nullptr);
    if (ZelvaneAppWindowController* wc = attachmentsWindowController())
        wc->showToolbarAnimated(true);
    // The bundle's sent sound, made a system sound at the first success.
    if (!gMailSentSoundRegistered && gStowboxResBundle &&
        !gStowboxResBundle->pathForResource("MailSentSound", "aif").empty())
    {
        gMailSentSoundRegistered = true;
        ShellLog::line("attachments: sound MailSentSound registered");
    }
    if (gMailSentSoundRegistered)
    {
        ShellLog::line("sound MailSentSound");
        pf::SystemSound::play(kAttachmentsMailSentSound);
    }
}

void AttachmentsListViewController::mailerUserCancelled(Mailer&)
{
    // Just the dialog goes and the toolbar returns; the picked rows stay for another try.
    if (ProgressAlertController::hasSharedProgressController())
        ProgressAlertController::sharedProgressController().dismiss();
    if (ZelvaneAppWindowController* wc = attachmentsWindowController())
        wc->showToolbarAnimated(true);
}

void AttachmentsListViewController::mailerCloseDialog(Mailer& sender)
{
    // A report from an earlier mailer must not drop the one now in use.
    if (m_mailer.get() != &sender)
        return;
    // Let go on the next turn: the mailer is still reporting.
    pf::Ref<Mailer> done = std::move(m_mailer);
    // The empty task holds the last reference made here until the run loop has run it. m_mailer is
    // empty from now on, so it no longer holds up commitSendFilesOperation.
    pf::RunLoop::main().perform([done] {});
    if (ZelvaneAppWindowController* wc = attachmentsWindowController())
        wc->showToolbarAnimated(true);
}

// -- Copying to a folder --------------------------------------------------------------

void AttachmentsListViewController::commitCopyFilesOperation(pf::Object*)
{
    // An open folder chooser or a current record means that a copy is already under way, and a
    // second one would overwrite its destination and its place.
    if (m_mode != kModeCopy || m_selected.empty() || m_folderChooser || m_processing)
        return;
    pf::Ref<pf::Object> keep = shared_from_this();
    auto chooser = pf::make<SelectFolderViewController>(this);
    m_folderChooser = chooser;
    if (ZelvaneAppWindowController* wc = attachmentsWindowController())
        wc->hideToolbarAnimated(false);
    ShellLog::line("attachments: choose a folder for " + std::to_string(m_selected.size()) + " items");
    pf::ViewController* presenter = this;
    // The navigation controller presents the chooser when there is one, so that it covers the
    // whole stack and not just this screen.
    if (pf::NavigationController* nav = navigationController())
        presenter = nav;
    presenter->presentModalViewController(chooser, true);
}

void AttachmentsListViewController::showSharedToolbarLater()
{
    // The delayed task holds the screen weakly: if the screen is gone by then, the toolbar is left
    // to whoever shows it now.
    pf::Weak<AttachmentsListViewController> weak =
        std::static_pointer_cast<AttachmentsListViewController>(shared_from_this());
    pf::RunLoop::main().performAfter(0.5, [weak] {
        if (weak.lock())
            if (ZelvaneAppWindowController* wc = attachmentsWindowController())
                wc->showToolbarAnimated(true);
    });
}

void AttachmentsListViewController::selectFolderViewDidCancel(SelectFolderViewController&)
{
    showSharedToolbarLater();
}

void AttachmentsListViewController::selectFolderViewDidDisappear(SelectFolderViewController&)
{
    // The chooser is held until it has left the display, and until then commitCopyFilesOperation
    // refuses to open another.
    m_folderChooser.reset();
}

void AttachmentsListViewController::selectFolderViewDidSelectFolderItem(SelectFolderViewController&,
                                                                        const pf::Ref<RVRepositoryItem>& folder)
{
    if (!folder || m_selected.empty())
        return;
    // The folder must be stored before destinationIsRemote is asked, because that method looks at
    // the member and not at the argument.
    m_destinationDirectory = folder;
    showSharedToolbarLater();
    const bool remote = destinationIsRemote();
    ShellLog::line(std::string("attachments: ") + (remote ? "upload " : "move ") + std::to_string(m_selected.size()) +
                   " items to " + attachmentsFolderLogName(*folder));
    // A folder on a service gets copies and the attachments stay in the list. A local folder takes
    // the files themselves, and their records go once each move has succeeded.
    if (remote)
        copyFilesToRemoteRepository();
    else
        moveFilesToLocalRepository();
}

bool AttachmentsListViewController::destinationIsRemote() const
{
    // A storage service's folder: its items are not local files.
    return m_destinationDirectory && !m_destinationDirectory->isLocalItem();
}

// Gives the size of the selection when there is no current record or it is no longer picked.
// Adding one then lies past the end, so the callers finish instead of starting over.
size_t AttachmentsListViewController::processingPosition() const
{
    const auto at = m_processing ? std::find(m_selected.begin(), m_selected.end(), m_processing) : m_selected.end();
    return size_t(at - m_selected.begin());
}

// Starts the copy or move of the current record, which must be set. A taken name leads to the
// question instead, and the chain waits until alertViewClickedButtonAtIndex goes on with it.
void AttachmentsListViewController::nextCopyStep(bool remote)
{
    if (pf::Ref<RVRepositoryItem> existing = itemToReplace(*m_processing))
        showReplaceAlertView(existing);
    else if (remote)
        copyFileToRemoteRepositoryReplacing(nullptr);
    else
        moveFileToLocalRepositoryReplacing(nullptr);
}

void AttachmentsListViewController::copyFilesToRemoteRepository()
{
    ProgressAlertController& progress = ProgressAlertController::sharedProgressController();
    progress.setStatusMessage(listText(u"Requesting..."));
    progress.setIsIndeterminate(true);
    progress.setCancelDelegate(nullptr);
    progress.setCancelSelector(nullptr);
    progress.show();
    // The selection cannot be empty here, as selectFolderViewDidSelectFolderItem has checked it.
    m_processing = m_selected.front();
    scrollToProcessingRow();
    nextCopyStep(true);
}

// The transfer requests answer this screen through a weak delegate, so a
// request still running never keeps a closed screen alive.
pf::Ref<RVRequestDelegate> AttachmentsListViewController::weakRequestDelegate()
{
    auto me = std::static_pointer_cast<AttachmentsListViewController>(shared_from_this());
    return RVRequestDelegate::weakly(pf::Weak<RVRequestDelegate>(std::shared_ptr<RVRequestDelegate>(me)));
}

void AttachmentsListViewController::copyFileToRemoteRepositoryReplacing(const pf::Ref<RVRepositoryItem>& existing)
{
    if (!m_processing || !destinationIsRemote())
        return;
    pf::Ref<RVRepositoryItem> file = attachmentItem(*m_processing);
    // A file that cannot be found stops the whole upload, unlike a move, which reports it and goes
    // on with the next file.
    if (!file)
    {
        ShellLog::line("attachments: Can't make FileListItem for attachments!!!");
        cancelUploading();
        showAlert(u"Error Copying Files", listText(u"An error occurred while copying files."), u"OK");
        return;
    }
    // The shell's transfer requests: the file locked against the Wi-Fi
    // clients while it is read, the upload sent again after a passing error.
    pf::Ref<RVRequestDelegate> delegate = weakRequestDelegate();
    pf::Ref<TransferRequest> request;
    if (existing)
        request = pf::make<CopyLocalItemReplacingRemoteItemRequest>(delegate, nullptr, file, existing);
    else
        request = pf::make<CopyLocalItemToRemoteDirectoryRequest>(delegate, nullptr, file, m_destinationDirectory);
    ShellLog::line("attachments: upload " + shell_text::utf8(file->displayName()) + (existing ? " replacing" : ""));
    // The request is stored before it starts, because the callbacks recognise it by comparing with
    // this member, and one may arrive during start. If it has ended by the time start returns, the
    // member is empty or holds the next file's request, and the dialog is not touched for this
    // one.
    m_uploadRequest = request;
    request->start();
    // The transfer requests tell no beginning of their own: the dialog
    // turns to the upload (with its cancel) as it starts.
    if (m_uploadRequest == request)
        showUploadProgress();
}

void AttachmentsListViewController::continueCopyFilesToRemoteRepository()
{
    // With three files picked and the last one current, the place is 2 and the next is 3, which
    // equals the size, so the upload is complete and everything is put back.
    const size_t next = processingPosition() + 1;
    if (!m_processing || next >= m_selected.size())
    {
        m_destinationDirectory.reset();
        m_processing.reset();
        ProgressAlertController::sharedProgressController().dismiss();
        disableMultiSelectMode(nullptr);
        updateToolbarButtons();
        return;
    }
    m_processing = m_selected[next];
    scrollToProcessingRow();
    nextCopyStep(true);
}

// Serves the dialog's cancel button as well as failures. The finished files leave the selection,
// and the rest stay picked with the mode still on.
void AttachmentsListViewController::cancelUploading()
{
    // The request is taken out of the member before it is cancelled, so a requestCancelled
    // arriving during the call no longer matches and changes nothing.
    if (pf::Ref<RVRequest> request = std::move(m_uploadRequest))
        request->cancel();
    // An uploaded record has its selected flag cleared but keeps its place in the list. Dropping
    // the cleared ones from the front leaves what still has to be sent: A done with B and C
    // waiting becomes B and C.
    while (!m_selected.empty() && !m_selected.front()->isSelected())
        m_selected.erase(m_selected.begin());
    m_processing.reset();
    ProgressAlertController::sharedProgressController().dismiss();
    updateToolbarButtons();
}

void AttachmentsListViewController::moveFilesToLocalRepository()
{
    // Moves run without a progress dialog, so none is set up here.
    m_processing = m_selected.front();
    nextCopyStep(false);
}

void AttachmentsListViewController::moveFileToLocalRepositoryReplacing(const pf::Ref<RVRepositoryItem>& existing)
{
    if (!m_processing || !m_destinationDirectory || !m_destinationDirectory->isLocalItem())
        return;
    pf::Ref<RVRepositoryItem> file = attachmentItem(*m_processing);
    if (!file)
    {
        ShellLog::line("attachments: Can't make FileListItem for attachments!!!");
        showAlert(u"Moving Item Failed",
                  screens::fill(listText(u"The operating system reported an error when trying to move the attachment. %@"),
                                {listText(u"The attachment could not be opened.")}),
                  u"OK");
        // One missing file does not stop the others; after the alert the chain moves on to the
        // next record.
        saveContext();
        continueMoveFilesToLocalRepository();
        return;
    }
    // The move never writes over a file it was not asked to replace, and a
    // replacing move is one rename, so the old file stays whole when it
    // fails.
    pf::Ref<RVRequestDelegate> delegate = weakRequestDelegate();
    pf::Ref<TransferRequest> request;
    if (existing)
        request = pf::make<MoveLocalItemReplacingLocalItemRequest>(delegate, nullptr, file, existing);
    else
        request = pf::make<MoveLocalItemToLocalDirectoryRequest>(delegate, nullptr, file, m_destinationDirectory);
    ShellLog::line("attachments: move " + shell_text::utf8(file->displayName()) + (existing ? " replacing" : ""));
    // Stored before the start for the same reason as an upload: the answers are matched against
    // this member.
    m_moveRequest = request;
    request->start();
}

void AttachmentsListViewController::continueMoveFilesToLocalRepository()
{
    const size_t next = processingPosition() + 1;
    // Reached after the last file. Destination, mode and current record are all cleared, since a
    // record left in m_processing would keep the next copy from starting.
    if (!m_processing || next >= m_selected.size())
    {
        m_destinationDirectory.reset();
        disableMultiSelectMode(nullptr);
        m_processing.reset();
        updateToolbarButtons();
        return;
    }
    m_processing = m_selected[next];
    nextCopyStep(false);
}

// Tells which of the request calls this screen takes, by comparing the selector's text and not its
// pointer. A null selector is read as empty text.
bool AttachmentsListViewController::responds(const char* selector) const
{
    const std::string s = selector ? selector : "";
    return s == RVRequestDelegate::kBegan || s == RVRequestDelegate::kProgressed || s == RVRequestDelegate::kCompleted ||
           s == RVRequestDelegate::kFailed || s == RVRequestDelegate::kCancelled;
}

void AttachmentsListViewController::requestBegan(RVRequest& request, const pf::Ref<pf::Object>&)
{
    // A move gets no dialog, so its beginning is passed over.
    if (&request == m_uploadRequest.get())
        showUploadProgress();
}

void AttachmentsListViewController::showUploadProgress()
{
    ProgressAlertController& progress = ProgressAlertController::sharedProgressController();
    progress.setCancelDelegate(shared_from_this());
    progress.setCancelSelector([](pf::Object& d) { static_cast<AttachmentsListViewController&>(d).cancelUploading(); });
    progress.setIsIndeterminate(false);
    progress.setPercentComplete(0);
    // The count follows the record's place in the selection: with the second of three files on its
    // way, it reads 2 of 3.
    progress.setStatusMessage(screens::fill(listText(u"Uploading %d of %d files"),
                                            {shell_text::utf16(std::to_string(processingPosition() + 1)),
                                             shell_text::utf16(std::to_string(m_selected.size()))}));
    progress.show();
}

void AttachmentsListViewController::requestProgressed(RVRequest& request, float fraction, const pf::Ref<pf::Object>&)
{
    // Progress of a move or of an upload already let go must not touch the dialog.
    if (&request != m_uploadRequest.get())
        return;
    if (ProgressAlertController::hasSharedProgressController())
        ProgressAlertController::sharedProgressController().setPercentComplete(fraction);
    // A full fraction clears the row's mark at once, so that cancelUploading counts the file as
    // sent even if the completion has not arrived yet.
    if (fraction == 1.0f && m_processing)
        m_processing->setIsSelected(false);
}

void AttachmentsListViewController::requestCompleted(RVRequest& request, const pf::Ref<pf::Object>&)
{
    // Keeps the screen alive while the next step runs, as that step may set off calls that release
    // it.
    pf::Ref<pf::Object> keep = shared_from_this();
    if (&request == m_uploadRequest.get())
    {
        // The member is emptied before the next step, which may store a new request in it;
        // emptying it afterwards would drop that one.
        m_uploadRequest.reset();
        if (m_processing)
        {
            ShellLog::line("attachments: uploaded " + shell_text::utf8(m_processing->fileName.value_or(u"")));
            // Cleared here too, for an upload that completes without having reported a full
            // fraction.
            m_processing->setIsSelected(false);
        }
        continueCopyFilesToRemoteRepository();
    }
    else if (&request == m_moveRequest.get())
    {
        m_moveRequest.reset();
        // The attachment lives on as a file of the chosen folder.
        if (m_processing && m_context)
        {
            ShellLog::line("attachments: moved " + shell_text::utf8(m_processing->fileName.value_or(u"")));
            // The record leaves the store but stays in m_selected and m_processing, which
            // continueMoveFilesToLocalRepository needs to find the next one.
            m_context->deleteObject(*m_processing);
        }
        saveContext();
        continueMoveFilesToLocalRepository();
    }
}

void AttachmentsListViewController::requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>&)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    // Stays empty when the error gives no reason, and the alert then shows its sentence without
    // one.
    std::u16string reason;
    if (error.userInfo)
    {
        auto found = error.userInfo->find(ZVError::kLocalizedFailureReasonKey);
        if (found != error.userInfo->end() && found->second.kind() == pf::Value::Kind::String)
            reason = found->second.string();
    }
    if (&request == m_uploadRequest.get())
    {
        // The request has ended by itself, so it is dropped before cancelUploading, which would
        // otherwise cancel it as well.
        m_uploadRequest.reset();
        ShellLog::line("attachments: upload failed " + error.domain + " " + std::to_string(error.code));
        cancelUploading();
        showAlert(u"Error Copying Files", listText(u"An error occurred while copying files."), u"OK");
    }
    else if (&request == m_moveRequest.get())
    {
        m_moveRequest.reset();
        ShellLog::line("attachments: move failed " + error.domain + " " + std::to_string(error.code));
        showAlert(u"Moving Item Failed",
                  screens::fill(listText(u"The operating system reported an error when trying to move the attachment. %@"),
                                {reason}),
                  u"OK");
        // A failed move affects one file: its record stays in the list and the chain goes on with
        // the next.
        saveContext();
        continueMoveFilesToLocalRepository();
    }
}

void AttachmentsListViewController::requestCancelled(RVRequest& request, const pf::Ref<pf::Object>&)
{
    // For an upload, dropping the request is enough here, since cancelUploading does the tidying
    // up. A cancelled move counts as left out, and the next file follows.
    if (&request == m_uploadRequest.get())
        m_uploadRequest.reset();
    else if (&request == m_moveRequest.get())
    {
        m_moveRequest.reset();
        saveContext();
        continueMoveFilesToLocalRepository();
    }
}

// -- Multi-selection ------------------------------------------------------------------

void AttachmentsListViewController::setAttachmentsMultiSelectMode(int mode)
{
    if (mode == m_mode)
        return;
    // Leaving the mode has more to undo than entering it, so it goes through
    // disableMultiSelectMode.
    if (mode == kModeNone)
    {
        disableMultiSelectMode(nullptr);
        return;
    }
    m_mode = mode;
    // Makes sure that the table exists before it is put into editing mode.
    view();
    m_tableView->setEditing(true, true);
}

void AttachmentsListViewController::disableMultiSelectMode(pf::Object* sender)
{
    // A tap on Cancel while the set slides in is ignored; the operations'
    // own ends always leave.
    if (sender && m_rootToolbarController->isAnimationInProgress())
        return;
    // The flags of all fetched rows are cleared, not just those in m_selected, so that no cell
    // keeps a mark that the selection no longer knows of.
    if (m_fetched)
        for (const auto& item : m_fetched->fetchedObjects())
            item->setIsSelected(false);
    m_selected.clear();
    // The mode is reset before updateToolbarButtons runs, because that method chooses between the
    // operation's count and the base buttons by it.
    m_mode = kModeNone;
    if (m_rootToolbarController->depth() > 1)
        m_rootToolbarController->popTopController();
    if (m_tableView)
        m_tableView->setEditing(false, true);
    updateToolbarButtons();
}

// -- Store changes --------------------------------------------------------------------

void AttachmentsListViewController::controllerWillChangeContent(AttachmentsFetchedResults&)
{
    // Opens a batch that controllerDidChangeContent closes. The row changes in between are then
    // applied together, and the two calls must stay paired.
    if (m_tableView)
        m_tableView->beginUpdates();
}

void AttachmentsListViewController::controllerDidChangeObject(AttachmentsFetchedResults&, AttachmentsListItem& item,
                                                              ChangeType type, const pf::IndexPath* oldPath,
                                                              const pf::IndexPath* newPath)
{
    if (!m_tableView)
        return;
    // Inserts and deletions are passed on to the table. Other kinds of change move no rows, and
    // the cells redraw by themselves when a record's local or selected state changes.
    if (type == ChangeType::Insert && newPath)
    {
        ShellLog::line("attachments: row " + std::to_string(newPath->row) + " " +
                       (item.isLocal() ? "device " : "server ") + shell_text::utf8(item.fileName.value_or(u"")));
        m_tableView->insertRowsAtIndexPaths({*newPath}, pf::TableViewRowAnimation::Right);
    }
    else if (type == ChangeType::Delete && oldPath)
        m_tableView->deleteRowsAtIndexPaths({*oldPath}, pf::TableViewRowAnimation::Right);
}

void AttachmentsListViewController::controllerDidChangeContent(AttachmentsFetchedResults&)
{
    if (m_tableView)
        m_tableView->endUpdates();
}
