/*
 * Shows one function as two fixed rows, its full name and its description, and hands the name on
 * when the user inserts it. The constructor looks the function up and fills both cells at once,
 * before there is a view; loadView() builds the table and viewDidLoad() connects it and adds the
 * button. The table callbacks then serve those same two cells, and their texts also decide the row
 * heights. The name cell is the sole store of the full name: OnInsertButton() reads it back from
 * there.
 */
#include "apps/spreadsheet/panels/functions/FunctionDetailViewController.h"

#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/panels/functions/FunctionDetailCell.h"
#include "apps/spreadsheet/panels/functions/FunctionsData.h"
#include "platform/controllers/PfNavigationController.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfTextView.h"

FunctionDetailViewController::FunctionDetailViewController(const FunctionsData& data, const std::u16string& functionKey)
    : pf::ViewController("FunctionDetailsView")
{
    // An unknown key gives a null f, and the screen then shows two empty texts under their
    // captions. The pointer is used only inside this constructor, and the controller keeps no
    // reference to data.
    const FunctionsData::Function* f = data.functionFromAllForKey(functionKey);
    m_functionCategory = data.categoryNameForFunctionKey(functionKey);
    initViewWithFunctionName(f ? FunctionsData::checkArgumentsSeparatorForFullFunctionName(f->fullName) : u"",
                             f ? f->description : u"");
}

// The frames are starting sizes; the row heights the table gets come from calculateHeight(), not
// from the 100 and 200 here.
void FunctionDetailViewController::initViewWithFunctionName(const std::u16string& name,
                                                            const std::u16string& description)
{
    m_functionNameCell = FunctionDetailCell::create(pg::Rect{0, 0, 300, 100}, "FunctionNameCell");
    m_functionNameCell->nameLabel().setText(TabulorLocalizedString(u"Function"));
    m_functionNameCell->descriptionTextView().setText(name);
    m_functionDescriptionCell = FunctionDetailCell::create(pg::Rect{0, 0, 300, 200}, "FunctionDescriptionCell");
    m_functionDescriptionCell->nameLabel().setText(TabulorLocalizedString(u"Description"));
    m_functionDescriptionCell->descriptionTextView().setText(description);
}

void FunctionDetailViewController::loadView()
{
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, 320, 416});
    view->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    m_tableView = pf::make<pf::TableView>(pf::TableView::Style::Grouped);
    m_tableView->setFrame(view->bounds());
    m_tableView->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    view->addSubview(m_tableView);
    setView(view);
}

// Uses shared_from_this(), so the controller must already be held by a shared pointer; this wiring
// could not be done in the constructor.
void FunctionDetailViewController::viewDidLoad()
{
    auto self = std::static_pointer_cast<FunctionDetailViewController>(shared_from_this());
    pf::Weak<FunctionDetailViewController> weak = self;
    setTitle(m_functionCategory);
    // The handler captures a weak pointer because the button belongs to this controller's own
    // navigation item: a strong capture would be a cycle that keeps both alive.
    navigationItem().setRightBarButtonItem(pf::make<pf::BarButtonItem>(
        TabulorLocalizedString(u"Insert"), pf::BarButtonItem::Style::Done, self,
        [weak](pf::Object&, pf::BarButtonItem&) {
            if (auto me = weak.lock())
                me->OnInsertButton();
        }));
    m_tableView->setDataSource(pf::Weak<pf::TableViewDataSource>(std::shared_ptr<pf::TableViewDataSource>(self)));
    m_tableView->setTableDelegate(pf::Weak<pf::TableViewDelegate>(std::shared_ptr<pf::TableViewDelegate>(self)));
    m_tableView->reloadData();
}

void FunctionDetailViewController::OnInsertButton()
{
    if (!m_selectAction)
        return;
    // The detail screen may go while the action runs.
    pf::Ref<pf::Object> keep = shared_from_this();
    // The text passed on is the one displayed, with its argument separators already adapted by the
    // constructor. The screen is popped only when the action returns true; on false it stays so
    // the user can try again or go back. The navigation controller is asked for after the action,
    // since the action may have taken this screen out of it.
    if (m_selectAction(m_functionNameCell->descriptionTextView().text()))
        if (pf::NavigationController* nav = navigationController())
            nav->popViewControllerAnimated(false);
}

int FunctionDetailViewController::tableViewNumberOfRowsInSection(pf::TableView&, int section)
{
    return section == 0 ? 2 : 0;
}

// Returns the held cells themselves instead of dequeuing, so the texts set in the constructor stay
// in place when a row scrolls away. An index outside the two rows gets an empty plain cell.
pf::Ref<pf::TableViewCell> FunctionDetailViewController::tableViewCellForRowAtIndexPath(pf::TableView&,
                                                                                        const pf::IndexPath& p)
{
    if (p.section != 0 || p.row < 0 || p.row > 1)
        return pf::TableViewCell::create(pf::TableViewCell::Style::Default, "");
    return p.row == 0 ? m_functionNameCell : m_functionDescriptionCell;
}

// Uses the same bounds test as the cell callback, so the two agree on which rows are real; 60 is
// the answer for the rest.
double FunctionDetailViewController::tableViewHeightForRowAtIndexPath(pf::TableView&, const pf::IndexPath& p)
{
    if (p.section != 0 || p.row < 0 || p.row > 1)
        return 60;
    return (p.row == 0 ? m_functionNameCell : m_functionDescriptionCell)->calculateHeight();
}

void FunctionDetailViewController::tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p)
{
    t.deselectRowAtIndexPath(p, false);
}
