// The row and cell reads of the workbook reader: row blocks, single rows,
// row properties and single cells of the selected sheet, with formulas and
// the cells packed in MULRK and MULBLANK records.
#include "formats/excel/XlBinaryReader.h"

#include "formats/excel/XlCell.h"
#include "formats/excel/XlDocumentProperties.h"
#include "formats/excel/XlFieldCursor.h"
#include "formats/excel/XlFormula.h"
#include "formats/excel/XlObjectFactory.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRecordTypes.h"
#include "formats/excel/XlRow.h"
#include "formats/excel/XlSst.h"
#include "formats/excel/XlString.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/CsException.h"

#include <algorithm>

namespace {

using namespace XlRecordType;


// The row of a block that has the number, or null.
XlCellRow* rowOf(XlRowBlock& block, uint16_t number)
{
    for (uint32_t i = 0; i < block.rows.m_count; ++i)
        if (block.rows[i]->properties->row == number)
            return block.rows[i];
    return nullptr;
}

} // namespace

bool XlBinaryReader::isCell(XlHeader& header) const
{
    switch (typeOf(header))
    {
    case 0x0201:
    case 0x0203:
    case 0x0204:
    case 0x0004:
    case 0x0205:
    case 0x027E:
    case kMulRk:
    case kMulBlank:
    case 0x00FD:
    case 0x00D6:
    case kFormula:
    case 0x0206:
    case 0x0406:
        return true;
    default:
        return false;
    }
}

void XlBinaryReader::readRowInfo(XlRowProperties& row)
{
    row.initialised = 0;
    XlHeader h;
    readHeader(h);
    if (typeOf(h) != kRow)
        return;
    XlRow record(h);
    readInto(record);
    record.copyTo(row);
}

void XlBinaryReader::SetNextRowLoc()
{
    m_nextRow = static_cast<int32_t>(m_parser->getHeaderPosition());
}

void XlBinaryReader::clearWaitingCells()
{
    m_waiting.clear();
}

void XlBinaryReader::readCell(XlCell& cell)
{
    XlHeader h;
    readHeader(h);
    readCellBody(h, cell);
}

namespace {

// The fixed body length of a BLANK, NUMBER, RK, LABELSST or BOOLERR
// record, else 0.
uint32_t plainCellLength(uint16_t type)
{
    switch (type)
    {
    case 0x0201:
        return 6;
    case 0x0203:
        return 14;
    case 0x027E:
    case 0x00FD:
        return 10;
    case 0x0205:
        return 8;
    default:
        return 0;
    }
}

// Where a cell stands in the order of a block's cells: by row, then column.
int64_t placeOf(uint16_t row, int16_t column)
{
    return static_cast<int64_t>(row) << 16 | static_cast<uint16_t>(column + 0x8000);
}

// The cell of such a record from its body's bytes, as the record's own read
// decodes them.
void decodePlainCell(uint16_t type, const uint8_t* bytes, XlCell& cell)
{
    XlFieldCursor f(bytes);
    const uint16_t row = f.u16();
    const int16_t column = f.s16();
    const int16_t xf = f.s16();
    switch (type)
    {
    case 0x0201:
        cell.setBlank();
        break;
    case 0x0203:
        cell.setNumber(f.f64());
        break;
    case 0x027E:
        cell.setNumber(XlRk::decode(f.s32()));
        break;
    case 0x0205:
    {
        const uint8_t value = f.u8();
        if (f.u8() == 1)
            cell.setError(static_cast<XlErrorEnum>(value));
        else
            cell.setBoolean(value != 0);
        break;
    }
    default:
        cell.setStringIndex(f.s32());
        break;
    }
    cell.row = row;
    cell.column = column;
    cell.xf = xf;
}

// Gives the cell to the block as XlRowBlock::takeCell does. A cell of the
// row that took the last one (or of the row after it) that goes after that
// row's last cell, the order of a file's records, is appended in place;
// any other goes the long way.
bool giveCell(XlRowBlock& block, XlCell* cell)
{
    uint32_t i = block.cachedIndex;
    const uint32_t count = block.rows.m_count;
    if (i >= count || cell->row < block.cachedRow)
        return block.takeCell(cell);
    XlCellRow* row = block.rows[i];
    if (cell->row != block.cachedRow || !row->properties || row->properties->row != cell->row)
    {
        if (i + 1 >= count)
            return block.takeCell(cell);
        row = block.rows[i + 1];
        if (!row->properties || row->properties->row != cell->row)
            return block.takeCell(cell);
        ++i;
    }
    XlRowProperties& p = *row->properties;
    const uint32_t held = row->cells.m_count;
    if (!p.initialised || cell->column <= (held ? row->cells[held - 1]->column : -1))
        return block.takeCell(cell);
    block.cachedIndex = static_cast<uint16_t>(i);
    block.cachedRow = cell->row;
    if (held == 0)
        p.firstColumn = cell->column;
    if (p.columnLimit <= cell->column)
        p.columnLimit = static_cast<int16_t>(cell->column + 1);
    row->cells.push_back(cell);
    return true;
}

} // namespace

