// The spreadsheet screen's answers to the grid and the formula bar: the
// active cell's text, storing a typed text, the formula bar's state and
// events, copy, cut and paste on the operation queue, and the row and column
// commands around the sheet view's animations.
#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/spreadsheet/clipboard/TBClipboardHandler.h"
#include "apps/spreadsheet/core/EngineProxy.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/gui/sheet/CellEditView.h"
#include "apps/spreadsheet/gui/sheet/FormulaTextView.h"
#include "apps/spreadsheet/gui/sheet/HintView.h"
#include "apps/spreadsheet/gui/sheet/rOza_FormulaBar.h"
#include "apps/spreadsheet/screen/rOza_TabulorViewController.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TCellFacade.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"
#include "platform/controls/PfBars.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"

#include <memory>

namespace screen_editing {

std::function<void(const std::string&)>& listener()
{
    static std::function<void(const std::string&)> l;
    return l;
}

std::u16string fromCs(const CsString* s)
{
    return s && s->m_pBuffer ? std::u16string(reinterpret_cast<const char16_t*>(s->m_pBuffer), s->m_ulCount)
                             : std::u16string();
}

CsString toCs(const std::u16string& s)
{
    CsString c;
    c.append(reinterpret_cast<const unsigned short*>(s.data()), static_cast<uint32_t>(s.size()));
    return c;
}

std::string utf8(const std::u16string& s)
{
    return ORX::ToUtf8(reinterpret_cast<const unsigned short*>(s.data()), s.size());
}

std::string cellName(int row, int col)
{
    return SheetView::GetColName(static_cast<unsigned short>(col + 1)) + std::to_string(row + 1);
}

} // namespace screen_editing

void rOza_TabulorViewController::setEditListener(std::function<void(const std::string&)> l)
{
    screen_editing::listener() = std::move(l);
}

void rOza_TabulorViewController::tellEdit(const std::string& line)
{
    if (screen_editing::listener())
        screen_editing::listener()(line);
}

void rOza_TabulorViewController::wireEditing()
{
    if (m_sheetView)
        m_sheetView->setViewControllerOutlet(this);
    if (m_formulaBar)
        m_formulaBar->connectEventsDelegate(this);
    // This screen answers the shared row and column commands.
    pf::Ref<CommandList> list = CommandList::sharedCommandList();
    pf::Weak<pf::Object> self = weak_from_this();
    for (uint32_t id : {51u, 52u, 53u, 54u, 61u, 62u})
        if (pf::Ref<CommandController> command = list->getCommandByCommandId(id))
        {
            command->setDelegate(self);
            command->setSelector([id](pf::Object& d, pf::Object*, pf::Object*) {
                static_cast<rOza_TabulorViewController&>(d).rowColumnCommand(id);
            });
        }
}

FormulaBar* rOza_TabulorViewController::formulaBarOutlet()
{
    return m_formulaBar.get();
}

std::u16string rOza_TabulorViewController::activeCellText()
{
    if (!m_controller || !m_controller->Model() || !m_controller->Model()->ActiveSheet())
        return std::u16string();
    const ORX::TB_Engine::TCellRefEx a = m_controller->ActiveCell();
    std::unique_ptr<CsString> t(
        ORX::TB_Engine::TCellFacade(*m_controller->Model()->ActiveSheet(), ORX::TB_Engine::TCellRef(a.row, a.col))
            .GetCellTextForEditing());
    return screen_editing::fromCs(t.get());
}

bool rOza_TabulorViewController::setCellContent(const std::u16string& text)
{
    if (!m_controller || !m_controller->Engine() || !m_document)
        return false;
    const ORX::TB_Engine::TCellRefEx a = m_controller->ActiveCell();
    CsString value = screen_editing::toCs(text), error;
    bool ok;
    {
        // An edit on the queue finishes (or waits for this thread) first.
        pf::RecursiveLock& lock = m_document->WorkLock();
        lock.lock();
        struct Unlock
        {
            pf::RecursiveLock& lock;
            ~Unlock() { lock.unlock(); }
        } unlock{lock};
        ok = m_controller->Engine()->ChangeCellValue(value, error);
    }
    tellEdit("edit-commit " + screen_editing::cellName(a.row, a.col) + " \"" + screen_editing::utf8(text) + "\" " +
             (ok ? "ok" : "refused"));
    if (ok)
    {
        updateFormulaBar();
        if (m_sheetView)
            m_sheetView->invalidate();
        return true;
    }
    pf::Ref<ZVAlertView> alert = pf::make<ZVAlertView>(std::u16string(), screen_editing::fromCs(&error),
                                                      pf::Weak<pf::AlertViewDelegate>(),
                                                      TabulorLocalizedString(u"ChangeCellValueFailureDoneButton"),
                                                      std::vector<std::u16string>());
    alert->show();
    return false;
}

