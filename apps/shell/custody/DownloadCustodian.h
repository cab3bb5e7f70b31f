#pragma once
#include <functional>
#include <memory>
#include <string>

#include "apps/shell/helpers/ZVErrors.h"
#include "apps/shell/neighbours/RVRequest.h"
#include "platform/runtime/PfObject.h"

class CacheManagerItem;
class DownloadCustodian;

// What a custodian reports; every report is optional.
class DownloadCustodianDelegate
{
public:
    virtual ~DownloadCustodianDelegate() = default;
    virtual void downloadCustodianWillBeginDownload(DownloadCustodian&) {}
    virtual void downloadCustodianReceivedFilePercentage(DownloadCustodian&, float) {}
    // fileURL: the copy as a file URL (its path is the copy's full path).
    virtual void downloadCustodianDownloadedRepositoryItem(DownloadCustodian&, const pf::Ref<RVRepositoryItem>&,
                                                           const std::string& /*fileURL*/)
    {
    }
    virtual void downloadCustodianFailedToDownloadItem(DownloadCustodian&, const pf::Ref<RVRepositoryItem>&,
                                                       const ZVError&)
    {
    }
    virtual void downloadCustodianCancelledDownload(DownloadCustodian&) {}
};

// Fetches one repository item into the document cache: a copy whose dates
// and size still match is handed out at once, without a request; otherwise
// one download into the entry's file, registered as the cancelable
// operation "DownloadFileOperation". A failed or cancelled download removes
// the entry and its partial file.
class DownloadCustodian : public pf::Object, public RVRequestDelegate
{
public:
    // Hears every request report.
    bool responds(const char*) const override { return true; }
    static const char16_t* const kOperationTag; // u"DownloadFileOperation"

    static pf::Ref<DownloadCustodian> downloadCustodianWithRepositoryItem(const pf::Ref<RVRepositoryItem>& item);
    explicit DownloadCustodian(const pf::Ref<RVRepositoryItem>& item) : m_item(item) {}
    ~DownloadCustodian() override;

    void setDelegate(const pf::Weak<DownloadCustodianDelegate>& d) { m_delegate = d; }
    bool isDownloading() const { return m_downloading; }
    const pf::Ref<RVRequest>& request() const { return m_request; }
    const pf::Ref<RVRepositoryItem>& repositoryItem() const { return m_item; }
    const std::shared_ptr<CacheManagerItem>& cacheItem() const { return m_cacheItem; }

    void beginDownloading();
    // The request is cancelled (and reports it).
    void cancelDownloading();
    // The operations stack's cancel: the completion runs once, after the
    // cancelled report.
    void cancelDownloadOperation(std::function<void()> completion);
    // The request ends without a report; the operation is finished.
    void abortDownloading();

    // The copy's file URL: the file name percent-escaped (";/?:@&=+$," too)
    // after the cache folder's URL; empty for a name that is not one path
    // component.
    static std::string copyURL(const std::string& cacheFolder, const std::string& fileName);

    void requestBegan(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void requestProgressed(RVRequest& request, float fraction, const pf::Ref<pf::Object>& info) override;
    void requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>& info) override;
    void requestCancelled(RVRequest& request, const pf::Ref<pf::Object>& info) override;

private:
    void finishOperation();
    void failWith(const ZVError& error);
    pf::Weak<DownloadCustodianDelegate> m_delegate;
    pf::Ref<RVRepositoryItem> m_item;
    std::shared_ptr<CacheManagerItem> m_cacheItem;
    pf::Ref<RVRequest> m_request;
    std::function<void()> m_finishBlock;
    bool m_downloading = false;
    bool m_operationStarted = false;
};
