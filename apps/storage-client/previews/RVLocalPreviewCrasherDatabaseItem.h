#pragma once
#include <cstdint>
#include <optional>
#include <string>

class RVRepositoryItemVersionInfo;

// One recorded crasher: the file (repository ID and item URI), the version
// that crashed the application and when the record was made or last
// matched a query (seconds since 1970). A row of "CrasherDatabaseItem".
class RVLocalPreviewCrasherDatabaseItem
{
public:

    int64_t rowID = 0;
    std::string repositoryID;
    std::string itemURI;
    std::optional<double> fileCreationDate;
    std::optional<double> fileModificationDate;
    std::optional<uint64_t> fileSize;
    std::optional<std::string> fileUTI;
    double lastQueryDate = 0;

    // The four version members as a version value, and back.
    RVRepositoryItemVersionInfo versionInfo() const;
    void setVersionInfo(const RVRepositoryItemVersionInfo& version);
    // Whether the stored version is the given one: all four members equal
    // (an absent member equals only an absent one).
    bool hasVersion(const RVRepositoryItemVersionInfo& version) const;
};

extern const char* const RVLocalPreviewCrasherDatabaseItemEntityName; // "CrasherDatabaseItem"
