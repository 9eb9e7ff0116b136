/*
 * Shows the findings of a component check in a dialog and lets the user jump from a finding to its
 * element. The constructor does nearly all the work: it sorts a copy of the findings, fills the
 * table once and connects the signals. Each row carries its element's ID as hidden data, so a
 * double-click needs neither the findings list nor a lookup. FindingActivated reads that ID,
 * passes it to the chooser and closes the dialog. With no findings, the table and the details are
 * hidden and the window is made small.
 */
#include "ComponentCheckWindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The order must match the header labels and is used as the column index throughout.
enum Column { SeverityColumn, FileColumn, LineColumn, MessageColumn };
// The data role under which a row keeps its element ID, in the severity column; writer and reader
// must use the same pair.
constexpr int kElementRole = Qt::UserRole;

} // namespace

// The chooser may be an empty function; a double-click then does nothing.
TFormComponentCheck::TFormComponentCheck(const QList<CheckFinding> &findings, const QString &componentPath,
                                         std::function<void(const QString &)> chooseElement, QWidget *parent)
    : QDialog(parent), chooseElement_(std::move(chooseElement))
{
    setObjectName(QStringLiteral("FormComponentCheck"));
    setWindowTitle(QStringLiteral("Проверка компонента..."));
    // The dialog is deleted once it closes, so it must be created with new, and no pointer to it
    // may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(980, 440);

    // The caller's list is const, so a copy is sorted; the summary and the rows both come from it.
    QList<CheckFinding> sorted = findings;
    SortFindings(sorted);

    CheckSummary = new QLabel(this);
    CheckSummary->setObjectName(QStringLiteral("CheckSummary"));
    CheckSummary->setWordWrap(true);
    CheckSummary->setText(sorted.isEmpty()
                              ? QStringLiteral("Проверка не нашла в компоненте ни ошибок, ни предупреждений.")
                              : FindingsSummary(sorted)
                                    + QStringLiteral(". Двойной щелчок по строке с элементом выбирает его в дереве."));

    CheckFindings = new QTreeWidget(this);
    CheckFindings->setObjectName(QStringLiteral("CheckFindings"));
    CheckFindings->setRootIsDecorated(false);
    CheckFindings->setUniformRowHeights(true);
    CheckFindings->setAlternatingRowColors(true);
    CheckFindings->setHeaderLabels({QString(), QStringLiteral("Файл"), QStringLiteral("Строка"), QStringLiteral("Сообщение")});
    CheckFindings->header()->setStretchLastSection(true);
    CheckFindings->setColumnWidth(SeverityColumn, 28);
    CheckFindings->setColumnWidth(FileColumn, 210);
    CheckFindings->setColumnWidth(LineColumn, 52);
    CheckFindings->setVisible(!sorted.isEmpty());

    // Fetched once before the loop and shared by the rows.
    const QIcon errorIcon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon warningIcon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const CheckFinding &finding : sorted) {
        // Giving the tree as parent appends the row at the end, which keeps the sorted order.
        auto *row = new QTreeWidgetItem(CheckFindings);
        // Any severity other than Error is shown as a warning.
        const bool isError = finding.severity == FindingSeverity::Error;
        row->setIcon(SeverityColumn, isError ? errorIcon : warningIcon);
        row->setToolTip(SeverityColumn, isError ? QStringLiteral("Ошибка") : QStringLiteral("Предупреждение"));
        row->setText(FileColumn, FindingFileRelativeTo(finding, componentPath));
        // A line number of 0 or less means the finding has no line, and the cell stays empty.
        row->setText(LineColumn, finding.line > 0 ? QString::number(finding.line) : QString());
        row->setText(MessageColumn, finding.message);
        row->setToolTip(MessageColumn, finding.message);
        // An empty ID is stored as it is and later makes the double-click do nothing.
        row->setData(SeverityColumn, kElementRole, finding.elementId);
    }

    // The whole message of the current row, which the table may cut short.
    CheckDetails = new QLabel(this);
    CheckDetails->setObjectName(QStringLiteral("CheckDetails"));
    CheckDetails->setWordWrap(true);
    CheckDetails->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Reserves room for two lines of text, so moving between short and slightly longer messages
    // does not shift the layout.
    CheckDetails->setMinimumHeight(2 * fontMetrics().lineSpacing() + 4);
    CheckDetails->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CheckDetails->setVisible(!sorted.isEmpty());
    connect(CheckFindings, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *row) {
        CheckDetails->setText(row ? row->text(FileColumn)
                                        + (row->text(LineColumn).isEmpty() ? QString() : QLatin1Char(':') + row->text(LineColumn))
                                        + QStringLiteral(": ") + row->text(MessageColumn)
                                  : QString());
    });
    // Must follow the connect above: selecting the first row sends the signal that fills the
    // details.
    if (!sorted.isEmpty())
        CheckFindings->setCurrentItem(CheckFindings->topLevelItem(0));

    CheckClose = new QPushButton(QStringLiteral("Закрыть"), this);
    CheckClose->setObjectName(QStringLiteral("CheckClose"));
    connect(CheckClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(CheckFindings, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *row) { FindingActivated(row); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(CheckSummary);
    layout->addWidget(CheckFindings, 1);
    layout->addWidget(CheckDetails);
    layout->addWidget(CheckClose, 0, Qt::AlignRight);
    // Replaces the size set at the start, which was meant for the table.
    if (sorted.isEmpty())
        resize(420, 110);
}

void TFormComponentCheck::FindingActivated(QTreeWidgetItem *row)
{
    // A null row and a row without an element both end up as an empty ID, so one test below covers
    // them.
    const QString id = row ? row->data(SeverityColumn, kElementRole).toString() : QString();
    if (id.isEmpty() || !chooseElement_)
        return;
    // The chooser runs first, while the dialog still exists; accept() starts the closing that
    // leads to its deletion, so it stays last.
    chooseElement_(id);
    accept();
}
