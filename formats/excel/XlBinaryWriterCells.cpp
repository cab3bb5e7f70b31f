// The workbook writer's cell data: row blocks with their DBCELL records and
// the INDEX slots they fill, the cell records, drawing objects (OBJ, TXO,
// IMDATA), the background picture and long payloads cut into continuation
// records.
#include "formats/excel/XlBinaryWriter.h"

#include "formats/excel/XlCell.h"
#include "formats/excel/XlCellBytes.h"
#include "formats/excel/XlDrawingRecords.h"
#include "formats/excel/XlFormula.h"
#include "formats/excel/XlObjectRecords.h"
#include "formats/excel/XlRecordTypes.h"
#include "formats/excel/XlRow.h"
#include "formats/excel/XlSst.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using namespace XlRecordType;

// Gives a borrowed pointer back (sets the holder's slot to null) however
// the write ends, so that the record's destructor never frees it.
template <class T>
class Lent
{
public:
    // The record that owns the slot must be declared before its Lent: locals are destroyed in
    // reverse order, so the slot is null again by the time the record's destructor looks at it,
    // also when a write throws.
    Lent(T*& slot, T* value) : m_slot(slot) { m_slot = value; }
    ~Lent() { m_slot = nullptr; }

private:
    // A copy would clear the slot when it went away, while the first holder still had the value on
    // loan.
    Lent(const Lent&) = delete;
    Lent& operator=(const Lent&) = delete;
    T*& m_slot;
};

// Format, environment and image length stand before the image bytes in the first record. They
// count towards its body, so that record takes this many payload bytes fewer than its
// continuations.
constexpr uint32_t kImDataPrefix = 8;
// Gathered row blocks go to the stream once they hold this many bytes.
constexpr uint32_t kGatheredBlockBytes = 256 * 1024;
// Payload bytes in one record of a header or footer picture, the first as well as the following
// ones.
constexpr uint32_t kHfRoom = 8210;

} // namespace

// Sends one ROW through the visitor. Row blocks use writeRowRecord instead, which packs the same
// fields straight into the block buffer; a new row property has to be added in both.
void XlBinaryWriter::write(XlRowProperties& row)
{
    if (!m_visitor)
        throw CsException(3002);
    XlRow record;
    record.row = row.row;
    record.firstColumn = row.firstColumn;
    record.columnLimit = row.columnLimit;
    record.height = row.height;
    record.xf = row.xf;
    record.outlineLevel = row.outlineLevel;
    record.defaultHeight = row.defaultHeight;
    record.collapsed = row.collapsed;
    record.zeroHeight = row.zeroHeight;
    record.customHeight = row.customHeight;
    record.formatted = row.formatted;
    record.thickTop = row.thickTop;
    record.thickBottom = row.thickBottom;
    record.phonetic = row.phonetic;
    record.getHeader()->length = 16;
    record.accept(*m_visitor);
}

