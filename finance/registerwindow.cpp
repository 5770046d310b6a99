/*
 * Builds a register window from a RegisterLayout. The Cadastro page has one labelled box per
 * field, a navigator and a column of action buttons; the Consulta page has the grid. Boxes and
 * m_fields share indexes, so box i edits field i. Data steps go through m_steps, which is given
 * the code field, the description fields that must be filled and the layout's uses. The window
 * switches between browsing and editing through enterState.
 */
#include "finance/registerwindow.h"

#include "db/rowactions.h"
#include "db/tablecache.h"
#include "ui/buttons.h"
#include "ui/datasource.h"
#include "ui/dbedit.h"
#include "ui/dbgrid.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/guard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lx::finance {

namespace {
/// A register's row must have its description.
QStringList descriptionFields(const RegisterLayout &layout)
{
    // Fields are collected in layout order; a layout without a description field yields an empty
    // list.
    QStringList fields;
    for (const RegisterField &f : layout.fields)
        if (f.description)
            fields << f.field;
    return fields;
}
} // namespace

// m_fields keeps the layout's fields so that later lookups by index match the boxes that build
// makes.
RegisterWindow::RegisterWindow(const RegisterLayout &layout, ui::DataSource *source,
                               QWidget *parent)
    : ui::RecordWindow(source, parent),
      m_steps(*source->cache(), layout.codeField, descriptionFields(layout), layout.uses),
      m_fields(layout.fields)
{
    setWindowTitle(layout.caption);
    build(layout);
    setSaveAction([this] { btnSalvarClick(); });
    navegar();
}

RegisterWindow::~RegisterWindow() = default;

void RegisterWindow::build(const RegisterLayout &layout)
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Cadastro"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Consulta"));

    auto *row = new QHBoxLayout(TabSheet1);
    auto *dataColumn = new QVBoxLayout;
    // Names count from 1 in field order: the third field gets Label3 and DBEdit3.
    for (int i = 0; i < layout.fields.size(); ++i) {
        const RegisterField &f = layout.fields[i];
        auto *label = new QLabel(f.label, TabSheet1);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        auto *box = new ui::DBEdit(dataSource(), f.field, TabSheet1);
        box->setObjectName(QStringLiteral("DBEdit%1").arg(i + 1));
        label->setBuddy(box);
        dataColumn->addWidget(label);
        dataColumn->addWidget(box);
        labels << label;
        boxes << box;
        // Only description boxes map their keys to save and leave.
        if (f.description)
            ui::mapEntryKeys(
                box, [this] { btnSalvarClick(); }, [this] { btnSairClick(); });
    }
    DBNavigator1 = new ui::DBNavigator(dataSource(), TabSheet1);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    dataColumn->addSpacing(8);
    dataColumn->addWidget(DBNavigator1, 0, Qt::AlignLeft);
    dataColumn->addStretch();
    row->addLayout(dataColumn, 1);

    QStyle *s = style();
    ui::ButtonLook look;
    look.pictureRight = true;
    look.stretch = true;
    // Each entry binds a button member by reference, so the loop below fills btnNovo through
    // btnSair in order.
    const struct
    {
        QToolButton *&button;
        const char *name;
        const char *caption;
        QStyle::StandardPixmap picture;
        void (RegisterWindow::*handler)();
    } buttons[] = {
        {btnNovo, "btnNovo", "Novo", QStyle::SP_FileIcon, &RegisterWindow::btnNovoClick},
        {btnAlterar, "btnAlterar", "Alterar", QStyle::SP_FileDialogDetailedView,
         &RegisterWindow::btnAlterarClick},
        {btnSalvar, "btnSalvar", "Salvar", QStyle::SP_DialogSaveButton,
         &RegisterWindow::btnSalvarClick},
        {btnCancelar, "btnCancelar", "Cancelar", QStyle::SP_DialogCancelButton,
         &RegisterWindow::btnCancelarClick},
        {btnExcluir, "btnExcluir", "Excluir", QStyle::SP_TrashIcon,
         &RegisterWindow::btnExcluirClick},
        {btnConsultar, "btnConsultar", "Consultar", QStyle::SP_FileDialogContentsView,
         &RegisterWindow::btnConsultarClick},
        {btnSair, "btnSair", "Sair", QStyle::SP_DialogCloseButton, &RegisterWindow::btnSairClick},
    };
    auto *buttonColumn = new QVBoxLayout;
    for (const auto &b : buttons) {
        b.button = ui::makeButton(TabSheet1, QString::fromLatin1(b.name),
                                  QString::fromUtf8(b.caption), s->standardIcon(b.picture), look);
        buttonColumn->addWidget(b.button);
        // Each button's lambda captures its own member function by value.
        ui::on(b.button, &QToolButton::clicked, this, [this, h = b.handler] { (this->*h)(); });
    }
    buttonColumn->addStretch();
    row->addLayout(buttonColumn);

    auto *gridPage = new QVBoxLayout(TabSheet2);
    DBGrid1 = new ui::DBGrid(dataSource(), layout.columns, TabSheet2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    gridPage->addWidget(DBGrid1);
    ui::on(DBGrid1, &ui::DBGrid::rowDoubleClicked, this, [this] { DBGrid1DblClick(); });

    lockRow({DBGrid1, DBGrid1->viewport()});
    // The navigator's moving buttons are locked like the grid, so they cannot move the row during
    // an edit either.
    for (auto b : {ui::DBNavigator::First, ui::DBNavigator::Prior, ui::DBNavigator::Next,
                   ui::DBNavigator::Last})
        lockRow({DBNavigator1->button(b)});

    QList<QWidget *> dataBoxes;
    QWidget *previous = nullptr;
    // Every box joins the tab chain, but one that is never editable stays out of dataBoxes so the
    // edit state does not enable it.
    for (int i = 0; i < boxes.size(); ++i) {
        if (previous)
            setTabOrder(previous, boxes[i]);
        previous = boxes[i];
        // A box that is never editable stays disabled in both states.
        if (m_fields[i].editable)
            dataBoxes << boxes[i];
        else
            boxes[i]->setEnabled(false);
    }
    // With no fields, previous stays null and no tab order is set.
    if (previous)
        setTabOrder(previous, DBNavigator1);
    setStateControls({btnNovo, btnExcluir, btnConsultar, btnSair},
                     dataBoxes + QList<QWidget *>{btnSalvar, btnCancelar});

    auto *window = new QVBoxLayout(this);
    window->addWidget(PageControl1);
    resize(440, 300);
}

