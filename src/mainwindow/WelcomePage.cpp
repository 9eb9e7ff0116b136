// The welcome page: header band, title, description, location notice and the two start buttons.
#include "WelcomePage.h"

#include "ChooseComponentPage.h"
#include "Desktop.h"
#include "SettingsPage.h"
#include "Texts.h"
#include "TFormKVMain.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// The emblem at the left of the header band: a gold shield with the mod's initial.
QPixmap drawEmblem()
{
    QPixmap pixmap(84, 84);
    // A new pixmap holds undefined pixels, so it is cleared before painting; the corners outside
    // the shield then let the black band show through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shield;
    // The outline mirrors about x = 42: the upper corners at 78 and 6 lie 36 pixels to either
    // side, and closeSubpath() draws the last edge from (6, 16) back to the tip at (42, 4). A
    // change to one side needs the same on the other.
    shield.moveTo(42, 4);
    shield.lineTo(78, 16);
    shield.cubicTo(78, 52, 62, 70, 42, 80);
    shield.cubicTo(22, 70, 6, 52, 6, 16);
    shield.closeSubpath();
    QLinearGradient gold(0, 0, 0, 84);
    gold.setColorAt(0, QColor(0xF5, 0xD7, 0x6E));
    gold.setColorAt(1, QColor(0x9C, 0x6B, 0x16));
    painter.fillPath(shield, gold);
    painter.setPen(QPen(QColor(0x3A, 0x26, 0x08), 2));
    painter.drawPath(shield);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(40);
    font.setBold(true);
    painter.setFont(font);
    // The rectangle spans x 6 to 78, which centres the letter on the shield's axis at 42.
    painter.drawText(QRect(6, 8, 72, 64), Qt::AlignCenter, QStringLiteral("K"));
    return pixmap;
}

// The banner beside the emblem: the editor's name in the header band.
QPixmap drawBanner()
{
    QPixmap pixmap(420, 84);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(34);
    font.setBold(true);
    painter.setFont(font);
    // The gradient runs in pixmap coordinates, not relative to the text, so moving the title line
    // up or down also changes its shades.
    QLinearGradient gold(0, 10, 0, 60);
    gold.setColorAt(0, QColor(0xF5, 0xD7, 0x6E));
    gold.setColorAt(1, QColor(0xC0, 0x8A, 0x2A));
    // Text is painted with the pen, so the gradient has to go in as the pen's brush.
    painter.setPen(QPen(QBrush(gold), 1));
    painter.drawText(QRect(0, 6, 420, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TIRNO Editor"));
    font.setPixelSize(14);
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(QColor(0xC8, 0xC8, 0xC8));
    painter.drawText(QRect(2, 52, 420, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Kelvorn: внешние дополнительные компоненты"));
    return pixmap;
}

} // namespace

WelcomePage::WelcomePage(TFormKVMain &shell)
    : shell(shell)
{
    QWidget *page = this;
    shell.addPage(page, QStringLiteral("TabSheet1"), QStringLiteral("welcome screen"));
    // The width is read once and the positions below are worked out from it. There is no layout,
    // so the children do not follow a later resize of the page.
    const int width = shell.PageControl1->width();

    auto *band = new QWidget(page);
    band->setObjectName(QStringLiteral("Panel1"));
    band->setGeometry(0, 0, width, 100);
    // A plain child widget does not paint its palette's Window colour by itself; without this the
    // band would not be black.
    band->setAutoFillBackground(true);
    QPalette black = band->palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    band->setPalette(black);

    auto *emblem = new QLabel(band);
    emblem->setObjectName(QStringLiteral("Image1"));
    emblem->setPixmap(drawEmblem());
    emblem->setGeometry(16, 8, 84, 84);
    auto *banner = new QLabel(band);
    banner->setObjectName(QStringLiteral("Image2"));
    banner->setPixmap(drawBanner());
    // 116 is the emblem's left margin 16, its width 84 and a gap of 16.
    banner->setGeometry(116, 8, 420, 84);
    auto *version = new QLabel(QStringLiteral("Version: 1.1.6 - 1.5.7"), band);
    version->setObjectName(QStringLiteral("Label1"));
    version->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    // Ends at width - 216 + 200 = width - 16, the same margin as the emblem has on the left.
    version->setGeometry(width - 216, 70, 200, 22);

    auto *title = new QLabel(Texts::Title, page);
    title->setObjectName(QStringLiteral("Label2"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(0, 124, width, 24);

    auto *description = new QLabel(Texts::ForDisplay(Texts::Description), page);
    description->setObjectName(QStringLiteral("Label3"));
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    description->setGeometry(60, 168, width - 120, 90);

    Label5 = new QLabel(Texts::LocationNotice, page);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setAlignment(Qt::AlignCenter);
    Label5->setGeometry(0, 300, width, 20);
    QPalette red = Label5->palette();
    // Only the active and inactive groups turn red; the disabled group keeps its usual colour. The
    // notice is therefore switched by enabling it, not by showing it: see ShowStoreFound.
    red.setColor(QPalette::Active, QPalette::WindowText, Qt::red);
    red.setColor(QPalette::Inactive, QPalette::WindowText, Qt::red);
    Label5->setPalette(red);
    Label5->setEnabled(false);

    Button1 = new QPushButton(QStringLiteral("Создать новый компонент"), page);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Centred: a page 800 wide puts the button at x = 250. It ends at y = 506, 10 pixels above the
    // next one.
    Button1->setGeometry((width - 300) / 2, 470, 300, 36);
    Button1->setEnabled(false);
    Button3 = new QPushButton(QStringLiteral("Выбрать компонент для редактирования"), page);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setGeometry((width - 300) / 2, 516, 300, 36);
    Button3->setEnabled(false);
}

// Call it once: a second call would connect the buttons again and each click would run its handler
// twice.
void WelcomePage::PagesReady()
{
    connect(Button1, &QPushButton::clicked, this, [this] { RunGuarded(&this->shell, [this] { Button1Click(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { RunGuarded(&this->shell, [this] { Button3Click(); }); });
}

ComponentSession &WelcomePage::session()
{
    return shell.session();
}

// The notice and the buttons are always in opposite states. Until the first call all three are
// disabled, as the constructor leaves them.
void WelcomePage::ShowStoreFound(bool found)
{
    Label5->setEnabled(!found);
    Button1->setEnabled(found);
    Button3->setEnabled(found);
}

void WelcomePage::Button1Click()
{
    session().release();
    shell.settingsPage()->OpenNewComponent();
}

void WelcomePage::Button3Click()
{
    // Both flags are reset before the page changes, so that values left by an earlier visit do not
    // carry over into this choice.
    shell.settingsPage()->ReenterFromFolders = false;
    session().IsNewComponent = false;
    // The list is filled before the page is shown, so the page comes up with its contents in
    // place.
    shell.chooseComponentPage()->ListStore();
    shell.ShowPage(TFormKVMain::PageChooseComponent);
}
