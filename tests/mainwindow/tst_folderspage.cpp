// The element folders page: selection, the folder each button opens, the two modes and Back.
#include "WorkflowFixture.h"

#include "FrameParts.h"
#include "FrameTIRNOPanel.h"

#include <QLabel>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Serves both as the component name handed to open() and as the folder name under store() in the
// expected paths, so the two must stay identical.
const QString kTanks = QStringLiteral("1_7_Demo_Author_Heavy_Tanks");

// Opens the component's element page and presses its Next.
void openFoldersPage(WorkflowFixture &f, const QString &component)
{
    f.open(component);
    // The answer has to be in place before the click, because click() runs the connected handlers
    // before it returns. A failed QCOMPARE here leaves only this helper; the calling test goes on.
    f.answers = {AnswerNo};
    f.window->settingsPage()->Button7->click();
    QCOMPARE(f.window->CurrentPage(), int(TFormKVMain::PageElements));
    f.window->elementPage()->Button8->click();
    QCOMPARE(f.window->CurrentPage(), int(TFormKVMain::PageFolders));
}

// The node of TreeView2 whose text begins with the ID and a blank; the root for an empty ID.
QTreeWidgetItem *node(TFormKVMain &w, const QString &id)
{
    QTreeWidgetItem *root = w.foldersPage()->TreeView2->topLevelItem(0);
    if (id.isEmpty())
        return root;
    // The walk starts at the root itself and goes on through its descendants. The blank added to
    // the ID keeps "1" from matching a node that begins with "10 ". An ID that matches nothing
    // gives a null pointer.
    QTreeWidgetItemIterator it(root);
    for (; *it; ++it)
        if ((*it)->text(0).startsWith(id + QLatin1Char(' ')))
            return *it;
    return nullptr;
}

// Changes the current item as a user's click would, so the page reacts through the tree's own
// signals. An unknown ID fails at QVERIFY and returns before the null item reaches the tree,
// leaving the old selection in place.
void select(TFormKVMain &w, const QString &id)
{
    QTreeWidgetItem *item = node(w, id);
    QVERIFY(item);
    w.foldersPage()->TreeView2->setCurrentItem(item);
}

// The ten buttons that open a folder, from both modes. Button26 and Button27 are left out because
// they stay disabled even when an element is selected, and the tests check them separately.
QList<QToolButton *> folderButtons(TFormKVMain &w)
{
    return {w.foldersPage()->Button35, w.foldersPage()->Button25, w.foldersPage()->Button29, w.foldersPage()->Button23, w.foldersPage()->Button28, w.foldersPage()->Button30,
            w.foldersPage()->Button31, w.foldersPage()->Button34, w.foldersPage()->Button36, w.foldersPage()->Button37};
}

// The frame of an element in the folders page's preview.
QWidget *frameOf(TFormKVMain &w, const QString &id)
{
    for (QWidget *frame : w.foldersPage()->FoldersPreview()->ElementFrames())
        if (PartsOf(frame).id->text() == id)
            return frame;
    return nullptr;
}

// Reads the highlight from the frame's palette: it counts as highlighted when its Window colour
// equals its Dark colour. The frame must not be null, which frameOf returns for an ID that has no
// frame.
bool highlighted(QWidget *frame)
{
    return frame->palette().color(QPalette::Window) == frame->palette().color(QPalette::Dark);
}

} // namespace

