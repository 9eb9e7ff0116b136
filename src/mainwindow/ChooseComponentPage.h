#pragma once

#include <QWidget>

class ComponentSession;
class QListWidget;
class QPushButton;
class TFormKVMain;

// The component list: the store's component folders, one of which opens into the settings page.
class ChooseComponentPage : public QWidget
{
    Q_OBJECT

public:
    explicit ChooseComponentPage(TFormKVMain &shell);

    void Button6Click();  // "Открыть проект >>>": the selected component's settings, the component held

    // The list made anew from the store, its first entry selected.
    void ListStore();
    // No entry selected (a new component is being made).
    void ClearChoice();
    // The selected entry's folder name; empty when none is selected.
    QString SelectedFolder() const;
    bool HasSelection() const;
    // A folder added at the end of the list and selected.
    void AddAndSelect(const QString &folder);
    // The selected entry follows its folder to a new name.
    void RenameSelected(const QString &folder);

    QListWidget *ListBox1 = nullptr;  // the store's component folders
    QPushButton *Button6 = nullptr;   // "Открыть проект >>>"
    QPushButton *Button11 = nullptr;  // "<<< Назад на окно приветствия"

private:
    ComponentSession &session();
    TFormKVMain &shell;
};
