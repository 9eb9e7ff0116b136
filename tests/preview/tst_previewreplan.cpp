// Planning the preview again after a change: for random scripts and random changes of their lines,
// attribute entries and pending steps, the plan changed in place must be the plan a whole planning
// of the same state gives, field by field, and the change must mostly be planned in place.
#include "../store/ScriptGenerator.h"

#include "AttributeFiles.h"
#include "ElementTreeBuild.h"
#include "PreviewPlan.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

#include <random>

namespace {

// Both sides of a comparison are planned with this one height, so a difference in position or
// total height comes from the planning and not from the input.
constexpr int kHeaderHeight = 27;

// Turns a frame into text so that two plans compare as strings and a mismatch can be read in the
// test output. A field not printed here is not compared, so a field added to the plan has to be
// added here as well.
QString describe(const FramePlan &f)
{
    const ElementRecord &e = f.element;
    QString out = QStringLiteral("%1 id=%2 eng=%3 rus=%4 min=%5 max=%6 def=%7 hint=%8/%9 parent=%10 editor=%11 lines=%12-%13")
                      .arg(int(e.Kind)).arg(e.Id, e.CaptionEng, e.CaptionRus).arg(e.MinValue).arg(e.MaxValue)
                      .arg(e.DefaultValue).arg(e.HintRus, e.HintEng).arg(e.Parent).arg(e.HasValueEditor)
                      .arg(e.FirstLine).arg(e.LastLine);
    out += QStringLiteral(" | shown=%1/%2/%3/%4 class=%5 folder=%6 info=%7 at=%8,%9 width=%10 full=%11 double=%12")
               .arg(f.shown.caption, f.shown.otherCaption, f.shown.hint, f.shown.missingNote)
               .arg(int(f.frameClass)).arg(f.folder).arg(f.unitInfo).arg(f.place.x()).arg(f.place.y())
               .arg(f.checkBoxWidth).arg(f.fullRow).arg(f.doubleHeight);
    out += QStringLiteral(" | items=%1 tag=%2 align=%3 step=%4 node=%5 under=%6 marker=%7")
               .arg(f.dropDownItems.join(QLatin1Char(','))).arg(f.tag).arg(int(f.labelAlignment)).arg(f.step)
               .arg(f.nodeText).arg(f.nodeParent).arg(f.valueEditorNode);
    return out;
}

// One line per frame, then one per group, then the totals, so the line number in a failure tells
// which part differs.
QStringList describe(const PreviewPlan &plan)
{
    QStringList out;
    for (const FramePlan &frame : plan.frames)
        out << describe(frame);
    for (int g = 0; g < plan.groupStarts.size(); ++g)
        out << QStringLiteral("group %1 at %2 from row %3, half %4, level two %5")
                   .arg(g).arg(plan.groupStarts[g]).arg(plan.groupOrigins[g])
                   .arg(plan.groupEntries.value(g).pendingHalf).arg(plan.groupEntries.value(g).levelTwo);
    // The list sizes are printed because the group lines read groupEntries with value(), which
    // gives a default entry for a missing one and would not show by itself that the list is short.
    out << QStringLiteral("height %1 root marker %2 completed %3 last level-2 editor %4 groups %5/%6")
               .arg(plan.height).arg(plan.rootValueEditorNode).arg(plan.completed).arg(plan.lastLevelTwoEditorLine)
               .arg(plan.groupOrigins.size()).arg(plan.groupEntries.size());
    return out;
}

// The start and end (exclusive) of every element block: from its marker to the next marker.
QList<QPair<int, int>> blocks(const QStringList &lines)
{
    QList<QPair<int, int>> found;
    // Blocks stop at the first end marker, or at the end of the script if it has none; markers
    // after it are not returned.
    int end = int(lines.size());
    for (int i = 0; i < lines.size(); ++i)
        if (ClassifyScriptLine(lines[i]) == ScriptLineKind::EndScript) {
            end = i;
            break;
        }
    for (int i = 0; i < end; ++i) {
        if (ClassifyScriptLine(lines[i]) != ScriptLineKind::Marker)
            continue;
        if (!found.isEmpty())
            found.last().second = i;
        found.append({i, end});
    }
    return found;
}

// A component folder whose working script changes as commands change it.
class Component
{
public:
    // One seed drives both the changes and the generated script, so a failing seed number
    // reproduces the whole run. build points to this object's own pending steps and folder, so it
    // is usable only while the component lives. It gets no script here: the tests copy script into
    // build.script after every change.
    explicit Component(unsigned seed) : rng(seed), generator(seed)
    {
        script = generator.generate();
        // Gives hints to ids 1, 4, 7 up to 88, so elements with other ids start without an entry.
        for (int id = 1; id <= 90; id += 3)
            hints << "ID=" + QString::number(id) << "Подсказка " + QString::number(id) << "Hint " + QString::number(id);
        dropDown << "ID=" + QString::number(1 + pick(90)) << "1";
        dependent << "ID=" + QString::number(1 + pick(90)) << "1";
        write();
        build.componentFolder = dir.path();
        build.componentIdentifier = QStringLiteral("TIRNO_1_1_A_B");
        build.pendingIncrements = &pending;
    }

