// zelvane image-op: each utility on pictures made by python3-pil, checked
// against numpy and ImageOps.exif_transpose; bad arguments and pictures end
// with one line and exit status 2.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <unistd.h>
#include <zlib.h>

namespace image_op_test {

// Replaces what the path held; the stream closes on return, so a program started next sees the
// complete file.
void write(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

// A file that cannot be opened gives an empty string, so callers check the size before they index
// into the result.
std::string readFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

TEST(ImageOp, AgainstPilAndNumpy)
{
    ZV_REQUIRE_TOOL("/usr/bin/python3");
    const std::string dir = zvtest::makeTempDir("imageop");
    // The script gets the host program and the folder to work in, and does the comparing itself;
    // its exit status is the verdict and its output becomes the failure message.
    const HostResult r = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/tools/zelvane/tests/image_op_check.py", hostProgram(), dir});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

// A PNG of the size with one real row: its header is what is checked.
std::string pngHeader(uint32_t w, uint32_t h)
{
    std::string s("\x89PNG\r\n\x1a\n", 8);
    // Appends v with the high byte first, as PNG stores numbers: 20000 is 0x4E20 and becomes 00 00
    // 4E 20.
    auto be = [&s](uint32_t v) {
        for (int i = 3; i >= 0; --i)
            s += char((v >> (8 * i)) & 0xFF);
    };
    // The chunk's length counts its data only, 4 + 4 + 5 bytes, not the type or the checksum.
    be(13);
    const size_t chunk = s.size();
    s += "IHDR";
    be(w);
    be(h);
    // The explicit length keeps the zero bytes, at the first of which a plain C string would end.
    s += std::string("\x08\x06\x00\x00\x00", 5);
    // The checksum covers the type and the data but not the length before them, which is why chunk
    // is taken after the length is appended.
    be(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(s.data() + chunk), uInt(s.size() - chunk))));
    return s;
}

TEST(ImageOp, RefusesBadArgumentsAndPictures)
{
    const std::string dir = zvtest::makeTempDir("imageop-bad");
    // A real picture made by the host itself: a 3 x 2 grey.
    const std::string good = dir + "/good.png";
    {
        ZV_REQUIRE_TOOL("/usr/bin/python3");
        // Both pictures are 30 x 20; the expected sizes at the end of the test are worked out from
        // that.
        const HostResult made = runProgram(ZV_PYTHON, {"-c",
            "import sys; from PIL import Image; Image.new('RGB', (30, 20), (10, 200, 30)).save(sys.argv[1]); "
            "Image.new('RGB', (30, 20), (10, 200, 30)).save(sys.argv[2], quality=90)",
            good, dir + "/good.jpg"});
        ASSERT_EQ(made.status, 0) << made.err;
    }
    write(dir + "/text.png", "not a picture at all");
    const std::string jpeg = readFile(dir + "/good.jpg");
    // Half the file still starts as a JPEG, so it is recognised and then found damaged, unlike the
    // text file, which is refused as no picture.
    write(dir + "/truncated.jpg", jpeg.substr(0, jpeg.size() / 2));
    write(dir + "/huge.png", pngHeader(20000, 20000));
    // Here each side is within the 1 to 16384 accepted for a target size, yet 16000 x 16000 makes
    // 256 million pixels and is still refused.
    write(dir + "/wide.png", pngHeader(16000, 16000));
    const std::string out = dir + "/out.png";
    struct Case
    {
        std::vector<std::string> args;
        // Faults of a picture or of a target size begin with the input's path, those of an
        // option's value with "image-op:".
        std::string err;
    } cases[] = {
        {{dir + "/text.png", out, "--grey"}, dir + "/text.png: not a PNG or JPEG picture"},
        {{dir + "/truncated.jpg", out, "--grey"}, dir + "/truncated.jpg: damaged picture"},
        {{dir + "/huge.png", out, "--grey"}, dir + "/huge.png: picture too large: 20000x20000 pixels"},
        {{dir + "/wide.png", out, "--fit", "10x10"}, dir + "/wide.png: picture too large: 16000x16000 pixels"},
        {{dir + "/none.png", out, "--grey"}, dir + "/none.png: cannot open"},
        {{good, out, "--fit", "0x10"}, good + ": size 0x10 is not from 1 to 16384"},
        {{good, out, "--stretch", "99999x10"}, good + ": size 99999x10 is not from 1 to 16384"},
        {{good, out, "--fit", "ax10"}, "image-op: --fit takes WxH"},
        {{good, out, "--straighten", "0"}, "image-op: --straighten takes a whole number of pixels above 0"},
        {{good, out, "--straighten", "20", "--orientation", "8"}, "image-op: --orientation takes 0 to 7"},
        {{good, out, "--crop", "1,2,3"}, "image-op: --crop takes X,Y,W,H"},
    };
    const std::string usage = "usage: zelvane image-op IN OUT.png (--grey | --straighten MAX [--orientation N] | "
                              "--fit WxH [--down-only] | --crop X,Y,W,H --to WxH | --stretch WxH)";
    for (const Case& c : cases)
    {
        std::vector<std::string> all{"image-op"};
        all.insert(all.end(), c.args.begin(), c.args.end());
        const HostResult r = runHost(all);
        EXPECT_EQ(r.status, 2) << c.err;
        EXPECT_EQ(r.err, "zelvane: " + c.err + "\n");
    }
    // Combinations the usage line does not allow: no operation, two operations, --crop without its
    // --to, a modifier beside an operation it does not belong to, and an unknown option.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {good, out},
             {good, out, "--grey", "--fit", "3x3"},
             {good, out, "--crop", "0,0,1,1"},
             {good, out, "--grey", "--to", "3x3"},
             {good, out, "--grey", "--down-only"},
             {good, out, "--fit", "3x3", "--orientation", "2"},
             {good, out, "--frobnicate"},
         })
    {
        std::vector<std::string> all{"image-op"};
        all.insert(all.end(), args.begin(), args.end());
        const HostResult r = runHost(all);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "zelvane: " + usage + "\n");
    }
    // Every refused run above named this same output path, so one check covers them all. It has to
    // come before the runs below, which create the file.
    EXPECT_NE(::access(out.c_str(), F_OK), 0) << "nothing written by a refusal";

    // The utilities' sizes.
    struct Made
    {
        // --fit keeps the proportions: 15x15 allows a factor of min(15/30, 15/20) = 0.5, giving 15
        // x 10, and 60x60 a factor of 2, giving 60 x 40 unless --down-only forbids enlarging.
        // --crop with --to and --stretch give exactly the size asked for.
        std::vector<std::string> args;
        int w, h;
    } made[] = {
        {{"--fit", "15x15"}, 15, 10},
        {{"--fit", "60x60", "--down-only"}, 30, 20},
        {{"--fit", "60x60"}, 60, 40},
        {{"--crop", "5,5,10,10", "--to", "40x8"}, 40, 8},
        {{"--stretch", "100x50"}, 100, 50},
        {{"--grey"}, 30, 20},
    };
    for (const Made& m : made)
    {
        std::vector<std::string> all{"image-op", good, out};
        all.insert(all.end(), m.args.begin(), m.args.end());
        const HostResult r = runHost(all);
        // Each run writes to the same path, so a failed one must stop the test here, or the
        // previous picture would be measured.
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string png = readFile(out);
        ASSERT_GE(png.size(), 24u);
        // Width and height are the first data of IHDR, after 8 bytes of signature, 4 of length and
        // 4 of type, hence offsets 16 and 20 and the 24 bytes required above. The uint8_t casts
        // keep bytes from 0x80 up from being sign-extended.
        const auto be = [&png](size_t at) {
            return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
                   uint32_t(uint8_t(png[at + 2])) << 8 | uint8_t(png[at + 3]);
        };
        EXPECT_EQ(be(16), uint32_t(m.w)) << m.args[0];
        EXPECT_EQ(be(20), uint32_t(m.h)) << m.args[0];
    }
}

} // namespace image_op_test
