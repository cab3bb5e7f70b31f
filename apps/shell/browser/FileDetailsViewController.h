#pragma once
#include <string>
#include <vector>

#include "apps/shell/models/FileListItem.h"
#include "apps/storage-client/model/RVRequest.h"
#include "platform/controllers/PfViewController.h"
#include "platform/controls/PfAlertView.h"
#include "platform/controls/PfTableView.h"
#include "platform/controls/PfTextField.h"

class NavigationDelegate;
namespace pf {
class BarButtonItem;
class Button;
class Label;
} // namespace pf

// Tags of the details screen's requests and of its extension question.
extern const char* const kFileDetailsGetParentItemContextString;  // "FileDetailsGetParentItemContextString"
extern const char* const kFetchExistingItemContextString;         // "FetchExistingItemContextString"
extern const char* const kFileDetailsRenameFileContextString;     // "FileDetailsRenameFileContextString"
extern const char16_t* const kChangeExtensionAlertViewContext;    // "kChangeExtensionAlertViewContext"

// The details of one file or folder (layout "FileDetailsView", made here):
// a grouped table of five rows (name, size, kind, created, modified) and
// a footer with the rename button. The name is edited in place: "/" is
// refused as it is typed, the rest of the name rule at Return; a changed
// extension is asked about first; a file that the Wi-Fi server holds
// locked is not renamed. The rename runs as three requests under the
// progress dialog: the parent folder, whether the name is taken there,
// the rename itself; success gives the item the renamed repository item
// and posts kFileListItemNameWasChangedNotification once. While the name
// is edited the navigation cannot go back. Main thread.
class FileDetailsViewController : public pf::ViewController,
                                  public pf::TableViewDataSource,
                                  public pf::TableViewDelegate,
                                  public pf::TextFieldDelegate,
                                  public pf::AlertViewDelegate,
                                  public RVRequestDelegate
{
public:
    static constexpr int kRowCount = 5;

    FileDetailsViewController(const pf::Ref<FileListItem>& item, NavigationDelegate* navigationDelegate);
    ~FileDetailsViewController() override;
    const char* className() const override { return "FileDetailsViewController"; }
    const pf::Ref<FileListItem>& item() const { return m_fileListItem; }
    const pf::Ref<FileListItem>& fileListItem() const { return m_fileListItem; }
    NavigationDelegate* navigationDelegate() const { return m_navigationDelegate; }
    bool shouldPopToRoot() const { return true; }
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o) override;

    void loadView() override;
    void viewDidLoad() override;

    // -- Outlets. --------------------------------------------------------------
    pf::TableView& tableView();
    pf::TextField& fileNameTextView();
    pf::TextField& textViewAtRow(int row);
    pf::Button& renameButton();
    pf::View& renameButtonView();
    const std::u16string& proposedItemName() const { return m_proposedItemName; }
    bool isRenaming() const { return m_renaming; }

    // -- Table. ----------------------------------------------------------------
    int numberOfSectionsInTableView(pf::TableView&) override { return 1; }
    int tableViewNumberOfRowsInSection(pf::TableView&, int section) override { return section == 0 ? kRowCount : 0; }
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    double tableViewHeightForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    double tableViewHeightForHeaderInSection(pf::TableView&, int) override { return 8; }
    double tableViewHeightForFooterInSection(pf::TableView&, int) override { return 8; }
    pf::Ref<pf::View> tableViewViewForHeaderInSection(pf::TableView& t, int s) override;
    pf::Ref<pf::View> tableViewViewForFooterInSection(pf::TableView& t, int s) override;
    std::optional<pf::IndexPath> tableViewWillSelectRowAtIndexPath(pf::TableView&, const pf::IndexPath&) override
    {
        return std::nullopt;
    }

    // -- Editing the name. -------------------------------------------------------
    bool textFieldShouldBeginEditing(pf::TextField& field) override;
    bool textFieldShouldChangeCharactersInRangeReplacementString(pf::TextField& field, size_t location,
                                                                 size_t length,
                                                                 const std::u16string& replacement) override;
    bool textFieldShouldReturn(pf::TextField& field) override;
    void textFieldDidEndEditing(pf::TextField& field) override;
    void renameButtonAction(pf::Object* sender);
    void cancelEditing();
    void alertViewClickedButtonAtIndex(pf::AlertView& alert, int index) override;
    void alertViewDidDismissWithButtonIndex(pf::AlertView& alert, int index) override;
    // Applies the name in the field.
    void renameFile();

    // -- Reports. ------------------------------------------------------------------
    bool responds(const char* selector) const override;
    void requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>& info) override;

private:
    void checkField(pf::TextField& field) const;
    void showAlert(const std::u16string& title, const std::u16string& message, bool whileEditing);
    void showErrorAlert(const ZVError& error);
    void showCurrentName();
    void dismissProgress();
    void requestRename();
    pf::Ref<RVRequestDelegate> selfDelegate();

    pf::Ref<FileListItem> m_fileListItem;
    NavigationDelegate* m_navigationDelegate;
    pf::Ref<pf::TableView> m_tableView;
    std::vector<pf::Ref<pf::TableViewCell>> m_cellsArray;
    std::vector<pf::Ref<pf::TextField>> m_textViews;
    pf::Ref<pf::View> m_renameButtonView;
    pf::Ref<pf::Button> m_renameButton;
    pf::Ref<pf::BarButtonItem> m_cancelItem;
    std::u16string m_proposedItemName;
    pf::Ref<RVRepositoryItem> m_parentItem;
    // An alert shown over the field being edited: the field lets go of the
    // keys without ending the edit and takes them back when it has gone.
    bool m_alertOverEditing = false;
    bool m_resumeEditing = false;
    bool m_renaming = false;
};
