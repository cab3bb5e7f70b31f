#pragma once
#include <string>

#include "platform/controls/PfControl.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfTextDrawing.h"

namespace pf {

class Label;

// A push button: a title, an image beside it and a background image, each
// per state. A rounded-rectangle button draws a white rounded body with a
// grey border (blue while highlighted) when it has no background image; a
// button that shows touches when highlighted draws a white glow at its
// centre while held.
class Button : public Control
{
public:
    enum class Type
    {
        Custom,
        RoundedRect,
        DetailDisclosure,
        InfoLight,
        InfoDark,
        ContactAdd,
    };
    Button();
    static Ref<Button> buttonWithType(Type type);
    const char* className() const override { return "Button"; }
    std::string describeState() const override;
    Type buttonType() const { return m_type; }

    void setTitle(const std::u16string& title, unsigned state);
    void setTitleColor(const Color& color, unsigned state);
    void setTitleShadowColor(const Color& color, unsigned state);
    void setImage(const ImageRef& image, unsigned state);
    void setBackgroundImage(const ImageRef& image, unsigned state);
    std::u16string titleForState(unsigned state) const;
    Color titleColorForState(unsigned state) const;
    Color titleShadowColorForState(unsigned state) const;
    ImageRef imageForState(unsigned state) const;
    ImageRef backgroundImageForState(unsigned state) const;
    std::u16string currentTitle() const { return titleForState(state()); }
    Color currentTitleColor() const { return titleColorForState(state()); }
    ImageRef currentImage() const { return imageForState(state()); }
    ImageRef currentBackgroundImage() const { return backgroundImageForState(state()); }

    // Holds the title's font, line breaks, alignment and shadow offset.
    Label& titleLabel() const { return *m_titleLabel; }
    bool showsTouchWhenHighlighted() const { return m_showsTouch; }
    void setShowsTouchWhenHighlighted(bool s) { m_showsTouch = s; }
    bool adjustsImageWhenHighlighted() const { return m_adjustsImageHighlighted; }
    void setAdjustsImageWhenHighlighted(bool a) { m_adjustsImageHighlighted = a; }
    bool adjustsImageWhenDisabled() const { return m_adjustsImageDisabled; }
    void setAdjustsImageWhenDisabled(bool a) { m_adjustsImageDisabled = a; }
    bool reversesTitleShadowWhenHighlighted() const { return m_reversesShadow; }
    void setReversesTitleShadowWhenHighlighted(bool r) { m_reversesShadow = r; }

    void drawRect(const pg::Rect& r) override;
    Size sizeThatFits(Size size) const override;

private:
    Type m_type = Type::Custom;
    StateValues<std::u16string> m_titles;
    StateValues<Color> m_titleColors;
    StateValues<Color> m_shadowColors;
    StateValues<ImageRef> m_images;
    StateValues<ImageRef> m_backgrounds;
    Ref<Label> m_titleLabel;
    bool m_showsTouch = false;
    bool m_adjustsImageHighlighted = true;
    bool m_adjustsImageDisabled = true;
    bool m_reversesShadow = false;
};

} // namespace pf
