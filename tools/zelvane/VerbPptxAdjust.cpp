// zelvane pptx-adjust PRESET CX CY [VALUE]...: the OfficeArt shape type and
// adjust values a DrawingML preset with these adjust values (in the order
// of its avLst) converts to, for a shape CX x CY EMU:
// "type T adj O0 O1 ..." (adj alone when the list is left empty). Bad
// arguments: the usage line, exit 2.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "openxml/pptx/convert/ShapePropsConverter.h"
#include "openxml/pptx/filter/GeometryBuilders.h"
#include "openxml/pptx/model/PZX_Shape.h"
#include "tools/zelvane/Verb.h"

namespace {

const char kPptxAdjustUsage[] = "usage: zelvane pptx-adjust PRESET CX CY [VALUE]...";

bool pptxAdjustPresetCode(const std::string& name, uint32_t& code)
{
    for (uint32_t c = 0; c < ORX::PZX_Filter::kPresetGeometryCount; ++c)
    {
        const wchar_t* n = ORX::PZX_Filter::PresetGeometryName(c);
        if (n && std::wstring(n) == std::wstring(name.begin(), name.end()))
        {
            code = c;
            return true;
        }
    }
    return false;
}

// A whole decimal number within [min, max].
bool pptxAdjustNumber(const std::string& text, long long min, long long max, long long& value)
{
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end && *end == 0 && value >= min && value <= max;
}

int runPptxAdjust(const std::vector<std::string>& args)
{
    uint32_t code = 0;
    long long cx = 0, cy = 0;
    if (args.size() < 3 || !pptxAdjustPresetCode(args[0], code) || !pptxAdjustNumber(args[1], 0, 27273042316900LL, cx) ||
        !pptxAdjustNumber(args[2], 0, 27273042316900LL, cy))
        return zelvane::fail(kPptxAdjustUsage);
    std::vector<int32_t> values;
    for (size_t i = 3; i < args.size(); ++i)
    {
        long long v = 0;
        if (!pptxAdjustNumber(args[i], INT32_MIN, INT32_MAX, v))
            return zelvane::fail(kPptxAdjustUsage);
        values.push_back(static_cast<int32_t>(v));
    }
    ORX::PZX_Engine::PZX_Transform2D xfrm;
    xfrm.ext.cx = static_cast<uint64_t>(cx);
    xfrm.ext.cy = static_cast<uint64_t>(cy);
    const int type = ORX::PZX_Engine_Conv::ShapePropsConverterUtils::ConvertPreset(code, &xfrm, values);
    std::string out = "type " + std::to_string(type) + " adj";
    for (int32_t v : values)
        out += " " + std::to_string(v);
    out += "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (std::fflush(stdout) != 0)
        return zelvane::fail("cannot write the listing");
    return 0;
}

zelvane::VerbRegistrar registerPptxAdjust({"pptx-adjust", "PRESET CX CY [VALUE]...",
                                           "convert a preset's adjust values to its OfficeArt shape type's",
                                           runPptxAdjust});

} // namespace
