#include "platform/controls/PfButton.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/PfControlDrawing.h"
#include "platform/controls/PfLabel.h"
#include "platform/graphics/PgContext.h"

namespace pf {

namespace {

const Color kTitleBlue{0.22, 0.33, 0.53, 1};
const Color kHighlightBlue{0.1, 0.4, 0.9, 1};

} // namespace

Button::Button() : m_titleLabel(make<Label>())
{
    m_titleLabel->setFont(Font::boldSystemFontOfSize(15));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setLineBreakMode(LineBreakMode::TruncateMiddle);
    setOpaque(false);
    setBackgroundColor(Color::clear());
    m_titleColors.set(ControlStateNormal, Color{1, 1, 1, 1});
}

Ref<Button> Button::buttonWithType(Type type)
{
    Ref<Button> b = make<Button>();
    b->m_type = type;
    if (type == Type::RoundedRect)
    {
        b->m_titleColors.set(ControlStateNormal, kTitleBlue);
        b->m_titleColors.set(ControlStateHighlighted, Color{1, 1, 1, 1});
    }
    else if (type != Type::Custom)
        b->setFrame(pg::Rect{0, 0, 22, 22});
    return b;
}

void Button::setTitle(const std::u16string& title, unsigned state)
{
    m_titles.set(state, title);
    setNeedsDisplay();
}

void Button::setTitleColor(const Color& color, unsigned state)
{
    m_titleColors.set(state, color);
    setNeedsDisplay();
}

void Button::setTitleShadowColor(const Color& color, unsigned state)
{
    m_shadowColors.set(state, color);
    setNeedsDisplay();
}

void Button::setImage(const ImageRef& image, unsigned state)
{
    m_images.set(state, image);
    setNeedsDisplay();
}

void Button::setBackgroundImage(const ImageRef& image, unsigned state)
{
    m_backgrounds.set(state, image);
    setNeedsDisplay();
}

std::u16string Button::titleForState(unsigned state) const
{
    const std::u16string* t = m_titles.find(state);
    return t ? *t : std::u16string();
}

Color Button::titleColorForState(unsigned state) const
{
    const Color* c = m_titleColors.find(state);
    return c ? *c : Color{1, 1, 1, 1};
}

Color Button::titleShadowColorForState(unsigned state) const
{
    const Color* c = m_shadowColors.find(state);
    return c ? *c : Color{0, 0, 0, 0.5};
}

ImageRef Button::imageForState(unsigned state) const
{
    const ImageRef* i = m_images.find(state);
    return i ? *i : nullptr;
}

ImageRef Button::backgroundImageForState(unsigned state) const
{
    const ImageRef* i = m_backgrounds.find(state);
    return i ? *i : nullptr;
}

void Button::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    const pg::Rect b = bounds();
    const unsigned s = state();
    if (ImageRef background = currentBackgroundImage())
        background->drawInRect(*c, b);
    else if (m_type == Type::RoundedRect)
    {
        c->save();
        c->beginPath();
        controldrawing::addRoundedRect(*c, pg::Rect{b.x + 0.5, b.y + 0.5, b.w - 1, b.h - 1}, 9);
        c->setFillColor(isHighlighted() ? kHighlightBlue.rgba() : pg::Rgba{1, 1, 1, 1});
        c->setStrokeColor(pg::Rgba{0.6, 0.6, 0.6, 1});
        c->setLineWidth(1);
        c->drawPath(pg::DrawMode::FillStroke);
        c->restore();
    }
    else if (m_type != Type::Custom)
    {
        // The small round buttons: a filled circle with a sign.
        const double d = std::min(b.w, b.h) - 2;
        const pg::Rect circle{b.x + (b.w - d) / 2, b.y + (b.h - d) / 2, d, d};
        const bool dark = m_type == Type::InfoDark;
        c->save();
        c->setFillColor(dark ? pg::Rgba{0.2, 0.2, 0.2, 1} : kHighlightBlue.rgba());
        c->fillEllipseInRect(circle);
        c->setStrokeColor(pg::Rgba{1, 1, 1, 1});
        c->setLineWidth(2);
        c->beginPath();
        const double cx = circle.x + d / 2, cy = circle.y + d / 2, k = d / 4;
        if (m_type == Type::ContactAdd)
        {
            c->moveTo(cx - k, cy);
            c->lineTo(cx + k, cy);
            c->moveTo(cx, cy - k);
            c->lineTo(cx, cy + k);
        }
        else if (m_type == Type::DetailDisclosure)
        {
            c->moveTo(cx - k / 2, cy - k);
            c->lineTo(cx + k / 2, cy);
            c->lineTo(cx - k / 2, cy + k);
        }
        else
        {
            c->moveTo(cx, cy - k / 4);
            c->lineTo(cx, cy + k);
            c->moveTo(cx, cy - k);
            c->lineTo(cx, cy - k + 0.5);
        }
        c->strokePath();
        c->restore();
    }

