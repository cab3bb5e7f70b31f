// Binary-data, colour-scheme, string and user records, and the OfficeArt
// client records of .ppt drawings.
#include "formats/officeart/EshColor.h"
#include "formats/officeart/EshColorScheme.h"
#include "formats/officeart/EshDrawingListing.h"
#include "formats/officeart/EshObjectFactory.h"
#include "formats/officeart/EshRawAtom.h"
#include "formats/officeart/EshShape.h"
#include "formats/powerpoint/PptBPTMsoEnvelopeAtom.h"
#include "formats/powerpoint/PptBinaryDataAtom.h"
#include "formats/powerpoint/PptBinaryTagBlipAtom.h"
#include "formats/powerpoint/PptBookmarkAtoms.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "formats/powerpoint/PptCorePictAtom.h"
#include "formats/powerpoint/PptCurrentUserAtom.h"
#include "formats/powerpoint/PptEshClientRecords.h"
#include "formats/powerpoint/PptEshShape.h"
#include "formats/powerpoint/tests/PptTestSupport.h"
#include "formats/storage/OcBinaryData.h"
#include "formats/storage/SsrwOOMemStream.h"
#include "foundation/base/tests/ExceptionCode.h"
#include "foundation/base/tests/PythonOutput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

namespace ppt_payload_and_client_records_test {

using ppttest::TraceVisitor;

namespace {

// Decodes a ColorSchemeAtom body: eight entries of red, green, blue, 0.
void decodeScheme(const unsigned char* body, PptColorSchemeAtom& scheme)
{
    // Reads 32 bytes from body without a length check, so the caller must pass a complete scheme.
    // Bytes 12 34 56 00 (hex) become CsColour 0x123456; the fourth byte of each entry is skipped.
    for (uint32_t i = 0; i < 8; ++i)
        scheme.m_colours[i] = CsColour(uint32_t(body[4 * i]) << 16 | uint32_t(body[4 * i + 1]) << 8 | body[4 * i + 2]);
}

// Six upper-case digits in red, green, blue order. The masks keep each channel to two digits, so
// the text fits buf with its terminator. Alpha is left out.
std::string hex(const CsColour& c)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", c.red & 0xFFu, c.green & 0xFFu, c.blue & 0xFFu);
    return buf;
}

// The EshHeader arguments run version, instance, type, length, offset. Instance and length stay 0
// here, so headers in a list are told apart by type, version and offset.
EshHeader header(uint16_t type, uint8_t version, uint32_t offset)
{
    return EshHeader(version, 0, type, 0, offset);
}

} // namespace

