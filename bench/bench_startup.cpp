// Start-up to the first paint: the editor's main window against a bare window of the same size
// (1018 × 661), each started as a fresh process of this program, in turn, so that both see the same
// machine load. A third window of that size shows one line of text: the first text a Qt program
// draws loads the system's font configuration, a font and its glyphs, which the bare window never
// does, so that window shows how much of the difference any window with text pays. A run is timed
// from the start of the process until it reports that the window's first paint has been flushed;
// the report gives the medians and their ratios. The children use the platform QT_QPA_PLATFORM
// names (offscreen when none); `xvfb-run` with QT_QPA_PLATFORM=xcb measures on an X server. The
// editor's child sees the demo generator folder as its program's place, so its welcome page is the
// one a user sees.
//   bench_startup [ROUNDS]     (default 21)
#include "Paths.h"
#include "TFormKVMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 1018;
constexpr int kHeight = 661;

// Reports the window's first paint once everything that paint flushes is done, then ends the
// process at once (its teardown is not part of the start-up).
class FirstPaintProbe : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !seen) {
            seen = true;
            QTimer::singleShot(0, [] {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool seen = false;
};

int RunChild(int argc, char **argv, const QByteArray &mode)
{
    QApplication application(argc, argv);
    FirstPaintProbe probe;
    if (mode == "editor") {
        SetProgramFolderForTesting(QStringLiteral(TIRNO_DEMO_FOLDER "/Editor"));
        TFormKVMain window(nullptr, TFormKVMain::StartUp::WelcomeFirst);  // as the editor's main starts it
        window.installEventFilter(&probe);
        window.show();
        return application.exec();
    }
    QWidget window;
    window.setFixedSize(kWidth, kHeight);
    if (mode == "text")
        (new QLabel(QStringLiteral("Редактор внешних компонентов"), &window))->move(20, 20);
    window.installEventFilter(&probe);
    window.show();
    return application.exec();
}

// Milliseconds from starting a child until it reports its first paint.
double TimeChild(const QString &mode)
{
    QProcess child;
    child.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), mode});
    while (!child.canReadLine()) {
        if (!child.waitForReadyRead(30000)) {
            std::fprintf(stderr, "bench_startup: the %s window never reported its first paint\n", qPrintable(mode));
            std::exit(1);
        }
    }
    const double elapsed = clock.nsecsElapsed() / 1e6;
    child.waitForFinished();
    return elapsed;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0)
        return RunChild(argc, argv, QByteArray(argv[2]));

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    TimeChild(QStringLiteral("bare"));  // the first start reads the libraries from disk
    TimeChild(QStringLiteral("editor"));
    std::vector<double> bare, text, editor;
    for (int i = 0; i < rounds; ++i) {
        bare.push_back(TimeChild(QStringLiteral("bare")));
        text.push_back(TimeChild(QStringLiteral("text")));
        editor.push_back(TimeChild(QStringLiteral("editor")));
    }
    const double bareMedian = Median(bare);
    const double textMedian = Median(text);
    const double editorMedian = Median(editor);
    std::printf("start-up to the first paint, median of %d runs each (%s)\n", rounds,
                qgetenv("QT_QPA_PLATFORM").constData());
    std::printf("  bare %d x %d window: %7.1f ms\n", kWidth, kHeight, bareMedian);
    std::printf("  the same with a label:  %7.1f ms\n", textMedian);
    std::printf("  editor:                 %7.1f ms\n", editorMedian);
    std::printf("  editor / bare:          %7.2f\n", editorMedian / bareMedian);
    std::printf("  editor / with a label:  %7.2f\n", editorMedian / textMedian);
    return 0;
}
