// The record base classes: construction, persist ids, assignment and the
// double dispatch that reaches the PowerPoint visitor.
#include "formats/officeart/EshVisitor.h"
#include "formats/powerpoint/MaybeClientSpecificVisitor.h"
#include "formats/powerpoint/PptAtom.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/tests/PptTestSupport.h"
#include "formats/storage/OcBinaryData.h"

#include <gtest/gtest.h>

#include <memory>

namespace ppt_record_base_test {

using ppttest::TraceVisitor;

namespace {

// A visitor of another family: it sees OfficeArt atoms and containers only.
template <class Base>
struct PlainVisitor : Base
{
    using Base::visit;
    // Both overrides return false, whereas a visitor with no overrides answers true, so a false
    // coming back from accept shows that one of these two was reached.
    bool visit(EshAtom&) override
    {
        seen = "EshAtom";
        return false;
    }
    bool visit(EshContainer&) override
    {
        seen = "EshContainer";
        return false;
    }
    // Holds the last call only, since each visit overwrites it.
    std::string seen;
};

// The checks are non-fatal, so one call reports every field that differs.
void expectHeader(const EshRecord& r, uint8_t version, int16_t instance, uint16_t type, int32_t length,
                  uint32_t offset)
{
    EXPECT_EQ(r.getVersion(), version);
    EXPECT_EQ(r.getInstance(), instance);
    EXPECT_EQ(r.getRecordType(), type);
    EXPECT_EQ(r.getDataLength(), length);
    EXPECT_EQ(r.getOffset(), offset);
}

} // namespace

TEST(PptRecordBase, NewRecordsAndPersistIds)
{
    PptAtom atom(0x03E9, 0);
    expectHeader(atom, 0, 0, 0x03E9, 0, 0);
    EXPECT_EQ(atom.getType(), 0x03E9);
    PptContainer container(0x03E8);
    // A container built from a type alone starts with version 0xF, while the atom above starts
    // with 0.
    expectHeader(container, 0xF, 0, 0x03E8, 0, 0);
    EXPECT_FALSE(container.isAtom());

    // Arguments run version, instance, type, length, offset, so this is type 0x0FBA with a 14-byte
    // body at offset 1234.
    const EshHeader read(0, 5, 0x0FBA, 14, 1234);
    PptAtom fromHeader(read);
    EXPECT_EQ(fromHeader.getHeader(), read);
    EXPECT_EQ(fromHeader.getType(), 0x0FBA);

    // Through the interface the reader uses; a later -1 is an id like any other.
    for (PptReferenceable* r : {static_cast<PptReferenceable*>(&atom), static_cast<PptReferenceable*>(&container),
                                static_cast<PptReferenceable*>(&fromHeader)})
    {
        // Whether an id is set is separate from its value: getId gives -1 both before any setId
        // and after setId(-1), so only hasId tells the two apart.
        EXPECT_FALSE(r->hasId());
        EXPECT_EQ(r->getId(), -1);
        r->setId(7);
        EXPECT_TRUE(r->hasId());
        EXPECT_EQ(r->getId(), 7);
        r->setId(-1);
        EXPECT_TRUE(r->hasId());
        EXPECT_EQ(r->getId(), -1);
    }
}

TEST(PptRecordBase, AssignmentCopiesHeaderAndIdButNotTheObjectType)
{
    PptAtom source(EshHeader(0, 3, 0x0FF5, 40, 512));
    source.setId(9);
    PptAtom target(0x03E9, 0);
    target = source;
    EXPECT_EQ(target.getHeader(), source.getHeader());
    EXPECT_TRUE(target.hasId());
    EXPECT_EQ(target.getId(), 9);
    // After the assignment the two types differ: the header now says 0x0FF5, but getType still
    // answers the 0x03E9 given at construction.
    EXPECT_EQ(target.getType(), 0x03E9);

    PptAtom& self = target;
    target = self;
    EXPECT_EQ(target.getHeader(), source.getHeader());
    EXPECT_EQ(target.getId(), 9);

    // Containers: child headers and header replaced, persist id kept.
    PptContainer from(EshHeader(0xF, 1, 0x03EE, 32, 100));
    // The offsets form a consistent layout: the parent at 100 has an 8-byte header, so its first
    // child is at 108; 8 header and 8 body bytes later the second is at 124 and ends at 140, which
    // is 100 + 8 + 32.
    from.addChild(EshHeader(0, 0, 0x03EF, 8, 108));
    from.addChild(EshHeader(0xF, 0, 0x040C, 8, 124));
    from.setId(3);
    PptContainer to(0x03F0);
    // This child has to disappear: the count after the assignment is 2, not 3.
    to.addChild(EshHeader(0, 0, 0x0FF0, 4, 0));
    to.setId(11);
    to = from;
    EXPECT_EQ(to.getHeader(), from.getHeader());
    ASSERT_EQ(to.getNumChildren(), 2u);
    EXPECT_EQ(to.getChildType(0), 0x03EF);
    EXPECT_EQ(*to.getChildHeader(1), *from.getChildHeader(1));
    // Equal contents at different addresses: the target holds its own child headers and does not
    // share the source's.
    EXPECT_NE(to.getChildHeader(1), from.getChildHeader(1));
    // Unlike an atom, which took over the source's id 9, a container keeps its own 11.
    EXPECT_EQ(to.getId(), 11);
    EXPECT_EQ(to.getType(), 0x03F0);

    // The same through the virtual container assignment.
    PptContainer viaBase(0x03F0);
    static_cast<EshContainer&>(viaBase) = static_cast<const EshContainer&>(from);
    EXPECT_EQ(viaBase.getNumChildren(), 2u);
    // The source's id 3 is not carried over, so a target that had no id still has none.
    EXPECT_FALSE(viaBase.hasId());
}

TEST(PptRecordBase, VisitorsOfOtherFamiliesSeePlainAtomsAndContainers)
{
    PptCommentContainer comment;
    PlainVisitor<EshVisitor> plain;
    PlainVisitor<EshDataModelVisitor> dataModel;
    PlainVisitor<EshSemanticVisitor> semantic;
    PlainVisitor<EshClientDataModelVisitor> otherClient;
    // Through EshVisitor pointers accept gets no static hint of the visitor's family, so the
    // fallback to the plain container visit has to be settled at run time.
    for (EshVisitor* v : {static_cast<EshVisitor*>(&plain), static_cast<EshVisitor*>(&dataModel),
                          static_cast<EshVisitor*>(&semantic), static_cast<EshVisitor*>(&otherClient)})
    {
        // The visit's result is what accept returns.
        EXPECT_FALSE(comment.accept(*v));
    }
    EXPECT_EQ(plain.seen, "EshContainer");
    EXPECT_EQ(dataModel.seen, "EshContainer");
    EXPECT_EQ(semantic.seen, "EshContainer");
    EXPECT_EQ(otherClient.seen, "EshContainer");

    PptAtom atom(0x0FF5, 0);
    EXPECT_FALSE(atom.accept(dataModel));
    // This visitor last held "EshContainer", so the new value can only come from the atom's visit.
    EXPECT_EQ(dataModel.seen, "EshAtom");
}

TEST(PptRecordBase, PowerPointVisitorDefaults)
{
    TraceVisitor trace;
    PptCommentContainer comment;
    EXPECT_TRUE(comment.accept(trace));
    // Each default visit forwards to the next more general one, which gives the trace its order
    // from specific to general.
    EXPECT_EQ(trace.take(), "PptCommentContainer EshContainer EshObject");

    // Plain atoms and containers keep the OfficeArt dispatch.
    PptAtom atom(0x0FF5, 0);
    EXPECT_TRUE(atom.accept(trace));
    EXPECT_EQ(trace.take(), "EshAtom EshObject");
    PptContainer container(0x03E8);
    EXPECT_TRUE(container.accept(trace));
    EXPECT_EQ(trace.take(), "EshContainer EshObject");

    // visit(PptAtom&) ends at visit(EshAtom&).
    EXPECT_TRUE(trace.visit(atom));
    EXPECT_EQ(trace.take(), "PptAtom EshAtom EshObject");

    // The result of the end of the chain comes back; a payload answers true
    // without calling anything.
    TraceVisitor refusing(false);
    EXPECT_FALSE(comment.accept(refusing));
    // The refused visit left its names in the trace, which must be emptied for the check below to
    // speak for the payload alone.
    refusing.trace.clear();
    OcBinaryData payload;
    EXPECT_TRUE(refusing.visit(payload));
    EXPECT_TRUE(refusing.trace.empty());

    // A visitor that overrides nothing answers true.
    PptDataModelVisitor nothing;
    EXPECT_TRUE(comment.accept(nothing));
    EXPECT_TRUE(atom.accept(nothing));
}

TEST(PptRecordBase, FixtureAtomsKeepTheirHeadersThroughAssignment)
{
    for (const std::string& path : ppttest::fixtures())
    {
        size_t atoms = 0;
        for (const PptRecordTree::Entry& e : ppttest::records(ppttest::documentStream(path)))
        {
            if (e.header.m_version == EshHeader::ContainerVersion)
                continue;
            ++atoms;
            auto read = std::make_unique<PptAtom>(e.header);
            ASSERT_EQ(read->getHeader(), e.header) << path;
            ASSERT_EQ(read->getType(), e.header.m_recordType);
            // A clone: a new record of another type given the read one.
            auto clone = std::make_unique<PptAtom>(0, 0);
            *clone = *read;
            // The source is destroyed before the clone is checked, so the clone's header must not
            // depend on it.
            read.reset();
            ASSERT_EQ(clone->getHeader(), e.header) << path;
            ASSERT_EQ(clone->getType(), 0);
            // The record read was never given an id, and the assignment copies that state too.
            ASSERT_FALSE(clone->hasId());
        }
        // Keeps the test from passing on a fixture where the loop found few or no atoms.
        EXPECT_GT(atoms, 50u) << path;
    }
}

}  // namespace ppt_record_base_test
