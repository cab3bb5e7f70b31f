/*
 * Answers the toolbox pages' reads from the engine and model behind the screen's controller, and
 * turns their edits into engine calls, with static map functions translating styles, colours and
 * alignments between the two sides. Font, alignment and border edits pass through runChange, whose
 * done callback reports the edit and redraws the grid. Bold, italic, colours and the number format
 * dialog are handed to the screen instead. The transition callbacks fit or scroll the grid to the
 * toolbar's edge, and the full-size pair shares a saved title and button style, so a show must
 * come before its hide.
 */
#include "apps/spreadsheet/screen/rOza_TabulorToolboxModel.h"

#include "apps/spreadsheet/core/CellBorderState.h"
#include "apps/spreadsheet/core/EngineProxy.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/format/NumberFormat.h"
#include "apps/spreadsheet/format/NumberFormatManager.h"
#include "apps/spreadsheet/gui/sheet/rOza_SheetView.h"
#include "apps/spreadsheet/screen/TabulorScreenInternal.h"
#include "apps/spreadsheet/screen/rOza_TabulorViewController.h"
#include "engines/spreadsheet/workbook/TCellFormat.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "foundation/base/CsString.h"
#include "platform/controllers/PfNavigationController.h"
#include "platform/controls/PfBars.h"
#include "platform/ui/PfApplication.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using ORX::TB_Engine::TCellFormat;
using namespace tabulor_screen;

namespace {

// The positions of the border page and the border state's entries.
const CellBorderState::Entry kEntryOfPosition[5] = {CellBorderState::kLeft, CellBorderState::kRight,
                                                    CellBorderState::kTop, CellBorderState::kBottom,
                                                    CellBorderState::kInner};

// The bar's tint outside full-size mode: toolboxHideFullSizeItem sets it after
// toolboxShowFullSizeItem has turned the bar black.
const pf::Color kGreenTint{0.463f, 0.682f, 0.239f, 1};

} // namespace

// -- Maps -----------------------------------------------------------------------------------------

int rOza_TabulorToolboxModel::convertStyle(int engineStyle)
{
    return engineStyle >= 0 && engineStyle <= 13 ? engineStyle : -1;
}

int rOza_TabulorToolboxModel::convertStyleToTBorderStyles(int pageStyle)
{
    // A page style of -1, which convertStyle gives for an unknown engine style, comes back here as
    // 0, so it is written as no line.
    return pageStyle >= 1 && pageStyle <= 13 ? pageStyle : 0;
}

pf::Color rOza_TabulorToolboxModel::colorFromEngine(uint32_t rgb)
{
    // For 0x336699 the low byte 0x99 gives red 0.6, 0x66 gives green 0.4 and 0x33 gives blue 0.2.
    // Bits above the 24th are ignored and alpha is always 1.
    return pf::Color{float((rgb & 0xFF) / 255.0), float(((rgb >> 8) & 0xFF) / 255.0),
                     float(((rgb >> 16) & 0xFF) / 255.0), 1};
}

uint32_t rOza_TabulorToolboxModel::engineFromColor(const pf::Color& c)
{
    // Our colours always carry red, green and blue (a grey has them equal),
    // so a grey packs into all three channels; alpha is not kept.
    auto byte = [](double v) { return uint32_t(std::isfinite(v) && v > 0 ? uint32_t(v * 255) & 0xFF : 0); };
    // Red lands in the low byte, matching colorFromEngine. Each channel is truncated, not rounded,
    // so 0.5 becomes 127; negative, infinite and NaN channels become 0.
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16;
}

BorderMap rOza_TabulorToolboxModel::bordersFromState(const CellBorderState& state)
{
    BorderMap out;
    // Each of the five positions gets an entry, even one without a line, so the page can look up
    // any position from 0 to 4.
    for (int position = 0; position < 5; ++position)
    {
        // Page positions and engine entries are numbered separately; kEntryOfPosition is the one
        // link between them and must be used in both directions.
        const CellBorder& b = state.borders[kEntryOfPosition[position]];
        out[position] = pf::make<BorderProperty>(convertStyle(int(b.style)), colorFromEngine(b.colour));
    }
    return out;
}

