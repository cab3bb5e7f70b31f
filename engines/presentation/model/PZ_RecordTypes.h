#pragma once
// The .ppt record types the presentation model looks for among a page's
// records (one list, so that each number is written once).
#include <cstdint>

namespace PZRecordType
{
constexpr uint16_t SlideContainerType = 1006;
constexpr uint16_t DrawingType = 1036;
constexpr uint16_t InteractiveInfoType = 0x0FF2;
constexpr uint16_t ProgTagsType = 5000;
constexpr uint16_t ProgBinaryTagType = 5002;
constexpr uint16_t BinaryTagDataType = 5003;
// Comments are children of a page but not shapes of its drawing.
constexpr uint16_t CommentContainerType = 12000;
constexpr uint16_t DrawingContainerType = 0xF002;
constexpr uint16_t GroupContainerType = 0xF003;
constexpr uint16_t ClientDataType = 0xF011;
constexpr uint16_t ExObjListType = 1033;
constexpr uint16_t ExHyperlinkType = 4055;
// The action of an interactive-info record that opens a hyperlink, and the
// hyperlink kind of an address.
constexpr uint32_t HyperlinkAction = 4;
constexpr uint8_t UrlHyperlink = 8;
// A hyperlink to a slide of the presentation, by its number.
constexpr uint8_t SlideHyperlink = 7;
} // namespace PZRecordType
