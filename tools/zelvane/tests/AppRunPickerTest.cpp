// zelvane app-run's image picker over the documents folder, a storage
// service served from a folder and a pictures folder: the levels as a
// finger walks them, the grid against the folder as find and PIL classify
// it, the pictures handed over against PIL's decoding of their files, the
// screens against references, and a folder of many pictures, a picture
// whose body does not decode and a download that fails.
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/tests/PgTestSupport.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace app_run_picker_test {

namespace fs = std::filesystem;

struct PickerRun
{
    pgtest::TempDir dir;
    std::string home = dir.path + "/home";
    std::string documents = home + "/Documents";
    std::string photos = home + "/Pictures";
    std::string served = home + "/served";
    std::string out = dir.path + "/out";

    PickerRun()
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        setenv("ZELVANE_PHOTOS", photos.c_str(), 1);
        for (const std::string& d : {documents + "/Pics", documents + "/Empty", photos, served, out})
            fs::create_directories(d);
    }
    ~PickerRun()
    {
        unsetenv("ZELVANE_PHOTOS");
        std::error_code ec;
        fs::remove_all(home, ec);
        fs::remove_all(out, ec);
        fs::remove(dir.path + "/s.txt", ec);
        fs::remove(dir.path + "/make.py", ec);
        fs::remove(dir.path + "/pictures.txt", ec);
    }

    // Pictures with structure (a gradient and a disc), so that a shifted or
    // mirrored picture shows; "PATH,W,H" each, the kind from the extension.
    void pictures(const std::string& listing)
    {
        const std::string script = dir.path + "/make.py";
        std::ofstream(script) << "import sys\n"
                                 "from PIL import Image, ImageDraw\n"
                                 "for line in sys.stdin.read().split():\n"
                                 "    path, w, h = line.split(',')\n"
                                 "    w, h = int(w), int(h)\n"
                                 "    im = Image.new('RGB', (w, h))\n"
                                 "    px = im.load()\n"
                                 "    for y in range(h):\n"
                                 "        for x in range(w):\n"
                                 "            px[x, y] = (x * 255 // max(1, w - 1), y * 255 // max(1, h - 1), 96)\n"
                                 "    d = ImageDraw.Draw(im)\n"
                                 "    d.ellipse((w // 3, h // 4, w // 3 + min(w, h) // 3, h // 4 + min(w, h) // 3), "
                                 "fill=(250, 250, 40))\n"
                                 "    im.save('" + home + "/' + path)\n";
        std::ofstream(dir.path + "/pictures.txt") << listing;
        const HostResult r = runProgram(
            "/bin/sh", {"-c", std::string(ZV_PYTHON) + " " + script + " < " + dir.path + "/pictures.txt"});
        ASSERT_EQ(0, r.status) << r.err;
    }

    std::string python(const std::vector<std::string>& args)
    {
        const HostResult r = runProgram(ZV_PYTHON, args);
        EXPECT_EQ(0, r.status) << r.out << r.err;
        return r.out;
    }

    // The log from the end of the launch on, without the touches' and the
    // launch's lines, the albums' picture identifiers as ID.
    std::string run(const std::string& script, HostResult* result = nullptr)
    {
        std::ofstream(dir.path + "/s.txt") << script;
        const HostResult r = runHost({"app-run", dir.path + "/s.txt", "--home", home, "--out", out, "--stand-in-viewers"});
        EXPECT_EQ(0, r.status) << r.err << r.out;
        if (result)
            *result = r;
        std::stringstream lines(r.out);
        std::string log;
        bool started = false;
        for (std::string line; std::getline(lines, line);)
        {
            if (!started)
            {
                started = line == "launch: complete";
                continue;
            }
            if (line.rfind("touch: ", 0) == 0 || line.rfind("launch: ", 0) == 0 || line.rfind("wifi server: ", 0) == 0)
                continue;
            log += line + "\n";
        }
        return std::regex_replace(log, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"),
                                  "ID");
    }

    // The pixels of the picture saved against PIL's decoding of the file.
    void expectSameAsPil(const std::string& saved, const std::string& source)
    {
        const std::string reference = out + "/" + saved + "-pil.png";
        python({ZV_SOURCE_DIR "/tools/zelvane/tests/picker_reference.py", "decode", source, reference});
        const HostResult same = runImageDiff({out + "/" + saved + ".png", reference, "--exact"});
        EXPECT_EQ(0, same.status) << saved << ": " << same.out << same.err;
    }
};

