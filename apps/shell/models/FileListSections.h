#pragma once
// How the sectioned file lists write a whole section in a FileListChange:
// an entry with no item at the path (section, -1), which sorts before the
// entries of the section's rows.
#include <cstddef>

#include "apps/kit/base/ZVObserverSet.h"
#include "apps/shell/models/FileList.h"

inline pf::IndexPath fileListSectionPath(size_t section)
{
    return pf::IndexPath{int(section), -1};
}

inline bool fileListIsSectionPath(const pf::IndexPath& path)
{
    return path.row < 0;
}

inline pf::IndexPath fileListRowPath(size_t section, size_t row)
{
    return pf::IndexPath{int(section), int(row)};
}

// A filter's entry i stands at (0, i).
inline pf::IndexPath fileListEntryPath(size_t index)
{
    return pf::IndexPath{0, int(index)};
}

inline bool fileListIsEntryPath(const pf::IndexPath& path)
{
    return path.section == 0 && path.row >= 0;
}

#include <deque>
#include <functional>

// Runs a list's notification rounds one at a time: a round asked for while
// one runs (an observer changing what it observes) waits until it ends, so
// an observer set is never walked twice at once.
class FileListRounds
{
public:
    void run(std::function<void()> round)
    {
        m_waiting.push_back(std::move(round));
        if (m_running)
            return;
        struct Running
        {
            FileListRounds& rounds;
            ~Running()
            {
                rounds.m_running = false;
                rounds.m_waiting.clear();
            }
        } running{*this};
        m_running = true;
        while (!m_waiting.empty())
        {
            const std::function<void()> next = std::move(m_waiting.front());
            m_waiting.pop_front();
            next();
        }
    }

private:
    std::deque<std::function<void()>> m_waiting;
    bool m_running = false;
};

// Tells every member of an observer set, the set in enumeration meanwhile.
template <class Observer, class Message> void fileListTellAll(ZVObserverSet<Observer>& set, Message message)
{
    struct Round
    {
        ZVObserverSet<Observer>& set;
        ~Round() { set.endEnumeration(); }
    };
    const auto& members = set.beginEnumeration();
    Round round{set};
    for (Observer* o : members)
        message(*o);
}
