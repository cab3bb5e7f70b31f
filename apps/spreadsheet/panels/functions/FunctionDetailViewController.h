/*
 * Declares the details screen for a single function. Its content is fixed at construction: to show
 * another function, make a new controller. The select action is set separately, and its answer
 * decides whether the screen is popped after an insert.
 */
#pragma once
#include "platform/controllers/PfViewController.h"
#include "platform/controls/PfTableView.h"

#include <functional>
#include <string>

class FunctionDetailCell;
class FunctionsData;

// The third level of the insert-function browser: the full name of one
// function with its argument list and its description, titled with the
// function's category, and an "Insert" button handing the full name to the
// select action.
class FunctionDetailViewController : public pf::ViewController,
                                     public pf::TableViewDataSource,
                                     public pf::TableViewDelegate
{
public:
    using SelectAction = std::function<bool(const std::u16string& fullName)>;

    // The data is needed only during the call. A key that is not found gives empty texts, not an
    // error.
    FunctionDetailViewController(const FunctionsData& data, const std::u16string& functionKey);
    const char* className() const override { return "FunctionDetailViewController"; }

    // Without an action the Insert button does nothing. The action returns true when it has taken
    // the name.
    void setSelectAction(SelectAction a) { m_selectAction = std::move(a); }
    // Empty when no category from the third on holds the function.
    const std::u16string& functionCategory() const { return m_functionCategory; }
    FunctionDetailCell& functionNameCell() const { return *m_functionNameCell; }
    FunctionDetailCell& functionDescriptionCell() const { return *m_functionDescriptionCell; }
    // Valid only once loadView() has run; the two cells above exist from construction on.
    pf::TableView& tableView() const { return *m_tableView; }

    void loadView() override;
    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation) override { return false; }
    void OnInsertButton();

    int tableViewNumberOfRowsInSection(pf::TableView&, int section) override;
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    double tableViewHeightForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;

private:
    // Creates both cells, so it must run before anything reads them.
    void initViewWithFunctionName(const std::u16string& name, const std::u16string& description);

    std::u16string m_functionCategory;
    // Owned here for the controller's whole life and lent to the table.
    pf::Ref<FunctionDetailCell> m_functionNameCell;
    pf::Ref<FunctionDetailCell> m_functionDescriptionCell;
    pf::Ref<pf::TableView> m_tableView;
    SelectAction m_selectAction;
};
