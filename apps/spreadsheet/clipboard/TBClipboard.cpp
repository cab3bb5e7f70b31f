/*
 * Turns a block of cell snapshots into archive bytes and back, keeps those bytes in one store file
 * and announces them on the general pasteboard. Archive and Read are the two halves of one format
 * and share the key constants below. Save writes the file first and adds the marker item only when
 * that worked; Load looks for the marker, and then either reads the file or builds a clipboard
 * from the pasteboard's text. Read checks counts and lengths against the class's limits and
 * reports a bad store by throwing, which Load turns into null.
 */
#include "apps/spreadsheet/clipboard/TBClipboard.h"

#include "apps/spreadsheet/clipboard/CellInfo.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/CsException.h"
#include "platform/runtime/PfValue.h"
#include "platform/store/PfKeyedArchive.h"
#include "platform/store/PfKeyedArchiver.h"
#include "platform/store/PfKeyedUnarchiver.h"
#include "platform/store/PfPasteboard.h"
#include "platform/store/PfPaths.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <new>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const char16_t* const TBClipboard::kMarkerType = u"com.zelvane.tabulor.clipboard";

namespace {

// Archive writes and Read looks up under these same constants. Changing one makes stores already
// on disk read as if that entry were absent: a count becomes 0 and a list empty, with no error.
const char* const kAppIdKey = "app_id";
const char* const kNumRowsKey = "num_rows";
const char* const kNumColsKey = "num_cols";
const char* const kStartRowKey = "start_row";
const char* const kStartColKey = "start_col";
const char* const kCellsKey = "cells_data";
const char* const kColsKey = "cols_data";
const char* const kRowsKey = "rows_data";
const char* const kColSizesKey = "col_sizes";
const char* const kRowSizesKey = "row_sizes";

void logAssertion(const char* function, const char* message)
{
    const std::string text = std::string(function) + ": " + message;
    ChLogFunction(text.c_str(), 0, ChLogLevelAssert, "TBClipboard", 0);
}

pf::Coder::Objects objectsOf(const std::vector<pf::Ref<CellInfo>>& infos)
{
    return pf::Coder::Objects(infos.begin(), infos.end());
}

pf::Value sizesValue(const std::vector<int32_t>& sizes)
{
    pf::Value::Array array;
    array.reserve(sizes.size());
    for (int32_t s : sizes)
        array.push_back(pf::Value(static_cast<int64_t>(s)));
    return pf::Value(std::move(array));
}

[[noreturn]] void damaged()
{
    throw CsException(1);
}

// An unsigned 32-bit count or position; 0 when absent.
uint32_t readCount(pf::KeyedUnarchiver& reader, const char* key)
{
    if (!reader.containsValueForKey(key))
        return 0;
    const pf::Value v = reader.decodeValue(key);
    // Both ends are checked before the value is narrowed: -1 and 4294967296 are refused, where a
    // plain cast would give 4294967295 and 0.
    if (v.kind() != pf::Value::Kind::Integer || v.toInt() < 0 || v.toInt() > 0xFFFFFFFFll)
        damaged();
    return static_cast<uint32_t>(v.toInt());
}

std::vector<int32_t> readSizes(pf::KeyedUnarchiver& reader, const char* key, uint32_t maxCount)
{
    std::vector<int32_t> sizes;
    if (!reader.containsValueForKey(key))
        return sizes;
    // The length is checked before the array is decoded, so an oversized list is refused without
    // building it. The element checks then keep the cast to 32 bits exact.
    const int64_t count = reader.countForKey(key);
    if (count < 0 || count > maxCount)
        damaged();
    const pf::Value v = reader.decodeValue(key);
    for (const pf::Value& e : v.array())
    {
        if (e.kind() != pf::Value::Kind::Integer || e.toInt() < INT32_MIN || e.toInt() > INT32_MAX)
            damaged();
        sizes.push_back(static_cast<int32_t>(e.toInt()));
    }
    return sizes;
}

// Applies the size limits to one snapshot, its gradient and the look of its style. A null entry
// passes, since it stands for a cell, row or column without a snapshot.
void checkInfo(const pf::Ref<CellInfo>& info)
{
    if (!info)
        return;
    for (const std::u16string* s : {&info->text, &info->displayableText, &info->fontName, &info->numberFormat,
                                    &info->styleName})
        if (s->size() > TBClipboard::kMaxStringUnits)
            damaged();
    if (info->gradient.size() > TBClipboard::kMaxFormulaBytes)
        damaged();
    if (const std::shared_ptr<CellInfo>& look = info->styleLook)
        for (const std::u16string* s : {&look->text, &look->displayableText, &look->fontName, &look->numberFormat})
            if (s->size() > TBClipboard::kMaxStringUnits || look->gradient.size() > TBClipboard::kMaxFormulaBytes)
                damaged();
    if (info->formulaData.empty())
        return;
    // tokenLength counts a part of the stream, so it may be smaller than the total but not larger:
    // 10 bytes with lengths 7 and 10 pass, 7 and 12 do not.
    if (info->formulaData.size() > TBClipboard::kMaxFormulaBytes ||
        info->totalStreamLength != info->formulaData.size() || info->tokenLength > info->totalStreamLength)
        damaged();
}

std::vector<pf::Ref<CellInfo>> readInfos(pf::KeyedUnarchiver& reader, const char* key, uint32_t maxCount)
{
    std::vector<pf::Ref<CellInfo>> infos;
    if (!reader.containsValueForKey(key))
        return infos;
    const int64_t count = reader.countForKey(key);
    if (count < 0 || count > maxCount)
        damaged();
    for (const pf::Ref<pf::Coding>& o : reader.decodeObjects(key))
    {
        infos.push_back(std::dynamic_pointer_cast<CellInfo>(o));
        checkInfo(infos.back());
    }
    // decodeObjects answers an empty list for an array of other values.
    if (infos.size() != static_cast<size_t>(count))
        damaged();
    return infos;
}

// A regular file of at most the size an archive may have, read whole.
bool readStoreFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    // O_NOFOLLOW refuses a symbolic link as the last path part, and O_NONBLOCK keeps the open from
    // waiting when the path is a pipe with no writer. The type and size are then taken from the
    // open descriptor, so they describe the very file that is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && size_t(st.st_size) <= TBClipboard::kMaxStoreBytes;
    if (ok)
    {
        bytes.resize(size_t(st.st_size));
        size_t done = 0;
        while (ok && done < bytes.size())
        {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            // Zero bytes before the expected end means that the file shrank after fstat; this
            // counts as a failed read, not as a shorter store.
            ok = n > 0;
            if (ok)
                done += size_t(n);
        }
    }
    ::close(fd);
    return ok;
}

