#pragma once
// The rounded translucent dark bubble in which the point view shows the
// zoom while a pinch lasts: "Fit" or a percentage, in white bold text, the
// bubble 10 points larger than its text on every side.
#include "platform/ui/PfView.h"

#include <string>

extern const char16_t* const defaultText; // "Fit"

class ZoomStatusBubble : public pf::View
{
public:
    static constexpr double kFontSize = 16;
    static constexpr double kPadding = 10;

    ZoomStatusBubble();
    const char* className() const override { return "ZoomStatusBubble"; }
    // Keeps a copy of the text and resizes the bubble to it around its
    // centre; the caller asks for the redraw.
    void setMessageString(const std::u16string& text);
    const std::u16string& messageString() const { return m_messageString; }
    void drawRect(const pg::Rect& r) override;

private:
    std::u16string m_messageString;
};
