/*
 * Asks which columns of a parsed CSV table hold each statement field. It shows up to six sample
 * rows and one combo box per field, each preset from a proposed mapping. Every box lists
 * "(nenhuma)" with data -1, then each column with its zero-based index as data. The column names
 * come from the table's header or from numbering, depending on the checkbox. Toggling the checkbox
 * rebuilds all lists while keeping each box on the same column index. mapping() reads the boxes
 * back into a CsvMapping, and OK accepts only when that mapping reports no problem.
 */
#include "finance/tfcolunasextrato.h"

#include "ui/dialogs.h"
#include "ui/guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lx::finance {

namespace {
constexpr int kSampleRows = 6;
}

TFColunasExtrato::TFColunasExtrato(const CsvTable &table, const CsvMapping &proposal,
                                   QWidget *parent)
    : ui::FormDialog(parent), m_table(table)
{
    setObjectName(QStringLiteral("FColunasExtrato"));
    setWindowTitle(QStringLiteral("Colunas do Extrato"));

    auto *intro = new QLabel(QStringLiteral("Este é o primeiro extrato com estas colunas. "
                                            "Diga onde estão a data, a descrição e o valor; a "
                                            "escolha vale para os próximos arquivos iguais."),
                             this);
    intro->setWordWrap(true);

    GridAmostra = new QTableWidget(this);
    GridAmostra->setObjectName(QStringLiteral("GridAmostra"));
    GridAmostra->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridAmostra->setSelectionMode(QAbstractItemView::NoSelection);
    GridAmostra->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    const int columns = table.columnCount();
    // A table with fewer than six rows shows all of them; an empty table shows a grid with headers
    // only.
    const int rows = std::min<int>(kSampleRows, int(table.rows.size()));
    GridAmostra->setColumnCount(columns);
    GridAmostra->setRowCount(rows);
    QStringList numbers;
    for (int c = 0; c < columns; ++c)
        numbers << QStringLiteral("Coluna %1").arg(c + 1);
    GridAmostra->setHorizontalHeaderLabels(numbers);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            GridAmostra->setItem(r, c, new QTableWidgetItem(table.rows[r].value(c)));
    GridAmostra->resizeColumnsToContents();
    // Row heights are fixed above, so this height fits the header plus exactly the sample rows.
    // For example, three rows show three rows and no empty space, plus 4 pixels for the frame.
    GridAmostra->setFixedHeight(GridAmostra->horizontalHeader()->sizeHint().height() +
                                rows * GridAmostra->verticalHeader()->defaultSectionSize() + 4);

    chkCabecalho =
        new QCheckBox(QStringLiteral("A primeira linha traz os nomes das colunas"), this);
    chkCabecalho->setObjectName(QStringLiteral("chkCabecalho"));
    chkCabecalho->setChecked(proposal.hasHeader);

    auto *form = new QFormLayout;
    // The box member is a reference to the dialog's pointer member, so the loop below creates
    // CBData and the other boxes in place.
    const struct
    {
        QComboBox *&box;
        const char *name;
        const char *label;
        int column;
    } fields[] = {
        {CBData, "CBData", "Data", proposal.date},
        {CBDescricao, "CBDescricao", "Descrição", proposal.description},
        {CBValor, "CBValor", "Valor (negativo nos débitos)", proposal.amount},
        {CBDebito, "CBDebito", "ou Débito", proposal.debit},
        {CBCredito, "CBCredito", "e Crédito", proposal.credit},
        {CBIdentificador, "CBIdentificador", "Identificador (opcional)", proposal.id},
    };
    for (const auto &f : fields) {
        f.box = new QComboBox(this);
        f.box->setObjectName(QString::fromLatin1(f.name));
        f.box->setMinimumWidth(260);
        form->addRow(QString::fromUtf8(f.label), f.box);
    }
    // The lists are filled before the proposal is applied. Every box is still empty here, so each
    // first lands on "(nenhuma)".
    chkCabecalhoClick();
    for (const auto &f : fields)
        f.box->setCurrentIndex(std::max(0, f.box->findData(f.column)));

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancelar);

    auto *column = new QVBoxLayout(this);
    column->addWidget(intro);
    column->addWidget(GridAmostra);
    column->addWidget(chkCabecalho);
    column->addLayout(form);
    column->addLayout(buttons);

    ui::on(chkCabecalho, &QCheckBox::toggled, this, [this] { chkCabecalhoClick(); });
    ui::on(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    // Cancelling closes the dialog without checking the mapping.
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog is at least 560 pixels wide, even when the sample table is narrow.
    resize(std::max(560, sizeHint().width()), sizeHint().height());
}

QList<QComboBox *> TFColunasExtrato::boxes() const
{
    return {CBData, CBDescricao, CBValor, CBDebito, CBCredito, CBIdentificador};
}

void TFColunasExtrato::chkCabecalhoClick()
{
    const QStringList names = m_table.columnNames(chkCabecalho->isChecked());
    for (QComboBox *box : boxes()) {
        // The choice is kept as a column index, not as text. A box on column 2 stays on column 2
        // when its label switches between a header name and a number.
        const int chosen = box->count() > 0 ? box->currentData().toInt() : -1;
        box->clear();
        box->addItem(QStringLiteral("(nenhuma)"), -1);
        for (int c = 0; c < names.size(); ++c)
            box->addItem(names[c], c);
        // A choice that no longer exists falls back to item 0, "(nenhuma)".
        box->setCurrentIndex(std::max(0, box->findData(chosen)));
    }
}

CsvMapping TFColunasExtrato::mapping() const
{
    CsvMapping m;
    m.hasHeader = chkCabecalho->isChecked();
    m.date = CBData->currentData().toInt();
    m.description = CBDescricao->currentData().toInt();
    m.amount = CBValor->currentData().toInt();
    m.debit = CBDebito->currentData().toInt();
    m.credit = CBCredito->currentData().toInt();
    m.id = CBIdentificador->currentData().toInt();
    return m;
}

void TFColunasExtrato::btnOKClick()
{
    // A non-empty problem is shown and the dialog stays open for another choice.
    const QString problem = mapping().problem();
    if (!problem.isEmpty()) {
        ui::Dialogs::message(this, problem);
        return;
    }
    accept();
}

} // namespace lx::finance
