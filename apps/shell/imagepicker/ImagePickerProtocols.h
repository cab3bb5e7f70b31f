#pragma once
// What the picker's screens and its data say to each other: an entry of a
// level, the level's source and the screen that hears the source.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/PfObject.h"
#include "platform/ui/PfImage.h"

class ImagePickerItem;
class ImagePickerSourceProtocol;

// One entry of a level.
class ImagePickerItemProtocol
{
public:
    // Item types.
    enum : int32_t
    {
        kTypeFolder = 1,     // a repository's root or one of its folders
        kTypeRoot = 2,       // the root of the whole picker
        kTypeAssetsRoot = 3, // the photo library's entry
        kTypeAlbum = 4,      // a photo album
        kTypePicture = 5,
    };
    // View modes: a list of rows, or a grid of icons.
    enum : int32_t
    {
        kViewModeList = 1,
        kViewModeGrid = 2,
    };
    virtual ~ImagePickerItemProtocol() = default;
    virtual int32_t itemType() const = 0;
    virtual int32_t viewMode() const = 0;
    virtual const std::u16string& title() const = 0;
    virtual const std::u16string& details() const = 0;
    virtual pf::ImageRef thumbnail() const = 0;
    virtual bool thumbnailFailed() const = 0;
    bool validImage() const { return !thumbnailFailed(); }
    bool isRootItem() const { return itemType() == kTypeRoot; }
};

// The screen of a level: told the level's entries and each change of an
// entry's thumbnail.
class ImagePickerDataSourceDelegate
{
public:
    virtual ~ImagePickerDataSourceDelegate() = default;
    // None (nullptr) for a load that failed, was cancelled or found an
    // empty folder.
    virtual void contentUpdated(const std::vector<pf::Ref<ImagePickerItem>>* items) = 0;
    virtual void itemUpdated(ImagePickerItem& item) = 0;
};

// Where a fetched picture goes: called on the target while it lives, with
// none for a failed or cancelled fetch.
struct ImagePickerImageAction
{
    pf::Weak<pf::Object> target;
    std::function<void(pf::Object& target, const pf::ImageRef& image)> action;
};

// The data of one level.
class ImagePickerSourceProtocol
{
public:
    virtual ~ImagePickerSourceProtocol() = default;
    virtual const pf::Ref<ImagePickerItem>& rootItem() const = 0;
    // The delegate is not retained; it is given to every current entry.
    virtual void registerObserver(const pf::Weak<ImagePickerDataSourceDelegate>& delegate) = 0;
    virtual void unregisterObserver() = 0;
    // Whether the entries came at once or a load started; false for a
    // picture's level or while a load runs.
    virtual bool requestContent() = 0;
    // A new source for the entry, sharing this one's repositories.
    virtual pf::Ref<ImagePickerSourceProtocol> dataSourceForItem(const pf::Ref<ImagePickerItem>& item) = 0;
    // Fetches a picture entry's picture; other entries are ignored.
    virtual void requestImageForItem(const pf::Ref<ImagePickerItem>& item, const ImagePickerImageAction& action) = 0;
};
