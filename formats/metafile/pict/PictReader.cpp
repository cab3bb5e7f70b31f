/*
 * Walks the opcode stream of a QuickDraw picture and passes what it draws to a device driver.
 * Process finds the picture's start, runs a bounding pass that looks for a view box, rewinds, and
 * runs the drawing pass over the same bytes. Opcodes with a handler read their own data; the rest
 * go to HandleDefault, which steps over them by the length table below. Handlers share state held
 * in members, so an opcode's effect lasts until a later one changes it. GetByte, ReadFile and
 * SeekCur advance m_offset and m_position together; the rewind and the word alignment depend on
 * both.
 */
#include "formats/metafile/pict/PictReader.h"

#include <algorithm>
#include <cstring>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "formats/metafile/pict/PictHeader.h"
#include "foundation/base/ChIStream.h"
#include "foundation/base/CsException.h"

namespace {

// How the data of an opcode that is not drawn is passed over.
enum class Rule
{
    Fixed,   // n bytes
    Region,  // 16-bit size, size - 2 bytes
    Counted, // 16-bit length, that many bytes
    Comment, // 16-bit kind, 16-bit length, that many bytes
    Long,    // 32-bit length, that many bytes
    Text,    // n bytes, a count byte, that many bytes
    Error,   // not a known opcode of the format
};

// n counts for Fixed and Text. Region, Counted, Comment and Long take their length from the
// stream, so it stays 0 there.
struct Length
{
    Rule rule;
    int32_t n;
};

// The published data lengths of the opcodes below 0x100.
Length lengthOf(uint32_t op)
{
    // Shape opcodes come in rows of sixteen: the high digit picks the shape, the low digit the
    // form. 0x31 carries an 8-byte rectangle, while 0x39 reuses the last one and has no data. 0x61
    // has 12 bytes, the rectangle and two 16-bit angles, and 0x69 just the 4 bytes of angles.
    if (op >= 0x20 && op <= 0x7F)
    {
        const uint32_t kind = op & 0x0F; // 0 to 7: with data, 8 to 15: "same" forms
        switch (op >> 4)
        {
        // Row 0x2 mixes lines and text, which follow no such scheme, so it is looked up one by one
        // in the next switch.
        case 0x2:
            break;
        case 0x3:
        case 0x4:
        case 0x5:
            return {Rule::Fixed, kind < 8 ? 8 : 0};
        case 0x6:
            return {Rule::Fixed, kind < 8 ? 12 : 4};
        case 0x7:
            return kind < 8 ? Length{Rule::Region, 0} : Length{Rule::Fixed, 0};
        }
    }
    switch (op)
    {
    case 0x00: return {Rule::Fixed, 0};
    case 0x01: return {Rule::Region, 0};
    case 0x02: return {Rule::Fixed, 8};
    case 0x03: return {Rule::Fixed, 2};
    case 0x04: return {Rule::Fixed, 1};
    case 0x05: return {Rule::Fixed, 2};
    case 0x06: return {Rule::Fixed, 4};
    case 0x07: return {Rule::Fixed, 4};
    case 0x08: return {Rule::Fixed, 2};
    case 0x09: return {Rule::Fixed, 8};
    case 0x0A: return {Rule::Fixed, 8};
    case 0x0B: return {Rule::Fixed, 4};
    case 0x0C: return {Rule::Fixed, 4};
    case 0x0D: return {Rule::Fixed, 2};
    case 0x0E: return {Rule::Fixed, 4};
    case 0x0F: return {Rule::Fixed, 4};
    case 0x10: return {Rule::Fixed, 8};
    case 0x11: return {Rule::Fixed, 1};
    case 0x15: return {Rule::Fixed, 2};
    case 0x16: return {Rule::Fixed, 2};
    case 0x1A:
    case 0x1B:
    case 0x1D:
    case 0x1F: return {Rule::Fixed, 6};
    case 0x1C:
    case 0x1E: return {Rule::Fixed, 0};
    case 0x20: return {Rule::Fixed, 8};
    case 0x21: return {Rule::Fixed, 4};
    case 0x22: return {Rule::Fixed, 6};
    case 0x23: return {Rule::Fixed, 2};
    case 0x24:
    case 0x25:
    case 0x26:
    case 0x27:
    case 0x2E:
    case 0x2F: return {Rule::Counted, 0};
    case 0x28:
    case 0x2C: return {Rule::Text, 4};
    case 0x29:
    case 0x2A: return {Rule::Text, 1};
    case 0x2B: return {Rule::Text, 2};
    case 0x2D: return {Rule::Fixed, 10};
    case 0xA0: return {Rule::Fixed, 2};
    case 0xA1: return {Rule::Comment, 0};
    case 0xFF: return {Rule::Fixed, 0};
    default: break;
    }
    // Pattern, pixel-map and reserved opcodes.
    if ((op >= 0x12 && op <= 0x14) || (op >= 0x17 && op <= 0x19) || op == 0x90 || op == 0x91 ||
        (op >= 0x98 && op <= 0x9B))
        return {Rule::Error, 0};
    if (op >= 0x80 && op <= 0x8F)
        return (op & 0x0F) < 8 ? Length{Rule::Region, 0} : Length{Rule::Fixed, 0};
    if ((op >= 0x92 && op <= 0x97) || (op >= 0x9C && op <= 0x9F) || (op >= 0xA2 && op <= 0xAF))
        return {Rule::Counted, 0};
    if (op >= 0xD0 && op <= 0xFE)
        return {Rule::Long, 0};
    // What is left, such as 0xB0 to 0xCF, carries no data.
    return {Rule::Fixed, 0};
}

// Recognises a clip that stands for no clipping: its corners lie at the ends of the 16-bit range
// or at half of it. Right and bottom may each be one less, so (-32767, -32767, 32767, 32766)
// passes too.
bool wideOpen(const CsRect<int16_t>& r)
{
    auto edge = [](int16_t v, int16_t a, int16_t b) { return v == a || v == b; };
    return (r[0] == -32767 && r[1] == -32767 && edge(r[2], 32767, 32766) && edge(r[3], 32767, 32766)) ||
           (r[0] == -16383 && r[1] == -16383 && edge(r[2], 16383, 16382) && edge(r[3], 16383, 16382));
}

bool allZero(const CsRect<int16_t>& r)
{
    return r[0] == 0 && r[1] == 0 && r[2] == 0 && r[3] == 0;
}

} // namespace

