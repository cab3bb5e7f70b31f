// Writing the sheet-feature records: conditional formats with their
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
#include "formats/excel/XlPublishingRecords.h"
#include "formats/excel/XlRecordWriting.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlRouting.h"
#include "formats/excel/XlScenarioTable.h"
#include "formats/excel/XlSortInfo.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <memory>

namespace {

using namespace XlHLinkGuid;

void raw(SsrwOOStream& s, const unsigned char* p, uint32_t n)
{
    if (!p || !n)
        return;
    uint32_t done = n;
    s.write(p, &done);
    if (done != n)
        throw CsException(1);
}

void zeros(SsrwOOStream& s, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
        s.writeByte(0);
}

// Records whose size follows from what they hold: declared at the largest
// body, the length is patched to what was written.
void string16(XlWriterVisitor& w, const XlString* s)
{
    unsigned long limit = w.getRecordLimit();
    w.writeBiffString(s, &limit, XlWriterVisitor::kCount16);
}

void optionAndChars(XlWriterVisitor& w, const XlString* s)
{
    unsigned long limit = w.getRecordLimit();
    w.writeBiffString(s, &limit, XlWriterVisitor::kNoCount);
}

// A counted string, or a 16-bit 0 (and an option byte 0 when asked).
void countedOrZero(XlWriterVisitor& w, const XlString* s, bool optionWithEmpty)
{
    if (s)
    {
        string16(w, s);
        return;
    }
    w.getStream()->writeLEword(0);
    if (optionWithEmpty)
        w.getStream()->writeByte(0);
}

void ref(SsrwOOStream& s, const XlRef* r, bool shortForm)
{
    const XlRef empty(shortForm);
    const XlRef& v = r ? *r : empty;
    s.writeLEshort(v.firstRow);
    s.writeLEshort(v.lastRow);
    if (shortForm)
    {
        s.writeByte(static_cast<unsigned char>(v.firstColumn));
        s.writeByte(static_cast<unsigned char>(v.lastColumn));
    }
    else
    {
        s.writeLEshort(v.firstColumn);
        s.writeLEshort(v.lastColumn);
    }
}

void writeDXf(XlWriterVisitor& w, const XlDXf& d)
{
    SsrwOOStream& s = *w.getStream();
    raw(s, d.header, 6);
    const unsigned char parts = d.header[3];
    if (parts & XlDXf::kNumberFormatBit)
    {
        const XlDXfUserFmt fallback((d.header[4] & 1u) != 0);
        const XlDXfUserFmt& f = d.numberFormat ? *d.numberFormat : fallback;
        if (f.userFormat && f.formatText)
        {
            s.writeLEword(f.getPersistLength());
            string16(w, f.formatText);
        }
        else if (f.userFormat)
        {
            s.writeLEword(0);
        }
        else
        {
            s.writeLEshort(f.formatId);
        }
    }
    if (parts & XlDXf::kFontBit)
    {
        const XlDXfFont fallback;
        const XlDXfFont& f = d.font ? *d.font : fallback;
        // The name field: count, option byte and characters cut to fit.
        unsigned char field[XlDXfFont::kNameField] = {};
        if (f.name)
        {
            const OcText& t = f.name->text;
            const bool wide = !OcText::isSingleByteEncoding(t.m_encoding);
            const uint32_t room = (XlDXfFont::kNameField - 2) / (wide ? 2 : 1);
            const uint32_t count = std::min<uint32_t>(t.m_length, room);
            field[0] = static_cast<unsigned char>(count);
            field[1] = wide ? 1 : 0;
            for (uint32_t i = 0; i < count; ++i)
            {
                const unsigned short u = t.getCharacter(i);
                if (wide)
                {
                    field[2 + 2 * i] = static_cast<unsigned char>(u);
                    field[3 + 2 * i] = static_cast<unsigned char>(u >> 8);
                }
                else
                {
                    field[2 + i] = static_cast<unsigned char>(u);
                }
            }
        }
        raw(s, field, sizeof field);
        s.writeLEdword(f.height);
        s.writeLEdword((f.style & 0xB3u) | ((f.style & 0x04u) || f.underline ? 0x04u : 0u));
        s.writeLEshort(f.weight);
        s.writeLEword(static_cast<uint16_t>(f.escapement));
        s.writeByte(static_cast<unsigned char>(f.underline));
        s.writeByte(f.family);
        s.writeByte(f.charset);
        s.writeByte(f.extra);
        for (uint32_t v : f.values)
            s.writeLEdword(v);
        s.writeByte(static_cast<unsigned char>(f.fontIndex));
        s.writeByte(0);
    }
    if (parts & XlDXf::kAlignmentBit)
    {
        const XlDXfAlign fallback;
        const XlDXfAlign& a = d.alignment ? *d.alignment : fallback;
        s.writeByte(static_cast<unsigned char>((a.horizontal & 7u) | (a.wrap ? 8u : 0u) | ((a.vertical & 7u) << 4)));
        s.writeByte(static_cast<unsigned char>(a.rotation));
        s.writeLEword(static_cast<uint16_t>((a.indent & 0x0F) | (a.shrinkToFit ? 0x10 : 0)));
        s.writeLEdword(a.relativeIndent);
    }
    if (parts & XlDXf::kBordersBit)
    {
        const XlDXfBorders fallback;
        const XlDXfBorders& b = d.borders ? *d.borders : fallback;
        s.writeLEword(static_cast<uint16_t>((b.left & 0x0F) | ((b.right & 0x0F) << 4) | ((b.top & 0x0F) << 8) |
                                            ((b.bottom & 0x0F) << 12)));
        s.writeLEword(static_cast<uint16_t>((b.leftColour & 0x7F) | ((b.rightColour & 0x7F) << 7)));
        s.writeLEdword(static_cast<uint32_t>((b.topColour & 0x7F) | ((b.bottomColour & 0x7F) << 7)));
    }
    if (parts & XlDXf::kPatternBit)
    {
        const XlDXfPattern fallback;
        const XlDXfPattern& p = d.pattern ? *d.pattern : fallback;
        s.writeLEword(static_cast<uint16_t>((p.pattern & 0x3F) << 10));
        s.writeLEword(static_cast<uint16_t>((p.foreground & 0x7F) | ((p.background & 0x7F) << 7)));
    }
    if (parts & XlDXf::kProtectionBit)
    {
        const XlDXfProtect fallback;
        const XlDXfProtect& p = d.protection ? *d.protection : fallback;
        s.writeLEword(static_cast<uint16_t>((p.locked ? 1 : 0) | (p.hidden ? 2 : 0)));
    }
}

void writeDoper(SsrwOOStream& s, const XlDoper* d)
{
    if (!d)
    {
        // A missing condition is an empty one.
        zeros(s, XlDoper::kSize);
        return;
    }
    uint32_t type = d->valueType;
    long rk = 1;
    if (type == 2)
    {
        // Numbers are never rounded: without an exact RK form, a double.
        rk = XlRk::encode(d->number);
        if (rk == 1)
            type = 4;
    }
    s.writeByte(static_cast<unsigned char>(type));
    s.writeByte(static_cast<unsigned char>(d->comparison));
    switch (type)
    {
    case 2:
        s.writeLElong(static_cast<int32_t>(rk));
        s.writeLEdword(0);
        break;
    case 4:
        s.writeLEdouble(d->number);
        break;
    case 6:
        s.writeLEdword(0);
        s.writeByte(d->stringLength);
        zeros(s, 3);
        break;
    case 8:
        s.writeByte(d->value);
        s.writeByte(d->isError);
        zeros(s, 6);
        break;
    default:
        zeros(s, 8);
        break;
    }
}

// A hyperlink counted string: count with the NUL, UTF-16 units, NUL.
void linkString(SsrwOOStream& s, const XlString& t)
{
    s.writeLEdword(t.text.m_length + 1);
    for (uint32_t i = 0; i < t.text.m_length; ++i)
        s.writeLEword(t.text.getCharacter(i));
    s.writeLEword(0);
}


// 8-bit text with its terminating zero byte.
void zeroTerminated(SsrwOOStream& s, const XlString& t)
{
    for (uint32_t i = 0; i < t.text.m_length; ++i)
        s.writeByte(static_cast<unsigned char>(t.text.getCharacter(i)));
    s.writeByte(0);
}

} // namespace

