/*
 * Keeps one in-memory map of services by ID in step with a cache store and with the list the
 * server returns. At start the records become service objects, then a refresh is requested; its
 * answer is written to the records first and carried from there to the objects in memory. Each
 * changed service then gets two short-lived custodians that fetch its banner and icon, write them
 * to the image folder and hand the file names back to be recorded. The request pointer and the
 * updating flag are set and cleared together, and callbacks from a request other than the current
 * one are ignored.
 */
#include "apps/shell/models/RVStorageServicesCatalogue.h"

#include "apps/shell/app/InterestingDirectories.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellScope.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/helpers/NetworkAvailability.h"
#include "apps/shell/helpers/TempFileName.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/shell/models/CachedStorageService.h"
#include "apps/shell/models/NSErrorPresentation.h"
#include "apps/shell/neighbours/RVServerAnswers.h"
#include "apps/storage-client/model/RVStorageService.h"
#include "apps/storage-client/server/RVServer.h"
#include "apps/storage-client/server/RVStorageServicesRequest.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/store/PfBundle.h"
#include "platform/store/PfUserDefaults.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfImagePng.h"

#include <openssl/sha.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

// These strings are the keys announce passes to willChangeValueForKey and didChangeValueForKey, so
// an observer has to register with the same text.
const char* const RVStorageServicesCatalogueStorageServicesKeyPath = "storageServices";
const char* const RVStorageServicesCatalogueSharingServicesKeyPath = "sharingServices";

