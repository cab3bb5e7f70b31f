#pragma once
// The pictures and notes of a sheet that has no source sheet to carry its
// drawing from (a workbook read from a package), written as BIFF8 holds
// them: the workbook's drawing group with its picture store and one drawing
// a sheet, and in the sheet a drawing of one picture frame each with its
// picture object (OBJ), one drawn shape each with its object (and its text,
// TXO), one chart frame each with its chart object and chart substream,
// then one text box shape each with its note object and text, then one
// NOTE record each with the cell, author and shown flag.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class XlBinaryWriter;

namespace ORX {
namespace TB_Engine {
struct SheetFeatures;
}
namespace XlsFilter {

class XlsNotesDrawing
{
public:
    // The notes a sheet's drawing holds: those in the sheet.
    static size_t NoteCount(const TB_Engine::SheetFeatures& layout);
    // The drawn shapes it holds: those of a type a drawing draws, anchored
    // in the sheet.
    static size_t ShapeCount(const TB_Engine::SheetFeatures& layout);
    // The charts it holds: those that fit an .xls (XlsSheetCharts::Fits).
    static size_t ChartCount(const TB_Engine::SheetFeatures& layout);
    // The chart substream of a chart it holds, its links through the
    // workbook's EXTERNSHEET entries.
    typedef std::function<std::vector<unsigned char>(const TB_Engine::SheetFeatures::Chart&)> ChartStream;
    // The clusters of 1024 shape ids a drawing of that many notes takes.
    static int Clusters(size_t notes);
    // The pictures the drawings show, each picture file once, numbered from
    // 1 in the order they were added.
    struct PictureStore
    {
        std::vector<std::pair<std::string, std::shared_ptr<const std::vector<unsigned char>>>> files;
        std::vector<uint32_t> uses;
        std::map<const std::vector<unsigned char>*, uint32_t> index;
    };
    // The sheet's pictures a drawing holds (those of a kind a picture store
    // keeps, anchored in the sheet) into the store; how many they are.
    static size_t AddPictures(const TB_Engine::SheetFeatures& layout, PictureStore& store);
    // The MSODRAWINGGROUP record of drawings 1, 2, ... with that many shapes
    // (pictures and notes) each, their clusters numbered from 1 in drawing
    // order, and the store's pictures (written where the globals' drawing
    // group goes).
    static void WriteGroup(const std::vector<size_t>& shapesPerDrawing, const PictureStore& store,
                           XlBinaryWriter& writer);
    // The sheet's drawing number `drawing` of the group, whose clusters
    // begin at firstCluster, its objects and its NOTE records, at the
    // sheet's drawing objects.
    static void WriteSheet(const TB_Engine::SheetFeatures& layout, int drawing, int firstCluster,
                           const PictureStore& store, const ChartStream& chartStream, XlBinaryWriter& writer);
};

} // namespace XlsFilter
} // namespace ORX
