// The random editing session's driver: the windows it works in, the model of what the author made,
// and the checks after every action. Included by the random-session test alone.
#pragma once

#include "EditingFixture.h"
#include "RandomSession.h"

#include "ComponentLock.h"
#include "ComponentTexts.h"
#include "ContentStore.h"
#include "CrashJournal.h"
#include "ElementSteps.h"
#include "FileIo.h"
#include "ScriptCheck.h"
#include "TextsExchange.h"
#include "TextsTable.h"
#include "Utf8Files.h"
#include "VersionHistory.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <optional>

namespace {

const QStringList kComponents = {QStringLiteral("1_7_Demo_Author_Heavy_Tanks"),
                                 QStringLiteral("4_1_Demo_Author_New_Resources")};
const QString kRestoreQuestion = QStringLiteral("Редактор был закрыт, не сохранив изменения этого компонента");
const QString kCreateQuestion = QStringLiteral("Создать новый внешний компонент?");
const QString kConvertQuestion = QStringLiteral("Перевести их в Windows-1251?");

// Paths below an element folder that the author's files take; a leftover folder uses the same ones.
const QStringList kUserPaths = {QStringLiteral("InfoBigRus.txt"), QStringLiteral("Files for copy/Rus/Art/unit.dds"),
                                QStringLiteral("Files for copy/Beyond the Sword/Assets/a.xml"),
                                QStringLiteral("XML/change.xml")};

// The lines of a file's bytes decoded both ways an editor may have left them: Windows-1251 and UTF-8.
QList<QStringList> linesBothWays(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringList ansi, utf8;
    for (const QByteArray &line : bytes.split('\n')) {
        const QByteArray l = line.endsWith('\r') ? line.chopped(1) : line;
        ansi << DecodeCp1251(l);
        utf8 << QString::fromUtf8(l);
    }
    return {ansi, utf8};
}

QList<QStringList> linesBothWays(const QString &path)
{
    return linesBothWays(ReadRaw(path));
}

// The texts of every element of a script and its hints, each text as either decoding gives it.
using TextsSeen = QMap<QString, QList<ModelTexts>>;
TextsSeen textsOf(const QList<QStringList> &scripts, const QList<QStringList> &hints)
{
    TextsSeen seen;
    for (int way = 0; way < scripts.size(); ++way)
        for (const ElementTexts &t : ReadComponentTexts(scripts.at(way), hints.at(way)))
            seen[t.id] << ModelTexts{t.captionRus, t.captionEng, t.hasHint() ? t.hintRus : QString(),
                                     t.hasHint() ? t.hintEng : QString()};
    return seen;
}

bool textsMatch(const QList<ModelTexts> &seen, const ModelTexts &want, QString *what)
{
    if (seen.isEmpty()) {
        *what = QStringLiteral("no texts");
        return false;
    }
    auto any = [&](auto field) {
        for (const ModelTexts &t : seen)
            if (t.*field == want.*field)
                return true;
        return false;
    };
    const QList<std::pair<QString ModelTexts::*, const char *>> fields = {
        {&ModelTexts::captionRus, "caption (rus)"}, {&ModelTexts::captionEng, "caption (eng)"},
        {&ModelTexts::hintRus, "hint (rus)"}, {&ModelTexts::hintEng, "hint (eng)"}};
    for (const auto &[field, name] : fields)
        if (!any(field)) {
            *what = QStringLiteral("%1 is \"%2\", the author set \"%3\"").arg(QLatin1String(name), seen.first().*field, want.*field);
            return false;
        }
    return true;
}

// Everything the element page holds that is not committed, as the journal must give it back.
struct WorkPicture
{
    QStringList script;
    QStringList pendingFolderDeletions;
    QList<QPair<QString, QString>> pendingSteps;
    QList<QByteArray> copies;
    QList<PendingFileCopy> pendingFiles;
    bool operator==(const WorkPicture &o) const
    {
        return script == o.script && pendingFolderDeletions == o.pendingFolderDeletions && pendingSteps == o.pendingSteps
            && copies == o.copies && pendingFiles == o.pendingFiles;
    }
};

WorkPicture pictureOf(const TFormKVMain &w)
{
    WorkPicture p{w.session().WorkingScript, w.session().PendingFolderDeletions, w.session().PendingSteps.pairs(), {}, w.session().PendingFileCopies};
    for (const AttributeFile file : AllAttributeFiles())
        p.copies << ReadRaw(AttributeFilePath(w.session().ComponentPath, file, AttributeForm::Working));
    return p;
}

// One session: a copy of the demo generator folder, two editor windows on it, and the model.
class Session
{
public:
    QTemporaryDir dir;
    std::unique_ptr<TFormKVMain> windows[2];
    WindowModel models[2];
    QMap<QString, ComponentModel> components;
    QList<ClipElement> clipboard;
    QList<QByteArray> userFiles;  // every file the author made, by its bytes
    QStringList log;              // what each action did, for the failure report
    QString failure;              // the first broken rule, empty while all hold
    QMap<QString, WorkPicture> waitingPictures;  // the work of a killed editor, by component
    // The committed texts each version of a component was recorded with, by version ID (none
    // where the script was cut short then): what the history must give back.
    QMap<QString, QMap<QString, std::optional<QMap<QString, ModelTexts>>>> versionTexts;
    int fileCounter = 0;
    int textCounter = 0;

