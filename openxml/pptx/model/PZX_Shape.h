#pragma once
#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "foundation/engine/zvstring.h"
#include "openxml/pptx/model/PZX_Base.h"
#include "openxml/pptx/model/PZX_DrawingTypes.h"
#include "openxml/pptx/model/PZ_UtilsCollection.h"
#include "openxml/pptx/model/PZ_UtilsOptional.h"

namespace ORX {
namespace PZX_Engine {

class PZX_FillProperty;
class PZX_LineProps;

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

// A shape's own properties: transform and line besides the common ones.
class PZX_ShapeProps : public PZX_CommonShapeProps
{
public:
    boost::shared_ptr<PZX_Transform2D> xfrm;
    boost::shared_ptr<PZX_LineProps> ln;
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

// The concrete kinds: each keeps its non-visual properties and its shape
// properties, whose transform is empty when absent.
template <class D>
class PZX_ShapeKind : public PZX_ShapeBase
{
public:
    PZ_Utils::OptionalConst<PZX_Placeholder> GetPh() const override { return nvProps.nvPr.ph.get(); }
    void accept(PZX_ShapeVisitor& v) override { v.visit(static_cast<D&>(*this)); }
    void accept(PZX_ShapeConstVisitor& v) const override { v.visit(static_cast<const D&>(*this)); }
    // The transform of the shape properties, or none.
    virtual const PZX_Transform2D* GetXfrm() const { return spPr.xfrm.get(); }

    PZX_CommonShapeNvProps nvProps;
    PZX_ShapeProps spPr;
};

class PZX_Shape final : public PZX_ShapeKind<PZX_Shape>
{
};
class PZX_Picture final : public PZX_ShapeKind<PZX_Picture>
{
};
class PZX_Connector final : public PZX_ShapeKind<PZX_Connector>
{
};
// A frame keeps its transform beside, not inside, its shape properties.
class PZX_GraphicalObjectFrame final : public PZX_ShapeKind<PZX_GraphicalObjectFrame>
{
public:
    const PZX_Transform2D* GetXfrm() const override { return xfrm.get(); }
    boost::shared_ptr<PZX_Transform2D> xfrm;
};

} // namespace PZX_Engine
} // namespace ORX
