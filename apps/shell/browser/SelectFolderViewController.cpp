#include "apps/shell/browser/SelectFolderViewController.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/dialogs/AlignmentDragComponent.h"
#include "apps/kit/operations/OperationsStack.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/browser/DocumentSourceTableCell.h"
#include "apps/shell/browser/FileListViewController.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/shell/models/DocumentSource.h"
#include "apps/shell/navigation/NavigationText.h"
#include "apps/shell/navigation/ProgressAlertController.h"
#include "apps/shell/navigation/RootNavigationController.h"
#include "apps/shell/screens/ScreensText.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "platform/controls/PfBars.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/ui/PfView.h"

const char* const SelectFolderViewController::kAddFolderContextString = "AddFolderContxt";

namespace {

class SelectFolderRequestTag : public pf::Object
{
public:
    explicit SelectFolderRequestTag(const char* t) : tag(t) {}
    const char* tag;
};

bool chooserTagIs(const pf::Ref<pf::Object>& info, const char* tag)
{
    auto* t = dynamic_cast<SelectFolderRequestTag*>(info.get());
    return t && std::string(t->tag) == tag;
}

constexpr double kChooserToolbarHeight = 44;

// The path extension without its dot ("" when none).
std::u16string chooserExtension(const std::u16string& name)
{
    const size_t dot = name.rfind(u'.');
    if (dot == std::u16string::npos || dot == 0 || dot + 1 == name.size())
        return std::u16string();
    return name.substr(dot + 1);
}

} // namespace

// -- The root list ------------------------------------------------------------------------

void SelectFolderDocSourcesViewController::viewDidLoad()
{
    DocumentSourcesBaseController::viewDidLoad();
    refreshDocumentSourceListing(this);
}

// The rows already shown take the new refusals: the chooser sets them after
// its root has loaded and laid out its rows.
void SelectFolderDocSourcesViewController::setRemoteSourcesAreDisabled(bool disabled)
{
    if (disabled == m_remoteSourcesAreDisabled)
        return;
    m_remoteSourcesAreDisabled = disabled;
    if (isViewLoaded())
        tableView().reloadData();
}

pf::Ref<pf::TableViewCell> SelectFolderDocSourcesViewController::tableViewCellForRowAtIndexPath(
    pf::TableView& t, const pf::IndexPath& p)
{
    pf::Ref<pf::TableViewCell> cell = DocumentSourcesBaseController::tableViewCellForRowAtIndexPath(t, p);
    const std::string category = categoryInSection(p.section);
    const bool refused = category == kDocumentSourceCategory_EmailAttachments ||
                         (category == kDocumentSourceCategory_Repositories && m_remoteSourcesAreDisabled);
    if (refused)
        if (auto* source = dynamic_cast<DocumentSourceTableCell*>(cell.get()))
            source->setIsSelectable(false);
    return cell;
}

std::optional<pf::IndexPath> SelectFolderDocSourcesViewController::tableViewWillSelectRowAtIndexPath(
    pf::TableView& t, const pf::IndexPath& p)
{
    if (auto* source = dynamic_cast<DocumentSourceTableCell*>(t.cellForRowAtIndexPath(p)))
        if (!source->isSelectable())
            return std::nullopt;
    return p;
}

void SelectFolderDocSourcesViewController::cancelAddOperation()
{
    ZV_ASSERT(false, "-cancelAddOperation called on SelectFolderDocSourcesViewController");
}

void SelectFolderDocSourcesViewController::finishAddOperation(const pf::Ref<FileListItem>&)
{
    ZV_ASSERT(false, "-finishAddOperation called on SelectFolderDocSourcesViewController");
}

void SelectFolderDocSourcesViewController::addItemWithNameOfTypeSaveAsMode(const std::u16string&, const std::string&,
                                                                           bool)
{
    ZV_ASSERT(false, "-addItemWithName:mimeTypeID:saveAsMode: called on SelectFolderDocSourcesViewController");
}

void SelectFolderDocSourcesViewController::addFolder(pf::Object*)
{
    ZV_ASSERT(false, "-addFolder called on SelectFolderDocSourcesViewController");
}

// -- The chooser ------------------------------------------------------------------------------

SelectFolderViewController::SelectFolderViewController(SelectFolderDelegate* delegate)
    : pf::ViewController("SelectFolder"), m_selectFolderDelegate(delegate)
{
    setModalPresentationStyle(pf::ModalPresentationStyle::FullScreen);
}

SelectFolderViewController::~SelectFolderViewController()
{
    observe(nullptr);
}

