// zelvane prez-doc: a presentation opened, loaded on a work thread with its
// progress and saved through its document object; the saved file drawn,
// listed and read by LibreOffice as the original; a .pptx shown but never
// saved; refusals and failures in one line.
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace prez_doc_verb_test {

namespace fs = std::filesystem;

const std::string kPpt = ZV_SOURCE_DIR "/formats/powerpoint/tests/data/";
const std::string kPptx = ZV_SOURCE_DIR "/openxml/pptx/filter/tests/data/";

std::set<std::string> entriesOf(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

// The "progress P" lines of the output, in order.
std::vector<int> progressOf(const std::string& out)
{
    std::vector<int> percents;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line))
        if (line.compare(0, 9, "progress ") == 0)
            percents.push_back(std::stoi(line.substr(9)));
    return percents;
}

// Everything but the progress lines.
std::string withoutProgress(const std::string& out)
{
    std::istringstream lines(out);
    std::string line, kept;
    while (std::getline(lines, line))
        if (line.compare(0, 9, "progress ") != 0)
            kept += line + "\n";
    return kept;
}

TEST(PrezDocVerb, PptLoadedWithProgressAndSavedOverItself)
{
    const std::string dir = zvtest::makeTempDir("zvprezdoc");
    const std::string deck = dir + "/deck.ppt";
    fs::copy_file(kPpt + "media.ppt", deck);
    const HostResult run = runHost({"prez-doc", deck, "--save", deck});
    ASSERT_EQ(0, run.status) << run.err;
    EXPECT_EQ("type com.microsoft.powerpoint.ppt\neditable yes\nfilter ppt\nslides 2\nsize 6350 3572\nsaved\n",
              withoutProgress(run.out));
    // Each report once, rising, the load and the save each ending at 100.
    const std::vector<int> percents = progressOf(run.out);
    ASSERT_GE(percents.size(), 2u) << run.out;
    EXPECT_EQ(100, percents.back());
    EXPECT_EQ(2, std::count(percents.begin(), percents.end(), 100)) << run.out;
    for (size_t i = 1; i < percents.size(); ++i)
        EXPECT_TRUE(percents[i] != percents[i - 1]) << run.out;
    EXPECT_EQ(std::set<std::string>{"deck.ppt"}, entriesOf(dir));

    // The saved file lists and draws as the original.
    EXPECT_EQ(runHost({"ppt-open", kPpt + "media.ppt"}).out, runHost({"ppt-open", deck}).out);
    ASSERT_EQ(0, runHost({"ppt-render", kPpt + "media.ppt", dir + "/before"}).status);
    ASSERT_EQ(0, runHost({"ppt-render", deck, dir + "/after"}).status);
    const std::set<std::string> slides = entriesOf(dir + "/before");
    EXPECT_EQ(2u, slides.size());
    EXPECT_EQ(slides, entriesOf(dir + "/after"));
    for (const std::string& name : slides)
    {
        const HostResult cmp = runImageDiff({dir + "/before/" + name, dir + "/after/" + name, "--exact"});
        EXPECT_EQ(0, cmp.status) << name << ": " << cmp.out << cmp.err;
    }
}

TEST(PrezDocVerb, PptxShownButNeverSaved)
{
    const std::string dir = zvtest::makeTempDir("zvprezdocx");
    const std::string deck = dir + "/deck.pptx";
    fs::copy_file(kPptx + "masters-4x3.pptx", deck);
    const std::string before = zvtest::readFile(deck);
    const HostResult run = runHost({"prez-doc", deck, "--save", deck});
    EXPECT_EQ(2, run.status);
    EXPECT_EQ(0u, run.out.find("type org.openxmlformats.presentationml.presentation\neditable no\nfilter pptx\n"))
        << run.out;
    EXPECT_NE(std::string::npos, run.out.find("\nslides ")) << run.out;
    EXPECT_EQ("zelvane: " + deck +
                  ": a .pptx presentation is read-only: it is viewed and presented, never saved (23560)\n",
              run.err);
    EXPECT_EQ(before, zvtest::readFile(deck));
    EXPECT_EQ(std::set<std::string>{"deck.pptx"}, entriesOf(dir));

    // An encrypted package: opened with its password only.
    const std::string locked = kPptx + "masters-4x3-encrypted.pptx";
    EXPECT_EQ("zelvane: " + locked + ": password needed\n", runHost({"prez-doc", locked}).err);
    EXPECT_EQ("zelvane: " + locked + ": wrong password\n", runHost({"prez-doc", locked, "--password", "no"}).err);
    const HostResult opened = runHost({"prez-doc", locked, "--password", "Deck-Password_1"});
    EXPECT_EQ(0, opened.status) << opened.err;
    EXPECT_NE(std::string::npos, opened.out.find("filter pptx\n")) << opened.out;
}

