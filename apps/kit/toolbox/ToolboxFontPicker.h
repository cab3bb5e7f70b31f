#pragma once
#include <cstdint>
#include <string>

#include "apps/kit/dialogs/FontPickerView.h"
#include "apps/kit/toolbox/ToolboxProtocols.h"

// What the font page offers its font picker: the name and size to show and
// the choice made (sizes in twentieths of a point, bit 31 set
// for several sizes).
class ToolboxFontPickerProtocol
{
public:
    virtual ~ToolboxFontPickerProtocol() = default;
    virtual std::u16string fontName() = 0;
    virtual uint32_t fontSize() = 0;
    virtual void setFontNameWithFontSize(const std::u16string& name, uint32_t size) = 0;
};

// The full-size font name and size wheels of the toolbox; a row picked goes
// to the font page.
class ToolboxFontPicker : public FontPickerView, public ToolboxItemProtocol
{
public:
    static pf::Ref<ToolboxFontPicker> create(ToolboxFontPickerProtocol* fontDelegate);
    const char* className() const override { return "ToolboxFontPicker"; }
    ToolboxFontPickerProtocol* fontPickerDelegate() const { return m_fontDelegate; }
    void setFontPickerDelegate(ToolboxFontPickerProtocol* d) { m_fontDelegate = d; }

    void setDelegate(ToolboxProtocol* toolbox) override { m_toolbox = toolbox; }
    std::u16string title() override;
    double contentHeightForOrientation(bool) override;
    bool responds(const char* selector) const override;
    bool fullSize() override { return true; }
    void documentSelectionChanged() override;
    void pickerViewDidSelectRowInComponent(pf::PickerView& p, int row, int component) override;

    ToolboxFontPicker() = default;

private:
    ToolboxFontPickerProtocol* m_fontDelegate = nullptr;
    ToolboxProtocol* m_toolbox = nullptr;
};
