// The path a new author takes, end to end: a new component, every kind of element, an edit, a
// move and a delete, a screenshot and a unit description, the commit and the folders page in both
// modes, and back. With TIRNO_SCREENSHOT_DIR set, a picture of each page is saved there.
#include "EditingFixture.h"

#include "InfoIni.h"
#include "UnitInfo.h"
#include "Naming.h"
#include "UnitInfoUnitFormE.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

const QString kFolder = QStringLiteral("1_1_Tester_Siege_Weapons");

void picture(QWidget &w, const char *name)
{
    const QString folder = qEnvironmentVariable("TIRNO_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        QVERIFY(w.grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
}

} // namespace

class NewUserTest : public QObject
{
    Q_OBJECT

    // Adds an element through the add page: at the end, or as a child of the selected parent.
    static void add(EditingFixture &f, const QString &parent, int kind, const QString &rus, const QString &eng,
                    const std::function<void(TFormKVMain &)> &extra = {})
    {
        TFormKVMain &w = f.w();
        if (parent.isEmpty()) {
            w.elementPage()->Button15->click();
        } else {
            f.select(parent);
            w.elementPage()->Button24->click();
        }
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageAddElement));
        w.addElementPage()->ComboBox3->setCurrentIndex(kind);
        w.addElementPage()->ComboBox3Change();
        w.addElementPage()->LabeledEdit21->setText(rus);
        w.addElementPage()->LabeledEdit20->setText(eng);
        if (extra)
            extra(w);
        QVERIFY(w.addElementPage()->Button21->isEnabled());
        w.addElementPage()->Button21->click();
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageElements));
    }

