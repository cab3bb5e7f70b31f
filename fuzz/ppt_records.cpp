// Fuzz target: a "PowerPoint Document" stream's record tree walked from its
// headers, every listing line built, and the factory object of every header
// made and cloned.
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptRecordTree.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFFFFFFu)
        return 0;
    PptObjectFactory factory;
    factory.init();
    PptRecordTree::walk(data, static_cast<uint32_t>(size), [&factory](const PptRecordTree::Entry& e) {
        if (PptRecordTree::line(e).empty() || PptRecordTree::classColumn(factory, e, true).empty())
            __builtin_trap();
    });
    return 0;
}
