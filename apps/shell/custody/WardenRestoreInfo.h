#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "apps/kit/document/ZVOpenedFile.h"
#include "platform/runtime/PfObject.h"
#include "platform/runtime/PfValue.h"

class RVRepositoryItem;

// What a document warden leaves in the settings so that the shell can
// reopen its document after a relaunch: whether it was a new document, the
// repository and item (for a new document the folder), the new document's
// type, the autosave file's name, the cached copy's name and the stamp of
// the local file as the viewer read it (so that after a relaunch a file that
// another program put there meanwhile is still asked about before a save
// over it; information without it reads as before). The settings
// file can be changed by other programs, so reading it is the one entry
// for outside data: every value is type-checked (a wrong type counts as
// absent) and a file name that is not one path component counts as absent,
// so that no path is ever made from it.
struct WardenRestoreInfo
{
    static const char16_t* const kIsNewDocumentWardenKey; // "kDocWardenRestore_IsNewDocumentWarden"
    static const char16_t* const kRepositoryIDKey;        // "DocWardenRestoreKey_RepositoryID"
    static const char16_t* const kRepositoryItemURIKey;   // "DocWardenRestore_RepositoryItemURI"
    static const char16_t* const kNewDocumentUTIKey;      // "DocWardenRestore_NewDocumentUTI"
    static const char16_t* const kSaveFileNameKey;        // "DocWardenRestore_SaveFileName"
    static const char16_t* const kCacheFileNameKey;       // "DocWardenRestore_CacheFileName"
    static const char16_t* const kLocalFileStampKey;      // "DocWardenRestore_LocalFileStamp"

    bool isNewDocumentWarden = false;
    std::string repositoryID;
    std::string itemURI;
    std::string newDocumentUTI;
    std::string saveFileName;  // empty: none
    std::string cacheFileName; // empty: none
    std::optional<ZVFileStamp> localFileStamp;

    pf::Value toDictionary() const;
    static WardenRestoreInfo fromDictionary(const pf::Value& dictionary);
    // The bytes of a keyed archive (the user defaults' format) whose root is
    // the dictionary; none when they do not hold a dictionary.
    static std::optional<WardenRestoreInfo> read(const uint8_t* data, size_t size);

    // The item the information names, fetched from its repository (shared
    // repositories manager) on the spot; none when the repository is gone or
    // the fetch fails.
    pf::Ref<RVRepositoryItem> repositoryItem() const;
    // Moves the abandoned autosave file into the documents folder, under its
    // own name or "BASE(autosave N).EXT" from N = 1 while that is taken
    // (never over an existing file). The name it got, or none when there was
    // nothing to move or the move failed; the caller tells the user.
    std::optional<std::string> recoverSaveFile() const;
};
