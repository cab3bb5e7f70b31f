#include "apps/shell/models/CachedStorageService.h"

#include "apps/shell/app/ShellText.h"
#include "apps/shell/helpers/ZVMigrationManager.h"
#include "apps/storage-client/model/RVStorageService.h"
#include "apps/storage-client/server/RVServerTypes.h"
#include "foundation/base/CsException.h"
#include "platform/store/PfPropertyList.h"
#include "platform/store/PfSqlStore.h"

#include <algorithm>

namespace {

using Kind = pf::Value::Kind;

const char16_t* const kCacheEncodedKeys[] = {u"bannerInfo",          u"iconInfo",     u"acceptableUTIsAndSizes",
                                             u"serviceActions",      u"guestActions", u"requiredCredentials",
                                             u"learnMoreInfo",       u"metaDataOnUpload"};

std::optional<pf::Value> cacheDictionaryValue(const std::optional<pf::Value::Dictionary>& d)
{
    return d ? std::optional<pf::Value>(pf::Value(*d)) : std::nullopt;
}

std::optional<pf::Value> cacheStringsValue(const std::optional<std::vector<std::string>>& list)
{
    if (!list)
        return std::nullopt;
    pf::Value::Array a;
    for (const std::string& s : *list)
        a.push_back(pf::Value(shell_text::utf16(s)));
    return pf::Value(std::move(a));
}

std::optional<pf::Value::Dictionary> cacheAsDictionary(const std::optional<pf::Value>& v)
{
    if (!v || v->kind() != Kind::Dictionary)
        return std::nullopt;
    return v->dictionary();
}

std::optional<std::vector<std::string>> cacheAsStrings(const std::optional<pf::Value>& v)
{
    if (!v || v->kind() != Kind::Array)
        return std::nullopt;
    std::vector<std::string> out;
    for (const pf::Value& e : v->array())
    {
        if (e.kind() != Kind::String)
            return std::nullopt;
        out.push_back(shell_text::utf8(e.string()));
    }
    return out;
}

// The service's value of one encoded attribute, as a property-list value.
std::optional<pf::Value> cacheServiceValue(const RVStorageService& s, const std::u16string& key)
{
    if (key == u"bannerInfo")
        return cacheDictionaryValue(s.bannerInfo);
    if (key == u"iconInfo")
        return cacheDictionaryValue(s.iconInfo);
    if (key == u"learnMoreInfo")
        return cacheDictionaryValue(s.learnMoreInfo);
    if (key == u"acceptableUTIsAndSizes")
    {
        if (!s.acceptableUTIsAndSizes)
            return std::nullopt;
        pf::Value::Dictionary d;
        for (const auto& e : *s.acceptableUTIsAndSizes)
            d[shell_text::utf16(e.first)] = e.second;
        return pf::Value(std::move(d));
    }
    if (key == u"serviceActions")
        return cacheStringsValue(s.serviceActions);
    if (key == u"guestActions")
        return cacheStringsValue(s.guestActions);
    if (key == u"requiredCredentials")
        return cacheStringsValue(s.requiredCredentials());
    if (key == u"metaDataOnUpload")
        return s.metaDataOnUpload ? std::optional<pf::Value>(pf::Value(*s.metaDataOnUpload)) : std::nullopt;
    return std::nullopt;
}

void cacheSetServiceValue(RVStorageService& s, const std::u16string& key, const std::optional<pf::Value>& v)
{
    if (key == u"bannerInfo")
        s.bannerInfo = cacheAsDictionary(v);
    else if (key == u"iconInfo")
        s.iconInfo = cacheAsDictionary(v);
    else if (key == u"learnMoreInfo")
        s.learnMoreInfo = cacheAsDictionary(v);
    else if (key == u"acceptableUTIsAndSizes")
    {
        const std::optional<pf::Value::Dictionary> d = cacheAsDictionary(v);
        if (!d)
            s.acceptableUTIsAndSizes.reset();
        else
        {
            std::map<std::string, pf::Value> m;
            for (const auto& e : *d)
                m[shell_text::utf8(e.first)] = e.second;
            s.acceptableUTIsAndSizes = std::move(m);
        }
    }
    else if (key == u"serviceActions")
        s.serviceActions = cacheAsStrings(v);
    else if (key == u"guestActions")
        s.guestActions = cacheAsStrings(v);
    else if (key == u"requiredCredentials")
        s.setRequiredCredentials(cacheAsStrings(v));
    else if (key == u"metaDataOnUpload")
        s.metaDataOnUpload = v && v->kind() == Kind::Array ? std::optional<pf::Value::Array>(v->array()) : std::nullopt;
}

// Stored data and a value agree: both absent, or the data decodes to the
// value. Data that does not decode differs from everything, unless it
// counts as absent.
bool cacheEncodedMatches(const EncodedAttribute& data, const std::optional<pf::Value>& value,
                         bool undecodableIsAbsent = false)
{
    if (!data)
        return !value;
    const std::optional<pf::Value> decoded = decodeStorageAttribute(data);
    if (!decoded)
        return undecodableIsAbsent && !value;
    return value && *decoded == *value;
}

std::optional<pf::Value> cacheOptionsValue(const RVStorageServiceSharingOptions& o, const std::u16string& key)
{
    if (key == u"recipientsCondition")
        return o.recipientsCondition ? std::optional<pf::Value>(pf::Value(*o.recipientsCondition)) : std::nullopt;
    if (key == u"privacy")
        return o.privacy ? std::optional<pf::Value>(pf::Value(*o.privacy)) : std::nullopt;
    return std::nullopt;
}

pf::Value cacheBlob(const EncodedAttribute& a)
{
    return a ? pf::Value::data(*a) : pf::Value();
}

EncodedAttribute cacheBlobOf(const pf::Value& v)
{
    return v.kind() == Kind::Data ? EncodedAttribute(v.bytes()) : std::nullopt;
}

pf::Value cacheText(const std::optional<std::string>& s)
{
    return s ? pf::Value(shell_text::utf16(*s)) : pf::Value();
}

std::optional<std::string> cacheTextOf(const pf::Value& v)
{
    return v.kind() == Kind::String ? std::optional<std::string>(shell_text::utf8(v.string())) : std::nullopt;
}

std::u16string cacheStringOf(const pf::Value& v)
{
    return v.kind() == Kind::String ? v.string() : std::u16string();
}

const char* const kCacheServiceColumns =
    "serviceID, name, serviceScheme, serviceHostName, messageSetup, desiredPosition, maxItemsOnUpload, "
    "maxShareMessageLength, bannerInfo, iconInfo, acceptableUTIsAndSizes, serviceActions, guestActions, "
    "requiredCredentials, learnMoreInfo, metaDataOnUpload, cachedIconFilename, cachedBannerFilename, isValid, "
    "persistentRetainCount";
const char* const kCacheOptionsColumns = "service, forGuest, sender, password, recipientsInvite, recipientsMessage, "
                                         "recipientsRequired, canShareFolders, recipientsCondition, privacy";

const char* const kCacheCreateV2 =
    "CREATE TABLE CachedStorageService (Z_PK INTEGER PRIMARY KEY, serviceID TEXT NOT NULL, name TEXT, "
    "serviceScheme TEXT, serviceHostName TEXT, messageSetup TEXT, desiredPosition INTEGER, maxItemsOnUpload "
    "INTEGER, maxShareMessageLength INTEGER, bannerInfo BLOB, iconInfo BLOB, acceptableUTIsAndSizes BLOB, "
    "serviceActions BLOB, guestActions BLOB, requiredCredentials BLOB, learnMoreInfo BLOB, metaDataOnUpload BLOB, "
    "cachedIconFilename TEXT, cachedBannerFilename TEXT, isValid INTEGER NOT NULL DEFAULT 0, "
    "persistentRetainCount INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE CachedStorageServiceSharingOptions (Z_PK INTEGER PRIMARY KEY, service INTEGER NOT NULL, "
    "forGuest INTEGER NOT NULL DEFAULT 0, sender INTEGER, password INTEGER, recipientsInvite INTEGER, "
    "recipientsMessage INTEGER, recipientsRequired INTEGER, canShareFolders INTEGER, recipientsCondition BLOB, "
    "privacy BLOB);";

const char* const kCacheCreateV1 =
    "CREATE TABLE CachedStorageService (Z_PK INTEGER PRIMARY KEY, serviceID TEXT NOT NULL, name TEXT, "
    "serviceScheme TEXT, serviceHostName TEXT, desiredPosition INTEGER, bannerInfo BLOB, iconInfo BLOB, "
    "acceptableMIMETypesAndSizes BLOB, serviceActions BLOB, guestActions BLOB, requiredCredentials BLOB, "
    "learnMoreInfo BLOB, cachedIconFilename TEXT, cachedBannerFilename TEXT);";

// The step from version 1: each v1 record becomes a v2 record with the 13
// attributes both versions share, the restrictions as type identifiers,
// valid and used by nobody.
void cacheMigrateFromVersion1(pf::SqlStore& store)
{
    static const char* const kShared =
        "bannerInfo, cachedBannerFilename, cachedIconFilename, desiredPosition, guestActions, iconInfo, "
        "learnMoreInfo, name, requiredCredentials, serviceActions, serviceHostName, serviceID, serviceScheme";
    const auto rows = store.query(std::string("SELECT ") + kShared + ", acceptableMIMETypesAndSizes FROM " +
                                  "CachedStorageService_v1 ORDER BY Z_PK");
    for (const auto& row : rows)
    {
        std::vector<pf::Value> values(row.begin(), row.begin() + 13);
        pf::Value acceptable;
        const EncodedAttribute mime = cacheBlobOf(row[13]);
        if (mime)
        {
            const std::optional<pf::Value> decoded = decodeStorageAttribute(mime);
            if (decoded && decoded->kind() == Kind::Dictionary)
                acceptable = cacheBlob(encodeStorageAttribute(
                    pf::Value(StorageServiceCache::utisFromMimeTypesAndSizes(decoded->dictionary()))));
        }
        values.push_back(acceptable);
        store.execute(std::string("INSERT INTO CachedStorageService (") + kShared +
                          ", acceptableUTIsAndSizes, isValid, persistentRetainCount) VALUES "
                          "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 0)",
                      values);
    }
    store.execute("DROP TABLE CachedStorageService_v1");
}

} // namespace