TEST(PrezDocVerb, CancelAndFailuresInOneLine)
{
    const std::string dir = zvtest::makeTempDir("zvprezdocfail");
    const std::string deck = dir + "/deck.ppt";
    fs::copy_file(kPpt + "media.ppt", deck);
    const std::string bytes = zvtest::readFile(deck);

    // Cancelled at the first report of half or more: nothing saved.
    const HostResult cancelled = runHost({"prez-doc", deck, "--cancel-at", "50", "--save", deck});
    EXPECT_EQ(0, cancelled.status) << cancelled.err;
    EXPECT_EQ("type com.microsoft.powerpoint.ppt\neditable yes\nfilter ppt\ncancelled\n",
              withoutProgress(cancelled.out));
    ASSERT_FALSE(progressOf(cancelled.out).empty());
    EXPECT_GE(progressOf(cancelled.out).back(), 50);
    EXPECT_EQ(bytes, zvtest::readFile(deck));

    const std::string text = dir + "/notes.ppt";
    {
        std::FILE* f = std::fopen(text.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::fputs("not a presentation", f);
        std::fclose(f);
    }
    const std::string truncated = dir + "/truncated.ppt";
    {
        std::FILE* f = std::fopen(truncated.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::fwrite(bytes.data(), 1, bytes.size() / 2, f);
        std::fclose(f);
    }
    struct Case
    {
        std::vector<std::string> args;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"prez-doc", dir + "/missing.ppt"}, "zelvane: " + dir + "/missing.ppt: cannot open\n"},
        {{"prez-doc", text}, "zelvane: " + text + ": neither a .pptx nor a .ppt presentation (1006)\n"},
        {{"prez-doc", kPpt + "reader/encrypted.ppt"}, "zelvane: " + kPpt + "reader/encrypted.ppt: encrypted presentation (8006)\n"},
        {{"prez-doc", deck, "--save", dir + "/no/such/folder.ppt"},
         "zelvane: " + dir + "/no/such/folder.ppt: cannot write: No such file or directory\n"},
        {{"prez-doc"}, ""},
        {{"prez-doc", deck, "--cancel-at", "101"}, ""},
        {{"prez-doc", deck, "--save"}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.args.back());
        const HostResult run = runHost(c.args);
        EXPECT_EQ(2, run.status);
        if (!c.err.empty())
            EXPECT_EQ(c.err, run.err);
        else
            EXPECT_EQ(0u, run.err.find("zelvane: usage: zelvane prez-doc")) << run.err;
    }
    // A damaged file fails with its code, in one line.
    const HostResult damaged = runHost({"prez-doc", truncated});
    EXPECT_EQ(2, damaged.status);
    EXPECT_EQ(0u, damaged.err.find("zelvane: " + truncated + ": ")) << damaged.err;
    EXPECT_EQ(1, std::count(damaged.err.begin(), damaged.err.end(), '\n')) << damaged.err;
    EXPECT_EQ(bytes, zvtest::readFile(deck));
}

// LibreOffice reads the same slides and texts from the saved file as from
// the original.
TEST(PrezDocLibreOffice, SavedFileReadAsTheOriginal)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zvprezdoclo");
    const std::string saved = dir + "/saved.ppt";
    for (const char* name : {"text.ppt", "media.ppt"})
    {
        SCOPED_TRACE(name);
        fs::copy_file(kPpt + name, saved, fs::copy_options::overwrite_existing);
        const HostResult run = runHost({"prez-doc", kPpt + name, "--save", saved});
        ASSERT_EQ(0, run.status) << run.err;
        const PythonOutput read =
            runPythonScript("tools/zelvane/tests/prez_doc_odp.py", kPpt + name + " " + saved);
        ASSERT_EQ(0, read.status) << read.out;
        const size_t second = read.out.find("saved.ppt pages ");
        ASSERT_NE(std::string::npos, second) << read.out;
        const std::string original = read.out.substr(0, second), copy = read.out.substr(second);
        EXPECT_EQ(original.substr(original.find(" pages ")), copy.substr(copy.find(" pages "))) << read.out;
        EXPECT_NE(std::string::npos, original.find("\n1\t")) << read.out;
    }
}

