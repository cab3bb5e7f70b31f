#pragma once
#include <functional>
#include <string>

namespace zelvane {

struct ScriptLine;

// The file manager's viewers' commands of app-run (beside the navigation's
// viewer edit|load|loaded):
//   viewer tap X Y      a single tap at the point (the application's tap
//                       delay passes with it)
//   viewer drag X Y     a finger moved from the point 40 points down
//   viewer play         the picture viewer's slide show button
//   viewer offset X Y   the picture's or the page's content offset
// and, after every command, a picture being scaled down is waited for, so
// that its lines come where the script expects them. The viewers print
// their own lines ("viewer: NAME WxH scale S zoom MAX", "viewer: slideshow
// on|off", "web: loaded|failed DOMAIN CODE", "web: restore-data X Y").
class AppRunViewers
{
public:
    explicit AppRunViewers(std::function<void(const std::string&)> say) : m_say(std::move(say)) {}
    bool command(const std::string& cmd, ScriptLine& line, bool running);
    void settle();

private:
    std::function<void(const std::string&)> m_say;
};

} // namespace zelvane
