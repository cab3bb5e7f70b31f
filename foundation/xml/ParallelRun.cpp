#include "foundation/xml/ParallelRun.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/BindingTableWriter.h"
#include "foundation/xml/CSyGenerator.h"
#include "foundation/xml/ExtendedSyOutputHandler.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <string>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace ORX { namespace OfficeOpenXML {

namespace {

// Batches at most this many children long, so that a run of small children
// does not make one batch of a huge count.
const std::size_t kMostBatchChildren = std::size_t(1) << 16;

// What one child row writes, as the writing thread would.
struct RowWrite
{
    BindingTableWriter& parent;
    const ORX::zvstring& parentName;
    bool parentDeclare;
    const ORX::zvstring& childName;
    bool childDeclare;
    unsigned int slot;
    bool force;
    ParallelChildWrite write;
};

// Consecutive children of the run, their text once written, and what went
// wrong: writing them (before the text), or asking for the next child (after
// it).
struct Batch
{
    std::vector<GeneratorBase*> children;  // each consumed as it is written
    std::string text;
    std::unique_ptr<PreparedRun> prepared;
    std::exception_ptr failure;
    std::exception_ptr nextFailure;
    bool done = false;

    Batch() = default;
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    ~Batch()
    {
        for (GeneratorBase* g : children)
            delete g;
    }

    // Writes the children into the batch's own text, in a handler that knows
    // the prefixes the writing thread's handler knows at the run; then lets
    // the sink prepare it.
    void Write(const RowWrite& row, const ExtendedSyOutputHandler& like, iParallelRunSink* sink)
    {
        try
        {
            ExtendedSyOutputHandler handler(text);
            handler.KnowNamespacesOf(like);
            for (GeneratorBase*& child : children)
            {
                GeneratorBase* g = child;
                child = nullptr;  // the child's writer owns it now
                BindingWriteStep step(handler, row.parent, row.parentName, row.parentDeclare, row.childName,
                                      row.childDeclare, false, row.slot, row.force);
                row.write(step, g);
            }
            if (sink && !text.empty())
                prepared = sink->Prepare(reinterpret_cast<const unsigned char*>(text.data()), text.size());
        }
        catch (...)
        {
            failure = std::current_exception();
        }
    }
};

// Workers that each take the next children of the run as a batch (one
// worker at a time asks for children, so the batches follow the run), write
// it and hand it back; the writing thread puts the finished batches out in
// order meanwhile. Children are made, written and deleted on the same worker.
// At most `limit` batches are on hand at once, and their texts are used
// again, so that little is held.
class BatchPool
{
public:
    BatchPool(const RowWrite& row, ExtendedSyOutputHandler& handler, const ParallelRunSettings& settings,
              GeneratorBase* next, std::size_t batchChildren)
        : m_row(row), m_handler(handler), m_sink(settings.sink), m_limit(settings.threads + 2),
          m_batchChildren(batchChildren), m_next(next)
    {
        try
        {
            for (unsigned int i = 0; i < settings.threads; ++i)
                m_workers.emplace_back([this] { Work(); });
        }
        catch (const std::system_error&)
        {
            // Fewer workers; with none, the writing thread writes each batch itself.
        }
        if (m_workers.empty())
            m_alone = true;  // no thread to share it with
    }

    ~BatchPool()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_forWorkers.notify_all();
        for (std::thread& t : m_workers)
            t.join();
    }

    // Puts out every batch in order until the run ends; a failure passes on
    // where the serial writing would meet it.
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;)
        {
            if (m_workers.empty() && !m_allAsked)
            {
                lock.unlock();
                std::unique_lock<std::mutex> asking(m_askMutex);
                Batch* batch = Take();
                asking.unlock();
                if (batch)
                    batch->Write(m_row, m_handler, m_sink);
                lock.lock();
                if (batch)
                    batch->done = true;
            }
            m_forWriter.wait(lock, [this] { return (!m_batches.empty() && m_batches.front()->done) || Ended(); });
            if (m_batches.empty())
            {
                if (m_failure)
                    std::rethrow_exception(m_failure);
                return;
            }
            std::unique_ptr<Batch> batch = std::move(m_batches.front());
            m_batches.pop_front();
            // Room for one more batch.
            m_forWorkers.notify_one();
            lock.unlock();
            Put(*batch);
            batch->children.clear();
            lock.lock();
            m_spare.push_back(std::move(batch->text));
        }
    }

