#pragma once

#include <QWidget>

class ComponentSession;
class QLabel;
class QPushButton;
class TFormKVMain;

// The first page: the program's header band and the two ways in, a new component or one of the
// store's.
class WelcomePage : public QWidget
{
    Q_OBJECT

public:
    explicit WelcomePage(TFormKVMain &shell);

    // The pages the start buttons lead to are built: the buttons answer from now on.
    void PagesReady();
    // The store was found or not: the start buttons, or the red location notice.
    void ShowStoreFound(bool found);

    void Button1Click();  // "Создать новый компонент": the settings page with a new component's values
    void Button3Click();  // "Выбрать компонент для редактирования": the store's components listed

    QLabel *Label5 = nullptr;       // red location notice
    QPushButton *Button1 = nullptr; // "Создать новый компонент"
    QPushButton *Button3 = nullptr; // "Выбрать компонент для редактирования"

private:
    ComponentSession &session();
    TFormKVMain &shell;
};
