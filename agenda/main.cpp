#include "agenda/program.h"
#include "agenda/tflogin.h"
#include "db/connection.h"
#include "db/enginewarmup.h"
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
    lx::ui::whenOnScreen(program.FLogin, [&program] { program.completeStartUp(); });
    return lx::ui::runApplication(app);
}
