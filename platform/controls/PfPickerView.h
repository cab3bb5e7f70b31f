#pragma once
#include <string>
#include <vector>

#include "platform/controls/PfScrollView.h"

namespace pf {

class PickerView;

class PickerViewDataSource
{
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView& p) = 0;
    virtual int pickerViewNumberOfRowsInComponent(PickerView& p, int component) = 0;
};

class PickerViewDelegate
{
public:
    virtual ~PickerViewDelegate() = default;
    // Negative: the default (the picker's width shared equally; 44).
    virtual double pickerViewWidthForComponent(PickerView& p, int component) { (void)p, (void)component; return -1; }
    virtual double pickerViewRowHeightForComponent(PickerView& p, int component)
    {
        (void)p, (void)component;
        return -1;
    }
    virtual std::u16string pickerViewTitleForRowForComponent(PickerView& p, int row, int component)
    {
        (void)p, (void)row, (void)component;
        return std::u16string();
    }
    // A view for the row instead of a title; `reusing` is a view this
    // picker showed before for another row (null when none is free).
    virtual Ref<View> pickerViewViewForRowForComponentReusingView(PickerView& p, int row, int component,
                                                                   const Ref<View>& reusing)
    {
        (void)p, (void)row, (void)component, (void)reusing;
        return nullptr;
    }
    virtual void pickerViewDidSelectRowInComponent(PickerView& p, int row, int component)
    {
        (void)p, (void)row, (void)component;
    }
};

// Wheels of rows side by side, 320 x 216 unless sized otherwise. Each wheel
// follows the finger, decelerates and settles in 0.25 s on the row nearest
// the selection band across the middle, then tells the delegate the row
// selected (when it changed); a tap on a row brings it to the band and
// selects it. Selecting by code tells nobody.
class PickerView : public View
{
public:
    static constexpr double kWidth = 320;
    static constexpr double kHeight = 216;
    static constexpr double kSettle = 0.25;
    PickerView();
    ~PickerView() override;
    const char* className() const override { return "PickerView"; }
    std::string describeState() const override;

    void setDataSource(const Weak<PickerViewDataSource>& d);
    void setDelegate(const Weak<PickerViewDelegate>& d);
    bool showsSelectionIndicator() const { return m_showsIndicator; }
    void setShowsSelectionIndicator(bool s);
    int numberOfComponents() const { return int(m_wheels.size()); }
    int numberOfRowsInComponent(int component) const;
    Size rowSizeForComponent(int component) const;
    // -1 when the component has no rows.
    int selectedRowInComponent(int component) const;
    void selectRowInComponent(int row, int component, bool animated);
    void reloadAllComponents();
    void reloadComponent(int component);
    // The view showing a row (null when it is out of view).
    View* viewForRowForComponent(int row, int component) const;

    void layoutSubviews() override;
    void drawRect(const pg::Rect& r) override;
    Size sizeThatFits(Size) const override { return Size{kWidth, kHeight}; }

    class Wheel;

private:
    friend class Wheel;
    void build();
    std::vector<pg::Rect> wheelFrames(int n);
    void settled(int component);

    Weak<PickerViewDataSource> m_dataSource;
    Weak<PickerViewDelegate> m_delegate;
    bool m_showsIndicator = false;
    bool m_built = false;
    std::vector<Ref<Wheel>> m_wheels;
    Ref<View> m_band;
};

} // namespace pf
