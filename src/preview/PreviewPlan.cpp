/*
 * Works out the whole preview before any widget is made: one walk over the script's elements gives
 * each a FramePlan with its texts, class, position, tag and tree node. Planner carries the state
 * from element to element, such as the current row, a half-filled row and the parents for new
 * nodes, so the elements have to be added in script order. A problem in the data throws, and
 * PlanPreview keeps the frames planned until then. The group hashes and comparisons let two plans
 * be matched group by group even where a group has moved up or down.
 */
#include "PreviewPlan.h"

#include "AttributeFiles.h"
#include "Captions.h"
#include "ElementTreeBuild.h"
#include "FrameCommon.h"
#include "Numbers.h"
#include "Paths.h"
#include "TextFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QSet>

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

// For every line: does a child marker ("{CHECKBOX_2}", "{VALUE_EDITOR_1}", "{VALUE_EDITOR_2}",
// "{RADIO_BUTTON}") come at or after it before any "{CHECKBOX_1}" or "{LABEL}"; and is any line
// from it to the end "{VALUE_EDITOR_2}". The look-ahead takes lines as written (upper-case
// markers only). Computed once, backwards, so the plan stays linear.
struct LookAhead
{
    // Both lists have one entry more than there are lines, always false, so that looking at the
    // line after the last one stays in range.
    QList<bool> childBeforeNextTop;
    QList<bool> levelTwoEditorAhead;

    explicit LookAhead(const QStringList &lines)
        : childBeforeNextTop(lines.size() + 1, false), levelTwoEditorAhead(lines.size() + 1, false)
    {
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            const QString &line = lines[i];
            const bool isChild = line == QLatin1String("{CHECKBOX_2}") || line == QLatin1String("{VALUE_EDITOR_1}")
                                 || line == QLatin1String("{VALUE_EDITOR_2}") || line == QLatin1String("{RADIO_BUTTON}");
            const bool isTop = line == QLatin1String("{CHECKBOX_1}") || line == QLatin1String("{LABEL}");
            childBeforeNextTop[i] = isChild || (!isTop && childBeforeNextTop[i + 1]);
            levelTwoEditorAhead[i] = line == QLatin1String("{VALUE_EDITOR_2}") || levelTwoEditorAhead[i + 1];
        }
    }
};

int numberOrStop(const QString &text)
{
    const std::optional<int> value = ParseInteger(text);
    // One bad number ends the whole plan, not just its element; PlanPreview catches this.
    if (!value)
        throw PreviewPlanStopped();
    return *value;
}

class Planner
{
public:
    Planner(PreviewBuild &build, int headerHeight, PlanCache *cache, PreviewPlan &plan)
        : b(build), cache(cache), lookAhead(build.script), plan(plan)
    {
        // The height begins with the header and grows by rows, while top counts from kFirstRowTop;
        // the two then move by the same steps.
        plan.height = headerHeight;
        // Each attribute file is read once here, so that the lookups for each element need no file
        // access. The enum's value is the index into an array of five, so another attribute file
        // needs a larger array.
        for (AttributeFile file : AllAttributeFiles()) {
            const QString path = AttributeFilePath(build.componentFolder, file, build.attributes);
            indexes[size_t(file)] = AttributeIndex(LoadAttributeLines(path).lines);
        }
        if (build.pendingIncrements) {
            for (const auto &pair : build.pendingIncrements->pairs())
                pendingSteps.insert(pair.first, pair.second);  // the last pair of an ID counts
        }
    }

    void run()
    {
        const QList<ElementRecord> elements = ScanElementScript(b.script);
        plan.frames.reserve(elements.size());
        for (const ElementRecord &element : elements) {
            // The first element opens a group whatever its kind, so each frame belongs to one;
            // after that only level-1 check boxes do.
            if (plan.frames.isEmpty() || element.Kind == ElementKind::CheckBox1) {
                plan.groupStarts.append(int(plan.frames.size()));
                // The origin is the row before the element is placed. A check box that then moves
                // up into the right half of the row above lies at -30 from it.
                plan.groupOrigins.append(top);
            }
            add(element);
        }
    }

private:
    EntryLookup lookUp(const QString &id, AttributeFile file) const
    {
        EntryLookup entry = indexes[size_t(file)].find(id, AttributeValueLineCount(file));
        // An entry cut short stops the plan. Other results, an ID that was not found among them,
        // go back to the caller to interpret.
        if (entry.status == EntryLookup::Truncated)
            throw PreviewPlanStopped();
        return entry;
    }

