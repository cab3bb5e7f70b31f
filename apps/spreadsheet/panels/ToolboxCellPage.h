#pragma once
// The "Cell" page of the phone spreadsheet screen's toolbox: the fill
// colour of the selected cells (a segment opening the full-size colour
// grid), "No Fill", and the active cell's number-format type on a button
// that opens the number-format dialog. Everything it reads or changes goes
// through its model delegate (the phone spreadsheet screen).
#include <optional>
#include <string>

#include "apps/kit/toolbox/ToolboxColorPicker.h"
#include "apps/kit/toolbox/ToolboxProtocols.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfView.h"

namespace pf {
class Button;
class SegmentedControl;
} // namespace pf
class ToolboxColorControl;

// The cell page's owner. cellColorMode is asked only when responds() names
// "cellColorMode".
class ToolboxCellProtocol
{
public:
    virtual ~ToolboxCellProtocol() = default;
    // The active cell's fill; none when it has no fill.
    virtual std::optional<pf::Color> cellColor() = 0;
    virtual void setCellColor(const pf::Color& colour) = 0;
    virtual void setCellTransparent() = 0;
    // The display name of the active cell's number-format type.
    virtual std::u16string numberFormat() = 0;
    virtual void showNumberFormatDialog() = 0;
    virtual bool responds(const char* /*selector*/) const { return false; }
    virtual int cellColorMode() { return 2; }
};

class ToolboxCellPage : public pf::View, public ToolboxItemProtocol, public ToolboxColorPickerProtocol
{
public:
    static constexpr double kCaptionGap = 3;
    static constexpr double kButtonFontSize = 16;

    // initWithDelegate: the model delegate is not owned (null: none).
    static pf::Ref<ToolboxCellPage> create(ToolboxCellProtocol* model);
    ~ToolboxCellPage() override;
    const char* className() const override { return "ToolboxCellPage"; }

    ToolboxCellProtocol* modelDelegate() const { return m_model; }
    void setModelDelegate(ToolboxCellProtocol* model) { m_model = model; }
    ToolboxProtocol* toolboxDelegate() const { return m_toolbox; }
    const pf::Ref<ToolboxColorControl>& fillSegmentedControl() const { return m_fill; }
    const pf::Ref<pf::SegmentedControl>& noFillSegmentedControl() const { return m_noFill; }
    const pf::Ref<pf::Button>& numberFormatButton() const { return m_numberFormatButton; }
    // The colour grid this page opened (null when none is open).
    pf::Ref<ToolboxColorPicker> colorPicker() const;
    // The fill segment's colour as last set (none: no fill shown).
    const std::optional<pf::Color>& shownFillColor() const { return m_shownFill; }

    // ToolboxItemProtocol.
    void setDelegate(ToolboxProtocol* toolbox) override { m_toolbox = toolbox; }
    std::u16string title() override;
    double contentHeightForOrientation(bool) override { return 100; }
    bool responds(const char* selector) const override;
    bool fullSize() override { return false; }
    void documentSelectionChanged() override;

    // ToolboxColorPickerProtocol.
    std::optional<pf::Color> colorPickerCurrentColor() override;
    void colorPickerSetColor(const pf::Color& colour) override;

    // The controls' actions.
    void setCellColorPressed();
    void setCellTransparentColor();
    void buttonNumberFormatPressed();
    void updateTitleNumberFormatButton();

    // The localized "Number Format:".
    static std::u16string numberFormatButtonName();
    // The caption in the system font and the text in bold, 3 points apart,
    // in one transparent image; both sizes are lowered a point at a time
    // (caption, then text) until the whole fits below maxWidth or a size
    // would reach 1. Null for a maxWidth of 0 or less. fitted (when given)
    // receives the sizes used.
    static pf::ImageRef getImageForCaption(const std::u16string& caption, const std::u16string& text,
                                           double captionFontSize, double textFontSize, double maxWidth,
                                           pf::Size* fitted = nullptr);

    void layoutSubviews() override;

    ToolboxCellPage() = default;

private:
    void refreshFill();

    pf::Ref<ToolboxColorControl> m_fill;
    pf::Ref<pf::SegmentedControl> m_noFill;
    pf::Ref<pf::Button> m_numberFormatButton;
    pf::Weak<pf::Object> m_picker;
    std::optional<pf::Color> m_shownFill;
    ToolboxCellProtocol* m_model = nullptr;
    ToolboxProtocol* m_toolbox = nullptr;
};
