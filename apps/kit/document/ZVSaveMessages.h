#pragma once
#include <string>

namespace ORX {
struct SaveFailure;
}

// Why a save's new file could not be written, as a sentence for the end of
// the editors' alerts ("The file Budget.xls cannot be saved. No space is
// left on the disk."): the common reasons in words of the kit, any other
// in the system's; empty when the file itself never failed (the writer
// gave up for a reason of its own).
std::u16string ZVSaveFailureReason(const ORX::SaveFailure& failure);

// text, then the reason when there is one (after a full stop when the text
// has none).
std::u16string ZVWithSaveFailureReason(const std::u16string& text, const ORX::SaveFailure& failure);
