/*
 * Runs a list of sheet names in three states: picking, list editing and typing a name. m_isEditing
 * and m_editingCellPath tell which one holds, and setRightButtonStyle() sets the bar's buttons for
 * it. The dialog keeps its own copy of the names and changes it only after the delegate has
 * agreed; m_selectedRow is shifted along and reported once, in viewDidDisappear(). While picking,
 * the names are section 0; while editing they are section 1, below a row for adding, so a section
 * number has to be read together with m_isEditing.
 */
#include "apps/spreadsheet/panels/WorksheetSelectDlg.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/base/ZVSharedRes.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "foundation/base/CsString.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfUndoManager.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"
#include "platform/store/PfCoder.h"

#include <algorithm>
#include <cmath>

namespace {

// The row, section and text are written only while a name is being typed, so loadStateWithCoder()
// reads them only once kCellEditingKey has turned out true. Changing a key cuts the link to states
// saved under the old one.
const char* const kEditingKey = "Editing";
const char* const kCellEditingKey = "CellEditing";
const char* const kCellEditingPathRowKey = "CellEditingPathRow";
const char* const kCellEditingPathSectionKey = "CellEditingPathSection";
const char* const kCellEditingTextKey = "CellEditingText";
const char16_t kForbidden[] = u"/\\:?*[]";

// A null buffer gives an empty string, since a string must not be built from a null pointer and a
// length. m_ulCount is taken as a number of 16-bit units, not bytes.
std::u16string fromCs(const CsString& s)
{
    return s.m_pBuffer ? std::u16string(reinterpret_cast<const char16_t*>(s.m_pBuffer), s.m_ulCount)
                       : std::u16string();
}

} // namespace

WorksheetSelectDlg::WorksheetSelectDlg(const pg::Rect&, const std::vector<CsString>& names, unsigned activeSheet)
    : m_selectedRow(activeSheet)
{
    for (const CsString& n : names)
        m_names.push_back(fromCs(n));
    // Keeps the row inside the list: with 3 names, an activeSheet of 7 becomes 2. An empty list is
    // left out because size() - 1 would wrap round.
    if (!m_names.empty())
        m_selectedRow = std::min<unsigned>(activeSheet, unsigned(m_names.size() - 1));
    // The address of m_keyboardOwner marks all three observers, so one removeObserver() call drops
    // them together. The handlers capture a bare this, so that call has to come before the dialog
    // is gone.
    pf::NotificationCenter& centre = pf::NotificationCenter::defaultCenter();
    // The dialog outlives none of these: it stops observing when it goes.
    centre.addObserver(pf::KeyboardDidShowNotification, nullptr,
                       [this](const pf::Notification& n) { keyboardDidShow(n); }, &m_keyboardOwner);
    centre.addObserver(pf::KeyboardWillHideNotification, nullptr,
                       [this](const pf::Notification& n) { keyboardWillHide(n); }, &m_keyboardOwner);
    centre.addObserver(pf::KeyboardDidHideNotification, nullptr,
                       [this](const pf::Notification&) { keyboardDidHide(); }, &m_keyboardOwner);
}

WorksheetSelectDlg::~WorksheetSelectDlg()
{
    // viewDidDisappear() does this as well; here it covers a dialog destroyed without having
    // reached that point.
    pf::NotificationCenter::defaultCenter().removeObserver(&m_keyboardOwner);
    if (m_undoManager)
        m_undoManager->removeAllActions();
}

// "Q1/Q2" and "'Plan" are refused, while "Plan's" passes because its apostrophe is not the first
// character.
bool WorksheetSelectDlg::hasForbiddenCharacter(const std::u16string& name)
{
    // A tab, or an apostrophe at the start, the workbook refuses too (a
    // name it cannot take would leave the sheet unadded or unrenamed
    // without a word).
    return name.find_first_of(kForbidden) != std::u16string::npos || name.find(u'\t') != std::u16string::npos ||
           (!name.empty() && name[0] == u'\'');
}

