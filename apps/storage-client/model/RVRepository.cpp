/*
 * Gives repositories and their items their base behaviour, which concrete classes override. Item
 * questions such as folder, bundle, file name and version are answered from the virtual accessors,
 * so a subclass that supplies a type, dates and a size gets them without further code. A version
 * is packed into one unchanging dictionary, and older stored forms are converted on the way in.
 * The base request operations go through unimplemented(), which returns a request first and
 * reports its failure later on the main run loop. Delayed steps test a life token before they
 * touch the repository.
 */
#include "apps/storage-client/model/RVRepository.h"

#include "apps/shell/helpers/ShellServices.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/shell/types/ZVUniversalTypes.h"
#include "apps/storage-client/model/RVRepositoryRequest.h"
#include "platform/foundation/Utf.h"
#include "platform/runtime/PfRunLoop.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <functional>

const char* const kRVServerConnectErrorDomain = "RVServerConnectErrorDomain";
const char* const RVRepositoryDisplayNameKeyPath = "displayName";
const char* const RVRepositoryIconKeyPath = "icon";

std::u16string RVUtf16(const std::string& s)
{
    std::u16string out;
    // A failed conversion may have left some text behind; clearing it makes malformed input give
    // an empty result, not half a name.
    if (!zvplatform::utf::Utf8ToUtf16(s.data(), s.size(), out))
        out.clear();
    return out;
}

std::u16string RVLocalizedString(const std::u16string& english)
{
    return ShellServices::clientString(english);
}

// The system's wording is copied at once, since a later strerror() call may overwrite its buffer.
// Wording that is not valid UTF-8 becomes an empty description.
ZVError RVPosixError(int code)
{
    return ZVError::errorWithDomain("NSPOSIXErrorDomain", code, RVUtf16(std::strerror(code)), std::nullopt);
}

// The description is looked up in the string table here, but the reason is passed on as given:
// callers that want it translated put it through RVLocalizedString() first, as unimplemented()
// does.
ZVError RVClientError(int64_t code, const std::u16string& description, const std::optional<std::u16string>& reason)
{
    std::optional<std::u16string> localizedReason;
    if (reason)
        localizedReason = *reason;
    return ZVError::errorWithDomain(kRVServerConnectErrorDomain, code, RVLocalizedString(description),
                                    localizedReason);
}

namespace {

// Sets up the shared type table if it holds no custom types yet, so an item can be asked for its
// type before other code has prepared the table.
ZVUniversalTypes& sharedTypeTable()
{
    ZVUniversalTypes& types = ZVUniversalTypes::sharedTypes();
    if (types.customTypes().empty())
        types.setupUniversalTypes();
    return types;
}

// The accessors return references, so the empty default needs an object that outlives the call; a
// local temporary would leave the caller with a dangling reference.
const std::u16string& emptyText()
{
    static const std::u16string empty;
    return empty;
}

const std::string& emptyString()
{
    static const std::string empty;
    return empty;
}

} // namespace

// Items.

pf::Ref<RVRepositoryItem> RVRepositoryItem::make(RVRepository*, const std::string&)
{
    throw RVAbstractClassCreationException();
}

// An item without a repository has an empty ID, which also lets hash() work on it.
std::string RVRepositoryItem::repositoryID() const
{
    return m_repository ? m_repository->repositoryID() : std::string();
}

const std::u16string& RVRepositoryItem::displayName() const
{
    return emptyText();
}

const std::string& RVRepositoryItem::fileUTI() const
{
    return emptyString();
}

const std::string& RVRepositoryItem::absolutePath() const
{
    return emptyString();
}

// An unknown type is no directory and skips the table. The test is conformance, not equality, so a
// subtype such as public.folder counts. A package conforms to public.directory as well, which is
// why isFolder() also has to rule out bundles.
bool RVRepositoryItem::isDirectory() const
{
    const std::string& uti = fileUTI();
    return !uti.empty() && sharedTypeTable().universalTypeConformsToType(uti, kUTTypeDirectory);
}

bool RVRepositoryItem::isDocumentBundle() const
{
    const std::string& uti = fileUTI();
    return !uti.empty() && sharedTypeTable().universalTypeConformsToType(uti, kUTTypePackage);
}

