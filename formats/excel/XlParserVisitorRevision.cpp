// Reading the records of a shared workbook's revision log: the log's own
// records and the records of each change. Every read stays inside its
// record (3002 past its end); a sort map may continue in CONTINUE records.
#include "formats/excel/XlBodyReader.h"
#include "formats/excel/XlCell.h"
#include "formats/excel/XlChangeHistory.h"
#include "formats/excel/XlDXf.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRecordTypes.h"

#include <vector>

namespace {

using namespace XlRecordType;

void readHead(XlBodyReader& b, XlRevisionHeadedRecord& r)
{
    std::unique_ptr<XlRevisionDataHeader> d(new XlRevisionDataHeader());
    d->size = b.s32();
    d->revisionId = b.s32();
    d->revisionType = b.s16();
    d->flags = b.s16();
    d->tabId = b.s16();
    r.takeDataHeader(d.release());
}

unsigned char* guid(XlBodyReader& b)
{
    return b.owned(16);
}

XlRef* range(XlBodyReader& b)
{
    return b.newRef(false);
}

// A 16-bit count, option byte and characters; null for no characters.
XlString* text(XlBodyReader& b)
{
    return b.counted(true);
}

// Zero bytes up to the first other byte, inside the record.
void skipZeros(XlBodyReader& b)
{
    while (b.left() > 0 && b.peek8() == 0)
        b.skip(1);
}

XlDXf* format(XlBodyReader& b)
{
    std::unique_ptr<XlDXf> d(new XlDXf());
    xlReadDifferentialFormat(b, *d);
    return d.release();
}

// The whole body as bytes.
template <class R>
void readContent(XlBodyReader& b, R& r)
{
    const long n = b.left();
    r.takeEntryContent(b.owned(n), static_cast<unsigned long>(n));
}

// A value of a changed cell by its kind: text, formula or RK number.
void readValue(XlBodyReader& b, unsigned kind, XlString*& textOut, std::vector<unsigned char>& formula,
               bool& hasFormula, double& number)
{
    switch (kind)
    {
    case 3:
        textOut = text(b);
        break;
    case 5:
    {
        const uint16_t n = b.u16();
        XlBodyBytes bytes = b.bytes(n);
        formula.assign(bytes.begin(), bytes.end());
        hasFormula = true;
        b.skip(1);
        break;
    }
    case 1:
        number = XlRk::decode(static_cast<int32_t>(b.u32()));
        break;
    default:
        break;
    }
}

unsigned char* ownedCopy(const std::vector<unsigned char>& v)
{
    if (v.empty())
        return nullptr;
    unsigned char* p = new unsigned char[v.size()];
    std::memcpy(p, v.data(), v.size());
    return p;
}

} // namespace

bool XlParserVisitor::visit(XlRevisionLogEntry& r)
{
    ZV_BODY(r);
    readContent(b, r);
    ZV_END(r);
}

bool XlParserVisitor::visit(XlRevisionCopy& r)
{
    ZV_BODY(r);
    readContent(b, r);
    ZV_END(r);
}

bool XlParserVisitor::visit(XlRevisionFileLock& r)
{
    ZV_BODY(r);
    readContent(b, r);
    ZV_END(r);
}

bool XlParserVisitor::visit(XlRevisionMoveBegin& r)
{
    beginRead();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlRevisionMoveEnd& r)
{
    beginRead();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlRevisionInsertDeleteBegin& r)
{
    beginRead();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlRevisionInsertDeleteEnd& r)
{
    beginRead();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlRevisionHeader& r)
{
    ZV_BODY(r);
    readHead(b, r);
    r.takeGuid(guid(b));
    r.value1 = b.s16();
    r.takeUsername(text(b));
    skipZeros(b);
    r.value2 = b.s16();
    for (uint8_t& v : r.bytes)
        v = b.u8();
    r.value3 = b.s16();
    ZV_END(r);
}

bool XlParserVisitor::visit(XlRevisionInfo& r)
{
    ZV_BODY(r);
    r.value1 = b.s32();
    r.value2 = b.s16();
    r.takeGuid(guid(b));
    r.takeGuidRoot(guid(b));
    r.value3 = b.s32();
    r.value4 = b.s32();
    r.value5 = b.s16();
    r.value6 = b.s16();
    ZV_END(r);
}

