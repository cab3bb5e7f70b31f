/*
 * Builds the application's folder paths from the platform's root, making some of the folders on
 * the way. A root that cannot be had travels through the helpers as an empty string, so callers
 * test for an empty path instead of catching CsException.
 */
#include "apps/shell/app/InterestingDirectories.h"

#include "foundation/base/CsException.h"
#include "platform/store/PfPaths.h"

#include <filesystem>
#include <system_error>

namespace {

std::string applicationRoot()
{
    try
    {
        return pf::Paths::root();
    }
    catch (const CsException&)
    {
        return std::string();
    }
}

std::string madeFolder(const std::string& path)
{
    if (path.empty())
        return path;
    try
    {
        pf::Paths::makeFolder(path);
    }
    catch (const CsException&)
    {
        // The path is still answered; whoever uses it meets the failure.
    }
    return path;
}

// With the root "/r", "AutoSave" gives "/r/Library/Application Support/Zelvane/AutoSave". An empty
// base is returned as it is, since appending to it would name a folder at the top of the file
// system.
std::string appSupportChild(const char* name)
{
    const std::string base = InterestingDirectories::zelvaneAppSupportPath();
    return base.empty() ? base : madeFolder(base + "/" + name);
}

} // namespace

std::string InterestingDirectories::systemDocumentsPath()
{
    const std::string root = applicationRoot();
    // Just names the folder; FirstRunSupervisor makes it when it is missing.
    return root.empty() ? root : root + "/Documents";
}

std::string InterestingDirectories::systemCachedFilesPath()
{
    const std::string root = applicationRoot();
    return root.empty() ? root : madeFolder(root + "/Library/Caches/Zelvane");
}

std::string InterestingDirectories::zelvaneAppSupportPath()
{
    const std::string root = applicationRoot();
    return root.empty() ? root : root + "/Library/Application Support/Zelvane";
}

std::string InterestingDirectories::temporaryFolderPath()
{
    return appSupportChild("TemporaryFiles");
}

std::string InterestingDirectories::attachmentsFolderPath()
{
    return appSupportChild("Attachments");
}

std::string InterestingDirectories::autoSaveFolderPath()
{
    return appSupportChild("AutoSave");
}

std::string InterestingDirectories::cachedFilesFolderPath()
{
    return appSupportChild("CachedFiles");
}

void InterestingDirectories::cleanTemporaryFolder()
{
    const std::string folder = temporaryFolderPath();
    if (folder.empty())
        return;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    // An iterator already at its end means an empty folder, which is left in place.
    if (ec || it == std::filesystem::directory_iterator())
        return;
    // remove_all never follows a link: a link inside goes as a link.
    std::filesystem::remove_all(folder, ec);
}
