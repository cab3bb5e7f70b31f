// Reading the workbook-globals records: names, external references and their
// cached values, workbook settings, the window and the phonetic settings.
#include "formats/excel/XlDocumentPresentation.h"
#include "formats/excel/XlDocumentProperties.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlRubi.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlSupBook.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

long here(SsrwOOStream& s)
{
    return static_cast<long>(s.getPos());
}

void need(SsrwOOStream& s, long end, long n)
{
    if (end - here(s) < n)
        throw CsException(3002);
}

void skip(SsrwOOStream& s, long n)
{
    s.seek(static_cast<int32_t>(n), STG_CUR);
}

// count bytes of 8-bit text of an older layout (encoding 0, terminated).
XlString* rawText(SsrwOOStream& s, long end, uint32_t count)
{
    need(s, end, count);
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[count + 1]);
    uint32_t n = count;
    if (n)
        s.read(bytes.get(), &n);
    if (n != count)
        throw CsException(3002);
    bytes[count] = 0;
    std::unique_ptr<XlString> text(new XlString());
    text->takeString(bytes.release(), count + 1ul, count, static_cast<CharacterEncodingEnums>(0));
    return text.release();
}

// A string body (option byte and characters, no count) of count characters.
XlString* counted(SsrwOOStream& s, XlStringParser& parser, long end, long count)
{
    need(s, end, 1);
    const unsigned char flags = s.readByte();
    std::unique_ptr<XlString> text(new XlString());
    parser.parse(s, count, flags, end, *text);
    return text.release();
}

// A string with its 16-bit count.
XlString* counted16(SsrwOOStream& s, XlStringParser& parser, long end)
{
    std::unique_ptr<XlString> text(new XlString());
    parser.parse(s, end, *text);
    return text.release();
}

// One cached value; end bounds the record that holds it.
void readOper(SsrwOOStream& s, XlStringParser& parser, long end, XlOper& value)
{
    need(s, end, 1);
    value.type = s.readByte();
    switch (value.type)
    {
    case XlOper::kNumber:
        need(s, end, 8);
        value.number = s.readLEdouble();
        break;
    case XlOper::kString:
        need(s, end, 3);
        value.setString(counted16(s, parser, end));
        break;
    case XlOper::kBoolean:
        need(s, end, 8);
        value.boolean = s.readLEword() != 0;
        skip(s, 6);
        break;
    case XlOper::kError:
        need(s, end, 8);
        value.error = s.readLEshort();
        skip(s, 6);
        break;
    case XlOper::kNil:
    case XlOper::kFiller:
        need(s, end, 8);
        skip(s, 8);
        break;
    default:
        // A value of an unknown type cannot be sized.
        throw CsException(3002);
    }
}

} // namespace

// A string parse may run on into CONTINUE records: the record then covers
// everything read.
static void coverContinuations(XlRecord& record, long bodyStart, long end, SsrwOOStream& s)
{
    if (here(s) > end)
        record.getHeader()->length = static_cast<uint32_t>(here(s) - bodyStart);
}

bool XlParserVisitor::visit(XlOper& value)
{
    readOper(*m_stream, m_strings, getNextRecordPosition(), value);
    return true;
}

