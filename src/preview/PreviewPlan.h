#pragma once

// The preview and element tree of a script worked out as data, before any widget is made: per
// element its frame's class, place and settings and its tree node. A full build makes every frame
// from it; an update compares it with the plan on screen and remakes only what differs.

#include "AttributeFiles.h"
#include "ComponentTexts.h"
#include "ElementScript.h"
#include "PreviewLanguage.h"

#include <QHash>
#include <QSet>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

struct PreviewBuild;

// What an element folder holds that the preview shows.
struct FolderContent
{
    bool screenshot = false;
    bool unitInfo = false;
};

// An element's folder as a build found it: its path ("" when the ID names none) and what it holds.
struct ElementFolder
{
    QString path;
    FolderContent content;
};

// The captions of a check box and the width it may take, which give its caption's width.
struct CaptionWidthKey
{
    QString caption;
    QString captionEng;
    int limit = 0;

    bool operator==(const CaptionWidthKey &other) const
    {
        return limit == other.limit && caption == other.caption && captionEng == other.captionEng;
    }
};

inline size_t qHash(const CaptionWidthKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.caption, key.captionEng, key.limit);
}

// An attribute file's entries as the last plan read them.
struct KeptAttributeIndex
{
    QString path;
    AttributeIndex index;
};

// What one page's builds learn and the next can reuse: element folders by element ID and the names
// of the component's subfolders (one component's, for the page's life; element commands do not
// make or write into element folders, their files wait for the commit, so only folders not seen
// yet are listed, and the component folder once; a whole build starts empty),
// check boxes' caption widths, and the attribute files' indexes (made again only when a file's
// lines are not the ones indexed).
struct PlanCache
{
    QHash<QString, ElementFolder> folders;
    std::optional<QSet<QString>> subfolders;  // upper-cased, once an element folder was looked for
    QHash<CaptionWidthKey, int> captionWidths;
    std::array<KeptAttributeIndex, 5> attributes;  // by AttributeFile
};

// The frame class an element gets.
enum class FrameClass {
    Label,                // TFrame12
    CheckBox1,            // TFrame3
    CheckBox1Screenshot,  // TFrame4
    CheckBox2,            // TFrame6
    CheckBox2Screenshot,  // TFrame5
    RadioButton,          // TFrame10
    RadioButtonScreenshot,// TFrame11
    ValueEditor1,         // TFrame7
    ValueEditor2,         // TFrame8
};

struct FramePlan
{
    ElementRecord element;  // with its hints
    ShownTexts shown;       // in the build's language
    FrameClass frameClass = FrameClass::Label;
    QString folder;         // the element folder's path ("" when it has none)
    bool unitInfo = false;  // the folder holds a unit description
    QPoint place;           // top-left on the element panel
    int checkBoxWidth = 0;  // check boxes
    bool fullRow = false;   // check boxes: the frame takes the whole row
    bool doubleHeight = false;  // level-1 check box with its radio buttons as a drop-down list
    QStringList dropDownItems;  // that list's items
    int tag = 0;            // level-1 check box with a drop-down: its number; level 2: the group's
    Qt::Alignment labelAlignment = Qt::AlignHCenter;
    int step = 1;           // value editors

    QString nodeText;       // "ID (kind)"
    int nodeParent = -1;    // index of the parent node's element, -1 for the root
    bool valueEditorNode = false;  // the node carries the value editor marker

    // Everything the frame is made from but its tree node, with its place taken from a row top:
    // frames that compare the same look and behave the same.
    size_t hash(int originTop) const;
    bool sameFrame(int originTop, const FramePlan &other, int otherOriginTop) const;
};

Q_DECLARE_TYPEINFO(FramePlan, Q_RELOCATABLE_TYPE);

// What a group takes over from the elements before it: whether the last level-1 check box left
// the right half of its row free, and the node a level-2 value editor goes under until the group
// has a level-2 check box or radio button of its own (an element index, -1 for the root).
struct GroupEntry
{
    bool pendingHalf = false;
    int levelTwo = -1;

    bool operator==(const GroupEntry &other) const { return pendingHalf == other.pendingHalf && levelTwo == other.levelTwo; }
};

