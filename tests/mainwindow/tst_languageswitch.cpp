// The preview language on the element page and on the folders page: switching rebuilds the
// preview in the other language, keeps the selection, and changes no file and no working state.
// With TIRNO_SCREENSHOT_DIR set, pictures of both pages in both languages are saved there.
#include "EditingFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QTabWidget>

namespace {

const QString kOptions = QStringLiteral("7_4_Demo_Author_Game_Options");

// Every file and folder below the root with its bytes and time of change.
QMap<QString, QString> diskState(const QString &root)
{
    QMap<QString, QString> state;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // Milliseconds are kept so that a rewrite with the same bytes within the same second still
        // shows as a change.
        const QString stamp = info.lastModified().toString(Qt::ISODateWithMs);
        // A folder is known by its time alone, a file by its time followed by its bytes. Hex
        // carries binary content through a QString unharmed: a file holding "A" ends in 41.
        state.insert(info.filePath(), info.isDir() ? stamp : stamp + QString::fromLatin1(ReadRaw(info.filePath()).toHex()));
    }
    return state;
}

// The choice as the user makes it.
void choose(QComboBox *choice, const QString &text)
{
    const int index = choice->findText(text);
    // A failed QVERIFY leaves this helper, not the test that called it; the test is marked failed
    // and goes on.
    QVERIFY(index >= 0);
    choice->setCurrentIndex(index);
    // Setting the index from code does not emit activated(), which Qt keeps for the user's own
    // choice, so it is emitted by hand. It comes after the index is set, so a slot that reads the
    // box sees the new language.
    emit choice->activated(index);
}

