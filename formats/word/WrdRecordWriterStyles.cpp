// Writing the style sheet: its header, each style's description with its
// property groups, and the style entry points of the modifier writers.
#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdChpSprmWriter.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdFileSupport.h"
#include "formats/word/WrdPapSprmWriter.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdRecordWriter.h"
#include "formats/word/WrdStyle.h"
#include "formats/word/WrdStyleSheet.h"
#include "formats/word/WrdTableProperties.h"
#include "formats/word/WrdTapSprmWriter.h"
#include "foundation/base/CsException.h"

#include <cstring>
#include <vector>

namespace {

// Smallest fixed part a style description is written with; a smaller base size is raised to it.
// The code below fills offsets 0 to 11, and the rest holds kept bytes or zeros.
const uint32_t kFixedPart = 18;
// A conditional modifier's length byte covers the mask and the modifiers.
const uint32_t kMostPartModifiers = 253;

// Low byte first, whatever the host's byte order: 0x1234 is stored as 0x34, 0x12.
void putStyle16(char* at, uint16_t v)
{
    at[0] = static_cast<char>(v & 0xFF);
    at[1] = static_cast<char>(v >> 8);
}

// Reads low byte first and gives 0 when either byte lies past the end, so callers can pass an
// empty or short kept buffer without testing it.
uint16_t get16(const std::vector<uint8_t>& b, size_t at)
{
    return at + 1 < b.size() ? static_cast<uint16_t>(b[at] | (b[at + 1] << 8)) : 0;
}

// One conditional modifier per table part whose set the test finds: the
// opcode, the length byte, the part's mask and the set's modifiers.
template <class Has, class Write>
uint32_t partModifiers(uint16_t opcode, Has has, Write writeSet, char* at, bool write)
{
    // Returns the same size whether or not it writes, since each set is measured first in both
    // modes. Callers rely on this to size the buffer in one pass and fill it in a second; at may
    // be null in the first.
    uint32_t size = 0;
    for (int32_t part = 0; part < WrdStyle::kTableParts; ++part) {
        const auto p = static_cast<WrdStyle::TablePartEnums>(part);
        if (!has(p))
            continue;
        // A part whose set is too long for its length byte (one read from
        // a package can be) is left out rather than failing the save.
        const uint32_t n = writeSet(p, nullptr, false);
        // The length byte also counts the two mask bytes, so 253 + 2 = 255 is the most it can
        // hold.
        if (n > kMostPartModifiers)
            continue;
        if (write) {
            char* out = at + size;
            putStyle16(out, opcode);
            out[2] = static_cast<char>(n + 2);
            // One bit for each part: part 3 gives the mask 0x0008.
            putStyle16(out + 3, static_cast<uint16_t>(1u << part));
            writeSet(p, out + 5, true);
        }
        // Opcode, length byte and mask make up the 5 bytes before the set.
        size += 5 + n;
    }
    return size;
}

} // namespace

// The resolved set comes first and the conditional modifiers follow it directly, for table styles
// only. The destination is moved on by the size so far only when writing, because at is null while
// measuring.
uint32_t WrdChpSprmWriter::writeSPRMs(const WrdStyle& style, char* at, bool write)
{
    uint32_t size = writeSPRMs(style.getResolvedCharProps(), at, write);
    if (style.styleType == WrdStyle::eTableStyle)
        size += partModifiers(
            0xCA85, [&](WrdStyle::TablePartEnums p) { return style.isTablePartDefinedForCharacterProperties(p); },
            [&](WrdStyle::TablePartEnums p, char* out, bool w) { return writeSPRMs(style.getCharProps(p), out, w); },
            write ? at + size : nullptr, write);
    return size;
}

uint16_t WrdPapSprmWriter::writeSPRMs(const WrdStyle& style, char* at, bool write)
{
    uint32_t size = writeSPRMs(style.getResolvedParaProps(), at, write);
    if (style.styleType == WrdStyle::eTableStyle)
        size += partModifiers(
            0xC666, [&](WrdStyle::TablePartEnums p) { return style.isTablePartDefinedForParagraphProperties(p); },
            [&](WrdStyle::TablePartEnums p, char* out, bool w) {
                return static_cast<uint32_t>(writeSPRMs(style.getParaProps(p), out, w));
            },
            write ? at + size : nullptr, write);
    // The sum is kept in 32 bits so that a total above 0xFFFF is caught here instead of wrapping
    // in the 16-bit result.
    if (size > 0xFFFF)
        throw CsException(2001);
    return static_cast<uint16_t>(size);
}

