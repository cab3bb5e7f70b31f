/*
 * Runs the preview commands by asking the shared preview provider for one folder's files and
 * printing what comes back. A previews command works in two passes: it first fetches every file's
 * cached preview, then requests a new one for each miss or dirty hit. Small delegates record the
 * answers while the main loop is turned, so a command ends once its reports are in, the wait runs
 * out or a crash is simulated. The other commands mostly set up a later previews: a request to
 * cancel, the cache limits, an armed crash. Two shared flags tie it together, one silencing
 * reports of an ended process, the other breaking off the waits.
 */
#include "tools/zelvane/AppRunPreviews.h"

#include "apps/shell/app/ShellText.h"
#include "apps/storage-client/previews/RVLocalPreviewGenerator.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "apps/shell/neighbours/StorageServices.h"
#include "apps/shell/preview/FilePreviewProvider.h"
#include "apps/shell/preview/PreviewCacheManager.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/ui/PfImage.h"
#include "tools/zelvane/UiScriptLine.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace zelvane {

// Prints the reports of one item's cache fetch and generation.
class PreviewReporter : public RVRequestDelegate
{
public:
    // The alive flag is shared, not copied by value, so clearing it later silences reporters that
    // already exist.
    PreviewReporter(std::string name, std::function<void(const std::string&)> say, std::shared_ptr<bool> alive)
        : m_name(std::move(name)), m_say(std::move(say)), m_alive(std::move(alive))
    {
    }
    // Answers yes to whatever callback it is asked about, so success, failure and cancellation can
    // each set done.
    bool responds(const char*) const override { return true; }
    bool done = false;
    void requestCompleted(RVRequest& r, const pf::Ref<pf::Object>&) override
    {
        // Set before printing, and also when the line is suppressed, because the wait in previews
        // looks at this flag alone. A 120 by 160 bitmap for a.pdf prints "preview a.pdf 120x160";
        // a response without a bitmap prints "done" instead.
        done = true;
        pf::ImageRef image = r.imageResponse();
        if (image && image->bitmap())
            say("preview " + m_name + " " + std::to_string(image->bitmap()->width()) + "x" +
                std::to_string(image->bitmap()->height()));
        else
            say("preview " + m_name + " done");
    }
    void requestFailed(RVRequest&, const ZVError& e, const pf::Ref<pf::Object>&) override
    {
        done = true;
        std::u16string reason;
        if (e.userInfo)
        {
            // The reason is optional: with no user info, no such key or a value that is not a
            // string it stays empty, and the line still carries domain and code.
            const auto it = e.userInfo->find(ZVError::kLocalizedFailureReasonKey);
            if (it != e.userInfo->end() && it->second.kind() == pf::Value::Kind::String)
                reason = it->second.string();
        }
        say("preview " + m_name + " failed " + e.domain + " " + std::to_string(e.code) + " " + scriptQuoted(reason));
    }
    void requestCancelled(RVRequest&, const pf::Ref<pf::Object>&) override
    {
        done = true;
        say("preview " + m_name + " cancelled");
    }

private:
    void say(const std::string& line)
    {
        // Reads the flag at the time of the report, not at construction, so an answer that arrives
        // after processEnded prints nothing.
        if (*m_alive)
            m_say(line);
    }
    std::string m_name;
    std::function<void(const std::string&)> m_say;
    std::shared_ptr<bool> m_alive;
};

// Waits for a cache fetch.
class FetchWait : public RVRequestDelegate
{
public:
    // Set on every outcome. After a failure or cancellation response stays null, which previews
    // then treats as a cache miss.
    bool done = false;
    pf::Ref<pf::Object> response;
    bool responds(const char*) const override { return true; }
    void requestCompleted(RVRequest& r, const pf::Ref<pf::Object>&) override { done = true, response = r.response(); }
    void requestFailed(RVRequest&, const ZVError&, const pf::Ref<pf::Object>&) override { done = true; }
    void requestCancelled(RVRequest&, const pf::Ref<pf::Object>&) override { done = true; }
};

