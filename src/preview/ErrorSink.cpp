#include "ErrorSink.h"

namespace {

std::function<void(const QString &)> &sinkHandler()
{
    static std::function<void(const QString &)> handler;
    return handler;
}

} // namespace

void AErrorProcessor(const QString &code)
{
    // The handlers that call this have already ended; the code is deliberately dropped.
    if (sinkHandler())
        sinkHandler()(code);
}

void SetErrorSinkHandler(std::function<void(const QString &)> handler)
{
    sinkHandler() = std::move(handler);
}
