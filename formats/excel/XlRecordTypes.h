#pragma once
// The BIFF8 record types that the readers, writers and scanners of this
// folder test for by number (one list, so that each number is written once).
#include "formats/excel/XlRecord.h"

#include <cstdint>

namespace XlRecordType
{
constexpr uint16_t kFormula = 0x0006;
constexpr uint16_t kEof = 0x000A;
constexpr uint16_t kNote = 0x001C;
constexpr uint16_t kFilePass = 0x002F;
constexpr uint16_t kContinue = 0x003C;
constexpr uint16_t kObj = 0x005D;
constexpr uint16_t kImData = 0x007F;
constexpr uint16_t kBoundSheet = 0x0085;
constexpr uint16_t kSxView = 0x00B0;
constexpr uint16_t kMulRk = 0x00BD;
constexpr uint16_t kMulBlank = 0x00BE;
constexpr uint16_t kSxString = 0x00CD;
constexpr uint16_t kSxStream = 0x00D5;
constexpr uint16_t kDbCell = 0x00D7;
constexpr uint16_t kParamQry = 0x00DC;
constexpr uint16_t kBitmap = 0x00E9;
constexpr uint16_t kMsoDrawingGroup = 0x00EB;
constexpr uint16_t kMsoDrawing = 0x00EC;
constexpr uint16_t kMsoDrawingSelection = 0x00ED;
constexpr uint16_t kSst = 0x00FC;
constexpr uint16_t kExtSst = 0x00FF;
constexpr uint16_t kUsesElfs = 0x0160;
constexpr uint16_t kUsersViewBegin = 0x01AA;
constexpr uint16_t kUsersViewEnd = 0x01AB;
constexpr uint16_t kTxo = 0x01B6;
constexpr uint16_t kString = 0x0207;
constexpr uint16_t kRow = 0x0208;
constexpr uint16_t kArray = 0x0221;
constexpr uint16_t kTable = 0x0236;
constexpr uint16_t kWindow2 = 0x023E;
constexpr uint16_t kShrFmla = 0x04BC;
constexpr uint16_t kBof = 0x0809;
constexpr uint16_t kFrtWrapper = 0x0851;
constexpr uint16_t kStartObject = 0x0854;
constexpr uint16_t kHfPicture = 0x0866;
constexpr uint16_t kFeatHeader = 0x0867;
constexpr uint16_t kList = 0x0872;
constexpr uint16_t kList12 = 0x0877;
constexpr uint16_t kCondFmt12 = 0x0879;
constexpr uint16_t kCf12 = 0x087A;
constexpr uint16_t kCfEx = 0x087B;
constexpr uint16_t kAutoFilter12 = 0x087E;
constexpr uint16_t kBrai = 0x1051;
constexpr uint16_t kGelFrame = 0x1066;

// The longest record body, and the prefix of a header/footer picture record
// before its drawing data.
constexpr uint32_t kMaxBody = 8224;
constexpr uint32_t kHfPrefix = 14;

// Rows in one block of row records and their cells.
constexpr uint32_t kRowsPerBlock = 32;

// A header's record type as the unsigned number the constants above are.
inline uint16_t typeOf(const XlHeader& h)
{
    return static_cast<uint16_t>(h.type);
}

// A little-endian 16-bit word of a record body.
inline uint16_t word(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// The names of the workbook's stream and of its macro storage.
const unsigned short kWorkbookName[] = {'W', 'o', 'r', 'k', 'b', 'o', 'o', 'k', 0};
const unsigned short kMacroStorageName[] = {'_', 'V', 'B', 'A', '_', 'P', 'R', 'O', 'J', 'E', 'C', 'T', '_',
                                            'C', 'U', 'R', 0};
} // namespace XlRecordType

// The kinds of OfficeArt objects (EshObject::getType) that the drawing
// reader and writer tell apart.
namespace XlEshKind
{
constexpr uint16_t kPatriarch = 5;
constexpr uint16_t kGroup = 6;
constexpr uint16_t kShape = 7;
} // namespace XlEshKind
