#pragma once
#include "platform/ui/PfColor.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfView.h"

// One row of the choice wheel: a text centred both ways in its font and
// colour, wrapping by words.
class NumberFormatPickerItem : public pf::View
{
public:
    NumberFormatPickerItem() = default;
    const char* className() const override { return "NumberFormatPickerItem"; }
    std::string describeState() const override;
    void setItem(const std::u16string& text, const pf::Font& font, const pf::Color& color);
    const std::u16string& text() const { return m_text; }
    const pf::Font& font() const { return m_font; }
    const pf::Color& color() const { return m_color; }
    void drawRect(const pg::Rect& r) override;

private:
    std::u16string m_text;
    pf::Font m_font;
    pf::Color m_color{0, 0, 0, 1};
};
