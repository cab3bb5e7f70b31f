// The notes, annotations, form-field and hyperlink data blocks and custom XML
// tables: as this project reads them and as the independent walker reads
// them; doc-roundtrip keeps them; and the blocks and tables the Word writer
// makes read back the same in both.
#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdBinaryWriter.h"
#include "formats/word/WrdFormFieldBinaryData.h"
#include "formats/word/WrdParser.h"
#include "formats/word/WrdText.h"
#include "formats/word/WrdXmlElement.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/NoteMarks.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace doc_notes_test {

namespace {

const std::string kData = ZV_SOURCE_DIR "/formats/word/tests/data/";
const std::string kWalker = ZV_SOURCE_DIR "/formats/word/tests/notes_walk.py";

std::string marks(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return "cannot open";
    WrdBinaryReader reader;
    std::string out = "cannot start";
    if (reader.start(f, static_cast<const unsigned char*>(nullptr)) == 0)
        out = zelvane::describeNoteMarks(reader);
    reader.finish();
    std::fclose(f);
    return out;
}

std::string walked(const std::vector<std::string>& args)
{
    std::vector<std::string> all = {kWalker};
    all.insert(all.end(), args.begin(), args.end());
    const HostResult r = runProgram(ZV_PYTHON, all);
    EXPECT_EQ(0, r.status) << r.err;
    return r.out;
}

void set(CsString& s, const std::u16string& value)
{
    s.setCount(0);
    for (char16_t c : value)
        s.append(static_cast<unsigned short>(c));
}

} // namespace

TEST(DocNotes, ReaderAndWalkerAgreeAndRoundtripKeepsThem)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-docroundtrip-marks");
    for (const char* name : {"forms", "stories"}) {
        SCOPED_TRACE(name);
        const std::string in = kData + name + ".doc";
        const std::string out = dir + "/" + name + ".doc";
        const std::string before = marks(in);
        EXPECT_NE(before.find("annotation"), std::string::npos);
        EXPECT_EQ(walked({in}), before);
        const HostResult r = runHost({"doc-roundtrip", in, out});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ(before, marks(out));
        EXPECT_EQ(walked({out}), before);
        const HostResult checked =
            runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/formats/word/tests/doc_walk.py", "--check", out});
        EXPECT_EQ("ok\n", checked.out) << checked.err;
    }
}

namespace {

// The location modifiers (picture 6a03, object 680e) of every disk-page run
// that has one, in text order: one line per run with the modifiers in the
// order written, offsets left out (a copy lays its data out anew). Counts
// in `named` the runs whose modifiers name more than one place.
std::string locations(const std::string& sprmListing, int& named)
{
    std::istringstream lines(sprmListing);
    std::string line, out;
    named = 0;
    while (std::getline(lines, line)) {
        if (line.compare(0, 4, "chp ") != 0)
            continue;
        std::istringstream words(line);
        std::string word, run, place;
        bool several = false;
        while (words >> word) {
            if (word.compare(0, 7, "6a03:4:") != 0 && word.compare(0, 7, "680e:4:") != 0)
                continue;
            several = several || (!place.empty() && place != word.substr(7));
            place = word.substr(7);
            run += word.substr(0, 4) + " ";
        }
        named += several;
        if (!run.empty())
            out += run + "\n";
    }
    return out;
}

} // namespace

// A copy points every special character at its new data with the location
// modifiers its source had, no more: a second modifier naming another place
// would send a reader that takes it to the source's offset, and a zero or
// object location the source did not have changes the file for nothing.
TEST(DocNotes, RoundtripLocationsNameOnePlace)
{
    const std::string dir = zvtest::makeTempDir("zv-docroundtrip-locations");
    for (const char* name : {"forms", "pictures"}) {
        SCOPED_TRACE(name);
        const std::string in = kData + name + ".doc";
        const std::string out = dir + "/" + name + ".doc";
        const HostResult r = runHost({"doc-roundtrip", in, out});
        ASSERT_EQ(0, r.status) << r.err;
        const HostResult source = runHost({"doc-sprms", in});
        const HostResult copy = runHost({"doc-sprms", out});
        ASSERT_EQ(0, source.status) << source.err;
        ASSERT_EQ(0, copy.status) << copy.err;
        int namedSource = 0, namedCopy = 0;
        const std::string expected = locations(source.out, namedSource);
        EXPECT_NE(expected.find("6a03"), std::string::npos);
        EXPECT_EQ(locations(copy.out, namedCopy), expected);
        EXPECT_EQ(namedCopy, 0);
    }
}