bool rOza_TabulorViewController::becomeFirstResponder()
{
    return ZVViewController::becomeFirstResponder();
}

bool rOza_TabulorViewController::shouldChangeActiveCell()
{
    if (m_formulaBar && m_formulaBar->getIsChanged())
        return setCellContent(m_formulaBar->getText());
    return true;
}

void rOza_TabulorViewController::formulaBarAddTextAtCursor(const std::u16string& text)
{
    if (m_formulaBar)
        m_formulaBar->addTextAtCursor(text, false);
}

void rOza_TabulorViewController::updateFormulaBar()
{
    if (!m_formulaBar || !m_controller || !m_controller->Model())
        return;
    const ORX::TB_Engine::TCellRange s = m_controller->Model()->GetSelectedRange();
    if (s.IsSingleCell())
    {
        m_formulaBar->setText(activeCellText());
        m_formulaBar->setAllowEdit(true);
    }
    else
    {
        m_formulaBar->setText(std::u16string());
        m_formulaBar->setAllowEdit(false);
    }
}

void rOza_TabulorViewController::cellEditStateChanged()
{
    const bool editing = m_sheetView && m_sheetView->isInCellEditMode();
    if (m_formulaBar)
        m_formulaBar->setAllowFx(!editing);
    // A new editor: the sheet view has just entered editing.
    CellEditView* editor = editing ? m_sheetView->cellEditView() : nullptr;
    if (editor && editor != m_lastEditor)
    {
        if (m_controller && m_controller->Model())
            m_controller->Model()->ClearCopyRange();
        const ORX::TB_Engine::TCellRefEx a = m_controller->ActiveCell();
        tellEdit("edit-begin " + screen_editing::cellName(a.row, a.col));
        showDoneButton();
    }
    else if (!editing && !(m_formulaBar && m_formulaBar->getIsEditing()))
        hideDoneButton();
    m_lastEditor = editor;
}

bool rOza_TabulorViewController::formulaBarCancelButtonPressed(FormulaBar&)
{
    if (m_sheetView && m_sheetView->isInCellEditMode())
        m_sheetView->cellEditView()->cancelChangesOrClear();
    else if (m_controller && m_controller->Engine() && m_document)
    {
        ORX::TB_App::EngineProxy* engine = m_controller->Engine();
        performEdit([engine] { engine->Clear(false, true); });
        settle();
        updateFormulaBar();
    }
    // No object: the bar keeps its text.
    return false;
}

void rOza_TabulorViewController::formulaBarEditStateChanged()
{
    if (!m_formulaBar)
        return;
    const bool editing = m_formulaBar->getIsEditing();
    tellEdit(std::string("bar \"") + screen_editing::utf8(m_formulaBar->getText()) +
             "\" editing=" + (editing ? "1" : "0"));
    if (!editing)
    {
        if (!(m_sheetView && m_sheetView->isInCellEditMode()))
            hideDoneButton();
        return;
    }
    showDoneButton();
    if (m_controller && m_controller->Model())
        m_controller->Model()->ClearCopyRange();
    if (m_sheetView && m_sheetView->isInCellEditMode())
    {
        // The in-place text moves into the bar.
        CellEditView* editor = m_sheetView->cellEditView();
        m_formulaBar->formulaView()->setText(editor->text());
        editor->removeAndApplyContent(false);
        m_formulaBar->setAllowFx(true);
        m_sheetView->hideDoneButton();
        m_lastEditor = nullptr;
    }
}

int rOza_TabulorViewController::formulaBarEditWillStart()
{
    if (m_sheetView)
        m_sheetView->tryStopCellEdit(true);
    return 1;
}

void rOza_TabulorViewController::onFormulaSelected(const std::u16string& signature)
{
    if (!m_formulaBar)
        return;
    m_formulaBar->addTextAtCursor(signature, true);
    if (HintView* h = m_formulaBar->hint())
        tellEdit("hint \"" + screen_editing::utf8(h->text()) + "\"");
}

bool rOza_TabulorViewController::applyFormulaBarChanges()
{
    if (!m_formulaBar || !m_formulaBar->getIsEditing())
        return true;
    m_formulaBar->applyAutocorrect();
    if (m_formulaBar->getIsChanged() && !setCellContent(m_formulaBar->getText()))
        return false;
    m_formulaBar->resignFirstResponder();
    becomeFirstResponder();
    return true;
}

void rOza_TabulorViewController::showDoneButton()
{
    if (m_doneItem)
        return;
    pf::NavigationItem& item = navigationItem();
    m_rightItemBeforeDone = item.rightBarButtonItem();
    m_doneItem = pf::make<pf::BarButtonItem>(
        pf::BarButtonItem::SystemItem::Done, shared_from_this(),
        [](pf::Object& target, pf::BarButtonItem&) {
            static_cast<rOza_TabulorViewController&>(target).doneButtonPressed();
        });
    item.setRightBarButtonItem(m_doneItem, true);
}

