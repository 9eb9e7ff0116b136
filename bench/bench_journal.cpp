// The crash journal written after every element command, for 200, 2,000 and 20,000 elements: the
// working copies read back and the whole working state written atomically outside the store
// (BM_WriteJournal, a page's first write), and what each command after it does: the record of a
// changed line appended (BM_AppendJournal, the whole journal written again now and then). Its cost
// is set beside a command's in bench_editing (BM_Move against BM_MoveWithoutJournal).
#include "AttributeFiles.h"
#include "BenchScripts.h"
#include "CrashJournal.h"
#include "JournalWriter.h"
#include "TextFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A component's working copies in a temporary folder, and its script.
struct Work
{
    QTemporaryDir dir;
    QStringList script;
    QString path;

    explicit Work(int elements)
    {
        QStringList hints;
        script = MakeBenchScript(elements, hints);
        for (const AttributeFile file : AllAttributeFiles())
            SaveLines(AttributeFilePath(dir.path(), file, AttributeForm::Working),
                      LineList{file == AttributeFile::Hints ? hints : QStringList(), TextEncoding::Ansi});
        path = JournalPath(dir.path(), dir.filePath(QStringLiteral("journals")));
    }

    CrashJournal journal(int changeCount) const
    {
        CrashJournal journal;
        journal.componentPath = dir.path();
        journal.written = QDateTime::currentDateTimeUtc();
        journal.changeCount = changeCount;
        journal.script = script;
        journal.pendingSteps = {{QStringLiteral("3"), QStringLiteral("5")}};
        journal.workingCopies = ReadWorkingCopyBytes(dir.path());
        return journal;
    }
};

void BM_WriteJournal(benchmark::State &state)
{
    const Work work(int(state.range(0)));
    for (auto _ : state)
        WriteJournal(work.path, work.journal(1));
    state.counters["bytes"] = double(QFileInfo(work.path).size());
}

void BM_AppendJournal(benchmark::State &state)
{
    Work work(int(state.range(0)));
    JournalWriter writer;
    writer.write(work.path, work.journal(0));
    int count = 0;
    const qsizetype middle = work.script.size() / 2;
    for (auto _ : state) {
        work.script[middle] = QString::number(++count);  // a caption changed
        writer.write(work.path, work.journal(count));
    }
    state.counters["bytes"] = double(QFileInfo(work.path).size());
}

} // namespace

BENCHMARK(BM_WriteJournal)->Arg(200)->Arg(2000)->Arg(20000)->ArgName("elements")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendJournal)->Arg(200)->Arg(2000)->Arg(20000)->ArgName("elements")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
