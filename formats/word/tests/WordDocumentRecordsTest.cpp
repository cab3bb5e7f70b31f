// The document-level records: document properties, customizations, routing
// slip, protection ranges, variables, version information and subdocuments,
// from their stored bytes, through the record writer and through a whole
// document written and read back.
#include "formats/storage/SsrwOOVectorStream.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdBinaryWriter.h"
#include "formats/word/WrdCustomization.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdDocumentProperties.h"
#include "formats/word/WrdDocumentPropertiesLayout.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParser.h"
#include "formats/word/WrdRecordWriter.h"
#include "formats/word/WrdRoutingSlip.h"
#include "formats/word/WrdUserRestrictionTable.h"
#include "formats/word/WrdVariableTable.h"
#include "formats/word/WrdVersionInfoTable.h"
#include "formats/word/WrdWorkBookTable.h"
#include "formats/word/tests/WordTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

namespace word_document_records_test {

using namespace wordtest;

namespace {

CsString str(const char* s)
{
    CsString out;
    out.append(s);
    return out;
}

// Keeps the low byte of each 16-bit unit, so it suits only the plain ASCII texts these tests use.
std::string narrow(const CsString& s)
{
    std::string out;
    for (uint32_t i = 0; i < s.m_ulCount; ++i)
        out += static_cast<char>(s.m_pBuffer[i]);
    return out;
}

// Overwrites two bytes in place, low byte first. The checked at() makes a wrong offset throw
// instead of writing past the record, and the record never grows; add16 and add32 are the ones
// that append.
void put16(Bytes& b, size_t at, uint32_t v)
{
    b.at(at) = static_cast<unsigned char>(v);
    b.at(at + 1) = static_cast<unsigned char>(v >> 8);
}
void put32(Bytes& b, size_t at, uint32_t v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}
void add16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
void add32(Bytes& b, uint32_t v)
{
    add16(b, v & 0xFFFF);
    add16(b, v >> 16);
}
// Reads back what put16 and add16 store, low byte first. The shift binds tighter than the |, so no
// parentheses are needed.
uint16_t get16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b.at(at) | b.at(at + 1) << 8); }

// The factory returns a general object pointer, so the cast relies on eWrdDocumentProperties
// yielding this class. The unique_ptr then owns the object.
std::unique_ptr<WrdDocumentProperties> newDop()
{
    WrdObjectFactory factory;
    return std::unique_ptr<WrdDocumentProperties>(
        static_cast<WrdDocumentProperties*>(factory.createObject(eWrdDocumentProperties)));
}

// Reads one record into dop and returns the code of the exception it ended with, 0 when it ended
// without one. A refusal is therefore an ordinary value the tests can compare, such as 2001.
int readDop(WrdDocumentProperties& dop, const Bytes& rec, uint16_t nFib, VersionEnums version,
            bool writeReservation = false)
{
    return thrown([&] {
        readDocumentPropertiesRecord(dop, rec.data(), static_cast<uint32_t>(rec.size()), nFib, version, false,
                                     false, writeReservation);
    });
}

} // namespace

TEST(WordDocumentProperties, DefaultsAndVersionDefaults)
{
    std::unique_ptr<WrdDocumentProperties> dop = newDop();
    EXPECT_EQ(dop->dxaTab, 720);
    EXPECT_EQ(dop->dxaHotZ, 360);
    EXPECT_EQ(dop->nFtn, 1);
    EXPECT_EQ(dop->nEdn, 1);
    EXPECT_EQ(dop->fpc, 1);
    EXPECT_EQ(dop->epc, 3);
    EXPECT_EQ(dop->nfcEdnRef, 2);
    EXPECT_EQ(dop->wvkoSaved, 4);
    EXPECT_EQ(dop->pctWwdSaved, 100);
    EXPECT_EQ(dop->lvl, 9);
    EXPECT_EQ(dop->iPixelsPerInch_WebOpt, 96);
    EXPECT_EQ(dop->grfFmtFilterLow, 1);
    EXPECT_EQ(dop->iDocProtCur, 3);
    EXPECT_TRUE(dop->fWidowControl && dop->fHyphCapitals && dop->fPagResults && dop->fDfltTrueType &&
                dop->fRMView && dop->fRMPrint && dop->fRelyOnCSS_WebOpt && dop->fOrganizeInFolder_WebOpt &&
                dop->fUseLongFileNames_WebOpt && dop->fWebOptionsInit && dop->fFmtFilter13);
    EXPECT_FALSE(dop->fFacingPages || dop->fProtEnabled || dop->fMirrorMargins);
    EXPECT_EQ(dop->copts80, 0u);
    EXPECT_EQ(dop->copts2, 0u);
    EXPECT_TRUE(dop->drawingGrid().fTurnItOff);

    // Expected option words after the version defaults are applied to a new object. The Far East
    // flag matters for Word 97: with it the first word stays 0, without it bits 12 to 15 and bit
    // 20 are set, which is 0x10F000. The last case casts 7 to the enum, a value for which no
    // defaults are expected.
    struct Case
    {
        VersionEnums version;
        bool farEast;
        uint32_t copts80;
        uint32_t copts2;
    } cases[] = {
        {eWord97, true, 0, 0xDFDF},
        {eWord97, false, 0x10F000, 0xDFDF},
        {eWord2000, false, 0x1000, 0xDC08},
        {eWord2003, false, 0x1000, 0x8},
        {eVersionUnknown, true, 0, 0x8},
        {static_cast<VersionEnums>(7), false, 0, 0},
    };
    for (const Case& c : cases) {
        // A new object for each case, because the defaults only add bits and those of an earlier
        // case would remain.
        std::unique_ptr<WrdDocumentProperties> d = newDop();
        d->setDefaultBasedOnVersion(c.version, c.farEast);
        EXPECT_EQ(d->copts80, c.copts80) << c.version;
        EXPECT_EQ(d->copts2, c.copts2) << c.version;
        // Setting only: options already set stay set.
        d->copts80 = 0xFFFFFFFF;
        // With all 32 bits already set, the word can only change if the call clears something or
        // assigns instead of adding.
        d->setDefaultBasedOnVersion(c.version, c.farEast);
        EXPECT_EQ(d->copts80, 0xFFFFFFFFu);
    }
}

