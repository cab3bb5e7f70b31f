#include "apps/shell/attachments/AttachmentsListViewController.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/shell/attachments/AttachmentsAlerts.h"
#include "apps/shell/app/InterestingDirectories.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/attachments/AttachmentsAccountPrefs.h"
#include "apps/shell/browser/DocumentSourcesBaseController.h"
#include "apps/shell/helpers/NetworkAvailability.h"
#include "apps/shell/helpers/TempFileName.h"
#include "apps/shell/models/FileListItem.h"
#include "apps/shell/models/RepositoriesManager.h"
#include "apps/shell/navigation/ProgressAlertController.h"
#include "apps/shell/screens/ObviousActivityPanel.h"
#include "apps/storage-client/model/RVLocalRepository.h"
#include "apps/storage-client/model/RVSyncRepositoryItemAccess.h"
#include "apps/storage-client/server/RVServer.h"
#include "platform/controls/PfBars.h"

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

std::u16string lowered(std::u16string s)
{
    for (char16_t& c : s)
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
    return s;
}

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
    m_mailbox = pf::make<RVMailboxRepository>(&RVServer::defaultRVServer(), this);
    m_attachmentsRepository = &RepositoriesManager::sharedRepositoriesManager().attachmentsRepository();
    ZVError error;
    if (m_attachmentsRepository->validateReturningError(&error))
        m_attachmentsRootDirectoryItem = m_attachmentsRepository->requestRootItemSyncReturningError(&error);
    setTitle(listText(u"Attachments"));
    navigationItem().setBackBarButtonItem(pf::make<pf::BarButtonItem>(
        listText(u"Back"), pf::BarButtonItem::Style::Plain, nullptr, pf::BarButtonItem::ActionCall()));
}

AttachmentsListViewController::~AttachmentsListViewController()
{
    if (m_mailbox)
    {
        m_mailbox->setDelegate(nullptr);
        m_mailbox->cancel();
    }
    closeTemporaryFile(true);
    if (m_alert && m_alert->isVisible())
        m_alert->dismissWithClickedButtonIndex(0, false);
}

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
    view();
    return *m_tableView;
}

void AttachmentsListViewController::showAlert(const char16_t* title, const std::u16string& message,
                                              const char16_t* button)
{
    m_alert = pf::make<ZVAlertView>(listText(title), message, pf::Weak<pf::AlertViewDelegate>(), listText(button),
                                    std::vector<std::u16string>());
    showAttachmentsAlert(*m_alert);
}

void AttachmentsListViewController::saveContext()
{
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
    m_refreshButton = pf::make<pf::BarButtonItem>(pf::BarButtonItem::SystemItem::Refresh, self,
                                                  [](pf::Object& t, pf::BarButtonItem& sender) {
                                                      static_cast<AttachmentsListViewController&>(t)
                                                          .startRefreshListOfAttachments(&sender);
                                                  });
    m_toolbarItems = {space(), m_refreshButton, space()};
    m_selected.clear();

    ZVError error;
    AttachmentsFetchedResults* results = fetchedResultsController();
    if (!results || !results->performFetch(&error))
    {
        showAlert(u"Error", listText(u"An error occurred while retrieving attachment information."), u"Dismiss");
        return;
    }
    m_tableView->reloadData();
    refreshList();
}

void AttachmentsListViewController::viewWillAppear(bool)
{
    if (m_deferredRefresh)
    {
        m_deferredRefresh = false;
        refreshList();
    }
}

void AttachmentsListViewController::setSharedToolbar(pf::Toolbar& toolbar)
{
    view();
    m_sharedToolbar = &toolbar;
    m_sharedToolbar->setItems(m_toolbarItems, true);
    updateToolbarButtons();
}

void AttachmentsListViewController::updateToolbarButtons()
{
    if (!m_sharedToolbar || m_mode != kModeNone)
        return;
    const bool hasRows = m_fetched && m_fetched->numberOfObjectsInSection(0) > 0;
    for (const pf::Ref<pf::BarButtonItem>& item : m_sharedToolbar->items())
        if (!item->isSpace())
            item->setEnabled(item == m_refreshButton ? !m_isRefreshing : hasRows);
}

void AttachmentsListViewController::willResignTopOfNavController(pf::ViewController&)
{
    m_mailbox->cancel();
    setAttachmentsMultiSelectMode(kModeNone);
}

// -- Refreshing -----------------------------------------------------------------------

