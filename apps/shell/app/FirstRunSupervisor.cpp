/*
 * Prepares the documents folder on the first launch, copies the sample documents into it and then
 * clears the default that asked for this. The sample folder has to be set before
 * performFirstRunTasks, because the default is cleared even when there was nothing to copy.
 */
#include "apps/shell/app/FirstRunSupervisor.h"

#include "apps/shell/app/InterestingDirectories.h"
#include "apps/shell/app/ShellScope.h"
#include "foundation/base/CsException.h"
#include "platform/runtime/PfValue.h"
#include "platform/store/PfPaths.h"
#include "platform/store/PfUserDefaults.h"

#include <filesystem>
#include <system_error>

FirstRunSupervisor& FirstRunSupervisor::sharedSupervisor()
{
    static FirstRunSupervisor supervisor;
    return supervisor;
}

void FirstRunSupervisor::registerDefault()
{
    // Registered each time, so that a scope of its own (a new launch, a
    // test's defaults) has it too.
    ShellScope::defaults().registerDefaults(pf::Value::Dictionary{{kPerformFirstRunOpsKey, pf::Value(true)}});
}

bool FirstRunSupervisor::needToDoFirstRun()
{
    registerDefault();
    return ShellScope::defaults().boolForKey(kPerformFirstRunOpsKey);
}

void FirstRunSupervisor::performFirstRunTasks()
{
    if (!needToDoFirstRun())
        return;
    // The default is cleared last, so a launch that ends during the copying does the setup again.
    // The repeat skips names already present.
    setupDocumentsFolder();
    firstRunTasksComplete();
}

void FirstRunSupervisor::setupDocumentsFolder()
{
    namespace fs = std::filesystem;
    const std::string documents = InterestingDirectories::systemDocumentsPath();
    if (documents.empty())
        return;
    std::error_code ec;
    if (!fs::exists(documents, ec))
    {
        try
        {
            pf::Paths::makeFolder(documents);
        }
        catch (const CsException&)
        {
        }
    }
    // Catches a folder that could not be made, and a plain file standing at its path.
    if (!fs::is_directory(documents, ec) || m_sampleFolder.empty())
        return;
    fs::directory_iterator it(m_sampleFolder, ec);
    if (ec)
        return;
    for (; it != fs::directory_iterator(); it.increment(ec))
    {
        if (ec)
            break;
        std::error_code fileError;
        // Subfolders are skipped, so samples come from the top level alone.
        if (!it->is_regular_file(fileError))
            continue;
        const fs::path target = fs::path(documents) / it->path().filename();
        // symlink_status looks at the name itself, so a link whose target is gone still counts as
        // present and is left alone.
        if (fs::exists(fs::symlink_status(target, fileError)))
            continue;
        // The error is kept per file, so one failed copy does not stop the rest.
        fs::copy_file(it->path(), target, fs::copy_options::none, fileError);
    }
}

void FirstRunSupervisor::firstRunTasksComplete()
{
    ShellScope::defaults().setBool(false, kPerformFirstRunOpsKey);
    ShellScope::defaults().synchronize();
}
