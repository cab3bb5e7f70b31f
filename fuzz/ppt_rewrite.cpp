// Fuzz target: every atom of a "PowerPoint Document" stream read by the
// record body parser and written back into memory by the record body writer
// (zelvane ppt-records --rewrite), its body compared with the one it came
// from.
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptParserVisitor.h"
#include "formats/powerpoint/PptRecordRewrite.h"
#include "formats/powerpoint/PptRecordTree.h"
#include "formats/storage/SsrwOOMemStream.h"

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
    uint32_t textLength = 0;
    PptRecordTree::walk(data, static_cast<uint32_t>(size), [&](const PptRecordTree::Entry& e) {
        if (e.header.m_version == EshHeader::ContainerVersion || e.header.m_recordType == 0x138B)
            return;
        // Every failure is caught inside: the column names it.
        if (PptRecordRewrite::column(factory, parser, e, data, static_cast<uint32_t>(size), textLength).empty())
            __builtin_trap();
        if (const uint32_t n = PptRecordRewrite::textLengthOf(e.header))
            textLength = n;
    });
    return 0;
}
