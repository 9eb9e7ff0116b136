// Random editing sessions in real windows, against a model of what the author made: a seeded walk
// of add, edit, delete, move, drop, copy, cut, paste (same component, another component, another
// window), duplicate, undo, redo, texts cell edits and imports, commit, Back, exit, kill and
// restore, files put into element folders, folders left over by hand, a script cut short by another
// program, a Notepad UTF-8 file, a failed write and a refused trash. After every action every file
// of the author's is where the model says (or in the trash), every committed text is the last one
// typed, the committed script passes the check, and nothing is left behind a component nobody holds.
//
// A failure prints the seed and the shortest list of actions that still fails. CI runs the table of
// kept seeds; TIRNO_SOAK_SECONDS=N runs random seeds for N seconds and prints the counts.
#include "EditingFixture.h"
#include "RandomSession.h"

#include "ComponentLock.h"
#include "ComponentTexts.h"
#include "CrashJournal.h"
#include "ElementSteps.h"
#include "FileIo.h"
#include "ScriptCheck.h"
#include "TextsExchange.h"
#include "TextsTable.h"
#include "Utf8Files.h"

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

// The lines of a file decoded both ways an editor may have left them: Windows-1251 and UTF-8.
QList<QStringList> linesBothWays(const QString &path)
{
    QByteArray bytes = ReadRaw(path);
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
        const QByteArray bytes = kUserFileMark + QByteArray::number(++fileCounter) + "\r\n\x01\xC0\xFF";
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
        checkUserFilesSomewhere();
        for (auto it = components.cbegin(); it != components.cend(); ++it)
            checkCommitted(it.key(), it.value());
        for (int i = 0; i < 2; ++i)
            checkWindow(i);
        checkNothingLeftBehind();
    }

    // Every file the author made is somewhere: the store, the trash or the editor's own store.
    void checkUserFilesSomewhere()
    {
        QSet<QByteArray> found;
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (it.fileInfo().size() < 4096) {
                const QByteArray bytes = ReadRaw(path);
                if (bytes.startsWith(kUserFileMark))
                    found.insert(bytes);
            }
        }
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
        const int index = w.elementPage()->ElementHistory->index();
        command();
        QCoreApplication::processEvents();
        if (w.elementPage()->ElementHistory->index() == index + 1) {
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

// ---- The action table ----

struct Action
{
    const char *name;
    int weight;
    // Runs the action with its own choices; returns false (changing nothing) where it cannot run.
    bool (*run)(Session &, Choice &);
};

// A window on its element page, or -1.
int editingWindow(Session &s, Choice &c)
{
    QList<int> ws;
    for (int i = 0; i < 2; ++i)
        if (s.models[i].state == WindowModel::Elements)
            ws << i;
    return ws.isEmpty() ? -1 : c.pick(ws);
}

// A window on its element page with an element selected (chosen); -1 when none.
int withSelection(Session &s, Choice &c, QString *id)
{
    const int i = editingWindow(s, c);
    if (i < 0)
        return -1;
    const QStringList ids = s.idsOf(i);
    if (ids.isEmpty())
        return -1;
    *id = c.pick(ids);
    return s.select(i, *id) ? i : -1;
}

QString logArg(const QString &text) { return text; }
QString logArg(const char *text) { return QString::fromUtf8(text); }

// One line of the walk's log: the text with its %1, %2... filled in order.
template<typename... Args>
void logLine(Session &s, const char *format, const Args &...args)
{
    QString line = QString::fromUtf8(format);
    ((line = line.arg(logArg(args))), ...);
    s.log << line;
}
#define LOG(...) logLine(s, __VA_ARGS__)

bool actAdd(Session &s, Choice &c)
{
    const int i = editingWindow(s, c);
    if (i < 0)
        return false;
    TFormKVMain &w = *s.windows[i];
    QString parent;
    const bool child = c.chance(40) && !s.idsOf(i).isEmpty();
    if (child) {
        parent = c.pick(s.idsOf(i));
        s.select(i, parent);
    }
    (child ? w.elementPage()->Button24 : w.elementPage()->Button15)->click();
    if (w.CurrentPage() != TFormKVMain::PageAddElement)
        return false;
    w.addElementPage()->ComboBox3->setCurrentIndex(c.below(w.addElementPage()->ComboBox3->count()));
    ModelTexts t{s.newText(true), s.newText(false), {}, {}};
    w.addElementPage()->LabeledEdit21->setText(t.captionRus);
    w.addElementPage()->LabeledEdit20->setText(t.captionEng);
    if (w.addElementPage()->LabeledEdit19->isVisibleTo(&w)) {
        t.hintRus = c.chance(50) ? s.newText(true) : QString();
        t.hintEng = c.chance(50) ? s.newText(false) : QString();
        w.addElementPage()->LabeledEdit19->setText(t.hintRus);
        w.addElementPage()->LabeledEdit18->setText(t.hintEng);
    }
    if (w.addElementPage()->LabeledEdit23->isVisibleTo(&w))
        w.addElementPage()->LabeledEdit23->setText(QStringLiteral("10"));
    if (!w.addElementPage()->Button21->isEnabled()) {
        w.addElementPage()->Button22->click();
        return false;
    }
    s.stepOf(i, [&] { w.addElementPage()->Button21->click(); },
             [&](WorkingModel &next, const QStringList &before, const QStringList &after) {
                 const QStringList ids = Session::added(before, after);
                 if (ids.size() != 1)
                     return s.fail(QStringLiteral("an add gave %1 elements").arg(ids.size()));
                 next.insert(ids.first(), WorkingElement{t, false, {}});
                 LOG("w%1 add %2 (%3) %4", QString::number(i), ids.first(), w.addElementPage()->ComboBox3->currentText(),
                     child ? "under " + parent : QString());
             });
    return true;
}

bool actEdit(Session &s, Choice &c)
{
    QString id;
    const int i = withSelection(s, c, &id);
    if (i < 0)
        return false;
    TFormKVMain &w = *s.windows[i];
    w.elementPage()->Button12->click();
    if (w.CurrentPage() != TFormKVMain::PageEditElement)
        return false;
    ModelTexts t = s.models[i].work().value(id).texts;
    if (c.chance(50))
        w.editElementPage()->LabeledEdit11->setText(t.captionRus = s.newText(true));
    if (c.chance(50))
        w.editElementPage()->LabeledEdit12->setText(t.captionEng = s.newText(false));
    if (w.editElementPage()->LabeledEdit27->isVisibleTo(&w)) {
        if (c.chance(50))
            w.editElementPage()->LabeledEdit27->setText(t.hintRus = s.newText(true));
        if (c.chance(50))
            w.editElementPage()->LabeledEdit28->setText(t.hintEng = s.newText(false));
    }
    if (!w.editElementPage()->Button17->isEnabled()) {
        w.editElementPage()->Button18->click();
        return false;
    }
    s.stepOf(i, [&] { w.editElementPage()->Button17->click(); },
             [&](WorkingModel &next, const QStringList &, const QStringList &) { next[id].texts = t; });
    LOG("w%1 edit %2", QString::number(i), id);
    return true;
}

bool removeBySelection(Session &s, Choice &c, bool cut)
{
    QString id;
    const int i = withSelection(s, c, &id);
    if (i < 0)
        return false;
    TFormKVMain &w = *s.windows[i];
    const QList<ClipElement> copy = s.copyOf(i, s.subtree(i, id));
    if (cut)
        s.clipboard = copy;
    s.stepOf(i, [&] { (cut ? w.elementPage()->CutButton : w.elementPage()->Button19)->click(); },
             [&](WorkingModel &next, const QStringList &before, const QStringList &after) {
                 for (const QString &gone : Session::added(after, before))
                     next.remove(gone);
             });
    LOG("w%1 %2 %3 (%4)", QString::number(i), cut ? "cut" : "delete", id, s.models[i].component);
    return true;
}

bool actDelete(Session &s, Choice &c) { return removeBySelection(s, c, false); }
bool actCut(Session &s, Choice &c) { return removeBySelection(s, c, true); }

bool actMove(Session &s, Choice &c)
{
    QString id;
    const int i = withSelection(s, c, &id);
    if (i < 0)
        return false;
    const bool up = c.chance(50);
    s.stepOf(i, [&] { (up ? s.windows[i]->elementPage()->Button16 : s.windows[i]->elementPage()->Button20)->click(); },
             [](WorkingModel &, const QStringList &, const QStringList &) {});
    LOG("w%1 move %2 %3", QString::number(i), id, up ? "up" : "down");
    return true;
}

bool actDrop(Session &s, Choice &c)
{
    QString id;
    const int i = withSelection(s, c, &id);
    if (i < 0)
        return false;
    TFormKVMain &w = *s.windows[i];
    const QString target = c.pick(s.idsOf(i));
    QTreeWidgetItem *node = nullptr;
    for (QTreeWidgetItemIterator it(w.elementPage()->TreeView1); *it; ++it)
        if ((*it)->parent() && (*it)->text(0).section(QLatin1Char(' '), 0, 0) == target)
            node = *it;
    const auto at = static_cast<DropPosition>(c.below(3));
    const std::optional<ElementPlace> place = node ? w.elementPage()->DropPlace(node, at) : std::nullopt;
    if (!place || !w.elementPage()->CanDropSelectedElement(*place))
        return false;
    s.stepOf(i, [&] { w.elementPage()->DropSelectedElement(*place); }, [](WorkingModel &, const QStringList &, const QStringList &) {});
    LOG("w%1 drop %2 at %3 (%4)", QString::number(i), id, target, QString::number(int(at)));
    return true;
}

bool actCopy(Session &s, Choice &c)
{
    QString id;
    const int i = withSelection(s, c, &id);
    if (i < 0)
        return false;
    s.clipboard = s.copyOf(i, s.subtree(i, id));
    s.windows[i]->elementPage()->CopyButton->click();
    LOG("w%1 copy %2 (%3)", QString::number(i), id, s.models[i].component);
    return true;
}

bool actPaste(Session &s, Choice &c)
{
    const int i = editingWindow(s, c);
    if (i < 0 || s.clipboard.isEmpty())
        return false;
    TFormKVMain &w = *s.windows[i];
    QString at;
    if (c.chance(70) && !s.idsOf(i).isEmpty()) {
        at = c.pick(s.idsOf(i));
        s.select(i, at);
    } else if (QTreeWidgetItem *root = w.elementPage()->TreeView1->topLevelItem(0)) {
        // As an author takes the selection away: the component's own node selects no element.
        w.elementPage()->TreeView1->setCurrentItem(root);
        QCoreApplication::processEvents();
    }
    const QList<ClipElement> from = s.clipboard;
    s.stepOf(i, [&] { w.elementPage()->PasteButton->click(); },
             [&](WorkingModel &next, const QStringList &before, const QStringList &after) {
                 s.pasteEffect(next, before, after, from);
             });
    LOG("w%1 paste at %2 (%3)", QString::number(i), at.isEmpty() ? QStringLiteral("end") : at, s.models[i].component);
    return true;
}

bool actDuplicate(Session &s, Choice &c)
{
    QString id;
    const int i = withSelection(s, c, &id);
    if (i < 0)
        return false;
    const QList<ClipElement> from = s.copyOf(i, s.subtree(i, id));
    s.stepOf(i, [&] { s.windows[i]->elementPage()->DuplicateButton->click(); },
             [&](WorkingModel &next, const QStringList &before, const QStringList &after) {
                 s.pasteEffect(next, before, after, from);
             });
    LOG("w%1 duplicate %2", QString::number(i), id);
    return true;
}

bool undoRedo(Session &s, Choice &c, bool undo)
{
    const int i = editingWindow(s, c);
    if (i < 0)
        return false;
    TFormKVMain &w = *s.windows[i];
    WindowModel &m = s.models[i];
    if (undo ? m.index == 0 : m.index + 1 >= m.history.size())
        return false;
    const int index = w.elementPage()->ElementHistory->index();
    (undo ? w.elementPage()->UndoButton : w.elementPage()->RedoButton)->click();
    QCoreApplication::processEvents();
    if (w.elementPage()->ElementHistory->index() != index + (undo ? -1 : 1))
        s.fail(QStringLiteral("window %1: %2 did not run").arg(i).arg(undo ? "undo" : "redo"));
    m.index += undo ? -1 : 1;
    ++m.commands;
    LOG("w%1 %2", QString::number(i), undo ? "undo" : "redo");
    return true;
}

bool actUndo(Session &s, Choice &c) { return undoRedo(s, c, true); }
bool actRedo(Session &s, Choice &c) { return undoRedo(s, c, false); }

bool actCellEdit(Session &s, Choice &c)
{
    const int i = editingWindow(s, c);
    if (i < 0 || s.idsOf(i).isEmpty())
        return false;
    TFormKVMain &w = *s.windows[i];
    const QString id = c.pick(s.idsOf(i));
    int column = TextsTableModel::ColumnCaptionRus + c.below(4);
    ModelTexts t = s.models[i].work().value(id).texts;
    const bool label = ScanElementScript(w.session().WorkingScript).at(FindElementIndex(s.records(i), id)).Kind == ElementKind::Label;
    if (label && column >= TextsTableModel::ColumnHintRus)
        column -= 2;
    const bool russian = column == TextsTableModel::ColumnCaptionRus || column == TextsTableModel::ColumnHintRus;
    const QString text = s.newText(russian);
    (column == TextsTableModel::ColumnCaptionRus   ? t.captionRus
     : column == TextsTableModel::ColumnCaptionEng ? t.captionEng
     : column == TextsTableModel::ColumnHintRus    ? t.hintRus
                                                   : t.hintEng) = text;
    s.stepOf(i, [&] { w.elementPage()->TextsModel->setData(w.elementPage()->TextsModel->index(w.elementPage()->TextsModel->rowOf(id), column), text, Qt::EditRole); },
             [&](WorkingModel &next, const QStringList &, const QStringList &) { next[id].texts = t; });
    LOG("w%1 texts cell %2 column %3", QString::number(i), id, QString::number(column));
    return true;
}

// Exports the window's texts to a file of the session's folder; returns its path.
QString exportTexts(Session &s, int i, const QString &name)
{
    const QString file = s.dir.filePath(name);
    SetSaveFileDialogHandler([&](const QString &, const QString &) { return file; });
    s.windows[i]->elementPage()->ExportTextsButton->click();
    SetSaveFileDialogHandler({});
    return file;
}

// Imports a texts file: an English text of a row applies when the row's Russian is the element's
// Russian now, as the editor reads it (a Notepad UTF-8 file left unconverted is read as
// Windows-1251); an empty English cell changes nothing; Russian texts never change.
void importTexts(Session &s, int i, const QString &file)
{
    TFormKVMain &w = *s.windows[i];
    const IncomingFile incoming = ReadTextsFile(ReadRaw(file));
    QHash<QString, ElementTexts> russianNow;
    const QString hints = AttributeFilePath(w.session().ComponentPath, AttributeFile::Hints, AttributeForm::Working);
    for (const ElementTexts &t : ReadComponentTexts(w.session().WorkingScript, LoadAttributeLines(hints).lines))
        russianNow.insert(t.id, t);
    SetOpenFileDialogHandler([&](const QString &, const QString &) { return file; });
    SetModalWindowHandler([](QDialog *dialog) {
        if (auto *apply = dialog->findChild<QPushButton *>(QStringLiteral("ImportTextsApply")); apply && apply->isEnabled())
            apply->click();
    });
    s.stepOf(i, [&] { w.elementPage()->ImportTextsButton->click(); },
             [&](WorkingModel &next, const QStringList &, const QStringList &) {
                 for (const IncomingTexts &row : incoming.rows) {
                     if (!next.contains(row.id) || !row.eng || row.eng->isEmpty())
                         continue;
                     ModelTexts &t = next[row.id].texts;
                     const ElementTexts now = russianNow.value(row.id);
                     if (row.field == QLatin1String("caption") && row.rus == now.captionRus)
                         t.captionEng = *row.eng;
                     if (row.field == QLatin1String("hint") && row.rus == now.hintRus)
                         t.hintEng = *row.eng;
                 }
             });
    SetOpenFileDialogHandler({});
    SetModalWindowHandler({});
}

bool actImportCurrent(Session &s, Choice &c)
{
    const int i = editingWindow(s, c);
    if (i < 0)
        return false;
    const QString file = exportTexts(s, i, QStringLiteral("texts-%1.csv").arg(s.log.size()));
    // The translator fills in a few English texts.
    const IncomingFile read = ReadTextsFile(ReadRaw(file));
    QList<ElementTexts> texts = ReadComponentTexts(s.windows[i]->session().WorkingScript,
                                                   LoadAttributeLines(AttributeFilePath(s.windows[i]->session().ComponentPath,
                                                                                        AttributeFile::Hints,
                                                                                        AttributeForm::Working))
                                                       .lines);
    for (ElementTexts &t : texts) {
        if (c.chance(30))
            t.captionEng = s.newText(false);
        if (t.hasHint() && c.chance(30))
            t.hintEng = s.newText(false);
    }
    Q_UNUSED(read);
    WriteRaw(file, WriteTextsCsv(texts));
    importTexts(s, i, file);
    LOG("w%1 texts import of a translated file (%2)", QString::number(i), s.models[i].component);
    return true;
}

bool actExportEarlier(Session &s, Choice &c)
{
    const int i = editingWindow(s, c);
    if (i < 0)
        return false;
    s.components[s.models[i].component].earlierExport =
        exportTexts(s, i, QStringLiteral("earlier-%1.csv").arg(s.log.size()));
    LOG("w%1 texts export (%2), kept by the translator", QString::number(i), s.models[i].component);
    return true;
}

bool actImportEarlier(Session &s, Choice &c)
{
    const int i = editingWindow(s, c);
    if (i < 0 || s.components[s.models[i].component].earlierExport.isEmpty())
        return false;
    importTexts(s, i, s.components[s.models[i].component].earlierExport);
    LOG("w%1 texts import of the file exported earlier, untouched (%2)", QString::number(i), s.models[i].component);
    return true;
}

#ifndef Q_OS_WIN
// The freedesktop trash refuses: a file stands where its folder must be.
struct RefusedTrash
{
    QString path;
    QString aside;  // the trash as it was, moved aside (never erased: it holds the author's folders)
    explicit RefusedTrash(const QString &dataHome) : path(dataHome + "/Trash"), aside(dataHome + "/Trash.aside")
    {
        QDir().rename(path, aside);
        WriteRaw(path, "not a folder");
    }
    ~RefusedTrash()
    {
        QFile::remove(path);
        QDir().rename(aside, path);
    }
};
#endif

bool actCommit(Session &s, Choice &c)
{
    const int i = editingWindow(s, c);
    if (i < 0)
        return false;
    TFormKVMain &w = *s.windows[i];
    WindowModel &m = s.models[i];
    const QString name = m.component;
    const int failAt = c.chance(12) ? 1 + c.below(12) : 0;
    const bool refuseTrash = c.chance(12);
    int writes = 0;
    if (failAt)
        SetWriteFailureHook([&](const QString &) { return ++writes == failAt; });
#ifndef Q_OS_WIN
    std::optional<RefusedTrash> refused;
    if (refuseTrash)
        refused.emplace(s.dataHome());
#endif
    s.failureInjected = failAt > 0 || refuseTrash;
    w.elementPage()->Button8->click();
    SetWriteFailureHook({});
    // The commit writes its files one by one, each whole, so a failure halfway leaves some of them
    // new: the author, told what failed, commits again, and that commit must complete the work.
    const bool failed = failAt > 0 && writes >= failAt && w.CurrentPage() == TFormKVMain::PageElements;
    if (failed)
        w.elementPage()->Button8->click();
#ifndef Q_OS_WIN
    refused.reset();
#endif
    const int page = w.CurrentPage();
    LOG("w%1 commit (%2)%3%4 -> page %5", QString::number(i), name,
        failAt ? QString(failed ? QStringLiteral(", write %1 fails, committed again") : QStringLiteral(", write %1 fails (not reached)")).arg(failAt)
               : QString(),
        refuseTrash ? ", the trash refuses" : "",
        QString::number(page));
    ComponentModel &comp = s.components[name];
    if (page == TFormKVMain::PageFolders) {
        if (!comp.damagedScript.isEmpty())
            s.fail(QStringLiteral("%1: the commit went through over a script cut short").arg(name));
        QMap<QString, CommittedElement> committed;
        const WorkingModel &work = m.work();
        for (auto e = work.cbegin(); e != work.cend(); ++e)
            committed.insert(e.key(), CommittedElement{e.value().texts, s.filesOf(name, e.key(), e.value())});
        comp.elements = committed;
        comp.journalWaiting = false;
        m.state = WindowModel::Folders;
    } else if (page != TFormKVMain::PageElements) {
        m.state = WindowModel::Idle;  // a refused commit ends the hold
    }
    return true;
}

bool actBack(Session &s, Choice &c)
{
    const int i = editingWindow(s, c);
    if (i < 0)
        return false;
    s.windows[i]->elementPage()->Button9->click();
    s.models[i].state = WindowModel::Idle;
    LOG("w%1 back (%2)", QString::number(i), s.models[i].component);
    return true;
}

bool actReenter(Session &s, Choice &c)
{
    QList<int> ws;
    for (int i = 0; i < 2; ++i)
        if (s.models[i].state == WindowModel::Folders)
            ws << i;
    if (ws.isEmpty())
        return false;
    const int i = c.pick(ws);
    s.windows[i]->foldersPage()->Button32->click();
    s.models[i].state = WindowModel::Elements;
    s.models[i].start(s.freshWork(s.models[i].component));
    LOG("w%1 back from the folders page (%2)", QString::number(i), s.models[i].component);
    return true;
}

bool actExit(Session &s, Choice &c)
{
    const int i = c.below(2);
    if (!s.windows[i]->close())
        s.fail(QStringLiteral("window %1 did not close").arg(i));
    s.windows[i] = std::make_unique<TFormKVMain>();
    s.models[i].state = WindowModel::Idle;
    LOG("w%1 exit, started again", QString::number(i));
    return true;
}

// The editor dies: no question, no clean-up; its journal waits for the next open.
bool actKill(Session &s, Choice &c)
{
    const int i = c.below(2);
    WindowModel &m = s.models[i];
    if (m.state != WindowModel::Idle)
        s.components[m.component].crashLeftovers = true;
    if (m.state == WindowModel::Elements && m.commands > 0) {
        ComponentModel &comp = s.components[m.component];
        comp.journalWaiting = true;
        comp.journalWork = m.work();
        s.waitingPictures[m.component] = pictureOf(*s.windows[i]);
    }
    s.windows[i] = std::make_unique<TFormKVMain>();
    LOG("w%1 killed (%2)", QString::number(i), m.state == WindowModel::Elements ? m.component : QStringLiteral("idle"));
    m.state = WindowModel::Idle;
    return true;
}

bool actOpen(Session &s, Choice &c)
{
    QList<int> ws;
    for (int i = 0; i < 2; ++i)
        if (s.models[i].state == WindowModel::Idle)
            ws << i;
    if (ws.isEmpty())
        return false;
    const int i = c.pick(ws);
    QStringList free;
    for (const QString &name : kComponents)
        if (s.holder(name) < 0)
            free << name;
    if (free.isEmpty())
        return false;
    const QString name = c.pick(free);
    ComponentModel &comp = s.components[name];
    s.restoreAnswer = c.chance(80) ? AnswerYes : AnswerNo;
    s.convertAnswer = c.chance(50) ? AnswerYes : AnswerNo;
    TFormKVMain &w = *s.windows[i];
    w.welcomePage()->Button3->click();
    const QList<QListWidgetItem *> items = w.chooseComponentPage()->ListBox1->findItems(name, Qt::MatchExactly);
    if (items.isEmpty()) {
        s.fail(QStringLiteral("%1 is not listed").arg(name));
        return true;
    }
    w.chooseComponentPage()->ListBox1->setCurrentItem(items.first());
    w.chooseComponentPage()->Button6->click();
    w.settingsPage()->Button7->click();
    QCoreApplication::processEvents();
    WindowModel &m = s.models[i];
    m.component = name;
    const bool asked = std::any_of(s.messages.cbegin(), s.messages.cend(),
                                   [](const MessageRequest &r) { return r.text.startsWith(kRestoreQuestion); });
    LOG("w%1 open %2%3", QString::number(i), name,
        asked ? (s.restoreAnswer == AnswerYes ? ", restored" : ", restore declined") : "");
    if (w.CurrentPage() != TFormKVMain::PageElements) {
        m.state = WindowModel::Idle;
        return true;
    }
    m.state = WindowModel::Elements;
    if (comp.journalWaiting && !asked)
        s.fail(QStringLiteral("%1: the work of the killed editor was not offered back").arg(name));
    if (comp.journalWaiting && asked && s.restoreAnswer == AnswerYes) {
        m.start(comp.journalWork);
        m.commands = 1;  // the restored work is unsaved: a kill before any command leaves it waiting again
        if (!(pictureOf(w) == s.waitingPictures.value(name)))
            s.fail(QStringLiteral("%1: the restored work differs from the work before the kill").arg(name));
    } else {
        m.start(s.freshWork(name));
    }
    comp.journalWaiting = false;
    comp.crashLeftovers = false;
    return true;
}

// A file of the author's own put into a committed element's folder (new, or over one of theirs).
bool actPutFile(Session &s, Choice &c)
{
    const QString name = c.pick(kComponents);
    ComponentModel &comp = s.components[name];
    QStringList ids;
    for (auto e = comp.elements.cbegin(); e != comp.elements.cend(); ++e)
        if (QFileInfo(ElementFolderPath(s.componentPath(name), e.key())).isDir())
            ids << e.key();
    if (ids.isEmpty())
        return false;
    const QString id = c.pick(ids);
    const QString rel = c.pick(kUserPaths);
    const QByteArray bytes = s.newUserFile();
    s.userFiles.removeOne(comp.elements[id].files.value(rel));  // a file of theirs the author replaces
    WriteRaw(ElementFolderPath(s.componentPath(name), id) + QLatin1Char('/') + rel, bytes);
    comp.elements[id].files[rel] = bytes;
    LOG("author puts %1 into %2/ID_%3", rel, name, id);
    return true;
}

// A folder left over by hand at the ID the next new element would take.
bool actLeftover(Session &s, Choice &c)
{
    const QString name = c.pick(kComponents);
    const QString path = s.componentPath(name);
    QSet<QString> used(s.components[name].elements.keyBegin(), s.components[name].elements.keyEnd());
    for (int i = 0; i < 2; ++i)
        if (s.models[i].state == WindowModel::Elements && s.models[i].component == name) {
            for (const QString &id : s.idsOf(i))
                used << id;
            for (const QString &id : s.windows[i]->session().PendingFolderDeletions)
                used << id;
        }
    int n = 1;
    while (used.contains(QString::number(n)) || QFileInfo::exists(ElementFolderPath(path, QString::number(n))))
        ++n;
    const QString rel = c.pick(kUserPaths);
    WriteRaw(ElementFolderPath(path, QString::number(n)) + QLatin1Char('/') + rel, s.newUserFile());
    LOG("a folder left over by hand: %1/ID_%2/%3", name, QString::number(n), rel);
    return true;
}

// Another program stops writing "Tirno.ini" in the middle of an element block.
bool actCutScript(Session &s, Choice &c)
{
    const QString name = c.pick(kComponents);
    ComponentModel &comp = s.components[name];
    if (s.holder(name) >= 0 || comp.journalWaiting || !comp.damagedScript.isEmpty())
        return false;
    const QString file = s.componentPath(name) + "/Tirno.ini";
    const QByteArray whole = ReadRaw(file);
    const QList<ElementRecord> recs = ScanElementScript(LoadLines(file).lines);
    if (recs.size() < 2)
        return false;
    // Cut after the last block's ID line and the next line.
    const int cutLine = recs.last().FirstLine + 3;
    QList<QByteArray> lines = whole.split('\n');
    QByteArray cut;
    for (int k = 0; k < cutLine && k < lines.size(); ++k)
        cut += lines[k] + '\n';
    WriteRaw(file, cut);
    comp.damagedScript = whole;
    comp.lostInCut = recs.last().Id;
    LOG("another program cut %1/Tirno.ini short inside element %2", name, recs.last().Id);
    return true;
}

bool actRepairScript(Session &s, Choice &c)
{
    const QString name = c.pick(kComponents);
    ComponentModel &comp = s.components[name];
    if (s.holder(name) >= 0 || comp.damagedScript.isEmpty())
        return false;
    WriteRaw(s.componentPath(name) + "/Tirno.ini", comp.damagedScript);
    comp.damagedScript.clear();
    comp.lostInCut.clear();
    LOG("the other program writes %1/Tirno.ini whole again", name);
    return true;
}

// Notepad saves "Hints.ini" as UTF-8 without a byte-order mark.
bool actNotepad(Session &s, Choice &c)
{
    const QString name = c.pick(kComponents);
    ComponentModel &comp = s.components[name];
    if (s.holder(name) >= 0 || comp.journalWaiting)
        return false;
    const QString file = s.componentPath(name) + "/Hints.ini";
    const QByteArray bytes = ReadRaw(file);
    // A file that holds UTF-8 already is left alone: whole, it is Notepad's own; mixed with
    // Windows-1251 lines (the author declined the conversion and then edited), Notepad reads it
    // all as ANSI and garbles its UTF-8 lines, which is Notepad's doing and not modelled here.
    for (const QByteArray &line : bytes.split('\n'))
        if (Utf8WithoutMarkLine(line))
            return false;
    WriteRaw(file, DecodeCp1251(bytes).toUtf8());
    LOG("Notepad saves %1/Hints.ini as UTF-8", name);
    return true;
}

} // namespace

