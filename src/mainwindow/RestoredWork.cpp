// The element page after a restore replaced the component's files: the work starts again from them.
#include "ElementPage.h"
#include "CrashRecovery.h"
#include "ElementHistory.h"

#include "AttributeFiles.h"
#include "ComponentSession.h"
#include "CrashJournal.h"
#include "Paths.h"
#include "StoreError.h"
#include "TextFiles.h"

#include <QFileInfo>
#include <QUndoStack>

void ElementPage::ReopenWork()
{
    // The working copies, the journal and the page's history applied to the files as they were.
    StoreErrorList failures;
    failures.attempt([&] { DiscardWorkingCopies(session().ComponentPath); });
    failures.attempt([&] { session().removeJournal(); });
    session().clearPending();
    session().recoveredWork.reset();
    History->ElementHistory->clear();
    const QString scriptPath = ResolveCase(session().ComponentPath + QStringLiteral("/Tirno.ini"));
    if (QFileInfo(scriptPath).isFile()) {
        const LineList script = LoadLines(scriptPath);
        session().WorkingScript = script.lines;
        session().WorkingScriptEncoding = script.encoding;
    } else {
        session().WorkingScript = QStringList{QStringLiteral("{END_SCRIPT}")};
        session().WorkingScriptEncoding = TextEncoding::Ansi;
    }
    Journal->startWork(session().ComponentPath);
    Journal->takeBase();
    session().ReadStoredIncrements = true;
    UnSelectElements();
    RebuildElementPage();
    failures.throwIfAny();
}
