#include "formats/officeart/EshRecordWriterVisitor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "formats/officeart/EshHeader.h"
#include "formats/officeart/EshOpt.h"
#include "formats/officeart/tests/GrowingStream.h"
#include "formats/storage/OcBinaryData.h"
#include "formats/storage/SsrwOOMemStream.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace esh_record_writer_test {

namespace {

typedef std::vector<unsigned char> Bytes;

Bytes le16(uint16_t v)
{
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
}

Bytes le32(uint32_t v)
{
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v >> 16),
            static_cast<unsigned char>(v >> 24)};
}

Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes entry(uint16_t word, uint32_t operand)
{
    return cat({le16(word), le32(operand)});
}

EshHeader headerAt(const Bytes& bytes, uint32_t offset)
{
    EshHeader h;
    h.readBytes(bytes.data() + offset);
    return h;
}

// The table of the property-table example: a fixed-point property and two
// booleans of the fill block, one of them false.
void fillExample(EshOpt& opt)
{
    opt.setFixedPointProperty(0x0004, 0x00020000);
    opt.setBoolProperty(0x01BC, false);
    opt.setBoolProperty(0x01BF, true);
}

TEST(EshRecordWriter, PropertyTableExample)
{
    EshOpt opt;
    fillExample(opt);
    EXPECT_EQ(EshRecordWriterVisitor::countOptEntries(opt), 2u);
    GrowingStream out;
    EshRecordWriterVisitor writer(&out);
    EXPECT_TRUE(writer.writeAtom(opt));
    const Bytes expected = cat({le16(0x0023), le16(0xF00B), le32(12), entry(0x0004, 0x00020000),
                                entry(0x01BF, 0x00090001)});
    EXPECT_EQ(out.m_bytes, expected);
    EXPECT_EQ(out.getPos(), expected.size());

    EshOpt empty;
    EXPECT_EQ(EshRecordWriterVisitor::countOptEntries(empty), 0u);
}

TEST(EshRecordWriter, StringsAndComplexValuesGoAfterTheEntries)
{
    EshOpt opt;
    CsString* s = new CsString;
    s->append("Hi");
    opt.takeStringProperty(0x00C0, s);
    opt.setLongProperty(0x0080, 5);
    EshTablePropVal<int32_t>* dashes = new EshTablePropVal<int32_t>;
    dashes->m_table.push_back(3);
    opt.takeComplexProperty(0x01CF, dashes);
    opt.takeGenericProperty(0x068F, new EshOpt::GenericValue(false, false, 1)); // never written

    GrowingStream out;
    EshRecordWriterVisitor writer(&out);
    writer.writeAtom(opt);
    const Bytes expected = cat({le16(0x0033), le16(0xF00B), le32(18 + 6 + 10), entry(0x0080, 5),
                                entry(0x00C0 | 0xC000, 6), entry(0x01CF | 0xC000, 10), le16('H'), le16('i'),
                                le16(0), le16(1), le16(1), le16(4), le32(3)});
    EXPECT_EQ(out.m_bytes, expected);
    EXPECT_EQ(out.getPos(), expected.size());
    EXPECT_EQ(opt.getInstance(), 3);
}

// What an independent decoder of the record layout makes of tables written
// here.
std::string decode(const Bytes& record, const std::string& stringPids)
{
    const std::string path = ::testing::TempDir() + "zv-opt-" + std::to_string(getpid()) + ".bin";
    {
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
    }
    const std::string command =
        ZV_PYTHON " '" ZV_SOURCE_DIR "/formats/officeart/tests/decode_opt.py' '" + path + "' " + stringPids;
    std::string text;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return text;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        text.append(buf, n);
    EXPECT_EQ(pclose(p), 0) << command;
    std::remove(path.c_str());
    return text;
}

