// The record body writer: every record class written from its fields and
// read back, the bodies of the LibreOffice fixtures written back unchanged
// but for the normal forms the writer gives, and the edge cases of the
// layouts.
#include "formats/officeart/EshParserVisitor.h"
#include "formats/officeart/EshRecord.h"
#include "formats/powerpoint/PptBPTMsoEnvelopeAtom.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptAtom.h"
#include "formats/powerpoint/PptBinaryWriterVisitor.h"
#include "formats/powerpoint/PptAnimationInfoAtom.h"
#include "formats/powerpoint/PptBookmarkAtoms.h"
#include "formats/powerpoint/PptBulletStyle.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptDocRoutingSlip.h"
#include "formats/powerpoint/PptDocumentAtom.h"
#include "formats/powerpoint/PptEshClientRecords.h"
#include "formats/powerpoint/PptExternalAtoms.h"
#include "formats/powerpoint/PptFontEntityAtom.h"
#include "formats/powerpoint/PptInt4ArrayAtom.h"
#include "formats/powerpoint/PptMacCharStyle.h"
#include "formats/powerpoint/PptMasterBulletStyleAtom.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptSlideShowAtoms.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/powerpoint/PptTxStyleAtoms.h"
#include "formats/powerpoint/PptParaProperty.h"
#include "formats/powerpoint/PptPersistPtrIncrAtom.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptParserVisitor.h"
#include "formats/powerpoint/PptRecordRewrite.h"
#include "formats/powerpoint/tests/PptFieldProbe.h"
#include "formats/powerpoint/tests/PptTestSupport.h"
#include "formats/storage/SsrwOOMemStream.h"

#include "foundation/base/CsString.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ppt_binary_writer_visitor_test {

namespace {

typedef std::vector<unsigned char> Bytes;

PptObjectFactory& factory()
{
    static PptObjectFactory* f = [] {
        auto* made = new PptObjectFactory();
        made->init();
        return made;
    }();
    return *f;
}

// The record of the header's type read from a body.
std::unique_ptr<EshObject> readBack(const EshHeader& original, const Bytes& body, uint16_t textLength = 0)
{
    Bytes bytes(8);
    bytes.insert(bytes.end(), body.begin(), body.end());
    EshHeader header = original;
    header.m_offset = 0;
    header.m_dataLength = static_cast<int32_t>(body.size());
    void* buffer = bytes.data();
    SsrwOOMemStream stream(&buffer, static_cast<uint32_t>(bytes.size()));
    PptParserVisitor parser(*factory().getEshObjectFactory());
    parser.init(&stream);
    std::unique_ptr<EshObject> made(factory().createObject(header.m_recordType, header.m_version));
    EshRecord& record = dynamic_cast<EshRecord&>(*made);
    record.setHeader(header);
    if (auto* style = dynamic_cast<PptStyleTextPropertyAtom*>(made.get()))
        style->m_textLength = textLength;
    const uint16_t type = header.m_recordType;
    if (type >= 0xF000 && type <= 0xF122)
        made->accept(*parser.getEshParser());
    else
        made->accept(parser);
    return made;
}

} // namespace

// Every atom class of the factory, its fields filled with values of its own:
// what is written reads back into a record that writes the same bytes again,
// so the writer and the parser agree on every field's place and width.
TEST(PptBinaryWriterVisitor, EveryRecordClassReadsBackWhatItWrote)
{
    std::set<std::string> seen;
    for (uint32_t type = 0; type < 0x10000; ++type)
    {
        std::unique_ptr<EshObject> made(factory().createObject(static_cast<uint16_t>(type), 0));
        EshRecord* record = dynamic_cast<EshRecord*>(made.get());
        if (!record || !record->isAtom())
            continue;
        const std::string name = PptObjectFactory::className(*made);
        if (!seen.insert(name).second)
            continue;
        ppttest::fillFields(*made);
        EshHeader header = record->getHeader();
        header.m_recordType = static_cast<uint16_t>(type);
        header.m_dataLength = 0;
        record->setHeader(header);
        // Runs that cover the text as the parser counts them: the paragraph
        // runs give the length, the character runs cover the same.
        uint16_t textLength = 0;
        if (auto* style = dynamic_cast<PptStyleTextPropertyAtom*>(made.get()))
        {
            uint32_t total = 0;
            for (uint32_t i = 0; i < style->getParaRunCount(); ++i)
                total += style->getParaRun(i).m_length;
            const uint32_t chars = style->getCharRunCount();
            ASSERT_GE(total, chars) << name;
            for (uint32_t i = 0; i < chars; ++i)
                style->getCharRun(i).m_length = i == 0 ? total - (chars - 1) : 1;
            textLength = style->m_textLength = static_cast<uint16_t>(total - 1);
        }
        const Bytes first = PptRecordRewrite::writeBody(*record);
        std::unique_ptr<EshObject> back = readBack(record->getHeader(), first, textLength);
        const Bytes second = PptRecordRewrite::writeBody(dynamic_cast<EshRecord&>(*back));
        EXPECT_EQ(first, second) << name << " 0x" << std::hex << type;
    }
    EXPECT_GT(seen.size(), 100u);
}

namespace {

std::string hex(const Bytes& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes)
    {
        out += digits[c >> 4];
        out += digits[c & 0xF];
    }
    return out;
}

std::string zeros(uint32_t n)
{
    return std::string(2 * n, '0');
}

CsString units(const std::u16string& s)
{
    CsString out;
    for (char16_t c : s)
        out.append(static_cast<unsigned short>(c));
    return out;
}

// The UTF-16 units of an ASCII text, in hex.
std::string unitsHex(const std::string& s)
{
    std::string out;
    for (char c : s)
    {
        Bytes b = {static_cast<unsigned char>(c), 0};
        out += hex(b);
    }
    return out;
}

template <class T>
std::string bodyOf(T& record, int32_t declared = 0)
{
    EshHeader header = record.getHeader();
    header.m_dataLength = declared;
    record.setHeader(header);
    return hex(PptRecordRewrite::writeBody(record));
}

} // namespace