    // What the current action's message boxes said; the answers it gives.
    QList<MessageRequest> messages;
    int restoreAnswer = AnswerYes;
    int convertAnswer = AnswerYes;
    bool failureInjected = false;

    Session()
    {
        CopyFolderContents(QStringLiteral(TIRNO_DEMO_FOLDER), dir.path(), false);
#ifndef Q_OS_WIN
        // Journals, the editor's own store and the trash in this session's own data folder.
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
#endif
        UseTestTrash(dir.filePath(QStringLiteral("data/RecycleBin")));
        SetProgramFolderForTesting(dir.filePath(QStringLiteral("Editor")));
        SetMessageDialogHandler([this](const MessageRequest &r) {
            messages << r;
            if (r.buttons != ButtonsYesNo)
                return int(AnswerOk);
            if (r.text.startsWith(kCreateQuestion))
                return int(AnswerNo);
            if (r.text.startsWith(kRestoreQuestion))
                return restoreAnswer;
            if (r.text.contains(kConvertQuestion))
                return convertAnswer;
            return int(AnswerYes);
        });
        SetShellOpenHandler([](const QString &) {});
        QGuiApplication::clipboard()->clear();
        for (auto &w : windows)
            w = std::make_unique<TFormKVMain>();
        for (const QString &name : kComponents)
            components[name].elements = readCommitted(name);
    }
    ~Session()
    {
        for (auto &w : windows)
            w.reset();  // as a kill: nothing is asked
        SetMessageDialogHandler({});
        SetShellOpenHandler({});
        SetOpenFileDialogHandler({});
        SetSaveFileDialogHandler({});
        SetModalWindowHandler({});
        SetWriteFailureHook({});
        SetProgramFolderForTesting(QString());
    }

    QString store() const { return dir.filePath(QStringLiteral("DATA/TIRNO/")); }
    QString componentPath(const QString &name) const { return store() + name; }
    QString dataHome() const { return dir.filePath(QStringLiteral("data")); }

    // The committed component as the files say, at the start of the session.
    QMap<QString, CommittedElement> readCommitted(const QString &name) const
    {
        QMap<QString, CommittedElement> elements;
        const QString path = componentPath(name);
        const TextsSeen seen = textsOf(linesBothWays(path + "/Tirno.ini"), linesBothWays(path + "/Hints.ini"));
        for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
            CommittedElement e{it.value().first(), {}};
            for (const ElementFolderFile &f : ListElementFolderFiles(ElementFolderPath(path, it.key())))
                e.files.insert(f.relativePath, ReadRaw(f.source));
            elements.insert(it.key(), e);
        }
        return elements;
    }