// Unlike the character and paragraph versions, this one does not look at the style type; it is
// called for the table group, which only table styles have.
uint16_t WrdTapSprmWriter::writeSPRMs(const WrdStyle& style, char* at, bool write)
{
    uint32_t size = writeSPRMs(style.getTableProps(), at, write);
    size += partModifiers(
        0xD66A, [&](WrdStyle::TablePartEnums p) { return style.isTablePartDefinedForTableProperties(p); },
        [&](WrdStyle::TablePartEnums p, char* out, bool w) {
            return static_cast<uint32_t>(writeSPRMs(style.getTableProps(p), out, w));
        },
        write ? at + size : nullptr, write);
    if (size > 0xFFFF)
        throw CsException(2001);
    return static_cast<uint16_t>(size);
}

namespace {

// Selects which modifier writer fills a group.
enum GroupKind { kParagraph, kCharacter, kTable };

// One group: its 16-bit size, the content, a padding byte after odd content.
// primary: the previous definition of a revised style (its primary sets).
uint32_t writeGroup(char* at, bool write, const WrdStyle& style, GroupKind kind, bool primary)
{
    uint32_t content = 0;
    // The content starts after a 16-bit size that is filled in last, once the content has been
    // produced.
    char* body = write ? at + 2 : nullptr;
    switch (kind) {
    case kParagraph: {
        const WrdParagraphProperties& set = primary ? style.getPrimaryParaProps() : style.getResolvedParaProps();
        // A paragraph group begins with the paragraph style index, which its size counts as 2
        // bytes even when there are no modifiers.
        if (write)
            putStyle16(body, set.getParagraphStyleIndex());
        content = 2u + (primary ? WrdPapSprmWriter::writeSPRMs(set, write ? body + 2 : nullptr, write)
                                : WrdPapSprmWriter::writeSPRMs(style, write ? body + 2 : nullptr, write));
        break;
    }
    case kCharacter:
        content = primary ? WrdChpSprmWriter::writeSPRMs(style.getPrimaryCharProps(), body, write)
                          : WrdChpSprmWriter::writeSPRMs(style, body, write);
        break;
    case kTable:
        // The table group has no primary form, so the primary argument has no effect here.
        content = WrdTapSprmWriter::writeSPRMs(style, body, write);
        break;
    }
    if (content > 0xFFFF)
        throw CsException(2001);
    if (write)
        putStyle16(at, static_cast<uint16_t>(content));
    // The stored size leaves out the padding but the returned one includes it: 5 bytes of content
    // store 5 and return 8. The padding byte itself is not written, so the caller's buffer must
    // start zeroed.
    return 2u + content + (content & 1u);
}

} // namespace

// Lays out the groups in a fixed order for each style type. The number of groups must match the
// count that the style writer stores in the description; a new group needs a change in both
// places.
uint32_t WrdRecordWriter::writeUPXs(WrdStyle& style, char* at, bool write)
{
    uint32_t size = 0;
    auto group = [&](GroupKind kind, bool primary) {
        size += writeGroup(write ? at + size : nullptr, write, style, kind, primary);
    };
    // Only paragraph and character styles get a revision block, whatever the flag says for other
    // types.
    const bool revised = style.revised && (style.styleType == WrdStyle::eParagraphStyle ||
                                           style.styleType == WrdStyle::eCharacterStyle);
    switch (style.styleType) {
    case WrdStyle::eParagraphStyle:
        group(kParagraph, false);
        group(kCharacter, false);
        break;
    case WrdStyle::eCharacterStyle:
        group(kCharacter, false);
        break;
    case WrdStyle::eTableStyle:
        group(kTable, false);
        group(kParagraph, false);
        group(kCharacter, false);
        break;
    case WrdStyle::eNumberingStyle:
        group(kParagraph, false);
        break;
    default:
        break;
    }
    if (revised) {
        // The revision block counts as a single group although it nests the primary sets. Its 10
        // leading bytes are reserved now and filled after the nested groups, when the length is
        // known. Nested groups of 8 and 6 bytes give a block of 24, with 24 - 2 = 22 stored as its
        // size.
        const uint32_t block = size;
        size += 10;
        if (style.styleType == WrdStyle::eParagraphStyle)
            group(kParagraph, true);
        group(kCharacter, true);
        if (write) {
            char* out = at + block;
            putStyle16(out, static_cast<uint16_t>(size - block - 2));
            putStyle16(out + 2, 6);
            writeBuffer(style.getRevisionDate(), out + 4, true);
            putStyle16(out + 8, style.revisionAuthor);
        }
    }
    return size;
}