bool XlBinaryReader::readPlainCell(const XlHeader& h, XlCell& cell)
{
    const uint32_t n = plainCellLength(typeOf(h));
    if (n == 0)
        return false;
    // The body is held in clear in the stream's window: its fields are
    // decoded where they lie.
    uint32_t held = 0;
    const long body = static_cast<long>(m_stream->getPos());
    const uint8_t* bytes = m_encrypted || h.length < n ? nullptr : m_stream->peekStored(&held);
    if (!bytes || held < n || m_parser->getNextRecordPosition() != body + static_cast<long>(h.length))
        return false;
    decodePlainCell(typeOf(h), bytes, cell);
    m_stream->seek(static_cast<int32_t>(body + static_cast<long>(h.length)), STG_START);
    return true;
}

bool XlBinaryReader::hasPlainRow(XlRowBlock& block, uint16_t row)
{
    // Rows ascend, and so do the places of the plain cells: the search goes
    // on from the last one's row.
    const uint32_t count = block.rows.m_count;
    uint32_t i = m_plainRow;
    while (i < count)
    {
        const XlRowProperties* p = block.rows[i]->properties;
        if (p && p->row >= row)
            break;
        ++i;
    }
    if (i >= count || block.rows[i]->properties->row != row || !block.rows[i]->properties->initialised)
        return false;
    m_plainRow = i;
    return true;
}

void XlBinaryReader::takeCellRecord(uint16_t type, const uint8_t* bytes, XlRowBlock& block)
{
    std::unique_ptr<XlCell> cell = newCell();
    decodePlainCell(type, bytes, *cell);
    XlCell* c = cell.release();
    if (!giveToBlock(block, c))
        m_waiting.emplace_back(c);
}

