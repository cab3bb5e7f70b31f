#pragma once
#include <optional>
#include <string>
#include <vector>

#include "apps/storage-client/server/RVServerRequest.h"

class RVRepository;
class RVRemoteRepositoryItem;
class RVServerJSONResponse;

// One page of a remote search: its items (entries that are not item
// descriptions skipped) and the continuation of the next page (empty on
// the last page, and when "next" is not a text).
struct RVSearchPage
{
    std::vector<pf::Ref<RVRemoteRepositoryItem>> items;
    std::string next;
};

// The entry function of the search-page reader: the page of a reply (one
// of JSON lines), its items made in the repository; none with *error set
// when the reply reports an error or does not read.
std::optional<RVSearchPage> RVSearchPageFromNetworkData(RVRepository* repository, const std::vector<uint8_t>& data,
                                                       const std::string& encoding, ZVError* error);
// The page of a reply already read.
RVSearchPage RVSearchPageFromResponse(RVRepository* repository, const RVServerJSONResponse& response);

// A page request of a search; its response is the reply
// (RVServerJSONResponse) that RVSearchPageFromResponse reads.
class RVSearchFilesRequest : public RVServerRequest
{
public:
    using RVServerRequest::RVServerRequest;
    void handleSuccessfulConnection(pf::UrlConnection* connection) override;
};
