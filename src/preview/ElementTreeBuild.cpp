/*
 * Carries out a preview plan: one tree node and one preview frame for each planned element.
 * BuildElementTree gets the plan from PlanPreview, then walks its frames in order, placing nodes
 * under the root or an earlier node and frames on the header's element panel. MakePlannedFrame
 * picks the frame class, and the helpers above it fill the controls through the FrameParts that
 * PartsOf finds. ProcessingFrame has to run before a build, since the header height it sets is
 * what the planning starts from. A plan that stopped early is still built as far as it goes, then
 * reported.
 */
#include "ElementTreeBuild.h"

#include "Captions.h"
#include "ErrorSink.h"
#include "FrameCommon.h"
#include "FrameParts.h"
#include "FrameTIRNOCheckBox1wSS.h"
#include "FrameTIRNOCheckBox1woSS.h"
#include "FrameTIRNOCheckBox2wSS.h"
#include "FrameTIRNOCheckBox2woSS.h"
#include "FrameTIRNOLabel.h"
#include "FrameTIRNOPanel.h"
#include "FrameTIRNORadioButtonwSS.h"
#include "FrameTIRNORadioButtonwoSS.h"
#include "FrameTIRNOUpDown1.h"
#include "FrameTIRNOUpDown2.h"
#include "FrameWidgets.h"
#include "MissingTextMark.h"
#include "PreviewBehaviour.h"
#include "UpDown.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>

