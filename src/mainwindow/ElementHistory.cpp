// The element page's history: the undo and redo buttons and keys, recording a command as a step,
// clearing the history when the page's work is committed or dropped or an element folder changes
// at once, and the keys of the other element commands.
#include "ElementHistory.h"
#include "ComponentSession.h"
#include "CrashRecovery.h"
#include "AddElementPage.h"
#include "EditElementPage.h"
#include "ElementPage.h"
#include "TreeDrag.h"

#include "Desktop.h"
#include "ElementSteps.h"
#include "StoreError.h"
#include "WorkingState.h"

#include <memory>
#include <QAction>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUndoStack>

namespace {

const QString kUndoKeys = QStringLiteral("Ctrl+Z");
const QString kRedoKeys = QStringLiteral("Ctrl+Y, Ctrl+Shift+Z");

// A key that clicks a button of a page while the page is shown and the button is enabled.
void bindKey(QWidget *scope, const QKeySequence &key, QAbstractButton *button, Qt::ShortcutContext context)
{
    auto *shortcut = new QShortcut(key, scope);
    shortcut->setContext(context);
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isEnabled() && button->isVisible())
            button->click();
    });
}

// A hint with its keys in brackets.
void addKeysToHint(QAbstractButton *button, const QString &keys)
{
    const QString hint = button->toolTip().isEmpty() ? button->text() : button->toolTip();
    button->setToolTip(hint + QStringLiteral(" (") + keys + QLatin1Char(')'));
}

} // namespace

UndoHistory::UndoHistory(ElementPage &owner) : QObject(&owner), page(owner)
{
    ElementHistory = new QUndoStack(this);
    ElementHistory->setObjectName(QStringLiteral("ElementHistory"));

    // The two buttons go at the end of the element page's tool bar, drawn as its others are: an
    // icon, the text in the hint.
    QWidget *bar = page.Button15->parentWidget();
    int right = 0;
    for (const QToolButton *button : bar->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
        if (button->y() == page.Button15->y())
            right = qMax(right, button->geometry().right());
    // The gaps are narrow: the row ends just above the left edge of "<<< Назад".
    auto makeButton = [&](const char *name, const QString &text, QStyle::StandardPixmap icon, int gap) {
        auto *button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        button->setIcon(bar->style()->standardIcon(icon));
        button->setGeometry(right + 1 + gap, page.Button15->y(), page.Button15->width(), page.Button15->height());
        right = button->geometry().right();
        return button;
    };
    UndoButton = makeButton("UndoButton", QStringLiteral("Отменить"), QStyle::SP_ArrowBack, 8);
    RedoButton = makeButton("RedoButton", QStringLiteral("Повторить"), QStyle::SP_ArrowForward, 4);
    connect(UndoButton, &QToolButton::clicked, this, [this] { RunGuarded(&page, [this] { UndoClick(); }); });
    connect(RedoButton, &QToolButton::clicked, this, [this] { RunGuarded(&page, [this] { RedoClick(); }); });
    bindKey(bar, QKeySequence(Qt::CTRL | Qt::Key_Z), UndoButton, Qt::WindowShortcut);
    bindKey(bar, QKeySequence(Qt::CTRL | Qt::Key_Y), RedoButton, Qt::WindowShortcut);
    bindKey(bar, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), RedoButton, Qt::WindowShortcut);
    // The buttons go before the history when the window is destroyed: they take the connections along.
    connect(ElementHistory, &QUndoStack::indexChanged, UndoButton, [this] { updateHistoryButtons(); });
    connect(ElementHistory, &QUndoStack::canUndoChanged, UndoButton, [this] { updateHistoryButtons(); });
    connect(ElementHistory, &QUndoStack::canRedoChanged, UndoButton, [this] { updateHistoryButtons(); });
    updateHistoryButtons();

    // Screenshots and unit descriptions change the element folders at once, beyond any undo.
    // Deleting a description (N3) sends its files to the trash and leaves the work as it was, so
    // the history stays.
    for (QAbstractButton *button : {static_cast<QAbstractButton *>(page.Button13), static_cast<QAbstractButton *>(page.Button14),
                                    static_cast<QAbstractButton *>(page.Button38), static_cast<QAbstractButton *>(page.Button39)})
        connect(button, &QAbstractButton::clicked, ElementHistory, &QUndoStack::clear);
    connect(page.N2, &QAction::triggered, ElementHistory, &QUndoStack::clear);
}

