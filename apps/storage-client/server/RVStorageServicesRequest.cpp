/*
 * Reads the catalogue of storage services from a JSON reply and hands it to the request's delegate
 * as a list sorted by position. The request passes the body to storageServicesFromNetworkData,
 * whose response object walks the "services" dictionary and builds one service per description
 * through createStorageServiceWithID. Small readers each take one member and fall back to a
 * default or an empty optional when it is missing or of the wrong kind. An error with a non-empty
 * domain marks failure all along this path.
 */
#include "apps/storage-client/server/RVStorageServicesRequest.h"

#include <algorithm>
#include <cmath>

#include "apps/storage-client/model/RVRepository.h"
#include "apps/storage-client/model/RVStorageService.h"
#include "apps/storage-client/server/RVServerTypes.h"
#include "platform/foundation/PlatformDate.h"
#include "platform/foundation/PlatformString.h"
#include "platform/foundation/Utf.h"

namespace {

using Kind = pf::Value::Kind;

bool isNumber(const pf::Value& v)
{
    return v.kind() == Kind::Integer || v.kind() == Kind::Real;
}

// A number's integer value kept inside 0 ... 2^32-1.
uint32_t clampedUnsigned(const pf::Value& v)
{
    // Reals are cut toward zero, so 2.9 gives 2, while 5000000000.0 gives kNoLimit. The range is
    // tested before the cast because converting an out-of-range double to uint32_t is undefined.
    if (v.kind() == Kind::Real)
    {
        const double d = v.toReal();
        // Written as a negated comparison so that NaN also ends up here and gives 0.
        if (!(d > 0))
            return 0;
        return d >= 4294967295.0 ? RVStorageService::kNoLimit : uint32_t(d);
    }
    const int64_t i = v.toInt();
    if (i <= 0)
        return 0;
    return i >= int64_t(RVStorageService::kNoLimit) ? RVStorageService::kNoLimit : uint32_t(i);
}

// The leading integer of a text (spaces, a sign, digits), as a position.
uint32_t positionFromText(const std::u16string& s)
{
    // Reading stops at the first character that is not a digit: " +12abc" gives 12, "-5" gives 0,
    // and a text without leading digits gives 0.
    size_t i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';
    uint64_t value = 0;
    // The value is capped after every digit, so the next multiplication by ten cannot overflow 64
    // bits however long the text is. "99999999999" ends as kNoLimit.
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i)
        value = std::min<uint64_t>(value * 10 + (s[i] - u'0'), RVStorageService::kNoLimit);
    return negative ? 0 : uint32_t(value);
}

// No value means the member was not an array; an empty list means it was an array without strings.
// Elements of other kinds are skipped.
std::optional<std::vector<std::string>> stringsOf(const pf::Value& v)
{
    if (v.kind() != Kind::Array)
        return std::nullopt;
    std::vector<std::string> out;
    for (const pf::Value& e : v.array())
        if (e.kind() == Kind::String)
            out.push_back(zvplatform::utf::Utf16ToUtf8(e.string()));
    return out;
}

// An image description with its "lastmodified" read as a date (a final "Z"
// read as GMT); a text that does not read drops the key.
std::optional<pf::Value::Dictionary> imageInfo(const pf::Value& v)
{
    if (v.kind() != Kind::Dictionary)
        return std::nullopt;
    // Works on a copy, since the date replaces the text in place and the parsed reply must stay as
    // it is.
    pf::Value::Dictionary d = v.dictionary();
    auto it = d.find(u"lastmodified");
    if (it == d.end())
        return d;
    std::u16string text = it->second.string();
    // Only the last character is exchanged: a text ending in "10:00:00Z" is parsed as
    // "10:00:00GMT".
    if (!text.empty() && text.back() == u'Z')
        text = text.substr(0, text.size() - 1) + u"GMT";
    std::optional<zvplatform::PlatformDate> date;
    if (it->second.kind() == Kind::String)
        date = zvplatform::PlatformDate::dateFromISO8601String(zvplatform::PlatformString(text));
    // The date is empty both for a text that does not parse and for a value that is no string, so
    // either way the key goes and the other members stay. A key that remains holds a date value,
    // not text.
    if (date)
        it->second = pf::Value::date(date->timeIntervalSince1970());
    else
        d.erase(it);
    return d;
}

