/*
 * Reads a service's sharing options from JSON, answers what an account or a guest may do, and
 * announces changes of icon and banner. Parsing is tolerant: a member of the wrong kind reads as
 * its empty value and the rest is still read. Both images follow one protocol, in which observers
 * are called before and after the member changes, and observer tokens come from a shared counter.
 */
#include "apps/storage-client/model/RVStorageService.h"

#include <algorithm>

#include "apps/storage-client/server/RequestGenerationHelper.h"
#include "platform/foundation/Utf.h"

const char* const ServiceAction_DeleteItems = "delete";
const char* const ServiceAction_AddNewFolders = "addFolder";
const char* const ServiceAction_PreviewFiles = "preview";

RVStorageServiceSharingOptions::RVStorageServiceSharingOptions(const pf::Value& json)
{
    // Anything but a dictionary leaves the defaults, under which nothing is offered or required.
    if (json.kind() != pf::Value::Kind::Dictionary)
        return;
    sender = optionalEnumForKey(u"sender", json);
    const pf::Value& recipients = json[u"recipients"];
    if (recipients.kind() == pf::Value::Kind::Dictionary)
    {
        recipientsRequired = boolValueForKey(u"required", recipients);
        recipientsMessage = optionalEnumForKey(u"message", recipients);
        recipientsInvite = optionalEnumForKey(u"invite", recipients);
        recipientsCondition = recipientsConditionFromJSON(recipients);
    }
    canShareFolders = boolValueForKey(u"folder", json);
    password = sharingPasswordFromJSON(json);
    privacy = sharingPrivacyFromJSON(json);
}

bool RVStorageServiceSharingOptions::boolValueForKey(const std::u16string& key, const pf::Value& dictionary)
{
    const pf::Value& v = dictionary[key];
    // Numbers are accepted as well as booleans, but text is not: the string "true" reads as false.
    if (v.kind() == pf::Value::Kind::Integer || v.kind() == pf::Value::Kind::Real || v.kind() == pf::Value::Kind::Bool)
        return v.toBool();
    return false;
}

RVSharingOptionLevel RVStorageServiceSharingOptions::optionalEnumForKey(const std::u16string& key,
                                                                        const pf::Value& dictionary)
{
    const pf::Value& v = dictionary[key];
    // The comparison below is exact: "required" gives RVSharingOptionRequired, while "Required" or
    // the number 2 gives RVSharingOptionNone.
    if (v.kind() != pf::Value::Kind::String)
        return RVSharingOptionNone;
    if (v.string() == u"optional")
        return RVSharingOptionOptional;
    if (v.string() == u"required")
        return RVSharingOptionRequired;
    return RVSharingOptionNone;
}

std::optional<pf::Value::Array> RVStorageServiceSharingOptions::sharingPrivacyFromJSON(const pf::Value& json)
{
    const pf::Value& v = json[u"privacy"];
    // An empty array is kept as a present but empty list, distinct from no list at all.
    if (v.kind() != pf::Value::Kind::Array)
        return std::nullopt;
    return v.array();
}

RVSharingPasswordMode RVStorageServiceSharingOptions::sharingPasswordFromJSON(const pf::Value& json)
{
    const pf::Value& v = json[u"password"];
    return v.kind() == pf::Value::Kind::String && v.string() == u"auto" ? RVSharingPasswordAuto
                                                                         : RVSharingPasswordNone;
}

std::optional<pf::Value::Dictionary> RVStorageServiceSharingOptions::recipientsConditionFromJSON(
    const pf::Value& recipients)
{
    const pf::Value& v = recipients[u"condition"];
    if (v.kind() != pf::Value::Kind::Dictionary)
        return std::nullopt;
    return v.dictionary();
}

void RVStorageService::setRequiredCredentials(std::optional<std::vector<std::string>> names)
{
    // "UserName" is stored as "username". The explicit A to Z range keeps the result independent
    // of the locale and leaves the bytes of non-ASCII letters alone. An absent list stays absent
    // rather than becoming empty.
    if (names)
        for (std::string& n : *names)
            std::transform(n.begin(), n.end(), n.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    m_requiredCredentials = std::move(names);
}

static bool holds(const std::optional<std::vector<std::string>>& list, const std::string& action)
{
    // An absent list permits nothing, just like an empty one. Names are matched exactly, including
    // case.
    return list && std::find(list->begin(), list->end(), action) != list->end();
}

bool RVStorageService::canPerformAction(const std::string& action) const
{
    return holds(serviceActions, action);
}

bool RVStorageService::canPerformActionAsGuest(const std::string& action) const
{
    return holds(guestActions, action);
}

int RVStorageService::desiredPositionRelativeTo(const RVStorageService& other) const
{
    // Compared rather than subtracted because positions are unsigned: for 2 against 5 the answer
    // is -1, whereas 2 - 5 would wrap to a huge number.
    if (desiredPosition > other.desiredPosition)
        return 1;
    return desiredPosition < other.desiredPosition ? -1 : 0;
}

std::u16string RVStorageService::description() const
{
    return u"RVStorageService : { name: " + name + u" }";
}

RVStorageServiceAddress RVStorageService::address() const
{
    RVStorageServiceAddress a;
    a.serviceScheme = serviceScheme;
    a.serviceHostName = serviceHostName;
    // Without a list, the address keeps its default requiredCredentials.
    if (m_requiredCredentials)
        a.requiredCredentials = *m_requiredCredentials;
    return a;
}

void RVStorageService::setIcon(const std::shared_ptr<const pf::Image>& icon)
{
    // Compares pointers, not pictures: another image object with the same content is still
    // announced as a change.
    if (icon == m_icon)
        return;
    // A copy: an observer may come or go while it hears.
    const std::map<int, IconObserver> observers = m_iconObservers;
    // During this round icon() still returns the old image; in the second round it returns the new
    // one. Both rounds use the same copy, so an observer removed in between still hears (false),
    // and one added in between hears nothing of this change.
    for (const auto& o : observers)
        o.second(true);
    m_icon = icon;
    for (const auto& o : observers)
        o.second(false);
}

void RVStorageService::setBannerImage(const pf::Ref<pf::Image>& banner)
{
    if (banner == m_bannerImage)
        return;
    // Copied for the same reason as the icon's observers: removing an entry during the loop would
    // invalidate the iterator in use.
    const std::map<int, IconObserver> observers = m_bannerObservers;
    for (const auto& o : observers)
        o.second(true);
    m_bannerImage = banner;
    for (const auto& o : observers)
        o.second(false);
}

int RVStorageService::addBannerObserver(IconObserver observer)
{
    // One counter for both kinds: a token names one observer.
    m_bannerObservers[++m_lastIconObserver] = std::move(observer);
    return m_lastIconObserver;
}

void RVStorageService::removeBannerObserver(int token)
{
    // An unknown token is ignored. Because the counter is shared, an icon token passed here
    // matches no banner observer.
    m_bannerObservers.erase(token);
}

int RVStorageService::addIconObserver(IconObserver observer)
{
    // Incremented before use, so the first token is 1 and 0 stays free. If an icon observer gets
    // 1, a banner observer added next gets 2.
    m_iconObservers[++m_lastIconObserver] = std::move(observer);
    return m_lastIconObserver;
}

void RVStorageService::removeIconObserver(int token)
{
    // When called from within an announcement, this takes effect only from the next change on.
    m_iconObservers.erase(token);
}
