// Sheet feature records: conditional formats with their differential
// formats, hyperlinks, auto filters, sort settings, custom views, scenarios,
// consolidation, routing, query, menu, publishing, sound, project and
// embedded-object records.
#include "formats/excel/XlAutoFilterTable.h"
#include "formats/excel/XlCell.h"
#include "formats/excel/XlConditionalFormatTable.h"
#include "formats/excel/XlCustomViewTable.h"
#include "formats/excel/XlDXf.h"
#include "formats/excel/XlDataConsolidationInfo.h"
#include "formats/excel/XlDataValidityTable.h"
#include "formats/excel/XlHyperlinkTable.h"
#include "formats/excel/XlObjectFactory.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlPublishingRecords.h"
#include "formats/excel/XlRecordFactory.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlRouting.h"
#include "formats/excel/XlScenarioTable.h"
#include "formats/excel/XlSortInfo.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/excel/tests/XlRecordTestSupport.h"
#include "formats/storage/SsrwOOVectorStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>

namespace xl_sheet_features_test {

using namespace xltest;

namespace {

// A hyperlink string: 32-bit count with the NUL, UTF-16 units and the NUL.
Bytes linkString(const std::string& s)
{
    // The count includes the closing NUL: "Site" gives 5, followed by 10 bytes of characters.
    Bytes b = le32s({static_cast<uint32_t>(s.size() + 1)});
    for (char c : s)
        put16(b, static_cast<unsigned char>(c));
    put16(b, 0);
    return b;
}

// These 16 bytes follow the cell area in the structured hyperlink bodies below. The two constants
// after it stand where a moniker class is expected and choose between a URL and a file link.
const Bytes kStdLink = bytesOf({0xD0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11, 0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B,
                                0xA9, 0x0B});
const Bytes kUrlMoniker = bytesOf({0xE0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11, 0x8C, 0x82, 0x00, 0xAA, 0x00,
                                   0x4B, 0xA9, 0x0B});
const Bytes kFileMoniker = bytesOf({0x03, 0x03, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46});

// A DXF header with the given parts byte (fourth) and user-format byte (fifth).
Bytes dxfHeader(unsigned parts, unsigned fifth = 0)
{
    // In the parts byte 0x04 announces a font and 0x20 a pattern. A fifth byte of 1 says the
    // number format is given as text, as in the case with every part.
    return bytesOf({0, 0, 0, parts, fifth, 0});
}

Bytes fontPart(const std::string& name)
{
    // The name has a fixed field of 64 bytes: count, option byte, then the characters from byte 2
    // on. A name passed here may have at most 62 characters. Without a name the field stays zero.
    Bytes field(64, 0);
    if (!name.empty())
    {
        field[0] = static_cast<unsigned char>(name.size());
        std::memcpy(field.data() + 2, name.data(), name.size());
    }
    return join({field, le32s({240, 0x06}), le16s({700, 0}), bytesOf({1, 2, 0, 0}),
                 le32s({10, 0, 0, 1, 1, 1, 0, 0, 0}), bytesOf({5, 0})});
}

// CONDFMT and CF records go through runRoundTrips. In its table an empty fourth field means "the
// same bytes as the body", not an empty record; expected bytes are given where writing changes
// something.
TEST(XlSheetFeatures, ConditionalFormatsReadAndWriteBack)
{
    // The formula sizes 3 and 0 stand before the format, the tokens after it. The pattern is
    // 0x0400 >> 10 = 1. The colour word 0x0A0A is 20 * 128 + 10, so the low seven bits give
    // foreground 10 and the next seven background 20.
    const Bytes patternOnly = join({bytesOf({1, 5}), le16s({3, 0}), dxfHeader(0x20), le16s({0x0400, 0x0A0A}),
                                    bytesOf({0x1E, 0x07, 0x00})});
    // Parts follow in a fixed order: number format, font, alignment, borders, pattern, protection.
    // The number format starts with its own length of 8, which counts the length word too: 2 + 3 +
    // 3 characters.
    const Bytes full = join({bytesOf({2, 0}), le16s({3, 0}), dxfHeader(0x7E, 1),
                             join({le16s({8}), counted("0.0")}), fontPart("Arial"),
                             bytesOf({0x3A, 45}), le16s({0x13}), le32s({0}), le16s({0x2121, 0x0A0A}),
                             le32s({0x0A0A}), le16s({0x4400, 0x0A0A}), le16s({3}), bytesOf({0x1E, 0x07, 0x00})});
    // Justify-last, reading order and the diagonal fields are not kept.
    const Bytes fullDropped = join({bytesOf({2, 0}), le16s({3, 0}), dxfHeader(0x7E, 1),
                                    join({le16s({8}), counted("0.0")}), fontPart("Arial"),
                                    bytesOf({0x3A, 45}), le16s({0x13}), le32s({0}), le16s({0x2121, 0x0A0A}),
                                    le32s({0x0A0A}), le16s({0x4400, 0x0A0A}), le16s({3}), bytesOf({0x1E, 0x07, 0x00})});
    runRoundTrips({
        {"CONDFMT", 0x01B0, join({le16s({2, 1}), le16s({1, 5, 0, 2}), le16s({2}), le16s({1, 2, 0, 0, 4, 5, 1, 2})}),
         {},
         [](std::unique_ptr<XlRecord>& r) {
             XlCondFmt& c = as<XlCondFmt>(r);
             EXPECT_EQ(2, c.ruleCount);
             // ASSERT leaves just this lambda; it guards the getCellRange(1) below, and
             // runRoundTrips still goes on to write the record.
             ASSERT_EQ(2u, c.ranges.m_count);
             EXPECT_EQ(5, c.getCellRange(1)->lastRow);
         }},
        {"CONDFMT keeps only bit 0 of its second word", 0x01B0, join({le16s({1, 0x0103}), le16s({0, 0, 0, 0, 0})}),
         join({le16s({1, 1}), le16s({0, 0, 0, 0, 0})}), nullptr},
        {"CF with a pattern only", 0x01B1, patternOnly, {},
         [](std::unique_ptr<XlRecord>& r) {
             XlCf& c = as<XlCf>(r);
             ASSERT_NE(nullptr, c.format);
             // A part whose bit is clear stays null, so users of a format must test each part
             // before reading it.
             EXPECT_EQ(nullptr, c.format->font);
             ASSERT_NE(nullptr, c.format->pattern);
             EXPECT_EQ(1u, c.format->pattern->pattern);
             EXPECT_EQ(10, c.format->pattern->foreground);
             EXPECT_EQ(20, c.format->pattern->background);
             // A formula size of 0 gives a null pointer, not an empty formula.
             EXPECT_EQ(nullptr, c.secondFormula);
         }},
        {"CF with every part", 0x01B1, full, fullDropped,
         [](std::unique_ptr<XlRecord>& r) {
             XlCf& c = as<XlCf>(r);
             ASSERT_NE(nullptr, c.format->numberFormat);
             EXPECT_EQ("0.0", textOf(c.format->numberFormat->formatText));
             EXPECT_EQ(8, c.format->numberFormat->getPersistLength());
             EXPECT_EQ("Arial", textOf(c.format->font->name));
             EXPECT_EQ(700, c.format->font->weight);
             EXPECT_EQ(45, c.format->alignment->rotation);
             // The border word 0x2121 holds one line style in each group of four bits; top is the
             // third group from the low end (1) and bottom the fourth (2).
             EXPECT_EQ(1u, c.format->borders->top);
             EXPECT_EQ(2u, c.format->borders->bottom);
             // Bit 0 of the protection word is locked and bit 1 hidden, so the value 3 sets both.
             EXPECT_EQ(1, c.format->protection->locked);
             EXPECT_EQ(1, c.format->protection->hidden);
         }},
    });
}

TEST(XlSheetFeatures, DifferentialFormatParts)
{
    XlDXf d;
    d.setFontChanges(new XlDXfFont());
    d.setPatternChanges(new XlDXfPattern());
    // The setters keep the parts byte in step with the parts: 0x04 for the font and 0x20 for the
    // pattern make 0x24.
    EXPECT_EQ(0x24, d.header[3]);
    XlHeader h(0x01B1, 0, 9);
    XlCf cf(h);
    cf.setDifferentialFormat(new XlDXf());
    // A format without parts is still written as its six header bytes. The rule's type and
    // operator go out as 1 although neither was set here.
    EXPECT_EQ(record(0x01B1, join({bytesOf({1, 1}), le16s({0, 0}), Bytes(6, 0)})), written(cf));
    // The plain pointer is kept because the format is changed once more after the rule has taken
    // it over.
    XlDXf* font = new XlDXf();
    font->setFontChanges(new XlDXfFont());
    cf.setDifferentialFormat(font);
    const Bytes out = written(cf);
    // 4 bytes of record header, 6 of type, operator and formula sizes, 6 of DXF header, then the
    // font part.
    ASSERT_EQ(4u + 6u + 6u + XlDXfFont::kSize, out.size());
    // The font part begins at 4 + 6 + 6 = 16, and its first 64 bytes are the name field, all zero
    // while no name is set.
    EXPECT_EQ(Bytes(64, 0), Bytes(out.begin() + 16, out.begin() + 80));
    // Names too long for the field are cut to fit it.
    std::unique_ptr<XlString> longName(new XlString());
    longName->setString(std::string(80, 'n').c_str());
    font->font->setName(longName.release());
    // The font part has a fixed size. An 80-character name must not make it grow, or the parts
    // after it would be read from the wrong place.
    EXPECT_EQ(4u + 6u + 6u + XlDXfFont::kSize, written(cf).size());
    XlDXfUserFmt fmt(true);
    std::unique_ptr<XlString> code(new XlString());
    code->setString("0.0");
    fmt.setFmtString(code.release());
    // Length word 2, character count 2, option byte 1 and three characters make 8. The form
    // without text, checked next, takes 2 bytes.
    EXPECT_EQ(8, fmt.getPersistLength());
    EXPECT_EQ(2, XlDXfUserFmt(false).getPersistLength());
}

// Each body has the cell area, the 16 fixed bytes, the number 2 and the option bits, followed by
// the parts those bits announce. The bits seen here are 0x01 moniker, 0x02 absolute, 0x14
// description, 0x08 text mark, 0x80 target frame and 0x100 moniker given as a string.
TEST(XlSheetFeatures, HyperlinksReadAndWriteBack)
{
    const Bytes area = le16s({0, 0, 1, 1});
    const Bytes url = join({area, kStdLink, le32s({2, 0x17}), linkString("Site"), kUrlMoniker,
                            le32s({2 * 20}), join({Bytes()}), Bytes()});
    // The URL length is in bytes and includes the NUL: 19 characters and the NUL are 20 units, 40
    // bytes.
    Bytes urlBody = join({area, kStdLink, le32s({2, 0x17}), linkString("Site"), kUrlMoniker, le32s({40})});
    for (char c : std::string("http://example.org/"))
        put16(urlBody, static_cast<unsigned char>(c));
    put16(urlBody, 0);
    // The short path is counted with its NUL, 8 + 1 = 9. The Unicode path is 16 bytes long, and
    // the 22 before it covers that length field (4), the word 3 (2) and the 16 bytes.
    Bytes fileBody = join({area, kStdLink, le32s({2, 0x01}), kFileMoniker, le16s({2}), le32s({9}), ascii("data.xls"),
                           bytesOf({0}), le16s({0xFFFF, 0xDEAD}), Bytes(20, 0), le32s({22, 16}), le16s({3})});
    // No NUL is added after the Unicode path, unlike the URL above; the 16 covers just the eight
    // characters.
    for (char c : std::string("data.xls"))
        put16(fileBody, static_cast<unsigned char>(c));
    const Bytes mark = join({area, kStdLink, le32s({2, 0x08}), linkString("Sheet2!A1")});
    // The target frame comes before the moniker string. Swapped, the frame check below would see
    // the path.
    const Bytes asString = join({area, kStdLink, le32s({2, 0x181}), linkString("Frame"), linkString("\\\\srv\\x")});
    (void)url;
    runRoundTrips({
        {"URL with a description, absolute", 0x01B8, urlBody, {},
         [](std::unique_ptr<XlRecord>& r) {
             XlHLink& h = as<XlHLink>(r);
             // A null raw means every part was understood, so the bytes written are built from the
             // fields and not copied from the source.
             EXPECT_EQ(nullptr, h.raw);
             EXPECT_EQ(kXlHLinkUrl, h.type);
             EXPECT_EQ("http://example.org/", textOf(h.path));
             EXPECT_EQ("Site", textOf(h.description));
             EXPECT_EQ(0x17u, h.getOptions());
         }},
        {"file with a Unicode path", 0x01B8, fileBody, {},
         [](std::unique_ptr<XlRecord>& r) {
             XlHLink& h = as<XlHLink>(r);
             EXPECT_EQ(kXlHLinkFile, h.type);
             // The count of parent folders is kept apart from the path text, which does not
             // contain them.
             EXPECT_EQ(2, h.upLevelCount);
             EXPECT_EQ("data.xls", textOf(h.shortPath));
             EXPECT_EQ("data.xls", textOf(h.path));
         }},
        {"a place in the workbook", 0x01B8, mark, {},
         [](std::unique_ptr<XlRecord>& r) {
             XlHLink& h = as<XlHLink>(r);
             EXPECT_EQ(kXlHLinkNone, h.type);
             EXPECT_EQ("Sheet2!A1", textOf(h.textMark));
             // getOptions() works the bits out from the parts present: a text mark alone gives
             // 0x08, with no moniker bit.
             EXPECT_EQ(0x08u, h.getOptions());
         }},
        {"moniker saved as a string with a frame", 0x01B8, asString, {},
         [](std::unique_ptr<XlRecord>& r) {
             XlHLink& h = as<XlHLink>(r);
             EXPECT_EQ(kXlHLinkString, h.type);
             EXPECT_EQ("Frame", textOf(h.targetFrame));
         }},
        {"tooltip", 0x0800, join({le16s({0x0800}), area, le16s({'T', 'i', 'p', 0})}), {},
         [](std::unique_ptr<XlRecord>& r) {
             // The closing NUL is kept as part of the tooltip text, so "Tip" has length 4.
             EXPECT_EQ(4u, as<XlHLinkToolTip>(r).text->text.m_length);
             EXPECT_EQ('T', as<XlHLinkToolTip>(r).text->text.getCharacter(0));
         }},
    });
}

// A hyperlink body that cannot be taken apart completely is not an error: the record keeps its
// bytes and writes them back unchanged. This covers bad counts, an unknown moniker class and a
// body that ends after its area.
TEST(XlSheetFeatures, HyperlinksOutsideTheStructuredFormTravelAsRead)
{
    const Bytes area = le16s({0, 0, 1, 1});
    // Option 0x20 beside the text mark's 0x08 announces the 16 extra bytes, for which the
    // structured form has no field.
    Bytes guidToo = join({area, kStdLink, le32s({2, 0x28}), linkString("A1"), Bytes(16, 7)});
    // The length 8 covers four units, but the URL ends at the NUL after 'a'. The two units left
    // over could not be rebuilt from the fields.
    Bytes urlTail = join({area, kStdLink, le32s({2, 0x03}), kUrlMoniker, le32s({8}), le16s({'a', 0, 'b', 0})});
    const struct
    {
        const char* what;
        Bytes body;
    } cases[] = {
        {"description count 0", join({area, kStdLink, le32s({2, 0x14, 0})})},
        {"description count 0x7FFFFFFF", join({area, kStdLink, le32s({2, 0x14, 0x7FFFFFFF}), le16s({'a', 0})})},
        {"another moniker class", join({area, kStdLink, le32s({2, 0x01}), Bytes(16, 9), le32s({0})})},
        {"a GUID after the text mark", guidToo},
        {"bytes after the URL inside its length", urlTail},
        {"cut short", Bytes(area)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<XlRecord> r = readOne(record(0x01B8, c.body));
        XlHLink& h = as<XlHLink>(r);
        // The raw bytes decide how the record is written; without them the part that was not
        // understood would be lost.
        EXPECT_NE(nullptr, h.raw);
        EXPECT_EQ(record(0x01B8, c.body), written(h));
    }
    // Fields read before the unexpected part stay filled.
    std::unique_ptr<XlRecord> r = readOne(record(0x01B8, guidToo));
    // A filled field is therefore no sign that the whole body was understood; raw has to be looked
    // at as well.
    EXPECT_EQ("A1", textOf(as<XlHLink>(r).textMark));
    r = readOne(record(0x01B8, urlTail));
    EXPECT_EQ("a", textOf(as<XlHLink>(r).path));
    // A tooltip has no such fallback: after the first word its area needs 8 bytes and finds 6, so
    // the read fails.
    EXPECT_EQ(3002, codeOf([&] { readOne(record(0x0800, le16s({0x0800, 0, 0, 0}))); }));
}

TEST(XlSheetFeatures, HyperlinkTypeAndOptions)
{
    XlHeader h(0x01B8, 0, 9);
    XlHLink link(h);
    link.setType(kXlHLinkFile);
    std::unique_ptr<XlString> p(new XlString());
    p->setString("c:\\x.xls");
    link.setPath(p.release());
    std::unique_ptr<XlString> d(new XlString());
    d->setString("x.xls");
    link.setPathDOS(d.release());
    link.upLevelCount = 3;
    // Changing the type drops what belonged to the old one, here both paths and the parent folder
    // count, so a file path cannot be written as a URL.
    link.setType(kXlHLinkUrl);
    EXPECT_EQ(nullptr, link.path);
    EXPECT_EQ(nullptr, link.shortPath);
    EXPECT_EQ(0, link.upLevelCount);
    std::unique_ptr<XlString> desc(new XlString());
    desc->setString("d");
    link.setDescription(desc.release());
    // 0x01 for the link type and 0x14 for the description. The type alone sets the moniker bit,
    // although no path is present; absolute then adds 0x02.
    EXPECT_EQ(0x15u, link.getOptions());
    link.absolute = 1;
    EXPECT_EQ(0x17u, link.getOptions());
    // A URL link without its address is written without a moniker.
    std::unique_ptr<XlRecord> back = readOne(written(link));
    EXPECT_EQ(kXlHLinkNone, as<XlHLink>(back).type);
    // The description does not depend on the moniker and must survive its absence.
    EXPECT_EQ("d", textOf(as<XlHLink>(back).description));
}

Bytes doper(unsigned type, unsigned op, const Bytes& eight)
{
    // A condition takes 10 bytes, so the value part passed in must be exactly 8 bytes long, padded
    // with zeros where the value is shorter.
    return join({bytesOf({type, op}), eight});
}

TEST(XlSheetFeatures, AutoFiltersReadAndWriteBack)
{
    // Type 0 marks an unused condition. It still takes its 10 bytes, because both conditions have
    // fixed places in the record.
    const Bytes none = doper(0, 0, Bytes(8, 0));
    // An RK number fills the first four of the eight value bytes; the rest is zero.
    const Bytes rk15 = doper(2, 4, join({le32s({static_cast<uint32_t>(XlRk::encode(1.5))}), le32s({0})}));
    runRoundTrips({
        {"AUTOFILTERINFO", 0x009D, le16s({3}), {}, nullptr},
        {"FILTERMODE", 0x009B, {}, {}, nullptr},
        {"two numbers", 0x009E, join({le16s({1, 0x0001}), doper(4, 6, dbl(0.29)), doper(4, 3, dbl(1e-300))}), {},
         [](std::unique_ptr<XlRecord>& r) {
             XlAutoFilter& f = as<XlAutoFilter>(r);
             // Two words and two conditions of 10 bytes: 4 + 20 = 24.
             EXPECT_EQ(24, f.getPersistLength());
             EXPECT_EQ(1, f.joinOr);
             // Comparing doubles for equality is right here, since the eight bytes are carried
             // over without conversion.
             EXPECT_EQ(0.29, f.firstCondition->number);
             EXPECT_EQ(1e-300, f.secondCondition->number);
         }},
        {"an RK number", 0x009E, join({le16s({0, 0}), rk15, none}), {},
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ(1.5, as<XlAutoFilter>(r).firstCondition->number); }},
        {"a string", 0x009E,
         join({le16s({2, 0x0004}), doper(6, 2, join({le32s({0}), bytesOf({5, 0, 0, 0})})), none, bytesOf({0}),
               ascii("apple")}),
         {},
         [](std::unique_ptr<XlRecord>& r) {
             XlAutoFilter& f = as<XlAutoFilter>(r);
             EXPECT_EQ("apple", textOf(f.firstCondition->string));
             // The text does not fit into its condition, which holds just the character count 5.
             // It follows both conditions as an option byte and five characters: 24 + 6 = 30.
             EXPECT_EQ(30, f.getPersistLength());
         }},
        {"an error", 0x009E, join({le16s({0, 0}), doper(8, 2, join({bytesOf({7, 1}), Bytes(6, 0)})), none}), {},
         [](std::unique_ptr<XlRecord>& r) {
             // The first value byte is the code and the second tells an error from another value.
             EXPECT_EQ(7, as<XlAutoFilter>(r).firstCondition->value);
             EXPECT_EQ(1, as<XlAutoFilter>(r).firstCondition->isError);
         }},
        {"top 10 percent", 0x009E, join({le16s({0, 0x0570}), none, none}), {},
         [](std::unique_ptr<XlRecord>& r) {
             XlAutoFilter& f = as<XlAutoFilter>(r);
             // 0x0570 is 10 << 7 | 0x70: the bits 4, 5 and 6 are topN, top and percent, and the
             // count starts at bit 7.
             EXPECT_EQ(1, f.topN);
             EXPECT_EQ(1, f.top);
             EXPECT_EQ(1, f.percent);
             EXPECT_EQ(10, f.topNCount);
         }},
    });
}

TEST(XlSheetFeatures, FilterNumbersAreNeverRounded)
{
    // RK numbers without an exact RK form go out as doubles; a missing
    // condition is an empty one.
    for (double v : {0.29, 1.5, 1e-300, 123456789.123, -0.0, 1e300})
    {
        XlHeader h(0x009E, 24, 9);
        // One condition is set, as an RK number whatever its value; the writer has to choose the
        // form that keeps the number.
        XlAutoFilter f(h);
        XlDoper* d = new XlDoper();
        d->valueType = 2;
        d->number = v;
        f.setFirstCondDoper(d);
        std::unique_ptr<XlRecord> back = readOne(written(f));
        XlAutoFilter& b = as<XlAutoFilter>(back);
        // The bytes are compared because -0.0 == 0.0 holds for doubles, and a lost sign would go
        // unnoticed.
        EXPECT_EQ(0, std::memcmp(&v, &b.firstCondition->number, sizeof v)) << v;
        // A result of 1 from encode() means there is no exact RK form. Such a number must come
        // back as type 4, a double, and the others as type 2.
        EXPECT_EQ(XlRk::encode(v) == 1 ? 4u : 2u, b.firstCondition->valueType) << v;
        EXPECT_EQ(0u, b.secondCondition->valueType);
    }
}

TEST(XlSheetFeatures, SortSettings)
{
    // The option word 0x0012 is bit 1 for the first key descending and bit 4 for case sensitive.
    // Next are the three key lengths, then an option byte and characters for each key that has a
    // length.
    const Bytes twoKeys = join({le16s({0x0012}), bytesOf({2, 1, 0}), bytesOf({0}), ascii("AB"), bytesOf({0}),
                                ascii("C"), bytesOf({0x3F})});
    // 31 << 5 is 0x03E0, the largest custom order its five bits can hold. With all three keys
    // present no 0x3F byte follows.
    const Bytes threeKeys = join({le16s({0x03E0}), bytesOf({1, 1, 1}), bytesOf({0}), ascii("A"), bytesOf({0}),
                                  ascii("B"), bytesOf({0}), ascii("C")});
    runRoundTrips({
        {"two keys end with 0x3F", 0x0090, twoKeys, {},
         [](std::unique_ptr<XlRecord>& r) {
             XlSort& s = as<XlSort>(r);
             EXPECT_EQ(1, s.key1Descending);
             EXPECT_EQ(1, s.caseSensitive);
             EXPECT_EQ("AB", textOf(s.keys[0]));
         }},
        {"three keys do not", 0x0090, threeKeys, {},
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ(31, as<XlSort>(r).customOrder); }},
        {"only case sensitive", 0x0090, join({le16s({0x0010}), bytesOf({0, 0, 0, 0x3F})}), {}, nullptr},
    });
    XlSortInfo info;
    EXPECT_TRUE(info.isDefault());
    info.caseSensitive = 1;
    // A single changed setting is enough to make the settings count as not default.
    EXPECT_FALSE(info.isDefault());
    XlSortInfo copy;
    copy = info;
    EXPECT_EQ(1, copy.caseSensitive);
    copy.setDefault();
    EXPECT_TRUE(copy.isDefault());
}

Bytes section()
{
    // 2 + 2 + 32 = 36 bytes. A PUB record has 8 bytes before them, which gives its least size of
    // 44.
    return join({bytesOf({1, 2}), le16s({3}), le32s({4, 5, 6, 7, 8, 9, 10, 11})});
}

TEST(XlSheetFeatures, KeptRecordsReadAndWriteBack)
{
    const Bytes guid = Bytes(16, 0xA5);
    const Bytes userBFixed = join({le32s({1, 2}), guid, le32s({3, 4, 5, 6}), le16s({7})});
    // Entries with two byte lists show what writing normalises: LPR flags 0xFF07 go out as 0x0007,
    // DCON flags become 0 or 1, and a short ADDMENU gains five empty strings. Those with one list
    // must come back byte for byte.
    runRoundTrips({
        {"PUB of 44 bytes", 0x0089, join({le16s({3}), le16s({1, 2}), bytesOf({3, 4}), section()}), {},
         [](std::unique_ptr<XlRecord>& r) {
             // PUB has no field for the alias length; it is what the body holds beyond 44 bytes, 0
             // here and 2 in the next case.
             EXPECT_EQ(0, as<XlPub>(r).aliasLength);
             EXPECT_EQ(1, as<XlPub>(r).flag1);
         }},
        {"PUB with an alias", 0x0089, join({le16s({1}), le16s({1, 2}), bytesOf({3, 4}), section(), ascii("al")}), {},
         nullptr},
        {"SUB with a path", 0x0091,
         join({le16s({1, 2}), bytesOf({3, 4}), le16s({5, 6, 2, 2}), section(), ascii("al"), bytesOf({3}), ascii("a:b")}),
         {},
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ("a:b", textOf(as<XlSub>(r).publisherPath)); }},
        {"SUB ending after its alias", 0x0091, join({le16s({1, 2}), bytesOf({3, 4}), le16s({5, 6, 0, 0}), section()}),
         {},
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ(nullptr, as<XlSub>(r).publisherPath); }},
        {"EDG", 0x0088, join({le32s({7}), le16s({8, 0})}), {}, nullptr},
        {"LPR without a printer", 0x0098, le16s({0xFF07, 1, 2, 3, 4, 5, 0}), le16s({0x0007, 1, 2, 3, 4, 5, 0}),
         nullptr},
        {"LPR with a printer", 0x0098, join({le16s({1, 1, 2, 3, 4, 5}), counted("lp0")}), {}, nullptr},
        {"SOUND", 0x0096, join({le16s({0x4257, 1}), le32s({3}), bytesOf({1, 2, 3})}), {},
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ(3u, as<XlSound>(r).soundLength); }},
        {"OBPROJ", 0x00D3, bytesOf({1, 2, 3}), {}, nullptr},
        {"OLESIZE", 0x00DE, join({le16s({0, 1, 9}), bytesOf({0, 4})}), {},
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ(9, as<XlOleSize>(r).oleArea->lastRow); }},
        {"USERBVIEW with a name", 0x01A9, join({userBFixed, le16s({0xFFFF, 0x1234, 8, 9}), counted("View")}),
         join({userBFixed, le16s({0xEDFF, 0x3F3F, 8, 9}), counted("View")}),
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ("View", textOf(as<XlUserBView>(r).name)); }},
        {"USERBVIEW without a name", 0x01A9, join({userBFixed, le16s({0x2C00, 0x3F3F, 8, 9, 0})}), {},
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ(nullptr, as<XlUserBView>(r).name); }},
        {"USERSVIEWBEGIN bit 20 goes out as bit 19", 0x01AA,
         join({guid, le32s({1, 100, 64, 3, 0x07F67FFF}), le16s({0, 5, 0, 3}), dbl(1.5), dbl(2.5), le16s({4, 6})}),
         join({guid, le32s({1, 100, 64, 3, 0x072E7FFF}), le16s({0, 5, 0, 3}), dbl(1.5), dbl(2.5), le16s({4, 6})}),
         nullptr},
        {"USERSVIEWEND", 0x01AB, le16s({1, 9}), le16s({1}), nullptr},
        {"SCENMAN", 0x00AE, join({le16s({2, 1, 0xFFFF, 1}), le16s({1, 2, 3, 4})}), {}, nullptr},
        {"empty SCENARIO", 0x00AF, join({le16s({0}), bytesOf({1, 0, 0, 0, 0})}), {},
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ(nullptr, as<XlScenario>(r).name); }},
        {"SCENARIO with user, comment and two cells", 0x00AF,
         join({le16s({2}), bytesOf({0, 1, 2, 4, 3}), bytesOf({0}), ascii("S1"), counted("Ann"), counted("Note"),
               le16s({1, 2, 3, 4}), counted("10"), counted("x"), le16s({0, 0})}),
         {},
         [](std::unique_ptr<XlRecord>& r) {
             XlScenario& s = as<XlScenario>(r);
             EXPECT_EQ("Ann", textOf(s.user));
             EXPECT_EQ("Note", textOf(s.comment));
             EXPECT_EQ("x", textOf(s.getCellValue(1)));
             // Two cells have the indexes 0 and 1; asking for the next one throws 1005 instead of
             // returning null.
             EXPECT_EQ(1005, codeOf([&] { s.getCellValue(2); }));
         }},
        {"DCON flags written 0 or 1", 0x0050, le16s({1, 3, 0, 0xFFFF}), le16s({1, 1, 0, 1}), nullptr},
        {"DCONREF without a book", 0x0051, join({le16s({0, 9}), bytesOf({0, 2}), le16s({0})}), {}, nullptr},
        {"DCONREF keeps its trailing zero", 0x0051, join({le16s({0, 9}), bytesOf({0, 2}), counted("b.xls"),
                                                          bytesOf({0})}),
         {}, nullptr},
        {"DCONREF drops other trailing bytes", 0x0051,
         join({le16s({0, 9}), bytesOf({0, 2}), counted("b.xls"), bytesOf({0, 0})}),
         join({le16s({0, 9}), bytesOf({0, 2}), counted("b.xls")}), nullptr},
        {"DCONNAME", 0x0052, join({counted("Sales"), le16s({0})}), {}, nullptr},
        {"DCONBIN", 0x01B5, join({bytesOf({6}), counted("abc"), counted("b.xls")}), {},
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ("abc", textOf(as<XlDConBin>(r).name)); }},
        {"DOCROUTE", 0x00B8,
         join({le16s({2, 1, 0, 0x0085}), le16s({6, 0, 0, 0, 3, 0}), le32s({2}), ascii("Hello"), bytesOf({0}),
               ascii("Bk"), bytesOf({0}), bytesOf({9, 9})}),
         {},
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ("Hello", textOf(as<XlDocRoute>(r).texts[0])); }},
        {"RECIPNAME without a name", 0x00B9, join({le16s({0}), le32s({3}), bytesOf({1, 2, 3})}), {}, nullptr},
        {"RECIPNAME", 0x00B9, join({le16s({4}), le32s({0}), ascii("Bob"), bytesOf({0})}), {}, nullptr},
        {"Qsi without a name", 0x01AD, join({le16s({0xFFFF, 3, 4}), le32s({7}), le16s({0}), bytesOf({0})}),
         join({le16s({0x0587, 3, 4}), le32s({0}), le16s({0}), bytesOf({0})}), nullptr},
        {"PARAMQRY", 0x00DB, join({le16s({12, 0xFF0E, 3}), bytesOf({1, 2})}), join({le16s({12, 0x000E, 3}), bytesOf({1, 2})}),
         nullptr},
        {"ADDMENU of 6 bytes", 0x00C2, join({le16s({1, 2}), bytesOf({3, 1})}),
         join({le16s({1, 2}), bytesOf({3, 1}), join({le16s({0}), bytesOf({0})}), join({le16s({0}), bytesOf({0})}),
               join({le16s({0}), bytesOf({0})}), join({le16s({0}), bytesOf({0})}), join({le16s({0}), bytesOf({0})})}),
         nullptr},
        {"ADDMENU with strings", 0x00C2,
         join({le16s({1, 2}), bytesOf({3, 1}), counted("Item"), le16s({0}), bytesOf({0}), counted("M"),
               le16s({0}), bytesOf({0}), counted("h")}),
         {}, nullptr},
        {"DELMENU with trailing text", 0x00C3, join({le16s({1}), bytesOf({2, 1, 1}), counted("Item")}),
         join({le16s({1}), bytesOf({2, 1, 1})}), nullptr},
    });
}