EncodedAttribute encodeStorageAttribute(const std::optional<pf::Value>& value)
{
    if (!value || value->kind() == Kind::Null)
        return std::nullopt;
    try
    {
        return pf::PropertyList::writeBinary(*value);
    }
    catch (const CsException&)
    {
        return std::nullopt;
    }
}

std::optional<pf::Value> decodeStorageAttribute(const EncodedAttribute& data)
{
    if (!data)
        return std::nullopt;
    try
    {
        return pf::PropertyList::readBinary(data->data(), data->size());
    }
    catch (const CsException&)
    {
        return std::nullopt;
    }
}

void CachedStorageServiceSharingOptions::updateToMatch(const RVStorageServiceSharingOptions& o)
{
    sender = o.sender;
    password = o.password;
    recipientsInvite = o.recipientsInvite;
    recipientsRequired = o.recipientsRequired ? 1 : 0;
    recipientsMessage = o.recipientsMessage;
    canShareFolders = o.canShareFolders;
    updateKey(u"recipientsCondition", o);
    updateKey(u"privacy", o);
}

bool CachedStorageServiceSharingOptions::matchesRVStorageServiceSharingOptions(
    const RVStorageServiceSharingOptions& o) const
{
    return sender == o.sender && password == o.password && recipientsInvite == o.recipientsInvite &&
           recipientsRequired == (o.recipientsRequired ? 1 : 0) && recipientsMessage == o.recipientsMessage &&
           canShareFolders == o.canShareFolders &&
           cacheEncodedMatches(recipientsCondition, cacheOptionsValue(o, u"recipientsCondition")) &&
           cacheEncodedMatches(privacy, cacheOptionsValue(o, u"privacy"));
}

