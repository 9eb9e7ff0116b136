// The element page's selection: what selecting a tree node highlights, records, enables and
// loads into the edit page; the unit-information menu; the toolbar's editing connections.
#include "ElementPage.h"
#include "CrashRecovery.h"
#include "TFormKVMain.h"

#include "AddElementPage.h"
#include "AttributeFiles.h"
#include "Desktop.h"
#include "EditElementPage.h"
#include "EditingParts.h"
#include "PageParts.h"
#include "ElementScript.h"
#include "FrameParts.h"
#include "FrameTIRNOPanel.h"
#include "Paths.h"
#include "PreviewUpdate.h"
#include "UpDown.h"
#include "WorkingState.h"
#include "ComponentSession.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

// Makes the unit menu and ties the tree and the toolbar to the page's methods. TreeView1 and the
// buttons must exist already, because connect needs them as senders.
void SetUpElementCommands(ElementPage &w)
{
    // Turns a method pointer into a slot that runs under RunGuarded. The handler is captured by
    // value because guarded has long returned when the click comes; w may be a reference because
    // it is also the context object, so the connections end with it.
    auto guarded = [&w](void (ElementPage::*handler)()) {
        return [&w, handler] { RunGuarded(&w, [&w, handler] { (w.*handler)(); }); };
    };
    w.PopupMenu1 = new QMenu(&w);
    w.PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    w.N2 = w.PopupMenu1->addAction(QStringLiteral("Добавить / редактировать информацию о юните"));
    w.N2->setObjectName(QStringLiteral("N2"));
    w.N3 = w.PopupMenu1->addAction(QStringLiteral("Удалить описание юнита"));
    w.N3->setObjectName(QStringLiteral("N3"));

    // Qt also reports a change to no item at all, for instance when the tree is emptied, and that
    // is passed over. The journal call comes after the handler so that it finds the session's new
    // selection.
    QObject::connect(w.TreeView1, &QTreeWidget::currentItemChanged, &w, [&w](QTreeWidgetItem *current) {
        if (current) {
            RunGuarded(&w, [&w, current] { w.TreeView1Changing(current); });
            w.Journal->JournalSelection();
        }
    });
    // The names do not match the buttons: BitBtn4 opens the unit menu through Button12Click, while
    // Button12 opens the edit page through N1Click.
    QObject::connect(w.BitBtn4, &QToolButton::clicked, &w, guarded(&ElementPage::Button12Click));
    QObject::connect(w.Button12, &QToolButton::clicked, &w, guarded(&ElementPage::N1Click));
    QObject::connect(w.Button15, &QToolButton::clicked, &w, guarded(&ElementPage::Button15Click));
    QObject::connect(w.Button24, &QToolButton::clicked, &w, guarded(&ElementPage::Button24Click));
    QObject::connect(w.Button19, &QToolButton::clicked, &w, guarded(&ElementPage::Button19Click));
    QObject::connect(w.Button16, &QToolButton::clicked, &w, guarded(&ElementPage::Button16Click));
    QObject::connect(w.Button20, &QToolButton::clicked, &w, guarded(&ElementPage::Button20Click));
}

void ElementPage::Button12Click()
{
    // popup returns at once and does not wait for a choice, as exec would.
    PopupMenu1->popup(QCursor::pos());
}

