#include "ComponentCheckAction.h"

#include "ComponentCheck.h"
#include "ComponentCheckWindow.h"
#include "Desktop.h"
#include "TFormKVMain.h"
#include "UnitInfoUnitFormE.h"

#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

void AddComponentCheckButton(TFormKVMain &window)
{
    QToolButton *help = window.BitBtn2;
    auto *button = new QToolButton(help->parentWidget());
    button->setObjectName(QStringLiteral("ButtonCheckComponent"));
    button->setIcon(button->style()->standardIcon(QStyle::SP_DialogApplyButton));
    button->setToolTip(QStringLiteral("Проверить компонент"));
    button->setGeometry(help->geometry().translated(help->width() + 4, 0));
    QObject::connect(button, &QToolButton::clicked, &window,
                     [&window] { RunGuarded(&window, [&window] { CheckComponentClick(window); }); });
}

void CheckComponentClick(TFormKVMain &window)
{
    ElementPageState state;
    state.script = window.session().WorkingScript;
    state.scriptEncoding = window.session().WorkingScriptEncoding;
    state.pendingDeletions = window.session().PendingFolderDeletions;
    state.increments = window.session().PendingSteps;
    state.fileCopies = window.session().PendingFileCopies;
    ComponentCheckOptions options;
    options.working = &state;
    options.forumBaseUrl = TFormKVMain::ForumBaseUrl;
    options.displayedLineCount = DisplayedDescriptionLineCount;
    const QList<CheckFinding> findings = CheckComponent(window.session().ComponentPath, options);

    ShowModalWindow(&window, [&] {
        return new TFormComponentCheck(findings, window.session().ComponentPath,
                                       [&window](const QString &id) { SelectElementNode(window, id); }, &window);
    });
}

bool SelectElementNode(TFormKVMain &window, const QString &id)
{
    // Nodes are found by their text, as the selection does; among equal texts the element's own
    // occurrence is the one meant.
    const int index = int(window.NodeIds.indexOf(id));
    if (index < 0 || index >= window.NodeTexts.size())
        return false;
    const QString text = window.NodeTexts.at(index);
    int occurrence = 0;
    for (int i = 0; i < index; ++i)
        occurrence += window.NodeTexts.at(i) == text ? 1 : 0;
    for (QTreeWidgetItemIterator it(window.TreeView1); *it; ++it) {
        if ((*it)->parent() && (*it)->text(0) == text && occurrence-- == 0) {
            window.TreeView1->setCurrentItem(*it);
            window.TreeView1->scrollToItem(*it);
            return true;
        }
    }
    return false;
}
