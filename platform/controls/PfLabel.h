#pragma once
#include <string>

#include "platform/ui/PfTextDrawing.h"
#include "platform/ui/PfView.h"

namespace pf {

// Read-only text, centred vertically in the bounds. A one-line label whose
// text is too wide shrinks down to the minimum font size when asked to,
// then truncates; a label of several lines (0: as many as needed) wraps.
class Label : public View
{
public:
    Label();
    const char* className() const override { return "Label"; }
    std::string describeState() const override;

    const std::u16string& text() const { return m_text; }
    void setText(const std::u16string& t);
    const Font& font() const { return m_font; }
    void setFont(const Font& f);
    const Color& textColor() const { return m_textColor; }
    void setTextColor(const Color& c);
    const Color& highlightedTextColor() const { return m_highlightedTextColor; }
    void setHighlightedTextColor(const Color& c);
    bool hasHighlightedTextColor() const { return m_hasHighlightedColor; }
    const Color& shadowColor() const { return m_shadowColor; }
    void setShadowColor(const Color& c);
    Size shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(Size s);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment a);
    LineBreakMode lineBreakMode() const { return m_lineBreak; }
    void setLineBreakMode(LineBreakMode m);
    int numberOfLines() const { return m_lines; }
    void setNumberOfLines(int n);
    bool adjustsFontSizeToFitWidth() const { return m_adjusts; }
    void setAdjustsFontSizeToFitWidth(bool a);
    double minimumFontSize() const { return m_minimumFontSize; }
    void setMinimumFontSize(double s);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool e);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool h);

    // The font the text is drawn with now (shrunk where it has to be).
    Font drawnFont() const;
    void drawRect(const pg::Rect& r) override;
    Size sizeThatFits(Size size) const override;
    // The rectangle the text takes in the bounds given, at most lines.
    pg::Rect textRectForBounds(const pg::Rect& bounds, int lines) const;

private:
    std::u16string m_text;
    Font m_font;
    Color m_textColor{0, 0, 0, 1};
    Color m_highlightedTextColor{1, 1, 1, 1};
    bool m_hasHighlightedColor = false;
    Color m_shadowColor{0, 0, 0, 0};
    Size m_shadowOffset{0, -1};
    TextAlignment m_alignment = TextAlignment::Left;
    LineBreakMode m_lineBreak = LineBreakMode::TruncateTail;
    int m_lines = 1;
    bool m_adjusts = false;
    double m_minimumFontSize = 0;
    bool m_enabled = true;
    bool m_highlighted = false;
};

} // namespace pf