TEST(XlSheetFeatures, LongSoundContinues)
{
    Bytes data(10000);
    // Multiplying by 7 gives a pattern that repeats after 256 bytes, so a byte lost or doubled
    // where the data is split would show in the comparison.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 7);
    XlHeader h(0x0096, 0, 9);
    XlSound s(h);
    // The buffer comes from new[] and is not freed here after the call: the record takes it over.
    unsigned char* p = new unsigned char[data.size()];
    std::memcpy(p, data.data(), data.size());
    s.setSoundData(p, data.size());
    const Bytes out = written(s);
    // Record header, 8 fixed bytes, the sound, and one more header for the CONTINUE record that
    // takes the rest.
    ASSERT_EQ(4u + 8u + 10000u + 4u, out.size());
    // Bytes 2 and 3 are the length of the first record, filled to the limit of 8224. That leaves
    // 8216 sound bytes in it and 1784 in the CONTINUE.
    EXPECT_EQ(8224, out[2] | (out[3] << 8));
    // readOne also checks that the stream stands after the last byte, so the CONTINUE must be
    // consumed along with its SOUND record.
    std::unique_ptr<XlRecord> back = readOne(out);
    ASSERT_EQ(10000u, as<XlSound>(back).soundLength);
    EXPECT_EQ(0, std::memcmp(data.data(), as<XlSound>(back).soundData, data.size()));
}

