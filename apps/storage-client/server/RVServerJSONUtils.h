#pragma once
#include <string>
#include <utility>
#include <vector>

#include "apps/storage-client/server/RequestGenerationHelper.h"
#include "platform/runtime/PfObject.h"
#include "platform/runtime/PfValue.h"

class RVRepository;
class RVRepositoryItem;

// The JSON fragments that describe documents and accounts to the web
// service: the mediaset of a set of items, the authentication of a storage
// account and the login fields of a body.
namespace RVServerJSONUtils {

// The items of each repository, repositories in the order first met, items
// in input order; a repository is one object (two accounts of one service
// are two repositories).
using Grouping = std::vector<std::pair<RVRepository*, std::vector<pf::Ref<RVRepositoryItem>>>>;
Grouping itemsGroupedByRepository(const std::vector<pf::Ref<RVRepositoryItem>>& items);

// {"mediaset": [...]}: a "uri" entry per remote repository (with its
// authentication), a "file" entry per local one (media "file1", "file2"...
// numbered across all local entries in meeting order), an empty object for
// any other. The local items are appended to *localItems in the order of
// their numbers. The comment, when given, goes into every medium.
pf::Value mediasetForItems(const std::vector<pf::Ref<RVRepositoryItem>>& items,
                           std::vector<pf::Ref<RVRepositoryItem>>* localItems, const std::u16string* comment);
pf::Value mediasetForItemsGroupedByRepository(const Grouping& grouping,
                                              std::vector<pf::Ref<RVRepositoryItem>>* localItems,
                                              const std::u16string* comment = nullptr);

// [{"key": NAME, "value": VALUE}...] for each required credential, in order,
// whose value is there and not empty.
pf::Value authenticationForService(const RVStorageServiceAddress& service, const RVCredentials& credentials);
// "login[i]" = value for each required credential whose value is there and
// not empty, i its position in the list from 0.
pf::Value::Dictionary loginDictionaryForService(const RVStorageServiceAddress& service,
                                                const RVCredentials& credentials);

} // namespace RVServerJSONUtils