    ElementFolder folderOf(const QString &id)
    {
        if (cache) {
            // A cached folder is returned without a look at the disk, so a change there shows only
            // once the entry is gone from the cache.
            const auto known = cache->folders.constFind(id);
            if (known != cache->folders.constEnd())
                return *known;
        }
        ElementFolder folder{ElementFolderPath(b.componentFolder, id), {}};
        if (!folder.path.isEmpty()) {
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
        // The hints have to be in the element before TextsShown, which reads them for the tool tip
        // and the note on missing texts.
        frame.element.HintRus = hints.rus;
        frame.element.HintEng = hints.eng;
        frame.shown = TextsShown(frame.element, b.language);
        // The position the frame gets when it is appended below. The add functions may store it
        // for later children, but must not use it on plan.frames yet.
        const int index = int(plan.frames.size());
        switch (element.Kind) {
        case ElementKind::CheckBox1: addCheckBox1(frame, index); break;
        case ElementKind::CheckBox2: addCheckBox2(frame, index); break;
        case ElementKind::Label: addLabel(frame, index); break;
        case ElementKind::RadioButton: addRadioButton(frame, index); break;
        case ElementKind::ValueEditor1:
        case ElementKind::ValueEditor2: addValueEditor(frame, index); break;
        }
        // Appending comes last, so an element that stops the plan leaves no half-filled frame
        // behind.
        plan.frames.append(std::move(frame));
    }

    void addCheckBox1(FramePlan &e, int index)
    {
        // A level-2 box waiting in a left half cannot be joined by one that belongs to another
        // level-1 box.
        pendingTwo = false;
        const int numericId = numberOrStop(e.element.Id);
        const bool dependent = FlagOf(lookUp(e.element.Id, AttributeFile::DependGroups));
        dropDownOn = FlagOf(lookUp(e.element.Id, AttributeFile::ComboboxList));
        // Level-2 check boxes take this as their tag, and PreviewBehaviour reads tag 0 as no
        // group. For ID 12 the boxes below get 12 when the group is dependent and 0 when it is
        // not, while radio buttons get 12 either way.
        dependentKey = dependent ? numericId : 0;
        radioKey = numericId;

        addNode(e, -1, "(CheckBox 1)");
        levelOne = index;
        placeOption(e, FrameClass::CheckBox1, FrameClass::CheckBox1Screenshot);
        // The search starts after FirstLine, so that the check box's own marker does not end it at
        // once.
        placeCheckBox(e, e.frameClass == FrameClass::CheckBox1Screenshot, lookAhead.childBeforeNextTop[e.element.FirstLine + 1],
                      pendingOne);
        if (dropDownOn) {
            e.doubleHeight = true;
            // The same number as radioKey, which is how a drop-down list finds its radio buttons
            // in TIRNOComboboxProcessor.
            e.tag = numericId;
            dropDownHolder = index;
            // The list takes a second row inside the frame, so the next element starts 60 lower
            // instead of 30.
            nextRow();
        } else {
            // Without this, radio buttons under a check box with no list could still be tied to an
            // earlier holder.
            dropDownHolder = -1;
        }
        nextRow();
    }

    void addCheckBox2(FramePlan &e, int index)
    {
        // Once a child row comes between them, a later level-1 box must not move up beside the one
        // that was waiting.
        pendingOne = false;
        addNode(e, levelOne, "(CheckBox 2)");
        levelTwo = index;
        placeOption(e, FrameClass::CheckBox2, FrameClass::CheckBox2Screenshot);
        e.tag = dependentKey;
        // This look-ahead does not stop at the next level-1 check box: a level-2 value editor
        // anywhere further down gives this box a full row.
        placeCheckBox(e, e.frameClass == FrameClass::CheckBox2Screenshot, lookAhead.levelTwoEditorAhead[e.element.FirstLine + 1],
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
        // Captions are added in script order, so item n of the list stands for the n-th radio
        // button with this tag, as TIRNOComboboxProcessor counts them. They are in the language
        // shown.
        if (dropDownHolder >= 0 && dropDownOn)
            plan.frames[dropDownHolder].dropDownItems.append(e.shown.caption);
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
        // The editor's level-1 node is marked as holding a value editor; with no such node yet,
        // the mark goes to the root of the tree.
        if (levelOneEditor && levelOne >= 0)
            plan.frames[levelOne].valueEditorNode = true;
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
        // Pending steps come before the file, so a step changed on the page is not replaced by the
        // stored one. A pending text that is no number stops the plan.
        const auto pending = pendingSteps.constFind(id);
        if (pending != pendingSteps.constEnd())
            return numberOrStop(*pending);
        if (!b.readStoredIncrements)
            return 1;
        const QString folder = ElementFolderPath(b.componentFolder, id);
        const QString path = folder + QStringLiteral("/Increment.ini");
        // An empty folder would turn the path into "/Increment.ini" at the root of the drive, so
        // it is tested as well.
        if (folder.isEmpty() || !QFileInfo::exists(ResolveCase(path)))
            return 1;
        const QStringList lines = LoadLines(path).lines;
        // A missing file means step 1, but one that exists without a line stops the plan.
        if (lines.isEmpty())
            throw PreviewPlanStopped();
        // The line is parsed before it is remembered, so a text that is no number never becomes a
        // pending step.
        const int step = numberOrStop(lines.first());
        if (b.pendingIncrements)
            b.pendingIncrements->append(id, lines.first());
        // The build's list serves later runs; this hash serves a second editor with the same ID in
        // this run.
        pendingSteps.insert(id, lines.first());
        return step;
    }

    PreviewBuild &b;
    PlanCache *cache;
    LookAhead lookAhead;
    std::array<AttributeIndex, 5> indexes;  // by AttributeFile
    std::optional<QSet<QString>> subfolders;  // of the component folder, upper-cased, once needed
    QHash<QString, QString> pendingSteps;
    PreviewPlan &plan;

    int top = kFirstRowTop;
    // Set while the last check box of that level stands in a left half with the right half free.
    // Elements of another kind clear it, so two boxes share a row only when they follow each
    // other.
    bool pendingOne = false;
    bool pendingTwo = false;
    int levelOne = -1;  // the nodes new children go under: element indexes, -1 for the root
    int levelTwo = -1;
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

PreviewPlan PlanPreview(PreviewBuild &build, int headerHeight, PlanCache *cache)
{
    PreviewPlan plan;
    try {
        // The constructor reads the attribute files and can throw as well, so it belongs inside
        // the try; the plan then has no frames and only the header's height.
        Planner planner(build, headerHeight, cache, plan);
        planner.run();
        // Reached only when no element stopped the walk, so a partial plan can be told from a full
        // one.
        plan.completed = true;
    } catch (const PreviewPlanStopped &) {
    } catch (const std::exception &) {  // an unreadable file
    }
    // run records a group before its first element is added. If the plan stops at a level-1 check
    // box that would have been frame 5, the last start is 5 with 5 frames present, and that group
    // goes; a group stopped further in keeps its frames.
    while (!plan.groupStarts.isEmpty() && plan.groupStarts.last() >= plan.frames.size()) {
        plan.groupStarts.removeLast();  // the group of the element where the plan stopped
        plan.groupOrigins.removeLast();
    }
    // The build's node lists are replaced even after a stop, so they match plan.frames index by
    // index.
    build.nodeTexts.clear();
    build.nodeIds.clear();
    for (const FramePlan &frame : std::as_const(plan.frames)) {
        build.nodeTexts.append(frame.nodeText);
        build.nodeIds.append(frame.element.Id);
    }
    return plan;
}

QList<ElementTexts> PlannedTexts(const PreviewPlan &plan)
{
    QList<ElementTexts> texts;
    texts.reserve(plan.frames.size());
    // The element in the frame already has its hints from the attribute file, which the scanned
    // script alone did not supply.
    for (const FramePlan &frame : plan.frames)
        texts.append(TextsOfElement(frame.element));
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
