// Copy, cut, paste and duplicate on the element page, and the element menu of the tree and preview.
#pragma once

#include <QObject>

class ElementPage;
class QMenu;
class QPoint;
class QToolButton;
struct CopiedElements;

class ClipboardCommands : public QObject
{
    Q_OBJECT

public:
    // Makes the four buttons under the tree, their keys, and the element menu.
    explicit ClipboardCommands(ElementPage &page);

    QToolButton *CopyButton = nullptr;       // "Копировать" (Ctrl+C)
    QToolButton *CutButton = nullptr;        // "Вырезать" (Ctrl+X)
    QToolButton *PasteButton = nullptr;      // "Вставить" (Ctrl+V)
    QToolButton *DuplicateButton = nullptr;  // "Дублировать" (Ctrl+D)
    QMenu *ElementMenu = nullptr;            // the element commands at the tree and the preview

    void CopyClick();       // the selected element with its children onto the clipboard
    void CutClick();        // copies, then deletes, as one step
    void PasteClick();      // the clipboard's elements (or element blocks as text) at the selection
    void DuplicateClick();  // a copy right after the selected element, as one step
    // Pastes a copy where the selection puts it, as one step; a refused place is said in a
    // warning and changes nothing. True when pasted.
    bool PasteCopy(const CopiedElements &copy, bool duplicate = false);
    // Opens the element menu at a screen position (not waiting for it to close).
    void ShowElementMenu(const QPoint &globalPosition);
    // Enables the four commands as the selection and the clipboard allow.
    void UpdateClipboardButtons();

private:
    ElementPage &page;
};
