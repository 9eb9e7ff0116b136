#pragma once

// Changing a preview and element tree on screen in place: after an element command only the
// frames and nodes of what changed are made again, the frames below move in one pass, and
// whatever the author set in the untouched frames to try them stays as it is.

#include "ElementTreeBuild.h"
#include "PreviewPlan.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QTreeWidgetItem;
class QWidget;
class TFrame2;

// What a page keeps of the preview on screen: its plan with the frames of each group, the tree's
// top-level nodes, and what the plan can reuse.
struct PreviewState
{
    QPointer<TFrame2> header;
    QTreeWidgetItem *root = nullptr;
    QString componentFolder;
    QString componentIdentifier;
    PreviewLanguage language = PreviewLanguage::Russian;
    bool valid = false;  // false: the next change takes a full build
    int baseHeight = 0;  // the header frame's height before the first row

    int version = 0;        // counts every build and update of the page's preview
    int changedFrom = -1;   // the version the last update changed, or -1 after a whole build
    PlanSplice lastChange;  // what that update planned again

    PreviewPlan plan;                                // the plan on screen
    QList<QList<QPointer<QWidget>>> groupFrames;     // per group of the plan
    QList<int> topElements;                          // the element of each top-level node
    QList<QList<int>> nodeChildren;                  // per element: its node's children
    QList<QTreeWidgetItem *> topNodes;               // the root's children
    QStringList nodeTexts;                           // the plan's node lists (PreviewBuild's)
    QStringList nodeIds;
    PlanCache cache;

    void clear()
    {
        const int next = version + 1;
        *this = PreviewState();
        version = next;
    }
};

// Builds the tree and preview whole, as BuildElementTree does, and keeps what an update needs in
// state (emptied first; kept only when the build completes).
void BuildElementTreeKept(PreviewBuild &build, QTreeWidgetItem *root, TFrame2 *header, PreviewState &state);

// Changes the tree and preview that state describes into those of build.script: groups of frames
// whose plan is unchanged stay (moved up or down when rows above them changed), the others are
// made anew with the author's choices in them carried over by ID; top-level nodes likewise. False
// (nothing changed) when it cannot: no kept state, another header, root, folder, name or
// language, or a script the plan cannot preview — the caller then builds whole, which reports.
bool UpdateElementTree(PreviewBuild &build, QTreeWidgetItem *root, TFrame2 *header, PreviewState &state);

// The frame on screen of the element with this ID as the kept state knows it, without looking
// into every frame; null when the state is not valid or has no such element.
QWidget *KeptFrameOf(const PreviewState &state, const QString &id);

// The IDs of every element of script when the kept state's plan is of that very list (the same
// shared lines: nothing changed it since), else null.
const QStringList *KeptScriptIds(const PreviewState &state, const QStringList &script);

// The tree node of the element with this ID as the kept state knows it; null when the state is not
// valid or has no such element.
QTreeWidgetItem *KeptNodeOf(const PreviewState &state, const QString &id);
