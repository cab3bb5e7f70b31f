// zelvane doc-info FILE [--password P]: the document-level records of a .doc,
// one line each, in this order:
//   dop NAME VALUE          each field of the document properties that differs
//                           from a new record's (statistics and protection apart)
//   compat NAME             each compatibility option set
//   protection fProtEnabled=B iDocProtCur=N fEnforceDocProt=B readOnlyRecommended=B writeReservation=B
//   statistics NAME=VALUE ...
//   variable "NAME" "VALUE" EXTRA1 EXTRA2
//   routing FLAGS VALUE5 VALUE6 "TEXT1" "TEXT2" "TEXT3" "TEXT4"
//   recipient "NAME" slash|zero PARAM ...   (texts quoted, binary parameters as hex)
//   range USER START END
//   version VALUE YYYY-MM-DDTHH:MM "TEXT"
//   subdocument CP FN GRFWKB LVL FNPT FNPD DOC
//   shortcut KEY MODIFIERS KIND3 PARAM
//   macro "NAME"
//   menu new "NAME" "SECOND" CONTROLS | menu change TBID OPERATIONS
// then the summary properties as `zelvane summary` lists them. Texts are
// UTF-8 with control characters escaped. Bad input: one line, exit 2. The
// password is never printed and is wiped after use.
#include "formats/common/OcCustomProperties.h"
#include "formats/common/OcSummary.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdCustomization.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdDocumentProperties.h"
#include "formats/word/WrdDocumentPropertiesLayout.h"
#include "formats/word/WrdDocumentWalk.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdRoutingSlip.h"
#include "formats/word/WrdUserRestrictionTable.h"
#include "formats/word/WrdVariableTable.h"
#include "formats/word/WrdVersionInfoTable.h"
#include "formats/word/WrdWorkBookTable.h"
#include "foundation/base/CsException.h"
#include "tools/zelvane/PropertyText.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Builds the whole listing in memory and prints it only after the last record has been read, so
// input that fails halfway gives one error line and no partial listing. runDocInfo starts one
// WrdBinaryReader on the file and shares it with the steps after it: dopText turns the document
// properties into text by comparing them with a fresh record, recordsText reads the remaining Word
// tables one by one, and the summary properties come last. The reader has to be started before the
// first read. A WrdDocumentWalk carries the name of the current stage to the catch block, where a
// CsException becomes the message.
const char* const kDocInfoUsage = "usage: zelvane doc-info FILE [--password P]";

// Indexed by the bit number passed to getCopts80, so the order is the meaning: bit 4 prints
// fMapPrintTextColor and bit 31 fPrintMet. The size must match the loop bound in dopText; an entry
// left out at the end would be a null pointer, which cannot be appended to a string.
const char* const kCopts80[32] = {
    "fNoTabForInd", "fNoSpaceRaiseLower", "fSuppressSpBfAfterPgBrk", "fWrapTrailSpaces", "fMapPrintTextColor",
    "fNoColumnBalance", "fConvMailMergeEsc", "fSuppressTopSpacing", "fOrigWordTableRules", "fTransparentMetafiles",
    "fShowBreaksInFrames", "fSwapBordersFacingPgs", "fLeaveBackslashAlone", "fExpShRtn", "fDntULTrlSpc",
    "fDntBlnSbDbWid", "fSuppressTopSpacingMac5", "fTruncDxaExpand", "fPrintBodyBeforeHdr", "fNoExtLeading",
    "fDontMakeSpaceForUL", "fMWSmallCaps", "f2ptExtLeadingOnly", "fTruncFontHeight", "fSubOnSize",
    "fLineWrapLikeWord6", "fWW6BorderRules", "fExactOnTop", "fExtraAfter", "fWPSpace", "fWPJust", "fPrintMet"};
// Same scheme for getCopts2, with 16 bits: bit 0 prints fSpLayoutLikeWW8 and bit 15
// fDontUseAsianBreakRules.
const char* const kCopts2[16] = {
    "fSpLayoutLikeWW8", "fFtnLayoutLikeWW8", "fDontUseHTMLParagraphAutoSpacing", "fDontAdjustLineHeightInTable",
    "fForgetLastTabAlign", "fUseAutospaceForFullWidthAlpha", "fAlignTablesRowByRow", "fLayoutRawTableWidth",
    "fLayoutTableRowsApart", "fUseWord97LineBreakingRules", "fDontBreakWrappedTables", "fDontSnapToGridInCell",
    "fDontAllowFieldEndSelect", "fApplyBreakingRules", "fDontWrapTextWithPunct", "fDontUseAsianBreakRules"};

