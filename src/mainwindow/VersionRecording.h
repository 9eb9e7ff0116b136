// Versions of the open component recorded after the window changed its folder.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class ComponentSession;
class QUndoStack;
class QWidget;

// Records a version of a component folder after a change (cause as VersionHistory.h names it) and
// prunes the history after it. A failure is said in a warning that names what was not recorded
// and why; the change itself stands. touchedFolders as RecordVersion takes them. True when the
// version is recorded (or the folder was as the newest version holds it).
bool RecordVersionAfterChange(QWidget *owner, const QString &componentFolder, const QString &cause, int changeCount = 0,
                              const std::optional<QStringList> &touchedFolders = std::nullopt);

// The subfolders the element page's commit touched, for the recording after it (called before the
// session's waiting work is cleared): the element folders of its waiting steps, pasted files and
// folders the work made, and every subfolder written to since the newest version (a screenshot or
// unit description changed during the work). Folders made or removed need not be named: the
// recording finds them.
QStringList CommitTouchedFolders(const ComponentSession &session);

// What made the commit's version: a texts import when the work committed holds one still done in
// the page's history, else the commit itself.
QString CommitCause(const QUndoStack *history);

// A component renamed (move) or saved as new takes its history along; a failure is said in a
// warning (the rename or copy stands, the new folder starts a history of its own).
void CarryHistoryAfterMove(QWidget *owner, const QString &fromFolder, const QString &toFolder, bool move);
