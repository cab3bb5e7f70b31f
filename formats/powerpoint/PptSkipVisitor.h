#pragma once
#include <cstdint>

#include "foundation/base/ChAutoPointable.h"
#include "foundation/base/CsRange.h"
#include "foundation/containers/ChBinaryTree.h"
#include "foundation/containers/ChVector.h"

class EshRecord;
class SsrwOOStream;

// Steps over the bytes of a record body that the model does not keep. A
// reader consumes them from its stream (read mode); a writer emits zeros in
// their place. Reading keeps the skipped ranges of the current record and,
// with warnings on, each distinct unknown stretch (record type, body offset,
// byte count) once.
class PptSkipVisitor
{
public:
    class PptSkipWarning : public ChAutoPointable
    {
    public:
        PptSkipWarning(uint16_t recordType, uint32_t offset, uint32_t count)
            : m_recordType(recordType), m_offset(offset), m_count(count)
        {
        }

        uint16_t m_recordType;
        uint32_t m_offset; // in the record body, where the skip began
        uint32_t m_count;
    };

    struct PptWarningLess
    {
        bool operator()(const PptSkipWarning& a, const PptSkipWarning& b) const;
    };

    // The stream is the caller's and must outlive the visitor.
    PptSkipVisitor(SsrwOOStream* stream, bool readMode, bool warningsOn);
    PptSkipVisitor(const PptSkipVisitor&) = delete;
    PptSkipVisitor& operator=(const PptSkipVisitor&) = delete;

    // A record body starts: the range list is emptied (the warnings stay).
    void beginRead(const EshRecord& record);

    // n bytes at the current position. Reading steps over them (a stream
    // that holds fewer throws its end-of-stream error); writing emits n
    // zero bytes. Nothing is allocated by n.
    void skipKnownBytes(const EshRecord& record, uint32_t n);
    // The same, and with warnings on a warning for the stretch unless the
    // record is a container.
    void skipUnknownBytes(const EshRecord& record, uint32_t n);
    // Everything from the current position to the record body's end; nothing
    // when the position is at or past that end.
    void skipKnownToEnd(const EshRecord& record);
    void skipUnknownToEnd(const EshRecord& record);

    const ChVector<CsRange>& getRanges() const { return m_ranges; }
    uint32_t getWarningCount() const { return m_warningCount; }
    bool hasWarning(uint16_t recordType, uint32_t offset, uint32_t count) const;

private:
    uint32_t bodyOffset(const EshRecord& record) const;
    uint32_t bytesToEnd(const EshRecord& record) const;

    SsrwOOStream* m_stream;
    bool m_readMode;
    bool m_warningsOn;
    ChBinaryTree<PptSkipWarning, PptWarningLess> m_warnings;
    uint32_t m_warningCount;
    ChVector<CsRange> m_ranges;
};