bool SelectFolderViewController::responds(const char* selector) const
{
    const std::string s = selector;
    return s == NavigationDelegate::kIsItemSelectable || s == NavigationDelegate::kSelectableItemUTIs ||
           s == RVRequestDelegate::kBegan || s == RVRequestDelegate::kCompleted || s == RVRequestDelegate::kFailed;
}

void SelectFolderViewController::loadView()
{
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, 320, 460});
    view->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    view->setBackgroundColor(pf::Color::white(1));
    m_root = pf::make<SelectFolderDocSourcesViewController>();
    m_root->setNavigationDelegate(this);
    m_navController = pf::make<pf::NavigationController>(m_root);
    m_navController->setParent(this);
    auto self = std::static_pointer_cast<SelectFolderViewController>(shared_from_this());
    m_navController->setDelegate(
        pf::Weak<pf::NavigationControllerDelegate>(std::shared_ptr<pf::NavigationControllerDelegate>(self)));
    m_toolbarOutlet = pf::View::create<pf::Toolbar>(
        pg::Rect{0, view->bounds().h - kChooserToolbarHeight, view->bounds().w, kChooserToolbarHeight});
    m_toolbarOutlet->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleTopMargin);
    m_addFolderBarButton = pf::make<pf::BarButtonItem>(
        navText(u"Add Folder"), pf::BarButtonItem::Style::Bordered, self,
        [](pf::Object& t, pf::BarButtonItem& s) { static_cast<SelectFolderViewController&>(t).addFolder(&s); });
    m_chooseFolderBarButton = pf::make<pf::BarButtonItem>(
        navText(u"Choose"), pf::BarButtonItem::Style::Done, self,
        [](pf::Object& t, pf::BarButtonItem& s) { static_cast<SelectFolderViewController&>(t).chooseFolderAction(&s); });
    m_toolbarOutlet->setItems({m_addFolderBarButton,
                               pf::make<pf::BarButtonItem>(pf::BarButtonItem::SystemItem::FlexibleSpace, nullptr,
                                                           nullptr),
                               m_chooseFolderBarButton});
    view->addSubview(m_toolbarOutlet);
    setView(view);
}

void SelectFolderViewController::viewDidLoad()
{
    pf::View& navView = m_navController->view();
    navView.setFrame(pg::Rect{0, 0, view().bounds().w, view().bounds().h - m_toolbarOutlet->bounds().h});
    navView.setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    view().insertSubviewAtIndex(std::static_pointer_cast<pf::View>(m_navController->view().shared_from_this()), 0);
    pf::NavigationItem& rootItem = m_root->navigationItem();
    rootItem.setBackBarButtonItem(
        pf::make<pf::BarButtonItem>(navText(u"Back"), pf::BarButtonItem::Style::Plain, nullptr, nullptr));
    rootItem.setPrompt(navText(u"Please choose a destination"));
    reestablishCancelButtonForNavigationItem(rootItem);
    ZV_ASSERT(m_navController->topViewController() == m_root.get(), "Hierarchy changed?");
    m_root->setRemoteSourcesAreDisabled(!m_canSelectRemoteFolder);
    AlignmentDragComponent::setExclusiveTouchToViewAndAllSubviews(*m_toolbarOutlet);
    AlignmentDragComponent::setExclusiveTouchToViewAndAllSubviews(m_navController->navigationBar());
    m_navController->itemsChanged();
    updateToolbarButtons();
}

void SelectFolderViewController::viewDidDisappear(bool animated)
{
    pf::ViewController::viewDidDisappear(animated);
    pf::Ref<pf::Object> keep = shared_from_this();
    if (m_selectFolderDelegate)
        m_selectFolderDelegate->selectFolderViewDidDisappear(*this);
}

std::vector<pf::ViewController*> SelectFolderViewController::visibleChildren() const
{
    if (!m_navController)
        return {};
    return {m_navController.get()};
}

pf::NavigationController& SelectFolderViewController::navController()
{
    view();
    return *m_navController;
}

pf::Toolbar& SelectFolderViewController::toolbarOutlet()
{
    view();
    return *m_toolbarOutlet;
}

pf::BarButtonItem& SelectFolderViewController::addFolderBarButton()
{
    view();
    return *m_addFolderBarButton;
}

pf::BarButtonItem& SelectFolderViewController::chooseFolderBarButton()
{
    view();
    return *m_chooseFolderBarButton;
}

FileListViewController* SelectFolderViewController::currentFileList() const
{
    return m_navController ? dynamic_cast<FileListViewController*>(m_navController->topViewController()) : nullptr;
}

FileListAbilities* SelectFolderViewController::currentViewController() const
{
    return m_navController ? dynamic_cast<FileListAbilities*>(m_navController->topViewController()) : nullptr;
}

