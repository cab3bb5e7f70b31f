/*
 * Handlers, factory and delegate meet in one Stage: worker-side code records its progress there
 * under a single mutex, and a test reads or waits on the same fields. makeRequest ties a request
 * to the generator and an OutcomeLog, which collects outcomes on the main thread without a lock. A
 * test therefore holds handlers back through the Stage and turns the loop with runMainUntil to let
 * the outcomes arrive.
 */
#pragma once
// Handler doubles for the local preview generator's tests: handlers that
// draw at once, wait at a gate (honouring a cancellation or not), fail or
// throw; a factory over them by type; a delegate that logs every outcome
// with the request's item URI; and a bounded wait on the main run loop.
#include "apps/storage-client/previews/LocalFilePreviewHandler.h"
#include "apps/storage-client/previews/RVLocalPreviewGenerator.h"
#include "foundation/base/CsException.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfImage.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace preview_doubles {

// What every handler of one test shares.
struct Stage
{
    // Guards the fields below and each handler's m_cancelled. Whenever it is free,
    // generated.size() equals running + finished, because each change to them happens within one
    // locked stretch.
    std::mutex mutex;
    std::condition_variable changed;
    // Nothing here closes the gate again, so a gated handler that starts after openGate() passes
    // straight through.
    bool gateOpen = false;
    std::vector<std::string> generated; // paths, in the order generations began
    int cancelCalls = 0;
    int created = 0;
    // Counts handlers waiting at the gate as well, since the wait happens inside the generation.
    int running = 0;
    int finished = 0;

    void openGate()
    {
        std::lock_guard<std::mutex> g(mutex);
        gateOpen = true;
        changed.notify_all();
    }
    // Waits (bounded by the test's time-out) until n generations began.
    bool waitForGenerations(size_t n)
    {
        // The wait gives up the mutex while it sleeps, so handlers can record their start. On a
        // time-out the result is the predicate's last value, hence false if fewer than n began.
        std::unique_lock<std::mutex> l(mutex);
        return changed.wait_for(l, std::chrono::seconds(120), [&] { return generated.size() >= n; });
    }
};

enum class Behaviour
{
    Draw,        // a 4 x 3 picture at once
    Gate,        // waits for the gate, ignores cancellations, then draws
    Cancellable, // waits for the gate or a cancellation (then 1000)
    Fail,        // 1003 at once
    Throw,       // throws CsException
};

class DoubleHandler : public LocalFilePreviewHandler
{
public:
    // Keeps a reference to the Stage, which must outlive every handler made over it.
    DoubleHandler(Stage& stage, Behaviour b) : m_stage(stage), m_behaviour(b) {}
    // Counts the call for each behaviour, but only Cancellable looks at the flag. The flag is
    // never reset, so a cancellation that comes before the generation still ends it.
    void cancelIfPossible() override
    {
        std::lock_guard<std::mutex> g(m_stage.mutex);
        ++m_stage.cancelCalls;
        m_cancelled = true;
        m_stage.changed.notify_all();
    }
    pf::ImageRef generatePreviewForFileOfSizeError(const std::string& path, float, float, ZVError* error) override
    {
        // Held to the end of the method except inside the waits. That gap is what lets
        // cancelIfPossible and openGate take the mutex and wake this thread.
        std::unique_lock<std::mutex> l(m_stage.mutex);
        m_stage.generated.push_back(path);
        ++m_stage.running;
        m_stage.changed.notify_all();
        // Books the end on every way out, the throw included. It is declared after the lock and so
        // destroyed before it, which means the counters still change under the mutex.
        struct Done
        {
            Stage& s;
            ~Done()
            {
                --s.running;
                ++s.finished;
                s.changed.notify_all();
            }
        } done{m_stage};
        switch (m_behaviour)
        {
        case Behaviour::Draw:
            break;
        case Behaviour::Gate:
            m_stage.changed.wait(l, [&] { return m_stage.gateOpen; });
            break;
        case Behaviour::Cancellable:
            m_stage.changed.wait(l, [&] { return m_stage.gateOpen || m_cancelled; });
            // With the gate open and a cancellation both present, the cancellation wins.
            if (m_cancelled)
            {
                if (error)
                    *error = ZVError::errorWithDomain(LocalFilePreviewHandlerErrorDomain,
                                                      LocalFilePreviewHandlerErrorCanceled, std::nullopt, std::nullopt);
                return nullptr;
            }
            break;
        case Behaviour::Fail:
            if (error)
                *error = ZVError::errorWithDomain(LocalFilePreviewHandlerErrorDomain,
                                                  LocalFilePreviewHandlerErrorRenderingPreview, std::nullopt,
                                                  std::nullopt);
            return nullptr;
        case Behaviour::Throw:
            throw CsException(7);
        }
        // The requested size is ignored; the picture is 4 x 3 whatever the caller asks for.
        return pf::Image::withBitmap(pg::Image::blank(4, 3));
    }

private:
    Stage& m_stage;
    Behaviour m_behaviour;
    bool m_cancelled = false;
};

