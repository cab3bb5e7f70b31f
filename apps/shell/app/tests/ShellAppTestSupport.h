#pragma once
// A private application root for each test: ZELVANE_HOME, user defaults and
// a secret store of its own, made current as the application's scope.
#include "apps/shell/app/InterestingDirectories.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellScope.h"
#include "apps/shell/helpers/ShellServices.h"
#include "apps/shell/settings/FileTransferSettings.h"
#include "foundation/base/tests/TempFolders.h"
#include "platform/controls/PfAlertView.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfSecretStore.h"
#include "platform/store/PfUserDefaults.h"
#include "platform/ui/PfWindow.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stdlib.h>

// The launch's services as the shell's tests need them: the stored
// transfer settings, and the Wi-Fi server on the loopback on a free port.
class ShellHomeServices : public ShellServices
{
public:
    std::unique_ptr<WifiTransferSettings> createTransferSettings() const override
    {
        return std::make_unique<FileTransferSettings>();
    }
    std::string wifiBindAddress() const override { return "127.0.0.1"; }
    uint16_t wifiPort() const override { return 0; }
    void logLine(const std::string& line) const override { ShellLog::line(line); }
    std::string documentsPath() const override { return InterestingDirectories::systemDocumentsPath(); }
};

// The shell's resources for the whole test program, set before main: the
// main bundle is made once per process, on the first check that asks for it,
// whichever test that is and whatever order the tests run in.
inline const bool shellTestResources = ::setenv("ZELVANE_RESOURCES", ZV_SOURCE_DIR "/apps/shell/resources", 1) == 0;

// Answers every alert shown in any window with its first button, and lets
// the run loop carry out what the answers started. A shown alert and its
// window keep each other: a test that leaves one shown leaves both to leak
// once nothing else holds the window.
inline void answerShownAlerts(pf::View& view)
{
    for (const auto& sub : std::vector<pf::Ref<pf::View>>(view.subviews()))
        answerShownAlerts(*sub);
    if (auto* alert = dynamic_cast<pf::AlertView*>(&view))
        alert->dismissWithClickedButtonIndex(0, false);
}

inline void answerShownAlerts()
{
    for (pf::Window* w : pf::Window::windows())
        answerShownAlerts(*w);
    pf::RunLoop::main().runUntilIdle();
}

class ShellHome
{
public:
    ShellHome()
    {
        root = zvtest::makeTempDir("zv-shellapp");
        setenv("ZELVANE_HOME", root.c_str(), 1);
        defaults = std::make_unique<pf::UserDefaults>(root + "/defaults.zva");
        secrets = std::make_unique<pf::SecretStore>(root + "/items.zvk", root + "/store.key");
        scope = std::make_unique<ShellScope>(*defaults, *secrets);
        services = std::make_shared<ShellHomeServices>();
        ShellServices::setCurrent(services);
    }
    ~ShellHome()
    {
        if (ShellServices::current() == services.get())
            ShellServices::setCurrent(nullptr);
        scope.reset();
        secrets.reset();
        defaults.reset();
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
    std::unique_ptr<pf::UserDefaults> defaults;
    std::unique_ptr<pf::SecretStore> secrets;
    std::unique_ptr<ShellScope> scope;
    std::shared_ptr<ShellHomeServices> services;
};
