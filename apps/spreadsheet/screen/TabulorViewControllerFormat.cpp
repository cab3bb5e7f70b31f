// The spreadsheet screen's formatting actions: bold and italic (the whole
// sheet as a background operation), the text and fill colour dialogs (the
// automatic colour removes the colour), the font panel sliding in from the
// bottom, the alignment panel and the number-format chooser. Each open panel is on the state
// stack, so that a restored screen opens it again.
#include "apps/spreadsheet/screen/TabulorViewController.h"

#include "apps/kit/dialogs/ColorPicker.h"
#include "apps/kit/dialogs/FontPickerView.h"
#include "apps/kit/toolbar/Toolbar.h"
#include "apps/shell/app/ShellScope.h"
#include "apps/spreadsheet/core/EngineProxy.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/format/NumberFormat.h"
#include "apps/spreadsheet/format/NumberFormatManager.h"
#include "apps/spreadsheet/panels/numformat/NumberFormatController.h"
#include "apps/spreadsheet/screen/TabulorScreenInternal.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "engines/spreadsheet/workbook/TCellFormat.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "platform/runtime/PfThread.h"
#include "platform/ui/PfWindow.h"

#include <algorithm>
#include <cmath>

using ORX::TB_Engine::TCellRange;
using namespace tabulor_screen;

namespace {

// Seconds the font panel takes to slide in or out; fontFormat and closeFormatPicker both use it,
// so the two movements stay alike.
constexpr double kSlide = 0.3;

// All 65,536 rows and 256 columns.
bool wholeSheet(const TCellRange& r)
{
    // The corners are inclusive, so a full column of rows 0 to 65,535 gives a difference of
    // 65,535. A selection of rows 0 to 65,534 gives 65,534, is not the whole sheet, and is
    // formatted directly instead of in the background.
    return r.bottomRight.row - r.topLeft.row == 65535 && r.bottomRight.col - r.topLeft.col == 255;
}

// A colour for the engine: red + green * 256 + blue * 65,536, each
// component times 255 truncated to a byte.
uint32_t engineColor(const pf::Color& c)
{
    // Negative components become 0 first, since converting a negative double to an unsigned
    // integer is undefined. Example: red 1.0, green 0.5, blue 0 gives the bytes 255, 127 (from
    // 127.5) and 0, and so 255 + 127 * 256 = 32,767. Alpha plays no part here, so callers test it
    // themselves.
    auto byte = [](double v) { return uint32_t(uint32_t(std::max(0.0, v) * 255) & 0xFF); };
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16;
}

} // namespace

// Takes an entry off the state stack only when it is the topmost one. With "fontFormat" on top, a
// call for "selectWorksheet" changes nothing. Callers must pass exactly the string they pushed,
// because the names are compared as text.
void tabulor_screen::popState(TabulorViewController& screen, const char* method)
{
    // The two vectors run in parallel: entry n of one belongs to entry n of the other. Code that
    // opens a panel pushes to both, and here both are popped together, so their lengths stay
    // equal.
    std::vector<std::string>& methods = screen.stateStackMethods();
    std::vector<std::string>& objects = screen.stateStackObjects();
    if (!methods.empty() && methods.back() == method)
    {
        methods.pop_back();
        objects.pop_back();
    }
}

// Runs an engine change of the selection on the main thread, the queue's
// operation (if any) finished or waiting first.
void TabulorViewController::withWorkLock(const std::function<void()>& fn)
{
    // Without a document there is no lock to take, and fn is not run.
    if (!m_document)
        return;
    // The lock is held by reference from here on, so the unlock reaches the same lock even if fn
    // were to change m_document. It is recursive, so fn may take it again on this thread.
    pf::RecursiveLock& lock = m_document->WorkLock();
    lock.lock();
    // Unlocks on each way out, including an exception thrown by fn. The worksheet handlers depend
    // on this: they catch CsException outside this method and go on, with the lock already
    // released.
    struct Unlock
    {
        pf::RecursiveLock& lock;
        ~Unlock() { lock.unlock(); }
    } unlock{lock};
    fn();
}

// -- Bold and italic ---------------------------------------------------------------------------

