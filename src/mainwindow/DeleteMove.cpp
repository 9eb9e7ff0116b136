// Deleting the selected element with its children, and moving it up or down with them. Only the
// working script, the working copies and the pending folder deletions change; each command is one
// step of the page's history.
#include "ElementPage.h"
#include "ElementHistory.h"
#include "TFormKVMain.h"

#include "Desktop.h"
#include "ElementSteps.h"
#include "ScriptSpan.h"
#include "Texts.h"

#include <QTreeWidget>

void ElementPage::Button19Click()
{
    const QString question = QStringLiteral("Удалить выбранный элемент \"") + session().LastSelectedNodeText + QStringLiteral("\"?")
        + QStringLiteral("\r\n\r\n")
        + QStringLiteral("Папки элементов (с файлами для копирования, xml-файлами и всем остальным, также будут удалены!");
    if (MessageDialog(this, question, Texts::CaptionQuestion, ButtonsYesNo, QStringLiteral("quest")) != AnswerYes)
        return;
    const QTreeWidgetItem *node = TreeView1->currentItem();
    if (node && node->childCount() > 0) {
        const QString children =
            QStringLiteral("У выбранного элемента имеются элементы наследники, которые будет удалены вместе с выбранным элементом.")
            + QStringLiteral("\r\n\r\n")
            + QStringLiteral("Вы можете отказаться от удаления и переместить вверх или вниз элементы наследники.")
            + QStringLiteral("\r\n\r\n") + QStringLiteral("Всё равно удалить выбранный элемент?");
        if (MessageDialog(this, children, Texts::CaptionQuestion, ButtonsYesNo, QStringLiteral("quest")) != AnswerYes)
            return;
    }
    // The reduced script first, then the deleted elements' entries and folders.
    History->RecordElementStep(new DeleteElementStep(*this, session().SelectedElementId), [this] {
        const DeletedSpan deleted = DeleteElementSpan(session().WorkingScript, session().SelectedElementId);
        ClearDeletedElements(session().ComponentPath, deleted.span.ids, session().PendingFolderDeletions);
        DropPendingFileCopies(session().PendingFileCopies, deleted.span.ids);
    });
}

// A move keeps the element selected, also when it is refused, so that moves can be repeated.
void ElementPage::Button16Click()
{
    const QString id = session().SelectedElementId;
    History->RecordElementStep(new MoveElementStep(*this, id, MoveElementStep::Direction::Up),
                               [this, id] { MoveElementUp(session().WorkingScript, id); }, id);
}

void ElementPage::Button20Click()
{
    const QString id = session().SelectedElementId;
    History->RecordElementStep(new MoveElementStep(*this, id, MoveElementStep::Direction::Down),
                               [this, id] { MoveElementDown(session().WorkingScript, id); }, id);
}