// Counts and lengths that the body cannot satisfy must end in 3002. Some are negative as 16-bit
// numbers: 0x8000 cells are -32768 and a formula size of 0xFFFF is -1, so a test against the upper
// limit alone would let them through.
TEST(XlSheetFeatures, MalformedBodiesEndWithTheirCode)
{
    const struct
    {
        const char* what;
        unsigned id;
        Bytes body;
    } cases[] = {
        {"AUTOFILTER string past the body", 0x009E,
         join({le16s({0, 0}), doper(6, 2, join({le32s({0}), bytesOf({40, 0, 0, 0})})), Bytes(10, 0), bytesOf({0}),
               ascii("ab")})},
        {"AUTOFILTER cut short", 0x009E, le16s({0, 0, 4})},
        {"SCENARIO cell count past the body", 0x00AF, join({le16s({0x7FFF}), bytesOf({0, 0, 0, 0, 0}), le16s({1})})},
        {"SCENARIO negative cell count", 0x00AF, join({le16s({0x8000}), bytesOf({0, 0, 0, 0, 0})})},
        {"PUB of 40 bytes", 0x0089, Bytes(40, 0)},
        {"SUB alias past the body", 0x0091, join({Bytes(12, 0), le16s({0x0100}), section()})},
        {"SUB negative alias", 0x0091, join({Bytes(12, 0), le16s({0xFFFF}), section()})},
        {"PARAMQRY under 6 bytes", 0x00DB, le16s({1, 2})},
        {"DOCROUTE lengths past the body", 0x00B8, join({le16s({0, 0, 0, 0, 50, 0, 0, 0, 0, 0}), le32s({0})})},
        {"RECIPNAME address past the body", 0x00B9, join({le16s({0}), le32s({0x7FFFFFFF})})},
        {"CONDFMT range count past the body", 0x01B0, join({le16s({1, 0}), Bytes(8, 0), le16s({5})})},
        {"CF formula past the body", 0x01B1, join({bytesOf({1, 1}), le16s({9, 0}), Bytes(6, 0)})},
        {"CF negative formula size", 0x01B1, join({bytesOf({1, 1}), le16s({0xFFFF, 0}), Bytes(6, 0)})},
        {"CF font part cut short", 0x01B1, join({bytesOf({1, 1}), le16s({0, 0}), dxfHeader(0x04), Bytes(20, 0)})},
        {"SCENMAN areas past the body", 0x00AE, le16s({1, 0, 0, 4})},
        {"USERSVIEWBEGIN cut short", 0x01AA, Bytes(40, 0)},
    };
    // The name of the case is added to the message, and the loop goes on after a failure.
    for (const auto& c : cases)
        EXPECT_EQ(3002, codeOf([&] { readOne(record(c.id, c.body)); })) << c.what;
}