    // Gives 0 to n - 1; n must be above zero. The plain remainder is used on a generator whose
    // sequence the C++ standard fixes, so a seed picks the same changes everywhere.
    int pick(int n) { return int(rng() % unsigned(n)); }

    void write()
    {
        // Large enough that the decoded lines are kept and handed out again while the bytes stay.
        QStringList padded = hints;
        // The padding goes into the copy for the file only, so hints stays a plain list of
        // three-line entries that change() can search and edit.
        for (int i = 0; i < 600; ++i)
            padded << "ID=X" + QString::number(i) << "padding for the kept decoding " + QString::number(i) << "-";
        WriteRaw(dir.path() + "/Hints.temp", AnsiFile(padded));
        WriteRaw(dir.path() + "/Combobox_list.temp", AnsiFile(dropDown));
        WriteRaw(dir.path() + "/Depend_groups.temp", AnsiFile(dependent));
    }

    // One change as a command or a hand edit makes it.
    QString change()
    {
        // The returned text goes into the history a failure prints. Some picks leave the script as
        // it is, and the test replans after those too.
        const QList<QPair<int, int>> all = blocks(script);
        // Also reached when the end marker stands before every block; the label then goes in front
        // of it, and the next change has a block to work on.
        if (all.isEmpty()) {
            script.prepend("{LABEL}");
            script.insert(1, "100");
            script.insert(2, "E");
            script.insert(3, "R");
            return "a label into an empty script";
        }
        const QPair<int, int> block = all[pick(int(all.size()))];
        // May be the same block as the first one; the cases that use it as a target insert before
        // its marker.
        const QPair<int, int> other = all[pick(int(all.size()))];
        switch (pick(11)) {
        case 0: {  // a block moved before another
            if (block == other)
                return "nothing";
            const QStringList lines = script.mid(block.first, block.second - block.first);
            script.remove(block.first, block.second - block.first);
            const int at = other.first > block.first ? other.first - int(lines.size()) : other.first;
            for (int k = 0; k < lines.size(); ++k)
                script.insert(at + k, lines[k]);
            return QStringLiteral("move lines %1-%2 before %3").arg(block.first).arg(block.second).arg(other.first);
        }
        case 1:
            script.remove(block.first, block.second - block.first);
            return QStringLiteral("delete lines %1-%2").arg(block.first).arg(block.second);
        case 2: {  // a new block before another
            static const ElementKind kinds[] = {ElementKind::Label, ElementKind::CheckBox1, ElementKind::CheckBox2,
                                                ElementKind::RadioButton, ElementKind::ValueEditor1, ElementKind::ValueEditor2};
            const ElementKind kind = kinds[pick(6)];
            // Ids 200 to 599 lie above those given hints and flags at the start, but the same id
            // can be drawn twice, so scripts with duplicate ids are tried too.
            const QString id = QString::number(200 + pick(400));
            const QStringList lines = MakeElementBlock(kind, id, "New " + id, "Новый " + id, "0", "9", "4").split("\r\n");
            for (int k = 0; k < lines.size(); ++k)
                script.insert(other.first + k, lines[k]);
            return QStringLiteral("insert %1 %2 at %3").arg(int(kind)).arg(id).arg(other.first);
        }
        case 3: {  // a caption changed, sometimes much longer
            // Starts after the marker, so the line changed can also be the id, which then no
            // longer matches its hint or flags. Each line has an even chance, and if none is taken
            // nothing changes.
            for (int i = block.first + 1; i < block.second; ++i)
                if (!script[i].startsWith("//") && !script[i].isEmpty() && pick(2)) {
                    script[i] = script[i] + (pick(2) ? QString(" longer caption text").repeated(1 + pick(3)) : QString("x"));
                    return QStringLiteral("change line %1").arg(i);
                }
            return "nothing";
        }
        case 4: {  // a hint entry changed, added or removed
            const QString id = scanId(block.first);
            // An entry is three lines: the id, the Russian hint and the English hint. Removal must
            // take all three, or the entries after it fall out of step; a change touches only the
            // Russian line.
            const qsizetype at = hints.indexOf("ID=" + id);
            if (at >= 0 && pick(2))
                hints.remove(at, 3);
            else if (at >= 0)
                hints[at + 1] = "Новая подсказка " + QString::number(pick(1000));
            else
                hints << "ID=" + id << "Подсказка" << "Hint";
            write();
            return "hint of " + id;
        }
        case 5: {  // a check box's drop-down or dependent flag
            // Flags are only ever added, so an id can be listed more than once.
            const QString id = scanId(block.first);
            (pick(2) ? dropDown : dependent) << "ID=" + id << "1";
            write();
            return "flag of " + id;
        }
        case 6:  // a step pending
            // No file is written: build sees the new step through its pointer to pending.
            pending.append(scanId(block.first), QString::number(1 + pick(5)));
            return "step";
        case 7:  // a marker written in the other letter case
            script[block.first] = script[block.first] == script[block.first].toUpper() ? script[block.first].toLower()
                                                                                       : script[block.first].toUpper();
            return QStringLiteral("marker case at %1").arg(block.first);
        case 8: {  // a comment line added or taken out
            // The position runs from the marker to one past the block. At the marker, the remark
            // lands in front of it, after the previous block; one past may be the end of the
            // script, so the bound is tested before the line is read.
            const int at = block.first + pick(block.second - block.first + 1);
            if (at < block.second && script[at].startsWith("//"))
                script.remove(at);
            else
                script.insert(at, "// remark");
            return QStringLiteral("comment at %1").arg(at);
        }
        case 9: {  // the end marker put before a block, or the one in the middle taken out
            // With an end marker as the last line, or none, a marker goes before a block and cuts
            // off what follows. An earlier one is removed, which brings the blocks behind it back.
            const qsizetype end = script.indexOf("{END_SCRIPT}");
            if (end >= 0 && end + 1 < script.size())
                script.remove(end);
            else
                script.insert(other.first, "{END_SCRIPT}");
            return QStringLiteral("end marker at %1").arg(other.first);
        }
        default: {  // a block moved to the end
            const QStringList lines = script.mid(block.first, block.second - block.first);
            script.remove(block.first, block.second - block.first);
            const qsizetype end = blocks(script).isEmpty() ? 0 : blocks(script).last().second;
            for (int k = 0; k < lines.size(); ++k)
                script.insert(end + k, lines[k]);
            return QStringLiteral("move lines %1-%2 to the end").arg(block.first).arg(block.second);
        }
        }
    }