// Works on a copy, as displayName() refers to the item's own text. "Q1/Q2" becomes "Q1:Q2"; the
// length stays the same and other characters are left alone.
std::u16string RVRepositoryItem::baseFilename() const
{
    std::u16string name = displayName();
    std::replace(name.begin(), name.end(), u'/', u':');
    return name;
}

RVRepositoryItemVersionInfo RVRepositoryItem::versionInfo() const
{
    const double created = fileCreationDate();
    const double modified = fileModificationDate();
    const std::string& uti = fileUTI();
    // A date of 0 means unknown and is left out, so a file dated exactly at the start of 1970 has
    // no date here. The size depends on hasFileSize() instead, so an empty file keeps its known
    // size of 0.
    return RVRepositoryItemVersionInfo(created != 0 ? std::optional<double>(created) : std::nullopt,
                                       modified != 0 ? std::optional<double>(modified) : std::nullopt,
                                       hasFileSize() ? std::optional<uint64_t>(fileSize()) : std::nullopt,
                                       uti.empty() ? std::nullopt : std::optional<std::string>(uti));
}

// Repositories are compared by address: items from two repository objects with the same ID are not
// equal, even with equal URIs.
bool RVRepositoryItem::isEqualToItem(const RVRepositoryItem& other) const
{
    return m_repository == other.m_repository && m_uri == other.m_uri;
}

// Looks one level up and no further: a folder is not the direct parent of what lies in its
// subfolders.
bool RVRepositoryItem::isDirectParentOf(const RVRepositoryItem& other) const
{
    return m_repository == other.m_repository && m_uri == other.parentItemURI();
}

// Equal items share a repository and a URI and so hash alike, as hashed containers need. The
// reverse does not hold: two repository objects with one ID give the same hash for items that are
// unequal.
size_t RVRepositoryItem::hash() const
{
    return std::hash<std::string>()(repositoryID()) ^ std::hash<std::string>()(m_uri);
}

std::string RVRepositoryItem::description() const
{
    // A 64-bit address printed as "0x" and 16 digits takes 18 characters and the end mark, well
    // within 32; snprintf would cut off anything longer.
    char self[32];
    std::snprintf(self, sizeof self, "%p", static_cast<const void*>(this));
    return "[<RVRepositoryItem: " + std::string(self) + ">\ndisplayName:" +
           zvplatform::utf::Utf16ToUtf8(displayName()) +
           "\nserviceID:" + (m_repository ? m_repository->description() : std::string("(null)")) +
           "\nitemURI:" + m_uri + "\nparentURI:" + parentItemURI() + "]";
}

std::string RVRepositoryItem::debugDescription() const
{
    return description() + " { " + m_uri + " }";
}

// Versions.

const char16_t* const RVRepositoryItemVersionInfo::kFormatVersionKey = u"FormatVersionKey";
// Saved records are read by these names, so changing one would make that member of existing
// records look absent.
const char16_t* const RVRepositoryItemVersionInfo::kCreationDateKey = u"CreationDateKey";
const char16_t* const RVRepositoryItemVersionInfo::kModificationDateKey = u"ModificationDateKey";
const char16_t* const RVRepositoryItemVersionInfo::kFileSizeKey = u"FileSizeKey";
const char16_t* const RVRepositoryItemVersionInfo::kFileTypeKey = u"FileTypeKey";
const char16_t* const RVRepositoryItemVersionInfo::kMimeTypeKey = u"MimeTypeKey";

RVRepositoryItemVersionInfo::RVRepositoryItemVersionInfo(std::optional<double> creationDate,
                                                         std::optional<double> modificationDate,
                                                         std::optional<uint64_t> fileSize,
                                                         std::optional<std::string> fileUTI)
{
    // An absent value leaves its key out instead of storing 0, so a file of unknown size and an
    // empty file give unequal versions.
    pf::Value::Dictionary d;
    d[kFormatVersionKey] = pf::Value(int64_t(1));
    if (creationDate)
        d[kCreationDateKey] = pf::Value::date(*creationDate);
    if (modificationDate)
        d[kModificationDateKey] = pf::Value::date(*modificationDate);
    // The dictionary takes a signed integer, so the size is cast here and cast back in fileSize().
    if (fileSize)
        d[kFileSizeKey] = pf::Value(int64_t(*fileSize));
    if (fileUTI)
        d[kFileTypeKey] = pf::Value(RVUtf16(*fileUTI));
    m_attributes = std::make_shared<const pf::Value::Dictionary>(std::move(d));
}

