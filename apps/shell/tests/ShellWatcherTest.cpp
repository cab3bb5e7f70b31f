// The directory watcher on the virtual clock's run loop: reports per change,
// coalesced until delivered, one per turn; removal; paths that cannot be
// watched; and for create, write, rename, attribute change and delete in a
// watched folder, the same flags as inotifywait's events give by the
// mapping.
#include "apps/shell/helpers/ZVKqueue.h"
#include "foundation/base/tests/TestTools.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Report
{
    uint32_t flags;
    std::string path;
    bool operator==(const Report& o) const { return flags == o.flags && path == o.path; }
};

class Recorder : public ZVKqueueDelegate
{
public:
    void zvKqueueReceivedEventWithFlagsForPath(ZVKqueue&, uint32_t flags, const std::string& path) override
    {
        reports.push_back({flags, path});
    }
    std::vector<Report> reports;
};

class Watcher : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clock.install();
        pf::RunLoop::main().runUntilIdle();
        dir = zvtest::makeTempDir("shellwatch");
    }
    void TearDown() override
    {
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    pf::VirtualClock clock;
    std::string dir;
};

void write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::app) << text;
}

TEST_F(Watcher, ReportsChangesOncePerTurn)
{
    Recorder r;
    EXPECT_EQ(nullptr, ZVKqueue::kqueueWithPath("", &r));
    EXPECT_EQ(nullptr, ZVKqueue::kqueueWithPath(dir, nullptr));
    auto q = ZVKqueue::kqueueWithPath(dir, &r);
    ASSERT_TRUE(q);
    const std::string file = dir + "/a.txt";
    write(file, "x");
    pf::RunLoop::main().runUntilIdle();
    ASSERT_EQ(1u, r.reports.size());
    EXPECT_EQ((Report{ZVKqueue::kNoteWrite, dir}), r.reports[0]);

    // A file watched twice: two additions, each reported; two quick writes
    // before the loop turns give one report each.
    q->addPath(file, ZVKqueue::kNoteWrite | ZVKqueue::kNoteExtend);
    q->addPath(file, ZVKqueue::kNoteAttrib);
    q->addPath(dir + "/missing", ZVKqueue::kDefaultFlags); // silently not watched
    EXPECT_EQ(3u, q->watchedPaths().size());
    r.reports.clear();
    write(file, "y");
    write(file, "z");
    ::chmod(file.c_str(), 0640);
    pf::RunLoop::main().runOnce();
    ASSERT_EQ(1u, r.reports.size()); // one per turn
    pf::RunLoop::main().runUntilIdle();
    ASSERT_EQ(2u, r.reports.size());
    EXPECT_EQ((Report{ZVKqueue::kNoteWrite | ZVKqueue::kNoteExtend, file}), r.reports[0]);
    EXPECT_EQ((Report{ZVKqueue::kNoteAttrib, file}), r.reports[1]);

    // Removing stops the first equal path only; a path not watched changes nothing.
    q->removePath(dir + "/other");
    q->removePath(file);
    EXPECT_EQ(2u, q->watchedPaths().size());
    r.reports.clear();
    write(file, "w");
    ::chmod(file.c_str(), 0600);
    pf::RunLoop::main().runUntilIdle();
    ASSERT_EQ(1u, r.reports.size());
    EXPECT_EQ((Report{ZVKqueue::kNoteAttrib, file}), r.reports[0]);

    // Renaming a watched file reports the path it was added under; deleting
    // it, a delete.
    q->addPath(file, ZVKqueue::kDefaultFlags);
    r.reports.clear();
    const std::string moved = dir + "/b.txt";
    ASSERT_EQ(0, ::rename(file.c_str(), moved.c_str()));
    pf::RunLoop::main().runUntilIdle();
    EXPECT_NE(r.reports.end(),
              std::find(r.reports.begin(), r.reports.end(), Report{ZVKqueue::kNoteRename, file}));
    r.reports.clear();
    ASSERT_EQ(0, ::unlink(moved.c_str()));
    pf::RunLoop::main().runUntilIdle();
    bool deleted = false;
    for (const Report& report : r.reports)
        deleted = deleted || (report.path == file && (report.flags & ZVKqueue::kNoteDelete));
    EXPECT_TRUE(deleted);
    // A watched folder removed: no crash, its path stays listed until removed.
    const std::string sub = dir + "/sub";
    ASSERT_EQ(0, ::mkdir(sub.c_str(), 0700));
    q->addPath(sub, ZVKqueue::kDefaultFlags | ZVKqueue::kNoteLink);
    ASSERT_EQ(0, ::rmdir(sub.c_str()));
    pf::RunLoop::main().runUntilIdle();
    q->removePath(sub);
    q.reset(); // reports still posted go nowhere
    pf::RunLoop::main().runUntilIdle();
}

