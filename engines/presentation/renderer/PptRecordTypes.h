/*
 * Compile-time names for the 16-bit type numbers found in record headers, kept in ascending order.
 * The values belong to the file format, so changing one makes its record go unrecognised. The
 * namespace lies outside ORX, and each source file that includes the header gets its own
 * constants, so no definition elsewhere is needed.
 */
#pragma once
// The .ppt record types the slide renderer tests for by number (one list, so
// that each number is written once).
#include <cstdint>

namespace PptRecordType
{
constexpr uint16_t kDocumentAtom = 0x03E9;
constexpr uint16_t kEnvironment = 0x03F2;
constexpr uint16_t kList = 0x07D0;
constexpr uint16_t kPictureBullets = 0x07F8;
constexpr uint16_t kPictureBullet = 0x07F9;
constexpr uint16_t kPlaceholder = 0x0BC3;
constexpr uint16_t kShapeFlags = 0x0BDB;
constexpr uint16_t kTextHeader = 0x0F9F;
constexpr uint16_t kTextChars = 0x0FA0;
constexpr uint16_t kStyleTextProp = 0x0FA1;
constexpr uint16_t kTextMasterStyle = 0x0FA3;
constexpr uint16_t kTextRuler = 0x0FA6;
// The same kind of text as kTextChars, but stored with one byte per character instead of two.
constexpr uint16_t kTextBytes = 0x0FA8;
constexpr uint16_t kTxBulletStyle = 0x0FAC;
constexpr uint16_t kMasterBulletStyle = 0x0FAD;
constexpr uint16_t kOutlineTextProps = 0x0FAE;
constexpr uint16_t kOutlineTextHeader = 0x0FAF;
constexpr uint16_t kCString = 0x0FBA;
constexpr uint16_t kHeadersFooters = 0x0FD9;
constexpr uint16_t kHeadersFootersAtom = 0x0FDA;
constexpr uint16_t kSlideListWithText = 0x0FF0;
constexpr uint16_t kAnimationInfoAtom = 0x0FF1;
constexpr uint16_t kAnimationInfo = 0x1014;
constexpr uint16_t kProgTags = 0x1388;
constexpr uint16_t kProgBinaryTag = 0x138A;
constexpr uint16_t kBinaryTagData = 0x138B;
constexpr uint16_t kClientTextBox = 0xF00D;
constexpr uint16_t kClientAnchor = 0xF010;
constexpr uint16_t kClientData = 0xF011;
} // namespace PptRecordType
