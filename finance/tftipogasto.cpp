/*
 * Sets up the "Cadastro de Tipos de Gasto" register window. A single static RegisterLayout gives
 * the window's title, the TGACODIGO key, two search fields, two grid columns and
 * expenseTypeUses(). RegisterWindow is then built on that layout and the data module's DSTIPOGASTO
 * source.
 */
#include "finance/tftipogasto.h"

#include "finance/tdm.h"

namespace lx::finance {

namespace {
const RegisterLayout &registerLayout()
{
    // Built once, on the first call. Its code field's first flag is true, while the receipt-type
    // layout sets it false.
    static const RegisterLayout layout{
        QStringLiteral("Cadastro de Tipos de Gasto"),
        QStringLiteral("TGACODIGO"),
        {{QStringLiteral("CÓDIGO"), QStringLiteral("TGACODIGO"), true, false},
         {QStringLiteral("DESCRIÇÃO"), QStringLiteral("TGADESCRICAO"), true, true}},
        {{QStringLiteral("TGACODIGO"), QStringLiteral("Código"), Qt::AlignCenter},
         {QStringLiteral("TGADESCRICAO"), QStringLiteral("Descrição"), Qt::AlignCenter}},
        expenseTypeUses()};
    return layout;
}
} // namespace

TFTipoGasto::TFTipoGasto(TDM &dm, QWidget *parent)
    : RegisterWindow(registerLayout(), dm.DSTIPOGASTO, parent)
{
    // Set only once the RegisterWindow base is complete.
    setObjectName(QStringLiteral("FTipoGasto"));
}

} // namespace lx::finance
