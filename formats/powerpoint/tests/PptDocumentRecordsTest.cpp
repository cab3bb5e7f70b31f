// Document, routing-slip, font, header-footer, field, master bullet style
// and the two value atoms.
#include "formats/powerpoint/PptBulletStyle.h"
#include "formats/powerpoint/PptDocRoutingSlip.h"
#include "formats/powerpoint/PptDocumentAtom.h"
#include "formats/powerpoint/PptEmFormatAtom.h"
#include "formats/powerpoint/PptFieldAtoms.h"
#include "formats/powerpoint/PptFontEmbedDataAtom.h"
#include "formats/powerpoint/PptFontEntityAtom.h"
#include "formats/powerpoint/PptHeadersFootersAtom.h"
#include "formats/powerpoint/PptInt4ArrayAtom.h"
#include "formats/powerpoint/PptMasterBulletStyleAtom.h"
#include "formats/powerpoint/tests/PptTestSupport.h"
#include "formats/storage/OcBinaryData.h"
#include "foundation/base/ByteOrder.h"
#include "foundation/base/tests/ExceptionCode.h"
#include "foundation/base/tests/PythonOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace ppt_document_records_test {

using ppttest::TraceVisitor;

namespace {

// CsString is filled through append here, so an empty literal gives a string with m_ulCount 0, the
// same count a new face name has.
CsString str(const char* s)
{
    CsString out;
    out.append(s);
    return out;
}

// Reads exactly m_ulCount units and needs no terminator. Each unit is cut to one char, so the
// result matches the source only for text whose units fit in a byte, as the ASCII names used here
// do.
std::string narrow(const CsString& s)
{
    std::string out;
    for (uint32_t i = 0; i < s.m_ulCount; ++i)
        out += static_cast<char>(s.m_pBuffer[i]);
    return out;
}

} // namespace

TEST(PptDocumentRecords, TypesDefaultsAndVisitorReach)
{
    // One row per atom class. make builds a fresh object each time it is called, and name serves
    // twice: as the label of a failure and as the first word of the expected visitor trace.
    struct Case
    {
        const char* name;
        std::function<PptAtom*()> make;
        uint16_t type;
    };
    const Case cases[] = {
        {"PptDocumentAtom", [] { return new PptDocumentAtom; }, 0x03E9},
        {"PptDocRoutingSlip", [] { return new PptDocRoutingSlip; }, 0x0406},
        {"PptFontEntityAtom", [] { return new PptFontEntityAtom; }, 0x0FB7},
        {"PptFontEmbedDataAtom", [] { return new PptFontEmbedDataAtom; }, 0x0FB8},
        {"PptHeadersFootersAtom", [] { return new PptHeadersFootersAtom; }, 0x0FDA},
        {"PptDateTimeMCAtom", [] { return new PptDateTimeMCAtom; }, 0x0FF7},
        {"PptGenericDateMCAtom", [] { return new PptGenericDateMCAtom; }, 0x0FF8},
        {"PptHeaderMCAtom", [] { return new PptHeaderMCAtom; }, 0x0FF9},
        {"PptFooterMCAtom", [] { return new PptFooterMCAtom; }, 0x0FFA},
        {"PptMasterBulletStyleAtom", [] { return new PptMasterBulletStyleAtom; }, 0x0FAD},
        {"PptInt4ArrayAtom", [] { return new PptInt4ArrayAtom; }, 0x07EF},
        {"PptEmFormatAtom", [] { return new PptEmFormatAtom; }, 0x0FE1},
    };
    // One visitor serves all rows. The exact comparison below holds from the second row on only if
    // take() hands over the text and also empties the trace.
    TraceVisitor trace;
    for (const Case& c : cases)
    {
        std::unique_ptr<PptAtom> atom(c.make());
        EXPECT_EQ(atom->getRecordType(), c.type) << c.name;
        EXPECT_EQ(atom->getVersion(), 0) << c.name;
        EXPECT_EQ(atom->getInstance(), 0) << c.name;
        EXPECT_TRUE(atom->accept(trace));
        // The trace runs from the most derived class to the root, so an accept that stops at a
        // base class, or a visit default that skips a level, changes the string.
        EXPECT_EQ(trace.take(), std::string(c.name) + " PptAtom EshAtom EshObject");
    }

    // A const object declared without an initialiser compiles only when the class sets up its own
    // fields, so these declarations need the constructors or member initialisers as much as the
    // checks below do.
    const PptDocumentAtom doc;
    EXPECT_TRUE(doc.m_slideSize == CsPoint<int32_t>(0, 0));
    EXPECT_TRUE(doc.m_notesSize == CsPoint<int32_t>(0, 0));
    // The OR of several fields is 0 only if each of them is 0, so one check covers the group.
    EXPECT_EQ(doc.m_notesMasterPersist | doc.m_handoutMasterPersist | doc.m_slideSizeType, 0u);
    EXPECT_EQ(doc.m_firstSlideNumber | doc.m_saveWithFonts | doc.m_omitTitlePlace | doc.m_showComments, 0);
    const PptFontEntityAtom font;
    EXPECT_EQ(font.getFaceName().m_ulCount, 0u);
    EXPECT_EQ(font.m_charSet | font.m_pitchAndFamily, 0);
    const PptDateTimeMCAtom date;
    EXPECT_EQ(date.m_position, 0);
    EXPECT_EQ(date.m_formatIndex, 0u);
    EXPECT_EQ(PptInt4ArrayAtom().m_value1 | PptInt4ArrayAtom().m_value2, 0u);
    EXPECT_EQ(PptEmFormatAtom().m_value, 0);
    EXPECT_TRUE(PptFontEmbedDataAtom().hasUnreadBinaryData());
}

