#include "ElementTreeBuild.h"

#include "Captions.h"
#include "ElementScript.h"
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
#include "Numbers.h"
#include "Paths.h"
#include "PreviewBehaviour.h"
#include "TextFiles.h"
#include "UpDown.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>

#include <array>

namespace {

constexpr int kRowHeight = 30;
constexpr int kFirstRowTop = 20;
constexpr int kFullRowWidth = 795;
constexpr int kRightHalfLeft = 400;
constexpr int kWidestFrameWidth = 796; // a label, value editor or radio button frame

// A failure that ends the build where it happened.
struct BuildStopped
{
};

// The text as a caption shows it: each run of "&" as one "&".
QString shownText(const QString &caption)
{
    QString shown = EscapeAmpersands(caption);
    return shown.replace(QLatin1String("&&"), QLatin1String("&"));
}

// For every line: does a child marker ("{CHECKBOX_2}", "{VALUE_EDITOR_1}", "{VALUE_EDITOR_2}",
// "{RADIO_BUTTON}") come at or after it before any "{CHECKBOX_1}" or "{LABEL}"; and is any line
// from it to the end "{VALUE_EDITOR_2}". The look-ahead takes lines as written (upper-case
// markers only). Computed once, backwards, so the build stays linear.
struct LookAhead
{
    QList<bool> childBeforeNextTop;
    QList<bool> levelTwoEditorAhead;

    explicit LookAhead(const QStringList &lines)
        : childBeforeNextTop(lines.size() + 1, false), levelTwoEditorAhead(lines.size() + 1, false)
    {
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            const QString &line = lines[i];
            const bool isChild = line == QLatin1String("{CHECKBOX_2}") || line == QLatin1String("{VALUE_EDITOR_1}")
                                 || line == QLatin1String("{VALUE_EDITOR_2}") || line == QLatin1String("{RADIO_BUTTON}");
            const bool isTop = line == QLatin1String("{CHECKBOX_1}") || line == QLatin1String("{LABEL}");
            childBeforeNextTop[i] = isChild || (!isTop && childBeforeNextTop[i + 1]);
            levelTwoEditorAhead[i] = line == QLatin1String("{VALUE_EDITOR_2}") || levelTwoEditorAhead[i + 1];
        }
    }
};

// What an element folder holds that the preview shows.
struct FolderContent
{
    bool screenshot = false;
    bool unitInfo = false;
};