TEST(PptBinaryWriterVisitor, NormalFormsAndEdgesOfTheLayouts)
{
    // Notes flags: 7 for a notes page, 0 for the notes master.
    PptNotesAtom notes;
    notes.m_slideId = 0x100;
    EXPECT_EQ(bodyOf(notes), "00010000" "0700" "0000");
    notes.m_slideId = 0x80000001u;
    EXPECT_EQ(bodyOf(notes), "01000080" "0000" "0000");

    // The server zoom is always 1/2, the right-to-left byte 0.
    PptDocumentAtom document;
    document.m_slideSize[0] = 5760;
    document.m_showComments = 1;
    const std::string doc = bodyOf(document);
    EXPECT_EQ(doc.substr(0, 8), "80160000");
    EXPECT_EQ(doc.substr(32, 16), "01000000" "02000000");
    EXPECT_EQ(doc.substr(doc.size() - 4), "0001");

    // An 8-bit text up to its first zero byte; an empty one writes nothing.
    PptTextBytesAtom bytes;
    char* text = new char[6];
    std::memcpy(text, "ab\0cd", 6);
    bytes.takeText(text, 5);
    EXPECT_EQ(bodyOf(bytes), "6162");
    PptTextCharsAtom chars;
    EXPECT_EQ(bodyOf(chars), "");

    // Face names in a 64-byte field, always with their 0: a name of 32
    // units or more keeps 31.
    PptFontEntityAtom font;
    font.m_charSet = 2;
    font.m_pitchAndFamily = 0x22;
    const std::string forty(40, 'x');
    const struct
    {
        size_t length;
        size_t kept;
    } faces[] = {{5, 5}, {31, 31}, {32, 31}, {40, 31}};
    for (const auto& face : faces)
    {
        const std::string name = forty.substr(0, face.length);
        font.setFaceName(units(std::u16string(name.begin(), name.end())));
        EXPECT_EQ(bodyOf(font), unitsHex(name.substr(0, face.kept)) + zeros(64 - 2 * face.kept) + "02" "0000" "22")
            << face.length;
    }
    // The embedding and font type bytes come back as read.
    font.m_embedding = 1;
    font.m_fontType = 0x04;
    EXPECT_EQ(bodyOf(font), unitsHex(forty.substr(0, 31)) + zeros(2) + "02" "0104" "22");

    // A named show with its 0 and zero fill; one of 32 units fills the field.
    PptSSDocInfoAtom show;
    show.m_namedShow = units(u"Short");
    show.m_browseBits = 0x20;
    show.m_loop = true;
    std::string s = bodyOf(show);
    EXPECT_EQ(s.substr(8, 8), "e0930400"); // restart 300000 for a kiosk show
    EXPECT_EQ(s.substr(24, 128), unitsHex("Short") + zeros(54));
    EXPECT_EQ(s.substr(152), "a000" "0000");
    const std::string long32(32, 'n');
    show.m_namedShow = units(std::u16string(long32.begin(), long32.end()));
    show.m_browseBits = 0;
    s = bodyOf(show);
    EXPECT_EQ(s.substr(8, 8), "ffffff7f");
    EXPECT_EQ(s.substr(24, 128), unitsHex(long32));
    EXPECT_EQ(s.size(), 2u * 80);

    // Effects turned back into the file's codes.
    PptAnimationInfoAtom animation;
    animation.m_effect = 72;
    animation.m_effectDirection = 20;
    EXPECT_EQ(bodyOf(animation).substr(42, 4), "0c14");
    animation.m_effect = 2;
    animation.m_effectDirection = 31;
    EXPECT_EQ(bodyOf(animation).substr(42, 4), "0201");

    // A paragraph set loses 0x200 in what is written and in the set.
    PptTxPFStyleAtom paragraph;
    paragraph.m_properties.m_mask = 0x200 | PptParaProperty::AlignmentDefined;
    paragraph.m_properties.m_alignment = 2;
    EXPECT_EQ(bodyOf(paragraph), "0000" "00080000" "0200");
    EXPECT_EQ(paragraph.m_properties.m_mask, static_cast<uint32_t>(PptParaProperty::AlignmentDefined));

    // The wrap flags' word goes out with all three of its bits, which
    // LibreOffice needs to read a master style's word: a character or word
    // wrap the set did not give is written on, an overflow off.
    const struct
    {
        uint32_t mask;
        uint16_t flags;
        const char* body;
    } wraps[] = {
        {PptParaProperty::CharWrapDefined, 7, "0000" "00000e00" "0300"},
        {PptParaProperty::CharWrapDefined, 0, "0000" "00000e00" "0200"},
        {PptParaProperty::CharWrapDefined | PptParaProperty::WordWrapDefined, 3, "0000" "00000e00" "0300"},
        {PptParaProperty::WordWrapDefined | PptParaProperty::TextDirectionDefined, 2,
         "0000" "00002e00" "0300" "0000"},
        {PptParaProperty::CharWrapDefined | PptParaProperty::OverflowDefined, 5, "0000" "00000e00" "0700"},
        {PptParaProperty::OverflowDefined, 4, "0000" "00000e00" "0700"},
        {PptParaProperty::CharWrapDefined | PptParaProperty::WordWrapDefined | PptParaProperty::OverflowDefined, 1,
         "0000" "00000e00" "0100"},
    };
    for (const auto& wrap : wraps)
    {
        PptTxPFStyleAtom wrapping;
        wrapping.m_properties.m_mask = wrap.mask;
        wrapping.m_properties.m_wrapFlags = wrap.flags;
        EXPECT_EQ(bodyOf(wrapping), wrap.body) << std::hex << wrap.mask;
    }

    // A default character style writes the symbol font before the typeface,
    // and a bit without a field as a zero word.
    PptTxCFStyleAtom character;
    character.m_properties.m_attributeMask = 0x0181;
    character.m_properties.m_symbolFont = 7;
    character.m_properties.m_font = 8;
    EXPECT_EQ(bodyOf(character), "0000" "8101" "0700" "0800" "0000");

    // Routing slip strings: their length as the count, no terminator.
    PptDocRoutingSlip slip;
    slip.m_firstText = units(u"Ann");
    slip.addRecipient(units(u"Bo"), 2, 5);
    const std::string routing = bodyOf(slip);
    EXPECT_EQ(routing.substr(16, 8), "01000000"); // one recipient
    EXPECT_EQ(routing.substr(40, 8), "04000000"); // four strings
    EXPECT_EQ(routing.substr(48), "0100" "0300" "416e6e" "00" "0200" "0200" "426f" "05" "0300" "0000" "00" "0400"
                                  "0000" "00" + zeros(9));

    // Zeros up to the declared length; a body longer than declared gets none.
    PptBookmarkEntityAtom bookmark;
    bookmark.m_bookmarkId = 3;
    bookmark.m_name = units(u"B");
    EXPECT_EQ(bodyOf(bookmark, 12), "03000000" "4200" "0000" + zeros(4));
    EXPECT_EQ(bodyOf(bookmark, 2), "03000000" "4200" "0000");
}