// The action table: name, weight in a random walk, and the action.
const Action kActions[] = {
    {"add", 8, actAdd},
    {"edit", 8, actEdit},
    {"delete", 5, actDelete},
    {"move", 4, actMove},
    {"drop", 4, actDrop},
    {"copy", 6, actCopy},
    {"cut", 5, actCut},
    {"paste", 8, actPaste},
    {"duplicate", 4, actDuplicate},
    {"undo", 5, actUndo},
    {"redo", 3, actRedo},
    {"texts cell", 5, actCellEdit},
    {"texts import", 2, actImportCurrent},
    {"texts export", 2, actExportEarlier},
    {"texts import earlier", 2, actImportEarlier},
    {"commit", 8, actCommit},
    {"back", 2, actBack},
    {"back from folders", 4, actReenter},
    {"exit", 1, actExit},
    {"kill", 2, actKill},
    {"open", 10, actOpen},
    {"put file", 4, actPutFile},
    {"leftover folder", 2, actLeftover},
    {"script cut short", 1, actCutScript},
    {"script written whole", 2, actRepairScript},
    {"notepad utf-8", 1, actNotepad},
};

namespace {

constexpr int kActionCount = int(sizeof(kActions) / sizeof(kActions[0]));

int actionIndex(const QString &name)
{
    for (int k = 0; k < kActionCount; ++k)
        if (name == QLatin1String(kActions[k].name))
            return k;
    return -1;
}

// A walk as text: "name/seed" for each step, separated by ";".
QString walkText(const QList<WalkStep> &walk)
{
    QStringList parts;
    for (const WalkStep &step : walk)
        parts << QStringLiteral("%1/%2").arg(QLatin1String(kActions[step.action].name)).arg(step.seed);
    return parts.join(QLatin1Char(';'));
}

QList<WalkStep> walkFromText(const QString &text)
{
    QList<WalkStep> walk;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        walk << WalkStep{actionIndex(part.section(QLatin1Char('/'), 0, 0).trimmed()), part.section(QLatin1Char('/'), 1).toUInt()};
    return walk;
}

struct WalkResult
{
    QString failure;    // empty when every rule held
    QStringList log;    // what the actions did
    QList<WalkStep> walk;  // the steps that ran
};

// Runs one step in a session and checks every rule after it; false when a rule broke.
bool runStep(Session &s, const WalkStep &step)
{
    s.messages.clear();
    s.failureInjected = false;
    Choice choice(step.seed);
    if (!kActions[step.action].run(s, choice))
        return true;
    QCoreApplication::processEvents();
    if (!s.failureInjected)
        for (const MessageRequest &r : std::as_const(s.messages))
            if (r.kind == QLatin1String("error"))
                s.fail(QStringLiteral("an error box where nothing failed: ") + r.text.left(300));
    if (s.failure.isEmpty())
        s.checkAll();
    return s.failure.isEmpty();
}

// A new walk of `count` steps from a seed: each step an action that can run where the walk stands.
WalkResult generateWalk(quint32 seed, int count)
{
    WalkResult result;
    Session s;
    std::mt19937 rng(seed);
    int total = 0;
    for (const Action &a : kActions)
        total += a.weight;
    while (result.walk.size() < count) {
        int roll = int(rng() % unsigned(total)), k = 0;
        while (roll >= kActions[k].weight)
            roll -= kActions[k++].weight;
        const WalkStep step{k, quint32(rng())};
        const int logged = s.log.size();
        const bool ok = runStep(s, step);
        if (s.log.size() > logged || !ok)
            result.walk << step;
        if (!ok)
            break;
    }
    result.failure = s.failure;
    result.log = s.log;
    return result;
}

WalkResult replayWalk(const QList<WalkStep> &walk)
{
    WalkResult result;
    Session s;
    for (const WalkStep &step : walk) {
        if (step.action < 0)
            continue;
        result.walk << step;
        if (!runStep(s, step))
            break;
    }
    result.failure = s.failure;
    result.log = s.log;
    return result;
}

// The kind of a failure, to keep while shrinking: its text without numbers.
QString failureKind(const QString &failure)
{
    QString kind = failure.section(QLatin1Char(':'), 0, 1);
    kind.remove(QRegularExpression(QStringLiteral("[0-9]+")));
    return kind;
}

// The shortest walk that still fails the same way, by leaving out ever smaller runs of steps.
WalkResult shrinkWalk(const WalkResult &failing)
{
    WalkResult best = failing;
    const QString kind = failureKind(failing.failure);
    const int seconds = qEnvironmentVariableIsSet("TIRNO_SHRINK_SECONDS") ? qEnvironmentVariableIntValue("TIRNO_SHRINK_SECONDS") : 120;
    QElapsedTimer timer;
    timer.start();
    for (int chunk = qMax(1, int(best.walk.size()) / 2); chunk >= 1; chunk /= 2) {
        for (int at = 0; at < best.walk.size() && timer.elapsed() < seconds * 1000LL;) {
            QList<WalkStep> shorter = best.walk;
            shorter.remove(at, qMin(chunk, int(shorter.size()) - at));
            const WalkResult tried = replayWalk(shorter);
            if (!tried.failure.isEmpty() && failureKind(tried.failure) == kind)
                best = tried;
            else
                at += chunk;
        }
    }
    return best;
}

QString report(quint32 seed, const WalkResult &shrunk)
{
    return QStringLiteral("seed %1: %2\nshortest walk (%3 steps): %4\n  %5")
        .arg(seed)
        .arg(shrunk.failure)
        .arg(shrunk.walk.size())
        .arg(walkText(shrunk.walk), shrunk.log.join(QStringLiteral("\n  ")));
}

// A kept walk that waits for a fix elsewhere runs only when TIRNO_RUN_WAITING is set.
bool runWaiting() { return qEnvironmentVariableIsSet("TIRNO_RUN_WAITING"); }

} // namespace