// Groups of the plan: each level-1 check box starts one that runs to the next (the elements
// before the first level-1 check box form one too). The preview's behaviour never reaches past
// a group's end.
struct PreviewPlan
{
    QList<FramePlan> frames;
    QList<int> groupStarts;   // index of each group's first element
    QList<int> groupOrigins;  // the row top where each group began
    QList<GroupEntry> groupEntries;  // what each group began with
    int height = 0;           // the header frame's height
    bool rootValueEditorNode = false;  // a level-1 value editor before any level-1 element marks the root
    bool completed = false;   // false when the script or a file could not be previewed past frames.size()

    QStringList script;               // the lines planned
    int lastLevelTwoEditorLine = -1;  // the last "{VALUE_EDITOR_2}" line of the script, -1 for none
    QList<QPair<QString, QString>> steps;  // the pending steps planned with

    // The range of group g: [groupStarts[g], end).
    int groupEnd(int g) const { return g + 1 < groupStarts.size() ? groupStarts[g + 1] : int(frames.size()); }
    // Group g's frames as one hash, and whether they compare the same as group og of another plan.
    size_t groupHash(int g) const;
    bool sameGroup(int g, const PreviewPlan &other, int og) const;
};

// Works out the preview of build.script and fills build.nodeTexts and build.nodeIds. Where an
// element cannot be previewed (a level-1 check box whose ID is not a number, an entry cut short
// at the end of its file, a step that is not a number, an unreadable file) the plan ends before
// it, not completed. Reads the stored steps when build.readStoredIncrements is set, recording them
// as pending. cache, when given, answers and keeps what it can.
PreviewPlan PlanPreview(PreviewBuild &build, int headerHeight, PlanCache *cache = nullptr);

// Which groups a plan made again: groups [firstGroup, oldGroupEnd) of the plan before became
// [firstGroup, newGroupEnd); those before stand as they were, those after moved as a whole.
struct PlanSplice
{
    int firstGroup = 0;
    int oldGroupEnd = 0;
    int newGroupEnd = 0;
    int firstFrame = 0;     // the elements [firstFrame, oldFrameEnd) before became [firstFrame, newFrameEnd)
    int oldFrameEnd = 0;
    int newFrameEnd = 0;
    int shift = 0;          // how far the rows after moved down
    int entryLevelTwo = -1; // the level-2 node firstGroup took over (an element before firstFrame, or -1)
    PreviewPlan before;     // the groups replaced, their starts counted from firstFrame

    // The element index of an element of the plan before, in the plan after; -1 for one replaced.
    int after(int index) const
    {
        return index < firstFrame ? index : index >= oldFrameEnd ? index + newFrameEnd - oldFrameEnd : -1;
    }
};

// Changes plan, a completed plan of an earlier script made with cache, into the plan of
// build.script, equal to what PlanPreview gives: only the groups from the first one whose lines,
// entries or steps changed up to the first one after them that begins as before are planned again;
// the groups after are moved. Fills build.nodeTexts and build.nodeIds: lists as long as the plan
// before are taken for its lists, and only the entries of the elements planned again change in
// them. False, with plan and the lists unchanged, when it cannot (an element that cannot be
// previewed, a change the groups do not bound): then plan whole with a new cache (the indexes in
// this one may already be those of the new files).
bool ReplanPreview(PreviewBuild &build, int headerHeight, PlanCache &cache, PreviewPlan &plan, PlanSplice &splice);

// The texts of every element of a completed plan, as ReadComponentTexts gives them for the plan's
// script and hints file (labels have no hint), without reading either again.
QList<ElementTexts> PlannedTexts(const PreviewPlan &plan);
// Those of the elements [from, to).
QList<ElementTexts> PlannedTexts(const PreviewPlan &plan, int from, int to);

// The width a check box needs for its caption: 25 pixels more than the wider of the shown
// caption and " " + the English caption, in the frame font, at most `limit`.
int CheckBoxCaptionWidth(const QString &captionRus, const QString &captionEng, int limit);

// The two-column rule's decision for one check box frame.
struct RowPlacement
{
    bool fullRow = false;   // wider than the threshold: the frame takes the whole row
    bool rightHalf = false; // goes into the right half of the previous row
};
// threshold: 363 with a screenshot button, 385 without, each 30 less with the unit-information
// button; 0 when the element has children. pendingHalf is the level's flag, updated here.
RowPlacement PlaceCheckBox(int checkBoxWidth, int threshold, bool &pendingHalf);
