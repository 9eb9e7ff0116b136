// Throughput of reading, checking and scanning a large element script, against a plain read of
// the same file.

#include "Cp1251.h"
#include "ElementScript.h"
#include "FileIo.h"
#include "ScriptCheck.h"
#include "TextFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kElements = 20000;

// A component folder with a script of kElements elements of every kind, in an order the check
// accepts, and the "ID_" folders of its value editors. Without value editors, the same layout has
// only labels and check boxes, so that the check makes no file system query.
struct Fixture
{
    QTemporaryDir dir;
    QString scriptPath;
    qint64 size = 0;
    int elements = 0;
    int valueEditors = 0;

    explicit Fixture(bool withValueEditors)
    {
        if (!dir.isValid())
            fail("no temporary folder");
        scriptPath = dir.filePath(QStringLiteral("Tirno.ini"));
        QStringList blocks;
        int id = 0;
        auto add = [&](ElementKind kind) {
            const QString text = QString::number(++id);
            const QString eng = QStringLiteral("Option number %1 of the component").arg(id);
            const QString rus = QStringLiteral("Вариант номер %1: тяжёлые танки").arg(id);
            if (IsValueEditor(kind) && !withValueEditors)
                kind = ElementKind::CheckBox2;
            if (IsValueEditor(kind)) {
                blocks << MakeElementBlock(kind, text, eng, rus, QStringLiteral("0"),
                                           QStringLiteral("100"), QString::number(id % 100));
                if (!QDir(dir.path()).mkdir(QStringLiteral("ID_") + text))
                    fail("cannot make an element folder");
                ++valueEditors;
            } else {
                blocks << MakeElementBlock(kind, text, eng, rus);
            }
            ++elements;
        };
        for (int group = 0; elements < kElements; ++group) {
            if (group % 10 == 0)
                add(ElementKind::Label);
            add(ElementKind::CheckBox1);
            if (group % 3 == 0)
                add(ElementKind::ValueEditor1);
            for (int child = 0; child < 1 + group % 4 && elements < kElements; ++child) {
                add(child % 2 ? ElementKind::RadioButton : ElementKind::CheckBox2);
                if ((group + child) % 4 == 0 && elements < kElements)
                    add(ElementKind::ValueEditor2);
            }
        }
        blocks << EndScriptMarker();
        WriteFileAtomic(scriptPath, EncodeCp1251(blocks.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        size = QFile(scriptPath).size();

        // Refuse to measure anything but the intended work.
        if (!CheckElementScript(scriptPath).isEmpty())
            fail("the generated script does not pass the check");
        if (ScanElementScript(LoadLines(scriptPath).lines).size() != elements)
            fail("the generated script does not scan into every element");
    }

    [[noreturn]] static void fail(const char *why)
    {
        std::fprintf(stderr, "bench_script: %s\n", why);
        std::abort();
    }
};

Fixture &fixture()
{
    static Fixture f(true);
    return f;
}

Fixture &fixtureWithoutValueEditors()
{
    static Fixture f(false);
    return f;
}

void setCounters(benchmark::State &state, const Fixture &f = fixture())
{
    state.SetBytesProcessed(state.iterations() * f.size);
    state.counters["elements"] = f.elements;
    state.counters["value_editors"] = f.valueEditors;
}

// The floor: the file read whole, nothing done with it.
void BM_PlainRead(benchmark::State &state)
{
    const QString path = fixture().scriptPath;
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            Fixture::fail("cannot open the script");
        benchmark::DoNotOptimize(file.readAll());
    }
    setCounters(state);
}

// The floor of any line-by-line reader: the file decoded and split into lines, nothing more.
void BM_ReadLines(benchmark::State &state)
{
    const QString path = fixture().scriptPath;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAnsiLines(path));
    setCounters(state);
}

void BM_CheckElementScript(benchmark::State &state)
{
    const QString path = fixture().scriptPath;
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckElementScript(path));
    setCounters(state);
}

// The same work without the one file system query per value editor.
void BM_CheckWithoutValueEditors(benchmark::State &state)
{
    const QString path = fixtureWithoutValueEditors().scriptPath;
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckElementScript(path));
    setCounters(state, fixtureWithoutValueEditors());
}

void BM_LoadAndScan(benchmark::State &state)
{
    const QString path = fixture().scriptPath;
    for (auto _ : state)
        benchmark::DoNotOptimize(ScanElementScript(LoadLines(path).lines));
    setCounters(state);
}

void BM_ScanLoadedLines(benchmark::State &state)
{
    const QStringList lines = LoadLines(fixture().scriptPath).lines;
    for (auto _ : state)
        benchmark::DoNotOptimize(ScanElementScript(lines));
    setCounters(state);
}

} // namespace

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckElementScript)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckWithoutValueEditors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanLoadedLines)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
