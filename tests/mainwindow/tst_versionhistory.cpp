// The "История" tab and the versions the window records: after a commit, a texts import, the
// settings page's Next; what a version differs in; restoring one; bringing an element back;
// clearing; a renamed or copied component keeping its history.
#include "EditingFixture.h"

#include "ComponentLock.h"
#include "ComponentTexts.h"
#include "CrashJournal.h"
#include "ElementPage.h"
#include "FoldersPage.h"
#include "SettingsPage.h"
#include "VersionHistory.h"
#include "VersionHistoryTab.h"

#include <QImage>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QUndoStack>

namespace {

const QString kTanks = QStringLiteral("1_7_Demo_Author_Heavy_Tanks");

enum class Change { DeleteElement, AddScreenshot, ReplaceScreenshot, ImportText, ImportUndone };

// The element page of the demo tanks, with the helpers the history's tests share.
struct HistoryFixture : EditingFixture
{
    QTemporaryDir pictures;

    HistoryFixture() : EditingFixture(kTanks) { window->show(); }

    VersionHistoryTab *elementTab() const { return w().elementPage()->HistoryTab; }
    VersionHistoryTab *foldersTab() const { return w().foldersPage()->HistoryTab; }
    QList<VersionInfo> versions() const { return ListVersions(componentPath()); }

    // Brings a page's history tab on screen (it reads the history then).
    VersionHistoryTab *show(bool onElementPage)
    {
        QTabWidget *tabs = onElementPage ? w().elementPage()->PageControl3 : w().foldersPage()->PageControl2;
        VersionHistoryTab *tab = onElementPage ? elementTab() : foldersTab();
        tabs->setCurrentIndex(0);
        tabs->setCurrentWidget(tab);
        return tab;
    }

    // Chooses a version in a tab's list.
    void choose(VersionHistoryTab *tab, const QString &id)
    {
        const QList<QTreeWidgetItem *> found = tab->HistoryList->findItems(id, Qt::MatchExactly, 0);
        QVERIFY2(found.size() == 1, qPrintable(id));
        tab->HistoryList->setCurrentItem(found.first());
    }

    // The row of the difference tree whose first column starts with the text, or null.
    static QTreeWidgetItem *diffRow(VersionHistoryTab *tab, const QString &start)
    {
        for (QTreeWidgetItemIterator it(tab->HistoryDiffTree); *it; ++it)
            if ((*it)->text(0).startsWith(start))
                return *it;
        return nullptr;
    }

    QString picture(const QColor &colour)
    {
        const QString path = pictures.filePath(colour.name().mid(1) + QStringLiteral(".jpg"));
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(colour);
        image.save(path, "JPG");
        return path;
    }

