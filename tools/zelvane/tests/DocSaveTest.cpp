// zelvane doc-save and doc-edit with a .doc OUT: the word-processing
// engine's .doc save. Round trips of the committed fixtures checked with
// doc-open, the format walkers and doc-info; edits of the headers story
// read back by LibreOffice, a floating picture deleted from a header gone
// from the headers' drawing; edit scripts saved over text.doc equal the same
// scripts applied by LibreOffice; a new document saved from the document
// alone read by LibreOffice, antiword and catdoc; failures leave OUT as it
// was; a picture or form-field block the source does not hold is left out
// with a warning.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace doc_save_test {

namespace {

const std::string kWordTests = ZV_SOURCE_DIR "/formats/word/tests/";
const std::string kWordData = kWordTests + "data/";
const std::string kEdits = ZV_SOURCE_DIR "/tools/zelvane/tests/data/edit/";
const std::string kUno = ZV_SOURCE_DIR "/tools/zelvane/tests/uno_edit.py";

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string python(const std::vector<std::string>& args)
{
    const HostResult r = runProgram(ZV_PYTHON, args);
    EXPECT_EQ(0, r.status) << args[0] << ": " << r.err;
    return r.out;
}

// The lines of text that do not start with any of the prefixes.
std::string without(const std::string& text, const std::vector<std::string>& prefixes)
{
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line))
    {
        bool drop = false;
        for (const std::string& p : prefixes)
            drop = drop || line.compare(0, p.size(), p) == 0;
        if (!drop)
            out += line + "\n";
    }
    return out;
}

} // namespace

// Saved over itself, each fixture lists, reads and walks as before: the
// engine's listing, every story's text, the position tables and string
// tables, the tables' rows, the notes, comments, form-field data and marks,
// the saved versions and envelope. OUT may be IN.
TEST(DocSaveVerb, RoundTripKeepsWhatWasRead)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir();
    for (const char* name : {"text", "stories", "tables", "marks", "pictures", "docinfo", "forms", "fields"})
    {
        SCOPED_TRACE(name);
        const std::string in = kWordData + name + ".doc";
        const std::string out = dir + "/" + name + ".doc";
        const HostResult saved = runHost({"doc-save", in, out});
        ASSERT_EQ(0, saved.status) << saved.err;
        EXPECT_EQ("", saved.err);
        EXPECT_EQ(runHost({"doc-open", in}).out, runHost({"doc-open", out}).out);
        EXPECT_EQ(python({kWordTests + "doc_walk.py", "--text", in}),
                  python({kWordTests + "doc_walk.py", "--text", out}));
        EXPECT_EQ("ok\n", python({kWordTests + "doc_compare.py", in, out}));
        EXPECT_EQ("ok\n", python({kWordTests + "doc_walk.py", "--check", out}));
        // Notes, comments, form-field data blocks (byte for byte) and marks.
        EXPECT_EQ(python({kWordTests + "notes_walk.py", in}), python({kWordTests + "notes_walk.py", out}));
        EXPECT_EQ(runHost({"doc-marks", in}).out, runHost({"doc-marks", out}).out);
        if (std::string(name) == "tables")
        {
            EXPECT_EQ("ok\n", python({kWordTests + "tables_walk.py", in, out}));
        }
        if (std::string(name) == "docinfo")
        {
            EXPECT_EQ(runHost({"doc-info", in}).out, runHost({"doc-info", out}).out);
        }
    }
    const std::string same = dir + "/same.doc";
    writeFile(same, zvtest::readFile(kWordData + "stories.doc"));
    ASSERT_EQ(0, runHost({"doc-save", same, same}).status);
    EXPECT_EQ(runHost({"doc-open", kWordData + "stories.doc"}).out, runHost({"doc-open", same}).out);
}