// The length tested is the one before the change. A name of kMaxTypedName characters therefore
// takes one more, and after that only deletions, which have an empty replacement, get through. A
// paste is one change whatever its length, so confirmName() checks the length again.
bool WorksheetSelectDlg::acceptsChange(const std::u16string& before, const std::u16string& replacement)
{
    return before.size() <= kMaxTypedName || replacement.empty();
}

// -- View -----------------------------------------------------------------------------------------

void WorksheetSelectDlg::loadView()
{
    // The size is only a starting point: the masks below let the bar follow the root's width, and
    // the table its width and height.
    pf::Ref<pf::View> root = pf::View::create(pg::Rect{0, 0, 768, 1004});
    root->setAutoresizesSubviews(true);
    root->setBackgroundColor(pf::Color::white(0.85));
    const pg::Rect b = root->bounds();
    m_navigationBar = pf::make<pf::NavigationBar>();
    m_navigationBar->setFrame(pg::Rect{0, 0, b.w, pf::NavigationBar::kHeight});
    m_navigationBar->setAutoresizingMask(pf::FlexibleWidth);
    m_navigationBar->setItems({pf::make<pf::NavigationItem>(TabulorLocalizedString(u"Worksheets"))});
    root->addSubview(m_navigationBar);
    m_table = pf::make<pf::TableView>();
    m_table->setFrame(pg::Rect{0, pf::NavigationBar::kHeight, b.w, b.h - pf::NavigationBar::kHeight});
    m_table->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    // The same 60 is built into the field's position in startEditingForCellAtIndexPath(), so the
    // two have to change together.
    m_table->setRowHeight(60);
    auto self = std::static_pointer_cast<WorksheetSelectDlg>(shared_from_this());
    // The table gets weak references, because the dialog owns the table and strong ones back would
    // keep both alive.
    m_table->setDataSource(pf::Weak<pf::TableViewDataSource>(self));
    m_table->setTableDelegate(pf::Weak<pf::TableViewDelegate>(self));
    root->addSubview(m_table);
    setView(root);
    // Comes last because it does nothing until the bar and its top item exist.
    setRightButtonStyle(0);
}

// Style 0 is for picking, 1 for list editing, and any other value for typing a name, where Cancel
// ends the typing and not the dialog.
void WorksheetSelectDlg::setRightButtonStyle(int style)
{
    if (!m_navigationBar || !m_navigationBar->topItem())
        return;
    pf::NavigationItem& item = *m_navigationBar->topItem();
    pf::Ref<pf::Object> self = shared_from_this();
    using SI = pf::BarButtonItem::SystemItem;
    auto button = [&self](SI kind, void (WorksheetSelectDlg::*action)()) {
        return pf::make<pf::BarButtonItem>(kind, self, [action](pf::Object& t, pf::BarButtonItem&) {
            (static_cast<WorksheetSelectDlg&>(t).*action)();
        });
    };
    switch (style)
    {
    case 0:
        // The other styles clear the left button, so it is made again on the way back to 0, and
        // one that is still there is left alone.
        if (!item.leftBarButtonItem())
            item.setLeftBarButtonItem(button(SI::Cancel, &WorksheetSelectDlg::cancel), true);
        item.setRightBarButtonItem(button(SI::Edit, &WorksheetSelectDlg::edit), true);
        break;
    case 1:
        item.setLeftBarButtonItem(nullptr, true);
        item.setRightBarButtonItem(button(SI::Done, &WorksheetSelectDlg::doneListsEditing), true);
        break;
    default:
        item.setLeftBarButtonItem(nullptr, true);
        item.setRightBarButtonItem(button(SI::Cancel, &WorksheetSelectDlg::cancelTextInput), true);
        break;
    }
    // The bar shows the items it is laid out with.
    m_navigationBar->setItems(m_navigationBar->items(), false);
    m_navigationBar->setNeedsLayout();
}

