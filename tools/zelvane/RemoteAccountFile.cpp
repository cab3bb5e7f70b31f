/*
 * Reads sign-in details from a small key=value file and offers a bounded wait on the main run
 * loop. The file's type and mode are checked before its text is read. Values are copied into the
 * caller's struct, while the local buffers are overwritten with zeros as parsing goes on; on a bad
 * line the struct's secrets are overwritten too.
 */
#include "tools/zelvane/RemoteAccountFile.h"

#include "platform/foundation/Utf.h"
#include "platform/runtime/PfRunLoop.h"
#include "tools/zelvane/Verb.h"

#include <algorithm>
#include <chrono>
#include <sys/stat.h>
#include <thread>

void RemoteAccountFile::wipe()
{
    // The strings keep their lengths and hold zero units afterwards; service is not touched.
    std::fill(login.begin(), login.end(), u'\0');
    std::fill(password.begin(), password.end(), u'\0');
    for (auto& c : credentials)
        std::fill(c.second.begin(), c.second.end(), u'\0');
}

bool readRemoteAccountFile(const std::string& path, RemoteAccountFile& out, std::string* why)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    {
        *why = "no such file";
        return false;
    }
    // Any permission bit for group or others is refused: mode 0640 leaves 040 here.
    if ((st.st_mode & 077) != 0)
    {
        *why = "the account file must have mode 0600 (no access for group or others)";
        return false;
    }
    std::string text;
    if (!zelvane::readSmallFile(path, text, 1, why))
        return false;
    size_t start = 0;
    bool good = true;
    while (start < text.size() && good)
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // The first '=' separates, so password=a=b gives the value a=b. Blanks around it are kept
        // as part of the key or value.
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
        {
            good = false;
            std::fill(line.begin(), line.end(), '\0');
            break;
        }
        const std::string key = line.substr(0, eq);
        std::string value = line.substr(eq + 1);
        std::u16string value16;
        // Unknown keys and values that are not valid UTF-8 end the loop through good. A key given
        // twice keeps its last value, and "cred." needs at least one character after it.
        if (!zvplatform::utf::Utf8ToUtf16(value.data(), value.size(), value16))
            good = false;
        else if (key == "service")
            out.service = value;
        else if (key == "login")
            out.login = value16;
        else if (key == "password")
            out.password = value16;
        else if (key.compare(0, 5, "cred.") == 0 && key.size() > 5)
            out.credentials[key.substr(5)] = value16;
        else
            good = false;
        std::fill(value16.begin(), value16.end(), u'\0');
        std::fill(value.begin(), value.end(), '\0');
        std::fill(line.begin(), line.end(), '\0');
    }
    std::fill(text.begin(), text.end(), '\0');
    // A service is required; the other keys may be absent. Fields filled before the bad line are
    // wiped before returning.
    if (!good || out.service.empty())
    {
        out.wipe();
        *why = "not lines of service=ID, login=EMAIL, password=PW, cred.NAME=VALUE";
        return false;
    }
    return true;
}

bool turnRunLoopUntil(const std::function<bool()>& done, double seconds)
{
    // The condition is tested before the deadline, so a condition already met returns true even
    // with seconds at 0.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Sleeps only when the loop had nothing to do, which keeps an idle wait from spinning.
        if (!pf::RunLoop::main().runOnce(0))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
