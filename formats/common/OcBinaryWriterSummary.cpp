// Writing the summary information, the hyperlinks and the custom properties.
#include "formats/common/OcBinaryWriter.h"

#include "formats/common/OcCustomProperties.h"
#include "formats/common/OcSummary.h"
#include "formats/storage/SsrwOOPropertyStorage.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "foundation/base/ByteOrder.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"

#include <memory>
#include <vector>

// The property set receives only an address and a type tag, so the tag must match the variable
// behind the pointer: here a 16-bit integer.
void OcBinaryWriter::writeShortProp(SsrwOOPropertyStreamType streamType, uint32_t id, int16_t value)
{
    root().setDocumentProperty(streamType, id, SSRW_TAG_SHORT, &value);
}

void OcBinaryWriter::writeBoolProp(SsrwOOPropertyStreamType streamType, uint32_t id, bool value)
{
    // True is stored as all sixteen bits set, the VARIANT_BOOL form, and not as 1.
    const uint16_t stored = value ? 0xFFFF : 0;
    root().setDocumentProperty(streamType, id, SSRW_TAG_BOOLEAN, &stored);
}

void OcBinaryWriter::writeStringProp(SsrwOOPropertyStreamType streamType, uint32_t id, const OcText& text)
{
    // An empty text sets no property at all, so a reader finds it absent rather than present and
    // empty.
    if (text.m_length == 0 || !text.m_pBuffer)
        return;
    if (text.m_encoding == CharacterEncoding_cp1200Unicode || text.m_encoding == CharacterEncoding_utf16)
    {
        // UTF-16 units, up to a zero unit and never past the buffer, go to
        // the storage as UTF-8: a set of code page 1200 stores them as UTF-16
        // again (an unpaired surrogate becomes U+FFFD).
        ORX::zvstring units;
        // Both bytes of unit i must lie inside the buffer: with a capacity of 5, units 0 and 1 are
        // read and unit 2 is not. The 64-bit product keeps a huge index from wrapping past the
        // test.
        for (uint32_t i = 0; i < text.m_length && 2u * uint64_t(i) + 1 < text.m_capacity; ++i)
        {
            const unsigned short u = CsLeReadUnsignedShort(text.m_pBuffer + 2u * i);
            if (!u)
                break;
            units += u;
        }
        for (size_t i = 0; i < units.size(); ++i)
        {
            // A high surrogate followed by a low one is kept, and the extra step moves past its
            // second half. D83D DE00 stays as it is, while D83D followed by 0041 becomes FFFD
            // 0041.
            const unsigned short u = units[i];
            if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                units[i + 1] <= 0xDFFF)
                ++i;
            else if (u >= 0xD800 && u <= 0xDFFF)
                units[i] = 0xFFFD;
        }
        const std::string bytes = ORX::ToUtf8(units);
        // A text that begins with a zero unit yields no bytes and is dropped like an empty one.
        if (!bytes.empty())
            root().setDocumentProperty(streamType, id, SSRW_TAG_STRING, bytes.c_str());
        return;
    }
    // The characters as a zero-terminated 8-bit string: up to the first zero
    // byte within the text, never past its buffer.
    const uint32_t width = OcText::isSingleByteEncoding(text.m_encoding) ? 1 : 2;
    // The product is formed in 64 bits so that a large length cannot wrap before it is capped. A
    // length of 3 at width 2 with a capacity of 5 reads at most 5 bytes.
    uint64_t bytes = static_cast<uint64_t>(text.m_length) * width;
    if (bytes > text.m_capacity)
        bytes = text.m_capacity;
    std::vector<char> value;
    for (uint64_t i = 0; i < bytes && text.m_pBuffer[i]; ++i)
        value.push_back(static_cast<char>(text.m_pBuffer[i]));
    // The property set gets no length, so the terminator is what ends the string.
    value.push_back(0);
    root().setDocumentProperty(streamType, id, SSRW_TAG_STRING, value.data());
}

