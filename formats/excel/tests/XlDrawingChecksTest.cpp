// Drawings checked against olefile and xlrd over the committed LibreOffice
// and Gnumeric workbooks (data/make_drawing_fixture.py): joined drawing
// bytes, the OfficeArt listing, comments with their authors and texts, the
// drawing group written back through the spreadsheet's OfficeArt writer, and
// the record layout of drawings written across host records.
#include "formats/excel/XlDrawingListing.h"
#include "formats/excel/XlDrawingRecords.h"
#include "formats/excel/XlEshBinaryReader.h"
#include "formats/excel/XlEshBinaryWriter.h"
#include "formats/excel/XlObjectRecords.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRecordFactory.h"
#include "formats/excel/XlRecordWalk.h"
#include "formats/excel/XlStgStream.h"
#include "formats/excel/XlString.h"
#include "formats/excel/tests/XlTestSupport.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshMark.h"
#include "formats/officeart/EshObjectFactory.h"
#include "formats/officeart/EshRoot.h"
#include "formats/storage/SsrwOOVectorStream.h"
#include "foundation/base/tests/TestTools.h"

#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace xl_drawing_checks_test {

using namespace xltest;

namespace {

const std::string kData = std::string(ZV_SOURCE_DIR) + "/formats/excel/tests/data/";
const std::string kTests = std::string(ZV_SOURCE_DIR) + "/formats/excel/tests/";

// Runs a script from the tests directory and returns what it logged. A failed run is reported with
// its log through EXPECT_EQ, as ASSERT_EQ cannot be used in a function that returns a value; the
// caller therefore goes on with whatever was logged.
std::string python(const std::string& script, const std::vector<std::string>& args)
{
    const std::string log = zvtest::makeTempDir("zv-xldraw") + "/out.txt";
    std::vector<std::string> argv = {ZV_PYTHON, kTests + script};
    argv.insert(argv.end(), args.begin(), args.end());
    const int rc = zvtest::runCommand(argv, log);
    EXPECT_EQ(0, rc) << zvtest::readFile(log);
    return zvtest::readFile(log);
}

// The script extracts the named stream from the compound file into stream.bin, so the bytes under
// test do not come through the project's own storage code. BIFF5 workbooks name the stream "Book"
// instead of "Workbook".
Bytes workbookOf(const std::string& file, const std::string& stream = "Workbook")
{
    const std::string out = zvtest::makeTempDir("zv-xldraw") + "/stream.bin";
    python("check_xlrd.py", {"stream", kData + file, stream, out});
    const std::string s = zvtest::readFile(out);
    return Bytes(s.begin(), s.end());
}

// Header positions of the first MSODRAWINGGROUP of the globals (key -1)
// and the first MSODRAWING of each sheet.
std::map<int, uint32_t> firstDrawings(const Bytes& b)
{
    std::map<int, uint32_t> out;
    // The first outermost BOF raises this to -1, the globals, and the next one to 0, the first
    // sheet.
    int sheet = -2;
    int depth = 0;
    for (size_t p = 0; p + 4 <= b.size();)
    {
        const unsigned id = b[p] | (b[p + 1] << 8);
        const unsigned n = b[p + 2] | (b[p + 3] << 8);
        // depth++ runs only for a BOF. A nested one, such as an embedded chart, raises the depth
        // without counting as a sheet, and its drawings are skipped because depth is then 2.
        if (id == 0x0809 && depth++ == 0)
            ++sheet;
        else if (id == 0x000A)
            --depth;
        else if (depth == 1 && ((sheet < 0 && id == 0x00EB) || (sheet >= 0 && id == 0x00EC)) && !out.count(sheet))
            out[sheet] = static_cast<uint32_t>(p);
        // The length excludes the 4 header bytes. A length running past the end just ends the
        // loop.
        p += 4 + n;
    }
    return out;
}

// Every logical byte of the drawing whose first host record is at offset.
Bytes logicalBytes(const Bytes& workbook, uint32_t offset)
{
    SsrwOOVectorStream in(workbook);
    // The stream has to stand on the host record's header, not its body, before start() is called.
    in.seek(static_cast<int32_t>(offset), STG_START);
    XlReadStgStream drawing;
    drawing.start(&in);
    Bytes out;
    unsigned char buffer[4096];
    while (true)
    {
        // read() writes the number of bytes it delivered back into n, so n is set anew for each
        // pass; 0 means the drawing has ended.
        uint32_t n = sizeof buffer;
        drawing.read(buffer, &n);
        if (n == 0)
            break;
        out.insert(out.end(), buffer, buffer + n);
    }
    return out;
}

// Encodes each character unit as one to three bytes: 0x20AC becomes E2 82 AC. A null string gives
// empty text, so a missing author or text needs no check by the caller.
std::string utf8(const XlString* s)
{
    std::string out;
    if (!s)
        return out;
    for (uint32_t i = 0; i < s->text.m_length; ++i)
    {
        const unsigned u = s->text.getCharacter(i);
        if (u < 0x80)
            out += static_cast<char>(u);
        else if (u < 0x800)
        {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

TEST(XlDrawingChecks, JoinedBytesMatchTheOlefileWalker)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const Bytes workbook = workbookOf("drawing97.xls");
    const std::string dir = zvtest::makeTempDir("zv-xljoined");
    python("drawing_check.py", {"joined", kData + "drawing97.xls", dir});
    const std::map<int, uint32_t> drawings = firstDrawings(workbook);
    // One drawing group and two sheets with drawings.
    ASSERT_EQ(3u, drawings.size());
    for (const auto& d : drawings)
    {
        const std::string expected = zvtest::readFile(dir + (d.first < 0 ? "/group.bin" : "/sheet" + std::to_string(d.first) + ".bin"));
        // Without this, two empty results would compare equal and the test would prove nothing.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(Bytes(expected.begin(), expected.end()), logicalBytes(workbook, d.second)) << d.first;
    }
    // The drawing group record itself joins the same bytes (8224 + CONTINUE).
    SsrwOOVectorStream in(workbook);
    in.seek(static_cast<int32_t>(drawings.at(-1)), STG_START);
    XlParserVisitor parser(&in);
    XlHeader h;
    parser.getHeader(h, 9);
    XlMsoDrawingGroup group(h);
    group.accept(parser);
    const std::string expected = zvtest::readFile(dir + "/group.bin");
    // 8224 bytes is the largest BIFF8 record body, so a longer group must run on into CONTINUE and
    // the joining is really exercised.
    EXPECT_GT(expected.size(), 8224u);
    EXPECT_EQ(Bytes(expected.begin(), expected.end()), Bytes(group.drawing, group.drawing + group.drawingLength));
}

TEST(XlDrawingChecks, DrawingRecordsRewriteTheSame)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const Bytes workbook = workbookOf("drawing97.xls");
    SsrwOOVectorStream in(workbook);
    std::map<std::string, int> seen;
    const XlWalkResult result = XlWalkRecords(in, 0, true, [&](const XlWalkedRecord& r) {
        const std::string c = r.className;
        // rfind with position 0 is a prefix test, so it takes every class whose name begins with
        // XlMso.
        if (c == "XlObjBiff8" || c == "XlTxo" || c == "XlNote" || c == "XlImData" || c.rfind("XlMso", 0) == 0 ||
            c == "XlHdrFooterDrawing" || c == "XlCoordList")
        {
            ++seen[c];
            EXPECT_EQ(XlWalkedRecord::kSame, r.outcome) << c << " at " << r.offset;
        }
    });
    EXPECT_EQ(XlWalkResult::kDone, result.status);
    // The counts make sure the callback met these records at all, since its own check passes
    // trivially when nothing matches. A class never seen reads as 0 here.
    EXPECT_EQ(3, seen["XlNote"]);
    EXPECT_GE(seen["XlTxo"], 4);
    EXPECT_GE(seen["XlObjBiff8"], 6);
    EXPECT_EQ(1, seen["XlMsoDrawingGroup"]);
}

// Sheet, row, column, author, text and shown of each comment: the NOTE and
// the TXO of the object the NOTE names.
std::string notesOf(const Bytes& workbook)
{
    SsrwOOVectorStream in(workbook);
    XlParserVisitor parser(&in);
    int sheet = -2;
    int depth = 0;
    unsigned char version = 9;
    // A TXO carries no object id, so its text is filed under the OBJ read last before it. The
    // sheet is part of the key because object ids may repeat from sheet to sheet.
    uint16_t lastObject = 0;
    std::map<std::pair<int, uint16_t>, std::string> texts;
    std::string out;
    while (true)
    {
        XlHeader h;
        parser.getHeader(h, version);
        // A header type of 0 marks the end of the records.
        if (h.type == 0)
            break;
        std::unique_ptr<XlRecord> r(XlRecordFactory::createRecord(h));
        try
        {
            r->accept(parser);
        }
        catch (const CsException& e)
        {
            // Records without a layout of this version (SUPBOOK and
            // EXTERNSHEET of a BIFF5 workbook) are passed over.
            if (e.m_code != 8003)
                throw;
            // The failed read may have stopped inside the body; this moves on so that the next
            // getHeader() starts at a record header.
            parser.seekNextRecord();
            continue;
        }
        const uint16_t id = static_cast<uint16_t>(h.type);
        // These are the BOF ids of the successive BIFF versions.
        if (id == 0x0809 || id == 0x0009 || id == 0x0209 || id == 0x0409)
        {
            if (depth++ == 0)
                ++sheet;
            // The BOF decides the version for the headers that follow, and with it the layout in
            // which later records are created and read.
            version = r->getHeader()->version;
        }
        else if (id == 0x000A)
            --depth;
        else if (XlObjBiff8* obj = dynamic_cast<XlObjBiff8*>(r.get()))
            lastObject = obj->objectId;
        else if (XlTxo* txo = dynamic_cast<XlTxo*>(r.get()))
            texts[{sheet, lastObject}] = utf8(txo->text);
        else if (XlNote* note = dynamic_cast<XlNote*>(r.get()))
        {
            // A NOTE with its own comment text is the older layout. Otherwise the text comes from
            // the map, which requires the TXO to have been read before the NOTE; an unknown object
            // gives empty text.
            const std::string text = note->comment ? utf8(note->comment) : texts[{sheet, note->objectId}];
            // Only the three numbers and their tabs pass through this buffer, at most 35 bytes
            // with the terminator. Author and text can be long and are appended as strings.
            char line[64];
            std::snprintf(line, sizeof line, "%d\t%u\t%u\t", sheet, note->row, note->column);
            out += line + utf8(note->author) + "\t" + text + "\t" + (note->comment ? "-" : std::to_string(note->shown)) +
                   "\n";
        }
    }
    return out;
}

TEST(XlDrawingChecks, CommentsMatchXlrd)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    EXPECT_EQ(python("drawing_check.py", {"notes", kData + "drawing97.xls"}), notesOf(workbookOf("drawing97.xls")));

    // The older layout: the text is in the NOTE itself (xlrd reports no
    // author, and its shown flag is not compared).
    std::string expected = python("drawing_check.py", {"notes", kData + "note95.xls"});
    ASSERT_FALSE(expected.empty());
    // Cuts the field after the last tab and puts "-" there, as notesOf() prints for this layout.
    // Only the last line is changed, so the fixture must hold a single comment.
    expected = expected.substr(0, expected.rfind('\t')) + "\t-\n";
    EXPECT_EQ(expected, notesOf(workbookOf("note95.xls", "Book")));
}

TEST(XlDrawingChecks, ListingMatchesThePythonDump)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    FILE* in = std::fopen((kData + "drawing97.xls").c_str(), "rb");
    ASSERT_TRUE(in);
    std::string listing;
    const int32_t code = XlListDrawings(in, nullptr, [&](const XlDrawingRecordLine& r) {
        char line[200];
        // A negative sheet stands for the drawing group, as in firstDrawings().
        const std::string drawing = r.sheet < 0 ? "group" : std::to_string(r.sheet);
        std::snprintf(line, sizeof line, "%s\t%u\t0x%04X\t%d\t%u\t%d", drawing.c_str(), r.depth, r.header.m_recordType,
                      r.header.m_instance, r.header.m_version, r.header.m_dataLength);
        listing += line;
        // Anchor fields extend the same line, so the newline is added after them and each record
        // stays on one line, as in the Python dump.
        if (r.anchor)
        {
            std::snprintf(line, sizeof line, "\t0x%04X\t%d %d %d %d\t%d %d %d %d", r.anchorFlags, r.bounds[0],
                          r.bounds[1], r.bounds[2], r.bounds[3], r.adjustments[0], r.adjustments[1], r.adjustments[2],
                          r.adjustments[3]);
            listing += line;
        }
        listing += '\n';
    });
    std::fclose(in);
    EXPECT_EQ(0, code);
    EXPECT_EQ(python("drawing_check.py", {"dump", kData + "drawing97.xls"}), listing);
}

