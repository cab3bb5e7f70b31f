#pragma once
#include "foundation/engine/zvstring.h"
#include "foundation/xml/ParallelRun.h"

#include <cstddef>
#include <cstdio>
#include <memory>

namespace ORX { namespace OfficeOpenXML {

class WritingState;

// Writes one file of a package. The content goes into a new, uniquely named
// file beside the destination (same folder, created exclusively with mode
// 0600); every write, the flush and the close are checked, and only then does
// one rename put it over the destination. On any failure the temporary file
// is removed, the destination is left as it was, and CsException passes on
// (1 for a failed file operation).
class BaseWriter
{
public:
    // The content to write. Contents are local objects of the writing
    // function: no virtual destructor.
    class iBaseWriterArgument
    {
    public:
        virtual void Write(FILE& stream) const = 0;

    protected:
        ~iBaseWriterArgument() {}
    };

    // Receives a copy of every byte written, in order (a compressor of the
    // member). A failure it throws (CsException) fails the writing.
    class iByteCopy
    {
    public:
        virtual void Copy(const void* bytes, std::size_t count) = 0;
        // Bytes written on another thread as a batch of their own: offered
        // there first (on any thread, several at once), so that the copy can
        // prepare them (compress them) off the writing thread; what it
        // prepares comes back with them to CopyPrepared, batch by batch in
        // order. By default nothing is prepared and the bytes are copied.
        virtual std::unique_ptr<PreparedRun> Prepare(const void*, std::size_t) { return nullptr; }
        virtual void CopyPrepared(const void* bytes, std::size_t count, std::unique_ptr<PreparedRun>)
        {
            Copy(bytes, count);
        }

    protected:
        ~iByteCopy() {}
    };

    explicit BaseWriter(const ORX::zvstring& destination) : m_destination(destination) {}

    void Write(const iBaseWriterArgument& content) const;

    // Writes the content to an open stream and flushes it, checking the flush
    // and the stream's error flag (CsException 1). Does not close the stream.
    static void WriteToStream(FILE& stream, const iBaseWriterArgument& content);

private:
    ORX::zvstring m_destination;
};

// Writes an XML part: the document of a top-level element writer, as UTF-8.
class XmlBaseWriter : public BaseWriter
{
public:
    explicit XmlBaseWriter(const ORX::zvstring& destination) : BaseWriter(destination) {}
    // With `parallel`, long runs of repeated children are written on several
    // threads (its sink is not used): only for generators that allow it.
    void Write(WritingState& topLevel, const ParallelRunSettings* parallel = nullptr) const;
    // The same, every byte also given to `copy` as it is written.
    void Write(WritingState& topLevel, iByteCopy& copy, const ParallelRunSettings* parallel = nullptr) const;
    // Writes the document only into `copy`, with no file; throws what the
    // writer throws, or the copy's own code when the copy failed. `parallel`
    // as for Write.
    static void WriteToCopy(WritingState& topLevel, iByteCopy& copy, const ParallelRunSettings* parallel = nullptr);
};

// Writes a block of bytes (a picture, an embedded object). A negative count
// throws CsException 1004 before anything is touched.
class BinaryBaseWriter : public BaseWriter
{
public:
    explicit BinaryBaseWriter(const ORX::zvstring& destination) : BaseWriter(destination) {}
    void Write(const void* data, int count) const;
};

} } // namespace ORX::OfficeOpenXML
