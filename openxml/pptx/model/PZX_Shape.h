#pragma once
#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "foundation/engine/zvstring.h"
#include "openxml/pptx/model/PZX_Base.h"
#include "openxml/pptx/model/PZX_DrawingTypes.h"
#include "openxml/pptx/model/PZX_Geometry.h"
#include "openxml/pptx/model/PZX_GraphicObject.h"
#include "openxml/pptx/model/PZ_UtilsAnyMap.h"
#include "openxml/pptx/model/PZ_UtilsCollection.h"
#include "openxml/pptx/model/PZ_UtilsOptional.h"

namespace ORX {
namespace PZX_Engine {

class PZX_ColorSpec;
class PZX_FillProperty;
class PZX_BlipFillProperty;
class PZX_LineProps;
class PZX_ShapeStyle;

// The base of the model's shapes, the group shape and a slide's shape tree,
// with the non-visual properties that mark a shape as a placeholder.

// A placeholder: the model numbers the types its own way.
class PZX_Placeholder : public PZX_Base
{
public:
    enum Direction { horz, vert };
    enum Size { full, half, quarter };
    enum Type { body, ftr, subTitle, ctrTitle, clipArt, title, media, pic, chart, sldImg, dgm, sldNum, tbl, obj, dt,
                hdr };
    static const int TypeCount = 16;

    uint32_t idx = 0;
    Direction orient = horz;
    Size sz = full;
    Type type = obj;
    bool hasCustomPrompt = false;
};

class PZX_NvProps : public PZX_Base
{
public:
    bool isPhoto = false;
    bool userDrawn = false;
    // Empty when the shape is no placeholder.
    boost::shared_ptr<PZX_Placeholder> ph;
};

class PZX_NvDrawingProps : public PZX_Base
{
public:
    uint32_t id = 0;
    zvstring name;
    zvstring descr;
    bool hidden = false;
    // What a click on the shape does: open the target of its link (a web
    // address or a file; a slide's part name: a jump to that slide), or
    // move the show (clickJump, numbered as the
    // .ppt numbers its jumps: 1 next slide, 2 previous, 3 first, 4 last,
    // 5 last viewed, 6 end of show). Nothing when both are empty.
    zvstring clickTarget;
    uint8_t clickJump = 0;
};

class PZX_CommonShapeNvProps : public PZX_Base
{
public:
    PZX_NvProps nvPr;
    PZX_NvDrawingProps cNvPr;
};

class PZX_NvGroupShapeDrawingProps : public PZX_Base
{
};

class PZX_GroupShapeNvProps : public PZX_CommonShapeNvProps
{
public:
    PZX_NvGroupShapeDrawingProps cNvGrpSpPr;
};

class PZX_NvShapeDrawingProps : public PZX_Base
{
public:
    bool txBox = false;
};

class PZX_ShapeNvProps : public PZX_CommonShapeNvProps
{
public:
    PZX_NvShapeDrawingProps cNvSpPr;
};

// Where a connector's end is glued: the cNvPr id of the shape and the index
// of its connection site.
class PZX_Connection : public PZX_Base
{
public:
    uint32_t id = 0;
    uint32_t idx = 0;
};

class PZX_NvConnectorDrawingProps : public PZX_Base
{
public:
    boost::shared_ptr<PZX_Connection> stCxn;
    boost::shared_ptr<PZX_Connection> endCxn;
};

class PZX_ConnectorNvProps : public PZX_CommonShapeNvProps
{
public:
    PZX_NvConnectorDrawingProps cNvCxnSpPr;
};

// The lock attributes given, by member number (alphabetical): each a bool.
class PZX_Locking : public PZX_Base
{
public:
    enum class OptionalMembers {
        noAdjustHandles, noChangeArrowheads, noChangeAspect, noChangeShapeType, noEditPoints, noGrp, noMove,
        noResize, noRot, noSelect
    };
    PZ_Utils::AnyMapBase<OptionalMembers, PZ_Utils::Any, PZ_Utils::AnyImpl> members;
};

// noCrop and preferRelativeResize are tri-state: 0 not given, 1 false, 2 true.
class PZX_PictureLocking : public PZX_Locking
{
public:
    uint8_t noCrop = 0;
};

class PZX_NvPictureDrawingProps : public PZX_Base
{
public:
    boost::shared_ptr<PZX_PictureLocking> picLocks;
    uint8_t preferRelativeResize = 0;
};

class PZX_PictureNvProps : public PZX_CommonShapeNvProps
{
public:
    PZX_NvPictureDrawingProps cNvPicPr;
};

// A graphic frame's own non-visual child (its locks) is not kept.
class PZX_GraphicObjectFrameNvProps : public PZX_CommonShapeNvProps
{
};

class PZX_GroupTransform2D;

// A shape's position and size in EMU, rotation in 60000ths of a degree.
class PZX_Transform2D : public PZX_Base
{
public:
    ST_PositiveSize2D ext = GetDefExtent();
    ST_Point2D off = GetDefOffset();
    int32_t rot = 0;
    bool flipH = false;
    bool flipV = false;