// A .pptx's comments go into its .ppt: LibreOffice reads from the saved
// file each comment's author and initials (from the package's authors),
// date, text and marker position (the package's, in 1/576 inch) on its
// slide, in order.
TEST(PrezDocLibreOffice, PptxCommentsReadFromTheSavedPpt)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zvprezdoccomments");
    const std::string saved = dir + "/saved.ppt";
    const HostResult run = runHost({"prez-doc", kPptx + "comments.pptx", "--save", saved, "--type",
                                    "com.microsoft.powerpoint.ppt"});
    ASSERT_EQ(0, run.status) << run.err;
    const PythonOutput read = runPythonScript("tools/zelvane/tests/prez_comments_odp.py", saved);
    ASSERT_EQ(0, read.status) << read.out;
    EXPECT_EQ("saved.ppt comments 3\n"
              "1\tAnn Example\tAE\t2026-05-04T13:14:15\t5.001cm\t2.999cm\tFirst remark|second line\n"
              "1\tBo \u00D8rsted\tB\u00D8\t2025-12-31T23:59:58\t12.502cm\t9cm\tReply \u2013 with \u201Cquotes\u201D\n"
              "2\tAnn Example\tAE\t2026-02-28T08:00:00\t19.998cm\t15.002cm\tOn the second slide\n",
              read.out);
}

// A .pptx's slide transitions go into its .ppt: LibreOffice reads from the
// saved file each page's effect, direction, speed, advance and visibility
// as it reads them from the .pptx. Its .ppt reading marks every page that
// advances on a click semi-automatic, its own .ppt saves included. Where it
// reads the two differently the .ppt holds the format's own value: a push
// left or right (LibreOffice's .pptx reading turns it round, its .pptx
// save of the same .ppt writes the direction back as the .pptx had it), a
// zoom (no .ppt effect but the box in or out), strips (read from a .pptx
// as a cover), a transition that only times its slide (not read from a
// .pptx at all) and a duration between the .ppt's three speeds.
TEST(PrezDocLibreOffice, PptxTransitionsReadFromTheSavedPpt)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zvprezdoctransitions");
    const std::string deck = dir + "/transitions.pptx", saved = dir + "/saved.ppt";
    const PythonOutput made = runPythonScript("openxml/pptx/filter/tests/make_transition_decks.py",
                                              kPptx + "masters-4x3.pptx " + deck);
    ASSERT_EQ(0, made.status) << made.out;
    const HostResult run = runHost({"prez-doc", deck, "--save", saved, "--type", "com.microsoft.powerpoint.ppt"});
    ASSERT_EQ(0, run.status) << run.err;
    const PythonOutput read = runPythonScript("tools/zelvane/tests/prez_transitions_odp.py", deck + " " + saved);
    ASSERT_EQ(0, read.status) << read.out;
    std::istringstream lines(read.out);
    std::vector<std::string> pptx, ppt;
    std::string line;
    std::vector<std::string>* into = nullptr;
    while (std::getline(lines, line))
    {
        if (line.find(" pages ") != std::string::npos)
            into = line.compare(0, 6, "saved.") == 0 ? &ppt : &pptx;
        else if (into)
            into->push_back(line);
    }
    ASSERT_EQ(28u, pptx.size()) << read.out;
    ASSERT_EQ(pptx.size(), ppt.size()) << read.out;
    const std::string semi = " presentation:transition-type=semi-automatic";
    const std::map<size_t, std::string> own = {
        {6, "presentation:transition-speed=fast smil:subtype=fromLeft smil:type=pushWipe transitionFilter:dur=0.5s"},
        {7, "presentation:transition-speed=fast smil:subtype=fromRight smil:type=pushWipe transitionFilter:dur=0.5s"},
        {21, "presentation:transition-speed=fast smil:direction=reverse smil:subtype=rectangle smil:type=irisWipe "
             "transitionFilter:dur=0.5s"},
        {23, "presentation:transition-speed=fast smil:subtype=horizontalLeft smil:type=waterfallWipe "
             "transitionFilter:dur=0.5s"},
        {27, "presentation:duration=PT1.500000000S presentation:transition-speed=fast "
             "presentation:transition-type=automatic smil:direction=reverse"},
        {28, "presentation:transition-speed=fast presentation:visibility=hidden smil:subtype=fromTop "
             "smil:type=pushWipe transitionFilter:dur=0.75s"},
    };
    for (size_t i = 0; i < ppt.size(); ++i)
    {
        std::string got = ppt[i];
        const size_t at = got.find(semi);
        if (at != std::string::npos)
            got.erase(at, semi.size());
        const auto it = own.find(i + 1);
        EXPECT_EQ(it == own.end() ? pptx[i] : std::to_string(i + 1) + "\t" + it->second, got) << read.out;
    }
    // The effects themselves, not only their agreement.
    EXPECT_NE(std::string::npos, ppt[0].find("smil:subtype=crossfade smil:type=fade")) << read.out;
    EXPECT_NE(std::string::npos, ppt[25].find("presentation:duration=PT3S")) << read.out;
}