// A document sent as mail (an envelope with a sender, recipients of the
// three lists, an attachment and a body, hand-crafted into text.doc) keeps
// its envelope byte for byte through every verb that saves it, and so does
// one whose envelope is damaged (cut short, a count past its end, a property
// type of no known size); one whose envelope reaches past the end of the
// table stream is saved without it, with one line saying so, instead of
// being refused.
TEST(DocSaveVerb, MailEnvelopeKeptOrLeftOutWithAWarning)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir();
    const std::string script = kWordTests + "make_mail_envelope.py";
    const std::string mail = dir + "/mail.doc", past = dir + "/past.doc", edit = dir + "/edit.txt";
    python({script, "make", mail});
    python({script, "make", past, "past"});
    writeFile(edit, "insert 0 \"Edited: \"\n");
    // Damaged envelopes inside the table stream are kept as they are too.
    std::vector<std::string> inputs = {mail, past};
    for (const char* how : {"cut", "counts", "type"})
    {
        inputs.push_back(dir + "/" + how + ".doc");
        python({script, "make", inputs.back(), how});
    }
    for (const std::string& in : inputs)
    {
        SCOPED_TRACE(in);
        const bool inside = in != past;
        const std::string out = dir + "/out.doc";
        const std::vector<std::vector<std::string>> saves = {
            {"doc-save", in, out}, {"doc-roundtrip", in, out}, {"doc-edit", in, out, "--script", edit}};
        for (const std::vector<std::string>& save : saves)
        {
            SCOPED_TRACE(save[0]);
            const HostResult saved = runHost(save);
            ASSERT_EQ(0, saved.status) << saved.err;
            EXPECT_EQ(inside ? std::string()
                             : "zelvane: " + out + ": left out of the save: the mail envelope (the record reaches "
                                                   "past the end of the source's table stream)\n",
                      saved.err);
            EXPECT_EQ(inside ? "same\n" : "none\n", python({script, "check", in, out}));
            EXPECT_EQ("ok\n", python({kWordTests + "doc_walk.py", "--check", out}));
            if (save[0] != "doc-edit")
                EXPECT_EQ(runHost({"doc-open", in}).out, runHost({"doc-open", out}).out);
        }
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

namespace {

// The lines of a listing that start with one of the prefixes, the number
// after each "offset " masked (a save lays the data blocks out anew).
std::string kept(const std::string& listing, const std::vector<std::string>& prefixes)
{
    std::istringstream in(listing);
    std::string line, out;
    while (std::getline(in, line))
    {
        bool keep = false;
        for (const std::string& p : prefixes)
            keep = keep || line.compare(0, p.size(), p) == 0;
        if (!keep)
            continue;
        const size_t at = line.find(" offset ");
        if (at != std::string::npos)
            line.replace(at + 8, line.find(' ', at + 8) - (at + 8), "*");
        out += line + "\n";
    }
    return out;
}

// The saves of make_data_outside.py's variants (a picture or a form field's
// data block of the main text past the end of "Data" or at a wild offset)
// and of their intact sources, through each verb that saves a .doc.
struct OutsideSaves
{
    struct Save
    {
        std::string variant, verb, out, intact, err;
        int status;
        bool picture;
        // Only the picture's declared size runs past the end of "Data": its
        // records lie whole inside and it is kept.
        bool kept;
        // The end of "Data" cuts one of the picture's records: its bytes are
        // kept, to the end but for a shape container's (which ends with its
        // own records).
        bool cut;
    };
    std::string dir;
    std::vector<Save> saves;
};

OutsideSaves saveOutside()
{
    OutsideSaves r;
    r.dir = zvtest::makeTempDir();
    python({kWordTests + "make_data_outside.py", r.dir});
    const std::string edit = r.dir + "/edit.txt";
    writeFile(edit, "insert 0 \"AB\"\n");
    std::ifstream manifest(r.dir + "/manifest.txt");
    std::string variant, source;
    while (manifest >> variant >> source)
    {
        for (const char* verb : {"doc-save", "doc-roundtrip", "doc-edit"})
        {
            OutsideSaves::Save s;
            s.variant = variant;
            s.verb = verb;
            s.picture = variant.compare(0, 7, "picture") == 0;
            s.kept = variant.compare(0, 12, "picture-size") == 0;
            s.cut = variant == "picture-cut" || variant == "picture-shape-cut" || variant == "picture-shape-blip-cut";
            const std::string stem = r.dir + "/" + variant + "-" + (verb + 4);
            s.out = stem + ".doc";
            s.intact = stem + "-intact.doc";
            std::vector<std::string> args = {verb, r.dir + "/" + variant + ".doc", s.out};
            std::vector<std::string> intact = {verb, kWordData + source, s.intact};
            if (s.verb == "doc-edit")
                for (std::vector<std::string>* a : {&args, &intact})
                    a->insert(a->end(), {"--script", edit});
            const HostResult saved = runHost(args);
            s.status = saved.status;
            s.err = saved.err;
            EXPECT_EQ(0, runHost(intact).status) << verb << " " << source;
            r.saves.push_back(s);
        }
    }
    return r;
}

} // namespace

// A picture or form field whose data block the source does not hold (past
// the end of "Data", at a wild offset, a picture whose blip entry runs past
// it) no longer makes the save fail: the block is left out with one line
// naming it, its character stays in the text as a plain one (no location
// into the new "Data"), and the text, every other picture, the drawing and
// every other form-field block come back as the same save of the intact
// source gives them. A picture whose declared size alone runs past the end
// (by 1, 4 or 1000 bytes), its own records whole inside, is kept as
// LibreOffice keeps it: the save is the intact source's, stream for stream
// (it was left out as the others). A picture whose blip entry the end of
// "Data" cuts (LibreOffice shows what it holds) keeps every byte the source
// holds of it, its size and the entry's length declaring what it holds (it
// was left out with the warning). So does one whose shape container that
// end cuts, over its whole or cut blip entry and the other blocks, the
// container ending where its own records end and the block with the entry
// after them (it was left out with the warning).
TEST(DocSaveVerb, DataBlocksOutsideTheSourceAreLeftOutWithAWarning)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const OutsideSaves r = saveOutside();
    ASSERT_EQ(30u, r.saves.size());
    for (const OutsideSaves::Save& s : r.saves)
    {
        SCOPED_TRACE(s.variant + " " + s.verb);
        ASSERT_EQ(0, s.status) << s.err;
        if (s.kept)
        {
            EXPECT_EQ("", s.err);
            EXPECT_EQ("same\n", python({"-c",
                                         "import sys, olefile\n"
                                         "a, b = olefile.OleFileIO(sys.argv[1]), olefile.OleFileIO(sys.argv[2])\n"
                                         "names = sorted('/'.join(n) for n in a.listdir())\n"
                                         "same = names == sorted('/'.join(n) for n in b.listdir()) and all(\n"
                                         "    a.openstream(n).read() == b.openstream(n).read() for n in names)\n"
                                         "print('same' if same else 'differ')\n",
                                         s.intact, s.out}));
            continue;
        }
        if (s.cut)
        {
            // Every byte the source holds of the block, its size and the cut
            // record's length declaring what it holds.
            EXPECT_EQ("", s.err);
            const std::string source = r.dir + "/" + s.variant + ".doc";
            const std::string asSaved = python({kWordTests + "picture_block.py", "--as-saved", source});
            EXPECT_NE(python({kWordTests + "picture_block.py", source}), asSaved);
            EXPECT_EQ(asSaved, python({kWordTests + "picture_block.py", s.out}));
            EXPECT_EQ("ok\n", python({kWordTests + "doc_walk.py", "--check", s.out}));
            EXPECT_EQ(python({kWordTests + "doc_walk.py", "--text", s.intact}),
                      python({kWordTests + "doc_walk.py", "--text", s.out}));
            // The picture is read as the intact source's.
            EXPECT_EQ(kept(runHost({"doc-pictures", s.intact}).out, {"  bse "}),
                      kept(runHost({"doc-pictures", s.out}).out, {"  bse "}));
            continue;
        }
        EXPECT_EQ("zelvane: " + s.out + ": left out of the save: " +
                      (s.picture ? "a picture" : "a form field's data") +
                      " in the main text (the source's data stream does not hold its block whole)\n",
                  s.err);
        EXPECT_EQ("ok\n", python({kWordTests + "doc_walk.py", "--check", s.out}));
        EXPECT_EQ(python({kWordTests + "doc_walk.py", "--text", s.intact}),
                  python({kWordTests + "doc_walk.py", "--text", s.out}));
        if (s.picture)
        {
            // The main text's picture is gone; the footnote's and the
            // header's, the drawing and its anchor are the intact save's.
            const std::vector<std::string> lines = {"picture ", "drawing ", "anchor "};
            const HostResult listed = runHost({"doc-pictures", s.out});
            ASSERT_EQ(0, listed.status) << listed.err;
            EXPECT_EQ(without(kept(runHost({"doc-pictures", s.intact}).out, lines), {"picture main "}),
                      kept(listed.out, lines));
        }
        else
        {
            // The FORMTEXT field's block is gone, the other five are kept
            // byte for byte, with the fields and marks.
            const std::string intact = runHost({"doc-marks", s.intact}).out;
            const size_t first = intact.find("\ndata main ");
            ASSERT_NE(std::string::npos, first);
            EXPECT_EQ(intact.substr(0, first + 1) + intact.substr(intact.find('\n', first + 1) + 1),
                      runHost({"doc-marks", s.out}).out);
        }
    }
    zvtest::runCommand({"rm", "-rf", r.dir});
}

