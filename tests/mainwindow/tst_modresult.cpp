// The "Что получит мод" tab: the files and scripts of the options ticked in the preview, by the
// chosen language and DLL variant, a clash between two ticked options, the elements the variant
// does not allow, and the double-click that opens a file's folder. With TIRNO_SCREENSHOT_DIR set,
// a picture of the tab with a clash is saved there.
#include "EditingFixture.h"
#include "ModResultView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

const QString kTanks = QStringLiteral("1_7_Demo_Author_Heavy_Tanks");

// Every row without children as "path | element | note", the path made of the rows above it.
QStringList rows(const ModResultView &view)
{
    QStringList out;
    std::function<void(QTreeWidgetItem *, const QString &)> walk = [&](QTreeWidgetItem *item, const QString &above) {
        const QString path = above.isEmpty() ? item->text(0) : above + '/' + item->text(0);
        if (item->childCount() == 0)
            out << QStringList{path, item->text(1), item->text(3)}.join(" | ");
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), path);
    };
    for (int i = 0; i < view.ModFiles->topLevelItemCount(); ++i)
        walk(view.ModFiles->topLevelItem(i), QString());
    return out;
}

} // namespace

class ModResultTest : public QObject
{
    Q_OBJECT

    // Ticks an option of the preview as a player would.
    static void tick(EditingFixture &f, const QString &id)
    {
        QWidget *frame = f.w().elementPage()->ElementPreview()->findChild<QWidget *>(f.w().elementPage()->ElementPreview()->objectName() + '_' + id);
        QVERIFY2(frame, qPrintable(id));
        if (auto *box = frame->findChild<QCheckBox *>())
            box->click();
        else if (auto *radio = frame->findChild<QRadioButton *>())
            radio->click();
        else
            QFAIL("no option to tick");
    }

    static ModResultView &show(EditingFixture &f, int language, int variant)
    {
        ModResultView &view = *f.w().elementPage()->ElementModResult;
        f.w().elementPage()->PageControl3->setCurrentWidget(&view);
        view.ModLanguage->setCurrentIndex(language);
        view.ModVariant->setCurrentIndex(variant);
        QCoreApplication::processEvents();
        return view;
    }

private slots:
    void choicesLanguagesAndVariants_data()
    {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<int>("language"); // 0 Russian, 1 English
        QTest::addColumn<int>("variant");  // 0 standard, 1 Tolmar, 2 Grenmoor
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("nothing ticked") << QStringList{} << 0 << 0
                                        << QStringList{"В предпросмотре не выбрано ни одного элемента. |  | "};
        QTest::newRow("the tank, Russian")
            << QStringList{"2"} << 0 << 0
            << QStringList{"Assets/XML/Text/HeavyTank_Text.xml | ID 2: Добавить тяжёлый танк | ",
                           "Assets/XML/Units/HeavyTank_UnitInfos.xml | ID 2: Добавить тяжёлый танк | ",
                           "XML-сценарии, которые выполнятся/XML/ProductionCost.xml | ID 3: Стоимость производства | "};
        QTest::newRow("the gun without Tolmar, English")
            << QStringList{"2", "6"} << 1 << 2
            << QStringList{"Assets/XML/Text/HeavyTank_Text.xml | ID 2: Add the heavy tank | ",
                           "Assets/XML/Units/HeavyTank_UnitInfos.xml | ID 2: Add the heavy tank | ",
                           "XML-сценарии, которые выполнятся/XML/ProductionCost.xml | ID 3: Production cost | ",
                           "Недоступны с DLL Grenmoor/ | ID 6: Long-barrelled gun (requires \"Tolmar\") | элемент не "
                           "доступен с этим вариантом DLL"};
        QTest::newRow("the gun with Tolmar")
            << QStringList{"2", "6"} << 0 << 1
            << QStringList{"Assets/XML/Text/HeavyTank_Text.xml | ID 2: Добавить тяжёлый танк | ",
                           "Assets/XML/Units/HeavyTank_UnitInfos.xml | ID 2: Добавить тяжёлый танк | ",
                           "XML-сценарии, которые выполнятся/XML/ProductionCost.xml | ID 3: Стоимость производства | ",
                           "XML-сценарии, которые выполнятся/XML Req_dll/Tlmr/LongGun.xml | ID 6: Длинноствольное орудие "
                           "(требует \"Tolmar\") | "};
    }

    void choicesLanguagesAndVariants()
    {
        QFETCH(QStringList, ticked);
        QFETCH(int, language);
        QFETCH(int, variant);
        QFETCH(QStringList, expected);
        EditingFixture f(kTanks);
        for (const QString &id : ticked)
            tick(f, id);
        QCOMPARE(rows(show(f, language, variant)), expected);
    }

