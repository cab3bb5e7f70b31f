#pragma once
#include <optional>
#include <string>
#include <vector>

#include "apps/shell/helpers/ZVErrors.h"
#include "platform/runtime/PfValue.h"

// Small property-list records in the secret store, one generic-password
// item per key within a service (service, label = service, account = key,
// the record as an XML property list for its secret). The store is the
// current scope's. Errors go through the optional out-parameter only, in
// the domain "KeychainUtilsErrorDomain" with -2000 for a missing argument
// (an empty key or service, a null record), -1999 for an item whose secret
// cannot be read, else the store's own status; "no error" is code 0.
class KeychainUtils
{
public:
    static const char* const kErrorDomain; // "KeychainUtilsErrorDomain"
    enum : int32_t
    {
        kErrorMissingArgument = -2000,
        kErrorUnreadableData = -1999,
    };
    static constexpr size_t kMatchLimit = 43008;

    // The stored record, or null: a missing item is no error.
    static pf::Value propertiesForKey(const std::u16string& key, const std::u16string& serviceName,
                                      ZVError* error = nullptr);
    // An existing record stays when updateExisting is false (success). A
    // damaged item is removed first, but only when the caller asks for
    // errors; otherwise adding over it fails with the duplicate status.
    static bool storeKey(const std::u16string& key, const pf::Value& properties, const std::u16string& serviceName,
                         bool updateExisting, ZVError* error = nullptr);
    // A missing item is an error (the store's not-found status).
    static bool deleteItemForKey(const std::u16string& key, const std::u16string& serviceName,
                                 ZVError* error = nullptr);
    // The keys of the service's items (at most kMatchLimit), in the store's
    // order; empty for an empty service name; none when the query fails,
    // also when the service has no items.
    static std::optional<std::vector<std::u16string>> allKeysForService(const std::u16string& serviceName);
    KeychainUtils() = delete;
};

// The path of a resource of the file manager's bundle (gStowboxResBundle):
// the current localization's, else the development localization's ("en");
// empty when neither has it.
std::string SWPathForResource(const std::string& name, const std::string& type,
                              const std::string& subdirectory = std::string());
