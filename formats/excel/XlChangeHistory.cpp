/*
 * Loads a revision log into a list of owned records and manages the parts those records own.
 * XlReadChangeHistory points the parser at the log, then for each header has the factory make a
 * record, which passes itself to the parser through accept before it joins the history. The take
 * methods hand a part over to a record and free the one it replaces. Destructors call them with
 * null, so releasing and replacing share one path.
 */
#include "formats/excel/XlChangeHistory.h"

#include "formats/excel/XlDXf.h"
#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlOwnedSlots.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRecordFactory.h"
#include "formats/excel/XlRecordTypes.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlSimpleRecords.h"
#include "formats/excel/XlString.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

#include <memory>

namespace {

using namespace XlRecordType;


} // namespace

void xlTakeGuid(unsigned char*& slot, unsigned char* p)
{
    replaceOwnedArray(slot, p);
}

// Defined here, where XlString is a complete type; the header only declares it, and its inline
// take methods could not delete one properly.
void xlTakeText(XlString*& slot, XlString* s)
{
    replaceOwned(slot, s);
}

void XlChangeHistory::appendChangeLogEntry(XlRecord* record)
{
    // A null is refused before the list changes, so clear() and other users of entries need not
    // expect one from here.
    if (!record)
        throw CsException(1003);
    entries.push_back(record);
}

void XlChangeHistory::clear()
{
    for (uint32_t i = 0; i < entries.m_count; ++i)
        delete entries[i];
    // Only the count is reset, which hides the deleted pointers still in the slots and lets the
    // list be filled again.
    entries.m_count = 0;
}

void XlReadChangeHistory(XlParserVisitor& parser, SsrwOOStream& revisionLog, XlChangeHistory& history)
{
    history.clear();
    SsrwOOStream* previous = parser.setStream(&revisionLog);
    try
    {
        // The seek is inside the try so that a failure here also gives the parser its former
        // stream back.
        revisionLog.seek(0, STG_START);
        while (true)
        {
            XlHeader header;
            parser.getHeader(header, 9);
            // Type 0 stands for the end of the stream, so a log without an EOF record still ends
            // the loop normally.
            if (header.type == 0 || header.type == kEof)
                break;
            std::unique_ptr<XlRecord> record(XlRecordFactory::createRecord(header, 2));
            // The record is read before it is appended. If reading throws, the unique_ptr deletes
            // it, and the history keeps just the records completed before it.
            record->accept(parser);
            history.appendChangeLogEntry(record.get());
            // Ownership is given up only after the append has succeeded; releasing earlier would
            // leak the record if the append threw.
            record.release();
        }
    }
    catch (...)
    {
        parser.setStream(previous);
        throw;
    }
    parser.setStream(previous);
}

void XlRevisionContentRecord::takeEntryContent(unsigned char* p, unsigned long n)
{
    replaceOwnedArray(content, p);
    // A null pointer forces the length to 0 whatever n says, so the length never describes bytes
    // that are not there. The formula, name definition, range and map setters keep the same rule.
    contentLength = p ? static_cast<uint32_t>(n) : 0;
}

void XlRevisionHeadedRecord::takeDataHeader(XlRevisionDataHeader* d)
{
    replaceOwned(dataHeader, d);
}

// The revision head is not freed here: the destructor of XlRevisionHeadedRecord runs afterwards
// and does it.
XlRevisionHeader::~XlRevisionHeader()
{
    takeGuid(nullptr);
    takeUsername(nullptr);
}

XlRevisionInfo::~XlRevisionInfo()
{
    takeGuid(nullptr);
    takeGuidRoot(nullptr);
}

XlRevisionTabId::~XlRevisionTabId()
{
    if (ownsTable)
        delete[] table;
}

void XlRevisionTabId::setTabIdTable(short* t, short n)
{
    // ownsTable starts at 1 with a null table, so the first call deletes nothing. With the flag at
    // 0 the old table is left to its owner, but the new one is owned again.
    if (ownsTable && table != t)
        delete[] table;
    table = t;
    count = n;
    ownsTable = 1;
}

XlRevisionChangeCell::~XlRevisionChangeCell()
{
    takeNewText(nullptr);
    takeOldText(nullptr);
    takeNewFormat(nullptr);
    takeOldFormat(nullptr);
    takeNewFormulaDefinition(nullptr, 0);
    takeOldFormulaDefinition(nullptr, 0);
}

void XlRevisionChangeCell::takeNewFormat(XlDXf* d)
{
    // The old format is deleted here rather than inline because the header only declares XlDXf.
    replaceOwned(newFormat, d);
}

void XlRevisionChangeCell::takeOldFormat(XlDXf* d)
{
    replaceOwned(oldFormat, d);
}

void XlRevisionChangeCell::takeNewFormulaDefinition(unsigned char* p, unsigned short n)
{
    replaceOwnedArray(newFormula, p);
    newFormulaLength = p ? n : 0;
}

void XlRevisionChangeCell::takeOldFormulaDefinition(unsigned char* p, unsigned short n)
{
    replaceOwnedArray(oldFormula, p);
    oldFormulaLength = p ? n : 0;
}

XlRevisionInsertDelete::~XlRevisionInsertDelete()
{
    takeRef(nullptr);
}

void XlRevisionInsertDelete::takeRef(XlRef* r)
{
    replaceOwned(ref, r);
}

