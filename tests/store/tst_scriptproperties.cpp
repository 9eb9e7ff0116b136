// Properties of the script operations on generated scripts that obey the order rules: comment,
// empty and extra value lines anywhere in the blocks, markers in either letter case.

#include "ElementScript.h"
#include "ScriptEdit.h"
#include "ScriptSpan.h"
#include "ScriptGenerator.h"

#include <QtTest>

#include <algorithm>
#include <random>

namespace {

constexpr int kScripts = 200;

// The element tree as the scan sees it: level-1 elements with their value editor and children.
struct Node
{
    ElementKind kind;
    QString id;
    QString editor; // ID of its value editor, or empty
    QList<Node> children;
};
using Tree = QList<Node>;

QString kindName(ElementKind kind)
{
    return ElementMarker(kind).mid(1, ElementMarker(kind).size() - 2);
}

// The tree of the script; an element whose parent is missing or of the wrong level shows as an
// "orphan" so that a comparison fails.
Tree treeOf(const QStringList &lines, QString *problem)
{
    const QList<ElementRecord> records = ScanElementScript(lines);
    Tree tree;
    QHash<int, QPair<int, int>> where; // record index -> (top index, child index or -1)
    for (int i = 0; i < records.size(); ++i) {
        const ElementRecord &r = records.at(i);
        const auto parent = where.value(r.Parent, {-1, -1});
        switch (r.Kind) {
        case ElementKind::Label:
        case ElementKind::CheckBox1:
            tree.append({r.Kind, r.Id, {}, {}});
            where[i] = {int(tree.size()) - 1, -1};
            break;
        case ElementKind::ValueEditor1:
            if (parent.first < 0 || parent.second >= 0 || !tree[parent.first].editor.isEmpty())
                *problem = "orphan value editor " + r.Id;
            else
                tree[parent.first].editor = r.Id;
            break;
        case ElementKind::CheckBox2:
        case ElementKind::RadioButton:
            if (parent.first < 0 || parent.second >= 0) {
                *problem = "orphan child " + r.Id;
                break;
            }
            tree[parent.first].children.append({r.Kind, r.Id, {}, {}});
            where[i] = {parent.first, int(tree[parent.first].children.size()) - 1};
            break;
        case ElementKind::ValueEditor2:
            if (parent.second < 0)
                *problem = "orphan value editor " + r.Id;
            else
                tree[parent.first].children[parent.second].editor = r.Id;
            break;
        }
    }
    return tree;
}

QString render(const Tree &tree)
{
    QStringList parts;
    for (const Node &top : tree) {
        QString text = kindName(top.kind) + ":" + top.id;
        if (!top.editor.isEmpty())
            text += "[" + top.editor + "]";
        QStringList children;
        for (const Node &child : top.children)
            children << kindName(child.kind) + ":" + child.id
                            + (child.editor.isEmpty() ? QString() : "[" + child.editor + "]");
        if (!children.isEmpty())
            text += "(" + children.join(' ') + ")";
        parts << text;
    }
    return parts.join(' ');
}

// The order rules the script check enforces, over the complete elements.
QString orderProblem(const QStringList &lines)
{
    const QList<ElementRecord> records = ScanElementScript(lines);
    for (int i = 0; i < records.size(); ++i) {
        const ElementKind kind = records.at(i).Kind;
        const std::optional<ElementKind> before =
            i > 0 ? std::optional<ElementKind>(records.at(i - 1).Kind) : std::nullopt;
        bool fits = true;
        switch (kind) {
        case ElementKind::Label:
        case ElementKind::CheckBox1:
            break;
        case ElementKind::CheckBox2:
        case ElementKind::RadioButton:
            fits = before && *before != ElementKind::Label;
            break;
        case ElementKind::ValueEditor1:
            fits = before == ElementKind::CheckBox1;
            break;
        case ElementKind::ValueEditor2:
            fits = before == ElementKind::CheckBox2 || before == ElementKind::RadioButton;
            break;
        }
        if (!fits)
            return "element " + records.at(i).Id + " out of order";
    }
    return QString();
}

bool endsWithEndScript(const QStringList &lines)
{
    return !lines.isEmpty() && ClassifyScriptLine(lines.last()) == ScriptLineKind::EndScript;
}

QStringList idsOf(const QStringList &lines)
{
    QStringList ids;
    for (const ElementRecord &r : ScanElementScript(lines))
        ids << r.Id;
    return ids;
}

// The lines without the range [first, first + count).
QStringList without(const QStringList &lines, int first, int count)
{
    return lines.mid(0, first) + lines.mid(first + count);
}

// Where a level-1 element or a child stands in the tree.
struct Place
{
    int top = -1;
    int child = -1;
};

Place placeOf(const Tree &tree, const QString &id)
{
    for (int t = 0; t < tree.size(); ++t) {
        if (tree[t].id == id)
            return {t, -1};
        for (int c = 0; c < tree[t].children.size(); ++c)
            if (tree[t].children[c].id == id)
                return {t, c};
    }
    return {};
}

// The move as the tree sees it: level-1 elements change places with their neighbour; a child
// changes places with its sibling or passes to the end (up) or the front (down) of the
// neighbouring check box, which a label blocks.
MoveOutcome modelMove(Tree &tree, const QString &id, bool up)
{
    const Place p = placeOf(tree, id);
    if (p.top < 0)
        return MoveOutcome::ValueEditor; // only value editors are not in the tree's nodes
    const int step = up ? -1 : 1;
    if (p.child < 0) {
        const int other = p.top + step;
        if (other < 0 || other >= tree.size())
            return MoveOutcome::NoPlace;
        tree.swapItemsAt(p.top, other);
        return MoveOutcome::Moved;
    }
    QList<Node> &siblings = tree[p.top].children;
    const int other = p.child + step;
    if (other >= 0 && other < siblings.size()) {
        siblings.swapItemsAt(p.child, other);
        return MoveOutcome::Moved;
    }
    const int neighbour = p.top + step;
    if (neighbour < 0 || neighbour >= tree.size())
        return MoveOutcome::NoPlace;
    if (tree[neighbour].kind == ElementKind::Label)
        return MoveOutcome::BlockedByLabel;
    const Node moved = siblings.takeAt(p.child);
    if (up)
        tree[neighbour].children.append(moved);
    else
        tree[neighbour].children.prepend(moved);
    return MoveOutcome::Moved;
}

} // namespace

