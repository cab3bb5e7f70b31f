/*
 * Shows picker entries in a fixed set of buttons, made hidden in initWithStyle and refilled by
 * setItems for as long as the cell is reused. setItems lays out and unhides one button per entry
 * and leaves the rest alone, so prepareForReuse has to hide them between two uses. Pictures are
 * told when the row takes them up, and stopShowingItems tells them when it lets go, on reuse and
 * on destruction. A click travels from the button through onButtonClick to the row's own click
 * action.
 */
#include "apps/shell/imagepicker/ImagePickerRowCell.h"

#include "apps/shell/helpers/ZVAssert.h"
#include "apps/shell/imagepicker/ImagePickerItem.h"

#include <cmath>

double ImagePickerRowCell::itemSizeForWidthAndMaxItemsCount(double width, int count)
{
    // A count below 1 is taken as 1, which avoids a division by zero. For width 320 and count 4:
    // 316 / 4 = 79, less 4 gives icons of 75 and a row height of 79.
    return std::floor((width - 4) / std::max(1, count)) - 4;
}

double ImagePickerRowCell::rowHeightForWidthAndMaxItemsCount(double width, int count)
{
    return itemSizeForWidthAndMaxItemsCount(width, count) + 4;
}

pf::Ref<ImagePickerRowCell> ImagePickerRowCell::initWithStyle(Style style, const std::string& reuseIdentifier,
                                                              int maxItemsCount)
{
    pf::Ref<ImagePickerRowCell> cell = pf::make<ImagePickerRowCell>(style, reuseIdentifier);
    cell->addParts();
    cell->m_maxItemsCount = maxItemsCount;
    cell->m_folderImage = ImagePickerItem::bundleImage("ImagePickerFolderIcon.png");
    const double side = cell->contentView().bounds().h;
    // The row owns its buttons, so their click refers back to it weakly; a strong reference would
    // form a cycle that keeps both alive.
    pf::Weak<pf::Object> self = cell;
    for (int i = 0; i < maxItemsCount; ++i)
    {
        pf::Ref<ImagePickerItemButton> b = ImagePickerItemButton::initWithFrame(pg::Rect{0, 0, side, side});
        b->setClick(ImagePickerClick{self, [](pf::Object& c, const pf::Ref<ImagePickerItem>& item) {
                                         static_cast<ImagePickerRowCell&>(c).onButtonClick(item);
                                     }});
        b->setExclusiveTouch(true);
        b->setHidden(true);
        cell->contentView().addSubview(b);
        cell->m_buttonsArray.push_back(b);
    }
    return cell;
}

void ImagePickerRowCell::setItems(const std::vector<pf::Ref<ImagePickerItem>>& items)
{
    ZV_ASSERT(items.size() <= size_t(m_maxItemsCount), "Count of items should be less or equal to maxItemsCount");
    // The old entries are kept aside and told last, after the new ones have been told they are
    // shown. An entry in both lists therefore gets true before false.
    const std::vector<pf::Ref<ImagePickerItem>> shownBefore = std::move(m_items);
    m_items = items;
    const double s = std::floor(itemSizeForWidthAndMaxItemsCount(contentView().bounds().w, m_maxItemsCount));
    double x = 0;
    for (size_t i = 0; i < items.size(); ++i)
    {
        ImagePickerItemButton& b = *m_buttonsArray[i];
        const pf::Ref<ImagePickerItem>& item = items[i];
        b.setPickerItem(item);
        if (item->itemType() == ImagePickerItem::kTypeFolder)
        {
            b.setImage(m_folderImage, pf::ControlStateNormal);
            b.setTitle(item->title(), pf::ControlStateNormal);
            b.setCustomButtonType(ImagePickerItemButton::kTypeImageAndTitle);
        }
        else
        {
            item->setShownInRow(true);
            b.setImage(item->thumbnail(), pf::ControlStateNormal);
            if (item->thumbnailFailed())
            {
                b.setTitle(item->title(), pf::ControlStateNormal);
                b.setCustomButtonType(ImagePickerItemButton::kTypeImageAndTitle);
                b.setNeedsDisplay();
            }
            else
            {
                b.setTitle(std::u16string(), pf::ControlStateNormal);
                b.setCustomButtonType(ImagePickerItemButton::kTypeImageOnly);
            }
        }
        b.setFrame(pg::Rect{x + 2, 2, s, s});
        b.setHidden(false);
        // With s = 75 the buttons start at 2, 81, 160 and 239.
        x = std::floor(x + s + 4);
    }
    for (const pf::Ref<ImagePickerItem>& item : shownBefore)
        item->setShownInRow(false);
}

void ImagePickerRowCell::stopShowingItems()
{
    // The list is emptied before the entries are told, so a second call finds nothing left to
    // report.
    const std::vector<pf::Ref<ImagePickerItem>> shown = std::move(m_items);
    m_items.clear();
    for (const pf::Ref<ImagePickerItem>& item : shown)
        item->setShownInRow(false);
}

ImagePickerRowCell::~ImagePickerRowCell()
{
    stopShowingItems();
}

void ImagePickerRowCell::prepareForReuse()
{
    pf::TableViewCell::prepareForReuse();
    for (const pf::Ref<ImagePickerItemButton>& b : m_buttonsArray)
        b->setHidden(true);
    // A queued row shows nothing.
    stopShowingItems();
}

void ImagePickerRowCell::onButtonClick(const pf::Ref<ImagePickerItem>& item)
{
    m_click.send(item);
}