// A .pptx's entrances that a .ppt build has reach the saved .ppt as its
// shapes' builds (make_animation_deck.py): in the order the shapes enter,
// fly, wipe, appear, blinds, checkerboard, dissolve, random bars, box,
// peek, crawl and random with their directions, after the previous one
// (flag 4) with its delay or on a click, a text's paragraphs one after the
// other (build 2). Left out, as a .ppt build has no form for them, each
// with a warning of the load: the fades (82 on slide 1, 84's exit), the
// spin (93) and the circle (104); with the previous effect becomes after
// it. Beside them each of the four slides gets its time-node tree, which
// our reader lists and reads whole.
TEST(PrezDocVerb, PptxAnimationsBecomeShapeBuilds)
{
    const std::string dir = zvtest::makeTempDir("zvprezdocbuilds");
    const std::string deck = dir + "/animations.pptx", saved = dir + "/saved.ppt";
    const PythonOutput made = runPythonScript("openxml/pptx/filter/tests/make_animation_deck.py",
                                              kPptx + "masters-4x3.pptx " + deck);
    ASSERT_EQ(0, made.status) << made.out;
    const HostResult run = runHost({"prez-doc", deck, "--save", saved, "--type", "com.microsoft.powerpoint.ppt"});
    ASSERT_EQ(0, run.status) << run.err;
    std::string warnings;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);)
        if (line.compare(0, 5, "warn ") == 0)
            warnings += line + "\n";
    EXPECT_EQ("warn \"entrance effect (preset 10) of shape 82 on slide 1 not kept in the builds of its .ppt\"\n"
              "warn \"exit effect (preset 10) of shape 84 on slide 3 not kept in the builds of its .ppt\"\n"
              "warn \"emphasis effect (preset 8) of shape 93 on slide 3 not kept in the builds of its .ppt\"\n"
              "warn \"entrance effect (preset 6) of shape 104 on slide 4 not kept in the builds of its .ppt\"\n",
              warnings);
    const PythonOutput read = runPythonScript("tools/zelvane/tests/ppt_builds.py", saved);
    ASSERT_EQ(0, read.status) << read.out;
    const char* const want[] = {
        "1\tBox 90\torder 1 build 1 effect 12 direction 0 flags 4 delay 500 after 0",
        "1\tBox 91\torder 2 build 1 effect 10 direction 1 flags 4 delay 0 after 0",
        "1\tBox 92\torder 3 build 1 effect 0 direction 0 flags 0 delay 0 after 0",
        "2\tSlide 2\torder 1 build 2 effect 10 direction 1 flags 0 delay 0 after 0",
        "3\tBox 94\torder 1 build 1 effect 12 direction 3 flags 0 delay 0 after 0",
        "4\tSlide 4\torder 1 build 1 effect 2 direction 1 flags 0 delay 0 after 0",
        "4\tBox 95\torder 2 build 1 effect 3 direction 0 flags 0 delay 0 after 0",
        "4\tBox 96\torder 3 build 1 effect 5 direction 0 flags 0 delay 0 after 0",
        "4\tBox 97\torder 4 build 1 effect 8 direction 0 flags 0 delay 0 after 0",
        "4\tBox 98\torder 5 build 1 effect 11 direction 1 flags 0 delay 0 after 0",
        "4\tBox 99\torder 6 build 1 effect 12 direction 9 flags 0 delay 0 after 0",
        "4\tBox 100\torder 7 build 1 effect 12 direction 14 flags 0 delay 0 after 0",
        "4\tBox 101\torder 8 build 1 effect 1 direction 0 flags 0 delay 0 after 0",
        "4\tBox 102\torder 9 build 1 effect 12 direction 4 flags 0 delay 0 after 0",
        "4\tBox 103\torder 10 build 1 effect 10 direction 3 flags 0 delay 0 after 0",
    };
    std::string expected;
    for (const char* line : want)
        expected += std::string(line) + "\n";
    EXPECT_EQ(expected, read.out);
    // Our own reading of the saved file keeps every build.
    const HostResult again = runHost({"ppt-records", saved, "--parse"});
    ASSERT_EQ(0, again.status) << again.err;
    size_t atoms = 0;
    for (size_t at = again.out.find("PptAnimationInfoAtom parsed"); at != std::string::npos;
         at = again.out.find("PptAnimationInfoAtom parsed", at + 1))
        ++atoms;
    EXPECT_EQ(sizeof want / sizeof want[0], atoms);
    EXPECT_EQ(std::string::npos, again.out.find(" error ")) << again.out;
    // The roots stand in the slides' tag data: slide, tags, tag, data, root.
    size_t trees = 0;
    std::istringstream listing(again.out);
    for (std::string line; std::getline(listing, line);)
        if (line.compare(0, 8, "        ") == 0 && line[8] != ' ' && line.find(" 0xF144 1 15 ") != std::string::npos)
            ++trees;
    EXPECT_EQ(4u, trees) << again.out;
    EXPECT_NE(std::string::npos, again.out.find("PptBPTAnimTargetElementAtom parsed"));
}