// Fields left out of the "dop" lines because dopText prints them on its protection and statistics
// lines, whatever their value. The names must match those given by forEachDocumentPropertiesField
// exactly. A field added to one of those two lines belongs here too, or it can appear twice.
const std::set<std::string> kApart = {
    "fProtEnabled", "fReadOnlyRecommended", "fWriteReservation", "fEnforceDocProt", "iDocProtCur", "tmEdited",
    "cWords", "cCh", "cParas", "cLines", "cWordsWithSubdocs", "cChWithSubdocs", "cParasWithSubdocs",
    "cLinesWithSubdocs", "cChWS", "cChWSWithSubdocs", "cDBC", "cDBCWithSubdocs", "nRevision", "cPg",
    "cPgWithSubdocs"};

// The stored year counts from 1900, while month and day are printed as they are: year 104, month
// 3, day 7, 9 hours and 5 minutes give "2004-03-07T09:05". Nothing is range-checked, so odd values
// in the file show up unchanged in the listing.
std::string dateText(const WrdDateTime& d)
{
    char text[40];
    // The casts give each argument the unsigned type that %u expects, since a variadic call does
    // not convert to the format.
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u", 1900u + d.year, unsigned(d.month),
                  unsigned(d.dayOfMonth), unsigned(d.hours), unsigned(d.minutes));
    return text;
}

// Two lower-case digits per byte, high half first: 0x0a 0xff gives "0aff". No bytes give "-", so
// the parameter still takes up a place on its line.
std::string hex(const std::vector<unsigned char>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out.empty() ? "-" : out;
}

// The downcast is unchecked: kind has to name the object type that T stands for, because the
// compiler cannot see a mismatch between the two. The caller owns the result.
template <class T> std::unique_ptr<T> make(WrdObjectFactory& factory, WordObjectEnum kind)
{
    return std::unique_ptr<T>(static_cast<T*>(factory.createObject(kind)));
}

// Only differences from a new record are worth a line, so the defaults come from an object made by
// the same factory rather than from a table kept here. Dates, punctuation strings and
// compatibility bits are handled after the plain fields, each with its own test for being set.
std::string dopText(const WrdDocumentProperties& dop, WrdObjectFactory& factory)
{
    std::string out;
    std::unique_ptr<WrdDocumentProperties> fresh = make<WrdDocumentProperties>(factory, eWrdDocumentProperties);
    std::map<std::string, int64_t> defaults;
    // Has to run before the pass over dop, which looks up each default by name.
    forEachDocumentPropertiesField(*fresh, [&](const char* name, int64_t v) { defaults[name] = v; });
    std::map<std::string, int64_t> values;
    forEachDocumentPropertiesField(dop, [&](const char* name, int64_t v) {
        // Stored before the filter, because the protection and statistics lines below need the
        // values of the very fields that kApart holds back.
        values[name] = v;
        if (!kApart.count(name) && defaults[name] != v)
            out += std::string("dop ") + name + " " + std::to_string(v) + "\n";
    });
    // The pairs hold pointers so that the dates are not copied. make_pair turns the literals into
    // const char*, which gives the three entries one type although the names differ in length; the
    // braced list needs that. A date equal to a default-constructed WrdDateTime counts as not set
    // and gets no line.
    for (const auto& date : {std::make_pair("dttmCreated", &dop.dttmCreated()),
                             std::make_pair("dttmRevised", &dop.dttmRevised()),
                             std::make_pair("dttmLastPrint", &dop.dttmLastPrint())})
        if (!(*date.second == WrdDateTime()))
            out += std::string("dop ") + date.first + " " + dateText(*date.second) + "\n";
    const WrdDOPTypography& t = dop.typography();
    if (t.rgxchFPunct.m_ulCount)
        out += "dop rgxchFPunct " + zelvane::quotedText(t.rgxchFPunct) + "\n";
    if (t.rgxchLPunct.m_ulCount)
        out += "dop rgxchLPunct " + zelvane::quotedText(t.rgxchLPunct) + "\n";
    for (int bit = 0; bit < 32; ++bit)
        if (dop.getCopts80(bit))
            out += std::string("compat ") + kCopts80[bit] + "\n";
    for (int bit = 0; bit < 16; ++bit)
        if (dop.getCopts2(bit))
            out += std::string("compat ") + kCopts2[bit] + "\n";
    // These two options are members of their own and not bits of the two sets above, so they are
    // tested by name.
    if (dop.fUseWord2002TableStyleRules)
        out += "compat fUseWord2002TableStyleRules\n";
    if (dop.fGrowAutoFit)
        out += "compat fGrowAutoFit\n";
    // Printed even when nothing is protected, so a reader of the listing can count on the line.
    // The lookups use operator[], which yields 0 for a name that was never stored: a misspelt name
    // here would print 0 and raise no error.
    out += "protection fProtEnabled=" + std::to_string(values["fProtEnabled"]) +
           " iDocProtCur=" + std::to_string(values["iDocProtCur"]) +
           " fEnforceDocProt=" + std::to_string(values["fEnforceDocProt"]) +
           " readOnlyRecommended=" + std::to_string(values["fReadOnlyRecommended"]) +
           " writeReservation=" + std::to_string(values["fWriteReservation"]) + "\n";
    out += "statistics";
    for (const char* name : {"tmEdited", "nRevision", "cWords", "cCh", "cChWS", "cParas", "cLines", "cPg", "cDBC",
                             "cWordsWithSubdocs", "cChWithSubdocs", "cChWSWithSubdocs", "cParasWithSubdocs",
                             "cLinesWithSubdocs", "cPgWithSubdocs", "cDBCWithSubdocs"})
        out += std::string(" ") + name + "=" + std::to_string(values[name]);
    return out + "\n";
}

