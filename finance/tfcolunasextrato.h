#pragma once

#include "finance/core/csvstatement.h"
#include "ui/formdialog.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QTableWidget;

namespace lx::finance {

/// "Colunas do Extrato": which column of a CSV layout seen for the first time holds the date,
/// the description, the value (or the debit and the credit) and the bank's identifier, over
/// the file's first rows.
class TFColunasExtrato : public ui::FormDialog
{
    Q_OBJECT
public:
    TFColunasExtrato(const CsvTable &table, const CsvMapping &proposal, QWidget *parent = nullptr);

    /// The columns as chosen.
    CsvMapping mapping() const;

    QCheckBox *chkCabecalho;
    QComboBox *CBData;
    QComboBox *CBDescricao;
    QComboBox *CBValor;
    QComboBox *CBDebito;
    QComboBox *CBCredito;
    QComboBox *CBIdentificador;
    QTableWidget *GridAmostra;
    QPushButton *btnOK;
    QPushButton *btnCancelar;

private:
    void btnOKClick();
    /// Names the columns by the header or by number.
    void chkCabecalhoClick();

    QList<QComboBox *> boxes() const;

    CsvTable m_table;
};

} // namespace lx::finance