private slots:
    void newAuthorsPath()
    {
        EditingFixture f;
        TFormKVMain &w = *f.window;
        w.show();
        picture(w, "0-welcome");
        w.Button4->click();
        picture(w, "2-about");
        w.Button5->click();
        w.welcomePage()->Button3->click();
        picture(w, "4-list");
        w.chooseComponentPage()->Button11->click();
        w.welcomePage()->Button1->click();
        w.settingsPage()->LabeledEdit1->setText(QStringLiteral("Siege Weapons"));
        w.settingsPage()->LabeledEdit2->setText(QStringLiteral("Осадные орудия"));
        w.settingsPage()->LabeledEdit4->setText(QStringLiteral("Tester"));
        w.settingsPage()->LabeledEdit5->setText(QStringLiteral("tester@kelvorn.example"));
        w.settingsPage()->LabeledEdit6->setText(QStringLiteral("http://kelvorn.example/topic-1"));
        picture(w, "1-settings");
        w.settingsPage()->Button7->click();
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageElements));
        QCOMPARE(ReadRaw(f.store() + kFolder + "/Tirno.ini"), QByteArray());
        f.component = kFolder;  // from here on the fixture's helpers work on the new component
        add(f, {}, 0, QStringLiteral("Осадные орудия"), QStringLiteral("Siege weapons"));                     // 1 label
        add(f, {}, 1, QStringLiteral("Катапульты и пушки"), QStringLiteral("Catapults and cannons"),
            [](TFormKVMain &w) { w.addElementPage()->CheckBox7->setChecked(true); });                                           // 2
        add(f, QStringLiteral("2"), 1, QStringLiteral("Стоимость"), QStringLiteral("Cost"), [](TFormKVMain &w) { // 3
            w.addElementPage()->LabeledEdit22->setText(QStringLiteral("10"));
            w.addElementPage()->LabeledEdit23->setText(QStringLiteral("90"));
            w.addElementPage()->LabeledEdit24->setText(QStringLiteral("30"));
            w.addElementPage()->LabeledEdit25->setText(QStringLiteral("5"));
        });
        add(f, QStringLiteral("2"), 0, QStringLiteral("Катапульта"), QStringLiteral("Catapult"));              // 4
        add(f, QStringLiteral("2"), 0, QStringLiteral("Пушка"), QStringLiteral("Cannon"));                     // 5
        add(f, {}, 1, QStringLiteral("Эпоха"), QStringLiteral("Era"),
            [](TFormKVMain &w) { w.addElementPage()->CheckBox17->setChecked(true); });                                          // 6
        add(f, QStringLiteral("6"), 2, QStringLiteral("Древность"), QStringLiteral("Antiquity"));              // 7
        add(f, QStringLiteral("6"), 2, QStringLiteral("Новое время"), QStringLiteral("Modern times"));         // 8
        add(f, QStringLiteral("7"), 0, QStringLiteral("Золото"), QStringLiteral("Gold"), [](TFormKVMain &w) {   // 9
            w.addElementPage()->LabeledEdit23->setText(QStringLiteral("100"));
        });
        add(f, {}, 1, QStringLiteral("Лишнее"), QStringLiteral("Spare"));                                      // 10
        picture(w, "5-elements");

        // Edit the label's caption, move the spare box above the era, then delete it.
        f.select(QStringLiteral("1"));
        w.elementPage()->Button12->click();
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageEditElement));
        picture(w, "6-edit");
        w.editElementPage()->LabeledEdit11->setText(QStringLiteral("Осадные орудия и эпохи"));
        w.editElementPage()->Button17->click();
        f.select(QStringLiteral("10"));
        w.elementPage()->Button16->click();
        // A new child goes first among its parent's children; the moved box goes above the era.
        QCOMPARE(f.scriptIds(), (QStringList{"1", "2", "3", "5", "4", "10", "6", "8", "7", "9"}));
        f.answers = {AnswerYes, AnswerYes};
        f.select(QStringLiteral("10"));
        w.elementPage()->Button19->click();
        QCOMPARE(f.scriptIds(), (QStringList{"1", "2", "3", "5", "4", "6", "8", "7", "9"}));
        w.elementPage()->Button15->click();
        picture(w, "7-add");
        w.addElementPage()->Button22->click();

        // The preview follows: a drop-down with both eras; the level-2 boxes take whole rows, since
        // a level-2 value editor comes later in the script.
        QCOMPARE(PartsOf(f.frame(QStringLiteral("6"))).dropDown->count(), 2);
        QCOMPARE(f.frame(QStringLiteral("4"))->width(), 795);

        // Commit: the folders page opens, and the store holds exactly the committed component.
        w.elementPage()->Button8->click();
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageFolders));
        picture(w, "9-folders-copy");
        const QString component = f.store() + kFolder;
        const QList<ElementRecord> saved = ScanElementScript(LoadLines(component + "/Tirno.ini").lines);
        QCOMPARE(saved.size(), 9);
        QCOMPARE(saved.first().CaptionRus, QStringLiteral("Осадные орудия и эпохи"));
        QCOMPARE(ReadRaw(component + "/Depend_groups.ini"), QByteArray("ID=2\r\n1\r\n"));
        QCOMPARE(ReadRaw(component + "/Combobox_list.ini"), QByteArray("ID=6\r\n1\r\n"));
        QCOMPARE(ReadRaw(component + "/ID_3/Increment.ini"), QByteArray("5\r\n"));
        QVERIFY(!QFileInfo::exists(component + "/ID_1"));
        for (const QString &id : QStringList{"2", "3", "4", "5", "6", "7", "8", "9"})
            for (const QString &sub : ElementFolderSubpaths())
                QVERIFY2(QFileInfo(component + "/ID_" + id + "/" + sub).isDir(), qPrintable(id + "/" + sub));
        for (const char *temp : {"Hints.temp", "Alignment.temp", "Requires_dll.temp", "Depend_groups.temp", "Combobox_list.temp"})
            QVERIFY(!QFileInfo::exists(component + "/" + temp));

        w.foldersPage()->Button33->click();
        picture(w, "9-folders-xml");
        w.foldersPage()->Button32->click();  // back to the copy mode
        w.foldersPage()->Button32->click();  // back to the element page
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageElements));

        // A screenshot and a unit description for the catapults.
        QTemporaryDir pictures;
        const QString shot = pictures.filePath(QStringLiteral("shot.jpg"));
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QVERIFY(image.save(shot, "JPG"));
        SetOpenFileDialogHandler([&](const QString &, const QString &) { return shot; });
        f.select(QStringLiteral("2"));
        w.elementPage()->Button13->click();
        SetOpenFileDialogHandler({});
        QCOMPARE(ReadRaw(component + "/ID_2/screenshot.jpg"), ReadRaw(shot));
        SetModalWindowHandler([](QDialog *window) {
            auto *editor = qobject_cast<TForm2 *>(window);
            editor->Edit1->setText(QStringLiteral("8"));
            editor->Memo1->setPlainText(QStringLiteral("Бросает камни."));
            editor->Memo2->setPlainText(QStringLiteral("Throws stones."));
            picture(*editor, "unit-information-editor");
            editor->Button1Click();
        });
        f.select(QStringLiteral("2"));
        w.elementPage()->N2->trigger();
        SetModalWindowHandler({});
        QCOMPARE(ParseUnitDescription(ReadAnsiLines(component + "/ID_2/InfoBigRus.txt")).strength, QStringLiteral("8"));
        // Every rebuild while the page is on screen shows its frames.
        for (QWidget *frame : w.elementPage()->ElementPreview()->ElementFrames())
            QVERIFY(frame->isVisible());
        picture(w, "5-elements-attached");
        // The preview's screenshot button opens the viewer on the copied picture.
        QString viewer;
        SetModalWindowHandler([&](QDialog *window) {
            viewer = QString::fromLatin1(window->metaObject()->className());
            picture(*window, "screenshot-viewer");
        });
        PartsOf(f.frame(QStringLiteral("2"))).buttons[1]->click();
        SetModalWindowHandler({});
        QCOMPARE(viewer, QStringLiteral("TForm5"));
        QVERIFY(f.messages.isEmpty() || f.messages.last().kind != QLatin1String("error"));
    }
};

QTEST_MAIN(NewUserTest)
#include "tst_newuser.moc"