namespace {

const char16_t* const kCatalogueIconFlagKey = u"kIconUpdatedToHiRes";

std::u16string catalogueText(const std::u16string& key)
{
    // Without a resource bundle the key itself is returned, so the keys are written as readable
    // English.
    return gStowboxResBundle ? gStowboxResBundle->localizedString(key, u"") : key;
}

pf::Ref<RVStorageServicesCatalogue>& catalogueShared()
{
    // The slot is created on first use and handed out by reference, so that making, peeking at and
    // resetting the shared catalogue all act on the same pointer.
    static pf::Ref<RVStorageServicesCatalogue> slot;
    return slot;
}

// A file name recorded in the store that names a file inside the image
// folder: one component, not "." or "..", no NUL.
bool cataloguePlainName(const std::string& name)
{
    // This check stands before each join of a recorded name to the image folder, for loading as
    // well as for deleting, and also decides whether a service ID can serve as a file name.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// The member pointer selects which services are wanted, so the explorable and the sharing lists
// share one ordering rule.
std::vector<pf::Ref<RVStorageService>> catalogueSorted(const std::map<std::string, pf::Ref<RVStorageService>>& all,
                                                       bool (RVStorageService::*wanted)() const)
{
    std::vector<pf::Ref<RVStorageService>> out;
    for (const auto& entry : all)
        if (((*entry.second).*wanted)())
            out.push_back(entry.second);
    // The map yields services in ID order and the sort is stable, so equal positions stay ordered
    // by ID. With a at 2, b at 1 and c at 2 the result is b, a, c.
    std::stable_sort(out.begin(), out.end(), [](const pf::Ref<RVStorageService>& a, const pf::Ref<RVStorageService>& b) {
        return a->desiredPosition < b->desiredPosition;
    });
    return out;
}

} // namespace

RVStorageServicesCatalogue& RVStorageServicesCatalogue::sharedStorageServices()
{
    pf::Ref<RVStorageServicesCatalogue>& slot = catalogueShared();
    if (!slot)
    {
        std::string support = InterestingDirectories::zelvaneAppSupportPath();
        // With an error code passed in, a failure to create the folder does not throw, and the
        // code goes on to open the store.
        std::error_code ec;
        std::filesystem::create_directories(support, ec);
        // The slot is filled only when initWithServer returns. Code that runs during the set-up,
        // such as an observer of the alert, still gets null from sharedIfMade.
        slot = initWithServer(RVServer::defaultRVServer(), support + "/StorageServiceCache.sqlite3",
                              InterestingDirectories::systemCachedFilesPath());
        ShellLog::line("storage services: catalogue of " + std::to_string(slot->count()) + " services");
    }
    return *slot;
}

RVStorageServicesCatalogue* RVStorageServicesCatalogue::sharedIfMade()
{
    // Does not create the catalogue, so it can be called without opening the store or starting a
    // refresh.
    return catalogueShared().get();
}

void RVStorageServicesCatalogue::resetShared()
{
    pf::Ref<RVStorageServicesCatalogue>& slot = catalogueShared();
    if (slot && slot->m_requestForServices)
    {
        // The process ends: the running list request goes without a report.
        slot->m_requestForServices->terminate();
        // Once this pointer is null, a late callback from the terminated request no longer matches
        // it and returns at once, even if somebody else still holds the catalogue.
        slot->m_requestForServices.reset();
        slot->m_asyncUpdating = false;
    }
    // This drops only the slot's own reference. A later call of sharedStorageServices builds a new
    // catalogue from the store.
    slot.reset();
}

// Only stores its arguments. Observing and refreshing need a weak or shared pointer to the
// catalogue, which does not exist until construction is over, so initWithServer does that work.
RVStorageServicesCatalogue::RVStorageServicesCatalogue(RVServer& server, std::string imageCacheDirectory)
    : m_server(server), m_imageCacheDirectory(std::move(imageCacheDirectory))
{
}

pf::Ref<RVStorageServicesCatalogue> RVStorageServicesCatalogue::initWithServer(RVServer& server,
                                                                              const std::string& databaseFile,
                                                                              const std::string& imageCacheDirectory)
{
    auto catalogue = pf::make<RVStorageServicesCatalogue>(server, imageCacheDirectory);
    // The notification block holds the catalogue weakly; a strong reference would let the
    // registration keep the catalogue alive, and the destructor that removes the registration
    // would not run.
    const pf::Weak<RVStorageServicesCatalogue> weak = catalogue;
    catalogue->m_reachabilityToken = pf::NotificationCenter::defaultCenter().addObserver(
        kNetworkReachabilityChangedNotification, nullptr, [weak](const pf::Notification&) {
            if (const auto c = weak.lock())
                c->reachabilityChanged();
        });
    // The cached services are loaded before the refresh starts, so the catalogue can answer from
    // the cache while the server is being asked, and the refresh has something to compare with.
    if (catalogue->setupManagedObjectContextFromFile(databaseFile))
    {
        catalogue->recreateStorageServicesFromCache();
        catalogue->updateStorageServicesAsync();
    }
    return catalogue;
}

RVStorageServicesCatalogue::~RVStorageServicesCatalogue()
{
    // The token is empty when the object was constructed without initWithServer, and then there is
    // no observer to remove.
    if (m_reachabilityToken)
        pf::NotificationCenter::defaultCenter().removeObserver(m_reachabilityToken);
}

bool RVStorageServicesCatalogue::setupManagedObjectContextFromFile(const std::string& path)
{
    ZVError error, recreation;
    // Two errors come back: one from opening the store and one from recreating it. Either of them
    // leads to the alert, even when a usable store is returned.
    m_context = StorageServiceCache::open(path, &error, &recreation);
    if (error.code != 0 || recreation.code != 0 || !m_context)
    {
        // The recreation error takes precedence, as it is the later obstacle; its domain and code
        // travel in the user info beneath the general message.
        const ZVError& underlying = recreation.code != 0 ? recreation : error;
        ZVError shown = ZVError::errorWithDomain(
            "ZelvaneFilesErrorDomain", -1, catalogueText(u"Internal error"),
            catalogueText(u"The database of saved storage services could not be opened"));
        (*shown.userInfo)[u"UnderlyingErrorDomain"] = pf::Value(shell_text::utf16(underlying.domain));
        (*shown.userInfo)[u"UnderlyingErrorCode"] = pf::Value(underlying.code);
        NSErrorPresentation::showAlertForNSError(&shown);
    }
    // The result depends on the store alone. If opening reported an error but a store still came
    // back, the alert is shown and the catalogue carries on with it.
    return m_context != nullptr;
}

void RVStorageServicesCatalogue::recreateStorageServicesFromCache()
{
    if (!m_context)
        return;
    const bool hiRes = ShellScope::defaults().boolForKey(kCatalogueIconFlagKey);
    for (const auto& record : m_context->allCachedStorageServices())
    {
        // Until the defaults flag is set, each record's icon is invalidated. This comes before the
        // conversion, so the service is built from the record as it stands afterwards.
        if (!hiRes)
            record->invalidateIcon();
        pf::Ref<RVStorageService> service = storageServiceFromCachedRepresentation(*record);
        m_storageServices[service->serviceID()] = service;
    }
    // Writes the invalidated icons, if there were any; saveDB does nothing when the store has no
    // changes.
    saveDB();
}

pf::Ref<RVStorageService> RVStorageServicesCatalogue::storageServiceFromCachedRepresentation(
    const CachedStorageService& record) const
{
    auto service = pf::make<RVStorageService>(shell_text::utf8(record.serviceID));
    updateStorageServiceToMatchCachedRepresentation(*service, record);
    return service;
}

// Overwrites an existing service in place, so code that already holds the object sees the new
// values. It serves both the rebuild at start and the refresh, which keeps the two from drifting
// apart: a new stored field has to be added here once.
void RVStorageServicesCatalogue::updateStorageServiceToMatchCachedRepresentation(
    RVStorageService& service, const CachedStorageService& record) const
{
    service.desiredPosition = uint32_t(record.desiredPosition);
    service.maxItemsOnUpload = uint32_t(record.maxItemsOnUpload);
    service.maxShareMessageLength = uint32_t(record.maxShareMessageLength);
    service.serviceScheme = shell_text::utf8(record.serviceScheme);
    service.serviceHostName = shell_text::utf8(record.serviceHostName);
    service.name = record.name;
    service.messageSetup = record.messageSetup;
    for (const char16_t* key : {u"bannerInfo", u"iconInfo", u"acceptableUTIsAndSizes", u"serviceActions",
                                u"guestActions", u"requiredCredentials", u"learnMoreInfo", u"metaDataOnUpload"})
        record.setValueForKey(key, service);
    // The first pass handles the ordinary sharing options, the second those for guests. An absent
    // record clears the option object, while an existing object is reused and refilled.
    for (bool guest : {false, true})
    {
        const CachedStorageServiceSharingOptions* cached =
            guest ? record.guestSharingOptions() : record.sharingOptions();
        pf::Ref<RVStorageServiceSharingOptions>& options = guest ? service.guestSharingOptions : service.sharingOptions;
        if (!cached)
        {
            options.reset();
            continue;
        }
        if (!options)
            options = pf::make<RVStorageServiceSharingOptions>();
        // The levels and the password mode are stored as plain numbers and cast back, so
        // renumbering those enums would change the meaning of records already saved.
        options->sender = RVSharingOptionLevel(cached->sender);
        options->recipientsRequired = cached->recipientsRequired != 0;
        options->recipientsMessage = RVSharingOptionLevel(cached->recipientsMessage);
        options->recipientsInvite = RVSharingOptionLevel(cached->recipientsInvite);
        options->canShareFolders = cached->canShareFolders;
        options->password = RVSharingPasswordMode(cached->password);
        cached->setValueForKey(u"recipientsCondition", *options);
        cached->setValueForKey(u"privacy", *options);
    }
    // A missing name, or one that is not a plain file name, leaves the current banner untouched
    // instead of clearing it; the icon below follows the same rule.
    if (record.cachedBannerFilename && cataloguePlainName(*record.cachedBannerFilename))
        service.setBannerImage(std::const_pointer_cast<pf::Image>(
            pf::Image::fromFile(m_imageCacheDirectory + "/" + *record.cachedBannerFilename)));
    if (record.cachedIconFilename && cataloguePlainName(*record.cachedIconFilename))
        service.setIcon(pf::Image::fromFile(m_imageCacheDirectory + "/" + *record.cachedIconFilename));
}

std::vector<pf::Ref<RVStorageService>> RVStorageServicesCatalogue::storageServices() const
{
    return catalogueSorted(m_storageServices, &RVStorageService::isExploreAvailable);
}

std::vector<pf::Ref<RVStorageService>> RVStorageServicesCatalogue::sharingServices() const
{
    return catalogueSorted(m_storageServices, &RVStorageService::isSharingAvailable);
}

pf::Ref<RVStorageService> RVStorageServicesCatalogue::storageServiceForID(const std::string& serviceID) const
{
    // Uses find because the index operator would insert a null service for an unknown ID, and the
    // loops over the map dereference each entry.
    auto it = m_storageServices.find(serviceID);
    return it == m_storageServices.end() ? nullptr : it->second;
}

template <class F> void RVStorageServicesCatalogue::tellObservers(F f)
{
    for (RVStorageServicesUpdateObserver* o : m_updateObservers.beginEnumeration())
        f(*o);
    // Closes the enumeration opened by beginEnumeration, after the last observer has been told.
    m_updateObservers.endEnumeration();
}

// Returns true only when a request is really under way. An unreachable server, a missing store or
// a request that could not be made gives false, and observers then hear nothing. The caller must
// make sure that no refresh is running.
bool RVStorageServicesCatalogue::updateStorageServicesAsync()
{
    ZV_ASSERT(!m_asyncUpdating, "Cannot run async update when previous update is still in progress");
    if (!RVServerAccess::isReachable(m_server) || !m_context)
        return false;
    // The delegate is passed weakly, so a running list request does not keep the catalogue alive.
    m_requestForServices = RVServerAccess::requestStorageServiceList(
        m_server, RVRequestDelegate::weakly(std::static_pointer_cast<RVStorageServicesCatalogue>(shared_from_this())),
        nullptr);
    if (!m_requestForServices)
        return false;
    // Set before the observers are told, so that one that causes a reachability change from its
    // callback finds the refresh marked as running.
    m_asyncUpdating = true;
    tellObservers([](RVStorageServicesUpdateObserver& o) { o.storageServicesUpdateStarted(); });
    return true;
}

// Needs a running refresh. It only asks the request to cancel; the state is cleared and the
// observers are told in requestCancelled, once that callback arrives.
void RVStorageServicesCatalogue::cancelStorageServiceUpdate()
{
    ZV_ASSERT(m_requestForServices != nullptr, "Cannot cancel async update if it is not running");
    m_requestForServices->cancel();
}

void RVStorageServicesCatalogue::finishAsyncUpdate()
{
    m_requestForServices.reset();
    m_asyncUpdating = false;
}

void RVStorageServicesCatalogue::handleDelayedUpdateRequest()
{
    if (!m_hasDelayedUpdateRequest)
        return;
    // Cleared before the new refresh starts, so a reachability change during that refresh can set
    // it again.
    m_hasDelayedUpdateRequest = false;
    updateStorageServicesAsync();
}

bool RVStorageServicesCatalogue::responds(const char* selector) const
{
    // Converting to a string makes the comparisons below compare the text and not the pointers.
    // The selector must not be null.
    const std::string s = selector;
    return s == kCompleted || s == kFailed || s == kCancelled;
}

void RVStorageServicesCatalogue::requestCompleted(RVRequest& request, const pf::Ref<pf::Object>&)
{
    if (&request != m_requestForServices.get())
        return;
    // Observers may drop the last outside reference while they are being told; this one keeps the
    // catalogue alive to the end of the method.
    const pf::Ref<pf::Object> keep = shared_from_this();
    // The results are taken while the request is still held. Only then is the running state
    // cleared, so observers see the new services and an idle catalogue, and a remembered refresh
    // comes last.
    updateServicesFromResultsOfRequest(request);
    finishAsyncUpdate();
    tellObservers([](RVStorageServicesUpdateObserver& o) { o.storageServicesUpdateSucceeded(); });
    handleDelayedUpdateRequest();
}

void RVStorageServicesCatalogue::requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>&)
{
    if (&request != m_requestForServices.get())
        return;
    const pf::Ref<pf::Object> keep = shared_from_this();
    // No service is touched on failure: the catalogue keeps what it had from the cache or from the
    // last successful refresh.
    finishAsyncUpdate();
    tellObservers([&error](RVStorageServicesUpdateObserver& o) { o.storageServicesUpdateFailed(error); });
    handleDelayedUpdateRequest();
}