    // The window as a picture, when the tests are asked for pictures.
    void snapshot(const QString &name) const
    {
        const QString folder = qEnvironmentVariable("TIRNO_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QCoreApplication::processEvents();  // the layout follows the last texts first
        QVERIFY(window->grab().save(folder + QLatin1String("/history-") + name + QStringLiteral(".png")));
    }

    void addScreenshot(const QString &id, const QString &shot)
    {
        select(id);
        SetOpenFileDialogHandler([shot](const QString &, const QString &) { return shot; });
        w().elementPage()->Button13->click();
        SetOpenFileDialogHandler({});
    }

    void deleteElement(const QString &id)
    {
        select(id);
        answers = {AnswerYes, AnswerYes};
        w().elementPage()->Button19->click();
    }

    void importCaption(const QString &id, const QString &text)
    {
        TextChange change;
        change.id = id;
        change.field = TextField::Caption;
        change.language = TextLanguage::Russian;
        change.newText = text;
        w().elementPage()->TextsTab->ApplyImportedTexts({change});
    }

    void make(Change change)
    {
        switch (change) {
        case Change::DeleteElement: deleteElement(QStringLiteral("6")); break;
        case Change::AddScreenshot: addScreenshot(QStringLiteral("4"), picture(Qt::darkGreen)); break;
        case Change::ReplaceScreenshot:
            select(QStringLiteral("2"));
            answers = {AnswerYes, AnswerNo};  // the main one goes, the English one stays
            w().elementPage()->Button14->click();
            addScreenshot(QStringLiteral("2"), picture(Qt::darkRed));
            break;
        case Change::ImportText: importCaption(QStringLiteral("6"), QStringLiteral("Длинное орудие")); break;
        case Change::ImportUndone:
            importCaption(QStringLiteral("6"), QStringLiteral("Длинное орудие"));
            w().elementPage()->History->UndoClick();
            deleteElement(QStringLiteral("6"));
            break;
        }
    }

    void commit()
    {
        w().elementPage()->Button8->click();
        QCOMPARE(w().CurrentPage(), int(TFormKVMain::PageFolders));
    }

    // From the folders page back to the element page (the settings page's Next between).
    void backToElements()
    {
        w().foldersPage()->Button32->click();
        QCOMPARE(w().CurrentPage(), int(TFormKVMain::PageElements));
    }

    // The paths of a version's files.
    QStringList pathsOf(const QString &id) const
    {
        QStringList paths;
        for (const ManifestEntry &entry : ReadVersion(componentPath(), id).entries)
            paths << entry.path;
        return paths;
    }
};

} // namespace

Q_DECLARE_METATYPE(Change)

class VersionHistoryTest : public QObject
{
    Q_OBJECT

private slots:
    // Opening records the component; each commit after it is a version named for what made it,
    // listed newest first on both pages' tabs with its one-line summary.
    void commitRecordsAVersion_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("path");     // a path the new version holds ("-" before: it lacks it)
        QTest::newRow("element deleted") << Change::DeleteElement << kVersionOfCommit << "-ID_6";
        // Written to the folder during the work, before the commit: the commit's recording finds it.
        QTest::newRow("screenshot added") << Change::AddScreenshot << kVersionOfCommit << "ID_4/screenshot.jpg";
        QTest::newRow("texts imported") << Change::ImportText << kVersionOfTextsImport << "Tirno.ini";
        QTest::newRow("import undone") << Change::ImportUndone << kVersionOfCommit << "-ID_6";
    }
    void commitRecordsAVersion()
    {
        QFETCH(Change, change);
        QFETCH(QString, cause);
        QFETCH(QString, path);
        HistoryFixture f;
        QCOMPARE(f.versions().size(), 1);
        QCOMPARE(f.versions().first().cause, kVersionOfSettings);
        f.make(change);
        f.commit();
        f.messages.clear();

        const QList<VersionInfo> versions = f.versions();
        QCOMPARE(versions.size(), 2);
        QCOMPARE(versions.first().cause, cause);
        QVERIFY(!versions.first().summary.isEmpty());
        const QStringList paths = f.pathsOf(versions.first().id);
        if (path.startsWith('-'))
            QVERIFY(!paths.contains(path.mid(1)));
        else
            QVERIFY2(paths.contains(path), qPrintable(paths.join(' ')));
        // The version is the component as committed: nothing is left for a whole recording.
        QVERIFY(!RecordVersion(f.componentPath(), kVersionOfSettings, 0).isNew);

        for (bool onElementPage : {false, true}) {
            if (onElementPage)
                f.backToElements();
            VersionHistoryTab *tab = f.show(onElementPage);
            QCOMPARE(tab->HistoryList->topLevelItemCount(), f.versions().size());
            const QTreeWidgetItem *newest = tab->HistoryList->topLevelItem(0);
            QCOMPARE(newest->text(0), f.versions().first().id);
            QCOMPARE(newest->text(2), f.versions().first().cause);
            QCOMPARE(newest->text(3), SummaryText(f.versions().first().summary));
            QVERIFY(tab->HistorySize->text().contains(QStringLiteral("версий: %1").arg(f.versions().size())));
            QCOMPARE(tab->HistoryBringBackButton->isVisible(), onElementPage);
        }
        QCOMPARE(f.messages.size(), 0);
    }

