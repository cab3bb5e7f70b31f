/*
 * Sets up cell-format records, holds them in a table, and turns their extension and checksum
 * records into bytes. The table checks each index and can be reset to a starting set of 21
 * entries. Extension bodies go both ways: Parse takes the first gradient apart and keeps the other
 * properties as raw bytes, and Body writes them back within the limits of the 16-bit sizes and
 * counts. Both directions share the little-endian helpers and size constants in xfext, so a change
 * of layout has to be made on the reading and writing side together.
 */
#include "formats/excel/XlXf.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <cmath>
#include <cstring>

XlXf::XlXf() : XlRecord(0x00E0, 20, 9)
{
    setDefaults();
}

// Clears the parent and pattern colours after setDefaults, which would otherwise put 0x0FFF, 64
// and 65 back.
XlXf::XlXf(XlHeader& h) : XlRecord(h)
{
    setDefaults();
    parent = 0;
    patternColor = 0;
    patternBackground = 0;
}

// Describes a style, not a cell format: style 1 and parent 0x0FFF go together, and setDefault
// changes both for entry 15.
void XlXf::setDefaults()
{
    font = 0;
    format = 0;
    parent = 0x0FFF;
    horizontal = 0;
    vertical = 2;
    rotation = 0;
    indent = 0;
    readingOrder = 0;
    diagonalLines = 0;
    fillPattern = 0;
    leftStyle = rightStyle = bottomStyle = topStyle = diagonalStyle = 0;
    leftColor = rightColor = bottomColor = topColor = diagonalColor = 0;
    patternColor = 64;
    patternBackground = 65;
    locked = 1;
    hidden = 0;
    style = 1;
    prefix = wrap = justifyLast = shrink = merge = 0;
    usesNumberFormat = 1;
    usesFont = 0;
    usesAlignment = usesBorders = usesPattern = usesProtection = 1;
    pivotButton = 0;
}

bool XlXf::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

// Ownership passes to the auto pointer, so xf must come from new and the caller must not delete
// it.
void XlCellFormatTable::append(XlXf* xf)
{
    xfs.pushBack(ChAutoPtr<XlXf>(xf));
}

XlXf* XlCellFormatTable::at(unsigned long index) const
{
    // Compared before the cast: where unsigned long has 64 bits, 0x100000000 would narrow to 0 and
    // pass as the first entry.
    if (index >= xfs.count())
        throw CsException(1005);
    return xfs.at(static_cast<uint32_t>(index));
}

// Replaces whatever the table held. Entry 15 is the one cell format, with entry 0 as its parent;
// the others are styles. Both arrays go by entry number, so entry 16 takes font 1 and format 43.
void XlCellFormatTable::setDefault()
{
    xfs.clear();
    static const int16_t fonts[21] = {0, 1, 1, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1};
    static const int16_t formats[21] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 43, 41, 44, 42, 9};
    for (int i = 0; i < 21; ++i)
    {
        ChAutoPtr<XlXf> holder(new XlXf());
        XlXf& xf = *holder.getValue();
        xf.font = fonts[i];
        xf.format = formats[i];
        if (i == 0 || i == 15)
            xf.usesNumberFormat = xf.usesFont = xf.usesAlignment = xf.usesBorders = xf.usesPattern =
                xf.usesProtection = 0;
        if (i == 15)
        {
            xf.style = 0;
            xf.parent = 0;
        }
        if (i >= 16)
        {
            xf.usesFont = 1;
            xf.usesNumberFormat = 0;
        }
        xfs.pushBack(holder);
    }
}