void RVStorageServicesCatalogue::requestCancelled(RVRequest& request, const pf::Ref<pf::Object>&)
{
    if (&request != m_requestForServices.get())
        return;
    const pf::Ref<pf::Object> keep = shared_from_this();
    finishAsyncUpdate();
    tellObservers([](RVStorageServicesUpdateObserver& o) { o.storageServicesUpdateCancelled(); });
    handleDelayedUpdateRequest();
}

// Losing the network drops a remembered refresh, since its return will trigger one anyway. While a
// refresh runs, any number of changes fold into the single flag: three changes lead to one further
// refresh.
void RVStorageServicesCatalogue::reachabilityChanged()
{
    if (NetworkAvailability::status() == NetworkAvailability::NotReachable)
        m_hasDelayedUpdateRequest = false;
    else if (m_asyncUpdating)
        m_hasDelayedUpdateRequest = true;
    else
        updateStorageServicesAsync();
}

// Calls with prior true and prior false must come in pairs with the same flags, around the change
// itself. The storage key goes first, then the sharing key.
void RVStorageServicesCatalogue::announce(bool explore, bool sharing, bool prior)
{
    for (int i = 0; i < 2; ++i)
        if (i == 0 ? explore : sharing)
        {
            const char* key = i == 0 ? RVStorageServicesCatalogueStorageServicesKeyPath
                                     : RVStorageServicesCatalogueSharingServicesKeyPath;
            if (prior)
                willChangeValueForKey(key);
            else
                didChangeValueForKey(key);
        }
}