// A formula cell becomes up to three records in a fixed order: FORMULA, the base record of its
// table, shared or array formula, then STRING with a text result. Any other cell becomes one
// record chosen by its kind, and an unknown kind writes nothing.
void XlBinaryWriter::write(XlCell& cell)
{
    if (!m_visitor)
        throw CsException(3002);
    XlWriterVisitor& v = *m_visitor;
    if (cell.formula)
    {
        XlFormulaInfo& info = *cell.formula;
        {
            XlFormula record;
            // The tokens stay the property of the formula info; the record has them on loan for
            // this block.
            Lent<unsigned char> tokens(record.tokens, info.tokens);
            record.tokenLength = info.tokens ? info.tokenLength : 0;
            record.cce = info.cce;
            record.row = cell.row;
            record.column = cell.column;
            record.xf = cell.xf;
            record.alwaysCalc = info.alwaysCalc;
            record.calcOnLoad = info.calcOnLoad;
            record.shared = info.shared;
            record.clearErrors = info.clearErrors;
            // The cell's kind and value describe the cached result of the formula here, not a
            // constant.
            switch (cell.kind)
            {
            case XlCell::kBlank:
                record.setEmptyResult();
                break;
            case XlCell::kBoolean:
                record.setBooleanResult(cell.boolean != 0);
                break;
            case XlCell::kError:
                record.setErrorResult(cell.error);
                break;
            case XlCell::kNumber:
                record.setNumberResult(cell.number);
                break;
            default:
                // A text result keeps the record's own (string) result.
                break;
            }
            // The length is taken last, when tokens and result are both in place.
            record.getHeader()->length = static_cast<uint32_t>(record.getPersistLength());
            record.accept(v);
        }
        // The base record has to follow its FORMULA directly. At most one is written, and a shared
        // base goes before an array base if both are set.
        if (info.baseKind == XlFormulaInfo::kTable && info.tableBase)
        {
            info.tableBase->getHeader()->length = static_cast<uint32_t>(info.tableBase->getPersistLength());
            info.tableBase->accept(v);
        }
        else if (info.baseKind == XlFormulaInfo::kSharedOrArray && info.shareBase)
        {
            info.shareBase->getHeader()->length = static_cast<uint32_t>(info.shareBase->getPersistLength());
            info.shareBase->accept(v);
        }
        else if (info.baseKind == XlFormulaInfo::kSharedOrArray && info.arrayBase)
        {
            info.arrayBase->getHeader()->length = static_cast<uint32_t>(info.arrayBase->getPersistLength());
            info.arrayBase->accept(v);
        }
        // Presence of the string decides, not the cell's kind. STRING comes after the base record
        // because a reader expects it behind whatever belongs to the FORMULA.
        if (cell.string)
        {
            XlFmlaString result;
            Lent<XlString> text(result.string, cell.string);
            result.getHeader()->length = static_cast<uint32_t>(result.getPersistLength());
            result.accept(v);
        }
        return;
    }
    switch (cell.kind)
    {
    case XlCell::kBlank:
    {
        XlBlank record;
        record.row = cell.row;
        record.column = cell.column;
        record.xf = cell.xf;
        record.accept(v);
        break;
    }
    case XlCell::kBoolean:
    case XlCell::kError:
    {
        XlBoolErr record;
        record.row = cell.row;
        record.column = cell.column;
        record.xf = cell.xf;
        // One record type serves both kinds, and isError tells a reader how to take the value:
        // error code 7 is written as value 7 with isError 1, while a true boolean is value 1 with
        // isError 0.
        record.isError = cell.kind == XlCell::kError ? 1 : 0;
        record.value = record.isError ? static_cast<uint8_t>(cell.error) : (cell.boolean ? 1 : 0);
        record.accept(v);
        break;
    }
    case XlCell::kNumber:
    {
        XlNumberFP record;
        record.row = cell.row;
        record.column = cell.column;
        record.xf = cell.xf;
        record.value = cell.number;
        record.accept(v);
        break;
    }
    case XlCell::kString:
    {
        // A string moved to the shared strings keeps only its index.
        if (cell.string && cell.string->index >= 0 && cell.string->text.m_length == 0)
        {
            XlLabelSst record;
            record.row = cell.row;
            record.column = cell.column;
            record.xf = cell.xf;
            record.index = cell.string->index;
            record.accept(v);
            break;
        }
        // A string that still holds its text, or has no index, is written inline; the cell keeps
        // ownership of the text.
        XlLabel record;
        Lent<XlString> text(record.text, cell.string);
        record.row = cell.row;
        record.column = cell.column;
        record.xf = cell.xf;
        record.getHeader()->length = record.getPersistLength();
        record.accept(v);
        break;
    }
    default:
        break;
    }
}

using XlCellBytes::put16;
using XlCellBytes::put32;

// The stream position that the next block byte will have once the gathered bytes are out: with the
// stream at 1000 and 200 bytes gathered it is 1200. This holds as long as nothing else reaches the
// stream before those bytes.
uint32_t XlBinaryWriter::blockPosition() const
{
    return m_stream->getPos() + m_blockUsed;
}