void OcBinaryWriter::writeDateTimeProp(SsrwOOPropertyStreamType streamType, uint32_t id, const tagChWinTime& time)
{
    // A time of zero means that none is known, and the property is left out.
    if (time.dwLowDateTime == 0 && time.dwHighDateTime == 0)
        return;
    // The time whole: the property set stores the same 64-bit count.
    const uint64_t stored = (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    root().setDocumentProperty(streamType, id, SSRW_TAG_TIME, &stored);
}

void OcBinaryWriter::writeBLOBProp(SsrwOOPropertyStreamType streamType, uint32_t id, const OcText& text)
{
    if (text.m_length == 0)
        return;
    // The conversion works on a local copy because the caller's text is const and must keep its
    // encoding.
    OcText units;
    units = text;
    units.convert(CharacterEncoding_utf16);
    // The blob starts with its own byte count, the only length handed on. Five units give a count
    // of 10 in a blob of 14 bytes.
    const uint32_t size = units.m_length * 2;
    std::vector<unsigned char> blob(4 + static_cast<size_t>(size));
    CsLeWriteUnsignedLong(size, blob.data());
    CsLeWriteUnicodeChars(reinterpret_cast<const uint16_t*>(units.m_pBuffer), static_cast<int32_t>(units.m_length),
                          blob.data() + 4);
    root().setDocumentProperty(streamType, id, SSRW_TAG_BLOB, blob.data());
}

void OcBinaryWriter::writeClipboardProp(const OcBinaryData& data)
{
    if (data.m_length == 0)
        return;
    // As in writeBLOBProp, the leading count covers the data alone and not its own four bytes.
    std::vector<unsigned char> value(4 + static_cast<size_t>(data.m_length));
    CsLeWriteUnsignedLong(data.m_length, value.data());
    std::copy(data.m_pBuffer, data.m_pBuffer + data.m_length, value.begin() + 4);
    root().setDocumentProperty(SUMMARY_INFO, 17, SSRW_TAG_CLIPBOARD, value.data());
}

uint32_t OcBinaryWriter::getStringPropValueSizeInsideHyperlink(const CsString& s)
{
    // Count word, the units and their zero unit, two bytes of padding when
    // the count (terminator included) is odd.
    const uint32_t n = s.m_ulCount;
    // The result must equal what writeStringPropInsideHyperlink emits after the type word. For 3
    // units that is 4 + 8 = 12 bytes; for 4 units it is 4 + 10 + 2 = 16, padding included.
    return (n - n % 2) * 2 + 8;
}

uint32_t OcBinaryWriter::getHyperlinkSizeInStream(const OcHyperlink& link)
{
    // The 40 bytes are four integer elements of 8 bytes and the 4-byte type words of the two
    // strings.
    return 40 + getStringPropValueSizeInsideHyperlink(link.m_firstString) +
           getStringPropValueSizeInsideHyperlink(link.m_secondString);
}

uint32_t OcBinaryWriter::getHyperlinksSizeInStream(const OcSummary& summary)
{
    // writeHyperlinksProp allocates its buffer from this sum and the element writers check no
    // bounds, so any change to an element's layout must be made here too.
    uint32_t size = 0;
    for (uint32_t i = 0; i < summary.m_hyperlinks.m_count; ++i)
        size += getHyperlinkSizeInStream(*summary.m_hyperlinks.m_vector[i]);
    return size;
}

void OcBinaryWriter::writeLongPropInsideHyperlink(unsigned char** cursor, int32_t value)
{
    // An element is a type word, 3 for a signed 32-bit integer, and then its value; the cursor
    // moves on by those 8 bytes.
    CsLeWriteUnsignedLong(3, *cursor);
    CsLeWriteLong(value, *cursor + 4);
    *cursor += 8;
}

void OcBinaryWriter::writeStringPropInsideHyperlink(unsigned char** cursor, const CsString& s)
{
    unsigned char* p = *cursor;
    // The stored count includes the terminating zero unit. A string of two units gets the count 3
    // and takes 4 + 4 + 6 + 2 = 16 bytes in all.
    const uint32_t count = s.m_ulCount + 1;
    CsLeWriteUnsignedLong(31, p);
    CsLeWriteUnsignedLong(count, p + 4);
    p += 8;
    for (uint32_t i = 0; i < s.m_ulCount; ++i, p += 2)
        CsLeWriteUnsignedShort(s.m_pBuffer[i], p);
    CsLeWriteUnsignedShort(0, p);
    p += 2;
    // An odd count leaves the cursor off a four-byte boundary, and one more zero unit restores it
    // for the next element.
    if (count & 1)
    {
        CsLeWriteUnsignedShort(0, p);
        p += 2;
    }
    *cursor = p;
}

void OcBinaryWriter::writeHyperlinksProp(const OcSummary& summary)
{
    const uint32_t links = summary.m_hyperlinks.m_count;
    if (links == 0)
        return;
    const uint32_t size = getHyperlinksSizeInStream(summary);
    delete[] m_pScratch;
    // The extra 8 bytes hold the two leading words, the byte count and the element count.
    m_pScratch = new unsigned char[static_cast<size_t>(size) + 8];
    // Both ways out free the buffer and clear the field, since the destructor would otherwise free
    // it a second time.
    try
    {
        unsigned char* p = m_pScratch;
        // The byte count includes the element count word but not itself. One link with two empty
        // strings has a size of 56, so the words are 60 and 6, in a buffer of 64 bytes.
        CsLeWriteUnsignedLong(size + 4, p);
        // Each link contributes six elements, four integers and two strings, in exactly the order
        // of the calls below.
        CsLeWriteUnsignedLong(6 * links, p + 4);
        p += 8;
        for (uint32_t i = 0; i < links; ++i)
        {
            const OcHyperlink& link = *summary.m_hyperlinks.m_vector[i];
            writeLongPropInsideHyperlink(&p, link.m_firstI4);
            writeLongPropInsideHyperlink(&p, link.m_secondI4);
            writeLongPropInsideHyperlink(&p, link.m_thirdI4);
            writeLongPropInsideHyperlink(&p, link.m_fourthI4);
            writeStringPropInsideHyperlink(&p, link.m_firstString);
            writeStringPropInsideHyperlink(&p, link.m_secondString);
        }
        root().setDocumentProperty(USER_PROPERTIES, 4097, SSRW_TAG_BLOB, m_pScratch);
    }
    catch (...)
    {
        delete[] m_pScratch;
        m_pScratch = nullptr;
        throw;
    }
    delete[] m_pScratch;
    m_pScratch = nullptr;
}

void OcBinaryWriter::writeSummaryBinary(const OcSummary& s)
{
    // Both sets take the title's code page; a title without one gets 1252,
    // the code page a reader assumes when none is stored. A title of UTF-16
    // units declares 1200, the code page its strings are then stored in.
    int32_t encoding = s.m_title.m_encoding ? s.m_title.m_encoding : 1252;
    if (encoding == CharacterEncoding_utf16)
        encoding = CharacterEncoding_cp1200Unicode;
    // Property 1 of a set is its code page. The cast keeps the low 16 bits, so 65001 is stored as
    // -535.
    writeShortProp(SUMMARY_INFO, 1, static_cast<int16_t>(encoding));
    writeShortProp(DOC_SUMMARY_INFO, 1, static_cast<int16_t>(encoding));

    const OcText* summaryTexts[] = {&s.m_title,    &s.m_subject,  &s.m_author,     &s.m_keywords,
                                    &s.m_comments, &s.m_template, &s.m_lastAuthor, &s.m_revNum};
    // The position in the array decides the property id, from 2 for the title to 9 for the
    // revision number, so the entries must not be reordered.
    for (uint32_t i = 0; i < 8; ++i)
        writeStringProp(SUMMARY_INFO, 2 + i, *summaryTexts[i]);
    writeStringProp(SUMMARY_INFO, 18, s.m_appName);
    writeStringProp(DOC_SUMMARY_INFO, 2, s.m_category);
    writeStringProp(DOC_SUMMARY_INFO, 3, s.m_presFormat);
    writeStringProp(DOC_SUMMARY_INFO, 14, s.m_manager);
    writeStringProp(DOC_SUMMARY_INFO, 15, s.m_company);
    writeStringProp(DOC_SUMMARY_INFO, 0x1B, s.m_contentStatus);
    writeStringProp(DOC_SUMMARY_INFO, 0x1C, s.m_language);
    writeStringProp(DOC_SUMMARY_INFO, 0x1D, s.m_docVersion);

    // Property 10 is a duration, the total editing time, held in the same 64-bit form as the dates
    // after it.
    writeDateTimeProp(SUMMARY_INFO, 10, s.m_editTime);
    writeDateTimeProp(SUMMARY_INFO, 11, s.m_lastPrinted);
    writeDateTimeProp(SUMMARY_INFO, 12, s.m_created);
    writeDateTimeProp(SUMMARY_INFO, 13, s.m_lastSaved);

    // The two flags are written even when false, unlike empty texts and zero times.
    writeBoolProp(DOC_SUMMARY_INFO, 16, s.m_linksDirty);
    writeBoolProp(DOC_SUMMARY_INFO, 11, s.m_scale);

    // The hyperlink base and the link list go to the user section, the one that
    // writeCustomPropertiesBinary fills from id 2 upwards.
    writeBLOBProp(USER_PROPERTIES, 4096, s.m_hyperlinkBase);
    writeClipboardProp(s.m_thumbnail);
    writeHyperlinksProp(s);
}

void OcBinaryWriter::writeCustomPropertiesBinary(const OcCustomProperties& p)
{
    SsrwOORootStorage& r = root();
    std::unique_ptr<SsrwOOPropertyStorage> set(
        r.openPropertyStorage(SsrwOOPropertyStorage::getFMTIDForStreamType(USER_PROPERTIES)));
    // A section without a code page could not name its 8-bit names; 1252 is
    // what a reader assumes.
    SsrwOOPropVariant codePage;
    codePage.setSInt2Value(p.m_codePage ? p.m_codePage : 1252);
    set->setPropertyValueWithID(1, codePage);
    for (uint32_t i = 0; i < p.m_properties.m_count; ++i)
    {
        const OcCustomProperty* property = p.m_properties.m_vector[i];
        // A null entry is passed over but still uses up its id: in a list of A, null and B, the
        // ids are 2 and 4.
        if (!property)
            continue;
        set->setPropertyValueWithID(i + 2, property->m_value);
        // The name is attached to the id just used; a property without a name keeps its value
        // under the id alone.
        if (property->getName())
            set->setPropertyName(i + 2, property->getName());
    }
    set->close();
}