// Conditional formats.

bool XlWriterVisitor::visit(XlCondFmt& r)
{
    r.getHeader()->length = 12u + 8u * r.ranges.m_count;
    beginWrite(r);
    m_stream->writeLEshort(r.ruleCount);
    m_stream->writeLEword(r.toughRecalc & 1u);
    ref(*m_stream, r.bounds, false);
    m_stream->writeLEword(static_cast<uint16_t>(r.ranges.m_count));
    for (uint32_t i = 0; i < r.ranges.m_count; ++i)
        ref(*m_stream, r.ranges.at(i), false);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlCf& r)
{
    beginSized(*this, r);
    m_stream->writeByte(static_cast<unsigned char>(r.conditionType));
    m_stream->writeByte(static_cast<unsigned char>(r.comparison));
    const int16_t first = r.firstFormula ? r.firstFormulaSize : 0;
    const int16_t second = r.secondFormula ? r.secondFormulaSize : 0;
    m_stream->writeLEshort(first);
    m_stream->writeLEshort(second);
    if (r.format)
        writeDXf(*this, *r.format);
    else
        zeros(*m_stream, 6);
    raw(*m_stream, r.firstFormula, first > 0 ? static_cast<uint32_t>(first) : 0);
    raw(*m_stream, r.secondFormula, second > 0 ? static_cast<uint32_t>(second) : 0);
    endWrite();
    return true;
}

