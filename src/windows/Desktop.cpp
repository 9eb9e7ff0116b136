/*
 * Wraps message boxes, file dialogs, shell opening and modal windows so that each can be answered
 * by a replacement function. A replacement is kept in a static variable behind an accessor; the
 * public function checks it first and goes to Qt only when it is empty. The setters just assign,
 * so passing an empty function restores the real dialog. RunGuarded builds on this: it turns
 * exceptions into an error shown through MessageDialog, and so through its replacement when one is
 * set.
 */
#include "Desktop.h"

#include "StoreError.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

namespace {

// Returns a reference to a static made on first use, so setters can assign through it and no order
// of initialisation among source files matters. The accessors below work the same way.
std::function<int(const MessageRequest &)> &messageHandler()
{
    static std::function<int(const MessageRequest &)> handler;
    return handler;
}

std::function<void(const QString &)> &shellHandler()
{
    static std::function<void(const QString &)> handler;
    return handler;
}

std::function<QString(const QString &, const QString &)> &fileDialogHandler()
{
    static std::function<QString(const QString &, const QString &)> handler;
    return handler;
}

// Kept apart from the open dialog's function although the type is the same, so the two can be
// answered differently.
std::function<QString(const QString &, const QString &)> &saveDialogHandler()
{
    static std::function<QString(const QString &, const QString &)> handler;
    return handler;
}

std::function<void(QDialog *)> &modalHandler()
{
    static std::function<void(QDialog *)> handler;
    return handler;
}

void bringToFront(QWidget *window)
{
    // Callers pass their owner on unchecked, and it may be null.
    if (!window)
        return;
    window->raise();
    window->activateWindow();
}

} // namespace

QMessageBox::Icon MessageDialogIcon(const QString &kind)
{
    const QString lower = kind.toLower();
    if (lower == QLatin1String("warning"))
        return QMessageBox::Warning;
    if (lower == QLatin1String("info"))
        return QMessageBox::Information;
    if (lower == QLatin1String("quest"))
        return QMessageBox::Question;
    if (lower == QLatin1String("error"))
        return QMessageBox::Critical;
    return QMessageBox::NoIcon;
}

int MessageDialog(QWidget *owner, const QString &text, const QString &caption, int buttons,
                  const QString &kind)
{
    // The icon is worked out before the replacement is asked, so it sees the same icon a real box
    // would show.
    const MessageRequest request{text, caption, buttons, kind, MessageDialogIcon(kind)};
    if (messageHandler())
        return messageHandler()(request);

    QMessageBox box(request.icon, caption, text, QMessageBox::NoButton, owner);
    // Any value other than ButtonsYesNo gives a single OK button.
    if (buttons == ButtonsYesNo) {
        box.addButton(QStringLiteral("Да"), QMessageBox::YesRole)->setObjectName(QStringLiteral("Yes"));
        box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole)->setObjectName(QStringLiteral("No"));
        box.setDefaultButton(qobject_cast<QPushButton *>(box.buttons().first()));
    } else {
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole)->setObjectName(QStringLiteral("OK"));
    }
    box.exec();
    bringToFront(owner);
    // The answer is taken from the button pressed, since exec() returns no meaningful standard
    // code for buttons added by text and role. In a Yes/No box whatever is not the Yes button,
    // including no button at all, counts as No.
    const QAbstractButton *pressed = box.clickedButton();
    if (buttons == ButtonsYesNo)
        return pressed && box.buttonRole(const_cast<QAbstractButton *>(pressed)) == QMessageBox::YesRole
                   ? AnswerYes
                   : AnswerNo;
    return AnswerOk;
}

void SetMessageDialogHandler(std::function<int(const MessageRequest &)> handler)
{
    messageHandler() = std::move(handler);
}

void ShellOpen(const QString &target)
{
    if (shellHandler()) {
        shellHandler()(target);
        return;
    }
    // A local path must go through fromLocalFile, because QUrl would read the drive letter of
    // "C:\Mods" as a scheme. Links are recognised by "://"; mailto: has no slashes and needs its
    // own test.
    const QUrl url = target.contains(QLatin1String("://")) || target.startsWith(QLatin1String("mailto:"))
                         ? QUrl(target)
                         : QUrl::fromLocalFile(target);
    QDesktopServices::openUrl(url);
}

void SetShellOpenHandler(std::function<void(const QString &)> handler)
{
    shellHandler() = std::move(handler);
}

QString OpenFileDialog(QWidget *parent, const QString &title, const QString &filter, const QString &defaultSuffix)
{
    // The replacement gets only the title and filter, and its answer is returned as it is, without
    // the default suffix.
    if (fileDialogHandler())
        return fileDialogHandler()(title, filter);
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) yields an empty text if the list is empty, where indexing would be out of range.
    return dialog.selectedFiles().value(0);
}

void SetOpenFileDialogHandler(std::function<QString(const QString &, const QString &)> handler)
{
    fileDialogHandler() = std::move(handler);
}

QString SaveFileDialog(QWidget *parent, const QString &title, const QString &fileName, const QString &filter,
                       QString *selectedFilter)
{
    if (saveDialogHandler()) {
        // Filters are separated by ";;", so "CSV (*.csv);;XLIFF (*.xlf)" gives "CSV (*.csv)". It
        // is set even if the replacement then answers with an empty path.
        if (selectedFilter)
            *selectedFilter = filter.section(QStringLiteral(";;"), 0, 0);
        return saveDialogHandler()(title, filter);
    }
    QFileDialog dialog(parent, title, fileName, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // Reached only after acceptance; on cancel the caller's variable keeps its old value.
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().value(0);
}

void SetSaveFileDialogHandler(std::function<QString(const QString &, const QString &)> handler)
{
    saveDialogHandler() = std::move(handler);
}

void ShowModalWindow(QWidget *previous, const std::function<QDialog *()> &create)
{
    // The QPointer turns null if the dialog is destroyed, so the delete below is harmless even
    // when the replacement has already caused the window's deletion.
    QPointer<QDialog> window = create();
    if (!window)
        return;
    if (modalHandler()) {
        modalHandler()(window);
        delete window;
        return;
    }
    // Makes exec() delete the window when it closes, so the window is not touched after that call.
    window->setAttribute(Qt::WA_DeleteOnClose);
    bringToFront(window);
    window->exec();
    bringToFront(previous);
}

void SetModalWindowHandler(std::function<void(QDialog *)> handler)
{
    modalHandler() = std::move(handler);
}

void RunGuarded(QWidget *owner, const std::function<void()> &handler)
{
    // Filled by whichever catch applies, so that one call after the try block shows the message
    // for all of them. Clauses are tried in order, with StoreError first because it brings its own
    // text.
    QString failure;
    try {
        handler();
        return;
    } catch (const StoreError &error) {
        failure = error.text();
    } catch (const std::exception &error) {
        // what() gives plain bytes, read here in the system's 8-bit encoding.
        failure = QString::fromLocal8Bit(error.what());
    } catch (...) {
        // Something thrown that is neither type has no text to read, so a fixed one is used.
        failure = QStringLiteral("Неизвестная ошибка.");
    }
    MessageDialog(owner, failure, QStringLiteral("Ошибка..."), ButtonsOk, QStringLiteral("error"));
}