// LibreOffice reads no shape's build of the older form from a .ppt, only
// the slide's time-node tree: the saved .ppt's tree gives it every effect of
// animations.pptx (fades, exits, emphases and the entrances the builds have
// no kind for included), in the order, with the starts and the shapes its
// reading of the .pptx gives.
TEST(PrezDocLibreOffice, PptxAnimationsAsLibreOfficeReadsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zvprezdocanimations");
    const std::string deck = dir + "/animations.pptx", saved = dir + "/saved.ppt";
    const PythonOutput made = runPythonScript("openxml/pptx/filter/tests/make_animation_deck.py",
                                              kPptx + "masters-4x3.pptx " + deck);
    ASSERT_EQ(0, made.status) << made.out;
    const HostResult run = runHost({"prez-doc", deck, "--save", saved, "--type", "com.microsoft.powerpoint.ppt"});
    ASSERT_EQ(0, run.status) << run.err;
    const PythonOutput read = runPythonScript("tools/zelvane/tests/prez_animations_odp.py", deck + " " + saved);
    ASSERT_EQ(0, read.status) << read.out;
    const size_t split = read.out.find("saved.ppt pages");
    ASSERT_NE(std::string::npos, split) << read.out;
    std::string pptx = read.out.substr(read.out.find('\n') + 1, split - read.out.find('\n') - 1);
    const std::string ppt = read.out.substr(read.out.find('\n', split) + 1);
    EXPECT_NE(std::string::npos, pptx.find("1\tafter-previous entrance ooo-entrance-fly-in from-left 0.5s Box 90\n"))
        << read.out;
    EXPECT_NE(std::string::npos, pptx.find("1\twith-previous entrance ooo-entrance-wipe from-bottom 0s Box 91\n"))
        << read.out;
    EXPECT_NE(std::string::npos, pptx.find("3\ton-click exit ooo-exit-fade-out - 0s Slide 3\n")) << read.out;
    EXPECT_NE(std::string::npos, read.out.find("\nsaved.ppt pages 5\n")) << read.out;
    // LibreOffice reads a paragraph target of a .ppt as the shape's text
    // (by paragraph), where its .pptx import leaves the sub-item unset.
    for (const char* text : {"Slide 2", "Paragraph 2", "Paragraph 3"})
    {
        const std::string line = std::string("2\ton-click entrance ooo-entrance-wipe from-bottom 0s ") + text + "\n";
        const size_t at = pptx.find(line);
        ASSERT_NE(std::string::npos, at) << read.out;
        pptx.insert(at + line.size() - 1, " by paragraph");
    }
    EXPECT_EQ(pptx, ppt) << read.out;
}

