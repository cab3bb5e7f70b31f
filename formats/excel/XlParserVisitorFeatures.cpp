// Reading the sheet-feature records: conditional formats with their
// differential formats, hyperlinks, auto filters, sort settings, custom
// views, scenarios, consolidation, routing, query, menu, publishing, sound,
// project and embedded-object records.
#include "formats/excel/XlAutoFilterTable.h"
#include "formats/excel/XlCell.h"
#include "formats/excel/XlConditionalFormatTable.h"
#include "formats/excel/XlCustomViewTable.h"
#include "formats/excel/XlDXf.h"
#include "formats/excel/XlDataConsolidationInfo.h"
#include "formats/excel/XlDataValidityTable.h"
#include "formats/excel/XlHyperlinkTable.h"
#include "formats/excel/XlListTable.h"
#include "formats/excel/XlBodyReader.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlPublishingRecords.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlRouting.h"
#include "formats/excel/XlScenarioTable.h"
#include "formats/excel/XlSortInfo.h"
#include "formats/excel/XlString.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace XlHLinkGuid;

typedef XlBodyReader BodyReader;
typedef XlBodyBytes Body;

// 8-bit text of n bytes of which the last is a terminating zero.
XlString* zeroTerminated(BodyReader& b, uint32_t n)
{
    Body bytes = b.bytes(n);
    std::unique_ptr<XlString> s(new XlString());
    unsigned char* p = new unsigned char[n];
    std::memcpy(p, bytes.data(), n);
    p[n - 1] = 0;
    s->takeString(p, n, n - 1, static_cast<CharacterEncodingEnums>(2));
    return s.release();
}

// A reader over bytes already in memory, for bodies that are kept raw when
// their structure is not the one expected.
class Cursor
{
public:
    explicit Cursor(const Body& b) : m_b(b), m_pos(0) {}
    size_t pos() const { return m_pos; }
    size_t left() const { return m_b.size() - m_pos; }
    bool has(size_t n) const { return left() >= n; }
    void need(size_t n) const
    {
        if (!has(n))
            throw CsException(3002);
    }
    uint8_t u8()
    {
        need(1);
        return m_b[m_pos++];
    }
    uint16_t u16()
    {
        need(2);
        const uint16_t v = static_cast<uint16_t>(m_b[m_pos] | (m_b[m_pos + 1] << 8));
        m_pos += 2;
        return v;
    }
    uint32_t u32()
    {
        const uint32_t lo = u16();
        return lo | (static_cast<uint32_t>(u16()) << 16);
    }
    const unsigned char* take(size_t n)
    {
        need(n);
        const unsigned char* p = m_b.data() + m_pos;
        m_pos += n;
        return p;
    }

private:
    const Body& m_b;
    size_t m_pos;
};

// UTF-16 text of count units.
XlString* wideText(const unsigned char* p, uint32_t count)
{
    std::unique_ptr<unsigned char[]> units(new unsigned char[2u * (count + 1u)]);
    for (uint32_t i = 0; i < count; ++i)
    {
        const unsigned short u = static_cast<unsigned short>(p[2 * i] | (p[2 * i + 1] << 8));
        std::memcpy(units.get() + 2 * i, &u, 2);
    }
    std::memset(units.get() + 2u * count, 0, 2);
    std::unique_ptr<XlString> s(new XlString());
    s->takeString(units.release(), 2ul * (count + 1u), count, static_cast<CharacterEncodingEnums>(1));
    return s.release();
}

XlString* narrowText(const unsigned char* p, uint32_t count)
{
    unsigned char* bytes = new unsigned char[count + 1u];
    if (count)
        std::memcpy(bytes, p, count);
    bytes[count] = 0;
    std::unique_ptr<XlString> s(new XlString());
    s->takeString(bytes, count + 1ul, count, static_cast<CharacterEncodingEnums>(2));
    return s.release();
}

// Thrown inside the hyperlink reader when the body is not one it writes
// back as read.
struct NotStructured
{
};

void expect(bool ok)
{
    if (!ok)
        throw NotStructured();
}

// A hyperlink counted string: 32-bit count with the NUL, UTF-16 units.
XlString* linkString(Cursor& c)
{
    const uint32_t count = c.u32();
    expect(count > 0 && count <= c.left() / 2);
    const unsigned char* p = c.take(2ul * count);
    expect(p[2 * (count - 1)] == 0 && p[2 * (count - 1) + 1] == 0);
    return wideText(p, count - 1);
}


