#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

// Everything that touches the real desktop goes through these functions: message boxes, the
// file-open dialog, the shell's "open" and modal secondary windows. Each has a seam so that
// tests can answer instead of a person and record what was asked.

// Answers of MessageDialog, as the message-box codes the handlers compare with.
enum MessageAnswer { AnswerOk = 1, AnswerYes = 6, AnswerNo = 7 };

// Buttons of MessageDialog: a single OK button, or Yes and No.
enum MessageButtons { ButtonsOk = 0, ButtonsYesNo = 4 };

// What a message box was asked to show.
struct MessageRequest
{
    QString text;
    QString caption;
    int buttons = ButtonsOk;
    QString kind;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// The icon of a message kind: "warning", "info", "quest", "error" in any letter case; none otherwise.
QMessageBox::Icon MessageDialogIcon(const QString &kind);

// Shows a modal message box owned by `owner` and returns the answer (1 OK, 6 Yes, 7 No).
int MessageDialog(QWidget *owner, const QString &text, const QString &caption, int buttons,
                  const QString &kind);

// Test seam: when set, MessageDialog asks this function instead of showing a box.
void SetMessageDialogHandler(std::function<int(const MessageRequest &)> handler);

// Opens a folder, web address or mailto: link with the desktop's default program.
// A failure of the desktop is ignored, as a shell open would be.
void ShellOpen(const QString &target);

// Test seam: when set, ShellOpen hands the target to this function instead of the desktop.
void SetShellOpenHandler(std::function<void(const QString &)> handler);

// Asks for one existing file; returns its path, or an empty text when the user cancels. A name
// typed without an extension gets `defaultSuffix` (given without its dot), when there is one.
QString OpenFileDialog(QWidget *parent, const QString &title, const QString &filter,
                       const QString &defaultSuffix = QString());

// Test seam: when set, OpenFileDialog returns this function's answer instead of asking.
void SetOpenFileDialogHandler(std::function<QString(const QString &title, const QString &filter)> handler);

// Asks where to save a file; returns its path, or an empty text when the user cancels.
// selectedFilter receives the filter the user chose (the first when the seam answers).
QString SaveFileDialog(QWidget *parent, const QString &title, const QString &fileName, const QString &filter,
                       QString *selectedFilter = nullptr);

// Test seam: when set, SaveFileDialog returns this function's answer instead of asking.
void SetSaveFileDialogHandler(std::function<QString(const QString &title, const QString &filter)> handler);

// Creates a new window with `create`, shows it modally until it closes, then brings `previous`
// to the front. The window is deleted on close; a new one is made at every call.
void ShowModalWindow(QWidget *previous, const std::function<QDialog *()> &create);

// Test seam: when set, ShowModalWindow passes the new (not yet shown) window to this function
// instead of running it; the function may inspect it and must not keep it.
void SetModalWindowHandler(std::function<void(QDialog *)> handler);


// Runs an event handler; a failure ends it and is shown in an error box with its text (what
// failed, on which file, and why) instead of escaping into the event loop.
void RunGuarded(QWidget *owner, const std::function<void()> &handler);
