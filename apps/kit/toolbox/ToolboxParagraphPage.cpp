/*
 * Builds the paragraph page from an alignment drag area, bullet buttons and two indent controls,
 * and passes alignment and indent choices on to a weakly held owner. Changes go out through
 * pf::sendTo, while the getters lock the owner and fall back to fixed numbers once it is gone. In
 * the other direction documentSelectionChanged enables the controls by what the toolbox says and
 * reads the alignments from the owner. Two flags set in create(), for extended bullets and
 * vertical alignment, decide which controls exist, where they lie and what form an alignment
 * change takes.
 */
#include "apps/kit/toolbox/ToolboxParagraphPage.h"

#include "apps/kit/dialogs/AlignmentDragComponent.h"
#include "apps/kit/toolbox/ToolboxPageResources.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfButton.h"

// changeAlignment uses the horizontal and vertical keys for the dictionary it sends, so an owner's
// setAlignments has to look the values up under these same strings.
const char16_t* const ToolboxHorAlignmentKey = u"HorAlignment";
const char16_t* const ToolboxVerAlignmentKey = u"VertAlignment";
const char16_t* const ToolboxWrapKey = u"WrapState";

namespace {

// Segment 0 decreases and segment 1 increases; both press handlers depend on this order.
// Momentary, because a tap is a single step and not a lasting choice.
pf::Ref<pf::SegmentedControl> indentControl(const char* decrease, const char* increase)
{
    pf::Ref<pf::SegmentedControl> s = pf::make<pf::SegmentedControl>();
    s->insertSegmentWithImage(toolboxres::image(decrease), 0);
    s->insertSegmentWithImage(toolboxres::image(increase), 1);
    s->setMomentary(true);
    return s;
}

} // namespace

pf::Ref<ToolboxParagraphPage> ToolboxParagraphPage::create(const pf::Weak<ToolboxParagraphProtocol>& owner,
                                                           bool useExtendedBullets)
{
    pf::Ref<ToolboxParagraphPage> page = pf::make<ToolboxParagraphPage>();
    page->m_owner = owner;
    page->m_extendedBullets = useExtendedBullets;
    // The owner is asked only here. The answer fixes the drag style below and the form of later
    // messages, so a different answer later on does not reach this page.
    if (pf::Ref<ToolboxParagraphProtocol> o = owner.lock())
        page->m_verticalAlignSupported = o->isVerticalAlignSupported();

    auto drag = AlignmentDragComponent::create(pg::Rect{0, 0, 0, 0}, toolboxres::text(u"Drag to\nalign"));
    drag->setDrawGridlines(true);
    drag->setGridlinesOffset(10);
    if (useExtendedBullets)
        drag->setDrawingTextFontSizeAndMinimalFontSize(14, 10);
    else
        drag->setDrawingTextFontSizeAndMinimalFontSize(18, 12);
    drag->setChangeAlignmentAction(
        pf::Action(page, [](pf::Object& t, pf::Object*) { static_cast<ToolboxParagraphPage&>(t).changeAlignment(); }));
    // Matches changeAlignment, which in this case sends the horizontal value alone.
    if (!page->m_verticalAlignSupported)
        drag->setStyle(AlignmentDragComponent::kHorizontal);
    page->m_dragComponent = drag;
    page->addSubview(drag);

    const pf::ImageRef normal = toolboxres::stretchable("Gray_Rounded_Rectangle_Btn_Small.png", 5, 0);
    const pf::ImageRef pressed = toolboxres::stretchable("Gray_Rounded_Rectangle_Btn_Small_Pressed.png", 5, 0);
    // Makes one bullet button. The icon is a base name from which two files follow:
    // "iPh_Bullet_List_Circle_Icon" gives "iPh_Bullet_List_Circle_Icon.png" for the normal state
    // and "iPh_Bullet_List_Circle_Icon_Pressed.png" for the highlighted one.
    auto bullet = [&](const char* icon, const char* name, void (ToolboxParagraphPage::*action)()) {
        pf::Ref<pf::Button> b = pf::Button::buttonWithType(pf::Button::Type::Custom);
        b->setBackgroundImage(normal, pf::ControlStateNormal);
        b->setBackgroundImage(pressed, pf::ControlStateHighlighted);
        b->setImage(toolboxres::image(std::string(icon) + ".png"), pf::ControlStateNormal);
        b->setImage(toolboxres::image(std::string(icon) + "_Pressed.png"), pf::ControlStateHighlighted);
        // The handler captures nothing but the member pointer, by value. It runs long after
        // create() has returned, when references to the locals here would dangle.
        b->addTarget(
            page, name,
            [action](pf::Object& t, pf::Control&, pf::Event*) { (static_cast<ToolboxParagraphPage&>(t).*action)(); },
            pf::ControlEventTouchUpInside);
        page->addSubview(b);
        return b;
    };
    page->m_roundBullet =
        bullet("iPh_Bullet_List_Circle_Icon", "buttonRoundBulletPressed:", &ToolboxParagraphPage::buttonRoundBulletPressed);
    // Without extended bullets these two buttons stay null, so code that uses them must check the
    // flag or the pointer first.
    if (useExtendedBullets)
    {
        page->m_squareBullet = bullet("iPh_Bullet_List_Square_Icon", "buttonSquareBulletPressed:",
                                      &ToolboxParagraphPage::buttonSquareBulletPressed);
        page->m_markBullet = bullet("iPh_Bullet_List_CheckMark_Icon", "buttonMarkBulletPressed:",
                                    &ToolboxParagraphPage::buttonMarkBulletPressed);
    }

    page->m_firstLineIndent = indentControl("First_Line_Decrease_Indent_Icon.png", "First_Line_Increase_Indent_Icon.png");
    page->m_firstLineIndent->addTarget(
        page, "firstLineIndentControlPressed:",
        [](pf::Object& t, pf::Control&, pf::Event*) {
            static_cast<ToolboxParagraphPage&>(t).firstLineIndentControlPressed();
        },
        pf::ControlEventValueChanged);
    page->m_paragraphIndent = indentControl("Para_Decrease_Indent_Icon.png", "Para_Increase_Indent_Icon.png");
    page->m_paragraphIndent->addTarget(
        page, "indentControlPressed:",
        [](pf::Object& t, pf::Control&, pf::Event*) { static_cast<ToolboxParagraphPage&>(t).indentControlPressed(); },
        pf::ControlEventValueChanged);
    page->addSubview(page->m_firstLineIndent);
    page->addSubview(page->m_paragraphIndent);
    return page;
}