// Resets the page for every new node and then fills in and enables what that element's kind
// allows. The order matters: an early return after the reset, for the root node or an element
// without a frame, leaves the page as the reset made it, with no old values in it.
void ElementPage::TreeView1Changing(QTreeWidgetItem *Node)
{
    // 1. The same node again changes nothing.
    const QString nodeText = Node->text(0);
    // Nodes are told apart by their text. To have the same node handled again,
    // LastSelectedNodeText must be changed first.
    if (nodeText == session().LastSelectedNodeText)
        return;

    // 2. The working copies of the open component.
    auto workingCopy = [this](AttributeFile file) {
        // Loaded by the steps that need it, so a label, for example, does not touch the hint or
        // DLL lines.
        return LoadAttributeLines(AttributeFilePath(session().ComponentPath, file, AttributeForm::Working)).lines;
    };

    // 3. Reset.
    UnSelectElements();
    EditElementPage *edit = editElementPage();
    edit->ResetForSelection();
    session().SelectedHasValueEditor = false;
    session().LastSelectedNodeText = nodeText;

    // 4. The old highlight goes.
    unhighlightSelectedFrame();

    // 5. The root node is no element.
    const qsizetype position = session().NodeTexts.indexOf(nodeText);
    // NodeTexts and NodeIds run in parallel, and a position in one is used in the other; the
    // second test covers an id list that is shorter than the texts.
    if (position < 0 || position >= session().NodeIds.size())
        return;
    const QString id = session().NodeIds.at(position);

    // 6. The element's frame (as the kept preview knows it, else looked for), its captions and numbers.
    QWidget *frame = nullptr;
    FrameParts parts;
    // The kept preview is asked only while its header is the one on show, and its frame is taken
    // only if the id on it agrees. Otherwise all the frames are searched below.
    if (QWidget *kept = preview.header == ElementPreview() ? KeptFrameOf(preview, id) : nullptr) {
        parts = PartsOf(kept);
        if (parts.id && parts.id->text() == id)
            frame = kept;
    }
    // Left empty when the frame is already found or there is no preview, so the search loop does
    // not run.
    const QList<QWidget *> frames = frame || !ElementPreview() ? QList<QWidget *>() : ElementPreview()->ElementFrames();
    for (QWidget *candidate : frames) {
        parts = PartsOf(candidate);
        if (parts.id && parts.id->text() == id) {
            frame = candidate;
            break;
        }
    }
    // When no id matched, parts still describes the last frame looked at, so frame decides here
    // and not parts. A kind of 0 ends the selection before an id is stored.
    const int kind = frame ? FrameKindOf(parts) : 0;
    if (kind == 0)
        return;
    const FrameCaptions captions = CaptionsOf(frame);
    const QString captionRus = captions.rus;
    const QString captionEng = captions.eng;
    if (parts.upDown)
        edit->ShowNumbers(parts.upDown->minimum(), parts.upDown->maximum(), parts.upDown->position(),
                          parts.upDown->increment());

    // 7. The selection state.
    session().SelectedElementId = id;
    session().SelectedCaptionRus = captionRus;
    session().SelectedCaptionEng = captionEng;

    // 8. Moving is possible away from the ends of the list.
    Button16->setEnabled(id != session().NodeIds.first());
    Button20->setEnabled(id != session().NodeIds.last());

    // 9. By the frame's kind: highlight, screenshot buttons, adding a child.
    session().SelectedFrameKind = kind;
    SetFrameHighlighted(frame, true);
    highlightedFrame = frame;
    ShowFrameInPreview(ScrollBox1, frame);
    const bool withScreenshot = kind == 2 || kind == 4 || kind == 9;
    if (kind == 1 || kind == 3 || kind == 8)
        Button13->setEnabled(true);
    if (withScreenshot) {
        Button13->hide();
        Button14->show();
        Button14->setEnabled(true);
        const QString folder = ElementFolderPath(session().ComponentPath, id);
        // The disk is asked each time, so the buttons follow the file itself. An id that gives no
        // folder name counts as having no English screenshot.
        if (!folder.isEmpty() && QFileInfo::exists(ResolveCase(folder + QStringLiteral("/eng_screenshot.jpg")))) {
            Button38->hide();
            Button39->show();
            Button39->setEnabled(true);
            BitBtn1->setEnabled(true);
        } else {
            Button38->setEnabled(true);
        }
    }
    if (kind == 1 || kind == 2) {
        Button24->setEnabled(true);
        // The image set on the tree node tells whether the element has a value editor;
        // Button24Click passes this on to the add page.
        session().SelectedHasValueEditor = Node->data(0, kNodeImageRole).toInt() == kValueEditorNodeImage;
    } else if (kind == 3 || kind == 4 || kind == 8 || kind == 9) {
        // A level-two element takes one child at this point: the button is enabled while its node
        // has none.
        Button24->setEnabled(Node->childCount() == 0);
    } else if (kind == 5 || kind == 6) {
        // Overrides step 8, so it has to come after it.
        Button16->setEnabled(false);
        Button20->setEnabled(false);
    }

    // 10. DLL requirements of check boxes and radio buttons.
    const bool option = kind <= 4 || kind == 8 || kind == 9;
    if (option) {
        const DllRequirements dll = ReadRequiresDll(workingCopy(AttributeFile::RequiresDll), id);
        edit->ShowDllRequirement(dll.tolmar, dll.grenmoor);
        BitBtn4->setEnabled(true);
    }

    // 11. Child options of level-1 check boxes.
    if (kind == 1 || kind == 2) {
        const bool dependent = ReadDependentChildren(workingCopy(AttributeFile::DependGroups), id);
        const bool dropDown = ReadChildrenAsDropDown(workingCopy(AttributeFile::ComboboxList), id);
        edit->ShowChildOptions(dependent, dropDown);
    }

    // 12. Hints of every kind but labels; 13. the alignment of labels.
    if (kind != 7) {
        const ElementHints hints = ReadHints(workingCopy(AttributeFile::Hints), id);
        edit->ShowHints(hints.rus, hints.eng);
    } else {
        edit->ShowAlignment(ReadAlignmentAsInteger(workingCopy(AttributeFile::Alignment), id));
    }

    // 14. Edit and delete.
    Button12->setEnabled(true);
    Button19->setEnabled(true);
}

