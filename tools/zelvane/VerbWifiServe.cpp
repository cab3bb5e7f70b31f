// zelvane wifi-serve --root DIR [--bind IPV4-ADDR] [--port P] [--port-file F]
// (--user U --password-file F | --no-auth) [--max-upload N] [--log]: serves
// the folder to browsers and WebDAV clients, as the application's Wi-Fi
// transfers do, until SIGINT or SIGTERM.
#include "tools/zelvane/Verb.h"

#include "apps/shell/helpers/ShellServices.h"
#include "apps/wifi-server/dav/HTTPRequestHandler.h"
#include "apps/wifi-server/front/HTTPWebDavServerReceptionist.h"
#include "apps/wifi-server/http/HTTPServer.h"
#include "platform/foundation/PlatformString.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The one thing the signal handler shares with the serving loop. volatile sig_atomic_t is a type
// that a handler may portably write and the loop will read afresh.
volatile std::sig_atomic_t gWifiServeStop = 0;

// Sets the flag and nothing more, because little else may be called inside a signal handler; the
// orderly stop happens in runWifiServe.
void wifiServeSignal(int)
{
    gWifiServeStop = 1;
}

// The front end's neighbours for the host: settings from the command line,
// the program's resources, the formats of the file list.
class WifiServeServices : public ShellServices
{
public:
    // Builds new settings from the fields as they stand at the call. runWifiServe wipes the
    // password once the receptionist is constructed, so a later call would get an empty one.
    std::unique_ptr<WifiTransferSettings> createTransferSettings() const override
    {
        auto s = std::make_unique<MemoryTransferSettings>();
        s->setAuthenticationEnabled(authentication);
        s->setUsername(zvplatform::PlatformString::stringWithSTLString(user).units());
        s->setPassword(zvplatform::PlatformString::stringWithSTLString(password).units());
        return s;
    }
    std::string wifiBindAddress() const override { return address; }
    uint16_t wifiPort() const override { return port; }
    // Log lines go to stderr, which leaves stdout to the "listening on" and "stopped" lines that a
    // caller may read.
    void logLine(const std::string& line) const override
    {
        if (log)
            std::cerr << line << "\n";
    }
    std::u16string applicationName() const override { return u"Zelvane"; }
    std::u16string applicationFullName() const override { return u"Zelvane"; }
    std::string fileManagerBundlePath() const override { return pf::Bundle::main().bundlePath() + "/StowboxRes.bundle"; }
    std::string applicationBundlePath() const override { return pf::Bundle::main().bundlePath() + "/ZelvaneRes.bundle"; }
    std::string documentsPath() const override { return root; }

    // Without --bind only programs on the same machine can connect, as the default is the loopback
    // address.
    std::string root, address = "127.0.0.1", user, password;
    uint16_t port = HTTPWebDavServerReceptionist::kServerPort;
    bool authentication = true, log = false;
};

// Takes the first line of a regular file as the password. On failure it returns false with the
// reason in why, which the caller prints after its own prefix.
bool readPasswordFile(const std::string& path, std::string& password, std::string& why)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    // The checks use the open descriptor rather than the path, so the file examined is the very
    // one read afterwards. A folder can be opened for reading but is refused here.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        why = path + ": cannot read";
        return false;
    }
    // Mode 0640 or 0604 is refused and 0600 passes; only the read bits for group and others are
    // looked at.
    if (st.st_mode & (S_IRGRP | S_IROTH)) {
        ::close(fd);
        why = path + ": readable by others (chmod 600 it)";
        return false;
    }
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (n < 0) {
        why = path + ": cannot read";
        return false;
    }
    password.assign(buffer, size_t(n));
    std::fill(buffer, buffer + sizeof buffer, '\0');
    // Cuts at the first line break of either style, so "abc\r\n" gives "abc". A file that starts
    // with a line break therefore counts as empty.
    const size_t end = password.find_first_of("\r\n");
    if (end != std::string::npos)
        password.erase(end);
    if (password.empty()) {
        why = path + ": empty password";
        return false;
    }
    return true;
}