// Copies the tree the reader stands on, object by object, into the writer.
void copyChildren(XlEshBinaryReader& reader, EshObjectFactory& factory, XlEshBinaryWriter& writer, EshRoot* root,
                  EshContainer* container, const EshMark& mark)
{
    // Exactly one of root and container is set; mark is used only with a container. The function
    // returns void because ASSERT_NE needs that.
    const uint32_t n = root ? root->getNumChildren() : container->getNumChildren();
    for (uint32_t i = 0; i < n; ++i)
    {
        EshHeader child;
        if (root)
        {
            child = *root->getChildHeader(static_cast<int32_t>(i));
            reader.seek(*root, i);
        }
        else
        {
            child = *container->getChildHeader(static_cast<int32_t>(i));
            // Copying the previous child may have left the reader deep inside its subtree. Going
            // back to the mark puts it on this container again before the child is sought by
            // index.
            reader.seek(mark);
            reader.seek(*container, i);
        }
        // The header version is passed on for plain records only; other types are created with 0.
        const bool record = EshIsRecordType(child.m_recordType);
        std::unique_ptr<EshObject> object(factory.createObject(child.m_recordType, record ? child.m_version : 0));
        ASSERT_NE(nullptr, object) << std::hex << child.m_recordType;
        reader.read(*object);
        // A parent is written before its children, which gives the writer the objects in file
        // order.
        writer.write(*object);
        if (EshContainer* inner = dynamic_cast<EshContainer*>(object.get()))
        {
            EshMark innerMark;
            // The mark must be taken right after the container is read, before the recursion moves
            // the reader.
            reader.mark(innerMark);
            copyChildren(reader, factory, writer, nullptr, inner, innerMark);
        }
    }
}

