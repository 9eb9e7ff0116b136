// Copy, cut, paste and duplicate on the element page: the four buttons and keys, the clipboard in
// the editor's own format (so that it works between windows and editors) and as plain text, the
// paste as one step of the page's history, and the context menu of the tree and the preview that
// holds every element command.
#include "ClipboardCommands.h"
#include "ElementHistory.h"
#include "ComponentSession.h"
#include "ElementPage.h"

#include "Desktop.h"
#include "ElementClipboard.h"
#include "ElementSteps.h"
#include "FrameParts.h"
#include "FrameTIRNOPanel.h"
#include "ScriptEdit.h"
#include "ScriptSpan.h"
#include "StoreError.h"
#include "Texts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The right click on an element's frame in the preview: the frame is selected and the element
// menu opens.
class PreviewMenuFilter : public QObject
{
public:
    // The window becomes the filter's parent, so Qt deletes the filter with it and m_window stays
    // valid for the filter's lifetime.
    explicit PreviewMenuFilter(ElementPage &window) : QObject(&window), m_window(window) {}

protected:
    // Finds the element frame under the cursor by climbing from the deepest child widget towards
    // the viewport. Returning true consumes the event; returning false lets it go on as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ContextMenu || !m_window.ElementPreview())
            return false;
        auto *viewport = static_cast<QWidget *>(watched);
        auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        const QList<QWidget *> frames = m_window.ElementPreview()->ElementFrames();
        // childAt gives the innermost widget, such as a label inside a frame, so the loop climbs
        // parent by parent. With nested frames the innermost one is met first and wins. The loop
        // stops at the viewport, or at once when the click hit bare background.
        for (QWidget *child = viewport->childAt(menuEvent->pos()); child && child != viewport; child = child->parentWidget()) {
            if (!frames.contains(child))
                continue;
            const FrameParts parts = PartsOf(child);
            // A frame without an ID label ends the search here, so the click is not credited to an
            // outer frame.
            if (!parts.id)
                return false;
            // The selection has to come before the menu, because ShowElementMenu copies the
            // buttons' enabled states at the moment it is called.
            RunGuarded(&m_window, [this, id = parts.id->text()] { m_window.SelectElement(id); });
            m_window.Clipboard->ShowElementMenu(menuEvent->globalPos());
            return true;
        }
        return false;
    }

private:
    ElementPage &m_window;
};

// True when the clipboard holds something a paste could take.
bool clipboardHasElements()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // Arbitrary text counts too, because its content is not examined here. Paste can therefore be
    // enabled for text that PasteClick then refuses with a message.
    return data && (data->hasFormat(QLatin1String(kElementsMimeType)) || data->hasText());
}

// The hint of a button without the keys in brackets at its end.
QString hintWithoutKeys(const QAbstractButton *button)
{
    QString hint = button->toolTip();
    // For "Копировать (Ctrl+C)" the last " (" is at index 10, which leaves "Копировать". A hint
    // that does not end with a bracket, or that has nothing before the bracket, is returned whole.
    const qsizetype keys = hint.lastIndexOf(QLatin1String(" ("));
    if (keys > 0 && hint.endsWith(QLatin1Char(')')))
        hint.truncate(keys);
    return hint;
}

// The selected element's copy with the files of its folders captured into the editor's content
// store, so that a paste brings them whatever becomes of the folders. Empty, after saying why,
// when a file cannot be captured (unreadable, a full disk): the command then does nothing.
CopiedElements capturedCopy(ElementPage &window, const QString &refused)
{
    // The copy is taken from the working script together with the pending steps and file copies,
    // so edits not yet committed are part of it. An empty result is passed on without a message;
    // the message below is for a failed capture.
    CopiedElements copy = CopyElements(window.session().ComponentPath, window.session().WorkingScript, window.session().SelectedElementId,
                                       window.session().PendingSteps, window.session().PendingFileCopies, window.foreignFolderIds());
    if (copy.isEmpty())
        return copy;
    try {
        CaptureCopiedElements(copy);
    } catch (const StoreError &error) {
        MessageDialog(&window,
                      refused + QStringLiteral(": не удалось сохранить копию файлов из папок элементов.\r\n\r\n")
                          + error.text(),
                      Texts::CaptionError, ButtonsOk, QStringLiteral("error"));
        return {};
    }
    return copy;
}

