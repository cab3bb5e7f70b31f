// zelvane image-op IN OUT.png (--grey | --straighten MAX [--orientation N] |
// --fit WxH [--down-only] | --crop X,Y,W,H --to WxH | --stretch WxH): one of
// the kit's image utilities applied to a PNG or JPEG, written as a PNG. A bad
// argument or picture gives one line and exit status 2.
#include "apps/kit/images/ImageOp.h"
#include "foundation/engine/SaveBeside.h"

#include "tools/zelvane/Verb.h"

#include <cstdlib>
#include <new>

namespace {

// Builds one ImageOpRequest from the options, checks that they fit together, then runs it over the
// picture bytes and writes the result as a PNG. The small parsers refuse text with anything left
// over, so a typing slip ends the verb before the input is read. Options may come in any order
// after IN and OUT, which is why their combination is judged only once all are read.
const char kImageOpUsage[] = "usage: zelvane image-op IN OUT.png (--grey | --straighten MAX [--orientation N] | "
                             "--fit WxH [--down-only] | --crop X,Y,W,H --to WxH | --stretch WxH)";

// Splits text into exactly count numbers: 640x480 with x gives 640 from characters 0 to 2 and 480
// from 4 on. The last part runs to the end of the text, so a surplus separator stays in it and
// stops strtod, which refuses 1,2,3,4,5 for four numbers. On failure out may be partly filled.
bool parseNumberList(const std::string& text, char separator, size_t count, double* out)
{
    size_t at = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const size_t end = i + 1 < count ? text.find(separator, at) : text.size();
        if (end == std::string::npos)
            return false;
        const std::string part = text.substr(at, end - at);
        char* stop = nullptr;
        out[i] = std::strtod(part.c_str(), &stop);
        // Written as a negated range so that NaN, which fails every comparison, is refused along
        // with infinities.
        if (part.empty() || !stop || *stop || !(out[i] >= -1e9 && out[i] <= 1e9))
            return false;
        at = end + 1;
    }
    return true;
}

bool parseSize(const std::string& text, pf::Size& size)
{
    double v[2];
    if (!parseNumberList(text, 'x', 2, v))
        return false;
    size = pf::Size{v[0], v[1]};
    return true;
}

// The limits are inclusive and out is left alone on failure. strtol clamps a number too big for
// long, which then falls outside the range.
bool parseWhole(const std::string& text, int low, int high, int& out)
{
    char* stop = nullptr;
    const long v = std::strtol(text.c_str(), &stop, 10);
    if (text.empty() || !stop || *stop || v < low || v > high)
        return false;
    out = int(v);
    return true;
}

int runImageOpVerb(const std::vector<std::string>& args)
{
    if (args.size() < 3)
        return zelvane::fail(kImageOpUsage);
    const std::string& in = args[0];
    const std::string& out = args[1];
    ImageOpRequest request;
    int kinds = 0;
    bool haveTo = false;
    for (size_t i = 2; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        // An option that lacks its value matches no branch below and ends in the usage line.
        const bool hasValue = i + 1 < args.size();
        if (a == "--grey")
            request.kind = ImageOpRequest::Kind::Grey, ++kinds;
        else if (a == "--straighten" && hasValue)
        {
            request.kind = ImageOpRequest::Kind::Straighten, ++kinds;
            if (!parseWhole(args[++i], 1, 1 << 30, request.maxSide))
                return zelvane::fail("image-op: --straighten takes a whole number of pixels above 0");
        }
        else if (a == "--orientation" && hasValue)
        {
            if (!parseWhole(args[++i], 0, 7, request.orientation))
                return zelvane::fail("image-op: --orientation takes 0 to 7");
        }
        else if ((a == "--fit" || a == "--stretch" || a == "--to") && hasValue)
        {
            if (a == "--fit")
                request.kind = ImageOpRequest::Kind::Fit, ++kinds;
            else if (a == "--stretch")
                request.kind = ImageOpRequest::Kind::Stretch, ++kinds;
            else
                haveTo = true;
            // The three options share request.size. That is harmless because the check after the
            // loop lets --to stand only with --crop, and never beside --fit or --stretch. The
            // message can still name the option, as a stays bound to it when i moves on.
            if (!parseSize(args[++i], request.size))
                return zelvane::fail("image-op: " + a + " takes WxH");
        }
        else if (a == "--down-only")
            request.downOnly = true;
        else if (a == "--crop" && hasValue)
        {
            request.kind = ImageOpRequest::Kind::Crop, ++kinds;
            double v[4];
            if (!parseNumberList(args[++i], ',', 4, v))
                return zelvane::fail("image-op: --crop takes X,Y,W,H");
            request.crop = pg::Rect{v[0], v[1], v[2], v[3]};
        }
        else
            return zelvane::fail(kImageOpUsage);
    }
    using Kind = ImageOpRequest::Kind;
    // Exactly one operation must be named, and a repeat such as --grey --grey counts as two.
    // --crop and --to need each other. Orientation 0 is a valid choice, so a negative value is
    // what marks it as not given.
    if (kinds != 1 || (request.kind == Kind::Crop) != haveTo ||
        (request.orientation >= 0 && request.kind != Kind::Straighten) ||
        (request.downOnly && request.kind != Kind::Fit))
        return zelvane::fail(kImageOpUsage);

    std::string bytes;
    if (!zelvane::readSmallFile(in, bytes, 256))
        return zelvane::kExitFailure;
    pf::ImageRef image;
    std::string why;
    try
    {
        if (!runImageOp(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), request, image, why))
            return zelvane::fail(in + ": " + why);
    }
    catch (const std::bad_alloc&)
    {
        return zelvane::fail(in + ": out of memory");
    }
    ORX::SaveFailure failure;
    // A set failure means that writing the file went wrong and carries the reason; an unset one
    // means the PNG could not be made.
    if (!writeImagePng(image, out, &failure))
        return failure ? zelvane::failWrite(out, failure) : zelvane::fail(out + ": cannot make the picture");
    return 0;
}

zelvane::VerbRegistrar registerImageOp({"image-op", "IN OUT.png (--grey | --straighten MAX [--orientation N] | "
                                                    "--fit WxH [--down-only] | --crop X,Y,W,H --to WxH | "
                                                    "--stretch WxH)",
                                        "apply one of the kit's image utilities to a PNG or JPEG", runImageOpVerb});

} // namespace
