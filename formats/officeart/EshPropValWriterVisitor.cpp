/*
 * Serialises complex property values into the layout that EshPropValParserVisitor reads. For the
 * typed tables, collectTable reserves a header in a Bytes buffer and appends each element through
 * its writeElement overload; patchHeader then fills in the header, and flush sends the buffer to
 * the stream in one go. Raw data and text skip the buffer and go straight to writeBytes, where all
 * output ends up and where a short write becomes an exception. Buffering is what allows header and
 * handle flags, known only after the data behind them, to stand in front of it.
 */
#include "formats/officeart/EshPropValWriterVisitor.h"

#include <vector>

#include "formats/officeart/EshPropVal.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/ByteOrder.h"
#include "foundation/base/CsException.h"

namespace {

// The largest count the header's 16-bit field can hold.
const uint32_t kMaxElements = 0xFFFF;

// The bytes of one value, collected before they go to the stream.
class Bytes
{
public:
    void byte(uint8_t v) { m_data.push_back(v); }
    void word(uint16_t v)
    {
        unsigned char b[2];
        CsLeWriteUnsignedShort(v, b);
        m_data.insert(m_data.end(), b, b + 2);
    }
    void dword(uint32_t v)
    {
        unsigned char b[4];
        CsLeWriteUnsignedLong(v, b);
        m_data.insert(m_data.end(), b, b + 4);
    }
    // The patch calls overwrite bytes already collected and do not grow the buffer: all 4 (or 2)
    // bytes from `at` on must exist.
    void patchDword(size_t at, uint32_t v) { CsLeWriteUnsignedLong(v, &m_data[at]); }
    void patchWord(size_t at, uint16_t v) { CsLeWriteUnsignedShort(v, &m_data[at]); }
    size_t size() const { return m_data.size(); }
    void flush(SsrwOOStream* stream) const
    {
        EshPropValWriterVisitor::writeBytes(stream, m_data.data(), static_cast<uint32_t>(m_data.size()));
    }

private:
    std::vector<unsigned char> m_data;
};

// The output is 4 bytes for each value, also for tables that were read with 2-byte values. Guide 5
// becomes 0x80000005.
void writeComputedValue(Bytes& out, const EshComputedValue& v)
{
    out.dword(v.m_isGuide ? 0x80000000u + static_cast<uint32_t>(v.m_value) : static_cast<uint32_t>(v.m_value));
}

void writeElement(Bytes& out, const int32_t& v)
{
    out.dword(static_cast<uint32_t>(v));
}

// 1.5 becomes 0x00018000.
void writeElement(Bytes& out, const float& v)
{
    out.dword(static_cast<uint32_t>(EshFixedPointUtil::fromFloat(v)));
}

void writeElement(Bytes& out, const EshComputedValue& v)
{
    writeComputedValue(out, v);
}

void writeElement(Bytes& out, const EshComputedPoint& v)
{
    for (int i = 0; i < 2; ++i)
        writeComputedValue(out, v[i]);
}

void writeElement(Bytes& out, const EshComputedRect& v)
{
    for (int i = 0; i < 4; ++i)
        writeComputedValue(out, v[i]);
}

void writeElement(Bytes& out, const EshGradientStop& v)
{
    // Red goes into the lowest byte and the top byte stays 0. Alpha is not stored; the parser sets
    // it to 255.
    out.dword((v.m_colour.red & 0xFFu) | (v.m_colour.green & 0xFFu) << 8 | (v.m_colour.blue & 0xFFu) << 16);
    out.dword(static_cast<uint32_t>(EshFixedPointUtil::fromFloat(v.m_position)));
}

// The count field is kept to its bits, so a count too large for them never
// changes the segment kind.
void writeElement(Bytes& out, const EshPathCommand& v)
{
    const uint32_t count = EshPathCommand::encodeCount(v.m_type, v.m_count);
    // Kinds 0 to 4 sit in the top three bits above a 13-bit count. The others are written as an
    // escape: noFill is 15, so code 10, and with count 0 the word is 0xAA00.
    if (v.m_type < 5)
        out.word(static_cast<uint16_t>((count & 0x1FFFu) | static_cast<uint32_t>(v.m_type) << 13));
    else
        out.word(static_cast<uint16_t>((count & 0xFFu) | ((v.m_type - 5u) & 0x1Fu) << 8 | 0xA000u));
}

void writeElement(Bytes& out, const EshFormula& v)
{
    // The flags byte precedes the arguments, so their kinds are scanned first. Bits 5 to 7 mark
    // arguments that are not constants; guide 3 as the first argument gives flags 0x20 and word
    // 0x0403.
    uint8_t flags = 0;
    for (int k = 0; k < 3; ++k)
        if (v.m_args[k].m_kind != EshFormulaArgument_constant)
            flags = static_cast<uint8_t>(flags | (1u << (5 + k)));
    out.byte(v.m_operation);
    out.byte(flags);
    for (int k = 0; k < 3; ++k)
    {
        const EshFormulaArgument& a = v.m_args[k];
        // Going through 16 bits keeps a negative constant from being sign-extended: -1 becomes
        // 0xFFFF.
        const uint32_t value = static_cast<uint16_t>(a.m_value);
        switch (a.m_kind)
        {
        case EshFormulaArgument_adjust:
            out.word(static_cast<uint16_t>(327u + value));
            break;
        case EshFormulaArgument_guide:
            out.word(static_cast<uint16_t>(1024u + value));
            break;
        case EshFormulaArgument_constant:
        case EshFormulaArgument_property:
            out.word(static_cast<uint16_t>(value));
            break;
        default:
            out.word(0);
            break;
        }
    }
}

// Inverse of readHandleValue: guide 0 becomes 3 and adjust value 0 becomes 256. A constant 2 and a
// special 2 give the same word; the parameter bit set in writeValuePair tells them apart.
uint32_t handleValueWord(const EshHandleValue& v)
{
    const uint32_t value = static_cast<uint32_t>(v.m_value);
    switch (v.m_kind)
    {
    case EshHandleValue_constant:
    case EshHandleValue_special:
        return value;
    case EshHandleValue_adjust:
        return 256u + value;
    case EshHandleValue_guide:
        return 3u + value;
    default:
        return 0;
    }
}

// Writes a pair: a defined one with its presence bit and the parameter bit
// of each value that is not a constant, an undefined one as its defaults.
// A bit number below 0 records nothing.
void writeValuePair(Bytes& out, uint32_t& flags, const EshHandleValuePair& pair, int presenceBit,
                    int parameterBit0, int parameterBit1, uint32_t default0, uint32_t default1)
{
    // isDefined looks at the first value alone. Either way two 4-byte values go out, which keeps
    // every handle at the 36 bytes the parser expects.
    if (!pair.isDefined())
    {
        out.dword(default0);
        out.dword(default1);
        return;
    }
    if (presenceBit >= 0)
        flags |= 1u << presenceBit;
    const int parameterBits[2] = {parameterBit0, parameterBit1};
    for (int i = 0; i < 2; ++i)
    {
        if (pair[i].m_kind != EshHandleValue_constant && parameterBits[i] >= 0)
            flags |= 1u << parameterBits[i];
        out.dword(handleValueWord(pair[i]));
    }
}

void writeElement(Bytes& out, const EshHandle& h)
{
    const uint32_t noMin = 0x80000000u;
    const uint32_t noMax = 0x7FFFFFFFu;
    const size_t start = out.size();
    uint32_t flags = 0;
    out.dword(0); // the flags, once the pairs have told them
    // The position has no presence or parameter bits, and the parser reads both of its values as
    // parameters.
    writeValuePair(out, flags, h.m_pairs[EshHandle::Position], -1, -1, -1, 0, 0);
    if (h.m_polar)
    {
        // The pin pair's presence bit is 3 here, the bit the parser takes as the polar flag, and 4
        // for other handles.
        writeValuePair(out, flags, h.m_pairs[EshHandle::Pin], 3, 11, 12, 0, 0);
        writeValuePair(out, flags, h.m_pairs[EshHandle::XRange], 13, 7, 8, noMin, noMax);
        // In a polar handle the y range has no bits in the flags. Left undefined, it is filled
        // with -180 to 180 beside a defined radius range and with the open limits otherwise.
        const bool radius = h.m_pairs[EshHandle::XRange].isDefined();
        writeValuePair(out, flags, h.m_pairs[EshHandle::YRange], -1, -1, -1,
                       radius ? static_cast<uint32_t>(-180) : noMin, radius ? 180u : noMax);
    }
    else
    {
        writeValuePair(out, flags, h.m_pairs[EshHandle::Pin], 4, 11, 12, 0, 0);
        // Both ranges set bit 5. If only x is defined, y goes out as noMin and noMax under the
        // same bit, and the parser turns that pair back to undefined.
        writeValuePair(out, flags, h.m_pairs[EshHandle::XRange], 5, 7, 8, noMin, noMax);
        writeValuePair(out, flags, h.m_pairs[EshHandle::YRange], 5, 9, 10, noMin, noMax);
    }
    // Added with |= because the pairs have already put their bits in.
    flags |= (h.m_invertX ? 1u : 0u) | (h.m_invertY ? 2u : 0u) | (h.m_switchPosition ? 4u : 0u);
    // A table can hold several handles, so the flags go to this handle's own start and not to the
    // front of the buffer.
    out.patchDword(start, flags);
}

// Header (n, n, bytes per entry) or (0, 0, 0), then the elements, each
// entry of the file `group` elements (a point two values), at most 0xFFFF
// entries. The header is returned for the caller to adjust before it is
// patched in.
template <class T>
EshTablePropValHeader collectTable(Bytes& out, const ChVector<T>& table, uint32_t group = 1)
{
    // The limit counts file entries, so for points it is 2 * 65,535 values. A leftover value that
    // does not fill a group is dropped: 7 values with a group of 2 give 3 points.
    const uint32_t limit = kMaxElements * group;
    uint32_t n = table.m_count < limit ? table.m_count : limit;
    n -= n % group;
    // Room for the header. The buffer must be empty on entry, because patchHeader writes at
    // offsets 0, 2 and 4.
    out.word(0);
    out.word(0);
    out.word(0);
    const size_t first = out.size();
    for (uint32_t i = 0; i < n; ++i)
        writeElement(out, table[i]);
    EshTablePropValHeader h;
    // An empty table keeps the zero header, and the test also avoids a division by 0. Otherwise
    // the size is measured from the output: 3 points are 6 values or 24 bytes, so 8 per entry.
    if (n)
    {
        h.m_count = static_cast<uint16_t>(n / group);
        h.m_allocated = static_cast<uint16_t>(n / group);
        h.m_elementSize = static_cast<uint16_t>((out.size() - first) / (n / group));
    }
    return h;
}

void patchHeader(Bytes& out, const EshTablePropValHeader& h)
{
    out.patchWord(0, h.m_count);
    out.patchWord(2, h.m_allocated);
    out.patchWord(4, h.m_elementSize);
}

template <class T>
bool writeTable(SsrwOOStream* stream, const EshBasicTablePropVal<T>& value)
{
    Bytes out;
    // collectTable runs as an argument, before patchHeader's body, so the placeholder bytes exist
    // when they are overwritten.
    patchHeader(out, collectTable(out, value.m_table));
    out.flush(stream);
    return true;
}

} // namespace