void rOza_TabulorViewController::hideDoneButton()
{
    // This screen has no toolbox or find panel that keeps the item.
    if (!m_doneItem)
        return;
    pf::NavigationItem& item = navigationItem();
    if (item.rightBarButtonItem() == m_doneItem)
        item.setRightBarButtonItem(m_rightItemBeforeDone, true);
    m_doneItem.reset();
    m_rightItemBeforeDone.reset();
}

void rOza_TabulorViewController::doneButtonPressed()
{
    if (m_sheetView && m_sheetView->isInCellEditMode())
    {
        // The in-cell editor stores its text; a refusal keeps it open.
        if (!m_sheetView->tryStopCellEdit(true))
            return;
    }
    else if (!applyFormulaBarChanges())
        return;
    hideDoneButton();
}

bool rOza_TabulorViewController::commitBeforeClose()
{
    if (!m_formulaBar || !m_formulaBar->getIsEditing() || !m_formulaBar->getIsChanged())
        return true;
    if (m_formulaBar->getText() == activeCellText())
        return true;
    return setCellContent(m_formulaBar->getText());
}

bool rOza_TabulorViewController::clipboardIdle() const
{
    return m_loaded && m_document && pendingWork() == 0;
}

void rOza_TabulorViewController::clipboardCopy()
{
    if (!clipboardIdle())
        return;
    m_controller->Model()->SetCopyRange(m_controller->Model()->GetSelectedRange());
    m_sheetView->selectionInvalidate();
    ORX::TB_App::TabulorController* c = m_controller.get();
    ORX::TB_App::TabulorSheetView* v = sheetView();
    performEdit([c, v] { ORX::TB_App::TBClipboardHandler::CopyToClipboard(*c, v); });
}

void rOza_TabulorViewController::clipboardCut()
{
    if (!clipboardIdle())
        return;
    ORX::TB_App::TabulorController* c = m_controller.get();
    ORX::TB_App::TabulorSheetView* v = sheetView();
    performEdit([c, v] { ORX::TB_App::TBClipboardHandler::CutToClipboard(*c, v); });
}

void rOza_TabulorViewController::clipboardPaste()
{
    if (!clipboardIdle())
        return;
    m_controller->Model()->ClearCopyRange();
    ORX::TB_App::TabulorController* c = m_controller.get();
    ORX::TB_App::TabulorSheetView* v = sheetView();
    performEdit([c, v] { ORX::TB_App::TBClipboardHandler::PasteFromClipboard(*c, v); });
}

void rOza_TabulorViewController::rowColumnCommand(uint32_t id)
{
    if (!m_loaded || !m_document || !m_sheetView || pendingWork() != 0)
        return;
    if (!m_sheetView->tryStopCellEdit(true))
        return;
    ORX::TB_App::EngineProxy* engine = m_controller->Engine();
    void (ORX::TB_App::EngineProxy::*op)() = nullptr;
    void (SheetView::*complete)() = nullptr;
    // The layers are built and painted now, from the sheet before the change.
    switch (id)
    {
    case 51:
        m_sheetView->InsertingRowsStart(1);
        op = &ORX::TB_App::EngineProxy::InsertRowsBefore;
        complete = &SheetView::InsertingRowsComplete;
        break;
    case 52:
        m_sheetView->InsertingRowsStart(0);
        op = &ORX::TB_App::EngineProxy::InsertRowsAfter;
        complete = &SheetView::InsertingRowsComplete;
        break;
    case 53:
        m_sheetView->InsertColumnsStart(1);
        op = &ORX::TB_App::EngineProxy::InsertColumnsBefore;
        complete = &SheetView::InsertColumnsComplete;
        break;
    case 54:
        m_sheetView->InsertColumnsStart(0);
        op = &ORX::TB_App::EngineProxy::InsertColumnsAfter;
        complete = &SheetView::InsertColumnsComplete;
        break;
    case 61:
        m_sheetView->DeleteRowsStart();
        op = &ORX::TB_App::EngineProxy::DeleteRows;
        complete = &SheetView::DeleteRowsComplete;
        break;
    case 62:
        m_sheetView->DeleteColumnsStart();
        op = &ORX::TB_App::EngineProxy::DeleteColumns;
        complete = &SheetView::DeleteColumnsComplete;
        break;
    default:
        return;
    }
    pf::Weak<SheetView> view = std::static_pointer_cast<SheetView>(m_sheetView);
    performEdit([engine, op, complete, view] {
        (engine->*op)();
        pf::RunLoop::main().perform([view, complete] {
            if (pf::Ref<SheetView> v = view.lock())
                ((*v).*complete)();
        });
    });
}
