// Fuzz target: a document warden's restore information as the settings
// hold it (a keyed archive whose root is the dictionary), read through its
// entry function, then the warden rebuilt from it (its paths asked for and
// its restore information produced again), the item it names looked up and
// its autosave file rescued in a scratch application root. Nothing may be
// read or written outside the root's folders: every name kept is one file
// name, a local item lies inside Documents, the warden's paths lie in its
// folders and a rescued file lands in Documents.
// Seeds: fuzz/make_restore_info_seeds.py.
#include "apps/shell/app/InterestingDirectories.h"
#include "apps/shell/custody/CacheManager.h"
#include "apps/shell/custody/DocumentWarden.h"
#include "apps/shell/custody/WardenRestoreInfo.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "foundation/base/tests/TempFolders.h"
#include "platform/store/PfKeyedUnarchiver.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static const std::string root = zvtest::makeTempDir("zv-restore-info");
    if (root.empty())
        std::abort();
    setenv("ZELVANE_HOME", root.c_str(), 1);
    ::mkdir((std::string(root) + "/Documents").c_str(), 0700);
    std::FILE* f = std::fopen((std::string(root) + "/Documents/Kept.xls").c_str(), "wb");
    if (f)
        std::fclose(f);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto info = WardenRestoreInfo::read(data, size);
    if (!info)
        return 0;
    for (const std::string* name : {&info->saveFileName, &info->cacheFileName})
        if (!name->empty() && !CacheManager::isSingleFileName(*name))
            std::abort();
    const std::string documents = InterestingDirectories::systemDocumentsPath();
    // Rebuilt as at a relaunch (the auto-save folder is empty here, so no
    // rescue happens on this path).
    const pf::Value dictionary = pf::KeyedUnarchiver::unarchiveValue(std::vector<uint8_t>(data, data + size));
    if (pf::Ref<DocumentWarden> warden = DocumentWarden::documentWardenWithRestoreStateInfo(dictionary))
    {
        const auto inside = [](const std::string& path, const std::string& folder) {
            return path.empty() || (path.rfind(folder + "/", 0) == 0 &&
                                    path.find("/..", folder.size()) == std::string::npos &&
                                    path.find('/', folder.size() + 1) == std::string::npos);
        };
        // A local item anywhere below Documents (or Documents itself); a
        // cached copy directly in the cache folder.
        const auto below = [](const std::string& path, const std::string& folder) {
            return path == folder ||
                   (path.rfind(folder + "/", 0) == 0 && (path + "/").find("/../", folder.size()) == std::string::npos);
        };
        const std::string local = warden->pathToLocalFile();
        if (!local.empty() && !below(local, documents) &&
            !inside(local, InterestingDirectories::cachedFilesFolderPath()))
            std::abort();
        const std::string autoSave = InterestingDirectories::autoSaveFolderPath();
        if (!inside(warden->pathToSaveFile(), autoSave) ||
            !inside(warden->pathToSaveFileWithUti("com.microsoft.excel.xls"), autoSave))
            std::abort();
        const std::string web = warden->pathForWebView();
        if (web != local && !inside(web, InterestingDirectories::temporaryFolderPath()))
            std::abort();
        if (WardenRestoreInfo::fromDictionary(warden->restoreStateInformation()).saveFileName != warden->saveFileName())
            std::abort();
        warden->release();
    }
    if (const auto item = info->repositoryItem())
        if (item->isLocalItem() && item->absolutePath() != documents &&
            item->absolutePath().rfind(documents + "/", 0) != 0)
            std::abort();
    if (!info->saveFileName.empty())
    {
        const std::string autosave = InterestingDirectories::autoSaveFolderPath() + "/" + info->saveFileName;
        if (std::FILE* f = std::fopen(autosave.c_str(), "wbx"))
        {
            std::fputs("autosave", f);
            std::fclose(f);
            const auto moved = info->recoverSaveFile();
            // A name near the file system's limit may find no free name.
            if ((!moved && info->saveFileName.size() < 200) || (moved && !CacheManager::isSingleFileName(*moved)))
                std::abort();
            if (moved && ::unlink((documents + "/" + *moved).c_str()) != 0)
                std::abort();
            ::unlink(autosave.c_str());
        }
    }
    // What is written back reads back the same.
    const WardenRestoreInfo again = WardenRestoreInfo::fromDictionary(info->toDictionary());
    if (again.saveFileName != info->saveFileName || again.cacheFileName != info->cacheFileName ||
        again.isNewDocumentWarden != info->isNewDocumentWarden)
        std::abort();
    return 0;
}