// A picture's blip store entry names the place of the picture's shape
// container in the saved "Data", as Word's files do, through each verb that
// saves a .doc: pictures.doc and name-5 (a file name before the container,
// kept by doc-roundtrip) with the places Word puts there, every picture
// written anew or copied from the source; LibreOffice's pictures.doc, which
// holds 0, the pictures written anew (it named the start of the picture's
// block, or the place of its blip).
TEST(DocSaveVerb, PictureEntriesNameTheirShapeContainers)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir();
    python({kWordTests + "make_damaged_pictures.py", dir});
    const std::string edit = dir + "/edit.txt";
    writeFile(edit, "insert 0 \"AB\"\n");
    const std::string delays = kWordTests + "picture_delays.py";
    python({delays, "--as-word", kWordData + "pictures.doc", dir + "/word.doc"});
    python({delays, "--as-word", dir + "/name-5.doc", dir + "/word-name-5.doc"});
    for (const std::string source : {"word.doc", "word-name-5.doc", "lo"})
        for (const std::string verb : {"doc-save", "doc-roundtrip", "doc-edit"})
        {
            SCOPED_TRACE(source + " " + verb);
            const std::string out = dir + "/out-" + verb + ".doc";
            std::vector<std::string> args = {verb, source == "lo" ? kWordData + "pictures.doc" : dir + "/" + source,
                                             out};
            if (verb == "doc-edit")
                args.insert(args.end(), {"--script", edit});
            const HostResult saved = runHost(args);
            ASSERT_EQ(0, saved.status) << saved.err;
            std::istringstream listed(python({delays, out}));
            std::string line;
            int pictures = 0;
            while (std::getline(listed, line))
            {
                ++pictures;
                const size_t shape = line.find(" shape "), entry = line.find(" delays ");
                ASSERT_NE(std::string::npos, entry) << line;
                if (source == "lo" && line.compare(0, 13, "picture main ") != 0)
                    EXPECT_EQ("0", line.substr(entry + 8)) << line;
                else
                    EXPECT_EQ(line.substr(shape + 7, entry - shape - 7), line.substr(entry + 8)) << line;
            }
            EXPECT_EQ(3, pictures);
        }
    zvtest::runCommand({"rm", "-rf", dir});
}

// A group's child anchors in the 8-byte form (short-anchors.doc, made by
// make_short_anchors.py from LibreOffice's shapes.doc) come back in that form
// through every verb that saves a .doc (they came back as 16 bytes), and
// LibreOffice's own 16-byte ones stay 16 bytes.
TEST(DocSaveVerb, ChildAnchorsKeepTheFormTheyWereRead)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir();
    python({kWordTests + "make_short_anchors.py", dir});
    const std::string edit = dir + "/edit.txt";
    writeFile(edit, "insert 0 \"AB\"\n");
    for (const std::string& source : {dir + "/short-anchors.doc", kWordData + "shapes.doc"})
        for (const std::string verb : {"doc-save", "doc-roundtrip", "doc-edit"})
        {
            SCOPED_TRACE(source + " " + verb);
            const std::string out = dir + "/out-" + verb + ".doc";
            std::vector<std::string> args = {verb, source, out};
            if (verb == "doc-edit")
                args.insert(args.end(), {"--script", edit});
            const HostResult saved = runHost(args);
            ASSERT_EQ(0, saved.status) << saved.err;
            const std::string theirs = python({kWordTests + "make_short_anchors.py", "--anchors", source});
            ASSERT_EQ(2, std::count(theirs.begin(), theirs.end(), '\n')) << theirs;
            EXPECT_EQ(theirs, python({kWordTests + "make_short_anchors.py", "--anchors", out}));
        }
    zvtest::runCommand({"rm", "-rf", dir});
}

// LibreOffice places the shapes of short-anchors.doc's round trip as it
// places the source's.
TEST(DocSaveVerb, LibreOfficePlacesShortAnchoredShapesAsTheSource)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir();
    python({kWordTests + "make_short_anchors.py", dir});
    const std::string source = dir + "/short-anchors.doc", saved = dir + "/saved.doc";
    const HostResult trip = runHost({"doc-roundtrip", source, saved});
    ASSERT_EQ(0, trip.status) << trip.err;
    const std::vector<std::string> odt = zvtest::convertAllWithLibreOffice({source, saved}, "odt", dir + "/lo");
    std::vector<std::string> placed;
    for (const std::string& path : odt)
    {
        ASSERT_FALSE(path.empty()) << "see " << dir << "/lo/soffice.log";
        placed.push_back(python({"-c",
                                 "import re, sys, zipfile\n"
                                 "c = zipfile.ZipFile(sys.argv[1]).read('content.xml').decode()\n"
                                 "for s in re.findall(r'<draw:custom-shape[^>]*>', c):\n"
                                 "    print(*re.findall(r'svg:(?:x|y|width|height)=\"[^\"]*\"', s))\n",
                                 path}));
    }
    EXPECT_EQ(2, std::count(placed[0].begin(), placed[0].end(), '\n')) << placed[0];
    EXPECT_EQ(placed[0], placed[1]);
    zvtest::runCommand({"rm", "-rf", dir});
}

