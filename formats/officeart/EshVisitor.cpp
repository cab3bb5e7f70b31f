/*
 * Implements the fallbacks that let a visitor override just the visits it cares about. Control
 * passes through two dispatches: accept tells the wrapper which kind of visitor it has, and the
 * wrapper then calls the visit that suits its object. Both halves fall back from the specific to
 * the general, object classes towards EshObject and visitor kinds towards EshVisitor. The step is
 * made by a cast that selects the next overload, and since the visits are virtual, an override at
 * a more general level catches what the specific levels leave alone.
 */
#include "formats/officeart/EshVisitor.h"

#include "formats/officeart/EshAlignRule.h"
#include "formats/officeart/EshArcRule.h"
#include "formats/officeart/EshAtom.h"
#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshBackground.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshCalloutRule.h"
#include "formats/officeart/EshColorMRU.h"
#include "formats/officeart/EshConnectorRule.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshDeletedPspl.h"
#include "formats/officeart/EshDg.h"
#include "formats/officeart/EshDgg.h"
#include "formats/officeart/EshGroup.h"
#include "formats/officeart/EshObject.h"
#include "formats/officeart/EshOpt.h"
#include "formats/officeart/EshPatriarch.h"
#include "formats/officeart/EshQuickTimeData.h"
#include "formats/officeart/EshRawAtom.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/officeart/EshRegroupItems.h"
#include "formats/officeart/EshSelection.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshShapeDefaults.h"
#include "formats/officeart/EshSp.h"
#include "formats/officeart/EshSplitMenuColors.h"

bool EshVisitor::visit(EshAtom& atom)
{
    // The cast selects the overload; without it the call would choose this same function and
    // recurse without end.
    return visit(static_cast<EshObject&>(atom));
}

bool EshVisitor::visit(EshContainer& container)
{
    return visit(static_cast<EshObject&>(container));
}

// End of the object fallbacks: an object nobody handles does not stop the walk.
bool EshVisitor::visit(EshObject&)
{
    return true;
}

bool EshVisitor::accept(EshVisitorVisitor& visitorVisitor)
{
    // Here *this is an EshVisitor, which selects visit(EshVisitor&). The overrides of accept look
    // the same but each selects the overload for its own class, so a new kind of visitor needs its
    // own override.
    return visitorVisitor.visit(*this);
}

bool EshDataModelVisitor::accept(EshVisitorVisitor& visitorVisitor)
{
    return visitorVisitor.visit(*this);
}

// Pattern for all the atom visits below: a visitor that overrides just visit(EshAtom&) receives
// each of these atoms there. The cast needs the complete atom class, hence the long include list.
bool EshDataModelVisitor::visit(EshAlignRule& atom)
{
    return visit(static_cast<EshAtom&>(atom));
}

bool EshDataModelVisitor::visit(EshArcRule& atom)
{
    return visit(static_cast<EshAtom&>(atom));
}

bool EshDataModelVisitor::visit(EshBitmapBlip& atom)
{
    return visit(static_cast<EshAtom&>(atom));
}

bool EshDataModelVisitor::visit(EshDibBlip& atom)
{
    return visit(static_cast<EshAtom&>(atom));
}

bool EshDataModelVisitor::visit(EshMetafileBlip& atom)
{
    return visit(static_cast<EshAtom&>(atom));
}

bool EshDataModelVisitor::visit(EshBSE& atom)
{
    return visit(static_cast<EshAtom&>(atom));
}

bool EshDataModelVisitor::visit(EshCalloutRule& atom)
{
    return visit(static_cast<EshAtom&>(atom));
}

bool EshDataModelVisitor::visit(EshColorMRU& atom)
{
    return visit(static_cast<EshAtom&>(atom));
}

bool EshDataModelVisitor::visit(EshConnectorRule& atom)
{
    return visit(static_cast<EshAtom&>(atom));
}

bool EshDataModelVisitor::visit(EshDeletedPspl& atom)
{
    return visit(static_cast<EshAtom&>(atom));
}

bool EshDataModelVisitor::visit(EshDg& atom)
{
    return visit(static_cast<EshAtom&>(atom));
}

bool EshDataModelVisitor::visit(EshDgg& atom)
{
    return visit(static_cast<EshAtom&>(atom));
}

bool EshDataModelVisitor::visit(EshOpt& atom)
{
    return visit(static_cast<EshAtom&>(atom));
}

bool EshDataModelVisitor::visit(EshRectAtom& atom)
{
    return visit(static_cast<EshAtom&>(atom));
}

bool EshDataModelVisitor::visit(EshRegroupItems& atom)
{
    return visit(static_cast<EshAtom&>(atom));
}

bool EshDataModelVisitor::visit(EshSelection& atom)
{
    return visit(static_cast<EshAtom&>(atom));
}

bool EshDataModelVisitor::visit(EshSp& atom)
{
    return visit(static_cast<EshAtom&>(atom));
}

// Separate from the visit for EshColorMRU: overriding one does not catch the other.
bool EshDataModelVisitor::visit(EshSplitMenuColors& atom)
{
    return visit(static_cast<EshAtom&>(atom));
}

bool EshDataModelVisitor::visit(EshRawAtom& atom)
{
    return visit(static_cast<EshAtom&>(atom));
}

bool EshDataModelVisitor::visit(EshQuickTimeData& atom)
{
    return visit(static_cast<EshAtom&>(atom));
}

bool EshSemanticVisitor::accept(EshVisitorVisitor& visitorVisitor)
{
    return visitorVisitor.visit(*this);
}

// Semantic objects skip the atom level and go straight to visit(EshObject&).
bool EshSemanticVisitor::visit(EshBackground& object)
{
    return visit(static_cast<EshObject&>(object));
}

bool EshSemanticVisitor::visit(EshGroup& object)
{
    return visit(static_cast<EshObject&>(object));
}

bool EshSemanticVisitor::visit(EshPatriarch& object)
{
    return visit(static_cast<EshObject&>(object));
}

bool EshSemanticVisitor::visit(EshShape& object)
{
    return visit(static_cast<EshObject&>(object));
}

bool EshSemanticVisitor::visit(EshShapeDefaults& object)
{
    return visit(static_cast<EshObject&>(object));
}

// Without this override the wrapper would be told of a plain data-model visitor, and
// MaybeClientSpecificVisitor would never reach its client branch.
bool EshClientDataModelVisitor::accept(EshVisitorVisitor& visitorVisitor)
{
    return visitorVisitor.visit(*this);
}

bool EshVisitorVisitor::visit(EshDataModelVisitor& visitor)
{
    return visit(static_cast<EshVisitor&>(visitor));
}

// A wrapper that overrides just the data-model visit thus serves semantic visitors too; one that
// overrides neither ends at visit(EshVisitor&).
bool EshVisitorVisitor::visit(EshSemanticVisitor& visitor)
{
    return visit(static_cast<EshDataModelVisitor&>(visitor));
}

bool EshVisitorVisitor::visit(EshClientDataModelVisitor& visitor)
{
    return visit(static_cast<EshDataModelVisitor&>(visitor));
}
