// Every verb that writes a file reports a write that failed as
// "OUT: cannot write: REASON" with the system's reason, exit status 2, and
// leaves the old OUT as it was with nothing beside it: OUT on a full file
// system and in a read-only folder. OUT that is no file a save replaces (a
// folder, a FIFO, a device) is refused as "OUT: a FIFO, not a regular file:
// not replaced" and stays what it was. OUT that is a link to a file is
// saved through it: the file is replaced and the link stays.
#include "foundation/base/tests/TempFolders.h"
#include "tools/zelvane/tests/RunHost.h"
#include "tools/zelvane/tests/SmallFileSystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string kSource = ZV_SOURCE_DIR;

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void put(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::set<std::string> entries(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

using zvtest::mountSmall;

// Takes away root's right to write where the permissions say no, for the
// host's child alone (nothing to take from another user).
void dropPermissionOverride()
{
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return;
    data[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
    ::syscall(SYS_capset, &header, data);
}

// A folder where a save must fail: set up with the old OUT in it, the host
// run there with inChild, then torn down.
struct Refusal
{
    const char* what;                  // null: not tried here
    std::string said;                  // the line after "zelvane: OUT"
    std::function<void()> inChild;     // for the host's child
    std::set<std::string> others;      // what else the folder holds
    std::function<void()> done;        // undoes the set-up
    unsigned kind = 0;                 // S_IFMT of a special OUT, which must stay one
};

std::string cannotWrite(int error)
{
    return std::string(": cannot write: ") + std::strerror(error);
}

class RefusedSave : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string name = zvtest::tempPattern("zv-refused-");
        ASSERT_NE(nullptr, ::mkdtemp(&name[0]));
        m_dir = name;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // Runs the verb whose arguments args(FOLDER) gives and whose outputs
    // are FOLDER/outNames (one line each when refused, in that order):
    // first where it succeeds, then in each folder that refuses the save.
    void expectRefused(const std::function<std::vector<std::string>(const std::string&)>& args,
                       const std::vector<std::string>& outNames)
    {
        const std::string base = m_dir + "/" + std::to_string(++m_calls);
        fs::create_directory(base);
        const std::string good = base + "/good";
        fs::create_directory(good);
        const HostResult made = runHost(args(good));
        ASSERT_EQ(0, made.status) << made.err;
        for (const std::string& name : outNames)
        {
            ASSERT_TRUE(fs::is_regular_file(good + "/" + name)) << name;
            ASSERT_GT(fs::file_size(good + "/" + name), 0u) << name;
        }
        const auto old = [](const std::string& name) { return "the old " + name + "\n"; };
        const auto putOld = [&](const std::string& folder) {
            for (const std::string& name : outNames)
                put(folder + "/" + name, old(name));
        };

        std::vector<std::function<Refusal(const std::string&)>> refusals;
        // OUT on a full file system. A size limit instead would refuse the
        // temporary files of the saves of packages first, so where no file
        // system can be mounted (not root) the case is not run; under CI,
        // which runs as root, that fails.
        refusals.push_back([&](const std::string& folder) {
            Refusal r{"full file system", cannotWrite(ENOSPC), nullptr, {"filler"}, nullptr};
            if (!mountSmall(folder))
            {
                const char* ci = std::getenv("CI");
                if (ci && std::string(ci) == "true")
                    ADD_FAILURE() << "no file system can be mounted here for the full disk";
                else
                    std::cerr << "full file system: not tried, no file system can be mounted here\n";
                r.what = nullptr;
                return r;
            }
            putOld(folder);
            zvtest::fillUp(folder);
            r.done = [folder] { ::umount2(folder.c_str(), MNT_DETACH); };
            return r;
        });
        // OUT in a read-only folder: a file system mounted read-only, or a
        // folder without write permission that root's override is taken
        // from.
        refusals.push_back([&](const std::string& folder) {
            Refusal r{"read-only folder", "", nullptr, {}, nullptr};
            if (mountSmall(folder))
            {
                putOld(folder);
                if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                    ADD_FAILURE() << "cannot make " << folder << " read-only: " << std::strerror(errno);
                r.said = cannotWrite(EROFS);
                r.done = [folder] { ::umount2(folder.c_str(), MNT_DETACH); };
            }
            else
            {
                putOld(folder);
                ::chmod(folder.c_str(), 0555);
                r.said = cannotWrite(EACCES);
                r.inChild = dropPermissionOverride;
                r.done = [folder] { ::chmod(folder.c_str(), 0755); };
            }
            return r;
        });
        // OUT is a folder that is not empty: never replaced by a file.
        refusals.push_back([&](const std::string& folder) {
            for (const std::string& name : outNames)
            {
                fs::create_directory(folder + "/" + name);
                put(folder + "/" + name + "/kept", old(name));
            }
            return Refusal{"a folder at OUT", ": a folder, not a regular file: not replaced", nullptr, {}, nullptr};
        });
        // OUT is a FIFO, or a link to one: never replaced, never opened.
        refusals.push_back([&](const std::string& folder) {
            for (const std::string& name : outNames)
                if (::mkfifo((folder + "/" + name).c_str(), 0644) != 0)
                    ADD_FAILURE() << "mkfifo: " << std::strerror(errno);
            return Refusal{"a FIFO at OUT", ": a FIFO, not a regular file: not replaced", nullptr, {}, nullptr, S_IFIFO};
        });
        refusals.push_back([&](const std::string& folder) {
            fs::create_directory(folder + "/pipes");
            for (const std::string& name : outNames)
            {
                ::mkfifo((folder + "/pipes/" + name).c_str(), 0644);
                fs::create_symlink("pipes/" + name, folder + "/" + name);
            }
            return Refusal{"a link to a FIFO at OUT", ": a FIFO, not a regular file: not replaced", nullptr, {"pipes"},
                           nullptr, S_IFLNK};
        });
        // OUT is a device node (the null device's numbers, made in this
        // private folder): the saves were once seen to replace /dev/full.
        refusals.push_back([&](const std::string& folder) {
            Refusal r{"a device at OUT", ": a device, not a regular file: not replaced", nullptr, {}, nullptr, S_IFCHR};
            for (const std::string& name : outNames)
                if (::mknod((folder + "/" + name).c_str(), S_IFCHR | 0644, ::makedev(1, 3)) != 0)
                {
                    const char* ci = std::getenv("CI");
                    if (ci && std::string(ci) == "true")
                        ADD_FAILURE() << "no device node can be made here: " << std::strerror(errno);
                    r.what = nullptr;
                }
            return r;
        });

        int n = 0;
        for (const auto& refuse : refusals)
        {
            const std::string folder = base + "/refused" + std::to_string(++n);
            fs::create_directory(folder);
            const Refusal r = refuse(folder);
            if (!r.what)
                continue;
            const HostResult run = runHost(args(folder), nullptr, r.inChild);
            EXPECT_EQ(2, run.status) << r.what;
            std::string lines;
            std::set<std::string> expected = r.others;
            for (const std::string& name : outNames)
            {
                const std::string out = folder + "/" + name;
                lines += "zelvane: " + out + r.said + "\n";
                struct stat st;
                if (r.kind != 0)
                    EXPECT_TRUE(::lstat(out.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == r.kind) << r.what;
                else
                    EXPECT_EQ(old(name), slurp(fs::is_directory(out) ? out + "/kept" : out)) << r.what;
                expected.insert(name);
            }
            EXPECT_EQ(lines, run.err) << r.what;
            EXPECT_EQ(expected, entries(folder)) << r.what;
            if (r.done)
                r.done();
        }
    }

    std::string m_dir;
    int m_calls = 0;
};

// The saves that take IN and OUT.
struct Road
{
    const char* verb;
    std::string in;
    const char* outName;
    std::vector<std::string> options;
};

void PrintTo(const Road& road, std::ostream* os)
{
    *os << road.verb << " " << road.outName;
}

class RefusedSaves : public RefusedSave, public ::testing::WithParamInterface<Road>
{
};

TEST_P(RefusedSaves, NameOutAndTheReason)
{
    const Road& road = GetParam();
    expectRefused(
        [&](const std::string& folder) {
            std::vector<std::string> args = {road.verb, road.in, folder + "/" + road.outName};
            args.insert(args.end(), road.options.begin(), road.options.end());
            return args;
        },
        {road.outName});
}

const std::string kExcel = kSource + "/formats/excel/tests/data/";
const std::string kOffice = kSource + "/formats/storage/tests/data/office/";
const std::string kSml = kSource + "/openxml/spreadsheetml/tests/data/";
const std::string kPpt = kSource + "/formats/powerpoint/tests/data/";
const std::string kWord = kSource + "/formats/word/tests/data/";

const std::vector<Road> kRoads = {
    Road{"xls-save", kExcel + "xlwt.xls", "out.xls", {}},
    Road{"xls-save", kSml + "book.xlsx", "out.xls", {}},
    Road{"xls-roundtrip", kExcel + "xlwt.xls", "out.xls", {}},
    Road{"xlsx-save", kSml + "book.xlsx", "out.xlsx", {}},
    Road{"xlsx-save", kExcel + "xlwt.xls", "out.xlsx", {}},
    Road{"ppt-roundtrip", kPpt + "animations.ppt", "out.ppt", {}},
    Road{"doc-save", kWord + "sections.doc", "out.doc", {}},
    Road{"doc-save", kWord + "sections.doc", "out.txt", {}},
    Road{"doc-roundtrip", kWord + "sections.doc", "out.doc", {}},
    Road{"cfb-copy", kWord + "sections.doc", "out.cfb", {}},
    Road{"decrypt", kOffice + "rc4.xls", "out.xls", {"--password", "Zelvane-RC4"}},
    Road{"decrypt", kOffice + "encrypted.docx", "out.docx", {"--password", "Zelvane-OOXML"}},
    Road{"repack", kSml + "book.xlsx", "out.xlsx", {}},
    Road{"render-metafile", kSource + "/fuzz/seeds/emf/lines.emf", "out.png", {}},
};

// verb, IN's extension, OUT's: xls_save_xlsx_xls
std::string roadName(const ::testing::TestParamInfo<Road>& info)
{
    const std::string& in = info.param.in;
    std::string name = std::string(info.param.verb) + "_" + in.substr(in.rfind('.') + 1) + "_" +
                       fs::path(info.param.outName).extension().string().substr(1);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Roads, RefusedSaves, ::testing::ValuesIn(kRoads), roadName);

// OUT that is a link (relative, as a user makes one) to a file in another
// folder: the file is replaced whole, the link stays the same link, and
// nothing is left beside either.
class LinkSaves : public RefusedSave, public ::testing::WithParamInterface<Road>
{
};

TEST_P(LinkSaves, WriteTheFileTheLinkNames)
{
    const Road& road = GetParam();
    const std::string link = m_dir + "/" + road.outName;
    const std::string target = m_dir + "/real/" + road.outName;
    fs::create_directory(m_dir + "/real");
    put(target, "the old file\n");
    fs::create_symlink(std::string("real/") + road.outName, link);
    std::vector<std::string> args = {road.verb, road.in, link};
    args.insert(args.end(), road.options.begin(), road.options.end());
    const HostResult run = runHost(args);
    ASSERT_EQ(0, run.status) << run.err;
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(std::string("real/") + road.outName, fs::read_symlink(link).string());
    EXPECT_GT(fs::file_size(target), 0u);
    EXPECT_NE("the old file\n", slurp(target));
    EXPECT_EQ((std::set<std::string>{road.outName, "real"}), entries(m_dir));
    EXPECT_EQ(std::set<std::string>{road.outName}, entries(m_dir + "/real"));
}

INSTANTIATE_TEST_SUITE_P(Roads, LinkSaves, ::testing::ValuesIn(kRoads), roadName);

// OUT whose name is near the file system's limit (250 bytes of UTF-8) is
// saved all the same: the file written beside it first takes a shorter name.
class LongNameSaves : public RefusedSave, public ::testing::WithParamInterface<Road>
{
};

TEST_P(LongNameSaves, Written)
{
    const Road& road = GetParam();
    const std::string ext = fs::path(road.outName).extension().string();
    std::string name = "a";
    for (int i = 0; i < 80; ++i)
        name += "\xE6\x97\xA5";
    name += std::string(250 - name.size() - ext.size(), 'b') + ext;
    ASSERT_EQ(name.size(), 250u);
    const std::string out = m_dir + "/" + name;
    put(out, "the old file\n");
    std::vector<std::string> args = {road.verb, road.in, out};
    args.insert(args.end(), road.options.begin(), road.options.end());
    const HostResult run = runHost(args);
    ASSERT_EQ(0, run.status) << run.err;
    EXPECT_GT(fs::file_size(out), 0u);
    EXPECT_NE("the old file\n", slurp(out));
    EXPECT_EQ(std::set<std::string>{name}, entries(m_dir));
}

INSTANTIATE_TEST_SUITE_P(Roads, LongNameSaves, ::testing::ValuesIn(kRoads), roadName);

TEST_F(RefusedSave, XlsFromCsv)
{
    const std::string csv = m_dir + "/values.csv";
    put(csv, "1,2,three\n4,5,six\n");
    expectRefused([&](const std::string& folder) { return std::vector<std::string>{"xls-from-csv", csv, folder + "/out.xls"}; },
                  {"out.xls"});
}

TEST_F(RefusedSave, CfbExtract)
{
    expectRefused(
        [&](const std::string& folder) {
            return std::vector<std::string>{"cfb-extract", kWord + "sections.doc", "WordDocument", folder + "/out.bin"};
        },
        {"out.bin"});
}

TEST_F(RefusedSave, PptEdit)
{
    const std::string script = m_dir + "/script.txt";
    put(script, "");
    expectRefused(
        [&](const std::string& folder) {
            return std::vector<std::string>{"ppt-edit", kPpt + "animations.ppt", folder + "/out.ppt", script};
        },
        {"out.ppt"});
}

TEST_F(RefusedSave, DocEdit)
{
    const std::string script = m_dir + "/script.zvedit";
    put(script, "");
    expectRefused(
        [&](const std::string& folder) {
            return std::vector<std::string>{"doc-edit", kWord + "sections.doc", folder + "/out.doc", "--script", script};
        },
        {"out.doc"});
}

// The word processor's document saves as .doc, .docx and .txt.
TEST_F(RefusedSave, WpDoc)
{
    const std::string in = kSource + "/apps/wordprocessor/core/tests/data/wpdoc.doc";
    for (const char* as : {"doc", "docx", "txt"})
    {
        const std::string name = std::string("out.") + as;
        expectRefused(
            [&](const std::string& folder) {
                return std::vector<std::string>{"wp-doc", in, "--save", folder + "/" + name, "--as", as};
            },
            {name});
    }
}

TEST_F(RefusedSave, XlsxPartsRewrite)
{
    expectRefused(
        [&](const std::string& folder) {
            return std::vector<std::string>{"xlsx-parts", kSml + "book.xlsx", "--rewrite", folder + "/out.xlsx"};
        },
        {"out.xlsx"});
}

// The pictures of the drawing verbs, written into OUT_DIR.
TEST_F(RefusedSave, Pictures)
{
    struct Case
    {
        std::vector<std::string> args; // OUT_DIR follows
        std::vector<std::string> outNames;
    };
    const std::vector<Case> cases = {
        {{"ppt-render", kPpt + "animations.ppt"}, {"slide-001.png"}},
        {{"render-officeart", kSource + "/formats/officeart/tests/data/shapes.xls"}, {"drawing-1.png", "drawing-2.png"}},
        // The pages after a failed one are not drawn.
        {{"doc-render", kWord + "sections.doc"}, {"page-1.png"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.args[0]);
        expectRefused(
            [&](const std::string& folder) {
                std::vector<std::string> args = c.args;
                args.push_back(folder);
                return args;
            },
            c.outNames);
    }
}

// Where the process's temporary folder cannot be made ($TMPDIR missing or
// read-only), the roads that work through temporary files say so in one line
// with the system's reason; neither IN nor OUT is blamed, and the old OUT is
// kept with nothing beside it.
TEST_F(RefusedSave, UnwritableTemporaryFolderBlamesNeitherInNorOut)
{
    const std::string readOnly = m_dir + "/read-only";
    fs::create_directory(readOnly);
    ::chmod(readOnly.c_str(), 0555);
    const struct
    {
        std::string folder;
        std::string reason;
    } temporaries[] = {{m_dir + "/missing", std::strerror(ENOENT)}, {readOnly, std::strerror(EACCES)}};
    const std::string book = kSml + "book.xlsx";
    const std::string encrypted = kSource + "/formats/storage/tests/data/packages/standard.docx";
    const std::string out = m_dir + "/out/saved";
    const std::vector<std::vector<std::string>> roads = {
        {"xlsx-save", book, out + ".xlsx"},
        {"decrypt", encrypted, out + ".docx", "--password", "Password1234_"},
        {"xlsx-parts", book},
        {"xlsx-parts", book, "--rewrite", out + ".xlsx"},
        {"repack", book, out + ".xlsx"},
    };
    for (const auto& temporary : temporaries)
    {
        for (const std::vector<std::string>& road : roads)
        {
            SCOPED_TRACE(temporary.folder + " " + road[0] + " " + road.back());
            fs::remove_all(m_dir + "/out");
            fs::create_directory(m_dir + "/out");
            put(out + ".xlsx", "the old xlsx\n");
            put(out + ".docx", "the old docx\n");
            const std::string folder = temporary.folder;
            const HostResult run = runHost(road, nullptr, [folder] {
                ::setenv("TMPDIR", folder.c_str(), 1);
                dropPermissionOverride();
            });
            EXPECT_EQ(2, run.status);
            EXPECT_EQ("zelvane: " + folder + ": cannot write a temporary file: " + temporary.reason + "\n", run.err);
            EXPECT_EQ("the old xlsx\n", slurp(out + ".xlsx"));
            EXPECT_EQ("the old docx\n", slurp(out + ".docx"));
            EXPECT_EQ((std::set<std::string>{"saved.docx", "saved.xlsx"}), entries(m_dir + "/out"));
        }
    }
    EXPECT_TRUE(entries(readOnly).empty());
    ::chmod(readOnly.c_str(), 0755);
}

} // namespace