void CachedStorageServiceSharingOptions::setValueForKey(const std::u16string& key,
                                                        RVStorageServiceSharingOptions& o) const
{
    if (key == u"recipientsCondition")
        o.recipientsCondition = cacheAsDictionary(decodeStorageAttribute(recipientsCondition));
    else if (key == u"privacy")
    {
        const std::optional<pf::Value> v = decodeStorageAttribute(privacy);
        o.privacy = v && v->kind() == Kind::Array ? std::optional<pf::Value::Array>(v->array()) : std::nullopt;
    }
}

void CachedStorageServiceSharingOptions::updateKey(const std::u16string& key, const RVStorageServiceSharingOptions& o)
{
    if (key == u"recipientsCondition")
        recipientsCondition = encodeStorageAttribute(cacheOptionsValue(o, key));
    else if (key == u"privacy")
        privacy = encodeStorageAttribute(cacheOptionsValue(o, key));
}

CachedStorageServiceSharingOptions* CachedStorageService::optionsFor(bool guest) const
{
    CachedStorageServiceSharingOptions* found = nullptr;
    for (const auto& o : allSharingOptions)
        if (o->forGuest == guest)
        {
            if (found)
                throw CsException(1); // at most one of each kind
            found = o.get();
        }
    return found;
}

void CachedStorageService::updateToMatch(const RVStorageService& s)
{
    if (serviceID != shell_text::utf16(s.serviceID()))
        return;
    desiredPosition = s.desiredPosition;
    maxItemsOnUpload = s.maxItemsOnUpload;
    maxShareMessageLength = s.maxShareMessageLength;
    serviceScheme = shell_text::utf16(s.serviceScheme);
    serviceHostName = shell_text::utf16(s.serviceHostName);
    name = s.name;
    messageSetup = s.messageSetup;
    for (const char16_t* key : kCacheEncodedKeys)
        updateKey(key, s);
    std::vector<std::unique_ptr<CachedStorageServiceSharingOptions>> added;
    std::vector<CachedStorageServiceSharingOptions*> removed;
    for (bool guest : {false, true})
    {
        const pf::Ref<RVStorageServiceSharingOptions>& from = guest ? s.guestSharingOptions : s.sharingOptions;
        CachedStorageServiceSharingOptions* mine = optionsFor(guest);
        if (from)
        {
            if (!mine)
            {
                added.push_back(std::make_unique<CachedStorageServiceSharingOptions>());
                added.back()->forGuest = guest;
                mine = added.back().get();
            }
            mine->updateToMatch(*from);
        }
        else if (mine)
            removed.push_back(mine);
    }
    for (auto& o : added)
        allSharingOptions.push_back(std::move(o));
    allSharingOptions.erase(std::remove_if(allSharingOptions.begin(), allSharingOptions.end(),
                                           [&](const std::unique_ptr<CachedStorageServiceSharingOptions>& o) {
                                               return std::find(removed.begin(), removed.end(), o.get()) !=
                                                      removed.end();
                                           }),
                            allSharingOptions.end());
}