// Floating pictures aligned left, right or centred against their column,
// margin or page (and to the page's top) keep those alignments through a
// .doc both ways: the .doc holds them where Word keeps them (the tertiary
// property table, the only one LibreOffice reads them from), and a .doc's
// go back into the .docx as wp:align. Before, the .doc held them in the
// primary table and the .docx got fixed offsets, so a picture stayed where
// it was when the margins or the page changed.
TEST(DocSaveVerb, AlignedFloatingPicturesKeepTheirAlignmentBothWays)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir();
    python({"-c",
            "import base64, struct, sys, zlib\n"
            "def chunk(t, d):\n"
            "    return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)\n"
            "png = b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 4, 3, 8, 2, 0, 0, 0)) + \\\n"
            "    chunk(b'IDAT', zlib.compress(b''.join(b'\\x00' + b'\\xff\\x00\\x00' * 4 for _ in range(3)))) + chunk(b'IEND', b'')\n"
            "data = base64.b64encode(png).decode()\n"
            "places = [('left', 'paragraph', 'top', 'paragraph', 'parallel'), ('right', 'page-content', 'from-top', 'paragraph', 'right'),\n"
            "          ('center', 'page', 'top', 'page', 'run-through'), ('center', 'paragraph', 'top', 'paragraph', 'none')]\n"
            "styles = body = ''\n"
            "for i, (h, hr, v, vr, wrap) in enumerate(places):\n"
            "    styles += f'<style:style style:name=\"f{i}\" style:family=\"graphic\"><style:graphic-properties style:wrap=\"{wrap}\" ' \\\n"
            "              f'style:horizontal-pos=\"{h}\" style:horizontal-rel=\"{hr}\" style:vertical-pos=\"{v}\" style:vertical-rel=\"{vr}\"/></style:style>'\n"
            "    y = ' svg:y=\"1cm\"' if v == 'from-top' else ''\n"
            "    body += f'<text:p>Picture {i} ' + 'words ' * 30 + f'<draw:frame draw:style-name=\"f{i}\" draw:name=\"p{i}\" ' \\\n"
            "            f'text:anchor-type=\"paragraph\" svg:width=\"3cm\" svg:height=\"2cm\"{y} draw:z-index=\"{i}\"><draw:image>' \\\n"
            "            f'<office:binary-data>{data}</office:binary-data></draw:image></draw:frame></text:p>'\n"
            "ns = ' '.join(f'xmlns:{p}=\"urn:oasis:names:tc:opendocument:xmlns:{u}\"' for p, u in (('office', 'office:1.0'),\n"
            "    ('style', 'style:1.0'), ('text', 'text:1.0'), ('draw', 'drawing:1.0'), ('svg', 'svg-compatible:1.0')))\n"
            "open(sys.argv[1], 'w').write(f'<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document {ns} office:version=\"1.3\" '\n"
            "    f'office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:automatic-styles>{styles}</office:automatic-styles>'\n"
            "    f'<office:body><office:text>{body}</office:text></office:body></office:document>')\n",
            dir + "/aligned.fodt"});
    const std::string source = zvtest::convertWithLibreOffice(dir + "/aligned.fodt", "docx:MS Word 2007 XML", dir + "/src");
    ASSERT_FALSE(source.empty()) << "see " << dir << "/src/soffice.log";
    for (const std::vector<std::string>& step : {std::vector<std::string>{"doc-save", source, dir + "/ours.doc"},
                                                 std::vector<std::string>{"docx-save", dir + "/ours.doc", dir + "/back.docx"}})
    {
        const HostResult r = runHost(step);
        ASSERT_EQ(0, r.status) << step[0] << ": " << r.err;
    }
    const std::vector<std::string> odt =
        zvtest::convertAllWithLibreOffice({source, dir + "/ours.doc", dir + "/back.docx"}, "odt", dir + "/lo");
    std::vector<std::string> placed;
    for (const std::string& path : odt)
    {
        ASSERT_FALSE(path.empty()) << "see " << dir << "/lo/soffice.log";
        // Each frame's horizontal and vertical alignment, in the order of
        // their names.
        placed.push_back(python({"-c",
                                 "import re, sys, zipfile\n"
                                 "c = zipfile.ZipFile(sys.argv[1]).read('content.xml').decode()\n"
                                 "styles = dict(re.findall(r'<style:style style:name=\"([^\"]*)\" style:family=\"graphic\"[^>]*>(.*?)</style:style>', c))\n"
                                 "frames = re.findall(r'<draw:frame draw:style-name=\"([^\"]*)\"', c)\n"
                                 "for f in frames:\n"
                                 "    s = styles.get(f, '')\n"
                                 "    print(*[(re.findall(k + r'=\"([^\"]*)\"', s) or ['-'])[0] for k in ('style:horizontal-pos', 'style:vertical-pos')])\n",
                                 path}));
    }
    // (LibreOffice writes a top against the paragraph as an offset.)
    EXPECT_EQ(placed[0], "left from-top\nright from-top\ncenter top\ncenter from-top\n");
    EXPECT_EQ(placed[1], placed[0]);
    EXPECT_EQ(placed[2], placed[0]);
    zvtest::runCommand({"rm", "-rf", dir});
}