bool isTrimmed(char16_t c)
{
    // The tab and the space separators.
    return c == u'\t' || c == u' ' || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

} // namespace

std::vector<uint8_t> TBClipboard::Archive() const
{
    pf::KeyedArchiver archiver;
    archiver.encodeInt64(kAppIdKey, appId);
    archiver.encodeInt64(kNumRowsKey, logicalRowsCount);
    archiver.encodeInt64(kNumColsKey, logicalColsCount);
    archiver.encodeInt64(kStartRowKey, startRow);
    archiver.encodeInt64(kStartColKey, startCol);
    std::vector<pf::Coder::Objects> table;
    table.reserve(cells.size());
    for (const auto& row : cells)
        table.push_back(objectsOf(row));
    archiver.encodeObjectRows(kCellsKey, table);
    archiver.encodeObjects(kColsKey, objectsOf(cols));
    archiver.encodeObjects(kRowsKey, objectsOf(rows));
    archiver.encodeValue(kColSizesKey, sizesValue(colSizes));
    archiver.encodeValue(kRowSizesKey, sizesValue(rowSizes));
    return archiver.finishEncoding();
}

pf::Ref<TBClipboard> TBClipboard::Read(const std::vector<uint8_t>& bytes)
{
    // Its size first: reading a store costs time by its length.
    if (bytes.size() > kMaxStoreBytes)
        damaged();
    CellInfo::registerClass();
    pf::KeyedUnarchiver reader(bytes);
    // Only snapshots: no other class the program knows is made from a
    // clipboard file.
    for (const std::u16string& name : reader.classNames())
        if (name != u"CellInfo")
            damaged();
    pf::Ref<TBClipboard> clipboard = pf::make<TBClipboard>();
    clipboard->appId = readCount(reader, kAppIdKey);
    clipboard->logicalRowsCount = readCount(reader, kNumRowsKey);
    clipboard->logicalColsCount = readCount(reader, kNumColsKey);
    clipboard->startRow = readCount(reader, kStartRowKey);
    clipboard->startCol = readCount(reader, kStartColKey);
    // The stored block lies inside the logical one, which lies inside a
    // sheet.
    const uint32_t maxRows = std::min(clipboard->logicalRowsCount, kMaxRows);
    // Both limits are the smaller of the block's own size and the sheet's: with 10 logical rows at
    // most 10 stored rows pass, and a claimed 4,000,000,000 rows still allows 65,536. The row and
    // column lists read below are held to the same limits.
    const uint32_t maxCols = std::min(clipboard->logicalColsCount, kMaxCols);
    if (reader.containsValueForKey(kCellsKey))
    {
        const int64_t count = reader.countForKey(kCellsKey);
        if (count < 0 || count > maxRows)
            damaged();
        std::vector<pf::Coder::Objects> table;
        // The cell total is passed in so that a table within both limits can still be refused:
        // 65,536 rows of 256 would be 16,777,216 cells, against the 1,048,576 allowed.
        if (!reader.decodeObjectRows(kCellsKey, maxCols, table, kMaxStoredCells))
            damaged();
        clipboard->cells.reserve(table.size());
        for (const pf::Coder::Objects& row : table)
        {
            std::vector<pf::Ref<CellInfo>> infos;
            infos.reserve(row.size());
            for (const pf::Ref<pf::Coding>& o : row)
            {
                // A null object stays as an empty slot, because Paste adds the index to the active
                // cell to find where an entry goes.
                infos.push_back(std::dynamic_pointer_cast<CellInfo>(o));
                checkInfo(infos.back());
            }
            clipboard->cells.push_back(std::move(infos));
        }
    }
    clipboard->cols = readInfos(reader, kColsKey, maxCols);
    clipboard->rows = readInfos(reader, kRowsKey, maxRows);
    clipboard->colSizes = readSizes(reader, kColSizesKey, maxCols);
    clipboard->rowSizes = readSizes(reader, kRowSizesKey, maxRows);
    return clipboard;
}