// Each test builds its own WorkflowFixture and walks to the folders page, so no selection, mode or
// deleted folder carries over to the next one.
class FoldersPageTest : public QObject
{
    Q_OBJECT

private slots:
    // Each button opens its own folder of the selected element, in either mode.
    void buttonsOpenTheirFolders_data()
    {
        // The order of the columns must match the order of the values streamed into each row. The
        // folder is relative to the element's ID_ folder.
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("xml");
        QTest::addColumn<QString>("folder");
        QTest::newRow("Button35") << "Button35" << false << "Files for copy/Beyond the Sword";
        QTest::newRow("Button25") << "Button25" << false << "Files for copy/Rus";
        QTest::newRow("Button29") << "Button29" << false << "Files for copy/Eng";
        QTest::newRow("Button23") << "Button23" << false << "Files for copy/Req_dll/Standart dll";
        QTest::newRow("Button28") << "Button28" << false << "Files for copy/Req_dll/Tlmr";
        QTest::newRow("Button30") << "Button30" << false << "Files for copy/Req_dll/Grm";
        QTest::newRow("Button31") << "Button31" << true << "XML";
        QTest::newRow("Button34") << "Button34" << true << "XML Req_dll/Standart dll";
        QTest::newRow("Button36") << "Button36" << true << "XML Req_dll/Tlmr";
        QTest::newRow("Button37") << "Button37" << true << "XML Req_dll/Grm";
    }
    void buttonsOpenTheirFolders()
    {
        QFETCH(QString, button);
        QFETCH(bool, xml);
        QFETCH(QString, folder);
        WorkflowFixture f;
        openFoldersPage(f, kTanks);
        TFormKVMain &w = *f.window;
        // The element is selected while the page is still in copy mode, so the rows with xml set
        // also prove that the enabled state survives the switch by Button33.
        select(w, "5");
        if (xml)
            w.foldersPage()->Button33->click();
        // Looks the button up by object name, so the names in the table must equal the widgets'
        // objectName values.
        auto *pressed = w.findChild<QToolButton *>(button);
        QVERIFY(pressed->isEnabled());
        // isVisibleTo asks whether the button would show if the window did, so the check does not
        // need a window on screen.
        QVERIFY(pressed->isVisibleTo(&w));
        pressed->click();
        // Comparing the whole list also fails if a second folder was opened. For the Button25 row
        // the path is store() followed by 1_7_Demo_Author_Heavy_Tanks/ID_5/Files for copy/Rus;
        // store() has to end with a separator.
        QCOMPARE(f.opened, QStringList{f.store() + kTanks + "/ID_5/" + folder});
    }

    // Selecting moves the highlight and sets the selection state; labels and the root enable nothing.
    void selection()
    {
        WorkflowFixture f;
        openFoldersPage(f, kTanks);
        TFormKVMain &w = *f.window;
        QVERIFY(w.foldersPage()->FoldersPreview());
        for (QToolButton *button : folderButtons(w))
            QVERIFY(!button->isEnabled());

        select(w, "4");
        QCOMPARE(w.session().SelectedElementId, QStringLiteral("4"));
        QCOMPARE(w.session().SelectedFrameKind, 3);  // level-2 check box without a screenshot
        QVERIFY(highlighted(frameOf(w, "4")));
        // The XML buttons are enabled here too, although the page is in copy mode: enabling
        // follows the selection, visibility follows the mode.
        for (QToolButton *button : folderButtons(w))
            QVERIFY(button->isEnabled());
        QVERIFY(!w.foldersPage()->Button26->isEnabled());
        QVERIFY(!w.foldersPage()->Button27->isEnabled());

        select(w, "2");
        QCOMPARE(w.session().SelectedFrameKind, 2);  // level-1 check box with its screenshot
        QVERIFY(!highlighted(frameOf(w, "4")));
        QVERIFY(highlighted(frameOf(w, "2")));

        // The same node again changes nothing.
        w.session().SelectedFrameKind = 42;
        // The handler is called directly because setting the current item again emits no change
        // signal. The marker 42 would turn back into 2 if the handler worked out the state anew.
        w.foldersPage()->TreeView2Changing(node(w, "2"));
        QCOMPARE(w.session().SelectedFrameKind, 42);

        select(w, "1");  // the label
        QCOMPARE(w.session().SelectedFrameKind, 7);
        // The kind is 7 and not 0 here, so a non-zero kind alone does not enable the buttons.
        for (QToolButton *button : folderButtons(w))
            QVERIFY(!button->isEnabled());

        select(w, "");  // the root
        QCOMPARE(w.session().SelectedFrameKind, 0);
        for (QToolButton *button : folderButtons(w))
            QVERIFY(!button->isEnabled());
        for (QWidget *frame : w.foldersPage()->FoldersPreview()->ElementFrames())
            QVERIFY(!highlighted(frame));
    }

    // A folder deleted by hand meanwhile: nothing opens and nothing is said.
    void deletedFolderOpensNothing()
    {
        WorkflowFixture f;
        openFoldersPage(f, kTanks);
        TFormKVMain &w = *f.window;
        select(w, "6");
        // Deleted only after the selection, so the button is already enabled when its folder
        // disappears.
        DeleteFolder(f.store() + kTanks + "/ID_6/Files for copy/Rus");
        // Taken as a baseline, since the steps leading here may have produced messages of their
        // own.
        const qsizetype messages = f.messages.size();
        w.foldersPage()->Button25->click();
        QVERIFY(f.opened.isEmpty());
        QCOMPARE(f.messages.size(), messages);
    }