// LibreOffice reads each save as it reads the damaged source itself: the
// same paragraphs, fields, form-field data and pictures (the pictures kept
// whose declared size alone runs past the end of "Data" among them, and the
// one whose blip entry that end cuts, which LibreOffice shows from what the
// entry holds, and the one whose shape container that end cuts, over the
// whole or cut entry: the save left them out).
TEST(DocSaveVerb, LibreOfficeReadsSavesWithoutABlockAsTheirSources)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-olefile");
    const OutsideSaves r = saveOutside();
    std::vector<std::string> ins;
    for (const OutsideSaves::Save& s : r.saves)
    {
        ASSERT_EQ(0, s.status) << s.variant << " " << s.verb << ": " << s.err;
        ins.push_back(s.out);
        // The damaged source, edited as the save was, where it was edited.
        if (s.verb == "doc-save")
            ins.push_back(r.dir + "/" + s.variant + ".doc");
    }
    const std::vector<std::string> docx = zvtest::convertAllWithLibreOffice(ins, "docx", r.dir + "/lo");
    std::map<std::string, std::string> read;
    for (size_t i = 0; i < ins.size(); ++i)
    {
        ASSERT_FALSE(docx[i].empty()) << ins[i] << ", see " << r.dir << "/lo/soffice.log";
        read[ins[i]] = python({"-c",
                               "import sys, zipfile, xml.etree.ElementTree as ET\n"
                               "W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'\n"
                               "root = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('word/document.xml'))\n"
                               "for p in root.iter(W + 'p'):\n"
                               "    print(''.join(t.text or '' for t in p.iter(W + 't')))\n"
                               "print(len(list(root.iter(W + 'fldChar'))), 'field marks,',\n"
                               "      len(list(root.iter(W + 'ffData'))), 'form fields')\n",
                               docx[i]}) +
                        python({kWordTests + "docx_media.py", docx[i]});
    }
    for (const OutsideSaves::Save& s : r.saves)
    {
        SCOPED_TRACE(s.variant + " " + s.verb);
        std::string expected = read[r.dir + "/" + s.variant + ".doc"];
        if (s.verb == "doc-edit")
            expected = "AB" + expected;
        EXPECT_EQ(expected, read[s.out]);
        EXPECT_NE(std::string::npos, read[s.out].find(s.picture ? "media " : " 3 form fields")) << read[s.out];
    }
    zvtest::runCommand({"rm", "-rf", r.dir});
}

// The headers and footers of LibreOffice's flat text of a document, a line
// each: "header TEXT" or "footer TEXT", with " (N page field)" after a
// text holding page numbers; empty ones are left out.
namespace {
std::string loHeadersAndFooters(const std::string& fodt)
{
    return python({"-c",
                   "import sys, xml.etree.ElementTree as ET\n"
                   "S = '{urn:oasis:names:tc:opendocument:xmlns:style:1.0}'\n"
                   "T = '{urn:oasis:names:tc:opendocument:xmlns:text:1.0}'\n"
                   "for page in ET.parse(sys.argv[1]).iter(S + 'master-page'):\n"
                   "    for kind in ('header', 'footer'):\n"
                   "        for part in page.findall(S + kind):\n"
                   "            for space in part.iter(T + 's'): space.text = ' '\n"
                   "            text = ' '.join(''.join(part.itertext()).split())\n"
                   "            fields = len(list(part.iter(T + 'page-number')))\n"
                   "            if fields: text += ' (%d page field)' % fields\n"
                   "            if text: print(kind, text)\n",
                   fodt});
}
} // namespace

// Edits of the headers story are saved: LibreOffice reads the edited header
// and footer (a PAGE field in the header kept), and every other story is
// the source's.
TEST(DocSaveVerb, HeaderEditsAreSaved)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir();
    struct Case
    {
        const char* name;
        const char* script;
        const char* lo;
    } cases[] = {
        {"stories", "story headers\ninsert 0 \"Top \"\ndelete 17 21\n",
         "header Top Header text\nfooter er text\n"},
        {"headfield", "story headers\ninsert 0 \"Top \"\ndelete 29 36\n",
         "header Top Page 1 header (1 page field)\nfooter Fext\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string script = dir + "/" + c.name + ".zvedit";
        writeFile(script, c.script);
        const std::string in = kWordData + c.name + ".doc";
        const std::string out = dir + "/" + c.name + ".doc";
        const HostResult r = runHost({"doc-edit", in, out, "--script", script});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ(without(python({kWordTests + "doc_walk.py", "--text", in}), {"story headers "}),
                  without(python({kWordTests + "doc_walk.py", "--text", out}), {"story headers "}));
        EXPECT_EQ("ok\n", python({kWordTests + "doc_walk.py", "--check", out}));

        const std::string fodt = zvtest::convertWithLibreOffice(out, "fodt", dir + "/lo");
        ASSERT_FALSE(fodt.empty()) << "see " << dir << "/lo/soffice.log";
        EXPECT_EQ(c.lo, loHeadersAndFooters(fodt));
    }
}