TEST(WordDocumentProperties, AssignmentAndCloneCopyEveryField)
{
    // Each value set here differs from what a new object holds, or sits in a sub-object or in the
    // stored bytes, so a field left out of the copy shows up below.
    std::unique_ptr<WrdDocumentProperties> a = newDop();
    a->fReadOnlyRecommended = true;
    a->fStyleLockEnforced = 1;
    a->fUseWord2002TableStyleRules = 1;
    a->fGrowAutoFit = 1;
    a->dxaTab = 851;
    a->typography().rgxchFPunct = str("!)");
    a->dttmCreated().year = 120;
    a->storedBytes.assign(616, 7);
    std::unique_ptr<WrdDocumentProperties> b = newDop();
    // The address is taken before the assignment, so the last check can tell copied contents from
    // a replaced sub-object.
    WrdDOPTypography* own = &b->typography();
    *b = *a;
    std::unique_ptr<WrdDocumentProperties> c(a->clone());
    for (WrdDocumentProperties* d : {b.get(), c.get()}) {
        EXPECT_TRUE(d->fReadOnlyRecommended);
        EXPECT_EQ(d->fStyleLockEnforced, 1);
        EXPECT_EQ(d->fUseWord2002TableStyleRules, 1);
        EXPECT_EQ(d->fGrowAutoFit, 1);
        EXPECT_EQ(d->dxaTab, 851);
        EXPECT_EQ(narrow(d->typography().rgxchFPunct), "!)");
        EXPECT_EQ(d->dttmCreated().year, 120);
        // The comparison of whole records also covers the written fields that are not named above.
        EXPECT_EQ(WrdRecordWriter::recordBytes(*d), WrdRecordWriter::recordBytes(*a));
    }
    EXPECT_EQ(&b->typography(), own); // the target keeps its own sub-objects
}

TEST(WordDocumentProperties, SizeChecks)
{
    // The accepted length depends on the file version: 84 bytes at nFib 100 but 88 at 104, and 544
    // is refused at 150 yet accepted at 193 and 217. At 268 a length of 300 is still accepted
    // although the full record has 616 bytes, while 4 is refused.
    struct Case
    {
        uint16_t nFib;
        VersionEnums version;
        uint32_t length;
        int code;
    } cases[] = {
        {100, eVersionUnknown, 84, 0},   {100, eVersionUnknown, 88, 2001}, {104, eVersionUnknown, 88, 0},
        {150, eWord97, 500, 0},          {150, eWord97, 544, 2001},        {193, eWord2002, 544, 0},
        {217, eWord2000, 544, 0},        {217, eWord2000, 594, 2001},      {257, eWord2002, 594, 0},
        {268, eWord2003, 300, 0},        {268, eWord2003, 616, 0},         {268, eWord2003, 4, 2001},
    };
    for (const Case& c : cases) {
        std::unique_ptr<WrdDocumentProperties> dop = newDop();
        Bytes rec(c.length, 0);
        // Offset 0x0A is the low byte of dxaTab. With 0x55 there, a refused record that had been
        // partly read would leave something other than the default 720. The 4-byte record has no
        // such offset, so its byte 0 is set to the 0 it already holds.
        rec.at(0x0A < c.length ? 0x0A : 0) = c.length > 0x0A ? 0x55 : 0;
        EXPECT_EQ(readDop(*dop, rec, c.nFib, c.version), c.code) << c.nFib << " " << c.length;
        if (c.code != 0) {
            EXPECT_EQ(dop->dxaTab, 720) << "a refused record leaves the defaults";
        }
    }
}