void TabulorViewController::formatBold()
{
    // While a background operation runs, a further press is dropped and not queued, so the toggle
    // cannot be applied twice by an impatient user.
    if (!m_loaded || m_bgOperationIsRunning)
        return;
    m_controller->Model()->ClearCopyRange();
    ORX::TB_App::EngineProxy* engine = m_controller->Engine();
    // Reads the bold state when it is called, not when it is created, so it has to run after the
    // toggle to report the new state.
    auto told = [engine] { tellEdit(std::string("format: bold ") + (engine->IsBold() ? "on" : "off")); };
    // Two routes to the same change. For the whole sheet, startOperation gets the toggle as its
    // work and a second function for the end, which closes the operation before the edit is
    // reported. A smaller selection is toggled at once under the work lock, and reported on
    // return.
    if (wholeSheet(m_controller->Model()->GetSelectedRange()))
        startOperation([engine] { engine->ToggleBold(); }, [this, told] {
            stopOperation();
            told();
        });
    else
    {
        withWorkLock([engine] { engine->ToggleBold(); });
        told();
    }
}

// Follows formatBold step by step with the italic calls: the same guards, the same choice between
// background and direct work, and the same report after the change. A change to the order in one
// belongs in the other too.
void TabulorViewController::formatItalic()
{
    if (!m_loaded || m_bgOperationIsRunning)
        return;
    m_controller->Model()->ClearCopyRange();
    ORX::TB_App::EngineProxy* engine = m_controller->Engine();
    auto told = [engine] { tellEdit(std::string("format: italic ") + (engine->IsItalic() ? "on" : "off")); };
    if (wholeSheet(m_controller->Model()->GetSelectedRange()))
        startOperation([engine] { engine->ToggleItalic(); }, [this, told] {
            stopOperation();
            told();
        });
    else
    {
        withWorkLock([engine] { engine->ToggleItalic(); });
        told();
    }
}

// -- Colours ------------------------------------------------------------------------------------

void TabulorViewController::showColorPicker(bool fill)
{
    // m_colorPicker is a weak reference, so it locks only while a dialog still exists, and a
    // second press then does nothing. The superview is required because the dialog is added there
    // and not to this screen's own view.
    if (!m_loaded || m_colorPicker.lock() || !view().superview())
        return;
    std::vector<pf::Color> palette;
    m_controller->Model()->BuildSmallColorArray(palette);
    ORX::TB_App::EngineProxy* engine = m_controller->Engine();
    // Looks up the active cell's colour in the palette just built, so the index is meaningful for
    // this palette only; both go to the dialog together.
    const int current = fill ? engine->GetActiveCellColorIndexInTable(palette)
                             : engine->GetActiveCellFontColorIndexInTable(palette);
    pf::Ref<ColorPicker> picker = ColorPicker::create(pf::Screen::main().bounds(), pf::Size{270, 310}, palette,
                                                      current, TabulorLocalizedString(u"Auto color"));
    pf::Ref<pf::Object> self = shared_from_this();
    // The screen arrives as the target argument, so the lambda captures just the fill flag and no
    // reference to the screen. The cast holds because the target passed is this very object.
    picker->setPickAction(self, [fill](pf::Object& t, const pf::Color& color) {
        auto& screen = static_cast<TabulorViewController&>(t);
        if (fill)
            screen.setBackgroundColorToModel(color);
        else
            screen.setFontColorToModel(color);
        // The same condition picks the name here, in the cancel action and in the push below. The
        // strings must stay identical, or popState would leave the entry behind.
        popState(screen, fill ? "backgroundColorPick" : "fontColorPick");
    });
    // Cancelling changes nothing in the workbook; it only takes the dialog's entry off the state
    // stack.
    picker->setCancelAction(pf::Action(self, [fill](pf::Object& t, pf::Object*) {
        popState(static_cast<TabulorViewController&>(t), fill ? "backgroundColorPick" : "fontColorPick");
    }));
    view().superview()->addSubview(picker);
    // Stored weakly: the view tree keeps the dialog alive, and this reference empties by itself
    // once the dialog is gone. No code here has to reset it.
    m_colorPicker = picker;
    // The entry is the name of the action that opens this dialog, fontColorPick or
    // backgroundColorPick, and not showColorPicker, which needs an argument.
    stateStackMethods().push_back(fill ? "backgroundColorPick" : "fontColorPick");
    // There is no object to name, but an empty string is pushed all the same, to keep the two
    // stacks equally long for popState.
    stateStackObjects().push_back(std::string());
}

void TabulorViewController::fontColorPick()
{
    showColorPicker(false);
}

void TabulorViewController::backgroundColorPick()
{
    showColorPicker(true);
}

