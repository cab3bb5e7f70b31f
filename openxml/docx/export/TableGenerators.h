#pragma once
// The block-level walk of the .docx export and its tables. A story's
// paragraphs are walked at a table nesting level (0 in the body, N in a cell
// of a table at level N): each paragraph at that level is written as a w:p,
// each stretch of deeper paragraphs as the tables their rows make (a new
// w:tbl where a row was read in another table), and the blocks kept at the
// level at their places. A table writes w:tblPr from its first row, w:tblGrid
// (the grid stored with it, or one rebuilt from its rows' boundaries), and
// each row (w:trPr) with its cells (w:tcPr and the cell's own walk, one
// level deeper). Paragraphs of a stretch that no row covers are written as
// plain paragraphs.
#include "openxml/docx/export/ExportContext.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace ZavO { namespace WML { class EG_BlockLevelElts_Choice; class EG_PContent_Choice; } }

namespace ORX { namespace ZavOFilter {

// A content control around runs whose text was edited, written as a
// paragraph's content: its element as read (its properties no longer saying
// the placeholder is shown), its content the choices next gives, in order,
// until it gives null (each owned by the writer).
ZavO::WML::EG_PContent_Choice* NewEditedRunsControlChoice(const OfficeOpenXML::NamedNode& control,
                                                          std::function<ZavO::WML::EG_PContent_Choice*()> next);

// What the walk knows of the story, gathered once per save.
struct BlockWalkData;

class BlockWalk
{
public:
    // The body's walk: paragraphs [0, count) of the story (count: all but
    // those the body leaves out at its end); kept blocks of level 0; the
    // w:sectPr of each section at the paragraph ending at its key (those
    // given a place are taken out of sectionEnds; the elements must outlive
    // the writing).
    static std::unique_ptr<BlockWalk> Body(const ExportContext& context, uint32_t count,
                                           std::map<uint32_t, const OfficeOpenXML::NamedNode*>& sectionEnds);
    // The walk of one stretch of the story: its paragraphs that start in
    // [start, end) (a header or footer of a story holding them all), with
    // the kept blocks of level 0 inside it.
    static std::unique_ptr<BlockWalk> Range(const ExportContext& context, uint32_t start, uint32_t end);
    ~BlockWalk();

    // The next block, null at the end; owned by the writer.
    ZavO::WML::EG_BlockLevelElts_Choice* Next();

    // Stretches of in-table paragraphs the walk writes as plain paragraphs.
    uint32_t PlainTables() const;

    struct Block;
    BlockWalk(const ExportContext& context, std::shared_ptr<BlockWalkData> data, std::vector<Block>&& blocks);

private:
    const ExportContext& m_context;
    std::shared_ptr<BlockWalkData> m_data;
    std::vector<Block> m_blocks;
    size_t m_at = 0;
};

} } // namespace ORX::ZavOFilter