void readHyperlinkObject(Cursor& c, XlHLink& r)
{
    std::unique_ptr<XlRef> area(new XlRef());
    area->firstRow = static_cast<int16_t>(c.u16());
    area->lastRow = static_cast<int16_t>(c.u16());
    area->firstColumn = static_cast<int16_t>(c.u16());
    area->lastColumn = static_cast<int16_t>(c.u16());
    r.setHyperlinkArea(area.release());
    expect(std::memcmp(c.take(16), kStdLink, 16) == 0);
    expect(c.u32() == 2);
    const uint32_t flags = c.u32();
    r.absolute = (flags >> 1) & 1u;
    r.savedAsString = (flags >> 8) & 1u;
    if (flags & 0x14)
        r.setDescription(linkString(c));
    if (flags & 0x80)
        r.setTargetFrame(linkString(c));
    if (flags & 0x01)
    {
        if (flags & 0x100)
        {
            r.type = kXlHLinkString;
            r.setPath(linkString(c));
        }
        else
        {
            const unsigned char* clsid = c.take(16);
            if (clsid[0] == 0xE0 && clsid[1] == 0xC9)
            {
                r.type = kXlHLinkUrl;
                expect(std::memcmp(clsid, kUrlMoniker, 16) == 0);
                const uint32_t length = c.u32();
                expect(length >= 2 && length % 2 == 0 && length <= c.left());
                const unsigned char* p = c.take(length);
                // The characters up to the first zero unit.
                uint32_t count = 0;
                while (count < length / 2 && (p[2 * count] | p[2 * count + 1]) != 0)
                    ++count;
                r.setPath(wideText(p, count));
                expect(count + 1 == length / 2);
            }
            else
            {
                r.type = kXlHLinkFile;
                expect(std::memcmp(clsid, kFileMoniker, 16) == 0);
                r.upLevelCount = c.u16();
                const uint32_t length = c.u32();
                expect(length > 0 && length <= c.left());
                const unsigned char* p = c.take(length);
                r.setPathDOS(narrowText(p, length - 1));
                expect(p[length - 1] == 0);
                expect(c.u16() == 0xFFFF && c.u16() == 0xDEAD);
                const unsigned char* reserved = c.take(20);
                for (int i = 0; i < 20; ++i)
                    expect(reserved[i] == 0);
                const uint32_t size = c.u32();
                if (size)
                {
                    const uint32_t bytes = c.u32();
                    expect(c.u16() == 3);
                    expect(bytes % 2 == 0 && bytes <= c.left() && size == bytes + 6);
                    r.setPath(wideText(c.take(bytes), bytes / 2));
                }
            }
        }
    }
    else
    {
        r.type = kXlHLinkNone;
    }
    if (flags & 0x08)
        r.setTextMark(linkString(c));
    // A GUID, a creation time or option bits of their own are carried as read.
    expect((flags & ~0x1DFu) == 0);
    expect(c.left() == 0);
}

} // namespace

// Differential formats.