// Applies a colour picked for the text: the engine is changed under the work lock, then the edit
// is reported, then the grid is marked for redrawing. The redraw comes last so that it shows the
// new colour.
void TabulorViewController::setFontColorToModel(const pf::Color& color)
{
    m_controller->Model()->ClearCopyRange();
    ORX::TB_App::EngineProxy* engine = m_controller->Engine();
    // The dialog's automatic colour (alpha 0) removes the colour.
    if (color.a == 0)
        withWorkLock([engine] { engine->ClearFontColor(); });
    else
        withWorkLock([engine, color] { engine->SetFontColor(engineColor(color)); });
    // The report carries the engine's number, not the components: pure red is 255 and pure blue is
    // 255 * 65,536 = 16,711,680.
    tellEdit(color.a == 0 ? std::string("format: text colour automatic")
                          : "format: text colour " + std::to_string(engineColor(color)));
    if (m_sheetView)
        m_sheetView->invalidate();
}

// The fill counterpart of setFontColorToModel. Alpha 0 has to be caught before engineColor, which
// ignores alpha: a transparent black would otherwise come out as 0 and be set as a black fill.
void TabulorViewController::setBackgroundColorToModel(const pf::Color& color)
{
    m_controller->Model()->ClearCopyRange();
    ORX::TB_App::EngineProxy* engine = m_controller->Engine();
    if (color.a == 0)
        withWorkLock([engine] { engine->ClearCellColor(); });
    else
        withWorkLock([engine, color] { engine->SetCellColor(engineColor(color)); });
    tellEdit(color.a == 0 ? std::string("format: fill colour automatic")
                          : "format: fill colour " + std::to_string(engineColor(color)));
    if (m_sheetView)
        m_sheetView->invalidate();
}

// -- The font panel -----------------------------------------------------------------------------

void TabulorViewController::fontFormat()
{
    // Here m_fontView holds the panel strongly and also serves as the sign that it is open;
    // closeFormatPicker empties it.
    if (!m_loaded || m_fontView)
        return;
    ORX::TB_App::EngineProxy* engine = m_controller->Engine();
    // The name is kept in a local variable because fromCs takes its address. The height is held at
    // 0 or more before the cast, as -1 would turn into 4,294,967,295.
    const CsString name = engine->GetFontName();
    pf::Ref<FontPickerView> panel = FontPickerView::create(pg::Rect{0, 0, 0, 0}, fromCs(&name),
                                                           uint32_t(std::max(0, engine->GetFontHeight())));
    panel->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    // The panel's own height, across the screen's width.
    const pg::Rect b = view().bounds();
    const pf::Size size{b.w, panel->sizeThatFits(pf::Size{0, 0}).h};
    // The panel starts with its top edge on the view's bottom edge, just out of sight. In a view
    // 480 high with a panel of 260 it moves from y = 480 to y = 220.
    panel->setFrame(pg::Rect{0, b.h, size.w, size.h});
    view().addSubview(panel);
    m_fontView = panel;
    showDoneButton();
    // The formula bar is locked while the panel is open, so that no cell text is edited beneath
    // it.
    if (m_formulaBar)
        m_formulaBar->setAllowEdit(false);
    // Both animation functions hold weak references, so a slide still under way keeps neither the
    // screen nor the panel alive, and each function checks that its object is still there.
    pf::Weak<TabulorViewController> weak = std::static_pointer_cast<TabulorViewController>(shared_from_this());
    pf::Weak<FontPickerView> weakPanel = panel;
    pf::View::animate(
        kSlide,
        [weakPanel, b, size] {
            if (pf::Ref<FontPickerView> p = weakPanel.lock())
                p->setFrame(pg::Rect{0, b.h - size.h, size.w, size.h});
        },
        [weak](bool) {
            // The grid is made smaller only after the slide has ended, so it is laid out once and
            // not during the movement.
            if (pf::Ref<TabulorViewController> self = weak.lock())
                self->fontFormatAnimationDidStop();
        });
    stateStackMethods().push_back("fontFormat");
    stateStackObjects().push_back("fontView");
}

// How much of the grid the panel covers (the toolbar is under it anyway).
double TabulorViewController::panelOverGrid(double panelHeight) const
{
    // With a panel of 260 and a toolbar of 44 the grid loses 216; a panel lower than the toolbar
    // costs it nothing. Opening subtracts this amount from the grid and closing adds it back, so
    // both must be worked out from the same panel and toolbar heights.
    return std::max(0.0, panelHeight - (m_toolbar ? m_toolbar->frame().h : 0.0));
}

