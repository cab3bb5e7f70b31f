#pragma once
#include "apps/kit/drawing/StateStorage.h"
#include "platform/controllers/PfNavigationController.h"
#include "platform/controls/PfTableView.h"

#include <functional>
#include <memory>
#include <string>

class FunctionsData;
class FunctionsListController;

// The insert-function browser, presented modally: a navigation of the
// function categories, the functions of one category and one function's
// details. A chosen function's full name goes to the target's select action;
// an accepted choice or a cancel then asks the target to dismiss the
// browser. When the browser goes and it interrupted text input, the object
// that had the keyboard gets it back.
class FunctionsCategoriesListController : public pf::ViewController,
                                          public pf::TableViewDataSource,
                                          public pf::TableViewDelegate,
                                          public StateStorable
{
public:
    using SelectAction = std::function<bool(pf::Object& target, const std::u16string& fullName)>;
    using CancelAction = std::function<bool(pf::Object& target)>;
    using DismissAction = std::function<void(pf::Object& target)>;

    FunctionsCategoriesListController();
    ~FunctionsCategoriesListController() override;
    const char* className() const override { return "FunctionsCategoriesListController"; }

    void setTarget(const pf::Ref<pf::Object>& target) { m_target = target; }
    void setSelectAction(SelectAction a) { m_selectAction = std::move(a); }
    void setCancelAction(CancelAction a) { m_cancelAction = std::move(a); }
    // The target's formulaBarDismissFunctionPicker (none: not implemented).
    void setDismissAction(DismissAction a) { m_dismissAction = std::move(a); }
    void setFirstResponderID(const pf::Weak<pf::Responder>& r) { m_firstResponderID = r; }
    bool interruptedInput() const { return m_interruptedInput; }
    void setInterruptedInput(bool i) { m_interruptedInput = i; }
    // Before the view loads: no Cancel button.
    void hideCancelButton() { m_hideCancelButton = true; }

    const FunctionsData& functionsData() const { return *m_functionsData; }
    const pf::Ref<FunctionsListController>& functionsListController() const { return m_functionsListController; }
    int currentCategoryIndex() const { return m_currentCategoryIndex; }
    pf::NavigationController& innerNavigationController() const { return *m_navController; }
    pf::ViewController& innerResourceController() const { return *m_innerResourceController; }
    pf::TableView& mainTableView() const { return *m_mainTableView; }

    void loadView() override;
    void viewDidLoad() override;
    std::vector<pf::ViewController*> visibleChildren() const override;
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation) override { return false; }

    // The tap on a category row (animated); a row past the end opens
    // nothing.
    void openCategory(int row, bool animated = true);
    bool onSelect(const std::u16string& fullName);
    bool onCancel();

    int tableViewNumberOfRowsInSection(pf::TableView&, int) override;
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;

    void saveStateWithCoder(pf::Coder& coder) override;
    void loadStateWithCoder(pf::Coder& coder) override;

private:
    std::unique_ptr<FunctionsData> m_functionsData;
    pf::Ref<FunctionsListController> m_functionsListController;
    int m_currentCategoryIndex = -1;
    pf::Weak<pf::Object> m_target;
    SelectAction m_selectAction;
    CancelAction m_cancelAction;
    DismissAction m_dismissAction;
    pf::Weak<pf::Responder> m_firstResponderID;
    bool m_interruptedInput = false;
    bool m_hideCancelButton = false;
    pf::Ref<pf::NavigationController> m_navController;
    pf::Ref<pf::ViewController> m_innerResourceController;
    pf::Ref<pf::TableView> m_mainTableView;
};
