// Reading the summary information, the hyperlinks and the custom properties.
#include "formats/common/OcBinaryReader.h"

#include "formats/common/OcCustomProperties.h"
#include "formats/common/OcSummary.h"
#include "formats/storage/OcEnumUtility.h"
#include "formats/storage/SsrwOOPropertyStorage.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "foundation/base/ByteOrder.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>

namespace {

// A value handed out by the root storage, freed on every way out.
struct DocumentProperty
{
    // Holds a reference only, so the root storage has to outlive this object, which each parser
    // below creates as a local.
    explicit DocumentProperty(SsrwOORootStorage& root) : m_root(root) {}
    // Passes value on even when nothing was found or get() has already freed a rejected block.
    ~DocumentProperty() { m_root.freeDocumentProperty(&value); }
    // The value of the property when it has one of the given layouts; a value
    // of any other type is treated as absent (its block has another size).
    void get(SsrwOOPropertyStreamType type, uint32_t id, std::initializer_list<SsrwOOTypeTag> accepted)
    {
        m_root.getDocumentProperty(type, id, &tag, &value);
        // After a rejection the callers see only value, and take null as absent. The rejection
        // therefore rests on freeDocumentProperty clearing the pointer it is given.
        if (value && std::find(accepted.begin(), accepted.end(), tag) == accepted.end())
            m_root.freeDocumentProperty(&value);
    }
    const unsigned char* bytes() const { return static_cast<const unsigned char*>(value); }

    SsrwOORootStorage& m_root;
    // Only a starting value: get() looks at the tag only when value is not null.
    SsrwOOTypeTag tag = SSRW_TAG_SHORT;
    void* value = nullptr;
};

// Turns a reader without a root storage into exception 1004, so that the callers can work with a
// reference and need no null check.
SsrwOORootStorage& rootOf(OcBinaryReader& reader)
{
    SsrwOORootStorage* root = reader.getRootStorage();
    if (!root)
        throw CsException(1004);
    return *root;
}

// Closes a property storage and the child storage it was opened on.
struct OpenSet
{
    SsrwOOPropertyStorage* set = nullptr;
    SsrwOOStorage* child = nullptr;
    // The set goes first, because it was opened on the child and may still need it while closing.
    ~OpenSet()
    {
        if (set)
        {
            // An exception that leaves a destructor ends the program, so a failed close is dropped
            // here and the delete below still runs.
            try
            {
                set->close();
            }
            catch (const CsException&)
            {
            }
            delete set;
        }
        // child is null when the set was opened on the root itself. The root belongs to the reader
        // and is not closed here.
        if (child)
        {
            child->close(true);
            delete child;
        }
    }
};

// A UTF-16 text: code page 1200, or the encoding of UTF-16 units.
bool isUtf16Encoding(CharacterEncodingEnums encoding)
{
    return encoding == CharacterEncoding_cp1200Unicode || encoding == CharacterEncoding_utf16;
}

// The UTF-16 units of n bytes of UTF-8; bytes that are not UTF-8 count one
// unit each.
ORX::zvstring unitsOfStoredText(const char* bytes, size_t n)
{
    // FromUtf8 throws on bytes it cannot decode. The fallback then widens each byte: if 41 E9 is
    // refused, the result is the two units 0041 00E9.
    try
    {
        return ORX::FromUtf8(bytes, n);
    }
    catch (const CsException&)
    {
        ORX::zvstring units;
        // Without the cast a signed char E9 would be sign-extended to FFE9 instead of 00E9.
        for (size_t i = 0; i < n; ++i)
            units += static_cast<unsigned char>(bytes[i]);
        return units;
    }
}

// 65000 and 65001 (UTF-7 and UTF-8) are accepted without asking the mapper; any other number
// counts as known only when the mapper has a name for it.
bool isKnownDocumentCodePage(uint16_t codePage)
{
    return codePage == 65000 || codePage == 65001 ||
           OcEnumUtility::s_characterEncodingEnumMapper.valueToString(codePage) != nullptr;
}

} // namespace

