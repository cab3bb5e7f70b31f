/*
 * Measures and paints a string inside the view's bounds. The setters store a value and ask for a
 * redraw; drawRect() then works out font, box and colour afresh from the stored fields. Shrinking
 * is decided in drawnFont(), which drawing and textRectForBounds() share, while sizeThatFits()
 * measures with the full-size font.
 */
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfControl.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/PgContext.h"

namespace pf {

Label::Label() : m_font(Font::systemFontOfSize(17))
{
    setUserInteractionEnabled(false);
    setOpaque(false);
    setBackgroundColor(Color::clear());
}

void Label::setText(const std::u16string& t)
{
    m_text = t;
    setNeedsDisplay();
}

void Label::setFont(const Font& f)
{
    m_font = f;
    setNeedsDisplay();
}

void Label::setTextColor(const Color& c)
{
    m_textColor = c;
    setNeedsDisplay();
}

void Label::setHighlightedTextColor(const Color& c)
{
    m_highlightedTextColor = c;
    // The stored colour has a default, so this flag is what tells drawRect() that one was set.
    m_hasHighlightedColor = true;
    setNeedsDisplay();
}

void Label::setShadowColor(const Color& c)
{
    m_shadowColor = c;
    setNeedsDisplay();
}

void Label::setShadowOffset(Size s)
{
    m_shadowOffset = s;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment a)
{
    m_alignment = a;
    setNeedsDisplay();
}

void Label::setLineBreakMode(LineBreakMode m)
{
    m_lineBreak = m;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int n)
{
    // 0 means no limit, and negative counts become 0.
    m_lines = std::max(0, n);
    setNeedsDisplay();
}

void Label::setAdjustsFontSizeToFitWidth(bool a)
{
    m_adjusts = a;
    setNeedsDisplay();
}

void Label::setMinimumFontSize(double s)
{
    m_minimumFontSize = std::max(0.0, s);
    setNeedsDisplay();
}

void Label::setEnabled(bool e)
{
    m_enabled = e;
    setNeedsDisplay();
}

void Label::setHighlighted(bool h)
{
    m_highlighted = h;
    setNeedsDisplay();
}

Font Label::drawnFont() const
{
    if (m_lines != 1 || !m_adjusts || m_font.isNull())
        return m_font;
    const double width = bounds().w;
    if (TextDrawing::width(m_text, m_font) <= width)
        return m_font;
    // Without a minimum the font's own size is the lower limit. A minimum above that size is
    // capped: 20 for a 17 point font gives 17.
    const double minimum = m_minimumFontSize > 0 ? std::min(m_minimumFontSize, m_font.pointSize()) : m_font.pointSize();
    return m_font.withSize(TextDrawing::fittingFontSize(m_text, m_font, width, minimum));
}

pg::Rect Label::textRectForBounds(const pg::Rect& b, int lines) const
{
    const Font f = drawnFont();
    const Size s = TextDrawing::measure(m_text, f, b.w, m_lines == 1 ? m_lineBreak : LineBreakMode::WordWrap, lines);
    const double h = std::min(s.h, b.h);
    // Text 20 high in bounds 40 high starts 10 down; taller text is cut to the bounds and starts
    // at their top.
    return pg::Rect{b.x, b.y + (b.h - h) / 2, std::min(s.w, b.w), h};
}

void Label::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c || m_text.empty())
        return;
    const Font f = drawnFont();
    const pg::Rect b = bounds();
    // Several lines wrap by words unless a mode that clips or truncates the
    // last line is asked for; one line keeps the mode as it is.
    const LineBreakMode mode = m_lineBreak;
    const int lines = m_lines;
    const Size s = TextDrawing::measure(m_text, f, b.w, mode, lines);
    const double h = std::min(s.h, b.h);
    // Whole lines only: the height of the lines that fit.
    const pg::Rect box{b.x, b.y + std::max(0.0, (b.h - h) / 2), b.w, std::max(h, f.lineHeight())};
    Color color = m_textColor;
    if (m_highlighted && m_hasHighlightedColor)
        color = m_highlightedTextColor;
    // Dims whichever colour was picked above: an alpha of 1 becomes 0.44.
    if (!m_enabled)
        color = color.withAlpha(color.a * 0.44);
    // Drawn before the text so that the text covers it. The default shadow colour has alpha 0,
    // which means no shadow.
    if (m_shadowColor.a > 0)
    {
        pg::Rect sb = box;
        sb.x += m_shadowOffset.w;
        sb.y += m_shadowOffset.h;
        TextDrawing::draw(*c, m_text, sb, f, m_shadowColor, mode, m_alignment, lines);
    }
    TextDrawing::draw(*c, m_text, box, f, color, mode, m_alignment, lines);
}

Size Label::sizeThatFits(Size size) const
{
    // 1e9 stands for unlimited width. One line is measured with Clip against it, so the result is
    // the full width of the text.
    const double width = m_lines == 1 ? 1e9 : (size.w > 0 ? size.w : 1e9);
    Size s = TextDrawing::measure(m_text, m_font, width, m_lines == 1 ? LineBreakMode::Clip : LineBreakMode::WordWrap,
                                  m_lines);
    // Rounded up, so 50.2 gives 51 and a label sized by this has room for the fraction.
    return Size{std::ceil(s.w), std::ceil(s.h)};
}

std::string Label::describeState() const
{
    return " text " + quotedForDump(m_text);
}

} // namespace pf