bool XlBinaryReader::takePlainCells(XlHeader& h, XlRowBlock& block, uint16_t first, uint16_t last)
{
    // The header just read: a plain record, read whole, with the stream at
    // its body, not delivered yet.
    long at = m_parser->getHeaderPosition();
    if (m_encrypted || m_compressed || m_parser->isInsideFrtWrapper() ||
        m_parser->getNextRecordPosition() != at + 4 + static_cast<long>(h.length) ||
        static_cast<long>(m_stream->getPos()) != at + 4 || at <= m_cellHighWater)
        return false;
    uint32_t held = 0;
    const uint8_t* bytes = m_stream->peekStored(&held);
    if (!bytes)
        return false;
    // b: the current record's body, with rest bytes held from there on.
    // Its header is h's and the parser's while told; the parser is told of
    // it only before anything that may fail and when the run ends. Each
    // record lies past the one before, so none of the run was delivered.
    const uint8_t* b = bytes;
    uint32_t rest = held;
    bool took = false;
    bool told = true;
    uint16_t type = typeOf(h);
    uint32_t length = h.length;
    std::vector<XlPlainCell>* const plain = m_plain;
    // The place of the last cell the block took, kept here while plain
    // cells are taken and given back around a cell taken the long way.
    int64_t lastPlace = m_lastPlace;
    // The row of the last plain cell, once there is one.
    int32_t plainRow = -1;
    while (true)
    {
        const uint32_t n = plainCellLength(type);
        // The body and the next record's header lie in the bytes held.
        if (n == 0 || length < n || rest < length || rest - length < 4)
            break;
        XlFieldCursor f(b);
        const uint16_t row = f.u16();
        if (row < first || row > last)
            break;
        const int16_t column = f.s16();
        const int64_t place = placeOf(row, column);
        // A cell that goes after every cell the block took, in a row it has,
        // is a plain cell; a LABELSST of a negative index is not (it reads
        // as no shared string).
        bool isPlain = plain && place > lastPlace && (row == plainRow || hasPlainRow(block, row));
        if (isPlain && type == 0x00FD)
            isPlain = static_cast<int32_t>(XlFieldCursor(b + 6).u32()) >= 0;
        if (isPlain)
        {
            // Filled in where the list keeps it: a cell put together aside
            // and copied in whole would be read back before its field
            // stores were done, a stall on every cell.
            XlPlainCell& cell = plain->emplace_back();
            cell.row = row;
            cell.column = column;
            cell.xf = f.s16();
            switch (type)
            {
            case 0x0203:
                cell.kind = XlPlainCell::kNumber;
                cell.number = f.f64();
                break;
            case 0x027E:
                cell.kind = XlPlainCell::kNumber;
                cell.number = XlRk::decode(f.s32());
                break;
            case 0x0201:
                cell.kind = XlPlainCell::kBlank;
                break;
            case 0x0205:
            {
                const uint8_t value = f.u8();
                const bool error = f.u8() == 1;
                cell.kind = error ? XlPlainCell::kError : XlPlainCell::kBoolean;
                cell.code = error ? value : (value != 0 ? 1 : 0);
                break;
            }
            default:
                cell.index = f.s32();
                cell.kind = XlPlainCell::kStringIndex;
                break;
            }
            lastPlace = place;
            plainRow = row;
        }
        else
        {
            m_cellHighWater = static_cast<int32_t>(at);
            m_lastPlace = lastPlace;
            if (!told)
            {
                m_parser->takeHeader(h, m_globalsVersion, at, static_cast<int16_t>(type), length);
                told = true;
            }
            takeCellRecord(type, b, block);
            lastPlace = m_lastPlace;
        }
        took = true;
        const uint8_t* next = b + length;
        const uint16_t nextType = static_cast<uint16_t>(next[0] | next[1] << 8);
        const uint32_t nextLength = static_cast<uint32_t>(next[2] | next[3] << 8);
        m_cellHighWater = static_cast<int32_t>(at);
        at += 4 + static_cast<long>(length);
        b = next + 4;
        rest -= length + 4;
        if (nextType == 0 || nextType == 0x0851 || nextType == 0x0854 || rest < nextLength)
        {
            // A header that needs the full read, or a record not held
            // whole.
            m_lastPlace = lastPlace;
            seekTo(at);
            readHeader(h);
            return true;
        }
        type = nextType;
        length = nextLength;
        told = false;
    }
    m_lastPlace = lastPlace;
    if (!told)
        m_parser->takeHeader(h, m_globalsVersion, at, static_cast<int16_t>(type), length);
    if (took)
        seekTo(at + 4);
    return took;
}

bool XlBinaryReader::giveToBlock(XlRowBlock& block, XlCell* cell)
{
    if (!m_plain)
        return giveCell(block, cell);
    const int64_t place = placeOf(cell->row, cell->column);
    if (place <= m_lastPlace && !m_plain->empty() &&
        place <= placeOf(m_plain->back().row, m_plain->back().column))
    {
        const auto at = std::lower_bound(m_plain->begin(), m_plain->end(), place,
                                         [](const XlPlainCell& c, int64_t p) { return placeOf(c.row, c.column) < p; });
        if (at != m_plain->end() && placeOf(at->row, at->column) == place)
        {
            std::unique_ptr<XlCell> dropped(cell);
            dropped->clear();
            m_spareCells.push_back(std::move(dropped));
            return true;
        }
    }
    if (!giveCell(block, cell))
        return false;
    if (place > m_lastPlace)
        m_lastPlace = place;
    return true;
}

void XlBinaryReader::read(XlRowBlock& block, std::vector<XlPlainCell>& plain)
{
    plain.clear();
    m_plain = &plain;
    m_lastPlace = -1;
    m_plainRow = 0;
    struct Done
    {
        std::vector<XlPlainCell>*& plain;
        ~Done() { plain = nullptr; }
    } done{m_plain};
    read(block);
}

