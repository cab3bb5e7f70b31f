/*
 * Sends a search page's reply through two steps: the request checks and stores it, and the page
 * functions later turn it into repository items and a continuation text.
 */
#include "apps/storage-client/server/RVSearchFilesRequest.h"

#include "apps/storage-client/model/RVRemoteRepositoryItem.h"
#include "apps/storage-client/server/RVServerJSONResponse.h"
#include "foundation/base/ChLog.h"
#include "platform/foundation/Utf.h"

// "next" is read first, so a page without an "items" array still carries its continuation.
RVSearchPage RVSearchPageFromResponse(RVRepository* repository, const RVServerJSONResponse& response)
{
    RVSearchPage page;
    const pf::Value& next = response.valueForKey(u"next");
    if (next.kind() == pf::Value::Kind::String)
        page.next = zvplatform::utf::Utf16ToUtf8(next.string());
    const pf::Value& items = response.valueForKey(u"items");
    if (items.kind() != pf::Value::Kind::Array)
        return page;
    size_t skipped = 0;
    for (const pf::Value& entry : items.array())
    {
        // One unusable entry does not cost the page: of ten entries with two lacking a URI, eight
        // items result.
        if (entry.kind() != pf::Value::Kind::Dictionary || !RVServerJSONRepositoryItem::repositoryItemURI(entry))
        {
            ++skipped;
            continue;
        }
        page.items.push_back(pf::make<RVRemoteRepositoryItem>(repository, entry));
    }
    if (skipped)
        ChLogF("Search page: %zu entries without an item description skipped", skipped);
    return page;
}

std::optional<RVSearchPage> RVSearchPageFromNetworkData(RVRepository* repository, const std::vector<uint8_t>& data,
                                                       const std::string& encoding, ZVError* error)
{
    ZVError e;
    RVServerJSONResponse response(RVServerJSONResponse::parsedJSONArrayFromNetworkData(data, encoding), &e);
    // An empty domain means no error; the page is read only then.
    if (!e.domain.empty())
    {
        if (error)
            *error = e;
        return std::nullopt;
    }
    return RVSearchPageFromResponse(repository, response);
}

void RVSearchFilesRequest::handleSuccessfulConnection(pf::UrlConnection*)
{
    pf::Ref<RVServerJSONResponse> response;
    ZVError error;
    if (!parseReply(response, error))
    {
        notifyDelegateThatRequestFailedWithError(error);
        return;
    }
    // Stored before the success notice, so the delegate finds the response when it is called.
    setResponse(response);
    notifyDelegateThatRequestSucceeded();
}
