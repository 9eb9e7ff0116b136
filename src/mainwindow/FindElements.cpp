// Find above the element tree of the element page and of the folders page: the elements whose
// ID, caption or hint holds the typed text are highlighted as it is typed; Enter and F3 select the
// next, Shift+F3 the previous, and the preview scrolls to its frame; Escape ends the search.
#include "TFormKVMain.h"

#include "AttributeFiles.h"
#include "Desktop.h"
#include "EditingParts.h"
#include "ElementFind.h"
#include "FrameParts.h"
#include "FrameTIRNOPanel.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSet>
#include <QShortcut>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <tuple>

namespace {

// Dynamic properties carry the search state between calls: the matches sit on the field, where
// FindNextElement() reads them, and the highlighted IDs sit on the tree, where the next
// FindElementsChange() compares against them.
const char kMatchesProperty[] = "tirnoMatches";
const char kHighlightedProperty[] = "tirnoHighlighted";
const QColor kMatchColour(255, 236, 140);

} // namespace

// Makes one find field for each of the two trees and wires both to the same handlers, which tell
// them apart by the field pointer. Both trees must already have their parent and geometry. It is
// meant to run once, as each run takes another strip off the trees.
void TFormKVMain::buildFind()
{
    for (auto [tree, field, name] : {std::tuple{TreeView1, &FindEdit1, "FindEdit1"}, std::tuple{foldersPage()->TreeView2, &FindEdit2, "FindEdit2"}}) {
        QWidget *page = tree->parentWidget();
        auto *edit = new QLineEdit(page);
        *field = edit;
        edit->setObjectName(QString::fromLatin1(name));
        edit->setPlaceholderText(QStringLiteral("Найти (Ctrl+F)"));
        edit->setToolTip(QStringLiteral("Найти элемент по ID, надписи или подсказке. Следующий: Enter или F3, "
                                        "предыдущий: Shift+F3, закончить: Escape"));
        edit->setClearButtonEnabled(true);
        // The field takes the top of the tree's place.
        const QRect place = tree->geometry();
        // The field is 22 high with a gap of 2 below it, and the tree loses the same 24 it moves
        // down, so its bottom edge stays. A tree at y 100 with height 400 ends up at y 124 with
        // height 376.
        edit->setGeometry(place.x(), place.y(), place.width(), 22);
        tree->setGeometry(place.x(), place.y() + 24, place.width(), place.height() - 24);
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { RunGuarded(this, [this, edit] { FindElementsChange(edit); }); });
        connect(edit, &QLineEdit::returnPressed, this, [this, edit] { RunGuarded(this, [this, edit] { FindNextElement(edit, false); }); });
        // The shortcut is a child of its scope widget and lives as long as that does; the action
        // is copied into the connection, so it outlives this loop pass.
        auto bind = [this](QWidget *scope, const QKeySequence &key, Qt::ShortcutContext context, const std::function<void()> &action) {
            auto *shortcut = new QShortcut(key, scope);
            shortcut->setContext(context);
            connect(shortcut, &QShortcut::activated, this, [this, action] { RunGuarded(this, action); });
        };
        // This context makes the key work while the focus is anywhere inside the page, so the same
        // keys can serve both pages.
        bind(page, QKeySequence(Qt::CTRL | Qt::Key_F), Qt::WidgetWithChildrenShortcut, [edit] {
            edit->setFocus(Qt::ShortcutFocusReason);
            edit->selectAll();
        });
        bind(page, QKeySequence(Qt::Key_F3), Qt::WidgetWithChildrenShortcut, [this, edit] { FindNextElement(edit, false); });
        bind(page, QKeySequence(Qt::SHIFT | Qt::Key_F3), Qt::WidgetWithChildrenShortcut, [this, edit] { FindNextElement(edit, true); });
        // Escape is bound to the field alone and leaves the key free elsewhere on the page.
        // Clearing a filled field emits textChanged, which removes the highlights through
        // FindElementsChange().
        bind(edit, QKeySequence(Qt::Key_Escape), Qt::WidgetShortcut, [edit, tree = tree] {
            edit->clear();
            tree->setFocus(Qt::OtherFocusReason);
        });
    }
}

