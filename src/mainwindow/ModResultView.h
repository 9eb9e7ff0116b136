#pragma once

#include "AttributeFiles.h"
#include "PendingFileCopies.h"
#include "PreviewLanguage.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;
class TFrame2;

// The "Что получит мод" tab of the element page and of the folders page: the files that the
// options chosen in the preview at this moment put into the mod for the language and DLL variant
// chosen above it, as a tree by path below the mod's folder, then the XML change scripts that run,
// by element. The rules live in ModFiles; this tab reads the preview's controls and shows.
class ModResultView : public QWidget
{
    Q_OBJECT

public:
    explicit ModResultView(const QString &name, QWidget *parent = nullptr);

    // The build the preview shows now: its script, folder, form of the attribute files and
    // header; the language follows the preview's. waitingFiles are the files the next commit
    // copies into element folders: they are shown as the folders will hold them.
    void setBuild(const QStringList &script, const QString &componentFolder, AttributeForm form, TFrame2 *header,
                  PreviewLanguage language, const QList<PendingFileCopy> &waitingFiles = {});

    // Reads the chosen options from the preview and the element folders again and shows the result.
    void refresh();
    // The same once events are handled, while this tab is shown (several changes of one click
    // show once); the window calls it on every change of the preview's choices.
    void refreshWhenShown();

    QComboBox *ModLanguage; // "Русский" / "English"
    QComboBox *ModVariant;  // "Стандартная", "Tolmar", "Grenmoor"
    QTreeWidget *ModFiles;  // the files by path, the scripts, the elements not available

private:
    void openFolderOf(QTreeWidgetItem *item);

    QStringList m_script;
    QString m_componentFolder;
    AttributeForm m_form = AttributeForm::Working;
    QPointer<TFrame2> m_header;
    QList<PendingFileCopy> m_waitingFiles;
    bool m_refreshPending = false;
};