// The stream, driver and device context are held by reference and must outlive the reader. Nothing
// is read until Process runs.
PictReader::PictReader(ChIStream& stream, MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, uint32_t size)
    : m_normaliseOrigin(false), m_stream(stream), m_driver(driver), m_dc(dc), m_size(size), m_offset(0),
      m_error(0), m_callback(nullptr), m_position(0), m_opWidth(1), m_pictureSize(0),
      m_viewBox(0, 0, 0, 0), m_framed(false), m_empty(false), m_clip(0, 0, 0, 0), m_firstClip(0, 0, 0, 0), m_haveFirstClip(false),
      m_bounding(false), m_foreColour(0x000000u), m_backColour(0xFFFFFFu), m_patternPixelSize(0), m_penWidth(1),
      m_penHeight(1), m_penMode(0), m_ovalWidth(0), m_ovalHeight(0), m_penLocation(0, 0), m_lineStart(0, 0),
      m_lineEnd(0, 0), m_textLocation(0, 0), m_lastRect(0, 0, 0, 0), m_textHeight(12), m_textAdvance(7), m_baseSize(0), m_baseAdvance(0),
      m_charExtra(0), m_ratioNumV(0), m_ratioNumH(0), m_ratioDenV(0), m_ratioDenH(0), m_textFont(0),
      m_deviceFont(-1), m_textMode(0), m_textFace(0), m_textRotation(0), m_rotationX(0), m_rotationY(0),
      m_textBlock(false)
{
    // With all 64 bits set a pattern is solid: pen and fill patterns then give the foreground
    // colour, the back pattern the background colour.
    std::memset(m_patterns, 0xFF, sizeof m_patterns);
    for (int i = 0; i < 3; ++i)
    {
        m_patternColourSet[i] = false;
        m_pixelPattern[i] = false;
    }
}