// Data validation.

bool XlWriterVisitor::visit(XlDVal& r)
{
    r.getHeader()->length = 18;
    beginWrite(r);
    m_stream->writeLEword(static_cast<uint16_t>((r.windowClosed & 1u) | (r.windowPinned & 1u) << 1 |
                                                (r.cached & 1u) << 2));
    m_stream->writeLElong(r.left);
    m_stream->writeLElong(r.top);
    m_stream->writeLElong(r.dropDownId);
    m_stream->writeLEdword(r.ruleCount);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlDV& r)
{
    beginSized(*this, r);
    // Each field kept to its own bits; an operator never set is written as
    // "between" (0).
    const uint32_t op = r.comparison ? r.comparison - 1u : 0u;
    const uint32_t flags = (r.valueType & 0xFu) | (r.errorStyle & 7u) << 4 | (r.listInFormula & 1u) << 7 |
                           (r.allowBlank & 1u) << 8 | (r.suppressDropDown & 1u) << 9 |
                           static_cast<uint32_t>(r.imeMode) << 10 | (r.showInputMessage & 1u) << 18 |
                           (r.showErrorMessage & 1u) << 19 | (op & 0xFu) << 20;
    m_stream->writeLEdword(flags);
    string16(*this, r.promptTitle);
    string16(*this, r.errorTitle);
    string16(*this, r.prompt);
    string16(*this, r.error);
    // A rule without a formula writes an empty one: both words are required.
    for (const XlSxFmla* f : {r.minFormula, r.maxFormula})
    {
        const uint16_t n = f && f->tokens ? f->size : 0;
        m_stream->writeLEword(n);
        m_stream->writeLEword(f ? f->reserved : 0);
        raw(*m_stream, n ? f->tokens : nullptr, n);
    }
    m_stream->writeLEword(static_cast<uint16_t>(r.ranges.m_count));
    for (uint32_t i = 0; i < r.ranges.m_count; ++i)
        ref(*m_stream, r.ranges.at(i), false);
    endWrite();
    return true;
}

