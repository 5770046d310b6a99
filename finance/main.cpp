/*
 * Starts the finance program. Termination signals are blocked and fonts warmed before the
 * QApplication exists; the database engine is readied next. The menu window is shown and any
 * automatic backup failure is reported before the event loop runs.
 */
#include "db/connection.h"
#include "db/enginewarmup.h"
#include "finance/application.h"
#include "finance/tfmenu.h"
#include "ui/backupactions.h"
#include "ui/firstwindow.h"
#include "ui/fontwarmup.h"
#include "ui/termination.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    lx::ui::blockTerminationSignals();
    const lx::ui::FontWarmUp fonts;
    QApplication app(argc, argv);
    lx::useOwnFirebirdRoot(lx::programFolder());
    const lx::EngineWarmUp warmUp(lx::defaultAliasFile(), lx::programFolder());
    lx::ui::quitOnTerminationSignals(&app);
    lx::ui::exitOnFirstWindowIfAsked(app);
    lx::finance::initApplication(app);
    lx::finance::TFMenu menu;
    menu.show();
    menu.backups().reportAutoFailure();
    // The result is kept so the backup below can run before the exit code is returned.
    const int result = lx::ui::runApplication(app);
    // Closed by the user (not ended by the system): the automatic backup, when one is due.
    if (!lx::ui::terminationRequested())
        menu.backups().runAutomatic();
    return result;
}
