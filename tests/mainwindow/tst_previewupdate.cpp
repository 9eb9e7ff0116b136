// The element page changes its tree and preview in place after a command. For random panels and
// random command sequences, with the author trying the panel in between, the tree and preview
// after every command must be those a whole build of the same working state shows with the same
// choices put in, and must answer the same click the same way.
#include "EditingFixture.h"

#include "AttributeFiles.h"
#include "ClipboardCommands.h"
#include "ComponentTexts.h"
#include "ElementHistory.h"
#include "FrameCommon.h"
#include "PreviewBehaviour.h"
#include "PreviewChoices.h"
#include "ScriptCheck.h"
#include "TextsTab.h"
#include "TextsTable.h"
#include "TreeDrag.h"
#include "UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QUndoStack>

#include <random>

namespace {

// The component folder that each run fills with a random panel and then opens.
const QString kComponent = QStringLiteral("7_4_Demo_Author_Game_Options");

// Everything a frame shows or keeps, one line per widget. Whether the frame itself is shown
// depends on where the preview is scrolled to (see framesInViewShown); a value editor's arrows are
// laid out when it is first shown, and fill it.
void describeWidget(QWidget *widget, QWidget *frame, int depth, QString &out)
{
    // True for the direct children of an UpDown. Their position and size are left out of the line,
    // so an editor that has been shown and one that has not yet still compare equal. The UpDown
    // itself keeps its geometry in the text.
    const bool arrow = qobject_cast<UpDown *>(widget->parentWidget()) != nullptr;
    // isVisibleTo(frame) tells whether the widget would show if its frame did, so a frame that is
    // itself hidden does not turn all its parts to "hidden". The background is read through the
    // palette, which brings colour changes into the comparison too.
    out += QString(depth * 2, QLatin1Char(' ')) + QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ')
           + widget->objectName()
           + (arrow ? QString() : QStringLiteral(" %1,%2 %3x%4").arg(widget->x()).arg(widget->y()).arg(widget->width()).arg(widget->height()))
           + (widget == frame ? QString() : widget->isVisibleTo(frame) ? QStringLiteral(" shown") : QStringLiteral(" hidden"))
           + (widget->isEnabled() ? QStringLiteral(" on") : QStringLiteral(" off")) + QStringLiteral(" tip=") + widget->toolTip()
           + QStringLiteral(" tag=") + QString::number(Tag(widget)) + QStringLiteral(" bg=")
           + widget->palette().color(widget->backgroundRole()).name();
    if (auto *label = qobject_cast<QLabel *>(widget))
        out += QStringLiteral(" text=") + label->text() + QStringLiteral(" align=") + QString::number(int(label->alignment()));
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        out += QStringLiteral(" text=") + button->text() + (button->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]"));
    // The items are written as well as the index, so two lists that stand at the same index but
    // hold other entries still differ.
    if (auto *list = qobject_cast<QComboBox *>(widget)) {
        for (int i = 0; i < list->count(); ++i)
            out += QStringLiteral(" item=") + list->itemText(i);
        out += QStringLiteral(" current=") + QString::number(list->currentIndex());
    }
    if (auto *upDown = qobject_cast<UpDown *>(widget))
        out += QStringLiteral(" range=%1..%2 at=%3 step=%4")
                   .arg(upDown->minimum())
                   .arg(upDown->maximum())
                   .arg(upDown->position())
                   .arg(upDown->increment());
    if (auto *field = qobject_cast<QLineEdit *>(widget))
        out += QStringLiteral(" text=") + field->text();
    out += QLatin1Char('\n');
    // children() keeps the order in which children were added, changed by raising or lowering
    // them. The text therefore also depends on that order: a frame with the same parts in another
    // order counts as different.
    for (QObject *child : widget->children())
        if (auto *childWidget = qobject_cast<QWidget *>(child))
            describeWidget(childWidget, frame, depth + 1, out);
}

// One text for the whole preview, so that two previews can be compared as strings. Frames are
// written in the order ElementFrames() gives, so frames in the wrong order differ even when each
// is right in itself.
QString describePreview(TFrame2 *header)
{
    QString out = QStringLiteral("header height %1\n").arg(header->height());
    for (QWidget *frame : header->ElementFrames())
        describeWidget(frame, frame, 0, out);
    return out;
}

// The frames that are in the scroll box's view, or any part of them, are on screen.
QString framesInViewShown(QScrollArea *scrollBox, TFrame2 *header)
{
    // The header's position in the viewport is minus the scroll offset, so negating it gives the
    // visible part in the header's own coordinates, the ones the frames' geometry is compared in.
    // With the header at y -120 and a viewport 90 high, the view covers rows 120 to 209.
    const QRect view(-header->pos(), scrollBox->viewport()->size());
    for (QWidget *frame : header->ElementFrames())
        if (frame->geometry().intersects(view) && !frame->isVisible())
            return QStringLiteral("frame %1 at %2 is in view but not shown").arg(frame->objectName()).arg(frame->y());
    return QString();
}

// One string for each element, so that QCOMPARE on the lists can point at the first entry that
// differs.
QStringList describeTexts(const QList<ElementTexts> &texts)
{
    QStringList out;
    for (const ElementTexts &e : texts)
        out << QStringList{e.id, QString::number(int(e.kind)), e.captionRus, e.captionEng, e.hintRus, e.hintEng}.join('|');
    return out;
}

// Writes the node and then its children, one step deeper, with text, image and open state. Which
// node is current is not written; the test checks that by itself.
void describeNode(QTreeWidgetItem *node, int depth, QString &out)
{
    out += QString(depth * 2, QLatin1Char(' ')) + node->text(0) + QLatin1Char(' ')
           + node->data(0, kNodeImageRole).toString() + (node->isExpanded() ? QStringLiteral(" open\n") : QStringLiteral("\n"));
    for (int i = 0; i < node->childCount(); ++i)
        describeNode(node->child(i), depth + 1, out);
}

// The first line where two descriptions part, with a few lines of context.
QString firstDifference(const QString &updated, const QString &built)
{
    // value(i) gives an empty string past the end, so a shorter text is compared as if padded with
    // empty lines. Lines are counted from 0. The two texts go into one arg() call, so a caption
    // with a percent sign and a digit is not taken for a placeholder.
    const QStringList a = updated.split(QLatin1Char('\n')), b = built.split(QLatin1Char('\n'));
    for (int i = 0; i < qMax(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            return QStringLiteral("line %1\n in place: %2\n whole:    %3").arg(i).arg(a.value(i), b.value(i));
    return QString();
}

// A whole build of the window's working state beside the window, with the window's choices put in.
struct WholeBuild
{
    QTreeWidget tree;
    QScrollArea scrollBox;
    // A member and not a local of the constructor, because the build is given its address and the
    // test goes on clicking in this preview after the constructor is done.
    PreviewBehaviour behaviour;
    TFrame2 *header = nullptr;
    QTreeWidgetItem *root = nullptr;

    // Reads the window's session, settings and choices but builds into widgets of its own, so the
    // window's preview can be compared before and after.
    explicit WholeBuild(TFormKVMain &w)
    {
        ElementPage *page = w.elementPage();
        // The same size as the window's scroll box, since the descriptions compare frame positions
        // and sizes.
        scrollBox.resize(page->ScrollBox1->size());
        scrollBox.show();  // the value editors lay out their parts when shown
        header = new TFrame2;
        // The name must be set before the build, which takes it as the component identifier below.
        header->setObjectName(page->ElementPreview()->objectName());
        const SettingsPage *settings = w.settingsPage();
        ProcessingFrame(header, &scrollBox,
                        {settings->LabeledEdit2->text(), settings->LabeledEdit3->text(), settings->LabeledEdit4->text(),
                         settings->LabeledEdit5->text(), settings->LabeledEdit6->text(), settings->LabeledEdit1->text()},
                        w.PreviewLanguageShown);
        root = new QTreeWidgetItem(&tree, QStringList{page->TreeView1->topLevelItem(0)->text(0)});
        // The build gets a pointer to this local object and not to the session's own, so whatever
        // it does with the steps leaves the window's state alone.
        PendingIncrements steps = w.session().PendingSteps;
        PreviewBuild build;
        build.script = w.session().WorkingScript;
        build.componentFolder = w.session().ComponentPath;
        build.componentIdentifier = header->objectName();
        build.pendingIncrements = &steps;
        build.behaviour = &behaviour;
        build.language = w.PreviewLanguageShown;
        BuildElementTree(build, root, header);
        // The choices can be put in only once the frames exist. They are taken from the window's
        // preview, so this comparison shows whether both previews look the same with those
        // choices, not whether the command kept the right ones.
        ApplyPreviewChoices(header, TakePreviewChoices(page->ElementPreview()));
        // The selection's highlight, as the window shows it.
        for (QWidget *frame : header->ElementFrames())
            if (w.session().SelectedFrameKind != 0 && PartsOf(frame).id->text() == w.session().SelectedElementId)
                SetFrameHighlighted(frame, true);
    }
};

// The lines of the component's files, ready to be written. Each entry in hints is three lines, the
// ID line, the Russian text and the English text; an entry in depend, dropDown or alignment is the
// ID line and one value.
struct Panel
{
    QStringList script;
    QStringList hints, depend, dropDown, alignment;
    QStringList ids;
};

// A random panel of labels and level-1 check boxes with their children, texts short and long,
// hints missing in one language or both, screenshots and unit descriptions in some folders.
Panel randomPanel(std::mt19937 &random, const QString &folder)
{
    // A number from 0 to n - 1. n must be above 0, as the remainder by 0 is undefined.
    auto below = [&](int n) { return int(random() % unsigned(n)); };
    // The texts cover a caption too long for a line and one with an ampersand, which Qt reads as a
    // mnemonic mark in button texts.
    const QStringList words = {QStringLiteral("Танк"), QStringLiteral("Эпоха игры"), QStringLiteral("R&D"),
                               QStringLiteral("Очень длинная надпись, которая займёт всю строку панели целиком и ещё немного"),
                               QStringLiteral("Пушка"), QString()};
    Panel p;
    int next = 1;
    // Appends one element with the next free number, so ids are unique and rise in script order,
    // and returns the id for the caller's attribute entries.
    auto add = [&](ElementKind kind, bool editor = false) {
        const QString id = QString::number(next++);
        // With six words below(5) gives 0 to 4, so the empty last word is not drawn and each
        // element has a Russian caption. The English one is empty about one time in five.
        const QString rus = words[below(words.size() - 1)];
        const QString eng = below(5) == 0 ? QString() : QStringLiteral("Eng ") + id;
        // The block comes as one text with CR LF line ends and is split, because the script is
        // kept as a list of lines. Only value editors get the three numbers; other kinds pass them
        // empty.
        p.script += MakeElementBlock(kind, id, eng, rus, editor ? QStringLiteral("0") : QString(),
                                     editor ? QStringLiteral("20") : QString(), editor ? QString::number(below(21)) : QString())
                        .split(QStringLiteral("\r\n"));
        // Two in three of the elements other than labels get an entry. Each language is then left
        // empty one time in four on its own, so an entry with both texts empty can occur.
        if (kind != ElementKind::Label && below(3) != 0)
            p.hints << QStringLiteral("ID=") + id << (below(4) ? QStringLiteral("Подсказка ") + id : QString())
                    << (below(4) ? QStringLiteral("Hint ") + id : QString());
        if (kind != ElementKind::Label && below(4) == 0)
            WriteRaw(folder + QStringLiteral("/ID_") + id + QStringLiteral("/screenshot.jpg"), "jpeg");
        if (kind != ElementKind::Label && below(6) == 0)
            WriteRaw(folder + QStringLiteral("/ID_") + id + QStringLiteral("/InfoBigRus.txt"), "1\r\n");
        p.ids << id;
        return id;
    };
    // From 3 to 12 top elements, about a quarter of them labels with an alignment from 1 to 3.
    const int tops = 3 + below(10);
    for (int t = 0; t < tops; ++t) {
        if (below(4) == 0) {
            const QString id = add(ElementKind::Label);
            p.alignment << QStringLiteral("ID=") + id << QString::number(1 + below(3));
            continue;
        }
        const QString id = add(ElementKind::CheckBox1);
        const int children = below(5);
        // Decided once for the whole group, so its children are either all radio buttons or all
        // check boxes. Only a radio group can get the value 1 in dropDown.
        const bool radios = below(3) == 0;
        p.depend << QStringLiteral("ID=") + id << QString::number(below(2));
        p.dropDown << QStringLiteral("ID=") + id << QString::number(radios ? below(2) : 0);
        // Elements are appended in script order: the group's own value editor comes straight after
        // its check box and before the children, and a child's editor straight after that child.
        if (below(3) == 0)
            add(ElementKind::ValueEditor1, true);
        for (int c = 0; c < children; ++c) {
            if (radios) {
                add(ElementKind::RadioButton);
            } else {
                add(ElementKind::CheckBox2);
                if (below(3) == 0)
                    add(ElementKind::ValueEditor2, true);
            }
        }
    }
    p.script << QStringLiteral("{END_SCRIPT}");
    return p;
}

struct UpdateFixture : EditingFixture
{
    // The one generator for the panel, the commands and the clicks, so the seed decides the whole
    // run. An added or removed draw shifts every later one, and the same seed then gives another
    // run.
    std::mt19937 random;
    int below(int n) { return int(random() % unsigned(n)); }

    explicit UpdateFixture(unsigned seed) : random(seed)
    {
        const QString folder = store() + kComponent;
        // The random ids start at 1 again, so folders left from the stored component would
        // otherwise lend their files to new elements with the same numbers.
        for (const QString &name : QDir(folder).entryList({QStringLiteral("ID_*")}, QDir::Dirs))
            QDir(folder + QLatin1Char('/') + name).removeRecursively();
        Panel panel;
        // The check reads the file, so each attempt is written before it is tested. A panel for
        // which the check reports something is thrown away and the next one is drawn from the same
        // generator.
        do {
            panel = randomPanel(random, folder);
            WriteRaw(folder + QStringLiteral("/Tirno.ini"), AnsiFile(panel.script));
        } while (!CheckElementScript(folder + QStringLiteral("/Tirno.ini")).isEmpty());
        // Written only after the script is accepted, so the entries belong to the final panel's
        // ids, and before open() so that the component is opened with them.
        WriteRaw(folder + QStringLiteral("/Hints.ini"), AnsiFile(panel.hints));
        WriteRaw(folder + QStringLiteral("/Depend_groups.ini"), AnsiFile(panel.depend));
        WriteRaw(folder + QStringLiteral("/Combobox_list.ini"), AnsiFile(panel.dropDown));
        WriteRaw(folder + QStringLiteral("/Alignment.ini"), AnsiFile(panel.alignment));
        component = kComponent;
        open(kComponent);
        answers = {AnswerNo};
        window->settingsPage()->Button7->click();
        // Drops what was reported while opening, so that lastMessage() in a failure belongs to a
        // command.
        messages.clear();
        window->show();
    }

    // Asked anew each time, because commands add, delete and move elements.
    QStringList ids() const { return scriptIds(); }

    // False on an empty panel, where nothing is selected and no number is drawn; below(0) would
    // have no meaning there.
    bool selectSome()
    {
        if (ids().isEmpty())
            return false;
        select(ids()[below(int(ids().size()))]);
        return true;
    }

    // The author tries the panel: a click on a control of a random frame.
    void tryThePanel(TFrame2 *header, int frameIndex, int value)
    {
        // The index is wrapped to the number of frames, so a caller may pass any number from 0 up.
        // With 12 frames, 437 picks frame 5, and two previews with equally many frames get the
        // click in the same place.
        const QList<QWidget *> frames = header->ElementFrames();
        if (frames.isEmpty())
            return;
        const FrameParts parts = PartsOf(frames[frameIndex % frames.size()]);
        // Options are chosen, not taken back: a whole build knows an option only as chosen or not,
        // and shows one taken back as one never chosen.
        if (parts.checkBox && !parts.checkBox->isChecked())
            parts.checkBox->click();
        else if (parts.radio)
            parts.radio->click();
        if (parts.upDown && parts.upDown->isEnabled())
            parts.upDown->setPosition(value);
        // Qt sends activated only when the user picks an item, not on setCurrentIndex, so it is
        // emitted by hand. The count check also keeps the remainder from dividing by 0: value 17
        // with 3 items picks item 2.
        if (parts.dropDown && parts.dropDown->isEnabled() && parts.dropDown->count() > 0) {
            parts.dropDown->setCurrentIndex(value % parts.dropDown->count());
            emit parts.dropDown->activated(parts.dropDown->currentIndex());
        }
    }

    // One command of the element page, chosen at random. False when none was carried out.
    QString command()
    {
        // Returns the command's name for the failure text, or an empty string when it could not be
        // carried out. The selection may have changed even then.
        ElementPage *page = w().elementPage();
        // Twelve draws for eleven commands: undo and redo share two of them, the whole build takes
        // the last.
        switch (below(12)) {
        case 0: {
            // An element is selected only when a child is to be added; on an empty panel this
            // falls back to the other button.
            const bool child = below(2) == 0 && selectSome();
            (child ? page->Button24 : page->Button15)->click();
            if (w().CurrentPage() != TFormKVMain::PageAddElement)
                return QString();
            AddElementPage *add = w().addElementPage();
            add->ComboBox3->setCurrentIndex(below(add->ComboBox3->count()));
            add->LabeledEdit21->setText(QStringLiteral("Новый ") + QString::number(below(100)));
            add->LabeledEdit20->setText(below(3) ? QStringLiteral("New") : QString());
            // The field is filled only when the page shows it for the chosen kind. Whichever
            // button is then clicked, the command counts as "add", and the test fails if the
            // window does not come back to the element page.
            if (add->LabeledEdit23->isVisibleTo(&w()))
                add->LabeledEdit23->setText(QStringLiteral("10"));
            (add->Button21->isEnabled() ? add->Button21 : add->Button22)->click();
            return QStringLiteral("add");
        }
        case 1:
            if (!selectSome())
                return QString();
            page->Button12->click();
            if (w().CurrentPage() != TFormKVMain::PageEditElement)
                return QString();
            w().editElementPage()->LabeledEdit11->setText(below(2) ? QStringLiteral("Другая надпись") : QStringLiteral("R&D"));
            (w().editElementPage()->Button17->isEnabled() ? w().editElementPage()->Button17 : w().editElementPage()->Button18)->click();
            return QStringLiteral("edit");
        case 2:
            // The comma operator clicks first and then gives the name as the result.
            return selectSome() ? (page->Button19->click(), QStringLiteral("delete")) : QString();
        case 3:
            return selectSome() ? ((below(2) ? page->Button16 : page->Button20)->click(), QStringLiteral("move")) : QString();
        case 4: {
            if (!selectSome())
                return QString();
            // The target is drawn apart from the selection and may be the selected element itself.
            // Places that DropPlace or CanDropSelectedElement turns down count as no command.
            QTreeWidgetItem *target = node(ids()[below(int(ids().size()))]);
            const std::optional<ElementPlace> place = page->Drag->DropPlace(target, static_cast<DropPosition>(below(3)));
            if (!place || !page->Drag->CanDropSelectedElement(*place))
                return QString();
            page->Drag->DropSelectedElement(*place);
            return QStringLiteral("drop");
        }
        case 5:
            if (!selectSome())
                return QString();
            page->Clipboard->CopyButton->click();
            // Half the time another element is selected between copy and paste, so the paste is
            // also tried away from the copied element.
            if (below(2))
                selectSome();
            page->Clipboard->PasteButton->click();
            return QStringLiteral("copy and paste");
        case 6:
            return selectSome() ? (page->Clipboard->CutButton->click(), QStringLiteral("cut")) : QString();
        case 7:
            return selectSome() ? (page->Clipboard->DuplicateButton->click(), QStringLiteral("duplicate")) : QString();
        case 8:
        case 9: {
            // Undo is twice as likely as redo. The name is returned even when the button is
            // disabled and the click does nothing; the comparison then runs on the unchanged page.
            const bool undo = below(3) != 0;
            (undo ? page->History->UndoButton : page->History->RedoButton)->click();
            return undo ? QStringLiteral("undo") : QStringLiteral("redo");
        }
        case 10: {
            if (ids().isEmpty())
                return QString();
            TextsTableModel *texts = page->TextsTab->TextsModel;
            const QString id = ids()[below(int(ids().size()))];
            // Writes through the model as an edit in the table does, in one of two neighbouring
            // columns. One time in four the text is empty, so clearing a caption is covered too.
            texts->setData(texts->index(texts->rowOf(id), TextsTableModel::ColumnCaptionRus + below(2)),
                           below(4) ? QStringLiteral("Текст из таблицы") : QString(), Qt::EditRole);
            return QStringLiteral("texts cell");
        }
        default:
            w().elementPage()->RebuildElementPage();  // as the language switch and a screenshot do
            return QStringLiteral("whole build");
        }
    }
};

} // namespace

class PreviewUpdateTest : public QObject
{
    Q_OBJECT

private slots:
    void updatedEqualsWholeBuild_data()
    {
        // The column type must be the same as in QFETCH, so the seeds are unsigned in both places.
        QTest::addColumn<unsigned>("seed");
        for (unsigned seed = 1; seed <= 20; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("panel %1").arg(seed))) << seed;
    }

    void updatedEqualsWholeBuild()
    {
        QFETCH(unsigned, seed);
        UpdateFixture f(seed);
        QCOMPARE(f.w().CurrentPage(), int(TFormKVMain::PageElements));
        ElementPage *page = f.w().elementPage();
        // Guards the test against passing for nothing: if each command built everything anew, both
        // sides would match without any change in place.
        int kept = 0;  // frames a command left in place
        QStringList done;
        for (int step = 0; step < 40; ++step) {
            for (int tries = f.below(3); tries > 0; --tries)
                f.tryThePanel(page->ElementPreview(), f.below(1000), f.below(25));
            // Only the addresses are compared later. A command may delete these frames, so they
            // must not be used after it.
            const QList<QWidget *> before = page->ElementPreview()->ElementFrames();
            // Set again for each step, so answers left over or used up by an earlier command do
            // not reach this one.
            f.answers = {AnswerYes, AnswerYes, AnswerYes};
            const QString command = f.command();
            if (f.w().CurrentPage() != TFormKVMain::PageElements)
                QFAIL(qPrintable(QStringLiteral("%1 left the element page: %2").arg(command, f.lastMessage())));
            // A step without a command is not repeated, so a run carries out at most 40 commands.
            if (command.isEmpty())
                continue;
            done << command;
            for (QWidget *frame : page->ElementPreview()->ElementFrames())
                kept += before.contains(frame) ? 1 : 0;

            // Built after the command, from the state it left, and dropped at the end of the step.
            WholeBuild whole(f.w());
            const QString updated = describePreview(page->ElementPreview());
            const QString built = describePreview(whole.header);
            QVERIFY2(updated == built, qPrintable(done.join(", ") + "\n" + firstDifference(updated, built)));
            QString updatedTree, builtTree;
            describeNode(page->TreeView1->topLevelItem(0), 0, updatedTree);
            describeNode(whole.root, 0, builtTree);
            QVERIFY2(updatedTree == builtTree, qPrintable(done.join(", ") + "\n" + firstDifference(updatedTree, builtTree)));
            QCOMPARE(f.w().session().NodeIds, f.scriptIds());
            const QString notShown = framesInViewShown(page->ScrollBox1, page->ElementPreview());
            QVERIFY2(notShown.isEmpty(), qPrintable(done.join(", ") + "\n" + notShown));
            // The selected element's node is the current one (the kept state finds it without a search).
            if (f.w().session().SelectedFrameKind != 0) {
                QTreeWidgetItem *current = page->TreeView1->currentItem();
                // The parent check rules out the root node, which is no element.
                QVERIFY2(current && current->parent() && current->text(0) == page->NodeTextOf(f.w().session().SelectedElementId),
                         qPrintable(done.join(", ")));
            }
            // The texts table, filled from the updated plan, as read from the working state.
            const QString hints = AttributeFilePath(f.w().session().ComponentPath, AttributeFile::Hints, AttributeForm::Working);
            QCOMPARE(describeTexts(page->TextsTab->TextsModel->texts()),
                     describeTexts(ReadComponentTexts(f.w().session().WorkingScript, LoadAttributeLines(hints).lines)));

            // The same click on both answers the same way.
            const int frameIndex = f.below(1000), value = f.below(25);
            f.tryThePanel(page->ElementPreview(), frameIndex, value);
            f.tryThePanel(whole.header, frameIndex, value);
            const QString clicked = describePreview(page->ElementPreview());
            QVERIFY2(clicked == describePreview(whole.header),
                     qPrintable(done.join(", ") + " and a click\n" + firstDifference(clicked, describePreview(whole.header))));
        }
        QVERIFY2(kept > 0, "no command changed the preview in place");
    }
};

// Provides the application object that widgets need. The moc file is included after it because the
// test class is declared in a source file.
QTEST_MAIN(PreviewUpdateTest)
#include "tst_previewupdate.moc"
