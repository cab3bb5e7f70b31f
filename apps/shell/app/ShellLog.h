#pragma once
#include <functional>
#include <string>

// One line for each action of the shell that a script or a test follows
// (launch steps, alerts, screens, servers); nowhere by default. Never a
// secret. Main thread.
namespace ShellLog {
void line(const std::string& text);
void setSink(std::function<void(const std::string&)> sink);
} // namespace ShellLog
