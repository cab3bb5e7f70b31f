#pragma once
#include <cstdint>

#include "formats/officeart/EshPropertyGroup.h"

class EshComputedRect;
class EshFormula;
class EshPathCommand;
class EshPathParamTable;
template <class T>
class EshTablePropVal;

// The geometry of a free-form shape as its table holds it; the values stay
// owned by the table and read as null when absent.
class EshPath : public EshPropertyGroup
{
public:
    enum : uint16_t { Kind = 25 };
    enum : PID
    {
        ParamsId = 0x145,       // pVertices
        CommandsId = 0x146,     // pSegmentInfo
        LimoXId = 0x153,        // xLimo
        LimoYId = 0x154,        // yLimo
        FormulasId = 0x156,     // pGuides
        TextBoxRectsId = 0x157, // pInscribe
    };

    EshPath(uint16_t kind, EshContentData* owner) : EshPropertyGroup(kind, owner) {}
    ~EshPath() override;

    ESH_IS(Params) EshPathParamTable* getParams() const;
    ESH_IS(Commands) EshTablePropVal<EshPathCommand>* getCommands() const;
    ESH_IS(LimoX) ESH_GET_LONG(LimoX)
    ESH_IS(LimoY) ESH_GET_LONG(LimoY)
    ESH_IS(Formulas) EshTablePropVal<EshFormula>* getFormulas() const;
    ESH_IS(TextBoxRects) EshTablePropVal<EshComputedRect>* getTextBoxRects() const;
};
