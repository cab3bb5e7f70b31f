/*
 * Declares a chooser that is at once the data source and delegate of its table, the delegate of
 * its inner navigation controller and a storable piece of panel state. The caller supplies a
 * format, a target and two actions, and the actions' answers decide whether the chooser closes.
 * The given format is kept beside the current one so that returning to its type restores it.
 */
#pragma once
#include "apps/kit/drawing/StateStorage.h"
#include "platform/controllers/PfNavigationController.h"
#include "platform/controls/PfTableView.h"

#include <functional>
#include <memory>
#include <vector>

class NumberFormat;
class NumberFormatSelController;
class NumberFormatTableCell;

// The number-format chooser: the nine format types in a list with the
// chosen one checked, each type with parameters opening its parameter
// screen. Accepting sends the chosen format to the target; the target's
// answer YES closes the chooser, as does a cancel it answers YES.
class NumberFormatController : public pf::ViewController,
                               public pf::TableViewDataSource,
                               public pf::TableViewDelegate,
                               public pf::NavigationControllerDelegate,
                               public StateStorable
{
public:
    using SelectAction = std::function<bool(pf::Object& target, const std::shared_ptr<NumberFormat>& format)>;
    using CancelAction = std::function<bool(pf::Object& target)>;

    // initWithNumberFormat: format is both the given and the current one.
    explicit NumberFormatController(const std::shared_ptr<NumberFormat>& format);
    ~NumberFormatController() override;
    const char* className() const override { return "NumberFormatController"; }

    // Kept weakly, so the caller must keep the target alive for the actions to reach it.
    void setTarget(const pf::Ref<pf::Object>& target) { m_target = target; }
    void setSelectAction(SelectAction a) { m_selectAction = std::move(a); }
    void setCancelAction(CancelAction a) { m_cancelAction = std::move(a); }

    const std::shared_ptr<NumberFormat>& curNumberFormat() const { return m_curNumberFormat; }
    // This accessor and the next two dereference pointers that loadView() fills, so the view must
    // be loaded first.
    pf::NavigationController& innerNavigationController() const { return *m_navigationController; }
    pf::ViewController& innerResourceController() const { return *m_innerResourceController; }
    pf::TableView& mainTableView() const { return *m_mainTableView; }
    const pf::Ref<NumberFormatSelController>& selController() const { return m_selController; }
    // The row is not range-checked: it must be at least 0 and below the number of cells.
    NumberFormatTableCell& cell(int row) const { return *m_tableCells[size_t(row)]; }
    // The first checked row, or the row count when none is.
    int checkedRow() const;

    void loadView() override;
    void viewDidLoad() override;
    std::vector<pf::ViewController*> visibleChildren() const override;
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation) override { return false; }

    void SelectRow(int type);
    // Selects the type and then opens its parameter screen, if it has parameters.
    void OnCellAccessory(int type);
    void OnSelect();
    void OnCancel();

    int tableViewNumberOfRowsInSection(pf::TableView&, int) override;
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    void tableViewAccessoryButtonTappedForRowWithIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    void navigationControllerWillShowViewControllerAnimated(pf::NavigationController& n, pf::ViewController& c,
                                                            bool animated) override;

    void saveStateWithCoder(pf::Coder& coder) override;
    void loadStateWithCoder(pf::Coder& coder) override;

private:
    void InitView();
    void openParameters(int type);
    void close();

    // The format passed to the constructor; the pointer is never replaced.
    std::shared_ptr<NumberFormat> m_givenFormat;
    // The format that OnSelect() sends and that a parameter screen is given.
    std::shared_ptr<NumberFormat> m_curNumberFormat;
    pf::Ref<pf::NavigationController> m_navigationController;
    pf::Ref<pf::ViewController> m_innerResourceController;
    pf::Ref<pf::TableView> m_mainTableView;
    // One cell per format type, indexed by type. The table is handed these very cells, so their
    // check marks are the record of the chosen row.
    std::vector<pf::Ref<NumberFormatTableCell>> m_tableCells;
    // The parameter screen opened last. It is null until the first one opens and stays set after
    // going back to the list.
    pf::Ref<NumberFormatSelController> m_selController;
    pf::Weak<pf::Object> m_target;
    SelectAction m_selectAction;
    CancelAction m_cancelAction;
};
