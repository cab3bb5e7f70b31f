#include "apps/shell/screens/ScreensText.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "platform/controls/PfAlertView.h"
#include "platform/store/PfBundle.h"

namespace screens {

std::u16string text(const std::u16string& key)
{
    return gStowboxResBundle ? gStowboxResBundle->localizedString(key, u"") : key;
}

std::u16string fill(const std::u16string& pattern, std::initializer_list<std::u16string> values)
{
    std::u16string out;
    auto next = values.begin();
    for (size_t i = 0; i < pattern.size(); ++i)
    {
        if (pattern[i] != u'%' || i + 1 >= pattern.size())
        {
            out += pattern[i];
            continue;
        }
        size_t length = 0;
        if (pattern.compare(i, 2, u"%@") == 0 || pattern.compare(i, 2, u"%d") == 0)
            length = 2;
        else if (pattern.compare(i, 4, u"%.1f") == 0)
            length = 4;
        else if (pattern.compare(i, 2, u"%%") == 0)
        {
            out += u'%';
            ++i;
            continue;
        }
        if (length == 0)
        {
            out += pattern[i];
            continue;
        }
        if (next != values.end())
            out += *next++;
        i += length - 1;
    }
    return out;
}

pf::Color groupedBackground()
{
    return pf::Color{0.85, 0.87, 0.9, 1};
}

void logPanel(const pf::ModalPanel& panel, const std::u16string& title, const std::u16string& message, bool sheet)
{
    std::string line = sheet ? "sheet \"" + shell_text::utf8(title) + "\""
                             : "alert: \"" + shell_text::utf8(title) + "\" \"" + shell_text::utf8(message) +
                                   "\" buttons";
    for (int i = 0; i < panel.numberOfButtons(); ++i)
        line += " \"" + shell_text::utf8(panel.buttonTitleAtIndex(i)) + "\"";
    ShellLog::line(line);
}

void showNotSaved(const std::u16string& title, const std::u16string& message)
{
    auto alert = pf::make<ZVAlertView>(title, message, pf::Weak<pf::AlertViewDelegate>(), text(u"OK"),
                                       std::vector<std::u16string>());
    logPanel(*alert, title, message, false);
    alert->show();
}

} // namespace screens
