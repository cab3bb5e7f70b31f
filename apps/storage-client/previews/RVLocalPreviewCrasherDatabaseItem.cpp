/*
 * Converts a crash record's four version members to and from a version value and compares the two;
 * the record's row ID, file identity and query date play no part.
 */
#include "apps/storage-client/previews/RVLocalPreviewCrasherDatabaseItem.h"

#include "apps/storage-client/model/RVRepository.h"

const char* const RVLocalPreviewCrasherDatabaseItemEntityName = "CrasherDatabaseItem";

RVRepositoryItemVersionInfo RVLocalPreviewCrasherDatabaseItem::versionInfo() const
{
    return RVRepositoryItemVersionInfo(fileCreationDate, fileModificationDate, fileSize, fileUTI);
}

void RVLocalPreviewCrasherDatabaseItem::setVersionInfo(const RVRepositoryItemVersionInfo& version)
{
    fileCreationDate = version.creationDate();
    fileModificationDate = version.modificationDate();
    fileSize = version.fileSize();
    fileUTI = version.fileUTI();
}

bool RVLocalPreviewCrasherDatabaseItem::hasVersion(const RVRepositoryItemVersionInfo& version) const
{
    // Dates are compared exactly, with no tolerance: a modification date differing by a fraction
    // of a second makes another version.
    return fileCreationDate == version.creationDate() && fileModificationDate == version.modificationDate() &&
           fileSize == version.fileSize() && fileUTI == version.fileUTI();
}