namespace xfext {

uint16_t word(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Widened before shifting, since a top byte of 0x80 or more shifted by 24 does not fit a signed
// int.
uint32_t dword(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// Goes from the last byte down so that the first ends up lowest. NaN and infinities read as 0.
double number(const unsigned char* p)
{
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = bits << 8 | p[i];
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return std::isfinite(v) ? v : 0;
}

void putWord(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void putDword(std::vector<uint8_t>& out, uint32_t v)
{
    putWord(out, v & 0xFFFF);
    putWord(out, v >> 16);
}

void putNumber(std::vector<uint8_t>& out, double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

// The future-record header: the record's type, no flags, 8 reserved bytes.
void putFrtHeader(std::vector<uint8_t>& out, uint16_t type)
{
    putWord(out, type);
    out.resize(out.size() + 10, 0);
}

const size_t kHeaderBytes = 12 + 8; // frt header, reserved, ixfe, reserved, cexts
const size_t kGradientBytes = 4 + 5 * 8 + 4;
const size_t kStopBytes = 2 + 4 + 8 + 8;

// Appends to g.stops, so g must come in empty. On false g may be partly filled, and Parse then
// resets it.
bool parseGradient(const unsigned char* p, size_t n, XlXfGradient& g)
{
    if (n < kGradientBytes)
        return false;
    g.type = dword(p);
    g.degree = number(p + 4);
    g.left = number(p + 12);
    g.right = number(p + 20);
    g.top = number(p + 28);
    g.bottom = number(p + 36);
    const uint32_t count = dword(p + 44);
    // Dividing the bytes left avoids the overflow that multiplying count could cause: with n 92,
    // (92 - 48) / 22 allows 2 stops.
    if (count > (n - kGradientBytes) / kStopBytes)
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        const unsigned char* s = p + kGradientBytes + i * kStopBytes;
        XlXfGradient::Stop stop;
        stop.colorType = word(s);
        stop.colorValue = dword(s + 2);
        stop.position = number(s + 6);
        stop.tint = number(s + 14);
        g.stops.push_back(stop);
    }
    return true;
}

} // namespace xfext

// On false ext keeps what was read before the bad property, or is blank if the header itself was
// too short.
bool XlXfExt::Parse(const unsigned char* body, size_t length, XlXfExt& ext)
{
    ext = XlXfExt();
    if (!body || length < xfext::kHeaderBytes)
        return false;
    ext.xf = xfext::word(body + 14);
    const uint16_t count = xfext::word(body + 18);
    size_t at = xfext::kHeaderBytes;
    for (uint16_t i = 0; i < count; ++i)
    {
        // Cannot wrap: each size is checked against the bytes left before it is added to at.
        if (length - at < 4)
            return false;
        const uint16_t type = xfext::word(body + at), size = xfext::word(body + at + 2);
        // size includes the property's own 4-byte head, so anything smaller would make size - 4
        // wrap.
        if (size < 4 || size > length - at)
            return false;
        const unsigned char* data = body + at + 4;
        if (type == kGradientProperty && !ext.hasGradient)
        {
            if (!xfext::parseGradient(data, size - 4u, ext.gradient))
            {
                ext.gradient = XlXfGradient();
                return false;
            }
            ext.hasGradient = true;
        }
        else
            ext.others.emplace_back(type, std::vector<uint8_t>(data, data + (size - 4u)));
        at += size;
    }
    return true;
}

std::vector<uint8_t> XlXfExt::Body() const
{
    std::vector<uint8_t> out;
    xfext::putFrtHeader(out, kRecordType);
    xfext::putWord(out, 0);
    xfext::putWord(out, xf);
    xfext::putWord(out, 0);
    // Only properties whose size fits its field, and as many as the count's.
    std::vector<const std::pair<uint16_t, std::vector<uint8_t>>*> kept;
    // Stopping at 65534 leaves room for the gradient in the 16-bit count. Data above 65531 bytes
    // is left out, as the size field adds 4.
    for (const auto& other : others)
        if (other.second.size() <= 0xFFFF - 4u && kept.size() < 0xFFFEu)
            kept.push_back(&other);
    // (65531 - 48) / 22 gives at most 2976 stops, for a property size of 52 + 65472 = 65524.
    const size_t stops = std::min<size_t>(gradient.stops.size(), (0xFFFF - 4u - xfext::kGradientBytes) / xfext::kStopBytes);
    xfext::putWord(out, static_cast<uint32_t>(kept.size() + (hasGradient ? 1 : 0)));
    for (const auto* other : kept)
    {
        xfext::putWord(out, other->first);
        xfext::putWord(out, static_cast<uint32_t>(other->second.size() + 4));
        out.insert(out.end(), other->second.begin(), other->second.end());
    }
    if (hasGradient)
    {
        xfext::putWord(out, kGradientProperty);
        xfext::putWord(out, static_cast<uint32_t>(4 + xfext::kGradientBytes + stops * xfext::kStopBytes));
        xfext::putDword(out, gradient.type);
        for (double v : {gradient.degree, gradient.left, gradient.right, gradient.top, gradient.bottom})
            xfext::putNumber(out, v);
        xfext::putDword(out, static_cast<uint32_t>(stops));
        for (size_t i = 0; i < stops; ++i)
        {
            const XlXfGradient::Stop& s = gradient.stops[i];
            xfext::putWord(out, s.colorType);
            xfext::putDword(out, s.colorValue);
            xfext::putNumber(out, s.position);
            xfext::putNumber(out, s.tint);
        }
    }
    return out;
}

std::vector<uint8_t> XlXfExt::ChecksumBody(const std::vector<std::vector<uint8_t>>& xfBodies)
{
    // A CRC of the XF bodies over the polynomial 0xAF, most significant bit
    // first, starting from 0 (as Excel's files hold it).
    static const std::vector<uint32_t> table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t i = 0; i < 256; ++i)
        {
            // The byte starts in the top 8 bits. For i = 1, seven shifts bring its bit to the top
            // and the eighth leaves 0xAF.
            uint32_t v = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                v = (v & 0x80000000u) ? (v << 1) ^ 0xAFu : v << 1;
            t[i] = v;
        }
        return t;
    }();
    // One CRC runs through the bodies with no separators, so their order matters. The bytes 1 and
    // 0 give 0xAF, then 0xAF00.
    uint32_t crc = 0;
    for (const std::vector<uint8_t>& xf : xfBodies)
        for (uint8_t b : xf)
            crc = (crc << 8) ^ table[(crc >> 24) ^ b];
    std::vector<uint8_t> out;
    xfext::putFrtHeader(out, kChecksumType);
    xfext::putWord(out, 0);
    xfext::putWord(out, static_cast<uint32_t>(std::min<size_t>(xfBodies.size(), 0xFFFF)));
    xfext::putDword(out, crc);
    return out;
}
