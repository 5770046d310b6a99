#include "agenda/program.h"
#include "agenda/tflogin.h"
#include "agenda/tfprincipal.h"
#include "db/connection.h"
#include "db/enginewarmup.h"
#include "ui/backupactions.h"
#include "ui/firstwindow.h"
#include "ui/fontwarmup.h"
#include "ui/termination.h"

#include <QApplication>

int main(int argc, char **argv)
{
    lx::ui::blockTerminationSignals();
    const lx::ui::FontWarmUp fonts;
    QApplication app(argc, argv);
    lx::useOwnFirebirdRoot(lx::programFolder());
    const lx::EngineWarmUp warmUp(lx::defaultAliasFile(), lx::programFolder());
    lx::ui::quitOnTerminationSignals(&app);
    lx::ui::exitOnFirstWindowIfAsked(app);
    lx::agenda::Program::initApplication();
    // The main window and the report pair are made once the login window is on screen.
    lx::agenda::Program program(lx::defaultAliasFile(), lx::programFolder(),
                                lx::agenda::Program::StartUp::LoginFirst);
    program.FLogin->show();
    lx::ui::whenOnScreen(program.FLogin, [&program] {
        program.completeStartUp();
        program.FPrincipal->backups().reportAutoFailure();
    });
    const int result = lx::ui::runApplication(app);
    // Ended by the user (not by the system): the automatic backup, when one is due.
    if (!lx::ui::terminationRequested() && program.FPrincipal)
        program.FPrincipal->backups().runAutomatic();
    return result;
}
