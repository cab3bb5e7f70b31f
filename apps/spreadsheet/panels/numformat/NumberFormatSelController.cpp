/*
 * Builds one cell per format parameter and runs the choice wheel that slides up over the table.
 * Row taps and button presses meet in tapRow, which opens a wheel or, if one is open, stores its
 * choice and starts closing it. The close animation ends in EditCloseAnimationDidStop, which drops
 * the wheel and may open another for the row queued in m_shouldStartEditRow, so one wheel exists
 * at a time. Values go straight into the shared NumberFormat.
 */
#include "apps/spreadsheet/panels/numformat/NumberFormatSelController.h"

#include "apps/shell/helpers/ZVAssert.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/format/NumberFormat.h"
#include "apps/spreadsheet/format/NumberFormatParam.h"
#include "apps/spreadsheet/panels/numformat/NumberFormatAccessoryButton.h"
#include "apps/spreadsheet/panels/numformat/NumberFormatPickerView.h"
#include "apps/spreadsheet/panels/numformat/NumberFormatSelCancelView.h"
#include "platform/controllers/PfNavigationController.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfSwitch.h"
#include "platform/store/PfCoder.h"

#include <algorithm>

namespace {
// These keys are part of the saved state: under a changed name, loadStateWithCoder would not find
// older values and would open no wheel.
const char* const kShowPickerKey = "NumberFormatSelControllerShowPickerKey";
const char* const kEditedRowKey = "NumberFormatSelControllerEditedRowKey";
} // namespace

NumberFormatSelController::NumberFormatSelController(const std::shared_ptr<NumberFormat>& format)
    : pf::ViewController("NumberFormatSel"), m_numberFormat(format)
{
}

NumberFormatSelController::~NumberFormatSelController() = default;

// The table sits inside a plain container view, so the wheel can later be added as the table's
// sibling and stay put while the rows scroll.
void NumberFormatSelController::loadView()
{
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, 320, 416});
    view->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    m_mainTableView = pf::make<NumberFormatSelCancelView>();
    m_mainTableView->setFrame(view->bounds());
    m_mainTableView->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    view->addSubview(m_mainTableView);
    setView(view);
}

void NumberFormatSelController::viewDidLoad()
{
    auto self = std::static_pointer_cast<NumberFormatSelController>(shared_from_this());
    // The callbacks capture a weak reference because the controller itself holds the table and the
    // button that store them; a strong capture would keep the controller alive through its own
    // members.
    pf::Weak<NumberFormatSelController> weak = self;
    setTitle(NumberFormat::GetFormatName(m_numberFormat->type()));
    m_mainTableView->setCancelAction(pf::Action(self, [weak](pf::Object&, pf::Object*) {
        if (auto me = weak.lock())
            me->CancelEditing();
    }));
    m_doneItem = pf::make<pf::BarButtonItem>(TabulorLocalizedString(u"Done"), pf::BarButtonItem::Style::Done, self,
                                             [weak](pf::Object&, pf::BarButtonItem&) {
                                                 if (auto me = weak.lock())
                                                     me->OnSelect();
                                             });
    navigationItem().setRightBarButtonItem(m_doneItem);
    // The cells must exist before reloadData, since the data source methods answer straight from
    // m_tableCells.
    InitView();
    m_mainTableView->setDataSource(pf::Weak<pf::TableViewDataSource>(std::shared_ptr<pf::TableViewDataSource>(self)));
    m_mainTableView->setTableDelegate(pf::Weak<pf::TableViewDelegate>(std::shared_ptr<pf::TableViewDelegate>(self)));
    m_mainTableView->reloadData();
}

