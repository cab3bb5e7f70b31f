#pragma once
#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "foundation/engine/zvstring.h"
#include "openxml/pptx/model/PZX_Base.h"
#include "openxml/pptx/model/PZ_UtilsCollection.h"

namespace ORX {
namespace PZ_Types {

// One argument of a shape-guide formula: an integer constant (kind 0) or
// the name of a guide or of a shape dimension (kind 1).
template <class T>
class PZ_VarArgument
{
public:
    enum Kind { kConstant = 0, kName = 1 };
    int32_t kind = kConstant;
    T value = T();
    zvstring name;

    PZ_VarArgument() {}
    PZ_VarArgument(const PZ_VarArgument& other) { *this = other; }
    // Copies the kind and only the member it selects.
    PZ_VarArgument& operator=(const PZ_VarArgument& other)
    {
        kind = other.kind;
        if (kind == kConstant)
            value = other.value;
        else if (kind == kName)
            name = other.name;
        return *this;
    }
};

// A shape-guide formula as written: its operator and up to three
// arguments, nothing evaluated. A new formula is "val 0".
class PZ_Formula
{
public:
    // The operators in their fixed numbering.
    enum Operator {
        kMulDiv, kAddSub, kAddDiv, kIfElse, kAbs, kAt2, kCat2, kCos, kMax, kMin, kMod, kPin, kSat2, kSin, kSqrt,
        kTan, kVal, kOperatorCount
    };
    int32_t op = kVal;
    PZ_VarArgument<int> args[3];

    // The operator's name ("*/" ... "val"); null past the table.
    static const char* OperatorName(int32_t code);
    // The number of arguments the operator takes (1 to 3); 1 past the table.
    static int ArgumentCount(int32_t code);
};

} // namespace PZ_Types

namespace PZX_Engine {

// An adjust value of a preset shape: its name and formula as written.
class PZX_GeometryGuide : public PZX_Base
{
public:
    zvstring name;
    PZ_Types::PZ_Formula fmla;
};

// The guides of an avLst in document order.
class PZX_GeometryGuideList : public PZX_Base
{
public:
    PZ_Utils::StlCollectionWrapper<std::vector, PZX_GeometryGuide> guides;
};

// A point of a custom path: each coordinate a number or a guide's name.
struct PZX_AdjPoint
{
    PZ_Types::PZ_VarArgument<int> x;
    PZ_Types::PZ_VarArgument<int> y;
};

// One command of a custom path, its values as written. moveTo and lnTo
// hold one point, quadBezTo two, cubicBezTo three; arcTo holds its radii
// and angles (60000ths of a degree) and no point; close holds nothing.
struct PZX_PathCommand
{
    enum Kind { kMoveTo, kLineTo, kArcTo, kQuadBezTo, kCubicBezTo, kClose };
    int32_t kind = kClose;
    std::vector<PZX_AdjPoint> pts;
    PZ_Types::PZ_VarArgument<int> wR, hR, stAng, swAng;
};

// A path of a custom geometry: its own coordinate space (w, h; 0 where the
// shape's size stands), how it is filled and whether it is stroked.
struct PZX_Path
{
    // The fill modes in their schema order.
    enum FillMode { kFillNone, kFillNorm, kFillLighten, kFillLightenLess, kFillDarken, kFillDarkenLess };
    int32_t w = 0;
    int32_t h = 0;
    int32_t fill = kFillNorm;
    bool stroke = true;
    bool extrusionOk = true;
    std::vector<PZX_PathCommand> commands;
};

} // namespace PZX_Engine
} // namespace ORX
