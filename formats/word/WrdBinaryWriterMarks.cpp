// The writer's string tables, field tables and bookmark tables.
#include "formats/word/WrdAssociatedStrings.h"
#include "formats/word/WrdBinaryWriter.h"
#include "formats/word/WrdBookmarkTable.h"
#include "formats/word/WrdCPTable.h"
#include "formats/word/WrdFieldDescriptor.h"
#include "formats/word/WrdFieldPositionTable.h"
#include "formats/word/WrdRecordWriter.h"
#include "formats/word/WrdStringTable.h"
#include "formats/word/WrdStringWithDataTable.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <vector>

// Turns string, field and bookmark tables into the record forms of the table stream, choosing the
// order position and FIB entry from the type each table carries. Tables of positions are split
// into parallel arrays: character positions (CPs) with one extra closing value, then one
// descriptor per item, both written under one entry. Field CPs go out as given, while bookmark CPs
// are shifted by the offset of their story. The order check comes before the write, because it may
// itself put earlier records into the stream.
void WrdBinaryWriter::write(WrdStringTypedTable& strings)
{
    if (strings.type != eAnnotationOwners || !strings.table)
        throw CsException(1004);
    ensureSemanticObjectOrderMaintained(eOrderAnnotationOwners);
    m_pRecordWriter->write(*strings.table, m_pFib->getFCLCBReference(eGrpXstAtnOwners), table());
    m_lastOrder = eOrderAnnotationOwners;
    m_completedOrder = eOrderAnnotationOwners;
}

void WrdBinaryWriter::write(WrdStringWithDataTypedTable& strings)
{
    if (!strings.table)
        throw CsException(1004);
    SemanticObjectWriteOrderEnums order;
    uint16_t entry;
    // The type selects both the order position and the FIB entry, so a new ordered type needs a
    // case that sets both.
    switch (strings.type) {
    case eRevisionAuthors:
        order = eOrderRevisionAuthors;
        entry = eSttbfRMark;
        break;
    case eFileNames:
        order = eOrderFileNames;
        entry = eSttbFnm;
        break;
    case eListNames:
        order = eOrderListNames;
        entry = eSttbListNames;
        break;
    case eProtectionUsers:
        // Not ordered: written where the caller asks.
        checkInitialized();
        m_pRecordWriter->write(*strings.table, m_pFib->getFCLCBReference(eSttbProtUser), table());
        return;
    default:
        throw CsException(1004);
    }
    ensureSemanticObjectOrderMaintained(order);
    // Each list written needs a name: after three lists a table of two names throws, while extra
    // names are accepted.
    if (strings.type == eListNames && strings.table->numberOfStrings < m_listCount)
        throw CsException(1004);
    m_pRecordWriter->write(*strings.table, m_pFib->getFCLCBReference(entry), table());
    m_lastOrder = order;
    m_completedOrder = order;
}

void WrdBinaryWriter::write(WrdAssociatedStrings& strings)
{
    ensureSemanticObjectOrderMaintained(eOrderAssociatedStrings);
    WrdStringWithDataTable all;
    // All kCount slots are written, even for strings that are empty, because a string is known
    // only by its index.
    all.setNumberOfStrings(WrdAssociatedStrings::kCount);
    for (uint32_t i = 0; i < WrdAssociatedStrings::kCount; ++i)
        all.getStringDataReference(i).string =
            strings.getString(static_cast<WrdAssociatedStrings::AssociatedStringIndexEnum>(i));
    m_pRecordWriter->write(all, m_pFib->getFCLCBReference(eSttbfAssoc), table());
    m_lastOrder = eOrderAssociatedStrings;
    m_completedOrder = eOrderAssociatedStrings;
}

void WrdBinaryWriter::write(WrdFieldPositionTable& fields)
{
    SemanticObjectWriteOrderEnums order;
    switch (fields.textType) {
    case eFootnoteText:
        order = eOrderFootnoteFields;
        break;
    case eHeaderText:
        order = eOrderHeaderFields;
        break;
    case eAnnotationText:
        order = eOrderAnnotationFields;
        break;
    case eEndnoteText:
        order = eOrderEndnoteFields;
        break;
    case eTextBoxText:
        order = eOrderTextBoxFields;
        break;
    case eHeaderTextBoxText:
        order = eOrderHeaderTextBoxFields;
        break;
    // Main text, and any type not listed above, takes the main position.
    default:
        order = eOrderMainFields;
        break;
    }
    ensureSemanticObjectOrderMaintained(order);
    const uint32_t n = fields.getNumberOfFieldPositions();
    // The order check has already run, so earlier kinds are dealt with even for an empty table;
    // the FIB entry and the order marks are not touched here.
    if (n == 0)
        return;
    WrdCPTable cps;
    WrdFieldDescriptorTable descriptors;
    descriptors.setNumberOfFieldDescriptors(n);
    for (uint32_t i = 0; i < n; ++i) {
        const WrdFieldPosition* p = fields.getFieldPosition(i);
        cps.cps.push_back(p->cp);
        descriptors.getFieldDescriptorReference(i) = *p->descriptor;
    }
    // The closing CP makes n + 1 CPs for n descriptors. Three fields in a story of 100 characters
    // give four CPs, the last being 102.
    cps.cps.push_back(m_pFib->getNumberOfCharInText(fields.textType) + 2);
    WrdFileInformationBlock::FCLCB& entry = m_pFib->getFCLCBReference(
        static_cast<uint16_t>(WrdFileInformationBlock::getFieldPositionFCLCBIndex(fields.textType)));
    m_pRecordWriter->write(cps, entry, table());
    // The descriptors must directly follow the CPs, as the two form one record; nothing else may
    // go to the table stream between these writes.
    m_pRecordWriter->write(descriptors, entry, table());
    // Any field table may follow: they share one position in the order.
    m_lastOrder = eOrderMainFields;
    // The mark is only ever raised here, so a field table that comes late does not undo the
    // completion of later kinds.
    if (m_completedOrder < eOrderMainFields)
        m_completedOrder = eOrderMainFields;
}

