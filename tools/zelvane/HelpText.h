#pragma once
// The text of `zelvane help VERB`: each verb's section of docs/host.md, made
// into a table at build time by make_help_text.py.
#include <cstddef>

namespace zelvane {

struct HelpSection
{
    const char* verb;
    const char* text; // the section below its heading, blank lines around it left out
};

// Sorted by verb, one entry per section.
extern const HelpSection kHelpSections[];
extern const size_t kHelpSectionCount;

// The section of a verb, or null when docs/host.md has none.
const char* helpText(const char* verb);

} // namespace zelvane
