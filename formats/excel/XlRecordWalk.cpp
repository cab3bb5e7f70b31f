/*
 * Goes through a record stream header by header and describes the records to a callback. When
 * rewriting, a record passes through the factory, the parser visitor and the writer visitor, and
 * the bytes written are compared with the bytes read. The version given to the header reader and
 * the pivot line counts outlive a single record, so the records have to be taken in stream order
 * from the first one. A CsException ends the walk and is turned into the status, code and offset
 * of the result.
 */
#include "formats/excel/XlRecordTypes.h"
#include "formats/excel/XlRecordWalk.h"

#include "formats/excel/XlBof.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlPivotReader.h"
#include "formats/excel/XlRecord.h"
#include "formats/excel/XlRecordFactory.h"
#include "formats/excel/XlSst.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlStringExtractor.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/storage/SsrwOOStream.h"
#include "formats/storage/SsrwOOVectorStream.h"
#include "foundation/base/CsException.h"

#include <memory>

namespace {

using namespace XlRecordType;

// BIFF2, BIFF3 and BIFF4 have a BOF id of their own, while BIFF5 and BIFF8 share 0x0809, so a BOF
// of any of these ages is recognised and not only the kBof of the type list.
bool isBof(int16_t type)
{
    const uint16_t t = static_cast<uint16_t>(type);
    return t == 0x0009 || t == 0x0209 || t == 0x0409 || t == 0x0809;
}

// Writes a shared string table anew: every string fetched through the
// extractor and written after the counts, continuing at the record limit.
void rewriteSharedStrings(SsrwOOStream& stream, XlSst& sst, XlWriterVisitor& writer)
{
    XlExtSst noBuckets;
    XlStringExtractor strings;
    strings.setStringExtractor(&stream, sst, noBuckets);
    // The size of the body is not known yet, so the header starts out with the limit, as in
    // beginSized.
    sst.getHeader()->length = XlWriterVisitor::kMaxBody;
    writer.beginWrite(sst);
    SsrwOOStream& out = *writer.getStream();
    out.writeLEdword(sst.totalCount);
    out.writeLEdword(sst.uniqueCount);
    // One limit variable is handed to all strings in turn, so that a limit moved on while one
    // string is written holds for the next.
    unsigned long limit = writer.getRecordLimit();
    for (long i = 0; i < strings.getUniqueCount(); ++i)
    {
        XlString s;
        strings.getString(i, s);
        writer.writeBiffString(&s, &limit);
    }
    writer.endWrite();
}

// Where the stream's trailing zero bytes begin: the position after its last
// non-zero byte at or after `from`. Leaves the stream at its end.
uint32_t zeroTailFrom(SsrwOOStream& stream, uint32_t from)
{
    // With from = 100 and the bytes 0, 0, 5, 0 left, the last non-zero byte is at 102 and the
    // result is 103. If only zeros are left, the result is from itself, which the caller takes as
    // padding.
    stream.seek(static_cast<int32_t>(from), STG_START);
    uint32_t tail = from;
    uint32_t at = from;
    unsigned char chunk[4096];
    while (true)
    {
        uint32_t n = sizeof chunk;
        if (stream.getBytesAvailableToRead() == 0)
            break;
        stream.read(chunk, &n);
        if (n == 0)
            break;
        for (uint32_t i = 0; i < n; ++i)
            if (chunk[i])
                tail = at + i + 1;
        at += n;
    }
    return tail;
}

} // namespace

