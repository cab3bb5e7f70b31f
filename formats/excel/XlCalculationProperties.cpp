/*
 * Sets and copies the calculation settings, and gives the calculation records their visitor
 * dispatch.
 */
#include "formats/excel/XlCalculationProperties.h"

#include "formats/excel/XlDataModelVisitor.h"

void XlCalculationProperties::setDefault()
{
    iterationDelta = 0.001;
    calculationMode = 1;
    iterationCount = 100;
    iterate = 0;
    referenceMode = 1;
    recalculateBeforeSave = 1;
}

// Copying is by assignment only, since the copy constructor is deleted. Each field is listed by
// hand, so a field added to the class must be added here and in setDefault.
XlCalculationProperties& XlCalculationProperties::operator=(const XlCalculationProperties& other)
{
    iterationDelta = other.iterationDelta;
    calculationMode = other.calculationMode;
    iterationCount = other.iterationCount;
    iterate = other.iterate;
    referenceMode = other.referenceMode;
    recalculateBeforeSave = other.recalculateBeforeSave;
    return *this;
}

ZV_XL_ACCEPT(XlCalcMode)
ZV_XL_ACCEPT(XlCalcCount)
ZV_XL_ACCEPT(XlRefMode)
ZV_XL_ACCEPT(XlIteration)
ZV_XL_ACCEPT(XlDelta)
ZV_XL_ACCEPT(XlSaveRecalc)
ZV_XL_ACCEPT(XlPrecision)
ZV_XL_ACCEPT(XlRecalcID)
ZV_XL_ACCEPT(XlUnCalced)
