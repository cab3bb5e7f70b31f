// Fuzz target: a "PowerPoint Document" stream's record tree walked from its
// headers, every listing line built, and the factory object of every header
// made, cloned and read by the record body parser through a memory stream
// over the input.
#include "formats/officeart/EshObject.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptParserVisitor.h"
#include "formats/powerpoint/PptRecordTree.h"
#include "formats/storage/SsrwOOMemStream.h"
#include "foundation/base/CsException.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFFFFFFu)
        return 0;
    PptObjectFactory factory;
    factory.init();
    std::vector<uint8_t> bytes(data, data + size);
    void* buffer = bytes.data();
    SsrwOOMemStream stream(&buffer, static_cast<uint32_t>(bytes.size()));
    PptParserVisitor parser(*factory.getEshObjectFactory());
    parser.init(&stream);
    PptRecordTree::walk(data, static_cast<uint32_t>(size), [&](const PptRecordTree::Entry& e) {
        if (PptRecordTree::line(e).empty() || PptRecordTree::classColumn(factory, e, true).empty())
            __builtin_trap();
        try
        {
            PptRecordTree::parseEntry(factory, parser, e);
        }
        catch (const CsException&)
        {
        }
    }, true);
    return 0;
}
