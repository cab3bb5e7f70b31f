/*
 * Binds the inherited font wheels to a raw delegate pointer: a selection change pulls the name and
 * size from the delegate into the wheels, and a picked row pushes both back to it.
 */
#include "apps/kit/toolbox/ToolboxFontPicker.h"

#include <cstring>

#include "apps/kit/base/ZVSharedRes.h"
#include "platform/controls/PfPickerView.h"

pf::Ref<ToolboxFontPicker> ToolboxFontPicker::create(ToolboxFontPickerProtocol* fontDelegate)
{
    pf::Ref<ToolboxFontPicker> v = pf::make<ToolboxFontPicker>();
    v->setUp(pg::Rect{});
    v->m_fontDelegate = fontDelegate;
    v->setIdentifier("font picker");
    return v;
}

std::u16string ToolboxFontPicker::title()
{
    return ZVSharedLocalizedString(u"Font Format");
}

double ToolboxFontPicker::contentHeightForOrientation(bool)
{
    return sizeThatFits(pf::Size{0, 0}).h;
}

// ToolboxMainView::documentSelectionChanged asks this before it forwards a change, so without the
// second name an open picker would keep showing the old font.
bool ToolboxFontPicker::responds(const char* selector) const
{
    return std::strcmp(selector, "fullSize") == 0 || std::strcmp(selector, "documentSelectionChanged") == 0;
}

void ToolboxFontPicker::documentSelectionChanged()
{
    if (m_fontDelegate)
        updateWithFontNameAndFontSize(m_fontDelegate->fontName(), m_fontDelegate->fontSize());
}

void ToolboxFontPicker::pickerViewDidSelectRowInComponent(pf::PickerView&, int, int)
{
    // The choice goes to the page, not to the selection action.
    if (m_fontDelegate)
        m_fontDelegate->setFontNameWithFontSize(FontName(), FontSize());
}