    // A version chosen shows what differs from the component now.
    void choosingShowsTheDifference_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("row");    // the row of the difference tree
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("before");  // a text as the version holds it ("" for none)
        QTest::addColumn<QString>("after");
        QTest::newRow("element deleted") << Change::DeleteElement << "ID 6:" << "удалён" << "" << "";
        QTest::newRow("caption imported") << Change::ImportText << "ID 6:" << "изменён"
                                          << "Длинноствольное орудие (требует \"Tolmar\")" << "Длинное орудие";
        QTest::newRow("screenshot added") << Change::AddScreenshot << "screenshot.jpg" << "файл добавлен" << "" << "";
        QTest::newRow("screenshot replaced") << Change::ReplaceScreenshot << "screenshot.jpg" << "файл изменён" << ""
                                             << "";
    }
    void choosingShowsTheDifference()
    {
        QFETCH(Change, change);
        QFETCH(QString, row);
        QFETCH(QString, mark);
        QFETCH(QString, before);
        QFETCH(QString, after);
        HistoryFixture f;
        f.make(change);
        f.commit();
        f.messages.clear();
        VersionHistoryTab *tab = f.show(false);
        QVERIFY(!tab->HistoryRestoreButton->isEnabled());
        f.choose(tab, QStringLiteral("1"));
        QVERIFY(tab->HistoryRestoreButton->isEnabled());

        QTreeWidgetItem *item = HistoryFixture::diffRow(tab, row);
        QVERIFY2(item, qPrintable(row));
        QCOMPARE(item->text(1), mark);
        tab->HistoryDiffTree->setCurrentItem(item);
        f.snapshot(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
        if (row.endsWith(QLatin1String(".jpg"))) {
            QCOMPARE(tab->HistoryDetail->currentIndex(), 1);
            QCOMPARE(tab->HistoryScreenshotOld->pixmap().isNull(), mark == QStringLiteral("файл добавлен"));
            QVERIFY(!tab->HistoryScreenshotNew->pixmap().isNull());
            // Old and new differ as the pictures do (green and red, or none and green).
            QVERIFY(tab->HistoryScreenshotOld->pixmap().toImage() != tab->HistoryScreenshotNew->pixmap().toImage());
        } else {
            QCOMPARE(tab->HistoryDetail->currentIndex(), 0);
            QCOMPARE(tab->HistoryTexts->rowCount(), before.isEmpty() ? 0 : 1);
            if (!before.isEmpty()) {
                QCOMPARE(tab->HistoryTexts->item(0, 2)->text(), before);
                QCOMPARE(tab->HistoryTexts->item(0, 3)->text(), after);
            }
        }
        // The newest version is the component as it is.
        f.choose(tab, f.versions().first().id);
        QCOMPARE(tab->HistoryDiffTree->topLevelItemCount(), 0);
        QCOMPARE(f.messages.size(), 0);
    }

    // "Восстановить эту версию": asked first, refused while another editor holds the component or
    // the element page holds work, a waiting journal offered before it; restored, the page shows
    // the version and the restore is a version itself.
    void restore_data()
    {
        QTest::addColumn<bool>("onElementPage");
        QTest::addColumn<int>("situation");  // 0 none, 1 held by another editor, 2 journal waits, 3 work not committed
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("restored");
        QTest::addColumn<QString>("said");  // a part of the last message
        QTest::newRow("folders page, yes") << false << 0 << QList<int>{AnswerYes} << true << "Восстановить версию 1";
        QTest::newRow("element page, yes") << true << 0 << QList<int>{AnswerYes} << true << "Восстановить версию 1";
        QTest::newRow("no") << false << 0 << QList<int>{AnswerNo} << false << "Восстановить версию 1";
        QTest::newRow("held by another editor") << false << 1 << QList<int>{AnswerYes} << false
                                                << "открыт в другом окне редактора";
        QTest::newRow("journal taken back") << false << 2 << QList<int>{AnswerYes, AnswerYes} << false
                                            << "будут восстановлены, когда компонент откроется снова";
        QTest::newRow("journal dropped") << false << 2 << QList<int>{AnswerYes, AnswerNo} << true
                                         << "Восстановить их?";
        QTest::newRow("work not committed") << true << 3 << QList<int>{} << false << "несохранённые изменения";
    }
    void restore()
    {
        QFETCH(bool, onElementPage);
        QFETCH(int, situation);
        QFETCH(QList<int>, answers);
        QFETCH(bool, restored);
        QFETCH(QString, said);
        HistoryFixture f;
        const QByteArray script = f.raw(QStringLiteral("Tirno.ini"));
        f.deleteElement(QStringLiteral("2"));  // with its children and their folders
        f.commit();
        const QByteArray committed = f.raw(QStringLiteral("Tirno.ini"));
        if (onElementPage)
            f.backToElements();
        ComponentLock other;
        const QString journal = JournalPath(f.componentPath());
        if (situation == 1) {
            f.w().session().release();
            QVERIFY(other.acquire(f.componentPath()));
        } else if (situation == 2) {
            // As an editor that was closed without saving leaves it.
            CrashJournal waiting = f.w().session().journal(QString(), CommittedFilesDigest(f.componentPath()));
            waiting.changeCount = 1;
            WriteJournal(journal, waiting);
        } else if (situation == 3) {
            f.deleteElement(QStringLiteral("1"));
        }
        const int versionsBefore = int(f.versions().size());
        VersionHistoryTab *tab = f.show(onElementPage);
        f.choose(tab, QStringLiteral("1"));
        f.messages.clear();
        f.answers = answers;
        tab->HistoryRestoreButton->click();

        QVERIFY2(f.lastMessage().contains(said), qPrintable(f.lastMessage()));
        QCOMPARE(f.raw(QStringLiteral("Tirno.ini")), restored ? script : committed);
        QCOMPARE(QFileInfo(f.componentPath() + "/ID_2/screenshot.jpg").isFile(), restored);
        if (!restored) {
            QCOMPARE(int(f.versions().size()), versionsBefore);
            QCOMPARE(QFileInfo::exists(journal), situation >= 2);  // the waiting one, or the work's own
            RemoveJournal(journal);
            return;
        }
        QVERIFY(!QFileInfo::exists(journal));
        QCOMPARE(f.versions().first().cause, VersionOfRestore(QStringLiteral("1")));
        QCOMPARE(tab->HistoryList->topLevelItemCount(), f.versions().size());
        // The page shows the restored component; on the element page its work starts from it.
        QVERIFY(f.w().session().NodeIds.contains(QStringLiteral("2")));
        QVERIFY(f.w().session().holds(f.componentPath()));
        if (onElementPage) {
            QCOMPARE(f.w().elementPage()->History->ElementHistory->count(), 0);
            QCOMPARE(f.w().session().JournalChangeCount, 0);
            QCOMPARE(f.workingCopy(AttributeFile::Hints),
                     LoadAttributeLines(AttributeFilePath(f.componentPath(), AttributeFile::Hints, AttributeForm::Committed)).lines);
            // The restore can be taken back: the version before it is restored in turn.
            f.choose(tab, f.versions().at(1).id);
            f.answers = {AnswerYes};
            tab->HistoryRestoreButton->click();
            QCOMPARE(f.raw(QStringLiteral("Tirno.ini")), committed);
            QVERIFY(!f.w().session().NodeIds.contains(QStringLiteral("2")));
        }
    }

    // "Вернуть элемент": an element deleted and committed comes back from a version in a later
    // editor session as a paste, one step, with its children and the files of its folders, which
    // the commit writes.
    void bringBack_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("elements");  // with its children
        QTest::addColumn<QString>("place");  // the element selected for the paste ("" for none: at the end)
        QTest::newRow("with children and screenshots") << "2"
                                                       << QStringList{"screenshot.jpg", "eng_screenshot.jpg",
                                                                      "InfoBigRus.txt"}
                                                       << 5 << "";
        QTest::newRow("child, after a sibling") << "6" << QStringList{"XML Req_dll/Tlmr/LongGun.xml"} << 1 << "4";
    }
    void bringBack()
    {
        QFETCH(QString, id);
        QFETCH(QStringList, files);
        QFETCH(int, elements);
        QFETCH(QString, place);
        HistoryFixture f;
        QMap<QString, QByteArray> bytes;
        for (const QString &file : files)
            bytes.insert(file, f.raw("ID_" + id + "/" + file));
        f.deleteElement(id);
        f.commit();
        QVERIFY(!QFileInfo::exists(f.componentPath() + "/ID_" + id));

        // A later session: the editor closed and started again.
        f.window.reset();
        f.window = std::make_unique<TFormKVMain>();
        f.window->show();
        f.open(kTanks);
        f.answers = {AnswerNo};
        f.window->settingsPage()->Button7->click();
        QCOMPARE(f.w().CurrentPage(), int(TFormKVMain::PageElements));
        const QStringList idsBefore = f.scriptIds();
        if (!place.isEmpty())
            f.select(place);

        VersionHistoryTab *tab = f.show(true);
        f.choose(tab, QStringLiteral("1"));
        QVERIFY(!tab->HistoryBringBackButton->isEnabled());
        QTreeWidgetItem *row = HistoryFixture::diffRow(tab, "ID " + id + ":");
        QVERIFY(row);
        tab->HistoryDiffTree->setCurrentItem(row);
        QVERIFY(tab->HistoryBringBackButton->isEnabled());
        f.messages.clear();
        tab->HistoryBringBackButton->click();

        QVERIFY2(f.messages.isEmpty(), qPrintable(f.lastMessage()));
        QCOMPARE(f.w().elementPage()->PageControl3->currentIndex(), 0);
        QCOMPARE(f.w().elementPage()->History->ElementHistory->count(), 1);
        QCOMPARE(f.scriptIds().size(), idsBefore.size() + elements);
        const QString newId = f.w().session().SelectedElementId;
        QVERIFY(!newId.isEmpty() && !idsBefore.contains(newId));
        f.commit();
        for (const QString &file : files)
            QCOMPARE(f.raw("ID_" + newId + "/" + file), bytes.value(file));
        QCOMPARE(f.versions().first().cause, kVersionOfCommit);
        QCOMPARE(f.versions().first().summary.added, elements);
    }

    // "Очистить историю" asks first; cleared, the tab shows an empty history.
    void clear_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(AnswerYes);
        QTest::newRow("no") << int(AnswerNo);
    }
    void clear()
    {
        QFETCH(int, answer);
        HistoryFixture f;
        f.make(Change::DeleteElement);
        f.commit();
        VersionHistoryTab *tab = f.show(false);
        QCOMPARE(tab->HistoryList->topLevelItemCount(), 2);
        f.answers = {answer};
        tab->HistoryClearButton->click();
        QVERIFY(f.lastMessage().startsWith(QStringLiteral("Очистить историю компонента \"%1\"?").arg(kTanks)));
        const int left = answer == AnswerYes ? 0 : 2;
        QCOMPARE(int(f.versions().size()), left);
        QCOMPARE(tab->HistoryList->topLevelItemCount(), left);
        QVERIFY(tab->HistorySize->text().contains(QStringLiteral("версий: %1").arg(left)));
        QCOMPARE(tab->HistoryClearButton->isEnabled(), left > 0);
    }

    // A component renamed on the settings page takes its history along; one saved as new starts
    // with a copy of it.
    void settingsCarryTheHistory_data()
    {
        QTest::addColumn<int>("answer");  // to "Создать новый внешний компонент?"
        QTest::newRow("renamed") << int(AnswerNo);
        QTest::newRow("saved as new") << int(AnswerYes);
    }
    void settingsCarryTheHistory()
    {
        QFETCH(int, answer);
        HistoryFixture f;
        f.make(Change::DeleteElement);
        f.commit();
        f.backToElements();
        f.answers = {AnswerYes};
        f.w().elementPage()->Button9->click();  // back to the settings page, nothing to drop
        QCOMPARE(f.w().CurrentPage(), int(TFormKVMain::PageSettings));
        const QString old = f.componentPath();
        f.w().settingsPage()->LabeledEdit1->setText(QStringLiteral("Light Tanks"));
        const QString renamed = f.store() + f.w().settingsPage()->FolderNameFromFields();
        QVERIFY(renamed != old);
        f.answers = {answer};
        f.w().settingsPage()->Button7->click();
        QCOMPARE(f.w().CurrentPage(), int(TFormKVMain::PageElements));

        const QList<VersionInfo> carried = ListVersions(renamed);
        QCOMPARE(carried.size(), 3);  // the two before, and the new settings
        QCOMPARE(carried.first().cause, kVersionOfSettings);
        QCOMPARE(carried.at(1).cause, kVersionOfCommit);
        QCOMPARE(ListVersions(old).size(), answer == AnswerYes ? 2 : 0);
        QCOMPARE(f.show(true)->HistoryList->topLevelItemCount(), 3);
    }
};

QTEST_MAIN(VersionHistoryTest)
#include "tst_versionhistory.moc"
