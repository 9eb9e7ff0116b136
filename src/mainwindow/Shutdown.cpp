// Shutdown: the question, and the working copies of the open component thrown away.
#include "TFormKVMain.h"

#include "AttributeFiles.h"
#include "Desktop.h"
#include "StoreError.h"
#include "Texts.h"

#include <QCloseEvent>

void TFormKVMain::Button2Click()
{
    close();
}

void TFormKVMain::closeEvent(QCloseEvent *event)
{
    bool allowed = false;
    RunGuarded(this, [&] { allowed = FormCloseQuery(); });
    if (allowed)
        event->accept();
    else
        event->ignore();
}

bool TFormKVMain::FormCloseQuery()
{
    if (MessageDialog(this, QStringLiteral("Закрыть программу?"), Texts::CaptionQuestion, ButtonsYesNo,
                      QStringLiteral("quest"))
        != AnswerYes)
        return false;
    // Only the working copies of a component this editor holds are its own: once the hold has
    // ended, they may be another editor's.
    if (!session().StorePath.isEmpty() && !session().ComponentFolderName.isEmpty() && session().holds(session().StorePath + session().ComponentFolderName)) {
        StoreErrorList failures;
        failures.attempt([&] { DiscardWorkingCopies(session().StorePath + session().ComponentFolderName); });
        failures.attempt([&] { session().removeJournal(); });
        try {
            failures.throwIfAny();
        } catch (const StoreError &error) {
            // The author asked to close; the committed files are untouched, so say what is left
            // behind and close anyway.
            MessageDialog(this, error.text(), Texts::CaptionError, ButtonsOk, QStringLiteral("error"));
        }
    }
    session().release();
    return true;
}
