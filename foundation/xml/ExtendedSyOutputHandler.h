#pragma once
#include "foundation/xml/CSyGenerator.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

namespace ORX { namespace OfficeOpenXML {

struct ParallelRunSettings;

// Writes the generator's chunks to a stdio stream (or a text) as UTF-8 (no
// byte-order mark) and keeps the namespace prefixes whose declarations are in force at
// the current point of the output. Lives for the writing of one part; owns its
// generator but not the stream, which it neither flushes nor closes.
class ExtendedSyOutputHandler : public ORX::MSyOutputHandler
{
public:
    explicit ExtendedSyOutputHandler(FILE& stream);
    // Writing into the text instead of a stream (appended to).
    explicit ExtendedSyOutputHandler(std::string& text);
    ~ExtendedSyOutputHandler() override;

    // Converts the chunk (an empty one is skipped) and writes the bytes before
    // the first zero byte. A chunk with no UTF-8 form (an unpaired surrogate)
    // or a short write throws CsException 1; nothing of a chunk that cannot be
    // converted is written. On a stream, small chunks wait in the handler
    // and go out together (a short write throws when they do): Flush(), a
    // whole document written, text written directly, or the handler's end;
    // its generator joins the tags and texts it makes into longer chunks.
    void WriteL(const ORX::zvstring& chunk, bool isCharacterData) override;
    // Writes what the generator joined and the chunks that wait; a short
    // write throws CsException 1.
    void Flush();

    // Makes the byte buffer hold at least `size` bytes; a new buffer is never
    // smaller than 2048 bytes, and the old contents are not kept.
    void ResizeBuffer(int size);
    int BufferCapacity() const { return m_capacity; }

    bool IsKnownNamespace(const ORX::zvstring& prefix) const;
    void AddNamespace(const ORX::zvstring& prefix);
    void RemoveNamespace(const ORX::zvstring& prefix);

    // Created on first use, with 1024 code units reserved.
    ORX::CSyGenerator& Generator();
    // Room for an element's UTF-8 markup on its way to the output, kept
    // from one element to the next.
    std::string& MarkupRoom() { return m_markup; }
    // Markup made elsewhere (whole elements, escaped already, as UTF-8) as
    // the next bytes of the output, after the pending start tag is completed
    // and what the generator joined; a short write throws CsException 1.
    void WriteMarkup(const std::string& markup);

    // The bytes written so far (some may still wait in the handler).
    uint64_t Written() const { return m_written; }
    // Writes bytes that are already UTF-8 text (a batch written elsewhere);
    // a short write throws CsException 1.
    void WriteText(const unsigned char* text, std::size_t count);
    // Takes the prefixes known to another handler, for writing a part of the
    // same output at the same point.
    void KnowNamespacesOf(const ExtendedSyOutputHandler& other) { m_knownPrefixes = other.m_knownPrefixes; }

    // Long runs of repeated children are written on several threads with
    // these settings (owned by the caller); null, the default, writes them
    // one by one.
    void SetParallelRuns(const ParallelRunSettings* settings) { m_parallel = settings; }
    const ParallelRunSettings* ParallelRuns() const { return m_parallel; }

private:
    ExtendedSyOutputHandler(const ExtendedSyOutputHandler&) = delete;
    ExtendedSyOutputHandler& operator=(const ExtendedSyOutputHandler&) = delete;

    void FlushPending();
    // Bytes after those that wait in the handler (not after those the
    // generator joins: the generator itself hands them over).
    void WriteBytes(const unsigned char* text, std::size_t count);

    FILE* m_stream;
    std::string* m_text = nullptr;
    std::unique_ptr<unsigned char[]> m_pending;  // converted chunks not yet written to the stream
    std::size_t m_pendingSize = 0;
    unsigned char* m_buffer;
    int m_capacity;
    std::set<ORX::zvstring> m_knownPrefixes;
    ORX::CSyGenerator* m_generator;
    uint64_t m_written = 0;
    const ParallelRunSettings* m_parallel = nullptr;
    std::string m_markup;
};

} } // namespace ORX::OfficeOpenXML
