#pragma once
#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellText.h"

// Shows an alert of the attachments screens with its line in the shell's
// log: title, message and buttons.
inline void showAttachmentsAlert(ZVAlertView& alert)
{
    std::string line =
        "alert: \"" + shell_text::utf8(alert.title()) + "\" \"" + shell_text::utf8(alert.message()) + "\" buttons";
    for (int i = 0; i < alert.numberOfButtons(); ++i)
        line += " \"" + shell_text::utf8(alert.buttonTitleAtIndex(i)) + "\"";
    ShellLog::line(line);
    alert.show();
}