TEST(WordDocumentProperties, ReadingByVersion)
{
    // A Word 97 record: the old option word adds to the version defaults,
    // which a clear bit does not take away; no Word 2002 part, so its
    // defaults are supplied.
    {
        // 500 bytes is the Word 97 length; the record ends well before the option words at 0x1FC
        // and 0x200 that the Word 2003 case below fills in.
        Bytes rec(500, 0);
        put16(rec, 0x06, 1u << 5 | 1u << 11); // fMirrorMargins, fRMView
        put16(rec, 0x0A, 851);
        // Bit 0 of the old option word is set and the rest are clear. Added to the Word 97
        // defaults this gives 0x10F000 | 1 = 0x10F001, as checked below.
        put32(rec, 0x54, 1u << 0);
        // The footnote number format has two places: this 16-bit field and four bits at 0x36. The
        // bits at 0x36 stay 0 here, so reading 9 shows that this field decides.
        put16(rec, 0x1EC, 9);
        std::unique_ptr<WrdDocumentProperties> dop = newDop();
        ASSERT_EQ(readDop(*dop, rec, 193, eWord97), 0);
        EXPECT_EQ(dop->dxaTab, 851);
        EXPECT_TRUE(dop->fMirrorMargins);
        EXPECT_EQ(dop->copts80, 0x10F001u);
        EXPECT_EQ(dop->nfcFtnRef, 9);
        EXPECT_TRUE(dop->fAcetateShowMarkup && dop->fAcetateShowAtn && dop->fFmtFilter8 && dop->fFmtFilter12);
        // Written again it is the Word 2003 record: 616 bytes, the 2002 part
        // with the defaults reading supplied and bit 3 of 0x22B set.
        const Bytes out = WrdRecordWriter::recordBytes(*dop);
        ASSERT_EQ(out.size(), 616u);
        EXPECT_EQ(out[0x22B] & 0x08, 0x08);
        EXPECT_EQ(out[0x225] & 0xF0, 0xF0);
        EXPECT_EQ(get16(out, 0x0A), 851);
        // The writer fills both places of the number format: bits 2 to 5 of 0x36 and the 16-bit
        // field at 0x1EC.
        EXPECT_EQ(out[0x36] >> 2 & 0xF, 9);
        EXPECT_EQ(get16(out, 0x1EC), 9);
    }
    // A Word 2003 record: the 2002 part comes from the file; option 12 of the
    // first word and option 3 of the second follow the file both ways.
    {
        Bytes rec(616, 0);
        put16(rec, 0x06, 1u << 11); // fRMView
        // Only bit 5 is set, so the result must be exactly 1 << 5. The Word 2003 default for this
        // word is 0x1000, and bit 12 has to go because the file has it clear.
        put32(rec, 0x1FC, 1u << 5);
        // Bit 16 lies outside what copts2 keeps, so copts2 is expected to be 1. The default bit 3
        // (0x8) is clear in the file and must be gone too.
        put32(rec, 0x200, 1u << 0 | 1u << 16);
        rec[0x256] = 0x3 << 4 | 0x08;
        rec[0x252] = 0x20;
        std::unique_ptr<WrdDocumentProperties> dop = newDop();
        ASSERT_EQ(readDop(*dop, rec, 268, eWord2003), 0);
        // The bytes of the 2002 part are zero here and count as stored values, unlike in the
        // shorter Word 97 record, where this flag was supplied as true.
        EXPECT_FALSE(dop->fAcetateShowMarkup);
        EXPECT_EQ(dop->copts80, 1u << 5);
        EXPECT_EQ(dop->copts2, 1u);
        EXPECT_EQ(dop->fUseWord2002TableStyleRules, 1);
        EXPECT_TRUE(dop->fEnforceDocProt);
        EXPECT_EQ(dop->iDocProtCur, 3);
        EXPECT_EQ(dop->fStyleLockEnforced, 1);
    }
}

TEST(WordDocumentProperties, StoredBytesSurviveAndRuleFieldsAreWritten)
{
    // Bytes the model does not keep come back; only the fields written by
    // rule may differ, and the record built here was made to agree with them.
    // A longer record (Word 2007 writes 674 bytes) keeps its further bytes.
    for (size_t length : {616, 674}) {
        // The fixed seed gives the same bytes on every run, so a failing offset can be reproduced.
        // The generator starts afresh for each length.
        std::mt19937 random(73);
        Bytes rec(length);
        for (unsigned char& b : rec)
            b = static_cast<unsigned char>(random());
        // The record holds the first option word twice, at 0x54 and at 0x1FC. Both copies must
        // agree, or writing one model value to both places would change one of them.
        put32(rec, 0x54, 0x12345678);
        put32(rec, 0x1FC, 0x12345678);
        // The 16-bit number formats are made equal to their four-bit copies in the word at 0x36:
        // bits 2 to 5 for footnotes, bits 6 to 9 for endnotes.
        put16(rec, 0x1EC, get16(rec, 0x36) >> 2 & 0xF);
        put16(rec, 0x1EE, get16(rec, 0x36) >> 6 & 0xF);
        // The counts say that 3 and 2 characters are in use, which is 6 and 4 bytes of the two
        // fixed text fields.
        put16(rec, 0x5A + 2, 3);
        put16(rec, 0x5A + 4, 2);
        // The writer leaves zeros behind the characters in use, so the random bytes there are
        // cleared: 202 - 6 bytes of the first field and 102 - 4 of the second. The fields hold 101
        // and 51 units.
        std::memset(rec.data() + 0x5A + 6 + 6, 0, 202 - 6);
        std::memset(rec.data() + 0x5A + 208 + 4, 0, 102 - 4);
        // The writer sets this bit in every record, so the input must have it as well.
        rec[0x22B] |= 0x08;
        // With fStyleLock set the writer would work out bit 0x40 of this byte from the model, and
        // a random value there could not be expected back.
        rec[0x252] &= static_cast<unsigned char>(~0x02); // fStyleLock clear
        for (bool reservation : {false, true}) {
            std::unique_ptr<WrdDocumentProperties> dop = newDop();
            // The bit is clear in the file for both passes. In the second pass fProtEnabled still
            // becomes true, from the write reservation argument alone.
            rec[0x07] &= static_cast<unsigned char>(~0x02); // protection bit clear
            ASSERT_EQ(readDop(*dop, rec, 268, eWord2003, reservation), 0);
            EXPECT_EQ(dop->fProtEnabled, reservation);
            const Bytes out = WrdRecordWriter::recordBytes(*dop);
            ASSERT_EQ(out.size(), length);
            // With a reservation the model says true while the stored bit is 0, and the bit must
            // still come back as 0. A flag that reading derived must not leak into the file until
            // someone changes it.
            for (size_t i = 0; i < rec.size(); ++i)
                EXPECT_EQ(out[i], rec[i]) << std::hex << i << " " << reservation;
            // A changed flag is written as the model says.
            dop->fProtEnabled = !dop->fProtEnabled;
            // Flipping turns false into true in the first pass, so the bit is written as 0x02, and
            // true into false in the second, so it stays 0.
            EXPECT_EQ(WrdRecordWriter::recordBytes(*dop)[0x07] & 0x02, dop->fProtEnabled ? 0x02 : 0);
        }
    }
    // A record made here is the Word 2003 one.
    EXPECT_EQ(WrdRecordWriter::recordBytes(*newDop()).size(), 616u);
}