void SelectFolderViewController::reestablishCancelButtonForNavigationItem(pf::NavigationItem& item)
{
    auto self = std::static_pointer_cast<SelectFolderViewController>(shared_from_this());
    item.setRightBarButtonItem(pf::make<pf::BarButtonItem>(
        pf::BarButtonItem::SystemItem::Cancel, self,
        [](pf::Object& t, pf::BarButtonItem& s) { static_cast<SelectFolderViewController&>(t).cancelButtonAction(&s); }));
}

void SelectFolderViewController::updateToolbarButtons()
{
    if (!m_chooseFolderBarButton)
        return;
    FileListViewController* list = currentFileList();
    if (!list)
    {
        m_addFolderBarButton->setEnabled(false);
        m_chooseFolderBarButton->setEnabled(false);
        m_chooseFolderBarButton->setTitle(navText(u"Choose"));
    }
    else
    {
        const pf::Ref<RVRepositoryItem>& d = list->directoryItem();
        const bool selectable = d && !(m_nonSelectableFolder && d->itemURI() == m_nonSelectableFolder->itemURI() &&
                                       d->repository() == m_nonSelectableFolder->repository());
        m_chooseFolderBarButton->setEnabled(selectable && list->contentWasRefreshed());
        m_addFolderBarButton->setEnabled(list->canAddFolder() && list->contentWasRefreshed());
        if (selectable)
        {
            std::u16string title = list->navigationItem().title();
            if (title.empty())
                title = list->title();
            if (title.size() > 10)
                title = title.substr(0, 10) + u"...";
            m_chooseFolderBarButton->setTitle(screens::fill(navText(u"Choose \"%@\""), {title}));
        }
        else
            m_chooseFolderBarButton->setTitle(navText(u"Choose"));
    }
    const std::vector<pf::Ref<pf::BarButtonItem>> items = m_toolbarOutlet->items();
    m_toolbarOutlet->setItems(items, false);
}

void SelectFolderViewController::observe(FileListViewController* list)
{
    if (m_fileListBeingObserved)
        m_fileListBeingObserved->setChangeObserver(nullptr);
    m_fileListBeingObserved = list;
    m_observedAdding = list && list->isAddingItem();
    if (!list)
        return;
    pf::Weak<SelectFolderViewController> weak = std::static_pointer_cast<SelectFolderViewController>(shared_from_this());
    list->setChangeObserver([weak] {
        if (auto self = weak.lock())
            self->observedListChanged();
    });
}

void SelectFolderViewController::observedListChanged()
{
    FileListViewController* list = m_fileListBeingObserved;
    if (!list)
        return;
    const bool adding = list->isAddingItem();
    // The add replaced the Cancel item while the name was typed.
    if (m_observedAdding && !adding)
        reestablishCancelButtonForNavigationItem(list->navigationItem());
    m_observedAdding = adding;
    updateToolbarButtons();
    if (m_navController)
        m_navController->itemsChanged();
}

void SelectFolderViewController::navigationControllerWillShowViewControllerAnimated(pf::NavigationController& n,
                                                                                 pf::ViewController& c, bool)
{
    observe(dynamic_cast<FileListViewController*>(&c));
    pf::NotificationCenter::defaultCenter().post(
        RootNavigationController::kWillShowNotification, &n,
        pf::Value(pf::Value::Dictionary{{RootNavigationController::kViewControllerBeingShown,
                                         pf::Value(shell_text::utf16(c.className()))}}));
}

void SelectFolderViewController::navigationControllerDidShowViewControllerAnimated(pf::NavigationController& n,
                                                                                pf::ViewController& c, bool)
{
    updateToolbarButtons();
    pf::NotificationCenter::defaultCenter().post(
        RootNavigationController::kDidShowNotification, &n,
        pf::Value(pf::Value::Dictionary{{RootNavigationController::kViewControllerBeingShown,
                                         pf::Value(shell_text::utf16(c.className()))}}));
}

// -- What the lists ask -------------------------------------------------------------------------

bool SelectFolderViewController::navigateToDirectory(const pf::Ref<RVRepositoryItem>& folder)
{
    if (!folder)
        return false;
    pf::Ref<FileListViewController> list = FileListViewController::initForDirectory(folder, this);
    list->setFileListDelegate(this);
    list->setShouldShowFileTransferSettingsButton(false);
    pf::NavigationItem& item = list->navigationItem();
    item.setPrompt(navText(u"Please choose a destination"));
    item.setTitle(folder->displayName());
    item.setBackBarButtonItem(
        pf::make<pf::BarButtonItem>(navText(u"Back"), pf::BarButtonItem::Style::Plain, nullptr, nullptr));
    reestablishCancelButtonForNavigationItem(item);
    if (m_chooseFolderBarButton)
        m_chooseFolderBarButton->setEnabled(false);
    ShellLog::line("chooser: open " + folder->itemURI());
    navController().pushViewController(list, true);
    AlignmentDragComponent::setExclusiveTouchToViewAndAllSubviews(m_navController->navigationBar());
    list->refreshContent(this);
    return true;
}

