#pragma once
// Copies every storage and stream of an open compound file (names, bytes and
// class ids, depth first in the order the reader lists them) into a file
// being written.
#include <cstdint>
#include <vector>

struct _RootStorage;

// Lets a caller write other bytes in place of a stream's own.
class SsrwCopyFilter
{
public:
    virtual ~SsrwCopyFilter() = default;
    // The bytes to write for the stream at `path` (names from the root down,
    // each zero-terminated), or null to copy the stream as it is.
    virtual const std::vector<uint8_t>* replacement(const std::vector<const wchar_t*>& path) = 0;
};

// `in` is read, `out` must be writable and is left open (the caller closes
// it, which writes it out). Returns 0 or the first failure code; *outFailed
// tells whether that failure was in writing `out` (else in reading `in`).
// With a filter, streams it names get its bytes instead of their own.
int copyStructuredStorage(_RootStorage* in, _RootStorage* out, bool* outFailed, SsrwCopyFilter* filter = nullptr);