void rOza_TabulorToolboxModel::stateFromBorders(const BorderMap& borders, CellBorderState& state)
{
    for (const auto& [position, property] : borders)
    {
        // A null property counts as "not given": its entry keeps the changed flag and border that
        // the caller passed in.
        if (position < 0 || position > 4 || !property)
            continue;
        const CellBorderState::Entry e = kEntryOfPosition[position];
        // The flag separates an entry the page set from one it left alone; setBorders reads it
        // again when it lists the edited positions.
        state.changed[e] = true;
        state.borders[e].SetStyle(TCellFormat::TBorderStyles(convertStyleToTBorderStyles(property->style())));
        // A property without a colour is stored as 0, which colorFromEngine reads back as opaque
        // black.
        state.borders[e].colour = property->color() ? engineFromColor(*property->color()) : 0;
    }
}

int rOza_TabulorToolboxModel::pageHorizontal(int engine, int generalType)
{
    // Only a general alignment looks at generalType: with type 1 a general cell shows as 2
    // (right), while a left-aligned cell stays 0 whatever the type.
    switch (engine)
    {
    case TCellFormat::EHorRight: return 2;
    case TCellFormat::EHorCentre: return 1;
    case TCellFormat::EHorGeneral: return generalType == 1 ? 2 : generalType == 2 ? 1 : 0;
    default: return 0;
    }
}

int rOza_TabulorToolboxModel::pageVertical(int engine)
{
    // Any engine value other than top and centre reads as bottom.
    return engine == TCellFormat::EVerTop ? 0 : engine == TCellFormat::EVerCentre ? 1 : 2;
}

int rOza_TabulorToolboxModel::engineHorizontal(int page)
{
    // The page has no value for general. A general cell shown as right (2) is therefore written
    // back as an explicit right alignment; only a number outside 0-2 maps to general.
    return page == 0 ? TCellFormat::EHorLeft : page == 1 ? TCellFormat::EHorCentre : page == 2 ? TCellFormat::EHorRight
                                                                                         : TCellFormat::EHorGeneral;
}

int rOza_TabulorToolboxModel::engineVertical(int page)
{
    // Bottom takes page value 2 and also any number out of range.
    return page == 0 ? TCellFormat::EVerTop : page == 1 ? TCellFormat::EVerCentre : TCellFormat::EVerBottom;
}

bool rOza_TabulorToolboxModel::responds(const char* s) const
{
    // The optional callbacks that this class answers. Names are compared whole, so the trailing
    // colon of those taking an argument is part of the match. The two selection names are listed
    // because the question is answered here, even where the answer is false.
    static const char* const answered[] = {
        "toolboxShowFullSizeItemDidFinish", "toolboxHideFullSizeItemWillStart", "toolboxControlWillChange:",
        "toolboxControlDidChange",          "fillableSelectionAvailable",       "textableSelectionAvailable",
        "switchToToolboxPhase1WillStart:",  "switchToToolboxPhase2Animation",   "switchToToolboxPhase2Finished",
        "switchToToolbarPhase1WillStart:",  "switchToToolbarPhase2Animation",   "switchToToolbarPhase2Finished"};
    for (const char* a : answered)
        if (std::strcmp(a, s) == 0)
            return true;
    return false;
}

// -- The selection ----------------------------------------------------------------------------------

bool rOza_TabulorToolboxModel::selectionIsWholeSheet() const
{
    const ORX::TB_Engine::TCellRange r = m_screen.controller()->Model()->GetSelectedRange();
    // Both corners are inclusive, so 65,536 rows differ by 65,535 and 256 columns by 255. A
    // selection one column short does not count as the whole sheet.
    return r.bottomRight.row == r.topLeft.row + 65535 && r.bottomRight.col == r.topLeft.col + 255;
}

void rOza_TabulorToolboxModel::runChange(const std::function<void()>& change, const std::function<void()>& done,
                                        bool wholeSheet)
{
    // Here neither change nor done runs, so nothing is reported or redrawn for an edit made before
    // the document has loaded or during another operation.
    if (!m_screen.documentLoaded() || m_screen.bgOperationIsRunning())
        return;
    if (wholeSheet)
    {
        rOza_TabulorViewController* screen = &m_screen;
        // The operation is stopped before done is called, so the report and redraw come after it
        // has ended. What change and done capture must stay valid until then, which can be after
        // this method has returned.
        m_screen.startOperation(change, [screen, done] {
            screen->stopOperation();
            if (done)
                done();
        });
        // Leaves here so that the same change is not performed a second time by the direct path
        // below.
        return;
    }
    m_screen.performChange(change);
    if (done)
        done();
}

