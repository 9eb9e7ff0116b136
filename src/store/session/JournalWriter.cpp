#include "JournalWriter.h"

#include "FileIo.h"
#include "StoreError.h"

#include <QFileInfo>

namespace {

// Records may grow as large as the whole journal, and at least this large, before it is written whole
// again: a rewrite then costs no more than the appends before it did.
constexpr qint64 kLeastRecordSpace = 64 * 1024;

} // namespace

void JournalWriter::write(const QString &path, const CrashJournal &journal)
{
    const bool sameWork = m_written && m_path == path && m_written->componentPath == journal.componentPath
                          && m_written->base == journal.base && m_written->workingCopies.size() == journal.workingCopies.size();
    const QFileInfo file(path);
    if (!sameWork || !file.isFile() || file.size() != m_size) {
        writeWhole(path, journal);
        return;
    }
    const QByteArray record = EncodeJournalRecord(*m_written, journal);
    if (m_size - m_wholeSize + record.size() > qMax(m_wholeSize, kLeastRecordSpace)) {
        writeWhole(path, journal);
        return;
    }
    try {
        AppendToFileDurably(path, record);
    } catch (const StoreError &) {
        // The file may end in part of the record (a read-only or locked journal cannot be appended
        // to at all): it is replaced whole, which needs no append.
        writeWhole(path, journal);
        return;
    }
    m_size += record.size();
    m_written = journal;
}

void JournalWriter::writeWhole(const QString &path, const CrashJournal &journal)
{
    m_written.reset();
    const QByteArray bytes = EncodeJournal(journal);
    WriteJournalBytes(path, bytes);
    m_path = path;
    m_size = m_wholeSize = bytes.size();
    m_written = journal;
}
