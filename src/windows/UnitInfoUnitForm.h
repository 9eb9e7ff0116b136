#pragma once

#include <QDialog>

#include "UnitInfo.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// Unit-information viewer window, made for one showing: shows the Russian unit description
// named by UnitInfoPath(), read only.
class TForm20 : public QDialog
{
    Q_OBJECT

public:
    // Builds the window and reads the description file; throws StoreError when it cannot be read
    // (a file that vanished since the preview was built, for example).
    explicit TForm20(QWidget *parent = nullptr);

    QWidget *Panel1;       // top panel with the four values
    QLabel *Label2;        // " Сила:" + the strength
    QLabel *Label3;        // " Движение:" + the movement
    QLabel *Label4;        // " Груз:" + the cargo
    QLabel *Label5;        // " Цена:" + the cost
    QWidget *Panel2;       // disabled panel: the description can be read but not edited or selected
    QPlainTextEdit *Memo1; // the description lines
    QPushButton *Button1;  // "Закрыть": closes the window

    // Fills the labels and the description; runs once, on the first showing.
    void FormShow();

    // Closes the window.
    void Button1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();

    UnitDescription description_;
    bool loaded_ = false;
};
