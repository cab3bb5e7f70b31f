#pragma once
// The descriptive properties of a summary, in the form a document of another
// format carries them, and back.
#include "foundation/package/DocumentProperties.h"

class OcSummary;

// The summary's nine texts as UTF-16 (a set's 8-bit strings decoded in its
// code page: UTF-8 for 65001, Windows-1252 for 1252, widened bytes for the
// others) and its creation time; marked read.
ORX::DocumentProperties OcPropertiesOfSummary(const OcSummary& summary);

// The texts and the creation time into the summary. The texts take one
// code page for both sets, as the writer writes them: 1252 when every
// character has its place there, else UTF-8 (65001); the summary's other
// texts (application, template, revision) are re-encoded to match.
void OcSetSummaryProperties(const ORX::DocumentProperties& properties, OcSummary& summary);