namespace {

void readDXf(BodyReader& b, XlDXf& d)
{
    Body head = b.bytes(6);
    std::memcpy(d.header, head.data(), 6);
    const unsigned char parts = d.header[3];
    if (parts & XlDXf::kNumberFormatBit)
    {
        const bool user = (d.header[4] & 1u) != 0;
        std::unique_ptr<XlDXfUserFmt> f(new XlDXfUserFmt(user));
        if (user)
        {
            const int16_t size = b.s16();
            if (size < 2)
                throw CsException(3002);
            b.need(size - 2);
            const long partEnd = b.pos() + (size - 2);
            if (size > 3)
                f->setFmtString(b.counted(true));
            const long rest = partEnd - b.pos();
            if (rest < 0)
                throw CsException(3002);
            b.skip(rest);
        }
        else
        {
            f->formatId = b.s16();
        }
        d.setFmtChanges(f.release());
    }
    if (parts & XlDXf::kFontBit)
    {
        b.need(XlDXfFont::kSize);
        std::unique_ptr<XlDXfFont> f(new XlDXfFont());
        Body name = b.bytes(XlDXfFont::kNameField);
        const unsigned count = name[0];
        const unsigned option = name[1];
        if (count >= 1 && count <= 64 && option <= 1 && 2 + count * (option + 1) <= XlDXfFont::kNameField)
            f->setName(option ? wideText(name.data() + 2, count) : narrowText(name.data() + 2, count));
        f->height = b.u32();
        f->style = b.u32() & 0xB7u;
        f->weight = b.s16();
        f->escapement = b.u16();
        f->underline = b.u8();
        f->family = b.u8();
        f->charset = b.u8();
        f->extra = b.u8();
        for (uint32_t& v : f->values)
            v = b.u32();
        f->fontIndex = b.u8();
        b.skip(1);
        d.setFontChanges(f.release());
    }
    if (parts & XlDXf::kAlignmentBit)
    {
        std::unique_ptr<XlDXfAlign> a(new XlDXfAlign());
        const uint8_t first = b.u8();
        a->horizontal = first & 7u;
        a->wrap = (first >> 3) & 1u;
        a->vertical = (first >> 4) & 7u;
        a->rotation = b.u8();
        const uint16_t w = b.u16();
        a->indent = static_cast<int16_t>(w & 0x0F);
        a->shrinkToFit = (w >> 4) & 1u;
        a->relativeIndent = b.u32();
        d.setAlignChanges(a.release());
    }
    if (parts & XlDXf::kBordersBit)
    {
        std::unique_ptr<XlDXfBorders> r(new XlDXfBorders());
        const uint16_t styles = b.u16();
        r->left = styles & 0x0F;
        r->right = (styles >> 4) & 0x0F;
        r->top = (styles >> 8) & 0x0F;
        r->bottom = (styles >> 12) & 0x0F;
        const uint16_t sides = b.u16();
        r->leftColour = static_cast<int16_t>(sides & 0x7F);
        r->rightColour = static_cast<int16_t>((sides >> 7) & 0x7F);
        const uint32_t tb = b.u32();
        r->topColour = static_cast<int16_t>(tb & 0x7F);
        r->bottomColour = static_cast<int16_t>((tb >> 7) & 0x7F);
        d.setBorderChanges(r.release());
    }
    if (parts & XlDXf::kPatternBit)
    {
        std::unique_ptr<XlDXfPattern> p(new XlDXfPattern());
        p->pattern = (b.u16() >> 10) & 0x3F;
        const uint16_t colours = b.u16();
        p->foreground = static_cast<int16_t>(colours & 0x7F);
        p->background = static_cast<int16_t>((colours >> 7) & 0x7F);
        d.setPatternChanges(p.release());
    }
    if (parts & XlDXf::kProtectionBit)
    {
        std::unique_ptr<XlDXfProtect> p(new XlDXfProtect());
        const uint16_t w = b.u16();
        p->locked = w & 1u;
        p->hidden = (w >> 1) & 1u;
        d.setProtectChanges(p.release());
    }
}

void readDoper(BodyReader& b, XlDoper& d)
{
    b.need(XlDoper::kSize);
    d.valueType = b.u8();
    d.comparison = b.u8();
    switch (d.valueType)
    {
    case 2:
        d.number = XlRk::decode(static_cast<int32_t>(b.u32()));
        b.skip(4);
        break;
    case 4:
        d.number = b.f64();
        break;
    case 6:
        b.skip(4);
        d.stringLength = b.u8();
        b.skip(3);
        break;
    case 8:
        d.value = b.u8();
        d.isError = b.u8();
        b.skip(6);
        break;
    default:
        b.skip(8);
        break;
    }
}

} // namespace

void xlReadDifferentialFormat(XlBodyReader& b, XlDXf& d)
{
    readDXf(b, d);
}

// Conditional formats.

bool XlParserVisitor::visit(XlCondFmt& r)
{
    ZV_BODY(r);
    r.ruleCount = b.s16();
    r.toughRecalc = b.u16() & 1u;
    r.setAreaBounds(b.newRef(false));
    const int16_t count = b.s16();
    if (count < 0)
        throw CsException(3002);
    b.need(8l * count);
    r.clearCellRanges();
    for (int16_t i = 0; i < count; ++i)
    {
        std::unique_ptr<XlRef> ref(b.newRef(false));
        r.appendCellRange(ref.get());
        ref.release();
    }
    ZV_END(r);
}

bool XlParserVisitor::visit(XlCf& r)
{
    ZV_BODY(r);
    r.conditionType = b.u8();
    r.comparison = b.u8();
    r.firstFormulaSize = b.s16();
    r.secondFormulaSize = b.s16();
    if (r.firstFormulaSize < 0 || r.secondFormulaSize < 0)
        throw CsException(3002);
    std::unique_ptr<XlDXf> format(new XlDXf());
    readDXf(b, *format);
    r.setDifferentialFormat(format.release());
    b.need(static_cast<long>(r.firstFormulaSize) + r.secondFormulaSize);
    r.setFirstFmla(b.owned(r.firstFormulaSize));
    r.setSecondFmla(b.owned(r.secondFormulaSize));
    ZV_END(r);
}

// Data validation.

