#pragma once
// The times a save gives a document's summary information: the time it was
// last saved, and the time it was created when it has none yet (a new
// document, or one made from a template that carries none).
#include <cstdint>
#include <vector>

#include "foundation/base/WinTime.h"

class OcSummary;

// Now as a file time.
tagChWinTime OcSaveTimeNow();

// The summary's last-saved time becomes `now`; its creation time too while
// it is 0.
void OcStampSaveTimes(OcSummary& summary, const tagChWinTime& now);

// The same on the bytes of a "SummaryInformation" stream: the two times are
// written in place, or added to the set where it lacks them; every other
// byte of the set is kept. Answers false, leaving the bytes as they were,
// when they are not a property set it can change safely.
bool OcStampSaveTimes(std::vector<unsigned char>& stream, const tagChWinTime& now);
