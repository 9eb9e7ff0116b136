#include "Manuals.h"

#include "Paths.h"

#include <QFileInfo>
#include <QTextBrowser>

bool LoadManual(QTextBrowser *view, const QString &path)
{
    if (!view || !QFileInfo(ResolveCase(path)).isFile())
        return false;
    // The manual files are RTF. Until the editor has its RTF reader, a view keeps its built-in
    // text rather than showing the raw control words.
    return false;
}
