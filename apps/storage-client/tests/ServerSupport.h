/*
 * Gives the server tests a fixed configuration, an in-memory credentials store and a delegate that
 * turns request callbacks into one string. A test loads the configuration, hands a
 * MemoryCredentials to an RVServer by plain pointer, starts a request with a ServerLog and then
 * calls waitForEnds, which runs the loop until the log has counted enough endings. The two error
 * readers turn texts into UTF-8, so a failure can be compared as part of that string.
 */
#pragma once
// The server's tests: the test signing constants, a credentials manager in
// memory, and a delegate that writes each report with its error.
#include "apps/storage-client/server/RVServer.h"
#include "apps/storage-client/server/RVServerRequest.h"
#include "platform/foundation/Utf.h"
#include "platform/network/tests/RvStandIn.h"

#include <gtest/gtest.h>

inline void useTestServiceConfiguration()
{
    RVServiceConfiguration::reload(ZV_SOURCE_DIR "/apps/storage-client/tests/data/service-test.plist");
}

class MemoryCredentials : public RVServerCredentialsManagerProtocol
{
public:
    std::u16string credentialLogin() const override { return login; }
    std::u16string credentialPassword() const override { return password; }
    std::u16string credentialToken() const override { return token; }
    // Counts each set, even one that stores an empty or unchanged token, so a test can tell that a
    // token was cleared and then renewed although just the last value remains.
    void setCredentialToken(const std::u16string& t) override
    {
        token = t;
        ++tokenChanges;
    }
    std::u16string login, password, token;
    int tokenChanges = 0;
};

inline std::string u8of(const std::u16string& s)
{
    return zvplatform::utf::Utf16ToUtf8(s);
}

inline std::string rvReasonOf(const ZVError& e)
{
    // An error without userInfo and one without this key both give "-", while a reason that is
    // present but empty gives "".
    if (!e.userInfo)
        return "-";
    auto it = e.userInfo->find(ZVError::kLocalizedFailureReasonKey);
    return it == e.userInfo->end() ? std::string("-") : u8of(it->second.string());
}

inline std::string rvDescriptionOf(const ZVError& e)
{
    if (!e.userInfo)
        return "-";
    auto it = e.userInfo->find(ZVError::kLocalizedDescriptionKey);
    return it == e.userInfo->end() ? std::string("-") : u8of(it->second.string());
}

// "began;completed;" or "failed CODE "description" "reason";", "cancelled;".
class ServerLog : public RVRequestDelegate
{
public:
    bool responds(const char*) const override { return true; }
    void requestBegan(RVRequest&, const pf::Ref<pf::Object>&) override { log += "began;"; }
    void requestCompleted(RVRequest&, const pf::Ref<pf::Object>&) override
    {
        log += "completed;";
        ++ends;
    }
    void requestFailed(RVRequest&, const ZVError& e, const pf::Ref<pf::Object>&) override
    {
        log += "failed " + std::to_string(e.code) + " \"" + rvDescriptionOf(e) + "\" \"" + rvReasonOf(e) + "\";";
        ++ends;
    }
    void requestCancelled(RVRequest&, const pf::Ref<pf::Object>&) override
    {
        log += "cancelled;";
        ++ends;
    }
    std::string log;
    int ends = 0;
};

// The count runs over the whole life of the log, so a second request needs a fresh log or a higher
// count.
inline bool waitForEnds(const pf::Ref<ServerLog>& log, int count = 1)
{
    return RvStandIn::runUntil([&] { return log->ends >= count; });
}
