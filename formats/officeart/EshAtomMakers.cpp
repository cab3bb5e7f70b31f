#include "formats/officeart/EshAtomMakers.h"

#include "formats/officeart/EshAlignRule.h"
#include "formats/officeart/EshArcRule.h"
#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshCalloutRule.h"
#include "formats/officeart/EshColorMRU.h"
#include "formats/officeart/EshConnectorRule.h"
#include "formats/officeart/EshDeletedPspl.h"
#include "formats/officeart/EshDg.h"
#include "formats/officeart/EshDgg.h"
#include "formats/officeart/EshQuickTimeData.h"
#include "formats/officeart/EshRawAtom.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/officeart/EshRegroupItems.h"
#include "formats/officeart/EshSelection.h"
#include "formats/officeart/EshSp.h"
#include "formats/officeart/EshSplitMenuColors.h"

namespace {

template <class T>
EshAtom* makePlain()
{
    return new T();
}

} // namespace

EshAtom* makeDgg(uint16_t, uint8_t) { return makePlain<EshDgg>(); }
EshAtom* makeBSE(uint16_t, uint8_t) { return makePlain<EshBSE>(); }
EshAtom* makeDg(uint16_t, uint8_t) { return makePlain<EshDg>(); }
EshAtom* makeConnectorRule(uint16_t, uint8_t) { return makePlain<EshConnectorRule>(); }
EshAtom* makeAlignRule(uint16_t, uint8_t) { return makePlain<EshAlignRule>(); }
EshAtom* makeArcRule(uint16_t, uint8_t) { return makePlain<EshArcRule>(); }
EshAtom* makeCalloutRule(uint16_t, uint8_t) { return makePlain<EshCalloutRule>(); }
EshAtom* makeMetafileBlip(uint16_t type, uint8_t) { return new EshMetafileBlip(type); }
EshAtom* makeBitmapBlip(uint16_t type, uint8_t) { return new EshBitmapBlip(type); }
EshAtom* makeDibBlip(uint16_t type, uint8_t) { return new EshDibBlip(type); }
EshAtom* makeSelection(uint16_t, uint8_t) { return makePlain<EshSelection>(); }
EshAtom* makeColorMRU(uint16_t, uint8_t) { return makePlain<EshColorMRU>(); }
EshAtom* makeDeletedPspl(uint16_t, uint8_t) { return makePlain<EshDeletedPspl>(); }
EshAtom* makeSplitMenuColors(uint16_t, uint8_t) { return makePlain<EshSplitMenuColors>(); }
EshAtom* makeQuickTimeData(uint16_t, uint8_t) { return makePlain<EshQuickTimeData>(); }
EshAtom* makeSpgr(uint16_t, uint8_t) { return makePlain<EshSpgr>(); }
EshAtom* makeSp(uint16_t, uint8_t) { return makePlain<EshSp>(); }
EshAtom* makeChildAnchor(uint16_t, uint8_t) { return makePlain<EshChildAnchor>(); }
EshAtom* makeRegroupItems(uint16_t, uint8_t) { return makePlain<EshRegroupItems>(); }
EshAtom* makeRawAtom(uint16_t type, uint8_t version) { return new EshRawAtom(type, version); }