// The port number in a file, written whole beside it and renamed in place.
bool writePortFile(const std::string& path, int port)
{
    // The temporary file lies in the same folder because rename cannot cross file systems. The
    // process id keeps two running servers from sharing a name, and mode "wx" refuses a file that
    // already exists.
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    FILE* f = std::fopen(tmp.c_str(), "wx");
    if (!f)
        return false;
    const bool ok = std::fprintf(f, "%d\n", port) > 0 && std::fflush(f) == 0 && !std::ferror(f);
    // fclose stands first in the condition so that the file is closed even when the write failed.
    // The rename happens only after both succeeded, so a reader never sees a half-written number.
    if (std::fclose(f) != 0 || !ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

// Checks every argument, the folder and the credentials before any server object exists. After
// that the order matters: services are made current, the receptionist is built and started, signal
// handlers are set, the port is announced, and the loop runs until a signal.
int runWifiServe(const std::vector<std::string>& args)
{
    auto services = std::make_shared<WifiServeServices>();
    std::string passwordFile, portFile;
    bool noAuth = false;
    // Zero stands for "not given", which is why --max-upload 0 is refused below.
    uint64_t maxUpload = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--no-auth") {
            noAuth = true;
            continue;
        }
        if (a == "--log") {
            services->log = true;
            continue;
        }
        if (a != "--root" && a != "--bind" && a != "--port" && a != "--port-file" && a != "--user" &&
            a != "--password-file" && a != "--max-upload")
            return zelvane::fail("wifi-serve: unknown option " + a);
        if (i + 1 >= args.size())
            return zelvane::fail("wifi-serve: " + a + " needs a value");
        // The next argument is taken as the value whatever it looks like: "--user --log" sets the
        // user name to "--log".
        const std::string& v = args[++i];
        if (a == "--root") {
            services->root = v;
        } else if (a == "--bind") {
            // The server listens on IPv4 alone: an IPv6 address is refused
            // with that said, not as a failure to listen.
            if (v.find(':') != std::string::npos)
                return zelvane::fail("wifi-serve: --bind " + v +
                                     ": the server listens on IPv4 only (give an address such as 127.0.0.1)");
            services->address = v;
        } else if (a == "--port" || a == "--max-upload") {
            char* end = nullptr;
            // strtoull reports overflow only through errno and never clears it, so an old error
            // would otherwise be mistaken for one here.
            errno = 0;
            const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            // The first character must be a digit because strtoull also accepts leading blanks and
            // a sign, and would turn "-1" into a huge number. Port 0 is allowed.
            if (v.empty() || !std::isdigit(static_cast<unsigned char>(v[0])) || *end || errno ||
                (a == "--port" && n > 65535) || (a == "--max-upload" && n == 0))
                return zelvane::fail("wifi-serve: " + a + ": not a number: " + v);
            if (a == "--port")
                services->port = static_cast<uint16_t>(n);
            else
                maxUpload = n;
        } else if (a == "--port-file") {
            portFile = v;
        } else if (a == "--user") {
            services->user = v;
        } else {
            passwordFile = v;
        }
    }
    if (services->root.empty())
        return zelvane::fail("wifi-serve: usage: zelvane wifi-serve --root DIR [--bind IPV4-ADDR] [--port P] "
                             "[--port-file F] (--user U --password-file F | --no-auth) [--max-upload N] [--log]");
    char resolved[PATH_MAX];
    struct stat st;
    if (!::realpath(services->root.c_str(), resolved) || ::stat(resolved, &st) != 0 || !S_ISDIR(st.st_mode))
        return zelvane::fail("wifi-serve: " + services->root + ": not a folder");
    // From here on the root is an absolute path without symbolic links.
    services->root = resolved;
    services->authentication = !noAuth;
    // With --no-auth a user name or password file is ignored, and the file is not even opened.
    if (!noAuth) {
        if (passwordFile.empty())
            return zelvane::fail("wifi-serve: a password file is required (--password-file F, or --no-auth)");
        if (services->user.empty())
            return zelvane::fail("wifi-serve: a user name is required (--user U)");
        std::string why;
        if (!readPasswordFile(passwordFile, services->password, why))
            return zelvane::fail("wifi-serve: " + why);
    }
    // Must come before the receptionist is constructed. Each return after this line first sets the
    // current services back to null.
    ShellServices::setCurrent(services);
    int status = 0;
    {
        HTTPWebDavServerReceptionist receptionist(services->root);
        // Overwritten before clear, which alone would only reset the length and leave the
        // characters in memory.
        std::fill(services->password.begin(), services->password.end(), '\0');
        services->password.clear();
        if (maxUpload)
            receptionist.httpWebDavServer().setMaxUploadBytes(maxUpload);
        receptionist.settings().setTransfersEnabled(true);
        ZVError error;
        if (!receptionist.startServer(&error)) {
            ShellServices::setCurrent(nullptr);
            return zelvane::fail("wifi-serve: cannot listen on " + services->address + ":" +
                                 std::to_string(services->port) + " (error " + std::to_string(error.code) + ")");
        }
        // The handlers stand before the port file and the first line say
        // that the server listens: a caller may signal it the moment they
        // appear, and the server then stops in order.
        gWifiServeStop = 0;
        // The zeroed structure sets no flags, and the old actions are kept so that they can be put
        // back.
        struct sigaction action = {};
        struct sigaction oldInt, oldTerm;
        action.sa_handler = wifiServeSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &oldInt);
        sigaction(SIGTERM, &action, &oldTerm);
        // A client that drops its connection during a reply would otherwise end the whole process;
        // with SIGPIPE ignored the write returns an error instead.
        signal(SIGPIPE, SIG_IGN);
        // Asked of the started server, not taken from the option, so that the port file and the
        // first line give the port in use.
        const int port = receptionist.serverPort();
        if (!portFile.empty() && !writePortFile(portFile, port)) {
            sigaction(SIGINT, &oldInt, nullptr);
            sigaction(SIGTERM, &oldTerm, nullptr);
            ShellServices::setCurrent(nullptr);
            return zelvane::fail("wifi-serve: " + portFile + ": cannot write");
        }
        // endl flushes, so a caller reading through a pipe gets the line at once.
        std::cout << "listening on http://" << services->address << ":" << port << "/" << std::endl;
        // The handler only sets the flag, so each turn is given a short limit, after which the
        // flag is looked at again.
        while (!gWifiServeStop)
            pf::RunLoop::main().runOnce(0.2);
        // The old actions return before the server stops, so a second signal during a slow stop
        // acts as it did before serving began.
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGTERM, &oldTerm, nullptr);
        receptionist.stopServer();
        std::cout << "stopped" << std::endl;
    }
    ShellServices::setCurrent(nullptr);
    return zelvane::endVerb(status);
}

zelvane::VerbRegistrar wifiServe({"wifi-serve",
                                  "--root DIR [--bind IPV4-ADDR] [--port P] [--port-file F] (--user U --password-file F | "
                                  "--no-auth) [--max-upload N] [--log]",
                                  "serves a folder to browsers and WebDAV clients until SIGINT or SIGTERM", runWifiServe});

} // namespace
