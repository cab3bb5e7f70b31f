// zelvane repo: the requests of the local repository, one line per report;
// Python's os.walk and filecmp check the tree and the bytes afterwards, and
// that malformed names, addresses and links inside the root touch nothing
// outside it.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace repo_verb_test {

// The macro is a string literal, joined to the path by the preprocessor's adjacent-literal rule,
// so no run-time concatenation is needed.
const char* const kTreeScript = ZV_SOURCE_DIR "/apps/storage-client/tests/repo_tree.py";

// Runs the tree script with the given arguments and returns what it printed. A failure is recorded
// with EXPECT, since ASSERT cannot be used in a function that returns a value; the caller then
// goes on with whatever output there was.
std::string python(const std::vector<std::string>& args)
{
    std::vector<std::string> all = {kTreeScript};
    all.insert(all.end(), args.begin(), args.end());
    const HostResult r = runProgram(ZV_PYTHON, all);
    EXPECT_EQ(0, r.status) << r.err;
    return r.out;
}

// Runs one sequence of requests on a single root, then checks the final tree without the verb's
// help. The steps depend on each other: June.doc must be added before it is replaced and renamed,
// and Notes.doc before it is moved, so a step inserted or reordered changes the expected output of
// later ones.
TEST(RepoVerb, RequestsAndTheTreeTheyLeave)
{
    const std::string dir = zvtest::makeTempDir("repoverb");
    const std::string root = dir + "/root";
    std::filesystem::create_directories(root);
    std::ofstream(dir + "/one.doc") << "first version";
    std::ofstream(dir + "/two.doc") << "second, longer version";
    python({"nfd", root, "Caf\u00e9.txt"});
    // The bytes CC 81 are U+0301, the combining acute accent, so this is the decomposed spelling
    // of the name. The steps ask for it in composed form, once in capitals, and the first one
    // expects the stored spelling back.
    const std::string nfdName = "Cafe\xCC\x81.txt";

    struct Step
    {
        std::vector<std::string> args;
        std::string out;
        int status;
    } steps[] = {
        {{"named", "/", "CAF\u00c9.TXT"},
         "began\ncompleted item /" + nfdName + " file 1 \"" + nfdName + "\" public.plain-text\n", 0},
        {{"mkdir", "/", "Letters"}, "began\ncompleted item /Letters folder 0 \"Letters\" public.folder\n", 0},
        // A folder is made only where its name is free.
        {{"mkdir", "/", "Letters"},
         "began\nfailed RVServerConnectErrorDomain -1 \"The name \"Letters\" is already taken. Please choose a "
         "different name.\"\n",
         2},
        {{"add", dir + "/one.doc", "/Letters", "June.doc"},
         "began\ncompleted item /Letters/June.doc file 13 \"June.doc\" com.microsoft.word.doc\n", 0},
        {{"replace", "/Letters/June.doc", dir + "/two.doc"},
         "began\ncompleted item /Letters/June.doc file 22 \"June.doc\" com.microsoft.word.doc\n", 0},
        {{"rename", "/Letters/June.doc", "July.doc"},
         "began\ncompleted item /Letters/July.doc file 22 \"July.doc\" com.microsoft.word.doc\n", 0},
        {{"rename", "/Letters/July.doc", "July.doc"},
         "began\nfailed RVServerConnectErrorDomain -1 \"The name \"July.doc\" is already taken. Please choose a "
         "different name.\"\n",
         2},
        {{"add", dir + "/one.doc", "/", "Notes.doc"},
         "began\ncompleted item /Notes.doc file 13 \"Notes.doc\" com.microsoft.word.doc\n", 0},
        {{"mv", "/Notes.doc", "/Letters"},
         "completed item /Letters/Notes.doc file 13 \"Notes.doc\" com.microsoft.word.doc\n", 0},
        {{"rm", "/Caf\u00e9.txt"}, "began\ncompleted\n", 0},
        {{"ls", "/Letters"},
         "began\ncompleted 2 items\n"
         "item /Letters/July.doc file 22 \"July.doc\" com.microsoft.word.doc\n"
         "item /Letters/Notes.doc file 13 \"Notes.doc\" com.microsoft.word.doc\n",
         0},
        {{"info", "/gone.doc"}, "began\nfailed NSPOSIXErrorDomain 2 \"No such file or directory\"\n", 2},
    };
    // Every step gets a fresh run of the verb, so what one step leaves for the next is only what
    // is on disk under the root.
    for (const Step& s : steps)
    {
        std::vector<std::string> args = {"repo", "--root", root};
        args.insert(args.end(), s.args.begin(), s.args.end());
        const HostResult r = runHost(args);
        EXPECT_EQ(s.out, r.out) << s.args[0] << " " << r.err;
        EXPECT_EQ(s.status, r.status) << s.args[0];
    }
    // The accented file is gone after rm, and Notes.doc appears only under Letters after mv. The
    // sizes tell the contents apart: 22 bytes for two.doc, 13 for one.doc.
    EXPECT_EQ("d Letters\nf Letters/July.doc 22\nf Letters/Notes.doc 13\n", python({"tree", root}));
    // July.doc was added from one.doc and then replaced, so it must now hold the bytes of two.doc;
    // the rename in between must not have changed them.
    EXPECT_EQ("same\n", python({"same", root + "/Letters/July.doc", dir + "/two.doc"}));
    EXPECT_EQ("same\n", python({"same", root + "/Letters/Notes.doc", dir + "/one.doc"}));
}