TEST(EshRecordWriter, AnIndependentDecoderReadsTheWrittenTables)
{
    EshOpt example(0xF122);
    fillExample(example);
    GrowingStream exampleOut;
    EshRecordWriterVisitor(&exampleOut).writeAtom(example);
    EXPECT_EQ(decode(exampleOut.m_bytes, ""), "header 3 2 f122\n"
                                              "entry 0004 0 0 00020000\n"
                                              "bools 01bf use=0,3 value=0\n");

    EshOpt opt;
    opt.setFixedPointProperty(0x004, 0x10000);
    opt.setLongProperty(0x080, -1);
    CsString* text = new CsString;
    text->append("Hi");
    opt.takeStringProperty(0x0C0, text);
    EshAsciiPropVal* ascii = new EshAsciiPropVal;
    ascii->init(2, "ab");
    opt.takeComplexProperty(0x0C1, ascii);
    opt.setBlipProperty(0x104, 3);
    opt.takeStringProperty(0x105, nullptr);
    EshBlipFlags flags;
    flags.m_type = 2;
    flags.m_linkToFile = true;
    opt.setBlipFlagsProperty(0x106, flags);
    EshPathParamTable* vertices = new EshPathParamTable;
    for (EshComputedValue v : {EshComputedValue(false, 1), EshComputedValue(false, 2), EshComputedValue(true, 3),
                               EshComputedValue(false, -4)})
        vertices->m_table.push_back(v);
    opt.takeComplexProperty(0x145, vertices);
    EshColor colour;
    EshColor::rgb(255, 128, 0, colour);
    opt.setColorProperty(0x181, colour);
    EshFillMethod method;
    method.m_param = 0x1234;
    method.m_flag3 = true;
    opt.setFillMethodProperty(0x19C, method);
    opt.setBoolProperty(0x1BC, false);
    opt.setBoolProperty(0x1BF, true);
    opt.setBoolProperty(0x1B0, true);
    EshColor::schemeIndex(6, colour);
    opt.setColorProperty(0x1C0, colour);
    opt.setBoolProperty(0x1FF, false);
    EshTableProperties table;
    table.m_flag1 = true;
    opt.setTablePropertiesProperty(0x39F, table);
    opt.takeGenericProperty(0x68F, new EshOpt::GenericValue(false, false, 7));

    GrowingStream out;
    out.m_bytes.assign(5, 0xAA); // the record need not start at 0
    out.seek(5, STG_START);
    EshRecordWriterVisitor(&out).writeAtom(opt);
    EXPECT_EQ(decode(Bytes(out.m_bytes.begin() + 5, out.m_bytes.end()), "c0"),
              "header 3 14 f00b\n"
              "entry 0004 0 0 00010000\n"
              "entry 0080 0 0 ffffffff\n"
              "string 00c0 Hi\n"
              "complex 00c1 1 616200\n"
              "entry 0104 1 0 00000003\n"
              "complex 0105 1 \n"
              "entry 0106 0 0 0000000a\n"
              "complex 0145 1 020002000800010000000200000003000080fcffffff\n"
              "entry 0181 0 0 000080ff\n"
              "entry 019c 0 0 12340008\n"
              "bools 01bf use=0,3,15 value=0,15\n"
              "entry 01c0 0 0 08000006\n"
              "bools 01ff use=0 value=-\n"
              "entry 039f 0 0 00000002\n");
}

// A client visitor that, for property tables, writes a body of its own,
// passes without writing, or refuses.
class TableClient : public EshClientDataModelVisitor
{
public:
    enum Mode
    {
        Write,
        Pass,
        Refuse
    };
    TableClient(SsrwOOStream* stream, Mode mode, int* calls) : m_stream(stream), m_mode(mode), m_calls(calls) {}
    using EshClientDataModelVisitor::visit;
    bool visit(EshOpt&) override
    {
        ++*m_calls;
        if (m_mode == Write)
            m_stream->writeLEdword(0xC0FFEE00);
        return m_mode != Refuse;
    }

private:
    SsrwOOStream* m_stream;
    Mode m_mode;
    int* m_calls;
};

TEST(EshRecordWriter, ClientVisitorIsOfferedEveryRecordFirst)
{
    struct Case
    {
        TableClient::Mode mode;
        bool handled;
        int32_t length; // of the written record
        int16_t instance;
    } cases[] = {
        {TableClient::Write, true, 4, 0},   // the client's body; the table writer never runs
        {TableClient::Pass, true, 12, 2},   // the table writer runs
        {TableClient::Refuse, false, 0, 0}, // nothing is written
    };
    for (const Case& c : cases)
    {
        EshOpt opt;
        fillExample(opt);
        GrowingStream out;
        int calls = 0;
        EshRecordWriterVisitor writer(&out);
        writer.takeClientVisitor(new TableClient(&out, TableClient::Pass, &calls));
        writer.takeClientVisitor(new TableClient(&out, c.mode, &calls)); // the first one is deleted
        EXPECT_EQ(writer.writeAtom(opt), c.handled);
        EXPECT_EQ(calls, 1);
        const EshHeader h = headerAt(out.m_bytes, 0);
        EXPECT_EQ(h.m_dataLength, c.length);
        EXPECT_EQ(h.m_instance, c.instance);
        EXPECT_EQ(out.m_bytes.size(), 8u + c.length);
    }
}

