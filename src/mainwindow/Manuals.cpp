#include "Manuals.h"

#include "RtfReader.h"

bool LoadManual(QTextBrowser *view, const QString &path)
{
    return view && LoadRtfFile(view, path);
}
