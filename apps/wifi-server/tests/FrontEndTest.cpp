// The Wi-Fi front end: its pages and resources, observers, the activity
// indicator and the switching of transfers.
#include "apps/shell/helpers/ZVNetworkIndicator.h"
#include "apps/wifi-server/dav/HTTPWebDavItem.h"
#include "apps/wifi-server/tests/DavTestSupport.h"

#include "platform/foundation/PlatformString.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Takes the text from whichever ShellServices is current, so a test must have its services in
// place before calling. Formatting the expected date here, rather than writing it out, keeps the
// expectation free of the date format in use.
std::string utf8Date(double secondsSince1970)
{
    return zvplatform::PlatformString(ShellServices::current()->stringFromDate(secondsSince1970)).STLString();
}

// Counts matches that may overlap, because the search resumes one character after the start of the
// last match: "@@@" holds "@@" twice. The text sought must not be empty: an empty one matches at
// every position, which gives 4 for "abc".
size_t pageCount(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Templates that show their tokens plainly.
struct PlainTemplates
{
    // Each template wraps its tokens in a labelled bracket, so the finished page shows which
    // template produced each piece, in what order and with which values.
    PlainTemplates()
    {
        const std::string& w = folder.root;
        WifiFolder::write(w + "/header.html", "[head @@FILECOUNT @@APPNAME @@APP_NAME_NO_SPACES @@appname]");
        WifiFolder::write(w + "/footer.html", "[foot]");
        WifiFolder::write(w + "/breadcrumbrow.html", "[crumb @@Breadcrumb_Link|@@BREADCRUMB_TEXT]");
        WifiFolder::write(w + "/breadcrumbseperator.html", "[sep]");
        WifiFolder::write(w + "/uploadform.html", "[form]");
        WifiFolder::write(w + "/mainarea.html", "[main @@DIRLIST|@@FILELIST|@@FILEDETAILSLIST|@@UPLOAD_POSTBACK_URI|"
                                                "@@EXTERNALINFOWEBSITEURL|@@appname]");
        WifiFolder::write(w + "/mainarea-dirlist.html", "[dir @@DIRID @@DIRHREF @@DIRNAME]");
        WifiFolder::write(w + "/mainarea-filelist.html", "[file @@FILEID @@FILEICON @@FILENAME @@FILELISTITEMCLASS]");
        WifiFolder::write(w + "/mainarea-filedetailslist.html", "[detail @@FILEDETAILID @@FILENAME @@FILESIZE @@FILEURL]");
        // No 404.html: a missing template is empty text.
    }
    // The templates live as long as this object, so a test declares it before the fixture that
    // reads them; locals are destroyed in reverse order.
    WifiFolder folder;
};

} // namespace

TEST(WifiFrontEnd, FolderPageBreadcrumbRowsAndEscapes)
{
    PlainTemplates templates;
    DavFixture f;
    f.services->www = templates.folder.root;
    // Parents come first, as mkdir makes one level at a time. The space in the name is what the
    // %20 in the links below tests.
    mkdir(f.docs("/A B").c_str(), 0700);
    mkdir(f.docs("/A B/c").c_str(), 0700);
    mkdir(f.docs("/A B/c/<b>&dir").c_str(), 0700);
    mkdir(f.docs("/A B/c/plain").c_str(), 0700);
    // Two bytes, which the page must show as "2 bytes"; the empty file below gives "0 KB", and the
    // one of 2048 bytes gives "2.0 KB".
    WifiFolder::write(f.docs("/A B/c/x<y>&z.doc"), "12");
    WifiFolder::write(f.docs("/A B/c/two.xls"), "");
    WifiFolder::write(f.docs("/A B/c/'q\".txt"), std::string(2048, 'a'));

    // The root: one entry, no separator.
    HTTPWebDavItem root("/", f.docs(), nullptr, nullptr);
    std::string page = f.front->htmlPageContentForHTTPWebDavItem(root);
    // Compares everything up to the end of "[form]", which is 6 characters long. If that marker
    // were absent, npos + 6 would wrap round to 5 and the comparison would fail on a
    // five-character piece. The lower-case @@appname stays as it is in the header, since tokens
    // are matched by case there.
    EXPECT_EQ(page.substr(0, page.find("[form]") + 6),
              "[head 0 Zelvane Office Zelvane @@appname][crumb /|Files on &lt;my&gt; device][form]");

    // The item is named by its encoded path with a closing slash. The breadcrumb links keep the
    // encoding and drop that slash ("/A%20B/c"), while their texts are decoded ("A B").
    HTTPWebDavItem folder("/A%20B/c/", f.docs(), nullptr, nullptr);
    page = f.front->htmlPageContentForHTTPWebDavItem(folder);
    // Three files counted, folders not; three breadcrumb entries.
    EXPECT_EQ(page.substr(0, page.find("[form]") + 6),
              "[head 3 Zelvane Office Zelvane @@appname][crumb /|Files on &lt;my&gt; device][sep][crumb /A%20B|A B]"
              "[sep][crumb /A%20B/c|c][form]");
    EXPECT_EQ(pageCount(page, "[dir dir_list_item_"), 2u);
    // The escaped form must be present and the raw form absent, as a page could otherwise hold
    // both, one in a row and one in a link.
    EXPECT_NE(page.find("&lt;b&gt;&amp;dir"), std::string::npos);
    EXPECT_EQ(page.find("<b>&dir"), std::string::npos);
    EXPECT_NE(page.find("x&lt;y&gt;&amp;z.doc"), std::string::npos);
    EXPECT_NE(page.find("&#39;q&quot;.txt"), std::string::npos);
    EXPECT_EQ(page.find("x<y>"), std::string::npos);
    // File rows are numbered apart from folder rows.
    EXPECT_NE(page.find("[file file_list_item_0 <img src=\"/~/"), std::string::npos);
    // Numbers start at 0, so three files end at 2 and a row numbered 3 must not exist.
    EXPECT_NE(page.find("file_list_item_2"), std::string::npos);
    EXPECT_EQ(page.find("file_list_item_3"), std::string::npos);
    EXPECT_NE(page.find(" file_list_item]"), std::string::npos);
    EXPECT_NE(page.find("[detail file_list_detail_0 "), std::string::npos);
    EXPECT_NE(page.find(" 2.0 KB "), std::string::npos);
    EXPECT_NE(page.find(" 0 KB "), std::string::npos);
    EXPECT_NE(page.find(" 2 bytes "), std::string::npos);
    // The tail of the main area: the upload address is "/" even on the page of a subfolder, and
    // @@appname, left alone in the header, is filled in here.
    EXPECT_NE(page.find("|/|https://example.org/zelvane|Zelvane Office]"), std::string::npos);
    // The size is checked first, because size() - 6 would wrap round on a shorter page.
    EXPECT_TRUE(page.size() > 6 && page.compare(page.size() - 6, 6, "[foot]") == 0);
    // The error page: a missing template is empty.
    EXPECT_EQ(f.front->htmlErrorPageContent(), "[head 0 Zelvane Office Zelvane @@appname][foot]");
}

