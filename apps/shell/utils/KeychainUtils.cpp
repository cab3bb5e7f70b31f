/*
 * Keeps property-list records as generic-password items in the current scope's secret store, and
 * finds files in the resource bundle. An item is addressed by class, service and account; storeKey
 * serializes the record, calls propertiesForKey to learn whether one exists, and then adds or
 * updates. Failures are described in the caller's optional ZVError, and storeKey itself reads that
 * object to tell a missing item from a failed read. SWPathForResource stands apart and depends
 * only on gStowboxResBundle and the file system.
 */
#include "apps/shell/utils/KeychainUtils.h"

#include "apps/shell/app/ShellScope.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "foundation/base/CsException.h"
#include "platform/store/PfBundle.h"
#include "platform/store/PfPropertyList.h"
#include "platform/store/PfSecretStore.h"

#include <openssl/crypto.h>
#include <sys/stat.h>

namespace {

const char16_t* const kGenericClass = u"generic-password";

pf::Value keychainQuery(const std::u16string& key, const std::u16string& service)
{
    return pf::Value(pf::Value::Dictionary{
        {u"class", pf::Value(kGenericClass)}, {u"service", pf::Value(service)}, {u"account", pf::Value(key)}});
}

// Without an error object the failure shows only in the caller's return value.
void setKeychainError(ZVError* error, int32_t code)
{
    if (error)
        *error = ZVError{KeychainUtils::kErrorDomain, code, std::nullopt};
}

void clearKeychainError(ZVError* error)
{
    if (error)
        *error = ZVError{};
}

// stat follows symbolic links, so a link to a regular file passes; a folder, a missing path or an
// empty one does not.
bool isFilePath(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

const char* const KeychainUtils::kErrorDomain = "KeychainUtilsErrorDomain";

// Queries the store twice: first for the attributes, to learn whether the item exists, then for
// its secret. A null result alone is ambiguous: with code 0 the item is missing, with another code
// the read failed.
pf::Value KeychainUtils::propertiesForKey(const std::u16string& key, const std::u16string& serviceName,
                                          ZVError* error)
{
    if (key.empty() || serviceName.empty())
    {
        setKeychainError(error, kErrorMissingArgument);
        return pf::Value();
    }
    clearKeychainError(error);
    pf::SecretStore& store = ShellScope::secrets();
    const pf::Value query = keychainQuery(key, serviceName);
    std::vector<pf::SecretStore::Item> items;
    int32_t status = store.copyMatching(query, items, pf::SecretStore::ReturnAttributes);
    if (status == pf::SecretStore::ItemNotFound)
        return pf::Value();
    if (status != pf::SecretStore::Success)
    {
        setKeychainError(error, status);
        return pf::Value();
    }
    // Emptied so that front() below takes an item of the second query, not one left from the
    // first.
    items.clear();
    status = store.copyMatching(query, items, pf::SecretStore::ReturnData);
    if (status != pf::SecretStore::Success)
    {
        // The attributes were found a moment ago, so a not-found status for the data is reported
        // as an unreadable item and not as a missing one.
        setKeychainError(error, status == pf::SecretStore::ItemNotFound ? int32_t(kErrorUnreadableData) : status);
        return pf::Value();
    }
    // An item without a secret, or with one that is no property list, has
    // no readable record.
    const pf::SecretBytes& secret = items.front().secret;
    if (!secret.empty())
    {
        try
        {
            return pf::PropertyList::read(secret.data(), secret.size());
        }
        catch (const CsException&)
        {
        }
    }
    setKeychainError(error, kErrorUnreadableData);
    return pf::Value();
}

bool KeychainUtils::storeKey(const std::u16string& key, const pf::Value& properties,
                             const std::u16string& serviceName, bool updateExisting, ZVError* error)
{
    if (key.empty() || serviceName.empty() || properties.kind() == pf::Value::Kind::Null)
    {
        setKeychainError(error, kErrorMissingArgument);
        return false;
    }
    std::string plist;
    try
    {
        plist = pf::PropertyList::write(properties);
    }
    catch (const CsException&)
    {
        // A value that cannot be written as a property list is reported like a missing argument,
        // before the store is touched.
        setKeychainError(error, kErrorMissingArgument);
        return false;
    }
    pf::SecretBytes secret(reinterpret_cast<const uint8_t*>(plist.data()), plist.size());
    // Wipes the serialized record so that it does not linger in freed memory. A plain memset on a
    // buffer about to die may be optimized away, which OPENSSL_cleanse prevents. The order
    // matters: secret is built from these bytes first.
    OPENSSL_cleanse(&plist[0], plist.size());

    const pf::Value existing = propertiesForKey(key, serviceName, error);
    if (error)
    {
        // A damaged item is deleted so that the add below does not meet a duplicate. The error is
        // cleared first because deleteItemForKey writes to it only on failure; the old code left
        // in place would read as a failed delete.
        if (error->code == kErrorUnreadableData && error->domain == kErrorDomain)
        {
            clearKeychainError(error);
            deleteItemForKey(key, serviceName, error);
        }
        // A code still set here means a failed read or a failed delete, and the write is given up
        // with that error left for the caller.
        if (error->code != 0)
            return false;
        clearKeychainError(error);
    }
    // The stored record is kept, so a result of true does not prove that the new properties were
    // written.
    if (existing.kind() != pf::Value::Kind::Null && !updateExisting)
        return true;

    pf::SecretStore& store = ShellScope::secrets();
    pf::Value::Dictionary item{{u"class", pf::Value(kGenericClass)},
                               {u"service", pf::Value(serviceName)},
                               {u"label", pf::Value(serviceName)},
                               {u"account", pf::Value(key)}};
    int32_t status;
    // An update passes an empty dictionary beside the item, so the secret is the only thing given
    // anew.
    if (existing.kind() != pf::Value::Kind::Null)
        status = store.update(pf::Value(item), pf::Value(pf::Value::Dictionary()), &secret);
    else
        status = store.add(pf::Value(item), secret);
    if (status != pf::SecretStore::Success)
    {
        setKeychainError(error, status);
        return false;
    }
    return true;
}

// Does not reset the error on success, unlike propertiesForKey, so a code from an earlier call
// stays in the object.
bool KeychainUtils::deleteItemForKey(const std::u16string& key, const std::u16string& serviceName, ZVError* error)
{
    if (key.empty() || serviceName.empty())
    {
        setKeychainError(error, kErrorMissingArgument);
        return false;
    }
    const int32_t status = ShellScope::secrets().remove(keychainQuery(key, serviceName));
    if (status != pf::SecretStore::Success)
    {
        setKeychainError(error, status);
        return false;
    }
    return true;
}

std::optional<std::vector<std::u16string>> KeychainUtils::allKeysForService(const std::u16string& serviceName)
{
    if (serviceName.empty())
        return std::vector<std::u16string>();
    std::vector<pf::SecretStore::Item> items;
    const pf::Value query(pf::Value::Dictionary{{u"class", pf::Value(kGenericClass)},
                                                {u"service", pf::Value(serviceName)}});
    if (ShellScope::secrets().copyMatching(query, items, pf::SecretStore::ReturnAttributes,
                                           pf::SecretStore::Limit::All) != pf::SecretStore::Success)
        return std::nullopt;
    std::vector<std::u16string> keys;
    for (const pf::SecretStore::Item& item : items)
    {
        // Tested before each push, so a list of exactly kMatchLimit keys is returned whole and
        // longer ones are cut there.
        if (keys.size() == kMatchLimit)
            break;
        keys.push_back(item.attributes[u"account"].string());
    }
    return keys;
}

// The bundle's own lookup comes first, and its answer counts only if a regular file is there.
// Otherwise the path is put together by hand: name "a", type "txt" and subdirectory "b" give the
// bundle path plus "/b/en.lproj/a.txt". Without a bundle the result is empty.
std::string SWPathForResource(const std::string& name, const std::string& type, const std::string& subdirectory)
{
    if (!gStowboxResBundle)
        return std::string();
    const std::string path = gStowboxResBundle->pathForResource(name, type, subdirectory);
    if (isFilePath(path))
        return path;
    std::string file = name;
    // The type may come with or without its dot: "png" and ".png" both add ".png".
    if (!type.empty())
        file += type[0] == '.' ? type : "." + type;
    std::string folder = gStowboxResBundle->bundlePath();
    if (!subdirectory.empty())
        folder += "/" + subdirectory;
    const std::string development = folder + "/en.lproj/" + file;
    return isFilePath(development) ? development : std::string();
}
