/*
 * Splits the record stream into pivot groups on reading and sends the groups back out in order on
 * writing. A header is read first and its type decides whether the group goes on; a header that
 * ends it is put back, so the next reader meets it again. Each accepted record is created, read
 * through the visitor and appended, and for pivot tables a counter passes field counts from the
 * SXVIEW to the SXLI records after it.
 */
#include "formats/excel/XlPivotReader.h"

#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlPivotInfoTable.h"
#include "formats/excel/XlPivotTable.h"
#include "formats/excel/XlRecordFactory.h"
#include "formats/excel/XlRecordTypes.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/storage/SsrwOOStream.h"

#include <memory>

namespace {

using namespace XlRecordType;

// Reads the next header; false (stream back before it) when it ends the
// group.
template <class Ends>
bool nextInGroup(XlParserVisitor& parser, XlHeader& header, Ends ends)
{
    // The position is taken before the header is read, because the seek below must return to the
    // header's first byte.
    const long at = static_cast<long>(parser.getStream()->getPos());
    parser.getHeader(header, 9);
    if (header.type == 0 || ends(header.type))
    {
        parser.getStream()->seek(static_cast<int32_t>(at), STG_START);
        return false;
    }
    return true;
}

void readInto(XlParserVisitor& parser, XlHeader& header, XlCollection& group, XlPivotLineCounts* counts)
{
    // The unique_ptr frees the record if reading it throws; the group takes it only once it has
    // been read.
    std::unique_ptr<XlRecord> record(XlRecordFactory::createRecord(header));
    if (counts)
        counts->before(*record);
    record->accept(parser);
    if (counts)
        counts->after(*record);
    group.append(record.release());
}

} // namespace

void XlPivotLineCounts::before(XlRecord& record)
{
    if (XlSxLi* li = dynamic_cast<XlSxLi*>(&record))
    {
        // With 2 row fields and 1 column field, the first SXLI gets 2 and the second gets 1.
        // m_seen advances only inside a table.
        if (m_inTable)
            li->fieldsPerLine = m_seen++ == 0 ? m_rows : m_columns;
        return;
    }
    const short type = record.getHeader()->type;
    if (type == kWindow2 || type == kEof)
        m_inTable = false;
}

// Runs after reading because the view's field counts come from its body.
void XlPivotLineCounts::after(XlRecord& record)
{
    if (XlSxView* view = dynamic_cast<XlSxView*>(&record))
    {
        m_inTable = true;
        m_rows = view->rowFieldCount;
        m_columns = view->columnFieldCount;
        m_seen = 0;
    }
}

void XlReadPivotCaches(XlParserVisitor& parser, XlPivotInfoTable& table)
{
    XlHeader header;
    auto endsBlock = [](short t) { return t == kSxStream || t == kUsesElfs || t == kBoundSheet || t == kEof; };
    // The inner loop stops before the next SXIDSTM, which this test then reads again as the opener
    // of a new block.
    while (nextInGroup(parser, header, [](short t) { return t != kSxStream; }))
    {
        std::unique_ptr<XlPivotInfo> block(new XlPivotInfo());
        readInto(parser, header, *block, nullptr);
        while (nextInGroup(parser, header, endsBlock))
            readInto(parser, header, *block, nullptr);
        // Released only after append returns, so a throw there still frees the block.
        table.append(block.get());
        block.release();
    }
}

void XlReadPivotTable(XlParserVisitor& parser, XlPivotTable& table)
{
    XlHeader header;
    if (!nextInGroup(parser, header, [](short t) { return t != kSxView; }))
        return;
    XlPivotLineCounts counts;
    readInto(parser, header, table, &counts);
    auto endsTable = [](short t) { return t == kSxView || t == kWindow2 || t == kEof; };
    while (nextInGroup(parser, header, endsTable))
        readInto(parser, header, table, &counts);
}

namespace {

void writeGroup(XlWriterVisitor& writer, XlCollection& group)
{
    ChVector<XlRecord*>& records = group.records.m_vector;
    for (uint32_t i = 0; i < records.m_count; ++i)
        records[i]->accept(writer);
}

} // namespace

void XlWritePivotCaches(XlWriterVisitor& writer, XlPivotInfoTable& table)
{
    for (uint32_t i = 0; i < table.infos.m_count; ++i)
        writeGroup(writer, *table.infos[i]);
}

void XlWritePivotTable(XlWriterVisitor& writer, XlPivotTable& table)
{
    writeGroup(writer, table);
}
