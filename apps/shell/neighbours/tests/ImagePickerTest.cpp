// The shell's image picker over the photo library's folder: which folder
// the environment names, which files it lists (PNG and JPEG at the top,
// by name), pictures decoded or refused (a side above the decoder's limit
// from the header alone), and a tapped row handing its picture to the
// delegate (an unreadable one shows an alert and hands nothing).
#include "apps/shell/neighbours/ImagePicker.h"
#include "platform/controls/PfAlertView.h"
#include "platform/controls/PfTableView.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfImagePng.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace image_picker_test {

namespace fs = std::filesystem;

// Records the size of each picture handed over, so that a test can tell both how many arrived and
// which ones.
struct Receiver : ZVImagePickerDelegate
{
    std::vector<pf::Size> picked;
    void imagePickerDidFinishPickingImage(ZVImagePickerProtocol&, const pf::ImageRef& image) override
    {
        picked.push_back(image->size());
    }
};

// An environment variable set for one test, put back afterwards.
struct EnvVar
{
    std::string name;
    std::optional<std::string> old;
    EnvVar(const char* n, const std::string& value) : name(n)
    {
        // old stays without a value when the variable was not set, which is different from being
        // set to an empty string: the destructor then removes the variable.
        if (const char* v = std::getenv(n))
            old = v;
        setenv(n, value.c_str(), 1);
    }
    // Removes the variable for the rest of the test; the destructor still puts the old value back.
    void unset() { unsetenv(name.c_str()); }
    ~EnvVar()
    {
        if (old)
            setenv(name.c_str(), old->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

class ImagePickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fontconfig reads this when it loads its configuration, so it is set before a window
        // exists.
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        // mkdtemp writes the unique name over the six X characters, so the template must be a
        // writable array.
        char tmpl[] = "/tmp/zvimagepickerXXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        dir = tmpl;
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
    }
    // An alert left showing is answered, so that it goes with its window.
    static void answerAlerts(pf::View& view)
    {
        // Walks a copy of the list, because dismissing an alert may take views out of the live
        // one. Subviews are handled before the view itself.
        for (const auto& sub : std::vector<pf::Ref<pf::View>>(view.subviews()))
            answerAlerts(*sub);
        if (auto* alert = dynamic_cast<pf::AlertView*>(&view))
            if (alert->isVisible())
                alert->dismissWithClickedButtonIndex(0, false);
    }
    void TearDown() override
    {
        // The order matters: alerts are answered while their windows exist, then the window is let
        // go, and the run loop finishes queued work while the virtual clock is still installed.
        for (pf::Window* w : pf::Window::windows())
            answerAlerts(*w);
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Application::shared().reset();
        // The installed clock is a member of this fixture, so it is taken out before the fixture
        // is destroyed.
        pf::Clock::install(nullptr);
        std::error_code ec;
        // The form with an error code does not throw, so a failed removal does not fail the test.
        fs::remove_all(dir, ec);
    }
    // Encodes a blank bitmap with the platform's own encoder, so the file is a real PNG whose size
    // is all that the tests look at.
    void writePng(const std::string& path, int w, int h)
    {
        pg::ImageRef bitmap = pg::Image::blank(w, h);
        const std::vector<uint8_t> png = pf::UIImagePNGRepresentation(pf::Image::withBitmap(bitmap));
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    }
    static void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

    pf::VirtualClock clock;
    std::string dir;
    pf::Ref<pf::Window> window;
};

TEST_F(ImagePickerTest, ThePicturesFolderComesFromTheEnvironment)
{
    // All four variables are set so that the settings of the user who runs the tests cannot leak
    // in. Each unset() then uncovers the next source: ZELVANE_PHOTOS, XDG_PICTURES_DIR, and last
    // the Pictures folder in HOME.
    EnvVar home("HOME", dir);
    EnvVar config("XDG_CONFIG_HOME", dir + "/config");
    EnvVar photos("ZELVANE_PHOTOS", dir + "/photos");
    EnvVar pictures("XDG_PICTURES_DIR", dir + "/pictures");
    EXPECT_EQ(pf::ImagePickerController::photosFolder(), dir + "/photos");
    photos.unset();
    EXPECT_EQ(pf::ImagePickerController::photosFolder(), dir + "/pictures");
    pictures.unset();
    EXPECT_EQ(pf::ImagePickerController::photosFolder(), dir + "/Pictures");
    fs::create_directories(dir + "/config");
    // Written only now, because the check above needs the configuration file to be absent. Its
    // entry wins over the default folder, its comment line is skipped, and $HOME stands for dir.
    writeText(dir + "/config/user-dirs.dirs", "# the user's folders\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(pf::ImagePickerController::photosFolder(), dir + "/Bilder");
}

TEST_F(ImagePickerTest, ListsThePngAndJpegFilesAtTheTopByName)
{
    // Left out of the result are the file in a subfolder, the directory named like a picture, the
    // hidden file, the GIF and the file called just "png". The extension's case does not matter.
    fs::create_directories(dir + "/sub");
    fs::create_directories(dir + "/folder.png");
    writePng(dir + "/b.png", 4, 4);
    writePng(dir + "/A.PNG", 4, 4);
    writePng(dir + "/sub/c.png", 4, 4);
    writePng(dir + "/.hidden.png", 4, 4);
    // One letter is no JPEG, yet the file is listed: the listing goes by name and does not decode.
    writeText(dir + "/d.jpeg", "x");
    writeText(dir + "/e.JPG", "x");
    writeText(dir + "/f.gif", "x");
    writeText(dir + "/png", "x");
    const std::vector<std::string> got = pf::ImagePickerController::photoFiles(dir);
    EXPECT_EQ(got, (std::vector<std::string>{dir + "/A.PNG", dir + "/b.png", dir + "/d.jpeg", dir + "/e.JPG"}));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(pf::ImagePickerController::photoFiles(dir + "/none").empty());
}

TEST_F(ImagePickerTest, PicturesAreDecodedOrRefused)
{
    writePng(dir + "/ok.png", 30, 20);
    writeText(dir + "/text.png", "not a picture");
    writeText(dir + "/empty.png", "");
    pf::ImageRef ok = pf::ImagePickerController::pictureAtPath(dir + "/ok.png");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->size().w, 30);
    EXPECT_EQ(ok->size().h, 20);
    // Every refusal is a null image, whether the file holds other data, holds nothing or is
    // missing.
    EXPECT_FALSE(pf::ImagePickerController::pictureAtPath(dir + "/text.png"));
    EXPECT_FALSE(pf::ImagePickerController::pictureAtPath(dir + "/empty.png"));
    EXPECT_FALSE(pf::ImagePickerController::pictureAtPath(dir + "/missing.png"));

    // A PNG header claiming 20000 x 20000 pixels, with nothing after it, is
    // refused before any pixel memory is taken.
    std::vector<unsigned char> header = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                         0, 0, 0x4E, 0x20, 0, 0, 0x4E, 0x20, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    std::ofstream(dir + "/huge.png", std::ios::binary).write(reinterpret_cast<const char*>(header.data()),
                                                            header.size());
    EXPECT_FALSE(pf::ImagePickerController::pictureAtPath(dir + "/huge.png"));
}

TEST_F(ImagePickerTest, ATappedRowHandsItsPictureToTheDelegate)
{
    EnvVar photos("ZELVANE_PHOTOS", dir);
    writePng(dir + "/a.png", 40, 10);
    writeText(dir + "/b.jpg", "broken");
    pf::Ref<ImagePicker> picker = ImagePicker::create();
    auto receiver = std::make_shared<Receiver>();
    picker->setDelegate(receiver);
    pf::Ref<pf::ViewController> page = picker->controller();
    ASSERT_EQ(page.get(), &picker->photoList());
    pf::ViewController::setRootViewController(*window, page);
    // Lets the page settle in its window before row positions are read.
    pf::Driver::runUntilIdle();
    pf::TableView& table = picker->photoList().tableView();
    // Rows follow the listing's order by name: row 0 is a.png and row 1 is b.jpg.
    ASSERT_EQ(table.numberOfRowsInSection(0), 2);
    for (int row = 0; row < 2; ++row)
    {
        // The null target asks for the rectangle in the coordinates that the tap uses; the tap
        // then hits the middle of the row.
        const pg::Rect r = table.convertRectToView(table.rectForRowAtIndexPath(pf::IndexPath{0, row}), nullptr);
        pf::Driver::tap(pg::Point{r.x + r.w / 2, r.y + r.h / 2});
    }
    // Two taps, one picture. The broken file has to be tapped last, since its alert stays up until
    // TearDown answers it.
    ASSERT_EQ(receiver->picked.size(), 1u);
    EXPECT_EQ(receiver->picked[0].w, 40);
    EXPECT_EQ(receiver->picked[0].h, 10);
    // The broken file's row: an alert, no picture.
    EXPECT_NE(pf::Driver::dumpTree().find("The picture cannot be read."), std::string::npos);
    pf::ViewController::setRootViewController(*window, nullptr);
}

} // namespace image_picker_test
