// Writing names, external references, workbook settings, windows and
// phonetic settings.
#include "formats/excel/XlDocumentProperties.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlRubi.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlSupBook.h"
#include "formats/excel/XlWindow1.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/storage/SsrwOOStream.h"

#include <memory>

// Writes one cell value inside a larger record, so it has no header and calls neither beginWrite
// nor endWrite. The methods that follow write defined names, external references, workbook
// settings, windows and phonetic settings as whole records, and those for external names and
// cached cells call back here for each value. A limit is an absolute stream position, passed by
// address so that one limit serves several texts in a record. Record bodies are measured first,
// then written between beginWrite and endWrite.
bool XlWriterVisitor::visit(XlOper& v, unsigned long* limit)
{
    SsrwOOStream& s = *m_stream;
    s.writeByte(static_cast<unsigned char>(v.type));
    switch (v.type)
    {
    // Number, boolean, error, filler and nil all put exactly 8 bytes after the type byte, 9 in
    // total. Only a string varies in size, so a new fixed kind should be padded to the same width.
    case XlOper::kNumber:
        s.writeLEdouble(v.number);
        break;
    case XlOper::kString:
        if (v.string)
            writeBiffString(v.string, limit);
        else
        {
            s.writeLEword(0);
            s.writeByte(0);
        }
        break;
    case XlOper::kBoolean:
        s.writeLEword(v.boolean ? 1 : 0);
        s.writeLEdword(0);
        s.writeLEword(0);
        break;
    case XlOper::kError:
        s.writeLEshort(v.error);
        s.writeLEdword(0);
        s.writeLEword(0);
        break;
    case XlOper::kFiller:
        s.writeLEword(0x00FF);
        s.writeLEdword(0xFFFFFFFF);
        s.writeLEword(0xFFFF);
        break;
    case XlOper::kNil:
        s.writeLEdword(0);
        s.writeLEdword(0);
        break;
    // An unknown type leaves just its type byte in the stream.
    default:
        break;
    }
    return true;
}

bool XlWriterVisitor::visit(XlOper& v)
{
    // With no enclosing record to ask, the limit is set 256 bytes past the current position.
    unsigned long limit = static_cast<unsigned long>(m_stream->getPos()) + 256;
    return visit(v, &limit);
}

