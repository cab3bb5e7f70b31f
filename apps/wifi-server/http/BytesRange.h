#pragma once
#include <cstdint>
#include <string>

// One byte range of a file as a "Range" request value asks for it:
// "bytes=S-E", the open form "bytes=S-", the suffix form "bytes=-N" (the
// last N bytes); the end is clamped to the file. A list of ranges, another
// unit, "bytes=-" and unreadable numbers are invalid, and so is any range
// of an empty file or one that starts beyond the end.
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
    // "bytes S-E/T", a "Content-Range" value.
    std::string description() const;
    // The signed number at the text's start (blanks skipped), or -1.
    static int64_t longLongValueFromString(const std::string& text);

private:
    BytesRange() = default;
    int64_t m_startOffset = -1;
    int64_t m_endOffset = -1;
    int64_t m_totalSize = 0;
};
