#pragma once

#include <QString>

// The two shared path values through which a caller tells a viewer (or the unit-information
// editor) what to show. Every caller sets the value just before it opens the window; the value
// keeps its last setting between showings.

// The full path of the picture the screenshot viewer shows next.
QString ScreenshotPath();

// Sets the picture for the next screenshot viewer.
void SetScreenshotPath(const QString &path);

// The unit-information path: for the viewer the full path of an "InfoBigRus.txt", for the
// editor the element folder followed by a separator.
QString UnitInfoPath();

// Sets the unit-information path for the next viewer or editor.
void SetUnitInfoPath(const QString &path);