bool XlWriterVisitor::visit(XlName& r)
{
    r.getHeader()->length = r.getPersistLength();
    beginWrite(r);
    SsrwOOStream& s = *m_stream;
    // Six single flags fill bits 0 to 5, functionGroup takes bits 6 to 11 and binaryData bit 12.
    // Hidden and built-in together give 0x21.
    s.writeLEword(static_cast<uint16_t>((r.hidden & 1) | (r.function & 1) << 1 | (r.macro & 1) << 2 |
                                        (r.procedure & 1) << 3 | (r.calcOnLoad & 1) << 4 | (r.builtIn & 1) << 5 |
                                        (r.functionGroup & 0x3F) << 6 | (r.binaryData & 1) << 12));
    s.writeByte(r.shortcut);
    // One array drives both the four count bytes and the texts at the end, which keeps the two in
    // the same order. The texts carry no count of their own, so a different order would split them
    // wrongly.
    const XlString* texts[4] = {r.customMenu, r.description, r.helpTopic, r.statusText};
    // A built-in name counts as one character, namely the index byte written after the zero option
    // byte further down.
    s.writeByte(static_cast<unsigned char>(r.builtIn ? 1 : r.name ? r.name->getCharCount() : 0));
    s.writeLEshort(r.cce);
    s.writeLEshort(r.reserved);
    s.writeLEshort(r.sheet);
    for (const XlString* t : texts)
        s.writeByte(static_cast<unsigned char>(t ? t->getCharCount() : 0));
    // The name and the four texts share this limit, so a move made while writing one text carries
    // over to the next.
    unsigned long limit = getRecordLimit();
    if (r.builtIn)
    {
        s.writeByte(0);
        s.writeByte(static_cast<unsigned char>(r.builtInIndex));
    }
    else if (r.name)
    {
        writeBiffString(r.name, &limit, kNoCount);
    }
    // The number of bytes comes from formulaLength, not from cce, but a zero cce suppresses the
    // formula altogether.
    if (r.cce != 0 && r.formula && r.formulaLength > 0)
        writeBytes(r.formula, static_cast<unsigned long>(r.formulaLength));
    for (const XlString* t : texts)
        if (t)
            writeBiffString(t, &limit, kNoCount);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSupBook& r)
{
    // Leaving before beginWrite keeps begin and end calls paired.
    if (r.kind == XlSupBook::kNone)
        return true; // no record at all
    r.getHeader()->length = r.getPersistLength();
    beginWrite(r);
    SsrwOOStream& s = *m_stream;
    unsigned long limit = getRecordLimit();
    switch (r.kind)
    {
    // Two fixed bytes stand where the other kinds put an encoded name. Only this kind and the
    // default one write r.sheetCount; the add-in kind writes 1 and the DDE or OLE kind 0.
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
    case XlSupBook::kDdeOrOle:
        s.writeLEword(0);
        if (r.encodedName)
            writeBiffString(r.encodedName, &limit);
        break;
    default:
        s.writeLEshort(r.sheetCount);
        if (r.encodedName)
            writeBiffString(r.encodedName, &limit);
        // The loop ends at the smaller of the two counts: with three tab names and a sheetCount of
        // 2, only the first two are considered. The signed comparison also makes a negative
        // sheetCount write none.
        for (uint32_t i = 0; i < r.tabNames.m_count && static_cast<int32_t>(i) < r.sheetCount; ++i)
            if (r.tabNames[i])
                writeBiffString(r.tabNames[i], &limit);
        break;
    }
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlExternSheet& r)
{
    r.getHeader()->length = 2u + 6u * r.entries.m_count;
    beginWrite(r);
    // The number of entries precedes them in the body, so the non-null ones have to be counted in
    // a pass of their own. Both passes must apply the same null test.
    uint16_t present = 0;
    for (uint32_t i = 0; i < r.entries.m_count; ++i)
        if (r.entries[i])
            ++present;
    m_stream->writeLEword(present);
    for (uint32_t i = 0; i < r.entries.m_count; ++i)
    {
        const XlXti* x = r.entries[i];
        if (!x)
            continue;
        m_stream->writeLEshort(x->book);
        m_stream->writeLEshort(x->firstSheet);
        m_stream->writeLEshort(x->lastSheet);
    }
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlExternName& r)
{
    r.getHeader()->length = r.getPersistLength();
    beginWrite(r);
    SsrwOOStream& s = *m_stream;
    // The clipboard format takes ten bits, 5 to 14, above five single flags.
    s.writeLEword(static_cast<uint16_t>((r.builtIn & 1) | (r.wantAdvise & 1) << 1 | (r.wantPicture & 1) << 2 |
                                        (r.ole & 1) << 3 | (r.oleLink & 1) << 4 | (r.clipboardFormat & 0x3FF) << 5));
    s.writeLEdword(r.reserved);
    unsigned long limit = getRecordLimit();
    if (r.nameLength && r.name)
        writeBiffString(r.name, &limit, kCount8);
    else
        s.writeByte(0);
    // The content type decides what follows the name. Kinds matched by neither branch end right
    // after it.
    const int32_t kind = r.getContentType();
    if (kind == XlExternName::kDefinedName)
    {
        s.writeLEword(r.definitionLength);
        writeBytes(r.definition, r.definition ? r.definitionLength : 0);
    }
    else if (kind == XlExternName::kDde && !r.ole && r.hasValueArray())
    {
        // Dimensions are stored less one: three columns and two rows are written as 2 and 1. Zero
        // stays zero instead of wrapping round to the largest value.
        s.writeByte(static_cast<unsigned char>(r.columns ? r.columns - 1 : 0));
        s.writeLEword(static_cast<uint16_t>(r.rows ? r.rows - 1 : 0));
        for (uint32_t i = 0; i < r.values.m_count; ++i)
            visit(*r.values[i], &limit);
    }
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlXct& r)
{
    r.getHeader()->length = 4;
    beginWrite(r);
    m_stream->writeLEshort(r.crnCount);
    m_stream->writeLEshort(r.sheet);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlCrn& r)
{
    // The 4 covers two column bytes and the 16-bit row. Two numbers write 9 bytes each, for a body
    // of 4 + 18 = 22. Entries are dereferenced untested here and below, so r.values must hold no
    // nulls.
    unsigned long n = 4;
    for (uint32_t i = 0; i < r.values.m_count; ++i)
        n += r.values[i]->getDataSize();
    r.getHeader()->length = static_cast<uint32_t>(n);
    beginWrite(r);
    // The last column goes out before the first one.
    m_stream->writeByte(r.lastColumn);
    m_stream->writeByte(r.firstColumn);
    m_stream->writeLEword(r.row);
    unsigned long limit = getRecordLimit();
    for (uint32_t i = 0; i < r.values.m_count; ++i)
        visit(*r.values[i], &limit);
    endWrite();
    return true;
}

