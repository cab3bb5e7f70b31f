/*
 * Runs the format chooser as a navigation controller nested in this controller's view, with the
 * type list at its root. SelectRow() moves the check mark and replaces the current format,
 * openParameters() pushes a screen that works on that same format, and OnSelect() hands it to the
 * target. A row number, a cell's index and a format type are one and the same number throughout.
 * The view must be loaded before rows can be selected or state saved, since loading creates the
 * cells and the inner controllers.
 */
#include "apps/spreadsheet/panels/numformat/NumberFormatController.h"

#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/format/NumberFormat.h"
#include "apps/spreadsheet/format/NumberFormatManager.h"
#include "apps/spreadsheet/panels/numformat/NumberFormatSelController.h"
#include "apps/spreadsheet/panels/numformat/NumberFormatTableCell.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfLabel.h"
#include "platform/store/PfCoder.h"

namespace {
const char* const kCurrentFormatIndexKey = "NumberFormatController_CurrentFormatIndex";
const char* const kIsCurrentControllerActiveKey = "NumberFormatController_IsCurrentControllerActive";
const char* const kCurrentFormatStringKey = "NumberFormatController_CurrentFormatString";
// The longest format code a workbook keeps.
const size_t kLongestFormatCode = 255;
} // namespace

// Given and current start as one shared object, and they part when SelectRow() picks another type
// or a stored state is loaded.
NumberFormatController::NumberFormatController(const std::shared_ptr<NumberFormat>& format)
    : pf::ViewController("NumberFormat"), m_givenFormat(format), m_curNumberFormat(format)
{
}

NumberFormatController::~NumberFormatController()
{
    // The inner controller holds a plain pointer to this one as its parent. It is cleared in case
    // another reference keeps the inner controller alive longer. There is none to clear if the
    // view was never loaded.
    if (m_navigationController)
        m_navigationController->setParent(nullptr);
}

void NumberFormatController::loadView()
{
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, 320, 460});
    view->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    setView(view);
    m_mainTableView = pf::make<pf::TableView>(pf::TableView::Style::Plain);
    m_innerResourceController = pf::make<pf::ViewController>();
    pf::Ref<pf::View> listView = pf::View::create(pg::Rect{0, 0, 320, 416});
    m_mainTableView->setFrame(listView->bounds());
    m_mainTableView->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    listView->addSubview(m_mainTableView);
    m_innerResourceController->setView(listView);
    m_navigationController = pf::make<pf::NavigationController>(m_innerResourceController);
    m_navigationController->setParent(this);
}

void NumberFormatController::viewDidLoad()
{
    // shared_from_this() requires that a shared pointer already owns the controller, so it cannot
    // live on the stack. The button handlers capture the weak reference, so they do not keep the
    // controller alive.
    auto self = std::static_pointer_cast<NumberFormatController>(shared_from_this());
    pf::Weak<NumberFormatController> weak = self;
    m_navigationController->setDelegate(
        pf::Weak<pf::NavigationControllerDelegate>(std::shared_ptr<pf::NavigationControllerDelegate>(self)));
    pf::View& navView = m_navigationController->view();
    navView.setFrame(view().bounds());
    navView.setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    view().addSubview(m_navigationController->viewRef());
    m_innerResourceController->setTitle(TabulorLocalizedString(u"NumberFormatTitle"));
    m_innerResourceController->navigationItem().setLeftBarButtonItem(
        pf::make<pf::BarButtonItem>(TabulorLocalizedString(u"Cancel"), pf::BarButtonItem::Style::Bordered, self,
                                    [weak](pf::Object&, pf::BarButtonItem&) {
                                        if (auto me = weak.lock())
                                            me->OnCancel();
                                    }));
    m_innerResourceController->navigationItem().setRightBarButtonItem(
        pf::make<pf::BarButtonItem>(TabulorLocalizedString(u"Done"), pf::BarButtonItem::Style::Done, self,
                                    [weak](pf::Object&, pf::BarButtonItem&) {
                                        if (auto me = weak.lock())
                                            me->OnSelect();
                                    }));
    // Called once the title and both buttons are in place, so that the navigation controller takes
    // them up.
    m_navigationController->itemsChanged();
    // The cells must exist before the table gets its data source and reloads, because the row
    // count and the rows come straight from m_tableCells.
    InitView();
    m_mainTableView->setDataSource(pf::Weak<pf::TableViewDataSource>(std::shared_ptr<pf::TableViewDataSource>(self)));
    m_mainTableView->setTableDelegate(pf::Weak<pf::TableViewDelegate>(std::shared_ptr<pf::TableViewDelegate>(self)));
    m_mainTableView->reloadData();
}

