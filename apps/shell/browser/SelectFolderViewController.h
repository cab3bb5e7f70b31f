#pragma once
#include <functional>
#include <string>
#include <vector>

#include "apps/shell/browser/DocumentSourcesBaseController.h"
#include "apps/shell/browser/FileListProtocols.h"
#include "apps/storage-client/model/RVRequest.h"
#include "platform/controllers/PfNavigationController.h"
#include "platform/controllers/PfViewController.h"

class FileListViewController;
class SelectFolderViewController;
namespace pf {
class BarButtonItem;
class NavigationItem;
class Toolbar;
} // namespace pf

// Told of the chooser's choice; every call optional but the choice itself.
class SelectFolderDelegate
{
public:
    virtual ~SelectFolderDelegate() = default;
    virtual void selectFolderViewDidSelectFolderItem(SelectFolderViewController& view,
                                                     const pf::Ref<RVRepositoryItem>& folder) = 0;
    virtual bool selectFolderViewShouldSelectFolderItem(SelectFolderViewController& view,
                                                        const pf::Ref<RVRepositoryItem>& folder)
    {
        (void)view, (void)folder;
        return true;
    }
    virtual void selectFolderViewDidCancel(SelectFolderViewController& view) { (void)view; }
    virtual void selectFolderViewDidDisappear(SelectFolderViewController& view) { (void)view; }
};

// The chooser's root: the document sources; mail attachments never
// chosen, remote accounts not while they are disabled.
class SelectFolderDocSourcesViewController : public DocumentSourcesBaseController, public FileListAbilities
{
public:
    const char* className() const override { return "SelectFolderDocSourcesViewController"; }
    bool remoteSourcesAreDisabled() const { return m_remoteSourcesAreDisabled; }
    void setRemoteSourcesAreDisabled(bool disabled);
    void viewDidLoad() override;
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    std::optional<pf::IndexPath> tableViewWillSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;

    const pf::Ref<RVRepositoryItem>& directoryItem() const override { return m_noItem; }
    bool isAddingItem() const override { return false; }
    bool canAddFolder() const override { return false; }
    bool isLocalFolder() const override { return false; }
    bool contentWasRefreshed() const override { return false; }
    void cancelAddOperation() override;
    void finishAddOperation(const pf::Ref<FileListItem>& item) override;
    void addItemWithNameOfTypeSaveAsMode(const std::u16string& name, const std::string& type, bool saveAsMode) override;
    void addFolder(pf::Object* sender) override;

private:
    bool m_remoteSourcesAreDisabled = false;
    pf::Ref<RVRepositoryItem> m_noItem;
};

// A modal chooser of one folder (layout "SelectFolder", made here): its
// own navigation stack of the document sources and one file list per
// opened folder (only folders that take items selectable), and a toolbar
// with Add Folder and Choose ("Choose "TITLE"", the title cut to 10
// characters). Choose waits until the list on top has its contents; the
// folder the client names non-selectable is never chosen. Portrait only.
// Main thread.
class SelectFolderViewController : public pf::ViewController,
                                   public NavigationDelegate,
                                   public FileListDelegate,
                                   public RVRequestDelegate,
                                   public pf::NavigationControllerDelegate
{
public:
    static const char* const kAddFolderContextString; // "AddFolderContxt"

    explicit SelectFolderViewController(SelectFolderDelegate* delegate);
    ~SelectFolderViewController() override;
    const char* className() const override { return "SelectFolderViewController"; }
    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    std::vector<pf::ViewController*> visibleChildren() const override;
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o) override
    {
        return o == pf::InterfaceOrientation::Portrait;
    }

    void setNonSelectableFolder(const pf::Ref<RVRepositoryItem>& folder) { m_nonSelectableFolder = folder; }
    const pf::Ref<RVRepositoryItem>& nonSelectableFolder() const { return m_nonSelectableFolder; }
    void setCanSelectRemoteFolder(bool can) { m_canSelectRemoteFolder = can; }
    bool canSelectRemoteFolder() const { return m_canSelectRemoteFolder; }
    pf::NavigationController& navController();
    pf::Toolbar& toolbarOutlet();
    pf::BarButtonItem& addFolderBarButton();
    pf::BarButtonItem& chooseFolderBarButton();
    // The list on top, or none at the root.
    FileListViewController* currentFileList() const;
    FileListAbilities* currentViewController() const;

    void addFolder(pf::Object* sender);
    virtual void chooseFolderAction(pf::Object* sender);
    virtual void cancelButtonAction(pf::Object* sender);
    void updateToolbarButtons();

    // -- NavigationDelegate. ---------------------------------------------------------
    bool responds(const char* selector) const override;
    bool navigateToDirectory(const pf::Ref<RVRepositoryItem>& folder) override;
    bool navigateToFileListItem(const pf::Ref<FileListItem>& item, bool animated) override;
    bool navigateToFileListItemNumber(int index, const std::vector<pf::Ref<FileListItem>>* contents,
                                      bool animated) override;
    bool isItemSelectable(const pf::Ref<FileListItem>& item) override;
    std::vector<std::string> selectableItemUTIs() override;
    void setCanNavGoBack(bool canGoBack) override;
    bool canNavGoBack() override;

    // -- FileListDelegate. -------------------------------------------------------------
    void fileListControllerDidAddItemWithName(FileListViewController& list, const std::u16string& name,
                                              const std::string& type) override;

    // -- Folder creation requests and the navigation. -------------------------------
    void requestBegan(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>& info) override;
    void navigationControllerWillShowViewControllerAnimated(pf::NavigationController& n, pf::ViewController& c,
                                                            bool animated) override;
    void navigationControllerDidShowViewControllerAnimated(pf::NavigationController& n, pf::ViewController& c,
                                                           bool animated) override;

