/*
 * Turns the byte block of one complex property into a typed value. A value's accept selects the
 * visit overload; for tables that reads a six-byte header, works out how many whole elements fit
 * and calls the matching readElement for each. The parser object carries the shared state: the
 * remaining length, the spare length and the element size, which the readers of computed values
 * look up and which must therefore be set before them. The single reads count the length down
 * without enforcing it, so readHeader, parseElements and readBytes check it beforehand.
 * setRemainingLength has to come before accept.
 */
#include "formats/officeart/EshPropValParserVisitor.h"

#include <cstdint>

#include <vector>

#include "formats/officeart/EshPropVal.h"
#include "formats/storage/SsrwOOMemStream.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/ChAutoPtr.h"

namespace {

const uint32_t kHeaderSize = 6;

// Bytes a computed value of the given size in the stream takes: 2 and 4 are
// read, any other size reads nothing.
uint32_t computedValueBytes(uint32_t size)
{
    return size == 2 || size == 4 ? size : 0;
}

// Bytes one element takes in the stream, for the element size of the table's
// header; 0 for elements that read nothing.
template <class T>
uint32_t elementBytes(uint32_t size);
// The fixed sizes ignore the header. Each must equal what the matching readElement consumes,
// because parseElements checks the length once, ahead of its loop.
template <>
uint32_t elementBytes<int32_t>(uint32_t)
{
    return 4;
}
template <>
uint32_t elementBytes<float>(uint32_t)
{
    return 4;
}
template <>
uint32_t elementBytes<EshComputedValue>(uint32_t size)
{
    return computedValueBytes(size);
}
template <>
uint32_t elementBytes<EshComputedPoint>(uint32_t size)
{
    // The header gives the size of the whole point, so each half is judged alone: 8 gives 2 * 4
    // and 4 gives 2 * 2, but 6 leaves halves of 3, which read nothing, so the result is 0.
    return 2 * computedValueBytes(size / 2);
}
template <>
uint32_t elementBytes<EshComputedRect>(uint32_t size)
{
    return 4 * computedValueBytes(size / 4);
}
template <>
uint32_t elementBytes<EshPathCommand>(uint32_t)
{
    return 2;
}
template <>
uint32_t elementBytes<EshFormula>(uint32_t)
{
    // Operation byte, flags byte and three 16-bit arguments.
    return 8;
}
template <>
uint32_t elementBytes<EshGradientStop>(uint32_t)
{
    return 8;
}
template <>
uint32_t elementBytes<EshHandle>(uint32_t)
{
    // A 4-byte flags field and four pairs of two 4-byte values: 4 + 4 * 2 * 4.
    return 36;
}

// In the 4-byte form, 0x80000000 to 0x8000007F mean guides 0 to 127: 0x80000005 is guide 5, while
// 0x80000080 is already a plain negative number. A size other than 2 or 4 leaves v as it was.
void readComputedValue(EshPropValParserVisitor& p, EshComputedValue& v, uint32_t size)
{
    if (size == 2)
    {
        v = EshComputedValue(false, p.readWord());
    }
    else if (size == 4)
    {
        const uint32_t raw = p.readDword();
        if (raw >= 0x80000000u && raw <= 0x8000007Fu)
            v = EshComputedValue(true, static_cast<int32_t>(raw - 0x80000000u));
        else
            v = EshComputedValue(false, static_cast<int32_t>(raw));
    }
}

void readElement(EshPropValParserVisitor& p, int32_t& v)
{
    v = static_cast<int32_t>(p.readDword());
}

// 16.16 fixed point: 0x00018000 becomes 1.5.
void readElement(EshPropValParserVisitor& p, float& v)
{
    v = EshFixedPointUtil::toFloat(static_cast<int32_t>(p.readDword()));
}

void readElement(EshPropValParserVisitor& p, EshComputedValue& v)
{
    readComputedValue(p, v, p.elementSizeInStream());
}

void readElement(EshPropValParserVisitor& p, EshComputedPoint& v)
{
    for (int i = 0; i < 2; ++i)
        readComputedValue(p, v[i], p.elementSizeInStream() / 2u);
}

void readElement(EshPropValParserVisitor& p, EshComputedRect& v)
{
    for (int i = 0; i < 4; ++i)
        readComputedValue(p, v[i], p.elementSizeInStream() / 4u);
}

void readElement(EshPropValParserVisitor& p, EshGradientStop& v)
{
    // Red is the lowest byte: 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF. The top byte is
    // not used, and alpha is set to opaque.
    const uint32_t colour = p.readDword();
    v.m_colour.alpha = 255;
    v.m_colour.red = static_cast<uint16_t>(colour & 0xFFu);
    v.m_colour.green = static_cast<uint16_t>((colour >> 8) & 0xFFu);
    v.m_colour.blue = static_cast<uint16_t>((colour >> 16) & 0xFFu);
    v.m_position = EshFixedPointUtil::toFloat(static_cast<int32_t>(p.readDword()));
}

void readElement(EshPropValParserVisitor& p, EshPathCommand& v)
{
    const uint16_t w = p.readWord();
    EshPathCommandTypeEnums type;
    uint16_t raw;
    // The top three bits hold kinds 0 to 4 directly, with a 13-bit count: 0x6001 is close with raw
    // count 1. Higher values mark an escape with a 5-bit code and an 8-bit count: 0xAA00 has code
    // 10, so kind 15 (noFill). Codes 29 to 31 give kinds past the table, whose count decodeCount
    // leaves as stored.
    if ((w & 0xE000u) <= 0x8000u)
    {
        type = static_cast<EshPathCommandTypeEnums>(w >> 13);
        raw = static_cast<uint16_t>(w & 0x1FFFu);
    }
    else
    {
        type = static_cast<EshPathCommandTypeEnums>(((w >> 8) & 0x1Fu) + 5u);
        raw = static_cast<uint16_t>(w & 0xFFu);
    }
    v.m_type = type;
    v.m_count = EshPathCommand::decodeCount(type, raw);
}

void readElement(EshPropValParserVisitor& p, EshFormula& v)
{
    v.m_operation = p.readByte();
    const uint8_t flags = p.readByte();
    // Bits 5, 6 and 7 of the flags say that argument 0, 1 or 2 is a reference and not a constant.
    // The reference's number range then selects its kind: 0x403 is guide 3, 328 is adjust value 1,
    // and 322 falls outside both ranges and stays a property id.
    for (int k = 0; k < 3; ++k)
    {
        const uint16_t r = p.readWord();
        EshFormulaArgument& a = v.m_args[k];
        if (!(flags & (1u << (5 + k))))
            a = EshFormulaArgument(EshFormulaArgument_constant, static_cast<int16_t>(r));
        else if (r >= 0x400u && r <= 0x47Fu)
            a = EshFormulaArgument(EshFormulaArgument_guide, static_cast<int16_t>(r - 0x400u));
        else if (r >= 327u && r <= 336u)
            a = EshFormulaArgument(EshFormulaArgument_adjust, static_cast<int16_t>(r - 327u));
        else
            a = EshFormulaArgument(EshFormulaArgument_property, static_cast<int16_t>(r));
    }
}

EshHandleValue readHandleValue(EshPropValParserVisitor& p, bool parameter)
{
    const int32_t r = static_cast<int32_t>(p.readDword());
    if (!parameter)
        return EshHandleValue(EshHandleValue_constant, r);
    // The order of the tests splits one number range into three kinds: 3 to 255 become guides 0 to
    // 252, and 256 upwards adjust values from 0. The number is signed, so a negative one also ends
    // up here and is kept as stored.
    if (r <= 2)
        return EshHandleValue(EshHandleValue_special, r);
    if (r <= 255)
        return EshHandleValue(EshHandleValue_guide, r - 3);
    return EshHandleValue(EshHandleValue_adjust, r - 256);
}

// Reads the two values of a pair; a pair that is not present is read and
// left undefined.
void parseValuePair(EshPropValParserVisitor& p, EshHandleValuePair& pair, bool present, bool parameter0,
                    bool parameter1)
{
    // Both values are read even when the pair is absent, since their 8 bytes are in the stream
    // anyway; skipping them would shift every later pair and handle.
    const EshHandleValue v0 = readHandleValue(p, parameter0);
    const EshHandleValue v1 = readHandleValue(p, parameter1);
    pair = EshHandleValuePair();
    if (present)
    {
        pair[0] = v0;
        pair[1] = v1;
    }
}

// A range pair that sets no limit.
bool isOpenRange(const EshHandleValuePair& pair)
{
    return pair[0] == EshHandleValue(EshHandleValue_constant, INT32_MIN) &&
           pair[1] == EshHandleValue(EshHandleValue_constant, INT32_MAX);
}

void readElement(EshPropValParserVisitor& p, EshHandle& h)
{
    const uint32_t f = p.readDword();
    auto bit = [f](int b) { return (f & (1u << b)) != 0; };
    h.m_invertX = bit(0);
    h.m_invertY = bit(1);
    h.m_switchPosition = bit(2);
    h.m_polar = bit(3);
    // No flag bits describe the position: it is taken as present, with both values as parameters.
    parseValuePair(p, h.m_pairs[EshHandle::Position], true, true, true);
    if (h.m_polar)
    {
        parseValuePair(p, h.m_pairs[EshHandle::Pin], true, bit(11), bit(12));
        parseValuePair(p, h.m_pairs[EshHandle::XRange], bit(13), bit(7), bit(8));
        // A polar handle has no y range of its own, but its 8 bytes must still be consumed.
        parseValuePair(p, h.m_pairs[EshHandle::YRange], false, false, false);
    }
    else
    {
        parseValuePair(p, h.m_pairs[EshHandle::Pin], bit(4), bit(11), bit(12));
        parseValuePair(p, h.m_pairs[EshHandle::XRange], bit(5), bit(7), bit(8));
        parseValuePair(p, h.m_pairs[EshHandle::YRange], bit(5), bit(9), bit(10));
        // The x and y ranges share presence bit 5, so when one is limited the other arrives as
        // present too, filled with the 32-bit limits. Turning such a pair back to undefined
        // matches what the writer puts out for an undefined range.
        for (int i : {EshHandle::XRange, EshHandle::YRange})
            if (isOpenRange(h.m_pairs[i]))
                h.m_pairs[i] = EshHandleValuePair();
    }
}

// Reads the table header; false (nothing read) when the block is too short.
bool readHeader(EshPropValParserVisitor& p, EshTablePropValHeader& h)
{
    // Clamping first makes the length test below cover a stream that ends before the block does.
    p.clampToStream();
    if (p.getRemainingLength() < kHeaderSize)
        return false;
    h.m_count = p.readWord();
    h.m_allocated = p.readWord(); // not kept
    h.m_elementSize = p.readWord();
    return true;
}

// Reads the elements a header announces, as many whole ones as the block
// holds, in groups of `unit` elements (a vertex is two values). Elements
// that read nothing are bounded by the element size the header gives them.
template <class T>
void parseElements(EshPropValParserVisitor& p, ChVector<T>& table, const EshTablePropValHeader& h,
                   uint32_t unit = 1, uint32_t count = UINT32_MAX)
{
    p.setElementSizeInStream(h.m_elementSize);
    uint32_t cost = elementBytes<T>(h.m_elementSize);
    // When an element reads nothing, the header's own size serves as its price, so the count is
    // still bounded by the block: points of size 6 with 60 bytes left give at most 10 default
    // points, and no bytes are consumed. If that size is 0 as well, the table stays empty.
    if (cost == 0)
        cost = h.m_elementSize;
    uint32_t n = count == UINT32_MAX ? h.m_count : count;
    // Detects a length that left out the header. Four 4-byte elements stated as 16 bytes have 10
    // left after the header, and 16 == 10 + 6. The sum is made in 64 bits so that a length near
    // the 32-bit limit cannot wrap.
    if (cost != 0 && uint64_t(n) * cost == uint64_t(p.getRemainingLength()) + kHeaderSize)
        p.takeSpareHeader();
    // A count that does not fit is cut to whole groups: with 10 bytes left, 2-byte values and a
    // unit of 2, five values fit but four are kept, which is two points.
    if (cost == 0)
        n = 0;
    else if (n > p.getRemainingLength() / cost)
        n = p.getRemainingLength() / cost / unit * unit;
    table.resize(n);
    for (uint32_t i = 0; i < n; ++i)
    {
        // The reset matters for element sizes that read nothing, where readElement leaves its
        // target untouched.
        table[i] = T();
        readElement(p, table[i]);
    }
}

// Earlier content is dropped first, so a block too short for a header gives an empty table and
// still answers true.
template <class T>
bool parseTable(EshPropValParserVisitor& p, EshBasicTablePropVal<T>& value)
{
    value.m_table.resize(0);
    EshTablePropValHeader h;
    if (readHeader(p, h))
        parseElements(p, value.m_table, h);
    return true;
}

// Reads up to n bytes of the block into data.
void readBytes(EshPropValParserVisitor& p, uint32_t n, std::vector<unsigned char>& data)
{
    p.clampToStream();
    if (n > p.getRemainingLength())
        n = p.getRemainingLength();
    data.resize(n);
    // The stream takes the wanted count and puts the real one in its place; a short read shrinks
    // the data, and the remaining length drops by what really came.
    uint32_t got = n;
    if (n)
        p.stream()->read(data.data(), &got);
    data.resize(got);
    p.setRemainingLength(p.getRemainingLength() - got);
}

} // namespace

