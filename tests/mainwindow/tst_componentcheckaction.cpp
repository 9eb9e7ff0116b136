// The element page's "Проверить компонент": the check of the component with the page's working
// state, the window of findings, and the double-click that selects the element in the tree.
// With TIRNO_SCREENSHOT_DIR set, a picture of the window is saved there.
#include "ComponentCheckWindow.h"
#include "Cp1251.h"
#include "EditingFixture.h"

#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

const QString kTanks = QStringLiteral("1_7_Demo_Author_Heavy_Tanks");

struct Shown
{
    QString summary;
    QStringList rows; // "file|line|message"
    bool tableVisible = false;
};

} // namespace

class ComponentCheckActionTest : public QObject
{
    Q_OBJECT

    // Presses the button; `inspect` sees the window before it is deleted.
    static Shown pressCheck(EditingFixture &f, const std::function<void(TFormComponentCheck &)> &inspect = {})
    {
        Shown shown;
        SetModalWindowHandler([&](QDialog *dialog) {
            auto *window = qobject_cast<TFormComponentCheck *>(dialog);
            QVERIFY(window);
            shown.summary = window->CheckSummary->text();
            shown.tableVisible = !window->CheckFindings->isHidden();
            for (int i = 0; i < window->CheckFindings->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *row = window->CheckFindings->topLevelItem(i);
                shown.rows << row->text(1) + '|' + row->text(2) + '|' + row->text(3);
            }
            if (inspect)
                inspect(*window);
        });
        auto *button = f.w().findChild<QToolButton *>("ButtonCheckComponent");
        [&] { QVERIFY(button && button->isEnabled()); }();
        button->click();
        SetModalWindowHandler({});
        return shown;
    }

private slots:
    // The button stands after the help button, and the history's buttons after it, none on another
    // or on any other control of the page.
    void placedInTheToolBar()
    {
        EditingFixture f;
        QWidget *bar = f.w().elementPage()->BitBtn2->parentWidget();
        QList<QToolButton *> row;
        for (QWidget *widget : bar->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            auto *button = qobject_cast<QToolButton *>(widget);
            if (widget->isHidden()) // add and remove share a place
                continue;
            if (button && button->y() == f.w().elementPage()->BitBtn2->y())
                row << button;
        }
        for (QToolButton *button : row)
            for (QWidget *widget : bar->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                if (widget != button && !widget->isHidden() && !row.contains(widget))
                    QVERIFY2(!widget->geometry().intersects(button->geometry()),
                             qPrintable(button->objectName() + " lies on " + widget->objectName()));
        std::sort(row.begin(), row.end(), [](const QToolButton *a, const QToolButton *b) { return a->x() < b->x(); });
        QStringList names;
        for (qsizetype i = 0; i < row.size(); ++i) {
            names << row.at(i)->objectName();
            if (i > 0)
                QVERIFY2(row.at(i - 1)->geometry().right() < row.at(i)->x(), qPrintable(names.join(' ')));
        }
        QCOMPARE(names.mid(names.indexOf("BitBtn2")),
                 (QStringList{"BitBtn2", "ButtonCheckComponent", "UndoButton", "RedoButton"}));
    }

    // A component broken by hand in three ways, and an element deleted on the page (its entries
    // and folder go with the commit, so they are no findings).
    void findsEveryBreakAndSelectsTheElement()
    {
        EditingFixture f;
        const QString path = f.store() + kTanks;
        WriteRaw(path + "/ID_2/screenshot.jpg", "not a picture");
        WriteRaw(path + "/Alignment.ini", AnsiFile({"ID=1", "7"}));
        QDir().mkpath(path + "/ID_42");
        f.component = kTanks;
        f.open(kTanks);
        f.answers = {AnswerNo};
        f.w().settingsPage()->Button7->click();
        QCOMPARE(f.w().CurrentPage(), int(TFormKVMain::PageElements));
        f.select("6");
        f.answers.clear(); // Yes to the delete question
        f.w().elementPage()->Button19->click();
        QCOMPARE(f.w().session().PendingFolderDeletions, QStringList{"6"});

        const Shown shown = pressCheck(f, [&](TFormComponentCheck &window) {
            const QString folder = qEnvironmentVariable("TIRNO_SCREENSHOT_DIR");
            if (!folder.isEmpty()) {
                window.show();
                QVERIFY(window.grab().save(folder + "/component-check.png"));
            }
            // The screenshot's row concerns element 2: a double-click selects it in the tree.
            for (int i = 0; i < window.CheckFindings->topLevelItemCount(); ++i)
                if (window.CheckFindings->topLevelItem(i)->text(1).endsWith("screenshot.jpg"))
                    window.FindingActivated(window.CheckFindings->topLevelItem(i));
        });
        QVERIFY(shown.summary.startsWith("Ошибок: 1, предупреждений: 2."));
        QCOMPARE(shown.rows.size(), 3);
        QVERIFY2(shown.rows[0].startsWith("Alignment.temp|2|Элемент с ID = 1:"), qPrintable(shown.rows[0]));
        QVERIFY2(shown.rows[1].startsWith(QDir::toNativeSeparators("ID_2/screenshot.jpg") + "||Элемент с ID = 2: скриншот"),
                 qPrintable(shown.rows[1]));
        QVERIFY2(shown.rows[2].startsWith("ID_42||Папка ID_42"), qPrintable(shown.rows[2]));
        QVERIFY(f.w().elementPage()->TreeView1->currentItem());
        QCOMPARE(f.w().elementPage()->TreeView1->currentItem()->text(0).section(' ', 0, 0), QString("2"));
        QCOMPARE(f.w().session().SelectedElementId, QString("2"));
    }

    // A duplicate's files wait for the commit: the check sees them in the copies' folders, so the
    // copies change the mod and clash with their originals (a player can tick both).
    void duplicateWithWaitingFiles()
    {
        EditingFixture f(kTanks);
        f.select("2");
        f.w().elementPage()->Clipboard->DuplicateButton->click();
        QCOMPARE(f.scriptIds(), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
        QVERIFY(!f.w().session().PendingFileCopies.isEmpty());

        const Shown shown = pressCheck(f);
        QStringList brief;
        for (const QString &row : shown.rows)
            brief << QDir::fromNativeSeparators(row.section('|', 0, 0)) + ' '
                    + row.section('|', 2).section(" приносит в мод и элемент с ", 1).section(' ', 0, 2);
        QCOMPARE(brief, (QStringList{
            "ID_2/Files for copy/Beyond the Sword/Assets/XML/Units/HeavyTank_UnitInfos.xml ID = 7",
            "ID_2/Files for copy/Eng/Assets/XML/Text/HeavyTank_Text.xml ID = 7",
            "ID_2/Files for copy/Rus/Assets/XML/Text/HeavyTank_Text.xml ID = 7",
            "ID_4/Files for copy/Beyond the Sword/Assets/XML/Units/HeavyTank_Armour.xml ID = 9",
        }));
        QVERIFY2(shown.summary.startsWith("Ошибок: 0, предупреждений: 4."), qPrintable(shown.summary));
    }

    // The command-line programs' fixture of clashing options, opened in the window: the same
    // findings, from the working copies. Its "Hints.ini" was saved as UTF-8: the conversion is
    // offered first (declined here, so that the check still finds the file).
    void optionsThatClash()
    {
        EditingFixture f;
        const QString name = "7_4_Demo_Author_Game_Options";
        QDir(f.store() + name).removeRecursively();
        QVERIFY(CopyFolder(TIRNO_SOURCE_DIR "/tests/cli/fixtures/mod-files-store/" + name, f.store() + name));
        f.component = name;
        f.answers = {AnswerNo, AnswerNo}; // no conversion; keep the component's name
        f.open(name);
        QVERIFY2(f.messages.value(0).text.contains("Hints.ini (строка 2)"), qPrintable(f.messages.value(0).text));
        f.w().settingsPage()->Button7->click();
        QCOMPARE(f.w().CurrentPage(), int(TFormKVMain::PageElements));

        const Shown shown = pressCheck(f);
        QVERIFY2(shown.summary.startsWith("Ошибок: 1, предупреждений: 6."), qPrintable(shown.summary));
        QStringList brief;
        for (const QString &row : shown.rows)
            brief << QDir::fromNativeSeparators(row.section('|', 0, 1)) + ' ' + row.section('|', 2).section(':', 0, 0);
        QCOMPARE(brief, (QStringList{
            "Hints.temp|2 Файл сохранён в UTF-8 без метки BOM, а редактор и генератор читают его как Windows-1251",
            "ID_2/Files for copy/Beyond the Sword/Assets/XML/Units/Tank.xml| Элемент с ID = 2",
            "ID_2/Files for copy/Beyond the Sword/Assets/XML/Units/Tank.xml| Элемент с ID = 2",
            "ID_3/Files for copy/Beyond the Sword/Assets/XML/Units/Tank.xml| Элемент с ID = 3",
            "ID_7/Files for copy/Beyond the Sword/Assets/Art/tank.dds| Элемент с ID = 7",
            "ID_10| Элемент с ID = 10",
            "Tirno.ini|41 Элемент с ID = 11",
        }));
    }

    // Accepted, the conversion turns every UTF-8 file into Windows-1251 before the settings are read.
    void utf8FilesConvertedOnOpening()
    {
        EditingFixture f;
        const QString path = f.store() + kTanks;
        const QByteArray hints = ReadRaw(path + "/Hints.ini");
        WriteRaw(path + "/Hints.ini", DecodeCp1251(hints).toUtf8());
        WriteRaw(path + "/ID_2/InfoBigEng.txt", QString("Heavy tank\r\nТяжёлый танк\r\n").toUtf8());
        f.answers = {AnswerYes};
        f.open(kTanks);
        QCOMPARE(f.messages.size(), 1);
        QVERIFY(f.messages[0].text.contains(QDir::toNativeSeparators("ID_2/InfoBigEng.txt") + " (строка 2)"));
        QCOMPARE(ReadRaw(path + "/Hints.ini"), hints);
        QCOMPARE(ReadRaw(path + "/ID_2/InfoBigEng.txt"), EncodeCp1251("Heavy tank\r\nТяжёлый танк\r\n"));
        QCOMPARE(f.w().CurrentPage(), int(TFormKVMain::PageSettings));

        // Offered once: opening the component again asks nothing, even with a new UTF-8 file.
        WriteRaw(path + "/ID_2/InfoBigRus.txt", QString("Танк").toUtf8());
        f.w().welcomePage()->Button3->click();
        f.open(kTanks);
        QCOMPARE(f.messages.size(), 1);
    }

    void componentWithoutFindings()
    {
        EditingFixture f("4_1_Demo_Author_New_Resources");
        const Shown shown = pressCheck(f);
        QVERIFY(shown.summary.startsWith("Проверка не нашла"));
        QVERIFY(!shown.tableVisible);
    }
};

QTEST_MAIN(ComponentCheckActionTest)
#include "tst_componentcheckaction.moc"