class TestScriptProperties : public QObject
{
    Q_OBJECT

private slots:
    void generatedScriptsAreValid()
    {
        for (unsigned seed = 1; seed <= kScripts; ++seed) {
            const QStringList lines = ScriptGenerator(seed).generate();
            QString problem;
            treeOf(lines, &problem);
            QVERIFY2(problem.isEmpty() && orderProblem(lines).isEmpty(), qPrintable(problem));
        }
    }

    // Delete removes exactly the element and its descendants, up to the next element that is not
    // one of them (or the end marker), and nothing else.
    void deleteRemovesExactlyTheSpan()
    {
        for (unsigned seed = 1; seed <= kScripts; ++seed) {
            const QStringList original = ScriptGenerator(seed).generate();
            const QList<ElementRecord> records = ScanElementScript(original);
            const int endLine = int(original.size()) - 1;
            for (int i = 0; i < records.size(); ++i) {
                const QString context = QString("seed %1, ID %2").arg(seed).arg(records[i].Id);
                // Descendants by the parent links of the scan.
                QStringList expectedIds = {records[i].Id};
                int end = i + 1;
                for (; end < records.size(); ++end) {
                    int p = records[end].Parent;
                    while (p >= 0 && p != i)
                        p = records[p].Parent;
                    if (p != i)
                        break;
                    expectedIds << records[end].Id;
                }
                const int expectedLast = (end < records.size() ? records[end].FirstLine : endLine) - 1;

                QStringList lines = original;
                const DeletedSpan deleted = DeleteElementSpan(lines, records[i].Id);
                QVERIFY2(deleted.span.first == records[i].FirstLine, qPrintable(context));
                QVERIFY2(deleted.span.last == expectedLast, qPrintable(context));
                QVERIFY2(deleted.span.ids == expectedIds, qPrintable(context));
                QVERIFY2(lines == without(original, deleted.span.first, deleted.span.count()),
                         qPrintable(context));
                QVERIFY2(endsWithEndScript(lines), qPrintable(context));
                QStringList remaining = idsOf(original);
                for (const QString &id : expectedIds)
                    remaining.removeOne(id);
                QVERIFY2(idsOf(lines) == remaining, qPrintable(context));
                QVERIFY2(orderProblem(lines).isEmpty(), qPrintable(context));
            }
        }
    }

