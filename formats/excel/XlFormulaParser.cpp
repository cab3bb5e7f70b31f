/*
 * Turns formula bytes into a queue of tokens, each owning its value as a list of small buffers.
 * nextToken serves the queue and calls readToken only when it is empty; readToken decodes one
 * token, collects its fields in a Value and attaches them. Two cursors run through the same bytes:
 * m_pos over the tokens and m_extra over the data behind them, so tokens must be read strictly in
 * order for the two to stay in step. setFormula comes first, then setRelocation if wanted, then
 * nextToken until it gives null.
 */
#include "formats/excel/XlFormulaParser.h"

#include "formats/excel/XlRecord.h"
#include "formats/excel/XlRecordTypes.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace XlRecordType;

typedef std::vector<unsigned char> Buffer;

// Memory-area groups inside memory-area groups go this deep at most.
const int kMaxDepth = 16;

// The buffers of a token's value as they are collected.
class Value
{
public:
    // Splits the number by shifts, so the layout does not depend on the host: 0x0102 is stored as
    // 02 01 00 00, which XlFormulaParser::field puts together again.
    void u32(uint32_t v)
    {
        Buffer b(4);
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<unsigned char>(v >> (8 * i));
        m_buffers.push_back(std::move(b));
    }
    void add(Buffer b) { m_buffers.push_back(std::move(b)); }
    size_t size() const { return m_buffers.size(); }
    // Hands the buffers to the token (array new, as it frees them).
    void attach(XlPtg& ptg)
    {
        // A token without collected buffers is left as it is, so its value count stays what XlPtg
        // starts with.
        if (m_buffers.empty())
            return;
        // The trailing () sets every entry to null. The cleanup below relies on it, since it
        // deletes all entries, including those not yet allocated when an allocation throws.
        std::unique_ptr<unsigned char*[]> array(new unsigned char*[m_buffers.size()]());
        try
        {
            for (size_t i = 0; i < m_buffers.size(); ++i)
            {
                // An empty buffer still gets one byte, so each entry of the array is a real
                // allocation.
                array[i] = new unsigned char[m_buffers[i].empty() ? 1 : m_buffers[i].size()];
                if (!m_buffers[i].empty())
                    std::memcpy(array[i], m_buffers[i].data(), m_buffers[i].size());
            }
        }
        catch (...)
        {
            for (size_t i = 0; i < m_buffers.size(); ++i)
                delete[] array[i];
            throw;
        }
        // Ownership passes only here, once every copy has succeeded; until then the array and its
        // buffers are freed on an exception.
        ptg.setValue(array.release(), static_cast<long>(m_buffers.size()));
    }

private:
    std::vector<Buffer> m_buffers;
};

void putWord(unsigned char* p, uint16_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

// A string buffer: length, version code, options, characters, terminator.
Buffer stringBuffer(uint16_t length, unsigned char version, unsigned char options, const unsigned char* chars,
                    uint32_t charBytes)
{
    const bool wide = options & 1u;
    // The zero fill supplies the terminator, one byte or two for wide text. Three wide characters
    // give charBytes 6 and a buffer of 4 + 6 + 2 = 12 bytes.
    Buffer b(4 + charBytes + (wide ? 2 : 1), 0);
    putWord(b.data(), length);
    b[2] = version;
    b[3] = options;
    if (charBytes)
        std::memcpy(b.data() + 4, chars, charBytes);
    return b;
}

// Relocates a row by its column word's row flag (bit 15) and the column by
// its column flag (bit 14).
void relocate(uint16_t& row, uint16_t& column, uint16_t baseRow, uint16_t baseColumn)
{
    // The sum is cut to 16 bits, so offsets that stand for negative numbers wrap as needed: row
    // 0xFFFF from base row 5 gives 4.
    if (column & 0x8000u)
        row = static_cast<uint16_t>(row + baseRow);
    // Only the low eight bits take part in the sum and the two flags are put back. Column word
    // 0xC0FF from base column 3 gives 0xC002, still marked relative.
    if (column & 0x4000u)
        column = static_cast<uint16_t>(((column + baseColumn) & 0xFFu) | (column & 0xC000u));
}

} // namespace