void TabulorViewController::fontFormatAnimationDidStop()
{
    if (!m_fontView || !m_sheetView)
        return;
    const pg::Rect f = m_sheetView->frame();
    // Only the height changes; the grid's top edge stays put. A grid of 300 that loses 216 keeps
    // 84, and the result is held at 0 for a very small view.
    m_sheetView->setFrame(pg::Rect{f.x, f.y, f.w, std::max(0.0, f.h - panelOverGrid(m_fontView->frame().h))});
    m_sheetView->layoutIfNeeded();
    m_sheetView->refreshContent();
    // Comes after the layout and refresh, because the scroll has to be worked out for the reduced
    // height; otherwise the active cell could stay behind the panel.
    m_sheetView->scrollToActiveCell();
}

// Shows the engine's current font in the open panel, with the same conversions as when the panel
// was created. Does nothing while the panel is closed, so callers need not check.
void TabulorViewController::updateFontPicker()
{
    if (!m_fontView)
        return;
    const CsString name = m_controller->Engine()->GetFontName();
    m_fontView->updateWithFontNameAndFontSize(fromCs(&name), uint32_t(std::max(0, m_controller->Engine()->GetFontHeight())));
}

void TabulorViewController::onFontFormatDone()
{
    if (!m_fontView)
        return;
    // Name and size are read before closeFormatPicker, which empties m_fontView.
    const std::u16string name = m_fontView->FontName();
    const int size = int(m_fontView->FontSize());
    ORX::TB_App::EngineProxy* engine = m_controller->Engine();
    // An empty name or size (several picked) leaves that part as it is.
    CsString csName = toCs(name);
    // Capturing locals by reference is sound because withWorkLock runs the function before it
    // returns. An empty name is passed as a null pointer rather than as an empty string, which is
    // how the engine is told to leave the name alone.
    withWorkLock([engine, &csName, &name, size] { engine->SetFont(name.empty() ? nullptr : &csName, size); });
    tellEdit("format: font \"" + utf8(name) + "\" " + std::to_string(size));
    closeFormatPicker();
}

void TabulorViewController::closeFormatPicker()
{
    // Moving the reference out marks the panel as closed at once, although it is still sliding. A
    // second call returns below, and fontFormat may already open a new panel. The old one lives on
    // in the view tree until the animation ends.
    pf::Ref<FontPickerView> panel = std::move(m_fontView);
    if (!panel)
        return;
    if (m_sheetView)
    {
        const pg::Rect f = m_sheetView->frame();
        // Gives the grid back the height that fontFormatAnimationDidStop took away.
        m_sheetView->setFrame(pg::Rect{f.x, f.y, f.w, f.h + panelOverGrid(panel->frame().h)});
        m_sheetView->layoutIfNeeded();
        m_sheetView->refreshContent();
    }
    const pg::Rect b = view().bounds();
    const pg::Rect f = panel->frame();
    // The panel leaves the view tree when it has slid out (held weakly: the
    // animation is the panel's own).
    pf::Weak<FontPickerView> weakPanel = panel;
    pf::View::animate(
        kSlide,
        [weakPanel, b, f] {
            if (pf::Ref<FontPickerView> p = weakPanel.lock())
                p->setFrame(pg::Rect{f.x, b.h, f.w, f.h});
        },
        [weakPanel](bool) {
            if (pf::Ref<FontPickerView> p = weakPanel.lock())
                p->removeFromSuperview();
        });
    popState(*this, "fontFormat");
    // The finder uses the Done button as well, so the button stays as long as the finder is open.
    if (!finderView())
        hideDoneButton();
    updateFormulaBar();
}

// -- Number format -------------------------------------------------------------------------------

void TabulorViewController::numberFormatPressed()
{
    // m_numFormatController doubles as the sign that the chooser is open. Both ways out,
    // setNumberFormat and numberFormatDidCancel, reset it, or the chooser could not be opened
    // again.
    if (!m_loaded || m_numFormatController)
        return;
    m_controller->Model()->ClearCopyRange();
    CsString code;
    m_controller->Model()->GetActiveCellNumberFormatString(code);
    // The chooser starts from the active cell's format string. If no format can be made from it,
    // the method ends before anything is shown or put on the state stack, so there is nothing to
    // undo.
    std::shared_ptr<NumberFormat> format = NumberFormatManager::CreateWithFormatString(fromCs(&code));
    if (!format)
        return;
    m_numFormatController = pf::make<NumberFormatController>(format);
    m_numFormatController->setTarget(shared_from_this());
    // The result of setNumberFormat goes back to the chooser; the cancel action below passes its
    // result on in the same way.
    m_numFormatController->setSelectAction([](pf::Object& t, const std::shared_ptr<NumberFormat>& chosen) {
        return static_cast<TabulorViewController&>(t).setNumberFormat(chosen);
    });
    m_numFormatController->setCancelAction(
        [](pf::Object& t) { return static_cast<TabulorViewController&>(t).numberFormatDidCancel(); });
    presentModalViewController(m_numFormatController, true);
    stateStackMethods().push_back("numberFormatPressed");
    stateStackObjects().push_back("numFormatController");
}