std::vector<pf::ViewController*> NumberFormatController::visibleChildren() const
{
    // Before loadView() there is no inner controller to report.
    if (!m_navigationController)
        return {};
    return {m_navigationController.get()};
}

// Makes one cell per format type, in type order, and checks the one of the given format. Types
// without parameters get no disclosure button, so their rows offer no way into a parameter screen.
void NumberFormatController::InitView()
{
    m_tableCells.clear();
    for (int i = 0; i < NumberFormat::kTypeCount; ++i)
    {
        pf::Ref<NumberFormatTableCell> cell = NumberFormatTableCell::create("");
        cell->textLabel().setText(NumberFormat::GetFormatName(i));
        cell->setBackgroundColor(pf::Color::white(1));
        if (NumberFormat::GetFormatParamCount(i) > 0)
            cell->setAccessoryType(pf::TableViewCell::AccessoryType::DetailDisclosureButton);
        cell->setIndex(i);
        cell->setChecked(i == m_givenFormat->type());
        m_tableCells.push_back(cell);
    }
}

int NumberFormatController::checkedRow() const
{
    for (size_t i = 0; i < m_tableCells.size(); ++i)
        if (m_tableCells[i]->checked())
            return int(i);
    // With nine cells and none checked this gives 9, which callers must compare with the cell
    // count before using it as an index. An empty list gives 0, which fails the same comparison.
    return int(m_tableCells.size());
}

int NumberFormatController::tableViewNumberOfRowsInSection(pf::TableView&, int)
{
    return int(m_tableCells.size());
}

pf::Ref<pf::TableViewCell> NumberFormatController::tableViewCellForRowAtIndexPath(pf::TableView&,
                                                                                  const pf::IndexPath& p)
{
    return m_tableCells[size_t(p.row)];
}

void NumberFormatController::tableViewDidSelectRowAtIndexPath(pf::TableView&, const pf::IndexPath& p)
{
    SelectRow(p.row);
}

void NumberFormatController::tableViewAccessoryButtonTappedForRowWithIndexPath(pf::TableView&, const pf::IndexPath& p)
{
    OnCellAccessory(p.row);
}

// Makes type the checked row and the current format. Out-of-range types change nothing.
void NumberFormatController::SelectRow(int type)
{
    if (type < 0 || type >= int(m_tableCells.size()))
        return;
    const int checked = checkedRow();
    if (checked < int(m_tableCells.size()))
        m_tableCells[size_t(checked)]->setChecked(false);
    // Picking the current type again keeps the format object and its parameters. Otherwise, if the
    // given type is 2, picking 5 creates a new format, and going back to 2 brings back the given
    // object rather than a fresh one. Picking 5 once more creates another, as the earlier one was
    // not kept.
    if (type != m_curNumberFormat->type())
        m_curNumberFormat =
            type == m_givenFormat->type() ? m_givenFormat : NumberFormatManager::CreateWithType(type);
    m_tableCells[size_t(type)]->setChecked(true);
    // Removes the table's selection highlight; the check mark alone shows the choice.
    m_mainTableView->deselectRowAtIndexPath(pf::IndexPath::indexPathForRowInSection(type, 0), true);
}

void NumberFormatController::OnCellAccessory(int type)
{
    // Selection comes first because openParameters() passes on m_curNumberFormat, which must
    // already be of the tapped type.
    SelectRow(type);
    openParameters(type);
}