// Opens the set on the dual storage when the root has one, otherwise on the root. The caller owns
// the returned set and also child, which is set only in the dual case; OpenSet releases both in
// the right order. A null return means that the set does not exist, and child is null then too.
SsrwOOPropertyStorage* OcBinaryReader::openPropertyStorage(SsrwOOPropertyStreamType streamType,
                                                           SsrwOOStorage*& child)
{
    child = nullptr;
    SsrwOORootStorage& root = rootOf(*this);
    const _SsrwOO_GUID* formatId = SsrwOOPropertyStorage::getFMTIDForStreamType(streamType);
    if (!formatId)
        throw CsException(1004);
    SsrwOOStorage* storage = &root;
    const unsigned short* dual = getDualStorageName();
    // A result of 0 from findChild is taken as found.
    if (dual && root.findChild(dual) == 0)
        storage = child = root.openStorage(dual);
    try
    {
        return storage->openPropertyStorage(formatId);
    }
    catch (const CsException& e)
    {
        // child refers to the caller's own variable, usually a member of OpenSet. It is nulled
        // after the delete, or the destructor of OpenSet would close and delete the same storage
        // again.
        if (child)
        {
            child->close(true);
            delete child;
            child = nullptr;
        }
        if (e.m_code == SSTG_ERROR_PROPERTY_NOT_FOUND)
            return nullptr; // no such set in this file
        throw;
    }
}

// Tells two kinds of absence apart: a missing set throws SSTG_ERROR_PROPERTY_NOT_FOUND, while a
// property missing from an existing set gives an empty value and no exception.
void OcBinaryReader::getPropertyValue(SsrwOOPropertyStreamType streamType, int32_t id, SsrwOOPropVariant& value)
{
    OpenSet open;
    open.set = openPropertyStorage(streamType, open.child);
    if (!open.set)
        throw CsException(SSTG_ERROR_PROPERTY_NOT_FOUND);
    try
    {
        open.set->getPropertyValue(static_cast<uint32_t>(id), value);
    }
    catch (const CsException& e)
    {
        if (e.m_code != SSTG_ERROR_PROPERTY_NOT_FOUND)
            throw;
        // Replaces whatever the caller passed in, so that an older value cannot be taken for this
        // property.
        value = SsrwOOPropVariant();
    }
}

// Reads the first two bytes whichever of the three layouts is stored. A long with the bytes E9 FD
// 00 00 gives 0xFDE9, which is 65001. An absent property gives 0, the same as a stored 0.
uint16_t OcBinaryReader::parseChUINT2Prop(SsrwOOPropertyStreamType streamType, uint32_t id)
{
    DocumentProperty p(rootOf(*this));
    p.get(streamType, id, {SSRW_TAG_SHORT, SSRW_TAG_BOOLEAN, SSRW_TAG_LONG});
    return p.value ? CsLeReadUnsignedShort(p.bytes()) : 0;
}

// Any non-zero value is true, so both 1 and the usual 0xFFFF count. An absent property reads as
// false.
bool OcBinaryReader::parseBoolProp(SsrwOOPropertyStreamType streamType, uint32_t id)
{
    DocumentProperty p(rootOf(*this));
    p.get(streamType, id, {SSRW_TAG_BOOLEAN, SSRW_TAG_SHORT});
    return p.value && CsLeReadUnsignedShort(p.bytes()) != 0;
}

// Leaves time as it was when the property is absent or counts as unset, so the caller's initial
// value shows through.
void OcBinaryReader::parseDateTimeProp(SsrwOOPropertyStreamType streamType, uint32_t id, tagChWinTime& time)
{
    DocumentProperty p(rootOf(*this));
    p.get(streamType, id, {SSRW_TAG_TIME});
    if (!p.value)
        return;
    uint64_t stored = 0;
    std::memcpy(&stored, p.value, sizeof stored);
    // The stored time is kept whole (a date past 2038 or before 1901 too),
    // cut to whole seconds. A zero time (how writers leave a time unset),
    // or one within the first second of 1970, stays unset.
    const uint64_t kEpoch = 116444736000000000ull, kTicksPerSecond = 10000000;
    // Times are ticks of 100 ns since 1601, and kEpoch is the start of 1970. The test against
    // kEpoch has to come before the unsigned subtraction, which would wrap for earlier values. A
    // short duration such as 600000000 (one minute) lies far below kEpoch and is kept.
    if (stored == 0 || (stored >= kEpoch && stored - kEpoch < kTicksPerSecond))
        return;
    // For example 116444736015000000, 1.5 seconds into 1970, loses 5000000 ticks and becomes
    // 116444736010000000.
    stored -= stored % kTicksPerSecond;
    time.dwLowDateTime = static_cast<uint32_t>(stored);
    time.dwHighDateTime = static_cast<uint32_t>(stored >> 32);
}