bool TabulorViewController::setNumberFormat(const std::shared_ptr<NumberFormat>& format)
{
    if (m_sheetView)
        m_sheetView->refreshContent();
    m_numFormatController.reset();
    popState(*this, "numberFormatPressed");
    // A null format closes the chooser without changing or reporting anything; the closing steps
    // around this block run in either case.
    if (format)
    {
        // The composed string is used twice: converted for the engine and, as UTF-8, in the
        // report.
        const std::u16string composed = format->ComposeFormatString();
        const CsString code = toCs(composed);
        ORX::TB_App::EngineProxy* engine = m_controller->Engine();
        withWorkLock([engine, &code] { engine->SetNumberFormat(code); });
        tellEdit("format: number \"" + utf8(composed) + "\"");
    }
    updateFormulaBar();
    if (m_sheetView)
        m_sheetView->invalidate();
    becomeFirstResponder();
    return true;
}

// Takes the same closing steps as setNumberFormat, but leaves the engine untouched and reports no
// edit.
bool TabulorViewController::numberFormatDidCancel()
{
    if (m_sheetView)
        m_sheetView->refreshContent();
    m_numFormatController.reset();
    popState(*this, "numberFormatPressed");
    updateFormulaBar();
    becomeFirstResponder();
    return true;
}

// -- The alignment panel -------------------------------------------------------------------------

namespace tabulor_alignment {

// Panel horizontal 0 left, 1 centre, 2 right, 3 general; the engine's 1, 2,
// 3, 0 (anything else reads as left on the panel, goes as general to the
// engine).
int panelHorizontal(int engine)
{
    // The order differs between the two sides, so the values cannot simply be cast. An alignment
    // the panel cannot show appears as left, and applying the panel then writes left to the cells.
    switch (engine)
    {
    case ORX::TB_Engine::TCellFormat::EHorLeft: return 0;
    case ORX::TB_Engine::TCellFormat::EHorCentre: return 1;
    case ORX::TB_Engine::TCellFormat::EHorRight: return 2;
    case ORX::TB_Engine::TCellFormat::EHorGeneral: return 3;
    default: return 0;
    }
}

// Reverses panelHorizontal for 0 to 3: panel 2 becomes the engine's right alignment, which reads
// back as 2. Numbers outside that range join 3 and become general.
int engineHorizontal(int panel)
{
    switch (panel)
    {
    case 0: return ORX::TB_Engine::TCellFormat::EHorLeft;
    case 1: return ORX::TB_Engine::TCellFormat::EHorCentre;
    case 2: return ORX::TB_Engine::TCellFormat::EHorRight;
    default: return ORX::TB_Engine::TCellFormat::EHorGeneral;
    }
}

// Panel vertical 0 top, 1 centre, 2 bottom; the engine's 2, 1, 0.
int panelVertical(int engine)
{
    // Bottom is also the fallback: a value that is neither top nor centre is shown as 2.
    return engine == ORX::TB_Engine::TCellFormat::EVerTop ? 0 : engine == ORX::TB_Engine::TCellFormat::EVerCentre ? 1 : 2;
}

// Reverses panelVertical; a number other than 0 or 1 becomes bottom, matching the fallback there.
int engineVertical(int panel)
{
    return panel == 0 ? ORX::TB_Engine::TCellFormat::EVerTop
                      : panel == 1 ? ORX::TB_Engine::TCellFormat::EVerCentre : ORX::TB_Engine::TCellFormat::EVerBottom;
}

} // namespace tabulor_alignment

void TabulorViewController::showAlignmentComponent()
{
    if (!m_loaded || m_alignmentComponent.lock())
        return;
    const pg::Rect b = view().bounds();
    // The panel fills the lower half of the view less 70 points. In a view 480 high it starts at
    // 310 and is 170 high, ending on the bottom edge. In a view lower than 140 the height is held
    // at 0.
    pf::Ref<AlignmentComponent> panel =
        AlignmentComponent::create(pg::Rect{0, b.h / 2 + 70, b.w, std::max(0.0, b.h / 2 - 70)});
    // Has to be set before updateAlignmentComponent, which finds the panel through this weak
    // reference. The delegate follows only after that call, so filling in the cell's values cannot
    // call back into this screen.
    m_alignmentComponent = panel;
    updateAlignmentComponent();
    panel->setDelegate(this);
    view().addSubview(panel);
    panel->show();
    showDoneButton();
    stateStackMethods().push_back("showAlignmentComponent");
    stateStackObjects().push_back("alignmentComponent");
}

