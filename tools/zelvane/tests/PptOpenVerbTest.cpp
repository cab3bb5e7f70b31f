// zelvane ppt-open: slide ids and persist references against an independent
// walk (olefile and struct), the exit status and message of malformed
// variants (engines/presentation/ppt/tests/make_ppt_lists.py), and the
// per-slide PNG export of LibreOffice that later checks draw against.
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sstream>

#include "foundation/base/tests/TestTools.h"

namespace {

// Runs the ppt-open verb as a child program and checks what it prints and how it exits. The
// listing of good files goes through pageIds, which cuts it down to the form a Python walker
// prints, so both can be compared as whole strings. Malformed files are judged by exit status and
// a piece of text, and the last test checks only the exporter itself, not the verb.
const std::string kRecords = ZV_SOURCE_DIR "/formats/powerpoint/tests/data/";
const std::string kVariants = ZV_SOURCE_DIR "/engines/presentation/ppt/tests/data/";
const std::string kScripts = ZV_SOURCE_DIR "/engines/presentation/ppt/tests/";

// The master and slide lines' first four words.
std::string pageIds(const std::string& listing)
{
    std::istringstream in(listing);
    std::string line, out;
    while (std::getline(in, line))
    {
        // The space after each word makes this match the whole first word, at the start of the
        // line only.
        if (line.rfind("master ", 0) != 0 && line.rfind("slide ", 0) != 0)
            continue;
        std::istringstream words(line);
        std::string kind, index, id, ref;
        // Extraction skips runs of blanks and drops whatever follows the fourth word, so the
        // result has single spaces however the listing is laid out.
        words >> kind >> index >> id >> ref;
        out += kind + " " + index + " " + id + " " + ref + "\n";
    }
    return out;
}

} // namespace

TEST(PptOpenVerb, PageIdsAgreeWithAnIndependentWalker)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    for (const std::string& path : {kRecords + "text.ppt", kRecords + "records.ppt", kRecords + "factory.ppt",
                                    kRecords + "media.ppt", kRecords + "big.ppt", kVariants + "lists.ppt",
                                    kVariants + "master1006.ppt"})
    {
        const HostResult ours = runHost({"ppt-open", path});
        ASSERT_EQ(0, ours.status) << path << ": " << ours.err;
        const HostResult theirs = runProgram(ZV_PYTHON, {kScripts + "walk_ppt_lists.py", "ids", path});
        ASSERT_EQ(0, theirs.status) << theirs.err;
        // Whole strings are compared, so a missing page, an extra one or a changed order fails as
        // well as a wrong id.
        EXPECT_EQ(theirs.out, pageIds(ours.out)) << path;
    }
}

TEST(PptOpenVerb, MalformedFilesEndWithTheirCodeOrLoad)
{
    struct Row
    {
        std::string path;
        int status;
        std::string expected; // in stderr for status 2, in stdout for 0
    };
    // A leading newline in the expected text ties it to the start of a line after the first.
    const Row rows[] = {
        {kVariants + "no_environment.ppt", 0, "\nslide 11 "},
        {kVariants + "no_fonts.ppt", 2, "missing required record (23554)"},
        {kVariants + "two_roots.ppt", 2, "missing required record (23554)"},
        {kVariants + "notes0.ppt", 0, "\ndropped 1008 at "},
        {kVariants + "payloads.ppt", 0, "\nsound 7 \"ding\" 100\n"},
        {kVariants + "links.ppt", 0, "\nhyperlink 1 \"Example\" \"https://example.org/\"\ndropped 4055 at "},
        {kVariants + "master1006.ppt", 0, "\nmaster 0 "},
        {kRecords + "reader/encrypted.ppt", 2, "encrypted presentation (8006)"},
        {kRecords + "reader/other_token.ppt", 2, "not a PowerPoint file (8003)"},
    };
    for (const Row& row : rows)
    {
        const HostResult r = runHost({"ppt-open", row.path});
        EXPECT_EQ(row.status, r.status) << row.path << ": " << r.err;
        // Status 0 is searched in the listing and status 2 in the message, so a row's status also
        // picks its stream.
        const std::string& text = row.status == 0 ? r.out : r.err;
        EXPECT_NE(std::string::npos, text.find(row.expected)) << row.path << ":\n" << text;
    }
    EXPECT_EQ(2, runHost({"ppt-open"}).status);
}

TEST(PptOpenVerb, LibreOfficeExportsEachSlideOfBigPpt)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string dir = zvtest::makeTempDir("zvpng");
    const HostResult r = runProgram(ZV_PYTHON, {kScripts + "lo_presentation.py", "png", kRecords + "big.ppt", dir, "64"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ("pages 100\n", r.out);
    uint32_t pngs = 0;
    // If the directory can't be opened the count stays 0 and the last check fails.
    if (DIR* d = opendir(dir.c_str()))
    {
        while (dirent* e = readdir(d))
            pngs += std::string(e->d_name).find(".png") != std::string::npos;
        closedir(d);
    }
    EXPECT_EQ(100u, pngs);
}
