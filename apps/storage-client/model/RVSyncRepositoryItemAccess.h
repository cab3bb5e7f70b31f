#pragma once
#include <string>

#include "apps/storage-client/model/RVRepository.h"

// Turns a request operation of a repository into a blocking call: send the
// operation through the access, then runUntilComplete runs the calling
// thread's run loop until the request has reported its end (other run-loop
// work runs meanwhile). The access hears the request's reports itself and
// passes them on to the delegate given with the operation, if any. A
// cancelled request counts as failed (-1, "Cancelled"). One access serves
// one operation.
class RVSyncRepositoryItemAccess
{
public:
    explicit RVSyncRepositoryItemAccess(RVRepository& repository);
    ~RVSyncRepositoryItemAccess();
    RVSyncRepositoryItemAccess(const RVSyncRepositoryItemAccess&) = delete;
    RVSyncRepositoryItemAccess& operator=(const RVSyncRepositoryItemAccess&) = delete;

    using Delegate = pf::Ref<RVRequestDelegate>;
    using Info = pf::Ref<pf::Object>;
    pf::Ref<RVRequest> requestRenameItem(const pf::Ref<RVRepositoryItem>& item, const std::u16string& newName,
                                         const Delegate& d = nullptr, const Info& info = nullptr);
    pf::Ref<RVRequest> requestDeleteItem(const pf::Ref<RVRepositoryItem>& item, const Delegate& d = nullptr,
                                         const Info& info = nullptr);
    pf::Ref<RVRequest> requestCreateDirectoryNamed(const std::u16string& name, const pf::Ref<RVRepositoryItem>& parent,
                                                   const Delegate& d = nullptr, const Info& info = nullptr);
    pf::Ref<RVRequest> requestContentsOfDirectory(const pf::Ref<RVRepositoryItem>& folder, const Delegate& d = nullptr,
                                                  const Info& info = nullptr);
    pf::Ref<RVRequest> requestAddFileAtPath(const std::string& path, const pf::Ref<RVRepositoryItem>& folder,
                                            const std::u16string& name, const std::string& type,
                                            const Delegate& d = nullptr, const Info& info = nullptr);
    pf::Ref<RVRequest> requestReplaceItem(const pf::Ref<RVRepositoryItem>& item, const std::string& path,
                                          const std::string& type, const Delegate& d = nullptr,
                                          const Info& info = nullptr);
    pf::Ref<RVRequest> requestDownloadItem(const pf::Ref<RVRepositoryItem>& item, const std::string& localPath,
                                           const Delegate& d = nullptr, const Info& info = nullptr);
    pf::Ref<RVRequest> requestItemAtURI(const std::string& uri, const Delegate& d = nullptr,
                                        const Info& info = nullptr);
    pf::Ref<RVRequest> requestItemNamed(const std::u16string& name, const pf::Ref<RVRepositoryItem>& folder,
                                        const Delegate& d = nullptr, const Info& info = nullptr);
    pf::Ref<RVRequest> requestRootURI(const Delegate& d = nullptr, const Info& info = nullptr);
    pf::Ref<RVRequest> requestRootItem(const Delegate& d = nullptr, const Info& info = nullptr);

    // Runs the run loop while waiting. False when nothing is left that
    // could end the wait (no task or timer pending): the request will not
    // report.
    bool runUntilComplete();
    const pf::Ref<RVRequest>& request() const { return m_request; }
    const pf::Ref<RVRequest>& lastRequest() const { return m_request; }
    bool isWaiting() const;
    bool errorOccured() const;
    const ZVError& requestError() const;

    class Listener;

private:
    pf::Ref<RVRequest> keep(pf::Ref<RVRequest> request);
    pf::Ref<RVRequestDelegate> listen(const Delegate& d);
    RVRepository& m_repository;
    pf::Ref<Listener> m_listener;
    pf::Ref<RVRequest> m_request;
};
