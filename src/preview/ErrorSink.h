#pragma once

#include <QString>

#include <functional>

// The error sink of the preview's own handlers: a handler that fails ends quietly and passes a
// code of the form "09.001-01" here. Nothing is shown, logged or stored.

// Takes the code of a failed handler and does nothing with it.
void AErrorProcessor(const QString &code);

// Test seam: when set, every code is handed to this function as well.
void SetErrorSinkHandler(std::function<void(const QString &)> handler);