// The names of the component folder's subfolders, upper-cased: an element folder whose name is
// not among them does not exist, and its listing is spared.
QSet<QString> subfolderNames(const QString &componentFolder)
{
    QSet<QString> names;
    for (const QString &name : QDir(componentFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        names.insert(name.toUpper());
    return names;
}

FolderContent folderContent(const QString &elementFolder, const QSet<QString> &subfolders)
{
    FolderContent content;
    if (elementFolder.isEmpty() || !subfolders.contains(QFileInfo(elementFolder).fileName().toUpper()))
        return content;
    // One listing per folder answers both questions, ignoring letter case.
    const QStringList files = QDir(elementFolder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &file : files) {
        content.screenshot = content.screenshot || file.compare(QLatin1String("screenshot.jpg"), Qt::CaseInsensitive) == 0;
        content.unitInfo = content.unitInfo || file.compare(QLatin1String("InfoBigRus.txt"), Qt::CaseInsensitive) == 0;
    }
    return content;
}

int numberOrStop(const QString &text)
{
    const std::optional<int> value = ParseInteger(text);
    if (!value)
        throw BuildStopped();
    return *value;
}

EntryLookup lookUpOrStop(const AttributeIndex &index, const QString &id, AttributeFile file)
{
    EntryLookup entry = index.find(id, AttributeValueLineCount(file));
    if (entry.status == EntryLookup::Truncated)
        throw BuildStopped();
    return entry;
}

class Builder
{
public:
    Builder(PreviewBuild &build, QTreeWidgetItem *root, TFrame2 *header)
        : b(build), root(root), header(header), panel(header->Panel146), lookAhead(build.script),
          subfolders(subfolderNames(build.componentFolder))
    {
        for (AttributeFile file : AllAttributeFiles()) {
            const QString path = AttributeFilePath(build.componentFolder, file, build.attributes);
            indexes[size_t(file)] = AttributeIndex(LoadAttributeLines(path).lines);
        }
        if (build.pendingIncrements) {
            for (const auto &pair : build.pendingIncrements->pairs())
                pendingSteps.insert(pair.first, pair.second);  // the last pair of an ID counts
        }
    }

    void run()
    {
        levelOne = root;
        levelTwo = root;
        for (const ElementRecord &element : ScanElementScript(b.script))
            add(element);
    }

private:
    const AttributeIndex &index(AttributeFile file) const { return indexes[size_t(file)]; }

    QTreeWidgetItem *addNode(QTreeWidgetItem *parent, const ElementRecord &element, const char *kind)
    {
        const QString text = element.Id + QLatin1Char(' ') + QLatin1String(kind);
        auto *node = new QTreeWidgetItem(parent, QStringList{text});
        b.nodeTexts.append(text);
        b.nodeIds.append(element.Id);
        return node;
    }

    void nextRow()
    {
        header->resize(header->width(), header->height() + kRowHeight);
        top += kRowHeight;
    }

    template <class Frame>
    Frame *makeFrame(const ElementRecord &element)
    {
        auto *frame = new Frame(panel);
        frame->setObjectName(b.componentIdentifier + QLatin1Char('_') + element.Id);
        SetFrameLanguage(frame, b.language);
        frame->move(0, top);
        frame->show();  // a rebuild adds frames to a preview that may already be on screen
        return frame;
    }

    // Carriers of check box and radio button frames: ID and folder, captions, hints, the
    // unit-information button and the screenshot path.
    void fillOptionCarriers(const FrameParts &parts, const ElementRecord &element, const QString &folder,
                            const FolderContent &content)
    {
        parts.id->setText(element.Id);
        parts.id->setToolTip(folder);
        parts.translate->setText(EscapeAmpersands(element.CaptionRus));
        parts.translate->setToolTip(EscapeAmpersands(element.CaptionEng));
        parts.translateHint->setText(element.HintRus);
        parts.translateHint->setToolTip(element.HintEng);
        parts.unitInfoButton->setVisible(content.unitInfo);
        if (parts.screenshotCarrier)
            parts.screenshotCarrier->setToolTip(folder + QStringLiteral("/screenshot.jpg"));
    }

    // The frame of a check box or radio button: the class with a screenshot button when the
    // element folder holds a main screenshot, its carriers filled, its clicks connected.
    template <class WithScreenshot, class WithoutScreenshot>
    QWidget *makeOptionFrame(const ElementRecord &element)
    {
        const QString folder = ElementFolderPath(b.componentFolder, element.Id);
        const FolderContent content = folderContent(folder, subfolders);
        QWidget *frame = content.screenshot ? static_cast<QWidget *>(makeFrame<WithScreenshot>(element))
                                            : static_cast<QWidget *>(makeFrame<WithoutScreenshot>(element));
        fillOptionCarriers(PartsOf(frame), element, folder, content);
        if (b.behaviour)
            b.behaviour->connectFrame(frame);
        return frame;
    }

    // A level-1 or level-2 check box: caption, hint, width, and its place in the row.
    void placeCheckBox(QWidget *frame, const FrameParts &parts, const ElementRecord &element, bool hasChildren,
                       bool &pendingHalf)
    {
        QCheckBox *box = parts.checkBox;
        box->setText(EscapeAmpersands(shown.caption));
        box->setToolTip(shown.hint);
        const int width = CheckBoxCaptionWidth(shown.caption, element.CaptionEng, parts.hasScreenshotButton ? 744 : 766);
        box->resize(width, box->height());

        int threshold = parts.hasScreenshotButton ? 363 : 385;
        if (parts.unitInfoButton->isVisibleTo(frame))
            threshold -= 30;
        if (hasChildren)
            threshold = 0;
        const RowPlacement place = PlaceCheckBox(width, threshold, pendingHalf);
        if (place.fullRow) {
            frame->resize(kFullRowWidth, frame->height());
            if (parts.hasScreenshotButton) {
                parts.unitInfoButton->move(742, parts.unitInfoButton->y());
                parts.buttons[1]->move(764, parts.buttons[1]->y());
            } else {
                parts.unitInfoButton->move(764, parts.unitInfoButton->y());
            }
        } else if (place.rightHalf) {
            frame->move(kRightHalfLeft, frame->y() - kRowHeight);
            top -= kRowHeight;
            header->resize(header->width(), header->height() - kRowHeight);
        }
    }

    void add(const ElementRecord &element)
    {
        // Every element's hints are looked up with its ID.
        const ElementHints hints = HintsOf(lookUpOrStop(index(AttributeFile::Hints), element.Id, AttributeFile::Hints));
        ElementRecord e = element;
        e.HintRus = hints.rus;
        e.HintEng = hints.eng;
        shown = TextsShown(e, b.language);
        QWidget *frame = nullptr;
        switch (e.Kind) {
        case ElementKind::CheckBox1: frame = addCheckBox1(e); break;
        case ElementKind::CheckBox2: frame = addCheckBox2(e); break;
        case ElementKind::Label: frame = addLabel(e); break;
        case ElementKind::RadioButton: frame = addRadioButton(e); break;
        case ElementKind::ValueEditor1:
        case ElementKind::ValueEditor2: frame = addValueEditor(e); break;
        }
        MarkMissingTexts(frame, shown.missingNote);  // once the frame has its final size
    }

    QWidget *addCheckBox1(const ElementRecord &e)
    {
        pendingTwo = false;
        const int numericId = numberOrStop(e.Id);
        const bool dependent = FlagOf(lookUpOrStop(index(AttributeFile::DependGroups), e.Id, AttributeFile::DependGroups));
        dropDownOn = FlagOf(lookUpOrStop(index(AttributeFile::ComboboxList), e.Id, AttributeFile::ComboboxList));
        dependentKey = dependent ? numericId : 0;
        radioKey = numericId;

        levelOne = addNode(root, e, "(CheckBox 1)");
        QWidget *frame = makeOptionFrame<TFrame4, TFrame3>(e);
        const FrameParts parts = PartsOf(frame);
        placeCheckBox(frame, parts, e, lookAhead.childBeforeNextTop[e.FirstLine + 1], pendingOne);
        if (dropDownOn) {
            parts.dropDown->show();
            SetTag(parts.dropDown, numericId);
            frame->resize(frame->width(), 2 * kRowHeight);
            dropDownHolder = parts.dropDown;
            nextRow();
        } else {
            dropDownHolder = nullptr;
        }
        nextRow();
        return frame;
    }

    QWidget *addCheckBox2(const ElementRecord &e)
    {
        pendingOne = false;
        levelTwo = addNode(levelOne, e, "(CheckBox 2)");
        QWidget *frame = makeOptionFrame<TFrame5, TFrame6>(e);
        const FrameParts parts = PartsOf(frame);
        SetTag(frame, dependentKey);
        SetTag(parts.checkBox, dependentKey);
        placeCheckBox(frame, parts, e, lookAhead.levelTwoEditorAhead[e.FirstLine + 1], pendingTwo);
        nextRow();
        return frame;
    }

    QWidget *addLabel(const ElementRecord &e)
    {
        pendingOne = pendingTwo = false;
        levelOne = addNode(root, e, "(LABEL)");
        auto *frame = makeFrame<TFrame12>(e);
        frame->NTC_ID->setText(e.Id);
        frame->NTCLabelX25->setText(EscapeAmpersands(shown.caption));
        frame->NTCLabelX25->setToolTip(EscapeAmpersands(shown.otherCaption));
        const LabelAlignment alignment =
            AlignmentOf(lookUpOrStop(index(AttributeFile::Alignment), e.Id, AttributeFile::Alignment));
        const Qt::Alignment horizontal = alignment == LabelAlignment::Left    ? Qt::AlignLeft
                                         : alignment == LabelAlignment::Right ? Qt::AlignRight
                                                                              : Qt::AlignHCenter;
        frame->NTCLabelX25->setAlignment(horizontal | Qt::AlignVCenter);
        nextRow();
        return frame;
    }

    QWidget *addRadioButton(const ElementRecord &e)
    {
        pendingOne = pendingTwo = false;
        if (dropDownHolder && dropDownOn) {
            dropDownHolder->addItem(shown.caption);
            dropDownHolder->setCurrentIndex(0);
        }
        levelTwo = addNode(levelOne, e, "(RadioButton)");
        QWidget *frame = makeOptionFrame<TFrame11, TFrame10>(e);
        const FrameParts parts = PartsOf(frame);
        SetTag(frame, radioKey);
        SetTag(parts.radio, radioKey);
        parts.radio->setText(EscapeAmpersands(shown.caption));
        parts.radio->setToolTip(shown.hint);
        nextRow();
        return frame;
    }

    QWidget *addValueEditor(const ElementRecord &e)
    {
        pendingOne = pendingTwo = false;
        const bool levelOneEditor = e.Kind == ElementKind::ValueEditor1;
        if (levelOneEditor)
            levelOne->setData(0, kNodeImageRole, kValueEditorNodeImage);
        if (levelOneEditor)
            addNode(levelOne, e, "(ValueEditor 1)");
        else
            addNode(levelTwo, e, "(ValueEditor 2)");
        QWidget *frame = levelOneEditor ? static_cast<QWidget *>(makeFrame<TFrame7>(e))
                                        : static_cast<QWidget *>(makeFrame<TFrame8>(e));
        const FrameParts parts = PartsOf(frame);
        parts.upDown->setMinimum(e.MinValue);
        parts.upDown->setMaximum(e.MaxValue);
        parts.upDown->setPosition(e.DefaultValue);
        parts.upDown->setIncrement(stepOf(e.Id));
        parts.caption->setText(EscapeAmpersands(shown.caption));
        parts.caption->setToolTip(EscapeAmpersands(shown.otherCaption));
        parts.numberField->setToolTip(shown.hint);
        parts.upDown->setToolTip(shown.hint);
        parts.translateHint->setText(e.HintRus);
        parts.translateHint->setToolTip(e.HintEng);
        parts.id->setText(e.Id);
        nextRow();
        return frame;
    }

    // The step of a value editor: from the pending steps when it has one there; otherwise, on the
    // first build after the page opens, from its "Increment.ini" (and remembered as pending); 1 when
    // neither has one. A step is read from its file once: a first build that stopped early and is
    // run again does not add the stored steps a second time.
    int stepOf(const QString &id)
    {
        const auto pending = pendingSteps.constFind(id);
        if (pending != pendingSteps.constEnd())
            return numberOrStop(*pending);
        if (!b.readStoredIncrements)
            return 1;
        const QString folder = ElementFolderPath(b.componentFolder, id);
        const QString path = folder + QStringLiteral("/Increment.ini");
        if (folder.isEmpty() || !QFileInfo::exists(ResolveCase(path)))
            return 1;
        const QStringList lines = LoadLines(path).lines;
        if (lines.isEmpty())
            throw BuildStopped();
        const int step = numberOrStop(lines.first());
        if (b.pendingIncrements)
            b.pendingIncrements->append(id, lines.first());
        pendingSteps.insert(id, lines.first());
        return step;
    }

    PreviewBuild &b;
    QTreeWidgetItem *root;
    TFrame2 *header;
    QWidget *panel;
    LookAhead lookAhead;
    std::array<AttributeIndex, 5> indexes;  // by AttributeFile
    QSet<QString> subfolders;               // of the component folder, upper-cased
    QHash<QString, QString> pendingSteps;
    ShownTexts shown;  // the texts of the element being added, in the build's language

    int top = kFirstRowTop;
    bool pendingOne = false;
    bool pendingTwo = false;
    QTreeWidgetItem *levelOne = nullptr;
    QTreeWidgetItem *levelTwo = nullptr;
    QComboBox *dropDownHolder = nullptr;
    bool dropDownOn = false;
    int dependentKey = 0;
    int radioKey = 0;
};

} // namespace

int HeaderBaseHeight(const HeaderTexts &texts)
{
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

int CheckBoxCaptionWidth(const QString &captionRus, const QString &captionEng, int limit)
{
    const QFontMetrics metrics(TahomaFont(11));
    const int widest = qMax(metrics.horizontalAdvance(shownText(captionRus)),
                            metrics.horizontalAdvance(QLatin1Char(' ') + shownText(captionEng)));
    return qMin(widest + 25, limit);
}

RowPlacement PlaceCheckBox(int checkBoxWidth, int threshold, bool &pendingHalf)
{
    RowPlacement place;
    if (checkBoxWidth > threshold) {
        place.fullRow = true;
        pendingHalf = false;
    } else if (pendingHalf) {
        place.rightHalf = true;
        pendingHalf = false;
    } else {
        pendingHalf = true;
    }
    return place;
}

void BuildElementTree(PreviewBuild &build, QTreeWidgetItem *root, TFrame2 *header)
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
        bool shown = !header->isHidden();
        ~ShownOnceBuilt()
        {
            if (shown)
                header->show();
        }
    } shownOnceBuilt{header};
    header->hide();
    try {
        Builder builder(build, root, header);
        builder.run();
    } catch (const BuildStopped &) {
        AErrorProcessor(QStringLiteral("12.042-06"));
        return;
    } catch (const std::exception &) {  // an unreadable file
        AErrorProcessor(QStringLiteral("12.042-06"));
        return;
    }
    if (QTreeWidget *tree = root->treeWidget())
        tree->expandAll();
    build.completed = true;
}
