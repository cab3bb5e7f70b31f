#include "formats/officeart/EshParseRecords.h"

#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshHeader.h"
#include "formats/officeart/EshObjectFactory.h"
#include "formats/officeart/EshParserVisitor.h"
#include "formats/officeart/EshRecord.h"
#include "formats/storage/SsrwOOMemStream.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/CsException.h"

namespace {

const uint32_t kMaxDepth = 64;

void walk(SsrwOOStream& stream, EshParserVisitor& parser, const EshObjectFactory& factory, uint64_t start,
          uint64_t end, uint32_t depth, const EshRecordCallback& onRecord)
{
    uint64_t p = start;
    while (p < end && end - p >= EshHeader::Size && p <= 0x7FFFFFFFu)
    {
        EshHeader header;
        parser.visit(header, static_cast<int32_t>(p));
        ChAutoPtr<EshRecord> record(factory.createRecord(header.m_recordType, header.m_version));
        if (record.getValue())
        {
            record.getValue()->setHeader(header);
            record.getValue()->accept(parser);
        }
        onRecord(record.getValue(), header, depth);
        EshContainer* container = dynamic_cast<EshContainer*>(record.getValue());
        if (container && depth + 1 < kMaxDepth)
        {
            // Children are read in order from the container's first payload
            // byte; the child list holds the same headers.
            const uint64_t childEnd = header.m_offset + EshHeader::Size +
                                      static_cast<uint64_t>(header.m_dataLength < 0 ? 0 : header.m_dataLength);
            walk(stream, parser, factory, header.m_offset + EshHeader::Size, childEnd < end ? childEnd : end,
                 depth + 1, onRecord);
        }
        // A negative length reads nothing and never moves backwards.
        p += EshHeader::Size + static_cast<uint64_t>(header.m_dataLength < 0 ? 0 : header.m_dataLength);
    }
}

} // namespace

bool EshParseRecords(SsrwOOStream& stream, uint32_t start, uint32_t end, const EshObjectFactory& factory,
                     const EshRecordCallback& onRecord)
{
    EshParserVisitor parser(&stream, factory);
    try
    {
        walk(stream, parser, factory, start, end, 0, onRecord);
    }
    catch (const CsException&)
    {
        return false;
    }
    return true;
}

bool EshParseRecordBytes(const unsigned char* data, uint32_t size, const EshRecordCallback& onRecord)
{
    void* buffer = const_cast<unsigned char*>(data);
    SsrwOOMemStream stream(&buffer, size);
    EshObjectFactory factory(true);
    return EshParseRecords(stream, 0, size, factory, onRecord);
}
