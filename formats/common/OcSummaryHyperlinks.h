#pragma once
// The document's hyperlink list ("_PID_HLINKS", the user-defined section of
// the "DocumentSummaryInformation" stream) written into the bytes of that
// stream as a save copies it: readers find a document's links through it (a
// link to a slide of a presentation among them).
#include <cstdint>
#include <vector>

#include "foundation/base/CsString.h"

// One entry: its four numbers (hash, application value, OfficeArt shape id,
// info value) and its target and location.
struct OcSummaryHyperlink
{
    int32_t hash = 0;
    int32_t app = 0;
    int32_t shape = 0;
    int32_t info = 0;
    CsString target;
    CsString location;
};

// The list of the stream becomes `links`. An entry with the target and
// location of one the stream held keeps that one's numbers. Every other
// property of both sections is kept byte for byte. Where the stream holds
// no list, one is added only when `add` is set and there are links: the
// user-defined section when the stream has none, its "_PID_HLINKS" name when
// the section lacks it, and the whole stream made (a first section of only
// its code page) when it is empty. Answers false, leaving the bytes as they
// were, when they are not a property set it can change safely.
bool OcSetSummaryHyperlinks(std::vector<unsigned char>& stream, const std::vector<OcSummaryHyperlink>& links,
                            bool add = true);

// The entries of the stream's list, in their order; empty when it has none
// or the bytes are not one.
std::vector<OcSummaryHyperlink> OcSummaryHyperlinksOf(const std::vector<unsigned char>& stream);