    // Moves rearrange whole spans exactly as the tree model says, keep every line and ID, keep
    // the order rules, and moving down then up (or up then down) gives the original back.
    void movesFollowTheTree()
    {
        QSet<MoveOutcome> seen;
        for (unsigned seed = 1; seed <= kScripts; ++seed) {
            const QStringList original = ScriptGenerator(seed).generate();
            QString problem;
            const Tree tree = treeOf(original, &problem);
            for (const QString &id : idsOf(original)) {
                for (const bool up : {true, false}) {
                    const QString context =
                        QString("seed %1, ID %2, %3").arg(seed).arg(id).arg(up ? "up" : "down");
                    Tree expected = tree;
                    const MoveOutcome expectedOutcome = modelMove(expected, id, up);
                    QStringList lines = original;
                    const ElementSpan span = FindElementSpan(original, id);
                    const MoveOutcome outcome =
                        up ? MoveElementUp(lines, id) : MoveElementDown(lines, id);
                    QVERIFY2(outcome == expectedOutcome, qPrintable(context));
                    seen.insert(outcome);
                    if (outcome != MoveOutcome::Moved) {
                        QVERIFY2(lines == original, qPrintable(context));
                        continue;
                    }
                    QVERIFY2(render(treeOf(lines, &problem)) == render(expected),
                             qPrintable(context + ": " + render(treeOf(lines, &problem))));
                    QVERIFY2(problem.isEmpty() && orderProblem(lines).isEmpty(), qPrintable(context));
                    QVERIFY2(endsWithEndScript(lines), qPrintable(context));
                    // The span is whole at its new place, and the other lines keep their order.
                    const QList<ElementRecord> now = ScanElementScript(lines);
                    const int at = now.at(FindElementIndex(now, id)).FirstLine;
                    QVERIFY2(lines.mid(at, span.count()) == original.mid(span.first, span.count()),
                             qPrintable(context));
                    QVERIFY2(without(lines, at, span.count())
                                 == without(original, span.first, span.count()),
                             qPrintable(context));
                    // And back.
                    const MoveOutcome back = up ? MoveElementDown(lines, id) : MoveElementUp(lines, id);
                    QVERIFY2(back == MoveOutcome::Moved && lines == original, qPrintable(context));
                }
            }
        }
        // The generated scripts reach every outcome but a missing element.
        QCOMPARE(seen.size(), 4);
    }

