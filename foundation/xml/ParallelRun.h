#pragma once
// Writing a long run of one repeated child element on several threads. The
// children after the first few are cut into batches of consecutive children;
// worker threads write each batch into text of its own (and hand it to the
// sink to prepare, a compressor deflating it), and the writing thread puts
// the batches into the output in order, so the text is the same bytes as
// when the children are written one after the other. Only a writer whose
// generators give children that are independent of each other and of their
// parent (the tree generators of what was read) turns it on.
#include <cstddef>
#include <memory>

namespace ORX {
class zvstring;
namespace OfficeOpenXML {

class BindingTableWriter;
class ExtendedSyOutputHandler;
class GeneratorBase;
class BindingWriteStep;

// What a sink prepares from the text of a batch on a worker thread.
class PreparedRun
{
public:
    virtual ~PreparedRun() {}
};

// Where the batches of a split run go, when not simply into the handler's
// stream.
class iParallelRunSink
{
public:
    // Called on worker threads, several at once: whatever the sink wants done
    // with the batch's text off the writing thread (null for nothing).
    virtual std::unique_ptr<PreparedRun> Prepare(const unsigned char* text, std::size_t count) = 0;
    // Called on the writing thread, batch by batch in order: the text goes
    // into the output after everything the handler's stream has taken so far.
    virtual void Put(const unsigned char* text, std::size_t count, std::unique_ptr<PreparedRun> prepared) = 0;

protected:
    ~iParallelRunSink() {}
};

struct ParallelRunSettings
{
    unsigned int threads = 4;                        // batches written at once
    std::size_t serialChildren = 2048;               // children written one by one before a run is split
    std::size_t batchBytes = std::size_t(64) << 10;  // about this much text per batch
    iParallelRunSink* sink = nullptr;                // null: batches go into the handler's stream
    // Whether a writer that copies its bytes (BaseWriter::iByteCopy) lets the
    // copy prepare the batches on the workers (a compressor deflating each
    // on its own). When false the batches go into the stream in order like
    // every other byte, so the copy sees exactly what a serial writing
    // gives it (a member compressed as one stream keeps its bytes).
    bool prepare = true;
    // When set, only runs of children of this local name are split (the one
    // run whose generators allow it); the others are written one by one.
    const char* onlyChild = nullptr;
};

typedef GeneratorBase* (*ParallelChildWrite)(BindingWriteStep& step, GeneratorBase* generator);

// Writes the repeated child of `parent` from its first generator on: one by
// one while the run is short, the parent has not started or the handler has
// no settings, the rest in batches. Every generator is consumed (deleted).
// The first failure in child order passes on, as from the serial writing.
void WriteRepeatedRun(ExtendedSyOutputHandler& handler, BindingTableWriter& parent, const ORX::zvstring& parentName,
                      bool parentDeclare, const ORX::zvstring& childName, bool childDeclare, unsigned int slot, bool force,
                      ParallelChildWrite write, GeneratorBase* first);

} } // namespace ORX::OfficeOpenXML
