// zelvane app-run's picture viewer and web-based preview in the running
// application: pictures of every registered kind opened from a folder,
// fitted, scaled down above 1024 pixels, zoomed, stepped through, shown
// full screen and in a slide show that ends with the folder; the lines of
// the viewers and the navigation, and the snapshots against references.
#include "platform/graphics/PgImage.h"
#include "platform/graphics/tests/PgTestSupport.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace app_run_viewers_test {

struct ViewersRun
{
    pgtest::TempDir dir;
    std::string home = dir.path + "/home";
    std::string out = dir.path + "/out";
    std::string log;

    ViewersRun()
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        std::filesystem::create_directories(home + "/Documents");
        std::filesystem::create_directories(out);
    }

    // Runs the script and keeps the viewers' and the navigation's lines.
    HostResult run(const std::string& script)
    {
        const std::string path = dir.path + "/s.txt";
        std::ofstream(path) << script;
        const HostResult r = runHost({"app-run", path, "--home", home, "--out", out});
        std::stringstream lines(r.out);
        std::string line;
        const std::regex kept(R"(^(viewer: |web: |present |reload |next|prev|progress|slide-out|snapshot: |touch: ))");
        const std::regex registration(R"(^viewer: \S+ for )");
        log.clear();
        while (std::getline(lines, line))
            if (std::regex_search(line, kept) && !std::regex_search(line, registration))
                log += line + "\n";
        return r;
    }

    // Each picture against its committed reference.
    void compare(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
        {
            const std::string ours = out + "/" + name + ".png";
            const std::string reference =
                std::string(ZV_SOURCE_DIR) + "/tools/zelvane/tests/data/snapshots/viewers-" + name + ".png";
            const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
            if (update && std::string(update) == "1")
            {
                std::filesystem::copy_file(ours, reference, std::filesystem::copy_options::overwrite_existing);
                continue;
            }
            const HostResult same = runImageDiff({ours, reference});
            EXPECT_EQ(same.status, 0) << name << ": " << same.out << same.err;
        }
    }
};

// The folder's pictures, made with PIL: gradients of several sizes in each
// registered kind, and a PNG that is not one.
void makePictures(const std::string& folder)
{
    const std::string script =
        "import sys\nfrom PIL import Image\nd = sys.argv[1] + '/'\n"
        "def grad(w, h):\n"
        "    im = Image.new('RGB', (w, h))\n"
        "    im.putdata([(x * 255 // max(1, w - 1), y * 255 // max(1, h - 1), 128) for y in range(h) for x in range(w)])\n"
        "    return im\n"
        "grad(1024, 768).save(d + 'a_1024x768.png')\n"
        "grad(1025, 10).save(d + 'b_1025x10.png')\n"
        "grad(2048, 1536).save(d + 'c_2048x1536.jpg')\n"
        "open(d + 'd_broken.png', 'wb').write(b'\\x89PNG\\r\\n\\x1a\\n broken')\n"
        "grad(100, 60).convert('P').save(d + 'e_small.gif')\n"
        "grad(30, 20).save(d + 'f.tif')\n"
        "grad(30, 20).save(d + 'g.bmp')\n"
        "grad(32, 32).save(d + 'h.ico')\n";
    std::filesystem::create_directories(folder);
    const HostResult r = runProgram(ZV_PYTHON, {"-c", script, folder});
    ASSERT_EQ(r.status, 0) << r.err;
}

