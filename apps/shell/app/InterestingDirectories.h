#pragma once
#include <string>

// The application's folders (UTF-8 paths) under the platform's application
// root: the documents folder, the caches and the application-support
// folders. Each folder marked "made" below is made by every call, with its
// missing parents; a failure is ignored and the path still answered. Empty
// when the application root cannot be found or made.
class InterestingDirectories
{
public:
    static std::string systemDocumentsPath();   // Documents (not made)
    static std::string systemCachedFilesPath(); // Library/Caches/Zelvane (made)
    static std::string zelvaneAppSupportPath(); // Library/Application Support/Zelvane (not made)
    static std::string temporaryFolderPath();   // .../Zelvane/TemporaryFiles (made)
    static std::string attachmentsFolderPath(); // .../Zelvane/Attachments (made)
    static std::string autoSaveFolderPath();    // .../Zelvane/AutoSave (made)
    static std::string cachedFilesFolderPath(); // .../Zelvane/CachedFiles (made)
    // Removes the temporary folder with everything in it when it holds at
    // least one entry (the next temporaryFolderPath makes it again, empty).
    // Links inside are removed as links: nothing they point to is touched.
    static void cleanTemporaryFolder();
    InterestingDirectories() = delete;
};