void WorksheetSelectDlg::viewDidAppear(bool animated)
{
    pf::ViewController::viewDidAppear(animated);
    // Shakes go to the first responder, so the dialog needs the focus for motionEnded() to be
    // called.
    becomeFirstResponder();
}

void WorksheetSelectDlg::viewWillDisappear(bool animated)
{
    pf::ViewController::viewWillDisappear(animated);
    if (isFirstResponder())
        resignFirstResponder();
}

void WorksheetSelectDlg::viewDidDisappear(bool animated)
{
    pf::ViewController::viewDidDisappear(animated);
    // The result goes once.
    if (m_didDisappear)
        return;
    // Set before the delegate is called, so that a delegate which causes this method to run again
    // does not get a second result.
    m_didDisappear = true;
    pf::NotificationCenter::defaultCenter().removeObserver(&m_keyboardOwner);
    // Cancel ends here too. It reports the starting row, shifted by the sheets removed or moved in
    // the meantime.
    if (m_delegate)
        m_delegate->worksheetSelectDone(m_selectedRow);
}

// -- The keyboard ---------------------------------------------------------------------------------

namespace {
// The keyboard's frame of the notification in the view's coordinates; an
// empty rectangle when it gives none.
pg::Rect keyboardRectIn(pf::View& view, const pf::Notification& n, const char16_t* key)
{
    pf::Window* win = view.window();
    if (!win || n.userInfo[key].isNull())
        return pg::Rect{};
    const pg::Rect r = view.convertRectFromView(win->convertRectFromView(pf::rectValue(n.userInfo[key]), nullptr), win);
    // A height that is infinite, NaN, zero or negative becomes an empty rectangle, which
    // keyboardDidShow() treats as no keyboard.
    return std::isfinite(r.h) && r.h > 0 ? r : pg::Rect{};
}
} // namespace

void WorksheetSelectDlg::keyboardDidShow(const pf::Notification& n)
{
    // A value above zero means the table is already shortened; a repeated notification would
    // otherwise take the height off twice.
    if (!m_table || m_keyboardTaken > 0)
        return;
    const pg::Rect keys = keyboardRectIn(*m_table, n, pf::KeyboardFrameEndUserInfoKey);
    const pg::Rect f = static_cast<pf::View&>(*m_table).frame();
    // Limited to the table's own height so that the new height cannot go negative. A table 960
    // high and a keyboard of 264 leave 696; a table 200 high would end at 0.
    const double taken = std::min(keys.h, f.h);
    if (!(taken > 0))
        return;
    m_keyboardTaken = taken;
    // Read before the frame changes and put back afterwards, so that shortening the table does not
    // shift its rows. Only then is the row being typed in scrolled to the middle of what is left.
    const pg::Point offset = m_table->contentOffset();
    m_table->setFrame(pg::Rect{f.x, f.y, f.w, f.h - taken});
    m_table->setContentOffset(offset);
    if (m_editingCellPath)
        m_table->scrollToRowAtIndexPath(*m_editingCellPath, pf::TableViewScrollPosition::Middle, true);
}

void WorksheetSelectDlg::keyboardWillHide(const pf::Notification&)
{
    if (!m_table || !(m_keyboardTaken > 0))
        return;
    const double taken = m_keyboardTaken;
    // Cleared before the animation, so that a keyboard coming back is measured afresh.
    m_keyboardTaken = 0;
    pf::Ref<pf::TableView> table = m_table;
    pf::View::animate(0.2, [table, taken] {
        // The height is added to the frame as it is now, not to a remembered one, so a resize made
        // while the keyboard was up is kept.
        const pg::Rect f = static_cast<pf::View&>(*table).frame();
        table->setFrame(pg::Rect{f.x, f.y, f.w, f.h + taken});
    });
}

