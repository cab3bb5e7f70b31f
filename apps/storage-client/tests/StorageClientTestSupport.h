/*
 * Gives a test its own folder on disk, helpers to write and read files there, and a delegate that
 * collects request reports. ClientFolder owns the folder from construction to destruction, while
 * its file helpers are static and take full paths. ReportLog appends one entry per callback, and
 * runLoopTurn lets the main loop work until it is idle.
 */
#pragma once
// A private folder per test, with small helpers to fill and read it, and a
// delegate that writes every report into one line.
#include "apps/storage-client/model/RVRequest.h"
#include "foundation/base/tests/TempFolders.h"
#include "platform/runtime/PfRunLoop.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <stdlib.h>

class ClientFolder
{
public:
    ClientFolder()
    {
        // mkdtemp replaces the end of the pattern in place, so it needs a writable string of our
        // own.
        std::string pattern = zvtest::tempPattern("zv-storage-");
        root = mkdtemp(&pattern[0]);
    }
    ~ClientFolder()
    {
        // With an error code remove_all reports a failure there and does not throw for it, which
        // matters inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    static void write(const std::string& path, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string root;
};

class ReportLog : public RVRequestDelegate
{
public:
    bool responds(const char*) const override { return true; }
    void requestBegan(RVRequest&, const pf::Ref<pf::Object>& info) override { add("began", info); }
    void requestProgressed(RVRequest&, float f, const pf::Ref<pf::Object>& info) override
    {
        // Rounds to the nearest whole percent: 0.126 is logged as "progress 13".
        add("progress " + std::to_string(int(f * 100 + 0.5f)), info);
    }
    void requestCompleted(RVRequest&, const pf::Ref<pf::Object>& info) override { add("completed", info); }
    void requestFailed(RVRequest&, const ZVError& e, const pf::Ref<pf::Object>& info) override
    {
        add("failed " + std::to_string(e.code), info);
    }
    void requestCancelled(RVRequest&, const pf::Ref<pf::Object>& info) override { add("cancelled", info); }
    std::string log;

private:
    void add(const std::string& what, const pf::Ref<pf::Object>& info)
    {
        // The "+info" mark shows that an info object was passed, not what it holds.
        log += what + (info ? "+info" : "") + ";";
    }
};

inline void runLoopTurn()
{
    pf::RunLoop::main().runUntilIdle();
}
