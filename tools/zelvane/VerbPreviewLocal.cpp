// zelvane preview-local --root DIR [--size WxH] [--out DIR] [--home H] URI...:
// the previews of local files as the file manager's generator makes them,
// one after the other on its worker thread, guarded by the crash record of
// the home H (its defaults and "PreviewCrasherDatabase.sqlite3" in its
// cached-files folder; a private home that goes with the run when absent).
// Each item prints "URI WxH" and is written to OUT/NAME.png, or prints
// "URI failed DOMAIN CODE" ("URI cancelled"). With ZELVANE_TEST_HANDLERS=1
// a file whose name starts with "crash" is handed to a handler of the type
// "org.zelvane.test.crash" that ends the process with status 139 in the
// middle of its generation: the tests' stand-in for a crash.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include "apps/kit/images/ImageOp.h"
#include "apps/shell/app/InterestingDirectories.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/neighbours/RVFolderRepository.h"
#include "apps/shell/preview/FilePreviewHandlerFactory.h"
#include "apps/storage-client/previews/RVLocalPreviewCrasherDatabase.h"
#include "apps/storage-client/previews/RVLocalPreviewGenerator.h"
#include "foundation/engine/FileHelpers.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"
#include "platform/store/PfUserDefaults.h"
#include "platform/ui/PfImage.h"
#include "tools/zelvane/Verb.h"

namespace {

// Makes previews for a list of items below one root, strictly one at a time. Arguments, item names
// and folders are checked before any preview starts, and the home is put into the environment
// before paths and defaults are taken from it. One generator, with one crash record, then serves
// all the items: each gets its own request and its own delegate, and the main run loop is pumped
// until that delegate has a report. An item that fails sets the exit status and the loop goes on,
// while a picture that cannot be written ends it.
const char* const kPreviewLocalUsage =
    "usage: zelvane preview-local --root DIR [--size WxH] [--out DIR] [--home H] URI...";
// Ties the test path together: runPreviewLocal puts this type on a request, and the factory
// answers it with the crashing handler.
const char* const kTestCrashType = "org.zelvane.test.crash";

int previewLocalFail(const std::string& message)
{
    return zelvane::fail("preview-local: " + message);
}

// Ends the process where a real crash in a document engine would.
class TestCrashHandler : public LocalFilePreviewHandler
{
public:
    // Nothing to cancel, as the generation below never returns.
    void cancelIfPossible() override {}
    pf::ImageRef generatePreviewForFileOfSizeError(const std::string&, float, float, ZVError*) override
    {
        // _exit skips the flushing of stdio buffers, so lines already printed would be lost
        // without this. It also skips destructors and exit handlers, which leaves things as
        // abruptly as a crash does.
        std::fflush(stdout);
        _exit(139);
    }
};

// The file manager's handlers, with the crash stand-in when asked for.
class PreviewLocalFactory : public LocalFilePreviewHandlerFactory
{
public:
    explicit PreviewLocalFactory(bool testHandlers) : m_testHandlers(testHandlers) {}
    // The test type is looked at first and only when enabled. Other types go to the wrapped
    // factory if it can handle them, else the result is null. The conditions must stay in step
    // with canHandleFileType.
    pf::Ref<LocalFilePreviewHandler> createHandlerForFileType(const std::string& type) const override
    {
        if (m_testHandlers && type == kTestCrashType)
            return pf::make<TestCrashHandler>();
        return m_stowbox.canHandleFileType(type) ? m_stowbox.createHandlerForFileType(type) : nullptr;
    }
    bool canHandleFileType(const std::string& type) const override
    {
        return (m_testHandlers && type == kTestCrashType) || m_stowbox.canHandleFileType(type);
    }

private:
    StowboxFilePreviewHandlerFactory m_stowbox;
    bool m_testHandlers;
};

class PreviewLocalWait : public RVRequestDelegate
{
public:
    // Polled by runPreviewLocal, which makes a new delegate for each item so that these start out
    // false again.
    bool done = false, ok = false, cancelled = false;
    ZVError error;
    pf::ImageRef image;
    bool responds(const char*) const override { return true; }
    void requestCompleted(RVRequest& r, const pf::Ref<pf::Object>&) override
    {
        done = ok = true;
        image = r.imageResponse();
    }
    void requestFailed(RVRequest&, const ZVError& e, const pf::Ref<pf::Object>&) override
    {
        done = true;
        error = e;
    }
    void requestCancelled(RVRequest&, const pf::Ref<pf::Object>&) override { done = cancelled = true; }
};

// Reads "640x480" as 640 and 480. The first number has to end exactly at the "x" (index 3 here)
// and the second at the end of the text, so "640 x480" and "640x480px" are refused. "640x" fails
// earlier, since 3 + 1 reaches the length 4. Width and height are set only on success, so the
// caller's defaults survive a failure.
bool parsePreviewSize(const std::string& text, int& width, int& height)
{
    const size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size())
        return false;
    char* end = nullptr;
    const long w = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + x)
        return false;
    const long h = std::strtol(text.c_str() + x + 1, &end, 10);
    if (*end || w < 1 || h < 1 || w > 4096 || h > 4096)
        return false;
    width = int(w), height = int(h);
    return true;
}