bool XlParserVisitor::visit(XlName& r)
{
    beginRead();
    SsrwOOStream& s = *m_stream;
    const long end = recordEnd(r);
    const unsigned char version = r.getHeader()->version;
    need(s, end, 6);
    const uint16_t flags = s.readLEword();
    r.hidden = flags & 1;
    r.function = (flags >> 1) & 1;
    r.macro = (flags >> 2) & 1;
    r.procedure = (flags >> 3) & 1;
    r.calculateOnLoad = (flags >> 4) & 1;
    r.builtIn = (flags >> 5) & 1;
    r.functionGroup = (flags >> 6) & 0x3F;
    r.binaryData = (flags >> 12) & 1;
    r.shortcutKey = s.readByte();
    const uint8_t nameLength = s.readByte();
    r.expressionLength = s.readLEshort();
    uint8_t lengths[4] = {0, 0, 0, 0};
    if (version > 4)
    {
        need(s, end, 8);
        r.reserved = s.readLEshort();
        r.sheetIndex = s.readLEshort();
        for (uint8_t& l : lengths)
            l = s.readByte();
    }
    if (r.builtIn && nameLength)
    {
        bool wide = false;
        if (version == 9)
        {
            need(s, end, 1);
            wide = (s.readByte() & 1) != 0;
        }
        need(s, end, wide ? 2 * nameLength : nameLength);
        r.builtInIndex = s.readByte();
        skip(s, wide ? 2 * nameLength - 1 : nameLength - 1);
    }
    else if (nameLength)
    {
        r.setName(version == 9 ? counted(s, m_strings, end, nameLength) : rawText(s, end, nameLength));
    }
    if (version > 4)
    {
        const bool texts = lengths[0] || lengths[1] || lengths[2] || lengths[3];
        if (r.expressionLength < 0)
            throw CsException(3002);
        if (r.expressionLength != 0)
        {
            // The expression, and when no text follows, the data after it up
            // to the record's end.
            const long left = end - here(s);
            const long n = texts ? r.expressionLength : left;
            if (n < r.expressionLength || n > left || n > 0x7FFF)
                throw CsException(3002);
            std::unique_ptr<unsigned char[]> bytes(new unsigned char[n]);
            uint32_t got = static_cast<uint32_t>(n);
            s.read(bytes.get(), &got);
            if (got != static_cast<uint32_t>(n))
                throw CsException(3002);
            r.setFormula(bytes.release(), static_cast<short>(n));
        }
        // Custom menu, description, help topic and status text, in order.
        long textEnd = end;
        for (int i = 0; i < 4; ++i)
        {
            if (!lengths[i])
                continue;
            XlString* t = version == 9 ? counted(s, m_strings, textEnd, lengths[i]) : rawText(s, textEnd, lengths[i]);
            if (i == 0)
                r.setCustomMenu(t);
            else if (i == 1)
                r.setDescription(t);
            else if (i == 2)
                r.setHelpTopic(t);
            else
                r.setStatusText(t);
            textEnd = m_strings.getRecordEnd() > textEnd ? m_strings.getRecordEnd() : textEnd;
        }
    }
    coverContinuations(r, getBodyStart(), end, s);
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlSupBook& r)
{
    beginRead();
    SsrwOOStream& s = *m_stream;
    const long end = recordEnd(r);
    if (r.getHeader()->version <= 8)
        throw CsException(8003);
    need(s, end, 2);
    r.sheetCount = s.readLEshort();
    if (r.getHeader()->length == 4)
    {
        r.kind = s.readLEword() == 0x0401 ? XlSupBook::kSelf : XlSupBook::kAddIn;
    }
    else if (end - here(s) > 3)
    {
        r.setEncodedName(counted16(s, m_strings, end));
        long limit = m_strings.getRecordEnd() > end ? m_strings.getRecordEnd() : end;
        if (limit - here(s) <= 0)
        {
            r.kind = r.sheetCount == 0 ? XlSupBook::kDdeOle : XlSupBook::kExternalBook;
        }
        else
        {
            r.kind = XlSupBook::kExternalBook;
            // One name per announced sheet while names fit; a missing one is
            // refused by the append. Nothing is reserved from the count.
            for (int i = 0; i < static_cast<uint16_t>(r.sheetCount); ++i)
            {
                if (limit - here(s) > 3)
                {
                    std::unique_ptr<XlString> name(counted16(s, m_strings, limit));
                    if (m_strings.getRecordEnd() > limit)
                        limit = m_strings.getRecordEnd();
                    r.appendTabName(name.get());
                    name.release();
                }
                else
                {
                    r.appendTabName(nullptr);
                }
            }
        }
    }
    coverContinuations(r, getBodyStart(), end, s);
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlExternSheet& r)
{
    beginRead();
    if (r.getHeader()->version <= 8)
        throw CsException(8003);
    SsrwOOStream& s = *m_stream;
    const long end = recordEnd(r);
    need(s, end, 2);
    const unsigned count = s.readLEword();
    unsigned long n = r.getHeader()->length - 2;
    std::unique_ptr<unsigned char[]> body;
    if (6ul * count > n)
    {
        // A long table continues in CONTINUE records: its entries are read
        // from the joined body.
        const long next = getDataAndContinues(n, body);
        if (6ul * count > n)
            throw CsException(3002);
        r.getHeader()->length = static_cast<uint32_t>(next - getBodyStart());
    }
    else
    {
        body.reset(new unsigned char[6ul * count + 1]);
        uint32_t got = 6u * count;
        if (got)
            s.read(body.get(), &got);
        if (got != 6u * count)
            throw CsException(3002);
    }
    r.clearExternRefTable();
    r.entries.reserve(count);
    for (unsigned i = 0; i < count; ++i)
    {
        const unsigned char* p = body.get() + 6 * i;
        auto word = [p](int k) { return static_cast<int16_t>(p[2 * k] | (p[2 * k + 1] << 8)); };
        r.appendExternRef(new XlXti(word(0), word(1), word(2)));
    }
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlExternName& r)
{
    beginRead();
    SsrwOOStream& s = *m_stream;
    const long end = recordEnd(r);
    need(s, end, 7);
    const uint16_t flags = s.readLEword();
    r.builtIn = flags & 1;
    r.wantAdvise = (flags >> 1) & 1;
    r.wantPicture = (flags >> 2) & 1;
    r.ole = (flags >> 3) & 1;
    r.oleLink = (flags >> 4) & 1;
    r.clipboardFormat = static_cast<int16_t>((flags >> 5) & 0x3FF);
    r.reserved = s.readLEdword();
    r.nameLength = s.readByte();
    long limit = end;
    if (r.nameLength)
    {
        r.setName(counted(s, m_strings, end, r.nameLength));
        if (m_strings.getRecordEnd() > limit)
            limit = m_strings.getRecordEnd();
    }
    const int kind = r.getContentType();
    if (kind == XlExternName::kDefinedName)
    {
        if (limit - here(s) >= 2)
        {
            const int16_t length = s.readLEshort();
            if (length < 0 || length > limit - here(s))
                throw CsException(3002);
            std::unique_ptr<unsigned char[]> bytes(length ? new unsigned char[length] : nullptr);
            uint32_t got = static_cast<uint32_t>(length);
            if (length)
                s.read(bytes.get(), &got);
            if (got != static_cast<uint32_t>(length))
                throw CsException(3002);
            r.setNameDefinition(bytes.release(), static_cast<unsigned short>(length));
        }
    }
    else if (kind == XlExternName::kDdeLink && !r.ole && limit - here(s) > 2)
    {
        r.columns = static_cast<uint16_t>(s.readByte() + 1);
        r.rows = static_cast<uint16_t>(s.readLEword() + 1);
        // Values are read while they fit; nothing is reserved from the
        // counts, so a short body ends at its first missing value.
        const unsigned long total = static_cast<unsigned long>(r.columns) * r.rows;
        for (unsigned long i = 0; i < total; ++i)
        {
            std::unique_ptr<XlOper> value(new XlOper());
            readOper(s, m_strings, limit, *value);
            r.appendOperand(value.get());
            value.release();
        }
    }
    coverContinuations(r, getBodyStart(), end, s);
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlXct& r)
{
    beginRead();
    need(*m_stream, recordEnd(r), 4);
    r.crnCount = m_stream->readLEshort();
    r.sheetIndex = m_stream->readLEshort();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlCrn& r)
{
    beginRead();
    SsrwOOStream& s = *m_stream;
    const long end = recordEnd(r);
    need(s, end, 4);
    r.lastColumn = s.readByte();
    r.firstColumn = s.readByte();
    r.row = s.readLEword();
    while (here(s) < end)
    {
        std::unique_ptr<XlOper> value(new XlOper());
        readOper(s, m_strings, end, *value);
        r.appendOperand(value.get());
        value.release();
    }
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlExternCount& r)
{
    beginRead();
    need(*m_stream, recordEnd(r), 2);
    r.count = m_stream->readLEword();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlCodePage& r)
{
    beginRead();
    need(*m_stream, recordEnd(r), 2);
    r.codePage = m_stream->readLEshort();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(Xl1904& r)
{
    beginRead();
    need(*m_stream, recordEnd(r), 1);
    r.flag = m_stream->readByte() == 1;
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlCountry& r)
{
    beginRead();
    need(*m_stream, recordEnd(r), 4);
    r.userCountry = m_stream->readLEshort();
    r.systemCountry = m_stream->readLEshort();
    endRead(r);
    return true;
}

// The records whose body is one 16-bit word of which bit 0 is kept.
#define XL_READ_FLAG(Class)                                                                                          \
    bool XlParserVisitor::visit(Class& r)                                                                            \
    {                                                                                                                \
        beginRead();                                                                                                 \
        need(*m_stream, recordEnd(r), 2);                                                                            \
        r.flag = m_stream->readLEword() & 1;                                                                         \
        endRead(r);                                                                                                  \
        return true;                                                                                                 \
    }
XL_READ_FLAG(XlDsf)
XL_READ_FLAG(XlUsesElfs)
XL_READ_FLAG(XlBackup)
XL_READ_FLAG(XlRefreshAll)
#undef XL_READ_FLAG

bool XlParserVisitor::visit(XlTabId& r)
{
    beginRead();
    const uint32_t count = r.getHeader()->length / 2;
    if (count > 0x7FFF)
        throw CsException(3002);
    std::unique_ptr<short[]> table(count ? new short[count] : nullptr);
    for (uint32_t i = 0; i < count; ++i)
        table[i] = m_stream->readLEshort();
    r.setTabIdTable(table.release(), static_cast<short>(count));
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlTabIdConf& r)
{
    beginRead();
    need(*m_stream, recordEnd(r), 2);
    r.value = m_stream->readLEshort();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlWriteAccess& r)
{
    beginRead();
    SsrwOOStream& s = *m_stream;
    const long end = recordEnd(r);
    if (end - here(s) >= 3)
    {
        const uint16_t count = s.readLEword();
        if (count <= 112)
        {
            const unsigned char flags = s.readByte();
            std::unique_ptr<XlString> name(new XlString());
            m_strings.parse(s, count, flags, end, *name);
            r.setUserName(name.release());
        }
        else
        {
            // Not a counted string: the whole body as 8-bit text less its
            // trailing spaces.
            s.seek(static_cast<int32_t>(getBodyStart()), STG_START);
            long n = end - here(s);
            std::vector<unsigned char> body(static_cast<size_t>(n));
            uint32_t got = static_cast<uint32_t>(n);
            if (n)
                s.read(body.data(), &got);
            if (got != static_cast<uint32_t>(n))
                throw CsException(3002);
            while (n > 0 && body[n - 1] == 0x20)
                --n;
            std::unique_ptr<unsigned char[]> text(new unsigned char[n + 1]);
            std::copy(body.begin(), body.begin() + n, text.get());
            text[n] = 0;
            std::unique_ptr<XlString> name(new XlString());
            name->takeString(text.release(), static_cast<unsigned long>(n + 1), static_cast<unsigned long>(n),
                             static_cast<CharacterEncodingEnums>(2));
            r.setUserName(name.release());
        }
    }
    coverContinuations(r, getBodyStart(), end, s);
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlFileSharing& r)
{
    beginRead();
    SsrwOOStream& s = *m_stream;
    const long end = recordEnd(r);
    need(s, end, 6);
    r.readOnly = s.readLEword() & 1;
    r.passwordHash = s.readLEword();
    const uint16_t count = s.readLEword();
    if (count > 0)
        r.setUserName(counted(s, m_strings, end, count));
    coverContinuations(r, getBodyStart(), end, s);
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlFileSharing2& r)
{
    return visit(static_cast<XlFileSharing&>(r));
}

bool XlParserVisitor::visit(XlInterfaceHdr& r)
{
    beginRead();
    // Older files write the record without a body.
    if (r.getHeader()->length >= 2)
        r.codePage = m_stream->readLEword();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlMms& r)
{
    beginRead();
    need(*m_stream, recordEnd(r), 2);
    r.addedMenus = m_stream->readByte();
    r.deletedMenus = m_stream->readByte();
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
    need(*m_stream, recordEnd(r), 2);
    const uint16_t w = m_stream->readLEword();
    r.noExternalSave = w & 1;
    r.hasEnvelope = (w >> 2) & 1;
    r.envelopeVisible = (w >> 3) & 1;
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlHideObj& r)
{
    beginRead();
    need(*m_stream, recordEnd(r), 2);
    r.hideObjects = m_stream->readLEword();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlFnGroupCount& r)
{
    beginRead();
    need(*m_stream, recordEnd(r), 2);
    r.count = m_stream->readLEshort();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlCodeName& r)
{
    beginRead();
    SsrwOOStream& s = *m_stream;
    const long end = recordEnd(r);
    if (end - here(s) >= 2)
    {
        const int16_t count = s.readLEshort();
        if (count > 0)
            r.setName(counted(s, m_strings, end, count));
    }
    coverContinuations(r, getBodyStart(), end, s);
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlWindow1& r)
{
    beginRead();
    SsrwOOStream& s = *m_stream;
    need(s, recordEnd(r), 18);
    r.x = s.readLEshort();
    r.y = s.readLEshort();
    r.width = s.readLEshort();
    r.height = s.readLEshort();
    r.setOptionWord(s.readLEword());
    r.selectedTab = s.readLEshort();
    r.firstVisibleTab = s.readLEshort();
    r.selectedTabCount = s.readLEshort();
    r.tabRatio = s.readLEshort();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlRubi& r)
{
    beginRead();
    SsrwOOStream& s = *m_stream;
    const long end = recordEnd(r);
    need(s, end, 6);
    r.fontIndex = s.readLEword();
    r.setSettingsWord(s.readLEword());
    const int16_t count = s.readLEshort();
    if (count < 0)
        throw CsException(3002);
    need(s, end, 8l * count);
    r.clearAreas();
    r.areas.reserve(static_cast<uint32_t>(count));
    for (int16_t i = 0; i < count; ++i)
    {
        std::unique_ptr<XlRef> area(new XlRef(false));
        visit(*area);
        r.appendArea(area.get());
        area.release();
    }
    endRead(r);
    return true;
}