// Fitting (1024 x 768 kept, 1025 x 10 and 2048 x 1536 scaled down, small
// pictures at their own size), an unreadable picture ignored, every kind
// stepped through; a pinch enters full-screen mode, a tap leaves it; a tap
// on the toolbar's buttons does not enter it; a move does, and in
// full-screen mode a tap where the hidden bar was brings the bars back.
TEST(AppRunViewers, PictureViewerFitsScalesAndSteps)
{
    ViewersRun app;
    makePictures(app.home + "/Documents/Pictures");
    const HostResult r = app.run(R"(launch
list local /Pictures
open 0
tick 1
snapshot fitted
pinch 160 228 40 120
tick 1
snapshot zoomed
viewer tap 160 240
tick 1
next
tick 1
next
tick 1
next
tick 1
next
tick 1
snapshot small
next
tick 1
next
tick 1
next
tick 1
next check
prev check
viewer tap 160 240
tick 1
snapshot full
viewer tap 160 240
tick 1
viewer tap 20 470
tick 1
viewer drag 160 200
tick 1
viewer tap 300 30
tick 1
close
tick 1
)");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(app.log, R"(present ImageViewerController public.png Documents/Pictures/a_1024x768.png
viewer: a_1024x768.png 1024x768 scale 0.3125 zoom 4.8
viewer: slid in
snapshot: fitted
viewer: full screen on
snapshot: zoomed
touch: single tap on ScrollView
viewer: full screen off
reload 1 ImageViewerController public.png Documents/Pictures/b_1025x10.png
progress "Loading..." spin cancel=0
next: YES
progress-hide
viewer: b_1025x10.png 1024x10 scale 0.3125 zoom 4.8
reload 2 ImageViewerController public.jpeg Documents/Pictures/c_2048x1536.jpg
progress "Loading..." spin cancel=0
next: YES
progress-hide
viewer: c_2048x1536.jpg 1024x768 scale 0.3125 zoom 4.8
reload 3 ImageViewerController public.png Documents/Pictures/d_broken.png
viewer: not a picture, d_broken.png
next: YES
reload 4 ImageViewerController com.compuserve.gif Documents/Pictures/e_small.gif
viewer: e_small.gif 100x60 scale 1 zoom 1.5
next: YES
snapshot: small
reload 5 ImageViewerController public.tiff Documents/Pictures/f.tif
viewer: f.tif 30x20 scale 1 zoom 1.5
next: YES
reload 6 ImageViewerController com.microsoft.bmp Documents/Pictures/g.bmp
viewer: g.bmp 30x20 scale 1 zoom 1.5
next: YES
reload 7 ImageViewerController com.microsoft.ico Documents/Pictures/h.ico
viewer: h.ico 32x32 scale 1 zoom 1.5
next: YES
next check: NO
prev check: YES
touch: single tap on ScrollView
viewer: full screen on
snapshot: full
touch: single tap on ScrollView
viewer: full screen off
reload 6 ImageViewerController com.microsoft.bmp Documents/Pictures/g.bmp
viewer: g.bmp 30x20 scale 1 zoom 1.5
touch: single tap on Button
viewer: full screen on
touch: single tap on ScrollView
viewer: full screen off
slide-out
viewer: slid out
)");
    app.compare({"fitted", "zoomed", "small", "full"});
}

// The slide show from the first picture: one picture every 3.5 seconds,
// past the unreadable one, until the last; then it stops, full-screen mode
// ends and Play shows again.
TEST(AppRunViewers, SlideShowRunsToTheEndOfTheFolder)
{
    ViewersRun app;
    makePictures(app.home + "/Documents/Pictures");
    const HostResult r = app.run(R"(launch
list local /Pictures
open 2
tick 1
viewer play
tick 3.4
tick 0.2
tick 3.5
tick 3.5
tick 3.5
tick 3.5
tick 3.5
tick 1
snapshot stopped
)");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(app.log, R"(present ImageViewerController public.jpeg Documents/Pictures/c_2048x1536.jpg
progress "Loading..." spin cancel=0
progress-hide
viewer: c_2048x1536.jpg 1024x768 scale 0.3125 zoom 4.8
viewer: slid in
viewer: slideshow on
viewer: full screen on
reload 3 ImageViewerController public.png Documents/Pictures/d_broken.png
viewer: not a picture, d_broken.png
reload 4 ImageViewerController com.compuserve.gif Documents/Pictures/e_small.gif
viewer: e_small.gif 100x60 scale 1 zoom 1.5
reload 5 ImageViewerController public.tiff Documents/Pictures/f.tif
viewer: f.tif 30x20 scale 1 zoom 1.5
reload 6 ImageViewerController com.microsoft.bmp Documents/Pictures/g.bmp
viewer: g.bmp 30x20 scale 1 zoom 1.5
reload 7 ImageViewerController com.microsoft.ico Documents/Pictures/h.ico
viewer: h.ico 32x32 scale 1 zoom 1.5
viewer: slideshow off
viewer: full screen off
snapshot: stopped
)");
    app.compare({"stopped"});
}

