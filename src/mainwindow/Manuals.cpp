#include "Manuals.h"

#include "FileIo.h"
#include "RtfReader.h"
#include "StoreError.h"
#include "TextFiles.h"

#include <QTextBrowser>

bool LoadManual(QTextBrowser *view, const QString &path)
{
    if (!view)
        return false;
    if (LoadRtfFile(view, path))
        return true;
    // A file that is not RTF shows as plain text, as a rich text view shows it.
    QByteArray bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const StoreError &) {
        return false;
    }
    view->setPlainText(DecodeLineList(bytes).lines.join(QLatin1Char('\n')));
    return true;
}
