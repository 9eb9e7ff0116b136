// Crash recovery: the element page's unsaved work is journaled after every command, outside the
// store, and offered back when the component is opened again after the editor died.
#include "CrashRecovery.h"
#include "ComponentSession.h"
#include "ElementPage.h"
#include "TFormKVMain.h"

#include "AttributeFiles.h"
#include "CrashJournal.h"
#include "Desktop.h"
#include "ScriptEdit.h"
#include "StoreError.h"
#include "Texts.h"

#include <QDir>
#include <QTimer>

namespace {

// "13.12.2026 14:05, изменений: 7": when the journal was written and how much it holds.
QString journalSummary(const CrashJournal &journal)
{
    // The stored time is converted to the local clock for display only; in the pattern MM is the
    // month and mm the minutes.
    return journal.written.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"))
           + QStringLiteral(", изменений: ") + QString::number(journal.changeCount);
}

} // namespace

// The page is the QObject parent and so deletes the journal. It creates this object in its own
// constructor, so only the reference is kept here and nothing is called on it.
PageJournal::PageJournal(ElementPage &owner) : QObject(&owner), page(owner) {}

// Only a Yes leaves recoveredWork and recoveredJournal set. Every other way out leaves both empty,
// and finishRecovery then returns at once.
void PageJournal::offerRecovery(const QString &componentFolder)
{
    page.session().recoveredWork.reset();
    page.session().recoveredJournal.clear();
    const QString path = JournalPath(componentFolder);
    // Calling this moves the file, and the returned text names its new place. Both callers run it
    // before their message box opens.
    auto keptAside = [&](const QString &reason) {
        return QStringLiteral("\r\n\r\nЖурнал сохранён в файле \"%1\".")
            .arg(QDir::toNativeSeparators(SetJournalAside(path, reason)));
    };
    std::optional<CrashJournal> journal;
    try {
        journal = ReadJournal(path);
    } catch (const StoreError &error) {
        // Never applied, never deleted: the file goes aside, where this editor will not overwrite it.
        const QString kept = keptAside(QStringLiteral("unreadable"));
        MessageDialog(&page,
                      QStringLiteral("Несохранённые изменения этого компонента, оставшиеся после закрытия редактора, "
                                     "не будут восстановлены.\r\n\r\n")
                          + error.text() + kept,
                      Texts::CaptionWarning, ButtonsOk, QStringLiteral("warning"));
        return;
    }
    if (!journal)
        return;
    // The base is the digest that takeBase took for the journaled work. Equal digests mean the
    // committed files are still the ones those changes were made to.
    if (journal->base != CommittedFilesDigest(componentFolder)) {
        const QString kept = keptAside(QStringLiteral("changed"));
        MessageDialog(&page,
                      QStringLiteral("Редактор был закрыт, не сохранив изменения этого компонента (%1), но файлы "
                                     "компонента с тех пор изменены. Изменения не восстановлены, чтобы не записать их "
                                     "поверх.")
                              .arg(journalSummary(*journal))
                          + kept,
                      Texts::CaptionWarning, ButtonsOk, QStringLiteral("warning"));
        return;
    }
    if (MessageDialog(&page,
                      QStringLiteral("Редактор был закрыт, не сохранив изменения этого компонента (%1). Восстановить их?")
                          .arg(journalSummary(*journal)),
                      Texts::CaptionQuestion, ButtonsYesNo, QStringLiteral("quest"))
        == AnswerYes) {
        // The path is kept beside the work because the component may be opened under another path;
        // finishRecovery compares the two.
        page.session().recoveredWork = std::move(journal);
        page.session().recoveredJournal = path;
    } else {
        // Any answer but Yes deletes the journal, so the same work is not offered at the next
        // opening.
        RemoveJournal(path);
    }
}

void PageJournal::startWork(const QString &componentPath)
{
    journalFailureShown = false;
    writer.reset();
    page.session().startWork(componentPath);
}

void PageJournal::takeBase()
{
    journalBase = CommittedFilesDigest(page.session().ComponentPath);
}

void PageJournal::finishRecovery()
{
    if (!page.session().recoveredWork)
        return;
    // The exchange empties the session's copy before anything else runs, so a second call finds
    // nothing to finish. A plain move would leave the optional set.
    const CrashJournal journal = *std::exchange(page.session().recoveredWork, std::nullopt);
    page.SelectElement(journal.selectedId);
    // The journal now lives under the component's path as it is opened (a rename moves it).
    if (page.session().recoveredJournal != page.session().JournalFile) {
        try {
            // A failed removal is only reported: the recovered work is already open and still
            // needs its journal written below.
            RemoveJournal(page.session().recoveredJournal);
        } catch (const StoreError &error) {
            MessageDialog(&page, error.text(), Texts::CaptionError, ButtonsOk, QStringLiteral("error"));
        }
    }
    page.session().recoveredJournal.clear();
    // Written at once, also when the path is unchanged: the base was taken anew at opening, and a
    // crash before the first command must still find this work.
    writeJournal();
}

void PageJournal::writeJournal()
{
    if (page.session().JournalFile.isEmpty())
        return;
    try {
        // UnSelectElements sets the kind to 0 but leaves SelectedElementId as it was, so the id
        // counts only while the kind is not 0.
        journaledSelection = page.session().SelectedFrameKind != 0 ? page.session().SelectedElementId : QString();
        const CrashJournal journal = page.session().journal(journaledSelection, journalBase);
        writer.write(page.session().JournalFile, journal);
    } catch (const StoreError &error) {
        // Editing goes on; the next command tries again, and the box is shown once per page visit.
        if (journalFailureShown)
            return;
        // Set before the box opens, so that another failed write while it is up does not open a
        // second one.
        journalFailureShown = true;
        MessageDialog(&page,
                      QStringLiteral("Не удалось записать журнал несохранённых изменений, поэтому после сбоя "
                                     "редактора их не удастся восстановить:\r\n\r\n")
                          + error.text()
                          + QStringLiteral("\r\n\r\nРедактирование можно продолжать; пока журнал не записывается, "
                                           "восстановление после сбоя отключено."),
                      Texts::CaptionError, ButtonsOk, QStringLiteral("error"));
    }
}

void PageJournal::JournalSelection()
{
    // A selection alone starts no journal: there must be a change to recover. The pending flag
    // folds several selections within one event into a single write.
    if (page.session().JournalChangeCount == 0 || page.session().JournalFile.isEmpty() || journalSelectionPending)
        return;
    journalSelectionPending = true;
    QTimer::singleShot(0, this, [this] {
        journalSelectionPending = false;
        const QString selected = page.session().SelectedFrameKind != 0 ? page.session().SelectedElementId : QString();
        // Checked again because the work may have been saved or the page left meanwhile. Going
        // from A to B and back to A writes nothing, nor does a selection that writeJournal has
        // just stored after a command.
        if (page.session().JournalChangeCount > 0 && selected != journaledSelection && page.CurrentPage() == TFormKVMain::PageElements)
            writeJournal();
    });
}