void AttachmentsListViewController::refreshList()
{
    if (m_isRefreshing)
        return;
    // The records of the last listing go; the downloaded ones stay.
    if (m_context)
    {
        std::vector<pf::Ref<AttachmentsListItem>> remote;
        if (m_context->fetch(remote, false))
            for (const auto& item : remote)
                m_context->deleteObject(*item);
        saveContext();
    }
    if (NetworkAvailability::status() == NetworkAvailability::NotReachable)
        showAlert(u"No Connection",
                  listText(u"Internet connection is unavailable. To work with remote attachments, please connect your "
                           u"device to Wi-Fi or carrier data network."),
                  u"OK");
    else if (!m_deferredRefresh)
    {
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
    if (m_isRefreshing)
    {
        ObviousActivityController::sharedActivityController().dismiss();
        m_isRefreshing = false;
    }
    ShellLog::line("attachments: " + std::to_string(attachments.size()) + " listed");
    if (m_context)
        for (const auto& attachment : attachments)
            m_context->insertNewObject()->setRvMailboxAttachment(attachment);
    saveContext();
    updateToolbarButtons();
}

void AttachmentsListViewController::mailboxCanceled(RVMailboxRepository&)
{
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
    cancelDownloading();
    updateToolbarButtons();
    std::u16string message = listText(u"Network error has occurred. Please try again later.");
    if (error.userInfo)
    {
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
    cell->setDelegate(this);
    cell->setAttachmentsListItem(m_fetched ? m_fetched->objectAtIndexPath(p) : nullptr);
    return cell;
}

bool AttachmentsListViewController::tableViewCanEditRowAtIndexPath(pf::TableView&, const pf::IndexPath&)
{
    return true;
}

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

void AttachmentsListViewController::tapRow(int row)
{
    pf::Ref<AttachmentsListItem> item = m_fetched ? m_fetched->objectAtIndexPath(pf::IndexPath{0, row}) : nullptr;
    if (!item)
        return;
    if (m_mode != kModeNone)
    {
        if (!canSelect(*item))
            return;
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
    progress.setCancelDelegate(nullptr);
    progress.setCancelSelector(nullptr);
    progress.show();
    m_processing = item;
    m_destinationDirectory = m_attachmentsRootDirectoryItem;
    if (pf::Ref<RVRepositoryItem> existing = itemToReplace(*item))
        showReplaceAlertView(existing);
    else
        downloadProcessingRecord();
}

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
    if (m_currFile >= 0)
    {
        if (::close(m_currFile) != 0)
            m_writeFailed = true;
        m_currFile = -1;
    }
    if (remove && !m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
    if (remove)
        m_tempPath.clear();
}

void AttachmentsListViewController::mailboxWillReceiveAttachment(RVMailboxRepository&, RVMailboxAttachment&)
{
    closeTemporaryFile(true);
    m_written = 0;
    m_writeFailed = false;
    // A private file beside the attachments, so that the finished download
    // moves into place with one rename.
    const std::string folder = m_attachmentsRepository->absolutePathOfItem("/");
    for (int attempt = 0; attempt < 8 && m_currFile < 0; ++attempt)
    {
        const std::string path = createTempFilePathFromName(".zv-attachment.tmp", folder);
        if (path.empty())
            break;
        m_currFile = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_currFile >= 0)
            m_tempPath = path;
        else if (errno != EEXIST)
            break;
    }
    if (m_currFile < 0)
        ShellLog::line("attachments: the download cannot be written");
    ProgressAlertController& progress = ProgressAlertController::sharedProgressController();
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
            const auto at = std::find(m_selected.begin(), m_selected.end(), m_processing);
            const std::string text = "Downloading " + std::to_string(at - m_selected.begin() + 1) + " of " +
                                     std::to_string(m_selected.size()) + " files";
            progress.setStatusMessage(shell_text::utf16(text));
        }
    }
    progress.show();
}

void AttachmentsListViewController::mailboxAttachmentDataReceived(RVMailboxRepository&, RVMailboxAttachment&,
                                                                  const uint8_t* data, size_t size)
{
    if (m_currFile < 0)
        return;
    size_t done = 0;
    while (done < size)
    {
        const ssize_t n = ::write(m_currFile, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            m_writeFailed = true;
            closeTemporaryFile(false);
            return;
        }
        done += size_t(n);
    }
    m_written += size;
    const int64_t listed = m_processing ? m_processing->size.value_or(0) : 0;
    if (listed > 0)
        ProgressAlertController::sharedProgressController().setPercentComplete(
            std::min(1.0, double(m_written) / double(listed)));
}

