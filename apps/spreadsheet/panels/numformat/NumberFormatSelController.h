#pragma once
#include "apps/kit/drawing/StateStorage.h"
#include "platform/controllers/PfViewController.h"
#include "platform/controls/PfTableView.h"

#include <memory>
#include <vector>

class NumberFormat;
class NumberFormatAccessoryButton;
class NumberFormatPickerView;
class NumberFormatSelCancelView;
namespace pf {
class BarButtonItem;
class Switch;
}

// The parameters of one format type: a row per parameter, a list
// parameter's current choice on a button that opens the choice wheel from
// the bottom, the thousands separator on a switch. The model follows the
// wheel at once; Done accepts the whole chooser.
class NumberFormatSelController : public pf::ViewController,
                                  public pf::TableViewDataSource,
                                  public pf::TableViewDelegate,
                                  public StateStorable
{
public:
    static constexpr double kSlideDuration = 0.3;
    // initWithNumberFormat: edits format (shared with the list screen).
    explicit NumberFormatSelController(const std::shared_ptr<NumberFormat>& format);
    ~NumberFormatSelController() override;
    const char* className() const override { return "NumberFormatSelController"; }

    void setTarget(const pf::Action& selectAction) { m_selectAction = selectAction; }
    const std::shared_ptr<NumberFormat>& numberFormat() const { return m_numberFormat; }
    NumberFormatSelCancelView& mainTableView() const { return *m_mainTableView; }
    const pf::Ref<pf::BarButtonItem>& doneItem() const { return m_doneItem; }
    const pf::Ref<NumberFormatPickerView>& selectionPicker() const { return m_selectionPicker; }
    int editedRow() const { return m_editedRow; }
    // The button of a list parameter's row, the switch of the on/off one.
    NumberFormatAccessoryButton* accessoryButton(int row) const;
    pf::Switch* switchOf(int row) const;

    void loadView() override;
    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation) override { return false; }

    // Done: accepts the chooser's current format.
    void OnSelect();
    // Closes the open wheel (the model keeps what the wheel chose).
    void CancelEditing();
    void OnAcceptSelection();
    void OnAccessoryPressed(NumberFormatAccessoryButton& button);
    void OnSwitchChanged(pf::Switch& control);
    void OnPickerSelected(int row);
    void ShowPickerSelection(int row, const std::vector<std::u16string>& items, const std::u16string& title,
                             int currentIndex);

    int tableViewNumberOfRowsInSection(pf::TableView&, int) override;
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    double tableViewHeightForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;

    void saveStateWithCoder(pf::Coder& coder) override;
    void loadStateWithCoder(pf::Coder& coder) override;

private:
    void InitView();
    void tapRow(int row);
    void retitle(int row);
    bool isListRow(int row) const;
    // The height of the area the screen's container fills (the navigation
    // controller's view less its bar).
    double areaHeight();
    void AnimationDidStop();
    void EditCloseAnimationDidStop();

    std::shared_ptr<NumberFormat> m_numberFormat;
    std::vector<pf::Ref<pf::TableViewCell>> m_tableCells;
    pf::Ref<NumberFormatPickerView> m_selectionPicker;
    pf::Ref<NumberFormatSelCancelView> m_mainTableView;
    pf::Ref<pf::BarButtonItem> m_doneItem;
    pf::Action m_selectAction;
    int m_editedRow = -1;
    int m_shouldStartEditRow = -1;
};