void rOza_TabulorToolboxModel::selectionDidChange()
{
    // The screen is told first, then the grid is redrawn; the grid may not exist, hence the check.
    m_screen.selectionDidChange();
    if (SheetView* grid = m_screen.gridView())
        grid->invalidate();
}

// -- Font -----------------------------------------------------------------------------------------

std::u16string rOza_TabulorToolboxModel::fontName()
{
    const CsString name = m_screen.controller()->Engine()->GetFontName();
    return fromCs(&name);
}

uint32_t rOza_TabulorToolboxModel::fontSize()
{
    // Negative heights are raised to 0 first, since casting -1 straight to uint32_t would give
    // 4,294,967,295.
    return uint32_t(std::max(0, m_screen.controller()->Engine()->GetFontHeight()));
}

void rOza_TabulorToolboxModel::setFontNameWithFontSize(const std::u16string& name, uint32_t size)
{
    ORX::TB_App::EngineProxy* engine = m_screen.controller()->Engine();
    const CsString csName = toCs(name);
    // Capped to the largest int, so a size of 3,000,000,000 becomes 2,147,483,647 instead of a
    // negative height.
    const int height = int(std::min<uint32_t>(size, 0x7FFFFFFF));
    // The name is captured by value because a whole-sheet change may run after this method
    // returns; the pointer given to SetFont refers to the lambda's own copy. An empty name is
    // passed as null, with the height still sent.
    runChange([engine, csName, empty = name.empty(), height] { engine->SetFont(empty ? nullptr : &csName, height); },
              [this, name, height] {
                  TabulorViewController::tellEdit("format: font \"" + utf8(name) + "\" " + std::to_string(height));
                  selectionDidChange();
              },
              selectionIsWholeSheet());
}

int rOza_TabulorToolboxModel::isBold()
{
    // The protocol uses an int rather than a bool because isUnderline needs a third answer, -1,
    // for a style that is not offered.
    return m_screen.controller()->Engine()->IsBold() ? 1 : 0;
}

int rOza_TabulorToolboxModel::isItalic()
{
    return m_screen.controller()->Engine()->IsItalic() ? 1 : 0;
}

void rOza_TabulorToolboxModel::toggleBold()
{
    // Bold and italic do not go through runChange here; the screen's own format commands carry
    // them out.
    m_screen.formatBold();
}

void rOza_TabulorToolboxModel::toggleItalic()
{
    m_screen.formatItalic();
}

std::optional<pf::Color> rOza_TabulorToolboxModel::fontColor()
{
    uint32_t rgb = 0;
    // With no font colour to read, the page is given opaque black, whereas cellColor reports the
    // lack of a colour as nullopt.
    if (!m_screen.controller()->Engine()->GetActiveCellFontColor(rgb))
        return pf::Color{0, 0, 0, 1};
    return colorFromEngine(rgb);
}

void rOza_TabulorToolboxModel::setFontColor(const pf::Color& colour)
{
    m_screen.setFontColorToModel(colour);
}

// -- Cell -----------------------------------------------------------------------------------------

std::optional<pf::Color> rOza_TabulorToolboxModel::cellColor()
{
    uint32_t rgb = 0;
    // No fill is reported as nullopt, so the page can tell an unfilled cell from a black one.
    if (!m_screen.controller()->Engine()->GetActiveCellColor(rgb))
        return std::nullopt;
    return colorFromEngine(rgb);
}

void rOza_TabulorToolboxModel::setCellColor(const pf::Color& colour)
{
    // Also reached from the font page, because setHighlightColor forwards to this method.
    m_screen.setBackgroundColorToModel(colour);
}

void rOza_TabulorToolboxModel::setCellTransparent()
{
    // Removing the fill takes the same route as setting one, with the clear colour as its value.
    m_screen.setBackgroundColorToModel(pf::Color::clear());
}

std::u16string rOza_TabulorToolboxModel::numberFormat()
{
    CsString code;
    m_screen.controller()->Model()->GetActiveCellNumberFormatString(code);
    // The active cell's format code is parsed into a format object and only the name of its type
    // is returned. If no object can be made from the code, the name is empty.
    std::shared_ptr<NumberFormat> format = NumberFormatManager::CreateWithFormatString(fromCs(&code));
    return format ? NumberFormat::GetFormatName(format->type()) : std::u16string();
}

