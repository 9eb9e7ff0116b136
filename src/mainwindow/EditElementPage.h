#pragma once

#include "AttributeFiles.h"

#include <QWidget>

class ComponentSession;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TFormKVMain;

// The edit page: the selected element's captions, hints, numbers, alignment, DLL requirement and
// child options, checked while they are typed, applied as one step of the element page's history.
class EditElementPage : public QWidget
{
    Q_OBJECT

public:
    explicit EditElementPage(TFormKVMain &shell);

    // Opens the page on the selected element's captions.
    void Open(const QString &captionRus, const QString &captionEng);
    // The fields as for no element: no group shown, the numbers at their defaults.
    void ShowNoElement();
    // A new selection starts from here: no DLL, centred, no hints.
    void ResetForSelection();
    // The selected element's values, group by group (each group is shown).
    void ShowNumbers(int minimum, int maximum, int value, int step);
    void ShowDllRequirement(bool tolmar, bool grenmoor);
    void ShowChildOptions(bool dependent, bool dropDown);
    void ShowHints(const QString &rus, const QString &eng);
    void ShowAlignment(LabelAlignment alignment);

    void LabeledEdit15Change();  // live validation, enables Button17
    // Key filter of the number fields of the edit and add pages: digits and backspace only; true
    // when dropped.
    bool LabeledEdit15KeyPress(QLineEdit *field, QKeyEvent *event);
    void Button17Click();  // apply
    void Button22Click();  // cancel (edit and add page), back to the element page

    QLabel *StaticText1 = nullptr;        // page title
    QLineEdit *LabeledEdit11 = nullptr;   // Russian caption (*)
    QLineEdit *LabeledEdit12 = nullptr;   // English caption (*)
    QLineEdit *LabeledEdit27 = nullptr;   // Russian hint; its hint text is the baseline
    QLineEdit *LabeledEdit28 = nullptr;   // English hint; its hint text is the baseline
    QWidget *Panel1 = nullptr;            // alignment group (labels)
    QRadioButton *RadioButton4 = nullptr; // alignment left
    QRadioButton *RadioButton5 = nullptr; // alignment centre
    QRadioButton *RadioButton6 = nullptr; // alignment right
    QRadioButton *RadioButton7 = nullptr; // hidden baseline: left
    QRadioButton *RadioButton8 = nullptr; // hidden baseline: centre
    QRadioButton *RadioButton9 = nullptr; // hidden baseline: right
    QWidget *Panel10 = nullptr;           // numeric group (value editors)
    QLineEdit *LabeledEdit15 = nullptr;   // minimum (*); hint text: baseline
    QLineEdit *LabeledEdit16 = nullptr;   // maximum (*); hint text: baseline
    QLineEdit *LabeledEdit17 = nullptr;   // default value (*); hint text: baseline
    QLineEdit *LabeledEdit26 = nullptr;   // step (*); hint text: baseline
    QWidget *Panel15 = nullptr;           // DLL requirement group (check boxes, radio buttons)
    QCheckBox *CheckBox3 = nullptr;       // requires Tolmar
    QCheckBox *CheckBox4 = nullptr;       // requires Grenmoor
    QCheckBox *CheckBox5 = nullptr;       // hidden baseline of CheckBox3
    QCheckBox *CheckBox6 = nullptr;       // hidden baseline of CheckBox4
    QWidget *Panel17 = nullptr;           // child options group (level-1 check boxes)
    QCheckBox *CheckBox11 = nullptr;      // child check boxes depend on each other
    QCheckBox *CheckBox15 = nullptr;      // hidden baseline of CheckBox11
    QCheckBox *CheckBox18 = nullptr;      // child radio buttons as a drop-down list
    QCheckBox *CheckBox19 = nullptr;      // hidden baseline of CheckBox18
    QCheckBox *CheckBox12 = nullptr;      // example 1 of a dependent group
    QCheckBox *CheckBox13 = nullptr;      // example 2
    QCheckBox *CheckBox14 = nullptr;      // example 3
    QComboBox *ComboBox5 = nullptr;       // example drop-down list
    QPushButton *Button17 = nullptr;      // "Применить изменения"
    QPushButton *Button18 = nullptr;      // "Отменить изменения"

private:
    ComponentSession &session();
    TFormKVMain &shell;
};
