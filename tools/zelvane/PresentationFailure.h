#pragma once
// The reason with which the presentation verbs fail for a code the .ppt
// reader or writer threw.
#include <cstdint>
#include <string>

namespace zelvane {

// "encrypted presentation (8006)", "not a PowerPoint file (8003)", "missing
// required record (23554)", "not a PowerPoint document (4001)", otherwise
// "cannot ACTION the presentation (CODE)" (ACTION is "read" or "save").
std::string presentationFailure(int32_t code, const char* action = "read");

// The whole line for the file at PATH: "PATH: " and the reason above, except
// that a file of an older PowerPoint is named for what it is, whatever the
// code: "PATH: PowerPoint 95 presentation: only PowerPoint 97 and later
// presentations are read" (likewise PowerPoint 4.0).
std::string presentationFailure(const std::string& path, int32_t code, const char* action = "read");

} // namespace zelvane