// Hyperlinks.

bool XlWriterVisitor::visit(XlHLink& r)
{
    if (r.raw)
    {
        r.getHeader()->length = r.rawLength;
        beginWrite(r);
        raw(*m_stream, r.raw, r.rawLength);
        endWrite();
        return true;
    }
    beginSized(*this, r);
    SsrwOOStream& s = *m_stream;
    ref(s, r.area, false);
    raw(s, kStdLink, 16);
    s.writeLEdword(2);
    XlHLinkTypeEnum type = r.type;
    // A link whose moniker lacks its target is written without one.
    if ((type == kXlHLinkUrl || type == kXlHLinkString) && !r.path)
        type = kXlHLinkNone;
    if (type == kXlHLinkFile && !r.shortPath)
        type = kXlHLinkNone;
    uint32_t options = r.getOptions() & ~0x101u;
    if (type != kXlHLinkNone)
        options |= 0x01;
    if (type == kXlHLinkString)
        options |= 0x100;
    s.writeLEdword(options);
    if (r.description)
        linkString(s, *r.description);
    if (r.targetFrame)
        linkString(s, *r.targetFrame);
    switch (type)
    {
    case kXlHLinkString:
        linkString(s, *r.path);
        break;
    case kXlHLinkUrl:
        raw(s, kUrlMoniker, 16);
        s.writeLEdword((r.path->text.m_length + 1) * 2);
        for (uint32_t i = 0; i < r.path->text.m_length; ++i)
            s.writeLEword(r.path->text.getCharacter(i));
        s.writeLEword(0);
        break;
    case kXlHLinkFile:
        raw(s, kFileMoniker, 16);
        s.writeLEword(r.upLevelCount);
        s.writeLEdword(r.shortPath->text.m_length + 1);
        zeroTerminated(s, *r.shortPath);
        s.writeLEdword(0xDEADFFFFu);
        zeros(s, 20);
        if (r.path)
        {
            const uint32_t bytes = 2 * r.path->text.m_length;
            s.writeLEdword(bytes + 6);
            s.writeLEdword(bytes);
            s.writeLEword(3);
            for (uint32_t i = 0; i < r.path->text.m_length; ++i)
                s.writeLEword(r.path->text.getCharacter(i));
        }
        else
        {
            s.writeLEdword(0);
        }
        break;
    default:
        break;
    }
    if (r.textMark)
        linkString(s, *r.textMark);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlHLinkToolTip& r)
{
    const uint32_t units = r.text ? r.text->text.m_length : 0;
    r.getHeader()->length = 10 + 2 * units;
    beginWrite(r);
    m_stream->writeLEword(0x0800);
    ref(*m_stream, r.area, false);
    for (uint32_t i = 0; i < units; ++i)
        m_stream->writeLEword(r.text->text.getCharacter(i));
    endWrite();
    return true;
}

// Auto filter.

bool XlWriterVisitor::visit(XlAutoFilterInfo& r)
{
    r.getHeader()->length = 2;
    beginWrite(r);
    m_stream->writeLEshort(r.dropDownCount);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlFilterMode& r)
{
    r.getHeader()->length = 0;
    beginWrite(r);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlDoper& d)
{
    writeDoper(*m_stream, &d);
    return true;
}

bool XlWriterVisitor::visit(XlAutoFilter& r)
{
    r.getHeader()->length = r.getPersistLength();
    beginWrite(r);
    m_stream->writeLEword(r.columnIndex);
    m_stream->writeLEword(r.getOptions());
    writeDoper(*m_stream, r.firstCondition);
    writeDoper(*m_stream, r.secondCondition);
    for (const XlDoper* d : {r.firstCondition, r.secondCondition})
        if (d && d->valueType == 6 && d->stringLength && d->string)
            optionAndChars(*this, d->string);
    raw(*m_stream, r.tail, r.tailLength);
    endWrite();
    return true;
}