void XlBinaryReader::readCellBody(XlHeader& h, XlCell& cell)
{
    if (readPlainCell(h, cell))
        return;
    // The single-cell records are read into records on the stack: they are
    // copied into the cell and done with.
    switch (typeOf(h))
    {
    case 0x0204:
    case 0x0004:
    {
        XlLabel r(h);
        readInto(r);
        cell.takeString(r.text);
        r.text = nullptr;
        cell.row = r.row;
        cell.column = r.column;
        cell.xf = r.xf;
        return;
    }
    case 0x00D6:
    {
        XlRString r(h);
        readInto(r);
        cell.takeString(r.text);
        r.text = nullptr;
        cell.row = r.row;
        cell.column = static_cast<int16_t>(r.column);
        cell.xf = static_cast<int16_t>(r.formatIndex);
        return;
    }
    case 0x00FD:
    {
        XlLabelSst r(h);
        readInto(r);
        cell.setStringIndex(static_cast<int32_t>(r.index));
        cell.row = r.row;
        cell.column = r.column;
        cell.xf = r.xf;
        return;
    }
    case 0x0201:
    {
        XlBlank r(h);
        readInto(r);
        cell.setBlank();
        cell.row = r.row;
        cell.column = r.column;
        cell.xf = r.xf;
        return;
    }
    case 0x0203:
    {
        XlNumberFP r(h);
        readInto(r);
        cell.setNumber(r.value);
        cell.row = r.row;
        cell.column = r.column;
        cell.xf = r.xf;
        return;
    }
    case 0x027E:
    {
        XlRk r(h);
        readInto(r);
        cell.setNumber(XlRk::decode(r.value));
        cell.row = r.row;
        cell.column = r.column;
        cell.xf = r.xf;
        return;
    }
    case 0x0205:
    {
        XlBoolErr r(h);
        readInto(r);
        if (r.isError)
            cell.setError(static_cast<XlErrorEnum>(r.value));
        else
            cell.setBoolean(r.value != 0);
        cell.row = r.row;
        cell.column = r.column;
        cell.xf = r.xf;
        return;
    }
    case kFormula:
    case 0x0206:
    case 0x0406:
        processFormula(cell, h);
        return;
    case kMulRk:
    {
        m_compressed.reset();
        std::unique_ptr<XlMulRk> r = readAs<XlMulRk>(h);
        if (r->count == 0)
            throw CsException(3002);
        m_column = r->firstColumn;
        m_compressed = std::move(r);
        processCompressed(cell);
        return;
    }
    case kMulBlank:
    {
        m_compressed.reset();
        std::unique_ptr<XlMulBlank> r = readAs<XlMulBlank>(h);
        if (r->count == 0 || r->lastColumn != static_cast<int16_t>(r->firstColumn + r->count - 1))
            throw CsException(3002);
        m_column = r->firstColumn;
        m_compressed = std::move(r);
        processCompressed(cell);
        return;
    }
    default:
        m_parser->seekNextRecord();
        return;
    }
}

void XlBinaryReader::processCompressed(XlCell& cell)
{
    if (!m_compressed)
        return;
    int16_t first;
    int16_t lastColumn;
    uint32_t count;
    if (XlMulRk* rk = dynamic_cast<XlMulRk*>(m_compressed.get()))
    {
        first = rk->firstColumn;
        lastColumn = rk->lastColumn;
        count = rk->count;
        const uint32_t i = static_cast<uint32_t>(m_column - first);
        if (i >= count)
            throw CsException(3002);
        cell.setNumber(XlRk::decode(rk->rks[i]));
        cell.xf = rk->xfs[i];
        cell.row = rk->row;
    }
    else
    {
        XlMulBlank* blank = static_cast<XlMulBlank*>(m_compressed.get());
        first = blank->firstColumn;
        lastColumn = blank->lastColumn;
        count = blank->count;
        const uint32_t i = static_cast<uint32_t>(m_column - first);
        if (i >= count)
            throw CsException(3002);
        cell.setBlank();
        cell.xf = blank->xfs[i];
        cell.row = blank->row;
    }
    cell.column = static_cast<int16_t>(m_column);
    if (m_column == lastColumn || static_cast<uint32_t>(m_column - first) + 1 >= count)
    {
        m_compressed.reset();
        m_column = -1;
    }
    else
    {
        ++m_column;
    }
}

