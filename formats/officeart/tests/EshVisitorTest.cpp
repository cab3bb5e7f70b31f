/*
 * Checks which visit overload a drawing record reaches through accept, for four kinds of visitor.
 * One table pairs each object with the name expected from each kind, and recorder visitors built
 * from shared macros store the name of the visit that ran. The first test compares the two. The
 * second uses visitors that override at most one visit and return false there, so the result of
 * accept shows whether the default visits led to that override.
 */
#include "formats/officeart/EshAlignRule.h"
#include "formats/officeart/EshArcRule.h"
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
#include "formats/officeart/EshOpt.h"
#include "formats/officeart/EshPatriarch.h"
#include "formats/officeart/EshQuickTimeData.h"
#include "formats/officeart/EshRawAtom.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/officeart/EshRegroupItems.h"
#include "formats/officeart/EshRoot.h"
#include "formats/officeart/EshSelection.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshShapeDefaults.h"
#include "formats/officeart/EshSp.h"
#include "formats/officeart/EshSplitMenuColors.h"
#include "formats/officeart/EshVisitor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace esh_visitor_test {

namespace {

// Each visitor kind records the name of the visit that was reached.
#define RECORD(T, name)               \
    bool visit(T&) override           \
    {                                 \
        seen = name;                  \
        return true;                  \
    }

// The three general visits. Since each expands to an override, a recorder compiles only if its
// base visitor declares a matching virtual.
#define RECORD_BASE                               \
    RECORD(EshAtom, "atom")                       \
    RECORD(EshContainer, "container")             \
    RECORD(EshObject, "object")

// One override for each atom kind with a visit of its own. EshSpgr and EshChildAnchor are absent
// on purpose: the table expects both to arrive as "RectAtom".
#define RECORD_ATOMS                                                                                  \
    RECORD(EshAlignRule, "AlignRule") RECORD(EshArcRule, "ArcRule") RECORD(EshBitmapBlip, "BitmapBlip") \
    RECORD(EshDibBlip, "DibBlip") RECORD(EshMetafileBlip, "MetafileBlip") RECORD(EshBSE, "BSE")       \
    RECORD(EshCalloutRule, "CalloutRule") RECORD(EshColorMRU, "ColorMRU")                             \
    RECORD(EshConnectorRule, "ConnectorRule") RECORD(EshDeletedPspl, "DeletedPspl") RECORD(EshDg, "Dg") \
    RECORD(EshDgg, "Dgg") RECORD(EshOpt, "Opt") RECORD(EshRectAtom, "RectAtom")                       \
    RECORD(EshRegroupItems, "RegroupItems") RECORD(EshSelection, "Selection") RECORD(EshSp, "Sp")     \
    RECORD(EshSplitMenuColors, "SplitMenuColors") RECORD(EshRawAtom, "RawAtom")                       \
    RECORD(EshQuickTimeData, "QuickTimeData")

// Knows the general visits alone, so the specific atoms of the table must all show up here as
// "atom".
struct PlainRecorder : EshVisitor
{
    RECORD_BASE
    std::string seen;
};

struct DataModelRecorder : EshDataModelVisitor
{
    RECORD_BASE
    RECORD_ATOMS
    std::string seen;
};

// Records the same visits as DataModelRecorder from a different base, which is why one column of
// the table serves both.
struct ClientRecorder : EshClientDataModelVisitor
{
    RECORD_BASE
    RECORD_ATOMS
    std::string seen;
};

// Adds the five kinds that the other recorders are expected to see only as "object".
struct SemanticRecorder : EshSemanticVisitor
{
    RECORD_BASE
    RECORD_ATOMS
    RECORD(EshBackground, "Background")
    RECORD(EshGroup, "Group")
    RECORD(EshPatriarch, "Patriarch")
    RECORD(EshShape, "Shape")
    RECORD(EshShapeDefaults, "ShapeDefaults")
    std::string seen;
};

// Makes a fresh visitor for each call, so a name left by an earlier object can't pass for a
// result. If no recorded visit ran, the empty string comes back and matches no expected name.
template <class V>
std::string reached(EshObject& object)
{
    V visitor;
    // The recorders return true from every visit they override, so false here means the result was
    // not handed back by accept.
    EXPECT_TRUE(object.accept(visitor));
    return visitor.seen;
}

struct Case
{
    std::unique_ptr<EshObject> object;
    const char* plain;
    const char* dataModel; // and client data model
    const char* semantic;
};

std::vector<Case> cases()
{
    std::vector<Case> c;
    // Takes ownership of the raw pointer at once. Case can only be moved because of its
    // unique_ptr, so the row is built as a temporary and moved into the vector.
    auto add = [&c](EshObject* o, const char* plain, const char* dataModel, const char* semantic) {
        c.push_back(Case{std::unique_ptr<EshObject>(o), plain, dataModel, semantic});
    };
    add(new EshAtom(0xF005, 0), "atom", "atom", "atom");
    add(new EshContainer(0xF004), "container", "container", "container");
    // No recorder has an entry for EshRoot, so even the semantic column expects the general object
    // visit.
    add(new EshRoot, "object", "object", "object");
    add(new EshObject(0xF00A), "object", "object", "object");
    add(new EshAlignRule, "atom", "AlignRule", "AlignRule");
    add(new EshArcRule, "atom", "ArcRule", "ArcRule");
    add(new EshBitmapBlip(0xF01D), "atom", "BitmapBlip", "BitmapBlip");
    add(new EshDibBlip(0xF01F), "atom", "DibBlip", "DibBlip");
    add(new EshMetafileBlip(0xF01A), "atom", "MetafileBlip", "MetafileBlip");
    add(new EshBSE, "atom", "BSE", "BSE");
    add(new EshCalloutRule, "atom", "CalloutRule", "CalloutRule");
    add(new EshColorMRU, "atom", "ColorMRU", "ColorMRU");
    add(new EshConnectorRule, "atom", "ConnectorRule", "ConnectorRule");
    add(new EshDeletedPspl, "atom", "DeletedPspl", "DeletedPspl");
    add(new EshDg, "atom", "Dg", "Dg");
    add(new EshDgg, "atom", "Dgg", "Dgg");
    add(new EshOpt(0xF122), "atom", "Opt", "Opt");
    add(new EshRectAtom(0xF010, 0), "atom", "RectAtom", "RectAtom");
    add(new EshSpgr, "atom", "RectAtom", "RectAtom");
    add(new EshChildAnchor, "atom", "RectAtom", "RectAtom");
    add(new EshRegroupItems, "atom", "RegroupItems", "RegroupItems");
    add(new EshSelection, "atom", "Selection", "Selection");
    add(new EshSp, "atom", "Sp", "Sp");
    add(new EshSplitMenuColors, "atom", "SplitMenuColors", "SplitMenuColors");
    // Built with the same type number as the plain EshAtom of the first row but expected at a
    // different visit: the class decides the dispatch, not the number.
    add(new EshRawAtom(0xF005, 1), "atom", "RawAtom", "RawAtom");
    add(new EshQuickTimeData, "atom", "QuickTimeData", "QuickTimeData");
    // From here on the plain and data model columns expect "object", not "container", so a
    // fallback through the container visit would fail the test.
    add(new EshBackground, "object", "object", "Background");
    add(new EshGroup, "object", "object", "Group");
    add(new EshPatriarch, "object", "object", "Patriarch");
    add(new EshShape, "object", "object", "Shape");
    add(new EshShapeDefaults, "object", "object", "ShapeDefaults");
    return c;
}

// Overrides one visit, returning false there so the fallback path shows.
struct OnlyAtom : EshVisitor
{
    bool visit(EshAtom&) override { return false; }
};
struct OnlyObject : EshDataModelVisitor
{
    using EshDataModelVisitor::visit;
    // Declaring one visit hides the inherited overloads of that name, and the using declaration
    // above keeps them callable on this type.
    bool visit(EshObject&) override { return false; }
};
struct OnlySp : EshDataModelVisitor
{
    bool visit(EshSp&) override { return false; }
};

} // namespace