TEST(RepoVerb, MalformedNamesAndAddresses)
{
    const std::string dir = zvtest::makeTempDir("repoverb-bad");
    const std::string root = dir + "/root";
    const std::string sentinel = dir + "/sentinel";
    // Folder has to exist for /Folder/../../sentinel/keep.txt to be a working path: joined to the
    // root it leads up to dir and down to a real file. The expected answer is therefore a refusal
    // of the name, not a failed lookup.
    std::filesystem::create_directories(root + "/Folder");
    std::filesystem::create_directories(sentinel);
    std::ofstream(sentinel + "/keep.txt") << "keep";
    std::ofstream(root + "/a.txt") << "a";
    std::ofstream(dir + "/new.txt") << "new";
    // Both links point at folders that exist, so "No such file or directory" in the cases below
    // shows that the link was not followed, not that its target was absent.
    ASSERT_EQ(0, ::symlink("/etc", (root + "/etc").c_str()));
    ASSERT_EQ(0, ::symlink(sentinel.c_str(), (root + "/escape").c_str()));
    // Taken after the whole setup and from dir, not root, so that the comparison at the end also
    // covers the sentinel folder and new.txt beside the root.
    const std::string before = python({"tree", dir});
    const std::string invalid = "failed RVServerConnectErrorDomain -1 \"Invalid File Name\"\n";
    // Far beyond the 255 bytes that common Linux file systems allow for a name; error 36 is
    // ENAMETOOLONG there.
    const std::string longName(10000, 'n');
    struct Case
    {
        std::vector<std::string> args;
        // Both streams are compared in full. A refusal within the request appears on standard
        // output as a "failed" line, while one met earlier, such as listing or adding to a linked
        // folder, leaves that empty and puts a "zelvane: repo:" line on standard error.
        std::string out, err;
    } cases[] = {
        {{"mkdir", "/", ".."}, "began\n" + invalid, ""},
        {{"mkdir", "/", "a/b"}, "began\n" + invalid, ""},
        {{"mkdir", "/", longName}, "began\nfailed NSPOSIXErrorDomain 36 \"File name too long\"\n", ""},
        {{"rename", "/a.txt", ".."}, "began\n" + invalid, ""},
        {{"rename", "/a.txt", "../escape/a.txt"}, "began\n" + invalid, ""},
        {{"add", dir + "/new.txt", "/", "../new.txt"}, "began\n" + invalid, ""},
        {{"add", dir + "/new.txt", "/", longName}, "began\nfailed NSPOSIXErrorDomain 36 \"File name too long\"\n", ""},
        {{"named", "/", ".."}, "began\n" + invalid, ""},
        {{"info", "a/../../x"}, "began\n" + invalid, ""},
        {{"info", "/Folder/../../sentinel/keep.txt"}, "began\n" + invalid, ""},
        {{"info", "/etc/passwd"}, "began\nfailed NSPOSIXErrorDomain 2 \"No such file or directory\"\n", ""},
        {{"ls", "/escape"}, "", "zelvane: repo: /escape: NSPOSIXErrorDomain 2 \"No such file or directory\"\n"},
        {{"rm", "/etc"}, "", "zelvane: repo: /etc: NSPOSIXErrorDomain 2 \"No such file or directory\"\n"},
        {{"rm", "/"}, "began\n" + invalid, ""},
        {{"replace", "/", dir + "/new.txt"}, "began\n" + invalid, ""},
        {{"add", dir + "/new.txt", "/escape", "x.txt"}, "",
         "zelvane: repo: /escape: NSPOSIXErrorDomain 2 \"No such file or directory\"\n"},
        {{"mv", "/a.txt", "/escape"}, "failed NSPOSIXErrorDomain 2 \"No such file or directory\"\n", ""},
        {{"mv", "/a.txt", "/.."}, "failed RVServerConnectErrorDomain -1 \"Invalid File Name\"\n", ""},
        {{"ls", "/", "extra"}, "", "zelvane: usage: zelvane repo --root DIR (ls URI | info URI | mkdir PARENT NAME | "
                                   "rename URI NAME | rm URI | add FILE FOLDER NAME | replace URI FILE | named FOLDER "
                                   "NAME | mv URI FOLDER | search TEXT)\n"},
    };
    // The messages read args[1], so each case needs at least two arguments. The cut to 40
    // characters keeps a long argument from flooding the log. All cases must exit with 2,
    // whichever stream carries the report.
    for (const Case& c : cases)
    {
        std::vector<std::string> args = {"repo", "--root", root};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const HostResult r = runHost(args);
        EXPECT_EQ(c.out, r.out) << c.args[0] << " " << c.args[1].substr(0, 40);
        EXPECT_EQ(c.err, r.err) << c.args[0] << " " << c.args[1].substr(0, 40);
        EXPECT_EQ(2, r.status) << c.args[0];
    }
    // One comparison after all the cases: a mkdir, rename, rm or mv that wrongly took effect,
    // inside the root or beside it, shows up as a difference in the tree.
    EXPECT_EQ(before, python({"tree", dir}));
    EXPECT_EQ("same\n", python({"same", sentinel + "/keep.txt", sentinel + "/keep.txt"}));
    const HostResult unknown = runHost({"repo", "--root", root, "chmod", "/a.txt"});
    EXPECT_EQ(2, unknown.status);
    // A find result of 0 means the text starts with this line; whatever follows it is left open.
    EXPECT_EQ(0u, unknown.err.find("zelvane: repo: unknown command chmod\n"));
    const HostResult noRoot = runHost({"repo", "--root", dir + "/none", "ls", "/"});
    EXPECT_EQ(2, noRoot.status);
    EXPECT_EQ(0u, noRoot.err.find("zelvane: repo: " + dir + "/none: RVServerConnectErrorDomain -1")) << noRoot.err;
}

