/*
 * Passes each line to one process-wide sink, replaced by setSink(); while the sink is empty the
 * text is dropped.
 */
#include "apps/shell/app/ShellLog.h"

namespace {
std::function<void(const std::string&)>& sink()
{
    static std::function<void(const std::string&)> s;
    return s;
}
} // namespace

void ShellLog::line(const std::string& text)
{
    if (sink())
        sink()(text);
}

void ShellLog::setSink(std::function<void(const std::string&)> s)
{
    sink() = std::move(s);
}