void XlBinaryReader::processFormula(XlCell& cell, XlHeader& header)
{
    XlFormula f(header);
    readInto(f);
    std::unique_ptr<XlFormulaInfo> info(new XlFormulaInfo());
    switch (f.resultKind)
    {
    case XlFormula::kResultNumber:
        cell.setNumber(f.getNumberResult());
        break;
    case XlFormula::kResultBoolean:
        cell.setBoolean(f.getBooleanResult());
        break;
    case XlFormula::kResultEmpty:
        // The result is the empty text (no STRING record follows), not a
        // blank cell. It is 8-bit text, as an empty STRING record reads.
        {
            XlString* empty = new XlString();
            empty->text.m_encoding = static_cast<CharacterEncodingEnums>(2);
            cell.takeString(empty);
        }
        break;
    case XlFormula::kResultError:
        cell.setError(f.getErrorResult());
        break;
    default:
        break; // a string: its text comes with the STRING record
    }
    cell.row = f.row;
    cell.column = f.column;
    cell.xf = f.xf;
    info->alwaysCalc = f.alwaysCalc;
    info->shared = f.shared;
    info->clearErrors = f.clearErrors;
    info->calcOnLoad = m_documentProperties->excel9 ? f.calcOnLoad : 1;
    if (!f.tokens || f.tokenLength == 0)
        return;
    XlHeader next;
    m_parser->peekAhead(next, m_globalsVersion);
    const uint16_t t = typeOf(next);
    if (t == kArray || t == kShrFmla || t == kTable)
    {
        readHeader(next);
        if (t == kArray)
            info->takeArrayBase(readAs<XlArray>(next).release());
        else if (t == kShrFmla)
            info->takeShareBase(readAs<XlShrFmla>(next).release());
        else
            info->takeTableBase(readAs<XlTable>(next).release());
        m_parser->peekAhead(next, m_globalsVersion);
    }
    info->takeFormula(f.tokens, f.tokenLength, f.cce);
    f.giveUpFormula();
    cell.takeFormulaInfo(info.release());
    if (typeOf(next) == kString)
    {
        readHeader(next);
        std::unique_ptr<XlFmlaString> s = readAs<XlFmlaString>(next);
        XlString* text = s->string;
        s->string = nullptr;
        if (!text)
            text = new XlString();
        cell.takeString(text);
    }
}

std::unique_ptr<XlCell> XlBinaryReader::newCell()
{
    if (m_spareCells.empty())
        return std::unique_ptr<XlCell>(static_cast<XlCell*>(m_factory.createObject(kXlCell)));
    std::unique_ptr<XlCell> cell = std::move(m_spareCells.back());
    m_spareCells.pop_back();
    return cell;
}

std::unique_ptr<XlCellRow> XlBinaryReader::newRow()
{
    if (m_spareRows.empty())
        // The factory makes the class of each kind.
        return std::unique_ptr<XlCellRow>(static_cast<XlCellRow*>(m_factory.createObject(kXlCellRow)));
    std::unique_ptr<XlCellRow> row = std::move(m_spareRows.back());
    m_spareRows.pop_back();
    *row->properties = XlRowProperties();
    return row;
}

void XlBinaryReader::recycleCells(XlRowBlock& block)
{
    for (uint32_t r = 0; r < block.rows.m_count; ++r)
    {
        std::unique_ptr<XlCellRow> row(block.rows[r]);
        block.rows[r] = nullptr;
        if (!row)
            continue;
        for (uint32_t c = 0; c < row->cells.m_count; ++c)
        {
            std::unique_ptr<XlCell> cell(row->cells[c]);
            row->cells[c] = nullptr;
            if (!cell)
                continue;
            cell->clear();
            m_spareCells.push_back(std::move(cell));
        }
        row->cells.m_count = 0;
        row->writeCursor = 0;
        if (row->properties)
            m_spareRows.push_back(std::move(row));
    }
    block.rows.m_count = 0;
}

std::unique_ptr<XlCell> XlBinaryReader::makeCell(XlHeader& header)
{
    std::unique_ptr<XlCell> cell = newCell();
    const long at = m_parser->getHeaderPosition();
    readCellBody(header, *cell);
    if (at > m_cellHighWater)
        m_cellHighWater = static_cast<int32_t>(at);
    return cell;
}

bool XlBinaryReader::delivered() const
{
    return m_parser->getHeaderPosition() <= m_cellHighWater;
}

void XlBinaryReader::drainCompressed(std::vector<std::unique_ptr<XlCell>>& into)
{
    while (m_compressed)
    {
        std::unique_ptr<XlCell> cell = newCell();
        processCompressed(*cell);
        into.push_back(std::move(cell));
    }
}

