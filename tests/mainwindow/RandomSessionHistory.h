// The random editing session's history actions, in the "История" tab of a window's element or
// folders page: a version restored, an element brought back from one, the history cleared. Included
// by the random-session actions alone, after their helpers and before their table.
#pragma once

#include "RandomSessionDriver.h"

#include "ContentManifest.h"
#include "ElementPage.h"
#include "FoldersPage.h"
#include "StoreError.h"
#include "TextFiles.h"
#include "VersionHistory.h"
#include "VersionHistoryTab.h"

namespace {

// A version of a component as the model sees a component: its script, its elements' texts (as
// either decoding reads them) and the files of their folders ("Increment.ini" aside, as the model
// keeps files).
struct VersionContent
{
    QByteArray scriptBytes;
    TextsSeen texts;
    QMap<QString, ModelFiles> files;  // by element ID
};

VersionContent versionContent(const Session &s, const QString &name, const QString &id)
{
    VersionContent content;
    const ContentStore store;
    QByteArray hints;
    for (const ManifestEntry &entry : ReadVersion(s.componentPath(name), id, store).entries) {
        if (entry.isFolder())
            continue;
        const qsizetype slash = entry.path.indexOf(QLatin1Char('/'));
        if (slash < 0) {
            if (entry.path.compare(QLatin1String("Tirno.ini"), Qt::CaseInsensitive) == 0)
                content.scriptBytes = ReadManifestContent(store, entry);
            else if (entry.path.compare(QLatin1String("Hints.ini"), Qt::CaseInsensitive) == 0)
                hints = ReadManifestContent(store, entry);
            continue;
        }
        const QString folder = entry.path.left(slash), relative = entry.path.mid(slash + 1);
        if (folder.startsWith(QLatin1String("ID_"), Qt::CaseInsensitive)
            && relative.compare(QLatin1String("Increment.ini"), Qt::CaseInsensitive) != 0)
            content.files[folder.mid(3)].insert(relative, ReadManifestContent(store, entry));
    }
    content.texts = textsOf(linesBothWays(content.scriptBytes), linesBothWays(hints));
    return content;
}

// A version the walk goes back to; one that does not read fails the walk (and is none).
std::optional<VersionContent> readVersion(Session &s, const QString &name, const QString &id)
{
    try {
        return versionContent(s, name, id);
    } catch (const StoreError &error) {
        s.fail(QStringLiteral("%1: version %2 does not read: %3").arg(name, id, error.text()));
        return std::nullopt;
    }
}

// An element's texts in a version: as the model noted them when the version was recorded (the
// version must hold them), else as the version reads.
ModelTexts versionTextsOf(Session &s, const QString &name, const QString &id, const VersionContent &version,
                          const QString &element)
{
    const std::optional<QMap<QString, ModelTexts>> noted = s.versionTexts.value(name).value(id);
    if (version.texts.value(element).isEmpty()) {
        s.fail(QStringLiteral("%1: version %2 has no texts of element %3").arg(name, id, element));
        return ModelTexts();
    }
    if (!noted)
        return version.texts.value(element).first();
    QString what;
    if (!noted->contains(element) || !textsMatch(version.texts.value(element), noted->value(element), &what))
        s.fail(QStringLiteral("%1: version %2 holds element %3 otherwise than it was committed: %4")
                   .arg(name, id, element, noted->contains(element) ? what : QStringLiteral("not committed then")));
    return noted->value(element);
}

// A window on its element page (or, with folders, its folders page too) and its history tab read
// afresh, or -1.
int historyWindow(Session &s, Choice &c, bool folders)
{
    QList<int> ws;
    for (int i = 0; i < 2; ++i)
        if (s.models[i].state == WindowModel::Elements || (folders && s.models[i].state == WindowModel::Folders))
            ws << i;
    if (ws.isEmpty())
        return -1;
    const int i = c.pick(ws);
    const bool elements = s.models[i].state == WindowModel::Elements;
    VersionHistoryTab *tab = elements ? s.windows[i]->elementPage()->HistoryTab : s.windows[i]->foldersPage()->HistoryTab;
    tab->refresh();
    return i;
}

VersionHistoryTab *historyTab(Session &s, int i)
{
    return s.models[i].state == WindowModel::Elements ? s.windows[i]->elementPage()->HistoryTab
                                                      : s.windows[i]->foldersPage()->HistoryTab;
}

// A version chosen in the tab's list (its difference with the component shown), or empty.
QString chooseVersion(VersionHistoryTab *tab, Choice &c)
{
    const int count = tab->HistoryList->topLevelItemCount();
    if (count == 0)
        return QString();
    QTreeWidgetItem *item = tab->HistoryList->topLevelItem(c.below(count));
    tab->HistoryList->setCurrentItem(item);
    QCoreApplication::processEvents();
    return item->text(0);
}

bool said(const Session &s, const QString &part)
{
    return std::any_of(s.messages.cbegin(), s.messages.cend(), [&](const MessageRequest &r) { return r.text.contains(part); });
}

// "Восстановить эту версию", answered yes: refused while the element page holds work not
// committed; else the component becomes the version (a file the restore did not look at, put by
// hand where the history never saw it, stays where it was) and the page starts from it.
bool actRestoreVersion(Session &s, Choice &c)
{
    const int i = historyWindow(s, c, true);
    if (i < 0)
        return false;
    TFormKVMain &w = *s.windows[i];
    WindowModel &m = s.models[i];
    const QString name = m.component, path = s.componentPath(name);
    VersionHistoryTab *tab = historyTab(s, i);
    const QString id = chooseVersion(tab, c);
    if (id.isEmpty())
        return false;
    const std::optional<VersionContent> read = readVersion(s, name, id);
    if (!read)
        return true;
    const VersionContent &version = *read;
    // A version recorded while another program had the script cut short is not one to go back to.
    if (!CheckElementScriptBytes(version.scriptBytes, path, true).isEmpty())
        return false;
    const bool refused = m.state == WindowModel::Elements && m.commands > 0;
    const QStringList versionsBefore = [&] {
        QStringList ids;
        for (const VersionInfo &v : ListVersions(path))
            ids << v.id;
        return ids;
    }();
    const std::optional<QMap<QString, ModelTexts>> textsBefore = s.committedTexts(name);
    tab->HistoryRestoreButton->click();
    QCoreApplication::processEvents();
    const bool refusal = said(s, QStringLiteral("несохранённые изменения"));
    LOG("w%1 restore version %2 of %3%4", QString::number(i), id, name, refusal ? ", refused: work not committed" : "");
    if (refusal != refused) {
        s.fail(QStringLiteral("%1: the restore was %2 with %3 commands since the page opened")
                   .arg(name, refusal ? QStringLiteral("refused") : QStringLiteral("not refused"))
                   .arg(m.commands));
        return true;
    }
    if (refused) {
        if (ListVersions(path).size() != versionsBefore.size())
            s.fail(QStringLiteral("%1: a refused restore recorded a version").arg(name));
        return true;
    }

    if (ReadRaw(path + "/Tirno.ini") != version.scriptBytes)
        s.fail(QStringLiteral("%1: the script restored is not version %2's").arg(name, id));
    if (w.session().WorkingScript != DecodeLineList(version.scriptBytes).lines)
        s.fail(QStringLiteral("window %1: the working script after the restore is not version %2's").arg(i).arg(id));
    // The versions the restore recorded: the state before it (when it had changed) and its result.
    for (const VersionInfo &v : ListVersions(path))
        if (!versionsBefore.contains(v.id) && v.cause == kVersionBeforeRestore)
            s.versionTexts[name].insert(v.id, textsBefore);
    ComponentModel &comp = s.components[name];
    QMap<QString, CommittedElement> restored;
    for (auto e = version.texts.cbegin(); e != version.texts.cend(); ++e) {
        CommittedElement element{versionTextsOf(s, name, id, version, e.key()), version.files.value(e.key())};
        // A file of the element's folder the version lacks may have stayed, unseen; none appears.
        const ModelFiles had = comp.elements.value(e.key()).files;
        for (auto f = had.cbegin(); f != had.cend(); ++f) {
            const QString file = ElementFolderPath(path, e.key()) + QLatin1Char('/') + f.key();
            if (!element.files.contains(f.key()) && QFileInfo(file).isFile() && ReadRaw(file) == f.value())
                element.files.insert(f.key(), f.value());
        }
        restored.insert(e.key(), element);
    }
    comp.elements = restored;
    comp.damagedScript.clear();
    comp.lostInCut.clear();
    if (m.state == WindowModel::Elements)
        m.start(s.freshWork(name));
    return true;
}

// "Вернуть элемент": an element the chosen version holds, selected in the difference, pasted at
// the tree's selection with its children and the files of their folders, as one step.
bool actBringBack(Session &s, Choice &c)
{
    const int i = historyWindow(s, c, false);
    if (i < 0)
        return false;
    const QString name = s.models[i].component;
    // The place first, as an author selects it in the tree before turning to the history.
    const QString at = pickPastePlace(s, c, i);
    VersionHistoryTab *tab = historyTab(s, i);
    const QString id = chooseVersion(tab, c);
    if (id.isEmpty())
        return false;
    QList<QTreeWidgetItem *> rows;
    for (QTreeWidgetItemIterator it(tab->HistoryDiffTree); *it; ++it) {
        tab->HistoryDiffTree->setCurrentItem(*it);
        if (tab->HistoryBringBackButton->isEnabled())
            rows << *it;
    }
    if (rows.isEmpty())
        return false;
    QTreeWidgetItem *row = c.pick(rows);
    tab->HistoryDiffTree->setCurrentItem(row);
    const QString element = row->text(0).section(QLatin1Char(':'), 0, 0).mid(3);
    const std::optional<VersionContent> read = readVersion(s, name, id);
    if (!read)
        return true;
    const VersionContent &version = *read;
    QList<ClipElement> from;
    const QList<ElementRecord> records = ScanElementScript(DecodeLineList(version.scriptBytes).lines);
    QList<int> inside;
    for (int k = 0; k < records.size(); ++k)
        if (records[k].Id == element || (records[k].Parent >= 0 && inside.contains(records[k].Parent))) {
            inside << k;
            from << ClipElement{versionTextsOf(s, name, id, version, records[k].Id), version.files.value(records[k].Id)};
        }
    s.stepOf(i, [&] { tab->HistoryBringBackButton->click(); },
             [&](WorkingModel &next, const QStringList &before, const QStringList &after) {
                 s.pasteEffect(next, before, after, from);
             });
    LOG("w%1 bring back element %2 of version %3 at %4 (%5)", QString::number(i), element, id,
        at.isEmpty() ? QStringLiteral("end") : at, name);
    return true;
}

// "Очистить историю", answered yes: no version is left, and the files stay as they are.
bool actClearHistory(Session &s, Choice &c)
{
    const int i = historyWindow(s, c, true);
    if (i < 0)
        return false;
    const QString name = s.models[i].component;
    VersionHistoryTab *tab = historyTab(s, i);
    if (tab->HistoryList->topLevelItemCount() == 0)
        return false;
    tab->HistoryClearButton->click();
    QCoreApplication::processEvents();
    LOG("w%1 clear the history of %2", QString::number(i), name);
    if (!ListVersions(s.componentPath(name)).isEmpty() || tab->HistoryList->topLevelItemCount() != 0)
        s.fail(QStringLiteral("%1: versions left after the history was cleared").arg(name));
    s.versionTexts[name].clear();
    return true;
}

} // namespace
