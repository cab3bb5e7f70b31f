#pragma once
#include "apps/kit/drawing/StateStorage.h"
#include "platform/controllers/PfViewController.h"
#include "platform/controls/PfTableView.h"

#include <functional>
#include <string>
#include <vector>

class FunctionDetailViewController;
class FunctionsData;

// The second level of the insert-function browser: the functions of one
// category in case-insensitive order. A tap hands the function's full name
// to the select action; the detail button opens its description.
class FunctionsListController : public pf::ViewController,
                                public pf::TableViewDataSource,
                                public pf::TableViewDelegate,
                                public StateStorable
{
public:
    using SelectAction = std::function<bool(const std::u16string& fullName)>;

    // The data object stays its owner's (the category list, which outlives
    // this list).
    FunctionsListController(const FunctionsData& data, unsigned categoryIndex);
    const char* className() const override { return "FunctionsListController"; }

    void setSelectAction(SelectAction a) { m_selectAction = std::move(a); }
    const std::vector<std::u16string>& functions() const { return m_functions; }
    unsigned categoryIndex() const { return m_categoryIndex; }
    int functionIndex() const { return m_functionIndex; }
    const pf::Ref<FunctionDetailViewController>& detailController() const { return m_detail; }
    pf::TableView& tableView() const { return *m_tableView; }

    void loadView() override;
    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation) override { return false; }

    // The tap on a row and its detail button; rows past the end do nothing.
    void selectFunction(int row);
    void openDetails(int row, bool animated = true);
    bool OnSelect(const std::u16string& fullName);

    int tableViewNumberOfRowsInSection(pf::TableView&, int) override;
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    void tableViewAccessoryButtonTappedForRowWithIndexPath(pf::TableView& t, const pf::IndexPath& p) override;

    void saveStateWithCoder(pf::Coder& coder) override;
    void loadStateWithCoder(pf::Coder& coder) override;

private:
    const FunctionsData& m_functionsData;
    unsigned m_categoryIndex;
    std::vector<std::u16string> m_functions;
    int m_functionIndex = -1;
    pf::Ref<FunctionDetailViewController> m_detail;
    pf::Ref<pf::TableView> m_tableView;
    SelectAction m_selectAction;
};

// Case-insensitive order of function keys (ties in code-unit order).
bool FunctionKeyLess(const std::u16string& a, const std::u16string& b);