TEST(WifiFrontEnd, NamesNeverBecomePageTokens)
{
    // No plain templates here: the page comes from the fixture's own, whose rows carry the id
    // attributes counted below.
    DavFixture f;
    // Names that spell the page's tokens, a folder among them.
    const char* files[] = {"@@FILELIST", "@@FILEDETAILSLIST.doc", "a@@FILENAME@@FILEURL", "@@DIRLIST@@FILEICON"};
    for (const char* name : files)
        WifiFolder::write(f.docs("/") + name, "x");
    mkdir(f.docs("/@@FILELIST@@DIRLIST").c_str(), 0700);
    // A file copied in with its old date: made no later than it was changed.
    const std::string old = f.docs("/old.doc");
    WifiFolder::write(old, "y");
    // The first entry is the access time, the second the modification time. Both are set back,
    // while the file itself has only just been made.
    const struct timespec times[2] = {{978307200, 0}, {978307200, 0}}; // 2001-01-01
    ASSERT_EQ(utimensat(AT_FDCWD, old.c_str(), times, 0), 0);
    HTTPWebDavItem root("/", f.docs(), nullptr, nullptr);
    const std::string page = f.front->htmlPageContentForHTTPWebDavItem(root);
    // Four token names and old.doc make five rows. A name expanded as a token would insert a whole
    // list again and raise these counts.
    EXPECT_EQ(pageCount(page, "id=\"file_list_item_"), 5u);
    EXPECT_EQ(pageCount(page, "id=\"file_list_detail_"), 5u);
    EXPECT_EQ(pageCount(page, "id=\"dir_list_item_"), 1u);
    // No token is left unfilled, and no name brings its own at signs, which appear as &#64;
    // instead.
    EXPECT_EQ(pageCount(page, "@@"), 0u);
    EXPECT_NE(page.find("&#64;&#64;FILELIST&#64;&#64;DIRLIST"), std::string::npos);
    EXPECT_NE(page.find(">a&#64;&#64;FILENAME&#64;&#64;FILEURL</a>"), std::string::npos);
    const std::string date = utf8Date(978307200);
    const size_t row = page.find(">old.doc</a>");
    // Stops the test here, as substr with npos as its start would throw.
    ASSERT_NE(row, std::string::npos);
    // Only the cells from the file's name to the end of its row, so that dates of other rows are
    // not counted. The old date must stand there twice; a creation date of today would leave it
    // there once.
    const std::string cells = page.substr(row, page.find("</tr>", row) - row);
    EXPECT_EQ(pageCount(cells, date), 2u) << cells;
}