bool XlParserVisitor::visit(XlDVal& r)
{
    ZV_BODY(r);
    const uint16_t flags = b.u16();
    r.windowClosed = flags & 1u;
    r.windowPinned = (flags >> 1) & 1u;
    r.cached = (flags >> 2) & 1u;
    r.left = b.s32();
    r.top = b.s32();
    r.dropDownId = b.s32();
    r.ruleCount = b.u32();
    ZV_END(r);
}

namespace {

// A 16-bit count with its option byte even when the count is 0; an empty
// string then.
XlString* validityText(BodyReader& b)
{
    const uint16_t count = b.u16();
    const unsigned char flags = b.u8();
    if (count)
        return b.chars(count, flags);
    // Empty, in the width its option byte gives, so that it is written back
    // the same.
    std::unique_ptr<XlString> s(new XlString());
    if (!(flags & 1u))
        s->takeString(new unsigned char[1]{0}, 1, 0, static_cast<CharacterEncodingEnums>(2));
    return s.release();
}

XlSxFmla* validityFormula(BodyReader& b)
{
    const uint16_t n = b.u16();
    const uint16_t reserved = b.u16();
    b.need(n);
    std::unique_ptr<XlSxFmla> f(XlSxFmla::make(n));
    f->reserved = reserved;
    f->setFmla(b.owned(n), n);
    return f.release();
}

} // namespace

bool XlParserVisitor::visit(XlDV& r)
{
    ZV_BODY(r);
    const uint32_t flags = b.u32();
    r.valueType = flags & 0xFu;
    r.errorStyle = (flags >> 4) & 7u;
    r.listInFormula = (flags >> 7) & 1u;
    r.allowBlank = (flags >> 8) & 1u;
    r.suppressDropDown = (flags >> 9) & 1u;
    r.imeMode = static_cast<uint8_t>(flags >> 10);
    r.showInputMessage = (flags >> 18) & 1u;
    r.showErrorMessage = (flags >> 19) & 1u;
    r.comparison = ((flags >> 20) & 0xFu) + 1u;
    r.setPromptTitle(validityText(b));
    r.setErrorTitle(validityText(b));
    r.setPrompt(validityText(b));
    r.setError(validityText(b));
    r.setMinFmla(validityFormula(b));
    r.setMaxFmla(validityFormula(b));
    const uint16_t count = b.u16();
    b.need(8l * count);
    r.clearRefs();
    for (uint16_t i = 0; i < count; ++i)
    {
        std::unique_ptr<XlRef> ref(b.newRef(false));
        r.appendRef(ref.get());
        ref.release();
    }
    ZV_END(r);
}

// Hyperlinks.

bool XlParserVisitor::visit(XlHLink& r)
{
    ZV_BODY(r);
    const Body body = b.bytes(b.left());
    Cursor c(body);
    bool structured = true;
    try
    {
        readHyperlinkObject(c, r);
    }
    catch (const NotStructured&)
    {
        structured = false;
    }
    catch (const CsException&)
    {
        structured = false;
    }
    // A body read only in part travels as read; its fields stay filled
    // where they could be read.
    if (structured)
    {
        r.takeRaw(nullptr, 0);
    }
    else
    {
        unsigned char* p = new unsigned char[body.empty() ? 1 : body.size()];
        if (!body.empty())
            std::memcpy(p, body.data(), body.size());
        r.takeRaw(p, static_cast<uint32_t>(body.size()));
    }
    ZV_END(r);
}

bool XlParserVisitor::visit(XlHLinkToolTip& r)
{
    ZV_BODY(r);
    b.need(10);
    b.skip(2);
    r.setToolTipArea(b.newRef(false));
    const long units = b.left() / 2;
    Body text = b.bytes(2 * units);
    r.setToolTipText(wideText(text.data(), static_cast<uint32_t>(units)));
    ZV_END(r);
}

// Auto filter.

bool XlParserVisitor::visit(XlAutoFilterInfo& r)
{
    ZV_BODY(r);
    r.dropDownCount = b.s16();
    ZV_END(r);
}

bool XlParserVisitor::visit(XlFilterMode& r)
{
    beginRead();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlDoper&)
{
    // Conditions are read inside their AUTOFILTER.
    return false;
}

namespace {

// The criterion of an auto filter, without what follows it.
void readFilterData(BodyReader& b, XlAutoFilterData& r)
{
    r.columnIndex = b.u16();
    r.setOptions(b.u16());
    std::unique_ptr<XlDoper> first(new XlDoper());
    std::unique_ptr<XlDoper> second(new XlDoper());
    readDoper(b, *first);
    readDoper(b, *second);
    for (XlDoper* d : {first.get(), second.get()})
        if (d->valueType == 6 && d->stringLength)
            d->setString(b.optionAndChars(d->stringLength));
    r.setSecondCondDoper(second.release());
    r.setFirstCondDoper(first.release());
}

} // namespace