bool CachedStorageService::matchesRVStorageService(const RVStorageService& s) const
{
    if (serviceID != shell_text::utf16(s.serviceID()) || serviceScheme != shell_text::utf16(s.serviceScheme) ||
        serviceHostName != shell_text::utf16(s.serviceHostName) || name != s.name || messageSetup != s.messageSetup)
        return false;
    if (desiredPosition != int64_t(s.desiredPosition) || maxItemsOnUpload != int64_t(s.maxItemsOnUpload) ||
        maxShareMessageLength != int64_t(s.maxShareMessageLength))
        return false;
    // An image matches only once its file is there.
    auto imageMatches = [](const EncodedAttribute& data, const std::optional<pf::Value>& value,
                           const std::optional<std::string>& file) {
        if (!data && !value)
            return true;
        return cacheEncodedMatches(data, value) && file.has_value();
    };
    if (!imageMatches(bannerInfo, cacheServiceValue(s, u"bannerInfo"), cachedBannerFilename) ||
        !imageMatches(iconInfo, cacheServiceValue(s, u"iconInfo"), cachedIconFilename))
        return false;
    if (!cacheEncodedMatches(acceptableUTIsAndSizes, cacheServiceValue(s, u"acceptableUTIsAndSizes"), true))
        return false;
    for (const char16_t* key :
         {u"learnMoreInfo", u"serviceActions", u"guestActions", u"requiredCredentials", u"metaDataOnUpload"})
    {
        const EncodedAttribute& data = key == std::u16string(u"learnMoreInfo")     ? learnMoreInfo
                                       : key == std::u16string(u"serviceActions") ? serviceActions
                                       : key == std::u16string(u"guestActions")   ? guestActions
                                       : key == std::u16string(u"requiredCredentials") ? requiredCredentials
                                                                                        : metaDataOnUpload;
        if (!cacheEncodedMatches(data, cacheServiceValue(s, key)))
            return false;
    }
    for (bool guest : {false, true})
    {
        const pf::Ref<RVStorageServiceSharingOptions>& from = guest ? s.guestSharingOptions : s.sharingOptions;
        const CachedStorageServiceSharingOptions* mine = optionsFor(guest);
        if (!from && !mine)
            continue;
        if (!from || !mine || !mine->matchesRVStorageServiceSharingOptions(*from))
            return false;
    }
    return true;
}

