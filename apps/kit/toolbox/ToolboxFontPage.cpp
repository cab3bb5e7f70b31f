/*
 * Connects the font controls of a toolbox page to an owner that holds the real values. A press
 * either toggles a style at the owner or opens a full-size picker, for which the page acts as
 * client and passes choices on. documentSelectionChanged reads the owner again and refreshes the
 * controls. The page keeps weak references to its pickers, and which one is alive decides whether
 * a colour is for the font or the highlight. Owner and toolbox are raw pointers, tested for null
 * before use.
 */
#include "apps/kit/toolbox/ToolboxFontPage.h"

#include <cstring>

#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/drawing/GuiUtilities.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/kit/toolbox/StickySegmentedControl.h"
#include "apps/kit/toolbox/ToolboxColorControl.h"
#include "platform/controls/PfBars.h"

namespace {

pf::ImageRef sharedImage(const char* name)
{
    return UIImageExtensions::imageNamed(name, gSharedResBundle);
}

// The cast is unchecked, so T has to fit what was stored in the reference. Null when the object is
// gone.
template <class T>
pf::Ref<T> alive(const pf::Weak<pf::Object>& w)
{
    return std::static_pointer_cast<T>(w.lock());
}

} // namespace

pf::Ref<ToolboxFontPage> ToolboxFontPage::create(ToolboxFontProtocol* owner)
{
    pf::Ref<ToolboxFontPage> v = pf::View::create<ToolboxFontPage>(pg::Rect{});
    v->setIdentifier("font page");
    v->m_owner = owner;
    // Both features are read once, here, because they fix the number of segments. Without an owner
    // both are off.
    v->m_highlightSupported = owner && owner->highlightColorSupported();
    v->m_underlineSupported = owner && owner->isUnderline() >= 0;

    // Masks and shadows are parallel lists: entry 0 is the font colour, entry 1 the highlight
    // colour. fontColorButtonPressed relies on this order.
    std::vector<pf::ImageRef> masks{sharedImage("Font_Color_Icon_Mask.png")};
    std::vector<pf::ImageRef> shadows{sharedImage("Font_Color_Icon.png")};
    if (v->m_highlightSupported)
    {
        masks.push_back(sharedImage("Font_Highlight_Color_Icon_Mask.png"));
        shadows.push_back(sharedImage("Font_Highlight_Color_Icon.png"));
    }
    v->m_colorControl = ToolboxColorControl::create(masks, shadows);
    v->m_colorControl->setColorForSegmentAtIndex(pf::Color{0, 0, 0, 1}, 0);
    v->m_colorControl->setColorForSegmentAtIndex(pf::Color{1, 1, 1, 1}, 1);
    v->m_colorControl->setIdentifier("font colour");
    v->m_colorControl->addTarget(v, "fontColorButtonPressed",
                                 [](pf::Object& t, pf::Control&, pf::Event*) {
                                     static_cast<ToolboxFontPage&>(t).fontColorButtonPressed();
                                 },
                                 pf::ControlEventValueChanged);
    v->addSubview(v->m_colorControl);

    // The order bold, italic, underline gives the indexes 0, 1 and 2 that fontAttrChanged and
    // documentSelectionChanged use. Both lists have to grow together.
    std::vector<pf::ImageRef> off{sharedImage("Bold_Font_Unpressed_Icon.png"), sharedImage("Italic_Font_Unpressed_Icon.png")};
    std::vector<pf::ImageRef> on{sharedImage("Bold_Font_Pressed_Icon.png"), sharedImage("Italic_Font_Pressed_Icon.png")};
    if (v->m_underlineSupported)
    {
        off.push_back(sharedImage("Underlined_Font_Icon.png"));
        on.push_back(sharedImage("Underlined_Font_Pressed_Icon.png"));
    }
    v->m_attrControl = StickySegmentedControl::create(off, on);
    v->m_attrControl->setIdentifier("font styles");
    v->m_attrControl->setTarget(v);
    v->m_attrControl->setOnChangeSelector(
        [](pf::Object& t, unsigned index) { static_cast<ToolboxFontPage&>(t).fontAttrChanged(index); });
    v->addSubview(v->m_attrControl);

    v->m_styleButton = pf::make<pf::SegmentedControl>(std::vector<std::u16string>{DefaultFontName, DefaultFontSize});
    // Momentary, as the segments act as push buttons and keep no selection. The default texts
    // stand until the first refresh replaces them with images.
    v->m_styleButton->setMomentary(true);
    v->m_styleButton->setIdentifier("font name and size");
    v->m_styleButton->addTarget(v, "fontStyleOrSizeButtonPressed",
                                [](pf::Object& t, pf::Control&, pf::Event*) {
                                    static_cast<ToolboxFontPage&>(t).fontStyleOrSizeButtonPressed();
                                },
                                pf::ControlEventValueChanged);
    v->addSubview(v->m_styleButton);
    return v;
}