// Next and previous follow the folder as it is while the viewer is open:
// another program adds a picture after the open one (it is the next),
// removes the one after the open one (it is stepped over, not shown gone)
// and adds one after the last (the toolbar's Next, disabled at the last
// picture, comes on and shows it).
TEST(AppRunViewers, StepsFollowTheFolderWhileAPictureIsShown)
{
    ViewersRun app;
    const std::string folder = app.home + "/Documents/Pictures";
    const std::string spare = app.home + "/Spare";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(spare);
    const HostResult made = runProgram(
        ZV_PYTHON, {"-c",
                    "import sys\nfrom PIL import Image\n"
                    "for path, w in zip(sys.argv[1:], range(10, 100, 10)):\n"
                    "    Image.new('RGB', (w, 20), (w, 90, 160)).save(path)\n",
                    folder + "/a.png", folder + "/c.png", folder + "/d.png", spare + "/b.png", spare + "/e.png"});
    ASSERT_EQ(made.status, 0) << made.err;
    const HostResult r = app.run(R"(launch
list local /Pictures
open 0
tick 1
replace Documents/Pictures/b.png Spare/b.png
tick 1
next
tick 1
rm Documents/Pictures/c.png
tick 1
next
tick 1
next check
replace Documents/Pictures/e.png Spare/e.png
tick 1
tap 292 458
tick 1
prev
tick 1
prev
tick 1
prev check
)");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(app.log, R"(present ImageViewerController public.png Documents/Pictures/a.png
viewer: a.png 10x20 scale 1 zoom 1.5
viewer: slid in
reload 1 ImageViewerController public.png Documents/Pictures/b.png
viewer: b.png 40x20 scale 1 zoom 1.5
next: YES
reload 2 ImageViewerController public.png Documents/Pictures/d.png
viewer: d.png 30x20 scale 1 zoom 1.5
next: YES
next check: NO
reload 3 ImageViewerController public.png Documents/Pictures/e.png
viewer: e.png 50x20 scale 1 zoom 1.5
touch: single tap on Button
reload 2 ImageViewerController public.png Documents/Pictures/d.png
viewer: d.png 30x20 scale 1 zoom 1.5
prev: YES
reload 1 ImageViewerController public.png Documents/Pictures/b.png
viewer: b.png 40x20 scale 1 zoom 1.5
prev: YES
prev check: YES
)");
}

