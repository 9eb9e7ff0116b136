// Keeps one component's journal file up to date after every command, at the cost of the change.
#pragma once

#include "CrashJournal.h"

#include <QString>

#include <optional>

// The first write puts the whole journal in the file; each later one appends the record of what
// changed since the write before (made durable before it returns), so that a command costs what it
// changed, not the size of the component. The journal is written whole again when its records have
// grown as large as its whole part, when it is of another work (path, component or committed base),
// when the file is not the one last written (removed, set aside, or left cut short by a failed
// write), and when an append fails.
class JournalWriter
{
public:
    // Throws StoreError when the journal cannot be written; the next write is then whole.
    void write(const QString &path, const CrashJournal &journal);
    // The next write is whole: for a new work, whatever the file holds then.
    void reset() { m_written.reset(); }

private:
    void writeWhole(const QString &path, const CrashJournal &journal);

    QString m_path;
    std::optional<CrashJournal> m_written;  // what the file holds
    qint64 m_size = 0;                      // the file's size after the last write
    qint64 m_wholeSize = 0;                 // of that the whole journal's
};
