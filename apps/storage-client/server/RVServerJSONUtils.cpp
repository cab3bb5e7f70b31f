#include "apps/storage-client/server/RVServerJSONUtils.h"

#include "apps/storage-client/model/RVLocalRepository.h"
#include "apps/storage-client/model/RVRemoteRepository.h"

#include <algorithm>

namespace RVServerJSONUtils {

namespace {

std::u16string keyOf(const std::string& name)
{
    return RVUtf16(name);
}

pf::Value medium(std::u16string ref, const std::u16string* name, const std::u16string* comment)
{
    pf::Value::Dictionary d;
    d[u"ref"] = pf::Value(std::move(ref));
    if (name)
        d[u"name"] = pf::Value(*name);
    if (comment)
        d[u"comment"] = pf::Value(*comment);
    return pf::Value(std::move(d));
}

} // namespace

Grouping itemsGroupedByRepository(const std::vector<pf::Ref<RVRepositoryItem>>& items)
{
    Grouping grouping;
    for (const auto& item : items)
    {
        if (!item)
            continue;
        auto it = std::find_if(grouping.begin(), grouping.end(),
                               [&](const auto& g) { return g.first == item->repository(); });
        if (it == grouping.end())
            it = grouping.insert(grouping.end(), {item->repository(), {}});
        it->second.push_back(item);
    }
    return grouping;
}

pf::Value mediasetForItems(const std::vector<pf::Ref<RVRepositoryItem>>& items,
                           std::vector<pf::Ref<RVRepositoryItem>>* localItems, const std::u16string* comment)
{
    return mediasetForItemsGroupedByRepository(itemsGroupedByRepository(items), localItems, comment);
}

pf::Value mediasetForItemsGroupedByRepository(const Grouping& grouping,
                                              std::vector<pf::Ref<RVRepositoryItem>>* localItems,
                                              const std::u16string* comment)
{
    pf::Value::Array entries;
    unsigned number = 0;
    for (const auto& group : grouping)
    {
        pf::Value::Dictionary entry;
        pf::Value::Array media;
        if (auto* remote = dynamic_cast<RVRemoteRepository*>(group.first))
        {
            const RVRepositoryAddress address = remote->address();
            entry[u"type"] = pf::Value(u"uri");
            entry[u"authentication"] = authenticationForService(*address.storageService, *address.credentials);
            for (const auto& item : group.second)
                media.push_back(medium(RVUtf16(item->itemURI()), nullptr, comment));
            entry[u"media"] = pf::Value(std::move(media));
        }
        else if (group.first && group.first->isLocal() && dynamic_cast<RVLocalRepository*>(group.first))
        {
            entry[u"type"] = pf::Value(u"file");
            for (const auto& item : group.second)
            {
                ++number;
                const std::u16string name = item->displayName();
                media.push_back(medium(RVUtf16("file" + std::to_string(number)), &name, comment));
                if (localItems)
                    localItems->push_back(item);
            }
            entry[u"media"] = pf::Value(std::move(media));
        }
        entries.push_back(pf::Value(std::move(entry)));
    }
    pf::Value::Dictionary top;
    top[u"mediaset"] = pf::Value(std::move(entries));
    return pf::Value(std::move(top));
}

pf::Value authenticationForService(const RVStorageServiceAddress& service, const RVCredentials& credentials)
{
    pf::Value::Array out;
    for (const std::string& name : service.requiredCredentials)
    {
        auto it = credentials.find(name);
        if (it == credentials.end() || it->second.empty())
            continue;
        pf::Value::Dictionary d;
        d[u"key"] = pf::Value(keyOf(name));
        d[u"value"] = pf::Value(it->second);
        out.push_back(pf::Value(std::move(d)));
    }
    return pf::Value(std::move(out));
}

pf::Value::Dictionary loginDictionaryForService(const RVStorageServiceAddress& service,
                                                const RVCredentials& credentials)
{
    pf::Value::Dictionary out;
    for (size_t i = 0; i < service.requiredCredentials.size(); ++i)
    {
        auto it = credentials.find(service.requiredCredentials[i]);
        if (it == credentials.end() || it->second.empty())
            continue;
        out[RVUtf16("login[" + std::to_string(i) + "]")] = pf::Value(it->second);
    }
    return out;
}

} // namespace RVServerJSONUtils
