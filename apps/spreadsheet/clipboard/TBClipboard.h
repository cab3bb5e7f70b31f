#pragma once
// The spreadsheet's clipboard: the block of cells last copied or cut, with
// the own formats and sizes of its rows and columns, kept in
// Library/Application Support/Zelvane/Clipboard/clipTB.bin so that it
// outlives the document and the launch, and announced on the general
// pasteboard as plain text plus a private marker item. When another program
// replaced the pasteboard's items, the clipboard is made from its plain text
// instead, one line per cell in one column.
#include "platform/runtime/PfObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CellInfo;

class TBClipboard : public pf::Object
{
public:
    static const char16_t* const kMarkerType; // "com.zelvane.tabulor.clipboard"
    static constexpr uint32_t kSpreadsheetAppId = 2;
    // What a stored clipboard may hold; more is a damaged file.
    static constexpr uint32_t kMaxRows = 65536;
    static constexpr uint32_t kMaxCols = 256;
    static constexpr size_t kMaxStringUnits = 512 * 1024; // 1 MiB of UTF-16
    static constexpr size_t kMaxFormulaBytes = 64 * 1024;
    // The stored block's cells, empty ones included: a copy stores no more,
    // and a store with more is refused before its snapshots are made (a
    // paste of more would take longer than anyone waits).
    static constexpr size_t kMaxStoredCells = 1u << 20;
    // The store file's bytes: a bigger file is refused before it is read,
    // and a copy that would need one stores nothing.
    static constexpr size_t kMaxStoreBytes = size_t(64) << 20;

    // Counts and start 0, every list empty.
    explicit TBClipboard(uint32_t applicationId = 0) : appId(applicationId) {}

    // Writes the store file (beside, then renamed over the old one; 0600)
    // and sets the pasteboard: the plain text, then the marker item. Without
    // an application-support folder it logs the assertion and writes
    // nothing; when only the file cannot be written, the pasteboard gets the
    // text without the marker, so no paste reads a stale file. False when
    // the file was not written.
    bool Save() const { return Save(Archive()); }
    // The same with the archive already made.
    bool Save(const std::vector<uint8_t>& archive) const;
    // The clipboard a paste uses: the store file while the pasteboard holds
    // the marker (an empty one, appId 0, when the file is missing; null when
    // it is unreadable or damaged), else one made from the pasteboard's
    // text, else null.
    static pf::Ref<TBClipboard> Load();
    // The one reader of store files (Load, zelvane sheet-edit, the tests and
    // the fuzz target): the clipboard in the bytes. Throws CsException 1 for
    // bytes that are not a good store: not an archive, an object of another
    // class than CellInfo, a count outside 32 bits, more stored rows or
    // columns than the sheet has or than the block's size, a string over
    // 1 MiB, formula bytes over 64 KiB or whose lengths do not match them,
    // more stored cells than kMaxStoredCells, more than kMaxStoreBytes.
    static pf::Ref<TBClipboard> Read(const std::vector<uint8_t>& bytes);
    // The archive Save writes.
    std::vector<uint8_t> Archive() const;
    // A clipboard made from another program's text: a line per cell.
    static pf::Ref<TBClipboard> FromText(const std::u16string& text);
    // The pasteboard text: per stored row the cells' displayed texts each
    // followed by a tab, trimmed of spaces and tabs at both ends, then a line
    // feed.
    std::u16string PlainText() const;

    static bool isPasteAvailable() { return isInternalBoardValid() || isSystemBoardHasData(); }
    static bool isInternalBoardValid();
    static bool isSystemBoardHasData();
    // Empty (after logging the assertion) when there is no application-support
    // folder.
    static std::string clipPath();

    uint32_t NumRowsWithData() const { return static_cast<uint32_t>(cells.size()); }
    uint32_t NumColsWithData() const { return cells.empty() ? 0 : static_cast<uint32_t>(cells[0].size()); }

    uint32_t appId = 0;
    uint32_t logicalRowsCount = 0;
    uint32_t logicalColsCount = 0;
    uint32_t startRow = 0;
    uint32_t startCol = 0;
    // Null entries stand for cells, rows or columns without a snapshot.
    std::vector<std::vector<pf::Ref<CellInfo>>> cells;
    std::vector<pf::Ref<CellInfo>> cols;
    std::vector<pf::Ref<CellInfo>> rows;
    std::vector<int32_t> colSizes;
    std::vector<int32_t> rowSizes;
};