TEST(PptPayloadRecords, TypesDefaultsAndVisitorReach)
{
    struct Case
    {
        const char* name;
        // A factory per row, because the classes differ and share only the PptAtom base. It
        // returns a raw new object, which the loop below puts under a unique_ptr.
        std::function<PptAtom*()> make;
        uint16_t type;
    };
    const Case cases[] = {
        {"PptBinaryTagBlipAtom", [] { return new PptBinaryTagBlipAtom; }, 0x07F9},
        {"PptBookmarkEntityAtom", [] { return new PptBookmarkEntityAtom; }, 0x0FD0},
        {"PptBookmarkSeedAtom", [] { return new PptBookmarkSeedAtom; }, 0x07E9},
        {"PptColorSchemeAtom", [] { return new PptColorSchemeAtom; }, 0x07F0},
        {"PptCString", [] { return new PptCString; }, 0x0FBA},
        {"PptCurrentUserAtom", [] { return new PptCurrentUserAtom; }, 0x0FF6},
        {"PptCorePictAtom", [] { return new PptCorePictAtom; }, 0x0FC6},
        {"PptBPTMsoEnvelopeAtom", [] { return new PptBPTMsoEnvelopeAtom; }, 0x1785},
    };
    // One visitor serves all rows. take() has to hand over the text and leave the visitor empty,
    // or the second row would still carry the names of the first.
    TraceVisitor trace;
    for (const Case& c : cases)
    {
        std::unique_ptr<PptAtom> atom(c.make());
        EXPECT_EQ(atom->getRecordType(), c.type) << c.name;
        EXPECT_EQ(atom->getVersion(), 0) << c.name;
        EXPECT_FALSE(atom->hasUnreadBinaryData()) << c.name;
        EXPECT_TRUE(atom->accept(trace));
        // The expected text runs from the record's own class down to EshObject, so the visitor
        // falls through one base at a time when no level stops the dispatch.
        EXPECT_EQ(trace.take(), std::string(c.name) + " PptAtom EshAtom EshObject");
    }
    // Fields the file fills start at 0.
    EXPECT_EQ(PptBookmarkEntityAtom().m_bookmarkId, 0u);
    EXPECT_EQ(PptBookmarkSeedAtom().m_seed, 0);
    EXPECT_EQ(PptCorePictAtom().m_leadingByte, 0);
    EXPECT_EQ(PptCorePictAtom().m_rect.getRecordType(), 0x0BD1);
    const PptCurrentUserAtom user;
    // ORing the fields gives 0 only when all four are 0, so one check covers them together.
    EXPECT_EQ(user.m_size | user.m_headerToken | user.m_userNameLength | user.m_docFileVersion, 0);
    EXPECT_EQ(user.getSingleByteUserName(), nullptr);

    // A payload record keeps the atom dispatch.
    PptBinaryDataAtom payload(0x0FB8, 0);
    // True straight after construction, before any buffer exists, whereas the records in the table
    // above answer false.
    EXPECT_TRUE(payload.hasUnreadBinaryData());
    EXPECT_TRUE(payload.accept(trace));
    EXPECT_EQ(trace.take(), "EshAtom EshObject");
}

// Ownership of the payload: created on demand, deep-copied by assignment, and dropped when the
// source has none.
TEST(PptPayloadRecords, PayloadsAreOwnedAndCopied)
{
    auto source = std::make_unique<PptBinaryDataAtom>(EshHeader(0, 0, 0x0FB8, 20, 64));
    // This must come before getBinaryDataReference(), which creates the payload on its first call;
    // getBinaryData() only reports what is there. Later reference calls and startAt() return that
    // same object, and startAt(12) also sets its m_type to 12.
    EXPECT_EQ(source->getBinaryData(), nullptr);
    OcBinaryData& data = source->getBinaryDataReference();
    EXPECT_EQ(&source->getBinaryDataReference(), &data);
    EXPECT_EQ(&source->startAt(12), &data);
    EXPECT_EQ(data.m_type, 12u);
    const unsigned char bytes[] = {1, 2, 3, 4, 5};
    data.copyBuffer(bytes, 5);
    source->setId(3);

    PptBinaryDataAtom target(0x0FB8, 0);
    // Gives the target a 2-byte payload of its own, so the length of 5 checked later can only come
    // from the assignment replacing it.
    target.getBinaryDataReference().copyBuffer(bytes, 2);
    target = *source;
    // The source is gone before the checks, so a payload that was merely shared would be dangling
    // when it is read.
    source.reset();
    ASSERT_NE(target.getBinaryData(), nullptr);
    EXPECT_EQ(target.getBinaryData()->m_type, 12u);
    ASSERT_EQ(target.getBinaryData()->m_length, 5u);
    EXPECT_EQ(target.getBinaryData()->m_pBuffer[4], 5);
    // The header length and the persist id travel with the assignment. The 20 comes from the
    // header and is independent of the 5 bytes held in the payload.
    EXPECT_EQ(target.getDataLength(), 20);
    EXPECT_EQ(target.getId(), 3);

    // From a record without payload: none, the old one released.
    const PptBinaryDataAtom empty(0x0FB8, 0);
    target = empty;
    EXPECT_EQ(target.getBinaryData(), nullptr);
    // Self-assignment through a second reference, on a target that has no payload at this point:
    // it must stay empty.
    PptBinaryDataAtom& same = target;
    target = same;
    EXPECT_EQ(target.getBinaryData(), nullptr);
}