class DoubleFactory : public LocalFilePreviewHandlerFactory
{
public:
    explicit DoubleFactory(Stage& stage) : m_stage(stage) {}
    // Read without the Stage's mutex, so a test that changes the map must do so before handlers
    // are asked for.
    std::map<std::string, Behaviour> types{{"test.draw", Behaviour::Draw},
                                           {"test.gate", Behaviour::Gate},
                                           {"test.cancellable", Behaviour::Cancellable},
                                           {"test.fail", Behaviour::Fail},
                                           {"test.throw", Behaviour::Throw}};
    pf::Ref<LocalFilePreviewHandler> createHandlerForFileType(const std::string& type) const override
    {
        const auto it = types.find(type);
        // An unknown type gives null and leaves created untouched, so created counts real handlers
        // only.
        if (it == types.end())
            return nullptr;
        std::lock_guard<std::mutex> g(m_stage.mutex);
        ++m_stage.created;
        return pf::make<DoubleHandler>(m_stage, it->second);
    }
    bool canHandleFileType(const std::string& type) const override { return types.count(type) != 0; }

private:
    Stage& m_stage;
};

// "URI:completed WxH;", "URI:failed CODE;", "URI:cancelled;"; main thread.
class OutcomeLog : public RVRequestDelegate
{
public:
    bool responds(const char*) const override { return true; }
    void requestCompleted(RVRequest& r, const pf::Ref<pf::Object>&) override
    {
        // A completion without a picture is logged as "completed none" rather than dereferencing
        // null.
        const pf::ImageRef image = r.imageResponse();
        add(r, image ? "completed " + std::to_string(image->bitmap()->width()) + "x" +
                           std::to_string(image->bitmap()->height())
                     : std::string("completed none"));
    }
    void requestFailed(RVRequest& r, const ZVError& e, const pf::Ref<pf::Object>&) override
    {
        add(r, "failed " + std::to_string(e.code));
        errors.push_back(e);
    }
    void requestCancelled(RVRequest& r, const pf::Ref<pf::Object>&) override { add(r, "cancelled"); }
    std::string log;
    // Rises once for an outcome of any of the three kinds, so a test can wait for a total without
    // parsing the log.
    int ends = 0;
    std::vector<ZVError> errors;

private:
    void add(RVRequest& r, const std::string& what)
    {
        // The log, the counter and the errors have no lock; they rely on this thread rule.
        EXPECT_TRUE(pf::RunLoop::isMainThread());
        auto* local = dynamic_cast<RVLocalPreviewRequest*>(&r);
        log += (local ? local->itemURI() : std::string("?")) + ":" + what + ";";
        ++ends;
    }
};

// Runs the main loop until done() (bounded; the CTest time-out is the
// real guard).
inline bool runMainUntil(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // The condition is tested before the clock, so one that already holds returns true without
    // turning the loop.
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        pf::RunLoop::main().runOnce(0.01);
    }
    return true;
}

inline pf::Ref<RVLocalPreviewRequest> makeRequest(const pf::Ref<RVLocalPreviewGenerator>& generator,
                                                  const pf::Ref<OutcomeLog>& log, const std::string& uri,
                                                  const std::string& type, uint64_t size = 10)
{
    auto request = pf::make<RVLocalPreviewRequest>(log, nullptr, generator);
    request->setRepositoryID("repo");
    request->setItemURI(uri);
    // The URI needs its leading slash: "/a.doc" becomes "/files/a.doc".
    request->setFilePath("/files" + uri);
    request->setFileUTI(type);
    request->setVersionInfo(RVRepositoryItemVersionInfo(1000.0, 2000.0, size, type));
    request->setSize(64, 48);
    return request;
}

} // namespace preview_doubles
