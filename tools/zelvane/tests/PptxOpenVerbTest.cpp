// zelvane pptx-open, and the presentation verbs given a .pptx: the deck
// converted into the presentation model (pages against LibreOffice's
// reading and the .ppt LibreOffice made of the same source), drawn one PNG
// per slide, refused for saving, and hand-edited variants
// (openxml/pptx/convert/tests/make_open_decks.py) listed or refused in one
// line.
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <sys/stat.h>

#include "foundation/base/tests/TestTools.h"

namespace pptx_open_verb_test {

namespace {

const std::string kData = ZV_SOURCE_DIR "/openxml/pptx/convert/tests/data/";
const std::string kFilterData = ZV_SOURCE_DIR "/openxml/pptx/filter/tests/data/";
const std::string kMake = ZV_SOURCE_DIR "/openxml/pptx/convert/tests/make_open_decks.py";

// The page lines of a listing, by kind: masters, slides, notes.
struct Pages
{
    int masters = 0, slides = 0, notes = 0;
    std::string size;
};

Pages pagesOf(const std::string& listing)
{
    Pages p;
    std::istringstream in(listing);
    std::string line;
    while (std::getline(in, line))
    {
        if (line.rfind("size ", 0) == 0)
            p.size = line.substr(5);
        else if (line.rfind("master ", 0) == 0)
            ++p.masters;
        else if (line.rfind("slide ", 0) == 0)
            ++p.slides;
        else if (line.rfind("notes ", 0) == 0)
            ++p.notes;
    }
    return p;
}

// Layout parts of the package, through python's zipfile.
int layoutsOf(const std::string& deck)
{
    const HostResult r = runProgram(
        ZV_PYTHON, {"-c",
                    "import re, sys, zipfile; print(sum(1 for n in zipfile.ZipFile(sys.argv[1]).namelist() "
                    "if re.match(r'ppt/slideLayouts/slideLayout\\d+\\.xml$', n)))",
                    deck});
    EXPECT_EQ(0, r.status) << r.err;
    return std::atoi(r.out.c_str());
}

void put(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(bytes.size(), std::fwrite(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
}

std::pair<uint32_t, uint32_t> pngSize(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    unsigned char b[24] = {0};
    const size_t n = f ? std::fread(b, 1, sizeof b, f) : 0;
    if (f)
        std::fclose(f);
    if (n < 24)
        return {0, 0};
    auto be = [&](int at) {
        return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
    };
    return {be(16), be(20)};
}

} // namespace

TEST(PptxOpenVerb, PagesOfLibreOfficeDecks)
{
    // Every layout a master, beside the blank presentation's own; the
    // slides and their notes in order; the slide size in master units.
    const struct
    {
        std::string deck;
        int slides, notes;
        std::string size;
    } rows[] = {{kData + "open-deck.pptx", 3, 1, "5760 4320"},
                {kFilterData + "masters-4x3.pptx", 5, 2, "5760 4320"},
                {kFilterData + "masters-16x9.pptx", 5, 2, "6350 3572"}};
    for (const auto& row : rows)
    {
        const HostResult r = runHost({"pptx-open", row.deck});
        ASSERT_EQ(0, r.status) << row.deck << ": " << r.err;
        const Pages p = pagesOf(r.out);
        EXPECT_EQ(row.size, p.size) << row.deck;
        EXPECT_EQ(layoutsOf(row.deck) + 1, p.masters) << row.deck;
        EXPECT_EQ(row.slides, p.slides) << row.deck;
        // The blank presentation's notes master is listed too.
        EXPECT_EQ(row.notes + 1, p.notes) << row.deck;
        EXPECT_EQ(std::string::npos, r.out.find("\nwarning ")) << r.out;
        // ppt-open of a .pptx lists the same.
        const HostResult same = runHost({"ppt-open", row.deck});
        EXPECT_EQ(0, same.status);
        EXPECT_EQ(r.out, same.out);
    }
    // The .ppt LibreOffice made of the same source has as many slides of
    // the same size.
    const Pages ppt = pagesOf(runHost({"ppt-open", kData + "open-deck.ppt"}).out);
    EXPECT_EQ("5760 4320", ppt.size);
    EXPECT_EQ(3, ppt.slides);
}

TEST(PptxOpenVerb, EncryptedPackages)
{
    // A package encrypted with the format's fixed password opens as the
    // plain one; one that needs a password is refused in one line.
    const HostResult fixed = runHost({"pptx-open", kFilterData + "masters-16x9-fixed.pptx"});
    ASSERT_EQ(0, fixed.status) << fixed.err;
    EXPECT_EQ(runHost({"pptx-open", kFilterData + "masters-16x9.pptx"}).out, fixed.out);
    const std::string locked = kFilterData + "masters-4x3-encrypted.pptx";
    for (const char* verb : {"pptx-open", "ppt-text"})
    {
        const HostResult r = runHost({verb, locked});
        EXPECT_EQ(2, r.status) << verb;
        EXPECT_EQ("zelvane: " + locked + ": password needed\n", r.err) << verb;
    }
    // pptx-open --password: the right one lists the plain deck, a wrong one
    // (or a second letter case) is refused; the password is never printed.
    const std::string plain = runHost({"pptx-open", kFilterData + "masters-4x3.pptx"}).out;
    const struct
    {
        std::vector<std::string> args;
        int status;
        std::string err;
    } rows[] = {
        {{"pptx-open", locked, "--password", "Deck-Password_1"}, 0, ""},
        {{"pptx-open", "--password", "Deck-Password_1", locked}, 0, ""},
        {{"pptx-open", locked, "--password", "deck-password_1"}, 2, "zelvane: " + locked + ": wrong password\n"},
        {{"pptx-open", locked, "--password", ""}, 2, "zelvane: " + locked + ": password needed\n"},
        {{"pptx-open", locked, "--password"}, 2, "zelvane: usage: zelvane pptx-open FILE [--password P] [--shapes]\n"},
        {{"pptx-open", locked, "--password", "a", "--password", "b"}, 2,
         "zelvane: usage: zelvane pptx-open FILE [--password P] [--shapes]\n"},
        // A plain package opens whatever password is given.
        {{"pptx-open", kFilterData + "masters-4x3.pptx", "--password", "Deck-Password_1"}, 0, ""},
    };
    for (const auto& row : rows)
    {
        const HostResult r = runHost(row.args);
        SCOPED_TRACE(row.args.back());
        EXPECT_EQ(row.status, r.status);
        EXPECT_EQ(row.err, r.err);
        if (row.status == 0)
            EXPECT_EQ(plain, r.out);
        else
            EXPECT_EQ("", r.out);
        EXPECT_EQ(std::string::npos, (r.out + r.err).find("assword_1"));
    }
}

TEST(PptxOpenVerb, SlidesAndSizeAgreeWithLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    for (const std::string& deck : {kData + "open-deck.pptx", kFilterData + "masters-16x9.pptx"})
    {
        const HostResult lo = runProgram(
            ZV_PYTHON, {ZV_SOURCE_DIR "/engines/presentation/ppt/tests/lo_presentation.py", "list", deck});
        ASSERT_EQ(0, lo.status) << lo.err;
        std::istringstream in(lo.out);
        std::string word;
        long width = 0, height = 0;
        int slides = 0;
        while (in >> word)
        {
            if (word == "size")
                in >> width >> height;
            else if (word == "slide")
                ++slides;
        }
        // LibreOffice reads 1/100 mm: 2540 to the inch, 576 master units.
        const Pages ours = pagesOf(runHost({"pptx-open", deck}).out);
        EXPECT_EQ(std::to_string(width * 576 / 2540) + " " + std::to_string(height * 576 / 2540), ours.size)
            << deck;
        EXPECT_EQ(slides, ours.slides) << deck;
    }
}

TEST(PptxOpenVerb, PicturesAreThePackagesMembers)
{
    // Every picture member of the package is listed once, with its own
    // size and the blip type of its extension (PNG 6, JPEG 5), read by
    // python's zipfile.
    for (const std::string& deck : {kData + "open-deck.pptx", kData + "fills.pptx"})
    {
        const HostResult members = runProgram(
            ZV_PYTHON, {"-c",
                        "import sys, zipfile\n"
                        "kinds = {'png': 6, 'jpeg': 5, 'jpg': 5}\n"
                        "for i in sorted(zipfile.ZipFile(sys.argv[1]).infolist(), key=lambda i: i.file_size):\n"
                        "    if i.filename.startswith('ppt/media/'):\n"
                        "        print(kinds.get(i.filename.rsplit('.', 1)[-1].lower(), 0), i.file_size)",
                        deck});
        ASSERT_EQ(0, members.status) << members.err;
        const HostResult r = runHost({"pptx-open", deck});
        ASSERT_EQ(0, r.status) << r.err;
        std::multimap<long, std::string> listed;
        std::istringstream in(r.out);
        std::string line;
        while (std::getline(in, line))
        {
            std::istringstream words(line);
            std::string word, type;
            long number = 0, size = 0;
            if (words >> word >> number >> type >> size && word == "picture")
                listed.emplace(size, type + " " + std::to_string(size));
        }
        std::string ours;
        for (const auto& entry : listed)
            ours += entry.second + "\n";
        EXPECT_NE("", ours) << deck;
        EXPECT_EQ(members.out, ours) << deck;
    }
}

TEST(PptxOpenVerb, RenderWritesOnePicturePerSlide)
{
    const std::string out = zvtest::makeTempDir("pptxrender");
    const HostResult r = runHost({"ppt-render", kData + "open-deck.pptx", out + "/png", "--width", "480"});
    ASSERT_EQ(0, r.status) << r.err;
    for (const char* name : {"/png/slide-001.png", "/png/slide-002.png", "/png/slide-003.png"})
        EXPECT_EQ((std::pair<uint32_t, uint32_t>(480, 360)), pngSize(out + name)) << name;
    struct stat st;
    EXPECT_NE(0, ::stat((out + "/png/slide-004.png").c_str(), &st));

    const HostResult text = runHost({"ppt-text", kData + "open-deck.pptx"});
    EXPECT_EQ(0, text.status) << text.err;
}

TEST(PptxOpenVerb, SavingIsRefusedAndLeavesTheTarget)
{
    const std::string dir = zvtest::makeTempDir("pptxsave");
    const std::string deck = kData + "open-deck.pptx";
    const std::string expected = "zelvane: " + deck + ": .pptx presentations are opened read-only and cannot be saved\n";
    // An absent target stays absent, an existing one keeps its bytes.
    const HostResult absent = runHost({"ppt-roundtrip", deck, dir + "/new.ppt"});
    EXPECT_EQ(2, absent.status);
    EXPECT_EQ(expected, absent.err);
    struct stat st;
    EXPECT_NE(0, ::stat((dir + "/new.ppt").c_str(), &st));
    put(dir + "/old.ppt", "old bytes");
    const HostResult kept = runHost({"ppt-roundtrip", deck, dir + "/old.ppt"});
    EXPECT_EQ(2, kept.status);
    EXPECT_EQ("old bytes", zvtest::readFile(dir + "/old.ppt"));
    put(dir + "/script", "select 0\n");
    const HostResult edit = runHost({"ppt-edit", deck, dir + "/old.ppt", dir + "/script"});
    EXPECT_EQ(2, edit.status);
    EXPECT_EQ(expected, edit.err);
    EXPECT_EQ("old bytes", zvtest::readFile(dir + "/old.ppt"));
}

TEST(PptxOpenVerb, EditedVariantsListOrFailInOneLine)
{
    const std::string dir = zvtest::makeTempDir("pptxvariants");
    const HostResult made = runProgram(ZV_PYTHON, {kMake, "variants", kData + "open-deck.pptx", dir});
    ASSERT_EQ(0, made.status) << made.err;
    const struct
    {
        std::string name;
        int status;
        std::string expected; // in stdout for 0, the whole stderr for 2
    } rows[] = {
        // The master lists no layout: no master of its own, and its slides
        // are gone from the slide list.
        {"no-layouts.pptx", 0, "\nnotes - 0 3 -\n"},
        {"no-notes-master.pptx", 2, "zelvane: " + dir + "/no-notes-master.pptx: notes whose notes master cannot be read (23557)\n"},
        // The first slide's picture member is gone: its blip shows nothing,
        // the other picture is picture 1.
        {"no-picture.pptx", 0,
         "\npicture 1 5 800\nwarning picture /ppt/media/image1.png cannot be read (27649): left out\n"},
        {"first5.pptx", 0, "\nslide 2 "},
        // A slide the package lacks: listed without it (and its picture),
        // with the warning.
        {"missing-slide.pptx", 0,
         "\npicture 1 6 200\nwarning slide rId6 names /ppt/slides/slide3.xml, which the package lacks\n"},
    };
    for (const auto& row : rows)
    {
        const HostResult r = runHost({"pptx-open", dir + "/" + row.name});
        EXPECT_EQ(row.status, r.status) << row.name << ": " << r.err;
        if (row.status == 0)
            EXPECT_NE(std::string::npos, r.out.find(row.expected)) << row.name << ":\n" << r.out;
        else
            EXPECT_EQ(row.expected, r.err) << row.name;
    }
    // Without layouts the blank presentation's master is the only one.
    const Pages bare = pagesOf(runHost({"pptx-open", dir + "/no-layouts.pptx"}).out);
    EXPECT_EQ(1, bare.masters);
    EXPECT_EQ(0, bare.slides);
    // Not a package, and a package of another kind: one line each.
    put(dir + "/text.pptx", "no zip at all");
    const HostResult text = runHost({"pptx-open", dir + "/text.pptx"});
    EXPECT_EQ(2, text.status);
    EXPECT_EQ("zelvane: " + dir + "/text.pptx: neither a .pptx nor a .ppt presentation (1006)\n", text.err);
    const HostResult usage = runHost({"pptx-open"});
    EXPECT_EQ(2, usage.status);
    EXPECT_EQ("zelvane: usage: zelvane pptx-open FILE [--password P] [--shapes]\n", usage.err);
}

// A shape filled with a pattern (make_fill_decks.py pattern: the first
// shape of fills.pptx's first slide) is drawn with its pattern, and the load
// says nothing of it (it said the shape was drawn without fill); the deck as
// LibreOffice wrote it loads without a warning too.
TEST(PptxOpenVerb, PatternFillsLoadWithoutAWarning)
{
    const std::string dir = zvtest::makeTempDir("pptxpattern");
    const HostResult made = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/openxml/pptx/convert/tests/make_fill_decks.py",
                                                   "pattern", kData + "fills.pptx", dir + "/pattern.pptx"});
    ASSERT_EQ(0, made.status) << made.err;
    const HostResult r = runHost({"pptx-open", dir + "/pattern.pptx"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ(std::string::npos, r.out.find("\nwarning ")) << r.out;
    const HostResult plain = runHost({"pptx-open", kData + "fills.pptx"});
    ASSERT_EQ(0, plain.status) << plain.err;
    EXPECT_EQ(std::string::npos, plain.out.find("\nwarning ")) << plain.out;
}

} // namespace pptx_open_verb_test