void WorksheetSelectDlg::keyboardDidHide()
{
    // The keyboard's own key ends the typing too: the field goes. The
    // notice can come while a field is taking the focus, so the field is
    // looked at once the loop has finished what it was doing.
    pf::Weak<WorksheetSelectDlg> weak = std::static_pointer_cast<WorksheetSelectDlg>(shared_from_this());
    pf::RunLoop::main().perform([weak] {
        pf::Ref<WorksheetSelectDlg> self = weak.lock();
        // A visible keyboard or a focused field means that the typing goes on, and then nothing is
        // closed.
        if (!self || pf::Keyboard::shared().isVisible() ||
            (self->m_editingField && self->m_editingField->isFirstResponder()))
            return;
        // Has to be read before endNameEditing(), which clears the path.
        const bool typing = bool(self->m_editingCellPath);
        self->endNameEditing();
        if (typing && self->m_isEditing)
            self->setRightButtonStyle(1);
    });
}

void WorksheetSelectDlg::motionEnded(pf::MotionType motion, pf::Event* event)
{
    if (motion != pf::MotionType::Shake || !m_undoManager || !m_undoManager->canUndo())
    {
        pf::ViewController::motionEnded(motion, event);
        return;
    }
    // The undo of the sheet operation the screen registered here.
    class ShakeDelegate : public pf::AlertViewDelegate
    {
    public:
        explicit ShakeDelegate(pf::Weak<WorksheetSelectDlg> d) : dialog(std::move(d)) {}
        void alertViewClickedButtonAtIndex(pf::AlertView&, int index) override
        {
            // The undo actions can be removed by resetUndoOperationStack() while the alert is up,
            // so canUndo() is asked again. Index 1 is the Undo button, which comes after Cancel.
            pf::Ref<WorksheetSelectDlg> d = dialog.lock();
            if (d && index == 1 && d->m_undoManager && d->m_undoManager->canUndo())
                d->m_undoManager->undo();
        }
        pf::Weak<WorksheetSelectDlg> dialog;
    };
    // The alert gets only a weak reference, so the member has to keep this object alive after the
    // method returns.
    m_shakeDelegate = std::make_shared<ShakeDelegate>(std::static_pointer_cast<WorksheetSelectDlg>(shared_from_this()));
    const std::string name = m_undoManager->undoMenuItemTitle();
    auto alert = pf::make<ZVAlertView>(std::u16string(name.begin(), name.end()), std::u16string(),
                                       pf::Weak<pf::AlertViewDelegate>(m_shakeDelegate),
                                       TabulorLocalizedString(u"Cancel"),
                                       std::vector<std::u16string>{TabulorLocalizedString(u"Undo")});
    alert->show();
}

void WorksheetSelectDlg::done()
{
    // When no controller presents the dialog, there is no dismissal to lead to viewDidDisappear().
    // It is called directly, so that the delegate still gets its result.
    if (presentingViewController())
        presentingViewController()->dismissModalViewController(true);
    else
        viewDidDisappear(false);
}

void WorksheetSelectDlg::cancel()
{
    done();
}

// -- List editing ---------------------------------------------------------------------------------

void WorksheetSelectDlg::edit()
{
    if (m_isEditing)
        return;
    // Set before reloadData(), because the number of sections follows this flag and goes from 1 to
    // 2. The table has to read the new layout before its editing mode is switched on.
    m_isEditing = true;
    setRightButtonStyle(1);
    if (m_table)
    {
        m_table->setAllowsSelectionDuringEditing(true);
        m_table->reloadData();
        m_table->setEditing(true, true);
    }
}

void WorksheetSelectDlg::doneListsEditing()
{
    if (!m_isEditing)
        return;
    // Typing ends while m_isEditing is still true, so the reload inside endNameEditing() still
    // finds two sections in a table that is still in editing mode.
    if (m_editingCellPath)
        endNameEditing();
    m_isEditing = false;
    setRightButtonStyle(0);
    if (m_table)
    {
        m_table->setEditing(false, true);
        m_table->reloadData();
    }
}

