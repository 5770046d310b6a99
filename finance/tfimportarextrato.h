#pragma once

#include "finance/core/statementimport.h"
#include "ui/formdialog.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QTableView;
class QToolButton;

namespace lx::finance {

class ImportModel;
class TDM;
class TFImportarExtrato;

/// "Importar Extrato Bancário...": asks for a statement file, reads it (asking for the columns
/// of a CSV layout seen for the first time) and shows its preview, owned by owner and kept in
/// variable. A file that cannot be read is said so and nothing opens.
void importarExtrato(QWidget *owner, TDM &dm, QPointer<TFImportarExtrato> &variable);

/// The preview of a statement: account, period, how many lines of each kind and the closing
/// balance above a grid of the lines (a box to import each, date, description, value, type,
/// status); a type for the selected lines at once; "Importar" stores the ticked lines.
class TFImportarExtrato : public ui::FormDialog
{
    Q_OBJECT
public:
    explicit TFImportarExtrato(TDM &dm, QWidget *parent = nullptr);
    ~TFImportarExtrato() override;

    /// Reads the file and shows its lines; false, after saying why, when it cannot be read.
    bool loadFile(const QString &path);

    ImportModel *model() const { return m_model; }
    StatementImport &steps() { return m_import; }

    QLabel *lblConta;
    QLabel *lblPeriodo;
    QLabel *lblLinhas;
    QLabel *lblSaldo;
    QTableView *GridLinhas;
    QLabel *lblTipo;
    QComboBox *CBTipo;
    QToolButton *btnAplicarTipo;
    QToolButton *btnMarcarTodas;
    QToolButton *btnDesmarcarTodas;
    QToolButton *btnImportar;
    QToolButton *btnSair;

private:
    void btnAplicarTipoClick();
    void btnImportarClick();
    void btnSairClick();
    /// The type list follows the current line's kind.
    void GridLinhasCurrentChange();

    /// Reads the statement's lines against the database again.
    void showPreview();
    void showCounts();
    bool currentIsExpense() const;

    StatementImport m_import;
    ImportModel *m_model;
    Statement m_statement;
    bool m_typesForExpenses = true;
};

} // namespace lx::finance
