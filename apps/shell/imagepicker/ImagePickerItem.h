#pragma once
#include <string>

#include "apps/shell/imagepicker/ImagePickerProtocols.h"
#include "apps/shell/models/FileListItem.h"
#include "apps/shell/models/ZVKeyValueObserving.h"

class PreviewPresentation;

// One entry of a picker level: the picker's root, the photo library's
// entry, or a repository, folder, album or picture over its file-list
// item. An entry with a file item asks it for a 75 x 75 point thumbnail
// that fills the square when a row first shows it (makePreviewPresentation),
// keeps it up to date from then on while it lives and tells its delegate
// when the thumbnail settles. Main thread.
class ImagePickerItem : public pf::Object, public ImagePickerItemProtocol, private ZVKeyValueObserver
{
public:
    static constexpr double kThumbnailSide = 75;

    static pf::Ref<ImagePickerItem> initAsRoot();
    // "Photo Albums", with the library's small icon.
    static pf::Ref<ImagePickerItem> initAsAssetsRoot();
    // A folder over an album's root item becomes an album.
    static pf::Ref<ImagePickerItem> initWithTypeAndViewMode(int32_t type, int32_t mode,
                                                            const pf::Ref<FileListItem>& fileItem);
    ImagePickerItem(int32_t type, int32_t mode, pf::Ref<FileListItem> fileItem);
    ~ImagePickerItem() override;

    int32_t itemType() const override { return m_itemType; }
    int32_t viewMode() const override { return m_viewMode; }
    const std::u16string& title() const override { return m_title; }
    void setTitle(const std::u16string& title) { m_title = title; }
    // Nothing sets it; the screens never show it.
    const std::u16string& details() const override { return m_details; }
    // Folders and the library's entry: the default thumbnail; a settled
    // preview: its image; a failed one: "DefaultImageImg.png"; else
    // "GeneratingPicturePreview.png".
    pf::ImageRef thumbnail() const override;
    bool thumbnailFailed() const override { return m_thumbnailFailed; }
    // Set when the preview settles without a picture.
    void setThumbnailFailed(bool failed) { m_thumbnailFailed = failed; }
    const pf::ImageRef& defaultThumbnail() const { return m_defaultThumbnail; }
    void setDefaultThumbnail(const pf::ImageRef& image) { m_defaultThumbnail = image; }
    const pf::Ref<FileListItem>& fileItem() const { return m_fileItem; }
    const pf::Ref<PreviewPresentation>& presentation() const { return m_presentation; }
    // Not retained.
    void setDelegate(const pf::Weak<ImagePickerDataSourceDelegate>& delegate) { m_delegate = delegate; }
    // Asks for the thumbnail, once: the rows call it for the entries they
    // show. Nothing for an entry without a file item.
    void makePreviewPresentation();
    // The grid's rows tell an entry when one starts showing it (its
    // thumbnail is asked for) and when one stops. An entry that no row shows
    // at the end of the turn (its row scrolled away, not reloaded) stops the
    // work on its thumbnail and lets its picture go, so that the rows in
    // view get theirs first and a long grid holds only the pictures in
    // sight; shown again, it asks anew (the preview cache has it by then).
    void setShownInRow(bool shown);
    int rowsShowing() const { return m_rowsShowing; }

    // A named picture of the file manager's bundle.
    static pf::ImageRef bundleImage(const std::string& name);

private:
    void init();
    void releasePreviewPresentation();
    void observeValueForKeyPath(const char* keyPath, const void* object, bool prior) override;

    int32_t m_itemType;
    int32_t m_viewMode;
    std::u16string m_title;
    std::u16string m_details;
    pf::ImageRef m_defaultThumbnail;
    pf::Ref<PreviewPresentation> m_presentation;
    pf::Ref<FileListItem> m_fileItem;
    bool m_thumbnailFailed = false;
    bool m_previewUpdateEnabled = false;
    int m_rowsShowing = 0;
    bool m_releasePending = false;
    pf::Weak<ImagePickerDataSourceDelegate> m_delegate;
};
