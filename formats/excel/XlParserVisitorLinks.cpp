// Reading names, external references, workbook settings, windows and
// phonetic settings.
#include "formats/excel/XlDocumentProperties.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlRubi.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlSupBook.h"
#include "formats/excel/XlWindow1.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

#include <memory>

namespace {

// Reads exactly n bytes or throws 3002, so callers can use the whole buffer afterwards. With n of
// 0 the stream is not touched.
void readBytes(SsrwOOStream& s, unsigned char* out, uint32_t n)
{
    uint32_t got = n;
    if (n)
        s.read(out, &got);
    if (got != n)
        throw CsException(3002);
}

// n bytes of 8-bit text of an older layout (encoding 0, terminated).
XlString* rawText(SsrwOOStream& s, uint32_t n)
{
    // The extra byte is for the terminator, which takeString gets as part of the buffer size but
    // not of the character count.
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[n + 1]);
    readBytes(s, bytes.get(), n);
    bytes[n] = 0;
    std::unique_ptr<XlString> text(new XlString());
    text->takeString(bytes.release(), n + 1ul, n, static_cast<CharacterEncodingEnums>(0));
    return text.release();
}

} // namespace

// Bytes between the stream position and end. The result is negative once a read has gone past end,
// so callers compare with < or <= and do not test for 0 alone.
long XlParserVisitor::left(long end) const
{
    return end - static_cast<long>(m_stream->getPos());
}

// Reads one typed value: a type byte, then either a counted string or a body of 8 bytes. Whatever
// the type, the value must lie before end, or 3002 is thrown.
void XlParserVisitor::readOper(XlOper& v, long end)
{
    SsrwOOStream& s = *m_stream;
    if (left(end) < 1)
        throw CsException(3002);
    v.type = s.readByte();
    switch (v.type)
    {
    case XlOper::kString:
    {
        if (left(end) < 3)
            throw CsException(3002);
        const uint16_t count = s.readLEword();
        const unsigned char flags = s.readByte();
        std::unique_ptr<XlString> text(new XlString());
        m_strings.parse(s, count, flags, end, *text);
        // Unlike readString, this does not let the text run past end: the header length is not
        // adjusted here, so a longer string is an error.
        if (left(end) < 0)
            throw CsException(3002);
        v.setString(text.release());
        return;
    }
    case XlOper::kNumber:
    case XlOper::kBoolean:
    case XlOper::kError:
    case XlOper::kFiller:
    case XlOper::kNil:
        break;
    default:
        // Values follow one another without a length of their own, so after an unknown type the
        // start of the next value could not be found.
        throw CsException(3002); // a value that cannot be sized
    }
    // Shared by the types that are not strings; each of the branches below moves the stream by
    // exactly 8 bytes.
    if (left(end) < 8)
        throw CsException(3002);
    switch (v.type)
    {
    case XlOper::kNumber:
        v.number = s.readLEdouble();
        break;
    case XlOper::kBoolean:
        v.boolean = s.readLEword() != 0;
        // The flag takes 2 of the 8 bytes; the other 6 are stepped over so that the next value
        // starts in the right place.
        s.seek(6, STG_CUR);
        break;
    case XlOper::kError:
        v.error = s.readLEshort();
        s.seek(6, STG_CUR);
        break;
    default:
        s.seek(8, STG_CUR);
        break;
    }
}

// An operand is a piece of a record without a header, so there is no beginRead or endRead, and the
// limit is m_nextPos.
bool XlParserVisitor::visit(XlOper& v)
{
    readOper(v, m_nextPos);
    return true;
}

