#pragma once
// What the compound-file wrappers make of a failed call of the library: its
// return code becomes the exception's code.
#include "formats/storage/StructuredStorage.h"
#include "foundation/base/CsException.h"

inline void ssrwCheck(int rc)
{
    if (rc != SSTG_OK)
        throw CsException(rc);
}
