// The root navigation's rules that need no screen: the close sheet's title
// for long names, and which documents may be saved in place (not a new one,
// not a file received into the documents folder's Inbox).
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/custody/DocumentWarden.h"
#include "apps/shell/navigation/RootNavigationController.h"
#include "apps/shell/neighbours/StorageServices.h"

#include <filesystem>
#include <fstream>

// Lengths on both sides of the limit of 255 UTF-16 units: 255 passes whole and 256 is the first to
// be cut. A cut name shows 125 + 5 + 125 = 255 units, so 256 and 300 give the same shown length.
TEST(RootNavigationRules, CloseSheetTitleShortensLongNames)
{
    struct Case
    {
        size_t length;
        size_t shown;
    } cases[] = {{10, 10}, {255, 255}, {256, 255}, {300, 255}};
    for (const Case& c : cases)
    {
        // The letters cycle, so a head or tail taken from the wrong place does not compare equal,
        // as it would with one repeated letter.
        std::u16string name;
        for (size_t i = 0; i < c.length; ++i)
            name += char16_t(u'a' + i % 26);
        const std::u16string title = RootNavigationController::closeSheetTitle(name);
        const std::u16string prefix = u"Save changes to ", suffix = u"?";
        // These two stop the test on failure because the arithmetic for shown counts on both the
        // prefix and the final mark being there.
        ASSERT_EQ(title.substr(0, prefix.size()), prefix) << c.length;
        ASSERT_EQ(title.substr(title.size() - 1), suffix) << c.length;
        const std::u16string shown = title.substr(prefix.size(), title.size() - prefix.size() - 1);
        EXPECT_EQ(shown.size(), c.shown) << c.length;
        if (c.length > 255)
        {
            // The first 125, " ... ", the last 125.
            EXPECT_EQ(shown.substr(0, 125), name.substr(0, 125));
            EXPECT_EQ(shown.substr(125, 5), u" ... ");
            EXPECT_EQ(shown.substr(130), name.substr(name.size() - 125));
        }
        else
            EXPECT_EQ(shown, name);
    }
}

// The refusal goes by the first component of the URI as a whole word: /Inbox and anything deeper
// in it is refused, while /Inboxes and an Inbox inside /Reports are ordinary folders.
TEST(RootNavigationRules, SavingInPlaceIsRefusedForNewAndReceivedDocuments)
{
    ShellHome home;
    const std::string docs = home.root + "/Documents";
    struct Case
    {
        const char* uri;
        bool inPlace;
    } cases[] = {
        {"/Budget.xls", true},         {"/Inbox/Sent.xls", false},     {"/Inbox/Deep/Sent.xls", false},
        {"/Inboxes/Kept.xls", true},   {"/Reports/Inbox/Kept.xls", true},
    };
    RVLocalRepository local("local", docs);
    for (const Case& c : cases)
    {
        const std::string path = docs + c.uri;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the repository looks it up.
        std::ofstream(path) << "cells";
        ZVError error;
        pf::Ref<RVRepositoryItem> item = local.itemAtRelativePath(c.uri, &error);
        ASSERT_TRUE(item) << c.uri;
        pf::Ref<DocumentWarden> warden = DocumentWarden::wardenWithRepositoryItem(item, nullptr);
        ASSERT_TRUE(warden) << c.uri;
        EXPECT_EQ(RootNavigationController::canSaveDocumentWarden(*warden), c.inPlace) << c.uri;
        warden->release();
    }
    pf::Ref<RVRepositoryItem> root = local.itemAtRelativePath("/", nullptr);
    pf::Ref<NewDocumentWarden> fresh = NewDocumentWarden::wardenWithDocumentType("com.microsoft.excel.xls", root);
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(RootNavigationController::canSaveDocumentWarden(*fresh));
    // The shared manager outlives this test's home, so it is dropped here rather than left to the
    // next test.
    RepositoriesManager::resetShared();
}