// Each table follows the same steps: set walk.stage, make the object, read it, print its entries
// in stored order. The stage has to be set before the read, since a CsException leaves this
// function at once and the caller reports the error with the stage last set. An empty table adds
// no line.
std::string recordsText(WrdBinaryReader& reader, WrdObjectFactory& factory, WrdDocumentWalk& walk)
{
    std::string out;
    walk.stage = "variables";
    std::unique_ptr<WrdVariableTable> vars = make<WrdVariableTable>(factory, eWrdVariableTable);
    reader.read(*vars);
    for (uint32_t i = 0; i < vars->getNumberOfVariables(); ++i) {
        const WrdVariable& v = vars->getVariable(i);
        out += "variable " + zelvane::quotedText(v.name) + " " + zelvane::quotedText(v.value) + " " + std::to_string(v.extra1) + " " +
               std::to_string(v.extra2) + "\n";
    }
    walk.stage = "routing slip";
    WrdRoutingSlip slip;
    reader.read(slip);
    // The header texts and flags are printed only together with at least one recipient; a slip
    // without recipients is passed over entirely.
    if (slip.getNumberOfRecipients()) {
        // The four flags run together as one word of digits, in the order 1, 2, 3, 7: flags 1 and
        // 3 set give "1010".
        out += std::string("routing ") + (slip.fHeaderFlag1 ? "1" : "0") + (slip.fHeaderFlag2 ? "1" : "0") +
               (slip.fHeaderFlag3 ? "1" : "0") + (slip.fHeaderFlag7 ? "1" : "0") + " " +
               std::to_string(slip.headerValue5) + " " + std::to_string(slip.headerValue6) + " " +
               zelvane::quotedText(slip.text1) + " " + zelvane::quotedText(slip.text2) + " " + zelvane::quotedText(slip.text3) + " " + zelvane::quotedText(slip.text4) +
               "\n";
        for (uint32_t i = 0; i < slip.getNumberOfRecipients(); ++i) {
            const WrdRoutingRecipient& r = *slip.getRoutingRecipient(static_cast<unsigned short>(i));
            out += "recipient " + zelvane::quotedText(r.name) + (r.fSlashSeparated ? " slash" : " zero");
            // getType decides which subclass the parameter is cast to, 1 for the string form and
            // anything else for the binary form. The casts are unchecked, so a further parameter
            // type would need its own branch here.
            for (const auto& p : r.parameters)
                out += " " + (p->getType() == 1
                                  ? zelvane::quotedText(static_cast<const WrdRoutingRecipient::MailParameterString&>(*p).value)
                                  : hex(static_cast<const WrdRoutingRecipient::MailParameterBinary&>(*p).bytes));
            out += "\n";
        }
    }
    walk.stage = "protection ranges";
    std::unique_ptr<WrdUserRestrictionTable> ranges =
        make<WrdUserRestrictionTable>(factory, eWrdUserRestrictionTable);
    reader.read(*ranges);
    for (uint32_t i = 0; i < ranges->getNumberOfUserRestrictions(); ++i) {
        const WrdUserRestriction& r = *ranges->getUserRestriction(i);
        out += "range " + std::to_string(r.userIndex) + " " + std::to_string(r.startCP) + " " +
               std::to_string(r.endCP) + "\n";
    }
    walk.stage = "version information";
    std::unique_ptr<WrdVersionInfoTable> versions = make<WrdVersionInfoTable>(factory, eWrdVersionInfoTable);
    reader.read(*versions);
    for (uint32_t i = 0; i < versions->getNumberOfVersions(); ++i) {
        const WrdVersionInfo& v = *versions->getVersionInfo(i);
        out += "version " + std::to_string(v.value) + " " + dateText(v.dateTime) + " " + zelvane::quotedText(v.text) + "\n";
    }
    walk.stage = "subdocuments";
    std::unique_ptr<WrdWorkBookTable> books = make<WrdWorkBookTable>(factory, eWrdWorkBookTable);
    reader.read(*books);
    for (uint32_t i = 0; i < books->getNumberOfWorkBooks(); ++i) {
        const WrdWorkBook& w = *books->getWorkBook(i);
        // The position comes from the table, by the same index as the entry; the other numbers are
        // members of the entry itself.
        out += "subdocument " + std::to_string(books->getCP(i)) + " " + std::to_string(w.fn) + " " +
               std::to_string(w.grfwkb) + " " + std::to_string(w.lvl) + " " + std::to_string(w.fnpt) + " " +
               std::to_string(w.fnpd) + " " + std::to_string(w.doc) + "\n";
    }
    walk.stage = "customizations";
    std::unique_ptr<WrdCustomization> c = make<WrdCustomization>(factory, eWrdCustomization);
    reader.read(*c);
    for (const auto& k : c->keyboardShortcuts) {
        // Letters in the fixed order S, C, A: Shift with Alt gives "SA", and no modifier gives "-"
        // below, so the line keeps the same number of words. The first operand is wrapped in
        // std::string because two character pointers cannot be added.
        std::string modifiers = std::string(k->fShift ? "S" : "") + (k->fCtrl ? "C" : "") + (k->fAlt ? "A" : "");
        out += "shortcut " + std::to_string(k->keyCode) + " " + (modifiers.empty() ? "-" : modifiers) + " " +
               (k->fKind3 ? "1" : "0") + " " + std::to_string(k->param) + "\n";
    }
    for (const CsString& name : c->macroNames)
        out += "macro " + zelvane::quotedText(name) + "\n";
    // Only the number of controls is listed for a new menu, and the number of operations for a
    // changed one, not their contents.
    for (const auto& m : c->newMenus)
        out += "menu new " + zelvane::quotedText(m->name) + " " + zelvane::quotedText(m->secondName) + " " +
               std::to_string(m->controls.size()) + "\n";
    for (const auto& m : c->customizedMenus)
        out += "menu change " + std::to_string(m->tbid) + " " + std::to_string(m->operations.size()) + "\n";
    return out;
}

