/*
 * Shows the values and description of one unit in a read-only window. The constructor builds the
 * widgets and then reads the file named by UnitInfoPath() into description_, so the data is in
 * memory before the window can be shown. It reaches the widgets at the first show event, when
 * FormShow appends the values to the label captions and fills the box. The loaded_ flag separates
 * the two stages and keeps the values from being appended twice.
 */
#include "UnitInfoUnitForm.h"

#include "ViewerPaths.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The callers place these labels 18 pixels apart, which leaves a gap of 2 under each height of 16.
// The last one starts at 56 and ends at 72, inside the 74 pixels of Panel1.
QLabel *makeValueLabel(QWidget *parent, const char *name, const QString &caption, int top)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(4, top, 337, 16);
    return label;
}

} // namespace

TForm20::TForm20(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm20"));
    setWindowTitle(QStringLiteral("Информация о юните..."));
    // A tool window with a title but no title-bar buttons.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 345, 74);
    Label2 = makeValueLabel(Panel1, "Label2", QStringLiteral(" Сила:"), 2);
    Label3 = makeValueLabel(Panel1, "Label3", QStringLiteral(" Движение:"), 20);
    Label4 = makeValueLabel(Panel1, "Label4", QStringLiteral(" Груз:"), 38);
    Label5 = makeValueLabel(Panel1, "Label5", QStringLiteral(" Цена:"), 56);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(8, 88, 345, 201);
    Memo1 = new QPlainTextEdit(Panel2);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(0, 0, 345, 201);
    Memo1->setReadOnly(true);
    // The panel is disabled so the text cannot be selected or scrolled; keep it readable anyway.
    QPalette palette = Memo1->palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::Base})
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    Memo1->setPalette(palette);
    Panel2->setEnabled(false);

    Button1 = new QPushButton(QStringLiteral("Закрыть"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(143, 303, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &TForm20::Button1Click);

    // Kept last: each widget already has its parent, so when StoreError leaves the constructor the
    // QDialog base still deletes them.
    FormCreate();
}

void TForm20::FormCreate()
{
    Memo1->clear();
    loaded_ = false;
    setFixedSize(362, 338);
    // Read now rather than at the first showing, so that a missing file stops the window before
    // it appears instead of failing inside the event loop.
    description_ = ReadUnitDescription(UnitInfoPath());
}

void TForm20::FormShow()
{
    // A hidden window that is shown again gets another show event, and a second pass would turn "
    // Сила: 5" into " Сила: 5 5".
    if (loaded_)
        return;
    loaded_ = true;
    Label2->setText(Label2->text() + QLatin1Char(' ') + description_.strength);
    Label3->setText(Label3->text() + QLatin1Char(' ') + description_.movement);
    Label4->setText(Label4->text() + QLatin1Char(' ') + description_.cargo);
    Label5->setText(Label5->text() + QLatin1Char(' ') + description_.cost);
    QString text;
    for (const QString &line : description_.lines)
        text += line + QLatin1Char('\n');
    Memo1->setPlainText(text);
}

void TForm20::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm20::Button1Click()
{
    close();
}