void CachedStorageService::setValueForKey(const std::u16string& key, RVStorageService& service) const
{
    const EncodedAttribute* data = nullptr;
    if (key == u"bannerInfo")
        data = &bannerInfo;
    else if (key == u"iconInfo")
        data = &iconInfo;
    else if (key == u"acceptableUTIsAndSizes")
        data = &acceptableUTIsAndSizes;
    else if (key == u"serviceActions")
        data = &serviceActions;
    else if (key == u"guestActions")
        data = &guestActions;
    else if (key == u"requiredCredentials")
        data = &requiredCredentials;
    else if (key == u"learnMoreInfo")
        data = &learnMoreInfo;
    else if (key == u"metaDataOnUpload")
        data = &metaDataOnUpload;
    if (data)
        cacheSetServiceValue(service, key, decodeStorageAttribute(*data));
}

void CachedStorageService::updateKey(const std::u16string& key, const RVStorageService& service)
{
    EncodedAttribute encoded = encodeStorageAttribute(cacheServiceValue(service, key));
    if (key == u"bannerInfo")
        bannerInfo = std::move(encoded);
    else if (key == u"iconInfo")
        iconInfo = std::move(encoded);
    else if (key == u"acceptableUTIsAndSizes")
        acceptableUTIsAndSizes = std::move(encoded);
    else if (key == u"serviceActions")
        serviceActions = std::move(encoded);
    else if (key == u"guestActions")
        guestActions = std::move(encoded);
    else if (key == u"requiredCredentials")
        requiredCredentials = std::move(encoded);
    else if (key == u"learnMoreInfo")
        learnMoreInfo = std::move(encoded);
    else if (key == u"metaDataOnUpload")
        metaDataOnUpload = std::move(encoded);
}

void CachedStorageService::invalidateIcon()
{
    const std::optional<pf::Value> decoded = decodeStorageAttribute(iconInfo);
    if (!decoded || decoded->kind() != Kind::Dictionary)
        return;
    pf::Value::Dictionary d = decoded->dictionary();
    d[u"lastmodified"] = pf::Value::date(0);
    iconInfo = encodeStorageAttribute(pf::Value(std::move(d)));
}

const pf::SqlModel& StorageServiceCache::model()
{
    static const pf::SqlModel m = [] {
        pf::SqlModel model;
        model.name = "StorageServices";
        model.version = 2;
        model.creationSql = kCacheCreateV2;
        pf::SqlMigrationStep step;
        step.from = 1;
        step.to = 2;
        step.sql = std::string("ALTER TABLE CachedStorageService RENAME TO CachedStorageService_v1;") + kCacheCreateV2;
        step.run = cacheMigrateFromVersion1;
        model.steps.push_back(step);
        return model;
    }();
    return m;
}