bool XlParserVisitor::visit(XlAutoFilter& r)
{
    ZV_BODY(r);
    readFilterData(b, r);
    const long rest = b.left();
    if (rest > 0xFFFF)
        throw CsException(3002);
    r.takeTail(b.owned(rest), static_cast<uint16_t>(rest));
    ZV_END(r);
}

// Sort settings.

bool XlParserVisitor::visit(XlSort& r)
{
    ZV_BODY(r);
    r.setOptions(b.u16());
    for (uint8_t& n : r.keyLength)
        n = b.u8();
    r.setKey1String(r.keyLength[0] ? b.optionAndChars(r.keyLength[0]) : nullptr);
    r.setKey2String(r.keyLength[1] ? b.optionAndChars(r.keyLength[1]) : nullptr);
    r.setKey3String(r.keyLength[2] ? b.optionAndChars(r.keyLength[2]) : nullptr);
    ZV_END(r);
}

// Publishing, sound, project and embedded-object records.

bool XlParserVisitor::visit(XlPub& r)
{
    ZV_BODY(r);
    b.need(44);
    const uint16_t options = b.u16();
    r.flag0 = options & 1u;
    r.flag1 = (options >> 1) & 1u;
    r.setPublishedArea(b.newRef(true));
    std::unique_ptr<XlSec> sec(new XlSec());
    visit(*sec);
    r.setSection(sec.release());
    const long alias = b.left();
    if (alias > 0xFFFF)
        throw CsException(3002);
    r.setAlias(b.owned(alias));
    r.aliasLength = static_cast<uint16_t>(alias);
    ZV_END(r);
}

bool XlParserVisitor::visit(XlSub& r)
{
    ZV_BODY(r);
    b.need(50);
    r.setSubscribedArea(b.newRef(true));
    r.value1 = b.s16();
    r.value2 = b.s16();
    r.flag = (b.u16() >> 1) & 1u;
    r.aliasLength = b.s16();
    std::unique_ptr<XlSec> sec(new XlSec());
    visit(*sec);
    r.setSection(sec.release());
    if (r.aliasLength < 0)
        throw CsException(3002);
    r.setAlias(b.owned(r.aliasLength));
    if (b.left() > 0)
    {
        const uint8_t n = b.u8();
        Body path = b.bytes(n);
        std::unique_ptr<XlString> s(new XlString());
        unsigned char* p = new unsigned char[n + 1u];
        if (n)
            std::memcpy(p, path.data(), n);
        p[n] = 0;
        s->takeString(p, n + 1ul, n, static_cast<CharacterEncodingEnums>(2));
        r.setPubPath(s.release());
    }
    ZV_END(r);
}

bool XlParserVisitor::visit(XlEdg& r)
{
    ZV_BODY(r);
    r.value1 = b.u32();
    r.value2 = b.u16();
    ZV_END(r);
}

bool XlParserVisitor::visit(XlLpr& r)
{
    ZV_BODY(r);
    const uint16_t options = b.u16();
    for (unsigned i = 0; i < 3; ++i)
        r.flags[i] = (options >> i) & 1u;
    for (int16_t& v : r.values)
        v = b.s16();
    r.setPrinterStr(b.counted(false));
    ZV_END(r);
}

bool XlParserVisitor::visit(XlSound& r)
{
    ZV_BODY(r);
    r.format = b.s16();
    r.value = b.u16();
    b.u32(); // the declared size: what the record and its continuations hold counts
    // The rest of the body, then the CONTINUE records after it.
    unsigned long n = static_cast<unsigned long>(b.left());
    std::unique_ptr<unsigned char[]> data;
    const long next = getDataAndContinues(n, data);
    r.setSoundData(n ? data.release() : nullptr, n);
    r.getHeader()->length = static_cast<uint32_t>(next - getBodyStart());
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlObjProj& r)
{
    ZV_BODY(r);
    const long n = b.left();
    if (n > 0xFFFF)
        throw CsException(3002);
    r.setVbProj(b.owned(n), static_cast<unsigned short>(n));
    ZV_END(r);
}

bool XlParserVisitor::visit(XlOleSize& r)
{
    ZV_BODY(r);
    b.skip(2);
    r.setOleArea(b.newRef(true));
    ZV_END(r);
}

// Custom views.