protected:
    void dismissSelf(bool animated);
    void createFolder(FileListViewController& list, const std::u16string& name);
    SelectFolderDelegate* m_selectFolderDelegate;

private:
    void reestablishCancelButtonForNavigationItem(pf::NavigationItem& item);
    void observe(FileListViewController* list);
    void observedListChanged();

    pf::Ref<pf::NavigationController> m_navController;
    pf::Ref<SelectFolderDocSourcesViewController> m_root;
    pf::Ref<pf::Toolbar> m_toolbarOutlet;
    pf::Ref<pf::BarButtonItem> m_addFolderBarButton;
    pf::Ref<pf::BarButtonItem> m_chooseFolderBarButton;
    pf::Ref<RVRepositoryItem> m_nonSelectableFolder;
    bool m_canSelectRemoteFolder = true;
    FileListViewController* m_fileListWithPendingAdd = nullptr;
    FileListViewController* m_fileListBeingObserved = nullptr;
    bool m_observedAdding = false;
};

class SaveAsViewController;

// Told of the Save As screen's choice and of its going.
class SaveAsViewDelegate
{
public:
    virtual ~SaveAsViewDelegate() = default;
    virtual void saveAsViewDidSelectFolder(SaveAsViewController& view, const pf::Ref<RVRepositoryItem>& folder,
                                           const std::u16string& fileName) = 0;
    virtual void selectFolderViewDidDisappear(SaveAsViewController& view) = 0;
};

// The chooser's save-as form: Choose asks for the file's name in the
// folder on top (its extension that of the original name, exactly, when
// both have one); the delegate hears the folder and the name, then that
// the screen has gone. mustClose refuses the name and makes one Cancel
// close both the name prompt and the screen.
class SaveAsViewController : public SelectFolderViewController, public SelectFolderDelegate
{
public:
    explicit SaveAsViewController(SaveAsViewDelegate* delegate);
    const char* className() const override { return "SaveAsViewController"; }
    void setOriginalFilename(const std::u16string& name) { m_originalFilename = name; }
    const std::u16string& originalFilename() const { return m_originalFilename; }
    void setItemToAddUTI(const std::string& uti) { m_uti = uti; }
    const std::string& itemToAddUTI() const { return m_uti; }
    void setMustClose(bool mustClose) { m_mustClose = mustClose; }
    bool mustClose() const { return m_mustClose; }
    // The user chose a folder and a name: the choice, then the screen goes.
    void answer(const pf::Ref<RVRepositoryItem>& folder, const std::u16string& fileName);
    void chooseFolderAction(pf::Object* sender) override;
    void cancelButtonAction(pf::Object* sender) override;

    bool responds(const char* selector) const override;
    bool fileListControllerShouldAddItemWithNameOfTypeAcceptableName(FileListViewController& list,
                                                                  const std::u16string& name, const std::string& type,
                                                                  std::u16string& acceptableName) override;
    void fileListControllerDidAddItemWithName(FileListViewController& list, const std::u16string& name,
                                              const std::string& type) override;

    // Its own chooser delegate: the save-as delegate hears it go.
    void selectFolderViewDidSelectFolderItem(SelectFolderViewController&, const pf::Ref<RVRepositoryItem>&) override {}
    void selectFolderViewDidDisappear(SelectFolderViewController& view) override;

private:
    SaveAsViewDelegate* m_saveAsDelegate;
    std::u16string m_originalFilename;
    std::string m_uti;
    bool m_mustClose = false;
};