XlRevisionMove::~XlRevisionMove()
{
    takeSourceRef(nullptr);
    takeDestRef(nullptr);
}

void XlRevisionMove::takeSourceRef(XlRef* r)
{
    replaceOwned(sourceRef, r);
}

void XlRevisionMove::takeDestRef(XlRef* r)
{
    replaceOwned(destRef, r);
}

XlRevisionFormat::~XlRevisionFormat()
{
    if (ownsRanges)
        delete[] ranges;
    takeDifferentialFormat(nullptr);
}

void XlRevisionFormat::takeRefTable(XlRef* r, unsigned short n)
{
    // Setting the same array again keeps it and just updates the count. The array must come from
    // array new, since it is released with delete[].
    if (ownsRanges && ranges != r)
        delete[] ranges;
    ranges = r;
    rangeCount = r ? n : 0;
    ownsRanges = 1;
}

void XlRevisionFormat::takeDifferentialFormat(XlDXf* d)
{
    replaceOwned(format, d);
}

XlRevisionAutoFmt::~XlRevisionAutoFmt()
{
    takeRef(nullptr);
}

void XlRevisionAutoFmt::takeRef(XlRef* r)
{
    replaceOwned(ref, r);
}

XlRevisionNote::~XlRevisionNote()
{
    takeGuid(nullptr);
    takeUsername(nullptr);
}

XlRevisionSort::~XlRevisionSort()
{
    takeRange(nullptr);
    takeMap(nullptr, 0);
}

void XlRevisionSort::takeRange(XlRef* r)
{
    replaceOwned(range, r);
}

void XlRevisionSort::takeMap(int32_t* p, unsigned long n)
{
    replaceOwnedArray(map, p);
    mapCount = p ? static_cast<uint32_t>(n) : 0;
}

// Every pointer must start as null, because the first take on a slot frees whatever the slot
// holds.
XlRevisionDefineName::XlRevisionDefineName(XlHeader& h)
    : XlRevisionHeadedRecord(h), newDefinitionLength(0), newFlags(0), oldDefinitionLength(0), oldFlags(0),
      nameText(nullptr), newTexts{nullptr, nullptr, nullptr, nullptr}, newDefinition(nullptr),
      oldTexts{nullptr, nullptr, nullptr, nullptr}, oldDefinition(nullptr), builtIn(false), builtInIndex(15)
{
}

XlRevisionDefineName::~XlRevisionDefineName()
{
    takeNameText(nullptr);
    // Old and new texts share the Text indexes, so a kind added before kTextCount is freed without
    // a change here.
    for (int i = 0; i < kTextCount; ++i)
    {
        xlTakeText(newTexts[i], nullptr);
        xlTakeText(oldTexts[i], nullptr);
    }
    takeNewNameDefinition(nullptr, 0);
    takeOldNameDefinition(nullptr, 0);
}

void XlRevisionDefineName::takeNewNameDefinition(unsigned char* p, unsigned short n)
{
    replaceOwnedArray(newDefinition, p);
    newDefinitionLength = p ? n : 0;
}

void XlRevisionDefineName::takeOldNameDefinition(unsigned char* p, unsigned short n)
{
    replaceOwnedArray(oldDefinition, p);
    oldDefinitionLength = p ? n : 0;
}

XlRevisionRenameSheet::~XlRevisionRenameSheet()
{
    takeNewName(nullptr);
    takeOldName(nullptr);
}

// visit is chosen by the static type of *this, so each class needs its own accept. Without one,
// XlRevisionDeleteShape would inherit that of XlRevisionInsertShape and be visited as an
// insertion.
ZV_XL_ACCEPT(XlRevisionLogEntry)
ZV_XL_ACCEPT(XlRevisionCopy)
ZV_XL_ACCEPT(XlRevisionFileLock)
ZV_XL_ACCEPT(XlRevisionMoveBegin)
ZV_XL_ACCEPT(XlRevisionMoveEnd)
ZV_XL_ACCEPT(XlRevisionInsertDeleteBegin)
ZV_XL_ACCEPT(XlRevisionInsertDeleteEnd)
ZV_XL_ACCEPT(XlRevisionHeader)
ZV_XL_ACCEPT(XlRevisionInfo)
ZV_XL_ACCEPT(XlRevisionExclusive)
ZV_XL_ACCEPT(XlRevisionUserView)
ZV_XL_ACCEPT(XlRevisionConflict)
ZV_XL_ACCEPT(XlRevisionTabId)
ZV_XL_ACCEPT(XlRevisionVersionNumber)
ZV_XL_ACCEPT(XlRevisionChangeCell)
ZV_XL_ACCEPT(XlRevisionInsertDelete)
ZV_XL_ACCEPT(XlRevisionMove)
ZV_XL_ACCEPT(XlRevisionFormat)
ZV_XL_ACCEPT(XlRevisionAutoFmt)
ZV_XL_ACCEPT(XlRevisionInsertShape)
ZV_XL_ACCEPT(XlRevisionDeleteShape)
ZV_XL_ACCEPT(XlRevisionNote)
ZV_XL_ACCEPT(XlRevisionSort)
ZV_XL_ACCEPT(XlRevisionDefineName)
ZV_XL_ACCEPT(XlRevisionRenameSheet)
