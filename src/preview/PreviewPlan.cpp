#include "PreviewPlan.h"

#include "AttributeFiles.h"
#include "Captions.h"
#include "ElementTreeBuild.h"
#include "FrameCommon.h"
#include "Numbers.h"
#include "Paths.h"
#include "ListRuns.h"
#include "TextFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QSet>

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Thrown inside the plan where the script or an attribute file cannot be previewed.
struct PreviewPlanStopped
{
};

// Rows start at y 20 and follow every 30, so at 20, 50, 80; a check box in the right half of a row
// sits at x 400.
constexpr int kRowHeight = 30;
constexpr int kFirstRowTop = 20;
constexpr int kRightHalfLeft = 400;

// The text as a caption shows it: each run of "&" as one "&".
QString shownText(const QString &caption)
{
    QString shown = EscapeAmpersands(caption);
    return shown.replace(QLatin1String("&&"), QLatin1String("&"));
}

bool isTopMarker(const QString &line)
{
    return line == QLatin1String("{CHECKBOX_1}") || line == QLatin1String("{LABEL}");
}

bool isLevelTwoEditor(const QString &line)
{
    return line == QLatin1String("{VALUE_EDITOR_2}");
}

// The lines two scripts or files have in common at their ends.
struct CommonLines : CommonEnds
{
    CommonLines(const QStringList &before, const QStringList &after) : CommonEnds(before, after, SameLine) {}
};

int lastLevelTwoEditorIn(const QStringList &lines, qsizetype from, qsizetype to)
{
    for (qsizetype i = to - 1; i >= from; --i)
        if (isLevelTwoEditor(lines[i]))
            return int(i);
    return -1;
}

// For the lines [from, to): does a child marker ("{CHECKBOX_2}", "{VALUE_EDITOR_1}",
// "{VALUE_EDITOR_2}", "{RADIO_BUTTON}") come at or after a line before any "{CHECKBOX_1}" or
// "{LABEL}"; and is any line from it to the end "{VALUE_EDITOR_2}". The look-ahead takes lines as
// written (upper-case markers only). Computed once, backwards from the first top marker at or
// after `to`, so the plan stays linear.
class LookAhead
{
public:
    LookAhead(const QStringList &lines, int from, int to, int lastLevelTwoEditorLine)
        : m_from(from), m_lastLevelTwoEditor(lastLevelTwoEditorLine)
    {
        int stop = to;
        while (stop < lines.size() && !isTopMarker(lines[stop]))
            ++stop;
        m_childBeforeNextTop.fill(false, stop - from + 1);
        for (int i = stop - 1; i >= from; --i) {
            const QString &line = lines[i];
            const bool isChild = line == QLatin1String("{CHECKBOX_2}") || line == QLatin1String("{VALUE_EDITOR_1}")
                                 || isLevelTwoEditor(line) || line == QLatin1String("{RADIO_BUTTON}");
            m_childBeforeNextTop[i - from] = isChild || (!isTopMarker(line) && m_childBeforeNextTop[i - from + 1]);
        }
    }

    bool childBeforeNextTop(int line) const
    {
        return line >= m_from && line - m_from < m_childBeforeNextTop.size() && m_childBeforeNextTop[line - m_from];
    }
    bool levelTwoEditorAhead(int line) const { return line <= m_lastLevelTwoEditor; }

private:
    int m_from;
    int m_lastLevelTwoEditor;
    QList<bool> m_childBeforeNextTop;
};

int numberOrStop(const QString &text)
{
    const std::optional<int> value = ParseInteger(text);
    // One bad number ends the whole plan, not just its element; PlanPreview catches this.
    if (!value)
        throw PreviewPlanStopped();
    return *value;
}

// The attribute files' indexes for a plan: the cache's, made again where a file's lines changed.
// The key lines of entries that may read otherwise now go to changedKeys when asked for.
void indexAttributes(const PreviewBuild &build, std::array<KeptAttributeIndex, 5> &kept, QSet<QString> *changedKeys)
{
    for (AttributeFile file : AllAttributeFiles()) {
        KeptAttributeIndex &entry = kept[size_t(file)];
        const QString path = AttributeFilePath(build.componentFolder, file, build.attributes);
        const QStringList lines = LoadAttributeLines(path).lines;
        const QStringList &before = entry.index.lines();
        if (entry.path == path && lines.constData() == before.constData() && lines.size() == before.size())
            continue;
        if (changedKeys) {
            // Every key line among the lines that differ, or close enough before them to own some.
            const CommonLines common(before, lines);
            if (entry.path != path || !common.same(before, lines)) {
                const qsizetype from = qMax<qsizetype>(0, common.head - AttributeValueLineCount(file));
                for (const QStringList *side : {&before, &lines})
                    for (qsizetype i = from; i < side->size() - common.tail; ++i)
                        if ((*side)[i].startsWith(QLatin1String("ID=")))
                            changedKeys->insert((*side)[i]);
            }
        }
        entry.path = path;
        entry.index = AttributeIndex(lines);
    }
}

