// The texts of a component: export to CSV and XLIFF from the files as the command line does it,
// an import that changes every English hint (read, planned, carried into the lines and encoded as
// the files would be written), and filling the texts tab's table from the working state, to set
// beside bench_rebuild's preview rebuild of the same size. Run on the offscreen platform.
#include "BenchScripts.h"
#include "CommandLine.h"
#include "FileIo.h"
#include "TextsCommand.h"
#include "TextsTable.h"

#include <QApplication>
#include <QBuffer>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A component folder with a generated script of `count` elements and its hints.
struct BenchComponent
{
    QTemporaryDir dir;
    QString folder;

    explicit BenchComponent(int count)
    {
        folder = dir.filePath(QStringLiteral("1_1_Bench_Component"));
        QStringList hints;
        const QStringList script = MakeBenchScript(count, hints, folder);
        SaveLines(folder + QStringLiteral("/Tirno.ini"), LineList{script, TextEncoding::Ansi});
        SaveLines(folder + QStringLiteral("/Hints.ini"), LineList{hints, TextEncoding::Ansi});
    }
};

int runCommand(const QStringList &arguments)
{
    QBuffer out, err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    return RunCommandLine(QStringList{QStringLiteral("TirnoEditor")} + arguments, out, err, QStringLiteral("0"));
}

void BM_ExportTexts(benchmark::State &state)
{
    BenchComponent component(int(state.range(0)));
    const QString file = component.dir.filePath(state.range(1) ? QStringLiteral("texts.xlf") : QStringLiteral("texts.csv"));
    for (auto _ : state)
        if (runCommand({QStringLiteral("--export-texts"), component.folder, QStringLiteral("-o"), file}) != 0)
            state.SkipWithError("export failed");
    state.counters["bytes"] = double(QFileInfo(file).size());
}

void BM_ImportTexts(benchmark::State &state)
{
    BenchComponent component(int(state.range(0)));
    const QString file = component.dir.filePath(state.range(1) ? QStringLiteral("texts.xlf") : QStringLiteral("texts.csv"));
    runCommand({QStringLiteral("--export-texts"), component.folder, QStringLiteral("-o"), file});
    QByteArray bytes = ReadWholeFile(file);
    bytes.replace("Hint ", "Tip ");
    qsizetype changes = 0;
    for (auto _ : state) {
        const ComponentTextsImport import = PlanComponentTextsImport(component.folder, bytes);
        LineList script = import.script, hints = import.hints;
        ApplyTextChanges(script.lines, hints.lines, import.plan.changes);
        benchmark::DoNotOptimize(EncodeLineList(script));
        benchmark::DoNotOptimize(EncodeLineList(hints));
        changes = import.plan.changes.size();
    }
    state.counters["changes"] = double(changes);
}

void BM_FillTextsTable(benchmark::State &state)
{
    BenchComponent component(int(state.range(0)));
    const QStringList script = LoadLines(component.folder + QStringLiteral("/Tirno.ini")).lines;
    TextsTableModel model;
    TextsFilterModel shown;
    shown.setSourceModel(&model);
    QTableView view;
    view.setModel(&shown);
    view.setItemDelegate(new TextsCellDelegate(&view));
    view.resize(950, 500);
    view.show();
    for (auto _ : state) {
        const LineList hints = LoadAttributeLines(component.folder + QStringLiteral("/Hints.ini"));
        model.setTexts(ReadComponentTexts(script, hints.lines));
        QCoreApplication::processEvents();  // lay out and paint what shows
    }
    state.counters["rows"] = double(model.rowCount());
}

} // namespace

BENCHMARK(BM_ExportTexts)->ArgsProduct({{2000}, {0, 1}})->ArgNames({"elements", "xliff"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportTexts)->ArgsProduct({{2000}, {0, 1}})->ArgNames({"elements", "xliff"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillTextsTable)->Arg(2000)->ArgName("elements")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
