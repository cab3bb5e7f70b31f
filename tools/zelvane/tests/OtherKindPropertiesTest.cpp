// A document or workbook saved as the other kind keeps its descriptive
// properties (title, subject, author, keywords, comments, last author,
// category, manager, company, revision number, content status, language,
// version and creation time; a document its
// user-defined properties too) both ways, as
// python-docx, openpyxl, olefile and LibreOffice read them; a new package
// says when it was made and nothing more; a save of the same kind keeps
// the core properties part as stored.
#include "foundation/base/tests/LibreOfficeBatch.h"
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace other_kind_properties_test {

const std::string kScript = ZV_SOURCE_DIR "/tools/zelvane/tests/file_properties.py";

// file_properties.py's listing of a file's properties.
std::string Properties(const std::string& path)
{
    const HostResult r = runProgram(ZV_PYTHON, {kScript, "read", path});
    EXPECT_EQ(0, r.status) << path << ": " << r.err;
    return r.out;
}

std::string Line(const std::string& listing, const std::string& name)
{
    const size_t at = listing.find(name + ": ");
    if (at == std::string::npos)
        return "";
    const size_t from = at + name.size() + 2;
    return listing.substr(from, listing.find('\n', from) - from);
}

std::string Member(const std::string& package, const std::string& member)
{
    const HostResult r = runProgram(ZV_PYTHON, {"-c",
                                                "import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile("
                                                "sys.argv[1]).read(sys.argv[2]))",
                                                package, member});
    EXPECT_EQ(0, r.status) << package << ": " << r.err;
    return r.out;
}

// The package made by python-docx or openpyxl, saved as the other kind and
// that saved back: each file lists the source's properties (the last-saved
// time is each save's own), and LibreOffice reads the title and author of
// both. A save of the same kind keeps the core part byte for byte.
TEST(OtherKindProperties, KeptBothWays)
{
    ZV_REQUIRE_TOOL("python3-docx");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-kindprops");
    struct Case
    {
        const char* kind;
        const char* toOther;
        const char* other;
        const char* back;
        const char* flat;
    };
    const Case cases[] = {{"docx", "doc-save", "doc", "docx-save", "fodt"},
                          {"xlsx", "xls-save", "xls", "xlsx-save", "fods"}};
    for (const Case& c : cases)
    {
        const std::string kind = c.kind;
        const std::string source = dir + "/source." + kind, other = dir + "/other." + c.other,
                          back = dir + "/back." + kind, same = dir + "/same." + kind;
        const HostResult made = runProgram(ZV_PYTHON, {kScript, "make", kind, source});
        ASSERT_EQ(0, made.status) << made.err;
        const std::string expected = Properties(source);
        ASSERT_EQ("Ελληνικά & <report>", Line(expected, "title")) << expected;
        ASSERT_EQ("2020-05-06 07:08:09", Line(expected, "created")) << expected;
        // A document's user-defined properties, of each kind, come along.
        if (kind == "docx")
            ASSERT_NE(std::string::npos, expected.find("custom: Город text Да\ncustom: Count int -42\n")) << expected;

        for (const auto& step : {std::vector<std::string>{c.toOther, source, other},
                                 std::vector<std::string>{c.back, other, back}})
        {
            const HostResult r = runHost(step);
            ASSERT_EQ(0, r.status) << step[0] << ": " << r.err;
            EXPECT_EQ(expected, Properties(step[2])) << step[0] << " " << step[2];
        }
        // A .doc's document record states the revision number too.
        if (kind == "docx")
        {
            const HostResult dop = runProgram(
                ZV_PYTHON, {"-c",
                            "import olefile, struct, sys\n"
                            "o = olefile.OleFileIO(sys.argv[1])\n"
                            "w = o.openstream('WordDocument').read()\n"
                            "t = '1Table' if struct.unpack_from('<H', w, 0xA)[0] & 0x200 else '0Table'\n"
                            "fc = struct.unpack_from('<I', w, 0x192)[0]\n"
                            "print(struct.unpack_from('<h', o.openstream(t).read(), fc + 0x20)[0])\n",
                            other});
            EXPECT_EQ("7\n", dop.out) << dop.err;
        }

        const HostResult r = runHost({c.back, source, same});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ(Member(source, "docProps/core.xml"), Member(same, "docProps/core.xml")) << kind;

        ZV_REQUIRE_TOOL("soffice");
        const std::vector<std::string> flat = zvtest::convertAllWithLibreOffice({other, back}, c.flat, dir + "/lo");
        ASSERT_EQ(2u, flat.size());
        for (const std::string& f : flat)
        {
            ASSERT_FALSE(f.empty()) << kind;
            const std::string text = zvtest::readFile(f);
            EXPECT_NE(std::string::npos, text.find("<dc:title>Ελληνικά &amp; &lt;report&gt;</dc:title>")) << f;
            EXPECT_NE(std::string::npos, text.find("<meta:initial-creator>Ann Author</meta:initial-creator>")) << f;
            EXPECT_NE(std::string::npos, text.find("<meta:creation-date>2020-05-06T07:08:09")) << f;
            EXPECT_NE(std::string::npos, text.find("<meta:editing-cycles>7</meta:editing-cycles>")) << f;
            // LibreOffice reads a package's language (a compound file's it
            // leaves).
            if (f == flat[1])
                EXPECT_NE(std::string::npos, text.find("<dc:language>de-DE</dc:language>")) << f;
            if (kind == "docx")
                for (const char* custom : {"<meta:user-defined meta:name=\"Город\" meta:value-type=\"string\">Да<",
                                           "meta:name=\"Count\" meta:value-type=\"float\">-42<",
                                           "meta:name=\"Done\" meta:value-type=\"boolean\">true<",
                                           "meta:name=\"Due\" meta:value-type=\"date\">2026-03-04T05:06:07"})
                    EXPECT_NE(std::string::npos, text.find(custom)) << f << ": " << custom;
        }
    }
}

// A workbook's file sharing (read-only recommended, the reserving user and
// the verifier of the reservation password, never the password) goes from
// an .xlsx into an .xls's FILESHARING record, with the WRITEPROT mark that
// makes a reader ask for the password, and back into a package's
// fileSharing.
TEST(OtherKindProperties, FileSharingBothWays)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-kindsharing");
    const std::string source = dir + "/source.xlsx", other = dir + "/other.xls", back = dir + "/back.xlsx";
    const HostResult made = runProgram(
        ZV_PYTHON, {"-c",
                    "import io, re, sys, zipfile, openpyxl\n"
                    "wb = openpyxl.Workbook()\n"
                    "wb.active['A1'] = 1\n"
                    "plain = io.BytesIO()\n"
                    "wb.save(plain)\n"
                    "src = zipfile.ZipFile(plain)\n"
                    "out = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
                    "for name in src.namelist():\n"
                    "    d = src.read(name)\n"
                    "    if name == 'xl/workbook.xml':\n"
                    "        share = b'<fileSharing readOnlyRecommended=\"1\" userName=\"Zo\\xc3\\xab Reed\" '\n"
                    "        share += b'reservationPassword=\"CC3A\"/>'\n"
                    "        d = re.sub(rb'(<workbook[^>]*>)', lambda m: m.group(1) + share, d, count=1)\n"
                    "    out.writestr(name, d)\n"
                    "out.close()\n",
                    source});
    ASSERT_EQ(0, made.status) << made.err;
    for (const auto& step : {std::vector<std::string>{"xls-save", source, other},
                             std::vector<std::string>{"xlsx-save", other, back}})
    {
        const HostResult r = runHost(step);
        ASSERT_EQ(0, r.status) << step[0] << ": " << r.err;
    }
    const HostResult records = runProgram(
        ZV_PYTHON, {"-c",
                    "import olefile, struct, sys\n"
                    "d = olefile.OleFileIO(sys.argv[1]).openstream('Workbook').read()\n"
                    "i = 0\n"
                    "while i + 4 <= len(d):\n"
                    "    t, n = struct.unpack_from('<HH', d, i)\n"
                    "    b = d[i + 4:i + 4 + n]\n"
                    "    if t == 0x86:\n"
                    "        print('writeprot')\n"
                    "    if t == 0x5B:\n"
                    "        ro, h, cch, wide = struct.unpack_from('<HHHB', b)\n"
                    "        name = b[7:7 + 2 * cch].decode('utf-16-le') if wide else b[7:7 + cch].decode('latin-1')\n"
                    "        print('filesharing %d %04X %s' % (ro, h, name))\n"
                    "    if t == 0x0A:\n"
                    "        break\n"
                    "    i += 4 + n\n",
                    other});
    ASSERT_EQ(0, records.status) << records.err;
    EXPECT_EQ("writeprot\nfilesharing 1 CC3A Zoë Reed\n", records.out);
    const std::string workbook = Member(back, "xl/workbook.xml");
    EXPECT_NE(std::string::npos,
              workbook.find("<fileSharing readOnlyRecommended=\"1\" userName=\"Zoë Reed\" reservationPassword=\"CC3A\">"))
        << workbook;
}