void picture(QWidget &w, const QString &name)
{
    const QString folder = qEnvironmentVariable("TIRNO_SCREENSHOT_DIR");
    // The folder must exist already: save() creates none and returns false, which fails the check.
    if (!folder.isEmpty())
        QVERIFY(w.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

bool highlighted(QWidget *frame)
{
    // Compared with the frame's own Dark colour, so no fixed colour value is needed and the check
    // follows the palette in use.
    return frame->palette().color(QPalette::Window) == frame->palette().color(QPalette::Dark);
}

QString captionShown(QWidget *frame)
{
    const FrameParts parts = PartsOf(frame);
    // A frame with a check box carries its caption there; otherwise the caption label has it.
    return parts.checkBox ? parts.checkBox->text() : parts.caption->text();
}

QWidget *foldersFrame(TFormKVMain &w, const QString &id)
{
    // Matches by the id the frame displays and gives null when none fits. Look the frame up again
    // after a switch, because the preview is rebuilt and a pointer from before may be stale.
    for (QWidget *frame : w.foldersPage()->FoldersPreview()->ElementFrames())
        if (PartsOf(frame).id->text() == id)
            return frame;
    return nullptr;
}

} // namespace

class LanguageSwitchTest : public QObject
{
    Q_OBJECT

private slots:
    void elementPage()
    {
        EditingFixture f(kOptions);
        TFormKVMain &w = f.w();
        w.resize(1024, 680);
        // isVisible() is false for every child of a window that is not shown, so the visibility
        // checks at both ends of this test depend on this call.
        w.show();
        QCOMPARE(w.elementPage()->ElementPreviewLanguage->currentText(), QStringLiteral("Русский"));
        QVERIFY(w.elementPage()->ElementPreviewLanguage->isVisible());
        picture(w, QStringLiteral("preview-ru-element-page"));
        f.select(QStringLiteral("7"));
        // The three snapshots are copies taken after the selection and before the first switch, so
        // the comparisons at the end cover both switches and the two visits to the edit page
        // between them.
        const QMap<QString, QString> disk = diskState(f.dir.path());
        const QStringList script = w.session().WorkingScript;
        const auto steps = w.session().PendingSteps.pairs();

        choose(w.elementPage()->ElementPreviewLanguage, QStringLiteral("English"));
        QCOMPARE(w.PreviewLanguageShown, PreviewLanguage::English);
        QCOMPARE(w.elementPage()->ElementPreview()->NTCPanelX->text(), QStringLiteral("Game Options [ version 0.1, author: Demo Author ]"));
        QCOMPARE(captionShown(f.frame("7")), QStringLiteral("Siege weapons"));
        QCOMPARE(captionShown(f.frame("1")), QStringLiteral("Choose the options of a new game"));
        // The selection stays: the same node, its frame highlighted, its commands enabled.
        QCOMPARE(w.elementPage()->TreeView1->currentItem()->text(0), QStringLiteral("7 (CheckBox 1)"));
        QCOMPARE(w.session().SelectedElementId, QStringLiteral("7"));
        QVERIFY(highlighted(f.frame("7")));
        QVERIFY(w.elementPage()->Button12->isEnabled() && w.elementPage()->Button19->isEnabled() && w.elementPage()->Button24->isEnabled());
        // The demo leaves two level-2 check boxes without hints: both stand out.
        QCOMPARE(f.frame("8")->toolTip(), QStringLiteral("Не заполнено на английском языке: подсказка"));
        // Element 9 must have an empty tooltip, which shows that the note about a missing hint is
        // not put on every frame.
        QCOMPARE(f.frame("9")->toolTip(), QString());
        picture(w, QStringLiteral("preview-en-element-page"));

        // What the edit page loads does not depend on the language shown.
        for (const QString &id : {QStringLiteral("6"), QStringLiteral("11")}) {
            f.select(id);
            w.elementPage()->Button12->click();
            QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageEditElement));
            // The Russian text belongs in LabeledEdit11 and the English in LabeledEdit12, although
            // the preview is in English at this point.
            QCOMPARE(w.editElementPage()->LabeledEdit11->text(), id == "6" ? QStringLiteral("Стартовое золото")
                                                        : QStringLiteral("Настройки действуют в новой игре"));
            QCOMPARE(w.editElementPage()->LabeledEdit12->text(), id == "6" ? QStringLiteral("Starting gold")
                                                        : QStringLiteral("The settings take effect in a new game"));
            // Leaving the edit page this way must change nothing, as the working script and the
            // pending steps are compared with their copies below. click() works on a button that
            // is enabled even if it is not visible.
            w.addElementPage()->Button22->click();
        }

        choose(w.elementPage()->ElementPreviewLanguage, QStringLiteral("Русский"));
        QCOMPARE(captionShown(f.frame("7")), QStringLiteral("Осадные орудия"));
        // The loop above selected 11 last, so that is the selection the second switch has to keep,
        // not 7.
        QCOMPARE(w.elementPage()->TreeView1->currentItem()->text(0), QStringLiteral("11 (LABEL)"));
        QVERIFY(highlighted(f.frame("11")));
        QCOMPARE(w.session().WorkingScript, script);
        QCOMPARE(w.session().PendingSteps.pairs(), steps);
        QCOMPARE(diskState(f.dir.path()), disk);

        // The choice shows with the preview only.
        w.elementPage()->PageControl3->setCurrentIndex(1);
        QVERIFY(!w.elementPage()->ElementPreviewLanguage->isVisible());
    }

    void foldersPage()
    {
        EditingFixture f(kOptions);
        TFormKVMain &w = f.w();
        w.resize(1024, 680);
        w.show();
        w.elementPage()->Button8->click();
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageFolders));
        QTreeWidgetItemIterator it(w.foldersPage()->TreeView2);
        // The space after the 9 keeps a longer number that starts with 9 from matching.
        while (*it && !(*it)->text(0).startsWith(QStringLiteral("9 ")))
            ++it;
        // The iterator gives null at the end of the tree, so a missing node fails here and not in
        // the steps that rely on the selection.
        QVERIFY(*it);
        w.foldersPage()->TreeView2->setCurrentItem(*it);
        // Taken after Button8, because that click commits the component and may write to the disk.
        const QMap<QString, QString> disk = diskState(f.dir.path());
        const QStringList script = w.session().WorkingScript;

        choose(w.foldersPage()->FoldersPreviewLanguage, QStringLiteral("English"));
        // The box on the other page must follow, so the two pages share one language.
        QCOMPARE(w.elementPage()->ElementPreviewLanguage->currentText(), QStringLiteral("English"));
        QCOMPARE(captionShown(foldersFrame(w, "9")), QStringLiteral("Trebuchet"));
        QCOMPARE(w.foldersPage()->FoldersPreview()->NTCPanelX->text(), QStringLiteral("Game Options [ version 0.1, author: Demo Author ]"));
        QCOMPARE(w.session().SelectedElementId, QStringLiteral("9"));
        QVERIFY(highlighted(foldersFrame(w, "9")));
        QVERIFY(w.foldersPage()->Button35->isEnabled() && w.foldersPage()->Button31->isEnabled());
        w.foldersPage()->Button29->click();
        // The folder opened follows the preview language, hence Eng at the end of the path.
        // value(0) gives an empty string when nothing was opened, so that case fails the
        // comparison and does not stop the program.
        QCOMPARE(f.opened.value(0), f.componentPath() + QStringLiteral("/ID_9/Files for copy/Eng"));
        picture(w, QStringLiteral("preview-en-folders-page"));
        QCOMPARE(w.session().WorkingScript, script);
        QCOMPARE(diskState(f.dir.path()), disk);

        // Back on the element page, the preview stays in the language chosen.
        w.foldersPage()->Button32->click();
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageElements));
        QCOMPARE(captionShown(f.frame("9")), QStringLiteral("Trebuchet"));
    }
};

QTEST_MAIN(LanguageSwitchTest)
#include "tst_languageswitch.moc"
