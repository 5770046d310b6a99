/*
 * Builds the shared data module: seven table caches on one connection, each paired with a data
 * source, plus lookup columns that show a type's description beside the type code stored in a row.
 * The "Caixa do Mês" cache is also set to browse in month order. The constructor publishes the
 * instance through the global DM pointer. The destructor clears DM only if it still points at this
 * instance, so destroying an older module never unsets a newer one. DataModuleCreate must run
 * before the caches are used, because it performs the setup and returns setUp's text.
 */
#include "finance/tdm.h"

#include "db/tablecache.h"
#include "finance/core/caixa.h"

namespace lx::finance {

// Holds the most recently constructed module. It is null before any module is built and after that
// module is destroyed.
TDM *DM = nullptr;

// Each source takes its table's pointer, so the header must declare the table members before the
// source members. Members initialise in declaration order, not in the order of this list.
TDM::TDM(QObject *parent)
    : ui::DataModule(QStringLiteral("TOSTARA"), parent),
      TBGASTO(addTable(QStringLiteral("TGASTO"), QStringLiteral("TBGASTO"))),
      TBRECEBIMENTO(addTable(QStringLiteral("TRECEBIMENTO"), QStringLiteral("TBRECEBIMENTO"))),
      TBCAIXAMES(addTable(QStringLiteral("TCAIXAMES"), QStringLiteral("TBCAIXAMES"))),
      TBTIPOGASTO(addTable(QStringLiteral("TTIPOGASTO"), QStringLiteral("TBTIPOGASTO"))),
      TBTIPOREC(addTable(QStringLiteral("TTIPORECEB"), QStringLiteral("TBTIPOREC"))),
      TBCONTPAG(addTable(QStringLiteral("TCONTPAG"), QStringLiteral("TBCONTPAG"))),
      TBCONTA(addTable(QStringLiteral("TCONTA"), QStringLiteral("TBCONTA"))),
      DSGASTO(addSource(TBGASTO, QStringLiteral("DSGASTO"))),
      DSRECEBIMENTO(addSource(TBRECEBIMENTO, QStringLiteral("DSRECEBIMENTO"))),
      DSCAIXAMES(addSource(TBCAIXAMES, QStringLiteral("DSCAIXAMES"))),
      DSTIPOGASTO(addSource(TBTIPOGASTO, QStringLiteral("DSTIPOGASTO"))),
      DSTIPOREC(addSource(TBTIPOREC, QStringLiteral("DSTIPOREC"))),
      DSCONTPAG(addSource(TBCONTPAG, QStringLiteral("DSCONTPAG"))),
      DSCONTA(addSource(TBCONTA, QStringLiteral("DSCONTA")))
{
    setObjectName(QStringLiteral("DM"));
    // Expenses, bills to pay and bills all take their type from TBTIPOGASTO through these two
    // column names, while receipts use TBTIPOREC.
    const QString tgaCodigo = QStringLiteral("TGACODIGO");
    const QString tgaDescricao = QStringLiteral("TGADESCRICAO");
    TBGASTO->addLookup(QStringLiteral("tipo"), QStringLiteral("GASTIPO"), TBTIPOGASTO, tgaCodigo,
                       tgaDescricao);
    TBRECEBIMENTO->addLookup(QStringLiteral("tiporec"), QStringLiteral("RECTIPO"), TBTIPOREC,
                             QStringLiteral("TRECODIGO"), QStringLiteral("TREDESCRICAO"));
    TBCONTPAG->addLookup(QStringLiteral("tipo"), QStringLiteral("CPATIPO"), TBTIPOGASTO, tgaCodigo,
                         tgaDescricao);
    TBCONTA->addLookup(QStringLiteral("tipoconta"), QStringLiteral("CONTIPO"), TBTIPOGASTO,
                       tgaCodigo, tgaDescricao);
    // "Caixa do Mês" browses the months in order, the latest last.
    orderByMonth(*TBCAIXAMES);
    DM = this;
}

TDM::~TDM()
{
    if (DM == this)
        DM = nullptr;
}

// Forwards the alias file and program folder to setUp and returns its text unchanged.
QString TDM::DataModuleCreate(const QString &aliasFile, const QString &programFolder)
{
    return setUp(aliasFile, programFolder);
}

} // namespace lx::finance
