/*
 * Runs the function browser as a navigation inside this controller's own view, with the category
 * list as its root. Tapping a category pushes a FunctionsListController, whose choice comes back
 * through a callback into onSelect(). onSelect() and onCancel() forward to actions on a weakly
 * held target, and both may end in the dismiss action. The function data is loaded at construction
 * and shared by the levels, and a category's row number is also its index in that data. Saving and
 * restoring rely on this: the open category is stored as an index and reopened through
 * openCategory().
 */
#include "apps/spreadsheet/panels/functions/FunctionsCategoriesListController.h"

#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/panels/functions/FunctionsData.h"
#include "apps/spreadsheet/panels/functions/FunctionsListController.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfLabel.h"
#include "platform/store/PfCoder.h"

namespace {
// Keys of the saved state, used by both the save and the load below. If the first one is missing
// on load, the browser stays at the category list.
const char* const kFunctionsCategoriesIsCurrentKey = "FunctionsCategoriesIsCurrentController";
const char* const kFunctionsCategoryIndexKey = "Functions_CurrentCategoryIndex";
const char* const kFunctionsInterruptedInputKey = "FunctionsCategoriesInterruptedInput";
} // namespace

FunctionsCategoriesListController::FunctionsCategoriesListController()
    : pf::ViewController("FunctionsCategoriesListView"), m_functionsData(std::make_unique<FunctionsData>())
{
}

// The navigation holds a raw pointer to this object as its parent, set in loadView(); it is
// cleared here in case someone else keeps the navigation alive longer. The keyboard goes back only
// if input was interrupted and the earlier responder still exists and accepts it.
FunctionsCategoriesListController::~FunctionsCategoriesListController()
{
    if (m_navController)
        m_navController->setParent(nullptr);
    if (m_interruptedInput)
        if (pf::Ref<pf::Responder> r = m_firstResponderID.lock())
            if (r->canBecomeFirstResponder())
                r->becomeFirstResponder();
}

void FunctionsCategoriesListController::loadView()
{
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, 320, 460});
    view->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    setView(view);
    m_mainTableView = pf::make<pf::TableView>(pf::TableView::Style::Plain);
    // A plain controller carries the category list as the navigation's root, while this object
    // stays outside as the parent and acts as the table's data source and delegate.
    m_innerResourceController = pf::make<pf::ViewController>();
    pf::Ref<pf::View> listView = pf::View::create(pg::Rect{0, 0, 320, 416});
    m_mainTableView->setFrame(listView->bounds());
    m_mainTableView->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    listView->addSubview(m_mainTableView);
    m_innerResourceController->setView(listView);
    m_navController = pf::make<pf::NavigationController>(m_innerResourceController);
    m_navController->setParent(this);
}

void FunctionsCategoriesListController::viewDidLoad()
{
    auto self = std::static_pointer_cast<FunctionsCategoriesListController>(shared_from_this());
    pf::Weak<FunctionsCategoriesListController> weak = self;
    pf::View& navView = m_navController->view();
    navView.setFrame(view().bounds());
    navView.setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    view().addSubview(m_navController->viewRef());
    m_innerResourceController->setTitle(TabulorLocalizedString(u"FunctionsTitle"));
    // Read only here, so hideCancelButton() has no effect once the view has loaded.
    if (!m_hideCancelButton)
        m_innerResourceController->navigationItem().setLeftBarButtonItem(
            pf::make<pf::BarButtonItem>(TabulorLocalizedString(u"Cancel"), pf::BarButtonItem::Style::Bordered, self,
                                        [weak](pf::Object&, pf::BarButtonItem&) {
                                            if (auto me = weak.lock())
                                                me->onCancel();
                                        }));
    // Comes after the title and the button are set, because the navigation was already built
    // around this controller in loadView().
    m_navController->itemsChanged();
    m_mainTableView->setDataSource(pf::Weak<pf::TableViewDataSource>(std::shared_ptr<pf::TableViewDataSource>(self)));
    m_mainTableView->setTableDelegate(pf::Weak<pf::TableViewDelegate>(std::shared_ptr<pf::TableViewDelegate>(self)));
    m_mainTableView->reloadData();
}

// Empty until loadView() has made the navigation.
std::vector<pf::ViewController*> FunctionsCategoriesListController::visibleChildren() const
{
    if (!m_navController)
        return {};
    return {m_navController.get()};
}

int FunctionsCategoriesListController::tableViewNumberOfRowsInSection(pf::TableView&, int)
{
    return int(m_functionsData->categoriesArray().size());
}

