// The yardstick of bench_startup: a Qt program that shows one empty window, with the same
// first-window hook as the suite's programs.
#include "ui/firstwindow.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    lx::ui::exitOnFirstWindowIfAsked(app);
    QWidget window;
    window.show();
    return app.exec();
}
