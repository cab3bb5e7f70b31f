// The workbook writer's globals: settings, protection, windows, the format
// tables, the sheet list, links, names and the shared string table with its
// EXTSST buckets.
#include "formats/excel/XlBinaryWriter.h"

#include "formats/excel/XlBinaryWriterState.h"
#include "formats/excel/XlCalculationProperties.h"
#include "formats/excel/XlCustomViewTable.h"
#include "formats/excel/XlFont.h"
#include "formats/excel/XlFormat.h"
#include "formats/excel/XlLinkTable.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlPalette.h"
#include "formats/excel/XlPivotInfoTable.h"
#include "formats/excel/XlProtection.h"
#include "formats/excel/XlPublishingRecords.h"
#include "formats/excel/XlRecordWriting.h"
#include "formats/excel/XlRouting.h"
#include "formats/excel/XlSheetInfoTable.h"
#include "formats/excel/XlSst.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlStyle.h"
#include "formats/excel/XlSupBook.h"
#include "formats/excel/XlWindow1.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/excel/XlXf.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "formats/storage/SsrwOOVectorStream.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Every record of a collection as it is held.
} // namespace

// Writes a body that already begins with its own future-record header. The size goes into a 16-bit
// length, so the body must fit a single record.
void XlBinaryWriter::writeFutureRecord(uint16_t type, const std::vector<uint8_t>& body)
{
    XlGenericRecord record(static_cast<short>(type), static_cast<short>(body.size()), 8);
    unsigned char* copy = body.empty() ? nullptr : new unsigned char[body.size()];
    if (copy)
        std::copy(body.begin(), body.end(), copy);
    // The record takes over the heap copy, which is why nothing here frees it; an empty body is
    // passed as null with length 0.
    record.takeContents(copy, static_cast<unsigned long>(body.size()));
    record.accept(*m_visitor);
}

void XlBinaryWriter::write(XlInterfaceTable& table)
{
    ensureSemanticObjectOrderMaintained(kInterface);
    writeAll(table, *m_visitor);
}

// Writes WRITEACCESS in every workbook and puts WRITEPROT before it and FILESHARING after it when
// the protection is not the default.
void XlBinaryWriter::write(XlFileProtection& protection)
{
    const bool marked = !protection.isDefault();
    if (marked)
    {
        // WRITEPROT stands between the interface records and WRITEACCESS:
        // the states before this one are completed first, so that it never
        // precedes the globals' BOF.
        if (m_state >= kFileProtection)
            throw CsException(3002);
        // If the writer already stands in the state just before this one, there is nothing to fill
        // in.
        if (m_state + 1 < kFileProtection)
            generateDefaults(m_state + 1, kFileProtection);
        XlWriteProt mark;
        mark.accept(*m_visitor);
    }
    // Comes after WRITEPROT on purpose: the check above needs the writer still to be short of this
    // state.
    ensureSemanticObjectOrderMaintained(kFileProtection);

    XlWriteAccess access;
    access.setUserName(new XlString(protection.lastAuthor));
    // WRITEACCESS has a fixed body size whatever the length of the name, so the length is not
    // computed from it.
    access.getHeader()->length = 112;
    access.accept(*m_visitor);

    if (marked)
    {
        XlFileSharing sharing;
        sharing.readOnly = protection.readOnlyRecommended;
        // The record has room for 16 bits of the verifier.
        sharing.hash = static_cast<uint16_t>(protection.reservationVerifier);
        sharing.setUserName(new XlString(protection.reservationUser));
        sharing.getHeader()->length = sharing.getPersistLength();
        sharing.accept(*m_visitor);
    }
}