void WorksheetSelectDlg::tapRow(int section, int row)
{
    // While picking, a tap on a name closes the dialog with that row. While editing, a tap opens
    // the row for typing, and does nothing if another row is already open.
    if (!m_isEditing)
    {
        if (row >= 0 && size_t(row) < m_names.size())
        {
            m_selectedRow = unsigned(row);
            done();
        }
        return;
    }
    if (!m_editingCellPath)
        startEditingForCellAtIndexPath(pf::IndexPath::indexPathForRowInSection(row, section));
}

void WorksheetSelectDlg::startEditingForCellAtIndexPath(const pf::IndexPath& path)
{
    // The row is checked here as well because a path can be older than the list:
    // loadStateWithCoder() calls this from a timer. Section 0 holds only the row for adding, so
    // its row number does not matter.
    if (!m_isEditing || (path.section == 1 && (path.row < 0 || size_t(path.row) >= m_names.size())))
        return;
    setRightButtonStyle(2);
    // Stored before the field takes the focus, because keyboardDidShow() scrolls to this path.
    m_editingCellPath = path;
    m_editingField = pf::make<pf::TextField>();
    m_editingField->setBackgroundColor(pf::Color::white(1));
    m_editingField->setReturnKeyType(pf::TextField::ReturnKeyType::Done);
    m_editingField->setEnablesReturnKeyAutomatically(true);
    m_editingField->setAutocorrectionType(pf::TextField::AutocorrectionType::No);
    m_editingField->setDelegate(
        pf::Weak<pf::TextFieldDelegate>(std::static_pointer_cast<WorksheetSelectDlg>(shared_from_this())));
    m_editingField->setText(path.section == 1 ? m_names[size_t(path.row)] : std::u16string());
    if (m_table)
    {
        // Over the row's text, inside its content.
        const double y = 60.0 * (path.section == 1 ? path.row + 1 : 0);
        // Section 1 starts below the single add row, hence row + 1 above: for row 2, y is 180 and
        // the field sits at 199, 26 high. A table 320 wide gives a field 290 wide. As a subview of
        // the table, the field scrolls with the rows.
        m_editingField->setFrame(pg::Rect{10, y + 19, std::max(0.0, m_table->bounds().w - 30), 60 - 19 - 15});
        m_table->addSubview(m_editingField);
    }
    m_editingField->becomeFirstResponder();
}

bool WorksheetSelectDlg::textFieldShouldChangeCharactersInRangeReplacementString(pf::TextField& field, size_t,
                                                                                 size_t,
                                                                                 const std::u16string& replacement)
{
    return acceptsChange(field.text(), replacement);
}

bool WorksheetSelectDlg::textFieldShouldReturn(pf::TextField& field)
{
    return confirmName(field.text());
}

void WorksheetSelectDlg::showAlert(const std::u16string& message)
{
    auto alert = pf::make<ZVAlertView>(std::u16string(), message, pf::Weak<pf::AlertViewDelegate>(),
                                       TabulorLocalizedString(u"OkBtn"), std::vector<std::u16string>());
    alert->show();
}