namespace {

Bytes fromHex(const std::string& text)
{
    Bytes out;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(static_cast<unsigned char>(std::stoul(text.substr(i, 2), nullptr, 16)));
    return out;
}

} // namespace

// A style record's body comes back as it was read whatever text length it
// was read with: runs no text record gave a length for, and bytes after the
// runs, are kept; paragraph sets keep the bullet mask bits they gave; the
// external-object atoms keep the flag bits they have no field for.
TEST(PptBinaryWriterVisitor, StyleBodiesComeBackAsRead)
{
    // One paragraph run of 11 (level 0, no properties) and one character
    // run of 11 (no properties): the runs of a 10-character text.
    const std::string runs = "0b000000" "0000" "00000000" "0b000000" "00000000";
    struct Case
    {
        uint16_t type;
        uint16_t textLength;
        std::string body;
    } cases[] = {
            {PptStyleTextPropertyAtom::RecordType, 10, runs},
            {PptStyleTextPropertyAtom::RecordType, 0, runs},         // after a text header
            {PptStyleTextPropertyAtom::RecordType, 4, runs},         // the runs outrun the text
            {PptStyleTextPropertyAtom::RecordType, 10, runs + "aabbcc"}, // bytes after the runs
            {PptBaseTextPropertyAtom::RecordType, 0, "0b000000" "0000" "0b000000" "00000000"},
            // Bullet flags without has-bullet: own font (0x2 with the font
            // 0x10), own colour and size (0xC with 0x20 and 0x40), and
            // has-bullet given (0x1) for contrast.
            {PptStyleTextPropertyAtom::RecordType, 10,
             "0b000000" "0000" "12000000" "0200" "0300" "0b000000" "00000000"},
            {PptStyleTextPropertyAtom::RecordType, 10,
             "0b000000" "0000" "6c000000" "0c00" "5000" "ff000001" "0b000000" "00000000"},
            {PptStyleTextPropertyAtom::RecordType, 10,
             "0b000000" "0000" "01000000" "0000" "0b000000" "00000000"},
            {PptTxPFStyleAtom::RecordType, 0, "0000" "02000000" "0200"},
            // A file's set giving some of the three wrap bits, not all.
            {PptTxPFStyleAtom::RecordType, 0, "0000" "00000a00" "0100"},
            {PptTxPFStyleAtom::RecordType, 0, "0000" "00000200" "0000"},
            // The bits of a click action's flag byte past its three bools (a
            // followed link), and the whole first field of a linked object.
            {PptInteractiveInfoAtom::RecordType, 0, "00000000" "01000000" "04" "00" "00" "0f" "08" "000000"},
            {PptInteractiveInfoAtom::RecordType, 0, "00000000" "02000000" "04" "00" "00" "a8" "08" "000000"},
            {PptExLinkAtom::RecordType, 0, "00010000" "03000000" "00000000"},
    };
    for (const Case& c : cases)
    {
        EshHeader header;
        header.m_recordType = c.type;
        std::unique_ptr<EshObject> read = readBack(header, fromHex(c.body), c.textLength);
        EXPECT_EQ(c.body, hex(PptRecordRewrite::writeBody(dynamic_cast<EshRecord&>(*read))))
                << std::hex << c.type << " " << std::dec << c.textLength;
    }

    // Changed flags are written with has-bullet; changed runs without the
    // bytes no run took.
    EshHeader header;
    header.m_recordType = PptStyleTextPropertyAtom::RecordType;
    std::unique_ptr<EshObject> read =
            readBack(header, fromHex("0b000000" "0000" "02000000" "0200" "0b000000" "00000000" "aabb"), 10);
    auto& style = dynamic_cast<PptStyleTextPropertyAtom&>(*read);
    style.getParaRun(0).m_properties.m_bulletFlags = 3;
    EXPECT_EQ("0b000000" "0000" "03000000" "0300" "0b000000" "00000000" "aabb", hex(PptRecordRewrite::writeBody(style)));
    PptStyleTextPropertyAtom copy;
    copy = style;
    copy.removeCharRuns();
    EXPECT_EQ("0b000000" "0000" "03000000" "0300", hex(PptRecordRewrite::writeBody(copy)));
}

