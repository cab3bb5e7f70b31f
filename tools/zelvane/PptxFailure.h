#pragma once
// The reason with which the .pptx verbs fail for a code the package reader
// threw. Some codes mean other things in the .ppt filter (23554 there is a
// missing record), so .pptx failures have their own table.
#include <cstdint>
#include <string>

namespace zelvane {

// "not a zip package", "no presentation part (23553)", "a part is missing
// (27649)", "a required attribute or child is missing (1003)", "a value out
// of range (1004)", "malformed XML or a bad value (1)", otherwise "cannot
// read the presentation (CODE)".
std::string pptxFailure(int32_t code);

} // namespace zelvane