// The font list holds bare pointers that belong to the reader, so they are freed here.
PictReader::~PictReader()
{
    for (uint32_t i = 0; i < m_fonts.m_count; ++i)
        delete m_fonts.m_vector[i];
}

uint8_t PictReader::GetByte()
{
    // Checked before the stream is asked, so a picture inside a longer stream does not run on into
    // the bytes behind it.
    if (m_offset >= m_size)
        throw CsException(6005);
    const int32_t c = m_stream.getc_();
    if (c < 0)
        throw CsException(6005);
    ++m_offset;
    ++m_position;
    return static_cast<uint8_t>(c);
}

int16_t PictReader::GetShort()
{
    // The high byte gets its own statement because C++ leaves open which of two calls within one |
    // expression runs first.
    const uint32_t high = GetByte();
    return static_cast<int16_t>((high << 8) | GetByte());
}

int32_t PictReader::GetLong()
{
    // The casts to uint16_t prevent sign extension. For the bytes 00 01 FF FE the low half reads
    // as -2, whose upper bits would otherwise overwrite the 1; with the cast the result is
    // 0x0001FFFE.
    const uint32_t high = static_cast<uint16_t>(GetShort());
    return static_cast<int32_t>((high << 16) | static_cast<uint16_t>(GetShort()));
}

void PictReader::ReadFile(void* buffer, int64_t n)
{
    if (n < 1)
        return;
    // The sum is formed in 64 bits, since in 32 bits a large n could wrap round and come out below
    // m_size.
    if (!buffer || uint64_t(m_offset) + uint64_t(n) > m_size)
        throw CsException(6002);
    if (m_stream.read(buffer, static_cast<int32_t>(n)) != n)
        throw CsException(6002);
    m_offset += static_cast<uint32_t>(n);
    m_position += static_cast<uint32_t>(n);
}

void PictReader::SeekCur(int64_t n)
{
    if (n == 0)
        return;
    // seek counts from the present position here and reports failure with a non-zero result. The
    // counters move after it has succeeded.
    if (n < 0 || uint64_t(m_offset) + uint64_t(n) > m_size || m_stream.seek(static_cast<int32_t>(n), 1))
        throw CsException(6002);
    m_offset += static_cast<uint32_t>(n);
    m_position += static_cast<uint32_t>(n);
}

// The buffer needs n + 1 bytes because the closing zero goes to buffer[n]; 256 bytes serve the
// longest string. A length of 0 is refused, so callers test for an empty string first.
void PictReader::GetString(char* buffer, int16_t n)
{
    if (!buffer || n < 1 || n > 255)
        throw CsException(6006);
    ReadFile(buffer, n);
    for (int16_t i = 0; i < n; ++i)
        if (buffer[i] == '\r' || buffer[i] == '\n')
            buffer[i] = ' ';
    buffer[n] = 0;
}

int16_t PictReader::GetOpCode()
{
    if (m_opWidth == 1)
        return GetByte();
    if (m_opWidth != 2)
        throw CsException(6003);
    // Word opcodes start at even positions, so after data of odd length one pad byte is dropped.
    // Parity is taken from m_position, which counts from the picture's start, and not from
    // m_offset, which also counts a file header in front.
    if (m_position & 1)
        GetByte();
    return GetShort();
}