// Puts the selected element's copy onto the clipboard; false when nothing was copied.
bool copyToClipboard(ElementPage &window, const QString &refused)
{
    // The capture runs before the clipboard is touched, so a failure leaves the clipboard's
    // previous content in place.
    const CopiedElements copy = capturedCopy(window, refused);
    if (copy.isEmpty())
        return false;
    auto *data = new QMimeData;
    data->setData(QLatin1String(kElementsMimeType), EncodeCopiedElements(copy));
    data->setText(CopiedElementsText(copy));
    // The clipboard takes ownership of the QMimeData object, so it must not be deleted here. It
    // carries both formats at once: PasteClick prefers the editor's own, and other programs can
    // take the text.
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

} // namespace

// The page's tree, Button15, preview scroll box and session must exist before this runs, since the
// constructor reads their geometry and state and connects to them.
ClipboardCommands::ClipboardCommands(ElementPage &owner) : QObject(&owner), page(owner)
{
    // Under the tree, at the left end of the tool bar's row.
    QWidget *bar = page.Button15->parentWidget();
    // Moves right with each button made. If the tree starts at 8 and Button15 is 25 wide, the four
    // buttons stand at 8, 37, 66 and 95.
    int x = page.TreeView1->x();
    auto makeButton = [&](const char *name, const QString &hint, QStyle::StandardPixmap icon, const QString &keys,
                          const QKeySequence &key, void (ClipboardCommands::*handler)()) {
        auto *button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(name));
        button->setIcon(bar->style()->standardIcon(icon));
        button->setToolTip(hint + QStringLiteral(" (") + keys + QLatin1Char(')'));
        button->setGeometry(x, page.Button15->y(), page.Button15->width(), page.Button15->height());
        x += page.Button15->width() + 4;
        connect(button, &QToolButton::clicked, this, [this, handler] { RunGuarded(&page, [this, handler] { (this->*handler)(); }); });
        auto *shortcut = new QShortcut(key, page.TreeView1);
        // The keys work only while the tree itself has the focus, so Ctrl+C or Ctrl+V in a text
        // field keeps its usual meaning.
        shortcut->setContext(Qt::WidgetShortcut);
        // The key goes through click(), so it runs the same guarded handler as the mouse. click()
        // ignores a disabled button but not a hidden one, hence the visibility test.
        connect(shortcut, &QShortcut::activated, button, [button] {
            if (button->isEnabled() && button->isVisible())
                button->click();
        });
        return button;
    };
    CopyButton = makeButton("CopyButton", QStringLiteral("Копировать"), QStyle::SP_FileDialogStart, QStringLiteral("Ctrl+C"),
                            QKeySequence(Qt::CTRL | Qt::Key_C), &ClipboardCommands::CopyClick);
    CutButton = makeButton("CutButton", QStringLiteral("Вырезать"), QStyle::SP_DialogResetButton, QStringLiteral("Ctrl+X"),
                           QKeySequence(Qt::CTRL | Qt::Key_X), &ClipboardCommands::CutClick);
    PasteButton = makeButton("PasteButton", QStringLiteral("Вставить"), QStyle::SP_DialogSaveButton, QStringLiteral("Ctrl+V"),
                             QKeySequence(Qt::CTRL | Qt::Key_V), &ClipboardCommands::PasteClick);
    DuplicateButton = makeButton("DuplicateButton", QStringLiteral("Дублировать"), QStyle::SP_FileLinkIcon,
                                 QStringLiteral("Ctrl+D"), QKeySequence(Qt::CTRL | Qt::Key_D), &ClipboardCommands::DuplicateClick);

    ElementMenu = new QMenu(&page);
    ElementMenu->setObjectName(QStringLiteral("ElementMenu"));
    page.TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click on a node selects it first, and the resulting currentItemChanged refreshes the
    // buttons before the menu reads them. A click on empty space keeps the current selection and
    // still opens the menu. The position is in viewport coordinates, so the viewport maps it to
    // the screen.
    connect(page.TreeView1, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (QTreeWidgetItem *item = page.TreeView1->itemAt(at))
            page.TreeView1->setCurrentItem(item);
        ShowElementMenu(page.TreeView1->viewport()->mapToGlobal(at));
    });
    // A context menu event that a child widget does not accept travels up to the viewport, so one
    // filter here can serve the element frames.
    page.ScrollBox1->viewport()->installEventFilter(new PreviewMenuFilter(page));

    // The buttons follow the selection (after its own handler) and the clipboard.
    connect(page.TreeView1, &QTreeWidget::currentItemChanged, this, [this] { UpdateClipboardButtons(); });
    // The signal also comes when another program changes the clipboard, so Paste follows what was
    // copied elsewhere.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateClipboardButtons(); });
    UpdateClipboardButtons();
}

