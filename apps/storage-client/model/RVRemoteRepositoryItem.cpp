/*
 * Reads the JSON dictionary the server sends for a file or folder and fills a repository item from
 * it. The accessors check the kind of each value and give nothing for one that does not fit, so a
 * malformed field leaves a gap instead of failing the item. The constructor runs them all once and
 * derives the type from the MIME type or, failing that, from the name's extension.
 */
#include "apps/storage-client/model/RVRemoteRepositoryItem.h"

#include <cmath>

#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/shell/types/ZVUniversalTypes.h"
#include "apps/storage-client/server/RVServerTypes.h"
#include "platform/foundation/PlatformDate.h"
#include "platform/foundation/PlatformString.h"
#include "platform/foundation/Utf.h"

namespace RVServerJSONRepositoryItem {

const char16_t* const kRVServerRespositoryItemURIKey = u"uri";
const char16_t* const kRVServerRespositoryItemMimeTypeKey = u"type";

namespace {
// Only a string is accepted; a number, for instance, is not converted. The result is UTF-8.
std::optional<std::string> text(const pf::Value& item, const char16_t* key)
{
    const pf::Value& v = item[key];
    if (v.kind() != pf::Value::Kind::String)
        return std::nullopt;
    return zvplatform::utf::Utf16ToUtf8(v.string());
}

// Gives seconds since 1970, or nothing when the value is not a string or does not parse as an ISO
// 8601 date.
std::optional<double> date(const pf::Value& item, const char16_t* key)
{
    const pf::Value& v = item[key];
    if (v.kind() != pf::Value::Kind::String)
        return std::nullopt;
    const auto d = zvplatform::PlatformDate::dateFromISO8601String(zvplatform::PlatformString(v.string()));
    if (!d)
        return std::nullopt;
    return d->timeIntervalSince1970();
}
} // namespace

std::optional<std::string> repositoryItemURI(const pf::Value& item)
{
    return text(item, kRVServerRespositoryItemURIKey);
}

std::optional<std::string> repositoryItemParentURI(const pf::Value& item)
{
    return text(item, u"parent");
}

// Returns the raw value, not a text, because the constructor treats an explicit null differently
// from a missing name. It is a reference, to be used while the item lives.
const pf::Value& repositoryItemName(const pf::Value& item)
{
    return item[u"name"];
}

std::optional<std::string> repositoryItemMimeType(const pf::Value& item)
{
    return text(item, kRVServerRespositoryItemMimeTypeKey);
}

std::optional<int64_t> repositoryItemSize(const pf::Value& item)
{
    const pf::Value& v = item[u"size"];
    if (v.kind() == pf::Value::Kind::Integer)
        return v.toInt() < 0 ? std::nullopt : std::optional<int64_t>(v.toInt());
    if (v.kind() == pf::Value::Kind::Real)
    {
        // Sizes beyond 64 bits (2^70 arrives as a real) have no value.
        const double d = v.toReal();
        // The first test also catches NaN. The bound is 2^63, the first value int64_t cannot hold,
        // and converting it would be undefined. So 1024.0 gives 1024, while 10.5 and -1.0 give
        // nothing.
        if (!(d >= 0) || d >= 9223372036854775808.0 || d != std::floor(d))
            return std::nullopt;
        return int64_t(d);
    }
    return std::nullopt;
}

std::optional<double> repositoryItemCreateDate(const pf::Value& item)
{
    return date(item, u"created");
}

std::optional<double> repositoryItemModifiedDate(const pf::Value& item)
{
    return date(item, u"lastmodified");
}

// Works on a copy, so the given item is unchanged; a parent already present is replaced.
pf::Value dictionaryByAddingParentURI(const pf::Value& item, const std::string& parentURI)
{
    pf::Value::Dictionary d = item.dictionary();
    d[u"parent"] = pf::Value(RVUtf16(parentURI));
    return pf::Value(std::move(d));
}

} // namespace RVServerJSONRepositoryItem

namespace {
ZVUniversalTypes& typeTable()
{
    ZVUniversalTypes& types = ZVUniversalTypes::sharedTypes();
    // The shared table is filled on first use, recognised by its custom types being empty.
    if (types.customTypes().empty())
        types.setupUniversalTypes();
    return types;
}
} // namespace

RVRemoteRepositoryItem::RVRemoteRepositoryItem(RVRepository* repository, const pf::Value& attributes)
    : RVRepositoryItem(repository, RVServerJSONRepositoryItem::repositoryItemURI(attributes).value_or(std::string()))
{
    using namespace RVServerJSONRepositoryItem;
    m_parentURI = repositoryItemParentURI(attributes);
    const pf::Value& name = repositoryItemName(attributes);
    // A name that is present but null is shown as the word "null"; a missing name, or one of
    // another kind, leaves m_name untouched.
    if (name.kind() == pf::Value::Kind::String)
        m_name = name.string();
    else if (name.kind() == pf::Value::Kind::Null && attributes.dictionary().count(u"name"))
        m_name = u"null";
    m_created = repositoryItemCreateDate(attributes);
    m_modified = repositoryItemModifiedDate(attributes);
    m_size = repositoryItemSize(attributes);
    if (const auto mime = repositoryItemMimeType(attributes))
        m_uti = RVServerTypes::utiForMimeType(*mime);
    if (m_uti.empty())
    {
        const std::string name8 = zvplatform::utf::Utf16ToUtf8(m_name);
        const size_t dot = name8.rfind('.');
        // The text after the last dot decides: "archive.tar.gz" is looked up as "gz". A name
        // without a dot or ending in one, like "notes.", leaves the type empty.
        if (dot != std::string::npos && dot + 1 < name8.size())
            m_uti = typeTable().preferredTypeForTag(name8.substr(dot + 1), kUTTagClassFilenameExtension);
    }
}

// An item without a parent is taken for the root and shows its repository's name, read anew at
// each call so that a renamed account shows at once. That result refers to m_shownName, which the
// next call overwrites.
const std::u16string& RVRemoteRepositoryItem::displayName() const
{
    if (m_parentURI && !m_parentURI->empty())
        return m_name;
    m_shownName = repository() ? repository()->displayName() : std::u16string();
    return m_shownName;
}
