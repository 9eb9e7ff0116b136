// The rebuild that follows every edit on the element page: free the old tree and preview, build
// both anew from the working script and the working copies, and lay them out. Run on the
// offscreen platform for 100, 500 and 2,000 elements; time per element should stay flat.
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

// A script of about `count` elements in repeating groups: a label, a level-1 check box with a
// value editor and two level-2 children, a radio group with a level-2 value editor, two short
// level-1 boxes side by side. Hints for every element.
QStringList makeScript(int count, QStringList &hints)
{
    QStringList lines;
    int id = 0;
    auto add = [&](ElementKind kind, const QString &caption) {
        ++id;
        const bool editor = kind == ElementKind::ValueEditor1 || kind == ElementKind::ValueEditor2;
        lines += MakeElementBlock(kind, QString::number(id), caption + QStringLiteral(" option"), caption,
                                  editor ? QStringLiteral("0") : QString(), editor ? QStringLiteral("100") : QString(),
                                  editor ? QStringLiteral("50") : QString())
                     .split(QStringLiteral("\r\n"));
        hints << QStringLiteral("ID=%1").arg(id) << QStringLiteral("Подсказка %1").arg(id) << QStringLiteral("Hint %1").arg(id);
    };
    while (id < count) {
        add(ElementKind::Label, QStringLiteral("Раздел настроек"));
        add(ElementKind::CheckBox1, QStringLiteral("Тяжёлый танк"));
        add(ElementKind::ValueEditor1, QStringLiteral("Стоимость"));
        add(ElementKind::CheckBox2, QStringLiteral("Броня"));
        add(ElementKind::CheckBox2, QStringLiteral("Пушка"));
        add(ElementKind::CheckBox1, QStringLiteral("Эпоха"));
        add(ElementKind::RadioButton, QStringLiteral("Древность"));
        add(ElementKind::ValueEditor2, QStringLiteral("Золото"));
        add(ElementKind::RadioButton, QStringLiteral("Новое время"));
        add(ElementKind::CheckBox1, QStringLiteral("Мост"));
        add(ElementKind::CheckBox1, QStringLiteral("Дорога"));
    }
    lines << QStringLiteral("{END_SCRIPT}");
    return lines;
}

void BM_Rebuild(benchmark::State &state)
{
    QTemporaryDir dir;
    QStringList hints;
    const QStringList script = makeScript(int(state.range(0)), hints);
    SaveLines(dir.filePath(QStringLiteral("Hints.temp")), LineList{hints, TextEncoding::Ansi});
    QTreeWidget tree;
    QScrollArea scrollBox;
    scrollBox.resize(826, 530);
    PreviewBehaviour behaviour;
    PendingIncrements pending;
    TFrame2 *header = nullptr;
    qsizetype elements = 0;
    for (auto _ : state) {
        delete header;
        tree.clear();
        header = new TFrame2;
        header->setObjectName(QStringLiteral("TIRNO_1_1_Bench_Component"));
        ProcessingFrame(header, &scrollBox, {QStringLiteral("Тест"), QStringLiteral("0.1"), QStringLiteral("Автор"), {}, {}});
        auto *root = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("1_1_Bench_Component")});
        PreviewBuild build;
        build.script = script;
        build.componentFolder = dir.path();
        build.componentIdentifier = header->objectName();
        build.pendingIncrements = &pending;
        build.behaviour = &behaviour;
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

BENCHMARK(BM_Rebuild)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
