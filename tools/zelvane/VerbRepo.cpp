// zelvane repo --root DIR COMMAND ARGS: runs one request of the local
// repository over DIR through the request delegate protocol on the run
// loop and prints one line per report: "began", "progress 0.50",
// "completed" with what it answered (an item, the items of a folder, a
// URL), "failed DOMAIN CODE "reason"" or "cancelled". Commands: ls URI,
// info URI, mkdir PARENT NAME, rename URI NAME, rm URI, add FILE FOLDER
// NAME, replace URI FILE, named FOLDER NAME, mv URI FOLDER, search TEXT (one
// "batch N items" line per folder with results, then the items). A failed
// request exits with status 2, as a bad command or URI does.
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/shell/types/ZVUniversalTypes.h"
#include "apps/storage-client/model/RVLocalRepository.h"
#include "apps/storage-client/model/RVLocalSearchRequest.h"
#include "apps/storage-client/model/RVSyncRepositoryItemAccess.h"
#include "platform/foundation/Utf.h"
#include "platform/runtime/PfRunLoop.h"

#include "tools/zelvane/RepoReport.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <functional>
#include <map>

namespace {

const char* const kRepoUsage = "usage: zelvane repo --root DIR (ls URI | info URI | mkdir PARENT NAME | rename URI NAME "
                               "| rm URI | add FILE FOLDER NAME | replace URI FILE | named FOLDER NAME | mv URI FOLDER | search "
                               "TEXT)";

int runRepo(const std::vector<std::string>& args)
{
    if (args.size() < 4 || args[0] != "--root" || args[1].empty())
        return zelvane::fail(kRepoUsage);
    RVLocalRepository repository("LocalDocumentsRepositoryApplicationID", args[1]);
    ZVError error;
    if (!repository.validateReturningError(&error))
        return zelvane::fail("repo: " + args[1] + ": " + repoFailureLine(error));
    const std::string& command = args[2];
    const std::vector<std::string> rest(args.begin() + 3, args.end());
    static const std::map<std::string, size_t> arity = {{"ls", 1},     {"info", 1},    {"mkdir", 2},
                                                        {"rename", 2}, {"rm", 1},      {"add", 3},
                                                        {"replace", 2}, {"named", 2},  {"mv", 2},
                                                        {"search", 1}};
    auto known = arity.find(command);
    if (known == arity.end())
        return zelvane::fail("repo: unknown command " + command + "\n" + kRepoUsage);
    if (rest.size() != known->second)
        return zelvane::fail(kRepoUsage);

    // The item a URI argument names; none after printing why.
    auto itemAt = [&](const std::string& uri) -> pf::Ref<RVRepositoryItem> {
        ZVError why;
        pf::Ref<RVRepositoryItem> item = repository.itemAtRelativePath(uri, &why);
        if (!item)
            zelvane::fail("repo: " + uri + ": " + repoFailureLine(why));
        return item;
    };
    // A name argument as text; empty after printing why.
    auto nameOf = [&](const std::string& name, std::u16string& out) {
        out.clear();
        if (!zvplatform::utf::Utf8ToUtf16(name.data(), name.size(), out))
        {
            zelvane::fail("repo: " + name + ": not UTF-8 text");
            return false;
        }
        return true;
    };

    if (command == "mv")
    {
        pf::Ref<RVRepositoryItem> item = itemAt(rest[0]);
        if (!item)
            return zelvane::kExitFailure;
        if (!repository.moveRepositoryItem(*item, rest[1], &error))
        {
            std::printf("failed %s\n", repoFailureLine(error).c_str());
            return zelvane::endVerb(zelvane::kExitFailure);
        }
        const std::string name = item->itemURI().substr(item->itemURI().rfind('/') + 1);
        pf::Ref<RVRepositoryItem> moved =
            repository.itemAtRelativePath(rest[1] == "/" ? "/" + name : rest[1] + "/" + name, nullptr);
        std::printf("completed item %s\n", moved ? repoItemLine(*moved).c_str() : "");
        return zelvane::endVerb(0);
    }

    auto printer = pf::make<RepoPrinter>();
    if (command == "search")
    {
        std::u16string text;
        if (!nameOf(rest[0], text))
            return zelvane::kExitFailure;
        auto search = std::static_pointer_cast<RVLocalSearchRequest>(
            repository.requestSearchForKeywordsInName(text, printer, nullptr));
        while (!printer->ended)
            pf::RunLoop::main().runOnce(0.05);
        search->join();
        std::fflush(stdout);
        return zelvane::endVerb(printer->failed ? zelvane::kExitFailure : 0);
    }
    RVSyncRepositoryItemAccess access(repository);
    std::u16string name;
    if (command == "ls" || command == "info")
    {
        if (command == "info")
            access.requestItemAtURI(rest[0], printer);
        else
        {
            pf::Ref<RVRepositoryItem> folder = itemAt(rest[0]);
            if (!folder)
                return zelvane::kExitFailure;
            access.requestContentsOfDirectory(folder, printer);
        }
    }
    else if (command == "mkdir" || command == "named" || command == "rename")
    {
        pf::Ref<RVRepositoryItem> item = itemAt(rest[0]);
        if (!item || !nameOf(rest[1], name))
            return zelvane::kExitFailure;
        if (command == "mkdir")
            access.requestCreateDirectoryNamed(name, item, printer);
        else if (command == "named")
            access.requestItemNamed(name, item, printer);
        else
            access.requestRenameItem(item, name, printer);
    }
    else if (command == "rm")
    {
        pf::Ref<RVRepositoryItem> item = itemAt(rest[0]);
        if (!item)
            return zelvane::kExitFailure;
        access.requestDeleteItem(item, printer);
    }
    else
    {
        // add FILE FOLDER NAME, replace URI FILE: the type from the name's
        // extension.
        const bool add = command == "add";
        const std::string& file = add ? rest[0] : rest[1];
        pf::Ref<RVRepositoryItem> item = itemAt(add ? rest[1] : rest[0]);
        if (!item || (add && !nameOf(rest[2], name)))
            return zelvane::kExitFailure;
        const std::string named = add ? rest[2] : item->itemURI().substr(item->itemURI().rfind('/') + 1);
        const size_t dot = named.rfind('.');
        ZVUniversalTypes& types = ZVUniversalTypes::sharedTypes();
        if (types.customTypes().empty())
            types.setupUniversalTypes();
        const std::string type =
            dot == std::string::npos ? std::string() : types.preferredTypeForTag(named.substr(dot + 1), kUTTagClassFilenameExtension);
        if (add)
            access.requestAddFileAtPath(file, item, name, type, printer);
        else
            access.requestReplaceItem(item, file, type, printer);
    }
    if (!access.runUntilComplete() && !printer->ended)
        return zelvane::fail("repo: the request did not report");
    std::fflush(stdout);
    return zelvane::endVerb(printer->failed ? zelvane::kExitFailure : 0);
}

zelvane::VerbRegistrar repoVerb({"repo", "--root DIR COMMAND ARGS",
                                 "runs a request of the local repository over a folder", runRepo});

} // namespace