// Empty text runs the same path with no matches, which clears the old highlights and the field's
// invalid mark.
void TFormKVMain::FindElementsChange(QLineEdit *field)
{
    const bool elements = field == FindEdit1;
    QTreeWidget *tree = elements ? TreeView1 : foldersPage()->TreeView2;
    // The two pages search the same working script but take the hints from different folders and
    // forms: the working ones for the element page, the committed ones for the folders page.
    const QString componentFolder = elements ? session().ComponentPath : session().StorePath + session().ComponentFolderName;
    const QString text = field->text();
    QStringList matches;
    if (!text.isEmpty()) {
        const QStringList hints =
            LoadAttributeLines(AttributeFilePath(componentFolder, AttributeFile::Hints,
                                                 elements ? AttributeForm::Working : AttributeForm::Committed))
                .lines;
        matches = FindElementIds(session().WorkingScript, hints, text);
    }
    // FindNextElement() steps through this stored list without searching again, so it is only as
    // fresh as the last call here.
    field->setProperty(kMatchesProperty, matches);
    SetFieldInvalid(field, !text.isEmpty() && matches.isEmpty());

    // Only the nodes whose highlight changes are touched.
    QHash<QString, QString> idOfNode;
    // NodeTexts and NodeIds are parallel lists, and the tree items are matched to IDs by their
    // text; the double bound keeps the loop inside the shorter list.
    for (qsizetype i = 0; i < NodeTexts.size() && i < NodeIds.size(); ++i)
        idOfNode.insert(NodeTexts.at(i), NodeIds.at(i));
    const QSet<QString> wanted(matches.begin(), matches.end());
    const QStringList before = tree->property(kHighlightedProperty).toStringList();
    const QSet<QString> had(before.begin(), before.end());
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        // Top-level items are not elements and are never highlighted.
        if (!(*it)->parent())
            continue;
        const QString id = idOfNode.value((*it)->text(0));
        const bool on = wanted.contains(id);
        // With B and C highlighted before and A and B matching now, A is painted and C cleared. B
        // is touched only if it has no brush, as after a rebuild of the tree: the new items come
        // without a background while the tree's property still lists them.
        if (on != had.contains(id) || (on && (*it)->background(0).style() == Qt::NoBrush))
            (*it)->setBackground(0, on ? QBrush(kMatchColour) : QBrush());
    }
    tree->setProperty(kHighlightedProperty, matches);
}

void TFormKVMain::FindNextElement(QLineEdit *field, bool backward)
{
    const bool elements = field == FindEdit1;
    QTreeWidget *tree = elements ? TreeView1 : foldersPage()->TreeView2;
    const QStringList matches = field->property(kMatchesProperty).toStringList();
    if (matches.isEmpty())
        return;
    // The match after (or before) the selected node, in tree order, round the end.
    const QString current = tree->currentItem() ? tree->currentItem()->text(0) : QString();
    // When the current text is not in NodeTexts, position is -1 and the default target below
    // stands.
    const qsizetype position = NodeTexts.indexOf(current);
    QHash<QString, qsizetype> positionOf;
    for (qsizetype i = 0; i < NodeIds.size(); ++i)
        positionOf.insert(NodeIds.at(i), i);
    // The default is the wrap-around, replaced only if a match lies strictly beyond the selected
    // node. With matches at positions 2, 5 and 9 and node 5 selected, forward gives 9 and backward
    // 2; from 9 forward nothing is greater, so it returns to 2. The scans stop at the first hit
    // and so rely on the matches being in tree order.
    QString target = backward ? matches.last() : matches.first();
    if (position >= 0) {
        if (backward) {
            for (qsizetype i = matches.size() - 1; i >= 0; --i)
                if (positionOf.value(matches.at(i), -1) < position) {
                    target = matches.at(i);
                    break;
                }
        } else {
            for (const QString &id : matches)
                if (positionOf.value(id, -1) > position) {
                    target = id;
                    break;
                }
        }
    }
    const qsizetype at = positionOf.value(target, -1);
    // A match without a node in the lists ends the step with the selection unchanged.
    if (at < 0 || at >= NodeTexts.size())
        return;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->parent() && (*it)->text(0) == NodeTexts.at(at)) {
            // The new current item is also the starting point of the next call, which is how
            // repeated F3 walks through the matches.
            tree->setCurrentItem(*it);
            tree->scrollToItem(*it);
            break;
        }
    }
    // The preview is optional: without a header the node is still selected and only the scrolling
    // is left out.
    TFrame2 *header = elements ? ElementPreview() : foldersPage()->FoldersPreview();
    QScrollArea *preview = elements ? ScrollBox1 : foldersPage()->ScrollBox2;
    if (!header)
        return;
    for (QWidget *frame : header->ElementFrames()) {
        const FrameParts parts = PartsOf(frame);
        // Frames are found by the ID in their label, unlike tree items, which are found by node
        // text; a frame without an ID label is passed over.
        if (parts.id && parts.id->text() == target) {
            preview->ensureWidgetVisible(frame);
            break;
        }
    }
}