    // Falls back to "1" when the scan has no element starting at that line, so the caller still
    // has an id to work with.
    QString scanId(int marker) const
    {
        for (const ElementRecord &record : ScanElementScript(script))
            if (record.FirstLine == marker)
                return record.Id;
        return QStringLiteral("1");
    }

    std::mt19937 rng;
    ScriptGenerator generator;
    QTemporaryDir dir;
    QStringList script;
    QStringList hints;
    QStringList dropDown;
    QStringList dependent;
    // Declared before build, which points to it, and so destroyed after it.
    PendingIncrements pending;
    PreviewBuild build;
};

} // namespace

class PreviewReplanTest : public QObject
{
    Q_OBJECT

private slots:
    void replannedPlanEqualsAWholePlan()
    {
        int inPlace = 0;
        int changes = 0;
        for (unsigned seed = 1; seed <= 150; ++seed) {
            Component c(seed);
            c.build.script = c.script;
            // Filled while planning and handed to the next replanning, so it must stay paired with
            // the plan it was made for; wherever the plan is made anew, the cache is emptied
            // first.
            PlanCache cache;
            PreviewPlan plan = PlanPreview(c.build, kHeaderHeight, &cache);
            QStringList history;
            for (int step = 0; step < 12; ++step) {
                history << c.change();
                c.build.script = c.script;
                // Planning also fills the node lists of the build, so the whole planning gets its
                // own copy and the two sets of lists can be compared below.
                PreviewBuild whole = c.build;
                const PreviewPlan expected = PlanPreview(whole, kHeaderHeight);
                // An uncompleted plan is no starting point for replanning. It is planned anew and
                // not counted among the changes.
                if (!plan.completed) {
                    plan = PlanPreview(c.build, kHeaderHeight, &(cache = PlanCache()));
                    continue;
                }
                const QStringList before = describe(plan);
                PlanSplice splice;
                ++changes;
                if (!ReplanPreview(c.build, kHeaderHeight, cache, plan, splice)) {
                    QCOMPARE(describe(plan), before);  // refused: nothing changed
                    plan = PlanPreview(c.build, kHeaderHeight, &(cache = PlanCache()));
                    continue;
                }
                ++inPlace;
                const QString context = QStringLiteral("seed %1 after %2").arg(seed).arg(history.join(QStringLiteral("; ")));
                const QStringList actual = describe(plan);
                const QStringList wanted = describe(expected);
                // Runs to the longer of the two; value() gives an empty string past the end, so a
                // surplus line shows up as a difference.
                for (int i = 0; i < qMax(actual.size(), wanted.size()); ++i)
                    QVERIFY2(actual.value(i) == wanted.value(i),
                             qPrintable(context + "\nline " + QString::number(i) + "\n  in place: " + actual.value(i)
                                        + "\n  whole:    " + wanted.value(i)));
                QCOMPARE(c.build.nodeTexts, whole.nodeTexts);
                QCOMPARE(c.build.nodeIds, whole.nodeIds);
                // What stands outside the splice is what stood before it.
                QVERIFY(splice.firstGroup <= splice.oldGroupEnd && splice.firstGroup <= splice.newGroupEnd);
                // The new frames must end exactly where the last new group ends. When the change
                // leaves no new group in the splice, there is no last group to ask and the frame
                // count must be 0.
                QCOMPARE(splice.newFrameEnd - splice.firstFrame, splice.newGroupEnd > splice.firstGroup
                                                                      ? plan.groupEnd(splice.newGroupEnd - 1) - splice.firstFrame
                                                                      : 0);
            }
        }
        // Most changes are planned in place; a planner that always gave up would pass the rest.
        qDebug("%d of %d changes planned in place", inPlace, changes);
        // Three quarters in whole numbers: of 1800 changes, at least 1350 must be planned in
        // place.
        QVERIFY2(inPlace * 4 >= changes * 3, qPrintable(QStringLiteral("%1 of %2 in place").arg(inPlace).arg(changes)));
    }