TEST(PptDocumentRecords, AssignmentsAndClones)
{
    // The second header argument is the instance and the third the record type. The header is
    // compared as a whole after the assignment, so it has to travel with the fields.
    PptDocumentAtom doc(EshHeader(1, 0, 0x03E9, 40, 8));
    doc.m_slideSize = CsPoint<int32_t>(5760, 4320);
    // The notes size is the slide size turned round, so an assignment that mixed up the two points
    // would fail the checks.
    doc.m_notesSize = CsPoint<int32_t>(4320, 5760);
    doc.m_notesMasterPersist = 3;
    doc.m_handoutMasterPersist = 4;
    doc.m_firstSlideNumber = -2;
    doc.m_slideSizeType = 5;
    doc.m_saveWithFonts = 1;
    doc.m_omitTitlePlace = 1;
    doc.m_showComments = 1;
    PptDocumentAtom docClone;
    docClone = doc;
    EXPECT_EQ(docClone.getHeader(), doc.getHeader());
    EXPECT_TRUE(docClone.m_slideSize == doc.m_slideSize);
    EXPECT_TRUE(docClone.m_notesSize == doc.m_notesSize);
    // Both persist values are needed to reach 3 + 4 = 7; a clone that dropped one would give 4 or
    // 3.
    EXPECT_EQ(docClone.m_notesMasterPersist + docClone.m_handoutMasterPersist, 7u);
    EXPECT_EQ(docClone.m_firstSlideNumber, -2);
    EXPECT_EQ(docClone.m_slideSizeType, 5u);
    EXPECT_EQ(docClone.m_saveWithFonts + docClone.m_omitTitlePlace + docClone.m_showComments, 3);

    // A 40-unit face name is kept whole; the copy is the target's own.
    auto font = std::make_unique<PptFontEntityAtom>();
    font->setFaceName(str("A font name that runs to forty units....."));
    ASSERT_EQ(font->getFaceName().m_ulCount, 41u);
    // The setter replaces the earlier name: the count goes from 41 to 40, not to 81. The 41 before
    // it shows that the setter does not cut a name at 40 units.
    font->setFaceName(str("A font name that runs to forty units...."));
    EXPECT_EQ(font->getFaceName().m_ulCount, 40u);
    font->m_charSet = 1;
    font->m_pitchAndFamily = 0x22;
    PptFontEntityAtom fontClone;
    fontClone = *font;
    // Clearing the source's name and then destroying the source comes before the clone is read. A
    // clone that shared the buffer would show an empty name or read freed memory.
    font->m_faceName.clear();
    font.reset();
    EXPECT_EQ(narrow(fontClone.getFaceName()), "A font name that runs to forty units....");
    EXPECT_EQ(fontClone.m_charSet, 1);
    EXPECT_EQ(fontClone.m_pitchAndFamily, 0x22);

    PptFontEmbedDataAtom embedded;
    const unsigned char bytes[] = {9, 8, 7};
    // startAt gives the binary data object to fill, and copyBuffer puts three bytes in it. The
    // clone must then have a data object of its own accord, which is asserted before its length is
    // read.
    embedded.startAt(0).copyBuffer(bytes, 3);
    PptFontEmbedDataAtom embeddedClone;
    embeddedClone = embedded;
    ASSERT_NE(embeddedClone.getBinaryData(), nullptr);
    EXPECT_EQ(embeddedClone.getBinaryData()->m_length, 3u);

    // Date and footer are on in a new atom, slide number and header are off. The values set here
    // are the opposite in all four, so a clone left at its defaults fails the checks.
    PptHeadersFootersAtom hf;
    hf.m_formatId = 6;
    hf.m_hasDate = false;
    hf.m_hasTodayDate = true;
    hf.m_hasUserDate = true;
    hf.m_hasSlideNumber = true;
    hf.m_hasHeader = true;
    hf.m_hasFooter = false;
    PptHeadersFootersAtom hfClone;
    hfClone = hf;
    EXPECT_EQ(hfClone.m_formatId, 6);
    EXPECT_FALSE(hfClone.m_hasDate || hfClone.m_hasFooter);
    EXPECT_TRUE(hfClone.m_hasTodayDate && hfClone.m_hasUserDate && hfClone.m_hasSlideNumber && hfClone.m_hasHeader);

    PptDateTimeMCAtom date;
    date.m_position = 17;
    date.m_formatIndex = 12;
    PptDateTimeMCAtom dateClone;
    dateClone = date;
    EXPECT_EQ(dateClone.m_position, 17);
    EXPECT_EQ(dateClone.m_formatIndex, 12u);
    PptFooterMCAtom footer;
    footer.m_position = 3;
    PptFooterMCAtom footerClone;
    footerClone = footer;
    EXPECT_EQ(footerClone.m_position, 3);

    PptInt4ArrayAtom ints;
    ints.m_value1 = 1;
    // The largest 32-bit value would come back changed if the field were narrowed on the way.
    ints.m_value2 = 0xFFFFFFFFu;
    PptInt4ArrayAtom intsClone;
    intsClone = ints;
    EXPECT_EQ(intsClone.m_value2, 0xFFFFFFFFu);
    PptEmFormatAtom em;
    em.m_value = -9;
    PptEmFormatAtom emClone;
    emClone = em;
    EXPECT_EQ(emClone.m_value, -9);
}