// Reserves a whole record in the block buffer, fills in its header and returns the start of the
// body. The caller must set every body byte, as the buffer is reused, and must be done with the
// pointer before the next reservation, since growth may move the bytes.
uint8_t* XlBinaryWriter::blockRecord(uint16_t type, uint32_t length)
{
    uint8_t* p = rowBlockRoom(4 + static_cast<size_t>(length));
    put16(p, type);
    put16(p + 2, static_cast<uint16_t>(length));
    rowBlockWritten(p + 4 + length);
    return p + 4;
}

// The argument is the total size wanted, not the increase. At least doubling keeps repeated growth
// cheap: an empty buffer asked for 20 bytes gets 65536, and one of 65536 asked for 70000 gets
// 131072.
void XlBinaryWriter::growBlock(size_t need)
{
    m_blockBytes.resize(std::max<size_t>(need, std::max<size_t>(2 * m_blockBytes.size(), 64 * 1024)));
}

void XlBinaryWriter::flushBlock()
{
    if (m_blockUsed == 0)
        return;
    const uint32_t n = m_blockUsed;
    uint32_t count = n;
    // Cleared along with the write, so that blockPosition does not count these bytes twice once
    // the stream has advanced.
    m_blockUsed = 0;
    m_stream->write(m_blockBytes.data(), &count);
    // The stream reports through count how many bytes it took; a short write ends the save.
    if (count != n)
        throw CsException(1);
}

// Starts a block. The calls must then run in this order: writeRowRecord for all rows,
// beginRowCells and the cells for each row in turn, and endRowBlock.
void XlBinaryWriter::beginRowBlock()
{
    // A full INDEX takes no more blocks.
    if (m_indexSwitch && m_rowBlockCounter >= m_indexSlots)
        m_indexSwitch = false;
    // Done before the block's start is taken, so that anything written to reach this state lies
    // ahead of the block.
    ensureSemanticObjectOrderMaintained(kRowBlocks);
    if (!m_visitor || !m_stream)
        throw CsException(3002);
    // Gathered blocks stay ahead of this one.
    if (!m_gatherBlocks)
        m_blockUsed = 0;
    // The place of the block's first ROW, from which the DBCELL measures its distance.
    m_blockStart = blockPosition();
    m_blockReference = m_blockStart;
    m_blockRowWritten = false;
    m_blockOffsets.clear();
}

void XlBinaryWriter::writeRowRecord(const XlRowProperties& r)
{
    uint8_t* p = blockRecord(kRow, 16);
    put16(p, r.row);
    put16(p + 2, static_cast<uint16_t>(r.firstColumn));
    put16(p + 4, static_cast<uint16_t>(r.columnLimit));
    // The low 15 bits are the height and the top bit marks it as the default one: height 300
    // (0x012C) with defaultHeight set gives 0x812C.
    put16(p + 6, static_cast<uint16_t>((r.height & 0x7FFF) | (r.defaultHeight ? 0x8000 : 0)));
    // These reserved words are written out because the buffer can still hold bytes of an earlier
    // block.
    put16(p + 8, 0);
    put16(p + 10, 0);
    // Bit 0x100 is set in every ROW. Outline level 2 on a collapsed, formatted row gives 0x0192.
    put16(p + 12, static_cast<uint16_t>((r.outlineLevel & 7) | (r.collapsed ? 0x10 : 0) | (r.zeroHeight ? 0x20 : 0) |
                                        (r.customHeight ? 0x40 : 0) | (r.formatted ? 0x80 : 0) | 0x100));
    // The XF index has 12 bits and shares its word with the border and phonetic flags: XF 15 with
    // a thick top gives 0x100F.
    put16(p + 14, static_cast<uint16_t>((r.xf & 0x0FFF) | (r.thickTop ? 0x1000 : 0) | (r.thickBottom ? 0x2000 : 0) |
                                        (r.phonetic ? 0x4000 : 0)));
    // Row 0's cell offset runs from the second ROW to its first cell.
    if (!m_blockRowWritten)
        m_blockReference = blockPosition();
    // The reference now stands 20 bytes after the block's start, at the end of the first ROW, and
    // later ROWs leave it there.
    m_blockRowWritten = true;
}