// Style runs that add up to more than their text (the text's length and
// its closing mark): every run that fits is read, the last one cut to the
// text's end, in the paragraph and the character runs alike; the record
// comes back as stored while nobody changes the cut run, and with the new
// length once someone does.
TEST(PptBinaryWriterVisitor, StyleRunsPastTheTextAreReadCutAndWrittenAsStored)
{
    auto count = [](uint32_t n) {
        char b[9];
        std::snprintf(b, sizeof b, "%02x%02x%02x%02x", n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF, n >> 24);
        return std::string(b);
    };
    auto runs = [&count](const std::vector<uint32_t>& paras, const std::vector<uint32_t>& chars) {
        std::string out;
        for (uint32_t n : paras)
            out += count(n) + "0000" "00000000";
        for (uint32_t n : chars)
            out += count(n) + "00000000";
        return out;
    };
    auto lengths = [](const PptStyleTextPropertyAtom& style) {
        std::string out;
        for (uint32_t i = 0; i < style.getParaRunCount(); ++i)
            out += (i ? "," : "") + std::to_string(style.getParaRun(i).m_length);
        out += "/";
        for (uint32_t i = 0; i < style.getCharRunCount(); ++i)
            out += (i ? "," : "") + std::to_string(style.getCharRun(i).m_length);
        return out;
    };
    struct Case
    {
        const char* name;
        uint16_t textLength;
        std::vector<uint32_t> paras, chars;
        std::string read;
    } cases[] = {
        {"runs that fit", 10, {5, 6}, {4, 7}, "5,6/4,7"},
        {"the last character run too long", 10, {5, 6}, {4, 20}, "5,6/4,7"},
        {"the only paragraph run too long", 10, {20}, {3, 8}, "11/3,8"},
        {"both last runs too long", 4, {11}, {11}, "5/5"},
        {"the last paragraph run too long", 10, {5, 9}, {11}, "5,6/11"},
        {"a text of no characters", 0, {11}, {11}, "1/1"},
        {"a character run past the text before a last one", 10, {11}, {6, 9, 2}, "11/6,5"},
        // Runs stored wholly past the text after the one cut: paragraph runs
        // stand before the character runs when these then cover the text
        // (they were read as character runs), character runs after the
        // character runs.
        {"two paragraph runs past the text", 10, {20, 20}, {4, 7}, "11/4,7"},
        {"two past the text after one that fits", 10, {5, 20, 20}, {4, 7}, "5,6/4,7"},
        {"three paragraph runs past the text", 10, {20, 9, 30}, {11}, "11/11"},
        {"two character runs past the text", 10, {11}, {4, 20, 20}, "11/4,7"},
        {"both lists with two past the text", 10, {5, 20, 20}, {4, 20, 20}, "5,6/4,7"},
        {"two paragraph runs past the text, the character runs short of it", 10, {20, 20}, {3}, "11/3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EshHeader header;
        header.m_recordType = PptStyleTextPropertyAtom::RecordType;
        // The runs the text has no room for stay as bytes after the runs.
        const std::string body = runs(c.paras, c.chars);
        std::unique_ptr<EshObject> read = readBack(header, fromHex(body), c.textLength);
        auto& style = dynamic_cast<PptStyleTextPropertyAtom&>(*read);
        EXPECT_EQ(c.read, lengths(style));
        EXPECT_EQ(body, hex(PptRecordRewrite::writeBody(style)));
        PptStyleTextPropertyAtom copy;
        copy = style;
        EXPECT_EQ(body, hex(PptRecordRewrite::writeBody(copy)));
    }

    // The cut run changed: written with its own length.
    EshHeader header;
    header.m_recordType = PptStyleTextPropertyAtom::RecordType;
    std::unique_ptr<EshObject> read = readBack(header, fromHex(runs({20}, {4, 20})), 10);
    auto& style = dynamic_cast<PptStyleTextPropertyAtom&>(*read);
    style.getParaRun(0).m_length = 12;
    style.getCharRun(1).m_length = 8;
    EXPECT_EQ(runs({12}, {4, 8}), hex(PptRecordRewrite::writeBody(style)));
    // The paragraph runs past the text go with the cut run's stored count.
    read = readBack(header, fromHex(runs({20, 20}, {4, 7})), 10);
    auto& past = dynamic_cast<PptStyleTextPropertyAtom&>(*read);
    past.getParaRun(0).m_length = 12;
    EXPECT_EQ(runs({12}, {4, 7}), hex(PptRecordRewrite::writeBody(past)));
}

TEST(PptBinaryWriterVisitor, MacStylesAreWrittenBigEndianWithTheirLayout)
{
    PptBPTMacDefaultCharStyleAtom record;
    PptMacAtsuStyle& atsu = record.m_style.getAtsuStyleRef();
    atsu.m_version = 2;
    atsu.m_styleRuns.push_back(PptAsStyleRunInfo{5, 0});
    atsu.m_styleRuns.push_back(PptAsStyleRunInfo{7, 1});
    uint32_t layout[PptBinaryWriterVisitor::AtsuLayoutCount];
    EXPECT_EQ(PptBinaryWriterVisitor::getPptMacAtsuStyleSize(atsu, layout), 40u);
    EXPECT_EQ(layout[PptBinaryWriterVisitor::AtsuTextLayout], 0u);
    EXPECT_EQ(layout[PptBinaryWriterVisitor::AtsuStyleRuns], 20u);
    EXPECT_EQ(bodyOf(record), "00000008" "28000000" "00000002" "00000028" "00000000" "00000014" "00000000"
                              "00000002" "00000005" "00000000" "00000007" "00000001");

    // A block with layout controls, line info, runs and a style list reads
    // back and writes the same bytes again, its offsets pointing at its parts.
    atsu.m_layoutValue = 12;
    PptAsAttributeInfo control;
    control.m_tag = 0x61;
    control.m_size = 4;
    atsu.m_layoutControls.push_back(control);
    atsu.m_lineInfo.push_back(PptAsLineInfoData{12, 3});
    PptAsStyleListDataInfo info;
    PptAsAttribute attribute;
    attribute.m_tag = 0x73697a65;
    attribute.m_size = 3;
    unsigned char* data = attribute.setAttributeBufferSize(4);
    data[0] = 1, data[1] = 2, data[2] = 3, data[3] = 0;
    info.m_attributes.push_back(attribute);
    info.m_features.push_back(PptATSFlatDataStyleListFeatureData{1, 2});
    info.m_variations.push_back(PptATSFlatDataStyleListVariationData{0x77676874, 0x3F800001});
    atsu.m_styleList.push_back(info);
    record.m_style.m_hasValue = true;
    record.m_style.m_value = 9;
    const Bytes written = PptRecordRewrite::writeBody(record);
    std::unique_ptr<EshObject> back = readBack(record.getHeader(), written);
    const PptMacAtsuStyle* read = dynamic_cast<PptBPTMacDefaultCharStyleAtom&>(*back).m_style.getAtsuStyle();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_layoutValue, 12u);
    ASSERT_EQ(read->m_layoutControls.m_count, 1u);
    EXPECT_EQ(read->m_layoutControls.at(0).m_tag, 0x61u);
    ASSERT_EQ(read->m_lineInfo.m_count, 1u);
    EXPECT_EQ(read->m_lineInfo.at(0).m_value, 3u);
    ASSERT_EQ(read->m_styleList.m_count, 1u);
    EXPECT_EQ(read->m_styleList.at(0).m_variations.at(0).m_value, 0x3F800001);
    EXPECT_EQ(hex(PptRecordRewrite::writeBody(dynamic_cast<EshRecord&>(*back))), hex(written));
}