// Plans elements into a plan whose frames begin at element index `first`, from where a group
// begins: row top `top`, what the group takes over in `entry`.
class Planner
{
public:
    Planner(PreviewBuild &build, const std::array<KeptAttributeIndex, 5> &indexes, PlanCache *cache, PreviewPlan &plan,
            int first, int top, GroupEntry entry)
        : b(build), cache(cache), indexes(indexes), plan(plan), first(first), top(top), pendingOne(entry.pendingHalf),
          levelTwo(entry.levelTwo)
    {
    }

    void run(const QList<ElementRecord> &elements, const LookAhead &ahead)
    {
        lookAhead = &ahead;
        plan.frames.reserve(plan.frames.size() + elements.size());
        for (const ElementRecord &element : elements) {
            if ((plan.frames.isEmpty() && first == 0) || element.Kind == ElementKind::CheckBox1) {
                plan.groupStarts.append(first + int(plan.frames.size()));
                plan.groupOrigins.append(top);
                plan.groupEntries.append(entry());
            }
            add(element);
        }
        lookAhead = nullptr;
    }

    // What the next group would take over, and where its rows would begin.
    GroupEntry entry() const { return GroupEntry{pendingOne, levelTwo}; }
    int rowTop() const { return top; }

private:
    FramePlan &frameAt(int index) { return plan.frames[index - first]; }

    EntryLookup lookUp(const QString &id, AttributeFile file) const
    {
        EntryLookup entry = indexes[size_t(file)].index.find(id, AttributeValueLineCount(file));
        if (entry.status == EntryLookup::Truncated)
            throw PreviewPlanStopped();
        return entry;
    }

