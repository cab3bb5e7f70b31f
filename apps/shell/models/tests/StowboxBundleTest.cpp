// The file manager's bundle holds every picture, sound, help page and text
// the browser's models and screens name; the items' icons load from it at
// both scales.
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/models/FileListItem.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "foundation/base/tests/TempFolders.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

namespace {

// Opens the bundle straight from the source tree, so the tests read the resources as they are kept
// there and need no installed application.
std::shared_ptr<pf::Bundle> stowbox()
{
    // ZV_SOURCE_DIR has to be a string literal, because the compiler joins it to the text after
    // it. Each call asks for the bundle anew, and the callers keep the result alive.
    return pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/shell/resources/StowboxRes.bundle");
}

} // namespace

// Checks the bundle against fixed lists, so a picture, page or text that a screen starts to name
// has to be added here to be covered. Most checks are EXPECT, so one run reports each missing
// entry instead of stopping at the first.
TEST(StowboxBundle, HoldsTheNamedResources)
{
    auto bundle = stowbox();
    // ASSERT leaves the test here when the bundle does not open; the lines below dereference the
    // pointer.
    ASSERT_TRUE(bundle);
    const char* const pictures[] = {
        // Type icons and their small forms.
        "DocumentIcon", "FolderIcon", "WordProcessingIcon", "SpreadsheetIcon", "PresentationIcon", "PDFIcon",
        "ImageIcon", "AudioIcon", "VideoIcon", "WebIcon", "ZipFileIcon", "SmallWordProcessingIcon",
        "SmallSpreadsheetIcon", "SmallPresentationIcon", "SmallPDFIcon", "IconViewFolderIcon",
        // Toolbars of the file list and the operations.
        "AddFolder", "Copy", "Download", "Trash", "SendMail", "Pause", "Play", "FileTransfers", "NewDocument",
        // Cells, tokens, previews, sources and the picker.
        "Selected", "Unselected", "Unselectable", "SelectedTokenBackground", "UnselectedTokenBackground",
        "DeleteStretchImage", "MaskImage", "FmBackground", "GeneratingPicturePreview", "IconViewDefaultImage",
        "DefaultImageImg", "preview", "AddAccountIcon", "Attachments", "Photolibrary", "ImagePickerFolderIcon",
        "SystemLibrary_small", "iPhone",
    };
    for (const char* name : pictures)
    {
        // The lookup is by the plain name. An empty path means nothing was found, and the loop
        // still goes on to the other checks for that name.
        const std::string path = bundle->pathForResource(name, "png");
        EXPECT_FALSE(path.empty()) << name << ".png";
        // A path alone does not prove that the plain picture exists, since one naming an @2x file
        // would pass the check before. The search covers the whole path, so no folder above the
        // bundle may have "@2x" in its name either.
        EXPECT_EQ(std::string::npos, path.find("@2x")) << name << ".png has no scale-1 picture";
        EXPECT_FALSE(bundle->pathForResource(std::string(name) + "@2x", "png").empty()) << name << "@2x.png";
        // Loading the picture catches a file that is present but cannot be read as an image. This
        // is done for the plain picture; its @2x partner is only looked up.
        EXPECT_TRUE(pf::Image::fromFile(path)) << name;
    }
    EXPECT_FALSE(bundle->pathForResource("MailSentSound", "aif").empty());
    // The help pages are looked up under "hlp", while the pictures and the sound are asked for
    // without a third argument.
    for (const char* page : {"about", "filesharing", "embeddedHelpLoadError"})
        EXPECT_FALSE(bundle->pathForResource(page, "html", "hlp").empty()) << page;

    // The texts the browser's models, screens, viewers and accounts show.
    const char16_t* const texts[] = {
        u"%@ Files",
        u"%@'s Public iDisk",
        u"%@'s iDisk",
        u"A required account setting is empty.",
        u"Action was cancelled.",
        u"Add Account",
        u"Adding Folder...",
        u"All",
        u"An account username is required",
        u"An error occurred while deleting files.",
        u"An error occurred while trying to add the folder.",
        u"Back",
        u"Cancel",
        u"Cannot capture webpage preview",
        u"Cannot display the PDF page",
        u"Cannot generate downscaled image",
        u"Cannot load document from file contents",
        u"Cannot open this image. The file may be corrupt.",
        u"Change extension from \".%@\" to \".%@\"?",
        u"Changing the extension of a file can prevent it from being previewed properly.  Change the extension on this file?",
        u"Checking for New Account Types",
        u"Choose",
        u"Contents Unavailable",
        u"Creation Date Unknown",
        u"Delete",
        u"Delete %d item",
        u"Delete %d items",
        u"Deleting %d item",
        u"Deleting %d items",
        u"Description",
        u"Dismiss",
        u"Document is password protected",
        u"Done",
        u"Download",
        u"E-mail",
        u"E-mail Attachments",
        u"Edit",
        u"Error Adding Folder",
        u"Error Deleting Files",
        u"Error adding folder",
        u"Error while mailing attachment",
        u"File Is Locked",
        u"File Size Not Available",
        u"File names cannot start with \".\" nor contain the \"/\" or \":\" characters.",
        u"Images",
        u"Internal error",
        u"Invalid Account Settings",
        u"Keep .%@",
        u"Loading",
        u"Loading a File",
        u"Loading...",
        u"Mailing files...",
        u"Member",
        u"Member or E-mail",
        u"Modification Date Unknown",
        u"Move",
        u"Network error has occurred. Please try again later.",
        u"OK",
        u"On %@",
        u"Password",
        u"Photo Albums",
        u"Please choose a destination",
        u"Preparing Copy Operation...",
        u"Preview Generation Error",
        u"Rename Error",
        u"Renaming...",
        u"Required",
        u"Save",
        u"Send",
        u"Storage service is not supported",
        u"The account settings for this service were not recognized by the server.  Please check the account settings and try again.",
        u"The account settings you have provided could not be validated with the server.  Would you like to edit the settings, or save them anyway?",
        u"The contents of the directory could not be retrieved. Please check the network connection and account settings.",
        u"The database of saved storage services could not be opened",
        u"The description cannot be empty",
        u"The name \"%@\" is already taken. Please choose a different name.",
        u"This file is currently locked.  Please make sure that it is not open on another device or computer.",
        u"This folder is empty.",
        u"To access your files stored online, tap Edit, tap your online storage, and enter your password",
        u"Use .%@",
        u"Validation failed",
        u"Web View Error",
        u"You are currently loading a file.  Opening a new file will cancel this process. Would you like to Resume loading a file or Open the new file?",
        u"You cannot save the file with different extension.",
        // The mail attachments' list and account editor.
        u"Attachments",
        u"Downloading...",
        u"Downloading file...",
        u"Downloading %d of %d files",
        u"E-mails:",
        u"Enter e-mails list for attachments",
        u"Enter each e-mail address you access from your iPhone. Press return after each e-mail address.  After you select save, check each e-mail address for further instructions.",
        // A setting, the transfer password or the passcode that could not be written.
        u"Setting Not Saved",
        u"The change could not be written to this device's storage. The setting keeps its earlier value.",
        u"Password Not Saved",
        u"The password could not be written to this device's storage. The password stored before is kept.",
        u"Passcode Not Set",
        u"The passcode could not be written to this device's storage. No passcode is set.",
        u"Passcode Not Removed",
        u"The change could not be written to this device's storage. The passcode stays set.",
        // The Wi-Fi upload form's report of the files it did not store as sent.
        u"Not every file was stored as it was sent:",
        u"The form sent no name for this file.",
        u"The name holds a character that file names cannot hold.",
        u"The name is a path through folders, not a file name.",
        u"Names that begin with .zv-upload-, .zv-download- or .zv-copy- are kept for files in progress.",
        u"This is not a file name.",
        u"The file could not be stored in this folder.",
        u"The name was too long for this folder, so it was stored as",
    };
    // Each text is its own key, so the bundle must answer with exactly the key, placeholders such
    // as %@ and %d included. The fallback "(missing)" equals none of the keys, which makes an
    // absent entry fail. Singular and plural forms, such as "Delete %d item" and "Delete %d
    // items", are separate entries.
    for (const char16_t* key : texts)
        EXPECT_EQ(key, bundle->localizedString(key, u"(missing)")) << shell_text::utf8(key);
}

