/*
 * Keeps each dictionary of properties as one secret-store item, addressed by its key and service.
 * Storing writes the dictionary as a property list into the item's secret, and reading parses it
 * back. Storing, reading and deleting all build their query in itemQuery, so its fields must keep
 * matching the items already stored.
 */
#include "apps/shell/neighbours/KeychainUtils.h"

#include "apps/shell/app/ShellScope.h"
#include "foundation/base/CsException.h"
#include "platform/store/PfPropertyList.h"
#include "platform/store/PfSecretStore.h"

#include <vector>

namespace {

pf::Value itemQuery(const std::u16string& key, const std::u16string& service)
{
    return pf::Value(pf::Value::Dictionary{
        {u"class", pf::Value(u"generic-password")}, {u"service", pf::Value(service)}, {u"account", pf::Value(key)}});
}

bool answer(int32_t status, int32_t* error)
{
    // Written on success too, so the caller's variable always ends up holding this call's status.
    if (error)
        *error = status;
    return status == pf::SecretStore::Success;
}

} // namespace

bool KeychainUtils::storeKey(const std::u16string& key, const pf::Value::Dictionary& properties,
                             const std::u16string& serviceName, bool updateExisting, int32_t* error)
{
    std::string plist = pf::PropertyList::write(pf::Value(properties));
    pf::SecretBytes secret(reinterpret_cast<const uint8_t*>(plist.data()), plist.size());
    // Overwrites the readable property list, which would otherwise stay in freed memory; this must
    // follow the building of the secret from it.
    std::fill(plist.begin(), plist.end(), '\0');
    pf::SecretStore& store = ShellScope::secrets();
    const pf::Value query = itemQuery(key, serviceName);
    int32_t status = store.add(query, secret);
    // Without updateExisting the DuplicateItem status stands and the result is false. The empty
    // dictionary names no attribute to change, so just the secret is replaced.
    if (status == pf::SecretStore::DuplicateItem && updateExisting)
        status = store.update(query, pf::Value(pf::Value::Dictionary()), &secret);
    return answer(status, error);
}

pf::Value KeychainUtils::propertiesForKey(const std::u16string& key, const std::u16string& serviceName,
                                          int32_t* error)
{
    std::vector<pf::SecretStore::Item> items;
    const int32_t status = ShellScope::secrets().copyMatching(itemQuery(key, serviceName), items,
                                                              pf::SecretStore::ReturnData);
    // The error reports the store alone: a secret that does not parse to a dictionary gives null
    // with Success.
    if (!answer(status, error) || items.empty())
        return pf::Value();
    const pf::SecretBytes& secret = items.front().secret;
    try
    {
        pf::Value v = pf::PropertyList::read(secret.data(), secret.size());
        return v.kind() == pf::Value::Kind::Dictionary ? v : pf::Value();
    }
    catch (const CsException&)
    {
        return pf::Value();
    }
}

bool KeychainUtils::deleteItemForKey(const std::u16string& key, const std::u16string& serviceName, int32_t* error)
{
    return answer(ShellScope::secrets().remove(itemQuery(key, serviceName)), error);
}
