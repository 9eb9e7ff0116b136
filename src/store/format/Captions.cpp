#include "Captions.h"

QString EscapeAmpersands(const QString &text)
{
    // Collapse every run of ampersands into one, swap each for a marker, then turn the markers
    // into doubled ampersands; the marker text "*>*<*" already in the text takes part as well.
    static const QString marker = QStringLiteral("*>*<*");
    QString result = text;
    while (result.contains(QLatin1String("&&")))
        result.replace(QLatin1String("&&"), QLatin1String("&"));
    result.replace(QLatin1Char('&'), marker);
    result.replace(marker, QLatin1String("&&"));
    return result;
}
