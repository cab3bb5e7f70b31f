#pragma once
#include <cstdint>
#include <string>

#include "apps/shell/custody/DownloadCustodian.h"
#include "apps/shell/neighbours/RVRequest.h"
#include "platform/ui/PfGeometry.h"
#include "platform/ui/PfImage.h"

class AssetRepositoryItem;

// The fetch of one chosen picture at full size, within the largest size
// given (scaled down to fit it when larger): a photo of the library is
// taken whole, a local file is read and decoded on the next turn of the
// main run loop, a remote file is downloaded into the document cache first
// (progress passed on) and read from there, never moved. A file over
// kMaxFileBytes, or whose header gives a side over kMaxImageSide, is
// refused before its content is read. The image is the response; failures
// carry kErrorDomain with 21001 (nothing decodable) or 21002 (scaling gave
// nothing), or the download's own error. Main thread.
class ImagePickerCustodian : public RVRequest, public DownloadCustodianDelegate
{
public:
    static const char* const kErrorDomain; // "ImagePickerCustodianErrorDomain"
    static constexpr int64_t kErrorNoImage = 21001;
    static constexpr int64_t kErrorScalingFailed = 21002;
    static constexpr uint64_t kMaxFileBytes = 256ull * 1024 * 1024;

    ImagePickerCustodian(const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info,
                         pf::Ref<RVRepositoryItem> item, pf::Size size);
    // A running download is a programming error here: terminate first.
    ~ImagePickerCustodian() override;

    void start();
    void cancel() override;
    // No report reaches the delegate; a running download is aborted.
    void terminate() override;

    void processLocalPath(const std::string& path);
    void processAssetItem(const AssetRepositoryItem& item);
    void processImage(const pf::ImageRef& image);
    // The picture of a file within the bounds, or none.
    static pf::ImageRef imageFromFile(const std::string& path);
    static ZVError custodianError(int64_t code);

    const pf::Ref<RVRepositoryItem>& item() const { return m_item; }
    pf::Size size() const { return m_size; }
    const pf::Ref<DownloadCustodian>& downloadCustodian() const { return m_downloadCustodian; }

    void downloadCustodianReceivedFilePercentage(DownloadCustodian& custodian, float fraction) override;
    void downloadCustodianDownloadedRepositoryItem(DownloadCustodian& custodian, const pf::Ref<RVRepositoryItem>& item,
                                                   const std::string& fileURL) override;
    void downloadCustodianFailedToDownloadItem(DownloadCustodian& custodian, const pf::Ref<RVRepositoryItem>& item,
                                               const ZVError& error) override;
    void downloadCustodianCancelledDownload(DownloadCustodian& custodian) override;

private:
    void releaseDownload();

    pf::Ref<RVRepositoryItem> m_item;
    pf::Size m_size;
    pf::Ref<DownloadCustodian> m_downloadCustodian;
    // Held while a download runs.
    pf::Ref<pf::Object> m_self;
};
