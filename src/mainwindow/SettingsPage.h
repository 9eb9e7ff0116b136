#pragma once

#include "InfoIni.h"

#include <QWidget>

class ComponentSession;
class QComboBox;
class QLineEdit;
class QPushButton;
class TFormKVMain;

// Clears a flag however the handler ends.
struct FlagReset
{
    bool &flag;
    ~FlagReset() { flag = false; }
};

// The settings page: the component's info.ini as fields checked while they are typed, and its
// Next, where a component comes into being, is renamed or copied, and the element page opens.
class SettingsPage : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsPage(TFormKVMain &shell);

    void CheckINFOINI();  // live validation of the fields
    void Button7Click();  // "Дальше >>>": the component folder in place, the element page opened
    void Button10Click(); // back to the welcome page (also the component list's back button)

    // The settings as the fields hold them.
    ComponentSettings SettingsFromFields() const;
    // Fills the fields (the subsection is not among them).
    void SetSettingsFields(const ComponentSettings &settings);
    // Resets the fields to a new component's values.
    void ResetSettingsFields();
    // The component folder name the settings stand for (section and subsection positions).
    QString FolderNameFromFields() const;

    // A new component: the page with a new component's values, no entry of the list selected.
    void OpenNewComponent();
    // A component of the store: the fields filled from its info.ini and folder name.
    void ShowComponentSettings(const QString &folder);
    // Refusals of Next: a warning, then the settings page again (the hold ended).
    void refuseSettings(const QString &warning);

    bool SettingsValid = false;
    bool SettingsChanged = false;
    bool LoadingSettings = false;
    bool ReenterFromFolders = false;  // entered back from the folders page: Next renames without asking

    QLineEdit *LabeledEdit1 = nullptr;   // English name (*)
    QLineEdit *LabeledEdit2 = nullptr;   // Russian name (*)
    QLineEdit *LabeledEdit3 = nullptr;   // version (*)
    QComboBox *ComboBox1 = nullptr;      // section
    QComboBox *ComboBox2 = nullptr;      // subsection of the section
    QLineEdit *LabeledEdit4 = nullptr;   // author (*)
    QLineEdit *LabeledEdit5 = nullptr;   // author's e-mail
    QLineEdit *LabeledEdit6 = nullptr;   // forum topic URL
    QLineEdit *LabeledEdit7 = nullptr;   // models for replacement
    QLineEdit *LabeledEdit8 = nullptr;   // models for new units
    QLineEdit *LabeledEdit9 = nullptr;   // units for replacement
    QLineEdit *LabeledEdit10 = nullptr;  // new units
    QPushButton *Button10 = nullptr;     // "<<< Назад к выбору компонента"
    QPushButton *Button7 = nullptr;      // "Дальше >>>"

private:
    ComponentSession &session();
    // Save as new: copies a component folder and writes the copy's settings, or leaves no copy.
    void copyComponent(const QString &from, const QString &to, const ComponentSettings &settings);
    // Deletes the folder of a new component whose Next failed before it was registered.
    void removeUnregisteredComponent(const QString &folder);
    TFormKVMain &shell;
};
