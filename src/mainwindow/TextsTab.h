// The element page's "Тексты" tab: every element's captions and hints in one table, edited in
// place, filtered, exchanged with translators as CSV or XLIFF.
#pragma once

#include <QList>
#include <QWidget>

class ElementPage;
struct PreviewState;
class QComboBox;
class QPushButton;
class QTableView;
class TextsFilterModel;
class TextsTableModel;
struct TextChange;

class ElementTextsTab : public QWidget
{
    Q_OBJECT

public:
    // Builds the tab and adds it to the page's tab widget.
    explicit ElementTextsTab(ElementPage &page);

    // Fills the table from the working state, or from the plan of the preview just built from it
    // when that plan is complete (the same texts, without reading the script and hints again).
    void RefreshTextsTable(const PreviewState *preview = nullptr);
    // One text changed in a cell, as one step of the history; refused with a warning when the
    // text may not go into the component.
    void EditElementText(const TextChange &change);
    void ExportTextsClick();  // "Экспорт текстов...": the working state's texts to CSV or XLIFF
    void ImportTextsClick();  // "Импорт текстов...": reads a file, shows the changes, applies them
    // The accepted changes of an import as one step of the history.
    void ApplyImportedTexts(const QList<TextChange> &changes);

    QComboBox *TextsFilter = nullptr;          // which rows the table shows
    QPushButton *ExportTextsButton = nullptr;  // "Экспорт текстов..."
    QPushButton *ImportTextsButton = nullptr;  // "Импорт текстов..."
    QTableView *TextsTable = nullptr;          // every element's captions and hints
    TextsTableModel *TextsModel = nullptr;
    TextsFilterModel *TextsShown = nullptr;

private:
    // The table's current row follows the tree's selected node.
    void syncTextsSelection();
    bool syncingTextsSelection = false;
    int shownVersion = -1;  // the version of the page's preview whose plan the table shows, -1 for none
    ElementPage &page;
};
