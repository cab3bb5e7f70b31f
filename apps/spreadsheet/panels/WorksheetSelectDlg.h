#pragma once
// The worksheet list dialog: the user picks the worksheet to show and adds,
// renames, deletes and reorders worksheets. It never changes the workbook:
// it asks its delegate (the spreadsheet screen) before each change and
// mirrors the change in its own list only when the delegate agrees. It
// reports the chosen sheet once, when it has disappeared.
#include "apps/kit/drawing/StateStorage.h"
#include "platform/controllers/PfViewController.h"
#include "platform/controls/PfTableView.h"
#include "platform/controls/PfTextField.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CsString;

namespace pf {
class AlertViewDelegate;
class NavigationBar;
class UndoManager;
struct Notification;
} // namespace pf

// What the dialog asks of the screen; each optional call only where
// responds() names it ("worksheetSelectShouldAddSheetWithName:", ...). An
// unanswered "should" means no change.
class WorksheetSelectDelegate
{
public:
    virtual ~WorksheetSelectDelegate() = default;
    virtual bool responds(const char* selector) const = 0;
    // Once, when the dialog has disappeared: the sheet to show.
    virtual void worksheetSelectDone(unsigned index) = 0;
    // True when the sheet was added at the end of the workbook.
    virtual bool worksheetSelectShouldAddSheetWithName(const std::u16string&) { return false; }
    virtual bool worksheetSelectShouldRenameSheetWithIndexNewName(unsigned, const std::u16string&) { return false; }
    virtual bool worksheetSelectShouldRemoveSheetWithIndex(unsigned) { return false; }
    virtual bool worksheetSelectShouldMoveSheetWithIndexToIndex(unsigned, unsigned) { return false; }
    virtual void worksheetSelectDidRemoveSheet() {}
    virtual void worksheetSelectDidMoveSheet() {}
    // The engine's undo, registered on the dialog's undo manager.
    virtual void undo() {}
};

class WorksheetSelectDlg : public pf::ViewController,
                           public pf::TableViewDataSource,
                           public pf::TableViewDelegate,
                           public pf::TextFieldDelegate,
                           public StateStorable
{
public:
    static constexpr size_t kMaxTypedName = 30;

    // The frame is not used.
    WorksheetSelectDlg(const pg::Rect& frame, const std::vector<CsString>& names, unsigned activeSheet);
    ~WorksheetSelectDlg() override;
    const char* className() const override { return "WorksheetSelectDlg"; }

    void setDelegate(WorksheetSelectDelegate* d) { m_delegate = d; }
    WorksheetSelectDelegate* delegate() const { return m_delegate; }
    // The sheet that will be (or was) reported.
    unsigned activeSheetNumber() const { return m_selectedRow; }
    const std::vector<std::u16string>& names() const { return m_names; }
    bool isListEditing() const { return m_isEditing; }
    bool isTypingName() const { return bool(m_editingCellPath); }
    pf::TextField* editingField() const { return m_editingField.get(); }

    // The buttons: list editing on and off, the typed name dropped, and the
    // dialog's end (both dismiss it).
    void edit();
    void doneListsEditing();
    void cancelTextInput();
    void done();
    void cancel();

    // What the list's rows do (the table's callbacks call them; a script or
    // test may too). section 0 in list editing is the add row.
    void tapRow(int section, int row);
    void startEditingForCellAtIndexPath(const pf::IndexPath& path);
    // A typed name confirmed: false (an alert shown) for a forbidden
    // character or a name another sheet has.
    bool confirmName(const std::u16string& name);
    void removeSheet(unsigned row);
    void moveSheet(unsigned from, unsigned to);
    // A change of the typed name is taken while it is at most 30 characters
    // long, or when it deletes.
    static bool acceptsChange(const std::u16string& before, const std::u16string& replacement);
    // Whether the name has one of "/ \ : ? * [ ]" or a tab, or begins with
    // an apostrophe.
    static bool hasForbiddenCharacter(const std::u16string& name);

    void registerUndoOperation();
    void resetUndoOperationStack();
    // The shake while the dialog is up offers its undo manager's undo.
    void motionEnded(pf::MotionType motion, pf::Event* event) override;
    pf::UndoManager* undoManager() const override { return m_undoManager.get(); }

    // The keyboard: the table ends where the keyboard begins and the row
    // whose name is typed moves to its middle; when the keyboard goes the
    // table gets its height back and the name's text field goes.
    void keyboardDidShow(const pf::Notification& n);
    void keyboardWillHide(const pf::Notification& n);
    void keyboardDidHide();

    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool canBecomeFirstResponder() const override { return true; }

    int numberOfSectionsInTableView(pf::TableView& t) override;
    int tableViewNumberOfRowsInSection(pf::TableView& t, int section) override;
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    bool tableViewCanMoveRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    void tableViewCommitEditingStyleForRowAtIndexPath(pf::TableView& t, pf::TableViewCellEditingStyle s,
                                                      const pf::IndexPath& p) override;
    void tableViewMoveRowAtIndexPathToIndexPath(pf::TableView& t, const pf::IndexPath& from,
                                                const pf::IndexPath& to) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    pf::TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(pf::TableView& t,
                                                                        const pf::IndexPath& p) override;
    double tableViewHeightForRowAtIndexPath(pf::TableView&, const pf::IndexPath&) override { return 60; }

    bool textFieldShouldChangeCharactersInRangeReplacementString(pf::TextField& field, size_t location,
                                                                 size_t length,
                                                                 const std::u16string& replacement) override;
    bool textFieldShouldReturn(pf::TextField& field) override;

    void saveStateWithCoder(pf::Coder& coder) override;
    void loadStateWithCoder(pf::Coder& coder) override;

    pf::TableView* worksheetsTable() const { return m_table.get(); }

private:
    void setRightButtonStyle(int style);
    void endNameEditing();
    void showAlert(const std::u16string& message);
    bool tells(const char* selector) const { return m_delegate && m_delegate->responds(selector); }

    std::vector<std::u16string> m_names;
    unsigned m_selectedRow = 0;
    bool m_isEditing = false;
    bool m_didDisappear = false;
    std::optional<pf::IndexPath> m_editingCellPath;
    pf::Ref<pf::TextField> m_editingField;
    pf::Ref<pf::TableView> m_table;
    pf::Ref<pf::NavigationBar> m_navigationBar;
    pf::Ref<pf::UndoManager> m_undoManager;
    // What the keyboard took of the table's height.
    double m_keyboardTaken = 0;
    std::shared_ptr<pf::AlertViewDelegate> m_shakeDelegate;
    // Groups the keyboard's observations.
    const int m_keyboardOwner = 0;
    WorksheetSelectDelegate* m_delegate = nullptr; // not retained
};