RVRepositoryItemVersionInfo::RVRepositoryItemVersionInfo(const pf::Value::Dictionary& stored)
    : m_attributes(std::make_shared<const pf::Value::Dictionary>(copyMigratedDictionary(stored)))
{
}

// Brings a stored dictionary to format 1. A missing format counts as 0, and any other format is
// returned unchanged. For example, a record holding just MimeTypeKey "text/plain" comes back with
// FormatVersionKey 1 and, if the table knows the MIME type, a FileTypeKey with the matching type
// identifier.
pf::Value::Dictionary RVRepositoryItemVersionInfo::copyMigratedDictionary(const pf::Value::Dictionary& stored)
{
    auto format = stored.find(kFormatVersionKey);
    if (format != stored.end() && format->second.toInt() != 0)
        return stored;
    pf::Value::Dictionary d = stored;
    d[kFormatVersionKey] = pf::Value(int64_t(1));
    auto mime = d.find(kMimeTypeKey);
    if (mime != d.end())
    {
        const std::string type = sharedTypeTable().preferredTypeForTag(
            zvplatform::utf::Utf16ToUtf8(mime->second.string()), kUTTagClassMIMEType);
        // For a MIME type the table does not know, no file type is written, so fileUTI() reports
        // none unless the record already had one. The MIME key is removed either way.
        if (!type.empty())
            d[kFileTypeKey] = pf::Value(RVUtf16(type));
        d.erase(kMimeTypeKey);
    }
    return d;
}

std::optional<double> RVRepositoryItemVersionInfo::creationDate() const
{
    auto it = m_attributes->find(kCreationDateKey);
    return it == m_attributes->end() ? std::nullopt : std::optional<double>(it->second.dateSeconds());
}

// None means that the key is absent, as with the other readers here; a stored 0 comes back as a
// value.
std::optional<double> RVRepositoryItemVersionInfo::modificationDate() const
{
    auto it = m_attributes->find(kModificationDateKey);
    return it == m_attributes->end() ? std::nullopt : std::optional<double>(it->second.dateSeconds());
}

std::optional<uint64_t> RVRepositoryItemVersionInfo::fileSize() const
{
    auto it = m_attributes->find(kFileSizeKey);
    return it == m_attributes->end() ? std::nullopt : std::optional<uint64_t>(uint64_t(it->second.toInt()));
}

std::optional<std::string> RVRepositoryItemVersionInfo::fileUTI() const
{
    auto it = m_attributes->find(kFileTypeKey);
    if (it == m_attributes->end())
        return std::nullopt;
    return zvplatform::utf::Utf16ToUtf8(it->second.string());
}

bool RVRepositoryItemVersionInfo::isEqualToVersionInfo(const RVRepositoryItemVersionInfo& other) const
{
    // Copies share one dictionary, so the pointer test settles them without comparing contents.
    // Otherwise keys and values must match, the format number included.
    return m_attributes == other.m_attributes || *m_attributes == *other.m_attributes;
}

// Takes in the number of members and their keys but not their values. Equal versions therefore
// hash alike, but so do two versions that differ in a date or size alone; a differing hash proves
// a change, an equal one does not.
size_t RVRepositoryItemVersionInfo::hash() const
{
    size_t h = m_attributes->size();
    for (const auto& entry : *m_attributes)
        h = h * 31 + std::hash<std::u16string>()(entry.first);
    return h;
}

// Repositories.

RVRepository::RVRepository(std::string repositoryID) : m_id(std::move(repositoryID)), m_alive(std::make_shared<bool>(true))
{
}

// m_alive has its one lasting owner in this object, so life tokens and queued steps see it expire
// when the repository is destroyed.
RVRepository::~RVRepository() = default;

int RVRepository::addKeyPathObserver(KeyPathObserver observer)
{
    // Counts up before use, so the first token is 1 and a removed observer's token is not given
    // out again. A late removal with an old token thus cannot hit a newer observer.
    const int token = ++m_lastKeyPathObserver;
    m_keyPathObservers.emplace_back(token, std::move(observer));
    return token;
}

