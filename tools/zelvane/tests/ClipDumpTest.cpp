// zelvane clip-dump: a board's text and formats in archive order, the
// removal of control characters, and malformed boards refused in one line.
#include "tools/zelvane/tests/RunHost.h"

#include "apps/kit/text/ClipRichTextBase.h"
#include "platform/graphics/tests/PgTestSupport.h"
#include "platform/store/PfKeyedArchiver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace clip_dump_test {

// Builds clipboard boards in memory, saves them in a temporary directory and compares what
// clip-dump prints for them, byte for byte where the whole output is known. board() archives a
// rich text the way the verb expects it, as the "clipboard" entry of a dictionary stored under
// "root", and writeBoard() turns the bytes into a path for the command line. The first test covers
// a well-formed board with and without --validate. The second archives near misses of that layout
// by hand and expects exit status 2 and a single line of error for each.
std::string writeBoard(const std::string& dir, const std::string& name, const std::vector<uint8_t>& bytes)
{
    const std::string path = dir + "/" + name;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the verb opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// Registration comes before the encoding here, and the second test repeats it because it also
// encodes objects without going through this function.
std::vector<uint8_t> board(const pf::Ref<pf::Coding>& richText)
{
    ClipRichTextBase::registerClasses();
    pf::KeyedArchiver a;
    a.encodeObjectDictionary("root", {{u"clipboard", richText}});
    return a.finishEncoding();
}

TEST(ClipDump, TextAndFormatsInArchiveOrder)
{
    pgtest::TempDir dir;
    // Six characters: a, vertical tab, b, U+2029, é and a quotation mark. The ranges below count
    // in these, so {0, 3} covers "a\vb" and {0, 6} covers the whole text.
    auto rt = pf::make<ClipRichTextBase>(u"a\vb\u2029\u00E9\"");
    auto c = pf::make<ClipCharFormat>();
    c->setRange({0, 3});
    c->set_bold(true);
    c->set_fontName(u"Liberation Sans");
    // A negative value, so that the dump has to print the field as signed.
    c->set_fontOffset(-3);
    rt->ApplyCharFormat(c);
    auto p = pf::make<ClipParaFormat>();
    p->setRange({0, 6});
    p->set_tabStops(u"720-0");
    p->set_bulletScheme(true);
    rt->ApplyParaFormat(p);
    const std::string path = writeBoard(dir.path, "clip.bin", board(rt));
    const HostResult r = runHost({"clip-dump", path});
    ASSERT_EQ(r.status, 0) << r.err;
    // The paragraph line comes before the character line although the character format was applied
    // first. Fields left unset still print, as false, 0 or absent. In the text the vertical tab
    // and the quotation mark are escaped, while U+2029 and é come out as they are.
    EXPECT_EQ(r.out,
              "text \"a\\u000Bb\u2029\u00E9\\u0022\"\n"
              "para 0 justificationOverridden=false justification=0 baseStyleIndexOverridden=false baseStyleIndex=0 "
              "listFormatOverridenIndex=0 listLevel=0 spaceBeforeOverridden=false spaceBefore=0 "
              "spaceAfterOverridden=false spaceAfter=0 lineSpacingOverridden=false lineSpacingMethod=0 lineSpacing=0 "
              "innerTableCell=false firstLineLeadingIndentOverridden=false firstLineLeadingIndent=0 "
              "leadingIndentOverridden=false leadingIndent=0 bulletFontOverridden=false bulletFont=absent "
              "bulletColorOverridden=false bulletColor=0 bulletSizeOverridden=false bulletSize=0 bulletChar=absent "
              "defaultTabSize=0 fontAlign=0 charWrap=false wordWrap=false overflow=false tabStops=\"720-0\" "
              "textDirection=false bulletBlip=false bulletSchemeOverridden=false bulletScheme=true startPos=0 "
              "numChars=6\n"
              "char 0 bold=true italic=false underline=false strike=false hidden=false subscript=0 "
              "subscriptOverridden=false height=0 color=0 highlighted=false highlightColor=0 "
              "fontName=\"Liberation Sans\" fontNameOverridden=false shadowed=false condensed=false embossed=false "
              "resetNumbering=false resetNumbering1=false resetNumbering2=false charMapping=0 fontOffset=-3 "
              "asianOrComplexFont=false bulletIndexOverridden=false bulletIndex=0 startPos=0 numChars=3\n");
    // With --validate the vertical tab goes and both ranges shrink with it: the paragraph from 6
    // characters to 5, the run from 3 to 2. U+2029 stays.
    const HostResult v = runHost({"clip-dump", path, "--validate"});
    ASSERT_EQ(v.status, 0) << v.err;
    EXPECT_EQ(v.out.substr(0, v.out.find('\n')), "text \"ab\u2029\u00E9\\u0022\"");
    // numChars is the last field of a line, so the newline in the pattern keeps 5 from matching
    // the start of a longer number.
    EXPECT_NE(v.out.find("startPos=0 numChars=5\n"), std::string::npos) << "the paragraph lost the vertical tab";
    EXPECT_NE(v.out.find("startPos=0 numChars=2\n"), std::string::npos) << "so did the run";
}

TEST(ClipDump, MalformedBoardsEndWithOneLine)
{
    pgtest::TempDir dir;
    ClipRichTextBase::registerClasses();
    // Serves only as the source of truncated.bin, which takes the first half of its bytes.
    std::vector<uint8_t> good = board(pf::make<ClipRichTextBase>(u"text"));
    pf::KeyedArchiver otherRoot;
    // The right key holding an object of the wrong class: a paragraph format where the rich text
    // belongs.
    otherRoot.encodeObjectDictionary("root", {{u"clipboard", pf::make<ClipParaFormat>()}});
    pf::KeyedArchiver noEntry;
    noEntry.encodeObjectDictionary("root", {{u"other", pf::make<ClipRichTextBase>(u"text")}});
    pf::KeyedArchiver emptyRoot;
    emptyRoot.encodeObjectDictionary("root", {});
    pf::KeyedArchiver plainRoot;
    // The root is a string, not a dictionary, even though its value is the name of the expected
    // key.
    plainRoot.encodeString("root", u"clipboard");
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message; // after "zelvane: PATH: "
    } cases[] = {
        {"text.bin", {'h', 'e', 'l', 'l', 'o'}, "not a clipboard board"},
        {"empty.bin", {}, "not a clipboard board"},
        {"truncated.bin", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2)),
         "not a clipboard board"},
        {"class.bin", otherRoot.finishEncoding(), "not a clipboard board"},
        {"plain.bin", plainRoot.finishEncoding(), "not a clipboard board"},
        {"none.bin", noEntry.finishEncoding(), "not a clipboard board: no rich text under \"clipboard\""},
        {"nothing.bin", emptyRoot.finishEncoding(), "not a clipboard board"},
    };
    // The checks in this loop are EXPECTs, so one wrong message doesn't hide the cases after it.
    for (const Case& c : cases)
    {
        const std::string path = writeBoard(dir.path, c.name, c.bytes);
        const HostResult r = runHost({"clip-dump", path});
        EXPECT_EQ(r.status, 2) << c.name;
        // Compares the whole of standard error, so an extra line fails as surely as a different
        // message.
        EXPECT_EQ(r.err, "zelvane: " + path + ": " + c.message + "\n") << c.name;
        EXPECT_EQ(r.out, "") << c.name;
    }
    // The loop above has written text.bin, which is no board, yet the usage line is expected: the
    // unknown option is reported ahead of anything about the file's contents.
    const HostResult usage = runHost({"clip-dump", dir.path + "/text.bin", "--fix"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.err, "zelvane: usage: zelvane clip-dump FILE [--validate]\n");
}

} // namespace clip_dump_test
