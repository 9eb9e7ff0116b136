// The rebuild that follows every edit on the element page: free the old tree and preview, build
// both anew from the working script and the working copies, and lay them out. Run on the
// offscreen platform for 100, 500 and 2,000 elements, in the Russian and in the English preview
// (switching the language is one such rebuild); time per element should stay flat.
#include "BenchScripts.h"
#include "ElementScript.h"
#include "ElementTreeBuild.h"
#include "FrameTIRNOPanel.h"
#include "PreviewBehaviour.h"
#include "TextFiles.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

void BM_Rebuild(benchmark::State &state)
{
    QTemporaryDir dir;
    QStringList hints;
    const QStringList script = MakeBenchScript(int(state.range(0)), hints);
    SaveLines(dir.filePath(QStringLiteral("Hints.temp")), LineList{hints, TextEncoding::Ansi});
    QTreeWidget tree;
    QScrollArea scrollBox;
    scrollBox.resize(826, 530);
    PreviewBehaviour behaviour;
    PendingIncrements pending;
    TFrame2 *header = nullptr;
    qsizetype elements = 0;
    const PreviewLanguage language = state.range(1) ? PreviewLanguage::English : PreviewLanguage::Russian;
    for (auto _ : state) {
        delete header;
        tree.clear();
        header = new TFrame2;
        header->setObjectName(QStringLiteral("TIRNO_1_1_Bench_Component"));
        ProcessingFrame(header, &scrollBox,
                        {QStringLiteral("Тест"), QStringLiteral("0.1"), QStringLiteral("Автор"), {}, {}, QStringLiteral("Test")},
                        language);
        auto *root = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("1_1_Bench_Component")});
        PreviewBuild build;
        build.script = script;
        build.componentFolder = dir.path();
        build.componentIdentifier = header->objectName();
        build.pendingIncrements = &pending;
        build.behaviour = &behaviour;
        build.language = language;
        BuildElementTree(build, root, header);
        QCoreApplication::processEvents();  // lay out and deliver what the build posted
        elements = build.nodeIds.size();
    }
    delete header;
    state.counters["elements"] = double(elements);
    // Seconds per element: the figure that must not grow with the script.
    state.counters["per_element"] =
        benchmark::Counter(double(elements), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_Rebuild)
    ->ArgsProduct({{100, 500, 2000}, {0, 1}})
    ->ArgNames({"elements", "english"})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