void XlBinaryReader::FindFirsRowInNextBlock(XlHeader& header)
{
    while (true)
    {
        needMore(header);
        const uint16_t t = typeOf(header);
        if (t == kEof || t == kMsoDrawing)
            return;
        if (t == kRow)
        {
            SetNextRowLoc();
            return;
        }
        if (isCell(header) && !delivered())
        {
            m_waiting.push_back(makeCell(header));
            drainCompressed(m_waiting);
            readHeader(header);
            continue;
        }
        m_parser->skipAhead(header, m_globalsVersion);
    }
}

void XlBinaryReader::findCellAHome(XlRowBlock& block, bool last)
{
    std::vector<std::unique_ptr<XlCell>> left;
    const bool rows = block.getRowCount() > 0;
    for (std::unique_ptr<XlCell>& cell : m_waiting)
    {
        if (rows && cell->row >= block.getMinRow() && cell->row <= block.getMaxRow())
        {
            XlCell* c = cell.release();
            if (!(m_plain ? giveToBlock(block, c) : block.takeCell(c)))
                cell.reset(c);
        }
        if (cell)
            left.push_back(std::move(cell));
    }
    m_waiting.swap(left);
    if (!last)
        return;
    // Cells of rows without a ROW record: each goes into a row of its own
    // number, made with the default properties.
    for (std::unique_ptr<XlCell>& cell : m_waiting)
    {
        XlCellRow* row = rowOf(block, cell->row);
        if (!row)
        {
            std::unique_ptr<XlCellRow> made = newRow();
            made->properties->row = cell->row;
            made->properties->height = 255;
            made->properties->initialised = 1;
            block.takeRow(made.release());
            row = rowOf(block, cell->row);
            if (!row)
                throw CsException(1003);
        }
        row->takeCell(cell.release());
    }
    m_waiting.clear();
}

void XlBinaryReader::read(XlRowBlock& block)
{
    recycleCells(block);
    block.reset();
    initCurrentWorksheet();
    if (m_nextRow < 0 && m_firstCell > 0)
    {
        // A sheet without ROW records: every cell goes into a row of its
        // own number, in one block.
        seekTo(m_firstCell);
        m_firstCell = -1;
        XlHeader h;
        readHeader(h);
        FindFirsRowInNextBlock(h);
        m_nextRow = -1;
        findCellAHome(block, true);
        return;
    }
    if (m_nextRow < 0)
        return;
    const long from = m_nextRow;
    seekTo(m_nextRow);
    m_nextRow = -1;
    XlHeader h;
    readHeader(h);
    uint16_t first = 0;
    uint16_t last = 0;
    bool any = false;
    // Takes the ROW at the header into the block.
    auto takeRow = [&](uint16_t r) {
        const long at = m_parser->getHeaderPosition();
        if (m_nextRow == at)
            m_nextRow = -1;
        std::unique_ptr<XlCellRow> row = newRow();
        seekTo(at);
        readRowInfo(*row->properties);
        block.takeRow(row.release());
        last = r;
        readHeader(h);
    };
    while (typeOf(h) == kRow)
    {
        const uint16_t r = peekRow();
        if (any && (r <= last || r - first > 31))
        {
            m_nextRow = static_cast<int32_t>(m_parser->getHeaderPosition());
            break;
        }
        if (!any)
            first = r;
        any = true;
        takeRow(r);
    }
    if (!any)
        return;
    while (typeOf(h) == kRow || typeOf(h) == kDbCell || isCell(h))
    {
        if (typeOf(h) == kDbCell)
        {
            if (m_nextRow < 0)
            {
                m_parser->skipAhead(h, m_globalsVersion);
                FindFirsRowInNextBlock(h);
            }
            break;
        }
        const uint16_t r = peekRow();
        if (typeOf(h) == kRow)
        {
            if (last < r && r - first <= 31)
            {
                takeRow(r);
            }
            else
            {
                if (m_nextRow < 0)
                    SetNextRowLoc();
                m_parser->skipAhead(h, m_globalsVersion);
            }
            continue;
        }
        if (r > last)
        {
            if (m_nextRow < 0)
                FindFirsRowInNextBlock(h);
            break;
        }
        if (delivered())
        {
            // A cell an earlier block took (its ROW came in a run with
            // rows of another block), with the records of its formula.
            m_parser->skipAhead(h, m_globalsVersion);
            while (typeOf(h) == kString || typeOf(h) == kShrFmla || typeOf(h) == kArray || typeOf(h) == kTable)
                m_parser->skipAhead(h, m_globalsVersion);
            continue;
        }
        if (r < first)
        {
            FindFirsRowInNextBlock(h);
            continue;
        }
        if (takePlainCells(h, block, first, last))
            continue;
        std::unique_ptr<XlCell> cell = makeCell(h);
        XlCell* c = cell.release();
        if (!giveToBlock(block, c))
            m_waiting.emplace_back(c);
        std::vector<std::unique_ptr<XlCell>> more;
        drainCompressed(more);
        for (std::unique_ptr<XlCell>& m : more)
        {
            XlCell* mc = m.release();
            if (!giveToBlock(block, mc))
                m_waiting.emplace_back(mc);
        }
        readHeader(h);
    }
    if (m_nextRow >= 0 && m_nextRow <= from)
        throw CsException(3002);
    if (!m_waiting.empty())
        findCellAHome(block, m_nextRow < 0);
}