    // The working state a page opened on the committed component starts from.
    WorkingModel freshWork(const QString &name) const
    {
        WorkingModel work;
        const auto &elements = components.value(name).elements;
        for (auto it = elements.cbegin(); it != elements.cend(); ++it)
            work.insert(it.key(), WorkingElement{it.value().texts, false, {}});
        // A script cut short shows the elements before the cut.
        work.remove(components.value(name).lostInCut);
        return work;
    }

    // The files a working element's folder gets at the commit.
    ModelFiles filesOf(const QString &component, const QString &id, const WorkingElement &e) const
    {
        if (e.pasted)
            return e.carried;
        return components.value(component).elements.value(id).files;
    }

    QString newText(bool russian)
    {
        static const QStringList rus = {QStringLiteral("Броня"), QStringLiteral("Флот"), QStringLiteral("Корабли"),
                                        QStringLiteral("Цена, %"), QStringLiteral("Скорость")};
        static const QStringList eng = {QStringLiteral("Armour"), QStringLiteral("Fleet"), QStringLiteral("Ships"),
                                        QStringLiteral("Cost, \"%\""), QStringLiteral("Speed")};
        ++textCounter;
        return (russian ? rus : eng).at(textCounter % 5) + QLatin1Char(' ') + QString::number(textCounter);
    }

    QByteArray newUserFile()
    {
        // The session's folder name makes the bytes this session's own: under Windows the editor's
        // store is not in that folder and keeps what earlier sessions stored.
        const QByteArray bytes = kUserFileMark + QByteArray::number(++fileCounter) + ' '
                                 + QFileInfo(dir.path()).fileName().toLatin1() + "\r\n\x01\xC0\xFF";
        userFiles << bytes;
        return bytes;
    }

    void fail(const QString &what)
    {
        if (failure.isEmpty())
            failure = what;
    }

    // ---- Invariants, after every action ----

    void checkAll()
    {
        noteVersions();
        checkUserFilesSomewhere();
        for (auto it = components.cbegin(); it != components.cend(); ++it)
            checkCommitted(it.key(), it.value());
        for (int i = 0; i < 2; ++i)
            checkWindow(i);
        checkNothingLeftBehind();
    }

    // The committed texts of a component as the model holds them; none while its script is cut short.
    std::optional<QMap<QString, ModelTexts>> committedTexts(const QString &name) const
    {
        const ComponentModel &comp = components.value(name);
        if (!comp.damagedScript.isEmpty())
            return std::nullopt;
        QMap<QString, ModelTexts> texts;
        for (auto e = comp.elements.cbegin(); e != comp.elements.cend(); ++e)
            texts.insert(e.key(), e.value().texts);
        return texts;
    }

    // A version recorded during an action is the component as committed after it (an action that
    // records the state before it too notes that one itself).
    void noteVersions()
    {
        for (const QString &name : kComponents)
            for (const VersionInfo &version : ListVersions(componentPath(name)))
                if (!versionTexts[name].contains(version.id))
                    versionTexts[name].insert(version.id, committedTexts(name));
    }