TEST(PptPayloadRecords, AssignmentsAndRefusals)
{
    PptCString text(EshHeader(0, 1, 0x0FBA, 6, 80));
    text.m_text.append("abc");
    auto textClone = std::make_unique<PptCString>();
    *textClone = text;
    // Clearing the source after the assignment shows that the clone holds its own text and not a
    // view of this one.
    text.m_text.clear();
    EXPECT_TRUE(textClone->m_text == "abc");
    EXPECT_EQ(textClone->getInstance(), 1);

    PptBookmarkEntityAtom entity;
    entity.m_bookmarkId = 9;
    entity.m_name.append("mark");
    PptBookmarkEntityAtom entityClone;
    entityClone = entity;
    EXPECT_EQ(entityClone.m_bookmarkId, 9u);
    EXPECT_TRUE(entityClone.m_name == "mark");

    PptCorePictAtom pict;
    pict.m_leadingByte = 0xAB;
    pict.m_rect.m_rect = CsRect<int32_t>(1, 2, 3, 4);
    PptCorePictAtom pictClone;
    pictClone = pict;
    EXPECT_EQ(pictClone.m_leadingByte, 0xAB);
    EXPECT_TRUE(pictClone.m_rect.m_rect == CsRect<int32_t>(1, 2, 3, 4));

    PptBPTMsoEnvelopeAtom envelope(EshHeader(0, 0, 0x1785, 40, 12));
    PptBPTMsoEnvelopeAtom envelopeClone;
    envelopeClone = envelope;
    EXPECT_EQ(envelopeClone.getDataLength(), 40);

    // Records that cannot be copied: 1009, target unchanged.
    PptBinaryTagBlipAtom blip(EshHeader(0, 0, 0x07F9, 30, 8));
    blip.m_blipType = 4;
    blip.takeBlip(new EshRawAtom(EshHeader(0, 0, 0xF01E, 0, 0)));
    PptBinaryTagBlipAtom blipTarget;
    // codeOf() runs the lambda and returns the code of the exception it throws, or 0 if there is
    // none. The checks after it would see 4, 30 and a blip if the copy had begun before the
    // refusal.
    EXPECT_EQ(codeOf([&] { blipTarget = blip; }), 1009);
    EXPECT_EQ(blipTarget.m_blipType, 0);
    EXPECT_EQ(blipTarget.getDataLength(), 0);
    EXPECT_EQ(blipTarget.getBlip(), nullptr);

    PptCurrentUserAtom user;
    user.setSingleByteUserName("first");
    // Each name is set twice, so the later call has to replace the earlier one, also when the new
    // name has a different length.
    user.setSingleByteUserName("second user");
    const uint16_t wide[] = {'W', 0};
    user.setDoubleByteUserName(wide);
    const uint16_t none[] = {0};
    // An empty wide name is stored as a string holding only its terminator. It is therefore
    // non-null, unlike a name that was not set at all.
    user.setDoubleByteUserName(none);
    EXPECT_STREQ(user.getSingleByteUserName(), "second user");
    ASSERT_NE(user.getDoubleByteUserName(), nullptr);
    EXPECT_EQ(user.getDoubleByteUserName()[0], 0);
    // A non-zero marker: if the refused assignment copied fields first, userTarget.m_size would be
    // 20 and not 0.
    user.m_size = 20;
    PptCurrentUserAtom userTarget;
    EXPECT_EQ(codeOf([&] { userTarget = user; }), 1009);
    EXPECT_EQ(userTarget.m_size, 0);
    EXPECT_EQ(userTarget.getSingleByteUserName(), nullptr);
}