// Writes the workbook settings as a fixed run of small records. Most appear whatever their value;
// the Excel 9 mark, the macro project mark and the code name appear only when the properties call
// for them. The order of the statements is the order in the file.
void XlBinaryWriter::write(XlDocumentProperties& properties)
{
    ensureSemanticObjectOrderMaintained(kDocumentProperties);
    XlWriterVisitor& v = *m_visitor;

    XlCodePage codePage;
    codePage.codePage = properties.codePage;
    codePage.accept(v);
    XlDsf dsf;
    dsf.accept(v);
    if (properties.excel9)
    {
        XlExcel9 excel9;
        excel9.accept(v);
    }
    XlTabId tabIds;
    tabIds.table = properties.tabIds;
    tabIds.count = properties.tabIds ? properties.tabIdCount : 0;
    // The ids are borrowed from the properties, so the record must not free them.
    tabIds.ownsTable = 0;
    tabIds.accept(v);
    if (properties.hasMacroProject)
    {
        // A bare mark that the workbook has a macro project; it carries none of the project's
        // data.
        XlObjProj project;
        project.accept(v);
    }
    // An empty code name gets no record at all rather than one with an empty string.
    if (properties.codeName.m_length > 0)
    {
        XlCodeName codeName;
        codeName.setUserName(new XlString(properties.codeName));
        codeName.getHeader()->length = codeName.getPersistLength();
        codeName.accept(v);
    }
    XlFnGroupCount groups;
    groups.accept(v);
    XlBackup backup;
    backup.accept(v);
    XlHideObj hide;
    hide.hide = properties.hideObjects;
    hide.accept(v);
    Xl1904 dates;
    // The record holds a flag, not a year: 1904 gives 1 and anything else, such as 1900, gives 0.
    dates.flag = properties.dateBase == 1904 ? 1 : 0;
    dates.accept(v);
    XlPrecision precision;
    precision.flag = properties.fullPrecision;
    precision.accept(v);
    XlRefreshAll refresh;
    refresh.flag = properties.refreshAll;
    refresh.accept(v);
    XlBookBool book;
    book.noExternalSave = properties.noExternalSave;
    book.hasEnvelope = properties.hasEnvelope;
    book.envelopeVisible = properties.envelopeVisible;
    book.accept(v);
    XlCountry country;
    // The properties hold one country, which serves for both the application's and the system's
    // setting.
    country.defaultCountry = properties.country;
    country.systemCountry = properties.country;
    country.accept(v);
    XlUsesElfs elfs;
    elfs.flag = properties.usesElfs;
    elfs.accept(v);
    XlRecalcID recalc;
    recalc.build = static_cast<uint32_t>(properties.calculationBuild);
    recalc.accept(v);
}

// All five records are written even when nothing is locked; the flags and verifiers then carry the
// values held. The verifiers are passed on as they are and not computed here.
void XlBinaryWriter::write(XlDocumentProtection& protection)
{
    ensureSemanticObjectOrderMaintained(kDocumentProtection);
    XlWriterVisitor& v = *m_visitor;
    XlWindowProtect windows;
    windows.flag = protection.windowsLocked;
    windows.accept(v);
    XlProtect structure;
    structure.flag = protection.structureLocked;
    structure.accept(v);
    XlPassword password;
    password.value = protection.passwordVerifier;
    password.accept(v);
    XlProt4Rev revisions;
    revisions.flag = protection.revisionsLocked;
    revisions.accept(v);
    XlProt4RevPass revisionPassword;
    revisionPassword.value = protection.revisionPasswordVerifier;
    revisionPassword.accept(v);
}

void XlBinaryWriter::write(XlDocumentPresentationTable& windows)
{
    ensureSemanticObjectOrderMaintained(kWindows);
    for (uint32_t i = 0; i < windows.windows.m_count; ++i)
    {
        const XlDocumentPresentation* w = windows.windows[i];
        // Empty places in the list are passed over, so the WINDOW1 records stand in list order
        // without gaps.
        if (!w)
            continue;
        XlWindow1 record;
        // The cast limits the copy to the settings, and the record keeps its own header.
        static_cast<XlWindowSettings&>(record) = *w;
        record.getHeader()->length = 18;
        record.accept(*m_visitor);
    }
}

void XlBinaryWriter::write(XlFontTable& fonts)
{
    ensureSemanticObjectOrderMaintained(kFonts);
    // The count includes the unused place at 4: a table of size 7 yields six records, for fonts 0
    // to 3, 5 and 6. Readers skip the same number, so the font indexes held by the XF records stay
    // right.
    const unsigned long n = fonts.size();
    for (unsigned long i = 0; i < n; ++i)
    {
        // Font index 4 does not exist in a workbook.
        if (i == 4)
            continue;
        XlFont* font = fonts.at(i);
        // Font names differ in length, so each length is taken anew just before writing.
        font->getHeader()->length = font->getPersistLength();
        font->accept(*m_visitor);
    }
}