// With a remaining length of 0 the visits read nothing until setRemainingLength is called. The
// stream is used through a plain pointer and must outlive the parser.
EshPropValParserVisitor::EshPropValParserVisitor(SsrwOOStream* stream)
    : m_stream(stream), m_remainingLength(0), m_spareLength(0), m_elementSizeInStream(0)
{
}

void EshPropValParserVisitor::clampToStream()
{
    const uint32_t available = m_stream->getBytesAvailableToRead();
    if (m_remainingLength > available)
        m_remainingLength = available;
}

void EshPropValParserVisitor::takeSpareHeader()
{
    if (m_spareLength < kHeaderSize)
        return;
    // parseElements calls this after the header was taken off the length, so this puts those 6
    // bytes back. Clearing the whole spare length makes a second call do nothing.
    m_remainingLength += kHeaderSize;
    m_spareLength = 0;
    clampToStream();
}

// The three single reads stop the count at 0 and go to the stream regardless; callers must have
// checked that enough is left.
uint8_t EshPropValParserVisitor::readByte()
{
    m_remainingLength = m_remainingLength >= 1 ? m_remainingLength - 1 : 0;
    return m_stream->readByte();
}

uint16_t EshPropValParserVisitor::readWord()
{
    m_remainingLength = m_remainingLength >= 2 ? m_remainingLength - 2 : 0;
    return m_stream->readLEword();
}

