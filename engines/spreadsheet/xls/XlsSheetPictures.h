#pragma once
// The pictures of a sheet's drawing in the engine's form, for a save as
// the other kind: the workbook's blip store (in the globals' drawing group)
// gives the pictures' bytes, the sheet's shapes their cell anchors. What
// else the drawing holds (charts, text boxes, shapes, controls) is counted.
// And the sheet's background bitmap, between its record's form and a BMP file.
#include "formats/excel/XlBinaryCopyingReader.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ORX {
namespace TB_Engine {
struct SheetFeatures;
}
namespace XlsFilter {

class XlsSheetPictures
{
public:
    // One entry of the blip store: a picture as a file of its kind, or
    // empty (no bytes) where the entry holds none that can be read.
    struct Blip
    {
        std::string kind;
        std::shared_ptr<const std::vector<unsigned char>> bytes;
    };
    // The blip store's entries in order (a shape names them from 1), from
    // the drawing group's art bytes; damaged entries stay empty.
    static std::vector<Blip> ReadBlipStore(const std::vector<XlBinaryCopyingReader::DrawingPiece>& group);
    // The sheet's pictures, each a shape with a cell anchor and a blip, its
    // charts in cell anchors that the engine's form can hold (their links'
    // EXTERNSHEET entries named by sheetOfEntry, XlsSheetCharts), and the
    // counts of what else its drawing holds, into layout. Notes (which the
    // notes' records give) and the autofilter's buttons are not counted.
    static void ReadSheet(const std::vector<XlBinaryCopyingReader::DrawingPiece>& drawing,
                          const std::vector<Blip>& blips, TB_Engine::SheetFeatures& layout,
                          const std::function<int(uint16_t)>& sheetOfEntry = nullptr);
    // The anchors of the notes' boxes (column, offset, row, offset of each
    // corner) by their objects' ids.
    static std::map<int, std::array<int, 8>>
    ReadNoteBoxes(const std::vector<XlBinaryCopyingReader::DrawingPiece>& drawing);

    // A sheet's background bitmap as its record holds it (a 12-byte header,
    // 24-bit rows from the bottom up, each padded to 4 bytes) as a BMP file;
    // empty when it is not such a bitmap or its rows are cut short.
    static std::vector<unsigned char> BackgroundFile(const std::vector<unsigned char>& bitmap);
    // The other way: the bitmap of a BMP file BackgroundFile made (or any
    // BMP of that header and depth), as the record holds it; empty for
    // anything else.
    static std::vector<unsigned char> BackgroundBitmap(const std::vector<unsigned char>& file);
};

} // namespace XlsFilter
} // namespace ORX