TEST(XlSheetFeatures, TablesAndTheObjectFactory)
{
    XlConditionalFormatTable cf;
    // Across these tables an index out of range throws 1005 and a null element 1003; at(0) on an
    // empty table already counts as out of range.
    EXPECT_EQ(1005, codeOf([&] { cf.at(0); }));
    EXPECT_EQ(1003, codeOf([&] { cf.append(nullptr); }));
    XlConditionalFormat* group = new XlConditionalFormat();
    // The table takes the group over, while the pointer stays usable: changes made through it are
    // seen by at(0) below.
    cf.append(group);
    XlHeader h(0x01B0, 0, 9);
    group->takeRangeInfo(new XlCondFmt(h));
    // Passing null is allowed here, unlike in append(), and removes the range info set just
    // before.
    group->takeRangeInfo(nullptr);
    EXPECT_EQ(nullptr, cf.at(0)->rangeInfo);

    XlAutoFilterTable filters;
    XlHeader fh(0x009E, 24, 9);
    filters.appendAutoFilter(new XlAutoFilter(fh));
    // With one filter in the table, index 1 is the first one past the end.
    EXPECT_EQ(1005, codeOf([&] { filters.getAutoFilter(1); }));
    EXPECT_EQ(1003, codeOf([&] { filters.appendAutoFilter(nullptr); }));

    XlCustomViewTable views;
    views.append(new XlCustomView());
    EXPECT_EQ(1005, codeOf([&] { views.at(1); }));
    EXPECT_EQ(1003, codeOf([&] { views.append(nullptr); }));

    XlObjectFactory f;
    for (XlObjectEnum kind : {kXlAutoFilterTable, kXlConditionalFormat, kXlConditionalFormatTable,
                              kXlCustomViewInfoTable, kXlCustomViewTable, kXlCustomView, kXlDataConsolidationInfo,
                              kXlHyperlinkTable, kXlRouting, kXlScenarioTable, kXlSortInfo})
    {
        std::unique_ptr<XlObject> o(f.createObject(kind));
        EXPECT_NE(nullptr, o) << kind;
    }
    std::unique_ptr<XlObject> sort(f.createObject(kXlSortInfo));
    // A sort info made by the factory must start with the default settings, just like one built
    // directly.
    EXPECT_TRUE(dynamic_cast<XlSortInfo*>(sort.get())->isDefault());
}