ui::DBEdit *RegisterWindow::box(const QString &field) const
{
    // Field names match ignoring case; the result is nullptr when no field has the name, which the
    // save handler checks.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return boxes[i];
    return nullptr;
}

void RegisterWindow::navegar()
{
    enterState(false);
}

void RegisterWindow::editar()
{
    enterState(true);
    // Focus lands on the description box; when there is more than one, the last in field order
    // keeps it.
    for (int i = 0; i < boxes.size(); ++i)
        if (m_fields[i].description)
            boxes[i]->setFocus(Qt::TabFocusReason);
}

void RegisterWindow::FormShow()
{
    cache().open();
    // A row left in insert or change mode is cancelled, and navegar then puts the window in the
    // browse state.
    if (cache().isEditing())
        cancelRow(cache());
    navegar();
}

void RegisterWindow::btnNovoClick()
{
    // The row is inserted before the controls switch to editing.
    m_steps.insertNew();
    editar();
}

void RegisterWindow::btnAlterarClick()
{
    if (!ui::hasRowFor(cache(), ui::RowAction::Change, this))
        return;
    m_steps.edit();
    editar();
}

void RegisterWindow::btnSalvarClick()
{
    // When a required field is empty, its box takes the focus before the notice, if the layout has
    // a box for that field.
    const QString empty = m_steps.emptyField();
    if (!empty.isEmpty()) {
        if (ui::DBEdit *b = box(empty))
            b->setFocus(Qt::OtherFocusReason);
        ui::Dialogs::message(this, fillInText(cache(), empty));
        return;
    }
    step([this] { m_steps.save(); });
    navegar();
}

void RegisterWindow::btnCancelarClick()
{
    step([this] { m_steps.cancel(); });
    navegar();
}

void RegisterWindow::btnExcluirClick()
{
    if (!ui::hasRowFor(cache(), ui::RowAction::Delete, this))
        return;
    // remove gives back the reason it refused, or an empty text, in which case nothing is shown.
    const QString refusal = m_steps.remove();
    if (!refusal.isEmpty())
        ui::Dialogs::message(this, refusal);
}

void RegisterWindow::btnConsultarClick()
{
    // Consultar switches to the grid page; a double click on a grid row switches back to the form.
    PageControl1->setCurrentWidget(TabSheet2);
}

void RegisterWindow::DBGrid1DblClick()
{
    PageControl1->setCurrentWidget(TabSheet1);
}

void RegisterWindow::btnSairClick()
{
    leave();
}

} // namespace lx::finance