uint32_t EshPropValParserVisitor::readDword()
{
    m_remainingLength = m_remainingLength >= 4 ? m_remainingLength - 4 : 0;
    return m_stream->readLEdword();
}

bool EshPropValParserVisitor::visit(EshRawPropVal& value)
{
    std::vector<unsigned char> data;
    readBytes(*this, m_remainingLength, data);
    value.init(static_cast<uint32_t>(data.size()), data.data());
    return true;
}

bool EshPropValParserVisitor::visit(EshAsciiPropVal& value)
{
    std::vector<unsigned char> data;
    readBytes(*this, m_remainingLength, data);
    value.init(static_cast<uint32_t>(data.size()), reinterpret_cast<const char*>(data.data()));
    return true;
}

bool EshPropValParserVisitor::visit(EshRawTable& value)
{
    value.m_header = EshTablePropValHeader();
    value.m_data.init(0, nullptr);
    if (!readHeader(*this, value.m_header))
        return true;
    std::vector<unsigned char> data;
    // The product of two 16-bit numbers fits in 32 bits, and readBytes cuts it to the block.
    readBytes(*this, static_cast<uint32_t>(value.m_header.m_count) * value.m_header.m_elementSize, data);
    value.m_data.init(static_cast<uint32_t>(data.size()), data.data());
    return true;
}