// A header and footer typed through doc-edit into a document that had none
// are saved, as .doc and as .docx: from a blank document, and from a
// package without headers (its sections get references to new parts).
// LibreOffice shows them, and a second edit of the saved file types into
// the same header. The typed text was dropped (a blank document's headers
// story had no pieces; a package wrote only the parts it had read).
TEST(DocSaveVerb, HeaderAndFooterTypedIntoADocumentWithoutThemAreSaved)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir();
    writeFile(dir + "/body.zvedit", "insert 0 \"Body\"\n");
    writeFile(dir + "/first.zvedit", "story headers\ninsert 1 \"Foot words\"\ninsert 0 \"Head words\"\n");
    writeFile(dir + "/again.zvedit", "story headers\ninsert 0 \"New \"\n");
    const std::string plain = dir + "/plain.docx";
    HostResult r = runHost({"doc-edit", "new", plain, "--script", dir + "/body.zvedit"});
    ASSERT_EQ(0, r.status) << r.err;
    struct Case
    {
        std::string source;
        const char* kind;
    } cases[] = {{"new", "doc"}, {"new", "docx"}, {plain, "docx"}, {plain, "doc"}};
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.source + " as " + c.kind);
        const std::string stem = dir + "/" + std::to_string(n++);
        const std::string first = stem + "-first." + c.kind, again = stem + "-again." + c.kind;
        r = runHost({"doc-edit", c.source, first, "--script", dir + "/first.zvedit"});
        ASSERT_EQ(0, r.status) << r.err;
        r = runHost({"doc-edit", first, again, "--script", dir + "/again.zvedit"});
        ASSERT_EQ(0, r.status) << r.err;
        for (const std::string& out : {first, again})
        {
            const std::string fodt = zvtest::convertWithLibreOffice(out, "fodt", dir + "/lo");
            ASSERT_FALSE(fodt.empty()) << "see " << dir << "/lo/soffice.log";
            EXPECT_EQ(std::string(out == first ? "header Head words\n" : "header New Head words\n") +
                          "footer Foot words\n",
                      loHeadersAndFooters(fodt))
                << out;
        }
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// headpictures.doc's header holds a floating picture (shape 1025 of the
// headers' drawing, anchored at 0). Deleted from the header, with or without
// an edit of the main text, it leaves the headers' drawing with its anchor:
// the saved drawing holds the patriarch alone, as our listing and the
// independent one read it, LibreOffice shows no picture and the header's
// text, and a save of the saved file keeps that drawing. The shape stayed in
// the drawing with no anchor.
TEST(DocSaveVerb, HeaderPictureDeletedLeavesTheHeadersDrawing)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir();
    const std::string in = kWordData + "headpictures.doc";
    const auto drawing = [](const std::string& listing) {
        std::istringstream lines(listing);
        std::string out;
        for (std::string line; std::getline(lines, line);)
            if (line.compare(0, 8, "drawing ") == 0 || line.compare(0, 9, "  shapes ") == 0 ||
                line.compare(0, 7, "anchor ") == 0)
                out += line.substr(0, line.find(" rect ")) + "\n";
        return out;
    };
    ASSERT_EQ("drawing group\ndrawing header\n  shapes 1024 1025\ndrawing main\n  shapes 2048 2049\n"
              "anchor headers 0 id 1025\n",
              drawing(runHost({"doc-pictures", in}).out));
    const std::string left = "drawing group\ndrawing header\n  shapes 1024\ndrawing main\n  shapes 2048 2049\n";
    const struct
    {
        const char* name;
        const char* script;
    } cases[] = {
        {"header picture deleted", "story headers\ndelete 0 1\n"},
        {"main text edited too", "insert 0 \"New \"\nstory headers\ndelete 0 1\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string script = dir + "/cut.zvedit", out = dir + "/cut.doc", again = dir + "/again.doc";
        writeFile(script, c.script);
        HostResult r = runHost({"doc-edit", in, out, "--script", script});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ(left, drawing(runHost({"doc-pictures", out}).out));
        EXPECT_EQ(left, drawing(python({kWordTests + "doc_pictures.py", out})));
        writeFile(script, "insert 0 \"X\"\n");
        r = runHost({"doc-edit", out, again, "--script", script});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ(left, drawing(runHost({"doc-pictures", again}).out));

        const std::string fodt = zvtest::convertWithLibreOffice(out, "fodt", dir + "/lo");
        ASSERT_FALSE(fodt.empty()) << "see " << dir << "/lo/soffice.log";
        EXPECT_EQ("0 frames, header: Header beside a floating picture\n",
                  python({"-c",
                          "import sys, xml.etree.ElementTree as ET\n"
                          "S = '{urn:oasis:names:tc:opendocument:xmlns:style:1.0}'\n"
                          "D = '{urn:oasis:names:tc:opendocument:xmlns:drawing:1.0}'\n"
                          "root = ET.parse(sys.argv[1]).getroot()\n"
                          "header = ' '.join(''.join(next(root.iter(S + 'header')).itertext()).split())\n"
                          "print(len(list(root.iter(D + 'frame'))), 'frames, header:', header)\n",
                          fodt}));
    }
}

// The committed edit scripts saved over text.doc: LibreOffice reads the
// saved file as it reads text.doc with the same script applied through UNO.
TEST(DocSaveVerb, EditsSavedAgreeWithLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string dir = zvtest::makeTempDir();
    const std::string in = kWordData + "text.doc";
    std::vector<std::string> read = {kUno, "read"};
    std::vector<std::string> run = {kUno, "run", "--on", in};
    for (const char* name : {"typing", "enter_middle", "formatting_mixed", "backspace_across_marks"})
    {
        const std::string out = dir + "/" + name + ".zvedit";
        const HostResult r = runHost({"doc-edit", in, out, "--script", kEdits + name + ".zvedit"});
        ASSERT_EQ(0, r.status) << name << ": " << r.err;
        read.push_back(out);
        run.push_back(kEdits + name + ".zvedit");
    }
    // The saved files are named after their scripts, so both outputs carry
    // the same "== NAME" lines.
    EXPECT_EQ(python(run), without(python(read), {"header ", "footer ", "fields "}));
}

// The tab stops LibreOffice reads in a .doc, as one sorted list of its
// flat document's tab-stop elements.
std::vector<std::string> tabStopsAsLibreOfficeReadsThem(const std::string& doc, const std::string& dir)
{
    const std::string flat = zvtest::convertWithLibreOffice(doc, "fodt", dir);
    EXPECT_FALSE(flat.empty()) << doc;
    const std::string text = zvtest::readFile(flat);
    std::vector<std::string> stops;
    for (size_t at = text.find("<style:tab-stop "); at != std::string::npos;
         at = text.find("<style:tab-stop ", at + 1))
        stops.push_back(text.substr(at, text.find("/>", at) - at));
    std::sort(stops.begin(), stops.end());
    return stops;
}

// An edit makes the save write every paragraph's and style's properties
// anew: their tab stops must be written in the form other readers take
// there (LibreOffice read none of them when they came as 0xC615).
TEST(DocSaveVerb, TabStopsSurviveAnEditAsLibreOfficeReadsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir();
    const std::string in = kWordData + "paras.doc";
    writeFile(dir + "/edit.zvedit", "insert 0 \"Z\"\n");
    const HostResult r = runHost({"doc-edit", in, dir + "/edited.doc", "--script", dir + "/edit.zvedit"});
    ASSERT_EQ(0, r.status) << r.err;
    const std::vector<std::string> before = tabStopsAsLibreOfficeReadsThem(in, dir + "/before");
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before, tabStopsAsLibreOfficeReadsThem(dir + "/edited.doc", dir + "/after"));
}

