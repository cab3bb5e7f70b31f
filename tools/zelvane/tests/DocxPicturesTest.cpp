// Pictures of .docx packages through the host: docx-open's picture lines,
// docx-pictures writing the members' bytes, a .doc's pictures saved as a
// .docx (EMF and PNG parts, fresh inline drawings valid against the
// drawing schema, LibreOffice's graphics, the page drawn as the .doc's),
// pictures saved over their package as other readers see them, and damaged
// pictures drawn as empty frames.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace docx_pictures_test {

const std::string kDocx = ZV_SOURCE_DIR "/openxml/docx/tests/";
const std::string kPictureData = ZV_SOURCE_DIR "/tools/zelvane/tests/data/pictures/";

std::string Data(const std::string& name)
{
    return kDocx + "data/" + name;
}

HostResult Check(const std::vector<std::string>& args)
{
    std::vector<std::string> all{kDocx + "picture_check.py"};
    all.insert(all.end(), args.begin(), args.end());
    return runProgram(ZV_PYTHON, all);
}

TEST(DocxPictures, ListedAndWrittenAsTheMembersHoldThem)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("zvtest-docx-pictures");
    HostResult r = runHost({"docx-open", Data("pictures-lo.docx")});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("picture 11 rId2 word/media/image1.png 1440x720 crop 0,0,0,0\n")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find(" rId3 word/media/image2.jpeg 2880x1440 crop 6997,3498,0,0\n")) << r.out;
    r = runHost({"docx-open", Data("pictures-vml.docx")});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("picture 12 rId9 word/media/image1.png 1440x720 crop 0,6554,0,0\n")) << r.out;

    for (const char* file : {"pictures-lo.docx", "pictures-pd.docx", "pictures-vml.docx"})
    {
        const std::string out = dir + "/" + file;
        r = runHost({"docx-pictures", Data(file), out});
        ASSERT_EQ(0, r.status) << file << r.err;
        const HostResult same = Check({"members", Data(file), out});
        EXPECT_EQ(0, same.status) << file << same.out << same.err;
        EXPECT_NE(std::string::npos, same.out.find("same image1.png")) << same.out;
    }
    r = runHost({"docx-pictures", Data("pictures-pd.docx"), dir + "/pd"});
    EXPECT_EQ("7 rId9 image1.png 217\n24 rId10 image2.jpg 2933\n", r.out);
}