void ElementPage::buildElementHistory()
{
    History = new UndoHistory(*this);
    Drag = new TreeDrag(*this);

    // The element commands from the tree.
    const QList<QPair<QKeySequence, QToolButton *>> treeKeys = {
        {QKeySequence(Qt::Key_Delete), Button19},         {QKeySequence(Qt::CTRL | Qt::Key_Up), Button16},
        {QKeySequence(Qt::CTRL | Qt::Key_Down), Button20}, {QKeySequence(Qt::Key_Return), Button12},
        {QKeySequence(Qt::Key_Enter), Button12},          {QKeySequence(Qt::Key_Insert), Button15},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), Button24}};
    for (const auto &[key, button] : treeKeys)
        bindKey(TreeView1, key, button, Qt::WidgetShortcut);
    addKeysToHint(Button19, QStringLiteral("Delete"));
    addKeysToHint(Button16, QStringLiteral("Ctrl+Up"));
    addKeysToHint(Button20, QStringLiteral("Ctrl+Down"));
    addKeysToHint(Button12, QStringLiteral("Enter"));
    addKeysToHint(Button15, QStringLiteral("Insert"));
    addKeysToHint(Button24, QStringLiteral("Ctrl+Insert"));

    // The edit and add pages: Escape cancels, Ctrl+Enter applies.
    const EditElementPage *edit = editElementPage();
    const AddElementPage *add = addElementPage();
    for (const auto &[apply, cancel] : {qMakePair(edit->Button17, edit->Button18), qMakePair(add->Button21, add->Button22)}) {
        QWidget *form = apply->parentWidget();
        bindKey(form, QKeySequence(Qt::Key_Escape), cancel, Qt::WindowShortcut);
        bindKey(form, QKeySequence(Qt::CTRL | Qt::Key_Return), apply, Qt::WindowShortcut);
        bindKey(form, QKeySequence(Qt::CTRL | Qt::Key_Enter), apply, Qt::WindowShortcut);
        addKeysToHint(apply, QStringLiteral("Ctrl+Enter"));
        addKeysToHint(cancel, QStringLiteral("Escape"));
    }
}

void UndoHistory::updateHistoryButtons()
{
    auto hint = [](const QString &verb, const QString &step, const QString &keys) {
        return (step.isEmpty() ? verb : verb + QStringLiteral(": ") + step) + QStringLiteral(" (") + keys + QLatin1Char(')');
    };
    UndoButton->setEnabled(ElementHistory->canUndo());
    RedoButton->setEnabled(ElementHistory->canRedo());
    UndoButton->setToolTip(hint(QStringLiteral("Отменить"), ElementHistory->undoText(), kUndoKeys));
    RedoButton->setToolTip(hint(QStringLiteral("Повторить"), ElementHistory->redoText(), kRedoKeys));
}

void UndoHistory::RecordElementStep(ElementStep *newStep, const std::function<void()> &command,
                                    const QString &selectAfter)
{
    std::unique_ptr<ElementStep> step(newStep);
    const QString subjectBefore = page.NodeTextOf(step->subjectId());
    const WorkingStateRef state = page.ElementWorkingState();
    const WorkingStateSnapshot before = TakeWorkingState(page.session().ComponentPath, state);
    try {
        command();
    } catch (...) {
        // A command that failed part-way leaves no trace: the working state goes back whole.
        try {
            RestoreWorkingState(page.session().ComponentPath, before, state);
        } catch (const StoreError &) {
            // The command's own failure is the one to report.
        }
        throw;
    }
    step->setChange(DiffWorkingState(before, TakeWorkingState(page.session().ComponentPath, state)));
    page.UpdateElementPage();
    page.SelectElement(selectAfter);  // the journal below keeps this selection: it is written once
    const QString subject = subjectBefore.isEmpty() ? page.NodeTextOf(step->subjectId()) : subjectBefore;
    step->setText(step->describe(subject));
    // A new step's first redo() finds its command done (a refused move leaves no step).
    if (step->change().isEmpty())
        return;
    ElementHistory->push(step.release());
    page.session().recordStep();
    page.Journal->writeJournal();
}

void UndoHistory::UndoClick()
{
    if (!ElementHistory->canUndo())
        return;
    auto *step = static_cast<ElementStep *>(const_cast<QUndoCommand *>(ElementHistory->command(ElementHistory->index() - 1)));
    ElementHistory->undo();
    settleHistoryMove(step, true);
    page.session().recordStep();
    page.Journal->writeJournal();
}

void UndoHistory::RedoClick()
{
    if (!ElementHistory->canRedo())
        return;
    auto *step = static_cast<ElementStep *>(const_cast<QUndoCommand *>(ElementHistory->command(ElementHistory->index())));
    ElementHistory->redo();
    settleHistoryMove(step, false);
    page.session().recordStep();
    page.Journal->writeJournal();
}

void UndoHistory::settleHistoryMove(ElementStep *step, bool undone)
{
    const std::exception_ptr failure = step->takeFailure();
    if (!failure && step->wasInStep())
        return;
    // The working state did not move: the history goes back to where it stands.
    step->skipNext();
    if (undone)
        ElementHistory->redo();
    else
        ElementHistory->undo();
    if (failure)
        std::rethrow_exception(failure);
    ElementHistory->clear();
    throw StoreError(QStringLiteral("Рабочие копии файлов элементов изменены вне редактора, поэтому изменение нельзя "
                                    "отменить или повторить. Список отмены очищен."));
}