// Effects of every kind made in LibreOffice (animation-effects.fodp: appear,
// fade, fly in from the left, wipe, zoom, a fade out, grow, spin, a motion
// path; on a click, with and after the previous one, a delay; a text faded
// in paragraph by paragraph), through its .pptx into our .ppt: LibreOffice's
// reading of the .ppt gives each effect and each behaviour (element,
// attribute, begin, duration, target) its reading of the .pptx gives. Only
// the paragraphs' behaviours differ: from a .ppt it reads a paragraph target
// as the text of the shape (anim:sub-item "text"), as it reads the .fodp and
// its own .ppt, while its .pptx import leaves the sub-item unset. Our reader
// keeps the tree: a second save writes each slide's tag data byte for byte,
// olefile opens both and ppt-records lists and parses every record of it.
TEST(PrezDocLibreOffice, LibreOfficeEffectsThroughPptxIntoPpt)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zvprezdoceffects");
    const std::string fodp = dir + "/effects.fodp", deck = dir + "/effects.pptx", saved = dir + "/saved.ppt",
                      again = dir + "/again.ppt";
    fs::copy_file(ZV_SOURCE_DIR "/tools/zelvane/tests/data/animation-effects.fodp", fodp);
    ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", "pptx", "--outdir", dir, fodp}, dir));
    HostResult run = runHost({"prez-doc", deck, "--save", saved, "--type", "com.microsoft.powerpoint.ppt"});
    ASSERT_EQ(0, run.status) << run.err;
    run = runHost({"prez-doc", saved, "--save", again, "--type", "com.microsoft.powerpoint.ppt"});
    ASSERT_EQ(0, run.status) << run.err;

    const PythonOutput read =
        runPythonScript("tools/zelvane/tests/prez_animations_odp.py", "--behaviours " + deck + " " + saved);
    ASSERT_EQ(0, read.status) << read.out;
    const size_t split = read.out.find("saved.ppt pages 3\n");
    ASSERT_NE(std::string::npos, split) << read.out;
    std::string pptx = read.out.substr(read.out.find('\n') + 1, split - read.out.find('\n') - 1);
    const std::string ppt = read.out.substr(split + 18);
    EXPECT_NE(std::string::npos, pptx.find("2\tafter-previous motion-path ooo-motionpath-right - 0s Path\n"
                                           "2\t\t  animateMotion - - 2s Path -\n"))
        << read.out;
    for (const char* paragraph : {"First", "Second", "Third"})
    {
        const std::string p(paragraph);
        const std::string effect = "3\ton-click entrance ooo-entrance-fade-in - 0s " + p + "\n";
        const size_t at = pptx.find(effect);
        ASSERT_NE(std::string::npos, at) << read.out;
        pptx.replace(at, effect.size(),
                     "3\ton-click entrance ooo-entrance-fade-in - 0s " + p + " by paragraph\n"
                     "3\t\t  set visibility 0s 0.001s " + p + " text\n"
                     "3\t\t  transitionFilter - - 0.5s " + p + " text\n");
        const std::string set = "3\t\t  set visibility 0s 0.001s " + p + " -\n",
                          filter = "3\t\t  transitionFilter - - 0.5s " + p + " -\n";
        ASSERT_NE(std::string::npos, pptx.find(set)) << read.out;
        pptx.erase(pptx.find(set), set.size());
        ASSERT_NE(std::string::npos, pptx.find(filter)) << read.out;
        pptx.erase(pptx.find(filter), filter.size());
    }
    EXPECT_EQ(pptx, ppt) << read.out;

    const PythonOutput tags = runPythonScript("tools/zelvane/tests/ppt_tag_data.py", saved);
    const PythonOutput tagsAgain = runPythonScript("tools/zelvane/tests/ppt_tag_data.py", again);
    ASSERT_EQ(0, tags.status) << tags.out;
    EXPECT_EQ(3u, static_cast<size_t>(std::count(tags.out.begin(), tags.out.end(), '\n'))) << tags.out;
    EXPECT_EQ(tags.out, tagsAgain.out);

    const HostResult records = runHost({"ppt-records", saved, "--parse"});
    ASSERT_EQ(0, records.status) << records.err;
    EXPECT_EQ(std::string::npos, records.out.find(" error ")) << records.out;
    for (const char* listed : {"0xF144 1 15", "PptBPTAnimHeaderAtom parsed", "PptBPTAnimTargetElementAtom parsed",
                               "PptBPTAnimPathAtom parsed", "PptBPTAnimScaleAtom parsed",
                               "PptBPTAnimRotationAtom parsed", "PptBPTAnimFilterAtom parsed",
                               "PptBPTAnimSetAttributeAtom parsed", "PptBPTAnimAttributeAnimationAtom parsed"})
        EXPECT_NE(std::string::npos, records.out.find(listed)) << listed;
}

