// Connects the element page's commit, screenshot and unit-information controls to their handlers.
#include "ElementPage.h"
#include "TFormKVMain.h"

#include "Desktop.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

void ElementPage::buildAttachmentConnections()
{
    auto wire = [this](QAbstractButton *button, void (ElementPage::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, [this, handler] { RunGuarded(this, [this, handler] { (this->*handler)(); }); });
    };

    // Element page: the commit, the screenshots and their help (placed after the screenshot buttons).
    BitBtn2 = new QToolButton(BitBtn1->parentWidget());
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setIcon(BitBtn2->style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    BitBtn2->setToolTip(QStringLiteral("Справка о скриншотах..."));
    BitBtn2->setGeometry(BitBtn1->geometry().translated(BitBtn1->width() + 4, 0));
    wire(Button8, &ElementPage::Button8Click);
    wire(Button13, &ElementPage::Button13Click);
    wire(Button14, &ElementPage::Button14Click);
    wire(Button38, &ElementPage::Button38Click);
    wire(Button39, &ElementPage::Button39Click);
    wire(BitBtn1, &ElementPage::BitBtn1Click);
    wire(BitBtn2, &ElementPage::BitBtn2Click);
    // The unit-information menu belongs to the element page's toolbar; its items are wired here
    // when the menu has been made before this page.
    if (N2)
        connect(N2, &QAction::triggered, this, [this] { RunGuarded(this, [this] { N2Click(); }); });
    if (N3)
        connect(N3, &QAction::triggered, this, [this] { RunGuarded(this, [this] { N3Click(); }); });
    if (N3 && PopupMenu1)
        connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { updateUnitDescriptionItem(); });
}
