#pragma once
#include <functional>

#include "platform/controls/PfButton.h"
#include "platform/ui/PfFont.h"

class ImagePickerItem;

// What a click on an icon calls: the action on the delegate (not retained)
// with the icon's entry.
struct ImagePickerClick
{
    pf::Weak<pf::Object> delegate;
    std::function<void(pf::Object& delegate, const pf::Ref<ImagePickerItem>& item)> action;
    // Sends when the delegate lives, has the action and there is an entry.
    void send(const pf::Ref<ImagePickerItem>& item) const;
};

// One icon of the picker's grid: the entry's picture, alone (type 2) or
// above its title in a band of two lines at the bottom (type 3); a picture
// whose thumbnail failed is framed in light grey.
class ImagePickerItemButton : public pf::Button
{
public:
    enum : int
    {
        kTypeImageOnly = 2,
        kTypeImageAndTitle = 3,
    };
    // The title in the system font of 12 points, black, centred, two lines
    // cut in the middle; touch-up-inside clicks.
    static pf::Ref<ImagePickerItemButton> initWithFrame(const pg::Rect& frame);
    const char* className() const override { return "ImagePickerItemButton"; }

    const pf::Ref<ImagePickerItem>& pickerItem() const { return m_pickerItem; }
    void setPickerItem(const pf::Ref<ImagePickerItem>& item) { m_pickerItem = item; }
    int customButtonType() const { return m_customButtonType; }
    void setCustomButtonType(int type);
    const pf::Font& titleFont() const { return m_titleFont; }
    void setTitleFont(const pf::Font& font);
    const ImagePickerClick& click() const { return m_click; }
    void setClick(const ImagePickerClick& click) { m_click = click; }
    void onClick();

    pg::Rect imageRectForContentRect(const pg::Rect& content) const;
    pg::Rect titleRectForContentRect(const pg::Rect& content) const;
    void drawRect(const pg::Rect& r) override;

private:
    pf::Ref<ImagePickerItem> m_pickerItem;
    int m_customButtonType = kTypeImageOnly;
    pf::Font m_titleFont = pf::Font::systemFontOfSize(12);
    ImagePickerClick m_click;
};
