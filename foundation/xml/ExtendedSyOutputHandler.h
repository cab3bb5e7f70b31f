#pragma once
#include "foundation/xml/CSyGenerator.h"

#include <cstdio>
#include <set>

namespace ORX { namespace OfficeOpenXML {

// Writes the generator's chunks to a stdio stream as UTF-8 (no byte-order
// mark) and keeps the namespace prefixes whose declarations are in force at
// the current point of the output. Lives for the writing of one part; owns its
// generator but not the stream, which it neither flushes nor closes.
class ExtendedSyOutputHandler : public ORX::MSyOutputHandler
{
public:
    explicit ExtendedSyOutputHandler(FILE& stream);
    ~ExtendedSyOutputHandler() override;

    // Converts the chunk (an empty one is skipped) and writes the bytes before
    // the first zero byte. A chunk with no UTF-8 form (an unpaired surrogate)
    // or a short write throws CsException 1; nothing of a chunk that cannot be
    // converted is written.
    void WriteL(const ORX::zvstring& chunk, bool isCharacterData) override;

    // Makes the byte buffer hold at least `size` bytes; a new buffer is never
    // smaller than 2048 bytes, and the old contents are not kept.
    void ResizeBuffer(int size);
    int BufferCapacity() const { return m_capacity; }

    bool IsKnownNamespace(const ORX::zvstring& prefix) const;
    void AddNamespace(const ORX::zvstring& prefix);
    void RemoveNamespace(const ORX::zvstring& prefix);

    // Created on first use, with 1024 code units reserved.
    ORX::CSyGenerator& Generator();

private:
    ExtendedSyOutputHandler(const ExtendedSyOutputHandler&) = delete;
    ExtendedSyOutputHandler& operator=(const ExtendedSyOutputHandler&) = delete;

    FILE& m_stream;
    unsigned char* m_buffer;
    int m_capacity;
    std::set<ORX::zvstring> m_knownPrefixes;
    ORX::CSyGenerator* m_generator;
};

} } // namespace ORX::OfficeOpenXML
