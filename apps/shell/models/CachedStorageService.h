#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/shell/helpers/ZVErrors.h"
#include "platform/runtime/PfObject.h"
#include "platform/runtime/PfValue.h"

namespace pf {
class SqlStore;
struct SqlModel;
}
class RVStorageService;
class RVStorageServiceSharingOptions;

// Encoded attributes: a value as binary property-list data, none for an
// absent value. Decoding data that is not a binary property list gives
// none (the attribute reads as unset).
using EncodedAttribute = std::optional<std::vector<uint8_t>>;
EncodedAttribute encodeStorageAttribute(const std::optional<pf::Value>& value);
std::optional<pf::Value> decodeStorageAttribute(const EncodedAttribute& data);

// The cached form of a service's users' or guests' sharing options.
class CachedStorageServiceSharingOptions
{
public:
    bool forGuest = false;
    int64_t sender = 0;
    int64_t password = 0;
    int64_t recipientsInvite = 0;
    int64_t recipientsMessage = 0;
    int64_t recipientsRequired = 0;
    bool canShareFolders = false;
    EncodedAttribute recipientsCondition;
    EncodedAttribute privacy;

    void updateToMatch(const RVStorageServiceSharingOptions& options);
    bool matchesRVStorageServiceSharingOptions(const RVStorageServiceSharingOptions& options) const;
    // "recipientsCondition" or "privacy", decoded onto the options.
    void setValueForKey(const std::u16string& key, RVStorageServiceSharingOptions& options) const;
    void updateKey(const std::u16string& key, const RVStorageServiceSharingOptions& options);
};

// One cached storage service: what the server said of it, the names of
// its downloaded icon and banner files, whether the server still lists it
// and how many accounts use it.
class CachedStorageService
{
public:
    int64_t rowID = 0; // 0 until saved
    std::u16string serviceID;
    std::u16string name;
    std::u16string serviceScheme;
    std::u16string serviceHostName;
    std::u16string messageSetup;
    int64_t desiredPosition = 0;
    int64_t maxItemsOnUpload = 0;
    int64_t maxShareMessageLength = 0;
    EncodedAttribute bannerInfo;
    EncodedAttribute iconInfo;
    EncodedAttribute acceptableUTIsAndSizes;
    EncodedAttribute serviceActions;
    EncodedAttribute guestActions;
    EncodedAttribute requiredCredentials;
    EncodedAttribute learnMoreInfo;
    EncodedAttribute metaDataOnUpload;
    std::optional<std::string> cachedIconFilename;
    std::optional<std::string> cachedBannerFilename;
    bool isValid = false;
    int64_t persistentRetainCount = 0;
    std::vector<std::unique_ptr<CachedStorageServiceSharingOptions>> allSharingOptions;

    // The one users' / guests' member of allSharingOptions, or null.
    CachedStorageServiceSharingOptions* sharingOptions() const { return optionsFor(false); }
    CachedStorageServiceSharingOptions* guestSharingOptions() const { return optionsFor(true); }

    // Nothing unless the service has this record's ID.
    void updateToMatch(const RVStorageService& service);
    bool matchesRVStorageService(const RVStorageService& service) const;
    // One of the eight encoded attributes, by name, decoded onto the
    // service (none stays none) / encoded from it.
    void setValueForKey(const std::u16string& key, RVStorageService& service) const;
    void updateKey(const std::u16string& key, const RVStorageService& service);
    // The icon's "lastmodified" becomes 1970-01-01, so that the next
    // comparison sees the icon as changed.
    void invalidateIcon();

private:
    CachedStorageServiceSharingOptions* optionsFor(bool guest) const;
};

// The cache store "StorageServiceCache.sqlite3": the records of the model
// "StorageServices" (version 2; version 1 kept MIME types where version 2
// keeps type identifiers, and had no validity or use count), held in memory
// from the open until saved. Changes are kept until save, which writes
// them in one transaction.
class StorageServiceCache
{
public:
    static const pf::SqlModel& model();
    // The first model version, for the tests that make an older store.
    static const pf::SqlModel& modelVersion1();
    // A v1 record's MIME-type restrictions as type identifiers: "*" kept,
    // every other MIME type becomes one entry per identifier the type table
    // ties to it, each with the MIME type's limit.
    static pf::Value::Dictionary utisFromMimeTypesAndSizes(const pf::Value::Dictionary& mimeTypes);

    // Through the migration manager, recreating a store that cannot be
    // opened; null when even that fails. The errors as the manager gives.
    static std::unique_ptr<StorageServiceCache> open(const std::string& path, ZVError* error,
                                                     ZVError* recreationError);
    ~StorageServiceCache();

    const std::vector<std::unique_ptr<CachedStorageService>>& allCachedStorageServices() const { return m_records; }
    CachedStorageService* cachedStorageServiceForServiceID(const std::u16string& serviceID) const;
    CachedStorageService& insertNewService(const std::u16string& serviceID);
    void deleteService(CachedStorageService* record);
    // Whether a record was inserted, deleted or changed since the last
    // read or save.
    bool hasChanges() const;
    // False with the error when the store refuses the write.
    bool save(ZVError* error);
    // A record may be inserted: its ID is not empty nor taken by another.
    bool validateForInsert(const CachedStorageService& record, ZVError* error) const;

private:
    StorageServiceCache() = default;
    void load();
    std::unique_ptr<pf::SqlStore> m_store;
    std::vector<std::unique_ptr<CachedStorageService>> m_records;
    std::vector<int64_t> m_deleted;
    std::map<const CachedStorageService*, std::string> m_saved; // each record as last read or saved
};
