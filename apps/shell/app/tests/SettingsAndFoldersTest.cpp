/*
 * Checks the shell's folder paths, settings upgrade and version record, first-run samples and
 * viewer class registrations against real files and stores. Most tests start by making a
 * ShellHome, which points ZELVANE_HOME at a fresh temporary folder and makes its own defaults and
 * scope current. The static calls under test then act on that root, so the ShellHome has to exist
 * before the first of them. Results are read back from the disk or from home.defaults as well as
 * from return values. State reached through static calls or the shared supervisor is not a member
 * of ShellHome, so tests that change it must not count on a fresh start.
 */
#include "apps/shell/app/FirstRunSupervisor.h"
#include "apps/shell/app/InterestingDirectories.h"
#include "apps/shell/app/SettingsManager.h"
#include "apps/shell/app/ViewerClassRegistry.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "foundation/base/CsException.h"

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(InterestingDirectories, FoldersMadeOnRequestByEachCall)
{
    ShellHome home;
    const std::string support = home.root + "/Library/Application Support/Zelvane";
    EXPECT_EQ(InterestingDirectories::systemDocumentsPath(), home.root + "/Documents");
    EXPECT_EQ(InterestingDirectories::zelvaneAppSupportPath(), support);
    // Has to be checked before the calls in the table below, since four of them create this folder
    // as the parent of their own.
    EXPECT_FALSE(fs::exists(support)); // not made on request
    struct Case
    {
        // A plain function pointer, so one loop can drive all five static calls.
        std::string (*call)();
        std::string path;
    } cases[] = {
        {InterestingDirectories::systemCachedFilesPath, home.root + "/Library/Caches/Zelvane"},
        {InterestingDirectories::temporaryFolderPath, support + "/TemporaryFiles"},
        {InterestingDirectories::attachmentsFolderPath, support + "/Attachments"},
        {InterestingDirectories::autoSaveFolderPath, support + "/AutoSave"},
        {InterestingDirectories::cachedFilesFolderPath, support + "/CachedFiles"},
    };
    for (const Case& c : cases)
    {
        // The call is what creates the folder, so the path is compared first and the directory
        // looked for afterwards.
        EXPECT_EQ(c.call(), c.path);
        EXPECT_TRUE(fs::is_directory(c.path)) << c.path;
        // Removing the folder between two calls shows that a path answered earlier is not taken as
        // proof that its folder still exists.
        fs::remove_all(c.path);
        fs::remove_all(support); // parents too come back with the next call
        EXPECT_EQ(c.call(), c.path);
        EXPECT_TRUE(fs::is_directory(c.path)) << c.path;
    }
    // A file where the folder should be: the path is still answered.
    fs::remove_all(support + "/AutoSave");
    // The write makes the support folder again if needed, then puts a regular file where the
    // AutoSave folder would go.
    ShellHome::write(support + "/AutoSave", "x");
    EXPECT_EQ(InterestingDirectories::autoSaveFolderPath(), support + "/AutoSave");
    // The file's bytes are unchanged, so the call neither replaced nor emptied what was in its
    // way.
    EXPECT_EQ(ShellHome::read(support + "/AutoSave"), "x");
}

TEST(InterestingDirectories, CleaningRemovesOnlyAFolderWithEntriesAndNeverFollowsLinks)
{
    ShellHome home;
    const std::string temp = InterestingDirectories::temporaryFolderPath();
    struct stat before;
    // ASSERT rather than EXPECT: after a failed stat the structure is unset and the inode
    // comparison would mean nothing.
    ASSERT_EQ(stat(temp.c_str(), &before), 0);
    InterestingDirectories::cleanTemporaryFolder(); // empty: stays as it is
    struct stat after;
    ASSERT_EQ(stat(temp.c_str(), &after), 0);
    // Equal inode numbers are the sign that the folder was left alone and not removed and made
    // again, which its path alone could not tell.
    EXPECT_EQ(before.st_ino, after.st_ino);

    // Outside files reached through links stay whole.
    const std::string outside = home.root + "/outside";
    ShellHome::write(outside + "/keep.txt", "keep");
    ShellHome::write(temp + "/a/b/c.txt", "c");
    // One link lies directly in the folder and points to a directory, the other lies a level down
    // and points to a file, so both kinds are met during a recursive removal.
    ASSERT_EQ(symlink(outside.c_str(), (temp + "/folder-link").c_str()), 0);
    ASSERT_EQ(symlink((outside + "/keep.txt").c_str(), (temp + "/a/file-link").c_str()), 0);
    InterestingDirectories::cleanTemporaryFolder();
    // symlink_status looks at the entry itself without following it, so even a dangling link left
    // at this path would fail the check.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
    EXPECT_EQ(ShellHome::read(outside + "/keep.txt"), "keep");
    // Asking for the path brings the removed folder back, now without entries.
    EXPECT_TRUE(fs::is_empty(InterestingDirectories::temporaryFolderPath()));
}