void PictReader::ParseFileHeader()
{
    // Moves relative to m_offset, which must therefore match the stream before the call.
    // m_position is left to the caller.
    auto seekTo = [&](uint32_t at) {
        if (at > m_size || m_stream.seek(int32_t(at) - int32_t(m_offset), 1))
            throw CsException(6002);
        m_offset = at;
    };
    // The picture is found by its version opcode, with or without the file
    // header before it, whatever that header holds.
    unsigned char head[PictHeader::kPeek];
    const uint32_t peek = m_size < sizeof head ? m_size : uint32_t(sizeof head);
    if (m_stream.read(head, int32_t(peek)) != int32_t(peek))
        throw CsException(6002);
    m_offset = peek;
    PictHeader header;
    if (PictHeader::Read(head, peek, header))
    {
        // The 2-byte size and the 8-byte frame make the ten bytes before the first opcode, hence
        // also the 10 in m_position.
        seekTo(header.m_start + 10);
        m_position = 10;
        m_pictureSize = static_cast<uint16_t>((head[header.m_start] << 8) | head[header.m_start + 1]);
        CheckViewBox(header.m_frame);
        // A frame without width or height does not count as one, so HandlePctClip may still take
        // the view box from a clip.
        m_framed = header.m_frame[0] != header.m_frame[2] && header.m_frame[1] != header.m_frame[3];
        if (allZero(header.m_frame))
            m_empty = true;
        m_opWidth = 1;
        return;
    }
    // Neither a version opcode nor a file header: the opcodes are read from
    // byte 10 on, without size and frame.
    seekTo(10);
    m_position = 10;
    m_opWidth = 1;
}

// Grows the view box to the union of itself and r, and tells the driver. A box of zero width is
// replaced outright. With (0, 0, 100, 50) in place, (20, -10, 80, 40) gives (0, -10, 100, 50); a
// smaller rectangle inside the box changes nothing and returns early.
void PictReader::CheckViewBox(const CsRect<int16_t>& r)
{
    CsRect<int16_t>& v = m_viewBox;
    // An equal rectangle still reaches SetViewBox. Process relies on this after writing the moved
    // box into m_viewBox itself.
    const bool same = v[0] == r[0] && v[1] == r[1] && v[2] == r[2] && v[3] == r[3];
    if (same || v[0] == v[2])
        v = r;
    else
    {
        const CsRect<int16_t> grown(std::min(v[0], r[0]), std::min(v[1], r[1]), std::max(v[2], r[2]),
                                    std::max(v[3], r[3]));
        if (grown[0] == v[0] && grown[1] == v[1] && grown[2] == v[2] && grown[3] == v[3])
            return;
        v = grown;
    }
    m_driver.SetViewBox(m_dc, v[0], v[1], v[2], v[3]);
}

// Gives the drawing pass its defaults and clears an error met while bounding. With m_baseSize at 0
// the next text size opcode counts as a change, so setTextSize works out height and advance
// afresh.
void PictReader::resetDrawingState()
{
    m_error = 0;
    m_empty = false;
    m_textHeight = 12;
    m_textAdvance = 7;
    m_baseSize = 0;
    m_baseAdvance = 0;
    std::memset(m_patterns, 0xFF, sizeof m_patterns);
    for (int i = 0; i < 3; ++i)
        m_pixelPattern[i] = false;
    m_backColour = CsColour(0xFFFFFFu);
    m_foreColour = CsColour(0x000000u);
    m_penWidth = m_penHeight = 1;
}