TEST(PptDocumentRecords, HeadersFootersPlaceholders)
{
    // shown[k] belongs to placeholder kind 7 + k, so the order of the four values in each row
    // matters.
    struct Case
    {
        const char* what;
        std::function<void(PptHeadersFootersAtom&)> change;
        bool shown[4]; // kinds 7, 8, 9, 10
    };
    // Kind 7 follows m_hasDate alone: the today flag does not alter it, and with m_hasDate off the
    // user date flag does not bring it back. Kind 9 follows m_hasFooter. Kinds 8 and 10 are off
    // until the slide number and header flags are set.
    const Case cases[] = {
        {"new", [](PptHeadersFootersAtom&) {}, {true, false, true, false}},
        {"today date only", [](PptHeadersFootersAtom& a) { a.m_hasTodayDate = true; }, {true, false, true, false}},
        {"no date", [](PptHeadersFootersAtom& a) { a.m_hasDate = false; a.m_hasUserDate = true; },
         {false, false, true, false}},
        {"everything", [](PptHeadersFootersAtom& a) { a.m_hasSlideNumber = a.m_hasHeader = true; },
         {true, true, true, true}},
        {"nothing", [](PptHeadersFootersAtom& a) { a.m_hasDate = a.m_hasFooter = false; },
         {false, false, false, false}},
    };
    for (const Case& c : cases)
    {
        PptHeadersFootersAtom a;
        c.change(a);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(a.isRendered(static_cast<PptPlaceholder>(7 + k)), c.shown[k]) << c.what << " kind " << 7 + k;
        // With the four flags on, a false answer below can come only from the kind and not from a
        // flag. It has to follow the loop above, since it overwrites what the row's change set up.
        a.m_hasDate = a.m_hasSlideNumber = a.m_hasFooter = a.m_hasHeader = true;
        // 6 and 11 are the neighbours of the valid range 7 to 10; a range test that is off by one
        // would let one of them through.
        for (int kind : {0, 1, 6, 11, 12, -1})
            EXPECT_FALSE(a.isRendered(static_cast<PptPlaceholder>(kind))) << c.what << " kind " << kind;
    }
}

