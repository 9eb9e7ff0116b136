// The libFuzzer entry of one harness, chosen when the target is built (TIRNO_FUZZ_HARNESS).
#include "Harnesses.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace {
HarnessFunction harness = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);  // the RTF reader lays out text
    harness = FindHarness(QStringLiteral(TIRNO_FUZZ_HARNESS));
    if (!harness) {
        std::fprintf(stderr, "no harness %s\n", TIRNO_FUZZ_HARNESS);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    harness(data, size);
    return 0;
}