    ElementFolder folderOf(const QString &id)
    {
        if (cache) {
            const auto known = cache->folders.constFind(id);
            if (known != cache->folders.constEnd())
                return *known;
        }
        ElementFolder folder{ElementFolderPath(b.componentFolder, id), {}};
        if (!folder.path.isEmpty()) {
            std::optional<QSet<QString>> &subfolders = cache ? cache->subfolders : ownSubfolders;
            if (!subfolders) {
                // An element folder whose name is not among the component's subfolders does not
                // exist, and its listing is spared.
                subfolders.emplace();
                for (const QString &name : QDir(b.componentFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
                    subfolders->insert(name.toUpper());
            }
            if (subfolders->contains(QFileInfo(folder.path).fileName().toUpper())) {
                // One listing per folder answers both questions, ignoring letter case.
                for (const QString &file : QDir(folder.path).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
                    folder.content.screenshot = folder.content.screenshot
                                                || file.compare(QLatin1String("screenshot.jpg"), Qt::CaseInsensitive) == 0;
                    folder.content.unitInfo = folder.content.unitInfo
                                              || file.compare(QLatin1String("InfoBigRus.txt"), Qt::CaseInsensitive) == 0;
                }
            }
        }
        if (cache)
            cache->folders.insert(id, folder);
        return folder;
    }

    FramePlan &addNode(FramePlan &frame, int parent, const char *kind)
    {
        // Gives for instance "12 (CheckBox 1)". The parent is an index into plan.frames, or -1 for
        // the root.
        frame.nodeText = frame.element.Id + QLatin1Char(' ') + QLatin1String(kind);
        frame.nodeParent = parent;
        return frame;
    }

    void nextRow()
    {
        plan.height += kRowHeight;
        top += kRowHeight;
    }

    // Check boxes and radio buttons: the folder, what it holds, and the class with or without a
    // screenshot button.
    void placeOption(FramePlan &frame, FrameClass without, FrameClass with)
    {
        // placeCheckBox reads the unit info flag and the position set here, so this has to run
        // before it.
        const ElementFolder folder = folderOf(frame.element.Id);
        frame.folder = folder.path;
        frame.unitInfo = folder.content.unitInfo;
        frame.frameClass = folder.content.screenshot ? with : without;
        frame.place = QPoint(0, top);
    }

    int captionWidth(const QString &caption, const QString &captionEng, int limit)
    {
        if (!cache)
            return CheckBoxCaptionWidth(caption, captionEng, limit);
        // The key holds everything that varies in the measurement, as the font is fixed in
        // CheckBoxCaptionWidth. Showing the other language gives another caption and so another
        // key.
        const CaptionWidthKey key{caption, captionEng, limit};
        auto known = cache->captionWidths.constFind(key);
        if (known == cache->captionWidths.constEnd())
            known = cache->captionWidths.insert(key, CheckBoxCaptionWidth(caption, captionEng, limit));
        return *known;
    }

    // A level-1 or level-2 check box: its width, and its place in the row.
    void placeCheckBox(FramePlan &frame, bool withScreenshot, bool hasChildren, bool &pendingHalf)
    {
        // The caption shown is measured beside the English one. On the Russian panel a long
        // English caption can therefore widen the box; on the English panel the Russian caption
        // has no effect.
        frame.checkBoxWidth = captionWidth(frame.shown.caption, frame.element.CaptionEng, withScreenshot ? 744 : 766);
        // The threshold is the widest box that still fits half a row. With a screenshot button and
        // unit info it is 363 - 30 = 333, so a box 340 wide takes the full row.
        int threshold = withScreenshot ? 363 : 385;
        if (frame.unitInfo)
            threshold -= 30;
        // A caption width includes 25 of padding, so it is above 0 and a box with children gets a
        // full row to itself.
        if (hasChildren)
            threshold = 0;
        const RowPlacement place = PlaceCheckBox(frame.checkBoxWidth, threshold, pendingHalf);
        frame.fullRow = place.fullRow;
        // The row was already counted when the left half was placed, so top and height step back
        // and the caller's nextRow restores them. A left box at y 20 leaves top at 50; the right
        // one moves from (0, 50) to (400, 20), top drops to 20, and nextRow makes it 50 again.
        if (place.rightHalf) {
            frame.place = QPoint(kRightHalfLeft, frame.place.y() - kRowHeight);
            top -= kRowHeight;
            plan.height -= kRowHeight;
        }
    }

    void add(const ElementRecord &element)
    {
        FramePlan frame;
        frame.element = element;
        // Every element's hints are looked up with its ID.
        const ElementHints hints = HintsOf(lookUp(element.Id, AttributeFile::Hints));
        frame.element.HintRus = hints.rus;
        frame.element.HintEng = hints.eng;
        frame.shown = TextsShown(frame.element, b.language);
        const int index = first + int(plan.frames.size());
        switch (element.Kind) {
        case ElementKind::CheckBox1: addCheckBox1(frame, index); break;
        case ElementKind::CheckBox2: addCheckBox2(frame, index); break;
        case ElementKind::Label: addLabel(frame, index); break;
        case ElementKind::RadioButton: addRadioButton(frame, index); break;
        case ElementKind::ValueEditor1:
        case ElementKind::ValueEditor2: addValueEditor(frame, index); break;
        }
        plan.frames.append(std::move(frame));
    }

    void addCheckBox1(FramePlan &e, int index)
    {
        pendingTwo = false;
        const int numericId = numberOrStop(e.element.Id);
        const bool dependent = FlagOf(lookUp(e.element.Id, AttributeFile::DependGroups));
        dropDownOn = FlagOf(lookUp(e.element.Id, AttributeFile::ComboboxList));
        dependentKey = dependent ? numericId : 0;
        radioKey = numericId;

        addNode(e, -1, "(CheckBox 1)");
        levelOne = index;
        placeOption(e, FrameClass::CheckBox1, FrameClass::CheckBox1Screenshot);
        placeCheckBox(e, e.frameClass == FrameClass::CheckBox1Screenshot, lookAhead->childBeforeNextTop(e.element.FirstLine + 1),
                      pendingOne);
        if (dropDownOn) {
            e.doubleHeight = true;
            e.tag = numericId;
            dropDownHolder = index;
            nextRow();
        } else {
            dropDownHolder = -1;
        }
        nextRow();
    }

    void addCheckBox2(FramePlan &e, int index)
    {
        pendingOne = false;
        addNode(e, levelOne, "(CheckBox 2)");
        levelTwo = index;
        placeOption(e, FrameClass::CheckBox2, FrameClass::CheckBox2Screenshot);
        e.tag = dependentKey;
        placeCheckBox(e, e.frameClass == FrameClass::CheckBox2Screenshot, lookAhead->levelTwoEditorAhead(e.element.FirstLine + 1),
                      pendingTwo);
        nextRow();
    }

    void addLabel(FramePlan &e, int index)
    {
        pendingOne = pendingTwo = false;
        addNode(e, -1, "(LABEL)");
        // A label takes the place of a level-1 node, so the children that follow it hang under the
        // label until the next label or level-1 check box.
        levelOne = index;
        e.frameClass = FrameClass::Label;
        e.place = QPoint(0, top);
        const LabelAlignment alignment = AlignmentOf(lookUp(e.element.Id, AttributeFile::Alignment));
        // Any alignment other than left or right is centred.
        e.labelAlignment = alignment == LabelAlignment::Left    ? Qt::AlignLeft
                           : alignment == LabelAlignment::Right ? Qt::AlignRight
                                                                : Qt::AlignHCenter;
        nextRow();
    }

    void addRadioButton(FramePlan &e, int index)
    {
        pendingOne = pendingTwo = false;
        if (dropDownHolder >= 0 && dropDownOn)
            frameAt(dropDownHolder).dropDownItems.append(e.shown.caption);
        addNode(e, levelOne, "(RadioButton)");
        levelTwo = index;
        placeOption(e, FrameClass::RadioButton, FrameClass::RadioButtonScreenshot);
        e.tag = radioKey;
        nextRow();
    }

    void addValueEditor(FramePlan &e, int)
    {
        pendingOne = pendingTwo = false;
        const bool levelOneEditor = e.element.Kind == ElementKind::ValueEditor1;
        if (levelOneEditor && levelOne >= 0)
            frameAt(levelOne).valueEditorNode = true;
        else if (levelOneEditor)
            plan.rootValueEditorNode = true;
        addNode(e, levelOneEditor ? levelOne : levelTwo, levelOneEditor ? "(ValueEditor 1)" : "(ValueEditor 2)");
        e.frameClass = levelOneEditor ? FrameClass::ValueEditor1 : FrameClass::ValueEditor2;
        e.place = QPoint(0, top);
        e.step = stepOf(e.element.Id);
        nextRow();
    }

    // The step of a value editor: from the pending steps when it has one there; otherwise, on the
    // first build after the page opens, from its "Increment.ini" (and remembered as pending); 1 when
    // neither has one. A step is read from its file once: a first build that stopped early and is
    // run again does not add the stored steps a second time.
    int stepOf(const QString &id)
    {
        if (!pendingStepsRead) {
            pendingStepsRead = true;
            if (b.pendingIncrements)
                for (const auto &pair : b.pendingIncrements->pairs())
                    pendingSteps.insert(pair.first, pair.second);  // the last pair of an ID counts
        }
        const auto pending = pendingSteps.constFind(id);
        if (pending != pendingSteps.constEnd())
            return numberOrStop(*pending);
        if (!b.readStoredIncrements)
            return 1;
        const QString folder = ElementFolderPath(b.componentFolder, id);
        const QString path = folder + QStringLiteral("/Increment.ini");
        if (folder.isEmpty() || !QFileInfo::exists(ResolveCase(path)))
            return 1;
        const QStringList lines = LoadLines(path).lines;
        if (lines.isEmpty())
            throw PreviewPlanStopped();
        const int step = numberOrStop(lines.first());
        if (b.pendingIncrements)
            b.pendingIncrements->append(id, lines.first());
        pendingSteps.insert(id, lines.first());
        return step;
    }

    PreviewBuild &b;
    PlanCache *cache;
    const std::array<KeptAttributeIndex, 5> &indexes;  // by AttributeFile
    const LookAhead *lookAhead = nullptr;
    std::optional<QSet<QString>> ownSubfolders;  // of the component folder without a cache, upper-cased, once needed
    bool pendingStepsRead = false;
    QHash<QString, QString> pendingSteps;  // read once asked for
    PreviewPlan &plan;
    const int first;  // the element index of plan.frames[0]

    int top;
    bool pendingOne;
    bool pendingTwo = false;
    int levelOne = -1;  // the nodes new children go under: element indexes, -1 for the root
    int levelTwo;
    int dropDownHolder = -1;
    bool dropDownOn = false;
    int dependentKey = 0;
    int radioKey = 0;
};

} // namespace

size_t FramePlan::hash(int originTop) const
{
    const ElementRecord &e = element;
    // The position counts from the group's origin, so y 110 with origin 80 equals y 50 with origin
    // 20. The node's text and parent are left out, because a parent's index changes when elements
    // are added above.
    size_t seed = qHashMulti(0, int(frameClass), e.Id, e.CaptionRus, e.CaptionEng, e.HintRus, e.HintEng, e.MinValue,
                             e.MaxValue, e.DefaultValue, shown.caption, shown.otherCaption, shown.hint);
    seed = qHashMulti(seed, shown.missingNote, folder, unitInfo, place.x(), place.y() - originTop, checkBoxWidth, fullRow,
                      doubleHeight, tag, int(labelAlignment), step);
    return qHashRange(dropDownItems.cbegin(), dropDownItems.cend(), seed);
}

bool FramePlan::sameFrame(int originTop, const FramePlan &o, int otherOriginTop) const
{
    const ElementRecord &e = element;
    const ElementRecord &f = o.element;
    // Compares the same fields as hash. A field added to the hash has to be added here too, or
    // frames that count as equal could hash differently and never be matched.
    return frameClass == o.frameClass && e.Id == f.Id && e.CaptionRus == f.CaptionRus && e.CaptionEng == f.CaptionEng
           && e.HintRus == f.HintRus && e.HintEng == f.HintEng && e.MinValue == f.MinValue && e.MaxValue == f.MaxValue
           && e.DefaultValue == f.DefaultValue && shown.caption == o.shown.caption && shown.otherCaption == o.shown.otherCaption
           && shown.hint == o.shown.hint && shown.missingNote == o.shown.missingNote && folder == o.folder
           && unitInfo == o.unitInfo && place.x() == o.place.x() && place.y() - originTop == o.place.y() - otherOriginTop
           && checkBoxWidth == o.checkBoxWidth && fullRow == o.fullRow && doubleHeight == o.doubleHeight && tag == o.tag
           && labelAlignment == o.labelAlignment && step == o.step && dropDownItems == o.dropDownItems;
}

size_t PreviewPlan::groupHash(int g) const
{
    size_t seed = 0;
    // Each frame's hash is mixed into the seed so far, so the order of the frames counts.
    // Different groups can still share a hash, which sameGroup settles.
    for (int i = groupStarts[g]; i < groupEnd(g); ++i)
        seed = qHashMulti(seed, frames[i].hash(groupOrigins[g]));
    return seed;
}

bool PreviewPlan::sameGroup(int g, const PreviewPlan &other, int og) const
{
    const int size = groupEnd(g) - groupStarts[g];
    // With equal sizes the loop below stays within the other plan's group.
    if (size != other.groupEnd(og) - other.groupStarts[og])
        return false;
    for (int k = 0; k < size; ++k)
        if (!frames[groupStarts[g] + k].sameFrame(groupOrigins[g], other.frames[other.groupStarts[og] + k], other.groupOrigins[og]))
            return false;
    return true;
}

namespace {

void fillNodeLists(PreviewBuild &build, const PreviewPlan &plan)
{
    build.nodeTexts.clear();
    build.nodeIds.clear();
    build.nodeTexts.reserve(plan.frames.size());
    build.nodeIds.reserve(plan.frames.size());
    for (const FramePlan &frame : std::as_const(plan.frames)) {
        build.nodeTexts.append(frame.nodeText);
        build.nodeIds.append(frame.element.Id);
    }
}

// The node lists of plan, whose frames [from, newTo) replaced [from, oldTo) of a plan of oldCount
// frames: the lists the build holds are those of that plan when they are as long, and only the
// run that changed is put in.
void spliceNodeLists(PreviewBuild &build, const PreviewPlan &plan, int oldCount, int from, int oldTo, int newTo)
{
    if (build.nodeTexts.size() != oldCount || build.nodeIds.size() != oldCount) {
        fillNodeLists(build, plan);
        return;
    }
    QStringList texts;
    QStringList ids;
    texts.reserve(newTo - from);
    ids.reserve(newTo - from);
    for (int i = from; i < newTo; ++i) {
        texts.append(plan.frames[i].nodeText);
        ids.append(plan.frames[i].element.Id);
    }
    ReplaceRun(build.nodeTexts, from, oldTo - from, std::move(texts));
    ReplaceRun(build.nodeIds, from, oldTo - from, std::move(ids));
}

// Where the whole scan stands after records, a run of its elements from scan.firstIndex on.
void advanceScan(ScanEntry &scan, const QList<ElementRecord> &records)
{
    for (const ElementRecord &record : records) {
        if (record.Kind == ElementKind::Label || record.Kind == ElementKind::CheckBox1)
            scan.level1 = scan.firstIndex;
        else if (record.Kind == ElementKind::CheckBox2 || record.Kind == ElementKind::RadioButton)
            scan.level2 = scan.firstIndex;
        ++scan.firstIndex;
    }
}

// The last "{VALUE_EDITOR_2}" line of after, the script that common says how it differs from
// before, planned in old.
int lastLevelTwoEditorAfter(const PreviewPlan &old, const QStringList &after, const CommonLines &common)
{
    const QStringList &before = old.script;
    const qsizetype delta = after.size() - before.size();
    if (old.lastLevelTwoEditorLine >= before.size() - common.tail)
        return int(old.lastLevelTwoEditorLine + delta);  // among the lines in common at the end
    const int changed = lastLevelTwoEditorIn(after, common.head, after.size() - common.tail);
    if (changed >= 0)
        return changed;
    if (old.lastLevelTwoEditorLine < common.head)
        return old.lastLevelTwoEditorLine;  // before the change, as it was
    return lastLevelTwoEditorIn(after, 0, common.head);
}

// The steps' IDs that may differ between two lists of pending steps.
void changedStepIds(const QList<QPair<QString, QString>> &before, const QList<QPair<QString, QString>> &after,
                    QSet<QString> &ids)
{
    const CommonEnds common(before, after);
    for (const auto *side : {&before, &after})
        for (qsizetype i = common.head; i < side->size() - common.tail; ++i)
            ids.insert((*side)[i].first);
}

// The first and last index of the frames whose element ID is among ids, or {-1, -1}.
std::pair<int, int> framesWithIds(const PreviewPlan &plan, const QSet<QString> &ids)
{
    std::pair<int, int> range{-1, -1};
    if (ids.isEmpty())
        return range;
    for (int i = 0; i < plan.frames.size(); ++i) {
        if (ids.contains(plan.frames[i].element.Id)) {
            if (range.first < 0)
                range.first = i;
            range.second = i;
        }
    }
    return range;
}

// The group holding element index i.
int groupOf(const PreviewPlan &plan, int i)
{
    return int(std::upper_bound(plan.groupStarts.cbegin(), plan.groupStarts.cend(), i) - plan.groupStarts.cbegin()) - 1;
}

} // namespace

PreviewPlan PlanPreview(PreviewBuild &build, int headerHeight, PlanCache *cache)
{
    PreviewPlan plan;
    plan.script = build.script;
    plan.lastLevelTwoEditorLine = lastLevelTwoEditorIn(build.script, 0, build.script.size());
    plan.height = headerHeight;
    try {
        std::array<KeptAttributeIndex, 5> local;
        std::array<KeptAttributeIndex, 5> &indexes = cache ? cache->attributes : local;
        indexAttributes(build, indexes, nullptr);
        Planner planner(build, indexes, cache, plan, 0, kFirstRowTop, GroupEntry());
        const int size = int(build.script.size());
        planner.run(ScanElementScript(build.script), LookAhead(build.script, 0, size, plan.lastLevelTwoEditorLine));
        plan.completed = true;
    } catch (const PreviewPlanStopped &) {
    } catch (const std::exception &) {  // an unreadable file
    }
    while (!plan.groupStarts.isEmpty() && plan.groupStarts.last() >= plan.frames.size()) {
        plan.groupStarts.removeLast();  // the group of the element where the plan stopped
        plan.groupOrigins.removeLast();
        plan.groupEntries.removeLast();
    }
    if (build.pendingIncrements)
        plan.steps = build.pendingIncrements->pairs();  // with the stored steps read
    fillNodeLists(build, plan);
    return plan;
}

bool ReplanPreview(PreviewBuild &build, int headerHeight, PlanCache &cache, PreviewPlan &plan, PlanSplice &splice)
{
    if (!plan.completed || build.readStoredIncrements)
        return false;
    const PreviewPlan &old = plan;
    const QStringList &lines = build.script;
    const QList<QPair<QString, QString>> steps = build.pendingIncrements ? build.pendingIncrements->pairs()
                                                                          : QList<QPair<QString, QString>>();
    PreviewPlan part;  // the groups planned again
    int oldFrom = 0;
    int g0 = 0;
    int g1 = 0;
    bool hasTail = false;
    int tailTop = 0;
    int lastLevelTwoEditor = -1;
    try {
        // What changed: the script's lines between those in common, the attribute entries and the
        // steps of some IDs.
        const CommonLines common(old.script, lines);
        const bool scriptChanged = !common.same(old.script, lines);
        const qsizetype tail = scriptChanged ? common.tail : lines.size();
        QSet<QString> changed;
        indexAttributes(build, cache.attributes, &changed);
        QSet<QString> changedIds;
        for (const QString &key : std::as_const(changed))
            changedIds.insert(key.mid(3));
        changedStepIds(old.steps, steps, changedIds);
        const std::pair<int, int> changedFrames = framesWithIds(old, changedIds);
        lastLevelTwoEditor = scriptChanged ? lastLevelTwoEditorAfter(old, lines, common) : old.lastLevelTwoEditorLine;
        // Level-2 check boxes before the change look for a level-2 value editor after them.
        if ((old.lastLevelTwoEditorLine >= common.head) != (lastLevelTwoEditor >= common.head))
            return false;

        // The first element that may plan otherwise: the one whose block holds the first changed
        // line, or one whose entries or steps changed.
        const int count = int(old.frames.size());
        int firstChanged = count;
        if (scriptChanged) {
            const auto firstAfter = std::lower_bound(old.frames.cbegin(), old.frames.cend(), common.head,
                                                     [](const FramePlan &f, qsizetype line) { return f.element.FirstLine < line; });
            firstChanged = qMax(0, int(firstAfter - old.frames.cbegin()) - 1);
        }
        if (changedFrames.first >= 0)
            firstChanged = qMin(firstChanged, changedFrames.first);
        if (firstChanged >= count && !scriptChanged) {
            splice = PlanSplice();
            plan.steps = steps;
            spliceNodeLists(build, plan, count, 0, 0, 0);
            return true;  // nothing the plan reads changed
        }
        if (count > 0)
            g0 = qMax(0, groupOf(old, firstChanged));
        // A level-1 check box looks ahead for children up to the next top marker as written: the
        // group after it begins with one.
        while (g0 > 0 && old.script[old.frames[old.groupStarts[g0]].element.FirstLine] != QLatin1String("{CHECKBOX_1}"))
            --g0;
        oldFrom = g0 > 0 ? old.groupStarts[g0] : 0;
        const int from = g0 > 0 ? old.frames[oldFrom].element.FirstLine : 0;
        const int top = g0 > 0 ? old.groupOrigins[g0] : kFirstRowTop;
        const GroupEntry entry = g0 > 0 ? old.groupEntries[g0] : GroupEntry();

        // Groups that may run on as before: after the changed lines and the changed elements.
        const int groupCount = int(old.groupStarts.size());
        const qsizetype delta = lines.size() - old.script.size();
        g1 = g0 + 1;
        const int lastChangedGroup = changedFrames.second >= 0 ? groupOf(old, changedFrames.second) : -1;
        while (g1 < groupCount
               && (g1 <= lastChangedGroup || old.frames[old.groupStarts[g1]].element.FirstLine < old.script.size() - tail))
            ++g1;

        part.height = headerHeight + top - kFirstRowTop;
        Planner planner(build, cache.attributes, &cache, part, oldFrom, top, entry);
        ScanEntry scan{oldFrom, -1, entry.levelTwo};
        int segmentFrom = from;
        for (;;) {
            const int to = g1 < groupCount ? int(old.frames[old.groupStarts[g1]].element.FirstLine + delta) : int(lines.size());
            bool ended = false;
            const QList<ElementRecord> records = ScanElementRange(lines, segmentFrom, to, scan, &ended);
            if (segmentFrom == from && g0 > 0
                && (records.isEmpty() || records.first().FirstLine != from || records.first().Kind != ElementKind::CheckBox1))
                return false;  // the group no longer begins where it did
            advanceScan(scan, records);
            planner.run(records, LookAhead(lines, segmentFrom, to, lastLevelTwoEditor));
            if (ended || g1 >= groupCount)
                break;
            // The old group g1 begins here: it runs on as before when it takes over the same.
            const int dIndex = oldFrom + int(part.frames.size()) - old.groupStarts[g1];
            GroupEntry was = old.groupEntries[g1];
            if (was.levelTwo >= oldFrom)
                was.levelTwo += dIndex;
            if (planner.entry() == was) {
                hasTail = true;
                tailTop = planner.rowTop();
                break;
            }
            segmentFrom = to;
            ++g1;
        }
        part.rootValueEditorNode = g0 > 0 ? old.rootValueEditorNode : part.rootValueEditorNode;
    } catch (const PreviewPlanStopped &) {
        return false;
    } catch (const std::exception &) {  // an unreadable file
        return false;
    }

    // The plan before the change, the groups planned again, the groups after moved.
    const int oldGroupCount = int(plan.groupStarts.size());
    const int oldCount = int(plan.frames.size());
    const int oldTo = hasTail ? plan.groupStarts[g1] : int(plan.frames.size());
    const int oldEnd = hasTail ? g1 : oldGroupCount;
    const int dIndex = int(part.frames.size()) - (oldTo - oldFrom);
    const int dTop = hasTail ? tailTop - plan.groupOrigins[g1] : 0;
    const int dLine = int(lines.size() - plan.script.size());
    auto shifted = [&](int index) { return index >= oldFrom ? index + dIndex : index; };
    if (hasTail && (dIndex != 0 || dTop != 0 || dLine != 0)) {
        for (int i = oldTo; i < plan.frames.size(); ++i) {
            FramePlan &frame = plan.frames[i];
            frame.place.ry() += dTop;
            frame.nodeParent = shifted(frame.nodeParent);
            frame.element.Parent = shifted(frame.element.Parent);
            frame.element.FirstLine += dLine;
            frame.element.LastLine += dLine;
        }
        for (int g = oldEnd; g < oldGroupCount; ++g) {
            plan.groupStarts[g] += dIndex;
            plan.groupOrigins[g] += dTop;
            plan.groupEntries[g].levelTwo = shifted(plan.groupEntries[g].levelTwo);
        }
    }
    const int newHeight = hasTail ? plan.height + dTop : part.height;
    splice = PlanSplice();
    splice.before.frames = plan.frames.mid(oldFrom, oldTo - oldFrom);
    for (int g = g0; g < oldEnd; ++g) {
        splice.before.groupStarts.append(plan.groupStarts[g] - oldFrom);
        splice.before.groupOrigins.append(plan.groupOrigins[g]);
    }
    splice.entryLevelTwo = g0 > 0 && plan.groupEntries[g0].levelTwo < oldFrom ? plan.groupEntries[g0].levelTwo : -1;
    const int newFrameEnd = oldFrom + int(part.frames.size());
    const int newGroupEnd = g0 + int(part.groupStarts.size());
    ReplaceRun(plan.frames, oldFrom, oldTo - oldFrom, std::move(part.frames));
    ReplaceRun(plan.groupStarts, g0, oldEnd - g0, std::move(part.groupStarts));
    ReplaceRun(plan.groupOrigins, g0, oldEnd - g0, std::move(part.groupOrigins));
    ReplaceRun(plan.groupEntries, g0, oldEnd - g0, std::move(part.groupEntries));
    plan.height = newHeight;
    plan.rootValueEditorNode = part.rootValueEditorNode;
    plan.script = lines;
    plan.lastLevelTwoEditorLine = lastLevelTwoEditor;
    plan.steps = steps;
    splice.firstGroup = g0;
    splice.oldGroupEnd = oldEnd;
    splice.newGroupEnd = newGroupEnd;
    splice.firstFrame = oldFrom;
    splice.oldFrameEnd = oldTo;
    splice.newFrameEnd = newFrameEnd;
    splice.shift = dTop;
    spliceNodeLists(build, plan, oldCount, oldFrom, oldTo, splice.newFrameEnd);
    return true;
}

QList<ElementTexts> PlannedTexts(const PreviewPlan &plan)
{
    return PlannedTexts(plan, 0, int(plan.frames.size()));
}

QList<ElementTexts> PlannedTexts(const PreviewPlan &plan, int from, int to)
{
    QList<ElementTexts> texts;
    texts.reserve(to - from);
    for (int i = from; i < to; ++i)
        texts.append(TextsOfElement(plan.frames[i].element));
    return texts;
}

int CheckBoxCaptionWidth(const QString &captionRus, const QString &captionEng, int limit)
{
    const QFontMetrics metrics(TahomaFont(11));
    // The wider caption decides: 180 for the first and 210 for the English one with its leading
    // space give 210 + 25 = 235. With 800 the result is the limit.
    const int widest = qMax(metrics.horizontalAdvance(shownText(captionRus)),
                            metrics.horizontalAdvance(QLatin1Char(' ') + shownText(captionEng)));
    return qMin(widest + 25, limit);
}

RowPlacement PlaceCheckBox(int checkBoxWidth, int threshold, bool &pendingHalf)
{
    RowPlacement place;
    // A width equal to the threshold still fits a half. With threshold 385, widths 200, 300 and
    // 400 give a left half, a right half and a full row; in the order 200, 400, 300 the full row
    // ends the waiting, and the last box starts a new left half.
    if (checkBoxWidth > threshold) {
        place.fullRow = true;
        pendingHalf = false;
    } else if (pendingHalf) {
        place.rightHalf = true;
        pendingHalf = false;
    } else {
        // A left half is reported by leaving both flags of place unset; only pendingHalf records
        // that its right side is free.
        pendingHalf = true;
    }
    return place;
}