std::u16string TBClipboard::PlainText() const
{
    // A row with the text "a" and an empty cell gives "a" and two tabs, which trims to "a" before
    // the line feed is added. A row of empty cells gives a bare line feed and so keeps its place
    // in the text.
    std::u16string text;
    for (const auto& row : cells)
    {
        std::u16string line;
        for (const pf::Ref<CellInfo>& cell : row)
        {
            if (cell)
                line += cell->displayableText;
            line += u'\t';
        }
        size_t begin = 0, end = line.size();
        while (begin < end && isTrimmed(line[begin]))
            ++begin;
        while (end > begin && isTrimmed(line[end - 1]))
            --end;
        text.append(line, begin, end - begin);
        text += u'\n';
    }
    return text;
}

std::string TBClipboard::clipPath()
{
    std::string support;
    // A failed lookup is treated like an empty answer: both end in the logged assertion and an
    // empty path.
    try
    {
        support = pf::Paths::applicationSupport();
    }
    catch (const CsException&)
    {
    }
    if (support.empty())
    {
        logAssertion(__func__, "Can not find application support directory");
        return std::string();
    }
    const std::string folder = support + "/Zelvane/Clipboard";
    try
    {
        pf::Paths::makeFolder(folder);
    }
    catch (const CsException&)
    {
        // The write reports it.
    }
    return folder + "/clipTB.bin";
}

bool TBClipboard::Save(const std::vector<uint8_t>& archive) const
{
    const std::string path = clipPath();
    if (path.empty())
        return false;
    bool written = false;
    try
    {
        written = archive.size() <= kMaxStoreBytes && pf::KeyedArchiver::writeFile(path, archive, 0600);
    }
    catch (const CsException&)
    {
    }
    // The text is set whether or not the file was written. The marker follows as a further item,
    // since isInternalBoardValid asks for more than one.
    pf::Pasteboard& board = pf::Pasteboard::general();
    board.setString(PlainText());
    if (written)
    {
        const std::string marker = "zelvane";
        board.addItems(
            {pf::Value::Dictionary{{kMarkerType, pf::Value::data(std::vector<uint8_t>(marker.begin(), marker.end()))}}});
    }
    return written;
}

bool TBClipboard::isInternalBoardValid()
{
    pf::Pasteboard& board = pf::Pasteboard::general();
    return board.numberOfItems() > 1 && board.containsType(kMarkerType);
}

bool TBClipboard::isSystemBoardHasData()
{
    return !pf::Pasteboard::general().string().empty();
}

// The part after the last line feed is stored too: "a", a line feed and "b" give two rows, "a" and
// a line feed give two with the second empty, and an empty text gives one empty cell. A tab does
// not split a line into columns.
pf::Ref<TBClipboard> TBClipboard::FromText(const std::u16string& text)
{
    pf::Ref<TBClipboard> clipboard = pf::make<TBClipboard>(kSpreadsheetAppId);
    size_t from = 0;
    for (;;)
    {
        const size_t lf = text.find(u'\n', from);
        const size_t end = lf == std::u16string::npos ? text.size() : lf;
        pf::Ref<CellInfo> info = pf::make<CellInfo>(text.substr(from, end - from));
        // fontName stays empty, and Paste takes that as a snapshot without a format, so it queues
        // the text and no cell format.
        info->displayableText = info->text;
        info->numberFormat = u"General";
        clipboard->cells.push_back({info});
        if (lf == std::u16string::npos)
            break;
        from = lf + 1;
    }
    clipboard->logicalRowsCount = static_cast<uint32_t>(clipboard->cells.size());
    clipboard->logicalColsCount = 1;
    return clipboard;
}

pf::Ref<TBClipboard> TBClipboard::Load()
{
    if (isInternalBoardValid())
    {
        const std::string path = clipPath();
        struct stat st;
        // A missing file gives an empty clipboard whose appId 0 makes Paste return without an
        // alert. lstat looks at the path itself, so a link whose target is gone counts as present
        // and then fails to open, which gives null.
        if (path.empty() || (::lstat(path.c_str(), &st) != 0 && errno == ENOENT))
            return pf::make<TBClipboard>();
        try
        {
            std::vector<uint8_t> bytes;
            if (!readStoreFile(path, bytes))
                return nullptr;
            return Read(bytes);
        }
        catch (const CsException&)
        {
            return nullptr;
        }
        catch (const std::bad_alloc&)
        {
            return nullptr;
        }
    }
    if (isSystemBoardHasData())
        return FromText(pf::Pasteboard::general().string());
    return nullptr;
}