// Slides without a transition of their own take their layout's, else their
// master's, into the .ppt (LibreOffice's reading of the .pptx itself shows
// only the slide's own); the masters keep theirs in their own slide show
// records, which LibreOffice does not read.
TEST(PrezDocLibreOffice, PptxInheritedTransitionsReadFromTheSavedPpt)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zvprezdocinherited");
    const std::string deck = dir + "/inherited.pptx", saved = dir + "/saved.ppt";
    const PythonOutput made = runPythonScript("openxml/pptx/filter/tests/make_inherited_transitions.py",
                                              kPptx + "masters-4x3.pptx " + deck);
    ASSERT_EQ(0, made.status) << made.out;
    const HostResult run = runHost({"prez-doc", deck, "--save", saved, "--type", "com.microsoft.powerpoint.ppt"});
    ASSERT_EQ(0, run.status) << run.err;
    const PythonOutput read = runPythonScript("tools/zelvane/tests/prez_transitions_odp.py", saved);
    ASSERT_EQ(0, read.status) << read.out;
    const std::string semi = " presentation:transition-type=semi-automatic ";
    EXPECT_EQ("saved.ppt pages 5\n"
              "1\tpresentation:transition-speed=fast" + semi + "smil:type=dissolve transitionFilter:dur=0.5s\n"
              "2\tpresentation:transition-speed=fast" + semi +
                  "smil:direction=reverse smil:subtype=topToBottom smil:type=barWipe transitionFilter:dur=1s\n"
              "3\tpresentation:transition-speed=fast" + semi +
                  "smil:direction=reverse smil:subtype=topToBottom smil:type=barWipe transitionFilter:dur=1s\n"
              "4\tpresentation:transition-speed=fast" + semi +
                  "smil:subtype=fromLeft smil:type=pushWipe transitionFilter:dur=0.5s\n"
              "5\tpresentation:duration=PT2S presentation:transition-speed=fast "
              "presentation:transition-type=automatic smil:subtype=circle smil:type=ellipseWipe "
              "transitionFilter:dur=0.5s\n",
              read.out);
}

// A .pptx's boxes that act on a click keep their actions in its .ppt:
// LibreOffice reads the show's jumps and a jump to a slide (of a box and of
// a text's run) from the saved file as from the .pptx; a web address it
// reads as a program to run, as it reads its own .ppt of the .pptx (the
// records are the same). A run's jump to the last slide is saved as a link
// to that slide, which LibreOffice reads as such (from the .pptx it reads
// the action itself; its own .ppt of the .pptx loses it).
TEST(PrezDocLibreOffice, PptxClickActionsReadFromTheSavedPpt)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zvprezdocclicks");
    const std::string deck = dir + "/clicks.pptx", saved = dir + "/saved.ppt";
    const PythonOutput made =
        runPythonScript("openxml/pptx/filter/tests/make_click_decks.py", kPptx + "masters-4x3.pptx " + deck);
    ASSERT_EQ(0, made.status) << made.out;
    const HostResult run = runHost({"prez-doc", deck, "--save", saved, "--type", "com.microsoft.powerpoint.ppt"});
    ASSERT_EQ(0, run.status) << run.err;
    const PythonOutput read = runPythonScript("tools/zelvane/tests/prez_clicks_odp.py", deck + " " + saved);
    ASSERT_EQ(0, read.status) << read.out;
    EXPECT_EQ("clicks.pptx pages 5\n1\tstop\n2\tshow #page3\n3\tprevious-page|link #Slide 5\n"
              "4\tnext-page|link #action?jump=lastslide\n5\tshow https://example.org/page\n"
              "saved.ppt pages 5\n1\tstop\n2\tshow #page3\n3\tprevious-page|link #Slide 5\n"
              "4\tnext-page|link #Slide 5\n5\texecute https://example.org/page\n",
              read.out);
}

} // namespace prez_doc_verb_test
