#include "PreviewUpdate.h"

#include "FrameTIRNOPanel.h"
#include "PreviewChoices.h"

#include <QHash>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace {

// The tree of a plan: each element's children, and the top-level nodes.
struct PlanTree
{
    QList<int> tops;
    QList<QList<int>> children;

    explicit PlanTree(const PreviewPlan &plan) : children(plan.frames.size())
    {
        for (int i = 0; i < plan.frames.size(); ++i) {
            const int parent = plan.frames[i].nodeParent;
            (parent < 0 ? tops : children[parent]).append(i);
        }
    }
};

// A hash of element i's subtree: texts, markers and shape. frame(i) gives element i's plan.
template<typename Frames>
size_t subtreeHash(const Frames &frame, const QList<QList<int>> &children, int i, size_t seed = 0)
{
    const FramePlan &f = frame(i);
    seed = qHashMulti(seed, f.nodeText, f.valueEditorNode, children[i].size());
    for (int child : children[i])
        seed = subtreeHash(frame, children, child, seed);
    return seed;
}

// Whether element a's subtree in one plan shows as element b's in another.
template<typename Frames, typename OtherFrames>
bool sameSubtree(const Frames &frame, const QList<QList<int>> &children, int a, const OtherFrames &otherFrame,
                 const QList<QList<int>> &otherChildren, int b)
{
    const FramePlan &x = frame(a);
    const FramePlan &y = otherFrame(b);
    if (x.nodeText != y.nodeText || x.valueEditorNode != y.valueEditorNode || children[a].size() != otherChildren[b].size())
        return false;
    for (int k = 0; k < children[a].size(); ++k)
        if (!sameSubtree(frame, children, children[a][k], otherFrame, otherChildren, otherChildren[b][k]))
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

// For each of the entries of a new list, the entry of the old one it stands for (same(new, old)
// for their content), or -1. A command changes one run: the entries before and after it are matched
// where they stand, and only those between are looked up by their hashes (asked for only there).
QList<int> matchEntries(qsizetype nowCount, qsizetype beforeCount, const std::function<size_t(int)> &nowHash,
                        const std::function<size_t(int)> &beforeHash, const std::function<bool(int, int)> &same)
{
    QList<int> match(nowCount, -1);
    const qsizetype shorter = qMin(nowCount, beforeCount);
    qsizetype head = 0;
    while (head < shorter && same(int(head), int(head))) {
        match[head] = int(head);
        ++head;
    }
    qsizetype tail = 0;
    while (tail < shorter - head && same(int(nowCount - 1 - tail), int(beforeCount - 1 - tail))) {
        match[nowCount - 1 - tail] = int(beforeCount - 1 - tail);
        ++tail;
    }
    QMultiHash<size_t, int> between;
    for (qsizetype b = head; b < beforeCount - tail; ++b)
        between.insert(beforeHash(int(b)), int(b));
    QList<bool> taken(beforeCount, false);
    for (qsizetype n = head; n < nowCount - tail; ++n) {
        const size_t hash = nowHash(int(n));
        for (auto it = between.constFind(hash); it != between.constEnd() && it.key() == hash; ++it) {
            if (!taken[*it] && same(int(n), *it)) {
                match[n] = *it;
                taken[*it] = true;
                break;
            }
        }
    }
    return match;
}

// The state of a plan now on screen with these frames per group and these top-level nodes.
void keep(PreviewState &state, PreviewPlan plan, PlanTree tree, QList<QList<QPointer<QWidget>>> frames,
          QList<QTreeWidgetItem *> topNodes)
{
    state.groupFrames = std::move(frames);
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
    header->setElementFrames(frames);  // in the plan's order, which updates keep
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
    keep(state, std::move(plan), std::move(tree), std::move(groups), std::move(topNodes));
    state.nodeTexts = build.nodeTexts;
    state.nodeIds = build.nodeIds;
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
    PlanSplice splice;
    // The kept node lists change where the plan changed (in place when nothing else holds them).
    build.nodeTexts = std::move(state.nodeTexts);
    build.nodeIds = std::move(state.nodeIds);
    const bool replanned = ReplanPreview(build, state.baseHeight, state.cache, state.plan, splice);
    state.nodeTexts = build.nodeTexts;
    state.nodeIds = build.nodeIds;
    if (!replanned)
        return false;  // the caller builds whole, which starts the kept state anew
    const PreviewPlan &plan = state.plan;
    const PreviewPlan &replaced = splice.before;

    // Groups planned again whose plan stands keep their frames; the others' frames go, their
    // choices kept by ID. The groups before them stay, those after move as a whole.
    const int g0 = splice.firstGroup;
    const QList<int> reused = matchEntries(
        splice.newGroupEnd - g0, splice.oldGroupEnd - g0, [&](int g) { return plan.groupHash(g0 + g); },
        [&](int o) { return replaced.groupHash(o); }, [&](int g, int o) { return plan.sameGroup(g0 + g, replaced, o); });
    QList<bool> taken(splice.oldGroupEnd - g0, false);
    for (int o : reused)
        if (o >= 0)
            taken[o] = true;
    QList<QWidget *> leaving;
    for (int o = 0; o < taken.size(); ++o)
        if (!taken[o])
            for (const QPointer<QWidget> &frame : std::as_const(state.groupFrames[g0 + o]))
                if (frame)
                    leaving.append(frame);
    const PreviewChoices choices = TakeFrameChoices(leaving);
    qDeleteAll(leaving);

    QList<QWidget *> made;
    QList<QList<QPointer<QWidget>>> middle;
    for (int g = g0; g < splice.newGroupEnd; ++g) {
        QList<QPointer<QWidget>> group;
        const int o = reused[g - g0];
        if (o >= 0) {
            // A group planned again as it was, elsewhere: it moves as a whole.
            const int shift = plan.groupOrigins[g] - replaced.groupOrigins[o];
            for (const QPointer<QWidget> &frame : std::as_const(state.groupFrames[g0 + o])) {
                if (shift != 0)
                    frame->move(frame->x(), frame->y() + shift);
                group.append(frame);
            }
        } else {
            for (int i = plan.groupStarts[g]; i < plan.groupEnd(g); ++i) {
                QWidget *frame = MakePlannedFrame(header->Panel146, plan.frames[i], build);
                made.append(frame);
                group.append(frame);
            }
        }
        middle.append(group);
    }
    if (splice.shift != 0)
        for (int g = splice.oldGroupEnd; g < state.groupFrames.size(); ++g)
            for (const QPointer<QWidget> &frame : std::as_const(state.groupFrames[g]))
                frame->move(frame->x(), frame->y() + splice.shift);
    QList<QList<QPointer<QWidget>>> groups;
    groups.reserve(plan.groupStarts.size());
    groups.append(state.groupFrames.mid(0, g0));
    groups.append(middle);
    groups.append(state.groupFrames.mid(splice.oldGroupEnd));
    QList<QWidget *> run;
    for (const QList<QPointer<QWidget>> &group : std::as_const(middle))
        for (const QPointer<QWidget> &frame : group)
            run.append(frame);
    if (!header->replaceElementFrames(splice.firstFrame, splice.oldFrameEnd - splice.firstFrame, run, made)) {
        QList<QWidget *> frames;
        frames.reserve(plan.frames.size());
        for (const QList<QPointer<QWidget>> &group : std::as_const(groups))
            for (const QPointer<QWidget> &frame : group)
                frames.append(frame);
        header->setElementFrames(frames);
    }
    header->resize(header->width(), plan.height);
    header->showFramesInView();
    ApplyFrameChoices(made, choices);

    // Top-level nodes whose subtree holds an element planned again are matched by content; those
    // before and after stay.
    PlanTree tree(plan);
    auto nowFrame = [&](int i) -> const FramePlan & { return plan.frames[i]; };
    auto oldFrame = [&](int i) -> const FramePlan & {
        const int now = splice.after(i);
        return now >= 0 ? plan.frames[now] : replaced.frames[i - splice.firstFrame];
    };
    // The top-level node above the level-2 node the first group planned again took over may
    // hold elements of that group.
    int firstTopElement = splice.firstFrame;
    for (int i = splice.entryLevelTwo; i >= 0; i = plan.frames[i].nodeParent)
        firstTopElement = qMin(firstTopElement, i);
    auto firstTopFrom = [](const QList<int> &tops, int element) {
        return int(std::lower_bound(tops.cbegin(), tops.cend(), element) - tops.cbegin());
    };
    const int t0 = firstTopFrom(tree.tops, firstTopElement);
    const int nowEnd = firstTopFrom(tree.tops, splice.newFrameEnd);
    const int oldEnd = firstTopFrom(state.topElements, splice.oldFrameEnd);
    const QList<int> nodeMatch = matchEntries(
        nowEnd - t0, oldEnd - t0, [&](int t) { return subtreeHash(nowFrame, tree.children, tree.tops[t0 + t]); },
        [&](int o) { return subtreeHash(oldFrame, state.nodeChildren, state.topElements[t0 + o]); },
        [&](int t, int o) {
            return sameSubtree(nowFrame, tree.children, tree.tops[t0 + t], oldFrame, state.nodeChildren, state.topElements[t0 + o]);
        });
    QList<bool> nodeTaken(oldEnd - t0, false);
    std::function<void(int, QTreeWidgetItem *)> makeChildren = [&](int i, QTreeWidgetItem *node) {
        for (int child : tree.children[i])
            makeChildren(child, MakePlannedNode(plan.frames[child], node, tree.children[child].isEmpty()));
    };
    QList<QTreeWidgetItem *> tops = state.topNodes.mid(0, t0);
    tops.reserve(tree.tops.size());
    for (int t = t0; t < nowEnd; ++t) {
        QTreeWidgetItem *node = nullptr;
        const int o = nodeMatch[t - t0];
        if (o >= 0) {
            node = state.topNodes[t0 + o];
            nodeTaken[o] = true;
        } else {
            node = MakePlannedNode(plan.frames[tree.tops[t]], nullptr, tree.children[tree.tops[t]].isEmpty());
            makeChildren(tree.tops[t], node);
        }
        tops.append(node);
    }
    tops.append(state.topNodes.mid(oldEnd));
    const QList<QTreeWidgetItem *> inserted = replaceTopNodes(root, state.topNodes, tops);
    for (int o = 0; o < nodeTaken.size(); ++o)
        if (!nodeTaken[o])
            delete state.topNodes[t0 + o];  // out of the tree already
    for (QTreeWidgetItem *node : inserted)
        if (node->childCount() > 0)
            ExpandTree(node);
    root->setData(0, kNodeImageRole, plan.rootValueEditorNode ? QVariant(kValueEditorNodeImage) : QVariant());

    state.changedFrom = state.version++;
    state.lastChange = std::move(splice);
    state.lastChange.before = PreviewPlan();  // not kept: the frames replaced are gone
    state.groupFrames = std::move(groups);
    state.topElements = std::move(tree.tops);
    state.nodeChildren = std::move(tree.children);
    state.topNodes = std::move(tops);
    build.completed = true;
    return true;
}

namespace {

// The plan's index of the element with this ID, or -1.
int keptIndexOf(const PreviewState &state, const QString &id)
{
    if (!state.valid || id.isEmpty())
        return -1;
    for (int i = 0; i < state.plan.frames.size(); ++i)
        if (state.plan.frames[i].element.Id == id)
            return i;
    return -1;
}

} // namespace

QWidget *KeptFrameOf(const PreviewState &state, const QString &id)
{
    const int i = keptIndexOf(state, id);
    if (i < 0)
        return nullptr;
    const auto next = std::upper_bound(state.plan.groupStarts.cbegin(), state.plan.groupStarts.cend(), i);
    const int g = int(next - state.plan.groupStarts.cbegin()) - 1;
    if (g < 0 || g >= state.groupFrames.size())
        return nullptr;
    const int place = i - state.plan.groupStarts[g];
    return place < state.groupFrames[g].size() ? state.groupFrames[g][place].data() : nullptr;
}

const QStringList *KeptScriptIds(const PreviewState &state, const QStringList &script)
{
    // A kept plan is completed: one frame, and one ID, per element of its script.
    const QStringList &planned = state.plan.script;
    if (!state.valid || !state.plan.completed || planned.constData() != script.constData() || planned.size() != script.size()
        || state.nodeIds.size() != state.plan.frames.size())
        return nullptr;
    return &state.nodeIds;
}

QTreeWidgetItem *KeptNodeOf(const PreviewState &state, const QString &id)
{
    int i = keptIndexOf(state, id);
    if (i < 0)
        return nullptr;
    // The way down from the top-level node: each node's place among its parent's children.
    QList<int> places;
    for (int parent = state.plan.frames[i].nodeParent; parent >= 0; parent = state.plan.frames[i].nodeParent) {
        if (parent >= state.nodeChildren.size())
            return nullptr;
        places.prepend(int(state.nodeChildren[parent].indexOf(i)));
        i = parent;
    }
    const int top = int(state.topElements.indexOf(i));
    if (top < 0 || top >= state.topNodes.size())
        return nullptr;
    QTreeWidgetItem *node = state.topNodes[top];
    for (int place : std::as_const(places)) {
        if (place < 0 || place >= node->childCount())
            return nullptr;
        node = node->child(place);
    }
    return node;
}
