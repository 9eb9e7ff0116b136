#include "PreviewUpdate.h"

#include "FrameTIRNOPanel.h"
#include "PreviewChoices.h"

#include <QHash>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace {

// The tree of a plan: each element's children, and the top-level nodes with a hash of their
// subtree (texts, markers and shape).
struct PlanTree
{
    QList<int> tops;
    QList<size_t> hashes;
    QList<QList<int>> children;

    explicit PlanTree(const PreviewPlan &plan) : children(plan.frames.size())
    {
        for (int i = 0; i < plan.frames.size(); ++i) {
            const int parent = plan.frames[i].nodeParent;
            (parent < 0 ? tops : children[parent]).append(i);
        }
        std::function<size_t(int, size_t)> hashOf = [&](int i, size_t seed) {
            const FramePlan &frame = plan.frames[i];
            seed = qHashMulti(seed, frame.nodeText, frame.valueEditorNode, children[i].size());
            for (int child : children[i])
                seed = hashOf(child, seed);
            return seed;
        };
        for (int top : std::as_const(tops))
            hashes.append(hashOf(top, 0));
    }
};

// Whether element a's subtree in one plan shows as element b's in another.
bool sameSubtree(const PreviewPlan &plan, const QList<QList<int>> &children, int a, const PreviewPlan &other,
                 const QList<QList<int>> &otherChildren, int b)
{
    const FramePlan &x = plan.frames[a];
    const FramePlan &y = other.frames[b];
    if (x.nodeText != y.nodeText || x.valueEditorNode != y.valueEditorNode || children[a].size() != otherChildren[b].size())
        return false;
    for (int k = 0; k < children[a].size(); ++k)
        if (!sameSubtree(plan, children, children[a][k], other, otherChildren, otherChildren[b][k]))
            return false;
    return true;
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

// How many entries at the start and at the end of a new list stand as they stood in the old one
// (equal hashes, and same(new, old) for their content); the two runs never overlap.
struct Run
{
    int head = 0;
    int tail = 0;
};

Run unchangedEnds(const QList<size_t> &now, const QList<size_t> &before, const std::function<bool(int, int)> &same)
{
    Run run;
    const int shorter = int(qMin(now.size(), before.size()));
    while (run.head < shorter && now[run.head] == before[run.head] && same(run.head, run.head))
        ++run.head;
    while (run.tail < shorter - run.head) {
        const int n = int(now.size()) - 1 - run.tail;
        const int b = int(before.size()) - 1 - run.tail;
        if (now[n] != before[b] || !same(n, b))
            break;
        ++run.tail;
    }
    return run;
}

// The state of a plan now on screen with these frames per group and these top-level nodes.
QList<size_t> groupHashes(const PreviewPlan &plan)
{
    QList<size_t> hashes;
    hashes.reserve(plan.groupStarts.size());
    for (int g = 0; g < plan.groupStarts.size(); ++g)
        hashes.append(plan.groupHash(g));
    return hashes;
}

void keep(PreviewState &state, PreviewPlan plan, QList<size_t> hashes, PlanTree tree,
          QList<QList<QPointer<QWidget>>> frames, QList<QTreeWidgetItem *> topNodes)
{
    state.groupHashes = std::move(hashes);
    state.groupFrames = std::move(frames);
    state.subtreeHashes = std::move(tree.hashes);
    state.topElements = std::move(tree.tops);
    state.nodeChildren = std::move(tree.children);
    state.topNodes = std::move(topNodes);
    state.plan = std::move(plan);
}

} // namespace

