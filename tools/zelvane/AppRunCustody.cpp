#include "tools/zelvane/AppRunCustody.h"

#include "apps/kit/operations/OperationsStack.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/custody/CacheManager.h"
#include "apps/shell/custody/DownloadCustodian.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "apps/shell/neighbours/StorageServices.h"
#include "platform/foundation/PlatformString.h"
#include "platform/foundation/Utf.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/UiScriptLine.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace zelvane {

namespace {

// Hears a custodian and says each report on a line.
class DownloadReporter : public DownloadCustodianDelegate, public pf::Object
{
public:
    DownloadReporter(std::string home, std::function<void(const std::string&)> say)
        : m_home(std::move(home)), m_say(std::move(say))
    {
    }
    void downloadCustodianWillBeginDownload(DownloadCustodian&) override { m_say("download: will begin"); }
    void downloadCustodianReceivedFilePercentage(DownloadCustodian&, float f) override
    {
        m_say("download: received " + scriptNumber(double(f)));
    }
    void downloadCustodianDownloadedRepositoryItem(DownloadCustodian&, const pf::Ref<RVRepositoryItem>& item,
                                                   const std::string& url) override
    {
        m_say("download: downloaded " + item->itemURI() + " to " + relative(url));
    }
    void downloadCustodianFailedToDownloadItem(DownloadCustodian&, const pf::Ref<RVRepositoryItem>& item,
                                               const ZVError& e) override
    {
        m_say("download: failed " + item->itemURI() + " " + e.domain + " " + std::to_string(e.code));
    }
    void downloadCustodianCancelledDownload(DownloadCustodian&) override { m_say("download: cancelled"); }

private:
    // The file URL's path inside the root, else the URL.
    std::string relative(const std::string& url) const
    {
        if (url.rfind("file://", 0) != 0)
            return url;
        const auto path = zvplatform::PlatformString::stringWithSTLString(url.substr(7))
                              .stringByReplacingPercentEscapesUsingUTF8Encoding();
        const std::string p = zvplatform::utf::Utf16ToUtf8(path.units());
        if (p.rfind(m_home + "/", 0) == 0)
            return p.substr(m_home.size() + 1);
        return url;
    }
    std::string m_home;
    std::function<void(const std::string&)> m_say;
};

std::string dateText(const std::optional<double>& d)
{
    return d ? scriptNumber(*d) : std::string("-");
}

} // namespace

struct AppRunCustody::Impl
{
    std::string home;
    std::function<void(const std::string&)> say;
    pf::Ref<DownloadReporter> reporter;
    pf::Ref<DownloadCustodian> download;

    void needRunning(ScriptLine& line, bool running, const std::string& what)
    {
        if (!running)
            line.error(what + " needs a running application (launch first)");
    }

    std::string inHome(ScriptLine& line, const std::string& relative)
    {
        std::stringstream parts(relative);
        std::string part;
        bool bad = relative.empty() || relative[0] == '/';
        while (!bad && std::getline(parts, part, '/'))
            bad = part == "..";
        if (bad)
            line.error("'" + relative + "': give a path inside the application root");
        return home + "/" + relative;
    }

    std::string word(ScriptLine& line, const char* what)
    {
        if (line.more() && !line.words[line.pos].empty() && line.words[line.pos][0] == '"')
            return shell_text::utf8(line.text());
        return line.next(what);
    }

    FolderRemoteRepository& remote(ScriptLine& line, const std::string& name)
    {
        auto* repo = dynamic_cast<FolderRemoteRepository*>(
            RepositoriesManager::sharedRepositoriesManager().repositoryForID(name));
        if (!repo)
            line.error("no storage service '" + name + "' (remote NAME DIR first)");
        return *repo;
    }

    void cacheCommand(ScriptLine& line)
    {
        CacheManager& cache = CacheManager::sharedCacheManager();
        const int what = line.choice("cache command", {"list", "size", "purge", "prune", "zip"});
        if (what == 0)
        {
            const auto items = cache.allCachedItems();
            say("cache: " + std::to_string(items.size()) + " entries");
            for (const auto& item : items)
                say("  " + item->cacheContext + " " + item->remoteItemID + " " + item->localFileName + " created " +
                    (item->createDate ? "yes" : "-") + " modified " + dateText(item->modifiedDate) + " size " +
                    (item->fileSize ? std::to_string(*item->fileSize) : std::string("-")) +
                    (item->localFileExists() ? " copy " + std::to_string(item->localFileSize()) : " no copy"));
        }
        else if (what == 1)
            say("cache: size " + std::to_string(cache.size()));
        else if (what == 2)
        {
            // The size after the purge: operands of + are evaluated in no set
            // order, so the purge runs first on its own.
            const bool purged = cache.purge();
            say(std::string("cache: purge ") + (purged ? "YES" : "NO") + ", size " + std::to_string(cache.size()));
        }
        else if (what == 3)
        {
            const std::string n = line.next("bytes");
            char* end = nullptr;
            const unsigned long long limit = std::strtoull(n.c_str(), &end, 10);
            if (n.empty() || n[0] == '-' || !end || *end)
                line.error("prune takes a number of bytes, not '" + n + "'");
            const bool pruned = cache.prune(limit);
            say(std::string("cache: prune ") + (pruned ? "YES" : "NO") + ", size " + std::to_string(cache.size()));
        }
        else
        {
            const std::string folder = inHome(line, word(line, "folder"));
            ZVError error;
            const auto zip = CacheManager::makePreviewableDocumentForBundleAtPath(folder, &error);
            if (!zip)
            {
                say("cache: zip failed" + (error.domain.empty() ? std::string() : " " + error.domain + " " +
                                                                                       std::to_string(error.code)));
                return;
            }
            // The zip lies in the process's temporary folder: a copy is kept
            // beside the bundle so that the script can read it.
            const std::string copy = folder + ".zip";
            std::error_code ec;
            std::filesystem::copy_file(*zip, copy, std::filesystem::copy_options::overwrite_existing, ec);
            std::filesystem::remove(*zip, ec);
            say("cache: zip " + std::filesystem::path(*zip).filename().string().substr(36) + " copied to " +
                copy.substr(home.size() + 1));
        }
    }