private:
    bool Ended() const { return m_batches.empty() && m_allAsked; }

    // With the asking lock held: a new batch at the end of the line, once
    // there is room, with the next children of the run; null when stopping
    // or when no batch can be made (the run then ends with that failure).
    Batch* Take()
    {
        Batch* batch = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_forWorkers.wait(lock, [this] { return m_stopping || m_alone || m_allAsked || m_batches.size() < m_limit; });
            if (m_stopping || m_allAsked)
                return nullptr;
            try
            {
                std::unique_ptr<Batch> made(new Batch);
                made->children.reserve(m_batchChildren);
                if (!m_spare.empty())
                {
                    made->text = std::move(m_spare.back());
                    m_spare.pop_back();
                    made->text.clear();
                }
                m_batches.push_back(std::move(made));
            }
            catch (const std::bad_alloc&)
            {
                m_allAsked = true;
                m_failure = std::current_exception();
                m_forWriter.notify_one();
                return nullptr;
            }
            batch = m_batches.back().get();
        }
        // Asked for without the pool's lock: the writing thread and the
        // other workers go on meanwhile.
        bool last = false;
        while (m_next && batch->children.size() < m_batchChildren)
        {
            batch->children.push_back(m_next.release());
            try
            {
                m_next.reset(m_row.parent.NextChild(m_row.slot));
            }
            catch (...)
            {
                // Fails after the children before it are written, as in
                // the serial writing.
                batch->nextFailure = std::current_exception();
                last = true;
            }
        }
        if (last || !m_next)
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_allAsked = true;
        }
        return batch;
    }

    void Work()
    {
        for (;;)
        {
            std::unique_lock<std::mutex> asking(m_askMutex);
            Batch* batch = Take();
            asking.unlock();
            if (!batch)
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_stopping || m_allAsked)
                    return;
                continue;
            }
            batch->Write(m_row, m_handler, m_sink);
            std::lock_guard<std::mutex> lock(m_mutex);
            batch->done = true;
            // Only the first batch can be put out.
            if (batch == m_batches.front().get())
                m_forWriter.notify_one();
        }
    }

    void Put(Batch& batch)
    {
        if (batch.failure)
            std::rethrow_exception(batch.failure);
        const unsigned char* text = reinterpret_cast<const unsigned char*>(batch.text.data());
        if (m_sink)
        {
            // The chunks waiting in the handler go before the batch.
            m_handler.Flush();
            m_sink->Put(text, batch.text.size(), std::move(batch.prepared));
        }
        else
            m_handler.WriteText(text, batch.text.size());
        if (batch.nextFailure)
            std::rethrow_exception(batch.nextFailure);
    }

    const RowWrite& m_row;
    ExtendedSyOutputHandler& m_handler;
    iParallelRunSink* m_sink;
    const std::size_t m_limit;
    const std::size_t m_batchChildren;
    // Held by the one worker asking for children, from making its batch to
    // the batch's last child; guards m_next.
    std::mutex m_askMutex;
    std::unique_ptr<GeneratorBase> m_next;  // the run's next child, not yet in a batch
    std::mutex m_mutex;                     // guards what follows
    std::condition_variable m_forWorkers;   // room for a batch, or stopping
    std::condition_variable m_forWriter;    // the first batch done, or the run ended
    bool m_allAsked = false;                // no more children are asked for
    std::exception_ptr m_failure;           // a batch could not be made
    std::deque<std::unique_ptr<Batch>> m_batches;  // in the run's order
    std::vector<std::string> m_spare;       // texts of batches put out, for new batches
    bool m_stopping = false;
    bool m_alone = false;                   // no worker could be started
    std::vector<std::thread> m_workers;
};

} // namespace

void WriteRepeatedRun(ExtendedSyOutputHandler& handler, BindingTableWriter& parent, const ORX::zvstring& parentName,
                      bool parentDeclare, const ORX::zvstring& childName, bool childDeclare, unsigned int slot,
                      bool force, ParallelChildWrite write, GeneratorBase* first)
{
    // One by one, as the serial writing does, until the run is long enough
    // to cut; the text written so far sizes the batches.
    const ParallelRunSettings* settings = handler.ParallelRuns();
    BindingWriteStep step(handler, parent, parentName, parentDeclare, childName, childDeclare, true, slot, force);
    GeneratorBase* generator = first;
    // Written() counts what the generator has handed over.
    handler.Flush();
    const uint64_t startedAt = handler.Written();
    std::size_t written = 0;
    while (generator)
    {
        if (settings && written >= settings->serialChildren && parent.IsStarted())
            break;
        generator = write(step, generator);
        ++written;
    }
    if (!generator)
        return;

    handler.Flush();
    const uint64_t perChild = std::max<uint64_t>(1, (handler.Written() - startedAt) / std::max<std::size_t>(1, written));
    const std::size_t batchChildren = static_cast<std::size_t>(
        std::min<uint64_t>(kMostBatchChildren, std::max<uint64_t>(1, settings->batchBytes / perChild)));
    // The parent's start tag may still wait for its ">": the children's text
    // comes after it.
    handler.Generator().FinishElementDeclarationIfNeeded();
    const RowWrite row{parent, parentName, parentDeclare, childName, childDeclare, slot, force, write};
    BatchPool(row, handler, *settings, generator, batchChildren).Run();
}

} } // namespace ORX::OfficeOpenXML