// Cells are added in parameter order, so one number serves as parameter index, table row, button
// row and switch tag. The other methods rely on this.
void NumberFormatSelController::InitView()
{
    auto self = std::static_pointer_cast<NumberFormatSelController>(shared_from_this());
    pf::Weak<NumberFormatSelController> weak = self;
    m_tableCells.clear();
    for (int i = 0; i < m_numberFormat->paramCount(); ++i)
    {
        pf::Ref<pf::TableViewCell> cell = pf::TableViewCell::create(pf::TableViewCell::Style::Default, "");
        cell->setFrame(pg::Rect{0, 0, view().bounds().w, pf::TableView::kRowHeight});
        cell->textLabel().setText(m_numberFormat->GetParamName(i));
        cell->setBackgroundColor(pf::Color::white(1));
        const int type = m_numberFormat->GetParamType(i);
        if (type == NumberFormatParam::EList)
        {
            pf::Ref<NumberFormatAccessoryButton> button = NumberFormatAccessoryButton::create(pg::Rect{0, 0, 25, 25});
            button->setRow(i);
            button->setAction(pf::Action(self, [weak](pf::Object&, pf::Object* sender) {
                if (auto me = weak.lock())
                    me->OnAccessoryPressed(*static_cast<NumberFormatAccessoryButton*>(sender));
            }));
            cell->setAccessoryView(button);
            m_tableCells.push_back(cell);
            // Comes after push_back because retitle finds the button through m_tableCells; called
            // earlier, it would find none and set no title.
            retitle(i);
        }
        else
        {
            ZV_ASSERT(type == NumberFormatParam::EOnOff, "Unknown parameter type");
            pf::Ref<pf::Switch> control = pf::make<pf::Switch>();
            control->sizeToFit();
            control->setTag(i);
            control->setOn(m_numberFormat->GetValueForParam(i).toBool());
            control->addTarget(self, "OnSwitchChanged:", [weak](pf::Object&, pf::Control& sender, pf::Event*) {
                if (auto me = weak.lock())
                    me->OnSwitchChanged(static_cast<pf::Switch&>(sender));
            },
                               pf::ControlEventValueChanged);
            cell->setAccessoryView(control);
            cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
            m_tableCells.push_back(cell);
        }
    }
}

// Returns null for a row outside the list and for a row whose accessory is not this kind of
// button, so retitle can be called for any row.
NumberFormatAccessoryButton* NumberFormatSelController::accessoryButton(int row) const
{
    if (row < 0 || row >= int(m_tableCells.size()))
        return nullptr;
    return dynamic_cast<NumberFormatAccessoryButton*>(m_tableCells[size_t(row)]->accessoryView().get());
}

pf::Switch* NumberFormatSelController::switchOf(int row) const
{
    if (row < 0 || row >= int(m_tableCells.size()))
        return nullptr;
    return dynamic_cast<pf::Switch*>(m_tableCells[size_t(row)]->accessoryView().get());
}

// The range test comes first, so -1, which stands for "no row" in m_editedRow and
// m_shouldStartEditRow, never reaches the model.
bool NumberFormatSelController::isListRow(int row) const
{
    return row >= 0 && row < m_numberFormat->paramCount() && m_numberFormat->IsIndexedParameter(row);
}

void NumberFormatSelController::retitle(int row)
{
    if (NumberFormatAccessoryButton* button = accessoryButton(row))
    {
        const std::vector<std::u16string>& names = m_numberFormat->GetParamValuesNames(row);
        const int index = m_numberFormat->GetValueIndexForParam(row);
        // An index without a name gives an empty title: with five names, 4 shows the last one,
        // while -1 and 5 show nothing.
        button->setTitle(index >= 0 && index < int(names.size()) ? names[size_t(index)] : u"");
        m_tableCells[size_t(row)]->setNeedsLayout();
    }
}

int NumberFormatSelController::tableViewNumberOfRowsInSection(pf::TableView&, int)
{
    return int(m_tableCells.size());
}

pf::Ref<pf::TableViewCell> NumberFormatSelController::tableViewCellForRowAtIndexPath(pf::TableView&,
                                                                                     const pf::IndexPath& p)
{
    return m_tableCells[size_t(p.row)];
}

double NumberFormatSelController::tableViewHeightForRowAtIndexPath(pf::TableView&, const pf::IndexPath& p)
{
    return p.row >= 0 && p.row < int(m_tableCells.size()) ? m_tableCells[size_t(p.row)]->frame().h : -1;
}

void NumberFormatSelController::tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p)
{
    t.deselectRowAtIndexPath(p, true);
    tapRow(p.row);
}

void NumberFormatSelController::OnAccessoryPressed(NumberFormatAccessoryButton& button)
{
    tapRow(button.row());
}