// With no bytes set, nextToken gives null and the result is kEnd, so a parser is usable before
// setFormula.
XlFormulaParser::XlFormulaParser(unsigned char version)
    : m_version(version), m_bytes(nullptr), m_tokenLength(0), m_total(0), m_pos(0), m_extra(0), m_current(0),
      m_result(kEnd), m_relocate(false), m_baseRow(0), m_baseColumn(0)
{
}

XlFormulaParser::~XlFormulaParser()
{
    clearQueue();
}

// Bad lengths are clamped, not reported: null bytes make both lengths 0, a negative token length
// counts as 0, and one beyond the total is cut to the total. This keeps m_tokenLength <= m_total,
// on which the unsigned remainders in readToken depend. Relocation is switched off here, so
// setRelocation has to follow this call.
void XlFormulaParser::setFormula(unsigned char* bytes, long tokenLength, unsigned long totalLength)
{
    m_bytes = bytes;
    m_total = bytes ? static_cast<uint32_t>(totalLength > 0xFFFFFFFFul ? 0xFFFFFFFFul : totalLength) : 0;
    const unsigned long tokens = tokenLength < 0 ? 0ul : static_cast<unsigned long>(tokenLength);
    m_tokenLength = static_cast<uint32_t>(tokens < m_total ? tokens : m_total);
    m_relocate = false;
    reset();
}

void XlFormulaParser::reset()
{
    clearQueue();
    // The extra data begins right behind the token bytes, so the lengths must be set before a
    // reset. The relocation settings survive it.
    m_extra = m_tokenLength;
    m_pos = 0;
    m_current = 0;
    m_result = kQueued;
}

void XlFormulaParser::setRelocation(bool on, unsigned short baseRow, unsigned short baseColumn)
{
    m_relocate = on;
    m_baseRow = baseRow;
    m_baseColumn = baseColumn;
}

void XlFormulaParser::clearQueue()
{
    // Frees only tokens not yet handed out; those returned by nextToken have left the queue and
    // belong to the caller.
    for (XlPtg* p : m_queue)
        delete p;
    m_queue.clear();
}

void XlFormulaParser::queue(XlPtg* ptg)
{
    // Takes ownership at once: if push_back throws, the token is deleted here; after it succeeds
    // the queue's raw pointer is the sole owner.
    std::unique_ptr<XlPtg> held(ptg);
    m_queue.push_back(held.get());
    held.release();
}

XlPtg* XlFormulaParser::nextToken()
{
    // One read may queue several tokens (a tMemArea with its group), so nothing is parsed while
    // any are left. m_result therefore belongs to the last read, not to the token being returned.
    if (m_queue.empty())
    {
        m_result = processNextPtg();
        if (m_result != kQueued)
            return nullptr;
    }
    if (m_queue.empty())
        return nullptr;
    XlPtg* p = m_queue.front();
    m_queue.pop_front();
    return p;
}

int XlFormulaParser::processNextPtg()
{
    return readToken(0);
}

// A missing field reads as 0, which a caller can't tell from a stored 0. A field that exists must
// hold at least four bytes, as those written by Value::u32 do; the size is not known here.
uint32_t XlFormulaParser::field(const XlPtg& ptg, int i)
{
    if (i < 0 || i >= ptg.valueCount || !ptg.values[i])
        return 0;
    const unsigned char* p = ptg.values[i];
    // The top byte is widened before its shift, because a byte of 0x80 or more moved up by 24
    // would not fit a signed int.
    return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
}

// Copies the eight bytes as they lie, which avoids an unaligned read but takes the host's byte
// order for that of the file. The field must be an eight-byte one, as token 0x1F stores.
double XlFormulaParser::number(const XlPtg& ptg, int i)
{
    double d = 0;
    if (i >= 0 && i < ptg.valueCount && ptg.values[i])
        std::memcpy(&d, ptg.values[i], 8);
    return d;
}

