#pragma once

class QApplication;

// Hints of every control appear 100 ms after the pointer comes to rest and stay, with no
// time-out, until the pointer leaves the control. Installed once per application.
void InstallHintBehaviour(QApplication *application);