bool AttachmentsListViewController::finishDownloadIntoFolder()
{
    const bool written = m_currFile >= 0 && !m_writeFailed && ::fsync(m_currFile) == 0;
    closeTemporaryFile(false);
    const std::string folder = m_attachmentsRepository->absolutePathOfItem("/");
    const std::u16string name = AttachmentsListItem::plainFileName(
        pf::Value(m_processing->fileName.value_or(u"")), pf::Value(m_processing->mimeTypeString.value_or(u"")));
    // Never over another file: a name that is taken gets a number.
    const std::string target = getUniquePath(folder + "/" + shell_text::utf8(name));
    if (!written || m_writeFailed || target.empty() || attachmentsFileExists(target) ||
        ::rename(m_tempPath.c_str(), target.c_str()) != 0)
    {
        closeTemporaryFile(true);
        ShellLog::line("attachments: Can't move file from tmp folder!!!");
        return false;
    }
    m_tempPath.clear();
    const size_t slash = target.rfind('/');
    m_processing->fileName = shell_text::utf16(target.substr(slash + 1));
    return true;
}

void AttachmentsListViewController::mailboxAttachmentReceived(RVMailboxRepository&, RVMailboxAttachment&)
{
    if (m_mode == kModeNone)
        ProgressAlertController::sharedProgressController().dismiss();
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
    pf::Ref<RVMailboxAttachment> attachment = item->rvMailboxAttachment();
    item->setIsLocal(true);
    item->setIsSelected(false);
    item->setRvMailboxAttachment(nullptr);
    item->markChanged();
    saveContext();
    ShellLog::line("attachments: downloaded " + shell_text::utf8(item->fileName.value_or(u"")));
    if (attachment)
        m_mailbox->deleteAttachment(attachment);
}

void AttachmentsListViewController::mailboxAttachmentDeleted(RVMailboxRepository&, RVMailboxAttachment&)
{
    if (!m_processing)
        return;
    if (m_mode == kModeNone)
    {
        m_destinationDirectory.reset();
        pf::Ref<AttachmentsListItem> item = m_processing;
        m_processing.reset();
        navigateToAttachmentsListItem(*item);
    }
    else if (m_mode == kModeDownload)
        continueDownloadFilesOperation();
    else if (m_mode == kModeDelete)
    {
        if (m_context)
            m_context->deleteObject(*m_processing);
        continueDeleteFilesOperation();
    }
}

// -- The operations on picked rows ----------------------------------------------------

void AttachmentsListViewController::startDownloadFilesOperation(pf::Object*)
{
    setAttachmentsMultiSelectMode(kModeDownload);
}

void AttachmentsListViewController::startDeleteFilesOperation(pf::Object*)
{
    setAttachmentsMultiSelectMode(kModeDelete);
}

void AttachmentsListViewController::scrollToProcessingRow()
{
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
    if (at != std::u16string::npos)
        title.replace(at, 2, shell_text::utf16(std::to_string(count)));
    auto me = std::static_pointer_cast<AttachmentsListViewController>(shared_from_this());
    m_sheet = pf::make<ZVActionSheet>(title, pf::Weak<pf::ActionSheetDelegate>(std::shared_ptr<pf::ActionSheetDelegate>(me)),
                                      listText(u"Cancel"), listText(u"Delete"), std::vector<std::u16string>{});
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
    if (zv && zv->context() == kDeleteContext && index == 0)
        handleDeleteFilesOperation();
}