int runDocInfo(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    zelvane::VerbPassword password;
    if (!zelvane::readFilesAndPassword(args, 1, kDocInfoUsage, files, password))
        return zelvane::kExitFailure;
    const std::string& path = files[0];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    std::string out;
    // Declared outside the try block so that the catch block can still read the stage.
    WrdDocumentWalk walk;
    walk.stage = "document";
    try {
        WrdBinaryReader reader;
        walk.stage = "FIB";
        // 0 means the document is open. For any other result passwordRefusal may supply a text; an
        // empty one is reported here as a wrong password.
        const int opened = reader.start(f, password.unitsOrNull());
        if (opened != 0) {
            const std::string refusal = zelvane::passwordRefusal(path, opened);
            std::fclose(f);
            return zelvane::fail(refusal.empty() ? path + ": wrong password" : refusal);
        }
        WrdObjectFactory factory;
        walk.stage = "document properties";
        std::unique_ptr<WrdDocumentProperties> dop = make<WrdDocumentProperties>(factory, eWrdDocumentProperties);
        reader.read(*dop);
        out += dopText(*dop, factory);
        out += recordsText(reader, factory, walk);
        walk.stage = "summary";
        OcSummary summary;
        OcCustomProperties custom;
        reader.read(summary);
        reader.read(custom);
        out += zelvane::summaryListing(summary, custom);
        // Comes after the last read and while f is still open. It is inside the try block, so a
        // CsException from it is reported like one from a read.
        reader.finish();
    } catch (const CsException& e) {
        std::fclose(f);
        return zelvane::fail(path + ": " + describeWordError(e.m_code, walk));
    }
    std::fclose(f);
    std::fwrite(out.data(), 1, out.size(), stdout);
    // Output is buffered, so a full disk may only show when the buffer is flushed. The result of
    // the flush therefore decides the exit code.
    return std::fflush(stdout) == 0 ? 0 : zelvane::fail("cannot write the listing");
}

// Constructing this object at program start is what ties the verb's name to runDocInfo, which has
// internal linkage and is not called by name from elsewhere.
zelvane::VerbRegistrar registerDocInfo({"doc-info", "FILE [--password P]",
                                        "print the document properties and other document-level records of a .doc", runDocInfo});

} // namespace