const pf::SqlModel& StorageServiceCache::modelVersion1()
{
    static const pf::SqlModel m = [] {
        pf::SqlModel model;
        model.name = "StorageServices";
        model.version = 1;
        model.creationSql = kCacheCreateV1;
        return model;
    }();
    return m;
}

pf::Value::Dictionary StorageServiceCache::utisFromMimeTypesAndSizes(const pf::Value::Dictionary& mimeTypes)
{
    pf::Value::Dictionary out;
    for (const auto& entry : mimeTypes)
    {
        if (entry.first == u"*")
        {
            out[entry.first] = entry.second;
            continue;
        }
        for (const std::string& uti : RVServerTypes::allUTIsForMimeType(shell_text::utf8(entry.first)))
            out[shell_text::utf16(uti)] = entry.second;
    }
    return out;
}

namespace {

// A record's every stored value, to tell whether it changed.
std::string cacheSignature(const CachedStorageService& r)
{
    std::string s;
    auto add = [&s](const std::string& part) {
        s += std::to_string(part.size());
        s += ':';
        s += part;
    };
    auto addBlob = [&](const EncodedAttribute& a) { add(a ? "+" + std::string(a->begin(), a->end()) : "-"); };
    for (const std::u16string* t : {&r.serviceID, &r.name, &r.serviceScheme, &r.serviceHostName, &r.messageSetup})
        add(shell_text::utf8(*t));
    for (int64_t n : {r.desiredPosition, r.maxItemsOnUpload, r.maxShareMessageLength, r.persistentRetainCount,
                      int64_t(r.isValid)})
        add(std::to_string(n));
    for (const EncodedAttribute* a : {&r.bannerInfo, &r.iconInfo, &r.acceptableUTIsAndSizes, &r.serviceActions,
                                      &r.guestActions, &r.requiredCredentials, &r.learnMoreInfo, &r.metaDataOnUpload})
        addBlob(*a);
    add(r.cachedIconFilename ? "+" + *r.cachedIconFilename : "-");
    add(r.cachedBannerFilename ? "+" + *r.cachedBannerFilename : "-");
    for (const auto& o : r.allSharingOptions)
    {
        for (int64_t n : {int64_t(o->forGuest), o->sender, o->password, o->recipientsInvite, o->recipientsMessage,
                          o->recipientsRequired, int64_t(o->canShareFolders)})
            add(std::to_string(n));
        addBlob(o->recipientsCondition);
        addBlob(o->privacy);
    }
    return s;
}

} // namespace

std::unique_ptr<StorageServiceCache> StorageServiceCache::open(const std::string& path, ZVError* error,
                                                               ZVError* recreationError)
{
    std::unique_ptr<pf::SqlStore> store =
        ZVMigrationManager::managedObjectContextFromStorePath(path, &model(), error, true, recreationError);
    if (!store)
        return nullptr;
    std::unique_ptr<StorageServiceCache> cache(new StorageServiceCache());
    cache->m_store = std::move(store);
    try
    {
        cache->load();
    }
    catch (const pf::SqlStoreError& e)
    {
        if (error)
            *error = ZVError::errorWithDomain(pf::SqlStoreError::domain(), e.code(), std::nullopt, std::nullopt);
        return nullptr;
    }
    return cache;
}

StorageServiceCache::~StorageServiceCache() = default;