// Returns kQueued once at least one token is in the queue, kEnd at the end of the token bytes or
// at a zero code, and otherwise an error code. The depth counts enclosing tMemArea groups and is 0
// for a call from outside.
int XlFormulaParser::readToken(int depth)
{
    // The memory tokens that stand for nothing are passed over in a loop:
    // the token after them is read in their place.
    while (true)
    {
        // Nested reads overwrite this too, so after a tMemArea it is the start of the last token
        // tried, not of the area itself.
        m_current = m_pos;
        if (!m_bytes || m_pos >= m_tokenLength)
            return kEnd;
        const unsigned char* const base = m_bytes;
        const uint32_t start = m_pos;
        const unsigned char code = base[m_pos++];
        // Token data lies within the token bytes.
        auto has = [&](uint32_t n) { return m_tokenLength - m_pos >= n; };
        // Neither u8 nor u16 checks bounds; each use needs a has() for its bytes before it. has()
        // compares what remains instead of adding to m_pos, so a large count can't overflow.
        auto u8 = [&]() { return base[m_pos++]; };
        auto u16 = [&]() {
            const uint16_t v = word(base + m_pos);
            m_pos += 2;
            return v;
        };
        std::unique_ptr<XlPtg> ptg(new XlPtg());
        ptg->tokenId = code;
        Value value;

        if (code == 0x00)
            return kEnd;
        if (code == 0x01 || code == 0x02)
        {
            if (!has(4))
                return kMissingData;
            ptg->kind = 2;
            value.u32(u16());
            value.u32(u16());
        }
        else if (code >= 0x03 && code <= 0x14)
        {
            // Kind 1 goes to operators and, further down, to functions. The operators have no data
            // behind the code byte.
            ptg->kind = 1;
        }
        else if (code == 0x15)
        {
            ptg->kind = 2;
        }
        else if (code == 0x16)
        {
            ptg->kind = 0;
        }
        else if (code == 0x17)
        {
            if (!has(2))
                return kMissingData;
            const uint8_t n = u8();
            const uint8_t options = u8();
            // The length counts characters, so wide text takes twice as many bytes: n = 3 with
            // option bit 0 set needs 6.
            const uint32_t bytes = (options & 1u) ? 2u * n : n;
            if (!has(bytes))
                return kMissingData;
            value.add(stringBuffer(n, m_version, options, base + m_pos, bytes));
            m_pos += bytes;
            ptg->kind = 0;
        }
        else if (code == 0x18)
        {
            if (!has(1))
                return kMissingData;
            // The subtype is looked at without moving m_pos, because it is kept as the first byte
            // of the value: with data = 4 the first buffer is 5 bytes long.
            const uint8_t subtype = base[m_pos];
            uint32_t data = 0;
            bool block = false;
            switch (subtype)
            {
            case 0x01:
            case 0x02:
            case 0x03:
            case 0x06:
            case 0x07:
            case 0x10:
                data = 4;
                break;
            case 0x0A:
                data = 13;
                break;
            case 0x0B:
                data = 13;
                block = true;
                break;
            case 0x0C:
            case 0x0D:
            case 0x0E:
            case 0x0F:
            case 0x1D:
                data = 4;
                block = true;
                break;
            default:
                return kUnknownToken;
            }
            if (!has(1 + data))
                return kMissingData;
            value.add(Buffer(base + m_pos, base + m_pos + 1 + data));
            m_pos += 1 + data;
            if (block)
            {
                if (m_total - m_extra <= 4)
                    return kMissingData;
                const uint32_t first = static_cast<uint32_t>(word(base + m_extra)) |
                                       static_cast<uint32_t>(word(base + m_extra + 2)) << 16;
                // The low 14 bits hold the number of four-byte units after the first one, so the
                // block includes its own leading word pair: a value of 2 gives (2 + 1) * 4 = 12
                // bytes. They become the second buffer of the value.
                const uint32_t length = ((first & 0x3FFFu) + 1u) * 4u;
                if (length > m_total - m_extra)
                    return kMissingData;
                value.add(Buffer(base + m_extra, base + m_extra + length));
                m_extra += length;
            }
            ptg->kind = 0;
        }
        else if (code == 0x19)
        {
            if (!has(1))
                return kMissingData;
            const uint8_t flags = u8();
            value.u32(flags);
            if (flags & 0x04u)
            {
                if (!has(2))
                    return kMissingData;
                const uint16_t n = u16();
                // There are n + 1 words to read, one more than the count says. Dividing the
                // remainder avoids a multiplication that might overflow. For n = 2 the value gets
                // five fields: flags, 2 and three words.
                if ((m_tokenLength - m_pos) / 2 < static_cast<uint32_t>(n) + 1u)
                    return kMissingData;
                value.u32(n);
                for (uint32_t i = 0; i <= n; ++i)
                    value.u32(u16());
            }
            else
            {
                if (!has(2))
                    return kMissingData;
                value.u32(u16());
            }
            ptg->kind = 2;
        }
        else if (code == 0x1A)
        {
            if (!has(21))
                return kMissingData;
            // Only the word at offset 6 is kept; 6 + 2 + 13 makes up the 21 bytes checked above.
            m_pos += 6;
            value.u32(u16());
            m_pos += 13;
            ptg->kind = 0;
        }
        else if (code == 0x1B)
        {
            if (!has(4))
                return kMissingData;
            m_pos += 4;
            ptg->kind = 0;
        }
        else if (code == 0x1C || code == 0x1D)
        {
            if (!has(1))
                return kMissingData;
            value.u32(u8());
            ptg->kind = 0;
        }
        else if (code == 0x1E)
        {
            if (!has(2))
                return kMissingData;
            value.u32(u16());
            ptg->kind = 0;
        }
        else if (code == 0x1F)
        {
            if (!has(8))
                return kMissingData;
            // Kept as raw bytes for number(), not as a 32-bit field.
            value.add(Buffer(base + m_pos, base + m_pos + 8));
            m_pos += 8;
            ptg->kind = 0;
        }
        else
        {
            // Codes from 0x40 to 0x7F repeat 0x20 to 0x3F with another operand class. Folding them
            // lets one case serve all three: 0x44 and 0x64 both become 0x24. The token keeps its
            // full code in tokenId.
            const unsigned char plain = code < 0x40 ? code : static_cast<unsigned char>((code & 0x1F) | 0x20);
            if (code >= 0x80)
                return kUnknownToken;
            switch (plain)
            {
            case 0x20: // tArray
            {
                if (!has(7))
                    return kMissingData;
                // The seven bytes in the token are only a placeholder; the elements are in the
                // extra data. If fewer than four bytes are left there, the token is queued without
                // a value.
                m_pos += 7;
                ptg->kind = 0;
                if (m_total - m_extra < 4)
                    break;
                uint32_t at = m_extra;
                const uint32_t c = base[at];
                const uint32_t r = word(base + at + 1);
                at += 3;
                // Both dimensions are stored less one: c = 1 and r = 2 mean 2 * 3 = 6 elements.
                // The check below stops a huge count before any element is allocated.
                const uint64_t count = static_cast<uint64_t>(r + 1u) * (c + 1u);
                // Each element takes at least four bytes.
                if (count > (m_total - at) / 4u)
                    return kMissingData;
                value.u32(c);
                value.u32(r);
                for (uint64_t i = 0; i < count; ++i)
                {
                    if (m_total - at < 1)
                        return kMissingData;
                    const uint8_t type = base[at++];
                    if (type == 1 || type == 4 || type == 16)
                    {
                        if (m_total - at < 8)
                            return kMissingData;
                        // All three types take eight bytes of data, but only type 1 keeps them all
                        // (nine with the type byte); types 4 and 16 keep just the first.
                        Buffer b(type == 1 ? 9 : 2);
                        b[0] = type;
                        std::memcpy(b.data() + 1, base + at, b.size() - 1);
                        value.add(std::move(b));
                        at += 8;
                    }
                    else if (type == 2)
                    {
                        if (m_total - at < 3)
                            return kMissingData;
                        uint16_t n = word(base + at);
                        const uint8_t options = base[at + 2];
                        at += 3;
                        const uint32_t bytes = (options & 1u) ? 2u * n : n;
                        if (m_total - at < bytes)
                            return kMissingData;
                        // Changes the length word in the buffer, not the number of characters
                        // copied: 5 is stored as 0xFFFA, while 0x11 stays as it is. Code reading
                        // array strings has to allow for this.
                        const uint16_t stored = (n & 0xFFu) < 0x11u ? static_cast<uint16_t>(~n) : n;
                        value.add(stringBuffer(stored, m_version, options, base + at, bytes));
                        at += bytes;
                    }
                    else
                    {
                        return kUnknownToken;
                    }
                }
                // m_extra moves only after the whole array has been read, so a failure inside it
                // leaves the cursor at the array's start.
                m_extra = at;
                break;
            }
            case 0x21: // tFunc
                if (!has(2))
                    return kMissingData;
                value.u32(u16());
                ptg->kind = 1;
                break;
            case 0x22: // tFuncVar
            {
                if (!has(3))
                    return kMissingData;
                const uint8_t count = u8();
                const uint16_t f = u16();
                // Each top bit is split off into a field of its own: a count byte of 0x82 gives
                // the fields 2 and 1.
                value.u32(count & 0x7Fu);
                value.u32(count >> 7);
                value.u32(f & 0x7FFFu);
                value.u32(f >> 15);
                ptg->kind = 1;
                break;
            }
            case 0x23: // tName
            {
                if (!has(4))
                    return kMissingData;
                const uint32_t lo = u16();
                const uint32_t index = lo | static_cast<uint32_t>(u16()) << 16;
                // The stored index counts from 1 and the field from 0; a stored 0 wraps to
                // 0xFFFFFFFF.
                value.u32(index - 1u);
                ptg->kind = 0;
                break;
            }
            case 0x24: // tRef
            case 0x2C: // tRefN
            {
                if (!has(4))
                    return kMissingData;
                uint16_t row = u16();
                uint16_t column = u16();
                if (plain == 0x2C && m_relocate)
                {
                    relocate(row, column, m_baseRow, m_baseColumn);
                    // Taking off 8 turns tRefN into tRef within the same operand class: 0x2C to
                    // 0x24, 0x4C to 0x44, 0x6C to 0x64. As the new code goes into the caller's
                    // bytes with the new row and column, a second walk does not shift the
                    // reference again.
                    const unsigned char ref = static_cast<unsigned char>(code - 0x08);
                    m_bytes[start] = ref;
                    putWord(m_bytes + start + 1, row);
                    putWord(m_bytes + start + 3, column);
                    ptg->tokenId = ref;
                }
                value.u32(row);
                value.u32(column);
                ptg->kind = 0;
                break;
            }
            case 0x25: // tArea
            case 0x2D: // tAreaN
            {
                if (!has(8))
                    return kMissingData;
                uint16_t r1 = u16();
                uint16_t r2 = u16();
                uint16_t c1 = u16();
                uint16_t c2 = u16();
                const bool relocated = plain == 0x2D && m_relocate;
                if (relocated)
                {
                    relocate(r1, c1, m_baseRow, m_baseColumn);
                    relocate(r2, c2, m_baseRow, m_baseColumn);
                    const unsigned char area = static_cast<unsigned char>(code - 0x08);
                    m_bytes[start] = area;
                    putWord(m_bytes + start + 1, r1);
                    putWord(m_bytes + start + 3, r2);
                    putWord(m_bytes + start + 5, c1);
                    putWord(m_bytes + start + 7, c2);
                    ptg->tokenId = area;
                }
                value.u32(r1);
                value.u32(r2);
                // Fields 2 and 3 show a column of 0xFF as 0xFFFF, dropping its flags, unless the
                // token was just relocated; fields 4 and 5 always carry the column words
                // unchanged. So 0xC0FF gives 0xFFFF in field 2 and 0xC0FF in field 4.
                value.u32(!relocated && (c1 & 0xFFu) == 0xFFu ? 0xFFFFu : c1);
                value.u32(!relocated && (c2 & 0xFFu) == 0xFFu ? 0xFFFFu : c2);
                value.u32(c1);
                value.u32(c2);
                ptg->kind = 0;
                break;
            }
            case 0x26: // tMemArea
            {
                if (!has(6))
                    return kMissingData;
                if (depth >= kMaxDepth)
                    return kMissingData;
                m_pos += 4;
                const uint16_t length = u16();
                ptg->kind = 0;
                // The token goes first; its value is set once its group is
                // read.
                XlPtg* area = ptg.get();
                queue(ptg.release());
                const size_t before = m_queue.size();
                const uint32_t subEnd = m_pos + length;
                // The end is not checked against the token bytes; readToken gives kEnd there,
                // which ends the loop. A group that reaches too far is thus cut short.
                while (m_pos < subEnd)
                {
                    const int r = readToken(depth + 1);
                    if (r == kEnd)
                        break;
                    if (r != kQueued)
                        return r;
                }
                // Counted before the next read, so the token behind the group is queued in the
                // same call but not included. Tokens of nested groups are included.
                const uint32_t subCount = static_cast<uint32_t>(m_queue.size() - before);
                const int more = readToken(depth + 1);
                if (more != kQueued && more != kEnd)
                    return more;
                if (m_total - m_extra < 3)
                    return kMissingData;
                // The group's tokens have taken their own extra data by now, so m_extra stands at
                // this area's count of rectangles. Each is four words, or eight bytes: k = 2 gives
                // 16 bytes and a value of 2 + 8 = 10 fields.
                const uint16_t k = word(base + m_extra);
                if ((m_total - m_extra - 2) / 8u < k)
                    return kMissingData;
                value.u32(subCount);
                value.u32(k);
                uint32_t at = m_extra + 2;
                for (uint32_t i = 0; i < 4u * k; ++i, at += 2)
                    value.u32(word(base + at));
                m_extra = at;
                value.attach(*area);
                return kQueued;
            }
            case 0x27: // tMemErr
            case 0x28: // tMemNoMem
                if (!has(6))
                    return kMissingData;
                m_pos += 6;
                // Goes on with the while loop, not the switch: the unused token is freed and the
                // next code read. The tokens after it are then queued like any others.
                continue;
            case 0x29: // tMemFunc
                if (!has(2))
                    return kMissingData;
                m_pos += 2;
                continue;
            case 0x2A: // tRefErr
                if (!has(4))
                    return kMissingData;
                m_pos += 4;
                ptg->kind = 0;
                break;
            case 0x2B: // tAreaErr
                if (!has(8))
                    return kMissingData;
                m_pos += 8;
                ptg->kind = 0;
                break;
            // Unlike 0x27 to 0x29 these do appear in the queue, as tokens without a value.
            case 0x2E: // tMemAreaN
            case 0x2F: // tMemNoMemN
                if (!has(2))
                    return kMissingData;
                m_pos += 2;
                break;
            case 0x39: // tNameX
                if (!has(6))
                    return kMissingData;
                value.u32(u16());
                value.u32(u16());
                m_pos += 2;
                ptg->kind = 0;
                break;
            case 0x3A: // tRef3d
            case 0x3C: // tRefErr3d
                if (!has(6))
                    return kMissingData;
                value.u32(u16());
                value.u32(u16());
                // Keeps the two relative flags and the eight column bits, and clears the bits
                // between them.
                value.u32(u16() & 0xC0FFu);
                ptg->kind = 0;
                break;
            case 0x3B: // tArea3d
            case 0x3D: // tAreaErr3d
                if (!has(10))
                    return kMissingData;
                value.u32(u16());
                value.u32(u16());
                value.u32(u16());
                value.u32(u16() & 0xC0FFu);
                value.u32(u16() & 0xC0FFu);
                ptg->kind = 0;
                break;
            default:
                // 0x58 and 0x78 come without data; the rest is unknown.
                if (code == 0x58 || code == 0x78)
                    break;
                return kUnknownToken;
            }
        }
        // The value is attached while ptg still owns the token, so an exception frees both and the
        // queue gets only finished tokens on this path.
        value.attach(*ptg);
        queue(ptg.release());
        return kQueued;
    }
}
