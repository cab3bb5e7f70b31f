/*
 * Gives names to 16-bit numbers that are fixed by the file format, so a changed value would stop
 * matching existing files. They fall into three bands: 1 to 15 for object kinds, 1000 to 12000 for
 * PowerPoint's own records, and 0xF000 upward for OfficeArt records.
 */
#pragma once
// The record types (and OfficeArt object kinds) the .ppt reader and writer of
// the presentation engine test for by number (one list, so that each number is
// written once).
#include <cstdint>

namespace PptFileRecordType
{
// These small numbers are kinds of object, a separate numbering from the record types below.
constexpr uint16_t kOfficeArtRoot = 1;
constexpr uint16_t kShapeDefaults = 4;
constexpr uint16_t kPatriarch = 5;
constexpr uint16_t kGroupShape = 6;
constexpr uint16_t kShape = 7;
constexpr uint16_t kBackground = 12;
constexpr uint16_t kDocument = 1000;
constexpr uint16_t kDocumentAtom = 1001;
constexpr uint16_t kSlide = 1006;
constexpr uint16_t kSlideAtom = 1007;
constexpr uint16_t kNotes = 1008;
constexpr uint16_t kNotesAtom = 1009;
constexpr uint16_t kEnvironment = 1010;
constexpr uint16_t kMainMaster = 1016;
constexpr uint16_t kExObjList = 1033;
constexpr uint16_t kExObjListAtom = 1034;
constexpr uint16_t kPPDrawingGroup = 1035;
constexpr uint16_t kPPDrawing = 1036;
constexpr uint16_t kFontCollection = 2005;
constexpr uint16_t kSoundCollection = 2020;
constexpr uint16_t kSoundCollAtom = 2021;
constexpr uint16_t kSound = 2022;
constexpr uint16_t kSoundData = 2023;
constexpr uint16_t kColorScheme = 2032;
constexpr uint16_t kOutlineTextRef = 3998;
constexpr uint16_t kTextHeader = 3999;
// Text comes in two forms: 4000 stores two bytes per character and 4008 one, so ten characters
// take 20 bytes or 10.
constexpr uint16_t kTextChars = 4000;
constexpr uint16_t kStyleTextProp = 4001;
constexpr uint16_t kMasterTextProp = 4002;
constexpr uint16_t kTxMasterStyle = 4003;
constexpr uint16_t kTextBytes = 4008;
constexpr uint16_t kFontEntity = 4023;
constexpr uint16_t kFontEmbedData = 4024;
constexpr uint16_t kCString = 4026;
constexpr uint16_t kHyperlinkAtom = 4051;
constexpr uint16_t kHyperlink = 4055;
constexpr uint16_t kHeadersFooters = 4057;
constexpr uint16_t kSlideList = 4080;
constexpr uint16_t kMediaAtom = 4100;
constexpr uint16_t kWaveAudio = 4111;
constexpr uint16_t kWaveAudioAtom = 4115;
constexpr uint16_t kProgTags = 5000;
constexpr uint16_t kBinaryTagBlob = 5003;
constexpr uint16_t kCommentContainer = 12000;
// From here on the values exceed 32767, so a signed 16-bit variable would turn negative and match
// none of them.
constexpr uint16_t kOfficeArtDrawingGroup = 0xF000;
constexpr uint16_t kBlipStore = 0xF001;
constexpr uint16_t kGroupContainer = 0xF003;
constexpr uint16_t kSolverContainer = 0xF005;
constexpr uint16_t kBlipEntry = 0xF007;
constexpr uint16_t kDrawingAtom = 0xF008;
// Sits inside an OfficeArt shape but holds PowerPoint text records, so parsing crosses back into
// the lower band here.
constexpr uint16_t kClientTextBox = 0xF00D;
constexpr uint16_t kTimeNodeContainer = 0xF144;
} // namespace PptFileRecordType
