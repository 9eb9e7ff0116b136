#pragma once

#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

// Pieces the edit page and the add page share: labelled fields, the red mark of an invalid
// field, the number rule of the number fields, and the DLL notes offered for captions.

// A field with its caption above it; the caption shows and hides with the field.
QLineEdit *MakeLabeledEdit(QWidget *parent, const char *name, const QString &caption, int x, int y, int width);

// A plain text label at a place; word-wrapped when height allows more than one line.
QLabel *MakeText(QWidget *parent, const char *name, const QString &text, int x, int y, int width, int height);

// A check box, a radio button, a plain group and a bold page title, named and placed.
QCheckBox *MakeCheckBox(QWidget *parent, const char *name, const QString &caption, int x, int y, int width);
QRadioButton *MakeRadioButton(QWidget *parent, const char *name, const QString &caption, int x, int y, int width);
QWidget *MakePanel(QWidget *parent, const char *name, int x, int y, int width, int height);
QLabel *MakeTitle(QWidget *page, const char *name, const QString &text, int x, int y, int width);

// Pure red background for an invalid field, the window colour for a valid one.
void SetFieldInvalid(QLineEdit *field, bool invalid);

// True when the field holds a red mark.
bool IsFieldInvalid(const QLineEdit *field);

// True when a number field's text is a whole 32-bit number, sign allowed, nothing around it.
bool IsNumberText(const QString &text);

// The number of a number field's text; 0 when it is not a number.
int NumberOf(const QString &text);

// The notes a caption may get for the DLLs an element requires.
struct DllNotes
{
    QString rus;
    QString eng;
    bool isEmpty() const { return rus.isEmpty(); }
};

// The notes for the required DLLs: both, Tolmar only, Grenmoor only; empty when neither.
DllNotes DllNotesFor(bool tolmar, bool grenmoor);

// The question whether to add the notes to the captions.
QString DllNotesQuestion(const DllNotes &notes);

class EditElementPage;
class ElementPage;
class TFormKVMain;

// Sends the field's key presses through the edit page's LabeledEdit15KeyPress.
void InstallNumberKeyFilter(EditElementPage &page, QLineEdit *field);

// True when "Hints" gives the hint back as typed, as the texts table checks it: not one that
// reads as an entry's key line ("ID=..."); the length is left to the field's typing limit.
bool IsHintText(const QString &text);

// Caption and hint fields refuse a typed character that Windows-1251 cannot hold while the file
// they go to (the working script, the working "Hints") is kept in it.
void RefuseCharactersOutsideScriptAndHints(TFormKVMain &window, QLineEdit *captionRus, QLineEdit *captionEng,
                                           QLineEdit *hintRus, QLineEdit *hintEng);

// Creates the unit-information menu and connects the tree's selection and the element page's
// editing buttons to their handlers.
void SetUpElementCommands(ElementPage &page);

// Texts of the DLL and child-option groups that both pages show.
namespace EditingTexts {
inline const QString RequiredDll =
    QStringLiteral(" Для этого элемента требуется установленный DLL-компонент (не влияет на дочерние галочки):");
inline const QString DllNote = QStringLiteral(
    "Учитывайте, любой элемента имеет возможность выполнять разные действия для разных dll, "
    "подробное описание возможностей смотрите на следующих далее вкладках.");
inline const QString Dependent = QStringLiteral(" Дочерние галочки будут зависимы друг от друга");
inline const QString ExampleLine =
    QStringLiteral("Пример зависимых галочек (нажмите на верхнюю, затем на нижнюю галочки):");
inline const QString DropDown = QStringLiteral(
    " Отображать дочерние переключатели как выпадающий список (переключатели не будут видны пользователю)");
inline const QStringList DropDownSamples = {QStringLiteral("Текст переключателя 1"),
                                            QStringLiteral("Текст переключателя 2"),
                                            QStringLiteral("Текст переключателя 3")};
} // namespace EditingTexts