bool SelectFolderViewController::navigateToFileListItem(const pf::Ref<FileListItem>& item, bool)
{
    return item && navigateToDirectory(item->repositoryItem());
}

bool SelectFolderViewController::navigateToFileListItemNumber(int index,
                                                              const std::vector<pf::Ref<FileListItem>>* contents,
                                                              bool animated)
{
    if (!contents || index < 0 || size_t(index) >= contents->size())
        return false;
    return navigateToFileListItem((*contents)[size_t(index)], animated);
}

bool SelectFolderViewController::isItemSelectable(const pf::Ref<FileListItem>& item)
{
    return item && item->repositoryItem()->canAddItems();
}

std::vector<std::string> SelectFolderViewController::selectableItemUTIs()
{
    return {kUTTypeFolder};
}

void SelectFolderViewController::setCanNavGoBack(bool canGoBack)
{
    if (m_navController && m_navController->topViewController())
    {
        m_navController->topViewController()->navigationItem().setHidesBackButton(!canGoBack, true);
        m_navController->itemsChanged();
    }
}

bool SelectFolderViewController::canNavGoBack()
{
    return m_navController && m_navController->topViewController() &&
           !m_navController->topViewController()->navigationItem().hidesBackButton();
}

// -- Actions ---------------------------------------------------------------------------------------

void SelectFolderViewController::addFolder(pf::Object* sender)
{
    if (FileListAbilities* current = currentViewController())
        if (currentFileList())
            current->addFolder(sender);
}

void SelectFolderViewController::chooseFolderAction(pf::Object*)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    FileListViewController* list = currentFileList();
    if (!list || !m_chooseFolderBarButton->isEnabled())
        return;
    pf::Ref<RVRepositoryItem> folder = list->directoryItem();
    if (m_selectFolderDelegate && !m_selectFolderDelegate->selectFolderViewShouldSelectFolderItem(*this, folder))
        return;
    ShellLog::line("chooser: chose " + folder->itemURI());
    if (m_selectFolderDelegate)
        m_selectFolderDelegate->selectFolderViewDidSelectFolderItem(*this, folder);
    dismissSelf(true);
}

void SelectFolderViewController::cancelButtonAction(pf::Object*)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    FileListViewController* list = currentFileList();
    if (list && list->isAddingItem())
    {
        list->cancelAddOperation();
        return;
    }
    ShellLog::line("chooser: cancel");
    dismissSelf(true);
    if (m_selectFolderDelegate)
        m_selectFolderDelegate->selectFolderViewDidCancel(*this);
}

void SelectFolderViewController::dismissSelf(bool animated)
{
    if (pf::ViewController* presenter = presentingViewController())
        presenter->dismissModalViewController(animated);
}

// -- Creating a folder ------------------------------------------------------------------------------

void SelectFolderViewController::fileListControllerDidAddItemWithName(FileListViewController& list,
                                                                     const std::u16string& name,
                                                                     const std::string& type)
{
    ZV_ASSERT(type == kUTTypeFolder, "SelectFolderViewController - fileListController:didAddItemWithName:mimeTypeID: "
                                     "called with non-directory mimetype.");
    createFolder(list, name);
}

void SelectFolderViewController::createFolder(FileListViewController& list, const std::u16string& name)
{
    const pf::Ref<RVRepositoryItem>& folder = list.directoryItem();
    if (!folder || !folder->repository())
    {
        list.cancelAddOperation();
        return;
    }
    m_fileListWithPendingAdd = &list;
    auto self = std::static_pointer_cast<SelectFolderViewController>(shared_from_this());
    folder->repository()->requestCreateDirectoryNamed(name, folder,
                                                      pf::Ref<RVRequestDelegate>(std::shared_ptr<RVRequestDelegate>(self)),
                                                      pf::make<SelectFolderRequestTag>(kAddFolderContextString));
}

void SelectFolderViewController::requestBegan(RVRequest&, const pf::Ref<pf::Object>& info)
{
    if (!chooserTagIs(info, kAddFolderContextString))
        return;
    ProgressAlertController& progress = ProgressAlertController::sharedProgressController();
    progress.setIsIndeterminate(true);
    progress.setStatusMessage(navText(u"Adding Folder..."));
    progress.showAfterDelay(0.1);
}

