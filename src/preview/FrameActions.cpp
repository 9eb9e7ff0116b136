#include "FrameActions.h"

#include "Desktop.h"
#include "ErrorSink.h"
#include "FrameTIRNOPanel.h"
#include "PreviewLanguage.h"
#include "StoreError.h"
#include "UnitInfo.h"
#include "UnitInfoUnitForm.h"
#include "UnitTIRNOScreenShot.h"
#include "UpDown.h"
#include "ViewerPaths.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <stdexcept>

namespace {

std::function<void()> &beepHandler()
{
    static std::function<void()> handler;
    return handler;
}

// Gives the focus to the next control in tab order that can take it.
void focusNextControl(QWidget *from)
{
    if (QWidget *next = NextTabStop(from))
        next->setFocus(Qt::TabFocusReason);
}

void showViewerError(QWidget *owner, const StoreError &error)
{
    MessageDialog(owner, error.text(), QStringLiteral("Ошибка..."), ButtonsOk, QStringLiteral("error"));
}

} // namespace

bool FilterNumberFieldKey(QLineEdit *field, QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        focusNextControl(field);
        Beep();
        return true;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete)
        return false;
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    if (text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9'))
        return false;
    Beep();
    return true;
}

void ClampNumberField(QLineEdit *field, const UpDown *upDown)
{
    const QString text = field->text();
    if (text.isEmpty()) {
        field->setText(QString::number(upDown->minimum()));
        return;
    }
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok)
        throw std::invalid_argument("not a number");
    int value = number;
    if (value > upDown->maximum())
        value = upDown->maximum();
    if (value < upDown->minimum())
        value = upDown->minimum();
    // Setting the text runs the clamp once more, which then finds the value in range. Settling
    // on one value first (rather than setting the maximum, then the minimum) keeps a range whose
    // minimum lies above its maximum from making the two settings call each other without end.
    if (value != number)
        field->setText(QString::number(value));
}

void OpenUnitInformation(QWidget *frame, const QString &elementFolder)
{
    QWidget *owner = frame->window();
    RunGuarded(owner, [&] {
        SetUnitInfoPath(UnitInfoRusPath(elementFolder));
        ShowModalWindow(owner, [owner] { return new TForm20(owner); });
    });
}

void OpenScreenshot(QWidget *frame, const QString &path, const QString &errorCode)
{
    QWidget *owner = frame->window();
    try {
        SetScreenshotPath(ScreenshotShown(path, FrameLanguage(frame)));
        ShowModalWindow(owner, [owner] { return new TForm5(owner); });
    } catch (const StoreError &error) {
        showViewerError(owner, error);
    } catch (...) {
        AErrorProcessor(errorCode);
    }
}

void Beep()
{
    if (beepHandler())
        beepHandler()();
    else
        QApplication::beep();
}

void SetBeepHandler(std::function<void()> handler)
{
    beepHandler() = std::move(handler);
}
