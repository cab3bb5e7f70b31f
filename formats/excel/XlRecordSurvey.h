#pragma once
// Where every record of one substream of a source workbook belongs when the
// workbook is written back: the group of the writer's record order that
// reads or carries it, or none (a record no group reads). A group is named
// by the writer state that writes it; the few groups without a state of
// their own have numbers past the states. A record no group reads is
// placed right after the group that precedes it in the source.
#include <cstdint>
#include <utility>
#include <vector>

class XlParserVisitor;

class XlRecordSurvey
{
public:
    enum : int16_t
    {
        kLoose = -1,
        // Groups without a writer state of their own (the states end at 47).
        kAutoFilter = 48,
        kBackground = 49,
        kGroupCount = 50
    };

    struct Entry
    {
        uint32_t position; // of the record header in the workbook stream
        uint16_t type;
        int16_t group;
        // The group of the nearest record before this one that has a group
        // (kLoose at the start of the substream).
        int16_t after;
        bool placed;
    };

    // Walks the substream whose BOF stands at start (nested substreams
    // belong to the drawing layer); the stream is left where it was. A
    // record running past the stream's end ends the walk. cellRuns, in
    // stream order, are runs [start, end) known to hold only whole row and
    // cell records from a record header on (the sheet scan's): a run of
    // row-block records that meets one's start goes on at its end.
    void build(XlParserVisitor& parser, uint32_t start, bool globals,
               const std::vector<std::pair<uint32_t, uint32_t>>* cellRuns = nullptr);
    void clear();

    bool isDone(int16_t group) const { return group >= 0 && group < kGroupCount && m_done[group]; }
    // The group is written: its records count as placed.
    void setDone(int16_t group);
    // True for a record that may go out now and has not: read by no group,
    // or left over by a group that copies a range and is done.
    bool waiting(const Entry& entry) const
    {
        return !entry.placed && (entry.group == kLoose || isDone(entry.group));
    }
    // Marks the records whose headers lie in [from, to) as placed.
    void markPlaced(uint32_t from, uint32_t to);

    // In stream order; of a run of row-block records (rows, cells and their
    // formula records), written from the model rather than copied, only the
    // first is listed.
    std::vector<Entry> entries;

private:
    bool m_done[kGroupCount] = {};
};
