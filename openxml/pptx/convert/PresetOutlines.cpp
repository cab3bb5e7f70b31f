#include "openxml/pptx/convert/PresetOutlines.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "openxml/pptx/convert/CustomGeometryConverter.h"
#include "openxml/pptx/convert/ShapePropsConverter.h"

#include "foundation/engine/Utf8.h"
#include "openxml/pptx/model/PZX_Geometry.h"
#include "openxml/pptx/model/PZX_Shape.h"

namespace ORX {
namespace PZX_Engine_Conv {

using namespace PZX_Engine;
using PZ_Types::PZ_Formula;
using PZ_Types::PZ_VarArgument;

namespace {

// A preset's definition in short: adjust values and guides as "name op
// arguments" separated by ';', the path as commands M x y, L x y,
// A wR hR stAng swAng and Z.
struct Outline
{
    uint32_t prst;
    const char* adjust;
    const char* guides;
    const char* path;
};

// The U-turn arrow of DrawingML: an arm of thickness th rising from the
// bottom left, bent round by two arcs of radius bd (inner bd2) and coming
// down on the right into a head of half-width aw2 and length ah. The
// OfficeArt U-turn arrow is a fixed outline without adjust values.
const Outline kOutlines[] = {
    {169, "adj1 val 25000; adj2 val 25000; adj3 val 25000; adj4 val 43750; adj5 val 75000",
     "a2 pin 0 adj2 25000; maxAdj1 */ a2 2 1; a1 pin 0 adj1 maxAdj1; q2 */ a1 ss h; q3 +- 100000 0 q2;"
     "maxAdj3 */ q3 h ss; a3 pin 0 adj3 maxAdj3; q1 +- a3 a1 0; minAdj5 */ q1 ss h; a5 pin minAdj5 adj5 100000;"
     "th */ ss a1 100000; aw2 */ ss a2 100000; th2 */ th 1 2; dh2 +- aw2 0 th2; y5 */ h a5 100000;"
     "ah */ ss a3 100000; y4 +- y5 0 ah; x9 +- r 0 dh2; bw */ x9 1 2; bs min bw y4; maxAdj4 */ bs 100000 ss;"
     "a4 pin 0 adj4 maxAdj4; bd */ ss a4 100000; bd3 +- bd 0 th; bd2 max bd3 0; x3 +- th bd2 0; x8 +- r 0 aw2;"
     "x6 +- x8 0 aw2; x7 +- x6 dh2 0; x4 +- x9 0 bd; x5 +- x7 0 bd2; cx +/ th x7 2",
     "M l b L l bd A bd bd cd2 cd4 L x4 t A bd bd 3cd4 cd4 L x9 y4 L r y4 L x8 y5 L x6 y4 L x7 y4 L x7 x3 "
     "A bd2 bd2 0 -5400000 L x3 th A bd2 bd2 3cd4 -5400000 L th b Z"},
    // The pie of DrawingML: the ellipse's sector from angle adj1 to adj2
    // (clockwise), closed through the centre. OfficeArt has no pie shape.
    {153, "adj1 val 0; adj2 val 16200000",
     "stAng pin 0 adj1 21599999; enAng pin 0 adj2 21599999; sw1 +- enAng 0 stAng; sw2 +- sw1 21600000 0;"
     "swAng ?: sw1 sw1 sw2; wt1 sin wd2 stAng; ht1 cos hd2 stAng; dx1 cat2 wd2 ht1 wt1; dy1 sat2 hd2 ht1 wt1;"
     "x1 +- hc dx1 0; y1 +- vc dy1 0",
     "M x1 y1 A wd2 hd2 stAng swAng L hc vc Z"},
    // The rounded callout of DrawingML: its corners' radius u1 a share of
    // the smaller side, its tip at (xPos, yPos) from the centre, the tip's
    // base on the side the tip lies beyond. The OfficeArt type stretches
    // corners worked out in a square with the shape, so a wide callout's
    // corners grew into half ellipses.
    {152, "adj1 val -20833; adj2 val 62500; adj3 val 16667",
     "dxPos */ w adj1 100000; dyPos */ h adj2 100000; xPos +- hc dxPos 0; yPos +- vc dyPos 0; dq */ dxPos h w;"
     "ady abs dyPos; adq abs dq; dz +- ady 0 adq; xg1 ?: dxPos 7 2; xg2 ?: dxPos 10 5; x1 */ w xg1 12;"
     "x2 */ w xg2 12; yg1 ?: dyPos 7 2; yg2 ?: dyPos 10 5; y1 */ h yg1 12; y2 */ h yg2 12; t1 ?: dxPos l xPos;"
     "xl ?: dz l t1; t2 ?: dyPos x1 xPos; xt ?: dz t2 x1; t3 ?: dxPos xPos r; xr ?: dz r t3; t4 ?: dyPos xPos x1;"
     "xb ?: dz t4 x1; t5 ?: dxPos y1 yPos; yl ?: dz y1 t5; t6 ?: dyPos t yPos; yt ?: dz t6 t; t7 ?: dxPos yPos y1;"
     "yr ?: dz y1 t7; t8 ?: dyPos yPos b; yb ?: dz t8 b; u1 */ ss adj3 100000; u2 +- r 0 u1; v2 +- b 0 u1",
     "M l u1 A u1 u1 cd2 cd4 L x1 t L xt yt L x2 t L u2 t A u1 u1 3cd4 cd4 L r y1 L xr yr L r y2 L r v2 "
     "A u1 u1 0 cd4 L x2 b L xb yb L x1 b L u1 b A u1 u1 cd4 cd4 L l y2 L xl yl L l y1 Z"},
};

PZ_VarArgument<int> Argument(const std::string& token)
{
    PZ_VarArgument<int> arg;
    char* end = nullptr;
    const long value = std::strtol(token.c_str(), &end, 10);
    if (!token.empty() && end && *end == '\0')
        arg.value = static_cast<int>(value);
    else
    {
        arg.kind = PZ_VarArgument<int>::kName;
        arg.name = zvstring(std::wstring(token.begin(), token.end()).c_str());
    }
    return arg;
}

boost::shared_ptr<PZX_GeometryGuideList> Guides(const char* text)
{
    boost::shared_ptr<PZX_GeometryGuideList> list = boost::make_shared<PZX_GeometryGuideList>();
    std::istringstream all(text);
    std::string one;
    while (std::getline(all, one, ';'))
    {
        std::istringstream words(one);
        std::string name, op;
        if (!(words >> name >> op))
            continue;
        boost::shared_ptr<PZX_GeometryGuide> guide = boost::make_shared<PZX_GeometryGuide>();
        guide->name = zvstring(std::wstring(name.begin(), name.end()).c_str());
        for (int code = 0; code < PZ_Formula::kOperatorCount; ++code)
            if (op == PZ_Formula::OperatorName(code))
                guide->fmla.op = code;
        std::string token;
        for (int i = 0; i < 3 && words >> token; ++i)
            guide->fmla.args[i] = Argument(token);
        list->guides.Append(guide);
    }
    return list;
}

// One path: its commands, after "P W H FILL STROKE" where the text gives
// its coordinate space, fill mode and stroke.
PZX_Path Path(const std::string& text)
{
    PZX_Path path;
    std::istringstream words(text);
    std::string kind, a, b, c, d;
    while (words >> kind)
    {
        if (kind == "P")
        {
            int32_t stroke = 1;
            words >> path.w >> path.h >> path.fill >> stroke;
            path.stroke = stroke != 0;
            continue;
        }
        PZX_PathCommand command;
        if (kind == "M" || kind == "L" || kind == "C" || kind == "Q")
        {
            command.kind = kind == "M"   ? PZX_PathCommand::kMoveTo
                           : kind == "L" ? PZX_PathCommand::kLineTo
                           : kind == "C" ? PZX_PathCommand::kCubicBezTo
                                         : PZX_PathCommand::kQuadBezTo;
            const int count = kind == "C" ? 3 : kind == "Q" ? 2 : 1;
            for (int i = 0; i < count && words >> a >> b; ++i)
                command.pts.push_back({Argument(a), Argument(b)});
        }
        else if (kind == "A")
        {
            words >> a >> b >> c >> d;
            command.kind = PZX_PathCommand::kArcTo;
            command.wR = Argument(a);
            command.hR = Argument(b);
            command.stAng = Argument(c);
            command.swAng = Argument(d);
        }
        path.commands.push_back(command);
    }
    return path;
}

// The paths of a definition, separated by '|'.
std::vector<PZX_Path> Paths(const char* text)
{
    std::vector<PZX_Path> paths;
    std::istringstream all(text);
    std::string one;
    while (std::getline(all, one, '|'))
        paths.push_back(Path(one));
    return paths;
}

// The generated definition of a preset by its name; null for none.
const PresetOutlineRow* GeneratedOutline(const char* name)
{
    if (!name)
        return nullptr;
    const PresetOutlineRow* end = kPresetOutlineRows + kPresetOutlineRowCount;
    const PresetOutlineRow* row = std::lower_bound(
        kPresetOutlineRows, end, name, [](const PresetOutlineRow& r, const char* n) { return std::strcmp(r.name, n) < 0; });
    return row != end && std::strcmp(row->name, name) == 0 ? row : nullptr;
}

void Fill(PZX_CustomGeometry& geometry, const char* adjust, const PZX_GeometryGuideList* avLst, const char* guides)
{
    // The defaults first: a value given later under the same name replaces
    // its default.
    geometry.avLst = Guides(adjust);
    if (avLst)
        for (unsigned i = 0; i < avLst->guides.GetCount(); ++i)
            geometry.avLst->guides.Append(boost::make_shared<PZX_GeometryGuide>(avLst->guides.Get(i)));
    geometry.gdLst = Guides(guides);
}

} // namespace

bool PresetOutlines::Build(uint32_t prst, const PZX_GeometryGuideList* avLst, PZX_CustomGeometry& geometry)
{
    for (const Outline& outline : kOutlines)
    {
        if (outline.prst != prst)
            continue;
        Fill(geometry, outline.adjust, avLst, outline.guides);
        geometry.paths.assign(1, Path(outline.path));
        return true;
    }
    // A preset that no OfficeArt shape type draws (a heptagon, a cloud, a
    // block arc ...) would be a free-form without paths, which shows
    // nothing: it is drawn from its published definition.
    if (ShapePropsConverterUtils::ShapeTypeOfPreset(prst) != 0)
        return false;
    const PresetOutlineRow* row = GeneratedOutline(ShapePropsConverterUtils::PresetName(prst));
    if (!row)
        return false;
    Fill(geometry, row->adjust, avLst, row->guides);
    geometry.paths = Paths(row->paths);
    // A definition's lines drawn on its filled parts (the chart presets'
    // crosses) come before them in the definition, and drawn in that order
    // the fill would cover them: the filled paths go first, as other
    // programs draw these presets.
    std::stable_partition(geometry.paths.begin(), geometry.paths.end(),
                          [](const PZX_Path& path) { return path.fill != PZX_Path::kFillNone; });
    return true;
}

bool PresetOutlines::NamedAdjustValues(uint32_t prst, const PZX_GeometryGuideList& avLst,
                                       std::vector<int32_t>& values)
{
    const PresetOutlineRow* row = GeneratedOutline(ShapePropsConverterUtils::PresetName(prst));
    if (!row)
        return false;
    const boost::shared_ptr<PZX_GeometryGuideList> defaults = Guides(row->adjust);
    const unsigned count = defaults->guides.GetCount();
    if (count == 0)
        return false;
    std::vector<int32_t> result(count);
    for (unsigned i = 0; i < count; ++i)
        result[i] = defaults->guides.Get(i).fmla.args[0].value;
    for (unsigned g = 0; g < avLst.guides.GetCount(); ++g)
    {
        const PZX_GeometryGuide& guide = avLst.guides.Get(g);
        unsigned i = 0;
        while (i < count && defaults->guides.Get(i).name != guide.name)
            ++i;
        if (i == count)
            return false;
        result[i] = static_cast<int32_t>(guide.fmla.args[0].value);
    }
    values.swap(result);
    return true;
}

bool PresetOutlines::AdjustDefinition(uint32_t prst, std::vector<std::string>& names, std::vector<int32_t>& defaults)
{
    const PresetOutlineRow* row = GeneratedOutline(ShapePropsConverterUtils::PresetName(prst));
    if (!row)
        return false;
    const boost::shared_ptr<PZX_GeometryGuideList> guides = Guides(row->adjust);
    names.clear();
    defaults.clear();
    for (unsigned i = 0; i < guides->guides.GetCount(); ++i)
    {
        names.push_back(ORX::ToUtf8(guides->guides.Get(i).name));
        defaults.push_back(static_cast<int32_t>(guides->guides.Get(i).fmla.args[0].value));
    }
    return !names.empty();
}

bool PresetOutlines::Definition(uint32_t prst, const std::vector<std::string>& names, const std::vector<int32_t>& values,
                                PZX_CustomGeometry& geometry)
{
    const PresetOutlineRow* row = GeneratedOutline(ShapePropsConverterUtils::PresetName(prst));
    if (!row)
        return false;
    std::string given;
    for (size_t k = 0; k < names.size() && k < values.size(); ++k)
        given += names[k] + " val " + std::to_string(values[k]) + ";";
    const boost::shared_ptr<PZX_GeometryGuideList> avLst = Guides(given.c_str());
    Fill(geometry, row->adjust, avLst.get(), row->guides);
    geometry.paths = Paths(row->paths);
    return true;
}

bool PresetOutlines::OwnOutline(uint32_t prst)
{
    return std::any_of(std::begin(kOutlines), std::end(kOutlines), [prst](const Outline& o) { return o.prst == prst; });
}

bool PresetOutlines::TextRect(uint32_t prst, const PZX_GeometryGuideList* avLst, int32_t w, int32_t h,
                              PptTextRect& result)
{
    const char* name = ShapePropsConverterUtils::PresetName(prst);
    if (!name)
        return false;
    const PresetTextRect* end = kPresetTextRects + kPresetTextRectCount;
    const PresetTextRect* row = std::lower_bound(
        kPresetTextRects, end, name, [](const PresetTextRect& r, const char* n) { return std::strcmp(r.name, n) < 0; });
    if (row == end || std::strcmp(row->name, name) != 0)
        return false;
    ShapeGuideValues guides(w, h);
    guides.Add(*Guides(row->adjust));
    if (avLst)
        guides.Add(*avLst);
    guides.Add(*Guides(row->guides));
    std::istringstream words(row->sides);
    PZ_VarArgument<int> sides[4];
    for (PZ_VarArgument<int>& side : sides)
    {
        std::string token;
        words >> token;
        side = Argument(token);
    }
    return CustomGeometryConverter::Shares(guides, sides, w, h, result);
}

} // namespace PZX_Engine_Conv
} // namespace ORX