// Records of one 16-bit value.
#define ZV_XL_WRITE_WORD(Name, expr)                                                                                  \
    bool XlWriterVisitor::visit(Name& r)                                                                              \
    {                                                                                                                 \
        r.getHeader()->length = 2;                                                                                    \
        beginWrite(r);                                                                                                \
        m_stream->writeLEword(static_cast<uint16_t>(expr));                                                           \
        endWrite();                                                                                                   \
        return true;                                                                                                  \
    }

// Each line expands to a complete visit method, and its expression can use r because that is the
// parameter's name in the macro. Xl1904 turns any nonzero flag into 1, while the forms with & 1
// keep just the lowest bit. XlBookBool leaves bit 1 clear between its first two flags.
ZV_XL_WRITE_WORD(XlExternCount, r.count)
ZV_XL_WRITE_WORD(XlCodePage, r.codePage)
ZV_XL_WRITE_WORD(Xl1904, r.flag ? 1 : 0)
ZV_XL_WRITE_WORD(XlDsf, r.flag & 1)
ZV_XL_WRITE_WORD(XlTabIdConf, r.value)
ZV_XL_WRITE_WORD(XlInterfaceHdr, r.codePage)
ZV_XL_WRITE_WORD(XlUsesElfs, r.flag & 1)
ZV_XL_WRITE_WORD(XlBookBool, (r.noExternalSave & 1) | (r.hasEnvelope & 1) << 2 | (r.envelopeVisible & 1) << 3)
ZV_XL_WRITE_WORD(XlHideObj, r.hide)
ZV_XL_WRITE_WORD(XlBackup, r.flag & 1)
ZV_XL_WRITE_WORD(XlRefreshAll, r.flag & 1)
ZV_XL_WRITE_WORD(XlFnGroupCount, r.count)

#undef ZV_XL_WRITE_WORD

