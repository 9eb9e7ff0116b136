// A long working session on the element page: a component of 500 elements open in a shown main
// window (offscreen platform), and 1,000 rounds of moving a level-1 check box with its children
// down one place and undoing it. Reports the resident memory after the first 100 rounds and after
// all 1,000 (what the session holds must not grow with its length), and the time of the last 100
// rounds against the first 100 (nor may a round get slower). Resident memory is read on Linux only;
// elsewhere its counters stay 0. With glibc, the heap's bytes in use are reported beside it: flat
// heap in use under a growing resident size is memory the allocator keeps, not memory the editor
// holds. BENCH_SESSION_ROUNDS sets another number of rounds (a tenth of them count as the first),
// for a run under a heap profiler.
#include "BenchSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr int kElements = 500;
const QString kMoved = QStringLiteral("240");  // a level-1 check box with a value editor and two level-2 boxes

// Resident memory of this process in bytes (Linux), else 0.
double ResidentBytes()
{
#ifdef Q_OS_LINUX
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 : 0;
#else
    return 0;
#endif
}

// Bytes the heap has handed out and not had back (glibc), else 0.
double HeapInUseBytes()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
#else
    return 0;
#endif
}

// One round: the move down and its undo, each with what it posted delivered.
void moveAndUndo(Session &session)
{
    TFormKVMain &w = *session.window;
    session.select(kMoved);
    const QStringList before = w.session().WorkingScript;
    w.elementPage()->Button20Click();
    Session::settle();
    if (w.session().WorkingScript == before)
        Fail(QStringLiteral("the move was refused"));
    w.elementPage()->History->UndoClick();
    Session::settle();
    if (w.session().WorkingScript != before)
        Fail(QStringLiteral("the undo did not restore the script"));
}

void BM_LongSession(benchmark::State &state)
{
    const int rounds = qEnvironmentVariableIsSet("BENCH_SESSION_ROUNDS")
        ? qMax(10, qEnvironmentVariableIntValue("BENCH_SESSION_ROUNDS")) : 1000;
    const int firstRounds = rounds / 10;
    for (auto _ : state) {
        Session session(kElements);
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < firstRounds; ++i)
            moveAndUndo(session);
        const double firstTime = clock.nsecsElapsed() / 1e9;
        const double warm = ResidentBytes();
        const double warmHeap = HeapInUseBytes();
        for (int i = firstRounds; i < rounds - firstRounds; ++i)
            moveAndUndo(session);
        clock.restart();
        for (int i = rounds - firstRounds; i < rounds; ++i)
            moveAndUndo(session);
        const double lastTime = clock.nsecsElapsed() / 1e9;
        const double end = ResidentBytes();
        const double endHeap = HeapInUseBytes();
        state.SetIterationTime(firstTime + lastTime);
        state.counters["rounds"] = rounds;
        state.counters["rss_first_MiB"] = warm / (1 << 20);
        state.counters["rss_end_MiB"] = end / (1 << 20);
        state.counters["rss_growth_KiB"] = (end - warm) / 1024;
        state.counters["heap_growth_KiB"] = (endHeap - warmHeap) / 1024;
        state.counters["first_s"] = firstTime;
        state.counters["last_s"] = lastTime;
        state.counters["last_vs_first"] = lastTime / firstTime;
    }
}

} // namespace

BENCHMARK(BM_LongSession)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);  // the crash journals go to the test folders
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
