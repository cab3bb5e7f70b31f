#pragma once
#include <cstdint>
#include <string>

// One byte range of a file as a "Range" request value asks for it:
// "bytes=S-E", the open form "bytes=S-", the suffix form "bytes=-N" (the
// last N bytes); the end is clamped to the file. A range that starts beyond
// the end, a suffix of 0 bytes and any range of an empty file cannot be
// served (416). A value that is no byte range at all (another unit,
// unreadable numbers, an end before its start) and a list of several ranges
// of which one can be served are ignored: the whole file is the answer, as
// a server that does not send ranges answers.
class BytesRange
{
public:
    // The whole file.
    explicit BytesRange(int64_t totalSize);
    BytesRange(const std::string& rangeString, int64_t totalSize);
    static BytesRange invalid();

    int64_t startOffset() const { return m_startOffset; }
    int64_t endOffset() const { return m_endOffset; }
    int64_t totalSize() const { return m_totalSize; }
    bool isValid() const;
    // The value asks for nothing this server serves as a range: answer the
    // whole file instead.
    bool isIgnored() const { return m_ignored; }
    // "bytes S-E/T", a "Content-Range" value.
    std::string description() const;
    // "bytes */T", the "Content-Range" value of a 416 answer.
    std::string unsatisfiedDescription() const;
    // The signed number at the text's start (blanks skipped), or -1.
    static int64_t longLongValueFromString(const std::string& text);

private:
    BytesRange() = default;
    int64_t m_startOffset = -1;
    int64_t m_endOffset = -1;
    int64_t m_totalSize = 0;
    bool m_ignored = false;
};