    // Adding anywhere the add page can, then deleting the new element, gives the original back;
    // the new element has a fresh ID and sits where the tree says.
    void addThenDeleteRestores()
    {
        for (unsigned seed = 1; seed <= kScripts; ++seed) {
            ScriptGenerator generator(seed);
            const QStringList original = generator.generate();
            const QStringList ids = idsOf(original);
            QStringList pending;
            for (int i = 1; i <= 95; ++i)
                if (generator.pick(6) == 0 && !ids.contains(QString::number(i)))
                    pending << QString::number(i);
            const QString newId = NewElementId(original, pending);
            QVERIFY(!ids.contains(newId) && !pending.contains(newId));
            for (int i = 1; i < newId.toInt(); ++i)
                QVERIFY(ids.contains(QString::number(i)) || pending.contains(QString::number(i)));

            QString problem;
            const Tree tree = treeOf(original, &problem);
            struct Add
            {
                QString parent; // empty: at the end
                ElementKind kind;
            };
            QList<Add> adds = {{{}, ElementKind::Label}, {{}, ElementKind::CheckBox1}};
            for (const Node &top : tree) {
                if (top.kind != ElementKind::CheckBox1)
                    continue;
                adds << Add{top.id, ElementKind::CheckBox2} << Add{top.id, ElementKind::RadioButton};
                if (top.editor.isEmpty())
                    adds << Add{top.id, ElementKind::ValueEditor1};
                for (const Node &child : top.children)
                    if (child.editor.isEmpty())
                        adds << Add{child.id, ElementKind::ValueEditor2};
            }
            for (const Add &add : adds) {
                const QString context =
                    QString("seed %1, %2 under %3").arg(seed).arg(kindName(add.kind), add.parent);
                const QString text = MakeElementBlock(add.kind, newId, "Eng", "Рус", "0", "5", "1");
                QStringList lines = original;
                if (add.parent.isEmpty())
                    InsertBlockAtEnd(lines, text);
                else
                    QVERIFY2(InsertChildBlock(lines, add.parent, add.kind, text), qPrintable(context));
                QVERIFY2(endsWithEndScript(lines), qPrintable(context));
                QVERIFY2(orderProblem(lines).isEmpty(), qPrintable(context));

                // The model: at the end, first child (after the value editor), or value editor.
                Tree expected = tree;
                const Place p = placeOf(expected, add.parent);
                if (add.parent.isEmpty())
                    expected.append({add.kind, newId, {}, {}});
                else if (add.kind == ElementKind::ValueEditor1)
                    expected[p.top].editor = newId;
                else if (add.kind == ElementKind::ValueEditor2)
                    expected[p.top].children[p.child].editor = newId;
                else
                    expected[p.top].children.prepend({add.kind, newId, {}, {}});
                QVERIFY2(render(treeOf(lines, &problem)) == render(expected), qPrintable(context));

                const DeletedSpan deleted = DeleteElementSpan(lines, newId);
                QVERIFY2(deleted.lines.join("\r\n") == text, qPrintable(context));
                QVERIFY2(deleted.span.ids == QStringList{newId}, qPrintable(context));
                QVERIFY2(lines == original, qPrintable(context));
            }
        }
    }

    // The rewrite changes value lines 2 to 6 of the one block and nothing else.
    void rewriteChangesOnlyValueLines()
    {
        for (unsigned seed = 1; seed <= kScripts; ++seed) {
            const QStringList original = ScriptGenerator(seed).generate();
            const QList<ElementRecord> records = ScanElementScript(original);
            for (const ElementRecord &record : records) {
                const QString context = QString("seed %1, ID %2").arg(seed).arg(record.Id);
                QStringList lines = original;
                QVERIFY(RewriteElementBlock(lines, record.Id, {"New", "Новый", "-7", "70", "7"}));
                QVERIFY2(lines.size() == original.size(), qPrintable(context));
                QStringList changed;
                for (int i = 0; i < lines.size(); ++i) {
                    if (lines[i] == original[i])
                        continue;
                    QVERIFY2(i > record.FirstLine && i <= record.LastLine, qPrintable(context));
                    changed << lines[i];
                }
                // Every replaced line held another text before, so each one shows as changed.
                QStringList expected = {"New", "Новый"};
                if (IsValueEditor(record.Kind))
                    expected << "-7" << "70" << "7";
                QVERIFY2(changed == expected, qPrintable(context));
                const QList<ElementRecord> after = ScanElementScript(lines);
                QVERIFY2(idsOf(lines) == idsOf(original), qPrintable(context));
                const ElementRecord &now = after.at(FindElementIndex(after, record.Id));
                QVERIFY2(now.CaptionEng == "New" && now.CaptionRus == "Новый", qPrintable(context));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestScriptProperties)
#include "tst_scriptproperties.moc"
