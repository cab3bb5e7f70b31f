// The record writers of notes, annotations, form-field data blocks and the
// custom XML schema list.
#include "formats/word/WrdRecordWriter.h"

#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdAnnotation.h"
#include "formats/word/WrdFormFieldBinaryData.h"
#include "formats/word/WrdNote.h"
#include "formats/word/WrdXmlElement.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

namespace {

// The stream takes the count by pointer and hands back how many bytes it wrote, so a short write
// shows up as a changed count and throws 1. A zero length returns before the buffer is touched, so
// callers may pass the pointer of an empty field.
void writeBytes(SsrwOOStream& s, const unsigned char* bytes, uint32_t n)
{
    if (n == 0)
        return;
    uint32_t count = n;
    s.write(bytes, &count);
    if (count != n)
        throw CsException(1);
}

// Distance from the start of a form-field block to its payload. The block stores this number in
// the word after its size, and the padding below must reach the same offset.
const uint32_t kHeader = 68;

} // namespace

// Writes n+1 positions followed by n 16-bit values, the extra position being the table's limit.
// Three references take 4 * 4 + 3 * 2 = 22 bytes; an empty table still writes its limit, 4 bytes.
void WrdRecordWriter::write(const WrdNoteReferencePositionTable& table, WrdFileInformationBlock::FCLCB& entry,
                            SsrwOOStream& s)
{
    const uint32_t start = s.getPos();
    const uint32_t n = table.getNumberOfNoteReferences();
    for (uint32_t i = 0; i < n; ++i)
        s.writeLElong(table.getCP(i));
    s.writeLElong(table.limitCP);
    for (uint32_t i = 0; i < n; ++i)
        s.writeLEshort(table.getAuto(static_cast<uint16_t>(i)));
    entry.fc = static_cast<int32_t>(start);
    entry.lcb = s.getPos() - start;
}

void WrdRecordWriter::write(const WrdAnnotationReferenceDescriptor& descriptor, SsrwOOStream& s)
{
    // The initials are cut to one less than the array constant, and the unused places are filled
    // with zero words. Each descriptor therefore has the same size however long the initials are,
    // and the leading count tells how many characters are real.
    const uint32_t most = WrdAnnotationReferenceDescriptor::s_unNumberOfCharactersForAuthor - 1u;
    const uint32_t count = descriptor.initials.m_ulCount < most ? descriptor.initials.m_ulCount : most;
    s.writeLEword(static_cast<uint16_t>(count));
    for (uint32_t i = 0; i < most; ++i)
        s.writeLEword(i < count ? descriptor.initials.m_pBuffer[i] : 0);
    s.writeLEshort(descriptor.authorIndex);
    s.writeLElong(0);
    s.writeLElong(descriptor.bookmarkTag);
}

void WrdRecordWriter::write(const WrdAnnotationReferenceDescriptorTable& table,
                            WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& s)
{
    const uint32_t start = s.getPos();
    for (uint16_t i = 0; i < table.getNumberOfAnnotationReferences(); ++i)
        write(table.getDescriptor(i), s);
    // The length is added to what the entry already holds and fc is not touched, so the caller
    // sets the start and a zeroed length before the first table that shares the entry.
    entry.lcb += s.getPos() - start;
}

void WrdRecordWriter::write(const WrdAnnotationDateTimeTable& table, WrdFileInformationBlock::FCLCB& entry,
                            SsrwOOStream& s)
{
    const uint32_t start = s.getPos();
    for (uint32_t i = 0; i < table.getNumberOfDateTimes(); ++i) {
        write(*table.getDateTime(i), s);
        // padTo takes a stream position rather than a byte count, hence the 14 added to the
        // position reached after the date.
        padTo(s.getPos() + 14, s);
    }
    entry.fc = static_cast<int32_t>(start);
    entry.lcb = s.getPos() - start;
}