// A DV body: flags, four counted strings, two formulas, ranges.
Bytes dvBody(uint32_t flags, std::initializer_list<std::string> texts, const Bytes& first, const Bytes& second,
             std::initializer_list<Bytes> ranges)
{
    // Without tokens and ranges the body has 26 bytes plus the characters: flags 4, four strings
    // of at least 3 each, two formula heads of 4, and the range count 2.
    Bytes b = le32s({flags});
    for (const std::string& t : texts)
        b = join({b, counted(t)});
    // Size and reserved word are written for an empty formula as well. The odd value 0x3A5B makes
    // it visible whether that word is kept.
    for (const Bytes* f : {&first, &second})
        b = join({b, le16s({static_cast<unsigned>(f->size()), 0x3A5B}), *f});
    b = join({b, le16s({static_cast<unsigned>(ranges.size())})});
    for (const Bytes& r : ranges)
        b = join({b, r});
    return b;
}

TEST(XlSheetFeatures, DataValidationReadAndWriteBack)
{
    // A list from the formula "A1:A3" (tArea) and a whole number between
    // 1 and 10 with its messages.
    const Bytes area = bytesOf({0x25, 0, 0, 2, 0, 0, 0xC0, 0, 0xC0});
    const Bytes one = bytesOf({0x1E, 1, 0});
    const Bytes ten = bytesOf({0x1E, 10, 0});
    // Type 3 in the low bits, then allow blank (8), suppress drop-down (9) and show error (19).
    // Bit 18, show input, is left clear to tell it from its neighbour.
    const uint32_t listFlags = 3 | 1u << 8 | 1u << 9 | 1u << 19;
    // Error style 2 from bit 4, input mode 5 from bit 10, and both message bits. The operator is
    // added by the case below.
    const uint32_t wholeFlags = 1 | 2u << 4 | 1u << 8 | 5u << 10 | 1u << 18 | 1u << 19;
    runRoundTrips({
        {"DVAL", 0x01B2, join({le16s({0x0005}), le32s({0xFFFFFFF6u, 20, 0x400, 2})}), std::nullopt,
         [](std::unique_ptr<XlRecord>& r) {
             XlDVal& d = as<XlDVal>(r);
             EXPECT_EQ(1, d.windowClosed);
             EXPECT_EQ(0, d.windowPinned);
             EXPECT_EQ(1, d.cached);
             // The position is signed: 0xFFFFFFF6 is -10.
             EXPECT_EQ(-10, d.left);
             EXPECT_EQ(0x400, d.dropDownId);
             EXPECT_EQ(2u, d.ruleCount);
         }},
        {"list rule", 0x01BE,
         dvBody(listFlags, {"", "", "", ""}, area, {}, {le16s({1, 4, 2, 2}), le16s({7, 7, 0, 3})}), std::nullopt,
         [&](std::unique_ptr<XlRecord>& r) {
             XlDV& d = as<XlDV>(r);
             EXPECT_EQ(3u, d.valueType);
             EXPECT_EQ(1, d.allowBlank);
             EXPECT_EQ(1, d.suppressDropDown);
             EXPECT_EQ(0, d.showInputMessage);
             EXPECT_EQ(1, d.showErrorMessage);
             // The field holds one more than the operator bits: 0 in the record gives 1, 6 gives 7
             // and 15 gives 16. That leaves 0 free for an operator that was not set.
             EXPECT_EQ(1u, d.comparison);
             ASSERT_NE(nullptr, d.minFormula);
             EXPECT_EQ(Bytes(d.minFormula->tokens, d.minFormula->tokens + d.minFormula->size), area);
             // Size word 2, reserved word 2 and nine token bytes.
             EXPECT_EQ(13u, d.minFormula->getHeader()->length);
             EXPECT_EQ(0x3A5B, d.minFormula->reserved);
             ASSERT_NE(nullptr, d.maxFormula);
             // An empty formula is an object without tokens, not a null pointer; its reserved word
             // has to be written back.
             EXPECT_EQ(nullptr, d.maxFormula->tokens);
             ASSERT_NE(nullptr, d.promptTitle);
             // Empty strings are kept as objects of length 0, so a null test does not tell whether
             // there is text.
             EXPECT_EQ(0u, d.promptTitle->text.m_length);
             ASSERT_EQ(2u, d.ranges.m_count);
             EXPECT_EQ(7, d.getRef(1)->firstRow);
             EXPECT_EQ(3, d.getRef(1)->lastColumn);
             EXPECT_EQ(1005, codeOf([&] { d.getRef(2); }));
         }},
        {"whole number with messages", 0x01BE,
         dvBody(wholeFlags | 6u << 20, {"Count", "Wrong", "1 to 10", "Out of range"}, one, ten,
                {le16s({0, 0, 1, 1})}),
         std::nullopt,
         [](std::unique_ptr<XlRecord>& r) {
             XlDV& d = as<XlDV>(r);
             EXPECT_EQ(1u, d.valueType);
             EXPECT_EQ(2u, d.errorStyle);
             EXPECT_EQ(5, d.imeMode);
             EXPECT_EQ(1, d.showInputMessage);
             EXPECT_EQ(7u, d.comparison);
             // Both titles come before both texts in the record, and the prompt comes before the
             // error in each pair.
             EXPECT_EQ("Count", textOf(d.promptTitle));
             EXPECT_EQ("Wrong", textOf(d.errorTitle));
             EXPECT_EQ("1 to 10", textOf(d.prompt));
             EXPECT_EQ("Out of range", textOf(d.error));
             EXPECT_EQ(3, d.maxFormula->size);
         }},
        {"every bit set", 0x01BE, dvBody(0x00FFFFFFu, {"a", "b", "c", "d"}, one, {}, {}), std::nullopt,
         [](std::unique_ptr<XlRecord>& r) {
             XlDV& d = as<XlDV>(r);
             // The input mode takes eight bits, 10 to 17, so full flags give 0xFF and do not spill
             // into the message bits.
             EXPECT_EQ(0xFFu, d.imeMode);
             EXPECT_EQ(16u, d.comparison);
         }},
    });
}

