/*
 * Copies the body properties of a text: the copy constructor hands over to the assignment
 * operator, which takes each optional attribute as it stands, present or absent.
 */
#include "openxml/pptx/model/PZX_TextBody.h"

#include "openxml/pptx/model/PZ_UtilsCopyHelper.h"

namespace ORX {
namespace PZX_Engine {

PZX_TextBodyProps::PZX_TextBodyProps(const PZX_TextBodyProps& other) : PZX_Base(other) { *this = other; }

// Members are listed by hand, so one added to the class but not here is silently lost in copies.
PZX_TextBodyProps& PZX_TextBodyProps::operator=(const PZX_TextBodyProps& other)
{
    if (this == &other)
        return *this;
    anchor = other.anchor;
    anchorCtr = other.anchorCtr;
    bIns = other.bIns;
    compatLnSpc = other.compatLnSpc;
    forceAA = other.forceAA;
    fromWordArt = other.fromWordArt;
    horzOverflow = other.horzOverflow;
    lIns = other.lIns;
    numCol = other.numCol;
    rIns = other.rIns;
    rot = other.rot;
    rtlCol = other.rtlCol;
    spcFirstLastPara = other.spcFirstLastPara;
    tIns = other.tIns;
    upright = other.upright;
    vert = other.vert;
    vertOverflow = other.vertOverflow;
    wrap = other.wrap;
    // Assigning the pointer itself would leave both objects sharing one autofit choice.
    autofit = PZ_Utils::CopyHelper::DeepVal(other.autofit);
    return *this;
}

} // namespace PZX_Engine
} // namespace ORX