// Reads a defined name in this order: fixed header, name or built-in index, expression, then up to
// four texts. The lengths of the later pieces stand in the header, so they must be read before any
// piece is.
bool XlParserVisitor::visit(XlName& r)
{
    beginRead();
    SsrwOOStream& s = *m_stream;
    const unsigned char version = r.getHeader()->version;
    const bool modern = version > 4;
    // The modern header is options 2, shortcut 1, name length 1, cce 2, reserved 2, sheet 2 and
    // four text lengths, 14 bytes in all. The older one ends after cce, at 6.
    requireLength(r, modern ? 14 : 6);
    const long end = recordEnd(r);
    const uint16_t options = s.readLEword();
    r.hidden = options & 1;
    r.function = (options >> 1) & 1;
    r.macro = (options >> 2) & 1;
    r.procedure = (options >> 3) & 1;
    r.calcOnLoad = (options >> 4) & 1;
    r.builtIn = (options >> 5) & 1;
    // Six bits wide, from bit 6 to bit 11, so the group ranges from 0 to 63.
    r.functionGroup = (options >> 6) & 0x3F;
    r.binaryData = (options >> 12) & 1;
    r.shortcut = s.readByte();
    const uint8_t nameLength = s.readByte();
    r.cce = s.readLEshort();
    uint8_t lengths[4] = {0, 0, 0, 0};
    if (modern)
    {
        r.reserved = s.readLEshort();
        r.sheet = s.readLEshort();
        for (uint8_t& l : lengths)
            l = s.readByte();
    }
    if (r.builtIn)
    {
        // Version 9 puts an option byte before the characters; it is dropped because the one
        // character is kept as an index and not as text.
        if (version == 9 && left(end) >= 1)
            s.readByte();
        if (left(end) < 1)
            throw CsException(3002);
        r.builtInIndex = s.readByte();
        if (nameLength > 1)
        {
            if (left(end) < nameLength - 1)
                throw CsException(3002);
            // Just the first character is the index. The rest of a longer name is skipped, so the
            // expression is read from the right position.
            s.seek(nameLength - 1, STG_CUR);
        }
    }
    else if (nameLength)
    {
        XlString* name = nullptr;
        if (version == 9)
            readString(r, nameLength, true, name);
        else
        {
            if (left(end) < nameLength)
                throw CsException(3002);
            name = rawText(s, nameLength);
        }
        r.setName(name);
    }
    // Older layouts return here with cce stored and no formula set.
    if (!modern)
    {
        endRead(r);
        return true;
    }
    // This decides how far the expression data reaches: with texts behind it cce is the limit,
    // without them it runs to the end of the record.
    const bool texts = lengths[0] || lengths[1] || lengths[2] || lengths[3];
    if (r.cce != 0)
    {
        // The expression and, without texts after it, every byte to the
        // record's end (constants that follow the expression stay with it).
        const long rest = left(end);
        const long n = texts ? r.cce : rest;
        // With cce 7 and 30 bytes left, 30 bytes are kept when no text follows and 7 when one
        // does. The test refuses a negative cce and one that is larger than what is left.
        if (r.cce < 0 || r.cce > n || n > rest)
            throw CsException(3002);
        std::unique_ptr<unsigned char[]> bytes(new unsigned char[n ? n : 1]);
        readBytes(s, bytes.get(), static_cast<uint32_t>(n));
        // Ownership of the bytes passes to the record. For cce 0 this is not reached and the
        // formula stays as it was.
        r.setFormula(bytes.release(), static_cast<short>(n));
    }
    // The texts lie in the order of their length bytes: custom menu, description, help topic,
    // status text. A length of 0 means that no bytes are stored, so the slot is skipped without
    // moving the stream.
    for (int i = 0; i < 4; ++i)
    {
        if (!lengths[i])
            continue;
        XlString* text = nullptr;
        if (version == 9)
            readString(r, lengths[i], true, text);
        else
        {
            if (left(end) < lengths[i])
                throw CsException(3002);
            text = rawText(s, lengths[i]);
        }
        switch (i)
        {
        case 0:
            r.setCustomMenu(text);
            break;
        case 1:
            r.setDescription(text);
            break;
        case 2:
            r.setHelpTopic(text);
            break;
        default:
            r.setStatusText(text);
            break;
        }
    }
    endRead(r);
    return true;
}

