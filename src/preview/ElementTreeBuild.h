#pragma once

#include "AttributeFiles.h"
#include "PreviewLanguage.h"
#include "PreviewPlan.h"

#include <QString>
#include <QStringList>

class PreviewBehaviour;
class QScrollArea;
class QTreeWidgetItem;
class TFrame2;

// Building the element tree and the preview of the option panel from a script and its attribute
// files, whole (PreviewUpdate.h changes a preview on screen in place).

// What the header frame shows, from the component's settings.
struct HeaderTexts
{
    QString russianName;
    QString version;
    QString author;
    QString email;
    QString forumUrl;
    QString englishName = {};  // shown in place of the Russian name when the preview is in English
};

// Height of the header frame before the first row: 42, or 27 without e-mail and forum link.
int HeaderBaseHeight(const HeaderTexts &texts);

// Places the header frame at the top of the scroll box, as wide as it, and fills its texts; the
// header bar names the component in the preview's language.
void ProcessingFrame(TFrame2 *header, QScrollArea *scrollBox, const HeaderTexts &texts,
                     PreviewLanguage language = PreviewLanguage::Russian);

// The tree node's marker for a level-1 check box that carries a level-1 value editor.
constexpr int kValueEditorNodeImage = 10;
// The item data role that holds a node's image index.
constexpr int kNodeImageRole = 0x0100 + 1;  // Qt::UserRole + 1

// One build: its inputs, and the element lists it makes.
struct PreviewBuild
{
    QStringList script;             // the working script
    QString componentFolder;        // attribute files and element folders live here
    AttributeForm attributes = AttributeForm::Working;  // working copies or committed files
    QString componentIdentifier;    // element frames are named identifier + "_" + ID
    bool readStoredIncrements = false;  // steps from "Increment.ini" (and recorded as pending)
    PendingIncrements *pendingIncrements = nullptr;
    PreviewBehaviour *behaviour = nullptr;  // receives the clicks of the previewed controls
    PreviewLanguage language = PreviewLanguage::Russian;  // the texts the controls show
    PlanCache *cache = nullptr;  // what earlier builds of the page learnt

    QStringList nodeTexts;  // per element in script order: "ID (kind)"
    QStringList nodeIds;    // per element: its ID
    bool completed = false; // false when a failure ended the build early (frames made so far stay)
};

// Builds one tree node under root and one preview frame on the header's element panel per
// element. The controls show the captions and hints of the build's language, and the tool tips
// that show the other caption show the other language's; the carriers hold both languages the
// same way in either. A caption or hint empty in that language marks the frame. A failure (a level-1 check box whose ID is not a number, an entry cut short at the end
// of its file, a step that is not a number, an unreadable file) ends the build where it happened
// and is passed to AErrorProcessor with "12.042-06"; the tree is expanded only after a complete build.
// The plan it was built from goes to *plan when asked for.
void BuildElementTree(PreviewBuild &build, QTreeWidgetItem *root, TFrame2 *header, PreviewPlan *plan = nullptr);

// The frame of a planned element on the panel, named build.componentIdentifier + "_" + ID, its
// clicks going to build.behaviour, marked when a text is missing.
QWidget *MakePlannedFrame(QWidget *panel, const FramePlan &plan, const PreviewBuild &build);

// The tree node of a planned element, under parent (none: a node to be placed later); a leaf is
// one that gets no children.
QTreeWidgetItem *MakePlannedNode(const FramePlan &plan, QTreeWidgetItem *parent, bool leaf);

// Opens a node and every node below it that has children. Leaves below it are left as they are:
// they show the same either way, and the view keeps every open node as a persistent index that
// each later insertion or removal of nodes walks through.
void ExpandTree(QTreeWidgetItem *node);
