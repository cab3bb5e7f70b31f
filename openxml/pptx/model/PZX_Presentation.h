#pragma once
#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "openxml/pptx/model/PZX_Base.h"
#include "openxml/pptx/model/PZX_DrawingTypes.h"
#include "openxml/pptx/model/PZX_PresentationViewProps.h"
#include "openxml/pptx/model/PZX_Slide.h"
#include "openxml/pptx/model/PZ_PrimitiveType.h"
#include "openxml/pptx/model/PZ_UtilsCollection.h"

namespace ORX {
namespace PZ_Utils {
struct Buf;
}
namespace PZX_Engine {

class PZX_Theme;
class PZX_TextListStyle;
class PZX_TableStyleList;

// A picture of the package, read once per part name; blips refer to it by
// its index. The bytes are shared, never copied.
class PZX_PictureData : public PZX_Base
{
public:
    enum BlipType { unknown = 0, png = 1, gif = 2, jpeg = 3, emf = 4, wmf = 5, bmp = 6 };
    boost::shared_ptr<PZ_Utils::Buf> data;
    BlipType type = unknown;
};

// The slide size; the model numbers the types its own way.
struct ST_SlideSize
{
    enum SlideSizeType {
        B4ISO, B4JIS, screen4x3, B5ISO, B5JIS, ledger, custom, mm35, screen16x10, overhead, A4, letter, hagakiCard,
        screen16x9, banner, A3
    };
    static const int TypeCount = 16;
    PZ_Utils::SlideSizeCoordinate cx = PZ_Utils::SlideSizeCoordinate(914400);
    PZ_Utils::SlideSizeCoordinate cy = PZ_Utils::SlideSizeCoordinate(914400);
    SlideSizeType type = custom;
};

class PZX_PresentationShowProps : public PZX_Base
{
public:
    bool loop = false;
    bool showAnimation = true;
    bool useTimings = true;
    bool showNarration = false;
};

// Of the presentation-properties part only the show settings are kept.
class PZX_PresentationProps : public PZX_Base
{
public:
    boost::shared_ptr<PZX_Base> reserved1, reserved2, reserved3;
    boost::shared_ptr<PZX_PresentationShowProps> showPr;
    boost::shared_ptr<PZX_Base> reserved5;
};

// A custom show: its name and its slides in show order, as the parts they
// were read from (their relationship ids while the presentation part is
// read; a slide the package lacks is left out).
struct PZX_CustomShow
{
    zvstring name;
    std::vector<zvstring> slides;
};

// The presentation as read from a .pptx package.
class PZX_Presentation : public PZX_Base
{
public:
    PZX_Presentation();
    ~PZX_Presentation() override;

    PZX_PresentationViewProps& GetViewProps() { return viewProps; }
    const PZX_PresentationViewProps& GetViewProps() const { return viewProps; }

    PZ_Utils::StlCollectionWrapper<std::vector, PZX_Slide> slides;
    PZ_Utils::StlCollectionWrapper<std::vector, PZX_SlideMaster> slideMasters;
    PZ_Utils::StlCollectionWrapper<std::vector, PZX_NotesMaster> notesMasters;
    PZ_Utils::StlCollectionWrapper<std::vector, PZX_PictureData> pictures;
    boost::shared_ptr<PZX_Theme> theme;
    ST_SlideSize sldSz;
    ST_PositiveSize2D notesSz;
    PZX_PresentationProps props;
    PZX_PresentationViewProps viewProps;
    boost::shared_ptr<PZX_TextListStyle> defaultTextStyle;
    boost::shared_ptr<PZX_TableStyleList> tableStyles;
    std::vector<PZX_CustomShow> customShows;
    int32_t serverZoom = 50000;
    int32_t firstSlideNum = 1;
    bool showSpecialPlsOnTitleSld = true;
    bool rtl = false;
    bool removePersonalInfoOnSave = false;
    bool compatMode = false;
    bool embedTrueTypeFonts = false;
    bool saveSubsetFonts = false;
    bool autoCompressPictures = true;
    bool strictFirstAndLastChars = true;
    uint32_t bookmarkIdSeed = 1;
};

} // namespace PZX_Engine
} // namespace ORX
