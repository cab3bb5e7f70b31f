#pragma once
// What a .doc field of the main text keeps while the engine shows only its
// result: the code (from the begin mark to the separator, or to the end mark
// for a field without result) with its character runs, the descriptors of
// every field mark in it (fields nested in the code are part of it), the end
// mark's descriptor and character run, and the bookmarks lying wholly inside
// the code. Offsets are relative to the code's first character.
#include <cstdint>
#include <memory>
#include <vector>

#include "engines/wordprocessing/model/SC_Runs.h"

class WrdBookmark;
class WrdFieldDescriptor;

namespace ORX {
namespace SCEngine {

class WordFieldData : public SC_OpaqueData
{
public:
    struct Piece
    {
        uint32_t offset;
        uint32_t length;
        uint32_t originalIndex;
        uint32_t trackedIndex;
        bool useTracked;
        bool expandable;
    };
    struct Mark
    {
        std::unique_ptr<WrdBookmark> bookmark;
        uint32_t offset;
        uint32_t length;
    };

    WordFieldData();
    ~WordFieldData() override;
    WordFieldData(const WordFieldData&) = delete;
    WordFieldData& operator=(const WordFieldData&) = delete;

    // True when the field shows a result; false when the engine shows the
    // placeholder U+8709 in its place.
    bool hasResult = true;
    std::vector<unsigned short> code;
    // A code that fields shown in the text interrupt (a .docx field inside
    // another's instruction): from each (code offset, distance) on, the code
    // goes at that distance from the field's start, after the inner field
    // shown there. Empty: the whole code goes at the start.
    std::vector<std::pair<uint32_t, uint32_t>> codeParts;
    std::vector<Piece> codeRuns;
    std::vector<std::unique_ptr<WrdFieldDescriptor>> codeDescriptors;
    Piece endRun{0, 1, 0, 0, false, false};
    std::unique_ptr<WrdFieldDescriptor> endDescriptor;
    std::vector<Mark> bookmarks;
    // Bookmarks starting at the begin mark, starting right after the end
    // mark, and ending right after the end mark: the save puts their ends
    // back there.
    std::vector<ORX::Smart_ptr<SC_BaseRun>> startAtBegin;
    std::vector<ORX::Smart_ptr<SC_BaseRun>> startAfterEnd;
    std::vector<ORX::Smart_ptr<SC_BaseRun>> endAfterEnd;
    // A check-box form field (no result: its placeholder shows the box):
    // 0 none, 1 unchecked, 2 checked; its size in half-points (its own, else
    // its begin mark's font size; 0 when not known: its text's).
    int checkBox = 0;
    uint16_t checkBoxHalfPoints = 0;
    // A form field's data block ("Data", header included), for the form
    // field character in the code; empty for other fields.
    std::vector<unsigned char> formData;
    int32_t PageNumberField() const override;
    int CheckBox(uint16_t& halfPoints) const override
    {
        halfPoints = checkBoxHalfPoints;
        return checkBox;
    }
};

class SC_Story;

// The offsets, in order, of the placeholders that stand for fields without
// a result in the story: no text of the document (plain text leaves them out).
std::vector<uint32_t> FieldPlaceholders(const SC_Story& story);

} // namespace SCEngine
} // namespace ORX