TEST(PptPayloadRecords, ColourSchemeAsHostScheme)
{
    PptColorSchemeAtom scheme(EshHeader(0, 1, 0x07F0, 32, 100));
    for (uint16_t i = 0; i < 8; ++i)
    {
        ASSERT_NE(scheme.getSchemeColor(i), nullptr);
        EXPECT_EQ(*scheme.getSchemeColor(i), CsColour(0u));
    }
    // 8 is the first index past the eight colours and 0xFFFF the largest a uint16_t can hold; both
    // must give null.
    for (uint16_t i : {8, 9, 255, 0xFFFF})
        EXPECT_EQ(scheme.getSchemeColor(i), nullptr);
    scheme.m_colours[4] = CsColour(0x123456u);
    // Alpha is set separately, since a scheme copied by red, green and blue alone would lose it.
    scheme.m_colours[7].alpha = 10;

    // Colours only: the target keeps its header and persist id.
    PptColorSchemeAtom target;
    target.setId(2);
    target = scheme;
    // The source has instance 1 and length 32, so the zeros here show that its header was not
    // carried over.
    EXPECT_EQ(target.getInstance(), 0);
    EXPECT_EQ(target.getDataLength(), 0);
    EXPECT_EQ(target.getId(), 2);
    EXPECT_EQ(*target.getSchemeColor(4), CsColour(0x123456u));
    EXPECT_EQ(target.getSchemeColor(7)->alpha, 10);

    // The caller owns the clone. It carries the colours but, like assignment, not the header,
    // hence instance 0 below although the source has 1.
    std::unique_ptr<EshHostColorScheme> clone(scheme.clone());
    for (uint16_t i = 0; i < 8; ++i)
        EXPECT_EQ(*clone->getSchemeColor(i), scheme.m_colours[i]);
    EXPECT_EQ(static_cast<PptColorSchemeAtom*>(clone.get())->getInstance(), 0);

    // An index past the scheme resolves to an error, not a read past it.
    EshColorScheme host;
    host.setHostScheme(scheme);
    EXPECT_EQ(codeOf([&] { host.getHostSchemeColor(8); }), 1005);
}

TEST(PptPayloadRecords, ColourSchemesOfALibreOfficeFileAgreeWithOlefile)
{
    const std::string path = ppttest::kData + "records.ppt";
    // The script prints its own reading of the same file, so the two texts must match exactly,
    // line order and spacing included.
    const PythonOutput theirs = runPythonScript("formats/powerpoint/tests/check_client_records.py", "colours " + path);
    ASSERT_EQ(theirs.status, 0);
    const std::vector<unsigned char> stream = ppttest::documentStream(path);
    std::string ours;
    size_t schemes = 0;
    for (const PptRecordTree::Entry& e : ppttest::records(stream))
    {
        // 32 is eight entries of 4 bytes, the size decodeScheme() reads without checking. Scheme
        // records of another length are passed over.
        if (e.header.m_recordType != PptColorSchemeAtom::RecordType || e.header.m_dataLength != 32)
            continue;
        ++schemes;
        PptColorSchemeAtom scheme(e.header);
        // m_offset points at the 8-byte record header, so the body starts 8 further on: a record
        // at 100 has its colours in bytes 108 to 139.
        decodeScheme(stream.data() + e.header.m_offset + 8, scheme);
        // One line per scheme: the record offset, then eight RRGGBB values separated by spaces.
        ours += std::to_string(e.header.m_offset);
        for (const CsColour& c : scheme.m_colours)
            ours += " " + hex(c);
        ours += "\n";

        // Colour 4 through the OfficeArt colour resolution of a
        // scheme-indexed colour.
        EshColorScheme host;
        host.setHostScheme(scheme);
        EshColor indexed;
        EshColor::schemeIndex(4, indexed);
        EshShape shape;
        CsColour resolved;
        shape.resolveColor(resolved, indexed, host);
        EXPECT_EQ(resolved, *scheme.getSchemeColor(4));
    }
    // A lower bound, so that two empty texts cannot pass as agreement.
    EXPECT_GE(schemes, 9u);
    EXPECT_EQ(ours, theirs.out);
}

