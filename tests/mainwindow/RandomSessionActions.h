// The random editing session's actions, each an author's step in a window, and their table.
// Included by the random-session test alone.
#pragma once

#include "RandomSessionDriver.h"

namespace {

// ---- The action table ----

struct Action
{
    const char *name;
    // Relative share in a random walk: "open" with 10 is meant to come up ten times as often as
    // "exit" with 1.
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
    // pick on an empty list would ask for item 0, which does not exist, so that case is answered
    // first.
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
    // *id is already written when select refuses, so a caller must not use it after -1.
    return s.select(i, *id) ? i : -1;
}

// Both forms end as QString for QString::arg; plain text is read as UTF-8. Numbers have no
// overload here, so callers pass them through QString::number.
QString logArg(const QString &text) { return text; }
QString logArg(const char *text) { return QString::fromUtf8(text); }

// One line of the walk's log: the text with its %1, %2... filled in order.
template<typename... Args>
void logLine(Session &s, const char *format, const Args &...args)
{
    // Each arg() call fills the lowest %n still left, so the arguments go in from left to right
    // and must hold no %n of their own.
    QString line = QString::fromUtf8(format);
    ((line = line.arg(logArg(args))), ...);
    s.log << line;
}
#define LOG(...) logLine(s, __VA_ARGS__)

// Fills in the add page as an author would and confirms it. The new element's ID is chosen by the
// editor, so the model learns it by comparing the IDs before and after the click.
bool actAdd(Session &s, Choice &c)
{
    const int i = editingWindow(s, c);
    if (i < 0)
        return false;
    TFormKVMain &w = *s.windows[i];
    QString parent;
    // Four times in ten the new element goes under an existing one, which has to be selected
    // first. Otherwise, or with no elements yet, Button15 is pressed without a new selection.
    const bool child = c.chance(40) && !s.idsOf(i).isEmpty();
    if (child) {
        parent = c.pick(s.idsOf(i));
        s.select(i, parent);
    }
    (child ? w.elementPage()->Button24 : w.elementPage()->Button15)->click();
    if (w.CurrentPage() != TFormKVMain::PageAddElement)
        return false;
    // Set before the texts, because the visibility tests below read the page as it stands after
    // this choice.
    w.addElementPage()->ComboBox3->setCurrentIndex(c.below(w.addElementPage()->ComboBox3->count()));
    ModelTexts t{s.newText(true), s.newText(false), {}, {}};
    w.addElementPage()->LabeledEdit21->setText(t.captionRus);
    w.addElementPage()->LabeledEdit20->setText(t.captionEng);
    // isVisibleTo asks whether the field would show if the window did, so the test also holds for
    // a window that is not on screen. Without hint fields the model keeps both hints empty.
    if (w.addElementPage()->LabeledEdit19->isVisibleTo(&w)) {
        t.hintRus = c.chance(50) ? s.newText(true) : QString();
        t.hintEng = c.chance(50) ? s.newText(false) : QString();
        w.addElementPage()->LabeledEdit19->setText(t.hintRus);
        w.addElementPage()->LabeledEdit18->setText(t.hintEng);
    }
    if (w.addElementPage()->LabeledEdit23->isVisibleTo(&w))
        w.addElementPage()->LabeledEdit23->setText(QStringLiteral("10"));
    // When the page does not allow the add, it is left through Button22 and the action counts as
    // not run.
    if (!w.addElementPage()->Button21->isEnabled()) {
        w.addElementPage()->Button22->click();
        return false;
    }
    s.stepOf(i, [&] { w.addElementPage()->Button21->click(); },
             [&](WorkingModel &next, const QStringList &before, const QStringList &after) {
                 // Exactly one ID must be new. The log line is written in here too, as the ID is
                 // not known outside.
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
    // Starts from the texts the model expects now, so a field left untouched keeps its value. Each
    // assignment inside setText below gives the page and the model the same text.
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
    // Captured before the click, while the elements and their files are still part of the working
    // state.
    const QList<ClipElement> copy = s.copyOf(i, s.subtree(i, id));
    if (cut)
        s.clipboard = copy;
    s.stepOf(i, [&] { (cut ? w.elementPage()->Clipboard->CutButton : w.elementPage()->Button19)->click(); },
             [&](WorkingModel &next, const QStringList &before, const QStringList &after) {
                 // With the arguments swapped, added() yields the IDs that vanished, so the model
                 // follows the editor on which children went along with the selected element. With
                 // 1, 2, 3 before and 1 after, 2 and 3 are removed.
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
    // The effect is empty because WorkingModel is a map from ID to element and holds no order; the
    // move still goes through stepOf like the other edits.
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
    // Any element can be the target, the selected one included; CanDropSelectedElement below
    // decides whether the place is allowed.
    const QString target = c.pick(s.idsOf(i));
    QTreeWidgetItem *node = nullptr;
    // Nodes without a parent are skipped, so the component's own node cannot match; the ID is the
    // first word of a node's text.
    for (QTreeWidgetItemIterator it(w.elementPage()->TreeView1); *it; ++it)
        if ((*it)->parent() && (*it)->text(0).section(QLatin1Char(' '), 0, 0) == target)
            node = *it;
    const auto at = static_cast<DropPosition>(c.below(3));
    const std::optional<ElementPlace> place = node ? w.elementPage()->Drag->DropPlace(node, at) : std::nullopt;
    if (!place || !w.elementPage()->Drag->CanDropSelectedElement(*place))
        return false;
    s.stepOf(i, [&] { w.elementPage()->Drag->DropSelectedElement(*place); }, [](WorkingModel &, const QStringList &, const QStringList &) {});
    LOG("w%1 drop %2 at %3 (%4)", QString::number(i), id, target, QString::number(int(at)));
    return true;
}

bool actCopy(Session &s, Choice &c)
{
    QString id;
    const int i = withSelection(s, c, &id);
    if (i < 0)
        return false;
    // One clipboard serves both windows, so a copy made here can be pasted in the other one.
    // Copying changes no working state and so does not go through stepOf.
    s.clipboard = s.copyOf(i, s.subtree(i, id));
    s.windows[i]->elementPage()->Clipboard->CopyButton->click();
    LOG("w%1 copy %2 (%3)", QString::number(i), id, s.models[i].component);
    return true;
}

// Where a paste goes, as an author selects it in the tree first: an element (seven times in ten),
// or the component's own node, which selects none. Returns the element, or empty.
QString pickPastePlace(Session &s, Choice &c, int i)
{
    QString at;
    if (c.chance(70) && !s.idsOf(i).isEmpty()) {
        at = c.pick(s.idsOf(i));
        s.select(i, at);
    } else if (QTreeWidgetItem *root = s.windows[i]->elementPage()->TreeView1->topLevelItem(0)) {
        s.windows[i]->elementPage()->TreeView1->setCurrentItem(root);
        QCoreApplication::processEvents();
    }
    return at;
}

bool actPaste(Session &s, Choice &c)
{
    const int i = editingWindow(s, c);
    if (i < 0 || s.clipboard.isEmpty())
        return false;
    TFormKVMain &w = *s.windows[i];
    const QString at = pickPastePlace(s, c, i);
    const QList<ClipElement> from = s.clipboard;
    s.stepOf(i, [&] { w.elementPage()->Clipboard->PasteButton->click(); },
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
    // Takes the same copy as actCopy but leaves s.clipboard alone, so a later paste still gives
    // what was copied or cut before.
    const QList<ClipElement> from = s.copyOf(i, s.subtree(i, id));
    s.stepOf(i, [&] { s.windows[i]->elementPage()->Clipboard->DuplicateButton->click(); },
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
    // Undo needs a step behind and redo a step ahead: with three states and index 2, undo can run
    // and redo cannot.
    if (undo ? m.index == 0 : m.index + 1 >= m.history.size())
        return false;
    const int index = w.elementPage()->History->ElementHistory->index();
    (undo ? w.elementPage()->History->UndoButton : w.elementPage()->History->RedoButton)->click();
    QCoreApplication::processEvents();
    // The editor's own history index must move by exactly one, which shows that the click took
    // effect.
    if (w.elementPage()->History->ElementHistory->index() != index + (undo ? -1 : 1))
        s.fail(QStringLiteral("window %1: %2 did not run").arg(i).arg(undo ? "undo" : "redo"));
    m.index += undo ? -1 : 1;
    // An undo counts as a command too: undoing the first step brings the index back to 0 but
    // leaves commands above 0, so actKill still expects a journal.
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
    // Picks one of four columns, taken to follow one another as Russian caption, English caption,
    // Russian hint, English hint.
    int column = TextsTableModel::ColumnCaptionRus + c.below(4);
    ModelTexts t = s.models[i].work().value(id).texts;
    // A label has no hints, so a hint column moves back two places to the caption of the same
    // language: an offset of 3 becomes 1.
    const bool label = ScanElementScript(w.session().WorkingScript).at(FindElementIndex(s.records(i), id)).Kind == ElementKind::Label;
    if (label && column >= TextsTableModel::ColumnHintRus)
        column -= 2;
    const bool russian = column == TextsTableModel::ColumnCaptionRus || column == TextsTableModel::ColumnHintRus;
    // The chain of conditions below names the one field of t that matches the column, and the
    // assignment writes the new text there.
    const QString text = s.newText(russian);
    (column == TextsTableModel::ColumnCaptionRus   ? t.captionRus
     : column == TextsTableModel::ColumnCaptionEng ? t.captionEng
     : column == TextsTableModel::ColumnHintRus    ? t.hintRus
                                                   : t.hintEng) = text;
    s.stepOf(i, [&] { w.elementPage()->TextsTab->TextsModel->setData(w.elementPage()->TextsTab->TextsModel->index(w.elementPage()->TextsTab->TextsModel->rowOf(id), column), text, Qt::EditRole); },
             [&](WorkingModel &next, const QStringList &, const QStringList &) { next[id].texts = t; });
    LOG("w%1 texts cell %2 column %3", QString::number(i), id, QString::number(column));
    return true;
}

// Exports the window's texts to a file of the session's folder; returns its path.
QString exportTexts(Session &s, int i, const QString &name)
{
    const QString file = s.dir.filePath(name);
    // The handler answers the file question that the button raises. It refers to the local
    // variable file, so it has to be removed before this function returns.
    SetSaveFileDialogHandler([&](const QString &, const QString &) { return file; });
    s.windows[i]->elementPage()->TextsTab->ExportTextsButton->click();
    SetSaveFileDialogHandler({});
    return file;
}

// Imports a texts file: an English text of a row applies when the row's Russian is the element's
// Russian now, as the editor reads it (a Notepad UTF-8 file left unconverted is read as
// Windows-1251); an empty English cell changes nothing; Russian texts never change.
void importTexts(Session &s, int i, const QString &file)
{
    TFormKVMain &w = *s.windows[i];
    // The file and the Russian texts are read before the click, because what a row does depends on
    // the state the import starts from.
    const IncomingFile incoming = ReadTextsFile(ReadRaw(file));
    QHash<QString, ElementTexts> russianNow;
    const QString hints = AttributeFilePath(w.session().ComponentPath, AttributeFile::Hints, AttributeForm::Working);
    for (const ElementTexts &t : ReadComponentTexts(w.session().WorkingScript, LoadAttributeLines(hints).lines))
        russianNow.insert(t.id, t);
    SetOpenFileDialogHandler([&](const QString &, const QString &) { return file; });
    // The import shows a dialog, and pressing Apply from this handler lets the click below run
    // through. A disabled Apply is left alone.
    SetModalWindowHandler([](QDialog *dialog) {
        if (auto *apply = dialog->findChild<QPushButton *>(QStringLiteral("ImportTextsApply")); apply && apply->isEnabled())
            apply->click();
    });
    s.stepOf(i, [&] { w.elementPage()->TextsTab->ImportTextsButton->click(); },
             [&](WorkingModel &next, const QStringList &, const QStringList &) {
                 for (const IncomingTexts &row : incoming.rows) {
                     // Rows of elements that are gone, rows with no English value and rows with an
                     // empty one are passed over.
                     if (!next.contains(row.id) || !row.eng || row.eng->isEmpty())
                         continue;
                     ModelTexts &t = next[row.id].texts;
                     const ElementTexts now = russianNow.value(row.id);
                     // A row whose Russian is "A" while the element now says "B" is out of date,
                     // so its English is not expected to arrive.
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
    // The log length goes into the file name, so names differ from step to step as the log grows.
    const QString file = exportTexts(s, i, QStringLiteral("texts-%1.csv").arg(s.log.size()));
    // The translator fills in a few English texts.
    const IncomingFile read = ReadTextsFile(ReadRaw(file));
    // The translated file is built from the present working texts, then written over the exported
    // one. Its Russian therefore matches, and each English text that is not empty applies.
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
    // Texts may have changed since the export: importTexts lets a row apply where the Russian is
    // still the same, which can bring an older English text back.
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
        // The folder moves aside first, since its place must be free for the file. With no trash
        // there, this rename fails and leaves nothing to put back.
        QDir().rename(path, aside);
        WriteRaw(path, "not a folder");
    }
    ~RefusedTrash()
    {
        // The file goes first because QDir::rename does not replace an existing target.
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
    // With a chance of 12 in 100, failAt is the number of the write that fails, from 1 to 12; 0
    // means none.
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
    // The hook goes before any second try, so that try meets no failing write; it also refers to
    // locals of this function.
    SetWriteFailureHook({});
    // The commit writes its files one by one, each whole, so a failure halfway leaves some of them
    // new: the author, told what failed, commits again, and that commit must complete the work.
    const bool failed = failAt > 0 && writes >= failAt && w.CurrentPage() == TFormKVMain::PageElements;
    // With failAt 5 and a commit of three writes the count stops at 3, so nothing failed and the
    // button is not pressed again.
    if (failed)
        w.elementPage()->Button8->click();
#ifndef Q_OS_WIN
    // The trash stays refused through the second try and is restored here, ahead of the checks on
    // the outcome.
    refused.reset();
#endif
    const int page = w.CurrentPage();
    LOG("w%1 commit (%2)%3%4 -> page %5", QString::number(i), name,
        failAt ? QString(failed ? QStringLiteral(", write %1 fails, committed again") : QStringLiteral(", write %1 fails (not reached)")).arg(failAt)
               : QString(),
        refuseTrash ? ", the trash refuses" : "",
        QString::number(page));
    ComponentModel &comp = s.components[name];
    // The page shown tells the outcome. The folders page means the commit went through; still on
    // the element page, the window keeps its state and history.
    if (page == TFormKVMain::PageFolders) {
        if (!comp.damagedScript.isEmpty())
            s.fail(QStringLiteral("%1: the commit went through over a script cut short").arg(name));
        // Built aside because filesOf is asked while comp.elements still holds the previous
        // commit, where the files of an element that was not pasted are recorded.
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
    // No journal is marked as waiting, so the model expects nothing to be offered back at the next
    // open.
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
    // The model's old history ends with the commit: it starts again with one state, index 0 and no
    // commands, so there is nothing to undo.
    s.models[i].start(s.freshWork(s.models[i].component));
    LOG("w%1 back from the folders page (%2)", QString::number(i), s.models[i].component);
    return true;
}

bool actExit(Session &s, Choice &c)
{
    // Either window can be chosen, on whatever page it is. An orderly exit sets no journal or
    // leftover marks, unlike actKill.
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
    // A window that is not idle leaves working copies behind, on the folders page too; a waiting
    // journal needs the element page and at least one command.
    if (m.state != WindowModel::Idle)
        s.components[m.component].crashLeftovers = true;
    if (m.state == WindowModel::Elements && m.commands > 0) {
        ComponentModel &comp = s.components[m.component];
        comp.journalWaiting = true;
        comp.journalWork = m.work();
        // Taken from the dying window before it is replaced; actOpen compares it with the restored
        // one.
        s.waitingPictures[m.component] = pictureOf(*s.windows[i]);
    }
    // The window is destroyed without a call to close(), which is what sets a kill apart from an
    // exit.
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
    // Both answers are settled before the clicks, since the questions come up while the component
    // opens.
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
    // The component did not open. The journal and leftover marks stay, so a later open is still
    // expected to make the offer.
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
    // Cleared whatever the answer was: once declined, the work is not expected to be offered
    // again.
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
    // Has to run before the new bytes go into the map, because it looks up the old ones there. For
    // a new path the lookup gives empty bytes.
    s.userFiles.removeOne(comp.elements[id].files.value(rel));  // a file of theirs the author replaces
    WriteRaw(ElementFolderPath(s.componentPath(name), id) + QLatin1Char('/') + rel, bytes);
    // Entered under the committed element; an open window's model needs no change, since an
    // element that was not pasted takes its files from there.
    comp.elements[id].files[rel] = bytes;
    LOG("author puts %1 into %2/ID_%3", rel, name, id);
    return true;
}

// A folder left over by hand at the ID the next new element would take.
bool actLeftover(Session &s, Choice &c)
{
    const QString name = c.pick(kComponents);
    const QString path = s.componentPath(name);
    // IDs count as taken if committed, in use in a window that has this component open, or waiting
    // there for their folder to be deleted.
    QSet<QString> used(s.components[name].elements.keyBegin(), s.components[name].elements.keyEnd());
    for (int i = 0; i < 2; ++i)
        if (s.models[i].state == WindowModel::Elements && s.models[i].component == name) {
            for (const QString &id : s.idsOf(i))
                used << id;
            for (const QString &id : s.windows[i]->session().PendingFolderDeletions)
                used << id;
        }
    // Finds the lowest free number: with 1, 2 and 4 taken and no folder for 3 on disk, n stops at
    // 3.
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
    // A held component, one with a journal waiting and one already cut are left out, so these
    // states do not mix with a new cut.
    if (s.holder(name) >= 0 || comp.journalWaiting || !comp.damagedScript.isEmpty())
        return false;
    const QString file = s.componentPath(name) + "/Tirno.ini";
    // Kept as bytes so that actRepairScript can write back the same file.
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
    // An empty damagedScript is the mark of a whole script, so clearing it lets actCutScript
    // choose this component again.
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
    // The text is the same in another encoding, so the model is left as it is; toUtf8 adds no
    // byte-order mark.
    WriteRaw(file, DecodeCp1251(bytes).toUtf8());
    LOG("Notepad saves %1/Hints.ini as UTF-8", name);
    return true;
}

} // namespace

#include "RandomSessionHistory.h"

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
    {"restore version", 3, actRestoreVersion},
    {"bring back", 5, actBringBack},
    {"clear history", 1, actClearHistory},
};