// The actions of an "actions" or "guest.actions" member.
void readActions(const pf::Value& actions, std::optional<std::vector<std::string>>& explore,
                 pf::Ref<RVStorageServiceSharingOptions>& share)
{
    if (actions.kind() != Kind::Dictionary)
        return;
    // A missing "explore" resets the list to no value, whereas sharing options are assigned only
    // when "share" is a dictionary.
    explore = stringsOf(actions[u"explore"]);
    const pf::Value& s = actions[u"share"];
    if (s.kind() == Kind::Dictionary)
        share = pf::make<RVStorageServiceSharingOptions>(s);
}

// Finds where "://" starts in the "uri" member. The scheme and host readers both cut at this
// position, so they either both have a value or both have none.
std::optional<size_t> schemeSeparator(const pf::Value& info)
{
    const pf::Value& uri = info[u"uri"];
    if (uri.kind() != Kind::String)
        return std::nullopt;
    const size_t at = uri.string().find(u"://");
    if (at == std::u16string::npos)
        return std::nullopt;
    return at;
}

} // namespace

std::optional<pf::Value::Dictionary> RVStorageServicesServerResponse::iconInfoDictionaryFromJSON(const pf::Value& info)
{
    return imageInfo(info[u"icon"]);
}

std::optional<pf::Value::Dictionary> RVStorageServicesServerResponse::bannerInfoDictionaryFromJSON(
    const pf::Value& info)
{
    return imageInfo(info[u"banner"]);
}

std::optional<pf::Value::Dictionary> RVStorageServicesServerResponse::learnMoreInfoDictFromJSON(const pf::Value& info)
{
    const pf::Value& v = info[u"info"];
    if (v.kind() != Kind::Dictionary)
        return std::nullopt;
    return v.dictionary();
}

std::optional<std::map<std::string, pf::Value>> RVStorageServicesServerResponse::acceptableUTIsAndSizesFromJSON(
    const pf::Value& info)
{
    const pf::Value& v = info[u"restrictionsonupload"];
    if (v.kind() != Kind::Dictionary)
        return std::nullopt; // missing, "none" or another kind: no restriction
    std::map<std::string, pf::Value> out;
    for (const auto& [key, size] : v.dictionary())
    {
        const std::string mime = zvplatform::utf::Utf16ToUtf8(key);
        if (mime == "*")
        {
            // The wildcard is kept as its own key, because it stands for no single MIME type that
            // could be looked up.
            out[mime] = size;
            continue;
        }
        // One MIME type may spread to several identifiers, all with the same size, and one without
        // identifiers adds nothing. A dictionary of unknown types therefore gives an empty map,
        // which differs from the empty optional that means no restriction.
        for (const std::string& uti : RVServerTypes::allUTIsForMimeType(mime))
            out[uti] = size;
    }
    return out;
}

std::optional<std::string> RVStorageServicesServerResponse::serviceSchemeFromJSON(const pf::Value& info)
{
    const std::optional<size_t> at = schemeSeparator(info);
    if (!at)
        return std::nullopt;
    return zvplatform::utf::Utf16ToUtf8(info[u"uri"].string().substr(0, *at));
}

std::optional<std::string> RVStorageServicesServerResponse::serviceHostNameFromJSON(const pf::Value& info)
{
    const std::optional<size_t> at = schemeSeparator(info);
    if (!at)
        return std::nullopt;
    return zvplatform::utf::Utf16ToUtf8(info[u"uri"].string().substr(*at + 3));
}

uint32_t RVStorageServicesServerResponse::maxItemsOnUploadFromJSON(const pf::Value& info)
{
    const pf::Value& v = info[u"maxitemsonupload"];
    // A missing or non-numeric member means no limit, but a negative number is clamped to 0, the
    // strictest limit. The share message length follows the same rule.
    return isNumber(v) ? clampedUnsigned(v) : RVStorageService::kNoLimit;
}

uint32_t RVStorageServicesServerResponse::maxShareMessageLengthFromJSON(const pf::Value& info)
{
    const pf::Value& v = info[u"maxlengthsharemessage"];
    return isNumber(v) ? clampedUnsigned(v) : RVStorageService::kNoLimit;
}