// Measures or writes the variable part: the name with its count and closing zero, then the groups.
// A four-letter name takes 2 + 2 * 5 = 12 bytes, and an empty one still takes 4. Call it first
// with write false to learn the size; writing to a null buffer throws 1004.
uint32_t WrdRecordWriter::writeBuffer(WrdStyle& style, char* at, bool write)
{
    if (write && !at)
        throw CsException(1004);
    const uint32_t n = style.name.m_ulCount;
    if (n > 0xFFFE)
        throw CsException(2001);
    if (write) {
        putStyle16(at, static_cast<uint16_t>(n));
        for (uint32_t i = 0; i < n; ++i)
            putStyle16(at + 2 + 2 * i, style.name.m_pBuffer[i]);
        putStyle16(at + 2 + 2 * n, 0);
    }
    const uint32_t name = 2u + 2u * (n + 1u);
    return name + writeUPXs(style, write ? at + name : nullptr, write);
}

// Writes one description behind a 16-bit length and lowers limit by the bytes used. A negative
// limit means no limit. The styles are found by their place in the sheet, so one that is undefined
// or does not fit still leaves a zero length word behind.
void WrdRecordWriter::write(WrdStyle& style, SsrwOOStream& stream, int32_t& limit, uint16_t baseSize)
{
    if (!style.defined) {
        stream.writeLEword(0);
        // The limit stops at 0, because a negative value would switch it off.
        if (limit >= 0)
            limit -= limit >= 2 ? 2 : limit;
        return;
    }
    const uint32_t n = writeBuffer(style, nullptr, false);
    const uint32_t base = baseSize > kFixedPart ? baseSize : kFixedPart;
    const std::vector<uint8_t>& tail = style.tailAsRead;
    // Summed in 64 bits so that the test against the 16-bit length cannot be fooled by wrapping.
    const uint64_t cbStd = uint64_t(n) + base + tail.size();
    if (cbStd > 0xFFFF)
        throw CsException(2001);
    // The 2 is the length word in front. With a limit of 100, a description of 99 bytes needs 101
    // and is replaced by an empty slot, leaving 98 for later styles, which may still fit.
    if (limit >= 0 && cbStd + 2u > static_cast<uint32_t>(limit)) {
        stream.writeLEword(0);
        limit -= limit >= 2 ? 2 : limit;
        return;
    }
    // The number of groups writeUPXs produces for this type. A revised paragraph style has 3:
    // paragraph, character and the revision block.
    uint8_t cupx = 0;
    switch (style.styleType) {
    case WrdStyle::eParagraphStyle:
        cupx = style.revised ? 3 : 2;
        break;
    case WrdStyle::eCharacterStyle:
        cupx = style.revised ? 2 : 1;
        break;
    case WrdStyle::eTableStyle:
        cupx = 3;
        break;
    case WrdStyle::eNumberingStyle:
        cupx = 1;
        break;
    default:
        break;
    }
    // What the reader kept of the fixed part stays under the modelled fields.
    std::vector<char> fixedPart(base, 0);
    char* fixed = fixedPart.data();
    const std::vector<uint8_t>& kept = style.fixedPartAsRead;
    if (!kept.empty())
        std::memcpy(fixed, kept.data(), kept.size() < base ? kept.size() : base);
    // The identifier has the low 12 bits; the top 4 come from the bytes read, or are 0 for a style
    // that was not read.
    putStyle16(fixed, static_cast<uint16_t>((get16(kept, 0) & 0xF000u) | (style.builtInIdentifier & 0x0FFFu)));
    // The type sits in the low 4 bits and the base style in the upper 12: type 2 based on style 5
    // gives 0x0052. The next word packs the group count and next style the same way.
    putStyle16(fixed + 2, static_cast<uint16_t>((style.styleType & 0xFu) | (style.basedOn << 4)));
    putStyle16(fixed + 4, static_cast<uint16_t>((cupx & 0xFu) | (style.nextStyle << 4)));
    putStyle16(fixed + 6, static_cast<uint16_t>(cbStd));
    // Clears just the three bits the model owns (0, 8 and 9) before setting them, so the other
    // bits read from the file survive.
    putStyle16(fixed + 8, static_cast<uint16_t>((get16(kept, 8) & ~0x0301u) | (style.autoRedefine ? 1u : 0u) |
                                           (style.hidden ? 0x100u : 0u) | (style.locked ? 0x200u : 0u)));
    putStyle16(fixed + 10, static_cast<uint16_t>((get16(kept, 10) & ~0x1000u) | (style.revised ? 0x1000u : 0u)));
    // Starts zeroed, which gives the groups their padding bytes.
    std::vector<char> variable(n);
    writeBuffer(style, variable.data(), true);
    stream.writeLEword(static_cast<uint16_t>(cbStd));
    writeAll(stream, fixed, base);
    writeAll(stream, variable.data(), n);
    if (!tail.empty())
        writeAll(stream, tail.data(), static_cast<uint32_t>(tail.size()));
    if (limit >= 0)
        limit -= static_cast<int32_t>(cbStd + 2u);
}