// A style of an ATSU style list that has no attributes, features or
// variations keeps its place: the style runs name styles by their index, so
// dropping it would give every later run the wrong style, and it comes back
// on save. The same block in each of the three Mac records.
TEST(PptBinaryWriterVisitor, MacStylesWithoutAttributesKeepTheirPlace)
{
    const std::string block = "00000002" "00000074" "00000000" "00000014" "00000030" // header, 116 bytes
                              "00000003" "00000004" "00000000" "00000003" "00000001" "00000005" "00000002" // runs
                              "00000003"                                                       // three styles
                              "0000001c" "00000001" "00000000" "00000000" "73697a65" "00000004" "000c0000" // size
                              "00000010" "00000000" "00000000" "00000000"                       // empty
                              "00000014" "00000000" "00000001" "00000000" "00010002";           // one feature
    const std::string style = "00000008" "74000000" + block;
    struct Case
    {
        uint16_t type;
        std::string body;
    };
    const Case cases[] = {
            {PptBPTMacDefaultCharStyleAtom::RecordType, style},
            {PptBPTMacCharStyleAtom::RecordType, style + "00000010" "05000000"}, // and a value-only style
            {PptBPTMacMasterCharStyleAtom::RecordType, "0300" + style},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.type);
        EshHeader header;
        header.m_recordType = c.type;
        std::unique_ptr<EshObject> read = readBack(header, fromHex(c.body));
        const PptMacAtsuStyle* atsu = nullptr;
        if (auto* list = dynamic_cast<PptBPTMacCharStyleAtom*>(read.get()))
        {
            ASSERT_EQ(list->getStyleCount(), c.type == PptBPTMacCharStyleAtom::RecordType ? 2u : 1u);
            atsu = list->getStyle(0).getAtsuStyle();
        }
        else
            atsu = dynamic_cast<PptBPTMacDefaultCharStyleAtom&>(*read).m_style.getAtsuStyle();
        ASSERT_NE(atsu, nullptr);
        ASSERT_EQ(atsu->m_styleRuns.m_count, 3u);
        ASSERT_EQ(atsu->m_styleList.m_count, 3u);
        // Each run's style is the one the file gives it.
        const PptAsStyleListDataInfo& sized = atsu->m_styleList.at(atsu->m_styleRuns.at(0).m_styleIndex);
        const PptAsStyleListDataInfo& empty = atsu->m_styleList.at(atsu->m_styleRuns.at(1).m_styleIndex);
        const PptAsStyleListDataInfo& featured = atsu->m_styleList.at(atsu->m_styleRuns.at(2).m_styleIndex);
        ASSERT_EQ(sized.m_attributes.m_count, 1u);
        EXPECT_EQ(sized.m_attributes.at(0).m_tag, 0x73697a65u);
        EXPECT_EQ(empty.m_attributes.m_count + empty.m_features.m_count + empty.m_variations.m_count, 0u);
        ASSERT_EQ(featured.m_features.m_count, 1u);
        EXPECT_EQ(featured.m_features.at(0).m_featureSelector, 2);
        EXPECT_EQ(hex(PptRecordRewrite::writeBody(dynamic_cast<EshRecord&>(*read))), c.body);
    }
}

// A character style of a Mac style list whose mask sets neither the value
// nor the ATSU style is a style of its own, four bytes: the styles after it
// keep their places and it comes back on save.
TEST(PptBinaryWriterVisitor, MacStyleListsKeepAStyleThatSetsNothing)
{
    struct Case
    {
        std::string styles;
        std::vector<int64_t> values; // -1: no value
    };
    const Case cases[] = {
            {"00000010" "05000000" "00000000" "00000010" "06000000", {5, -1, 6}},
            {"00000010" "05000000" "00000000", {5, -1}},
            {"00000000", {-1}},
    };
    for (const Case& c : cases)
        for (const bool master : {false, true})
        {
            SCOPED_TRACE(testing::Message() << c.styles << (master ? " master" : ""));
            EshHeader header;
            header.m_recordType = master ? PptBPTMacMasterCharStyleAtom::RecordType : PptBPTMacCharStyleAtom::RecordType;
            const std::string body = (master ? "0300" : "") + c.styles;
            std::unique_ptr<EshObject> read = readBack(header, fromHex(body));
            auto& list = dynamic_cast<PptBPTMacCharStyleAtom&>(*read);
            ASSERT_EQ(list.getStyleCount(), c.values.size());
            for (uint32_t i = 0; i < list.getStyleCount(); ++i)
            {
                EXPECT_EQ(list.getStyle(i).m_hasValue, c.values[i] >= 0) << i;
                if (c.values[i] >= 0)
                    EXPECT_EQ(list.getStyle(i).m_value, static_cast<uint32_t>(c.values[i])) << i;
                EXPECT_EQ(list.getStyle(i).getAtsuStyle(), nullptr) << i;
            }
            EXPECT_EQ(hex(PptRecordRewrite::writeBody(list)), body);
        }
}

