// zelvane app-run's photo library over a fixture pictures folder: the
// albums and their counts against an independent listing (PIL), the
// thumbnails against PIL's centre crop, a broken picture, a file-list
// item's presentations and a memory warning, the library's changes
// (rename, move into an earlier name, removals, a change during a pass,
// an activation with nothing changed), and a folder left as it was.
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/tests/PgTestSupport.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace app_run_photos_test {

namespace fs = std::filesystem;

struct PhotosRun
{
    pgtest::TempDir dir;
    std::string home = dir.path + "/home";
    std::string root = home + "/Pictures";
    std::string out = dir.path + "/out";

    PhotosRun()
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        setenv("ZELVANE_PHOTOS", root.c_str(), 1);
        fs::create_directories(root);
        fs::create_directories(out);
        fs::create_directories(home + "/Documents");
    }
    ~PhotosRun()
    {
        unsetenv("ZELVANE_PHOTOS");
        std::error_code ec;
        fs::remove_all(dir.path + "/home", ec);
        fs::remove_all(out, ec);
        fs::remove(dir.path + "/make.py", ec);
        fs::remove(dir.path + "/s.txt", ec);
        fs::remove(dir.path + "/stamp", ec);
    }

    std::string python(const std::vector<std::string>& args)
    {
        const HostResult r = runProgram(ZV_PYTHON, args);
        EXPECT_EQ(0, r.status) << r.out << r.err;
        return r.out;
    }

    // Pictures with structure (a gradient and a disc) so that a wrong crop
    // or a mirrored picture shows.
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
                                 "    im.save('" + root + "/' + path)\n";
        const std::string input = dir.path + "/pictures.txt";
        std::ofstream(input) << listing;
        const HostResult r = runProgram("/bin/sh", {"-c", std::string(ZV_PYTHON) + " " + script + " < " + input});
        ASSERT_EQ(0, r.status) << r.err;
    }

    HostResult run(const std::string& script)
    {
        std::ofstream(dir.path + "/s.txt") << script;
        return runHost({"app-run", dir.path + "/s.txt", "--home", home, "--out", out, "--stand-in-viewers"});
    }

    // Every file under the folder with its SHA-256 (links as their target).
    std::map<std::string, std::string> sums()
    {
        const HostResult r = runProgram("/bin/sh", {"-c", "cd '" + root + "' && find . -type f -print0 | sort -z | "
                                                                           "xargs -0 -r sha256sum"});
        std::map<std::string, std::string> out;
        std::istringstream lines(r.out);
        for (std::string sum, name; lines >> sum >> name;)
            out[name] = sum;
        return out;
    }
    void stamp()
    {
        std::ofstream(dir.path + "/stamp") << "x";
        ::utimensat(AT_FDCWD, (dir.path + "/stamp").c_str(), nullptr, 0);
    }
    std::string newerThanStamp(const char* type)
    {
        const HostResult r = runProgram(
            "/usr/bin/find", {root, "-newer", dir.path + "/stamp", "-type", type});
        return r.out;
    }
};

std::vector<std::string> linesStarting(const std::string& log, const std::string& prefix)
{
    std::vector<std::string> out;
    std::istringstream lines(log);
    for (std::string l; std::getline(lines, l);)
        if (l.rfind(prefix, 0) == 0)
            out.push_back(l);
    return out;
}

// "photo I ID "NAME" COUNT" lines as "NAME COUNT" and the IDs in order,
// for each photos command in turn.
struct AlbumList
{
    std::string names;
    std::vector<std::string> ids;
};
std::vector<AlbumList> albumLists(const std::string& log)
{
    std::vector<AlbumList> lists(1);
    std::istringstream lines(log);
    for (std::string l; std::getline(lines, l);)
    {
        if (l.rfind("photos: ", 0) == 0 && l.find(" albums, ") != std::string::npos)
        {
            lists.emplace_back();
            continue;
        }
        if (l.rfind("photo ", 0) != 0)
            continue;
        std::istringstream words(l.substr(6));
        std::string index, id;
        words >> index >> id;
        std::string rest;
        std::getline(words, rest);
        const size_t close = rest.rfind('"');
        lists.back().names += rest.substr(2, close - 2) + rest.substr(close + 1) + "\n";
        lists.back().ids.push_back(id);
    }
    lists.pop_back();
    return lists;
}

