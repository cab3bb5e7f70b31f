#pragma once
#include <string>

// The extension after the last "." of the path's file name, in lower case
// (ASCII letters only); empty when the name has none.
std::string ZVLowerPathExtension(const std::string& path);