namespace {

constexpr int kWidestFrameWidth = 796; // a label, value editor or radio button frame
// One pixel less than kWidestFrameWidth, so the header's minimum width covers these rows too.
constexpr int kFullRowWidth = 795;

// Frame needs a constructor that takes the parent panel. The object name joins identifier and ID:
// "Comp" and "12" give "Comp_12".
template <class Frame>
Frame *newFrame(QWidget *panel, const FramePlan &plan, const PreviewBuild &build)
{
    auto *frame = new Frame(panel);
    frame->setObjectName(build.componentIdentifier + QLatin1Char('_') + plan.element.Id);
    SetFrameLanguage(frame, build.language);
    frame->move(plan.place);
    return frame;  // shown by the header when in view
}

// Carriers of check box and radio button frames: ID and folder, captions, hints, the
// unit-information button and the screenshot path.
void fillOptionCarriers(const FrameParts &parts, const FramePlan &plan)
{
    const ElementRecord &element = plan.element;
    parts.id->setText(element.Id);
    parts.id->setToolTip(plan.folder);
    // Captions are stored escaped, the form CaptionsOf hands out; hints are stored as they are.
    // Both languages go in whatever language the build shows.
    parts.translate->setText(EscapeAmpersands(element.CaptionRus));
    parts.translate->setToolTip(EscapeAmpersands(element.CaptionEng));
    parts.translateHint->setText(element.HintRus);
    parts.translateHint->setToolTip(element.HintEng);
    parts.unitInfoButton->setVisible(plan.unitInfo);
    if (parts.screenshotCarrier)
        parts.screenshotCarrier->setToolTip(plan.folder + QStringLiteral("/screenshot.jpg"));
}

// A level-1 or level-2 check box: caption, hint, width, and the whole row's buttons.
void fillCheckBox(QWidget *frame, const FrameParts &parts, const FramePlan &plan)
{
    QCheckBox *box = parts.checkBox;
    box->setText(EscapeAmpersands(plan.shown.caption));
    box->setToolTip(plan.shown.hint);
    box->resize(plan.checkBoxWidth, box->height());
    // Other rows keep the frame width and button places the frame class gave them.
    if (!plan.fullRow)
        return;
    frame->resize(kFullRowWidth, frame->height());
    if (parts.hasScreenshotButton) {
        // Buttons are 21 wide: the first covers 742 to 762, the second 764 to 784, both inside the
        // 795 of the row.
        parts.unitInfoButton->move(742, parts.unitInfoButton->y());
        parts.buttons[1]->move(764, parts.buttons[1]->y());
    } else {
        // A lone button takes the outer place, so it lines up with the last button of rows that
        // have two.
        parts.unitInfoButton->move(764, parts.unitInfoButton->y());
    }
}

QWidget *makeOptionFrame(QWidget *panel, const FramePlan &plan, const PreviewBuild &build)
{
    QWidget *frame = nullptr;
    switch (plan.frameClass) {
    case FrameClass::CheckBox1: frame = newFrame<TFrame3>(panel, plan, build); break;
    case FrameClass::CheckBox1Screenshot: frame = newFrame<TFrame4>(panel, plan, build); break;
    // The level-2 pair is numbered the other way round from level 1: TFrame6 has no screenshot
    // button, TFrame5 has one.
    case FrameClass::CheckBox2: frame = newFrame<TFrame6>(panel, plan, build); break;
    case FrameClass::CheckBox2Screenshot: frame = newFrame<TFrame5>(panel, plan, build); break;
    case FrameClass::RadioButton: frame = newFrame<TFrame10>(panel, plan, build); break;
    case FrameClass::RadioButtonScreenshot: frame = newFrame<TFrame11>(panel, plan, build); break;
    default: return nullptr;
    }
    const FrameParts parts = PartsOf(frame);
    fillOptionCarriers(parts, plan);
    // The carriers are filled by now, but tags, shown captions and drop-down items are not, so
    // connectFrame cannot count on those.
    if (build.behaviour)
        build.behaviour->connectFrame(frame);
    // The class chose the widget and the kind chooses how to fill it. A plan must keep the two in
    // step, because the parts used below belong to frames of the matching class.
    switch (plan.element.Kind) {
    case ElementKind::CheckBox1:
        fillCheckBox(frame, parts, plan);
        if (plan.doubleHeight) {
            parts.dropDown->show();
            SetTag(parts.dropDown, plan.tag);
            // Comes after fillCheckBox, whose full-row width is kept here; the height becomes 2 *
            // 30 = 60 to make room for the drop-down.
            frame->resize(frame->width(), 2 * kElementFrameHeight);
            parts.dropDown->addItems(plan.dropDownItems);
            if (!plan.dropDownItems.isEmpty())
                parts.dropDown->setCurrentIndex(0);
        }
        break;
    case ElementKind::CheckBox2:
        SetTag(frame, plan.tag);
        SetTag(parts.checkBox, plan.tag);
        fillCheckBox(frame, parts, plan);
        break;
    default:  // a radio button
        SetTag(frame, plan.tag);
        SetTag(parts.radio, plan.tag);
        parts.radio->setText(EscapeAmpersands(plan.shown.caption));
        parts.radio->setToolTip(plan.shown.hint);
        break;
    }
    return frame;
}

QWidget *makeLabel(QWidget *panel, const FramePlan &plan, const PreviewBuild &build)
{
    auto *frame = newFrame<TFrame12>(panel, plan, build);
    frame->NTC_ID->setText(plan.element.Id);
    frame->NTCLabelX25->setText(EscapeAmpersands(plan.shown.caption));
    frame->NTCLabelX25->setToolTip(EscapeAmpersands(plan.shown.otherCaption));
    frame->NTCLabelX25->setAlignment(plan.labelAlignment | Qt::AlignVCenter);
    return frame;
}

QWidget *makeValueEditor(QWidget *panel, const FramePlan &plan, const PreviewBuild &build)
{
    // The casts give both branches one type; TFrame7 and TFrame8 pointers have none in common that
    // the conditional operator would find by itself.
    QWidget *frame = plan.frameClass == FrameClass::ValueEditor1 ? static_cast<QWidget *>(newFrame<TFrame7>(panel, plan, build))
                                                                 : static_cast<QWidget *>(newFrame<TFrame8>(panel, plan, build));
    const FrameParts parts = PartsOf(frame);
    const ElementRecord &e = plan.element;
    // The range is set before the position, so the default value meets the element's own limits
    // and not those the control started with. The step comes from the plan, the other numbers from
    // the element record.
    parts.upDown->setMinimum(e.MinValue);
    parts.upDown->setMaximum(e.MaxValue);
    parts.upDown->setPosition(e.DefaultValue);
    parts.upDown->setIncrement(plan.step);
    parts.caption->setText(EscapeAmpersands(plan.shown.caption));
    parts.caption->setToolTip(EscapeAmpersands(plan.shown.otherCaption));
    parts.numberField->setToolTip(plan.shown.hint);
    parts.upDown->setToolTip(plan.shown.hint);
    parts.translateHint->setText(e.HintRus);
    parts.translateHint->setToolTip(e.HintEng);
    parts.id->setText(e.Id);
    return frame;
}

} // namespace

QWidget *MakePlannedFrame(QWidget *panel, const FramePlan &plan, const PreviewBuild &build)
{
    QWidget *frame = nullptr;
    switch (plan.frameClass) {
    case FrameClass::Label: frame = makeLabel(panel, plan, build); break;
    case FrameClass::ValueEditor1:
    case FrameClass::ValueEditor2: frame = makeValueEditor(panel, plan, build); break;
    default: frame = makeOptionFrame(panel, plan, build); break;
    }
    MarkMissingTexts(frame, plan.shown.missingNote);  // once the frame has its final size
    return frame;
}

QTreeWidgetItem *MakePlannedNode(const FramePlan &plan, QTreeWidgetItem *parent, bool leaf)
{
    // Filled before it joins the tree, which then hears of it once.
    auto *node = new QTreeWidgetItem(QStringList{plan.nodeText});
    if (plan.valueEditorNode)
        node->setData(0, kNodeImageRole, kValueEditorNodeImage);
    // The tree lays out every open node again after any row is put in or taken out; it asks a
    // leaf that says so no more than its flags. A node's children never change: a changed subtree
    // is made anew.
    if (leaf)
        node->setFlags(node->flags() | Qt::ItemNeverHasChildren);
    // Without a parent the node belongs to the caller until it is placed in a tree; addChild hands
    // it to the parent.
    if (parent)
        parent->addChild(node);
    return node;
}