void RVStorageServicesCatalogue::updateServicesFromResultsOfRequest(RVRequest& request)
{
    if (!m_context)
        return;
    auto result = std::dynamic_pointer_cast<RVStorageServicesResult>(request.response());
    if (!result)
        return;
    const std::vector<pf::Ref<RVStorageService>>& listed = result->storageServices;
    // R: the services in memory the server did not list; C: the changed.
    std::vector<std::string> remaining;
    // Starts with all IDs in memory. IDs the server lists are struck out next, then those still
    // retained by accounts; what is left is to be removed.
    for (const auto& entry : m_storageServices)
        remaining.push_back(entry.first);
    std::vector<pf::Ref<RVStorageService>> changed;
    std::set<std::string> seen;
    for (const pf::Ref<RVStorageService>& s : listed)
    {
        // Null entries are skipped, and the first of several entries with the same ID wins. For a,
        // b, a the set ends with two IDs, so the count used for positions below is 2.
        if (!s || !seen.insert(s->serviceID()).second)
            continue; // an ID listed twice counts once
        remaining.erase(std::remove(remaining.begin(), remaining.end(), s->serviceID()), remaining.end());
        const std::u16string id = shell_text::utf16(s->serviceID());
        CachedStorageService* record = m_context->cachedStorageServiceForServiceID(id);
        if (record)
        {
            // A service the server had dropped and now lists again becomes valid here, with its
            // retain count kept. It counts as changed only if its contents differ from the record.
            record->isValid = true;
            if (!record->matchesRVStorageService(*s))
            {
                record->updateToMatch(*s);
                changed.push_back(s);
            }
        }
        else
        {
            CachedStorageService& fresh = m_context->insertNewService(id);
            fresh.isValid = true;
            // A new service starts unused. If the server drops it before an account retains it,
            // the next refresh that removes services may delete its record.
            fresh.persistentRetainCount = 0;
            fresh.updateToMatch(*s);
            changed.push_back(s);
            ZVError error;
            // A validation error is shown but does not stop the loop; the remaining services are
            // still processed.
            if (!m_context->validateForInsert(fresh, &error))
                NSErrorPresentation::showAlertForNSError(&error);
        }
    }
    // Services still used by accounts go after the listed ones, invalid.
    int64_t p = int64_t(seen.size());
    // Iterates over a copy, because the body removes entries from the vector itself.
    for (const std::string& id : std::vector<std::string>(remaining))
    {
        CachedStorageService* record = m_context->cachedStorageServiceForServiceID(shell_text::utf16(id));
        if (!record || record->persistentRetainCount == 0)
            continue;
        // The ID came from the keys of this map, so the index operator finds an existing service
        // and inserts nothing.
        const pf::Ref<RVStorageService>& service = m_storageServices[id];
        service->desiredPosition = uint32_t(p);
        bool justInvalidated = false;
        if (record->isValid)
        {
            record->isValid = false;
            justInvalidated = true;
        }
        // Say two services are listed, so p starts at 2, and x at position 5 and y at 3 are
        // retained. x moves to 2 and p becomes 3; y is already at 3, so p becomes 4. y then counts
        // as changed only if it has just turned invalid.
        if (record->desiredPosition != p)
        {
            record->desiredPosition = p;
            changed.push_back(service);
            ++p;
        }
        else
        {
            p = record->desiredPosition + 1;
            if (justInvalidated)
                changed.push_back(service);
        }
        remaining.erase(std::remove(remaining.begin(), remaining.end(), id), remaining.end());
    }
    bool explore = false, sharing = false;
    // The services about to go are asked for their kinds now, while they are still in the map.
    for (const std::string& id : remaining)
        if (const pf::Ref<RVStorageService> s = storageServiceForID(id))
            explore = explore || s->isExploreAvailable(), sharing = sharing || s->isSharingAvailable();
    for (const pf::Ref<RVStorageService>& s : changed)
        explore = explore || s->isExploreAvailable(), sharing = sharing || s->isSharingAvailable();
    if (explore || sharing)
    {
        announce(explore, sharing, true);
        for (const pf::Ref<RVStorageService>& s : changed)
        {
            const CachedStorageService* record =
                m_context->cachedStorageServiceForServiceID(shell_text::utf16(s->serviceID()));
            // A known service is updated in place from its record, so holders of the object stay
            // current. For an unknown ID the object from the server's answer itself goes into the
            // map.
            if (const pf::Ref<RVStorageService> mine = storageServiceForID(s->serviceID()))
            {
                if (record)
                    updateStorageServiceToMatchCachedRepresentation(*mine, *record);
                downloadBannerForService(mine);
                downloadIconForService(mine);
            }
            else
            {
                addStorageService(s);
                downloadBannerForService(s);
                downloadIconForService(s);
            }
        }
        for (const std::string& id : remaining)
        {
            // The service leaves both the map and the store; a record left behind would bring it
            // back at the next start.
            m_storageServices.erase(id);
            if (CachedStorageService* record = m_context->cachedStorageServiceForServiceID(shell_text::utf16(id)))
                m_context->deleteService(record);
        }
        announce(explore, sharing, false);
    }
    // One save covers the whole refresh, including records whose only change was their validity.
    saveDB();
}