    // Every file the author made is somewhere: the store, the trash or the editor's own store (in
    // the session's data folder, except under Windows: then it is read only when a file is missing).
    void checkUserFilesSomewhere()
    {
        QSet<QByteArray> found;
        auto look = [&](const QString &folder) {
            QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                if (it.fileInfo().size() < 4096) {
                    const QByteArray bytes = ReadRaw(path);
                    if (bytes.startsWith(kUserFileMark))
                        found.insert(bytes);
                }
            }
        };
        look(dir.path());
        const bool allFound = std::all_of(userFiles.cbegin(), userFiles.cend(), [&](const QByteArray &b) { return found.contains(b); });
        if (!allFound && !DefaultContentStoreRoot().startsWith(dir.path()))
            look(DefaultContentStoreRoot());
        for (const QByteArray &bytes : std::as_const(userFiles))
            if (!found.contains(bytes)) {
                fail(QStringLiteral("lost: the author's file \"%1\" is nowhere (not in the store, the trash or the "
                                    "editor's store)")
                         .arg(QString::fromLatin1(bytes.left(bytes.indexOf('\r')))));
                return;
            }
    }

    void checkCommitted(const QString &name, const ComponentModel &model)
    {
        const QString path = componentPath(name);
        // The folders of living elements hold their files, byte for byte.
        for (auto e = model.elements.cbegin(); e != model.elements.cend(); ++e)
            for (auto f = e.value().files.cbegin(); f != e.value().files.cend(); ++f) {
                const QString file = ElementFolderPath(path, e.key()) + QLatin1Char('/') + f.key();
                if (ReadRaw(file) != f.value() || !QFileInfo::exists(file))
                    return fail(QStringLiteral("%1: element %2 lost its file %3").arg(name, e.key(), f.key()));
            }
        // An author's file in a living element's folder is that element's own. A label has no
        // folder: one at its ID is a leftover no element uses.
        QSet<QString> labels;
        for (const ElementRecord &r : ScanElementScript(LoadLines(path + "/Tirno.ini").lines))
            if (r.Kind == ElementKind::Label)
                labels << r.Id;
        for (auto e = model.elements.cbegin(); e != model.elements.cend(); ++e) {
            if (labels.contains(e.key()))
                continue;
            const QString folder = ElementFolderPath(path, e.key());
            for (const ElementFolderFile &f : ListElementFolderFiles(folder)) {
                const QByteArray bytes = ReadRaw(f.source);
                if (bytes.startsWith(kUserFileMark) && e.value().files.value(f.relativePath) != bytes)
                    return fail(QStringLiteral("%1: element %2 holds %3 that is not its own (\"%4\")")
                                    .arg(name, e.key(), f.relativePath,
                                         QString::fromLatin1(bytes.left(bytes.indexOf('\r')))));
            }
        }
        if (!model.damagedScript.isEmpty())
            return;
        const QString offending = CheckElementScript(path + "/Tirno.ini");
        if (!offending.isEmpty())
            return fail(QStringLiteral("%1: the committed script fails the check at \"%2\"").arg(name, offending));
        const TextsSeen seen = textsOf(linesBothWays(path + "/Tirno.ini"), linesBothWays(path + "/Hints.ini"));
        if (QSet<QString>(seen.keyBegin(), seen.keyEnd()) != QSet<QString>(model.elements.keyBegin(), model.elements.keyEnd()))
            return fail(QStringLiteral("%1: committed elements %2, the author's %3")
                            .arg(name, QStringList(seen.keys()).join(' '), QStringList(model.elements.keys()).join(' ')));
        for (auto e = model.elements.cbegin(); e != model.elements.cend(); ++e) {
            QString what;
            if (!textsMatch(seen.value(e.key()), e.value().texts, &what))
                return fail(QStringLiteral("%1: committed element %2: %3").arg(name, e.key(), what));
        }
    }

    void checkWindow(int i)
    {
        const TFormKVMain &w = *windows[i];
        const WindowModel &m = models[i];
        const int page = w.CurrentPage();
        const bool onElements = page == TFormKVMain::PageElements;
        if ((m.state == WindowModel::Elements) != onElements)
            return fail(QStringLiteral("window %1 is on page %2, the walk expected %3").arg(i).arg(page).arg(m.state));
        if (!onElements)
            return;
        const QList<QStringList> scripts = {w.session().WorkingScript, w.session().WorkingScript};
        const TextsSeen seen = textsOf(scripts, linesBothWays(AttributeFilePath(w.session().ComponentPath, AttributeFile::Hints,
                                                                               AttributeForm::Working)));
        const WorkingModel &work = m.work();
        if (QSet<QString>(seen.keyBegin(), seen.keyEnd()) != QSet<QString>(work.keyBegin(), work.keyEnd()))
            return fail(QStringLiteral("window %1: working elements %2, the author's %3")
                            .arg(i).arg(QStringList(seen.keys()).join(' '), QStringList(work.keys()).join(' ')));
        for (auto e = work.cbegin(); e != work.cend(); ++e) {
            QString what;
            if (!textsMatch(seen.value(e.key()), e.value().texts, &what))
                return fail(QStringLiteral("window %1: working element %2: %3").arg(i).arg(e.key(), what));
        }
    }

    // No working copy and no lock behind a component that nobody holds and no journal waits for.
    void checkNothingLeftBehind()
    {
        for (auto it = components.cbegin(); it != components.cend(); ++it) {
            if (holder(it.key()) >= 0 || it.value().journalWaiting || it.value().crashLeftovers)
                continue;
            const QString path = componentPath(it.key());
            const QStringList temps = QDir(path).entryList({QStringLiteral("*.temp")}, QDir::Files);
            if (!temps.isEmpty())
                return fail(QStringLiteral("%1: working copies left behind: %2").arg(it.key(), temps.join(' ')));
            if (IsHeldByAnotherEditor(path))
                return fail(QStringLiteral("%1: still locked, nobody holds it").arg(it.key()));
        }
    }

    // The window that holds a component (on its element or folders page), or -1.
    int holder(const QString &name) const
    {
        for (int i = 0; i < 2; ++i)
            if (models[i].state != WindowModel::Idle && models[i].component == name)
                return i;
        return -1;
    }

    // ---- Helpers of the actions ----

    QList<ElementRecord> records(int i) const { return ScanElementScript(windows[i]->session().WorkingScript); }

    QStringList idsOf(int i) const
    {
        QStringList ids;
        for (const ElementRecord &r : records(i))
            ids << r.Id;
        return ids;
    }

    // The element and its descendants, in script order.
    QStringList subtree(int i, const QString &id) const
    {
        const QList<ElementRecord> recs = records(i);
        QStringList ids;
        QList<int> inside;
        for (int k = 0; k < recs.size(); ++k) {
            if (recs[k].Id == id || (recs[k].Parent >= 0 && inside.contains(recs[k].Parent))) {
                inside << k;
                ids << recs[k].Id;
            }
        }
        return ids;
    }

    bool select(int i, const QString &id)
    {
        TFormKVMain &w = *windows[i];
        for (QTreeWidgetItemIterator it(w.elementPage()->TreeView1); *it; ++it)
            if ((*it)->parent() && (*it)->text(0).section(QLatin1Char(' '), 0, 0) == id) {
                w.elementPage()->TreeView1->setCurrentItem(*it);
                QCoreApplication::processEvents();
                return w.session().SelectedElementId == id;
            }
        return false;
    }

    // Runs a command of the element page; when the editor recorded a step, the model's effect
    // (given the IDs before and after) becomes the model's next state.
    void stepOf(int i, const std::function<void()> &command,
                const std::function<void(WorkingModel &, const QStringList &before, const QStringList &after)> &effect)
    {
        TFormKVMain &w = *windows[i];
        const QStringList before = idsOf(i);
        const int index = w.elementPage()->History->ElementHistory->index();
        command();
        QCoreApplication::processEvents();
        if (w.elementPage()->History->ElementHistory->index() == index + 1) {
            WorkingModel next = models[i].work();
            effect(next, before, idsOf(i));
            models[i].record(next);
        } else if (idsOf(i) != before) {
            fail(QStringLiteral("window %1: the elements changed without a step of the history").arg(i));
        }
    }

    static QStringList added(const QStringList &before, const QStringList &after)
    {
        QStringList ids;
        for (const QString &id : after)
            if (!before.contains(id))
                ids << id;
        return ids;
    }

    QList<ClipElement> copyOf(int i, const QStringList &ids) const
    {
        QList<ClipElement> copy;
        const WorkingModel &work = models[i].work();
        for (const QString &id : ids)
            copy << ClipElement{work.value(id).texts, filesOf(models[i].component, id, work.value(id))};
        return copy;
    }

    void pasteEffect(WorkingModel &next, const QStringList &before, const QStringList &after, const QList<ClipElement> &from)
    {
        const QStringList ids = added(before, after);
        if (ids.size() != from.size())
            return fail(QStringLiteral("a paste added %1 elements of %2").arg(ids.size()).arg(from.size()));
        for (int k = 0; k < ids.size(); ++k)
            next.insert(ids[k], WorkingElement{from[k].texts, true, from[k].files});
    }
};

} // namespace
