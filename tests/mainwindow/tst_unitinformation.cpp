// Unit description of the selected element: the editor opened for its folder, and deleting it.
#include "WorkflowFixture.h"

#include "FrameParts.h"
#include "ElementScript.h"
#include "FrameTIRNOPanel.h"
#include "UnitInfoUnitFormE.h"
#include "ViewerPaths.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUndoStack>
#include <QTextEdit>

namespace {

const QString kTanks = QStringLiteral("1_7_Demo_Author_Heavy_Tanks");

void openElementPage(WorkflowFixture &f)
{
    f.open(kTanks);
    f.answers = {AnswerNo};
    f.window->settingsPage()->Button7->click();
    QCOMPARE(f.window->CurrentPage(), int(TFormKVMain::PageElements));
}

// Whether an element's frame on the element page shows its unit-information button.
bool showsUnitInfo(TFormKVMain &w, const QString &id)
{
    for (QWidget *frame : w.elementPage()->ElementPreview()->ElementFrames()) {
        const FrameParts parts = PartsOf(frame);
        if (parts.id->text() == id)
            return parts.unitInfoButton && !parts.unitInfoButton->isHidden();
    }
    return false;
}

} // namespace

class UnitInformationTest : public QObject
{
    Q_OBJECT

private slots:
    // N2 opens the editor on the selected element's folder, filled from its files.
    void editorOpensOnTheElementFolder()
    {
        WorkflowFixture f;
        openElementPage(f);
        TFormKVMain &w = *f.window;
        QString strength;
        int opened = 0;
        SetModalWindowHandler([&](QDialog *window) {
            auto *editor = qobject_cast<TForm2 *>(window);
            QVERIFY(editor);
            ++opened;
            strength = editor->Edit1->text();
        });
        w.session().SelectedElementId = QStringLiteral("2");
        w.elementPage()->N2->trigger();
        SetModalWindowHandler({});
        QCOMPARE(opened, 1);
        QCOMPARE(UnitInfoPath(), f.store() + kTanks + "/ID_2/");
        QCOMPARE(strength, QStringLiteral("24"));
    }

    // N3 sends both files to the trash and rebuilds: the frame loses its button and the selection
    // is cleared; the element page's history stays, so an earlier duplicate can still be undone.
    void deleteDescription()
    {
        WorkflowFixture f;
        openElementPage(f);
        TFormKVMain &w = *f.window;
        const QString folder = f.store() + kTanks + "/ID_2";
        const QByteArray rus = ReadRaw(folder + "/InfoBigRus.txt");
        const QByteArray eng = ReadRaw(folder + "/InfoBigEng.txt");
        QTemporaryDir trash;
        QMap<QString, QByteArray> trashed;
        SetTrashCallForTesting([&](const QString &path, QString *inTrash, QString *) {
            *inTrash = trash.filePath(QFileInfo(path).fileName());
            trashed.insert(QFileInfo(path).fileName(), ReadRaw(path));
            return QFile::rename(path, *inTrash);
        });
        w.elementPage()->SelectElement("6");
        w.elementPage()->Clipboard->DuplicateButton->click();
        const QStringList duplicated = w.session().WorkingScript;
        QCOMPARE(w.elementPage()->History->ElementHistory->count(), 1);

        QVERIFY(showsUnitInfo(w, "2"));
        w.elementPage()->SelectElement("2");
        w.elementPage()->N3->trigger();
        UseTestTrash();
        QCOMPARE(trashed, (QMap<QString, QByteArray>{{"InfoBigRus.txt", rus}, {"InfoBigEng.txt", eng}}));
        QVERIFY(!QFileInfo::exists(folder + "/InfoBigRus.txt"));
        QVERIFY(!QFileInfo::exists(folder + "/InfoBigEng.txt"));
        QVERIFY(!showsUnitInfo(w, "2"));
        QCOMPARE(w.session().SelectedFrameKind, 0);
        QCOMPARE(f.messages.size(), 1);  // no question: only the settings page's

        QCOMPARE(w.session().WorkingScript, duplicated);
        QCOMPARE(w.elementPage()->History->ElementHistory->count(), 1);
        QVERIFY(w.elementPage()->History->UndoButton->isEnabled());
        w.elementPage()->History->UndoButton->click();
        QCOMPARE(ScanElementScript(w.session().WorkingScript).size(), 6);
    }