void PictReader::Process(bool (*callback)(long))
{
    FillFonts();
    m_error = 0;
    m_position = 0;
    m_haveFirstClip = false;
    m_callback = callback;
    // Steers the bounding pass, which runs until a handler clears the flag. A framed picture
    // enters it as well and leaves at its first clip opcode at the latest.
    m_empty = true;
    ParseFileHeader();
    // Divisor of the progress percentage, so it must not be 0.
    if (m_pictureSize == 0)
        m_pictureSize = 1;

    int16_t first = GetOpCode();
    // Version 1 starts with the single byte 0x11. Version 2 starts with a word whose 00 has just
    // been read as a byte, so one more byte completes it. That leaves m_position at 12; the
    // version byte makes it 13, and the next GetOpCode drops the FF as padding.
    if (first != 0x11)
    {
        // 00 11 02 FF: a version 2 picture of word opcodes.
        first = GetByte();
        m_opWidth = 2;
    }
    // Marks the place behind the first opcode, because both passes take that opcode from first
    // instead of reading it again.
    const uint32_t startOffset = m_offset, startPosition = m_position;
    const int16_t startWidth = m_opWidth;

    if (m_empty)
    {
        m_bounding = true;
        try
        {
            // Opcodes that bear on the extent or the text size are handled, the others skipped.
            // The version opcode goes to HandleDefault too, which passes over its byte and leaves
            // m_opWidth as set above.
            for (int16_t op = first; op != 0xFF && m_error == 0 && m_empty; op = GetOpCode())
            {
                const uint16_t u = static_cast<uint16_t>(op);
                if (u == 0x01)
                    HandlePctClip();
                else if (u == 0x0D)
                    setTextSize(GetShort(), false);
                else if (u == 0x10)
                {
                    m_ratioNumV = GetShort(), m_ratioNumH = GetShort();
                    m_ratioDenV = GetShort(), m_ratioDenH = GetShort();
                    setTextRatio();
                }
                else if (u == 0x02 || u == 0x09 || u == 0x0A || (u >= 0x12 && u <= 0x14))
                    HandlePctPattern(op, false);
                else if (u == 0x28)
                {
                    // A square of the text height at the text's start serves as its extent.
                    // m_empty stays true, so the search goes on.
                    const int16_t v = GetShort(), h = GetShort();
                    const uint8_t n = GetByte();
                    char text[256];
                    if (n > 0)
                        GetString(text, n);
                    CheckViewBox(CsRect<int16_t>(h, v, int16_t(h + m_textHeight), int16_t(v + m_textHeight)));
                }
                else if (u >= 0x70 && u <= 0x74)
                    skipRegion();
                else if (u == 0x90 || u == 0x91 || (u >= 0x98 && u <= 0x9B))
                    HandlePctBits(op);
                else if (u != 0x00)
                    HandleDefault(op);
                if (m_error || !m_empty)
                    break;
            }
        }
        catch (const CsException&)
        {
            // The drawing pass meets the same data and reports it.
        }
        m_bounding = false;
    }
    if (m_normaliseOrigin && (m_viewBox[0] < 0 || m_viewBox[1] < 0))
    {
        // The size is kept and the origin becomes 0, 0: (-10, -20, 90, 80) turns into (0, 0, 100,
        // 100).
        const CsRect<int16_t> moved(0, 0, int16_t(m_viewBox[2] - m_viewBox[0]), int16_t(m_viewBox[3] - m_viewBox[1]));
        m_viewBox = moved;
        CheckViewBox(moved);
    }
    // Goes to the stream directly because SeekCur refuses to move backwards.
    if (m_stream.seek(int32_t(startOffset) - int32_t(m_offset), 1))
        throw CsException(6002);
    m_offset = startOffset;
    m_position = startPosition;
    m_opWidth = startWidth;
    resetDrawingState();

    for (int16_t op = first; op != 0xFF; op = GetOpCode())
    {
        // The product is formed in 64 bits, as m_position * 100 would overflow 32 bits from about
        // 43 million bytes on.
        if (m_callback && m_callback(static_cast<long>(uint64_t(m_position) * 100 / uint32_t(m_pictureSize))))
        {
            m_error = 6004;
            throw CsException(6004);
        }
        const uint16_t u = static_cast<uint16_t>(op);
        switch (u)
        {
        case 0x00:
            break;
        case 0x01:
            HandlePctClipMain();
            break;
        case 0x02:
        case 0x09:
        case 0x0A:
        case 0x12:
        case 0x13:
        case 0x14:
            HandlePctPattern(op, true);
            break;
        case 0x03:
            m_textFont = GetShort();
            break;
        case 0x04:
        {
            // m_deviceFont returns to its starting value of -1 when the face differs; an equal
            // face leaves it alone.
            const uint8_t face = GetByte();
            if (face != m_textFace)
                m_deviceFont = -1;
            m_textFace = face;
            break;
        }
        case 0x05:
            m_textMode = GetShort();
            break;
        case 0x07:
            // The height comes first in the data, as it does for the oval size below.
            m_penHeight = GetShort();
            m_penWidth = GetShort();
            break;
        case 0x0B:
            m_ovalHeight = GetShort();
            m_ovalWidth = GetShort();
            break;
        case 0x20:
        case 0x21:
        case 0x22:
        case 0x23:
            HandlePctLine(op);
            break;
        case 0x08:
            m_penMode = GetShort();
            break;
        case 0x0D:
            setTextSize(GetShort(), true);
            break;
        case 0x0E:
        case 0x0F:
        {
            const CsColour c(QuickDrawColour(GetLong()));
            (u == 0x0E ? m_foreColour : m_backColour) = c;
            break;
        }
        case 0x10:
            m_ratioNumV = GetShort(), m_ratioNumH = GetShort();
            m_ratioDenV = GetShort(), m_ratioDenH = GetShort();
            setTextRatio();
            break;
        case 0x11:
            // A version byte other than 1 or 2 is refused by the next GetOpCode, with 6003.
            m_opWidth = GetByte();
            break;
        case 0x16:
        {
            const int16_t extra = GetShort();
            if (extra != m_charExtra)
            {
                m_deviceFont = -1;
                // Swaps the old extra for the new one instead of adding to it: an advance of 7
                // with extra 0 becomes 9 for an extra of 2, and 7 again when the extra returns to
                // 0.
                m_textAdvance = static_cast<int16_t>(m_textAdvance + extra - m_charExtra);
                m_charExtra = extra;
            }
            break;
        }
        case 0x1A:
        case 0x1B:
        {
            // Each 16-bit component keeps its high byte, so FFFF, 8000, 0000 becomes 0xFF8000. The
            // cast must precede the shift, since GetShort is signed and a negative value would
            // bring its sign bits along.
            const uint32_t r = uint16_t(GetShort()) >> 8, g = uint16_t(GetShort()) >> 8, b = uint16_t(GetShort()) >> 8;
            (u == 0x1A ? m_foreColour : m_backColour) = CsColour((r << 16) | (g << 8) | b);
            break;
        }
        case 0x30: case 0x31: case 0x32: case 0x33: case 0x34:
        case 0x38: case 0x39: case 0x3A: case 0x3B: case 0x3C:
            HandlePctRect(op);
            break;
        case 0x40: case 0x41: case 0x42: case 0x43: case 0x44:
        case 0x48: case 0x49: case 0x4A: case 0x4B: case 0x4C:
            HandlePctRRect(op);
            break;
        case 0x50: case 0x51: case 0x52: case 0x53: case 0x54:
        case 0x58: case 0x59: case 0x5A: case 0x5B: case 0x5C:
            HandlePctOval(op);
            break;
        case 0x60: case 0x61: case 0x62: case 0x63: case 0x64:
        case 0x68: case 0x69: case 0x6A: case 0x6B: case 0x6C:
            HandlePctArc(op);
            break;
        case 0x70: case 0x71: case 0x72: case 0x73: case 0x74:
        case 0x78: case 0x79: case 0x7A: case 0x7B: case 0x7C:
            HandlePctfillPoly(op);
            break;
        case 0x0C:
        {
            // Origin: moves the text location only.
            const int16_t dh = GetShort(), dv = GetShort();
            // From (100, 50), dh 10 and dv -5 lead to (90, 55).
            m_textLocation = CsPoint<int32_t>(m_textLocation[0] - dh, m_textLocation[1] - dv);
            break;
        }
        case 0x28:
            HandlePctLongText();
            break;
        case 0x29:
        case 0x2A:
        case 0x2B:
            HandlePctDHDVText(op);
            break;
        case 0x2C:
            HandlePctFontName();
            break;
        case 0x90:
        case 0x91:
        case 0x98:
        case 0x99:
            HandlePctPackBitsRect(op);
            break;
        case 0x9A:
        case 0x9B:
            HandlePctDirectBitsRect(op);
            break;
        case 0xA0:
            HandlePctShortComment();
            break;
        case 0xA1:
            HandlePctLongComment();
            break;
        default:
            HandleDefault(op);
            break;
        }
        // A handler may report trouble through m_error instead of throwing; the code is then
        // thrown after the loop.
        if (m_error)
            break;
    }
    if (m_error)
        throw CsException(m_error);
}