void StorageServiceCache::load()
{
    std::map<int64_t, CachedStorageService*> byRow;
    for (const auto& row :
         m_store->query(std::string("SELECT Z_PK, ") + kCacheServiceColumns + " FROM CachedStorageService ORDER BY Z_PK"))
    {
        auto r = std::make_unique<CachedStorageService>();
        r->rowID = row[0].toInt();
        r->serviceID = cacheStringOf(row[1]);
        r->name = cacheStringOf(row[2]);
        r->serviceScheme = cacheStringOf(row[3]);
        r->serviceHostName = cacheStringOf(row[4]);
        r->messageSetup = cacheStringOf(row[5]);
        r->desiredPosition = row[6].toInt();
        r->maxItemsOnUpload = row[7].toInt();
        r->maxShareMessageLength = row[8].toInt();
        EncodedAttribute* blobs[] = {&r->bannerInfo,    &r->iconInfo,           &r->acceptableUTIsAndSizes,
                                     &r->serviceActions, &r->guestActions,      &r->requiredCredentials,
                                     &r->learnMoreInfo, &r->metaDataOnUpload};
        for (int i = 0; i < 8; ++i)
            *blobs[i] = cacheBlobOf(row[size_t(9 + i)]);
        r->cachedIconFilename = cacheTextOf(row[17]);
        r->cachedBannerFilename = cacheTextOf(row[18]);
        r->isValid = row[19].toBool();
        r->persistentRetainCount = row[20].toInt();
        byRow[r->rowID] = r.get();
        m_records.push_back(std::move(r));
    }
    for (const auto& row : m_store->query(std::string("SELECT ") + kCacheOptionsColumns +
                                          " FROM CachedStorageServiceSharingOptions ORDER BY Z_PK"))
    {
        auto owner = byRow.find(row[0].toInt());
        if (owner == byRow.end())
            continue;
        auto o = std::make_unique<CachedStorageServiceSharingOptions>();
        o->forGuest = row[1].toBool();
        // A second member of one kind (a damaged store) is dropped.
        if ((o->forGuest ? owner->second->guestSharingOptions() : owner->second->sharingOptions()) != nullptr)
            continue;
        o->sender = row[2].toInt();
        o->password = row[3].toInt();
        o->recipientsInvite = row[4].toInt();
        o->recipientsMessage = row[5].toInt();
        o->recipientsRequired = row[6].toInt();
        o->canShareFolders = row[7].toBool();
        o->recipientsCondition = cacheBlobOf(row[8]);
        o->privacy = cacheBlobOf(row[9]);
        owner->second->allSharingOptions.push_back(std::move(o));
    }
    for (const auto& r : m_records)
        m_saved[r.get()] = cacheSignature(*r);
}

CachedStorageService* StorageServiceCache::cachedStorageServiceForServiceID(const std::u16string& serviceID) const
{
    for (const auto& r : m_records)
        if (r->serviceID == serviceID)
            return r.get();
    return nullptr;
}

CachedStorageService& StorageServiceCache::insertNewService(const std::u16string& serviceID)
{
    m_records.push_back(std::make_unique<CachedStorageService>());
    m_records.back()->serviceID = serviceID;
    return *m_records.back();
}

void StorageServiceCache::deleteService(CachedStorageService* record)
{
    for (auto it = m_records.begin(); it != m_records.end(); ++it)
        if (it->get() == record)
        {
            if (record->rowID)
                m_deleted.push_back(record->rowID);
            m_saved.erase(record);
            m_records.erase(it);
            return;
        }
}

bool StorageServiceCache::hasChanges() const
{
    if (!m_deleted.empty())
        return true;
    for (const auto& r : m_records)
    {
        auto it = m_saved.find(r.get());
        if (it == m_saved.end() || it->second != cacheSignature(*r))
            return true;
    }
    return false;
}

bool StorageServiceCache::validateForInsert(const CachedStorageService& record, ZVError* error) const
{
    bool ok = !record.serviceID.empty();
    for (const auto& r : m_records)
        ok = ok && (r.get() == &record || r->serviceID != record.serviceID);
    if (!ok && error)
        *error = ZVError::errorWithDomain("StorageServiceCache", 1550, u"The storage service cannot be saved",
                                          std::nullopt);
    return ok;
}