// State kept from one command to the next, because preview-cancel and crash-next only take effect
// in a later previews.
struct AppRunPreviews::Impl
{
    std::function<void(const std::string&)> say;
    std::function<void()> crashed;
    // Handed to each reporter; processEnded clears this one and puts a fresh one in its place.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // Set by the armed handler of crash-next. It is shared because that handler holds its own
    // reference, which may outlast this object.
    std::shared_ptr<bool> crash = std::make_shared<bool>(false);
    // Position among the next previews' requests, or -1 for no cancellation.
    int cancelIndex = -1;

    // Turns the main loop until done() holds or the crash flag is set. The count bounds the wait:
    // 600000 turns with a 200 microsecond sleep come to at least 120 seconds, after which it
    // returns without an error. Callers can therefore not take a return as proof that done()
    // holds.
    template <class F> void runUntil(F done)
    {
        // The generator works on its thread and the cache on its queue: the
        // main loop turns until they have answered (or the process crashed).
        for (int i = 0; i < 600000 && !done() && !*crash; ++i)
        {
            pf::RunLoop::main().runOnce(0);
            // Checked again after the turn so that an answer delivered by it ends the wait without
            // another sleep.
            if (!done() && !*crash)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    void previews(ScriptLine& line)
    {
        const std::string id = line.next("repository");
        const std::string uri = line.next("folder");
        RVRepository* repo = RepositoriesManager::sharedRepositoriesManager().repositoryForShortName(id);
        // The code below dereferences repo, so it depends on error() not returning; the same holds
        // for the folder check.
        if (!repo)
            line.error("no repository '" + id + "'");
        RVSyncRepositoryItemAccess access(*repo);
        // No delegate is passed; the result is read from lastRequest() once runUntilComplete has
        // returned.
        access.requestItemAtURI(uri, pf::Ref<RVRequestDelegate>(), nullptr);
        access.runUntilComplete();
        pf::Ref<RVRepositoryItem> folder = access.lastRequest() ? access.lastRequest()->repositoryItemResponse() : nullptr;
        // A failed lookup and a URI that names a file end in the same error.
        if (!folder || !folder->isDirectory())
            line.error("no folder " + uri + " in " + id);
        RVSyncRepositoryItemAccess listing(*repo);
        listing.requestContentsOfDirectory(folder, pf::Ref<RVRequestDelegate>(), nullptr);
        listing.runUntilComplete();
        std::vector<pf::Ref<RVRepositoryItem>> items =
            listing.lastRequest() ? listing.lastRequest()->repositoryItemListResponse() : std::vector<pf::Ref<RVRepositoryItem>>();
        // Fixes the order of the printed lines and of the request numbers, whatever order the
        // repository lists in.
        std::sort(items.begin(), items.end(),
                  [](const auto& a, const auto& b) { return a->displayName() < b->displayName(); });
        FilePreviewProvider& provider = FilePreviewProvider::sharedFilePreviewProvider();
        std::vector<std::shared_ptr<PreviewReporter>> reporters;
        std::vector<pf::Ref<FilePreviewRequest>> requests;
        std::vector<std::pair<std::string, pf::Ref<RVRepositoryItem>>> toMake;
        for (const auto& item : items)
        {
            if (item->isDirectory())
                continue;
            const std::string name = shell_text::utf8(item->displayName());
            if (!provider.canGeneratePreviewForItem(*item))
            {
                say("preview " + name + " none");
                continue;
            }
            // One file at a time: the wait ends before the next fetch starts, which keeps the
            // cache lines in name order.
            auto fetch = std::make_shared<FetchWait>();
            provider.requestCachedPreviewForItem(item, fetch, nullptr);
            runUntil([&fetch] { return fetch->done; });
            auto cached = std::dynamic_pointer_cast<PreviewResponse>(fetch->response);
            if (cached && cached->image())
            {
                say("preview " + name + " cache hit dirty=" + (cached->isDirty() ? "1" : "0"));
                // A dirty hit falls through and is made again, so such a file gets both a hit line
                // and a generation report.
                if (!cached->isDirty())
                    continue;
            }
            else
                say("preview " + name + " cache miss");
            // Request numbers count these entries, not the folder's files. With a.pdf a clean hit,
            // b.pdf a miss and c.pdf a dirty hit, request 0 is b.pdf and request 1 is c.pdf.
            toMake.emplace_back(name, item);
        }
        // Made after every fetch: the reports come in the generator's order.
        // A request to cancel is cancelled while it waits in the queue.
        const std::shared_ptr<RVLocalPreviewGenerator>& generator =
            RepositoriesManager::sharedRepositoriesManager().localPreviewGenerator();
        // The generator is paused only when something is to be cancelled; otherwise it may start
        // on the first request while later ones are still being made.
        const bool holding = cancelIndex >= 0 && generator;
        if (holding)
            generator->pause();
        for (const auto& entry : toMake)
        {
            auto reporter = std::make_shared<PreviewReporter>(entry.first, say, alive);
            reporters.push_back(reporter);
            requests.push_back(provider.requestPreviewForItem(entry.second, reporter, nullptr));
        }
        if (cancelIndex >= 0)
        {
            // A number past the last request cancels nothing, but is used up all the same.
            if (size_t(cancelIndex) < requests.size())
                requests[size_t(cancelIndex)]->cancel();
            cancelIndex = -1;
        }
        if (holding)
            generator->resume();
        // Cancelled and failed requests count as done too, so one bad file does not hold up the
        // rest.
        runUntil([&reporters] {
            return std::all_of(reporters.begin(), reporters.end(), [](const auto& r) { return r->done; });
        });
        // What the cache still does (the stores) ends before the next line.
        if (!*crash)
        {
            // The order matters: the operations finish first, then the main loop handles what they
            // left for it, and only then is the total read. After a simulated crash all of this is
            // skipped.
            provider.operationQueue()->waitUntilAllOperationsAreFinished();
            pf::RunLoop::main().runUntilIdle();
            say("previews: cache total " + std::to_string(provider.cache()->totalImageDataSize()) + " bytes");
        }
    }
};

AppRunPreviews::AppRunPreviews(std::function<void(const std::string&)> say, std::function<void()> crashed)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->say = std::move(say);
    m_impl->crashed = std::move(crashed);
}

AppRunPreviews::~AppRunPreviews()
{
    // The armed crash belongs to the generator class, not to this object, so it would otherwise
    // stay armed after the destruction.
    RVLocalPreviewGenerator::disarmCrash();
}

void AppRunPreviews::processEnded()
{
    *m_impl->alive = false;
    // A new flag rather than the old one set back to true, which would let late reporters of the
    // ended process print again.
    m_impl->alive = std::make_shared<bool>(true);
    *m_impl->crash = false;
    m_impl->cancelIndex = -1;
    RVLocalPreviewGenerator::disarmCrash();
}

bool AppRunPreviews::command(const std::string& cmd, ScriptLine& line, bool running)
{
    auto needRunning = [&] {
        if (!running)
            line.error(cmd + " needs a running application (launch first)");
    };
    if (cmd == "previews")
    {
        needRunning();
        m_impl->previews(line);
        // Called after previews has returned, so its requests and reporters are already released
        // when the callback handles the end of the process.
        if (*m_impl->crash && m_impl->crashed)
            m_impl->crashed();
        return true;
    }
    if (cmd == "preview-cancel")
    {
        // Needs no running application. The number waits for the next previews that gets as far as
        // making requests; a second preview-cancel replaces it and processEnded drops it.
        m_impl->cancelIndex = line.integer("request number", 0, 100000);
        return true;
    }
    if (cmd == "cache-limits")
    {
        // The upper bound is the largest int, so the casts to uint32_t below keep each value
        // unchanged.
        const int high = line.integer("high watermark", 0, 0x7FFFFFFF);
        const int low = line.integer("low watermark", 0, 0x7FFFFFFF);
        const int max = line.integer("file limit", 0, 0x7FFFFFFF);
        if (!FilePreviewProvider::setSharedCacheLimits(uint32_t(high), uint32_t(low), uint32_t(max)))
            m_impl->say("cache-limits: Cannot modify parameters of the active preview cache");
        else
            m_impl->say("cache-limits: " + std::to_string(high) + " " + std::to_string(low) + " " + std::to_string(max));
        return true;
    }
    if (cmd == "crash-next")
    {
        needRunning();
        // The handler captures the flag's shared pointer instead of this object, so it can still
        // be called after the object is gone.
        std::shared_ptr<bool> crash = m_impl->crash;
        RVLocalPreviewGenerator::crashNextHandlerCall([crash] { *crash = true; });
        m_impl->say("crash-next: armed");
        return true;
    }
    return false;
}

} // namespace zelvane
