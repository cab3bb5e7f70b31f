// Fuzz target: a "PowerPoint Document" stream's record tree walked from its
// headers, every listing line built.
#include "formats/powerpoint/PptRecordTree.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFFFFFFu)
        return 0;
    PptRecordTree::walk(data, static_cast<uint32_t>(size), [](const PptRecordTree::Entry& e) {
        if (PptRecordTree::line(e).empty())
            __builtin_trap();
    });
    return 0;
}