void XlBinaryWriter::beginRowCells()
{
    // Every later row's offset runs from the previous row's first cell.
    const uint32_t here = blockPosition();
    // With three ROWs of 20 bytes the cells begin at 60 and the reference is at 20, so the first
    // offset is 40. If the first row's cells take 28 bytes, the second offset is 28. A row without
    // cells makes the next offset 0.
    m_blockOffsets.push_back(static_cast<unsigned short>(here - m_blockReference));
    m_blockReference = here;
}

// Blank, boolean, error, number and shared string cells are packed into the block buffer. Formulas
// and inline text take the slower way through the visitor, which writes to the stream.
void XlBinaryWriter::writeRowBlockCell(XlCell& cell)
{
    if (!cell.formula)
    {
        switch (cell.kind)
        {
        case XlCell::kBlank:
            writeBlankCell(cell.row, cell.column, cell.xf);
            return;
        case XlCell::kBoolean:
            writeBoolErrCell(cell.row, cell.column, cell.xf, cell.boolean ? 1 : 0, false);
            return;
        case XlCell::kError:
            writeBoolErrCell(cell.row, cell.column, cell.xf, static_cast<uint8_t>(cell.error), true);
            return;
        case XlCell::kNumber:
            writeNumberCell(cell.row, cell.column, cell.xf, cell.number);
            return;
        case XlCell::kString:
            // A string moved to the shared strings keeps only its index.
            if (cell.string && cell.string->index >= 0 && cell.string->text.m_length == 0)
            {
                writeSharedStringCell(cell.row, cell.column, cell.xf, cell.string->index);
                return;
            }
            break;
        default:
            break;
        }
    }
    // The records the visitor writes follow the bytes gathered before them.
    flushBlock();
    // With the buffer empty, blockPosition equals the stream position, so offsets taken after this
    // cell remain right.
    write(cell);
}

// Closes a block with its DBCELL and enters that record's position in the INDEX slots. Without an
// INDEX no DBCELL is written either.
void XlBinaryWriter::endRowBlock(uint16_t firstRow, uint16_t lastRow)
{
    if (m_indexSwitch)
    {
        const uint32_t dbCell = blockPosition();
        if (m_rowBlockCounter == 0)
            m_indexFirstRow = firstRow;
        // The end is exclusive and is widened before adding: last row 65535 gives 65536 rather
        // than 0.
        m_indexRowEnd = static_cast<uint32_t>(lastRow) + 1;
        m_indexDbCells[m_rowBlockCounter] = dbCell;
        // The last slot points at the newest DBCELL until its own block.
        if (static_cast<uint32_t>(m_rowBlockCounter) + 1 < m_indexSlots)
            m_indexDbCells[m_indexSlots - 1u] = dbCell;
        m_indexPending = true;
        const uint32_t n = static_cast<uint32_t>(m_blockOffsets.size());
        // The body is the distance back to the first ROW and one 16-bit offset per row, so three
        // rows give 10 bytes. dbCell had to be read before this call, which moves blockPosition
        // on.
        uint8_t* p = blockRecord(kDbCell, 2 * n + 4);
        put32(p, dbCell - m_blockStart);
        for (uint32_t i = 0; i < n; ++i)
            put16(p + 4 + 2 * i, m_blockOffsets[i]);
    }
    // Without gathering each block goes out at once; with it, small blocks collect into larger
    // writes.
    if (!m_gatherBlocks || m_blockUsed >= kGatheredBlockBytes)
        flushBlock();
    ++m_rowBlockCounter;
}

// Has to follow the last gathered block before other records are written, or they would land ahead
// of bytes whose positions are already in the INDEX.
void XlBinaryWriter::endRowBlocks()
{
    m_gatherBlocks = false;
    flushBlock();
}

