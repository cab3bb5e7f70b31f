#pragma once
// The one entry point through which the document property sets of outside
// compound files are read by the host verb, the tests and the fuzz target:
// open the file, read the summary, document summary and user-defined sets,
// and hand every property to a visitor.
#include "formats/storage/PropertySet.h"

#include <cstdint>
#include <cstdio>

class SsrwPropertyVisitor
{
public:
    virtual ~SsrwPropertyVisitor() = default;
    // One property in stored order; `name` is its dictionary name or null.
    // A value that could not be read, or of a type not kept, is VT_EMPTY.
    virtual void property(SsrwOOPropertyStreamType set, uint32_t id, const char* name, const _PropVariant& value) = 0;
};

// Sets missing from the file are skipped. Returns 0 or the first failure.
int listPropertySets(_RootStorage* root, SsrwPropertyVisitor* visitor);
int listPropertySetsInBuf(const void* bytes, uint64_t size, SsrwPropertyVisitor* visitor);
int listPropertySetsInStream(FILE* file, SsrwPropertyVisitor* visitor);