// The query has its words in another order and case than the file names, with two spaces between
// them, so a match needs each word somewhere in the name and not the phrase. Of the files made
// here three qualify: report.txt lacks a word, inside.doc has them only in its folder's name, and
// the one under .old is in a hidden folder.
TEST(RepoVerb, SearchMatchesPythonsWalk)
{
    const std::string dir = zvtest::makeTempDir("reposearch");
    const std::string root = dir + "/root";
    for (const char* f : {"/Quarterly Report.xls", "/notes/report quarterly.doc", "/notes/.old/quarterly report.doc",
                          "/notes/deep/QUARTERLY-REPORT.txt", "/report.txt", "/quarterly report/inside.doc"})
    {
        std::filesystem::create_directories(std::filesystem::path(root + f).parent_path());
        std::ofstream(root + f) << "x";
    }
    // This link leads from notes back to the root, so a search that followed it would meet the
    // same files again and again. The next link has a matching name, but links are not reported.
    std::filesystem::create_directory_symlink("..", root + "/notes/up");
    std::filesystem::create_symlink("../report.txt", root + "/notes/quarterly report link.txt");
    const HostResult r = runHost({"repo", "--root", root, "search", "report  Quarterly"});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ("batch 1 items\nbatch 1 items\nbatch 1 items\ncompleted 3 items\n"
              "item /Quarterly Report.xls file 1 \"Quarterly Report.xls\" com.microsoft.excel.xls\n"
              "item /notes/report quarterly.doc file 1 \"report quarterly.doc\" com.microsoft.word.doc\n"
              "item /notes/deep/QUARTERLY-REPORT.txt file 1 \"QUARTERLY-REPORT.txt\" public.plain-text\n",
              r.out);
    // The same rule walked by Python.
    const HostResult walked = runProgram(
        ZV_PYTHON, {"-c",
                    "import os, sys\nroot = sys.argv[1]\nfor d, ds, fs in os.walk(root):\n"
                    "    ds[:] = sorted(x for x in ds if not x.startswith('.'))\n"
                    "    for f in sorted(fs):\n"
                    "        p = os.path.join(d, f)\n"
                    "        if not os.path.islink(p) and all(w in f.lower() for w in ['report', 'quarterly']):\n"
                    "            print('item /' + os.path.relpath(p, root))\n",
                    root});
    std::string ours;
    // Cuts each result down to the form Python prints: "item /report.txt file 1 ..." would become
    // "item /report.txt". Only an "item /" at the start of a line counts, and the search resumes
    // one character on, so the same text inside a line is passed over.
    for (size_t at = r.out.find("item /"); at != std::string::npos; at = r.out.find("item /", at + 1))
        if (at == 0 || r.out[at - 1] == '\n')
            ours += r.out.substr(at, r.out.find(" file ", at) - at) + "\n";
    // Compares order as well as content: both list a folder's own files by sorted name before
    // going into its subfolders.
    EXPECT_EQ(walked.out, ours);

    // Here the root is the notes folder itself. Only the exit status and the first batch line are
    // fixed, not the total.
    const HostResult missing = runHost({"repo", "--root", root + "/notes", "search", ""});
    EXPECT_EQ(0, missing.status);
    EXPECT_EQ(0u, missing.out.find("batch 1 items\n"));
}

} // namespace repo_verb_test