    // Next shows the XML mode; Back returns to the copy mode, and Back again to the element page.
    void modesAndBack()
    {
        WorkflowFixture f;
        openFoldersPage(f, kTanks);
        TFormKVMain &w = *f.window;
        QList<QWidget *> copy = {w.foldersPage()->Button35, w.foldersPage()->Button25, w.foldersPage()->Button29, w.foldersPage()->Button23, w.foldersPage()->Button28, w.foldersPage()->Button30, w.foldersPage()->Bevel1, w.foldersPage()->RichEdit1};
        QList<QWidget *> xml = {w.foldersPage()->Button31, w.foldersPage()->Button34, w.foldersPage()->Button36, w.foldersPage()->Button37, w.foldersPage()->Button26, w.foldersPage()->Button27, w.foldersPage()->Bevel2, w.foldersPage()->RichEdit2};
        // Requires every widget in the list to be in the given state; one exception makes it
        // false. That is why the hidden group is tested with shown(xml, false): negating
        // shown(xml, true) would pass with a single hidden widget. isHidden reads the widget's own
        // flag, whatever its parents do.
        auto shown = [](const QList<QWidget *> &widgets, bool visible) {
            for (QWidget *widget : widgets)
                if (widget->isHidden() == visible)
                    return false;
            return true;
        };
        QVERIFY(shown(copy, true) && shown(xml, false));
        QCOMPARE(w.foldersPage()->Label17->text(), QStringLiteral("Работа с папками элементов (файлы и папки для копирования)"));

        // Moved off the first tab beforehand, so that index 0 after the switch proves a reset.
        w.foldersPage()->PageControl2->setCurrentIndex(1);
        w.foldersPage()->Button33->click();
        QVERIFY(shown(copy, false) && shown(xml, true));
        QCOMPARE(w.foldersPage()->Label17->text(), QStringLiteral("Внесение изменений в XML-файлы"));
        QCOMPARE(w.foldersPage()->PageControl2->currentIndex(), 0);
        w.foldersPage()->Button33->click();  // again: nothing changes
        QVERIFY(shown(copy, false) && shown(xml, true));

        select(w, "3");
        QVERIFY(!w.foldersPage()->Button26->isEnabled() && !w.foldersPage()->Button27->isEnabled());

        // The first Back leaves only the XML mode; the page itself stays current.
        w.foldersPage()->Button32->click();
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageFolders));
        QVERIFY(shown(copy, true) && shown(xml, false));
        QCOMPARE(w.foldersPage()->Label17->text(), QStringLiteral("Работа с папками элементов (файлы и папки для копирования)"));

        w.foldersPage()->Button32->click();
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageElements));
        QVERIFY(!w.settingsPage()->ReenterFromFolders);
        QVERIFY(!w.foldersPage()->FoldersPreview());
        QCOMPARE(w.foldersPage()->TreeView2->topLevelItemCount(), 0);
        QVERIFY(w.elementPage()->ElementPreview());
        // Exactly six frames: the preview is filled once, with nothing left over from the earlier
        // visit.
        QCOMPARE(w.elementPage()->ElementPreview()->ElementFrames().size(), 6);
        QCOMPARE(w.elementPage()->PageControl3->currentIndex(), 0);
        // Fresh working copies from the committed files, and the element page can commit again.
        QVERIFY(QFileInfo::exists(f.store() + kTanks + "/Hints.temp"));
        w.elementPage()->Button8->click();
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageFolders));
        // A single root shows that the second visit filled an emptied tree and did not append to
        // the old one.
        QCOMPARE(w.foldersPage()->TreeView2->topLevelItemCount(), 1);
    }

    // The item pointer is kept across both clicks, so collapsing and expanding must work on the
    // existing nodes and not rebuild the tree.
    void collapseAndExpand()
    {
        WorkflowFixture f;
        openFoldersPage(f, kTanks);
        TFormKVMain &w = *f.window;
        QTreeWidgetItem *levelOne = node(w, "2");
        QVERIFY(levelOne->isExpanded());
        w.foldersPage()->Button42->click();
        QVERIFY(!levelOne->isExpanded());
        w.foldersPage()->Button43->click();
        QVERIFY(levelOne->isExpanded());
    }

    // A picture of the page to look at (kept under /tmp, not part of the project).
    void pageLooksRight()
    {
        WorkflowFixture f;
        openFoldersPage(f, kTanks);
        TFormKVMain &w = *f.window;
        w.show();
        select(w, "4");
        // Only the saving is checked; the picture is for the eye. The fixed file names mean each
        // run overwrites the pictures of the last.
        QVERIFY(w.grab().save(QDir::temp().filePath("tirno-folders-copy.png")));
        w.foldersPage()->Button33->click();
        QVERIFY(w.grab().save(QDir::temp().filePath("tirno-folders-xml.png")));
    }
};

// Supplies main() with the application object that widgets need, and runs the private slots. The
// moc include below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(FoldersPageTest)
#include "tst_folderspage.moc"
