// The previews of the element page and the folders page: the header frame filled from the
// settings, the tree and the frames built from a script, the clicks on the preview and the wheel.
#include "TFormKVMain.h"

#include "FrameTIRNOPanel.h"
#include "PreviewBehaviour.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QLineEdit>

void TFormKVMain::ProcessingFrame(int page, TFrame2 *header)
{
    // HeaderTexts is filled by position, and the text of LabeledEdit1 goes last, after those of 2
    // to 6; reordering the arguments would swap texts in the header.
    const HeaderTexts texts{settingsPage()->LabeledEdit2->text(), settingsPage()->LabeledEdit3->text(), settingsPage()->LabeledEdit4->text(), settingsPage()->LabeledEdit5->text(),
                            settingsPage()->LabeledEdit6->text(), settingsPage()->LabeledEdit1->text()};
    ::ProcessingFrame(header, page == PageFolders ? foldersPage()->ScrollBox2 : elementPage()->ScrollBox1, texts, PreviewLanguageShown);
    // The entries describe the nodes of the earlier tree; previewBuilt fills both lists again
    // after the next build.
    session().NodeTexts.clear();
    session().NodeIds.clear();
}

namespace {

// The lists, the page's followers and the selection after a build or an update.
void previewBuilt(TFormKVMain &w, int page, const QStringList &script, const PreviewBuild &build, TFrame2 *header)
{
    // Both pages' selection handlers look nodes up in these lists.
    w.session().NodeTexts = build.nodeTexts;
    w.session().NodeIds = build.nodeIds;
    if (page == TFormKVMain::PageFolders)
        w.foldersPage()->TreeBuilt(script, build.componentFolder, header);
    else
        w.elementPage()->TreeBuilt(script, build.componentFolder, header);
    (page == TFormKVMain::PageFolders ? w.foldersPage()->ScrollBox2 : w.elementPage()->ScrollBox1)->viewport()->update();
    // An incomplete build stops here, so the selection stays and ReadStoredIncrements keeps its
    // value for the next build.
    if (!build.completed)
        return;
    w.elementPage()->UnSelectElements();
    w.session().ReadStoredIncrements = false;
}

} // namespace

PreviewBuild TFormKVMain::previewBuild(int page, const QStringList &script, TFrame2 *header)
{
    PreviewBuild build;
    build.script = script;
    // The store path and folder name are joined with nothing between them, so StorePath has to end
    // with its separator.
    build.componentFolder = page == PageFolders ? session().StorePath + session().ComponentFolderName : session().ComponentPath;
    build.attributes = page == PageFolders ? AttributeForm::Committed : AttributeForm::Working;
    // The header is dereferenced without a check, so callers must pass one.
    build.componentIdentifier = header->objectName();
    build.readStoredIncrements = session().ReadStoredIncrements;
    // A pointer to the session's own steps, not a copy: the build must not outlive the session's
    // PendingSteps.
    build.pendingIncrements = &session().PendingSteps;
    build.behaviour = behaviour;
    build.language = PreviewLanguageShown;
    return build;
}

// The folders page uses the plain build, while the element page also passes its preview state to
// the build. The "::" selects the free function; without it the name would mean this method.
void TFormKVMain::BuildElementTree(int page, const QStringList &script, QTreeWidgetItem *root, TFrame2 *header)
{
    PreviewBuild build = previewBuild(page, script, header);
    if (page == PageFolders)
        ::BuildElementTree(build, root, header);
    else
        BuildElementTreeKept(build, root, header, elementPage()->previewState());
    previewBuilt(*this, page, script, build, header);
}

bool TFormKVMain::UpdateElementTree(const QStringList &script, QTreeWidgetItem *root, TFrame2 *header, PreviewState &state)
{
    PreviewBuild build = previewBuild(PageElements, script, header);
    // The session's node lists are the kept ones, shared: let go of them, so that the update changes
    // only what changed in the kept ones. They are filled again, whole after a failed update.
    session().NodeTexts = QStringList();
    session().NodeIds = QStringList();
    if (!::UpdateElementTree(build, root, header, state))
        return false;
    previewBuilt(*this, PageElements, script, build, header);
    return true;
}

// This handler and the three after it pass the sender on to behaviour, the same object that
// previewBuild gives to each build.
void TFormKVMain::TIRNOCheckBoxProcessor(QObject *sender)
{
    behaviour->TIRNOCheckBoxProcessor(sender);
}

void TFormKVMain::TIRNOCheckBox2Processor(QObject *sender)
{
    behaviour->TIRNOCheckBox2Processor(sender);
}

void TFormKVMain::TIRNORadioButtonProcessor(QObject *sender)
{
    behaviour->TIRNORadioButtonProcessor(sender);
}

void TFormKVMain::TIRNOComboboxProcessor(QObject *sender)
{
    behaviour->TIRNOComboboxProcessor(sender);
}

// Returns false when neither preview page is current or delta is 0, and true otherwise, even if
// the bar already stands at its end.
bool TFormKVMain::scrollPreviewByWheel(int delta)
{
    QScrollArea *preview = CurrentPage() == PageElements ? elementPage()->ScrollBox1 : CurrentPage() == PageFolders ? foldersPage()->ScrollBox2 : nullptr;
    if (!preview || delta == 0)
        return false;
    // One step per turn of the wheel, up or down, within the range.
    QScrollBar *bar = preview->verticalScrollBar();
    const int step = bar->singleStep();
    // Only the sign of delta counts. With step 20, value 10 and minimum 0, a positive delta gives
    // max(0, -10) = 0.
    bar->setValue(delta > 0 ? qMax(bar->minimum(), bar->value() - step) : qMin(bar->maximum(), bar->value() + step));
    return true;
}
