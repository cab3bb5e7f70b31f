/*
 * Declares a view that owns its wheel and acts as the wheel's data source and delegate. Instances
 * are meant to come from create(), which fills the members that the other methods use. The wheel
 * has one component, whose rows match the items one to one.
 */
#pragma once
#include "platform/controls/PfPickerView.h"

#include <functional>
#include <string>
#include <vector>

class NumberFormatPickerTitle;

// The wheel of a list parameter's choices under a 40-point band naming the
// parameter. Rows are 44 points high, in Helvetica 20 bold (italic on the
// current choice), red for names that begin with "[red]". Turning the wheel
// calls the action with the row.
class NumberFormatPickerView : public pf::View, public pf::PickerViewDataSource, public pf::PickerViewDelegate
{
public:
    // create(), sizeThatFits() and layoutSubviews() all use this height, so the band and the wheel
    // meet without a gap.
    static constexpr double kTitleHeight = 40;
    static constexpr double kRowHeight = 44;
    using SelectAction = std::function<void(int row)>;

    // Leaves the wheel and the title object null; selectedRow(), selectRow(), sizeThatFits() and
    // layoutSubviews() need them.
    NumberFormatPickerView() = default;
    ~NumberFormatPickerView() override;
    static pf::Ref<NumberFormatPickerView> create(const std::vector<std::u16string>& items,
                                                  const std::u16string& title, int currentIndex);
    const char* className() const override { return "NumberFormatPickerView"; }

    // Replaces any earlier action. An empty one is allowed, and turns of the wheel then go
    // unreported.
    void setAction(SelectAction action) { m_onSelectAction = std::move(action); }
    bool hasAction() const { return static_cast<bool>(m_onSelectAction); }
    const std::vector<std::u16string>& itemsArray() const { return m_itemsArray; }
    const std::u16string& selectionTitle() const { return m_selectionTitle; }
    // The index passed to create(), which turning the wheel does not change; selectedRow() gives
    // the wheel's own position.
    int currentItemIndex() const { return m_currentItemIndex; }
    double pickerWidth() const { return m_pickerWidth; }
    int selectedRow() const;
    void selectRow(int row, bool animated);
    pf::PickerView& picker() const { return *m_picker; }

    pf::Size sizeThatFits(pf::Size size) const override;
    void layoutSubviews() override;

    int numberOfComponentsInPickerView(pf::PickerView&) override { return 1; }
    int pickerViewNumberOfRowsInComponent(pf::PickerView&, int) override { return int(m_itemsArray.size()); }
    double pickerViewWidthForComponent(pf::PickerView&, int) override { return m_pickerWidth; }
    double pickerViewRowHeightForComponent(pf::PickerView&, int) override { return kRowHeight; }
    pf::Ref<pf::View> pickerViewViewForRowForComponentReusingView(pf::PickerView& p, int row, int component,
                                                                   const pf::Ref<pf::View>& reusing) override;
    void pickerViewDidSelectRowInComponent(pf::PickerView& p, int row, int component) override;

private:
    // The names as given, with any "[red]" prefix still on; it is taken off when a row is measured
    // or shown.
    std::vector<std::u16string> m_itemsArray;
    std::u16string m_selectionTitle;
    pf::Ref<NumberFormatPickerTitle> m_titleLayer;
    pf::Ref<pf::PickerView> m_picker;
    // Not range-checked: an index outside the list just leaves no row in italic.
    int m_currentItemIndex = 0;
    double m_maxItemWidth = 0;
    double m_pickerWidth = 100;
    // The frame given to each row's view, 20 points narrower than the column.
    pg::Rect m_itemRect;
    SelectAction m_onSelectAction;
};