// Works out the kind of book mostly from the record's shape, as no field names it. A body of 4
// bytes is a marker form, a path with nothing after it depends on the sheet count, and a path with
// data after it is an external book with tab names.
bool XlParserVisitor::visit(XlSupBook& r)
{
    beginRead();
    if (r.getHeader()->version <= 8)
        throw CsException(8003);
    requireLength(r, 2);
    SsrwOOStream& s = *m_stream;
    const long end = recordEnd(r);
    r.sheetCount = s.readLEshort();
    if (r.getHeader()->length == 4)
    {
        // A body of 4 bytes is the sheet count and one marker word; 0x0401 means this workbook
        // itself, another value an add-in.
        r.kind = s.readLEword() == 0x0401 ? XlSupBook::kSelf : XlSupBook::kAddIn;
    }
    else if (left(end) > 3)
    {
        XlString* path = nullptr;
        // The count of -1 makes readString take the count and option byte from the string itself.
        readString(r, -1, false, path);
        r.setEncodedName(path);
        if (left(end) <= 0)
        {
            // With no tab names behind the path, a sheet count of 0 marks a DDE or OLE link.
            r.kind = r.sheetCount == 0 ? XlSupBook::kDdeOrOle : XlSupBook::kExternal;
        }
        else
        {
            r.kind = XlSupBook::kExternal;
            // The cast reads the count as unsigned, so a stored 0x8000 is 32768 sheets and not a
            // negative number that would end the loop at once.
            for (int i = 0; i < static_cast<uint16_t>(r.sheetCount); ++i)
            {
                if (left(end) <= 3)
                    r.appendTabName(nullptr); // a name that no longer fits: 1003
                XlString* name = nullptr;
                readString(r, -1, false, name);
                r.appendTabName(name);
            }
        }
    }
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlExternSheet& r)
{
    beginRead();
    if (r.getHeader()->version <= 8)
        throw CsException(8003);
    requireLength(r, 2);
    const uint16_t count = m_stream->readLEword();
    // Each entry is three 16-bit values, so a count of 3 needs 2 + 6 * 3 = 20 bytes. The check
    // comes before the table is cleared, so a record that is too short leaves the old entries in
    // place.
    requireLength(r, 2ul + 6ul * count);
    r.clearExternRefTable();
    for (uint16_t i = 0; i < count; ++i)
    {
        std::unique_ptr<XlXti> x(new XlXti());
        x->book = m_stream->readLEshort();
        x->firstSheet = m_stream->readLEshort();
        x->lastSheet = m_stream->readLEshort();
        r.appendExternRef(x.release());
    }
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlExternName& r)
{
    beginRead();
    // Options 2, reserved 4 and the name's length byte make 7.
    requireLength(r, 7);
    SsrwOOStream& s = *m_stream;
    const long end = recordEnd(r);
    const uint16_t options = s.readLEword();
    r.builtIn = options & 1;
    r.wantAdvise = (options >> 1) & 1;
    r.wantPicture = (options >> 2) & 1;
    r.ole = (options >> 3) & 1;
    r.oleLink = (options >> 4) & 1;
    r.clipboardFormat = static_cast<int16_t>((options >> 5) & 0x3FF);
    r.reserved = s.readLEdword();
    r.nameLength = s.readByte();
    if (r.nameLength)
    {
        XlString* name = nullptr;
        readString(r, r.nameLength, true, name);
        r.setName(name);
    }
    // The kind is asked for after the options and the reserved field are stored, and it decides
    // how the bytes after the name are read.
    const int32_t kind = r.getContentType();
    if (kind == XlExternName::kDefinedName && left(end) >= 2)
    {
        const int16_t n = s.readLEshort();
        // Both limits are tested before the allocation: a negative length could not size the
        // buffer, and a large one would reach past the record.
        if (n < 0 || n > left(end))
            throw CsException(3002);
        std::unique_ptr<unsigned char[]> bytes(new unsigned char[n ? n : 1]);
        readBytes(s, bytes.get(), static_cast<uint32_t>(n));
        r.setNameDefinition(bytes.release(), static_cast<unsigned short>(n));
    }
    else if (kind == XlExternName::kDde && !r.ole && left(end) > 2)
    {
        // Both sizes are stored less one: a byte of 2 and a word of 4 mean 3 columns and 5 rows,
        // so 15 values follow.
        r.columns = static_cast<uint16_t>(s.readByte() + 1);
        r.rows = static_cast<uint16_t>(s.readLEword() + 1);
        // Values are read only while the record holds them.
        const uint32_t count = static_cast<uint32_t>(r.columns) * r.rows;
        for (uint32_t i = 0; i < count; ++i)
        {
            std::unique_ptr<XlOper> v(new XlOper());
            // If the record ends before the computed number of values, readOper throws 3002 and
            // the whole read fails.
            readOper(*v, end);
            r.appendOperand(v.release());
        }
    }
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlXct& r)
{
    beginRead();
    requireLength(r, 4);
    r.crnCount = m_stream->readLEshort();
    r.sheet = m_stream->readLEshort();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlCrn& r)
{
    beginRead();
    requireLength(r, 4);
    const long end = recordEnd(r);
    // The last column is stored before the first.
    r.lastColumn = m_stream->readByte();
    r.firstColumn = m_stream->readByte();
    r.row = m_stream->readLEword();
    r.clearOperands();
    // The number of values is not taken from the columns; reading goes on to the record's end.
    // Each value takes at least its type byte, so the loop ends.
    while (left(end) > 0)
    {
        std::unique_ptr<XlOper> v(new XlOper());
        readOper(*v, end);
        r.appendOperand(v.release());
    }
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlExternCount& r)
{
    beginRead();
    requireLength(r, 2);
    r.count = m_stream->readLEword();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlCodePage& r)
{
    beginRead();
    requireLength(r, 2);
    r.codePage = m_stream->readLEshort();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(Xl1904& r)
{
    beginRead();
    requireLength(r, 1);
    // Just the value 1 sets the flag; 0 and other values clear it.
    r.flag = m_stream->readByte() == 1;
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlCountry& r)
{
    beginRead();
    requireLength(r, 4);
    r.defaultCountry = m_stream->readLEshort();
    r.systemCountry = m_stream->readLEshort();
    endRead(r);
    return true;
}

// Records holding one 16-bit word, of which bit 0 is kept.
#define ZV_XL_READ_FLAG(Name, field)                                                                                  \
    bool XlParserVisitor::visit(Name& r)                                                                              \
    {                                                                                                                 \
        beginRead();                                                                                                  \
        requireLength(r, 2);                                                                                          \
        r.field = m_stream->readLEword() & 1;                                                                         \
        endRead(r);                                                                                                   \
        return true;                                                                                                  \
    }

// The second argument is the member that receives the bit, so a word of 0x0003 stores 1.
ZV_XL_READ_FLAG(XlDsf, flag)
ZV_XL_READ_FLAG(XlUsesElfs, flag)
ZV_XL_READ_FLAG(XlBackup, flag)
ZV_XL_READ_FLAG(XlRefreshAll, flag)

#undef ZV_XL_READ_FLAG

bool XlParserVisitor::visit(XlTabId& r)
{
    beginRead();
    // The length gives the number of ids, two bytes each; an odd last byte is not read.
    const uint32_t count = r.getHeader()->length / 2;
    std::unique_ptr<short[]> ids(count ? new short[count] : nullptr);
    for (uint32_t i = 0; i < count; ++i)
        ids[i] = m_stream->readLEshort();
    // The record takes over the array, which is null when the body is empty.
    r.setTabIdTable(ids.release(), static_cast<short>(count));
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlTabIdConf& r)
{
    beginRead();
    requireLength(r, 2);
    r.value = m_stream->readLEshort();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlWriteAccess& r)
{
    beginRead();
    SsrwOOStream& s = *m_stream;
    const long end = recordEnd(r);
    // Two count bytes and an option byte are the least a counted string needs. A shorter body
    // leaves the user name unset.
    if (r.getHeader()->length >= 3)
    {
        const uint16_t count = s.readLEword();
        // The count tells the two forms apart. Text read as a number is far larger than 112: a
        // body that begins with "Jo" gives 0x6F4A, or 28490.
        if (count <= 112)
        {
            const unsigned char flags = s.readByte();
            std::unique_ptr<XlString> name(new XlString());
            m_strings.parse(s, count, flags, end, *name);
            r.setUserName(name.release());
        }
        else
        {
            // No counted string: the body is space-padded 8-bit text.
            s.seek(static_cast<int32_t>(getBodyStart()), STG_START);
            uint32_t n = r.getHeader()->length;
            if (n > 112)
                n = 112;
            std::unique_ptr<XlString> text(rawText(s, n));
            uint32_t used = n;
            // Trailing spaces are padding and are cut; a body of spaces alone becomes an empty
            // string. The buffer has n + 1 bytes, so the terminator at used fits even when nothing
            // is cut.
            while (used && text->text.m_pBuffer[used - 1] == 0x20)
                --used;
            text->text.m_pBuffer[used] = 0;
            text->text.m_length = used;
            // Read as the 8-bit (compressed) form of a BIFF8 string.
            text->text.m_encoding = static_cast<CharacterEncodingEnums>(2);
            r.setUserName(text.release());
        }
    }
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlFileSharing& r)
{
    // Three words are fixed: the read-only flag, the hash and the name's count. With a count of 0
    // no option byte is read and no name is set.
    beginRead();
    requireLength(r, 6);
    SsrwOOStream& s = *m_stream;
    r.readOnly = s.readLEword() & 1;
    r.hash = s.readLEword();
    const uint16_t count = s.readLEword();
    if (count)
    {
        XlString* name = nullptr;
        readString(r, count, true, name);
        r.setUserName(name);
    }
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlFileSharing2& r)
{
    // The cast picks the overload for the base type. Without it the call would choose this same
    // method again and recurse without end.
    return visit(static_cast<XlFileSharing&>(r));
}

bool XlParserVisitor::visit(XlInterfaceHdr& r)
{
    beginRead();
    // The code page is optional here: a shorter body leaves the field unchanged and is no error.
    if (r.getHeader()->length >= 2)
        r.codePage = m_stream->readLEword();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlMms& r)
{
    beginRead();
    requireLength(r, 2);
    r.added = m_stream->readByte();
    r.deleted = m_stream->readByte();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlInterfaceEnd& r)
{
    beginRead();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlExcel9& r)
{
    beginRead();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlBookBool& r)
{
    beginRead();
    requireLength(r, 2);
    const uint16_t w = m_stream->readLEword();
    r.noExternalSave = w & 1;
    // Bit 1 is not kept, so the positions jump from 0 to 2. A word of 0x000D sets all three flags.
    r.hasEnvelope = (w >> 2) & 1;
    r.envelopeVisible = (w >> 3) & 1;
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlHideObj& r)
{
    beginRead();
    requireLength(r, 2);
    r.hide = m_stream->readLEword();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlFnGroupCount& r)
{
    beginRead();
    requireLength(r, 2);
    r.count = m_stream->readLEshort();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlCodeName& r)
{
    beginRead();
    if (r.getHeader()->length >= 2)
    {
        const int16_t count = m_stream->readLEshort();
        // A negative count must not reach readString, where it would mean a string with its own
        // count. Such a record, like one with a count of 0, is read without a name.
        if (count > 0)
        {
            XlString* name = nullptr;
            readString(r, count, true, name);
            r.setName(name);
        }
    }
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlWindow1& r)
{
    beginRead();
    // Nine 16-bit words make 18 bytes.
    requireLength(r, 18);
    SsrwOOStream& s = *m_stream;
    r.x = s.readLEshort();
    r.y = s.readLEshort();
    r.width = s.readLEshort();
    r.height = s.readLEshort();
    const uint16_t flags = s.readLEword();
    r.hidden = flags & 1;
    r.minimised = (flags >> 1) & 1;
    // Bit 2 is passed over. A flags word of 0x0038 turns on both scroll bars and the sheet tabs,
    // with hidden and minimised off.
    r.horizontalScroll = (flags >> 3) & 1;
    r.verticalScroll = (flags >> 4) & 1;
    r.sheetTabs = (flags >> 5) & 1;
    r.selectedTab = s.readLEshort();
    r.firstTab = s.readLEshort();
    r.selectedCount = s.readLEshort();
    r.tabRatio = s.readLEshort();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlRubi& r)
{
    beginRead();
    requireLength(r, 6);
    SsrwOOStream& s = *m_stream;
    r.font = s.readLEword();
    r.setSettingsWord(s.readLEword());
    const int16_t count = s.readLEshort();
    if (count < 0)
        throw CsException(3002);
    // The fixed part is 6 bytes and an area takes 8, so a count of 2 needs 22. As with the
    // external references, old areas are cleared after the length has been accepted.
    requireLength(r, 6ul + 8ul * static_cast<unsigned long>(count));
    r.clearAreas();
    for (int16_t i = 0; i < count; ++i)
    {
        std::unique_ptr<XlRef> area(new XlRef(false));
        visit(*area);
        r.appendArea(area.release());
    }
    endRead(r);
    return true;
}