// False means that nothing was being typed or that the name was refused with an alert, and the
// field is left as it was. True means that the typing has ended, even if the delegate turned the
// name down.
bool WorksheetSelectDlg::confirmName(const std::u16string& name)
{
    if (!m_editingCellPath)
        return false;
    const pf::IndexPath path = *m_editingCellPath;
    // A pasted name can pass the typing limit: longer than 31 characters the
    // workbook refuses it.
    if (hasForbiddenCharacter(name) || name.size() > kMaxTypedName + 1)
    {
        showAlert(TabulorLocalizedString(u"IncorrectSheetName"));
        return false;
    }
    // Without regard to case, as the workbook tells sheet names apart (the
    // renamed row itself skipped): the sheet would be refused without a word.
    const auto same = [&](const std::u16string& other) {
        return ORX::TB_Engine::EqualIgnoringCase(reinterpret_cast<const unsigned short*>(other.data()),
                                                 unsigned(other.size()),
                                                 reinterpret_cast<const unsigned short*>(name.data()),
                                                 unsigned(name.size()));
    };
    // Adding "sheet1" beside an existing "Sheet1" is refused, but renaming "Sheet1" itself to
    // "sheet1" is allowed, because its own row is not compared.
    for (size_t i = 0; i < m_names.size(); ++i)
        if (!(path.section == 1 && size_t(path.row) == i) && same(m_names[i]))
        {
            showAlert(ZVFillFormat(TabulorLocalizedString(u"ExistingSheetName"), name));
            return false;
        }
    setRightButtonStyle(1);
    if (path.section == 1)
    {
        // The name is stored before endNameEditing(), whose reload then shows it. After a refusal
        // the same reload shows the old name.
        if (tells("worksheetSelectShouldRenameSheetWithIndex:newName:") &&
            m_delegate->worksheetSelectShouldRenameSheetWithIndexNewName(unsigned(path.row), name))
            m_names[size_t(path.row)] = name;
        endNameEditing();
    }
    else
    {
        // For a new sheet the field closes before the delegate is asked. The reload in
        // endNameEditing() therefore comes before the name is in the list, and a second one is
        // needed once it has been added at the end.
        endNameEditing();
        if (tells("worksheetSelectShouldAddSheetWithName:") && m_delegate->worksheetSelectShouldAddSheetWithName(name))
        {
            m_names.push_back(name);
            if (m_table)
            {
                m_table->reloadData();
                m_table->scrollToRowAtIndexPath(pf::IndexPath::indexPathForRowInSection(int(m_names.size()) - 1, 1),
                                                pf::TableViewScrollPosition::Bottom, true);
            }
        }
    }
    return true;
}

void WorksheetSelectDlg::cancelTextInput()
{
    // Only the typing is given up. List editing goes on, so the bar returns to style 1 and not to
    // 0.
    endNameEditing();
    becomeFirstResponder();
    setRightButtonStyle(1);
}

void WorksheetSelectDlg::endNameEditing()
{
    // Cleared before the reload below, because tableViewCanMoveRowAtIndexPath() allows no moves
    // while a path is set.
    m_editingCellPath.reset();
    if (m_editingField)
    {
        if (m_editingField->isFirstResponder())
            m_editingField->resignFirstResponder();
        m_editingField->removeFromSuperview();
        m_editingField.reset();
    }
    if (m_table)
        m_table->reloadData();
    // The dialog takes the focus back, so that a shake reaches its undo.
    if (!m_didDisappear && !pf::Responder::firstResponder() && isViewLoaded() && view().window())
        becomeFirstResponder();
}

void WorksheetSelectDlg::removeSheet(unsigned row)
{
    // At least one sheet has to remain. With two or more names, a selected last row is 1 or
    // higher, so the decrement below cannot wrap round.
    if (row >= m_names.size() || m_names.size() < 2)
        return;
    if (!(tells("worksheetSelectShouldRemoveSheetWithIndex:") && m_delegate->worksheetSelectShouldRemoveSheetWithIndex(row)))
        return;
    if (m_editingCellPath)
        endNameEditing();
    const bool wasLast = m_selectedRow + 1 == m_names.size();
    // With 4 names and row 3 selected, removing row 1 or row 3 selects row 2. With row 1 selected,
    // removing row 1 keeps the number, which then stands for the sheet that followed.
    if (row < m_selectedRow || (row == m_selectedRow && wasLast))
        --m_selectedRow;
    m_names.erase(m_names.begin() + row);
    if (m_table)
        m_table->reloadData();
    // Comes after the list and the selection have been updated, so a delegate that looks back at
    // the dialog finds the new state.
    if (tells("worksheetSelectDidRemoveSheet"))
        m_delegate->worksheetSelectDidRemoveSheet();
}