    // A change that touches one group plans that group and its neighbour again, not the script.
    void aMoveInTheMiddlePlansFewGroups()
    {
        Component c(7);
        c.script.clear();
        for (int g = 0; g < 40; ++g) {
            const QString id = QString::number(g + 1);
            c.script += MakeElementBlock(ElementKind::CheckBox1, id, "E" + id, "R" + id, {}, {}, {}).split("\r\n");
            c.script += MakeElementBlock(ElementKind::CheckBox2, id + "00", "E", "R", {}, {}, {}).split("\r\n");
        }
        c.script << "{END_SCRIPT}";
        c.build.script = c.script;
        PlanCache cache;
        PreviewPlan plan = PlanPreview(c.build, kHeaderHeight, &cache);
        QCOMPARE(plan.groupStarts.size(), 40);
        // Group 20 (element 21 and its child, 14 lines) goes below group 21 (element 22).
        const QStringList moved = c.script.mid(20 * 14, 14);
        c.script.remove(20 * 14, 14);
        for (int k = 0; k < 14; ++k)
            c.script.insert(21 * 14 + k, moved[k]);
        c.build.script = c.script;
        PlanSplice splice;
        QVERIFY(ReplanPreview(c.build, kHeaderHeight, cache, plan, splice));
        // Groups 20 and 21 changed places; the bounds leave room for a few neighbours, at most
        // five groups out of 40.
        QVERIFY2(splice.firstGroup >= 18 && splice.oldGroupEnd <= 23,
                 qPrintable(QStringLiteral("groups %1 to %2").arg(splice.firstGroup).arg(splice.oldGroupEnd)));
        // A move neither adds nor removes a group, so the replaced range keeps its length.
        QCOMPARE(splice.newGroupEnd, splice.oldGroupEnd);
        // Two frames a group put the first frame of group 20 at 40 and that of group 21 at 42.
        QCOMPARE(plan.frames[40].element.Id, QStringLiteral("22"));
        QCOMPARE(plan.frames[42].element.Id, QStringLiteral("21"));
    }