TEST(EshRecordWriter, LengthsComeFromWhatWasWritten)
{
    EshOpt opt;
    opt.setLongProperty(0x80, 1);
    opt.setLongProperty(0x81, 2);
    opt.setLongProperty(0x82, 3);
    opt.setLongProperty(0x83, 4);
    opt.setHeader(EshHeader(3, 0, 0xF00B, 99, 77));

    GrowingStream out;
    EshRecordWriterVisitor writer(&out);
    EshHeader container(15, 0, 0xF004, 0, 0);
    out.writeLEword(0xBEEF);
    writer.beginContainer(container);
    EXPECT_EQ(container.m_offset, 2u);
    writer.writeAtom(opt);
    writer.writeAtom(opt);
    OcBinaryData data;
    const unsigned char tail[3] = {7, 8, 9};
    data.copyBuffer(tail, 3);
    writer.writeData(data);
    writer.endContainer(container);

    EXPECT_EQ(container.m_dataLength, 2 * (8 + 24) + 3);
    EXPECT_EQ(headerAt(out.m_bytes, 2), EshHeader(15, 0, 0xF004, 67, 0));
    // An atom whose body is 24 bytes says so, whatever its header held;
    // written twice it gives the same bytes twice.
    EXPECT_EQ(headerAt(out.m_bytes, 10), EshHeader(3, 4, 0xF00B, 24, 0));
    EXPECT_TRUE(std::equal(out.m_bytes.begin() + 10, out.m_bytes.begin() + 42, out.m_bytes.begin() + 42));
    EXPECT_EQ(Bytes(out.m_bytes.end() - 3, out.m_bytes.end()), (Bytes{7, 8, 9}));
    EXPECT_EQ(out.getPos(), out.m_bytes.size());
    // The table keeps its own offset and length; its instance is its count.
    EXPECT_EQ(opt.getOffset(), 77u);
    EXPECT_EQ(opt.getDataLength(), 99);
    EXPECT_EQ(opt.getInstance(), 4);
}

TEST(EshRecordWriter, AShortWriteThrows1)
{
    unsigned char buffer[10] = {};
    void* p = buffer;
    SsrwOOMemStream small(&p, sizeof buffer);
    EshOpt opt;
    fillExample(opt);
    EshRecordWriterVisitor writer(&small);
    EXPECT_EQ(codeOf([&] { writer.writeAtom(opt); }), 1);
}

// The table writer seeks ahead to the complex data before the entries are
// all written; a compound-file stream takes that as the memory stream does.
TEST(EshRecordWriter, WritesIntoACompoundFileStream)
{
    EshOpt opt;
    CsString* s = new CsString;
    s->append("Name");
    opt.takeStringProperty(0x0380, s);
    EshTablePropVal<EshGradientStop>* stops = new EshTablePropVal<EshGradientStop>;
    stops->m_table.push_back(EshGradientStop());
    opt.takeComplexProperty(0x0197, stops);
    fillExample(opt);

    GrowingStream expected;
    EshRecordWriterVisitor(&expected).writeAtom(opt);

    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    {
        SsrwOORootStorage root;
        root.createInStream(f);
        std::unique_ptr<SsrwOOStgStream> stream(root.createStream("Drawing"));
        EshRecordWriterVisitor(stream.get()).writeAtom(opt);
        stream->close(false);
        stream.reset();
        root.close(false);
    }
    std::rewind(f);
    SsrwOORootStorage root;
    root.openInStream(f, STG_READ);
    std::unique_ptr<SsrwOOStgStream> stream(root.openStream("Drawing"));
    Bytes got(expected.m_bytes.size() + 16);
    uint32_t n = static_cast<uint32_t>(got.size());
    stream->read(got.data(), &n);
    got.resize(n);
    EXPECT_EQ(got, expected.m_bytes);
    stream.reset();
    root.close(true);
    std::fclose(f);
}

} // namespace

}  // namespace esh_record_writer_test