// The lines of a log between two markers (the first from the start).
std::string between(const std::string& log, const std::string& from, const std::string& to)
{
    const size_t a = log.find(from);
    if (a == std::string::npos)
        return std::string();
    const size_t b = log.find(to, a + from.size());
    return log.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

// "section 0 ... "NAME" folder" as "folder NAME", section 1 as "picture NAME".
std::string gridAsReference(const std::string& grid)
{
    std::string out;
    std::istringstream lines(grid);
    static const std::regex icon("  section ([01]) row [0-9]+ icon [0-9]+ \"(.*)\" [a-z]+");
    for (std::string line; std::getline(lines, line);)
    {
        std::smatch m;
        if (std::regex_match(line, m, icon))
            out += std::string(m[1] == "0" ? "folder " : "picture ") + m[2].str() + "\n";
    }
    return out;
}

TEST(AppRunPicker, LocalPhotoAndRemotePicksAreTheFilesPictures)
{
    PickerRun run;
    run.pictures("Documents/a.png,40,20 Documents/B.jpg,37,23 Documents/c.gif,20,10 Documents/Pics/p.png,16,16 "
                 "Pictures/top.png,60,30 served/r.png,33,17");
    std::ofstream(run.documents + "/notes.txt") << "words";
    std::ofstream(run.documents + "/paper.pdf") << "%PDF-1.4 not a picture";
    const std::string log = run.run("launch\n"
                                    "picker open\n"
                                    "snapshot picker-root\n"
                                    "picker rows\n"
                                    "picker tap 1\n"
                                    "picker grid\n"
                                    "snapshot picker-grid\n"
                                    "picker tap 2\n"
                                    "picker save local\n"
                                    "picker back\n"
                                    "picker tap 0\n"
                                    "snapshot picker-albums\n"
                                    "picker rows\n"
                                    "picker tap 0\n"
                                    "picker grid\n"
                                    "picker tap 0\n"
                                    "picker save photo\n"
                                    "picker close\n"
                                    "remote svc served\n"
                                    "picker open svc\n"
                                    "picker grid\n"
                                    "picker tap 0\n"
                                    "picker save remote\n"
                                    "picker close\n");
    EXPECT_EQ(log, "picker: open \"Images\"\n"
                   "snapshot: picker-root\n"
                   "picker: \"Images\" list 2 entries\n"
                   "  section 0 row 0: \"Photo Albums\"\n"
                   "  section 0 row 1: \"On Zelvane Phone\"\n"
                   "picker: pushed \"On Zelvane Phone\"\n"
                   "picker grid: \"On Zelvane Phone\" 2 folders, 3 pictures\n"
                   "  section 0 row 0 icon 0 \"Empty\" folder\n"
                   "  section 0 row 0 icon 1 \"Pics\" folder\n"
                   "  section 1 row 0 icon 2 \"a.png\" image\n"
                   "  section 1 row 0 icon 3 \"B.jpg\" image\n"
                   "  section 1 row 0 icon 4 \"c.gif\" image\n"
                   "snapshot: picker-grid\n"
                   "picked 40x20\n"
                   "picker save: local.png 40x20\n"
                   "picker: back to \"Images\"\n"
                   "picker: pushed \"Photo Albums\"\n"
                   "snapshot: picker-albums\n"
                   "picker: \"Photo Albums\" list 1 entries\n"
                   "  section 0 row 0: \"Saved Photos\"\n"
                   "picker: pushed \"Saved Photos\"\n"
                   "picker grid: \"Saved Photos\" 0 folders, 1 pictures\n"
                   "  section 1 row 0 icon 0 \"ID.PNG\" image\n"
                   "picked 60x30\n"
                   "picker save: photo.png 60x30\n"
                   "picker: closed\n"
                   "remote: svc served from served\n"
                   "picker: open \"svc\"\n"
                   "picker grid: \"svc\" 0 folders, 1 pictures\n"
                   "  section 1 row 0 icon 0 \"r.png\" generating\n"
                   "picked 33x17\n"
                   "picker save: remote.png 33x17\n"
                   "picker: closed\n"
                   "process: ended with the script\n")
        << log;
    // The grid is the folder as find and PIL see it.
    EXPECT_EQ(gridAsReference(between(log, "picker grid: \"On Zelvane Phone\"", "snapshot:")),
              run.python({ZV_SOURCE_DIR "/tools/zelvane/tests/picker_reference.py", "grid", run.documents}));
    run.expectSameAsPil("local", run.documents + "/a.png");
    run.expectSameAsPil("photo", run.photos + "/top.png");
    run.expectSameAsPil("remote", run.served + "/r.png");
    // The screens against their references.
    for (const char* name : {"picker-root", "picker-grid", "picker-albums"})
    {
        const std::string ours = run.out + "/" + name + ".png";
        const std::string reference = std::string(ZV_SOURCE_DIR) + "/tools/zelvane/tests/data/snapshots/" + name + ".png";
        const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
        if (update && std::string(update) == "1")
        {
            fs::copy_file(ours, reference, fs::copy_options::overwrite_existing);
            continue;
        }
        const HostResult same = runImageDiff({ours, reference});
        EXPECT_EQ(0, same.status) << name << ": " << same.out << same.err;
    }
    // Nothing was written into the repositories: the served picture is
    // where it was, nothing new beside it.
    EXPECT_TRUE(fs::exists(run.served + "/r.png"));
    EXPECT_EQ(std::distance(fs::directory_iterator(run.served), fs::directory_iterator()), 1);
}

TEST(AppRunPicker, BrokenPicturesAFailedDownloadAndManyPictures)
{
    PickerRun run;
    run.pictures("Documents/a.png,64,64 served/r.png,33,17");
    // A picture whose header decodes and whose body does not.
    {
        std::ifstream in(run.documents + "/a.png", std::ios::binary);
        const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(run.documents + "/cut.png", std::ios::binary) << whole.substr(0, whole.size() / 2);
    }
    // Many pictures: every one listed and given its thumbnail (5,000, the
    // data's test, take minutes here under the sanitizers with every
    // thumbnail made).
    fs::create_directories(run.documents + "/Many");
    for (int i = 0; i < 300; ++i)
        fs::copy_file(run.documents + "/a.png", run.documents + "/Many/" + std::to_string(10000 + i) + ".png");
    HostResult r;
    const std::string log = run.run("launch\n"
                                    "picker open\n"
                                    "picker tap 1\n"
                                    "picker grid\n"
                                    "picker tap 4\n"
                                    "press \"OK\"\n"
                                    "picker tap 1\n"
                                    "picker grid\n"
                                    "picker scroll 299\n"
                                    "picker grid\n"
                                    "picker close\n"
                                    "remote svc served\n"
                                    "picker open svc\n"
                                    "fail svc RVServerConnectErrorDomain 9 1\n"
                                    "picker tap 0\n"
                                    "picker tap 0\n"
                                    "picker close\n",
                                    &r);
    // The body that does not decode: its thumbnail failed, so the picker
    // shows its alert and fetches nothing.
    EXPECT_NE(log.find("  section 1 row 0 icon 4 \"cut.png\" failed\n"
                       "alert: \"Preview Generation Error\" \"Cannot open this image. The file may be corrupt.\"\n"),
              std::string::npos)
        << log;
    // The folder of many pictures: every one listed; the thumbnails of the
    // rows on screen made first, the last row's once it is scrolled to.
    const std::string many = between(log, "picker grid: \"Many\" 0 folders, 300 pictures\n", "picker: closed");
    const std::string shown = between(many, "", "picker: scrolled to 299");
    EXPECT_NE(shown.find("  section 1 row 0 icon 0 \"10000.png\" image\n"), std::string::npos) << log;
    EXPECT_NE(shown.find("  section 1 row 74 icon 299 \"10299.png\" generating\n"), std::string::npos);
    const std::string scrolled = between(many, "picker: scrolled to 299", "picker: closed");
    EXPECT_NE(scrolled.find("  section 1 row 74 icon 299 \"10299.png\" image\n"), std::string::npos) << log;
    // The failed download hands nothing over; the next one does.
    EXPECT_EQ(between(log, "fail: ", "picker: closed"),
              "fail: RVServerConnectErrorDomain 9, 1 time\n"
              "picked 33x17\n");
    EXPECT_EQ(log.find("picked 64x64"), std::string::npos);
}

} // namespace app_run_picker_test