int HeaderBaseHeight(const HeaderTexts &texts)
{
    // Either text alone is enough for the taller header: a forum link without an e-mail gives 42.
    return texts.email.isEmpty() && texts.forumUrl.isEmpty() ? 27 : 42;
}

void ProcessingFrame(TFrame2 *header, QScrollArea *scrollBox, const HeaderTexts &texts, PreviewLanguage language)
{
    header->NTCLabel70->setVisible(!texts.email.isEmpty());
    header->NTCLabelX->setVisible(!texts.email.isEmpty());
    if (!texts.email.isEmpty())
        header->NTCLabelX->setText(texts.email);
    header->NTCLabelX1->setVisible(!texts.forumUrl.isEmpty());
    if (!texts.forumUrl.isEmpty()) {
        header->NTCLabelX1->setEnabled(true);
        header->NTCLabelX1->setToolTip(texts.forumUrl);
        header->NTCLabelX1->setText(QStringLiteral("Обсуждение на форуме >>>"));
    }
    header->NTCPanelX->setText(HeaderBarText(texts.russianName, texts.englishName, texts.version, texts.author, language));
    if (scrollBox) {
        // The scroll area takes ownership of the header and deletes a different widget it held
        // before.
        scrollBox->setWidget(header);
        // As wide as the scroll box, but never narrower than the frames it holds. Not its design
        // width (806): Windows' wider scroll bar leaves a few pixels less, and the preview would
        // scroll sideways for nothing.
        header->resize(qMax(kWidestFrameWidth, scrollBox->viewport()->width()), HeaderBaseHeight(texts));
    } else {
        header->resize(header->width(), HeaderBaseHeight(texts));
    }
    header->move(0, 0);
}

void BuildElementTree(PreviewBuild &build, QTreeWidgetItem *root, TFrame2 *header, PreviewPlan *planned)
{
    build.nodeTexts.clear();
    build.nodeIds.clear();
    build.completed = false;
    if (build.behaviour)
        build.behaviour->setPreview(header);
    // Frames added to a preview on screen would each be shown, laid out and painted on their own:
    // the header is built hidden and shown once, whole, however the build ends.
    struct ShownOnceBuilt
    {
        TFrame2 *header;
        // Must be read before the hide() below. isHidden() tells whether the header itself was
        // hidden, so a header on a page not yet on screen still counts as shown and gets its
        // show() back.
        bool shown = !header->isHidden();
        ~ShownOnceBuilt()
        {
            header->showFramesInView();
            if (shown)
                header->show();
        }
    } shownOnceBuilt{header};
    header->hide();
    // The header's current height is the starting height, 27 or 42 after ProcessingFrame. The
    // build later stretches the header to plan.height, so a further build on it needs
    // ProcessingFrame again first.
    PreviewPlan plan = PlanPreview(build, header->height(), build.cache);
    // Found in a pass of its own because a node must know at its making whether it is a leaf.
    // Parents -1, 0, 0, -1 mark just the first frame as having children.
    QList<bool> hasChildren(plan.frames.size(), false);
    for (const FramePlan &frame : std::as_const(plan.frames))
        if (frame.nodeParent >= 0)
            hasChildren[frame.nodeParent] = true;
    QList<QTreeWidgetItem *> nodes;
    nodes.reserve(plan.frames.size());
    for (const FramePlan &frame : plan.frames) {
        // nodes.size() is still this frame's own index, as the append happens after its argument
        // is evaluated. A parent must come earlier in the plan than its children, or
        // nodes[frame.nodeParent] would not exist yet.
        nodes.append(MakePlannedNode(frame, frame.nodeParent < 0 ? root : nodes[frame.nodeParent], !hasChildren[nodes.size()]));
        MakePlannedFrame(header->Panel146, frame, build);
    }
    if (plan.rootValueEditorNode)
        root->setData(0, kNodeImageRole, kValueEditorNodeImage);
    header->resize(header->width(), plan.height);
    // Copied out first, since the plan may be moved to the caller on the next step.
    const bool completed = plan.completed;
    if (planned)
        *planned = std::move(plan);
    // The nodes and frames made so far stay, the tree is left unexpanded and build.completed
    // remains false.
    if (!completed) {
        AErrorProcessor(QStringLiteral("12.042-06"));
        return;
    }
    ExpandTree(root);
    build.completed = true;
}

void ExpandTree(QTreeWidgetItem *node)
{
    // The node passed in is opened even when it has no children; the check below applies to its
    // descendants.
    node->setExpanded(true);
    for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->childCount() > 0)
            ExpandTree(node->child(i));
}