// The flags the mapping gives for inotifywait's events in a watched folder
// ("EVENTS|NAME" lines).
uint32_t flagsFromInotifywait(const std::string& lines)
{
    uint32_t flags = 0;
    size_t start = 0;
    while (start < lines.size())
    {
        const size_t end = lines.find('\n', start);
        const std::string line = lines.substr(start, end - start);
        start = end == std::string::npos ? lines.size() : end + 1;
        const size_t bar = line.find('|');
        const std::string events = "," + line.substr(0, bar) + ",";
        const bool named = bar != std::string::npos && bar + 1 < line.size();
        const auto has = [&](const char* e) { return events.find("," + std::string(e) + ",") != std::string::npos; };
        if (has("CREATE") || has("DELETE") || has("MOVED_FROM") || has("MOVED_TO"))
        {
            flags |= ZVKqueue::kNoteWrite;
            if (has("ISDIR"))
                flags |= ZVKqueue::kNoteLink;
        }
        if (!named && has("MODIFY"))
            flags |= ZVKqueue::kNoteWrite | ZVKqueue::kNoteExtend;
        if (!named && has("CLOSE_WRITE"))
            flags |= ZVKqueue::kNoteWrite;
        if (!named && has("ATTRIB"))
            flags |= ZVKqueue::kNoteAttrib;
        if (has("DELETE_SELF"))
            flags |= ZVKqueue::kNoteDelete;
        if (has("MOVE_SELF"))
            flags |= ZVKqueue::kNoteRename;
    }
    return flags;
}

TEST_F(Watcher, AgreesWithInotifywait)
{
    ZV_REQUIRE_TOOL("inotifywait");
    const uint32_t all = 0x7F;
    // What a watched folder reports: changes of its entries, not writes to
    // the files in it.
    const struct
    {
        const char* name;
        void (*op)(const std::string& dir);
        uint32_t flags;
    } ops[] = {
        {"create", [](const std::string& d) { write(d + "/new.txt", "1"); }, ZVKqueue::kNoteWrite},
        {"write", [](const std::string& d) { write(d + "/old.txt", "more"); }, 0},
        {"rename", [](const std::string& d) { ::rename((d + "/old.txt").c_str(), (d + "/renamed.txt").c_str()); },
         ZVKqueue::kNoteWrite},
        {"entry attribute", [](const std::string& d) { ::chmod((d + "/renamed.txt").c_str(), 0604); }, 0},
        {"folder attribute", [](const std::string& d) { ::chmod(d.c_str(), 0750); }, ZVKqueue::kNoteAttrib},
        {"subfolder", [](const std::string& d) { ::mkdir((d + "/folder").c_str(), 0700); },
         ZVKqueue::kNoteWrite | ZVKqueue::kNoteLink},
        {"delete", [](const std::string& d) { ::unlink((d + "/renamed.txt").c_str()); }, ZVKqueue::kNoteWrite},
    };
    write(dir + "/old.txt", "x");
    // The children's logs are kept out of the watched folder.
    const std::string logs = zvtest::makeTempDir("shellwatch-logs");
    int index = 0;
    for (const auto& o : ops)
    {
        SCOPED_TRACE(o.name);
        const std::string log = logs + "/" + std::to_string(++index) + ".events";
        const std::string err = log + ".err";
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            FILE* out = std::freopen(log.c_str(), "w", stdout);
            FILE* errs = std::freopen(err.c_str(), "w", stderr);
            (void)out;
            (void)errs;
            ::execlp("inotifywait", "inotifywait", "-m", "--format", "%e|%f", dir.c_str(), nullptr);
            ::_exit(127);
        }
        // Bounded waits on inotifywait, never a time the test asserts.
        for (int i = 0; i < 1000 && zvtest::readFile(err).find("established") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Recorder r;
        auto q = ZVKqueue::kqueueWithPath(dir, &r, all);
        ASSERT_TRUE(q);
        o.op(dir);
        pf::RunLoop::main().runUntilIdle();
        for (int i = 0; i < 1000 && o.flags && zvtest::readFile(log).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(child, SIGTERM);
        int status;
        ::waitpid(child, &status, 0);
        uint32_t ours = 0;
        for (const Report& report : r.reports)
            ours |= report.flags;
        const std::string events = zvtest::readFile(log);
        EXPECT_EQ(flagsFromInotifywait(events), ours) << events;
        EXPECT_EQ(o.flags, ours);
    }
}

} // namespace
