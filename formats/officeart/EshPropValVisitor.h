#pragma once
#include <cstdint>

#include "foundation/base/ChAutoPointable.h"

class EshRawPropVal;
class EshAsciiPropVal;
class EshRawTable;
class EshPathParamTable;
class EshHyperlink;
class EshComputedRect;
class EshPathCommand;
class EshFormula;
struct EshGradientStop;
class EshComputedPoint;
struct EshHandle;
template <class T>
class EshTablePropVal;

// One visit per class of complex property value; a value's accept calls the
// visit for its own class. Every visit answers true when it handled the value.
class EshPropValDataModelVisitor : public ChAutoPointable
{
public:
    virtual bool visit(EshRawPropVal& value) = 0;
    virtual bool visit(EshAsciiPropVal& value) = 0;
    virtual bool visit(EshRawTable& value) = 0;
    virtual bool visit(EshTablePropVal<int32_t>& value) = 0;
    virtual bool visit(EshTablePropVal<float>& value) = 0;
    virtual bool visit(EshPathParamTable& value) = 0;
    virtual bool visit(EshTablePropVal<EshComputedRect>& value) = 0;
    virtual bool visit(EshTablePropVal<EshPathCommand>& value) = 0;
    virtual bool visit(EshTablePropVal<EshFormula>& value) = 0;
    virtual bool visit(EshTablePropVal<EshGradientStop>& value) = 0;
    virtual bool visit(EshTablePropVal<EshComputedPoint>& value) = 0;
    virtual bool visit(EshTablePropVal<EshHandle>& value) = 0;
    virtual bool visit(EshHyperlink& value) = 0;
};
