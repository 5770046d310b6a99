#include "finance/application.h"

#include "db/fieldformat.h"
#include "ui/dialogs.h"
#include "ui/language.h"

#include <QApplication>
#include <QIcon>

static void initFinanceResources()
{
    Q_INIT_RESOURCE(finance);
}

namespace lx::finance {

void initApplication(QApplication &app)
{
    // Resources of a static library are not registered until asked for.
    initFinanceResources();
    app.setApplicationName(QStringLiteral("PTostara"));
    // The desktop entry and the theme's icon of the installed program.
    app.setDesktopFileName(QStringLiteral("org.lembrix.ptostara"));
    app.setWindowIcon(QIcon::fromTheme(QStringLiteral("org.lembrix.ptostara")));
    applyRegionalSettings();
    ui::installQtTranslations(app);
    // The title captions the boxes; window titles stay exactly as each window sets them.
    ui::Dialogs::setApplicationTitle(QStringLiteral("Tostara"));
}

} // namespace lx::finance
