/*
 * Builds a table of one category's function keys, sorted once at construction, so a row number
 * means a position in that sorted list for the controller's whole life. A tap on a row looks its
 * key up in category 0 of the shared catalogue and passes the full name, with the locale's
 * separator, to OnSelect. The detail button instead pushes a detail controller whose own choice
 * comes back through the same OnSelect. Saved state holds whether this list was on top and, if
 * not, the row whose details were open.
 */
#include "apps/spreadsheet/panels/functions/FunctionsListController.h"

#include "apps/spreadsheet/panels/functions/FunctionDetailViewController.h"
#include "apps/spreadsheet/panels/functions/FunctionsData.h"
#include "platform/controllers/PfNavigationController.h"
#include "platform/controls/PfLabel.h"
#include "platform/store/PfCoder.h"

#include <algorithm>

namespace {
const char* const kFunctionsListIsCurrentKey = "FunctionsListIsCurrentController";
const char* const kFunctionsListFunctionIndexKey = "FunctionsListCurrentFunctionIndex";

// Folds a to z only, so 'b' becomes 'B' while digits, punctuation and accented letters keep their
// code.
char16_t functionKeyFold(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}
} // namespace

bool FunctionKeyLess(const std::u16string& a, const std::u16string& b)
{
    // Compares in both directions, because "not less" alone can't tell a greater key from one that
    // differs only in case.
    const bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char16_t x, char16_t y) {
        return functionKeyFold(x) < functionKeyFold(y);
    });
    const bool greater = std::lexicographical_compare(
        b.begin(), b.end(), a.begin(), a.end(),
        [](char16_t x, char16_t y) { return functionKeyFold(x) < functionKeyFold(y); });
    // "alpha" and "Alpha" fold alike, so a < b decides and "Alpha" comes first. Without this
    // tie-break std::sort could leave such keys in either order.
    return less || (!greater && a < b);
}

// Keeps a reference to data but its own copy of the keys. A category index past the end gives an
// empty list.
FunctionsListController::FunctionsListController(const FunctionsData& data, unsigned categoryIndex)
    : pf::ViewController("FunctionsListView"), m_functionsData(data), m_categoryIndex(categoryIndex),
      m_functions(data.categoryContentForIndex(categoryIndex))
{
    std::sort(m_functions.begin(), m_functions.end(), FunctionKeyLess);
}

void FunctionsListController::loadView()
{
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, 320, 416});
    view->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    m_tableView = pf::make<pf::TableView>(pf::TableView::Style::Plain);
    m_tableView->setFrame(view->bounds());
    m_tableView->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    view->addSubview(m_tableView);
    setView(view);
}

void FunctionsListController::viewDidLoad()
{
    // Needs a controller owned by a shared pointer. The table gets weak references only, since the
    // controller already owns the table and strong ones would form a cycle.
    auto self = std::static_pointer_cast<FunctionsListController>(shared_from_this());
    setTitle(m_functionsData.categoryNameForIndex(m_categoryIndex));
    m_tableView->setDataSource(pf::Weak<pf::TableViewDataSource>(std::shared_ptr<pf::TableViewDataSource>(self)));
    m_tableView->setTableDelegate(pf::Weak<pf::TableViewDelegate>(std::shared_ptr<pf::TableViewDelegate>(self)));
    m_tableView->reloadData();
}

int FunctionsListController::tableViewNumberOfRowsInSection(pf::TableView&, int)
{
    return int(m_functions.size());
}

pf::Ref<pf::TableViewCell> FunctionsListController::tableViewCellForRowAtIndexPath(pf::TableView& t,
                                                                                   const pf::IndexPath& p)
{
    pf::Ref<pf::TableViewCell> cell = t.dequeueReusableCellWithIdentifier("FunctionTableCell");
    if (!cell)
        cell = pf::TableViewCell::create(pf::TableViewCell::Style::Default, "FunctionTableCell");
    cell->setAccessoryType(pf::TableViewCell::AccessoryType::DetailDisclosureButton);
    // The text is set on reused cells too, which otherwise would still show the row they served
    // before.
    cell->textLabel().setText(p.row >= 0 && size_t(p.row) < m_functions.size() ? m_functions[size_t(p.row)]
                                                                              : std::u16string());
    return cell;
}

void FunctionsListController::tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p)
{
    t.deselectRowAtIndexPath(p, false);
    selectFunction(p.row);
}

void FunctionsListController::tableViewAccessoryButtonTappedForRowWithIndexPath(pf::TableView&, const pf::IndexPath& p)
{
    openDetails(p.row);
}

void FunctionsListController::selectFunction(int row)
{
    if (row < 0 || size_t(row) >= m_functions.size())
        return;
    // The details come from category 0 whichever category is shown, so a key missing there selects
    // nothing.
    const FunctionsData::Function* f = m_functionsData.functionFromAllForKey(m_functions[size_t(row)]);
    if (!f)
        return;
    OnSelect(FunctionsData::checkArgumentsSeparatorForFullFunctionName(f->fullName));
}

void FunctionsListController::openDetails(int row, bool animated)
{
    if (row < 0 || size_t(row) >= m_functions.size())
        return;
    // The detail's action holds this list weakly: the list owns m_detail, and a strong capture
    // would keep both alive for good. Once the list is gone the action reports a refusal.
    pf::Weak<FunctionsListController> weak = std::static_pointer_cast<FunctionsListController>(shared_from_this());
    m_detail = pf::make<FunctionDetailViewController>(m_functionsData, m_functions[size_t(row)]);
    m_detail->setSelectAction([weak](const std::u16string& text) {
        auto me = weak.lock();
        return me && me->OnSelect(text);
    });
    // Remembered for saveStateWithCoder, which writes it while the details cover the list.
    m_functionIndex = row;
    if (pf::NavigationController* nav = navigationController())
        nav->pushViewController(m_detail, animated);
}

bool FunctionsListController::OnSelect(const std::u16string& fullName)
{
    if (!m_selectAction)
        return false;
    // The action may dismiss the browser and drop the last outside reference, yet members are
    // still used after it returns.
    pf::Ref<pf::Object> keep = shared_from_this();
    if (!m_selectAction(fullName))
        return false;
    if (pf::NavigationController* nav = navigationController())
        nav->popViewControllerAnimated(false);
    return true;
}

void FunctionsListController::saveStateWithCoder(pf::Coder& coder)
{
    pf::NavigationController* nav = navigationController();
    // A list outside any navigation controller counts as current, so no row is saved for it.
    const bool current = !nav || nav->topViewController() == this;
    coder.encodeBool(kFunctionsListIsCurrentKey, current);
    if (!current)
        coder.encodeInt32(kFunctionsListFunctionIndexKey, m_functionIndex);
}

void FunctionsListController::loadStateWithCoder(pf::Coder& coder)
{
    // Without the key there is nothing to restore, and a list that was on top needs no further
    // screen.
    if (!coder.containsValueForKey(kFunctionsListIsCurrentKey) || coder.decodeBool(kFunctionsListIsCurrentKey))
        return;
    // A row past the end (a damaged state or another catalogue) opens nothing.
    openDetails(coder.decodeInt32(kFunctionsListFunctionIndexKey), false);
}