void ClipboardCommands::UpdateClipboardButtons()
{
    // The pointer is null until the constructor has made the button; a call that early has nothing
    // to update.
    if (!CopyButton)
        return;
    const bool selected = page.session().SelectedFrameKind != 0;
    CopyButton->setEnabled(selected);
    CutButton->setEnabled(selected);
    // A value editor stands alone under its element: a second one cannot stand beside it.
    DuplicateButton->setEnabled(selected && page.session().SelectedFrameKind != 5 && page.session().SelectedFrameKind != 6);
    // Paste does not depend on the selection: with nothing selected, PasteCopy passes an empty ID
    // and FindPastePlace decides.
    PasteButton->setEnabled(clipboardHasElements());
}

void ClipboardCommands::ShowElementMenu(const QPoint &globalPosition)
{
    // The menu is filled anew at each opening, so texts, icons and states match the buttons.
    // Clearing deletes the actions the menu owns, and their connections go with them.
    ElementMenu->clear();
    auto addButton = [this](QAbstractButton *button, const QString &keys = QString()) {
        // The part after the tab is shown in the menu's key column; it does not register a
        // shortcut.
        QAction *action = ElementMenu->addAction(button->icon(), hintWithoutKeys(button)
                                                                      + (keys.isEmpty() ? QString() : QLatin1Char('\t') + keys));
        action->setEnabled(button->isEnabled() && !button->isHidden());
        // The state is tested again on the click, because it can change while the menu is open,
        // for example when the clipboard is emptied.
        connect(action, &QAction::triggered, button, [button] {
            if (button->isEnabled())
                button->click();
        });
    };
    addButton(page.Button15, QStringLiteral("Insert"));
    addButton(page.Button24, QStringLiteral("Ctrl+Insert"));
    addButton(page.Button12, QStringLiteral("Enter"));
    addButton(page.Button19, QStringLiteral("Delete"));
    addButton(page.Button16, QStringLiteral("Ctrl+Up"));
    addButton(page.Button20, QStringLiteral("Ctrl+Down"));
    ElementMenu->addSeparator();
    addButton(CopyButton, QStringLiteral("Ctrl+C"));
    addButton(CutButton, QStringLiteral("Ctrl+X"));
    addButton(PasteButton, QStringLiteral("Ctrl+V"));
    addButton(DuplicateButton, QStringLiteral("Ctrl+D"));
    ElementMenu->addSeparator();
    // Of each pair the button that is not hidden gets the entry. When both are hidden, the second
    // one stands there disabled.
    addButton(page.Button13->isHidden() ? page.Button14 : page.Button13);
    addButton(page.Button38->isHidden() ? page.Button39 : page.Button38);
    addButton(page.BitBtn1);
    ElementMenu->addSeparator();
    // Has to run before the loop, which copies the text and enabled state of N2 and N3 as they are
    // at that moment.
    page.updateUnitDescriptionItem();
    for (QAction *item : {page.N2, page.N3}) {
        QAction *action = ElementMenu->addAction(item->text());
        action->setEnabled(page.BitBtn4->isEnabled() && item->isEnabled());
        connect(action, &QAction::triggered, item, &QAction::trigger);
    }
    // popup() returns at once, so the menu must outlive this call; it is a member owned by the
    // page.
    ElementMenu->popup(globalPosition);
}