bool XlParserVisitor::visit(XlRevisionExclusive& r)
{
    ZV_BODY(r);
    r.value1 = b.s32();
    r.value2 = b.s16();
    for (uint8_t& v : r.bytes)
        v = b.u8();
    const uint16_t count = b.u16();
    const uint8_t option = b.u8();
    // A name only in the plain forms; whatever follows is passed over.
    r.takeUsername(count >= 1 && count <= 150 && option <= 1 ? b.chars(count, option) : nullptr);
    ZV_END(r);
}

bool XlParserVisitor::visit(XlRevisionUserView& r)
{
    ZV_BODY(r);
    readHead(b, r);
    r.takeGuid(guid(b));
    ZV_END(r);
}

bool XlParserVisitor::visit(XlRevisionConflict& r)
{
    ZV_BODY(r);
    readHead(b, r);
    ZV_END(r);
}

bool XlParserVisitor::visit(XlRevisionTabId& r)
{
    ZV_BODY(r);
    const long n = b.left() / 2;
    std::unique_ptr<short[]> table(n ? new short[static_cast<size_t>(n)] : nullptr);
    for (long i = 0; i < n; ++i)
        table[static_cast<size_t>(i)] = b.s16();
    r.setTabIdTable(table.release(), static_cast<short>(n));
    ZV_END(r);
}

bool XlParserVisitor::visit(XlRevisionVersionNumber& r)
{
    ZV_BODY(r);
    r.value = b.s16();
    ZV_END(r);
}

bool XlParserVisitor::visit(XlRevisionChangeCell& r)
{
    ZV_BODY(r);
    readHead(b, r);
    r.valueFlags = b.u32();
    r.row = b.u16();
    r.column = b.s16();
    r.oldValueLength = b.u16();
    b.skip(4);
    const uint32_t f = r.valueFlags;
    if ((f & 0x0100u) && !(f & 0x0200u))
        r.takeOldFormat(format(b));
    if ((f & 0x1000u) && !(f & 0x2000u))
        r.takeNewFormat(format(b));
    std::vector<unsigned char> formula;
    bool hasFormula = false;
    if (r.oldValueLength)
    {
        const unsigned kind = (f >> 3) & 7u;
        if (kind == 1 || kind == 3 || kind == 5)
        {
            XlString* t = nullptr;
            readValue(b, kind, t, formula, hasFormula, r.oldNumber);
            r.takeOldText(t);
            if (hasFormula)
                r.takeOldFormulaDefinition(ownedCopy(formula), static_cast<unsigned short>(formula.size()));
        }
        else
        {
            b.skip(r.oldValueLength);
        }
    }
    formula.clear();
    hasFormula = false;
    XlString* t = nullptr;
    readValue(b, f & 7u, t, formula, hasFormula, r.newNumber);
    r.takeNewText(t);
    if (hasFormula)
        r.takeNewFormulaDefinition(ownedCopy(formula), static_cast<unsigned short>(formula.size()));
    ZV_END(r);
}

bool XlParserVisitor::visit(XlRevisionInsertDelete& r)
{
    ZV_BODY(r);
    readHead(b, r);
    r.options = b.s16();
    r.takeRef(range(b));
    r.value = b.s32();
    ZV_END(r);
}

bool XlParserVisitor::visit(XlRevisionMove& r)
{
    ZV_BODY(r);
    readHead(b, r);
    r.takeSourceRef(range(b));
    r.takeDestRef(range(b));
    r.setSourceTabIndex(b.u16());
    r.value = b.s32();
    ZV_END(r);
}

bool XlParserVisitor::visit(XlRevisionFormat& r)
{
    ZV_BODY(r);
    readHead(b, r);
    r.options = b.s16();
    const uint16_t count = b.u16();
    b.need(8l * count);
    std::unique_ptr<XlRef[]> ranges(count ? new XlRef[count] : nullptr);
    for (uint16_t i = 0; i < count; ++i)
        b.ref(ranges[i]);
    r.takeRefTable(ranges.release(), count);
    r.takeDifferentialFormat(r.options & 2 ? nullptr : format(b));
    ZV_END(r);
}

bool XlParserVisitor::visit(XlRevisionAutoFmt& r)
{
    ZV_BODY(r);
    readHead(b, r);
    r.takeRef(range(b));
    r.value1 = b.s16();
    r.value2 = b.s16();
    ZV_END(r);
}

