// The element page's history without a window, on a generated component of 2,000 elements: what
// recording a command costs (the working state read before and after, the change between), what
// taking a change back costs before the rebuild, and the memory of 200 recorded edits (apply a
// caption and a hint, move a check box, add an element at the end, delete it, in turn).
#include "BenchScripts.h"
#include "AttributeFiles.h"
#include "ScriptEdit.h"
#include "ScriptSpan.h"
#include "TextFiles.h"
#include "WorkingState.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kElements = 2000;

struct Component
{
    QTemporaryDir dir;
    QStringList script;
    QStringList pendingFolderDeletions;
    PendingIncrements pendingSteps;

    Component()
    {
        QStringList hints;
        script = MakeBenchScript(kElements, hints, dir.path());
        for (const AttributeFile file : AllAttributeFiles())
            SaveLines(path(file), LineList{file == AttributeFile::Hints ? hints : QStringList(), TextEncoding::Ansi});
    }
    QString path(AttributeFile file) const { return AttributeFilePath(dir.path(), file, AttributeForm::Working); }
    WorkingStateRef state() { return {script, pendingFolderDeletions, pendingSteps}; }

    // One of the four edits, by number.
    void edit(int n)
    {
        const QString text = QString::number(n);
        switch (n % 4) {
        case 0:
            RewriteElementBlock(script, QStringLiteral("996"), {QStringLiteral("Era ") + text, QStringLiteral("Эпоха ") + text, {}, {}, {}});
            ReplaceOrAppendEntryInFile(path(AttributeFile::Hints), QStringLiteral("996"), {QStringLiteral("Подсказка ") + text, QStringLiteral("Hint")});
            break;
        case 1:
            MoveElementDown(script, n % 8 == 1 ? QStringLiteral("992") : QStringLiteral("1003"));
            break;
        case 2:
            InsertBlockAtEnd(script, MakeElementBlock(ElementKind::CheckBox1, QStringLiteral("5000"), QStringLiteral("New"), QStringLiteral("Новый")));
            AppendEntryToFile(path(AttributeFile::Hints), QStringLiteral("5000"), {QStringLiteral("П"), QStringLiteral("H")});
            break;
        default:
            ClearDeletedElements(dir.path(), DeleteElementSpan(script, QStringLiteral("5000")).span.ids, pendingFolderDeletions);
            break;
        }
    }
};

void BM_RecordCommand(benchmark::State &state)
{
    Component c;
    int n = 0;
    for (auto _ : state) {
        const WorkingStateSnapshot before = TakeWorkingState(c.dir.path(), c.state());
        c.edit(n++);
        benchmark::DoNotOptimize(DiffWorkingState(before, TakeWorkingState(c.dir.path(), c.state())));
    }
}

void BM_UndoWithoutRebuild(benchmark::State &state)
{
    Component c;
    const WorkingStateSnapshot before = TakeWorkingState(c.dir.path(), c.state());
    c.edit(0);
    const WorkingStateChange change = DiffWorkingState(before, TakeWorkingState(c.dir.path(), c.state()));
    bool forward = false;
    for (auto _ : state) {
        if (ApplyWorkingStateChange(c.dir.path(), change, forward, c.state()) != ChangeOutcome::Applied)
            state.SkipWithError("out of step");
        forward = !forward;
    }
}

void BM_History200(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Component c;
        state.ResumeTiming();
        double bytes = 0;
        for (int n = 0; n < 200; ++n) {
            const WorkingStateSnapshot before = TakeWorkingState(c.dir.path(), c.state());
            c.edit(n);
            bytes += HeldBytes(DiffWorkingState(before, TakeWorkingState(c.dir.path(), c.state())));
        }
        state.counters["history_KiB"] = bytes / 1024;
        state.counters["script_lines"] = double(c.script.size());
    }
}

} // namespace

BENCHMARK(BM_RecordCommand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoWithoutRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_History200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