TEST(PptDocumentRecords, RoutingSlip)
{
    PptDocRoutingSlip slip;
    for (bool f : slip.m_flags)
        EXPECT_FALSE(f);
    // The fields are combined with OR, which is 0 only when all three are 0.
    EXPECT_EQ(slip.m_value1 | slip.m_value2 | slip.m_value3, 0);
    EXPECT_EQ(slip.m_firstText.m_ulCount + slip.m_nextToLastText.m_ulCount + slip.m_lastText.m_ulCount, 0u);
    EXPECT_EQ(slip.getRecipientCount(), 0u);

    slip.addRecipient(str("ann"), 1, 0x10);
    slip.addRecipient(str("bob"), 7, 0x20);
    slip.addRecipient(str("cy"), -3, 0xFF);
    slip.m_value1 = 5;
    slip.m_value3 = 6;
    slip.m_flags[0] = slip.m_flags[5] = true;
    slip.m_lastText.append("end");
    // reset() clears the numbers and the flags but leaves the recipients and the texts: after it
    // the three recipients and "end" are still there. A caller who wants an empty slip cannot rely
    // on reset() alone.
    slip.reset();
    EXPECT_EQ(slip.m_value1 | slip.m_value3, 0);
    EXPECT_FALSE(slip.m_flags[0] || slip.m_flags[5]);
    ASSERT_EQ(slip.getRecipientCount(), 3u);
    EXPECT_EQ(narrow(slip.m_lastText), "end");
    const char* names[] = {"ann", "bob", "cy"};
    const int16_t numbers[] = {1, 7, -3};
    // 0xFF comes back as 255 and the number -3 as -3, so flags are read unsigned and numbers
    // signed.
    const uint8_t flags[] = {0x10, 0x20, 0xFF};
    for (int16_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(narrow(slip.getRecipientStringReference(i)), names[i]);
        EXPECT_EQ(slip.getRecipientNumber(i), numbers[i]);
        EXPECT_EQ(slip.getRecipientFlags(i), flags[i]);
    }
    // The getter returns the stored string itself, not a copy, so the append changes the slip and
    // the next read gives "bob!".
    slip.getRecipientStringReference(1).append("!");
    EXPECT_EQ(narrow(slip.getRecipientStringReference(1)), "bob!");
    // With three recipients the valid indexes are 0 to 2. The index type is signed, so the lower
    // bound needs its own test: 3 and -1 both raise 1005.
    for (int16_t bad : {3, -1})
    {
        EXPECT_EQ(codeOf([&] { slip.getRecipientFlags(bad); }), 1005);
        EXPECT_EQ(codeOf([&] { slip.getRecipientStringReference(bad); }), 1005);
    }

    // No copy, not even of itself; the target stays as it was.
    PptDocRoutingSlip target;
    // The one recipient is still there after both refused assignments, so the refusal has to come
    // before any change to the target.
    target.addRecipient(str("keep"), 2, 0);
    EXPECT_EQ(codeOf([&] { target = slip; }), 1009);
    // A second name for target makes the next assignment a self-assignment. It raises 1009 too, so
    // there is no early return when source and target are the same object.
    PptDocRoutingSlip& same = target;
    EXPECT_EQ(codeOf([&] { target = same; }), 1009);
    ASSERT_EQ(target.getRecipientCount(), 1u);
    EXPECT_EQ(narrow(target.getRecipientStringReference(0)), "keep");
}

