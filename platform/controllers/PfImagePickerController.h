#pragma once
// The photo library's picker, in place of the system's: a table of the
// PNG and JPEG files at the top of the pictures folder ($ZELVANE_PHOTOS,
// else XDG_PICTURES_DIR, else ~/Pictures), one row each with a thumbnail
// and the file's name. A tapped row's picture is decoded and handed to the
// delegate; a file that cannot be read shows an alert and hands nothing.
#include <string>
#include <vector>

#include "platform/controllers/PfTableViewController.h"
#include "platform/ui/PfImage.h"

namespace pf {

class ImagePickerController;

class ImagePickerControllerDelegate
{
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerControllerDidFinishPickingImage(ImagePickerController& picker, const ImageRef& image)
    {
        (void)picker, (void)image;
    }
};

class ImagePickerController : public TableViewController
{
public:
    static constexpr double kRowHeight = 56;
    static constexpr double kThumbnailSide = 48;
    // Files above this size are not read.
    static constexpr size_t kMaxFileBytes = size_t(256) << 20;

    ImagePickerController();
    const char* className() const override { return "ImagePickerController"; }

    // The pictures folder as named by the environment (no check that it
    // exists).
    static std::string photosFolder();
    // The paths of the folder's PNG and JPEG files (by extension, any case),
    // sorted by name; empty when the folder cannot be read.
    static std::vector<std::string> photoFiles(const std::string& folder);
    // The file decoded (pg::Image::fromData), null when it cannot be read or
    // is not a picture.
    static ImageRef pictureAtPath(const std::string& path);

    void setDelegate(const Weak<ImagePickerControllerDelegate>& d) { m_delegate = d; }
    // Reads the folder again and reloads the table.
    void reloadPhotos();
    const std::vector<std::string>& photos() const { return m_photos; }
    // What a tap on the row does.
    void pickPhotoAtIndex(size_t index);

    void loadView() override;
    void viewWillAppear(bool animated) override;
    int tableViewNumberOfRowsInSection(TableView& t, int section) override;
    Ref<TableViewCell> tableViewCellForRowAtIndexPath(TableView& t, const IndexPath& p) override;
    double tableViewHeightForRowAtIndexPath(TableView& t, const IndexPath& p) override;
    void tableViewDidSelectRowAtIndexPath(TableView& t, const IndexPath& p) override;

private:
    ImageRef thumbnailAt(size_t index);
    Weak<ImagePickerControllerDelegate> m_delegate;
    std::vector<std::string> m_photos;
    std::vector<ImageRef> m_thumbnails;
    std::vector<bool> m_thumbnailTried;
};

} // namespace pf
