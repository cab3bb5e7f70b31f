#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "apps/storage-client/model/RVRepository.h"

// The members of the web service's description of a file or folder.
namespace RVServerJSONRepositoryItem {
extern const char16_t* const kRVServerRespositoryItemURIKey;      // "uri"
extern const char16_t* const kRVServerRespositoryItemMimeTypeKey; // "type"
std::optional<std::string> repositoryItemURI(const pf::Value& item);
std::optional<std::string> repositoryItemParentURI(const pf::Value& item);
const pf::Value& repositoryItemName(const pf::Value& item);
std::optional<std::string> repositoryItemMimeType(const pf::Value& item);
// A 64-bit count of bytes; none when absent, negative or not a whole number.
std::optional<int64_t> repositoryItemSize(const pf::Value& item);
// ISO-8601 time stamps; none when absent or not readable.
std::optional<double> repositoryItemCreateDate(const pf::Value& item);
std::optional<double> repositoryItemModifiedDate(const pf::Value& item);
// A copy of the description with "parent" set.
pf::Value dictionaryByAddingParentURI(const pf::Value& item, const std::string& parentURI);
} // namespace RVServerJSONRepositoryItem

// A file or folder of a storage-service account, made from the service's
// description. The root of the account (no or an empty parent) shows the
// repository's name. Item names from the service are never paths: callers
// take baseFilename() as one plain component.
class RVRemoteRepositoryItem : public RVRepositoryItem
{
public:
    RVRemoteRepositoryItem(RVRepository* repository, const pf::Value& attributes);

    const std::u16string& displayName() const override;
    std::string parentItemURI() const override { return m_parentURI.value_or(std::string()); }
    bool hasParentItemURI() const { return m_parentURI.has_value(); }
    const std::string& fileUTI() const override { return m_uti; }
    uint64_t fileSize() const override { return m_size ? uint64_t(*m_size) : 0; }
    bool hasFileSize() const override { return m_size.has_value(); }
    double fileCreationDate() const override { return m_created.value_or(0); }
    double fileModificationDate() const override { return m_modified.value_or(0); }
    bool hasCreationDate() const { return m_created.has_value(); }
    bool hasModificationDate() const { return m_modified.has_value(); }
    bool isLocalItem() const override { return false; }
    const std::u16string& storedDisplayName() const { return m_name; }

private:
    std::optional<std::string> m_parentURI;
    std::u16string m_name;
    mutable std::u16string m_shownName;
    std::optional<double> m_created;
    std::optional<double> m_modified;
    std::optional<int64_t> m_size;
    std::string m_uti;
};