int runPreviewLocal(const std::vector<std::string>& args)
{
    std::string root, out = ".", home;
    int width = 512, height = 512;
    std::vector<std::string> uris;
    for (size_t i = 0; i < args.size(); ++i)
    {
        // --root and --home are taken once, and a second one falls through to the usage error. For
        // --out and --size the last one given wins.
        if (args[i] == "--root" && i + 1 < args.size() && root.empty())
            root = args[++i];
        else if (args[i] == "--out" && i + 1 < args.size())
            out = args[++i];
        else if (args[i] == "--home" && i + 1 < args.size() && home.empty())
            home = args[++i];
        else if (args[i] == "--size" && i + 1 < args.size())
        {
            // The increment happens inside the call, so args[i] in the message is already the bad
            // value and not the option.
            if (!parsePreviewSize(args[++i], width, height))
                return previewLocalFail("bad size " + args[i] + " (WxH, 1 to 4096 each)");
        }
        else if (!args[i].empty() && args[i][0] == '-')
            return zelvane::fail(kPreviewLocalUsage);
        else
            uris.push_back(args[i]);
    }
    if (root.empty() || uris.empty())
        return zelvane::fail(kPreviewLocalUsage);
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec))
        return previewLocalFail(root + ": not a folder");
    // This overload reports through ec instead of throwing and returns an empty path on error,
    // hence the test right after it.
    root = std::filesystem::canonical(root, ec).string();
    if (ec)
        return previewLocalFail(root + ": cannot open");
    // Pictures are named after the last path component alone, so "/a/x.ppt" and "/b/x.ppt" would
    // both become x.ppt.png. Such a pair is refused before any work is done.
    std::set<std::string> names;
    for (const std::string& uri : uris)
    {
        const std::string name = std::filesystem::path(uri).filename().string();
        // A URI ending in a slash has an empty file name and is refused here too, as no picture
        // could be named after it.
        if (uri.empty() || uri[0] != '/' || name.empty() || name == "." || name == "..")
            return previewLocalFail(uri + ": not an item URI (\"/\" and the path below the root)");
        if (!names.insert(name).second)
            return previewLocalFail(uri + ": a second item named " + name);
    }
    if (!zelvane::ensureFolder(out))
        return zelvane::kExitFailure;
    if (home.empty())
    {
        try
        {
            home = ORX::TemporaryFolder() + "/preview-local-home";
        }
        catch (...)
        {
            return previewLocalFail("cannot make a private home folder");
        }
    }
    if (!zelvane::ensureFolder(home))
        return zelvane::kExitFailure;
    home = std::filesystem::absolute(home, ec).string();
    // Has to precede the request for the cached-files folder and the use of the standard defaults,
    // so that both belong to this home. The 1 replaces a value inherited from the environment.
    setenv("ZELVANE_HOME", home.c_str(), 1);
    const std::string cached = InterestingDirectories::cachedFilesFolderPath();
    std::filesystem::create_directories(cached, ec);
    // The outcome is judged by whether the folder is there now, not by the error code of the
    // creation, which this call overwrites.
    if (cached.empty() || !std::filesystem::is_directory(cached, ec))
        return previewLocalFail(cached + ": cannot make the folder");
    if (!gStowboxResBundle)
        gStowboxResBundle = pf::Bundle::bundleWithPath(pf::Bundle::main().bundlePath() + "/StowboxRes.bundle");

    const char* testEnv = std::getenv("ZELVANE_TEST_HANDLERS");
    const bool testHandlers = testEnv && std::string(testEnv) == "1";
    int status = 0;
    {
        auto crashers = std::make_shared<RVLocalPreviewCrasherDatabase>(
            cached + "/" + RVLocalPreviewCrasherDatabase::kDatabaseFileName,
            RVLocalPreviewCrasherDatabase::kDefaultsKey, pf::UserDefaults::standard());
        // Made once for the whole run, so the items share one crash record.
        auto generator = pf::make<RVLocalPreviewGenerator>(std::make_shared<PreviewLocalFactory>(testHandlers),
                                                           crashers);
        RVFolderRepository repository("LocalDocumentsRepositoryApplicationID", root, generator);
        for (const std::string& uri : uris)
        {
            ZVError itemError;
            const pf::Ref<RVRepositoryItem> item = repository.itemAtRelativePath(uri, &itemError);
            // A folder is found without an error, so its line falls back to the fixed domain and
            // -1.
            if (!item || item->isDirectory())
            {
                std::printf("%s failed %s %lld\n", uri.c_str(),
                            itemError.domain.empty() ? "RVServerConnectErrorDomain" : itemError.domain.c_str(),
                            static_cast<long long>(itemError.domain.empty() ? -1 : itemError.code));
                status = 1;
                continue;
            }
            auto wait = pf::make<PreviewLocalWait>();
            auto request = pf::make<RVLocalPreviewRequest>(wait, nullptr, generator);
            // The request is filled completely before it is enqueued, because the worker may take
            // it up at once.
            request->setRepositoryID(item->repositoryID());
            request->setItemURI(item->itemURI());
            request->setVersionInfo(item->versionInfo());
            request->setFilePath(item->absolutePath());
            const std::string name = std::filesystem::path(uri).filename().string();
            // The override depends on the name alone: "crash1.ppt" gets the test type whatever the
            // file holds. A name shorter than five characters compares unequal and keeps its own
            // type.
            request->setFileUTI(testHandlers && name.compare(0, 5, "crash") == 0 ? std::string(kTestCrashType)
                                                                                 : item->fileUTI());
            request->setSize(float(width), float(height));
            generator->enqueueRequest(request);
            // Puts out the lines of earlier items before the wait, in case the process dies during
            // this generation.
            std::fflush(stdout);
            // Holds back the next item until this one has reported, so no two requests of this run
            // overlap.
            while (!wait->done)
                pf::RunLoop::main().runOnce(0.05);
            if (wait->ok && wait->image)
            {
                const std::string path = out + "/" + name + ".png";
                ORX::SaveFailure failure;
                if (!writeImagePng(wait->image, path, &failure))
                {
                    status = failure ? zelvane::failWrite(path, failure) : previewLocalFail(path + ": cannot write");
                    // Leaves the loop but not the function, so the generator is still shut down.
                    break;
                }
                std::printf("%s %dx%d\n", uri.c_str(), wait->image->bitmap()->width(),
                            wait->image->bitmap()->height());
            }
            else if (wait->cancelled)
            {
                std::printf("%s cancelled\n", uri.c_str());
                status = 1;
            }
            else
            {
                // Also reached when a request completes without an image; the error is then still
                // blank and the domain prints as "-".
                std::printf("%s failed %s %lld\n", uri.c_str(),
                            wait->error.domain.empty() ? "-" : wait->error.domain.c_str(),
                            static_cast<long long>(wait->error.code));
                status = 1;
            }
        }
        generator->shutdown();
    }
    // Runs after the block has closed, when the generator, repository and crash record held there
    // have been released by this function.
    return zelvane::endVerb(status);
}

zelvane::VerbRegistrar registerPreviewLocal({"preview-local", "--root DIR [--size WxH] [--out DIR] [--home H] URI...",
                                             "make local previews on the generator's worker, guarded by the crash record",
                                             runPreviewLocal});

} // namespace
