#include "db/enginewarmup.h"

#include "db/connection.h"

#include <QFile>
#include <QFileInfo>

#include <ibase.h>

namespace lx {

EngineWarmUp::EngineWarmUp(const QString &aliasFile, const QString &programFolder)
{
    const DatabaseLocation location = locateDatabase(aliasFile, programFolder);
    if (location.aliasUnreadable || !QFileInfo(location.path).isFile())
        return;
    const QByteArray path = QFile::encodeName(location.path);
    m_thread = std::thread([path] {
        // The embedded engine asks no password; the character set is the one the programs'
        // connections use, whose start is the costly part.
        const char user[] = "SYSDBA";
        const char charset[] = "UTF8";
        QByteArray dpb;
        dpb.append(char(isc_dpb_version1));
        dpb.append(char(isc_dpb_user_name)).append(char(sizeof user - 1)).append(user);
        dpb.append(char(isc_dpb_lc_ctype)).append(char(sizeof charset - 1)).append(charset);
        ISC_STATUS_ARRAY status;
        isc_db_handle db = 0;
        if (isc_attach_database(status, 0, path.constData(), &db, short(dpb.size()),
                                dpb.constData()) == 0)
            isc_detach_database(status, &db);
    });
}

EngineWarmUp::~EngineWarmUp()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace lx
