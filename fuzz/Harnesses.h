#pragma once

#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

// Every reader of outside input, driven with arbitrary bytes. Each harness also checks the
// invariants that must hold whatever the input, and aborts when one breaks, so a fuzzer reports it.
// The same harnesses replay the kept inputs in the ordinary test run.

using HarnessFunction = void (*)(const uint8_t *data, size_t size);

struct Harness
{
    QString name;
    HarnessFunction run;
};

// All harnesses, by name: scriptcheck, scan, infoini, linelist, attributes, unitinfo, rtf,
// texts, utf8, clipboard.
const QList<Harness> &AllHarnesses();

// The harness of that name, or null.
HarnessFunction FindHarness(const QString &name);