// The size word counts itself: a region of size 10 has 8 more bytes to skip, and a size below 2 is
// malformed.
void PictReader::skipRegion()
{
    const int16_t size = GetShort();
    if (size < 2)
        throw CsException(6002);
    SeekCur(size - 2);
}

void PictReader::HandleDefault(int16_t op)
{
    const uint16_t u = static_cast<uint16_t>(op);
    // From 0x8100 on, a 32-bit length precedes the data; 0x8000 to 0x80FF have none.
    if (u >= 0x8100)
    {
        const int32_t n = GetLong();
        if (n < 0)
            throw CsException(6002);
        SeekCur(n);
        return;
    }
    if (u >= 0x8000)
        return;
    if (u >= 0x100)
    {
        // The high byte is the number of data words: 0x0C00 has 12 of them, so 24 bytes are
        // skipped.
        SeekCur(2 * (u >> 8));
        return;
    }
    const Length l = lengthOf(u);
    switch (l.rule)
    {
    case Rule::Fixed:
        SeekCur(l.n);
        break;
    case Rule::Region:
        skipRegion();
        break;
    case Rule::Counted:
    {
        // Read as signed, so a length of 0x8000 or more comes out negative and is refused.
        const int16_t n = GetShort();
        if (n < 0)
            throw CsException(6002);
        SeekCur(n);
        break;
    }
    case Rule::Comment:
    {
        GetShort();
        const int16_t n = GetShort();
        if (n < 0)
            throw CsException(6002);
        SeekCur(n);
        break;
    }
    case Rule::Long:
    {
        const int32_t n = GetLong();
        if (n < 0)
            throw CsException(6002);
        SeekCur(n);
        break;
    }
    case Rule::Text:
        SeekCur(l.n);
        SeekCur(GetByte());
        break;
    case Rule::Error:
        // Both loops of Process stop at this. Of the Error opcodes, 0x17 to 0x19 get here from
        // Process, which sends the others to handlers of their own.
        m_error = 6003;
        break;
    }
}

