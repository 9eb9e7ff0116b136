// The element page's journal of unsaved work: written after every command, offered back after a crash.
#pragma once

#include "JournalWriter.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class ElementPage;

class PageJournal : public QObject
{
    Q_OBJECT

public:
    explicit PageJournal(ElementPage &page);

    // Offers the journal an editor left behind for the component folder, before anything is
    // written (the folder is held).
    void offerRecovery(const QString &componentFolder);
    // After the first build of a recovered page: the element selected, the journal under its path.
    void finishRecovery();
    // Starts the work: from the recovered journal when there is one, or with fresh working copies
    // of the committed files.
    void startWork(const QString &componentPath);
    // Takes what the committed files hold as the work starts: a journal of this work applies only
    // to them.
    void takeBase();
    // Writes the journal of the working state; a failure is said once per page visit.
    void writeJournal();
    // The journal follows a new selection once the current event is handled.
    void JournalSelection();

private:
    JournalWriter writer;
    QByteArray journalBase;             // the committed files' digest when the page opened
    bool journalFailureShown = false;   // the journal's failure was said in this page visit
    QString journaledSelection;         // the selected element as the journal holds it
    bool journalSelectionPending = false;
    ElementPage &page;
};
