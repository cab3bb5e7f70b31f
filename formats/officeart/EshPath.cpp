#include "formats/officeart/EshPath.h"

#include "formats/officeart/EshPropVal.h"

// The tables belong to the group's owner.
EshPath::~EshPath() {}

// A value of another class under the id (one a caller stored by hand) reads
// as absent rather than as the wrong type.
EshPathParamTable* EshPath::getParams() const
{
    return dynamic_cast<EshPathParamTable*>(getComplex(ParamsId));
}

EshTablePropVal<EshPathCommand>* EshPath::getCommands() const
{
    return dynamic_cast<EshTablePropVal<EshPathCommand>*>(getComplex(CommandsId));
}

EshTablePropVal<EshFormula>* EshPath::getFormulas() const
{
    return dynamic_cast<EshTablePropVal<EshFormula>*>(getComplex(FormulasId));
}

EshTablePropVal<EshComputedRect>* EshPath::getTextBoxRects() const
{
    return dynamic_cast<EshTablePropVal<EshComputedRect>*>(getComplex(TextBoxRectsId));
}