TEST(WordDocumentProperties, TypographyCountsAndStyleLock)
{
    // Counts that do not fit their fields are clamped; the fields stay at
    // their fixed places.
    struct Case
    {
        // Counts as stored, then the number of characters expected after reading. 120 and 60 are
        // cut to the field sizes 101 and 51. The negative counts must be read as signed: -5 is
        // stored as 0xFFFB, which taken as unsigned would be clamped to 101 instead of 0.
        int16_t first, last;
        size_t firstRead, lastRead;
    } cases[] = {{120, 60, 101, 51}, {-5, -1, 0, 0}, {2, 1, 2, 1}};
    for (const Case& c : cases) {
        Bytes rec(616, 0);
        put16(rec, 0x5A + 2, static_cast<uint16_t>(c.first));
        put16(rec, 0x5A + 4, static_cast<uint16_t>(c.last));
        // Both fields are filled to the end, so the number of characters read depends on the
        // counts and not on where the text stops.
        for (int i = 0; i < 101; ++i)
            put16(rec, 0x5A + 6 + 2 * i, 'a');
        for (int i = 0; i < 51; ++i)
            put16(rec, 0x5A + 208 + 2 * i, 'z');
        // The typography starts at 0x5A and takes 6 + 202 + 102 = 310 bytes, which leads to 0x190.
        // The grid value must be found there whatever the counts say, so a reader that moved on by
        // the stored counts would fail.
        put16(rec, 0x190, 0x1234); // the grid follows the typography
        std::unique_ptr<WrdDocumentProperties> dop = newDop();
        ASSERT_EQ(readDop(*dop, rec, 268, eWord2003), 0);
        EXPECT_EQ(dop->typography().rgxchFPunct.m_ulCount, c.firstRead);
        EXPECT_EQ(dop->typography().rgxchLPunct.m_ulCount, c.lastRead);
        EXPECT_EQ(dop->drawingGrid().xaGrid, 0x1234);
    }
    std::unique_ptr<WrdDocumentProperties> dop = newDop();
    dop->typography().rgxchFPunct = CsString();
    // 120 characters for a field of 101. The digits repeat every ten, so the last one that fits,
    // at index 100, is '0'.
    for (int i = 0; i < 120; ++i)
        dop->typography().rgxchFPunct.append(static_cast<unsigned short>('0' + i % 10));
    Bytes out = WrdRecordWriter::recordBytes(*dop);
    EXPECT_EQ(get16(out, 0x5A + 2), 101);
    EXPECT_EQ(get16(out, 0x5A + 6 + 2 * 100), '0');
    // The second field begins at offset 208 and its text is empty; a nonzero value here would be
    // the 102nd character spilling over.
    EXPECT_EQ(get16(out, 0x5A + 208), 0) << "nothing past the first field";

    // Bit 0x40 is written when fStyleLock is set and document protection is not enforced, so
    // enforcing protection clears it again.
    dop->fStyleLock = true;
    EXPECT_EQ(WrdRecordWriter::recordBytes(*dop)[0x252] & 0x40, 0x40);
    dop->fEnforceDocProt = true;
    EXPECT_EQ(WrdRecordWriter::recordBytes(*dop)[0x252] & 0x40, 0);
    dop->fStyleLockEnforced = 2;
    EXPECT_EQ(WrdRecordWriter::recordBytes(*dop)[0x252] & 0x20, 0) << "only 1 counts as set";
}