bool XlParserVisitor::visit(XlRevisionInsertShape& r)
{
    ZV_BODY(r);
    readHead(b, r);
    r.value = b.s32();
    r.takeText(text(b));
    ZV_END(r);
}

bool XlParserVisitor::visit(XlRevisionDeleteShape& r)
{
    // Laid out as an insertion; the stream ends at the record's end.
    return visit(static_cast<XlRevisionInsertShape&>(r));
}

bool XlParserVisitor::visit(XlRevisionNote& r)
{
    ZV_BODY(r);
    readHead(b, r);
    for (int16_t& v : r.values)
        v = b.s16();
    r.takeGuid(guid(b));
    r.value5 = b.s32();
    r.value6 = b.s32();
    r.takeUsername(text(b));
    r.value7 = b.s16();
    ZV_END(r);
}

bool XlParserVisitor::visit(XlRevisionSort& r)
{
    ZV_BODY(r);
    const long start = getBodyStart();
    readHead(b, r);
    r.takeRange(range(b));
    r.value = b.s16();
    const uint32_t declared = b.u32();
    // The entries are bounded by the bytes of the record and of the
    // CONTINUE records that follow it; those not there are absent.
    std::vector<int32_t> map;
    long segmentEnd = b.end();
    bool continued = false;
    SsrwOOStream& s = *m_stream;
    while (map.size() < declared)
    {
        long left = segmentEnd - static_cast<long>(s.getPos());
        if (left == 0)
        {
            const long at = static_cast<long>(s.getPos());
            XlHeader h;
            getHeader(h, 9);
            if (h.type == 0 || getPhysicalType() != kContinue)
            {
                s.seek(static_cast<int32_t>(at), STG_START);
                break;
            }
            beginRead();
            continued = true;
            segmentEnd = static_cast<long>(s.getPos()) + static_cast<long>(h.length);
            continue;
        }
        if (left < 4)
            break;
        map.push_back(s.readLElong());
    }
    std::unique_ptr<int32_t[]> table(map.empty() ? nullptr : new int32_t[map.size()]);
    if (!map.empty())
        std::copy(map.begin(), map.end(), table.get());
    r.takeMap(table.release(), static_cast<unsigned long>(map.size()));
    if (!continued)
    {
        ZV_END(r);
    }
    // The stream stands after the last CONTINUE read; the length spans it.
    s.seek(static_cast<int32_t>(segmentEnd), STG_START);
    r.getHeader()->length = static_cast<uint32_t>(segmentEnd - start);
    m_bodyStart = -1;
    return true;
}

bool XlParserVisitor::visit(XlRevisionDefineName& r)
{
    ZV_BODY(r);
    readHead(b, r);
    b.skip(4);
    const uint16_t newLength = b.u16();
    r.newFlags = b.u32();
    const uint16_t oldLength = b.u16();
    r.oldFlags = b.u32();
    if (b.u8() == 1)
    {
        r.builtIn = true;
        r.builtInIndex = b.u8();
    }
    else
    {
        r.takeNameText(text(b));
    }
    auto texts = [&b](uint32_t flags, XlString* (&out)[XlRevisionDefineName::kTextCount]) {
        if (!(flags & 1u))
            return;
        if (flags & (1u << 17))
            xlTakeText(out[XlRevisionDefineName::kCustomMenu], text(b));
        if (flags & (1u << 18))
            xlTakeText(out[XlRevisionDefineName::kDescription], text(b));
        if (flags & (1u << 19))
            xlTakeText(out[XlRevisionDefineName::kHelpTopic], text(b));
        if (flags & (1u << 20))
            xlTakeText(out[XlRevisionDefineName::kStatus], text(b));
    };
    r.takeNewNameDefinition(b.owned(newLength), newLength);
    r.newDefinitionLength = newLength;
    texts(r.newFlags, r.newTexts);
    r.takeOldNameDefinition(b.owned(oldLength), oldLength);
    r.oldDefinitionLength = oldLength;
    texts(r.oldFlags, r.oldTexts);
    ZV_END(r);
}

bool XlParserVisitor::visit(XlRevisionRenameSheet& r)
{
    ZV_BODY(r);
    readHead(b, r);
    r.takeNewName(text(b));
    skipZeros(b);
    r.takeOldName(text(b));
    skipZeros(b);
    ZV_END(r);
}
