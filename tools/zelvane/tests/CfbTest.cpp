// zelvane cfb-list and cfb-extract over compound files written by
// formats/storage/tests/make_cfb.py, and, where python3-olefile and gsf are
// installed, against those independent readers and writers.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace cfb_test {

namespace {

const char* kScriptDir = ZV_SOURCE_DIR "/formats/storage/tests/";

// mkdir -p accepts a folder that is already there and nothing is cleared first; callers pass the
// result to removeAtExit.
std::string makeDir(const char* tag)
{
    std::string d = std::string(::testing::TempDir()) + "zv-cfb-" + tag + "-" + std::to_string(getpid());
    runProgram("/bin/mkdir", {"-p", d});
    return d;
}

// Folders stay until the process ends, since the fixtures are shared by several tests. Callers
// register a folder right after making it, so it is removed even when a fatal assertion ends the
// test early.
void removeAtExit(const std::string& dir)
{
    static std::vector<std::string> dirs;
    // Only the first call finds the list empty and registers the handler; later calls just add to
    // the list it will walk. The static list is built before the registration, so it is destroyed
    // after the handler has run.
    if (dirs.empty())
        std::atexit([] {
            for (const std::string& d : dirs)
                runProgram("/bin/rm", {"-rf", d});
        });
    dirs.push_back(dir);
}

struct Fixtures
{
    std::string dir;
    std::map<std::string, std::string> listings; // file -> expected cfb-list output
    std::vector<std::string> malformed;
};

// Runs make_cfb.py once per process, on first use, and hands out the same result afterwards. The
// files are shared, so tests read them and write elsewhere.
const Fixtures& fixtures()
{
    static const Fixtures f = [] {
        Fixtures out;
        out.dir = makeDir("fixtures");
        removeAtExit(out.dir);
        HostResult r = runProgram(ZV_PYTHON, {std::string(kScriptDir) + "make_cfb.py", out.dir});
        EXPECT_EQ(r.status, 0) << r.err;
        std::ifstream in(out.dir + "/manifest.txt");
        std::string line, current;
        // An L line belongs to the last fixture line above it, so the order of the manifest
        // counts. A malformed line gives only its name: in "malformed x.cfb 5" the name starts at
        // 10 and the next space is at 15, so 5 characters are taken.
        while (std::getline(in, line))
        {
            if (line.rfind("fixture ", 0) == 0)
                current = line.substr(8);
            else if (line.rfind("L ", 0) == 0)
                out.listings[current] += line.substr(2) + "\n";
            else if (line.rfind("malformed ", 0) == 0)
                out.malformed.push_back(line.substr(10, line.find(' ', 10) - 10));
        }
        return out;
    }();
    return f;
}

// The path travels as an argument and not inside the script text, so it needs no quoting. The cut
// at 64 drops the newline after the hex digest. On failure the result is a word that differs from
// the one listedSha gives, so two failures never compare as equal.
std::string sha256Of(const std::string& path)
{
    HostResult r = runProgram(ZV_PYTHON, {"-c", "import hashlib,sys; print(hashlib.sha256(open(sys.argv[1],'rb').read()).hexdigest())", path});
    return r.status == 0 ? r.out.substr(0, 64) : "unreadable";
}

// The SHA-256 that the manifest lists for a stream path of a fixture.
std::string listedSha(const std::string& file, const std::string& path)
{
    std::istringstream lines(fixtures().listings.at(file));
    std::string line;
    // The tab before the path makes the match exact: "Data" does not match a line ending in
    // "Alpha/Data". The size test keeps the subtraction from wrapping below zero. "stream" and its
    // tab take 7 characters, so the search from 7 finds the tab after the size, and the 64
    // characters behind it are the hash.
    while (std::getline(lines, line))
        if (line.size() > path.size() && line.compare(line.size() - path.size() - 1, std::string::npos, "\t" + path) == 0)
            return line.substr(line.find('\t', 7) + 1, 64);
    return "not listed";
}

std::vector<std::string> sortedLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}


// The output must equal the manifest text as it is, order included; the comparison with olefile
// further down sorts both sides instead.
TEST(CfbList, ListsEveryEntryDepthFirstWithHashes)
{
    ASSERT_FALSE(fixtures().listings.empty());
    for (const auto& [file, expected] : fixtures().listings)
    {
        HostResult r = runHost({"cfb-list", fixtures().dir + "/" + file});
        EXPECT_EQ(r.status, 0) << file << ": " << r.err;
        EXPECT_EQ(r.out, expected) << file;
    }
    // FIPS 180-4 "abc" and the empty message.
    const std::string& main = fixtures().listings.at("main.cfb");
    // The text searched is the expected listing, which the loop has just matched with the real
    // output. This ties the manifest's own hashes to published values.
    EXPECT_NE(main.find("stream\t3\tba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\tabc\n"), std::string::npos);
    EXPECT_NE(main.find("stream\t0\te3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855\tEmpty\n"), std::string::npos);
}