void WrdBinaryWriter::write(WrdBookmarkTable& bookmarks)
{
    ensureSemanticObjectOrderMaintained(eOrderBookmarks);
    const bool annotations = bookmarks.textType != eMainText;
    const uint32_t n = bookmarks.getNumberOfBookmarks();
    if (n > 0xFFFFu)
        throw CsException(2001);
    // An empty table writes no records, but the order marks below still move.
    if (n) {
        std::vector<int32_t> starts(n), limits(n);
        for (uint32_t i = 0; i < n; ++i) {
            const WrdBookmark& b = *bookmarks.getBookmark(i);
            // The cast turns a negative type into a large number, so one comparison rejects both
            // ends of the range outside 0 to 7.
            if (static_cast<uint32_t>(b.textType) > 7)
                throw CsException(1004);
            const uint32_t offset = static_cast<uint32_t>(m_pFib->getCPOffsetOfText(b.textType));
            // Bookmark CPs count from the start of their own story: cpFirst 20 in a story at
            // offset 500 becomes 520.
            starts[i] = static_cast<int32_t>(offset + static_cast<uint32_t>(b.cpFirst));
            limits[i] = static_cast<int32_t>(offset + static_cast<uint32_t>(b.cpLim));
        }
        // Starts keep the order of the table, but limits are stored ascending, so each descriptor
        // must hold the index of its own limit.
        std::vector<int32_t> sorted(limits);
        std::sort(sorted.begin(), sorted.end());
        // Marks the slots already given out, so that bookmarks ending at the same CP do not share
        // one. Limits 30, 10, 30 sort to 10, 30, 30 and the bookmarks get slots 1, 0 and 2.
        std::vector<bool> taken(n, false);
        WrdCPTable firsts, lasts;
        WrdBookmarkFirstDescriptorTable descriptors(bookmarks.textType);
        descriptors.setNumberOfBookmarks(n);
        WrdStringWithDataTable names;
        names.setNumberOfStrings(n);
        for (uint32_t i = 0; i < n; ++i) {
            const WrdBookmark& b = *bookmarks.getBookmark(i);
            firsts.cps.push_back(starts[i]);
            lasts.cps.push_back(sorted[i]);
            // The first free slot of the bookmark's own limit.
            uint32_t slot = static_cast<uint32_t>(std::lower_bound(sorted.begin(), sorted.end(), limits[i]) -
                                                  sorted.begin());
            while (slot < n && taken[slot])
                ++slot;
            if (slot >= n)
                throw CsException(1004);
            taken[slot] = true;
            WrdBookmarkFirstDescriptor& d = descriptors.getBookmarkFirstDescriptorReference(i);
            // The cast loses nothing, because n was limited to 65535 above.
            d.index = static_cast<uint16_t>(slot);
            d.firstColumn = b.firstColumn;
            d.limitColumn = b.limitColumn;
            d.isPublic = b.isPublic;
            d.column = b.column;
            WrdStringWithDataTable::StringData& name = names.getStringDataReference(i);
            name.string = b.name;
            if (b.extraDataLength && b.extraData) {
                names.extraDataSize = b.extraDataLength;
                name.setDataSize(b.extraDataLength);
                for (uint16_t k = 0; k < b.extraDataLength; ++k)
                    name.data[k] = b.extraData[k];
            }
        }
        // One value closes both CP tables, giving each n + 1 CPs.
        const int32_t closing = m_pFib->getNumberOfCharInText() + 2;
        firsts.cps.push_back(closing);
        lasts.cps.push_back(closing);
        m_pRecordWriter->write(names, m_pFib->getFCLCBReference(annotations ? eSttbfAtnBkmk : eSttbfBkmk), table());
        WrdFileInformationBlock::FCLCB& first = m_pFib->getFCLCBReference(annotations ? ePlcfAtnBkf : ePlcfBkf);
        m_pRecordWriter->write(firsts, first, table());
        // Shares the entry of the starts and must come right after them; the limits have an entry
        // of their own and no descriptors.
        m_pRecordWriter->write(descriptors, first, table());
        m_pRecordWriter->write(lasts, m_pFib->getFCLCBReference(annotations ? ePlcfAtnBkl : ePlcfBkl), table());
    }
    // Both kinds pass the order check as eOrderBookmarks, but leave the marks at different
    // positions.
    const int32_t order = annotations ? eOrderUnused28 : eOrderBookmarks;
    m_lastOrder = order;
    m_completedOrder = order;
}