    // Image and title side by side, centred.
    ImageRef image = currentImage();
    const std::u16string title = currentTitle();
    const Font font = m_titleLabel->font();
    const Size imageSize = image ? image->size() : Size{};
    double titleWidth = title.empty() ? 0 : std::ceil(TextDrawing::width(title, font));
    titleWidth = std::min(titleWidth, std::max(0.0, b.w - imageSize.w));
    const double total = imageSize.w + titleWidth;
    double x = b.x + (b.w - total) / 2;
    if (image)
    {
        const pg::Rect ir{std::round(x), std::round(b.y + (b.h - imageSize.h) / 2), imageSize.w, imageSize.h};
        c->save();
        if (!isEnabled() && m_adjustsImageDisabled)
            c->setAlpha(0.44);
        image->drawInRect(*c, ir);
        if (isHighlighted() && m_adjustsImageHighlighted && !currentBackgroundImage())
        {
            c->setFillColor(pg::Rgba{0, 0, 0, 0.3});
            c->fillRect(ir);
        }
        c->restore();
        x += imageSize.w;
    }
    if (!title.empty())
    {
        const double lh = font.lineHeight();
        const pg::Rect tr{x, b.y + (b.h - lh) / 2, titleWidth, lh};
        Color shadow = titleShadowColorForState(s);
        Size offset = m_titleLabel->shadowOffset();
        if (m_reversesShadow && isHighlighted())
            offset = Size{-offset.w, -offset.h};
        if (m_shadowColors.find(s) && shadow.a > 0)
            TextDrawing::draw(*c, title, pg::Rect{tr.x + offset.w, tr.y + offset.h, tr.w, tr.h}, font, shadow,
                              m_titleLabel->lineBreakMode(), TextAlignment::Center, 1);
        // A disabled button without a colour of its own for the state
        // dims its title.
        Color color = currentTitleColor();
        if (!isEnabled() && !m_titleColors.own(s))
            color = color.withAlpha(color.a * 0.44);
        TextDrawing::draw(*c, title, tr, font, color, m_titleLabel->lineBreakMode(), TextAlignment::Center, 1);
    }
    if (m_showsTouch && isHighlighted())
    {
        const double r = 20;
        c->save();
        c->setFillColor(pg::Rgba{1, 1, 1, 0.6});
        c->fillEllipseInRect(pg::Rect{b.x + b.w / 2 - r, b.y + b.h / 2 - r, 2 * r, 2 * r});
        c->restore();
    }
}

Size Button::sizeThatFits(Size) const
{
    const ImageRef image = currentImage();
    const Size is = image ? image->size() : Size{};
    const std::u16string title = currentTitle();
    const Font font = m_titleLabel->font();
    const double tw = title.empty() ? 0 : std::ceil(TextDrawing::width(title, font));
    double h = std::max(is.h, title.empty() ? 0 : std::ceil(font.lineHeight()));
    double w = is.w + tw;
    if (ImageRef bg = currentBackgroundImage())
    {
        w = std::max(w, bg->size().w);
        h = std::max(h, bg->size().h);
    }
    if (m_type == Type::RoundedRect)
    {
        w += 24;
        h = std::max(h + 12, 37.0);
    }
    return Size{w, h};
}

std::string Button::describeState() const
{
    std::string s = Control::describeState();
    const std::u16string title = currentTitle();
    if (!title.empty())
        s += " title " + quotedForDump(title);
    return s;
}

} // namespace pf
