#include "CommandLine.h"
#include "TFormKVMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>

// The editor is a window program; when it is started from a console for the command-line mode,
// its output goes to that console, unless it is redirected already. The console shows the UTF-8
// output as such while the editor runs; returns the code page to give back afterwards (0: none).
static UINT useParentConsole()
{
    if (GetStdHandle(STD_OUTPUT_HANDLE) != nullptr || !AttachConsole(ATTACH_PARENT_PROCESS))
        return 0;
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
    const UINT previous = GetConsoleOutputCP();
    SetConsoleOutputCP(CP_UTF8);
    return previous;
}
#endif

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (IsCommandLineMode(arguments)) {
        // No window and no display: a core application only.
#ifdef Q_OS_WIN
        const UINT consoleCodePage = useParentConsole();
#endif
        QCoreApplication application(argc, argv);
        QFile out, err;
        out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
        err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
        const int status = RunCommandLine(QCoreApplication::arguments(), out, err, QStringLiteral(TIRNO_VERSION));
#ifdef Q_OS_WIN
        if (consoleCodePage != 0)
            SetConsoleOutputCP(consoleCodePage);
#endif
        return status;
    }

    QApplication application(argc, argv);
    // The welcome page is painted first; the other pages are built right after.
    TFormKVMain FormKVMain(nullptr, TFormKVMain::StartUp::WelcomeFirst);
    FormKVMain.show();
    return application.exec();
}