// text.m_encoding has to be set before the call, because it decides how the bytes are stored and
// counted; initializeCodePages does that for the summary. An absent property leaves text
// unchanged.
void OcBinaryReader::parseStringProp(SsrwOOPropertyStreamType streamType, uint32_t id, OcText& text)
{
    DocumentProperty p(rootOf(*this));
    p.get(streamType, id, {SSRW_TAG_STRING});
    if (!p.value)
        return;
    const uint32_t n = static_cast<uint32_t>(std::strlen(static_cast<const char*>(p.value)));
    if (isUtf16Encoding(text.m_encoding))
    {
        // A set of code page 1200 stores UTF-16, which the storage hands out
        // as UTF-8: the text holds the units, terminator included.
        const ORX::zvstring units = unitsOfStoredText(static_cast<const char*>(p.value), n);
        // The size is in bytes, with room for one more unit: "abc" takes 2 * (3 + 1) = 8. The loop
        // below writes only the text's own units, not the terminator.
        text.allocBuffer(2 * (static_cast<uint32_t>(units.size()) + 1), true);
        for (size_t i = 0; i < units.size(); ++i)
            CsLeWriteUnsignedShort(units[i], text.m_pBuffer + 2 * i);
        // m_length counts units without the terminator, so 3 for "abc".
        text.m_length = static_cast<uint32_t>(units.size());
        return;
    }
    // One byte more than strlen found, to take the terminating zero along.
    text.copyBuffer(p.bytes(), n + 1);
    // For the remaining encodings the length is in two-byte units: 6 bytes count as 3.
    text.m_length = OcText::isSingleByteEncoding(text.m_encoding) ? n : n / 2;
}

void OcBinaryReader::parseBLOBProp(SsrwOOPropertyStreamType streamType, uint32_t id, OcText& text)
{
    // The try also covers rootOf, so even a reader without a root storage gives no exception here.
    try
    {
        DocumentProperty p(rootOf(*this));
        p.get(streamType, id, {SSRW_TAG_BLOB});
        if (!p.value)
            return;
        // The block is the blob's size in native order, then its bytes.
        uint32_t d = 0;
        std::memcpy(&d, p.value, sizeof d);
        text.allocBuffer(d, true);
        CsLeReadUnicodeChars(p.bytes() + 4, static_cast<int32_t>(d & 0x7FFFFFFFu),
                             reinterpret_cast<uint16_t*>(text.m_pBuffer));
        // The encoding is set here because initializeCodePages does not touch this text; the blob
        // is UTF-16 whatever the code page of the set.
        text.m_encoding = CharacterEncoding_utf16;
        // Counts units, including any terminator the blob carries: 10 bytes give 5.
        text.m_length = d / 2;
    }
    catch (...)
    {
        // A hyperlink base that cannot be read never stops the summary.
    }
}

void OcBinaryReader::parseClipboardProp(SsrwOOPropertyStreamType streamType, uint32_t id, OcBinaryData& data)
{
    DocumentProperty p(rootOf(*this));
    p.get(streamType, id, {SSRW_TAG_CLIPBOARD});
    if (!p.value)
        return;
    // The size in the first four bytes does not count itself: with a size of 20 the data is bytes
    // 4 to 23 of the block.
    const uint32_t s = CsLeReadUnsignedLong(p.bytes());
    data.copyBuffer(p.bytes() + 4, s);
}

// Gives each text the code page of the set it is read from. This has to happen before
// parseStringProp runs, which chooses its conversion by the encoding it finds in the text.
void OcBinaryReader::initializeCodePages(OcSummary& s, CharacterEncodingEnums summaryCodePage,
                                         CharacterEncodingEnums documentCodePage)
{
    OcText* summaryTexts[] = {&s.m_title,    &s.m_subject,    &s.m_author, &s.m_keywords, &s.m_comments,
                              &s.m_template, &s.m_lastAuthor, &s.m_revNum, &s.m_appName};
    for (OcText* t : summaryTexts)
        t->m_encoding = summaryCodePage;
    OcText* documentTexts[] = {&s.m_category, &s.m_presFormat,    &s.m_manager,
                               &s.m_company,  &s.m_contentStatus, &s.m_language, &s.m_docVersion};
    for (OcText* t : documentTexts)
        t->m_encoding = documentCodePage;
}

