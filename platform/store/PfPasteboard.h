#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/runtime/PfValue.h"

namespace pf {

// The general pasteboard, shared by our processes through
// Library/Pasteboard/general.zva (a keyed archive, 0600, replaced whole on
// every change under a lock file). Items are dictionaries of values by type
// identifier. A change made by another process is noticed at the next read,
// when the file differs from the one read last; changeCount grows with every
// change, ours or theirs.
class Pasteboard
{
public:
    using Item = Value::Dictionary;
    static const char16_t* const kPlainTextType; // "public.utf8-plain-text"

    static Pasteboard& general();
    // A front end that mirrors the desktop's clipboard (the window's)
    // brings the general pasteboard up to it: another program's copy made
    // since becomes the pasteboard's one item. The edit menu asks for this
    // as it offers and performs Paste, as Ctrl+V does. Without a front end
    // (headless runs) syncWithDesktop does nothing. Main thread.
    static void setDesktopSync(std::function<void()> sync);
    static void syncWithDesktop();
    // A pasteboard in another file (tests).
    explicit Pasteboard(std::string path);

    // The plain text of the first item that has one; empty when none.
    std::u16string string();
    bool hasString();
    // Replaces every item with one plain-text item.
    void setString(const std::u16string& text);
    std::vector<Item> items();
    void setItems(const std::vector<Item>& items);
    void addItems(const std::vector<Item>& items);
    bool containsType(const std::u16string& type);
    size_t numberOfItems();
    int64_t changeCount();

private:
    struct State
    {
        std::vector<Item> items;
        int64_t changeCount = 0;
    };
    // Brings m_state up to the file when it changed; with the mutex held.
    void refresh();
    // Reads the file under the lock, lets change alter the items, writes it
    // back with the next count.
    void change(const std::vector<Item>& items, bool append);
    bool readFile(State& state);

    const std::string m_path;
    std::mutex m_mutex;
    State m_state;
    // What identifies the file read last: device, inode, size, change time.
    uint64_t m_seen[5] = {};
    bool m_readOnly = false;
};

} // namespace pf
