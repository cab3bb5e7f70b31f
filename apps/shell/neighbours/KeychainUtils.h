#pragma once
#include <cstdint>
#include <string>

#include "platform/runtime/PfValue.h"

namespace pf {
class SecretStore;
}

// One generic-password item per key and service in the secret store, its
// secret holding a dictionary of properties (an XML property list). The
// store is the current scope's. Errors answer the store's status.
class KeychainUtils
{
public:
    // False (with the status) when the item exists and may not be updated,
    // or the store fails.
    static bool storeKey(const std::u16string& key, const pf::Value::Dictionary& properties,
                         const std::u16string& serviceName, bool updateExisting, int32_t* error = nullptr);
    // Null when there is no such item or it cannot be read.
    static pf::Value propertiesForKey(const std::u16string& key, const std::u16string& serviceName,
                                      int32_t* error = nullptr);
    static bool deleteItemForKey(const std::u16string& key, const std::u16string& serviceName,
                                 int32_t* error = nullptr);
    KeychainUtils() = delete;
};
