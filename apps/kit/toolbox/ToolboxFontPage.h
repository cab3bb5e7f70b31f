#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "apps/kit/toolbox/ToolboxColorPicker.h"
#include "apps/kit/toolbox/ToolboxFontPicker.h"
#include "apps/kit/toolbox/ToolboxProtocols.h"
#include "platform/ui/PfView.h"

class StickySegmentedControl;
class ToolboxColorControl;

// The owner of a font page (the editor screen): the selection's font, size
// (twentieths of a point; bit 31 set for several sizes, the low bits the
// size to show), styles and colours. isBold, isItalic and isUnderline answer
// above 0 for on, 0 for off and below 0 for not available. The optional
// colour modes ("fontColorMode", "highlightColorMode") are asked only when
// responds() names them.
class ToolboxFontProtocol
{
public:
    virtual ~ToolboxFontProtocol() = default;
    virtual std::u16string fontName() = 0;
    virtual uint32_t fontSize() = 0;
    virtual void setFontNameWithFontSize(const std::u16string& name, uint32_t size) = 0;
    virtual int isBold() = 0;
    virtual int isItalic() = 0;
    virtual int isUnderline() = 0;
    virtual void toggleBold() = 0;
    virtual void toggleItalic() = 0;
    virtual void toggleUnderline() = 0;
    virtual std::optional<pf::Color> fontColor() = 0;
    virtual void setFontColor(const pf::Color& colour) = 0;
    virtual bool highlightColorSupported() = 0;
    virtual std::optional<pf::Color> highlightColor() = 0;
    virtual void setHighlightColor(const pf::Color& colour) = 0;
    virtual bool responds(const char* /*selector*/) const { return false; }
    virtual int fontColorMode() { return 2; }
    virtual int highlightColorMode() { return 2; }
};

// The toolbox's font page: font colour (and highlight colour where the
// document has it) segments that open colour grids, bold, italic (and
// underline where the document has it) toggles, and a wide button with the
// font's name and size that opens the font picker. Changes go to the owner
// at once; the page then shows what the owner reports.
class ToolboxFontPage : public pf::View,
                        public ToolboxItemProtocol,
                        public ToolboxColorPickerProtocol,
                        public ToolboxFontPickerProtocol
{
public:
    static constexpr const char16_t* DefaultFontName = u"Times New Roman";
    static constexpr const char16_t* DefaultFontSize = u"14";
    // The owner is not owned; null: a page with nothing to show.
    static pf::Ref<ToolboxFontPage> create(ToolboxFontProtocol* owner);
    ~ToolboxFontPage() override;
    const char* className() const override { return "ToolboxFontPage"; }

    ToolboxFontProtocol* modelDelegate() const { return m_owner; }
    // Another owner (null: none); the features shown stay as made.
    void setModelDelegate(ToolboxFontProtocol* owner) { m_owner = owner; }
    ToolboxProtocol* toolboxDelegate() const { return m_toolbox; }
    bool highlightSupported() const { return m_highlightSupported; }
    bool underlineSupported() const { return m_underlineSupported; }
    const pf::Ref<ToolboxColorControl>& colorSegmentedControl() const { return m_colorControl; }
    const pf::Ref<StickySegmentedControl>& fontAttrSegmentedControl() const { return m_attrControl; }
    const pf::Ref<pf::SegmentedControl>& fontStyleButton() const { return m_styleButton; }
    // The open pickers (null when closed).
    pf::Ref<ToolboxColorPicker> fontColorPicker() const;
    pf::Ref<ToolboxColorPicker> highlightPicker() const;
    pf::Ref<pf::View> fontPicker() const;

    void setDelegate(ToolboxProtocol* toolbox) override { m_toolbox = toolbox; }
    std::u16string title() override;
    double contentHeightForOrientation(bool) override { return 100; }
    bool responds(const char* selector) const override;
    bool fullSize() override { return false; }
    void documentSelectionChanged() override;
    void fullSizeItemHidden() override;

    std::optional<pf::Color> colorPickerCurrentColor() override;
    void colorPickerSetColor(const pf::Color& colour) override;

    std::u16string fontName() override;
    uint32_t fontSize() override;
    void setFontNameWithFontSize(const std::u16string& name, uint32_t size) override;

    void fontColorButtonPressed();
    void fontAttrChanged(unsigned index);
    void fontStyleOrSizeButtonPressed();
    // Segment 0: the name (the localized "Multiple" when empty); segment 1:
    // the size in whole points, "+" for several sizes.
    void setFontStyleLabelWithFontSize(const std::u16string& name, uint32_t size);
    // The size segment's text for a size value.
    static std::u16string sizeLabel(uint32_t size);

    void layoutSubviews() override;

    ToolboxFontPage() = default;

private:
    void closeOwnPicker();

    pf::Ref<ToolboxColorControl> m_colorControl;
    pf::Ref<StickySegmentedControl> m_attrControl;
    pf::Ref<pf::SegmentedControl> m_styleButton;
    pf::Weak<pf::Object> m_fontColorPicker, m_highlightPicker, m_fontPicker;
    ToolboxFontProtocol* m_owner = nullptr;
    ToolboxProtocol* m_toolbox = nullptr;
    bool m_highlightSupported = false;
    bool m_underlineSupported = false;
};
