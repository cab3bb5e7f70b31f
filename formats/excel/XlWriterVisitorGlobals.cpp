// Writing the workbook-globals records: names, external references and their
// cached values, workbook settings, the window and the phonetic settings.
#include "formats/excel/XlDocumentPresentation.h"
#include "formats/excel/XlDocumentProperties.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlRubi.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlSupBook.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/storage/OcText.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

#include <cstring>
#include <initializer_list>
#include <memory>

namespace {

unsigned long here(SsrwOOStream& s)
{
    return static_cast<unsigned long>(s.getPos());
}

uint8_t textLength(const XlString* s)
{
    return s ? static_cast<uint8_t>(s->getCharCount()) : 0;
}

// A copy of s cut to the characters that fit in room bytes (written 8-bit
// for encoding 2, as UTF-16 otherwise), or null when all of it fits.
std::unique_ptr<XlString> fitted(const XlString& s, long room)
{
    const OcText& t = s.text;
    const int32_t encoding = static_cast<int32_t>(t.m_encoding);
    const unsigned long fits = room <= 0 ? 0 : encoding == 2 ? room : room / 2;
    if (t.m_length <= fits || !t.m_pBuffer)
        return nullptr;
    const unsigned width = OcText::isSingleByteEncoding(t.m_encoding) ? 1 : 2;
    const unsigned long bytes = fits * width;
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[bytes + 2]);
    if (bytes)
        std::memcpy(buffer.get(), t.m_pBuffer, bytes);
    buffer[bytes] = buffer[bytes + 1] = 0;
    std::unique_ptr<XlString> cut(new XlString());
    cut->takeString(buffer.release(), bytes + 2, fits, t.m_encoding);
    return cut;
}

} // namespace

bool XlWriterVisitor::visit(XlOper& value)
{
    unsigned long limit = here(*m_stream) + 256;
    return visit(value, &limit);
}

bool XlWriterVisitor::visit(XlOper& value, unsigned long* limit)
{
    SsrwOOStream& s = *m_stream;
    s.writeByte(static_cast<unsigned char>(value.type));
    switch (value.type)
    {
    case XlOper::kNumber:
        s.writeLEdouble(value.number);
        break;
    case XlOper::kString:
        if (value.string)
        {
            writeBiffString(value.string, limit, kCount16);
        }
        else
        {
            s.writeLEword(0);
            s.writeByte(0);
        }
        break;
    case XlOper::kBoolean:
        s.writeLEword(value.boolean ? 1 : 0);
        s.writeLEdword(0);
        s.writeLEword(0);
        break;
    case XlOper::kError:
        s.writeLEshort(value.error);
        s.writeLEdword(0);
        s.writeLEword(0);
        break;
    case XlOper::kFiller:
        s.writeLEword(0x00FF);
        s.writeLEdword(0xFFFFFFFF);
        s.writeLEword(0xFFFF);
        break;
    default:
        // Nil: eight unused bytes.
        s.writeLEdword(0);
        s.writeLEdword(0);
        break;
    }
    return true;
}