// The web-based preview: an HTML page (the progress alert and the file
// processing notices around its load), scrolled, kept through a kill and
// brought back at its offset after the load; a link to the web recorded, not
// opened; a PDF's pages fitted to the width; a kind the view cannot show.
TEST(AppRunViewers, WebPreviewLoadsRestoresAndShowsKinds)
{
    ViewersRun app;
    const std::string web = app.home + "/Documents/Web";
    std::filesystem::create_directories(web);
    std::filesystem::copy_file(ZV_SOURCE_DIR "/platform/web/tests/data/words.html", web + "/words.html");
    std::ofstream(web + "/note.rtf") << "{\\rtf1 hello}";
    const HostResult made = runProgram(
        ZV_PYTHON, {"-c",
                    "import sys, cairo\ns = cairo.PDFSurface(sys.argv[1], 300, 400)\nc = cairo.Context(s)\n"
                    "c.set_source_rgb(0.8, 0.1, 0.1); c.rectangle(20, 20, 160, 90); c.fill()\n"
                    "c.show_page()\nc.set_source_rgb(0.1, 0.2, 0.8); c.rectangle(0, 0, 300, 400); c.fill()\n"
                    "c.show_page(); s.finish()\n",
                    web + "/pages.pdf"});
    ASSERT_EQ(made.status, 0) << made.err;
    const HostResult r = app.run(R"(launch
list local /Web
open 2
tick 1
snapshot html
viewer tap 115 171
tick 1
print log
viewer offset 0 120
app background
kill
launch
tick 1
snapshot html-restored
viewer tap 30 40
tick 1
list local /Web
open 1
tick 1
snapshot pdf
viewer tap 160 300
tick 1
viewer tap 160 300
tick 1
close
tick 1
open 0
tick 1
snapshot cannot
close
tick 1
print log
)");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(app.log, R"(present WebBasedPreviewController public.html Documents/Web/words.html
web: processing starts, "Loading a File"
progress "Loading" spin cancel=1
web: loaded
web: processing ends
progress-hide
viewer: slid in
snapshot: html
touch: single tap on WebCanvas
viewer: full screen on
viewer: offset 0 120
present WebBasedPreviewController public.html Documents/Web/words.html
web: processing starts, "Loading a File"
progress "Loading" spin cancel=1
web: loaded
web: processing ends
web: restore-data 0 120
progress-hide
viewer: slid in
snapshot: html-restored
slide-out
touch: single tap on Button
viewer: slid out
present WebBasedPreviewController com.adobe.pdf Documents/Web/pages.pdf
web: processing starts, "Loading a File"
progress "Loading" spin cancel=1
web: loaded
web: processing ends
progress-hide
viewer: slid in
snapshot: pdf
touch: single tap on WebCanvas
viewer: full screen on
touch: single tap on WebCanvas
viewer: full screen off
slide-out
viewer: slid out
present WebBasedPreviewController public.rtf Documents/Web/note.rtf
web: processing starts, "Loading a File"
progress "Loading" spin cancel=1
web: loaded
web: processing ends
progress-hide
viewer: slid in
snapshot: cannot
slide-out
viewer: slid out
)");
    EXPECT_NE(r.out.find("recorded: opened https://example.org/q4"), std::string::npos) << r.out;
    app.compare({"html", "html-restored", "pdf", "cannot"});
}

// An HTML page of colours opened in the web-based preview shows them as
// LibreOffice does: the pale yellow page, the green band behind a
// paragraph, the blue head cell and the pink cell, and words in red, blue
// and green (each colour's pixels counted in the snapshot).
TEST(AppRunViewers, WebPreviewShowsTheColoursOfAnHtmlPage)
{
    ViewersRun app;
    const std::string web = app.home + "/Documents/Web";
    std::filesystem::create_directories(web);
    std::filesystem::copy_file(ZV_SOURCE_DIR "/platform/web/tests/data/colours.html", web + "/colours.html");
    const HostResult r = app.run("launch\nlist local /Web\nopen 0\ntick 1\nsnapshot colours\n");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(app.log.find("present WebBasedPreviewController public.html Documents/Web/colours.html\n"),
              std::string::npos)
        << app.log;
    std::ifstream in(app.out + "/colours.png", std::ios::binary);
    const std::vector<unsigned char> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const pg::ImageRef shot = pg::Image::fromPng(png.data(), png.size());
    ASSERT_TRUE(shot);
    struct Kind
    {
        const char* what;
        std::function<bool(int r, int g, int b)> is;
        int least;
        int count = 0;
    };
    auto exactly = [](uint32_t rgb) {
        return [rgb](int r, int g, int b) { return uint32_t(r << 16 | g << 8 | b) == rgb; };
    };
    std::vector<Kind> kinds = {
        {"page", exactly(0xFFFFCC), 20000},
        {"band", exactly(0x99FF99), 2000},
        {"head cell", exactly(0x336699), 500},
        {"pink cell", exactly(0xFFCCCC), 500},
        {"red words", [](int r, int g, int b) { return r >= 0xB0 && g < 0x40 && b < 0x40; }, 20},
        {"blue words", [](int r, int g, int b) { return b >= 0xD0 && r < 0x40 && g < 0x40; }, 20},
        {"green words", [](int r, int g, int b) { return g >= 0x60 && g <= 0xA0 && r < 0x40 && b < 0x40; }, 20},
    };
    for (int y = 0; y < shot->height(); ++y)
        for (int x = 0; x < shot->width(); ++x)
        {
            const uint32_t p = shot->pixel(x, y);
            for (Kind& k : kinds)
                if (k.is(int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)))
                    ++k.count;
        }
    for (const Kind& k : kinds)
        EXPECT_GE(k.count, k.least) << k.what;
}

