#pragma once
// Snapshot comparison of the UI tests: tools/imgdiff's measure computed in
// the test program (pictures flattened on white; the mean absolute
// difference per channel and the share of pixels whose every channel lies
// within a tolerance), and the committed references under
// platform/ui/tests/data/snapshots/.
#include "platform/graphics/PgImage.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pf {
namespace test {

struct ImageDifference
{
    bool sameSize = false;
    double mad[3] = {0, 0, 0}; // mean absolute difference of r, g, b (of 255)
    double within = 0;         // share of pixels within the tolerance, 0 to 1
};

struct CompareLimits
{
    double mad = 6;
    double within = 40;
    double share = 0.97;
};

// A pixel flattened on white, channels 0 to 255 rounded as imgdiff rounds.
inline void flattenOnWhite(uint32_t premultiplied, double out[3])
{
    const double a = (premultiplied >> 24) / 255.0;
    for (int c = 0; c < 3; ++c)
    {
        const double value = (premultiplied >> (16 - 8 * c)) & 0xFF; // already times alpha
        out[c] = std::nearbyint(value + 255.0 * (1 - a));
    }
}

inline ImageDifference compareImages(const pg::Image& a, const pg::Image& b, double tolerance = 40)
{
    ImageDifference d;
    if (a.width() != b.width() || a.height() != b.height())
        return d;
    d.sameSize = true;
    double sums[3] = {0, 0, 0};
    size_t inside = 0;
    const size_t count = size_t(a.width()) * a.height();
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
        {
            double pa[3], pb[3];
            flattenOnWhite(a.pixel(x, y), pa);
            flattenOnWhite(b.pixel(x, y), pb);
            bool ok = true;
            for (int c = 0; c < 3; ++c)
            {
                const double diff = std::fabs(pa[c] - pb[c]);
                sums[c] += diff;
                ok = ok && diff <= tolerance;
            }
            inside += ok;
        }
    for (int c = 0; c < 3; ++c)
        d.mad[c] = count ? sums[c] / count : 0;
    d.within = count ? double(inside) / count : 1;
    return d;
}

inline bool withinLimits(const ImageDifference& d, const CompareLimits& limits)
{
    return d.sameSize && d.mad[0] <= limits.mad && d.mad[1] <= limits.mad && d.mad[2] <= limits.mad &&
           d.within >= limits.share;
}

inline pg::ImageRef readPng(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return pg::Image::fromPng(bytes.data(), bytes.size());
}

inline std::string snapshotPath(const std::string& name)
{
    return std::string(ZV_SOURCE_DIR) + "/platform/ui/tests/data/snapshots/" + name + ".png";
}

// Compares a picture with its committed reference. With ZV_UPDATE_SNAPSHOTS=1
// the reference is rewritten instead (for the developer to review); a
// mismatch writes the actual picture into the build folder and names it in
// `why`.
bool matchesSnapshot(const std::string& name, pg::Context& actual, std::string& why,
                     const CompareLimits& limits = CompareLimits());

} // namespace test
} // namespace pf