TEST(PptDocumentRecords, MasterBulletStyleLevels)
{
    PptMasterBulletStyleAtom atom;
    // Asking for a level that does not exist gives null here, not an exception, so callers have to
    // test the pointer.
    EXPECT_EQ(atom.getBulletStyle(0), nullptr);
    for (int16_t start : {1, 2, 3})
    {
        // s dies at the end of each turn, while the levels are read after the loop, so the atom
        // has to hold its own copies. Start numbers 1, 2, 3 land at levels 0, 1, 2.
        PptBulletStyle s;
        s.m_startNumber = start;
        atom.addBulletStyle(s);
    }
    ASSERT_NE(atom.getBulletStyle(2), nullptr);
    EXPECT_EQ(atom.getBulletStyle(2)->m_startNumber, 3);
    EXPECT_EQ(atom.getBulletStyle(3), nullptr);
    // The two getters differ past the end: the pointer form gives null for level 3, while the
    // reference form has no null to give and raises 1005. A negative level raises 1005 in both.
    EXPECT_EQ(codeOf([&] { atom.getBulletStyle(-1); }), 1005);
    EXPECT_EQ(codeOf([&] { atom.getBulletStyleReference(3); }), 1005);
    EXPECT_EQ(codeOf([&] { atom.getBulletStyleReference(-1); }), 1005);
    atom.getBulletStyleReference(0).m_scheme = 12;
    EXPECT_EQ(atom.getBulletStyle(0)->m_scheme, 12);

    // Two levels onto five: exactly two independent copies; instance (the
    // text type) and the spare value come along.
    auto source = std::make_unique<PptMasterBulletStyleAtom>(EshHeader(0, PptTextType_body, 0x0FAD, 20, 64));
    source->m_spare = -7;
    PptBulletStyle s;
    s.m_pictureIndex = 4;
    source->addBulletStyle(s);
    source->addBulletStyle(s);
    // The target starts with five levels and ends with two, so assignment replaces the list;
    // appending would give seven and overwriting in place would leave five.
    PptMasterBulletStyleAtom target;
    for (int i = 0; i < 5; ++i)
        target.addBulletStyle(s);
    // Through the virtual assignment, as the factory's clone does.
    PptMasterBulletStyleAtom& viaBase = target;
    viaBase = *source;
    // Changing the source after the copy must not reach the target, whose level 0 keeps 4. Later
    // the source is destroyed before level 1 is read, which rules out shared storage as well.
    source->getBulletStyleReference(0).m_pictureIndex = 9;
    EXPECT_EQ(target.getLevelCount(), 2u);
    EXPECT_EQ(target.getBulletStyle(0)->m_pictureIndex, 4);
    EXPECT_EQ(target.getInstance(), PptTextType_body);
    EXPECT_EQ(target.m_spare, -7);
    source.reset();
    EXPECT_EQ(target.getBulletStyle(1)->m_pictureIndex, 4);

    // Assigned to itself it keeps every level.
    target = viaBase;
    // An assignment that emptied the target before reading from the source would leave 0 levels
    // here, as both are the same object.
    ASSERT_EQ(target.getLevelCount(), 2u);
    EXPECT_EQ(target.getBulletStyle(1)->m_pictureIndex, 4);
    target.cleanup();
    EXPECT_EQ(target.getLevelCount(), 0u);
}

