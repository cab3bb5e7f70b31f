#pragma once
// The date of a tracked change: a .docx's w:date ("2026-03-01T10:00:00Z")
// to and from the date and time Word binary files store with a change (to
// the minute, years 1900-2411, the weekday computed). The clock time is kept
// as written: Word writes its local time under the "Z", and a binary file
// holds local time too.
#include "foundation/engine/zvstring.h"

class WrdDateTime;

namespace ORX {
namespace ZavOFilter {

// Sets date from text ("YYYY-MM-DD", optionally followed by "THH:MM" and
// anything after it); false, date unchanged, for any other text or a date
// the binary form cannot hold.
bool ReadRevisionDate(const ORX::zvstring& text, WrdDateTime& date);

// "YYYY-MM-DDTHH:MM:00Z" of date; empty for the all-zero "no date".
ORX::zvstring RevisionDateText(const WrdDateTime& date);

} // namespace ZavOFilter
} // namespace ORX