void XlBinaryReader::read(XlRowProperties& row)
{
    needStarted();
    if (m_nextRow < 0)
        return;
    seekTo(m_nextRow);
    readRowInfo(row);
    if (!row.initialised)
        m_nextRow = -1;
}

void XlBinaryReader::read(XlCellRow& row)
{
    row.reset();
    initCurrentWorksheet();
    if (m_nextRow < 0)
        return;
    const long from = m_nextRow;
    read(*row.properties);
    if (!row.properties->initialised)
    {
        m_nextRow = -1;
        return;
    }
    const uint16_t number = row.properties->row;
    m_nextRow = -1;
    XlHeader h;
    readHeader(h);
    bool stopped = false;
    while (typeOf(h) == kRow || typeOf(h) == kDbCell || isCell(h))
    {
        if (typeOf(h) == kDbCell)
        {
            m_parser->skipAhead(h, m_globalsVersion);
            continue;
        }
        const uint16_t r = peekRow();
        if (typeOf(h) == kRow)
        {
            if (m_nextRow < 0)
                m_nextRow = static_cast<int32_t>(m_parser->getHeaderPosition());
            m_parser->skipAhead(h, m_globalsVersion);
            continue;
        }
        if (r < number)
        {
            m_parser->skipAhead(h, m_globalsVersion);
            continue;
        }
        if (r > number)
        {
            stopped = true;
            break;
        }
        std::unique_ptr<XlCell> cell = makeCell(h);
        row.takeCell(cell.release());
        while (m_compressed)
        {
            std::unique_ptr<XlCell> more = newCell();
            processCompressed(*more);
            row.takeCell(more.release());
        }
        readHeader(h);
    }
    if (!stopped && !(typeOf(h) == kRow || typeOf(h) == kDbCell || isCell(h)))
    {
        if (m_nextRow >= 0 && m_nextRow <= from)
            throw CsException(3002);
        return;
    }
    if (m_nextRow < 0)
    {
        while (isCell(h) || typeOf(h) == kDbCell)
            m_parser->skipAhead(h, m_globalsVersion);
        if (typeOf(h) == kRow)
            m_nextRow = static_cast<int32_t>(m_parser->getHeaderPosition());
    }
    if (m_nextRow >= 0 && m_nextRow <= from)
        throw CsException(3002);
}

void XlBinaryReader::read(XlCell& cell)
{
    cell.reset();
    initCurrentWorksheet();
    // The rest of a MULRK or MULBLANK comes first.
    if (m_compressed)
    {
        processCompressed(cell);
        return;
    }
    if (m_nextCell < 0)
        return;
    seekTo(m_nextCell);
    m_nextCell = -1;
    XlHeader h;
    readHeader(h);
    while (typeOf(h) == kRow || typeOf(h) == kDbCell)
        m_parser->skipAhead(h, m_globalsVersion);
    if (!isCell(h))
        return;
    seekTo(m_parser->getHeaderPosition());
    readCell(cell);
    readHeader(h);
    while (typeOf(h) == kRow || typeOf(h) == kDbCell)
        m_parser->skipAhead(h, m_globalsVersion);
    if (isCell(h))
        m_nextCell = static_cast<int32_t>(m_parser->getHeaderPosition());
}