bool XlWriterVisitor::visit(XlCountry& r)
{
    r.getHeader()->length = 4;
    beginWrite(r);
    m_stream->writeLEshort(static_cast<int16_t>(r.defaultCountry));
    m_stream->writeLEshort(static_cast<int16_t>(r.systemCountry));
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlTabId& r)
{
    // The count itself is not stored; the body length alone tells how many ids there are. Five ids
    // give 10 bytes, and a missing table gives an empty body.
    const int16_t count = r.table && r.count > 0 ? r.count : 0;
    r.getHeader()->length = 2u * static_cast<uint32_t>(count);
    beginWrite(r);
    for (int16_t i = 0; i < count; ++i)
        m_stream->writeLEshort(r.table[i]);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlWriteAccess& r)
{
    XlHeader& h = *r.getHeader();
    // This body has a fixed width instead of following the text. A length already in the header is
    // kept if it is within range; otherwise 112 is used.
    if (h.length == 0 || h.length > kMaxBody)
        h.length = 112;
    beginWrite(r);
    const unsigned long end = getRecordLimit();
    if (r.userName)
    {
        // A name longer than the body allows is cut to fit.
        std::unique_ptr<XlString> cut;
        const XlString* name = r.userName;
        const unsigned long width = OcText::isSingleByteEncoding(name->text.m_encoding) ? 1 : 2;
        // Three bytes go to the 16-bit count and the option byte. A 112-byte body therefore has
        // room for 109 single-byte characters, or 109 / 2 = 54 double-byte ones.
        const unsigned long room = h.length > 3 ? (h.length - 3) / width : 0;
        if (name->getCharCount() > room)
        {
            cut.reset(new XlString(name->text));
            cut->text.m_length = static_cast<uint32_t>(room);
            name = cut.get();
        }
        // The writer gets a copy of the limit, so end still marks where the padding must stop.
        unsigned long limit = end;
        writeBiffString(name, &limit);
    }
    // Spaces fill whatever the name left over. 54 double-byte characters use 3 + 108 = 111 bytes,
    // which leaves one space; without a name the whole body is spaces.
    for (unsigned long pos = static_cast<unsigned long>(m_stream->getPos()); pos < end; ++pos)
        m_stream->writeByte(0x20);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlFileSharing& r)
{
    // A zero hash means no user name is stored, and the body is three words: the flag, the hash
    // and a zero.
    r.getHeader()->length = r.hash ? r.getPersistLength() : 6;
    beginWrite(r);
    m_stream->writeLEword(r.readOnly & 1);
    m_stream->writeLEword(r.hash);
    if (r.hash && r.userName)
    {
        unsigned long limit = getRecordLimit();
        writeBiffString(r.userName, &limit);
    }
    else
    {
        m_stream->writeLEword(0);
    }
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlFileSharing2& r)
{
    // The cast selects the overload for the base type. Without it the call would resolve to this
    // same method and recurse without end.
    return visit(static_cast<XlFileSharing&>(r));
}

bool XlWriterVisitor::visit(XlMms& r)
{
    r.getHeader()->length = 2;
    beginWrite(r);
    m_stream->writeByte(r.added);
    m_stream->writeByte(r.deleted);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlInterfaceEnd& r)
{
    // The record has no body, so its presence carries the whole meaning; the begin and end calls
    // are still needed.
    r.getHeader()->length = 0;
    beginWrite(r);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlExcel9& r)
{
    r.getHeader()->length = 0;
    beginWrite(r);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlCodeName& r)
{
    r.getHeader()->length = r.getPersistLength();
    beginWrite(r);
    if (r.userName)
    {
        unsigned long limit = getRecordLimit();
        writeBiffString(r.userName, &limit);
    }
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlWindow1& r)
{
    // Nine 16-bit fields make 18 bytes. Bit 2 of the flag word stays clear.
    r.getHeader()->length = 18;
    beginWrite(r);
    SsrwOOStream& s = *m_stream;
    s.writeLEshort(r.x);
    s.writeLEshort(r.y);
    s.writeLEshort(r.width);
    s.writeLEshort(r.height);
    s.writeLEword(static_cast<uint16_t>((r.hidden & 1) | (r.minimised & 1) << 1 | (r.horizontalScroll & 1) << 3 |
                                        (r.verticalScroll & 1) << 4 | (r.sheetTabs & 1) << 5));
    s.writeLEshort(r.selectedTab);
    s.writeLEshort(r.firstTab);
    s.writeLEshort(r.selectedCount);
    s.writeLEshort(r.tabRatio);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlRubi& r)
{
    uint16_t present = 0;
    for (uint32_t i = 0; i < r.areas.m_count; ++i)
        if (r.areas[i])
            ++present;
    // Only non-null areas count towards the length and the stored number. Three slots with one
    // null give 6 + 8 * 2 = 22 bytes.
    r.getHeader()->length = 6u + 8u * present;
    beginWrite(r);
    m_stream->writeLEword(r.font);
    m_stream->writeLEword(r.settingsWord());
    m_stream->writeLEword(present);
    for (uint32_t i = 0; i < r.areas.m_count; ++i)
    {
        if (!r.areas[i])
            continue;
        // Eight bytes are reserved per area, which is room for four 16-bit values, so byteColumns
        // is cleared. That is done on a local copy to leave the record's own area unchanged.
        XlRef area = *r.areas[i];
        area.byteColumns = false;
        visit(area);
    }
    endWrite();
    return true;
}
