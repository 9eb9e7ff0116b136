#pragma once

// A generator folder with one generated component of a given size and a main window with its
// element page open, for the benchmarks that drive the editor's window.
#include "BenchScripts.h"
#include "Desktop.h"
#include "InfoIni.h"
#include "Naming.h"
#include "Paths.h"
#include "TFormKVMain.h"
#include "ClipboardCommands.h"
#include "ElementHistory.h"
#include "TreeDrag.h"
#include "TextFiles.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

// Stops the run with a message: a benchmark that drives the window wrongly measures nothing.
[[noreturn]] inline void Fail(const QString &what)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(what));
    std::exit(1);
}

// Writes a generated script of `count` elements with its hints; value editors get their folders.
inline void WriteComponent(const QString &folder, int count)
{
    QStringList hints;
    const QStringList script = MakeBenchScript(count, hints, folder);
    SaveLines(folder + QStringLiteral("/Tirno.ini"), LineList{script, TextEncoding::Ansi});
    SaveLines(folder + QStringLiteral("/Hints.ini"), LineList{hints, TextEncoding::Ansi});
}

// A generator folder with one generated component, and a main window with its element page open.
struct Session
{
    QTemporaryDir dir;
    std::unique_ptr<TFormKVMain> window;
    QList<int> answers;  // answers to the next questions; Yes when none is left

    const int elements;

    // writeComponent, when given, writes the component's files in place of the generated script.
    explicit Session(int count, const std::function<void(const QString &folder)> &writeComponent = {})
        : elements(count)
    {
        if (!dir.isValid())
            Fail(QStringLiteral("no temporary folder"));
        const QString generator = dir.path();
        CreateFolderPath(generator + QStringLiteral("/DATA/TIRNO"));
        SaveLines(generator + QStringLiteral("/DATA/DataVersion.ini"),
                  LineList{{QStringLiteral("[DataVersion]"), QStringLiteral("Version=155")}, TextEncoding::Ansi});
        CreateFolderPath(generator + QStringLiteral("/Editor"));
        ComponentSettings settings;
        settings.englishName = QStringLiteral("Big Panel");
        settings.russianName = QStringLiteral("Большая панель");
        settings.author = QStringLiteral("Bench Author");
        settings.url = TFormKVMain::ForumBaseUrl + QStringLiteral("forum/topic-1");
        const QString name = ComponentFolderName(1, 1, settings.author, settings.englishName);
        const QString component = generator + QStringLiteral("/DATA/TIRNO/") + name;
        CreateFolderPath(component);
        SaveInfoIni(component, settings, TFormKVMain::ForumName);
        WriteVersionRequires(component);
        if (writeComponent)
            writeComponent(component);
        else
            WriteComponent(component, count);

        SetProgramFolderForTesting(generator + QStringLiteral("/Editor"));
        SetMessageDialogHandler([this](const MessageRequest &request) {
            if (request.buttons != ButtonsYesNo)
                Fail(QStringLiteral("unexpected message: ") + request.text);
            return answers.isEmpty() ? int(AnswerYes) : answers.takeFirst();
        });
        window = std::make_unique<TFormKVMain>();
        window->resize(1024, 700);
        window->show();
        TFormKVMain &w = *window;
        w.welcomePage()->Button3Click();
        const QList<QListWidgetItem *> items = w.chooseComponentPage()->ListBox1->findItems(name, Qt::MatchExactly);
        if (items.isEmpty())
            Fail(QStringLiteral("the component is not listed: ") + name);
        w.chooseComponentPage()->ListBox1->setCurrentItem(items.first());
        w.chooseComponentPage()->Button6Click();
        answers = {AnswerNo};  // no new component: the settings go to the opened one
        w.settingsPage()->Button7Click();
        settle();
        if (w.CurrentPage() != TFormKVMain::PageElements || w.session().NodeIds.size() != count)
            Fail(QStringLiteral("the element page did not open with all elements"));
    }

    ~Session()
    {
        window.reset();
        SetMessageDialogHandler({});
        SetProgramFolderForTesting(QString());
    }

    // Delivers what the last command posted (layout, deferred deletions, painting).
    static void settle() { QCoreApplication::processEvents(); }

    // Selects an element's node as a click in the tree would.
    void select(const QString &id)
    {
        for (QTreeWidgetItemIterator it(window->elementPage()->TreeView1); *it; ++it)
            if ((*it)->parent() && (*it)->text(0).section(QLatin1Char(' '), 0, 0) == id) {
                window->elementPage()->TreeView1->setCurrentItem(*it);
                if (window->session().SelectedElementId != id)
                    Fail(QStringLiteral("selecting did not take: ") + id);
                return;
            }
        Fail(QStringLiteral("no node for element ") + id);
    }

    // Opens the add page at the end or (with a parent) under the selected element, chooses the
    // kind and fills the captions and hints; Button21Click adds it.
    void prepareAdd(const QString &parent, int kindIndex)
    {
        TFormKVMain &w = *window;
        if (parent.isEmpty()) {
            w.elementPage()->Button15Click();
        } else {
            select(parent);
            w.elementPage()->Button24Click();
        }
        w.addElementPage()->ComboBox3->setCurrentIndex(kindIndex);
        w.addElementPage()->ComboBox3Change();
        w.addElementPage()->LabeledEdit21->setText(QStringLiteral("Новый элемент"));
        w.addElementPage()->LabeledEdit20->setText(QStringLiteral("New element"));
        w.addElementPage()->LabeledEdit19->setText(QStringLiteral("Подсказка"));
        w.addElementPage()->LabeledEdit18->setText(QStringLiteral("Hint"));
    }

    void expectCount(qsizetype count) const
    {
        if (window->session().NodeIds.size() != count)
            Fail(QStringLiteral("the script holds %1 elements, not %2").arg(window->session().NodeIds.size()).arg(count));
    }
};

// The session of a benchmark's element count, shown and painted. One window is alive at a time, as
// in the editor: asking for another count drops the current session and makes one of that count.
// DropBenchSession() before the application goes.
inline std::unique_ptr<Session> &CurrentBenchSession()
{
    static std::unique_ptr<Session> session;
    return session;
}

inline Session &BenchSessionOf(int count)
{
    std::unique_ptr<Session> &s = CurrentBenchSession();
    if (!s || s->elements != count) {
        s.reset();
        s = std::make_unique<Session>(count);
        for (int i = 0; i < 500 && !(s->window->windowHandle() && s->window->windowHandle()->isExposed()); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        Session::settle();
    }
    return *s;
}

inline void DropBenchSession()
{
    CurrentBenchSession().reset();
}