TEST(XlSheetFeatures, DataValidationBuiltInMemory)
{
    // A rule made by hand: no strings, no formulas, operator never set. Both
    // formula words are written, the operator as "between".
    XlHeader h(0x01BE, 0, 9);
    XlDV dv(h);
    dv.valueType = 7;
    // 9 is 1001 in binary and the field has three bits, so 1 is written; unmasked, the top bit
    // would fall into the next flag.
    dv.errorStyle = 9; // wider than its field: kept to its bits
    EXPECT_EQ(1003, codeOf([&] { dv.appendRef(nullptr); }));
    XlRef* cells = new XlRef(false);
    cells->firstRow = cells->lastRow = cells->firstColumn = cells->lastColumn = 0;
    dv.appendRef(cells);
    // Four empty strings are a count and an option byte each.
    Bytes body = le32s({7 | 1u << 4});
    for (int i = 0; i < 4; ++i)
        body = join({body, le16s({0}), bytesOf({0})});
    // Size and reserved word of two formulas that were never set, the range count 1, and the range
    // of zeros.
    body = join({body, le16s({0, 0, 0, 0, 1}), Bytes(8, 0)});
    EXPECT_EQ(record(0x01BE, body), written(dv));

    // Replacing a formula frees the previous one; its length follows the
    // tokens, counted unsigned.
    XlSxFmla* f = XlSxFmla::make(0xFFFF);
    // The length is the size plus 4: 0xFFFF + 4 = 0x10003. Taken as signed, the size would be -1
    // and the length 3.
    EXPECT_EQ(0x10003u, f->getHeader()->length);
    dv.setMinFmla(f);
    unsigned char* tokens = new unsigned char[2]{0x1E, 0x01};
    // From here on f must not be used, since the formula it points to was freed by the
    // replacement.
    dv.setMinFmla(XlSxFmla::make(0));
    dv.minFormula->setFmla(tokens, 2);
    // The length follows the new tokens, 2 + 4, although the formula was made with size 0.
    EXPECT_EQ(6u, dv.minFormula->getHeader()->length);
    // Operator 1 is stored as 0, so the flags stay the same as for the operator that was never
    // set.
    dv.comparison = 1;
    Bytes withFormula = le32s({7 | 1u << 4});
    for (int i = 0; i < 4; ++i)
        withFormula = join({withFormula, le16s({0}), bytesOf({0})});
    withFormula = join({withFormula, le16s({2, 0}), bytesOf({0x1E, 0x01}), le16s({0, 0, 1}), Bytes(8, 0)});
    EXPECT_EQ(record(0x01BE, withFormula), written(dv));

    XlDataValidityTable table;
    XlHeader vh(0x01B2, 18, 9);
    table.takeDataValidityList(new XlDVal(vh));
    // The second list replaces the first; the table holds one list beside its rules.
    table.takeDataValidityList(new XlDVal(vh));
    table.append(new XlDV(h));
    // Both the list and the rules go, and the table is empty as after its construction.
    table.reset();
    EXPECT_EQ(nullptr, table.list);
    EXPECT_EQ(0u, table.records.count());

    XlObjectFactory factory;
    std::unique_ptr<XlObject> o(factory.createObject(kXlDataValidityTable));
    EXPECT_NE(nullptr, dynamic_cast<XlDataValidityTable*>(o.get()));
}

