/*
 * Runs a search as a chain of page requests: start() asks for the first page with an empty
 * continuation text, and a completed page adds its items to one growing list and either asks for
 * the next page or reports success. The page in flight sits in the server request slot, which the
 * callbacks clear before they go on. start() makes the search own itself and end() drops that
 * ownership, so methods that may lead to end() hold a local reference first. While a search waits
 * for its repository, m_deferDelegate is set.
 */
#include "apps/storage-client/model/RVRemoteRepositorySearchRequest.h"

#include "apps/storage-client/model/RVRemoteRepository.h"
#include "apps/storage-client/model/RVRemoteRepositoryItem.h"
#include "apps/storage-client/server/RVSearchFilesRequest.h"
#include "apps/storage-client/server/RVServer.h"
#include "apps/storage-client/server/RVServerJSONResponse.h"
#include "platform/runtime/PfRunLoop.h"

RVRemoteRepositorySearchRequest::RVRemoteRepositorySearchRequest(RVRemoteRepository* repository,
                                                                 const pf::Ref<RVRequestDelegate>& delegate,
                                                                 const pf::Ref<pf::Object>& info,
                                                                 const pf::Ref<RVServer>& server,
                                                                 std::u16string keywordsString)
    : RVRemoteRepositoryRequest(repository, delegate, info), m_server(server), m_keywords(std::move(keywordsString)),
      m_results(pf::make<RVRepositoryItemList>())
{
}

RVRemoteRepositorySearchRequest::~RVRemoteRepositorySearchRequest() = default;

const std::vector<pf::Ref<RVRepositoryItem>>& RVRemoteRepositorySearchRequest::searchResults() const
{
    return m_results->items;
}

void RVRemoteRepositorySearchRequest::start()
{
    // requestPage() may fail at once and call end(), which can drop the last reference; this one
    // keeps the members valid until the return.
    const pf::Ref<pf::Object> keep = shared_from_this();
    m_deferDelegate = nullptr;
    // A search cancelled or failed while it waited stops here, before it takes ownership of
    // itself, so no end() is needed to release it.
    if (hasEnded() || isCanceled())
        return;
    m_keepAlive = shared_from_this();
    requestPage(std::string());
}

void RVRemoteRepositorySearchRequest::requestPage(const std::string& next)
{
    // A null repository and one of another class both give null here, and the search then fails
    // with -1 instead of asking the server.
    auto* owner = dynamic_cast<RVRemoteRepository*>(repository());
    if (!owner || !m_server)
    {
        notifyDelegateThatRequestFailedWithError(RVClientError(-1, u"Server Error"));
        end();
        return;
    }
    // Counted before the answer arrives, so requestCompleted() compares the limit with the pages
    // already asked for.
    ++m_pages;
    setServerRequest(m_server->requestSearchFilesInRepository(owner->address(), m_keywords, next, relayDelegate(),
                                                              nullptr));
}

void RVRemoteRepositorySearchRequest::end()
{
    // Every caller holds the search until its own step is done.
    m_keepAlive.reset();
}

void RVRemoteRepositorySearchRequest::cancel()
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    if (hasEnded())
        return;
    RVRequest::cancel();
    // A waiting search has no page to cancel. The pointer is cleared before the call, so a nested
    // cancel() or terminate() does not ask the repository a second time.
    if (RVRemoteRepository* waitingOn = m_deferDelegate)
    {
        m_deferDelegate = nullptr;
        waitingOn->cancelDeferredRequest(this);
        return;
    }
    // The cancelled report clears the slot; the local reference keeps the page alive should that
    // happen inside cancel().
    if (const pf::Ref<RVRequest> page = serverRequest())
        page->cancel();
}

void RVRemoteRepositorySearchRequest::terminate()
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    // The delegate goes first, so nothing that the steps below set off can reach it.
    resetDelegate();
    RVRequest::cancel();
    if (const pf::Ref<RVRequest> page = serverRequest())
    {
        setServerRequest(nullptr);
        page->terminate();
    }
    if (RVRemoteRepository* waitingOn = m_deferDelegate)
    {
        m_deferDelegate = nullptr;
        waitingOn->cancelDeferredRequest(this);
    }
    else
        end();
}

// There is no end() here: a search that was only waiting has not yet taken ownership of itself, as
// start() does that.
void RVRemoteRepositorySearchRequest::failWithError(const ZVError& error)
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    m_deferDelegate = nullptr;
    notifyDelegateThatRequestFailedWithError(error);
}

// The pages' own beginning and progress are not passed on.
void RVRemoteRepositorySearchRequest::requestBegan(RVRequest&, const pf::Ref<pf::Object>&) {}
void RVRemoteRepositorySearchRequest::requestProgressed(RVRequest&, float, const pf::Ref<pf::Object>&) {}

void RVRemoteRepositorySearchRequest::requestCompleted(RVRequest& request, const pf::Ref<pf::Object>&)
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    // The response is taken before the slot is cleared, because clearing it may release the page
    // request that holds it.
    auto reply = std::dynamic_pointer_cast<RVServerJSONResponse>(request.response());
    setServerRequest(nullptr);
    const RVSearchPage page = reply ? RVSearchPageFromResponse(repository(), *reply) : RVSearchPage();
    if (!page.items.empty())
    {
        // The delegate gets this page's items alone, while m_results holds those of earlier pages
        // too. The response is set first, so a delegate that reads it during the report finds the
        // new batch in it.
        const std::vector<pf::Ref<RVRepositoryItem>> batch(page.items.begin(), page.items.end());
        m_results->items.insert(m_results->items.end(), batch.begin(), batch.end());
        setResponse(m_results);
        notifyDelegateThatRequestFoundNewItems(batch);
    }
    // The delegate may have ended or cancelled the search during the batch report. The slot was
    // empty then, so cancel() found no page that could report the cancellation, and it is reported
    // here.
    if (hasEnded())
        return end();
    if (isCanceled())
    {
        notifyDelegateThatRequestCancelled();
        return end();
    }
    if (!page.next.empty())
    {
        // With the limit at 10000, the answer to page 10000 may still deliver its items, but a
        // further "next" fails the search instead of asking for page 10001.
        if (m_pages >= kMaxPages)
        {
            notifyDelegateThatRequestFailedWithError(RVServerJSONResponse::parserErrorWithReason(
                std::u16string(u"The search results do not end")));
            return end();
        }
        requestPage(page.next);
    }
    // Also reached after requestPage(): then either the slot holds the new page or the search has
    // already failed. Success is reported when neither is so, which means this was the last page.
    if (!serverRequest() && !hasEnded())
    {
        notifyDelegateThatRequestSucceeded();
        end();
    }
}

void RVRemoteRepositorySearchRequest::requestFailed(RVRequest&, const ZVError& error, const pf::Ref<pf::Object>&)
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    setServerRequest(nullptr);
    notifyDelegateThatRequestFailedWithError(error);
    end();
}

void RVRemoteRepositorySearchRequest::requestCancelled(RVRequest&, const pf::Ref<pf::Object>&)
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    setServerRequest(nullptr);
    notifyDelegateThatRequestCancelled();
    end();
}
