#include "PreviewUpdate.h"

#include "ErrorSink.h"
#include "FrameTIRNOPanel.h"
#include "PreviewBehaviour.h"
#include "PreviewChoices.h"

#include <QHash>

#include <functional>
#include <QTreeWidget>

namespace {

// Each top-level node's subtree as one key (texts, markers and shape), in the root's order.
struct Subtrees
{
    QList<int> tops;       // element index of each top-level node
    QStringList keys;
    QList<QList<int>> children;  // per element: its nodes' children, in order
};

Subtrees subtreesOf(const PreviewPlan &plan)
{
    Subtrees result;
    result.children.resize(plan.frames.size());
    for (int i = 0; i < plan.frames.size(); ++i) {
        const int parent = plan.frames[i].nodeParent;
        if (parent < 0)
            result.tops.append(i);
        else
            result.children[parent].append(i);
    }
    std::function<void(int, QString &)> describe = [&](int i, QString &key) {
        const FramePlan &frame = plan.frames[i];
        key += frame.nodeText + (frame.valueEditorNode ? QLatin1Char('*') : QLatin1Char('-')) + QLatin1Char('(');
        for (int child : result.children[i])
            describe(child, key);
        key += QLatin1Char(')');
    };
    for (int top : std::as_const(result.tops)) {
        QString key;
        describe(top, key);
        result.keys.append(key);
    }
    return result;
}

// Puts after in place of the root's children, taking out and putting in only the run that
// differs; returns that run (the tree forgot which of its nodes were expanded).
QList<QTreeWidgetItem *> replaceTopNodes(QTreeWidgetItem *root, const QList<QTreeWidgetItem *> &before,
                                         const QList<QTreeWidgetItem *> &after)
{
    qsizetype head = 0;
    const qsizetype shorter = qMin(before.size(), after.size());
    while (head < shorter && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    for (qsizetype i = before.size() - tail - 1; i >= head; --i)
        root->takeChild(int(i));
    const QList<QTreeWidgetItem *> run = after.mid(head, after.size() - head - tail);
    root->insertChildren(int(head), run);
    return run;
}

void keepGroups(const PreviewPlan &plan, PreviewState &state, const QList<QList<QPointer<QWidget>>> &frames)
{
    state.groupKeys.clear();
    state.groupOrigins = plan.groupOrigins;
    for (int g = 0; g < plan.groupStarts.size(); ++g)
        state.groupKeys.append(plan.groupKey(g));
    state.groupFrames = frames;
}

void expandSubtree(QTreeWidgetItem *node)
{
    node->setExpanded(true);
    for (int i = 0; i < node->childCount(); ++i)
        expandSubtree(node->child(i));
}

} // namespace

void BuildElementTreeKept(PreviewBuild &build, QTreeWidgetItem *root, TFrame2 *header, PreviewState &state)
{
    state.clear();
    build.folders = &state.folders;
    PreviewPlan plan;
    const int baseHeight = header->height();
    BuildElementTree(build, root, header, &plan);
    build.folders = nullptr;
    if (!build.completed)
        return;
    // The build made one frame per element in the plan's order, and one node per element.
    const QList<QWidget *> frames = header->ElementFrames();
    if (frames.size() != plan.frames.size())
        return;
    QList<QList<QPointer<QWidget>>> groups;
    for (int g = 0; g < plan.groupStarts.size(); ++g) {
        QList<QPointer<QWidget>> group;
        for (int i = plan.groupStarts[g]; i < plan.groupEnd(g); ++i)
            group.append(frames[i]);
        groups.append(group);
    }
    keepGroups(plan, state, groups);
    state.subtreeKeys = subtreesOf(plan).keys;
    for (int i = 0; i < root->childCount(); ++i)
        state.topNodes.append(root->child(i));
    state.header = header;
    state.baseHeight = baseHeight;
    state.root = root;
    state.componentFolder = build.componentFolder;
    state.componentIdentifier = build.componentIdentifier;
    state.language = build.language;
    state.valid = true;
}

bool UpdateElementTree(PreviewBuild &build, QTreeWidgetItem *root, TFrame2 *header, PreviewState &state)
{
    if (!state.valid || state.header != header || state.root != root || state.componentFolder != build.componentFolder
        || state.componentIdentifier != build.componentIdentifier || state.language != build.language
        || build.readStoredIncrements || root->childCount() != state.topNodes.size())
        return false;
    const PreviewPlan plan = PlanPreview(build, state.baseHeight, &state.folders);
    if (!plan.completed)
        return false;

    // Groups whose plan stands keep their frames; the others' frames go, their choices kept by ID.
    QHash<QString, int> oldGroups;
    for (int g = 0; g < state.groupKeys.size(); ++g)
        oldGroups.insert(state.groupKeys[g], g);
    QList<int> reused(plan.groupStarts.size(), -1);
    QList<bool> taken(state.groupKeys.size(), false);
    for (int g = 0; g < plan.groupStarts.size(); ++g) {
        const auto old = oldGroups.constFind(plan.groupKey(g));
        if (old != oldGroups.constEnd() && !taken[*old]) {
            reused[g] = *old;
            taken[*old] = true;
        }
    }
    QList<QWidget *> leaving;
    for (int g = 0; g < state.groupFrames.size(); ++g)
        if (!taken[g])
            for (const QPointer<QWidget> &frame : std::as_const(state.groupFrames[g]))
                if (frame)
                    leaving.append(frame);
    const PreviewChoices choices = TakeFrameChoices(leaving);

    header->setUpdatesEnabled(false);
    qDeleteAll(leaving);
    QList<QWidget *> frames;
    frames.reserve(plan.frames.size());
    QList<QWidget *> made;
    QList<QList<QPointer<QWidget>>> groups;
    for (int g = 0; g < plan.groupStarts.size(); ++g) {
        QList<QPointer<QWidget>> group;
        if (reused[g] >= 0) {
            const int shift = plan.groupOrigins[g] - state.groupOrigins[reused[g]];
            for (const QPointer<QWidget> &frame : std::as_const(state.groupFrames[reused[g]])) {
                if (shift != 0)
                    frame->move(frame->x(), frame->y() + shift);
                frames.append(frame);
                group.append(frame);
            }
        } else {
            for (int i = plan.groupStarts[g]; i < plan.groupEnd(g); ++i) {
                QWidget *frame = MakePlannedFrame(header->Panel146, plan.frames[i], build);
                frames.append(frame);
                made.append(frame);
                group.append(frame);
            }
        }
        groups.append(group);
    }
    header->setElementFrames(frames);
    header->resize(header->width(), plan.height);
    header->setUpdatesEnabled(true);
    ApplyFrameChoices(made, choices);

    // Top-level nodes whose subtree stands stay; the others are made anew.
    const Subtrees subtrees = subtreesOf(plan);
    QHash<QString, QTreeWidgetItem *> oldNodes;
    for (int i = 0; i < state.topNodes.size(); ++i)
        oldNodes.insert(state.subtreeKeys[i], state.topNodes[i]);
    QList<QTreeWidgetItem *> tops;
    std::function<void(int, QTreeWidgetItem *)> makeChildren = [&](int i, QTreeWidgetItem *node) {
        for (int child : subtrees.children[i])
            makeChildren(child, MakePlannedNode(plan.frames[child], node));
    };
    for (int t = 0; t < subtrees.tops.size(); ++t) {
        QTreeWidgetItem *node = oldNodes.take(subtrees.keys[t]);
        if (!node) {
            node = MakePlannedNode(plan.frames[subtrees.tops[t]], nullptr);
            makeChildren(subtrees.tops[t], node);
        }
        tops.append(node);
    }
    const QList<QTreeWidgetItem *> inserted = replaceTopNodes(root, state.topNodes, tops);
    qDeleteAll(oldNodes);  // the nodes no longer shown, out of the tree already
    for (QTreeWidgetItem *node : inserted)
        expandSubtree(node);
    root->setData(0, kNodeImageRole, plan.rootValueEditorNode ? QVariant(kValueEditorNodeImage) : QVariant());

    keepGroups(plan, state, groups);
    state.subtreeKeys = subtrees.keys;
    state.topNodes = tops;
    build.completed = true;
    return true;
}
