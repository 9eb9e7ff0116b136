#pragma once

#include <QWidget>

class ComponentSession;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TFormKVMain;
class UpDown;

// The add page: the kinds that may stand at the chosen place with a sample of each, the new
// element's fields checked while they are typed, and the element added as one step of the
// element page's history.
class AddElementPage : public QWidget
{
    Q_OBJECT

public:
    explicit AddElementPage(TFormKVMain &shell);

    // Opens the page for a parent element at the end of the script (AddMode 0).
    void OpenAtEnd();
    // Opens the page for a child of the selected element: of a level-1 element (AddMode 1, or 3
    // when it has a value editor) or of a level-2 one (AddMode 2).
    void OpenForChild(bool levelOne, bool selectedHasValueEditor);

    void ComboBox3Change();     // the kind chosen, its fields shown
    void LabeledEdit21Change(); // live validation, enables Button21
    void Button21Click();       // adds the element
    void BitBtn3Click();        // help on the element kinds
    int AddMode = 0;            // where the new element goes (0 to 3)

    QLabel *StaticText2 = nullptr;         // page title
    QLabel *StaticText3 = nullptr;         // note on the red fields
    QComboBox *ComboBox3 = nullptr;        // kind of the new element
    QToolButton *BitBtn3 = nullptr;        // help on the kinds
    QWidget *Panel5 = nullptr;             // sample of a label
    QLabel *Label14 = nullptr;
    QWidget *Panel13 = nullptr;            // sample of a check box
    QCheckBox *CheckBox16 = nullptr;
    QWidget *Panel8 = nullptr;             // sample of a value editor
    QLabel *Label27 = nullptr;
    QLineEdit *NTCEditX = nullptr;
    UpDown *NTCUpDownX = nullptr;
    QWidget *Panel3 = nullptr;             // sample of a radio button
    QRadioButton *RadioButton10 = nullptr;
    QLineEdit *LabeledEdit21 = nullptr;    // Russian caption (*)
    QLineEdit *LabeledEdit20 = nullptr;    // English caption (*)
    QLineEdit *LabeledEdit19 = nullptr;    // Russian hint
    QLineEdit *LabeledEdit18 = nullptr;    // English hint
    QWidget *Panel21 = nullptr;            // alignment (labels)
    QRadioButton *RadioButton1 = nullptr;  // left
    QRadioButton *RadioButton2 = nullptr;  // centre
    QRadioButton *RadioButton3 = nullptr;  // right
    QWidget *Panel9 = nullptr;             // number fields (value editors)
    QLineEdit *LabeledEdit22 = nullptr;    // minimum (*)
    QLineEdit *LabeledEdit23 = nullptr;    // maximum (*)
    QLineEdit *LabeledEdit24 = nullptr;    // default value (*)
    QLineEdit *LabeledEdit25 = nullptr;    // step (*)
    QWidget *Panel14 = nullptr;            // DLL requirement
    QCheckBox *CheckBox1 = nullptr;        // requires Tolmar
    QCheckBox *CheckBox2 = nullptr;        // requires Grenmoor
    QWidget *Panel12 = nullptr;            // child options (level-1 check boxes)
    QCheckBox *CheckBox7 = nullptr;        // child check boxes depend on each other
    QCheckBox *CheckBox8 = nullptr;        // example 1 of a dependent group
    QCheckBox *CheckBox9 = nullptr;        // example 2
    QCheckBox *CheckBox10 = nullptr;       // example 3
    QCheckBox *CheckBox17 = nullptr;       // child radio buttons as a drop-down list
    QComboBox *ComboBox4 = nullptr;        // example drop-down list
    QPushButton *Button21 = nullptr;       // "Добавить элемент"
    QPushButton *Button22 = nullptr;       // "Отмена"

private:
    ComponentSession &session();
    void prepare();  // what both openings share
    void open();     // the first kind chosen, the fields checked, the page shown
    TFormKVMain &shell;
};