void rOza_TabulorToolboxModel::showNumberFormatDialog()
{
    m_screen.numberFormatPressed();
}

// -- Alignment --------------------------------------------------------------------------------------

int rOza_TabulorToolboxModel::horizontalAlignment()
{
    const int engine = int(m_screen.controller()->Engine()->GetActiveCellFormat().horAlign);
    // The general type is requested only for a general alignment; otherwise 0 is passed, which
    // pageHorizontal does not look at.
    return pageHorizontal(engine, engine == TCellFormat::EHorGeneral ? m_screen.alignmentComponentRequestGeneralType() : 0);
}

int rOza_TabulorToolboxModel::verticalAlignment()
{
    return pageVertical(int(m_screen.controller()->Engine()->GetActiveCellFormat().verAlign));
}

bool rOza_TabulorToolboxModel::textWrapped()
{
    return m_screen.controller()->Engine()->GetActiveCellFormat().wrapText;
}

// Shared by the page's edits and the reset. With reset set, h and v are ignored in favour of
// general and bottom, but wrap is still applied as given.
void rOza_TabulorToolboxModel::applyAlignment(int h, int v, bool wrap, bool reset)
{
    m_screen.controller()->Model()->ClearCopyRange();
    ORX::TB_App::EngineProxy* engine = m_screen.controller()->Engine();
    const auto eh = TCellFormat::THorAlign(reset ? int(TCellFormat::EHorGeneral) : engineHorizontal(h));
    const auto ev = TCellFormat::TVerAlign(reset ? int(TCellFormat::EVerBottom) : engineVertical(v));
    // Read once, before the change, so that the way it runs and the refresh chosen in the done
    // callback rest on the same answer.
    const bool whole = selectionIsWholeSheet();
    runChange([engine, eh, ev, wrap] { engine->SetAlignment(eh, ev, wrap); },
              [this, h, v, wrap, reset, whole] {
                  TabulorViewController::tellEdit(reset ? std::string("format: align default")
                                                        : "format: align " + std::to_string(h) + " " +
                                                              std::to_string(v) + (wrap ? " wrap" : " nowrap"));
                  // The toolbox refreshes after a reset and after a run
                  // behind the overlay; the page itself shows what it set.
                  if (reset || whole)
                      selectionDidChange();
                  else if (SheetView* grid = m_screen.gridView())
                      grid->invalidate();
              },
              whole);
}

void rOza_TabulorToolboxModel::resetAlignmentToDefault()
{
    // The 0 and 2 have no effect because reset is true; the false is what turns wrapping off.
    applyAlignment(0, 2, false, true);
}

void rOza_TabulorToolboxModel::setAlignmentsAndWrap(const pf::Value& values)
{
    // The numbers are not checked here: engineHorizontal and engineVertical map anything outside
    // 0-2 to general and bottom.
    applyAlignment(int(values[ToolboxHorAlignmentKey].toInt()), int(values[ToolboxVerAlignmentKey].toInt()),
                   values[ToolboxWrapKey].toBool(), false);
}

// -- Borders ----------------------------------------------------------------------------------------

std::optional<BorderMap> rOza_TabulorToolboxModel::borderProperties()
{
    CellBorderState state;
    m_screen.controller()->Engine()->GetCellBorderStyle(state);
    return bordersFromState(state);
}

void rOza_TabulorToolboxModel::setBorders(const BorderMap& borders)
{
    m_screen.controller()->Model()->ClearCopyRange();
    // Held by shared_ptr so that the change callback and its copies use one state, which lives on
    // until a background run has finished with it.
    auto state = std::make_shared<CellBorderState>();
    stateFromBorders(borders, *state);
    ORX::TB_App::EngineProxy* engine = m_screen.controller()->Engine();
    std::string told;
    // Lists only the changed entries, in page order: left with style 1 and bottom with style 5
    // give " 0=1 3=5". The text is built now and captured by value for the done callback.
    for (int position = 0; position < 5; ++position)
        if (state->changed[kEntryOfPosition[position]])
            told += " " + std::to_string(position) + "=" + std::to_string(int(state->borders[kEntryOfPosition[position]].style));
    runChange([engine, state] { engine->SetCellBorderStyle(*state); },
              [this, told] {
                  TabulorViewController::tellEdit("format: borders" + told);
                  selectionDidChange();
              },
              selectionIsWholeSheet());
}