// Follows a real file and a real folder from a repository on disk to their icons. It works on
// state shared by the whole process (main screen, resource bundle, image cache), so the set-up
// comes before the first icon and the bundle and cache are cleared at the end.
TEST(StowboxBundle, ItemIconsLoadScaledAndGrey)
{
    // Fixes the screen at scale 1 before any icon is asked for, so the result does not hang on
    // what an earlier test configured.
    pf::Screen::main().configure(pf::Size{320, 480}, 1);
    // The shell's code reaches its resources through this global, so it must be set before the
    // first icon is requested.
    gStowboxResBundle = stowbox();
    std::string pattern = zvtest::tempPattern("zv-icons-");
    // mkdtemp writes the final name into the buffer it is given, which is why it gets the string's
    // own characters and not a constant. The result is copied into root.
    const std::string root = mkdtemp(&pattern[0]);
    // The repository needs a real entry to find. One byte is no readable spreadsheet, so the icons
    // expected below cannot depend on the file's contents.
    FILE* f = std::fopen((root + "/a.xls").c_str(), "wb");
    std::fputs("x", f);
    std::fclose(f);
    // Item paths start at this root: "/a.xls" is the file just written and "/" is the temporary
    // folder itself.
    RVLocalRepository repository("local", root);
    auto item = FileListItem::fileListItemForRepositoryItem(repository.itemAtRelativePath("/a.xls", nullptr));
    // Enlarged to the size asked (a 48-point icon drawn at 96).
    pf::ImageRef big = item->iconForSize(pf::Size{96, 96});
    // Stops before the size is read from a null image.
    ASSERT_TRUE(big);
    // Only the width is compared, with any fraction dropped.
    EXPECT_EQ(96, int(big->size().w));
    EXPECT_TRUE(item->grayIconForSize(pf::Size{32, 32}));
    EXPECT_TRUE(item->smallIcon());
    EXPECT_TRUE(FileListItem::iconViewFolderIcon());
    // The root stands in for any folder, so no second directory has to be made and removed.
    auto folder = FileListItem::fileListItemForRepositoryItem(repository.itemAtRelativePath("/", nullptr));
    EXPECT_EQ("FolderIcon.png", folder->iconFileName());
    // A folder has no small form, unlike the spreadsheet above; the picture list likewise holds
    // small icons for four document types and none for folders.
    EXPECT_FALSE(folder->smallIcon());
    // The global outlives the test, so it is emptied here and later tests do not find this bundle
    // in place.
    gStowboxResBundle.reset();
    // Drops pictures cached while the bundle was set, so later tests do not get them.
    UIImageExtensions::discardCache();
    // The file goes first, because rmdir removes only an empty directory.
    std::remove((root + "/a.xls").c_str());
    ::rmdir(root.c_str());
}
