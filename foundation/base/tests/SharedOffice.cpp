// One LibreOffice per test program for the checks that drive it over
// python3-uno (tools/testsupport/zvtools.py, office_context): the first check
// that needs it starts it in the folder named by ZV_OFFICE_SHARE (one office
// for each set of fonts, locale and time zone its checks ask for), the later
// ones connect to it, so a program whose checks read many documents pays for
// one start of the office instead of one per document. This file is linked
// into every test program: it names the folder when the program starts and
// ends the office and removes the folder when the program ends. A child
// program that inherits the variable leaves the office to its parent; a
// program killed before its end leaves it to the watcher zvtools.py starts
// beside the office, which ends it when ZV_OFFICE_OWNER is gone. Either removes
// the pipe sockets the killed office leaves in /tmp.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <filesystem>
#include <system_error>
#include <sys/types.h>
#include <unistd.h>

#include "foundation/base/tests/OfficeGroup.h"

namespace shared_office
{

class SharedOffice
{
public:
    SharedOffice()
    {
        if (std::getenv("ZV_OFFICE_SHARE") != nullptr)
            return;
        const char* tmp = std::getenv("TMPDIR");
        const std::string base = (tmp != nullptr && tmp[0] == '/') ? tmp : "/tmp";
        m_owner = ::getpid();
        m_dir = base + "/zvtest-office-" + std::to_string(m_owner);
        ::setenv("ZV_OFFICE_SHARE", m_dir.c_str(), 1);
        ::setenv("ZV_OFFICE_OWNER", std::to_string(m_owner).c_str(), 1);
        // The set-up profile every office of this build folder starts from a copy of (zvtools.py makes it
        // on first use); it stays for the next run.
        ::setenv("ZV_OFFICE_TEMPLATE", ZV_BINARY_DIR "/office-profile", 0);
    }

    ~SharedOffice()
    {
        if (m_dir.empty() || ::getpid() != m_owner)
            return;
        // One office a set of the variables that change what it draws (zvtools.py), each in a folder
        // "office-..." of its own.
        std::error_code ignored;
        for (std::filesystem::directory_iterator it(m_dir, ignored), end; !ignored && it != end;
             it.increment(ignored))
            if (it->path().filename().string().rfind("office-", 0) == 0)
                endOffice(it->path().string());
        std::filesystem::remove_all(m_dir, ignored);
    }

    SharedOffice(const SharedOffice&) = delete;
    SharedOffice& operator=(const SharedOffice&) = delete;

private:
    static void endOffice(const std::string& folder)
    {
        // The office runs as the leader of a process group of its own; an
        // office that ended earlier leaves a number that may be another's now.
        std::ifstream in(folder + "/pid");
        long group = 0;
        if (in >> group && zvtest::officeGroupRuns(group, folder + "/profile"))
            ::kill(static_cast<pid_t>(-group), SIGKILL);
        // A killed office leaves its pipe sockets in /tmp; zvtools.py listed them when it started it.
        std::ifstream pipes(folder + "/pipes");
        for (std::string path; std::getline(pipes, path);)
            if (path.rfind("/tmp/OSL_PIPE_", 0) == 0 && path.find("/..") == std::string::npos)
                ::unlink(path.c_str());
    }

    std::string m_dir;
    pid_t m_owner = 0;
};

SharedOffice theSharedOffice;

} // namespace shared_office