void AttachmentsListViewController::handleDeleteFilesOperation()
{
    ProgressAlertController& progress = ProgressAlertController::sharedProgressController();
    progress.setStatusMessage(listText(u"Deleting..."));
    progress.setIsIndeterminate(true);
    progress.setCancelDelegate(nullptr);
    progress.setCancelSelector(nullptr);
    progress.show();
    m_processing.reset();
    const std::string folder = m_attachmentsRepository->absolutePathOfItem("/");
    for (const auto& item : m_selected)
    {
        if (item->isLocal())
        {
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

void AttachmentsListViewController::continueDeleteFilesOperation()
{
    const auto at = m_processing ? std::find(m_selected.begin(), m_selected.end(), m_processing) : m_selected.end();
    for (auto it = at == m_selected.end() ? at : at + 1; it != m_selected.end(); ++it)
        if (!(*it)->isLocal())
        {
            m_processing = *it;
            if (m_processing->rvMailboxAttachment())
            {
                m_mailbox->deleteAttachment(m_processing->rvMailboxAttachment());
                return;
            }
            if (m_context)
                m_context->deleteObject(*m_processing);
        }
    finishDeleteFilesOperation();
}

void AttachmentsListViewController::finishDeleteFilesOperation()
{
    saveContext();
    m_processing.reset();
    ProgressAlertController::sharedProgressController().dismiss();
    m_selected.clear();
    disableMultiSelectMode(nullptr);
}

void AttachmentsListViewController::cancelDownloading()
{
    m_mailbox->cancel();
    while (!m_selected.empty() && m_selected.front()->isLocal())
        m_selected.erase(m_selected.begin());
    m_processing.reset();
    closeTemporaryFile(true);
    ProgressAlertController::sharedProgressController().dismiss();
}

// -- Same names -----------------------------------------------------------------------

pf::Ref<RVRepositoryItem> AttachmentsListViewController::itemToReplace(const AttachmentsListItem& item) const
{
    if (!m_destinationDirectory || !m_destinationDirectory->repository() || !item.fileName)
        return nullptr;
    RVSyncRepositoryItemAccess access(*m_destinationDirectory->repository());
    access.requestItemNamed(*item.fileName, m_destinationDirectory);
    access.runUntilComplete();
    if (access.errorOccured() || !access.lastRequest())
        return nullptr;
    pf::Ref<RVRepositoryItem> found = access.lastRequest()->repositoryItemResponse();
    if (found && lowered(found->displayName()) == lowered(*item.fileName))
        return found;
    return nullptr;
}

void AttachmentsListViewController::showReplaceAlertView(const pf::Ref<RVRepositoryItem>& existing)
{
    ProgressAlertController::sharedProgressController().dismiss();
    const std::u16string folder = m_destinationDirectory ? m_destinationDirectory->displayName() : std::u16string();
    std::u16string message = listText(u"The file %@ already exists in the %@ folder. Do you want to replace this file?");
    for (const std::u16string& fill : {existing->displayName(), folder})
    {
        const size_t at = message.find(u"%@");
        if (at != std::u16string::npos)
            message.replace(at, 2, fill);
    }
    const bool single = m_mode == kModeNone || m_selected.size() == 1;
    auto me = std::static_pointer_cast<AttachmentsListViewController>(shared_from_this());
    m_alert = pf::make<ZVAlertView>(listText(u"Duplicate File Name"), message,
                                    pf::Weak<pf::AlertViewDelegate>(std::shared_ptr<pf::AlertViewDelegate>(me)),
                                    listText(single ? u"Cancel" : u"Skip"),
                                    std::vector<std::u16string>{listText(u"Replace")});
    m_alert->setContext(kReplaceContext);
    showAttachmentsAlert(*m_alert);
}

void AttachmentsListViewController::deleteLocalAttachmentsListItemWithName(const std::u16string& name)
{
    if (m_fetched)
        for (const auto& item : std::vector<pf::Ref<AttachmentsListItem>>(m_fetched->fetchedObjects()))
            if (item->fileName == name && item->isLocal() && m_context)
            {
                m_context->deleteObject(*item);
                m_selected.erase(std::remove(m_selected.begin(), m_selected.end(), item), m_selected.end());
            }
    ZVError error;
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
    auto* zv = dynamic_cast<ZVAlertView*>(&alert);
    if (!zv || zv->context() != kReplaceContext)
        return;
    if (m_mode == kModeNone || m_mode == kModeDownload)
    {
        if (index == 1 && m_processing)
        {
            ProgressAlertController::sharedProgressController().show();
            deleteLocalAttachmentsListItemWithName(m_processing->fileName.value_or(u""));
            scrollToProcessingRow();
            downloadProcessingRecord();
        }
        else if (m_mode == kModeDownload)
        {
            ProgressAlertController::sharedProgressController().show();
            continueDownloadFilesOperation();
        }
        else
            m_processing.reset();
    }
}

// -- Multi-selection ------------------------------------------------------------------

void AttachmentsListViewController::setAttachmentsMultiSelectMode(int mode)
{
    if (mode == m_mode)
        return;
    if (mode == kModeNone)
    {
        disableMultiSelectMode(nullptr);
        return;
    }
    m_mode = mode;
    view();
    m_tableView->setEditing(true, true);
}

void AttachmentsListViewController::disableMultiSelectMode(pf::Object*)
{
    if (m_fetched)
        for (const auto& item : m_fetched->fetchedObjects())
            item->setIsSelected(false);
    m_selected.clear();
    m_mode = kModeNone;
    if (m_tableView)
        m_tableView->setEditing(false, true);
    updateToolbarButtons();
}

// -- Store changes --------------------------------------------------------------------

void AttachmentsListViewController::controllerWillChangeContent(AttachmentsFetchedResults&)
{
    if (m_tableView)
        m_tableView->beginUpdates();
}

void AttachmentsListViewController::controllerDidChangeObject(AttachmentsFetchedResults&, AttachmentsListItem& item,
                                                              ChangeType type, const pf::IndexPath* oldPath,
                                                              const pf::IndexPath* newPath)
{
    if (!m_tableView)
        return;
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