std::u16string ToolboxParagraphPage::title()
{
    return toolboxres::text(u"Paragraph");
}

// The selector must not be null, as a std::string is built from it. ToolboxMainView asks for the
// last two names before making those calls, so dropping one here silently stops the call.
bool ToolboxParagraphPage::responds(const char* selector) const
{
    const std::string s = selector;
    return s == "fullSize" || s == "documentSelectionChanged" || s == "fullSizeItemHidden";
}

void ToolboxParagraphPage::layoutSubviews()
{
    // The indent controls end at 120 + 110 = 230, flush with the drag area's fixed width in the
    // extended layout. There the bullets form a column at x 240, one every 40 points; otherwise
    // the single round bullet joins the indent row at the same x.
    const double d = dragComponentHeight(), W = bounds().w;
    m_dragComponent->setFrame(pg::Rect{0, 0, m_extendedBullets ? 230 : W, d});
    m_firstLineIndent->setFrame(pg::Rect{0, d + 10, 110, 30});
    m_paragraphIndent->setFrame(pg::Rect{120, d + 10, 110, 30});
    if (m_extendedBullets)
    {
        m_squareBullet->setFrame(pg::Rect{240, 0, 50, 30});
        m_roundBullet->setFrame(pg::Rect{240, 40, 50, 30});
        m_markBullet->setFrame(pg::Rect{240, 80, 50, 30});
    }
    else
        m_roundBullet->setFrame(pg::Rect{240, d + 10, 50, 30});
}

void ToolboxParagraphPage::documentSelectionChanged()
{
    // With no toolbox attached the page counts as having no text selected, and its controls are
    // dimmed and disabled.
    const bool text = m_toolbox && m_toolbox->textableSelectionAvailable();
    pf::View* const views[] = {m_firstLineIndent.get(), m_paragraphIndent.get(), m_roundBullet.get(),
                               m_squareBullet.get(), m_markBullet.get()};
    // The list may hold null buttons; dynamic_cast turns a null pointer into null, so they are
    // skipped.
    for (pf::View* v : views)
        if (auto* c = dynamic_cast<pf::Control*>(v))
        {
            c->setEnabled(text);
            c->setAlpha(text ? 1 : 0.3);
        }
    m_dragComponent->setEnabled(text);
    m_dragComponent->setAlpha(text ? 1 : 0.3);
    if (!text)
        return;
    // The getters lock the owner themselves. This outer check keeps their fallback values from
    // being shown as real alignments when the owner is gone, and holds the owner for both reads.
    if (pf::Ref<ToolboxParagraphProtocol> o = m_owner.lock())
    {
        m_dragComponent->setHorizontalAlignment(horizontalAlignment());
        if (m_verticalAlignSupported)
            m_dragComponent->setVerticalAlignment(verticalAlignment());
    }
}