TEST(PptClientRecords, DefaultsAndDispatch)
{
    PptEshClientAnchor anchor;
    EXPECT_EQ(anchor.getRecordType(), 0xF010);
    EXPECT_EQ(anchor.getVersion(), 0);
    EXPECT_TRUE(anchor.getBounds() == CsRect<int32_t>(0, 0, 0, 0));
    PptEshClientData data;
    PptEshClientTextBox textBox;
    for (EshContainer* c : {static_cast<EshContainer*>(&data), static_cast<EshContainer*>(&textBox)})
    {
        // Version 0xF marks a container in Office record headers, which is why these two differ
        // from the anchor's 0.
        EXPECT_EQ(c->getVersion(), 0xF);
        EXPECT_EQ(c->getNumChildren(), 0u);
    }
    EXPECT_EQ(data.getRecordType(), 0xF011);
    EXPECT_EQ(textBox.getRecordType(), 0xF00D);

    TraceVisitor trace;
    EXPECT_TRUE(textBox.accept(trace));
    EXPECT_EQ(trace.take(), "PptEshClientTextBox EshContainer EshObject");
    // The client data trace starts at EshContainer: unlike the text box, this class adds no
    // visitor step of its own.
    EXPECT_TRUE(data.accept(trace));
    EXPECT_EQ(trace.take(), "EshContainer EshObject");
    // The anchor keeps the rectangle atom's dispatch.
    EXPECT_TRUE(anchor.accept(trace));
    EXPECT_EQ(trace.take(), "EshAtom EshObject");
    // What the reader's override of the anchor operation forwards to.
    EXPECT_TRUE(trace.visit(anchor));
    EXPECT_EQ(trace.take(), "PptEshClientAnchor EshAtom EshObject");

    // Holders: data in 7, 6, 12; anchor in 7 and 6; text box only in 7.
    struct Holder
    {
        uint16_t kind;
        bool data, anchor, textBox;
    };
    for (const Holder& h : {Holder{7, true, true, true}, Holder{6, true, true, false}, Holder{12, true, false, false},
                            Holder{5, false, false, false}, Holder{4, false, false, false}})
    {
        // 0 means the holder is accepted and 7005 that it is refused. Kind 6 with type 0xF00D, for
        // example, must give 7005, while kinds 4 and 5 refuse all three types.
        EXPECT_EQ(codeOf([&] { PptCheckClientHolder(h.kind, 0xF011); }), h.data ? 0 : 7005) << h.kind;
        EXPECT_EQ(codeOf([&] { PptCheckClientHolder(h.kind, 0xF010); }), h.anchor ? 0 : 7005) << h.kind;
        EXPECT_EQ(codeOf([&] { PptCheckClientHolder(h.kind, 0xF00D); }), h.textBox ? 0 : 7005) << h.kind;
    }
}