void XlBinaryWriter::write(XlContentFormatTable& formats)
{
    ensureSemanticObjectOrderMaintained(kFormats);
    // One FORMAT per id: ids 0 to 49 with the table's record where it has
    // one, else the built-in text; then the table's other ids, each once.
    for (long id = 0; id < 50; ++id)
    {
        // A negative result means that the table has no record for this id.
        const long held = formats.getIndex(id);
        if (held >= 0)
        {
            // The cast is unchecked and relies on getIndex naming only XlFormat records; the
            // second pass, which walks all records, has to test the type.
            XlFormat* f = static_cast<XlFormat*>(formats.records.at(static_cast<uint32_t>(held)));
            f->accept(*m_visitor);
            continue;
        }
        // Ids without a built-in text are left out, and so are all built-in texts when the table
        // does not ask for them.
        const char* text = XlContentFormatTable::builtInText(id);
        if (!text || !formats.addBuiltIns)
            continue;
        XlFormat f;
        f.id = static_cast<int16_t>(id);
        XlString* s = new XlString();
        s->setString(text);
        f.setString(s);
        f.accept(*m_visitor);
    }
    // Of several records with one id only the one getIndex names is written: with id 164 at places
    // 3 and 7 and getIndex giving 3, the record at 7 is skipped.
    for (uint32_t i = 0; i < formats.records.count(); ++i)
    {
        XlFormat* f = dynamic_cast<XlFormat*>(formats.records.at(i));
        if (!f || (f->id >= 0 && f->id < 50) || formats.getIndex(f->id) != static_cast<long>(i))
            continue;
        f->accept(*m_visitor);
    }
}

// Writes the XF records and, if there are extensions, a checksum record over them followed by the
// XFEXT records. Changing an XF between the two loops would make the checksum disagree with what
// was written.
void XlBinaryWriter::write(XlCellFormatTable& xfs)
{
    ensureSemanticObjectOrderMaintained(kCellFormats);
    for (uint32_t i = 0; i < xfs.size(); ++i)
    {
        XlXf* xf = xfs.at(i);
        // A cell format has a fixed body size.
        xf->getHeader()->length = 20;
        xf->accept(*m_visitor);
    }
    // Without extensions there is nothing for a checksum to vouch for.
    if (xfs.exts.empty())
        return;
    // The checksum of the XF bodies as written, by which a reader takes the
    // XFEXT records as written with these XFs.
    std::vector<std::vector<uint8_t>> bodies;
    for (uint32_t i = 0; i < xfs.size(); ++i)
    {
        // The XF as written, header and body.
        SsrwOOVectorStream out;
        // A second visitor writes to memory, so the bytes come from the same code as those in the
        // file. It relies on the lengths set in the first loop.
        XlWriterVisitor writer(&out);
        xfs.at(i)->accept(writer);
        const std::vector<unsigned char> bytes = out.takeBytes();
        // Drops the 4-byte record header: a 24-byte XF leaves 20 bytes. Output of 4 bytes or fewer
        // leaves an empty body.
        bodies.emplace_back(bytes.size() > 4 ? bytes.begin() + 4 : bytes.end(), bytes.end());
    }
    writeFutureRecord(XlXfExt::kChecksumType, XlXfExt::ChecksumBody(bodies));
    // An extension whose index lies beyond the table is dropped: with 21 XFs, index 20 is written
    // and 21 is not.
    for (const XlXfExt& ext : xfs.exts)
        if (ext.xf < xfs.size())
            writeFutureRecord(XlXfExt::kRecordType, ext.Body());
}