// A new document saved as a package states when it was made and modified
// (the same time) and no text; a new .doc saved as a package keeps the
// .doc's creation time and, having none, no title or author.
TEST(OtherKindProperties, NewDocumentsOnlySayWhenTheyWereMade)
{
    ZV_REQUIRE_TOOL("python3-docx");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-kindprops-new");
    const std::string docx = dir + "/new.docx", doc = dir + "/new.doc", fromDoc = dir + "/from-doc.docx";
    for (const auto& step : {std::vector<std::string>{"docx-save", "new", docx},
                             std::vector<std::string>{"doc-save", "new", doc},
                             std::vector<std::string>{"docx-save", doc, fromDoc}})
    {
        const HostResult r = runHost(step);
        ASSERT_EQ(0, r.status) << step[2] << ": " << r.err;
    }
    const std::string core = Member(docx, "docProps/core.xml");
    const size_t created = core.find("<dcterms:created xsi:type=\"dcterms:W3CDTF\">");
    const size_t modified = core.find("<dcterms:modified xsi:type=\"dcterms:W3CDTF\">");
    ASSERT_NE(std::string::npos, created) << core;
    ASSERT_NE(std::string::npos, modified) << core;
    EXPECT_EQ(core.substr(created + 43, 20), core.substr(modified + 44, 20)) << core;
    const std::string ofDoc = Properties(doc);
    for (const std::string& path : {docx, fromDoc})
    {
        const std::string listing = Properties(path);
        for (const char* name : {"title", "subject", "author", "keywords", "comments", "last_author", "category",
                                 "manager", "company"})
            EXPECT_EQ("", Line(listing, name)) << path << " " << name;
        EXPECT_NE("", Line(listing, "created")) << path;
        EXPECT_EQ("set", Line(listing, "saved")) << path;
    }
    EXPECT_EQ(Line(ofDoc, "created"), Line(Properties(fromDoc), "created")) << ofDoc;
}

} // namespace other_kind_properties_test