TEST(PptClientRecords, HeaderListsOfShapesGroupsAndBackgrounds)
{
    PptEshShape shape;
    PptEshGroup group;
    PptEshBackground background;
    for (EshObject* o : {static_cast<EshObject*>(&shape), static_cast<EshObject*>(&group),
                         static_cast<EshObject*>(&background)})
    {
        EXPECT_EQ(o->getNumChildren(), 0u);
        EXPECT_TRUE(o->isAtom());
        // Headers are added through the client container and counted through EshObject, two views
        // of one object. That is also why isAtom() turns false once a header is in the list.
        PptEshClientContainer* client = dynamic_cast<PptEshClientContainer*>(o);
        ASSERT_NE(client, nullptr);
        client->addChild(header(0xF011, 0xF, 40));
        EXPECT_EQ(o->getNumChildren(), 1u);
        EXPECT_FALSE(o->isAtom());
        EXPECT_TRUE(o->isContainer());
        EXPECT_EQ(o->getChildType(0), 0xF011);
        EXPECT_EQ(o->getChildVersion(0), 0xF);
        // With one header in the list, 1 is the first index out of range.
        EXPECT_EQ(codeOf([&] { o->getChildType(1); }), 1005);
        EXPECT_EQ(codeOf([&] { o->getChildVersion(1); }), 1005);
        // Refused even for the valid index 0: type and version can be asked of a client header
        // this way, the instance cannot.
        EXPECT_EQ(codeOf([&] { o->getChildInstance(0); }), 1005);
        EXPECT_EQ(o->getNumChildren(), 1u);
    }

    // The loop above left one header in the shape. Without this call the text box would be found
    // at index 3 and not 2.
    shape.removeChildren();
    shape.addChild(header(0xF010, 0, 10));
    shape.addChild(header(0xF011, 0xF, 20));
    shape.addChild(header(0xF00D, 0xF, 30));
    EXPECT_EQ(shape.getChildIndex(0, 0xF00D, -1), 2u);
    EXPECT_EQ(shape.getChildIndex(0, 0xF123, -1), EshObject::NoIndex);
    // A third argument of -1 lets the search run on type alone. Passing 0 ends in 1005, the same
    // code getChildInstance() gives above.
    EXPECT_EQ(codeOf([&] { shape.getChildIndex(0, 0xF00D, 0); }), 1005);

    // Assignment: exactly the source's headers, as own copies.
    auto source = std::make_unique<PptEshShape>();
    source->addChild(header(0xF010, 0, 100));
    source->addChild(header(0xF00D, 0xF, 200));
    PptEshGroup assigned;
    assigned.addChild(header(0xF011, 0xF, 5));
    // Assigning through the shared base lets a group take the headers of a shape. The group's
    // earlier header at offset 5 is replaced, so the count is 2 and not 3.
    static_cast<PptEshClientContainer&>(assigned) = *source;
    // copy: the target's own header, then the source's two.
    PptEshShape copied;
    copied.addChild(header(0xF011, 0xF, 7));
    copied.copy(*source);
    source.reset();
    ASSERT_EQ(assigned.getNumChildren(), 2u);
    EXPECT_EQ(assigned.getClientHeader(1).m_offset, 200u);
    ASSERT_EQ(copied.getNumChildren(), 3u);
    EXPECT_EQ(copied.getClientHeader(0).m_offset, 7u);
    EXPECT_EQ(copied.getClientHeader(2).m_offset, 200u);

    // Onto itself: content only, the headers stay as they are.
    copied.copy(copied);
    // Appending as in the copy above would have doubled the list to 6.
    EXPECT_EQ(copied.getNumChildren(), 3u);
}

