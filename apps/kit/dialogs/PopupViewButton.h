#pragma once
#include <string>

#include "platform/controls/PfControl.h"
#include "platform/ui/PfImage.h"

// A glossy push or toggle button with an image and a caption. A toggle
// button flips and reports on touch-down; a push button reports on
// touch-up inside, selected while held.
class PopupViewButton : public pf::Control
{
public:
    static pf::Ref<PopupViewButton> create(const pg::Rect& frame, const pf::ImageRef& image = nullptr);
    const char* className() const override { return "PopupViewButton"; }

    const pf::ImageRef& image() const { return m_image; }
    const std::u16string& caption() const { return m_caption; }
    void setCaption(const std::u16string& c)
    {
        m_caption = c;
        setNeedsDisplay();
    }
    bool isToggle() const { return m_isToggle; }
    void setIsToggle(bool t) { m_isToggle = t; }
    // The delegate and its selector; the target is not retained.
    void setAction(const pf::Action& a) { m_action = a; }

    void setSelected(bool s) override;
    void setEnabled(bool e) override;
    void drawRect(const pg::Rect& r) override;

private:
    void touchDown();
    void touchUpInside();
    void touchUpOutside();

    pf::ImageRef m_image;
    std::u16string m_caption;
    bool m_isToggle = false;
    pf::Action m_action;
};