void WorksheetSelectDlg::moveSheet(unsigned from, unsigned to)
{
    if (m_editingCellPath)
        endNameEditing();
    // Both numbers have to be existing rows. The target is the position the sheet has after the
    // move, so once the name is erased it can be inserted at that index unchanged.
    if (from == to || from >= m_names.size() || to >= m_names.size())
        return;
    if (!(tells("worksheetSelectShouldMoveSheetWithIndex:toIndex:") &&
          m_delegate->worksheetSelectShouldMoveSheetWithIndexToIndex(from, to)))
        return;
    unsigned& s = m_selectedRow;
    // The selection stays on the same sheet. In A B C D with B selected (1), moving 0 to 2 gives B
    // C A D and selects 0; moving 3 to 0 gives D A B C and selects 2; moving B itself to 3 selects
    // 3.
    if (from < s && to >= s)
        --s;
    else if (from > s && to <= s)
        ++s;
    else if (from == s)
        s = to;
    std::u16string name = m_names[from];
    m_names.erase(m_names.begin() + from);
    m_names.insert(m_names.begin() + to, name);
    if (tells("worksheetSelectDidMoveSheet"))
        m_delegate->worksheetSelectDidMoveSheet();
}

// -- The table ----------------------------------------------------------------------------------

int WorksheetSelectDlg::numberOfSectionsInTableView(pf::TableView&)
{
    return m_isEditing ? 2 : 1;
}

int WorksheetSelectDlg::tableViewNumberOfRowsInSection(pf::TableView&, int section)
{
    // While picking, section 0 holds the names; while editing, it holds just the row for adding.
    return m_isEditing && section == 0 ? 1 : int(m_names.size());
}

pf::Ref<pf::TableViewCell> WorksheetSelectDlg::tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p)
{
    pf::Ref<pf::TableViewCell> cell = t.dequeueReusableCellWithIdentifier("CellIdentifier");
    if (!cell)
        cell = pf::TableViewCell::create(pf::TableViewCell::Style::Default, "CellIdentifier");
    const bool addRow = m_isEditing && p.section == 0;
    // A reused cell still has the text and checkmark of its earlier row, so both are set on each
    // call, None included.
    cell->textLabel().setText(addRow ? TabulorLocalizedString(u"AddWorksheet") : m_names[size_t(p.row)]);
    cell->setAccessoryType(!m_isEditing && unsigned(p.row) == m_selectedRow ? pf::TableViewCell::AccessoryType::Checkmark
                                                                            : pf::TableViewCell::AccessoryType::None);
    return cell;
}

pf::TableViewCellEditingStyle WorksheetSelectDlg::tableViewEditingStyleForRowAtIndexPath(pf::TableView&,
                                                                                       const pf::IndexPath& p)
{
    if (!m_isEditing)
        return pf::TableViewCellEditingStyle::None;
    if (p.section == 0)
        return pf::TableViewCellEditingStyle::Insert;
    // The last sheet has no delete control.
    return m_names.size() > 1 ? pf::TableViewCellEditingStyle::Delete : pf::TableViewCellEditingStyle::None;
}

bool WorksheetSelectDlg::tableViewCanMoveRowAtIndexPath(pf::TableView&, const pf::IndexPath& p)
{
    // The typing field is placed once, from its row's number. Moving rows under it would leave it
    // over a different sheet.
    return m_isEditing && p.section == 1 && m_names.size() > 1 && !m_editingCellPath;
}

void WorksheetSelectDlg::tableViewCommitEditingStyleForRowAtIndexPath(pf::TableView&, pf::TableViewCellEditingStyle s,
                                                                      const pf::IndexPath& p)
{
    // An insert adds no row here: it opens the field, and the row appears once confirmName() has
    // the delegate's agreement.
    if (s == pf::TableViewCellEditingStyle::Delete && p.section == 1)
        removeSheet(unsigned(p.row));
    else if (s == pf::TableViewCellEditingStyle::Insert && !m_editingCellPath)
        startEditingForCellAtIndexPath(p);
}

void WorksheetSelectDlg::tableViewMoveRowAtIndexPathToIndexPath(pf::TableView&, const pf::IndexPath& from,
                                                                const pf::IndexPath& to)
{
    // A move into or out of the add row's section is ignored, as that section stands for no sheet.
    if (from.section == 1 && to.section == 1)
        moveSheet(unsigned(from.row), unsigned(to.row));
}