    // A group's transform is itself; a plain one is none.
    virtual PZ_Utils::OptionalConst<const PZX_GroupTransform2D> ToGroupXfrm() const { return {}; }
    virtual PZ_Utils::OptionalConst<PZX_GroupTransform2D> ToGroupXfrm() { return {}; }
    static ST_PositiveSize2D GetDefExtent() { return ST_PositiveSize2D(); }
    static ST_Point2D GetDefOffset() { return ST_Point2D(); }
};

// A group's transform adds the box of its children.
class PZX_GroupTransform2D : public PZX_Transform2D
{
public:
    ST_PositiveSize2D chExt;
    ST_Point2D chOff;
    PZ_Utils::OptionalConst<const PZX_GroupTransform2D> ToGroupXfrm() const override { return this; }
    PZ_Utils::OptionalConst<PZX_GroupTransform2D> ToGroupXfrm() override { return this; }
};

class PZX_CommonShapeProps : public PZX_Base
{
public:
    // The black-and-white mode as the shape-property builders number it.
    typedef int32_t BlackWhiteMode;
    BlackWhiteMode bwMode = 10;
    // Empty when no fill element was given.
    boost::shared_ptr<PZX_FillProperty> fill;
};

class PZX_GroupShapeProps : public PZX_CommonShapeProps
{
public:
    boost::shared_ptr<PZX_GroupTransform2D> xfrm;
};

// A shape's geometry: a preset with its adjust values, or a custom one with
// its guides and paths.
class PZX_CustomGeometry;
class PZX_PresetGeometry;
class PZX_GeometryVisitor
{
public:
    virtual void visit(PZX_CustomGeometry&) = 0;
    virtual void visit(PZX_PresetGeometry&) = 0;

protected:
    ~PZX_GeometryVisitor() {}
};

class PZX_GeometryConstVisitor
{
public:
    virtual void visit(const PZX_CustomGeometry&) = 0;
    virtual void visit(const PZX_PresetGeometry&) = 0;

protected:
    ~PZX_GeometryConstVisitor() {}
};

class PZX_GeometryBase : public PZX_Base
{
public:
    virtual void accept(PZX_GeometryVisitor& v) = 0;
    virtual void accept(PZX_GeometryConstVisitor& v) const = 0;
};

class PZX_CustomGeometry final : public PZX_GeometryBase
{
public:
    // The adjust values and the guides, each empty when not given.
    boost::shared_ptr<PZX_GeometryGuideList> avLst;
    boost::shared_ptr<PZX_GeometryGuideList> gdLst;
    // The paths in document order.
    std::vector<PZX_Path> paths;
    // The text rectangle's sides (l, t, r, b), each a number or a guide's
    // name; the whole box without a rect.
    bool hasRect = false;
    PZ_Types::PZ_VarArgument<int> rect[4];
    void accept(PZX_GeometryVisitor& v) override { v.visit(*this); }
    void accept(PZX_GeometryConstVisitor& v) const override { v.visit(*this); }
};

class PZX_PresetGeometry final : public PZX_GeometryBase
{
public:
    // The model's number of the preset; 88 is rect.
    uint32_t prst = 88;
    // The avLst's guides; empty without an avLst.
    boost::shared_ptr<PZX_GeometryGuideList> avLst;
    void accept(PZX_GeometryVisitor& v) override { v.visit(*this); }
    void accept(PZX_GeometryConstVisitor& v) const override { v.visit(*this); }
};

// An outer shadow: distance and blur radius in EMU, direction in 60000ths
// of a degree clockwise from the x axis; its colour, empty when none is
// given (black). Scale, skew and alignment are not kept.
class PZX_OuterShadowEffect : public PZX_Base
{
public:
    uint32_t blurRad = 0;
    uint32_t dist = 0;
    uint32_t dir = 0;
    boost::shared_ptr<PZX_ColorSpec> color;
};

// An effect list (a shape's own or an effect style of a theme) as far as
// the model keeps it: its outer shadow, empty when the list has none. A
// list given without one stands for no shadow.
class PZX_EffectProps : public PZX_Base
{
public:
    boost::shared_ptr<PZX_OuterShadowEffect> outerShdw;
};

// A shape's own properties: transform, geometry, line and effects besides
// the common ones; effectLst is empty when the element is not given.
class PZX_ShapeProps : public PZX_CommonShapeProps
{
public:
    boost::shared_ptr<PZX_Transform2D> xfrm;
    boost::shared_ptr<PZX_GeometryBase> geometry;
    boost::shared_ptr<PZX_LineProps> ln;
    boost::shared_ptr<PZX_EffectProps> effectLst;
};

class PZX_GroupShape;
class PZX_Shape;
class PZX_GraphicalObjectFrame;
class PZX_Connector;
class PZX_Picture;

class PZX_ShapeVisitor
{
public:
    virtual void visit(PZX_GroupShape&) = 0;
    virtual void visit(PZX_Shape&) = 0;
    virtual void visit(PZX_GraphicalObjectFrame&) = 0;
    virtual void visit(PZX_Connector&) = 0;
    virtual void visit(PZX_Picture&) = 0;

protected:
    ~PZX_ShapeVisitor() {}
};
class PZX_ShapeConstVisitor
{
public:
    virtual void visit(const PZX_GroupShape&) = 0;
    virtual void visit(const PZX_Shape&) = 0;
    virtual void visit(const PZX_GraphicalObjectFrame&) = 0;
    virtual void visit(const PZX_Connector&) = 0;
    virtual void visit(const PZX_Picture&) = 0;

protected:
    ~PZX_ShapeConstVisitor() {}
};

class PZX_ShapeBase : public PZX_Base
{
public:
    // The shape's placeholder, or none.
    virtual PZ_Utils::OptionalConst<PZX_Placeholder> GetPh() const = 0;
    virtual void accept(PZX_ShapeVisitor& v) = 0;
    virtual void accept(PZX_ShapeConstVisitor& v) const = 0;
};
typedef PZ_Utils::StlCollectionWrapper<std::vector, PZX_ShapeBase> PZX_ShapeCollection;

class PZX_GroupShape : public PZX_ShapeBase
{
public:
    PZ_Utils::OptionalConst<PZX_Placeholder> GetPh() const override { return nvGrpSpPr.nvPr.ph.get(); }
    void accept(PZX_ShapeVisitor& v) override { v.visit(*this); }
    void accept(PZX_ShapeConstVisitor& v) const override { v.visit(*this); }
    virtual bool IsShapeTree() const { return false; }