// Takes the covered height from the grid once the panel is up, in the same order as for the font
// panel: frame, layout, refresh, then the scroll to the active cell. onAlignmentDone gives the
// height back.
void TabulorViewController::alignmentComponentWasShown()
{
    pf::Ref<AlignmentComponent> panel = m_alignmentComponent.lock();
    if (!panel || !m_sheetView)
        return;
    const pg::Rect f = m_sheetView->frame();
    m_sheetView->setFrame(pg::Rect{f.x, f.y, f.w, std::max(0.0, f.h - panelOverGrid(panel->frame().h))});
    m_sheetView->layoutIfNeeded();
    m_sheetView->refreshContent();
    m_sheetView->scrollToActiveCell();
    if (m_formulaBar)
        m_formulaBar->setAllowEdit(false);
}

void TabulorViewController::updateAlignmentComponent()
{
    pf::Ref<AlignmentComponent> panel = m_alignmentComponent.lock();
    if (!panel)
        return;
    const ORX::TB_Engine::TCellFormat format = m_controller->Engine()->GetActiveCellFormat();
    const int h = tabulor_alignment::panelHorizontal(format.horAlign);
    // What general alignment looks like depends on the cell's content, so it is asked for only
    // when the panel will show general (3), and it is handed over before the alignment itself.
    if (h == 3)
        panel->setGeneralType(alignmentComponentRequestGeneralType());
    panel->setHorizontalAlignmentVerticalAlignment(h, tabulor_alignment::panelVertical(format.verAlign));
    panel->setWrapping(format.wrapText);
}

void TabulorViewController::applyAlignment()
{
    pf::Ref<AlignmentComponent> panel = m_alignmentComponent.lock();
    if (!panel)
        return;
    const auto h = ORX::TB_Engine::TCellFormat::THorAlign(tabulor_alignment::engineHorizontal(panel->horizontalAlignment()));
    const auto v = ORX::TB_Engine::TCellFormat::TVerAlign(tabulor_alignment::engineVertical(panel->verticalAlignment()));
    const bool wrap = panel->wrapping();
    ORX::TB_App::EngineProxy* engine = m_controller->Engine();
    // Both alignments and the wrap setting are written in one call, so changing one of them also
    // gives the whole selection the panel's other two values.
    withWorkLock([engine, h, v, wrap] { engine->SetAlignment(h, v, wrap); });
    // Reports the panel's numbers, not the engine's: right, centred vertically and wrapped gives
    // "format: align 2 1 wrap".
    tellEdit("format: align " + std::to_string(panel->horizontalAlignment()) + " " +
             std::to_string(panel->verticalAlignment()) + (wrap ? " wrap" : " nowrap"));
    if (m_sheetView)
        m_sheetView->invalidate();
}

// Tells how general alignment falls out for the active cell: 1 for numbers, 2 for booleans and
// errors, 0 for other content, for an empty cell and when there is no sheet.
int TabulorViewController::alignmentComponentRequestGeneralType()
{
    using ORX::TB_Engine::TCellData;
    ORX::TB_App::TabulorModel* model = m_controller->Model();
    ORX::TB_Engine::ISpreadSheet* sheet = model ? model->ActiveSheet() : nullptr;
    if (!sheet)
        return 0;
    const ORX::TB_Engine::TCellRefEx a = m_controller->ActiveCell();
    ORX::TB_Engine::TCell cell(ORX::TB_Engine::TCellRef(a.row, a.col));
    // The cell carries its own position, and GetCellCopy fills in the rest. A position without a
    // stored cell and a cell without a value both count as empty.
    if (!sheet->GetCellCopy(cell) || cell.value.IsEmpty())
        return 0;
    switch (cell.value.type)
    {
    case TCellData::EBoolean:
    case TCellData::EError: return 2;
    case TCellData::ENumber:
    {
        // A number shown by a text section of its format sits on the left.
        const ORX::TB_Engine::TCellFormat format = m_controller->Engine()->GetActiveCellFormat();
        const ORX::TB_Engine::TFormatTable& formats = m_document->GetWorkbook()->FormatTable();
        // The index is checked against the table before the lookup, and each further step may
        // yield nothing. Wherever the chain breaks off, the number is treated as an ordinary one
        // and gives 1.
        if (format.contentFormatIndex >= 0 && format.contentFormatIndex < formats.Count())
            if (const ORX::TB_Engine::ExcelContentFormat* f = formats.GetL(format.contentFormatIndex))
                if (const ORX::TB_Engine::ExcelContentFormatClause* clause =
                        f->GetRelevantNumericClause(cell.value.GetNumber()))
                    if (clause->clauseType == ORX::TB_Engine::ExcelContentFormatClause::EText)
                        return 0;
        return 1;
    }
    default: return 0;
    }
}