// Writes the header behind its own 16-bit length, then every style in index order. The limit is a
// local copy that each style lowers in turn; the header is written even when it uses the limit up,
// and the styles after that become empty slots.
void WrdRecordWriter::write(WrdStyleSheet& sheet, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& stream,
                            int32_t limit)
{
    const uint32_t start = stream.getPos();
    entry.fc = static_cast<int32_t>(start);
    // Keeps every style index within the 12 bits the descriptions have for base and next style.
    if (sheet.getNumberOfStyles() > 0x0FFE)
        throw CsException(2001);
    // A sheet read from a file keeps its header under the modelled fields.
    std::vector<char> header;
    const std::vector<uint8_t>& kept = sheet.headerAsRead;
    uint32_t lsdSize = 4;
    if (kept.size() >= 18) {
        // A short header (no complex-script font, no latent styles, as
        // LibreOffice writes it) stays short: it grows only to hold a
        // complex-script font the model sets.
        header.assign(kept.begin(), kept.end());
        if (header.size() < 20 && sheet.defaultComplexScriptFont != 0)
            header.resize(20, 0);
        // Size of one latent-style entry, taken from the kept header. Zero, also the result for a
        // header too short to state it, skips the loop below.
        lsdSize = header.size() >= 22 ? get16(kept, 20) : 0;
    } else {
        // 646 is 22 bytes followed by 156 entries of 4 bytes; the 156 and the 4 are stored at
        // offsets 6 and 20, so these numbers have to change together.
        header.assign(646, 0);
        putStyle16(&header[4], 1);
        putStyle16(&header[6], 156);
        putStyle16(&header[8], 15);
        putStyle16(&header[10], 4);
        putStyle16(&header[20], 4);
    }
    if (header.size() > 0xFFFF)
        throw CsException(2001);
    putStyle16(&header[0], static_cast<uint16_t>(sheet.getNumberOfStyles()));
    // Descriptions read with a longer fixed part keep it.
    const uint16_t base = sheet.baseSize > kFixedPart ? sheet.baseSize : kFixedPart;
    putStyle16(&header[2], base);
    putStyle16(&header[12], sheet.defaultAsciiFont);
    putStyle16(&header[14], sheet.defaultEastAsianFont);
    putStyle16(&header[16], sheet.defaultOtherFont);
    // A kept header may end at 18 bytes, just before this field.
    if (header.size() >= 20)
        putStyle16(&header[18], sheet.defaultComplexScriptFont);
    for (int32_t i = 0; i < eNumberOfPredefinedStyles && lsdSize != 0; ++i) {
        // With entries of 4 bytes, style 2 is at 22 + 8 = 30. The loop ends at the first entry the
        // header cannot hold in full, so a kept header with fewer entries is not extended.
        const size_t at = 22u + size_t(lsdSize) * i;
        if (at + 4 > header.size())
            break;
        const uint8_t bit = sheet.getPredefinedStyleInfo(static_cast<PredefinedStylesEnums>(i)) & 1u;
        if (kept.empty()) {
            header[at] = static_cast<char>(bit);
        } else {
            // Replaces only the lowest bit, so the other seven keep the value read from the file.
            header[at] = static_cast<char>((header[at] & ~1) | bit);
        }
    }
    stream.writeLEword(static_cast<uint16_t>(header.size()));
    writeAll(stream, header.data(), static_cast<uint32_t>(header.size()));
    // Takes off the header and its length word, but never goes below 0, which would mean no limit.
    if (limit >= 0)
        limit -= limit > int32_t(header.size() + 2) ? int32_t(header.size() + 2) : limit;
    for (uint32_t i = 0; i < sheet.getNumberOfStyles(); ++i)
        write(sheet.getStyleReference(static_cast<uint16_t>(i)), stream, limit, base);
    entry.lcb = stream.getPos() - start;
}