TEST(WordRoutingSlip, ParametersAndRoundTrip)
{
    WrdRoutingSlip slip;
    slip.text1 = str("Subject");
    slip.text4 = str("Please review");
    slip.fHeaderFlag2 = true;
    slip.headerValue5 = 3;
    slip.headerValue6 = 0x0102;
    slip.fHeaderFlag7 = true;
    // One recipient for each way of storing mail parameters: this one has texts that begin with a
    // slash, the other has texts ended by zeros. The pointers are kept because both are examined
    // again after append.
    WrdRoutingRecipient* slash = new WrdRoutingRecipient();
    slash->name = str("Ann");
    slash->fSlashSeparated = true;
    slash->guid.bytes[3] = 0x42;
    slash->addMailParameter(str("/A"));
    slash->addMailParameter(str("/B"));
    slip.append(slash);
    WrdRoutingRecipient* zero = new WrdRoutingRecipient();
    zero->name = str("Bob");
    zero->fHasExtra = true;
    zero->extraWord = 0x7777;
    zero->addMailParameter(str("A"));
    zero->addMailParameter(str("B"));
    slip.append(zero);

    // Slash-separated parameters run together and get one zero at the end, 5 bytes here. Otherwise
    // every parameter has its own zero, which makes 4 bytes for A and B.
    EXPECT_EQ(slash->joinMailParameters(), (Bytes{'/', 'A', '/', 'B', 0}));
    EXPECT_EQ(zero->joinMailParameters(), (Bytes{'A', 0, 'B', 0}));
    EXPECT_EQ(zero->getMailParameterByteCount(), 4u);

    const Bytes stored = WrdRecordWriter::recordBytes(slip);
    WrdRoutingSlip back;
    // Parsing goes into a new slip, so everything checked below comes from the stored bytes.
    WrdParser::parseRoutingSlip(back, stored.data(), static_cast<uint32_t>(stored.size()));
    ASSERT_EQ(back.getNumberOfRecipients(), 2u);
    EXPECT_EQ(narrow(back.text1), "Subject");
    EXPECT_EQ(narrow(back.text4), "Please review");
    EXPECT_TRUE(back.fHeaderFlag2 && back.fHeaderFlag7 && !back.fHeaderFlag1);
    EXPECT_EQ(back.headerValue6, 0x0102);
    const WrdRoutingRecipient& a = *back.getRoutingRecipient(0);
    const WrdRoutingRecipient& b = *back.getRoutingRecipient(1);
    EXPECT_EQ(narrow(a.name), "Ann");
    EXPECT_EQ(a.guid.bytes[3], 0x42);
    // The joined bytes hold no zero between the two parameters, so the reader has to split them at
    // the slashes, and each part keeps its slash.
    ASSERT_EQ(a.parameters.size(), 2u);
    EXPECT_EQ(narrow(static_cast<WrdRoutingRecipient::MailParameterString&>(*a.parameters[1]).value), "/B");
    ASSERT_EQ(b.parameters.size(), 2u);
    // The dereference compares the parameters by content; the two pointers belong to different
    // slips and would never be equal.
    EXPECT_TRUE(*b.parameters[0] == *zero->parameters[0]);
    EXPECT_EQ(b.extraWord, 0x7777);
    // Writing the parsed slip must give the same bytes again, which also covers fields not checked
    // one by one.
    EXPECT_EQ(WrdRecordWriter::recordBytes(back), stored);
    // The optional part makes the stated size 4 larger.
    WrdRoutingRecipient plain;
    plain.addMailParameter(str("A"));
    plain.addMailParameter(str("B"));
    WrdRoutingSlip one;
    // plain is a local object, so a clone on the heap goes into the slip instead of its address.
    one.append(plain.clone());
    const Bytes small = WrdRecordWriter::recordBytes(one);
    one.getRoutingRecipient(0)->fHasExtra = true;
    EXPECT_EQ(get16(WrdRecordWriter::recordBytes(one), 28), get16(small, 28) + 4);

    // Clones own their parameters; a slip without recipients writes nothing.
    std::unique_ptr<WrdRoutingSlip> copy(slip.clone());
    // Destroying the clone must leave the original's parameters usable, which fails if the two
    // share them.
    copy.reset();
    EXPECT_EQ(slip.getRoutingRecipient(1)->parameters.size(), 2u);
    EXPECT_TRUE(WrdRecordWriter::recordBytes(WrdRoutingSlip()).empty());
    // Two recipients have the indexes 0 and 1, so index 2 is the first one refused, with code
    // 1005.
    EXPECT_EQ(thrown([&] { slip.getRoutingRecipient(2); }), 1005);
}

