// The crash journal written after every element command: the working copies read back and the
// whole working state written atomically outside the store, for 200, 2,000 and 20,000 elements. Its cost
// is set beside a command's in bench_editing (BM_Move against BM_MoveWithoutJournal).
#include "AttributeFiles.h"
#include "BenchScripts.h"
#include "CrashJournal.h"
#include "TextFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_WriteJournal(benchmark::State &state)
{
    QTemporaryDir dir;
    QStringList hints;
    const QStringList script = MakeBenchScript(int(state.range(0)), hints);
    for (const AttributeFile file : AllAttributeFiles())
        SaveLines(AttributeFilePath(dir.path(), file, AttributeForm::Working),
                  LineList{file == AttributeFile::Hints ? hints : QStringList(), TextEncoding::Ansi});
    const QString path = JournalPath(dir.path(), dir.filePath(QStringLiteral("journals")));
    for (auto _ : state) {
        CrashJournal journal;
        journal.componentPath = dir.path();
        journal.written = QDateTime::currentDateTimeUtc();
        journal.changeCount = 1;
        journal.script = script;
        journal.pendingSteps = {{QStringLiteral("3"), QStringLiteral("5")}};
        journal.workingCopies = ReadWorkingCopyBytes(dir.path());
        WriteJournal(path, journal);
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
}

} // namespace

BENCHMARK(BM_WriteJournal)->Arg(200)->Arg(2000)->Arg(20000)->ArgName("elements")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