TEST(XlSheetFeatures, MalformedValidationEndsWithItsCode)
{
    const Bytes one = bytesOf({0x1E, 1, 0});
    const struct
    {
        const char* what;
        unsigned id;
        Bytes body;
    } cases[] = {
        {"DVAL cut short", 0x01B2, join({le16s({0}), le32s({0, 0})})},
        {"DV ranges past the body", 0x01BE, [&] {
             Bytes b = dvBody(0, {"", "", "", ""}, one, {}, {le16s({0, 0, 0, 0})});
             // The body ends with the 2-byte count and one range of 8 bytes, so the count's low
             // byte is 10 from the end.
             b[b.size() - 10] = 3; // three ranges announced, one there
             return b;
         }()},
        {"DV formula past the body", 0x01BE,
         join({le32s({1}), counted(""), counted(""), counted(""), counted(""), le16s({40, 0}), one})},
        {"DV string past the body", 0x01BE, join({le32s({1}), le16s({30}), bytesOf({0}), ascii("abc")})},
        {"DV without its range count", 0x01BE,
         join({le32s({1}), counted(""), counted(""), counted(""), counted(""), le16s({0, 0, 0, 0})})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(3002, codeOf([&] { readOne(record(c.id, c.body)); })) << c.what;
}

} // namespace

}  // namespace xl_sheet_features_test
