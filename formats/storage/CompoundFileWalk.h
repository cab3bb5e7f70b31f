#pragma once
// The one entry point through which outside compound files are read by the
// host verbs, the tests and the fuzz target: open, walk every storage and
// stream depth first, and read every stream to its end.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

struct _RootStorage;
struct _StgInfo;

class SsrwWalkVisitor
{
public:
    virtual ~SsrwWalkVisitor() = default;
    // An entry below the root. `path` holds the names from the root down to
    // the entry, each zero-terminated; the pointers live until the call returns.
    virtual void entry(const std::vector<const wchar_t*>& path, bool isStream, uint64_t size) = 0;
    // The same with everything known of the entry (class id, state bits);
    // by default it calls entry().
    virtual void entryInfo(const std::vector<const wchar_t*>& path, const _StgInfo& info);
    // The bytes of the stream just announced, in order, in one or more pieces.
    virtual void data(const uint8_t* bytes, size_t count) = 0;
};

// Walks an open file: children in the order getChildrenInfo gives, each
// storage followed by its own entries. Returns 0 or the first failure code.
int walkStructuredStorage(_RootStorage* root, SsrwWalkVisitor* visitor);

// Open, walk and close, over a memory buffer or a caller's FILE* (left open).
int walkStructuredStorageInBuf(const void* bytes, uint64_t size, SsrwWalkVisitor* visitor);
int walkStructuredStorageInStream(FILE* file, SsrwWalkVisitor* visitor);