void BuildElementTreeKept(PreviewBuild &build, QTreeWidgetItem *root, TFrame2 *header, PreviewState &state)
{
    state.clear();
    build.cache = &state.cache;
    PreviewPlan plan;
    const int baseHeight = header->height();
    BuildElementTree(build, root, header, &plan);
    build.cache = nullptr;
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
    QList<QTreeWidgetItem *> topNodes;
    for (int i = 0; i < root->childCount(); ++i)
        topNodes.append(root->child(i));
    PlanTree tree(plan);
    QList<size_t> hashes = groupHashes(plan);
    keep(state, std::move(plan), std::move(hashes), std::move(tree), std::move(groups), std::move(topNodes));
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
    PreviewPlan plan = PlanPreview(build, state.baseHeight, &state.cache);
    if (!plan.completed)
        return false;
    const PreviewPlan &old = state.plan;

    // Groups whose plan stands keep their frames; the others' frames go, their choices kept by ID.
    // A command changes one run of groups: those before and after it stand where they stood, and
    // only the groups between are looked up by their content.
    QList<size_t> hashes = groupHashes(plan);
    QList<int> reused(plan.groupStarts.size(), -1);
    QList<bool> taken(state.groupHashes.size(), false);
    const Run run = unchangedEnds(hashes, state.groupHashes, [&](int g, int o) { return plan.sameGroup(g, old, o); });
    for (int g = 0; g < run.head; ++g)
        reused[g] = g;
    for (int k = 1; k <= run.tail; ++k)
        reused[hashes.size() - k] = state.groupHashes.size() - k;
    for (int o = 0; o < taken.size(); ++o)
        taken[o] = o < run.head || o >= taken.size() - run.tail;
    QMultiHash<size_t, int> oldGroups;
    for (int o = run.head; o < state.groupHashes.size() - run.tail; ++o)
        oldGroups.insert(state.groupHashes[o], o);
    for (int g = run.head; g < hashes.size() - run.tail; ++g) {
        for (auto it = oldGroups.constFind(hashes[g]); it != oldGroups.constEnd() && it.key() == hashes[g]; ++it) {
            if (!taken[*it] && plan.sameGroup(g, old, *it)) {
                reused[g] = *it;
                taken[*it] = true;
                break;
            }
        }
    }
    QList<QWidget *> leaving;
    for (int g = 0; g < state.groupFrames.size(); ++g)
        if (!taken[g])
            for (const QPointer<QWidget> &frame : std::as_const(state.groupFrames[g]))
                if (frame)
                    leaving.append(frame);
    const PreviewChoices choices = TakeFrameChoices(leaving);
    qDeleteAll(leaving);

    QList<QWidget *> frames;
    frames.reserve(plan.frames.size());
    QList<QWidget *> made;
    QList<QList<QPointer<QWidget>>> groups;
    for (int g = 0; g < plan.groupStarts.size(); ++g) {
        QList<QPointer<QWidget>> group;
        if (reused[g] >= 0) {
            // Rows above changed: the group moves as a whole.
            const int shift = plan.groupOrigins[g] - old.groupOrigins[reused[g]];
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
    ApplyFrameChoices(made, choices);

    // Top-level nodes whose subtree stands stay; the others are made anew. As with the groups, the
    // nodes before and after the changed run stand where they stood.
    PlanTree tree(plan);
    auto sameTop = [&](int t, int o) {
        return sameSubtree(plan, tree.children, tree.tops[t], old, state.nodeChildren, state.topElements[o]);
    };
    const Run nodeRun = unchangedEnds(tree.hashes, state.subtreeHashes, sameTop);
    QList<bool> nodeTaken(state.topNodes.size(), false);
    for (int o = 0; o < nodeTaken.size(); ++o)
        nodeTaken[o] = o < nodeRun.head || o >= nodeTaken.size() - nodeRun.tail;
    QMultiHash<size_t, int> oldNodes;
    for (int o = nodeRun.head; o < state.topNodes.size() - nodeRun.tail; ++o)
        oldNodes.insert(state.subtreeHashes[o], o);
    std::function<void(int, QTreeWidgetItem *)> makeChildren = [&](int i, QTreeWidgetItem *node) {
        for (int child : tree.children[i])
            makeChildren(child, MakePlannedNode(plan.frames[child], node));
    };
    QList<QTreeWidgetItem *> tops;
    for (int t = 0; t < tree.tops.size(); ++t) {
        QTreeWidgetItem *node = nullptr;
        if (t < nodeRun.head)
            node = state.topNodes[t];
        else if (t >= tree.tops.size() - nodeRun.tail)
            node = state.topNodes[state.topNodes.size() - (tree.tops.size() - t)];
        for (auto it = oldNodes.constFind(tree.hashes[t]); !node && it != oldNodes.constEnd() && it.key() == tree.hashes[t]; ++it) {
            if (!nodeTaken[*it] && sameTop(t, *it)) {
                node = state.topNodes[*it];
                nodeTaken[*it] = true;
                break;
            }
        }
        if (!node) {
            node = MakePlannedNode(plan.frames[tree.tops[t]], nullptr);
            makeChildren(tree.tops[t], node);
        }
        tops.append(node);
    }
    const QList<QTreeWidgetItem *> inserted = replaceTopNodes(root, state.topNodes, tops);
    for (int t = 0; t < state.topNodes.size(); ++t)
        if (!nodeTaken[t])
            delete state.topNodes[t];  // out of the tree already
    for (QTreeWidgetItem *node : inserted)
        if (node->childCount() > 0)
            ExpandTree(node);
    root->setData(0, kNodeImageRole, plan.rootValueEditorNode ? QVariant(kValueEditorNodeImage) : QVariant());

    keep(state, std::move(plan), std::move(hashes), std::move(tree), std::move(groups), std::move(tops));
    build.completed = true;
    return true;
}

QWidget *KeptFrameOf(const PreviewState &state, const QString &id)
{
    if (!state.valid || id.isEmpty())
        return nullptr;
    for (int i = 0; i < state.plan.frames.size(); ++i) {
        if (state.plan.frames[i].element.Id != id)
            continue;
        const auto next = std::upper_bound(state.plan.groupStarts.cbegin(), state.plan.groupStarts.cend(), i);
        const int g = int(next - state.plan.groupStarts.cbegin()) - 1;
        if (g < 0 || g >= state.groupFrames.size())
            return nullptr;
        const int place = i - state.plan.groupStarts[g];
        return place < state.groupFrames[g].size() ? state.groupFrames[g][place].data() : nullptr;
    }
    return nullptr;
}