TEST(WifiFrontEnd, ResourceUrls)
{
    DavFixture f;
    // A path can be claimed as a resource and still have nothing to serve, so the two answers are
    // kept apart: "/~/nothing.css" is claimed, but gives no address.
    struct Case
    {
        const char* path;
        bool resource;
        const char* url; // null: no resource found
    } cases[] = {
        {"/~/css/style.css", true, "/css/style.css"},
        {"/favicon.ico", true, "/images/Zelvane_favicon.ico"},
        {"/FAVICON.ICO", true, "/images/Zelvane_favicon.ico"},
        {"/FaViCoN.ico?x=1", true, "/images/Zelvane_favicon.ico"},
        {"/~/DocumentIcon.png", true, "/DocumentIcon.png"},
        {"/~/images/DocumentIcon.png", true, "/DocumentIcon.png"},
        {"/~/nothing.css", true, nullptr},
        {"/~/404.html", true, nullptr},
        {"/~/en.lproj/404.html", true, nullptr},
        {"/~/../secret", true, nullptr},
        {"/~x/a", false, nullptr},
        {"/a/~/b", false, nullptr},
    };
    for (const Case& c : cases) {
        // The "/~/" must open the path and be complete: "/a/~/b" and "/~x/a" are ordinary items.
        // The icon's name is matched in either case, and its query is ignored.
        EXPECT_EQ(f.front->isResourceLocalItemURLString(c.path), c.resource) << c.path;
        if (!c.resource)
            continue;
        std::string url, root;
        const bool found = f.front->generateResorceURLString(url, root, c.path);
        EXPECT_EQ(found, c.url != nullptr) << c.path;
        if (found)
        {
            EXPECT_EQ(url, c.url) << c.path;
        }
    }
}

TEST(WifiFrontEnd, ObserversSwitchingAndIndicator)
{
    WifiFolder folder;
    auto services = std::make_shared<DavTestServices>();
    // Transfers are off before the front end is made, so it must not be running until the test
    // switches them on.
    services->transfers = false;
    services->documents = folder.root;
    ShellServices::setCurrent(services);
    struct Observer : WevDavServerObserver
    {
        std::string log;
        void webDavServerStarted() override { log += "started;"; }
        void webDavServerStopped() override { log += "stopped;"; }
    };
    // Held by the test for its whole length, because the front end gets only a weak reference.
    auto observer = std::make_shared<Observer>();
    {
        // The inner block ends the front end's life before the current services are cleared at the
        // end of the test.
        HTTPWebDavServerReceptionist front(folder.root);
        EXPECT_FALSE(front.isRunning());
        // Before a start this is the preset port; once running, the test asks only for a port
        // other than 0.
        EXPECT_EQ(front.serverPort(), HTTPWebDavServerReceptionist::kServerPort);
        front.addObserver(pf::Weak<WevDavServerObserver>(std::shared_ptr<WevDavServerObserver>(observer)));
        // The switch both starts the server and tells the observers, whereas stopServer and
        // startServer below leave the log unchanged.
        front.setTransfersEnabled(true);
        EXPECT_TRUE(front.isRunning());
        EXPECT_NE(front.serverPort(), 0);
        // Stopping and starting around the background tells nobody.
        front.stopServer();
        EXPECT_TRUE(front.startServer());
        EXPECT_EQ(observer->log, "started;");
        // Traffic shows the indicator; it goes half a second after the end.
        DavClient client(uint16_t(front.serverPort()), "Zelvane", "s3cret");
        EXPECT_EQ(client.request("GET", "/").status, 200);
        EXPECT_TRUE(ZVNetworkIndicator::showingNetworkActivity());
        // At most 100 turns of 0.02 seconds, about two seconds: well over the half second needed,
        // yet the loop ends if the indicator stays on.
        for (int i = 0; i < 100 && ZVNetworkIndicator::showingNetworkActivity(); ++i)
            pf::RunLoop::main().runOnce(0.02);
        EXPECT_FALSE(ZVNetworkIndicator::showingNetworkActivity());
        front.setTransfersEnabled(false);
        EXPECT_FALSE(front.isRunning());
        EXPECT_EQ(observer->log, "started;stopped;");
        // A start that fails (no password) still tells the observers.
        front.setAuthenticationEnabled(true);
        // Authentication is on with an empty password, so the start fails. The log still gains
        // "started;" although isRunning() is false, so observers cannot take that call as proof of
        // a running server.
        front.setPassword(u"");
        front.setTransfersEnabled(true);
        EXPECT_FALSE(front.isRunning());
        EXPECT_EQ(observer->log, "started;stopped;started;");
        // Application locks.
        const std::string token = front.addResourceLockItemForAbsolutePath(folder.root + "/a.doc");
        // A token other than the lock's own finds the item locked. Once the lock is removed with
        // its token, even an empty token finds it free.
        EXPECT_TRUE(front.isItemLockedAtAbsolutePath(folder.root + "/a.doc", "other"));
        EXPECT_TRUE(front.removeResourceLockItemForAbsolutePath(folder.root + "/a.doc", token));
        EXPECT_FALSE(front.isItemLockedAtAbsolutePath(folder.root + "/a.doc", ""));
    }
    EXPECT_NE(services->log.find("wifi server: start, port "), std::string::npos);
    ShellServices::setCurrent(nullptr);
}
