/*
 * Turns a repository item into an image that fits a given size and reports it as the request's
 * response. A photo library asset or a local file is handled on a later turn of the main run loop,
 * anything else is downloaded first and then read from the cache's copy. These paths meet in
 * processImage, which scales where needed and reports success or failure. While a download runs
 * the object holds a reference to itself, which releaseDownload gives up at each way out.
 */
#include "apps/shell/imagepicker/ImagePickerCustodian.h"

#include "apps/kit/images/UIImageExtensions.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/assets/AssetsRepositoryItems.h"
#include "apps/shell/custody/CacheManager.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "platform/graphics/PgImage.h"
#include "platform/graphics/PgTypes.h"
#include "platform/photos/PfPhotoLibrary.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

const char* const ImagePickerCustodian::kErrorDomain = "ImagePickerCustodianErrorDomain";

namespace {

std::u16string custodianText(const char16_t* key)
{
    return gStowboxResBundle ? gStowboxResBundle->localizedString(key, u"") : std::u16string(key);
}

// Reads up to length bytes at the file's current offset; false on an error
// or an early end.
bool custodianReadAll(int fd, unsigned char* data, size_t length)
{
    // A read may return fewer bytes than asked for, so it is repeated until the length is reached.
    // An interrupted read is tried again; 0 means the file ended early.
    size_t done = 0;
    while (done < length)
    {
        const ssize_t n = ::read(fd, data + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

ZVError ImagePickerCustodian::custodianError(int64_t code)
{
    return ZVError::errorWithDomain(kErrorDomain, code, custodianText(u"Preview Generation Error"),
                                    custodianText(u"Cannot open this image. The file may be corrupt."));
}

ImagePickerCustodian::ImagePickerCustodian(const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info,
                                           pf::Ref<RVRepositoryItem> item, pf::Size size)
    : RVRequest(delegate, info), m_item(std::move(item)), m_size(size)
{
}

ImagePickerCustodian::~ImagePickerCustodian()
{
    // A download keeps its custodian alive through m_self, so it has
    // ended (or was aborted) by the time the last reference goes.
    if (m_downloadCustodian && m_downloadCustodian->isDownloading())
    {
        // The delegate is taken away before the abort, so that no callback reaches an object being
        // destroyed.
        m_downloadCustodian->setDelegate({});
        m_downloadCustodian->abortDownloading();
    }
}

void ImagePickerCustodian::start()
{
    const pf::Ref<ImagePickerCustodian> self = std::static_pointer_cast<ImagePickerCustodian>(shared_from_this());
    if (auto* asset = dynamic_cast<const AssetRepositoryItem*>(m_item.get()))
    {
        // The plain pointer stays valid because self owns the custodian, and the custodian holds
        // the item.
        pf::RunLoop::main().perform([self, asset]() { self->processAssetItem(*asset); });
        return;
    }
    ZV_ASSERT(m_item && m_item->repository(), "Invalid repository item class");
    if (m_item->isLocalItem())
    {
        ZV_ASSERT(!m_item->absolutePath().empty(), "Invalid repository item class");
        const std::string path = m_item->absolutePath();
        pf::RunLoop::main().perform([self, path]() { self->processLocalPath(path); });
        return;
    }
    // The download knows its delegate only weakly, so this reference is what keeps the custodian
    // there to hear the outcome. It is set before the download begins, in case that ends within
    // the call.
    m_self = self;
    m_downloadCustodian = DownloadCustodian::downloadCustodianWithRepositoryItem(m_item);
    m_downloadCustodian->setDelegate(pf::Weak<DownloadCustodianDelegate>(self));
    m_downloadCustodian->beginDownloading();
}

// The cancellation is still reported: by the posted work, which checks for it when its turn comes,
// or by the download's own cancel callback.
void ImagePickerCustodian::cancel()
{
    RVRequest::cancel();
    if (m_downloadCustodian)
        m_downloadCustodian->cancelDownloading();
}

// Ends the request in silence, unlike cancel: the delegates are dropped first, and the download is
// aborted and released here because no callback will do it.
void ImagePickerCustodian::terminate()
{
    resetDelegate();
    RVRequest::cancel();
    if (m_downloadCustodian)
    {
        m_downloadCustodian->setDelegate({});
        m_downloadCustodian->abortDownloading();
        releaseDownload();
    }
}

void ImagePickerCustodian::releaseDownload()
{
    m_downloadCustodian.reset();
    // The last reference may be this one: it goes after the call returns.
    pf::Ref<pf::Object> keep = std::move(m_self);
    if (keep)
        pf::RunLoop::main().perform([keep]() {});
}

pf::ImageRef ImagePickerCustodian::imageFromFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    pf::ImageRef image;
    // Only a regular file with 1 to kMaxFileBytes bytes is read; anything else gives a null image.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && uint64_t(st.st_size) <= kMaxFileBytes)
    {
        // The header first: a picture too large on a side is refused before
        // the rest is read.
        const size_t size = size_t(st.st_size);
        // A file of 1048576 bytes is read as 262144 and then 786432. One of 100000 is complete
        // after the first read, and the second has nothing left to do.
        std::vector<unsigned char> bytes(std::min<size_t>(size, 256 * 1024));
        int w = 0, h = 0;
        if (custodianReadAll(fd, bytes.data(), bytes.size()))
        {
            // When the header does not tell the size, the file is read on and the decoder decides.
            const bool known = pg::Image::peekSize(bytes.data(), bytes.size(), w, h);
            if (!known || (w <= pg::kMaxImageSide && h <= pg::kMaxImageSide))
            {
                const size_t head = bytes.size();
                bytes.resize(size);
                if (custodianReadAll(fd, bytes.data() + head, size - head))
                    image = pf::Image::withBitmap(pg::Image::fromData(bytes.data(), bytes.size()));
            }
        }
    }
    ::close(fd);
    return image;
}

void ImagePickerCustodian::processLocalPath(const std::string& path)
{
    // This runs on a later turn than start or after a download, so the request may have ended or
    // been cancelled in between.
    if (hasEnded())
        return;
    if (isCanceled())
    {
        notifyDelegateThatRequestCancelled();
        return;
    }
    processImage(imageFromFile(path));
}

void ImagePickerCustodian::processAssetItem(const AssetRepositoryItem& item)
{
    if (hasEnded())
        return;
    if (isCanceled())
    {
        notifyDelegateThatRequestCancelled();
        return;
    }
    // Stays null when the item has no asset, which processImage reports as an error.
    pf::ImageRef image;
    if (item.asset())
        image = pf::Image::withBitmap(item.asset()->fullImage());
    processImage(image);
}

void ImagePickerCustodian::processImage(const pf::ImageRef& image)
{
    if (!image || !image->bitmap())
    {
        notifyDelegateThatRequestFailedWithError(custodianError(kErrorNoImage));
        return;
    }
    const double w = image->bitmap()->width(), h = image->bitmap()->height();
    // Both sides must fit, measured in the bitmap's pixels. For a limit of 1000 by 1000, an 800 by
    // 600 picture passes unchanged and is not enlarged, while 1200 by 600 is scaled.
    if (w <= m_size.w && h <= m_size.h)
    {
        setResponse(pf::make<RVImageResponse>(image));
        notifyDelegateThatRequestSucceeded();
        return;
    }
    pf::ImageRef scaled = UIImageExtensions::scaledImageToFitSize(image, m_size, true);
    if (!scaled)
    {
        notifyDelegateThatRequestFailedWithError(custodianError(kErrorScalingFailed));
        return;
    }
    setResponse(pf::make<RVImageResponse>(scaled));
    notifyDelegateThatRequestSucceeded();
}

void ImagePickerCustodian::downloadCustodianReceivedFilePercentage(DownloadCustodian&, float fraction)
{
    notifyDelegateThatRequestProgressed(fraction);
}

void ImagePickerCustodian::downloadCustodianDownloadedRepositoryItem(DownloadCustodian& custodian,
                                                                     const pf::Ref<RVRepositoryItem>&,
                                                                     const std::string& fileURL)
{
    // releaseDownload gives up the reference the object holds to itself, so this one carries it
    // through the rest of the call.
    const pf::Ref<pf::Object> keep = shared_from_this();
    ZV_ASSERT(fileURL.compare(0, 7, "file://") == 0, "File URL is expected");
    // The cache's copy is read where it lies.
    const std::string path = custodian.cacheItem() ? custodian.cacheItem()->localFilePath() : std::string();
    releaseDownload();
    if (path.empty())
    {
        notifyDelegateThatRequestFailedWithError(custodianError(kErrorNoImage));
        return;
    }
    // Called directly, yet through the same checks, so a cancellation made just as the download
    // finished is still honoured.
    processLocalPath(path);
}

void ImagePickerCustodian::downloadCustodianFailedToDownloadItem(DownloadCustodian&, const pf::Ref<RVRepositoryItem>&,
                                                                 const ZVError& error)
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    releaseDownload();
    // The download's error is passed on unchanged, not replaced by one of this class's own.
    notifyDelegateThatRequestFailedWithError(error);
}

void ImagePickerCustodian::downloadCustodianCancelledDownload(DownloadCustodian&)
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    releaseDownload();
    notifyDelegateThatRequestCancelled();
}