bool StorageServiceCache::save(ZVError* error)
{
    std::vector<CachedStorageService*> changed;
    for (const auto& r : m_records)
    {
        auto it = m_saved.find(r.get());
        if (it == m_saved.end() || it->second != cacheSignature(*r))
            changed.push_back(r.get());
    }
    std::vector<int64_t> newRows(changed.size(), 0);
    try
    {
        m_store->transaction([&] {
            for (int64_t row : m_deleted)
            {
                m_store->execute("DELETE FROM CachedStorageServiceSharingOptions WHERE service = ?", {pf::Value(row)});
                m_store->execute("DELETE FROM CachedStorageService WHERE Z_PK = ?", {pf::Value(row)});
            }
            for (size_t i = 0; i < changed.size(); ++i)
            {
                const CachedStorageService& r = *changed[i];
                std::vector<pf::Value> v = {pf::Value(r.serviceID),
                                            pf::Value(r.name),
                                            pf::Value(r.serviceScheme),
                                            pf::Value(r.serviceHostName),
                                            pf::Value(r.messageSetup),
                                            pf::Value(r.desiredPosition),
                                            pf::Value(r.maxItemsOnUpload),
                                            pf::Value(r.maxShareMessageLength),
                                            cacheBlob(r.bannerInfo),
                                            cacheBlob(r.iconInfo),
                                            cacheBlob(r.acceptableUTIsAndSizes),
                                            cacheBlob(r.serviceActions),
                                            cacheBlob(r.guestActions),
                                            cacheBlob(r.requiredCredentials),
                                            cacheBlob(r.learnMoreInfo),
                                            cacheBlob(r.metaDataOnUpload),
                                            cacheText(r.cachedIconFilename),
                                            cacheText(r.cachedBannerFilename),
                                            pf::Value(int64_t(r.isValid)),
                                            pf::Value(r.persistentRetainCount)};
                int64_t row = r.rowID;
                if (row)
                {
                    v.push_back(pf::Value(row));
                    m_store->execute(
                        "UPDATE CachedStorageService SET serviceID = ?, name = ?, serviceScheme = ?, serviceHostName "
                        "= ?, messageSetup = ?, desiredPosition = ?, maxItemsOnUpload = ?, maxShareMessageLength = "
                        "?, bannerInfo = ?, iconInfo = ?, acceptableUTIsAndSizes = ?, serviceActions = ?, "
                        "guestActions = ?, requiredCredentials = ?, learnMoreInfo = ?, metaDataOnUpload = ?, "
                        "cachedIconFilename = ?, cachedBannerFilename = ?, isValid = ?, persistentRetainCount = ? "
                        "WHERE Z_PK = ?",
                        v);
                    m_store->execute("DELETE FROM CachedStorageServiceSharingOptions WHERE service = ?",
                                     {pf::Value(row)});
                }
                else
                {
                    m_store->execute(std::string("INSERT INTO CachedStorageService (") + kCacheServiceColumns +
                                         ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                     v);
                    row = m_store->lastInsertRowId();
                }
                newRows[i] = row;
                for (const auto& o : r.allSharingOptions)
                    m_store->execute(std::string("INSERT INTO CachedStorageServiceSharingOptions (") +
                                         kCacheOptionsColumns + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                     {pf::Value(row), pf::Value(int64_t(o->forGuest)), pf::Value(o->sender),
                                      pf::Value(o->password), pf::Value(o->recipientsInvite),
                                      pf::Value(o->recipientsMessage), pf::Value(o->recipientsRequired),
                                      pf::Value(int64_t(o->canShareFolders)), cacheBlob(o->recipientsCondition),
                                      cacheBlob(o->privacy)});
            }
        });
    }
    catch (const pf::SqlStoreError& e)
    {
        if (error)
            *error = ZVError::errorWithDomain(pf::SqlStoreError::domain(), e.code(), std::nullopt,
                                              shell_text::utf16(e.what()));
        return false;
    }
    m_deleted.clear();
    for (size_t i = 0; i < changed.size(); ++i)
    {
        changed[i]->rowID = newRows[i];
        m_saved[changed[i]] = cacheSignature(*changed[i]);
    }
    return true;
}