// An unknown token, or one already removed, does nothing. The loop must stop after the erase,
// because that invalidates the iterator.
void RVRepository::removeKeyPathObserver(int token)
{
    for (auto it = m_keyPathObservers.begin(); it != m_keyPathObservers.end(); ++it)
        if (it->first == token)
        {
            m_keyPathObservers.erase(it);
            return;
        }
}

// If observer 1 removes observer 2 while being told, 2 is still in the copy but no longer in the
// live list and is skipped. An observer added meanwhile is not in the copy and first hears the
// next change. The copy also keeps a callback intact when it removes itself while running.
void RVRepository::tellKeyPathObservers(const char* keyPath, bool prior)
{
    // A copy: an observer may go (or another come) while being told; one
    // that went is not told.
    const std::vector<std::pair<int, KeyPathObserver>> observers = m_keyPathObservers;
    for (const auto& o : observers)
    {
        const bool present = std::any_of(m_keyPathObservers.begin(), m_keyPathObservers.end(),
                                         [&](const std::pair<int, KeyPathObserver>& e) { return e.first == o.first; });
        // Calling an empty std::function would throw, so an observer registered without a callback
        // is passed over.
        if (present && o.second)
            o.second(keyPath, prior);
    }
}

std::string RVRepository::description() const
{
    return "<RVRepository: " + m_id + ">";
}

// The step may use the repository's members, so it is dropped if the repository has ended by the
// time it is due. The weak pointer does not prolong the repository's life. The test comes just
// before the step on the main run loop, so it relies on the repository being destroyed on that
// thread too.
void RVRepository::scheduleStep(std::function<void()> step, double delay)
{
    std::weak_ptr<bool> alive = m_alive;
    auto run = [alive, step = std::move(step)]() {
        if (!alive.expired())
            step();
    };
    // A delay of zero or less still goes through the run loop, so the step never runs inside this
    // call and the caller can finish its own work first.
    if (delay > 0)
        pf::RunLoop::main().performAfter(delay, std::move(run));
    else
        pf::RunLoop::main().perform(std::move(run));
}

// The caller has the request in hand before the first report arrives. The queued closure owns the
// request, so the reports are made even if the caller drops it. The reason is kept in English and
// looked up when the failure is reported.
pf::Ref<RVRequest> RVRepository::unimplemented(const Delegate& d, const Info& info, const std::u16string& reason)
{
    auto request = pf::make<RVUnimplementedRepositoryRequest>(this, d, info, reason);
    // Runs even when the repository is gone meanwhile: the report needs
    // only the request.
    pf::RunLoop::main().perform([request]() {
        const ZVError error = RVClientError(kRVUnimplementedErrorCode, u"Feature is not implemented",
                                            RVLocalizedString(request->failureReason()));
        // "Began" comes before "failed", so a delegate that sets something up at the beginning can
        // take it down in the usual way.
        request->notifyDelegateThatRequestBegan();
        request->notifyDelegateThatRequestFailedWithError(error);
    });
    return request;
}

namespace {
// Each of these texts serves several operations: the first adding and replacing a file, the second
// listing a folder and finding an item by URI or by name.
const char16_t* const kCannotUpload = u"The abstract repository RVRepository doesn't know how to upload an item.";
const char16_t* const kNoContents = u"Abstract repositories do not have any contents";
} // namespace

// Like the operations after it, this ignores the item and name it is given, null included, and
// needs just the delegate and info for the report. A subclass that does not override it still
// answers its callers with a failure.
pf::Ref<RVRequest> RVRepository::requestRenameItem(const pf::Ref<RVRepositoryItem>&, const std::u16string&,
                                                   const Delegate& d, const Info& info)
{
    return unimplemented(d, info, u"Abstract repositories cannot rename their items");
}

pf::Ref<RVRequest> RVRepository::requestDeleteItem(const pf::Ref<RVRepositoryItem>&, const Delegate& d,
                                                   const Info& info)
{
    return unimplemented(d, info, u"Abstract repositories cannot delete items");
}

pf::Ref<RVRequest> RVRepository::requestCreateDirectoryNamed(const std::u16string&, const pf::Ref<RVRepositoryItem>&,
                                                             const Delegate& d, const Info& info)
{
    return unimplemented(d, info, u"Abstract repositories do not contain directories");
}

