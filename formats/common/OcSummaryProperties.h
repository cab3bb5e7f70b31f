#pragma once
// The descriptive properties of a summary, in the form a document of another
// format carries them, and back.
#include "foundation/package/DocumentProperties.h"

#include <vector>

class OcCustomProperties;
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

// The user-defined section's properties of the kinds a package's custom
// part can hold (text, 32-bit integer, number, yes or no, time), names and
// texts decoded in the section's code page as the summary's are; others
// are left out.
std::vector<ORX::CustomProperty> OcCustomPropertiesOf(const OcCustomProperties& properties);

// The properties as a user-defined section: code page 1252 when every
// name and text has its place there, else 1200 (UTF-16).
void OcSetCustomProperties(const std::vector<ORX::CustomProperty>& custom, OcCustomProperties& properties);
