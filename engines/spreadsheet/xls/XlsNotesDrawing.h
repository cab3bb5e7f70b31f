#pragma once
// The notes of a sheet that has no source sheet to carry its drawing from
// (a workbook read from a package), written as BIFF8 holds them: the
// workbook's drawing group with one drawing a sheet, and in the sheet a
// drawing of one text box shape each, its note object (OBJ) and text (TXO),
// then one NOTE record each with the cell, author and shown flag.
#include <cstddef>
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
    // The clusters of 1024 shape ids a drawing of that many notes takes.
    static int Clusters(size_t notes);
    // The MSODRAWINGGROUP record of drawings 1, 2, ... with that many notes
    // each, their clusters numbered from 1 in drawing order (written where
    // the globals' drawing group goes).
    static void WriteGroup(const std::vector<size_t>& notesPerDrawing, XlBinaryWriter& writer);
    // The sheet's drawing number `drawing` of the group, whose clusters
    // begin at firstCluster, its objects and its NOTE records, at the
    // sheet's drawing objects.
    static void WriteSheet(const TB_Engine::SheetFeatures& layout, int drawing, int firstCluster,
                           XlBinaryWriter& writer);
};

} // namespace XlsFilter
} // namespace ORX