class RandomSessionTest : public QObject
{
    Q_OBJECT

private slots:
    // The kept walks: a seed and a length (a new walk from the seed), or a walk as text (a failure
    // found once, shrunk). "needs" names what must be mended before the row can pass; such rows
    // are left out of the run until it is emptied.
    void keptWalks_data()
    {
        QTest::addColumn<uint>("seed");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("walk");
        QTest::addColumn<QString>("needs");
        // Walks of 60 steps that every rule holds for.
        for (uint seed : {1u, 2u, 7u})
            QTest::addRow("seed %u", seed) << seed << 60 << QString() << QString();
        // Walks that found a fault; a row runs once "needs" is emptied.
        // A pasted or added element took the ID of a folder left over by hand and with it the
        // leftover's files (the paste's own file of the same name was skipped).
        QTest::addRow("seed 3") << 3u << 60 << QString() << QString();
        QTest::addRow("seed 4") << 4u << 60 << QString() << QString();
        QTest::addRow("seed 9") << 9u << 60 << QString() << QString();
        QTest::addRow("seed 11") << 11u << 60 << QString() << QString();
        // Deleting the first element leaves a script whose first element may not stand first: the
        // commit writes it, moves the deleted folder to the trash, then refuses it, leaving a
        // script that fails the check and an element whose folder is gone. Once the commit checked
        // first, seed 10 found the refused commit clearing the undo history (its progress page).
        QTest::addRow("seed 10") << 10u << 60 << QString() << QString();
        QTest::addRow("seed 5") << 5u << 60 << QString() << QString();
        // A script cut short by another program is committed over (or written, then refused).
        QTest::addRow("seed 8") << 8u << 60 << QString() << QString();
        QTest::addRow("seed 12") << 12u << 60 << QString() << QString();
        // The trash refused a deleted element's folder and it was erased with the author's files.
        QTest::addRow("seed 6") << 6u << 60 << QString() << QString();
        // Found by the soak, both in the walk's own model: work restored and killed again before
        // any command is still waiting; an import of a file exported while Hints.ini was an
        // unconverted Notepad file matches the Russian texts as the editor read them.
        QTest::addRow("restored twice")
            << 0u << 0
            << QStringLiteral("open/2417227277;open/2308640943;duplicate/601268316;commit/2184908972;kill/2153799123;"
                              "open/2572078922;delete/3935469122;cut/3739158948;kill/3323812560;back/1287178765;"
                              "open/3552766300;kill/2658528460;open/518139357")
            << QString();
        // Found by the soak: with no trash folder to be made, Qt moved a deleted element's folder
        // into "files" below the current folder and called it trashed.
        QTest::addRow("no trash folder")
            << 0u << 0
            << QStringLiteral("open/1406198309;open/1822347883;put file/2310559609;delete/653178192;commit/820498406")
            << QString();
        // A folder made by hand at the ID a closed editor's unsaved work gave a new element: once
        // taken over when that work was restored and committed, it now goes to the trash first.
        QTest::addRow("leftover after the ID was given")
            << 0u << 0
            << QStringLiteral("open/2791000616;add/3913405321;kill/1687470919;leftover folder/3557396723;"
                              "open/2106752897;commit/158250244")
            << QString();
        // A new element's folder made by hand after its ID was given, then the element cut and
        // pasted: the cut took the hand-made files along as the element's own.
        QTest::addRow("cut of a new element over a hand-made folder")
            << 0u << 0
            << QStringLiteral("open/3275485538;open/1486881789;commit/4069020633;delete/270106047;add/4229591027;"
                              "delete/1851516750;leftover folder/807525453;undo/115096763;kill/432641387;"
                              "open/761845778;cut/89180065;paste/3829220438;commit/1399197665")
            << QString();
        // A label given the ID of a folder made by hand while the label was undone: labels have no
        // folders, so the folder is a leftover, not the label's.
        QTest::addRow("label over a hand-made folder")
            << 0u << 0
            << QStringLiteral("commit/111263717;open/3797357475;add/468585211;texts cell/3645544185;add/408432646;"
                              "delete/4130204644;delete/872876400;kill/3244697519;add/3956546958;texts cell/1406333158;"
                              "edit/2102430759;delete/1504614756;open/199699331;texts import/510638153;back/1323911251;"
                              "leftover folder/3681686573;undo/4044608556;put file/1488259959;commit/3425007991")
            << QString();
        // A paste with no element selected, then a cut of the element selected before it: the
        // walk once took the selection away behind the tree's back, and Cut stayed disabled.
        QTest::addRow("cut after a paste")
            << 0u << 0
            << QStringLiteral("open/2750632495;cut/4186161570;back/295090485;open/3919214848;add/973676489;"
                              "duplicate/269232488;paste/3663920878;cut/4129138863;paste/1656898455")
            << QString();
        QTest::addRow("import over unconverted hints")
            << 0u << 0 << QStringLiteral("notepad utf-8/3136251560;open/689201196;texts import/3413816274") << QString();
    }
    void keptWalks()
    {
        QFETCH(uint, seed);
        QFETCH(int, steps);
        QFETCH(QString, walk);
        QFETCH(QString, needs);
        if (!needs.isEmpty() && !runWaiting()) {
            qInfo("waits for a fix of its own (%s); TIRNO_RUN_WAITING=1 runs it", qPrintable(needs));
            return;
        }
        const WalkResult result = walk.isEmpty() ? generateWalk(seed, steps) : replayWalk(walkFromText(walk));
        if (!result.failure.isEmpty())
            QFAIL(qPrintable(report(seed, shrinkWalk(result))));
    }