// The record passed to the callback is a local of the loop, so the callback must copy what it
// wants to keep. The next header is read where the stream stands after the call, so a callback
// that moves the stream must put it back.
XlWalkResult XlWalkRecords(SsrwOOStream& stream, unsigned short kind, bool rewrite,
                           const std::function<void(const XlWalkedRecord&)>& each)
{
    XlWalkResult result;
    XlParserVisitor parser(&stream);
    parser.setSkipGenericContents(false);
    unsigned char version = 9;
    uint32_t offset = 0;
    XlPivotLineCounts pivotLines;
    // Found at the first header of id 0: zeros from there to the end are
    // padding, where the walk ends.
    uint32_t zeroTail = 0;
    bool zeroTailKnown = false;
    try
    {
        stream.seek(0, STG_START);
        while (true)
        {
            offset = stream.getPos();
            XlHeader header;
            parser.getHeader(header, version);
            if (header.type == 0)
            {
                if (parser.getPhysicalType() == 0 && parser.getPhysicalLength() == 0 &&
                    stream.getBytesAvailableToRead() == 0)
                    break;
                if (!zeroTailKnown)
                {
                    // One scan serves all later headers of id 0, as the last non-zero byte of the
                    // stream stays where it is. A header with a non-zero length is not mistaken
                    // for padding: for a header at 100, a length byte set at 102 puts the tail at
                    // 103 or later. The scan moves the stream, so the code below seeks from offset
                    // again.
                    zeroTail = zeroTailFrom(stream, offset);
                    zeroTailKnown = true;
                }
                if (offset >= zeroTail)
                    break;
                // A record of id 0 with a body (a FILEPASS blanked by a
                // decryptor): listed and passed over, carried as it is.
                XlWalkedRecord line;
                line.offset = offset;
                line.className = XlRecordFactory::createdClassName(0, kind);
                line.length = parser.getPhysicalLength();
                stream.seek(static_cast<int32_t>(offset) + 4, STG_START);
                // A body longer than the rest of the stream is reported as damage at this header,
                // before a buffer is filled or the position moves past the end.
                if (stream.getBytesAvailableToRead() < line.length)
                    throw CsException(3002);
                if (rewrite)
                {
                    stream.seek(static_cast<int32_t>(offset), STG_START);
                    line.source.resize(4 + line.length);
                    uint32_t n = static_cast<uint32_t>(line.source.size());
                    stream.read(line.source.data(), &n);
                    line.source.resize(n);
                    // The record is copied without the factory or the visitors, so source and
                    // written are equal by construction.
                    line.written = line.source;
                    line.outcome = XlWalkedRecord::kSame;
                }
                stream.seek(static_cast<int32_t>(offset + 4 + line.length), STG_START);
                each(line);
                continue;
            }
            XlWalkedRecord line;
            line.offset = offset;
            line.id = static_cast<uint16_t>(parser.getPhysicalType());
            line.className = XlRecordFactory::createdClassName(header.type, kind);
            line.length = parser.getPhysicalLength();
            if (!rewrite)
            {
                parser.seekNextRecord();
                each(line);
                continue;
            }
            // The test comes before the record is created and before the callback, so FILEPASS
            // itself is not reported when rewriting. A plain listing has already gone on above and
            // passes over it.
            if (header.type == kFilePass)
            {
                result.status = XlWalkResult::kEncrypted;
                result.offset = offset;
                return result;
            }
            std::unique_ptr<XlRecord> record(XlRecordFactory::createRecord(header, kind));
            if (kind != 2)
                pivotLines.before(*record);
            try
            {
                record->accept(parser);
            }
            catch (const CsException& e)
            {
                // Other codes go on to the outer handler and end the walk as damage.
                if (e.m_code != 8003)
                    throw;
                // A layout of a version its class does not read: carried
                // as it is.
                stream.seek(static_cast<int32_t>(offset), STG_START);
                // The failed attempt may have read part of the body, so the header is read again
                // from its start before the generic record takes its contents.
                parser.getHeader(header, version);
                record.reset(new XlGenericRecord(header));
                record->accept(parser);
            }
            if (kind != 2)
                pivotLines.after(*record);
            const uint32_t next = stream.getPos();
            if (isBof(header.type) && kind != 2)
            {
                const XlBof* bof = dynamic_cast<const XlBof*>(record.get());
                // A BOF sets the version with which the headers after it are read. In a revision
                // log this step is left out.
                version = bof ? bof->substreamVersion() : record->getHeader()->version;
            }
            // Measured from where the parser stopped, this replaces the physical length. If the
            // parser joined a full body of 8224 bytes with a continuation of 100, the length is
            // 8224 + 4 + 100 = 8328, the inner header included.
            line.length = next - offset - 4;

            // The source bytes as they stand in the stream.
            stream.seek(static_cast<int32_t>(offset), STG_START);
            line.source.resize(next - offset);
            uint32_t n = static_cast<uint32_t>(line.source.size());
            stream.read(line.source.data(), &n);
            stream.seek(static_cast<int32_t>(next), STG_START);
            line.source.resize(n);

            // A new stream and writer for each record keep the output of earlier records out of
            // the comparison.
            SsrwOOVectorStream out;
            XlWriterVisitor writer(&out);
            // The strings of a shared string table are fetched from the source stream one by one,
            // so this record needs more than its accept.
            if (XlSst* sst = dynamic_cast<XlSst*>(record.get()))
                rewriteSharedStrings(stream, *sst, writer);
            else
                record->accept(writer);
            line.written = out.takeBytes();
            if (line.written.empty())
                line.outcome = XlWalkedRecord::kDropped;
            else if (line.written == line.source)
                line.outcome = XlWalkedRecord::kSame;
            else
                line.outcome = XlWalkedRecord::kChanged;
            each(line);
        }
    }
    catch (const CsException& e)
    {
        // Records reported before the failure stay reported. As offset is set before the header is
        // read, it points to the record at fault even if its header could not be read. A
        // CsException thrown by the callback ends up here too.
        result.status = XlWalkResult::kDamaged;
        result.code = e.m_code;
        result.offset = offset;
    }
    return result;
}