void ToolboxParagraphPage::increaseFirstLineIndent()
{
    pf::sendTo(m_owner, [](ToolboxParagraphProtocol& o) { o.increaseFirstLineIndent(); });
}

void ToolboxParagraphPage::decreaseFirstLineIndent()
{
    pf::sendTo(m_owner, [](ToolboxParagraphProtocol& o) { o.decreaseFirstLineIndent(); });
}

void ToolboxParagraphPage::increaseParagraphIndent()
{
    pf::sendTo(m_owner, [](ToolboxParagraphProtocol& o) { o.increaseParagraphIndent(); });
}

void ToolboxParagraphPage::decreaseParagraphIndent()
{
    pf::sendTo(m_owner, [](ToolboxParagraphProtocol& o) { o.decreaseParagraphIndent(); });
}

void ToolboxParagraphPage::changeBulletType(int type)
{
    pf::sendTo(m_owner, [type](ToolboxParagraphProtocol& o) { o.changeBulletType(type); });
}

void ToolboxParagraphPage::setAlignments(const pf::Value& alignments)
{
    pf::sendTo(m_owner, [&alignments](ToolboxParagraphProtocol& o) {
        // The owner may leave this call out, so it is asked by name first; setHorizontalAlignment
        // does the same. The indent and bullet messages are sent without asking.
        if (o.responds("setAlignments:"))
            o.setAlignments(alignments);
    });
}

void ToolboxParagraphPage::setHorizontalAlignment(const pf::Value& alignment)
{
    pf::sendTo(m_owner, [&alignment](ToolboxParagraphProtocol& o) {
        if (o.responds("setHorizontalAlignment:"))
            o.setHorizontalAlignment(alignment);
    });
}

int ToolboxParagraphPage::horizontalAlignment()
{
    pf::Ref<ToolboxParagraphProtocol> o = m_owner.lock();
    return o ? o->horizontalAlignment() : 1;
}

int ToolboxParagraphPage::verticalAlignment()
{
    pf::Ref<ToolboxParagraphProtocol> o = m_owner.lock();
    // Gives 1 without an owner and also where vertical alignment is unsupported; in that second
    // case the owner is not asked at all.
    return o && m_verticalAlignSupported ? o->verticalAlignment() : 1;
}

int ToolboxParagraphPage::bulletType()
{
    pf::Ref<ToolboxParagraphProtocol> o = m_owner.lock();
    return o ? o->bulletType() : 0;
}

// Sends both directions in one message where vertical alignment is supported, so the owner never
// sees a half-updated pair. Dragging to vertical 0 and horizontal 2 sends a dictionary with those
// two numbers under their keys; otherwise the bare number 2 goes out through
// setHorizontalAlignment.
void ToolboxParagraphPage::changeAlignment()
{
    if (m_owner.expired())
        return;
    if (m_verticalAlignSupported)
        setAlignments(pf::Value(pf::Value::Dictionary{
            {ToolboxVerAlignmentKey, pf::Value(int64_t(m_dragComponent->verticalAlignment()))},
            {ToolboxHorAlignmentKey, pf::Value(int64_t(m_dragComponent->horizontalAlignment()))},
        }));
    else
        setHorizontalAlignment(pf::Value(int64_t(m_dragComponent->horizontalAlignment())));
}

void ToolboxParagraphPage::firstLineIndentControlPressed()
{
    // Any index other than 0 or 1, such as a negative one for no selection, changes nothing.
    const int segment = m_firstLineIndent->selectedSegmentIndex();
    if (segment == 0)
        decreaseFirstLineIndent();
    else if (segment == 1)
        increaseFirstLineIndent();
}

void ToolboxParagraphPage::indentControlPressed()
{
    const int segment = m_paragraphIndent->selectedSegmentIndex();
    if (segment == 0)
        decreaseParagraphIndent();
    else if (segment == 1)
        increaseParagraphIndent();
}