void PictReader::HandlePctClip()
{
    // A clip ends the bounding pass, unless the view box is still all zero afterwards; m_empty
    // then goes back to true and the search continues.
    m_empty = false;
    const int16_t size = GetShort();
    // Separate declarators are evaluated in order, which the arguments of a constructor call need
    // not be.
    const int16_t top = GetShort(), left = GetShort(), bottom = GetShort(), right = GetShort();
    const CsRect<int16_t> r(left, top, right, bottom);
    // The frame bounds a picture that has one: a clip reaching past it (the
    // whole screen of the program that drew it) leaves the picture its size.
    if (!wideOpen(r) && !m_framed)
        CheckViewBox(r);
    if (allZero(m_viewBox))
        m_empty = true;
    if (size < 10)
        throw CsException(6002);
    // Size word and rectangle take 10 bytes. Whatever follows is skipped, so a region of another
    // shape counts as its bounding rectangle.
    SeekCur(size - 10);
}

void PictReader::HandlePctClipMain()
{
    m_empty = false;
    const int16_t size = GetShort();
    const int16_t top = GetShort(), left = GetShort(), bottom = GetShort(), right = GetShort();
    const CsRect<int16_t> r(left, top, right, bottom);
    // The two cases are opposites. A zero m_clip means no clip to clipSet, while a zero rectangle
    // in the picture hides things: lines, ovals and polygons are read but not drawn until a later
    // clip opcode clears m_empty.
    if (wideOpen(r))
        m_clip = CsRect<int16_t>(0, 0, 0, 0);
    else if (allZero(r))
        m_empty = true;
    else
    {
        m_clip = r;
        // The first real clip is kept apart, as m_clip changes with later clip opcodes.
        if (!m_haveFirstClip)
        {
            m_firstClip = r;
            m_haveFirstClip = true;
        }
    }
    if (size < 10)
        throw CsException(6002);
    SeekCur(size - 10);
}

