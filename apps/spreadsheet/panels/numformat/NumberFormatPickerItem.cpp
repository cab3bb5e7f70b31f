/*
 * Holds one wheel row's text, font and colour and draws them, with setItem() replacing all three
 * so that a row view can be reused for another choice.
 */
#include "apps/spreadsheet/panels/numformat/NumberFormatPickerItem.h"

#include "platform/foundation/Utf.h"
#include "platform/graphics/PgContext.h"
#include "platform/ui/PfTextDrawing.h"

std::string NumberFormatPickerItem::describeState() const
{
    // Red is judged from the colour itself: (1, 0, 0) counts, while white fails on its green part.
    return pf::View::describeState() + " text=\"" + zvplatform::utf::Utf16ToUtf8(m_text) + "\"" +
           (m_color.r > 0.5 && m_color.g < 0.5 ? " red" : "");
}

void NumberFormatPickerItem::setItem(const std::u16string& text, const pf::Font& font, const pf::Color& color)
{
    m_text = text;
    m_font = font;
    m_color = color;
    setNeedsDisplay();
}

void NumberFormatPickerItem::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    const pg::Rect b = bounds();
    const pf::Size size = pf::TextDrawing::measure(m_text, m_font, b.w, pf::LineBreakMode::WordWrap);
    // In a row 44 high, text 24 high starts 10 down. Text taller than the row starts at the top
    // edge instead of above it.
    const double top = b.y + std::max(0.0, (b.h - size.h) / 2);
    pf::TextDrawing::draw(*c, m_text, pg::Rect{b.x, top, b.w, b.h - (top - b.y)}, m_font, m_color,
                          pf::LineBreakMode::WordWrap, pf::TextAlignment::Center);
}