// Sort settings.

bool XlWriterVisitor::visit(XlSort& r)
{
    r.getHeader()->length = r.getPersistLength();
    beginWrite(r);
    m_stream->writeLEword(r.getOptions());
    for (const XlString* k : r.keys)
        m_stream->writeByte(static_cast<unsigned char>(k ? k->text.m_length : 0));
    for (const XlString* k : r.keys)
        if (k)
            optionAndChars(*this, k);
    if (!r.keys[2])
        m_stream->writeByte(0x3F);
    endWrite();
    return true;
}

// Publishing, sound, project and embedded-object records.

bool XlWriterVisitor::visit(XlPub& r)
{
    r.getHeader()->length = 44u + (r.alias ? r.aliasLength : 0u);
    beginWrite(r);
    m_stream->writeLEword(static_cast<uint16_t>((r.flag0 ? 1 : 0) | (r.flag1 ? 2 : 0)));
    ref(*m_stream, r.publishedArea, true);
    XlSec empty;
    visit(r.section ? *r.section : empty);
    raw(*m_stream, r.alias, r.aliasLength);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSub& r)
{
    const uint16_t alias = r.alias && r.aliasLength > 0 ? static_cast<uint16_t>(r.aliasLength) : 0;
    r.getHeader()->length = 50u + alias + (r.publisherPath ? 1u + r.publisherPath->text.m_length : 0u);
    beginWrite(r);
    ref(*m_stream, r.subscribedArea, true);
    m_stream->writeLEshort(r.value1);
    m_stream->writeLEshort(r.value2);
    m_stream->writeLEword(r.flag ? 2 : 0);
    m_stream->writeLEshort(static_cast<int16_t>(alias));
    XlSec empty;
    visit(r.section ? *r.section : empty);
    raw(*m_stream, r.alias, alias);
    if (r.publisherPath)
    {
        const uint32_t n = std::min<uint32_t>(r.publisherPath->text.m_length, 255);
        m_stream->writeByte(static_cast<unsigned char>(n));
        for (uint32_t i = 0; i < n; ++i)
            m_stream->writeByte(static_cast<unsigned char>(r.publisherPath->text.getCharacter(i)));
    }
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlEdg& r)
{
    r.getHeader()->length = 8;
    beginWrite(r);
    m_stream->writeLEdword(r.value1);
    m_stream->writeLEword(r.value2);
    m_stream->writeLEword(0);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlLpr& r)
{
    beginSized(*this, r);
    m_stream->writeLEword(static_cast<uint16_t>((r.flags[0] ? 1 : 0) | (r.flags[1] ? 2 : 0) | (r.flags[2] ? 4 : 0)));
    for (int16_t v : r.values)
        m_stream->writeLEshort(v);
    countedOrZero(*this, r.printerName, false);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSound& r)
{
    // The sound bytes continue in CONTINUE records of exact lengths.
    const uint32_t total = r.soundData ? r.soundLength : 0;
    const unsigned long first = std::min<unsigned long>(8ul + total, kMaxBody);
    r.getHeader()->length = static_cast<uint32_t>(first);
    writeOwnHeader(0x0096, first);
    m_stream->writeLEshort(static_cast<int16_t>(r.format));
    m_stream->writeLEword(static_cast<uint16_t>(r.value));
    m_stream->writeLEdword(total);
    if (total)
        writeDataAndContinues(r.soundData, total, first - 8);
    return true;
}

bool XlWriterVisitor::visit(XlObjProj& r)
{
    r.getHeader()->length = r.project ? r.projectLength : 0;
    beginWrite(r);
    raw(*m_stream, r.project, r.projectLength);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlOleSize& r)
{
    r.getHeader()->length = 8;
    beginWrite(r);
    m_stream->writeLEword(0);
    ref(*m_stream, r.oleArea, true);
    endWrite();
    return true;
}

