// Reading property tables through the payload parser: entry sizes and
// counts, flags entries, typed simple values and complex values.
#include "formats/officeart/EshBackground.h"
#include "formats/officeart/EshBinaryWriter.h"
#include "formats/officeart/EshOpt.h"
#include "formats/officeart/EshRecordWriterVisitor.h"
#include "formats/officeart/tests/GrowingStream.h"
#include "formats/officeart/tests/EshTestBytes.h"
#include "foundation/base/CsString.h"

#include <gtest/gtest.h>

#include <functional>

namespace esh_opt_parse_test {

namespace {

// One table to parse: the whole record with its header, the checks to run on the result, and how
// many resyncs the parser is expected to log.
struct OptCase
{
    const char* name;
    Bytes bytes;
    std::function<void(EshOpt&)> check;
    int resyncs;
};

// Wraps body in a property table record. The instance is the stated number of entries and is not
// derived from body, so a case can state a count that does not fit its bytes.
Bytes opt(uint32_t version, uint32_t instance, const Bytes& body)
{
    return ByteBuilder().record(version, instance, 0xF00B, body).b;
}

// Gives an empty text for a null string and for a string without a buffer alike, so a case that
// cares about the difference has to check getString() itself.
std::u16string text(const EshOpt& o, uint32_t id)
{
    const CsString* s = o.getProperty(id, EshOpt::String)->getString();
    return s && s->m_pBuffer ? std::u16string(reinterpret_cast<const char16_t*>(s->m_pBuffer), s->m_ulCount)
                             : std::u16string();
}

} // namespace

TEST(EshParserVisitor, ReadsPropertyTables)
{
    const OptCase cases[] = {
        {"typed simple values",
         opt(3, 6,
             ByteBuilder()
                 .u16(0x0004).u32(90u << 16)
                 .u16(0x0181).u32(0x08000006u)
                 .u16(0x4186).u32(2)
                 .u16(0x0188).u32(0x0000000Du)
                 .u16(0x019C).u32(0x00050009u)
                 .u16(0x039F).u32(5)
                 .b),
         [](EshOpt& o) {
             EXPECT_EQ(o.getPropertyCount(), 6u);
             EXPECT_EQ(o.getProperty(0x0004, EshOpt::FixedPoint)->getLong(), 90 << 16);
             // In 0x08000006 the top byte tells that this is a scheme colour and the low byte is
             // the index, 6.
             EXPECT_EQ(o.getColorProperty(0x0181).getKind(), EshColorType_schemeIndex);
             EXPECT_EQ(o.getColorProperty(0x0181).getSchemeIndex(), 6);
             // The entry was written as 0x4186; bit 0x4000 marks a blip and is not part of the id,
             // so the property is found under 0x0186.
             EXPECT_EQ(o.getProperty(0x0186, EshOpt::Blip)->getBlip(), 2u);
             // 0x0D is 1 + 4 + 8: type 1, then the bits for m_doNotSave and m_linkToFile.
             const EshBlipFlags flags = o.getProperty(0x0188, EshOpt::BlipFlags)->getBlipFlags();
             EXPECT_EQ(flags.m_type, 1u);
             EXPECT_TRUE(flags.m_doNotSave);
             EXPECT_TRUE(flags.m_linkToFile);
             // 0x00050009 splits into the parameter 5 in the upper half and the bits 1 and 8 in
             // the lower one, which are m_flag1 and m_flag3.
             const EshFillMethod fill = o.getProperty(0x019C, EshOpt::FillMethod)->getFillMethod();
             EXPECT_EQ(fill.m_param, 5);
             EXPECT_TRUE(fill.m_flag1);
             EXPECT_FALSE(fill.m_flag2);
             EXPECT_TRUE(fill.m_flag3);
             const EshTableProperties table = o.getProperty(0x039F, EshOpt::TableProperties)->getTableProperties();
             EXPECT_TRUE(table.m_flag0);
             EXPECT_FALSE(table.m_flag1);
             EXPECT_TRUE(table.m_flag2);
         },
         0},
        {"instance beyond the length reads length / 6 entries",
         opt(3, 100, ByteBuilder().u16(0x0004).u32(1).u16(0x0005).u32(2).b),
         [](EshOpt& o) { EXPECT_EQ(o.getPropertyCount(), 2u); }, 0},
        {"version 2 has 8-byte entries",
         opt(2, 2, ByteBuilder().u16(0x0004).u16(0xFFFF).u32(7).u16(0x0003).u16(0xFFFF).u32(8).b),
         [](EshOpt& o) {
             // 16 bytes of body make two entries of 8: the id, two more bytes, then the value.
             // Read as 6-byte entries, the second id would come from the middle of the first
             // value.
             EXPECT_EQ(o.getPropertyCount(), 2u);
             EXPECT_EQ(o.getProperty(0x0003, EshOpt::Long)->getLong(), 8);
         },
         0},
        {"a flags entry stores only the bits whose use bit is set",
         opt(3, 1, ByteBuilder().u16(0x01BF).u32((1u << 20) | (1u << 4) | 1u).b),
         [](EshOpt& o) {
             // The entry's id 0x01BF (447) stands for bit 0, and bit n belongs to id 447 - n. Bit
             // 20 is the use bit of bit 4, so 443 is stored as true; bit 0 is set too but lacks
             // its use bit 16, so 447 gets no entry.
             EXPECT_EQ(o.getPropertyCount(), 1u);
             EXPECT_TRUE(o.isPropertySet(443));
             EXPECT_TRUE(o.getProperty(443, EshOpt::Bool)->getBool());
         },
         0},
        {"untyped properties keep their value or bytes",
         opt(3, 2, ByteBuilder().u16(0x4302).u32(77).u16(0x8700).u32(3).u8(1).u8(2).u8(3).b),
         [](EshOpt& o) {
             const EshOpt::GenericValue* simple = o.getProperty(0x0302, EshOpt::Generic)->getGeneric();
             ASSERT_NE(simple, nullptr);
             EXPECT_TRUE(simple->m_blipId);
             EXPECT_FALSE(simple->m_complex);
             EXPECT_EQ(simple->m_value, 77u);
             // Bit 0x8000 of 0x8700 marks a complex entry: its value 3 is a length, and the three
             // bytes are taken from behind the last entry.
             const EshOpt::GenericValue* complex = o.getProperty(0x0700, EshOpt::Generic)->getGeneric();
             ASSERT_NE(complex, nullptr);
             EXPECT_TRUE(complex->m_complex);
             ASSERT_EQ(complex->m_data.m_count, 3u);
             EXPECT_EQ(complex->m_data.m_data[2], 3);
         },
         0},
        {"strings and tables follow the entries in order",
         opt(3, 3,
             ByteBuilder()
                 .u16(0xC380).u32(8)
                 .u16(0xC145).u32(6 + 16)
                 .u16(0x0004).u32(1)
                 .u16('a').u16('b').u16('c').u16(0)
                 .u16(2).u16(2).u16(8).u32(0).u32(0).u32(100).u32(0x80000001u)
                 .b),
         [](EshOpt& o) {
             // The data lies behind all the entries, in entry order: 8 bytes of text with its
             // terminator, then 22 bytes of table. The third entry is simple and takes no data.
             EXPECT_EQ(text(o, 0x0380), u"abc");
             auto* vertices = dynamic_cast<EshPathParamTable*>(o.getProperty(0x0145, EshOpt::Complex)->getComplex());
             ASSERT_NE(vertices, nullptr);
             ASSERT_EQ(vertices->size(), 4u);
             EXPECT_EQ((*vertices)[2].m_value, 100);
             EXPECT_EQ(o.getProperty(0x0004, EshOpt::FixedPoint)->getLong(), 1);
         },
         0},
        {"tables whose stated lengths leave out their header (as LibreOffice writes them) read whole",
         opt(3, 2,
             ByteBuilder()
                 .u16(0xC145).u32(16)
                 .u16(0xC146).u32(6)
                 .u16(2).u16(2).u16(8).u32(0).u32(0).u32(100).u32(200)
                 .u16(3).u16(3).u16(2).u16(0x4000).u16(0x0001).u16(0x8000)
                 .b),
         [](EshOpt& o) {
             // The stated 16 bytes cover only the two points of 8; with the 6-byte header the
             // table takes 22. Taken literally, the length would cut off the last point and start
             // the next table 6 bytes too early.
             auto* vertices = dynamic_cast<EshPathParamTable*>(o.getProperty(0x0145, EshOpt::Complex)->getComplex());
             ASSERT_NE(vertices, nullptr);
             ASSERT_EQ(vertices->size(), 4u);
             EXPECT_EQ((*vertices)[3].m_value, 200);
             auto* commands = dynamic_cast<EshTablePropVal<EshPathCommand>*>(
                 o.getProperty(0x0146, EshOpt::Complex)->getComplex());
             ASSERT_NE(commands, nullptr);
             ASSERT_EQ(commands->size(), 3u);
             EXPECT_EQ((*commands)[0].m_type, EshPathCommand_moveTo);
             EXPECT_EQ((*commands)[1].m_type, EshPathCommand_lineTo);
             EXPECT_EQ((*commands)[1].m_count, 1);
         },
         0},
        {"zero lengths give a null table and an empty string; one byte an empty string",
         opt(3, 3, ByteBuilder().u16(0x8145).u32(0).u16(0x8380).u32(0).u16(0x8381).u32(1).u8(0x41).b),
         [](EshOpt& o) {
             // With length zero the entry still exists. A table then has a null value, while a
             // string gets an empty object, so only the former needs a null check.
             EXPECT_TRUE(o.isPropertySet(0x0145));
             EXPECT_EQ(o.getProperty(0x0145, EshOpt::Complex)->getComplex(), nullptr);
             ASSERT_NE(o.getProperty(0x0380, EshOpt::String)->getString(), nullptr);
             EXPECT_EQ(text(o, 0x0380), u"");
             // A single byte is less than one 16-bit character, so nothing of it reaches the text.
             ASSERT_NE(o.getProperty(0x0381, EshOpt::String)->getString(), nullptr);
             EXPECT_EQ(text(o, 0x0381), u"");
         },
         0},
        {"a blip inside the table is logged and not stored, the one after it is",
         opt(3, 3, ByteBuilder().u16(0x8186).u32(0).u16(0x8104).u32(2).u16(0x8187).u32(4).u8(9).u8(9).u16('x').u16(0).b),
         [](EshOpt& o) {
             EXPECT_TRUE(o.isPropertySet(0x0186));
             EXPECT_FALSE(o.isPropertySet(0x0104));
             // The two bytes of the blip that was not stored must still be skipped, otherwise this
             // text would start with them instead of with 'x'.
             EXPECT_EQ(text(o, 0x0187), u"x");
         },
         0},
        {"a complex length beyond the record stores nothing",
         opt(3, 2, ByteBuilder().u16(0x8380).u32(0x7FFFFFF0).u16(0x0004).u32(3).u16('a').u16(0).b),
         [](EshOpt& o) {
             // Only the entry with the impossible length is dropped, at the cost of one resync;
             // the simple entry after it is kept.
             EXPECT_FALSE(o.isPropertySet(0x0380));
             EXPECT_EQ(o.getProperty(0x0004, EshOpt::FixedPoint)->getLong(), 3);
         },
         1},
    };
    for (const OptCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Made anew for each case and before parsing, so the counts below belong to this case
        // alone.
        LogCapture log;
        uint32_t end = 0;
        std::unique_ptr<EshOpt> o = parseAs<EshOpt>(c.bytes, &end);
        ASSERT_NE(o, nullptr);
        // A failed ASSERT inside check leaves only that function, so the log and position checks
        // below still run.
        c.check(*o);
        EXPECT_EQ(log.resyncs(), c.resyncs) << log.text();
        // Whatever was dropped inside the table, reading must end exactly behind the record, where
        // the next one would start.
        EXPECT_EQ(end, c.bytes.size());
        // The one case that expects this message is recognised by the words "blip inside" in its
        // name, so renaming that case breaks the check.
        EXPECT_EQ(log.count("ERROR:   Encountered blip embedded in property table (unimplemented)!\n"),
                  std::string(c.name).find("blip inside") != std::string::npos ? 1 : 0);
    }
}

namespace {

Bytes writtenRecord(EshOpt& table)
{
    GrowingStream out;
    EshRecordWriterVisitor writer(&out);
    writer.writeAtom(table);
    return out.m_bytes;
}

} // namespace

// A table read from a file and left alone is written back byte for byte,
// with what the model does not keep; a changed one is written from its
// entries.
TEST(EshParserVisitor, UnchangedTablesWriteBackAsRead)
{
    // The first and the last row are used again by index after the loop, so new rows belong
    // between them.
    const struct
    {
        const char* name;
        Bytes record;
    } cases[] = {
        {"a picture's empty flags entry", opt(3, 2, ByteBuilder().u16(0x4104).u32(1).u16(0x013F).u32(0).b)},
        {"untyped properties, simple and complex",
         opt(3, 3, ByteBuilder().u16(0x068F).u32(7).u16(0x8690).u32(4).u16(0x0004).u32(1).u32(0xDEADBEEF).b)},
        {"entries out of order, value bits without use bits",
         opt(3, 2, ByteBuilder().u16(0x01BF).u32(0x00100011u).u16(0x0181).u32(0x08000006u).b)},
        {"bytes after the complex data",
         opt(3, 1, ByteBuilder().u16(0xC380).u32(4).u16('a').u16(0).u16(0x1234).b)},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<EshOpt> table = parseAs<EshOpt>(c.record);
        ASSERT_TRUE(table) << c.name;
        EXPECT_EQ(writtenRecord(*table), c.record) << c.name;
        // Copying drops generic values, as the EshOpt tests show, so the untyped row can only pass
        // here if the copy also takes over the bytes as read.
        EshOpt copy(*table);
        EXPECT_EQ(writtenRecord(copy), c.record) << c.name << " (copied)";
    }

    // Changes through a setter and in place are written from the entries.
    std::unique_ptr<EshOpt> picture = parseAs<EshOpt>(cases[0].record);
    picture->setBlipProperty(0x0104, 2);
    // After the change the flags entry 0x013F is gone: it had no use bits, so it left nothing in
    // the model to write, and the count falls from 2 to 1.
    EXPECT_EQ(writtenRecord(*picture), opt(3, 1, ByteBuilder().u16(0x4104).u32(2).b));
    std::unique_ptr<EshOpt> named = parseAs<EshOpt>(cases[3].record);
    // Changes the text through its pointer, with no setter involved, so noticing a change cannot
    // rest on the setters alone.
    named->getProperty(0x0380, EshOpt::String)->getString()->m_pBuffer[0] = 'b';
    // The two bytes 0x1234 behind the text are lost, since no entry holds them.
    EXPECT_EQ(writtenRecord(*named), opt(3, 1, ByteBuilder().u16(0xC380).u32(4).u16('b').u16(0).b));

    // A cut table (more entries stated than present) is not kept as read.
    std::unique_ptr<EshOpt> cut = parseAs<EshOpt>(opt(3, 3, ByteBuilder().u16(0x0004).u32(1).b));
    ASSERT_TRUE(cut);
    // Three entries are stated and one is there; writing those bytes back would repeat the wrong
    // count.
    EXPECT_EQ(cut->getAsRead(), nullptr);
}

// A background read from a file keeps its table as the file gave it; one
// made anew is marked as a background without a line.
TEST(EshBinaryWriter, ReadBackgroundKeepsItsTable)
{
    const Bytes record = opt(3, 1, ByteBuilder().u16(0x0080).u32(5).b);
    std::unique_ptr<EshOpt> read = parseAs<EshOpt>(record);
    ASSERT_TRUE(read);
    for (bool fromFile : {true, false})
    {
        EshBackground background;
        // The assignment must carry the bytes as read along with the entries, or the writer would
        // treat this background as a new one.
        if (fromFile)
            background.getContentData().getPrimary() = *read;
        else
            background.getContentData().getPrimary().setLongProperty(0x0080, 5);
        GrowingStream out;
        EshBinaryWriter writer;
        writer.start(&out);
        writer.write(background);
        writer.finish();
        // Container header, shape record (8 + 8), then the table.
        ASSERT_GE(out.m_bytes.size(), 24u + record.size());
        // The size check above has to come first, as the iterator would otherwise run past the end
        // of a short output.
        const Bytes table(out.m_bytes.begin() + 24, out.m_bytes.end());
        // The new table gets two entries more, hence the count 3. In 0x01FF only use bit 19 is
        // set, which turns id 511 - 3 = 508 off; in 0x033F bits 0 and 16 turn id 831 on.
        if (fromFile)
            EXPECT_EQ(table, record);
        else
            EXPECT_EQ(table, opt(3, 3,
                                 ByteBuilder().u16(0x0080).u32(5).u16(0x01FF).u32(0x00080000u)
                                     .u16(0x033F).u32(0x00010001u).b));
    }
}

}  // namespace esh_opt_parse_test