TEST(SettingsManager, UpgradeOfTheNewDocumentFormats)
{
    // A value holding nothing, used for a setting that is absent.
    const pf::Value none;
    struct Case
    {
        const char* name;
        pf::Value xls, word;
        // The two settings are upgraded as a pair. Two numbers are translated one by one, with
        // unknown ones giving the older format; two strings stay. Any other pairing resets both: a
        // stored string with 205 ends as the xls and doc defaults, although 205 alone would mean
        // docx.
        std::u16string wantXls, wantWord;
    } cases[] = {
        {"302 and 204", pf::Value(302), pf::Value(204), u"org.openxmlformats.spreadsheetml.sheet",
         u"com.microsoft.word.doc"},
        {"301 and 205", pf::Value(301), pf::Value(205), u"com.microsoft.excel.xls",
         u"org.openxmlformats.wordprocessingml.document"},
        {"302 and 205", pf::Value(302), pf::Value(205), u"org.openxmlformats.spreadsheetml.sheet",
         u"org.openxmlformats.wordprocessingml.document"},
        {"unknown numbers", pf::Value(7), pf::Value(0), u"com.microsoft.excel.xls", u"com.microsoft.word.doc"},
        {"strings kept", pf::Value(u"a"), pf::Value(u"b"), u"a", u"b"},
        {"mixed", pf::Value(u"org.openxmlformats.spreadsheetml.sheet"), pf::Value(205), u"com.microsoft.excel.xls",
         u"com.microsoft.word.doc"},
        {"absent", none, none, u"com.microsoft.excel.xls", u"com.microsoft.word.doc"},
        {"one absent", pf::Value(302), none, u"com.microsoft.excel.xls", u"com.microsoft.word.doc"},
    };
    for (const Case& c : cases)
    {
        // A new home for each case, so the settings version starts at 0 again and the upgrade
        // really runs.
        ShellHome home;
        home.defaults->setObject(c.xls, SettingsManager::kNewXlsFileFormatKey);
        home.defaults->setObject(c.word, SettingsManager::kNewWordFileFormatKey);
        EXPECT_EQ(SettingsManager::lastSettingsVersion(), 0) << c.name;
        SettingsManager::runUpdateTasks();
        EXPECT_EQ(home.defaults->stringForKey(SettingsManager::kNewXlsFileFormatKey), c.wantXls) << c.name;
        EXPECT_EQ(home.defaults->stringForKey(SettingsManager::kNewWordFileFormatKey), c.wantWord) << c.name;
        EXPECT_EQ(SettingsManager::lastSettingsVersion(), 1) << c.name;
        // Recorded once: a later launch changes nothing.
        home.defaults->setObject(pf::Value(302), SettingsManager::kNewXlsFileFormatKey);
        SettingsManager::runUpdateTasks();
        // By now the Word setting is a string, so a second upgrade would meet a mixed pair and
        // overwrite 302 with the xls default. The number surviving proves that version 1 stopped
        // it.
        EXPECT_EQ(home.defaults->integerForKey(SettingsManager::kNewXlsFileFormatKey), 302) << c.name;
    }
}

TEST(SettingsManager, VersionRecordAndSignInValues)
{
    ShellHome home;
    ShellScope::setVersionOverride(u"2.5");
    // The question also records its answer: the first call stores 2.5 as the last version, so the
    // same question right after is answered with false.
    EXPECT_TRUE(SettingsManager::isNewVersion());
    EXPECT_EQ(home.defaults->stringForKey(SettingsManager::kLastAppVersionKey), u"2.5");
    EXPECT_FALSE(SettingsManager::isNewVersion());
    ShellScope::setVersionOverride(u"2.6");
    EXPECT_TRUE(SettingsManager::isNewVersion());
    EXPECT_FALSE(SettingsManager::isNewVersion());
    ShellScope::setVersionOverride(std::u16string());
    EXPECT_EQ(ShellScope::versionString(), u"1.0"); // the information dictionary's

    SettingsManager::setUserLogin(u"someone@example.org");
    SettingsManager::setUserToken(u"token");
    // Written at once.
    pf::UserDefaults again(home.defaults->path());
    // Read through a second store opened on the same file, so values held only in the memory of
    // home.defaults would not be found.
    EXPECT_EQ(again.stringForKey(SettingsManager::kUserLoginKey), u"someone@example.org");
    EXPECT_EQ(again.stringForKey(SettingsManager::kUserTokenKey), u"token");
    EXPECT_EQ(SettingsManager::userLogin(), u"someone@example.org");
}