TEST(WordDocumentTables, VariablesVersionsWorkBooksAndRanges)
{
    // Variables: names with their two values, then the values.
    WrdVariableTable vars;
    for (const char* n : {"Client", "Empty"}) {
        WrdVariable* v = new WrdVariable();
        v->name = str(n);
        // strcmp returns 0 for "Empty", so that variable gets the empty value and the other one
        // gets text. An empty value must not upset the variable count or the values around it.
        v->value = str(std::strcmp(n, "Empty") ? "Zelvane" : "");
        v->extra1 = 5;
        vars.append(v);
    }
    const Bytes storedVars = WrdRecordWriter::recordBytes(vars);
    WrdVariableTable varsBack;
    WrdParser::parseVariables(varsBack, storedVars.data(), static_cast<uint32_t>(storedVars.size()));
    ASSERT_EQ(varsBack.getNumberOfVariables(), 2u);
    EXPECT_EQ(narrow(varsBack.getVariable(0).value), "Zelvane");
    EXPECT_EQ(varsBack.getVariable(1).extra1, 5);
    std::unique_ptr<WrdVariableTable> varsCopy(vars.clone());
    EXPECT_EQ(WrdRecordWriter::recordBytes(*varsCopy), storedVars);
    // A table without variables gives no bytes at all, not a header with a count of 0.
    EXPECT_TRUE(WrdRecordWriter::recordBytes(WrdVariableTable()).empty());

    // Version information: entry bytes kept; value, date and text laid over.
    Bytes versionsStored;
    add16(versionsStored, 0xFFFF);
    add32(versionsStored, 2);
    for (int k = 0; k < 2; ++k) {
        const char* text = k ? "" : "v1";
        // The entry length counts 16-bit units and leaves itself out. The fixed part is 10 + 4 + 4
        // + 4 = 22 bytes, or 11 units, so "v1" gives 13 and the empty text 11. The reader finds
        // the text length as what remains past those 11 units.
        const uint16_t units = static_cast<uint16_t>(11 + std::strlen(text));
        add16(versionsStored, units);
        // Recognizable filler: these bytes must return unchanged when the parsed table is written.
        for (int i = 0; i < 10; ++i)
            versionsStored.push_back(static_cast<unsigned char>(0xA0 + i));
        add32(versionsStored, 40 + k);
        add32(versionsStored, 0x4C2A1234);
        add32(versionsStored, 0xDDCCBBAA);
        for (const char* p = text; *p; ++p)
            add16(versionsStored, static_cast<unsigned char>(*p));
    }
    WrdVersionInfoTable versions;
    WrdParser::parseVersions(versions, versionsStored.data(), static_cast<uint32_t>(versionsStored.size()));
    ASSERT_EQ(versions.getNumberOfVersions(), 2u);
    EXPECT_EQ(narrow(versions.getVersionInfo(0)->text), "v1");
    EXPECT_EQ(versions.getVersionInfo(1)->text.m_ulCount, 0u);
    EXPECT_EQ(versions.getVersionInfo(1)->value, 41);
    EXPECT_EQ(WrdRecordWriter::recordBytes(versions), versionsStored);

    // Subdocuments.
    WrdWorkBookTable books;
    // Setting position 5 in an empty table makes it grow to six entries, 0 to 5.
    books.setCP(5, 100);
    EXPECT_EQ(books.getNumberOfCPs(), 6u);
    EXPECT_EQ(books.getCP(5), 100);
    // Removes the six positions, so that the subdocuments added next start at index 0 again.
    books.clear();
    for (int i = 0; i < 2; ++i) {
        WrdWorkBook* w = new WrdWorkBook();
        w->fn = static_cast<int16_t>(i + 1);
        w->fnpt = 3;
        w->fnpd = 0x123;
        w->doc = 77;
        books.append(w);
        books.setCP(static_cast<uint32_t>(i), 10 * i);
    }
    books.lastCP = 30;
    WrdWorkBookTable booksCopy;
    booksCopy = books;
    const Bytes storedBooks = WrdRecordWriter::recordBytes(booksCopy);
    // Three positions of 4 bytes, the last being lastCP, and two entries of 12 bytes: 12 + 24 =
    // 36.
    ASSERT_EQ(storedBooks.size(), 36u);
    // fnpt takes the low 4 bits of this word and fnpd the upper 12, so 3 and 0x123 pack to 0x1233.
    // The entries start at 12, after the positions.
    EXPECT_EQ(get16(storedBooks, 12 + 6), 3 | 0x123 << 4);
    EXPECT_EQ(storedBooks, WrdRecordWriter::recordBytes(books));
    WrdWorkBookTable booksBack;
    WrdParser::parseWorkBooks(booksBack, storedBooks.data(), static_cast<uint32_t>(storedBooks.size()));
    EXPECT_EQ(WrdRecordWriter::recordBytes(booksBack), storedBooks);
    const Bytes onlyLast = {9, 0, 0, 0};
    // Four bytes hold just the closing position. booksBack still has two entries from the previous
    // parse, so the count of 0 also shows that parsing starts by dropping the old contents.
    WrdParser::parseWorkBooks(booksBack, onlyLast.data(), 4);
    EXPECT_EQ(booksBack.getNumberOfWorkBooks(), 0u);
    EXPECT_EQ(booksBack.lastCP, 9);

    // Protection ranges: equal ends take distinct indexes in table order.
    WrdUserRestrictionTable ranges;
    // Each row is user index, start and end. The rows are out of order on purpose, and two of them
    // end at 20.
    const int32_t spans[][3] = {{2, 10, 40}, {0, 0, 20}, {1, 5, 20}};
    for (const auto& s : spans) {
        WrdUserRestriction* r = new WrdUserRestriction();
        r->userIndex = static_cast<int16_t>(s[0]);
        r->startCP = s[1];
        r->endCP = s[2];
        ranges.append(r);
    }
    ranges.lastCP = 50;
    Bytes map, starts, ends;
    WrdRecordWriter::recordBytes(ranges, map, starts, ends);
    // Four start positions with the closing one make 16 bytes, and three entries of 6 bytes
    // follow: 16 + 18 = 34.
    EXPECT_EQ(starts.size(), 34u);
    EXPECT_EQ(ends, (Bytes{20, 0, 0, 0, 20, 0, 0, 0, 40, 0, 0, 0, 50, 0, 0, 0}));
    // The entries stay in table order and each begins with the index of its end in the sorted ends
    // 20, 20, 40, 50. The first range ends at 40, so it gets 2. The two that end at 20 get 0 and
    // 1; a shared index would leave one of the ends without a range.
    EXPECT_EQ(get16(starts, 16), 2);
    EXPECT_EQ(get16(starts, 22), 0);
    EXPECT_EQ(get16(starts, 28), 1);
    WrdUserRestrictionTable rangesBack;
    WrdParser::parseUserRestrictions(rangesBack, map.data(), static_cast<uint32_t>(map.size()), starts.data(),
                                     static_cast<uint32_t>(starts.size()), ends.data(),
                                     static_cast<uint32_t>(ends.size()));
    ASSERT_EQ(rangesBack.getNumberOfUserRestrictions(), 3u);
    // The ranges come back in their original order, each with its end looked up through the stored
    // index.
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rangesBack.getUserRestriction(i)->userIndex, spans[i][0]);
        EXPECT_EQ(rangesBack.getUserRestriction(i)->startCP, spans[i][1]);
        EXPECT_EQ(rangesBack.getUserRestriction(i)->endCP, spans[i][2]);
    }
    EXPECT_EQ(rangesBack.lastCP, 50);
    EXPECT_EQ(WrdUserRestriction().userIndex, -1);
}