    // A file the trash refuses stays, and the error names it; the other one still goes.
    void refusedTrashKeepsTheFile()
    {
        WorkflowFixture f;
        openElementPage(f);
        TFormKVMain &w = *f.window;
        const QString folder = f.store() + kTanks + "/ID_2";
        const QByteArray rus = ReadRaw(folder + "/InfoBigRus.txt");
        SetTrashCallForTesting([&](const QString &path, QString *, QString *reason) {
            if (path.endsWith("InfoBigRus.txt")) {
                *reason = QStringLiteral("файл открыт в другой программе");
                return false;
            }
            return QFile::remove(path);
        });
        w.elementPage()->SelectElement("2");
        w.elementPage()->N3->trigger();
        UseTestTrash();
        QCOMPARE(ReadRaw(folder + "/InfoBigRus.txt"), rus);
        QVERIFY(!QFileInfo::exists(folder + "/InfoBigEng.txt"));
        QCOMPARE(f.messages.last().kind, QStringLiteral("error"));
        QVERIFY2(f.lastMessage().contains(QDir::toNativeSeparators(folder + "/InfoBigRus.txt")), qPrintable(f.lastMessage()));
    }

    // The item is enabled only for a selected element with a description, in the unit-information
    // menu and in the element menu of the tree.
    void itemOnlyForADescription()
    {
        WorkflowFixture f;
        openElementPage(f);
        TFormKVMain &w = *f.window;
        auto elementMenuItem = [&w] {
            w.elementPage()->Clipboard->ShowElementMenu(QPoint());
            w.elementPage()->Clipboard->ElementMenu->hide();
            for (QAction *action : w.elementPage()->Clipboard->ElementMenu->actions())
                if (action->text() == w.elementPage()->N3->text())
                    return action->isEnabled();
            return false;
        };
        QVERIFY(!QFileInfo::exists(f.store() + kTanks + "/ID_4/InfoBigRus.txt"));
        w.elementPage()->SelectElement("4");
        emit w.elementPage()->PopupMenu1->aboutToShow();
        QVERIFY(!w.elementPage()->N3->isEnabled());
        QVERIFY(!elementMenuItem());
        w.elementPage()->SelectElement("2");
        emit w.elementPage()->PopupMenu1->aboutToShow();
        QVERIFY(w.elementPage()->N3->isEnabled());
        QVERIFY(elementMenuItem());
        WriteRaw(f.store() + kTanks + "/ID_4/InfoBigEng.txt", AnsiFile({"1", "2", "3", "4", "Text"}));
        w.elementPage()->SelectElement("4");
        emit w.elementPage()->PopupMenu1->aboutToShow();
        QVERIFY(w.elementPage()->N3->isEnabled());
    }

    // Only one of the files: that one goes. Neither: nothing changes and nothing is rebuilt.
    void deleteWithOneOrNoFile()
    {
        WorkflowFixture f;
        openElementPage(f);
        TFormKVMain &w = *f.window;
        const QString folder = f.store() + kTanks + "/ID_4";
        WriteRaw(folder + "/InfoBigEng.txt", AnsiFile({"1", "2", "3", "4", "Text"}));
        w.session().SelectedElementId = QStringLiteral("4");
        w.elementPage()->N3->trigger();
        QVERIFY(!QFileInfo::exists(folder + "/InfoBigEng.txt"));

        TFrame2 *before = w.elementPage()->ElementPreview();
        w.session().SelectedFrameKind = 3;
        w.elementPage()->N3->trigger();
        QCOMPARE(w.elementPage()->ElementPreview(), before);
        QCOMPARE(w.session().SelectedFrameKind, 3);
    }
};

QTEST_MAIN(UnitInformationTest)
#include "tst_unitinformation.moc"