    // A level-1 check box looks for children past a marker written in lower case: taking the
    // child of the box after it widens the first box's row too.
    void aLowerCaseMarkerIsNoBoundaryForTheLookAhead()
    {
        Component c(3);
        c.script = MakeElementBlock(ElementKind::CheckBox1, "1", "E1", "R1", {}, {}, {}).split("\r\n");
        QStringList second = MakeElementBlock(ElementKind::CheckBox1, "2", "E2", "R2", {}, {}, {}).split("\r\n");
        second[0] = second[0].toLower();
        c.script += second;
        // Taken before the child is appended, this is its first line, 14; removing seven lines
        // from there later leaves the end marker in place.
        const qsizetype child = c.script.size();
        c.script += MakeElementBlock(ElementKind::CheckBox2, "3", "E3", "R3", {}, {}, {}).split("\r\n");
        c.script << "{END_SCRIPT}";
        c.build.script = c.script;
        PlanCache cache;
        PreviewPlan plan = PlanPreview(c.build, kHeaderHeight, &cache);
        QVERIFY(plan.frames[0].fullRow);
        c.script.remove(child, 7);
        c.build.script = c.script;
        PlanSplice splice;
        QVERIFY(ReplanPreview(c.build, kHeaderHeight, cache, plan, splice));
        // The lines removed stand two blocks below the first box, yet its frame must change, so
        // replanning has to reach back beyond the block just before the change.
        QVERIFY(!plan.frames[0].fullRow);
        QCOMPARE(describe(plan), describe(PlanPreview(c.build, kHeaderHeight)));
    }
};

QTEST_MAIN(PreviewReplanTest)
#include "tst_previewreplan.moc"