// An HTML page of spanning cells and styles (cells.html) opened in the
// web-based preview: its snapshot against the committed one (a head over
// two columns, a cell over two rows with its word in the middle, the style
// sheet's bold, fill, green italic and left head, the centred red line).
TEST(AppRunViewers, WebPreviewShowsSpanningCellsAndStyles)
{
    ViewersRun app;
    const std::string web = app.home + "/Documents/Web";
    std::filesystem::create_directories(web);
    std::filesystem::copy_file(ZV_SOURCE_DIR "/platform/web/tests/data/cells.html", web + "/cells.html");
    const HostResult r = app.run("launch\nlist local /Web\nopen 0\ntick 1\nsnapshot html-cells\n");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(app.log.find("present WebBasedPreviewController public.html Documents/Web/cells.html\n"),
              std::string::npos)
        << app.log;
    app.compare({"html-cells"});
}

// A PDF with text opened from the file list: the web-based preview draws
// its two lines (poppler's text through cairo) and the program goes on.
TEST(AppRunViewers, TextPdfOpensFromTheFileList)
{
    ViewersRun app;
    std::filesystem::create_directories(app.home + "/Documents/Text");
    std::filesystem::copy_file(ZV_SOURCE_DIR "/tools/zelvane/tests/data/web/hello.pdf",
                               app.home + "/Documents/Text/hello.pdf");
    const HostResult r = app.run("launch\nlist local /Text\nopen 0\ntick 1\nsnapshot pdf-text\nclose\ntick 1\n");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(app.log, R"(present WebBasedPreviewController com.adobe.pdf Documents/Text/hello.pdf
web: processing starts, "Loading a File"
progress "Loading" spin cancel=1
web: loaded
web: processing ends
progress-hide
viewer: slid in
snapshot: pdf-text
slide-out
viewer: slid out
)");
    app.compare({"pdf-text"});
}

// Tapped in the list: a saved web page (an archive made by a script from a
// page and two pictures) shows in the preview with its pictures; a damaged
// archive fails with the view's error; a drawing of a kind without a
// viewer opens in the preview too, which says it cannot show it.
TEST(AppRunViewers, SavedPagesAndOtherKindsOpenInThePreview)
{
    ViewersRun app;
    const std::string folder = app.home + "/Documents/Saved";
    std::filesystem::create_directories(folder);
    const HostResult page = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/platform/web/tests/make_webarchive.py", "page",
                                                   folder + "/page.webarchive"});
    ASSERT_EQ(page.status, 0) << page.err;
    const HostResult damaged = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/platform/web/tests/make_webarchive.py",
                                                      "damaged", app.dir.path + "/damaged"});
    ASSERT_EQ(damaged.status, 0) << damaged.err;
    std::filesystem::copy_file(app.dir.path + "/damaged/truncated.webarchive", folder + "/broken.webarchive");
    std::ofstream(folder + "/drawing.emf") << std::string("\x01\x00\x00\x00 not drawn here", 20);
    const HostResult r = app.run(R"(launch
list local /Saved
tick 1
row 0 2
tick 1
snapshot archive
close
tick 1
row 0 0
tick 1
press "OK"
tick 1
close
tick 1
row 0 1
tick 1
close
tick 1
print log
)");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(app.log, R"(present WebBasedPreviewController com.apple.webarchive Documents/Saved/page.webarchive
web: processing starts, "Loading a File"
progress "Loading" spin cancel=1
web: loaded
web: processing ends
touch: single tap on View
progress-hide
viewer: slid in
snapshot: archive
slide-out
viewer: slid out
present WebBasedPreviewController com.apple.webarchive Documents/Saved/broken.webarchive
web: processing starts, "Loading a File"
progress "Loading" spin cancel=1
web: failed NSURLErrorDomain -1016
web: processing ends
progress-hide
touch: single tap on View
viewer: slid in
touch: single tap on Button
slide-out
viewer: slid out
present WebBasedPreviewController - Documents/Saved/drawing.emf
web: processing starts, "Loading a File"
progress "Loading" spin cancel=1
web: loaded
web: processing ends
touch: single tap on View
progress-hide
viewer: slid in
slide-out
viewer: slid out
)");
    EXPECT_NE(r.out.find("alert: \"Web View Error\" \"The web archive is damaged and cannot be shown.\""),
              std::string::npos)
        << r.out;
    app.compare({"archive"});
}