TEST(XlDrawingChecks, DrawingGroupWrittenBackThroughTheOfficeArtWriter)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const Bytes workbook = workbookOf("drawing97.xls");
    const uint32_t at = firstDrawings(workbook).at(-1);
    SsrwOOVectorStream in(workbook);
    in.seek(static_cast<int32_t>(at), STG_START);
    EshObjectFactory factory(false);
    XlEshBinaryReader reader;
    reader.setObjectFactory(&factory);
    reader.start(&in);
    XlEshRoot root(XlEshRoot::kDrawingGroup);
    reader.read(root);
    EXPECT_EQ(at, root.firstRecordPosition);

    SsrwOOVectorStream out;
    // The first host header is written by hand before the writer starts. The length is capped at
    // 8224 before the cast to 16 bits, so a longer group loses no bits; the rest goes into
    // CONTINUE.
    out.writeLEword(0x00EB);
    out.writeLEword(static_cast<uint16_t>(std::min<uint32_t>(root.dataLength, 8224)));
    XlEshBinaryWriter writer;
    writer.start(&out, kXlHostDrawingGroup);
    try
    {
        copyChildren(reader, factory, writer, &root, nullptr, EshMark());
        writer.finish();
    }
    catch (const CsException& e)
    {
        FAIL() << "CsException " << e.m_code << " at " << out.getPos();
    }
    const Bytes written = out.takeBytes();
    // 8228 is one full record with its 4-byte header, so more than that means a CONTINUE was
    // written. The next check keeps the range copied from the workbook inside it.
    ASSERT_GT(written.size(), 8228u);
    ASSERT_LE(at + written.size(), workbook.size());
    // Byte for byte, except the delay-stream offset of the blip store entry:
    // the OfficeArt writer puts the embedded picture's position there, where
    // LibreOffice leaves 0.
    size_t bse = 0;
    // Finds the first blip store entry by its type 0xF007, stored as 07 F0. The type sits at byte
    // 2 of the 8-byte OfficeArt header, so the body starts 6 bytes after it. The search starts at
    // 4 to pass over the host header.
    for (size_t p = 4; p + 4 <= written.size() && !bse; ++p)
        if (written[p] == 0x07 && written[p + 1] == 0xF0)
            bse = p + 6; // the record body
    ASSERT_NE(0u, bse);
    Bytes expected(workbook.begin() + at, workbook.begin() + at + written.size());
    Bytes got = written;
    // The offset field follows 28 bytes of the body: two type bytes, a 16-byte id, a 2-byte tag,
    // and the 4-byte size and reference count. Zeroing it on both sides leaves the remaining bytes
    // to be compared.
    for (size_t i = bse + 28; i < bse + 32; ++i)
        expected[i] = got[i] = 0;
    EXPECT_EQ(expected, got);

    // The Python walker sees one MSODRAWINGGROUP of 8224 bytes and a CONTINUE.
    const std::string raw = zvtest::makeTempDir("zv-xlgroup") + "/group.raw";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Python reads it.
    std::ofstream(raw, std::ios::binary).write(reinterpret_cast<const char*>(written.data()), written.size());
    EXPECT_EQ("0x00EB\t8224\n0x003C\t" + std::to_string(root.dataLength - 8224) + "\n",
              python("drawing_check.py", {"records", raw}));
}