// A new document is saved from the document alone: LibreOffice reads the
// script's text and formatting, antiword and catdoc the text.
TEST(DocSaveVerb, NewDocumentIsReadByOtherTools)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("antiword");
    ZV_REQUIRE_TOOL("catdoc");
    const std::string dir = zvtest::makeTempDir();
    const std::string script = kEdits + "formatting_mixed.zvedit";
    const std::string out = dir + "/formatting_mixed.zvedit";
    ASSERT_EQ(0, runHost({"doc-edit", "new", out, "--script", script}).status);
    const HostResult listing = runHost({"doc-edit", "new", "-", "--script", script});
    writeFile(dir + "/listing", listing.out);
    EXPECT_EQ("== formatting_mixed.zvedit\n" + python({kUno, "listing", dir + "/listing"}),
              without(python({kUno, "read", out}), {"fields "}));
    // Both print the one paragraph with blank lines around it of their own.
    for (const char* tool : {"/usr/bin/antiword", "/usr/bin/catdoc"})
    {
        const HostResult text = runProgram(tool, {out});
        EXPECT_EQ(0, text.status) << tool;
        const size_t first = text.out.find_first_not_of('\n');
        const size_t last = text.out.find_last_not_of('\n');
        ASSERT_NE(std::string::npos, first) << tool;
        EXPECT_EQ("plain bold italic", text.out.substr(first, last + 1 - first)) << tool;
    }
}

// A .docx renamed .doc and a .doc named .docx open by what they hold, as
// the file under its own name does; a save writes what OUT's name says
// (a .doc over the package's text, a package over the .doc's).
TEST(DocSaveVerb, FilesOpenByWhatTheyHold)
{
    const std::string dir = zvtest::makeTempDir();
    struct Case
    {
        std::string source;
        const char* renamed;
        const char* verb;
    } const cases[] = {
        {ZV_SOURCE_DIR "/openxml/docx/tests/data/lo.docx", "package.doc", "doc-open"},
        {ZV_SOURCE_DIR "/openxml/docx/tests/data/lo.docx", "package.doc", "docx-open"},
        {kWordData + "lists.doc", "compound.docx", "doc-open"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.verb) + " " + c.renamed);
        const std::string renamed = dir + "/" + c.renamed;
        writeFile(renamed, zvtest::readFile(c.source));
        const HostResult own = runHost({c.verb, c.source});
        ASSERT_EQ(0, own.status) << own.err;
        const HostResult other = runHost({c.verb, renamed});
        ASSERT_EQ(0, other.status) << other.err;
        EXPECT_EQ(own.out, other.out);
        for (const char* kind : {"doc", "docx"})
        {
            const std::string out = dir + "/out." + kind;
            const HostResult saved = runHost({"doc-save", renamed, out});
            ASSERT_EQ(0, saved.status) << saved.err;
            EXPECT_EQ(0, zvtest::readFile(out).compare(0, 4, std::string(kind) == "doc" ? "\xD0\xCF\x11\xE0" : "PK\x03\x04"))
                << kind;
            const HostResult back = runHost({"doc-open", out, "--text"});
            const HostResult first = runHost({"doc-open", c.source, "--text"});
            EXPECT_EQ(first.out, back.out) << kind;
        }
    }
}