TEST(EshVisitor, EveryObjectReachesTheMostSpecificVisitOfEachVisitorKind)
{
    for (Case& c : cases())
    {
        // The loop goes on after a failed expectation, so the label tells which row failed. It is
        // decimal: 0xF005 appears as 61445.
        const std::string label = std::to_string(c.object->getType());
        EXPECT_EQ(reached<PlainRecorder>(*c.object), c.plain) << label;
        EXPECT_EQ(reached<DataModelRecorder>(*c.object), c.dataModel) << label;
        EXPECT_EQ(reached<ClientRecorder>(*c.object), c.dataModel) << label;
        EXPECT_EQ(reached<SemanticRecorder>(*c.object), c.semantic) << label;
    }
}

TEST(EshVisitor, UnoverriddenVisitsFallBackToAtomContainerAndObject)
{
    // With nothing overridden the defaults must still answer true, which the false results below
    // rely on to stand out.
    EshSemanticVisitor nothing;
    for (Case& c : cases())
        EXPECT_TRUE(c.object->accept(nothing)) << c.object->getType();

    EshSp sp;
    EshShape shape;
    EshContainer container(0xF003);
    OnlyAtom onlyAtom;
    // The false proves that the sp came down to the atom visit. The shape on the next line never
    // passes through it and gets the default true.
    EXPECT_FALSE(sp.accept(onlyAtom));
    EXPECT_TRUE(shape.accept(onlyAtom));

    // The false must also travel back unchanged through each step, for an atom as well as for a
    // shape and a plain container.
    OnlyObject onlyObject; // every default leads here in the end
    EXPECT_FALSE(sp.accept(onlyObject));
    EXPECT_FALSE(shape.accept(onlyObject));
    EXPECT_FALSE(container.accept(onlyObject));

    OnlySp onlySp;
    EXPECT_FALSE(sp.accept(onlySp));
    // A second atom kind shows that overriding the visit of EshSp leaves the other atoms on their
    // default.
    EshDg dg;
    EXPECT_TRUE(dg.accept(onlySp));
}

}  // namespace esh_visitor_test
