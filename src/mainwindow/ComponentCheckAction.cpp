/*
 * Puts a check button beside BitBtn2 on the element page and runs the component check behind it. A
 * click gathers the session's uncommitted script, deletions, steps and file copies into one state,
 * so the findings cover unsaved work, and shows them in a modal window. That window calls back
 * with an element ID, which SelectElementNode turns into a tree node through the session's
 * parallel lists NodeIds and NodeTexts.
 */
#include "ComponentCheckAction.h"

#include "ComponentCheck.h"
#include "ComponentCheckWindow.h"
#include "Desktop.h"
#include "ElementPage.h"
#include "TFormKVMain.h"
#include "UnitInfoUnitFormE.h"

#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

void AddComponentCheckButton(ElementPage &page)
{
    QToolButton *help = page.BitBtn2;
    auto *button = new QToolButton(help->parentWidget());
    button->setObjectName(QStringLiteral("ButtonCheckComponent"));
    button->setIcon(button->style()->standardIcon(QStyle::SP_DialogApplyButton));
    button->setToolTip(QStringLiteral("Проверить компонент"));
    button->setGeometry(help->geometry().translated(help->width() + 4, 0));
    QObject::connect(button, &QToolButton::clicked, &page,
                     [&page] { RunGuarded(&page, [&page] { CheckComponentClick(page); }); });
}

void CheckComponentClick(ElementPage &page)
{
    ElementPageState state;
    state.script = page.session().WorkingScript;
    state.scriptEncoding = page.session().WorkingScriptEncoding;
    state.pendingDeletions = page.session().PendingFolderDeletions;
    state.increments = page.session().PendingSteps;
    state.fileCopies = page.session().PendingFileCopies;
    ComponentCheckOptions options;
    // Only a pointer is stored, so state has to live until CheckComponent returns.
    options.working = &state;
    options.forumBaseUrl = TFormKVMain::ForumBaseUrl;
    options.displayedLineCount = DisplayedDescriptionLineCount;
    const QList<CheckFinding> findings = CheckComponent(page.session().ComponentPath, options);

    ShowModalWindow(&page, [&] {
        return new TFormComponentCheck(findings, page.session().ComponentPath,
                                       [&page](const QString &id) { SelectElementNode(page, id); }, &page);
    });
}

bool SelectElementNode(ElementPage &page, const QString &id)
{
    // Nodes are found by their text, as the selection does; among equal texts the element's own
    // occurrence is the one meant.
    const int index = int(page.session().NodeIds.indexOf(id));
    if (index < 0 || index >= page.session().NodeTexts.size())
        return false;
    const QString text = page.session().NodeTexts.at(index);
    // Counts equal texts before the element's own: for texts A, B, A and index 2 it becomes 1.
    int occurrence = 0;
    for (int i = 0; i < index; ++i)
        occurrence += page.session().NodeTexts.at(i) == text ? 1 : 0;
    for (QTreeWidgetItemIterator it(page.TreeView1); *it; ++it) {
        // Top-level items are skipped. The count drops only on a text match, so with 1 the first A
        // is passed over and the second is selected.
        if ((*it)->parent() && (*it)->text(0) == text && occurrence-- == 0) {
            page.TreeView1->setCurrentItem(*it);
            page.TreeView1->scrollToItem(*it);
            return true;
        }
    }
    return false;
}