    // The same file in two options: both ticked, the tab marks the clash naming both; a
    // double-click opens the folder that holds the file.
    void clashAndFolder()
    {
        EditingFixture f;
        const QString path = f.store() + kTanks;
        const QString armour = path + "/ID_4/Files for copy/Beyond the Sword/Assets/XML/Units/HeavyTank_UnitInfos.xml";
        WriteRaw(armour, "<armour/>");
        f.component = kTanks;
        f.answers = {AnswerNo};
        f.open(kTanks);
        f.w().settingsPage()->Button7->click();
        tick(f, "2");
        tick(f, "4");
        const ModResultView &view = show(f, 0, 0);
        const QStringList shown = rows(view);
        QVERIFY2(shown.contains("Assets/XML/Units/HeavyTank_UnitInfos.xml | ID 2: Добавить тяжёлый танк | Конфликт: "
                                "этот файл приносит и ID 4"),
                 qPrintable(shown.join('\n')));
        QVERIFY2(shown.contains("Assets/XML/Units/HeavyTank_UnitInfos.xml | ID 4: Усиленная броня | Конфликт: этот "
                                "файл приносит и ID 2"),
                 qPrintable(shown.join('\n')));
        const QString pictures = qEnvironmentVariable("TIRNO_SCREENSHOT_DIR");
        if (!pictures.isEmpty()) {
            f.w().show();
            QVERIFY(f.w().grab().save(pictures + "/mod-result.png"));
        }

        // Unticking the armour ends the clash at once.
        f.w().elementPage()->PageControl3->setCurrentIndex(0);
        tick(f, "4");
        QCOMPARE(rows(show(f, 0, 0)).filter("Конфликт").size(), 0);
        tick(f, "4");
        show(f, 0, 0);

        QTreeWidgetItem *file = view.ModFiles->findItems("HeavyTank_UnitInfos.xml", Qt::MatchExactly | Qt::MatchRecursive)
                                    .value(1);
        QVERIFY(file);
        emit view.ModFiles->itemDoubleClicked(file, 0);
        QCOMPARE(f.opened.size(), 1);
        QCOMPARE(QDir(f.opened.first()), QDir(QFileInfo(armour).absolutePath()));
    }

    // A duplicate's files wait for the commit: ticked with its original, the copy brings them and
    // clashes; a waiting file says when it arrives.
    void duplicateWithWaitingFiles()
    {
        EditingFixture f(kTanks);
        f.select("2");
        f.w().elementPage()->Clipboard->DuplicateButton->click();
        tick(f, "2");
        tick(f, "7");
        const QString clash = "Конфликт: этот файл приносит и ID ";
        QCOMPARE(rows(show(f, 0, 0)), (QStringList{
            "Assets/XML/Text/HeavyTank_Text.xml | ID 2: Добавить тяжёлый танк | " + clash + "7",
            "Assets/XML/Text/HeavyTank_Text.xml | ID 7: Добавить тяжёлый танк | " + clash + "2",
            "Assets/XML/Units/HeavyTank_UnitInfos.xml | ID 2: Добавить тяжёлый танк | " + clash + "7",
            "Assets/XML/Units/HeavyTank_UnitInfos.xml | ID 7: Добавить тяжёлый танк | " + clash + "2",
            "XML-сценарии, которые выполнятся/XML/ProductionCost.xml | ID 3: Стоимость производства | ",
            "XML-сценарии, которые выполнятся/XML/ProductionCost.xml | ID 8: Стоимость производства | будет "
            "скопирован в папку элемента при сохранении",
        }));
    }

    // A message row is not cut at the width of the first column.
    void messageTakesTheWholeRow()
    {
        EditingFixture f(kTanks);
        ModResultView &view = show(f, 0, 0);
        view.resize(800, 400);
        QTreeWidgetItem *message = view.ModFiles->topLevelItem(0);
        QVERIFY(message);
        QCOMPARE(message->text(0), QString("В предпросмотре не выбрано ни одного элемента."));
        view.ModFiles->setColumnWidth(0, 120);
        const int needed = view.ModFiles->fontMetrics().horizontalAdvance(message->text(0));
        // The first column's cell: the whole row where the row spans, else the column.
        const QRect cell = view.ModFiles->visualRect(view.ModFiles->model()->index(0, 0));
        QVERIFY2(cell.width() > needed, qPrintable(QString("%1 < %2").arg(cell.width()).arg(needed)));
    }

    // The folders page has the tab as well, on the committed component.
    void foldersPage()
    {
        EditingFixture f("7_4_Demo_Author_Game_Options");
        f.w().elementPage()->Button8->click(); // commit: the folders page
        QCOMPARE(f.w().CurrentPage(), int(TFormKVMain::PageFolders));
        QCOMPARE(f.w().foldersPage()->PageControl2->tabText(f.w().foldersPage()->PageControl2->indexOf(f.w().foldersPage()->FoldersModResult)), QString("Что получит мод"));
        QWidget *frame = f.w().foldersPage()->FoldersPreview()->findChild<QWidget *>(f.w().foldersPage()->FoldersPreview()->objectName() + "_2");
        QVERIFY(frame);
        frame->findChild<QCheckBox *>()->click(); // the era: the first radio button is chosen with it
        f.w().foldersPage()->PageControl2->setCurrentWidget(f.w().foldersPage()->FoldersModResult);
        QCOMPARE(rows(*f.w().foldersPage()->FoldersModResult),
                 QStringList{"Assets/XML/GameInfo/StartingEra.xml | ID 3: Древний мир | "});
    }
};

QTEST_MAIN(ModResultTest)
#include "tst_modresult.moc"