pf::Ref<RVRequest> RVRepository::requestContentsOfDirectory(const pf::Ref<RVRepositoryItem>&, const Delegate& d,
                                                            const Info& info)
{
    return unimplemented(d, info, kNoContents);
}

pf::Ref<RVRequest> RVRepository::requestAddFileAtPath(const std::string&, const pf::Ref<RVRepositoryItem>&,
                                                      const std::u16string&, const std::string&, const Delegate& d,
                                                      const Info& info)
{
    return unimplemented(d, info, kCannotUpload);
}

pf::Ref<RVRequest> RVRepository::requestReplaceItem(const pf::Ref<RVRepositoryItem>&, const std::string&,
                                                    const std::string&, const Delegate& d, const Info& info)
{
    return unimplemented(d, info, kCannotUpload);
}

pf::Ref<RVRequest> RVRepository::requestDownloadItem(const pf::Ref<RVRepositoryItem>&, const std::string&,
                                                     const Delegate& d, const Info& info)
{
    return unimplemented(d, info, u"The abstract repository RVRepository doesn't know how to download an item.");
}

pf::Ref<RVRequest> RVRepository::requestItemAtURI(const std::string&, const Delegate& d, const Info& info)
{
    return unimplemented(d, info, kNoContents);
}

// The two operations every concrete repository implements: the abstract
// one fails them as unimplemented too, so that no request goes unanswered.
pf::Ref<RVRequest> RVRepository::requestItemNamed(const std::u16string&, const pf::Ref<RVRepositoryItem>&,
                                                  const Delegate& d, const Info& info)
{
    return unimplemented(d, info, kNoContents);
}

// Shares its reason with requestRootItem(), so a delegate cannot tell the two apart by the text.
pf::Ref<RVRequest> RVRepository::requestRootURI(const Delegate& d, const Info& info)
{
    return unimplemented(d, info, u"The abstract RVRepository doesn't know how to return a root reference");
}

pf::Ref<RVRequest> RVRepository::requestRootItem(const Delegate& d, const Info& info)
{
    return unimplemented(d, info, u"The abstract RVRepository doesn't know how to return a root reference");
}

// The one item operation that answers within the call: it has no delegate, so the error is the
// sole explanation. Callers that need no details may pass null for it.
pf::Ref<RVRepositoryItem> RVRepository::requestRootItemSyncReturningError(ZVError* error)
{
    if (error)
        *error = RVClientError(kRVUnimplementedErrorCode, u"Feature is not implemented",
                               RVLocalizedString(u"An abstract repository cannot return its root item."));
    return nullptr;
}

pf::Ref<RVRequest> RVRepository::requestSearchForKeywordsInName(const std::u16string&, const Delegate& d,
                                                                const Info& info)
{
    return unimplemented(d, info, u"The abstract RVRepository doesn't know how to search items");
}

pf::Ref<RVRequest> RVRepository::requestPreviewForItem(const pf::Ref<RVRepositoryItem>&, float, float,
                                                       const Delegate& d, const Info& info)
{
    return unimplemented(d, info, u"The abstract RVRepository doesn't know how to generate previews");
}

// Returns false, so a repository class counts as unusable until it overrides this with a check of
// its own. The error may be null here too.
bool RVRepository::validateReturningError(ZVError* error)
{
    if (error)
        *error = RVClientError(kRVUnimplementedErrorCode, u"Feature is not implemented",
                               RVLocalizedString(u"An abstract repository cannot validate itself."));
    return false;
}

// Unlike the texts above, this reason speaks of "this repository": a concrete repository may well
// leave moving and copying to the base class, and its users then see this wording.
pf::Ref<RVRequest> RVRepository::requestMoveItem(const pf::Ref<RVRepositoryItem>&, const pf::Ref<RVRepositoryItem>&,
                                                 const Delegate& d, const Info& info)
{
    return unimplemented(d, info, u"This repository cannot move items");
}

pf::Ref<RVRequest> RVRepository::requestCopyItem(const pf::Ref<RVRepositoryItem>&, const pf::Ref<RVRepositoryItem>&,
                                                 const Delegate& d, const Info& info)
{
    return unimplemented(d, info, u"This repository cannot copy items");
}
