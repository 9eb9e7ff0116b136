#pragma once

#include "Desktop.h"
#include "FolderUtils.h"
#include "Paths.h"
#include "TFormKVMain.h"
// The element page's collaborators, which the tests reach through the page.
#include "ClipboardCommands.h"
#include "ElementHistory.h"
#include "TextsTab.h"
#include "TreeDrag.h"
#include "TestSupport.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// A copy of the demo generator folder with the editor's folder below it, a main window started
// there, and scripted answers to its message boxes.
struct WorkflowFixture
{
    QTemporaryDir dir;
    std::unique_ptr<TFormKVMain> window;
    QList<MessageRequest> messages;
    QStringList opened;           // what the shell was asked to open
    QList<int> answers;           // answers to questions, in order (Yes when none is left)

    WorkflowFixture()
    {
        CopyFolderContents(QStringLiteral(TIRNO_DEMO_FOLDER), dir.path(), false);
        SetProgramFolderForTesting(dir.filePath(QStringLiteral("Editor")));
        SetMessageDialogHandler([this](const MessageRequest &request) {
            messages << request;
            if (request.buttons != ButtonsYesNo)
                return int(AnswerOk);
            return answers.isEmpty() ? int(AnswerYes) : answers.takeFirst();
        });
        SetShellOpenHandler([this](const QString &target) { opened << target; });
        UseTestTrash();
        window = std::make_unique<TFormKVMain>();
    }
    ~WorkflowFixture()
    {
        window.reset();
        SetMessageDialogHandler({});
        SetShellOpenHandler({});
        SetProgramFolderForTesting(QString());
    }

    QString store() const { return dir.filePath(QStringLiteral("DATA/TIRNO/")); }

    // Lists the store and opens the named component into the settings page.
    void open(const QString &folder)
    {
        window->welcomePage()->Button3->click();
        const QList<QListWidgetItem *> items = window->chooseComponentPage()->ListBox1->findItems(folder, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        window->chooseComponentPage()->ListBox1->setCurrentItem(items.first());
        window->chooseComponentPage()->Button6->click();
    }

    // The text of the last message box, or empty.
    QString lastMessage() const { return messages.isEmpty() ? QString() : messages.last().text; }
};