// The Wi-Fi page's "About" link takes the information web site from the
// application's information list.
TEST(ShellScope, InformationListNamesTheAboutSite)
{
    // Needs no ShellHome: the resources folder is set in the environment before main by the test
    // support header.
    EXPECT_EQ(ShellScope::infoValue(u"ZVAppExternalInfoWebsiteURL"), u"http://www.zelvane.invalid/");
}

TEST(FirstRunSupervisor, SamplesCopiedOnceWithoutReplacingFiles)
{
    ShellHome home;
    const std::string samples = home.root + "/bundle/doc";
    ShellHome::write(samples + "/One.xls", "one");
    ShellHome::write(samples + "/Two.doc", "two");
    fs::create_directories(samples + "/folder");
    // The supervisor is shared, so the sample folder set here would stay in force after this test;
    // the last line clears it.
    FirstRunSupervisor& supervisor = FirstRunSupervisor::sharedSupervisor();
    supervisor.setSampleFolder(samples);
    const std::string docs = home.root + "/Documents";
    // Placed before the first run, so the sample of the same name meets a file already there.
    ShellHome::write(docs + "/Two.doc", "mine");

    EXPECT_TRUE(supervisor.needToDoFirstRun());
    supervisor.performFirstRunTasks();
    EXPECT_FALSE(supervisor.needToDoFirstRun());
    EXPECT_EQ(ShellHome::read(docs + "/One.xls"), "one");
    EXPECT_EQ(ShellHome::read(docs + "/Two.doc"), "mine");
    // Only files directly in the sample folder are copied; its subfolder is passed over.
    EXPECT_FALSE(fs::exists(docs + "/folder"));

    // Only on the first run.
    fs::remove(docs + "/One.xls");
    // One.xls is gone from the documents but still among the samples, so a second copying would
    // bring it back.
    supervisor.performFirstRunTasks();
    EXPECT_FALSE(fs::exists(docs + "/One.xls"));
    supervisor.setSampleFolder(std::string());
}

TEST(FirstRunSupervisor, DocumentsFolderMadeAndMissingSamplesIgnored)
{
    ShellHome home;
    FirstRunSupervisor& supervisor = FirstRunSupervisor::sharedSupervisor();
    supervisor.setSampleFolder(home.root + "/no-such-folder");
    supervisor.performFirstRunTasks();
    EXPECT_TRUE(fs::is_directory(home.root + "/Documents"));
    // A missing sample folder still counts as a completed first run, so it is not tried again at
    // the next launch.
    EXPECT_FALSE(supervisor.needToDoFirstRun());
    supervisor.setSampleFolder(std::string());
}

TEST(ViewerClassRegistry, RegistrationsReplaceAndRemove)
{
    ViewerClassRegistry registry;
    EXPECT_EQ(registry.registeredClassForUTI("public.png"), nullptr); // before any registration
    EXPECT_EQ(registry.registeredClassForUTI(""), nullptr);
    // Class definitions are made through static calls and belong to no single registry, while the
    // registrations below belong to this local object.
    ViewerClassRegistry::defineClass("FirstViewer", nullptr);
    ViewerClassRegistry::defineClass("SecondViewer", nullptr);
    const ViewerClass* first = ViewerClassRegistry::classNamed("FirstViewer");
    const ViewerClass* second = ViewerClassRegistry::classNamed("SecondViewer");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(ViewerClassRegistry::classNamed("NoViewer"), nullptr);

    registry.registerViewerClass(first, "public.png");
    EXPECT_EQ(registry.registeredClassForUTI("public.png"), first);
    EXPECT_FALSE(registry.hasClassForUTI("public.PNG")); // exact strings only
    EXPECT_FALSE(registry.hasClassForUTI("public.image")); // no conformance
    // Registering for a type that already has a class replaces it; no removal is needed first.
    registry.registerViewerClass(second, "public.png");
    EXPECT_EQ(registry.registeredClassForUTI("public.png"), second);
    registry.registerViewerClass(nullptr, "public.png");
    EXPECT_FALSE(registry.hasClassForUTI("public.png"));
    registry.registerViewerClass(nullptr, "never.registered"); // nothing to remove
    EXPECT_THROW(registry.registerViewerClass(first, ""), CsException);
    // A name defined again keeps its class object.
    ViewerClassRegistry::defineClass("FirstViewer", nullptr);
    // The same pointer comes back, so registrations that hold it stay valid after the name is
    // defined again.
    EXPECT_EQ(ViewerClassRegistry::classNamed("FirstViewer"), first);
}
