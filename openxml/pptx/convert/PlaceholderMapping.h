#pragma once
// What a .pptx placeholder becomes on each kind of page: a .ppt placeholder
// of a fixed type, or an ordinary shape, and where its shape goes (dropped,
// kept on the page, handed to the master, or set aside as a layout's
// template for its slides). One table per kind of page; a notes master has
// none, so every shape of it is dropped.
#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "formats/powerpoint/PptTypes.h"
#include "openxml/pptx/model/PZX_Shape.h"
#include "openxml/pptx/model/PZ_UtilsOptional.h"

namespace ORX {
namespace PZX_Engine {
class PZX_CommonSlide;
}
namespace PZX_Engine_Conv {

// Which text style of the master a shape's text takes.
enum TextTypeIndex : int32_t
{
    TextTypeIndex_title = 0,
    TextTypeIndex_body = 1,
    TextTypeIndex_other = 2,
    TextTypeIndex_presentationDefaults = 3
};

// The placeholder a shape converter is given: the .ppt type, a copy of the
// model placeholder (empty for a shape without one) and the text type index.
struct PptPhInfo
{
    PptPlaceholder type = PptPlaceholder_none;
    boost::shared_ptr<PZX_Engine::PZX_Placeholder> placeholder;
    TextTypeIndex textType = TextTypeIndex_presentationDefaults;
};

class PlaceholderConverterUtils
{
public:
    // Where a shape goes on the page being converted.
    enum Handling : int32_t {
        // Left out.
        drop = 0,
        // Kept on the page.
        keep = 1,
        // A layout's shape stays on the layout and reaches its master; a
        // slide's is set aside for a master of its own.
        toMaster = 2,
        // A layout's shape set aside as the template of its slides.
        layoutTemplate = 3
    };
    struct Result
    {
        PptPhInfo info;
        Handling handling = drop;
    };

    // The model's type that stands for no placeholder in the tables.
    static const int kNoPlaceholder = 16;

    // The placeholder of a shape of the page: on a slide its type comes
    // from the layout placeholder it matches (by idx; none matching: an
    // ordinary shape), on other pages it is the shape's own. A vertical
    // title or body becomes the vertical kind.
    static Result Map(const PZX_Engine::PZX_CommonSlide& page,
                      PZ_Utils::OptionalConst<const PZX_Engine::PZX_Placeholder> ph);
    // The .ppt text type of an index: title 0, body 1, other and
    // presentation defaults 4, anything else 3.
    static PptTextType GetTextType(int32_t index);
};

} // namespace PZX_Engine_Conv
} // namespace ORX