pf::Ref<RVStorageService> RVStorageServicesServerResponse::createStorageServiceWithID(const std::u16string& serviceID,
                                                                                      const pf::Value& info)
{
    if (info.kind() != Kind::Dictionary)
        return nullptr;
    auto service = pf::make<RVStorageService>(zvplatform::utf::Utf16ToUtf8(serviceID));
    const pf::Value& name = info[u"name"];
    service->name = name.kind() == Kind::String ? name.string() : RVLocalizedString(u"Untitled");
    const pf::Value& index = info[u"index"];
    // The position may come as text or as a number: "7" and 7 both give 7. Any other kind gives 0.
    service->desiredPosition = index.kind() == Kind::String ? positionFromText(index.string())
                               : isNumber(index)            ? clampedUnsigned(index)
                                                            : 0;
    service->setRequiredCredentials(stringsOf(info[u"login"]));
    service->iconInfo = iconInfoDictionaryFromJSON(info);
    service->bannerInfo = bannerInfoDictionaryFromJSON(info);
    service->learnMoreInfo = learnMoreInfoDictFromJSON(info);
    service->acceptableUTIsAndSizes = acceptableUTIsAndSizesFromJSON(info);
    const std::optional<std::string> scheme = serviceSchemeFromJSON(info);
    const std::optional<std::string> host = serviceHostNameFromJSON(info);
    service->serviceScheme = scheme.value_or("");
    service->serviceHostName = host.value_or("");
    // A service without an address can be neither explored nor shared.
    if (scheme && host && !host->empty())
    {
        readActions(info[u"actions"], service->serviceActions, service->sharingOptions);
        readActions(info[u"guest.actions"], service->guestActions, service->guestSharingOptions);
    }
    service->maxItemsOnUpload = maxItemsOnUploadFromJSON(info);
    service->maxShareMessageLength = maxShareMessageLengthFromJSON(info);
    const pf::Value& meta = info[u"metadataonupload"];
    if (meta.kind() == Kind::Array)
        service->metaDataOnUpload = meta.array();
    const pf::Value& setup = info[u"message.setup"];
    service->messageSetup = setup.kind() == Kind::String ? setup.string() : u"";
    return service;
}

RVStorageServicesServerResponse::RVStorageServicesServerResponse(std::optional<pf::Value::Array> parsedJSON,
                                                                 ZVError* error)
    : RVServerJSONResponse(std::move(parsedJSON), error)
{
    // The base class has already reported a failed reply through the error. Returning here keeps
    // that error from being replaced by the one about a missing list.
    if (error && !error->domain.empty())
        return;
    const pf::Value& services = valueForKey(u"services");
    if (services.kind() != Kind::Dictionary)
    {
        if (error)
            *error = parserErrorWithReason(
                RVLocalizedString(u"The server did not return the list of supported storage services"));
        return;
    }
    bool bad = false;
    for (const auto& [id, info] : services.dictionary())
    {
        if (info.kind() != Kind::Dictionary)
            continue;
        pf::Ref<RVStorageService> service = createStorageServiceWithID(id, info);
        if (!service)
        {
            bad = true;
            continue;
        }
        if (service->isExploreAvailable() || service->isSharingAvailable())
            m_services.push_back(std::move(service));
    }
    if (bad && error)
        *error = parserErrorWithReason(RVLocalizedString(
            u"One of the entries in the storage services list returned from the server contains invalid information"));
    // A stable sort keeps services with equal positions in the order in which the dictionary
    // listed them, so the result does not vary between runs over the same order.
    std::stable_sort(m_services.begin(), m_services.end(),
                     [](const pf::Ref<RVStorageService>& a, const pf::Ref<RVStorageService>& b) {
                         return a->desiredPositionRelativeTo(*b) < 0;
                     });
}

std::optional<std::vector<pf::Ref<RVStorageService>>> RVStorageServicesServerResponse::storageServicesFromNetworkData(
    const std::vector<uint8_t>& data, const std::string& encoding, ZVError* error)
{
    // A local error is always passed to the constructor, which reports problems only through that
    // pointer. This way a failure is noticed even when the caller passes null.
    ZVError e;
    RVStorageServicesServerResponse response(parsedJSONArrayFromNetworkData(data, encoding), &e);
    if (!e.domain.empty())
    {
        if (error)
            *error = e;
        return std::nullopt;
    }
    // The list is copied out of the local response; its references keep the services alive after
    // that object is gone. An empty "services" dictionary gives an empty list, which counts as
    // success.
    return response.storageServices();
}

void RVStorageServicesRequest::handleSuccessfulConnection(pf::UrlConnection*)
{
    ZVError error;
    std::optional<std::vector<pf::Ref<RVStorageService>>> services =
        RVStorageServicesServerResponse::storageServicesFromNetworkData(networkData(), currentTextEncoding(), &error);
    // The body is released only after parsing; from here on the services hold what is needed.
    releaseNetworkData();
    if (!services)
    {
        // Clears the response before the failure is announced, so the delegate cannot find a list
        // there.
        setResponse(nullptr);
        notifyDelegateThatRequestFailedWithError(error);
        return;
    }
    setResponse(pf::make<RVStorageServicesResult>(std::move(*services)));
    notifyDelegateThatRequestSucceeded();
}
