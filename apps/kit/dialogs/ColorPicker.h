#pragma once
#include <functional>
#include <string>
#include <vector>

#include "apps/kit/dialogs/ModalView.h"
#include "platform/ui/PfColor.h"

// The highlight of a colour picker: a rounded glossy square of the colour.
// It takes no touches.
class ColorSelection : public pf::View
{
public:
    static pf::Ref<ColorSelection> create(const pg::Rect& frame, const pf::Color& color, int radius);
    const char* className() const override { return "ColorSelection"; }
    const pf::Color& color() const { return m_color; }
    int radius() const { return m_radius; }
    void drawRect(const pg::Rect& r) override;

private:
    pf::Color m_color;
    int m_radius = 0;
};

// A popup of glossy colour swatches, four to a row, over a wide
// "automatic" bar with the caller's label. The swatch under the finger is
// highlighted while it moves; lifting it over a swatch or the bar reports
// the colour (transparent white for the bar) and closes the picker.
class ColorPicker : public PopupView
{
public:
    static constexpr int kSwatch = 43;
    static constexpr int kMargin = 18;
    static constexpr int kAutomatic = -1;
    static constexpr int kNothing = -2;
    // The delegate and its pick selector: the target is not retained.
    using PickCall = std::function<void(pf::Object& target, const pf::Color& color)>;

    // The current colour's index: -1 the automatic bar; an index outside
    // the palette highlights nothing.
    static pf::Ref<ColorPicker> create(const pg::Rect& frame, pf::Size dialogSize,
                                       const std::vector<pf::Color>& colorTable, int defaultColor,
                                       const std::u16string& autoColorLabel);
    const char* className() const override { return "ColorPicker"; }
    void setPickAction(const pf::Ref<pf::Object>& target, PickCall call)
    {
        m_pickTarget = target;
        m_pickCall = std::move(call);
    }

    const std::vector<pf::Color>& colorTable() const { return m_colorTable; }
    int picksNumber() const { return int(m_colorTable.size()); }
    int picksInRow() const { return 4; }
    int gapBetweenPicksHor() const { return m_gapHor; }
    int gapBetweenPicksVert() const { return m_gapVert; }
    int selectedColorIndex() const { return m_selectedColorIndex; }
    ColorSelection* colorSelection() const { return m_colorSelection.get(); }
    const std::u16string& autoColorLabel() const { return m_autoColorLabel; }
    // In the dialog's coordinates.
    pg::Rect swatchRect(int index) const;
    pg::Rect automaticBarRect() const;

    void setPickedColor(const pf::Color& color);
    void createDefaultSelection();
    void dialogDidAppear() override;
    void dialogDrawRectWithContext(const pg::Rect& rect, pg::Context& context) override;
    void dialogTouchesBeganWithEvent(const pf::TouchSet& touches, pf::Event* event) override;
    void dialogTouchesMovedWithEvent(const pf::TouchSet& touches, pf::Event* event) override;
    void dialogTouchesEndedWithEvent(const pf::TouchSet& touches, pf::Event* event) override;

private:
    void dialogTouched(const pf::TouchSet& touches, bool final);
    void select(const pg::Rect& r, const pf::Color& c, int radius);
    void removeSelection();

    pf::Weak<pf::Object> m_pickTarget;
    PickCall m_pickCall;
    std::vector<pf::Color> m_colorTable;
    int m_gapHor = 0, m_gapVert = 0;
    int m_selectedColorIndex = kNothing;
    pf::Ref<ColorSelection> m_colorSelection;
    std::u16string m_autoColorLabel;
};