void ClipboardCommands::CopyClick()
{
    if (page.session().SelectedFrameKind == 0)
        return;
    // The result can be ignored: a failed capture has already been reported, and nothing else
    // follows the copy.
    copyToClipboard(page, QStringLiteral("Элементы не скопированы"));
}

void ClipboardCommands::CutClick()
{
    // Nothing is cut unless its copy, files included, is on the clipboard.
    if (page.session().SelectedFrameKind == 0 || !copyToClipboard(page, QStringLiteral("Элементы не вырезаны")))
        return;
    // The deletion is handed over as the step's action. The span must be deleted first, because
    // the IDs it returns drive both later calls. Folders listed in PendingFolderDeletions go to
    // the trash at the commit in Button8Click.
    page.History->RecordElementStep(new CutElementStep(page, page.session().SelectedElementId), [this] {
        const DeletedSpan deleted = DeleteElementSpan(page.session().WorkingScript, page.session().SelectedElementId);
        ClearDeletedElements(page.session().ComponentPath, deleted.span.ids, page.session().PendingFolderDeletions);
        DropPendingFileCopies(page.session().PendingFileCopies, deleted.span.ids);
    });
}

void ClipboardCommands::PasteClick()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    CopiedElements copy;
    // The editor's own format is tried before text. If it cannot be decoded, the paste ends with a
    // warning and does not fall back to the text beside it.
    if (data->hasFormat(QLatin1String(kElementsMimeType))) {
        try {
            copy = DecodeCopiedElements(data->data(QLatin1String(kElementsMimeType)));
        } catch (const StoreError &error) {
            MessageDialog(&page, QStringLiteral("Элементы из буфера обмена не вставлены: ") + error.text() + QLatin1Char('.'),
                          Texts::CaptionWarning, ButtonsOk, QStringLiteral("warning"));
            return;
        }
    } else if (data->hasText()) {
        QString refusal;
        copy = CopiedElementsFromText(data->text(), &refusal);
        if (copy.isEmpty()) {
            MessageDialog(&page, QStringLiteral("Текст из буфера обмена не вставлен.\r\n\r\n") + refusal,
                          Texts::CaptionWarning, ButtonsOk, QStringLiteral("warning"));
            return;
        }
    }
    // The copy is still empty here when the clipboard held neither format; nothing happens then,
    // without a message.
    if (!copy.isEmpty())
        PasteCopy(copy);
}

void ClipboardCommands::DuplicateClick()
{
    if (page.session().SelectedFrameKind == 0)
        return;
    // Uses the same capture and paste path as the other commands but leaves the clipboard as it
    // is.
    const CopiedElements copy = capturedCopy(page, QStringLiteral("Элемент не продублирован"));
    if (!copy.isEmpty())
        PasteCopy(copy, true);
}

// The copy must not be empty, since its first element is read without a check; both callers here
// test that beforehand.
bool ClipboardCommands::PasteCopy(const CopiedElements &copy, bool duplicate)
{
    // SelectedFrameKind decides whether there is a selection; at 0 the stored ID is disregarded
    // and an empty one is passed.
    const QString selected = page.session().SelectedFrameKind != 0 ? page.session().SelectedElementId : QString();
    const PastePlace place = FindPastePlace(page.session().WorkingScript, selected, copy.elements.first().kind);
    if (!place.allowed()) {
        MessageDialog(&page, QStringLiteral("Элементы нельзя вставить сюда. ") + PasteRefusalText(place.refusal),
                      Texts::CaptionWarning, ButtonsOk, QStringLiteral("warning"));
        return false;
    }
    // The first new ID is the one the add page would give; the step selects it.
    const QString newId = page.session().newElementId();
    // newId is taken before the paste, because the paste changes the script from which the next
    // free ID is worked out. The action captures local variables by reference, so it must be run
    // before this function returns.
    page.History->RecordElementStep(new PasteElementStep(page, newId, selected,
                                                         duplicate ? PasteElementStep::Kind::Duplicate : PasteElementStep::Kind::Paste),
                                    [&] { PasteElements(page.session().ComponentPath, copy, selected, page.ElementWorkingState()); }, newId);
    return true;
}