// A .docx's pictures saved as a .doc keep their shown size, crop and
// border: the .doc's page is drawn as the .docx's.
TEST(DocxPictures, SavedAsADocAsShown)
{
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    const std::string dir = zvtest::makeTempDir("zvtest-docx-pictures-doc");
    HostResult r = runHost({"doc-save", Data("pictures-lo.docx"), dir + "/lo.doc"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"doc-pictures", dir + "/lo.doc"});
    ASSERT_EQ(0, r.status) << r.err;
    // The JPEG's crop (10 % left, 5 % top) in twips of its natural size, the
    // scale over what is left; the shape has an id.
    EXPECT_NE(std::string::npos, r.out.find("goal 1800x1200 scale 1791,1268 crop 192,64,0,0 ")) << r.out;
    EXPECT_EQ(std::string::npos, r.out.find(" shape 0\n")) << r.out;
    // The floating picture aligned right in its column stands at the right
    // margin: 1440 wide in a text 8640 wide, as LibreOffice's .doc of it.
    EXPECT_NE(std::string::npos, r.out.find("anchor main 42 id 1025 rect 7200,1,8640,721 hrel 2 vrel 2 ")) << r.out;
    r = runHost({"doc-render", Data("pictures-lo.docx"), dir + "/docx"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"doc-render", dir + "/lo.doc", dir + "/doc"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runImageDiff({dir + "/docx/page-1.png", dir + "/doc/page-1.png"});
    EXPECT_EQ(0, r.status) << r.out << r.err;
}

// LibreOffice reads the .doc saved from a .docx as it reads the .docx: its
// paragraph styles by name with their parents and outline levels (Normal and
// the headings as the built-in ones, a style of its own based on Heading 1
// out of the heading list), the headings of the text, the entries of its
// table of contents (read from a content control), the picture cropped on
// all four sides at its size, and the page its PDF export draws. First run:
// mean differences 2.8, 2.9, 3.1, 98.0 % of the pixels within 48 (5.2, 6.2,
// 6.7 and 95.9 % while the .doc left the table of contents out); the VML
// picture of pictures-vml.docx, cropped at the top, the same.
TEST(DocxPictures, SavedAsADocLibreOfficeReadsStylesAndCropAsFromTheDocx)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-lxml");
    ZV_REQUIRE_TOOL("python3-numpy");
    const std::string dir = zvtest::makeTempDir("zvtest-docx-docsave");
    // The crop in twips of the unscaled picture, the scale over what is left:
    // a DrawingML crop on all four sides, a VML one at the top.
    const struct
    {
        const char* docx;
        const char* header;
    } cases[] = {
        {"docsave-lo.docx", "goal 3000x1500 scale 1011,1011 crop 288,144,432,216 "},
        {"pictures-vml.docx", "goal 1500x750 scale 960,1067 crop 0,75,0,0 "},
    };
    for (const auto& c : cases)
    {
        const std::string doc = dir + "/" + c.docx + ".doc";
        HostResult r = runHost({"doc-save", Data(c.docx), doc});
        ASSERT_EQ(0, r.status) << c.docx << r.err;
        r = runHost({"doc-pictures", doc});
        ASSERT_EQ(0, r.status) << c.docx << r.err;
        EXPECT_NE(std::string::npos, r.out.find(c.header)) << c.docx << r.out;
        r = runProgram(ZV_PYTHON, {kDocx + "docsave_check.py", dir + "/" + c.docx, Data(c.docx), doc});
        EXPECT_EQ(0, r.status) << c.docx << r.out << r.err;
    }
}

// A picture whose crop only its header holds (as Word 97 wrote them) is
// drawn cropped at the size the header gives: the .doc saved from
// docsave-lo.docx with its shape's crop taken out draws as it was.
TEST(DocxPictures, HeaderCropAloneIsDrawn)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    const std::string dir = zvtest::makeTempDir("zvtest-docx-headercrop");
    HostResult r = runHost({"doc-save", Data("docsave-lo.docx"), dir + "/both.doc"});
    ASSERT_EQ(0, r.status) << r.err;
    // The first picture's shape crop (properties 0x100-0x103) turned into
    // its text margins (0x81-0x84), which a picture has no use for.
    r = runProgram(ZV_PYTHON,
                   {"-c",
                    "import olefile, shutil, struct, sys\n"
                    "shutil.copyfile(sys.argv[1], sys.argv[2])\n"
                    "with olefile.OleFileIO(sys.argv[2], write_mode=True) as ole:\n"
                    "    d = bytearray(ole.openstream('Data').read())\n"
                    "    at, end, n = 68, struct.unpack_from('<I', d, 0)[0], 0\n"
                    "    while at + 8 <= end:\n"
                    "        ver, kind, size = struct.unpack_from('<HHI', d, at)\n"
                    "        if kind == 0xF004:\n"
                    "            at += 8\n"
                    "            continue\n"
                    "        if kind == 0xF00B:\n"
                    "            for i in range(ver >> 4):\n"
                    "                pid = struct.unpack_from('<H', d, at + 8 + 6 * i)[0]\n"
                    "                if pid & 0x3FFF in range(0x100, 0x104):\n"
                    "                    struct.pack_into('<HI', d, at + 8 + 6 * i, pid - 0x100 + 0x81, 0)\n"
                    "                    n += 1\n"
                    "        at += 8 + size\n"
                    "    ole.write_stream('Data', bytes(d))\n"
                    "print(n)\n",
                    dir + "/both.doc", dir + "/header.doc"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ("4\n", r.out);
    for (const char* name : {"both", "header"})
    {
        r = runHost({"doc-render", dir + "/" + name + ".doc", dir + "/" + name});
        ASSERT_EQ(0, r.status) << name << r.err;
    }
    r = runImageDiff({dir + "/both/page-1.png", dir + "/header/page-1.png", "--exact"});
    EXPECT_EQ(0, r.status) << r.out << r.err;
}

// The first page of pictures-lo.docx against LibreOffice's at 72 pixels an
// inch (the anchored picture, which we show in its line, included). First
// run: mean differences 2.6, 2.7, 3.0, 98.1 % of the pixels within 40.
TEST(DocxPictures, DrawnAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    const std::string dir = zvtest::makeTempDir("zvtest-docx-pictures-lo");
    HostResult r = runHost({"doc-render", Data("pictures-lo.docx"), dir + "/ours"});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string pdf = zvtest::convertWithLibreOffice(Data("pictures-lo.docx"), "pdf", dir + "/pdf");
    ASSERT_FALSE(pdf.empty());
    r = runProgram("/usr/bin/pdftoppm", {"-r", "72", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, dir + "/theirs"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runImageDiff({dir + "/ours/page-1.png", dir + "/theirs.png"});
    EXPECT_EQ(0, r.status) << r.out << r.err;
}

// A picture inserted by doc-edit into a package gets a part of its own and a
// new drawing numbered above the kept ones; a deleted picture leaves the part.
TEST(DocxPictures, InsertedAndDeletedInAPackage)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    ZV_REQUIRE_TOOL("python3-docx");
    ZV_REQUIRE_TOOL("xmllint");
    const std::string dir = zvtest::makeTempDir("zvtest-docx-pictures-edit");
    std::ofstream(dir + "/edit.zvedit", std::ios::binary) << "picture 0 " << kPictureData << "quad.jpg\ndelete 12 13\n";
    HostResult r = runHost({"doc-edit", Data("pictures-lo.docx"), dir + "/edited.docx", "--script", dir + "/edit.zvedit"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"docx-open", dir + "/edited.docx"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("picture 0 rId7 word/media/image-7.jpg 600x450 crop 0,0,0,0\npicture 33 rId3 "))
        << r.out;
    r = Check({"shapes", dir + "/edited.docx"});
    EXPECT_EQ(dir + "/edited.docx 2\ninline 381000 285750\ninline 1828800 914400\n", r.out) << r.err;
    r = Check({"inline-valid", dir + "/edited.docx"});
    EXPECT_EQ("valid 2\n", r.out) << r.err;
    r = runProgram(ZV_PYTHON, {"-c",
                               "import re, sys, zipfile\n"
                               "part = zipfile.ZipFile(sys.argv[1]).read('word/document.xml').decode()\n"
                               "print(' '.join(re.findall(r'docPr id=\"(\\d+)\"', part)))",
                               dir + "/edited.docx"});
    EXPECT_EQ("4 2 3\n", r.out) << r.err;
}

// Damaged pictures load quickly, have no bytes and are drawn as the empty
// frames of their size; the good one keeps its bytes.
TEST(DocxPictures, DamagedPicturesHaveNoBytes)
{
    const std::string dir = zvtest::makeTempDir("zvtest-docx-bad-pictures");
    HostResult r = runHost({"docx-pictures", Data("pictures-bad.docx"), dir + "/media"});
    ASSERT_EQ(0, r.status) << r.err;
    // The good picture, the truncated PNG (its member whole), the member
    // declaring 4 GB, the missing member, the extent cx="-5", the VML of a
    // 10,000-character style and the target leaving the package.
    EXPECT_EQ("5 rId9 image1.png 217\n17 rId10 truncated.png 40\n24 rId11 -\n34 rId900 -\n45 rId9 image1.png 217\n"
              "58 rId9 image1.png 217\n69 rId901 -\n",
              r.out);
    r = runHost({"doc-render", Data("pictures-bad.docx"), dir + "/pages"});
    EXPECT_EQ(0, r.status) << r.err;
    // Saved over itself, every frame comes back as read.
    r = runHost({"docx-save", Data("pictures-bad.docx"), dir + "/saved.docx"});
    EXPECT_EQ(0, r.status) << r.err;
    r = runProgram(ZV_PYTHON, {kDocx + "docx_roundtrip_check.py", Data("pictures-bad.docx"), dir + "/saved.docx"});
    EXPECT_EQ(0, r.status) << r.out << r.err;
}

// A .doc of a PNG, an EMF and a JPEG (doc-edit on a new document) saved as
// a .docx: each picture a part of its own with its content type and a new
// inline drawing valid against the drawing schema; LibreOffice sees the same
// graphics in both files; the .docx's page is drawn as the .doc's.
TEST(DocxPictures, DocPicturesSavedAsParts)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    ZV_REQUIRE_TOOL("xmllint");
    const std::string dir = zvtest::makeTempDir("zvtest-docx-doc-pictures");
    const std::string script = dir + "/pictures.zvedit";
    {
        std::ofstream s(script, std::ios::binary);
        s << "insert 0 \"Pictures: \"\npicture 10 " << kPictureData << "quad.png\ninsert 11 \" and \"\npicture 16 "
          << kPictureData << "quad.emf\ninsert 17 \" and \"\npicture 22 " << kPictureData << "quad.jpg\ninsert 23 \" end.\"\n";
    }
    const std::string doc = dir + "/twin.doc", docx = dir + "/twin.docx";
    HostResult r = runHost({"doc-edit", "new", doc, "--script", script});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"doc-save", doc, docx});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ(std::string::npos, r.err.find("picture")) << r.err;
    r = Check({"types", docx});
    EXPECT_EQ("word/media/image-6.png image/png\nword/media/image-7.emf image/x-emf\n"
              "word/media/image-8.jpg image/jpeg\n",
              r.out)
        << r.err;
    r = Check({"inline-valid", docx});
    EXPECT_EQ("valid 3\n", r.out) << r.err;
    // Each new drawing has an id of its own.
    r = runProgram(ZV_PYTHON, {"-c",
                               "import re, sys, zipfile\n"
                               "part = zipfile.ZipFile(sys.argv[1]).read('word/document.xml').decode()\n"
                               "print(' '.join(re.findall(r'(?:docPr|cNvPr) id=\"(\\d+)\"', part)))",
                               docx});
    EXPECT_EQ("1 1 2 2 3 3\n", r.out) << r.err;
    r = runProgram(ZV_PYTHON, {kDocx + "docx_validate.py", docx});
    EXPECT_EQ(0, r.status) << r.out << r.err;
    r = runHost({"docx-pictures", docx, dir + "/media"});
    ASSERT_EQ(0, r.status) << r.err;
    for (const char* name : {"quad.png", "quad.emf", "quad.jpg"})
    {
        const std::string ext = std::string(name).substr(5);
        const std::string stored = zvtest::readFile(dir + "/media/image-" +
                                                    (ext == "png" ? "6" : ext == "emf" ? "7" : "8") + "." + ext);
        EXPECT_TRUE(stored == zvtest::readFile(kPictureData + name)) << name;
    }

    r = runHost({"doc-render", doc, dir + "/doc"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"doc-render", docx, dir + "/docx"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runImageDiff({dir + "/doc/page-1.png", dir + "/docx/page-1.png"});
    EXPECT_EQ(0, r.status) << r.out << r.err;

    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    r = Check({"graphics", doc, docx});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string lines = "graphic 1058 794 crop 0 0 0 0\ngraphic 1058 794 crop 0 0 0 0\n"
                              "graphic 2646 2646 crop 0 0 0 0\n";
    EXPECT_EQ("twin.doc 3\n" + lines + "twin.docx 3\n" + lines, r.out);
}

// A picture Word floats (a wp:anchor frame in the run's w:drawing) is one
// character of its paragraph to the editor, though it takes no room in
// the line: the caret steps over it one character a step, so that text
// typed before and after it lands there; deleting the character, backward
// or forward, takes the picture off the page and out of the package. What
// is left is saved as read (still anchored). Undoing the deletion brings
// the picture back whole: floating where it stood, at its size, saved as
// read (it came back in the line at its pixel size, 1800x900, saved as a
// new inline picture).
TEST(DocxPictures, AnchoredPictureIsOneCharacterToTheEditor)
{
    ZV_REQUIRE_TOOL("python3-docx");
    ZV_REQUIRE_TOOL("python3-lxml");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    const std::string dir = zvtest::makeTempDir("zvtest-docx-anchored-edit");
    HostResult r = runProgram(ZV_PYTHON, {kDocx + "make_anchored_pictures.py", dir});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string docx = dir + "/anchored-pictures.docx";
    // The document's XML: how many drawings it anchors.
    auto anchored = [](const std::string& file) {
        return runProgram(ZV_PYTHON, {"-c",
                                      "import sys, zipfile\n"
                                      "print(zipfile.ZipFile(sys.argv[1]).read('word/document.xml').count(b'<wp:anchor '))",
                                      file})
            .out;
    };
    // The first picture's character stands at 33, after "Text before".
    struct Case
    {
        const char* script;
        const char* first;
        const char* third;
        const char* pictures;
        const char* anchors;
        bool shown;
    };
    const Case cases[] = {
        {"select 33 33\ntype-sel \"X\"\nmove right\ntype-sel \"Y\"\nmove left\nmove left\nmove left\n"
         "type-sel \"Z\"\n",
         "\"Text beforeZX\\u0001Y after it.\"", "\"Text before\\u0001 after it.\"",
         "picture 35 rId9 word/media/image1.png 2160x720 crop 0,0,0,0\npicture 81 rId10 ", "3\n", true},
        {"select 33 33\nmove right\nbackspace-sel\ntype-sel \"Q\"\nselect 78 78\ndelete-sel\n",
         "\"Text beforeQ after it.\"", "\"Text before after it.\"",
         "\npicture 122 rId11 word/media/image3.png 1728x1440 crop 0,0,0,0\n", "1\n", false},
        {"select 33 33\nmove right\nbackspace-sel\nundo\n", "\"Text before\\u0001 after it.\"",
         "\"Text before\\u0001 after it.\"",
         "picture 33 rId9 word/media/image1.png 2160x720 crop 0,0,0,0\npicture 78 rId10 ", "3\n", true},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string name = dir + "/edit-" + std::to_string(++n);
        std::ofstream(name + ".zvedit", std::ios::binary) << c.script;
        r = runHost({"doc-edit", docx, name + ".docx", "--script", name + ".zvedit", "--render", name});
        ASSERT_EQ(0, r.status) << r.err;
        r = runHost({"docx-open", name + ".docx"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.out.find(std::string("table=0 ") + c.first + "\n")) << c.script << r.out;
        EXPECT_NE(std::string::npos, r.out.find(std::string("table=0 ") + c.third + "\n")) << c.script << r.out;
        EXPECT_NE(std::string::npos, r.out.find(c.pictures)) << c.script << r.out;
        EXPECT_EQ(c.anchors, anchored(name + ".docx")) << c.script;
        // The first picture's red quarter on the page drawn after the edit.
        r = runProgram(ZV_PYTHON, {"-c",
                                   "import sys\n"
                                   "import numpy as np\n"
                                   "from PIL import Image\n"
                                   "a = np.asarray(Image.open(sys.argv[1]).convert('RGB')).astype(int)\n"
                                   "print(int((abs(a - [220, 40, 40]) <= 8).all(axis=2).sum()))",
                                   name + "/page-1.png"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ(c.shown, std::stoi(r.out) > 500) << c.script << r.out;
    }
}

// A .doc's picture in the line (Word's floating pictures saved as a .doc,
// which holds them in their lines) deleted and the deletion undone comes
// back as it was: its scale and goal size as read (it came back at its
// pixel size, scale 1000,1000).
TEST(DocxPictures, DocPictureComesBackFromUndoAsRead)
{
    ZV_REQUIRE_TOOL("python3-docx");
    ZV_REQUIRE_TOOL("python3-lxml");
    ZV_REQUIRE_TOOL("python3-PIL");
    const std::string dir = zvtest::makeTempDir("zvtest-doc-picture-undo");
    // A picture in its line, shown at 1.2 times its width and 0.8 times its
    // height (a 120 x 60 pixel picture at 1.5 x 0.5 inches).
    HostResult r = runProgram(ZV_PYTHON, {"-c",
                                          "import io, sys\n"
                                          "from PIL import Image\n"
                                          "import docx\n"
                                          "from docx.shared import Inches\n"
                                          "png = io.BytesIO()\n"
                                          "Image.new('RGB', (120, 60), (40, 160, 60)).save(png, 'PNG', dpi=(96, 96))\n"
                                          "png.seek(0)\n"
                                          "d = docx.Document()\n"
                                          "p = d.add_paragraph('Alpha ')\n"
                                          "p.add_run().add_picture(png, width=Inches(1.5), height=Inches(0.5))\n"
                                          "p.add_run(' beta')\n"
                                          "d.save(sys.argv[1])\n",
                                          dir + "/inline.docx"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"doc-save", dir + "/inline.docx", dir + "/saved.doc"});
    ASSERT_EQ(0, r.status) << r.err;
    std::ofstream(dir + "/undo.zvedit", std::ios::binary) << "delete 6 7\nundo\n";
    r = runHost({"doc-edit", dir + "/saved.doc", dir + "/undone.doc", "--script", dir + "/undo.zvedit"});
    ASSERT_EQ(0, r.status) << r.err;
    // Each picture's line without its place in the data stream.
    auto pictures = [](const std::string& file) {
        const HostResult listed = runHost({"doc-pictures", file});
        std::istringstream lines(listed.out);
        std::string out;
        for (std::string line; std::getline(lines, line);)
            if (line.compare(0, 8, "picture ") == 0)
                out += line.substr(line.find(" mode ")) + "\n";
        return out;
    };
    const std::string before = pictures(dir + "/saved.doc");
    EXPECT_NE(std::string::npos, before.find(" scale 1200,800 ")) << before;
    EXPECT_EQ(before, pictures(dir + "/undone.doc"));
    zvtest::runCommand({"rm", "-rf", dir});
}

} // namespace docx_pictures_test
