#pragma once

#include "AttributeFiles.h"
#include "ComponentLock.h"
#include "CrashJournal.h"
#include "PendingFileCopies.h"
#include "TextFiles.h"

#include <QString>
#include <QStringList>

#include <optional>

struct WorkingStateRef;

// The component open in the editor, as every page sees it: where it is, the hold on it, the work
// on its element script not yet committed and the crash journal of that work. No widgets.
class ComponentSession
{
public:
    QString StorePath;            // the component store, ending with a separator; empty when not found
    QString ComponentFolderName;  // folder name of the component being edited
    QString OpenedFolderName;     // folder name computed from the settings as opened
    QString ComponentPath;        // StorePath + ComponentFolderName, no trailing separator
    bool IsNewComponent = false;

    // The work on the element page: the script being edited, the IDs of deleted elements whose
    // folders go at the next commit, and the value-editor steps not yet written.
    QStringList WorkingScript;
    TextEncoding WorkingScriptEncoding = TextEncoding::Ansi;  // as "Tirno.ini" was read
    QStringList PendingFolderDeletions;
    PendingIncrements PendingSteps;
    // Files of pasted elements that the commit copies into their new element folders.
    QList<PendingFileCopy> PendingFileCopies;
    // IDs whose element folder this work made (a screenshot or a unit description of an element
    // not committed yet); any other folder at a new element's ID goes to the trash at the commit.
    QStringList OwnElementFolders;

    // The element tree of the page on screen: its nodes' texts and IDs, in script order.
    QStringList NodeTexts;
    QStringList NodeIds;
    // The next build of the element tree reads the value editors' stored steps (the first build
    // after the component opened).
    bool ReadStoredIncrements = false;

    // The selected element, on the element page or on the folders page.
    QString SelectedElementId;
    int SelectedFrameKind = 0;
    QString SelectedCaptionRus;
    QString SelectedCaptionEng;
    QString LastSelectedNodeText;
    bool SelectedHasValueEditor = false;

    // The crash journal of the work.
    int JournalChangeCount = 0;  // commands carried out (undo and redo included) since the page opened
    QString JournalFile;         // the open component's journal; empty while none is held

    // The journal an editor left behind, accepted at the opening and applied when the work starts.
    std::optional<CrashJournal> recoveredWork;
    QString recoveredJournal;      // where it was read
    bool recoveryOffered = false;  // the opening, under the component's lock, offered its journal

    // Holds a component folder against other editors instead of the one held before; false (the
    // hold unchanged) when another editor has it, holder then naming it.
    bool hold(const QString &componentFolder, LockHolder *holder = nullptr);
    // True when this session holds that folder.
    bool holds(const QString &componentFolder) const;
    // Takes over another lock's hold (a component moved or copied to a new folder name).
    void takeHold(ComponentLock &&lock);
    // The hold on the open component ends: the lock goes, and with it every claim on the
    // component's working copies and journal (a journal accepted but not yet applied waits again).
    // Every end of a hold goes through here.
    void release();

    // The in-memory parts of the work.
    WorkingStateRef workingState();
    // Starts the work: from the recovered journal when there is one, or with fresh working copies
    // of the committed files.
    void startWork(const QString &componentPath);
    // One command carried out on the work (undo and redo count too).
    void recordStep() { ++JournalChangeCount; }
    // The work's waiting deletions, steps, file copies and own folders all go (the script stays).
    void clearPending();
    // The work ended as its owner chose (committed or thrown away): its journal goes.
    void removeJournal();
    // The journal of the work as it stands, with the selected element and the committed files'
    // digest it applies to.
    CrashJournal journal(const QString &selectedId, const QByteArray &base) const;
    // The ID a new element gets now (the add page's, the first of a paste). scriptIds, when known,
    // are the IDs of every element of WorkingScript, which spare a scan of it.
    QString newElementId(const QStringList *scriptIds = nullptr) const;

private:
    ComponentLock lock;  // the component open for editing, held against other editors
};
