// Unit description of the selected element: the editor opened for its folder, and deleting it.
#include "WorkflowFixture.h"

#include "FrameParts.h"
#include "FrameTIRNOPanel.h"
#include "UnitInfoUnitFormE.h"
#include "ViewerPaths.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

namespace {

const QString kTanks = QStringLiteral("1_7_Demo_Author_Heavy_Tanks");

void openElementPage(WorkflowFixture &f)
{
    f.open(kTanks);
    f.answers = {AnswerNo};
    f.window->Button7->click();
    QCOMPARE(f.window->CurrentPage(), int(TFormKVMain::PageElements));
}

// Whether an element's frame on the element page shows its unit-information button.
bool showsUnitInfo(TFormKVMain &w, const QString &id)
{
    for (QWidget *frame : w.ElementPreview()->ElementFrames()) {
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
        w.SelectedElementId = QStringLiteral("2");
        w.N2->trigger();
        SetModalWindowHandler({});
        QCOMPARE(opened, 1);
        QCOMPARE(UnitInfoPath(), f.store() + kTanks + "/ID_2/");
        QCOMPARE(strength, QStringLiteral("24"));
    }

    // N3 deletes both files and rebuilds: the frame loses its button and the selection is cleared.
    void deleteDescription()
    {
        WorkflowFixture f;
        openElementPage(f);
        TFormKVMain &w = *f.window;
        const QString folder = f.store() + kTanks + "/ID_2";
        QVERIFY(showsUnitInfo(w, "2"));
        w.SelectedElementId = QStringLiteral("2");
        w.SelectedFrameKind = 2;
        w.N3->trigger();
        QVERIFY(!QFileInfo::exists(folder + "/InfoBigRus.txt"));
        QVERIFY(!QFileInfo::exists(folder + "/InfoBigEng.txt"));
        QVERIFY(!showsUnitInfo(w, "2"));
        QCOMPARE(w.SelectedFrameKind, 0);
        QCOMPARE(f.messages.size(), 1);  // no question: only the settings page's
    }

    // Only one of the files: that one goes. Neither: nothing changes and nothing is rebuilt.
    void deleteWithOneOrNoFile()
    {
        WorkflowFixture f;
        openElementPage(f);
        TFormKVMain &w = *f.window;
        const QString folder = f.store() + kTanks + "/ID_4";
        WriteRaw(folder + "/InfoBigEng.txt", AnsiFile({"1", "2", "3", "4", "Text"}));
        w.SelectedElementId = QStringLiteral("4");
        w.N3->trigger();
        QVERIFY(!QFileInfo::exists(folder + "/InfoBigEng.txt"));

        TFrame2 *before = w.ElementPreview();
        w.SelectedFrameKind = 3;
        w.N3->trigger();
        QCOMPARE(w.ElementPreview(), before);
        QCOMPARE(w.SelectedFrameKind, 3);
    }
};

QTEST_MAIN(UnitInformationTest)
#include "tst_unitinformation.moc"