TEST(XlDrawingChecks, LongDrawingsSplitAcrossHostRecords)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-xlsplit");
    for (XlHostEnums host : {kXlHostDrawing, kXlHostHFPicture})
    {
        SsrwOOVectorStream out;
        if (host == kXlHostHFPicture)
        {
            // The header is followed by a 14-byte prefix (4 + 4 + 4 + 2) that counts towards the
            // 8224. The flags word is its last part, 16 bytes from the start of the record.
            out.writeLEword(0x0866);
            out.writeLEword(8224);
            out.writeLEdword(0x0866);
            out.writeLEdword(0);
            out.writeLEdword(0);
            out.writeLEword(1);
        }
        else
        {
            out.writeLEword(0x00EC);
            out.writeLEword(8224);
        }
        XlWriteStgStream drawing;
        drawing.start(&out, host);
        // 20000 bytes overfill the first record for both hosts, so the full length of 8224 written
        // above is right. Plain records split as 8224 + 8224 + 3552. With the prefix a record
        // holds 8210 data bytes, leaving 3580 for the third, or 3594 with its prefix.
        const Bytes data(20000, 0x5A);
        uint32_t n = static_cast<uint32_t>(data.size());
        drawing.write(data.data(), &n);
        drawing.finish();
        const Bytes written = out.takeBytes();
        const std::string raw = dir + "/split.raw";
        std::ofstream(raw, std::ios::binary).write(reinterpret_cast<const char*>(written.data()), written.size());
        const std::string layout = python("drawing_check.py", {"records", raw});
        if (host == kXlHostDrawing)
            EXPECT_EQ("0x00EC\t8224\n0x003C\t8224\n0x003C\t3552\n", layout);
        else
        {
            EXPECT_EQ("0x0866\t8224\n0x0866\t8224\n0x0866\t3594\n", layout);
            // The continuation records carry the flags word 6.
            EXPECT_EQ(6, written[8228 + 16] | (written[8228 + 17] << 8));
            EXPECT_EQ(6, written[2 * 8228 + 16] | (written[2 * 8228 + 17] << 8));
        }
    }
}

} // namespace

}  // namespace xl_drawing_checks_test
