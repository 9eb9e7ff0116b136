#pragma once

#include <QString>

#include <functional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QWidget;
class UpDown;

// What the preview frames do themselves: open the viewers, filter and clamp the number fields.

// The key filter of a value editor's number field: Enter moves the focus to the next control
// and is then dropped; digits and backspace pass; every other typed character is dropped.
// Dropped keys beep. Keys that type nothing (arrows, Tab, Delete) pass. True when dropped.
bool FilterNumberFieldKey(QLineEdit *field, QKeyEvent *event);

// The range clamp of a number field after a change: empty becomes the minimum, a number above
// the maximum the maximum, then one below the minimum the minimum. Throws std::invalid_argument
// when the text is not a number.
void ClampNumberField(QLineEdit *field, const UpDown *upDown);

// Unit information: shows the viewer for elementFolder + "/InfoBigRus.txt" over the main window.
// A failure is shown in an error box.
void OpenUnitInformation(QWidget *frame, const QString &elementFolder);

// Screenshot: shows the viewer for the picture at path over the main window; a frame built in
// English shows the English screenshot in its place when there is one (ScreenshotShown). A picture that
// cannot be read is reported in an error box naming the file; any other failure passes
// errorCode to AErrorProcessor.
void OpenScreenshot(QWidget *frame, const QString &path, const QString &errorCode);

// The system's default beep.
void Beep();

// Test seam: when set, Beep calls this function instead of beeping.
void SetBeepHandler(std::function<void()> handler);