void TabulorViewController::onAlignmentDone()
{
    pf::Ref<AlignmentComponent> panel = m_alignmentComponent.lock();
    if (!panel)
        return;
    if (m_sheetView)
    {
        const pg::Rect f = m_sheetView->frame();
        m_sheetView->setFrame(pg::Rect{f.x, f.y, f.w, f.h + panelOverGrid(panel->frame().h)});
        m_sheetView->layoutIfNeeded();
        m_sheetView->refreshContent();
    }
    // Only starts the hiding. m_alignmentComponent and the state entry stay until
    // alignmentComponentWasHidden, so the panel cannot be opened a second time while it still
    // exists and is on its way out.
    panel->hide();
    if (!finderView())
        hideDoneButton();
}

void TabulorViewController::alignmentComponentWasHidden()
{
    m_alignmentComponent.reset();
    updateFormulaBar();
    popState(*this, "showAlignmentComponent");
}

// -- The worksheet dialog ------------------------------------------------------------------------

void TabulorViewController::selectWorksheet()
{
    if (!m_loaded || m_worksheetSelect)
        return;
    if (m_sheetView)
        m_sheetView->hideClipboardUI(true);
    ORX::TB_App::TabulorModel& model = *m_controller->Model();
    std::vector<CsString> names;
    model.BuildWorksheetsNameArray(names);
    // The active sheet keeps its scroll position.
    if (m_sheetView)
        model.SetTopLeftCell(m_sheetView->GetTopLeftCell());
    resignFirstResponder();
    // The dialog reaches from the top of the view to the toolbar's lower edge: a toolbar at y =
    // 436 with a height of 44 gives 480. Without a toolbar the view's own bounds give its full
    // height.
    const pg::Rect t = m_toolbar ? m_toolbar->frame() : view().bounds();
    m_worksheetSelect = pf::make<WorksheetSelectDlg>(pg::Rect{0, 0, t.w, t.y + t.h}, names, unsigned(model.ActiveIndex()));
    m_worksheetSelect->setDelegate(this);
    presentModalViewController(m_worksheetSelect, true);
    stateStackMethods().push_back("selectWorksheet");
    stateStackObjects().push_back("worksheetSelect");
}

bool TabulorViewController::worksheetSelectShouldAddSheetWithName(const std::u16string& name)
{
    ORX::TB_App::TabulorModel& model = *m_controller->Model();
    const int before = model.NumSheets();
    // A name the workbook refuses adds nothing.
    try
    {
        withWorkLock([&model, &name] { model.AddSheet(toCs(name)); });
    }
    catch (const CsException&)
    {
        return false;
    }
    // An exception is not the only form of refusal, so the count is compared as well. The document
    // is marked as changed only when there is exactly one sheet more.
    if (model.NumSheets() != before + 1)
        return false;
    m_controller->SetDirty(true);
    tellEdit("sheets: added \"" + utf8(name) + "\"");
    return true;
}

bool TabulorViewController::worksheetSelectShouldRenameSheetWithIndexNewName(unsigned index, const std::u16string& name)
{
    ORX::TB_App::TabulorModel& model = *m_controller->Model();
    if (int(index) >= model.NumSheets())
        return false;
    try
    {
        withWorkLock([&model, index, &name] { model.RenameSheet(index, toCs(name)); });
    }
    catch (const CsException&)
    {
        return false;
    }
    std::vector<CsString> names;
    model.BuildWorksheetsNameArray(names);
    // The names are read back from the workbook, and the rename counts as done only if the sheet
    // now carries exactly the requested name. Otherwise the dialog gets false, and nothing is
    // marked or reported.
    if (index >= names.size() || fromCs(&names[index]) != name)
        return false;
    m_controller->SetDirty(true);
    tellEdit("sheets: renamed " + std::to_string(index) + " \"" + utf8(name) + "\"");
    return true;
}

