#pragma once

#include <QString>

/// The names of the shared database's tables and columns, one namespace per table, for code
/// that reaches a cache's fields or a query's columns by name.
namespace lx::columns {

/// TGASTO: the expenses.
namespace expense {
inline const QString table = QStringLiteral("TGASTO");
inline const QString code = QStringLiteral("GASCODIGO");
inline const QString amount = QStringLiteral("GASVALOR");
inline const QString date = QStringLiteral("GASDATA");
inline const QString description = QStringLiteral("GASDESCRICAO");
inline const QString type = QStringLiteral("GASTIPO");
inline const QString user = QStringLiteral("GASUSUARIO");
inline const QString month = QStringLiteral("GASMES");
inline const QString year = QStringLiteral("GASANO");
} // namespace expense

/// TRECEBIMENTO: the receipts.
namespace receipt {
inline const QString table = QStringLiteral("TRECEBIMENTO");
inline const QString code = QStringLiteral("RECCODIGO");
inline const QString amount = QStringLiteral("RECVALOR");
inline const QString date = QStringLiteral("RECDATA");
inline const QString description = QStringLiteral("RECDESCRICAO");
inline const QString type = QStringLiteral("RECTIPO");
inline const QString user = QStringLiteral("RECUSUARIO");
inline const QString month = QStringLiteral("RECMES");
inline const QString year = QStringLiteral("RECANO");
} // namespace receipt

/// TTIPOGASTO: the expense types.
namespace expenseType {
inline const QString table = QStringLiteral("TTIPOGASTO");
inline const QString code = QStringLiteral("TGACODIGO");
inline const QString description = QStringLiteral("TGADESCRICAO");
} // namespace expenseType

/// TTIPORECEB: the receipt types.
namespace receiptType {
inline const QString table = QStringLiteral("TTIPORECEB");
inline const QString code = QStringLiteral("TRECODIGO");
inline const QString description = QStringLiteral("TREDESCRICAO");
} // namespace receiptType

/// TCAIXAMES: one cash summary per month and year.
namespace summary {
inline const QString table = QStringLiteral("TCAIXAMES");
inline const QString code = QStringLiteral("CAICODIGO");
inline const QString month = QStringLiteral("CAIMES");
inline const QString monthName = QStringLiteral("CAINOMEMES");
inline const QString year = QStringLiteral("CAIANO");
inline const QString available = QStringLiteral("CAIVALORDISPONIVEL");
inline const QString spent = QStringLiteral("CAIVALORGASTO");
inline const QString received = QStringLiteral("CAIVALORRECEBIDO");
inline const QString user = QStringLiteral("CAIUSUARIO");
/// The month and the year together, as locate takes them.
inline const QString monthAndYear = QStringLiteral("CAIMES;CAIANO");
} // namespace summary

/// TCONTA: the bills to pay.
namespace bill {
inline const QString table = QStringLiteral("TCONTA");
inline const QString code = QStringLiteral("CONCODIGO");
inline const QString total = QStringLiteral("CONVALOR");
inline const QString rate = QStringLiteral("CONJUROS");
inline const QString interestKind = QStringLiteral("CONTIPOJUROS");
inline const QString situation = QStringLiteral("CONSITUACAO");
inline const QString count = QStringLiteral("CONVEZES");
inline const QString date = QStringLiteral("CONDATA");
inline const QString firstDue = QStringLiteral("CONVENCIMENTO");
inline const QString payment = QStringLiteral("CONPAGAMENTO");
inline const QString description = QStringLiteral("CONDESCRICAO");
inline const QString type = QStringLiteral("CONTIPO");
inline const QString downPayment = QStringLiteral("CONENTRADA");
/// The code of the expense that records the down payment, as text.
inline const QString downPaymentCode = QStringLiteral("CONPOSSUIENTRADA");
} // namespace bill

/// TCONTPAG: the instalments of the bills.
namespace instalment {
inline const QString table = QStringLiteral("TCONTPAG");
inline const QString code = QStringLiteral("CPACODIGO");
inline const QString amount = QStringLiteral("CPAVALOR");
inline const QString due = QStringLiteral("CPADATAVENC");
inline const QString paid = QStringLiteral("CPADATAPAG");
inline const QString date = QStringLiteral("CPADATA");
inline const QString number = QStringLiteral("CPAVEZES");
inline const QString situation = QStringLiteral("CPASITUACAO");
inline const QString type = QStringLiteral("CPATIPO");
inline const QString description = QStringLiteral("CPADESCRICAO");
inline const QString bill = QStringLiteral("CPACONTA");
} // namespace instalment

/// TUSUARIO: the agenda's accounts.
namespace account {
inline const QString table = QStringLiteral("TUSUARIO");
inline const QString code = QStringLiteral("USUCODIGO");
inline const QString login = QStringLiteral("USULOGIN");
inline const QString password = QStringLiteral("USUSENHA");
} // namespace account

/// TCONTATO: the phone book.
namespace contact {
inline const QString table = QStringLiteral("TCONTATO");
inline const QString code = QStringLiteral("CODIGO");
inline const QString name = QStringLiteral("NOME");
inline const QString phone1 = QStringLiteral("TELEFONE1");
inline const QString mobile = QStringLiteral("CELULAR");
inline const QString phone2 = QStringLiteral("TELEFONE2");
inline const QString email = QStringLiteral("EMAIL");
inline const QString address = QStringLiteral("ENDERECO");
inline const QString district = QStringLiteral("BAIRRO");
inline const QString city = QStringLiteral("CIDADE");
inline const QString fax = QStringLiteral("FAX");
} // namespace contact

/// TCOMPROMISSO: the appointments.
namespace appointment {
inline const QString table = QStringLiteral("TCOMPROMISSO");
inline const QString code = QStringLiteral("CODIGO");
inline const QString title = QStringLiteral("TITULO");
inline const QString description = QStringLiteral("DESCRICAO");
inline const QString date = QStringLiteral("DATA");
inline const QString time = QStringLiteral("HORA");
} // namespace appointment

/// TEXTRATO: each imported bank line and the movement it became.
namespace statementLine {
inline const QString table = QStringLiteral("TEXTRATO");
inline const QString code = QStringLiteral("EXTCODIGO");
inline const QString account = QStringLiteral("EXTCONTA");
inline const QString fitid = QStringLiteral("EXTFITID");
inline const QString date = QStringLiteral("EXTDATA");
inline const QString amount = QStringLiteral("EXTVALOR");
inline const QString description = QStringLiteral("EXTDESCRICAO");
/// The movement's table, TGASTO or TRECEBIMENTO.
inline const QString movementTable = QStringLiteral("EXTTABELA");
/// The movement's code in that table.
inline const QString movement = QStringLiteral("EXTMOVIMENTO");
inline const QString type = QStringLiteral("EXTTIPO");
} // namespace statementLine

/// TMODELOEXTRATO: the column layout chosen for each kind of CSV statement.
namespace statementLayout {
inline const QString table = QStringLiteral("TMODELOEXTRATO");
inline const QString code = QStringLiteral("MODCODIGO");
inline const QString signature = QStringLiteral("MODASSINATURA");
inline const QString header = QStringLiteral("MODCABECALHO");
inline const QString columns = QStringLiteral("MODCOLUNAS");
} // namespace statementLayout

} // namespace lx::columns