void EshPropValWriterVisitor::writeBytes(SsrwOOStream* stream, const void* data, uint32_t n)
{
    // An empty value may hold a null pointer, which thus does not reach the stream.
    if (n == 0)
        return;
    // The stream replaces the wanted count by the number of bytes it took.
    uint32_t written = n;
    stream->write(data, &written);
    if (written != n)
        throw CsException(1);
}

bool EshPropValWriterVisitor::visit(EshRawPropVal& value)
{
    writeBytes(m_stream, value.m_data, value.m_count);
    return true;
}

bool EshPropValWriterVisitor::visit(EshAsciiPropVal& value)
{
    writeBytes(m_stream, value.m_data, value.m_count);
    // A text that does not end in 0 gets its terminator; an empty one stays
    // empty.
    if (value.m_count && value.m_data[value.m_count - 1] != 0)
    {
        // The value itself is not changed, so the stream receives one byte more than m_count.
        const unsigned char zero = 0;
        writeBytes(m_stream, &zero, 1);
    }
    return true;
}

bool EshPropValWriterVisitor::visit(EshRawTable& value)
{
    Bytes out;
    // The header goes out as held and is not recomputed from the data, so whoever changes m_data
    // must also keep m_header in step.
    out.word(value.m_header.m_count);
    out.word(value.m_header.m_allocated);
    out.word(value.m_header.m_elementSize);
    out.flush(m_stream);
    writeBytes(m_stream, value.m_data.m_data, value.m_data.m_count);
    return true;
}