// Custom views.

bool XlWriterVisitor::visit(XlUserBView& r)
{
    beginSized(*this, r);
    SsrwOOStream& s = *m_stream;
    s.writeLElong(r.values1[0]);
    s.writeLElong(r.values1[1]);
    if (r.guid)
        raw(s, r.guid, 16);
    else
        zeros(s, 16);
    for (int32_t v : r.values2)
        s.writeLElong(v);
    s.writeLEshort(r.value3);
    s.writeLEword(r.getOptions());
    s.writeLEword(0x3F3F);
    s.writeLEshort(r.value4);
    s.writeLEword(r.value5);
    countedOrZero(*this, r.name, false);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlUsersViewBegin& r)
{
    r.getHeader()->length = 64;
    beginWrite(r);
    SsrwOOStream& s = *m_stream;
    if (r.guid)
        raw(s, r.guid, 16);
    else
        zeros(s, 16);
    s.writeLElong(r.tabIndex);
    s.writeLElong(r.zoom);
    s.writeLElong(r.gridlineColour);
    s.writeLElong(r.selectedPane);
    s.writeLEdword(r.getOptions());
    ref(s, r.topLeftPane, false);
    s.writeLEdouble(r.horizontalSplit);
    s.writeLEdouble(r.verticalSplit);
    s.writeLEshort(r.rightPaneColumn);
    s.writeLEshort(r.bottomPaneRow);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlUsersViewEnd& r)
{
    r.getHeader()->length = 2;
    beginWrite(r);
    m_stream->writeLEword(r.flag & 1u);
    endWrite();
    return true;
}

// Scenarios.

bool XlWriterVisitor::visit(XlScenMan& r)
{
    // The result areas held, with their count.
    const uint32_t count = r.resultAreas.m_count;
    r.getHeader()->length = 8u + 8u * count;
    beginWrite(r);
    m_stream->writeLEword(r.scenarioCount);
    m_stream->writeLEword(r.currentScenario);
    m_stream->writeLEshort(r.shownScenario);
    m_stream->writeLEword(static_cast<uint16_t>(count));
    for (uint32_t i = 0; i < count; ++i)
        ref(*m_stream, r.resultAreas.at(i), false);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlScenario& r)
{
    beginSized(*this, r);
    SsrwOOStream& s = *m_stream;
    const uint32_t cells = std::min<uint32_t>(
        {static_cast<uint32_t>(r.cellCount > 0 ? r.cellCount : 0), r.cellValues.m_count, r.cellFormats.m_count,
         r.changingCells.m_count / 2});
    s.writeLEshort(static_cast<int16_t>(cells));
    s.writeByte(r.locked & 1u);
    s.writeByte(r.hidden & 1u);
    s.writeByte(static_cast<unsigned char>(r.name ? r.name->text.m_length : 0));
    s.writeByte(static_cast<unsigned char>(r.comment ? r.comment->text.m_length : 0));
    s.writeByte(static_cast<unsigned char>(r.user ? r.user->text.m_length : 0));
    if (r.name && r.name->text.m_length)
        optionAndChars(*this, r.name);
    if (r.user && r.user->text.m_length)
        string16(*this, r.user);
    if (r.comment && r.comment->text.m_length)
        string16(*this, r.comment);
    for (uint32_t i = 0; i < 2 * cells; ++i)
        s.writeLEword(r.changingCells.at(i));
    for (uint32_t i = 0; i < cells; ++i)
        string16(*this, r.getCellValue(i));
    for (uint32_t i = 0; i < cells; ++i)
        s.writeLEword(r.cellFormats.at(i));
    endWrite();
    return true;
}

// Data consolidation.