bool XlParserVisitor::visit(XlUserBView& r)
{
    ZV_BODY(r);
    b.need(50);
    r.values1[0] = b.s32();
    r.values1[1] = b.s32();
    r.setGuid(b.owned(16));
    for (int32_t& v : r.values2)
        v = b.s32();
    r.value3 = b.s16();
    r.setOptions(b.u16());
    b.skip(2);
    r.value4 = b.s16();
    r.value5 = b.u16();
    r.setName(b.left() > 2 ? b.counted(true) : nullptr);
    ZV_END(r);
}

bool XlParserVisitor::visit(XlUsersViewBegin& r)
{
    ZV_BODY(r);
    b.need(64);
    r.setGuid(b.owned(16));
    r.tabIndex = b.s32();
    r.zoom = b.s32();
    r.gridlineColour = b.s32();
    r.selectedPane = b.s32();
    r.setOptions(b.u32());
    r.setTopLeftPaneArea(b.newRef(false));
    r.horizontalSplit = b.f64();
    r.verticalSplit = b.f64();
    r.rightPaneColumn = b.s16();
    r.bottomPaneRow = b.s16();
    ZV_END(r);
}

bool XlParserVisitor::visit(XlUsersViewEnd& r)
{
    ZV_BODY(r);
    r.flag = b.u16() & 1u;
    ZV_END(r);
}

// Scenarios.

bool XlParserVisitor::visit(XlScenMan& r)
{
    ZV_BODY(r);
    r.scenarioCount = b.u16();
    r.currentScenario = b.u16();
    r.shownScenario = b.s16();
    r.resultAreaCount = b.u16();
    b.need(8l * r.resultAreaCount);
    r.clearResultAreas();
    for (uint16_t i = 0; i < r.resultAreaCount; ++i)
    {
        std::unique_ptr<XlRef> ref(b.newRef(false));
        r.appendResultArea(ref.get());
        ref.release();
    }
    ZV_END(r);
}

bool XlParserVisitor::visit(XlScenario& r)
{
    ZV_BODY(r);
    const bool biff8 = r.getHeader()->version > 8;
    r.cellCount = b.s16();
    if (r.cellCount < 0)
        throw CsException(3002);
    r.locked = b.u8() & 1u;
    r.hidden = b.u8() & 1u;
    r.nameLength = b.u8();
    r.commentLength = b.u8();
    r.userLength = b.u8();
    auto text = [&](uint32_t count) { return b.chars(count, biff8 ? b.u8() : 0); };
    if (r.nameLength)
        r.setNameString(text(r.nameLength));
    if (r.userLength)
    {
        b.skip(2);
        r.setUserString(text(r.userLength));
    }
    if (r.commentLength)
    {
        b.skip(2);
        r.setCommentString(text(r.commentLength));
    }
    r.changingCells.resize(0);
    r.cellFormats.resize(0);
    r.clearCells();
    if (r.cellCount > 0)
    {
        // Positions and formats alone must fit before anything is made.
        b.need(6l * r.cellCount);
        for (long i = 0; i < 2l * r.cellCount; ++i)
            r.changingCells.push_back(b.u16());
        for (int16_t i = 0; i < r.cellCount; ++i)
        {
            const uint32_t count = biff8 ? b.u16() : b.u8();
            std::unique_ptr<XlString> value(biff8 ? b.optionAndChars(count) : b.chars(count, 0));
            r.appendCellValue(value.get());
            value.release();
        }
        for (int16_t i = 0; i < r.cellCount; ++i)
            r.cellFormats.push_back(b.u16());
    }
    ZV_END(r);
}

// Data consolidation.

bool XlParserVisitor::visit(XlDCon& r)
{
    ZV_BODY(r);
    r.functionIndex = b.u16();
    r.leftColumnLabels = b.u16() & 1u;
    r.topRowLabels = b.u16() & 1u;
    r.linkToSource = b.u16() & 1u;
    ZV_END(r);
}

namespace {

// A length (16-bit, 8-bit in older substreams), then for a length above 0
// an option byte (BIFF8) and the characters.
XlString* consolidationString(BodyReader& b, bool biff8, uint16_t& length)
{
    length = biff8 ? b.u16() : b.u8();
    if (length == 0)
        return nullptr;
    return b.chars(length, biff8 ? b.u8() : 0);
}

} // namespace

bool XlParserVisitor::visit(XlDConRef& r)
{
    ZV_BODY(r);
    r.setConsolidationArea(b.newRef(true));
    r.setBookString(consolidationString(b, r.getHeader()->version > 8, r.bookLength));
    ZV_END(r);
}