void RVStorageServicesCatalogue::addStorageService(const pf::Ref<RVStorageService>& service)
{
    m_storageServices[service->serviceID()] = service;
}

// The count is kept in the record and saved at once, so an account's claim on a service outlasts
// the process. The service must have a record in the store.
void RVStorageServicesCatalogue::persistentRetain(const RVStorageService& service)
{
    CachedStorageService* record =
        m_context ? m_context->cachedStorageServiceForServiceID(shell_text::utf16(service.serviceID())) : nullptr;
    ZV_ASSERT(record != nullptr, "Cannot retain service that is not present in catalogue");
    ++record->persistentRetainCount;
    saveDB();
}

void RVStorageServicesCatalogue::persistentRelease(const RVStorageService& service)
{
    CachedStorageService* record =
        m_context ? m_context->cachedStorageServiceForServiceID(shell_text::utf16(service.serviceID())) : nullptr;
    ZV_ASSERT(record != nullptr, "Cannot retain service that is not present in catalogue");
    int64_t count = record->persistentRetainCount;
    // A release without a matching retain is logged and treated as the last one, so the count does
    // not fall below zero.
    if (count <= 0)
    {
        ShellLog::line("storage services: Persistent retain count should be balanced");
        count = 1;
    }
    if (count > 1)
        record->persistentRetainCount = count - 1;
    else if (record->isValid)
        record->persistentRetainCount = 0;
    else
    {
        // The server no longer offers it and nobody uses it: it goes, and
        // the services after it move up.
        const pf::Ref<RVStorageService> keep = storageServiceForID(service.serviceID());
        const bool explore = keep ? keep->isExploreAvailable() : service.isExploreAvailable();
        const bool sharing = keep ? keep->isSharingAvailable() : service.isSharingAvailable();
        const int64_t position = record->desiredPosition;
        announce(explore, sharing, true);
        m_storageServices.erase(service.serviceID());
        m_context->deleteService(record);
        // Closes the gap in the positions, in the records and in memory alike. If the deleted
        // service stood at 3, those at 4 and 5 move to 3 and 4, while those at 0 to 2 stay.
        for (const auto& other : m_context->allCachedStorageServices())
            if (other->desiredPosition >= position)
            {
                --other->desiredPosition;
                if (const pf::Ref<RVStorageService> s = storageServiceForID(shell_text::utf8(other->serviceID)))
                    s->desiredPosition = uint32_t(other->desiredPosition);
            }
        announce(explore, sharing, false);
    }
    saveDB();
}

