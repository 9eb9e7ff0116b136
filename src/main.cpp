#include "TFormKVMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    TFormKVMain FormKVMain;
    FormKVMain.show();
    return application.exec();
}