bool XlWriterVisitor::visit(XlName& r)
{
    beginWrite(r);
    SsrwOOStream& s = *m_stream;
    unsigned long limit = getRecordLimit();
    const uint16_t flags = static_cast<uint16_t>((r.hidden ? 0x0001 : 0) | (r.function ? 0x0002 : 0) |
                                                 (r.macro ? 0x0004 : 0) | (r.procedure ? 0x0008 : 0) |
                                                 (r.calculateOnLoad ? 0x0010 : 0) | (r.builtIn ? 0x0020 : 0) |
                                                 ((r.functionGroup & 0x3F) << 6) | (r.binaryData ? 0x1000 : 0));
    s.writeLEword(flags);
    s.writeByte(r.shortcutKey);
    s.writeByte(r.builtIn ? 1 : textLength(r.name));
    s.writeLEshort(r.expressionLength);
    s.writeLEshort(r.reserved);
    s.writeLEshort(r.sheetIndex);
    s.writeByte(textLength(r.customMenu));
    s.writeByte(textLength(r.description));
    s.writeByte(textLength(r.helpTopic));
    s.writeByte(textLength(r.statusText));
    if (r.builtIn)
    {
        s.writeByte(0);
        s.writeByte(static_cast<unsigned char>(r.builtInIndex));
    }
    else if (r.name)
    {
        writeBiffString(r.name, &limit, kNoCount);
    }
    if (r.expressionLength != 0 && r.formula && r.formulaLength > 0)
    {
        uint32_t n = static_cast<uint32_t>(r.formulaLength);
        s.write(r.formula, &n);
        if (n != static_cast<uint32_t>(r.formulaLength))
            throw CsException(4);
    }
    for (const XlString* t : {r.customMenu, r.description, r.helpTopic, r.statusText})
        if (t)
            writeBiffString(t, &limit, kNoCount);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSupBook& r)
{
    // A link of kind 0 has no record.
    if (r.kind == XlSupBook::kNone)
        return true;
    beginWrite(r);
    SsrwOOStream& s = *m_stream;
    unsigned long limit = getRecordLimit();
    switch (r.kind)
    {
    case XlSupBook::kSelf:
        s.writeLEshort(r.sheetCount);
        s.writeByte(0x01);
        s.writeByte(0x04);
        break;
    case XlSupBook::kAddIn:
        s.writeLEword(1);
        s.writeByte(0x01);
        s.writeByte(0x3A);
        break;
    case XlSupBook::kDdeOle:
        s.writeLEword(0);
        if (r.encodedName)
            writeBiffString(r.encodedName, &limit, kCount16);
        break;
    default:
        s.writeLEshort(r.sheetCount);
        writeBiffString(r.encodedName, &limit, kCount16);
        for (uint32_t i = 0; i < r.sheetNames.m_count && i < static_cast<uint16_t>(r.sheetCount); ++i)
            if (r.sheetNames[i])
                writeBiffString(r.sheetNames[i], &limit, kCount16);
        break;
    }
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlExternSheet& r)
{
    beginWrite(r);
    SsrwOOStream& s = *m_stream;
    unsigned long limit = getRecordLimit();
    s.writeLEword(static_cast<uint16_t>(r.entries.m_count));
    for (uint32_t i = 0; i < r.entries.m_count; ++i)
    {
        const XlXti* e = r.entries[i];
        checkContinue(6, &limit);
        s.writeLEshort(e->supBook);
        s.writeLEshort(e->firstSheet);
        s.writeLEshort(e->lastSheet);
    }
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlExternName& r)
{
    beginWrite(r);
    SsrwOOStream& s = *m_stream;
    unsigned long limit = getRecordLimit();
    const uint16_t flags =
        static_cast<uint16_t>((r.builtIn ? 0x01 : 0) | (r.wantAdvise ? 0x02 : 0) | (r.wantPicture ? 0x04 : 0) |
                              (r.ole ? 0x08 : 0) | (r.oleLink ? 0x10 : 0) | ((r.clipboardFormat & 0x3FF) << 5));
    s.writeLEword(flags);
    s.writeLEdword(r.reserved);
    if (r.name && r.nameLength != 0)
        writeBiffString(r.name, &limit, kCount8);
    const int kind = r.getContentType();
    if (kind == XlExternName::kDefinedName)
    {
        s.writeLEword(r.definitionLength);
        uint32_t n = r.definitionLength;
        if (n && r.definition)
            s.write(r.definition, &n);
        if (n != r.definitionLength)
            throw CsException(4);
    }
    else if (kind == XlExternName::kDdeLink && !r.ole && r.columns && r.rows)
    {
        // A link read without a value array is written without one.
        s.writeByte(static_cast<unsigned char>(r.columns - 1));
        s.writeLEword(static_cast<uint16_t>(r.rows - 1));
        for (uint32_t i = 0; i < r.values.m_count; ++i)
            visit(*r.values[i], &limit);
    }
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlXct& r)
{
    beginWrite(r);
    m_stream->writeLEshort(r.crnCount);
    m_stream->writeLEshort(r.sheetIndex);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlCrn& r)
{
    beginWrite(r);
    unsigned long limit = getRecordLimit();
    m_stream->writeByte(r.lastColumn);
    m_stream->writeByte(r.firstColumn);
    m_stream->writeLEword(r.row);
    for (uint32_t i = 0; i < r.values.m_count; ++i)
        visit(*r.values[i], &limit);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlExternCount& r)
{
    beginWrite(r);
    m_stream->writeLEword(r.count);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlCodePage& r)
{
    beginWrite(r);
    m_stream->writeLEshort(r.codePage);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(Xl1904& r)
{
    beginWrite(r);
    m_stream->writeLEword(r.flag ? 1 : 0);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlCountry& r)
{
    beginWrite(r);
    m_stream->writeLEshort(static_cast<int16_t>(r.userCountry));
    m_stream->writeLEshort(static_cast<int16_t>(r.systemCountry));
    endWrite();
    return true;
}

// The records whose body is one 16-bit word holding a flag in bit 0.
#define XL_WRITE_FLAG(Class)                                                                                         \
    bool XlWriterVisitor::visit(Class& r)                                                                            \
    {                                                                                                                \
        beginWrite(r);                                                                                               \
        m_stream->writeLEword(r.flag & 1);                                                                           \
        endWrite();                                                                                                  \
        return true;                                                                                                 \
    }
XL_WRITE_FLAG(XlDsf)
XL_WRITE_FLAG(XlUsesElfs)
XL_WRITE_FLAG(XlBackup)
XL_WRITE_FLAG(XlRefreshAll)
#undef XL_WRITE_FLAG

bool XlWriterVisitor::visit(XlTabId& r)
{
    beginWrite(r);
    for (int16_t i = 0; i < r.count && r.table; ++i)
        m_stream->writeLEshort(r.table[i]);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlTabIdConf& r)
{
    beginWrite(r);
    m_stream->writeLEshort(r.value);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlWriteAccess& r)
{
    beginWrite(r);
    SsrwOOStream& s = *m_stream;
    unsigned long limit = getRecordLimit();
    const long room = static_cast<long>(limit) - static_cast<long>(here(s)) - 3;
    if (r.userName && room >= 0)
    {
        // A name longer than the body is cut to fit.
        std::unique_ptr<XlString> cut = fitted(*r.userName, room);
        writeBiffString(cut ? cut.get() : r.userName, &limit, kCount16);
    }
    while (here(s) < limit)
        s.writeByte(0x20);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlFileSharing& r)
{
    beginWrite(r);
    SsrwOOStream& s = *m_stream;
    unsigned long limit = getRecordLimit();
    s.writeLEword(r.readOnly & 1);
    s.writeLEword(r.passwordHash);
    if (r.passwordHash != 0 && r.userName)
        writeBiffString(r.userName, &limit, kCount16);
    else
        s.writeLEword(0);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlFileSharing2& r)
{
    return visit(static_cast<XlFileSharing&>(r));
}

bool XlWriterVisitor::visit(XlInterfaceHdr& r)
{
    beginWrite(r);
    // A record read without a body is written without one.
    if (r.getHeader()->length != 0)
        m_stream->writeLEword(r.codePage);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlMms& r)
{
    beginWrite(r);
    m_stream->writeByte(r.addedMenus);
    m_stream->writeByte(r.deletedMenus);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlInterfaceEnd& r)
{
    beginWrite(r);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlExcel9& r)
{
    beginWrite(r);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlBookBool& r)
{
    beginWrite(r);
    m_stream->writeLEword(static_cast<uint16_t>((r.noExternalSave ? 1 : 0) | (r.hasEnvelope ? 4 : 0) |
                                                (r.envelopeVisible ? 8 : 0)));
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlHideObj& r)
{
    beginWrite(r);
    m_stream->writeLEword(static_cast<uint16_t>(r.hideObjects));
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlFnGroupCount& r)
{
    beginWrite(r);
    m_stream->writeLEshort(r.count);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlCodeName& r)
{
    beginWrite(r);
    unsigned long limit = getRecordLimit();
    if (r.name)
        writeBiffString(r.name, &limit, kCount16);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlWindow1& r)
{
    beginWrite(r);
    SsrwOOStream& s = *m_stream;
    s.writeLEshort(r.x);
    s.writeLEshort(r.y);
    s.writeLEshort(r.width);
    s.writeLEshort(r.height);
    s.writeLEword(r.getOptionWord());
    s.writeLEshort(r.selectedTab);
    s.writeLEshort(r.firstVisibleTab);
    s.writeLEshort(r.selectedTabCount);
    s.writeLEshort(r.tabRatio);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlRubi& r)
{
    beginWrite(r);
    SsrwOOStream& s = *m_stream;
    s.writeLEword(r.fontIndex);
    s.writeLEword(r.getSettingsWord());
    s.writeLEshort(static_cast<int16_t>(r.areas.m_count));
    for (uint32_t i = 0; i < r.areas.m_count; ++i)
        if (r.areas[i])
            visit(*r.areas[i]);
    endWrite();
    return true;
}
