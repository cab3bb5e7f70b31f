// The reader's string tables, field tables and bookmark tables.
#include "formats/word/WrdAssociatedStrings.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdBookmarkTable.h"
#include "formats/word/WrdCPTable.h"
#include "formats/word/WrdFieldDescriptor.h"
#include "formats/word/WrdFieldPositionTable.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParser.h"
#include "formats/word/WrdStringTable.h"
#include "formats/word/WrdStringWithDataTable.h"
#include "foundation/base/CsException.h"

#include <memory>

namespace {

// Builds string, field and bookmark tables by joining parallel tables of the file entry by entry:
// character positions from one, descriptors from another, names from a third. Each read first
// checks that the caller's type is one it supports, then picks the matching entries of the file
// information block. New entries come from the object factory through a helper that throws instead
// of returning null, and the table receives them by release once they are filled. Bookmark
// positions are also turned from document-wide values into ones relative to their story.
template <class T> std::unique_ptr<T> made(const WrdObjectFactory* factory, WordObjectEnum kind)
{
    WrdObject* object = factory ? factory->createObject(kind) : nullptr;
    if (!object)
        throw CsException(1004);
    // The cast is unchecked, so the kind passed in must be the one that creates a T.
    return std::unique_ptr<T>(static_cast<T*>(object));
}

} // namespace

void WrdBinaryReader::read(WrdStringTypedTable& strings)
{
    needStarted();
    if (strings.type != eAnnotationOwners || !strings.table)
        throw CsException(1004);
    m_pParser->parse(*strings.table, eGrpXstAtnOwners);
}

void WrdBinaryReader::read(WrdStringWithDataTypedTable& strings)
{
    needStarted();
    if (!strings.table)
        throw CsException(1004);
    switch (strings.type) {
    // For these three types the enum value doubles as the index of the table's entry, which is
    // what makes the cast valid. A new type may join them only if its value matches its index too.
    case eRevisionAuthors:
    case eFileNames:
    case eListNames:
        m_pParser->parse(*strings.table, static_cast<FCLCBIndexEnums>(strings.type));
        break;
    case eProtectionUsers:
        // A file information block with too few entries has no such table; the strings are then
        // left as they were, without an error.
        if (m_pParser->getFib().getCountOfFCLCBs() > eSttbProtUser)
            m_pParser->parse(*strings.table, eSttbProtUser);
        break;
    default:
        throw CsException(1004);
    }
}

void WrdBinaryReader::read(WrdAssociatedStrings& strings)
{
    needStarted();
    WrdStringWithDataTable table;
    m_pParser->parse(table, eSttbfAssoc);
    // Stops at the shorter of the file's table and the fixed set. With three strings in the file,
    // slots 0 to 2 are replaced and the others keep their contents.
    for (uint32_t i = 0; i < table.numberOfStrings && i < WrdAssociatedStrings::kCount; ++i) {
        CsString& s = strings.getStringReference(static_cast<WrdAssociatedStrings::AssociatedStringIndexEnum>(i));
        s.clear();
        s.append(table.getStringData(i).string);
    }
}

void WrdBinaryReader::read(WrdFieldPositionTable& fields)
{
    needStarted();
    if (fields.textType == eMacroText)
        throw CsException(1004);
    fields.clear();
    const FCLCBIndexEnums entry =
        static_cast<FCLCBIndexEnums>(WrdFileInformationBlock::getFieldPositionFCLCBIndex(fields.textType));
    WrdCPTable cps;
    m_pParser->parse(cps, entry);
    WrdFieldDescriptorTable descriptors;
    m_pParser->parse(descriptors, fields.textType);
    const WrdObjectFactory* factory = getObjectFactory();
    // The descriptor count drives the loop, and CP i belongs to descriptor i; further CPs, such as
    // the one closing the table, make no field.
    for (uint32_t i = 0; i < descriptors.getNumberOfFieldDescriptors(); ++i) {
        std::unique_ptr<WrdFieldPosition> position = made<WrdFieldPosition>(factory, eWrdFieldPosition);
        position->cp = cps.cps.at(i);
        *position->descriptor = descriptors.getFieldDescriptor(i);
        fields.append(position.release());
    }
}

void WrdBinaryReader::read(WrdBookmarkTable& bookmarks)
{
    needStarted();
    // Only two sets of tables exist here: text types other than the main text all use the
    // annotation bookmarks.
    const bool annotations = bookmarks.textType != eMainText;
    bookmarks.clear();
    WrdStringWithDataTable names;
    m_pParser->parse(names, annotations ? eSttbfAtnBkmk : eSttbfBkmk);
    WrdCPTable firsts, limits;
    m_pParser->parse(firsts, annotations ? ePlcfAtnBkf : ePlcfBkf);
    WrdBookmarkFirstDescriptorTable descriptors(bookmarks.textType);
    m_pParser->parse(descriptors);
    m_pParser->parse(limits, annotations ? ePlcfAtnBkl : ePlcfBkl);
    const WrdFileInformationBlock& fib = m_pParser->getFib();
    const WrdObjectFactory* factory = getObjectFactory();
    for (uint32_t i = 0; i < descriptors.getNumberOfBookmarks(); ++i) {
        const WrdBookmarkFirstDescriptor& d = descriptors.getBookmarkFirstDescriptor(i);
        int32_t first = firsts.cps.at(i);
        // Ends are stored in their own order, so the descriptor's index, not i, finds the limit
        // that belongs to this start.
        int32_t limit = limits.cps.at(d.index);
        int32_t story = -1;
        // Searching from the last story down finds the one with the highest start not past the
        // bookmark. With starts 0, 100 and 120 for stories 0 to 2 and later ones at 150, a
        // bookmark from 125 to 130 lands in story 2 as 5 to 10.
        for (int s = 7; s >= 0; --s) {
            const int32_t start = fib.getCPOffsetOfText(static_cast<TextTypeEnums>(s));
            if (start <= first) {
                story = s;
                first -= start;
                // The limit comes from the file and may be anything; unsigned subtraction wraps
                // where signed arithmetic would overflow, which is undefined.
                limit = static_cast<int32_t>(static_cast<uint32_t>(limit) - static_cast<uint32_t>(start));
                break;
            }
        }
        std::unique_ptr<WrdBookmark> bookmark = made<WrdBookmark>(factory, eWrdBookmark);
        // There may be fewer names than bookmarks; the rest are still added, without a name or
        // extra data.
        if (i < names.numberOfStrings) {
            const WrdStringWithDataTable::StringData& name = names.getStringData(i);
            bookmark->name = name.string;
            // A missing data pointer sets length 0, so the copy loop below never follows it.
            bookmark->setExtraDataLength(name.data ? name.dataSize : 0);
            for (uint16_t k = 0; k < bookmark->extraDataLength; ++k)
                bookmark->setExtraData(k, name.data[k]);
        }
        bookmark->cpFirst = first;
        bookmark->cpLim = limit;
        bookmark->textType = static_cast<TextTypeEnums>(story);
        bookmark->firstColumn = d.firstColumn;
        bookmark->limitColumn = d.limitColumn;
        bookmark->isPublic = d.isPublic;
        bookmark->column = d.column;
        bookmarks.append(bookmark.release());
    }
}
