#include "agenda/program.h"
#include "agenda/tflogin.h"
#include "agenda/tfprincipal.h"
#include "db/connection.h"
#include "ui/backupactions.h"
#include "ui/termination.h"

#include <QApplication>

int main(int argc, char **argv)
{
    lx::ui::blockTerminationSignals();
    QApplication app(argc, argv);
    lx::useOwnFirebirdRoot(lx::programFolder());
    lx::ui::quitOnTerminationSignals(&app);
    lx::agenda::Program::initApplication();
    lx::agenda::Program program(lx::defaultAliasFile(), lx::programFolder());
    program.FLogin->show();
    program.FPrincipal->backups().reportAutoFailure();
    const int result = lx::ui::runApplication(app);
    // Ended by the user (not by the system): the automatic backup, when one is due.
    if (!lx::ui::terminationRequested())
        program.FPrincipal->backups().runAutomatic();
    return result;
}
