#pragma once
#include <string>

#include "platform/controls/PfControl.h"
#include "platform/ui/PfImage.h"

// One address of a token field: a rounded control as wide as its text plus
// 19 points, drawn from a stretchable background (selected or not) with the
// text in black, or white when selected or highlighted.
class EmailAddressToken : public pf::Control
{
public:
    explicit EmailAddressToken(const std::u16string& displayName);
    const char* className() const override { return "EmailAddressToken"; }
    std::string describeState() const override;

    const std::u16string& displayName() const { return m_displayName; }
    bool drawSelected() const { return m_drawSelected; }
    // Sets the bounds width and redraws.
    void trimToWidth(double width);
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;
    void drawRect(const pg::Rect& r) override;

    // The two backgrounds, loaded once from the file manager's bundle
    // ("UnselectedTokenBackground.png", "SelectedTokenBackground.png").
    static pf::ImageRef backgroundImage(bool selected);

private:
    void updateLook();

    std::u16string m_displayName;
    bool m_drawSelected = false;
};