TEST(AppRunPhotos, AlbumsThumbnailsAndItemPreviews)
{
    PhotosRun run;
    fs::create_directories(run.root + "/Beach");
    fs::create_directories(run.root + "/City");
    fs::create_directories(run.root + "/Empty");
    fs::create_directories(run.root + "/.hidden");
    run.pictures("top.png,300,200 Beach/b1.jpg,400,300 Beach/b2.gif,100,250 Beach/b3.bmp,90,90 City/c.png,64,64 "
                 ".hidden/h.png,10,10");
    // What is no asset: a text, a link (to a picture), a link loop, a
    // picture cut off mid-file (listed, but its preview fails).
    std::ofstream(run.root + "/notes.txt") << "words";
    fs::create_symlink(run.root + "/top.png", run.root + "/Beach/link.png");
    fs::create_directory_symlink(run.root, run.root + "/Loop");
    {
        std::ifstream in(run.root + "/top.png", std::ios::binary);
        const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(run.root + "/cut.png", std::ios::binary) << whole.substr(0, whole.size() / 2);
    }
    // A document for the local repository's item preview.
    fs::copy_file(run.root + "/City/c.png", run.home + "/Documents/pic.png");
    const auto before = run.sums();
    run.stamp();

    const HostResult r = run.run("launch\n"
                                 "photos\n"
                                 "photo-items 1\n"
                                 "photo-preview 1 0 beach0\n"
                                 "photo-preview 1 1 beach1\n"
                                 "photo-preview 1 2 beach2\n"
                                 "photo-preview 0 1 top\n"
                                 "photo-preview 0 0 cut\n"
                                 "item-preview local /pic.png 100 80 nomask fit\n"
                                 "item-preview album:1 0 100 80 mask fill\n"
                                 "item-previews\n"
                                 "item-preview release\n"
                                 "app memory\n"
                                 "item-previews\n");
    ASSERT_EQ(0, r.status) << r.err << r.out;

    // The albums as an independent listing finds them.
    const auto lists = albumLists(r.out);
    ASSERT_EQ(1u, lists.size()) << r.out;
    EXPECT_EQ(run.python({ZV_SOURCE_DIR "/tools/zelvane/tests/photos_reference.py", "albums", run.root}),
              lists[0].names);
    EXPECT_EQ("Saved Photos 2\nBeach 3\nCity 1\nEmpty 0\n", lists[0].names);
    for (const std::string& id : lists[0].ids)
        EXPECT_EQ(36u, id.size()) << id;

    const auto items = linesStarting(r.out, "photo-item ");
    ASSERT_EQ(3u, items.size()) << r.out;
    EXPECT_NE(std::string::npos, items[0].find(".JPG\" public.jpeg ")) << items[0];
    EXPECT_NE(std::string::npos, items[0].find(" 400x300")) << items[0];
    EXPECT_NE(std::string::npos, items[1].find(".GIF\" com.compuserve.gif ")) << items[1];
    EXPECT_NE(std::string::npos, items[2].find(".BMP\" com.microsoft.bmp ")) << items[2];

    EXPECT_EQ((std::vector<std::string>{"photo-preview 1 0 150x150", "photo-preview 1 1 150x150",
                                        "photo-preview 1 2 150x150", "photo-preview 0 1 150x150",
                                        "photo-preview 0 0 failed AssetsRepositoryErorrDomain -1 \"Cannot open this "
                                        "image. The file may be corrupt.\""}),
              linesStarting(r.out, "photo-preview "));
    // The thumbnails are the pictures' centre squares.
    const std::pair<const char*, const char*> thumbs[] = {
        {"beach0", "Beach/b1.jpg"}, {"beach1", "Beach/b2.gif"}, {"beach2", "Beach/b3.bmp"}, {"top", "top.png"}};
    for (const auto& [name, picture] : thumbs)
    {
        const std::string reference = run.out + "/" + name + "-reference.png";
        run.python({ZV_SOURCE_DIR "/tools/zelvane/tests/photos_reference.py", "thumb", run.root + "/" + picture,
                    reference});
        const HostResult same = runImageDiff({run.out + "/" + name + ".png", reference});
        EXPECT_EQ(0, same.status) << name << ": " << same.out << same.err;
    }

    // The presentations: made, then the released one dropped by the
    // memory warning.
    // Each: made dirty and idle; fetching; the cache's miss leaves it
    // dirty and generating; the generated picture is pushed (not dirty,
    // still running) and its scaling starts; scaled.
    const std::vector<std::string> steps = {"item-preview image none dirty=1 running=0",
                                            "item-preview image none dirty=1 running=1",
                                            "item-preview image none dirty=0 running=1",
                                            "item-preview image none dirty=1 running=1"};
    std::vector<std::string> expected = steps;
    expected.push_back("item-preview image 64x64 dirty=0 running=0"); // fitted, never enlarged
    expected.insert(expected.end(), steps.begin(), steps.end());
    expected.push_back("item-preview image 100x80 dirty=0 running=0"); // filled, in the mask's frame
    EXPECT_EQ(expected, linesStarting(r.out, "item-preview ")) << r.out;
    EXPECT_EQ((std::vector<std::string>{"item-previews: 2 presentations", "item-previews: 0 presentations"}),
              linesStarting(r.out, "item-previews"));

    // Nothing inside the pictures folder was written.
    EXPECT_EQ("", run.newerThanStamp("f"));
    EXPECT_EQ("", run.newerThanStamp("d"));
    EXPECT_EQ(before, run.sums());
}