pf::Ref<pf::TableViewCell> FunctionsCategoriesListController::tableViewCellForRowAtIndexPath(pf::TableView& t,
                                                                                             const pf::IndexPath& p)
{
    pf::Ref<pf::TableViewCell> cell = t.dequeueReusableCellWithIdentifier("CategoryTableCell");
    if (!cell)
        cell = pf::TableViewCell::create(pf::TableViewCell::Style::Default, "CategoryTableCell");
    // Set for reused cells too, as is the text, since a dequeued cell may still show another
    // category.
    cell->setAccessoryType(pf::TableViewCell::AccessoryType::DisclosureIndicator);
    cell->textLabel().setText(p.row >= 0 ? m_functionsData->categoryNameForIndex(unsigned(p.row)) : u"");
    return cell;
}

void FunctionsCategoriesListController::tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p)
{
    t.deselectRowAtIndexPath(p, false);
    openCategory(p.row);
}

// Shared by the row tap and by loadStateWithCoder(). A row out of range returns before anything
// changes, so m_currentCategoryIndex keeps its old value; the restore relies on that to see
// whether the category opened.
void FunctionsCategoriesListController::openCategory(int row, bool animated)
{
    if (row < 0 || size_t(row) >= m_functionsData->categoriesArray().size())
        return;
    // Asking for the view makes sure it is loaded, since m_navController, used below, is created
    // in loadView().
    view();
    pf::Weak<FunctionsCategoriesListController> weak =
        std::static_pointer_cast<FunctionsCategoriesListController>(shared_from_this());
    m_functionsListController.reset();
    m_functionsListController = pf::make<FunctionsListController>(*m_functionsData, unsigned(row));
    // Captures a weak pointer: this object owns the list controller, so a strong one would keep
    // both alive for good. If the browser has gone, the choice counts as not taken.
    m_functionsListController->setSelectAction([weak](const std::u16string& text) {
        auto me = weak.lock();
        return me && me->onSelect(text);
    });
    m_navController->pushViewController(m_functionsListController, animated);
    // Stays set after the user goes back to the categories; saveStateWithCoder() therefore checks
    // which controller is on top instead of looking at this index.
    m_currentCategoryIndex = row;
}

// False means the name was not taken: the target has gone, no action is set, or the action
// refused. In none of these cases is the dismiss action called.
bool FunctionsCategoriesListController::onSelect(const std::u16string& fullName)
{
    pf::Ref<pf::Object> target = m_target.lock();
    if (!target || !m_selectAction)
        return false;
    // The action may release the browser, yet m_dismissAction is still read afterwards; this
    // reference keeps the object alive until the return.
    pf::Ref<pf::Object> keep = shared_from_this();
    if (!m_selectAction(*target, fullName))
        return false;
    if (m_dismissAction)
        m_dismissAction(*target);
    return true;
}

// Unlike onSelect(), a missing target or cancel action does not block: only a cancel action that
// returns false keeps the browser open. With a target but no cancel action, the dismiss action
// runs straight away and the result is true.
bool FunctionsCategoriesListController::onCancel()
{
    pf::Ref<pf::Object> target = m_target.lock();
    pf::Ref<pf::Object> keep = shared_from_this();
    if (target && m_cancelAction && !m_cancelAction(*target))
        return false;
    if (target && m_dismissAction)
        m_dismissAction(*target);
    return true;
}

void FunctionsCategoriesListController::saveStateWithCoder(pf::Coder& coder)
{
    // A browser whose view was never loaded counts as standing at the category list. In that case
    // the flag alone is written, and the load stops after reading it.
    const bool current = !m_navController || m_navController->topViewController() == m_innerResourceController.get();
    coder.encodeBool(kFunctionsCategoriesIsCurrentKey, current);
    if (current)
        return;
    coder.encodeInt32(kFunctionsCategoryIndexKey, m_currentCategoryIndex);
    coder.encodeBool(kFunctionsInterruptedInputKey, m_interruptedInput);
    // The list writes into the same coder, so its keys must differ from the ones used here.
    if (m_functionsListController)
        m_functionsListController->saveStateWithCoder(coder);
}

void FunctionsCategoriesListController::loadStateWithCoder(pf::Coder& coder)
{
    view();
    if (!coder.containsValueForKey(kFunctionsCategoriesIsCurrentKey) ||
        coder.decodeBool(kFunctionsCategoriesIsCurrentKey))
        return;
    const int index = coder.decodeInt32(kFunctionsCategoryIndexKey);
    m_interruptedInput = coder.decodeBool(kFunctionsInterruptedInputKey);
    // Restored levels appear at once (a navigation that is still sliding
    // would refuse the next push).
    openCategory(index, false);
    // The comparison shows whether the category really opened. With 10 categories and a saved
    // index of 12, openCategory() returns early, the current index stays -1 in a new browser, and
    // the list's part of the state is left unread.
    if (m_functionsListController && m_currentCategoryIndex == index)
        m_functionsListController->loadStateWithCoder(coder);
}
