/*
 * Lets the user pick a bank statement file, read it, and review its lines in an editable grid
 * before storing the ticked ones. importarExtrato asks for the path and replaces any earlier
 * window held in the caller's QPointer. It shows the new window modally only when loadFile
 * succeeds. For a CSV file, loadFile asks TFColunasExtrato for the column mapping unless
 * StatementImport already remembers one for that table. It then fills the header labels and calls
 * showPreview, which hands m_import's preview lines to ImportModel. The grid's delegate and CBTipo
 * both list types from the model's typeChoices, split by expense or income, and Importar passes
 * the model's lines back to m_import before rebuilding the preview.
 */
#include "finance/tfimportarextrato.h"

#include "db/fieldformat.h"
#include "db/tablecache.h"
#include "finance/core/importmodel.h"
#include "finance/look.h"
#include "finance/tdm.h"
#include "finance/tfcolunasextrato.h"
#include "ui/dialogs.h"
#include "ui/guard.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace lx::finance {

namespace {

// Title of both the file dialog and the preview window.
const QString kCaption = QStringLiteral("Importar Extrato Bancário");

/// The grid's type lists (the types of the line's kind) and its values in the colour of their
/// kind: debits red, credits blue.
class LineDelegate : public QStyledItemDelegate
{
public:
    // The model is not owned here; it is used only to ask for the type choices of a row's kind.
    LineDelegate(ImportModel *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model)
    {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        // Only the Tipo column gets a combo box; every other column keeps the default editor.
        if (index.column() != ImportModel::Tipo)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *box = new QComboBox(parent);
        // The blank first entry carries a null QVariant, so choosing it makes setModelData write a
        // null code and clear the line's type.
        box->addItem(QString(), QVariant());
        // Expense rows list expense types and income rows list income types, so a line can only
        // get a type of its own kind.
        const bool expense = index.data(ImportModel::ExpenseRole).toBool();
        for (const auto &[code, name] : m_model->typeChoices(expense))
            box->addItem(name, code);
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            const QVariant code = index.data(Qt::EditRole);
            // A null code selects the blank entry. A code missing from the list makes findData
            // return -1, which std::max turns into 0, the blank entry.
            box->setCurrentIndex(code.isNull() ? 0 : std::max(0, box->findData(code)));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // The item's data is written, which is the type code rather than the shown name.
            model->setData(index, box->currentData(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Only non-zero values are coloured; a zero keeps the palette's normal text colour.
        if (index.column() == ImportModel::Valor && index.data(Qt::EditRole).toDouble() != 0) {
            option->palette.setColor(QPalette::Text, index.data(ImportModel::ExpenseRole).toBool()
                                                         ? QColor(170, 0, 0)
                                                         : QColor(0, 0, 160));
        } else if (index.column() == ImportModel::Tipo && option->text.isEmpty() &&
                   index.siblingAtColumn(ImportModel::Importar).data(Qt::CheckStateRole) ==
                       Qt::Checked) {
            // A line to import still without its type.
            option->text = QStringLiteral("escolha o tipo");
            // Only the painted text changes; the model's value stays empty, so the editor still
            // opens on the blank entry.
            option->font.setItalic(true);
            option->palette.setColor(QPalette::Text, QColor(140, 140, 140));
        }
    }

private:
    ImportModel *m_model;
};

// Day and month with two digits and a four-digit year, separated by slashes.
QString dateText(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

void importarExtrato(QWidget *owner, TDM &dm, QPointer<TFImportarExtrato> &variable)
{
    const QString path = ui::Dialogs::openFileName(
        owner, kCaption, QString(), QStringLiteral("Extratos (*.ofx *.OFX *.csv *.CSV *.txt)"));
    // An empty path means the dialog was cancelled; any preview window already open is left as it
    // is.
    if (path.isEmpty())
        return;
    // A QPointer whose window is gone yields null, and deleting null does nothing; otherwise the
    // earlier preview is destroyed so only one exists.
    delete variable.data();
    auto *window = new TFImportarExtrato(dm, owner);
    variable = window;
    // Stays false unless loadFile runs and returns true inside the guard.
    bool loaded = false;
    ui::guard(owner, [&] { loaded = window->loadFile(path); });
    if (!loaded) {
        // Deleting the window also nulls the caller's QPointer, which tracks the object's
        // destruction.
        delete window;
        return;
    }
    ui::Dialogs::showModal(window);
}

// m_import works on the data module's connection and five of its tables. m_model is parented to
// the dialog, so it is freed with the dialog.
TFImportarExtrato::TFImportarExtrato(TDM &dm, QWidget *parent)
    : ui::FormDialog(parent), m_import(dm.SQLConnection1, *dm.TBGASTO, *dm.TBRECEBIMENTO,
                                       *dm.TBTIPOGASTO, *dm.TBTIPOREC, *dm.TBCAIXAMES),
      m_model(new ImportModel(*dm.TBTIPOGASTO, *dm.TBTIPOREC, this))
{
    setObjectName(QStringLiteral("FImportarExtrato"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    // Labels are made selectable so the account, period and totals can be copied.
    auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    lblConta = label("lblConta");
    QFont bold = lblConta->font();
    bold.setBold(true);
    lblConta->setFont(bold);
    lblPeriodo = label("lblPeriodo");
    lblLinhas = label("lblLinhas");
    lblSaldo = label("lblSaldo");
    auto *header = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(lblConta);
    left->addWidget(lblPeriodo);
    auto *right = new QVBoxLayout;
    right->addWidget(lblLinhas);
    right->addWidget(lblSaldo);
    header->addLayout(left, 1);
    header->addLayout(right, 1);

    GridLinhas = new QTableView(this);
    GridLinhas->setObjectName(QStringLiteral("GridLinhas"));
    GridLinhas->setModel(m_model);
    GridLinhas->setItemDelegate(new LineDelegate(m_model, GridLinhas));
    GridLinhas->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridLinhas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    GridLinhas->setEditTriggers(QAbstractItemView::DoubleClicked |
                                QAbstractItemView::SelectedClicked |
                                QAbstractItemView::EditKeyPressed);
    GridLinhas->setAlternatingRowColors(true);
    GridLinhas->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed row height of the font's height plus 8 pixels, so rows stay the same height whatever
    // the editor.
    GridLinhas->verticalHeader()->setDefaultSectionSize(GridLinhas->fontMetrics().height() + 8);
    GridLinhas->verticalHeader()->hide();
    QHeaderView *columns = GridLinhas->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setSectionResizeMode(ImportModel::Descricao, QHeaderView::Stretch);
    // One width per column in model order; a zero leaves that section untouched.
    const int widths[] = {64, 88, 0, 112, 180, 104};
    for (int c = 0; c < ImportModel::ColumnCount; ++c)
        if (widths[c])
            columns->resizeSection(c, widths[c]);

    lblTipo = new QLabel(this);
    lblTipo->setObjectName(QStringLiteral("lblTipo"));
    // As wide as its longer text, so that the window keeps its size when the text changes.
    lblTipo->setFixedWidth(lblTipo->fontMetrics().horizontalAdvance(
                               QStringLiteral("Tipo de entrada para as entradas selecionadas:")) +
                           8);
    CBTipo = new QComboBox(this);
    CBTipo->setObjectName(QStringLiteral("CBTipo"));
    CBTipo->setMinimumWidth(200);
    lblTipo->setBuddy(CBTipo);
    QStyle *s = style();
    btnAplicarTipo = barButton(this, "btnAplicarTipo", QStringLiteral("Aplicar às Selecionadas"),
                               s->standardIcon(QStyle::SP_DialogApplyButton));
    btnMarcarTodas = barButton(this, "btnMarcarTodas", QStringLiteral("Marcar Todas"),
                               s->standardIcon(QStyle::SP_DialogYesButton));
    btnDesmarcarTodas = barButton(this, "btnDesmarcarTodas", QStringLiteral("Desmarcar Todas"),
                                  s->standardIcon(QStyle::SP_DialogNoButton));
    btnImportar = barButton(this, "btnImportar", QStringLiteral("Importar"),
                            s->standardIcon(QStyle::SP_DialogSaveButton));
    btnSair = barButton(this, "btnSair", QStringLiteral("Sair"), picture(QStringLiteral("sair")));
    QFont strong = btnImportar->font();
    strong.setBold(true);
    btnImportar->setFont(strong);

    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(lblTipo);
    typeRow->addWidget(CBTipo);
    typeRow->addWidget(btnAplicarTipo);
    typeRow->addStretch();
    typeRow->addWidget(btnMarcarTodas);
    typeRow->addWidget(btnDesmarcarTodas);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnImportar);
    buttons->addWidget(btnSair);

    auto *window = new QVBoxLayout(this);
    window->addLayout(header);
    window->addWidget(GridLinhas, 1);
    window->addLayout(typeRow);
    window->addLayout(buttons);

    ui::on(btnAplicarTipo, &QToolButton::clicked, this, [this] { btnAplicarTipoClick(); });
    // Ticks or unticks every line; the model's dataChanged then refreshes the counts.
    ui::on(btnMarcarTodas, &QToolButton::clicked, this, [this] { m_model->setAllChecked(true); });
    ui::on(btnDesmarcarTodas, &QToolButton::clicked, this,
           [this] { m_model->setAllChecked(false); });
    ui::on(btnImportar, &QToolButton::clicked, this, [this] { btnImportarClick(); });
    ui::on(btnSair, &QToolButton::clicked, this, [this] { btnSairClick(); });
    // Following the current line keeps CBTipo listing types of that line's kind.
    connect(GridLinhas->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { ui::guard(this, [this] { GridLinhasCurrentChange(); }); });
    // Any change in the model, whether a tick or a type, recounts the lines.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { showCounts(); });
    resize(940, 580);
}

TFImportarExtrato::~TFImportarExtrato() = default;

bool TFImportarExtrato::loadFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    // Shows the file name and the reason, and returns false so each failure can end loadFile with
    // one return.
    auto refuse = [&](const QString &why) {
        ui::Dialogs::message(
            this, QStringLiteral("Não foi possível ler o extrato \"%1\".\n%2").arg(name, why));
        return false;
    };
    StatementFile file;
    QString error = openStatementFile(path, &file);
    if (!error.isEmpty())
        return refuse(error);
    if (file.kind == StatementFile::Kind::Csv) {
        // A mapping counts as remembered only when problem() is empty. Otherwise the user is
        // asked, starting from guessCsvMapping's guess.
        CsvMapping mapping = m_import.rememberedMapping(file.table);
        const bool remembered = mapping.problem().isEmpty();
        if (!remembered) {
            TFColunasExtrato columns(file.table, guessCsvMapping(file.table), this);
            ui::Dialogs::showModal(&columns);
            // Cancelling returns false without a message; importarExtrato then deletes the window.
            if (columns.result() != QDialog::Accepted)
                return false;
            mapping = columns.mapping();
        }
        error = csvStatement(file.table, mapping, &file.statement);
        if (!error.isEmpty())
            return refuse(error);
        // The mapping is stored only after csvStatement accepted it, so a layout that fails to
        // parse is asked for again next time.
        if (!remembered)
            m_import.rememberMapping(file.table, mapping);
    }
    // For non-CSV files, openStatementFile has already filled file.statement.
    m_statement = file.statement;
    lblConta->setText(m_statement.accountText());
    lblPeriodo->setText(QStringLiteral("Período: %1 a %2 (arquivo %3)")
                            .arg(dateText(m_statement.start), dateText(m_statement.end), name));
    // The balance label is hidden when the statement carries no closing balance.
    lblSaldo->setVisible(m_statement.closingBalance.has_value());
    if (m_statement.closingBalance)
        lblSaldo->setText(QStringLiteral("Saldo final do extrato: %1")
                              .arg(displayText(FieldType::Money, *m_statement.closingBalance)));
    showPreview();
    return true;
}

// Reads m_statement against the database each time, so after an import the lines just stored show
// their new status.
void TFImportarExtrato::showPreview()
{
    m_model->setLines(m_import.preview(m_statement));
    showCounts();
    if (m_model->rowCount() > 0)
        GridLinhas->setCurrentIndex(m_model->index(0, ImportModel::Descricao));
    // Called directly because currentChanged does not fire when the grid is empty or the current
    // index does not change.
    GridLinhasCurrentChange();
}

void TFImportarExtrato::showCounts()
{
    // The ticked lines are counted again from the model each time. For example, 12 lines with 5
    // ticked give "12 linhas: … — 5 marcadas para importar", with the middle part from countsText.
    int ticked = 0;
    for (const PreviewLine &p : m_model->lines())
        ticked += p.checked ? 1 : 0;
    lblLinhas->setText(QStringLiteral("%1 linhas: %2 — %3 marcadas para importar")
                           .arg(m_model->rowCount())
                           .arg(StatementImport::countsText(m_model->lines()))
                           .arg(ticked));
}

bool TFImportarExtrato::currentIsExpense() const
{
    const QModelIndex current = GridLinhas->currentIndex();
    // With no current line the list defaults to expense types, matching m_typesForExpenses's
    // initial value.
    return current.isValid() ? current.data(ImportModel::ExpenseRole).toBool() : true;
}

void TFImportarExtrato::GridLinhasCurrentChange()
{
    const bool expense = currentIsExpense();
    // Skips the rebuild when the kind is unchanged. The count check makes the first call fill the
    // list even though m_typesForExpenses already starts true.
    if (expense == m_typesForExpenses && CBTipo->count() > 0)
        return;
    m_typesForExpenses = expense;
    lblTipo->setText(expense ? QStringLiteral("Tipo de gasto para os gastos selecionados:")
                             : QStringLiteral("Tipo de entrada para as entradas selecionadas:"));
    // Clearing drops the current choice, so switching kind never keeps a type of the other kind
    // selected.
    CBTipo->clear();
    for (const auto &[code, name] : m_model->typeChoices(expense))
        CBTipo->addItem(name, code);
}

void TFImportarExtrato::btnAplicarTipoClick()
{
    // -1 when the list is empty, in which case there is no type to apply.
    if (CBTipo->currentIndex() < 0)
        return;
    QList<int> rows;
    for (const QModelIndex &i : GridLinhas->selectionModel()->selectedRows())
        rows << i.row();
    // With no rows selected, the current line alone gets the type.
    if (rows.isEmpty() && GridLinhas->currentIndex().isValid())
        rows << GridLinhas->currentIndex().row();
    // The kind the list was built for goes along with the code, so the model can tell which kind
    // of type it receives.
    m_model->setType(rows, m_typesForExpenses, CBTipo->currentData());
}

void TFImportarExtrato::btnImportarClick()
{
    GridLinhas->setFocus(); // an open type list hands its choice to the line first
    ImportCounts counts;
    // On a problem the message is shown and the preview is left unchanged, so the user can correct
    // it and try again.
    const QString problem = m_import.import(m_model->lines(), &counts);
    if (!problem.isEmpty()) {
        ui::Dialogs::message(this, problem);
        return;
    }
    ui::Dialogs::message(this, StatementImport::doneText(counts));
    // Rebuilt after the done message so the stored lines show their new status.
    showPreview();
}

void TFImportarExtrato::btnSairClick()
{
    close();
}

} // namespace lx::finance