void ElementPage::N1Click()
{
    // Uses the captions stored when the node was selected; the frame is not read again.
    editElementPage()->Open(session().SelectedCaptionRus, session().SelectedCaptionEng);
}

void ElementPage::Button15Click()
{
    addElementPage()->OpenAtEnd();
}

// Level one and level two share this button, and the flag tells the add page which of them the
// parent is. The value editor flag can be true at level one alone, as the selection resets it and
// sets it there.
void ElementPage::Button24Click()
{
    const bool levelOne = session().SelectedFrameKind == 1 || session().SelectedFrameKind == 2;
    const bool levelTwo = session().SelectedFrameKind == 3 || session().SelectedFrameKind == 4 || session().SelectedFrameKind == 8 || session().SelectedFrameKind == 9;
    if (!levelOne && !levelTwo)
        return;  // no element that takes children is selected
    addElementPage()->OpenForChild(levelOne, session().SelectedHasValueEditor);
}

WorkingStateRef ElementPage::ElementWorkingState()
{
    return session().workingState();
}

// The way back from an id to its tree text, by the same position in both lists. An empty or
// unknown id gives an empty string, which SelectElement takes as nothing to select.
QString ElementPage::NodeTextOf(const QString &id) const
{
    const qsizetype position = id.isEmpty() ? -1 : session().NodeIds.indexOf(id);
    return position >= 0 && position < session().NodeTexts.size() ? session().NodeTexts.at(position) : QString();
}

// The pointer is cleared as well, so a second call does nothing.
void ElementPage::unhighlightSelectedFrame()
{
    if (highlightedFrame)
        SetFrameHighlighted(highlightedFrame, false);
    highlightedFrame = nullptr;
}

// Moves the tree's current item and leaves the rest to currentItemChanged, which runs
// TreeView1Changing. An id without a node leaves the selection as it is.
void ElementPage::SelectElement(const QString &id)
{
    const QString text = NodeTextOf(id);
    if (text.isEmpty())
        return;
    // The kept preview knows the node; the tree is searched as before when it does not.
    QTreeWidgetItem *kept = preview.root == TreeView1->topLevelItem(0) ? KeptNodeOf(preview, id) : nullptr;
    if (kept && kept->text(0) == text) {
        TreeView1->setCurrentItem(kept);
        TreeView1->scrollToItem(kept);
        return;
    }
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        // Items without a parent are skipped, so a root node whose text equals an element's is not
        // taken for that element.
        if ((*it)->parent() && (*it)->text(0) == text) {
            TreeView1->setCurrentItem(*it);
            TreeView1->scrollToItem(*it);
            return;
        }
    }
}