void OcBinaryReader::readSummary(OcSummary& s)
{
    // Property 1 is the code page in both sets. It is read first because the strings cannot be
    // interpreted without it.
    const uint16_t summaryCodePage = parseChUINT2Prop(SUMMARY_INFO, 1);
    uint16_t documentCodePage = parseChUINT2Prop(DOC_SUMMARY_INFO, 1);
    if (!isKnownDocumentCodePage(documentCodePage))
        documentCodePage = 1252;
    // For the summary set only an absent or zero code page is replaced by 1252.
    initializeCodePages(s, static_cast<CharacterEncodingEnums>(summaryCodePage ? summaryCodePage : 1252),
                        static_cast<CharacterEncodingEnums>(documentCodePage ? documentCodePage : 1252));

    // The position gives the property id: entry 0 (m_title) is property 2 and entry 7 (m_revNum)
    // is property 9. Reordering this array would put texts in the wrong fields.
    OcText* summaryTexts[] = {&s.m_title,    &s.m_subject,    &s.m_author, &s.m_keywords,
                              &s.m_comments, &s.m_template, &s.m_lastAuthor, &s.m_revNum};
    for (uint32_t i = 0; i < 8; ++i)
        parseStringProp(SUMMARY_INFO, 2 + i, *summaryTexts[i]);
    parseStringProp(SUMMARY_INFO, 18, s.m_appName);
    parseStringProp(DOC_SUMMARY_INFO, 2, s.m_category);
    parseStringProp(DOC_SUMMARY_INFO, 3, s.m_presFormat);
    parseStringProp(DOC_SUMMARY_INFO, 14, s.m_manager);
    parseStringProp(DOC_SUMMARY_INFO, 15, s.m_company);
    parseStringProp(DOC_SUMMARY_INFO, 0x1B, s.m_contentStatus);
    parseStringProp(DOC_SUMMARY_INFO, 0x1C, s.m_language);
    parseStringProp(DOC_SUMMARY_INFO, 0x1D, s.m_docVersion);

    parseDateTimeProp(SUMMARY_INFO, 10, s.m_editTime);
    parseDateTimeProp(SUMMARY_INFO, 11, s.m_lastPrinted);
    parseDateTimeProp(SUMMARY_INFO, 12, s.m_created);
    parseDateTimeProp(SUMMARY_INFO, 13, s.m_lastSaved);

    s.m_linksDirty = parseBoolProp(DOC_SUMMARY_INFO, 16);
    s.m_scale = parseBoolProp(DOC_SUMMARY_INFO, 11);

    parseBLOBProp(USER_PROPERTIES, 4096, s.m_hyperlinkBase);
    parseHyperlinksProp(s);
    parseClipboardProp(SUMMARY_INFO, 17, s.m_thumbnail);
}

// Reads the list through the property storage and not through DocumentProperty, so that the blob
// arrives with its size. Errors other than a missing property go on to the caller.
void OcBinaryReader::parseHyperlinksProp(OcSummary& s)
{
    OpenSet open;
    open.set = openPropertyStorage(USER_PROPERTIES, open.child);
    if (!open.set)
        return; // no user-defined section: no hyperlinks
    SsrwOOPropVariant value;
    try
    {
        open.set->getPropertyValue(4097, value);
    }
    catch (const CsException& e)
    {
        if (e.m_code != SSTG_ERROR_PROPERTY_NOT_FOUND)
            throw;
        return;
    }
    if (value.getType() != VT_BLOB)
        return;
    // Cleared only once a blob is at hand; on the returns above, the links already in the summary
    // stay.
    s.clearHyperlinks();
    parseHyperlinkBlob(value.getBlobValueData(), value.getBlobValueSize(), s.m_hyperlinks);
}

bool OcBinaryReader::parsePropTypeInsideHyperlink(const unsigned char** cursor, const unsigned char* end)
{
    if (end - *cursor < 4)
        return false;
    *cursor += 4;
    return true;
}

// Takes one entry of eight bytes: a four-byte type, which is skipped unchecked, then the value. On
// false the cursor has not moved.
bool OcBinaryReader::parseLongPropInsideHyperlink(const unsigned char** cursor, const unsigned char* end,
                                                  int32_t& value)
{
    if (end - *cursor < 8)
        return false;
    value = CsLeReadLong(*cursor + 4);
    *cursor += 8;
    return true;
}

