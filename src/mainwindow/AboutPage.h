#pragma once

#include <QWidget>

class QLabel;
class TFormKVMain;

// The about page: what the program is, its version, and links to its page, its author's site and
// e-mail (red under the mouse, blue elsewhere).
class AboutPage : public QWidget
{
    Q_OBJECT

public:
    explicit AboutPage(TFormKVMain &shell);

    QLabel *Label24 = nullptr;       // link to the program's forum page
    QLabel *NTCLabelHTTP = nullptr;  // link to the author's web site
    QLabel *NTCLabelEMail = nullptr; // the author's e-mail as a mail link

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *makeLink(const QString &name, const QString &text, const QString &target, const QString &hint);
    void setLinkColours(QLabel *red);
    TFormKVMain &shell;
};