// A Mac style comes back as it was read: its mask's bits beside the value
// and ATSU bits were dropped, and a little-endian ATSU block (as Intel Macs
// write it) was written big-endian.
TEST(PptBinaryWriterVisitor, MacStylesKeepTheirMaskAndByteOrder)
{
    // The block of MacStylesWithoutAttributesKeepTheirPlace in both orders;
    // the attribute's data bytes are never swapped.
    const std::string big = "00000002" "00000074" "00000000" "00000014" "00000030"
                            "00000003" "00000004" "00000000" "00000003" "00000001" "00000005" "00000002"
                            "00000003"
                            "0000001c" "00000001" "00000000" "00000000" "73697a65" "00000004" "000c0000"
                            "00000010" "00000000" "00000000" "00000000"
                            "00000014" "00000000" "00000001" "00000000" "00010002";
    const std::string little = "02000000" "74000000" "00000000" "14000000" "30000000"
                               "03000000" "04000000" "00000000" "03000000" "01000000" "05000000" "02000000"
                               "03000000"
                               "1c000000" "01000000" "00000000" "00000000" "657a6973" "04000000" "000c0000"
                               "10000000" "00000000" "00000000" "00000000"
                               "14000000" "00000000" "01000000" "00000000" "0100" "0200";
    struct Case
    {
        uint16_t type;
        std::string body;
        uint32_t otherBits;  // of the first style
        bool hasBlock;       // the first style's
        bool little;
    };
    const Case cases[] = {
            {PptBPTMacDefaultCharStyleAtom::RecordType, "00000008" "74000000" + little, 0, true, true},
            {PptBPTMacDefaultCharStyleAtom::RecordType, "05000018" "07000000" "74000000" + little, 5, true, true},
            {PptBPTMacDefaultCharStyleAtom::RecordType, "00000048" "74000000" + big, 0x40000000, true, false},
            {PptBPTMacCharStyleAtom::RecordType,
             "00010010" "05000000" "00002000" "00000088" "74000000" + little, 0x100, false, true},
            {PptBPTMacCharStyleAtom::RecordType, "01000000" "00000010" "06000000", 1, false, false},
            {PptBPTMacMasterCharStyleAtom::RecordType, "0300" "00000088" "74000000" + little, 0x80000000, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body.substr(0, 40));
        EshHeader header;
        header.m_recordType = c.type;
        std::unique_ptr<EshObject> read = readBack(header, fromHex(c.body));
        PptBPTMacCharStyle* style = nullptr;
        const PptMacAtsuStyle* atsu = nullptr;
        if (auto* list = dynamic_cast<PptBPTMacCharStyleAtom*>(read.get()))
        {
            ASSERT_GT(list->getStyleCount(), 0u);
            style = &list->getStyle(0);
            for (uint32_t i = 0; i < list->getStyleCount() && !atsu; ++i)
                atsu = list->getStyle(i).getAtsuStyle();
        }
        else
        {
            style = &dynamic_cast<PptBPTMacDefaultCharStyleAtom&>(*read).m_style;
            atsu = style->getAtsuStyle();
        }
        EXPECT_EQ(style->m_otherMaskBits, c.otherBits);
        EXPECT_EQ(style->getAtsuStyle() != nullptr, c.hasBlock);
        if (atsu)
        {
            // Either order reads the same style runs.
            EXPECT_EQ(atsu->m_littleEndian, c.little);
            ASSERT_EQ(atsu->m_styleRuns.m_count, 3u);
            EXPECT_EQ(atsu->m_styleRuns.at(2).m_runLength, 5u);
            ASSERT_EQ(atsu->m_styleList.m_count, 3u);
            EXPECT_EQ(atsu->m_styleList.at(2).m_features.at(0).m_featureSelector, 2);
        }
        EXPECT_EQ(hex(PptRecordRewrite::writeBody(dynamic_cast<EshRecord&>(*read))), c.body);
    }
}

// A master's numbering level whose character mask has bit 20 set is
// followed by a run id word of the later format: the level keeps it and the
// next level is read after it, and both come back as they were.
TEST(PptBinaryWriterVisitor, MasterNumberingLevelsKeepTheirRunIdWord)
{
    const std::string body = "0200"
                             "0000" "0003" "0100" "0900" "0100" "0000" "1000" "05000000" // "a)" from 1, run id 5
                             "0000" "0003" "0100" "0700" "0300" "0000" "0000";           // "I." from 3
    EshHeader header;
    header.m_recordType = PptMasterBulletStyleAtom::RecordType;
    header.m_instance = 4;
    std::unique_ptr<EshObject> read = readBack(header, fromHex(body));
    auto& atom = dynamic_cast<PptMasterBulletStyleAtom&>(*read);
    ASSERT_EQ(atom.getLevelCount(), 2u);
    EXPECT_EQ(atom.getBulletStyle(0)->m_scheme, 9);
    EXPECT_EQ(atom.getBulletStyle(0)->m_further[2], 5);
    EXPECT_EQ(atom.getBulletStyle(1)->m_scheme, 7);
    EXPECT_EQ(atom.getBulletStyle(1)->m_startNumber, 3);
    EXPECT_EQ(hex(PptRecordRewrite::writeBody(atom)), body);
}

