/*
 * Keeps two path strings for the life of the process, each in a function-local static that its
 * getter copies and its setter overwrites.
 */
#include "ViewerPaths.h"

namespace {

QString &screenshotPath()
{
    static QString path;
    return path;
}

QString &unitInfoPath()
{
    static QString path;
    return path;
}

} // namespace

QString ScreenshotPath()
{
    return screenshotPath();
}

void SetScreenshotPath(const QString &path)
{
    screenshotPath() = path;
}

QString UnitInfoPath()
{
    return unitInfoPath();
}

void SetUnitInfoPath(const QString &path)
{
    unitInfoPath() = path;
}
