#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "apps/kit/drawing/StateStorage.h"
#include "platform/controls/PfPickerView.h"

// Two wheels: font names and sizes. Sizes are counts of twentieths of a
// point; in a size given, bit 31 flags a selection of several sizes (the
// low bits hold the size to show). The current name or size is inserted
// where the fixed lists lack it.
class FontPickerView : public pf::View,
                       public pf::PickerViewDelegate,
                       public pf::PickerViewDataSource,
                       public StateStorable
{
public:
    static constexpr uint32_t kMultiSizeFlag = 0x80000000u;
    static pf::Ref<FontPickerView> create(const pg::Rect& frame);
    static pf::Ref<FontPickerView> create(const pg::Rect& frame, const std::u16string& fontName, uint32_t fontSize);
    const char* className() const override { return "FontPickerView"; }

    void updateWithFontNameAndFontSize(const std::u16string& fontName, uint32_t fontSize);
    // The picked name; empty when nothing or the "Multiple" entry is picked.
    std::u16string FontName() const;
    // The picked size in twentieths of a point; 0 when nothing is picked,
    // for the last row of a flagged size, or for an empty row.
    uint32_t FontSize() const;
    int selectedRowInComponent(int component) const;
    static std::u16string multipleFontNames();
    // Told (without argument) when a row is picked; not retained.
    void setSelectionAction(const pf::Action& a) { m_selection = a; }

    pf::PickerView* pickerView() const { return m_pickerView.get(); }
    const std::vector<std::u16string>& fontNamesArray() const { return m_fontNames; }
    const std::vector<std::u16string>& fontSizesArray() const { return m_fontSizes; }

    int numberOfComponentsInPickerView(pf::PickerView& p) override;
    int pickerViewNumberOfRowsInComponent(pf::PickerView& p, int component) override;
    double pickerViewWidthForComponent(pf::PickerView& p, int component) override;
    double pickerViewRowHeightForComponent(pf::PickerView& p, int component) override;
    pf::Ref<pf::View> pickerViewViewForRowForComponentReusingView(pf::PickerView& p, int row, int component,
                                                                   const pf::Ref<pf::View>& reusing) override;
    void pickerViewDidSelectRowInComponent(pf::PickerView& p, int row, int component) override;

    void saveStateWithCoder(pf::Coder& coder) override;
    void loadStateWithCoder(pf::Coder& coder) override;
    void layoutSubviews() override;
    pf::Size sizeThatFits(pf::Size size) const override;

protected:
    // Builds the wheels in the frame (for create and for subclasses).
    void setUp(const pg::Rect& frame);

private:
    pf::Ref<pf::PickerView> m_pickerView;
    std::vector<std::u16string> m_fontNames, m_fontSizes;
    pf::Action m_selection;
    std::u16string m_defFontName;
    uint32_t m_defFontSize = 0;
    bool m_defFontSizeMultiSize = false;
};
