/*
 * A password-request dialog: the requester types CPF, name, RG and e-mail, picks one of three user
 * kinds, and sending files one GER_REQSENHA row on the central database. The constructor builds
 * the widgets at fixed geometry and clears them through FormShow. BtEnviarClick checks the CPF
 * mask, then its check digits, then that every field is filled, and only then calls
 * enviaRequisicao. That method numbers the request from a generator, stamps it with the server's
 * date and time and inserts it in one committed scope. After a success the central connection is
 * closed, its parameters are cleared and the send button stays disabled.
 */
#include "UFReqSenha.h"

#include "app/Application.h"

#include "app/CriaLog.h"
#include "app/ErrorReport.h"
#include "app/Errors.h"
#include "app/MessageService.h"
#include "app/Shell.h"
#include "app/WaitPanel.h"

#include "fb/Database.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include "platform/MachineInfo.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace acesso {

namespace {

// The radio captions in button-id order 0 to 2; the checked caption is also the TIPOUSUARIO value
// stored.
const QString kTipos[] = {QStringLiteral("Bolsista"), QStringLiteral("Pesquisador"), QStringLiteral("Extensão")};

const QString kTituloSucesso = QStringLiteral("Envio de Requisição à REITORIA-ZUV Realizado com Sucesso!");
const QString kTituloFalha = QStringLiteral("Erro! Envio de Requisição à REITORIA-ZUV Falhou");

// Captions keep the system's "\r\n"; a label breaks the line at "\n".
QString naTela(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QLabel *rotulo(const QString &name, const QString &caption, const QRect &geometry, QWidget *parent)
{
    auto *label = new QLabel(naTela(caption), parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit *caixa(const QString &name, int maxLength, const QRect &geometry, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // A maxLength of 0 keeps Qt's default limit; the CPF box is bounded by its input mask instead.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setGeometry(geometry);
    return edit;
}

} // namespace

// Parented to the login window when one is given, otherwise to the shell's main widget; the hint
// flags give a title bar without the standard close buttons.
TFReqSenha::TFReqSenha(app::Shell &shell, fb::Database &central, QWidget *host)
    : QDialog(host ? host : shell.mainWidget(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , shell_(shell)
    , central_(central)
    , host_(host)
{
    setObjectName(QStringLiteral("FReqSenha"));
    setWindowTitle(QStringLiteral("Requisição de Senha:"));
    setAttribute(Qt::WA_DeleteOnClose);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(0, 0, 616, 322);
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Requisição de Senha"));

    // The boxes in the order the request handles its fields.
    Label1 = rotulo(QStringLiteral("Label1"), QStringLiteral("CPF do \r\nRequisitante:"), {8, 12, 100, 34}, TabSheet1);
    EdCPF = caixa(QStringLiteral("EdCPF"), 0, {116, 18, 130, 23}, TabSheet1);
    // The mask accepts only digits and shows "_" for blanks; digitosCPF keeps just the digits, and
    // hasAcceptableInput stays false until all 11 are typed.
    EdCPF->setInputMask(QStringLiteral("999.999.999-99;_"));
    Label2 = rotulo(QStringLiteral("Label2"), QStringLiteral("Nome do \r\nRequisitante:"), {8, 52, 100, 34}, TabSheet1);
    EdNome = caixa(QStringLiteral("EdNome"), 100, {116, 58, 470, 23}, TabSheet1);
    Label3 = rotulo(QStringLiteral("Label3"), QStringLiteral("R.G. do \r\nRequisitante:"), {8, 92, 100, 34}, TabSheet1);
    EdRG = caixa(QStringLiteral("EdRG"), 20, {116, 98, 170, 23}, TabSheet1);
    Label4 = rotulo(QStringLiteral("Label4"), QStringLiteral("E-mail do \r\nRequisitante:"), {8, 132, 100, 34},
                    TabSheet1);
    EdEmail = caixa(QStringLiteral("EdEmail"), 100, {116, 138, 470, 23}, TabSheet1);

    RadioGroup1 = new QGroupBox(QStringLiteral(" Tipo de Usuário: "), TabSheet1);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(116, 174, 470, 52);
    auto *row = new QHBoxLayout(RadioGroup1);
    // Owned by the dialog; the ids 0 to 2 match kTipos, and the tab order and camposPreenchidos
    // fetch the buttons by these ids.
    tipos_ = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(kTipos[i], RadioGroup1);
        radio->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
        tipos_->addButton(radio, i);
        row->addWidget(radio, 1);
    }

    BtEnviar = new QPushButton(QStringLiteral("Enviar Requisição"), TabSheet1);
    BtEnviar->setObjectName(QStringLiteral("BtEnviar"));
    BtEnviar->setGeometry(426, 240, 160, 33);
    // Auto-default is off on both buttons, so Enter in a box does not send; keyPressEvent moves
    // the focus instead.
    BtEnviar->setAutoDefault(false);
    BtFechar = new QPushButton(QStringLiteral("Fechar"), this);
    BtFechar->setObjectName(QStringLiteral("BtFechar"));
    BtFechar->setGeometry(520, 330, 88, 33);
    BtFechar->setAutoDefault(false);
    app::connectAction(BtEnviar, &QPushButton::clicked, this, &TFReqSenha::BtEnviarClick);
    app::connectAction(BtFechar, &QPushButton::clicked, this, &TFReqSenha::BtFecharClick);

    QWidget *ordem[] = {EdCPF, EdNome, EdRG, EdEmail, tipos_->button(0), tipos_->button(1), tipos_->button(2),
                        BtEnviar, BtFechar};
    // Each control is chained to the next, in pairs, from the CPF box to Fechar.
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    FormShow();
}

TFReqSenha::~TFReqSenha() = default;

void TFReqSenha::FormShow()
{
    // With a single page, hiding the tab bar makes the page look like a plain panel.
    PageControl1->tabBar()->hide();
    shell_.setPanelText(0, QString());
    app::TFrame1 *aguarde = shell_.AguardeProcessando(QStringLiteral("Aguarde ..."), host_);
    setFixedSize(616, 372);
    novoRegistro();
    shell_.DestroiAguardeProcessando(aguarde);
}

void TFReqSenha::novoRegistro()
{
    EdCPF->clear();
    EdNome->clear();
    EdRG->clear();
    EdEmail->clear();
    // A new row has no kind of user until one is chosen.
    tipos_->setExclusive(false);
    for (QAbstractButton *b : tipos_->buttons())
        b->setChecked(false);
    // Exclusivity is switched off while unchecking, because an exclusive group keeps one button
    // checked once any is; switching it back on leaves all three unchecked.
    tipos_->setExclusive(true);
}

void TFReqSenha::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const QSize screen = app::screenSize();
    const QRect frame = frameGeometry();
    // Centres the whole frame on the screen once Qt has shown it, using integer halves: a
    // 1366-wide screen and a 632-wide frame give x = 367.
    move((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2);
}

// Check digits by the mod-11 rule: weights 10 down to 2 on the first nine digits give the first
// check digit; weights 11 down to 3, plus twice the first check digit, give the second.
bool TFReqSenha::CPFValido(const QString &digits)
{
    if (digits.size() != 11)
        return false;
    int d[11];
    for (int i = 0; i < 11; ++i) {
        // Any character that is not an ASCII digit rejects the whole text.
        if (digits[i] < u'0' || digits[i] > u'9')
            return false;
        d[i] = digits[i].unicode() - u'0';
    }
    int s1 = 0;
    int s2 = 0;
    for (int i = 0; i < 9; ++i) {
        s1 += (10 - i) * d[i];
        s2 += (11 - i) * d[i];
    }
    // For example, s1 = 295 leaves a remainder of 9, so c1 = 2. A remainder of 0 or 1 would give
    // 11 or 10, which become 0.
    int c1 = 11 - s1 % 11;
    if (c1 >= 10)
        c1 = 0;
    s2 += 2 * c1;
    int c2 = 11 - s2 % 11;
    if (c2 >= 10)
        c2 = 0;
    // 000.000.000-00, 111.111.111-11, ... pass the digits and are no CPF.
    const bool iguais = digits.count(digits[0]) == 11;
    return d[9] == c1 && d[10] == c2 && !iguais;
}

QString TFReqSenha::digitosCPF() const
{
    QString digits;
    // Keeps only digits, so an untouched box yields an empty string, and CPFValido rejects that
    // for its length.
    for (QChar c : EdCPF->text())
        if (c.isDigit())
            digits += c;
    return digits;
}

QString TFReqSenha::tipoUsuario() const
{
    QAbstractButton *b = tipos_->checkedButton();
    // Empty while no kind is chosen, which camposPreenchidos reports as an unfilled field.
    return b ? b->text() : QString();
}

bool TFReqSenha::camposPreenchidos()
{
    // With no kind chosen, the focus goes to the first radio button.
    QAbstractButton *primeiroTipo = tipos_->checkedButton() ? tipos_->checkedButton() : tipos_->button(0);
    const struct {
        QWidget *caixa;
        QString rotulo;
        QString valor;
    } obrigatorios[] = {
        {EdCPF, QStringLiteral("CPF do Requisitante"), digitosCPF()},
        {EdNome, QStringLiteral("Nome do Requisitante"), EdNome->text()},
        {EdRG, QStringLiteral("R.G. do Requisitante"), EdRG->text()},
        {EdEmail, QStringLiteral("E-mail do Requisitante"), EdEmail->text()},
        {primeiroTipo, QStringLiteral("Tipo de Usuário"), tipoUsuario()},
    };
    for (const auto &campo : obrigatorios) {
        // Values of blanks only count as empty. Fields are checked in list order and the first
        // empty one stops the check, so one message is shown at a time.
        if (!campo.valor.trimmed().isEmpty())
            continue;
        QApplication::beep();
        app::message(QStringLiteral("Preencha o campo '%1'").arg(campo.rotulo), app::Icon::Information,
                     app::Buttons::Ok, QString(), this);
        campo.caixa->setFocus();
        return false;
    }
    return true;
}

void TFReqSenha::BtEnviarClick()
{
    const QString cpf = digitosCPF();
    // A CPF box left half typed is refused by its mask before anything else,
    // with the application's message for invalid masked values. An untouched
    // box holds no CPF at all and goes on to the CPF check.
    if (!cpf.isEmpty() && !EdCPF->hasAcceptableInput()) {
        EdCPF->setFocus();
        app::OnError(EdCPF, std::make_exception_ptr(app::EDBEditError("valor incompleto no campo EdCPF")));
        return;
    }
    // An empty box fails here too, since it has no 11 digits.
    if (!CPFValido(cpf)) {
        app::message(QStringLiteral("CPF Inválido. Verifique."), app::Icon::Warning, app::Buttons::Ok, QString(),
                     this);
        EdCPF->setFocus();
        return;
    }
    if (!camposPreenchidos())
        return;
    enviaRequisicao();
}

void TFReqSenha::enviaRequisicao()
{
    // tiraAguarde removes the panel at most once, before the message box on the success path and
    // on the failure path.
    app::TFrame1 *aguarde = shell_.AguardeProcessando(QStringLiteral("Aguarde..."), host_);
    const auto tiraAguarde = [&] {
        if (aguarde)
            shell_.DestroiAguardeProcessando(aguarde);
        aguarde = nullptr;
    };
    // The request runs on the default transaction of the login window's central connection.
    fb::Transaction &tr = central_.defaultTransaction();
    try {
        {
            // An insert not committed is undone, so that another try files
            // one request and not two.
            fb::RetainingScope requisicao(tr);
            fb::Query protocolo(central_, tr);
            protocolo.setSql(QStringLiteral("SELECT GEN_ID(COD_REQSENHA_GEN,1) as PROTOCOLO FROM RDB$DATABASE;"));
            protocolo.open();
            // GEN_ID advances the generator outside transaction control, so a send that is undone
            // still uses up a protocol number.
            const qint64 codReqSenha = protocolo.field(QStringLiteral("PROTOCOLO")).asInt64();
            protocolo.close();

            fb::Query servidor(central_, tr);
            // Date and time come from the server's clock, not the client's; DTHORA_PEDIDO combines
            // the two.
            servidor.setSql(QStringLiteral("select current_date as DATA, current_time as HORA from rdb$database"));
            servidor.open();
            const QDate data = servidor.field(QStringLiteral("DATA")).asDate();
            const QDateTime pedido(data, servidor.field(QStringLiteral("HORA")).asTime());
            servidor.close();

            // Machine description lines joined with "\r\n", the system's line break.
            const QString infMaq =
                platform::machineInfoLines(platform::genericInfo(), platform::systemInfo()).join(QLatin1String("\r\n"));

            fb::Query tabela(central_, tr);
            tabela.setSql(QStringLiteral(
                "INSERT INTO GER_REQSENHA (CPF_REQUISITANTE, COD_REQSENHA, NOME_REQUISITANTE, RG_REQUISITANTE, "
                "EMAIL_REQUISITANTE, TIPOUSUARIO, AUTORIZADO, MOTIVO, DT_AUTORIZACAO, INF_MAQ, DT_PEDIDO, "
                "DTHORA_PEDIDO) VALUES (:CPF_REQUISITANTE, :COD_REQSENHA, :NOME_REQUISITANTE, :RG_REQUISITANTE, "
                ":EMAIL_REQUISITANTE, :TIPOUSUARIO, :AUTORIZADO, :MOTIVO, :DT_AUTORIZACAO, :INF_MAQ, :DT_PEDIDO, "
                ":DTHORA_PEDIDO)"));
            tabela.setText(QStringLiteral("CPF_REQUISITANTE"), digitosCPF());
            tabela.setInt(QStringLiteral("COD_REQSENHA"), codReqSenha);
            tabela.setText(QStringLiteral("NOME_REQUISITANTE"), EdNome->text());
            tabela.setText(QStringLiteral("RG_REQUISITANTE"), EdRG->text());
            tabela.setText(QStringLiteral("EMAIL_REQUISITANTE"), EdEmail->text());
            tabela.setText(QStringLiteral("TIPOUSUARIO"), tipoUsuario());
            // Left for the university's staff.
            tabela.setNull(QStringLiteral("AUTORIZADO"));
            tabela.setNull(QStringLiteral("MOTIVO"));
            tabela.setNull(QStringLiteral("DT_AUTORIZACAO"));
            tabela.setText(QStringLiteral("INF_MAQ"), infMaq);
            tabela.setDate(QStringLiteral("DT_PEDIDO"), data);
            tabela.setDateTime(QStringLiteral("DTHORA_PEDIDO"), pedido);
            tabela.exec();
            requisicao.commit();
        }

        app::CRIALOG(&shell_, central_, 0, QStringLiteral("Requisição de SENHA - Requisitante: ") + EdNome->text(), 9);

        tiraAguarde();
        app::message(QStringLiteral("Após a Verificação do Pedido\rUma Nova Senha Estará Sendo Enviada para o "
                                    "E-mail Cadastrado Anteriomente no Sistema!"),
                     app::Icon::Warning, app::Buttons::Ok, kTituloSucesso, this);

        // One request per opening: the login window's central connection is
        // closed and forgotten.
        central_.disconnect();
        central_.setParams(fb::ConnectionParams::fromLines({}));
        // The send stays disabled for the rest of this dialog's life.
        BtEnviar->setEnabled(false);
    } catch (const std::exception &) {
        tiraAguarde();
        app::message(QStringLiteral("Não Foi Possível Enviar a Requisição para a REITORIA. Tente Novamente!"),
                     app::Icon::Warning, app::Buttons::Ok, kTituloFalha, this);
    }
}

void TFReqSenha::BtFecharClick()
{
    // WA_DeleteOnClose, set in the constructor, makes closing also delete the dialog.
    close();
}

void TFReqSenha::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter in a field goes on to the next control, as Tab does.
        QWidget *focus = focusWidget();
        // On the two buttons, Enter falls through to QDialog's own handling.
        if (focus && focus != BtEnviar && focus != BtFechar) {
            focusNextChild();
            event->accept();
            return;
        }
        break;
    }
    case Qt::Key_F12:
        // F12 takes a screen capture from any control of the dialog.
        app::CapturaTela();
        event->accept();
        return;
    case Qt::Key_Escape:
        // Esc belongs to the boxes; it does not close the window.
        event->accept();
        return;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

} // namespace acesso