namespace {

// A STYLEEXT for a hidden style, after its STYLE.
std::vector<uint8_t> StyleExtBody(const XlStyle& style, const XlStyleTable& styles)
{
    // The future-record header, the flags (built in, hidden), the category
    // (custom), the built-in id and level, the name as a counted 16-bit
    // string and no properties.
    std::vector<uint8_t> out = {0x92, 0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Bit 0x02 is set throughout because only hidden styles get here: a built-in one gives 0x03
    // and a custom one 0x02.
    out.push_back(static_cast<uint8_t>((style.builtIn ? 0x01 : 0) | 0x02));
    out.push_back(0);
    out.push_back(style.builtIn ? static_cast<uint8_t>(style.builtInId) : 0);
    // A custom style has no built-in id or level, which is written as 0 and 0xFF.
    out.push_back(style.builtIn ? style.level : 0xFF);
    // A BIFF8 text is 16-bit units or their low bytes alone.
    const OcText* text = !style.builtIn && style.name ? &style.name->text
                                                      : style.builtIn ? styles.getBuiltInName(style.builtInId) : nullptr;
    // Cut at 255 units because the count below fills just its low byte. A style without a name
    // leaves this empty and gets a count of 0.
    std::vector<uint16_t> name;
    if (text && text->m_pBuffer)
        for (uint32_t i = 0; i < text->m_length && name.size() < 255; ++i)
            name.push_back(text->getCharacter(i));
    out.push_back(static_cast<uint8_t>(name.size()));
    out.push_back(0);
    for (const uint16_t unit : name)
    {
        // Each unit goes out low byte first, so 0x0041 becomes 41 00.
        out.push_back(static_cast<uint8_t>(unit & 0xFF));
        out.push_back(static_cast<uint8_t>(unit >> 8));
    }
    out.insert(out.end(), {0, 0, 0, 0});
    return out;
}

} // namespace

void XlBinaryWriter::write(XlStyleTable& styles)
{
    ensureSemanticObjectOrderMaintained(kStyles);
    for (uint32_t i = 0; i < styles.records.count(); ++i)
    {
        XlRecord* r = styles.records.at(i);
        // The table can hold records that are not styles; they are written in their place with the
        // length they have.
        XlStyle* style = dynamic_cast<XlStyle*>(r);
        if (style)
            style->getHeader()->length = style->getPersistLength();
        r->accept(*m_visitor);
        // The extension must directly follow its STYLE, so it is written within the loop and not
        // in a second pass. Its type is repeated in the first two bytes of the body.
        if (style && style->hidden)
            writeFutureRecord(0x0892, StyleExtBody(*style, styles));
    }
}

void XlBinaryWriter::write(XlRouting& routing)
{
    ensureSemanticObjectOrderMaintained(kRouting);
    writeAll(routing, *m_visitor);
}

// The writer's state moves on even when the default colours are kept and no PALETTE is written.
void XlBinaryWriter::write(XlColorTable& colors)
{
    ensureSemanticObjectOrderMaintained(kPalette);
    if (colors.isDefault || !colors.palette || colors.paletteCount == 0)
        return;
    XlPalette palette;
    palette.setColors(colors.palette, static_cast<short>(colors.paletteCount));
    // A 2-byte count and 4 bytes per colour: 56 colours give 226.
    palette.getHeader()->length = 4u * colors.paletteCount + 2;
    palette.accept(*m_visitor);
}

void XlBinaryWriter::write(XlPivotInfoTable& caches)
{
    ensureSemanticObjectOrderMaintained(kPivotCaches);
    for (uint32_t i = 0; i < caches.infos.m_count; ++i)
    {
        // Empty places are skipped; each cache writes its records together before the next one
        // begins.
        if (XlPivotInfo* cache = caches.infos[i])
            writeAll(*cache, *m_visitor);
    }
}

void XlBinaryWriter::write(XlCustomViewInfoTable& views)
{
    ensureSemanticObjectOrderMaintained(kCustomViewInfo);
    writeAll(views, *m_visitor);
}

// Writes one BOUNDSHEET per sheet and keeps the position and type of each in arrays that run
// parallel to the sheet list.
void XlBinaryWriter::write(XlSheetInfoTable& sheets)
{
    ensureSemanticObjectOrderMaintained(kSheetList);
    const uint32_t n = sheets.records.count();
    // The sheet count is kept in 16 bits.
    if (n > 0xFFFF)
        throw CsException(3002);
    // Results of an earlier list are dropped first. Each pointer is cleared at once, so that an
    // exception from the allocations below does not leave it pointing at freed memory.
    delete[] m_sheetPositions;
    m_sheetPositions = nullptr;
    delete[] m_sheetTypes;
    m_sheetTypes = nullptr;
    m_sheetCount = 0;
    m_currentSheet = -1;
    if (n == 0)
        return;
    // Zeroed, so that entries not reached when a record throws have a definite value.
    m_sheetPositions = new uint32_t[n]();
    m_sheetTypes = new uint32_t[n]();
    m_sheetCount = static_cast<uint16_t>(n);
    for (uint32_t i = 0; i < n; ++i)
    {
        XlBoundSheet* sheet = dynamic_cast<XlBoundSheet*>(sheets.records.at(i));
        if (!sheet)
            throw CsException(1004);
        sheet->getHeader()->length = sheet->getPersistLength();
        // Taken before the record is written, so it is the place of the record's header.
        m_sheetPositions[i] = position();
        m_sheetTypes[i] = sheet->sheetType;
        sheet->accept(*m_visitor);
    }
}

void XlBinaryWriter::write(XlLinkTable& links)
{
    ensureSemanticObjectOrderMaintained(kLinks);
    // Without links there is no EXTERNSHEET either, even if the lookup table has entries.
    if (links.links.m_count == 0)
        return;
    for (uint32_t i = 0; i < links.links.m_count; ++i)
    {
        if (XlLink* link = links.links[i])
            write(*link);
    }
    // The lookup entries refer to the SUPBOOK records by their order, so they come after all of
    // them.
    write(links.lookup);
}

// Writes a link as one group: the SUPBOOK, its external names and then its cached operands. A
// reader assigns names and operands to the SUPBOOK before them, so links must not be interleaved.
void XlBinaryWriter::write(XlLink& link)
{
    ensureSemanticObjectOrderMaintained(kLinks);
    {
        // The SUPBOOK borrows the link's names.
        XlSupBook book;
        // Both flags are cleared before the names are put in, so that an exception on the way
        // cannot make the record free what the link owns.
        book.ownsEncodedName = 0;
        book.ownsTabNames = 0;
        book.kind = link.kind;
        book.sheetCount = link.sheetCount;
        book.encodedName = link.encodedName;
        for (uint32_t i = 0; i < link.tabNames.m_count; ++i)
        {
            if (link.tabNames[i])
                book.tabNames.push_back(link.tabNames[i]);
        }
        book.getHeader()->length = book.getPersistLength();
        book.accept(*m_visitor);
    }
    for (uint32_t i = 0; i < link.externNames.m_count; ++i)
    {
        XlExternName* name = link.externNames[i];
        if (!name)
            continue;
        name->getHeader()->length = name->getPersistLength();
        name->accept(*m_visitor);
    }
    // Cached operands are written only when the link asks for them and has some.
    if (link.keepOperands && link.operands.records.count() > 0)
        write(link.operands);
}

void XlBinaryWriter::write(XlLinkOperandTable& operands)
{
    ensureSemanticObjectOrderMaintained(kLinks);
    writeAll(operands, *m_visitor);
}

void XlBinaryWriter::write(XlLinkLookupTable& lookup)
{
    ensureSemanticObjectOrderMaintained(kLinks);
    XlExternSheet sheet;
    // The entries remain the lookup table's property.
    sheet.ownsEntries = 0;
    for (uint32_t i = 0; i < lookup.entries.m_count; ++i)
        sheet.entries.push_back(lookup.entries[i]);
    // A 2-byte count and 6 bytes per entry: three entries give 20.
    sheet.getHeader()->length = 6u * sheet.entries.m_count + 2;
    sheet.accept(*m_visitor);
}

void XlBinaryWriter::write(XlNameTable& names)
{
    ensureSemanticObjectOrderMaintained(kNames);
    // The order is kept as held because formulas refer to names by their position.
    for (uint32_t i = 0; i < names.records.count(); ++i)
    {
        XlRecord* r = names.records.at(i);
        // Other records in the table keep the length they have.
        if (XlName* name = dynamic_cast<XlName*>(r))
            name->getHeader()->length = name->getPersistLength();
        r->accept(*m_visitor);
    }
}

// The shared string table, in one call or in consecutive parts (window
// mode); the SST and its CONTINUE records run on across the parts.
void XlBinaryWriter::write(XlStringTable& strings)
{
    ensureSemanticObjectOrderMaintained(kStrings);
    const bool part = strings.windowMode && strings.windowStart != 0;
    if (part)
    {
        // A later part must begin exactly where the last one stopped: after strings 0 to 999 only
        // windowStart 1000 is accepted.
        if (!m_strTableState || m_strTableState->stringsWritten != strings.windowStart)
            throw CsException(3002);
    }
    else
    {
        // State left here means that an earlier table still waits for the rest of its strings.
        if (m_strTableState)
            throw CsException(3002);
        const unsigned long total = strings.getDocumentStringCount();
        // The fewest strings per bucket (at least 8) that keep the number
        // of buckets at 1027 or below.
        const unsigned long size = std::max<unsigned long>(8, total / 1027 + 1);
        // The bucket size is a 16-bit field and the counts are 32-bit ones. For scale, 10000
        // strings give 10 per bucket, while 2000 stay at the minimum of 8.
        if (total > 0xFFFFFFFFul || size > 0xFFFF)
            throw CsException(3002);
        // Held locally until the SST header is out, so that a failure before then leaves no
        // half-made state in the writer.
        std::unique_ptr<XlStrTableState> state(new XlStrTableState());
        state->total = static_cast<uint32_t>(total);
        // The stream position at which the first record is full: its 4-byte header and the largest
        // body.
        state->recordLimit = position() + 4 + XlWriterVisitor::kMaxBody;
        // Offsets count from the start of the record's header, so the first string lies behind 4
        // header bytes and the two 4-byte counts.
        state->startOffset = state->endOffset = 12;
        state->buckets.bucketSize = static_cast<uint16_t>(size);
        if (total > 0)
            state->buckets.setBucketCount(static_cast<unsigned short>(total / size + 1));
        XlSst sst;
        sst.totalCount = state->total;
        sst.uniqueCount = state->total;
        // The record stays open across all parts and is closed by endWrite after the last string,
        // so nothing else may be written in between.
        m_visitor->beginWrite(sst);
        m_stream->writeLEdword(sst.totalCount);
        m_stream->writeLEdword(sst.uniqueCount);
        m_strTableState = state.release();
    }

    XlStrTableState& state = *m_strTableState;
    // A window never runs past the strings the SST announced.
    if (strings.size() > state.total - state.stringsWritten)
        throw CsException(3002);
    state.stringStart = position();
    const uint32_t size = state.buckets.bucketSize;
    for (uint32_t i = 0; i < strings.size(); ++i)
    {
        // A string whose header does not fit in the record begins the next
        // CONTINUE: it starts after that record's header, at offset 4.
        const XlString* text = strings.getString(i);
        // Two bytes of length and one of flags, then 2 for a run count and 4 for an extended size
        // where present. These must stay together in one record.
        const unsigned long header = 3 + (text && text->runs.m_count ? 2 : 0) +
                                     (text && text->extendedText && text->extendedTextLength ? 4 : 0);
        if (state.stringStart + header > state.recordLimit)
        {
            // With the limit at 5000, a start at 4998 and a 3-byte header, the string would reach
            // 5001, so it is taken to start at 5002, behind the new record's header.
            state.stringStart += 4;
            state.startOffset = 4;
        }
        // The call moves recordLimit on when it opens a CONTINUE and gives back where the last one
        // began, or 0 if the string stayed in its record.
        state.lastContinue = m_visitor->writeBiffString(text, &state.recordLimit, XlWriterVisitor::kCount16);
        state.stringEnd = position();
        // Without a new record, a 20-byte string from offset 12 ends at 32. If the last CONTINUE
        // began at 9000 and the string ends at 9050, the offset is 50.
        state.endOffset = static_cast<uint16_t>(state.lastContinue ? state.stringEnd - state.lastContinue
                                                                   : state.startOffset +
                                                                         (state.stringEnd - state.stringStart));
        // The first string of each bucket is noted: with 8 per bucket, strings 0, 8, 16 and so on.
        // The count runs on across parts, so a new part does not start a new bucket.
        if (state.stringsWritten % size == 0)
        {
            XlExtSst::XlSstInf& bucket = state.buckets.getBucket(static_cast<unsigned short>(state.stringsWritten / size));
            // The bucket keeps both the position in the stream and the offset within the record,
            // by which a reader can jump to the string.
            bucket.position = state.stringStart;
            bucket.offset = state.startOffset;
        }
        // The next string begins where this one ended, unless its header forces a new record.
        state.stringStart = state.stringEnd;
        state.startOffset = state.endOffset;
        ++state.stringsWritten;
    }

    // True once all announced strings are out, and at once for an empty table. Until then the
    // state is kept for the next part.
    if (state.stringsWritten >= state.total)
    {
        // The SST has to be closed before the EXTSST, which is a record of its own behind it.
        m_visitor->endWrite();
        state.buckets.accept(*m_visitor);
        delete m_strTableState;
        m_strTableState = nullptr;
    }
}