void PictReader::HandlePctShortComment()
{
    // Ends the text block that kind 150 opens in HandlePctLongComment. Other kinds have no data
    // after this word and need no skipping.
    if (GetShort() == 151)
    {
        if (m_textRotation != 0)
            m_deviceFont = -1;
        m_textRotation = 0;
        m_rotationX = m_rotationY = 0;
        m_textBlock = false;
    }
}

void PictReader::HandlePctLongComment()
{
    const int16_t kind = GetShort();
    const int16_t length = GetShort();
    if (length < 0)
        throw CsException(6002);
    // Counts the bytes taken from the comment, so that the closing seek lands right behind it for
    // each kind. A 150 or 154 too short for its fields is skipped whole.
    int32_t used = 0;
    if (kind == 150 && length > 5)
    {
        m_textBlock = true;
        m_rotationX = m_rotationY = 0;
        SeekCur(2);
        const int16_t a = GetShort();
        SeekCur(2);
        if (a != 0)
        {
            const int32_t r = a % 360;
            // Converts degrees to tenths of a degree in the opposite sense: 90 gives 2700 and -90
            // gives 900.
            m_textRotation = r >= 0 ? 10 * (360 - r) : 10 * -r;
            m_deviceFont = -1;
        }
        used = 6;
    }
    else if (kind == 154 && length > 7)
    {
        m_rotationY = GetShort();
        SeekCur(2);
        m_rotationX = GetShort();
        SeekCur(2);
        used = 8;
    }
    SeekCur(length - used);
}

void PictReader::setTextSize(int16_t size, bool drawing)
{
    // Size 0 stands for 12.
    const int16_t s = size == 0 ? 12 : size;
    if (!drawing)
    {
        m_baseSize = s;
        setTextRatio();
        return;
    }
    if (s != m_baseSize)
    {
        m_deviceFont = -1;
        m_baseSize = s;
        // The advance is estimated as 5/8 of the size, so size 24 gives 15 before the character
        // extra is added.
        m_baseAdvance = static_cast<int16_t>(s * 5 / 8);
        m_textHeight = s;
        m_textAdvance = static_cast<int16_t>(m_baseAdvance + m_charExtra);
    }
    setTextRatio();
}

// The height is scaled from m_baseSize and not from its present value, so repeated calls do not
// compound: base size 24 at a vertical ratio of 3 to 2 gives 36 each time. Two zero numerators,
// the starting state, mean that no ratio applies. A zero denominator skips its division.
void PictReader::setTextRatio()
{
    if (m_ratioNumV == 0 && m_ratioNumH == 0)
        return;
    if (m_ratioDenH != 0)
        m_textAdvance = static_cast<int16_t>(int32_t(m_ratioNumH) * m_baseAdvance / m_ratioDenH);
    if (m_ratioDenV != 0)
        m_textHeight = static_cast<int16_t>(int32_t(m_ratioNumV) * m_baseSize / m_ratioDenV);
    m_textAdvance = static_cast<int16_t>(m_textAdvance + m_charExtra);
    m_deviceFont = -1;
}