    void downloadCommand(ScriptLine& line)
    {
        const std::string first = line.next("repository");
        if (first == "cancel")
        {
            OperationsStack& stack = OperationsStack::defaultStack();
            if (!stack.isOperationInProgress())
                line.error("no operation in progress");
            stack.cancelCurrentOperation([s = say] { s("operation: cancel completed"); });
            pf::Driver::runUntilIdle();
            return;
        }
        if (first == "abort")
        {
            if (!download)
                line.error("no download");
            download->abortDownloading();
            say("download: aborted");
            pf::Driver::runUntilIdle();
            return;
        }
        RVRepository* repo = RepositoriesManager::sharedRepositoriesManager().repositoryForID(first);
        if (!repo)
            line.error("no repository '" + first + "'");
        const std::string uri = word(line, "item");
        auto* folderRepo = dynamic_cast<RVFolderRepository*>(repo);
        ZVError error;
        pf::Ref<RVRepositoryItem> item = folderRepo ? folderRepo->itemAtRelativePath(uri, &error) : nullptr;
        if (!item)
        {
            say("download: no item " + uri + " " + error.domain + " " + std::to_string(error.code));
            return;
        }
        if (download)
            download->setDelegate({});
        download = DownloadCustodian::downloadCustodianWithRepositoryItem(item);
        download->setDelegate(pf::Weak<DownloadCustodianDelegate>(std::shared_ptr<DownloadCustodianDelegate>(reporter)));
        download->beginDownloading();
        if (download->isDownloading())
            say("download: operation " + std::to_string(OperationsStack::defaultStack().depth()) + " " +
                shell_text::utf8(OperationsStack::defaultStack().lastObject()->operationTag));
        pf::Driver::runUntilIdle();
    }
};

AppRunCustody::AppRunCustody(std::string home, std::function<void(const std::string&)> say)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->home = std::move(home);
    m_impl->say = std::move(say);
    m_impl->reporter = pf::make<DownloadReporter>(m_impl->home, m_impl->say);
}

AppRunCustody::~AppRunCustody()
{
    processEnded();
}

void AppRunCustody::processEnded()
{
    if (m_impl->download)
        m_impl->download->setDelegate({});
    m_impl->download.reset();
    while (OperationsStack::defaultStack().isOperationInProgress())
        OperationsStack::defaultStack().finishOperation(nullptr);
    CacheManager::resetSharedCacheManager();
}

bool AppRunCustody::command(const std::string& cmd, ScriptLine& line, bool running)
{
    Impl& m = *m_impl;
    if (cmd == "remote")
    {
        m.needRunning(line, running, "remote");
        const std::string name = line.name("service name");
        const std::string dir = m.inHome(line, m.word(line, "folder"));
        if (RepositoriesManager::sharedRepositoriesManager().repositoryForID(name))
            line.error("a repository '" + name + "' exists");
        std::filesystem::create_directories(dir);
        RepositoriesManager::sharedRepositoriesManager().addRepository(
            std::make_unique<FolderRemoteRepository>(name, dir, name));
        m.say("remote: " + name + " served from " + dir.substr(m.home.size() + 1));
    }
    else if (cmd == "fail")
    {
        m.needRunning(line, running, "fail");
        FolderRemoteRepository& repo = m.remote(line, line.name("service name"));
        const std::string domain = line.next("domain");
        if (domain == "off")
        {
            repo.clearFailure();
            m.say("fail: off");
            return true;
        }
        const int code = line.integer("code", -100000, 100000);
        repo.setFailure(ZVError::errorWithDomain(domain, code, std::u16string(u"Injected failure"), std::nullopt));
        m.say("fail: " + domain + " " + std::to_string(code));
    }
    else if (cmd == "delay")
    {
        m.needRunning(line, running, "delay");
        FolderRemoteRepository& repo = m.remote(line, line.name("service name"));
        const double seconds = line.seconds("delay");
        repo.setDelay(seconds);
        m.say("delay: " + scriptNumber(seconds) + " s");
    }
    else if (cmd == "download")
    {
        m.needRunning(line, running, "download");
        m.downloadCommand(line);
    }
    else if (cmd == "cache")
    {
        m.needRunning(line, running, "cache");
        m.cacheCommand(line);
    }
    else
        return false;
    return true;
}

} // namespace zelvane