void RVStorageServicesCatalogue::saveDB()
{
    // Callers can therefore save after any step without checking first; without a store or without
    // changes nothing is written.
    if (!m_context || !m_context->hasChanges())
        return;
    ZVError error;
    if (!m_context->save(&error))
        NSErrorPresentation::showAlertForNSError(&error);
}

std::string RVStorageServicesCatalogue::serviceFileBase(const std::string& serviceID)
{
    if (cataloguePlainName(serviceID))
        return serviceID;
    // An ID with a slash, such as a/b, or an empty one ends up here. The digest depends only on
    // the ID, so the same service gets the same base each time.
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(serviceID.data()), serviceID.size(), digest);
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 8; ++i)
    {
        // The high half of the byte comes first: 63 gives 3 and 15, written as 3f. Eight bytes
        // make the 16 digits.
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

std::string RVStorageServicesCatalogue::createTempFilePathFromName(const std::string& name) const
{
    // The leading colons select the free function; without them the name would resolve to this
    // method.
    return ::createTempFilePathFromName(name, m_imageCacheDirectory);
}

void RVStorageServicesCatalogue::setCachedIconFilename(const std::string& name, const RVStorageService& service)
{
    setCachedFilename(name, service, false);
}

void RVStorageServicesCatalogue::setCachedBannerFilename(const std::string& name, const RVStorageService& service)
{
    setCachedFilename(name, service, true);
}

void RVStorageServicesCatalogue::setCachedFilename(const std::string& name, const RVStorageService& service,
                                                   bool banner)
{
    CachedStorageService* record =
        m_context ? m_context->cachedStorageServiceForServiceID(shell_text::utf16(service.serviceID())) : nullptr;
    // The service may have been removed while its image was downloading; then there is no record
    // to hold the name.
    if (!record)
        return;
    std::optional<std::string>& slot = banner ? record->cachedBannerFilename : record->cachedIconFilename;
    // The earlier file goes, but only a file the name places inside the
    // image folder.
    if (slot && *slot != name && cataloguePlainName(*slot))
        ::unlink((m_imageCacheDirectory + "/" + *slot).c_str());
    // The name is replaced after the earlier file is deleted. When both names are equal the
    // deletion is skipped, as it would remove the image just written.
    slot = name;
    saveDB();
}

void RVStorageServicesCatalogue::downloadIconForService(const pf::Ref<RVStorageService>& service)
{
    // Nothing here keeps the custodian. If start makes a request, that request holds it; if the
    // service has no image path, it is destroyed at the end of this statement.
    pf::make<ServerImageDownloadCustodian>(false, service,
                                           std::static_pointer_cast<RVStorageServicesCatalogue>(shared_from_this()),
                                           m_server)
        ->start();
}

void RVStorageServicesCatalogue::downloadBannerForService(const pf::Ref<RVStorageService>& service)
{
    pf::make<ServerImageDownloadCustodian>(true, service,
                                           std::static_pointer_cast<RVStorageServicesCatalogue>(shared_from_this()),
                                           m_server)
        ->start();
}

// The catalogue is held weakly, so a slow download does not prolong its life, while the service is
// held strongly so that the image has somewhere to go.
ServerImageDownloadCustodian::ServerImageDownloadCustodian(bool banner, const pf::Ref<RVStorageService>& service,
                                                           const pf::Weak<RVStorageServicesCatalogue>& catalogue,
                                                           RVServer& server)
    : m_imageIsBanner(banner), m_storageService(service), m_catalogue(catalogue), m_server(server)
{
}

ServerImageDownloadCustodian::~ServerImageDownloadCustodian() = default;

void ServerImageDownloadCustodian::start()
{
    const std::optional<pf::Value::Dictionary>& info =
        m_imageIsBanner ? m_storageService->bannerInfo : m_storageService->iconInfo;
    // No info, no path entry or a path that is not a string means there is no image to fetch, and
    // the service keeps the one it has.
    if (!info)
        return;
    auto path = info->find(u"path");
    if (path == info->end() || path->second.kind() != pf::Value::Kind::String)
        return;
    // The request holds this custodian until it ends.
    m_request = RVServerAccess::requestImageAtPath(m_server, shell_text::utf8(path->second.string()),
                                                   std::static_pointer_cast<ServerImageDownloadCustodian>(
                                                       shared_from_this()),
                                                   nullptr);
}

bool ServerImageDownloadCustodian::responds(const char* selector) const
{
    const std::string s = selector;
    return s == kCompleted || s == kFailed || s == kCancelled;
}

void ServerImageDownloadCustodian::requestCompleted(RVRequest& request, const pf::Ref<pf::Object>&)
{
    // The custodian holds the request and the request holds the custodian. Resetting m_request
    // breaks that circle and could destroy this object in the middle of the method; the local
    // reference puts that off until the return.
    const pf::Ref<pf::Object> keep = shared_from_this();
    const pf::ImageRef image = request.imageResponse();
    const auto catalogue = m_catalogue.lock();
    // The service gets its image even if the catalogue is gone; only storing the file needs the
    // catalogue.
    if (image)
    {
        if (m_imageIsBanner)
            m_storageService->setBannerImage(std::const_pointer_cast<pf::Image>(image));
        else
            m_storageService->setIcon(image);
    }
    if (image && catalogue)
    {
        const std::string base = RVStorageServicesCatalogue::serviceFileBase(m_storageService->serviceID());
        const std::string path =
            catalogue->createTempFilePathFromName(base + (m_imageIsBanner ? "-banner.png" : "-icon.png"));
        const std::vector<uint8_t> png = pf::UIImagePNGRepresentation(image);
        std::error_code ec;
        std::filesystem::create_directories(catalogue->imageCacheDirectory(), ec);
        // An empty path or an empty encoding stops here before any file is opened. The writer
        // reports success only if all bytes went out, and a name is recorded only after that.
        const bool written = !path.empty() && !png.empty() && ORX::saveBeside(path, [&png](FILE* f) {
            return std::fwrite(png.data(), 1, png.size(), f) == png.size();
        });
        if (written)
        {
            // Only the last path component is recorded, since loading joins it to the image folder
            // again and rejects names that contain a slash.
            const std::string name = std::filesystem::path(path).filename().string();
            if (m_imageIsBanner)
                catalogue->setCachedBannerFilename(name, *m_storageService);
            else
                catalogue->setCachedIconFilename(name, *m_storageService);
            ShellLog::line(std::string(m_imageIsBanner ? "banner " : "icon ") + m_storageService->serviceID() +
                           " " + name);
        }
    }
    m_request.reset();
}

void ServerImageDownloadCustodian::requestFailed(RVRequest&, const ZVError&, const pf::Ref<pf::Object>&)
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    // A failed download leaves the service's image and its recorded file as they were; all that
    // remains is to release the request, and the custodian with it.
    m_request.reset();
}

void ServerImageDownloadCustodian::requestCancelled(RVRequest&, const pf::Ref<pf::Object>&)
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    m_request.reset();
}
