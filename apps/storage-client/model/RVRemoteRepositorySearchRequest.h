#pragma once
#include <string>
#include <vector>

#include "apps/storage-client/model/RVRepositoryRequest.h"

class RVServer;
class RVRemoteRepository;

// A search of a storage-service account, read page by page: each page
// with items is one batch (requestProgressedWithNewItems), and the
// response is the list of all items found so far (none until the first
// batch). It reports no "began"; it ends with succeeded after the last page,
// or with the first failing or cancelled page (earlier results stay). It
// keeps itself alive from start until its end or terminate. A search made
// before the repository knows its root URI waits in the repository's list
// (which owns it) until the repository starts or fails it. A "next" that
// never ends stops the search after kMaxPages pages with -100.
class RVRemoteRepositorySearchRequest : public RVRemoteRepositoryRequest
{
public:
    static constexpr int kMaxPages = 10000;

    RVRemoteRepositorySearchRequest(RVRemoteRepository* repository, const pf::Ref<RVRequestDelegate>& delegate,
                                    const pf::Ref<pf::Object>& info, const pf::Ref<RVServer>& server,
                                    std::u16string keywordsString);
    ~RVRemoteRepositorySearchRequest() override;

    const std::u16string& keywordsString() const { return m_keywords; }
    const std::vector<pf::Ref<RVRepositoryItem>>& searchResults() const;
    const pf::Ref<RVRequest>& currentRequest() const { return serverRequest(); }
    bool isWaitingForRootURI() const { return m_deferDelegate != nullptr; }
    int pagesRequested() const { return m_pages; }

    void start();
    // Waiting: leaves the repository's list, no report. Running: cancels the
    // page request, whose cancelled report ends the search.
    void cancel() override;
    // No report reaches anybody afterwards.
    void terminate() override;
    void deferWithDelegate(RVRemoteRepository* repository) { m_deferDelegate = repository; }
    // The repository's root URI could not be had.
    void failWithError(const ZVError& error);

    void requestBegan(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void requestProgressed(RVRequest& request, float fraction, const pf::Ref<pf::Object>& info) override;
    void requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>& info) override;
    void requestCancelled(RVRequest& request, const pf::Ref<pf::Object>& info) override;

private:
    void requestPage(const std::string& next);
    void end();
    pf::Ref<RVServer> m_server;
    std::u16string m_keywords;
    pf::Ref<RVRepositoryItemList> m_results;
    RVRemoteRepository* m_deferDelegate = nullptr;
    pf::Ref<pf::Object> m_keepAlive;
    int m_pages = 0;
};