void NumberFormatSelController::tapRow(int row)
{
    if (m_selectionPicker)
    {
        // With the wheel open for row 0, a tap on row 2 queues 2, which opens after the wheel has
        // slid out. A tap on row 0 queues -1, so the wheel only closes. A queued row that is not a
        // list row is dropped at the end of the close.
        m_shouldStartEditRow = row == m_editedRow ? -1 : row;
        OnAcceptSelection();
        return;
    }
    if (isListRow(row))
        ShowPickerSelection(row, m_numberFormat->GetParamValuesNames(row), m_numberFormat->GetParamName(row),
                            m_numberFormat->GetValueIndexForParam(row));
}

void NumberFormatSelController::OnSwitchChanged(pf::Switch& control)
{
    if (m_selectionPicker)
    {
        // Clears any queued row, so using a switch closes the wheel without opening another. The
        // wheel's choice is stored before the switch's value.
        m_shouldStartEditRow = -1;
        OnAcceptSelection();
    }
    const int row = control.tag();
    if (row >= 0 && row < m_numberFormat->paramCount())
        m_numberFormat->SetValueForParam(pf::Value(control.isOn()), row);
}

// Runs on a turn of the wheel and once more from OnAcceptSelection. Here row is a position on the
// wheel, while m_editedRow is the parameter it changes.
void NumberFormatSelController::OnPickerSelected(int row)
{
    if (!isListRow(m_editedRow))
        return;
    const size_t count = m_numberFormat->GetParamValues(m_editedRow).size();
    if (row < 0 || size_t(row) >= count)
        return;
    // The value index comes first and the parameter second: position 4 on the wheel of row 0 is
    // SetValueIndex(4, 0).
    m_numberFormat->SetValueIndex(row, m_editedRow);
    retitle(m_editedRow);
}

// Unlike CancelEditing alone, this reads the wheel's current row into the model before closing.
void NumberFormatSelController::OnAcceptSelection()
{
    if (!m_selectionPicker)
        return;
    OnPickerSelected(m_selectionPicker->selectedRow());
    CancelEditing();
}

// Both slides use this as the wheel's resting line. A navigation view 460 high with a bar of 44
// gives 416; with the bar hidden it gives 460.
double NumberFormatSelController::areaHeight()
{
    if (pf::NavigationController* nav = navigationController())
        return nav->view().bounds().h - (nav->isNavigationBarHidden() ? 0 : pf::NavigationController::kBarHeight);
    return view().bounds().h;
}

void NumberFormatSelController::ShowPickerSelection(int row, const std::vector<std::u16string>& items,
                                                    const std::u16string& title, int currentIndex)
{
    auto self = std::static_pointer_cast<NumberFormatSelController>(shared_from_this());
    pf::Weak<NumberFormatSelController> weak = self;
    m_selectionPicker = NumberFormatPickerView::create(items, title, currentIndex);
    m_selectionPicker->setAction([weak](int picked) {
        if (auto me = weak.lock())
            me->OnPickerSelected(picked);
    });
    m_selectionPicker->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    const double area = areaHeight();
    // The wheel's own height, across the whole width (wider than the
    // wheel's natural width on the tablet).
    const pf::Size fits = m_selectionPicker->sizeThatFits(pf::Size{view().bounds().w, area});
    const pf::Size size{std::max(fits.w, view().bounds().w), fits.h};
    // The wheel starts just below the visible area and slides up by its own height: with an area
    // of 416 and a height of 256, y goes from 416 to 160.
    m_selectionPicker->setFrame(pg::Rect{0, area, size.w, size.h});
    pf::View* container = m_mainTableView->superview();
    container->insertSubviewAbove(m_selectionPicker, m_mainTableView.get());
    m_selectionPicker->selectRow(currentIndex, false);
    // Must be set before the wheel is used, as OnPickerSelected writes to this row and
    // AnimationDidStop scrolls to it.
    m_editedRow = row;
    // The animation keeps its own reference, so the wheel outlives a reset of m_selectionPicker.
    pf::Ref<NumberFormatPickerView> picker = m_selectionPicker;
    pf::View::animate(
        kSlideDuration, [picker, area, size] { picker->setFrame(pg::Rect{0, area - size.h, size.w, size.h}); },
        [weak](bool) {
            if (auto me = weak.lock())
                me->AnimationDidStop();
        });
    m_mainTableView->scrollToRowAtIndexPath(pf::IndexPath::indexPathForRowInSection(row, 0),
                                            pf::TableViewScrollPosition::None, true);
}

