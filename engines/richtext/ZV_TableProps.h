#pragma once
#include <cstdint>

#include "engines/richtext/ZV_BorderSet.h"
#include "engines/richtext/ZV_Color.h"

namespace ORX {
namespace RTEngine {

// The properties of a table row as the table layout reads them; twips.
struct ZV_TableRowProps
{
    ZV_TableRowProps()
        : rowHeight(0), rowHeightRule(1), headerRow(false), horizontalPositionDescriptor(0),
          absoluteHorizontalPosition(0), alignment(0), rightToLeft(false), autoFit(true), doNotWrapText(true),
          cannotSplit(false)
    {
    }

    // 0 exactly, 1 automatic, 2 at least.
    uint32_t rowHeight;
    int32_t rowHeightRule;
    bool headerRow;
    int32_t horizontalPositionDescriptor;
    int32_t absoluteHorizontalPosition;
    ZV_BorderSet borders;
    // 0 left, 1 centred, 2 right.
    int32_t alignment;
    bool rightToLeft;
    bool autoFit;
    bool doNotWrapText;
    bool cannotSplit;
};

// The properties of one cell as the table layout reads them; twips.
struct ZV_TableCellProps
{
    struct Padding
    {
        Padding() : width(0), unit(1) {}
        int16_t width;
        int32_t unit;
    };

    ZV_TableCellProps()
        : leftEdge(0), rightEdge(0), verticallyMerged(false), firstInMergedSet(false), lastInMergedSet(false),
          hasShading(false), textFlow(0), fontRotated(false), verticalAlignment(0), fitText(false), noWrap(false),
          shadingPattern(0), rowLeftEdge(0), rowRightEdge(0), tableWidthPercent(0)
    {
    }

    Padding leftPadding;
    Padding topPadding;
    Padding rightPadding;
    Padding bottomPadding;
    int32_t leftEdge;
    int32_t rightEdge;
    bool verticallyMerged;
    bool firstInMergedSet;
    bool lastInMergedSet;
    bool hasShading;
    ZV_Color shadingColor;
    ZV_BorderSet borders;
    // 0 horizontal, 1 vertical, 2 vertical bottom to top.
    int32_t textFlow;
    bool fontRotated;
    // 0 top, 1 centre, 2 bottom.
    int32_t verticalAlignment;
    bool fitText;
    bool noWrap;
    int32_t shadingPattern;
    // The row's outer edges as stored, and the table's preferred width as a
    // share of the text's width in fiftieths of a percent (0: none). The
    // page layout sets such a table's cells to that width, in proportion.
    int32_t rowLeftEdge;
    int32_t rowRightEdge;
    int32_t tableWidthPercent;
};

} // namespace RTEngine
} // namespace ORX