TEST(CfbList, BadInputIsOneLineAndStatus2)
{
    // A floor on the count, so that a manifest read wrongly cannot leave the loop with next to
    // nothing to check.
    ASSERT_GE(fixtures().malformed.size(), 20u);
    std::vector<std::string> files;
    for (const std::string& m : fixtures().malformed)
        files.push_back(fixtures().dir + "/" + m);
    // Two inputs that are not in the manifest: a path that does not exist and a plain text file.
    files.push_back(fixtures().dir + "/no-such-file.cfb");
    files.push_back(ZV_SOURCE_DIR "/README.md");
    for (const std::string& path : files)
    {
        HostResult r = runHost({"cfb-list", path});
        EXPECT_EQ(r.status, 2) << path;
        EXPECT_EQ(r.out, "") << path;
        EXPECT_EQ(r.err.rfind("zelvane: " + path + ": ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // The loop checks only the prefix and the single line; here the wording is fixed for two of
    // the files.
    EXPECT_EQ(runHost({"cfb-list", fixtures().dir + "/signature.cfb"}).err,
              "zelvane: " + fixtures().dir + "/signature.cfb: not a compound file\n");
    EXPECT_EQ(runHost({"cfb-list", fixtures().dir + "/dirstart.cfb"}).err,
              "zelvane: " + fixtures().dir + "/dirstart.cfb: corrupt FAT\n");
}

TEST(CfbExtract, WritesTheStreamNamedInListingNotation)
{
    const std::string out = makeDir("extract");
    removeAtExit(out);
    struct Case { const char* file; const char* path; };
    // Each path is used twice, as the argument and as the key for listedSha, so it must be spelled
    // as the listing spells it: a control byte or a backslash as \xHH, but the accented letters as
    // plain UTF-8.
    const Case cases[] = {
        {"main.cfb", "\\x05SummaryInformation"}, {"main.cfb", "Alpha/Inner/Deep"},
        {"main.cfb", "Alpha/Data"}, {"main.cfb", "R\xC3\xA9sum\xC3\xA9"}, {"main.cfb", "back\\x5Cslash"},
        {"main.cfb", "Empty"}, {"main.cfb", "Edge4096"}, {"v4.cfb", "Big"}, {"v4.cfb", "S/T"},
        {"trimmed.cfb", "Tail"}, {"lookup.cfb", "beta"},
    };
    for (const Case& c : cases)
    {
        // One destination serves all cases, so each run after the first also has to replace an
        // existing file.
        const std::string dest = out + "/stream.bin";
        HostResult r = runHost({"cfb-extract", fixtures().dir + "/" + c.file, c.path, dest});
        EXPECT_EQ(r.status, 0) << c.path << ": " << r.err;
        EXPECT_EQ(sha256Of(dest), listedSha(c.file, c.path)) << c.path;
    }
}

TEST(CfbExtract, FailuresLeaveTheDestinationAlone)
{
    const std::string out = makeDir("keep");
    removeAtExit(out);
    const std::string dest = out + "/kept.bin";
    std::ofstream(dest) << "old contents";
    const std::string main = fixtures().dir + "/main.cfb";
    struct Case { std::string file, path, dest, message; };
    // "Empty/x" looks for a child below a stream, and "Alpha//Data" has an empty part that is not
    // skipped over. The last two cases aim at other destinations, yet kept.bin is compared after
    // them as well.
    const Case cases[] = {
        {main, "Alpha", dest, main + ": not a stream: Alpha"},
        {main, "Nope", dest, main + ": no such stream: Nope"},
        {main, "Empty/x", dest, main + ": no such stream: Empty/x"},
        {main, "Alpha//Data", dest, main + ": no such stream: Alpha//Data"},
        {main, "bad\\q", dest, main + ": no such stream: bad\\q"},
        {fixtures().dir + "/chain_short.cfb", "Alpha/Data", dest, fixtures().dir + "/chain_short.cfb: corrupt FAT"},
        {fixtures().dir + "/truncated_data.cfb", "Edge4096", dest,
         fixtures().dir + "/truncated_data.cfb: truncated or unreadable file"},
        {fixtures().dir + "/nothing.cfb", "Empty", dest, fixtures().dir + "/nothing.cfb: cannot open"},
        {main, "Empty", out + "/missing-dir/x.bin", out + "/missing-dir/x.bin: cannot write: No such file or directory"},
        {main, "Empty", out, out + ": a folder, not a regular file: not replaced"},
    };
    for (const Case& c : cases)
    {
        HostResult r = runHost({"cfb-extract", c.file, c.path, c.dest});
        EXPECT_EQ(r.status, 2) << c.path;
        EXPECT_EQ(r.err, "zelvane: " + c.message + "\n");
        EXPECT_EQ(zvtest::readFile(dest), "old contents");
    }
    // Nothing is left beside the destination.
    DIR* d = opendir(out.c_str());
    ASSERT_NE(d, nullptr);
    int entries = 0;
    while (dirent* e = readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            ++entries;
    closedir(d);
    // The one entry is kept.bin, so no run left a partial file and the missing folder was not
    // created on the way.
    EXPECT_EQ(entries, 1);
}

// With 512-byte sectors the 109 FAT entries in the header reach 109 * 128 * 512 = 7143424 bytes,
// so a stream of 8 MiB can only be followed through further DIFAT sectors.
TEST(CfbExtract, EightMegabyteStreamThroughTheDifat)
{
    const std::string dir = makeDir("big");
    removeAtExit(dir);
    HostResult made = runProgram(ZV_PYTHON, {std::string(kScriptDir) + "make_cfb.py", "--big", dir});
    ASSERT_EQ(made.status, 0) << made.err;
    HostResult r = runHost({"cfb-extract", dir + "/big.cfb", "Payload", dir + "/payload.bin"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The newline is added because big.sha256 ends with one, while sha256Of cuts it off.
    EXPECT_EQ(sha256Of(dir + "/payload.bin") + "\n", zvtest::readFile(dir + "/big.sha256"));
}

TEST(CfbIndependent, OlefileListsTheSameEntries)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    for (const auto& [file, expected] : fixtures().listings)
    {
        HostResult ole = runProgram(ZV_PYTHON, {std::string(kScriptDir) + "olefile_list.py", fixtures().dir + "/" + file});
        ASSERT_EQ(ole.status, 0) << ole.err;
        // Both sides are sorted, so this compares entries, sizes and hashes but not the order in
        // which olefile walks the tree.
        EXPECT_EQ(sortedLines(ole.out), sortedLines(expected)) << file;
    }
}

TEST(CfbIndependent, GsfWrittenFileWithDifat)
{
    ZV_REQUIRE_TOOL("gsf");
    const std::string dir = makeDir("gsf");
    removeAtExit(dir);
    // An 8 MiB deterministic payload and a small one, packed by gsf.
    HostResult made = runProgram(ZV_PYTHON, {"-c",
        "import hashlib,sys\n"
        "d=b''.join(hashlib.sha256(b'gsf:%d'%i).digest() for i in range(8*1024*1024//32))\n"
        "open(sys.argv[1]+'/payload','wb').write(d)\n"
        "open(sys.argv[1]+'/small','wb').write(d[:777])\n"
        "print(hashlib.sha256(d).hexdigest())\n", dir});
    ASSERT_EQ(made.status, 0) << made.err;
    // gsf gets the two inputs by bare name, and these are the names the checks below look for. The
    // change of folder lasts for the rest of the process, so later tests depend on absolute paths.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    HostResult packed = runProgram("/usr/bin/gsf", {"createole", dir + "/packed.ole", "payload", "small"});
    ASSERT_EQ(packed.status, 0) << packed.err;

    HostResult r = runHost({"cfb-extract", dir + "/packed.ole", "payload", dir + "/out.bin"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(sha256Of(dir + "/out.bin"), made.out.substr(0, 64));
    HostResult list = runHost({"cfb-list", dir + "/packed.ole"});
    EXPECT_EQ(list.status, 0) << list.err;
    // Size and hash are held against what Python computed before packing, so neither gsf nor
    // cfb-list is taken at its word.
    EXPECT_NE(list.out.find("stream\t8388608\t" + made.out.substr(0, 64) + "\tpayload\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("stream\t777\t"), std::string::npos) << list.out;

    // gsf list agrees on the sizes of the generated fixtures.
    HostResult gsf = runProgram("/usr/bin/gsf", {"list", fixtures().dir + "/main.cfb"});
    // The two sizes lie on either side of the 4096-byte limit below which a compound file keeps a
    // stream in the mini stream.
    EXPECT_NE(gsf.out.find("4095 Alpha/Inner/Deep"), std::string::npos) << gsf.out;
    EXPECT_NE(gsf.out.find("4096 Edge4096"), std::string::npos) << gsf.out;
}

} // namespace

}  // namespace cfb_test