bool EshPropValWriterVisitor::visit(EshTablePropVal<int32_t>& value)
{
    return writeTable(m_stream, value);
}

bool EshPropValWriterVisitor::visit(EshTablePropVal<float>& value)
{
    return writeTable(m_stream, value);
}

bool EshPropValWriterVisitor::visit(EshPathParamTable& value)
{
    Bytes out;
    // Two values make one point of the file.
    EshTablePropValHeader h = collectTable(out, value.m_table, 2);
    if (h.m_elementSize == 4)
        h.m_elementSize = 0xFFF0;
    patchHeader(out, h);
    out.flush(m_stream);
    return true;
}

bool EshPropValWriterVisitor::visit(EshTablePropVal<EshComputedRect>& value)
{
    return writeTable(m_stream, value);
}

bool EshPropValWriterVisitor::visit(EshTablePropVal<EshPathCommand>& value)
{
    return writeTable(m_stream, value);
}

bool EshPropValWriterVisitor::visit(EshTablePropVal<EshFormula>& value)
{
    return writeTable(m_stream, value);
}

bool EshPropValWriterVisitor::visit(EshTablePropVal<EshGradientStop>& value)
{
    return writeTable(m_stream, value);
}

bool EshPropValWriterVisitor::visit(EshTablePropVal<EshComputedPoint>& value)
{
    return writeTable(m_stream, value);
}

bool EshPropValWriterVisitor::visit(EshTablePropVal<EshHandle>& value)
{
    return writeTable(m_stream, value);
}

// Nothing is written, not even an empty header, matching the parser, which reads nothing for this
// class.
bool EshPropValWriterVisitor::visit(EshHyperlink&)
{
    return true;
}