bool rOza_TabulorToolboxModel::isSelectedMultipleRows()
{
    const ORX::TB_Engine::TCellRange r = m_screen.controller()->Model()->GetSelectedRange();
    // The corners are inclusive, so a selection within one row has equal row numbers and gives
    // false.
    return r.bottomRight.row > r.topLeft.row;
}

bool rOza_TabulorToolboxModel::isSelectedMultipleColumns()
{
    const ORX::TB_Engine::TCellRange r = m_screen.controller()->Model()->GetSelectedRange();
    return r.bottomRight.col > r.topLeft.col;
}

// -- Full-size items and the sheet view's size -----------------------------------------------------

void rOza_TabulorToolboxModel::toolboxShowFullSizeItem(pf::View& item)
{
    pf::NavigationBar* bar = m_screen.screenNavigationBar();
    // The bar's top item is preferred; the screen's own navigation item stands in when there is no
    // bar or the bar is empty. toolboxHideFullSizeItem picks in the same way, so it restores the
    // item changed here.
    pf::NavigationItem& nav = bar && bar->topItem() ? *bar->topItem() : m_screen.navigationItem();
    if (bar)
        bar->setTintColor(pf::Color{0, 0, 0, 1});
    // Saved only on the first show. If a second item opens before a hide, the current title is
    // already the first item's, and saving it would lose the screen's title.
    if (!m_fullSizeShown)
        m_oldNavigationTitle = nav.title();
    m_fullSizeShown = true;
    // An item that does not implement ToolboxItemProtocol has no title to offer, so the present
    // one stays.
    if (auto* toolboxItem = dynamic_cast<ToolboxItemProtocol*>(&item))
        nav.setTitle(toolboxItem->title());
    nav.setHidesBackButton(true, false);
    if (const pf::Ref<pf::BarButtonItem>& right = nav.rightBarButtonItem())
    {
        m_oldDoneButtonStyle = int(right->style());
        right->setStyle(pf::BarButtonItem::Style::Done);
    }
    if (bar)
        bar->setItems(bar->items());
    if (Toolbar* toolbar = m_screen.toolbar(); toolbar && !m_screen.statusBarLandscape())
    {
        const pg::Rect f = m_screen.gridView()->frame();
        // The extra height the full-size toolbox takes over the present toolbar. With a full
        // height of 300, a toolbar of 50 and a grid 400 high, 250 is covered and the active cell
        // is scrolled into the upper 150. The grid's frame is not changed here;
        // toolboxShowFullSizeItemDidFinish fits it.
        const double cover = toolbar->getFullRect().h - toolbar->frame().h;
        m_screen.gridView()->scrollToActiveCellIfNeeded(pg::Rect{0, 0, f.w, std::max(0.0, f.h - cover)});
    }
}

void rOza_TabulorToolboxModel::toolboxHideFullSizeItem()
{
    pf::NavigationBar* bar = m_screen.screenNavigationBar();
    pf::NavigationItem& nav = bar && bar->topItem() ? *bar->topItem() : m_screen.navigationItem();
    if (bar)
        bar->setTintColor(kGreenTint);
    // Without a preceding show there is no saved title, and restoring would blank the current one.
    if (m_fullSizeShown)
        nav.setTitle(m_oldNavigationTitle);
    m_oldNavigationTitle.clear();
    m_fullSizeShown = false;
    nav.setHidesBackButton(false, false);
    if (const pf::Ref<pf::BarButtonItem>& right = nav.rightBarButtonItem())
        right->setStyle(pf::BarButtonItem::Style(m_oldDoneButtonStyle));
    if (bar)
        bar->setItems(bar->items());
}

void rOza_TabulorToolboxModel::toolboxShowFullSizeItemDidFinish()
{
    Toolbar* toolbar = m_screen.toolbar();
    if (!toolbar || m_screen.statusBarLandscape() || m_screen.isRotation())
        return;
    const pg::Rect t = toolbar->frame();
    // The toolbar's bottom edge stays put, so the full-size top is that edge less the full height:
    // a toolbar at y 600, 50 high, with a full height of 300 gives 350.
    m_screen.fitSheetViewSize(t.y + t.h - toolbar->getFullRect().h);
}