    // The children in document order.
    PZX_ShapeCollection children;
    PZX_GroupShapeNvProps nvGrpSpPr;
    PZX_GroupShapeProps grpSpPr;
};

// The spTree of a slide, layout, master or notes page.
class PZX_ShapeTree : public PZX_GroupShape
{
public:
    bool IsShapeTree() const override { return true; }
};

// The concrete kinds: each keeps its non-visual properties (of its kind),
// its shape properties, whose transform is empty when absent, and its style
// (empty when none).
template <class D, class NV = PZX_CommonShapeNvProps>
class PZX_ShapeKind : public PZX_ShapeBase
{
public:
    PZ_Utils::OptionalConst<PZX_Placeholder> GetPh() const override { return nvProps.nvPr.ph.get(); }
    void accept(PZX_ShapeVisitor& v) override { v.visit(static_cast<D&>(*this)); }
    void accept(PZX_ShapeConstVisitor& v) const override { v.visit(static_cast<const D&>(*this)); }
    // The transform of the shape properties, or none.
    virtual const PZX_Transform2D* GetXfrm() const { return spPr.xfrm.get(); }

    NV nvProps;
    PZX_ShapeProps spPr;
    boost::shared_ptr<PZX_ShapeStyle> style;
};

class PZX_TextBody;
class PZX_Shape final : public PZX_ShapeKind<PZX_Shape, PZX_ShapeNvProps>
{
public:
    bool useBgFill = false;
    // Its txBody; empty without one.
    boost::shared_ptr<PZX_TextBody> txBody;
};
// A picture's own picture fill (blipFill), empty when the element has none.
class PZX_Picture final : public PZX_ShapeKind<PZX_Picture, PZX_PictureNvProps>
{
public:
    boost::shared_ptr<PZX_BlipFillProperty> blipFill;
};
// A connector is never a placeholder, whatever its nvPr says.
class PZX_Connector final : public PZX_ShapeKind<PZX_Connector, PZX_ConnectorNvProps>
{
public:
    PZ_Utils::OptionalConst<PZX_Placeholder> GetPh() const override { return {}; }
};
// A frame keeps its transform beside, not inside, its shape properties (it
// has none of those), and its graphic data. It is never a placeholder,
// whatever its nvPr says (the placeholder stays readable in nvProps).
class PZX_GraphicalObjectFrame final : public PZX_ShapeKind<PZX_GraphicalObjectFrame, PZX_GraphicObjectFrameNvProps>
{
public:
    PZ_Utils::OptionalConst<PZX_Placeholder> GetPh() const override { return {}; }
    const PZX_Transform2D* GetXfrm() const override { return xfrm.get(); }
    boost::shared_ptr<PZX_Transform2D> xfrm;
    PZX_GraphicalObjectData graphicData;
};

} // namespace PZX_Engine

namespace PZ_Utils {
template <int N>
struct AnyMapHelper<PZX_Engine::PZX_Locking::OptionalMembers, N>
{
    typedef bool ElementType;
};
} // namespace PZ_Utils
} // namespace ORX
