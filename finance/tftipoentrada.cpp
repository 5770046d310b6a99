/*
 * Sets up the "Cadastro de Tipos de Entrada" register window. A single static RegisterLayout gives
 * the window's title, the TRECODIGO key, two search fields, two grid columns and
 * receiptTypeUses(). RegisterWindow is then built on that layout and the data module's DSTIPOREC
 * source.
 */
#include "finance/tftipoentrada.h"

#include "finance/tdm.h"

namespace lx::finance {

namespace {
const RegisterLayout &registerLayout()
{
    // The function-local static is built on the first call. Every later window reuses that same
    // layout.
    static const RegisterLayout layout{
        QStringLiteral("Cadastro de Tipos de Entrada"),
        QStringLiteral("TRECODIGO"),
        {{QStringLiteral("CÓDIGO"), QStringLiteral("TRECODIGO"), false, false},
         {QStringLiteral("DESCRIÇÃO"), QStringLiteral("TREDESCRICAO"), true, true}},
        {{QStringLiteral("TRECODIGO"), QStringLiteral("Código"), Qt::AlignCenter},
         {QStringLiteral("TREDESCRICAO"), QStringLiteral("Descrição"), Qt::AlignCenter}},
        receiptTypeUses()};
    return layout;
}
} // namespace

TFTipoEntrada::TFTipoEntrada(TDM &dm, QWidget *parent)
    : RegisterWindow(registerLayout(), dm.DSTIPOREC, parent)
{
    // This is set after RegisterWindow has been built, so the base constructor does not see this
    // name.
    setObjectName(QStringLiteral("FTipoEntrada"));
}

} // namespace lx::finance