// An integer array atom comes back as long as it was read: the values past
// the first two (and bytes short of a whole value) were lost on save.
TEST(PptBinaryWriterVisitor, IntegerArraysComeBackWhole)
{
    const std::string cases[] = {
            "01000000" "02000000",
            "01000000" "02000000" "efbeadde",
            "01000000" "02000000" "efbeadde" "04000000",
            "01000000" "02000000" "0506",
            "01000000",
            "",
    };
    for (const std::string& body : cases)
    {
        SCOPED_TRACE(body);
        EshHeader header;
        header.m_recordType = PptInt4ArrayAtom::RecordType;
        std::unique_ptr<EshObject> read = readBack(header, fromHex(body));
        auto& atom = dynamic_cast<PptInt4ArrayAtom&>(*read);
        if (body.size() >= 16)
        {
            EXPECT_EQ(atom.m_value1, 1u);
            EXPECT_EQ(atom.m_value2, 2u);
        }
        // A body of fewer than two values is written as two.
        const std::string expected = body.size() >= 16 ? body : body.size() == 8 ? body + "00000000" : zeros(8);
        EXPECT_EQ(hex(PptRecordRewrite::writeBody(atom)), expected);
    }
}

// Every PowerPoint atom class, its fields filled: the body written with 4
// more bytes after it (a later version's fields, padding, a cut entry of a
// list) reads back into a record that writes the whole body again. They were
// stepped over on read, so a save wrote the record without them, or zeros
// in their place.
TEST(PptBinaryWriterVisitor, BytesAfterTheFieldsComeBack)
{
    // The Mac style lists among them: the 4 bytes ask for a value that
    // does not follow, so they are no style.
    const Bytes extra = {0xa5, 0x5a, 0x01, 0xfe};
    std::set<std::string> seen;
    for (uint32_t type = 0; type < 0x10000; ++type)
    {
        std::unique_ptr<EshObject> made(factory().createObject(static_cast<uint16_t>(type), 0));
        auto* record = dynamic_cast<PptAtom*>(made.get());
        // A payload follows the fields of a record with one; a save writes a
        // directory of its own.
        if (!record || record->hasUnreadBinaryData() || type == PptPersistPtrIncrAtom::RecordType)
            continue;
        const std::string name = PptObjectFactory::className(*made);
        if (!seen.insert(name).second)
            continue;
        ppttest::fillFields(*made);
        EshHeader header = record->getHeader();
        header.m_recordType = static_cast<uint16_t>(type);
        header.m_dataLength = 0;
        record->setHeader(header);
        Bytes body = PptRecordRewrite::writeBody(*record);
        body.insert(body.end(), extra.begin(), extra.end());
        std::unique_ptr<EshObject> back = readBack(record->getHeader(), body);
        EXPECT_EQ(hex(PptRecordRewrite::writeBody(dynamic_cast<EshRecord&>(*back))), hex(body))
                << name << " 0x" << std::hex << type;
    }
}

// A presentation's mail envelope record is read as a Word document's and
// comes back as it was read, a damaged one too: its body was written as
// zeros.
TEST(PptBinaryWriterVisitor, MailEnvelopesComeBackAsRead)
{
    // The class id, the header value 0x1234, the first date and the flag
    // text "Fo"; the record ends there. Cut in the flag text, and a record
    // that does not begin with the class id.
    const std::string start = "1af0" "06000000" "0000" "c0000000" "00000046" "08000000" "34120000" "02000000" "00dda20c"
                              "0200" "46006f00";
    const std::string cases[] = {start, start.substr(0, start.size() - 4), "0102030405"};
    for (const std::string& body : cases)
    {
        SCOPED_TRACE(body);
        EshHeader header;
        header.m_recordType = PptBPTMsoEnvelopeAtom::RecordType;
        std::unique_ptr<EshObject> read = readBack(header, fromHex(body));
        auto& atom = dynamic_cast<PptBPTMsoEnvelopeAtom&>(*read);
        EXPECT_TRUE(atom.m_envelope.m_present);
        EXPECT_EQ(hex(PptRecordRewrite::writeBody(atom)), body);
    }
    std::unique_ptr<EshObject> read = readBack(EshHeader(0, 0, PptBPTMsoEnvelopeAtom::RecordType, 0, 0), fromHex(start));
    const OcMsoEnvelope& envelope = dynamic_cast<PptBPTMsoEnvelopeAtom&>(*read).m_envelope;
    EXPECT_EQ(envelope.m_headerValue, 0x1234u);
    EXPECT_EQ(envelope.m_firstDate, 212000000u);
    EXPECT_TRUE(envelope.m_flagText == "Fo");
}

// The LibreOffice fixtures: every atom written back gives the bytes it was
// read from, except the fields the writer puts in a normal form.
TEST(PptBinaryWriterVisitor, FixtureBodiesComeBackButForTheNormalForms)
{
    // Class and first differing body offset of every expected difference.
    const std::map<std::string, std::set<uint32_t>> normalForms = {
            {"PptDocumentAtom", {16}},     // server zoom 1/2
            {"PptSlideAtom", {22}},        // the two bytes after the flags
            {"PptNotesAtom", {4}},         // notes flags 7
            {"PptFontEntityAtom", {12}},   // bytes after the name
            {"PptUserEditAtom", {26}},     // the two bytes after the last view
            {"PptOEPlaceholderAtom", {7}}, // the padding byte
    };
    std::vector<std::string> files = ppttest::fixtures();
    for (const char* name : {"factory.ppt", "text.ppt", "animations.ppt"})
        files.push_back(ppttest::kData + name);
    for (const std::string& path : files)
    {
        const Bytes stream = ppttest::documentStream(path);
        void* buffer = const_cast<unsigned char*>(stream.data());
        SsrwOOMemStream memory(&buffer, static_cast<uint32_t>(stream.size()));
        PptParserVisitor parser(*factory().getEshObjectFactory());
        parser.init(&memory);
        uint32_t textLength = 0, same = 0;
        for (const PptRecordTree::Entry& e : ppttest::records(stream))
        {
            const uint16_t type = e.header.m_recordType;
            if (e.header.m_version == EshHeader::ContainerVersion || type == 0x138B)
                continue;
            const std::string result = PptRecordRewrite::column(
                    factory(), parser, e, stream.data(), static_cast<uint32_t>(stream.size()), textLength);
            if (const uint32_t n = PptRecordRewrite::textLengthOf(e.header))
                textLength = n;
            if (result == " -") // an OfficeArt type made by no class
                continue;
            if (result == " same")
            {
                ++same;
                continue;
            }
            const std::string cls = PptRecordTree::classColumn(factory(), e, false).substr(1);
            uint32_t offset = 0;
            const bool changed = std::sscanf(result.c_str(), " changed %u", &offset) == 1;
            const auto expected = normalForms.find(cls);
            EXPECT_TRUE(changed && expected != normalForms.end() && expected->second.count(offset))
                    << path << ": " << PptRecordTree::line(e) << " " << cls << result.substr(0, 40);
        }
        EXPECT_GT(same, 50u) << path;
    }
}

}  // namespace ppt_binary_writer_visitor_test

