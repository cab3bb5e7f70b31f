#pragma once
#include <vector>

#include "apps/shell/imagepicker/ImagePickerItemButton.h"
#include "platform/controls/PfTableView.h"

// One row of the picker's grid: up to maxItemsCount icons side by side,
// each a square of the item size with 4 points between them; a folder shows
// the folder picture with its title, a picture its thumbnail (and its title
// when the thumbnail failed). A click passes the entry on. The row tells its
// pictures when it starts and stops showing them (setItems, prepareForReuse).
class ImagePickerRowCell : public pf::TableViewCell
{
public:
    // The whole part of (width - 4) / count, less 4; the row 4 more.
    static double itemSizeForWidthAndMaxItemsCount(double width, int count);
    static double rowHeightForWidthAndMaxItemsCount(double width, int count);
    static pf::Ref<ImagePickerRowCell> initWithStyle(Style style, const std::string& reuseIdentifier,
                                                     int maxItemsCount);
    ImagePickerRowCell(Style style, const std::string& reuseIdentifier) : pf::TableViewCell(style, reuseIdentifier) {}
    ~ImagePickerRowCell() override;
    const char* className() const override { return "ImagePickerRowCell"; }

    // At most maxItemsCount entries (more is a programming error).
    void setItems(const std::vector<pf::Ref<ImagePickerItem>>& items);
    const std::vector<pf::Ref<ImagePickerItem>>& items() const { return m_items; }
    void prepareForReuse() override;
    void onButtonClick(const pf::Ref<ImagePickerItem>& item);
    const ImagePickerClick& click() const { return m_click; }
    void setClick(const ImagePickerClick& click) { m_click = click; }
    int maxItemsCount() const { return m_maxItemsCount; }
    const std::vector<pf::Ref<ImagePickerItemButton>>& buttons() const { return m_buttonsArray; }

private:
    // Tells the entries shown that this row no longer shows them.
    void stopShowingItems();

    std::vector<pf::Ref<ImagePickerItem>> m_items;
    std::vector<pf::Ref<ImagePickerItemButton>> m_buttonsArray;
    int m_maxItemsCount = 0;
    pf::ImageRef m_folderImage;
    ImagePickerClick m_click;
};
