#include "openxml/pptx/convert/AnimationConverter.h"

#include <map>

#include "openxml/pptx/convert/ShapeInfoProviders.h"
#include "openxml/pptx/model/PZX_Slide.h"

namespace ORX {
namespace PZX_Engine_Conv {

using PZX_Engine::PZX_Animation;

namespace {

// A preset's subtype and the .ppt direction it stands for.
struct Direction
{
    uint32_t subtype;
    uint8_t direction;
};

// Entrance presets of the kinds a .ppt build has and the .ppt effect of
// each; the directions of the kinds that have them, by subtype (a subtype
// not listed has no .ppt build). The .ppt's builds have no circle, diamond,
// plus, wedge, wheel or fade.
struct Entrance
{
    uint32_t preset;
    uint8_t effect;
    std::vector<Direction> directions;
};

const std::vector<Entrance>& Entrances()
{
    static const std::vector<Entrance> table = {
        {1, 0, {}},                                          // appear
        {2, 12, {{8, 0}, {1, 1}, {2, 2}, {4, 3}, {9, 4}, {3, 5}, {12, 6}, {6, 7}}}, // fly in
        {3, 2, {{10, 1}, {5, 0}}},                           // blinds: horizontal, vertical
        {4, 11, {{32, 0}, {16, 1}}},                         // box: out, in
        {5, 3, {{10, 0}, {5, 1}}},                           // checkerboard: across, down
        {7, 12, {{8, 12}, {1, 13}, {2, 14}, {4, 15}}},       // crawl in
        {9, 5, {}},                                          // dissolve in
        {12, 12, {{8, 8}, {4, 9}, {2, 10}, {1, 11}}},        // peek in
        {14, 8, {{10, 1}, {5, 0}}},                          // random bars: horizontal, vertical
        {22, 10, {{2, 0}, {4, 1}, {8, 2}, {1, 3}}},          // wipe: from right, bottom, left, top
        {24, 1, {}},                                         // random
    };
    return table;
}

} // namespace

bool PptBuildEffect(const PZX_Animation& animation, uint8_t& effect, uint8_t& direction)
{
    if (animation.presetClass != PZX_Animation::Entrance)
        return false;
    for (const Entrance& entrance : Entrances())
    {
        if (entrance.preset != animation.preset)
            continue;
        effect = entrance.effect;
        direction = 0;
        if (entrance.directions.empty())
            return true;
        for (const Direction& d : entrance.directions)
            if (d.subtype == animation.subtype)
            {
                direction = d.direction;
                return true;
            }
        return false;
    }
    return false;
}

std::vector<std::string> AssignShapeBuilds(const std::vector<PZX_Animation>& animations,
                                           const PptShapeInfoProviders& shapes)
{
    static const char* const classes[] = {"entrance", "exit", "emphasis", "motion path", "other"};
    std::vector<std::string> notes;
    auto leftOut = [&](const PZX_Animation& a) {
        notes.push_back(std::string(classes[a.presetClass]) + " effect (preset " + std::to_string(a.preset) +
                        ") of shape " + std::to_string(a.shapeId));
    };
    std::map<uint32_t, PptShapeInfoProviderImpl*> byId;
    for (const PptShapeInfoProviderPtr& shape : shapes)
        if (PptShapeInfoProviderImpl* s = dynamic_cast<PptShapeInfoProviderImpl*>(shape.get()))
            if (s->GetFileId() != 0)
                byId.emplace(s->GetFileId(), s);
    // The build of each shape, the first entrance that has one; a later
    // paragraph of the same text makes it a build by paragraphs.
    std::map<uint32_t, PptShapeBuild> builds;
    uint16_t order = 0;
    for (const PZX_Animation& animation : animations)
    {
        const auto shape = byId.find(animation.shapeId);
        if (shape == byId.end())
        {
            leftOut(animation);
            continue;
        }
        const auto made = builds.find(animation.shapeId);
        if (made != builds.end())
        {
            if (animation.paragraph > 0 && animation.presetClass == PZX_Animation::Entrance)
                made->second.buildType = 2;
            else
                leftOut(animation);
            continue;
        }
        PptShapeBuild build;
        if (!PptBuildEffect(animation, build.effect, build.direction) || order == 0xFFFF)
        {
            leftOut(animation);
            continue;
        }
        build.order = ++order;
        build.buildType = animation.paragraph >= 0 ? 2 : 1;
        build.automatic = animation.start != PZX_Animation::OnClick;
        build.delay = build.automatic ? animation.delay : 0;
        builds.emplace(animation.shapeId, build);
    }
    for (const auto& b : builds)
        byId[b.first]->SetBuild(b.second);
    return notes;
}

} // namespace PZX_Engine_Conv
} // namespace ORX