// The script and the model each turn the same file into text, one line per record, and the two
// texts are compared whole. Record order and the exact wording of each line are therefore part of
// the check.
TEST(PptDocumentRecords, LibreOfficeFileAgreesWithOlefile)
{
    const std::string path = ppttest::kData + "records.ppt";
    const PythonOutput theirs = runPythonScript("formats/powerpoint/tests/check_document_records.py", path);
    ASSERT_EQ(theirs.status, 0);
    const std::vector<unsigned char> stream = ppttest::documentStream(path);
    std::string ours;
    // Both stay 0 if no document atom is found, which makes the size checks at the end fail.
    int32_t width = 0, height = 0;
    for (const PptRecordTree::Entry& e : ppttest::records(stream))
    {
        // The entry's offset points at the record header, which is 8 bytes long, so the body
        // starts 8 further on. The length tests below guard the reads from it.
        const unsigned char* body = stream.data() + e.header.m_offset + 8;
        if (e.header.m_recordType == PptDocumentAtom::RecordType && e.header.m_dataLength >= 16)
        {
            PptDocumentAtom doc(e.header);
            doc.m_slideSize = CsPoint<int32_t>(static_cast<int32_t>(CsLeReadUnsignedLong(body)),
                                               static_cast<int32_t>(CsLeReadUnsignedLong(body + 4)));
            // Taken back out of the model and not from the raw bytes, so the output line reflects
            // what the atom stored.
            width = doc.m_slideSize[0];
            height = doc.m_slideSize[1];
            ours += "document " + std::to_string(width) + " " + std::to_string(height) + "\n";
        }
        else if (e.header.m_recordType == PptFontEntityAtom::RecordType && e.header.m_dataLength >= 64)
        {
            CsString name;
            // The name field is 32 units of two bytes, which is why 64 bytes are required above.
            // Reading stops at the first zero unit, or after 32 units when the name fills the
            // field and has no terminator.
            for (uint32_t i = 0; i < 32 && CsLeReadUnsignedShort(body + 2 * i); ++i)
                name.append(static_cast<unsigned short>(CsLeReadUnsignedShort(body + 2 * i)));
            PptFontEntityAtom font(e.header);
            font.setFaceName(name);
            ours += "font " + narrow(font.getFaceName()) + "\n";
        }
        else if (e.header.m_recordType == PptHeadersFootersAtom::RecordType && e.header.m_dataLength >= 4)
        {
            const uint16_t word = CsLeReadUnsignedShort(body + 2);
            PptHeadersFootersAtom hf(e.header);
            // The position in this table is the bit number, from bit 0 for the date to bit 5 for
            // the footer. Reordering it would move the flags: word 0x21 must set date and footer.
            bool* flags[] = {&hf.m_hasDate,        &hf.m_hasTodayDate, &hf.m_hasUserDate,
                             &hf.m_hasSlideNumber, &hf.m_hasHeader,    &hf.m_hasFooter};
            for (int b = 0; b < 6; ++b)
                *flags[b] = (word >> b) & 1;
            // The word is built again from the atom's flags, so only bits 0 to 5 appear in the
            // output. For 0x21 the printed number is 33.
            uint16_t back = 0;
            for (int b = 0; b < 6; ++b)
                back = static_cast<uint16_t>(back | (*flags[b] ? 1u << b : 0u));
            // The placeholders the renderer asks about follow the same bits.
            EXPECT_EQ(hf.isRendered(PptPlaceholder_masterDate), (word & 1) != 0);
            EXPECT_EQ(hf.isRendered(PptPlaceholder_masterFooter), (word & 0x20) != 0);
            ours += "headersfooters " + std::to_string(e.header.m_offset) + " " + std::to_string(back) + "\n";
        }
    }
    EXPECT_EQ(ours, theirs.out);
    // The .fodp's page: 28 cm by 15.75 cm, in 1/576 inch.
    EXPECT_LE(std::abs(width - 28.0 / 2.54 * 576), 1.0);
    // The page works out at about 6349.6 by 3571.7 units. The atom holds whole numbers, hence the
    // tolerance of 1.
    EXPECT_LE(std::abs(height - 15.75 / 2.54 * 576), 1.0);
    // Equal texts alone would also pass if neither side listed a font, so one known name is looked
    // for.
    EXPECT_NE(ours.find("font DejaVu Serif\n"), std::string::npos);
}

}  // namespace ppt_document_records_test