    // TIRNO_SOAK_SECONDS=N: random seeds for N seconds; prints the sessions and actions run.
    // TIRNO_SOAK_SEED=N: the soak's walk of that one seed, as a failure report names it.
    void soak()
    {
        const int steps = qEnvironmentVariableIsSet("TIRNO_SOAK_STEPS") ? qEnvironmentVariableIntValue("TIRNO_SOAK_STEPS") : 80;
        if (qEnvironmentVariableIsSet("TIRNO_SOAK_SEED")) {
            const quint32 seed = qEnvironmentVariable("TIRNO_SOAK_SEED").toUInt();
            const WalkResult result = generateWalk(seed, steps);
            if (!result.failure.isEmpty())
                QFAIL(qPrintable(report(seed, shrinkWalk(result))));
            return;
        }
        const int seconds = qEnvironmentVariableIntValue("TIRNO_SOAK_SECONDS");
        if (seconds <= 0)
            return;
        QElapsedTimer timer;
        timer.start();
        std::mt19937 seeds(quint32(QDateTime::currentMSecsSinceEpoch()));
        int sessions = 0, actions = 0;
        QStringList failures;
        while (timer.elapsed() < seconds * 1000LL) {
            const quint32 seed = seeds() % 1000000000u;
            const WalkResult result = generateWalk(seed, steps);
            ++sessions;
            actions += int(result.walk.size());
            if (!result.failure.isEmpty()) {
                const QString text = report(seed, shrinkWalk(result));
                qWarning("%s", qPrintable(text));
                failures << text;
            }
        }
        qInfo("soak: %d sessions, %d actions, %d failures in %lld s", sessions, actions, int(failures.size()),
              timer.elapsed() / 1000);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("\n\n"))));
    }
};

QTEST_MAIN(RandomSessionTest)

#include "tst_randomsession.moc"