// Rebuilds the client headers of each drawing with the listing, and compares them as text with
// what the script finds in the same file.
TEST(PptClientRecords, ClientHeadersOfLibreOfficeDrawingsAgreeWithOlefile)
{
    for (const std::string& path : ppttest::fixtures())
    {
        const PythonOutput theirs =
            runPythonScript("formats/powerpoint/tests/check_client_records.py", "clients " + path);
        ASSERT_EQ(theirs.status, 0) << path;
        std::vector<unsigned char> stream = ppttest::documentStream(path);
        // The drawings: 0xF000 and 0xF002 records directly inside the two
        // drawing holders of the document stream.
        std::vector<uint32_t> drawings;
        std::vector<PptRecordTree::Entry> all = ppttest::records(stream);
        for (size_t i = 0; i < all.size(); ++i)
        {
            const uint16_t holder = all[i].header.m_recordType;
            // wanted is 0 for a record that is not a drawing holder, which also keeps the inner
            // loop from running.
            const uint16_t wanted = holder == 0x040B ? 0xF000 : holder == 0x040C ? 0xF002 : 0;
            // Records come in stream order with their depth, so the holder's content ends at the
            // first record no deeper than the holder. For a holder at depth 2, records at 3 are
            // candidates, those at 4 are skipped, and the next one at 2 stops the loop.
            for (size_t j = i + 1; wanted && j < all.size() && all[j].depth > all[i].depth; ++j)
                if (all[j].depth == all[i].depth + 1 && all[j].header.m_recordType == wanted)
                    drawings.push_back(all[j].header.m_offset);
        }
        // Every shape container the OfficeArt reader meets, with the client
        // headers directly inside it added to the matching holder.
        struct Open
        {
            uint32_t depth;
            uint16_t kind;
            std::unique_ptr<PptEshClientContainer> holder;
            // Not owning: the EshObject view of what holder owns. Moving an Open leaves the heap
            // object in place, so the pointer stays valid inside the vector.
            EshObject* object;
            std::string line;
        };
        std::vector<Open> open;
        std::string ours;
        auto close = [&](uint32_t depth) {
            // A record at some depth ends the containers at that depth or deeper. With containers
            // open at 3 and 5, a record at 4 closes only the inner one and a record at 3 closes
            // both.
            while (!open.empty() && open.back().depth >= depth)
            {
                Open& o = open.back();
                for (uint32_t k = 0; k < o.object->getNumChildren(); ++k)
                {
                    const EshHeader& h = o.holder->getClientHeader(k);
                    // Even with 32-bit values in all three places the text needs at most 32 bytes,
                    // terminator included.
                    char buf[48];
                    std::snprintf(buf, sizeof buf, " %04X/%u@%u", o.object->getChildType(k),
                                  o.object->getChildVersion(k), h.m_offset);
                    o.line += buf;
                }
                // o refers into the vector, so its line has to be taken before pop_back() destroys
                // it.
                ours += o.line + "\n";
                open.pop_back();
            }
        };
        // The listing is in stream order; shape containers are printed in the
        // order they start, so lines are gathered by offset.
        std::map<uint32_t, std::string> lines;
        for (uint32_t offset : drawings)
        {
            // The stream takes the address of a plain void pointer, which is why the document
            // bytes are held in a non-const vector. That vector must outlive the stream.
            void* buffer = stream.data();
            SsrwOOMemStream s(&buffer, static_cast<uint32_t>(stream.size()));
            s.seek(static_cast<int32_t>(offset), STG_START);
            EshObjectFactory factory;
            EshListDrawing(s, factory, [&](const EshListedRecord& r) {
                // Closing comes first, so that open.back() is then an enclosing container of this
                // record and not an earlier sibling.
                close(r.depth);
                if (r.header.m_recordType == 0xF004)
                {
                    Open o{r.depth, r.kind, nullptr, nullptr, std::to_string(r.header.m_offset)};
                    if (r.kind == 6)
                    {
                        auto g = std::make_unique<PptEshGroup>();
                        // The pointer is taken before the move, which leaves g null. The other two
                        // branches follow the same order.
                        o.object = g.get();
                        o.holder = std::move(g);
                    }
                    else if (r.kind == 12)
                    {
                        auto b = std::make_unique<PptEshBackground>();
                        o.object = b.get();
                        o.holder = std::move(b);
                    }
                    else
                    {
                        auto sh = std::make_unique<PptEshShape>();
                        o.object = sh.get();
                        o.holder = std::move(sh);
                    }
                    open.push_back(std::move(o));
                }
                else if (!open.empty() && r.depth == open.back().depth + 1 &&
                         (r.header.m_recordType == 0xF010 || r.header.m_recordType == 0xF011 ||
                          r.header.m_recordType == 0xF00D))
                {
                    // Kind 5 is refused for all three client types, so the check would throw out
                    // of the listing here. Its headers are still collected, since the comparison
                    // covers them as well.
                    if (open.back().kind != 5)
                        PptCheckClientHolder(open.back().kind, r.header.m_recordType);
                    open.back().holder->addChild(r.header);
                }
            });
            // Depth is unsigned, so 0 closes whatever is still open. Without it the last shapes of
            // this drawing would print no line, or stay open into the next drawing.
            close(0);
        }
        // Order the lines by shape-container offset, as the script does.
        std::istringstream in(ours);
        std::string line;
        // stoul() stops at the first space, so "120 F010/0@136" is filed under 120. Numeric keys
        // put 900 before 1200, which sorting the text would not.
        while (std::getline(in, line))
            lines[static_cast<uint32_t>(std::stoul(line))] = line;
        std::string sorted;
        for (const auto& l : lines)
            sorted += l.second + "\n";
        EXPECT_EQ(sorted, theirs.out) << path;
        // Requires at least one text box header with version 15 in each file, so that agreement on
        // drawings without any cannot pass.
        EXPECT_NE(sorted.find(" F00D/15@"), std::string::npos) << path;
    }
}

}  // namespace ppt_payload_and_client_records_test