// Failures end with one line and exit 2, OUT left as it was: a damaged or
// missing IN, a protected IN without its password. A protected IN opened
// with its password is saved in the clear, with a note.
TEST(DocSaveVerb, FailuresLeaveOutAsItWas)
{
    const std::string dir = zvtest::makeTempDir();
    const std::string out = dir + "/out.doc";
    const std::string cut = dir + "/cut.doc";
    writeFile(cut, zvtest::readFile(kWordData + "text.doc").substr(0, 3000));
    const std::string rc4 = kWordData + "lo-rc4.doc";
    struct Case
    {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"doc-save", cut, out}, "zelvane: " + cut + ": damaged compound file (error 4)\n"},
        {{"doc-save", dir + "/missing.doc", out}, ""},
        {{"doc-save", rc4, out}, "zelvane: " + rc4 + ": password needed\n"},
        {{"doc-save", "new"}, "zelvane: usage: zelvane doc-save IN OUT [--password P]\n"},
    };
    for (const Case& c : cases)
    {
        writeFile(out, "previous");
        const HostResult r = runHost(c.args);
        EXPECT_EQ(2, r.status) << c.args[1];
        if (!c.err.empty())
        {
            EXPECT_EQ(c.err, r.err);
        }
        EXPECT_EQ("previous", zvtest::readFile(out)) << c.args[1];
    }

    const HostResult r = runHost({"doc-save", rc4, out, "--password", "\xC3\xA4\xE2\x82\xAC-Zelvane"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ("zelvane: saved without password protection\n", r.err);
    const HostResult opened = runHost({"doc-open", out, "--text"});
    ASSERT_EQ(0, opened.status) << opened.err;
    EXPECT_EQ(0u, opened.out.find("== main 141\nZelvane compound-file fixture\n"));
}

// The last three words before each note or comment reference of the main
// story that doc-open lists ("  O 4 START 1"), in text order, from the
// paragraphs' texts in the listing (ASCII words; escapes decoded).
std::vector<std::string> wordsBeforeReferences(const std::string& listing)
{
    std::vector<std::string> out;
    std::istringstream in(listing);
    std::string line, paragraph;
    uint32_t start = 0;
    while (std::getline(in, line) && line != "== headers")
    {
        if (line.compare(0, 2, "P ") == 0)
        {
            std::istringstream fields(line.substr(2));
            uint32_t index = 0;
            fields >> index >> start;
            const std::string quoted = line.substr(line.find('"') + 1);
            paragraph.clear();
            for (size_t i = 0; i + 1 < quoted.size(); ++i)
            {
                if (quoted[i] == '\\' && quoted[i + 1] == 'u')
                {
                    const unsigned long unit = std::stoul(quoted.substr(i + 2, 4), nullptr, 16);
                    paragraph += unit < 0x20 ? ' ' : '?';
                    i += 5;
                }
                else if (quoted[i] == '\\')
                    paragraph += quoted[++i];
                else if ((quoted[i] & 0xC0) != 0x80)
                    paragraph += quoted[i];
            }
        }
        else if (line.compare(0, 6, "  O 4 ") == 0)
        {
            const uint32_t at = static_cast<uint32_t>(std::stoul(line.substr(6)));
            std::istringstream words(paragraph.substr(0, at - start));
            std::vector<std::string> all;
            std::string word;
            while (words >> word)
                all.push_back(word);
            std::string last;
            for (size_t i = all.size() > 3 ? all.size() - 3 : 0; i < all.size(); ++i)
                last += (last.empty() ? "" : " ") + all[i];
            out.push_back(last);
        }
    }
    return out;
}

// The BEFORE part of each line of lo_notes.py's reading, in order.
std::vector<std::string> wordsBeforeInReading(const std::string& reading)
{
    std::vector<std::string> out;
    std::istringstream in(reading);
    std::string line;
    while (std::getline(in, line))
    {
        const size_t space = line.find(' '), bar = line.find('|');
        out.push_back(line.substr(space + 1, bar - space - 1));
    }
    return out;
}

// stories.doc saved as a .docx and that as a .doc again: its notes and its
// comment come back as long as they were. The comment's text took a blank
// in the .doc besides its mark (the package's own w:annotationRef written
// after the mark put before the text).
TEST(DocSaveVerb, NotesAndCommentsThroughAPackageKeepTheirLength)
{
    const std::string dir = zvtest::makeTempDir();
    const std::string in = kWordData + "stories.doc", docx = dir + "/stories.docx", doc = dir + "/again.doc";
    ASSERT_EQ(0, runHost({"docx-save", in, docx}).status);
    const HostResult saved = runHost({"doc-save", docx, doc});
    ASSERT_EQ(0, saved.status) << saved.err;
    EXPECT_EQ(python({kWordTests + "notes_walk.py", in}), python({kWordTests + "notes_walk.py", doc}));
}

// Notes and comments follow the edited text of stories.doc: typed text
// before the footnote and before the comment leaves LibreOffice showing each
// at the same words; deleting the footnote's reference, and separately the
// comment's, saves a file with that one gone and the others intact, which
// LibreOffice and antiword open and the notes walker walks.
TEST(DocSaveVerb, NotesAndCommentsFollowTheText)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("antiword");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir();
    const std::string in = kWordData + "stories.doc";
    const struct
    {
        const char* name;
        const char* script;
        const char* gone; // the line of IN's reading that the edit removes
    } cases[] = {
        {"typed", "insert 0 \"Typed first. \"\ninsert 57 \"Also \"\n", ""},
        {"nofootnote", "delete 25 26\n", "footnote "},
        {"nocomment", "delete 58 59\n", "comment "},
    };
    std::vector<std::string> args = {ZV_SOURCE_DIR "/engines/wordprocessing/filters/tests/lo_notes.py", "notes", in};
    for (const auto& c : cases)
    {
        const std::string script = dir + "/" + c.name + ".zvedit";
        writeFile(script, c.script);
        const std::string out = dir + "/" + c.name + ".doc";
        const HostResult r = runHost({"doc-edit", in, out, "--script", script});
        ASSERT_EQ(0, r.status) << c.name << ": " << r.err;
        args.push_back(out);
        EXPECT_EQ("ok\n", python({kWordTests + "doc_walk.py", "--check", out})) << c.name;
        const HostResult text = runProgram("/usr/bin/antiword", {out});
        EXPECT_EQ(0, text.status) << c.name;
        EXPECT_EQ(std::string(c.name) != "nofootnote", text.out.find("Footnote text") != std::string::npos)
            << c.name;
        EXPECT_NE(std::string::npos, text.out.find("Endnote text")) << c.name;
    }
    // The walker sees one note or comment less and the others where the
    // text moved them.
    EXPECT_EQ("note footnotes 38 0+16 1\nnote endnotes 54 0+15 1\nannotation 76 0+13 - 0 -1 2024-1-2 3:4\n",
              python({kWordTests + "notes_walk.py", dir + "/typed.doc"}));
    EXPECT_EQ("note endnotes 40 0+15 1\nannotation 57 0+13 - 0 -1 2024-1-2 3:4\n",
              python({kWordTests + "notes_walk.py", dir + "/nofootnote.doc"}));
    EXPECT_EQ("note footnotes 25 0+16 1\nnote endnotes 41 0+15 1\n",
              python({kWordTests + "notes_walk.py", dir + "/nocomment.doc"}));

    const HostResult lo = runProgram(ZV_PYTHON, args);
    ASSERT_EQ(0, lo.status) << lo.err;
    std::map<std::string, std::string> readings;
    std::istringstream lines(lo.out);
    std::string line, current;
    while (std::getline(lines, line))
    {
        if (line.compare(0, 3, "== ") == 0)
            current = line.substr(3);
        else
            readings[current] += line + "\n";
    }
    const std::string source = readings["stories.doc"];
    EXPECT_EQ("footnote with a footnote|Footnote text\nendnote and an endnote|Endnote text\n"
              "comment A comment here||Comment text\n",
              source);
    // doc-open shows each reference after the words LibreOffice shows it
    // after.
    EXPECT_EQ(wordsBeforeInReading(source), wordsBeforeReferences(runHost({"doc-open", in}).out));
    for (const auto& c : cases)
    {
        const std::string gone = c.gone;
        const std::string out = dir + "/" + c.name + ".doc";
        EXPECT_EQ(gone.empty() ? source : without(source, {gone}), readings[std::string(c.name) + ".doc"]) << c.name;
        EXPECT_EQ(wordsBeforeInReading(readings[std::string(c.name) + ".doc"]),
                  wordsBeforeReferences(runHost({"doc-open", out}).out))
            << c.name;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

} // namespace doc_save_test