void XlBinaryWriter::write(XlRowBlock& block)
{
    const uint32_t n = block.getRowCount();
    if (n == 0)
        throw CsException(3002);
    // All rows are checked before the first byte is written, so that an incomplete block throws
    // without leaving half of itself in the stream.
    for (uint32_t i = 0; i < n; ++i)
    {
        if (!block.rows[i] || !block.rows[i]->properties)
            throw CsException(1003);
    }
    beginRowBlock();
    // All ROW records stand together ahead of the first cell; the offset arithmetic in
    // beginRowCells depends on this.
    for (uint32_t i = 0; i < n; ++i)
        writeRowRecord(*block.rows[i]->properties);
    for (uint32_t i = 0; i < n; ++i)
    {
        // Called for rows without cells too, since the DBCELL needs an offset for each row.
        beginRowCells();
        XlCellRow& row = *block.rows[i];
        for (uint32_t c = 0; c < row.cells.m_count; ++c)
        {
            if (row.cells[c])
                writeRowBlockCell(*row.cells[c]);
        }
    }
    endRowBlock(block.getMinRow(), block.getMaxRow());
}

// Writes the record header and the image prefix alone. The image bytes follow through
// write(XlBinaryData&), which cuts them on the assumption that this record was filled to its limit
// first.
void XlBinaryWriter::writeImDataHeader(int16_t type, int32_t format, int32_t environment, uint32_t length)
{
    XlImData record;
    record.getHeader()->type = type;
    record.format = format;
    record.environment = environment;
    record.imageLength = length;
    // The sum is formed in 64 bits so that a length near the 32-bit limit cannot wrap. An image of
    // 100 bytes gives 108; a large one is capped at kMaxBody and the rest goes into CONTINUE
    // records.
    record.getHeader()->length =
        static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(length) + kImDataPrefix, XlWriterVisitor::kMaxBody));
    record.accept(*m_visitor);
}

void XlBinaryWriter::write(XlGraphicsInfo& graphics)
{
    ensureSemanticObjectOrderMaintained(kGraphics);
    // This object type writes no records, though the writer's state has already been brought to
    // the graphics.
    if (graphics.objectType == 48)
        return;
    XlWriterVisitor& v = *m_visitor;
    {
        // The sub-records lend the object's bytes.
        XlObjBiff8 obj;
        // Declared after obj and so destroyed before it, also when a write throws.
        struct Release
        {
            XlObjBiff8& record;
            ~Release() { record.releaseSubRecords(); }
        } release{obj};
        for (uint32_t i = 0; i < graphics.getStateElementCount(); ++i)
        {
            const XlGraphicsInfo::XlObjData* element = graphics.getStateElement(i);
            if (!element)
                continue;
            // The declared length is passed apart from the bytes held, as the two may differ. The
            // sub-record joins obj before it borrows its contents, so that Release covers the loan
            // from the start.
            XlGenericRecord* sub = new XlGenericRecord(static_cast<short>(element->subRecordType),
                                                       static_cast<short>(element->declaredLength), 9);
            obj.appendSubRecord(sub);
            sub->contents = element->data;
            sub->contentsLength = element->data ? element->dataLength : 0;
        }
        obj.objectType = graphics.objectType;
        obj.objectId = graphics.objectId;
        obj.getHeader()->length = obj.getPersistLength();
        obj.accept(v);
    }
    if (graphics.hasText)
    {
        // The empty client text box of the shape, then its text.
        static unsigned char textBox[8] = {0x00, 0x00, 0x0D, 0xF0, 0x00, 0x00, 0x00, 0x00};
        // The text needs its own MSODRAWING between the OBJ and the TXO. The bytes are static and
        // must be taken back before the record goes.
        XlMsoDrawing drawing;
        Lent<unsigned char> bytes(drawing.drawing, textBox);
        drawing.drawingLength = 8;
        drawing.getHeader()->length = 8;
        drawing.accept(v);

        XlTxo txo;
        Lent<XlString> text(txo.text, graphics.text);
        Lent<unsigned char> formula(txo.formula, graphics.textFormula);
        txo.formulaLength = graphics.textFormula ? graphics.textFormulaLength : 0;
        txo.rotation = graphics.rotation;
        txo.verticalAlignment = graphics.verticalAlignment;
        txo.horizontalAlignment = graphics.horizontalAlignment;
        txo.lockText = graphics.lockText;
        txo.reserved = graphics.textReserved;
        txo.emptyTextFont = graphics.emptyTextFont;
        txo.accept(v);
    }
    else if (graphics.hasPicture)
    {
        // Reached only without text, which takes precedence over a picture. Just the header is
        // written here; the picture bytes arrive as XlBinaryData of type kImData.
        writeImDataHeader(kImData, graphics.pictureFormat, graphics.pictureEnvironment,
                          static_cast<uint32_t>(graphics.pictureLength));
    }
}

