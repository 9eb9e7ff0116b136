// Find above the element tree of the element page and of the folders page: the elements whose
// ID, caption or hint holds the typed text are highlighted as it is typed; Enter and F3 select the
// next, Shift+F3 the previous, and the preview scrolls to its frame; Escape ends the search.
#include "TreeFind.h"

#include "ComponentSession.h"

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

// Change stores the matching IDs on the field under this name and Next reads them back, so a key
// press steps through the last result without searching again.
const char kMatchesProperty[] = "tirnoMatches";
// The IDs highlighted last time are kept on the tree, and Change compares them with the new
// matches.
const char kHighlightedProperty[] = "tirnoHighlighted";
const QColor kMatchColour(255, 236, 140);

} // namespace

// The tree is the parent object, so the search is deleted with it.
TreeFind::TreeFind(QTreeWidget *tree, QScrollArea *preview, const QString &name, ComponentSession &session, Source source)
    : QObject(tree), tree(tree), preview(preview), session(session), source(std::move(source))
{
    QWidget *page = tree->parentWidget();
    edit = new QLineEdit(page);
    edit->setObjectName(name);
    edit->setPlaceholderText(QStringLiteral("Найти (Ctrl+F)"));
    edit->setToolTip(QStringLiteral("Найти элемент по ID, надписи или подсказке. Следующий: Enter или F3, "
                                    "предыдущий: Shift+F3, закончить: Escape"));
    edit->setClearButtonEnabled(true);
    // The field takes the top of the tree's place.
    const QRect place = tree->geometry();
    // The field is 22 pixels high with a gap of 2, so the tree moves down by 24 and loses 24 of
    // height, which keeps its bottom edge: a tree at y 10 with height 300 gets y 34 and height
    // 276.
    edit->setGeometry(place.x(), place.y(), place.width(), 22);
    tree->setGeometry(place.x(), place.y() + 24, place.width(), place.height() - 24);
    connect(edit, &QLineEdit::textChanged, this, [this, page] { RunGuarded(page, [this] { Change(); }); });
    connect(edit, &QLineEdit::returnPressed, this, [this, page] { RunGuarded(page, [this] { Next(false); }); });
    // The action is copied into the connection because it runs long after the constructor has
    // returned.
    auto bind = [this, page](QWidget *scope, const QKeySequence &key, Qt::ShortcutContext context, const std::function<void()> &action) {
        auto *shortcut = new QShortcut(key, scope);
        shortcut->setContext(context);
        connect(shortcut, &QShortcut::activated, this, [page, action] { RunGuarded(page, action); });
    };
    QLineEdit *field = edit;
    bind(page, QKeySequence(Qt::CTRL | Qt::Key_F), Qt::WidgetWithChildrenShortcut, [field] {
        field->setFocus(Qt::ShortcutFocusReason);
        field->selectAll();
    });
    bind(page, QKeySequence(Qt::Key_F3), Qt::WidgetWithChildrenShortcut, [this] { Next(false); });
    bind(page, QKeySequence(Qt::SHIFT | Qt::Key_F3), Qt::WidgetWithChildrenShortcut, [this] { Next(true); });
    // This key is bound to the field itself, so Escape elsewhere on the page keeps its own
    // meaning. Clearing a field with text fires textChanged, and Change then removes the
    // highlight.
    bind(edit, QKeySequence(Qt::Key_Escape), Qt::WidgetShortcut, [field, tree] {
        field->clear();
        tree->setFocus(Qt::OtherFocusReason);
    });
}

void TreeFind::Change()
{
    QLineEdit *field = edit;
    const QString componentFolder = source.componentFolder();
    const QString text = field->text();
    QStringList matches;
    if (!text.isEmpty()) {
        const QStringList hints = LoadAttributeLines(AttributeFilePath(componentFolder, AttributeFile::Hints, source.form)).lines;
        matches = FindElementIds(session.WorkingScript, hints, text);
    }
    field->setProperty(kMatchesProperty, matches);
    // An empty field counts as no search, not as a failed one.
    SetFieldInvalid(field, !text.isEmpty() && matches.isEmpty());

    // Only the nodes whose highlight changes are touched.
    QHash<QString, QString> idOfNode;
    // The two lists run side by side, and the shorter one sets the end. This map leads from a
    // node's text to its ID.
    for (qsizetype i = 0; i < session.NodeTexts.size() && i < session.NodeIds.size(); ++i)
        idOfNode.insert(session.NodeTexts.at(i), session.NodeIds.at(i));
    const QSet<QString> wanted(matches.begin(), matches.end());
    const QStringList before = tree->property(kHighlightedProperty).toStringList();
    const QSet<QString> had(before.begin(), before.end());
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (!(*it)->parent())
            continue;
        const QString id = idOfNode.value((*it)->text(0));
        const bool on = wanted.contains(id);
        // With 3 and 5 highlighted before and 5 and 7 wanted now, 3 is cleared, 7 is painted and 5
        // is left alone. The second test catches a rebuilt tree, whose new items have no brush
        // though the stored list still names them.
        if (on != had.contains(id) || (on && (*it)->background(0).style() == Qt::NoBrush))
            (*it)->setBackground(0, on ? QBrush(kMatchColour) : QBrush());
    }
    tree->setProperty(kHighlightedProperty, matches);
}

void TreeFind::Next(bool backward)
{
    QLineEdit *field = edit;
    const QStringList matches = field->property(kMatchesProperty).toStringList();
    if (matches.isEmpty())
        return;
    // The match after (or before) the selected node, in tree order, round the end.
    const QString current = tree->currentItem() ? tree->currentItem()->text(0) : QString();
    const qsizetype position = session.NodeTexts.indexOf(current);
    QHash<QString, qsizetype> positionOf;
    for (qsizetype i = 0; i < session.NodeIds.size(); ++i)
        positionOf.insert(session.NodeIds.at(i), i);
    // This default makes the search go round the end: with matches at nodes 2, 5 and 9, Next from
    // 5 finds 9, and from 9 finds nothing later and keeps the first, 2. It also serves when no
    // known node is selected.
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
    if (at < 0 || at >= session.NodeTexts.size())
        return;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->parent() && (*it)->text(0) == session.NodeTexts.at(at)) {
            tree->setCurrentItem(*it);
            tree->scrollToItem(*it);
            break;
        }
    }
    // The node stays selected even when no preview is built; there is just no frame to scroll to.
    TFrame2 *header = source.header();
    if (!header)
        return;
    for (QWidget *frame : header->ElementFrames()) {
        const FrameParts parts = PartsOf(frame);
        if (parts.id && parts.id->text() == target) {
            preview->ensureWidgetVisible(frame);
            break;
        }
    }
}