void WorksheetSelectDlg::tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p)
{
    t.deselectRowAtIndexPath(p, false);
    tapRow(p.section, p.row);
}

// -- Undo and state ------------------------------------------------------------------------------

void WorksheetSelectDlg::registerUndoOperation()
{
    if (!m_undoManager)
        m_undoManager = pf::make<pf::UndoManager>();
    WorksheetSelectDelegate* d = m_delegate;
    // The undo target has to be a pf::Object. A delegate that is not one, or a null delegate,
    // gives null here, and nothing is registered.
    auto* target = dynamic_cast<pf::Object*>(d);
    if (!target)
        return;
    // Nothing returns between beginUndoGrouping() and endUndoGrouping(), which keeps the group
    // balanced. The captured d and the target are the same object seen through two types.
    m_undoManager->beginUndoGrouping();
    m_undoManager->registerUndoWithTarget(target->shared_from_this(), [d](pf::Object&) { d->undo(); });
    const std::u16string name = TabulorLocalizedString(u"Action");
    m_undoManager->setActionName(std::string(name.begin(), name.end()));
    m_undoManager->endUndoGrouping();
}

void WorksheetSelectDlg::resetUndoOperationStack()
{
    // Only the actions aimed at this delegate are removed; the manager itself stays for later
    // ones.
    if (m_undoManager)
        if (auto* target = dynamic_cast<pf::Object*>(m_delegate))
            m_undoManager->removeAllActionsWithTarget(target);
}

void WorksheetSelectDlg::saveStateWithCoder(pf::Coder& coder)
{
    coder.encodeBool(kEditingKey, m_isEditing);
    coder.encodeBool(kCellEditingKey, bool(m_editingCellPath));
    // The text is saved as typed so far, without the checks that confirmName() makes.
    if (m_editingCellPath)
    {
        coder.encodeInt32(kCellEditingPathRowKey, m_editingCellPath->row);
        coder.encodeInt32(kCellEditingPathSectionKey, m_editingCellPath->section);
        coder.encodeString(kCellEditingTextKey, m_editingField ? m_editingField->text() : std::u16string());
    }
}

void WorksheetSelectDlg::loadStateWithCoder(pf::Coder& coder)
{
    // A missing key counts as false, so a coder without this state leaves the dialog as it is.
    if (!coder.containsValueForKey(kEditingKey) || !coder.decodeBool(kEditingKey))
        return;
    edit();
    if (!coder.containsValueForKey(kCellEditingKey) || !coder.decodeBool(kCellEditingKey))
        return;
    const int row = coder.decodeInt32(kCellEditingPathRowKey), section = coder.decodeInt32(kCellEditingPathSectionKey);
    const std::u16string text = coder.decodeString(kCellEditingTextKey);
    // A row past the list opens nothing.
    if (section != 0 && (section != 1 || row < 0 || size_t(row) >= m_names.size()))
        return;
    pf::Weak<WorksheetSelectDlg> weak = std::static_pointer_cast<WorksheetSelectDlg>(shared_from_this());
    // The dialog can go, or another row can be opened for typing, during the 0.3 seconds; the weak
    // reference and the path test cover these two cases.
    pf::Timer::scheduled(0.3, false, [weak, row, section, text](pf::Timer&) {
        pf::Ref<WorksheetSelectDlg> self = weak.lock();
        if (!self || self->m_editingCellPath)
            return;
        self->startEditingForCellAtIndexPath(pf::IndexPath::indexPathForRowInSection(section == 0 ? 0 : row, section));
        // Replaces the name that startEditingForCellAtIndexPath() put in the field, cut to the
        // longest length confirmName() accepts. The field is null if the row was refused because
        // the list has become shorter.
        if (self->m_editingField)
            self->m_editingField->setText(text.substr(0, kMaxTypedName + 1));
    });
}
