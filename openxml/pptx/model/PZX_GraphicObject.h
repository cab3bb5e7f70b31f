#pragma once
// What a graphic frame carries: its graphic data (the URI naming the kind of
// object and the objects read from it; tables are the only kind read).
#include <vector>

#include <boost/shared_ptr.hpp>

#include "foundation/engine/zvstring.h"
#include "openxml/pptx/model/PZX_Base.h"
#include "openxml/pptx/model/PZX_Blip.h"
#include "openxml/pptx/model/PZ_UtilsCollection.h"

namespace ORX {
namespace PZX_Engine {

class PZX_Table;
class PZX_GroupShape;

class PZX_GraphicObjectVisitor
{
public:
    virtual void visit(PZX_Table&) = 0;

protected:
    ~PZX_GraphicObjectVisitor() {}
};
class PZX_GraphicObjectConstVisitor
{
public:
    virtual void visit(const PZX_Table&) = 0;

protected:
    ~PZX_GraphicObjectConstVisitor() {}
};
class PZX_GraphicObjectDefConstVisitor : public PZX_GraphicObjectConstVisitor
{
public:
    void visit(const PZX_Table&) override {}
};

class PZX_GraphicObjectBase : public PZX_Base
{
public:
    virtual void accept(PZX_GraphicObjectVisitor& v) = 0;
    virtual void accept(PZX_GraphicObjectConstVisitor& v) const = 0;
};

// graphicData: its uri as written, and the objects read from it in document
// order (empty for a chart, a diagram or an embedded object).
class PZX_GraphicalObjectData : public PZX_Base
{
public:
    PZ_Utils::StlCollectionWrapper<std::vector, PZX_GraphicObjectBase> objects;
    zvstring uri;
    // The picture an embedded object shows in its place (its own p:pic, or
    // the legacy drawing's picture of its shape); empty when none.
    boost::shared_ptr<PZX_Blip> objectPicture;
    // The shapes a diagram was last drawn as (its drawing part), in the
    // frame's coordinates from its top left corner; empty when none.
    boost::shared_ptr<PZX_GroupShape> diagram;
};

} // namespace PZX_Engine
} // namespace ORX