void rOza_TabulorToolboxModel::toolboxHideFullSizeItemWillStart()
{
    // The grid is fitted down to the toolbar's top before the item leaves, so the area being
    // uncovered already belongs to the grid.
    if (Toolbar* toolbar = m_screen.toolbar(); toolbar && !m_screen.statusBarLandscape() && !m_screen.isRotation())
        m_screen.fitSheetViewSize(toolbar->frame().y);
}

void rOza_TabulorToolboxModel::toolboxControlWillChange(const pg::Rect& frame)
{
    Toolbar* toolbar = m_screen.toolbar();
    if (!toolbar || m_screen.statusBarLandscape())
        return;
    const pg::Rect t = toolbar->frame();
    // The new top, with the bottom edge kept: a toolbox at y 500 and 300 high that changes to 200
    // has its top at 600. For a growing one, say to 400, the top is 400, above the present one,
    // and the fit is left to toolboxControlDidChange.
    const double top = t.y + t.h - frame.h;
    // A shrinking toolbox: the sheet view grows before the change.
    if (top > t.y)
        m_screen.fitSheetViewSize(top);
}

void rOza_TabulorToolboxModel::toolboxControlDidChange()
{
    Toolbar* toolbar = m_screen.toolbar();
    if (!toolbar || m_screen.statusBarLandscape())
        return;
    // Fitted before scrolling, so that the active cell is brought into the grid's new size.
    m_screen.fitSheetViewSize(toolbar->frame().y);
    if (SheetView* grid = m_screen.gridView())
        grid->scrollToActiveCell();
}

pf::View* rOza_TabulorToolboxModel::view()
{
    return &m_screen.view();
}

void rOza_TabulorToolboxModel::switchToToolboxPhase1WillStart(const pg::Rect& frame)
{
    // Uses the frame passed in, not the toolbar's own, which switchToToolboxPhase2Finished reads
    // once the switch is over.
    if (!m_screen.statusBarLandscape() && !m_screen.isRotation())
        m_screen.fitSheetViewSize(frame.y);
}

void rOza_TabulorToolboxModel::switchToToolboxPhase2Animation()
{
    Toolbar* toolbar = m_screen.toolbar();
    SheetView* grid = m_screen.gridView();
    if (!toolbar || !grid || m_screen.statusBarLandscape() || m_screen.isRotation())
        return;
    const pg::Rect f = grid->frame();
    // How far the toolbar overlaps the grid's lower edge. A grid at y 64 and 500 high ends at 564;
    // with the toolbar at 400 the cover is 164, leaving 336 visible. A toolbar below the grid
    // gives 0.
    const double cover = std::max(0.0, f.y + f.h - toolbar->frame().y);
    grid->scrollToActiveCellIfNeeded(pg::Rect{0, 0, f.w, std::max(0.0, f.h - cover)});
}

void rOza_TabulorToolboxModel::switchToToolboxPhase2Finished()
{
    if (Toolbar* toolbar = m_screen.toolbar();
        toolbar && !m_screen.statusBarLandscape() && !m_screen.isRotation())
        m_screen.fitSheetViewSize(toolbar->frame().y);
    // Separate from the fit above: the button is shown in landscape and without a toolbar too, but
    // not during a rotation.
    if (!m_screen.isRotation())
        m_screen.showDoneButton();
}

void rOza_TabulorToolboxModel::switchToToolbarPhase1WillStart(const pg::Rect& frame)
{
    if (!m_screen.statusBarLandscape() && !m_screen.isRotation())
        m_screen.fitSheetViewSize(frame.y);
}

void rOza_TabulorToolboxModel::switchToToolbarPhase2Animation()
{
    // Unlike showing the button, hiding it does not depend on rotation.
    m_screen.hideDoneButton();
}

void rOza_TabulorToolboxModel::switchToToolbarPhase2Finished()
{
    // The toolbox has gone: the grid's edit menu may show again.
    if (SheetView* grid = m_screen.gridView())
        grid->setDisableClipboardUI(false);
    // Settles the grid on the toolbar's actual top, as the first phase worked from the frame it
    // was given.
    if (Toolbar* toolbar = m_screen.toolbar();
        toolbar && !m_screen.statusBarLandscape() && !m_screen.isRotation())
        m_screen.fitSheetViewSize(toolbar->frame().y);
}