bool EshPropValParserVisitor::visit(EshTablePropVal<int32_t>& value)
{
    return parseTable(*this, value);
}

bool EshPropValParserVisitor::visit(EshTablePropVal<float>& value)
{
    return parseTable(*this, value);
}

bool EshPropValParserVisitor::visit(EshPathParamTable& value)
{
    value.m_table.resize(0);
    EshTablePropValHeader h;
    if (!readHeader(*this, h))
        return true;
    // Each point of the file becomes two values: 0xFFF0 stands for 4-byte
    // points of 16-bit values.
    if (h.m_elementSize == 0xFFF0u)
        h.m_elementSize = 4;
    // Counted in whole: more than 32767 points make more values than 16
    // bits count (a drawn word of 39,476 points).
    const uint32_t values = uint32_t(h.m_count) * 2;
    // Turns the point header into one for single values: 3 points of 4 bytes become 6 values of 2
    // bytes. The 0xFFF0 test has to come before this halving, and the values are counted
    // separately because 39,476 * 2 = 78,952 would be cut to 13,416 in the header.
    h.mulDivElementSizeInStream(1, 2);
    parseElements(*this, value.m_table, h, 2, values);
    return true;
}

bool EshPropValParserVisitor::visit(EshTablePropVal<EshComputedRect>& value)
{
    return parseTable(*this, value);
}

bool EshPropValParserVisitor::visit(EshTablePropVal<EshPathCommand>& value)
{
    return parseTable(*this, value);
}

bool EshPropValParserVisitor::visit(EshTablePropVal<EshFormula>& value)
{
    return parseTable(*this, value);
}

bool EshPropValParserVisitor::visit(EshTablePropVal<EshGradientStop>& value)
{
    return parseTable(*this, value);
}

bool EshPropValParserVisitor::visit(EshTablePropVal<EshComputedPoint>& value)
{
    return parseTable(*this, value);
}

bool EshPropValParserVisitor::visit(EshTablePropVal<EshHandle>& value)
{
    return parseTable(*this, value);
}

bool EshPropValParserVisitor::visit(EshHyperlink&)
{
    return true;
}

EshPropVal* EshParsePropValBlock(uint16_t id, const unsigned char* data, uint32_t size, uint32_t length)
{
    ChAutoPtr<EshPropVal> value(EshPropValFactory::createPropVal(id));
    // The memory stream only reads from the buffer.
    void* buffer = const_cast<unsigned char*>(data);
    SsrwOOMemStream stream(&buffer, size);
    EshPropValParserVisitor parser(&stream);
    // The length may exceed size, as the parser clamps it to the stream. No spare length is set,
    // so takeSpareHeader has no effect here.
    parser.setRemainingLength(length);
    value->accept(&parser);
    // The visits copy what they read, so the value does not depend on the local stream or on data
    // after the return.
    return value.releaseValue();
}