// Shortens the table to end where the wheel begins, then scrolls again, because the edited row may
// have been behind the wheel. With the table at y 0 and the wheel at 160, the table becomes 160
// high.
void NumberFormatSelController::AnimationDidStop()
{
    if (!m_selectionPicker)
        return;
    const pg::Rect t = static_cast<const pf::View&>(*m_mainTableView).frame();
    m_mainTableView->setFrame(pg::Rect{t.x, t.y, t.w, m_selectionPicker->frame().y});
    m_mainTableView->scrollToRowAtIndexPath(pf::IndexPath::indexPathForRowInSection(m_editedRow, 0),
                                            pf::TableViewScrollPosition::None, true);
}

// Only starts the close: m_selectionPicker stays set until the slide ends, so a tap in between
// still takes tapRow's open-wheel branch and can change the queued row.
void NumberFormatSelController::CancelEditing()
{
    if (!m_selectionPicker)
        return;
    auto self = std::static_pointer_cast<NumberFormatSelController>(shared_from_this());
    pf::Weak<NumberFormatSelController> weak = self;
    // A late turn of the wheel changes nothing once closing starts.
    m_selectionPicker->setAction(nullptr);
    const double area = areaHeight();
    const pg::Rect t = static_cast<const pf::View&>(*m_mainTableView).frame();
    // The table regains its full height before the wheel moves, so rows rather than an empty strip
    // appear behind it.
    m_mainTableView->setFrame(pg::Rect{t.x, t.y, t.w, m_mainTableView->superview()->bounds().h});
    retitle(m_editedRow);
    pf::Ref<NumberFormatPickerView> picker = m_selectionPicker;
    const pg::Rect f = picker->frame();
    pf::View::animate(
        kSlideDuration, [picker, area, f] { picker->setFrame(pg::Rect{f.x, area, f.w, f.h}); },
        [weak, picker](bool) {
            if (auto me = weak.lock())
                if (me->m_selectionPicker == picker)
                    me->EditCloseAnimationDidStop();
        });
}

void NumberFormatSelController::EditCloseAnimationDidStop()
{
    m_selectionPicker->removeFromSuperview();
    m_selectionPicker.reset();
    // The queued row is copied and cleared before the next wheel opens; left in place, it would
    // open again after that wheel closes.
    const int next = m_shouldStartEditRow;
    m_shouldStartEditRow = -1;
    if (isListRow(next))
        ShowPickerSelection(next, m_numberFormat->GetParamValuesNames(next), m_numberFormat->GetParamName(next),
                            m_numberFormat->GetValueIndexForParam(next));
}

void NumberFormatSelController::OnSelect()
{
    m_selectAction.send(this);
}

// The row is written only while a wheel exists, and one still sliding out counts. The chosen value
// is not stored here.
void NumberFormatSelController::saveStateWithCoder(pf::Coder& coder)
{
    coder.encodeBool(kShowPickerKey, m_selectionPicker != nullptr);
    if (m_selectionPicker)
        coder.encodeInt32(kEditedRowKey, m_editedRow);
}

void NumberFormatSelController::loadStateWithCoder(pf::Coder& coder)
{
    // Asking for the view first gets the cells built; with m_tableCells still empty, the range
    // check below would refuse every row.
    view();
    if (!coder.containsValueForKey(kShowPickerKey) || !coder.decodeBool(kShowPickerKey))
        return;
    const int row = coder.containsValueForKey(kEditedRowKey) ? coder.decodeInt32(kEditedRowKey) : -1;
    // A saved row outside the list opens nothing.
    if (row < 0 || row >= int(m_tableCells.size()))
        return;
    m_mainTableView->reloadData();
    // No wheel is open on a freshly loaded screen, so this takes the opening branch, and a row
    // without a list opens nothing.
    tapRow(row);
}