// Takes a type, a count of units and the units themselves. With a count of 3 for "ab" and its
// zero, that is 8 + 6 bytes and 2 of padding, 16 in all.
bool OcBinaryReader::parseStringPropInsideHyperlink(const unsigned char** cursor, const unsigned char* end,
                                                    CsString& value)
{
    // Works on a copy of the cursor, so that a string that does not fit leaves the caller's
    // position alone.
    const unsigned char* p = *cursor;
    if (end - p < 8)
        return false;
    const uint32_t count = CsLeReadUnsignedLong(p + 4);
    p += 8;
    // The count includes the zero unit; 0 leaves no terminator to skip.
    if (count == 0 || count > static_cast<uint64_t>(end - p) / 2)
        return false;
    value.clear();
    value.reserve(count - 1);
    // Stops before the last unit, which is the terminator and does not belong in value.
    for (uint32_t i = 0; i + 1 < count; ++i)
        value.append(CsLeReadUnsignedShort(p + 2 * i));
    p += 2 * static_cast<size_t>(count);
    // Two bytes of padding after an odd count, where the blob still has them.
    if ((count & 1) && end - p >= 2)
        p += 2;
    *cursor = p;
    return true;
}

void OcBinaryReader::parseHyperlinkBlob(const unsigned char* blob, uint32_t size, ChVector<OcHyperlink*>& out)
{
    if (!blob || size < 4)
        return;
    const unsigned char* cursor = blob + 4;
    const unsigned char* end = blob + size;
    // The blob starts with the number of entries, six to a link: 12 entries are 2 links, and so
    // are 13, the remainder being dropped. A number larger than the blob can hold does no more
    // than end the loop at the first entry that does not fit.
    const uint32_t links = CsLeReadUnsignedLong(blob) / 6;
    for (uint32_t i = 0; i < links; ++i)
    {
        std::unique_ptr<OcHyperlink> link(new OcHyperlink());
        // The cursor moves on only after all six entries were read, so each link starts where the
        // last complete one ended.
        const unsigned char* p = cursor;
        if (!parseLongPropInsideHyperlink(&p, end, link->m_firstI4) ||
            !parseLongPropInsideHyperlink(&p, end, link->m_secondI4) ||
            !parseLongPropInsideHyperlink(&p, end, link->m_thirdI4) ||
            !parseLongPropInsideHyperlink(&p, end, link->m_fourthI4) ||
            !parseStringPropInsideHyperlink(&p, end, link->m_firstString) ||
            !parseStringPropInsideHyperlink(&p, end, link->m_secondString))
            return; // the links read before are kept
        // The vector takes the pointer before the unique_ptr lets go of it. If push_back throws,
        // the link is still freed.
        out.push_back(link.get());
        link.release();
        cursor = p;
    }
}

// Adds the named properties of the user-defined set to p, in the order of their index, after
// taking over the code page.
void OcBinaryReader::readCustomProperties(OcCustomProperties& p)
{
    OpenSet open;
    open.set = openPropertyStorage(USER_PROPERTIES, open.child);
    if (!open.set)
        return; // no user-defined section: nothing to read
    {
        SsrwOOPropVariant codePage;
        try
        {
            // When the code page is missing or not a VT_I2, p.m_codePage keeps the value it came
            // with.
            open.set->getPropertyValue(1, codePage);
            if (codePage.getType() == VT_I2)
                p.m_codePage = codePage.getSInt2Value();
        }
        catch (const CsException& e)
        {
            if (e.m_code != SSTG_ERROR_PROPERTY_NOT_FOUND)
                throw;
        }
    }
    const uint32_t n = open.set->getNumberOfProperties();
    for (uint32_t i = 0; i < n; ++i)
    {
        uint32_t id = 0;
        unsigned char* name = nullptr;
        try
        {
            name = open.set->getPropertyNameAndIDByIndex(i, id);
        }
        catch (const CsException& e)
        {
            if (e.m_code != SSTG_ERROR_PROPERTY_NOT_FOUND)
                throw;
            // An index without a name entry is passed over and does not end the reading.
            continue;
        }
        if (!name)
            continue;
        // The name has to go back through freePropertyName. held is declared before property and
        // lives to the end of the pass, so name is still valid in setName below.
        std::unique_ptr<unsigned char, void (*)(unsigned char*)> held(name, SsrwOOPropertyStorage::freePropertyName);
        if (std::strncmp(reinterpret_cast<const char*>(name), "_PID_", 5) == 0)
            continue; // the system's own entries, such as the hyperlink list
        std::unique_ptr<OcCustomProperty> property(new OcCustomProperty());
        try
        {
            // A name without a value is still added to the list; its m_value then stays as
            // constructed.
            open.set->getPropertyValue(id, property->m_value);
        }
        catch (const CsException& e)
        {
            if (e.m_code != SSTG_ERROR_PROPERTY_NOT_FOUND)
                throw;
        }
        property->setName(name);
        p.m_properties.push_back(property.get());
        property.release();
    }
}
