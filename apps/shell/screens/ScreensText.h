#pragma once
// What the home and settings screens share: their localised texts (the
// shell's bundle, English keys), templates filled in order, the grouped
// tables' background and the lines they log for their alerts and sheets.
#include <initializer_list>
#include <string>

#include "platform/ui/PfColor.h"

namespace pf {
class ModalPanel;
}

namespace screens {

std::u16string text(const std::u16string& key);
// Replaces "%@", "%d" and "%.1f" in the template, in order, with the given
// texts ("%%" gives "%").
std::u16string fill(const std::u16string& pattern, std::initializer_list<std::u16string> values);
// The background of grouped tables and of the views beside them.
pf::Color groupedBackground();
// "alert: "TITLE" "MESSAGE" buttons "A" ..." or "sheet "TITLE" "A" ...".
void logPanel(const pf::ModalPanel& panel, const std::u16string& title, const std::u16string& message, bool sheet);
// Tells the user that a change of a setting could not be written: an alert
// with the title, the message and OK, logged.
void showNotSaved(const std::u16string& title, const std::u16string& message);

} // namespace screens