TEST(WordDocumentTables, DamagedRecordsEndAsDecided)
{
    // A variable count past its entry.
    Bytes vars;
    add16(vars, 0xFFFF);
    // The record claims 40000 variables in a total of 10 bytes. It must be refused as a whole,
    // without leaving a half-filled table.
    add16(vars, 40000);
    add16(vars, 4);
    add16(vars, 1);
    add16(vars, 'x');
    WrdVariableTable v;
    EXPECT_EQ(thrown([&] { WrdParser::parseVariables(v, vars.data(), static_cast<uint32_t>(vars.size())); }), 2001);
    EXPECT_EQ(v.getNumberOfVariables(), 0u);
    // A version entry of length 5.
    Bytes versions;
    add16(versions, 0xFFFF);
    add32(versions, 1);
    add16(versions, 5);
    // The 10 bytes match the stated 5 units, so the entry fits in the record. What makes it
    // invalid is that 5 is less than the 11 units of the fixed part.
    versions.resize(versions.size() + 10, 0);
    WrdVersionInfoTable t;
    EXPECT_EQ(thrown([&] { WrdParser::parseVersions(t, versions.data(), static_cast<uint32_t>(versions.size())); }),
              2001);
    // 60,000 routing recipients in a short record.
    Bytes slip(16, 0);
    // The recipient count lies at offset 14 of the 16-byte header. Four empty texts follow, which
    // ends the record at 24 bytes with no room for even one recipient.
    put16(slip, 14, 60000);
    for (int i = 0; i < 4; ++i)
        add16(slip, 0);
    WrdRoutingSlip s;
    EXPECT_EQ(thrown([&] { WrdParser::parseRoutingSlip(s, slip.data(), static_cast<uint32_t>(slip.size())); }),
              2001);
    // A recipient whose stated size is below its fixed part.
    WrdRoutingSlip one;
    one.append(new WrdRoutingRecipient());
    Bytes small = WrdRecordWriter::recordBytes(one);
    // With four empty texts the first recipient starts at 16 + 4 * 2 = 24, so this overwrites its
    // stated size.
    put16(small, 24, 3);
    EXPECT_EQ(thrown([&] { WrdParser::parseRoutingSlip(s, small.data(), static_cast<uint32_t>(small.size())); }),
              2001);
    // A protection map whose count disagrees with the position tables.
    WrdUserRestrictionTable ranges;
    WrdUserRestriction* r = new WrdUserRestriction();
    r->endCP = 4;
    ranges.append(r);
    Bytes map, starts, ends;
    WrdRecordWriter::recordBytes(ranges, map, starts, ends);
    // The map now claims two ranges while the start and end tables, left as written, hold one.
    put32(map, 2, 2);
    map.resize(map.size() + 10, 0);
    WrdUserRestrictionTable back;
    EXPECT_EQ(thrown([&] {
                  WrdParser::parseUserRestrictions(back, map.data(), static_cast<uint32_t>(map.size()),
                                                   starts.data(), static_cast<uint32_t>(starts.size()), ends.data(),
                                                   static_cast<uint32_t>(ends.size()));
              }),
              2001);
    EXPECT_EQ(back.getNumberOfUserRestrictions(), 0u);
    // A customization whose shortcut count is 0x7FFFFFFF: the parsed view
    // stops with a warning, the bytes are kept whole.
    Bytes cmds = {0x01};
    cmds.push_back(3);
    // A shortcut entry takes 14 bytes, as the next test lays it out, so this count times the entry
    // size does not fit in 32 bits. The reader has to compare the count with the bytes that
    // remain.
    add32(cmds, 0x7FFFFFFF);
    cmds.resize(cmds.size() + 30, 0);
    WrdCustomization c;
    // Must exist before the parse, since the warning is logged during it.
    LogCapture log;
    EXPECT_EQ(thrown([&] { WrdParser::parseCustomization(c, cmds.data(), static_cast<uint32_t>(cmds.size()), 0); }),
              0);
    // Keeping the bytes whole matters because the writer works from them: a record that could not
    // be fully interpreted is still preserved.
    EXPECT_EQ(c.rawBytes.m_length, cmds.size());
    EXPECT_TRUE(c.keyboardShortcuts.empty());
    EXPECT_EQ(occurrences(log.text(), "Customization record does not fit"), 1);
}

