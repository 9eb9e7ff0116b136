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
    if (!StorePath.isEmpty() && !ComponentFolderName.isEmpty() && componentLock.holds(StorePath + ComponentFolderName)) {
        StoreErrorList failures;
        failures.attempt([&] { DiscardWorkingCopies(StorePath + ComponentFolderName); });
        failures.attempt([&] { removeJournal(); });
        try {
            failures.throwIfAny();
        } catch (const StoreError &error) {
            // The author asked to close; the committed files are untouched, so say what is left
            // behind and close anyway.
            MessageDialog(this, error.text(), Texts::CaptionError, ButtonsOk, QStringLiteral("error"));
        }
    }
    endHold();
    return true;
}