bool TabulorViewController::worksheetSelectShouldRemoveSheetWithIndex(unsigned index)
{
    ORX::TB_App::TabulorModel& model = *m_controller->Model();
    const int before = model.NumSheets();
    // A workbook keeps at least one sheet, so the last one is refused. With two sheets, indexes 0
    // and 1 are accepted and 2 is not.
    if (before < 2 || int(index) >= before)
        return false;
    withWorkLock([&model, index] { model.RemoveSheet(index); });
    if (model.NumSheets() != before - 1)
        return false;
    m_controller->SetDirty(true);
    tellEdit("sheets: removed " + std::to_string(index));
    return true;
}

bool TabulorViewController::worksheetSelectShouldMoveSheetWithIndexToIndex(unsigned from, unsigned to)
{
    ORX::TB_App::TabulorModel& model = *m_controller->Model();
    // Both numbers must be positions of existing sheets, from 0 to the count less one; the target
    // is not a gap after the last sheet.
    if (int(from) >= model.NumSheets() || int(to) >= model.NumSheets())
        return false;
    withWorkLock([&model, from, to] { model.MoveSheet(from, to); });
    m_controller->SetDirty(true);
    tellEdit("sheets: moved " + std::to_string(from) + " to " + std::to_string(to));
    return true;
}

void TabulorViewController::worksheetSelectDidRemoveSheet()
{
    // The dialog's own number for the active sheet is taken over, because after a removal or a
    // move the model's earlier index may stand for another sheet.
    if (m_worksheetSelect)
        m_controller->Model()->SetActiveSheet(int(m_worksheetSelect->activeSheetNumber()));
}

void TabulorViewController::worksheetSelectDidMoveSheet()
{
    worksheetSelectDidRemoveSheet();
}

void TabulorViewController::worksheetSelectDone(unsigned index)
{
    ORX::TB_App::TabulorModel& model = *m_controller->Model();
    // Read before the switch, since it decides whether and in which direction the change is
    // reported. Going from sheet 1 to sheet 3 is "up", from 3 to 1 "down".
    const int active = model.ActiveIndex();
    // An index beyond the last sheet skips the switch, but the dialog is still closed and its
    // state entry removed below.
    if (int(index) < model.NumSheets())
    {
        if (int(index) != active)
            // Drawn as a cross-fade of 0.8 s (the page curl: up towards a
            // later sheet).
            tellEdit(std::string("sheets: curl ") + (int(index) > active ? "up" : "down"));
        withWorkLock([&model, index] { model.SetActiveSheet(int(index)); });
        if (m_sheetView)
        {
            if (int(index) != active)
            {
                // The animation holds the grid strongly, so it can finish the fade even if the
                // screen lets go of the grid meanwhile.
                pf::Ref<SheetView> grid = m_sheetView;
                grid->setAlpha(0);
                pf::View::animate(0.8, [grid] { grid->setAlpha(1); });
            }
            m_sheetView->ReloadDocument();
            // The sheet is shown from its stored top-left cell: the cell's
            // corner at the grid's corner (a first sheet's A1 at 0,0), the
            // offset rounded up to whole points so that the same cell is
            // the top-left one when the sheet is left again.
            const ORX::TB_Engine::TCellRef top = model.GetTopLeftCell();
            const pg::Rect r = m_sheetView->GetCellRect(top, pg::Rect{});
            const double z = m_sheetView->zoomRate();
            // The cell rectangle is in unzoomed units: x = 64 at a zoom of 1.3 gives 83.2 and so
            // 84. The small subtraction absorbs rounding noise, so that a product a hair above 80
            // gives 80 and not 81.
            m_sheetView->setContentOffset(pg::Point{std::ceil(r.x * z - 1e-6), std::ceil(r.y * z - 1e-6)});
            m_sheetView->refreshContent();
        }
    }
    tellEdit("sheets: active " + std::to_string(model.ActiveIndex()) + " of " + std::to_string(model.NumSheets()));
    m_worksheetSelect.reset();
    becomeFirstResponder();
    popState(*this, "selectWorksheet");
    updateFormulaBar();
}

void TabulorViewController::showBuildVersion()
{
    const std::u16string name = ShellScope::infoValue(u"CFBundleExecutable");
    const std::u16string version = ShellScope::versionString();
    showAlert(TabulorLocalizedString(u"Version Information"), name + u" " + version, TabulorLocalizedString(u"OK"));
}