TEST(WordCustomization, ParsedViewAndRelocation)
{
    // Byte 0, an unknown type, shortcuts, macro names, one toolbar change
    // whose control lies in the block of descriptions, and the last byte.
    const uint32_t recordAt = 1000;
    Bytes r = {0x01, 0x55};
    // Type 3 with a count of 1 opens the shortcut list; the one entry runs up to the 0x10 that
    // starts the macro names.
    r.push_back(3);
    add32(r, 1);
    add32(r, 0);
    r.push_back(0x41);       // key
    r.push_back(0x03);       // shift + ctrl
    add16(r, 0);
    r.push_back(3);          // kind
    r.push_back(0);
    add32(r, 0x1234);
    r.push_back(0x10);
    add16(r, 0);
    add16(r, 1);
    add16(r, 0);
    add16(r, 2);
    add16(r, 'M');
    add16(r, '1');
    add16(r, 0);
    r.push_back(0x12);
    r.resize(r.size() + 9, 0);
    add16(r, 1);
    // The block of descriptions: one plain control with its first text.
    Bytes control = {0, 0, 0, 1};
    add16(control, 2);
    control.resize(control.size() + 5, 0);
    add32(control, 99); // cid
    control.push_back(1);
    // The text length counts characters, so 2 stands for the 4 bytes of "OK".
    control.push_back(2);
    add16(control, 'O');
    add16(control, 'K');
    control.push_back(0); // second flags
    add32(r, static_cast<uint32_t>(control.size()));
    // Start of the control within the record, 52 with the bytes laid down so far. The operation
    // below stores it as 1000 + 52 = 1052.
    const uint32_t controlAt = static_cast<uint32_t>(r.size());
    r.insert(r.end(), control.begin(), control.end());
    add32(r, 7); // tbid of an existing toolbar
    add16(r, 0);
    add16(r, 2);
    // Two operations of 18 bytes: the first points to the control, the second has position 0 and
    // size 0 and so has no control.
    for (int op = 0; op < 2; ++op) {
        r.push_back(1);
        r.push_back(static_cast<unsigned char>(op));
        add32(r, 0);
        add32(r, 50 + op);
        add32(r, op == 0 ? recordAt + controlAt : 0);
        add16(r, 0);
        add16(r, op == 0 ? static_cast<uint32_t>(control.size()) : 0);
    }
    // Place of the first operation's stored position. Going back from the end, 18 bytes are the
    // second operation and 8 are the position and the two words behind it: 118 - 18 - 8 = 92. This
    // must be computed before the last byte is added.
    const uint32_t pairPlace = static_cast<uint32_t>(r.size()) - 18 - 8;
    r.push_back(0x40); // last byte
    WrdCustomization c;
    WrdParser::parseCustomization(c, r.data(), static_cast<uint32_t>(r.size()), recordAt);
    ASSERT_EQ(c.keyboardShortcuts.size(), 1u);
    EXPECT_TRUE(c.keyboardShortcuts[0]->fShift && c.keyboardShortcuts[0]->fCtrl && c.keyboardShortcuts[0]->fKind3);
    EXPECT_EQ(c.keyboardShortcuts[0]->param, 0x1234);
    ASSERT_EQ(c.macroNames.size(), 1u);
    EXPECT_EQ(narrow(c.macroNames[0]), "M1");
    ASSERT_EQ(c.customizedMenus.size(), 1u);
    ASSERT_EQ(c.customizedMenus[0]->operations.size(), 2u);
    const WrdMenuCustomizationOperation& first = *c.customizedMenus[0]->operations[0];
    EXPECT_TRUE(first.fHasControl);
    EXPECT_EQ(first.control.cid, 99);
    EXPECT_EQ(narrow(first.control.firstText), "OK");
    EXPECT_FALSE(c.customizedMenus[0]->operations[1]->fHasControl);
    ASSERT_EQ(c.offsetPairs.m_count, 1u) << "a position of 0 records no pair";
    // A pair holds two offsets within the record: where the position is stored and what it points
    // to. That is enough to write the position anew wherever the record ends up.
    EXPECT_EQ(c.offsetPairs.at(0).first, static_cast<int32_t>(pairPlace));
    EXPECT_EQ(c.offsetPairs.at(0).second, static_cast<int32_t>(controlAt));

    // Written at another place, the pair points into the new record and the
    // other bytes are identical. A clone writes the same.
    std::unique_ptr<WrdCustomization> copy(c.clone());
    EXPECT_EQ(copy->customizedMenus.size(), 1u);
    SsrwOOVectorStream stream;
    // Starting at 300, a place other than the 1000 used for parsing, makes a position that was
    // copied unchanged show up as wrong.
    stream.seek(300, STG_START);
    WrdFileInformationBlock::FCLCB entry;
    WrdRecordWriter writer;
    writer.write(*copy, entry, stream);
    EXPECT_EQ(entry.fc, 300);
    ASSERT_EQ(entry.lcb, r.size());
    Bytes expected = r;
    // The one difference allowed: the stored position becomes 300 + 52 = 352 instead of 1052.
    put32(expected, pairPlace, 300 + controlAt);
    EXPECT_EQ(Bytes(stream.bytes().begin() + 300, stream.bytes().end()), expected);
    // Without raw bytes nothing is written.
    WrdCustomization empty;
    // entry still holds the place and length of the previous write, so a length of 0 shows that
    // the writer resets it even when it has nothing to store.
    writer.write(empty, entry, stream);
    EXPECT_EQ(entry.lcb, 0u);
}

}  // namespace word_document_records_test
