/*
 * Builds a page of fixed-position labels inside the main window and turns three of them into links
 * by hand. The constructor lays out the texts and makes the links, then installs the page as event
 * filter on them and on the surfaces around them, some of which belong to the shell. From then on
 * the mouse events of those widgets pass through eventFilter, which recolours the links on
 * movement and opens a link's target on release.
 */
#include "AboutPage.h"

#include "Desktop.h"
#include "Texts.h"
#include "TFormKVMain.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// A widget's palette is read-only in place, so a copy is changed and set back; WindowText is the
// role a QLabel draws its text with.
void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

AboutPage::AboutPage(TFormKVMain &shell)
    : shell(shell)
{
    QWidget *page = this;
    shell.addPage(page, QStringLiteral("TabSheet2"), QStringLiteral("about"));
    const int width = shell.PageControl1->width();

    auto *heading = new QLabel(
        QStringLiteral("Программа для редактирования внешних дополнительных компонентов для мода Kelvorn"), page);
    heading->setObjectName(QStringLiteral("Label19"));
    QFont headingFont = heading->font();
    headingFont.setPixelSize(16);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignCenter);
    heading->setGeometry(0, 40, width, 24);

    auto *description = new QLabel(Texts::ForDisplay(Texts::Description), page);
    description->setObjectName(QStringLiteral("Label20"));
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Taking 120 off the width leaves a margin of 60 on both sides: a width of 1000 gives a label
    // from 60 to 940.
    description->setGeometry(60, 90, width - 120, 90);

    auto *version = new QLabel(QStringLiteral("Версия: 1.1.6 - 1.5.7"), page);
    version->setObjectName(QStringLiteral("Label21"));
    version->setAlignment(Qt::AlignCenter);
    version->setGeometry(0, 200, width, 20);

    // Text and target differ only for the e-mail, whose target carries the mailto: prefix that the
    // shown text lacks.
    struct Row { const char *caption; const char *name; QString text, target, hint; };
    const Row rows[] = {
        {"Страница программы:", "Label24", Texts::ProgramPageUrl, Texts::ProgramPageUrl,
         QStringLiteral("Посетите сайт программы для обновлений")},
        {"Сайт автора:", "NTCLabelHTTP", Texts::AuthorSiteUrl, Texts::AuthorSiteUrl, QString()},
        {"E-mail:", "NTCLabelEMail", Texts::AuthorEMail, QStringLiteral("mailto:") + Texts::AuthorEMail,
         QStringLiteral("Напишите автору пожелания и замечания")},
    };
    // The rows stand 30 apart, at 260, 290 and 320.
    int top = 260;
    QList<QLabel *> links;
    for (const Row &row : rows) {
        auto *caption = new QLabel(QString::fromUtf8(row.caption), page);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setGeometry(200, top, 190, 20);
        caption->setMouseTracking(true);
        caption->installEventFilter(this);
        links.append(makeLink(QString::fromLatin1(row.name), row.text, row.target, row.hint));
        links.last()->setGeometry(400, top, 400, 20);
        top += 30;
    }
    // The indices follow the order of the rows above, so a reordered table needs the same change
    // here.
    Label24 = links[0];
    NTCLabelHTTP = links[1];
    NTCLabelEMail = links[2];

    // Moving over anything but a link turns all links blue again (the bottom bar included).
    const QList<QWidget *> surfaces = {&shell, shell.PageControl1, page, heading, description, version, shell.Panel6};
    for (QWidget *surface : surfaces) {
        // Without tracking, Qt sends move events only while a button is held, and plain hovering
        // would not reset the colours.
        surface->setMouseTracking(true);
        surface->installEventFilter(this);
    }
}

QLabel *AboutPage::makeLink(const QString &name, const QString &text, const QString &target,
                             const QString &hint)
{
    auto *link = new QLabel(text, this);
    link->setObjectName(name);
    // The target travels with the label as a dynamic property; eventFilter reads it back under the
    // same name.
    link->setProperty("linkTarget", target);
    link->setToolTip(hint);
    link->setCursor(Qt::PointingHandCursor);
    QFont underlined = link->font();
    underlined.setUnderline(true);
    link->setFont(underlined);
    setTextColour(link, Qt::blue);
    link->setMouseTracking(true);
    link->installEventFilter(this);
    return link;
}

// Null matches none of the links and so turns all three blue.
void AboutPage::setLinkColours(QLabel *red)
{
    for (QLabel *link : {Label24, NTCLabelHTTP, NTCLabelEMail})
        setTextColour(link, link == red ? QColor(Qt::red) : QColor(Qt::blue));
}

bool AboutPage::eventFilter(QObject *watched, QEvent *event)
{
    // The filters go onto captions and links before the three members are set, and setLinkColours
    // would dereference null pointers if an event came in between.
    if (!Label24)  // still being built
        return QWidget::eventFilter(watched, event);
    auto *link = qobject_cast<QLabel *>(watched);
    // The captions and the heading are labels too, so the cast alone does not tell a link.
    const bool isLink = link && (link == Label24 || link == NTCLabelHTTP || link == NTCLabelEMail);
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
        setLinkColours(isLink ? link : nullptr);
        break;
    case QEvent::MouseButtonRelease:
        if (isLink) {
            const QString target = link->property("linkTarget").toString();
            RunGuarded(&shell, [target] { ShellOpen(target); });
            // The release ends here; movement is passed on, so the watched widgets still handle it
            // themselves.
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
