/*
 * Draws a row of image toggles and passes touches on to a target. A touch goes from an element to
 * its control with the element's index, and the control posts the target's callback to the main
 * run loop. State flows the other way: the caller sets it by index and the element redraws. The
 * index is the image's place in the vector given to create, and layout follows the same order.
 */
#include "apps/kit/toolbox/StickySegmentedControl.h"

#include <cmath>

#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfRunLoop.h"

StickySegmentedElement::StickySegmentedElement(const pf::ImageRef& image, const pf::ImageRef& selectedImage, int type)
    : m_foreground(image), m_selectedForeground(selectedImage), m_type(type)
{
    setOpaque(false);
    setBackgroundColor(pf::Color::clear());
    static const char* const normal[] = {"LeftSegment.png", "MiddleSegment.png", "RightSegment.png"};
    static const char* const selected[] = {"LeftSegmentSelected.png", "MiddleSegmentSelected.png",
                                           "RightSegmentSelected.png"};
    // A type outside 0 to 2 gets the middle artwork, which keeps both table lookups in range.
    const int t = type < 0 || type > 2 ? 1 : type;
    m_background = UIImageExtensions::imageNamed(normal[t], gSharedResBundle);
    m_selectedBackground = UIImageExtensions::imageNamed(selected[t], gSharedResBundle);
}

void StickySegmentedElement::setSelected(bool s)
{
    m_selected = s;
    setNeedsDisplay();
}

void StickySegmentedElement::touchesBegan(const pf::TouchSet&, pf::Event*)
{
    if (m_delegate)
        m_delegate->itemDidChanged(m_itemIndex);
}

void StickySegmentedElement::drawRect(const pg::Rect& r)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    const pf::ImageRef& back = m_selected ? m_selectedBackground : m_background;
    if (back)
        back->drawInRect(*c, r);
    const pf::ImageRef& icon = m_selected && m_selectedForeground ? m_selectedForeground : m_foreground;
    if (icon)
    {
        const pg::Rect b = bounds();
        const pf::Size s = icon->size();
        // Truncated so that the icon starts on whole points: a width of 50 and an icon of 21 give
        // 14.5, drawn at 14.
        icon->drawInRect(*c, pg::Rect{std::trunc((b.w - s.w) * 0.5), std::trunc((b.h - s.h) * 0.5), s.w, s.h});
    }
}

pf::Ref<StickySegmentedControl> StickySegmentedControl::create(const std::vector<pf::ImageRef>& images,
                                                               const std::vector<pf::ImageRef>& selectedImages)
{
    pf::Ref<StickySegmentedControl> c = pf::make<StickySegmentedControl>();
    c->setOpaque(false);
    c->setBackgroundColor(pf::Color::clear());
    c->m_itemImages = images;
    for (size_t i = 0; i < images.size(); ++i)
    {
        // The last place is tested before the first: three images give left, middle, right, and a
        // single image gives right.
        const int type = i + 1 == images.size() ? StickySegmentedElement::kRight
                         : i == 0                ? StickySegmentedElement::kLeft
                                                 : StickySegmentedElement::kMiddle;
        auto e = pf::make<StickySegmentedElement>(images[i], i < selectedImages.size() ? selectedImages[i] : nullptr,
                                                  type);
        // The control owns its elements through m_items, so a plain pointer back makes no
        // reference cycle.
        e->setDelegate(c.get());
        e->setItemIndex(unsigned(i));
        e->setIdentifier("toggle " + std::to_string(i));
        c->m_items.push_back(e);
        c->addSubview(e);
    }
    return c;
}

void StickySegmentedControl::selectItemWithValue(unsigned index, bool value)
{
    if (index < m_items.size())
        m_items[index]->setSelected(value);
}

bool StickySegmentedControl::isItemSelected(unsigned index) const
{
    return index < m_items.size() && m_items[index]->selected();
}

void StickySegmentedControl::itemDidChanged(unsigned index)
{
    if (!m_enabled || !m_onChange || m_target.expired())
        return;
    // The task captures copies and not the control, so it does not need the control to be alive
    // when it runs. The target is locked again inside because it may go away after the touch.
    pf::Weak<pf::Object> target = m_target;
    OnChange onChange = m_onChange;
    pf::RunLoop::main().perform([target, onChange, index] {
        if (pf::Ref<pf::Object> t = target.lock())
            onChange(*t, index);
    });
}

void StickySegmentedControl::layoutSubviews()
{
    const size_t n = m_items.size();
    if (n == 0)
        return;
    const pg::Rect b = bounds();
    // With two or more toggles the widths fill the row: 304 points and three toggles give a base
    // of 100 and widths of 102, 100 and 102.
    const double base = (b.w - 4) / double(n);
    double x = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const double w = i == 0 || i + 1 == n ? base + 2 : base;
        m_items[i]->setFrame(pg::Rect{x, 0, w, b.h});
        x += w;
    }
}
