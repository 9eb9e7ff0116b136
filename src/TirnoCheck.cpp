// tirno-check: the editor's command-line check as a console program of its own. It links Qt Core
// alone, so it runs where there is no display and no GUI library (a CI container), and on Windows
// it is a console program: cmd waits for it and %ERRORLEVEL% holds its exit status.
#include "CommandLine.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
#ifdef Q_OS_WIN
    // A console shows the UTF-8 output as such while the check runs; its code page is given back.
    const UINT consoleCodePage = GetConsoleOutputCP();
    if (consoleCodePage != 0)
        SetConsoleOutputCP(CP_UTF8);
#endif
    QFile out, err;
    out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    const int status = RunCommandLine(QCoreApplication::arguments(), out, err, QStringLiteral(TIRNO_VERSION),
                                      QStringLiteral("tirno-check"));
#ifdef Q_OS_WIN
    if (consoleCodePage != 0)
        SetConsoleOutputCP(consoleCodePage);
#endif
    return status;
}