ToolboxFontPage::~ToolboxFontPage()
{
    // The pickers may outlive the page: they forget it.
    if (pf::Ref<ToolboxColorPicker> p = alive<ToolboxColorPicker>(m_fontColorPicker))
        p->setColorPickerDelegate(nullptr);
    if (pf::Ref<ToolboxColorPicker> p = alive<ToolboxColorPicker>(m_highlightPicker))
        p->setColorPickerDelegate(nullptr);
    if (pf::Ref<ToolboxFontPicker> p = alive<ToolboxFontPicker>(m_fontPicker))
        p->setFontPickerDelegate(nullptr);
}

pf::Ref<ToolboxColorPicker> ToolboxFontPage::fontColorPicker() const
{
    return alive<ToolboxColorPicker>(m_fontColorPicker);
}

pf::Ref<ToolboxColorPicker> ToolboxFontPage::highlightPicker() const
{
    return alive<ToolboxColorPicker>(m_highlightPicker);
}

pf::Ref<pf::View> ToolboxFontPage::fontPicker() const
{
    return alive<pf::View>(m_fontPicker);
}

std::u16string ToolboxFontPage::title()
{
    return ZVSharedLocalizedString(u"Font");
}

bool ToolboxFontPage::responds(const char* selector) const
{
    // Names the optional calls this page wants to receive. The comparison is by text, so the
    // selector must not be null.
    return std::strcmp(selector, "fullSize") == 0 || std::strcmp(selector, "documentSelectionChanged") == 0 ||
           std::strcmp(selector, "fullSizeItemHidden") == 0;
}

void ToolboxFontPage::layoutSubviews()
{
    const pg::Rect b = bounds();
    // Each colour segment gets 65 points. The style control sits at the right edge: in a page 320
    // wide with underline it starts at 320 - 148 = 172.
    m_colorControl->setFrame(pg::Rect{0, 0, m_highlightSupported ? 130.0 : 65.0, 44});
    const double w = m_underlineSupported ? 148 : 100;
    m_attrControl->setFrame(pg::Rect{b.w - w, 0, w, 44});
    m_styleButton->setFrame(pg::Rect{0, b.h - 44, b.w, 44});
    // The name takes all but 60 points, which are left for the size: 260 of 320.
    m_styleButton->setWidthForSegmentAtIndex(b.w - 60, 0);
}

void ToolboxFontPage::closeOwnPicker()
{
    // Full-size mode is left only when one of this page's own pickers is alive, so an item opened
    // by someone else is not closed from here.
    if (m_toolbox && (fontColorPicker() || highlightPicker() || fontPicker()))
        m_toolbox->exitFullSizeMode(true);
}

void ToolboxFontPage::documentSelectionChanged()
{
    // Holds the page for the whole call, since leaving full-size mode or asking the owner runs
    // code that might release it.
    pf::Ref<pf::Object> keep = shared_from_this();
    // Without a toolbox the selection counts as having no text, so the controls are dimmed and
    // disabled.
    const bool text = m_toolbox && m_toolbox->textableSelectionAvailable();
    const double alpha = text ? 1 : 0.3;
    m_colorControl->setEnabled(text);
    m_attrControl->setEnabled(text);
    m_styleButton->setEnabled(text);
    m_colorControl->setAlpha(alpha);
    m_attrControl->setAlpha(alpha);
    m_styleButton->setAlpha(alpha);
    if (!text)
    {
        // A picker left open would go on changing a selection that no longer takes text.
        closeOwnPicker();
        return;
    }
    if (!m_owner)
        return;
    setFontStyleLabelWithFontSize(m_owner->fontName(), m_owner->fontSize());
    // Only values above 0 show as on, so off (0) and not available (below 0) look the same here.
    m_attrControl->selectItemWithValue(0, m_owner->isBold() > 0);
    m_attrControl->selectItemWithValue(1, m_owner->isItalic() > 0);
    // Segment 2 exists only when create found underline available.
    if (m_underlineSupported)
        m_attrControl->selectItemWithValue(2, m_owner->isUnderline() > 0);
    m_colorControl->setColorForSegmentAtIndex(m_owner->fontColor(), 0);
    if (m_highlightSupported)
        m_colorControl->setColorForSegmentAtIndex(m_owner->highlightColor(), 1);
}

void ToolboxFontPage::fullSizeItemHidden()
{
    // Cleared even if something else still holds a picker. Otherwise a closed font colour picker
    // could pass for the open one and take colours meant for the highlight.
    m_fontColorPicker.reset();
    m_highlightPicker.reset();
    m_fontPicker.reset();
}

