#include "formats/excel/XlXf.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "foundation/base/CsException.h"

XlXf::XlXf() : XlRecord(0x00E0, 20, 9)
{
    setDefaults();
}

XlXf::XlXf(XlHeader& h) : XlRecord(h)
{
    setDefaults();
    parent = 0;
    patternColor = 0;
    patternBackground = 0;
}

void XlXf::setDefaults()
{
    font = 0;
    format = 0;
    parent = 0x0FFF;
    horizontal = 0;
    vertical = 2;
    rotation = 0;
    indent = 0;
    readingOrder = 0;
    diagonalLines = 0;
    fillPattern = 0;
    leftStyle = rightStyle = bottomStyle = topStyle = diagonalStyle = 0;
    leftColor = rightColor = bottomColor = topColor = diagonalColor = 0;
    patternColor = 64;
    patternBackground = 65;
    locked = 1;
    hidden = 0;
    style = 1;
    prefix = wrap = justifyLast = shrink = merge = 0;
    usesNumberFormat = 1;
    usesFont = 0;
    usesAlignment = usesBorders = usesPattern = usesProtection = 1;
    pivotButton = 0;
}

bool XlXf::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

void XlCellFormatTable::append(XlXf* xf)
{
    xfs.pushBack(ChAutoPtr<XlXf>(xf));
}

XlXf* XlCellFormatTable::at(unsigned long index) const
{
    if (index >= xfs.count())
        throw CsException(1005);
    return xfs.at(static_cast<uint32_t>(index));
}

void XlCellFormatTable::setDefault()
{
    xfs.clear();
    static const int16_t fonts[21] = {0, 1, 1, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1};
    static const int16_t formats[21] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 43, 41, 44, 42, 9};
    for (int i = 0; i < 21; ++i)
    {
        ChAutoPtr<XlXf> holder(new XlXf());
        XlXf& xf = *holder.getValue();
        xf.font = fonts[i];
        xf.format = formats[i];
        if (i == 0 || i == 15)
            xf.usesNumberFormat = xf.usesFont = xf.usesAlignment = xf.usesBorders = xf.usesPattern =
                xf.usesProtection = 0;
        if (i == 15)
        {
            xf.style = 0;
            xf.parent = 0;
        }
        if (i >= 16)
        {
            xf.usesFont = 1;
            xf.usesNumberFormat = 0;
        }
        xfs.pushBack(holder);
    }
}