void NumberFormatController::openParameters(int type)
{
    // Both counts are tested because the type and the current format can disagree after loading a
    // state, where the index and the format code are stored separately. A screen is opened only if
    // each of them has parameters.
    if (type < 0 || type >= NumberFormat::kTypeCount || NumberFormat::GetFormatParamCount(type) == 0 ||
        m_curNumberFormat->paramCount() == 0)
        return;
    auto self = std::static_pointer_cast<NumberFormatController>(shared_from_this());
    pf::Weak<NumberFormatController> weak = self;
    // Each opening makes a new screen, replacing the one held before. Its action leads to
    // OnSelect(), so accepting there has the same effect as Done on the list.
    m_selController = pf::make<NumberFormatSelController>(m_curNumberFormat);
    m_selController->setTarget(pf::Action(self, [weak](pf::Object&, pf::Object*) {
        if (auto me = weak.lock())
            me->OnSelect();
    }));
    m_navigationController->pushViewController(m_selController, true);
}

void NumberFormatController::close()
{
    dismissModalViewController(true);
}

void NumberFormatController::OnSelect()
{
    // The target is held weakly and may be gone. Without a target or an action nothing is sent and
    // the chooser stays open, whereas OnCancel() closes in that case. The local reference keeps
    // the target alive during the call.
    pf::Ref<pf::Object> target = m_target.lock();
    if (!target || !m_selectAction)
        return;
    if (m_selectAction(*target, m_curNumberFormat))
        close();
}

void NumberFormatController::OnCancel()
{
    pf::Ref<pf::Object> target = m_target.lock();
    if (!target || !m_cancelAction)
    {
        close();
        return;
    }
    if (m_cancelAction(*target))
        close();
}

void NumberFormatController::navigationControllerWillShowViewControllerAnimated(pf::NavigationController&,
                                                                                pf::ViewController& c, bool)
{
    // Only the return to the list matters here; a parameter screen coming up needs no refresh.
    if (&c != m_innerResourceController.get())
        return;
    m_mainTableView->reloadData();
    const int checked = checkedRow();
    // With no row checked, checkedRow() equals the cell count and there is nothing to scroll to.
    if (checked < int(m_tableCells.size()))
        m_mainTableView->scrollToRowAtIndexPath(pf::IndexPath::indexPathForRowInSection(checked, 0),
                                                pf::TableViewScrollPosition::None, false);
}

// Stores the checked row, whether the list is on top, and the format as a code. A parameter screen
// opened earlier is saved even if the list is on top again, and the flag tells
// loadStateWithCoder() whether to reopen it.
void NumberFormatController::saveStateWithCoder(pf::Coder& coder)
{
    coder.encodeInt32(kCurrentFormatIndexKey, checkedRow());
    coder.encodeBool(kIsCurrentControllerActiveKey,
                     m_navigationController->topViewController() == m_innerResourceController.get());
    coder.encodeString(kCurrentFormatStringKey, m_curNumberFormat->ComposeFormatString());
    if (m_selController)
        m_selController->saveStateWithCoder(coder);
}

void NumberFormatController::loadStateWithCoder(pf::Coder& coder)
{
    // Forces the view to load, as the steps below use the cells, the table and the navigation
    // controller.
    view();
    // A stored index outside the list checks nothing.
    const int index = coder.containsValueForKey(kCurrentFormatIndexKey) ? coder.decodeInt32(kCurrentFormatIndexKey) : -1;
    for (size_t i = 0; i < m_tableCells.size(); ++i)
        m_tableCells[i]->setChecked(int(i) == index);
    const std::u16string code = coder.decodeString(kCurrentFormatStringKey);
    // A code of 255 characters is still parsed; one of 256 is dropped in favour of the General
    // format.
    m_curNumberFormat = code.size() > kLongestFormatCode ? NumberFormatManager::CreateWithType(NumberFormat::NFGeneral)
                                                         : NumberFormatManager::CreateWithFormatString(code);
    m_mainTableView->reloadData();
    const bool listOnTop =
        !coder.containsValueForKey(kIsCurrentControllerActiveKey) || coder.decodeBool(kIsCurrentControllerActiveKey);
    // A missing flag counts as the list being on top. The index check also covers a state saved
    // with no row checked, where the stored index is the row count.
    if (listOnTop || index < 0 || index >= NumberFormat::kTypeCount)
        return;
    openParameters(index);
    // openParameters() may decline to open a screen, so there may be none to restore.
    if (m_selController)
        m_selController->loadStateWithCoder(coder);
}