std::u16string ToolboxFontPage::sizeLabel(uint32_t size)
{
    // The mask drops bit 31 before the division, which truncates: 240 gives "12", 230 gives "11",
    // and 0x800000F0 (240 with the bit set) gives "12+".
    const uint32_t points = (size & 0x7FFFFFFFu) / 20;
    std::u16string s;
    // The text holds only ASCII digits, so widening each char is enough.
    for (char ch : std::to_string(points))
        s += char16_t(ch);
    if (size & 0x80000000u)
        s += u'+';
    return s;
}

void ToolboxFontPage::setFontStyleLabelWithFontSize(const std::u16string& name, uint32_t size)
{
    // Both texts are drawn into images before they go to the segments. An empty name stands for a
    // selection with several fonts.
    m_styleButton->setImageForSegmentAtIndex(
        GuiUtilities::GetImageForString(name.empty() ? ZVSharedLocalizedString(u"Multiple") : name), 0);
    m_styleButton->setImageForSegmentAtIndex(GuiUtilities::GetImageForString(sizeLabel(size)), 1);
}

void ToolboxFontPage::fontAttrChanged(unsigned index)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    if (m_owner)
    {
        if (index == 0)
            m_owner->toggleBold();
        else if (index == 1)
            m_owner->toggleItalic();
        else if (index == 2)
            m_owner->toggleUnderline();
    }
    // The toggle's result is read back from the owner, not assumed, so the segments match the
    // owner even if it refused the change. This runs without an owner too.
    documentSelectionChanged();
}

void ToolboxFontPage::fontColorButtonPressed()
{
    if (!m_toolbox)
        return;
    pf::Ref<pf::Object> keep = shared_from_this();
    // Index 0 is the font colour; any other index is treated as the highlight.
    const bool font = m_colorControl->selectedSegmentIndex() == 0;
    const char* mode = font ? "fontColorMode" : "highlightColorMode";
    int pickerMode = 2;
    // The mode is asked only of an owner that names it in responds(); otherwise the picker gets
    // mode 2.
    if (m_owner && m_owner->responds(mode))
        pickerMode = font ? m_owner->fontColorMode() : m_owner->highlightColorMode();
    pf::Ref<ToolboxColorPicker> picker = ToolboxColorPicker::create(this, pickerMode);
    picker->setTitle(ZVSharedLocalizedString(font ? u"Font Color" : u"Highlight Color"));
    (font ? m_fontColorPicker : m_highlightPicker) = picker;
    m_toolbox->displayFullSizeItem(picker);
}

std::optional<pf::Color> ToolboxFontPage::colorPickerCurrentColor()
{
    if (!m_owner)
        return std::nullopt;
    // The font colour is tested first and wins if both pickers are alive. With neither alive, no
    // colour is shown as chosen.
    if (fontColorPicker())
        return m_owner->fontColor();
    if (highlightPicker())
        return m_owner->highlightColor();
    return std::nullopt;
}

void ToolboxFontPage::colorPickerSetColor(const pf::Color& colour)
{
    if (!m_owner)
        return;
    // The owner's setter may run code that releases the page, and the segment is still to be
    // updated after it.
    pf::Ref<pf::Object> keep = shared_from_this();
    if (fontColorPicker())
    {
        m_owner->setFontColor(colour);
        // The segment takes the picked colour directly, without waiting for
        // documentSelectionChanged.
        m_colorControl->setColorForSegmentAtIndex(colour, 0);
    }
    else if (highlightPicker())
    {
        m_owner->setHighlightColor(colour);
        m_colorControl->setColorForSegmentAtIndex(colour, 1);
    }
}

void ToolboxFontPage::fontStyleOrSizeButtonPressed()
{
    if (!m_toolbox)
        return;
    pf::Ref<pf::Object> keep = shared_from_this();
    // Both segments lead here and open the same picker, so the pressed index is not read.
    pf::Ref<ToolboxFontPicker> picker = ToolboxFontPicker::create(this);
    m_fontPicker = picker;
    m_toolbox->displayFullSizeItem(picker);
}

std::u16string ToolboxFontPage::fontName()
{
    // Without an owner the picker gets an empty name and, from fontSize, the size 0.
    return m_owner ? m_owner->fontName() : std::u16string();
}

uint32_t ToolboxFontPage::fontSize()
{
    return m_owner ? m_owner->fontSize() : 0;
}

void ToolboxFontPage::setFontNameWithFontSize(const std::u16string& name, uint32_t size)
{
    if (!m_owner)
        return;
    m_owner->setFontNameWithFontSize(name, size);
    // The label shows the values passed in, not ones read back: a size of 280 shows as "14" at
    // once.
    setFontStyleLabelWithFontSize(name, size);
}