void XlBinaryWriter::write(XlSheetBackgroundInfo& background)
{
    if (!m_visitor)
        throw CsException(3002);
    // The background has the same layout as a picture under another record type, and its bytes
    // follow as XlBinaryData of type kBitmap.
    writeImDataHeader(kBitmap, background.format, background.environment, background.pictureLength);
}

// Writes one piece of a payload that may come in several. No state is kept between calls: where
// the piece falls within the records is worked out from its offset, so pieces must come in order
// and without gaps.
void XlBinaryWriter::write(XlBinaryData& data)
{
    if (!m_visitor)
        throw CsException(3002);
    // The buffer's m_type carries the piece's offset in the whole payload, and limit the payload's
    // full size.
    const uint32_t offset = data.data.m_type;
    const uint32_t total = data.limit;
    const unsigned char* bytes = data.data.m_pBuffer;
    if (!bytes || data.data.m_length == 0 || offset >= total)
        return;
    // Never more than the payload has room for.
    const uint32_t size = std::min(data.data.m_length, total - offset);
    SsrwOOStream& s = *m_stream;
    auto put = [&s](const unsigned char* p, uint32_t n) {
        uint32_t count = n;
        s.write(p, &count);
        if (count != n)
            throw CsException(1);
    };
    // A payload that begins with a BOF already consists of records and goes out uncut.
    if (data.firstRecordType == kBof)
    {
        put(bytes, size);
        return;
    }
    uint32_t first = XlWriterVisitor::kMaxBody;
    uint32_t next = XlWriterVisitor::kMaxBody;
    if (data.firstRecordType == kImData || data.firstRecordType == kBitmap)
        first = XlWriterVisitor::kMaxBody - kImDataPrefix;
    else if (data.firstRecordType == kHfPicture)
        first = next = kHfRoom;
    // Room left in the record holding the offset; 0 on a record end.
    uint32_t room = offset < first ? first - offset : (offset - first) % next == 0 ? 0 : next - (offset - first) % next;
    // For a header or footer picture at offset 10000, 1790 bytes of the second record are filled
    // and its room is 6420. At offset 8210 the room is 0 and the loop opens the next record
    // itself.
    uint32_t done = 0;
    while (done < size)
    {
        // Opened only when bytes remain, so a payload that ends exactly on a record's end gets no
        // empty record after it.
        if (room == 0)
        {
            // The length covers what the whole payload still needs, not just this piece: with
            // 20000 bytes in all and a first piece of 10000, the second record announces 8210,
            // gets 1790 now and the rest from the next piece.
            const uint32_t n = std::min(next, total - offset - done);
            if (data.firstRecordType == kHfPicture)
            {
                // These pictures go on in records of their own type instead of CONTINUE.
                m_visitor->writeHfPictureHeader(n, 6);
            }
            else
            {
                XlHeader header(kContinue, n, 9);
                m_visitor->visit(header, 9);
            }
            room = next;
        }
        const uint32_t n = std::min(room, size - done);
        put(bytes + done, n);
        done += n;
        room -= n;
    }
}