// Turning to landscape enters full-screen mode (the preview before the
// turn, the picture viewer after it); back in portrait the bars return.
TEST(AppRunViewers, RotationEntersAndLeavesFullScreen)
{
    ViewersRun app;
    makePictures(app.home + "/Documents/Pictures");
    std::filesystem::create_directories(app.home + "/Documents/Page");
    std::filesystem::copy_file(ZV_SOURCE_DIR "/platform/web/tests/data/words.html",
                               app.home + "/Documents/Page/words.html");
    const HostResult r = app.run(R"(launch
list local /Page
open 0
tick 1
rotate landscapeleft
tick 1
rotate portrait
tick 1
close
tick 1
list local /Pictures
open 4
tick 1
rotate landscaperight
tick 1
rotate portrait
tick 1
print tree
)");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(app.log, R"(present WebBasedPreviewController public.html Documents/Page/words.html
web: processing starts, "Loading a File"
progress "Loading" spin cancel=1
web: loaded
web: processing ends
progress-hide
viewer: slid in
viewer: full screen on
viewer: full screen off
slide-out
viewer: slid out
present ImageViewerController com.compuserve.gif Documents/Pictures/e_small.gif
viewer: e_small.gif 100x60 scale 1 zoom 1.5
viewer: slid in
viewer: full screen on
viewer: full screen off
)");
    // The navigation bar is back on the viewer.
    EXPECT_NE(r.out.find("NavigationBar"), std::string::npos);
}

} // namespace app_run_viewers_test

namespace app_run_viewers_test {

// The viewer's own view and its scroll view in each tree the script
// printed: "FRAME | SCROLL FRAME | ORIGIN X".
std::vector<std::string> viewerFrames(const std::string& out)
{
    std::vector<std::string> found;
    const std::regex viewer(R"(\n  View frame ([^\n]+)\n    ScrollView frame (\S+ \S+ \S+ \S+) origin (\S+) )");
    for (std::sregex_iterator i(out.begin(), out.end(), viewer), end; i != end; ++i)
        found.push_back((*i)[1].str() + " | " + (*i)[2].str() + " | " + (*i)[3].str());
    return found;
}

// A picture turned with the phone: full screen, the viewer covers the whole
// window (the list behind it stays hidden) and its scroll view lies along
// the turned screen; with the bars back (a tap) it fills the area beside the
// status bar; back upright it fills the area below it, the picture from the
// left edge again and the navigation bar as wide as the screen.
TEST(AppRunViewers, TurnedViewerCoversTheScreen)
{
    ViewersRun app;
    makePictures(app.home + "/Documents/Pictures");
    const HostResult r = app.run(R"(launch
list local /Pictures
open 0
tick 1
rotate landscapeleft
tick 1
print tree
viewer tap 160 240
tick 1
print tree
rotate portrait
tick 1
print tree
)");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::vector<std::string> frames = viewerFrames(r.out);
    ASSERT_EQ(frames.size(), 3u) << r.out;
    EXPECT_EQ(frames[0], "0 0 320 480 | 0 20 480 256 | -80");
    EXPECT_EQ(frames[1], "20 0 300 480 | 0 20 480 236 | -80");
    EXPECT_EQ(frames[2], "0 20 320 460 | 0 20 320 396 | 0");
    const size_t last = r.out.rfind("\n  View frame 0 20 320 460\n    ScrollView");
    ASSERT_NE(last, std::string::npos);
    EXPECT_NE(r.out.find("    NavigationBar frame 0 0 320 44", last), std::string::npos) << r.out.substr(last);
}

} // namespace app_run_viewers_test