TEST(DocNotes, WrittenBlocksAndXmlTablesAgreeWithTheWalker)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string path = zvtest::makeTempDir("zv-notes-written") + "/written.doc";
    FILE* f = std::fopen(path.c_str(), "w+b");
    ASSERT_TRUE(f);
    std::vector<std::unique_ptr<WrdFormFieldBinaryData>> blocks;
    {
        std::unique_ptr<WrdBinaryWriter> writer(new WrdBinaryWriter());
        writer->start(f);
        std::vector<unsigned short> units(60, 'a');
        WrdText t(eMainText, 0, 0);
        t.text.setBuffer(units.data(), 60, CharacterEncoding_utf16);
        t.text.m_length = 60;
        writer->write(t);

        // A hyperlink of every kind, and a raw block.
        auto add = [&](WrdFormFieldBinaryData* d) {
            blocks.emplace_back(d);
            d->cp = static_cast<uint32_t>(blocks.size());
            writer->write(*d);
        };
        WrdFormFieldBinaryData* url = new WrdFormFieldBinaryData();
        set(url->address, u"https://example.com/\u00e9");
        set(url->displayName, u"Shown");
        set(url->frameName, u"_blank");
        url->absolute = true;
        add(url);
        WrdFormFieldBinaryData* file = new WrdFormFieldBinaryData();
        file->filePath.copyBuffer(reinterpret_cast<const unsigned char*>("dir\\f.doc"), 9);
        file->filePath.m_length = 9;
        const std::u16string wide = u"C:\\dir\\f.doc";
        file->unicodePath.copyBuffer(reinterpret_cast<const unsigned char*>(wide.data()),
                                     static_cast<uint32_t>(2 * wide.size()));
        file->unicodePath.m_length = static_cast<uint32_t>(wide.size());
        set(file->location, u"Part");
        add(file);
        WrdFormFieldBinaryData* mark = new WrdFormFieldBinaryData();
        set(mark->location, u"Mark1");
        mark->leadByteIs8 = true;
        add(mark);
        WrdFormFieldBinaryData* raw = new WrdFormFieldBinaryData();
        raw->isRaw = true;
        std::vector<unsigned char> bytes(80, 0x33);
        bytes[0] = 80, bytes[1] = bytes[2] = bytes[3] = 0;
        raw->rawData.copyBuffer(bytes.data(), 80);
        add(raw);

        // Nested, sibling and same-start elements, and a schema.
        WrdXmlElementTable elements;
        const uint32_t spans[][2] = {{10, 12}, {0, 40}, {0, 20}, {41, 50}};
        for (const auto& span : spans) {
            ChAutoPtr<WrdXmlElement> e(new WrdXmlElement());
            e.getValue()->startCP = span[0];
            e.getValue()->endCP = span[1];
            e.getValue()->secondId = static_cast<int32_t>(span[0]);
            ChAutoPtr<WrdXmlAttribute> a(new WrdXmlAttribute());
            a.getValue()->firstId = 3;
            set(a.getValue()->value, u"v\u00e9");
            e.getValue()->appendAttribute(a);
            elements.append(e);
        }
        writer->write(elements);
        WrdXmlSchemaTable schemas;
        ChAutoPtr<WrdXmlSchema> schema(new WrdXmlSchema());
        set(schema.getValue()->name, u"urn:test");
        ChAutoPtr<CsString> name(new CsString());
        set(*name.getValue(), u"book");
        schema.getValue()->appendElement(name);
        schemas.append(schema);
        writer->write(schemas);
        writer->finish();
    }
    std::fclose(f);

    const std::string described = marks(path);
    EXPECT_EQ(walked({path}), described);
    EXPECT_NE(described.find("xml-element main 0-40 0 0 2 3:0=007600e9\nxml-element main 0-20"), std::string::npos)
        << described;

    // Every block read by the parser at the walker's offsets is the one written.
    const std::string lines = walked({"--blocks", path});
    f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    WrdParser parser;
    ASSERT_EQ(parser.openDoc(f, static_cast<const unsigned char*>(nullptr)), 0);
    size_t at = 0;
    for (const auto& written : blocks) {
        const size_t end = lines.find('\n', at);
        ASSERT_NE(end, std::string::npos);
        const std::string line = lines.substr(at, end - at);
        at = end + 1;
        const size_t space = line.find(' ', 6);
        WrdFormFieldBinaryData read;
        parser.parse(read, std::stoi(line.substr(6, space - 6)));
        EXPECT_EQ(line.substr(space + 1), zelvane::describeDataBlock(read));
        EXPECT_EQ(zelvane::describeDataBlock(*written), zelvane::describeDataBlock(read));
    }
    EXPECT_EQ(at, lines.size());
    parser.closeDoc();
    std::fclose(f);
}

TEST(DocNotes, AgreeWithLibreOfficesDocxExport)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-docnotes-docx");
    for (const char* name : {"forms", "stories"}) {
        SCOPED_TRACE(name);
        // The source, then its doc-roundtrip copy: LibreOffice opens the copy
        // and finds the notes, comments and links of the source in it.
        const std::string copy = dir + "/copy-" + name + ".doc";
        const HostResult copied = runHost({"doc-roundtrip", kData + name + ".doc", copy});
        ASSERT_EQ(0, copied.status) << copied.err;
        for (const std::string& doc : {kData + name + ".doc", copy}) {
            SCOPED_TRACE(doc);
            const std::string docx = zvtest::convertWithLibreOffice(doc, "docx", dir);
            ASSERT_FALSE(docx.empty());
            const HostResult r = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/formats/word/tests/forms_docx.py", docx,
                                                        kData + name + ".doc", hostProgram()});
            EXPECT_EQ(0, r.status) << r.err;
            EXPECT_EQ("ok\n", r.out);
        }
    }
}

}  // namespace doc_notes_test