bool XlParserVisitor::visit(XlDConName& r)
{
    ZV_BODY(r);
    const bool biff8 = r.getHeader()->version > 8;
    r.setNameString(consolidationString(b, biff8, r.nameLength));
    r.setBookString(consolidationString(b, biff8, r.bookLength));
    ZV_END(r);
}

bool XlParserVisitor::visit(XlDConBin& r)
{
    ZV_BODY(r);
    const bool biff8 = r.getHeader()->version > 8;
    r.builtInIndex = b.u8();
    r.setNameString(consolidationString(b, biff8, r.nameLength));
    r.setBookString(consolidationString(b, biff8, r.bookLength));
    ZV_END(r);
}

// Routing, query and menu records.

bool XlParserVisitor::visit(XlDocRoute& r)
{
    ZV_BODY(r);
    r.recipientCount = b.s16();
    r.currentRecipient = b.s16();
    r.deliveryKind = b.s16();
    r.setOptions(b.u16());
    for (uint16_t& n : r.textLength)
        n = b.u16();
    r.addressLength = b.u32();
    long total = r.addressLength;
    for (uint16_t n : r.textLength)
        total += n;
    b.need(total);
    for (int i = 0; i < XlDocRoute::kTextCount; ++i)
        r.setText(static_cast<XlDocRoute::Text>(i), r.textLength[i] ? zeroTerminated(b, r.textLength[i]) : nullptr);
    const uint32_t n = r.addressLength;
    r.setOriginatorAddress(b.owned(n), n);
    ZV_END(r);
}

bool XlParserVisitor::visit(XlRecipName& r)
{
    ZV_BODY(r);
    const uint16_t nameLength = b.u16();
    const uint32_t addressLength = b.u32();
    b.need(static_cast<long>(nameLength) + static_cast<long>(addressLength));
    r.setRecipientName(nameLength ? zeroTerminated(b, nameLength) : nullptr);
    r.setRecipientAddress(b.owned(addressLength), addressLength);
    ZV_END(r);
}

bool XlParserVisitor::visit(XlQsi& r)
{
    ZV_BODY(r);
    r.setOptions(b.u16());
    r.autoFormat = b.s16();
    r.autoFormatOptions = b.s16();
    b.skip(4);
    r.setName(b.counted(true));
    ZV_END(r);
}

bool XlParserVisitor::visit(XlParamQry& r)
{
    ZV_BODY(r);
    b.need(6);
    r.dataType = b.s16();
    const uint16_t options = b.u16();
    r.kind = options & 3u;
    r.flag2 = (options >> 2) & 1u;
    r.flag3 = (options >> 3) & 1u;
    r.value = b.s16();
    const long n = b.left();
    r.setRgb(b.owned(n), static_cast<uint32_t>(n));
    ZV_END(r);
}

bool XlParserVisitor::visit(XlAddMenu& r)
{
    ZV_BODY(r);
    r.value1 = b.s16();
    r.value2 = b.s16();
    r.value3 = b.u8();
    r.flag = b.u8() & 1u;
    if (r.getHeader()->length != 6)
        for (int i = 0; i < XlAddMenu::kTextCount; ++i)
            r.setText(static_cast<XlAddMenu::Text>(i), b.counted(true));
    ZV_END(r);
}

bool XlParserVisitor::visit(XlDelMenu& r)
{
    ZV_BODY(r);
    r.value1 = b.s16();
    r.value2 = b.u8();
    r.flag1 = b.u8() & 1u;
    r.flag2 = b.u8() & 1u;
    ZV_END(r);
}

// Lists (read only).

namespace {

// A counted string into a string held by value.
void countedInto(BodyReader& b, XlString& out)
{
    std::unique_ptr<XlString> s(b.counted(true));
    if (s)
        out = *s;
    else
        out.reset();
}

} // namespace

void XlParserVisitor::parse(XlAutoFilterData& filter, unsigned long end)
{
    BodyReader b(*m_stream, m_strings, static_cast<long>(end));
    readFilterData(b, filter);
}