void SelectFolderViewController::requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    if (chooserTagIs(info, kAddFolderContextString) && m_fileListWithPendingAdd)
    {
        FileListViewController* list = m_fileListWithPendingAdd;
        m_fileListWithPendingAdd = nullptr;
        list->finishAddOperation(FileListItem::fileListItemForRepositoryItem(request.repositoryItemResponse()));
    }
    if (ProgressAlertController::hasSharedProgressController())
        ProgressAlertController::sharedProgressController().dismiss();
}

void SelectFolderViewController::requestFailed(RVRequest&, const ZVError& error, const pf::Ref<pf::Object>& info)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    if (ProgressAlertController::hasSharedProgressController())
        ProgressAlertController::sharedProgressController().dismiss();
    if (!chooserTagIs(info, kAddFolderContextString))
        return;
    if (FileListViewController* list = m_fileListWithPendingAdd)
    {
        m_fileListWithPendingAdd = nullptr;
        list->cancelAddOperation();
    }
    const std::u16string title = navText(u"Error Adding Folder");
    const std::u16string message = navErrorText(error, ZVError::kLocalizedDescriptionKey);
    auto alert = pf::make<ZVAlertView>(title, message, pf::Weak<pf::AlertViewDelegate>(), navText(u"Dismiss"),
                                       std::vector<std::u16string>{});
    screens::logPanel(*alert, title, message, false);
    alert->show();
}

// -- Save as -------------------------------------------------------------------------------------------

SaveAsViewController::SaveAsViewController(SaveAsViewDelegate* delegate)
    : SelectFolderViewController(nullptr), m_saveAsDelegate(delegate)
{
    m_selectFolderDelegate = this;
}

bool SaveAsViewController::responds(const char* selector) const
{
    return std::string(selector) == FileListDelegate::kShouldAddItem || SelectFolderViewController::responds(selector);
}

void SaveAsViewController::answer(const pf::Ref<RVRepositoryItem>& folder, const std::u16string& fileName)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    if (m_saveAsDelegate)
        m_saveAsDelegate->saveAsViewDidSelectFolder(*this, folder, fileName);
}

void SaveAsViewController::chooseFolderAction(pf::Object*)
{
    FileListViewController* list = currentFileList();
    if (!list || !chooseFolderBarButton().isEnabled())
        return;
    list->addItemWithNameOfTypeSaveAsMode(m_originalFilename, m_uti, true);
}

void SaveAsViewController::cancelButtonAction(pf::Object* sender)
{
    FileListViewController* list = currentFileList();
    const bool twice = m_mustClose && list && list->isAddingItem();
    SelectFolderViewController::cancelButtonAction(sender);
    if (twice)
        SelectFolderViewController::cancelButtonAction(nullptr);
}

bool SaveAsViewController::fileListControllerShouldAddItemWithNameOfTypeAcceptableName(FileListViewController& list,
                                                                                    const std::u16string& name,
                                                                                    const std::string&,
                                                                                    std::u16string&)
{
    if (m_mustClose)
        return false;
    const std::u16string typed = chooserExtension(name);
    const std::u16string original = chooserExtension(m_originalFilename);
    if (typed.empty() || original.empty() || typed == original)
        return true;
    const std::u16string message = navText(u"You cannot save the file with different extension.");
    // The list hears the alert go and takes the keys back for the name.
    auto listRef = std::static_pointer_cast<FileListViewController>(list.shared_from_this());
    auto alert = pf::make<ZVAlertView>(std::u16string(), message,
                                       pf::Weak<pf::AlertViewDelegate>(std::shared_ptr<pf::AlertViewDelegate>(listRef)),
                                       navText(u"OK"), std::vector<std::u16string>{});
    screens::logPanel(*alert, std::u16string(), message, false);
    alert->show();
    return false;
}

void SaveAsViewController::fileListControllerDidAddItemWithName(FileListViewController& list,
                                                               const std::u16string& name, const std::string& type)
{
    if (type == kUTTypeFolder)
    {
        createFolder(list, name);
        return;
    }
    OperationsStack::defaultStack().finishOperation(&list);
    pf::Ref<RVRepositoryItem> folder = list.directoryItem();
    ShellLog::line("chooser: save as " + shell_text::utf8(name) + " in " + (folder ? folder->itemURI() : "-"));
    answer(folder, name);
}

void SaveAsViewController::selectFolderViewDidDisappear(SelectFolderViewController&)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    if (m_saveAsDelegate)
        m_saveAsDelegate->selectFolderViewDidDisappear(*this);
}
