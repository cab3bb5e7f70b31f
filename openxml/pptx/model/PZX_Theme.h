#pragma once
#include <vector>

#include <boost/shared_ptr.hpp>

#include "foundation/engine/zvstring.h"
#include "openxml/pptx/model/PZX_Base.h"
#include "openxml/pptx/model/PZX_ColorMap.h"
#include "openxml/pptx/model/PZX_Shape.h"
#include "openxml/pptx/model/PZX_TextBody.h"
#include "openxml/pptx/model/PZX_TextProps.h"
#include "openxml/pptx/model/PZ_UtilsCollection.h"

namespace ORX {
namespace PZX_Engine {

class PZX_FillProperty;
class PZX_LineProps;
class PZX_LinePropsStyleRef;
class PZX_FillPropsStyleRef;
class PZX_FontStyleRef;
class PZX_EffectPropsStyleRef;

// A theme: the colour scheme, the major and minor fonts, the style matrix
// of fills, lines and background fills, and the default shape, line and
// text definitions, as its part says them. The default theme (of a master
// or presentation whose part names none) has empty colours, empty fonts
// and no format scheme, so every style lookup against it finds nothing.

class PZX_ExtraColorScheme : public PZX_Base
{
public:
    boost::shared_ptr<PZX_ColorMap> clrMap;
    PZX_ColorScheme clrScheme;
};

class PZX_SupplementalFont : public PZX_Base
{
public:
    zvstring script;
    zvstring typeface;
};

// A font collection's copies hold copies of its supplemental fonts.
class PZX_FontCollection : public PZX_Base
{
public:
    PZX_FontCollection() {}
    PZX_FontCollection(const PZX_FontCollection& other);
    PZX_FontCollection& operator=(const PZX_FontCollection& other);

    PZ_Utils::StlCollectionWrapper<std::vector, PZX_SupplementalFont> fonts;
    PZX_TextFont cs;
    PZX_TextFont ea;
    PZX_TextFont latin;
};

class PZX_FontScheme : public PZX_Base
{
public:
    PZX_FontCollection majorFont;
    PZX_FontCollection minorFont;
    zvstring name;
};

// The style matrix that style references index. An effect style holds the
// effect list it gives (an empty one when it gives none).
class PZX_FormatScheme : public PZX_Base
{
public:
    PZ_Utils::StlCollectionWrapper<std::vector, PZX_LineProps> lnStyleLst;
    std::vector<boost::shared_ptr<PZX_EffectProps>> effectStyleLst;
    PZ_Utils::StlCollectionWrapper<std::vector, PZX_FillProperty> fillStyleLst;
    PZ_Utils::StlCollectionWrapper<std::vector, PZX_FillProperty> bgFillStyleLst;
    zvstring name;
};

// A shape's references into its theme: line, fill, effect and font.
class PZX_ShapeStyle : public PZX_Base
{
public:
    boost::shared_ptr<PZX_LinePropsStyleRef> lnRef;
    boost::shared_ptr<PZX_FillPropsStyleRef> fillRef;
    boost::shared_ptr<PZX_EffectPropsStyleRef> effectRef;
    boost::shared_ptr<PZX_FontStyleRef> fontRef;
};

class PZX_DefaultShapeDefinition : public PZX_Base
{
public:
    PZX_ShapeProps spPr;
    PZX_TextBodyProps bodyPr;
    boost::shared_ptr<PZX_TextListStyle> lstStyle;
    boost::shared_ptr<PZX_ShapeStyle> style;
};

class PZX_ObjectStyleDefaults : public PZX_Base
{
public:
    boost::shared_ptr<PZX_DefaultShapeDefinition> spDef;
    boost::shared_ptr<PZX_DefaultShapeDefinition> lnDef;
    boost::shared_ptr<PZX_DefaultShapeDefinition> txDef;
};

class PZX_Theme : public PZX_Base
{
public:
    PZX_Theme() : clrScheme(new PZX_ColorScheme), fontScheme(new PZX_FontScheme) {}

    std::vector<boost::shared_ptr<PZX_ExtraColorScheme>> extraClrSchemeLst;
    zvstring name;
    boost::shared_ptr<PZX_ColorScheme> clrScheme;
    boost::shared_ptr<PZX_FontScheme> fontScheme;
    boost::shared_ptr<PZX_FormatScheme> fmtScheme;
    boost::shared_ptr<PZX_ObjectStyleDefaults> objectDefaults;
};

} // namespace PZX_Engine
} // namespace ORX