void XlParserVisitor::parse(XlListDataFormat& f, unsigned long end)
{
    BodyReader b(*m_stream, m_strings, static_cast<long>(end));
    b.skip(4);
    const uint32_t a = b.u32();
    const uint32_t w = b.u32();
    const uint32_t c = b.u32();
    if (f.isDecimalPlaceCountValid())
        f.setDecimalPlaceCount(a & 0xFFu);
    if (f.isHasFormulaValid())
        f.setHasFormula((a >> 23) & 1u);
    if (f.isShowAsPercentageValid())
        f.setShowAsPercentage(w & 1u);
    if (f.isIsRequiredValid())
        f.setIsRequired((c >> 1) & 1u);
    if (f.isHasMinimumBoundValid())
        f.setHasMinimumBound((c >> 2) & 1u);
    if (f.isHasMaximumBoundValid())
        f.setHasMaximumBound((c >> 3) & 1u);
    if (f.isHasDefaultValid())
        f.setHasDefault((c >> 4) & 1u);
    if (f.isFormulaValid())
    {
        b.skip(a & 0x200u ? 13 : 7);
        countedInto(b, f.getFormulaReference());
    }
    if (f.isDefaultStringValid())
        countedInto(b, f.getDefaultStringReference());
    else if (f.isDefaultNumberValid())
        f.setDefaultNumber(b.f64());
    else if (f.isDefaultCheckboxValid())
        f.setDefaultCheckbox(b.u32() != 0);
    b.skip(4);
}

void XlParserVisitor::parse(XlListXmlMap& map, unsigned long end)
{
    BodyReader b(*m_stream, m_strings, static_cast<long>(end));
    b.skip(10);
    countedInto(b, map.text);
}

void XlParserVisitor::parseListColumn(XlList& list, unsigned short, unsigned long end)
{
    BodyReader b(*m_stream, m_strings, static_cast<long>(end));
    ChAutoPtr<XlListColumn> holder(new XlListColumn());
    XlListColumn& c = *holder.getValue();
    b.u16();
    const uint16_t w = b.u16();
    c.dataFormat.setType(static_cast<XlListDataFormat::Type>(b.u32()));
    b.skip(4);
    c.setTotalsCalculation(static_cast<XlListColumn::TotalsCalculation>(b.u32()));
    // The lengths of the totals cell's and the insert row's differential
    // formats, which follow the names.
    const uint64_t totalsFormat = b.u32();
    if (w)
        b.skip(4);
    b.skip(4);
    const uint32_t flags = b.u32();
    c.hasFilter = flags & 1u;
    c.hasXmlMap = (flags >> 2) & 1u;
    const uint64_t skipped = totalsFormat + b.u32();
    b.skip(4);
    countedInto(b, c.columnName);
    if (list.headerRow)
        countedInto(b, c.caption);
    if (skipped > static_cast<uint64_t>(b.left()))
        throw CsException(3002);
    b.skip(static_cast<long>(skipped));
    if (c.hasFilter)
    {
        const uint32_t length = b.u32();
        b.skip(2);
        if (length)
        {
            if (length > static_cast<uint32_t>(b.left()))
                throw CsException(3002);
            const long filterEnd = b.pos() + static_cast<long>(length);
            parse(c.filter, static_cast<unsigned long>(filterEnd));
            b.skip(filterEnd - b.pos());
        }
    }
    if (c.dataFormat.type != XlListDataFormat::kNone)
        parse(c.dataFormat, static_cast<unsigned long>(b.end()));
    if (c.hasXmlMap)
        parse(c.xmlMap, static_cast<unsigned long>(b.end()));
    list.append(holder);
}

bool XlParserVisitor::visit(XlList& r)
{
    ZV_BODY(r);
    b.skip(4);
    b.ref(r.range);
    b.skip(27);
    r.id = b.u32();
    r.headerRow = b.u32() & 1u;
    r.totalsRow = b.u32() & 1u;
    b.skip(12);
    // Bit 14: the list names its SharePoint list; bit 20: it has an entry
    // id. Each is a counted string before the columns, there only then.
    const uint32_t options = b.u32();
    b.skip(32);
    countedInto(b, r.name);
    const uint16_t count = b.u16();
    if (options & (1u << 14))
        countedInto(b, r.secondName);
    else
        r.secondName.reset();
    if (options & (1u << 20))
    {
        XlString entry;
        countedInto(b, entry);
    }
    r.columns.clear();
    for (uint16_t i = 0; i < count; ++i)
        parseListColumn(r, i, static_cast<unsigned long>(b.end()));
    // The whole record, continuations included, for writing it back.
    const long at = b.pos();
    const long start = getBodyStart() - 4;
    r.readBytes.resize(static_cast<size_t>(b.end() - start));
    m_stream->seek(static_cast<int32_t>(start), STG_START);
    uint32_t n = static_cast<uint32_t>(r.readBytes.size());
    m_stream->read(r.readBytes.data(), &n);
    if (n != r.readBytes.size())
        throw CsException(3002);
    m_stream->seek(static_cast<int32_t>(at), STG_START);
    ZV_END(r);
}