TEST(AppRunPhotos, LibraryChanges)
{
    PhotosRun run;
    for (const char* album : {"Beach", "City", "Dunes", "Euro"})
        fs::create_directories(run.root + "/" + album);
    run.pictures("a.png,40,30 Beach/b.png,30,40 Euro/e.png,20,20");
    const auto before = run.sums();
    run.stamp();
    std::ifstream in(ZV_SOURCE_DIR "/tools/zelvane/tests/data/photos-changes.apprun");
    const HostResult r = run.run(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    ASSERT_EQ(0, r.status) << r.err << r.out;
    const auto lists = albumLists(r.out);
    ASSERT_EQ(6u, lists.size()) << r.out;
    EXPECT_EQ("Saved Photos 1\nBeach 1\nCity 0\nDunes 0\nEuro 1\n", lists[0].names);
    EXPECT_EQ("Saved Photos 1\nAlps 1\nBeach 1\nCity 0\nDunes 0\n", lists[1].names);
    EXPECT_EQ(lists[0].ids[4], lists[1].ids[1]); // the renamed album keeps its ID
    EXPECT_EQ("Saved Photos 1\nAlps 1\nBeach 1\nCity 0\n", lists[2].names);
    EXPECT_EQ("Saved Photos 1\nAlps 1\n", lists[3].names);
    EXPECT_EQ("Saved Photos 1\nAlps 1\nNew 0\n", lists[4].names);
    EXPECT_EQ(lists[4].names, lists[5].names);
    EXPECT_EQ(lists[4].ids, lists[5].ids);

    std::vector<std::string> reports, counts;
    for (const auto& l : linesStarting(r.out, "photos: "))
        if (l.find(" albums, ") == std::string::npos)
            reports.push_back(l);
        else
            counts.push_back(l.substr(l.find(", ") + 2));
    EXPECT_EQ((std::vector<std::string>{
                  "photos: added Saved Photos at 0", "photos: added Beach at 1", "photos: added City at 2",
                  "photos: added Dunes at 3", "photos: added Euro at 4",
                  // rename
                  "photos: changes notification", "photos: Alps displayName", "photos: moved Alps from 4 to 1",
                  // the last album
                  "photos: changes notification", "photos: removed Dunes at 4",
                  // two in one pass, the higher index first; the second
                  // removal's pass finds nothing more to do
                  "photos: changes notification", "photos: changes notification", "photos: removed City at 3",
                  "photos: removed Beach at 2",
                  // changes during a pass
                  "photos: changes notification", "photos: changes notification", "photos: changes notification",
                  "photos: added New at 2",
                  // activation, nothing changed
                  "photos: changes notification"}),
              reports)
        << r.out;
    // Passes: one at the start, one per change; the three changes during
    // the held pass add exactly one; the activation one more.
    EXPECT_EQ((std::vector<std::string>{"1 passes", "2 passes", "3 passes", "5 passes", "7 passes", "8 passes"}),
              counts);

    // No file inside was written; the remaining ones are unchanged.
    EXPECT_EQ("", run.newerThanStamp("f"));
    auto after = run.sums();
    EXPECT_EQ(before.at("./a.png"), after.at("./a.png"));
    EXPECT_EQ(before.at("./Euro/e.png"), after.at("./Alps/e.png"));
    EXPECT_EQ(2u, after.size());
}

} // namespace app_run_photos_test
