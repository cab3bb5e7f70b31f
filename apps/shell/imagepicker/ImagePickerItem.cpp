/*
 * Holds one picker entry and manages the life of its thumbnail. Rows report through setShownInRow;
 * the first one asks the file item for a preview, which the entry then observes until it stops
 * running and passes on to the delegate as itemUpdated. When no row shows the entry any more, the
 * preview is released on a later turn of the main run loop. The observer registration and the
 * enabled preview updates must each be undone once, by the release or by the destructor.
 */
#include "apps/shell/imagepicker/ImagePickerItem.h"

#include "apps/kit/images/UIImageExtensions.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/assets/AssetsRepositoryItems.h"
#include "apps/shell/preview/PreviewPresentation.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfWindow.h"

#include <cstring>

pf::ImageRef ImagePickerItem::bundleImage(const std::string& name)
{
    return UIImageExtensions::imageNamed(name, gStowboxResBundle);
}

pf::Ref<ImagePickerItem> ImagePickerItem::initAsRoot()
{
    return pf::make<ImagePickerItem>(kTypeRoot, kViewModeList, nullptr);
}

pf::Ref<ImagePickerItem> ImagePickerItem::initAsAssetsRoot()
{
    pf::Ref<ImagePickerItem> item = pf::make<ImagePickerItem>(kTypeAssetsRoot, kViewModeList, nullptr);
    // Without the bundle the English text itself serves as the title.
    item->m_title = gStowboxResBundle ? gStowboxResBundle->localizedString(u"Photo Albums", u"") : u"Photo Albums";
    item->m_defaultThumbnail = bundleImage("SystemLibrary_small.png");
    return item;
}

pf::Ref<ImagePickerItem> ImagePickerItem::initWithTypeAndViewMode(int32_t type, int32_t mode,
                                                                  const pf::Ref<FileListItem>& fileItem)
{
    return pf::make<ImagePickerItem>(type, mode, fileItem);
}

ImagePickerItem::ImagePickerItem(int32_t type, int32_t mode, pf::Ref<FileListItem> fileItem)
    : m_itemType(type), m_viewMode(mode), m_fileItem(std::move(fileItem))
{
    init();
}

void ImagePickerItem::init()
{
    m_delegate.reset();
    m_defaultThumbnail.reset();
    m_thumbnailFailed = false;
    // The type is settled at construction from the class of the repository item; a missing item
    // leaves it a folder. ImagePickerDataSource relies on the album type to follow changes of the
    // library.
    if (m_itemType == kTypeFolder && m_fileItem &&
        dynamic_cast<const AssetsGroupRepositoryItem*>(m_fileItem->repositoryItem().get()))
        m_itemType = kTypeAlbum;
    // The preview is asked for when a row first shows the entry
    // (makePreviewPresentation): a folder of thousands of pictures makes the
    // first screen's thumbnails first, and the others as they are scrolled
    // to, instead of all of them in the folder's order.
}

void ImagePickerItem::makePreviewPresentation()
{
    if (!m_fileItem || m_presentation)
        return;
    // The preview is sized in pixels: at a screen scale of 2, 75 points become 150.
    const double side = kThumbnailSide * pf::Screen::main().scale();
    // Option 1 fills the square and crops what overflows.
    m_presentation = m_fileItem->previewForSize(pf::Size{side, side}, false, 1);
    // Observing starts before updates are enabled, so a preview that settles during that call is
    // still noticed.
    m_presentation->addKeyValueObserver(this);
    m_fileItem->enablePreviewUpdate();
    m_previewUpdateEnabled = true;
}

// Counts rows, since a new row may take the entry before the old one lets go: 1, 2, 1 never
// reaches zero and releases nothing. Calls with true and false must pair up; a surplus false at
// zero is ignored.
void ImagePickerItem::setShownInRow(bool shown)
{
    if (shown)
    {
        ++m_rowsShowing;
        makePreviewPresentation();
        return;
    }
    if (m_rowsShowing == 0 || --m_rowsShowing > 0 || m_releasePending)
        return;
    // A reload takes every row away and puts the rows in view back at once:
    // only an entry still unshown on the next turn has left the view.
    m_releasePending = true;
    // The entry may be replaced by a new list before the turn comes, so the task must not hold it
    // or count on it.
    pf::Weak<pf::Object> weak = weak_from_this();
    pf::RunLoop::main().perform([weak]() {
        if (pf::Ref<pf::Object> self = weak.lock())
        {
            auto& item = static_cast<ImagePickerItem&>(*self);
            item.m_releasePending = false;
            // The count is read again here: a reload that went from 1 to 0 and back to 1 keeps its
            // preview.
            if (item.m_rowsShowing == 0)
                item.releasePreviewPresentation();
        }
    });
}

void ImagePickerItem::releasePreviewPresentation()
{
    if (!m_presentation)
        return;
    // The presentation can live on elsewhere, so it must forget this observer before the reference
    // goes.
    m_presentation->removeKeyValueObserver(this);
    m_presentation.reset();
    if (m_fileItem && m_previewUpdateEnabled)
    {
        // The flag pairs each enable with one disable, so the destructor does not disable a second
        // time after a release.
        m_previewUpdateEnabled = false;
        m_fileItem->disablePreviewUpdate();
        // Comes last, when this entry has given up its own reference and its updates.
        m_fileItem->releaseUnusedPreview();
    }
}

ImagePickerItem::~ImagePickerItem()
{
    if (m_presentation)
        m_presentation->removeKeyValueObserver(this);
    if (m_fileItem && m_previewUpdateEnabled)
        m_fileItem->disablePreviewUpdate();
}

void ImagePickerItem::observeValueForKeyPath(const char* keyPath, const void* object, bool prior)
{
    // Passes only the moment the entry's own preview stops running. The cast matters because the
    // notification carries the address of the subject base, which can differ from that of the
    // whole object.
    if (prior || !m_presentation || object != static_cast<const ZVKeyValueSubject*>(m_presentation.get()) ||
        std::strcmp(keyPath, PreviewPresentationRunningKeyPath) != 0 || m_presentation->isRunning())
        return;
    // Set before the delegate is told, so that thumbnail() already gives the right picture inside
    // itemUpdated.
    m_thumbnailFailed = !m_presentation->image();
    // The delegate may drop the list holding this entry while it handles the update.
    const pf::Ref<pf::Object> keep = shared_from_this();
    pf::sendTo(m_delegate, [&](ImagePickerDataSourceDelegate& d) { d.itemUpdated(*this); });
}

pf::ImageRef ImagePickerItem::thumbnail() const
{
    // Goes by the file item and not by m_itemType, and can return null where no default thumbnail
    // was set.
    if ((m_fileItem && m_fileItem->isDirectory()) || m_itemType == kTypeAssetsRoot)
        return m_defaultThumbnail;
    if (m_presentation && m_presentation->image())
    {
        const pf::ImageRef& image = m_presentation->image();
        // The bitmap is wrapped again at the screen's scale, so 150 pixels at scale 2 measure 75
        // points.
        return pf::Image::withBitmap(image->bitmap(), pf::Screen::main().scale());
    }
    if (m_thumbnailFailed)
        return bundleImage("DefaultImageImg.png");
    return bundleImage("GeneratingPicturePreview.png");
}