bool XlWriterVisitor::visit(XlDCon& r)
{
    r.getHeader()->length = 8;
    beginWrite(r);
    m_stream->writeLEword(static_cast<uint16_t>(r.functionIndex));
    m_stream->writeLEword(r.leftColumnLabels ? 1 : 0);
    m_stream->writeLEword(r.topRowLabels ? 1 : 0);
    m_stream->writeLEword(r.linkToSource ? 1 : 0);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlDConRef& r)
{
    beginWrite(r);
    // The declared length as read decides the trailing byte.
    const unsigned long declaredEnd = getRecordLimit();
    ref(*m_stream, r.area, true);
    if (r.book)
    {
        string16(*this, r.book);
        if (static_cast<unsigned long>(m_stream->getPos()) + 1 == declaredEnd)
            m_stream->writeByte(0);
    }
    else
    {
        m_stream->writeLEword(0);
    }
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlDConName& r)
{
    beginSized(*this, r);
    countedOrZero(*this, r.name, false);
    countedOrZero(*this, r.book, false);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlDConBin& r)
{
    beginSized(*this, r);
    m_stream->writeByte(static_cast<unsigned char>(r.builtInIndex));
    countedOrZero(*this, r.name, false);
    countedOrZero(*this, r.book, false);
    endWrite();
    return true;
}

// Routing, query and menu records.

bool XlWriterVisitor::visit(XlDocRoute& r)
{
    beginSized(*this, r);
    SsrwOOStream& s = *m_stream;
    s.writeLEshort(r.recipientCount);
    s.writeLEshort(r.currentRecipient);
    s.writeLEshort(static_cast<int16_t>(r.deliveryKind));
    s.writeLEword(r.getOptions());
    for (const XlString* t : r.texts)
        s.writeLEword(static_cast<uint16_t>(t ? t->text.m_length + 1 : 0));
    const uint32_t address = r.address ? r.addressLength : 0;
    s.writeLEdword(address);
    for (const XlString* t : r.texts)
        if (t)
            zeroTerminated(s, *t);
    raw(s, r.address, address);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlRecipName& r)
{
    beginSized(*this, r);
    const uint32_t address = r.address ? r.addressLength : 0;
    m_stream->writeLEword(static_cast<uint16_t>(r.name ? r.name->text.m_length + 1 : 0));
    m_stream->writeLEdword(address);
    if (r.name)
        zeroTerminated(*m_stream, *r.name);
    raw(*m_stream, r.address, address);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlQsi& r)
{
    beginSized(*this, r);
    m_stream->writeLEword(r.getOptions());
    m_stream->writeLEshort(r.autoFormat);
    m_stream->writeLEshort(r.autoFormatOptions);
    m_stream->writeLEdword(0);
    countedOrZero(*this, r.name, true);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlParamQry& r)
{
    const uint32_t rest = r.rgb ? r.rgbLength : 0;
    r.getHeader()->length = 6 + rest;
    beginWrite(r);
    m_stream->writeLEshort(r.dataType);
    m_stream->writeLEword(static_cast<uint16_t>((r.kind & 3u) | (r.flag2 ? 4 : 0) | (r.flag3 ? 8 : 0)));
    m_stream->writeLEshort(r.value);
    raw(*m_stream, r.rgb, rest);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlAddMenu& r)
{
    beginSized(*this, r);
    m_stream->writeLEshort(r.value1);
    m_stream->writeLEshort(r.value2);
    m_stream->writeByte(r.value3);
    m_stream->writeByte(r.flag & 1u);
    for (const XlString* s : r.strings)
        countedOrZero(*this, s, true);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlDelMenu& r)
{
    r.getHeader()->length = 5;
    beginWrite(r);
    m_stream->writeLEshort(r.value1);
    m_stream->writeByte(r.value2);
    m_stream->writeByte(r.flag1 & 1u);
    m_stream->writeByte(r.flag2 & 1u);
    endWrite();
    return true;
}