namespace ppt_binary_writer_visitor_test {

// A slide's client anchor comes back in the form its length gave, with the
// bytes after it: 12 and 20 bytes held no rectangle and were written as 8
// zeros. A short one edited past 16 bits is written long rather than cut;
// one made new keeps the 8-byte form.
TEST(PptBinaryWriterVisitor, ClientAnchorsComeBackInTheFormTheyWereRead)
{
    const struct
    {
        std::string body;
        CsRect<int32_t> bounds;
    } cases[] = {
            {"c800" "6400" "2c01" "ffff", CsRect<int32_t>(100, 200, 300, -1)},
            {"64000000" "c8000000" "2c010000" "ffffffff", CsRect<int32_t>(100, 200, 300, -1)},
            {"c800" "6400" "2c01" "ffff" "a55a01fe", CsRect<int32_t>(100, 200, 300, -1)},
            {"64000000" "c8000000" "2c010000" "ffffffff" "a55a01fe", CsRect<int32_t>(100, 200, 300, -1)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.body);
        EshHeader header;
        header.m_recordType = PptEshClientAnchor::RecordType;
        std::unique_ptr<EshObject> read = readBack(header, fromHex(c.body));
        auto& anchor = dynamic_cast<PptEshClientAnchor&>(*read);
        EXPECT_EQ(anchor.getBounds(), c.bounds);
        EXPECT_EQ(hex(PptRecordRewrite::writeBody(anchor)), c.body);
        if (c.body.size() == 16)
        {
            anchor.setBounds(100, 200, 70000, -1);
            EXPECT_EQ(hex(PptRecordRewrite::writeBody(anchor)), "64000000" "c8000000" "70110100" "ffffffff");
        }
    }
    PptEshClientAnchor made;
    made.setBounds(100, 200, 300, -1);
    EXPECT_EQ(hex(PptRecordRewrite::writeBody(made)), "c800" "6400" "2c01" "ffff");
}

// A slide's client anchor of any length holds the longest form the length
// reaches (8 to 15 bytes the short, 16 or more the long) and comes back with
// the bytes after it; a body too short for the short form holds no
// rectangle and comes back as read (it was written as 8 zero bytes). The
// drawing's child anchors and group rectangles are carried as read.
TEST(PptBinaryWriterVisitor, ClientAnchorsOfEveryLengthComeBackAsRead)
{
    const std::string shortForm = "c800" "6400" "2c01" "ffff", longForm = "64000000" "c8000000" "2c010000" "ffffffff";
    const CsRect<int32_t> bounds(100, 200, 300, -1), none(0, 0, 0, 0);
    const struct
    {
        std::string body;
        CsRect<int32_t> bounds;
    } lengths[] = {
            {"", none},
            {"a55a01fe", none},
            {"c8006400" "2c01ff", none},
            {shortForm + "a5", bounds},
            {shortForm + "a55a01fe", bounds},
            {shortForm + "a55a01fe" "0102", bounds},
            {longForm + "a5", bounds},
            {longForm + "a55a01fe", bounds},
            {longForm + "a55a01fe" "a55a01fe", bounds},
    };
    for (const auto& c : lengths)
    {
        SCOPED_TRACE(c.body);
        EshHeader header;
        header.m_recordType = PptEshClientAnchor::RecordType;
        std::unique_ptr<EshObject> read = readBack(header, fromHex(c.body));
        auto& anchor = dynamic_cast<PptEshClientAnchor&>(*read);
        EXPECT_EQ(anchor.getBounds(), c.bounds);
        EXPECT_EQ(hex(PptRecordRewrite::writeBody(anchor)), c.body);
    }
}

} // namespace ppt_binary_writer_visitor_test

namespace ppt_binary_writer_visitor_test {

// Bytes after a Mac style list's styles that cannot be a style (fewer than a
// mask, a value or block the list does not hold) come back after the styles;
// they were dropped. The default style keeps what follows its one style.
TEST(PptBinaryWriterVisitor, MacStyleListsKeepTheBytesThatAreNoStyle)
{
    const std::string style = "00000010" "07000000"; // a value of 7 only
    const struct
    {
        uint16_t type;
        std::string body;
        uint32_t styles;
    } cases[] = {
            {PptBPTMacCharStyleAtom::RecordType, style + "010203", 1},
            {PptBPTMacCharStyleAtom::RecordType, style + "00000008" "e8030000", 1},
            {PptBPTMacCharStyleAtom::RecordType, style + "00000010" "0500", 1},
            {PptBPTMacCharStyleAtom::RecordType, style + style + "01", 2},
            {PptBPTMacCharStyleAtom::RecordType, "010203", 0},
            {PptBPTMacMasterCharStyleAtom::RecordType, "0300" + style + "00000008" "e8030000", 1},
            {PptBPTMacDefaultCharStyleAtom::RecordType, style + "a55a01fe", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.body);
        EshHeader header;
        header.m_recordType = c.type;
        std::unique_ptr<EshObject> read = readBack(header, fromHex(c.body));
        if (auto* list = dynamic_cast<PptBPTMacCharStyleAtom*>(read.get()))
            EXPECT_EQ(list->getStyleCount(), c.styles);
        EXPECT_EQ(hex(PptRecordRewrite::writeBody(dynamic_cast<EshRecord&>(*read))), c.body);
    }
}

} // namespace ppt_binary_writer_visitor_test