// Reports the block's start through offset, then writes either the raw bytes unchanged or a block
// built from the fields. A built block begins with a size that is unknown until the end, so zero
// is written first and patched last; a raw block gets no such patch.
void WrdRecordWriter::write(const WrdFormFieldBinaryData& data, SsrwOOStream& s, uint32_t& offset)
{
    const uint32_t start = s.getPos();
    offset = start;
    if (data.isRaw) {
        writeBytes(s, data.rawData.m_pBuffer, data.rawData.m_length);
        return;
    }
    s.writeLEdword(0);
    s.writeLEword(kHeader);
    padTo(start + kHeader, s);
    s.writeByte(data.leadByteIs8 ? 8 : 0);
    writeBytes(s, WrdFormFieldBinaryData::s_hyperlinkClassId, 16);
    s.writeLEdword(2);
    const bool hasFile = data.filePath.m_length != 0;
    // Each bit announces a part written further down, under the same condition, so a test changed
    // here must be changed there too. A display name with an address gives 0x14 | 0x01 = 0x15. The
    // absolute bit has no part of its own.
    uint32_t flags = 0;
    if (data.frameName.m_ulCount)
        flags |= 0x80;
    if (data.location.m_ulCount)
        flags |= 0x08;
    if (data.displayName.m_ulCount)
        flags |= 0x14;
    if (data.absolute)
        flags |= 0x02;
    // Address and file path share one bit because at most one of them is written. The class id
    // that follows tells them apart, and the address wins when both are set.
    if (data.address.m_ulCount || hasFile)
        flags |= 0x01;
    s.writeLEdword(flags);
    if (data.displayName.m_ulCount)
        writeString(data.displayName, true, data.displayName.m_ulCount + 1u, s);
    if (data.frameName.m_ulCount)
        writeString(data.frameName, true, data.frameName.m_ulCount + 1u, s);
    if (data.address.m_ulCount) {
        writeBytes(s, WrdFormFieldBinaryData::s_urlMonikerClassId, 16);
        // The length here is in bytes, unlike the character counts passed for the other strings: a
        // three-letter address passes 8, a three-letter frame name 4.
        writeString(data.address, true, (data.address.m_ulCount + 1u) * 2u, s);
    } else if (hasFile) {
        writeBytes(s, WrdFormFieldBinaryData::s_fileMonikerClassId, 16);
        s.writeLEword(0);
        // The length includes the zero byte written after the path.
        s.writeLEdword(data.filePath.m_length + 1u);
        writeBytes(s, data.filePath.m_pBuffer, data.filePath.m_length);
        s.writeByte(0);
        const unsigned char fixed[4] = {0xFF, 0xFF, 0xAD, 0xDE};
        writeBytes(s, fixed, 4);
        padTo(s.getPos() + 20, s);
        const uint32_t ansi = data.ansiText.m_length;
        const uint32_t unicode = 2u * data.unicodePath.m_length;
        const uint32_t extra = data.extraData.m_length;
        // Total of the optional blocks below, each with 6 bytes in front of its data: a 32-bit
        // length and a 16-bit number. Five ANSI bytes and five UTF-16 characters give 11 + 16 =
        // 27. An empty block adds nothing here and is skipped below, so the two sets of tests must
        // agree.
        s.writeLEdword((ansi ? ansi + 6 : 0) + (unicode ? unicode + 6 : 0) + (extra ? extra + 6 : 0));
        if (extra) {
            s.writeLEdword(extra);
            s.writeLEword(1);
            writeBytes(s, data.extraData.m_pBuffer, extra);
        }
        if (unicode) {
            s.writeLEdword(unicode);
            s.writeLEword(3);
            for (uint32_t i = 0; i < data.unicodePath.m_length; ++i)
                s.writeLEword(data.unicodePath.getCharacter(i));
        }
        if (ansi) {
            s.writeLEdword(ansi);
            s.writeLEword(4);
            writeBytes(s, data.ansiText.m_pBuffer, ansi);
        }
    }
    if (data.location.m_ulCount)
        writeString(data.location, true, data.location.m_ulCount + 1u, s);
    // Patches the size at the start, then returns to the end; without the second seek the next
    // record would overwrite this block.
    const uint32_t end = s.getPos();
    s.seek(static_cast<int32_t>(start), STG_START);
    s.writeLEdword(end - start);
    s.seek(static_cast<int32_t>(end), STG_START);
}

void WrdRecordWriter::write(const WrdXmlSchema& schema, SsrwOOStream& s)
{
    s.write(schema.name);
    const unsigned char fixed[4] = {0x00, 0x00, 0xFF, 0xFF};
    writeBytes(s, fixed, 4);
    // Both name lists have the same shape: a 32-bit count, a zero word, then the strings. An empty
    // list keeps its count and zero word.
    s.writeLEdword(schema.elementNames.m_count);
    s.writeLEword(0);
    for (uint32_t i = 0; i < schema.elementNames.m_count; ++i)
        s.write(*schema.elementNames[i]);
    s.writeLEword(0xFFFF);
    s.writeLEdword(schema.attributeNames.m_count);
    s.writeLEword(0);
    for (uint32_t i = 0; i < schema.attributeNames.m_count; ++i)
        s.write(*schema.attributeNames[i]);
}

// The entry covers the 32-bit schema count as well as the schemas, so an empty table has a length
// of 4, not 0.
void WrdRecordWriter::write(const WrdXmlSchemaTable& table, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& s)
{
    const uint32_t start = s.getPos();
    s.writeLEdword(table.schemas.m_count);
    for (uint32_t i = 0; i < table.schemas.m_count; ++i)
        write(*table.schemas[i], s);
    entry.fc = static_cast<int32_t>(start);
    entry.lcb = s.getPos() - start;
}
