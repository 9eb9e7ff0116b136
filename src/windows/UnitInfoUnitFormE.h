#pragma once

#include "UnitInfo.h"

#include <QDialog>
#include <QStringList>

class QCloseEvent;
class QFont;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTextEdit;

// The width in pixels at which the description boxes wrap their text.
constexpr int DescriptionWrapWidth = 345;

// The most lines the Russian description may show.
constexpr int DescriptionMaxLines = UnitDescriptionMaxLines;

// The warning shown when the Russian description shows more than DescriptionMaxLines lines.
inline const QString DescriptionTooLongWarning =
    QStringLiteral("Длина описания превышает 15 строк, удалите часть информации.");

// The lines of a description as a box that wraps words at `wrapWidth` pixels in `font` shows
// them: every wrapped piece of a paragraph is a line of its own; an empty text has no lines, and
// a line end after the last line opens no new one.
QStringList DisplayedLines(const QString &text, const QFont &font, int wrapWidth = DescriptionWrapWidth);

// How many lines a Russian description, given as its file lines, shows in the editor's box.
int DisplayedDescriptionLineCount(const QStringList &fileLines);

// Unit-information editor, made for one showing: edits the unit description of the element
// folder named by UnitInfoPath() (the folder followed by a separator) and writes both description
// files when the user applies. Closing it any other way writes nothing.
class TForm2 : public QDialog
{
    Q_OBJECT

public:
    // Builds the window and fills it from the description files (Loaddata); throws StoreError when
    // a description file exists but cannot be read.
    explicit TForm2(QWidget *parent = nullptr);

    QFrame *Panel1;               // sunken panel at the top left with the four value labels
    QLabel *Label2;               // " Сила:", then "Сила: " + the strength read
    QLabel *Label3;               // " Движение:", then "Движение: " + the movement read
    QLabel *Label4;               // " Груз:", then "Груз: " + the cargo read
    QLabel *Label5;               // " Цена:", then "Цена: " + the cost read
    QLineEdit *Edit1;             // strength, at most 5 typed characters
    QLineEdit *Edit2;             // movement, at most 5 typed characters
    QLineEdit *Edit3;             // cargo, at most 5 typed characters
    QLineEdit *Edit4;             // cost, at most 5 typed characters
    QStackedWidget *PageControl3; // page 0: the descriptions; page 1: the standard strings
    QTabWidget *PageControl1;     // tabs "Русский" and "English" on page 0
    QTextEdit *Memo1;             // Russian description, wraps words at 345 pixels
    QTextEdit *Memo2;             // English description, wraps words at 345 pixels
    QListWidget *ListBox1;        // Russian standard strings on page 1
    QStringList StandardEnglish;  // the English standard strings, at the positions of ListBox1's items
    QPushButton *Button3;         // "+ стандартную строку": opens page 1, then inserts and comes back
    QPushButton *Button2;         // "Отменить": closes without saving
    QPushButton *Button1;         // "Применить": closes and saves

    // Fills values and descriptions: the Russian file first, the English one for its text (and
    // for the values when the Russian file is missing).
    void Loaddata();

    // Writes both description files from the values and the displayed lines of both boxes. When
    // either write fails, neither file is changed and StoreError is thrown.
    void SaveChange();

    // Apply: closes the window so that it saves.
    void Button1Click();

    // Cancel: closes the window without saving.
    void Button2Click();

    // Opens the standard strings page, or inserts the chosen pair and returns to the descriptions.
    void Button3Click();

    // The check made on every attempt to close: refuses while the Russian description shows more
    // than 15 lines; on Apply saves, and refuses when saving fails.
    void FormCloseQuery(bool &canClose);

    // The lines of a description box as it displays them.
    QStringList MemoLines(const QTextEdit *memo) const;

protected:
    void closeEvent(QCloseEvent *event) override;
    // The Escape key closes through the same check as every other close.
    void reject() override;

private:
    QString elementFolder() const;
    void appendLine(QTextEdit *memo, const QString &line);

    bool cancelled_ = true; // only Apply clears it, for the one close it starts
};
